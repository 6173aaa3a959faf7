// The pickers for users: Qt Quick file and folder dialogs shown over the main
// window. Tests give the pages a scripted IPickerService instead.
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

#include "View/Services.h"

namespace View {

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
};

}  // namespace View
