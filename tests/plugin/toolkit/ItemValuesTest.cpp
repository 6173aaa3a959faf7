// Measured values of items: points inside, the item's units and precision
// outside, read back from what a user types.
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxSpinEdit.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

using toolkittest::DialogTest;

// Reads through a 128-byte buffer, so longer texts come back cut. It relies on GetText ending the
// text with a zero.
std::string TextOf(ADMItemRef item) {
    char buffer[128];
    sADMItem->GetText(item, buffer, sizeof buffer);
    return buffer;
}

struct ShowCase {
    int32_t units;
    int32_t precision;
    float points;
    const char* shown;
};
// Values are in points, and a millimetre is 72 / 25.4 = 2.834646 of them: 28.346457 shows as 10
// mm. The text is rounded to the precision and trailing zeros are dropped, so 1 point is 0.3528 mm
// and shows as 0.35 mm. Without a known unit, the space after the number stays.
const ShowCase kShown[] = {
    {3, 2, 28.346457f, "10 mm"},  {3, 2, 29.76378f, "10.5 mm"}, {3, 2, 14.173228f, "5 mm"},
    {1, 2, 12.0f, "12 pt"},       {0, 2, 7.0f, "7 "},           {3, 0, 27.212599f, "10 mm"},  // 9.6 mm
    {3, 2, 28.349292f, "10 mm"},                                                              // 10.001 mm
    {3, 2, 1.0f, "0.35 mm"},      {2, 2, 36.0f, "0.5 in"},      {4, 1, 28.346457f, "1 cm"},
    {4, 3, 30.0f, "1.058 cm"},    {9, 2, 3.25f, "3.25 "},  // unknown units behave as none
    {3, 2, -14.173228f, "-5 mm"},
};

class ToolkitItemValues : public DialogTest {};

TEST_F(ToolkitItemValues, TextShowsTheValueInUnitsWithPrecision) {
    ADMItemRef item = Make(3, kADMTextEditType);
    ASSERT_NE(item, nullptr);
    for (const ShowCase& c : kShown) {
        // One item serves all rows, so both settings are made each time. They come before the
        // value, or the text could still follow the row before.
        sADMItem->SetUnits(item, c.units);
        sADMItem->SetPrecision(item, c.precision);
        sADMItem->SetFloatValue(item, c.points);
        EXPECT_EQ(TextOf(item), c.shown) << "units " << c.units << " precision " << c.precision << " value "
                                         << c.points;
    }
}

TEST_F(ToolkitItemValues, ShownTextDoesNotFollowTheProcessLocale) {
    // German writes a decimal comma, so number formatting that follows the locale would give "10,5
    // mm" and could stop reading "10.5" at the point.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ADMItemRef item = Make(3, kADMTextEditType);
    sADMItem->SetUnits(item, 3);
    sADMItem->SetFloatValue(item, 29.76378f);
    const std::string shown = TextOf(item);
    sADMItem->SetText(item, "10.5");
    const float read = sADMItem->GetFloatValue(item);
    // The locale belongs to the whole process, so it is put back before the results are judged and
    // before another test runs.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(shown, "10.5 mm");
    EXPECT_NEAR(read, 29.76378f, 1e-3);
}

struct ReadCase {
    int32_t units;
    const char* typed;
    double points;
};
// A unit typed after the number wins over the item's own: "1in" is 72 points in a millimetre item,
// while a bare "25.4" is 25.4 mm, also 72. Text without a leading number reads as 0, and so does
// "inf", which a C number parser would take for infinity.
const ReadCase kRead[] = {
    {3, "1in", 72.0},    {3, "25.4", 72.0}, {3, "abc", 0.0},  {3, "10 mm", 28.346457},
    {1, "2.54cm", 72.0}, {3, "72pt", 72.0}, {2, "0.5", 36.0}, {3, "  -5mm", -14.173228},
    {3, "+2", 5.669291}, {3, "in", 0.0},    {3, "inf", 0.0},  {0, "12", 12.0},
};

TEST_F(ToolkitItemValues, TypedTextIsReadInItsOwnUnitsOrTheItems) {
    ADMItemRef item = Make(3, kADMTextEditType);
    for (const ReadCase& c : kRead) {
        // The units are set before the text, because a bare number gets its meaning from them.
        sADMItem->SetUnits(item, c.units);
        sADMItem->SetText(item, c.typed);
        EXPECT_NEAR(sADMItem->GetFloatValue(item), c.points, 1e-3) << "'" << c.typed << "' in units " << c.units;
    }
}

TEST_F(ToolkitItemValues, ValuesAreClampedToTheLimits) {
    ADMItemRef item = Make(3, kADMTextEditType);
    // The limits are in points, like the values, and both ends can be reached: 150 becomes 100 and
    // -3 becomes 0.
    sADMItem->SetMinFloatValue(item, 0);
    sADMItem->SetMaxFloatValue(item, 100);
    sADMItem->SetFloatValue(item, 150);
    EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(item), 100);
    sADMItem->SetFloatValue(item, -3);
    EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(item), 0);
}

TEST_F(ToolkitItemValues, ScrollbarRangeRoundsTheMaximumUp) {
    ADMItemRef bar = Make(4, kADMScrollbarType, {10, 10, 26, 200});
    sADMItem->SetMaxFloatValue(bar, 10.2f);
    // The control counts in whole steps. A maximum of 10.2 rounded down to 10 would put the end of
    // the range out of reach, so it becomes 11, whereas a value of 4.7 is cut to 4.
    EXPECT_EQ(static_cast<wxScrollBar*>(ToWxItem(bar)->Control())->GetRange(), 11);
    sADMItem->SetFloatValue(bar, 4.7f);
    EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(bar), 4);
}

TEST_F(ToolkitItemValues, SpinEditShowsItsUnitsAndKeepsTheValue) {
    ADMItemRef spin = Make(5, kADMSpinEditType, {10, 10, 110, 32});
    sADMItem->SetUnits(spin, 3);
    sADMItem->SetMinFloatValue(spin, 0);
    sADMItem->SetMaxFloatValue(spin, 1000);
    sADMItem->SetFloatValue(spin, 28.346457f);
    EXPECT_EQ(TextOf(spin), "10 mm");
    EXPECT_NEAR(sADMItem->GetFloatValue(spin), 28.346457f, 1e-3);
    sADMItem->SetIntValue(spin, 7);
    EXPECT_EQ(sADMItem->GetIntValue(spin), 7);
    // No precision was set here. The next test's spin edit shows two decimals without setting one
    // either, so the 0 comes from SetIntValue.
    EXPECT_EQ(sADMItem->GetPrecision(spin), 0);
}

TEST_F(ToolkitItemValues, TypedSpinTextSettlesInUnitsAndNotifiesTwice) {
    // Static because the notify procedure is a plain function pointer and its lambda cannot
    // capture. Set to 0 again below, as the test may run more than once in a process.
    static int notified = 0;
    notified = 0;
    ADMItemRef spin = Make(5, kADMSpinEditType, {10, 10, 110, 32});
    sADMItem->SetUnits(spin, 3);
    sADMItem->SetMinFloatValue(spin, 0);
    sADMItem->SetMaxFloatValue(spin, 100);
    sADMItem->SetNotifyProc(spin, [](ADMItemRef, ADMNotifierRef) { ++notified; });
    // 50 mm is 141.7 points, so the value settles at 100 points, which is 100 / 2.834646 = 35.28
    // mm in the text.
    sADMItem->SetText(spin, "50");  // what the user typed: 50 mm, above the 100 pt maximum
    wxWindow* control = ToWxItem(spin)->Control();
    // A made-up key release stands in for typing, since SetText alone sends no key event. The
    // event names the control as its source, as a real one would.
    wxKeyEvent keyUp(wxEVT_KEY_UP);
    keyUp.SetEventObject(control);
    control->HandleWindowEvent(keyUp);
    sADMItem->SendNotify(spin, nullptr);
    // The key release and the SendNotify call together reach the procedure exactly twice.
    EXPECT_EQ(notified, 2);
    EXPECT_NEAR(sADMItem->GetFloatValue(spin), 100.0f, 0.01f);  // clamped
    EXPECT_EQ(TextOf(spin), "35.28 mm");
}

TEST_F(ToolkitItemValues, TrackProceduresSeeMaskedEventsAndCanStopThem) {
    static std::vector<int32_t> actions;
    actions.clear();
    ADMItemRef area = Make(13, kADMUserType, {10, 10, 110, 110});
    // With this mask the press reaches the procedure, while the move and release sent after it
    // must leave no entry in the list.
    sADMItem->SetMask(area, 0x00000004u);  // left button down only
    sADMItem->SetTrackProc(area, [](ADMItemRef, ADMTrackerRef t) -> ADMBoolean {
        actions.push_back(sADMTracker->GetAction(t));
        return false;
    });
    wxWindow* control = ToWxItem(area)->Control();
    auto send = [&](wxEventType type) {
        wxMouseEvent e(type);
        e.SetEventObject(control);
        return control->HandleWindowEvent(e);
    };
    EXPECT_TRUE(send(wxEVT_LEFT_DOWN));  // handled: the procedure said stop
    send(wxEVT_MOTION);
    send(wxEVT_LEFT_UP);
    // The mask is turned round: now the move and the release get through and the press does not.
    sADMItem->SetMask(area, 0x00020000u | 0x00040000u);  // moves and releases
    send(wxEVT_MOTION);
    send(wxEVT_LEFT_UP);
    send(wxEVT_LEFT_DOWN);
    // Three of the six events sent, in order: 2 for the press under the first mask, then -1 for
    // the move and -2 for the release under the second.
    EXPECT_EQ(actions, (std::vector<int32_t>{2, -1, -2}));
}

TEST_F(ToolkitItemValues, IntegerValuesOfTextsAndSliders) {
    ADMItemRef text = Make(3, kADMTextEditType);
    // The leading whole number counts: blanks before it are skipped and reading stops at the first
    // other character, so " -7 pcs" is -7 and "12.9" is 12, not 13. With no number in front the
    // value is 0.
    const std::pair<const char*, int32_t> cases[] = {{"42", 42}, {" -7 pcs", -7}, {"x1", 0}, {"", 0}, {"12.9", 12}};
    for (const auto& [typed, expected] : cases) {
        sADMItem->SetText(text, typed);
        EXPECT_EQ(sADMItem->GetIntValue(text), expected) << typed;
    }
    sADMItem->SetIntValue(text, -15);
    EXPECT_EQ(TextOf(text), "-15");
    ADMItemRef slider = Make(6, kADMSliderType, {10, 40, 200, 60});
    sADMItem->SetIntValue(slider, 100);
    EXPECT_EQ(sADMItem->GetIntValue(slider), 100);
}

TEST_F(ToolkitItemValues, TextGettersAlwaysTerminateAndCountAtMost255) {
    ADMItemRef item = Make(3, kADMTextEditType);
    sADMItem->SetText(item, "abcdefgh");
    // Filled with 'x' so that a missing terminator would show. Four bytes hold three characters
    // and the zero.
    char small[4] = {'x', 'x', 'x', 'x'};
    sADMItem->GetText(item, small, sizeof small);
    EXPECT_STREQ(small, "abc");
    // The text is 300 characters long, and the length reported stops at 255.
    sADMItem->SetText(item, std::string(300, 'z').c_str());
    EXPECT_EQ(sADMItem->GetTextLength(item), 255);
    sADMItem->SetTipString(item, "a tip that is long");
    char tip[6];
    sADMItem->GetTipString(item, tip, sizeof tip);
    EXPECT_STREQ(tip, "a tip");
}

// A button that changes its tip when clicked (start and stop) would have
// GTK pop the new tip up at once under the resting pointer, over the items
// below the button; the new tip shows once the pointer has left.
TEST_F(ToolkitItemValues, ATipChangedUnderThePointerWaitsUntilThePointerLeaves) {
    ADMItemRef button = Make(1, kADMTextPushButtonType, {10, 10, 110, 34});
    // Well below the first button, so that the pointer has a place in the same dialog to move to.
    ADMItemRef other = Make(2, kADMTextPushButtonType, {10, 200, 110, 224});
    wxWindow* control = ToWxItem(button)->Control();
    // Away from where the other tests' windows open, on the display they share.
    const ADMRect corner{1150, 850, 1550, 1150};
    sADMDialog->SetBoundsRect(dialog_, &corner);
    toolkittest::ShowAndPaint(ToWxDialog(dialog_));
    ASSERT_TRUE(control->IsShownOnScreen());
    // The position is relative to the control: about the middle of a button of 100 by 24.
    control->WarpPointer(50, 12);
    // The pointer only counts as resting on the button if no other window covers it, which depends
    // on the display, so the test is skipped then, not failed.
    if (!toolkittest::RunEventsUntil([&] { return toolkittest::IsHovered(control); }, 5000))
        GTEST_SKIP() << "another window lies over the button";
    // The pointer rests on a button without a tip, as after a click (which hides the tip).
    toolkittest::RunPendingEvents(800);
    ASSERT_FALSE(toolkittest::ShowsTooltip());
    sADMItem->SetTipString(button, "Stop");
    // Long enough for a tip that was wrongly handed to GTK at once to pop up and be noticed.
    toolkittest::RunPendingEvents(1500);
    EXPECT_FALSE(toolkittest::ShowsTooltip());
    char tip[16];
    // The item already reports the new tip while its display is still put off, so callers do not
    // notice the delay.
    sADMItem->GetTipString(button, tip, sizeof tip);
    EXPECT_STREQ(tip, "Stop");
    ToWxItem(other)->Control()->WarpPointer(5, 5);
    // Leaving is what hands the waiting tip to the control, so both conditions are awaited
    // together while events run.
    EXPECT_TRUE(toolkittest::RunEventsUntil(
        [&] { return !toolkittest::IsHovered(control) && control->GetToolTipText() == "Stop"; }, 5000));
    // Away from the pointer a tip takes at once.
    sADMItem->SetTipString(button, "Again");
    EXPECT_EQ(control->GetToolTipText(), "Again");
}

TEST_F(ToolkitItemValues, SettingALongerLabelKeepsTheButtonsSize) {
    ADMItemRef button = Make(1, kADMTextPushButtonType, {10, 10, 60, 34});
    // Taken before the text changes: a wxWidgets button may grow to fit a new label, which would
    // push it over its neighbours in a fixed layout.
    const wxSize before = ToWxItem(button)->Control()->GetSize();
    sADMItem->SetText(button, "A label far longer than the button is wide");
    EXPECT_EQ(ToWxItem(button)->Control()->GetSize(), before);
    EXPECT_EQ(TextOf(button), "A label far longer than the button is wide");
}

TEST_F(ToolkitItemValues, StaticTextsFrom1000KeepTheDefaultFont) {
    // The two texts differ only in their ID, so the larger font of 1200 against 12 comes from the
    // ID alone.
    ADMItemRef big = Make(1200, kADMTextStaticType);
    ADMItemRef small = Make(12, kADMTextStaticType);
    EXPECT_GT(ToWxItem(big)->Control()->GetFont().GetPointSize(), ToWxItem(small)->Control()->GetFont().GetPointSize());
}

TEST_F(ToolkitItemValues, BoundsIncludeTheirEdgesAndLookupsWork) {
    ADMItemRef item = Make(7, kADMTextEditType, {10, 20, 110, 45});
    ADMRect r;
    sADMItem->GetBoundsRect(item, &r);
    // Writing back what was read must change nothing. If reading and writing counted the edges
    // differently, the item would grow or shrink with each round.
    sADMItem->SetBoundsRect(item, &r);
    ADMRect again;
    sADMItem->GetBoundsRect(item, &again);
    EXPECT_EQ(again.left, r.left);
    EXPECT_EQ(again.right, r.right);
    EXPECT_EQ(again.bottom, r.bottom);
    // The right edge belongs to the item, hence the + 1: edges at 10 and 19 make a width of 10.
    EXPECT_EQ(r.right - r.left + 1, ToWxItem(item)->Control()->GetSize().x);
    EXPECT_EQ(sADMDialog->GetItem(dialog_, 7), item);
    EXPECT_EQ(sADMDialog->GetItem(dialog_, 8), nullptr);
    EXPECT_EQ(sADMDialog->GetItem(nullptr, 7), nullptr);
    // Child 3 of a text edit is the text edit itself, so code that reaches for the text part works
    // on both this type and a spin edit.
    EXPECT_EQ(sADMItem->GetChildItem(item, 3), item);
    EXPECT_EQ(sADMItem->GetID(nullptr), -1);
    EXPECT_EQ(sADMItem->GetDialog(item), dialog_);
    // This ID asks for any free one. The item must not be stored under the constant itself, so
    // looking that up finds nothing.
    ADMItemRef unique = Make(kADMUniqueItemID, kADMTextStaticType);
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(sADMDialog->GetItem(dialog_, kADMUniqueItemID), nullptr);
}

TEST_F(ToolkitItemValues, TextRadioButtonStaysCheckedWhenClickedAndStillNotifies) {
    static int notified = 0;
    notified = 0;
    ADMItemRef radio = Make(9, kADMTextRadioButtonType);
    sADMItem->SetNotifyProc(radio, [](ADMItemRef, ADMNotifierRef n) {
        if (sADMNotifier->IsNotifierType(n, kADMUserChangedNotifier)) ++notified;
    });
    sADMItem->SetBooleanValue(radio, true);
    sADMItem->SendNotify(radio, kADMUserChangedNotifier);
    EXPECT_TRUE(sADMItem->GetBooleanValue(radio));
    // Puts the button in the state a click on a checked button would leave if it simply toggled.
    // The notification must check it again and still reach the procedure.
    sADMItem->SetBooleanValue(radio, false);
    sADMItem->SendNotify(radio, kADMUserChangedNotifier);
    EXPECT_TRUE(sADMItem->GetBooleanValue(radio));
    EXPECT_EQ(notified, 2);
}

TEST_F(ToolkitItemValues, PopupListSelectsByTextAndIgnoresUnknownTexts) {
    ADMItemRef popup = Make(10, kADMPopupListType);
    // It offers its entries only: no field to type another text into.
    EXPECT_EQ(dynamic_cast<wxTextEntry*>(ToWxItem(popup)->Control()), nullptr);
    // The entries are appended to the control directly. The cast is unchecked and holds only while
    // a popup list is made as a wxChoice.
    auto* combo = static_cast<wxChoice*>(ToWxItem(popup)->Control());
    combo->Append("9600bps");
    combo->Append("19200bps");
    sADMItem->SetText(popup, "19200bps");
    EXPECT_EQ(TextOf(popup), "19200bps");
    // A text that is not among the entries leaves the earlier selection in place rather than
    // clearing it.
    sADMItem->SetText(popup, "1200bps");
    EXPECT_EQ(TextOf(popup), "19200bps");
}

TEST_F(ToolkitItemValues, AbortingATimerCallsItsAbortProcedureOnce) {
    static int aborted = 0;
    static ADMActionMask action = 0;
    aborted = 0;
    ADMItemRef item = Make(11, kADMUserType);
    // No events are run in this test, so the 500 ms timer does not fire and only the aborts can
    // call a procedure.
    ADMTimerRef timer = sADMItem->CreateTimer(
        item, 500, 0, [](ADMItemRef, ADMTimerRef) -> ADMBoolean { return true; },
        [](ADMItemRef, ADMTimerRef, ADMActionMask a) {
            ++aborted;
            action = a;
        },
        0);
    ASSERT_NE(timer, nullptr);
    sADMItem->AbortTimer(item, timer);
    // The handle is already used up. Aborting it again, or aborting null, must be ignored, which
    // the count of 1 shows.
    sADMItem->AbortTimer(item, timer);
    sADMItem->AbortTimer(item, nullptr);
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(action, 0x7FFFFFFFu);
}

TEST_F(ToolkitItemValues, EachItemTypeKeepsOrIgnoresItsText) {
    struct Case {
        const char* type;
        bool keepsText;
    };
    const Case cases[] = {
        {kADMTextStaticType, true},          {kADMTextPushButtonType, true}, {kADMTextCheckBoxType, true},
        {kADMTextRadioButtonType, true},     {kADMFrameType, true},          {kADMTextEditType, true},
        {kADMTextStaticMultiLineType, true}, {kADMTextEditPopupType, true},  {kADMSliderType, false},
        {kADMPictureStaticType, false},      {kADMUserType, false},          {kADMPicturePushButtonType, false},
        {kADMScrollbarType, false},          {kADMListBoxType, false},
    };
    // IDs follow the order of the rows, so row i has ID 100 + i. The lookups below depend on this:
    // 106 is the seventh row, the multi-line text.
    int32_t id = 100;
    for (const Case& c : cases) {
        ADMItemRef item = Make(id++, c.type, {10, 10, 150, 60});
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_STREQ(sADMItem->GetItemType(item), c.type);
        sADMItem->SetText(item, "Label");
        EXPECT_EQ(TextOf(item), c.keepsText ? "Label" : "") << c.type;
    }
    ADMItemRef multi = sADMDialog->GetItem(dialog_, 106);
    EXPECT_FALSE(sADMItem->IsEnabled(multi)) << "a multi-line text is read-only and shown disabled";
    // Runs parallel to the rows above, with true for the edit popup at 7 and the list box at 13. A
    // new row needs an entry here and a higher count in the loop.
    const bool hasList[] = {false, false, false, false, false, false, false,
                            true,  false, false, false, false, false, true};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(sADMItem->GetList(sADMDialog->GetItem(dialog_, 100 + i)) != nullptr, hasList[i]) << cases[i].type;
}

TEST_F(ToolkitItemValues, UnknownItemTypesMakeNoItem) { EXPECT_EQ(Make(12, "ADM Hierarchy List Type"), nullptr); }

TEST_F(ToolkitItemValues, ScreenConversionsShiftByTheItemsScreenPositionAndBack) {
    ADMItemRef item = Make(13, kADMUserType, {20, 30, 60, 50});
    ASSERT_NE(item, nullptr);
    sADMDialog->Show(dialog_, true);  // a hidden window has no screen position
    // Read only after the dialog is shown, as every expected value below is built from this
    // position.
    const wxPoint s = ToWxItem(item)->Control()->GetScreenPosition();
    ADMPoint p{3, 4};
    sADMItem->LocalToScreenPoint(item, &p);
    EXPECT_EQ(p.h, 3 + s.x);
    EXPECT_EQ(p.v, 4 + s.y);
    sADMItem->ScreenToLocalPoint(item, &p);
    EXPECT_EQ(p.h, 3);
    EXPECT_EQ(p.v, 4);
    ADMRect r{1, 2, 30, 40};
    // Both corners move by the same amount, so the rectangle keeps its size.
    sADMItem->LocalToScreenRect(item, &r);
    EXPECT_EQ(r.left, 1 + s.x);
    EXPECT_EQ(r.top, 2 + s.y);
    EXPECT_EQ(r.right, 30 + s.x);
    EXPECT_EQ(r.bottom, 40 + s.y);
    sADMItem->ScreenToLocalRect(item, &r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 40);
    // A null item leaves the values alone.
    ADMPoint q{5, 6};
    sADMItem->LocalToScreenPoint(nullptr, &q);
    EXPECT_EQ(q.h, 5);
    EXPECT_EQ(q.v, 6);
    sADMItem->ScreenToLocalRect(nullptr, nullptr);
}

}  // namespace

// The spin edit at the layouts' sizes: the value and both arrows show, and
// GTK has nothing to complain about.
TEST_F(ToolkitItemValues, SpinEditFitsFiftyByTwentyWithItsValueAndBothArrows) {
    // Starts before the item is made, so that messages from creation, layout and painting are all
    // caught.
    toolkittest::StderrCapture errors;
    ADMItemRef spin = Make(5, kADMSpinEditType, {10, 10, 60, 30});
    // Child 3 is the text part of the spin edit, whose font decides whether the text fits the
    // small field.
    sADMItem->SetFont(sADMItem->GetChildItem(spin, 3), 2);
    sADMItem->SetUnits(spin, 3);
    sADMItem->SetMaxFloatValue(spin, 1000);
    sADMItem->SetFloatValue(spin, 28.346457f);
    auto* control = static_cast<WxSpinEdit*>(ToWxItem(spin)->Control());
    toolkittest::ShowAndPaint(ToWxDialog(dialog_));
    const wxImage shot = toolkittest::Screenshot(control);
    toolkittest::SaveScreenshot(shot, "spin-edit-50x20");
    // Eight times the size, 50 by 20 to 400 by 160, for looking at by eye. An image that is not
    // valid cannot be scaled, hence the check.
    if (shot.IsOk()) toolkittest::SaveScreenshot(shot.Scale(400, 160, wxIMAGE_QUALITY_NORMAL), "spin-edit-50x20-x8");
    const std::string said = errors.Text();

    ASSERT_TRUE(shot.IsOk());
    // A small patch in the field's corner, left of the text, must be light. If the field were not
    // painted and the area stayed dark, the searches for dark pixels below would pass for the
    // wrong reason.
    EXPECT_FALSE(toolkittest::HasDarkPixel(shot, 2, 2, 4, 4)) << "the field is not shown";
    EXPECT_EQ(control->GetSize(), wxSize(50, 20));
    EXPECT_EQ(TextOf(spin), "10 mm");
    // The whole text fits its field.
    wxTextCtrl* field = control->TextField();
    EXPECT_LE(field->GetTextExtent("10 mm").x, field->GetSize().x);
    // The arrows take the right end of the 50 pixels. The text is looked for up to two pixels
    // before them, so that an arrow is not mistaken for text, and each arrow in its own half of
    // the height.
    const int arrowX = 50 - control->ArrowWidth();
    EXPECT_TRUE(toolkittest::HasDarkPixel(shot, 2, 2, arrowX - 4, 16)) << "no text painted";
    EXPECT_TRUE(toolkittest::HasDarkPixel(shot, arrowX, 1, control->ArrowWidth() - 1, 8)) << "no up arrow";
    EXPECT_TRUE(toolkittest::HasDarkPixel(shot, arrowX, 11, control->ArrowWidth() - 1, 8)) << "no down arrow";
    EXPECT_EQ(said.find("Gtk-"), std::string::npos) << said;
}

TEST_F(ToolkitItemValues, SpinArrowsStepWithinTheRangeAndNotify) {
    static int notified = 0;
    notified = 0;
    ADMItemRef spin = Make(5, kADMSpinEditType, {10, 10, 60, 30});
    sADMItem->SetUnits(spin, 3);
    // 2.834645669 points are 1 mm, so the maximum is 11 mm, the step 1 mm and the start 10 mm.
    // That leaves room for just one step up.
    sADMItem->SetMaxFloatValue(spin, 2.834645669f * 11);
    sADMItem->SetSmallIncrement(spin, 2.834645669f);
    sADMItem->SetFloatValue(spin, 2.834645669f * 10);
    sADMItem->SetNotifyProc(spin, [](ADMItemRef, ADMNotifierRef) { ++notified; });
    auto* control = static_cast<WxSpinEdit*>(ToWxItem(spin)->Control());
    control->Step(+1);
    EXPECT_EQ(TextOf(spin), "11 mm");
    control->Step(+1);  // at the maximum
    EXPECT_EQ(TextOf(spin), "11 mm");
    control->Step(-1);
    EXPECT_EQ(TextOf(spin), "10 mm");
    // The step at the maximum changes nothing but still notifies, so the three steps give three
    // calls.
    EXPECT_EQ(notified, 3);
    EXPECT_NEAR(sADMItem->GetFloatValue(spin), 28.346457f, 1e-3);
}
