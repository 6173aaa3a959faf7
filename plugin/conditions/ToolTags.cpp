/*
 * Translates condition values between the form the files store and the texts the popups show, with
 * language tags as the link between them. PairsOf picks one constant table by the row's item
 * number, and for item 0 by the condition type as well; the two lookups scan that table in
 * opposite directions. Going out, a stored value becomes a tag, not finished text; coming back,
 * Msg2Tag first turns the shown text into its tag. The tables are built on first use and not
 * changed afterwards, so the pointers found in them stay valid.
 */
#include "conditions/ToolTags.h"

#include "core/ConditionTypes.h"
#include "core/Language.h"

#include <cstring>

const ToolTags& FlatbedToolTags() {
    static const ToolTags kTags = {
        {"10", "<kMediaKTToolPenText>"},           {"20", "<kMediaKTWToolMarkerText>"},
        {"11", "<kMediaKTWToolSwivelText>"},       {"13", "<kMediaKTWToolTangentialText>"},
        {"34", "<kMediaKTWToolRecipro12Text>"},    {"14", "<kMediaKTWToolRecipro35Text>"},
        {"24", "<kMediaKTWToolRecipro60Text>"},    {"15", "<kMediaKTWToolRoller16T15Text>"},
        {"25", "<kMediaKTWToolRoller26T15Text>"},  {"35", "<kMediaKTWToolRoller60T15Text>"},
        {"16", "<kMediaKTWToolRouterText>"},       {"17", "<kMediaKTWToolVCut45Text>"},
        {"27", "<kMediaKTWToolVCutFreeText>"},     {"18", "<kMediaKTWToolCameraText>"},
        {"19", "<kMediaKTWToolPointerText>"},      {"271", "<kMediaKTWToolRoller16T30Text>"},
        {"281", "<kMediaKTWToolRoller26T30Text>"}, {"291", "<kMediaKTWToolRoller60T30Text>"},
        {"45", "<kMediaKTWToolRollerC6AT30Text>"}, {"-15", "<kMediaKTWToolRoller16ZText>"},
        {"-25", "<kMediaKTWToolRoller26ZText>"},   {"-35", "<kMediaKTWToolRoller60ZText>"},
        {"-45", "<kMediaKTWToolRollerC6AZText>"},
    };
    return kTags;
}

const ToolTags& PlotterToolTags() {
    // Both lookups take the first match, so the second row for 12 must stay behind the first;
    // swapping them would change the tag that 12 is shown by.
    static const ToolTags kTags = {
        {"10", "<kMediaKTToolPenText>"},         {"11", "<kMediaKTToolSwivelText>"},
        {"12", "<kMediaKTToolThetaCutterText>"}, {"13", "<kMediaKTToolRCutterText>"},
        {"14", "<kMediaKTToolRecCutterText>"},   {"15", "<kMediaKTToolRollerText>"},
        {"16", "<kMediaKTToolMillingText>"},     {"12", "<kMediaKTJToolThetaCutterText>"},
    };
    return kTags;
}

namespace {

using Pair = ToolTag;
using Pairs = ToolTags;

// Rows without a popup get an empty table, so the lookups' loops do nothing and the value passes
// through. For item 5, "1" pairs with "<kMediaDownCutText>".
const Pairs& PairsOf(int16_t type, int16_t item) {
    static const Pairs kNone;
    static const Pairs kCut = {{"0", "<kMediaUpCutText>"}, {"1", "<kMediaDownCutText>"}};
    static const Pairs kDirection = {{"0", "<kMediaOutToInText>"}, {"1", "<kMediaInToOutText>"}};
    static const Pairs kPosition = {{"0", "<kMediaFromEndText>"}, {"1", "<kMediaFromStartText>"}};
    static const Pairs kDpi = {{"-1", "<kMediaDpiUnspecifiedText>"}};
    static const Pairs kNozzle = {{"0", "<kMediaCoatingRoundSprayText>"},
                                  {"1", "<kMediaCoatingFlatSprayText>"},
                                  {"2", "<kMediaCoatingSmallRoundSprayText>"},
                                  {"3", "<kMediaCoatingNeedleCoatText>"},
                                  {"4", "<kMediaCoatingFilmCoatText>"}};
    static const Pairs kFill = {{"0", "<kMediaCoatingFillOnlyText>"},
                                {"1", "<kMediaCoatingFrameOnlyText>"},
                                {"2", "<kMediaCoatingFrameAfterFillText>"},
                                {"3", "<kMediaCoatingFillAfterFrameText>"}};
    static const Pairs kFillDirection = {{"0", "<kMediaCoatingHorizontalText>"}, {"1", "<kMediaCoatingVerticalText>"}};
    static const Pairs kSpeed = {{"0", "<kMediaCoatingConstSpeedText>"}, {"1", "<kMediaCoatingNotConstSpeedText>"}};
    static const Pairs kUnit = {{"1", "<kMediaKTWUnitAText>"},
                                {"2", "<kMediaKTWUnitBText>"},
                                {"3", "<kMediaKTWUnitCText>"},
                                {"4", "<kMediaKTWUnitDText>"},
                                {"5", "<kMediaKTWUnitCameraText>"}};
    static const Pairs kVCut = {{"0", "<kMediaVCutSingleLeftText>"},
                                {"1", "<kMediaVCutSingleRightText>"},
                                {"2", "<kMediaVCutDoubleText>"},
                                {"3", "<kMediaVCutTripleText>"}};
    switch (item) {
        // The two tool tables reuse codes for different tools: "14" is
        // "<kMediaKTWToolRecipro35Text>" in one and "<kMediaKTToolRecCutterText>" in the other, so
        // the type has to decide.
        case 0: return type == kKTWPType || type == kKTWCutType ? FlatbedToolTags() : PlotterToolTags();
        case 5: return kCut;
        case 19: return kDirection;
        case 22: return kPosition;
        case 27: return kDpi;
        case 29: return kNozzle;
        case 34: return kFill;
        case 35: return kFillDirection;
        case 36: return kSpeed;
        case 54: return kUnit;
        case 55: return kVCut;
        default: return kNone;
    }
}

}  // namespace

// ---- Popup value mapping ------------------------------------------------------------------

const char* TableNumber2TableChar(int16_t conditionType, int16_t item, const char* value) {
    if (!value) return "";
    for (const Pair& p : PairsOf(conditionType, item))
        if (std::strcmp(p.value, value) == 0) return p.tag;
    // This is the caller's own pointer, so the result may live no longer than the argument did.
    return value;
}

const char* TableChar2TableNumber(int16_t conditionType, int16_t item, const char* shown) {
    if (!shown) return "";
    const char* tag = Msg2Tag("[TOOL_SETUP_DIALOG]", shown);
    // These two rows have no table here: the tag itself is the result, and it must be returned
    // before the scan, which would end in the shown text.
    if (item == 44 || item == 47) return tag;
    for (const Pair& p : PairsOf(conditionType, item))
        if (std::strcmp(p.tag, tag) == 0) return p.value;
    // Without a pair the text comes back as it was passed in, not as the tag looked up for it.
    return shown;
}
