// The preset selection and save dialogs.
#include "conditions/PresetDialogs.h"

#include "conditions/ReplotJob.h"

#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"
#include "conditions/PresetSettings.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <AIDocument.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Runs two modal dialogs: one picks what to apply to a job, the other saves the current settings
// as a preset. Both work on the preset list in Globals, which is read from its file before the
// dialog opens. The selection leaves its result in Globals as presetChoice: 0 for nothing, 1 for
// the preset named in lastSelectedPresetName, 2 for the document's entry in the replot job. The
// save appends to the lists in memory and writes them out together with a file for the preset
// itself.
constexpr int32_t kOKItem = 3;
constexpr int32_t kCancelItem = 4;
constexpr int32_t kDescriptionItem = 5;
constexpr int32_t kChoiceItem = 6;
// The same number as kChoiceItem, but in the other dialog: item 6 is the list when selecting and
// the text field when saving.
constexpr int32_t kNameItem = 6;
constexpr int32_t kNameTextLimit = 202;

// The current document's file name (UTF-8), for the duration of the command.
std::string gDocumentFileName;

// Relies on gDocumentFileName, so ShowPresetSelectDialog must set that before asking.
bool HasReplotEntry() { return g->ReplotSaveApply && ExistCurrentFileInReplotJob(gDocumentFileName.c_str()); }

std::string DocumentFileName() {
    char path[kPathSize] = {};
    if (!sAIDocument || !sAIDocument->GetDocumentFileSpecification ||
        sAIDocument->GetDocumentFileSpecification(path, sizeof path) != 0)
        return "";
    // Keeps what follows the last slash, so "/Jobs/sign.ai" gives "sign.ai"; a path without a
    // slash is used whole.
    const char* slash = std::strrchr(path, '/');
    const std::string name = slash ? slash + 1 : path;
    char field[kPathSize] = {};
    CopyTextField(field, sizeof field, name.c_str(), "UTF-8");
    return field;
}

// Hides and disables the layout's two default buttons and wires OK and Cancel.
void SetupButtons(ADMDialogRef dialog, ADMItemNotifyProc ok, ADMItemNotifyProc cancel) {
    for (int32_t id : {1, 2}) {
        if (ADMItemRef item = sADMDialog->GetItem(dialog, id)) {
            sADMItem->Show(item, false);
            sADMItem->Enable(item, false);
        }
    }
    if (ADMItemRef item = sADMDialog->GetItem(dialog, kOKItem)) sADMItem->SetNotifyProc(item, ok);
    if (ADMItemRef item = sADMDialog->GetItem(dialog, kCancelItem)) sADMItem->SetNotifyProc(item, cancel);
    // Items 1 and 2 are hidden by now, so the default and cancel roles move to the visible
    // buttons.
    sADMDialog->SetDefaultItemID(dialog, kOKItem);
    sADMDialog->SetCancelItemID(dialog, kCancelItem);
}

// The model's lists as the save and selection need them: a missing file is
// an empty list; an unreadable one is an error and leaves the list alone.
int32_t ReadPresetList() {
    std::string path;
    if (int32_t err = GetPresetListJsonFilePath(path)) return err;
    if (!ExistFile(path.c_str())) {
        g->Preset.presetListSet.presetList.clear();
        return 0;
    }
    return LoadPresetListJson(path.c_str(), &g->Preset.presetListSet);
}

// Follows the same rule as ReadPresetList. The save needs it because its OK handler looks up layer
// names in this list and appends the new ones.
int32_t ReadLayerList() {
    std::string path;
    if (int32_t err = GetLayerListJsonFilePath(path)) return err;
    if (!ExistFile(path.c_str())) {
        g->Preset.layerListSet.layerList.clear();
        return 0;
    }
    return LoadLayerListJson(path.c_str(), &g->Preset.layerListSet);
}

}  // namespace

// ---- Selection --------------------------------------------------------------

bool ShowPresetSelectDialog() {
    if (!g) return false;
    gDocumentFileName = DocumentFileName();
    // An error is shown but does not stop the command; the selection goes on with the list Globals
    // holds.
    if (int32_t err = QVGuard([] { QVException(ReadPresetList()); })) ErrorAlert(err, false);
    if (g->ShowPresetSelectDlg) {
        if (!sADMDialog || !sADMDialog->Modal) return false;
        const int32_t result = sADMDialog->Modal(g->PluginRef, "Trevani Preset Select Dialog", 16090, 0,
                                                 PresetSelectDlgInitProc, nullptr, 0);
        // Only OK returns true. Cancel returns false and leaves presetChoice as it was.
        return result == kOKItem;
    }
    // With the dialog switched off, the replot entry is taken when there is one and otherwise
    // nothing; a preset is never chosen this way.
    g->Preset.presetChoice = HasReplotEntry() ? 2 : 0;
    return true;
}

ADMErr PresetSelectDlgInitProc(ADMDialogRef dialog) {
    // The guard turns a failure during set-up into an error code, which is shown here. The
    // function returns 0 in either case.
    if (int32_t err = QVGuard([&] {
            MakeDialog(dialog, kPresetSelectDialogID);
            SetPresetSelectList(dialog);
            SetupButtons(dialog, PresetSelectOKButtonNotifyProc, PresetSelectCancelButtonNotifyProc);
        }))
        ErrorAlert(err, false);
    return 0;
}

void SetPresetSelectList(ADMDialogRef dialog) {
    ADMItemRef item = sADMDialog->GetItem(dialog, kChoiceItem);
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    if (!list) return;
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    // The ids carry the meaning of the entries for the OK handler: 0 is the replot entry, 1 to n
    // are the presets in list order and n + 1 is "do not apply". With 3 presets the last entry has
    // id 4.
    auto add = [&](const std::string& text, int32_t id) {
        ADMEntryRef entry = sADMList->InsertEntry(list, sADMList->NumberOfEntries(list));
        if (!entry) return static_cast<ADMEntryRef>(nullptr);
        sADMEntry->SetText(entry, text.c_str());
        sADMEntry->SetID(entry, id);
        return entry;
    };
    const auto& presets = g->Preset.presetListSet.presetList;
    const int32_t n = static_cast<int32_t>(presets.size());
    ADMEntryRef outputSetting = nullptr;
    if (HasReplotEntry()) {
        std::string format;
        const char* tagText = Tag2Msg("<kPresetSelectOutputSetting>");
        if (ConvertMacRomanToUtf8(tagText, format) != 0) format = tagText;
        // The translated text serves as a printf format with a single string argument. If its
        // conversions do not fit that, a plain "%s" takes over and shows the file name alone, so
        // snprintf never reads an argument that was not passed.
        if (!FormatHasConversions(format.c_str(), "s")) format = "%s";
        char text[kPathSize + 256] = {};
        std::snprintf(text, sizeof text, format.c_str(), gDocumentFileName.c_str());
        outputSetting = add(text, 0);
    }
    ADMEntryRef first = outputSetting;
    ADMEntryRef lastChosen = nullptr;
    for (int32_t k = 0; k < n; ++k) {
        ADMEntryRef entry = add(presets[k].presetName, k + 1);
        if (!first) first = entry;
        // The last choice is found again by name, since ids are only positions and change with the
        // list.
        if (!lastChosen && std::strcmp(presets[k].presetName, g->Preset.lastSelectedPresetName) == 0)
            lastChosen = entry;
    }
    std::string none;
    if (ConvertMacRomanToUtf8(Tag2Msg("<kPresetSelectNotApply>"), none) != 0) none = Tag2Msg("<kPresetSelectNotApply>");
    ADMEntryRef notApply = add(none, n + 1);
    if (!first) first = notApply;

    // Starts from the topmost entry. A previous choice of nothing selects "do not apply", and a
    // previous preset is selected if it is still listed. Choice 2, or a preset that is gone, keeps
    // the topmost entry.
    ADMEntryRef chosen = first;
    if (g->Preset.presetChoice == 0) chosen = notApply;
    else if (g->Preset.presetChoice == 1 && lastChosen) chosen = lastChosen;
    if (chosen) sADMEntry->Select(chosen, true);
    // Sends the notifier of a user's change, so a handler on the list also learns of the selection
    // made here.
    sADMItem->SendNotify(item, kADMUserChangedNotifier);
}

void PresetSelectOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef) {
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    ADMItemRef choice = sADMDialog->GetItem(dialog, kChoiceItem);
    ADMListRef list = choice ? sADMItem->GetList(choice) : nullptr;
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    const auto& presets = g->Preset.presetListSet.presetList;
    const int32_t n = static_cast<int32_t>(presets.size());
    // No active entry counts as "do not apply". The ids fit only while the preset list keeps the
    // order it had when the entries were made.
    const int32_t id = entry ? sADMEntry->GetID(entry) : n + 1;
    if (id == 0) {
        g->Preset.presetChoice = 2;
    } else if (id >= 1 && id <= n) {
        // Id k stands for presets[k - 1]. The name is stored both in Globals, for the current run,
        // and as a preference.
        CopyTextField(g->Preset.lastSelectedPresetName, sizeof g->Preset.lastSelectedPresetName,
                      presets[id - 1].presetName, "UTF-8");
        PutStringPreference("LastSelectedPresetName", g->Preset.lastSelectedPresetName);
        g->Preset.presetChoice = 1;
    } else {
        g->Preset.presetChoice = 0;
    }
    sADMDialog->EndModal(dialog, kOKItem, false);
}

void PresetSelectCancelButtonNotifyProc(ADMItemRef item, ADMNotifierRef) {
    sADMDialog->EndModal(sADMItem->GetDialog(item), kCancelItem, true);
}

// ---- Save -------------------------------------------------------------------

void AddNewPresetToList(const char* name, const char* id, int16_t favoriteType) {
    // Changes only the list in memory; the caller has to write the file. A null id or name is
    // stored as empty text.
    PresetPresetList entry;
    CopyTextField(entry.presetId, sizeof entry.presetId, id ? id : "", "UTF-8");
    CopyTextField(entry.presetName, sizeof entry.presetName, name ? name : "", "UTF-8");
    entry.favoriteType = favoriteType;
    g->Preset.presetListSet.presetList.push_back(entry);
}

int32_t CheckPresetName(const char* name) {
    // Empty, blank and overlong names are refused before duplicates are looked for. The limit
    // counts characters, not bytes, so an accented letter counts once.
    if (!name || name[0] == '\0' || IsAllWhitespace(name) ||
        CountTextCharsInCharset(name, "UTF-8") > kPresetNameCharLimit)
        return kQVPresetNameInvalidErr;
    for (const auto& e : g->Preset.presetListSet.presetList)
        if (std::strcmp(e.presetName, name) == 0) return kQVPresetNameDuplicateErr;
    return 0;
}

int32_t SavePreset() {
    if (!g) return kQVUnknownErr;
    return QVGuard([] {
        std::string root, model, name;
        QVException(GetPresetFolderPath(kPresetRootFolder, root));
        QVException(MyMakeSureDirectoryPathExists(root.c_str()));
        // The condition name comes before the model folder because that folder's path is built
        // from it.
        QVException(PresetMachineConditionName(name));
        QVException(GetPresetFolderPath(kPresetModelFolder, model, name));
        QVException(MyMakeSureDirectoryPathExists(model.c_str()));
        // Both lists are read before the dialog opens, since its OK handler checks the new name
        // against one and extends both. The dialog's result is not passed on: Cancel returns no
        // error either.
        QVException(ReadPresetList());
        QVException(ReadLayerList());
        if (sADMDialog && sADMDialog->Modal)
            sADMDialog->Modal(g->PluginRef, "Trevani Preset Save Dialog", 16091, 0, PresetSaveDlgInitProc, nullptr, 0);
    });
}

ADMErr PresetSaveDlgInitProc(ADMDialogRef dialog) {
    if (int32_t err = QVGuard([&] {
            MakeDialog(dialog, kPresetSaveDialogID);
            if (ADMItemRef name = sADMDialog->GetItem(dialog, kNameItem)) {
                sADMItem->SetMaxTextLength(name, kNameTextLimit);
                sADMItem->Activate(name, true);
            }
            SetupButtons(dialog, PresetSaveOKButtonNotifyProc, PresetSaveCancelButtonNotifyProc);
        }))
        ErrorAlert(err, false);
    return 0;
}

void PresetSaveOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef) {
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    const int32_t err = QVGuard([&] {
        // Leaves room for four bytes per character of the field's limit, plus the terminator.
        char text[kNameTextLimit * 4 + 1] = {};
        if (ADMItemRef field = sADMDialog->GetItem(dialog, kNameItem)) sADMItem->GetText(field, text, sizeof text);
        // Item texts come in the platform's encoding; presets keep UTF-8.
        std::string utf8;
        if (ConvertMacRomanToUtf8(text, utf8) != 0) utf8 = text;
        char name[202] = {};
        CopyTextField(name, sizeof name, utf8.c_str(), "UTF-8");
        // The check sees the name as converted and copied, not as typed. It stands before any
        // change, so a refused name leaves lists and files untouched.
        QVException(CheckPresetName(name));

        const std::string id = GeneratePresetId();
        const int16_t favoriteType = IsGlobalValueLayerList() ? kFavoriteByLayer : kFavoriteByColor;
        AddNewPresetToList(name, id.c_str(), favoriteType);
        std::string path;
        QVException(GetPresetListJsonFilePath(path));
        QVException(OutputPresetListJson(path.c_str()));

        // Layers matter only when the settings are by layer. The current ones are gathered in a
        // separate set, so appending to the stored list does not disturb the loop over them.
        if (IsGlobalValueLayerList()) {
            PresetLayerListSet fresh;
            QVException(SetLayerListSetFromCurrentSettings(fresh));
            auto& listed = g->Preset.layerListSet.layerList;
            bool added = false;
            for (const auto& layer : fresh.layerList) {
                std::string existing;
                // A layer name already listed keeps its entry and id. Each layer added is seen by
                // the next lookup, and the file is written only when something was added.
                if (GetLayerIdFromLayerName(listed, layer.layerName, existing)) continue;
                listed.push_back(layer);
                added = true;
            }
            if (added) {
                QVException(GetLayerListJsonFilePath(path));
                QVException(OutputLayerListJson(path.c_str()));
            }
        }

        PresetSet preset;
        QVException(SetPresetSetFromCurrentSettings(preset, id.c_str(), name, true));
        // The preset's file is found by its generated id, so the name the user typed plays no part
        // in the path.
        QVException(GetPresetJsonFilePath(id.c_str(), path));
        QVException(OutputPresetJson(path.c_str(), &preset));
    });
    // The dialog stays open for another try; what was written stays written.
    if (err) {
        WxRefuseClick(dialog);
        ErrorAlert(err, false);
    } else {
        sADMDialog->EndModal(dialog, kOKItem, false);
    }
}

void PresetSaveCancelButtonNotifyProc(ADMItemRef item, ADMNotifierRef) {
    // Ends the dialog with nothing added or written by this click.
    sADMDialog->EndModal(sADMItem->GetDialog(item), kCancelItem, true);
}
