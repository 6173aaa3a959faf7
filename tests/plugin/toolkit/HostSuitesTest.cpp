// The toolkit's calls into the host: alerts, ruler units, the bundle path
// for pictures and the answers path, all through suites acquired from the
// host's basic suite (a small fake host here).
#include "ToolkitTestSupport.h"

#include "toolkit/WxAnswers.h"

#include "AIDocument.h"
#include "AIUser.h"
#include "ArtHostAutomationSuite.h"
#include "SPBasic.h"
#include "SPPlugins.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// What the fake suites read and record. The acquired count is the balance of successful
// acquisitions and releases, and must be back at 0 after each test.
struct FakeHost {
    int16_t rulerUnits = 3;
    std::string lastError;
    std::string bundle;
    std::string answers;
    int acquired = 0;
};
// Global because the suite entries are plain function pointers: their lambdas cannot capture, so
// this is how they share state with the tests.
FakeHost gHost;

// Copies the text only if it fits with its terminator, and otherwise leaves the buffer untouched.
// "ja_JP" needs 6 bytes, so a length of 5 gives the error.
SPErr Copy(const std::string& text, char* buf, size_t len) {
    if (text.size() + 1 > len) return kBufferTooSmallErr;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return kNoErr;
}

const AIUserSuite kUser = [] {
    // Zeroed first, so entries not filled in below are null. A toolkit call that starts to use
    // another entry needs it added here.
    AIUserSuite s{};
    s.ErrorAlert = [](const char* text) -> SPErr {
        gHost.lastError = text;
        return kNoErr;
    };
    s.GetUILanguageCode = [](char* code, size_t len) { return Copy("ja_JP", code, len); };
    return s;
}();
const AIDocumentSuite kDocument = [] {
    AIDocumentSuite s{};
    s.GetDocumentRulerUnits = [](int16_t* units) -> SPErr {
        *units = gHost.rulerUnits;
        return kNoErr;
    };
    s.SetDocumentRulerUnits = [](int16_t units) -> SPErr {
        // The unit test relies on this refusal: a 0 passed on for an unmapped unit must not
        // overwrite the current units.
        if (units < 1 || units > 7) return kBadParameterErr;
        gHost.rulerUnits = units;
        return kNoErr;
    };
    return s;
}();
const SPPluginsSuite kPlugins = {[](SPPluginRef, char* path, size_t len) { return Copy(gHost.bundle, path, len); }};
const ArtHostAutomationSuite kAutomation = {[](char* buf, size_t len) { return Copy(gHost.answers, buf, len); },
                                            [](bool* yes) -> SPErr {
                                                *yes = false;
                                                return kNoErr;
                                            },
                                            [](const char*) -> SPErr { return kNoErr; }};

// Keyed by std::string so that names are compared by their text, not by the address of the literal
// the caller passes.
const std::map<std::string, const void*> kSuites = {
    {kAIUserSuite, &kUser},
    {kAIDocumentSuite, &kDocument},
    {kSPPluginsSuite, &kPlugins},
    {kArtHostAutomationSuite, &kAutomation},
};

SPBasicSuite MakeBasic() {
    SPBasicSuite b{};
    b.AcquireSuite = [](const char* name, int32_t, const void** suite) -> SPErr {
        auto it = kSuites.find(name);
        *suite = it == kSuites.end() ? nullptr : it->second;
        // Returns before the count goes up, as a suite that was not found is not to be released
        // either.
        if (!*suite) return kSPSuiteNotFoundError;
        ++gHost.acquired;
        return kNoErr;
    };
    b.ReleaseSuite = [](const char*, int32_t) -> SPErr {
        --gHost.acquired;
        return kNoErr;
    };
    return b;
}
const SPBasicSuite kBasic = MakeBasic();

class ToolkitHostSuites : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset before the fake host is installed, so that no unit, text or count of an earlier
        // test is seen by this one.
        gHost = {};
        ToolkitSetHostBasicSuite(&kBasic);
    }
    void TearDown() override {
        ToolkitSetHostBasicSuite(nullptr);
        WxSetAnswersFile("");
        // Checked last, after the host and the answers file have been reset, so that releases made
        // by those calls are counted too.
        EXPECT_EQ(gHost.acquired, 0) << "every host suite acquired is released again";
    }
};

TEST_F(ToolkitHostSuites, AppUnitsMapBetweenADMAndRulerCodes) {
    // Pairs of ADM unit and ruler unit. Each is tested both ways: ADM 1 must set ruler 3, and
    // ruler 3 must read back as ADM 1.
    const std::pair<int32_t, int16_t> table[] = {{1, 3}, {2, 1}, {3, 5}, {4, 2}, {5, 4}, {8, 7}, {10, 6}};
    for (const auto& [adm, ruler] : table) {
        sADMBasic->SetAppUnits(0, adm);
        EXPECT_EQ(gHost.rulerUnits, ruler) << "ADM " << adm;
        EXPECT_EQ(sADMBasic->GetAppUnits(0), adm) << "ruler " << ruler;
    }
    gHost.rulerUnits = 5;
    for (int32_t unmapped : {0, 6, 7, 9, 11}) {
        sADMBasic->SetAppUnits(0, unmapped);  // host 0: refused, units stay
        EXPECT_EQ(gHost.rulerUnits, 5) << unmapped;
    }
}

TEST_F(ToolkitHostSuites, ErrorAlertsReachTheHostDecoded) {
    sADMBasic->ErrorAlert("Caf\x8E closed");  // Mac Roman e-acute
    EXPECT_EQ(gHost.lastError, "Caf\xC3\xA9 closed");
}

TEST_F(ToolkitHostSuites, LanguageCodeIsBounded) {
    // The code takes 6 of the 8 bytes with its terminator. The last byte keeps its 'x' only if the
    // toolkit does not fill or write past what it needs.
    char code[8];
    std::memset(code, 'x', sizeof code);
    sADMHost->GetADMLanguageCode(code);
    EXPECT_STREQ(code, "ja_JP");
    EXPECT_EQ(code[7], 'x');
}

TEST_F(ToolkitHostSuites, PicturesComeFromTheBundleTheHostNames) {
    REQUIRE_WX();
    gHost.bundle = toolkittest::PictureBundle();
    ToolkitSetDarkOverride(false);
    const wxBitmap picture = ToolkitLoadPicture(nullptr, 502);
    // Cleared before the assertion, which leaves the test when it fails and would otherwise carry
    // the override into later tests.
    ToolkitSetDarkOverride(std::nullopt);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetWidth(), 16);
    EXPECT_FALSE(ToolkitLoadPicture(nullptr, 0).IsOk());
}

TEST_F(ToolkitHostSuites, TheHostsAnswersFileDrivesModalDialogs) {
    REQUIRE_WX();
    gHost.answers = std::string(TRV_FIXTURES_DIR) + "/toolkit/answers-custom-end.json";
    auto init = [](ADMDialogRef dialog) -> ADMErr {
        // The only item has ID 8, and Modal is expected to return 8: the dialog ends through this
        // item by the answers file, with nobody clicking.
        const ADMRect r{10, 10, 80, 34};
        sADMDialog->CreateItem(dialog, 8, kADMTextPushButtonType, &r, nullptr, nullptr, 0);
        return 0;
    };
    EXPECT_EQ(sADMDialog->Modal(nullptr, "Host Answers", 16991, 0, init, nullptr, 0), 8);
    EXPECT_TRUE(WxRunIsUnattended());
}

}  // namespace
