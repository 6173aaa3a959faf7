// ID-cut output over the moments of one plot command. The preparation and the
// cut data change the live document (work layers, a bounds rectangle, text as
// outlines); the plot command's undo takes them back before the print file is
// made, and the print file's own changes are undone after it is written. The
// cut file is the plot job's command stream; both files go into the hot folder
// under one stamp, each written beside its place and renamed when whole. A cut
// file whose print file fails is removed again: the workflow must not get half
// a job.
#include "plotdialogs/IDCutOutput.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/HostMemory.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "core/Utilities.h"
#include "plot/ArtPreparation.h"
#include "export/ExportCommand.h"
#include "export/ExportSuites.h"
#include "export/HotFolder.h"
#include "export/InsertPSComment.h"
#include "export/RipExportState.h"
#include "export/RipFileNames.h"
#include "export/RipOutput.h"
#include "export/RipPreparation.h"
#include "plot/TomboTags.h"
#include "plot/ArtControl.h"
#include "plot/ArtSelector.h"
#include "plot/FileOutput.h"
#include "plot/JobState.h"
#include "plot/PlotJob.h"
#include "plot/TomboRecognition.h"
#include "plotdialogs/IDCutComment.h"
#include "plot/PlotDialogState.h"
#include "plotdialogs/TomboSection.h"
#include "toolkit/WxSuites.h"
#include "core/SystemText.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <utility>

using namespace exports;

IDCutState gIDCut;

namespace {

constexpr const char* kCutDummyLayerName = "CutDummyPathWork";
constexpr const char* kDummyLayerName = "DummyPathWork";
constexpr const char* kTomboBoundsLayerName = "TomboBounsWork";
constexpr const char* kDummyTag = "TavoroTrevaniIdCutDummyTag";
constexpr const char* kPdfFormatName = "PDF File Format";
constexpr const char* kEpsFormatName = "Adobe Illustrator EPSF";
constexpr SPErr kHostCanceledErr = 129;
constexpr int32_t kMostMarks = 12;
constexpr double kMarkTypeWidth = 11.338582677165356;  // 4 mm
constexpr double kDummyStrokeWidth = 0.001;
constexpr int16_t kSeparationCutItem = 18;

bool HoldsArt(AILayerHandle layer) {
    AIArtHandle child = nullptr;
    Check(Art().GetArtFirstChild(LayerGroupOf(layer), &child));
    return child != nullptr;
}

AILayerHandle InsertWorkLayer(const char* title) {
    AILayerHandle layer = nullptr;
    Check(Layers().InsertLayer(nullptr, kPlaceAboveAll, &layer));
    Check(Layers().SetLayerTitle(layer, title));
    Check(Layers().SetLayerVisible(layer, true));
    Check(Layers().SetLayerPrinted(layer, true));
    Check(Layers().SetCurrentLayer(layer));
    return layer;
}

// The bounds rectangle of the layer, the path made on top of its group.
AIArtHandle BoundsPathOn(AILayerHandle layer, const AIRealRect& rect) {
    Check(CreateBoundsPath(layer, rect));
    AIArtHandle path = nullptr;
    Check(Art().GetArtFirstChild(LayerGroupOf(layer), &path));
    if (gIDCut.dummyPath) Check(marks::Tags().SetTag(path, kDummyTag, "string", ""));
    return path;
}

template <class F>
void ForEachArtOf(AILayerHandle layer, F&& f) {
    AIArtHandle root = LayerGroupOf(layer), a = nullptr;
    for (Check(NextArtInGroup(root, root, &a)); a; Check(NextArtInGroup(root, a, &a))) f(a);
}

void PresentEntries(bool& print, bool& cut) {
    print = cut = false;
    for (const RipLayerRecord& r : gRipExport.layers) {
        print = print || r.print;
        cut = cut || r.cut;
    }
}

// What the dummy rectangle added to the tables, for the clean-up of a failed output.
AIArtHandle sDummyColorCopy = nullptr;
AIArtHandle sDummyRecordArt = nullptr;

// The rectangle's copy below an entry's group as a record of the entry's art:
// the job places its art by the bounds of what it collects.
template <class Entry>
void AppendDummyRecord(Entry& e) {
    AIArtHandle path = nullptr;
    for (Check(NextArtInGroup(e.group, e.group, &path)); path; Check(NextArtInGroup(e.group, path, &path))) {
        int16_t type = 0;
        Check(Art().GetArtType(path, &type));
        if (type == kPathArt) break;
    }
    if (!path) return;
    PathTableFormat record;
    record.art = path;
    AIPathStyle style{};
    Check(Styles().GetPathStyle(path, &style));
    style.stroke.width = kDummyStrokeWidth;
    Check(Styles().SetPathStyle(path, &style));
    record.styleIndex = KeepPathStyle(e.styles, e.styleCount, style);
    AIRealRect b{};
    Check(Art().GetArtBounds(path, &b));
    record.left = static_cast<float>(b.left);
    record.top = static_cast<float>(b.top);
    record.opacity = static_cast<float>(Blends().GetOpacity(path));
    Check(Blends().SetBlendingMode(path, kAINormalBlendingMode));
    void* block = e.paths;
    Check(SetMemory(&record, &block, sizeof record, e.pathCount));
    e.paths = static_cast<PathTableFormat*>(block);
    ++e.pathCount;
    sDummyRecordArt = path;
}

// The dummy bounds rectangle enters the job as art of a layer of its own, so
// the cut data is placed by the same box as the print file. The host keeps
// path styles on paths only, so the colour entry is the rectangle's and the
// records are of the rectangle's copies.
void EnterDummyPath(const AIRealRect& bounds) {
    gIDCut.dummyPath = true;
    AILayerHandle layer = InsertWorkLayer(kCutDummyLayerName);
    const AIArtHandle rectangle = BoundsPathOn(layer, bounds);
    uint8_t first = 1;
    AIArtHandle entryGroup = nullptr, copy = nullptr;
    FirstEntryOfLayer(&first, layer, &entryGroup);
    const AIArtHandle layerGroup = LayerGroupOf(layer);
    Check(Art().DuplicateArt(layerGroup, kPlaceInsideOnBottom, entryGroup, &copy));
    Check(Art().SetArtUserAttr(copy, kArtHidden, 0));
    AIArtHandle colorGroup = nullptr;
    FirstEntryOfColor(rectangle, &colorGroup);
    Check(Art().DuplicateArt(layerGroup, kPlaceInsideOnBottom, colorGroup, &sDummyColorCopy));
    if (IsStateMediaSelectedList()) {
        char name[sizeof g->LayerTable[0].conditionName] = {};
        GetCutConditionName(GetCutConditionType(), 0, name, sizeof name);
        CopySystemText(g->LayerTable[g->LayerTableCount - 1].conditionName, sizeof name, name);
    }
    // By colour too: otherwise the cut data would be placed by the art alone
    // and miss the print file's box.
    if (IsGlobalValueLayerList()) {
        for (int16_t i = 0; i < g->LayerTableCount; ++i)
            if (g->LayerTable[i].group == entryGroup) return AppendDummyRecord(g->LayerTable[i]);
    } else {
        for (int16_t i = 0; i < g->ColorTableCount; ++i)
            if (g->ColorTable[i].group == colorGroup) return AppendDummyRecord(g->ColorTable[i]);
    }
}

// The entries from `before` on go, and the rectangle's record from the older ones.
template <class Entry>
void DropDummyEntries(Entry* table, int16_t& count, int16_t before) {
    for (int16_t i = 0; table && i < count; ++i) {
        Entry& e = table[i];
        if (i < before) {
            if (sDummyRecordArt && e.pathCount > 0 && e.paths[e.pathCount - 1].art == sDummyRecordArt) --e.pathCount;
            continue;
        }
        MyDisposePtr(e.paths);
        e.paths = nullptr;
        e.pathCount = 0;
        MyDisposePtr(e.styles);
        e.styles = nullptr;
        e.styleCount = 0;
        if (sAIArt) sAIArt->DisposeArt(e.group);
    }
    count = std::min(count, before);
}

// What the cut data changes in the settings, put back however it ends: the
// parameter dialog stays open after a failure, and a later Plot must find
// the user's settings.
struct CutDataSettings {
    bool fileOutput = gPlotJob.FileOutput;
    int16_t originCorner = g->Model.OriginCorner;
    float horizontal = g->ObjectHOrigin, vertical = g->ObjectVOrigin;
    int16_t layerCount = g->LayerTableCount, colorCount = g->ColorTableCount;
    bool done = false;
    ~CutDataSettings() {
        gIDCut.dummyPath = false;
        gPlotJob.IDCutOutput = false;
        g->Model.OriginCorner = originCorner;
        SetOutputCutCmdFilePath(nullptr);
        if (done) return;
        gPlotJob.FileOutput = fileOutput;
        g->ObjectHOrigin = horizontal;
        g->ObjectVOrigin = vertical;
        // The dummy layer and its entries go again; the job's work layers hold their groups.
        AILayerHandle dummy = nullptr;
        if (sAILayer && sAILayer->GetLayerByTitle(kCutDummyLayerName, &dummy) == kNoErr && dummy)
            sAILayer->DeleteLayer(dummy);
        DropDummyEntries(g->LayerTable, g->LayerTableCount, layerCount);
        DropDummyEntries(g->ColorTable, g->ColorTableCount, colorCount);
        if (sDummyColorCopy && sAIArt) {
            AIBoolean valid = false;
            if (sAIArt->ValidArt(sDummyColorCopy, &valid) == kNoErr && valid) sAIArt->DisposeArt(sDummyColorCopy);
        }
        sDummyColorCopy = sDummyRecordArt = nullptr;
    }
};

// The margins between the plotted art and the marks, for a left-bottom origin.
struct Margins {
    float left = 0, right = 0, top = 0, bottom = 0;
};

Margins MarkMargins() {
    AIRealRect a{};
    GetPlotArtBounds(&a);
    const AIRealRect& t = gPlotDlg.TomboRect;
    Margins m{static_cast<float>(t.left - a.left), static_cast<float>(a.right - t.right),
              static_cast<float>(a.top - t.top), static_cast<float>(t.bottom - a.bottom)};
    if (g->Mirror) {
        if (g->Rotation == 0 || g->Rotation == 180) std::swap(m.left, m.right);
        else std::swap(m.top, m.bottom);
    }
    return m;
}

void SetPosition(float h, float v) {
    g->ObjectHOrigin = h;
    g->ObjectVOrigin = v;
}

}  // namespace

std::string IDCutPrintDataName(bool idCutModel, bool printPresent, bool cutPresent, const std::string& cutStamp,
                               const std::string& freshStamp) {
    if (idCutModel) return RipDataName(true, true, true, cutStamp);
    return RipDataName(true, printPresent, cutPresent, freshStamp);
}

int32_t MakeLayerList() {
    return QVGuard([] {
        RipExportState& s = gRipExport;
        s.laser = false;
        Check(CheckRoundTombo());
        s.layers.clear();
        int32_t count = 0;
        Check(Layers().CountLayers(&count));
        for (int32_t i = 0; i < count; ++i) {
            AILayerHandle layer = nullptr;
            Check(Layers().GetNthLayer(i, &layer));
            AIBoolean visible = false, printed = false;
            Check(Layers().GetLayerVisible(layer, &visible));
            if (!visible || !HoldsArt(layer)) continue;
            Check(Layers().GetLayerPrinted(layer, &printed));
            RipLayerRecord r;
            char title[256] = {};
            Check(Layers().GetLayerTitle(layer, title, sizeof title));
            r.name = title;
            r.layer = layer;
            r.print = printed;
            r.cut = !printed;
            Check(GetPrintBounds(layer, &r.printBounds));
            if (r.cut) {
                Check(Layers().SetLayerPrinted(layer, true));
                // Appended first, so a cancelled copy leaves the table whole.
                s.layers.push_back(r);
                Check(CreateCuttingPath(layer, &s.layers.back().cutLayer, &s.layers.back().cutBounds));
                continue;
            }
            s.layers.push_back(r);
        }
    });
}

int32_t IDCutInitProc() {
    const int32_t code = MakeLayerList();
    if (code != kQVNoErr && code != kQVUserCanceledErr) ErrorAlert(code, false);
    return code;
}

int32_t IDCutOutput(ADMDialogRef) {
    AILayerHandle current = nullptr;
    const int32_t code = QVGuard([&] {
        Check(Layers().GetCurrentLayer(&current));
        int32_t count = 0;
        Check(Layers().CountLayers(&count));
        bool art = false;
        for (int32_t i = count - 1; i >= 0; --i) {
            AILayerHandle layer = nullptr;
            Check(Layers().GetNthLayer(i, &layer));
            Check(PrintSublayersOf(layer));
            AIBoolean visible = false;
            Check(Layers().GetLayerVisible(layer, &visible));
            if (!art && visible) art = HoldsArt(layer);
        }
        // Nothing in the walk selects: clearing once leaves what clearing per layer did.
        if (count > 0) {
            Check(RenewalSelectState());
            Check(DeselectAll());
        }
        if (!art) QVException(kQVNoData2Err);
        Check(OutlineOfText(false));
        IDCutInitProc();
        UpdateHotFolderHistory();
        Check(Layers().SetCurrentLayer(current));
    });
    if (code != kQVNoErr) {
        if (code != kQVUserCanceledErr) ErrorAlert(code, false);
        if (current && sAILayer) sAILayer->SetCurrentLayer(current);
        // The host's undo would also take the plot dialog's own work layers,
        // which the dialog still uses; only this preparation's layers go.
        CleanIDCutWorkLayers();
    }
    return code;
}

int32_t GetTomboOnIDCutLayers() {
    RipExportState& s = gRipExport;
    s.markFound = false;
    return QVGuard([&] {
        int32_t counted = 0;
        bool any = false;
        AIRealRect pieceUnion{}, reference{};
        for (const RipLayerRecord& r : s.layers) {
            if (!(r.print || r.cut) || !IsValidLayer(r.layer)) continue;
            ForEachArtOf(r.layer, [&](AIArtHandle art) {
                int16_t type = 0;
                Check(Art().GetArtType(art, &type));
                if (type != kPathArt) return;
                if (!MatchTomboName(art, kTomboTag) && !MatchTomboName(art, kSquareTomboTag)) return;
                if (counted == kMostMarks) QVException(kQVTooManyTomboErr);
                AIRealRect b{};
                Check(Art().GetArtBounds(art, &b));
                if (!any) {
                    pieceUnion = b;
                    any = true;
                    AIPathStyle style{};
                    Check(Styles().GetPathStyle(art, &style));
                    s.markWidth = style.stroke.width;
                    s.markSize = std::fabs(b.right - b.left) - s.markWidth / 2;
                } else {
                    UniteBounds(pieceUnion, any, b);
                }
                if (IsGlobalValueTombo()) {
                    Check(UpdateTomboBounds(art, &reference, counted));
                    ++counted;
                }
            });
        }
        if (counted < 4) return;
        s.reference = reference;
        s.markType = 0;
        if ((pieceUnion.right - pieceUnion.left) - (reference.right - reference.left) > kMarkTypeWidth)
            s.markType = gTomboRecog.TomboSquareFound ? 2 : 1;
        const AIRealRect& o = gIDCut.outputBounds;
        s.comment = AIRealRect{reference.left - o.left, reference.top - o.bottom, reference.right - o.left,
                               reference.bottom - o.bottom};
        s.markFound = true;
    });
}

int32_t OutputCutCommand(ADMItemRef item, ADMNotifierRef notifier) {
    sDummyColorCopy = sDummyRecordArt = nullptr;
    CutDataSettings settings;
    Margins margins;
    bool lowerLeftMarks = false;
    const int32_t code = QVGuard([&] {
        gPlotJob.FileOutput = true;
        gIDCut.separationCut = false;
        if (IsGlobalValueNameSelectCutContionType() && !IsStateMediaSelectedList() && IsStateAvailableBothSideCut()) {
            const int16_t type = GetCutConditionType();
            const int32_t n = GetIndexFromCutConditionName(type, g->CutConditionName);
            bool on = false;
            char direction[16] = {}, position[16] = {};
            float limit = 0, angle = 0, length = 0;
            if (n >= 0 && GetDivideConditionItemValue(type, n, 0, kSeparationCutItem, &on, direction, &limit, &angle,
                                                      position, &length) == kQVNoErr)
                gIDCut.separationCut = on;
        }
        Check(GetMaxBounds(&gIDCut.outputBounds));
        Check(GetTomboOnIDCutLayers());
        gPlotJob.IDCutBoundsTop = static_cast<float>(gIDCut.outputBounds.top);
        gPlotJob.IDCutBoundsBottom = static_cast<float>(gIDCut.outputBounds.bottom);
        if (gPlotDlg.IDCutOutputRequest && !IsGlobalValueTombo()) EnterDummyPath(gIDCut.outputBounds);
        const std::string stamp = RipTimeStampNow();
        const std::string path =
            RipFinalPath(g->LXOutputPath, RipDataName(false, true, true, stamp), kIDCutCutExtension);
        // Another job's file of the same name stays.
        if (ExistFile(path.c_str())) QVException(kQVUnknownErr);
        gIDCut.timeStamp = stamp;
        Check(SetOutputCutCmdFilePath(path.c_str()));
        auto set = [](int32_t id, bool on) {
            if (ADMItemRef i = PlotDlgItem(id)) sADMItem->SetBooleanValue(i, on);
        };
        set(162, false);
        set(164, g->TomboReverseMode);
        TomboReverseTypeNotifyProc(item, notifier);
        lowerLeftMarks = settings.originCorner == 1 && IsGlobalValueTombo();
        g->Model.OriginCorner = 0;
        if (lowerLeftMarks) {
            margins = MarkMargins();
            const Margins& m = margins;
            switch (g->Rotation) {
                case 90: SetPosition(-m.top, -m.right); break;
                case 180: SetPosition(-m.left, -m.top); break;
                case 270: SetPosition(-m.bottom, -m.left); break;
                default: SetPosition(-m.right, -m.bottom); break;
            }
        }
        gPlotJob.IDCutOutput = true;
        const int32_t plotted = PlotProc(sADMItem->GetDialog(item));
        gPlotJob.IDCutOutput = false;
        gIDCut.dummyPath = false;
        TomboReverseTypeNotifyProc(item, notifier);
        Check(plotted);
        if (!ExistFile(path.c_str())) QVException(kQVUnknownErr);
        gIDCut.cutPath = path;
        settings.done = true;
    });
    if (lowerLeftMarks) {
        const Margins& m = margins;
        switch (g->Rotation) {
            case 90: SetPosition(-m.bottom, -m.right); break;
            case 180: SetPosition(-m.right, -m.top); break;
            case 270: SetPosition(-m.top, -m.left); break;
            default: SetPosition(-m.left, -m.bottom); break;
        }
    }
    return code;
}

int32_t OutputPDF() {
    std::string temporary, ownFolder;
    const bool pdf = IsGlobalValueIdGutOutputPDF();
    const int32_t code = QVGuard([&] {
        const std::string documentName = DocumentName();
        Check(CheckHotFolder(g->LXOutputPath));
        bool printPresent = false, cutPresent = false;
        PresentEntries(printPresent, cutPresent);
        const std::string fresh = RipTimeStampNow();
        const std::string dataName =
            IDCutPrintDataName(IsModelIDCut(), printPresent, cutPresent, gIDCut.timeStamp, fresh);
        const char* extension = pdf ? kIDCutPdfExtension : kIDCutEpsExtension;
        const std::string finalPath = RipFinalPath(g->LXOutputPath, dataName, extension);
        SelectFileFormat(pdf ? kPdfFormatName : kEpsFormatName);
        if (!printPresent) return;
        const RipExportState& s = gRipExport;
        if (!pdf)
            for (const RipLayerRecord& r : s.layers) {
                if (!IsValidLayer(r.layer)) continue;
                Check(Layers().SetLayerVisible(r.layer, r.print));
                Check(Layers().SetLayerEditable(r.layer, true));
                Check(Layers().SetLayerPrinted(r.layer, true));
            }
        Check(OutlineOfText(false));
        if (!pdf) Check(KeepShownLayersPrinted());
        if (s.markFound) {
            if (pdf) InsertWorkLayer(kTomboBoundsLayerName);
            Check(CreateTomboBoundingPath());
        }
        if (pdf) BoundsPathOn(InsertWorkLayer(kDummyLayerName), gIDCut.outputBounds);
        else BoundsPathOn(TopLayerOfDocument(), gIDCut.outputBounds);
        // The host's page is the box of what it writes, the bounds rectangle
        // included, so the page already fits the output bounds.
        temporary = TemporaryFolder() + "/" + fresh + (pdf ? ".pdf" : kIDCutEpsExtension);
        // The host titles a PDF after its file's name: the temporary takes the
        // document's name, in a folder of its own.
        std::string folder = TemporaryFolder() + "/" + fresh + "-XXXXXX";
        if (pdf && !documentName.empty() && ::mkdtemp(folder.data()) != nullptr) {
            ownFolder = folder;
            temporary = ownFolder + "/" + documentName;
        }
        const SPErr written = Formats().WriteDocument(temporary.c_str(), pdf ? kPdfFormatName : kEpsFormatName, pdf);
        if (written == kHostCanceledErr) QVException(kQVUserCanceledErr);
        Check(written);
        IDCutCommentJob job = IDCutCommentJobFromGlobals(dataName);
        gIDCut.separationCut = false;
        const std::string block = IDCutCommentBlock(job);
        const int32_t inserted =
            pdf ? InsertPDFComment(temporary.c_str(), finalPath.c_str(), block)
                : InsertPSComment(temporary.c_str(), finalPath.c_str(), block, documentName.c_str());
        temporary.clear();
        Check(inserted);
        Check(Undo().UndoChanges());
        Check(DeselectAll());
        gIDCut.cutPath.clear();
    });
    if (!temporary.empty()) ::unlink(temporary.c_str());
    if (!ownFolder.empty()) ::rmdir(ownFolder.c_str());
    // The workflow would take a cut file without its print file for a whole job.
    if (code != kQVNoErr && !gIDCut.cutPath.empty()) ::unlink(gIDCut.cutPath.c_str());
    gIDCut.cutPath.clear();
    return code;
}

int32_t CleanIDCutWorkLayers() {
    return QVGuard([] {
        for (RipLayerRecord& r : gRipExport.layers) {
            // The next opening of the parameter dialog must find the cut layer not printing.
            if (r.cut && IsValidLayer(r.layer)) Check(Layers().SetLayerPrinted(r.layer, false));
            if (!r.cutLayer) continue;
            AILayerHandle layer = std::exchange(r.cutLayer, nullptr);
            if (IsValidLayer(layer)) Check(Layers().DeleteLayer(layer));
        }
    });
}
