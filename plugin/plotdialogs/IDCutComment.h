// The comment block of the ID-cut print file: how the raster workflow lays
// out the job it cuts by ID (copies, offset, scale, mirror, rotation, marks,
// head withdrawal, auto cut, sheet feed, mark separation and backside). Not
// the raster-workflow export's own block (export/RipComment.h) nor the file
// it goes into (export/InsertPSComment.h).
#pragma once

#include <cstdint>
#include <string>

// Everything one block says. Lengths are points; the block writes millimetres.
struct IDCutCommentJob {
    bool flatbedCondition = false;  // a KTW condition type: version 3.1, parsing line
    std::string dataName;
    int32_t copyFirst = 1, copySecond = 1;
    double copyHorizontal = 0, copyVertical = 0;
    double horizontalOffset = 0, verticalOffset = 0;
    double widthScale = 100, heightScale = 100;  // percent, written as they are
    int32_t mirror = 0, rotation = 0;
    int32_t approximate = 2;  // 0 lines, 1 arcs, 2 otherwise
    bool marksFound = false;
    int32_t markType = 0;  // written plus one
    double markSize = 0, markWidth = 0;
    bool markSizeAdjust = false;
    double markLeft = 0, markBottom = 0, markRight = 0, markTop = 0;  // from the output's lower left
    bool headMove = false, originRenewal = false, widthFromMaximum = false, heightFromMaximum = false;
    double widthAdder = 0, heightAdder = 0;
    bool autoCut = false;
    int32_t autoCutValue = 0;
    double autoCutPosition = 0;
    bool autoCutLineCut = false;
    int32_t sheetFeed = 0;
    bool separationAcross = false;
    int32_t separationCount = 0;
    int32_t backside = 0;
    bool separationCut = false;
    bool markMode = false;  // registration-mark mode
};

// The block, each line ended by one carriage return; numbers never follow the
// process locale.
std::string IDCutCommentBlock(const IDCutCommentJob& job);

// The job of the settings now in force and the marks the output found.
IDCutCommentJob IDCutCommentJobFromGlobals(const std::string& dataName);
