// The main page's handlers: loading at construction, the version check when it
// is shown, the buttons, the preset row menu and the sub-windows behind the
// overlay. The preset list and its file operations are in ViewModel/PresetListModel.
#include "View/MainPage.h"

#include <QVariant>

#include <exception>
#include <filesystem>

#include "Common/LogOut.h"
#include "Common/PathText.h"
#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/CutConditionJson.h"
#include "JsonAccess/MachineInfoJson.h"
#include "JsonAccess/SchemaVersion.h"
#include "Translate/Resouce.h"
#include "ViewModel/PresetEditInfo.h"

namespace View {

namespace {

// Reads a message by its key from the text lookup. The labels in Translate::Resouce::Texts() are
// plain fields instead and only need the conversion done by q.
QString text(const char* key) { return QString::fromStdString(Common::TextLookup::GetString(key)); }
QString q(const std::string& s) { return QString::fromStdString(s); }

// Runs a handler body; whatever it throws is logged, never shown.
template <typename F>
void guarded(F&& body) {
    // Qt calls the handlers and the popup callbacks, and an exception must not pass through its
    // event loop. A callback runs after the handler that created it has returned, so it needs its
    // own guarded call; the outer one no longer covers it.
    try {
        body();
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    } catch (...) {
        Common::LogOut::Instance().LogError("Unknown error in a main page handler.");
    }
}

}  // namespace

// Loads in a fixed order: machine information, the model name taken from it, then the preset list.
// Either load can clear IsLoadSuccess without stopping the other, and the error panel is raised
// once at the end with one fixed message.
MainPage::MainPage(IPopupService& popups, IWindowService& windows, IMainWindow* mainWindow, QObject* parent)
    : QObject(parent),
      popups_(popups),
      windows_(windows),
      mainWindow_(mainWindow),
      viewModel_(new ViewModel::MainViewModel(this)) {
    if (!LoadMachineInfoJson()) viewModel_->IsLoadSuccess = false;
    // A true result from LoadMachineInfoJson does not mean there is data: ModoInfo is null when
    // the file does not exist. That case leaves the model name unset and is not counted as a load
    // failure here.
    if (const auto& info = Data::DataManager::Instance().ModoInfo; info && info->Machine) {
        std::string name;
        if (Common::Utility::GetStringFromTagname(info->Machine->Name, name)) viewModel_->SetModelName(q(name));
    }
    // Connected before the preset list is loaded, so a notification raised during loading would
    // already find its handler.
    connect(viewModel_, &ViewModel::MainViewModel::NotifyViewRecorderSorted, this,
            &MainPage::ViewModel_NotifyViewRecorderSorted);
    if (!viewModel_->LoadPrisetListJson()) viewModel_->IsLoadSuccess = false;
    if (!viewModel_->IsLoadSuccess) loadErr(text(LoadErrorKey));
}

// Returns false only when no path is configured. A configured path whose file is absent still
// gives true and resets ModoInfo to null, so callers must test the pointer as well.
bool MainPage::LoadMachineInfoJson() {
    const auto& list = Data::DataManager::Instance().InputFileList;
    if (!list || !list->InputFilePaths || !list->InputFilePaths->MachineInfo) return false;
    const std::string& path = *list->InputFilePaths->MachineInfo;
    // The error_code overload of exists reports a file system error as "not there" instead of
    // throwing, so such a path also ends in a null ModoInfo.
    std::error_code ec;
    Data::DataManager::Instance().ModoInfo =
        std::filesystem::exists(path, ec) ? JsonAccess::Data::MachineInfoJson::ReadFromJson(path) : nullptr;
    return true;
}

// Follows the same contract as LoadMachineInfoJson: false means no configured path, while an
// absent file gives true with CutConfition set to null.
bool MainPage::LoadCutConditionJson() {
    const auto& list = Data::DataManager::Instance().InputFileList;
    if (!list || !list->InputFilePaths || !list->InputFilePaths->CutCondition) return false;
    const std::string& path = *list->InputFilePaths->CutCondition;
    std::error_code ec;
    Data::DataManager::Instance().CutConfition =
        std::filesystem::exists(path, ec) ? JsonAccess::Data::CutConditionJson::ReadFromJson(path) : nullptr;
    return true;
}

void MainPage::OnAppearing() {
    guarded([&] {
        const auto& list = viewModel_->PresetNameList;
        // After a failed load the panel already shows its message, which the version check must
        // not replace. A refusal below clears IsLoadSuccess too, so showing the page again stops
        // here.
        if (!viewModel_->IsLoadSuccess || !list) return;
        // A null version counts as 0; a text that is no number cannot be known to
        // be older, so the file is refused rather than overwritten in our format.
        const std::optional<double> version =
            list->FileVersion ? JsonAccess::ParseSchemaVersion(list->FileVersion) : std::optional<double>(0.0);
        const double supported = JsonAccess::ParseSchemaVersion(std::string(JsonAccess::SchemaVersion)).value_or(1.0);
        // Equal versions pass. With a supported version of 1.0, a file at 1.0 or with a null
        // version (0.0) is accepted, while 1.1 and an unparsable text both go on to the refusal.
        if (version && *version <= supported) return;
        QString message = text("M_RavlinStartJsonErr") + text("M_FileCreateTrevaniVer");
        // Adds the version of the application named in the file as major.minor. Missing parts
        // become empty text, so major "2" without a minor reads "2.".
        if (list->Application)
            message +=
                q(list->Application->MajorVersion.value_or("")) + "." + q(list->Application->MinorVersion.value_or(""));
        viewModel_->IsLoadSuccess = false;
        loadErr(message);
    });
}

// Saves the preset list when the page goes away. A failed write is only logged; no popup is opened
// from here.
void MainPage::OnDisappearing() {
    guarded([&] {
        if (!viewModel_->WritePrisetListJson()) Common::LogOut::Instance().LogError("PresetList.json was not written.");
    });
}

// Switches the page from its normal content to the error panel. Nothing in this class switches it
// back, so the state lasts as long as the page. The signals are sent only on a real change; a
// second call just replaces the message.
void MainPage::loadErr(const QString& message) {
    if (mainContentVisible_) {
        mainContentVisible_ = false;
        emit MainContentVisibleChanged();
    }
    if (!loadErrorVisible_) {
        loadErrorVisible_ = true;
        emit LoadErrorVisibleChanged();
    }
    if (mainWindow_) {
        // The minimum goes down before the height, so that the new height is not below the minimum
        // still in force.
        mainWindow_->SetMinimumHeight(200);
        mainWindow_->SetHeight(200);
    }
    viewModel_->SetLoadFileErrMsg(message);
    viewModel_->IsLoadSuccess = false;
}

void MainPage::btnPlus_Clicked() {
    // A new preset has no row yet; EditWindowOpen does not look at the row when isNew is true.
    guarded([&] { EditWindowOpen(true, nullptr); });
}

void MainPage::btnOk_Clicked() {
    guarded([&] { AppFinish(); });
}

void MainPage::AppFinish() { windows_.Quit(); }

void MainPage::MainWindowDestroying() {
    guarded([&] {
        // subWindow_ is a QPointer, so it reads as null once the window object has been deleted,
        // and no dead window is passed on.
        if (subWindow_) windows_.CloseWindow(subWindow_);
    });
}

void MainPage::ViewModel_NotifyViewRecorderSorted() {
    guarded([&] { viewModel_->UpdatePresetNameListJson(); });
}

void MainPage::ReorderRow(int from, int to) {
    guarded([&] {
        // A drop on the same place, or a move the list refuses, ends here, so the reorder step
        // runs only after the order has really changed.
        if (from == to || !viewModel_->ConditionPresetLists()->Move(from, to)) return;
        viewModel_->OnReorderCompleted();
    });
}

void MainPage::btnLayerSetting_Clicked() {
    // The empty function means nothing follows the closing of the window. EditWindowOpen passes a
    // real continuation through the same call.
    guarded([&] { LayerSettingOpen({}); });
}

void MainPage::btnDefoultColorSet_Clicked() {
    guarded([&] {
        openSubWindow(DefaultColorSetPageName, {}, q(Translate::Resouce::Texts().DefaultColorSet), 460, 600,
                      Opened::DefaultColorSet, false, {});
    });
}

void MainPage::btnFileOperation_Clicked() {
    guarded([&] {
        const auto& texts = Translate::Resouce::Texts();
        // Export is offered only when at least one row is selected, so the number of menu entries
        // varies.
        bool anySelected = false;
        for (int r = 0; r < viewModel_->ConditionPresetLists()->Count(); ++r)
            anySelected = anySelected || viewModel_->ConditionPresetLists()->At(r)->IsSelect();
        enum Action {
            Import,
            Export,
            SelectAll,
            DeselectAll,
            Cancel
        };
        // The position in this vector is the index the menu returns. Without a selection the list
        // is Import, SelectAll, DeselectAll, Cancel, so index 1 means SelectAll; with a selection
        // index 1 means Export. The entry texts are built from the same vector to keep both in
        // step.
        std::vector<Action> actions{Import};
        if (anySelected) actions.push_back(Export);
        actions.insert(actions.end(), {SelectAll, DeselectAll, Cancel});
        QStringList entries;
        for (Action a : actions)
            entries << q(a == Import        ? texts.Inport
                         : a == Export      ? texts.Export
                         : a == SelectAll   ? texts.SelectAll
                         : a == DeselectAll ? texts.DeselectAll
                                            : texts.Cancel);
        QPointer<MainPage> self(this);
        // Cancel is last in either case, so its index is the size minus one: 3 without a
        // selection, 4 with one. The vector is captured by value because this handler has returned
        // by the time the choice arrives.
        popups_.ShowActionSheet(entries, static_cast<int>(actions.size()) - 1, [self, actions](std::optional<int> i) {
            guarded([&] {
                // No choice or an index outside the vector does nothing, and neither does an
                // answer that comes after the page is gone.
                if (!self || !i || *i < 0 || *i >= static_cast<int>(actions.size())) return;
                switch (actions[static_cast<std::size_t>(*i)]) {
                    case Import: self->InportPriset(); break;
                    case Export: self->ExportPriset(); break;
                    case SelectAll: self->viewModel_->SelectAllItems(true); break;
                    case DeselectAll: self->viewModel_->SelectAllItems(false); break;
                    case Cancel: break;
                }
            });
        });
    });
}

void MainPage::btnPresetMenu_Clicked(QObject* sender) {
    guarded([&] {
        // The cast gives null for any other kind of object. Holding the row in a QPointer lets the
        // callback notice that it was deleted while the menu was open.
        QPointer<ViewModel::ConditionPresetList> row = qobject_cast<ViewModel::ConditionPresetList*>(sender);
        if (!row) return;
        const auto& texts = Translate::Resouce::Texts();
        const QStringList entries{q(texts.Edit), q(texts.NameChange), q(texts.Copy), q(texts.Delete), q(texts.Cancel)};
        QPointer<MainPage> self(this);
        // The cases below depend on the order of the entries: 0 edit, 1 rename, 2 copy, 3 delete.
        // Index 4 is Cancel and falls to the default case, so a new entry means changing the cases
        // and this cancel index together.
        popups_.ShowActionSheet(entries, 4, [self, row](std::optional<int> i) {
            guarded([&] {
                if (!self || !row || !i) return;
                // The index is taken now: the row may have moved since the click.
                const int index = self->viewModel_->ConditionPresetLists()->IndexOf(row);
                switch (*i) {
                    case 0: self->EditWindowOpen(false, row); break;
                    case 1: self->RenamePriset(row, index); break;
                    case 2: self->CopyPriset(row); break;
                    case 3: self->DeletePriset(row, index); break;
                    default: break;
                }
            });
        });
    });
}

void MainPage::showRefusal(const std::string& errorText) {
    // A refusal without its own text (the preset file is missing or unreadable) still says why.
    popups_.ShowMessage(errorText.empty() ? text("M_JsonReadErr") : q(errorText), [] {});
}

// Uses the row only to check that it has preset data and to fill in the current name. The callback
// then works by the index alone, so it does not need the row to stay alive.
void MainPage::RenamePriset(ViewModel::ConditionPresetList* row, int index) {
    if (!row || !row->PresetInfo()) return;
    std::vector<std::string> names;
    // The names are gathered before the popup opens and handed to it as a list; they are not
    // collected again when the answer comes.
    viewModel_->MakeErrNameList(names);
    QPointer<MainPage> self(this);
    popups_.ShowNameEntry({q(Translate::Resouce::Texts().PresetName)}, names,
                          q(row->PresetInfo()->PresetName().value_or("")), [self, index](const QString& name) {
                              guarded([&] {
                                  // An empty name counts as no answer and leaves the preset as it
                                  // is.
                                  if (!self || name.isEmpty()) return;
                                  std::string errorText;
                                  if (!self->viewModel_->PresetEdit(index, name.toStdString(), errorText))
                                      self->showRefusal(errorText);
                              });
                          });
}

// Unlike renaming, copying holds on to the source row itself and reads its PresetInfo when the
// name arrives. If the row has been deleted by then, nothing is copied.
void MainPage::CopyPriset(ViewModel::ConditionPresetList* row) {
    if (!row || !row->PresetInfo()) return;
    const auto& texts = Translate::Resouce::Texts();
    const QString current = q(row->PresetInfo()->PresetName().value_or(""));
    std::vector<std::string> names;
    viewModel_->MakeErrNameList(names);
    QPointer<MainPage> self(this);
    QPointer<ViewModel::ConditionPresetList> source(row);
    // The first two texts show which preset is being copied, and the third labels the input. The
    // entry starts with the original's name.
    popups_.ShowNameEntry(
        {q(texts.CopyOriginal), current, q(texts.PresetName)}, names, current, [self, source](const QString& name) {
            guarded([&] {
                if (!self || !source || name.isEmpty()) return;
                std::string errorText;
                if (!self->viewModel_->PresetDuplicate(source->PresetInfo(), name.toStdString(), errorText))
                    self->showRefusal(errorText);
            });
        });
}

// Asks first and deletes by index only after a yes. A row without preset data ends here, before
// any question is shown.
void MainPage::DeletePriset(ViewModel::ConditionPresetList* row, int index) {
    if (!row || !row->PresetInfo()) return;
    QPointer<MainPage> self(this);
    popups_.ShowQuestion(std::nullopt,
                         {q(row->PresetInfo()->PresetName().value_or("")), q(Translate::Resouce::Texts().Q_DeleteIt)},
                         [self, index](bool ok) {
                             guarded([&] {
                                 if (!self || !ok) return;
                                 // Only a write failure is told: the row then stays, and so does its file.
                                 std::string errorText;
                                 // A false result with an empty error text stays silent, unlike
                                 // rename and copy, where showRefusal puts a general message in
                                 // its place.
                                 if (!self->viewModel_->PresetDelete(index, errorText) && !errorText.empty())
                                     self->popups_.ShowMessage(q(errorText), [] {});
                             });
                         });
}

// The work is done in the picker's callback, so this returns before anything is imported. A picker
// closed without a choice gives no path and ends quietly.
void MainPage::InportPriset() {
    if (!pickers_) {
        Common::LogOut::Instance().LogError("Import asked for without a file picker.");
        return;
    }
    QPointer<MainPage> self(this);
    pickers_->PickFileAsync({ViewModel::MainViewModel::ArchiveExtension}, [self](std::optional<QString> path) {
        guarded([&] {
            if (!self || !path) return;
            std::string errorText;
            // A damaged or unsafe archive is told, not only logged.
            try {
                // Failures come back in two ways: as errorText or as an exception. The catch turns
                // the second into the first, so the single check after it reports both. Without
                // this inner try, guarded would log the exception and the user would see nothing.
                self->viewModel_->PresetImport(Common::PathFromQString(*path), errorText);
            } catch (const std::exception& e) {
                Common::LogOut::Instance().LogError(e);
                errorText = Common::TextLookup::GetString("M_ImportReadErr");
            }
            if (!errorText.empty()) self->popups_.ShowMessage(q(errorText), [] {});
        });
    });
}

// Works like the import, except that PresetExport has no error text to fill: a failure is reported
// to the user only when it arrives as an exception.
void MainPage::ExportPriset() {
    if (!pickers_) {
        Common::LogOut::Instance().LogError("Export asked for without a file picker.");
        return;
    }
    QPointer<MainPage> self(this);
    pickers_->SaveFileAsync(ViewModel::MainViewModel::ArchiveDefaultName, {ViewModel::MainViewModel::ArchiveExtension},
                            [self](std::optional<QString> path) {
                                guarded([&] {
                                    if (!self || !path) return;
                                    // An archive that could not be written is told, not only logged.
                                    try {
                                        self->viewModel_->PresetExport(Common::PathFromQString(*path));
                                    } catch (const std::exception& e) {
                                        Common::LogOut::Instance().LogError(e);
                                        // The chosen path goes on a second line, so the user can
                                        // see which file was not written.
                                        self->popups_.ShowMessage(text("M_FileWriteErr") + "\n" + *path, [] {});
                                    }
                                });
                            });
}

// A caller may be waiting on `done` to go on, so it also runs when opening the window throws. When
// the window opens normally, it runs from SubWindowDestroying instead.
void MainPage::LayerSettingOpen(std::function<void()> done) {
    try {
        openSubWindow(LayerSettingPageName, {}, q(Translate::Resouce::Texts().LayerSetting), 460, 600,
                      Opened::LayerSetting, false, done);
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
        if (done) done();
    }
}

void MainPage::EditWindowOpen(bool isNew, ViewModel::ConditionPresetList* row) {
    QPointer<MainPage> self(this);
    // The page is the record's Qt parent and so owns it. The closures below share one QPointer to
    // it, which becomes null if the record is deleted, so each of them checks it before use.
    auto info = std::make_shared<QPointer<ViewModel::PresetEditInfo>>(new ViewModel::PresetEditInfo(this));
    auto openEditor = [self, info]() {
        if (!self || !*info) return;
        ViewModel::PresetEditInfo* record = *info;
        // Passed on as newPreset, which decides whether the preset list is read again when the
        // editor closes.
        const bool forNew = record->IsNew;
        self->openSubWindow(EditPageName, {{"editInfo", QVariant::fromValue<QObject*>(record)}}, record->PresetName,
                            1000, 800, Opened::Editor, forNew, {});
    };
    if (!isNew) {
        // An existing preset needs no dialog. Its name, type and ID are copied into the record, so
        // the editor does not depend on the row itself, and the editor opens at once.
        if (!row || !row->PresetInfo()) return;
        const ViewModel::PresetNameInfo* preset = row->PresetInfo();
        (*info)->PresetName = q(preset->PresetName().value_or(""));
        (*info)->SetPresetType(preset->PresetType());
        (*info)->PresetID = q(preset->PresetID.value_or(""));
        openEditor();
        return;
    }
    // The list is loaded again after a new preset's editor closes, so changes held only in memory
    // must be written before that. A failed write is logged and the dialog still opens.
    if (!viewModel_->WritePrisetListJson()) Common::LogOut::Instance().LogError("PresetList.json was not written.");
    popups_.ShowNewPreset([self, info, openEditor](std::optional<NewPresetChoice> choice) {
        guarded([&] {
            if (!self || !*info || !choice) return;
            ViewModel::PresetEditInfo* record = *info;
            record->SetPresetType(choice->PresetType);
            record->SetColorMode(choice->ColorMode);
            // Kept as a function because it has two callers: the direct path, and the path that
            // first sends the user through the layer list window.
            auto openIfPossible = [self, info, openEditor]() {
                if (!self || !*info) return;
                ViewModel::PresetEditInfo* r = *info;
                // Checked again because the layer list window may have been closed with the layer
                // condition still unmet. The new preset is then dropped without a second message.
                if (r->PresetType() == Common::PresetType::Layer && !self->viewModel_->CheckLayerSetting()) return;
                // Must be set before openEditor, which reads both IsNew and the name, the latter
                // as the window title.
                r->IsNew = true;
                r->PresetName = q(Translate::Resouce::Texts().NameNotSet);
                openEditor();
            };
            // A layer preset that fails the check takes a detour: the message closes, the layer
            // list window opens, and once that has closed openIfPossible tests again and may open
            // the editor.
            if (choice->PresetType == Common::PresetType::Layer && !self->viewModel_->CheckLayerSetting()) {
                self->popups_.ShowMessage(std::nullopt, [self, openIfPossible]() {
                    // The continuation runs later, from the delay in SubWindowDestroying or after
                    // a popup, where no guarded call surrounds it, so it brings its own.
                    if (self) self->LayerSettingOpen([openIfPossible]() { guarded(openIfPossible); });
                });
                return;
            }
            openIfPossible();
        });
    });
}

void MainPage::setOverlay(bool visible) {
    // Sends the signal only on a real change, so repeated calls do not wake the bindings.
    if (overlayVisible_ == visible) return;
    overlayVisible_ = visible;
    emit SubWindowOverlayVisibleChanged();
}

void MainPage::showPageMissing() {
    popups_.ShowMessage(text(PageMissingKey), [] {});
}

// Opens a window behind the overlay and returns true only if it exists. afterClosing is run on the
// failure paths too, so a caller that chains on it is not left waiting.
bool MainPage::openSubWindow(const QString& pageName, const QVariantMap& properties, const QString& title, int width,
                             int height, Opened kind, bool newPreset, std::function<void()> afterClosing) {
    // Tested before the overlay is shown, so the page stays usable. Here afterClosing waits until
    // the user has closed the message.
    if (!windows_.HasPage(pageName)) {
        Common::LogOut::Instance().LogInfo("Page not in this build: " + pageName.toStdString());
        popups_.ShowMessage(text(PageMissingKey), [afterClosing]() {
            if (afterClosing) afterClosing();
        });
        return false;
    }
    setOverlay(true);
    QPointer<MainPage> self(this);
    QObject* window = nullptr;
    try {
        window = windows_.OpenSizedWindow(pageName, properties, title, width, height, [self, afterClosing]() {
            if (self) self->SubWindowDestroying(afterClosing);
        });
    } catch (const std::exception& e) {
        // Leaves the window null, so an exception and a null result share the cleanup below.
        Common::LogOut::Instance().LogError(e);
    }
    if (!window) {
        // Never leave the page locked under its overlay.
        Common::LogOut::Instance().LogError("The window of " + pageName.toStdString() + " could not be opened.");
        setOverlay(false);
        if (afterClosing) afterClosing();
        return false;
    }
    // SubWindowDestroying reads the kind and the new-preset flag, so they must be set before the
    // window can close. The close callback is therefore expected only after the opening call has
    // returned.
    subWindow_ = window;
    opened_ = kind;
    openedForNewPreset_ = newPreset;
    return true;
}

void MainPage::SubWindowDestroying(std::function<void()> done) {
    setOverlay(false);
    // Worked out before the fields are reset below. An editor opened for a new preset gives true
    // and one opened for an existing preset gives false; the colour set and layer windows give
    // true regardless of the flag.
    const bool reread = (opened_ == Opened::Editor && openedForNewPreset_) || opened_ == Opened::DefaultColorSet ||
                        opened_ == Opened::LayerSetting;
    if (reread) viewModel_->LoadPrisetListJson();
    subWindow_ = nullptr;
    opened_ = Opened::None;
    openedForNewPreset_ = false;
    // `done` may open the next window, which sets these same fields. Running it only after the
    // reset keeps the reset from wiping the new window's state. The page may be gone by then, so
    // `done` has to check that itself.
    windows_.Delay(100, [done]() {
        if (done) done();
    });
}

}  // namespace View
