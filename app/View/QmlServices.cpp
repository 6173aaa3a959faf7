// The Qt Quick popups and sub-windows behind the page services, the main
// window's size, and the engine set-up every engine showing our pages needs.
// No page logic here.
#include "View/QmlServices.h"
#include "View/ColourLayerPages.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickStyle>
#include <QTimer>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "ExControl/IconButtons.h"
#include "ExControl/NumericUpDownView.h"
#include "ExControl/SlashCellView.h"
#include "View/ColorEditPopupView.h"
#include "View/InfoPopupView.h"
#include "View/EditPage.h"
#include "View/MainPage.h"
#include "ViewModel/ColorSet.h"
#include "Translate/TranslateExtension.h"
#include "ViewModel/NameEntryModel.h"
#include "ViewModel/NewPopupViewModel.h"
#include "ViewModel/PresetEditInfo.h"
#include "ViewModel/PresetListModel.h"

namespace View {

namespace {

// The registry is made at its first use, so a page can be registered at any time, even while other
// statics are still being set up.
QHash<QString, QUrl>& pages() {
    static QHash<QString, QUrl> registry;
    return registry;
}

// Relays a QML popup's or window's signal to a continuation, once.
class Relay : public QObject {
    Q_OBJECT
  public:
    // The source owns the relay, so the relay and whatever its continuation captured go when the
    // popup or window goes.
    Relay(QObject* source, std::function<void(const QVariant&)> fn) : QObject(source), fn_(std::move(fn)) {}
  public slots:
    void onFinished(const QVariant& result) {
        if (!fn_) return;
        // The continuation is taken out before it is called, so a second signal, even one raised
        // during the call, finds fn_ empty and does nothing.
        auto fn = std::move(fn_);
        fn_ = nullptr;
        try {
            fn(result);
        } catch (const std::exception& e) {
            // The call comes from inside Qt's signal code, or from a window's destructor, so an
            // exception must end here.
            Common::LogOut::Instance().LogError(e);
        }
    }

  private:
    std::function<void(const QVariant&)> fn_;
};

// Writes each error twice, to the program's log and as a Qt warning, so that a page that fails to
// load also shows on the console.
void logErrors(const QQmlComponent& component) {
    for (const auto& error : component.errors()) {
        Common::LogOut::Instance().LogError(error.toString().toStdString());
        qWarning("%s", qPrintable(error.toString()));
    }
}

}  // namespace

// Needs the QGuiApplication to exist, since the font database depends on it, and must run before
// QML that uses Qt Quick Controls is loaded, because the style cannot be changed after that. Later
// calls do nothing.
void ConfigureStyle() {
    static bool done = false;
    if (done) return;
    done = true;
    QQuickStyle::setStyle("RavlinStyle");
    // Controls that the style does not define itself are taken from Basic.
    QQuickStyle::setFallbackStyle("Basic");
    // The two fonts of the style: the primary one and its bold face.
    for (const char* file :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
        if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
    // DejaVu has no Japanese glyphs. Name the Japanese face of the CJK fonts that
    // fontconfig lists as its stand-in, so that kanji take their Japanese forms
    // rather than whichever Han face the generic fallback finds first.
    const QStringList families = QFontDatabase::families();
    // The order is one of preference: the first family that is installed becomes the substitute
    // and the loop stops. If none is installed, no substitution is made.
    for (const char* cjk : {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic"}) {
        if (!families.contains(QString::fromLatin1(cjk))) continue;
        QFont::insertSubstitution(QStringLiteral("DejaVu Sans"), QString::fromLatin1(cjk));
        break;
    }
}

// The import path belongs to each engine and is added on every call. The type registrations hold
// for the whole process, so the static flag lets them run only at the first call.
void ConfigureEngine(QQmlEngine& engine) {
    engine.addImportPath("qrc:/");
    static bool registered = false;
    if (!registered) {
        registered = true;
        // The function runs when an engine first needs the singleton, and that engine then owns
        // the returned object; each engine therefore has its own.
        qmlRegisterSingletonType<Translate::TranslateExtension>(
            "Ravlin.Translate", 1, 0, "TranslateExtension",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new Translate::TranslateExtension; });
        // An uncreatable type can be named in QML, for its enums or as a property's type, but an
        // attempt to create one there fails with the text given last. The objects themselves are
        // made in C++ and handed to the pages.
        qmlRegisterUncreatableType<ViewModel::MainViewModel>("Ravlin.ViewModel", 1, 0, "MainViewModel", "from C++");
        qmlRegisterUncreatableType<ViewModel::NameEntryModel>("Ravlin.ViewModel", 1, 0, "NameEntryModel", "from C++");
        qmlRegisterUncreatableType<ViewModel::NewPopupViewModel>("Ravlin.ViewModel", 1, 0, "NewPopupViewModel",
                                                                 "from C++");
        qmlRegisterUncreatableType<ViewModel::PresetEditInfo>("Ravlin.ViewModel", 1, 0, "PresetEditInfo", "from C++");
        qmlRegisterUncreatableType<View::MainPage>("Ravlin.View", 1, 0, "MainPageCode", "from C++");
        qmlRegisterUncreatableType<View::EditPage>("Ravlin.View", 1, 0, "EditPageCode", "from C++");
        // The same arrangement as for TranslateExtension: a new factory for each engine, owned by
        // it.
        qmlRegisterSingletonType<View::EditPageFactory>(
            "Ravlin.View", 1, 0, "EditPageFactory",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new View::EditPageFactory(); });
        qmlRegisterUncreatableType<ViewModel::EditViewModel>("Ravlin.ViewModel", 1, 0, "EditViewModel", "from C++");
        qmlRegisterUncreatableType<ViewModel::LayoutTabModel>("Ravlin.ViewModel", 1, 0, "LayoutTabModel", "from C++");
        qmlRegisterUncreatableType<ViewModel::TomboTabModel>("Ravlin.ViewModel", 1, 0, "TomboTabModel", "from C++");
        qmlRegisterUncreatableType<ViewModel::OutputTabModel>("Ravlin.ViewModel", 1, 0, "OutputTabModel", "from C++");
        qmlRegisterUncreatableType<ViewModel::FavoritesSettingsList>("Ravlin.ViewModel", 1, 0, "FavoritesSettingsList",
                                                                     "from C++");
        qmlRegisterUncreatableType<ViewModel::FavoritesSettingsListCollection>(
            "Ravlin.ViewModel", 1, 0, "FavoritesSettingsListCollection", "from C++");
        qmlRegisterUncreatableType<View::ColorEditPopupView>("Ravlin.View", 1, 0, "ColorEditPopupCode", "from C++");
        qmlRegisterUncreatableType<View::InfoPopupView>("Ravlin.View", 1, 0, "InfoPopupCode", "from C++");
        qmlRegisterUncreatableType<ViewModel::ColorSet>("Ravlin.ViewModel", 1, 0, "ColorSet", "from C++");
        qmlRegisterUncreatableType<Common::ColorItem>("Ravlin.ViewModel", 1, 0, "ColorItem", "from C++");
        // These types, unlike the ones above, can be created by QML itself. The last argument is
        // the name QML uses, which for several differs from the C++ class, so renaming a class
        // does not change it but editing the text breaks the pages.
        qmlRegisterType<ExControl::SlashCellView>("Ravlin.ExControl", 1, 0, "SlashCellView");
        qmlRegisterType<ExControl::NumericUpDownView>("Ravlin.ExControl", 1, 0, "NumericUpDownViewBase");
        qmlRegisterType<ExControl::IconPair>("Ravlin.ExControl", 1, 0, "IconPair");
        qmlRegisterType<ExControl::CyclingIconButton>("Ravlin.ExControl", 1, 0, "CyclingIconButtonBase");
        qmlRegisterType<ExControl::IconRadioButton>("Ravlin.ExControl", 1, 0, "IconRadioButtonState");
        RegisterColourAndLayerTypes();
    }
}

// Registering a name again replaces its earlier source.
void SubPages::Register(const QString& pageName, const QUrl& source) { pages().insert(pageName, source); }
void SubPages::Unregister(const QString& pageName) { pages().remove(pageName); }
std::optional<QUrl> SubPages::Find(const QString& pageName) {
    // constFind looks without inserting, so asking for an unknown page does not add an empty entry
    // that would then count as registered.
    const auto it = pages().constFind(pageName);
    if (it == pages().constEnd()) return std::nullopt;
    return *it;
}

// The common path of all the popups: load the QML file, create it inside the window, relay its
// "finished" signal once to the continuation and open it. It returns the popup so that a caller
// can tie its model's lifetime to it, or null when none was made, in which case that model is
// still the caller's to delete.
QObject* QmlPopupService::show(const char* file, const QVariantMap& properties,
                               std::function<void(const QVariant&)> finished) {
    if (!window_) {
        Common::LogOut::Instance().LogError("A popup was asked for without a window.");
        return nullptr;
    }
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/View/PopupView/") + file));
    if (!component.isReady()) {
        logErrors(component);
        return nullptr;
    }
    QVariantMap initial = properties;
    // This "parent" is the QML property that places the popup within the window. Ownership is a
    // separate matter, settled by setParent below.
    initial.insert("parent", QVariant::fromValue<QObject*>(window_->contentItem()));
    QObject* popup = component.createWithInitialProperties(initial);
    if (!popup) {
        logErrors(component);
        return nullptr;
    }
    // Makes the window's content item the owner, so a popup still open when the window is
    // destroyed is deleted with it.
    popup->setParent(window_->contentItem());
    QPointer<QObject> guard(popup);
    auto* relay = new Relay(popup, [guard, finished](const QVariant& result) {
        // Asked for before the continuation runs, so the popup goes even if that throws. The
        // deletion itself waits for the event loop, so the popup and the model it owns can still
        // be read during the call.
        if (guard) guard->deleteLater();
        finished(result);
    });
    QObject::connect(popup, SIGNAL(finished(QVariant)), relay, SLOT(onFinished(QVariant)));
    // Set before opening. If a continuation shows another popup, current_ already points to the
    // new one, and the later deletion of the old one does not clear it.
    current_ = popup;
    QMetaObject::invokeMethod(popup, "open");
    return popup;
}

void QmlPopupService::ShowMessage(const std::optional<QString>& message, std::function<void()> closed) {
    QVariantMap props;
    // Without a message the property is not set and the QML keeps its default.
    if (message) props.insert("message", *message);
    show("CheckMessagePopupView.qml", props, [closed](const QVariant&) {
        if (closed) closed();
    });
}

void QmlPopupService::ShowQuestion(const std::optional<QString>& title, const QStringList& lines,
                                   std::function<void(bool)> answered) {
    QVariantMap props;
    // It is the presence of a title that counts, not its text: an empty title still makes the
    // title visible, a missing one hides it.
    props.insert("titleVisible", title.has_value());
    props.insert("titleText", title.value_or(QString()));
    props.insert("message", lines.join(QString::fromStdString(Common::TextLookup::LineBreak())));
    show("GeneralPurposePopupView.qml", props, [answered](const QVariant& result) {
        // A result that is missing or cannot be read as a bool counts as no.
        if (answered) answered(result.toBool());
    });
}

void QmlPopupService::ShowNameEntry(const QStringList& promptLines, const std::vector<std::string>& namesInUse,
                                    const QString& initialText, std::function<void(QString)> done) {
    // The model has no owner until show returns. It then becomes a child of the popup and is
    // deleted with it, or is deleted at once if there is no popup.
    auto* model = new ViewModel::NameEntryModel(promptLines, namesInUse, initialText);
    QVariantMap props;
    props.insert("model", QVariant::fromValue<QObject*>(model));
    QObject* popup = show("GeneralPurpose1EntryPopupView.qml", props, [done](const QVariant& result) {
        // An empty result reaches the caller as an empty text.
        if (done) done(result.toString());
    });
    if (popup) model->setParent(popup);
    else delete model;
}

void QmlPopupService::ShowNewPreset(std::function<void(std::optional<NewPresetChoice>)> done) {
    auto* model = new ViewModel::NewPopupViewModel;
    QVariantMap props;
    props.insert("model", QVariant::fromValue<QObject*>(model));
    QObject* popup = show("NewPopupView.qml", props, [done](const QVariant& result) {
        const QVariantMap map = result.toMap();
        if (!done) return;
        // A map without "ok", or a result that is no map at all, counts as cancelled.
        if (!map.value("ok").toBool()) {
            done(std::nullopt);
            return;
        }
        NewPresetChoice choice;
        // The numbers are cast without a range check, so the QML must send values of the two
        // enums; a missing key is read as 0.
        choice.PresetType = static_cast<Common::PresetType>(map.value("presetType").toInt());
        choice.ColorMode = static_cast<Common::ColorMode>(map.value("colorMode").toInt());
        done(choice);
    });
    if (popup) model->setParent(popup);
    else delete model;
}

void QmlPopupService::ShowActionSheet(const QStringList& entries, int cancelIndex,
                                      std::function<void(std::optional<int>)> chosen) {
    QVariantMap props;
    props.insert("entries", entries);
    props.insert("cancelIndex", cancelIndex);
    show("ActionSheetView.qml", props, [chosen](const QVariant& result) {
        if (!chosen) return;
        bool ok = false;
        const int index = result.toInt(&ok);
        // 0 is a valid index and also what toInt gives on failure, so ok tells them apart: a
        // result of 0 chooses the first entry, an empty result gives nullopt. The index is not
        // compared with cancelIndex here.
        chosen(ok ? std::optional<int>(index) : std::nullopt);
    });
}

namespace {
// No window service stands for a build without the colour choice page.
class NoWindows : public IWindowService {
  public:
    bool HasPage(const QString&) const override { return false; }
    QObject* OpenSizedWindow(const QString&, const QVariantMap&, const QString&, int, int,
                             std::function<void()>) override {
        return nullptr;
    }
    void CloseWindow(QObject*) override {}
    void Quit() override {}
    void Delay(int, std::function<void()> then) override {
        // Runs the continuation at once, within the call, whatever the delay asked for.
        if (then) then();
    }
};

QVariant swatchColour(const Common::ColorItem* item) {
    // An empty QVariant, not black, stands for a missing colour, so the QML can tell the two
    // apart.
    if (!item || !item->Color()) return {};
    const auto& c = *item->Color();
    return QColor::fromRgbF(c.Red, c.Green, c.Blue, c.Alpha);
}
}  // namespace

// Lets the user edit through a ColorEditPopupView model and gives done either a pair that the
// receiver then owns, or null when the edit was not confirmed.
void QmlPopupService::ShowColorEdit(const QString& title, Common::StartMode mode, const ViewModel::ColorSet& pair,
                                    std::function<void(ViewModel::ColorSet*)> done) {
    // Static because the model is given a reference to it and lives on after this function
    // returns.
    static NoWindows none;
    QPointer<QQuickWindow> window = window_;
    auto* model = new ColorEditPopupView(title, mode, pair, windows_ ? *windows_ : none);
    QPointer<ColorEditPopupView> guard(model);
    QVariantMap props;
    props.insert("model", QVariant::fromValue<QObject*>(model));
    QObject* popup = show("ColorEditPopupView.qml", props, [guard, done](const QVariant& result) {
        if (!done) return;
        // The model can be gone by the time the answer comes; the guard is null then and the edit
        // counts as cancelled.
        if (!result.toBool() || !guard) {
            done(nullptr);
            return;
        }
        ViewModel::ColorSet* edited = guard->WorkingPair();
        // The model is deleted along with the popup soon after this call. Taking the pair out of
        // its parent first keeps it from being deleted too.
        edited->setParent(nullptr);
        done(edited);
    });
    if (popup) model->setParent(popup);
    else delete model;
}

// The colours and names are copied into the properties before the popup opens, so the popup keeps
// no reference to the pair.
void QmlPopupService::ShowColorDelete(const ViewModel::ColorSet& pair, std::function<void(bool)> answered) {
    QVariantMap props;
    props.insert("paintColor", swatchColour(pair.Paint()));
    props.insert("paintName", QString::fromStdString(pair.PaintColorName()));
    props.insert("lineColor", swatchColour(pair.Line()));
    props.insert("lineName", QString::fromStdString(pair.LineColorName()));
    show("ColorDeletePopupView.qml", props, [answered](const QVariant& result) {
        if (answered) answered(result.toBool());
    });
}

void QmlPopupService::ShowOutputInfo(const Data::OutputInfo& info, std::function<void()> closed) {
    // Owned as in ShowNameEntry: by the popup if one was made, otherwise deleted here.
    auto* model = new InfoPopupView(info);
    QVariantMap props;
    props.insert("model", QVariant::fromValue<QObject*>(model));
    QObject* popup = show("InfoPopupView.qml", props, [closed](const QVariant&) {
        if (closed) closed();
    });
    if (popup) model->setParent(popup);
    else delete model;
}

bool QmlWindowService::HasPage(const QString& pageName) const { return SubPages::Find(pageName).has_value(); }

// Opens a registered page in a window of fixed size. An unregistered page or a failed load returns
// null, and destroying is not called then; once a window is returned, destroying is called when
// that window is destroyed.
QObject* QmlWindowService::OpenSizedWindow(const QString& pageName, const QVariantMap& pageProperties,
                                           const QString& title, int width, int height,
                                           std::function<void()> destroying) {
    const auto source = SubPages::Find(pageName);
    if (!source) return nullptr;
    QQmlComponent component(&engine_, QUrl("qrc:/View/SubWindow.qml"));
    if (!component.isReady()) {
        logErrors(component);
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(
        {{"title", title}, {"pageSource", *source}, {"pageProperties", pageProperties}});
    // The root of SubWindow.qml must be a window. Anything else is deleted below, and deleting
    // null after a failed creation does nothing.
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        logErrors(component);
        delete object;
        return nullptr;
    }
    // However the window is closed, it goes, and its opener hears of it once.
    QObject::connect(window, &QQuickWindow::visibleChanged, window, [window](bool visible) {
        // Closing a window hides it, so the user's close button and CloseWindow both end here. The
        // deletion is deferred because the window is still in the middle of sending this signal.
        if (!visible) window->deleteLater();
    });
    auto* relay = new Relay(window, [destroying](const QVariant&) {
        if (destroying) destroying();
    });
    // A QObject sends destroyed before it deletes its children, so the relay, a child of the
    // window, still exists at this point. The window itself is already largely torn down, so the
    // opener must not use it in its continuation.
    QObject::connect(window, &QObject::destroyed, relay, [relay]() { relay->onFinished({}); });
    // This shows the window, so it comes last, after the connections that handle its closing are
    // in place.
    OpenSizedWindows(window, width, height);
    return window;
}

void QmlWindowService::CloseWindow(QObject* window) {
    // Null, or an object that is no window, is ignored. The window is only closed here; its
    // deletion follows from the visibility handler set in OpenSizedWindow.
    if (auto* w = qobject_cast<QWindow*>(window)) w->close();
}

void QmlWindowService::Quit() {
    if (QCoreApplication::instance()) QCoreApplication::quit();
}

void QmlWindowService::Delay(int ms, std::function<void()> then) {
    // The application is the timer's context, so a call still waiting when the application object
    // is destroyed is dropped. The service is not captured and need not live until then.
    QTimer::singleShot(ms, QCoreApplication::instance(), [then]() {
        try {
            if (then) then();
        } catch (const std::exception& e) {
            Common::LogOut::Instance().LogError(e);
        }
    });
}

// With the minimum and maximum equal to the size, 460 by 800 leaves no other size possible. The
// limits are set before show, so the window first appears in its final form.
void OpenSizedWindows(QWindow* window, int width, int height) {
    if (!window) return;
    window->setWidth(width);
    window->setHeight(height);
    window->setMinimumWidth(width);
    window->setMinimumHeight(height);
    window->setMaximumWidth(width);
    window->setMaximumHeight(height);
    if (QCoreApplication::instance()) window->show();
}

// The page is lent to the window as a property and stays the caller's, so it must outlive the
// window. The window has no parent and belongs to the caller.
QQuickWindow* CreateMainWindow(QQmlEngine& engine, MainPage& page) {
    QQmlComponent component(&engine, QUrl("qrc:/View/MainWindow.qml"));
    if (!component.isReady()) {
        logErrors(component);
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties({{"page", QVariant::fromValue<QObject*>(&page)}});
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        logErrors(component);
        delete object;
    }
    return window;
}

// The sizes are kept after they are applied, so attaching another window gives it the same ones.
// Null detaches, and later sizes are only remembered.
void QuickMainWindow::Attach(QQuickWindow* window) {
    window_ = window;
    if (!window_) return;
    // A size that was never asked for is left as the window's QML set it.
    if (minimumHeight_) window_->setMinimumHeight(*minimumHeight_);
    if (height_) window_->setHeight(*height_);
}

void QuickMainWindow::SetMinimumHeight(int height) {
    // Remembered even while a window is attached, for one that may be attached later. The QPointer
    // is null after the window is deleted, so the call below is then skipped.
    minimumHeight_ = height;
    if (window_) window_->setMinimumHeight(height);
}

void QuickMainWindow::SetHeight(int height) {
    height_ = height;
    if (window_) window_->setHeight(height);
}

}  // namespace View

#include "QmlServices.moc"
