// The Dialog suite: building, running and ending the plug-in's dialogs,
// finding their items, and the dialog-level draw, size and destroy callbacks.
// Not for the items themselves (WxADMItem.cpp) nor for answers (WxAnswers.cpp).
#include "toolkit/WxADMDialog.h"

#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDrawer.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxAnswers.h"
#include "toolkit/WxSuites.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

// Builds, runs and ends the plug-in's dialogs as wxDialog windows behind the function table
// wxADMDialogSuite3. WxModal is the main path: BuildDialog makes the window and runs the init
// procedure, then a driver, a prepared answer or a person acts on it, and the dialog is deleted
// once its result is known. A set-up procedure may be put off until the first input or paint,
// which an event filter watches for. EndModal keeps the first result, so notify procedures, the
// close box and Escape may all try to end a dialog. The driver and the shown hook are shared
// between dialogs.
WxADMDialog::WxADMDialog(wxWindow* parent, wxWindowID id, long style, ADMUserData userData)
    : wxDialog(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style), userData_(userData) {
    Bind(wxEVT_CLOSE_WINDOW, &WxADMDialog::CloseCallBack, this);
    // wx offers a key to the top-level window through this event before the focused control sees
    // it, so Escape works wherever the focus is.
    Bind(wxEVT_CHAR_HOOK, &WxADMDialog::EscapeCallBack, this);
    Bind(wxEVT_BUTTON, &WxADMDialog::ButtonCallBack, this);
}

// Input bound for a dialog whose set-up is still to come runs the set-up
// first; its first paint has the set-up follow once the loop is idle.
class WxReadyFilter : public wxEventFilter {
  public:
    // A wx event filter sees the events of the whole application, not just this dialog's, hence
    // the window test in FilterEvent. It must be taken out of wx's list before the dialog goes.
    explicit WxReadyFilter(WxADMDialog* dialog) : dialog_(dialog) { wxEvtHandler::AddFilter(this); }
    ~WxReadyFilter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        // With no set-up waiting the filter lets everything through.
        if (!dialog_->readyProc_) return Event_Skip;
        const wxEventType type = event.GetEventType();
        const bool paint = type == wxEVT_PAINT;
        if (!paint && !IsInput(type)) return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!window || wxGetTopLevelParent(window) != dialog_) return Event_Skip;
        // The set-up runs inside the filter and the event is then passed on, so a click lands on a
        // dialog that is already complete.
        if (!paint) {
            dialog_->RunReadyProc();
        } else if (!dialog_->readyQueued_) {
            // Several paints may arrive before the queued call runs; the flag queues it once. If
            // input runs the set-up in the meantime, RunReadyProc finds no procedure left and
            // returns.
            dialog_->readyQueued_ = true;
            dialog_->CallAfter([d = dialog_] { d->RunReadyProc(); });
        }
        return Event_Skip;
    }

  private:
    // Mouse movement is not in the list, so passing over the dialog does not force the set-up.
    static bool IsInput(wxEventType t) {
        return t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK || t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN ||
               t == wxEVT_MOUSEWHEEL || t == wxEVT_KEY_DOWN || t == wxEVT_CHAR_HOOK || t == wxEVT_CLOSE_WINDOW;
    }
    WxADMDialog* dialog_;
};

// For timing a dialog's opening from a run of the host (ARTHOST_LOG_DIALOGS):
// the moment a modal dialog's loop hands it its first paint, input or click,
// whatever of its set-up is still to come (what a person sees open), on the
// clocks the host logs its menu choice with.
class WxFirstEventLog : public wxEventFilter {
  public:
    explicit WxFirstEventLog(WxADMDialog* dialog) : dialog_(dialog) { wxEvtHandler::AddFilter(this); }
    ~WxFirstEventLog() override { wxEvtHandler::RemoveFilter(this); }
    static bool Wanted() {
        // Read once per process; changing the variable later has no effect.
        static const bool wanted = std::getenv("ARTHOST_LOG_DIALOGS") != nullptr;
        return wanted;
    }
    int FilterEvent(wxEvent& event) override {
        // Logs once per dialog, and not before its modal loop runs nor after it has ended.
        if (logged_ || !dialog_->IsModal() || dialog_->ModalEnded()) return Event_Skip;
        if (!Counts(event.GetEventType())) return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!window || wxGetTopLevelParent(window) != dialog_) return Event_Skip;
        logged_ = true;
        timespec wall{}, cpu{};
        clock_gettime(CLOCK_MONOTONIC, &wall);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        // The nanoseconds are padded to nine digits so that they read as a fraction: 5 s and 1234
        // ns print as 5.000001234.
        std::fprintf(stderr, "arthost: dialog \"%s\" handles its first event at %ld.%09ld s, cpu %ld.%09ld s\n",
                     dialog_->DialogName().c_str(), static_cast<long>(wall.tv_sec), wall.tv_nsec,
                     static_cast<long>(cpu.tv_sec), cpu.tv_nsec);
        return Event_Skip;
    }

  private:
    static bool Counts(wxEventType t) {
        return t == wxEVT_PAINT || t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK || t == wxEVT_RIGHT_DOWN ||
               t == wxEVT_MIDDLE_DOWN || t == wxEVT_MOUSEWHEEL || t == wxEVT_KEY_DOWN || t == wxEVT_CHAR_HOOK ||
               t == wxEVT_CLOSE_WINDOW || t == wxEVT_BUTTON || t == wxEVT_CHECKBOX || t == wxEVT_RADIOBUTTON ||
               t == wxEVT_CHOICE;
    }
    WxADMDialog* dialog_;
    bool logged_ = false;
};

void WxADMDialog::LogFirstEvent() {
    // The filter is made only when the log is wanted, so ordinary runs do not pay for a second
    // look at each event.
    if (WxFirstEventLog::Wanted() && !firstEventLog_) firstEventLog_ = std::make_unique<WxFirstEventLog>(this);
}

// Clearing the queued flag lets the next paint queue the new procedure. One filter serves however
// often the procedure is replaced, and a null procedure cancels a set-up still waiting.
void WxADMDialog::SetReadyProc(ADMDialogInitProc proc) {
    readyProc_ = proc;
    readyQueued_ = false;
    if (proc && !readyFilter_) readyFilter_ = std::make_unique<WxReadyFilter>(this);
}

// Runs the set-up without a modal loop, for a dialog that may be answered without being shown.
// Nothing is redrawn here, unlike in RunReadyProc.
void WxADMDialog::RunReadyProcBeforeShow() {
    if (!readyProc_ || readyRunning_) return;
    readyRunning_ = true;
    const ADMDialogInitProc proc = readyProc_;
    // Cleared before the call, so a paint or input event during the set-up finds nothing to start,
    // and a procedure the set-up registers itself is not wiped out afterwards.
    readyProc_ = nullptr;
    proc(ToADMDialog(this));
    readyRunning_ = false;
}

void WxADMDialog::RunReadyProc() {
    // The filter, the queued call and a driver may all come here; the first one runs the set-up
    // and the rest return. It is also dropped once the dialog has ended.
    if (!readyProc_ || readyRunning_ || !IsModal() || ModalEnded()) return;
    readyRunning_ = true;
    const ADMDialogInitProc proc = readyProc_;
    readyProc_ = nullptr;
    proc(ToADMDialog(this));
    readyRunning_ = false;
    // The filter stays, idle, until the dialog goes: this may run inside it.
    // Drawn at once, as set up: what acts next meets the dialog as a person
    // sees it (a tab strip places its tabs where it draws them).
    if (!ModalEnded()) {
        // Refresh only marks the window for painting; Update paints it before returning.
        Refresh();
        Update();
    }
}

WxADMDialog::~WxADMDialog() {
    // Filters and timer go first, so that neither an event nor a timeout can reach a dialog that
    // is half taken down.
    readyFilter_.reset();
    firstEventLog_.reset();
    watchdog_.reset();
    // wx sends its own destroy and paint events after this part is gone.
    if (destroyProc_) Unbind(wxEVT_DESTROY, &WxADMDialog::DestroyCallBack, this);
    if (drawProc_) Unbind(wxEVT_PAINT, &WxADMDialog::DrawCallBack, this);
    if (trackProc_) Unbind(wxEVT_SIZE, &WxADMDialog::SizeTrackCallBack, this);
    // Runs while the items still exist, so the destroy procedure can still read them.
    RunDestroyProc();
    // Gathered before the first delete, so that removing items cannot upset the walk over the list
    // of children.
    std::vector<WxADMItem*> items;
    for (wxWindow* child : GetChildren())
        if (WxADMItem* item = WxItemOfControl(child)) items.push_back(item);
    for (WxADMItem* item : items) delete item;
}

void WxADMDialog::RunDestroyProc() {
    if (destroyProcRan_) return;
    // Set before the call. Both wx's destroy event and the destructor lead here, and the procedure
    // must run once, whichever comes first.
    destroyProcRan_ = true;
    if (destroyProc_) destroyProc_(ToADMDialog(this));
}

void WxADMDialog::ADM_SetDestroyProc(ADMDialogDestroyProc proc) {
    if (!destroyProc_ && proc) Bind(wxEVT_DESTROY, &WxADMDialog::DestroyCallBack, this);
    destroyProc_ = proc;
}

void WxADMDialog::ADM_SetDrawProc(ADMDialogDrawProc proc) {
    // Binds only when going from no procedure to one. Replacing a procedure keeps the single
    // binding, as a second would draw twice for each paint.
    if (!drawProc_ && proc) Bind(wxEVT_PAINT, &WxADMDialog::DrawCallBack, this);
    if (drawProc_ && !proc) Unbind(wxEVT_PAINT, &WxADMDialog::DrawCallBack, this);
    drawProc_ = proc;
}

void WxADMDialog::ADM_SetTrackProc(ADMDialogTrackProc proc) {
    if (!trackProc_ && proc) Bind(wxEVT_SIZE, &WxADMDialog::SizeTrackCallBack, this);
    if (trackProc_ && !proc) Unbind(wxEVT_SIZE, &WxADMDialog::SizeTrackCallBack, this);
    trackProc_ = proc;
}

void WxADMDialog::DrawCallBack(wxPaintEvent&) {
    // Needed even when there is nothing to draw: without a paint DC in the handler, some platforms
    // keep the area marked as invalid and send paint events without end.
    wxPaintDC dc(this);
    if (!drawProc_) return;
    WxDrawBuffered(dc, GetClientSize(), GetBackgroundColour(), GetFont(),
                   [this](WxADMDrawer* drawer) { drawProc_(ToADMDialog(this), ToADMDrawer(drawer)); });
}

void WxADMDialog::SizeTrackCallBack(wxSizeEvent& event) {
    if (!trackProc_) {
        event.Skip();
        return;
    }
    // A size change has no mouse event behind it, so the procedure gets a null tracker. A result
    // of zero stops the event here; otherwise wx does its own size handling as well.
    if (trackProc_(ToADMDialog(this), nullptr)) event.Skip();
}

void WxADMDialog::DestroyCallBack(wxWindowDestroyEvent& event) {
    // Children's destroy events travel up to the dialog too.
    if (event.GetEventObject() == this) RunDestroyProc();
    event.Skip();
}

// Passes over the top-level window's own Layout, which stretches a lone child over the whole
// client area when there is no sizer. Items must keep the bounds they were given.
bool WxADMDialog::Layout() { return wxWindow::Layout(); }

const wxVisualAttributes& WxADMDialog::DefaultAttributes(std::type_index type,
                                                         const std::function<wxVisualAttributes()>& ask) {
    // Asks once per control type and keeps the answer as long as the dialog lives, so a second
    // control of a type costs a lookup.
    auto it = defaultAttributes_.find(type);
    if (it == defaultAttributes_.end()) it = defaultAttributes_.emplace(type, ask()).first;
    return it->second;
}

wxVisualAttributes WxSharedDefaultAttributes(const wxWindow* control, const std::function<wxVisualAttributes()>& ask) {
    // While the dialog is being destroyed this finds no plug-in dialog.
    auto* dialog = dynamic_cast<WxADMDialog*>(wxGetTopLevelParent(const_cast<wxWindow*>(control)));
    if (!dialog) return ask();
    // typeid gives the control's run-time class, so a derived control has its own entry.
    return dialog->DefaultAttributes(typeid(*control), ask);
}

WxADMItem* WxADMDialog::FindItem(int32_t itemID) const {
    // Looks at direct children. With a duplicate id the first child that has an item wins; a
    // control that belongs to no item is passed over.
    for (wxWindow* child : GetChildren())
        if (child->GetId() == itemID)
            if (WxADMItem* item = WxItemOfControl(child)) return item;
    return nullptr;
}

void WxADMDialog::EndModal(int retCode) {
    // A notify procedure may end the dialog before the click that called it
    // reaches the dialog; the first result stands.
    if (modalEnded_ || !IsModal()) return;
    // Set before wx is told, so a call made while the loop winds down is already refused.
    modalEnded_ = true;
    wxDialog::EndModal(retCode);
}

WxADMItem* WxADMDialog::CancelButton() const {
    WxADMItem* item = FindItem(GetEscapeId());
    if (!item || !item->Control()) return nullptr;
    // Another kind of item under the cancel id does not count as a button, and the callers then
    // end the dialog by themselves.
    if (item->Kind() != WxItemKind::TextPushButton && item->Kind() != WxItemKind::PicturePushButton) return nullptr;
    return item;
}

void WxADMDialog::CloseCallBack(wxCloseEvent& event) {
    // A modeless dialog leaves the close box to wx.
    if (!IsModal()) {
        event.Skip();
        return;
    }
    if (ModalEnded()) return;
    WxADMItem* cancel = CancelButton();
    // The button's own procedure goes first, so that its clean-up is not missed.
    if (cancel && cancel->Control()->IsShown() && cancel->Control()->IsEnabled()) {
        cancel->ADM_SendNotify();
        // A cancel button whose procedure keeps the dialog open still loses to the close box.
        if (IsModal() && !ModalEnded()) EndModal(GetEscapeId());
        return;
    }
    // With the cancel button missing, hidden or disabled, the close box still ends the dialog.
    EndModal(GetEscapeId());
}

void WxADMDialog::EscapeCallBack(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || !IsModal()) {
        event.Skip();
        return;
    }
    if (ModalEnded()) return;
    WxADMItem* cancel = CancelButton();
    if (cancel && cancel->Control()->IsShown()) {
        // Escape acts as a click on the cancel button, and only while it can be clicked.
        if (cancel->Control()->IsEnabled()) cancel->ADM_SendNotify();
        // Returns for a disabled button too: unlike the close box, Escape then does nothing.
        return;
    }
    EndModal(GetEscapeId());
}

void WxADMDialog::ButtonCallBack(wxCommandEvent& event) {
    // Runs after the button's notify procedure and before wx ends the dialog.
    if (clickRefused_) {
        // The refusal holds for one click. As the event is not skipped, wx does not see it and
        // cannot end the dialog for a button with the affirmative or cancel id.
        clickRefused_ = false;
        return;
    }
    event.Skip();
}

void WxADMDialog::TakeKeyboard() {
    // A visible child that can take the focus leaves things as they are. Otherwise the dialog
    // takes the focus itself, so that keys such as Escape still reach it.
    for (wxWindow* child : GetChildren())
        if (child->IsShown() && child->CanAcceptFocus()) return;
    SetCanFocus(true);
    SetFocus();
}

namespace {
class FunctionTimer : public wxTimer {
  public:
    explicit FunctionTimer(std::function<void()> f) : f_(std::move(f)) {}
    void Notify() override { f_(); }

  private:
    std::function<void()> f_;
};
}  // namespace

void WxADMDialog::StartWatchdog(int milliseconds, std::function<void()> onTimeout) {
    // A new watchdog replaces the old one, whose timer stops when it is deleted. It fires once.
    watchdog_ = std::make_unique<FunctionTimer>(std::move(onTimeout));
    watchdog_->StartOnce(milliseconds);
}

namespace {

WxModalDriver gModalDriver = nullptr;
WxModalShownHook gShownHook = nullptr;

// Declared ahead because BuildDialog needs them to fill in the defaults.
void WxSetDefaultItemID(ADMDialogRef dialog, int32_t itemID);
void WxSetCancelItemID(ADMDialogRef dialog, int32_t itemID);

// With a close box: a dialog must be closable even when its own items fail it.
// Not kept above other programs: it stands in front of the window it belongs to.
constexpr long kDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

WxADMDialog* BuildDialog(ADMPluginRef plugin, const char* name, int32_t dialogID, ADMDialogInitProc initProc,
                         ADMUserData userData) {
    // The owner is asked for at each build, so a dialog opened from another one stands in front of
    // it.
    auto* dialog = new WxADMDialog(ToolkitWindowOwner(), dialogID, kDialogStyle, userData);
    dialog->SetDialogName(name ? name : "");
    dialog->ADM_SetPluginRef(plugin);
    if (initProc) initProc(ToADMDialog(dialog));
    // After the init procedure, which creates the items and may name its own choices. Without them
    // item 1 is the default and item 2 the cancel item.
    if (!dialog->GetDefaultItem()) WxSetDefaultItemID(ToADMDialog(dialog), 1);
    if (dialog->GetEscapeId() == wxID_ANY) WxSetCancelItemID(ToADMDialog(dialog), 2);
    return dialog;
}

ADMDialogRef WxCreate(ADMPluginRef plugin, const char* name, int32_t dialogID, int32_t, ADMDialogInitProc initProc,
                      ADMUserData userData, int32_t) {
    if (!EnsureWxWidgetsApp()) {
        ToolkitErrorAlert(wxString::Format("The dialog \"%s\" cannot be shown: no display.", ToolkitDecodeText(name)));
        return nullptr;
    }
    // The dialog is not shown here: the caller does that with WxShow and ends its life with
    // WxDestroy.
    return ToADMDialog(BuildDialog(plugin, name, dialogID, initProc, userData));
}

int32_t WxModal(ADMPluginRef plugin, const char* name, int32_t dialogID, int32_t, ADMDialogInitProc initProc,
                ADMUserData userData, int32_t) {
    if (!EnsureWxWidgetsApp()) {
        // Without wx nothing can be shown; cancel rather than pretend a choice.
        ToolkitErrorAlert(wxString::Format("The dialog \"%s\" cannot be shown: no display.", ToolkitDecodeText(name)));
        // The same id BuildDialog gives to cancel when the init procedure names none.
        return 2;
    }
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied, because the text setlocale returns may be overwritten by the next call. The locale
    // is put back at the end.
    const std::string previousLocale = current ? current : "C";
    std::setlocale(LC_ALL, ToolkitSavedLocale().c_str());

    WxADMDialog* dialog = BuildDialog(plugin, name, dialogID, initProc, userData);
    dialog->LogFirstEvent();
    const int cancelID = dialog->GetEscapeId();
    // Stands as the answer when the dialog is not shown and no modal loop sets another.
    int result = cancelID;
    bool show = true;
    // Queued first: the keyboard is placed before a driver or an answer acts.
    dialog->CallAfter([dialog] {
        if (dialog->IsModal() && !dialog->ModalEnded()) dialog->TakeKeyboard();
    });
    if (gModalDriver) {
        dialog->CallAfter([dialog] {
            // An earlier queued call may have ended the dialog, so each step asks again before it
            // touches it.
            if (!dialog->IsModal() || dialog->ModalEnded()) return;
            if (gShownHook) gShownHook(ToADMDialog(dialog));
            // A driver stands in for a person, who acts on the dialog as its set-up leaves it.
            dialog->RunReadyProc();
            // The set-up may itself end the dialog, and the driver is then not called.
            if (dialog->IsModal() && !dialog->ModalEnded()) gModalDriver(ToADMDialog(dialog));
        });
        WxStartModalWatchdog(dialog);
    } else {
        // An answers file lists the questions the set-up asks before the
        // dialog's own answer: the set-up runs first, as it did in the init.
        if (WxAnswersActive()) dialog->RunReadyProcBeforeShow();
        show = WxPrepareModalRun(dialog, dialogID);
    }
    if (show) {
        result = dialog->ShowModal();
        // wx may end with its standard codes, while callers expect item ids: wxID_OK becomes 1 and
        // wxID_CANCEL becomes 2, unless others were set.
        if (result == wxID_OK) result = dialog->GetAffirmativeId();
        else if (result == wxID_CANCEL) result = dialog->GetEscapeId();
    }
    dialog->Hide();
    // Deleted at once rather than by Destroy, which would wait for idle time. The destroy
    // procedure therefore runs before WxModal returns, still under the toolkit's locale, and
    // references to the dialog or its items are dead afterwards.
    delete dialog;
    std::setlocale(LC_ALL, previousLocale.c_str());
    return result;
}

void WxDestroy(ADMDialogRef dialog) {
    // wx puts off deleting a top-level window until the loop is idle. The caller must treat the
    // reference as gone at once.
    if (WxADMDialog* d = ToWxDialog(dialog)) d->Destroy();
}

// Here and in the entries below, a setter does nothing without a dialog, and a getter for a
// procedure or data answers null.
void WxSetDrawProc(ADMDialogRef dialog, ADMDialogDrawProc proc) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->ADM_SetDrawProc(proc);
}
ADMDialogDrawProc WxGetDrawProc(ADMDialogRef dialog) {
    WxADMDialog* d = ToWxDialog(dialog);
    return d ? d->ADM_GetDrawProc() : nullptr;
}
// Adds nothing, so a draw procedure that calls it must paint everything itself.
void WxDefaultDraw(ADMDialogRef, ADMDrawerRef) {}
void WxSetTrackProc(ADMDialogRef dialog, ADMDialogTrackProc proc) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->ADM_SetTrackProc(proc);
}
void WxSetDestroyProc(ADMDialogRef dialog, ADMDialogDestroyProc proc) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->ADM_SetDestroyProc(proc);
}
ADMDialogDestroyProc WxGetDestroyProc(ADMDialogRef dialog) {
    WxADMDialog* d = ToWxDialog(dialog);
    return d ? d->ADM_GetDestroyProc() : nullptr;
}
// Dialog timers are not offered; items have their own.
ADMTimerRef WxCreateTimer(ADMDialogRef, uint32_t, ADMActionMask, ADMDialogTimerProc, ADMDialogTimerAbortProc, int32_t) {
    return nullptr;
}
void WxSetUserData(ADMDialogRef dialog, ADMUserData data) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->ADM_SetUserData(data);
}
ADMUserData WxGetUserData(ADMDialogRef dialog) {
    WxADMDialog* d = ToWxDialog(dialog);
    return d ? d->ADM_GetUserData() : nullptr;
}
ADMPluginRef WxGetPluginRef(ADMDialogRef dialog) {
    WxADMDialog* d = ToWxDialog(dialog);
    return d ? d->ADM_GetPluginRef() : nullptr;
}
// The host's main window, whichever dialog is asked about.
void* WxGetWindowRef(ADMDialogRef) { return ToolkitHostMainWindow(); }
void WxShow(ADMDialogRef dialog, ADMBoolean show) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->Show(show != 0);
}
ADMBoolean WxIsVisible(ADMDialogRef dialog) {
    WxADMDialog* d = ToWxDialog(dialog);
    return d && d->IsShown();
}
void WxSetLocalRect(ADMDialogRef dialog, const ADMRect* r) {
    // Uses the size alone: a rectangle from (10, 10) to (210, 110) makes the client area 200 by
    // 100 and does not move the dialog.
    if (WxADMDialog* d = ToWxDialog(dialog); d && r) d->SetClientSize(r->right - r->left, r->bottom - r->top);
}
void WxGetLocalRect(ADMDialogRef dialog, ADMRect* r) {
    WxADMDialog* d = ToWxDialog(dialog);
    if (!d || !r) return;
    const wxSize size = d->GetClientSize();
    *r = {0, 0, size.x, size.y};
}
void WxSetBoundsRect(ADMDialogRef dialog, const ADMRect* r) {
    WxADMDialog* d = ToWxDialog(dialog);
    if (!d || !r) return;
    // The corner is that of the window's frame, while the size is that of the client area.
    // WxGetBoundsRect reads the same two, so a rectangle it returns can be set again.
    d->Move(r->left, r->top);
    d->SetClientSize(r->right - r->left, r->bottom - r->top);
}
void WxGetBoundsRect(ADMDialogRef dialog, ADMRect* r) {
    WxADMDialog* d = ToWxDialog(dialog);
    if (!d || !r) return;
    const wxPoint pos = d->GetPosition();
    const wxSize size = d->GetClientSize();
    *r = {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
}
void WxMove(ADMDialogRef dialog, int32_t h, int32_t v) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->Move(h, v);
}
void WxSize(ADMDialogRef dialog, int32_t width, int32_t height) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->SetClientSize(width, height);
}
void WxLocalToScreenPoint(ADMDialogRef dialog, ADMPoint* p) {
    WxADMDialog* d = ToWxDialog(dialog);
    if (!d || !p) return;
    const wxPoint screen = d->GetScreenPosition();
    p->h += screen.x;
    p->v += screen.y;
}
void WxInvalidate(ADMDialogRef dialog) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->Refresh(true);
}
void WxUpdate(ADMDialogRef dialog) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->Update();
}
void WxSetText(ADMDialogRef dialog, const char* text) {
    if (WxADMDialog* d = ToWxDialog(dialog)) d->SetTitle(ToolkitDecodeText(text));
}
ADMItemRef WxGetItem(ADMDialogRef dialog, int32_t itemID) {
    WxADMDialog* d = ToWxDialog(dialog);
    return d ? ToADMItem(d->FindItem(itemID)) : nullptr;
}
ADMItemRef WxCreateItem(ADMDialogRef dialog, int32_t itemID, const char* itemType, const ADMRect* bounds,
                        ADMItemInitProc initProc, ADMUserData userData, int32_t options) {
    return WxADMCreateItem(dialog, itemID, itemType, bounds, initProc, userData, options);
}
void WxSetDefaultItemID(ADMDialogRef dialog, int32_t itemID) {
    WxADMDialog* d = ToWxDialog(dialog);
    if (!d) return;
    WxADMItem* item = d->FindItem(itemID);
    // A button made the default also answers the Return key.
    if (auto* button = item ? dynamic_cast<wxButton*>(item->Control()) : nullptr) button->SetDefault();
    else d->SetDefaultItem(item ? item->Control() : nullptr);
    // Set even when no item has this id yet; WxModal answers with it in place of wxID_OK.
    d->SetAffirmativeId(itemID);
}
int32_t WxGetDefaultItemID(ADMDialogRef dialog) {
    WxADMDialog* d = ToWxDialog(dialog);
    // Reads the control that is the default, not the affirmative id, so it gives -1 when the id
    // set names no item.
    if (!d || !d->GetDefaultItem()) return -1;
    return d->GetDefaultItem()->GetId();
}
void WxSetCancelItemID(ADMDialogRef dialog, int32_t itemID) {
    // Only the id is stored. CancelButton looks the item up when it is needed, so the button may
    // be created later.
    if (WxADMDialog* d = ToWxDialog(dialog)) d->SetEscapeId(itemID);
}
int32_t WxGetCancelItemID(ADMDialogRef dialog) {
    WxADMDialog* d = ToWxDialog(dialog);
    return d ? d->GetEscapeId() : -1;
}
ADMBoolean WxEndModal(ADMDialogRef dialog, int32_t modalResult, ADMBoolean) {
    // The first result stands, and the answer is true even when this call changed nothing.
    if (WxADMDialog* d = ToWxDialog(dialog)) d->EndModal(modalResult);
    return true;
}

}  // namespace

// WxModal looks for a driver as it starts a dialog, so one must be set before that. Null goes back
// to answers or a person.
void WxSetModalDriver(WxModalDriver driver) { gModalDriver = driver; }

// Called just before the driver, with the set-up still to come, and not at all in runs without a
// driver.
void WxSetModalShownHook(WxModalShownHook hook) { gShownHook = hook; }

void WxSetDialogReadyProc(ADMDialogRef dialog, ADMDialogInitProc proc) {
    // RunReadyProc acts only inside a modal loop, so paint or input does not start the set-up of a
    // modeless dialog.
    if (WxADMDialog* d = ToWxDialog(dialog)) d->SetReadyProc(proc);
}

void WxRefuseClick(ADMDialogRef dialog) {
    // Meant for a button's notify procedure, which runs before ButtonCallBack uses up the refusal.
    if (WxADMDialog* d = ToWxDialog(dialog)) d->RefuseClick();
}

bool WxModalCanBeAnswered() {
    // A driver answers in place of a person, so it skips this test. The test comes before wx is
    // started, which a run with nobody to answer does not need.
    if (!gModalDriver && ToolkitNobodyToAnswer()) return false;
    return EnsureWxWidgetsApp();
}

// Entries are null until WxADMDialog3AcquireProc has run.
ADMDialogSuite3 wxADMDialogSuite3 = {};

// Fills the table in place, so doing it again changes nothing. A new entry needs its function
// above and a line here, or callers find a null pointer.
void WxADMDialog3AcquireProc() {
    ADMDialogSuite3& s = wxADMDialogSuite3;
    s.Create = WxCreate;
    s.Modal = WxModal;
    s.Destroy = WxDestroy;
    s.SetDrawProc = WxSetDrawProc;
    s.GetDrawProc = WxGetDrawProc;
    s.DefaultDraw = WxDefaultDraw;
    s.SetTrackProc = WxSetTrackProc;
    s.SetDestroyProc = WxSetDestroyProc;
    s.GetDestroyProc = WxGetDestroyProc;
    s.CreateTimer = WxCreateTimer;
    s.SetUserData = WxSetUserData;
    s.GetUserData = WxGetUserData;
    s.GetPluginRef = WxGetPluginRef;
    s.GetWindowRef = WxGetWindowRef;
    s.Show = WxShow;
    s.IsVisible = WxIsVisible;
    s.SetLocalRect = WxSetLocalRect;
    s.GetLocalRect = WxGetLocalRect;
    s.SetBoundsRect = WxSetBoundsRect;
    s.GetBoundsRect = WxGetBoundsRect;
    s.Move = WxMove;
    s.Size = WxSize;
    s.LocalToScreenPoint = WxLocalToScreenPoint;
    s.Invalidate = WxInvalidate;
    s.Update = WxUpdate;
    s.SetText = WxSetText;
    s.GetItem = WxGetItem;
    s.CreateItem = WxCreateItem;
    s.SetDefaultItemID = WxSetDefaultItemID;
    s.GetDefaultItemID = WxGetDefaultItemID;
    s.SetCancelItemID = WxSetCancelItemID;
    s.GetCancelItemID = WxGetCancelItemID;
    s.EndModal = WxEndModal;
}
