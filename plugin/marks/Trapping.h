// The Trapping command and the pieces its dialog and tests reach: the colours
// of the selection, the shapes taking part and their stacking order.
#pragma once

#include <AIArt.h>
#include <AIPathStyle.h>

#include <cstdint>
#include <vector>

struct TrapColor {
    AIColor color{};
    char title[104] = {};
};

struct TrapEntry {
    int16_t type = 0;
    AIArtHandle art = nullptr;
    AIPathStyle style{};
    int64_t order = 0;  // 0 for the bottom colour; -1 once its art is gone
};

// The menu command; reports its own errors and takes back every change on failure.
int32_t Trapping();
// A stroked selected path asks once whether to go on; a refusal is 28679.
int32_t StrokeCheck();
// Selected paths and compound paths, last match first, compound members left out.
int32_t GetSelectedPathArt(std::vector<AIArtHandle>& list);
// A compound path reads its first member's style and writes every member's.
int32_t GetPathStyle(AIArtHandle art, AIPathStyle* style);
int32_t SetPathStyle(AIArtHandle art, const AIPathStyle* style);
// The colours of the shapes (unfilled shapes deleted, open paths left out),
// ordered in the dialog, and the shapes by stacking rank.
int32_t ChangeColorOrder(std::vector<AIArtHandle>& list, std::vector<TrapEntry>& traps);
// The trapping dialog on `colors`, top of the stack first; 0 after OK with the
// colours in the chosen order, 28679 after Cancel.
int32_t RunTrappingDialog(std::vector<TrapColor>& colors);
