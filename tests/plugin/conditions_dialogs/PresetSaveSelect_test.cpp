// Saving the current plot settings as a preset and choosing it again: the
// save dialog's name checks, the files it writes (in the form Ravlin reads),
// the selection dialog's entries and choice, and a round trip through a fresh
// start that brings back every mapped setting. Screenshots in build/screenshots/.
#include "PresetDialogsFixture.h"

#if __has_include("JsonAccess/PresetInfoJson.h")
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
// Set only when the headers are found. The checks that read the files with these classes are left
// out otherwise, and the rest of the tests still build and run.
#define TRV_HAVE_RAVLIN_CLASSES 1
#endif

#include <cmath>
#include <ctime>
#include <regex>

namespace {

using namespace presetdlg;

std::string ItemText(ADMDialogRef dialog, int32_t id) {
    char buffer[600] = {};
    sADMItem->GetText(sADMDialog->GetItem(dialog, id), buffer, sizeof buffer);
    return buffer;
}

// The texts of a popup list's entries, and the selected one's index.
std::vector<std::string> Entries(ADMDialogRef dialog, int32_t id, int32_t* selected = nullptr) {
    // The index handed back is -1 when no entry is active, so "nothing selected" cannot be
    // mistaken for the first entry, 0.
    ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(dialog, id));
    std::vector<std::string> out;
    for (int32_t i = 0; i < sADMList->NumberOfEntries(list); ++i) {
        char text[600] = {};
        sADMEntry->GetText(sADMList->IndexEntry(list, i), text, sizeof text);
        out.push_back(text);
    }
    if (selected) {
        ADMEntryRef active = sADMList->GetActiveEntry(list);
        *selected = active ? sADMEntry->GetIndex(active) : -1;
    }
    return out;
}

// Waits for the first painting, since a picture taken earlier could be blank, then saves the
// picture and checks that the controls fit. Only the right and bottom edges are compared, which is
// where a text that grew too long would run out of the dialog.
void LookAt(ADMDialogRef dialog, const char* name) {
    toolkittest::WaitUntilPainted(ToWxDialog(dialog));
    const wxImage shot = toolkittest::Screenshot(ToWxDialog(dialog));
    EXPECT_TRUE(shot.IsOk());
    EXPECT_FALSE(toolkittest::SaveScreenshot(shot, name).empty());
    ADMRect local{};
    sADMDialog->GetLocalRect(dialog, &local);
    for (wxWindow* child : ToWxDialog(dialog)->GetChildren()) {
        // Hidden controls are left out: their place does not matter to the user.
        if (!child->IsShown()) continue;
        const wxRect r = child->GetRect();
        EXPECT_LE(r.GetRight(), local.right) << child->GetLabel();
        EXPECT_LE(r.GetBottom(), local.bottom) << child->GetLabel();
    }
}

// The name goes into the JSON text as it is, so the caller has to escape quotes and backslashes.
// Item 6 takes the name, and the dialog ends with item 3, its OK button.
std::string SaveAnswer(const std::string& name) {
    return R"({"dialogs": [{"dialog": "Trevani Preset Save Dialog", "id": 16091, "items": [{"item": 6, "text": ")" +
           name + R"("}], "end": 3}]})";
}

// Two colours and three layers, with one of each switched off, so that every save also shows
// whether entries without output are left out.
class PresetSave : public PresetDialogsTest {
  protected:
    void SetUp() override {
        PresetDialogsTest::SetUp();
        // The base SetUp may have skipped or failed, and g cannot be relied on then.
        if (HasFatalFailure() || IsSkipped()) return;
        g->Separation = 0;  // colours
        g->ColorConditionKind = 1;
        // One title of each form: process colour, RGB, and below a spot colour and none. The round
        // trip reads the first two back as colour values.
        std::strcpy(colours_[0].fillTitle, "C=0 M=100 Y=100 K=0");
        std::strcpy(colours_[0].strokeTitle, "R=255 G=0 B=0");
        std::strcpy(colours_[0].conditionName, "Vinyl");
        colours_[0].on = 1;
        std::strcpy(colours_[1].fillTitle, "Spot Gold");
        std::strcpy(colours_[1].strokeTitle, "None");
        std::strcpy(colours_[1].conditionName, "Paper 120g");
        colours_[1].on = 0;
        // The tables borrow the fixture's own arrays, so a test can change an entry between two
        // saves and the next save sees it.
        g->ColorTable = colours_;
        g->ColorTableCount = 2;
        std::strcpy(layers_[0].title, "Kiss Cut");
        layers_[0].on = 1;
        std::strcpy(layers_[1].title, "Through");
        layers_[1].on = 1;
        std::strcpy(layers_[2].title, "Hidden");
        // Off, so a save by layers lists only the first two until a test switches this one on.
        layers_[2].on = 0;
        g->LayerTable = layers_;
        g->LayerTableCount = 3;
    }

    // Runs the save dialog with one name and OK; the alerts it raised.
    std::string SaveAs(const std::string& name) {
        // Older alerts are cleared first, so the text returned belongs to this save alone and ""
        // means that it went through without complaint. SavePreset() is expected to return 0 even
        // when the name is refused.
        host_->clearAlerts();
        Answer(SaveAnswer(name));
        EXPECT_EQ(SavePreset(), 0);
        EndAnswers();
        return AlertTexts();
    }

    // Members, not locals, because g points at them until TearDown.
    ColorTableFormat colours_[2];
    LayerTableFormat layers_[3];
};

TEST_F(PresetSave, TheFirstSaveMakesTheModelFolderTheListAndAPresetFileNamedByItsId) {
    // The folder must be missing at first, or the test would not show that saving creates it.
    ASSERT_FALSE(fs::exists(ModelFolder()));
    std::time_t before = std::time(nullptr);
    // Escaped twice, for C++ and for JSON: the JSON text holds \"A4\" and the name arrives as "A4"
    // with plain quotes. The last letter checks a character outside ASCII.
    EXPECT_EQ(SaveAs("Stickers \\\"A4\\\" ü"), "");
    ASSERT_EQ(g->Preset.presetListSet.presetList.size(), 1u);
    // A copy, so the comparisons below do not depend on the list staying unchanged.
    const PresetPresetList entry = g->Preset.presetListSet.presetList[0];
    EXPECT_STREQ(entry.presetName, "Stickers \"A4\" ü");
    // 1 stands for colours here; a save by layers gives 2.
    EXPECT_EQ(entry.favoriteType, 1);
    // The id is the local time: year, month, day, hour, minute, second, millisecond.
    ASSERT_TRUE(std::regex_match(entry.presetId, std::regex("[0-9]{17}")));
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%Y%m%d", std::localtime(&before));
    // Only the date part, the first 8 of the 17 digits, can be predicted; the time of day is left
    // to the pattern above.
    EXPECT_EQ(std::string(entry.presetId).substr(0, 8), stamp);
    const fs::path file = ModelFolder() / (std::string(entry.presetId) + ".json");
    ASSERT_TRUE(fs::exists(file));
    ASSERT_TRUE(fs::exists(ModelFolder() / "PresetList.json"));
    EXPECT_FALSE(fs::exists(ModelFolder() / "LayerList.json")) << "colour separation writes no layer list";
    PresetSet read;
    // Read with the plug-in's own reader into a new PresetSet, so the values compared come from
    // the file and not from memory.
    ASSERT_EQ(LoadPresetJson(file.c_str(), &read), 0);
    EXPECT_STREQ(read.preset.presetId, entry.presetId);
    EXPECT_STREQ(read.preset.presetName, entry.presetName);
    EXPECT_FALSE(read.preset.isJob);
#ifdef TRV_HAVE_RAVLIN_CLASSES
    namespace jd = JsonAccess::Data;
    // The same two files once more through the other set of classes, which shows that they are
    // readable outside the plug-in's own code. A missing id or name becomes "" and so fails the
    // comparison.
    auto list = jd::PresetNameListJson::ReadFromJson((ModelFolder() / "PresetList.json").string());
    ASSERT_TRUE(list);
    auto preset = jd::PresetInfoJson::ReadFromJson(file.string());
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->Preset->PresetId.value_or(""), entry.presetId);
    EXPECT_EQ(preset->Preset->PresetName.value_or(""), entry.presetName);
#endif
}

TEST_F(PresetSave, ABadNameGetsItsErrorWritesNothingAndTheDialogStaysOpen) {
    // Supplies the name for the duplicate case and makes the folder and the list that the
    // comparisons below start from.
    EXPECT_EQ(SaveAs("Existing"), "");
    const std::string listBefore = condtest::ReadBytes(ModelFolder() / "PresetList.json");
    // Together with the bytes of the list this covers both ways of writing something: the list
    // must stay the same and no file may be added.
    const auto filesBefore = std::distance(fs::directory_iterator(ModelFolder()), fs::directory_iterator());
    struct Case {
        std::string name;
        const char* message;
    } cases[] = {
        {"", "The preset name is not valid."},
        {"   \t ", "The preset name is not valid."},
        {std::string(101, 'x'), "The preset name is not valid."},
        {"Existing", "A preset with this name already exists."},
    };
    // The picture is needed once only, so the first case takes it.
    bool looked = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_->clearAlerts();
        int clicks = 0;
        // The lambda refers to the loop's case and counter. It is replaced in every round and
        // cleared after the loop, so no later dialog can run it with dead references.
        gDrive = [&](ADMDialogRef d) {
            if (!looked) {
                // A sample name for the picture; the name under test replaces it just below.
                sADMItem->SetText(sADMDialog->GetItem(d, 6), "Kiss cut, A3");
                LookAt(d, "preset-save-dialog");
                looked = true;
            }
            sADMItem->SetText(sADMDialog->GetItem(d, 6), c.name.c_str());
            Click(d, 3);
            ++clicks;
            // Still open after the refusal: cancel it.
            EXPECT_FALSE(ToWxDialog(d)->ModalEnded());
            EXPECT_EQ(AlertTexts(), std::string(c.message) + "\n");
            // The refused dialog is still modal, so without this SavePreset() would not return.
            Click(d, 4);
        };
        EXPECT_EQ(SavePreset(), 0);
        // Shows that the dialog did open. If it never did, the checks inside the driver would not
        // have run and the case would pass unseen.
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(condtest::ReadBytes(ModelFolder() / "PresetList.json"), listBefore);
        EXPECT_EQ(std::distance(fs::directory_iterator(ModelFolder()), fs::directory_iterator()), filesBefore);
    }
    gDrive = nullptr;
    // 100 characters (not bytes) are accepted, and case tells names apart.
    std::string hundred;
    // The letter takes two bytes in UTF-8, so the name has 100 characters in 200 bytes. A limit
    // counted in bytes would refuse it; one more letter makes 101 characters and is refused.
    for (int i = 0; i < 100; ++i) hundred += "é";
    EXPECT_EQ(CheckPresetName(hundred.c_str()), 0);
    EXPECT_EQ(CheckPresetName((hundred + "e").c_str()), kQVPresetNameInvalidErr);
    // Differs from the saved name only in its first letter and is accepted; the exact name on the
    // next line is a duplicate.
    EXPECT_EQ(CheckPresetName("existing"), 0);
    EXPECT_EQ(CheckPresetName("Existing"), kQVPresetNameDuplicateErr);
}

TEST_F(PresetSave, LayerSeparationAddsOnlyNewOutputLayersToTheLayerList) {
    // Replaces the fixture's separation by colours, so the saves below collect layers.
    g->Separation = 1;
    g->LayerConditionKind = 1;
    std::strcpy(layers_[0].conditionName, "Vinyl");
    std::strcpy(layers_[1].conditionName, "Paper 120g");
    EXPECT_EQ(SaveAs("Layers one"), "");
    ASSERT_TRUE(fs::exists(ModelFolder() / "LayerList.json"));
    // A reference to the list itself, so it shows what each later save adds. It would not survive
    // FreshStart().
    auto& listed = g->Preset.layerListSet.layerList;
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_STREQ(listed[0].layerName, "Kiss Cut");
    EXPECT_STREQ(listed[1].layerName, "Through");
    // Both ids are made within one save, where a time stamp alone might well repeat.
    EXPECT_STRNE(listed[0].layerId, listed[1].layerId);
    // Layer ids have the form of preset ids, 17 digits, with an L in front.
    EXPECT_TRUE(std::regex_match(listed[0].layerId, std::regex("L[0-9]{17}")));
    const std::string layerFile = condtest::ReadBytes(ModelFolder() / "LayerList.json");
    // Kept as a string of its own, because a later save can grow the list and move its elements.
    const std::string firstId = listed[0].layerId;

    // Every output layer is listed already: the file is not rewritten and the
    // preset refers to the listed ids.
    fs::last_write_time(ModelFolder() / "LayerList.json", fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamp = fs::last_write_time(ModelFolder() / "LayerList.json");
    EXPECT_EQ(SaveAs("Layers two"), "");
    EXPECT_EQ(fs::last_write_time(ModelFolder() / "LayerList.json"), stamp);
    EXPECT_EQ(condtest::ReadBytes(ModelFolder() / "LayerList.json"), layerFile);
    PresetSet second;
    // The list keeps the order of saving, so index 1 is the second preset.
    ASSERT_EQ(GetPresetSetFromId(g->Preset.presetListSet.presetList[1].presetId, second), 0);
    EXPECT_EQ(second.preset.favoriteType, 2u);
    ASSERT_EQ(second.favorite.layer.list.size(), 2u);
    EXPECT_EQ(second.favorite.layer.list[0].layerId, firstId);
    // The preset names the layer by its id alone; the title is found in the layer list.
    EXPECT_STREQ(second.favorite.layer.list[0].layerName, "");
    EXPECT_STREQ(second.favorite.layer.list[1].conditionName, "Paper 120g");

    // A new output layer is appended with a new id.
    std::strcpy(layers_[2].title, "Engrave");
    layers_[2].on = 1;
    EXPECT_EQ(SaveAs("Layers three"), "");
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_STREQ(listed[2].layerName, "Engrave");
    // Presets saved earlier refer to this id, so adding a layer must not renumber the ones already
    // listed.
    EXPECT_EQ(std::string(listed[0].layerId), firstId);
#ifdef TRV_HAVE_RAVLIN_CLASSES
    auto theirs = JsonAccess::Data::LayerListJson::ReadFromJson((ModelFolder() / "LayerList.json").string());
    ASSERT_TRUE(theirs);
#endif
}

// One mapped setting: how the test sets it and where the preset keeps it.
struct Mapping {
    const char* name;
    std::function<void(Globals&)> set;
    std::function<double(const PresetSet&)> read;
    double expected;
};

TEST_F(PresetSave, SaveThenSelectInAFreshStartBringsBackEveryMappedSetting) {
    // Lengths are set in points and kept in millimetres with two decimals: 72 points are 25.4 mm,
    // 10 points are 3.5278 and become 3.53. The automatic cut position is rounded to whole
    // millimetres, so 100 points, 35.28 mm, become 35. Codes may change too: a rotation of 270 is
    // kept as 3. Rows with an empty setter check a value that follows from the fixture or is
    // fixed.
    const Mapping table[] = {
        {"horizontal offset, points to mm", [](Globals& b) { b.ObjectHOrigin = 72; },
         [](const PresetSet& p) { return p.cutSetting.widthOffset; }, 25.4},
        {"vertical offset, rounded", [](Globals& b) { b.ObjectVOrigin = 10; },
         [](const PresetSet& p) { return p.cutSetting.heightOffset; }, 3.53},
        {"horizontal magnification", [](Globals& b) { b.ObjectHScale = 150; },
         [](const PresetSet& p) { return p.cutSetting.widthMagnification; }, 150},
        {"vertical magnification", [](Globals& b) { b.ObjectVScale = 80; },
         [](const PresetSet& p) { return p.cutSetting.heightMagnification; }, 80},
        {"unlocked ratio", [](Globals& b) { b.UnlockRatio = true; },
         [](const PresetSet& p) { return p.cutSetting.unLockRatioCheck; }, 1},
        {"horizontal copies", [](Globals& b) { b.CopyCountH = 3; },
         [](const PresetSet& p) { return p.cutSetting.widthCopyCount; }, 3},
        {"vertical copies", [](Globals& b) { b.CopyCountV = 2; },
         [](const PresetSet& p) { return p.cutSetting.heightCopyCount; }, 2},
        {"HorizontalSpace", [](Globals& b) { b.HorizontalSpace = 36; },
         [](const PresetSet& p) { return p.cutSetting.widthCopyMargin; }, 12.7},
        {"VerticalSpace", [](Globals& b) { b.VerticalSpace = 18; },
         [](const PresetSet& p) { return p.cutSetting.heightCopyMargin; }, 6.35},
        {"rotation 270", [](Globals& b) { b.Rotation = 270; }, [](const PresetSet& p) { return p.cutSetting.rotate; },
         3},
        {"Mirror", [](Globals& b) { b.Mirror = true; }, [](const PresetSet& p) { return p.cutSetting.isMirror; }, 1},
        {"OriginLock", [](Globals& b) { b.OriginLock = true; },
         [](const PresetSet& p) { return p.cutSetting.isOriginLock; }, 1},
        {"Frame", [](Globals& b) { b.Frame = true; }, [](const PresetSet& p) { return p.cutSetting.isFrame; }, 1},
        {"FrameMarginWidth", [](Globals& b) { b.FrameMarginWidth = 144; },
         [](const PresetSet& p) { return p.cutSetting.widthFrameMargin; }, 50.8},
        {"FrameMarginHeight", [](Globals& b) { b.FrameMarginHeight = 20; },
         [](const PresetSet& p) { return p.cutSetting.heightFrameMargin; }, 7.06},
        {"CenterMark", [](Globals& b) { b.CenterMark = true; },
         [](const PresetSet& p) { return p.cutSetting.isCenterMark; }, 1},
        {"CornerMark", [](Globals& b) { b.CornerMark = true; },
         [](const PresetSet& p) { return p.cutSetting.isCornerMark; }, 1},
        {"MarkSize", [](Globals& b) { b.MarkSize = 28.3464567; },
         [](const PresetSet& p) { return p.cutSetting.markSize; }, 10},
        {"TomboSizeAdjust", [](Globals& b) { b.TomboSizeAdjust = true; },
         [](const PresetSet& p) { return p.cutSetting.tombo.isTomboSizeAdjust; }, 1},
        {"TomboIDAuthenticateMode", [](Globals& b) { b.TomboIDAuthenticateMode = true; },
         [](const PresetSet& p) { return p.cutSetting.tombo.isPatternTombo; }, 1},
        {"TomboRepeatType", [](Globals& b) { b.TomboRepeatType = 1; },
         [](const PresetSet& p) { return p.cutSetting.tombo.tomboRepeatType; }, 1},
        {"TomboFirstSearchType", [](Globals& b) { b.TomboFirstSearchType = 3; },
         [](const PresetSet& p) { return p.cutSetting.tombo.tomboFirstSearchPos; }, 3},
        {"TomboSecondSearchType", [](Globals& b) { b.TomboSecondSearchType = 4; },
         [](const PresetSet& p) { return p.cutSetting.tombo.tomboContSearchPos; }, 4},
        {"TomboTchSearchType", [](Globals& b) { b.TomboTchSearchType = 2; },
         [](const PresetSet& p) { return p.cutSetting.tombo.teachingSearchPos; }, 2},
        {"TeachingOffset", [](Globals& b) { b.TeachingOffset = 72; },
         [](const PresetSet& p) { return p.cutSetting.tombo.teachingOffset; }, 25.4},
        {"teach all first", [](Globals& b) { b.TeachingAllFirst = true; },
         [](const PresetSet& p) { return p.cutSetting.tombo.isTeachingAllFirst; }, 1},
        {"SortFlg", [](Globals& b) { b.SortFlg = true; }, [](const PresetSet& p) { return p.plotOption.isSort; }, 1},
        {"SortType", [](Globals& b) { b.SortType = 2; }, [](const PresetSet& p) { return p.plotOption.sortType; }, 2},
        {"ChangeCutStart", [](Globals& b) { b.ChangeCutStart = true; },
         [](const PresetSet& p) { return p.plotOption.isSortChangeCutStart; }, 1},
        {"HeadMove", [](Globals& b) { b.HeadMove = true; },
         [](const PresetSet& p) { return p.plotOption.headMove.isHeadMove; }, 1},
        {"HeadMoveWidthType max", [](Globals& b) { std::strcpy(b.HeadMoveWidthType, "<kHeadMoveWidthMaxType>"); },
         [](const PresetSet& p) { return p.plotOption.headMove.headMoveWidthPoint; }, 1},
        {"HeadMoveWidthAdder", [](Globals& b) { b.HeadMoveWidthAdder = 36; },
         [](const PresetSet& p) { return p.plotOption.headMove.headMoveWidthLen; }, 12.7},
        {"HeadMoveHeightAdder", [](Globals& b) { b.HeadMoveHeightAdder = 72; },
         [](const PresetSet& p) { return p.plotOption.headMove.headMoveHeightLen; }, 25.4},
        {"HeadMoveOriginRenewal", [](Globals& b) { b.HeadMoveOriginRenewal = true; },
         [](const PresetSet& p) { return p.plotOption.headMove.isHeadMoveOriginUpdate; }, 1},
        {"OptimizeStart", [](Globals& b) { b.OptimizeStart = true; },
         [](const PresetSet& p) { return p.plotOption.isOptimizeStart; }, 1},
        {"OptimizeCutDirect", [](Globals& b) { b.OptimizeCutDirect = true; },
         [](const PresetSet& p) { return p.plotOption.isOptimizeCutDirect; }, 1},
        {"EdgeDetFlag", [](Globals& b) { b.EdgeDetFlag = true; },
         [](const PresetSet& p) { return p.plotOption.plotEdge.isPlotEdgeMode; }, 1},
        {"EdgeDetCornerType right top", [](Globals& b) { std::strcpy(b.EdgeDetCornerType, "<kEdgeDetRTType>"); },
         [](const PresetSet& p) { return p.plotOption.plotEdge.plotEdgeCornerType; }, 3},
        {"EdgeDetProcType", [](Globals& b) { b.EdgeDetProcType = 2; },
         [](const PresetSet& p) { return p.plotOption.plotEdge.plotEdgeProcType; }, 2},
        {"ReverseInOutSide", [](Globals& b) { b.ReverseInOutSide = true; },
         [](const PresetSet& p) { return p.plotOption.isReverseDirect; }, 1},
        {"BeforeVacuumOn", [](Globals& b) { b.BeforeVacuumOn = true; },
         [](const PresetSet& p) { return p.plotOption.isBeforeVacuumOn; }, 1},
        {"AfterVacuumOff", [](Globals& b) { b.AfterVacuumOff = true; },
         [](const PresetSet& p) { return p.plotOption.isAfterVacuumOff; }, 1},
        {"SheetFeed", [](Globals& b) { b.SheetFeed = true; },
         [](const PresetSet& p) { return p.plotOption.isSheetFeed; }, 1},
        {"AutoCut", [](Globals& b) { b.AutoCut = true; },
         [](const PresetSet& p) { return p.plotOption.autoCut.isAutoCut; }, 1},
        {"AutoCutPosition, whole mm", [](Globals& b) { b.AutoCutPosition = 100; },
         [](const PresetSet& p) { return p.plotOption.autoCut.autoCutSize; }, 35},
        {"AutoCutLineCut", [](Globals& b) { b.AutoCutLineCut = true; },
         [](const PresetSet& p) { return p.plotOption.autoCut.isAutoCutDetailCut; }, 1},
        {"LongXDivisionCut", [](Globals& b) { b.LongXDivisionCut = true; },
         [](const PresetSet& p) { return p.plotOption.longXDivitionCut.isLongXDivisionCut; }, 1},
        {"LongXDivisionCutDivLeng", [](Globals& b) { b.LongXDivisionCutDivLeng = 720; },
         [](const PresetSet& p) { return p.plotOption.longXDivitionCut.longXDivDivisionLeng; }, 254},
        {"LongXDivisionCutCrossCutLeng", [](Globals& b) { b.LongXDivisionCutCrossCutLeng = 72; },
         [](const PresetSet& p) { return p.plotOption.longXDivitionCut.longXDivCrossCutLeng; }, 25.4},
        {"LongXDivisionCutOriginRenewal", [](Globals& b) { b.LongXDivisionCutOriginRenewal = true; },
         [](const PresetSet& p) { return p.plotOption.longXDivitionCut.isLongXDivOriginRenewal; }, 1},
        {"LongXDivisionCutWidthAdder", [](Globals& b) { b.LongXDivisionCutWidthAdder = 36; },
         [](const PresetSet& p) { return p.plotOption.longXDivitionCut.longXDivWidthAdder; }, 12.7},
        {"RepeatCreasingTool", [](Globals& b) { b.RepeatCreasingTool = true; },
         [](const PresetSet& p) { return p.plotOption.isRepeatCreasingTool; }, 1},
        {"OffsetJointLength", [](Globals& b) { b.OffsetJointLength = true; },
         [](const PresetSet& p) { return p.plotOption.isStartEndRevision; }, 1},
        {"MicroJoint", [](Globals& b) { b.MicroJoint = true; },
         [](const PresetSet& p) { return p.plotOption.isMicroJoint; }, 1},
        {"MicroJointNumber", [](Globals& b) { b.MicroJointNumber = 4; },
         [](const PresetSet& p) { return p.plotOption.jointNum; }, 4},
        {"MicroJointLength, as is", [](Globals& b) { b.MicroJointLength = 1.5f; },
         [](const PresetSet& p) { return p.plotOption.jointLength; }, 1.5},
        {"MicroJointHeight, as is", [](Globals& b) { b.MicroJointHeight = 0.25f; },
         [](const PresetSet& p) { return p.plotOption.jointHeight; }, 0.25},
        {"MicroJointSuspend", [](Globals& b) { b.MicroJointSuspend = true; },
         [](const PresetSet& p) { return p.plotOption.isJointPause; }, 1},
        // What belongs to one job is never in a preset, whatever the dialog shows.
        {"job only: tiling",
         [](Globals& b) {
             // The preset's two tiling values are added up, so the expected 0 requires that
             // neither was taken over.
             b.PlotMode = 3;
             b.TilShowSize = true;
         },
         [](const PresetSet& p) { return p.cutSetting.tiling.isTiling + p.cutSetting.tiling.tileShowSize; }, 0},
        {"job only: all tiles", [](Globals&) {},
         [](const PresetSet& p) { return p.cutSetting.tiling.isTileAllSelected; }, 1},
        {"job only: reverse cut", [](Globals& b) { b.TomboReverseMode = true; },
         [](const PresetSet& p) { return p.cutSetting.tombo.isReverseCut; }, 0},
        {"job only: edge corner", [](Globals& b) { b.EdgeDetCornerPos = 3; },
         [](const PresetSet& p) { return p.cutSetting.tombo.tomboEdgeCornerType; }, 1},
        {"job only: edge procedure", [](Globals& b) { b.TomboEdgeMode = true; },
         [](const PresetSet& p) { return p.cutSetting.tombo.tomboEdgeProcType + p.cutSetting.tombo.isTomboEdgeMode; },
         1},
        {"job only: media flip", [](Globals& b) { b.MediaRotateType = 1; },
         [](const PresetSet& p) { return p.cutSetting.tombo.mediaFlipType; }, 0},
        {"job only: cut condition",
         [](Globals& b) {
             // A name of five letters and a press of 120 would give a sum other than 0 if either
             // reached the preset.
             std::strcpy(b.CutConditionName, "Vinyl");
             b.PlotPress = 120;
         },
         [](const PresetSet& p) {
             // Length of the name plus the press: 0 only for an empty name together with a press
             // of 0.
             return std::strlen(p.plotCutCondition.cutConditionName) + p.plotCutCondition.cutConditionPress;
         },
         0},
        {"job only: misalignment", [](Globals& b) { b.PreviewMisalignmentCorrect = true; },
         [](const PresetSet& p) { return p.plotOption.isPrevMisCrct; }, 0},
        {"job only: cut range", [](Globals& b) { b.CutRangeCheckFlag = true; },
         [](const PresetSet& p) { return p.plotOption.isCutRangeCheck * 10 + p.plotOption.cutRangeCheckType; }, 2},
        {"job only: flute",
         [](Globals& b) {
             // Both values are set to something other than 0, so a sum of 0 shows that neither was
             // saved.
             b.FluteDirectionSetting = true;
             b.FluteDirectionType = 1;
         },
         [](const PresetSet& p) { return p.plotOption.isFluteDirection + p.plotOption.fluteDirectionType; }, 0},
        {"colour mode of the document", [](Globals&) {}, [](const PresetSet& p) { return p.preset.colorMode; }, 1},
        {"favourite kind", [](Globals&) {}, [](const PresetSet& p) { return p.preset.favoriteType; }, 1},
        {"favourites by condition", [](Globals&) {},
         [](const PresetSet& p) { return p.favorite.favoriteConditionSelect; }, 1},
        {"favourite: output colours only", [](Globals&) {},
         [](const PresetSet& p) { return p.favorite.color.list.size(); }, 1},
    };
    // All rows are set on one block and saved once. A new row must therefore not touch a setting
    // that another row expects, and the job rows are checked with every other option switched on.
    for (const auto& m : table) m.set(*g);
    EXPECT_EQ(SaveAs("Everything"), "");

    // Drops the settings and the preset list from memory. What is compared from here on has been
    // written to the files and read again.
    FreshStart();
    // The preference is not carried over by FreshStart(), so it is set again for the dialog to
    // open.
    g->ShowPresetSelectDlg = true;
    // The entry is chosen by its text, and the dialog ends with OK.
    Answer(
        R"({"dialogs": [{"dialog": "Trevani Preset Select Dialog", "id": 16090, "items": [{"item": 6, "text": "Everything"}], "end": 3}]})");
    ASSERT_TRUE(ShowPresetSelectDialog()) << AlertTexts();
    EndAnswers();
    // 1 means that a preset is applied; 0 would mean none.
    EXPECT_EQ(g->Preset.presetChoice, 1);
    EXPECT_STREQ(g->Preset.lastSelectedPresetName, "Everything");
    // Only the name is remembered, so the id is looked up in the list that the dialog has loaded
    // again.
    std::string id;
    for (const auto& e : g->Preset.presetListSet.presetList)
        if (std::strcmp(e.presetName, g->Preset.lastSelectedPresetName) == 0) id = e.presetId;
    ASSERT_FALSE(id.empty());
    PresetSet preset;
    ASSERT_EQ(GetPresetSetFromId(id.c_str(), preset), 0);
    // A preset the plug-in has just written passes its version check.
    EXPECT_TRUE(IsApplyUnsupportedPresetVersionMessage(preset));
    // The tolerance is finer than the rounding: an unrounded 3.5278 would miss 3.53 by about
    // 0.0022 and fail.
    for (const auto& m : table) EXPECT_NEAR(m.read(preset), m.expected, 1e-4) << m.name;
    // The second colour is off, so only the first one is in the preset.
    ASSERT_EQ(preset.favorite.color.list.size(), 1u);
    const auto& fav = preset.favorite.color.list[0];
    EXPECT_STREQ(fav.conditionName, "Vinyl");
    // The titles were taken apart into components: M=100 of the fill here, R=255 of the stroke
    // below.
    EXPECT_EQ(fav.fillColor.colorM, 100);
    EXPECT_EQ(fav.strokeColor.colorR, 255);
    std::string title;
    // The way back: the stored components give the same title that the colour table had, which is
    // needed to find the colour again.
    GetColorNameFromColorFormat(fav.fillColor, title, 1);
    EXPECT_EQ(title, "C=0 M=100 Y=100 K=0");
}

TEST_F(PresetSave, AMissingOrUnreadablePresetIsReportedAndNothingIsApplied) {
    EXPECT_EQ(SaveAs("Kept"), "");
    const std::string id = g->Preset.presetListSet.presetList[0].presetId;
    PresetSet preset;
    // A marker in the output: if it is still there after a failed read, nothing was copied into
    // the caller's preset.
    std::strcpy(preset.preset.presetName, "untouched");
    // Cut off after the first key, so the file exists but cannot be parsed.
    condtest::WriteBytes(ModelFolder() / (id + ".json"), "{\"schemaVersion\": ");
    host_->clearAlerts();
    EXPECT_NE(GetPresetSetFromId(id.c_str(), preset), 0);
    EXPECT_STREQ(preset.preset.presetName, "untouched");
    EXPECT_NE(AlertTexts(), "");
    // The list still names the preset, but its file is gone.
    fs::remove(ModelFolder() / (id + ".json"));
    host_->clearAlerts();
    // A missing file has one fixed code, while for the broken file any value other than 0 will do.
    EXPECT_EQ(GetPresetSetFromId(id.c_str(), preset), 28682);
    EXPECT_STREQ(preset.preset.presetName, "untouched");
    EXPECT_NE(AlertTexts(), "");
}

// Adds two saved presets to the fixture. Their order matters: the dialog shows them as entries 0
// and 1, with "Do not apply a preset" after them as entry 2.
class PresetSelect : public PresetSave {
  protected:
    void SetUp() override {
        PresetSave::SetUp();
        // Without a working set-up the saves below would have no host to run on.
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(SaveAs("Stickers"), "");
        EXPECT_EQ(SaveAs("Kiss cut"), "");
        g->ShowPresetSelectDlg = true;
    }
};

TEST_F(PresetSelect, EntriesPreselectionAndTheChoiceOfOK) {
    // In the first row no preset was used last time, so entry 2 is preselected, and OK leaves
    // choice 0. With "Kiss cut" remembered, entry 1 is preselected. The name "Gone" is not in the
    // list, so the selection falls back to entry 0, and OK takes "Stickers". The last row also
    // falls back to entry 0 because there is no replot job; there the test picks entry 1 itself.
    struct Case {
        const char* what;
        int32_t lastChoice;
        const char* lastName;
        int32_t preselected;
        int32_t choose;  // entry index chosen before OK
        int32_t choice;  // the choice left for the plot dialog
        const char* remembered;
    } cases[] = {
        {"no preset last time", 0, "", 2, 2, 0, ""},
        {"the last preset", 1, "Kiss cut", 1, 1, 1, "Kiss cut"},
        {"a deleted preset", 1, "Gone", 0, 0, 1, "Stickers"},
        {"output setting, no replot job", 2, "", 0, 1, 1, "Kiss cut"},
    };
    bool looked = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row writes its own state from last time, because the row before it has left its
        // choice and name behind.
        g->Preset.presetChoice = c.lastChoice;
        std::strcpy(g->Preset.lastSelectedPresetName, c.lastName);
        gDrive = [&](ADMDialogRef d) {
            int32_t selected = -1;
            // The whole list is compared, so an extra, missing or moved entry fails too.
            EXPECT_EQ(Entries(d, 6, &selected),
                      (std::vector<std::string>{"Stickers", "Kiss cut", "Do not apply a preset"}));
            EXPECT_EQ(selected, c.preselected);
            // Items 1 and 2 exist in the dialog but must stay hidden in every row.
            EXPECT_FALSE(sADMItem->IsVisible(sADMDialog->GetItem(d, 1)));
            EXPECT_FALSE(sADMItem->IsVisible(sADMDialog->GetItem(d, 2)));
            EXPECT_EQ(ItemText(d, 5), "Choose the settings the plot dialog starts from.");
            if (!looked) {
                LookAt(d, "preset-select-dialog");
                looked = true;
            }
            ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(d, 6));
            // Selects the row's entry even where it is the preselected one already, so all rows go
            // the same way to OK.
            sADMEntry->Select(sADMList->IndexEntry(list, c.choose), true);
            Click(d, 3);
        };
        EXPECT_TRUE(ShowPresetSelectDialog());
        EXPECT_EQ(g->Preset.presetChoice, c.choice);
        // The first row chooses no preset and states nothing about the remembered name.
        if (*c.remembered) {
            EXPECT_STREQ(g->Preset.lastSelectedPresetName, c.remembered);
        }
    }
    // Cancel keeps the choice and the plot dialog does not open.
    g->Preset.presetChoice = 1;
    // Also replaces the driver that refers to the loop's locals.
    gDrive = [](ADMDialogRef d) { Click(d, 4); };
    // False tells the caller not to go on to the plot dialog; OK returned true for every row
    // above, even with no preset chosen.
    EXPECT_FALSE(ShowPresetSelectDialog());
    EXPECT_EQ(g->Preset.presetChoice, 1);
}

TEST_F(PresetSelect, WithoutTheDialogOrTheListTheCommandStillGoesOn) {
    // The preference off: no dialog, and without a replot job nothing is applied.
    g->ShowPresetSelectDlg = false;
    g->ReplotSaveApply = true;
    // Starts at 1, so that the 0 below shows a reset and not just a default.
    g->Preset.presetChoice = 1;
    // Fails the test if a dialog opens in spite of the preference.
    gDrive = [](ADMDialogRef) { ADD_FAILURE() << "no dialog expected"; };
    EXPECT_TRUE(ShowPresetSelectDialog());
    EXPECT_EQ(g->Preset.presetChoice, 0);

    // A list that cannot be read is reported; the dialog opens all the same.
    g->ShowPresetSelectDlg = true;
    // The file is there but is not JSON, so reading it fails, unlike a missing list further down.
    condtest::WriteBytes(ModelFolder() / "PresetList.json", "not json");
    host_->clearAlerts();
    gDrive = [](ADMDialogRef d) { Click(d, 3); };
    // The damaged list raises an alert but does not stop the command: the dialog takes OK and
    // returns true.
    EXPECT_TRUE(ShowPresetSelectDialog());
    EXPECT_NE(AlertTexts(), "");

    // No list at all: only "do not apply".
    fs::remove(ModelFolder() / "PresetList.json");
    gDrive = [](ADMDialogRef d) {
        // The entry for no preset does not depend on the list, so the dialog always has something
        // to choose.
        EXPECT_EQ(Entries(d, 6), std::vector<std::string>{"Do not apply a preset"});
        Click(d, 3);
    };
    EXPECT_TRUE(ShowPresetSelectDialog());
    // The only entry has index 0 here, the index of a preset in the other tests. The choice must
    // still be 0 for "none", so it depends on what the entry is and not on a fixed index.
    EXPECT_EQ(g->Preset.presetChoice, 0);
}

}  // namespace
