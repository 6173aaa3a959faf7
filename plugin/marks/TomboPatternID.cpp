// Pattern ID: a 12-bit number drawn anew for every set of marks and written
// along the four edges as rows of short lines (start, ID bits, orientation,
// parity, end) that the plotter's sensor reads. Each line carries the ID and
// its edge's angle in a tag, so the number can be read back from the document.
#include "core/Globals.h"
#include "core/Preferences.h"
#include "plot/MarkSuites.h"
#include "marks/TomboGeometry.h"
#include "marks/TomboStyle.h"
#include "plot/TomboTags.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace marks;

namespace {

// Seeding once per load matters because the clock is read in whole seconds: reseeding for two sets
// of marks made within one second would restart the same number sequence.
bool initSeed = false;

constexpr double kPitch = 6.51968503937008;
constexpr double kLeadIn = 14.88188976377953;

void MakeLinePath(AIArtHandle group, const AIPathStyle& style, const char* tagValue, AIRealPoint p1, AIRealPoint p2) {
    AIArtHandle path = nullptr;
    Check(Art().NewArt(kPathArt, kPlaceInsideOnTop, group, &path));
    Check(Tags().SetTag(path, kTomboIDTag, kTagString, tagValue));
    Check(Styles().SetPathStyle(path, &style));
    const AIRealPoint points[2] = {p1, p2};
    SetCornerSegments(path, points, 2, false);
}

// Both ends move by the same step, so a line keeps its length and direction along the row.
void MoveLinePosition(AIRealPoint& p1, AIRealPoint& p2, AIRealPoint step) {
    p1.h += step.h;
    p1.v += step.v;
    p2.h += step.h;
    p2.v += step.v;
}

}  // namespace

// Draws numbers until one is absent from the last 20, then puts it at the front of that history.
// The range is 1 to 4094, so the 12 bits are neither all clear (0) nor all set (4095), and with at
// most 20 values barred the loop finds a free one.
int32_t CreatePatternID(int32_t* id) {
    return QVGuard([&] {
        int32_t* history = g->Tombo.TomboPastPatternID;
        int32_t candidate = 0;
        for (bool used = true; used;) {
            candidate = std::rand() % 4094 + 1;
            used = false;
            for (int i = 0; i < 20; ++i) used = used || history[i] == candidate;
        }
        // Shifting runs from the oldest slot down; going upwards would copy the newest number into
        // every slot.
        for (int i = 19; i > 0; --i) history[i] = history[i - 1];
        history[0] = candidate;
        *id = candidate;
        Check(PutBlockPreference("TomboPastPatternID", history, 20 * sizeof(int32_t)));
    });
}

// Starts at the corner (x, y) and steps clockwise along the edge. For shape 0 the lines point into
// the rectangle and begin TomboSize further from the corner; otherwise they point outwards.
int32_t MakePatternInfoLine(AIArtHandle group, double x, double y, int32_t id, int32_t angle) {
    return QVGuard([&] {
        char tag[64];
        std::snprintf(tag, sizeof tag, "%ld_%ld", static_cast<long>(id), static_cast<long>(angle));
        AIPathStyle style{};
        Check(GetPatternIDTomboStyle(&style, 0));
        const bool inside = g->Tombo.TomboShape == 0;
        const double E = inside ? -g->Tombo.TomboSize : g->Tombo.TomboSize;
        const double L = inside ? g->Tombo.TomboSize + kLeadIn : kLeadIn;
        AIRealPoint p1{}, p2{}, step{};
        switch (angle) {
            case 0:
                p1 = {x - L, y};
                p2 = {x - L, y - E};
                step = {-kPitch, 0};
                break;
            case 90:
                p1 = {x, y - L};
                p2 = {x + E, y - L};
                step = {0, -kPitch};
                break;
            case 180:
                p1 = {x + L, y};
                p2 = {x + L, y + E};
                step = {kPitch, 0};
                break;
            default:
                p1 = {x, y + L};
                p2 = {x - E, y + L};
                step = {0, kPitch};
                break;
        }
        int32_t drawn = 0;  // lines at positions 2 to 15
        // ID bits go lowest first. For id 5 at angle 90, positions 2, 4 and 14 are drawn; three is
        // odd, so position 16 is drawn too and the total becomes even.
        for (int k = 0; k < 18; ++k) {
            bool line;
            if (k <= 1 || k == 17) line = true;
            else if (k <= 13) line = (id >> (k - 2)) & 1;
            else if (k == 14) line = angle == 90 || angle == 270;
            else if (k == 15) line = angle == 180 || angle == 270;
            else line = drawn % 2 == 1;
            if (line) {
                if (k >= 2 && k <= 15) ++drawn;
                MakeLinePath(group, style, tag, p1, p2);
            }
            // The step is taken for an undrawn position as well, since the gap is what encodes a
            // zero.
            MoveLinePosition(p1, p2, step);
        }
    });
}

int32_t MakePatternInfo(AIArtHandle group, const TomboRect& r) {
    return QVGuard([&] {
        if (!initSeed) {
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            initSeed = true;
        }
        int32_t id = 0;
        // One number is drawn before the four rows, so all edges carry the same ID.
        Check(CreatePatternID(&id));
        Check(MakePatternInfoLine(group, r.maxX, r.minY, id, 0));
        Check(MakePatternInfoLine(group, r.maxX, r.maxY, id, 90));
        Check(MakePatternInfoLine(group, r.minX, r.maxY, id, 180));
        Check(MakePatternInfoLine(group, r.minX, r.minY, id, 270));
    });
}
