// The preset editor page's handlers, and the services of a page made by its QML
// file. What the editor holds, how it opens a preset and its rules are in
// ViewModel/EditViewModel; this file only asks and tells the user.
#include "View/EditPage.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include <exception>

#include "Common/LogOut.h"
#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "JsonAccess/SchemaVersion.h"
#include "Translate/Resouce.h"
#include "View/ColorEditPopupView.h"
#include "View/MainPage.h"
#include "View/QmlServices.h"

namespace View {

namespace jd = JsonAccess::Data;
using ViewModel::ColorSet;
using ViewModel::FavoritesSettingsList;

namespace {
QString text(const char* key) { return QString::fromStdString(Common::TextLookup::GetString(key)); }
QString fixed(const std::string& value) { return QString::fromStdString(value); }

// An unexpected error inside a handler is logged and ends the handler.
template <class F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

// Newer than this application, as numbers; an unreadable version counts as newer,
// so the user is asked rather than the file silently taken.
bool IsNewer(const std::optional<std::string>& version) {
    // A file that names no version raises no question; only a version that is present gets
    // checked.
    if (!version) return false;
    return JsonAccess::CheckSchemaVersion(version) != JsonAccess::SchemaCheck::Supported;
}
}  // namespace

// A preset that can't be opened still gives a page, because the user has to be told, and that
// needs a window: OnAppearing shows the message and closes. The view-model is a child of the page
// and goes with it.
EditPage::EditPage(const ViewModel::PresetEditInfo& info, IPopupService& popups, IWindowService& windows,
                   QObject* parent)
    : QObject(parent), popups_(popups), windows_(windows), viewModel_(new ViewModel::EditViewModel(this)) {
    isNew_ = info.IsNew;
    if (!viewModel_->OpenPreset(&info)) {
        loadFailed_ = true;
        Common::LogOut::Instance().LogInfo("Preset could not be opened: " + viewModel_->PresetID);
    }
}

EditPage::~EditPage() = default;

void EditPage::setOverlayVisible(bool value) {
    if (value == overlayVisible_) return;
    overlayVisible_ = value;
    emit OverlayVisibleChanged();
}

void EditPage::OnAppearing() {
    QPointer<EditPage> self(this);
    // Must come before the checks below, which read the preset data that a failed opening may not
    // have provided.
    if (loadFailed_) {
        popups_.ShowMessage(text("M_JsonReadErr"), [self] {
            if (self) self->Close();
        });
        return;
    }
    guarded([&] {
        auto& vm = *viewModel_;
        const jd::ApplicationInfo* block = nullptr;
        bool newer = false;
        // The checks form one chain, so at most one question is asked, for the first newer file.
        // For a new colour preset whose own file is current but whose colour list is newer, the
        // third branch supplies the application block and the cut conditions are no longer looked
        // at.
        if (vm.PresetData && IsNewer(vm.PresetData->FileVersion)) {
            newer = true;
            block = vm.PresetData->Application.get();
        } else if (vm.PresetData->Preset->FavoriteType == Common::PresetType::Layer && vm.LayerListData &&
                   IsNewer(vm.LayerListData->FileVersion)) {
            newer = true;
            block = vm.LayerListData->Application.get();
        } else if (vm.IsNew && vm.PresetData->Preset->FavoriteType == Common::PresetType::Color && vm.ColorListData &&
                   IsNewer(vm.ColorListData->FileVersion)) {
            newer = true;
            block = vm.ColorListData->Application.get();
        } else if (vm.CutConditionData && vm.CutConditionData->CutConditions &&
                   IsNewer(vm.CutConditionData->FileVersion)) {
            // The block stays null here, so the message is made without an application block.
            newer = true;
        }
        if (!newer) return;
        const QString message = fixed(Common::PresetUtility::GetFileVersionErrMsg(block));
        popups_.ShowQuestion(std::nullopt, {message}, [self](bool ok) {
            // Only a refusal acts, by closing the editor; after a yes the page simply stays open
            // with what it has loaded.
            if (self && !ok) self->Close();
        });
    });
}

void EditPage::OnDisappearing() {
    guarded([&] {
        if (layerWindow_) windows_.CloseWindow(layerWindow_);
    });
}

void EditPage::CheckBoxParamChanged() { viewModel_->ChangeUI(); }

void EditPage::btnOK_Clicked() {
    // Without a loaded preset there is nothing to save, and closing_ stops a second OK from saving
    // again while the window is going away.
    if (loadFailed_ || closing_) return;
    QPointer<EditPage> self(this);
    guarded([&] {
        std::string error;
        if (!viewModel_->CheckTomboLayerName(error)) {
            popups_.ShowMessage(fixed(error), [] {});
            return;
        }
        // An existing preset keeps its name and ID and is written straight away. Only a new one
        // goes through the name popup, so for it the saving happens in the callback, after this
        // handler has returned.
        if (!viewModel_->IsNew) {
            save();
            return;
        }
        std::vector<std::string> names;
        // These names go to the popup along with the prompt; the callback itself does not check
        // the name again, apart from ignoring an empty one.
        viewModel_->MakeErrNameList(names);
        popups_.ShowNameEntry({fixed(Translate::Resouce::Texts().PresetName)}, names, QString(), [self](QString name) {
            if (!self || name.isEmpty()) return;
            guarded([&] {
                auto& vm = *self->viewModel_;
                const std::string previousName = vm.PresetName, previousId = vm.PresetID;
                // Name and ID are set both in the view-model and in the preset data, because save
                // uses both: the file is written under the view-model's ID, while the list entry
                // is filled from the preset data.
                vm.PresetName = name.toStdString();
                vm.PresetData->Preset->PresetName = vm.PresetName;
                vm.PresetID = Common::PresetUtility::MakeDateIDString();
                vm.PresetData->Preset->PresetId = vm.PresetID;
                self->save();
                // save returns nothing, so closing_ stands in for its result: it calls Close only
                // after the preset file was written, and Close sets the flag even when there is no
                // window.
                if (!self->closing_) {  // not saved: the next OK asks for a name again
                    vm.PresetName = previousName;
                    vm.PresetID = previousId;
                }
                // Sent whether or not the save worked, as the name shown is read from the
                // view-model and has either changed or been put back.
                emit self->PresetNameChanged();
            });
        });
    });
}

// The preset file first, then (for a new preset) its list entry: a preset that
// could not be written is never listed, and the editor stays open with the
// user's work when the file could not be written.
void EditPage::save() {
    auto& vm = *viewModel_;
    // Has to precede both the write and the list entry, since each uses the preset data as it
    // stands after this call.
    vm.JsonSetPresetData();
    if (!vm.WritePresetInfoJson(vm.PresetID)) {
        popups_.ShowMessage(text(ViewModel::MainViewModel::WriteErrorKey), [] {});
        return;
    }
    // An existing preset gets no second entry; only a new one is added to the list.
    if (vm.IsNew) {
        jd::PresetListInfo entry;
        entry.PresetID = vm.PresetData->Preset->PresetId;
        entry.PresetName = vm.PresetData->Preset->PresetName;
        entry.PresetType = vm.PresetData->Preset->FavoriteType;
        vm.PresetListAdd(entry);
    }
    Close();
}

void EditPage::btnCancel_Clicked() {
    guarded([&] {
        Common::LogOut::Instance().LogInfo("Cancel");
        Close();
    });
}

void EditPage::btnLayerListSettings_Clicked() {
    guarded([&] {
        // Checked before anything is changed, so a missing page needs only the message.
        if (!windows_.HasPage(LayerSettingPageName)) {
            popups_.ShowMessage(text(MainPage::PageMissingKey), [] {});
            return;
        }
        auto& vm = *viewModel_;
        setOverlayVisible(true);
        // The button states are remembered and not simply switched on again later: if OK was
        // disabled before the window opened, ok is false and the button is still disabled after it
        // closes.
        const bool ok = vm.EnabledOKBtn(), cancel = vm.EnabledCancelBtn();
        vm.SetEnabledOKBtn(false);
        vm.SetEnabledCancelBtn(false);
        // Counterpart of PresetDataSetJsonFavorite in the closing callback: one runs before the
        // window opens, the other after it closes.
        vm.JsonFavoriteSetPresetData();
        QPointer<EditPage> self(this);
        layerWindow_ =
            windows_.OpenSizedWindow(LayerSettingPageName, {{"enabledLayerDelete", false}},
                                     fixed(Translate::Resouce::Texts().LayerSetting), 460, 600, [self, ok, cancel]() {
                                         if (!self) return;
                                         guarded([&] {
                                             auto& m = *self->viewModel_;
                                             // The window may have changed the layer list, so it
                                             // is read again before the favourites are set from
                                             // the preset data. The overlay and the buttons are
                                             // released last, when the page is up to date.
                                             m.LoadLayerListJson();
                                             m.PresetDataSetJsonFavorite();
                                             self->setOverlayVisible(false);
                                             m.SetEnabledOKBtn(ok);
                                             m.SetEnabledCancelBtn(cancel);
                                             self->layerWindow_ = nullptr;
                                         });
                                     });
        if (!layerWindow_) {  // no window: give the page back as it was
            setOverlayVisible(false);
            vm.SetEnabledOKBtn(ok);
            vm.SetEnabledCancelBtn(cancel);
        }
    });
}

void EditPage::btnAddColor_Clicked() {
    guarded([&] {
        // An otherwise empty row that carries only the editor's colour mode into the popup.
        FavoritesSettingsList row;
        row.SetMode(viewModel_->ColorMode);
        AddColor(row);
    });
}

void EditPage::btnFavoriteMenu_Clicked(QObject* sender) {
    auto* row = qobject_cast<FavoritesSettingsList*>(sender);
    if (!row) return;
    const auto& t = Translate::Resouce::Texts();
    QStringList entries;
    const bool colours = viewModel_->PresetType == Common::PresetType::Color;
    if (colours) entries << fixed(t.AddColor) << fixed(t.EditColor) << fixed(t.DeleteColor);
    entries << fixed(t.Cancel);
    QPointer<EditPage> self(this);
    QPointer<FavoritesSettingsList> target(row);
    // Cancel is always the last entry, so its place is the size less one: 3 of 4 entries for a
    // colour preset, 0 of 1 for other types. In that short menu 0 means Cancel, not add, which is
    // why the callback also tests colours before it goes by number.
    popups_.ShowActionSheet(entries, static_cast<int>(entries.size()) - 1,
                            [self, target, colours](std::optional<int> chosen) {
                                if (!self || !target || !colours || !chosen) return;
                                guarded([&] {
                                    // Found when the choice is made, not when the menu opened. If
                                    // the row has left the list, the negative index makes
                                    // EditColor and DeleteColor return at once, while AddColor
                                    // needs no place and only takes the row's colours as its
                                    // start.
                                    const int index = self->viewModel_->FavoritesSettingsLists()->IndexOf(target);
                                    switch (*chosen) {
                                        case 0: self->AddColor(*target); break;
                                        case 1: self->EditColor(target, index); break;
                                        case 2: self->DeleteColor(target, index); break;
                                        default: break;
                                    }
                                });
                            });
}

void EditPage::AddColor(const ColorSet& colours) {
    QPointer<EditPage> self(this);
    // The colours passed in only fill the popup. They are not captured, as the caller's row may be
    // a local one that ends before the answer arrives.
    popups_.ShowColorEdit(PresetNameQ(), Common::StartMode::Add, colours, [self](ColorSet* result) {
        if (!result) return;
        std::unique_ptr<ColorSet> owned(result);
        if (!self) return;
        guarded([&] {
            // The -1 says that the pair has no row yet, so there is none to leave out of the
            // comparison. A duplicate is reported and the list stays as it was.
            if (self->viewModel_->CheckColorSetConflict(-1, *owned)) {
                self->popups_.ShowMessage(text("M_AlreadyRegisteredColorErr"), [] {});
                return;
            }
            self->viewModel_->AddColorFacoriteLists(*owned);
        });
    });
}

// The index only tells whether the row was in the list when the popup was asked for; the place
// that gets changed is looked up again afterwards.
void EditPage::EditColor(FavoritesSettingsList* row, int index) {
    if (!row || index < 0) return;
    QPointer<EditPage> self(this);
    QPointer<FavoritesSettingsList> target(row);
    popups_.ShowColorEdit(PresetNameQ(), Common::StartMode::Edit, *row, [self, target](ColorSet* result) {
        if (!result) return;
        // Takes the result over before the page and row are checked, so it is freed even when
        // either has gone.
        std::unique_ptr<ColorSet> owned(result);
        if (!self || !target) return;
        guarded([&] {
            // The row's place now: rows may have moved while the popup was open.
            const int at = self->viewModel_->FavoritesSettingsLists()->IndexOf(target);
            if (at < 0) return;
            if (self->viewModel_->CheckColorSetConflict(at, *owned)) {
                self->popups_.ShowMessage(text("M_AlreadyRegisteredColorErr"), [] {});
                return;
            }
            self->viewModel_->EditColorFacoriteLists(at, *owned);
        });
    });
}

void EditPage::DeleteColor(FavoritesSettingsList* row, int index) {
    if (!row || index < 0) return;
    QPointer<EditPage> self(this);
    QPointer<FavoritesSettingsList> target(row);
    // The row is read now for the display and later only through the guarded pointer. A no, a
    // vanished page or a vanished row leaves the list alone.
    popups_.ShowColorDelete(*row, [self, target](bool yes) {
        if (!yes || !self || !target) return;
        guarded([&] {
            const int at = self->viewModel_->FavoritesSettingsLists()->IndexOf(target);
            if (at >= 0) self->viewModel_->DeleteColorFacoriteLists(at);
        });
    });
}

void EditPage::Close() {
    // Set before the window is looked for, so save's caller sees the success even on a page that
    // has no view. Without a window nothing more happens.
    closing_ = true;
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (!window) return;
    // The layer list window goes first, so that it does not outlive the editor it reports back to.
    OnDisappearing();
    windows_.CloseWindow(window);
}

namespace {
// The services of a page made by its QML file: popups over the page's own window.
class PageServices : public QObject, public IPopupService {
  public:
    // The popup service starts without a window, because the view may not be placed in one yet. It
    // gets the address of windows_ in the body, when both members exist.
    PageServices(QQmlEngine& engine, QQuickItem* view)
        : QObject(view), view_(view), popups_(engine, nullptr), windows_(engine) {
        popups_.SetWindows(&windows_);
    }
    IWindowService& Windows() { return windows_; }

    // This and the other overrides only forward, but always through at(), so that each popup is
    // given the view's current window.
    void ShowMessage(const std::optional<QString>& m, std::function<void()> c) override { at().ShowMessage(m, c); }
    void ShowQuestion(const std::optional<QString>& t, const QStringList& l, std::function<void(bool)> a) override {
        at().ShowQuestion(t, l, a);
    }
    void ShowNameEntry(const QStringList& p, const std::vector<std::string>& n, const QString& i,
                       std::function<void(QString)> d) override {
        at().ShowNameEntry(p, n, i, d);
    }
    void ShowNewPreset(std::function<void(std::optional<NewPresetChoice>)> d) override { at().ShowNewPreset(d); }
    void ShowActionSheet(const QStringList& e, int c, std::function<void(std::optional<int>)> d) override {
        at().ShowActionSheet(e, c, d);
    }
    void ShowColorEdit(const QString& t, Common::StartMode m, const ColorSet& p,
                       std::function<void(ColorSet*)> d) override {
        at().ShowColorEdit(t, m, p, d);
    }
    void ShowColorDelete(const ColorSet& p, std::function<void(bool)> a) override { at().ShowColorDelete(p, a); }
    void ShowOutputInfo(const Data::OutputInfo& i, std::function<void()> c) override { at().ShowOutputInfo(i, c); }

  private:
    QmlPopupService& at() {
        // Looked up on each call, because the item can enter or change its window after the page
        // was made; a deleted view gives null.
        popups_.SetWindow(view_ ? view_->window() : nullptr);
        return popups_;
    }
    QPointer<QQuickItem> view_;
    QmlPopupService popups_;
    QmlWindowService windows_;
};
}  // namespace

QObject* EditPageFactory::Create(QObject* editInfo, QQuickItem* view) {
    auto* info = qobject_cast<ViewModel::PresetEditInfo*>(editInfo);
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    // QML gets null when the record is of another type or the view has no engine, and nothing has
    // been created by then.
    if (!info || !engine) return nullptr;
    auto* services = new PageServices(*engine, view);
    // The services are the page's parent and delete it in QObject's destructor, after their own
    // popup and window members are gone. The page's destructor must therefore not use either
    // service.
    auto* page = new EditPage(*info, *services, services->Windows(), services);
    page->SetView(view);
    // Stops the QML garbage collector from claiming the returned object, whose lifetime follows
    // the view through its parents.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

}  // namespace View
