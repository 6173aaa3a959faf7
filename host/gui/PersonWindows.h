// The host's alerts, questions, file choosers and progress as windows, for a
// person at a display. Not for scripted runs: those never make one (the host
// is given no PersonInterface there).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ArtHost.h"

class wxProgressDialog;
class wxWindow;

namespace arthost {

class WxPerson : public PersonInterface {
  public:
    /** `language` as the host's ("en_US", "ja_JP"): the buttons' language. */
    explicit WxPerson(std::string language);
    ~WxPerson() override;
    /** The window message windows and choosers belong to (the document window), or null. */
    void setParent(wxWindow* parent) { parent_ = parent; }

    void alert(const std::string& kind, const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> chooseFile(const FileRequest& request) override;
    void progressText(const std::string& text) override;
    void progressUpdate(int32_t current, int32_t maximum) override;
    bool progressCancelled() override;
    void progressClose() override;

  private:
    void openProgress();
    // Shows the text and the value (or a pulse) now, or only when the last
    // showing is old enough; notes the person's Cancel.
    void showProgress(bool now, bool pulse = false);
    wxWindow* owner() const;

    std::string language_;
    wxWindow* parent_ = nullptr;
    wxProgressDialog* progress_ = nullptr;
    std::string progressMessage_;
    int progressValue_ = 0, progressRange_ = 100;
    bool cancelled_ = false;
    bool textShown_ = true;
    std::chrono::steady_clock::time_point shownAt_{};
};

/** Words of the host's own windows in the host's language (English otherwise). */
std::string hostWord(const std::string& language, const std::string& english);
// A reader's or writer's reason ("cannot open FILE: why") in the person's
// language: the host's own reasons and the system's usual ones translated; a
// parser's own words kept, in brackets, under a sentence that says what they mean.
std::string hostDetail(const std::string& language, const std::string& detail);

}  // namespace arthost
