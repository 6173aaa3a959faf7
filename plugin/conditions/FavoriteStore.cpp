// The favourites document's lists. One table says each kind's element names,
// so reading and writing cannot disagree about them. Titles are read back cut
// on a character boundary of the system encoding.
#include "conditions/FavoriteStore.h"

#include "conditions/ConditionDocuments.h"
#include "core/Utilities.h"

#include <cstring>
#include <string>

namespace {

// Moves single favourites between FavoriteSet records and the favourites document held in memory.
// The kind number picks a row of the table below, and that row names the list element under the
// root, the entry element repeated inside it and the text children of each entry. AddFavorite
// builds an entry through the row, while GetFavoriteCount and GetFavorite take it apart through
// the same row, so a reader asks for the count first and then fetches by index.
struct FavoriteKind {
    const char* list;
    const char* entry;
    const char* first;
    const char* second;  // nullptr for layer kinds
    const char* name;
};

// The position of a row is its kind number. MediaFile.cpp uses the same number to index
// g->FavoriteLists, so reordering rows would load entries into the wrong lists.
const FavoriteKind kFavoriteKinds[kFavoriteListCount] = {
    {"ColorToolList", "ColorTool", "FillTitle", "StrokeTitle", "Tool"},
    {"ColorMediaList", "ColorMedia", "FillTitle", "StrokeTitle", "Media"},
    {"LayerToolList", "LayerTool", "LayerTitle", nullptr, "Tool"},
    {"LayerMediaList", "LayerMedia", "LayerTitle", nullptr, "Media"},
};

}  // namespace

// The second parameter is ignored: a new entry goes after the existing ones. The first error skips
// the remaining appends and is returned.
int32_t AddFavorite(int16_t kind, int32_t, const FavoriteSet* entry) {
    if (kind < 0 || kind >= kFavoriteListCount || !entry) return 0;
    DOMTree* doc = GetConditionDocument(kFavoriteDocument);
    DOMElement root = ConditionDocumentRoot(doc);
    if (!doc) return kDOMNotFoundErr;
    if (!root) return kDOMNullElementErr;
    const FavoriteKind& k = kFavoriteKinds[kind];
    DOMElement list = DOMTree::FirstChild(root, k.list);
    int32_t err = list ? 0 : doc->AppendChildByText(root, k.list, "", &list);
    DOMElement item = nullptr;
    if (!err) err = doc->AppendChildByText(list, k.entry, "", &item);
    // strnlen stops at the field's size, so a title that fills its array without a terminator is
    // copied whole and not read past.
    auto field = [](const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); };
    if (!err)
        err =
            doc->AppendChildByText(item, k.first, field(entry->FirstTitle, sizeof entry->FirstTitle).c_str(), nullptr);
    if (!err && k.second)
        err = doc->AppendChildByText(item, k.second, field(entry->SecondTitle, sizeof entry->SecondTitle).c_str(),
                                     nullptr);
    if (!err) err = doc->AppendChildByText(item, k.name, field(entry->Name, sizeof entry->Name).c_str(), nullptr);
    return err;
}

int32_t GetFavorite(int16_t kind, int32_t n, FavoriteSet* entry) {
    if (kind < 0 || kind >= kFavoriteListCount || !entry) return kDOMNotFoundErr;
    DOMTree* doc = GetConditionDocument(kFavoriteDocument);
    DOMElement root = ConditionDocumentRoot(doc);
    if (!root) return kDOMNotFoundErr;
    const FavoriteKind& k = kFavoriteKinds[kind];
    DOMElement list = DOMTree::FirstChild(root, k.list);
    // Distinct from kDOMNotFoundErr, so a caller can tell a list that was never created from an
    // index past its end.
    if (!list) return 1;
    DOMElement item = nullptr;
    if (int32_t err = doc->GetNthElement(list, k.entry, n, &item)) return err;
    auto read = [item](const char* tag, char* field, std::size_t size) {
        DOMElement e = DOMTree::FirstChild(item, tag);
        // A missing child element reads as an empty text, not as an error.
        CopyTextField(field, size, e ? e->value.GetText() : "", SystemEncodingForLanguage(CurrentUILanguage()));
    };
    *entry = FavoriteSet{};
    read(k.first, entry->FirstTitle, sizeof entry->FirstTitle);
    if (k.second) read(k.second, entry->SecondTitle, sizeof entry->SecondTitle);
    read(k.name, entry->Name, sizeof entry->Name);
    return 0;
}

// A bad kind, a missing list and a failed count all give 0, so a loop up to the count just does
// not run.
int32_t GetFavoriteCount(int16_t kind) {
    if (kind < 0 || kind >= kFavoriteListCount) return 0;
    DOMTree* doc = GetConditionDocument(kFavoriteDocument);
    DOMElement list = DOMTree::FirstChild(ConditionDocumentRoot(doc), kFavoriteKinds[kind].list);
    int32_t count = 0;
    if (!list || doc->GetElementCount(list, kFavoriteKinds[kind].entry, &count) != 0) return 0;
    return count;
}
