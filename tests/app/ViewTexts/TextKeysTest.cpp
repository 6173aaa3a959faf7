// Ravlin's text files: every key of the vocabulary, every key the pages and
// code ask for, and every model and tool tag of the shipped machine
// information, in both languages; model names as the plug-in shows them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Translate/LocalizationManager.h"

namespace fs = std::filesystem;
using Translate::LocalizationManager;

namespace {

// Checks that the shipped text files cover every key in use, drawing the keys from three sources:
// the fixed vocabulary below, the tags in the machine information, and a regex scan of the
// application's sources. All three tests pass their keys to ExpectInBothLanguages, which looks in
// the English, Japanese and default files that Shipped() loads once. The machine information test
// also decodes the plug-in's language files and compares its names with Ravlin's. A new key
// therefore needs an entry in all three text files, and its default text must equal the English
// one.
struct KeyGroup {
    const char* name;
    std::vector<const char*> keys;
};

// The whole vocabulary but the model keys, which the machine information names (below).
const KeyGroup kVocabulary[] = {
    {"messages",
     {"M_AlreadyRegisteredColorErr",
      "M_AlreadyRegisteredErr",
      "M_ColorModeMixedErr",
      "M_ColorSelectionErr",
      "M_CreateLayers",
      "M_CustomNameErr",
      "M_RavlinStartErr",
      "M_RavlinStartJsonErr",
      "M_DifferentMachineImportErr",
      "M_FileCreateTrevaniVer",
      "M_ImportExtensionErr",
      "M_ImportNewVer",
      "M_ImportNoFileErr",
      "M_ImportNoLayerListErr",
      "M_ImportReadErr",
      "M_JsonFileVersionErr",
      "M_JsonReadErr",
      "M_JsonReadErrDelete",
      "M_JsonReadErrVer",
      "M_LayerImportErr",
      "M_NoLayerSettingErr",
      "M_NoStringErr",
      "M_OverLengthErr",
      "M_PresetVersionCopyErr",
      "M_PresetVersionImportErr",
      "M_PresetVersionNameEditErr",
      "M_TomboLayerNameErr"}},
    {"questions", {"Q_DeleteAllLayer", "Q_DeleteIt", "Q_DeleteLayer", "Q_PresetDelete"}},
    {"colour captions",
     {"Color_Automatically",
      "Color_B",
      "Color_C",
      "Color_Change",
      "Color_CMYK",
      "Color_Custom",
      "Color_DeleteColor",
      "Color_G",
      "Color_K",
      "Color_Line",
      "Color_LoadDesignData",
      "Color_LoadFavorites",
      "Color_M",
      "Color_None",
      "Color_Paint",
      "Color_R",
      "Color_RGB",
      "Color_SelectAddColor",
      "Color_SetSpotColor",
      "Color_Y"}},
    {"layout tab",
     {"Layout", "LayoutCenterMark", "LayoutCopy", "LayoutCopyInterval", "LayoutCornerMark", "LayoutFrame",
      "LayoutMagnification", "LayoutMirror", "LayoutOffset", "LayoutOriginLock", "LayoutRotation", "LayoutSettings",
      "LayoutUnLockRatioCheck"}},
    {"output tab",
     {"Output",
      "OutputAfterVacuumOFF",
      "OutputAll",
      "OutputAutoCut",
      "OutputAutoCutDetailCut",
      "OutputBeforeVacuumON",
      "OutputByColorOrLayer",
      "OutputCheckCutRange",
      "OutputConditions",
      "OutputFluteDirection",
      "OutputHeadMove",
      "OutputHeadMoveOriginUpdate",
      "OutputJointHeight",
      "OutputJointLength",
      "OutputJointNum",
      "OutputJointPause",
      "OutputLongCut",
      "OutputLongXDivCrossCutLeng",
      "OutputLongXDivDivisionLeng",
      "OutputLongXDivOriginRenewal",
      "OutputLongXDivWidthAdder",
      "OutputMaxDataLen",
      "OutputMicroJoint",
      "OutputOptimizeCutDirect",
      "OutputOptimizeStart",
      "OutputOption",
      "OutputOrder",
      "OutputPlotEdgeMode",
      "OutputRepeatCreasingTool",
      "OutputReverseDirect",
      "OutputSettings",
      "OutputSheetFeed",
      "OutputSort",
      "OutputSortChangeCutStart",
      "OutputStartEndRevision"}},
    {"registration-mark tab",
     {"Tombo", "TomboContinuousRotation", "TomboDetectionlocation", "TomboDetectionlocation1",
      "TomboDetectionlocation2", "TomboIDMode", "TomboLayer", "TomboNormal", "TomboRecognize", "TomboSettings",
      "TomboSizeAdjust", "TomboTeaching", "TomboTeachingPreBulk"}},
    {"radius bands", {"R0To5", "R5To10", "R10To15", "R15To20", "R20To50", "R50To100", "R100Over"}},
    {"head-move points", {"HeadMoveOriginType", "HeadMoveMaxTypeW", "HeadMoveMaxTypeH"}},
    {"other prefixed captions", {"DC_Add", "IL_One", "IL_Preview", "ErrCheck_NoInputErr"}},
    {"tool names",
     {"Tool",
      "kMediaKTToolMillingText",
      "kMediaKTToolPenText",
      "kMediaKTToolRCutterText",
      "kMediaKTToolRecCutterText",
      "kMediaKTToolRollerText",
      "kMediaKTToolSwivelText",
      "kMediaKTToolThetaCutterText",
      "kMediaKTJToolThetaCutterText",
      "kMediaKTWToolCameraText",
      "kMediaKTWToolMarkerText",
      "kMediaKTWToolPointerText",
      "kMediaKTWToolRecipro12Text",
      "kMediaKTWToolRecipro35Text",
      "kMediaKTWToolRecipro60Text",
      "kMediaKTWToolRoller16Text",
      "kMediaKTWToolRoller16T15Text",
      "kMediaKTWToolRoller16T30Text",
      "kMediaKTWToolRoller16ZText",
      "kMediaKTWToolRoller26Text",
      "kMediaKTWToolRoller26T15Text",
      "kMediaKTWToolRoller26T30Text",
      "kMediaKTWToolRoller26ZText",
      "kMediaKTWToolRoller60Text",
      "kMediaKTWToolRoller60T15Text",
      "kMediaKTWToolRoller60T30Text",
      "kMediaKTWToolRoller60ZText",
      "kMediaKTWToolRollerC6AText",
      "kMediaKTWToolRollerC6AT30Text",
      "kMediaKTWToolRollerC6AZText",
      "kMediaKTWToolRouterText",
      "kMediaKTWToolSwivelText",
      "kMediaKTWToolTangentialText",
      "kMediaKTWToolVCut45Text",
      "kMediaKTWToolVCutFreeText"}},
    {"devices of other makers and generic plotters",
     {"kOtherPlotterLeft", "kOtherPlotterRight", "kGravographLSSeries", "kTrotecSpeedy100", "kTrotecSpeedy300",
      "kTrotecSpeedy360", "kTrotecSpeedy400"}},
    {"general captions",
     {"Add",
      "AddColor",
      "ALineLength",
      "Angle",
      "Applicable",
      "AutLineSplitting",
      "AutoCreatePresetName",
      "BLineLength",
      "Cancel",
      "CircleVCutCorrection",
      "Close",
      "Color",
      "ColorChange",
      "ColorMode",
      "ConditionApplyType",
      "ConditionPresetAdd",
      "ConditionPresetDel",
      "ConditionPresetName",
      "ConditionPresetSettings",
      "Copy",
      "CopyMethod",
      "CopyOriginal",
      "CreateLayerList",
      "CreateNewPreset",
      "CSpacing",
      "CutConditionSettings",
      "CutContour",
      "DefaultColorSet",
      "Delete",
      "DeleteColor",
      "DeselectAll",
      "DetectionMethod",
      "EdgeDetRBType",
      "Edit",
      "EditColor",
      "Export",
      "FavoriteSettingsColor",
      "FavoriteSettingsLayer",
      "FavoriteType",
      "FluteDirection",
      "Inport",
      "InportDesignData",
      "InportFavorites",
      "Layer",
      "LayerDelete",
      "LayerListSettings",
      "LayerName",
      "LayerNameChange",
      "LayerSetting",
      "LineType",
      "MinLineAngle",
      "MinLineLength",
      "ModelName",
      "NameChange",
      "NameNotSet",
      "No",
      "NumOfTimesCut",
      "OK",
      "PerforatedCut",
      "PlotEdgeCornerType",
      "PresetConditionApplicationType",
      "PresetName",
      "Pressure",
      "PressureLevelPaperWDirection",
      "RegisterMarTeachingOffset",
      "Road",
      "Save",
      "SelectAll",
      "SelectColor",
      "SetConditions",
      "SetConditionsNot",
      "Size",
      "Speed",
      "SplitBasePoint",
      "SplitMethod",
      "SplitPosition",
      "Station",
      "Teaching",
      "Tool",
      "VCut",
      "VCutFoldingWidth",
      "VCutMethod",
      "VCutZRemaining",
      "ViewOutputConditions",
      "WorkThickness",
      "Yes",
      "ZPosition",
      "ZPositionPaperWDirection"}},
};

const std::string kData = std::string(TRV_DATA_DIR);

// Binary mode keeps the bytes as they are, which matters for the plug-in files that are not UTF-8.
// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Texts {
    std::unordered_map<std::string, std::string> en, jp, def;
};

// Loaded at the first call and kept for the rest of the run, so references into the maps stay
// valid and the tests do not read the files again. The initialisers follow the member order en,
// jp, def.
const Texts& Shipped() {
    static const Texts texts{LocalizationManager::LoadResxFile(kData + "/app/Texts.EN.xml"),
                             LocalizationManager::LoadResxFile(kData + "/app/Texts.JP.xml"),
                             LocalizationManager::LoadResxFile(kData + "/app/" + LocalizationManager::DefaultFileName)};
    return texts;
}

// The ASSERTs come first because the lines after them dereference the iterators. They leave only
// this helper, so a caller's loop goes on and one run can report several missing keys.
void ExpectInBothLanguages(const std::string& key) {
    const Texts& t = Shipped();
    const auto en = t.en.find(key);
    const auto jp = t.jp.find(key);
    const auto def = t.def.find(key);
    ASSERT_NE(en, t.en.end()) << key << " is missing in English";
    ASSERT_NE(jp, t.jp.end()) << key << " is missing in Japanese";
    ASSERT_NE(def, t.def.end()) << key << " is missing in the default file";
    EXPECT_FALSE(en->second.empty()) << key;
    EXPECT_FALSE(jp->second.empty()) << key;
    EXPECT_EQ(def->second, en->second) << key << ": the default file is the English one";
}

// A tag of the machine information as the text key it names.
std::string KeyOfTag(const std::string& tag) {
    // Strips the brackets: "<kVRSeries>" has 11 characters, and substr(1, 9) gives "kVRSeries".
    // Text without brackets, and "<>" with nothing between them, give an empty key, which callers
    // take as "not a tag". The size test comes first because front() and back() need a string that
    // is not empty.
    if (tag.size() < 3 || tag.front() != '<' || tag.back() != '>') return {};
    return tag.substr(1, tag.size() - 2);
}

// The plug-in's texts of one language file, by tag ("<kVRSeries>" -> "VR Series").
std::map<std::string, std::string> PluginTexts(const char* file, const char* encoding) {
    // Reads the raw bytes, converts them to UTF-8 and then splits them into lines. The tags keep
    // their brackets as map keys, so look-ups need "<kVRSeries>", not the bare key.
    std::string bytes = readAll(kData + "/plugin/Language/" + file);
    // One input byte becomes at most three bytes of UTF-8 in the two encodings used here, so a
    // single iconv call has room for the whole file. Another encoding may need a larger factor.
    std::string utf8(bytes.size() * 3 + 1, '\0');
    iconv_t cd = iconv_open("UTF-8", encoding);
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    EXPECT_NE(cd, (iconv_t)-1);
    char* in = bytes.data();
    char* out = utf8.data();
    size_t inLeft = bytes.size(), outLeft = utf8.size();
    // iconv moves both pointers and counts both sizes down. It returns -1 on a byte sequence that
    // is invalid in the given encoding, so a wrong encoding name can show up here.
    EXPECT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<size_t>(-1)) << file;
    iconv_close(cd);
    // Cuts the buffer to the part written. For 10 input bytes it holds 31; if 10 were written,
    // outLeft is 21 and 10 remain.
    utf8.resize(utf8.size() - outLeft);
    std::map<std::string, std::string> texts;
    std::istringstream lines(utf8);
    for (std::string line; std::getline(lines, line);) {
        // getline splits at the line feed only, so the carriage return of a CRLF line would
        // otherwise end up in the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // In "<kVRSeries>=VR Series" the ">=" is found at 10: the first 11 characters are the tag,
        // and the text starts at 12. Searching for both characters finds the end of the tag, and a
        // later ">=" in the text does no harm.
        const auto eq = line.find(">=");
        // Lines that do not start with "<k" or have no ">=" are passed over. If a tag occurs
        // twice, emplace keeps the first text.
        if (line.rfind("<k", 0) == 0 && eq != std::string::npos)
            texts.emplace(line.substr(0, eq + 1), line.substr(eq + 2));
    }
    return texts;
}

TEST(TextKeysTest, EveryKeyOfTheVocabularyInBothLanguages) {
    for (const auto& group : kVocabulary) {
        SCOPED_TRACE(group.name);
        for (const char* key : group.keys) ExpectInBothLanguages(key);
    }
    // Equal counts, together with every English key being in the Japanese file, mean that both
    // files hold exactly the same keys. Checking one direction is therefore enough.
    EXPECT_EQ(Shipped().en.size(), Shipped().jp.size());
    for (const auto& [key, text] : Shipped().en) EXPECT_TRUE(Shipped().jp.count(key)) << key << " only in English";
    // For the default file only the count is compared here; its texts are compared key by key in
    // ExpectInBothLanguages.
    EXPECT_EQ(Shipped().def.size(), Shipped().en.size());
}

// The model and every tool tag that the shipped machine information names,
// and the model lists of the version file: Ravlin shows them as the plug-in does.
TEST(TextKeysTest, ModelsAndToolsOfTheMachineInformationAsThePluginNamesThem) {
    // The two files are in different encodings, so each is named with its own; the results are
    // both UTF-8, as the texts they are compared with.
    const auto pluginEn = PluginTexts("MacEnglish.tfd", "MACINTOSH");
    const auto pluginJp = PluginTexts("MacJapanese.tfd", "CP932");
    // Sets, because a model can stand in both lists and a tool in many machine files; each tag is
    // then checked once.
    std::set<std::string> models, tools;
    const auto version = nlohmann::json::parse(readAll(kData + "/plugin/QVInfo/QVVerInfo.json"));
    for (const char* list : {"MachineJPList", "MachineNJPList"})
        for (const auto& tag : version.at(list)) models.insert(tag.get<std::string>());
    models.insert(version.at("DefaultMachine").get<std::string>());
    // Counts the machine files so that a folder with none fails the test instead of passing with
    // nothing checked.
    int modelFiles = 0;
    for (const auto& entry : fs::directory_iterator(kData + "/plugin/QVInfo")) {
        const std::string name = entry.path().filename().string();
        // "MachineInfo.json" is 16 characters long. Requiring more leaves at least one character
        // for the model name and keeps the subtraction from wrapping round on short names.
        // QVVerInfo.json, with 14, is skipped here.
        if (name.size() <= 16 || name.substr(name.size() - 16) != "MachineInfo.json") continue;
        ++modelFiles;
        SCOPED_TRACE(name);
        const auto info = nlohmann::json::parse(readAll(entry.path()));
        const std::string model = info.at("Machine").at("Name").get<std::string>();
        // The file name without its last 16 characters must match the tag inside:
        // VRSeriesMachineInfo.json would have to name "<kVRSeries>".
        EXPECT_EQ(model, "<k" + name.substr(0, name.size() - 16) + ">") << "the model is named by its tag";
        // Models found in the files are not added to the set. One that the version file does not
        // list is an error, and its texts are not checked below.
        EXPECT_TRUE(models.count(model)) << model << " is in no model list";
        for (const auto& map : info.at("ToolList"))
            for (const auto& [key, number] : map.items())
                if (!KeyOfTag(key).empty()) tools.insert(key);
    }
    ASSERT_GT(modelFiles, 0);
    for (const std::string& tag : models) {
        SCOPED_TRACE(tag);
        const std::string key = KeyOfTag(tag);
        // An entry in the model lists that is not a bracketed tag stops the test here, before an
        // empty key is looked up.
        ASSERT_FALSE(key.empty());
        ExpectInBothLanguages(key);
        // Checked before the at() calls below, which would throw for a missing tag.
        ASSERT_TRUE(pluginEn.count(tag) && pluginJp.count(tag)) << "the plug-in has no text for it";
        EXPECT_EQ(Shipped().en.at(key), pluginEn.at(tag));
        EXPECT_EQ(Shipped().jp.at(key), pluginJp.at(tag));
    }
    // Tools need a text in both languages, but not one in the plug-in; the loop below compares
    // those that the plug-in has too.
    for (const std::string& tag : tools) {
        SCOPED_TRACE(tag);
        ExpectInBothLanguages(KeyOfTag(tag));
    }
    // Tool names the plug-in has too read the same in Ravlin.
    for (const auto& group : kVocabulary) {
        for (const char* key : group.keys) {
            // Puts the brackets back, since the plug-in's maps are keyed by the full tag.
            const std::string tag = std::string("<") + key + ">";
            // Only keys starting with "kMedia" are compared, and only if the Japanese plug-in file
            // has the tag. The English file must then have it as well, or at() throws.
            if (std::string(key).rfind("kMedia", 0) != 0 || !pluginJp.count(tag)) continue;
            EXPECT_EQ(Shipped().en.at(key), pluginEn.at(tag)) << key;
            EXPECT_EQ(Shipped().jp.at(key), pluginJp.at(tag)) << key;
        }
    }
}

// Every key written in a page's layout or in code, found in the sources.
TEST(TextKeysTest, EveryKeyThePagesAndCodeAskFor) {
    // Captures a literal passed to one of the lookup functions, so GetString("OK") gives OK. For
    // readRewritable it is the second argument, and that branch has already consumed the opening
    // bracket, which is why the bracket after the group is optional. A literal followed by "+" is
    // only the start of a key and is left out, so keys put together at run time are not found by
    // this scan.
    const std::regex calls(
        R"re(\b(?:tr|t|text|GetString|ProvideValue|readRewritable\([^,()]*,)\s*\(?\s*["']([A-Za-z_][A-Za-z0-9_]*)["'](?!\s*\+))re");
    // Catches keys held in constants or variables whose name ends in Key: titleKey = "ModelName"
    // gives ModelName. A key stored under another kind of name is not seen by this pattern.
    const std::regex constants(R"re(\b[A-Za-z]*Key\s*=\s*"([A-Za-z_][A-Za-z0-9_]*)")re");
    std::map<std::string, std::string> used;  // key -> first file
    for (const auto& entry : fs::recursive_directory_iterator(std::string(TRV_SOURCE_DIR) + "/app")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".qml" && ext != ".cpp" && ext != ".h") continue;
        // Must stay a named variable: the regex iterators below point into it while they run.
        const std::string text = readAll(entry.path());
        for (const std::regex* re : {&calls, &constants})
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it)
                used.emplace((*it)[1].str(), entry.path().filename().string());
    }
    // The scan sees layouts and code both, or it proves nothing.
    for (const char* sample : {"LayoutMirror", "OutputJointPause", "M_TomboLayerNameErr", "AutoCreatePresetName",
                               "HeadMoveMaxTypeH", "Applicable"})
        EXPECT_TRUE(used.count(sample)) << sample;
    // Whatever the patterns capture has to be a text key. A new function called t or text that
    // takes some other literal would fail here, and the trace names the file where the word was
    // first found.
    for (const auto& [key, file] : used) {
        SCOPED_TRACE(key + " in " + file);
        ExpectInBothLanguages(key);
    }
}

}  // namespace
