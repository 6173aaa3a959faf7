// The cut-range measurement's pass kept for the plot that follows it.
#include "plot/MeasuredPass.h"

#include "core/ArtTables.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "plot/JobState.h"
#include "plot/PlotDialogState.h"
#include "plot/SpoolFile.h"

#include <cstring>

namespace {

struct Kept {
    bool held = false;
    PassInputs inputs;
    bool paths = false;
};
Kept sKept;

template <class T>
void Append(std::vector<unsigned char>& out, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Blanks the bytes of a member of the settings block in its image.
template <class T>
void Blank(std::vector<unsigned char>& image, const T& member) {
    const auto offset = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&member) -
                                            reinterpret_cast<const unsigned char*>(g));
    std::memset(image.data() + offset, 0, sizeof member);
}

uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t w = 0;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; n > 0; --n, ++p) h = (h ^ *p) * 0x100000001b3ULL;
    return h;
}

template <class Entry>
uint64_t MixTable(uint64_t h, const Entry* table, int32_t count) {
    if (table == nullptr || count <= 0) return Mix(h, &count, sizeof count);
    h = Mix(h, table, sizeof(Entry) * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const Entry& e = table[i];
        if (e.paths != nullptr && e.pathCount > 0)
            h = Mix(h, e.paths, sizeof(PathTableFormat) * static_cast<size_t>(e.pathCount));
        if (e.styles != nullptr && e.styleCount > 0)
            h = Mix(h, e.styles, sizeof(AIPathStyle) * static_cast<size_t>(e.styleCount));
    }
    return h;
}

}  // namespace

bool IsPassReplayable() {
    if (g == nullptr) return false;
    // A port on the network has the device asked for its mounted tools while
    // the spool is written; a measurement, which goes to a file, never does.
    if (!gPlotJob.FileOutput && IsGlobalValueLANPortType()) return false;
    return IsGlobalValueLineApproximation() && !IsGlobalValueTombo() && !IsGlobalValueTileList() &&
           !IsStateTomboRectCut() && !gPlotJob.CutPreview && !gPlotJob.IDCutOutput && !gPlotJob.UnprocessedPreview;
}

PassInputs CurrentPassInputs(const AIRealMatrix& matrix) {
    PassInputs in;
    std::vector<unsigned char>& b = in.bytes;
    b.reserve(sizeof(Globals) + sizeof(PlotDialogState) + 256);
    const auto* block = reinterpret_cast<const unsigned char*>(g);
    b.assign(block, block + sizeof(Globals));
    // What the plot reads but no stage of a pass does: the preset and replot
    // records (the replot job is saved between the measurement and the plot)
    // and the low corner of the measured range.
    Blank(b, g->Preset);
    Blank(b, g->Replot);
    Blank(b, g->Tombo.CutRangeMinX);
    Blank(b, g->Tombo.CutRangeMinY);
    // The dialog's layout; its window and items are no input.
    const auto* dialog = reinterpret_cast<const unsigned char*>(&gPlotDlg);
    b.insert(b.end(), dialog, reinterpret_cast<const unsigned char*>(&gPlotDlg.PlotDialog));
    const PlotJobOptions& o = gPlotJob;
    // The measurement runs without the dialog's layout, which sets the copies
    // (read by the replay alone) and names the sheet the job takes anyway (read
    // as GetSheetWidth gives it, below). The placed size is read by the frame
    // and the micro joints' pause alone; the matrix holds it for the rest.
    if (g->Frame || IsStateMicroJoint()) {
        Append(b, o.ObjectWidth);
        Append(b, o.ObjectHeight);
    }
    Append(b, o.TomboArea);
    Append(b, o.IDCutBoundsTop);
    Append(b, o.IDCutBoundsBottom);
    Append(b, GetSheetWidth());
    Append(b, GetSheetHeight());
    Append(b, GetPlotterOrigin());
    Append(b, IsTileFirst());
    Append(b, IsTileLast());
    Append(b, matrix);
    uint64_t h = 0xcbf29ce484222325ULL;
    h = MixTable(h, g->ColorTable, g->ColorTableCount);
    h = MixTable(h, g->LayerTable, g->LayerTableCount);
    in.tables = h;
    return in;
}

void KeepMeasuredPass(const PassInputs& inputs, bool paths) {
    DiscardMeasuredPass();
    if (SetSpoolAside() != 0) return;
    sKept.held = true;
    sKept.inputs = inputs;
    sKept.paths = paths;
}

bool TakeMeasuredPass(const PassInputs& inputs, bool* paths) {
    if (!sKept.held) return false;
    if (!(sKept.inputs == inputs) || !ResumeSpoolSetAside()) {
        DiscardMeasuredPass();
        return false;
    }
    *paths = sKept.paths;
    sKept = Kept{};
    return true;
}

void DiscardMeasuredPass() {
    DeleteSpoolSetAside();
    sKept = Kept{};
}

bool HasMeasuredPass() { return sKept.held; }
