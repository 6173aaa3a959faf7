// Job-ID command and the head move after a print-and-cut job with marks.
#include "plot/TomboCommand.h"

#include "entry/Exception.h"
#include "entry/Globals.h"
#include "plot/Matrix.h"
#include "plot/OutputEngine.h"
#include "plot/PlotCommand.h"
#include "plot/PlotJob.h"
#include "plot/SettingPredicates.h"
#include "plot/SpoolFile.h"

#include <cmath>
#include <cstring>
#include <utility>

std::string JobIDCommandText(const char* text, int32_t length) {
  std::string out;
  if (text == nullptr) return out;
  const size_t limit = length > 0 ? static_cast<size_t>(length) : std::strlen(text);
  const char terminator = CommandTbl(kCommandTerminator)[0];
  // The text is a document's name: a terminator in it would end the command
  // and let the rest be read as commands of its own.
  for (size_t i = 0; i < limit && text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || static_cast<char>(c) == terminator) continue;
    out += static_cast<char>(c);
  }
  return out;
}

int32_t JobIDCommandOut() {
  return QVGuard([&] {
    const JobIDOptionParams& job = g->JobIDOption;
    const std::string name =
        JobIDCommandText(job.JobIDText, std::min<int32_t>(job.JobIDTextLength, sizeof job.JobIDText - 1));
    const std::string text = FormatCommand(112, 6, static_cast<int>(job.JobIDNumber), name.c_str());
    if (!text.empty()) QVException(PlotTextOut(text, 0));
  });
}

int32_t PlotHeadMoveTomboRecognition() {
  if (g == nullptr || !g->HeadMove || !IsStateAutoCut() || !IsModelPrintCut()) return 0;
  return QVGuard([&] {
    const bool renewal = g->HeadMoveOriginRenewal && IsStateOriginRenewal();
    const float pitchDown = gPlotJob.ObjectHeight + g->VerticalSpace;
    const float x = renewal ? GetPlotterOriginH() : pitchDown;
    const float y = pitchDown - g->VerticalSpace + g->ObjectVOrigin + GetPlotterOriginV() +
                    static_cast<float>(g->Tombo.TomboSize * 2.834645669291339);
    float cx = ConvPlotUnit(x), cy = ConvPlotUnit(y);
    const bool rightBottom = IsGlobalValueRightBottomOrigin();
    const float v = rightBottom ? cy : cx;
    if (rightBottom) std::swap(cx, cy);
    if (renewal) {
      const double feed = v * GetStepSize() - GetPlotterOriginV() * kMmPerPoint;
      if (std::fabs(feed) > 1) QVException(PlotTextOut(FormatCommand(9, feed), 0));
    }
  });
}
