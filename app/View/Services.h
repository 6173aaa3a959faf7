// What pages need of popups and windows, behind small interfaces so that the
// page logic runs in tests with scripted answers. Every result comes back
// through a continuation on the UI thread; nothing here blocks.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "JsonAccess/PresetEnums.h"

namespace Data {
class OutputInfo;
}
namespace ViewModel {
class ColorSet;
}
namespace Common {
enum class StartMode : std::int32_t;
}

namespace View {

struct NewPresetChoice {
    Common::PresetType PresetType = Common::PresetType::Unset;
    Common::ColorMode ColorMode = Common::ColorMode::CMYK;
};

class IPopupService {
  public:
    virtual ~IPopupService() = default;
    // The message popup; without a message it shows its built-in text, with one
    // the message followed by the fixed suffix.
    virtual void ShowMessage(const std::optional<QString>& message, std::function<void()> closed) = 0;
    // OK gives true, Cancel false. Without a title the title line takes no space.
    virtual void ShowQuestion(const std::optional<QString>& title, const QStringList& lines,
                              std::function<void(bool)> answered) = 0;
    // The accepted name, or the empty text on Cancel.
    virtual void ShowNameEntry(const QStringList& promptLines, const std::vector<std::string>& namesInUse,
                               const QString& initialText, std::function<void(QString)> done) = 0;
    // The chosen kind and colour mode, or nothing on Cancel.
    virtual void ShowNewPreset(std::function<void(std::optional<NewPresetChoice>)> done) = 0;
    // A menu of entries over the page; the chosen entry's index, or nothing when
    // it was dismissed. The entry at `cancelIndex` is drawn apart as the cancel entry.
    virtual void ShowActionSheet(const QStringList& entries, int cancelIndex,
                                 std::function<void(std::optional<int>)> chosen) = 0;
    // The colour-pair editor on a copy of `pair`: Apply hands over the edited
    // copy (the opener owns it), Cancel gives null. The pair itself is never written.
    virtual void ShowColorEdit(const QString& title, Common::StartMode mode, const ViewModel::ColorSet& pair,
                               std::function<void(ViewModel::ColorSet*)> done) = 0;
    // Yes gives true, No false.
    virtual void ShowColorDelete(const ViewModel::ColorSet& pair, std::function<void(bool)> answered) = 0;
    // The output-information table; needs at least the list, columns may be none.
    virtual void ShowOutputInfo(const Data::OutputInfo& info, std::function<void()> closed) = 0;
};

// The file pickers the pages await. Each completes once, with nothing on Cancel.
class IPickerService {
  public:
    virtual ~IPickerService() = default;
    // One existing file whose name ends in one of the extensions (".rvlp").
    virtual void PickFileAsync(const QStringList& extensions, std::function<void(std::optional<QString>)> done) = 0;
    // Where a new file is to be written, starting from `fileName`.
    virtual void SaveFileAsync(const QString& fileName, const QStringList& extensions,
                               std::function<void(std::optional<QString>)> done) = 0;
    virtual void PickFolderAsync(const QString& initialFolder, std::function<void(std::optional<QString>)> done) = 0;
};

// The system colour picker. Completes once: with the colour selected when the
// picker closes, or with none when no window can show it.
class IColorPickerService {
  public:
    virtual ~IColorPickerService() = default;
    virtual void PickColorAsync(const std::optional<QColor>& colour,
                                std::function<void(std::optional<QColor>)> done) = 0;
};

class IWindowService {
  public:
    virtual ~IWindowService() = default;
    // Whether this build has the page of that name.
    virtual bool HasPage(const QString& pageName) const = 0;
    // Opens the page in a new window of fixed size; `destroying` runs once when
    // the window goes, however it was closed. Null when the window could not be made.
    virtual QObject* OpenSizedWindow(const QString& pageName, const QVariantMap& pageProperties, const QString& title,
                                     int width, int height, std::function<void()> destroying) = 0;
    virtual void CloseWindow(QObject* window) = 0;
    virtual void Quit() = 0;
    // Runs `then` after `ms` milliseconds without blocking the UI thread.
    virtual void Delay(int ms, std::function<void()> then) = 0;
};

// The main window as its page changes it (the error panel shrinks it).
class IMainWindow {
  public:
    virtual ~IMainWindow() = default;
    virtual void SetMinimumHeight(int height) = 0;
    virtual void SetHeight(int height) = 0;
};

}  // namespace View
