// The tool setup dialog on a roll cutter: the list and its buttons, the
// grid's values, OK writing the user's condition file and Cancel reading it
// back, the media make dialog's name rules, and the list and pass limits.
#include "ToolSetupFixture.h"

#include "conditions/ConditionFileVersion.h"
#include "core/Exception.h"
#include "core/Preferences.h"
#include "core/Utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

using namespace tstest;

class RollCutter : public ToolSetupTest {
  protected:
    void SetUp() override {
        ToolSetupTest::SetUp();
        UseModel("<kVRSeries>");
    }
};

TEST_F(RollCutter, OpeningWithoutAConditionHidesTheGridAndOKReturnsMinusOne) {
    int16_t index = -1;
    const int32_t result = Run(&index, [&](ADMDialogRef d) {
        EXPECT_EQ(Entries(d, 3).size(), 6u);
        EXPECT_EQ(Selected(d), -1);
        for (int32_t id : {82, 83, 84, 110, 138, 166, Value(0, 1), Value(1, 1), Box(1, 1)})
            EXPECT_FALSE(Visible(d, id)) << id;
        for (int32_t id : {176, 178, 179}) EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(Enabled(d, 177));
        // This roll cutter has no perforation, no flat-bed pictures, no coating buttons, no
        // default tool and, its conditions having no divide cut, no both-sides cut and its help.
        for (int32_t id : {14, 23, 26, 183, 184, 185, 186, 187, 188, 195}) EXPECT_FALSE(Visible(d, id)) << id;
        Click(d, 174);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(fs::exists(UserFile()));
}

TEST_F(RollCutter, TheCallersConditionIsShownInOneColumn) {
    int16_t index = 1;
    Run(&index, [&](ADMDialogRef d) {
        EXPECT_EQ(Selected(d), 1);
        EXPECT_EQ(ItemText(d, Value(0, 1)), "CT1");
        EXPECT_EQ(sADMItem->GetIntValue(Item(d, Value(1, 1))), 20);
        EXPECT_EQ(sADMItem->GetIntValue(Item(d, Value(2, 1))), 160);
        EXPECT_NEAR(sADMItem->GetFloatValue(Item(d, Value(3, 1))), 0.3f, 1e-4);
        EXPECT_TRUE(Visible(d, 82));
        EXPECT_EQ(ItemText(d, 82), "1");
        EXPECT_EQ(ItemText(d, 60), English("<kMediaHeaderRepeatText>") + " : 1");
        // One pass and no multi-pass: no second column, no pass buttons, no scroll bar.
        for (int32_t id : {83, 84, 110, 138, 166, Value(0, 2)}) EXPECT_FALSE(Visible(d, id)) << id;
        for (int32_t id : {176, 178, 179}) EXPECT_TRUE(Enabled(d, id)) << id;
        LookAt(d, "tool-setup-roll-cutter");
        Click(d, 175);
    });
}

TEST_F(RollCutter, OKWritesTheEditedConditionsInTheirExactForm) {
    int16_t index = -1;
    std::string proposed;
    TheDriver().mediaMake.push_back({"\x01", 3, &proposed, nullptr, nullptr, "media-make-dialog"});
    const int32_t result = Run(&index, [&](ADMDialogRef d) {
        PickCondition(d, 0);
        Type(d, Value(1, 1), 25);   // speed
        Tick(d, Box(2, 1), false);  // press off: stored as -1
        Click(d, 177);              // Add stores the shown pass first, then adds the proposed name
        EXPECT_EQ(Selected(d), 6);
        Click(d, 174);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(proposed, "Condition 1");
    EXPECT_EQ(Bytes(UserFile()), Bytes(fs::path(TRV_FIXTURES_DIR) / "toolsetup/vr-edited.xml"));

    // The press that was off comes back showing the row's default with its box off.
    index = 0;
    Run(&index, [&](ADMDialogRef d) {
        EXPECT_FALSE(sADMItem->GetBooleanValue(Item(d, Box(2, 1))));
        EXPECT_EQ(sADMItem->GetIntValue(Item(d, Value(2, 1))), 100);
        EXPECT_FALSE(Enabled(d, Value(2, 1)));
        EXPECT_EQ(sADMItem->GetIntValue(Item(d, Value(1, 1))), 25);
        Click(d, 175);
    });
}

TEST_F(RollCutter, CancelLeavesTheFileByteIdenticalAndReloadsTheConditions) {
    int16_t index = -1;
    Run(&index, [&](ADMDialogRef d) { Click(d, 174); });
    const std::string before = Bytes(UserFile());
    index = 0;
    TheDriver().mediaMake.push_back({"Added", 3});
    const int32_t result = Run(&index, [&](ADMDialogRef d) {
        Type(d, Value(1, 1), 7);
        Click(d, 179);  // copy
        Click(d, 178);  // delete the copy
        Click(d, 178);  // and the first
        Click(d, 177);  // add
        EXPECT_EQ(GetCutConditionCount(0), 6);
        Click(d, 175);
    });
    EXPECT_EQ(result, kQVUserCanceledErr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Bytes(UserFile()), before);
    EXPECT_EQ(GetCutConditionCount(0), 6);
    EXPECT_EQ(Name(0), "Vinyl");
    EXPECT_EQ(Stored(0, 0, 1), "30");
}

// The name dialog as a keyboard user meets it: typing goes into the name
// field at once, Return is OK (a refused name keeps the dialog open) and
// Escape is Cancel. Looked at in both languages.
TEST_F(RollCutter, TheNameDialogTakesTypingAtOnceAndAnswersReturnAndEscape) {
    struct KeyCase {
        const char* what;
        const char* language;
        std::string name;
        const char* key;
        bool staysOpen;
        const char* added;  // the name of the new last condition, or null for none
    };
    const KeyCase cases[] = {
        {"Return is OK", "ENGLISH", "Typed name", "Return", false, "Typed name"},
        {"Escape is Cancel", "ENGLISH", "Not added", "Escape", false, nullptr},
        {"Return with a name already there", "ENGLISH", "Vinyl", "Return", true, nullptr},
        {"Return in Japanese", "JAPANESE", "\x83\x65\x83\x58\x83\x67", "Return", false, "\x83\x65\x83\x58\x83\x67"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(g->UILanguage, c.language);
        std::vector<LanguageEntry> entries;
        const char* file = std::strcmp(c.language, "JAPANESE") == 0 ? "MacJapanese.tfd" : "MacEnglish.tfd";
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language" / file).c_str(), false, entries,
                                   SystemEncodingForLanguage(c.language)),
                  0);
        SetLanguageTable(entries);
        bool focused = false, stayedOpen = false;
        MediaMakeAnswer answer{c.name, 3, nullptr, nullptr, &stayedOpen};
        answer.key = c.key;
        answer.nameFocused = &focused;
        if (std::strcmp(c.what, "Return is OK") == 0) answer.screenshot = "media-make-dialog-keyboard";
        if (std::strcmp(c.what, "Return in Japanese") == 0) answer.screenshot = "media-make-dialog-japanese";
        TheDriver().mediaMake.push_back(answer);
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) {
            const int32_t before = GetCutConditionCount(0);
            Click(d, 177);
            const int32_t after = GetCutConditionCount(0);
            EXPECT_EQ(after, before + (c.added ? 1 : 0));
            if (c.added) {
                EXPECT_EQ(Name(after - 1), c.added);
            }
            Click(d, 175);
        });
        EXPECT_TRUE(focused) << "the name field did not have the keyboard focus";
        EXPECT_EQ(stayedOpen, c.staysOpen);
        EXPECT_TRUE(TheDriver().mediaMake.empty());
    }
}

TEST_F(RollCutter, AddCopyDeleteAndEditKeepTheListAndTheTreeTogether) {
    int16_t index = 0;
    std::string proposed, shown;
    bool stayedOpen = false;
    // Add: names "Condition 1" and "Condition 2" exist, 3 is proposed; Cancel adds nothing.
    SetCutConditionName(0, 1, "Condition 1");
    SetCutConditionName(0, 2, "Condition 2");
    TheDriver().mediaMake.push_back({"\x01", 2, &proposed});
    // Edit: a 70-byte name is cut to 64; the name of another condition is refused.
    TheDriver().mediaMake.push_back({std::string(70, 'n'), 3, nullptr, &shown});
    TheDriver().mediaMake.push_back({"Condition 2", 3, nullptr, nullptr, &stayedOpen});
    Run(&index, [&](ADMDialogRef d) {
        Click(d, 177);
        EXPECT_EQ(Entries(d, 3).size(), 6u);
        Click(d, 176);
        EXPECT_EQ(Name(0), std::string(64, 'n'));
        Click(d, 176);
        EXPECT_EQ(Name(0), std::string(64, 'n'));
        // Copy goes right after the original with a name of its own.
        Click(d, 179);
        EXPECT_EQ(Entries(d, 3).size(), 7u);
        EXPECT_EQ(Selected(d), 1);
        EXPECT_NE(Name(1), Name(0));
        EXPECT_EQ(Stored(1, 0, 2), Stored(0, 0, 2));
        // Deleting the last entry selects nothing and hides the grid.
        PickCondition(d, 6);
        Click(d, 178);
        EXPECT_EQ(Entries(d, 3).size(), 6u);
        EXPECT_EQ(Selected(d), -1);
        EXPECT_FALSE(Visible(d, Value(0, 1)));
        EXPECT_FALSE(Enabled(d, 178));
        // Deleting in the middle selects the entry now at that place.
        PickCondition(d, 1);
        const std::string next = Name(2);
        Click(d, 178);
        EXPECT_EQ(Selected(d), 1);
        EXPECT_EQ(Name(1), next);
        Click(d, 175);
    });
    EXPECT_EQ(proposed, "Condition 3");
    EXPECT_EQ(shown, std::string(64, 'n'));
    EXPECT_TRUE(stayedOpen);
    // The refusal was said: the media make dialog's alert.
    bool said = false;
    for (const std::string& t : AlertTexts())
        said = said || t.find(English("<kOverlapedMediaNameErrMsg>")) != std::string::npos;
    for (const std::string& t : TheDriver().shown)
        said = said || t.find(English("<kOverlapedMediaNameErrMsg>")) != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(RollCutter, WithEditingNotAllowedEditAndDeleteStayDisabled) {
    g->ConditionEditAllowed = false;
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        EXPECT_FALSE(Enabled(d, 176));
        EXPECT_FALSE(Enabled(d, 178));
        EXPECT_TRUE(Enabled(d, 179));
        PickCondition(d, 2);
        EXPECT_FALSE(Enabled(d, 176));
        Click(d, 175);
    });
}

TEST_F(RollCutter, SortOrdersTheListByName) {
    int16_t index = -1;
    Run(&index, [&](ADMDialogRef d) {
        Click(d, 180);
        EXPECT_EQ(Selected(d), 0);
        EXPECT_TRUE(Visible(d, Value(0, 1)));
        Click(d, 174);
    });
    EXPECT_EQ(index, 0);
    for (int32_t n = 1; n < GetCutConditionCount(0); ++n) EXPECT_LE(Name(n - 1), Name(n));
}

TEST_F(RollCutter, ExportWritesTheTreeAndImportAppendsItUnderNewNames) {
    const fs::path exported = home_->path() / "out" / "VRCutCondition.xml";
    fs::create_directories(exported.parent_path());
    host_->queueFileDialog(std::nullopt);  // the save dialog cancelled: nothing written
    host_->queueFileDialog(exported.string());
    host_->queueFileDialog(exported.string());  // the import's open dialog
    int16_t index = 1;
    Run(&index, [&](ADMDialogRef d) {
        Click(d, 182);
        EXPECT_FALSE(fs::exists(exported));
        Click(d, 182);
        ASSERT_TRUE(fs::exists(exported));
        Click(d, 181);
        EXPECT_EQ(Entries(d, 3).size(), 12u);
        EXPECT_EQ(Selected(d), 1);  // the entry at the same place again
        Click(d, 175);
    });
    EXPECT_EQ(GetCutConditionCount(0), 6);  // Cancel dropped the import
    EXPECT_NE(Bytes(exported).find("<Name>Stencil Dash</Name>"), std::string::npos);
}

TEST_F(RollCutter, ConditionFileNamesAndKeys) {
    char text[300];
    const std::pair<int16_t, const char*> cases[] = {{2, "VRCutCondition.xml"},
                                                     {4, "VRCutConditionList"},
                                                     {5, "VRDefaultTool"},
                                                     {6, "VRDefaultSpeed"},
                                                     {7, "VRDefaultPress"},
                                                     {8, "VRDefaultOffset"},
                                                     {3, ""},
                                                     {9, ""}};
    for (const auto& [kind, expected] : cases) {
        GetConditionFileName(0, kind, text, sizeof text);
        EXPECT_STREQ(text, expected) << kind;
    }
}

TEST_F(RollCutter, TheListStopsAtThreeThousandConditions) {
    // A user file of 3001 conditions.
    std::string file =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<VRCutConditionList version=\"5.00\">\r";
    for (int n = 0; n < 3001; ++n)
        file += "\t<CutCondition>\r\t\t<Name>C" + std::to_string(n) +
                "</Name>\r\t\t<Condition>\r\t\t\t<Tool>CT1</Tool>\r\t\t\t<Speed>30</Speed>\r\t\t\t<Press>100</Press>\r"
                "\t\t\t<Offset>0.3</Offset>\r\t\t\t<PerfCut>Available=0,[1][10][0][5.0]</PerfCut>\r\t\t</Condition>\r"
                "\t</CutCondition>\r";
    file += "</VRCutConditionList>\r";
    fs::create_directories(UserFile().parent_path());
    std::ofstream(UserFile(), std::ios::binary) << file;
    ASSERT_EQ(ReadMediaFile(0), 0);
    ASSERT_EQ(GetCutConditionCount(0), 3001);
    int16_t index = -1;
    TheDriver().mediaMake.push_back({"never", 3});
    Run(&index, [&](ADMDialogRef d) {
        EXPECT_EQ(sADMList->NumberOfEntries(List(d)), kMaxListEntries);
        Click(d, 177);  // refused before the media make dialog opens
        EXPECT_EQ(GetCutConditionCount(0), 3001);
        Click(d, 175);
    });
    EXPECT_EQ(TheDriver().mediaMake.size(), 1u);
    bool said = false;
    for (const std::string& t : AlertTexts()) said = said || t.find("3000") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
