// The document's colour model switched for the length of one command: the
// trap effect works on a CMYK document only, and the laser's cut file is
// written from an RGB one. Part of the command's undo like any other change.
#pragma once

#include <cstdint>

// Reads the model and sets `model` (kDocGrayColor..kDocCMYKColor), raising
// the host's error; puts the model read back however the command ends.
class DocumentColorModelSwitch {
  public:
    explicit DocumentColorModelSwitch(int16_t model);
    ~DocumentColorModelSwitch();
    DocumentColorModelSwitch(const DocumentColorModelSwitch&) = delete;
    DocumentColorModelSwitch& operator=(const DocumentColorModelSwitch&) = delete;

  private:
    int16_t saved_ = -1;
};
