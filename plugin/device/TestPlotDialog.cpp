// The test plot dialog: the line or the fill test, its origin, the fill
// rectangle's size or the strokes' length and pitch, with a picture of the
// chosen pattern; OK stores the choice in the preferences and runs the test.
// Not here: the test itself (TestPlot) or the condition it tries.
#include "device/TestPlotDialog.h"

#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "core/Units.h"
#include "plot/TestPlot.h"
#include "toolkit/DialogItems.h"
#include "toolkit/WxSuites.h"
#include "core/SystemText.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs a modal dialog that picks one of two test patterns with its measurements, then starts the
// test. TestPlot copies the condition name into sConditionName and opens the dialog; the init
// procedure looks up sDirection for that name, fills the items from g and attaches the notify
// procedures. The radio procedure keeps the radios, the enabled fields and the picture in step,
// and the OK procedure writes the fields to g and the preferences. After an OK, TestPlot hands the
// same stored name to ExecuteTestPlot.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define RADIO kADMTextRadioButtonType
#define PICTURE kADMPictureStaticType
#define FRAME kADMFrameType
#define SPIN kADMSpinEditType

constexpr DialogID kTestPlotLayout = 41;
constexpr int32_t kTestPlotResource = 16081;
// These numbers must match the ids in sTestPlotDlg. Items 12 to 15 and 16 to 18 must also stay
// consecutive, since PlotTypeRadioNotifyProc enables them as ranges.
constexpr int32_t kOKItem = 1, kLineRadio = 3, kFillRadio = 4, kOriginHItem = 8, kOriginVItem = 10, kWidthItem = 13,
                  kHeightItem = 15, kSizeItem = 16, kPitchItem = 18, kPatternItem = 19;
// The pattern's picture: line test along x, along y, fill test along x, along y.
constexpr int32_t kLinePatternPicture = 504, kFillPatternPicture = 506;
// These are the stored values of TestPlotType, spelled like the radios' text tags. If kFillType
// changed, a fill choice saved earlier would no longer match and would come up as the line test.
const char* const kLineType = "<kTestPlotLineTypeRadio>";
const char* const kFillType = "<kTestPlotFillTypeRadio>";

char sConditionName[257] = {};
// Set through TestPlotDirection when the dialog opens; 0 picks the first picture of a pair,
// another value the second.
int16_t sDirection = 0;

using dlgitem::Item;

// A null notifier counts as a user change, and so does a missing notifier suite, so the procedures
// still act when the kind of change cannot be asked.
bool IsUserChange(ADMNotifierRef notifier) {
    return !notifier || !sADMNotifier || sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

// Both ends of the range are included; ids without an item are skipped.
void Enable(ADMDialogRef d, int32_t first, int32_t last, bool on) {
    for (int32_t id = first; id <= last; ++id)
        if (ADMItemRef item = Item(d, id)) sADMItem->Enable(item, on);
}

// The fallback is used when the item is missing; the OK procedure passes the value already in g,
// which then stays as it was.
float FieldValue(ADMDialogRef d, int32_t id, float fallback) {
    ADMItemRef item = Item(d, id);
    return item ? sADMItem->GetFloatValue(item) : fallback;
}

}  // namespace

// After the id come left, top, width and height: the OK button starts at 440 and is 90 wide, so it
// ends at 530, the same right edge as picture 19 at 340 plus 190. The row with id -1 ends the
// table.
extern const DialogItemRecord sTestPlotDlg[] = {
    {1, 440, 244, 90, 21, PUSH, 0, "<kOKButton>", 1, 1},
    {2, 330, 244, 90, 21, PUSH, 0, "<kCancelButton>", 1, 1},
    {5, 20, 18, 300, 62, FRAME, 0, "<kTestPlotTypeText>", 0, 0},
    {3, 40, 44, 120, 16, RADIO, 0, "<kTestPlotLineTypeRadio>", 0, 0},
    {4, 180, 44, 120, 16, RADIO, 0, "<kTestPlotFillTypeRadio>", 0, 0},
    {6, 20, 104, 88, 16, STATIC, 0, "<kTestPlotOriginText>", 0, 0},
    {7, 112, 109, 9, 9, PICTURE, 0, "", 145, 0},
    {8, 125, 102, 80, 20, SPIN, 0, "", 0, 0},
    {9, 222, 108, 9, 9, PICTURE, 0, "", 146, 0},
    {10, 235, 102, 80, 20, SPIN, 0, "", 0, 0},
    {11, 20, 140, 88, 16, STATIC, 0, "<kTestPlotSizeText>", 0, 0},
    {12, 112, 145, 9, 9, PICTURE, 0, "", 145, 0},
    {13, 125, 138, 80, 20, SPIN, 0, "", 0, 0},
    {14, 222, 144, 9, 9, PICTURE, 0, "", 146, 0},
    {15, 235, 138, 80, 20, SPIN, 0, "", 0, 0},
    {16, 125, 170, 80, 20, SPIN, 0, "", 0, 0},
    {17, 20, 208, 88, 16, STATIC, 0, "<kTestPlotPitchText>", 0, 0},
    {18, 125, 206, 80, 20, SPIN, 0, "", 0, 0},
    {19, 340, 18, 190, 190, PICTURE, 0, "", kLinePatternPicture, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef RADIO
#undef PICTURE
#undef FRAME
#undef SPIN

ADMErr TestPlotDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MakeDialog(d, kTestPlotLayout);
        // Must come before the radio is signalled below, because the radio's procedure chooses the
        // picture from sDirection.
        QVException(TestPlotDirection(sConditionName, &sDirection));
        const bool fill = std::strncmp(g->TestPlotType, kFillType, sizeof g->TestPlotType) == 0;
        dlgitem::SetChecked(d, kLineRadio, !fill);
        dlgitem::SetChecked(d, kFillRadio, fill);
        // Values and limits are in points, a millimetre being about 2.83 of them, so the lower
        // limit of 10 * mm is about 28.3.
        const float mm = static_cast<float>(kPointsPerMillimetre);
        const float maxWidth = g->Model.CutAreaWidth, maxHeight = g->Model.CutAreaHeight;
        const struct {
            int32_t id;
            float value, lowest, highest, small, large;
        } fields[] = {
            {kOriginHItem, g->TestPlotOriginH, 0, maxWidth, mm, 10 * mm},
            {kOriginVItem, g->TestPlotOriginV, 0, maxHeight, mm, 10 * mm},
            {kWidthItem, g->TestPlotWidth, 10 * mm, maxWidth, mm, 10 * mm},
            {kHeightItem, g->TestPlotHeight, 10 * mm, maxHeight, mm, 10 * mm},
            {kSizeItem, g->TestPlotSize, 10 * mm, maxWidth, mm, 10 * mm},
            {kPitchItem, g->TestPlotPitch, 1 * mm, 50 * mm, 0.1f * mm, mm},
        };
        for (const auto& f : fields) {
            dlgitem::SetSpin(d, f.id, kADMMillimeterUnits, f.lowest, f.highest, f.value);
            if (ADMItemRef item = Item(d, f.id)) {
                sADMItem->SetSmallIncrement(item, f.small);
                sADMItem->SetLargeIncrement(item, f.large);
            }
        }
        dlgitem::SetNotify(d, kOKItem, TestPlotOKButtonNotifyProc);
        dlgitem::SetNotify(d, kLineRadio, PlotTypeRadioNotifyProc);
        dlgitem::SetNotify(d, kFillRadio, PlotTypeRadioNotifyProc);
        // Signalled last, once the radio's procedure is attached, so that the first state of the
        // fields and picture comes from the same code as a click.
        dlgitem::UserChanged(d, fill ? kFillRadio : kLineRadio);
    });
    if (code) ErrorAlert(code, false);
    return code;
}

void PlotTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const bool line = sADMItem->GetID(item) == kLineRadio;
    dlgitem::SetChecked(d, kLineRadio, line);
    dlgitem::SetChecked(d, kFillRadio, !line);
    // The line test turns on items 16 to 18 (length, pitch label and pitch) and turns off 12 to 15
    // (width and height with their icons); the fill test does the reverse.
    Enable(d, kSizeItem, kPitchItem, line);
    Enable(d, kWidthItem - 1, kHeightItem, !line);
    if (ADMItemRef pattern = Item(d, kPatternItem))
        sADMItem->SetPictureID(pattern, (line ? kLinePatternPicture : kFillPatternPicture) + (sDirection == 0 ? 0 : 1));
}

void TestPlotOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t code = QVGuard([&] {
        const bool line = dlgitem::Checked(d, kLineRadio);
        std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s", line ? kLineType : kFillType);
        // All the values reach g before the first preference is written, so a failed write still
        // leaves the new choice in g.
        g->TestPlotOriginH = FieldValue(d, kOriginHItem, g->TestPlotOriginH);
        g->TestPlotOriginV = FieldValue(d, kOriginVItem, g->TestPlotOriginV);
        g->TestPlotWidth = FieldValue(d, kWidthItem, g->TestPlotWidth);
        g->TestPlotHeight = FieldValue(d, kHeightItem, g->TestPlotHeight);
        g->TestPlotSize = FieldValue(d, kSizeItem, g->TestPlotSize);
        g->TestPlotPitch = FieldValue(d, kPitchItem, g->TestPlotPitch);
        QVException(PutStringPreference("TestPlotType", g->TestPlotType));
        const struct {
            const char* key;
            float value;
        } values[] = {{"TestPlotOriginH", g->TestPlotOriginH}, {"TestPlotOriginV", g->TestPlotOriginV},
                      {"TestPlotWidth", g->TestPlotWidth},     {"TestPlotHeight", g->TestPlotHeight},
                      {"TestPlotSize", g->TestPlotSize},       {"TestPlotPitch", g->TestPlotPitch}};
        for (const auto& v : values) QVException(PutFloatPreference(v.key, v.value));
    });
    if (code) ErrorAlert(code, false);
}

void TestPlot(const char* conditionName) {
    if (!g || !sADMDialog || !sADMDialog->Modal) return;
    // Copied before Modal because the init procedure reads it; a null name becomes an empty one.
    CopySystemText(sConditionName, conditionName ? conditionName : "");
    const int32_t answer = sADMDialog->Modal(g->PluginRef, "Trevani Test Plot Dialog", kTestPlotResource, 0,
                                             TestPlotDlgInitProc, nullptr, 0);
    if (answer != kOKItem) return;
    const int32_t code = ExecuteTestPlot(sConditionName);
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, false);
}
