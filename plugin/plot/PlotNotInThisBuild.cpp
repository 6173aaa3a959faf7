// Stand-ins for the later parts of the plot pipeline. Each does what its owner
// will do for a plain job and refuses any setting it cannot serve yet.
#include "plot/PlotNotInThisBuild.h"

#include "entry/Exception.h"
#include "entry/Globals.h"
#include "entry/Suites.h"
#include "plot/ArtSort.h"
#include "plot/Matrix.h"
#include "plot/PathControl.h"
#include "plot/PlotJob.h"
#include "plot/SettingPredicates.h"
#include "plot/SpoolFile.h"

#include <AITag.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string sSaveCondition;
bool sHaveSaveCondition = false;

bool ConditionPerEntryOrName() {
  return IsGlobalValueLayerMediaCondition() || IsGlobalValueColorMediaCondition() ||
         IsGlobalValueNameSelectCutContionType();
}

}  // namespace

int32_t PlotNotInThisBuild(const char* feature) {
  std::fprintf(stderr, "trevani: %s is not available in this build\n", feature);
  return kQVFunctionNotSupportErr;
}

int32_t GetFloatConditionItemValue(const char*, int32_t, int32_t, float*) {
  return PlotNotInThisBuild("reading cut-condition items");
}

void ClearCurrentCutCondition() {
  sSaveCondition.clear();
  sHaveSaveCondition = false;
}

int32_t MakeCutConditionCommand(const char* conditionName, int32_t pass, std::string& out) {
  out.clear();
  if (!(IsGlobalValueZRL2c() || IsGlobalValueZRL3c() || IsGlobalValueG_Code() || IsGlobalValueTrotecHPGL())) return 0;
  if (IsGlobalValueZRL2c() && IsModelCoating()) return 0;
  const std::string key = (conditionName != nullptr ? std::string(conditionName) : std::string("\x01")) + "," +
                          std::to_string(pass);
  if (sHaveSaveCondition && key == sSaveCondition) return 0;
  const bool crossCut = IsStateTomboCrossCut();
  if ((IsStateMediaSelectedList() && !crossCut) || (IsStateToolSelectedList() && !crossCut) ||
      IsGlobalValueNameSelectCutContionType() || IsGlobalValueCustomCutConditionType())
    return PlotNotInThisBuild("cut-condition commands");
  sSaveCondition = key;
  sHaveSaveCondition = true;
  return 0;
}

bool IsValidCutConditionName(const char*) {
  if (IsStateMediaSelectedList()) QVException(PlotNotInThisBuild("media conditions per layer or colour"));
  return true;
}

void ClearToolSet() {}
int32_t ToolInstConfirm() { return PlotNotInThisBuild("mounted-tool query"); }

int32_t MakePlotDataFromPath(const AIRealMatrix* matrix, AIArtHandle art, int16_t startSegment,
                             const char* conditionName, int32_t sortIndex) {
  return QVGuard([&] {
    sVCutMode = 0;
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(art, &closed));
    if (closed && startSegment != 0) QVException(RotateStartSegment(art, startSegment));
    if (!IsStateToolSelectedList() && conditionName != nullptr) QVException(PlotNotInThisBuild("condition passes"));
    if (IsModelRepeatCreasingTool() && g->RepeatCreasingTool) QVException(PlotNotInThisBuild("creasing repeat"));
    const auto* tags = static_cast<const AITagSuite*>(sAITag);
    auto hasTag = [&](const char* tag) { return tags != nullptr && tags->TestTag(art, tag) == kNoErr; };
    if (IsGlobalValueZRL3c() && ConditionPerEntryOrName()) QVException(PlotNotInThisBuild("V-cut tools"));
    if (IsModelMiling() && closed && !gPlotJob.UnprocessedPreview) QVException(PlotNotInThisBuild("milling passes"));
    if (IsModelPerforation() && ConditionPerEntryOrName()) QVException(PlotNotInThisBuild("perforation"));
    if (hasTag("TavoroTrevaniBothSidesCutTag")) QVException(PlotNotInThisBuild("both-sides cut"));
    if (GetCutConditionType() == 16 && ConditionPerEntryOrName()) QVException(PlotNotInThisBuild("flute creasing"));

    std::string condition;
    QVException(MakeCutConditionCommand(conditionName, 0, condition));
    QVException(WritePlotData(condition.data(), static_cast<int64_t>(condition.size())));
    if (IsGlobalValueG_Code()) QVException(WriteCommand(94, hasTag("TavoroTrevaniHatchingFrameTag") ? 1 : 0));
    AIRealPoint last{0, 0};
    QVException(MakePlotDataDetail(art, matrix, 0, conditionName, 1, sortIndex, &last));
    QVException(WriteCommand(31));
  });
}

void ClearMicroJointData() {}

int32_t MicroJointCut(const AIRealMatrix*, const AIRealPoint&) {
  return IsStateMicroJoint() ? PlotNotInThisBuild("micro joints") : 0;
}

bool IsUpcut(const char*, int32_t) {
  if (IsModelMiling()) QVException(PlotNotInThisBuild("milling cut direction"));
  return true;
}

int32_t RouterOffset(AIArtHandle, const AIRealMatrix*, float, bool, bool) {
  return PlotNotInThisBuild("router offsets");
}
int32_t InsertMillingStartPosition(AIArtHandle, const AIRealMatrix*) {
  return PlotNotInThisBuild("milling start positions");
}
int32_t InsertMicroJointSegment(AIArtHandle, const AIRealMatrix*) { return PlotNotInThisBuild("micro joints"); }
int32_t MakeMicroJointZCommand(const char*, int32_t, bool) { return PlotNotInThisBuild("micro joints"); }
int32_t CreateMicroJointPath(const char*, int32_t, AIArtHandle, const AIRealMatrix*, bool, int32_t) {
  return PlotNotInThisBuild("micro joints");
}

int32_t ConvertGroupToKIF(AIArtHandle, int32_t* documentIndex) {
  *documentIndex = -1;
  return PlotNotInThisBuild("coating hatching");
}

int32_t JoinArcCommand() { return PlotNotInThisBuild("arc approximation output"); }

int32_t WriteTileMarkCommand(const AIRealMatrix*, int16_t) {
  return (IsGlobalValueTileList() && g->TilMark) ? PlotNotInThisBuild("tile marks") : 0;
}

int32_t WriteFrameCommand(int16_t) { return g->Frame ? PlotNotInThisBuild("frame") : 0; }

int32_t JobIDCommandOut() { return PlotNotInThisBuild("job identifiers"); }
int32_t ZRL3cTomboRecognition(const AIRealMatrix*) { return PlotNotInThisBuild("registration-mark recognition"); }
int32_t PlotTomboRepeatForKTW(short) { return PlotNotInThisBuild("repeat marks"); }
int32_t PlotHeadMoveTomboRecognition() { return PlotNotInThisBuild("head move after marks"); }
int32_t TrotecProcessManualTomboSerch(AIRealPoint*, AIRealPoint*, AIRealPoint*) {
  return PlotNotInThisBuild("laser mark search");
}
int32_t GetTomboPatternIDText(char*, size_t) { return PlotNotInThisBuild("pattern marks"); }
int32_t GetTurnStateOfPatternTombo(int16_t*) { return PlotNotInThisBuild("pattern marks"); }
int32_t GetTagTomboBoundsAndSize(AIRealRect*) { return PlotNotInThisBuild("registration-mark bounds"); }
int32_t GetTomboBoundsAndSize(AIRealRect*) { return PlotNotInThisBuild("registration-mark bounds"); }
bool MatchTomboName(AIArtHandle, const char*) { return false; }

int32_t ChangeBothSidesCutData(const AIRealMatrix*) {
  if (!IsStateAvailableBothSideCut()) return 0;
  // Records without a condition name never get a both-sides cut; the inside and
  // outside tags it would set are read by nothing else.
  for (const SortData& record : sSortData)
    if (record.conditionName != nullptr) return PlotNotInThisBuild("both-sides cut");
  return 0;
}
