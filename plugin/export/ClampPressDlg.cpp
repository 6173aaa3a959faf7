// The clamp press setup dialog ("Trevani Clamp Press Setup Dialog", layout
// 31): the clamp pressure while printing, at the ends of a cut and inside a
// cut. The choices are kept as tags; the RIP files carry their numbers.
#include "export/ClampPressDlg.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <cstdio>
#include <string>
#include <vector>

#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define POPUP kADMPopupListType

extern const DialogItemRecord sClampPressDlg[] = {
    {1, 189, 131, 90, 21, PUSH, 0, "<kOKButton>", 0, 0},
    {2, 79, 131, 90, 21, PUSH, 0, "<kCancelButton>", 0, 0},
    {3, 20, 24, 70, 16, STATIC, 0, "<kClampPressPrintText>", 2, 0},
    {4, 100, 24, 80, 16, STATIC, 0, "<kClampPressAllText>", 2, 0},
    {5, 185, 22, 80, 24, POPUP, 0, "", 0, 0},
    {6, 20, 60, 70, 16, STATIC, 0, "<kClampPressCutText>", 2, 0},
    {7, 100, 60, 80, 16, STATIC, 0, "<kClampPressEndsText>", 2, 0},
    {8, 185, 58, 80, 24, POPUP, 0, "", 0, 0},
    {9, 100, 85, 80, 16, STATIC, 0, "<kClampPressInnerText>", 2, 0},
    {10, 185, 83, 80, 24, POPUP, 0, "", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef POPUP

namespace {

constexpr int32_t kThreeChoices = 176, kFourChoices = 177;

struct Choice {
    int32_t item, menu;
    char* setting;
};

std::vector<Choice> Choices() {
    return {{5, kThreeChoices, g->ClampPressPrint},
            {8, kThreeChoices, g->ClampPressCutEnds},
            {10, kFourChoices, g->ClampPressCutInner}};
}

}  // namespace

ADMErr ClampPressSetupDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, kClampPressLayout);
        for (const Choice& c : Choices()) QVException(PopupInit(d, c.item, c.setting, c.menu, true));
        dlgitem::SetNotify(d, 1, ClampPressOKButtonNotifyProc);
    });
    if (code) ErrorAlert(code, true);
    return code;
}

// The tag of the chosen entry by its place in the menu table: a translation
// that does not read back as a tag would otherwise be stored as the setting.
void ClampPressOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    QVGuard([&] {
        for (const Choice& c : Choices()) {
            std::vector<std::string> table;
            ADMItemRef popup = dlgitem::Item(d, c.item);
            ADMEntryRef active = popup ? sADMList->GetActiveEntry(sADMItem->GetList(popup)) : nullptr;
            if (!active || !MenuTableOf(c.menu, table)) continue;
            const int32_t id = sADMEntry->GetID(active);
            if (id >= 1 && id <= static_cast<int32_t>(table.size()))
                std::snprintf(c.setting, 64, "%s", table[static_cast<size_t>(id - 1)].c_str());
        }
        QVException(PutStringPreference("ClampPressPrint", g->ClampPressPrint));
        QVException(PutStringPreference("ClampPressCutEnds", g->ClampPressCutEnds));
        QVException(PutStringPreference("ClampPressCutInner", g->ClampPressCutInner));
    });
}
