// The preset popup and the application of a preset to the plot dialog.
// Preset lengths are millimetres, turned into points in double precision and
// kept as floats like every layout field.
#include "plotdialogs/PlotDialogPresets.h"
#include "plotdialogs/PlotParamDialog.h"

#include "conditions/CallRavlin.h"
#include "conditions/PresetLayers.h"
#include "conditions/PresetSettings.h"
#include "conditions/ReplotJob.h"
#include "conditions/FavoriteApply.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/Matrix.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/LayoutInputs.h"
#include "plotdialogs/PlotDialog.h"
#include "plotdialogs/TomboSection.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Positions in g->FavoriteLists. A preset with neither tool nor media conditions borrows the media
// position of its key type, just to hold the titles while they are matched.
constexpr int32_t kFavoriteColorTool = 0, kFavoriteColorMedia = 1, kFavoriteLayerTool = 2, kFavoriteLayerMedia = 3;

// Lengths of a preset pass through here on their way into g; magnifications and copy counts are
// copied as they are.
float Points(double mm) { return static_cast<float>(mm * kPointsPerMillimetre); }

// Lets an item's own procedure do its follow-up work after code has set a value, as if the user
// had operated the item. An item the dialog lacks is skipped.
void Notify(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}

// Bounded copy into a fixed field, cut after the last whole UTF-8 character.
template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
    // With N = 8 there is room for 7 bytes. Five ASCII letters followed by two 2-byte characters
    // make 9 bytes: end goes from 5 to 7, the next step would reach 9, so the last character is
    // dropped whole and the terminator goes to field[7].
    size_t end = 0;
    while (end < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[end]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (end + length > N - 1) break;
        end += length;
    }
    std::memcpy(field, text.data(), end);
    field[end] = '\0';
}

std::string ColourName(const PresetColorFormat& colour, uint32_t colourMode) {
    std::string name;
    GetColorNameFromColorFormat(colour, name, static_cast<int32_t>(colourMode));
    return name;
}

// The exact text is tried first. Only when it differs is the table title parsed back into a colour
// and compared by value, so a title spelled another way still matches. The mode reported by the
// parse plays no part.
bool TitleIsColour(const char* title, const std::string& name, const PresetColorFormat& colour) {
    if (name == title) return true;
    PresetColorFormat parsed;
    int32_t mode = 0;
    SetFavoriteListColor(title, &parsed, &mode);
    return ComparePresetColorFormat(parsed, colour);
}

// The document-model name cannot spell a colour of the other model (an RGB
// stroke in a CMYK document) nor a converted custom name, so each favourite
// takes the titles of the first unclaimed table entry whose titles equal its
// names or parse back to its colours. Claiming in table order keeps two
// entries whose colours read the same (CMYK and RGB white) apart.
std::vector<std::pair<std::string, std::string>> FavoriteColourTitles(const std::vector<PresetFavoriteListColor>& list,
                                                                      size_t n, uint32_t colourMode) {
    std::vector<std::pair<std::string, std::string>> titles;
    // A null table or a negative count gives an empty vector. The inner loop then never runs and
    // every entry keeps the names made from its own colours.
    std::vector<bool> claimed(g->ColorTable ? static_cast<size_t>(std::max<int>(g->ColorTableCount, 0)) : 0, false);
    for (size_t i = 0; i < n; ++i) {
        const PresetFavoriteListColor& e = list[i];
        // These names are the fallback for an entry that no table row fits. One pair is pushed per
        // entry in either case, so titles[i] belongs to list[i].
        std::pair<std::string, std::string> names{ColourName(e.fillColor, colourMode),
                                                  ColourName(e.strokeColor, colourMode)};
        // Both fill and stroke must agree. If entries 0 and 1 both fit rows 2 and 5, entry 0
        // claims row 2 and entry 1 passes over it and takes row 5.
        for (size_t t = 0; t < claimed.size(); ++t) {
            const ColorTableFormat& c = g->ColorTable[t];
            if (claimed[t] || !TitleIsColour(c.fillTitle, names.first, e.fillColor) ||
                !TitleIsColour(c.strokeTitle, names.second, e.strokeColor))
                continue;
            claimed[t] = true;
            // The row's own spelling replaces the derived names, because the matching that follows
            // compares titles byte for byte.
            names = {c.fillTitle, c.strokeTitle};
            break;
        }
        titles.push_back(std::move(names));
    }
    return titles;
}

// Empty when the id is no longer in the list.
std::string LayerName(const PresetLayerListSet& list, const char* layerId) {
    std::string name;
    return GetLayerNameFromLayerId(list.layerList, layerId, name) ? name : std::string();
}

// The bare name under which replot jobs are looked up: "/jobs/box.ai" gives "box.ai", and a path
// without a slash is kept whole. Without the document suite the buffer stays zeroed and the name
// is empty.
std::string DocumentFileName() {
    char path[kPathSize] = {};
    if (sAIDocument) sAIDocument->GetDocumentFileSpecification(path, sizeof path);
    std::string name = path;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

// Null when the popup is not in the dialog. The two functions that fill it then return at once,
// and the Apply procedure treats it as having no active entry.
ADMListRef PopupList() {
    ADMItemRef popup = PlotDlgItem(4);
    return popup ? sADMItem->GetList(popup) : nullptr;
}

// The ID, not the position, tells later code what an entry means: 0 for the replot entry or the
// placeholder, otherwise the preset's index plus one.
void AddEntry(ADMListRef list, int32_t id, const std::string& text) {
    ADMEntryRef entry = sADMList->InsertEntry(list, sADMList->NumberOfEntries(list));
    sADMEntry->SetID(entry, id);
    sADMEntry->SetText(entry, text.c_str());
}

// Steps 1 to 3 of filling the popup: replot entry, then every preset.
void FillPresetList(ADMListRef list) {
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    const std::string file = DocumentFileName();
    // The job can vanish while the popup is showing it, which is why the Apply procedure asks for
    // it again.
    if (g->ReplotSaveApply && ExistCurrentFileInReplotJob(file.c_str())) {
        char text[1024];
        const char* format = Tag2Msg("<kPresetSelectOutputSetting>");
        // The translated message serves as a format only when its conversions fit the one string
        // passed. Otherwise it is printed as plain text, so a percent sign in it cannot make
        // snprintf read an argument that was not given.
        if (FormatHasConversions(format, "s")) std::snprintf(text, sizeof text, format, file.c_str());
        else std::snprintf(text, sizeof text, "%s", format);
        AddEntry(list, 0, text);
    }
    const auto& presets = g->Preset.presetListSet.presetList;
    // IDs start at 1 because 0 belongs to the replot entry. The preset at index 0 gets ID 1, and
    // the Apply procedure subtracts the 1 again.
    for (size_t i = 0; i < presets.size(); ++i) AddEntry(list, static_cast<int32_t>(i + 1), presets[i].presetName);
}

// An empty popup offers the placeholder and no Apply.
bool FinishPresetList(ADMListRef list) {
    // The result tells the caller whether there are real entries to choose from. On false the
    // placeholder is already selected and the caller must not select anything else.
    ADMItemRef apply = PlotDlgItem(5);
    if (sADMList->NumberOfEntries(list) > 0) {
        if (apply) sADMItem->Enable(apply, true);
        return true;
    }
    // The placeholder shares ID 0 with the replot entry. The disabled Apply button and the renewed
    // job check keep it from being applied as a job.
    AddEntry(list, 0, Tag2Msg("<kPresetNoPresetText>"));
    if (ADMEntryRef only = sADMList->IndexEntry(list, 0)) sADMEntry->Select(only, true);
    if (apply) sADMItem->Enable(apply, false);
    return false;
}

// The favourite lists of the settings block, saved and put back on every way out.
struct SavedFavorites {
    FavoriteList* saved = new FavoriteList[kFavoriteListCount];
    // With the counts at zero, the apply and match steps meet no entries of the user's own, only
    // those the caller then writes for the preset.
    SavedFavorites() {
        for (int i = 0; i < kFavoriteListCount; ++i) {
            saved[i] = g->FavoriteLists[i];
            g->FavoriteLists[i].count = 0;
        }
    }
    // Runs as well on the early return for an unknown key type, so no preset record stays behind
    // in the user's settings.
    ~SavedFavorites() {
        for (int i = 0; i < kFavoriteListCount; ++i) g->FavoriteLists[i] = saved[i];
        delete[] saved;
    }
};

// A reference into the live settings, so it may be written only while a SavedFavorites exists. The
// callers keep i below kFavoriteSetCapacity by limiting their entry count.
FavoriteSet& Record(int32_t list, size_t i) { return g->FavoriteLists[list].entries[i]; }

}  // namespace

void InitializePresetPopup() {
    ADMListRef list = PopupList();
    if (!list) return;
    FillPresetList(list);
    if (FinishPresetList(list)) {
        const int32_t choice = g->Preset.presetChoice;
        // Choices 0 and 2 take the top entry, which is the replot entry if there is one. Choice 1
        // looks for the preset last applied.
        if (choice == 0 || choice == 2) {
            if (ADMEntryRef first = sADMList->IndexEntry(list, 0)) sADMEntry->Select(first, true);
        } else if (choice == 1) {
            const auto& presets = g->Preset.presetListSet.presetList;
            // The entry is fetched by ID because a replot entry shifts the positions. The second
            // preset (i = 1) has ID 2 in both cases, but stands at position 2 with a replot entry
            // and at position 1 without. If no name matches, nothing is selected here.
            for (size_t i = 0; i < presets.size(); ++i)
                if (std::strcmp(presets[i].presetName, g->Preset.lastSelectedPresetName) == 0)
                    if (ADMEntryRef e = sADMList->GetEntry(list, static_cast<int32_t>(i + 1))) {
                        sADMEntry->Select(e, true);
                        break;
                    }
        }
    }
    Notify(4);
}

void UpdatePresetPopup() {
    ADMListRef list = PopupList();
    if (!list) return;
    ADMEntryRef active = sADMList->GetActiveEntry(list);
    // The ID is kept, not the entry, since refilling removes every entry and the old reference
    // dies with it. The -1 for no selection equals no ID in use, so the first entry is chosen
    // below.
    const int32_t remembered = active ? sADMEntry->GetID(active) : -1;
    FillPresetList(list);
    if (FinishPresetList(list)) {
        ADMEntryRef chosen = nullptr;
        for (int32_t i = 0; i < sADMList->NumberOfEntries(list) && !chosen; ++i) {
            ADMEntryRef e = sADMList->IndexEntry(list, i);
            if (sADMEntry->GetID(e) == remembered) chosen = e;
        }
        if (!chosen) chosen = sADMList->IndexEntry(list, 0);
        if (chosen) sADMEntry->Select(chosen, true);
    }
    Notify(4);
}

// Favourites come before the cut settings, and each part is applied only if its own flag is set. A
// failure in the first part skips the second and is returned as the code; values already written
// to g are not rolled back.
int32_t SetPresetValueToPlotDialog(const PresetSet& set, bool registered) {
    return QVGuard([&] {
        if (set.favorite.isFavoriteSetting)
            QVException(SetPresetValueFavoriteToPlotDialog(set.favorite, registered, set.preset.favoriteType,
                                                           set.preset.colorMode));
        if (set.cutSetting.isSetCutSetting)
            QVException(SetPresetValueCutSettingToPlotDialog(set.cutSetting, registered));
    });
}

// Writes the preset's entries into the favourite lists of g for a moment, runs the ordinary
// favourite application or a plain title match over them, and lets SavedFavorites put the user's
// lists back. keyType chooses between the colour and the layer table.
int32_t SetPresetValueFavoriteToPlotDialog(const PresetFavoriteSet& fav, bool registered, uint32_t keyType,
                                           uint32_t colourMode) {
    if (!fav.isFavoriteSetting) return 0;
    return QVGuard([&] {
        SavedFavorites saved;
        // The preset's wish counts only if the model supports it. A tool preset (2) on a model
        // without tools sets neither flag: its rows are then matched by title alone and Name stays
        // empty.
        const bool tools = fav.favoriteConditionSelect == 2 && IsModelToolSet();
        const bool media = !tools && fav.favoriteConditionSelect == 1 && IsModelMediaSet();
        if (keyType == kFavoriteByColor) {
            const int32_t listId = tools ? kFavoriteColorTool : kFavoriteColorMedia;
            // Entries beyond the fixed capacity of a favourite list are left out.
            const size_t n = std::min<size_t>(fav.color.list.size(), kFavoriteSetCapacity);
            const auto titles = FavoriteColourTitles(fav.color.list, n, colourMode);
            for (size_t i = 0; i < n; ++i) {
                const PresetFavoriteListColor& e = fav.color.list[i];
                FavoriteSet& r = Record(listId, i);
                CopyField(r.FirstTitle, titles[i].first);
                CopyField(r.SecondTitle, titles[i].second);
                // A tool name is stored as a message key and needs translating, while a condition
                // name is copied as it stands.
                CopyField(r.Name, tools ? std::string(Tag2Msg(e.toolName)) : media ? std::string(e.conditionName) : "");
            }
            g->FavoriteLists[listId].count = static_cast<int64_t>(n);
            g->Separation = 0;
            if (tools) QVException(ApplyFavoriteTool(0, true));
            else if (media) QVException(ApplyFavoriteMedia(0, true));
            else
                MatchFavoritesToTable(g->ColorTable, g->ColorTableCount, static_cast<int>(n),
                                      [&](const ColorTableFormat& c, int f) {
                                          const FavoriteSet& r = Record(listId, static_cast<size_t>(f));
                                          return std::strcmp(c.fillTitle, r.FirstTitle) == 0 &&
                                                 std::strcmp(c.strokeTitle, r.SecondTitle) == 0;
                                      });
        } else if (keyType == kFavoriteByLayer) {
            const int32_t listId = tools ? kFavoriteLayerTool : kFavoriteLayerMedia;
            PresetLayerListSet layers;
            // A registered preset knows its layers by ID, so their names are looked up in the
            // current list. Otherwise the name stored in the preset is used and this list stays
            // empty.
            if (registered) QVException(SetupLayerListSet(&layers));
            const size_t n = std::min<size_t>(fav.layer.list.size(), kFavoriteSetCapacity);
            for (size_t i = 0; i < n; ++i) {
                const PresetFavoriteListLayer& e = fav.layer.list[i];
                FavoriteSet& r = Record(listId, i);
                // Clearing first leaves an empty title at index i when the layer is skipped below.
                // The count remains n, so the indexes still agree with the preset's list.
                r = FavoriteSet{};
                const std::string name = registered ? LayerName(layers, e.layerId) : std::string(e.layerName);
                if (name.empty()) continue;  // a layer no longer in the list matches nothing
                CopyField(r.FirstTitle, name);
                CopyField(r.Name, tools ? std::string(Tag2Msg(e.toolName)) : media ? std::string(e.conditionName) : "");
            }
            g->FavoriteLists[listId].count = static_cast<int64_t>(n);
            g->Separation = 1;
            if (tools) QVException(ApplyFavoriteTool(1, true));
            else if (media) QVException(ApplyFavoriteMedia(1, true));
            else
                MatchFavoritesToTable(g->LayerTable, g->LayerTableCount, static_cast<int>(n),
                                      [&](const LayerTableFormat& l, int f) {
                                          const FavoriteSet& r = Record(listId, static_cast<size_t>(f));
                                          // The record of a skipped layer has an empty title;
                                          // without this test it would match a table row whose
                                          // title is empty too.
                                          return r.FirstTitle[0] != '\0' && std::strcmp(l.title, r.FirstTitle) == 0;
                                      });
        } else {
            // Any other key type leaves Separation and the items untouched.
            return;
        }
        // Sent after Separation is set, and while the preset's records still stand in
        // g->FavoriteLists; they are restored when the lambda ends.
        Notify(181);
        if (ADMItemRef set = PlotDlgItem(186)) sADMItem->Show(set, IsModelFavorite());
        if (ADMItemRef apply = PlotDlgItem(187)) sADMItem->Show(apply, IsModelFavorite());
        ObjectEmptyCheck();
    });
}

namespace {

// Marks switched on the way the preset found them: by the marks in the art,
// by teaching points, or on the named designated layer. Only a button that
// cannot be used is this function's failure.
int32_t SwitchTomboForPreset(const PresetTomboSet& t) {
    // A missing item counts as disabled, so the caller reports an error code and does not switch
    // the marks.
    auto enabled = [](int32_t id) {
        ADMItemRef item = PlotDlgItem(id);
        return item && sADMItem->IsEnabled(item);
    };
    switch (t.tomboDetectionType) {
        case 3: {
            if (!enabled(111)) return kQVTomboDesignatedLayerDisableErr;
            ADMItemRef popup = PlotDlgItem(113);
            ADMListRef list = popup ? sADMItem->GetList(popup) : nullptr;
            ADMEntryRef found = nullptr;
            for (int32_t i = 0; list && i < sADMList->NumberOfEntries(list) && !found; ++i) {
                ADMEntryRef entry = sADMList->IndexEntry(list, i);
                char text[sizeof t.tomboLayerName + 1] = {};
                sADMEntry->GetText(entry, text, sizeof text);
                // The comparison is bounded by the field's size, so it also holds for a stored
                // name that fills the field without a terminator.
                if (std::strncmp(text, t.tomboLayerName, sizeof t.tomboLayerName) == 0) found = entry;
            }
            if (!found) return kQVTomboDesignatedLayerNotFoundErr;
            sADMEntry->Select(found, true);
            // The popup's procedure hears of the chosen layer before the marks are switched on for
            // it.
            sADMItem->SendNotify(popup, kADMUserChangedNotifier);
            TomboSwitch(111);
            break;
        }
        case 2: TomboSwitch(109); break;
        case 1:
            if (!enabled(108)) return kQVTomboNotFoundErr;
            TomboSwitch(108);
            break;
        // Any other detection type switches nothing and still counts as success.
        default: break;
    }
    // A failed switch has shown its message and leaves the marks off.
    return 0;
}

}  // namespace

// Writes the general layout first, checks its limits, then adds either the marks or the tiling.
// Tiling and reverse cutting are taken only from a set that is not registered, as when it comes
// from a replot job.
int32_t SetPresetValueCutSettingToPlotDialog(const CutSettingSet& c, bool registered) {
    if (!c.isSetCutSetting) return 0;
    return QVGuard([&] {
        // Tiles already made are discarded first: the layout changes under them.
        if (IsGlobalValueTileListMode()) Notify(90);
        // A preset starts from the user's own layout, not from the marks' one.
        if (IsGlobalValueTombo()) TomboSwitch(108);
        // Page 0 is the starting point; the marks branch moves on to page 2 and the tiling branch
        // to page 1.
        g->PlotDlgTab = 0;
        ShowOptionPage();
        g->ObjectHScale = c.widthMagnification;
        g->ObjectVScale = c.heightMagnification;
        // On a model without marks, a preset that asks for them is handled as one without, so its
        // offsets, copy counts and margins are used.
        const bool marks = c.tombo.isTomboMode && IsModelTombo();
        if (!marks) {
            g->ObjectHOrigin = Points(c.widthOffset);
            g->ObjectVOrigin = Points(c.heightOffset);
            gPlotDlg.WidthCopyCount = c.widthCopyCount;
            gPlotDlg.HeightCopyCount = c.heightCopyCount;
            g->HorizontalSpace = Points(c.widthCopyMargin);
            g->VerticalSpace = Points(c.heightCopyMargin);
        }
        g->Frame = c.isFrame;
        g->FrameMarginWidth = Points(c.widthFrameMargin);
        g->FrameMarginHeight = Points(c.heightFrameMargin);
        // The preset stores quarter turns: 3 becomes 270 degrees. A value outside 0 to 3 leaves
        // the present rotation as it is.
        if (c.rotate >= 0 && c.rotate <= 3) g->Rotation = static_cast<int16_t>(c.rotate * 90);
        g->Mirror = c.isMirror;
        g->ChainLock = c.unLockRatioCheck ? 1 : 0;
        gPlotDlg.CurrentOriginLock = c.isOriginLock;
        g->CenterMark = c.isCenterMark;
        g->CornerMark = c.isCornerMark;
        g->MarkSize = Points(c.markSize);
        UpdateTurnIcon();
        // The sizes must be worked out from the new values before the limit check can judge them.
        CalcObjectSize(0);
        // A copy count of 0 or a layout past 51 m from a preset file is refused
        // before anything divides by it or a job is sent with it.
        if (!LimitCheck(true, kLimitOutMsg2)) {
            // A count of 0 or less becomes 1 and a larger one stays. The sizes are then computed
            // again, since they were made with the old counts.
            gPlotDlg.WidthCopyCount = std::max(1, gPlotDlg.WidthCopyCount);
            gPlotDlg.HeightCopyCount = std::max(1, gPlotDlg.HeightCopyCount);
            CalcObjectSize(0);
        }
        SetValueSizeInputArea();
        SetValueLayoutTab();
        if (marks) {
            g->PlotDlgTab = 2;
            const PresetTomboSet& t = c.tombo;
            g->TomboRepeatType = t.tomboRepeatType;
            g->TomboSizeAdjust = t.isTomboSizeAdjust;
            g->TomboIDAuthenticateMode = t.isPatternTombo;
            g->TeachingOffset = Points(t.teachingOffset);
            g->TeachingAllFirst = t.isTeachingAllFirst;
            // With marks, the preset's copy counts act as repeat counts here, not as the copy
            // counts of the plain layout, which were skipped above.
            g->TomboWidthRepeat = c.widthCopyCount;
            g->TomboHeightRepeat = c.heightCopyCount;
            g->TomboHazaiRepeat = c.widthCopyCount;
            g->TomboFirstSearchType = g->TomboKTSearchType = g->TomboKTWSearchType = g->TomboDKTSearchType =
                t.tomboFirstSearchPos;
            g->TomboSecondSearchType = t.tomboContSearchPos;
            g->TomboTchSearchType = t.teachingSearchPos;
            // On these two plotters position 3 turns into 2, but only in TomboKTSearchType; the
            // other three fields keep 3.
            if ((CnvStrCmp(g->Plotter, "<kKT6Cut>") == 0 || CnvStrCmp(g->Plotter, "<kKT6Milling>") == 0) &&
                t.tomboFirstSearchPos == 3)
                g->TomboKTSearchType = 2;
            const bool reverse = !registered && t.isReverseCut;
            if (reverse) {
                g->TomboReverseCutRepeatMode = t.isMultiCopyReverseCut;
                g->MediaRotateType = t.mediaFlipType;
                g->EdgeDetFlag = t.isTomboEdgeMode;
                g->EdgeDetCornerPos = t.tomboEdgeCornerType;
                g->EdgeDetProcType = t.tomboEdgeProcType;
            }
            ShowOptionPage();
            // A failure here ends the function: page 2 is already showing, but the mark values are
            // not displayed and the closing notifications are not sent.
            QVException(SwitchTomboForPreset(t));
            if (reverse) {
                g->TomboReverseMode = true;
                g->TomboReverseType = t.reverseCutMethod != 1;
            }
            // Repeat type 0 selects item 136, type 1 item 137 and any other value item 222.
            // Setting the button only changes its look, so its procedure is notified as well.
            const int32_t repeat = g->TomboRepeatType == 0 ? 136 : g->TomboRepeatType == 1 ? 137 : 222;
            if (ADMItemRef radio = PlotDlgItem(repeat)) {
                sADMItem->SetBooleanValue(radio, true);
                Notify(repeat);
            }
            SetValueTomboTab();
            SetTeachingPointIcon();
            if (reverse) Notify(160);
        } else if (c.tiling.isTiling && !registered) {
            // Reached only when the marks are not in use, so a preset with both settings on a
            // model with marks gets the marks alone.
            const PresetTilingSet& t = c.tiling;
            // Entering the page starts tile setup with its defaults; the preset's values follow.
            g->PlotDlgTab = 1;
            ShowOptionPage();
            g->TileAllSelected = t.isTileAllSelected;
            g->TileAllWidth = Points(t.tileAllWidth);
            g->TileAllHeight = Points(t.tileAllHeight);
            // Both tables are copied whole even when one size serves all tiles.
            for (int i = 0; i < kTileTableSize; ++i) {
                g->TileWidthTable[i] = Points(t.tileLineWidthTbl[i]);
                g->TileHeightTable[i] = Points(t.tileLineHeightTbl[i]);
            }
            if (ADMItemRef all = PlotDlgItem(91)) sADMItem->SetBooleanValue(all, t.isTileAllSelected);
            if (ADMItemRef free = PlotDlgItem(92)) sADMItem->SetBooleanValue(free, !t.isTileAllSelected);
            // The two common size fields can be edited only while one size serves all tiles.
            for (int32_t id : {94, 96})
                if (ADMItemRef field = PlotDlgItem(id)) sADMItem->Enable(field, t.isTileAllSelected);
            g->TilShowSize = t.tileShowSize;
            g->TilOverlap = Points(t.tileOverlap);
            g->TilBuildOrder = t.tileBuildOrder;
            Notify(101);
            g->TilMark = t.isTileMark;
            g->TilMarkSize = Points(t.tileMarkSize);
            g->TilCutMargin = Points(t.tileCutMargin);
            SetValueTilingTab();
            AIRealMatrix path2Screen{};
            AIRealRect bounds{};
            // If the matrix cannot be made, the function ends before any tiles are split.
            QVException(MakePath2ScreenMatrix(&path2Screen, &bounds));
            AIRealMatrix sheet2Screen{};
            MakeSheet2ScreenMatrix(&sheet2Screen);
            // The split converts the tiles' frames with the view's matrices.
            const AIRealMatrix* kept[2] = {&path2Screen, &sheet2Screen};
            double* fields[2] = {g->PreviewPath2Screen, g->PreviewSheet2Screen};
            for (int i = 0; i < 2; ++i) {
                const AIRealMatrix& m = *kept[i];
                // The six values are kept in the order a, b, c, d, tx, ty, so the translation sits
                // at indexes 4 and 5.
                const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
                std::copy(values, values + 6, fields[i]);
            }
            // The same item discards existing tiles when notified in tile list mode. The
            // discarding at the top therefore has to come first, so that this notification makes
            // new tiles.
            Notify(90);
        }
        for (int32_t id : {89, 51, 204}) Notify(id);
    });
}

void PresetApplyNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    const int32_t code = QVGuard([&] {
        ADMListRef list = PopupList();
        ADMEntryRef active = list ? sADMList->GetActiveEntry(list) : nullptr;
        // With the placeholder showing, the button is disabled and the procedure ends without an
        // error.
        if (!sADMItem->IsEnabled(item)) return;
        const int32_t id = active ? sADMEntry->GetID(active) : -1;
        const std::string file = DocumentFileName();
        PresetSet set;
        if (id == 0 && ExistCurrentFileInReplotJob(file.c_str())) {
            // The reader has shown its failure already.
            if (GetPresetSetFromReplotJob(file.c_str(), &set) != 0) QVException(kQVUserCanceledErr);
            // A declined version ends with code 0: no alert appears and appliedState keeps its
            // value.
            if (!IsApplyUnsupportedPresetVersionMessage(set)) return;
            QVException(SetPresetValueToPlotDialog(set, false));
            QVException(SetPresetValueToPlotParamDialog(set, false));
            // Set only after both dialogs have taken the values: 2 stands for a replot job, 1 for
            // a registered preset.
            g->Preset.appliedState = 2;
        } else if (id >= 1) {
            const auto& presets = g->Preset.presetListSet.presetList;
            // The preset list may have become shorter since the popup was filled. With two
            // presets, ID 2 is still valid as index 1, while ID 3 is refused.
            if (static_cast<size_t>(id) > presets.size()) QVException(kQVUnknownErr);
            const PresetPresetList& chosen = presets[id - 1];
            // The name is kept as the last one chosen even when the version
            // check below declines the preset.
            CopyField(g->Preset.lastSelectedPresetName,
                      std::string(chosen.presetName, strnlen(chosen.presetName, sizeof chosen.presetName)));
            QVException(PutStringPreference("LastSelectedPresetName", g->Preset.lastSelectedPresetName));
            if (GetPresetSetFromId(chosen.presetId, set) != 0) QVException(kQVUserCanceledErr);
            if (!IsApplyUnsupportedPresetVersionMessage(set)) return;
            QVException(SetPresetValueToPlotDialog(set, true));
            QVException(SetPresetValueToPlotParamDialog(set, true));
            g->Preset.appliedState = 1;
        } else {
            // The placeholder, or the replot entry of a job that is gone.
            QVException(kQVUnknownErr);
        }
        // Only a complete application gets this far; the displayed sizes and item 197 are then
        // brought up to date once for everything that was set.
        ObjectEmptyCheck();
        SetValueSizeInputArea();
        if (ADMItemRef view = PlotDlgItem(197)) sADMItem->SendNotify(view, kADMUserChangedNotifier);
    });
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}
