// Geometry of the art kinds that are not paths: text outlines, symbol
// instances expanded into plain art, the boxes of images, and the pathfinder
// and offset operations on selected shapes. Shared by the suites that offer them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ArtHostDocument.h"

namespace arthost {

AIRealPoint applyMatrix(const ArtMatrix& m, double x, double y);
ArtMatrix multiplyMatrix(const ArtMatrix& m, const ArtMatrix& n);  // n applied first

/** One closed contour. */
using Contour = std::vector<AIPathSegment>;
/** The glyph outlines of a text frame in artwork coordinates, one list of
    contours per glyph. `warnings` gets a line for each font the machine lacks
    (fontconfig's fallback is used in its place). */
std::vector<std::vector<Contour>> textGlyphs(const ArtData& text, std::vector<std::string>* warnings);

/** Move every point (and the matrices of text, images and instances) of `art`
    and its content by `m`; stroke widths scale with it. */
void transformArt(ArtRecord* art, const ArtMatrix& m);

/** A detached copy of the instance's symbol art, placed where the instance is. */
ArtRecord* expandSymbolInstance(Document& doc, const ArtRecord* instance);

/** How a long operation goes: told `done` of `total` steps, it answers true
    once the person asked to stop; the operation then leaves the document as
    it found it and returns kNoErr (the caller's cancel query says why). An
    empty one is never asked. */
using OperationProgress = std::function<bool(size_t done, size_t total)>;

/** The pathfinder on the selection: 0 unite, 7 trim (as merge, but shapes of
    one colour stay apart), 8 merge (touching or overlapping
    shapes of one fill colour become one, hidden parts and clipped-off parts go).
    Results replace the selected art and are selected. Trim and merge go
    shape by shape through `progress`. */
int pathfinder(Document& doc, int kind, const OperationProgress& progress = {});

inline constexpr int kTrapKind = 12;
/** The pathfinder's trap (TrapEffect.cpp): where a lighter fill meets a
    darker one among the selected shapes, a new shape of the lighter colour
    reaches `thickness` points under the darker; the new shapes are placed
    above the selection and selected with it. kBadParameterErr for a
    thickness that is not positive. Goes shape by shape through `progress`. */
int trapSelection(Document& doc, double thickness, const OperationProgress& progress = {});

/** The one selected closed path divides the shapes below it on the editable
    layers (KnifeCommand.cpp); kBadParameterErr when the selection is not one
    closed path. */
int knifeDivide(Document& doc);

/** Offset every selected path and compound path by `distance` (points; negative
    inward) with join 0 round, 1 bevel, 2 miter. The results are placed above
    each shape and selected; the shapes themselves stay, deselected. */
int offsetSelection(Document& doc, double distance, int join, double miterLimit);

}  // namespace arthost
