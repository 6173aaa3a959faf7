// What the print writers put on the page: the document's visible, printable
// art reduced to filled and stroked outlines in page coordinates (text as its
// glyphs, symbol instances placed), clipping as begin/end pairs, the inks they
// use and the box they cover. No file format here.
#pragma once

#include <string>
#include <vector>

#include "ArtHostDocument.h"

namespace arthost {

struct Subpath {
    std::vector<AIPathSegment> segments;
    bool closed = false;
};

/** A colour as a page description writes it. Values are what the device
    operators take: gray 1 = white, CMYK and RGB as held (CMYK as RGB in an RGB
    document), a spot's tint 1 = full. */
struct Ink {
    enum Kind {
        gray,
        cmyk,
        rgb,
        spot
    } kind = gray;
    double v[4] = {0, 0, 0, 0};
    int spotIndex = -1;  // into PageContent::spots
};

struct PageItem {
    enum Kind {
        shape,      // paths painted with `style`
        clipBegin,  // the paths clip what follows up to the matching clipEnd
        clipEnd
    } kind = shape;
    std::vector<Subpath> paths;
    bool fill = false, stroke = false, evenodd = false;
    Ink fillInk, strokeInk;
    AIStrokeStyle line{};
};

struct PageContent {
    std::vector<PageItem> items;  // in paint order, bottom first
    std::vector<const SpotColor*> spots;
    AIRealRect box{0, 0, 0, 0};  // left, top, right, bottom as the host's rects: v grows up
    bool any = false;            // something counted into the box
};

/** Collect the page of `doc`; false and `error` for art that cannot be written. */
bool collectPage(const Document& doc, PageContent& page, std::string& error);

/** A number for a page description: up to four decimals, no trailing zeros,
    never the process locale's separator. */
std::string pageNumber(double v);

}  // namespace arthost
