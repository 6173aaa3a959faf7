// The introduction shown on a new document until the plotter has been set
// up once ("Setup" true): OK goes on to the setup dialog, Cancel leaves it
// for the next document. The host message handling decides when to show it.
#include "toolkit/Links.h"
#include "setup/IntroDialog.h"
#include "core/Exception.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

ADMErr IntroDlgInitProc(ADMDialogRef dialog) {
    QVGuard([&] {
        MakeDialog(dialog, 33);
        sADMItem->SetFont(sADMDialog->GetItem(dialog, 3), 0);
        // The web page on setting up the computer is for Japanese users only.
        if (!IsGlobalValueJapanese()) return;
        ADMItemRef link = sADMDialog->GetItem(dialog, 4);
        if (!link) return;
        sADMItem->SetText(link, LayoutText("<kMacSettingURL>"));
        ADMRect local{}, bounds{};
        sADMItem->GetLocalRect(link, &local);
        sADMItem->GetBoundsRect(link, &bounds);
        bounds.right = bounds.left + local.right + 10;
        sADMItem->SetBoundsRect(link, &bounds);
        sADMItem->SetNotifyProc(link, JumpURLNotifyProc);
        sADMItem->SetDrawProc(link, JumpURLDrawProc);
    });
    return 0;
}
