// The layer list window's handlers: the row menus and popups, the favourites
// import window, the overlay, OK and Cancel. The layers and their rules are in
// ViewModel/LayerSettingViewModel.
#include "View/LayerSettingPage.h"

#include <QQmlEngine>

#include "Common/LogOut.h"
#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "Translate/Resouce.h"
#include "View/PageServices.h"
#include "ViewModel/PresetFolder.h"

namespace View {

using ViewModel::LayerList;

namespace {
// Turns clicks into popups and, once these are answered, into calls on the layer model. Answers
// arrive through callbacks, so those that use the page hold it in a QPointer and test it first.
// Edits to the list stay in the model until OK writes both files and then deletes the presets
// queued by layer deletions. An import creates presets before OK, so Cancel and the destructor
// take them back; finished_ tells the destructor that this is settled.
QString text(const char* key) { return QString::fromStdString(Common::TextLookup::GetString(key)); }
QString q(const std::string& value) { return QString::fromStdString(value); }
// Logs exceptions instead of letting them reach Qt or QML. Popup callbacks need a guard of their
// own, because they can run after the handler that opened the popup has returned.
template <class F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}
// Before the layer name in the delete question.
const QString NamePrefix = QStringLiteral(": ");
}  // namespace

LayerSettingPage::LayerSettingPage(IPopupService& popups, IWindowService& windows, QObject* parent)
    : QObject(parent), popups_(popups), windows_(windows), model_(new ViewModel::LayerSettingViewModel(this)) {
    const auto& info = Data::DataManager::Instance().ModoInfo;
    std::string name;
    if (info && info->Machine && Common::Utility::GetStringFromTagname(info->Machine->Name, name))
        model_->SetModelName(name);
    // A failure is only recorded here. The view is set after construction, so the message and the
    // closing wait for OnAppearing.
    try {
        model_->LoadLayerDataJson();
        model_->LoadPresetNameListDataJson();
        fromFavoriteEnabled_ = model_->IsLayerFavoriteLoad();
    } catch (const std::exception& e) {
        // A file that cannot be read: the page tells the user and closes.
        Common::LogOut::Instance().LogError(e);
        loadFailed_ = true;
    }
}

// model_ is a child object, deleted by the QObject base after this body has run, so it can still
// be used here. The guard keeps an exception from leaving the destructor.
LayerSettingPage::~LayerSettingPage() {
    // Closed by its window control: what the import wrote goes, as on Cancel.
    if (!finished_) guarded([&] { model_->DeleteFavoriteImportPreset(); });
}

void LayerSettingPage::OnAppearing() {
    guarded([&] {
        if (loadFailed_) {
            QPointer<LayerSettingPage> self(this);
            popups_.ShowMessage(text("M_JsonReadErr"), [self] {
                if (self) self->Close();
            });
            return;
        }
        // At most one message is shown: the favourites version is looked at only if the layer list
        // is not newer. Accepting the question leaves the page open.
        std::optional<QString> message;
        if (ViewModel::PresetFolder::IsNewer(model_->LayerListData->FileVersion))
            message = q(Common::PresetUtility::GetFileVersionErrMsg(model_->LayerListData->Application.get()));
        else if (ViewModel::PresetFolder::IsNewer(model_->FavoriteData->FileVersion))
            message = q(Common::PresetUtility::GetFileVersionErrMsg(nullptr));
        if (!message) return;
        QPointer<LayerSettingPage> self(this);
        popups_.ShowQuestion(std::nullopt, {*message}, [self](bool ok) {
            if (!ok && self) {
                // Declined: nothing written, nothing to take back.
                self->finished_ = true;
                self->Close();
            }
        });
    });
}

void LayerSettingPage::setOverlay(bool visible) {
    if (visible == overlayVisible_) return;
    overlayVisible_ = visible;
    emit OverlayVisibleChanged();
}

void LayerSettingPage::btnPlus_Clicked() {
    guarded([&] { MenuLayerAdd(); });
}

void LayerSettingPage::MenuLayerAdd() {
    std::vector<std::string> names;
    model_->MakeErrNameList(names);
    QPointer<LayerSettingPage> self(this);
    popups_.ShowNameEntry({q(Translate::Resouce::Texts().LayerName)}, names, QString(), [self](QString result) {
        if (!self || result.isEmpty()) return;
        guarded([&] { self->model_->LayerAdd(result.toStdString()); });
    });
}

void LayerSettingPage::btnMenu_Clicked() {
    guarded([&] {
        const auto& t = Translate::Resouce::Texts();
        QPointer<LayerSettingPage> self(this);
        popups_.ShowActionSheet({q(t.InportFavorites), q(t.Cancel)}, 1, [self](std::optional<int> chosen) {
            // Index 0 is the import. An empty optional, meaning no choice, never equals 0, so it
            // does nothing.
            if (self && chosen == 0) guarded([&] { self->InportFavorites(); });
        });
    });
}

void LayerSettingPage::btnLayerMenu_Clicked(QObject* sender) {
    guarded([&] {
        auto* row = qobject_cast<LayerList*>(sender);
        if (!row) return;
        const auto& t = Translate::Resouce::Texts();
        QStringList entries{q(t.Edit)};
        if (EnabledLayerDelete) entries << q(t.Delete);
        entries << q(t.Cancel);
        // Cancel is the last entry: index 2 with Delete in the menu, 1 without it.
        const int cancel = static_cast<int>(entries.size()) - 1;
        QPointer<LayerSettingPage> self(this);
        QPointer<LayerList> target(row);
        // Copied so that the answer is judged by the menu that was shown: index 1 is Delete in one
        // form and Cancel in the other.
        const bool withDelete = EnabledLayerDelete;
        popups_.ShowActionSheet(entries, cancel, [self, target, withDelete](std::optional<int> chosen) {
            if (!self || !target || !chosen) return;
            guarded([&] {
                if (*chosen == 0) self->MenuEditLayer(target);
                else if (withDelete && *chosen == 1) self->MenuDeleteLayer(target);
            });
        });
    });
}

void LayerSettingPage::MenuEditLayer(LayerList* row) {
    std::vector<std::string> names;
    model_->MakeErrNameList(names);
    QPointer<LayerSettingPage> self(this);
    // The callback keeps the id and not the row, which may be gone by the time the name is
    // entered.
    const std::string id = row->LayerId;
    popups_.ShowNameEntry({q(Translate::Resouce::Texts().LayerName)}, names, q(row->LayerName()),
                          [self, id](QString result) {
                              if (!self || result.isEmpty()) return;
                              guarded([&] { self->model_->LayerEdit(result.toStdString(), id); });
                          });
}

// Asks up to twice: first about the layer, then, if presets with a known name use it, about those
// presets. A no to either question leaves everything as it was.
void LayerSettingPage::MenuDeleteLayer(LayerList* row) {
    const auto& t = Translate::Resouce::Texts();
    const std::string id = row->LayerId;
    const QString layerName = q(row->LayerName());
    QPointer<LayerSettingPage> self(this);
    popups_.ShowQuestion(q(t.Q_DeleteLayer), {q(t.LayerName), NamePrefix + layerName}, [self, id, layerName](bool ok) {
        if (!ok || !self) return;
        guarded([&] {
            auto& model = *self->model_;
            std::vector<std::string> ids;
            model.FindPresetIdsForLayer(id, ids);
            QStringList names;
            for (const auto& presetId : ids) {
                std::string name;
                if (Common::PresetUtility::GetPresetNameByID(presetId, name, model.PresetNameListData.get()))
                    names << q(name);
            }
            // Captures copies because it may run only after the second answer. The preset ids are
            // merely queued: ExecutDeletePresetIDList is called on OK, and Cancel never runs it.
            auto remove = [self, id, ids]() {
                if (!self) return;
                self->model_->DeleteLayer(id);
                if (!ids.empty()) self->model_->AddDeletePresetIDList(ids);
            };
            if (names.isEmpty()) {
                remove();
                return;
            }
            const QString title = layerName + NamePrefix + q(Translate::Resouce::Texts().Q_PresetDelete);
            self->popups_.ShowQuestion(title, {names.join(q(Common::TextLookup::LineBreak()))}, [remove](bool yes) {
                if (yes) guarded(remove);
            });
        });
    });
}

void LayerSettingPage::btnFromFavorite_Clicked() {
    guarded([&] { InportFavorites(); });
}

void LayerSettingPage::InportFavorites() {
    QPointer<LayerSettingPage> self(this);
    popups_.ShowQuestion(q(Translate::Resouce::Texts().M_CreateLayers), {QString()}, [self](bool ok) {
        if (!ok || !self) return;
        guarded([&] {
            const auto& t = Translate::Resouce::Texts();
            // The overlay goes up before the window opens, and importClosed takes it down again.
            self->setOverlay(true);
            auto* result = new ImportLayerResult(self);
            // The result is a child of the page. If the page goes first, held reads null and the
            // closing callback leaves it alone.
            QPointer<ImportLayerResult> held(result);
            self->subWindow_ = self->windows_.OpenSizedWindow(
                ImportLayerPageName, {{"result", QVariant::fromValue<QObject*>(result)}},
                q(t.LayerSetting) + TitleSeparator + q(t.InportFavorites), 460, 600, [self, held]() {
                    if (self) self->importClosed(held);
                    if (held) held->deleteLater();
                });
            // Never leave the page locked under its overlay.
            if (!self->subWindow_) {
                self->setOverlay(false);
                result->deleteLater();
            }
        });
    });
}

void LayerSettingPage::importClosed(ImportLayerResult* result) {
    guarded([&] {
        // Load is what sets the name list, so after Cancel or the window control nothing is
        // imported.
        if (result && result->LoadLayerNameList) {
            model_->FavoriteLayerAdd(*result->LoadLayerNameList);
            if (!model_->CreatePreset(result->LoadConditionSelectType))
                popups_.ShowMessage(text("M_FileWriteErr"), [] {});
        }
    });
    // Outside the guard, so the page is unlocked even when the import throws.
    subWindow_ = nullptr;
    setOverlay(false);
}

void LayerSettingPage::btnOk_Clicked() {
    guarded([&] {
        if (model_->LayerLists()->Count() == 0) {
            popups_.ShowMessage(q(Translate::Resouce::Texts().M_NoLayerSettingErr), [] {});
            return;
        }
        Common::LogOut::Instance().LogInfo("OK");
        // A list that was not written must not lose the presets of its layers.
        if (!model_->WriteLayerDataJson() || !model_->WritePresetNameListDataJson()) {
            // Reached when either write fails; after a failed first write the second is not tried.
            // The window stays open with finished_ unset, so the user can press OK again or
            // cancel.
            popups_.ShowMessage(text("M_FileWriteErr"), [] {});
            return;
        }
        // Set before the deletions: the lists are written by now, and an exception below must not
        // make the destructor remove the imported presets they refer to. A deletion that reports
        // failure brings up a message, but the window still closes.
        finished_ = true;
        if (!model_->ExecutDeletePresetIDList()) popups_.ShowMessage(text("M_FileWriteErr"), [] {});
        Close();
    });
}

void LayerSettingPage::btnCancel_Clicked() {
    guarded([&] {
        Common::LogOut::Instance().LogInfo("Cancel");
        // Keeps the destructor from taking the import back a second time.
        finished_ = true;
        model_->DeleteFavoriteImportPreset();
        Close();
    });
}

void LayerSettingPage::ReorderRow(int from, int to) {
    guarded([&] {
        if (model_->LayerLists()->Move(from, to)) model_->OnReorderCompleted();
    });
}

void LayerSettingPage::Close() { CloseViewWindow(view_, windows_); }

QObject* LayerSettingPageFactory::Create(QQuickItem* view, bool enabledLayerDelete) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) return nullptr;
    auto* services = new PageServices(*engine, view);
    auto* page = new LayerSettingPage(*services, services->Windows(), services);
    // Set before the page reaches QML, so the first row menu already has the right entries.
    page->EnabledLayerDelete = enabledLayerDelete;
    page->SetView(view);
    // The page is made a child of services, so the QML garbage collector must not own it.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

}  // namespace View
