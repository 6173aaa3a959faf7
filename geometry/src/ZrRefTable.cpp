// Reference maps: arts gathered under text keys with a registration order and
// a cut order, the traces that visit them, and the process-wide table that
// owns the maps and names the maps of the library's roles.
#include "ZrInternal.h"

#include <algorithm>
#include <charconv>
#include <cstring>

// ---------------------------------------------------------------- entries

CZrRefMapArt::CZrRefMapArt(CZrArt* art) { AddArt(art); }

CZrRefMapArt::~CZrRefMapArt() = default;

// A null art takes a place in the list but has no count to raise. The same art added twice is
// listed and counted twice. The result is the new length of the list.
int64_t CZrRefMapArt::AddArt(CZrArt* art) {
    arts_.push_back(art);
    if (art) ++art->refCount;
    return static_cast<int64_t>(arts_.size());
}

// Kind 1 copies the text with its terminator, so the caller's buffer may go afterwards, and null
// clears the text. The copy is complete before the old text is released. Another kind records just
// the kind and leaves the stored text alone.
void CZrRefMapArt::SetUserField(int16_t kind, const void* pointer) {
    if (kind == 1) {
        const char* text = static_cast<const char*>(pointer);
        if (text) {
            size_t n = std::strlen(text);
            auto copy = std::make_unique<char[]>(n + 1);
            std::memcpy(copy.get(), text, n + 1);
            user_ = std::move(copy);
        } else {
            user_.reset();
        }
    }
    userKind_ = kind;
}

// Compares addresses without reading through them, so the arts may already have been freed. Each
// listing of a dead art goes, duplicates included.
void CZrRefMapArt::Forget(const std::unordered_set<const CZrArt*>& dead) {
    std::erase_if(arts_, [&](CZrArt* a) { return dead.count(a) != 0; });
}

// ---------------------------------------------------------------- one map

void CZrRefMapMng::AddArtInfo(const std::string& key, std::unique_ptr<CZrRefMapArt> entry) {
    // A key already present keeps its entry and its place in both orders.
    auto [pos, inserted] = entries_.emplace(key, std::move(entry));
    if (!inserted) return;
    // The orders hold iterators into entries_, and new entries go to the front: adding A, B, C
    // gives C, B, A.
    orgOrder_.push_front(pos);
    cutOrder_.push_front(pos);
}

// The position is counted after the key has been taken out. Moving A to 2 in A B C D first leaves
// B C D and then gives B C A D. Zero or less means the front, and a position past the remaining
// keys means the end. A key missing from the cut order is put back into it.
bool CZrRefMapMng::ChangeCutOrder(const std::string& key, int32_t position) {
    Pos pos = entries_.find(key);
    if (pos == entries_.end()) return false;
    auto it = std::find(cutOrder_.begin(), cutOrder_.end(), pos);
    if (it != cutOrder_.end()) cutOrder_.erase(it);
    if (position <= 0) cutOrder_.push_front(pos);
    else if (static_cast<size_t>(position) >= cutOrder_.size()) cutOrder_.push_back(pos);
    else cutOrder_.insert(cutOrder_.begin() + position, pos);
    return true;
}

// Rebuilds both orders from the numbered keys alone; other entries stay in the map but no longer
// appear in either order. Gaps are passed over without using up count: with T1, T3, T4 and a count
// of 2, the orders become T3, T1, the higher number in front. A count of zero or less leaves both
// empty.
void CZrRefMapMng::RegistTileOrder(const std::string& prefix, int32_t count) {
    orgOrder_.clear();
    cutOrder_.clear();
    if (count <= 0) return;
    // The search for prefix1, prefix2, ... ends at the largest number present,
    // so that too few keys cannot make it run forever.
    long maxN = 0;
    // Keys sharing a prefix lie side by side in the sorted map, so the first key without it ends
    // the scan.
    for (auto it = entries_.lower_bound(prefix); it != entries_.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0) break;
        const char* first = key.data() + prefix.size();
        const char* last = key.data() + key.size();
        long n = 0;
        auto [end, ec] = std::from_chars(first, last, n);
        // The round trip through to_string rejects forms such as T01, because the search below
        // builds T1 and would not find it. Trailing text and numbers too large for a long are
        // rejected as well.
        if (ec == std::errc() && end == last && n > maxN && std::to_string(n) == std::string(first, last)) maxN = n;
    }
    int32_t found = 0;
    for (long n = 1; n <= maxN && found < count; ++n) {
        Pos pos = entries_.find(prefix + std::to_string(n));
        if (pos == entries_.end()) continue;
        orgOrder_.push_front(pos);
        cutOrder_.push_front(pos);
        ++found;
    }
}

void CZrRefMapMng::InitializeCutOrder() {
    for (size_t i = 0; i < orgOrder_.size(); ++i) {
        if (i < cutOrder_.size()) cutOrder_[i] = orgOrder_[i];
        else cutOrder_.push_back(orgOrder_[i]);
    }
}

// Returns the new state, 1 for reversed. A second call with no change in between restores the
// order.
int32_t CZrRefMapMng::ReverseCutOrder() {
    std::reverse(cutOrder_.begin(), cutOrder_.end());
    reversed_ = reversed_ ? 0 : 1;
    return reversed_;
}

// On false none of the outputs is written. For an entry without user text, hasText becomes false
// and text keeps its old value.
bool CZrRefMapMng::GetInfoAtCutOrder(int16_t position, std::string* key, std::string* text, bool* hasText) {
    if (position < 0 || static_cast<size_t>(position) >= cutOrder_.size()) return false;
    Pos pos = cutOrder_[position];
    *key = pos->first;
    const char* user = pos->second->GetUserField();
    *hasText = user != nullptr;
    if (user) *text = user;
    return true;
}

// Both orders point into entries_, so they must be emptied together with it.
void CZrRefMapMng::ClearArtInfo() {
    orgOrder_.clear();
    cutOrder_.clear();
    entries_.clear();
}

// ---------------------------------------------------------------- the table

namespace {
// Number of ZrForgetBatch objects alive; above zero, forgotten arts are collected instead of being
// removed at once.
int g_batchDepth = 0;
std::unordered_set<const CZrArt*>& Pending() {
    // Allocated and not deleted, so the set can still be used while static objects are destroyed
    // at exit.
    static auto* pending = new std::unordered_set<const CZrArt*>;
    return *pending;
}

// Visits the arts of one entry, groups and compounds expanded to their paths.
template <class F>
void VisitEntry(const CZrRefMapArt& entry, int32_t expand, F&& visit) {
    const std::vector<CZrArt*> arts = entry.Arts();  // visitors may register more arts
    CZrArtCmd cmd;
    for (CZrArt* art : arts) {
        short type = 0;
        Exception(cmd.GetArtType(art, &type));
        // With expand at 0 a group or compound is handed to the visitor as one art.
        if ((type == kZrGroup || type == kZrCompound) && expand) ZrWalkPaths(art, visit);
        else visit(art);
    }
}

// Mask 0 selects every entry; otherwise one shared bit is enough, so mask 0x03 selects an entry
// flagged 0x02.
bool Selected(uint8_t mask, const CZrRefMapArt& entry) { return mask == 0 || (entry.GetRefFlag() & mask) != 0; }

// The entry under key, or null.
CZrRefMapArt* EntryOf(CZrRefMapMng& m, const std::string& key) {
    auto pos = m.FindArtInfo(key);
    return pos == m.GetRefMapInfoBottomIter() ? nullptr : pos->second.get();
}
}  // namespace

ZrForgetBatch::ZrForgetBatch() { ++g_batchDepth; }

// Batches nest, and only the outermost one does the removal. The pending set is swapped out first,
// so it is already empty while the maps are being searched.
ZrForgetBatch::~ZrForgetBatch() {
    if (--g_batchDepth == 0 && !Pending().empty()) {
        std::unordered_set<const CZrArt*> dead;
        dead.swap(Pending());
        CZrRefTable::ReferInstance()->ForgetArts(dead);
    }
}

// Forgetting one art searches the entries of all maps, so deleting many inside a ZrForgetBatch
// costs one search instead of one for each.
void ZrForgetArt(const CZrArt* art) {
    if (g_batchDepth > 0) {
        Pending().insert(art);
        return;
    }
    CZrRefTable::ReferInstance()->ForgetArts({art});
}

CZrRefTable* CZrRefTable::ReferInstance() {
    static CZrRefTable* instance = new CZrRefTable;
    return instance;
}

CZrRefTable::~CZrRefTable() { ClearRefTable(); }

// Checks the number for the callers and throws on a bad one. Methods that use it outside ZrFramed
// pass that exception on to their own caller.
CZrRefMapMng& CZrRefTable::Map(int16_t map) {
    if (map < 0 || static_cast<size_t>(map) >= maps_.size())
        throw std::out_of_range("reference map number names no map");
    return *maps_[map];
}

// An entry that loses its last art stays in its map and keeps its key, its flag and its place in
// the orders.
void CZrRefTable::ForgetArts(const std::unordered_set<const CZrArt*>& dead) {
    for (auto& map : maps_)
        for (auto& [key, entry] : map->AllEntries()) entry->Forget(dead);
}

void CZrRefTable::CreateRefMap(int16_t* map) {
    if (maps_.size() >= 0x7FFF) throw std::bad_alloc();  // the number would not fit its 16 bits
    maps_.push_back(std::make_unique<CZrRefMapMng>());
    *map = static_cast<int16_t>(maps_.size() - 1);
}

void CZrRefTable::ClearRefTable() { maps_.clear(); }

// Map is called for its range check alone. The maps behind the erased one move down: after
// clearing 1 of 0 to 3, the old 2 answers to 1 and the old 3 to 2.
void CZrRefTable::ClearSpecificRefTable(int16_t map) {
    Map(map);
    maps_.erase(maps_.begin() + map);
}

// The flag counts only when the key is new. A further art under the same key joins the entry,
// which keeps its flag.
void CZrRefTable::AddRefMapData(int16_t map, const std::string& key, uint8_t flag, CZrArt* art) {
    CZrRefMapMng& m = Map(map);
    if (CZrRefMapArt* existing = EntryOf(m, key)) {
        existing->AddArt(art);
        return;
    }
    auto entry = std::make_unique<CZrRefMapArt>(art);
    entry->SetRefFlag(flag);
    m.AddArtInfo(key, std::move(entry));
}

// Zero means either an unknown key or an entry whose flag is 0.
uint8_t CZrRefTable::FindRefMapInfo(int16_t map, const std::string& key) {
    CZrRefMapArt* entry = EntryOf(Map(map), key);
    return entry ? entry->GetRefFlag() : 0;
}

void CZrRefTable::SetRefMapInfo(int16_t map, const std::string& key, uint8_t flag) {
    if (CZrRefMapArt* entry = EntryOf(Map(map), key)) entry->SetRefFlag(flag);
}

char* CZrRefTable::GetRefMapUserInfo(int16_t map, const std::string& key) {
    CZrRefMapArt* entry = EntryOf(Map(map), key);
    return entry ? entry->GetUserField() : nullptr;
}

void CZrRefTable::SetRefMapUserInfo(int16_t map, const std::string& key, int16_t kind, const void* pointer) {
    if (CZrRefMapArt* entry = EntryOf(Map(map), key)) entry->SetUserField(kind, pointer);
}

// For kind 1 each entry gets its own copy of the text.
void CZrRefTable::SetAllRefMapUserInfo(int16_t map, int16_t kind, const void* pointer) {
    for (auto& [key, entry] : Map(map).AllEntries()) entry->SetUserField(kind, pointer);
}

int32_t CZrRefTable::GetRefMapArtCount(int16_t map) { return Map(map).GetMapSize(); }

int64_t CZrRefTable::ChangeRefMapCutOrder(int16_t map, const std::string& key, int32_t position) {
    return Map(map).ChangeCutOrder(key, position) ? 0 : -1;
}

int64_t CZrRefTable::RegistRefMapTileOrder(const std::string& prefix, int32_t count) {
    // Without a tile map there is nothing to order, and -1 tells the caller so.
    if (GetTileIndexNo() == -1) return -1;
    Map(GetTileIndexNo()).RegistTileOrder(prefix, count);
    return 0;
}

void CZrRefTable::InitializeRefMapCutOrder() {
    for (auto& map : maps_) map->InitializeCutOrder();
}

int32_t CZrRefTable::ReverseRefMapCurOrder(int16_t map) { return Map(map).ReverseCutOrder(); }

int32_t CZrRefTable::IsReverseRefMapCurOrder(int16_t map) { return Map(map).IsReversed(); }

bool CZrRefTable::GetInfoAtCutOrder(int16_t map, int16_t position, std::string* key, std::string* text, bool* hasText) {
    return Map(map).GetInfoAtCutOrder(position, key, text, hasText);
}

// ---------------------------------------------------------------- traces

uint64_t CZrRefTable::RefMapTableTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor, int32_t expand) {
    return ZrFramed([&] {
        // The order is copied because a visitor may register entries, which would change the order
        // during the walk. The copied iterators survive insertions into the map, but not the
        // removal of their entries.
        const auto order = Map(map).CutOrder();
        for (auto pos : order)
            if (Selected(mask, *pos->second))
                VisitEntry(*pos->second, expand, [&](CZrArt* art) { Exception(visitor(data, art)); });
    });
}

uint64_t CZrRefTable::RefMapTableTraceWithInfo(int16_t map, uint8_t mask, void* data, ZrVisitorWithInfo visitor,
                                               int32_t expand) {
    return ZrFramed([&] {
        const auto order = Map(map).CutOrder();
        for (auto pos : order)
            if (Selected(mask, *pos->second)) {
                // The pointer is borrowed from the entry and goes to the visitor with each of its
                // arts. It holds until the entry's text is set again.
                void* field = pos->second->GetUserField();
                VisitEntry(*pos->second, expand, [&](CZrArt* art) { Exception(visitor(data, art, field)); });
            }
    });
}

uint64_t CZrRefTable::RefMapTablePathTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor) {
    return ZrFramed([&] {
        const auto order = Map(map).CutOrder();
        for (auto pos : order)
            if (Selected(mask, *pos->second)) {
                // Arts go to the visitor just as they were registered, with no expansion of groups
                // or compounds.
                const std::vector<CZrArt*> arts = pos->second->Arts();
                for (CZrArt* art : arts) Exception(visitor(data, art));
            }
    });
}

// Visits one art per entry, the newest, without a mask or expansion. Entries whose arts have all
// been forgotten are skipped.
uint64_t CZrRefTable::RefMapTableUniqTrace(int16_t map, void* data, ZrVisitor visitor) {
    return ZrFramed([&] {
        const auto order = Map(map).CutOrder();
        for (auto pos : order)
            if (pos->second->HasArts()) Exception(visitor(data, pos->second->Newest()));
    });
}

uint64_t CZrRefTable::RefMapTableMatchTrace(int16_t map, const std::string& key, uint8_t mask, void* data,
                                            ZrVisitor visitor, int32_t expand) {
    return ZrFramed([&] {
        CZrRefMapArt* entry = EntryOf(Map(map), key);
        if (!entry) return;
        // Unlike in Selected, mask 0 matches nothing here, so a found entry then yields this code.
        // An unknown key is no error and visits nothing.
        if ((entry->GetRefFlag() & mask) == 0) Exception(ZrCode(5, 16));
        VisitEntry(*entry, expand, [&](CZrArt* art) { Exception(visitor(data, art)); });
    });
}

// Handles one entry per call. State 0 starts at the front, and the call sets 1 while entries
// remain or 2 at the end, so three selected entries give 1, 1, 2. The place is kept in
// orderResume_, one value for the whole table, so two such traces cannot be interleaved.
uint64_t CZrRefTable::RefMapTableOrderTrace(int16_t map, uint8_t mask, int16_t& state, void* data, ZrVisitor visitor,
                                            int32_t expand) {
    return ZrFramed([&] {
        const auto& order = Map(map).CutOrder();
        size_t at = state == 0 ? 0 : orderResume_;
        if (at >= order.size()) {
            state = 2;
            return;
        }
        CZrRefMapArt& entry = *order[at]->second;
        if (Selected(mask, entry)) {
            VisitEntry(entry, expand, [&](CZrArt* art) { Exception(visitor(data, art)); });
            orderResume_ = at + 1;
            // The size is read again because the visitor may have added entries.
            state = orderResume_ >= Map(map).CutOrder().size() ? 2 : 1;
            return;
        }
        // Place and state are set before the code is reported, so the caller can step past an
        // entry the mask leaves out.
        orderResume_ = at + 1;
        state = orderResume_ >= order.size() ? 2 : 1;
        Exception(ZrCode(6, 16));
    });
}

// Appends to out and keeps what it holds. Only entries with flag bit 0x02 take part, groups and
// compounds are expanded, and the walk does not follow the cut order.
uint64_t CZrRefTable::GetRefMapArt(int16_t map, std::vector<ZRINOUTSTORE>& out) {
    return ZrFramed([&] {
        for (auto& [key, entry] : Map(map).AllEntries())
            if (entry->GetRefFlag() & 0x02) VisitEntry(*entry, 1, [&](CZrArt* art) { out.push_back({art, 0}); });
    });
}

// An unknown key or an entry without bit 0x02 adds nothing and is not an error.
uint64_t CZrRefTable::GetRefMapArt(int16_t map, const std::string& key, std::vector<ZRINOUTSTORE>& out) {
    return ZrFramed([&] {
        CZrRefMapArt* entry = EntryOf(Map(map), key);
        if (entry && (entry->GetRefFlag() & 0x02)) VisitEntry(*entry, 1, [&](CZrArt* art) { out.push_back({art, 0}); });
    });
}
