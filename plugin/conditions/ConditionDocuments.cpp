// The condition documents' slots in Globals and the names of the types.
// A slot owns its document; deleting or re-creating it frees the old one.
#include "conditions/ConditionDocuments.h"

#include "core/ConditionTypes.h"
#include "core/Utilities.h"

#include <cstdio>
#include <cstring>

// Keeps one document pointer per condition type, plus one for the favourites, in the global state
// g, and builds each root name from the type's key and the pair table. A new document enters its
// slot only once its root and version are set. Re-creating or deleting a slot frees the old tree,
// so pointers fetched earlier from GetConditionDocument, and elements inside that tree, must be
// fetched again.
static_assert(kConditionTypeKeyCount == kConditionTypeLast + 1, "one key per condition type");

const char* ConditionTypeKey(int16_t type) {
    if (type < 0 || type > kConditionTypeLast) return nullptr;
    return kConditionTypeKeys[type];
}

char* GetMachineConditionName(int16_t type, char* name, std::size_t capacity) {
    if (!name || capacity == 0) return name;
    name[0] = '\0';
    const char* key = ConditionTypeKey(type);
    if (!key || !g) return name;
    for (const auto& pair : g->ModelTypeTable) {
        // An empty TypeName ends the table; pairs behind it are not looked at.
        if (!pair.TypeName[0]) break;
        if (std::strcmp(pair.TypeName, key) == 0) {
            CopyTextField(name, capacity, pair.ConditionName);
            break;
        }
    }
    return name;
}

DOMTree* GetConditionDocument(int16_t type) {
    if (!g || type < 0 || type > kFavoriteDocument) return nullptr;
    return g->ConditionDocs[type];
}

DOMElement ConditionDocumentRoot(DOMTree* doc) {
    DOMElement root = nullptr;
    if (!doc || doc->GetDocumentElement(&root) != 0) return nullptr;
    return root;
}

// When no pair matches, the name part is empty and the root is just "CutConditionList".
void GetConditionRootName(int16_t type, char* out, std::size_t capacity) {
    char name[kTextSize] = {};
    GetMachineConditionName(type, name, sizeof name);
    std::snprintf(out, capacity, "%sCutConditionList", name);
}

void DeleteDOMTree(int16_t type) {
    if (!g || type < 0 || type > kFavoriteDocument) return;
    delete g->ConditionDocs[type];
    g->ConditionDocs[type] = nullptr;
}

void DeleteAllConditionDocuments() {
    for (int16_t type = 0; type <= kFavoriteDocument; ++type) DeleteDOMTree(type);
}

// The old document goes first, so a failure leaves the slot empty, not with its former content.
// The local tree is still unowned until the last step, hence the delete on error.
int32_t DOMTreeInitialize(int16_t type) {
    if (!g || type < 0 || type > kFavoriteDocument) return kDOMNotFoundErr;
    DeleteDOMTree(type);
    auto* doc = new DOMTree;
    char rootName[kTextSize + 32];
    GetConditionRootName(type, rootName, sizeof rootName);
    DOMElement root = nullptr;
    int32_t err = doc->Initialize();
    if (!err) err = doc->CreateDocElement(rootName, &root);
    if (!err) err = doc->SetAttribute(root, "version", g->Model.CutConditionFileVer);
    if (err) {
        delete doc;
        return err;
    }
    g->ConditionDocs[type] = doc;
    return 0;
}

int16_t GetCutConditionType() { return g ? g->Model.CurrentConditionType : 0; }
int16_t GetCutConditionDialogType() { return g ? g->Model.ConditionDialogType : 0; }
