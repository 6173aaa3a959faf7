// The fixed texts that menus, window titles and popups read, looked up once in
// the text dictionary at the table's first use (after start-up has loaded the
// language) and kept for the life of the process.
#pragma once

#include <string>

namespace Translate {

struct Resouce {
    std::string Inport, InportFavorites, Color_LoadFavorites, Color_LoadDesignData, Export, SelectAll, DeselectAll,
        Edit, NameChange, Delete, Copy, CopyOriginal, PresetName, Cancel, LayerDelete, LayerName, LayerNameChange,
        ColorChange, ViewOutputConditions, NameNotSet, LayerSetting, DefaultColorSet, AddColor, EditColor, DeleteColor,
        SelectColor, Color, Layer, Add, NumOfTimesCut, Color_None, CutContour, Color_Custom, Q_DeleteLayer, Q_DeleteIt,
        Q_DeleteAllLayer, Q_PresetDelete, M_CreateLayers, M_NoLayerSettingErr, M_AlreadyRegisteredErr;

    // Filled on the first call, never refilled.
    static const Resouce& Texts();
};

}  // namespace Translate
