// The edge-detection dialog: the corner of the medium the plotter's sensor
// detects and the processing pattern it uses. OK stores both (and the
// corner's place relative to the machine origin); Cancel puts back what was
// set when the dialog opened. Not for the edge-detection switch itself (the
// plot dialog's mark section and the plot parameter dialog's options).
#include "marks/MarkSearchDialogs.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace dlgitem;

extern const DialogItemRecord sEdgeDetectDlg[] = {
    {0, 229, 120, 90, 20, kADMTextPushButtonType, 0, "<kOKButton>", 1, 1},
    {1, 119, 120, 90, 20, kADMTextPushButtonType, 0, "<kCancelButton>", 1, 1},
    {2, 20, 20, 140, 20, kADMTextStaticType, 0, "<kEdgeDetCornerText>", 0, 0},
    {3, 170, 18, 150, 24, kADMPopupListType, 0, "", 0, 0},  // GTK popups need 24 to show their text whole
    {4, 20, 70, 140, 20, kADMTextStaticType, 0, "<kEdgeDetProcText>", 0, 0},
    {5, 170, 60, 36, 36, kADMPictureRadioButtonType, 0, "", 576, 0},
    {7, 210, 60, 36, 36, kADMPictureRadioButtonType, 0, "", 577, 0},
    {6, 250, 60, 36, 36, kADMPictureRadioButtonType, 0, "", 578, 0},
    {8, 290, 60, 36, 36, kADMPictureRadioButtonType, 0, "", 579, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

namespace {

constexpr DialogID kEdgeDetectLayout = 46;
constexpr int32_t kEdgeDetectResource = 16086;
constexpr int32_t kCornerMenu = 190;
constexpr int32_t kFirstPattern = 5;  // items 5 to 8 are patterns 1 to 4

// The settings as the dialog found them.
char sInitCornerType[32] = {};
int32_t sInitCornerPos = 0;
int32_t sInitProcType = 0;

void CheckPatterns(ADMDialogRef d) {
    for (int32_t id = kFirstPattern; id < kFirstPattern + 4; ++id)
        SetChecked(d, id, g->EdgeDetProcType == id - kFirstPattern + 1);
}

void CopyTag(char (&to)[32], const char* from) { std::snprintf(to, sizeof to, "%s", from ? from : ""); }

// Where each corner lies from the origin corner: 1 itself, 2 along the
// vertical edge, 3 along the horizontal edge, 4 diagonally.
struct CornerPositions {
    bool (*origin)();
    const char* tags[4];  // in the order of positions 1 to 4
};
const CornerPositions kCornerPositions[] = {
    {IsGlobalValueRightBottomOrigin, {"<kEdgeDetRBType>", "<kEdgeDetRTType>", "<kEdgeDetLBType>", "<kEdgeDetLTType>"}},
    {IsGlobalValueLeftBottomOrigin, {"<kEdgeDetLBType>", "<kEdgeDetLTType>", "<kEdgeDetRBType>", "<kEdgeDetRTType>"}},
};

}  // namespace

int32_t EdgeDetCornerPosOf(const char* cornerTag, int32_t unchanged) {
    for (const CornerPositions& c : kCornerPositions) {
        if (!c.origin()) continue;
        for (int i = 0; i < 4; ++i)
            if (std::strcmp(cornerTag, c.tags[i]) == 0) return i + 1;
        return unchanged;
    }
    return unchanged;
}

ADMErr EdgeDetectDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, kEdgeDetectLayout);
        sADMDialog->SetDefaultItemID(d, 0);
        sADMDialog->SetCancelItemID(d, 1);
        SetNotify(d, 0, EdgeDetectOKNotifyProc);
        SetNotify(d, 1, EdgeDetectCancelNotifyProc);
        SetNotify(d, 3, EdgeDetectPopupNotifyProc);
        for (int32_t id = kFirstPattern; id < kFirstPattern + 4; ++id) SetNotify(d, id, EdgeDetectProcNotifyProc);
        CopyTag(sInitCornerType, g->EdgeDetCornerType);
        sInitCornerPos = g->EdgeDetCornerPos;
        sInitProcType = g->EdgeDetProcType;
        PopupInit(d, 3, Tag2Msg(g->EdgeDetCornerType), kCornerMenu, true);
        CheckPatterns(d);
    });
    if (code != 0) ErrorAlert(code, true);
    return code;
}

void EdgeDetectPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    CopyTag(g->EdgeDetCornerType, ActiveText(item).c_str());
}

void EdgeDetectProcNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMItem->GetBooleanValue(item)) return;
    g->EdgeDetProcType = sADMItem->GetID(item) - kFirstPattern + 1;
    CheckPatterns(sADMItem->GetDialog(item));
}

void EdgeDetectOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    const std::string text = ActiveText(Item(d, 3));
    // A text the language section does not know is kept as it is.
    CopyTag(g->EdgeDetCornerType, Msg2Tag("[EDGEDETECT_DIALOG]", text.c_str()));
    g->EdgeDetCornerPos = EdgeDetCornerPosOf(g->EdgeDetCornerType, g->EdgeDetCornerPos);
    int32_t code = PutStringPreference("EdgeDetCornerType", g->EdgeDetCornerType);
    if (code == 0) code = PutIntegerPreference("EdgeDetCornerPos", g->EdgeDetCornerPos);
    if (code == 0) code = PutIntegerPreference("EdgeDetProcType", g->EdgeDetProcType);
    if (code != 0) ErrorAlert(code, false);
    sADMDialog->EndModal(d, 0, false);
}

void EdgeDetectCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    CopyTag(g->EdgeDetCornerType, sInitCornerType);
    g->EdgeDetCornerPos = sInitCornerPos;
    g->EdgeDetProcType = sInitProcType;
    sADMDialog->EndModal(sADMItem->GetDialog(item), 1, true);
}

int32_t RunEdgeDetectDialog() {
    if (!g || !sADMDialog || !sADMDialog->Modal) return 1;
    return sADMDialog->Modal(g->PluginRef, "Trevani Edge Detect Dialog", kEdgeDetectResource, 0, EdgeDetectDlgInitProc,
                             nullptr, 0);
}
