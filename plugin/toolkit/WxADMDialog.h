// The dialog behind an ADM dialog handle: a wx dialog carrying the plug-in's
// callbacks and user data. The Dialog suite's operations live in
// WxADMDialog.cpp; items are in WxADMItem.h.
#pragma once

#include "toolkit/ADMSuites.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

class WxADMItem;

class WxADMDialog : public wxDialog {
  public:
    WxADMDialog(wxWindow* parent, wxWindowID id, long style, ADMUserData userData);
    ~WxADMDialog() override;

    void ADM_SetPluginRef(ADMPluginRef plugin) { pluginRef_ = plugin; }
    ADMPluginRef ADM_GetPluginRef() const { return pluginRef_; }
    void ADM_SetUserData(ADMUserData data) { userData_ = data; }
    ADMUserData ADM_GetUserData() const { return userData_; }
    void ADM_SetDestroyProc(ADMDialogDestroyProc proc);
    ADMDialogDestroyProc ADM_GetDestroyProc() const { return destroyProc_; }
    void ADM_SetDrawProc(ADMDialogDrawProc proc);
    ADMDialogDrawProc ADM_GetDrawProc() const { return drawProc_; }
    void ADM_SetTrackProc(ADMDialogTrackProc proc);
    // Items keep the bounds the plug-in gave them: no sizer, and no stretching
    // of a sole child over the whole dialog as wx does for top-level windows.
    bool Layout() override;

    void DrawCallBack(wxPaintEvent& event);
    void SizeTrackCallBack(wxSizeEvent& event);
    void DestroyCallBack(wxWindowDestroyEvent& event);

    // The item attached to a child control with that window id, or null.
    WxADMItem* FindItem(int32_t itemID) const;

    // The dialog name given to Create or Modal (for messages only).
    const std::string& DialogName() const { return name_; }
    void SetDialogName(const std::string& name) { name_ = name; }
    // Set once the modal loop was told to end, so that a later button click
    // does not overwrite the result.
    bool ModalEnded() const { return modalEnded_; }
    void MarkModalEnded() { modalEnded_ = true; }
    void EndModal(int retCode) override;
    // The close box and Escape. A modal dialog always ends by its close box:
    // through its cancel button when a person could click it, else with
    // its cancel id (what a dialog that cannot run returns). Escape clicks
    // a usable cancel button, does nothing while that button is shown but
    // disabled, and ends the dialog with its cancel id when it has none.
    void CloseCallBack(wxCloseEvent& event);
    void EscapeCallBack(wxKeyEvent& event);
    // The OK button's procedure did not accept this click (a value the user
    // must change first): the click goes no further, the dialog stays open.
    void RefuseClick() { clickRefused_ = true; }
    void ButtonCallBack(wxCommandEvent& event);
    // Once shown: the dialog itself takes the keyboard when no item can, so
    // that Escape still reaches it.
    void TakeKeyboard();
    // Calls onTimeout once after the given time unless the dialog is gone first.
    void StartWatchdog(int milliseconds, std::function<void()> onTimeout);
    // The best size a fitting probe measured in this dialog, by a key of its
    // type, size and text: a layout fitted again after a resize measures
    // each probe once. Null when not measured yet.
    const wxSize* ProbeSize(const std::string& key) const {
        const auto it = probeSizes_.find(key);
        return it == probeSizes_.end() ? nullptr : &it->second;
    }
    void KeepProbeSize(const std::string& key, const wxSize& size) { probeSizes_[key] = size; }
    // The default colours and font of this dialog's controls of one type,
    // asked of the toolkit once (see WxSharedDefaultAttributes).
    const wxVisualAttributes& DefaultAttributes(std::type_index type, const std::function<wxVisualAttributes()>& ask);
    // The rest of a modal dialog's set-up, left by its init procedure for
    // after it is on the screen: run once the dialog has painted, or before
    // any input reaches it first (a person's, an answer's or a driver's), so
    // that input always meets the finished dialog.
    void SetReadyProc(ADMDialogInitProc proc);
    // Runs it now if it is due: set, not run yet, not running, and the
    // dialog in its modal loop.
    void RunReadyProc();
    // Runs it before the modal loop starts, as part of the init.
    void RunReadyProcBeforeShow();
    // Under ARTHOST_LOG_DIALOGS: logs on the error output when the dialog's
    // modal loop hands it its first event.
    void LogFirstEvent();

  private:
    void RunDestroyProc();
    // The push button with the cancel id, or null.
    WxADMItem* CancelButton() const;

    ADMPluginRef pluginRef_ = nullptr;
    ADMUserData userData_ = nullptr;
    ADMDialogDestroyProc destroyProc_ = nullptr;
    ADMDialogDrawProc drawProc_ = nullptr;
    ADMDialogTrackProc trackProc_ = nullptr;
    bool destroyProcRan_ = false;
    bool modalEnded_ = false;
    bool clickRefused_ = false;
    std::string name_;
    std::unique_ptr<wxTimer> watchdog_;
    std::map<std::string, wxSize> probeSizes_;
    std::map<std::type_index, wxVisualAttributes> defaultAttributes_;
    ADMDialogInitProc readyProc_ = nullptr;
    bool readyRunning_ = false, readyQueued_ = false;
    std::unique_ptr<class WxReadyFilter> readyFilter_;
    std::unique_ptr<class WxFirstEventLog> firstEventLog_;
    friend class WxReadyFilter;
};

// The default colours and font of `control` as `ask` gives them (its base
// class's GetDefaultAttributes), asked once per type of control in the
// plug-in dialog that holds it: wx asks them again at every paint of a control
// without colours of its own, and for a control's first font, and GTK looks
// them up in the style each time. Controls of one type in one dialog share
// one style. Outside a plug-in dialog: asked each time.
wxVisualAttributes WxSharedDefaultAttributes(const wxWindow* control, const std::function<wxVisualAttributes()>& ask);

inline WxADMDialog* ToWxDialog(ADMDialogRef dialog) { return reinterpret_cast<WxADMDialog*>(dialog); }
inline ADMDialogRef ToADMDialog(WxADMDialog* dialog) { return reinterpret_cast<ADMDialogRef>(dialog); }

// Test seam: called inside the modal loop of every modal dialog once it is
// shown, in place of a person (the run then counts as attended).
using WxModalDriver = void (*)(ADMDialogRef dialog);
void WxSetModalDriver(WxModalDriver driver);
// Timing seam beside the driver: called when the modal loop handles its
// first event, before the rest of the dialog's set-up and the driver run.
using WxModalShownHook = void (*)(ADMDialogRef dialog);
void WxSetModalShownHook(WxModalShownHook hook);

// For a notify procedure of a dialog's default (OK) button that refuses the
// click, e.g. a name that is already taken: the dialog does not end.
void WxRefuseClick(ADMDialogRef dialog);

// For an init procedure that leaves the part of the set-up that takes long
// until the dialog is on the screen: proc runs once the dialog has painted,
// or before the first input reaches it, whichever comes first (see
// WxADMDialog::SetReadyProc). It may end the dialog. In a run answered by an
// answers file it runs before the dialog shows, so that the questions it
// asks keep their place in the file, ahead of the dialog's own answer.
void WxSetDialogReadyProc(ADMDialogRef dialog, ADMDialogInitProc proc);

// Whether a modal dialog opened now could be answered: wx runs, and a
// person, a test driver or an answers file is there to answer it. Callers
// with a plain alert to fall back on (the caution and message dialogs) use
// the alert when not, so that what they say still reaches the record.
bool WxModalCanBeAnswered();
