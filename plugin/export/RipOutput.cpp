// The RIP export's output. The document passes through two states: reduced
// to the cut layers (each stroked in a spot colour of its own) for the cut
// file, then, after the host's undo, rebuilt from the user's document for the
// print file. Both files share the output bounds, fixed by an unpainted
// rectangle, so the workflow registers one over the other. A cut file whose
// print file fails is removed again: the workflow must not get half a job.
#include "export/RipOutput.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "core/Utilities.h"
#include "plot/ArtPreparation.h"
#include "export/ExportCommand.h"
#include "export/ExportSuites.h"
#include "export/HotFolder.h"
#include "export/InsertPSComment.h"
#include "export/RipComment.h"
#include "export/RipExportState.h"
#include "export/RipFileNames.h"
#include "export/RipPreparation.h"
#include "plot/TomboTags.h"
#include "plot/ArtSelector.h"
#include "toolkit/DialogItems.h"
#include "toolkit/WxSuites.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace exports;

namespace {

// Turns the state in gRipExport into up to two EPS files in the hot folder. OutputEPS drives the
// other functions: it measures the bounds and registration marks on the untouched layers, writes
// the cut file from the cut layers, undoes that and writes the print file. Results pass between
// the steps through gRipExport, so a step that reads mark values or colour names must follow the
// one that sets them. Helpers without a result code report failure by throwing, and need a QVGuard
// around them.
constexpr const char* kEpsFormatName = "Adobe Illustrator EPSF";
constexpr const char* kBoundingColorName = "TavoroTomboBoundingBox";
constexpr double kBoundingWidth = 0.17638888888888887;
constexpr double kMarkTypeWidth = 11.338582677165356;  // 4 mm
constexpr SPErr kHostCanceledErr = 129;

}  // namespace

// A closed path of the rectangle's corners: left-bottom, left-top, right-top, right-bottom.
AIArtHandle RectanglePath(int16_t paintOrder, AIArtHandle reference, const AIRealRect& r) {
    AIArtHandle path = nullptr;
    Check(Art().NewArt(kPathArt, paintOrder, reference, &path));
    const AIRealPoint p[4] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}};
    AIPathSegment s[4];
    // The anchor serves as both direction points as well, which makes all four sides straight.
    for (int i = 0; i < 4; ++i) s[i] = {p[i], p[i], p[i], 1};
    Check(Path().InsertPathSegments(path, 0, 4, s));
    Check(Path().SetPathClosed(path, true));
    return path;
}

namespace {

// Every path below a layer's group.
template <class F>
void ForEachPath(AILayerHandle layer, F&& f) {
    // The walk finds the next art from the current one, so f may restyle a path but must not
    // delete it.
    AIArtHandle root = LayerGroupOf(layer), a = nullptr;
    for (Check(NextArtInGroup(root, root, &a)); a; Check(NextArtInGroup(root, a, &a))) {
        int16_t type = 0;
        Check(Art().GetArtType(a, &type));
        if (type == kPathArt) f(a);
    }
}

// A layer the file being written keeps: a cut layer for the cut file, a
// printed layer for the print file. The document's top layer may be one the
// export emptied or does not print (a contour's own layer), which would drop
// the bounds rectangle and leave the two files without a common box.
AILayerHandle WrittenLayer(bool printFile) {
    // The first match in list order wins. The cut file looks at cut layers of rows still marked
    // for cutting, never at the row's own layer, which is deleted by then.
    for (const RipLayerRecord& r : gRipExport.layers) {
        AILayerHandle layer = printFile ? (r.print ? r.layer : nullptr) : (r.cut ? r.cutLayer : nullptr);
        if (layer && IsValidLayer(layer)) return layer;
    }
    // Reached when no row qualifies or the handles of those that do are no longer valid.
    return TopLayerOfDocument();
}

// The host's cancel code is turned into the plug-in's own, so that a user's cancel is told apart
// from a failed write.
void WriteEps(const std::string& path) {
    const SPErr code = Formats().WriteDocument(path.c_str(), kEpsFormatName, false);
    if (code == kHostCanceledErr) QVException(kQVUserCanceledErr);
    Check(code);
}

}  // namespace

// The name must match the host's exactly, including case. No match returns false and leaves the
// document's format alone, while a failing host call throws.
bool SelectFileFormat(const char* formatName) {
    int32_t count = 0;
    Check(Formats().CountFileFormats(&count));
    for (int32_t i = 0; i < count; ++i) {
        AIFileFormatHandle f = nullptr;
        Check(Formats().GetNthFileFormat(i, &f));
        char name[256] = {};
        Check(Formats().GetFileFormatName(f, name, sizeof name));
        if (std::strcmp(name, formatName) == 0) {
            Check(Formats().SetDocumentFileFormat(f));
            Check(Formats().SetDocumentFileFormatParameters(nullptr));
            return true;
        }
    }
    return false;
}

// The format the document is written with: the host's EPS writer, no parameters.
void SelectEpsFormat() {
    // A host without the EPS writer ends the output here, before a layer is touched.
    if (!SelectFileFormat(kEpsFormatName)) QVException(kQVUnknownErr);
}

// Gives the file name without its folders, or an empty string when the suite is absent, since the
// buffer starts zeroed.
std::string DocumentName() {
    char path[kPathSize] = {};
    if (sAIDocument) sAIDocument->GetDocumentFileSpecification(path, sizeof path);
    return std::filesystem::path(path).filename().string();
}

// The path is returned as the host gives it; OutputEPS adds the slash and the stamped file name.
std::string TemporaryFolder() {
    char folder[kPathSize] = {};
    Check(Folders().GetFolderPath(kAITemporaryFolderType, folder, sizeof folder));
    MyMakeSureDirectoryPathExists(folder);
    return folder;
}

namespace {

// Both files get the same settings; only the file kind and data name differ here, and OutputEPS
// adds the cut conditions afterwards. GetTomboOnLayer must have run before, because the mark
// fields come from its results.
RipCommentJob CommonBlock(bool printFile, const std::string& dataName) {
    const RipExportState& s = gRipExport;
    RipCommentJob job;
    job.printFile = printFile;
    job.dataName = dataName;
    job.horizontalCount = s.horizontalCount;
    job.verticalCount = s.verticalCount;
    job.widthMargin = g->LXOutputWidthMargin;
    job.heightMargin = g->LXOutputHeightMargin;
    job.horizontalOffset = s.horizontalOrigin;
    job.verticalOffset = s.verticalOrigin;
    job.mirror = s.mirror;
    job.rotation = s.rotation;
    // The mark fields below mean something only when this is true: a search that finds no full set
    // resets the flag but not the other values.
    job.marksFound = s.markFound;
    job.markType = s.markType;
    job.markSize = s.markSize;
    job.markWidth = s.markWidth;
    job.markLeft = s.comment.left;
    job.markBottom = s.comment.bottom;
    job.markRight = s.comment.right;
    job.markTop = s.comment.top;
    job.autoCut = g->LXOutputAutoCut;
    job.autoCutPosition = g->AutoCutPosition;
    // The stored line cut switch counts only while IsModelDetailCut holds, so a setting kept from
    // another model has no effect.
    job.autoCutLineCut = IsModelDetailCut() && g->AutoCutLineCut;
    job.clampPress = g->LXOutputClampPress;
    job.clampPressPrint = g->ClampPressPrint;
    job.clampPressCutEnds = g->ClampPressCutEnds;
    job.clampPressCutInner = g->ClampPressCutInner;
    job.waitTime = g->LXOutputWaitTime;
    job.sheetFeed = g->LXOutputSheetFeed;
    return job;
}

// A cut layer's condition line by the condition mode. A condition that is no
// longer there fails the output before any file is written.
RipCutCondition CutConditionOf(const RipLayerRecord& r) {
    RipCutCondition c;
    // OutputEPS calls this before the colours are named and overwrites the field once they are.
    c.colorName = r.cutColorName;
    // In mode 2 the record's text is the tool itself. In mode 1 it is a condition's name, looked
    // up for tool, speed, pressure and offset.
    if (gRipExport.conditionMode == 2) {
        c.tool = r.condition;
    } else if (gRipExport.conditionMode == 1) {
        const int16_t type = GetCutConditionType();
        const int32_t n = GetIndexFromCutConditionName(type, r.condition.c_str());
        // The index is checked at both ends, so a name that is not found never reaches the item
        // reads below.
        if (n < 0 || n >= GetCutConditionCount(type)) QVException(kQVUnknownErr);
        char tool[256] = {};
        int16_t speed = 0, pressure = 0;
        float offset = 0;
        Check(GetConditionItemValue(type, n, 0, 0, tool, sizeof tool));
        Check(GetShortConditionItemValue(type, n, 0, 1, &speed));
        Check(GetShortConditionItemValue(type, n, 0, 2, &pressure));
        Check(GetFloatConditionItemValue(type, n, 0, 3, &offset));
        c.tool = tool;
        c.speed = speed;
        c.pressure = pressure;
        c.offset = offset;
    } else {
        c.tool = "DF";
    }
    return c;
}

}  // namespace

// A printed row counts with its print bounds alone, even when it is also cut; cut bounds count
// only for rows that are cut and not printed. A row with print bounds 0 to 100 and cut bounds -5
// to 105 therefore adds 0 to 100. Without such rows the rectangle stays zero.
int32_t GetMaxBounds(AIRealRect* rect) {
    *rect = AIRealRect{0, 0, 0, 0};
    // Tells UniteBounds whether the rectangle holds anything yet, so the initial zeros do not pull
    // the result to the origin.
    bool any = false;
    for (const RipLayerRecord& r : gRipExport.layers) {
        if (r.print) UniteBounds(*rect, any, r.printBounds);
        else if (r.cut) UniteBounds(*rect, any, r.cutBounds);
    }
    return kQVNoErr;
}

// Looks for the four mark pieces on the rows' own layers, so it must run before OutputEPS deletes
// them. Fewer than four pieces is no error: the output goes on with markFound false. A fifth piece
// fails it.
int32_t GetTomboOnLayer(const AIRealRect& bounds, bool printPresent, bool cutPresent) {
    RipExportState& s = gRipExport;
    s.markFound = false;
    return QVGuard([&] {
        int32_t pieces = 0;
        AIRealRect pieceUnion{}, reference{};
        for (const RipLayerRecord& r : s.layers) {
            if (!(r.print || r.cut) || !IsValidLayer(r.layer)) continue;
            ForEachPath(r.layer, [&](AIArtHandle path) {
                if (!MatchTomboName(path, kTomboTag)) return;
                // With both files in the job, marks on a layer that is only cut would be missing
                // from the print file, so the output stops.
                if (printPresent && cutPresent && r.cut && !r.print) QVException(kQVTomboNotInPrintLayerErr);
                if (pieces == 4) QVException(kQVTooManyTomboErr);
                AIRealRect b{};
                Check(Art().GetArtBounds(path, &b));
                if (pieces == 0) {
                    // The first piece alone sets stroke width and mark size. A piece 20 wide with
                    // a stroke of 1 gives 20 - 0.5 = 19.5.
                    pieceUnion = b;
                    AIPathStyle style{};
                    Check(Styles().GetPathStyle(path, &style));
                    s.markWidth = style.stroke.width;
                    s.markSize = (b.right - b.left) - s.markWidth / 2;
                } else {
                    bool any = true;
                    UniteBounds(pieceUnion, any, b);
                }
                // The count before the increment, 0 to 3, tells UpdateTomboBounds which piece this
                // is while the reference rectangle builds up.
                Check(UpdateTomboBounds(path, &reference, pieces));
                ++pieces;
            });
        }
        if (pieces != 4) return;
        s.reference = reference;
        // The type depends on how far the pieces reach beyond the reference rectangle in width.
        // Pieces spanning 320 around a reference of 300 leave 20, more than 11.34, and give type
        // 1; a span of 310 leaves 10 and gives 0.
        s.markType = (pieceUnion.right - pieceUnion.left) - (reference.right - reference.left) > kMarkTypeWidth ? 1 : 0;
        // Marks are stored relative to the left bottom corner of the output bounds. With bounds
        // starting at left 50 and bottom 100, a reference left of 60 and top of 400 become 10 and
        // 300.
        s.comment = AIRealRect{reference.left - bounds.left, reference.top - bounds.bottom,
                               reference.right - bounds.left, reference.bottom - bounds.bottom};
        s.markFound = true;
    });
}

// A colour already in the document under this name is used as it is; the four components count
// only when a new one is made.
int32_t CreateCustomColor(const char* name, double c, double m, double y, double k, AIColor* color) {
    return QVGuard([&] {
        AICustomColorHandle handle = nullptr;
        // A failed search is treated as not found and leads to a new colour instead of an error.
        if (Colors().FindCustomColor(name, &handle) != kNoErr || !handle) {
            AICustomColor def{};
            def.kind = kCustomFourColor;
            def.c.f = {c, m, y, k};
            def.flags = kCustomSpotColor;
            Check(Colors().NewCustomColor(&def, name, &handle));
        }
        *color = AIColor{};
        color->kind = kCustomColor;
        color->c.c.color = handle;
        color->c.c.tint = 0;
    });
}

// Gives each cut layer its own spot colour, which ties its paths to a condition in the cut file's
// comment block.
int32_t SetCustomColorForCutData() {
    return QVGuard([&] {
        int n = 0;
        for (RipLayerRecord& r : gRipExport.layers) {
            // The number counts all rows, including those without a cut layer. With cut layers on
            // rows 0 and 2 the names are HWB_CD_0 and HWB_CD_2.
            const int index = n++;
            if (!r.cutLayer) continue;
            r.cutColorName = "HWB_CD_" + std::to_string(index);
            AIColor spot{};
            Check(CreateCustomColor(r.cutColorName.c_str(), 0, 0, 0, 1, &spot));
            ForEachPath(r.cutLayer, [&](AIArtHandle path) {
                // Registration marks keep their own style and must not look like lines to cut.
                if (MatchTomboName(path, kTomboTag)) return;
                AIPathStyle style{};
                Check(Styles().GetPathStyle(path, &style));
                style.fillPaint = false;
                style.strokePaint = true;
                style.stroke.color = spot;
                style.stroke.overprint = false;
                style.stroke.width = 1;
                style.stroke.dash = AIDashStyle{};
                style.stroke.cap = 0;
                style.stroke.join = 2;
                style.stroke.miterLimit = 4;
                Check(Styles().SetPathStyle(path, &style));
            });
        }
    });
}

// Needs the reference rectangle of a successful mark search. It also has to follow
// SetCustomColorForCutData, which would otherwise restroke this path in a cut colour if it lies on
// a cut layer.
int32_t CreateTomboBoundingPath() {
    return QVGuard([&] {
        AIColor spot{};
        Check(CreateCustomColor(kBoundingColorName, 0, 0, 0, 1, &spot));
        AIArtHandle path = RectanglePath(kPlaceAboveAll, nullptr, gRipExport.reference);
        AIPathStyle style{};
        Check(Styles().GetPathStyle(path, &style));
        style.fillPaint = false;
        style.strokePaint = true;
        style.stroke.color = spot;
        style.stroke.width = kBoundingWidth;
        Check(Styles().SetPathStyle(path, &style));
    });
}

// The layer must be one that the file keeps, which is why callers pass WrittenLayer's result.
int32_t CreateBoundsPath(AILayerHandle layer, const AIRealRect& rect) {
    return QVGuard([&] {
        AIArtHandle path = RectanglePath(kPlaceInsideOnTop, LayerGroupOf(layer), rect);
        AIPathStyle style{};
        Check(Styles().GetPathStyle(path, &style));
        style.fillPaint = false;
        style.strokePaint = false;
        Check(Styles().SetPathStyle(path, &style));
    });
}

// Checks and measurements come first, while the user's layers are intact, then the cut file, the
// undo and the print file. An exception in any step ends the guarded part with its code, and the
// clean-up after it still runs.
int32_t OutputEPS(ADMDialogRef dialog) {
    // Declared outside the guarded part, like the temporary paths, so that the clean-up can see
    // them after a failure.
    std::string finalCut;
    std::vector<std::string> temporaries;
    const int32_t code = QVGuard([&] {
        RipExportState& s = gRipExport;
        if (ADMItemRef folder = dlgitem::Item(dialog, 8)) {
            char text[kPathSize] = {};
            sADMItem->GetText(folder, text, sizeof text);
            std::snprintf(g->LXOutputPath, sizeof g->LXOutputPath, "%s", text);
        }
        Check(PutStringPreference("LXOutputPath", g->LXOutputPath));
        Check(CheckHotFolder(g->LXOutputPath));
        const std::string documentName = DocumentName();
        // Taken once: a second call could return another millisecond, and the two files would no
        // longer share a stamp.
        const std::string stamp = RipTimeStampNow();
        const std::string temporary = TemporaryFolder();
        const std::string tempPrint = temporary + "/" + stamp + kRipPrintExtension;
        const std::string tempCut = temporary + "/" + stamp + kRipCutExtension;
        // Noted before either file exists, so a write that breaks off halfway is cleaned up too.
        temporaries = {tempPrint, tempCut};
        bool printPresent = false, cutPresent = false;
        for (const RipLayerRecord& r : s.layers) {
            printPresent = printPresent || r.print;
            cutPresent = cutPresent || r.cut;
        }
        const std::string printName = RipDataName(true, printPresent, cutPresent, stamp);
        const std::string cutName = RipDataName(false, printPresent, cutPresent, stamp);
        SelectEpsFormat();
        AIRealRect bounds{};
        Check(GetMaxBounds(&bounds));
        Check(GetTomboOnLayer(bounds, printPresent, cutPresent));
        // The preview must not draw the document while it changes.
        if (ADMItemRef view = dlgitem::Item(dialog, 78)) sADMItem->SetDrawProc(view, nullptr);
        // Every condition is checked before the first file is written.
        std::vector<RipCutCondition> conditions;
        // One entry per cut row, in list order. The colour names are filled in later by the same
        // test in the same order, which keeps each entry with its row.
        for (const RipLayerRecord& r : s.layers)
            if (r.cut) conditions.push_back(CutConditionOf(r));
        if (cutPresent) {
            // The cut layers were made below all layers in list order, so
            // once the listed layers go they stand on top in that order.
            for (const RipLayerRecord& r : s.layers)
                if (IsValidLayer(r.layer)) Check(Layers().DeleteLayer(r.layer));
            // A row whose cut was switched off may still have a cut layer. It has to go, or its
            // paths would be in the cut file, and the cleared handle makes the colour step skip
            // the row.
            for (RipLayerRecord& r : s.layers)
                if (!r.cut && r.cutLayer) {
                    if (IsValidLayer(r.cutLayer)) Check(Layers().DeleteLayer(r.cutLayer));
                    r.cutLayer = nullptr;
                }
            Check(SetCustomColorForCutData());
            size_t line = 0;
            for (const RipLayerRecord& r : s.layers)
                if (r.cut) conditions[line++].colorName = r.cutColorName;
            if (s.markFound) Check(CreateTomboBoundingPath());
            Check(CreateBoundsPath(WrittenLayer(false), bounds));
            // The host writes to the temporary folder, and InsertPSComment makes the hot folder's
            // file from that with the comment block.
            WriteEps(tempCut);
            RipCommentJob job = CommonBlock(false, cutName);
            job.cutConditions = conditions;
            const std::string path = RipFinalPath(g->LXOutputPath, cutName, kRipCutExtension);
            Check(InsertPSComment(tempCut.c_str(), path.c_str(), RipCommentBlock(job), documentName.c_str()));
            // From here on, a failure before the end removes this file again.
            finalCut = path;
        }
        // Brings back the listed layers deleted for the cut file, which the print part needs. The
        // bounds measured earlier stay in use, so both files get the same box.
        Check(Undo().UndoChanges());
        if (printPresent) {
            for (const RipLayerRecord& r : s.layers) {
                if (!IsValidLayer(r.layer)) continue;
                // Rows that are not printed are hidden, not deleted. All listed layers are
                // unlocked, as the steps below still change art.
                Check(Layers().SetLayerVisible(r.layer, r.print));
                Check(Layers().SetLayerEditable(r.layer, true));
                Check(Layers().SetLayerPrinted(r.layer, true));
            }
            Check(OutlineOfText(false));
            AILayerHandle contour = nullptr;
            bool found = false;
            Check(MoveCutContour(&contour, &found));
            if (found)
                for (const RipLayerRecord& r : s.layers)
                    if (r.name == kCutContourName && !r.print) {
                        // The contour is dropped when its row is not printed. The loop ends there,
                        // because a second row of that name would delete the same layer twice.
                        Check(Layers().DeleteLayer(contour));
                        break;
                    }
            Check(KeepShownLayersPrinted());
            Check(CreateBoundsPath(WrittenLayer(true), bounds));
            WriteEps(tempPrint);
            const std::string path = RipFinalPath(g->LXOutputPath, printName, kRipPrintExtension);
            Check(InsertPSComment(tempPrint.c_str(), path.c_str(), RipCommentBlock(CommonBlock(true, printName)),
                                  documentName.c_str()));
        }
        // Reached only when each requested file is done. Clearing the path keeps the cut file,
        // also in a job that has no print file.
        finalCut.clear();
    });
    // The workflow would take a cut file without its print file for a whole job.
    if (!finalCut.empty()) ::unlink(finalCut.c_str());
    // Runs after success and failure alike; a file that was never written just makes unlink fail,
    // and that result is ignored.
    for (const std::string& t : temporaries) ::unlink(t.c_str());
    return code;
}
