// The colour import window: its row list with the select-all box, the artwork
// or favourites colours read into it, and Add and Cancel.
#include "View/ImportDefaultPage.h"

#include <QQmlEngine>

#include <filesystem>
#include <system_error>

#include "Common/LogOut.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/DesignDataColorsJson.h"
#include "View/PageServices.h"

namespace View {

namespace jd = JsonAccess::Data;
using ViewModel::ColorInportList;

namespace {
// Fills a window's row list from one of two JSON sources and moves the chosen rows to a result
// object passed in from outside. Start mode zero reads the artwork colours once; other values read
// the favourites, and the list is refilled whenever the favourite kind changes. Row signals keep
// the select-all flag in step with the ticks, while selecting_ stops that traffic when the flag
// itself drives the rows. Add fills the result before closing; Cancel closes and leaves it as it
// was.
std::string inputPath(std::optional<std::string> jd::InputFilePathInfo::*member) {
    const auto& paths = Data::DataManager::Instance().InputFileList->InputFilePaths;
    return paths ? ((*paths).*member).value_or("") : std::string();
}
bool exists(const std::string& path) {
    // The error_code overload turns a failed lookup into false instead of an exception; a
    // directory counts as absent too.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
bool isEmpty(const std::shared_ptr<jd::ColorFavorite>& group) {
    return !group || !group->FavoriteList || group->FavoriteList->empty();
}
// Both colour items are made with the row as parent, so they move and die with it. An absent
// colour leaves its item as constructed. The row has no parent yet: the caller must pass it on to
// a list.
ColorInportList* rowFrom(const std::shared_ptr<jd::ColorInfo>& fill, const std::shared_ptr<jd::ColorInfo>& stroke,
                         Common::ColorMode mode) {
    auto* row = new ColorInportList;
    auto* paint = new Common::ColorItem(row);
    auto* line = new Common::ColorItem(row);
    if (fill) Common::Utility::ConvertColorInfoToColorItem(fill.get(), *paint, mode);
    if (stroke) Common::Utility::ConvertColorInfoToColorItem(stroke.get(), *line, mode);
    row->SetMode(mode);
    row->SetPaint(paint);
    row->SetLine(line);
    return row;
}
}  // namespace

ImportColorViewModel::ImportColorViewModel(QObject* parent) : QObject(parent), list_(new ViewModel::ObjectList(this)) {
    // A row is hooked up as it enters the list and the flag recomputed at once, so adding an
    // unticked row to a fully ticked list clears the flag.
    connect(list_, &ViewModel::ObjectList::rowAdded, this, [this](QObject* row) {
        if (auto* r = qobject_cast<ColorInportList*>(row))
            connect(r, &ColorInportList::IsSelectChanged, this, &ImportColorViewModel::UpdateCheckAll);
        UpdateCheckAll();
    });
    // Cuts the row's links to this object, so a row that has left the list no longer moves the
    // select-all flag.
    connect(list_, &ViewModel::ObjectList::rowRemoved, this, [this](QObject* row) { row->disconnect(this); });
    connect(list_, &ViewModel::ObjectList::countChanged, this, &ImportColorViewModel::UpdateCheckAll);
}

void ImportColorViewModel::SetIsAllCheck(bool value) {
    if (value == allCheck_) return;
    allCheck_ = value;
    emit IsAllCheckChanged();
    if (selecting_) return;
    // Row changes caused by the call below must not reach UpdateCheckAll: with three unticked
    // rows, ticking the first would find two still unticked and switch the flag back off midway.
    selecting_ = true;
    SelectAllItems(value);
    selecting_ = false;
}

void ImportColorViewModel::SelectAllItems(bool value) {
    for (QObject* o : list_->Rows()) qobject_cast<ColorInportList*>(o)->SetIsSelect(value);
}

std::vector<ColorInportList*> ImportColorViewModel::GetSelectedData() const {
    std::vector<ColorInportList*> rows;
    for (QObject* o : list_->Rows())
        if (auto* r = qobject_cast<ColorInportList*>(o); r && r->IsSelect()) rows.push_back(r);
    return rows;
}

void ImportColorViewModel::UpdateCheckAll() {
    if (selecting_) return;
    // An empty list counts as not all ticked.
    bool all = list_->Count() > 0;
    for (QObject* o : list_->Rows()) all = all && qobject_cast<ColorInportList*>(o)->IsSelect();
    if (all == allCheck_) return;
    // Written directly, not through SetIsAllCheck: unticking one of three rows must clear the flag
    // without unticking the other two.
    allCheck_ = all;
    emit IsAllCheckChanged();
}

ImportDefaultPage::ImportDefaultPage(int startMode, ImportColorResult* result, IWindowService& windows, QObject* parent)
    : QObject(parent), model_(new ImportColorViewModel(this)), result_(result), windows_(windows) {
    connect(model_, &ImportColorViewModel::FavoriteSetConditionsSelected, this,
            &ImportDefaultPage::UpdateDesignDataList);
    favourites_ = startMode != 0;
    if (!favourites_) {
        LoadDesignDataColorsJson();
        return;
    }
    LoadFavoriteColorsJson();
    // Without tool favourites the condition kind stays chosen, even if it is empty too. With tool
    // favourites alone the choice switches to them. With both, the condition kind is shown first
    // and both stay enabled.
    if (!favorites_ || isEmpty(favorites_->ColorTool)) {
        model_->SetEnableToolSelected(false);
    } else if (isEmpty(favorites_->ColorCondition)) {
        model_->SetEnableConditionSelected(false);
        model_->SetIsFavoriteToolSelected(true);
    }
    // Needed when the kind kept its initial value, since no signal filled the list then. After a
    // switch to tool it just builds the same rows again.
    UpdateDesignDataList();
    model_->SetListCheckVisible(false);
}

// False means only that no path is set. A missing file, or one without a colour set, still clears
// the list and returns true.
bool ImportDefaultPage::LoadDesignDataColorsJson() {
    const std::string path = inputPath(&jd::InputFilePathInfo::DesignDataColors);
    if (path.empty()) return false;
    auto data = exists(path) ? jd::DesignDataColorsJson::ReadFromJson(path) : nullptr;
    model_->DesignDataList()->Clear();
    if (!data || !data->ColorSet) return true;
    for (const auto& entry : *data->ColorSet)
        if (entry) model_->DesignDataList()->Append(rowFrom(entry->FillColor, entry->StrokeColor, data->ColorMode));
    return true;
}

bool ImportDefaultPage::LoadFavoriteColorsJson() {
    const std::string path = inputPath(&jd::InputFilePathInfo::Favorite);
    if (path.empty()) return false;
    // A missing file leaves favorites_ as it is, null at start-up, which the other methods read as
    // no favourites.
    if (exists(path)) favorites_ = jd::FavoriteJson::ReadFromJson(path);
    return true;
}

void ImportDefaultPage::UpdateDesignDataList() {
    auto* list = model_->DesignDataList();
    list->Clear();
    const auto group = !favorites_                        ? nullptr
                       : model_->IsFavoriteToolSelected() ? favorites_->ColorTool
                                                          : favorites_->ColorCondition;
    if (group && group->FavoriteList)
        for (const auto& entry : *group->FavoriteList)
            if (entry) list->Append(rowFrom(entry->FillColor, entry->StrokeColor, group->ColorMode));
    // Favourites are taken whole and their tick boxes are hidden, so the rows are ticked here for
    // GetSelectedData to return them.
    model_->SelectAllItems(true);
}

void ImportDefaultPage::btnAdd_Clicked() {
    try {
        if (result_) {
            result_->Added = true;
            result_->SelectedList.clear();
            // The rows outlive this window: its opener reads them after it is gone.
            for (auto* row : model_->GetSelectedData()) {
                row->setParent(result_);
                result_->SelectedList.emplace_back(row);
            }
            result_->SelectedConditionType = model_->IsFavoriteToolSelected()
                                                 ? Common::ConditionSelectType::Tool
                                                 : Common::ConditionSelectType::CutCondition;
        }
        Close();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

void ImportDefaultPage::btnCancel_Clicked() {
    try {
        Common::LogOut::Instance().LogInfo("Cancel");
        Close();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

void ImportDefaultPage::Close() { CloseViewWindow(view_, windows_); }

QObject* ImportDefaultPageFactory::Create(QQuickItem* view, QObject* result, int startMode) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) return nullptr;
    auto* services = new PageServices(*engine, view);
    // A result of another type casts to null, and Add then only closes the window. The page is
    // made a child of the services object whose window service it refers to.
    auto* page =
        new ImportDefaultPage(startMode, qobject_cast<ImportColorResult*>(result), services->Windows(), services);
    page->SetView(view);
    // Keeps the QML garbage collector from deleting the page.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

}  // namespace View
