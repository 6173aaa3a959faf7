// Finding the registration marks of a job in the collected artwork (layer or
// colour table): the rectangle through their reference points, their size and
// shape, the mid-revise marks, and the pattern ID. Nothing is written into the
// document. Marks of one kind, free marks, marks on the designated layer,
// the host's own trim marks and the separated mark areas of long jobs.
#pragma once

#include "core/ErrorCodes.h"

#include <SPTypes.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// What the last successful search found.
struct TomboRecognitionState {
    AIRealRect TomboRect{};       // through the marks' reference points, points
    int32_t TomboRecogSize = 0;   // whole millimetres
    int32_t TomboRecogShape = 0;  // 0/1 the two L orientations, 2 square, 3 engraver, 4 engraver camera, 5 free
    bool TomboSquareFound = false;
    bool TomboFreeFound = false;
    int16_t TomboRecogMidCount = 0;  // 0: none, else mid-revise pieces / 4 + 1
    int16_t TomboRecogMidDirection = 0;
    AIRealRect TomboSepAreaRect[5]{};                  // bounds of each separated mark area
    int16_t TomboSepAreaDirection = 0;                 // 1 along the sheet's y axis, 2 along x, 0 none
    int16_t TomboSepAxis = 0;                          // the ID-cut area check's axis: 1 width, 2 height, else both
    AIArtHandle DesignatedLayerOriginTombo = nullptr;  // the designated-layer mark nearest the machine origin
    int32_t DesignatedLayerTomboCount = 0;
};
extern TomboRecognitionState gTomboRecog;

int32_t GetTomboBoundsAndSize(AIRealRect* rect, int32_t* size);
int32_t GetTagTomboBoundsAndSize(AIRealRect* rect, int32_t* size);
int32_t GetTomboBoundsAndSizeByTagName(AIRealRect* rect, int32_t* size, const char* kind);
int32_t GetFreeTomboBoundsAndSizeByTagName(AIRealRect* rect, int32_t* size);
int32_t GetDesignatedLayerBoundAndSize(AIRealRect* rect, int32_t* size);
// One stroke of a host trim mark, paired with its next (direction 0) or
// previous (1) sibling; *produced when the pair gives a corner point.
bool IsTrimMark(AIArtHandle art, AIRealPoint* point, bool* produced, int32_t direction);
// Whether the last recognition found host trim marks.
bool IsTrimMarkResult();
void GetTomboShape(AIArtHandle art);
// The centres of the free marks (the origin mark first) or of the
// designated-layer marks (the one nearest the origin first), transformed by
// matrix, in plotter steps; count entries, zero where no mark is.
std::vector<AIRealPoint> GetFreeTomboPointArray(const AIRealMatrix& matrix, int32_t count);
std::vector<AIRealPoint> GetDesignatedLayerTomboPointArray(const AIRealMatrix& matrix, int32_t count);
// The pattern ID of the first tagged pattern-ID line of the layer table, cut
// to capacity; false when there is none.
bool GetTomboPatternIDText(char* text, size_t capacity);
// The angle of the lowest pattern-ID line plus the plot turn, modulo 360.
int32_t GetTurnStateOfPatternTombo();

// The separated mark areas from the separation and mid-revise pieces (with
// the four corners of TomboRect first when the marks came from art tags):
// their count in g->Tombo.TomboSepAreaCount, their bounds and direction.
int32_t GetSepTomboInfo();
// Orders n points (4 to 12, two rows) along their row and makes the areas
// between neighbouring pairs; n = 4 is no separation.
int32_t GetTomboSepBounds(AIRealPoint* points, int32_t n);
// The separated area the plot dialog's cut-area number selects (1-based,
// held within the areas found).
AIRealRect SelectedTomboSepArea();
// Whether any path of the layer table is a cross line of square marks.
bool IsTomboSquareLine();

// Recognition for a job in mark mode: the job's mark area and size.
int32_t RecognizeJobTombo();
