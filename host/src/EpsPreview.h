// The TIFF picture of a page and the DOS EPS binary header that puts it
// beside the PostScript. No PostScript here (EpsWriter.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "PageContent.h"

namespace arthost {

inline constexpr uint32_t kDosEpsHeaderSize = 30;

/** The page as an uncompressed RGB TIFF, white where nothing is painted. */
std::string renderTiffPreview(const PageContent& page);
/** Header (magic C5 D0 D3 C6, PostScript and TIFF by offset and length, no
    metafile, checksum 0xFFFF), the PostScript, then the TIFF. */
std::string dosEpsFile(const std::string& postScript, const std::string& tiff);

}  // namespace arthost
