// The item behind an ADM item handle: an event handler that owns one wx
// control, chosen by the ADM item type name, and turns the control's events
// into the plug-in's notify, draw, track and timer callbacks. Measured values
// are held in points and shown in the item's units.
#pragma once

#include "toolkit/ADMSuites.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <string>

class wxWindow;
class WxADMList;
class WxADMDialog;

// The kinds of control, one per ADM item type name.
enum class WxItemKind {
    Unknown,
    TextStatic,
    TextStaticMultiLine,
    TextEdit,
    TextPushButton,
    PicturePushButton,
    TextCheckBox,
    TextRadioButton,
    PictureRadioButton,
    PictureCheckBox,
    PictureStatic,
    User,
    Frame,
    SpinEdit,
    PopupList,
    TextEditPopup,
    ListBox,
    Scrollbar,
    Slider,
};
WxItemKind WxItemKindOfTypeName(const char* itemType);

class WxADMItem : public wxEvtHandler {
  public:
    WxADMItem(WxADMDialog* dialog, int32_t itemID, const char* itemType, const ADMRect& bounds, ADMUserData userData);
    ~WxADMItem() override;

    wxWindow* Control() const { return control_; }
    WxItemKind Kind() const { return kind_; }
    const std::string& ItemType() const { return itemType_; }
    ADMPluginRef PluginRef() const { return pluginRef_; }
    void SetPluginRef(ADMPluginRef plugin) { pluginRef_ = plugin; }
    ADMUserData UserData() const { return userData_; }
    void SetUserData(ADMUserData data) { userData_ = data; }
    int32_t ItemStyle() const { return itemStyle_; }
    void SetItemStyle(int32_t style) { itemStyle_ = style; }
    WxADMList* List() const { return list_; }
    void SetList(WxADMList* list) { list_ = list; }

    // Geometry.
    void ADM_GetBoundsRect(ADMRect* rect) const;
    void ADM_SetBoundsRect(const ADMRect& rect);
    void ADM_Enable(bool enable);

    // Texts (in: decoded; out: system encoding).
    void ADM_SetText(const char* text);
    void ADM_SetTextW(const wxString& text);
    wxString ADM_GetTextW() const;
    void ADM_GetText(char* text, int32_t maxLength) const;
    void ADM_SetTipString(const char* tip);
    void ADM_GetTipString(char* tip, int32_t maxLength) const;
    void ADM_SetFont(int32_t font);
    int32_t ADM_GetFont() const;
    void ADM_SetJustify(int32_t justify);
    int32_t ADM_GetJustify() const { return justify_; }

    // Values.
    void ADM_SetBooleanValue(bool value);
    bool ADM_GetBooleanValue() const;
    void ADM_SetIntValue(int32_t value);
    int32_t ADM_GetIntValue() const;
    void ADM_SetFloatValue(float value);
    float ADM_GetFloatValue() const;
    void ADM_SetUnits(int32_t units);
    int32_t ADM_GetUnits() const { return units_; }
    void ADM_SetPrecision(int32_t precision);
    int32_t ADM_GetPrecision() const { return precision_; }
    void ADM_SetMinFloatValue(float value);
    float ADM_GetMinFloatValue() const { return min_; }
    void ADM_SetMaxFloatValue(float value);
    float ADM_GetMaxFloatValue() const { return max_; }
    void ADM_SetSmallIncrement(float value);
    float ADM_GetSmallIncrement() const { return smallIncrement_; }
    void ADM_SetLargeIncrement(float value);
    float ADM_GetLargeIncrement() const { return largeIncrement_; }

    // The text of a value in the item's units, and the value of a text.
    wxString FloatToUnitsText(float value) const;
    float UnitsTextToFloat(const wxString& text) const;

    // Pictures and cursors.
    void ADM_SetPictureID(int32_t id);
    int32_t ADM_GetPictureID() const { return pictureID_; }
    void ADM_SetSelectedPictureID(int32_t id);
    int32_t ADM_GetSelectedPictureID() const { return selectedPictureID_; }
    void ADM_SetDisabledPictureID(int32_t id);
    int32_t ADM_GetDisabledPictureID() const { return disabledPictureID_; }
    void ADM_SetCursorID(ADMPluginRef plugin, int32_t id);
    int32_t ADM_GetCursorID() const { return cursorID_; }

    // Callbacks.
    void ADM_SetNotifyProc(ADMItemNotifyProc proc);
    ADMItemNotifyProc ADM_GetNotifyProc() const { return notifyProc_; }
    void ADM_SendNotify();
    void ADM_SetDrawProc(ADMItemDrawProc proc);
    ADMItemDrawProc ADM_GetDrawProc() const { return drawProc_; }
    void ADM_SetTrackProc(ADMItemTrackProc proc);
    ADMItemTrackProc ADM_GetTrackProc() const { return trackProc_; }
    void ADM_SetMask(ADMActionMask mask);
    ADMActionMask ADM_GetMask() const { return mask_; }
    ADMTimerRef ADM_CreateTimer(uint32_t milliseconds, ADMItemTimerProc timerProc, ADMItemTimerAbortProc abortProc);
    void ADM_AbortTimer(ADMTimerRef timer);

    // Calls the notify procedure (when set) with a "user changed" notifier.
    void Notify();

  private:
    void MakeControl(WxADMDialog* dialog, int32_t itemID, const ADMRect& bounds);
    void HookNotifyEvents(bool hook);
    void HookTrackEvents();
    void UnhookTrackEvents();
    void ApplyRange();
    void ApplyPicture(int which, int32_t id);

    // Event handlers.
    void OnNotifyEvent(wxEvent& event);
    void OnEditKey(wxKeyEvent& event);
    void OnTextRadioClicked(wxCommandEvent& event);
    void OnSpinChanged(wxEvent& event);
    void OnSpinKeyUp(wxKeyEvent& event);
    void OnPaintDraw(wxPaintEvent& event);
    void OnPaintTextRadio(wxPaintEvent& event);
    void OnPaintFrame(wxPaintEvent& event);
    void OnTrackMouse(wxMouseEvent& event);
    void OnTrackKeyUp(wxKeyEvent& event);
    void OnPointerCrossing(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxWindow* control_ = nullptr;
    ADMPluginRef pluginRef_ = nullptr;
    int32_t cursorID_ = 0, pictureID_ = 0, selectedPictureID_ = 0, disabledPictureID_ = 0;
    int32_t units_ = kADMPointUnits;
    int32_t precision_ = 2;
    ADMUserData userData_ = nullptr;
    std::string itemType_;
    WxItemKind kind_ = WxItemKind::Unknown;
    int32_t itemStyle_ = 0;
    ADMActionMask mask_ = 0xFFFFFFFFu;
    float min_ = -10000.0f, max_ = 10000.0f;
    float smallIncrement_ = 1.0f, largeIncrement_ = 1.0f;
    WxADMList* list_ = nullptr;
    int32_t justify_ = 0;
    wxTimer* timer_ = nullptr;
    ADMItemNotifyProc notifyProc_ = nullptr;
    ADMItemDrawProc drawProc_ = nullptr;
    ADMItemTrackProc trackProc_ = nullptr;
    ADMItemTimerProc timerProc_ = nullptr;
    ADMItemTimerAbortProc timerAbortProc_ = nullptr;
    std::string typedSpinText_;
    bool typedText_ = false;

    bool notifyHooked_ = false;
    bool trackHooked_ = false;
    bool paintHooked_ = false;
    bool spinSettling_ = false;
    // A tip set while the pointer rests on the item, shown once it has left.
    wxString pendingTip_;
    bool tipPending_ = false;
    bool pointerInside_ = false;
};

inline WxADMItem* ToWxItem(ADMItemRef item) { return reinterpret_cast<WxADMItem*>(item); }
inline ADMItemRef ToADMItem(WxADMItem* item) { return reinterpret_cast<ADMItemRef>(item); }
// The Item suite's Create (also the Dialog suite's CreateItem).
ADMItemRef WxADMCreateItem(ADMDialogRef dialog, int32_t itemID, const char* itemType, const ADMRect* bounds,
                           ADMItemInitProc initProc, ADMUserData userData, int32_t options);
// The item attached to a control (its client data), or null.
WxADMItem* WxItemOfControl(wxWindow* control);

// Conversions between points and the item units (double precision).
double WxUnitsToPoints(double value, int32_t units);
double WxPointsToUnits(double value, int32_t units);
// The number at the start of a text (0 when there is none), locale-free.
double WxLeadingNumber(const std::string& text);
