// Member tables of the colour record and the colour pair.
#include "JsonAccess/ColorInfo.h"

namespace JsonAccess::Data {

// Describes one colour record. The CMYK and RGB parts are independent entries, and nothing here
// converts between them or checks them against NoneColor.
const ClassInfo<ColorInfo>& ColorInfo::JsonMembers() {
    static const ClassInfo<ColorInfo> info = [] {
        ClassInfo<ColorInfo> c;
        c.Add("NoneColor", "noneColor", &ColorInfo::NoneColor)
            .Add("ColorC", "colorC", &ColorInfo::ColorC)
            .Add("ColorM", "colorM", &ColorInfo::ColorM)
            .Add("ColorY", "colorY", &ColorInfo::ColorY)
            .Add("ColorK", "colorK", &ColorInfo::ColorK)
            .Add("ColorR", "colorR", &ColorInfo::ColorR)
            .Add("ColorG", "colorG", &ColorInfo::ColorG)
            .Add("ColorB", "colorB", &ColorInfo::ColorB)
            .Add("IsCustomColor", "isCustomColor", &ColorInfo::IsCustomColor)
            .Add("ColorName", "colorName", &ColorInfo::ColorName);
        c.KeepOthers(&ColorInfo::OtherMembers);
        return c;
    }();
    return info;
}

// Both entries are pointers to ColorInfo, which has its own table above; they are null until
// something sets them. Unlike ColorInfo, the pair has no OtherMembers, so no KeepOthers call
// follows and the table names no place for further keys.
const ClassInfo<ColorSet>& ColorSet::JsonMembers() {
    static const ClassInfo<ColorSet> info = [] {
        ClassInfo<ColorSet> c;
        c.Add("FillColor", "fillColor", &ColorSet::FillColor).Add("StrokeColor", "strokeColor", &ColorSet::StrokeColor);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
