// Trackers made from mouse events, and the Basic suite's screen and units
// answers.
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMEvents.h"

namespace {

// Checks the toolkit's suites on objects the tests build themselves: trackers from hand-made wx
// mouse and key events, a notifier around a plain int, and a menu that is created, displayed and
// destroyed. Calls go through the suite tables with refs from ToADMTracker and ToADMNotifier, as
// plug-in code would make them. Only the menu test requires wx to have started. The workspace test
// replaces the display area through a toolkit hook and has to put it back when it ends.
wxMouseEvent Mouse(wxEventType type, bool shift = false, bool leftHeld = false) {
    wxMouseEvent e(type);
    e.SetPosition({12, 34});
    e.SetShiftDown(shift);
    e.SetLeftDown(leftHeld || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    return e;
}

// mouseDown is the expected GetMouseState answer, not the button state in the event: both left
// presses set LeftDown yet expect false, and only the drag expects true.
struct TrackCase {
    const char* what;
    wxMouseEvent event;
    int32_t action;
    uint32_t modifiers;
    bool mouseDown;
};

TEST(ToolkitTracker, ActionsModifiersAndMouseState) {
    const TrackCase cases[] = {
        {"left press with shift", Mouse(wxEVT_LEFT_DOWN, true), 2, 0x24, false},
        {"left release", Mouse(wxEVT_LEFT_UP), -2, 0, false},
        {"drag", Mouse(wxEVT_MOTION, false, true), 1, 0, true},
        {"move", Mouse(wxEVT_MOTION), -1, 0, false},
        {"right press", Mouse(wxEVT_RIGHT_DOWN), 4, 0x10, false},
        {"right release", Mouse(wxEVT_RIGHT_UP), -4, 0, false},
        {"double click", Mouse(wxEVT_LEFT_DCLICK), 0x7FFFFFFF, 0x800, false},
        {"middle press", Mouse(wxEVT_MIDDLE_DOWN), 0x7FFFFFFF, 0x08, false},
    };
    for (const TrackCase& c : cases) {
        // The last argument is taken off the vertical position: the event is at (12, 34), so the
        // point below must be (12, 30).
        WxADMTracker tracker(nullptr, c.event, 4);
        ADMTrackerRef t = ToADMTracker(&tracker);
        EXPECT_EQ(sADMTracker->GetAction(t), c.action) << c.what;
        EXPECT_EQ(sADMTracker->GetModifiers(t), c.modifiers) << c.what;
        EXPECT_EQ(sADMTracker->GetMouseState(t) != 0, c.mouseDown) << c.what;
        ADMPoint p{};
        sADMTracker->GetPoint(t, &p);
        EXPECT_EQ(p.h, 12) << c.what;
        EXPECT_EQ(p.v, 30) << c.what;
    }
    WxADMTracker shiftPress(nullptr, Mouse(wxEVT_LEFT_DOWN, true), 0);
    EXPECT_TRUE(sADMTracker->TestModifier(ToADMTracker(&shiftPress), 0x20));
    EXPECT_FALSE(sADMTracker->TestModifier(ToADMTracker(&shiftPress), 0x80));
    WxADMTracker dclick(nullptr, Mouse(wxEVT_LEFT_DCLICK), 0);
    // GetModifiers does report 0x800 for a double click, as the table above shows, but
    // TestModifier must still answer no.
    EXPECT_FALSE(sADMTracker->TestModifier(ToADMTracker(&dclick), 0x800));
    wxKeyEvent key(wxEVT_KEY_UP);
    WxADMTracker keyTracker(nullptr, key, 0);
    EXPECT_EQ(sADMTracker->GetAction(ToADMTracker(&keyTracker)), 0x7FFFFFFF);
    EXPECT_EQ(sADMTracker->GetModifiers(ToADMTracker(&keyTracker)), 0u);
}

TEST(ToolkitBasicSuite, WorkspaceBoundsFromTheDisplayClientArea) {
    ToolkitSetDisplayAreaOverride(wxRect(0, 25, 1440, 875));
    ADMRect r{};
    EXPECT_TRUE(sADMBasic->GetWorkspaceBounds(&r));
    // The workspace is smaller than the display area: 4 in from left and top (25 + 4 = 29), 12
    // from the right (1440 - 12) and 57 from the bottom (25 + 875 - 57 = 843).
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 29);
    EXPECT_EQ(r.right, 1428);
    EXPECT_EQ(r.bottom, 843);
    // x = 3 lies on the display but left of the workspace, so a point there has no screen.
    const ADMPoint inside{4, 29}, outside{3, 29};
    EXPECT_TRUE(sADMBasic->GetScreenDimensions(&inside, &r));
    EXPECT_FALSE(sADMBasic->GetScreenDimensions(&outside, &r));
    EXPECT_TRUE(sADMBasic->GetPaletteLayoutBounds(&r));
    EXPECT_EQ(r.top, 25);
    EXPECT_EQ(r.right, 1440);
    // The override outlives the test unless cleared; the checks above are EXPECTs so that a
    // failure still reaches this line.
    ToolkitSetDisplayAreaOverride(std::nullopt);
}

TEST(ToolkitBasicSuite, NotifierReportsItsObjectAndType) {
    int object = 0;
    WxADMNotifier notifier(&object, kADMUserChangedNotifier);
    ADMNotifierRef n = ToADMNotifier(&notifier);
    EXPECT_EQ(static_cast<void*>(sADMNotifier->GetItem(n)), &object);
    EXPECT_EQ(static_cast<void*>(sADMNotifier->GetDialog(n)), &object);
    EXPECT_TRUE(sADMNotifier->IsNotifierType(n, kADMUserChangedNotifier));
    EXPECT_FALSE(sADMNotifier->IsNotifierType(n, "ADM Bounds Changed Notifier"));
    // Room for seven characters and the terminator, so the longer type name must come back cut to
    // "ADM Use".
    char type[8];
    sADMNotifier->GetNotifierType(n, type, sizeof type);
    EXPECT_STREQ(type, "ADM Use");
}

TEST(ToolkitBasicSuite, PopupMenusAreMadeShownAndDestroyed) {
    REQUIRE_WX();
    ADMListRef menu = nullptr;
    EXPECT_EQ(sADMBasic->CreateMenu(&menu), 0);
    ASSERT_NE(menu, nullptr);
    // In a run without a person nothing is chosen and nothing waits.
    EXPECT_EQ(sADMBasic->DisplayMenu(menu, nullptr, ADMPoint{10, 10}), 0);
    EXPECT_EQ(sADMBasic->DestroyMenu(menu), 0);
}

}  // namespace
