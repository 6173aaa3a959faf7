// The firmware transfer wizard. Each page shows a title, a message and the
// items its step needs; Next and Back move one page, Cancel leaves on any
// page. The transfer itself is PlotFileData's (OutputEngine), with its
// progress and cancel. Not here: the file plot menu command (FilePlot).
#include "device/FWUpdateDialog.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "toolkit/WxSuites.h"
#include "toolkit/Links.h"
#include "toolkit/CautionDialogs.h"
#include "plot/FileOutput.h"
#include "plot/OutputEngine.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define MULTI kADMTextStaticMultiLineType
#define EDIT kADMTextEditType
#define USER kADMUserType

constexpr int32_t kCloseItem = 1, kCancelItem = 2, kBackItem = 3, kNextItem = 4, kTitleItem = 5, kMessageItem = 6,
                  kResultItem = 7, kLinkItem = 8, kSelectItem = 9, kPathItem = 10, kSetupItem = 11, kExecuteItem = 12;
constexpr int16_t kFirstPage = 1, kLastPage = 6;
constexpr int32_t kTitlePicture = 324;
constexpr int32_t kTitleTextHeight = 16;
// The path field takes at most this many characters, as the transfer does.
constexpr int32_t kFirmwarePathMax = 1023;
// Keys released in the path field reach its track procedure.
constexpr ADMActionMask kKeyUpMask = 0x80000000u;

struct Page {
    const char* title;
    const char* message;
};
const Page kPages[kLastPage] = {
    {"<kFWUDStartWizardTitle>", "<kFWUDStartWizardMsg>"},     {"<kFWUDGetRomFileTitle>", "<kFWUDGetRomFileMsg>"},
    {"<kFWUDCheckCommTitle>", "<kFWUDCheckCommMsg>"},         {"<kFWUDPlotterBootTitle>", "<kFWUDPlotterBootMsg>"},
    {"<kFWUDExecuteUpdateTitle>", "<kFWUDExecuteUpdateMsg>"}, {"<kFWUDEndTitle>", "<kFWUDEndMsg>"},
};

int16_t sCurrentPage = kFirstPage;
const char* sPageTitle = kPages[0].title;
SetupDialogOpener sSetupOpener = nullptr;
// What the last Execute of this run came to, shown on the last page.
const char* sResultTag = "<kFWUDResultNotSentMsg>";
// The file last chosen in the file dialog as the file system names it, and
// the path field's text that shows it: the field holds the system encoding,
// which cannot hold every name.
std::string sChosenPath, sChosenShown;

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void Show(ADMDialogRef d, int32_t id, bool on) {
    if (ADMItemRef item = Item(d, id)) sADMItem->Show(item, on);
}
std::string FieldText(ADMItemRef field) {
    const int32_t length = field ? sADMItem->GetTextLength(field) : 0;
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (field && length > 0) sADMItem->GetText(field, text.data(), static_cast<int32_t>(text.size()));
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}
bool IsUserChange(ADMNotifierRef notifier) {
    return !notifier || sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

// Next on the file page only once a path is there.
void TextCheck(ADMDialogRef d) {
    ADMItemRef path = Item(d, kPathItem);
    if (ADMItemRef next = Item(d, kNextItem)) sADMItem->Enable(next, path && sADMItem->GetTextLength(path) > 0);
}

// A button's body in its own error frame; a cancel is the user's and stays silent where asked.
template <typename Body>
void Guarded(ADMItemRef item, ADMNotifierRef notifier, bool silentCancel, Body&& body) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t err = QVGuard([&] { body(d); });
    if (err != 0 && !(silentCancel && err == kQVUserCanceledErr)) ErrorAlert(err, true);
}

void FWUpdateNextButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, false, [](ADMDialogRef d) {
        ++sCurrentPage;
        QVException(PageChange(d));
    });
}

void FWUpdateBackButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, false, [](ADMDialogRef d) {
        --sCurrentPage;
        QVException(PageChange(d));
    });
}

void FWUpdateSelectButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, false, [](ADMDialogRef d) {
        char path[kPathSize] = {};
        if (GetFileDialog(d, Tag2Msg("<kSelectROMFile>"), path, sizeof path, 0) && path[0] != '\0') {
            ADMItemRef field = Item(d, kPathItem);
            sADMItem->SetText(field, path);
            sChosenPath = path;
            sChosenShown = FieldText(field);
        }
        TextCheck(d);
    });
}

ADMBoolean FileNameEditTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    const ADMBoolean done = sADMItem->DefaultTrack(item, tracker);
    TextCheck(sADMItem->GetDialog(item));
    (void)done;
    return true;
}

void FWUpdateSetupButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, true, [](ADMDialogRef) {
        if (sSetupOpener) sSetupOpener();
    });
}

void FWUpdateExecuteButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    ADMItemRef field = Item(d, kPathItem);
    const std::string text = FieldText(field);
    // A longer path would be cut to another file's name: it is refused whole.
    std::string path;
    if (!sChosenPath.empty() && text == sChosenShown) path = sChosenPath;
    else if (ConvertText(1, text, path) != 0) path.clear();
    const int32_t err = text.size() > static_cast<size_t>(kFirmwarePathMax) || path.empty()
                            ? kQVUnknownErr
                            : PlotFileData(path.c_str(), 0);
    if (err == 0) {
        sResultTag = "<kFWUDResultDoneMsg>";
    } else if (err == kQVUserCanceledErr) {
        // The plotter holds part of a firmware now: the user must know it did not finish.
        sResultTag = "<kFWUDCancelledMsg>";
        CautionOfTag("<kFWUDCancelledMsg>");
    } else {
        sResultTag = "<kFWUDResultNotSentMsg>";
        ErrorAlert(err, true);
    }
}

void FWUpdatePageTitleDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    sADMItem->DefaultDraw(item, drawer);
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    sADMDrawer->DrawResPictureCentered(drawer, g ? g->PluginRef : nullptr, kTitlePicture, &r);
    sADMDrawer->SetADMColor(drawer, 0);
    const ADMPoint from{r.left, r.bottom - 1}, to{r.right, r.bottom - 1};
    sADMDrawer->DrawLine(drawer, &from, &to);
    // The drawer writes from the rectangle's top: a line of text is put in the middle.
    ADMRect text = r;
    text.left += 20;
    text.top += std::max<int32_t>(0, (r.bottom - r.top - kTitleTextHeight) / 2);
    sADMDrawer->DrawTextLeft(drawer, Tag2Msg(sPageTitle), &text);
}

void HiddenLinkDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    if (sADMItem->IsVisible(item)) JumpURLDrawProc(item, drawer);
}

}  // namespace

void SetFWUpdateSetupOpener(SetupDialogOpener opener) { sSetupOpener = opener; }

const DialogItemRecord sFWUpdateDlg[] = {
    {5, 0, 0, 450, 40, USER, 0, "", 0, 0},
    {6, 20, 54, 410, 84, MULTI, 0, "", 0, 0},
    {7, 20, 178, 410, 24, MULTI, 0, "", 0, 0},
    {8, 20, 178, 410, 18, STATIC, 0, "<kFWUpdateURLText>", 0, 0},
    {10, 20, 146, 300, 22, EDIT, 0, "", 0, 0},
    {9, 330, 146, 100, 22, PUSH, 0, "<kFWUpdateBrowseButton>", 1, 1},
    {11, 20, 146, 140, 22, PUSH, 0, "<kSettingMenuText>", 1, 1},
    {12, 20, 146, 140, 22, PUSH, 0, "<kFWUpdateExecuteButton>", 1, 1},
    {3, 145, 214, 90, 22, PUSH, 0, "<kFWUpdateBackButton>", 1, 1},
    {4, 240, 214, 90, 22, PUSH, 0, "<kFWUpdateNextButton>", 1, 1},
    {1, 240, 214, 90, 22, PUSH, 0, "<kFWUpdateOKButton>", 1, 1},
    {2, 340, 214, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

int16_t FWUpdateCurrentPage() { return sCurrentPage; }

int32_t PageChange(ADMDialogRef d) {
    if (sCurrentPage < kFirstPage || sCurrentPage > kLastPage) return kQVUnknownErr;
    const Page& page = kPages[sCurrentPage - 1];
    sPageTitle = page.title;
    if (ADMItemRef message = Item(d, kMessageItem)) sADMItem->SetText(message, Tag2Msg(page.message));
    if (ADMItemRef title = Item(d, kTitleItem)) sADMItem->Invalidate(title);
    const int16_t p = sCurrentPage;
    Show(d, kBackItem, p != kFirstPage);
    Show(d, kNextItem, p != kLastPage);
    Show(d, kSelectItem, p == 2);
    Show(d, kPathItem, p == 2);
    Show(d, kSetupItem, p == 3);
    Show(d, kExecuteItem, p == 5);
    Show(d, kCloseItem, p == kLastPage);
    Show(d, kResultItem, p == kLastPage);
    Show(d, kLinkItem, false);
    if (p == kLastPage) {
        if (ADMItemRef result = Item(d, kResultItem)) sADMItem->SetText(result, Tag2Msg(sResultTag));
    }
    if (ADMItemRef next = Item(d, kNextItem)) sADMItem->Enable(next, true);
    if (p == 2) TextCheck(d);
    return 0;
}

ADMErr FWUpdateDlgInitProc(ADMDialogRef d) {
    const int32_t err = QVGuard([&] {
        MakeDialog(d, 21);
        auto set = [&](int32_t id, ADMItemNotifyProc proc) {
            if (ADMItemRef item = Item(d, id)) sADMItem->SetNotifyProc(item, proc);
        };
        set(kNextItem, FWUpdateNextButtonNotifyProc);
        set(kBackItem, FWUpdateBackButtonNotifyProc);
        set(kSelectItem, FWUpdateSelectButtonNotifyProc);
        set(kSetupItem, FWUpdateSetupButtonNotifyProc);
        set(kExecuteItem, FWUpdateExecuteButtonNotifyProc);
        set(kLinkItem, JumpURLNotifyProc);
        if (ADMItemRef link = Item(d, kLinkItem)) sADMItem->SetDrawProc(link, HiddenLinkDrawProc);
        if (ADMItemRef title = Item(d, kTitleItem)) sADMItem->SetDrawProc(title, FWUpdatePageTitleDrawProc);
        if (ADMItemRef path = Item(d, kPathItem)) {
            sADMItem->SetMaxTextLength(path, kFirmwarePathMax);
            sADMItem->SetMask(path, kKeyUpMask);
            sADMItem->SetTrackProc(path, FileNameEditTrackProc);
        }
        sCurrentPage = kFirstPage;
        sChosenPath.clear();
        sChosenShown.clear();
        sResultTag = "<kFWUDResultNotSentMsg>";
        QVException(PageChange(d));
    });
    if (err) ErrorAlert(err, true);
    return 0;
}

int32_t FWUpdateDialog() {
    const int32_t err = QVGuard([] {
        if (!sADMDialog || !sADMDialog->Modal) return;
        sADMDialog->Modal(g ? g->PluginRef : nullptr, "Trevani FWUpdate Dialog", 16068, 0, FWUpdateDlgInitProc, nullptr,
                          0);
    });
    if (err != 0 && err != kQVUserCanceledErr) ErrorAlert(err, true);
    return err == kQVUserCanceledErr ? 0 : err;
}
