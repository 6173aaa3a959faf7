// The perforation condition list and add dialogs: every shape listed by name
// with its lengths, adding a new shape and refusing one that is there,
// deleting any shape but the default, and the tool setup dialog's popup
// following what the list did.
#include "DeviceToolsFixture.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/PerfCondition.h"
#include "toolsetup/PerfSetDialog.h"
#include "toolsetup/ToolSetupDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dttest;

// The list dialog and the add dialog open under this one name, so their steps share one queue and
// run in the order they were pushed. A test queues the list's step first; when that step clicks
// item 4, the add dialog opens inside the click and takes the next step. Results are then checked
// through the open dialog, the host's alerts, the driver's cautions and the loaded condition
// document. Fixture set-up reads that document anew, and the expected counts and indexes build on
// its three shapes.
constexpr const char* kListDialog = "Trevani Perf Cut Setting Dialog";

class PerfSetTest : public DeviceToolsTest {
  protected:
    void SetUp() override {
        DeviceToolsTest::SetUp();
        UseLanguage("ENGLISH");
        ASSERT_NO_FATAL_FAILURE(trvtest::UseMachineInfo("<kKTWCutSeries>"));
        std::snprintf(g->Command, sizeof g->Command, "%s", g->CommandList[0].Tag);
        // Both checks are fatal, because the tests address shapes by index: 0 to 2 are the ones
        // from the file, and 3 is where an added one must appear.
        ASSERT_EQ(ReadPerfFile(), 0);
        ASSERT_EQ(GetPerfInfoCount(), 3);  // the shipped shapes: dash 10/5.0, dash 5/2.0, dash-dot 10/3/2.0
    }
    static ADMListRef List(ADMDialogRef d) { return sADMItem->GetList(Item(d, 2)); }
    static int32_t Selected(ADMDialogRef d) {
        // A list without an active entry gives a null reference, reported as -1. PerfSetDialog
        // uses the same value for being opened without a choice.
        ADMEntryRef e = sADMList->GetActiveEntry(List(d));
        return e ? sADMEntry->GetIndex(e) : -1;
    }
    // A click on a list entry, as the user's gives it.
    static void Pick(ADMDialogRef d, int32_t index) {
        // The old entry is deselected first so that only one stays chosen. The click on item 2
        // then passes the event to the dialog, which fills in the details.
        if (ADMEntryRef e = sADMList->GetActiveEntry(List(d))) sADMEntry->Select(e, false);
        sADMEntry->Select(sADMList->IndexEntry(List(d), index), true);
        Click(d, 2);
    }
    static std::string Name(int32_t index) {
        char text[256] = {};
        GetPerfConditionName(index, text, sizeof text);
        return text;
    }
    // One add dialog run: line type entry, lengths, then OK (0) or Cancel (1).
    static Step Add(int32_t lineEntry, int a, int b, float spacing, int32_t press, bool* stayedOpen = nullptr) {
        // Everything is captured by value because the step runs after Add has returned. Only
        // `stayedOpen` points outside, so the bool behind it must outlive the dialog run.
        return [=](ADMDialogRef d) {
            toolkittest::PickEntry(d, 3, toolkittest::EntryTexts(d, 3).at(static_cast<size_t>(lineEntry)));
            // Entry 1 is the dash-dot type: it alone enables the B field, item 9, and swaps
            // picture 4 for picture 5.
            EXPECT_EQ(Enabled(d, 9), lineEntry == 1);
            EXPECT_EQ(Visible(d, 5), lineEntry == 1);
            EXPECT_EQ(Visible(d, 4), lineEntry == 0);
            sADMItem->SetIntValue(Item(d, 7), a);
            // B is set even for a dash, where the field is disabled. Tests use this to show that
            // the value is ignored.
            sADMItem->SetIntValue(Item(d, 9), b);
            sADMItem->SetFloatValue(Item(d, 11), spacing);
            Click(d, press);
            // A refused shape leaves the dialog open. That is recorded first, then Cancel closes
            // it, since the list's click on item 4 cannot return until the add dialog ends.
            if (stayedOpen) *stayedOpen = !Ended(d);
            if (!Ended(d)) Click(d, 1);
        };
    }
};

TEST_F(PerfSetTest, EachShapeIsListedWithItsDetails) {
    const struct {
        int32_t index;
        std::string name, lineType, a, b, spacing;
        bool dashDot;
    } cases[] = {
        {0, "Default_" + Tr("<kPerfCutLineTypeDash>") + "-10-5.0", Tr("<kPerfCutLineTypeDash>"), "10", "", "5.0",
         false},
        {1, Tr("<kPerfCutLineTypeDash>") + "-5-2.0", Tr("<kPerfCutLineTypeDash>"), "5", "", "2.0", false},
        {2, Tr("<kPerfCutLineTypeDashDot>") + "-10-3-2.0", Tr("<kPerfCutLineTypeDashDot>"), "10", "3", "2.0", true},
    };
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        EXPECT_EQ(sADMList->NumberOfEntries(List(d)), 3);
        // Opened with entry 1 chosen: its details are there from the start.
        EXPECT_EQ(Selected(d), 1);
        EXPECT_EQ(Text(d, 11), "5");
        // Each pick must replace all details of the one before: B is filled in for the dash-dot
        // only, and picture 8 gives way to picture 9. The stored name has the prefix "Default_" at
        // index 0 only.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.index);
            Pick(d, c.index);
            EXPECT_EQ(Name(c.index), c.name);
            EXPECT_EQ(Text(d, 7), c.lineType);
            EXPECT_EQ(Text(d, 11), c.a);
            EXPECT_EQ(Text(d, 13), c.b);
            EXPECT_EQ(Text(d, 15), c.spacing);
            EXPECT_EQ(Visible(d, 8), !c.dashDot);
            EXPECT_EQ(Visible(d, 9), c.dashDot);
        }
        Click(d, 0);
    });
    PerfSetDialog(1);
    // The expectations above sit inside the step, so an empty queue is the proof that they were
    // run at all.
    EXPECT_TRUE(TheDriver().steps[kListDialog].empty());
}

TEST_F(PerfSetTest, OpenedWithoutAChoiceShowsNoDetails) {
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        EXPECT_EQ(Selected(d), -1);
        // The detail texts must be empty and both pictures hidden, because there is no shape for
        // them to describe.
        for (int32_t id : {7, 11, 13, 15}) EXPECT_EQ(Text(d, id), "") << id;
        EXPECT_FALSE(Visible(d, 8));
        EXPECT_FALSE(Visible(d, 9));
        // Delete with nothing chosen does nothing.
        Click(d, 5);
        EXPECT_EQ(sADMList->NumberOfEntries(List(d)), 3);
        Click(d, 0);
    });
    PerfSetDialog(-1);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(PerfSetTest, AddAppendsANewShapeAndRefusesOneThatIsThere) {
    bool sameStayedOpen = false;
    int32_t afterAdd = -1, afterCancel = -1;
    // The three clicks on item 4 use the three Add steps queued below, in that order. The add
    // dialog runs inside each click, so the selection read after it is already the outcome.
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        Pick(d, 1);
        Click(d, 4);  // the default dash shape again: refused
        Click(d, 4);  // a new dash-dot shape: added and chosen
        afterAdd = Selected(d);
        EXPECT_EQ(Text(d, 13), "6");
        Click(d, 4);  // cancelled: the choice stays
        afterCancel = Selected(d);
        Click(d, 0);
    });
    // The add dialog has the same name as the list: its steps follow the list's in the queue.
    // A dash shape has no B: the 10 typed there does not make it another shape.
    TheDriver().steps[kListDialog].push_back(Add(0, 10, 10, 5.0f, 0, &sameStayedOpen));
    TheDriver().steps[kListDialog].push_back(Add(1, 10, 6, 2.0f, 0));
    TheDriver().steps[kListDialog].push_back(Add(0, 20, 10, 1.5f, 1));
    PerfSetDialog(-1);
    EXPECT_TRUE(sameStayedOpen);
    // Only the first run causes an alert: 10/10/5.0 as a dash loses its B and so equals shape 0.
    // The second run brings the count from 3 to 4, and the cancelled 20/1.5 adds nothing.
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, LayoutText("<kPerfSettingAddErrMsg>"));
    EXPECT_EQ(GetPerfInfoCount(), 4);
    EXPECT_EQ(afterAdd, 3);
    EXPECT_EQ(afterCancel, 3);
    EXPECT_EQ(Name(3), Tr("<kPerfCutLineTypeDashDot>") + "-10-6-2.0");
}

// The refusal names why: the shape is there already, not that the list is full.
TEST_F(PerfSetTest, AShapeThatIsThereIsRefusedAsExistingInBothLanguages) {
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"ENGLISH", "This perforation setting already exists."},
                 {"JAPANESE",
                  "\xE3\x81\x93\xE3\x81\xAE\xE3\x83\x9F\xE3\x82\xB7\xE3\x83\xB3\xE7\x9B\xAE\xE8\xA8\xAD"
                  "\xE5\xAE\x9A\xE3\x81\xAF\xE3\x81\x99\xE3\x81\xA7\xE3\x81\xAB\xE3\x81\x82\xE3\x82\x8A"
                  "\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        // Alerts pile up in the host, so they are cleared for each language to keep the count at
        // one.
        host_->clearAlerts();
        bool stayedOpen = false;
        TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
            Click(d, 4);  // the default dash shape again
            Click(d, 0);
        });
        TheDriver().steps[kListDialog].push_back(Add(0, 10, 10, 5.0f, 0, &stayedOpen));
        PerfSetDialog(-1);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(host_->alerts().size(), 1u);
        EXPECT_EQ(host_->alerts()[0].text, c.shown);
    }
}

TEST_F(PerfSetTest, TheAddDialogOpensOnADashOfTenAndFive) {
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        Click(d, 4);
        Click(d, 0);
    });
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        EXPECT_EQ(toolkittest::EntryTexts(d, 3),
                  (std::vector<std::string>{Tr("<kPerfCutLineTypeDash>"), Tr("<kPerfCutLineTypeDashDot>")}));
        EXPECT_EQ(Text(d, 3), Tr("<kPerfCutLineTypeDash>"));
        EXPECT_EQ(Text(d, 7), "10");
        EXPECT_EQ(Text(d, 9), "10");
        EXPECT_EQ(Text(d, 11), "5.0");
        EXPECT_FALSE(Enabled(d, 8));
        // B shows 10 although its label and field are disabled, because the dialog opens on the
        // dash type, which does not use it.
        EXPECT_FALSE(Enabled(d, 9));
        EXPECT_TRUE(Visible(d, 4));
        EXPECT_FALSE(Visible(d, 5));
        Click(d, 1);
    });
    PerfSetDialog(-1);
    EXPECT_EQ(GetPerfInfoCount(), 3);
}

TEST_F(PerfSetTest, ADashShapeIsAddedWithoutItsBLength) {
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        Click(d, 4);
        Click(d, 0);
    });
    TheDriver().steps[kListDialog].push_back(Add(0, 12, 30, 0.5f, 0));
    PerfSetDialog(-1);
    ASSERT_EQ(GetPerfInfoCount(), 4);
    DOMElement root = nullptr;
    ASSERT_EQ(g->PerfDoc->GetDocumentElement(&root), 0);
    PerfLineParams p;
    // The new shape is read back from the document at index 3. Its line type is 1 although the
    // dash is entry 0 of the popup, and the 30 typed for B is stored as 0.
    ASSERT_EQ(GetPerfConditionItem(root, 3, &p), 0);
    EXPECT_EQ(p.lineType, 1);
    EXPECT_FLOAT_EQ(p.a, 12);
    EXPECT_FLOAT_EQ(p.b, 0);
    EXPECT_FLOAT_EQ(p.spacing, 0.5f);
}

TEST_F(PerfSetTest, DeleteKeepsTheDefaultAndAsksFirst) {
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        Pick(d, 0);
        // The default shape is refused with a host alert, before any question is asked. It
        // therefore does not use up the caution step queued below.
        Click(d, 5);  // the default: refused
        EXPECT_EQ(sADMList->NumberOfEntries(List(d)), 3);
        Pick(d, 2);
        Click(d, 5);  // answered Cancel: kept
        EXPECT_EQ(sADMList->NumberOfEntries(List(d)), 3);
        // No caution step is left for this second question, so the driver answers OK itself. Entry
        // 2 goes and entry 1 becomes the choice, with its details shown.
        Click(d, 5);  // answered OK: gone, the entry before it chosen
        EXPECT_EQ(sADMList->NumberOfEntries(List(d)), 2);
        EXPECT_EQ(Selected(d), 1);
        EXPECT_EQ(Text(d, 11), "5");
        Click(d, 0);
    });
    TheDriver().steps["Trevani Caution Dialog"].push_back([](ADMDialogRef d) {
        EXPECT_EQ(Text(d, 3), Tr("<kPerfSettingDeleteMsg>"));
        Click(d, 2);
    });
    PerfSetDialog(-1);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, LayoutText("<kPerfSettingDeleteErrMsg>"));
    // The question came up twice but is listed once: a caution handled by a queued step is not
    // recorded here, only the one the driver answered.
    EXPECT_EQ(TheDriver().cautions, std::vector<std::string>{Tr("<kPerfSettingDeleteMsg>")});
    EXPECT_EQ(GetPerfInfoCount(), 2);
    EXPECT_EQ(Name(1), Tr("<kPerfCutLineTypeDash>") + "-5-2.0");
}

// The tool setup dialog's settings button: the list opens on the popup's
// choice, and a deleted choice leaves the popup on the default shape.
TEST_F(PerfSetTest, ToolSetupPopupFollowsTheList) {
    ASSERT_EQ(ReadMediaFile(GetCutConditionType()), 0);
    int32_t listOpenedOn = -1;
    std::string before, after;
    TheDriver().steps["Trevani Tool Setup Dialog"].push_back([&](ADMDialogRef d) {
        ADMListRef media = sADMItem->GetList(Item(d, 3));
        // A media entry is chosen and clicked first so that the perforation popup has a condition
        // to work on.
        sADMEntry->Select(sADMList->IndexEntry(media, 0), true);
        Click(d, 3);
        toolkittest::PickEntry(d, 23, toolkittest::EntryTexts(d, 23).at(2));
        before = Text(d, 23);
        // Item 26 opens the list inside this click. The list's step deletes the chosen shape and
        // closes, so the popup text read next is the one updated after the deletion.
        Click(d, 26);
        after = Text(d, 23);
        Click(d, 175);
    });
    TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
        listOpenedOn = Selected(d);
        Click(d, 5);
        Click(d, 0);
    });
    int16_t index = -1;
    ToolSetupDialog(&index);
    EXPECT_EQ(listOpenedOn, 2);
    EXPECT_EQ(before, Tr("<kPerfCutLineTypeDashDot>") + "-10-3-2.0");
    // The popup falls back to shape 0 and shows it without the "Default_" prefix that
    // GetPerfConditionName puts before it.
    EXPECT_EQ(after, Tr("<kPerfCutLineTypeDash>") + "-10-5.0");
    EXPECT_EQ(TheDriver().cautions, std::vector<std::string>{Tr("<kPerfSettingDeleteMsg>")});
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(PerfSetTest, Screenshots) {
    for (const char* language : {"ENGLISH", "JAPANESE"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        const std::string suffix = std::string(language) == "JAPANESE" ? "japanese" : "english";
        TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
            LookAt(d, "perf-list-" + suffix);
            Click(d, 4);
            Click(d, 0);
        });
        TheDriver().steps[kListDialog].push_back([&](ADMDialogRef d) {
            // The dash-dot type is picked so that the picture shows the dialog with its B field
            // enabled. The step ends with Cancel, so the second language starts from the same
            // shapes.
            toolkittest::PickEntry(d, 3, toolkittest::EntryTexts(d, 3).at(1));
            LookAt(d, "perf-add-" + suffix);
            Click(d, 1);
        });
        PerfSetDialog(2);
    }
}

}  // namespace
