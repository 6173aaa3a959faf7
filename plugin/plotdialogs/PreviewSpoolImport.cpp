// Reading the plot job's preview output back into paths. The text is the
// command stream a plot sends, so the paths come in the order the plotter
// cuts them. A move starts a path; a move to where the tool already is (the
// pipeline lifts and lowers between the runs of a flute-cut path) does not.
#include "plotdialogs/CutPreview.h"
#include "core/Units.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Up to max numbers separated by commas; how many were read.
int Numbers(const char* p, double* out, int max) {
    int n = 0;
    while (n < max) {
        while (*p == ' ') ++p;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) break;
        out[n++] = v;
        p = end;
        while (*p == ' ') ++p;
        if (*p != ',') break;
        ++p;
    }
    return n;
}

// A state or kind number as an int32_t; a value beyond that range is no
// state the plug-in writes and is not taken.
bool StateNumber(double v, int32_t& out) {
    if (!(v >= static_cast<double>(INT32_MIN) && v <= static_cast<double>(INT32_MAX))) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+'; }

struct Reader {
    double scale;
    std::vector<PreviewPath> paths;
    PreviewPath current;
    bool open = false;
    bool haveTool = false;
    AIRealPoint tool{};
    bool penDown = false;
    int32_t fluteState = 0;
    bool fluteSeen = false;  // a flute state since the last path ended
    int32_t vCutType = 0;

    AIRealPoint At(double x, double y) const {
        return AIRealPoint{static_cast<AIReal>(x * scale), static_cast<AIReal>(y * scale)};
    }
    static bool Same(const AIRealPoint& a, const AIRealPoint& b) {
        return std::fabs(a.h - b.h) < 1e-4 && std::fabs(a.v - b.v) < 1e-4;
    }
    void Finish() {
        if (open && current.points.size() >= 2) {
            current.closed = Same(current.points.front(), current.points.back());
            paths.push_back(std::move(current));
        }
        current = PreviewPath{};
        open = false;
    }
    void MoveTo(const AIRealPoint& p) {
        if (open && haveTool && Same(p, tool)) return;
        Finish();
        tool = p;
        haveTool = true;
    }
    void LineTo(const AIRealPoint& p, bool vcut) {
        if (!open) {
            current = PreviewPath{};
            current.points.push_back(haveTool ? tool : p);
            current.fluteCut = fluteSeen;
            fluteSeen = false;
            open = true;
        }
        if (vcut && current.vCutKind == 0) current.vCutKind = vCutType <= 0 ? 1 : vCutType == 1 ? 2 : 3;
        if (fluteSeen) current.fluteCut = true;
        current.points.push_back(p);
        current.fluteRun.push_back(fluteState == 1 ? 1 : 0);
        tool = p;
        haveTool = true;
    }
    void Command(const char* c) {
        while (*c == ' ') ++c;
        double v[8];
        if (std::strncmp(c, "PU", 2) == 0 || std::strncmp(c, "PD", 2) == 0 || std::strncmp(c, "VA", 2) == 0) {
            const bool down = c[1] == 'D' || c[0] == 'V';
            const int n = Numbers(c + 2, v, 8);
            if (n < 2) {
                // A bare lift or lowering at the tool's place.
                penDown = down && c[0] == 'P';
                return;
            }
            for (int i = 0; i + 1 < n; i += 2) {
                if (down) LineTo(At(v[i], v[i + 1]), c[0] == 'V');
                else MoveTo(At(v[i], v[i + 1]));
            }
            penDown = down;
        } else if (std::strncmp(c, "FL", 2) == 0) {
            if (Numbers(c + 2, v, 2) >= 1 && StateNumber(v[0], fluteState)) {
                fluteSeen = true;
                if (open) current.fluteCut = true;
            }
        } else if (std::strncmp(c, "VT", 2) == 0) {
            if (Numbers(c + 2, v, 1) == 1) StateNumber(v[0], vCutType);
        } else if ((c[0] == 'M' || c[0] == 'D') && StartsNumber(c[1])) {
            // The older dialect: M and D with a point.
            if (Numbers(c + 1, v, 2) == 2) {
                if (c[0] == 'D') LineTo(At(v[0], v[1]), false);
                else MoveTo(At(v[0], v[1]));
            }
        }
    }
};

}  // namespace

std::vector<PreviewPath> ImportPreviewSpool(const std::string& text, double stepMillimetres) {
    Reader reader;
    reader.scale = stepMillimetres * kPointsPerMillimetre;
    std::string command;
    for (char ch : text) {
        if (ch == ';' || ch == '\x03' || ch == '\r' || ch == '\n') {
            if (!command.empty()) reader.Command(command.c_str());
            command.clear();
        } else {
            command.push_back(ch);
        }
    }
    if (!command.empty()) reader.Command(command.c_str());
    reader.Finish();
    return std::move(reader.paths);
}
