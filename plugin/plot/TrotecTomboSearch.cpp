// The Trotec laser's guided mark search. The operator has put the head on
// the first mark; the laser is sent the distance to the second and, once it
// is confirmed, back and on to the third, perpendicular to the line through
// the first two. The three confirmed positions correct the job's matrix.
// Not for the laser's job data (the output engine) nor other machines' searches.
#include "plot/TrotecTomboSearch.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "plot/DeviceQueries.h"
#include "plot/HqsCommand.h"
#include "plot/JobState.h"
#include "plot/OutputEngine.h"
#include "core/PlotProgress.h"
#include "plot/SpoolFile.h"
#include "ports/PortLayer.h"
#include "ports/PortTicks.h"

#include <cmath>
#include <utility>

namespace {

constexpr short kRelativeMoveRow = 35;
// The laser reports this status once the operator has confirmed the head's place.
constexpr int kConfirmedStatus = 4;
constexpr int64_t kPollTicks = 30;  // 500 ms

AIRealPoint HeadPosition() {
    double x = 0, y = 0;
    QVException(GetTrotecCurrentPosition(&x, &y));
    return AIRealPoint{static_cast<AIReal>(x), static_cast<AIReal>(y)};
}

// A relative move in plotter units, sent at once.
void MoveBy(double x, double y) { QVException(PlotTextOut(FormatCommand(kRelativeMoveRow, x, y), 0)); }

void WaitForConfirmation(int* step) {
    for (;;) {
        WaitTicks(kPollTicks);
        ProgressUpdateAndCancelDetect(step);
        int status = 0;
        QVException(GetTrotecStatus(&status));
        if (status == kConfirmedStatus) return;
    }
}

}  // namespace

int32_t TrotecProcessManualTomboSerch(AIRealPoint* first, AIRealPoint* second, AIRealPoint* third) {
    const AIRealRect& area = gPlotJob.TomboArea;
    double distX = ConvPlotUnit(static_cast<float>(std::fabs(area.right - area.left)));
    double distY = ConvPlotUnit(static_cast<float>(std::fabs(area.top - area.bottom)));
    if (IsGlobalValueTurn90() || IsGlobalValueTurn270()) std::swap(distX, distY);
    bool open = false;
    const int32_t code = QVGuard([&] {
        QVException(PortOpen());
        open = true;
        PlotProgressText("<kGravoDetectMarkerMsg>", 0, nullptr);
        int step = 0;
        *first = HeadPosition();
        MoveBy(0, distY);
        WaitForConfirmation(&step);
        *second = HeadPosition();
        MoveBy(ConvPlotUnit(first->h - second->h), ConvPlotUnit(first->v - second->v));
        WaitForConfirmation(&step);
        *first = HeadPosition();
        // The third mark lies distance X from the first, a right angle clockwise
        // from the line towards the second.
        const double a = std::atan2(second->v - first->v, second->h - first->h);
        MoveBy(distX * std::sin(a), -distX * std::cos(a));
        WaitForConfirmation(&step);
        *third = HeadPosition();
    });
    PlotProgressClose();
    if (open) PortClose();
    return code;
}
