// The one JSON parse of the plug-in, for every file it reads: preset and
// hand-over files, replot jobs, the version and model information files and
// the answers file. picojson's own parse limits the nesting of arrays only
// (an object does not count), so a deep file overflows the stack, and it
// throws std::overflow_error past every handler for a number beyond the
// double range ("1e999"). Here both are syntax errors.
#pragma once

#include <picojson.h>

#include <cstddef>
#include <string>

// Arrays and objects together, as picojson allows for arrays alone.
inline constexpr std::size_t kJsonMaxDepth = 100;

// Parses `text` into `value` in the "C" locale; text after the first complete
// value is ignored. "" on success, else the reason ("syntax error at line 3
// near: ..." as picojson words it, or a number or nesting out of range);
// `value` is left as it was on failure.
std::string ParseJsonText(const std::string& text, picojson::value& value);
