// Texts cross the toolkit in the system encoding of the UI language, decoded
// with iconv and never through the process locale.
#include "ToolkitTestSupport.h"

#include "core/Globals.h"

#include <clocale>
#include <cstring>
#include <memory>

namespace {

class ToolkitTextEncoding : public ::testing::Test {
  protected:
    void SetUp() override {
        block_ = std::make_unique<Globals>();
        previous_ = g;
        g = block_.get();
    }
    void TearDown() override { g = previous_; }
    void Language(const char* name) { std::strcpy(g->UILanguage, name); }
    std::unique_ptr<Globals> block_;
    Globals* previous_ = nullptr;
};

struct DecodeCase {
    const char* language;
    const char* bytes;
    const wchar_t* text;
};

TEST_F(ToolkitTextEncoding, DecodesUtf8FirstElseTheLanguagesEncoding) {
    std::setlocale(LC_ALL, "C");
    const DecodeCase cases[] = {
        {"ENGLISH", "Z\xC3\xBCrich", L"Z\u00FCrich"},  // valid UTF-8
        {"ENGLISH", "\xEF\xBB\xBFplain", L"plain"},    // byte-order mark skipped
        {"ENGLISH",
         "Z\x9F"
         "rich",
         L"Z\u00FCrich"},                          // Mac Roman
        {"ENGLISH", "\xA5 list", L"\u2022 list"},  // Mac Roman bullet
        {"RUSSIAN", "\x80\x81", L"\u0410\u0411"},  // Mac Cyrillic
        {"JAPANESE", "\x82\xA0", L"\u3042"},       // CP932 hiragana a
    };
    for (const DecodeCase& c : cases) {
        Language(c.language);
        EXPECT_EQ(ToolkitDecodeText(c.bytes), wxString(c.text)) << c.language << " " << c.bytes;
    }
}

TEST_F(ToolkitTextEncoding, TextsGoBackInTheSystemEncodingCutOnCharacters) {
    Language("ENGLISH");
    EXPECT_EQ(ToolkitEncodeText(wxString(L"Z\u00FCrich")),
              "Z\x9F"
              "rich");
    Language("JAPANESE");
    const std::string sjis = ToolkitEncodeText(wxString(L"a\u3042\u3044"));
    EXPECT_EQ(sjis, "a\x82\xA0\x82\xA2");
    char out[5];
    ToolkitCopyOut(sjis, out, sizeof out);
    EXPECT_STREQ(out, "a\x82\xA0");  // the second character would not fit whole
}

}  // namespace
