// The plug-in's draw, track and timer procedures of dialogs and items, called
// from the events that wx delivers.
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxAnswers.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <functional>

namespace {

using toolkittest::DialogTest;

// Lets wx deliver what is pending (maps, exposes) until done, a bounded number of rounds.
bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
        wxYield();
        wxMilliSleep(5);
    }
    return done();
}

struct Painted {
    int calls = 0;
    ADMRect bounds{};
};
Painted gItemPaint, gDialogPaint;

class ToolkitCallbacks : public DialogTest {};

TEST_F(ToolkitCallbacks, DrawProceduresPaintItemsAndTheDialogThroughADrawer) {
    gItemPaint = {};
    gDialogPaint = {};
    ADMItemRef area = Make(13, kADMUserType, {10, 10, 70, 50});
    sADMItem->SetDrawProc(area, [](ADMItemRef, ADMDrawerRef drawer) {
        ++gItemPaint.calls;
        sADMDrawer->GetBoundsRect(drawer, &gItemPaint.bounds);
    });
    sADMDialog->SetDrawProc(dialog_, [](ADMDialogRef, ADMDrawerRef drawer) {
        ++gDialogPaint.calls;
        sADMDrawer->GetBoundsRect(drawer, &gDialogPaint.bounds);
    });
    EXPECT_NE(sADMItem->GetDrawProc(area), nullptr);
    EXPECT_NE(sADMDialog->GetDrawProc(dialog_), nullptr);
    sADMDialog->Show(dialog_, true);
    sADMDialog->Invalidate(dialog_);
    sADMItem->Invalidate(area);
    EXPECT_TRUE(PumpUntil([] { return gItemPaint.calls > 0 && gDialogPaint.calls > 0; }))
        << "item painted " << gItemPaint.calls << ", dialog painted " << gDialogPaint.calls;
    // The item's drawer covers the item as created, 60 x 40, even when it is
    // the dialog's only item.
    EXPECT_EQ(gItemPaint.bounds.right, 60);
    EXPECT_EQ(gItemPaint.bounds.bottom, 40);
    ADMRect itemBounds{};
    sADMItem->GetBoundsRect(area, &itemBounds);
    EXPECT_EQ(itemBounds.left, 10);
    EXPECT_EQ(itemBounds.right, 69);
    EXPECT_EQ(itemBounds.bottom, 49);
    EXPECT_EQ(gDialogPaint.bounds.right, 400);
    EXPECT_EQ(gDialogPaint.bounds.bottom, 300);
    sADMDialog->Show(dialog_, false);
}

TEST_F(ToolkitCallbacks, TheDialogsTrackProcedureDecidesOnEverySizeChange) {
    static int tracked = 0;
    static bool nullTracker = false;
    static ADMBoolean answer = false;
    tracked = 0;
    // Bound first, so it runs after the toolkit's handler: it sees the size
    // events that go on to wx.
    static int passedOn = 0;
    passedOn = 0;
    ToWxDialog(dialog_)->Bind(wxEVT_SIZE, [](wxSizeEvent& e) {
        ++passedOn;
        e.Skip();
    });
    sADMDialog->SetTrackProc(dialog_, [](ADMDialogRef, ADMTrackerRef tracker) -> ADMBoolean {
        ++tracked;
        nullTracker = tracker == nullptr;
        return answer;
    });
    wxWindow* window = ToWxDialog(dialog_);
    for (const ADMBoolean passOn : {ADMBoolean(false), ADMBoolean(true)}) {
        answer = passOn;
        wxSizeEvent size(wxSize(300, 200), window->GetId());
        size.SetEventObject(window);
        window->HandleWindowEvent(size);
    }
    EXPECT_EQ(tracked, 2);
    // Passed on to wx's own handling only when the procedure says so.
    EXPECT_EQ(passedOn, 1);
    EXPECT_TRUE(nullTracker);
}

TEST_F(ToolkitCallbacks, EveryTickCallsTheTimerProcedureWithItsTimer) {
    static int ticks = 0;
    static ADMTimerRef seen = nullptr;
    ticks = 0;
    ADMItemRef item = Make(11, kADMUserType);
    // Long enough that no real tick comes; the test makes the ticks itself.
    ADMTimerRef timer = sADMItem->CreateTimer(
        item, 600000, 0,
        [](ADMItemRef, ADMTimerRef t) -> ADMBoolean {
            ++ticks;
            seen = t;
            return true;
        },
        nullptr, 0);
    ASSERT_NE(timer, nullptr);
    auto* wxTimerOfItem = reinterpret_cast<wxTimer*>(timer);
    EXPECT_TRUE(wxTimerOfItem->IsRunning());
    EXPECT_FALSE(wxTimerOfItem->IsOneShot()) << "item timers repeat";
    wxTimerOfItem->Notify();
    wxTimerOfItem->Notify();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(seen, timer);
    // A second timer replaces the first; the first one's ticks end.
    ADMTimerRef second = sADMItem->CreateTimer(
        item, 600000, 0, [](ADMItemRef, ADMTimerRef) -> ADMBoolean { return true; }, nullptr, 0);
    ASSERT_NE(second, nullptr);
    sADMItem->AbortTimer(item, second);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ToolkitCallbacks, ATimerProcedureMayStopItsOwnTimer) {
    static int ticks = 0, aborted = 0;
    ticks = 0;
    aborted = 0;
    ADMItemRef item = Make(12, kADMUserType);
    ADMTimerRef timer = sADMItem->CreateTimer(
        item, 600000, 0,
        [](ADMItemRef i, ADMTimerRef t) -> ADMBoolean {
            ++ticks;
            sADMItem->AbortTimer(i, t);  // done after one tick
            return false;
        },
        [](ADMItemRef, ADMTimerRef, ADMActionMask) { ++aborted; }, 0);
    ASSERT_NE(timer, nullptr);
    reinterpret_cast<wxTimer*>(timer)->Notify();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(aborted, 1);
    // The item takes a new timer afterwards.
    ADMTimerRef next = sADMItem->CreateTimer(
        item, 600000, 0, [](ADMItemRef, ADMTimerRef) -> ADMBoolean { return true; }, nullptr, 0);
    EXPECT_NE(next, nullptr);
}

TEST_F(ToolkitCallbacks, DestroyingTheDialogDeletesItsItemsAndRunsItsDestroyProcedure) {
    static int destroyed = 0;
    destroyed = 0;
    ADMItemRef item = Make(4, kADMTextEditType);
    ASSERT_NE(item, nullptr);
    wxWindow* control = ToWxItem(item)->Control();
    sADMDialog->SetDestroyProc(dialog_, [](ADMDialogRef) { ++destroyed; });
    delete ToWxDialog(dialog_);
    dialog_ = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(WxItemOfControl(control), nullptr) << "the item went with its dialog";
}

TEST(ToolkitColourPicker, NobodyToPickCountsAsCancelled) {
    REQUIRE_WX();
    if (!WxRunIsUnattended()) GTEST_SKIP() << "running at a terminal";
    const ADMRGBColor in{0x1234, 0x5678, 0x9ABC};
    ADMRGBColor out{1, 2, 3};
    EXPECT_FALSE(sADMBasic->ChooseColor(ADMPoint{10, 10}, &in, &out));
    EXPECT_EQ(out.red, 1);
    EXPECT_EQ(out.green, 2);
    EXPECT_EQ(out.blue, 3);
}

}  // namespace
