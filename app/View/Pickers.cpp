// The file, folder and colour dialogs: one QML dialog per request, its result
// relayed once to the caller; a dialog that cannot be made answers as Cancel.
#include "View/Pickers.h"

#include <QDateTime>
#include <QQmlComponent>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Common/LogOut.h"
#include "Common/PathText.h"

namespace View {

namespace {

// Relays the dialog's one result to its continuation, then lets the dialog go.
class PickerRelay : public QObject {
    Q_OBJECT
  public:
    // The dialog becomes the relay's parent, so the relay needs no owner of its own and dies with
    // the dialog.
    PickerRelay(QObject* dialog, std::function<void(std::optional<QString>)> fn)
        : QObject(dialog), fn_(std::move(fn)) {}
  public slots:
    void onFinished(const QVariant& result) {
        // A dialog may signal more than once. The continuation is taken out of fn_ at the first
        // signal, so a later one ends here.
        if (!fn_) return;
        auto fn = std::move(fn_);
        // A moved-from std::function is left in an unspecified state. Clearing it is what makes
        // the check above reliable.
        fn_ = nullptr;
        // The deletion waits for the event loop, so this relay, a child of the dialog, is still
        // alive while the continuation runs below.
        parent()->deleteLater();
        // Our pickers give a path, the system's dialogs a URL.
        const QString text = result.toString();
        const QString path = text.startsWith('/') ? text : text.isEmpty() ? QString() : QUrl(text).toLocalFile();
        try {
            fn(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
        } catch (const std::exception& e) {
            // The slot is called from Qt's signal code, which an exception must not pass through,
            // so a failing continuation is logged here.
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
    // Works once, as PickerRelay does: the continuation is taken out and cleared first, and the
    // picker's deferred deletion leaves this child object alive until the call is over.
    void onFinished(const QVariant& result) {
        if (!fn_) return;
        auto fn = std::move(fn_);
        fn_ = nullptr;
        parent()->deleteLater();
        const QColor selected = result.value<QColor>();
        float r = 0, g = 0, b = 0, a = 1;
        selected.getRgbF(&r, &g, &b, &a);
        try {
            // All four components are passed, so the colour takes the last branch of
            // ColorFromComponents and keeps its alpha.
            fn(ColorPickerService::ColorFromComponents({r, g, b, a}));
        } catch (const std::exception& e) {
            Common::LogOut::Instance().LogError(e);
        }
    }

  private:
    std::function<void(std::optional<QColor>)> fn_;
};

// Makes one filter out of all the extensions, not one for each: {".png", ".jpg"} gives the single
// entry "(*.png *.jpg)". The extensions must bring their own dot, as they must for
// PickerFiles::entries.
QStringList filters(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& e : extensions) patterns << "*" + e;
    return {QStringLiteral("(%1)").arg(patterns.join(' '))};
}

namespace fs = std::filesystem;

fs::path bytes(const QString& path) { return fs::path(Common::PathFromQString(path)); }
QString text(const fs::path& path) { return Common::QStringFromPath(path.string()); }

// Plain and without a trailing "/" (but the root's).
fs::path plain(const fs::path& path) {
    // The path is resolved as text, without looking at the disk, so "/a/link/.." becomes "/a" even
    // when "link" points elsewhere.
    fs::path p = path.lexically_normal();
    // "/a/b/" has no file name after its last slash, so its parent path "/a/b" is taken. "/" has
    // no relative part and is left alone.
    if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();
    return p;
}

}  // namespace

// Collects the entries with a stat for each, sorts them and turns them into maps whose keys the
// QML reads by name. A folder that cannot be opened gives an empty list, not an error.
QVariantList PickerFiles::entries(const QString& folder, const QStringList& extensions) const {
    struct Entry {
        QString name;
        bool folder;
        qint64 size;
        QDateTime modified;
    };
    std::vector<Entry> found;
    std::error_code ec;
    // Both the opening and each step report through ec instead of throwing. An error in
    // mid-listing ends the loop, and what was found so far is still returned.
    for (fs::directory_iterator it(bytes(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        // stat follows symbolic links, so a link to a folder is listed as a folder, and a link
        // whose target is gone fails here and is left out.
        if (::stat(it->path().c_str(), &st) != 0) continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        if (!isFolder) {
            // Sockets, pipes and devices are neither folders nor regular files and are passed
            // over.
            if (!S_ISREG(st.st_mode)) continue;
            // The extension includes its dot and is only the last one: "a.tar.gz" gives ".gz".
            // Folders never reach this test, so one can be entered whatever its name.
            const QString extension = text(it->path().extension()).toLower();
            if (!extensions.isEmpty() && !extensions.contains(extension, Qt::CaseInsensitive)) continue;
        }
        found.push_back({text(name), isFolder, static_cast<qint64>(st.st_size),
                         QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.st_mtime))});
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        const int byCase = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names that differ only in case, such as "a.txt" and "A.txt", are put in a fixed order by
        // the exact comparison; otherwise their order could vary between listings.
        return byCase != 0 ? byCase < 0 : a.name < b.name;
    });
    QVariantList list;
    for (const Entry& e : found)
        list.append(QVariantMap{{"name", e.name}, {"folder", e.folder}, {"size", e.size}, {"modified", e.modified}});
    return list;
}

bool PickerFiles::isFolder(const QString& path) const {
    if (path.isEmpty()) return false;
    std::error_code ec;
    // With ec given, a path that is missing or cannot be read answers false instead of throwing.
    return fs::is_directory(bytes(path), ec);
}

QString PickerFiles::join(const QString& folder, const QString& name) const {
    // The path operator "/" drops the left side when the right one is absolute. "/home/u" with
    // "../x" gives "/home/x"; with "/tmp/x" it gives "/tmp/x".
    return text(plain(bytes(folder) / bytes(name)));
}

// The path is made plain first because the parent of "/a/b/" would otherwise be "/a/b" and not
// "/a". The parent of "/" is "/" itself, so going up stops there.
QString PickerFiles::parentFolder(const QString& path) const { return text(plain(bytes(path)).parent_path()); }

QString PickerFiles::home() const {
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME falls back to the root, so callers get an absolute path in
    // every case.
    return home && *home == '/' ? text(plain(home)) : QStringLiteral("/");
}

void QmlPickerService::show(const char* file, const QVariantMap& properties,
                            std::function<void(std::optional<QString>)> done) {
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/View/Pickers/") + file));
    QVariantMap initial = properties;
    // Without a window the dialog is still made, only with no parentWindow set.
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
    // The signal is declared in QML and has no C++ member to point to, hence the connection by
    // text. It is made before "open", so that even a result given at once is relayed.
    QObject::connect(dialog, SIGNAL(finished(QVariant)), relay, SLOT(onFinished(QVariant)));
    // A QPointer: it becomes null by itself once the relay's deleteLater has removed the dialog.
    current_ = dialog;
    QMetaObject::invokeMethod(dialog, "open");
}

void QmlPickerService::PickFileAsync(const QStringList& extensions, std::function<void(std::optional<QString>)> done) {
    // The dialog only borrows files_, which belongs to this service and must be there as long as
    // the dialog uses it.
    show("FilePicker.qml", {{"files", QVariant::fromValue<QObject*>(&files_)}, {"nameFilters", filters(extensions)}},
         std::move(done));
}

void QmlPickerService::SaveFileAsync(const QString& fileName, const QStringList& extensions,
                                     std::function<void(std::optional<QString>)> done) {
    show("SaveFilePicker.qml",
         {{"files", QVariant::fromValue<QObject*>(&files_)},
          {"nameFilters", filters(extensions)},
          {"selectedFile", QUrl::fromLocalFile(files_.join(files_.home(), fileName))}},
         std::move(done));
}

void QmlPickerService::PickFolderAsync(const QString& initialFolder, std::function<void(std::optional<QString>)> done) {
    QVariantMap props;
    // An empty initial folder is not passed on, which leaves the dialog's own default in place.
    if (!initialFolder.isEmpty()) props.insert("currentFolder", QUrl::fromLocalFile(initialFolder));
    show("FolderPicker.qml", props, std::move(done));
}

// Components run from 0 to 1. {0.5} is an opaque mid grey and {0.5, 0.2} the same grey at alpha
// 0.2; components after the fourth are ignored.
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
    // Without a colour the property is not set, so the picker starts with its own default.
    if (colour) initial.insert("selectedColor", *colour);
    QObject* picker = component.isReady() ? component.createWithInitialProperties(initial) : nullptr;
    if (!picker) {
        for (const auto& error : component.errors())
            Common::LogOut::Instance().LogError(error.toString().toStdString());
        if (done) done(std::nullopt);
        return;
    }
    // From here the delegate holds the continuation and belongs to the picker. It is connected
    // before "open" so that no result is missed.
    auto* delegate = new ColorPickerDelegate(picker, std::move(done));
    QObject::connect(picker, SIGNAL(finished(QVariant)), delegate, SLOT(onFinished(QVariant)));
    current_ = picker;
    QMetaObject::invokeMethod(picker, "open");
}

}  // namespace View

#include "Pickers.moc"
