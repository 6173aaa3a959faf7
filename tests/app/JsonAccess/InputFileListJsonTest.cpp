// The hand-over file as the plug-in writes it, and the strict reading rules
// that decide whether the application starts with it or with the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "Data/DataManager.h"
#include "JsonAccess/InputFileListJson.h"
#include "support/TempDir.h"

using JsonAccess::Data::InputFileListJson;

namespace {

std::string fixture(const std::string& name) { return std::string(TRV_FIXTURES_DIR) + "/shared/" + name; }

// Each call overwrites the same file in dir, so one temporary folder serves a whole table of
// cases. The text goes out in binary mode, which lets a test write bytes that are not valid UTF-8.
std::shared_ptr<InputFileListJson> readText(const trvtest::TempDir& dir, const std::string& text) {
    const std::string path = (dir / "RavlinInput.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return InputFileListJson::ReadFromJson(path);
}

TEST(InputFileListJson, ReadsThePlugInsFile) {
    trvtest::TempHome home;
    auto input = InputFileListJson::ReadFromJson(fixture("handover/RavlinInput.json"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->FileVersion, "1.00");
    // The model is checked by its number in the file, through a cast.
    EXPECT_EQ(input->ModelType, static_cast<Common::ModelType>(4));
    EXPECT_EQ(input->Language, "EN");
    EXPECT_EQ(input->Unit, Common::Unit::Inch);
    EXPECT_EQ(input->PresetFolderPath, "/home/user/Trevani/Preset/TestRollType");
    ASSERT_TRUE(input->InputFilePaths);
    EXPECT_EQ(input->InputFilePaths->MachineInfo, "/home/user/Trevani/Work/Ravlin/TestRollMachineInfo.json");
    EXPECT_EQ(input->InputFilePaths->ColorList, "/home/user/Trevani/Preset/ColorList.json");
    EXPECT_EQ(input->InputFilePaths->Favorite, "/home/user/Trevani/Work/Ravlin/Favorite.json");
    ASSERT_TRUE(input->Application);
    EXPECT_EQ(input->Application->SoftwareName, "Illustrator");
    EXPECT_EQ(input->Application->OnlineVersion, "3");
}

TEST(InputFileListJson, DataManagerStartsWithTheDefaults) {
    trvtest::TempHome home;
    EXPECT_FALSE(InputFileListJson::ReadFromJson((home.path() / "missing.json").string()));
    // This is the process-wide instance and the test does not reset it, so the checks below hold
    // as long as nothing earlier in the same process has replaced its InputFileList.
    const auto& input = Data::DataManager::Instance().InputFileList;
    ASSERT_TRUE(input && input->InputFilePaths && input->Application);
    EXPECT_EQ(Common::ToInt(input->ModelType), 0);
    EXPECT_EQ(input->Unit, Common::Unit::Millimeter);
    EXPECT_EQ(input->InputFilePaths->MachineInfo, "");
    EXPECT_EQ(input->PresetFolderPath, "");
    const auto& app = *input->Application;
    // A set drops equal texts, so two defaults that agreed would give a size of 4. This proves
    // them different without spelling them out.
    const std::set<std::string> texts{*app.SoftwareName, *app.SoftwareVersion, *app.MajorVersion, *app.MinorVersion,
                                      *app.OnlineVersion};
    EXPECT_EQ(texts.size(), 5u);  // five different built-in texts
    EXPECT_FALSE(Data::DataManager::Instance().ModoInfo);
    EXPECT_FALSE(Data::DataManager::Instance().CutConfition);
}

// An absent application key and an empty application object give different results, and this test
// keeps the two apart.
TEST(InputFileListJson, ApplicationBlockDefaults) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    InputFileListJson defaults;
    // With no application key the object made by the constructor stays, so its texts equal those
    // of a fresh InputFileListJson.
    auto missing = readText(dir, R"({"language": "JP"})");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Application->SoftwareName, defaults.Application->SoftwareName);
    EXPECT_FALSE(missing->Application->SoftwareName->empty());

    // A block that is present replaces the built-in one even when it is empty. Its missing members
    // then read as empty texts, not as the built-in ones.
    auto empty = readText(dir, R"({"application": {}})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Application->SoftwareName, "");
    EXPECT_EQ(empty->Application->OnlineVersion, "");
}

// The key is matched letter for letter as "imputFilePath". Changing the spelling in the class
// would make the reader skip the paths in files written with this key, and without any failure,
// because unknown keys are ignored.
TEST(InputFileListJson, InputPathKeyIsSpelledAsThePlugInWritesIt) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    auto partial = readText(dir, R"({"imputFilePath": {"machineInfo": "/m.json"}})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->InputFilePaths->MachineInfo, "/m.json");
    EXPECT_EQ(partial->InputFilePaths->CutCondition, "");

    auto corrected = readText(dir, R"({"inputFilePath": {"machineInfo": "/m.json"}})");
    ASSERT_TRUE(corrected);
    // The other spelling counts as an unknown key: the file still reads, and the path keeps its
    // empty default.
    EXPECT_EQ(corrected->InputFilePaths->MachineInfo, "");
}

// One text and what it must give. When readable is false there is no object, so modelType and unit
// are not looked at.
struct ValueCase {
    const char* text;
    bool readable;
    int modelType;
    Common::Unit unit;
};

TEST(InputFileListJson, ModelTypeAndUnitValues) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    using Common::Unit;
    // The two members treat bad values differently. A modelType of 99 is a whole number outside
    // the enum and falls back to 0, while null, "5" and 3.0 refuse the file. For unit, null and
    // unknown texts such as "INCH" fall back to millimetres, and a number refuses the file.
    const ValueCase cases[] = {
        {R"({"modelType": 99})", true, 0, Unit::Millimeter},
        {R"({"modelType": 16})", true, 16, Unit::Millimeter},
        {R"({"modelType": null})", false, 0, Unit::Millimeter},
        {R"({"modelType": "5"})", false, 0, Unit::Millimeter},
        {R"({"modelType": 3.0})", false, 0, Unit::Millimeter},
        {R"({"unit": "inch"})", true, 0, Unit::Inch},
        {R"({"unit": "INCH"})", true, 0, Unit::Millimeter},
        {R"({"unit": "mm"})", true, 0, Unit::Millimeter},
        {R"({"unit": ""})", true, 0, Unit::Millimeter},
        {R"({"unit": null})", true, 0, Unit::Millimeter},
        {R"({"unit": 1})", false, 0, Unit::Millimeter},
        {R"({"Language": "JP", "extra": [1, {"a": 2}], "unit": "inch"})", true, 0, Unit::Inch},
        {R"({"presetFolderPath": 5})", false, 0, Unit::Millimeter},
        {R"({"language": "EN",})", false, 0, Unit::Millimeter},
        {"null", false, 0, Unit::Millimeter},
    };
    for (const auto& t : cases) {
        auto input = readText(dir, t.text);
        // A mismatch ends the test here, which protects the dereferences below from an object that
        // is not there.
        ASSERT_EQ(static_cast<bool>(input), t.readable) << t.text;
        if (!input) continue;
        EXPECT_EQ(Common::ToInt(input->ModelType), t.modelType) << t.text;
        EXPECT_EQ(input->Unit, t.unit) << t.text;
        // This can be asked of each row that gets here, because the one row with a lower-case
        // language key has a trailing comma and is refused.
        EXPECT_EQ(input->Language, "") << t.text;  // "Language" is not "language"
    }
}

// An explicit null is not the same as a missing key. It clears the member, while a missing
// application key keeps the built-in object, so code using these members must be ready for both.
TEST(InputFileListJson, NullLeavesMembersAbsent) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    auto input = readText(dir, R"({"imputFilePath": null, "application": null, "presetFolderPath": null})");
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->InputFilePaths);
    EXPECT_FALSE(input->Application);
    // The path is left without a value, which differs from the empty text it has by default.
    EXPECT_FALSE(input->PresetFolderPath);
}

TEST(InputFileListJson, WrittenUnitReadsBack) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    InputFileListJson input;
    // Inch is the value to test with, since millimetres would also come back if the unit had been
    // lost or written in an unknown form.
    input.Unit = Common::Unit::Inch;
    const std::string path = (dir / "again.json").string();
    ASSERT_TRUE(input.WriteToJson(path));
    auto back = InputFileListJson::ReadFromJson(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Unit, Common::Unit::Inch);
}

}  // namespace

namespace {

// The plug-in writes paths as the system gives them: a home named in Latin-1
// reaches the application as those bytes, while texts that are no paths are
// read as ever (a byte that is no UTF-8 is U+FFFD).
TEST(InputFileListJson, PathsKeepTheBytesTheSystemGave) {
    trvtest::TempDir dir;
    struct Case {
        const char* what;
        std::string preset, machine;
        // Only the third row has a name that is not valid UTF-8, and there expectedName differs
        // from it.
        std::string name;  // the application's software name as written
        std::string expectedName;
    };
    // In Latin-1 the byte E9 is a whole letter, but in UTF-8 it opens a three-byte sequence, so
    // "caf\xe9/" is invalid there. Replacing it with U+FFFD would give a path that names another
    // file. The software name in the last row does get that replacement: F6 becomes EF BF BD.
    const Case cases[] = {
        {"a Latin-1 home", "/home/caf\xe9/Preset/RVL", "/home/caf\xe9/Work/Machine.json", "Illustrator", "Illustrator"},
        {"UTF-8 throughout", "/home/caf\xc3\xa9/Preset", "/tmp/m.json", "Illustrator", "Illustrator"},
        {"a byte that is no UTF-8 outside a path", "/home/caf\xe9", "", "Illustrat\xf6r", "Illustrat\xef\xbf\xbdr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The JSON is put together by hand so that the raw bytes reach the file unchanged. The
        // values go in without escaping, so a row must not hold quotes, backslashes or control
        // characters.
        const std::string text = R"({"schemaVersion":"1.00","modelType":4,"language":"EN","unit":"mm",)"
                                 R"("application":{"softwareName":")" +
                                 c.name + R"("},"imputFilePath":{"machineInfo":")" + c.machine +
                                 R"(","colorList":""},"presetFolderPath":")" + c.preset + R"("})";
        auto input = readText(dir, text);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->PresetFolderPath, c.preset);
        EXPECT_EQ(input->InputFilePaths->MachineInfo, c.machine);
        EXPECT_EQ(input->Application->SoftwareName, c.expectedName);
    }
}

}  // namespace
