// The default colour set model: the CMYK and RGB rows and the colour list file
// kept in step, the favourites and artwork colours read for the import, and the
// presets a favourites import creates and Cancel takes back.
#include "ViewModel/DefaultColorSetPageModel.h"

#include <filesystem>
#include <system_error>

#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "ViewModel/PresetFolder.h"

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;
using Common::ColorItem;
using Common::ColorMode;

namespace ViewModel {

namespace {
// Keeps each colour list twice, as rows for the window and as entries of the file model, matched
// by index. Adding, editing and deleting change both sides together, while a reorder moves the
// rows first and UpdateColorListJson then rebuilds the entries. The colour list file itself
// changes when WriteColorDataJson runs. A favourites import works from FavoriteData and
// PresetNameListData, so both should be loaded before CreatePreset; the ids it collects are what
// DeleteFavoriteImportPreset later removes.
std::string inputPath(std::optional<std::string> jd::InputFilePathInfo::*member) {
    const auto& paths = Data::DataManager::Instance().InputFileList->InputFilePaths;
    return paths ? ((*paths).*member).value_or("") : std::string();
}
// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing. A folder of that name does not count either.
bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}
// An absent group, an absent list and an empty list all count as no entries.
bool hasEntries(const std::shared_ptr<jd::ColorFavorite>& group) {
    return group && group->FavoriteList && !group->FavoriteList->empty();
}
// Without a colour record the item keeps its defaults, so a row made from an incomplete entry
// still has an item to show.
ColorItem* itemFrom(const std::shared_ptr<jd::ColorInfo>& info, ColorMode mode, QObject* parent) {
    auto* item = new ColorItem(parent);
    if (info) Common::Utility::ConvertColorInfoToColorItem(info.get(), *item, mode);
    return item;
}
// Builds a separate record from the items; a later change to a row's items reaches the file model
// when a record is built again.
std::shared_ptr<jd::ColorSet> recordFrom(const ColorItem* paint, const ColorItem* line, ColorMode mode) {
    auto record = std::make_shared<jd::ColorSet>();
    Common::Utility::ConvertColorItemToColorInfo(paint, record->FillColor, mode);
    Common::Utility::ConvertColorItemToColorInfo(line, record->StrokeColor, mode);
    return record;
}
}  // namespace

// The file models start as empty objects, not null, so the other methods can dereference them even
// if no load has run or found its file.
DefaultColorSetPageModel::DefaultColorSetPageModel(QObject* parent)
    : QObject(parent),
      ColorListData(std::make_shared<jd::ColorListJson>()),
      FavoriteData(std::make_shared<jd::FavoriteJson>()),
      DesignDataColorsData(std::make_shared<jd::DesignDataColorsJson>()),
      PresetNameListData(std::make_shared<jd::PresetNameListJson>()),
      CreatePresetData(std::make_shared<jd::PresetInfoJson>()),
      rgb_(new ObjectList(this)),
      cmyk_(new ObjectList(this)) {}

// Creates a missing list on first use, so callers can work with a reference. That reference
// belongs to the current ColorListData and must not be kept across a load, which may replace the
// object.
jd::ColorSetList& DefaultColorSetPageModel::fileList(ColorMode mode) {
    auto& list = mode == ColorMode::CMYK ? ColorListData->CMYKcolorSet : ColorListData->RGBcolorSet;
    if (!list) list = std::make_shared<jd::ColorSetList>();
    return *list;
}

bool DefaultColorSetPageModel::LoadColorDataJson() {
    // False means that no input paths were handed over. A missing or unreadable colour list still
    // gives true; when the file is missing, the rows are built from the ColorListData already
    // held.
    if (!Data::DataManager::Instance().InputFileList->InputFilePaths) return false;
    const std::string path = inputPath(&jd::InputFilePathInfo::ColorList);
    if (exists(path)) {
        auto read = jd::ColorListJson::ReadFromJson(path);
        // Unreadable: an empty list, so the window still works and OK can write.
        ColorListData = read ? read : std::make_shared<jd::ColorListJson>();
    }
    rgb_->Clear();
    cmyk_->Clear();
    for (ColorMode mode : {ColorMode::RGB, ColorMode::CMYK}) {
        auto& list = fileList(mode);
        // Rows and entries must match index by index; absent entries have no row.
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (const auto& entry : list) {
            auto* row = new DefaultColorSet;
            row->SetMode(mode);
            // The items are made as children of the row, because SetPaint and SetLine store the
            // pointer without taking ownership.
            row->SetPaint(itemFrom(entry->FillColor, mode, row));
            row->SetLine(itemFrom(entry->StrokeColor, mode, row));
            Rows(mode)->Append(row);
        }
    }
    return true;
}

bool DefaultColorSetPageModel::WriteColorDataJson() {
    if (!Data::DataManager::Instance().InputFileList->InputFilePaths) return false;
    PresetFolder::Stamp(*ColorListData);
    return ColorListData->WriteToJson(inputPath(&jd::InputFilePathInfo::ColorList));
}

bool DefaultColorSetPageModel::LoadFavoriteDataJson() {
    const std::string path = inputPath(&jd::InputFilePathInfo::Favorite);
    // A missing file gives false and leaves FavoriteData as it was. An unreadable one gives true
    // with an empty model, so callers who need entries must look into the lists.
    if (!exists(path)) return false;
    auto read = jd::FavoriteJson::ReadFromJson(path);
    FavoriteData = read ? read : std::make_shared<jd::FavoriteJson>();
    return true;
}

bool DefaultColorSetPageModel::LoadDesignDataColorsJson() {
    const std::string path = inputPath(&jd::InputFilePathInfo::DesignDataColors);
    // Same contract as for the favourites: true tells that the file is there, not that it holds
    // colours.
    if (!exists(path)) return false;
    auto read = jd::DesignDataColorsJson::ReadFromJson(path);
    DesignDataColorsData = read ? read : std::make_shared<jd::DesignDataColorsJson>();
    return true;
}

bool DefaultColorSetPageModel::LoadPresetNameListDataJson() {
    const std::string path = PresetFolder::PresetListPath();
    if (!exists(path)) return false;
    auto read = jd::PresetNameListJson::ReadFromJson(path);
    PresetNameListData = read ? read : std::make_shared<jd::PresetNameListJson>();
    return true;
}

bool DefaultColorSetPageModel::WritePresetNameListDataJson() {
    return PresetFolder::WritePresetList(*PresetNameListData);
}

// Reads the file again at each call and so may replace FavoriteData, the same data CreatePreset
// copies from.
bool DefaultColorSetPageModel::IsColorFavoriteLoad() {
    if (!LoadFavoriteDataJson()) return false;
    return hasEntries(FavoriteData->ColorTool) || hasEntries(FavoriteData->ColorCondition);
}

bool DefaultColorSetPageModel::IsDesignDataLoad() { return LoadDesignDataColorsJson(); }

bool DefaultColorSetPageModel::CheckColorSetConflict(int index, const ColorItem* paint, const ColorItem* line,
                                                     ColorMode mode) const {
    ObjectList* rows = Rows(mode);
    for (int i = 0; i < rows->Count(); ++i) {
        // Leaves out the row being edited, so that an unchanged pair does not conflict with
        // itself. An index of -1 matches no row and compares with all of them.
        if (i == index) continue;
        auto* row = rows->At<DefaultColorSet>(i);
        if (Common::Utility::IsSameColor(row->Paint(), paint, mode) &&
            Common::Utility::IsSameColor(row->Line(), line, mode))
            return true;
    }
    return false;
}

void DefaultColorSetPageModel::ColorAdd(ColorItem* paint, ColorItem* line, ColorMode mode) {
    // A duplicate pair is dropped without notice; the items then keep their parent, and freeing
    // them stays with whoever owned them.
    if (CheckColorSetConflict(-1, paint, line, mode)) return;
    auto* row = new DefaultColorSet;
    row->SetMode(mode);
    // From here the items live and die with the row; SetPaint and SetLine alone would not keep
    // them.
    if (paint) paint->setParent(row);
    if (line) line->setParent(row);
    row->SetPaint(paint);
    row->SetLine(line);
    Rows(mode)->Append(row);
    // Appended last, like the row above, so both sides keep the same index.
    fileList(mode).push_back(recordFrom(paint, line, mode));
}

void DefaultColorSetPageModel::ColorEdit(int index, const ColorItem* paint, const ColorItem* line, ColorMode mode) {
    auto* row = Rows(mode)->At<DefaultColorSet>(index);
    auto& list = fileList(mode);
    if (!row || index >= static_cast<int>(list.size())) return;  // a row that has gone meanwhile
    // Clones, in contrast to ColorAdd: the caller keeps its items and must pass two that are not
    // null.
    row->SetPaint(paint->Clone(mode, row));
    row->SetLine(line->Clone(mode, row));
    auto record = recordFrom(paint, line, mode);
    // The two colours are replaced inside the existing entry, so whatever else that entry holds
    // stays.
    list[static_cast<std::size_t>(index)]->FillColor = record->FillColor;
    list[static_cast<std::size_t>(index)]->StrokeColor = record->StrokeColor;
}

void DefaultColorSetPageModel::ColorDelete(int index, ColorMode mode) {
    auto& list = fileList(mode);
    // The index is checked against both sides before either changes, so a bad index cannot put
    // them out of step.
    if (index < 0 || index >= Rows(mode)->Count() || index >= static_cast<int>(list.size())) return;
    Rows(mode)->RemoveAt(index);
    list.erase(list.begin() + index);
}

// Takes the rows as the truth and rebuilds the entries in their present order. The list may hold
// DefaultColorSet rows only, since the cast result is used unchecked.
bool DefaultColorSetPageModel::UpdateColorListJson(ColorMode mode) {
    auto& list = fileList(mode);
    list.clear();
    for (QObject* o : Rows(mode)->Rows()) {
        auto* row = qobject_cast<DefaultColorSet*>(o);
        list.push_back(recordFrom(row->Paint(), row->Line(), mode));
    }
    return true;
}

bool DefaultColorSetPageModel::CreatePreset(Common::ConditionSelectType type) {
    CreatePresetData = std::make_shared<jd::PresetInfoJson>();
    auto& preset = *CreatePresetData;
    std::string name = Common::TextLookup::GetString("AutoCreatePresetName");
    // The name goes in by reference together with the known presets and is stored afterwards, in
    // the form in which it comes back.
    Common::PresetUtility::GetOriginalPresetName(name, PresetNameListData.get());
    preset.Preset->PresetName = name;
    preset.Preset->PresetId = Common::PresetUtility::MakeDateIDString();
    preset.CutSetting->IsSetCutSetting = false;
    preset.Preset->FavoriteType = Common::PresetType::Color;
    preset.Favorite->FavoriteConditionSelect = type;
    // Tool takes the tool favourites; any other type takes the condition favourites.
    const bool tools = type == Common::ConditionSelectType::Tool;
    const auto& group = tools ? FavoriteData->ColorTool : FavoriteData->ColorCondition;
    // Made before the group is looked at, so a preset without favourites has an empty list and not
    // an absent one.
    if (!preset.Favorite->FavoriteList) preset.Favorite->FavoriteList = std::make_shared<jd::PresetFavoriteRows>();
    if (group) {
        preset.Preset->ColorMode = group->ColorMode;
        if (group->FavoriteList)
            for (const auto& entry : *group->FavoriteList) {
                if (!entry) continue;
                auto row = std::make_shared<jd::PresetFavoriteList>();
                // The colour records are shared with FavoriteData, not copied; changing one in
                // place would show in both.
                row->FillColor = entry->FillColor;
                row->StrokeColor = entry->StrokeColor;
                // One of the two carries the favourite's value and the other is set to an empty
                // text, according to the kind of import.
                row->Tool = tools ? entry->Tool.value_or("") : std::string();
                row->Condition = tools ? std::string() : entry->Condition.value_or("");
                preset.Favorite->FavoriteList->push_back(row);
            }
    }
    const std::string id = PresetFolder::WriteNewPreset(preset, Common::PresetType::Color, name, *PresetNameListData);
    // An empty id means that the preset was not created. It is not remembered, so Cancel deals
    // only with presets that came into being.
    if (id.empty()) return false;
    CreatePresetIdList.push_back(id);
    return true;
}

bool DefaultColorSetPageModel::DeleteFavoriteImportPreset() {
    // No import took place, so there is nothing to take back, and that counts as success.
    if (CreatePresetIdList.empty()) return true;
    // The list file was not written while the window was open: it still lacks
    // these presets, and rewriting it would change a file the user never touched.
    return PresetFolder::DeletePresets(CreatePresetIdList, *PresetNameListData, false);
}

bool DefaultColorSetPageModel::DeletePreset(const std::vector<std::string>& ids) {
    return PresetFolder::DeletePresets(ids, *PresetNameListData);
}

}  // namespace ViewModel
