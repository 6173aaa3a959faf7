/*
 * Copies the fixed captions out of LocalizationManager into one immutable table, using each
 * field's own name as its key. Texts() runs fill() on its first call and hands out the same object
 * from then on. The language must therefore be loaded before that call: with the dictionary still
 * empty, each field would keep its key as its text, and a later SetCulture would not change it.
 */
#include "Translate/Resouce.h"

#include "Translate/LocalizationManager.h"

namespace Translate {

namespace {
Resouce fill() {
    // The field and the key string are matched by hand, so a new field needs a line here or it
    // stays empty.
    auto t = [](const char* key) { return LocalizationManager::GetString(key); };
    Resouce r;
    r.Inport = t("Inport");
    r.InportFavorites = t("InportFavorites");
    r.Color_LoadFavorites = t("Color_LoadFavorites");
    r.Color_LoadDesignData = t("Color_LoadDesignData");
    r.Export = t("Export");
    r.SelectAll = t("SelectAll");
    r.DeselectAll = t("DeselectAll");
    r.Edit = t("Edit");
    r.NameChange = t("NameChange");
    r.Delete = t("Delete");
    r.Copy = t("Copy");
    r.CopyOriginal = t("CopyOriginal");
    r.PresetName = t("PresetName");
    r.Cancel = t("Cancel");
    r.LayerDelete = t("LayerDelete");
    r.LayerName = t("LayerName");
    r.LayerNameChange = t("LayerNameChange");
    r.ColorChange = t("ColorChange");
    r.ViewOutputConditions = t("ViewOutputConditions");
    r.NameNotSet = t("NameNotSet");
    r.LayerSetting = t("LayerSetting");
    r.DefaultColorSet = t("DefaultColorSet");
    r.AddColor = t("AddColor");
    r.EditColor = t("EditColor");
    r.DeleteColor = t("DeleteColor");
    r.SelectColor = t("SelectColor");
    r.Color = t("Color");
    r.Layer = t("Layer");
    r.Add = t("Add");
    r.NumOfTimesCut = t("NumOfTimesCut");
    r.Color_None = t("Color_None");
    r.CutContour = t("CutContour");
    r.Color_Custom = t("Color_Custom");
    r.Q_DeleteLayer = t("Q_DeleteLayer");
    r.Q_DeleteIt = t("Q_DeleteIt");
    r.Q_DeleteAllLayer = t("Q_DeleteAllLayer");
    r.Q_PresetDelete = t("Q_PresetDelete");
    r.M_CreateLayers = t("M_CreateLayers");
    r.M_NoLayerSettingErr = t("M_NoLayerSettingErr");
    r.M_AlreadyRegisteredErr = t("M_AlreadyRegisteredErr");
    return r;
}
}  // namespace

const Resouce& Resouce::Texts() {
    // Initialising a static local is thread-safe, so two first callers still cause one fill.
    static const Resouce table = fill();
    return table;
}

}  // namespace Translate
