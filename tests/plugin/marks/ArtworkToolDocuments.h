// The small documents the artwork tools' tests open, written into the test's
// own folder (every SVG under tests/fixtures is a recorded plot fixture).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace artworktool {

struct NamedDocument {
    const char* name;
    const char* text;
};

inline constexpr NamedDocument kDocuments[] = {
    {"ab-letters.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- The letters "AB" as outlines (each a shape with its holes), one layer. -->
<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="100pt" viewBox="0 0 200 100">
  <g id="Layer_1">
    <path d="M 10 90 L 30 10 L 50 10 L 70 90 L 55 90 L 50 70 L 30 70 L 25 90 Z M 33 58 L 47 58 L 40 28 Z"
          fill="#cc2200" fill-rule="evenodd" stroke="none"/>
    <path d="M 80 10 L 110 10 C 135 10 135 48 110 48 C 138 48 138 90 110 90 L 80 90 Z
             M 92 22 L 108 22 C 120 22 120 38 108 38 L 92 38 Z M 92 58 L 108 58 C 124 58 124 78 108 78 L 92 78 Z"
          fill="#cc2200" fill-rule="evenodd" stroke="none"/>
  </g>
</svg>
)svg"},
    {"flat-line.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- A filled shape with no height: its outline is a line. -->
<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="100pt" viewBox="0 0 200 100">
  <path d="M 10 50 L 150 50" fill="#000000" stroke="none"/>
</svg>
)svg"},
    {"unpainted-line.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- An open path with neither fill nor stroke: nothing to cut. -->
<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="100pt" viewBox="0 0 200 100">
  <path d="M 10 50 L 150 50 L 150 80" fill="none" stroke="none"/>
</svg>
)svg"},
};

/** Writes the document named `name` into `dir`; its path ("" for an unknown name). */
inline std::filesystem::path WriteDocument(const std::filesystem::path& dir, const std::string& name) {
    for (const NamedDocument& d : kDocuments)
        if (name == d.name) {
            const std::filesystem::path file = dir / name;
            std::ofstream(file) << d.text;
            return file;
        }
    return {};
}

}  // namespace artworktool
