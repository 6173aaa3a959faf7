// The plot pipeline's progress window: texts made from the language table,
// each sent to the host once while it stays the same, and a window closed
// only when one is open.
#include "PlotHostFixture.h"
#include "core/Language.h"
#include "core/PlotProgress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class PlotProgressTest : public PlotHostFixture {
  protected:
    void SetUp() override {
        PlotHostFixture::SetUp();
        ResetPlotProgress();
        SetLanguageTable({{"[PROGRESS]", "<kSortMsg>", "Sorting %d%%"}, {"[PROGRESS]", "<kCopyMsg>", "%d of %d"}});
    }
    void TearDown() override {
        FreeLanguageTable();
        ResetPlotProgress();
        PlotHostFixture::TearDown();
    }
    // What the host was sent since `from` entries of its log.
    std::vector<std::string> SentSince(size_t from) const {
        const std::vector<std::string>& log = host_->progressLog();
        return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
    }
    static void Text(const char* tag, std::vector<int32_t> values) {
        PlotProgressText(tag, static_cast<int32_t>(values.size()), values.data());
    }
};

TEST_F(PlotProgressTest, WhatTheHostIsSent) {
    const struct {
        const char* name;
        std::function<void()> calls;
        std::vector<std::string> sent;
    } cases[] = {
        {"the language text as the format", [] { Text("<kSortMsg>", {40}); }, {"text:Sorting 40%"}},
        {"two values",
         [] {
             Text("<kCopyMsg>", {3, 9});
         },
         {"text:3 of 9"}},
        {"values that do not fit the text follow it",
         [] {
             Text("<kSortMsg>", {1, 2});
         },
         {"text:Sorting %d%% 1 2"}},
        {"a tag without a text shows the tag", [] { Text("<kNoSuchMsg>", {7}); }, {"text:<kNoSuchMsg> 7"}},
        {"the same text is sent once",
         [] {
             for (int i = 0; i < 3; ++i) Text("<kSortMsg>", {40});
         },
         {"text:Sorting 40%"}},
        {"a changed value is sent",
         [] {
             Text("<kSortMsg>", {40});
             Text("<kSortMsg>", {41});
         },
         {"text:Sorting 40%", "text:Sorting 41%"}},
        {"a text shown elsewhere in between sends it again",
         [] {
             Text("<kSortMsg>", {40});
             PlotProgressTextShownElsewhere();
             Text("<kSortMsg>", {40});
             Text("<kSortMsg>", {40});
         },
         {"text:Sorting 40%", "text:Sorting 40%"}},
        {"a closed window gets the same text again",
         [] {
             Text("<kSortMsg>", {40});
             PlotProgressClose();
             Text("<kSortMsg>", {40});
         },
         {"text:Sorting 40%", "close", "text:Sorting 40%"}},
        {"an update opens the window",
         [] {
             PlotProgressUpdate(1, 4);
             PlotProgressClose();
         },
         {"update:1/4", "close"}},
        {"no window, nothing to close",
         [] {
             PlotProgressClose();
             PlotProgressClose();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlotProgress();
        const size_t before = host_->progressLog().size();
        c.calls();
        EXPECT_EQ(SentSince(before), c.sent);
    }
}

// A host that did not see the last texts (a new one in tests) gets them again
// after the reset, and no close for a window it never opened.
TEST_F(PlotProgressTest, ResetForgetsTheWindowAndItsText) {
    const size_t before = host_->progressLog().size();
    Text("<kSortMsg>", {40});
    ResetPlotProgress();
    Text("<kSortMsg>", {40});
    ResetPlotProgress();
    PlotProgressClose();
    EXPECT_EQ(SentSince(before), (std::vector<std::string>{"text:Sorting 40%", "text:Sorting 40%"}));
}

// The language table holds the interface's own encoding (Shift JIS in
// Japanese); the host shows UTF-8, so a text sent as it stands would show
// as nothing.
TEST_F(PlotProgressTest, AJapaneseTextReachesTheHostInUtf8) {
    char was[sizeof g->UILanguage];
    std::memcpy(was, g->UILanguage, sizeof was);
    std::strcpy(g->UILanguage, "JAPANESE");
    // "並べ替え %d%%" in CP932.
    SetLanguageTable({{"[PROGRESS]", "<kSortMsg>", "\x95\xc0\x82\xd7\x91\xd6\x82\xa6 %d%%"}});
    const size_t before = host_->progressLog().size();
    Text("<kSortMsg>", {40});
    PlotProgressClose();
    Text("<kSortMsg>", {40});
    std::memcpy(g->UILanguage, was, sizeof was);
    EXPECT_EQ(SentSince(before), (std::vector<std::string>{"text:\u4e26\u3079\u66ff\u3048 40%", "close",
                                                           "text:\u4e26\u3079\u66ff\u3048 40%"}));
}

}  // namespace
