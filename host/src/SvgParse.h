// Parsing an SVG file into libxml2's tree, within bounds a user can be told.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <string>

namespace arthost {

/** What a document may hold where libxml2's own guards are lifted (see parseSvgFile). */
struct SvgParseLimits {
    size_t maxValueBytes = 100'000'000;   // one attribute value or text: a path of some 3 million segments
    int maxDepth = 256;                   // element nesting, as libxml2 allows by default
    size_t maxFileBytes = 1'000'000'000;  // a larger file is refused by its size, unread
};

/** The file's tree, or null with the reason (a sentence part: "line 4: ...").
    libxml2's limits hold, except that attribute values and texts longer than
    its 10 MB (a path of a million segments) are read from a document that
    declares no DTD: without entities no input is amplified, and `limits`
    bound what the lifted guards let through. A regular file over
    `limits.maxFileBytes` is refused by its size before it is read.
    libxml2 running out of memory throws std::bad_alloc. */
xmlDocPtr parseSvgFile(const std::string& file, std::string& reason, const SvgParseLimits& limits = {});

}  // namespace arthost
