// The comment block of the raster workflow's print and cut files: what the RIP
// needs besides the artwork (copies, offsets, mirror, rotation, marks, auto
// cut, clamp press, wait timer or sheet feed, one cut condition per cut
// layer). Not the files themselves (InsertPSComment.h) nor where the values
// come from (the export dialog).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr double kPointToMillimetre = 0.35277777777777775;

// Numbers as the comment blocks write them, in the "C" conventions: "%f" by
// default, points as millimetres, plain integers.
std::string CommentFixed(double v, int decimals = 6);
std::string CommentMm(double points);
std::string CommentInt(int64_t v);

// One cut layer's line: its spot colour name and the condition it cuts with.
struct RipCutCondition {
    std::string colorName;
    std::string tool;  // as chosen; mapped to the RIP's names when written
    int32_t speed = -1, pressure = -1;
    double offset = -1.0;
};

// Everything one block says. Lengths are points; the block writes millimetres.
struct RipCommentJob {
    bool printFile = true;  // else the cut file
    std::string dataName;   // the file's name without its extension
    int32_t horizontalCount = 1, verticalCount = 1;
    double widthMargin = 0, heightMargin = 0;
    double horizontalOffset = 0, verticalOffset = 0;
    bool mirror = false;
    int32_t rotation = 0;
    bool marksFound = false;
    int32_t markType = 0;  // written plus one
    double markSize = 0, markWidth = 0;
    double markLeft = 0, markBottom = 0, markRight = 0, markTop = 0;  // from the output's lower left
    bool autoCut = false;
    double autoCutPosition = 0;
    bool autoCutLineCut = false;  // already false on models without detail cut
    bool clampPress = false;
    std::string clampPressPrint, clampPressCutEnds, clampPressCutInner;  // tags
    int32_t waitTime = 0;
    bool sheetFeed = false;
    std::vector<RipCutCondition> cutConditions;  // cut file only, in list order
};

// The block, each line ended by one carriage return; numbers never follow the
// process locale.
std::string RipCommentBlock(const RipCommentJob& job);

// The RIP's number of a clamp-press tag: high 4, middle 3, low 2, off 1, else 0.
int32_t GetClampPressID(const char* tag);

// The RIP's name of a tool: "CT1".."CT7" are "CUT1".."CUT7", "HLF" is "HALF".
std::string RipToolName(const std::string& tool);
