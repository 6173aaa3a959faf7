// The tool passes of one sorted path: each pass of its cut condition gets the
// condition's rows and then its pieces, written plainly, as perforation dashes,
// or segment by segment with the flute state of creasing rollers; the creasing
// tool may repeat once more. Not here: the path writer of one piece (SpoolFile)
// and the pieces it cuts (Router for milling, BothSidesCut for both sides).
#pragma once

#include <AIPath.h>
#include <SPTypes.h>

#include <cstdint>

// turned: the closed path is cut as if turned, the path itself unwritten.
int32_t MakePlotDataFromPath(const AIRealMatrix* matrix, AIArtHandle art, int16_t startSegment,
                             const char* conditionName, int32_t sortIndex, bool turned = false);
// The way out can cut a closed path as if turned without a turned copy: no
// step of it that copies or marks the path (milling, micro joints,
// perforation, flute direction) takes part.
bool CanWalkPathTurned();
int32_t MakePlotDataDetailForPerf(AIArtHandle art, const AIRealMatrix* matrix, int32_t pass, const char* conditionName,
                                  uint8_t continueDown, AIRealPoint* lastPoint);
int32_t MakePlotDataDetailForFlute(AIArtHandle art, const AIRealMatrix* matrix, int32_t pass, const char* conditionName,
                                   uint8_t continueDown, AIRealPoint* lastPoint);
// Angle in degrees of the segment a->b against the flute direction.
float CalculateSegmentDegreeForFlute(const AIPathSegment& a, const AIPathSegment& b);
