#include "toolkit/DrawTabImage.h"

#include "core/Globals.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = -1;
constexpr int32_t kBackground = 5;
constexpr int32_t kDisabled = 7;

void Line(ADMDrawerRef d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const ADMPoint a{x1, y1}, b{x2, y2};
    sADMDrawer->DrawLine(d, &a, &b);
}

void Rgb(ADMDrawerRef d, uint16_t v) {
    const ADMRGBColor c{v, v, v};
    sADMDrawer->SetRGBColor(d, &c);
}

}  // namespace

void DrawTabImage(ADMDrawerRef drawer, const char* const* labels, int32_t count, int32_t selected, int32_t* edges,
                  bool enabled, int32_t margin) {
    if (!drawer || !sADMDrawer || !edges) return;
    const double s = g ? g->LayoutScale : 1.0;
    const int32_t i5 = static_cast<int32_t>(5 * s);
    // Open and closed tabs have one width: the label `inset` in from the
    // left edge and `tail` short of the top corner, the next tab where this
    // slant meets its shortened left edge. The slant of the tab before
    // reaches into a tab's foot and its own slant into its head; these keep
    // a label's ink, a Japanese font's taller glyphs too, about as clear of
    // the one as of the other.
    const int32_t inset = static_cast<int32_t>(8 * s);
    const int32_t tail = static_cast<int32_t>(2 * s);
    const uint16_t lineGrey = ToolkitIsDark() ? 0x8000 : 0x5555;
    ADMRect r{};
    sADMDrawer->GetBoundsRect(drawer, &r);
    const int32_t T = r.top + static_cast<int32_t>(15 * s);

    // The page under the strip.
    Rgb(drawer, lineGrey);
    const ADMRect page{r.left, T, r.right, r.bottom};
    if (page.bottom > page.top) sADMDrawer->DrawRect(drawer, &page);
    sADMDrawer->SetADMColor(drawer, kWhite);
    Line(drawer, r.left + 1, T + 1, r.left + 1, r.bottom - 2);
    Line(drawer, r.left + 1, T + 1, r.right - 2, T + 1);

    // The strip itself.
    const int32_t B = T;
    sADMDrawer->SetADMColor(drawer, kBackground);
    Line(drawer, r.left + 1, B, r.right - 1, B);
    Line(drawer, r.left + 2, B + 1, r.right - 2, B + 1);
    const ADMRect strip{r.left, r.top, r.right - static_cast<int32_t>(margin * s), B};
    sADMDrawer->FillRect(drawer, &strip);
    const int32_t h = B - r.top;

    if (count <= 0) {
        edges[0] = i5;
        return;
    }
    int32_t x = i5;
    for (int32_t i = 0; i < count; ++i) {
        edges[i] = x;
        const char* label = labels[i] ? labels[i] : "";
        const int32_t w = sADMDrawer->GetTextWidth(drawer, label);
        if (w == 0) continue;
        const ADMPoint at{x + inset, B - static_cast<int32_t>(2 * s)};
        const int32_t topEnd = x + inset + w + tail;
        const int32_t next = topEnd + h - i5;
        if (i == selected || count == 1) {
            Rgb(drawer, lineGrey);
            Line(drawer, r.left, B, x, B);
            Line(drawer, x, r.top, x, B);
            Line(drawer, x, r.top, topEnd, r.top);
            Line(drawer, topEnd, r.top, topEnd + h, B);
            Line(drawer, topEnd + h, B, r.right, B);
            sADMDrawer->SetADMColor(drawer, kBlack);
            sADMDrawer->DrawText(drawer, label, &at);
            sADMDrawer->SetADMColor(drawer, kWhite);
            Line(drawer, r.left + 1, B + 1, x + 1, B + 1);
            Line(drawer, x + 1, r.top + 1, x + 1, B + 1);
            Line(drawer, x + 1, r.top + 1, topEnd, r.top + 1);
            Line(drawer, topEnd, r.top + 1, topEnd + h, B + 1);
            Line(drawer, topEnd + h, B + 1, r.right - 2, B + 1);
            x = next;
            continue;
        }
        // A closed tab; its slanted edge stops short when the open tab follows.
        bool openNext = false;
        for (int32_t k = i + 1; k < count && k <= i + 2; ++k) {
            const char* later = labels[k] ? labels[k] : "";
            if (sADMDrawer->GetTextWidth(drawer, later) == 0) continue;
            openNext = k == selected;
            break;
        }
        const int32_t d = i == 0 ? 0 : i5;
        if (enabled) Rgb(drawer, lineGrey);
        else sADMDrawer->SetADMColor(drawer, kDisabled);
        Line(drawer, x, B - d, x, r.top);
        Line(drawer, x, r.top, topEnd, r.top);
        const int32_t cut = openNext ? i5 : 0;
        Line(drawer, topEnd, r.top, topEnd + h - cut, B - cut);
        sADMDrawer->SetADMColor(drawer, enabled ? kBlack : kDisabled);
        sADMDrawer->DrawText(drawer, label, &at);
        x = next;
    }
    edges[count] = x;
}
