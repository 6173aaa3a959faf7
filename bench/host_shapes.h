// A generated document for the host's benchmarks: `count` shapes on a
// 1000 × 1000 grid in one group, red rectangles and stroked paths (`pathTail`
// is each path's data after its move-to) taking turns.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path makeShapes(int count, const std::string& name, const char* pathTail) {
    auto file = std::filesystem::temp_directory_path() /
                ("arthost-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(count) + ".svg");
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\"><g>\n";
    for (int i = 0; i < count; ++i) {
        const int x = i % 1000, y = (i / 1000) % 1000;
        if (i % 2) out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"0.8\" height=\"0.8\" fill=\"#ff0000\"/>\n";
        else out << "<path d=\"M" << x << " " << y << " " << pathTail << "\" stroke=\"#000\"/>\n";
    }
    out << "</g></svg>\n";
    return file;
}
