// Building the registration marks around a rectangle: a new printing layer,
// the mark pieces of the chosen shape at the corners and division points,
// the direction triangle, pattern-ID lines and surrounding fills, and the
// compound path that gathers the main pieces. Every builder returns an error
// code (host errors stop the building at once).
#pragma once

#include "core/HostSuites.h"

#include <cstdint>
#include <vector>

// R as minX, minY, maxX, maxY in the left, top, right, bottom fields.
struct TomboRect {
    double minX, minY, maxX, maxY;
};

// The rectangle of a four-anchor path from its anchors 0 and 2.
int32_t GetTomboRect(AIArtHandle art, TomboRect* rect);

int32_t MakeTombo(AIArtHandle art);
// The same from a rectangle; the layer's group comes back in group (may be null).
int32_t MakeTomboForRect(const TomboRect& r, AIArtHandle* group);

int32_t MakeSquareTomboPath(AIArtHandle group, const TomboRect& r);
int32_t MakeInOutTomboPath(AIArtHandle group, const TomboRect& r);
int32_t MakeGravoTomboPath(AIArtHandle group, const TomboRect& r);
int32_t MakeGravoCameraTomboPath(AIArtHandle group, const TomboRect& r);
int32_t AddTriangleMark(AIArtHandle group, const TomboRect& r);
int32_t SetCompoundTombo(AIArtHandle group);

int32_t MakeSquareTomboOnPoint(AIArtHandle group, const char* kind, AIRealPoint point, unsigned char withOptions);
int32_t MakeInOutTomboOnPoint(AIArtHandle group, const char* kind, AIRealPoint point, AIRealPoint arms);
int32_t MakeGravoTomboOnPoint(AIArtHandle group, AIRealPoint point);
int32_t MakeGravoCameraTomboOnPoint(AIArtHandle group, AIRealPoint point);
int32_t SetTomboSegments(AIArtHandle path, double x, double y, double dx, double dy);

// Surrounding fills.
int32_t MakeTomboRoundFill(AIArtHandle group, const TomboRect& r);
int32_t MakeTomboRoundFillforKTW(AIArtHandle group, const TomboRect& r);
int32_t MakeTomboRoundFillForGravoCamera(AIArtHandle group, const TomboRect& r);

// Pattern ID.
int32_t MakePatternInfo(AIArtHandle group, const TomboRect& r);
int32_t CreatePatternID(int32_t* id);
int32_t MakePatternInfoLine(AIArtHandle group, double x, double y, int32_t id, int32_t angle);

// The n-1 division point pairs across r, the lower (direction 1) or left
// edge's point of each pair first.
std::vector<AIRealPoint> DivisionPoints(const TomboRect& r, bool direction, int32_t n);

// Shared by the builders: a new path of corner anchors without handles.
void SetCornerSegments(AIArtHandle path, const AIRealPoint* points, int32_t count, bool closed);
