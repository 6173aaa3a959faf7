// Modal dialogs driven by an answers file: values reach the items through
// the user's path (their notify procedures run), the scripted item ends the
// dialog, and a dialog without a usable answer fails at once with an alert.
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxAnswers.h"

#include <wx/choice.h>
#include <wx/combobox.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Seen {
    std::string textInNotify;
    int checkNotified = 0;
    float valueInNotify = 0;
    bool checked = false;
    int initCount = 0;
    std::string popupInNotify;
    int32_t sliderInNotify = 0;
    int radioNotified = 0;
    bool radioOnInNotify = false;
    std::vector<std::string> listChoices;
    std::vector<std::string> menuChoices;                  // what the menu of button 16 returned ("" for nothing)
    std::vector<std::pair<int32_t, ADMPoint>> rowPresses;  // list 17: entry index and point
};
Seen gSeen;

ADMErr AnswerInit(ADMDialogRef dialog) {
    ++gSeen.initCount;
    auto make = [&](int32_t id, const char* type, ADMRect r) {
        return sADMDialog->CreateItem(dialog, id, type, &r, nullptr, nullptr, 0);
    };
    make(1, kADMTextPushButtonType, {10, 150, 90, 174});
    make(2, kADMTextPushButtonType, {100, 150, 180, 174});
    make(8, kADMTextPushButtonType, {190, 150, 270, 174});
    ADMItemRef text = make(3, kADMTextEditType, {10, 10, 200, 34});
    ADMItemRef check = make(4, kADMTextCheckBoxType, {10, 40, 200, 60});
    ADMItemRef length = make(6, kADMTextEditType, {10, 70, 200, 94});
    sADMItem->SetUnits(length, 3);
    sADMItem->SetNotifyProc(text, [](ADMItemRef item, ADMNotifierRef) {
        char buffer[64];
        sADMItem->GetText(item, buffer, sizeof buffer);
        gSeen.textInNotify = buffer;
    });
    sADMItem->SetNotifyProc(check, [](ADMItemRef item, ADMNotifierRef) {
        ++gSeen.checkNotified;
        gSeen.checked = sADMItem->GetBooleanValue(item);
    });
    sADMItem->SetNotifyProc(
        length, [](ADMItemRef item, ADMNotifierRef) { gSeen.valueInNotify = sADMItem->GetFloatValue(item); });
    sADMItem->Enable(make(9, kADMTextEditType, {10, 100, 200, 124}), false);
    ADMItemRef popup = make(10, kADMPopupListType, {210, 10, 330, 34});
    auto* combo = static_cast<wxChoice*>(ToWxItem(popup)->Control());
    combo->Append("9600bps");
    combo->Append("19200bps");
    combo->SetSelection(0);
    sADMItem->SetNotifyProc(popup, [](ADMItemRef item, ADMNotifierRef) {
        char buffer[32];
        sADMItem->GetText(item, buffer, sizeof buffer);
        gSeen.popupInNotify = buffer;
    });
    ADMItemRef slider = make(12, kADMSliderType, {210, 40, 330, 60});
    sADMItem->SetNotifyProc(
        slider, [](ADMItemRef item, ADMNotifierRef) { gSeen.sliderInNotify = sADMItem->GetIntValue(item); });
    ADMItemRef radio = make(13, kADMPictureRadioButtonType, {210, 70, 240, 100});
    sADMItem->SetNotifyProc(radio, [](ADMItemRef item, ADMNotifierRef) {
        ++gSeen.radioNotified;
        gSeen.radioOnInNotify = sADMItem->GetBooleanValue(item);
    });
    // A list box and a popup list filled through the Entry suite; their
    // list notify procedures record the chosen entry's text.
    auto recordChoice = [](ADMEntryRef entry, ADMNotifierRef) {
        char buffer[32];
        sADMEntry->GetText(entry, buffer, sizeof buffer);
        gSeen.listChoices.push_back(buffer);
    };
    ADMListRef box = sADMItem->GetList(make(14, kADMListBoxType, {340, 10, 480, 100}));
    ADMListRef menu = sADMItem->GetList(make(15, kADMPopupListType, {340, 110, 480, 134}));
    const struct {
        const char* text;
        int32_t id;
    } rows[] = {{"Alpha", 5}, {"Beta", 6}, {"Gamma", 6}};
    for (ADMListRef list : {box, menu}) {
        for (const auto& row : rows) {
            ADMEntryRef entry = sADMEntry->Create(list);
            sADMEntry->SetText(entry, row.text);
            sADMEntry->SetID(entry, row.id);
        }
        sADMList->SetNotifyProc(list, recordChoice);
    }
    // A button that opens a popup menu, and a list box whose rows track presses.
    sADMItem->SetNotifyProc(make(16, kADMTextPushButtonType, {10, 180, 90, 204}), [](ADMItemRef, ADMNotifierRef) {
        ADMListRef m = nullptr;
        sADMBasic->CreateMenu(&m);
        for (const char* t : {"One", "Two"})
            sADMEntry->SetText(sADMList->InsertEntry(m, sADMList->NumberOfEntries(m)), t);
        sADMBasic->DisplayMenu(m, nullptr, ADMPoint{0, 0});
        char text[16] = {};
        if (ADMEntryRef chosen = sADMList->GetActiveEntry(m)) sADMEntry->GetText(chosen, text, sizeof text);
        gSeen.menuChoices.push_back(text);
        sADMBasic->DestroyMenu(m);
    });
    ADMListRef tracked = sADMItem->GetList(make(17, kADMListBoxType, {340, 140, 480, 220}));
    for (const char* t : {"Row 0", "Row 1", "Row 2"}) sADMEntry->SetText(sADMEntry->Create(tracked), t);
    sADMList->SetMask(tracked, 0x00000004u);
    sADMList->SetTrackProc(tracked, [](ADMEntryRef entry, ADMTrackerRef tracker) -> ADMBoolean {
        if (sADMTracker->GetAction(tracker) != kADMButtonDownAction) return true;
        ADMPoint p{};
        sADMTracker->GetPoint(tracker, &p);
        gSeen.rowPresses.push_back({sADMEntry->GetIndex(entry), p});
        return true;
    });
    return 0;
}

class ToolkitAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        gSeen = {};
        toolkittest::ClearAlerts();
    }
    void TearDown() override { WxSetAnswersFile(""); }
    static void Use(const char* fixture) { WxSetAnswersFile(std::string(TRV_FIXTURES_DIR) + "/toolkit/" + fixture); }
    static int32_t Run(const char* name = "Answer Test") {
        return sADMDialog->Modal(nullptr, name, 16990, 0, AnswerInit, nullptr, 0);
    }
    static bool AlertMentions(const std::string& part) {
        for (const std::string& a : toolkittest::Alerts())
            if (a.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ToolkitAnswers, ValuesRunTheNotifyProceduresAndTheScriptedItemEndsEachDialog) {
    Use("answers-two-dialogs.json");
    EXPECT_EQ(Run(), 1);
    // The procedure read the text in the system encoding (Mac Roman ü = 0x9F).
    EXPECT_EQ(gSeen.textInNotify,
              "Z\x9F"
              "rich");
    EXPECT_EQ(gSeen.checkNotified, 1);
    EXPECT_TRUE(gSeen.checked);
    EXPECT_NEAR(gSeen.valueInNotify, 28.346457f, 1e-3);
    EXPECT_EQ(Run(), 2);
    EXPECT_TRUE(toolkittest::Alerts().empty());
}

TEST_F(ToolkitAnswers, ADialogBeyondTheAnswersFailsWithAnAlertNamingIt) {
    Use("answers-one-dialog.json");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Run("Answer Test"), 2);
    EXPECT_TRUE(AlertMentions("Answer Test")) << "alerts: " << toolkittest::Alerts().size();
    EXPECT_TRUE(AlertMentions("no answer"));
}

struct FailCase {
    const char* fixture;
    const char* alertPart;
};

TEST_F(ToolkitAnswers, UnusableAnswersCancelTheDialogWithAClearAlert) {
    const FailCase cases[] = {
        {"answers-missing-item.json", "no item 77"},       {"answers-wrong-dialog.json", "Trevani Setting Dialog"},
        {"answers-not-json.json", "not valid JSON"},       {"answers-huge-number.json", "beyond the range of a double"},
        {"answers-absent.json", "cannot be opened"},       {"answers-disabled-item.json", "item 9 of the dialog"},
        {"answers-no-entry.json", "no entry \"1200bps\""}, {"answers-two-kinds.json", "exactly one of"},
        {"answers-no-end.json", "\"end\" must name"},
    };
    for (const FailCase& c : cases) {
        toolkittest::ClearAlerts();
        Use(c.fixture);
        EXPECT_EQ(Run(), 2) << c.fixture;
        EXPECT_TRUE(AlertMentions(c.alertPart)) << c.fixture;
        EXPECT_TRUE(AlertMentions("Answer Test")) << c.fixture;
    }
}

TEST_F(ToolkitAnswers, ListsNumbersAndClicksReachTheirItemsAsAUsersInputWould) {
    Use("answers-lists-and-numbers.json");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(gSeen.popupInNotify, "19200bps");
    EXPECT_EQ(gSeen.sliderInNotify, 40);
    EXPECT_EQ(gSeen.radioNotified, 1);
    EXPECT_TRUE(gSeen.radioOnInNotify) << "a click on a picture radio button turns it on";
    EXPECT_TRUE(toolkittest::Alerts().empty()) << toolkittest::Alerts().front();
}

TEST_F(ToolkitAnswers, ListChoicesByIndexIdOrTextNotifyTheListsProcedure) {
    Use("answers-list-choices.json");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(), 1);
    // Entry 1; the last entry with id 6; "Gamma" in the list box, then entry 0 of the popup list.
    EXPECT_EQ(gSeen.listChoices, (std::vector<std::string>{"Beta", "Gamma", "Gamma", "Alpha"}));
    EXPECT_TRUE(toolkittest::Alerts().empty()) << toolkittest::Alerts().front();
    // An entry past the end cancels the dialog and names it.
    EXPECT_EQ(Run(), 2);
    EXPECT_TRUE(AlertMentions("has no entry at index 3"))
        << (toolkittest::Alerts().empty() ? "" : toolkittest::Alerts().front());
}

TEST_F(ToolkitAnswers, AButtonThatIsNeitherOKNorCancelEndsTheDialogWithItsID) {
    Use("answers-custom-end.json");
    EXPECT_EQ(Run(), 8);
}

// The OK button of one dialog opens the next one, as a caution would.
int32_t gInnerResult = 0;
ADMErr OuterInit(ADMDialogRef dialog) {
    const ADMRect r{10, 150, 90, 174};
    ADMItemRef ok = sADMDialog->CreateItem(dialog, 1, kADMTextPushButtonType, &r, nullptr, nullptr, 0);
    sADMItem->SetNotifyProc(ok, [](ADMItemRef, ADMNotifierRef) {
        gInnerResult = sADMDialog->Modal(nullptr, "Inner", 16992, 0, AnswerInit, nullptr, 0);
    });
    return 0;
}

TEST_F(ToolkitAnswers, ADialogOpenedFromAnAnsweredDialogTakesTheNextAnswer) {
    Use("answers-nested.json");
    gInnerResult = 0;
    EXPECT_EQ(sADMDialog->Modal(nullptr, "Outer", 16993, 0, OuterInit, nullptr, 0), 1);
    EXPECT_EQ(gInnerResult, 2);
    EXPECT_EQ(gSeen.textInNotify, "inner text");
    EXPECT_TRUE(toolkittest::Alerts().empty());
}

TEST_F(ToolkitAnswers, WithoutAPersonOrAnswersTheDialogIsNotShown) {
    if (!WxRunIsUnattended()) GTEST_SKIP() << "running at a terminal";
    WxSetAnswersFile("");
    EXPECT_EQ(Run(), 2);
    EXPECT_TRUE(AlertMentions("Answer Test"));
}

}  // namespace

namespace {

std::string Write(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}

TEST_F(ToolkitAnswers, AClickAtARowPointReachesTheRowAndAMenuEntryIsChosenByItsText) {
    WxSetAnswersFile(Write("answers-at-menu.json", R"({"dialogs": [{"dialog": "Answer Test", "items": [
        {"item": 17, "row": 2, "at": [12, 5]},
        {"item": 16, "click": true, "menu": "Two"},
        {"item": 16, "click": true, "menu": "Three"}], "end": 1}]})"));
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(gSeen.rowPresses.size(), 1u);
    EXPECT_EQ(gSeen.rowPresses[0].first, 2);
    // In the row's own coordinates.
    EXPECT_EQ(gSeen.rowPresses[0].second.h, 12);
    EXPECT_EQ(gSeen.rowPresses[0].second.v, 5);
    // A text the menu does not have chooses nothing and says so.
    EXPECT_EQ(gSeen.menuChoices, (std::vector<std::string>{"Two", ""}));
    EXPECT_TRUE(AlertMentions("no entry \"Three\""));
}

TEST_F(ToolkitAnswers, AMenuAnswerWhoseClickOpensNoMenuOrARowTheListLacksFailsTheDialog) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"item": 8, "click": true, "menu": "One"})", "opened no popup menu"},
        {R"({"item": 17, "row": 7, "at": [2, 2]})", "has no row 7"},
    };
    for (const auto& [item, alert] : cases) {
        toolkittest::ClearAlerts();
        WxSetAnswersFile(
            Write("answers-bad-at.json",
                  std::string(R"({"dialogs": [{"dialog": "Answer Test", "items": [)") + item + R"(], "end": 2}]})"));
        Run();
        EXPECT_TRUE(AlertMentions(alert)) << item;
    }
}

TEST_F(ToolkitAnswers, PointsRowsAndMenuEntriesAreCheckedWhenTheFileIsRead) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"item": 17, "at": [1]})", "\"at\" must be a point"},
        {R"({"item": 17, "at": [1.5, 2]})", "\"at\" must be a point"},
        {R"({"item": 17, "row": -1, "at": [1, 2]})", "\"row\" must be a list row"},
        {R"({"item": 17, "row": 1, "click": true})", "\"row\" goes with \"at\""},
        {R"({"item": 3, "text": "x", "menu": "One"})", "\"menu\" goes with"},
        {R"({"item": 16, "click": true, "menu": 3})", "\"menu\" must be the text"},
        {R"({"item": 17, "at": [1, 2], "click": true})", "exactly one of"},
    };
    for (const auto& [item, error] : cases) {
        const std::string text = std::string(R"({"dialogs": [{"end": 1, "items": [)") + item + "]}]}";
        EXPECT_NE(WxCheckAnswersText(text).find(error), std::string::npos) << item << ": " << WxCheckAnswersText(text);
    }
    EXPECT_EQ(WxCheckAnswersText(
                  R"({"dialogs": [{"end": 1, "items": [{"item": 17, "row": 0, "at": [1, 2], "menu": "A"}]}]})"),
              "");
}

}  // namespace
