// The records of the artwork collected for plotting: the layer, colour and
// tile tables the settings block points to, and the path records in them.
// Plain records, so that the files and dialogs that read the tables need
// nothing of the collection that fills them (plot/ArtControl.h).
#pragma once

#include <AIPathStyle.h>
#include <SPTypes.h>

#include <cstdint>

// One path of an entry's path list. Its style is kept once among the entry's
// styles (the paths of an entry mostly share a few) and named by its index:
// read it with PathStyleOf.
// The flag shares the index's word: a plot holds two records a path.
struct PathTableFormat {
    static constexpr int32_t kMaxStyleIndex = (1 << 30) - 1;
    AIArtHandle art = nullptr;
    AIArtHandle twin = nullptr;    // the same path on the other work layer
    int32_t styleIndex : 31 = -1;  // -1: the empty style; at most kMaxStyleIndex
    uint32_t highlight : 1 = 0;
    float left = 0, top = 0;
    float opacity = 1;
};
static_assert(sizeof(void*) != 8 || sizeof(PathTableFormat) <= 32, "a path record grew");

struct LayerTableFormat {
    LayerTableFormat();
    char title[102];
    AIRGBColor color;
    uint8_t on;
    AIArtHandle group;
    PathTableFormat* paths;
    int32_t pathCount;
    char conditionName[68];
    AIPathStyle* styles;  // the distinct styles of the paths, each once
    int32_t styleCount;
};

struct ColorTableFormat {
    char fillTitle[101] = {};
    char strokeTitle[101] = {};
    uint8_t fillPaint = 0, strokePaint = 0;
    AIColor fill{};
    AIColor stroke{};
    uint8_t on = 0;
    AIArtHandle group = nullptr;
    PathTableFormat* paths = nullptr;
    int32_t pathCount = 0;
    char conditionName[68] = {};
    AIPathStyle* styles = nullptr;  // the distinct styles of the paths, each once
    int32_t styleCount = 0;
};

// A rectangle in document points held in double precision.
struct AIDoubleRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A tile's four marks: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
// A present mark holds its corner in (left, top) and a point of its direction
// in (right, bottom); all four values 0 is no mark.
struct TileMarkInfo {
    AIDoubleRect mark[4];
};

// One tile of the tile list: the tiling splits the artwork into one group per tile.
struct TileTableFormat {
    char name[101] = {};
    uint8_t on = 0;
    int32_t number = 0;
    AIArtHandle group = nullptr;
    PathTableFormat* paths = nullptr;
    int32_t pathCount = 0;
    AIPathStyle* styles = nullptr;  // the distinct styles of the paths, each once
    int32_t styleCount = 0;
    AIDoubleRect frameBounds{};  // bounds of the tile's divide path
    TileMarkInfo marks{};
};
