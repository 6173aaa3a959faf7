// Text forms of the host data kept in our namespace of an SVG file: colours,
// spot colour definitions, tags, layer colours and numbers. Shared by the SVG
// reader and writer; locale-free both ways.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "AICustomColor.h"
#include "AIPathStyle.h"

namespace arthost {

/** Shortest text that reads back as the same double. */
std::string formatNumber(double v);

/** "none", "gray G", "cmyk C M Y K", "rgb R G B", "spot TINT" (name kept apart),
    "pattern", "gradient". */
std::string formatColor(const AIColor& c);
/** Parse formatColor's text; for a spot colour `spotName` gets the part after the
    tint ("spot 0.25 PANTONE 185 C"). */
bool parseColor(std::string_view text, AIColor& c, std::string& spotName);

/** "cmyk C M Y K FLAGS" or "rgb R G B FLAGS". */
std::string formatCustomColor(const AICustomColor& c);
bool parseCustomColor(std::string_view text, AICustomColor& c);

/** "name=value;name=value" with %XX for '%', '=', ';' and bytes outside printable ASCII. */
std::string formatTags(const std::map<std::string, std::string>& tags);
bool parseTags(std::string_view text, std::map<std::string, std::string>& tags);

/** "RRRR GGGG BBBB" in hex (16-bit channels). */
std::string formatLayerColor(const AIRGBColor& c);
bool parseLayerColor(std::string_view text, AIRGBColor& c);

}  // namespace arthost

namespace arthost {
/** %XX for '%', '=', ';', '"' and bytes outside printable ASCII: any byte string in an attribute. */
std::string pctEncode(const std::string& s);
bool pctDecode(std::string_view s, std::string& out);
}  // namespace arthost
