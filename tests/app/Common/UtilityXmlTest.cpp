// XML copies and files of objects: what is written reads back equal, copies
// share nothing with their source, and failures go where each helper says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Common/LogOut.h"
#include "Common/Utility.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Common::Utility;
using JsonAccess::Data::LayerList;
using JsonAccess::Data::LayerListJson;
using JsonAccess::Data::PresetInfoJson;
namespace XmlForm = Common::XmlForm;

namespace {

// Binary mode keeps carriage returns and any leading byte-order mark as they are on disk. A file
// that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Joins the text of each regular file below the folder at any depth, and gives an empty string
// when the folder does not exist. The iterator promises no order, so callers should only search
// the result for substrings.
std::string logsOf(const fs::path& dir) {
    std::string all;
    if (!fs::exists(dir)) return all;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) all += readAll(e.path());
    return all;
}

std::shared_ptr<LayerList> layer(const std::optional<std::string>& id, const std::optional<std::string>& name) {
    auto l = std::make_shared<LayerList>();
    l->LayerId = id;
    l->LayerName = name;
    return l;
}

class UtilityXmlTest : public ::testing::Test {
  protected:
    // The log target is a process-wide singleton, so each test points it at its own temporary
    // home. Without this, log searches would also see entries of other tests.
    void SetUp() override {
        logDir_ = home_.path() / "logs";
        Common::LogOut::Instance().UseLogDir(logDir_.string());
    }
    trvtest::TempHome home_;
    fs::path logDir_;
};

// Each text is used as both LayerId and LayerName. The name is compared directly and the id
// through the JSON comparison of the whole object. A missing value must stay missing and not turn
// into an empty text.
TEST_F(UtilityXmlTest, TextsOfEveryKindComeBackUnchanged) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"plain", "Layer 1"},
        {"empty", ""},
        {"no value", std::nullopt},
        {"only spaces", "   "},
        {"line ends and tabs", "a\r\nb\nc\rd\te"},
        {"markup characters", "<a href=\"x\">&amp;</a> 'q'"},
        {"control character", "bell\x07here"},
        {"Japanese and emoji", "\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC \xF0\x9F\x98\x80"},
        {"looks like a number", "0012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerListJson list;
        list.LayerLists->push_back(layer(c.text, c.text));
        const std::string xml = Utility::SerializeXmlData(list);
        const auto back = Utility::DeserializeXmlData<LayerListJson>(xml);
        ASSERT_NE(back, nullptr) << xml;
        // Stops the test before the index below could reach into an empty list.
        ASSERT_EQ(back->LayerLists->size(), 1u);
        EXPECT_EQ((*back->LayerLists)[0]->LayerName, c.text);
        EXPECT_EQ(XmlForm::ToJson(*back), XmlForm::ToJson(list));
    }
    // Checked once after the loop, so an error logged by any of the cases fails here.
    EXPECT_EQ(logsOf(logDir_).find("[error]"), std::string::npos);
}

TEST_F(UtilityXmlTest, AWholePresetReadsBackEqualWithItsNumbersExact) {
    const auto preset =
        PresetInfoJson::ReadFromJson(std::string(TRV_FIXTURES_DIR) + "/app/presetfolder/20261218103015123.json");
    ASSERT_NE(preset, nullptr);
    // Adds nested members with whole numbers, fractions and a small exponent, plus a bool and a
    // null, so the round trip covers free-form JSON as well as the fixture's members.
    preset->OtherMembers = JsonAccess::Json::parse(R"({"Later key":{"n":[1,2.5,-0.1,1e-7]},"flag":true,"none":null})");
    const std::string xml = Utility::SerializeXmlData(*preset);
    // With a start position of 0, rfind can only match at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << "no byte-order mark before the declaration";
    const auto back = Utility::DeserializeXmlData<PresetInfoJson>(xml);
    ASSERT_NE(back, nullptr);
    // Comparing the dumped text is stricter than comparing values: a 1 that came back as 1.0 would
    // show here.
    EXPECT_EQ(XmlForm::ToJson(*back).dump(), XmlForm::ToJson(*preset).dump());
}

TEST_F(UtilityXmlTest, DeepCopyIsEqualAndSharesNothing) {
    // A null source gives a null copy instead of a failure.
    EXPECT_EQ(Utility::DeepCopy(std::shared_ptr<LayerListJson>()), nullptr);
    auto list = std::make_shared<LayerListJson>();
    list->LayerLists->push_back(layer("20261218103015123", "Cut"));
    list->LayerLists->push_back(layer("20261218103016001", "Crease"));
    const auto copy = Utility::DeepCopy(list);
    ASSERT_NE(copy, nullptr);
    // Comparing shared pointers compares addresses, while the ToJson comparison compares content.
    // The checks go down level by level: the root, the list, the application object and a single
    // layer must all be new objects.
    EXPECT_NE(copy, list);
    EXPECT_EQ(XmlForm::ToJson(*copy), XmlForm::ToJson(*list));
    EXPECT_NE(copy->LayerLists, list->LayerLists);
    EXPECT_NE(copy->Application, list->Application);
    ASSERT_EQ(copy->LayerLists->size(), 2u);
    EXPECT_NE((*copy->LayerLists)[0], (*list->LayerLists)[0]);
    (*copy->LayerLists)[0]->LayerName = "Changed";
    EXPECT_EQ((*list->LayerLists)[0]->LayerName, "Cut") << "changing the copy leaves the source";
}

TEST_F(UtilityXmlTest, TextsThatAreNoObjectsXmlGiveNoneAndALogEntryWithTheText) {
    const std::string good = Utility::SerializeXmlData(LayerListJson());
    struct Case {
        const char* name;
        std::string xml;
    };
    const Case cases[] = {
        {"malformed", "<Ravlin><object>"},
        {"empty", ""},
        {"another root", "<?xml version=\"1.0\"?><Other><object/></Other>"},
        {"unknown element", "<Ravlin><object><widget key=\"a\" value=\"1\"/></object></Ravlin>"},
        {"member without key", "<Ravlin><object><string value=\"x\"/></object></Ravlin>"},
        {"number that is none", "<Ravlin><object><number key=\"ModelType\" value=\"four\"/></object></Ravlin>"},
        {"wrong kind for a member", "<Ravlin><object><string key=\"layerList\" value=\"x\"/></object></Ravlin>"},
        {"root that is no object", "<Ravlin><array/></Ravlin>"},
        {"nesting without end",
         [] {
             // Builds 5000 nested arrays, about 75,000 characters, which are well-formed XML. The
             // refusal therefore has to come from a limit on depth, not from a syntax error.
             std::string deep = "<Ravlin>";
             for (int i = 0; i < 5000; ++i) deep += "<array>";
             for (int i = 0; i < 5000; ++i) deep += "</array>";
             return deep + "</Ravlin>";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the entries of the previous case, so the text found below must come from this
        // one. The log directory is set again because its folder has just been removed.
        fs::remove_all(logDir_);
        Common::LogOut::Instance().UseLogDir(logDir_.string());
        EXPECT_EQ(Utility::DeserializeXmlData<LayerListJson>(c.xml), nullptr);
        const std::string logs = logsOf(logDir_);
        EXPECT_NE(logs.find(Utility::DeserializeFailedText), std::string::npos) << logs;
        // An empty text would be found in any log, so searching for it proves nothing. The deeply
        // nested text is far over 200 characters and is not expected in the log whole.
        if (!c.xml.empty() && c.xml.size() < 200) {
            EXPECT_NE(logs.find(c.xml), std::string::npos) << logs;
        }
    }
    // Shows that the refusals above depend on the texts: a well-formed one still reads after all
    // the failures.
    EXPECT_NE(Utility::DeserializeXmlData<LayerListJson>(good), nullptr);
}

// The JSON side holds UTF-8 only: a key or text that is not is refused as
// it is read, not found when the object is written again.
TEST_F(UtilityXmlTest, KeysAndTextsThatAreNotUtf8AreRefused) {
    // The byte 0xFF never occurs in UTF-8. The first text has it in a key, the second in a value,
    // so both places are covered.
    for (const char* xml : {"<Ravlin><object><string key=\"File\xff\" value=\"1.00\"/></object></Ravlin>",
                            "<Ravlin><object><string key=\"FileVersion\" value=\"1.\xff\"/></object></Ravlin>"}) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(Utility::DeserializeXmlData<LayerListJson>(xml), nullptr);
    }
}

TEST_F(UtilityXmlTest, FilesAreReplacedWholeAndAMissingFileIsNone) {
    const fs::path path = home_.path() / "layers.xml";
    // A missing file is an ordinary answer, null without an exception, unlike the unreadable file
    // further down.
    EXPECT_EQ(Utility::ReadFromXml<LayerListJson>(path.string()), nullptr);
    EXPECT_EQ(logsOf(logDir_).find("[error]"), std::string::npos) << "a missing file is not an error";

    // Puts a long filler in place first: if the write did not replace the whole file, leftover x
    // characters would break the comparison below. The temporary stream is flushed and closed at
    // the end of the statement.
    std::ofstream(path) << std::string(10000, 'x');
    LayerListJson list;
    list.LayerLists->push_back(layer("1", "\xE3\x82\xAB\xE3\x83\x83\xE3\x83\x88"));
    Utility::WriteToXml(path.string(), list);
    const std::string text = readAll(path);
    EXPECT_EQ(text, Utility::SerializeXmlData(list)) << "the old content is gone";
    // 0xEF is the first byte of the UTF-8 byte-order mark. The cast is needed because a plain char
    // may be signed and would then compare as a negative number.
    EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF) << "no byte-order mark";
    const auto back = Utility::ReadFromXml<LayerListJson>(path.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(XmlForm::ToJson(*back), XmlForm::ToJson(list));

    // An unclosed root. DeserializeXmlData answers such a text with null and a log entry, but the
    // file helper must throw.
    std::ofstream(path, std::ios::trunc) << "<Ravlin>";
    EXPECT_THROW(Utility::ReadFromXml<LayerListJson>(path.string()), std::exception) << "failures reach the caller";
    // The folders of the path do not exist, and the write must report that to its caller.
    EXPECT_THROW(Utility::WriteToXml((home_.path() / "no/such/folder/x.xml").string(), list), std::exception);
}

}  // namespace
