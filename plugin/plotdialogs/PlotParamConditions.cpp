// The cut-condition section (plotter, by name or custom) and the display of
// the conditions chosen per colour or layer in the plot dialog.
#include "conditions/ConditionDocuments.h"
#include "plotdialogs/PlotParamDialog.h"

#include "conditions/CutConditionDB.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/TomboTags.h"
#include "plot/ArtControl.h"
#include "core/SettingPredicates.h"
#include "toolsetup/ToolSetupDialog.h"
#include "conditions/ToolTags.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/ConditionTypes.h"
#include "core/SystemText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

using namespace ppdlg;

namespace {

// Used inside QVGuard: an error code from a database read ends the guarded block there, and the
// guard returns that code to the caller.
void Raise(int32_t code) { QVException(code); }

// These shorthands ask which condition sources the model offers: the plotter's own, a named
// condition or custom values. The fourth asks for laser output.
bool P() { return IsModelPlotterCondition(); }
bool N() { return IsModelNameSelectCondition(); }
bool C() { return IsModelCustomCondition(); }
bool L() { return IsModelLaserOutput(); }

// The limits go in before the value, so the value meets the new range rather than the one left
// from before. An increment of 0 leaves the item's own step unchanged.
void SetSpin(ADMDialogRef d, int32_t id, float minimum, float maximum, float small, float large, float value) {
    ADMItemRef item = Item(d, id);
    if (!item) return;
    sADMItem->SetUnits(item, kADMNoUnits);
    sADMItem->SetMinFloatValue(item, minimum);
    sADMItem->SetMaxFloatValue(item, maximum);
    if (small > 0) sADMItem->SetSmallIncrement(item, small);
    if (large > 0) sADMItem->SetLargeIncrement(item, large);
    sADMItem->SetFloatValue(item, value);
}

// A rectangular mark cut switches the section off whatever else is set, and a cross cut switches
// it on. Otherwise it needs one of the four model kinds and no media or tool selected list.
bool IsConditionSectionActive() {
    if (IsStateTomboRectCut()) return false;
    return (!IsStateMediaOrToolSelectedList() &&
            (IsGlobalValueZRL2c() || IsGlobalValueZRL3c() || IsModelLaserOutput() || IsModelCoating())) ||
           IsStateTomboCrossCut();
}

// Custom values switch the source to custom.
void SelectCustomSource(ADMDialogRef d, bool clearPlotter) {
    // With false the plotter radio is not touched here, but the notification below sets all three
    // radios from the new source anyway.
    if (clearPlotter) SetValue(d, 10, false);
    SetValue(d, 11, false);
    SetValue(d, 12, true);
    // Runs CutConditionRadioNotifyProc, which stores the custom source and enables the value
    // items. Callers must save their new value or switch first, because that proc reads the
    // switches.
    UserChanged(d, 12);
}

}  // namespace

void ShowCutConditionItems(ADMDialogRef d) {
    // A source's radio is shown only if the model offers another source as well. A model with
    // custom values alone shows none of the three.
    Show(d, 10, P() && (N() || C()));
    Show(d, 11, N() && (P() || C()));
    Show(d, 12, C() && (P() || N()));
    // Laser and other models use different value items for the same places in the section, so
    // these two loops are never both on.
    for (int32_t id : {15, 16, 17, 19, 21, 23, 25, 27, 29, 32, 35}) Show(d, id, C() && !L());
    for (int32_t id : {18, 20, 22, 24, 26, 28}) Show(d, id, C() && L());
    for (int32_t id : {30, 33, 36}) Show(d, id, C() && IsGlobalValueTrotecHPGL());
    for (int32_t id : {31, 34}) Show(d, id, C() && IsGlobalValueGravoHPGL());
    for (int32_t id : {13, 14, 37}) Show(d, id, true);
    // A milling model's plotter reads the speed figure in mm/s, as its
    // conditions give it; the custom speed is sent unconverted the same way.
    if (ADMItemRef unit = Item(d, 21)) sADMItem->SetText(unit, IsModelMiling() ? "mm/s" : "cm/s");
}

// Fills the items from the settings, then attaches the notify procs, and finally notifies the
// chosen radio to bring the enabled states into line.
void SetupCutConditionSection(ADMDialogRef d) {
    // The hot-folder items belong to the ID-cut part but are filled here.
    if (ADMItemRef folder = Item(d, 9)) {
        if (ADMListRef list = sADMItem->GetList(folder)) {
            while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
            for (int i = 0; i < kPathHistoryCount; ++i) {
                if (!g->LXOutputPathHistory[i][0]) continue;
                ADMEntryRef entry = sADMEntry->Create(list);
                // Empty history slots are skipped, but the id still tells the slot: with slots 0
                // and 2 filled, the entries get ids 1 and 3.
                sADMEntry->SetID(entry, i + 1);
                sADMEntry->SetText(entry, g->LXOutputPathHistory[i]);
            }
        }
        sADMItem->SetText(folder, g->LXOutputPath);
    }
    // An inactive section is greyed and left at once: the condition settings are not changed and
    // no procs are attached.
    if (!IsConditionSectionActive()) {
        for (int32_t id : {10, 11, 12, 13, 14, 15, 16, 17, 19, 21, 23, 25, 27, 29,
                           32, 35, 37, 18, 20, 22, 24, 26, 28, 30, 33, 36, 31, 34})
            Enable(d, id, false);
        return;
    }
    if (IsGlobalValueTombo() && (IsModelLaserOutput() || IsModelCoating())) Enable(d, 4, false);
    // A reference, so the fallbacks below change the saved setting itself and not just what the
    // radios show.
    int32_t& source = g->CutConditionType;
    // A source the model lacks is replaced by one it may offer, and the later lines check the
    // replacement again. Without plotter and named conditions, a saved plotter source becomes
    // custom here.
    if (source == kPlotterCutCondition && !P()) source = N() ? kNameSelectCutCondition : kCustomCutCondition;
    if (source == kNameSelectCutCondition && !N()) source = P() ? kPlotterCutCondition : kCustomCutCondition;
    if (source == kCustomCutCondition && !C()) source = P() ? kPlotterCutCondition : kNameSelectCutCondition;
    SetValue(d, 10, source == kPlotterCutCondition);
    SetValue(d, 11, source == kNameSelectCutCondition);
    SetValue(d, 12, source == kCustomCutCondition);
    if (!IsModelLaserOutput() && !IsModelCoating()) {
        PopupInit(d, 16, g->PlotTool, 181, true);
        std::string tool = ActiveText(Item(d, 16));
        // No active text means the saved tool was not selected in the popup, so the first entry is
        // taken. The setting is then rewritten from the popup, which keeps the two equal.
        if (tool.empty()) {
            ADMListRef list = sADMItem->GetList(Item(d, 16));
            if (list && sADMList->NumberOfEntries(list) > 0) {
                ADMEntryRef first = sADMList->IndexEntry(list, 0);
                sADMEntry->Select(first, true);
                tool = ActiveText(Item(d, 16));
            }
        }
        CopySystemText(g->PlotTool, tool.c_str());
    }
    if (IsGlobalValueGravoHPGL()) PopupInit(d, 34, g->LaserDpi, 182, true);
    SetSpin(d, 32, 0, 2.5f, 0.1f, 0.1f, g->PlotOffset);
    if (ADMItemRef off = Item(d, 32)) sADMItem->SetPrecision(off, 1);
    const ModelCapabilities& m = g->Model;
    // Models with decimal speeds keep their speed in a separate setting, with steps of 0.1. The
    // others use a whole number and cut the limits: 1.5 to 60.5 becomes 1 to 60.
    if (IsModelDecimalSpeed()) {
        SetSpin(d, 19, m.SpeedMin, m.SpeedMax, 0.1f, 1, g->PlotKTJSpeed);
        if (ADMItemRef speed = Item(d, 19)) sADMItem->SetPrecision(speed, 1);
    } else {
        SetSpin(d, 19, std::trunc(m.SpeedMin), std::trunc(m.SpeedMax), 0, 0, static_cast<float>(g->PlotSpeed));
    }
    SetSpin(d, 25, std::trunc(m.PressMin), std::trunc(m.PressMax), 0, 0, static_cast<float>(g->PlotPress));
    SetSpin(d, 20, m.LaserSpeedMin, m.LaserSpeedMax, 0, 0, g->LaserSpeed);
    SetSpin(d, 26, m.LaserPowerMin, m.LaserPowerMax, 0, 0, g->LaserPower);
    SetSpin(d, 33, static_cast<float>(m.LaserFreqMin), static_cast<float>(m.LaserFreqMax), 0, 0,
            static_cast<float>(g->LaserFreq));
    SetValue(d, 17, g->PlotSpeedEnable);
    SetValue(d, 23, g->PlotPressEnable);
    SetValue(d, 29, g->PlotOffsetEnable);
    // Can change the saved condition name when the list lacks it, so it runs before the
    // notification at the end loads that condition's values.
    CutConditionPopupInit(Item(d, 13), g->CutConditionName);
    SetNotify(d, 10, CutConditionRadioNotifyProc);
    SetNotify(d, 11, CutConditionRadioNotifyProc);
    SetNotify(d, 12, CutConditionRadioNotifyProc);
    SetNotify(d, 13, CutConditionPopupNotifyProc);
    SetNotify(d, 14, CutConditionSetupButtonNotifyProc);
    SetNotify(d, 16, ToolPopupNotifyProc);
    for (int32_t id : {17, 23, 29}) SetNotify(d, id, CutConditionCheckBoxNotifyProc);
    for (int32_t id : {19, 20, 25, 26, 32, 33}) SetNotify(d, id, CutConditionEditNotifyProc);
    SetNotify(d, 34, LaserDpiPopupNotifyProc);
    // Must follow the SetNotify calls, since the radio's proc does the enabling and, for a named
    // condition, loads its values through SetCutConditionParam.
    UserChanged(d, source == kPlotterCutCondition ? 10 : source == kNameSelectCutCondition ? 11 : 12);
}

// Stores the chosen source, then sets radios and value items to match. SelectCustomSource and
// SetupCutConditionSection also come through here, so the enabling rules stay in one place.
void CutConditionRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    int32_t code = 0;
    if (id == 12) g->CutConditionType = kCustomCutCondition;
    else if (id == 11) {
        g->CutConditionType = kNameSelectCutCondition;
        // Loads the values first, because the switches it sets decide which fields are enabled
        // below. An error is kept and shown at the end, after the items agree with the source.
        code = SetCutConditionParam(d);
    } else g->CutConditionType = kPlotterCutCondition;
    const int32_t source = g->CutConditionType;
    SetValue(d, 10, source == kPlotterCutCondition);
    SetValue(d, 11, source == kNameSelectCutCondition);
    SetValue(d, 12, source == kCustomCutCondition);
    Enable(d, 13, source == kNameSelectCutCondition);
    Enable(d, 14, source == kNameSelectCutCondition);
    // The value items are usable for named conditions too: changing a value there turns the source
    // into custom. With the plotter as source they are greyed.
    const bool values = source == kNameSelectCutCondition || source == kCustomCutCondition;
    for (int32_t i : {15, 16, 17, 21, 23, 27, 29, 35}) Enable(d, i, values);
    // A value field needs both a source with values and its own check box: with the speed switch
    // off, item 19 stays grey even for custom values.
    Enable(d, 19, values && g->PlotSpeedEnable);
    Enable(d, 25, values && g->PlotPressEnable);
    Enable(d, 32, values && g->PlotOffsetEnable);
    if (code != 0) ErrorAlert(code, true);
}

// Refills the popup and leaves the setting equal to the selected entry: the wanted name if found,
// otherwise the first entry, or an empty name when there are no conditions.
void CutConditionPopupInit(ADMItemRef item, const char* name) {
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    char wanted[sizeof g->CutConditionName];
    // Copied first because the caller may pass the setting itself, which is written again below.
    CopySystemText(wanted, name ? name : "");
    if (!list) return;
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    const int16_t type = GetCutConditionType();
    const int32_t count = GetCutConditionCount(type);
    ADMEntryRef chosen = nullptr;
    for (int32_t n = 0; n < count; ++n) {
        char text[130] = {};
        GetCutConditionName(type, n, text, sizeof text);
        ADMEntryRef entry = sADMEntry->Create(list);
        sADMEntry->SetID(entry, n + 2);
        sADMEntry->SetText(entry, text);
        // The first match is kept when two conditions share a name, as in SetCutConditionParam.
        if (!chosen && std::strcmp(text, wanted) == 0) chosen = entry;
    }
    if (chosen) {
        sADMEntry->Select(chosen, true);
        CopySystemText(g->CutConditionName, wanted);
    } else if (sADMList->NumberOfEntries(list) > 0) {
        ADMEntryRef first = sADMList->IndexEntry(list, 0);
        sADMEntry->Select(first, true);
        char text[130] = {};
        sADMEntry->GetText(first, text, sizeof text);
        CopySystemText(g->CutConditionName, text);
    } else {
        g->CutConditionName[0] = '\0';
    }
}

void CutConditionPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMListRef list = sADMItem->GetList(item);
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    if (!entry) return;
    // Entries were added in database order, so the position in the list is also the condition's
    // number. The entry id is 2 higher and can't be used for this.
    const int32_t index = sADMEntry->GetIndex(entry);
    char text[130] = {};
    GetCutConditionName(GetCutConditionType(), index, text, sizeof text);
    CopySystemText(g->CutConditionName, text);
    const int32_t code = SetCutConditionParam(sADMItem->GetDialog(item));
    if (code != 0) ErrorAlert(code, true);
}

void CutConditionSetupButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The status timer stays paused while the setup dialog is open. The matching resume is at the
    // end, so an early return in between would leave it paused.
    PauseToggleStatusTimerProc(item);
    ADMListRef list = sADMItem->GetList(Item(d, 13));
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    // With no active entry the index is -1. ToolSetupDialog gets its address, and the value found
    // there afterwards decides which condition is selected.
    int16_t index = entry ? static_cast<int16_t>(sADMEntry->GetIndex(entry)) : -1;
    ToolSetupDialog(&index);
    char text[130] = {};
    if (index >= 0) GetCutConditionName(GetCutConditionType(), index, text, sizeof text);
    // The popup is rebuilt because conditions may have been edited in the dialog; the values are
    // then loaded for the name it settled on.
    CutConditionPopupInit(Item(d, 13), text);
    SetCutConditionParam(d);
    ResumeToggleStatusTimerProc(item);
}

void ToolPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    const std::string text = ActiveText(item);
    // Limits the copy to 33 bytes or the size of the setting, whichever is smaller.
    CopySystemText(g->PlotTool, 33 < sizeof g->PlotTool ? 33 : sizeof g->PlotTool, text.c_str());
    SelectCustomSource(sADMItem->GetDialog(item), true);
}

// Keeps each switch and its value field in step, then turns the source to custom, since the values
// no longer match the plotter's or a named condition.
void CutConditionCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const bool on = sADMItem->GetBooleanValue(item);
    switch (sADMItem->GetID(item)) {
        case 17:
            g->PlotSpeedEnable = on;
            Enable(d, 19, on);
            break;
        case 23:
            g->PlotPressEnable = on;
            Enable(d, 25, on);
            break;
        case 29:
            g->PlotOffsetEnable = on;
            Enable(d, 32, on);
            break;
        // An item without a switch leaves before the source is changed.
        default: return;
    }
    SelectCustomSource(d, true);
}

void CutConditionEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    // The item is read both ways because some settings are fractional and others whole; the case
    // for its id picks the one that applies.
    const float value = sADMItem->GetFloatValue(item);
    const int32_t whole = sADMItem->GetIntValue(item);
    // Confirming a value that is already set changes nothing, so a named condition stays selected.
    // Only a real difference turns the source to custom.
    bool changed = false;
    auto setF = [&](float& field) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    auto setI = [&](int32_t& field) {
        if (field != whole) {
            field = whole;
            changed = true;
        }
    };
    switch (sADMItem->GetID(item)) {
        case 19:
            // One field serves two settings. The same test chose the range in
            // SetupCutConditionSection, so both must go by the model's decimal speed.
            if (IsModelDecimalSpeed()) setF(g->PlotKTJSpeed);
            else setI(g->PlotSpeed);
            break;
        case 20: setF(g->LaserSpeed); break;
        case 25: setI(g->PlotPress); break;
        case 26: setF(g->LaserPower); break;
        case 32: setF(g->PlotOffset); break;
        case 33: setI(g->LaserFreq); break;
        default: break;
    }
    if (changed) SelectCustomSource(sADMItem->GetDialog(item), true);
}

void LaserDpiPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    const std::string text = ActiveText(item);
    // Choosing the current resolution again keeps the source as it is.
    if (text == g->LaserDpi) return;
    CopySystemText(g->LaserDpi, text.c_str());
    SelectCustomSource(sADMItem->GetDialog(item), false);
}

// Replaces the text in place with the tool's name in the user's language. A value without a row in
// the table is left as it was.
void ToolNumber2Name(char* text, std::size_t capacity) {
    for (const ToolTag& row : IsGlobalValueZRL3c() ? FlatbedToolTags() : PlotterToolTags())
        if (std::strcmp(text, row.value) == 0) CopySystemText(text, capacity, Tag2Msg(row.tag));
}

void LaserDpiNumber2Name(char* text, std::size_t capacity) {
    // Only the mark for an unspecified resolution is translated; other values are shown as they
    // stand.
    if (std::strcmp(text, "-1") == 0) CopySystemText(text, capacity, Tag2Msg("<kMediaDpiUnspecifiedText>"));
}

// Finds the condition by the saved name and copies its values to the settings and the dialog. If
// no name matches, nothing changes and the result is 0. Milling and coating models leave before
// any lookup.
int32_t SetCutConditionParam(ADMDialogRef d) {
    if (IsModelMiling() || IsModelCoating()) return 0;
    return QVGuard([&] {
        const int16_t type = GetCutConditionType();
        const int32_t count = GetCutConditionCount(type);
        for (int32_t n = 0; n < count; ++n) {
            char name[130] = {};
            GetCutConditionName(type, n, name, sizeof name);
            if (std::strcmp(name, g->CutConditionName) != 0) continue;
            const bool laser = IsModelLaserOutput();
            if (!laser) {
                char tool[33] = {};
                GetToolName(type, n, 0, tool, sizeof tool);
                // The tool is stored as its number first and then turned into the name, the form
                // in which the popup's texts are kept in this setting.
                CopySystemText(g->PlotTool, tool);
                ToolNumber2Name(g->PlotTool, sizeof g->PlotTool);
            }
            // The figures are read into locals and stored further down, so a failed read leaves
            // those settings and their items as they were. An offset of -1 stands for none given.
            float speed = 0, power = 0, offset = -1;
            int16_t shortSpeed = 0, press = 0, freq = 0;
            // The decimal test comes before the laser test, so a model that is both reads its
            // speed from the first of these items.
            if (IsModelDecimalSpeed()) Raise(GetFloatConditionItemValue(type, n, 0, 1, &speed));
            else if (laser) Raise(GetFloatConditionItemValue(type, n, 0, 24, &speed));
            else {
                Raise(GetShortConditionItemValue(type, n, 0, 1, &shortSpeed));
                speed = shortSpeed;
            }
            if (laser) {
                Raise(GetFloatConditionItemValue(type, n, 0, 25, &power));
                if (IsGlobalValueTrotecHPGL()) Raise(GetShortConditionItemValue(type, n, 0, 26, &freq));
            } else {
                Raise(GetShortConditionItemValue(type, n, 0, 2, &press));
                if (!IsGlobalValueZRL3c()) Raise(GetFloatConditionItemValue(type, n, 0, 3, &offset));
            }
            if (IsGlobalValueGravoHPGL()) {
                char dpi[64] = {};
                GetLaserDpi(type, n, 0, dpi, sizeof dpi);
                CopySystemText(g->LaserDpi, dpi);
                LaserDpiNumber2Name(g->LaserDpi, sizeof g->LaserDpi);
            }
            if (laser) {
                g->LaserSpeed = speed;
                g->LaserPower = power;
                if (ADMItemRef i = Item(d, 20)) sADMItem->SetFloatValue(i, speed);
                if (ADMItemRef i = Item(d, 26)) sADMItem->SetFloatValue(i, power);
                if (IsGlobalValueTrotecHPGL()) {
                    g->LaserFreq = freq;
                    if (ADMItemRef i = Item(d, 33)) sADMItem->SetFloatValue(i, freq);
                }
                if (IsGlobalValueGravoHPGL()) PopupInit(d, 34, g->LaserDpi, 182, false);
            } else {
                // A value of -1 means the condition leaves that figure open. A pressure of -1
                // switches item 23 off, but the last pressure is kept and still shown, greyed, in
                // item 25.
                g->PlotSpeedEnable = speed != -1;
                g->PlotPressEnable = press != -1;
                // The ZRL-IIIc conditions carry no offset: the switch and value stay as they were.
                if (!IsGlobalValueZRL3c()) g->PlotOffsetEnable = offset != -1;
                if (g->PlotSpeedEnable) {
                    if (IsModelDecimalSpeed()) g->PlotKTJSpeed = speed;
                    else g->PlotSpeed = static_cast<int32_t>(speed);
                }
                if (g->PlotPressEnable) g->PlotPress = press;
                if (g->PlotOffsetEnable && !IsGlobalValueZRL3c()) g->PlotOffset = offset;
                // Selects the condition's tool, so it has to follow the translation from number to
                // name above.
                PopupInit(d, 16, g->PlotTool, 181, false);
                if (ADMItemRef i = Item(d, 19))
                    sADMItem->SetFloatValue(i,
                                            IsModelDecimalSpeed() ? g->PlotKTJSpeed : static_cast<float>(g->PlotSpeed));
                if (ADMItemRef i = Item(d, 25)) sADMItem->SetFloatValue(i, static_cast<float>(g->PlotPress));
                if (ADMItemRef i = Item(d, 32)) sADMItem->SetFloatValue(i, g->PlotOffset);
                Enable(d, 19, g->PlotSpeedEnable);
                Enable(d, 25, g->PlotPressEnable);
                Enable(d, 32, g->PlotOffsetEnable);
                SetValue(d, 17, g->PlotSpeedEnable);
                SetValue(d, 23, g->PlotPressEnable);
                SetValue(d, 29, g->PlotOffsetEnable);
            }
            // The first condition with the name ends the search; later ones of the same name are
            // not read.
            return;
        }
    });
}

// ---- Conditions by colour or layer ---------------------------------------------------

namespace {

bool IsTomboLayerEntry(const LayerTableFormat& entry) {
    // A layer without paths counts as a mark layer and is left out of the popup. Otherwise every
    // path must carry a mark tag: with two of three tagged, the layer is listed.
    if (entry.pathCount == 0 || !entry.paths) return true;
    for (int32_t i = 0; i < entry.pathCount; ++i)
        if (!ExistTomboTag(entry.paths[i].art)) return false;
    return true;
}

bool IsTomboColorEntry(const ColorTableFormat& entry) {
    // A colour is judged by its first path alone, and an empty colour does not count as marks,
    // unlike an empty layer.
    return entry.pathCount > 0 && entry.paths && ExistTomboTag(entry.paths[0].art);
}

}  // namespace

void SetupColorLayerConditions(ADMDialogRef d) {
    if (!IsModelMediaSet() || IsGlobalValueZRL1c() || IsGlobalValueGravoHPGL())
        for (int32_t id = 85; id <= 90; ++id) Show(d, id, false);
    if (IsStateMediaSelectedList()) {
        ColorLayerCondPopupInit(Item(d, 87));
        SetNotify(d, 87, ColorLayerCondPopupNotifyProc);
        SetNotify(d, 89, ColorLayerCondNameNotifyProc);
        SetNotify(d, 90, ColorLayerCondSetupButtonNotifyProc);
        ADMListRef list = sADMItem->GetList(Item(d, 87));
        // Notifying item 89 fills in the condition name for the entry the popup has just selected.
        // With an empty popup there is nothing to look up.
        if (list && sADMList->NumberOfEntries(list) > 0) UserChanged(d, 89);
    } else {
        for (int32_t id = 85; id <= 90; ++id) Enable(d, id, false);
    }
}

// Adds one record for a colour, with a display name that differs from those already in the set.
// Three colours titled "Red / None" get no, one and two spaces at the end.
void SetTableForColorNameCond(const ColorTableFormat& entry) {
    ColorNameCond record{};
    std::snprintf(record.displayName, sizeof record.displayName, "%s / %s", entry.fillTitle, entry.strokeTitle);
    // A longer name is cut to the field, by bytes.
    std::string_view(entry.conditionName).copy(record.conditionName, sizeof record.conditionName - 1);
    // Equal titles get one more space until the name is unique; a name
    // that has no room left is cut by one character and tried again.
    for (bool again = true; again;) {
        // A lengthened name may equal a record the scan has already passed, so each change starts
        // the scan again from the first record.
        again = false;
        for (const ColorNameCond& other : gPlotParam.colorNameCondSet) {
            if (std::strcmp(other.displayName, record.displayName) != 0) continue;
            std::size_t length = std::strlen(record.displayName);
            if (length + 1 >= sizeof record.displayName) length = sizeof record.displayName - 2;
            record.displayName[length] = ' ';
            record.displayName[length + 1] = '\0';
            again = true;
            break;
        }
    }
    gPlotParam.colorNameCondSet.push_back(record);
}

// Lists the switched-on layers or colours, without registration marks when marks are in use, and
// selects the first. For colours it also builds the record set that GetActiveCondFromColorName
// reads.
void ColorLayerCondPopupInit(ADMItemRef item) {
    // Emptied before the list is checked, so records from an earlier fill don't remain when there
    // is no list.
    gPlotParam.colorNameCondSet.clear();
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    if (!list) return;
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    const bool marks = IsGlobalValueTombo();
    // Counts listed entries, not table rows: rows 0, 2 and 5 get ids 0, 1 and 2. Each listed
    // colour adds one record, so its id is also its index in the set.
    int32_t added = 0;
    if (IsGlobalValueLayerList()) {
        for (int32_t i = 0; i < g->LayerTableCount; ++i) {
            const LayerTableFormat& entry = g->LayerTable[i];
            if (!entry.on) continue;
            if (marks && IsTomboLayerEntry(entry)) continue;
            // The layer set aside for marks is left out by name, even if it holds paths without a
            // mark tag.
            if (marks && g->DesignatedLayerMode && std::strcmp(entry.title, g->DesignatedLayerName) == 0) continue;
            ADMEntryRef e = sADMEntry->Create(list);
            sADMEntry->SetID(e, added++);
            sADMEntry->SetText(e, entry.title);
        }
    } else if (IsGlobalValueColorList()) {
        for (int32_t i = 0; i < g->ColorTableCount; ++i) {
            const ColorTableFormat& entry = g->ColorTable[i];
            if (!entry.on) continue;
            if (marks && IsTomboColorEntry(entry)) continue;
            SetTableForColorNameCond(entry);
            ADMEntryRef e = sADMEntry->Create(list);
            sADMEntry->SetID(e, added++);
            sADMEntry->SetText(e, gPlotParam.colorNameCondSet.back().displayName);
        }
    }
    // With nothing listed, the earlier selected name and index are left alone.
    if (added == 0) return;
    ADMEntryRef first = sADMList->IndexEntry(list, 0);
    sADMEntry->Select(first, true);
    char text[205] = {};
    sADMEntry->GetText(first, text, sizeof text);
    if (IsGlobalValueLayerList()) {
        CopySystemText(gPlotParam.selectedLayerCondName, 65, text);
    } else {
        CopySystemText(gPlotParam.selectedColorCondName, 65, text);
        gPlotParam.selectedColorCondIndex = 0;
    }
}

void GetActiveCondFromLayerName(char* text, std::size_t capacity) {
    // Cleared first, so a layer that is not found gives an empty condition name.
    text[0] = '\0';
    for (int32_t i = 0; i < g->LayerTableCount; ++i)
        if (std::strcmp(g->LayerTable[i].title, gPlotParam.selectedLayerCondName) == 0) {
            CopySystemText(text, capacity, g->LayerTable[i].conditionName);
            return;
        }
}

void GetActiveCondFromColorName(char* text, std::size_t capacity) {
    text[0] = '\0';
    const int16_t index = gPlotParam.selectedColorCondIndex;
    // Colours are found by index because several may share the same titles. An index outside the
    // set, such as after the set was emptied, gives an empty name.
    if (index >= 0 && static_cast<std::size_t>(index) < gPlotParam.colorNameCondSet.size())
        CopySystemText(text, capacity, gPlotParam.colorNameCondSet[index].conditionName);
}

void DisposeColorNameCondSet() {
    gPlotParam.colorNameCondSet.clear();
    // Clearing keeps the vector's memory; this asks for it to be released as well.
    gPlotParam.colorNameCondSet.shrink_to_fit();
}

void ColorLayerCondPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    ADMListRef list = sADMItem->GetList(item);
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    if (!entry) return;
    char text[205] = {};
    sADMEntry->GetText(entry, text, sizeof text);
    if (IsGlobalValueLayerList()) {
        CopySystemText(gPlotParam.selectedLayerCondName, text);
    } else {
        CopySystemText(gPlotParam.selectedColorCondName, text);
        // The id is the record's index, given by ColorLayerCondPopupInit. It must be stored before
        // item 89 is notified, since that proc looks the condition up by it.
        gPlotParam.selectedColorCondIndex = static_cast<int16_t>(sADMEntry->GetID(entry));
    }
    UserChanged(sADMItem->GetDialog(item), 89);
}

// Looks up the condition of the selected layer or colour and shows it. The popup's proc and the
// section's setup both send their notification here.
void ColorLayerCondNameNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    char name[65] = {};
    if (IsGlobalValueLayerList()) GetActiveCondFromLayerName(name, sizeof name);
    else GetActiveCondFromColorName(name, sizeof name);
    // Kept in the shared state as well as shown, because the setup button opens its dialog on this
    // name.
    CopySystemText(gPlotParam.activeCondName, name);
    sADMItem->SetText(item, gPlotParam.activeCondName);
}

void ColorLayerCondSetupButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChanged(notifier)) return;
    PauseToggleStatusTimerProc(item);
    int16_t index =
        static_cast<int16_t>(GetIndexFromCutConditionName(GetCutConditionType(), gPlotParam.activeCondName));
    // Editing is switched off only while the dialog is open from here, so the flag must be set
    // again before any way out of this function.
    g->ConditionEditAllowed = false;
    const int32_t code = ToolSetupDialog(&index);
    g->ConditionEditAllowed = true;
    // Cancelling and a function the model does not support end quietly; other errors are shown.
    if (code != 0 && code != kQVUserCanceledErr && code != kQVFunctionNotSupportErr) ErrorAlert(code, true);
    ResumeToggleStatusTimerProc(item);
}
