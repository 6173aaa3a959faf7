// The default colour set window's handlers: popups, the import window, the
// overlay, OK and Cancel. The colour lists and their rules are in
// ViewModel/DefaultColorSetPageModel.
#include "View/DefaultColorSetPage.h"

#include <QQmlEngine>

#include "Common/LogOut.h"
#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "Translate/Resouce.h"
#include "View/ColorEditPopupView.h"
#include "View/LayerSettingPage.h"
#include "View/PageServices.h"
#include "ViewModel/PresetFolder.h"

namespace View {

using Common::ColorMode;
using ViewModel::DefaultColorSet;

namespace {
QString text(const char* key) { return QString::fromStdString(Common::TextLookup::GetString(key)); }
QString q(const std::string& value) { return QString::fromStdString(value); }
// Runs a handler's body and logs what it throws, so that no std::exception travels on into Qt or
// QML; other thrown types still pass through. A return inside the body leaves only the body, so
// statements after the call still run. A popup or window callback may run after this try has
// ended, so each one needs a guarded of its own.
template <class F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}
}  // namespace

// Loads the data at once but shows nothing, as the view is set only later: a failure is kept in
// loadFailed_ for OnAppearing to report. When one of the two loads throws, both import flags keep
// their initial false. QML reads those flags as CONSTANT, so they must not change after
// construction.
DefaultColorSetPage::DefaultColorSetPage(IPopupService& popups, IWindowService& windows, QObject* parent)
    : QObject(parent), popups_(popups), windows_(windows), model_(new ViewModel::DefaultColorSetPageModel(this)) {
    try {
        model_->LoadColorDataJson();
        model_->LoadPresetNameListDataJson();
        fromFavorite_ = model_->IsColorFavoriteLoad();
        fromDesign_ = model_->IsDesignDataLoad();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
        loadFailed_ = true;
    }
}

// The model is a child of the page and is deleted only after this body, in QObject's own
// destructor, so it can still be used here.
DefaultColorSetPage::~DefaultColorSetPage() {
    // Closed by its window control: the presets the imports wrote go, as on Cancel.
    if (!finished_) guarded([&] { model_->DeleteFavoriteImportPreset(); });
}

void DefaultColorSetPage::OnAppearing() {
    guarded([&] {
        QPointer<DefaultColorSetPage> self(this);
        // After a failed load the lists may be incomplete, so the version checks below, which read
        // them, must not run. The page closes once the message has been dismissed.
        if (loadFailed_) {
            popups_.ShowMessage(text("M_JsonReadErr"), [self] {
                if (self) self->Close();
            });
            return;
        }
        // At most one question is asked, for the first newer file found. With both the colour list
        // and the favourites newer, only the colour list is named, through its own application
        // block; favourites and artwork share a message made without one.
        std::optional<QString> message;
        if (ViewModel::PresetFolder::IsNewer(model_->ColorListData->FileVersion))
            message = q(Common::PresetUtility::GetFileVersionErrMsg(model_->ColorListData->Application.get()));
        else if (ViewModel::PresetFolder::IsNewer(model_->FavoriteData->FileVersion) ||
                 ViewModel::PresetFolder::IsNewer(model_->DesignDataColorsData->FileVersion))
            message = q(Common::PresetUtility::GetFileVersionErrMsg(nullptr));
        if (!message) return;
        popups_.ShowQuestion(std::nullopt, {*message}, [self](bool ok) {
            if (!ok && self) {
                // The question comes before anything could be imported, so there are no presets to
                // take back, and the destructor is told to leave them alone.
                self->finished_ = true;
                self->Close();
            }
        });
    });
}

void DefaultColorSetPage::setMode(ColorMode mode) {
    // The model gets the mode before the early return, so page and model agree even when the page
    // already holds this mode. The signal is sent only for a real change.
    model_->CurrentColorMode = mode;
    if (mode == mode_) return;
    mode_ = mode;
    emit CurrentColorModeChanged();
}

void DefaultColorSetPage::setOverlay(bool visible) {
    if (visible == overlay_) return;
    overlay_ = visible;
    emit OverlayVisibleChanged();
}

void DefaultColorSetPage::openImport(bool favourites) {
    guarded([&] {
        const auto caution = favourites ? model_->FavoriteData->Caution : model_->DesignDataColorsData->Caution;
        // Data that mixes colour modes is refused before the overlay goes up or a window opens, so
        // this path has nothing to undo.
        if (caution == Common::CautionType::ColorModeMixed) {
            popups_.ShowMessage(text("M_ColorModeMixedErr"), [] {});
            return;
        }
        const auto& t = Translate::Resouce::Texts();
        setOverlay(true);
        // The result object carries the answer back from the import window. It is a child of the
        // page, so it goes with the page if that dies first; that is why the closing callback
        // holds both through QPointer and checks each one separately.
        auto* result = new ImportColorResult(this);
        QPointer<ImportColorResult> held(result);
        QPointer<DefaultColorSetPage> self(this);
        subWindow_ = windows_.OpenSizedWindow(ImportDefaultPageName,
                                              {{"result", QVariant::fromValue<QObject*>(result)},
                                               {"startMode", favourites ? 1 : 0},
                                               {"colorMode", Common::ToInt(mode_)}},
                                              q(t.DefaultColorSet) + LayerSettingPage::TitleSeparator +
                                                  q(favourites ? t.Color_LoadFavorites : t.Color_LoadDesignData),
                                              460, 480, [self, held, favourites]() {
                                                  // The result is read first and released afterwards;
                                                  // importClosed needs its list and condition type.
                                                  if (self) self->importClosed(held, favourites);
                                                  if (held) held->deleteLater();
                                              });
        // Without a window the closing callback can't be counted on to clear the overlay or
        // release the result, so both are done here.
        if (!subWindow_) {
            setOverlay(false);
            result->deleteLater();
        }
    });
}

void DefaultColorSetPage::importClosed(ImportColorResult* result, bool favourites) {
    guarded([&] {
        // Leaves only the guarded body: the overlay is still cleared below when the user closed
        // the import window without adding.
        if (!result || !result->Added) return;
        for (const auto& row : result->SelectedList) {
            if (!row) continue;
            const ColorMode mode = row->Mode();
            // The rows go with the import window; the list keeps copies of their items.
            Common::ColorItem* paint = row->Paint() ? row->Paint()->Clone(mode) : new Common::ColorItem;
            Common::ColorItem* line = row->Line() ? row->Line()->Clone(mode) : new Common::ColorItem;
            if (mode == ColorMode::CMYK) {
                // A custom colour (a gray or a named colour, of the artwork or of a favourite)
                // has no C, M, Y, K of its own in the file, and the clone's colour was rebuilt
                // from those: white. Its values come from the row's own colour, and the swatch
                // shows that colour, as the list shows it once written and read again.
                for (const auto& [item, own] : {std::pair{paint, row->Paint()}, std::pair{line, row->Line()}}) {
                    // Paint and line are judged separately: a named paint with an ordinary line
                    // has only its paint rewritten. An item without a colour of its own has
                    // nothing to convert.
                    if (!own || !own->IsCustomColor() || !own->Color()) continue;
                    int c = 0, m = 0, y = 0, k = 0;
                    Common::Utility::RgbToCmyk(*own->Color(), c, m, y, k);
                    item->SetC(c);
                    item->SetM(m);
                    item->SetY(y);
                    item->SetK(k);
                    // Set after the four parts, so the swatch ends with the row's own colour
                    // whatever the setters do to it.
                    item->SetColor(own->Color());
                }
            }
            // The answer has to be fetched before ColorAdd, because afterwards a pair that was
            // added could conflict with itself. The index is -1 because a new pair has no row yet.
            // On a conflict the clones stay with this method, which deletes them; otherwise they
            // belong to the list and must not be touched again. Earlier rows of the same import
            // are already in the list by then, so they count as well.
            const bool taken = !model_->CheckColorSetConflict(-1, paint, line, mode);
            model_->ColorAdd(paint, line, mode);
            if (!taken) {
                delete paint;
                delete line;
            }
        }
        // Runs once, after all rows, and only for favourites. A failed write is reported, but the
        // colours just added stay in the list.
        if (favourites && !model_->CreatePreset(result->SelectedConditionType))
            popups_.ShowMessage(text("M_FileWriteErr"), [] {});
    });
    // Outside the guarded body on purpose: an exception or an early return above must not leave
    // the page covered by its overlay.
    subWindow_ = nullptr;
    setOverlay(false);
}

void DefaultColorSetPage::btnPlus_Clicked() {
    guarded([&] {
        // The pair only gives the popup its starting mode and ends with this handler, so the
        // callback must not capture it.
        DefaultColorSet pair;
        pair.SetMode(mode_);
        QPointer<DefaultColorSetPage> self(this);
        popups_.ShowColorEdit(
            q(Translate::Resouce::Texts().DefaultColorSet), Common::StartMode::Add, pair,
            [self](ViewModel::ColorSet* edited) {
                // The callback owns the popup's result. Taking it over before the checks frees it
                // on each early return too; a null result adds nothing.
                std::unique_ptr<ViewModel::ColorSet> owned(edited);
                if (!self || !edited) return;
                guarded([&] {
                    auto& m = *self->model_;
                    if (m.CheckColorSetConflict(-1, edited->Paint(), edited->Line(), edited->Mode())) {
                        self->popups_.ShowMessage(text("M_AlreadyRegisteredColorErr"), [] {});
                        return;
                    }
                    // The list gets clones, because the edited pair is deleted when this callback
                    // ends.
                    m.ColorAdd(edited->Paint()->Clone(edited->Mode()), edited->Line()->Clone(edited->Mode()),
                               edited->Mode());
                });
            });
    });
}

void DefaultColorSetPage::btnLauncherMenu_Clicked(QObject* sender) {
    guarded([&] {
        auto* row = qobject_cast<DefaultColorSet*>(sender);
        if (!row) return;
        const auto& t = Translate::Resouce::Texts();
        QPointer<DefaultColorSetPage> self(this);
        QPointer<DefaultColorSet> target(row);
        // The 2 is the place of Cancel in the list. The callback goes by position, 0 for edit and
        // 1 for delete, so the order of the entries and these numbers must change together.
        popups_.ShowActionSheet({q(t.EditColor), q(t.DeleteColor), q(t.Cancel)}, 2,
                                [self, target](std::optional<int> chosen) {
                                    if (!self || !target || !chosen) return;
                                    guarded([&] {
                                        if (*chosen == 0) self->EditColor(target);
                                        else if (*chosen == 1) self->DeleteColor(target);
                                    });
                                });
    });
}

void DefaultColorSetPage::EditColor(DefaultColorSet* row) {
    QPointer<DefaultColorSetPage> self(this);
    QPointer<DefaultColorSet> target(row);
    popups_.ShowColorEdit(q(Translate::Resouce::Texts().DefaultColorSet), Common::StartMode::Edit, *row,
                          [self, target](ViewModel::ColorSet* edited) {
                              std::unique_ptr<ViewModel::ColorSet> owned(edited);
                              if (!self || !target || !edited) return;
                              guarded([&] {
                                  auto& m = *self->model_;
                                  // The mode comes from the row and not from the page: the index
                                  // is only valid in the list of the row's own mode, whichever one
                                  // the page shows by then.
                                  const ColorMode mode = target->Mode();
                                  // The row is found again now: rows may have moved meanwhile.
                                  const int index = m.Rows(mode)->IndexOf(target);
                                  if (index < 0) return;
                                  // Passes the row's own index, where adding passes -1, so that
                                  // the row being edited can be told apart from the others.
                                  if (m.CheckColorSetConflict(index, edited->Paint(), edited->Line(), mode)) {
                                      self->popups_.ShowMessage(text("M_AlreadyRegisteredColorErr"), [] {});
                                      return;
                                  }
                                  m.ColorEdit(index, edited->Paint(), edited->Line(), mode);
                              });
                          });
}

void DefaultColorSetPage::DeleteColor(DefaultColorSet* row) {
    QPointer<DefaultColorSetPage> self(this);
    QPointer<DefaultColorSet> target(row);
    popups_.ShowColorDelete(*row, [self, target](bool yes) {
        if (!yes || !self || !target) return;
        guarded([&] {
            // Looked up after the answer for the same reason as in EditColor; a row that has left
            // the list meanwhile gives a negative index and nothing is deleted.
            const int index = self->model_->Rows(target->Mode())->IndexOf(target);
            if (index >= 0) self->model_->ColorDelete(index, target->Mode());
        });
    });
}

void DefaultColorSetPage::btnOk_Clicked() {
    guarded([&] {
        Common::LogOut::Instance().LogInfo("OK");
        // The second file is not tried when the first fails. After a failure the window stays open
        // and finished_ stays false, so closing it still takes back the imported presets.
        if (!model_->WriteColorDataJson() || !model_->WritePresetNameListDataJson()) {
            popups_.ShowMessage(text("M_FileWriteErr"), [] {});
            return;
        }
        finished_ = true;
        Close();
    });
}

void DefaultColorSetPage::btnCancel_Clicked() {
    guarded([&] {
        Common::LogOut::Instance().LogInfo("Cancel");
        // Marks the clean-up as dealt with here, so the destructor does not repeat the deletion on
        // the next line.
        finished_ = true;
        model_->DeleteFavoriteImportPreset();
        Close();
    });
}

void DefaultColorSetPage::ReorderRow(int from, int to) {
    guarded([&] {
        // The positions refer to the rows of the current mode. The model is told of a new order
        // only when Move reports that it moved something.
        if (model_->Rows(mode_)->Move(from, to)) model_->OnReorderCompleted();
    });
}

void DefaultColorSetPage::Close() { CloseViewWindow(view_, windows_); }

QObject* DefaultColorSetPageFactory::Create(QQuickItem* view) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine) return nullptr;
    // The services are a child of the view and the page a child of the services, so both live
    // exactly as long as the item that shows them unless deleted earlier.
    auto* services = new PageServices(*engine, view);
    auto* page = new DefaultColorSetPage(*services, services->Windows(), services);
    page->SetView(view);
    // Keeps the QML engine's garbage collector from deleting the page, which belongs to its
    // parent.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

}  // namespace View
