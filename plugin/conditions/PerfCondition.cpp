// Perforation conditions and the split of a path into cut and uncut pieces.
// The default file is always loaded first and the user's file merged into it,
// so a default condition the user deleted comes back at the next start.
#include "conditions/PerfCondition.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "core/ConditionTypes.h"
#include "core/ErrorAlert.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "core/Units.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Keeps the list of perforation shapes as an XML document in Globals and applies a shape to a
// path. Start-up fills the document, and the find, add and delete functions then address its rows
// by index, failing or reporting no rows when there is no document. A separate path asks the
// cut-condition database whether a pass perforates and with which values. The splitter takes such
// values, converts them from millimetres to points and marks each segment of the path as cut or
// uncut.
constexpr const char* kPerfRoot = "PerfConditionList";
constexpr const char* kPerfCondition = "PerfCondition";
constexpr double kSplitTolerance = 0.70866144;  // 0.25 mm in points

// Null stands for missing Globals, a missing document or a missing root, so a caller that gets a
// root may use g->PerfDoc without testing it again.
DOMElement PerfRoot() {
    DOMElement root = nullptr;
    if (!g || !g->PerfDoc || g->PerfDoc->GetDocumentElement(&root) != 0) return nullptr;
    return root;
}

// An absent element is an error, not a zero length, so GetPerfConditionItem refuses a row that
// lacks one.
int32_t ReadPerfItem(DOMElement condition, const char* tag, float* value) {
    DOMElement e = DOMTree::FirstChild(condition, tag);
    if (!e) return kDOMNotFoundErr;
    ParseConditionFloat(e->value.GetText(), value);
    return 0;
}

// Compared with the names in the model's tool list. IsDiableBothSidesCut skips passes with these
// tools without looking at their perforation, while a tool from kVCutTags settles its answer at
// once.
const char* const kRollerTags[] = {
    "<kMediaKTWToolRoller16ZText>",   "<kMediaKTWToolRoller26ZText>",    "<kMediaKTWToolRoller60ZText>",
    "<kMediaKTWToolRollerC6AZText>",  "<kMediaKTWToolRoller16T15Text>",  "<kMediaKTWToolRoller26T15Text>",
    "<kMediaKTWToolRoller60T15Text>", "<kMediaKTWToolRoller16T30Text>",  "<kMediaKTWToolRoller26T30Text>",
    "<kMediaKTWToolRoller60T30Text>", "<kMediaKTWToolRollerC6AT30Text>",
};
const char* const kVCutTags[] = {"<kMediaKTWToolVCut45Text>", "<kMediaKTWToolVCutFreeText>"};

// The tag of a tool number in the model's tool list, or nullptr.
const char* ToolTagOf(int number) {
    if (!g) return nullptr;
    // Slots with an empty name are passed over, since one holding number 0 would otherwise answer
    // for tool 0. The first match wins, and the pointer returned points into Globals.
    for (const auto& tool : g->Model.ToolList)
        if (tool.Name[0] && tool.Number == number) return tool.Name;
    return nullptr;
}

template <std::size_t N>
bool IsOneOf(const char* tag, const char* const (&tags)[N]) {
    for (const char* t : tags)
        if (std::strcmp(tag, t) == 0) return true;
    return false;
}

}  // namespace

int32_t PerfDOMTreeInitialize() {
    if (!g) return kDOMNotFoundErr;
    // The old tree goes first, so elements taken from it are invalid afterwards, and if creating
    // the root fails Globals holds no document at all. The unique_ptr owns the new tree until
    // release hands it over.
    DeletePerfDOMTree();
    auto doc = std::make_unique<DOMTree>();
    doc->Initialize();
    if (int32_t err = doc->CreateDocElement(kPerfRoot, nullptr)) return err;
    g->PerfDoc = doc.release();
    return 0;
}

void DeletePerfDOMTree() {
    if (!g) return;
    delete g->PerfDoc;
    g->PerfDoc = nullptr;
}

int32_t ReadDOMTreeFromPerfXMLFile(const char* path) {
    if (int32_t err = PerfDOMTreeInitialize()) return err;
    if (int32_t err = g->PerfDoc->Load(path)) {
        // A failed load may leave part of a file in the tree, so an empty list replaces it. The
        // caller gets the error of the load, not of this reset.
        PerfDOMTreeInitialize();
        return err;
    }
    return 0;
}

int32_t ImportPerfDOMTree(const char* path) {
    if (!PerfRoot()) return kDOMNotFoundErr;
    // The file goes into a tree of its own, so one that does not load leaves the list in Globals
    // untouched.
    DOMTree temp;
    temp.Initialize();
    temp.CreateDocElement(kPerfRoot, nullptr);
    if (int32_t err = temp.Load(path)) return err;
    DOMElement root = nullptr;
    if (int32_t err = temp.GetDocumentElement(&root)) return err;
    int32_t count = 0;
    temp.GetElementCount(root, kPerfCondition, &count);
    for (int32_t i = 0; i < count; ++i) {
        PerfLineParams params;
        if (int32_t err = GetPerfConditionItem(root, i, &params)) return err;
        // Rows equal to a listed one are skipped: 3 default rows and a user file with the same 3
        // plus 2 others give 5. An error stops the merge with the earlier rows already added.
        if (FindSamePerfCondition(params) == -1)
            if (int32_t err = AddPerfCondition(GetPerfInfoCount(), params)) return err;
    }
    return 0;
}

namespace {

void ReadDefaultPerfFile() {
    char path[kPathCapacity];
    if (GetPerfConditionFilePath(kPerfDefaultFile, path, sizeof path) != 0 || ReadDOMTreeFromPerfXMLFile(path) != 0)
        PerfDOMTreeInitialize();
}

}  // namespace

int32_t ReadPerfFile() {
    ReadDefaultPerfFile();
    // A work folder that cannot be made (a read-only home) holds no user
    // file: the defaults stand, and the plug-in starts.
    char path[kPathCapacity];
    if (GetPerfConditionFilePath(kPerfUserFile, path, sizeof path) != 0) return 0;
    // Having no user file is normal and leaves the defaults alone in the list.
    int32_t err = ExistFile(path) ? ImportPerfDOMTree(path) : 0;
    if (err == kXMLFileReadingErr) {
        // Not a perforation file: set aside, and the defaults stand.
        KeepUnreadableUserFile(path);
        ReadDefaultPerfFile();
        return 0;
    }
    if (err) {
        // Other errors can come after some rows were merged, so the partial list is dropped for an
        // empty one.
        PerfDOMTreeInitialize();
        return err;
    }
    return 0;
}

int32_t WriteDOMTree2PerfXMLFile(const char* path) {
    if (!g || !g->PerfDoc) return kDOMNotFoundErr;
    return g->PerfDoc->Save(1, path);
}

int32_t GetPerfConditionFilePath(int16_t kind, char* path, std::size_t capacity) {
    if (!path || capacity == 0) return kDOMNotFoundErr;
    // Emptied first, so an unknown kind returns 0 with an empty path. Asking for the user file
    // also creates the work folder when it is missing.
    path[0] = '\0';
    if (kind == kPerfDefaultFile)
        return GetFullPathFromPluginFolderAndName("Media/DefaultPerf/DefaultPerfCondition.xml", path, capacity);
    if (kind != kPerfUserFile) return 0;
    char folder[kPathCapacity];
    if (int err = GetWorkFolderPath(folder, sizeof folder)) return err;
    if (int err = MyMakeSureDirectoryPathExists(folder)) return err;
    return JoinPathAndFileName(folder, "CurrentPerfCondition.xml", path, capacity);
}

int32_t GetPerfInfoCount() {
    DOMElement root = PerfRoot();
    int32_t count = 0;
    if (!root || g->PerfDoc->GetElementCount(root, kPerfCondition, &count) != 0) return 0;
    return count;
}

int32_t GetPerfConditionItem(DOMElement parent, int32_t index, PerfLineParams* params) {
    if (!parent || !params) return kDOMNullElementErr;
    int32_t seen = 0;
    for (const auto& child : parent->children) {
        // The index advances only on PerfCondition children, because the tag test comes first and
        // cuts off the increment. Other elements between the rows therefore do not shift the
        // numbering.
        if (child->value.Tag() != kPerfCondition || seen++ != index) continue;
        DOMElement type = DOMTree::FirstChild(child.get(), "PerfLineType");
        if (!type) return kDOMNotFoundErr;
        ParseConditionShort(type->value.GetText(), &params->lineType);
        // The fields are filled one by one, so after an error params may hold a mix of new and
        // earlier values.
        if (int32_t err = ReadPerfItem(child.get(), "A_Length", &params->a)) return err;
        if (int32_t err = ReadPerfItem(child.get(), "B_Length", &params->b)) return err;
        return ReadPerfItem(child.get(), "Spacing", &params->spacing);
    }
    return kDOMNotFoundErr;
}

int16_t FindSamePerfCondition(const PerfLineParams& params) {
    DOMElement root = PerfRoot();
    const int32_t count = GetPerfInfoCount();
    // The result is an int16_t, hence the upper bound. A row that cannot be read ends the search
    // too, and the rows after it are not compared.
    for (int32_t i = 0; i < count && i < 0x7fff; ++i) {
        PerfLineParams other;
        if (GetPerfConditionItem(root, i, &other) != 0) break;
        if (CompPerfCdn(params, other)) return static_cast<int16_t>(i);
    }
    return -1;
}

int32_t AddPerfCondition(int32_t index, const PerfLineParams& params) {
    DOMElement root = PerfRoot();
    if (!root) return kDOMNotFoundErr;
    DOMTree* doc = g->PerfDoc;
    DOMElement condition = nullptr, before = nullptr;
    // An existing row at the index gets the new one in front of it; otherwise the new one goes
    // last. With 4 rows, index 0 makes it the first and index 4 appends it.
    int32_t err = doc->GetNthElement(root, kPerfCondition, index, &before) == 0
                      ? doc->InsertElement(before, kPerfCondition, "", &condition)
                      : doc->AppendChildByText(root, kPerfCondition, "", &condition);
    if (!err)
        err =
            doc->AppendChildByText(condition, "PerfLineType", ConditionFormat("%hd", params.lineType).c_str(), nullptr);
    // The stored text is rounded: a length of 2.6 becomes 3 and a spacing of 1.26 becomes 1.3. A
    // search for the unrounded values will not match this row.
    if (!err) err = doc->AppendChildByText(condition, "A_Length", ConditionFormat("%.0f", params.a).c_str(), nullptr);
    if (!err) err = doc->AppendChildByText(condition, "B_Length", ConditionFormat("%.0f", params.b).c_str(), nullptr);
    if (!err)
        err = doc->AppendChildByText(condition, "Spacing", ConditionFormat("%.1f", params.spacing).c_str(), nullptr);
    return err;
}

int32_t DeletePerfCondition(int32_t index) {
    DOMElement root = PerfRoot();
    if (!root) return kDOMNotFoundErr;
    DOMElement condition = nullptr;
    if (int32_t err = g->PerfDoc->GetNthElement(root, kPerfCondition, index, &condition)) return err;
    // The rows behind it move down by one, so indexes held from before are out of date.
    return g->PerfDoc->DeleteElement(condition);
}

bool CompPerfCdn(const PerfLineParams& a, const PerfLineParams& b) {
    // The comparison is exact, and b counts even for type 1, where neither the name nor the split
    // uses it.
    return a.lineType == b.lineType && a.a == b.a && a.b == b.b && a.spacing == b.spacing;
}

int32_t MakePerfSettingName(char* text, std::size_t capacity, const PerfLineParams& params) {
    if (!text || capacity == 0) return kDOMNotFoundErr;
    // Each number takes at most 9 characters.
    auto number = [](const char* format, float value) { return ConditionFormat(format, value).substr(0, 9); };
    std::string name;
    // Lengths 5 and 1 with spacing 1 add "-5-1-1.0" to the dash-dot word. Any other type leaves b
    // out and adds "-5-1.0" to the dash word.
    if (params.lineType == 2)
        name = std::string(Tag2Msg("<kPerfCutLineTypeDashDot>")) + "-" + number("%.0f", params.a) + "-" +
               number("%.0f", params.b) + "-" + number("%.1f", params.spacing);
    else
        name = std::string(Tag2Msg("<kPerfCutLineTypeDash>")) + "-" + number("%.0f", params.a) + "-" +
               number("%.1f", params.spacing);
    CopyTextField(text, capacity, name.c_str(), SystemEncodingForLanguage(CurrentUILanguage()));
    return 0;
}

int32_t GetPerfConditionName(int32_t index, char* text, std::size_t size) {
    if (!text || size == 0) return kDOMNotFoundErr;
    text[0] = '\0';
    PerfLineParams params;
    if (int32_t err = GetPerfConditionItem(PerfRoot(), index, &params)) return err;
    char name[256];
    MakePerfSettingName(name, sizeof name, params);
    // The prefix goes by position, not content: whichever row stands first is shown as the
    // default.
    const std::string shown = index == 0 ? std::string("Default_") + name : std::string(name);
    CopyTextField(text, size, shown.c_str(), SystemEncodingForLanguage(CurrentUILanguage()));
    return 0;
}

int32_t GetPerfLineTypeValue(const char* text) {
    // Compares with the translated word, so the text must come from the same message. Null and any
    // other text count as 1.
    return text && std::strcmp(text, Tag2Msg("<kPerfCutLineTypeDashDot>")) == 0 ? 2 : 1;
}

bool IsDiableBothSidesCut(const char* conditionName) {
    const int16_t type = GetCutConditionType();
    const int32_t n = GetIndexFromCutConditionName(type, conditionName);
    const int32_t passes = GetRepeatCount(type, n);
    for (int32_t m = 0; m < passes; ++m) {
        if (type == kKTWCutType) {
            char tool[256];
            GetToolName(type, n, m, tool, sizeof tool);
            int16_t number = 0;
            // A tool text that is no number, or a number not in the list, gives no tag, and the
            // pass is then judged by its perforation alone.
            const char* tag = ParseConditionShort(tool, &number) ? ToolTagOf(number) : nullptr;
            if (tag && IsOneOf(tag, kRollerTags)) continue;
            if (tag && IsOneOf(tag, kVCutTags)) return true;
        }
        uint8_t on = 0;
        PerfLineParams params;
        const int32_t err = GetPerforationCut(conditionName, m, &on, &params);
        if (err) {
            ErrorAlert(err, true);
            return false;
        }
        if (on) return true;
    }
    return false;
}

int32_t GetPerforationCut(const char* conditionName, int32_t pass, uint8_t* on, PerfLineParams* params) {
    const int16_t type = GetCutConditionType();
    const int32_t n = GetIndexFromCutConditionName(type, conditionName);
    // Work is done on a copy, so params changes only when the item is read successfully. A pass
    // without the item sets on to 0 and leaves params as it was.
    PerfLineParams p = params ? *params : PerfLineParams{};
    uint8_t flag = 0;
    int32_t err = 0;
    if (GetRepeatCount(type, n) <= pass || pass < 0) return kDOMNotFoundErr;
    // A pass without the perforation item (old files, rows without it) cuts without perforation.
    if (!FindConditionItem(type, n, pass, 62, &err)) {
        if (on) *on = 0;
        return 0;
    }
    err = GetPerfCutConditionItemValue(type, n, pass, 62, &flag, &p.lineType, &p.a, &p.b, &p.spacing);
    if (err) return err;
    if (on) *on = flag;
    if (params) *params = p;
    return 0;
}

int32_t PerforationCutExecute(std::vector<ZRBEZIERPOINT>& points, bool closed, const PerfLineParams& params,
                              std::vector<uint8_t>& marks) {
    // The last point of an open path starts no segment, so its mark stays 0. In a closed path it
    // marks the segment back to the first point.
    marks.assign(points.size(), 0);
    if (points.size() < 2) return 0;
    const double a = params.a * kPointsPerMillimetre, b = params.b * kPointsPerMillimetre,
                 spacing = params.spacing * kPointsPerMillimetre;
    // The first piece is a cut one of spacing length. With type 1, a 5 and spacing 1, an open 10
    // mm segment becomes 1 cut, 1 uncut, 5 cut, 1 uncut and 2 cut, so 2 points become 6.
    double target = spacing;
    uint8_t mark = kPerfMarkCut;
    int state = 1;
    for (std::size_t m = 0;; ++m) {
        // Counted anew on each turn, since a split adds a point and the rest of the segment must
        // still be visited.
        const std::size_t segments = closed ? points.size() : points.size() - 1;
        if (m >= segments) break;
        ZRBEZIERPOINT& p = points[m];
        ZRBEZIERPOINT& q = points[(m + 1) % points.size()];
        double length = 0;
        ZrMiGetBezierLength(&p, &q, &length);
        bool ended = false;
        if (target > length) {
            // The piece reaches past this segment and its remainder carries over to the next. A
            // remainder within the tolerance is dropped: with 3 mm wanted and 2.8 mm there, the
            // piece ends at this point.
            const double rest = target - length;
            if (rest <= kSplitTolerance) ended = true;
            else target = rest;
        } else {
            ended = true;
            // A piece shorter than the tolerance is not split off: a pattern of
            // zero lengths would otherwise split at the same point for ever.
            if (length - target > kSplitTolerance && target > kSplitTolerance) {
                ZRBEZIERPOINT mid;
                ZrMiDivideBezierByLength(&p, &q, &mid, target);
                // Both vectors grow at the same place to stay paired. The insertion may move the
                // points, so p and q must not be used after it.
                points.insert(points.begin() + static_cast<std::ptrdiff_t>(m + 1), mid);
                marks.insert(marks.begin() + static_cast<std::ptrdiff_t>(m + 1), 0);
            }
        }
        marks[m] = mark;
        points[m].mark = mark;
        if (!ended) continue;
        // Cut and uncut alternate at each piece end; the states below choose only the next length.
        mark = mark == kPerfMarkCut ? kPerfMarkUncut : kPerfMarkCut;
        if (params.lineType == 1) {
            if (state == 1) {
                target = spacing;
                state = 2;
            } else {
                target = a;
                state = 1;
            }
        } else if (params.lineType == 2) {
            // The lengths run a, spacing, b, spacing and round again. States 1 and 3 are the cut
            // lengths, 2 and 4 the gaps.
            switch (state) {
                case 1:
                    target = spacing;
                    state = 2;
                    break;
                case 2:
                    target = b;
                    state = 3;
                    break;
                case 3:
                    target = spacing;
                    state = 4;
                    break;
                default:
                    target = a;
                    state = 1;
                    break;
            }
        }
    }
    return 0;
}
