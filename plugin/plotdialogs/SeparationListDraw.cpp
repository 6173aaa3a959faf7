// Rows of the separation list (colour, layer and tile rows with the on/off
// box, the swatches and the condition column), the frame that follows a
// dragged row, and the condition column's title over the list.
#include "plotdialogs/SeparationList.h"

#include "conditions/CutConditionChoice.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/ArtControl.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/ArtView.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

#include <cstring>
#include <string>

namespace {

double Scale() { return g->LayoutScale > 0 ? g->LayoutScale : 1.0; }

ADMRect R(int32_t l, int32_t t, int32_t r, int32_t b) {
    const double s = Scale();
    return {static_cast<int32_t>(l * s), static_cast<int32_t>(t * s), static_cast<int32_t>(r * s),
            static_cast<int32_t>(b * s)};
}

// Frames and marks stay black and sheets white in the dark appearance too.
void Black(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? 1 : 0); }
void White(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, ToolkitIsDark() ? 0 : 1); }
void Background(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, 5); }
void Grey(ADMDrawerRef d) { sADMDrawer->SetADMColor(d, 6); }
void Rgb(ADMDrawerRef d, uint16_t r, uint16_t g, uint16_t b) {
    const ADMRGBColor c{r, g, b};
    sADMDrawer->SetRGBColor(d, &c);
}
void Line(ADMDrawerRef d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const ADMPoint a{x1, y1}, b{x2, y2};
    sADMDrawer->DrawLine(d, &a, &b);
}
void Picture(ADMDrawerRef d, int32_t id, const ADMRect& r) {
    sADMDrawer->DrawResPictureCentered(d, g->PluginRef, id, &r);
}
// A text wider than its column ends in "..." rather than running into the next one.
void Text(ADMDrawerRef d, const char* text, const ADMRect& r) {
    Black(d);
    std::string shown = text;
    const int32_t room = r.right - r.left;
    if (sADMDrawer->GetTextWidth(d, shown.c_str()) > room) {
        while (!shown.empty() && sADMDrawer->GetTextWidth(d, (shown + "...").c_str()) > room) {
            // One whole UTF-8 character off the end.
            while (!shown.empty()) {
                const unsigned char c = static_cast<unsigned char>(shown.back());
                shown.pop_back();
                if ((c & 0xC0) != 0x80) break;
            }
        }
        shown += "...";
    }
    sADMDrawer->DrawTextLeft(d, shown.c_str(), &r);
}
std::string Field(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

// Step 1: the white row, the raised on/off cell and its check mark.
void OnOffCell(ADMDrawerRef d, const ADMRect& row, bool on) {
    White(d);
    sADMDrawer->FillRect(d, &row);
    const ADMRect cell = R(0, 0, 20, 18);
    Rgb(d, 0xF000, 0xF000, 0xF000);
    sADMDrawer->FillRect(d, &cell);
    sADMDrawer->DrawRaisedRect(d, &cell);
    Black(d);
    Line(d, cell.right, row.top, cell.right, row.bottom);
    const ADMRect box = R(4, 3, 16, 15);
    if (on) Picture(d, 128, box);
    Background(d);
    sADMDrawer->DrawSunkenRect(d, &box);
}

// Step 2: the condition column; returns where the title column ends.
int32_t ConditionColumn(ADMDrawerRef d, const ADMRect& row, int32_t index, int16_t kind, bool colour) {
    if (kind == 0) return 329;
    Black(d);
    for (int32_t x : {190, 342, 361}) Line(d, R(x, 0, 0, 0).left, row.top, R(x, 0, 0, 0).left, row.bottom);
    const ADMRect name = R(195, 3, 329, 15);
    if (colour) {
        White(d);
        sADMDrawer->FillRect(d, &name);
    }
    const ADMRect icon = R(343, 0, 361, 18);
    Rgb(d, 0xF000, 0xF000, 0xF000);
    sADMDrawer->FillRect(d, &icon);
    sADMDrawer->DrawRaisedRect(d, &icon);
    Picture(d, 348, icon);
    // The name is read from the row itself: the list kind may differ from the
    // table the row belongs to while the list is being refilled.
    const char* condition = colour ? g->ColorTable[index].conditionName : g->LayerTable[index].conditionName;
    const std::string shown = kind == 2 ? std::string(Tag2Msg(Field(condition, 68).c_str())) : Field(condition, 68);
    Text(d, shown.c_str(), name);
    return 190;
}

void Separator(ADMDrawerRef d, const ADMRect& row) {
    if (ToolkitIsDark()) Grey(d);
    else Black(d);
    Line(d, row.left, row.bottom - 1, row.right, row.bottom - 1);
}

bool Swatch(ADMDrawerRef d, uint8_t paint, const AIColor& colour, const ADMRect& r) {
    if (!paint) return false;
    AIRGBColor rgb{};
    if (!AIColorToRGB(colour, &rgb)) return false;
    Rgb(d, rgb.red, rgb.green, rgb.blue);
    sADMDrawer->FillRect(d, &r);
    return true;
}

// The picture of a paint that has no swatch colour: none, pattern, gradient.
int32_t SubstituteOf(uint8_t paint, const AIColor& colour, int32_t none, int32_t pattern, int32_t gradient) {
    if (!paint) return none;
    if (colour.kind == kPattern) return pattern;
    if (colour.kind == kGradient) return gradient;
    return 0;
}

int32_t EntryIndex(ADMEntryRef entry) { return sADMEntry->GetIndex(entry); }

}  // namespace

void LayerEntryDrawProc(ADMEntryRef entry, ADMDrawerRef d) {
    const int32_t i = EntryIndex(entry);
    if (!g->LayerTable || i < 0 || i >= g->LayerTableCount) return;
    const LayerTableFormat& layer = g->LayerTable[i];
    ADMRect row{};
    sADMDrawer->GetBoundsRect(d, &row);
    OnOffCell(d, row, layer.on != 0);
    const int32_t end = ConditionColumn(d, row, i, g->LayerConditionKind, false);
    Separator(d, row);
    const ADMRect swatch = R(25, 3, 38, 16);
    Rgb(d, layer.color.red, layer.color.green, layer.color.blue);
    sADMDrawer->FillRect(d, &swatch);
    Black(d);
    sADMDrawer->DrawRect(d, &swatch);
    Text(d, Field(layer.title, sizeof layer.title).c_str(), R(40, 3, end, 15));
}

void ColorEntryDrawProc(ADMEntryRef entry, ADMDrawerRef d) {
    const int32_t i = EntryIndex(entry);
    if (!g->ColorTable || i < 0 || i >= g->ColorTableCount) return;
    const ColorTableFormat& c = g->ColorTable[i];
    ADMRect row{};
    sADMDrawer->GetBoundsRect(d, &row);
    OnOffCell(d, row, c.on != 0);
    const int32_t end = ConditionColumn(d, row, i, g->ColorConditionKind, true);
    Separator(d, row);
    const bool fillTitles = g->ColorListDisplay != 0;
    auto outline = [&](bool black) {
        if (black) Black(d);
        else Grey(d);
    };
    const ADMRect fill = R(25, 3, 38, 16);
    if (!Swatch(d, c.fillPaint, c.fill, fill))
        if (int32_t p = SubstituteOf(c.fillPaint, c.fill, 138, 140, 141)) Picture(d, p, fill);
    outline(fillTitles);
    sADMDrawer->DrawRect(d, &fill);
    const ADMRect stroke = R(42, 3, 55, 16), inner = R(45, 6, 52, 13);
    if (Swatch(d, c.strokePaint, c.stroke, stroke)) {
        Background(d);
        sADMDrawer->FillRect(d, &inner);
    } else if (int32_t p = SubstituteOf(c.strokePaint, c.stroke, 139, 142, 143)) {
        Picture(d, p, stroke);
    }
    outline(!fillTitles);
    sADMDrawer->DrawRect(d, &stroke);
    sADMDrawer->DrawRect(d, &inner);
    Text(d, Field(ShownColorTitle(c), 101).c_str(), R(60, 3, end, 15));
}

const char* ShownColorTitle(const ColorTableFormat& row) {
    const bool fill = g->ColorListDisplay != 0;
    if (fill) return row.fillPaint || !row.strokePaint ? row.fillTitle : row.strokeTitle;
    return row.strokePaint || !row.fillPaint ? row.strokeTitle : row.fillTitle;
}

void TileEntryDrawProc(ADMEntryRef entry, ADMDrawerRef d) {
    const int32_t i = EntryIndex(entry);
    if (!g->TileTable || i < 0 || i >= g->TileCount) return;
    // A row being dragged leaves the rows to the drag frame.
    if (gSeparationList.DragState == 1 || gSeparationList.DragState == 2) return;
    const TileTableFormat& tile = g->TileTable[i];
    ADMRect row{};
    sADMDrawer->GetBoundsRect(d, &row);
    OnOffCell(d, row, tile.on != 0);
    Text(d, Field(tile.name, sizeof tile.name).c_str(), R(25, 3, 329, 15));
}

void SeparationDragFrameDrawProc(ADMItemRef, ADMDrawerRef d) {
    SeparationListState& s = gSeparationList;
    if (s.DragState == 3) {
        s.DragState = 0;
        return;
    }
    if (s.DragState == 0) return;
    const ADMRect& e = s.DragEntryRect;
    const int32_t h = e.bottom - e.top;
    const int32_t dy = s.DragPoint.v - h / 2;
    Black(d);
    const ADMRect frame{e.left + 4, e.top + dy, e.right + 1, e.bottom + dy};
    sADMDrawer->DrawRect(d, &frame);
    const int32_t y = e.top + h * s.DragRows;
    Line(d, e.left + 4, y, e.right + 1, y);
    Line(d, e.left + 4, y + 2, e.right + 1, y + 2);
}

void SeparationTabAndTitleDrawProc(ADMItemRef item, ADMDrawerRef d) {
    SeparationTabDrawProc(item, d);
    // Over the list's condition column (x 195 in a row; the list stands 4
    // points right of the tab strip), in the strip's own height.
    const ADMRect title = R(199, 1, 333, 14);
    Background(d);
    sADMDrawer->FillRect(d, &title);
    if (IsStateMediaSelectedList()) Text(d, Tag2Msg("<kCutConditionTitleText>"), title);
    else if (IsStateToolSelectedList()) Text(d, Tag2Msg("<kToolText>"), title);
}
