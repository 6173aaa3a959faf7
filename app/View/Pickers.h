// The pickers for users: Qt Quick file, folder and colour dialogs shown over
// the main window. Tests give the pages a scripted IPickerService instead.
#pragma once

#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantList>

#include "View/Services.h"

namespace View {

// What the file pickers read of the file system, for their QML: paths are
// texts in which a byte that is no UTF-8 keeps its place (Common/PathText.h).
class PickerFiles : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // The folders, then the files whose extension (any case) is one of
    // `extensions` (every file without any), by name; hidden ones left out.
    // Each: name, folder (bool), size (bytes), modified (date and time).
    Q_INVOKABLE QVariantList entries(const QString& folder, const QStringList& extensions) const;
    Q_INVOKABLE bool isFolder(const QString& path) const;
    // `name` in `folder`, or `name` itself when it is a whole path; made plain
    // ("." and ".." resolved, no trailing "/").
    Q_INVOKABLE QString join(const QString& folder, const QString& name) const;
    Q_INVOKABLE QString parentFolder(const QString& path) const;
    Q_INVOKABLE QString home() const;
};

class QmlPickerService : public IPickerService {
  public:
    QmlPickerService(QQmlEngine& engine, QQuickWindow* window) : engine_(engine), window_(window) {}
    void SetWindow(QQuickWindow* window) { window_ = window; }

    void PickFileAsync(const QStringList& extensions, std::function<void(std::optional<QString>)> done) override;
    void SaveFileAsync(const QString& fileName, const QStringList& extensions,
                       std::function<void(std::optional<QString>)> done) override;
    void PickFolderAsync(const QString& initialFolder, std::function<void(std::optional<QString>)> done) override;

    // The dialog shown last and not yet finished (tests drive it).
    QObject* CurrentPicker() const { return current_; }

  private:
    void show(const char* file, const QVariantMap& properties, std::function<void(std::optional<QString>)> done);

    QQmlEngine& engine_;
    QPointer<QQuickWindow> window_;
    QPointer<QObject> current_;
    PickerFiles files_;
};

// The system colour picker over the main window. No page asks for it yet; it
// is made at start-up so that one exists with the same behaviour.
class ColorPickerService : public IColorPickerService {
  public:
    ColorPickerService(QQmlEngine& engine, QQuickWindow* window) : engine_(engine), window_(window) {}
    void SetWindow(QQuickWindow* window) { window_ = window; }

    void PickColorAsync(const std::optional<QColor>& colour, std::function<void(std::optional<QColor>)> done) override;

    // Red, green, blue and alpha from a picker's colour components: alpha is 1
    // without a fourth; one or two components are a grey (and its alpha); none is black.
    static QColor ColorFromComponents(const QList<double>& components);

    // The picker shown last and not yet finished (tests drive it).
    QObject* CurrentPicker() const { return current_; }

  private:
    QQmlEngine& engine_;
    QPointer<QQuickWindow> window_;
    QPointer<QObject> current_;
};

}  // namespace View
