// Dialogs built from their layout tables: every layout's client size,
// centring, items and kinds against its table; texts through the language
// file with the English text for a tag the language lacks; the fitting
// rules; popup lists from the menu tables; the errors of unknown ids.
#include "ToolkitTestSupport.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string PluginBundle() { return std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip"; }
std::string EnglishFile() { return std::string(TRV_DATA_DIR) + "/plugin/Language/MacEnglish.tfd"; }

std::string ItemText(ADMItemRef item) {
    char buffer[512] = {};
    sADMItem->GetText(item, buffer, sizeof buffer);
    return buffer;
}

class ToolkitLayouts : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        std::strcpy(g->UILanguage, "ENGLISH");
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile(EnglishFile().c_str(), false, entries), 0);
        SetLanguageTable(entries);
        ToolkitSetBundlePathOverride(PluginBundle());
        ToolkitSetDarkOverride(false);
        ToolkitSetDisplayAreaOverride(wxRect(0, 0, 1600, 1200));
        dialog_ = sADMDialog->Create(nullptr, "Layout Test", 16999, 0, nullptr, nullptr, 0);
    }
    void TearDown() override {
        if (dialog_) delete ToWxDialog(dialog_);
        ToolkitSetDisplayAreaOverride(std::nullopt);
        ToolkitSetDarkOverride(std::nullopt);
        ToolkitSetBundlePathOverride("");
        FreeLanguageTable();
        g = saved_;
    }
    int32_t Build(DialogID id) {
        return QVGuard([&] { MakeDialog(dialog_, id); });
    }
    ADMDialogRef dialog_ = nullptr;
    Globals* saved_ = nullptr;
    std::unique_ptr<Globals> block_;
};

TEST_F(ToolkitLayouts, EveryLayoutBuildsItsSizeCentredWithTheItemsOfItsTable) {
    // The item counts of the index for the layouts whose dialogs this build has.
    const std::map<int, int> indexCounts = {{19, 12}, {24, 5}, {25, 4}, {26, 2}, {33, 4}};
    int layouts = 0;
    for (DialogID id = 0; id <= kDialogIDMax; ++id) {
        if (!sDialogCaption[id][0]) continue;
        ++layouts;
        SCOPED_TRACE("DialogID " + std::to_string(id));
        delete ToWxDialog(dialog_);
        dialog_ = sADMDialog->Create(nullptr, "Layout Test", 16999, 0, nullptr, nullptr, 0);
        ASSERT_EQ(Build(id), 0);
        ADMRect local{}, bounds{};
        sADMDialog->GetLocalRect(dialog_, &local);
        EXPECT_EQ(local.right, static_cast<int32_t>(sDialogWidth[id]));
        EXPECT_EQ(local.bottom, static_cast<int32_t>(sDialogHeight[id]));
        sADMDialog->GetBoundsRect(dialog_, &bounds);
        // Centred on the workspace {4, 4, 1588, 1168}.
        EXPECT_NEAR((bounds.left + bounds.right) / 2, (4 + 1588) / 2, 1);
        EXPECT_NEAR((bounds.top + bounds.bottom) / 2, (4 + 1168) / 2, 1);
        if (auto it = indexCounts.find(id); it != indexCounts.end()) {
            EXPECT_EQ(DialogItemCount(id), it->second);
        }
        int items = 0;
        for (wxWindow* child : ToWxDialog(dialog_)->GetChildren())
            if (WxItemOfControl(child)) ++items;
        EXPECT_EQ(items, DialogItemCount(id));
        for (int i = 0; i < DialogItemCount(id); ++i) {
            const DialogItemRecord& rec = sDialogItemList[id][i];
            ADMItemRef item = sADMDialog->GetItem(dialog_, rec.itemID);
            ASSERT_NE(item, nullptr) << "item " << rec.itemID;
            EXPECT_STREQ(sADMItem->GetItemType(item), rec.itemType) << "item " << rec.itemID;
            // Never a raw tag in front of the user.
            EXPECT_EQ(ItemText(item).rfind("<k", 0), std::string::npos)
                << "item " << rec.itemID << ": " << ItemText(item);
        }
        char title[256];
        std::snprintf(title, sizeof title, "%s", ToWxDialog(dialog_)->GetTitle().utf8_str().data());
        if (DialogItemCount(id) > 0) {
            EXPECT_EQ(std::string(title).rfind("<k", 0), std::string::npos) << title;
        }
    }
    EXPECT_EQ(layouts, 50);
}

// What a user reads of every layout that has items, in both shipped
// languages: the caption and every item's text, never a raw tag.
TEST_F(ToolkitLayouts, NoLayoutShowsARawTagInEitherLanguage) {
    for (const char* language : {"ENGLISH", "JAPANESE"}) {
        std::strcpy(g->UILanguage, language);
        std::vector<LanguageEntry> entries;
        const std::string file = std::string(TRV_DATA_DIR) + "/plugin/Language/" +
                                 (std::strcmp(language, "JAPANESE") == 0 ? "MacJapanese.tfd" : "MacEnglish.tfd");
        ASSERT_EQ(ReadLanguageFile(file.c_str(), false, entries, SystemEncodingForLanguage(language)), 0);
        SetLanguageTable(entries);
        for (DialogID id = 0; id <= kDialogIDMax; ++id) {
            if (DialogItemCount(id) == 0) continue;
            SCOPED_TRACE(std::string(language) + " DialogID " + std::to_string(id));
            delete ToWxDialog(dialog_);
            dialog_ = sADMDialog->Create(nullptr, "Layout Test", 16999, 0, nullptr, nullptr, 0);
            ASSERT_EQ(Build(id), 0);
            const std::string title = ToWxDialog(dialog_)->GetTitle().utf8_string();
            EXPECT_FALSE(title.empty());
            EXPECT_EQ(title.find("<k"), std::string::npos) << title;
            for (int i = 0; i < DialogItemCount(id); ++i) {
                const DialogItemRecord& rec = sDialogItemList[id][i];
                const std::string text = ItemText(sADMDialog->GetItem(dialog_, rec.itemID));
                EXPECT_EQ(text.find("<k"), std::string::npos) << "item " << rec.itemID << ": " << text;
            }
        }
    }
}

TEST_F(ToolkitLayouts, ATagTheLanguageLacksShowsItsEnglishText) {
    // A Japanese table that has none of the introduction's texts.
    std::vector<LanguageEntry> japanese(1);
    std::strcpy(japanese[0].Section, "[COMMON]");
    std::strcpy(japanese[0].Tag, "<kCancelButton>");
    std::strcpy(japanese[0].Text, "Torikeshi");
    SetLanguageTable(japanese);
    ASSERT_EQ(Build(33), 0);
    EXPECT_EQ(ItemText(sADMDialog->GetItem(dialog_, 2)), "Torikeshi");
    EXPECT_EQ(ItemText(sADMDialog->GetItem(dialog_, 1)), "Set Up the Plotter...");
    EXPECT_EQ(ToWxDialog(dialog_)->GetTitle(), "Welcome to Trevani");
}

TEST_F(ToolkitLayouts, UnknownLayoutsAndMenusRaiseAndBuildNothing) {
    EXPECT_EQ(Build(55), kQVUnknownErr);
    EXPECT_EQ(QVGuard([&] { ResizeDialog(dialog_, 4, {10, 10}); }), kQVUnknownErr);
    EXPECT_EQ(QVGuard([&] { PopupInit(dialog_, 1, "", 999, true); }), kQVUnknownErr);
    EXPECT_TRUE(ToWxDialog(dialog_)->GetChildren().empty());
}

TEST_F(ToolkitLayouts, FittingShrinksTextsToTheirWidthAndListBoxesToWholeRows) {
    auto make = [&](int32_t id, const char* type, ADMRect r) {
        ADMItemRef item = sADMDialog->CreateItem(dialog_, id, type, &r, nullptr, nullptr, 0);
        sADMItem->SetBoundsRect(item, &r);
        return item;
    };
    ADMItemRef list = make(5, kADMListBoxType, {10, 10, 110, 110});
    AdjustBounds(list, kADMListBoxType, 0);
    ADMRect r{};
    sADMItem->GetBoundsRect(list, &r);
    EXPECT_EQ(r.bottom, 110 - (((100 - 6) % 19) + 2));

    for (uint16_t fit : {0, 1}) {
        ADMItemRef text = make(6 + fit, kADMTextStaticType, {10, 150, 210, 166});
        sADMItem->SetText(text, "Short");
        ADMPoint best{};
        sADMItem->GetBestSize(text, &best);
        AdjustBounds(text, kADMTextStaticType, fit);
        sADMItem->GetBoundsRect(text, &r);
        EXPECT_EQ(r.right - r.left, fit ? 200 : best.h) << "fit option " << fit;
    }
    // A spin edit from a layout keeps its design size.
    ADMItemRef spin = make(9, kADMSpinEditType, {10, 200, 110, 216});
    EXPECT_EQ(ToWxItem(spin)->Control()->GetSize(), wxSize(100, 16));
}

// How many lines the block writes to standard error that contain `what`:
// GTK writes its warnings there.
int ErrorLinesWhile(const char* what, const std::function<void()>& block) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    if (!capture) return -1;
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    block();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::rewind(capture);
    int count = 0;
    char line[1024];
    while (std::fgets(line, sizeof line, capture))
        if (std::strstr(line, what)) ++count;
    std::fclose(capture);
    return count;
}

// The layouts' check boxes are 16 pixels high: GTK's mark with its padding
// must fit in that, or GTK measures it below its least size and warns.
TEST_F(ToolkitLayouts, ACheckBoxMarkFitsTheLayoutsSixteenPixels) {
    const int warnings = ErrorLinesWhile("min-size", [&] {
        ADMRect r{10, 10, 90, 26};
        ADMItemRef check = sADMDialog->CreateItem(dialog_, 41, kADMTextCheckBoxType, &r, nullptr, nullptr, 0);
        ASSERT_NE(check, nullptr);
        sADMItem->SetText(check, "Mirror");
        wxWindow* window = ToWxDialog(dialog_);
        window->Show();
        toolkittest::WaitUntilPainted(window);
        window->Hide();
    });
    EXPECT_EQ(warnings, 0);
}

// A layout is fitted again after a resize, in the same dialog, from what the
// first fitting measured: every button and box must come out as a fitting
// of its own in a dialog of its own would make it, whatever was fitted in
// the dialog before it (same text at another size or type, another text at
// the same size, the same item fitted twice).
TEST_F(ToolkitLayouts, FittingInADialogThatFittedOthersGivesWhatAFreshDialogGives) {
    const std::string longText(60, 'W');
    struct Case {
        const char* name;
        const char* type;
        std::string text;
        ADMRect r;
    };
    const std::vector<Case> cases = {
        {"check box", kADMTextCheckBoxType, "Mirror", {10, 10, 110, 26}},
        {"same check box again", kADMTextCheckBoxType, "Mirror", {10, 10, 110, 26}},
        {"same text, narrower", kADMTextCheckBoxType, "Mirror", {10, 10, 40, 26}},
        {"same text, taller", kADMTextCheckBoxType, "Mirror", {10, 10, 40, 50}},
        {"same size, text too long", kADMTextCheckBoxType, longText, {10, 10, 110, 26}},
        {"same text as a radio button", kADMTextRadioButtonType, "Mirror", {10, 10, 110, 26}},
        {"radio button, narrower", kADMTextRadioButtonType, "Mirror", {10, 10, 40, 26}},
        {"same text as a push button", kADMTextPushButtonType, "Mirror", {10, 10, 110, 26}},
        {"push button, text too long", kADMTextPushButtonType, longText, {10, 10, 110, 26}},
        {"text differing at its end", kADMTextCheckBoxType, "Mirrors and more", {10, 10, 110, 26}},
    };
    struct Fitted {
        ADMRect r;
        int32_t font;
    };
    auto fit = [](ADMDialogRef dialog, int32_t id, const Case& c) {
        ADMItemRef item = sADMDialog->CreateItem(dialog, id, c.type, &c.r, nullptr, nullptr, 0);
        sADMItem->SetBoundsRect(item, &c.r);
        sADMItem->SetText(item, c.text.c_str());
        AdjustBounds(item, c.type, 0);
        Fitted f{};
        sADMItem->GetBoundsRect(item, &f.r);
        f.font = sADMItem->GetFont(item);
        return f;
    };
    int32_t id = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ADMDialogRef fresh = sADMDialog->Create(nullptr, "Fresh", 16998, 0, nullptr, nullptr, 0);
        ASSERT_NE(fresh, nullptr);
        const Fitted alone = fit(fresh, 1, c);
        delete ToWxDialog(fresh);
        const Fitted shared = fit(dialog_, id++, c);
        EXPECT_EQ(shared.r.left, alone.r.left);
        EXPECT_EQ(shared.r.right, alone.r.right);
        EXPECT_EQ(shared.r.top, alone.r.top);
        EXPECT_EQ(shared.r.bottom, alone.r.bottom);
        EXPECT_EQ(shared.font, alone.font);
    }
    // Each case above fits (or not) as its text says, so the table tries both ways.
    const Fitted tooLong = fit(dialog_, id++, cases[4]);
    const Fitted fits = fit(dialog_, id++, cases[0]);
    EXPECT_EQ(tooLong.font, 2);
    EXPECT_EQ(fits.font, 0);
    EXPECT_LT(fits.r.right, cases[0].r.right);
    // Only the fitted items stay: no probe is left in the dialog.
    int items = 0;
    for (wxWindow* child : ToWxDialog(dialog_)->GetChildren())
        if (WxItemOfControl(child)) ++items;
    EXPECT_EQ(items, id - 50);
}

TEST_F(ToolkitLayouts, PopupListsFillFromTheMenuTablesAndSelectTheCurrentText) {
    ADMRect r{10, 10, 150, 30};
    sADMDialog->CreateItem(dialog_, 40, kADMPopupListType, &r, nullptr, nullptr, 0);
    ASSERT_EQ(QVGuard([&] { PopupInit(dialog_, 40, Tag2Msg("<kUnitMm>"), 162, true); }), 0);
    ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(dialog_, 40));
    ASSERT_EQ(sADMList->NumberOfEntries(list), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(sADMEntry->GetID(sADMList->IndexEntry(list, i)), i + 1);
    EXPECT_EQ(sADMList->GetActiveEntry(list), sADMList->IndexEntry(list, 1));

    // A command not among the model's: the first is chosen and becomes the setting.
    std::strcpy(g->CommandList[0].Tag, "<ZRL-IIc>");
    std::strcpy(g->CommandList[1].Tag, "<ZRL-IIIc>");
    std::strcpy(g->Command, "<Gone>");
    ASSERT_EQ(QVGuard([&] { PopupInit(dialog_, 40, g->Command, 129, true); }), 0);
    EXPECT_EQ(sADMList->NumberOfEntries(list), 2);
    EXPECT_EQ(sADMList->GetActiveEntry(list), sADMList->IndexEntry(list, 0));
    EXPECT_STREQ(g->Command, "<ZRL-IIc>");
}

TEST_F(ToolkitLayouts, TheCoatingProductShowsItsOwnLogos) {
    EXPECT_EQ(ChangeRogoID(367), 367);
    std::strcpy(g->ProductName, "Glazvik");
    EXPECT_EQ(ChangeRogoID(136), 497);
    EXPECT_EQ(ChangeRogoID(367), 498);
    EXPECT_EQ(ChangeRogoID(181), 499);
    EXPECT_EQ(ChangeRogoID(300), 300);
}

}  // namespace
