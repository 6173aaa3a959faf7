// The spin edit control: a text field with two small arrow buttons, painted
// by the toolkit, that fits the small bounds the dialog layouts give it
// (50 x 20 and less). GTK's own spin button needs about 150 pixels and loses
// its arrows and its text below that. Reports every value change as a
// wxEVT_SPINCTRLDOUBLE event of its own, as wx's spin control does.
#pragma once

#include <wx/control.h>
#include <wx/spinctrl.h>

class wxTextCtrl;

class WxSpinEdit : public wxControl {
  public:
    WxSpinEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Value in the control's own units, kept within the range.
    double GetValue() const { return value_; }
    void SetValue(double value);
    // The text shown (the item shows its value with a units suffix). The
    // value follows the number at the start of the text.
    wxString GetTextValue() const;
    void SetTextValue(const wxString& text);
    void SetRange(double minimum, double maximum);
    double GetMin() const { return min_; }
    double GetMax() const { return max_; }
    void SetIncrement(double step) { step_ = step; }
    double GetIncrement() const { return step_; }
    void SetDigits(int digits) { digits_ = digits < 0 ? 0 : digits; }
    int GetDigits() const { return digits_; }

    // One arrow step as a click on an arrow does (+1 up, -1 down).
    void Step(int direction);
    // The text field inside (tests type into it).
    wxTextCtrl* TextField() const { return text_; }
    // Width of the arrow column at the control's size.
    int ArrowWidth() const;

    bool SetFont(const wxFont& font) override;
    wxVisualAttributes GetDefaultAttributes() const override;
    bool Enable(bool enable = true) override;
    void SetToolTip(const wxString& tip);

  protected:
    wxSize DoGetBestSize() const override { return GetSize(); }
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

  private:
    void PlaceField();
    void ShowValue();
    void SendChanged();
    // A typed text is taken when Return is pressed or the field loses the focus.
    void CommitTypedText();

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnFieldKeyDown(wxKeyEvent& event);
    void OnFieldKeyUp(wxKeyEvent& event);
    void OnFieldEnter(wxCommandEvent& event);
    void OnFieldFocusLost(wxFocusEvent& event);

    wxTextCtrl* text_ = nullptr;
    double value_ = 0, min_ = 0, max_ = 100, step_ = 1;
    int digits_ = 0;
    // The text last shown by the control, to tell a typed change from none.
    wxString shown_;
};
