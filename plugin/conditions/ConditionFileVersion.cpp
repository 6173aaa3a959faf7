// Loading, saving and importing condition files of every format version.
// Every upgrade decision reads the version of the file loaded last (the
// store's gFileVersion), never a version stored in a document.
#include "conditions/ConditionFileVersion.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "core/ConditionTypes.h"
#include "core/Globals.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Brings condition files of older formats up to the present set of elements, either into a type's
// own slot (LoadConditionFile) or into a document that is already filled (ImportDOMTree). A load
// replaces the slot's document, reads the version, then adds or rewrites elements pass by pass
// according to type and version. An import works on a temporary tree and moves its conditions over
// one by one. The steps append without looking for an existing element, so each must run once per
// loaded file.
constexpr const char* kCutCondition = "CutCondition";
constexpr const char* kPass = "Condition";

// Stays 0 when there is no document or root, and 0 counts as older than 5 in the callers' tests.
long LoadedVersion(DOMTree* doc) {
    long v = 0;
    DOMElement root = nullptr;
    if (doc && doc->GetDocumentElement(&root) == 0) doc->GetAttribute(root, "version", &v);
    return v;
}

// Returns direct children only, in document order, and an empty list for a null parent. The
// pointers are a snapshot owned by the tree, so callers can move elements out of the parent while
// looping over the result.
std::vector<DOMElement> ChildrenOf(DOMElement parent, const char* tag) {
    std::vector<DOMElement> out;
    if (!parent) return out;
    for (const auto& child : parent->children)
        if (child->value.Tag() == tag) out.push_back(child.get());
    return out;
}

// Appends an element with that text to every pass of one condition.
int32_t AppendToPasses(DOMTree* doc, DOMElement condition, const char* tag, const char* text) {
    for (DOMElement pass : ChildrenOf(condition, kPass))
        if (int32_t err = doc->AppendChildByText(pass, tag, text, nullptr)) return err;
    return 0;
}

// Stops at the first error; passes handled before it keep their new element.
int32_t AppendToEveryPass(DOMTree* doc, const char* tag, const char* text) {
    for (DOMElement condition : ChildrenOf(ConditionDocumentRoot(doc), kCutCondition))
        if (int32_t err = AppendToPasses(doc, condition, tag, text)) return err;
    return 0;
}

// The match is exact, and any other text gives "10". That includes a number, so a second run would
// turn "20" into "10".
const char* NewCoatingThickness(const std::string& old) {
    if (old == "<Thick>") return "30";
    if (old == "<Slightly Thick>") return "25";
    if (old == "<Normal>") return "20";
    if (old == "<Slightly Thin>") return "15";
    return "10";
}

// Old coating files: an atomization pressure and numeric coating thicknesses.
int32_t UpgradeCoatingCondition(DOMTree* doc, DOMElement condition) {
    for (DOMElement pass : ChildrenOf(condition, kPass)) {
        if (int32_t err = doc->AppendChildByText(pass, "AtomizationPress", kUpgradeAtomizationPressText, nullptr))
            return err;
        DOMElement thickness = DOMTree::FirstChild(pass, "CoatingThickness");
        if (!thickness) return kDOMNotFoundErr;
        if (int32_t err = doc->UpdateElementText(thickness, NewCoatingThickness(thickness->value.Text()))) return err;
    }
    return 0;
}

// Two linear ranges: levels 1 to 14 give 20 to 150 in steps of 10, levels 15 to 31 give 200 to
// 1000 in steps of 50. Level 3 becomes 40 and level 16 becomes 250; a level outside both comes
// back unchanged.
int FlatBedPressure(int level) {
    if (level >= 1 && level <= 14) return 10 * level + 10;
    if (level >= 15 && level <= 31) return 50 * (level - 15) + 200;
    return level;
}

// Besides the type's own root name, two older names pass: the VR one for kVR4Type, but only during
// a conversion, and the KT one for kKT6CutType in both modes.
bool AcceptedRoot(int16_t type, const std::string& tag, bool conversion) {
    char own[kTextSize + 32];
    GetConditionRootName(type, own, sizeof own);
    if (tag == own) return true;
    if (conversion && type == kVR4Type && tag == "VRCutConditionList") return true;
    return type == kKT6CutType && tag == "KTCutConditionList";
}

// Loads `path` into a temporary document whose root must be one the type accepts.
int32_t LoadTemporary(int16_t type, const char* path, bool conversion, std::unique_ptr<DOMTree>& temp) {
    // The caller's unique_ptr owns the tree even when an error is returned, so early returns need
    // no cleanup.
    temp = std::make_unique<DOMTree>();
    temp->Initialize();
    if (int32_t err = temp->Load(path)) return err;
    DOMElement root = ConditionDocumentRoot(temp.get());
    if (!root || !AcceptedRoot(type, root->value.Tag(), conversion)) return kQVCutConditionFormatErr;
    return 0;
}

// Makes a moved-in condition's name unique in the type's document.
void UniqueName(int16_t type, DOMTree* temp, DOMElement condition) {
    DOMElement name = DOMTree::FirstChild(condition, "Name");
    if (!name) return;
    char text[256];
    std::strncpy(text, name->value.GetText(), sizeof text - 1);
    // strncpy writes no terminator when the name fills the buffer.
    text[sizeof text - 1] = '\0';
    // The name element is rewritten from the buffer only when the check reports an overlap.
    // Callers append each condition before checking the next, so names from the same file are
    // compared with each other too.
    if (CheckCutConditionName(type, text, kConditionNameLimit + 1) == kQVOverlapedMediaNameErr)
        temp->UpdateElementText(name, text);
}

}  // namespace

// Writes the model's file version, whatever version the document was loaded with.
int32_t WriteDOMTree2XMLFile(int16_t type, const char* path) {
    DOMTree* doc = GetConditionDocument(type);
    if (!doc || !g) return kDOMNotFoundErr;
    return doc->Save(g->Model.CutConditionFileVer, path);
}

// Skips only version 5 exactly; the callers here test for an older version first.
int32_t ConvertDOMTreeVer5(DOMTree* tree) {
    if (LoadedVersion(tree) == 5) return 0;
    return AppendToEveryPass(tree, "PerfCut", kUpgradePerfCutText);
}

// Whatever the slot held is gone once this starts, and after an error the slot is empty. Types
// without a case below, other than the two KT types handled before the switch, load unchanged.
int32_t LoadConditionFile(int16_t type, const char* path, int32_t (*saveConverted)(int16_t type)) {
    int32_t err = DOMTreeInitialize(type);
    DOMTree* doc = GetConditionDocument(type);
    if (!err) err = doc->Load(path);
    if (!err) {
        // Read once, before any conversion: the VR4 branch replaces the document with one whose
        // root carries the model's version, while the later tests still need the version of the
        // file.
        const long v = LoadedVersion(doc);
        if ((type == kKTType || type == kKT6CutType) && v == 1)
            err = AppendToEveryPass(doc, "DivideCut", kUpgradeDivideCutText);
        if ((type == kKTType || type == kKT6CutType) && v == 2) err = ConvertDOMTreeVer5(doc);
        switch (type) {
            case kVRType:
            case kPZNType:
            case kVRHSType:
            case kKTJType:
            case kEVRHSType:
            case kVRHS4Type:
            case kKT48Type:
            case kVRNBType:
                if (!err && v < 5) err = ConvertDOMTreeVer5(doc);
                break;
            case kVR4Type: {
                DOMElement root = ConditionDocumentRoot(doc);
                if (!err && root && root->value.Tag() == "VRCutConditionList") {
                    ConvertDoMTree(type, path);
                    // Renaming comes before the callback so that a save made there holds the new
                    // tool names.
                    ChangeVR4ToolName(type);
                    if (saveConverted) saveConverted(type);
                    // ConvertDoMTree freed the document that doc and root pointed to.
                    doc = GetConditionDocument(type);
                }
                if (!err && v < 5 && doc) err = ConvertDOMTreeVer5(doc);
                break;
            }
            case kDKTType:
                if (!err && (v == 1 || v == 2))
                    for (DOMElement condition : ChildrenOf(ConditionDocumentRoot(doc), kCutCondition))
                        if ((err = UpgradeCoatingCondition(doc, condition))) break;
                break;
            case kKTWCutType:
                if (!err) ConvertDOMTreeVerForKTW(doc);
                if (!err && v < 5) err = ConvertDOMTreeVer5(doc);
                break;
            default: break;
        }
    }
    if (err) DeleteDOMTree(type);
    return err;
}

// Reads the file a second time into a temporary tree and moves its conditions under a new root
// with the type's own name. The slot must already be occupied; after a later error it keeps the
// new document with the conditions moved so far.
int32_t ConvertDoMTree(int16_t type, const char* path) {
    if (!GetConditionDocument(type)) return kDOMNotFoundErr;
    if (int32_t err = DOMTreeInitialize(type)) return err;
    DOMTree* doc = GetConditionDocument(type);
    std::unique_ptr<DOMTree> temp;
    if (int32_t err = LoadTemporary(type, path, true, temp)) return err;
    const long v = LoadedVersion(temp.get());
    DOMElement target = ConditionDocumentRoot(doc);
    for (DOMElement condition : ChildrenOf(ConditionDocumentRoot(temp.get()), kCutCondition)) {
        UniqueName(type, temp.get(), condition);
        if (type != kKTType && v == 2)
            if (int32_t err = AppendToPasses(temp.get(), condition, "DivideCut", kUpgradeDivideCutText)) return err;
        if (int32_t err = doc->AppendChildByElement(target, condition, nullptr)) return err;
    }
    return 0;
}

// Looks only at the Tool of each condition's first pass. Run it once per file: a second run would
// take PIN, already CT4, on to CT6.
int32_t ChangeVR4ToolName(int16_t type) {
    if (type != kVR4Type) return 0;
    static const char* const kOld[][2] = {{"PIN", "CT4"}, {"HLF", "CT5"}, {"CT4", "CT6"}, {"CT5", "CT7"}};
    DOMTree* doc = GetConditionDocument(type);
    for (DOMElement condition : ChildrenOf(ConditionDocumentRoot(doc), kCutCondition)) {
        DOMElement pass = DOMTree::FirstChild(condition, kPass);
        DOMElement tool = DOMTree::FirstChild(pass, "Tool");
        if (!tool) continue;
        for (const auto& pair : kOld) {
            if (tool->value.Text() == pair[0]) {
                doc->UpdateElementText(tool, pair[1]);
                break;  // one mapping per text: PIN becomes CT4, not CT6
            }
        }
    }
    return 0;
}

// Works in stages: u is the format reached so far, and each stage raises it so the next one
// follows in the same call. A file at 2 gets new pressures and bands, then the flute; one at 3
// gets the flute only; other values above 3, and 0, change nothing. The root's version attribute
// is left alone.
int32_t ConvertDOMTreeVerForKTW(DOMTree* tree) {
    DOMElement root = ConditionDocumentRoot(tree);
    if (!root) return kDOMNotFoundErr;
    long u = LoadedVersion(tree);
    const std::vector<DOMElement> conditions = ChildrenOf(root, kCutCondition);
    if (u == 1) {
        u = 2;
        if (!conditions.empty()) {
            // Version 1 files come with six or seven theta bands, and the first pass of the first
            // condition decides for the whole file. Eight converted values, the flag and seven
            // bands, mean the band stage must be skipped.
            DOMElement theta = DOMTree::FirstChild(DOMTree::FirstChild(conditions.front(), kPass), "Theta");
            int flag = 0;
            float t[7];
            if (theta && ConditionScan(theta->value.GetText(), GroupItemFormatOf(kItemThetaGroup, 16)->scan, &flag,
                                       &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6]) == 8)
                u = 3;
        }
    }
    if (u == 2) {
        u = 3;
        for (DOMElement condition : conditions) {
            for (DOMElement pass : ChildrenOf(condition, kPass)) {
                DOMElement unit = DOMTree::FirstChild(pass, "KTWUnit");
                int16_t unitValue = 0;
                // Only passes with unit 1 store a level here; other units keep their Press text.
                if (unit && ParseConditionShort(unit->value.GetText(), &unitValue) && unitValue == 1) {
                    DOMElement press = DOMTree::FirstChild(pass, "Press");
                    int16_t level = 0;
                    if (press && ParseConditionShort(press->value.GetText(), &level) && level >= 1 && level <= 31)
                        tree->UpdateElementText(press, ConditionFormat("%d", FlatBedPressure(level)).c_str());
                }
                DOMElement theta = DOMTree::FirstChild(pass, "Theta");
                int flag = 0;
                // Zeroed because the flag alone is enough for the rewrite, and missing bands then
                // print as 0. Bands 1, 2, 3, 4, 5, 6 become 1, 2, 3, 3, 4, 5, 6.
                float t[6] = {};
                // Six bands, as every type but 16 writes them.
                if (theta && ConditionScan(theta->value.GetText(), GroupItemFormatOf(kItemThetaGroup, -1)->scan, &flag,
                                           &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]) >= 1)
                    // The third radius band becomes two bands of the same value; the flag
                    // is written back as the short this upgrade has always read it as.
                    tree->UpdateElementText(
                        theta, ConditionFormat(GroupItemFormatOf(kItemThetaGroup, 16)->print, static_cast<short>(flag),
                                               t[0], t[1], t[2], t[2], t[3], t[4], t[5])
                                   .c_str());
            }
        }
    }
    if (u == 3) {
        for (DOMElement condition : conditions) {
            for (DOMElement pass : ChildrenOf(condition, kPass)) {
                // Defaults for a pass without these elements. Press is read after the stage above,
                // so level 15 of a unit 1 pass arrives here as 200.
                float z = 0;
                int16_t p = 0;
                DOMElement zPosition = DOMTree::FirstChild(pass, "ZPosition");
                DOMElement press = DOMTree::FirstChild(pass, "Press");
                if (zPosition) ParseConditionFloat(zPosition->value.GetText(), &z);
                if (press) ParseConditionShort(press->value.GetText(), &p);
                DOMElement vcut = DOMTree::FirstChild(pass, "VCutType");
                if (!vcut) return kDOMNotFoundErr;
                // With ZPosition 1.5 and Press 200 the text is "Available=1,[1.5][200][45]".
                const std::string flute = ConditionFormat("Available=%d,[%.1f][%d][%d]", 1, z, p, 45);
                if (int32_t err = tree->InsertElement(vcut, "Flute", flute.c_str(), nullptr)) return err;
            }
        }
    }
    return 0;
}

// Adds to the slot's document, which must exist and keeps its own conditions. After an error
// midway, the conditions already moved stay in it.
int32_t ImportDOMTree(int16_t type, const char* path) {
    DOMTree* doc = GetConditionDocument(type);
    if (!doc) return kDOMNotFoundErr;
    std::unique_ptr<DOMTree> temp;
    if (int32_t err = LoadTemporary(type, path, false, temp)) return err;
    const long v = LoadedVersion(temp.get());
    if (type == kKTWCutType) {
        // Runs on the temporary tree as a whole, since the stages depend on the version at its
        // root, which the conditions lose once moved.
        ConvertDOMTreeVerForKTW(temp.get());
        if (v < 5)
            if (int32_t err = AppendToEveryPass(temp.get(), "PerfCut", kUpgradePerfCutText)) return err;
    }
    DOMElement target = ConditionDocumentRoot(doc);
    if (!target) return kDOMNullElementErr;
    // Remembers the arrivals so that PerfCut goes to them and not to conditions the document
    // already had.
    std::vector<DOMElement> moved;
    for (DOMElement condition : ChildrenOf(ConditionDocumentRoot(temp.get()), kCutCondition)) {
        UniqueName(type, temp.get(), condition);
        if ((type == kKTType || type == kKT6CutType) && v == 2)
            if (int32_t err = AppendToPasses(temp.get(), condition, "DivideCut", kUpgradeDivideCutText)) return err;
        if (type == kDKTType && (v == 1 || v == 2))
            if (int32_t err = UpgradeCoatingCondition(temp.get(), condition)) return err;
        if (int32_t err = doc->AppendChildByElement(target, condition, nullptr)) return err;
        moved.push_back(condition);
    }
    // Indexed by condition type; a 0 means this last step adds no PerfCut.
    static const bool kPerfTypes[kConditionTypeKeyCount] = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0};
    if (type >= 0 && type <= kConditionTypeLast && kPerfTypes[type] && v < 5)
        for (DOMElement condition : moved)
            if (int32_t err = AppendToPasses(doc, condition, "PerfCut", kUpgradePerfCutText)) return err;
    return 0;
}
