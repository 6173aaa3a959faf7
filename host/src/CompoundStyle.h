// A compound path has no style of its own, as in the drawing host: it paints
// with its members' style. Reading gives the first member's, writing sets
// every member's.
#pragma once

#include "ArtHostDocument.h"

namespace arthost {

/** The style `art` paints with: a path's own, a compound path's first member's;
    an empty compound path paints nothing. */
const AIPathStyle& paintedStyle(const ArtRecord* art);

/** Gives a path, or every member of a compound path, `style`; undo takes it back. */
void setPaintedStyle(Document& doc, ArtRecord* art, const AIPathStyle& style);

}  // namespace arthost
