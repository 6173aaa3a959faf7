// The ID-cut print file's comment block, line by line, each a "%%" comment. Every number is
// written with the "C" conventions whatever locale the host set for the
// dialogs, so the workflow always reads a decimal point.
#include "plotdialogs/IDCutComment.h"

#include "conditions/ConditionDocuments.h"
#include "core/ConditionTypes.h"
#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "export/RipComment.h"
#include "export/RipExportState.h"
#include "plotdialogs/IDCutOutput.h"
#include "plot/PlotDialogState.h"

#include <cstring>

namespace {

std::string Fixed(double v, int decimals = 6) { return CommentFixed(v, decimals); }
std::string Mm(double points) { return CommentMm(points); }
std::string Int(int64_t v) { return CommentInt(v); }
std::string Bit(bool b) { return b ? "1" : "0"; }

}  // namespace

// Builds the text from the job alone and touches no globals, so whatever depends on the settings
// must already be resolved in the job.
std::string IDCutCommentBlock(const IDCutCommentJob& job) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\r"; };
    line("%%TavoroCommentVersion: " + Fixed(job.flatbedCondition ? 3.1 : 3.0, 1));
    line("%%TavoroDataType: " + job.dataName);
    line("%%TavoroCopy: " + Int(job.copyFirst) + " " + Int(job.copySecond) + " " + Mm(job.copyHorizontal) + " " +
         Mm(job.copyVertical));
    line("%%TavoroOffset: " + Mm(job.horizontalOffset) + " " + Mm(job.verticalOffset));
    line("%%TavoroScale: " + Fixed(job.widthScale) + " " + Fixed(job.heightScale));
    line("%%TavoroMirror: " + Int(job.mirror));
    line("%%TavoroRotation: " + Int(job.rotation));
    line("%%TavoroApproximate: " + Int(job.approximate));
    // Without marks both lines are left out, because the mark fields then hold nothing measured
    // for this output.
    if (job.marksFound) {
        // The type is stored from 0, so the 0, 1 or 2 set by GetTomboOnIDCutLayers is written as
        // 1, 2 or 3.
        line("%%TavoroTombo: " + Int(job.markType + 1) + " " + Mm(job.markSize) + " " + Mm(job.markWidth) + " " +
             Bit(job.markSizeAdjust));
        line("%%TavoroTomboBoundingBox: " + Mm(job.markLeft) + " " + Mm(job.markBottom) + " " + Mm(job.markRight) +
             " " + Mm(job.markTop));
    }
    line("%%TavoroHeadWithdrawal: " + Bit(job.headMove) + " " + Bit(job.originRenewal) + " " +
         Bit(job.widthFromMaximum) + " " + Mm(job.widthAdder) + " " + Bit(job.heightFromMaximum) + " " +
         Mm(job.heightAdder));
    // Both branches write three values; with auto cut off they are zeros, so a position still kept
    // in the settings does not reach the file.
    if (job.autoCut)
        line("%%TavoroAutoCut: " + Int(job.autoCutValue) + " " + Mm(job.autoCutPosition) + " " +
             Bit(job.autoCutLineCut));
    else line("%%TavoroAutoCut: 0 " + Fixed(0) + " 0");
    line("%%TavoroSheetFeed: " + Int(job.sheetFeed));
    line("%%TavoroTomboSeparation: 0 " + Bit(job.separationAcross) + " " + Int(job.separationCount));
    line("%%TavoroTomboBackside: " + Int(job.backside));
    line("%%TavoroSeparationCut: " + Bit(job.separationCut));
    if (job.markMode && job.flatbedCondition) line("%%TavoroCutCommandParsing: 0");
    line("%%TavoroCommentEnd");
    return out;
}

// Needs g set and GetTomboOnIDCutLayers already run, since the mark values are copied from
// gRipExport and not measured here. OutputPDF calls it after writing the document and before it
// resets the separation cut flag.
IDCutCommentJob IDCutCommentJobFromGlobals(const std::string& dataName) {
    const Globals& b = *g;
    const RipExportState& marks = gRipExport;
    IDCutCommentJob job;
    const int16_t type = GetCutConditionType();
    job.flatbedCondition = type == kKTWPType || type == kKTWCutType;
    job.dataName = dataName;
    job.markMode = IsGlobalValueTombo();
    job.copyHorizontal = b.HorizontalSpace;
    job.copyVertical = b.VerticalSpace;
    // In this mode the first number is 0 and the second is the repeat count itself, not a product.
    if (job.markMode && IsGlobalValueTomboRepeatHazaiType()) {
        job.copyFirst = 0;
        job.copySecond = b.TomboHazaiRepeat;
    } else if (job.markMode) {
        job.copyFirst = b.TomboWidthRepeat;
        // The second number is the total, not the rows: 3 across and 2 down give 3 and 6.
        job.copySecond = b.TomboWidthRepeat * b.TomboHeightRepeat;
        // Only the KTW types take the mark margins as spacing; other types keep the horizontal and
        // vertical space set above.
        if (job.flatbedCondition) {
            job.copyHorizontal = b.TomboWidthMargin;
            job.copyVertical = b.TomboHeightMargin;
        }
    } else {
        job.copyFirst = gPlotDlg.WidthCopyCount;
        job.copySecond = gPlotDlg.WidthCopyCount * gPlotDlg.HeightCopyCount;
    }
    // After OutputCutCommand with lower-left marks these are the negated margins around the marks:
    // unrotated, a left margin of 20 points gives -20.
    job.horizontalOffset = b.ObjectHOrigin;
    job.verticalOffset = b.ObjectVOrigin;
    job.widthScale = b.ObjectHScale;
    job.heightScale = b.ObjectVScale;
    job.mirror = (job.markMode ? b.TomboMirror : b.Mirror) ? 1 : 0;
    job.rotation = job.markMode ? b.TomboRotation : b.Rotation;
    // Line approximation is tested first, so it wins if both predicates hold.
    job.approximate = IsGlobalValueLineApproximation() ? 0 : IsGlobalValueArcApproximation() ? 1 : 2;
    job.marksFound = marks.markFound;
    job.markType = marks.markType;
    job.markSize = marks.markSize;
    job.markWidth = marks.markWidth;
    // The predicate gates the stored setting, so an option left on where it does not apply is
    // written as 0. Head move, origin renewal, auto cut and sheet feed follow the same pattern.
    job.markSizeAdjust = IsStateTomboSizeAdjust() && b.TomboSizeAdjust;
    job.markLeft = marks.comment.left;
    job.markBottom = marks.comment.bottom;
    job.markRight = marks.comment.right;
    job.markTop = marks.comment.top;
    job.headMove = IsStateHeadMove() && b.HeadMove;
    job.originRenewal = IsStateOriginRenewal() && b.HeadMoveOriginRenewal;
    // Any text other than the origin token counts as measured from the maximum, and the height
    // below works alike.
    job.widthFromMaximum = std::strcmp(b.HeadMoveWidthType, "<kHeadMoveWidthOriginType>") != 0;
    job.widthAdder = b.HeadMoveWidthAdder;
    job.heightFromMaximum = std::strcmp(b.HeadMoveHeightType, "<kHeadMoveHeightOriginType>") != 0;
    job.heightAdder = b.HeadMoveHeightAdder;
    job.autoCut = IsStateAutoCut() && b.AutoCut;
    // Does not ask IsStateAutoCut, but the block writes it only when autoCut is true, and then it
    // is 1.
    job.autoCutValue = b.AutoCut ? 1 : 0;
    job.autoCutPosition = b.AutoCutPosition;
    job.autoCutLineCut = IsModelDetailCut() && b.AutoCutLineCut;
    job.sheetFeed = IsStateSheetFeed() && b.SheetFeed ? 1 : 0;
    // Inverted: the flag is written as 1 when TomboSepDirection is zero.
    job.separationAcross = !b.Tombo.TomboSepDirection;
    job.separationCount = b.Tombo.TomboSeparationCount;
    // Otherwise backside keeps its default 0, even if the reverse mode setting is on.
    if (marks.markFound && (IsModelBottomCutTombo() || IsModelMarkChipReverseTombo()))
        job.backside = b.TomboReverseMode ? 1 : 0;
    job.separationCut = gIDCut.separationCut;
    return job;
}
