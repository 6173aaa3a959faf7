// Cut-condition rows of the current dialect, built from the condition store,
// the custom settings or the model's defaults. Every number goes through the
// command table's format in the "C" conventions; a tool the model lacks or a
// speed or pressure outside the model's range stops the job instead of
// reaching the plotter.
#include "plot/CutConditionCommand.h"
#include "plot/DeviceQueries.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "conditions/DOMTree.h"
#include "conditions/DefaultTools.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "plot/JobState.h"
#include "plot/OutputEngine.h"
#include "plot/PlotCommand.h"
#include "core/SettingPredicates.h"
#include "plot/SpoolFile.h"
#include "core/ConditionTypes.h"

#include <AIUser.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Turns a condition name and a pass number into the rows that set tool, speed, pressure and the
// other cutting values. MakeCutConditionCommand and its flute twin pick a builder from the
// document's state; the builder reads items from the condition store, the settings or the defaults
// and appends formatted rows to out. Both share the key of the last condition built, so a repeat
// adds no rows unless the flute mode has changed or ClearCurrentCutCondition was called. For the
// flatbed cutter the tool table switches rows on and off, and the mounted tools must be set before
// a unit is compared with them.
int16_t gCurrentFluteMode = 0;
// Compared with gCurrentFluteMode by MakeCutConditionCommandForFlute: the same condition with
// equal modes gives no rows. Neither variable is assigned by the functions here, so both must be
// up to date before that call.
int16_t gPreviousFluteMode = 0;

namespace {

// Key of the last condition built without error, in the form ConditionKey gives. The plain and the
// flute command share it, so either one can make the other skip its rows.
std::string sSaveCondition;
// False until a condition has been built and again after ClearCurrentCutCondition; the saved key
// counts only while this is true.
bool sHaveSaveCondition = false;
// Pairs of tool and unit the user has already been asked about, so a job with many passes asks
// once for each pair.
std::vector<TOOLSET> sToolSet;
// Tool mounted in each unit, at index unit - 1. A slot holds 0 until it is set, and CheckTool
// refuses 0, so an unset slot matches no tool that gets as far as UnitToolCheck.
int16_t sMountedTool[6] = {};

struct KTWTool {
    // Not always the number sent. 15, 271 and -15 are separate entries that share the low byte 15
    // once the sign is dropped; see VirtualToRealToolNumber.
    int16_t number;
    const char* tag;
    // z allows row 53, press allows row 24, and vcut allows the pair 53 and 103. vcut also
    // suppresses the theta rows, which are written only when it is false.
    bool z, press, vcut;
};

// The flatbed cutter's tools and which rows each takes.
const KTWTool ToolTagTableForKTW[] = {
    {10, "<kMediaKTToolPenText>", false, true, false},
    {20, "<kMediaKTWToolMarkerText>", false, true, false},
    {11, "<kMediaKTWToolSwivelText>", false, true, false},
    {13, "<kMediaKTWToolTangentialText>", true, false, false},
    {34, "<kMediaKTWToolRecipro12Text>", true, false, false},
    {14, "<kMediaKTWToolRecipro35Text>", true, false, false},
    {24, "<kMediaKTWToolRecipro60Text>", true, false, false},
    {15, "<kMediaKTWToolRoller16T15Text>", false, true, false},
    {25, "<kMediaKTWToolRoller26T15Text>", false, true, false},
    {35, "<kMediaKTWToolRoller60T15Text>", false, true, false},
    {16, "<kMediaKTWToolRouterText>", true, true, true},
    {17, "<kMediaKTWToolVCut45Text>", false, false, true},
    {27, "<kMediaKTWToolVCutFreeText>", false, false, true},
    {18, "<kMediaKTWToolCameraText>", true, true, true},
    {19, "<kMediaKTWToolPointerText>", true, true, true},
    {271, "<kMediaKTWToolRoller16T30Text>", false, true, false},
    {281, "<kMediaKTWToolRoller26T30Text>", false, true, false},
    {291, "<kMediaKTWToolRoller60T30Text>", false, true, false},
    {45, "<kMediaKTWToolRollerC6AT30Text>", false, true, false},
    {-15, "<kMediaKTWToolRoller16ZText>", true, false, false},
    {-25, "<kMediaKTWToolRoller26ZText>", true, false, false},
    {-35, "<kMediaKTWToolRoller60ZText>", true, false, false},
    {-45, "<kMediaKTWToolRollerC6AZText>", true, false, false},
};

// The position fixes the unit number: GetUnitNumber returns index + 1 and GetUnitTagName reverses
// it, so the order must not change. Unit 6 has a mounted slot but no tag.
const char* const kUnitTags[] = {"<kMediaKTWUnitAText>", "<kMediaKTWUnitBText>", "<kMediaKTWUnitCText>",
                                 "<kMediaKTWUnitDText>", "<kMediaKTWUnitCameraText>"};

// Matches the signed number exactly, so -15 and 271 are not found as 15. Returns nullptr for a
// tool outside the table.
const KTWTool* FindKTWTool(int16_t tool) {
    for (const KTWTool& t : ToolTagTableForKTW)
        if (t.number == tool) return &t;
    return nullptr;
}

// Everything starts on; models that never look up the flatbed table therefore keep all three
// unless the builder clears one.
struct Switches {
    bool z = true, press = true, vcut = true;
};

// A tool that is in neither table gets every row.
Switches GetKTWEnableCommand(int16_t tool) {
    Switches s;
    if (const KTWTool* t = FindKTWTool(tool)) {
        s.z = t->z;
        s.press = t->press;
        s.vcut = t->vcut;
    }
    return s;
}

// Takes either a number or one of the unit tags: the text 3 and the third tag both give 3. A
// number is returned without a range test, so the users of the result check it; unknown text gives
// 0.
int16_t GetUnitNumber(const char* text) {
    int16_t number = 0;
    if (ParseConditionShort(text, &number)) return number;
    for (int16_t i = 0; i < 5; ++i)
        if (std::strcmp(text, kUnitTags[i]) == 0) return static_cast<int16_t>(i + 1);
    return 0;
}

const char* GetUnitTagName(int16_t unit) { return unit >= 1 && unit <= 5 ? kUnitTags[unit - 1] : nullptr; }

// Drops the sign and keeps the low byte: -15 gives 15, and 271 (256 + 15) gives 15 as well. Row 19
// carries this number, while checks and table lookups need the signed original.
int16_t VirtualToRealToolNumber(int16_t tool) { return static_cast<int16_t>(std::abs(tool) & 0xff); }

// A negative tool matches any mounted number with the same low byte, so -15 accepts 15 and 271. A
// positive tool must match exactly: 271 is not satisfied by a mounted 15.
bool IsSameKTWTool(int16_t tool, int16_t mounted) {
    if (tool < 0) return (mounted & 0xff) == -tool;
    return tool == mounted;
}

// Only units 1 to 4 have a mode. The caller must look at have, because the 0 returned for other
// units could be taken for a mode.
int16_t GetCutModeNumber(int16_t unit, bool* have) {
    *have = unit >= 1 && unit <= 4;
    const int32_t modes[4] = {g->CutModeKTWA, g->CutModeKTWB, g->CutModeKTWC, g->CutModeKTWD};
    return *have ? static_cast<int16_t>(modes[unit - 1]) : 0;
}

int16_t Type() { return GetCutConditionType(); }

// Items of a pass; an element the pass does not carry counts as not set.
int16_t ShortItem(int32_t n, int32_t m, int16_t item) {
    int16_t value = -1;
    const int32_t err = GetShortConditionItemValue(Type(), n, m, item, &value);
    if (err != 0 && err != kDOMNotFoundErr) QVException(err);
    // Forced back to -1, so nothing a failed lookup left in value can pass for a setting. The
    // builders test for -1 and leave the row out or use a default.
    return err != 0 ? -1 : value;
}

float FloatItem(int32_t n, int32_t m, int16_t item) {
    float value = -1;
    const int32_t err = GetFloatConditionItemValue(Type(), n, m, item, &value);
    if (err != 0 && err != kDOMNotFoundErr) QVException(err);
    return err != 0 ? -1.0f : value;
}

// A missing element gives empty text where the number readers give -1; any other error stops the
// build.
std::string TextItem(int32_t n, int32_t m, int16_t item) {
    char text[256] = {};
    const int32_t err = GetCharConditionItemValue(Type(), n, m, item, text, sizeof text);
    if (err != 0 && err != kDOMNotFoundErr) QVException(err);
    return err != 0 ? std::string() : std::string(text);
}

// The values count only while on is true. Room for seven, of which the builder writes six or seven
// depending on the condition type.
struct Theta {
    bool on = false;
    float values[7] = {};
};

Theta ThetaItem(int32_t n, int32_t m) {
    Theta t;
    const int32_t err = GetThetaConditionItemValue(Type(), n, m, 10, &t.on, t.values);
    if (err != 0 && err != kDOMNotFoundErr) QVException(err);
    // A pass without the element counts as switched off, so callers need to test only the flag.
    if (err != 0) t.on = false;
    return t;
}

// press starts at -1, the same mark for not set that the other items use, so a pass without a
// flute pressure falls back to the default or to no row.
struct Flute {
    uint8_t on = 0;
    float z = 0;
    int16_t press = -1;
    int16_t angle = 0;
};

Flute FluteItem(int32_t n, int32_t m) {
    Flute f;
    const int32_t err = GetFluteConditionItemValue(Type(), n, m, 58, &f.on, &f.z, &f.press, &f.angle);
    if (err != 0 && err != kDOMNotFoundErr) QVException(err);
    if (err != 0) f.on = 0;
    return f;
}

// Truncated, narrowed to 16 bits, as the plotter reads it.
int Tenths(float value, float factor) { return static_cast<int16_t>(static_cast<int32_t>(value * factor)); }

// Stops the job for 0, which is GetPenNumber's answer for a name it cannot resolve, and for a
// number the model does not list. The list ends at the first entry with an empty name.
void CheckTool(int16_t tool) {
    if (tool == 0) QVException(kQVCutConditionFormatErr);
    bool listed = false, any = false;
    for (const auto& entry : g->Model.ToolList) {
        if (entry.Name[0] == '\0') break;
        any = true;
        if (entry.Number == tool) listed = true;
    }
    // The flatbed's own numbers, such as -15 or 271, are accepted from its table even when the
    // model's list lacks them.
    if (IsGlobalValueZRL3c() && FindKTWTool(tool) != nullptr) listed = true;
    // A model with an empty list gives nothing to compare with, so any number but 0 passes.
    if (any && !listed) QVException(kQVCutConditionFormatErr);
}

// A value the model's range rules out; models without a range take any value
// above zero.
void CheckRange(float value, float minimum, float maximum) {
    // NaN compares false with everything, so without the isfinite test it would slip through both
    // range checks.
    if (!std::isfinite(value) || value < 0) QVException(kQVCutConditionFormatErr);
    // A maximum of 0 or less means the model has no range. Otherwise both ends are allowed: with
    // 10 to 600, 600 passes and 601 stops the job.
    if (maximum > 0 && (value < minimum || value > maximum)) QVException(kQVCutConditionFormatErr);
}
void CheckSpeed(float speed) { CheckRange(speed, g->Model.SpeedMin, g->Model.SpeedMax); }
void CheckPress(float press) { CheckRange(press, g->Model.PressMin, g->Model.PressMax); }

// Writes row 52 ahead of a condition's own rows, except for models with a default set, laser
// models, and separation output that has areas. media adds coating models to the exceptions, so
// the callers' choice of true or false matters only there.
void DefaultConditionRule(std::string& out, bool media) {
    if (IsModelDefaultSet() || IsModelLaserOutput()) return;
    if (media && IsModelCoating()) return;
    if (IsModelSeparationTombo() && g->Tombo.TomboSepAreaCount > 0) return;
    out += FormatCommand(52);
}

// The lookup reports an unknown name as an index at or beyond the count. A null name is given the
// count itself, so it ends in the same error without a search.
int32_t ConditionOfName(const char* name) {
    const int32_t count = GetCutConditionCount(Type());
    const int32_t n = name != nullptr ? GetIndexFromCutConditionName(Type(), name) : count;
    if (count <= 0 || n >= count) QVException(kQVCutConditionNameNotFoundErr);
    return n;
}

// Passes count from 0: a condition with three passes accepts 0, 1 and 2. Having been through here,
// the builder can use n and pass for every item it reads.
int32_t ConditionIndex(const char* name, int32_t pass) {
    const int32_t n = ConditionOfName(name);
    if (pass < 0 || pass >= GetRepeatCount(Type(), n)) QVException(kDOMNotFoundErr);
    return n;
}

// Returns true when the user wants to go on. A tool or unit without a tag shows as empty text
// instead of stopping the question.
bool AskUnitWarning(int16_t tool, int16_t unit) {
    const char* toolTag = GetToolTagName(tool);
    const char* unitTag = GetUnitTagName(unit);
    const std::string toolText = toolTag != nullptr ? Tag2Msg(toolTag) : "";
    const std::string unitText = unitTag != nullptr ? Tag2Msg(unitTag) : "";
    // The language text is a format only when it asks for exactly the two names.
    const char* format = Tag2Msg("<kUnitToolWarningMsg>");
    std::string text;
    if (FormatHasConversions(format, "ss")) {
        // snprintf cuts the text at 1023 characters and still terminates it, so long translated
        // names shorten the message and do not overrun the buffer.
        char buffer[1024];
        std::snprintf(buffer, sizeof buffer, format, toolText.c_str(), unitText.c_str());
        text = buffer;
    } else {
        text = std::string(format) + " (" + toolText + ", " + unitText + ")";
    }
    return AskYesNo("<kUnitToolWarningMsg>", text.c_str());
}

// The question makes sense only when the job goes straight to a plotter on the network; file
// output and units outside 1 to 6 are passed over.
void UnitToolCheck(int16_t tool, int16_t unit) {
    if (!IsGlobalValueLANPortType() || gPlotJob.FileOutput || unit < 1 || unit > 6) return;
    if (IsSameKTWTool(tool, sMountedTool[unit - 1])) return;
    for (const TOOLSET& seen : sToolSet)
        if (seen.tool == tool && seen.unit == unit) return;
    // Recorded before asking, so later passes with the same pair go on without a question. A
    // refusal stops the job but leaves the pair recorded, which is why ClearToolSet has to run
    // before the question can appear again.
    sToolSet.push_back(TOOLSET{tool, unit});
    if (!AskUnitWarning(tool, unit)) QVException(kQVUserCanceledErr);
}

// The named-condition builders: media per colour or layer (list), one
// condition by name (byName), and their flute twins (flute, with changed).
void MediaConditionCommand(const char* name, int32_t pass, std::string& out, bool list, bool flute, bool changed) {
    // False only when a flute call repeats the saved condition and just the flute mode differs.
    // Then only the rows that depend on the mode, pressure and z, are written again; tool, speed,
    // offset and the rest stay as sent.
    const bool full = !flute || changed;
    Switches sw;
    if (full) DefaultConditionRule(out, true);
    const int32_t n = ConditionIndex(name, pass);
    const bool laser = IsModelLaserOutput(), coating = IsModelCoating(), milling = IsModelMiling();
    int16_t rowTool = 0, unit = 0;
    // A coating condition holds the spray settings and no tool.
    if (!laser && !coating && !IsGlobalValueG_Code()) {
        const std::string toolText = TextItem(n, pass, 0);
        const int16_t tool = GetPenNumber(toolText.c_str());
        CheckTool(tool);
        if (IsGlobalValueZRL3c()) {
            // Uses the signed tool: 15 and -15 send the same number in row 19 but switch on
            // opposite rows, pressure for 15 and z for -15.
            sw = GetKTWEnableCommand(tool);
            unit = GetUnitNumber(TextItem(n, pass, 54).c_str());
            UnitToolCheck(tool, unit);
            rowTool = VirtualToRealToolNumber(tool);
            if (full) out += FormatCommand(19, static_cast<int>(rowTool), static_cast<int>(unit));
        } else {
            // The V-cut rows belong to the flatbed branch, so here clearing vcut serves only to
            // let the theta rows near the end through.
            if (IsGlobalValueZRL2c()) sw.vcut = false;
            rowTool = tool;
            if (full) out += FormatCommand(19, static_cast<int>(rowTool), 0);
        }
    }
    // Stays 0 for laser, coating and G-code output, where no tool is read.
    const int tool = rowTool;
    if (milling || laser || coating) {
        // These models have no flute rows, so the flute twin ends here with whatever rule and tool
        // rows it has already added.
        if (flute) return;
        if (IsGlobalValueTrotecHPGL()) {
            out += FormatCommand(77, static_cast<double>(CalcTrotecSpeedCommandValue(FloatItem(n, pass, 24))));
            out += FormatCommand(79, static_cast<double>(CalcTrotecPowerCommandValue(FloatItem(n, pass, 25))));
            out += FormatCommand(81, static_cast<int>(ShortItem(n, pass, 26)));
        } else if (IsGlobalValueG_Code()) {
            out += FormatCommand(98, TextItem(n, pass, 47) == "<ON>" ? 1 : 0);
            // Row 87 carries the sum of two items times 60: 20 and 5 give 1500. Row 89 below is a
            // plain sum of two others.
            const float speed = (FloatItem(n, pass, 50) + FloatItem(n, pass, 52)) * 60.0f;
            out += FormatCommand(87, static_cast<double>(speed));
            const float height = FloatItem(n, pass, 43) + FloatItem(n, pass, 46);
            out += FormatCommand(89, static_cast<double>(height));
            out += FormatCommand(94, 0);
            out += FormatCommand(96, static_cast<double>(FloatItem(n, pass, 40)));
        }
    } else {
        // Only the list builders fill a value that is not set from the model's defaults; a build
        // by name leaves that row out.
        const bool defaults = list && IsModelDefaultSet();
        if (full) {
            if (IsModelDecimalSpeed()) {
                const float speed = FloatItem(n, pass, 1);
                if (speed != -1) {
                    CheckSpeed(speed);
                    out += FormatCommand(74, static_cast<double>(speed), tool);
                } else if (defaults) {
                    out += FormatCommand(74, static_cast<double>(GetDefaultKTJToolSpeed()), tool);
                }
            } else {
                const int16_t speed = ShortItem(n, pass, 1);
                if (speed != -1) {
                    CheckSpeed(speed);
                    out += FormatCommand(22, static_cast<int>(speed), tool);
                } else if (defaults) {
                    out += FormatCommand(22, static_cast<int>(GetDefaultToolSpeed()), tool);
                }
            }
        }
        // Rows that mark the flute state in the preview spool.
        const bool previewFlute = flute && gPlotJob.CutPreview && IsModelFluteDirection() && IsStateFluteDirection();
        // The flute element is read only for flute calls, so an ordinary build cannot fail on it.
        const Flute passFlute = flute ? FluteItem(n, pass) : Flute{};
        // Called before the pressure row and again before the z row, since each may change with
        // the mode. It writes 1 in flute mode 1 and 0 otherwise, and nothing at all outside the
        // preview.
        auto fluteMark = [&] {
            if (previewFlute) out += gCurrentFluteMode == 1 ? FormatCommand(21, 1, 0) : FormatCommand(21, 0, 0);
        };
        int16_t press = ShortItem(n, pass, 2);
        // In flute mode 1 the flute's own pressure replaces the pass's, even when it is -1; the
        // tests below then treat it as not set.
        if (flute && gCurrentFluteMode == 1) press = passFlute.press;
        fluteMark();
        if (sw.press && press != -1) {
            CheckPress(press);
            out += FormatCommand(24, static_cast<int>(press), tool);
        } else if (sw.press && defaults) {
            out += FormatCommand(24, static_cast<int>(GetDefaultToolPress()), tool);
        }
        // The flatbed takes z and V-cut rows where the other models take an offset, so row 26 is
        // never written for it.
        if (!IsGlobalValueZRL3c()) {
            if (full) {
                const float offset = FloatItem(n, pass, 3);
                if (offset != -1) out += FormatCommand(26, static_cast<double>(offset));
                else if (defaults) out += FormatCommand(26, static_cast<double>(GetDefaultToolOffset()));
            }
        } else {
            if (sw.z) {
                float z = FloatItem(n, pass, 7);
                if (flute && gCurrentFluteMode == 1) z = passFlute.z;
                fluteMark();
                // Sent in tenths and negated: 1.25 becomes 12 after truncation and goes out as
                // -12.
                if (z != -1) out += FormatCommand(53, -Tenths(z, 10));
            }
            // Item 57 decides whether the pass has V-cut data. Row 53 with 0 goes first, so the
            // depth of an earlier row 53 is replaced before row 103.
            if (sw.vcut && full && FloatItem(n, pass, 57) != -1) {
                int16_t vcutType = 0;
                ParseConditionShort(TextItem(n, pass, 55).c_str(), &vcutType);
                const Theta theta = ThetaItem(n, pass);
                out += FormatCommand(53, 0);
                // The type is sent one lower, so 3 goes out as 2, and 0 or less as 0. Items 57 and
                // 56 are sent in hundredths, 12.5 as 1250; the 16-bit result leaves room up to
                // about 327.
                out += FormatCommand(103, vcutType > 0 ? vcutType - 1 : 0, 1, Tenths(FloatItem(n, pass, 57), 100),
                                     Tenths(FloatItem(n, pass, 56), 100), theta.on ? Tenths(theta.values[0], 10) : 0);
            }
        }
    }
    // vcut starts true, so this is reached only by ZRL2c output and by flatbed tools whose table
    // entry has no V-cut.
    if (full && IsModelThetaCondition() && !sw.vcut) {
        const Theta theta = ThetaItem(n, pass);
        if (theta.on) {
            // Rows are numbered from 1 while the array starts at 0, so row r takes values[r - 1];
            // the seventh exists only for kKTWCutType.
            const int ranges = Type() == kKTWCutType ? 7 : 6;
            for (int r = 1; r <= ranges; ++r) out += FormatCommand(50, static_cast<double>(theta.values[r - 1]), r);
        }
    }
    if (milling && !flute) {
        const float thickness = FloatItem(n, pass, 4), depth = FloatItem(n, pass, 7);
        out += FormatCommand(58, Tenths(thickness, 10));
        // The flatbed is sent the depth below zero, other models what remains under the cut:
        // thickness 3 and depth 2 give -20 on the flatbed and 10 elsewhere.
        if (IsGlobalValueZRL3c()) out += FormatCommand(53, -Tenths(depth, 10));
        else if (list || depth != -1) out += FormatCommand(53, Tenths(thickness - depth, 10));
        const int16_t rpm = ShortItem(n, pass, 6);
        if (rpm != -1) out += FormatCommand(56, static_cast<int>(rpm));
        const float speed = FloatItem(n, pass, 1);
        if (speed != -1) {
            CheckSpeed(speed);
            out += FormatCommand(61, static_cast<double>(speed), tool);
        }
        const int16_t zSpeed = ShortItem(n, pass, 8);
        if (zSpeed != -1) out += FormatCommand(64, static_cast<int>(zSpeed));
    }
    // unit is filled only in the flatbed branch; elsewhere it is still 0, have comes back false
    // and no row 113 is written.
    if (full && IsModelCutMode() && g->CutModeFlag) {
        bool have = false;
        const int16_t mode = GetCutModeNumber(unit, &have);
        if (have) out += FormatCommand(113, static_cast<int>(mode));
    }
}

void MakeMediaSelectedListConditionCommand(const char* name, int32_t pass, std::string& out) {
    MediaConditionCommand(name, pass, out, true, false, true);
}
void MakeMediaSelectedConditionCommand(const char* name, int32_t pass, std::string& out) {
    MediaConditionCommand(name, pass, out, false, false, true);
}
void MakeMediaSelectedListConditionCommandForFlute(const char* name, int32_t pass, std::string& out, bool changed) {
    MediaConditionCommand(name, pass, out, true, true, changed);
}
void MakeMediaSelectedConditionCommandForFlute(const char* name, int32_t pass, std::string& out, bool changed) {
    MediaConditionCommand(name, pass, out, false, true, changed);
}

// Here the name is a tool, not a condition, so nothing is read from the store and no speed or
// pressure row follows. Without a name, a model with a default set gets its default tool and any
// other gets row 52 alone.
void MakeToolSelectedListConditionCommand(const char* name, std::string& out) {
    if (IsModelLaserOutput()) return;
    if (name != nullptr) {
        if (!IsModelDefaultSet()) DefaultConditionRule(out, false);
        const int16_t tool = GetPenNumber(name);
        CheckTool(tool);
        out += FormatCommand(19, static_cast<int>(tool), 0);
    } else if (IsModelDefaultSet()) {
        const int16_t tool = GetPenNumber(GetDefaultToolName());
        CheckTool(tool);
        out += FormatCommand(19, static_cast<int>(tool), 0);
    } else {
        DefaultConditionRule(out, false);
    }
}

// Builds from the settings alone, without the condition store. The tool row is always written for
// a cutting model, while speed, pressure and offset each depend on their own enable flag.
void MakeCustomConditionCommand(std::string& out) {
    DefaultConditionRule(out, false);
    if (IsModelLaserOutput()) {
        if (IsGlobalValueTrotecHPGL()) {
            out += FormatCommand(77, static_cast<double>(CalcTrotecSpeedCommandValue(g->LaserSpeed)));
            out += FormatCommand(79, static_cast<double>(CalcTrotecPowerCommandValue(g->LaserPower)));
            out += FormatCommand(81, static_cast<int>(g->LaserFreq));
        }
        return;
    }
    const int16_t tool = GetPenNumber(g->PlotTool);
    CheckTool(tool);
    out += FormatCommand(19, static_cast<int>(tool), 0);
    if (g->PlotSpeedEnable) {
        if (IsModelDecimalSpeed()) {
            CheckSpeed(g->PlotKTJSpeed);
            out += FormatCommand(74, static_cast<double>(g->PlotKTJSpeed), static_cast<int>(tool));
        } else {
            CheckSpeed(static_cast<float>(g->PlotSpeed));
            out += FormatCommand(22, static_cast<int>(g->PlotSpeed), static_cast<int>(tool));
        }
    }
    if (g->PlotPressEnable) {
        CheckPress(static_cast<float>(g->PlotPress));
        out += FormatCommand(24, static_cast<int>(g->PlotPress), static_cast<int>(tool));
    }
    if (g->PlotOffsetEnable) out += FormatCommand(26, static_cast<double>(g->PlotOffset));
}

// Used when a path has no condition. A model with a default set gets a complete tool, speed,
// pressure and offset; any other gets row 52, and a laser model nothing.
void MakeDefaultConditionCommand(std::string& out) {
    if (IsModelLaserOutput()) return;
    if (!IsModelDefaultSet()) {
        DefaultConditionRule(out, false);
        return;
    }
    const int16_t tool = GetPenNumber(GetDefaultToolName());
    CheckTool(tool);
    out += FormatCommand(19, static_cast<int>(tool), 0);
    if (IsModelDecimalSpeed())
        out += FormatCommand(74, static_cast<double>(GetDefaultKTJToolSpeed()), static_cast<int>(tool));
    else out += FormatCommand(22, static_cast<int>(GetDefaultToolSpeed()), static_cast<int>(tool));
    out += FormatCommand(24, static_cast<int>(GetDefaultToolPress()), static_cast<int>(tool));
    out += FormatCommand(26, static_cast<double>(GetDefaultToolOffset()));
}

// The pass is part of the key, since each pass has its own values: Film with pass 1 gives Film,1
// and is built again after Film,0.
std::string ConditionKey(const char* name, int32_t pass) {
    // A missing name has a key no condition name can have.
    return (name != nullptr ? std::string(name) : std::string("\x01")) + "," + std::to_string(pass);
}

}  // namespace

// Resolves a tool text to its number, first as a number, then as a tag, then as the literal list
// name. 0 means unresolved, which CheckTool turns into an error. Milling models ignore the text
// and use their first tool.
int16_t GetPenNumber(const char* text) {
    if (g == nullptr) return 0;
    if (IsModelMiling()) return g->Model.ToolList[0].Number;
    if (text == nullptr) return 0;
    int16_t lead = 0;
    // A parsed 0 is not accepted as an answer, so the text still goes through the name search.
    if (ParseConditionShort(text, &lead) && lead != 0) return lead;
    const char* tag = Msg2Tag("[TOOL_SETUP_DIALOG]", text);
    int16_t found = 0;
    // No early exit on a match, so when a tag is listed twice the last entry decides; the search
    // by plain text below returns the first.
    for (const auto& entry : g->Model.ToolList) {
        if (entry.Name[0] == '\0') break;
        if (std::strcmp(entry.Name, tag) == 0) found = entry.Number;
    }
    if (found != 0) return found;
    for (const auto& entry : g->Model.ToolList) {
        if (entry.Name[0] == '\0') break;
        if (std::strcmp(entry.Name, text) == 0) return entry.Number;
    }
    return 0;
}

// Returns 0 with an empty out when there is nothing to send, as for a repeated condition or
// another dialect. After an error out may hold the rows added before the stop, so the caller must
// look at the result before using it.
int32_t MakeCutConditionCommand(const char* conditionName, int32_t pass, std::string& out) {
    out.clear();
    if (g == nullptr) return 0;
    if (!(IsGlobalValueZRL2c() || IsGlobalValueZRL3c() || IsGlobalValueG_Code() || IsGlobalValueTrotecHPGL())) return 0;
    if (IsGlobalValueZRL2c() && IsModelCoating()) return 0;
    const std::string key = ConditionKey(conditionName, pass);
    if (sHaveSaveCondition && key == sSaveCondition) return 0;
    const int32_t result = QVGuard([&] {
        // Cross cuts do not use the list selection even when it is active; they go on to the
        // single named or custom condition.
        const bool crossCut = IsStateTomboCrossCut();
        if (IsStateMediaSelectedList() && !crossCut) {
            if (conditionName != nullptr) MakeMediaSelectedListConditionCommand(conditionName, pass, out);
            else MakeDefaultConditionCommand(out);
        } else if (IsStateToolSelectedList() && !crossCut) {
            MakeToolSelectedListConditionCommand(conditionName, out);
        } else if (IsGlobalValueNameSelectCutContionType()) {
            // The path's own name, which is the setting's or its creasing copy's.
            MakeMediaSelectedConditionCommand(conditionName != nullptr ? conditionName : g->CutConditionName, pass,
                                              out);
        } else if (IsGlobalValueCustomCutConditionType()) {
            MakeCustomConditionCommand(out);
        } else if (IsModelCoating() && conditionName != nullptr) {
            // The strokes' speed and height are the condition's they were drawn
            // with, the model's first when the plotter's was chosen.
            MakeMediaSelectedConditionCommand(conditionName, pass, out);
        }
    });
    if (result != 0) return result;
    // Saved only after success, so a condition that failed is built again on the next call instead
    // of being taken for one already sent.
    sSaveCondition = key;
    sHaveSaveCondition = true;
    return 0;
}

// Differs from MakeCutConditionCommand in that a repeated condition still gives rows when the
// flute mode has moved, and in handling only the media list and the condition chosen by name.
int32_t MakeCutConditionCommandForFlute(const char* conditionName, int32_t pass, std::string& out) {
    out.clear();
    if (g == nullptr) return 0;
    const std::string key = ConditionKey(conditionName, pass);
    // Taken before the build, because the key is overwritten afterwards. With nothing saved it is
    // true, so the first call writes the full set of rows.
    const bool changed = !sHaveSaveCondition || key != sSaveCondition;
    if (!changed && gCurrentFluteMode == gPreviousFluteMode) return 0;
    const int32_t result = QVGuard([&] {
        if (IsStateMediaSelectedList() && !IsStateTomboCrossCut()) {
            if (conditionName != nullptr)
                MakeMediaSelectedListConditionCommandForFlute(conditionName, pass, out, changed);
            else MakeDefaultConditionCommand(out);
        } else if (IsGlobalValueNameSelectCutContionType()) {
            MakeMediaSelectedConditionCommandForFlute(conditionName != nullptr ? conditionName : g->CutConditionName,
                                                      pass, out, changed);
        }
    });
    if (result != 0) return result;
    sSaveCondition = key;
    sHaveSaveCondition = true;
    return 0;
}

// Makes the next condition go out in full even if its name and pass are the same as before. It
// also makes changed true for the flute command.
void ClearCurrentCutCondition() {
    sSaveCondition.clear();
    sHaveSaveCondition = false;
}

// Allows the unit question to be asked once more for each pair of tool and unit.
void ClearToolSet() { sToolSet.clear(); }

int32_t ToolInstConfirm() {
    // Units 1 to 4 are the tool slots, 5 and 6 the further units; a failed
    // query leaves the table as it was, for the job fails with it.
    short mounted[6] = {};
    if (const int32_t err =
            ReadKTWToolInfo(&mounted[0], &mounted[1], &mounted[2], &mounted[3], &mounted[4], &mounted[5]))
        return err;
    for (int16_t unit = 1; unit <= 6; ++unit) SetKTWMountedTool(unit, mounted[unit - 1]);
    return 0;
}

// Units count from 1; one outside 1 to 6 is ignored here, and GetKTWMountedTool answers 0 for it.
void SetKTWMountedTool(int16_t unit, int16_t tool) {
    if (unit >= 1 && unit <= 6) sMountedTool[unit - 1] = tool;
}

int16_t GetKTWMountedTool(int16_t unit) { return unit >= 1 && unit <= 6 ? sMountedTool[unit - 1] : 0; }

// Null for a tool outside the flatbed table, so callers must test the result. The text is constant
// and is not to be freed.
const char* GetToolTagName(int16_t tool) {
    const KTWTool* t = FindKTWTool(tool);
    return t != nullptr ? t->tag : nullptr;
}

// angle is written only on success; an unknown name or pass returns an error and leaves it alone.
int32_t GetCurrentConditionFluteAngle(const char* conditionName, int32_t pass, int16_t* angle) {
    return QVGuard([&] {
        const int32_t n = ConditionIndex(conditionName, pass);
        *angle = FluteItem(n, pass).angle;
    });
}

// Names matter only while conditions are assigned from the media list; in any other state every
// name passes, null included. An index below the count means the name was found.
bool IsValidCutConditionName(const char* name) {
    if (!IsStateMediaSelectedList()) return true;
    if (name == nullptr) return false;
    const int32_t count = GetCutConditionCount(Type());
    return count > 0 && GetIndexFromCutConditionName(Type(), name) < count;
}

// Looks up by name where the overload it calls takes an index. Unlike FloatItem, a missing element
// reaches the caller as an error and not as -1.
int32_t GetFloatConditionItemValue(const char* conditionName, int32_t pass, int32_t item, float* value) {
    return QVGuard([&] {
        const int32_t n = ConditionIndex(conditionName, pass);
        QVException(GetFloatConditionItemValue(Type(), n, pass, static_cast<int16_t>(item), value));
    });
}

// count is set to 1 first, so a path without a condition runs one pass, and the value stays 1 when
// the lookup fails.
int32_t GetConditionRepeatCount(const char* conditionName, int32_t* count) {
    *count = 1;
    if (conditionName == nullptr) return 0;
    return QVGuard([&] {
        const int32_t n = ConditionOfName(conditionName);
        const int32_t passes = GetRepeatCount(Type(), n);
        // Anything outside 1 to kConditionPassMax is refused as a format error, so a caller can
        // loop over count without a test of its own.
        if (passes < 1 || passes > kConditionPassMax) QVException(kQVCutConditionFormatErr);
        *count = passes;
    });
}
