// Every number a document holds must be finite: the SVG reader refuses a file
// that would give anything else, and a save refuses to write one, because a
// file with "nan" or "inf" in it cannot be opened again.
#pragma once

#include <string>

#include "ArtHostDocument.h"

namespace arthost {

/** What holds the first number of the document that is not finite ("a path's
    anchor point", "the page size", ...), or "" when every number is finite. */
std::string firstNonFiniteNumber(const Document& doc);

}  // namespace arthost
