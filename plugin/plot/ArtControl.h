// The collection of the artwork to plot into the layer, colour and path
// tables (their records: core/ArtTables.h), the bounds of what will be
// plotted, and the colour helpers other subsystems call (RGB, equality, titles). The collection copies the artwork to
// two work layers of the document; the plot dialog undoes every change of
// the document when it closes.
#pragma once

#include "core/ArtTables.h"

#include <AIPathStyle.h>
#include <SPTypes.h>

#include <cstdint>

// The style kept for a record of an entry whose distinct styles are `styles`.
const AIPathStyle& PathStyleOf(const AIPathStyle* styles, int32_t styleCount, const PathTableFormat& record);
// Keeps `style` among an entry's distinct styles, once, and gives its index;
// raises into the caller's frame when memory runs out.
int32_t KeepPathStyle(AIPathStyle*& styles, int32_t& styleCount, const AIPathStyle& style);

// The colour as 16-bit RGB; 0 (and black) for pattern, gradient and none.
uint8_t AIColorToRGB(AIColor color, AIRGBColor* rgb);

// Exact equality of two host colours (kinds, components, spot names and tints).
uint8_t IsEqualColor(const AIColor& a, const AIColor& b);

// Writes the fill and stroke titles ("C=10 M=20 Y=30 K=40" and the like).
void MakeColorTitle(ColorTableFormat& entry);

// Prepares the document and builds the layer and colour tables.
int32_t MakePathSet();
// MakePathSet in two halves, for a caller that shows something in between:
// the first prepares the document and builds the layer table (with the
// progress window and the collection's cautions), so that an empty layer
// table is known before anything opens; the second builds the colour table
// and the path lists of both, without a window of its own.
int32_t PreparePathSet();
int32_t FinishPathSet();
// Whether one art object is collected; may show a caution once per collection.
int32_t CheckArt(AIArtHandle art, uint8_t* plottable);
// The next art in document order (groups entered, compound paths not); with
// check, art that CheckArt rejects is passed over. Null at the end.
void GetNextArt(AIArtHandle* art, uint8_t check);
void FirstEntryOfLayer(uint8_t* first, AILayerHandle layer, AIArtHandle* group);
void FirstEntryOfColor(AIArtHandle path, AIArtHandle* group);
// Fills the path lists of the layer table (1) or the colour table (0).
int32_t SetPathInfo(int16_t kind);
int32_t SetRelatePath();
int32_t DisposePathHandle();
int32_t DisposeLayer();
int32_t DisposeColor();
// Frees the tile table and its path lists and deletes the tile layer.
int32_t DisposeTile();
int32_t UnlockDocument();
int32_t VisibleDocument();
int32_t DeleteInvisibleLayer();
int32_t SelectArtInLayer(AILayerHandle layer);
// Replaces the tables by the test-plot shapes: a filled rectangle, or two
// strips across (direction 1) or down (direction 0).
int32_t MakeTestPlotPath(uint8_t direction);

// Bounds of the entries that will be plotted (every entry with origin lock);
// 1 when an entry contributed. Layer and colour lists.
uint8_t GetPlotArtBounds(AIRealRect* bounds);
