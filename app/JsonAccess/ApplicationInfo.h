// The application block ("application"): which software wrote a file. The
// application never composes one; writers share the hand-over data's block.
#pragma once

#include "JsonAccess/JsonMembers.h"

#include <optional>
#include <string>

namespace JsonAccess::Data {

class ApplicationInfo {
  public:
    std::optional<std::string> SoftwareName{""};
    std::optional<std::string> SoftwareVersion{""};
    std::optional<std::string> MajorVersion{""};
    std::optional<std::string> MinorVersion{""};
    std::optional<std::string> OnlineVersion{""};

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<ApplicationInfo>& JsonMembers();
};

}  // namespace JsonAccess::Data
