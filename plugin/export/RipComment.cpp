// The raster workflow's comment block, line by line. Every number is written
// with the "C" conventions whatever locale the host set for the dialog, so the
// RIP always reads a decimal point.
#include "export/RipComment.h"

#include <charconv>
#include <cstring>

// Turns one export job into the text block the RIP reads, appending line after line to a string in
// a fixed order. Lengths are scaled from points to millimetres and printed with six decimals, so
// 72 points become "25.400000". The conversion goes through std::to_chars, which ignores the
// locale. Tool names and clamp-press tags are mapped just before they are written.
std::string CommentFixed(double v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}
std::string CommentMm(double points) { return CommentFixed(points * kPointToMillimetre); }
std::string CommentInt(int64_t v) { return std::to_string(v); }

namespace {

std::string Fixed(double v, int decimals = 6) { return CommentFixed(v, decimals); }
std::string Mm(double points) { return CommentMm(points); }
std::string Int(int64_t v) { return CommentInt(v); }

struct ClampPressNumber {
    const char* tag;
    int32_t id;
};
constexpr ClampPressNumber kClampPressNumbers[] = {
    {"<kClampPressHighType>", 4},
    {"<kClampPressMiddleType>", 3},
    {"<kClampPressLowType>", 2},
    {"<kClampPressOffType>", 1},
};

}  // namespace

// A null tag or one outside the table gives 0, so an unset clamp-press choice still yields a
// number for its place in the line.
int32_t GetClampPressID(const char* tag) {
    for (const ClampPressNumber& n : kClampPressNumbers)
        if (tag && std::strcmp(tag, n.tag) == 0) return n.id;
    return 0;
}

// The length test keeps longer names that start alike out of the mapping: "CT3" becomes "CUT3",
// while "CT8", "CT10" and "PEN" come back unchanged.
std::string RipToolName(const std::string& tool) {
    if (tool.size() == 3 && tool[0] == 'C' && tool[1] == 'T' && tool[2] >= '1' && tool[2] <= '7')
        return std::string("CUT") + tool[2];
    if (tool == "HLF") return "HALF";
    return tool;
}

std::string RipCommentBlock(const RipCommentJob& job) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\r"; };
    line("%TavoroCommentVersion: 2.0");
    line("%TavoroDataType: " + job.dataName);
    // The second number is the total of copies: 3 across and 4 down give "3 12". The product is
    // widened to 64 bits before multiplying, so large counts do not overflow.
    line("%TavoroCopy: " + Int(job.horizontalCount) + " " +
         Int(static_cast<int64_t>(job.horizontalCount) * job.verticalCount) + " " + Mm(job.widthMargin) + " " +
         Mm(job.heightMargin));
    line("%TavoroOffset: " + Mm(job.horizontalOffset) + " " + Mm(job.verticalOffset));
    line("%TavoroMirror: " + Int(job.mirror ? 1 : 0));
    line("%TavoroRotation: " + Int(job.rotation));
    if (job.marksFound) {
        line("%TavoroTombo: " + Int(job.markType + 1) + " " + Mm(job.markSize) + " " + Mm(job.markWidth));
        line("%TavoroTomboBoundingBox: " + Mm(job.markLeft) + " " + Mm(job.markBottom) + " " + Mm(job.markRight) + " " +
             Mm(job.markTop));
    }
    // The off form still fills all three places, giving "0 0.000000 0".
    if (job.autoCut) line("%TavoroAutoCut: 1 " + Mm(job.autoCutPosition) + " " + Int(job.autoCutLineCut ? 1 : 0));
    else line("%TavoroAutoCut: 0 " + Fixed(0) + " 0");
    line("%TavoroClampPress: " + Int(job.clampPress ? 1 : 0) + " " + Int(GetClampPressID(job.clampPressPrint.c_str())) +
         " " + Int(GetClampPressID(job.clampPressCutEnds.c_str())) + " " +
         Int(GetClampPressID(job.clampPressCutInner.c_str())));
    if (job.printFile) {
        line("%TavoroWaitTimer: " + Int(job.waitTime));
        line("%TavoroDataNo: 1");
    } else {
        // The offset is written as it stands, without the scaling to millimetres. A condition left
        // at its defaults goes out as "-1 -1 -1.000000".
        for (const RipCutCondition& c : job.cutConditions)
            line("%TavoroCutCondition: " + c.colorName + " [" + RipToolName(c.tool) + "] " + Int(c.speed) + " " +
                 Int(c.pressure) + " " + Fixed(c.offset));
        line("%TavoroSheetFeed: " + Int(job.sheetFeed ? 1 : 0));
    }
    line("%TavoroCommentEnd");
    return out;
}
