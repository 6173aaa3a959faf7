// trevani-gridart: writes generated artwork for the scaling benchmark and the
// recorded-output tests: n shapes (rectangles, ellipses and curved paths) in a
// grid on one layer, or n tiny shapes packed into one 50 mm square (every path
// in one sort block). The same n, mode and seed always give the same bytes.
// With --paths the same shapes are a plain SVG of one <path d="..."> each, as
// other editors write them (no host attributes). With --filled every shape is
// closed and filled in one of four process colours (the sheets of the artwork
// commands' benchmarks); --overlap makes neighbours overlap.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A fixed 64-bit generator, so the artwork does not depend on the C library.
struct Random {
    uint64_t state;
    double next() {  // [0, 1)
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

void Usage() {
    std::fprintf(stderr,
                 "usage: trevani-gridart N [--packed] [--paths] [--filled [--overlap]] [--seed S] > grid.svg\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    char* end = nullptr;
    const long long n = std::strtoll(argv[1], &end, 10);
    if (*end != '\0' || n < 1) {
        Usage();
        return 2;
    }
    bool packed = false, paths = false, filled = false, overlap = false;
    uint64_t seed = 31;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--packed") == 0) {
            packed = true;
        } else if (std::strcmp(argv[i], "--paths") == 0) {
            paths = true;
        } else if (std::strcmp(argv[i], "--filled") == 0) {
            filled = true;
        } else if (std::strcmp(argv[i], "--overlap") == 0) {
            overlap = true;
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            Usage();
            return 2;
        }
    }
    Random random{seed * 2654435761ULL + 1};
    long long side = 1;
    while (side * side < n) ++side;
    // Grid pitch 20 pt with shapes up to 14 pt; packed: 141 pt (just under 50 mm) for the whole square.
    const double pitch = packed ? 140.0 / static_cast<double>(side) : 20.0;
    const double size = pitch * (overlap ? 1.3 : 0.7);
    const double extent = pitch * static_cast<double>(side) + 20;
    if (paths)
        std::printf(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0fpt\" height=\"%.0fpt\" viewBox=\"0 0 %.0f %.0f\">\n"
            "  <g>\n",
            extent, extent, extent, extent);
    else
        std::printf(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ah=\"urn:trevani:arthost:1\"\n"
            "     width=\"%.0fpt\" height=\"%.0fpt\" viewBox=\"0 0 %.0f %.0f\" ah:colorModel=\"cmyk\">\n"
            "  <g ah:layer=\"1\" ah:title=\"Layer 1\">\n",
            extent, extent, extent, extent);
    for (long long k = 0; k < n; ++k) {
        const double x = 10 + static_cast<double>(k % side) * pitch + random.next() * (pitch - size);
        const double y = 10 + static_cast<double>(k / side) * pitch + random.next() * (pitch - size);
        const double w = size * (0.5 + 0.5 * random.next()), h = size * (0.5 + 0.5 * random.next());
        // Cyan, magenta, yellow and black in turn, lightest last.
        static const char* const kFills[4] = {
            "fill=\"#00ffff\" stroke=\"none\" ah:fill=\"cmyk 1 0 0 0\"",
            "fill=\"#ff00ff\" stroke=\"none\" ah:fill=\"cmyk 0 1 0 0\"",
            "fill=\"#000000\" stroke=\"none\" ah:fill=\"cmyk 0 0 0 1\"",
            "fill=\"#ffff00\" stroke=\"none\" ah:fill=\"cmyk 0 0 1 0\"",
        };
        const char* style = filled  ? kFills[k % 4]
                            : paths ? "fill=\"none\" stroke=\"#000000\""
                                    : "fill=\"none\" stroke=\"#000000\" ah:stroke=\"gray 1\"";
        const int kind = static_cast<int>(random.next() * 3);
        if (paths && kind == 0) {
            std::printf("    <path d=\"M %.4f %.4f H %.4f V %.4f H %.4f Z\" %s/>\n", x, y, x + w, y + h, x, style);
            continue;
        }
        if (paths && kind == 1) {
            // Four quarter arcs of cubic curves.
            const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kappa = 0.5522847498;
            std::printf(
                "    <path d=\"M %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f C %.4f %.4f "
                "%.4f %.4f %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f Z\" %s/>\n",
                cx + rx, cy, cx + rx, cy + kappa * ry, cx + kappa * rx, cy + ry, cx, cy + ry, cx - kappa * rx, cy + ry,
                cx - rx, cy + kappa * ry, cx - rx, cy, cx - rx, cy - kappa * ry, cx - kappa * rx, cy - ry, cx, cy - ry,
                cx + kappa * rx, cy - ry, cx + rx, cy - kappa * ry, cx + rx, cy, style);
            continue;
        }
        switch (kind) {
            case 0:
                std::printf("    <rect x=\"%.4f\" y=\"%.4f\" width=\"%.4f\" height=\"%.4f\" %s/>\n", x, y, w, h, style);
                break;
            case 1:
                std::printf("    <ellipse cx=\"%.4f\" cy=\"%.4f\" rx=\"%.4f\" ry=\"%.4f\" %s/>\n", x + w / 2, y + h / 2,
                            w / 2, h / 2, style);
                break;
            default: {
                // An open wave or a closed drop, both of cubic curves.
                const bool closed = random.next() < 0.5 || filled;
                if (closed)
                    std::printf(
                        "    <path d=\"M %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f Z\" "
                        "%s/>\n",
                        x, y + h, x, y, x + w, y, x + w, y + h, x + w, y + h * 1.3, x, y + h * 1.3, x, y + h, style);
                else
                    std::printf(
                        "    <path d=\"M %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f S %.4f %.4f %.4f %.4f\" %s/>\n", x,
                        y + h / 2, x + w / 4, y, x + w / 4, y + h, x + w / 2, y + h / 2, x + w, y, x + w, y + h / 2,
                        style);
            }
        }
    }
    std::printf("  </g>\n</svg>\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
