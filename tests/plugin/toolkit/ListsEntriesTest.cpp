// Lists and entries of the three kinds (list box, popup list, popup menu):
// where entries go and how they are found, texts, selection, notification,
// check marks and separators, row drawing and mouse tracking.
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxADMList.h"

#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/menu.h>

#include <string>
#include <vector>

namespace {

using toolkittest::DialogTest;

// Fills the buffer with 'x' first, so text that GetText never wrote shows up in the comparison.
// The size passed on counts the terminator: a size of 4 leaves room for three characters, so
// "Third" comes back as "Thi".
std::string EntryText(ADMEntryRef entry, int32_t size = 256) {
    std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
    sADMEntry->GetText(entry, buffer.data(), size);
    return buffer.data();
}

class ToolkitLists : public DialogTest {
  protected:
    // Hands back only the list of the item it makes; a test that also needs the item calls Make
    // itself, as the notification test does.
    ADMListRef ListOf(int32_t id, const char* type, ADMRect bounds = {10, 10, 210, 110}) {
        return sADMItem->GetList(Make(id, type, bounds));
    }
    // A menu is created without a dialog item, so it is noted in menus_ for TearDown to destroy.
    ADMListRef Menu() {
        ADMListRef menu = nullptr;
        sADMBasic->CreateMenu(&menu);
        menus_.push_back(menu);
        return menu;
    }
    // Menus go first, while whatever the base class set up is still there; the base TearDown comes
    // last.
    void TearDown() override {
        for (ADMListRef m : menus_) sADMBasic->DestroyMenu(m);
        DialogTest::TearDown();
    }
    // One list of each kind.
    std::vector<ADMListRef> AllKinds() {
        // The ids differ, and the popup list starts at 120, below the list box that ends at 110,
        // so both can stand in one dialog.
        return {ListOf(20, kADMListBoxType), ListOf(21, kADMPopupListType, {10, 120, 210, 140}), Menu()};
    }
    std::vector<ADMListRef> menus_;
};

// The order of entries runs through three stages: Create appends a, InsertEntry at 0 puts b before
// it, and a second Create appends c, giving b, a, c. Every later index follows from that order.
TEST_F(ToolkitLists, EntriesAreMadeFoundAndRemovedInEveryKind) {
    for (ADMListRef list : AllKinds()) {
        SCOPED_TRACE(static_cast<int>(ToWxList(list)->Kind()));
        ADMEntryRef a = sADMEntry->Create(list);
        // The two ways of making an entry start with different texts: "dummy" from Create, an
        // empty one from InsertEntry.
        EXPECT_EQ(EntryText(a), "dummy");
        ADMEntryRef b = sADMList->InsertEntry(list, 0);
        EXPECT_EQ(EntryText(b), "");
        ADMEntryRef c = sADMEntry->Create(list);
        sADMEntry->SetText(a, "First");
        sADMEntry->SetText(c, "Third");
        EXPECT_EQ(sADMList->NumberOfEntries(list), 3);
        // Inserting b at 0 moved a from index 0 to 1; an entry's index is its present place, not
        // the one it was made at.
        EXPECT_EQ(sADMEntry->GetIndex(a), 1);
        EXPECT_EQ(sADMList->IndexEntry(list, 0), b);
        EXPECT_EQ(sADMList->IndexEntry(list, 3), nullptr) << "an index equal to the count";
        EXPECT_EQ(sADMList->IndexEntry(list, -1), nullptr);
        EXPECT_EQ(sADMEntry->GetList(a), list);
        // Two entries with one id: the one at the higher index.
        sADMEntry->SetID(a, 7);
        // With a at 1 and c at 2 sharing id 7, a search by id has to answer c.
        sADMEntry->SetID(c, 7);
        EXPECT_EQ(sADMList->GetEntry(list, 7), c);
        EXPECT_EQ(sADMList->GetEntry(list, 8), nullptr);
        EXPECT_EQ(EntryText(c), "Third");
        EXPECT_EQ(EntryText(c, 4), "Thi") << "cut to the buffer, terminated";
        // Removal by index takes b away, so a moves to 0 and c to 1. Destroying a by its reference
        // then moves c to 0.
        sADMList->RemoveEntry(list, 0);
        EXPECT_EQ(sADMList->NumberOfEntries(list), 2);
        EXPECT_EQ(sADMEntry->GetIndex(a), 0);
        sADMEntry->Destroy(a);
        EXPECT_EQ(sADMList->IndexEntry(list, 0), c);
        EXPECT_EQ(sADMList->NumberOfEntries(list), 1);
    }
}

// Counts answer 0, lookups null, and index and id -1. The empty text shows that GetText writes a
// terminator even without an entry, since the buffer starts full of 'x'. The last two calls have
// no result to check; they only have to return.
TEST_F(ToolkitLists, NullListsAndEntriesAnswerNeutrally) {
    EXPECT_EQ(sADMList->NumberOfEntries(nullptr), 0);
    EXPECT_EQ(sADMList->IndexEntry(nullptr, 0), nullptr);
    EXPECT_EQ(sADMEntry->GetIndex(nullptr), -1);
    EXPECT_EQ(sADMEntry->GetID(nullptr), -1);
    EXPECT_EQ(EntryText(nullptr), "");
    sADMEntry->SetText(nullptr, "ignored");
    sADMEntry->Destroy(nullptr);
}

// Runs over the list box and the popup list together, and takes the menu apart at the end because
// it answers differently.
TEST_F(ToolkitLists, SelectionIsOneEntryAndDeselectingLeavesNone) {
    for (ADMListRef list : {ListOf(20, kADMListBoxType), ListOf(21, kADMPopupListType, {10, 120, 210, 140})}) {
        ADMEntryRef a = sADMEntry->Create(list);
        ADMEntryRef b = sADMEntry->Create(list);
        EXPECT_EQ(sADMList->GetActiveEntry(list), nullptr);
        sADMEntry->Select(a, true);
        EXPECT_EQ(sADMList->GetActiveEntry(list), a);
        EXPECT_TRUE(sADMEntry->IsSelected(a));
        EXPECT_TRUE(sADMEntry->IsActive(a));
        // Deselecting the active entry must not pass the selection to a neighbour: b is still in
        // the list, yet no entry is active.
        sADMEntry->Select(a, false);
        EXPECT_EQ(sADMList->GetActiveEntry(list), nullptr);
        EXPECT_EQ(sADMList->NumberOfSelectedEntries(list), 0);
        sADMEntry->Select(b, true);
        EXPECT_FALSE(sADMEntry->IsSelected(a));
        EXPECT_TRUE(sADMEntry->IsSelected(b));
        EXPECT_EQ(sADMList->NumberOfSelectedEntries(list), 1);
    }
    // A popup menu that was never shown has chosen nothing; selecting is ignored.
    ADMListRef menu = Menu();
    ADMEntryRef m = sADMEntry->Create(menu);
    sADMEntry->Select(m, true);
    EXPECT_EQ(sADMList->GetActiveEntry(menu), nullptr);
}

// Written by RecordEntryNotify and read by the test after each step. The count tells a missing
// notification from a repeated one; the entry alone would not.
ADMEntryRef gNotifiedEntry = nullptr;
int gNotifications = 0;
// The notifier is checked here because the test body never sees it; a wrong type fails at each
// notification that carries it.
void RecordEntryNotify(ADMEntryRef entry, ADMNotifierRef notifier) {
    ++gNotifications;
    gNotifiedEntry = entry;
    EXPECT_TRUE(sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier));
}

// Selecting from code changes the active entry silently; a notification sent through the item then
// reaches the list's procedure with whichever entry is active at that moment.
TEST_F(ToolkitLists, AUsersChoiceNotifiesWithTheChosenEntryAndCodeDoesNot) {
    for (const char* type : {kADMListBoxType, kADMPopupListType}) {
        ADMItemRef item = Make(30, type, {10, 10, 210, 110});
        ADMListRef list = sADMItem->GetList(item);
        EXPECT_EQ(sADMList->GetItem(list), item);
        ADMEntryRef a = sADMEntry->Create(list);
        ADMEntryRef b = sADMEntry->Create(list);
        sADMList->SetNotifyProc(list, RecordEntryNotify);
        // Reset for each kind, so that the expected counts of 0 and 1 hold in the second pass too.
        gNotifications = 0;
        sADMEntry->Select(a, true);
        EXPECT_EQ(gNotifications, 0) << type << ": selecting from code is no user's change";
        // Moves the selection from a to b first, so the notified entry must be the current one and
        // not the first ever selected.
        sADMEntry->Select(b, true);
        sADMItem->SendNotify(item, nullptr);  // what a click on the entry sends
        EXPECT_EQ(gNotifications, 1) << type;
        EXPECT_EQ(gNotifiedEntry, b) << type;
        // Id 30 is used again by the next kind, so this item has to go first.
        sADMItem->Destroy(item);
    }
}

// Command ids are given by position when the entries are made, 0 to 3, and then stay with their
// items. A choice is looked up by position, so the two part ways once an entry is destroyed.
TEST_F(ToolkitLists, MenuChecksSeparatorsAndCommandIdsThatStayPositions) {
    ADMListRef menu = Menu();
    std::vector<ADMEntryRef> entries;
    for (const char* text : {"Zero", "One", "Two", "Three"}) {
        entries.push_back(sADMEntry->Create(menu));
        sADMEntry->SetText(entries.back(), text);
    }
    wxMenu* wx = ToWxList(menu)->Menu();
    sADMEntry->Check(entries[2], true);
    EXPECT_TRUE(wx->FindItem(2)->IsChecked());
    sADMEntry->Check(entries[2], false);
    EXPECT_FALSE(wx->FindItem(2)->IsChecked());
    // A separator still takes up its position and counts as an entry, which keeps the indices of
    // the entries after it.
    sADMEntry->MakeSeparator(entries[1], false);
    EXPECT_TRUE(wx->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(sADMList->NumberOfEntries(menu), 4);
    // Deleting a middle item: the later ones keep their old command ids.
    sADMEntry->Destroy(entries[0]);
    EXPECT_EQ(sADMList->NumberOfEntries(menu), 3);
    EXPECT_NE(wx->FindItem(3), nullptr);
    // After "Zero" is gone, "Three" stands at position 2 but still answers to command id 3. Choice
    // 2 must therefore give "Three", not "Two", whose command id is 2.
    ToWxList(menu)->SetMenuChoice(2);
    EXPECT_EQ(sADMList->GetActiveEntry(menu), entries[3]);
    ToWxList(menu)->SetMenuChoice(wxID_NONE);
    EXPECT_EQ(sADMList->GetActiveEntry(menu), nullptr);
}

int gRowsDrawn = 0;
// Counts the row, then leaves the painting to DefaultDraw, so the pixel checks have real text and
// ground to look at.
void CountingDraw(ADMEntryRef entry, ADMDrawerRef drawer) {
    ++gRowsDrawn;
    sADMEntry->DefaultDraw(entry, drawer);
}

// Drawing an empty list must neither call the procedure nor leave an image; with two entries there
// is one call and one image for each.
TEST_F(ToolkitLists, RowsShowThroughTheDrawProcedureWhiteOnBlackWhenDark) {
    ADMListRef list = ListOf(20, kADMListBoxType);
    WxADMList* wxList = ToWxList(list);
    sADMList->SetDrawProc(list, CountingDraw);
    gRowsDrawn = 0;
    wxList->DrawRows();
    EXPECT_EQ(gRowsDrawn, 0);
    EXPECT_EQ(wxList->RowImages()->GetImageCount(), 0) << "no rows, no images";

    // Set before DrawRows, as the colours are judged from the images that call makes.
    ToolkitSetDarkOverride(true);
    for (const char* text : {"Alpha", "Beta"}) sADMEntry->SetText(sADMEntry->Create(list), text);
    wxList->DrawRows();
    EXPECT_EQ(gRowsDrawn, 2);
    ASSERT_EQ(wxList->RowImages()->GetImageCount(), 2);
    const wxImage row = wxList->RowImages()->GetBitmap(1).ConvertToImage();
    bool white = false;
    // Looks for one bright pixel in the left 40 columns, where the text begins, and stops at the
    // first. The red channel is enough to tell white from black.
    for (int x = 0; x < 40 && !white; ++x)
        for (int y = 0; y < row.GetHeight() && !white; ++y) white = row.GetRed(x, y) > 200;
    EXPECT_TRUE(white) << "the text is white";
    // Two pixels in from the lower right corner, a spot the short text does not reach.
    EXPECT_LT(row.GetRed(row.GetWidth() - 2, row.GetHeight() - 2), 30) << "the ground is black";
    ToolkitSetDarkOverride(false);
}

struct TrackRecord {
    ADMEntryRef entry;
    int32_t action;
    ADMPoint point;
};
std::vector<TrackRecord> gTracks;
// Reads the point and action into a record during the call, so the test can check them after all
// events are sent.
ADMBoolean RecordTrack(ADMEntryRef entry, ADMTrackerRef tracker) {
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    gTracks.push_back({entry, sADMTracker->GetAction(tracker), p});
    return true;
}

// The row that takes the press keeps getting the events until the release, even when the pointer
// has left it, with points measured from that row's top.
TEST_F(ToolkitLists, APressOnARowFollowsItsDragAndReleaseRelativeToTheRow) {
    ADMListRef list = ListOf(20, kADMListBoxType);
    ADMEntryRef first = sADMEntry->Create(list);
    // The second row is used so that its top differs from the list's; in the first, row and list
    // coordinates could agree by chance.
    ADMEntryRef second = sADMEntry->Create(list);
    (void)first;
    sADMList->SetTrackProc(list, RecordTrack);
    // Lets the press, the drag and the release through to RecordTrack, but not a move without a
    // button.
    sADMList->SetMask(list, 0x00000004u | 0x00040000u | 0x00000002u);
    ADMRect row{};
    sADMEntry->GetBoundsRect(second, &row);
    ASSERT_GT(row.bottom, row.top);
    // The events go to the control's first child window, not to the control itself.
    wxWindow* rows = ToWxList(list)->Control()->GetChildren().front();
    // The button state is given apart from the event type, because it alone tells a drag from a
    // plain move; both are wxEVT_MOTION.
    auto send = [&](wxEventType type, int x, int y, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(leftDown);
        event.SetEventObject(rows);
        rows->HandleWindowEvent(event);
    };
    gTracks.clear();
    send(wxEVT_LEFT_DOWN, 5, row.top + 2, true);
    send(wxEVT_MOTION, 8, row.bottom + 30, true);  // dragged off the row
    send(wxEVT_LEFT_UP, 9, row.bottom + 31, false);
    send(wxEVT_MOTION, 9, row.top + 2, false);  // a plain move is masked out
    // Stops here on a wrong count, since the lines below index three records.
    ASSERT_EQ(gTracks.size(), 3u);
    for (const TrackRecord& t : gTracks) EXPECT_EQ(t.entry, second);
    EXPECT_EQ(gTracks[0].action, kADMButtonDownAction);
    EXPECT_EQ(gTracks[0].point.v, 2);  // the press too is in the row's coordinates
    EXPECT_EQ(gTracks[1].action, kADMMouseMovedDownAction);
    // Below the row the value grows past its height: a row 20 high would give 50.
    EXPECT_EQ(gTracks[1].point.v, row.bottom + 30 - row.top);
    EXPECT_EQ(gTracks[2].action, kADMButtonUpAction);
}

TEST_F(ToolkitLists, EntryTextRectangleReadsBackAsItWasGiven) {
    ADMListRef list = ListOf(20, kADMListBoxType);
    ADMRect r{};
    sADMList->GetEntryTextRect(list, &r);
    EXPECT_EQ(r.left, 0);
    // By default the rectangle is as wide as the item, whose bounds run from 10 to 210.
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 20);
    const ADMRect given{4, 2, 150, 18};
    sADMList->SetEntryTextRect(list, &given);
    sADMList->GetEntryTextRect(list, &r);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 150);
    EXPECT_EQ(r.bottom, 18);
}

}  // namespace
