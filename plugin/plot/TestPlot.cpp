// The line test of a coating condition, in the coating unit's G-code.
#include "plot/TestPlot.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/CutConditionCommand.h"
#include "plot/PlotCommand.h"
#include "plot/SpoolFile.h"

namespace {

constexpr double kMmPerPoint = 0.35277777777777775;
constexpr float kTravelFeed = 18000;
constexpr float kNozzleAngle = 90;
const char* const kNozzleRotationOn = "<ON>";
// G-code rows of the command table.
constexpr short kRowInitialise = 0, kRowFeed = 87, kRowZ = 89, kRowNozzleAngle = 91, kRowStroke = 92, kRowEnd = 111;
constexpr int16_t kItemFillDirection = 35, kItemMisalignment = 40, kItemMediaThickness = 43, kItemGap = 46,
                  kItemNozzleRotation = 47, kItemSpeed = 50, kItemSpeedAdjust = 52;

std::string Row(short row) { return std::string(CommandTblCell(row, kCommandGCode)); }

}  // namespace

int32_t TestPlotLineSettingsFor(const char* conditionName, TestPlotLineSettings* s) {
    return QVGuard([&] {
        *s = TestPlotLineSettings{};
        s->originH = g->TestPlotOriginH;
        s->originV = g->TestPlotOriginV;
        s->originAdjustH = g->DKTOriginAdjustWidth;
        s->originAdjustV = g->DKTOriginAdjustHeight;
        s->size = g->TestPlotSize;
        s->pitch = g->TestPlotPitch;
        s->stepSize = GetStepSize();
        float direction = 0;
        QVException(GetFloatConditionItemValue(conditionName, 0, kItemFillDirection, &direction));
        s->direction = static_cast<int16_t>(direction);
        const struct {
            int16_t item;
            float* value;
        } items[] = {{kItemMediaThickness, &s->mediaThickness},
                     {kItemGap, &s->gap},
                     {kItemMisalignment, &s->misalignment},
                     {kItemSpeed, &s->speed},
                     {kItemSpeedAdjust, &s->speedAdjust}};
        for (const auto& i : items) QVException(GetFloatConditionItemValue(conditionName, 0, i.item, i.value));
        const int16_t type = GetCutConditionType();
        char rotation[256] = "";
        QVException(GetCharConditionItemValue(type, GetIndexFromCutConditionName(type, conditionName), 0,
                                              kItemNozzleRotation, rotation, sizeof rotation));
        s->nozzleRotation = rotation;
    });
}

std::string MakeTestPlotLineCommandFor(const TestPlotLineSettings& s) {
    // The origin offsets are added in points, the correction in millimetres.
    const double x0 = static_cast<float>(s.originH + s.originAdjustH) * kMmPerPoint;
    const double y0 = static_cast<float>(s.originV + s.originAdjustV) * kMmPerPoint;
    const double length = s.size * kMmPerPoint, pitch = s.pitch * kMmPerPoint, m = s.misalignment;
    const double step = s.stepSize;
    const double feed = (s.speed + s.speedAdjust) * 60.0;
    auto stroke = [&](double x, double y, double u, double v) {
        return ConditionFormat(Row(kRowStroke).c_str(), x / step, y / step, u / step, v / step, feed);
    };
    std::string out = Row(kRowInitialise);
    out += ConditionFormat(Row(kRowZ).c_str(), static_cast<double>(s.mediaThickness + s.gap));
    out += ConditionFormat(Row(kRowFeed).c_str(), static_cast<double>(kTravelFeed));
    if (s.nozzleRotation == kNozzleRotationOn && s.direction == 1)
        out += ConditionFormat(Row(kRowNozzleAngle).c_str(), static_cast<double>(kNozzleAngle));
    if (s.direction == 0) out += stroke(x0 + m, y0, x0 + length + m, y0);
    else out += stroke(x0, y0 + m, x0, y0 + length + m);
    out += ConditionFormat(Row(kRowFeed).c_str(), static_cast<double>(kTravelFeed));
    if (s.direction == 0) out += stroke(x0 + length - m, y0 + pitch, x0 - m, y0 + pitch);
    else out += stroke(x0 + pitch, y0 + length - m, x0 + pitch, y0 - m);
    out += ConditionFormat(Row(kRowFeed).c_str(), static_cast<double>(kTravelFeed));
    out += Row(kRowEnd);
    return out;
}

int32_t MakeTestPlotLineCommand(std::string& out) {
    return QVGuard([&] {
        TestPlotLineSettings settings;
        QVException(TestPlotLineSettingsFor(g->CutConditionName, &settings));
        out = MakeTestPlotLineCommandFor(settings);
    });
}
