// The coating unit's questions before a job, in the order the user meets them.
#include "plot/CoatingQuestions.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/HqsCommand.h"

#include <cmath>
#include <string>

namespace {

constexpr int16_t kItemFlowRate = 48, kItemAtomizationPress = 49;
// The unit holds the flow rate in tenths; closer than this is the same rate.
constexpr double kFlowRateTolerance = 0.01;

float ConditionValue(int16_t item) {
    const int16_t type = GetCutConditionType();
    const int32_t n = GetIndexFromCutConditionName(type, g->CutConditionName);
    float value = 0;
    QVException(GetFloatConditionItemValue(type, n, 0, item, &value));
    return value;
}

// The tag's text with the value; a translation that does not ask for exactly
// one number shows the text and the value side by side.
bool AskWithValue(const char* tag, double value) {
    const char* format = Tag2Msg(tag);
    char text[1024];
    if (FormatHasConversions(format, "f")) sprintf_loc(text, format, value);
    else sprintf_loc(text, "%s %.2f", format, value);
    return AskYesNo(tag, text);
}

}  // namespace

int32_t AskCoatingQuestions(bool* run) {
    *run = false;
    return QVGuard([&] {
        if (IsInkEmpty()) {
            ErrorAlert(kQVInkEmptyErr, false);
            return;
        }
        if (IsInkLevelLow() && !Caution(kInkLevelLowMsg)) return;
        if (!AskWithValue("<kAtomizationPressAdjustMsg>", ConditionValue(kItemAtomizationPress))) return;
        const double target = ConditionValue(kItemFlowRate);
        double current = 0;
        QVException(DktGetFlowRate(&current));
        if (std::fabs(target - current) > kFlowRateTolerance) {
            QVException(DktSetFlowRate(target));
            if (!AskWithValue("<kFlowRateAdjustMsg>", target)) {
                QVException(DktSetFlowRate(current));
                return;
            }
        }
        *run = true;
    });
}
