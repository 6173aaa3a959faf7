// The main page's preset rows and their table model, and the main view-model's
// list operations (load, add, rename, copy, delete, reorder, select all). The
// archive export and import are in PresetImportExport.cpp.
#include "ViewModel/PresetListModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Common/Const.h"
#include "Common/LogOut.h"
#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "Data/DataManager.h"
#include "JsonAccess/PresetInfo.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/SchemaVersion.h"

namespace fs = std::filesystem;

namespace ViewModel {

namespace {

using JsonAccess::Data::PresetInfoJson;
using JsonAccess::Data::PresetListInfo;

// Joins the id unchecked. Callers pass one that went through checkedId or that freshPresetId made.
std::string presetPath(const std::string& folder, const std::string& id) {
    return (fs::path(folder) / (id + std::string(Common::Const::JsonExtension))).string();
}

// A version that is missing counts as 0; one that is no number is refused like a newer one.
bool isSupportedVersion(const std::optional<std::string>& version) {
    if (!version) return true;
    return JsonAccess::CheckSchemaVersion(version) == JsonAccess::SchemaCheck::Supported;
}

// True also proves that the id holds a value, which lets callers dereference it afterwards.
bool checkedId(const std::optional<std::string>& id) {
    if (id && Common::PresetUtility::IsPlainFileStem(*id)) return true;
    Common::LogOut::Instance().LogError("preset id refused as a file name: \"" + id.value_or(std::string()) + "\"");
    return false;
}

// Row i and entry i must name the same preset, or a change would land on another one.
bool samePreset(const PresetListInfo* entry, const std::optional<std::string>& rowId) {
    // Two absent ids compare equal, so callers run checkedId on the row's id first.
    if (entry && entry->PresetID == rowId) return true;
    Common::LogOut::Instance().LogError("preset row and list entry differ: \"" + rowId.value_or(std::string()) + "\"");
    return false;
}

// The preset file at `path` when this version may rewrite it; a newer file sets `errorText` to `versionErrorKey`.
std::shared_ptr<PresetInfoJson> readRewritable(const std::string& path, const char* versionErrorKey,
                                               std::string& errorText) {
    std::error_code ec;
    // A missing or unreadable file gives null and leaves `errorText` untouched; only the version
    // refusal below sets a text.
    if (!fs::exists(path, ec)) return nullptr;
    auto preset = PresetInfoJson::ReadFromJson(path);
    if (!preset || !preset->Preset) return nullptr;
    if (!isSupportedVersion(preset->FileVersion)) {
        errorText = Common::TextLookup::GetString(versionErrorKey);
        return nullptr;
    }
    return preset;
}

std::shared_ptr<JsonAccess::Data::ApplicationInfo> handOverApplication() {
    // The block is shared with the hand-over data, not copied, and is null when the hand-over has
    // none.
    return Data::DataManager::Instance().InputFileList->Application;
}

}  // namespace

// ---------------------------------------------------------------------------

PresetNameInfo::PresetNameInfo(QObject* parent) : QObject(parent) {}

void PresetNameInfo::SetPresetName(const std::optional<std::string>& name) {
    // An absent name and an empty one differ here, so changing between them still emits.
    if (presetName_ == name) return;
    presetName_ = name;
    emit PresetNameChanged();
}

void PresetNameInfo::SetPresetType(Common::PresetType type) {
    if (presetType_ == type) return;
    presetType_ = type;
    emit PresetTypeChanged();
}

ConditionPresetList::ConditionPresetList(QObject* parent) : QObject(parent) {}

void ConditionPresetList::SetPresetInfo(PresetNameInfo* info) {
    if (presetInfo_ == info) return;
    // The row becomes the info's parent, so the info is deleted together with the row.
    if (info) info->setParent(this);
    presetInfo_ = info;
    emit PresetInfoChanged();
}

void ConditionPresetList::SetIsSelect(bool value) {
    if (isSelect_ == value) return;
    isSelect_ = value;
    emit IsSelectChanged();
}

// ---------------------------------------------------------------------------

ConditionPresetListCollection::ConditionPresetListCollection(QObject* parent) : QAbstractListModel(parent) {}

// The list is flat: only the invalid root index has children.
int ConditionPresetListCollection::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant ConditionPresetListCollection::data(const QModelIndex& index, int role) const {
    // At also turns down the row -1 of an invalid index, so such a request yields an empty value.
    const ConditionPresetList* row = At(index.row());
    if (!row) return {};
    const PresetNameInfo* info = row->PresetInfo();
    switch (role) {
        case Qt::DisplayRole:
        case PresetNameRole:
            return info ? QString::fromStdString(info->PresetName().value_or(std::string())) : QString();
        // A row without preset info still answers, with 0 here and empty strings for the name and
        // id.
        case PresetTypeRole: return info ? Common::ToInt(info->PresetType()) : 0;
        case PresetIdRole: return info ? QString::fromStdString(info->PresetID.value_or(std::string())) : QString();
        case IsSelectRole: return row->IsSelect();
        case RowRole: return QVariant::fromValue(const_cast<ConditionPresetList*>(row));
    }
    return {};
}

bool ConditionPresetListCollection::setData(const QModelIndex& index, const QVariant& value, int role) {
    ConditionPresetList* row = At(index.row());
    // Only the selection can be edited through the model. A new name has to reach the preset file
    // and the list too, which is the work of MainViewModel::PresetEdit.
    if (!row || role != IsSelectRole) return false;
    // No dataChanged is emitted here: the setter's signal reaches the handler made in watchRow,
    // and setting the same value stays silent.
    row->SetIsSelect(value.toBool());
    return true;
}

QHash<int, QByteArray> ConditionPresetListCollection::roleNames() const {
    return {{PresetNameRole, "PresetName"},
            {PresetTypeRole, "PresetType"},
            {PresetIdRole, "PresetID"},
            {IsSelectRole, "IsSelect"},
            {RowRole, "Row"}};
}

// Null for an index out of range; the main view-model's methods use this as their bounds check.
ConditionPresetList* ConditionPresetListCollection::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return rows_[static_cast<std::size_t>(index)];
}

int ConditionPresetListCollection::IndexOf(const ConditionPresetList* row) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == row) return static_cast<int>(i);
    return -1;
}

void ConditionPresetListCollection::watchRow(ConditionPresetList* row) {
    // Row changes reach the view as data changes.
    auto changed = [this, row] {
        // The position is looked up at each change because moves and removals shift it. After
        // Move(0, 5) the row that was at 3 sits at 2, and a captured index would refresh the wrong
        // line.
        const int i = IndexOf(row);
        if (i >= 0) emit dataChanged(index(i), index(i));
    };
    connect(row, &ConditionPresetList::IsSelectChanged, this, changed);
    connect(row, &ConditionPresetList::PresetInfoChanged, this, changed);
    // Only the info present at this moment is watched, so a row must have its info set before it
    // is appended.
    if (row->PresetInfo()) {
        connect(row->PresetInfo(), &PresetNameInfo::PresetNameChanged, this, changed);
        connect(row->PresetInfo(), &PresetNameInfo::PresetTypeChanged, this, changed);
    }
}

void ConditionPresetListCollection::Append(ConditionPresetList* row) {
    if (!row) return;
    // The collection takes ownership of the row.
    row->setParent(this);
    const int at = Count();
    // First and last are the same because one row is added; with three rows present it becomes row
    // 3. The vector may change only between the begin and end calls, or attached views lose track
    // of the rows.
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(row);
    endInsertRows();
    watchRow(row);
    emit countChanged();
    // Emitted before collectionChanged, so the main view-model is already connected to the row
    // when the "all selected" state is worked out again.
    emit rowAdded(row);
    emit collectionChanged();
}

void ConditionPresetListCollection::RemoveAt(int index) {
    ConditionPresetList* row = At(index);
    if (!row) return;
    // Sent while the row is still listed and alive, so that listeners can drop their connections
    // to it.
    emit rowRemoving(row);
    beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
    // The handlers captured this row, so they are cut before the row goes away.
    row->disconnect(this);
    if (row->PresetInfo()) row->PresetInfo()->disconnect(this);
    // Deletion waits for the event loop, since a view or a caller further up may still hold the
    // pointer during this call.
    row->deleteLater();
    emit countChanged();
    emit collectionChanged();
}

void ConditionPresetListCollection::Clear() {
    beginResetModel();
    std::vector<ConditionPresetList*> old;
    // The rows leave the vector inside the reset, so the model is empty before the first of them
    // is released.
    old.swap(rows_);
    endResetModel();
    for (auto* row : old) {
        // Drops all of the row's connections, whoever the receiver is. Clear sends no rowRemoving,
        // so the main view-model gets no chance to disconnect itself.
        row->disconnect();
        if (row->PresetInfo()) row->PresetInfo()->disconnect(this);
        row->deleteLater();
    }
    emit countChanged();
    emit collectionChanged();
}

bool ConditionPresetListCollection::Move(int from, int to) {
    // Only rows move here. The entries of PresetNameList keep their old order until
    // UpdatePresetNameListJson rebuilds them; in between, samePreset refuses an edit or delete
    // whose row and entry no longer match.
    if (from < 0 || from >= Count() || to < 0 || to >= Count()) return false;
    if (from == to) return true;
    // Qt names the destination as the row before which the moved row lands.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) return false;
    ConditionPresetList* row = rows_[static_cast<std::size_t>(from)];
    // After the erase, `to` is the final index in both directions. Moving 0 to 2 in A B C D leaves
    // B C D, and inserting at 2 gives B C A D; Qt was told 3 for the same move.
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, row);
    endMoveRows();
    emit collectionChanged();
    return true;
}

// ---------------------------------------------------------------------------

MainViewModel::MainViewModel(QObject* parent)
    : QObject(parent),
      PresetNameList(std::make_shared<JsonAccess::Data::PresetNameListJson>()),
      rows_(new ConditionPresetListCollection(this)) {
    // Each row is connected as it arrives, so ticking a single row updates the "all selected"
    // state.
    connect(rows_, &ConditionPresetListCollection::rowAdded, this, [this](ConditionPresetList* row) {
        connect(row, &ConditionPresetList::IsSelectChanged, this, &MainViewModel::UpdateCheckAll);
    });
    connect(rows_, &ConditionPresetListCollection::rowRemoving, this,
            [this](ConditionPresetList* row) { row->disconnect(this); });
    // Appending, removing, clearing and moving all end in this signal, so the state also follows
    // changes in the set of rows.
    connect(rows_, &ConditionPresetListCollection::collectionChanged, this,
            &MainViewModel::ConditionPresetListsCollectionChanged);
}

void MainViewModel::SetModelName(const QString& name) {
    if (modelName_ == name) return;
    modelName_ = name;
    emit ModelNameChanged();
}

void MainViewModel::SetLoadFileErrMsg(const QString& text) {
    if (loadFileErrMsg_ == text) return;
    loadFileErrMsg_ = text;
    emit LoadFileErrMsgChanged();
}

void MainViewModel::SetIsAllCheck(bool value) {
    if (isAllCheck_ == value) return;
    isAllCheck_ = value;
    emit IsAllCheckChanged();
    if (selectAllGuard_) return;
    // Each row changed below calls UpdateCheckAll through its signal. Without the guard, ticking
    // all of three unticked rows would fail at the first one: rows two and three are still off, so
    // the flag would fall back to false.
    selectAllGuard_ = true;
    SelectAllItems(value);
    selectAllGuard_ = false;
}

std::optional<std::string> MainViewModel::PresetFolder() {
    const auto& folder = Data::DataManager::Instance().InputFileList->PresetFolderPath;
    // A relative path is refused like a missing one, because it would depend on the process's
    // working directory.
    if (!folder || folder->empty() || !fs::path(*folder).is_absolute()) return std::nullopt;
    return folder;
}

bool MainViewModel::LoadPrisetListJson() {
    const auto folder = PresetFolder();
    if (!folder) return false;
    const std::string path = (fs::path(*folder) / std::string(Common::Const::PresetListFileName)).string();
    std::error_code ec;
    // No list file means a first start with no presets, which is not an error.
    if (fs::exists(path, ec)) {
        auto list = JsonAccess::Data::PresetNameListJson::ReadFromJson(path);
        // Returning before the assignment keeps the previous list and rows when the file cannot be
        // read.
        if (!list || !list->PresetLists) return false;
        PresetNameList = list;
    } else {
        PresetNameList = std::make_shared<JsonAccess::Data::PresetNameListJson>();
    }
    // A null entry names no preset; dropping it keeps row i and entry i the same preset.
    auto& entries = *PresetNameList->PresetLists;
    entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
    rows_->Clear();
    for (const auto& entry : entries) {
        auto* row = new ConditionPresetList;
        auto* info = new PresetNameInfo;
        info->SetPresetName(entry->PresetName);
        info->SetPresetType(entry->PresetType);
        info->PresetID = entry->PresetID;
        // Must come before Append, which connects to the signals of the info it finds on the row.
        row->SetPresetInfo(info);
        rows_->Append(row);
    }
    return true;
}

bool MainViewModel::WritePrisetListJson() {
    // Nothing is written while IsLoadSuccess is false, yet the result is true. Callers therefore
    // carry on with their change in memory and neither roll back nor report a write error.
    if (!IsLoadSuccess) return true;
    const auto folder = PresetFolder();
    if (!folder) return false;
    PresetNameList->FileVersion = JsonAccess::SchemaVersion;
    PresetNameList->Application = handOverApplication();
    return PresetNameList->WriteToJson((fs::path(*folder) / std::string(Common::Const::PresetListFileName)).string());
}

bool MainViewModel::CheckLayerSetting() const {
    const auto folder = PresetFolder();
    if (!folder) return false;
    std::error_code ec;
    // Tests only that the file exists, not that it can be read; a file system error counts as
    // absent.
    return fs::exists(fs::path(*folder) / std::string(Common::Const::LayerListFileName), ec);
}

bool MainViewModel::PresetAdd(const PresetNameInfo* preset) {
    // A name and an id are both required, while the type may be Unset. The values are copied into
    // new objects, so the caller may pass a local one.
    if (!preset || !preset->PresetName() || !preset->PresetID) return false;
    if (!PresetNameList->PresetLists)
        PresetNameList->PresetLists = std::make_shared<JsonAccess::Data::PresetListEntries>();
    auto* row = new ConditionPresetList;
    auto* info = new PresetNameInfo;
    info->SetPresetName(preset->PresetName());
    info->SetPresetType(preset->PresetType());
    info->PresetID = preset->PresetID;
    row->SetPresetInfo(info);
    // Row and entry both go to the end, which keeps row i and entry i the same preset. Nothing is
    // written here; saving the list is left to the caller.
    rows_->Append(row);
    auto entry = std::make_shared<PresetListInfo>();
    entry->PresetID = preset->PresetID;
    entry->PresetName = preset->PresetName();
    entry->PresetType = preset->PresetType();
    PresetNameList->PresetLists->push_back(entry);
    return true;
}

bool MainViewModel::PresetEdit(int index, const std::optional<std::string>& newName, std::string& errorText) {
    ConditionPresetList* row = rows_->At(index);
    if (!row || !row->PresetInfo()) return false;
    if (!newName || newName->empty()) return false;
    const auto folder = PresetFolder();
    if (!folder) return false;
    auto& entries = PresetNameList->PresetLists;
    // The cast is sound because At returned a row, so `index` is not negative. The entries need
    // their own bounds check, as they can be fewer than the rows.
    if (!entries || static_cast<std::size_t>(index) >= entries->size() || !(*entries)[index]) return false;
    const auto& id = row->PresetInfo()->PresetID;
    // Both checks come before any file is touched, so a mismatch changes nothing.
    if (!checkedId(id) || !samePreset((*entries)[index].get(), id)) return false;
    const std::string path = presetPath(*folder, *id);
    auto preset = readRewritable(path, "M_PresetVersionNameEditErr", errorText);
    if (!preset) return false;
    // Kept for the rollback: the preset file is written first, and the list write that follows can
    // still fail.
    const auto oldName = preset->Preset->PresetName;
    const auto oldVersion = preset->FileVersion;
    const auto oldApplication = preset->Application;
    preset->Preset->PresetName = newName;
    preset->FileVersion = JsonAccess::SchemaVersion;
    preset->Application = handOverApplication();
    if (!preset->WriteToJson(path)) {
        errorText = Common::TextLookup::GetString(WriteErrorKey);
        return false;
    }
    // Row and entry names are saved separately, since they may differ from each other and from the
    // name in the file.
    const auto oldRowName = row->PresetInfo()->PresetName();
    const auto oldEntryName = (*entries)[index]->PresetName;
    row->PresetInfo()->SetPresetName(newName);
    (*entries)[index]->PresetName = newName;
    if (!writeListOrLog()) {
        // Keep the file, the list on disk and the rows telling the same story.
        row->PresetInfo()->SetPresetName(oldRowName);
        (*entries)[index]->PresetName = oldEntryName;
        // Name, version and application block all go back, so the rewritten file carries its
        // former stamp again.
        preset->Preset->PresetName = oldName;
        preset->FileVersion = oldVersion;
        preset->Application = oldApplication;
        // A failed restore is only logged. The caller gets the same write error either way, and
        // the file then keeps the new name.
        if (!preset->WriteToJson(path))
            Common::LogOut::Instance().LogError("could not restore the name of preset " + *id);
        errorText = Common::TextLookup::GetString(WriteErrorKey);
        return false;
    }
    return true;
}

bool MainViewModel::PresetDelete(int index) {
    std::string ignored;
    // For callers that need only the result; the error text is dropped.
    return PresetDelete(index, ignored);
}

bool MainViewModel::PresetDelete(int index, std::string& errorText) {
    ConditionPresetList* row = rows_->At(index);
    if (!row || !row->PresetInfo()) return false;
    auto& entries = PresetNameList->PresetLists;
    if (!entries || static_cast<std::size_t>(index) >= entries->size()) return false;
    // Copied rather than referenced, because the file path is built from it after the row has been
    // removed.
    const auto id = row->PresetInfo()->PresetID;
    if (!checkedId(id) || !samePreset((*entries)[index].get(), id)) return false;
    const auto folder = PresetFolder();
    if (!folder) return false;

    // The list is written before the file goes, so a failed write loses nothing.
    const auto entry = (*entries)[index];
    // The erased entry is held in `entry`, so a failed write can put the same object back at the
    // same position.
    entries->erase(entries->begin() + index);
    if (!writeListOrLog()) {
        entries->insert(entries->begin() + index, entry);
        errorText = Common::TextLookup::GetString(WriteErrorKey);
        return false;
    }
    // The row goes only after the list is saved, so the view never has to take a removed row back.
    rows_->RemoveAt(index);
    std::error_code ec;
    // From here on the preset is no longer listed. A file that cannot be deleted is logged, and
    // the deletion still counts as done.
    const std::string path = presetPath(*folder, *id);
    if (fs::exists(path, ec) && !fs::remove(path, ec))
        Common::LogOut::Instance().LogError("could not delete preset file " + path + ": " + ec.message());
    return true;
}

bool MainViewModel::MakeErrNameList(std::vector<std::string>& names) const {
    if (!PresetNameList || !PresetNameList->PresetLists) return false;
    std::vector<std::string> list;
    for (const auto& entry : *PresetNameList->PresetLists)
        list.push_back(entry ? entry->PresetName.value_or(std::string()) : std::string());
    // Filled in one step, so a false result leaves the caller's list as it was. Null entries
    // became empty strings, which keeps positions aligned with the entries: A, null, B gives "A",
    // "", "B".
    names = std::move(list);
    return true;
}

bool MainViewModel::PresetDuplicate(const PresetNameInfo* source, const std::optional<std::string>& newName,
                                    std::string& errorText) {
    if (!source || !newName) return false;
    const auto folder = PresetFolder();
    if (!folder) return false;
    if (!checkedId(source->PresetID)) return false;

    // Chosen before the source is read; nothing is reserved on disk, so giving up later needs no
    // cleanup.
    const std::string newId = freshPresetId(*folder);
    if (newId.empty()) return false;
    std::error_code ec;

    // The source is read and checked before anything is written, so a refused
    // copy leaves no file behind.
    auto preset = readRewritable(presetPath(*folder, *source->PresetID), "M_PresetVersionCopyErr", errorText);
    if (!preset) return false;
    preset->Preset->PresetName = newName;
    // The copy must carry its own id, the one that also names its file and its list entry.
    preset->Preset->PresetId = newId;
    preset->FileVersion = JsonAccess::SchemaVersion;
    preset->Application = handOverApplication();
    const std::string targetPath = presetPath(*folder, newId);
    if (!preset->WriteToJson(targetPath)) {
        errorText = Common::TextLookup::GetString(WriteErrorKey);
        return false;
    }

    PresetNameInfo added;
    added.SetPresetName(newName);
    added.PresetID = newId;
    // The type comes from the row's info, not from the file that was just read.
    added.SetPresetType(source->PresetType());
    PresetAdd(&added);
    if (!writeListOrLog()) {
        // PresetAdd refuses only a missing name or id, and both are set here. The new row and
        // entry are therefore the last ones, and removing the last of each undoes exactly this
        // addition.
        rows_->RemoveAt(rows_->Count() - 1);
        PresetNameList->PresetLists->pop_back();
        fs::remove(targetPath, ec);
        errorText = Common::TextLookup::GetString(WriteErrorKey);
        return false;
    }
    return true;
}

bool MainViewModel::UpdatePresetNameListJson() {
    auto& entries = PresetNameList->PresetLists;
    // With no entries there is nothing to reorder, and the file is left unwritten.
    if (!entries || entries->empty()) return false;
    std::vector<std::shared_ptr<PresetListInfo>> copies;
    for (const auto& entry : *entries) copies.push_back(entry ? entry->Clone() : nullptr);
    // Marks entries already taken, so that two rows with the same id get two different entries
    // instead of the first one twice.
    std::vector<bool> used(copies.size(), false);

    auto rebuilt = std::make_shared<JsonAccess::Data::PresetListEntries>();
    // Entries are picked in row order. With entries A, B, C and rows C, A the result is C, A, and
    // then B from the loop below.
    for (int r = 0; r < rows_->Count(); ++r) {
        const PresetNameInfo* info = rows_->At(r)->PresetInfo();
        if (!info) continue;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (used[i] || !copies[i] || copies[i]->PresetID != info->PresetID) continue;
            used[i] = true;
            rebuilt->push_back(copies[i]);
            break;
        }
    }
    // An entry that no row shows is kept rather than dropped from the file.
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (!used[i]) rebuilt->push_back(copies[i]);
    // `entries` is a reference, so this replaces the list inside PresetNameList. The new order
    // stays in memory even when the write fails.
    entries = rebuilt;
    return writeListOrLog();
}

void MainViewModel::SelectAllItems(bool value) {
    // Every row that really changes emits its signal. SetIsAllCheck holds the guard around this
    // call; without it, UpdateCheckAll runs after each change.
    for (int r = 0; r < rows_->Count(); ++r) rows_->At(r)->SetIsSelect(value);
}

void MainViewModel::UpdateCheckAll() {
    // While SetIsAllCheck is going through the rows, the half-finished state must not overwrite
    // the value being applied.
    if (selectAllGuard_) return;
    // An empty list never counts as all selected, so removing the last row clears the flag.
    bool all = rows_->Count() > 0;
    for (int r = 0; all && r < rows_->Count(); ++r) all = rows_->At(r)->IsSelect();
    if (all == isAllCheck_) return;
    isAllCheck_ = all;  // not through the setter: the rows stay as they are
    emit IsAllCheckChanged();
}

void MainViewModel::RemoveConditionPreset(ConditionPresetList* row) {
    // Only the row goes; its list entry and preset file stay. A row that is not in the collection
    // gives -1 and is ignored.
    const int index = rows_->IndexOf(row);
    if (index >= 0) rows_->RemoveAt(index);
}

void MainViewModel::CopyPreset(const ConditionPresetList* source, const std::optional<std::string>& newName) {
    if (!source || !newName || newName->empty()) return;
    auto* row = new ConditionPresetList;
    auto* info = new PresetNameInfo;
    info->SetPresetName(newName);
    // The new row takes over only the type, or Unset when the source has no info. It is given no
    // id, list entry or file, unlike a copy made by PresetDuplicate.
    info->SetPresetType(source->PresetInfo() ? source->PresetInfo()->PresetType() : Common::PresetType::Unset);
    row->SetPresetInfo(info);
    rows_->Append(row);
}

// Only passes the event on to listeners; saving the new order takes a call to
// UpdatePresetNameListJson.
void MainViewModel::OnReorderCompleted() { emit NotifyViewRecorderSorted(); }

// Any change to the rows can alter whether all are selected: adding an unticked row to a fully
// ticked list clears the flag.
void MainViewModel::ConditionPresetListsCollectionChanged() { UpdateCheckAll(); }

// A fresh id that names no file of the folder and no entry of the list; empty when none is found.
std::string MainViewModel::freshPresetId(const std::string& folder) const {
    std::string unused;
    std::error_code ec;
    // The number of tries is limited so that a clash that never clears ends in an empty id instead
    // of an endless loop. PresetDuplicate checks for that result before it reads or writes.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string id = Common::PresetUtility::MakeDateIDString();
        // Folder and list are both asked, because an entry can outlive its file and a file can
        // exist without an entry.
        if (!fs::exists(presetPath(folder, id), ec) &&
            !Common::PresetUtility::GetPresetNameByID(id, unused, PresetNameList.get()))
            return id;
    }
    return {};
}

bool MainViewModel::writeListOrLog() {
    // True also covers the case where WritePrisetListJson skipped the write. On false, the caller
    // has to undo its own change; only the log entry is made here.
    if (WritePrisetListJson()) return true;
    Common::LogOut::Instance().LogError("PresetList.json was not written");
    return false;
}

}  // namespace ViewModel
