// The cut-condition database over the condition documents of Globals.
// Conditions and passes are numbered from 0 in document order; items are
// texts, numbers in them read and written in the "C" locale.
#include "conditions/CutConditionDB.h"
#include "conditions/ToolTags.h"

#include "conditions/CoatingDB.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/DefaultTools.h"
#include "core/ErrorCodes.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/ConditionTypes.h"
#include "core/Preferences.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Reads and writes cut conditions as elements of a document tree: the root holds conditions, and a
// condition holds its name, items of its own and passes with the remaining items. The type
// argument picks the document, but the item table row comes from the dialog type in force, so the
// two have to agree. Lookups go through ConditionOf, PassOf and FindConditionItem, which give an
// element or an error code; getters then parse the element's text and setters replace it. Group
// items pack several values into one text, with a print and a scan format kept in step.
constexpr const char* kCutCondition = "CutCondition";
// A pass is an element called "Condition" inside a "CutCondition". In the calls below n counts the
// outer elements and m the inner ones.
constexpr const char* kPass = "Condition";
constexpr const char* kName = "Name";

// Condition n of the type's document, or nullptr with the code in err.
DOMElement ConditionOf(int16_t type, int32_t n, int32_t* err) {
    DOMTree* doc = GetConditionDocument(type);
    DOMElement root = ConditionDocumentRoot(doc);
    DOMElement condition = nullptr;
    int32_t code = !doc    ? kDOMNotFoundErr
                   : !root ? kDOMNullElementErr
                           : doc->GetNthElement(root, kCutCondition, n, &condition);
    if (err) *err = code;
    return code == 0 ? condition : nullptr;
}

DOMElement PassOf(int16_t type, int32_t n, int32_t m, int32_t* err) {
    DOMElement condition = ConditionOf(type, n, err);
    if (!condition) return nullptr;
    DOMElement pass = nullptr;
    const int32_t code = GetConditionDocument(type)->GetNthElement(condition, kPass, m, &pass);
    if (err) *err = code;
    return code == 0 ? pass : nullptr;
}

// Uses the row of the dialog type in force, not of a type the caller passes. The same item number
// can stand for different elements in different rows, so the wrong dialog type finds the wrong
// element.
const ConditionItemRecord* RecordOf(int16_t item) {
    const ConditionItemRecord* row = ConditionItemRow(GetCutConditionDialogType());
    if (!row) return nullptr;
    for (const ConditionItemRecord* r = row; r->item != kConditionItemEnd; ++r)
        if (r->item == item) return r;
    return nullptr;
}

const std::string& NameText(DOMElement condition) {
    static const std::string empty;
    DOMElement name = DOMTree::FirstChild(condition, kName);
    return name ? name->value.Text() : empty;
}

// Document texts are in the system encoding: a cut must not split one of its
// double-byte characters.
const char* DocumentEncoding() { return SystemEncodingForLanguage(CurrentUILanguage()); }

// Inserts a new "CutCondition" before condition n, or at the end when there is none.
int32_t NewCondition(int16_t type, int32_t n, DOMElement* out) {
    DOMTree* doc = GetConditionDocument(type);
    DOMElement root = ConditionDocumentRoot(doc);
    if (!doc) return kDOMNotFoundErr;
    if (!root) return kDOMNullElementErr;
    DOMElement before = nullptr;
    if (doc->GetNthElement(root, kCutCondition, n, &before) == 0)
        return doc->InsertElement(before, kCutCondition, "", out);
    return doc->AppendChildByText(root, kCutCondition, "", out);
}

// Theta of type 16 has a seventh radius band; its row comes first.
const GroupItemFormat kGroupItemFormats[] = {
    {kItemThetaGroup, 16, "Available=%d,[%f][%f][%f][%f][%f][%f][%f]",
     "Available=%d,[%.1f][%.1f][%.1f][%.1f][%.1f][%.1f][%.1f]"},
    {kItemThetaGroup, -1, "Available=%d,[%f][%f][%f][%f][%f][%f]", "Available=%d,[%.1f][%.1f][%.1f][%.1f][%.1f][%.1f]"},
    {kItemDivideGroup, -1, "Available=%d,[%d][%f][%f][%d][%f]", "Available=%d,[%s][%.1f][%.1f][%s][%.1f]"},
    {kItemFluteGroup, -1, "Available=%d,[%f][%hd][%hd]", "Available=%s,[%s][%s][%s]"},
    {kItemPerfGroup, -1, "Available=%d,[%hd][%f][%f][%f]", "Available=%d,[%hd][%.0f][%.0f][%.1f]"},
};

// `values` holds seven bands; a six-band text leaves out the last.
std::string ThetaText(int16_t type, bool on, const float* values) {
    // All seven values are passed for both formats, since printf ignores arguments its format does
    // not use. The lookup cannot give nullptr here: the theta kind has a row for type -1. Switched
    // off with zero bands, type 1 gets "Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]".
    return ConditionFormat(GroupItemFormatOf(kItemThetaGroup, type)->print, on ? 1 : 0, values[0], values[1], values[2],
                           values[3], values[4], values[5], values[6]);
}

std::string DivideText(int16_t type, bool on, const char* direction, double limit, double angle, const char* position,
                       double length) {
    // Direction and position are printed as texts but scanned with %d, so they must consist of
    // digits. With "up" as direction a reader would get the on flag and nothing after it.
    return ConditionFormat(GroupItemFormatOf(kItemDivideGroup, type)->print, on ? 1 : 0, direction, limit, angle,
                           position, length);
}

// For the other types nullptr makes ConvertPrefs2DOMTree keep a count of 0 and read no records.
const char* LegacyCountKey(int16_t type) {
    if (type == kVRType || type == kVR4Type) return "VRMediaCount";
    if (type == kKTType || type == kKT6CutType) return "KTMediaCount";
    return nullptr;
}

}  // namespace

// The first match wins, so a row for one type has to stand before the -1 row of its kind. Theta
// for type 16 gets seven bands; type 3 passes over that row and gets six. An unknown kind gives
// nullptr.
const GroupItemFormat* GroupItemFormatOf(int16_t kind, int16_t type) {
    for (const GroupItemFormat& f : kGroupItemFormats)
        if (f.kind == kind && (f.type == type || f.type == -1)) return &f;
    return nullptr;
}

// ---- Conditions ---------------------------------------------------------------

int32_t GetCutConditionCount(int16_t type) {
    // A missing document, a missing root and a failed count all read as no conditions, so loops
    // over the count need no error path.
    DOMTree* doc = GetConditionDocument(type);
    DOMElement root = ConditionDocumentRoot(doc);
    int32_t count = 0;
    if (!root || doc->GetElementCount(root, kCutCondition, &count) != 0) return 0;
    return count;
}

// A missing condition leaves an empty text in the buffer. The buffer is returned so that the call
// can stand inside an expression.
char* GetCutConditionName(int16_t type, int32_t n, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return buffer;
    buffer[0] = '\0';
    DOMElement condition = ConditionOf(type, n, nullptr);
    if (condition)
        CopyTextField(buffer, static_cast<std::size_t>(size), NameText(condition).c_str(), DocumentEncoding());
    return buffer;
}

int32_t SetCutConditionName(int16_t type, int32_t n, const char* name) {
    int32_t err = 0;
    DOMElement condition = ConditionOf(type, n, &err);
    if (!condition) return err;
    DOMElement element = DOMTree::FirstChild(condition, kName);
    if (!element) return kDOMNotFoundErr;
    return GetConditionDocument(type)->UpdateElementText(element, name);
}

// Counts just the condition elements, so other children of the root do not shift the index. Of
// equal names the first is found. A name that is not found gives the number of conditions, one
// past the last index, so compare the result with the count; without a root or a name it is 0.
int32_t GetIndexFromCutConditionName(int16_t type, const char* name) {
    DOMTree* doc = GetConditionDocument(type);
    DOMElement root = ConditionDocumentRoot(doc);
    if (!root || !name) return 0;
    int32_t index = 0;
    for (const auto& child : root->children) {
        if (child->value.Tag() != kCutCondition) continue;
        if (NameText(child.get()) == name) return index;
        ++index;
    }
    return index;
}

int32_t GetRepeatCount(int16_t type, int32_t n) {
    DOMElement condition = ConditionOf(type, n, nullptr);
    int32_t count = 0;
    if (!condition || GetConditionDocument(type)->GetElementCount(condition, kPass, &count) != 0) return 0;
    return count;
}

// Turns a row number counted over all passes into condition and pass. Passes are taken off
// condition by condition until the rest is negative; adding the last ones back gives the pass.
// With 2 and 3 passes, entry 3 leaves 1, then -2, so n is 1 and m is -2 + 3 = 1. An entry out of
// range leaves n and m alone.
int32_t GetConditionIndexFromEntry(int16_t type, int32_t entry, int32_t* n, int32_t* m) {
    const int32_t count = GetCutConditionCount(type);
    int32_t rest = entry;
    if (rest < 0) return kDOMNotFoundErr;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t passes = GetRepeatCount(type, i);
        rest -= passes;
        if (rest < 0) {
            if (n) *n = i;
            if (m) *m = rest + passes;
            return 0;
        }
    }
    return kDOMNotFoundErr;
}

char* GetToolName(int16_t type, int32_t n, int32_t m, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return buffer;
    DOMElement tool = DOMTree::FirstChild(PassOf(type, n, m, nullptr), "Tool");
    // A pass without a Tool element shows the default tool instead of an empty name.
    CopyTextField(buffer, static_cast<std::size_t>(size), tool ? tool->value.GetText() : GetDefaultToolName(),
                  DocumentEncoding());
    return buffer;
}

char* GetLaserDpi(int16_t type, int32_t n, int32_t m, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return buffer;
    DOMElement dpi = DOMTree::FirstChild(PassOf(type, n, m, nullptr), "LaserDpi");
    CopyTextField(buffer, static_cast<std::size_t>(size), dpi ? dpi->value.GetText() : "500", DocumentEncoding());
    return buffer;
}

// Pass 0 stands for the whole condition: deleting it removes the condition with all its passes.
// From pass 1 on, just that pass goes.
int32_t DeleteCondition(int16_t type, int32_t n, int32_t m) {
    int32_t err = 0;
    DOMElement target = m == 0 ? ConditionOf(type, n, &err) : PassOf(type, n, m, &err);
    if (!target) return err;
    return GetConditionDocument(type)->DeleteElement(target);
}

// Mode 2 copies a pass and mode 1 a condition; another mode does nothing and returns 0.
int32_t CopyNodeInfo(int16_t type, int32_t n, int32_t m, int16_t mode) {
    int32_t err = 0;
    if (mode == 2) {
        DOMElement pass = PassOf(type, n, m, &err);
        return pass ? GetConditionDocument(type)->CloneNodeInfo(pass) : err;
    }
    if (mode != 1) return 0;
    DOMElement condition = ConditionOf(type, n, &err);
    if (!condition) return err;
    if ((err = GetConditionDocument(type)->CloneNodeInfo(condition))) return err;
    char name[256];
    GetCutConditionName(type, n, name, sizeof name);
    // The source still has this name, so a suffix is added and the overlap code that reports it is
    // expected and dropped. Writing the new name to n + 1 relies on the clone standing directly
    // after its source.
    CheckCutConditionName(type, name, kConditionNameLimit + 1);
    return SetCutConditionName(type, n + 1, name);
}

int32_t SortCondition(int16_t type) {
    DOMTree* doc = GetConditionDocument(type);
    DOMElement root = ConditionDocumentRoot(doc);
    if (!doc) return kDOMNotFoundErr;
    if (!root) return kDOMNullElementErr;
    // A stable sort by the names' bytes: what the exchange sort of adjacent
    // conditions gives, without its quadratic moves.
    std::vector<std::size_t> slots;
    std::vector<std::unique_ptr<DOMTreeElement>> conditions;
    // The slots of the conditions are remembered so that other children of the root keep their
    // places: X, B, A with slots 1 and 2 becomes X, A, B. The moves leave null children behind
    // until the last loop refills them, so nothing may read the children in between.
    for (std::size_t i = 0; i < root->children.size(); ++i) {
        if (root->children[i]->value.Tag() != kCutCondition) continue;
        slots.push_back(i);
        conditions.push_back(std::move(root->children[i]));
    }
    std::stable_sort(conditions.begin(), conditions.end(), [](const auto& a, const auto& b) {
        // Names compare by their first 255 bytes, not by language rules; conditions that are equal
        // there keep their document order.
        return NameText(a.get()).substr(0, 255) < NameText(b.get()).substr(0, 255);
    });
    for (std::size_t i = 0; i < slots.size(); ++i) root->children[slots[i]] = std::move(conditions[i]);
    return 0;
}

// Makes the name unique within the type by adding numbered suffixes and writes it back. A changed
// name returns kQVOverlapedMediaNameErr although the new text can be used; an empty name is
// refused. Suffixes add up: with "Cut" and "Cut-1" taken, "Cut" becomes "Cut-1" and then
// "Cut-1-2".
int32_t CheckCutConditionName(int16_t type, char* name, int32_t size) {
    if (!name || !name[0]) return kQVMediaNameErr;
    std::string copy = name;
    int32_t result = 0;
    int k = 1;
    DOMElement root = ConditionDocumentRoot(GetConditionDocument(type));
    const char* encoding = DocumentEncoding();
    bool changed = true;
    // After a change the scan starts again from the first condition, because the new name may
    // equal one already passed.
    while (changed && root) {
        changed = false;
        for (const auto& child : root->children) {
            if (child->value.Tag() != kCutCondition) continue;
            if (NameText(child.get()).substr(0, 255) != copy) continue;
            result = kQVOverlapedMediaNameErr;
            const std::string suffix = "-" + std::to_string(k++);
            // Makes room for the suffix at the end of the name. With a limit of 64 bytes and the
            // suffix "-1" at most 62 bytes stay, fewer if the cut would fall inside a double-byte
            // character.
            if (copy.size() + suffix.size() > static_cast<std::size_t>(kConditionNameLimit))
                copy.resize(CharBoundaryPrefix(copy.c_str(), kConditionNameLimit - suffix.size(), encoding));
            copy += suffix;
            changed = true;
            break;
        }
    }
    if (size > 0) CopyTextField(name, static_cast<std::size_t>(size), copy.c_str(), encoding);
    return result;
}

namespace {

// A new coating condition starts from its databases: the first entry of each
// popup, in the cascade's order, and the values of the row they fix; an item
// the databases say nothing about keeps its default.
bool NewCoatingText(int16_t item, std::string& text) {
    switch (item) {
        case kCoatItemInkName:
        case kCoatItemMediaType:
        case kCoatItemNozzleType:
        case kCoatItemCoatingThickness:
        case kCoatItemGap:
            if (!GetCoatDBPopupText(item, 0, text)) return false;
            // The choice is recorded at once, since the items asked for afterwards are looked up
            // under it. The calls therefore have to come in the order of the table row.
            SetSelectedDBValue(item, text.c_str());
            return true;
        case kCoatItemNozzleRotation: return GetCoatDBCharValue(item, text);
        default: return false;
    }
}

bool NewCoatingNumber(int16_t item, std::string& text) {
    double value = 0;
    if (item >= kCoatItemFlowRate && item <= kCoatItemPitch) {
        if (!GetCoatDBDoubleValue(item, &value)) return false;
    } else if (item == kCoatItemFillOffset) {
        if (!GetCoatDBDoubleValue(kCoatItemPitch, &value)) return false;
        // The fill offset starts at half the pitch: a pitch of 3 gives the text "1.50".
        value /= 2;
    } else {
        return false;
    }
    text = ConditionFormat("%.2lf", value);
    return true;
}

}  // namespace

// Adds condition n with one pass holding the defaults of the row in force. The loop runs while err
// is 0, and a failure deletes the new condition again, so that no half-filled one is left behind.
int32_t AddConditionItemValue(int16_t type, int32_t n, int32_t, const char* name) {
    const ConditionItemRecord* row = ConditionItemRow(GetCutConditionDialogType());
    if (!row) return kDOMNotFoundErr;
    DOMTree* doc = GetConditionDocument(type);
    DOMElement condition = nullptr, pass = nullptr;
    if (int32_t err = NewCondition(type, n, &condition)) return err;
    int32_t err = doc->AppendChildByText(condition, kName, name ? name : "", nullptr);
    if (!err) err = doc->AppendChildByText(condition, kPass, "", &pass);
    for (const ConditionItemRecord* r = row; !err && r->item != kConditionItemEnd; ++r) {
        const std::string element = r->element;
        std::string text;
        bool add = true;
        switch (r->kind) {
            case kItemText:
                // Direction and Position are stored inside the DivideCut text, so they get no
                // element of their own. The same goes below for the parts of the Theta, DivideCut
                // and Flute texts.
                add = element != "Direction" && element != "Position";
                if (!NewCoatingText(r->item, text)) text = r->defaultValue;
                break;
            case kItemInteger:
                add = element != "FlutePress" && element != "FluteAngle";
                text = r->defaultValue;
                break;
            case kItemFloat:
                add = element.compare(0, 5, "Theta") != 0 && element != "Limit" && element != "Angle" &&
                      element != "Length" && element != "FluteZPosition";
                if (!NewCoatingNumber(r->item, text)) text = r->defaultValue;
                break;
            case kItemThetaGroup: {
                const float zero[7] = {};
                text = ThetaText(type, false, zero);
                break;
            }
            case kItemDivideGroup: text = DivideText(type, false, "1", 30.0, 20.0, "1", 10.0); break;
            // With the defaults of type 16 the text becomes "Available=1,[0][16][45]", so a new
            // condition has the flute switched on.
            case kItemFluteGroup:
                // The flute record and the three that follow it: Z position, pressure, angle.
                text = ConditionFormat(GroupItemFormatOf(kItemFluteGroup, type)->print, r[0].defaultValue,
                                       r[1].defaultValue, r[2].defaultValue, r[3].defaultValue);
                break;
            case kItemPerfGroup:
                // The result is "Available=0,[1][10][0][5.0]".
                text = ConditionFormat(GroupItemFormatOf(kItemPerfGroup, type)->print, 0, static_cast<short>(1), 10.0,
                                       0.0, 5.0);
                break;
            default: add = false;
        }
        if (!add) continue;
        // A level 1 item goes in front of the pass and so becomes a child of the condition, beside
        // its name.
        if (r->level == 1) err = doc->InsertElement(pass, element.c_str(), text.c_str(), nullptr);
        else err = doc->AppendChildByText(pass, element.c_str(), text.c_str(), nullptr);
    }
    if (err) doc->DeleteElement(condition);
    return err;
}

// Builds condition n from the settings in Globals, with MakeCdnCutCount passes. The row in force
// must consist of items the switch handles; another one ends the call with kQVUnknownErr.
int32_t AddConditionForMilling(int16_t type, int32_t n, const char* name) {
    const ConditionItemRecord* row = ConditionItemRow(GetCutConditionDialogType());
    if (!row) return kDOMNotFoundErr;
    DOMTree* doc = GetConditionDocument(type);
    DOMElement condition = nullptr;
    if (int32_t err = NewCondition(type, n, &condition)) return err;
    if (int32_t err = doc->AppendChildByText(condition, kName, name ? name : "", nullptr)) return err;
    const int32_t cuts = g->MakeCdnCutCount;
    const float thickness = g->MakeCdnWorkThickness;
    // The setting is kept as a language tag, not as the shown text, so the comparison holds in
    // every UI language.
    const bool finishing = std::strcmp(g->MakeCdnFinishing, "<kMakeCdnFinishingOffText>") != 0;
    // The setting's shown text as the file keeps it.
    auto stored = [&](int16_t item, const char* tag) {
        return std::string(TableChar2TableNumber(type, item, Tag2Msg(tag)));
    };
    DOMElement first = nullptr;
    for (int32_t p = 1; p <= cuts; ++p) {
        DOMElement pass = nullptr;
        if (int32_t err = doc->AppendChildByText(condition, kPass, "", &pass)) return err;
        if (p == 1) first = pass;
        for (const ConditionItemRecord* r = row; r->item != kConditionItemEnd; ++r) {
            std::string text;
            switch (r->item) {
                case 0: text = stored(0, g->MakeCdnTool); break;
                case 5: text = stored(5, g->MakeCdnCutDirection); break;
                case 54: text = stored(54, g->MakeCdnUnit); break;
                // A switched-off value is stored as -1: here as "-1.000000", for the two integers
                // below as "-1".
                case 1: text = ConditionFormat("%f", g->MakeCdnSpeedEnable ? g->MakeCdnSpeed : -1.0); break;
                case 4: text = ConditionFormat("%f", static_cast<double>(thickness)); break;
                case 6: text = g->MakeCdnRpmEnable ? ConditionFormat("%d", g->MakeCdnRpm) : "-1"; break;
                case 8: text = g->MakeCdnZSpeedEnable ? ConditionFormat("%d", g->MakeCdnZSpeed) : "-1"; break;
                // Each pass a share deeper; the last ends at 0.
                case 7:
                    // With thickness 3 and 3 cuts this is 3 / 3 * p - 3, so the passes get -2, -1
                    // and 0.
                    text = ConditionFormat(
                        "%f",
                        static_cast<double>(thickness / static_cast<float>(cuts) * static_cast<float>(p) - thickness));
                    break;
                // The passes before the last leave the finishing allowance on each side.
                case 9: {
                    // A milling value of 3 and an offset of 0.5 give 4 for the earlier passes and
                    // 3 for the last. A single cut is also the last one, so it gets no allowance.
                    const float milling =
                        finishing && p != cuts ? g->MakeCdnMilling + 2 * g->MakeCdnFinishingOffset : g->MakeCdnMilling;
                    text = ConditionFormat("%f", static_cast<double>(milling));
                    break;
                }
                default: return kQVUnknownErr;
            }
            int32_t err = 0;
            if (r->level == 1) {
                // Stored once per condition: inserted before the first pass and skipped for the
                // later ones.
                if (p == 1) err = doc->InsertElement(first, r->element, text.c_str(), nullptr);
            } else {
                err = doc->AppendChildByText(pass, r->element, text.c_str(), nullptr);
            }
            if (err) return err;
        }
    }
    return 0;
}

// With m 0 this makes a new condition and its first pass. A higher m adds a pass to the existing
// condition n, before the present pass m or at the end if there is none.
int32_t AddCondition(int16_t type, int32_t n, int32_t m, const MediaSet* media) {
    if (!media) return kDOMNotFoundErr;
    DOMTree* doc = GetConditionDocument(type);
    if (!doc) return kDOMNotFoundErr;
    DOMElement condition = nullptr;
    int32_t err = 0;
    const bool milling = IsModelMiling();
    if (m == 0) {
        if ((err = NewCondition(type, n, &condition))) return err;
        err = doc->AppendChildByText(condition, kName, media->name, nullptr);
        if (!err && (milling || IsGlobalValueZRL3c()))
            err = doc->AppendChildByText(condition, "Thickness", ConditionFormat("%lf", media->thickness).c_str(),
                                         nullptr);
        if (err) return err;
    } else if (!(condition = ConditionOf(type, n, &err))) {
        return err;  // a pass of a condition that does not exist
    }
    DOMElement pass = nullptr, before = nullptr;
    if (doc->GetNthElement(condition, kPass, m, &before) == 0) err = doc->InsertElement(before, kPass, "", &pass);
    else err = doc->AppendChildByText(condition, kPass, "", &pass);
    auto add = [&](const char* tag, const std::string& text) {
        // After the first error the remaining calls do nothing, so the code returned is that of
        // the first failure.
        if (!err) err = doc->AppendChildByText(pass, tag, text.c_str(), nullptr);
    };
    add("Tool", media->tool);
    add("Speed", ConditionFormat("%hd", media->speed));
    if (milling) {
        // For milling the seventh theta value carries the Rpm number; otherwise the same slot is
        // the seventh radius band.
        add("Rpm", ConditionFormat("%hd", static_cast<short>(media->theta[6])));
        add("ZOrigin", ConditionFormat("%lf", media->zOrigin));
        add("Milling", ConditionFormat("%lf", media->milling));
    } else {
        add("Press", ConditionFormat("%hd", media->press));
        add("Offset", ConditionFormat("%f", media->offset));
        add("Theta", ThetaText(type, media->thetaOn != 0, media->theta));
        if (IsModelAvailableBothSideCut())
            add("DivideCut", DivideText(type, media->divideOn != 0, media->divideDirection, media->divideLimit,
                                        media->divideAngle, media->dividePosition, media->divideLength));
    }
    return err;
}

// Builds the document of a type from the media records in the preferences. A count outside 0 to 50
// is not used: the type's document is deleted and kDOMNotFoundErr returned. A failure while adding
// conditions deletes the document as well.
int32_t ConvertPrefs2DOMTree(int16_t type) {
    const char* countKey = LegacyCountKey(type);
    const char* dataKey = (type == kVRType || type == kVR4Type) ? "VRMediaData" : "KTMediaData";
    int32_t count = 0;
    if (countKey) GetIntegerPreference(countKey, count);
    if (count > 50 || count < 0) {
        DeleteDOMTree(type);
        return kDOMNotFoundErr;
    }
    std::vector<LegacyMediaRecord> records(static_cast<std::size_t>(count));
    if (count > 0) GetBlockPreference(dataKey, records.data(), records.size() * sizeof(LegacyMediaRecord));
    int32_t err = DOMTreeInitialize(type);
    for (int32_t i = 0; !err && i < count; ++i) {
        const LegacyMediaRecord& record = records[static_cast<std::size_t>(i)];
        MediaSet media{};
        char text[sizeof record.name + 1] = {};
        // The stored field may be full to its last byte, so text has one zero byte more to end it.
        // The tool below is handled alike.
        std::memcpy(text, record.name, sizeof record.name);
        CopyTextField(media.name, sizeof media.name, text);
        char tool[sizeof record.tool + 1] = {};
        std::memcpy(tool, record.tool, sizeof record.tool);
        CopyTextField(media.tool, sizeof media.tool, tool);
        media.speed = record.speed;
        media.press = record.press;
        media.offset = record.offset;
        // The divide values are the same fixed ones as for a new condition; the on flags and theta
        // values stay 0 from the initialisation of media.
        std::strcpy(media.divideDirection, "1");
        media.divideLimit = 30.0f;
        media.divideAngle = 20.0f;
        std::strcpy(media.dividePosition, "1");
        media.divideLength = 10.0f;
        err = AddCondition(type, i, 0, &media);
    }
    if (err) DeleteDOMTree(type);
    return err;
}

// ---- Items --------------------------------------------------------------------

DOMElement FindConditionItem(int16_t type, int32_t n, int32_t m, int16_t item, int32_t* err) {
    // The table row gives the element name and the level, and the level decides whether the
    // condition or the pass is searched. An item that the row lacks and one that the document
    // lacks both give kDOMNotFoundErr.
    const ConditionItemRecord* record = RecordOf(item);
    int32_t code = 0;
    DOMElement element = nullptr;
    if (!record) {
        code = kDOMNotFoundErr;
    } else {
        DOMElement parent = record->level == 1 ? ConditionOf(type, n, &code) : PassOf(type, n, m, &code);
        if (parent && !(element = DOMTree::FirstChild(parent, record->element))) code = kDOMNotFoundErr;
    }
    if (err) *err = code;
    return element;
}

int32_t GetConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, char* buffer, std::size_t size) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    // Nothing is written when the item is missing, so set the buffer beforehand or test the code.
    if (element) CopyTextField(buffer, size, element->value.GetText(), DocumentEncoding());
    return err;
}

int32_t GetShortConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, int16_t* value) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    // The code returned covers the lookup alone: a text without a leading number still returns 0
    // and leaves value as it was.
    if (element) ParseConditionShort(element->value.GetText(), value);
    return err;
}

int32_t GetFloatConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, float* value) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    if (element) ParseConditionFloat(element->value.GetText(), value);
    return err;
}

int32_t GetCharConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, char* value, std::size_t size) {
    return GetConditionItemValue(type, n, m, item, value, size);
}

// A text that breaks off early is no error: the values the scan reached are stored, the others
// keep what the caller put there, and the result is 0. The other group getters work the same way.
int32_t GetThetaConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, bool* on, float values[7]) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    if (!element) return err;
    int flag = -1;
    float v[7] = {};
    const int fields = ConditionScan(element->value.GetText(), GroupItemFormatOf(kItemThetaGroup, type)->scan, &flag,
                                     &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    if (fields >= 1 && (flag == 0 || flag == 1) && on) *on = flag == 1;
    // fields counts the flag too: "Available=1,[0.5][1.0]" gives 3, so values 0 and 1 are set.
    // With the six-band format fields ends at 7 and the seventh value stays untouched.
    for (int i = 0; i + 1 < fields; ++i)
        if (values) values[i] = v[i];
    return 0;
}

int32_t GetDivideConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, bool* on, char* direction,
                                    float* limit, float* angle, char* position, float* length) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    if (!element) return err;
    int flag = -1, dir = 0, pos = 0;
    float lim = 0, ang = 0, len = 0;
    const int fields = ConditionScan(element->value.GetText(), GroupItemFormatOf(kItemDivideGroup, type)->scan, &flag,
                                     &dir, &lim, &ang, &pos, &len);
    if (fields >= 1 && (flag == 0 || flag == 1) && on) *on = flag == 1;
    // direction and position need room for at least 12 bytes: the longest int, -2147483648, has 11
    // characters plus the terminator.
    if (fields >= 2 && direction) std::snprintf(direction, 12, "%d", dir);
    if (fields >= 3 && limit) *limit = lim;
    if (fields >= 4 && angle) *angle = ang;
    if (fields >= 5 && position) std::snprintf(position, 12, "%d", pos);
    if (fields >= 6 && length) *length = len;
    return 0;
}

int32_t GetFluteConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, uint8_t* on, float* z,
                                   int16_t* press, int16_t* angle) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    if (!element) return err;
    int flag = -1;
    float zv = 0;
    short pv = 0, av = 0;
    const int fields =
        ConditionScan(element->value.GetText(), GroupItemFormatOf(kItemFluteGroup, type)->scan, &flag, &zv, &pv, &av);
    if (fields >= 1 && (flag == 0 || flag == 1) && on) *on = static_cast<uint8_t>(flag);
    if (fields >= 2 && z) *z = zv;
    if (fields >= 3 && press) *press = pv;
    if (fields >= 4 && angle) *angle = av;
    return 0;
}

int32_t GetPerfCutConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, uint8_t* on, int16_t* lineType,
                                     float* a, float* b, float* spacing) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    if (!element) return err;
    int flag = -1;
    short lt = 0;
    float av = 0, bv = 0, sv = 0;
    const int fields = ConditionScan(element->value.GetText(), GroupItemFormatOf(kItemPerfGroup, type)->scan, &flag,
                                     &lt, &av, &bv, &sv);
    // A flag other than 0 or 1 leaves on unchanged but does not keep the values after it from
    // being stored. "Available=0,[1][10][0][5.0]" gives 0, line type 1, then 10, 0 and 5.
    if (fields >= 1 && (flag == 0 || flag == 1) && on) *on = static_cast<uint8_t>(flag);
    if (fields >= 2 && lineType) *lineType = lt;
    if (fields >= 3 && a) *a = av;
    if (fields >= 4 && b) *b = bv;
    if (fields >= 5 && spacing) *spacing = sv;
    return 0;
}

// Replaces the text of an existing item. A missing item is reported with the code of the lookup
// and not created.
int32_t SetConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, const char* text) {
    int32_t err = 0;
    DOMElement element = FindConditionItem(type, n, m, item, &err);
    if (!element) return err;
    return GetConditionDocument(type)->UpdateElementText(element, text);
}

namespace {
// Takes the element name and level from the caller instead of the item table, so it does not
// depend on the dialog type in force. For level 1 the condition is searched and m plays no part.
DOMElement TagElement(int16_t type, int32_t n, int32_t m, int16_t level, const char* element, int32_t* err) {
    DOMElement parent = level == 1 ? ConditionOf(type, n, err) : PassOf(type, n, m, err);
    if (!parent) return nullptr;
    DOMElement found = DOMTree::FirstChild(parent, element);
    if (!found && err) *err = kDOMNotFoundErr;
    return found;
}
}  // namespace

int32_t GetTagValue(int16_t type, int32_t n, int32_t m, int16_t level, const char* element, char* buffer,
                    std::size_t size) {
    int32_t err = 0;
    DOMElement found = TagElement(type, n, m, level, element, &err);
    if (found) CopyTextField(buffer, size, found->value.GetText(), DocumentEncoding());
    return err;
}

int32_t SetTagValue(int16_t type, int32_t n, int32_t m, int16_t level, const char* element, const char* text) {
    int32_t err = 0;
    DOMElement found = TagElement(type, n, m, level, element, &err);
    if (!found) return err;
    return GetConditionDocument(type)->UpdateElementText(found, text);
}
