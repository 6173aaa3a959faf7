// Until the preset and replot services land: favourites are read, nothing is
// applied automatically, no replot job exists or is saved, and a preset is
// read from its file as it stands. The colour and layer names follow the
// rules the preset files were written with.
#include "plotdialogs/PlotDialogPresetSeam.h"

#include "conditions/MediaFile.h"
#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "entry/Exception.h"
#include "entry/Globals.h"
#include "entry/Language.h"
#include "plot/SettingPredicates.h"

#include <cstdio>
#include <cstring>

namespace {
void Missing(const char* what) {
    static bool said[4] = {};
    const int slot = std::strcmp(what, "favourite application") == 0 ? 0 : std::strcmp(what, "replot jobs") == 0 ? 1 : 2;
    if (!said[slot]) std::fprintf(stderr, "Trevani: %s: not in this build\n", what);
    said[slot] = true;
}
}  // namespace

int32_t PlotDlgReadFavorites() {
    if (!IsModelFavorite()) return 0;
    const int32_t code = ReadFavoriteFile(17);
    if (code != 0) return code;
    if (g->FavoriteAutoApply) Missing("favourite application");
    return 0;
}

int32_t PlotDlgApplyFavoriteTool(int16_t, bool) {
    Missing("favourite application");
    return 0;
}
int32_t PlotDlgApplyFavoriteMedia(int16_t, bool) {
    Missing("favourite application");
    return 0;
}

int32_t PlotDlgRecordReplotBaseline() { return 0; }

int32_t PlotDlgStoreReplotSettings() {
    if (g->ReplotSaveApply && g->ReplotTempSave && !g->PlotSelectedOnly) Missing("replot jobs");
    return 0;
}

bool PlotDlgCutConditionsChosen() {
    // Conditions per row come with the separation list's condition choice;
    // until then no row can lack one.
    return true;
}

bool PlotDlgReplotJobExists(const std::string&) { return false; }

int32_t PlotDlgPresetFromId(const char* presetId, PresetSet& set) {
    std::string path;
    if (GetPresetJsonFilePath(presetId, path) != 0) return kQVUnknownErr;
    return LoadPresetJson(path.c_str(), &set) == 0 ? 0 : kQVUnknownErr;
}

int32_t PlotDlgPresetFromReplotJob(const std::string&, PresetSet&) {
    Missing("replot jobs");
    return kQVUnknownErr;
}

std::string PlotDlgColorName(const PresetColorFormat& c, uint32_t mode) {
    if (c.noneColor) return Tag2Msg("<kNoneMsg>");
    if (c.isCustomColor) return c.colorName;
    char text[96];
    if (mode == kPresetColorRGB)
        std::snprintf(text, sizeof text, "R=%hd G=%hd B=%hd", c.colorR, c.colorG, c.colorB);
    else if (mode == kPresetColorCMYK)
        std::snprintf(text, sizeof text, "C=%hd M=%hd Y=%hd K=%hd", c.colorC, c.colorM, c.colorY, c.colorK);
    else
        std::snprintf(text, sizeof text, "Unknown Color");
    return text;
}

std::string PlotDlgLayerName(const PresetLayerListSet& list, const char* layerId) {
    for (const PresetLayerList& l : list.layerList)
        if (std::strcmp(l.layerId, layerId) == 0) return l.layerName;
    return {};
}
