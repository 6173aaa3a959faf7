// Error frames, the error and caution tables and the texts of error alerts.
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "SPTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Raising zero returns normally, so a result code can be handed to QVException without testing it
// first. The guard must also have closed its frame afterwards.
TEST(ErrorFrameTest, ZeroNeverLeaves) {
    bool after = false;
    int32_t code = QVGuard([&] {
        QVException(0);
        after = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(after);
    EXPECT_EQ(QVCurrentExceptionFrame(), nullptr);
}

TEST(ErrorFrameTest, RaiseLeavesAtOnceWithTheCode) {
    bool after = false;
    int32_t code = QVGuard([&] {
        QVException(28682);
        after = true;
    });
    EXPECT_EQ(code, 28682);
    EXPECT_FALSE(after);
    // The last code stays readable after the frame that caught it has been closed.
    EXPECT_EQ(QVLastExceptionCode(), 28682);
    EXPECT_EQ(QVCurrentExceptionFrame(), nullptr);
}

// A guard stops the raise and returns its code; it does not pass it on by itself. The outer body
// goes on after inner() and fails only because it raises the returned code again. The trail
// therefore holds "inner" and "outer got ...", and neither of the "after" entries.
TEST(ErrorFrameTest, NestedFailureTravelsOutward) {
    std::vector<std::string> trail;
    auto inner = [&] {
        return QVGuard([&] {
            trail.push_back("inner");
            QVException(SP_FOURCC('S', 'T', 'O', 'P'));
            trail.push_back("inner after");
        });
    };
    int32_t outer = QVGuard([&] {
        int32_t code = inner();
        trail.push_back("outer got " + std::to_string(code));
        QVException(code);
        trail.push_back("outer after");
    });
    EXPECT_EQ(outer, SP_FOURCC('S', 'T', 'O', 'P'));
    EXPECT_EQ(trail, (std::vector<std::string>{"inner", "outer got " + std::to_string(SP_FOURCC('S', 'T', 'O', 'P'))}));
    EXPECT_EQ(QVCurrentExceptionFrame(), nullptr);
}

// Closing the inner frame must make the outer one current again. The raise that follows shows it:
// it has to end in the outer guard, which returns 28693.
TEST(ErrorFrameTest, InnerFrameClosedOnTheNormalPathLeavesTheOuterOpen) {
    int32_t code = QVGuard([] {
        QVExceptionInfo* outer = QVCurrentExceptionFrame();
        EXPECT_EQ(QVGuard([] {}), 0);
        EXPECT_EQ(QVCurrentExceptionFrame(), outer);
        QVException(28693);
    });
    EXPECT_EQ(code, 28693);
}

// With no guard open, QVException simply returns and execution goes on, so code that relies on
// leaving must run inside QVGuard. The first check makes sure that no frame is left over from an
// earlier test.
TEST(ErrorFrameTest, WithoutAFrameARaiseIsLost) {
    ASSERT_EQ(QVCurrentExceptionFrame(), nullptr);
    bool after = false;
    QVException(28682);
    after = true;
    EXPECT_TRUE(after);
}

// A body may return a code instead of raising it, and the guard reports it in the same way.
TEST(ErrorFrameTest, BodyResultIsRaised) {
    EXPECT_EQ(QVGuard([] { return 28723; }), 28723);
    EXPECT_EQ(QVGuard([] { return 0; }), 0);
}

TEST(ErrorTableTest, FirstRowWins) {
    struct {
        int32_t code;
        const char* tag;
    } cases[] = {
        {28673, "<kReadTimeOverMsg>"},
        {28679, "<kUserCanceledMsg>"},
        {static_cast<int32_t>(SP_FOURCC('S', 'T', 'O', 'P')), "<kCanceledErrMsg>"},
        {static_cast<int32_t>(SP_FOURCC('D', 'H', 'U', 'H')), "<kMemFullErrMsg>"},
        {221, "<kBitmapFontErrMsg>"},
        {28702, "The language file used by Trevani is not found."},
        {-6987, "<kUSBHardwareErrMsg>"},
        {28696, "<kUSBHardwareErrMsg>"},
        {-19, "<kReadTimeOverMsg>"},
        {28753, "<kTimeoutMsg>"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(ErrorTagOf(c.code), nullptr) << c.code;
        EXPECT_STREQ(ErrorTagOf(c.code), c.tag) << c.code;
    }
    // Codes without a row give null, among them zero and numbers that lie between codes with rows.
    for (int32_t missing : {28705, 28706, 28741, 0, -6917}) EXPECT_EQ(ErrorTagOf(missing), nullptr) << missing;
}

TEST(CautionTableTest, IdentifiersWithoutARowHaveNoText) {
    EXPECT_STREQ(CautionTagOf(0), "<kOffscaleMsg>");
    EXPECT_STREQ(CautionTagOf(52), "<kJsonFileReadingErrMsg>");
    EXPECT_STREQ(CautionTagOf(90), "<kRavlinRunningMsg>");
    EXPECT_STREQ(CautionTagOf(92), "<kPresetNotSupportMacOSCautionMsg>");
    // 34, 57 and 62 are gaps inside the range, while 93 and -1 lie just outside it.
    for (CautionID missing : {34, 57, 62, 93, -1}) EXPECT_EQ(CautionTagOf(missing), nullptr) << missing;
    // Caution reports an identifier without a row by returning false.
    EXPECT_FALSE(Caution(34));
}

// The second argument holds one letter for each conversion, in order: "fs" accepts "%.1f mm of %s"
// and "sf" refuses it. Widths and precisions are allowed, "%%" does not count, and "u" also covers
// %x. "%*d" is refused, as the star would take an argument of its own.
TEST(FormatCheckTest, ExactlyTheExpectedConversions) {
    struct {
        const char* format;
        const char* expected;
        bool ok;
    } cases[] = {
        {"Error %d", "d", true},       {"Error (%5d) %%", "d", true},  {"%ld", "l", true}, {"%s", "d", false},
        {"%d %d", "d", false},         {"no number", "d", false},      {"%n", "d", false}, {"%*d", "d", false},
        {"%.1f mm of %s", "fs", true}, {"%.1f mm of %s", "sf", false}, {"%", "d", false},  {"%x", "u", true},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatHasConversions(c.format, c.expected), c.ok) << c.format;
}

// The alert text comes from the table through the language file.
class AlertTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        block_ = std::make_unique<Globals>();
        saved_ = g;
        // The tests run on a fresh Globals block; TearDown must put the old pointer back, because
        // block_ is destroyed with the fixture.
        g = block_.get();
    }
    void TearDown() override {
        FreeLanguageTable();
        g = saved_;
    }
    void Language(std::vector<std::pair<const char*, const char*>> texts) {
        std::vector<LanguageEntry> entries;
        for (auto& [tag, text] : texts) {
            LanguageEntry e{};
            std::strcpy(e.Section, "[ERROR]");
            std::strcpy(e.Tag, tag);
            std::strcpy(e.Text, text);
            entries.push_back(e);
        }
        SetLanguageTable(entries);
    }
    std::string Text(int32_t code) {
        char out[512];
        ErrorAlertText(code, out, sizeof out);
        return out;
    }
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
};

// Four ways to a text: 28693 has a row and a translation, 28705 has no row and gets the numbered
// format, 28702 has plain text in its row, and 28682 has a row whose tag is not in this language
// table.
TEST_F(AlertTextTest, RowTextOrNumberedFallback) {
    Language({{"<kPortNotFoundMsg>", "The port was not found."}, {"<kErrorMsg>", "Error %d occurred."}});
    EXPECT_EQ(Text(28693), "The port was not found.");
    EXPECT_EQ(Text(28705), "Error 28705 occurred.");
    EXPECT_EQ(Text(28702), "The language file used by Trevani is not found.");
    // A missing translation shows the tag itself.
    EXPECT_EQ(Text(28682), "<kUnknownErrorMsg>");
}

// A format from the language file is used only if it takes exactly one %d; otherwise the built-in
// "Error " and the number are shown. "Error" without a conversion is refused too, since the number
// would be lost.
TEST_F(AlertTextTest, ForeignConversionsInTheFormatAreNotUsed) {
    for (const char* bad : {"Error %s", "Error %d %d", "Error %n", "Error"}) {
        Language({{"<kErrorMsg>", bad}});
        EXPECT_EQ(Text(-12345), "Error -12345") << bad;
    }
}

}  // namespace
