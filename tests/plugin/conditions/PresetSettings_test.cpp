// A replot job's output setting keeps what a preset leaves out; ids, the
// length rounding and the checks before a preset is applied.
#include "PresetHostFixture.h"

#include "conditions/PresetSettings.h"
#include "core/Language.h"
#include "plot/ArtControl.h"

#include <regex>
#include <set>

namespace {

// Checks the conversions between the plug-in's global settings and a preset record. The tests fill
// fields of the shared `g`, have SetPresetSetFromCurrentSettings build a PresetSet from them, and
// read the result field by field; its last argument picks a preset (true) or a replot job (false).
// The remaining tests call helpers directly: length rounding, id making, the question before an
// unsupported preset is applied, and the look-ups by layer and colour. Tests that point `g` at a
// local layer table take the pointer back once the records are built.
class PresetSettings : public PresetHostFixture {};

// A point is 1/72 inch and an inch 25.4 mm, so 10 points are 10 * 25.4 / 72 = 3.5277..., rounded
// to 3.53. The sign does not change the rounding: -10 gives -3.53.
TEST_F(PresetSettings, LengthsAreMillimetresToTwoDecimals) {
    EXPECT_FLOAT_EQ(PresetPointsToMm(10), 3.53f);
    EXPECT_FLOAT_EQ(PresetPointsToMm(72), 25.4f);
    EXPECT_FLOAT_EQ(PresetPointsToMm(-10), -3.53f);
    EXPECT_FLOAT_EQ(PresetPointsToMm(0), 0.0f);
}

TEST_F(PresetSettings, IdsHaveTheirFormAndLayerIdsMadeInARowNeverCollide) {
    // "20" and 15 more digits make 17 characters; a layer id has 17 digits too, but after an "L".
    EXPECT_TRUE(std::regex_match(GeneratePresetId(), std::regex("20[0-9]{15}")));
    LayerTableFormat layers[20];
    for (auto& l : layers) l.on = 1;
    g->LayerTable = layers;
    g->LayerTableCount = 20;
    PresetLayerListSet list;
    // One call makes 20 ids in quick succession, the case in which ids taken from the clock alone
    // could repeat.
    ASSERT_EQ(SetLayerListSetFromCurrentSettings(list), 0);
    // The table is a local array, so the global must not go on pointing at it after the test.
    g->LayerTable = nullptr;
    std::set<std::string> ids;
    for (const auto& e : list.layerList) {
        EXPECT_TRUE(std::regex_match(e.layerId, std::regex("L[0-9]{17}")));
        ids.insert(e.layerId);
    }
    // A set drops duplicates, so 20 entries mean that no two ids were equal.
    EXPECT_EQ(ids.size(), 20u);
}

// Both records are built from the same globals and differ only in the last argument, so a
// difference between them comes from the job/preset choice.
TEST_F(PresetSettings, AJobKeepsWhatAPresetLeavesOut) {
    g->PlotMode = 3;  // tile list
    g->Separation = 2;
    g->Replot.tileSeparation = 1;
    g->LayerConditionKind = 2;
    LayerTableFormat layers[2];
    std::strcpy(layers[0].title, "Cut");
    std::strcpy(layers[0].conditionName, "Pen");
    layers[0].on = 1;
    g->LayerTable = layers;
    g->LayerTableCount = 1;
    g->TilShowSize = true;
    g->TileAllSelected = false;
    // The host's table is in points and the record in millimetres: 72 here must come out as 25.4
    // below.
    g->TileWidthTable[19] = 72;
    g->TomboReverseMode = true;
    g->EdgeDetCornerPos = 3;
    std::strcpy(g->CutConditionName, "Vinyl");
    g->PlotPress = 120;
    g->CutRangeCheckFlag = true;
    // The type is a text tag in the globals but a number in the record, here 2. Job and preset
    // both keep the number; only the job keeps the flag that switches the check on.
    std::strcpy(g->CutRangeCheckType, "<kPPCutRangeCheckType2ptText>");
    PresetSet job, preset;
    ASSERT_EQ(SetPresetSetFromCurrentSettings(job, "20261219101010101", "job", false), 0);
    ASSERT_EQ(SetPresetSetFromCurrentSettings(preset, "20261219101010101", "preset", true), 0);
    g->LayerTable = nullptr;
    EXPECT_TRUE(job.preset.isJob);
    EXPECT_EQ(job.preset.favoriteType, 2u);  // the tiles were made by layer
    EXPECT_EQ(job.favorite.favoriteConditionSelect, 2);
    ASSERT_EQ(job.favorite.layer.list.size(), 1u);
    EXPECT_STREQ(job.favorite.layer.list[0].layerName, "Cut");  // a job names its layers
    EXPECT_STREQ(job.favorite.layer.list[0].toolName, "Pen");
    EXPECT_TRUE(job.cutSetting.tiling.isTiling);
    EXPECT_TRUE(job.cutSetting.tiling.tileShowSize);
    EXPECT_FALSE(job.cutSetting.tiling.isTileAllSelected);
    EXPECT_FLOAT_EQ(job.cutSetting.tiling.tileLineWidthTbl[19], 25.4f);
    EXPECT_TRUE(job.cutSetting.tombo.isReverseCut);
    EXPECT_EQ(job.cutSetting.tombo.tomboEdgeCornerType, 3);
    EXPECT_STREQ(job.plotCutCondition.cutConditionName, "Vinyl");
    EXPECT_EQ(job.plotCutCondition.cutConditionPress, 120);
    EXPECT_TRUE(job.plotOption.isCutRangeCheck);
    EXPECT_EQ(job.plotOption.cutRangeCheckType, 2);

    // A preset follows the dialog's own separation list, which is neither here.
    EXPECT_FALSE(preset.preset.isJob);
    EXPECT_EQ(preset.preset.favoriteType, 1u);
    EXPECT_TRUE(preset.favorite.isFavoriteSetting);
    // The layer table still had its one row when this record was built; a preset leaves the rows
    // out.
    EXPECT_TRUE(preset.favorite.layer.list.empty());
    EXPECT_TRUE(preset.favorite.color.list.empty());
    EXPECT_FALSE(preset.cutSetting.tiling.isTiling);
    EXPECT_TRUE(preset.cutSetting.tiling.isTileAllSelected);
    EXPECT_FALSE(preset.cutSetting.tombo.isReverseCut);
    EXPECT_EQ(preset.cutSetting.tombo.tomboEdgeCornerType, 1);
    EXPECT_STREQ(preset.plotCutCondition.cutConditionName, "");
    EXPECT_EQ(preset.plotOption.cutRangeCheckType, 2);
    EXPECT_FALSE(preset.plotOption.isCutRangeCheck);
}

// The plain copy counts (7) and the plain rotation (90) are set to values that must not turn up in
// the record, so a mix-up with the mark settings would show.
TEST_F(PresetSettings, MarkModeTakesTheMarksCopiesRotationAndMirror) {
    g->PlotMode = 1;
    g->CopyCountH = g->CopyCountV = 7;
    g->Rotation = 90;
    g->TomboRotation = 180;
    g->TomboMirror = true;
    g->TomboRepeatType = 1;
    g->TomboHazaiRepeat = 4;
    PresetSet p;
    ASSERT_EQ(SetPresetSetFromCurrentSettings(p, "20261219101010101", "marks", true), 0);
    EXPECT_TRUE(p.cutSetting.tombo.isTomboMode);
    // With repeat type 1 the single count of 4 becomes the width count and the height count is 1.
    // With type 0, further down, width and height have their own counts, 2 and 3.
    EXPECT_EQ(p.cutSetting.widthCopyCount, 4);
    EXPECT_EQ(p.cutSetting.heightCopyCount, 1);
    // The record counts quarter turns: 180 / 90 = 2.
    EXPECT_EQ(p.cutSetting.rotate, 2);
    EXPECT_TRUE(p.cutSetting.isMirror);
    g->TomboRepeatType = 0;
    g->TomboWidthRepeat = 2;
    g->TomboHeightRepeat = 3;
    // An angle that is no multiple of 90 degrees leaves the rotation as it was.
    g->TomboRotation = 45;
    // The record still holds 2 from the first call. Setting 1 shows that the second call leaves
    // the field alone instead of writing 0 or the old result.
    p.cutSetting.rotate = 1;
    ASSERT_EQ(SetPresetSetFromCurrentSettings(p, "20261219101010101", "marks", true), 0);
    EXPECT_EQ(p.cutSetting.widthCopyCount, 2);
    EXPECT_EQ(p.cutSetting.heightCopyCount, 3);
    EXPECT_EQ(p.cutSetting.rotate, 1);
}

// Schema "1.00" together with "Illustrator" passes without a question. Changing either one brings
// up the question, and the user's answer is the return value.
TEST_F(PresetSettings, AnUnsupportedPresetIsAppliedOnlyWhenTheUserAgrees) {
    std::vector<LanguageEntry> entries;
    ASSERT_EQ(ReadLanguageFile((std::filesystem::path(TRV_DATA_DIR) / "plugin/Language/MacEnglish.tfd").c_str(), false,
                               entries),
              0);
    // The real English texts are loaded because the test compares the finished message, in which
    // major "6" and minor "2" appear as "6.2".
    SetLanguageTable(entries);
    PresetSet p;
    std::strcpy(p.schemaVersion, "1.00");
    std::strcpy(p.application.softwareName, "Illustrator");
    std::strcpy(p.application.majorVersion, "6");
    std::strcpy(p.application.minorVersion, "2");
    EXPECT_TRUE(IsApplyUnsupportedPresetVersionMessage(p));
    EXPECT_TRUE(host_->alerts().empty());
    std::strcpy(p.schemaVersion, "1.01");
    // The answer has to be queued before the call, since the question is asked inside it.
    host_->queueYesNo(false);
    EXPECT_FALSE(IsApplyUnsupportedPresetVersionMessage(p));
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, "This preset was made with version 6.2. Apply it anyway?");
    std::strcpy(p.schemaVersion, "1.00");
    std::strcpy(p.application.softwareName, "Ravlin");
    host_->queueYesNo(true);
    EXPECT_TRUE(IsApplyUnsupportedPresetVersionMessage(p));
    FreeLanguageTable();
}

// Two layers share the name "Cut" to show that the first match wins when looking up by name; ids
// still tell them apart. Names are compared with case, so "cut" finds nothing.
TEST_F(PresetSettings, LayerAndColourLookUps) {
    std::vector<PresetLayerList> list(2);
    std::strcpy(list[0].layerId, "L1");
    std::strcpy(list[0].layerName, "Cut");
    std::strcpy(list[1].layerId, "L2");
    std::strcpy(list[1].layerName, "Cut");
    std::string text;
    EXPECT_TRUE(GetLayerIdFromLayerName(list, "Cut", text));
    EXPECT_EQ(text, "L1");
    EXPECT_FALSE(GetLayerIdFromLayerName(list, "cut", text));
    EXPECT_TRUE(GetLayerNameFromLayerId(list, "L2", text));
    EXPECT_EQ(text, "Cut");
    PresetColorFormat c;
    c.colorR = 1;
    c.colorG = 2;
    c.colorB = 3;
    c.colorC = 10;
    // The last argument picks the components to print: 2 for RGB, 1 for CMYK, and 0 gives the
    // unknown text. A custom colour's name goes before the components, and `noneColor` goes before
    // both.
    GetColorNameFromColorFormat(c, text, 2);
    EXPECT_EQ(text, "R=1 G=2 B=3");
    GetColorNameFromColorFormat(c, text, 1);
    EXPECT_EQ(text, "C=10 M=0 Y=0 K=0");
    GetColorNameFromColorFormat(c, text, 0);
    EXPECT_EQ(text, "Unknown Color");
    c.isCustomColor = true;
    std::strcpy(c.colorName, "Spot Gold");
    GetColorNameFromColorFormat(c, text, 2);
    EXPECT_EQ(text, "Spot Gold");
    c.noneColor = true;
    GetColorNameFromColorFormat(c, text, 2);
    EXPECT_EQ(text, Tag2Msg("<kNoneMsg>"));
}

}  // namespace
