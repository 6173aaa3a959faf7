// Member table of the application block.
#include "JsonAccess/ApplicationInfo.h"

namespace JsonAccess::Data {

// The table is built by the lambda on the first call and shared by later ones, so the returned
// reference stays valid until the program's static objects are destroyed.
const ClassInfo<ApplicationInfo>& ApplicationInfo::JsonMembers() {
    static const ClassInfo<ApplicationInfo> info = [] {
        ClassInfo<ApplicationInfo> c;
        c.Add("SoftwareName", "softwareName", &ApplicationInfo::SoftwareName)
            .Add("SoftwareVersion", "softwareVersion", &ApplicationInfo::SoftwareVersion)
            .Add("MajorVersion", "majorVersion", &ApplicationInfo::MajorVersion)
            .Add("MinorVersion", "minorVersion", &ApplicationInfo::MinorVersion)
            .Add("OnlineVersion", "onlineVersion", &ApplicationInfo::OnlineVersion);
        // Names the member that holds keys without an entry above.
        c.KeepOthers(&ApplicationInfo::OtherMembers);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
