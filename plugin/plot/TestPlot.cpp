// The test plot of a coating condition: its settings, its two tests and
// the settings put back afterwards.
#include "plot/TestPlot.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "core/ConditionTypes.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "plot/ArtControl.h"
#include "plot/CoatingQuestions.h"
#include "plot/CutConditionCommand.h"
#include "plot/JobState.h"
#include "plot/OutputEngine.h"
#include "plot/PlotCommand.h"
#include "plot/PlotJob.h"
#include "plot/SpoolFile.h"
#include "ports/PortLayer.h"
#include "plot/PlotDialogState.h"
#include "plot/SizeArithmetic.h"
#include "core/Units.h"
#include "core/SystemText.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr float kTravelFeed = 18000;
constexpr float kNozzleAngle = 90;
const char* const kNozzleRotationOn = "<ON>";
// G-code rows of the command table.
constexpr short kRowInitialise = 0, kRowFeed = 87, kRowZ = 89, kRowNozzleAngle = 91, kRowStroke = 92, kRowEnd = 111;
constexpr int16_t kItemFillDirection = 35, kItemMisalignment = 40, kItemMediaThickness = 43, kItemGap = 46,
                  kItemNozzleRotation = 47, kItemSpeed = 50, kItemSpeedAdjust = 52;

// The cell comes from the G-code column whatever the current dialect is, unlike FormatCommand,
// which follows the dialect. The returned string owns its text, so c_str() stays valid to the end
// of the expression using it.
std::string Row(short row) { return std::string(CommandTblCell(row, kCommandGCode)); }

bool IsFillTest() { return std::strncmp(g->TestPlotType, "<kTestPlotFillTypeRadio>", sizeof g->TestPlotType) == 0; }

// Everything a test changes, put back however it ends: the settings block,
// the job's options and the plot dialog's layout. The tables of an open plot
// dialog are set aside first, so that the test's own shapes never land in
// them, and the test's tables and temporary layer go before they come back.
struct TestPlotSettingsGuard {
    // These three initialisers run before the constructor's body, so the saved block still holds
    // the dialog's table pointers when the body clears the live ones.
    std::unique_ptr<Globals> globals = std::make_unique<Globals>(*g);
    PlotJobOptions job = gPlotJob;
    PlotDialogState dialog = gPlotDlg;
    TestPlotSettingsGuard() {
        g->LayerTable = nullptr, g->LayerTableCopy = nullptr, g->LayerTableCount = 0, g->LayerWorkLayer = nullptr;
        g->ColorTable = nullptr, g->ColorTableCopy = nullptr, g->ColorTableCount = 0, g->ColorWorkLayer = nullptr;
        g->TileTable = nullptr, g->TileCount = 0;
        gPlotDlg.TileLayer = nullptr;
    }
    ~TestPlotSettingsGuard() {
        // Has to come before the assignment below: it works on the live block, which now holds
        // what the test made. Restoring first would hand it the dialog's own tables.
        DisposePathHandle();
        *g = *globals;
        gPlotJob = job;
        gPlotDlg = dialog;
    }
    // A copied guard would restore twice, and the second disposal would meet the tables the first
    // had just put back.
    TestPlotSettingsGuard(const TestPlotSettingsGuard&) = delete;
    TestPlotSettingsGuard& operator=(const TestPlotSettingsGuard&) = delete;
};

}  // namespace

// The item is read as a float and cut to an integer. On an error *direction keeps its old value,
// because the assignment comes after the check.
int32_t TestPlotDirection(const char* conditionName, int16_t* direction) {
    return QVGuard([&] {
        float value = 0;
        QVException(GetFloatConditionItemValue(conditionName, 0, kItemFillDirection, &value));
        *direction = static_cast<int16_t>(value);
    });
}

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
        QVException(TestPlotDirection(conditionName, &s->direction));
        // Pairs each numeric item with the field it fills; the loop stops at the first one that
        // cannot be read.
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
    const double x0 = static_cast<float>(s.originH + s.originAdjustH) * kMillimetresPerPoint;
    const double y0 = static_cast<float>(s.originV + s.originAdjustV) * kMillimetresPerPoint;
    const double length = s.size * kMillimetresPerPoint, pitch = s.pitch * kMillimetresPerPoint, m = s.misalignment;
    const double step = s.stepSize;
    const double feed = (s.speed + s.speedAdjust) * 60.0;
    // Positions are in millimetres up to here; dividing by the step gives plotter units, so 10.5
    // mm at 0.025 mm per unit is sent as 420. The feed is not divided.
    auto stroke = [&](double x, double y, double u, double v) {
        return ConditionFormat(Row(kRowStroke).c_str(), x / step, y / step, u / step, v / step, feed);
    };
    // The initialise and end rows are appended as they stand, not through ConditionFormat; the
    // rows between them are formatted.
    std::string out = Row(kRowInitialise);
    out += ConditionFormat(Row(kRowZ).c_str(), static_cast<double>(s.mediaThickness + s.gap));
    out += ConditionFormat(Row(kRowFeed).c_str(), static_cast<double>(kTravelFeed));
    if (s.nozzleRotation == kNozzleRotationOn && s.direction == 1)
        out += ConditionFormat(Row(kRowNozzleAngle).c_str(), static_cast<double>(kNozzleAngle));
    // Each stroke is shifted along its own sense of travel. With x0 at 10 mm, length 100 and a
    // correction of 0.5, this one runs from 10.5 to 110.5 and the return stroke from 109.5 back to
    // 9.5.
    if (s.direction == 0) out += stroke(x0 + m, y0, x0 + length + m, y0);
    else out += stroke(x0, y0 + m, x0, y0 + length + m);
    // A stroke row is given the cutting feed as its last value, so the travel feed is set again
    // after each stroke.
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

int32_t InitialPlotParamsForTestPlot(const char* conditionName) {
    return QVGuard([&] {
        if (!g || !conditionName) QVException(kQVUnknownErr);
        int16_t direction = 0;
        QVException(TestPlotDirection(conditionName, &direction));
        g->CanNotReadSheetWidth = gPlotJob.SheetWidth = g->Model.CutAreaWidth;
        g->CanNotReadSheetHeight = gPlotJob.SheetHeight = g->Model.CutAreaHeight;
        g->ObjectHOrigin = g->TestPlotOriginH;
        g->ObjectVOrigin = g->TestPlotOriginV;
        // Starts from the line test along y, pitch wide and size high. Size 100 and pitch 5 give 5
        // by 100, or 100 by 5 for direction 0. The fill test has its own width and height.
        float width = g->TestPlotPitch, height = g->TestPlotSize;
        if (IsFillTest()) width = g->TestPlotWidth, height = g->TestPlotHeight;
        else if (direction == 0) width = g->TestPlotSize, height = g->TestPlotPitch;
        // Stored in both places because they are read separately; FarEdge in the tiling, for one,
        // reads gPlotDlg.
        gPlotDlg.ObjectWidth = gPlotJob.ObjectWidth = width;
        gPlotDlg.ObjectHeight = gPlotJob.ObjectHeight = height;
        g->ObjectHScale = g->ObjectVScale = 100;
        gPlotDlg.WidthCopyCount = gPlotDlg.HeightCopyCount = 1;
        gPlotJob.WidthCopyCount = gPlotJob.HeightCopyCount = 1;
        g->CopyCountH = g->CopyCountV = 1;
        g->Rotation = 0;
        g->Frame = g->CornerMark = g->CenterMark = g->Mirror = false;
        g->SortFlg = true;
        g->LayerTableCount = g->ColorTableCount = g->TileCount = 0;
        g->PlotMode = 0;
        gPlotJob.FileOutput = false;
        g->ColorConditionKind = g->LayerConditionKind = 0;
        g->CutConditionType = kNameSelectCutCondition;
        // MakeTestPlotLineCommand takes the condition from this field, so it has to be set before
        // the line test is built.
        CopySystemText(g->CutConditionName, conditionName);
        g->SortType = 1;
        gPlotJob.CutPreview = false;
        g->ChangeCutStart = false;
    });
}

int32_t ExecuteTestPlot(const char* conditionName) {
    if (!g || !conditionName) return kQVUnknownErr;
    // Made after the null check because it copies *g. It outlives the guarded block and the
    // PortClose after it, so the port is closed while the test's settings still stand.
    TestPlotSettingsGuard saved;
    bool portOpen = false;
    const int32_t code = QVGuard([&] {
        QVException(InitialPlotParamsForTestPlot(conditionName));
        int16_t direction = 0;
        QVException(TestPlotDirection(conditionName, &direction));
        if (IsFillTest()) {
            QVException(MakeTestPlotPath(direction == 0));
            QVException(PlotProc(nullptr));
            return;
        }
        if (IsOffscale() && !IsGlobalValueTombo() && !Caution(kOffscaleMsg2)) return;
        if (!gPlotJob.FileOutput && !IsStateTrace()) {
            bool run = false;
            QVException(AskCoatingQuestions(&run));
            if (!run) return;
        }
        // The text is complete before the port is opened, so a condition that cannot be read fails
        // without anything reaching the plotter.
        std::string text;
        QVException(MakeTestPlotLineCommand(text));
        QVException(PortOpen());
        portOpen = true;
        WriteBufferClear();
        QVException(PlotDataOut(static_cast<int64_t>(text.size()), text.data(), 0));
        // Cleared before PortClose so that a failing close is not followed by a second one below.
        portOpen = false;
        // A write the plotter did not take is the test's failure.
        QVException(PortClose());
    });
    // The flag is still set only when something after PortOpen raised; the result of this close is
    // dropped so that the first error is the one returned.
    if (portOpen) PortClose();
    return code;
}
