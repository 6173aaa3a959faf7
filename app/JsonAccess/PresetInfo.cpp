// Member tables of the preset identity and the favourites.
#include "JsonAccess/PresetInfo.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

using namespace JsonAccess::Converter;

// This table covers the identity part of a preset. PresetId and PresetName are optional strings
// that start as empty text, which is distinct from holding no value.
const ClassInfo<PresetInfo>& PresetInfo::JsonMembers() {
    static const ClassInfo<PresetInfo> info = [] {
        ClassInfo<PresetInfo> c;
        // The enumerations go through converters because file and memory can differ: the colour
        // mode is one higher in files, so CMYK (0) is stored as 1 and RGB (1) as 2.
        c.Add("ModelType", "modelType", &PresetInfo::ModelType, ModelTypeJsonConverter{})
            .Add("PresetId", "presetId", &PresetInfo::PresetId)
            .Add("PresetName", "presetName", &PresetInfo::PresetName)
            .Add("FavoriteType", "favoriteType", &PresetInfo::FavoriteType, PresetTypeJsonConverter{})
            .Add("ColorMode", "colorMode", &PresetInfo::ColorMode, ColorModeJsonConverter{})
            .Add("IsJob", "isJob", &PresetInfo::IsJob);
        c.KeepOthers(&PresetInfo::OtherMembers);
        return c;
    }();
    return info;
}

// One table describes a single row. FillColor and StrokeColor are pointers that start null, so a
// row made for a layer need not carry colours.
const ClassInfo<PresetFavoriteList>& PresetFavoriteList::JsonMembers() {
    static const ClassInfo<PresetFavoriteList> info = [] {
        ClassInfo<PresetFavoriteList> c;
        c.Add("LayerId", "layerId", &PresetFavoriteList::LayerId)
            .Add("LayerName", "layerName", &PresetFavoriteList::LayerName)
            .Add("FillColor", "fillColor", &PresetFavoriteList::FillColor)
            .Add("StrokeColor", "strokeColor", &PresetFavoriteList::StrokeColor)
            .Add("Tool", "tool", &PresetFavoriteList::Tool)
            .Add("Condition", "condition", &PresetFavoriteList::Condition);
        c.KeepOthers(&PresetFavoriteList::OtherMembers);
        return c;
    }();
    return info;
}

// FavoriteList is a pointer to a vector of row pointers, so the list itself can be null, which
// differs from an empty list, and so can a single row. The order of the vector is the output order
// and has to be kept.
const ClassInfo<PresetFavorite>& PresetFavorite::JsonMembers() {
    static const ClassInfo<PresetFavorite> info = [] {
        ClassInfo<PresetFavorite> c;
        c.Add("IsFavoriteSetting", "isFavoriteSetting", &PresetFavorite::IsFavoriteSetting)
            .Add("FavoriteConditionSelect", "favoriteConditionSelect", &PresetFavorite::FavoriteConditionSelect,
                 ConditionSelectTypeJsonConverter{})
            .Add("FavoriteList", "favoriteList", &PresetFavorite::FavoriteList);
        c.KeepOthers(&PresetFavorite::OtherMembers);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
