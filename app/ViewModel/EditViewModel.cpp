// The preset editor's view-model: opening a preset (the files, a new preset's
// defaults, the parts a file left out), the kind and the favourites columns it
// shows, the favourites rows and their operations, and writing the preset and
// its list entry. The three tabs are in EditViewModelTabs.cpp.
#include "ViewModel/EditViewModel.h"

#include <filesystem>

#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/SchemaVersion.h"

namespace ViewModel {

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;
using Common::Utility;

namespace {
// Turns preset files into the editor's state and back. OpenPreset reads the machine data, loads or
// builds the preset, fills in absent parts, then hands it to the choice lists, the favourites rows
// and the three tabs. Saving goes the other way: JsonSetPresetData gathers the state into
// PresetData, WritePresetInfoJson writes that, and PresetListAdd adds an entry to the list file.
// The rows are numbered downwards, the top row having the highest number, and each step that adds,
// removes or moves a row has to restore this.
const jd::InputFileListJson& HandOver() { return *::Data::DataManager::Instance().InputFileList; }

std::string PresetFolder() { return HandOver().PresetFolderPath.value_or(std::string()); }

// An absent path comes back empty, which FileThere reports as no file, so the loaders need no test
// of their own for it.
std::string InputPath(std::optional<std::string> jd::InputFilePathInfo::*member) {
    const auto& paths = HandOver().InputFilePaths;
    if (!paths) return {};
    return ((*paths).*member).value_or(std::string());
}

// A file's colour record into a row's item. All seven components are taken, also
// in RGB mode, so that saving an unedited row gives back the record it came from;
// the R, G, B set last decide the swatch.
void FillItem(const std::shared_ptr<jd::ColorInfo>& info, Common::ColorItem* item) {
    if (item) Utility::ConvertColorInfoToColorItem(info.get(), *item, Common::ColorMode::CMYK);
}

// The components are compared exactly, so the smallest edit counts as another colour. An absent
// name equals an empty one. OtherMembers is left out because it is what the caller decides about.
bool SameColourRecord(const jd::ColorInfo& a, const jd::ColorInfo& b) {
    return a.NoneColor == b.NoneColor && a.ColorC == b.ColorC && a.ColorM == b.ColorM && a.ColorY == b.ColorY &&
           a.ColorK == b.ColorK && a.ColorR == b.ColorR && a.ColorG == b.ColorG && a.ColorB == b.ColorB &&
           a.IsCustomColor == b.IsCustomColor &&
           a.ColorName.value_or(std::string()) == b.ColorName.value_or(std::string());
}

// A colour record rebuilt from its row keeps the keys without a member of the record
// it was read from, while it is still that colour.
void KeepColourMembers(const std::shared_ptr<jd::ColorInfo>& rebuilt, const std::shared_ptr<jd::ColorInfo>& read) {
    // A row recoloured since loading fails the comparison, and its record goes out without the old
    // colour's extra keys.
    if (rebuilt && read && SameColourRecord(*rebuilt, *read)) rebuilt->OtherMembers = read->OtherMembers;
}

// A path that cannot be examined counts as absent; the error_code overload does not throw.
bool FileThere(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::string PresetListPath() { return (fs::path(PresetFolder()) / "PresetList.json").string(); }
}  // namespace

EditViewModel::EditViewModel(QObject* parent)
    : QObject(parent),
      layoutTab_(new ViewModel::LayoutTabModel(this)),
      tomboTab_(new ViewModel::TomboTabModel(this)),
      outputTab_(new ViewModel::OutputTabModel(this)),
      rows_(new FavoritesSettingsListCollection(this)) {
    unit_ = QString::fromStdString(Common::UnitEnum::ToStr(Common::Unit::Millimeter));
    DisplayUnit = HandOver().Unit;
    unit_ = QString::fromStdString(Common::UnitEnum::ToStr(DisplayUnit));
    // The column flags follow from these three, so a change to one of them recomputes the columns.
    // The direct call below covers the starting values, which no signal announces.
    connect(this, &EditViewModel::ColorPresetChanged, this, &EditViewModel::showColumns);
    connect(this, &EditViewModel::FavoriteConditionSelectToolChanged, this, &EditViewModel::showColumns);
    connect(this, &EditViewModel::FavoriteConditionSelectConditionChanged, this, &EditViewModel::showColumns);
    showColumns();
}

bool EditViewModel::OpenPreset(const PresetEditInfo* info) {
    if (!info) return false;
    IsNew = info->IsNew;
    PresetName = info->PresetName.toStdString();
    PresetID = info->PresetID.toStdString();
    PresetType = info->PresetType();
    ColorMode = info->ColorMode();
    // Read before the preset, because InitializePresetData takes a new preset's defaults from the
    // machine data.
    LoadMachineInfoJson();
    LoadCutConditionJson();
    if (IsNew) InitializePresetData();
    else LoadPresetInfoJson(PresetID);
    // Everything from here on dereferences PresetData.
    if (!PresetData) return false;
    // Must come before the next line, which already reads PresetData->Preset; a file may have left
    // that part out.
    CompletePresetParts();
    // The layer list has to be there before PresetDataSetJson, which drops the favourites whose
    // layer it cannot find.
    if (PresetData->Preset->FavoriteType == Common::PresetType::Layer) LoadLayerListJson();
    // A stored preset is what its file says, whatever was handed over.
    if (!IsNew) {
        PresetType = PresetData->Preset->FavoriteType;
        ColorMode = PresetData->Preset->ColorMode;
    }
    showModelChoices();
    // Set before the heading, whose text depends on ColorPreset(). A change also runs showColumns
    // through the signal.
    setColorPreset(PresetType == Common::PresetType::Color);
    SetStrFavoriteSettings(QString::fromStdString(
        Common::TextLookup::GetString(ColorPreset() ? "FavoriteSettingsColor" : "FavoriteSettingsLayer")));
    PresetComboSetJson();
    PresetDataSetJson();
    return true;
}

// A model that names no tools or no conditions hides that choice; one without
// any kind of registration mark hides the marks section.
void EditViewModel::showModelChoices() {
    // This method only hides. Without machine data or its output conditions, every choice stays as
    // it was.
    if (!MachineInfoData || !MachineInfoData->OutputCondition) return;
    const auto& output = *MachineInfoData->OutputCondition;
    if (!output.ToolSpecification) SetVisibleToolSpecification(false);
    if (!output.ConditionNameSpecification) SetVisibleConditionNameSpecification(false);
    const auto& t = MachineInfoData->TomboType;
    if (!t || !(t->SquareTombo || t->OutTombo || t->InTombo || t->GravoTombo || t->GravoCameraTombo || t->FreeTombo ||
                t->TeachingTombo || t->DesignatedLayerTombo))
        SetVisibleTomboTab(false);
}

// Stores the value before emitting, so a slot that reads the getter sees the new state. An
// unchanged value emits nothing, which lets showColumns run repeatedly without needless signals.
void EditViewModel::setFlag(bool& flag, bool value, void (EditViewModel::*changed)()) {
    if (value == flag) return;
    flag = value;
    emit(this->*changed)();
}

void EditViewModel::setColorPreset(bool value) { setFlag(colorPreset_, value, &EditViewModel::ColorPresetChanged); }

// The colour and layer columns exclude each other, while the tool and condition columns may both
// be hidden, when the preset uses neither.
void EditViewModel::showColumns() {
    setFlag(visibleColorColumns_, ColorPreset(), &EditViewModel::VisibleColorColumnsChanged);
    setFlag(visibleLayerColumn_, !ColorPreset(), &EditViewModel::VisibleLayerColumnChanged);
    setFlag(visibleToolColumn_, FavoriteConditionSelectTool(), &EditViewModel::VisibleToolColumnChanged);
    setFlag(visibleConditionColumn_, FavoriteConditionSelectCondition(), &EditViewModel::VisibleConditionColumnChanged);
}

void EditViewModel::SetStrFavoriteSettings(const QString& text) {
    if (text == strFavoriteSettings_) return;
    strFavoriteSettings_ = text;
    emit StrFavoriteSettingsChanged();
}

// The id "abc" gives abc.json in the preset folder. A refused id gives an empty path, which
// loading treats as a missing file and writing as a failure.
std::string EditViewModel::PresetFilePath(const std::string& presetId) {
    if (!Common::PresetUtility::IsPlainFileStem(presetId)) return {};
    return (fs::path(PresetFolder()) / (presetId + ".json")).string();
}

// True tells that the file was there, not that it could be used: the data pointer is assigned
// whatever the read returned, so readers test it for null. The other loaders here work the same
// way.
bool EditViewModel::LoadMachineInfoJson() {
    const std::string path = InputPath(&jd::InputFilePathInfo::MachineInfo);
    if (!FileThere(path)) return false;
    MachineInfoData = jd::MachineInfoJson::ReadFromJson(path);
    return true;
}

bool EditViewModel::LoadCutConditionJson() {
    const std::string path = InputPath(&jd::InputFilePathInfo::CutCondition);
    if (!FileThere(path)) return false;
    CutConditionData = jd::CutConditionJson::ReadFromJson(path);
    return true;
}

bool EditViewModel::LoadPresetInfoJson(const std::string& presetId) {
    const std::string path = PresetFilePath(presetId);
    if (!FileThere(path)) return false;
    PresetData = jd::PresetInfoJson::ReadFromJson(path);
    return true;
}

// Unlike the machine and colour files, this one is found by its fixed name in the preset folder.
bool EditViewModel::LoadLayerListJson() {
    const std::string path = (fs::path(PresetFolder()) / "LayerList.json").string();
    if (!FileThere(path)) return false;
    LayerListData = jd::LayerListJson::ReadFromJson(path);
    return true;
}

// Needed only for a new colour preset, whose first rows come from the default colours; a stored
// preset has its own.
bool EditViewModel::LoadColorListJson() {
    const std::string path = InputPath(&jd::InputFilePathInfo::ColorList);
    if (!FileThere(path)) return false;
    ColorListData = jd::ColorListJson::ReadFromJson(path);
    return true;
}

void EditViewModel::InitializePresetData() {
    PresetData = std::make_shared<jd::PresetInfoJson>();
    PresetData->Preset->FavoriteType = PresetType;
    // Other kinds keep the record's default mode, and presetColorMode then reports that default.
    if (PresetType == Common::PresetType::Color) PresetData->Preset->ColorMode = ColorMode;
    // Without machine data the preset stays at the defaults of its record.
    if (!MachineInfoData) return;
    const auto& detect = MachineInfoData->TomboDetectInfo;
    // The two search positions are taken together or not at all: None as the first one leaves both
    // defaults in place.
    if (detect && detect->FirstSearchType != Common::TomboSearchPos::None) {
        PresetData->CutSetting->Tombo->TomboFirstSearchPos = detect->FirstSearchType;
        PresetData->CutSetting->Tombo->TomboContSearchPos = detect->SecondSearchType;
    }
    auto& select = PresetData->Favorite->FavoriteConditionSelect;
    // Cut conditions are the first choice and stay so if the model has no output data. A model
    // without condition names gets Tool if it names tools, otherwise Unset.
    select = Common::ConditionSelectType::CutCondition;
    const auto& output = MachineInfoData->OutputCondition;
    if (output && !output->ConditionNameSpecification)
        select = output->ToolSpecification ? Common::ConditionSelectType::Tool : Common::ConditionSelectType::Unset;
}

void EditViewModel::CompletePresetParts() {
    if (!PresetData) return;
    // A default-built preset supplies the missing parts; parts that were read are not touched.
    // Outer parts are completed before the inner ones that are reached through them, such as
    // CutSetting before Tombo.
    jd::PresetInfoJson fresh;
    if (!PresetData->Preset) PresetData->Preset = fresh.Preset;
    if (!PresetData->Favorite) PresetData->Favorite = fresh.Favorite;
    if (!PresetData->Favorite->FavoriteList)
        PresetData->Favorite->FavoriteList = std::make_shared<jd::PresetFavoriteRows>();
    if (!PresetData->CutSetting) PresetData->CutSetting = fresh.CutSetting;
    if (!PresetData->CutSetting->Tombo) PresetData->CutSetting->Tombo = fresh.CutSetting->Tombo;
    if (!PresetData->PlotOption) PresetData->PlotOption = fresh.PlotOption;
    auto& plot = *PresetData->PlotOption;
    if (!plot.HeadMove) plot.HeadMove = fresh.PlotOption->HeadMove;
    if (!plot.PlotEdge) plot.PlotEdge = fresh.PlotOption->PlotEdge;
    if (!plot.AutoCut) plot.AutoCut = fresh.PlotOption->AutoCut;
    if (!plot.LongXDivitionCut) plot.LongXDivitionCut = fresh.PlotOption->LongXDivitionCut;
}

bool EditViewModel::PresetComboSetJson() {
    ToolListComboSet();
    CutConditionListComboSet();
    return true;
}

// Shows the text found for each tool key, or the key itself if there is none.
// JsonFavoriteSetPresetData turns the chosen text back into a tag. Without machine data the list
// is emptied and still announced.
bool EditViewModel::ToolListComboSet() {
    QStringList list;
    if (MachineInfoData && MachineInfoData->ToolList) {
        for (const auto& dictionary : *MachineInfoData->ToolList) {
            if (!dictionary) continue;
            for (const auto& [key, number] : dictionary->Entries) {
                (void)number;
                std::string text;
                list.append(QString::fromStdString(Utility::GetStringFromTagname(key, text) ? text : key));
            }
        }
    }
    toolList_ = list;
    emit ToolListChanged();
    return true;
}

// A condition without a name gives an empty entry; null conditions are skipped.
bool EditViewModel::CutConditionListComboSet() {
    QStringList list;
    if (CutConditionData && CutConditionData->CutConditions)
        for (const auto& condition : *CutConditionData->CutConditions)
            if (condition) list.append(QString::fromStdString(condition->Name.value_or(std::string())));
    outputConditionsList_ = list;
    emit OutputConditionsListChanged();
    return true;
}

// Asks the preset record rather than the ColorMode member, with CMYK as the answer while no preset
// is loaded.
Common::ColorMode EditViewModel::presetColorMode() const {
    return PresetData && PresetData->Preset ? PresetData->Preset->ColorMode : Common::ColorMode::CMYK;
}

Common::PresetType EditViewModel::presetFavoriteType() const {
    return PresetData && PresetData->Preset ? PresetData->Preset->FavoriteType : Common::PresetType::Unset;
}

bool EditViewModel::PresetDataSetJson() {
    // Stays true through all four fills and is cleared before ChangeUI, which therefore runs once,
    // on complete data.
    IsLoading = true;
    PresetDataSetJsonFavorite();
    PresetDataSetJsonLayout();
    PresetDataSetJsonTombo();
    PresetDataSetJsonOutput();
    IsLoading = false;
    ChangeUI();
    return true;
}

// Without a favourite the row gets empty texts for tool and condition. The row has no parent yet;
// the caller has to append it to rows_.
FavoritesSettingsList* EditViewModel::newRow(const std::shared_ptr<jd::PresetFavoriteList>& favourite) {
    auto* row = new FavoritesSettingsList();
    row->SetMode(presetColorMode());
    // Remembered for saving: the entry rebuilt from this row takes over the keys of this record
    // that have no member.
    row->ReadFrom = favourite;
    if (favourite) {
        std::string text;
        // A stored tag is shown as its text, and a value without one is shown as it stands.
        row->SetTool(Utility::GetStringFromTagname(favourite->Tool, text) ? std::optional<std::string>(text)
                                                                          : favourite->Tool);
        row->SetOutputCondition(favourite->Condition);
    } else {
        row->SetTool(std::string());
        row->SetOutputCondition(std::string());
    }
    return row;
}

// Tells whether a layer already has a row from the preset, so that the fill does not list it
// twice.
bool EditViewModel::IsLayerIdRegistered(const std::vector<FavoritesSettingsList*>& rows, const std::string& layerId) {
    for (const auto* row : rows)
        if (row && row->LayerID == layerId) return true;
    return false;
}

bool EditViewModel::PresetDataSetJsonFavorite() {
    if (!PresetData || !PresetData->Favorite) return false;
    const auto& favorite = *PresetData->Favorite;
    SetFavoriteSettings(favorite.IsFavoriteSetting);
    const auto select = favorite.FavoriteConditionSelect;
    SetFavoriteConditionSelectTool(select == Common::ConditionSelectType::Tool);
    SetFavoriteConditionSelectCondition(select == Common::ConditionSelectType::CutCondition);
    // True for every value other than the two above, so exactly one of the three choices is set.
    SetFavoriteConditionSelectNot(select != Common::ConditionSelectType::Tool &&
                                  select != Common::ConditionSelectType::CutCondition);
    // Cleared before the rows are built, so opening another preset does not add to the earlier
    // rows.
    rows_->Clear();

    // Gives the reference below something to bind to when the list is absent; being static, it
    // outlives the call.
    static const jd::PresetFavoriteRows none;
    const auto& favourites = favorite.FavoriteList ? *favorite.FavoriteList : none;
    const auto type = presetFavoriteType();
    if (type == Common::PresetType::Layer) {
        // The stored rows are collected first but appended last: layers the preset does not know
        // go above them, and finding those needs the complete set.
        std::vector<FavoritesSettingsList*> kept;
        for (const auto& entry : favourites) {
            if (!entry) continue;
            std::string name;
            if (!Common::PresetUtility::GetLayerNameById(entry->LayerId.value_or(std::string()), name,
                                                         LayerListData.get()))
                continue;  // the layer is gone from the list
            auto* row = newRow(entry);
            row->SetOutput(true);
            row->LayerName = name;
            row->LayerID = entry->LayerId.value_or(std::string());
            kept.push_back(row);
        }
        // Starts at the number of layers and counts down over both loops. With layers A, B and C
        // and a preset that stores B, the rows are A with 3, C with 2 and B with 1.
        int n = LayerListData && LayerListData->LayerLists ? static_cast<int>(LayerListData->LayerLists->size()) : 0;
        if (LayerListData && LayerListData->LayerLists) {
            for (const auto& layer : *LayerListData->LayerLists) {
                if (!layer) continue;
                const std::string id = layer->LayerId.value_or(std::string());
                if (IsLayerIdRegistered(kept, id)) continue;
                auto* row = newRow(nullptr);
                // A new preset starts with every layer ticked. In a stored one, a layer missing
                // from the file is one that is not output, since saving leaves out unticked rows.
                row->SetOutput(IsNew);
                row->LayerName = layer->LayerName.value_or(std::string());
                row->LayerID = id;
                row->SetOutputOrder(n--);
                rows_->Append(row);
            }
        }
        for (auto* row : kept) {
            row->SetOutputOrder(n--);
            rows_->Append(row);
        }
    } else if (type == Common::PresetType::Color) {
        if (!IsNew) {
            // Three stored pairs get 3, 2 and 1. All are ticked, because only ticked rows are ever
            // saved.
            int n = static_cast<int>(favourites.size());
            for (const auto& entry : favourites) {
                auto* row = newRow(entry);
                row->SetOutput(true);
                // A null entry still gets a row, with default colours, so the numbering has no
                // gap.
                if (entry) {
                    FillItem(entry->FillColor, row->Paint());
                    FillItem(entry->StrokeColor, row->Line());
                }
                row->SetOutputOrder(n--);
                rows_->Append(row);
            }
        } else {
            // The default colours are the starting point here, taken from the list of the preset's
            // own colour mode.
            LoadColorListJson();
            if (ColorListData) {
                const auto& pairs =
                    ColorMode == Common::ColorMode::CMYK ? ColorListData->CMYKcolorSet : ColorListData->RGBcolorSet;
                if (pairs) {
                    int n = static_cast<int>(pairs->size());
                    for (const auto& pair : *pairs) {
                        // Made without a favourite, so nothing but the colours comes over from the
                        // list file.
                        auto* row = newRow(nullptr);
                        row->SetOutput(true);
                        if (pair) {
                            FillItem(pair->FillColor, row->Paint());
                            FillItem(pair->StrokeColor, row->Line());
                        }
                        row->SetOutputOrder(n--);
                        rows_->Append(row);
                    }
                }
            }
        }
    }
    return true;
}

// The caller's names are replaced only on success; on false they are as they were. Entries without
// a name count as an empty one.
bool EditViewModel::MakeErrNameList(std::vector<std::string>& names) const {
    const std::string path = PresetListPath();
    if (!FileThere(path)) return false;
    auto list = jd::PresetNameListJson::ReadFromJson(path);
    if (!list || !list->PresetLists) return false;
    std::vector<std::string> taken;
    for (const auto& entry : *list->PresetLists)
        if (entry) taken.push_back(entry->PresetName.value_or(std::string()));
    names = std::move(taken);
    return true;
}

bool EditViewModel::PresetListAdd(const jd::PresetListInfo& entry) {
    const std::string path = PresetListPath();
    if (!FileThere(path)) return false;
    // The list is read from disk again rather than kept from opening, so entries added in the
    // meantime are not lost.
    auto list = jd::PresetNameListJson::ReadFromJson(path);
    if (!list || !list->PresetLists) return false;
    // A clone goes into the list, and the caller keeps its own entry.
    list->PresetLists->push_back(entry.Clone());
    list->FileVersion = JsonAccess::SchemaVersion;
    list->Application = HandOver().Application;
    list->WriteToJson(path);
    return true;
}

// Changes PresetData in memory only; it has to run before WritePresetInfoJson, or the file gets
// the state as last gathered.
bool EditViewModel::JsonSetPresetData() {
    JsonFavoriteSetPresetData();
    JsonLayoutSetPresetData();
    JsonTomboSetPresetData();
    JsonOutputSetPresetData();
    return true;
}

bool EditViewModel::JsonFavoriteSetPresetData() {
    if (!PresetData || !PresetData->Favorite) return false;
    auto& favorite = *PresetData->Favorite;
    // The list is built anew from the rows in their shown order. With favourites switched off it
    // stays empty, and the stored condition choice is left alone.
    favorite.FavoriteList = std::make_shared<jd::PresetFavoriteRows>();
    if (!FavoriteSettings()) {
        favorite.IsFavoriteSetting = false;
        return true;
    }
    favorite.IsFavoriteSetting = true;
    // The condition flag is asked first, then the tool flag; neither gives Unset.
    favorite.FavoriteConditionSelect = FavoriteConditionSelectCondition() ? Common::ConditionSelectType::CutCondition
                                       : FavoriteConditionSelectTool()    ? Common::ConditionSelectType::Tool
                                                                          : Common::ConditionSelectType::Unset;
    const bool layers = presetFavoriteType() == Common::PresetType::Layer;
    for (int i = 0; i < rows_->Count(); ++i) {
        const FavoritesSettingsList* row = rows_->At(i);
        // Unticked rows are not stored. On the next opening an unticked layer comes back from the
        // layer list, but an unticked colour pair is gone.
        if (!row->Output()) continue;
        auto entry = std::make_shared<jd::PresetFavoriteList>();
        if (layers) {
            entry->LayerId = row->LayerID;
            // Layer entries get empty colour records, not null ones.
            entry->FillColor = std::make_shared<jd::ColorInfo>();
            entry->StrokeColor = std::make_shared<jd::ColorInfo>();
        } else {
            Utility::ConvertColorItemToColorInfo(row->Paint(), entry->FillColor, ColorMode);
            Utility::ConvertColorItemToColorInfo(row->Line(), entry->StrokeColor, ColorMode);
        }
        // Only the value of the active choice is written; the other member keeps the new entry's
        // default.
        if (FavoriteConditionSelectCondition()) {
            entry->Condition = row->OutputCondition().value_or(std::string());
        } else if (FavoriteConditionSelectTool()) {
            std::string tag;
            // Turns the shown text back into the tool's tag. A text without a tag is stored as it
            // is, and an absent tool as an empty text.
            entry->Tool =
                Utility::GetToolTagnameFromString(row->Tool(), tag) ? tag : row->Tool().value_or(std::string());
        }
        // Rows added in the editor have no source record. For the others the entry's extra keys
        // are kept even after a recolouring, while each colour's own extra keys are kept only if
        // that colour is unchanged.
        if (row->ReadFrom) {
            entry->OtherMembers = row->ReadFrom->OtherMembers;
            if (!layers) {
                KeepColourMembers(entry->FillColor, row->ReadFrom->FillColor);
                KeepColourMembers(entry->StrokeColor, row->ReadFrom->StrokeColor);
            }
        }
        favorite.FavoriteList->push_back(entry);
    }
    return true;
}

bool EditViewModel::WritePresetInfoJson(const std::string& presetId) {
    const std::string path = PresetFilePath(presetId);
    if (path.empty() || !PresetData) return false;
    // Version and application are set just before writing, so a preset read from an older file
    // goes out marked with the current ones.
    PresetData->FileVersion = JsonAccess::SchemaVersion;
    PresetData->Application = HandOver().Application;
    return PresetData->WriteToJson(path);
}

// Renumbers from the row positions: three rows get 3, 2 and 1, the same scheme the fill uses.
void EditViewModel::OnReorderCompleted() {
    const int n = rows_->Count();
    for (int i = 0; i < n; ++i) rows_->At(i)->SetOutputOrder(n - i);
}

// Both colours must match for a conflict, and unticked rows count too. Pass the row being edited
// as index to leave it out, or -1 to compare with every row.
bool EditViewModel::CheckColorSetConflict(int index, const ColorSet& pair) const {
    for (int i = 0; i < rows_->Count(); ++i) {
        if (i == index) continue;
        const auto* row = rows_->At(i);
        if (Utility::IsSameColor(row->Paint(), pair.Paint(), ColorMode) &&
            Utility::IsSameColor(row->Line(), pair.Line(), ColorMode))
            return true;
    }
    return false;
}

// Puts the pair at the top, unticked, so it is not saved until the user ticks it. The order of 0
// is provisional; OnReorderCompleted gives the new row the highest number.
bool EditViewModel::AddColorFacoriteLists(ColorSet& pair) {
    if (presetFavoriteType() != Common::PresetType::Color) return false;
    auto* row = new FavoritesSettingsList();
    row->SetOutputOrder(0);
    row->SetOutput(false);
    row->SetMode(presetColorMode());
    row->SetTool(std::string());
    row->SetOutputCondition(std::string());
    // The pair's own items, kept alive by the row from now on.
    if (pair.Paint()) pair.Paint()->setParent(row);
    if (pair.Line()) pair.Line()->setParent(row);
    row->SetPaint(pair.Paint());
    row->SetLine(pair.Line());
    rows_->Insert(0, row);
    OnReorderCompleted();
    return true;
}

// Takes the pair's items over instead of cloning them, so the pair can be deleted afterwards
// without harm to the row. Tick, order, tool and condition stay, and so does ReadFrom, against
// which saving compares the new colours.
bool EditViewModel::EditColorFacoriteLists(int index, ColorSet& pair) {
    if (presetFavoriteType() != Common::PresetType::Color) return false;
    FavoritesSettingsList* row = rows_->At(index);
    if (!row) return false;
    if (pair.Paint()) pair.Paint()->setParent(row);
    if (pair.Line()) pair.Line()->setParent(row);
    row->SetPaint(pair.Paint());
    row->SetLine(pair.Line());
    return true;
}

// The rows left are renumbered to close the gap: removing the middle one of 3, 2, 1 leaves 2, 1.
// An index without a row gives false and changes nothing.
bool EditViewModel::DeleteColorFacoriteLists(int index) {
    if (presetFavoriteType() != Common::PresetType::Color) return false;
    if (!rows_->At(index)) return false;
    rows_->RemoveAt(index);
    OnReorderCompleted();
    return true;
}

}  // namespace ViewModel
