// The Make Condition dialog from the media make dialog on the router model:
// OK stores the settings and adds a milling condition that the user's
// condition file keeps; Cancel and a depth per pass beyond the work's
// thickness add nothing. Looked at in English and Japanese
// (build/screenshots/make-condition-dialog-*.png).
#include "ToolSetupFixture.h"

#include "toolsetup/MakeConditionDialog.h"
#include "core/Language.h"
#include "core/SettingPredicates.h"
#include "core/Utilities.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tstest;

// Pins each test to the router model. Tests set their TheDriver() callbacks and answers before
// opening a dialog, because the dialog calls run the callbacks inside them and return only once it
// has closed.
class Router : public ToolSetupTest {
  protected:
    void SetUp() override {
        ToolSetupTest::SetUp();
        UseModel("<kKTWPSeries>");
    }
    // Must run before the dialog under test opens. A failed read leaves the previous language
    // table in place, and the ASSERT returns from this helper only, so the calling test goes on.
    static void UseLanguage(const char* language, const char* file) {
        std::strcpy(g->UILanguage, language);
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language" / file).c_str(), false, entries,
                                   SystemEncodingForLanguage(language)),
                  0);
        SetLanguageTable(entries);
    }
    // The value goes in before the notification, so the item's handler already reads the new
    // number when it runs.
    static void Set(ADMDialogRef d, int32_t id, float value) {
        sADMItem->SetFloatValue(Item(d, id), value);
        sADMItem->SendNotify(Item(d, id), nullptr);
    }
    // Add, then Make Condition in the media make dialog with the name given.
    int32_t AddThroughMakeCondition(const std::string& name, bool* stayedOpen) {
        // 4 is the Make Condition button of the media make dialog.
        MediaMakeAnswer answer{name, 4};
        answer.stayedOpen = stayedOpen;
        TheDriver().mediaMake.push_back(answer);
        int16_t index = 0;
        // Stays -1 if the body never runs, which matches neither expected result, 0 or 1.
        int32_t added = -1;
        Run(&index, [&](ADMDialogRef d) {
            const int32_t before = GetCutConditionCount(GetCutConditionType());
            Click(d, 177);
            // Counted while the tool setup dialog is still open; the click on 174 (OK) then writes
            // the user's condition file.
            added = GetCutConditionCount(GetCutConditionType()) - before;
            Click(d, 174);
        });
        return added;
    }
};

TEST_F(Router, OKAddsAMillingConditionThatTheUserFileKeeps) {
    ASSERT_TRUE(IsModelMiling());
    ASSERT_TRUE(IsGlobalValueZRL3c());
    TheDriver().makeCondition = [](ADMDialogRef d) {
        EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(d, 8)), 3);  // the factory settings
        Set(d, 8, 2);
        Set(d, 14, 4);
        // The box is cleared first, then clicked so that its handler runs and disables the speed
        // field 22.
        sADMItem->SetBooleanValue(Item(d, 21), false);  // spindle speed off
        Click(d, 21);
        EXPECT_FALSE(Enabled(d, 22));
        Click(d, 1);
    };
    // Starts as the opposite of what is expected, so the check fails unless the driver writes it.
    bool stayedOpen = true;
    EXPECT_EQ(AddThroughMakeCondition("Routed", &stayedOpen), 1);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(g->MakeCdnCutCount, 2);
    EXPECT_FLOAT_EQ(g->MakeCdnWorkThickness, 4);
    EXPECT_FALSE(g->MakeCdnRpmEnable);
    const int16_t type = GetCutConditionType();
    const int32_t n = GetIndexFromCutConditionName(type, "Routed");
    // An index at or past the count means the name was not found, so stop before reading its
    // passes.
    ASSERT_LT(n, GetCutConditionCount(type));
    ASSERT_EQ(GetRepeatCount(type, n), 2);
    // Starts at 1, which neither pass should hold. A thickness of 4 in 2 cuts gives 2 per cut:
    // pass 0 is stored at -2 and pass 1, the last, at 0.
    float z = 1;
    ASSERT_EQ(GetFloatConditionItemValue(type, n, 0, 7, &z), 0);
    EXPECT_FLOAT_EQ(z, -2);
    ASSERT_EQ(GetFloatConditionItemValue(type, n, 1, 7, &z), 0);
    EXPECT_FLOAT_EQ(z, 0);
    const std::string file = Bytes(UserFile());
    EXPECT_NE(file.find("<Name>Routed</Name>"), std::string::npos);
    EXPECT_NE(file.find("<ZPosition>-2.000000</ZPosition>"), std::string::npos);
    // A spindle speed that is switched off is stored as -1.
    EXPECT_NE(file.find("<Rpm>-1</Rpm>"), std::string::npos);
}

TEST_F(Router, CancelAndADepthBeyondTheThicknessAddNothing) {
    // Both cases use a thickness of 3: a depth of 3 is just within it and is cancelled, while 3.5
    // exceeds it and OK must refuse it.
    struct Case {
        const char* name;
        float depth;
        bool refused;
    } cases[] = {{"cancel", 3, false}, {"too deep", 3.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->clearAlerts();
        bool stayedOpenInMakeCondition = false;
        TheDriver().makeCondition = [&](ADMDialogRef d) {
            Set(d, 14, 3);
            Set(d, 27, c.depth);
            if (c.refused) {
                Click(d, 1);
                stayedOpenInMakeCondition = !ToWxDialog(d)->ModalEnded();
            }
            // Cancel is clicked only while the dialog is still running, so an OK that wrongly
            // closed it shows up in the check below instead of being clicked again.
            if (!ToWxDialog(d)->ModalEnded()) Click(d, 2);
        };
        // Neither a cancelled nor a refused dialog may change the stored settings.
        const float before = g->MakeCdnMilling;
        bool stayedOpen = false;
        EXPECT_EQ(AddThroughMakeCondition(std::string("Refused ") + c.name, &stayedOpen), 0);
        EXPECT_TRUE(stayedOpen) << "the media make dialog stays open";
        EXPECT_EQ(stayedOpenInMakeCondition, c.refused);
        EXPECT_FLOAT_EQ(g->MakeCdnMilling, before);
        if (c.refused) {
            ASSERT_EQ(host_->alerts().size(), 1u);
            EXPECT_EQ(host_->alerts()[0].text, Tag2Msg("<kMakeCdnDepthErrMsg>"));
        } else {
            EXPECT_TRUE(host_->alerts().empty());
        }
    }
}

TEST_F(Router, TheDialogIsLaidOutInEachLanguage) {
    struct Case {
        const char* language;
        const char* file;
        const char* shot;
    } cases[] = {{"ENGLISH", "MacEnglish.tfd", "make-condition-dialog-en"},
                 {"JAPANESE", "MacJapanese.tfd", "make-condition-dialog-ja"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language, c.file);
        TheDriver().makeCondition = [&](ADMDialogRef d) {
            LookAt(d, c.shot);
            // Exactly one of these two items may be visible.
            EXPECT_TRUE(Visible(d, 28) != Visible(d, 29));
            Click(d, 2);
        };
        TheDriver().body = [](ADMDialogRef) {};
        // Opened directly, without the tool setup dialog around it; Cancel (2) makes it return
        // false.
        EXPECT_FALSE(MakeCondition());
    }
}

}  // namespace
