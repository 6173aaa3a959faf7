// Perforation conditions: the list of dash shapes (its own document in
// Globals), its default and user files, finding, adding and deleting a shape,
// display names, the both-sides-cut rule, and splitting a path into cut and
// uncut pieces. Not here: the list and add dialogs (PerfSetDialog).
#pragma once

#include "conditions/DOMTree.h"
#include "core/Globals.h"

#include <ZrGeometry.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int16_t kPerfDefaultFile = 12;
inline constexpr int16_t kPerfUserFile = 13;
inline constexpr uint8_t kPerfMarkCut = 128;
inline constexpr uint8_t kPerfMarkUncut = 64;

struct PerfLineParams {
    int16_t lineType = 1;  // 1 dash, 2 dash-dot
    float a = 0;           // mm
    float b = 0;           // mm
    float spacing = 0;     // mm
};

int32_t PerfDOMTreeInitialize();
void DeletePerfDOMTree();
int32_t ReadDOMTreeFromPerfXMLFile(const char* path);
int32_t ImportPerfDOMTree(const char* path);
// The default file, then the user file merged into it.
int32_t ReadPerfFile();
int32_t WriteDOMTree2PerfXMLFile(const char* path);
int32_t GetPerfConditionFilePath(int16_t kind, char* path, std::size_t capacity = kPathSize);

int32_t GetPerfInfoCount();
int32_t GetPerfConditionItem(DOMElement parent, int32_t index, PerfLineParams* params);
int16_t FindSamePerfCondition(const PerfLineParams& params);
int32_t AddPerfCondition(int32_t index, const PerfLineParams& params);
int32_t DeletePerfCondition(int32_t index);
bool CompPerfCdn(const PerfLineParams& a, const PerfLineParams& b);
int32_t MakePerfSettingName(char* text, std::size_t capacity, const PerfLineParams& params);
int32_t GetPerfConditionName(int32_t index, char* text, std::size_t size);
int32_t GetPerfLineTypeValue(const char* text);

// Whether the named condition of the current type rules out both-sides cut.
bool IsDiableBothSidesCut(const char* conditionName);
int32_t GetPerforationCut(const char* conditionName, int32_t pass, uint8_t* on, PerfLineParams* params);

// Splits a path given as Bezier points (already in plotter space, points) into
// cut and uncut pieces: segments are split where a piece ends, and `marks`
// receives one mark per segment (kPerfMarkCut or kPerfMarkUncut).
int32_t PerforationCutExecute(std::vector<ZRBEZIERPOINT>& points, bool closed, const PerfLineParams& params,
                              std::vector<uint8_t>& marks);
