// The small documents the export tests open, written into the test's own
// folder (every SVG under tests/fixtures is a recorded plot fixture).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace exporttest {

struct NamedDocument {
    const char* name;
    const char* text;
};

inline constexpr NamedDocument kDocuments[] = {
    {"print-and-cut.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- A print-and-cut job: a printed picture, a non-printing cut layer with a
     locked path, a CutContour stroke around the picture, a hidden layer. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:rulerUnits="5" ah:colorModel="cmyk">
  <metadata>
    <ah:swatches>
      <ah:spot name="CutContour" color="cmyk 0 1 0 0 1"/>
    </ah:swatches>
  </metadata>
  <g ah:layer="1" ah:title="Hidden" ah:visible="0">
    <rect x="250" y="150" width="20" height="20" fill="#000000" ah:fill="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Cut" ah:printed="0">
    <rect x="150" y="40" width="100" height="60" fill="none" stroke="#000000" stroke-width="0.5"
          ah:fill="none" ah:stroke="gray 1" ah:attrs="2"/>
  </g>
  <g ah:layer="1" ah:title="Print">
    <rect x="20" y="40" width="100" height="80" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
    <rect x="30" y="50" width="80" height="60" fill="none" stroke="#ff00ff" stroke-width="0.25"
          ah:fill="none" ah:stroke="spot 0 CutContour"/>
  </g>
</svg>
)svg"},
    {"print-and-image.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- A cut layer the cut file takes, and a printed image the print file
     cannot hold: the output fails after the cut file. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:rulerUnits="5" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Cut" ah:printed="0">
    <rect x="150" y="40" width="100" height="60" fill="none" stroke="#000000" stroke-width="0.5"
          ah:fill="none" ah:stroke="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Print">
    <rect x="20" y="40" width="100" height="80" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
    <image x="30" y="50" width="40" height="40" xlink:href="picture.png"/>
  </g>
</svg>
)svg"},
    {"laser.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- A laser job: an engraved picture, a non-printing cut layer with one
     stroke in a laser colour and one in a name the laser does not know
     (the case differs), a hidden layer. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:rulerUnits="5" ah:colorModel="cmyk">
  <metadata>
    <ah:swatches>
      <ah:spot name="QVLaser_Red" color="cmyk 0 1 1 0 1"/>
      <ah:spot name="QVLaser_red" color="cmyk 0 1 1 0 1"/>
    </ah:swatches>
  </metadata>
  <g ah:layer="1" ah:title="Hidden" ah:visible="0">
    <rect x="260" y="150" width="20" height="20" fill="#000000" ah:fill="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Cut" ah:printed="0">
    <rect x="150" y="40" width="100" height="60" fill="none" stroke="#ff0000" stroke-width="0.5"
          ah:fill="none" ah:stroke="spot 0 QVLaser_Red"/>
    <rect x="160" y="50" width="20" height="20" fill="none" stroke="#ff0000" stroke-width="0.5"
          ah:fill="none" ah:stroke="spot 0 QVLaser_red"/>
  </g>
  <g ah:layer="1" ah:title="Engrave">
    <rect x="20" y="40" width="100" height="80" fill="#00ff00" ah:fill="cmyk 1 0 1 0" ah:stroke="none"/>
  </g>
</svg>
)svg"},
    {"large-print.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- One printed square of 3000 points: at a high zoom a single copy is far
     larger than the preview. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="3000pt" height="3000pt" viewBox="0 0 3000 3000" ah:rulerUnits="5" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Print">
    <rect x="0" y="0" width="3000" height="3000" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
  </g>
</svg>
)svg"},
    {"only-hidden.svg", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- The only layer with art is hidden: nothing to export. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:rulerUnits="5" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Empty"/>
  <g ah:layer="1" ah:title="Hidden" ah:visible="0">
    <rect x="20" y="40" width="100" height="80" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
  </g>
</svg>
)svg"},
};

// Writes the named document into `dir`; its path ("" for an unknown name).
inline std::filesystem::path WriteExportDocument(const std::filesystem::path& dir, const std::string& name) {
    for (const NamedDocument& d : kDocuments)
        if (name == d.name) {
            const std::filesystem::path file = dir / name;
            std::ofstream(file, std::ios::binary) << d.text;
            return file;
        }
    return {};
}

}  // namespace exporttest
