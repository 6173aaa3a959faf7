// The layer import window: the layer favourites read, the names previewed,
// and Load and Cancel.
#include "View/ImportLayerPage.h"

#include <QQmlEngine>

#include <filesystem>
#include <system_error>

#include "Common/LogOut.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "View/PageServices.h"
#include "ViewModel/ColorRows.h"
#include "ViewModel/PresetFolder.h"

namespace View {

namespace jd = JsonAccess::Data;

namespace {
// Shows the names stored in one of two layer favourite groups and hands them to the opener on
// Load. The constructor reads the file, picks the starting group and fills the list; afterwards a
// change of the tool flag refills it through the connected signal. Load copies the names the list
// then shows, together with the chosen kind. Cancel leaves the result untouched, which is how the
// opener tells the two apart.
bool isEmpty(const std::shared_ptr<jd::LayerFavorite>& group) {
    return !group || !group->FavoriteList || group->FavoriteList->empty();
}
}  // namespace

ImportLayerPage::ImportLayerPage(ImportLayerResult* result, IWindowService& windows, QObject* parent)
    : QObject(parent), model_(new ImportLayerViewModel(this)), result_(result), windows_(windows) {
    connect(model_, &ImportLayerViewModel::FavoriteSetConditionsSelected, this, &ImportLayerPage::UpdateLayerList);
    const auto& info = Data::DataManager::Instance().ModoInfo;
    std::string name;
    if (info && info->Machine && Common::Utility::GetStringFromTagname(info->Machine->Name, name))
        model_->SetModelName(QString::fromStdString(name));
    model_->SetIsFavoriteToolSelected(false);
    model_->SetIsFavoriteConditionSelected(true);
    LoadFavoriteColorsJson();
    const bool noTool = !favorites_ || isEmpty(favorites_->LayerTool);
    const bool noCondition = !favorites_ || isEmpty(favorites_->LayerCondition);
    // Condition is the fallback and stays chosen even when both groups are empty. Only a file with
    // tool entries and no condition entries switches the choice.
    if (noTool) {
        model_->SetEnableToolSelected(false);
    } else if (noCondition) {
        model_->SetEnableConditionSelected(false);
        model_->SetIsFavoriteConditionSelected(false);
        model_->SetIsFavoriteToolSelected(true);
    }
    // Covers the case where the tool flag never changed, so that no signal has filled the list.
    UpdateLayerList();
}

// Without a path or a regular file favorites_ stays null and the preview is empty. An exception
// from the read is not caught here: it leaves the constructor and is logged by the factory.
void ImportLayerPage::LoadFavoriteColorsJson() {
    const std::string path = ViewModel::PresetFolder::FavoritePath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    favorites_ = jd::FavoriteJson::ReadFromJson(path);
}

void ImportLayerPage::UpdateLayerList() {
    const bool tool = model_->IsFavoriteToolSelected();
    // With neither kind chosen the rows stay as they are. If both flags are set, tool wins.
    if (!tool && !model_->IsFavoriteConditionSelected()) return;
    auto* list = model_->LayerLists();
    list->Clear();
    if (!favorites_) return;
    const auto& group = tool ? favorites_->LayerTool : favorites_->LayerCondition;
    if (!group || !group->FavoriteList) return;
    for (const auto& entry : *group->FavoriteList) {
        if (!entry) continue;
        auto* row = new ViewModel::LayerList;
        // An entry without a name still gets a row with empty text, and Load hands that empty name
        // on as well.
        row->SetLayerName(entry->LayerName.value_or(""));
        list->Append(row);
    }
}

std::vector<std::string> ImportLayerPage::GetLoadData() const {
    std::vector<std::string> names;
    for (QObject* o : model_->LayerLists()->Rows())
        names.push_back(qobject_cast<ViewModel::LayerList*>(o)->LayerName());
    return names;
}

void ImportLayerPage::btnRoad_Clicked() {
    try {
        if (result_) {
            // Setting the list, even to an empty one, is what marks the window as closed by Load.
            result_->LoadLayerNameList = GetLoadData();
            result_->LoadConditionSelectType = model_->IsFavoriteToolSelected()
                                                   ? Common::ConditionSelectType::Tool
                                                   : Common::ConditionSelectType::CutCondition;
        }
        Close();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

void ImportLayerPage::btnCancel_Clicked() {
    try {
        Common::LogOut::Instance().LogInfo("Cancel");
        Close();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

void ImportLayerPage::Close() { CloseViewWindow(view_, windows_); }

QObject* ImportLayerPageFactory::Create(QQuickItem* view, QObject* result) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) return nullptr;
    auto* services = new PageServices(*engine, view);
    QObject* page = nullptr;
    // The constructor reads a file and may throw; the view then gets null, and no exception passes
    // into QML.
    try {
        auto* p = new ImportLayerPage(qobject_cast<ImportLayerResult*>(result), services->Windows(), services);
        p->SetView(view);
        page = p;
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

}  // namespace View
