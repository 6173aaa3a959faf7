/*
 * Maps the favourites to and from JSON through a tree of member tables. The root table leads to
 * two colour groups and two layer groups; each group has a list, and the entries of that list have
 * a table of their own. Reading and writing start from the root class, which passes the shared
 * context to the accessor or the base class.
 */
#include "JsonAccess/FavoriteJson.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

std::shared_ptr<FavoriteJson> FavoriteJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<FavoriteJson>(path, &FavoriteJsonContext::Default());
}

bool FavoriteJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &FavoriteJsonContext::Default());
}

std::string FavoriteJson::GetJsonString() { return JsonDataBase::GetJsonString(&FavoriteJsonContext::Default()); }

// One entry class serves both colour groups, so its table carries Tool as well as Condition. Both
// start as "", and it is the group holding the entry, ColorTool or ColorCondition, that tells them
// apart.
const ClassInfo<ColorFavoriteList>& ColorFavoriteList::JsonMembers() {
    static const ClassInfo<ColorFavoriteList> info = [] {
        ClassInfo<ColorFavoriteList> c;
        c.Add("FillColor", "fillColor", &ColorFavoriteList::FillColor)
            .Add("StrokeColor", "strokeColor", &ColorFavoriteList::StrokeColor)
            .Add("Tool", "tool", &ColorFavoriteList::Tool)
            .Add("Condition", "condition", &ColorFavoriteList::Condition);
        return c;
    }();
    return info;
}

// FavoriteList starts as a null pointer, not as an empty list, so code that walks it has to test
// the pointer first.
const ClassInfo<ColorFavorite>& ColorFavorite::JsonMembers() {
    static const ClassInfo<ColorFavorite> info = [] {
        ClassInfo<ColorFavorite> c;
        c.Add("ColorMode", "colorMode", &ColorFavorite::ColorMode, Converter::ColorModeJsonConverter{})
            .Add("FavoriteList", "favoriteList", &ColorFavorite::FavoriteList);
        return c;
    }();
    return info;
}

const ClassInfo<LayerFavoriteList>& LayerFavoriteList::JsonMembers() {
    static const ClassInfo<LayerFavoriteList> info = [] {
        ClassInfo<LayerFavoriteList> c;
        c.Add("LayerName", "layerName", &LayerFavoriteList::LayerName)
            .Add("Tool", "tool", &LayerFavoriteList::Tool)
            .Add("Condition", "condition", &LayerFavoriteList::Condition);
        return c;
    }();
    return info;
}

// A layer group has no colour mode; the list is its only member.
const ClassInfo<LayerFavorite>& LayerFavorite::JsonMembers() {
    static const ClassInfo<LayerFavorite> info = [] {
        ClassInfo<LayerFavorite> c;
        c.Add("FavoriteList", "favoriteList", &LayerFavorite::FavoriteList);
        return c;
    }();
    return info;
}

// The four group pointers start null. A group that the plug-in left out for want of entries
// therefore stays null after reading, and users of the object must allow for that.
const ClassInfo<FavoriteJson>& FavoriteJson::JsonMembers() {
    static const ClassInfo<FavoriteJson> info = [] {
        ClassInfo<FavoriteJson> c;
        c.Add("FileVersion", "schemaVersion", &FavoriteJson::FileVersion)
            .Add("Caution", "caution", &FavoriteJson::Caution, Converter::CautionTypeJsonConverter{})
            .Add("ColorTool", "colorTool", &FavoriteJson::ColorTool)
            .Add("ColorCondition", "colorCondition", &FavoriteJson::ColorCondition)
            .Add("LayerTool", "layerTool", &FavoriteJson::LayerTool)
            .Add("LayerCondition", "layerCondition", &FavoriteJson::LayerCondition);
        return c;
    }();
    return info;
}

const FavoriteJsonContext& FavoriteJsonContext::Default() {
    static const FavoriteJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
