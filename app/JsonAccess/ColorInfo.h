// The colour record (one fill or stroke colour) and the fill/stroke pair of the
// colour list and design-colour files.
#pragma once

#include "JsonAccess/JsonMembers.h"

#include <memory>
#include <optional>
#include <string>

namespace JsonAccess::Data {

class ColorInfo {
  public:
    bool NoneColor = false;
    double ColorC = 0;
    double ColorM = 0;
    double ColorY = 0;
    double ColorK = 0;
    double ColorR = 0;
    double ColorG = 0;
    double ColorB = 0;
    bool IsCustomColor = false;
    std::optional<std::string> ColorName{""};

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<ColorInfo>& JsonMembers();
};

// Both colours absent after construction.
class ColorSet {
  public:
    std::shared_ptr<ColorInfo> FillColor;
    std::shared_ptr<ColorInfo> StrokeColor;

    static const ClassInfo<ColorSet>& JsonMembers();
};

}  // namespace JsonAccess::Data
