// Writers of the spool beside the path writer: the rewrite that turns the arc
// records of arc approximation into the dialect's arc commands, and the frame
// around the job with its corner and centre marks, and the marks of the
// current tile.
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <string>

inline constexpr const char* kSpoolFileName2 = "TrevaniSpool2.tmp";

struct ArcPoint {
    double x = 0, y = 0;
};

int32_t JoinArcCommand();
// One arc record as the arc command of the dialect column, appended to out.
void MakeArcCommand(short column, std::string& out, long n, ArcPoint start, ArcPoint middle, ArcPoint end,
                    ArcPoint centre);
int32_t WriteFrameCommand(int16_t column);
// The current tile's marks (tile list with tile marks on), squares through the plot matrix.
int32_t WriteTileMarkCommand(const AIRealMatrix* matrix, int16_t column);
