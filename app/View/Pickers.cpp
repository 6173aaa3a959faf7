// The file, folder and colour dialogs: one QML dialog per request, its result
// relayed once to the caller; a dialog that cannot be made answers as Cancel.
#include "View/Pickers.h"

#include <QDir>
#include <QQmlComponent>
#include <QUrl>

#include "Common/LogOut.h"

namespace View {

namespace {

// Relays the dialog's one result to its continuation, then lets the dialog go.
class PickerRelay : public QObject {
    Q_OBJECT
  public:
    PickerRelay(QObject* dialog, std::function<void(std::optional<QString>)> fn)
        : QObject(dialog), fn_(std::move(fn)) {}
  public slots:
    void onFinished(const QVariant& result) {
        if (!fn_) return;
        auto fn = std::move(fn_);
        fn_ = nullptr;
        parent()->deleteLater();
        const QString url = result.toString();
        const QString path = url.isEmpty() ? QString() : QUrl(url).toLocalFile();
        try {
            fn(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
        } catch (const std::exception& e) {
            Common::LogOut::Instance().LogError(e);
        }
    }

  private:
    std::function<void(std::optional<QString>)> fn_;
};

// The colour picker's delegate: holds the picker and the one pending result,
// and completes it with the colour selected when the picker finishes.
class ColorPickerDelegate : public QObject {
    Q_OBJECT
  public:
    ColorPickerDelegate(QObject* picker, std::function<void(std::optional<QColor>)> fn)
        : QObject(picker), fn_(std::move(fn)) {}
  public slots:
    void onFinished(const QVariant& result) {
        if (!fn_) return;
        auto fn = std::move(fn_);
        fn_ = nullptr;
        parent()->deleteLater();
        const QColor selected = result.value<QColor>();
        float r = 0, g = 0, b = 0, a = 1;
        selected.getRgbF(&r, &g, &b, &a);
        try {
            fn(ColorPickerService::ColorFromComponents({r, g, b, a}));
        } catch (const std::exception& e) {
            Common::LogOut::Instance().LogError(e);
        }
    }

  private:
    std::function<void(std::optional<QColor>)> fn_;
};

QStringList filters(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& e : extensions) patterns << "*" + e;
    return {QStringLiteral("(%1)").arg(patterns.join(' '))};
}

}  // namespace

void QmlPickerService::show(const char* file, const QVariantMap& properties,
                            std::function<void(std::optional<QString>)> done) {
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/View/Pickers/") + file));
    QVariantMap initial = properties;
    if (window_) initial.insert("parentWindow", QVariant::fromValue<QObject*>(window_));
    QObject* dialog = component.isReady() ? component.createWithInitialProperties(initial) : nullptr;
    if (!dialog) {
        // The caller must not wait for ever: no dialog is the same as Cancel.
        for (const auto& error : component.errors())
            Common::LogOut::Instance().LogError(error.toString().toStdString());
        if (done) done(std::nullopt);
        return;
    }
    auto* relay = new PickerRelay(dialog, std::move(done));
    QObject::connect(dialog, SIGNAL(finished(QVariant)), relay, SLOT(onFinished(QVariant)));
    current_ = dialog;
    QMetaObject::invokeMethod(dialog, "open");
}

void QmlPickerService::PickFileAsync(const QStringList& extensions, std::function<void(std::optional<QString>)> done) {
    show("FilePicker.qml", {{"fileMode", 0 /* OpenFile */}, {"nameFilters", filters(extensions)}}, std::move(done));
}

void QmlPickerService::SaveFileAsync(const QString& fileName, const QStringList& extensions,
                                     std::function<void(std::optional<QString>)> done) {
    show("SaveFilePicker.qml",
         {{"nameFilters", filters(extensions)}, {"selectedFile", QUrl::fromLocalFile(QDir::home().filePath(fileName))}},
         std::move(done));
}

void QmlPickerService::PickFolderAsync(const QString& initialFolder, std::function<void(std::optional<QString>)> done) {
    QVariantMap props;
    if (!initialFolder.isEmpty()) props.insert("currentFolder", QUrl::fromLocalFile(initialFolder));
    show("FolderPicker.qml", props, std::move(done));
}

QColor ColorPickerService::ColorFromComponents(const QList<double>& c) {
    switch (c.size()) {
        case 0: return QColor::fromRgbF(0, 0, 0, 1);
        case 1: return QColor::fromRgbF(c[0], c[0], c[0], 1);
        case 2: return QColor::fromRgbF(c[0], c[0], c[0], c[1]);
        case 3: return QColor::fromRgbF(c[0], c[1], c[2], 1);
        default: return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
    }
}

void ColorPickerService::PickColorAsync(const std::optional<QColor>& colour,
                                        std::function<void(std::optional<QColor>)> done) {
    // Without a window to show it over, the caller must not wait for ever.
    if (!window_) {
        if (done) done(std::nullopt);
        return;
    }
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/View/Pickers/ColorPicker.qml")));
    QVariantMap initial{{"parentWindow", QVariant::fromValue<QObject*>(window_)}};
    if (colour) initial.insert("selectedColor", *colour);
    QObject* picker = component.isReady() ? component.createWithInitialProperties(initial) : nullptr;
    if (!picker) {
        for (const auto& error : component.errors())
            Common::LogOut::Instance().LogError(error.toString().toStdString());
        if (done) done(std::nullopt);
        return;
    }
    auto* delegate = new ColorPickerDelegate(picker, std::move(done));
    QObject::connect(picker, SIGNAL(finished(QVariant)), delegate, SLOT(onFinished(QVariant)));
    current_ = picker;
    QMetaObject::invokeMethod(picker, "open");
}

}  // namespace View

#include "Pickers.moc"
