// The Make Condition dialog: the machining settings (unit, tool, cuts,
// finishing, thickness, direction, speeds, depth per pass) from which a new
// milling condition is built. The settings live in Globals and the
// preferences; building the condition is AddConditionForMilling's work.
#include "toolsetup/MakeConditionDialog.h"

#include "toolsetup/ToolSetupInternal.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"

#include <cstring>

using namespace toolsetup;

namespace {
// Lays out and runs a modal dialog over the MakeCdn fields of Globals. MakeCondition opens it, the
// init procedure loads the fields into the items, and the OK procedure copies the items back into
// the fields and from there into the preferences. Popup choices are stored as language tags where
// one is found, so a saved setting does not hang on the interface language. Cancel has no
// procedure here, so leaving that way keeps the fields as they were.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define CHECK kADMTextCheckBoxType
#define POPUP kADMPopupListType
#define SPIN kADMSpinEditType
#define FRAME kADMFrameType
#define PICTURE kADMPictureStaticType
}  // namespace

// A row holds the item ID, left, top, width, height, type and text, and the row with ID -1 ends
// the table. The procedures below use these IDs as bare numbers, so a renumbered row needs the
// same change in kSpins, kSwitches and the load and store code. Items 28 and 29 cover the same
// rectangle, and the init procedure shows one of them.
extern const DialogItemRecord sMakeConditionDlg[] = {
    {1, 415, 36, 125, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 415, 76, 125, 20, PUSH, 0, "<kCancelButton>", 1, 1},
    {3, 20, 20, 200, 16, STATIC, 0, "<kMediaKTWUnitText>", 0, 0},
    {5, 20, 45, 200, 16, STATIC, 0, "<kToolText>", 0, 0},
    {7, 20, 70, 200, 16, STATIC, 0, "<kMakeCdnCutCountText>", 0, 0},
    {9, 20, 95, 200, 16, STATIC, 0, "<kMakeCdnFinishingText>", 0, 0},
    {11, 20, 120, 200, 16, STATIC, 0, "<kMakeCdnFinishingOffsetText>", 0, 0},
    {13, 20, 145, 200, 16, STATIC, 0, "<kMediaThicknessText>", 0, 0},
    {15, 20, 170, 200, 16, STATIC, 0, "<kMediaCutDirectionText>", 0, 0},
    {17, 20, 195, 200, 16, STATIC, 0, "<kMediaMillingSpeedText>", 0, 0},
    {20, 20, 220, 200, 16, STATIC, 0, "<kMediaRpmText>", 0, 0},
    {23, 20, 245, 200, 16, STATIC, 0, "<kMediaMillingZSpeedMMText>", 0, 0},
    {26, 20, 270, 200, 16, STATIC, 0, "<kMediaMilingText>", 0, 0},
    {30, 20, 38, 200, 1, FRAME, 0, "", 0, 0},
    {31, 20, 63, 200, 1, FRAME, 0, "", 0, 0},
    {32, 20, 88, 200, 1, FRAME, 0, "", 0, 0},
    {33, 20, 113, 200, 1, FRAME, 0, "", 0, 0},
    {34, 20, 138, 200, 1, FRAME, 0, "", 0, 0},
    {35, 20, 163, 200, 1, FRAME, 0, "", 0, 0},
    {36, 20, 188, 200, 1, FRAME, 0, "", 0, 0},
    {37, 20, 213, 200, 1, FRAME, 0, "", 0, 0},
    {38, 20, 238, 200, 1, FRAME, 0, "", 0, 0},
    {39, 20, 263, 200, 1, FRAME, 0, "", 0, 0},
    {40, 20, 283, 200, 1, FRAME, 0, "", 0, 0},
    {4, 250, 15, 110, 24, POPUP, 0, "", 0, 0},
    {6, 250, 40, 110, 24, POPUP, 0, "", 0, 0},
    {10, 250, 90, 110, 24, POPUP, 0, "", 0, 0},
    {16, 250, 165, 110, 24, POPUP, 0, "", 0, 0},
    {18, 230, 195, 20, 16, CHECK, 0, "", 0, 0},
    {21, 230, 220, 20, 16, CHECK, 0, "", 0, 0},
    {24, 230, 245, 20, 16, CHECK, 0, "", 0, 0},
    {8, 250, 70, 110, 16, SPIN, 0, "", 0, 0},
    {12, 250, 120, 110, 16, SPIN, 0, "", 0, 0},
    {14, 250, 145, 110, 16, SPIN, 0, "", 0, 0},
    {19, 250, 195, 110, 16, SPIN, 0, "", 0, 0},
    {22, 250, 220, 110, 16, SPIN, 0, "", 0, 0},
    {25, 250, 245, 110, 16, SPIN, 0, "", 0, 0},
    {27, 250, 270, 110, 16, SPIN, 0, "", 0, 0},
    {28, 385, 170, 160, 119, PICTURE, 0, "", 429, 0},
    {29, 385, 170, 160, 119, PICTURE, 0, "", 669, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef CHECK
#undef POPUP
#undef SPIN
#undef FRAME
#undef PICTURE

namespace {

constexpr DialogID kMakeConditionLayout = 47;
constexpr int32_t kMakeConditionResource = 16087;

struct SpinRow {
    int32_t item;
    float small, large, lowest, highest;
};
// The ranges know nothing of each other: item 27 may reach 20 while item 14 stands at 5, which is
// why the OK procedure compares the two.
constexpr SpinRow kSpins[] = {
    {8, 1, 1, 1, 99},   {12, 0.1f, 0.1f, 0, 1}, {14, 1, 10, 0, 54},   {19, 0.1f, 1, 0.1f, 100},
    {22, 1, 10, 5, 60}, {25, 1, 10, 1, 100},    {27, 0.1f, 1, 0, 20},
};
// Each check box switches the spin edit beside it.
constexpr std::pair<int32_t, int32_t> kSwitches[] = {{18, 19}, {21, 22}, {24, 25}};

// A missing item reads as 0, so callers cannot tell it from a spin that stands at 0.
float FloatOf(ADMDialogRef d, int32_t id) {
    ADMItemRef item = Item(d, id);
    return item ? sADMItem->GetFloatValue(item) : 0;
}
void SetFloat(ADMDialogRef d, int32_t id, float value) {
    if (ADMItemRef item = Item(d, id)) sADMItem->SetFloatValue(item, value);
}

// The tag of a popup's shown entry.
void StoreTag(ADMDialogRef d, int32_t id, const char* section, char* setting, std::size_t capacity) {
    ADMItemRef item = Item(d, id);
    if (!item) return;
    char text[128] = {};
    sADMItem->GetText(item, text, sizeof text);
    // The section has to be the one the popup's texts come from; without a match the shown text
    // itself is stored in place of a tag.
    const char* tag = Msg2Tag(section, text);
    std::strncpy(setting, tag ? tag : text, capacity - 1);
    // strncpy writes no terminator when the source fills the space: with a capacity of 32, a tag
    // of 40 characters leaves 31 copied and needs this zero at index 31. The capacity must be at
    // least 1.
    setting[capacity - 1] = '\0';
}

}  // namespace

// Keeps a spin edit usable only while its check box is on: box 18 turns item 19 on or off through
// kSwitches. The number in a disabled spin stays, and OK stores it along with the state of the
// box.
void MakeCdnCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    for (const auto& [box, spin] : kSwitches)
        if (box == id) Enable(d, spin, sADMItem->GetBooleanValue(item));
}

// Checks the depth first and then stores the settings. It does not call EndModal itself: closing
// is left to the toolkit, and WxRefuseClick holds the dialog open after a failed check.
void MakeCdnOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // A pass cannot go deeper than the work is thick; the dialog stays open.
    if (FloatOf(d, 27) > FloatOf(d, 14)) {
        // Reached before a setting has changed. Equal values pass: with a thickness of 5 a depth
        // of 5 is accepted and 5.1 is refused.
        WxRefuseClick(d);
        ErrorAlert(kQVMakeConditionDepthErr, false);
        return;
    }
    // The fields of Globals are filled first and the preferences are written from them. A failing
    // write throws out of the block, so the preferences after it keep their old values while
    // Globals already holds the new ones.
    const int32_t code = QVGuard([&] {
        StoreTag(d, 4, "[TOOL_SETUP_DIALOG]", g->MakeCdnUnit, sizeof g->MakeCdnUnit);
        StoreTag(d, 6, "[TOOL_SETUP_DIALOG]", g->MakeCdnTool, sizeof g->MakeCdnTool);
        StoreTag(d, 10, "[MAKE_CONDITION_DIALOG]", g->MakeCdnFinishing, sizeof g->MakeCdnFinishing);
        StoreTag(d, 16, "[TOOL_SETUP_DIALOG]", g->MakeCdnCutDirection, sizeof g->MakeCdnCutDirection);
        // The cast drops a fraction instead of rounding, so 2.7 becomes 2.
        g->MakeCdnCutCount = static_cast<int32_t>(FloatOf(d, 8));
        g->MakeCdnFinishingOffset = FloatOf(d, 12);
        g->MakeCdnWorkThickness = FloatOf(d, 14);
        g->MakeCdnSpeed = FloatOf(d, 19);
        g->MakeCdnRpm = static_cast<int32_t>(FloatOf(d, 22));
        g->MakeCdnZSpeed = static_cast<int32_t>(FloatOf(d, 25));
        g->MakeCdnMilling = FloatOf(d, 27);
        g->MakeCdnSpeedEnable = Checked(d, 18);
        g->MakeCdnRpmEnable = Checked(d, 21);
        g->MakeCdnZSpeedEnable = Checked(d, 24);
        QVException(PutStringPreference("MakeCdnUnit", g->MakeCdnUnit));
        QVException(PutStringPreference("MakeCdnTool", g->MakeCdnTool));
        QVException(PutStringPreference("MakeCdnFinishing", g->MakeCdnFinishing));
        QVException(PutStringPreference("MakeCdnCutDirection", g->MakeCdnCutDirection));
        QVException(PutIntegerPreference("MakeCdnCutCount", g->MakeCdnCutCount));
        QVException(PutFloatPreference("MakeCdnFinishingOffset", g->MakeCdnFinishingOffset));
        QVException(PutFloatPreference("MakeCdnWorkThickness", g->MakeCdnWorkThickness));
        QVException(PutFloatPreference("MakeCdnSpeed", g->MakeCdnSpeed));
        QVException(PutIntegerPreference("MakeCdnRpm", g->MakeCdnRpm));
        QVException(PutIntegerPreference("MakeCdnZSpeed", g->MakeCdnZSpeed));
        QVException(PutFloatPreference("MakeCdnMilling", g->MakeCdnMilling));
        QVException(PutBooleanPreference("MakeCdnSpeedEnable", g->MakeCdnSpeedEnable));
        QVException(PutBooleanPreference("MakeCdnRpmEnable", g->MakeCdnRpmEnable));
        QVException(PutBooleanPreference("MakeCdnZSpeedEnable", g->MakeCdnZSpeedEnable));
    });
    if (code) ErrorAlert(code, true);
}

ADMErr MakeConditionDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, kMakeConditionLayout);
        QVException(PopupInit(d, 4, g->MakeCdnUnit, 191, true));
        QVException(PopupInit(d, 6, g->MakeCdnTool, 192, true));
        QVException(PopupInit(d, 10, g->MakeCdnFinishing, 193, true));
        QVException(PopupInit(d, 16, g->MakeCdnCutDirection, 194, true));
        const bool workTop = IsGlobalValueWorkTopZOrigin();
        Show(d, 28, workTop);
        Show(d, 29, !workTop);
        // The ranges go in before the values are loaded, so limiting by a spin works with these
        // limits and not with its initial ones.
        for (const SpinRow& s : kSpins) {
            ADMItemRef spin = Item(d, s.item);
            if (!spin) continue;
            sADMItem->SetUnits(spin, kADMNoUnits);
            sADMItem->SetSmallIncrement(spin, s.small);
            sADMItem->SetLargeIncrement(spin, s.large);
            sADMItem->SetMinFloatValue(spin, s.lowest);
            sADMItem->SetMaxFloatValue(spin, s.highest);
        }
        SetFloat(d, 8, static_cast<float>(g->MakeCdnCutCount));
        SetFloat(d, 12, g->MakeCdnFinishingOffset);
        SetFloat(d, 14, g->MakeCdnWorkThickness);
        SetFloat(d, 19, g->MakeCdnSpeed);
        SetFloat(d, 22, static_cast<float>(g->MakeCdnRpm));
        SetFloat(d, 25, static_cast<float>(g->MakeCdnZSpeed));
        SetFloat(d, 27, g->MakeCdnMilling);
        // Must keep the order of kSwitches, since the loop pairs them by index: entry 1 is the rpm
        // flag and belongs to box 21 and spin 22.
        const bool enabled[] = {g->MakeCdnSpeedEnable, g->MakeCdnRpmEnable, g->MakeCdnZSpeedEnable};
        for (size_t i = 0; i < 3; ++i) {
            const auto& [box, spin] = kSwitches[i];
            if (ADMItemRef check = Item(d, box)) {
                sADMItem->SetBooleanValue(check, enabled[i]);
                sADMItem->SetNotifyProc(check, MakeCdnCheckBoxNotifyProc);
            }
            // Set here directly, because the box gets its value before its notify procedure is
            // attached.
            Enable(d, spin, enabled[i]);
        }
        if (ADMItemRef ok = Item(d, 1)) sADMItem->SetNotifyProc(ok, MakeCdnOKButtonNotifyProc);
        sADMDialog->SetDefaultItemID(d, 1);
        sADMDialog->SetCancelItemID(d, 2);
    });
    if (code) ErrorAlert(code, true);
    return code;
}

// Without Globals or the ADM dialog suite the answer is false, the same as for Cancel, so a caller
// cannot tell the two apart.
bool MakeCondition() {
    if (!g || !sADMDialog || !sADMDialog->Modal) return false;
    return sADMDialog->Modal(g->PluginRef, "Trevani Make Condition Dialog", kMakeConditionResource, 0,
                             MakeConditionDlgInitProc, nullptr, 0) == 1;
}
