// Per-entry cut conditions of the plot dialog's colour and layer tables.
#include "conditions/CutConditionChoice.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "core/ArtTables.h"
#include "core/SettingPredicates.h"
#include "toolkit/WxSuites.h"

#include <cstring>
#include <string>

namespace {

// The condition-name field of entry n of the table in force.
char* EntryName(int32_t n, std::size_t& capacity) {
    // A table counts only if it is allocated and n lies inside its count; otherwise the result is
    // nullptr and capacity is not set. The pointer leads into the table itself, so writing through
    // it changes the entry.
    if (!g || n < 0) return nullptr;
    if (IsGlobalValueColorList()) {
        if (!g->ColorTable || n >= g->ColorTableCount) return nullptr;
        capacity = sizeof g->ColorTable[n].conditionName;
        return g->ColorTable[n].conditionName;
    }
    if (IsGlobalValueLayerList()) {
        if (!g->LayerTable || n >= g->LayerTableCount) return nullptr;
        capacity = sizeof g->LayerTable[n].conditionName;
        return g->LayerTable[n].conditionName;
    }
    return nullptr;
}

// Gives 0 when no table is in force, so the loops over all entries then do nothing.
int32_t EntryCount() {
    if (!g) return 0;
    if (IsGlobalValueColorList()) return g->ColorTable ? g->ColorTableCount : 0;
    if (IsGlobalValueLayerList()) return g->LayerTable ? g->LayerTableCount : 0;
    return 0;
}

// n must lie below EntryCount, which has already checked that the table exists.
bool EntryOn(int32_t n) {
    if (IsGlobalValueColorList()) return g->ColorTable[n].on != 0;
    return g->LayerTable[n].on != 0;
}

// Condition names are kept to 64 bytes; a longer text is cut on a character boundary.
void Store(int32_t n, const char* name) {
    std::size_t capacity = 0;
    char* field = EntryName(n, capacity);
    if (!field) return;
    // The limit includes the terminator: kConditionNameLimit + 1, or the size of the field when
    // that is smaller.
    const std::size_t limit =
        capacity < static_cast<std::size_t>(kConditionNameLimit) + 1 ? capacity : kConditionNameLimit + 1;
    CopyTextField(field, limit, name ? name : "", "UTF-8");
}

bool IsConditionOfCurrentType(const char* name) {
    const int16_t type = GetCutConditionType();
    const int32_t count = GetCutConditionCount(type);
    char buffer[kConditionNameLimit + 2];
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(GetCutConditionName(type, i, buffer, sizeof buffer), name) == 0) return true;
    return false;
}

}  // namespace

const char* GetCutConditionName(int32_t n) {
    std::size_t capacity = 0;
    return EntryName(n, capacity);
}

void SetCutConditionName(int32_t n, const char* name) { Store(n, name); }

void SetCutConditionAll(const char* name) {
    for (int32_t n = 0; n < EntryCount(); ++n) Store(n, name);
}

// Gives every entry the first condition of the type, or the first tool in tool mode. With no
// condition, or in neither mode, name stays empty and the entries are cleared.
void ResetCutConditionAll() {
    std::string name;
    if (IsStateMediaSelectedList()) {
        const int16_t type = GetCutConditionType();
        char buffer[kConditionNameLimit + 2] = {};
        if (GetCutConditionCount(type) > 0) name = GetCutConditionName(type, 0, buffer, sizeof buffer);
    } else if (IsStateToolSelectedList()) {
        // strnlen bounds the read, so a name that fills its field without a terminator is still
        // read correctly.
        name = std::string(g->Model.ToolList[0].Name,
                           strnlen(g->Model.ToolList[0].Name, sizeof g->Model.ToolList[0].Name));
    }
    SetCutConditionAll(name.c_str());
}

void AddCutConditionMenu(ADMListRef list, int32_t& nextId, bool check, const char* name) {
    if (!list || !sADMList || !sADMEntry) return;
    // text is what the user sees and key is what gets compared: tools show a translated message
    // but are matched by their tag. The id goes up only for an entry that was inserted, and nextId
    // is the caller's variable, so a following call can continue the numbering.
    auto add = [&](const char* text, const char* key) {
        ADMEntryRef entry = sADMList->InsertEntry(list, sADMList->NumberOfEntries(list));
        if (!entry) return;
        sADMEntry->SetText(entry, text);
        sADMEntry->SetID(entry, nextId++);
        if (check && name && std::strcmp(key, name) == 0) sADMEntry->Check(entry, true);
    };
    if (IsStateMediaSelectedList()) {
        const int16_t type = GetCutConditionType();
        const int32_t count = GetCutConditionCount(type);
        char buffer[kConditionNameLimit + 2];
        for (int32_t i = 0; i < count; ++i) {
            GetCutConditionName(type, i, buffer, sizeof buffer);
            add(buffer, buffer);
        }
    } else if (IsStateToolSelectedList()) {
        for (const auto& tool : g->Model.ToolList) {
            const std::string tag(tool.Name, strnlen(tool.Name, sizeof tool.Name));
            // The first tool without a name ends the list.
            if (tag.empty()) break;
            add(Tag2Msg(tag.c_str()), tag.c_str());
        }
    }
}

int32_t SelectCutCondition(int32_t n, ADMPoint point) {
    if (!sADMBasic || !sADMBasic->CreateMenu || !sADMList) return 0;
    ADMListRef menu = nullptr;
    if (ADMErr err = sADMBasic->CreateMenu(&menu)) return err;
    int32_t nextId = 1;
    const char* current = GetCutConditionName(n);
    const std::string currentName = current ? current : "";
    AddCutConditionMenu(menu, nextId, true, currentName.c_str());
    ADMErr err = sADMBasic->DisplayMenu(menu, g ? reinterpret_cast<ADMDialogRef>(g->PlotDialog) : nullptr, point);
    if (!err) {
        // Without an active entry the name stays as it was.
        if (ADMEntryRef chosen = sADMList->GetActiveEntry(menu)) {
            char text[256] = {};
            sADMEntry->GetText(chosen, text, sizeof text);
            SetCutConditionName(n, text);
        }
    }
    // Reached after a display error too, so the menu is released on both paths.
    sADMBasic->DestroyMenu(menu);
    return err;
}

// Names are matched exactly, so an entry whose condition was renamed or deleted loses its name;
// CheckCutConditionSelect then reports it if the entry is switched on.
void CheckCutConditionExist() {
    for (int32_t n = 0; n < EntryCount(); ++n) {
        const char* name = GetCutConditionName(n);
        if (name && !IsConditionOfCurrentType(name)) Store(n, "");
    }
}

// True also means that the check does not apply: no Globals, no condition mode, or a list of
// neither colours nor layers.
bool CheckCutConditionSelect() {
    if (!g || !IsStateMediaSelectedList()) return true;
    if (!IsGlobalValueColorList() && !IsGlobalValueLayerList()) return true;
    for (int32_t n = 0; n < EntryCount(); ++n) {
        const char* name = GetCutConditionName(n);
        // Entries switched off for output may stay unnamed.
        if (EntryOn(n) && name && name[0] == '\0') return false;
    }
    return true;
}
