// The plot job driver and the job state other parts of the pipeline read.
// Numbers are formatted with the "C" conventions call by call, so the job
// leaves the process-wide locale alone.
#include "plot/PlotJob.h"

#include "conditions/ConditionDocuments.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/ArtSort.h"
#include "plot/CutConditionCommand.h"
#include "plot/FileOutput.h"
#include "plot/JobSend.h"
#include "plot/Matrix.h"
#include "plot/OutputEngine.h"
#include "plot/PlotNotInThisBuild.h"
#include "core/SettingPredicates.h"
#include "plot/SpoolFile.h"
#include "plot/TomboRecognition.h"

#include <AILayer.h>
#include <AIUser.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

PlotJobOptions gPlotJob;

namespace {

constexpr int32_t kQVCutConditionNameNotFoundErr = 28711;

AILayerHandle sWorkLayer = nullptr;
AIRealPoint sPlotterOrigin{0, 0};
uint8_t sTileFirst = 1, sTileLast = 1;
float sTileFeedSize = 0;
int16_t sCurrentSepArea = 0;
bool sProgressOpen = false;
// Set when plot code showed a progress text of its own past PlotProgressText.
bool sProgressTextShownElsewhere = false;


void DeleteWorkLayer() {
  if (sWorkLayer != nullptr && sAILayer != nullptr) sAILayer->DeleteLayer(sWorkLayer);
  sWorkLayer = nullptr;
}

// Undoes the teaching adjustment however the job ends.
struct TeachingAdjustment {
  float d = 0;
  bool applied = false;
  void Apply() {
    d = static_cast<float>(56.69291338582678 - g->TeachingOffset);
    Inset(d);
    applied = true;
  }
  void Inset(float by) {
    AIRealRect& r = gPlotJob.TomboArea;
    r.left += by;
    r.right -= by;
    r.bottom += by;
    r.top -= by;
    g->ObjectHOrigin -= by;
    g->ObjectVOrigin -= by;
  }
  ~TeachingAdjustment() {
    if (applied) Inset(-d);
  }
};

// Settings the pass loop changes for its passes, put back on every path out.
struct PassSettingsGuard {
  int32_t reverseType = g->TomboReverseType;
  int32_t ktSearchType = g->TomboKTSearchType;
  ~PassSettingsGuard() {
    g->TomboReverseType = reverseType;
    g->TomboKTSearchType = ktSearchType;
  }
};

// The placed artwork's size, when the plot dialog has not set it.
struct ObjectSizeGuard {
  bool computed = false;
  ObjectSizeGuard() {
    if (gPlotJob.ObjectWidth > 0 || gPlotJob.ObjectHeight > 0) return;
    AIRealRect r{};
    GetPlotArtBounds(&r);
    gPlotJob.ObjectWidth = static_cast<float>((r.right - r.left) * g->ObjectHScale / 100);
    gPlotJob.ObjectHeight = static_cast<float>((r.top - r.bottom) * g->ObjectVScale / 100);
    computed = true;
  }
  ~ObjectSizeGuard() {
    if (computed) gPlotJob.ObjectWidth = gPlotJob.ObjectHeight = 0;
  }
};

bool CameraReadsMarks() {
  if (IsGlobalValueTombo())
    return g->FreeRM.FreeTomboFound || (g->TomboReverseMode && g->Tombo.TomboReverseEdge) || IsTeachingMode() ||
           IsDesignatedLayerMode();
  return g->EdgeDetFlag;
}

void PassLoop(uint8_t* cancel) {
  SetTileLast(1);
  SetTileFirst(1);
  PassSettingsGuard saved;
  const bool twoPasses = g->TomboReverseMode && IsGlobalValueTomboTab() &&
                         (IsModelIDCutReverseTombo() || IsModelCameraOption()) &&
                         !(g->Tombo.TomboSepAreaCount != 0 && IsStatePlotSeparationTombo());
  const int32_t passes = twoPasses ? 2 : 1;
  for (int32_t p = 0; p < passes; ++p) {
    if (twoPasses) g->TomboReverseType = p;
    sCurrentSepArea = 1;
    AIRealMatrix matrix{};
    AIRealRect bounds{};
    QVException(MakeMatrix(&matrix, &bounds));
    MakePlotMatrix(&matrix, &bounds, &sPlotterOrigin);
    if (IsStatePlotSeparationTombo() && IsGlobalValueTombo() && g->Tombo.TomboSepAreaCount > 0)
      QVException(PlotNotInThisBuild("separated mark areas"));
    if (IsGlobalValueTrotecHPGL() && IsGlobalValueTombo() && !gPlotJob.FileOutput) {
      AIRealPoint a{0, 0}, b{0, 0}, c{0, 0};
      QVException(TrotecProcessManualTomboSerch(&a, &b, &c));
      MakeTrotecTomboCorrectMatrix(matrix, a, b, c);
    }
    if (IsModelCoating() && IsGlobalValueTombo() && !gPlotJob.FileOutput && !gPlotJob.CutPreview) {
      AIRealPoint a{0, 0}, b{0, 0}, c{0, 0};
      QVException(DKTProcessManualTomboSerch(g->TomboDKTSearchType, &a, &b, &c));
    }
    const bool rectCut = IsStateTomboRectCut();
    if (rectCut) {
      sNumberOfPath = 0;
    } else {
      QVException(ArtSort(&matrix, cancel));
      if (*cancel) continue;
    }
    const bool paths = sNumberOfPath > 0 && !rectCut;
    if (paths) QVException(ChangeBothSidesCutData(&matrix));
    QVException(OpenSpoolFile());
    const bool frontOfEdgeMarks =
        g->TomboReverseMode && g->TomboReverseType == 0 && g->Tombo.TomboReverseEdge && IsGlobalValueZRL3c();
    if (paths && !frontOfEdgeMarks) QVException(MakePlotData(&matrix, cancel));
    if (!*cancel) {
      QVException(PlotArt(&matrix));
      // A cancel during the replay of the copies ends the whole job.
      if (TakePlotPlotCancel()) *cancel = 1;
    }
    CloseSpoolFile();
  }
  DisposeSortMemory();
}

}  // namespace

void SetTileFirst(uint8_t flag) { sTileFirst = flag; }
void SetTileLast(uint8_t flag) { sTileLast = flag; }
uint8_t IsTileFirst() { return sTileFirst; }
uint8_t IsTileLast() { return sTileLast; }
void SetPlotterOrigin(const AIRealPoint& point) { sPlotterOrigin = point; }
float GetPlotterOriginH() { return static_cast<float>(sPlotterOrigin.h); }
float GetPlotterOriginV() { return static_cast<float>(sPlotterOrigin.v); }
AIRealPoint GetPlotterOrigin() { return sPlotterOrigin; }
AILayerHandle GetWorkLayer() { return sWorkLayer; }
void SetWorkLayer(AILayerHandle layer) { sWorkLayer = layer; }
float GetTileFeedSize() { return sTileFeedSize; }

bool IsArtOffSheet(float left, float bottom, float width, float height, float sheetWidth, float sheetHeight) {
  // Sums in single precision, compared with the sheet plus 0.01 pt in double.
  const float right = left + width;
  const float top = bottom + height;
  return static_cast<double>(right) > static_cast<double>(sheetWidth) + 0.01 ||
         static_cast<double>(top) > static_cast<double>(sheetHeight) + 0.01 || left < 0 || bottom < 0;
}

float GetSheetWidth() {
  if (gPlotJob.SheetWidth > 0) return gPlotJob.SheetWidth;
  return g != nullptr ? g->InitSheetWidth : 0;
}

float GetSheetHeight() {
  if (gPlotJob.SheetHeight > 0) return gPlotJob.SheetHeight;
  return g != nullptr ? g->InitSheetHeight : 0;
}

void PlotProgressText(const char* tag, int32_t count, const int32_t* values) {
  if (sAIUser == nullptr) return;
  // Called for every record and spool line: the message is looked up and
  // formatted again only when the tag, the language table or a value changed.
  static std::string lastTag;
  static const void* lastTable = nullptr;
  static int32_t lastTableCount = -1;
  static std::vector<int32_t> lastValues;
  static char text[1024];
  const void* table = g != nullptr ? static_cast<const void*>(g->LanguageTable) : nullptr;
  const int32_t tableCount = g != nullptr ? g->LanguageCount : -1;
  const bool same = count >= 0 && tag != nullptr && lastTag == tag && lastTable == table &&
                    lastTableCount == tableCount && lastValues.size() == static_cast<size_t>(count) &&
                    std::equal(lastValues.begin(), lastValues.end(), values);
  if (same) {
    // The host already shows this text; a job's million records would each
    // send it again.
    if (!sProgressOpen || sProgressTextShownElsewhere) sAIUser->SetProgressText(text);
    sProgressTextShownElsewhere = false;
    sProgressOpen = true;
    return;
  }
  lastTag.assign(tag != nullptr ? tag : "");
  lastTable = table;
  lastTableCount = tableCount;
  lastValues.assign(values, values + (count > 0 ? count : 0));
  if (tag == nullptr || count < 0) lastTableCount = -2;  // never reused
  const char* format = Tag2Msg(tag);
  const std::string expected(static_cast<size_t>(count), 'd');
  bool formatted = false;
  if (format != nullptr && FormatHasConversions(format, expected.c_str())) {
    int n = -1;
    switch (count) {
      case 1: n = sprintf_loc(text, format, values[0]); break;
      case 2: n = sprintf_loc(text, format, values[0], values[1]); break;
      case 3: n = sprintf_loc(text, format, values[0], values[1], values[2]); break;
      default: break;
    }
    formatted = n >= 0;
  }
  if (!formatted) {
    // A text that does not fit its values is shown as it stands, values after it.
    std::string plain = format != nullptr ? format : tag;
    for (int32_t i = 0; i < count; ++i) plain += " " + std::to_string(values[i]);
    std::snprintf(text, sizeof text, "%s", plain.c_str());
  }
  sAIUser->SetProgressText(text);
  sProgressOpen = true;
  sProgressTextShownElsewhere = false;
}

void PlotProgressTextShownElsewhere() { sProgressTextShownElsewhere = true; }

void PlotProgressUpdate(int32_t current, int32_t maximum) {
  if (sAIUser == nullptr) return;
  sAIUser->UpdateProgress(current, maximum);
  sProgressOpen = true;
}

bool PlotProgressCancelled() {
  AIBoolean cancelled = false;
  if (sAIUser != nullptr) sAIUser->Cancel(&cancelled);
  return cancelled;
}

void PlotProgressClose() {
  if (sProgressOpen && sAIUser != nullptr) sAIUser->CloseProgress();
  sProgressOpen = false;
}

int32_t PlotProc(void* dialog) {
  if (g == nullptr) return kQVUnknownErr;
  uint8_t cancel = 0;
  if (IsGlobalValueNameSelectCutContionType() && g->CutConditionName[0] == '\0') return kQVCutConditionNameNotFoundErr;
  // The fit on the sheet needs the art's size.
  ObjectSizeGuard objectSize;
  TakePlotPlotCancel();  // a replay outside a job (test plot) has no say here
  if (!gPlotJob.CutRangeCheck && !gPlotJob.CutPreview &&
      IsArtOffSheet(g->ObjectHOrigin, g->ObjectVOrigin, gPlotJob.ObjectWidth, gPlotJob.ObjectHeight, GetSheetWidth(),
                    GetSheetHeight()) && !IsGlobalValueTombo() && !Caution(2))
    return 0;
  // The job's mark area and size come from the marks in the collected art.
  if (const int32_t e = RecognizeJobTombo()) return e;
  TeachingAdjustment teaching;
  if (IsGlobalValueTombo() && IsTeachingMode()) teaching.Apply();
  if (IsModelCoating() && !gPlotJob.CutPreview && !gPlotJob.FileOutput && !IsStateTrace())
    return PlotNotInThisBuild("coating unit questions");

  int32_t result = QVGuard([&] {
    sPlotterOrigin = AIRealPoint{0, 0};
    AILayerHandle layer = nullptr;
    QVException(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &layer));
    sWorkLayer = layer;
    if (gPlotJob.FileOutput) {
      QVException(OpenFileOutFile(dialog));
      if (IsModelReadSheetSize() && !IsGlobalValueGravoHPGL()) QVException(ReadSheetSizeBeforePlot());
    } else {
      if (!(IsStateIDAuthenticateTombo() && g->TomboIDAuthenticateMode) && !IsGlobalValueJapanese() &&
          !IsModelLaserOutput() && !IsGlobalValueG_Code() && !IsGlobalValueZRL3c())
        QVException(CheckTavoroPlotter());
      if (IsModelFlatBed() || !IsModelRepeatTombo() || !IsGlobalValueTombo()) {
        if (IsGlobalValueTrotecHPGL())
          QVException(ConnectTrotecLaserProc());
        else if (IsModelReadSheetSize() && !IsGlobalValueGravoHPGL())
          QVException(ReadSheetSizeBeforePlot());
      }
      const int32_t type = GetCutConditionType();
      if (type == 15 || type == 16) {
        if (IsGlobalValueLANPortType() && CameraReadsMarks()) {
          bool ready = false;
          QVException(CheckCameraReady(&ready));
          if (!ready) QVException(28743);
        }
        ClearToolSet();
        QVException(ToolInstConfirm());
      }
      if (IsStateTomboCrossCut() && !Caution(32)) QVException(kQVUserCanceledErr);
    }
    if (IsGlobalValueTileList())
      QVException(PlotNotInThisBuild("tile separation"));
    else
      PassLoop(&cancel);
    if (gPlotJob.FileOutput) {
      // A cancelled job leaves no output file behind.
      if (cancel)
        AbortFileOutFile();
      else
        QVException(CloseFileOutFile());
    }
    DeleteWorkLayer();
    if (cancel) QVException(kQVUserCanceledErr);
  });
  if (result != 0) {
    CloseSpoolFile();
    AbortFileOutFile();
    DisposeSortMemory();
    DeleteWorkLayer();
    PlotProgressClose();
  }
  return result;
}
