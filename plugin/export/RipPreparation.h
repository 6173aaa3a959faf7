// What the RIP export prepares when its dialog opens: "CutContour" strokes on
// a layer of their own, whether round marks are present, each layer's print
// bounds and, per cut layer, a hidden copy of its art reduced to plain paths.
// Not the output (RipOutput.h).
#pragma once

#include <AIArt.h>
#include <AILayer.h>
#include <AIPathStyle.h>

#include <cstdint>

inline constexpr const char* kCutContourName = "CutContour";
// Half a millimetre around print and cut bounds (unless round marks are present).
inline constexpr double kBoundsMargin = 1.4173228346456694;

int32_t MoveCutContour(AILayerHandle* layer, bool* found);
bool IsCutContourColor(const AIColor& color);
int32_t CheckRoundTombo();
int32_t GetPrintBounds(AILayerHandle layer, AIRealRect* rect);
int32_t GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* rect);
int32_t CreateCuttingPath(AILayerHandle layer, AILayerHandle* cutLayer, AIRealRect* rect);
int32_t DeleteNotPathArt(AILayerHandle layer);
int32_t SetCuttingStyle(AILayerHandle layer, AIRealRect* rect);
// The laser's cut layer keeps every style; only the union of its art's bounds.
int32_t TLSetCuttingStyle(AILayerHandle layer, AIRealRect* rect);

// Small art helpers the exports share.
AIArtHandle LayerGroupOf(AILayerHandle layer);  // the layer's own group
AILayerHandle TopLayerOfDocument();
// `r` grows to hold `o`; the first rectangle (`any` false) is taken as it is.
void UniteBounds(AIRealRect& r, bool& any, const AIRealRect& o);
