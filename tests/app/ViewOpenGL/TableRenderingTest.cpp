// The editor's favourites table and the colour choice list as the desktop draws
// them: on an X display with the OpenGL renderer, not the software one the other
// view tests use. The cells' thin borders must not turn into black boxes.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QOpenGLContext>
#include <QQmlComponent>

#include <cstring>
#include <filesystem>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "Data/DataManager.h"
#include "Translate/LocalizationManager.h"
#include "View/ColorEditPopupView.h"
#include "View/ColourLayerPages.h"
#include "View/EditPage.h"
#include "ViewModel/EditViewModel.h"
#include "ViewModel/LayoutTabModel.h"
#include "ViewModel/TomboTabModel.h"
#include "ViewModel/ColorSet.h"
#include "ViewModel/PresetEditInfo.h"
#include "support/TempDir.h"

using namespace viewtest;
namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;
using Language = Translate::LocalizationManager::Language;

namespace Translate {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace that
// encloses the type. Without it a failing case would show its parameter as raw bytes or a bare
// number.
inline void PrintTo(LocalizationManager::Language l, std::ostream* os) {
    *os << (l == LocalizationManager::Language::Japanese ? "Japanese" : "English");
}
}  // namespace Translate

namespace {

const fs::path Fixtures = fs::path(TRV_FIXTURES_DIR);

// The application on the X display with OpenGL, or the reason there is none.
QString GlUnavailable() {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all
    // three are static rather than locals of the call.
    static int argc = 1;
    static char name[] = "ravlin-gl-view-test";
    static char* argv[] = {name, nullptr};
    // The lambda runs on the first call alone and its answer is kept. Later tests get the same
    // reason back, and no second application is built, which Qt would not allow.
    static const QString reason = [] {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) return QStringLiteral("no X display (run under xvfb-run)");
        // Must be set before the application is constructed. The list makes Qt try xcb first and
        // fall back to offscreen, so a display that cannot be opened ends in a skipped test
        // instead of an aborted process. The platform name checked below tells which of the two
        // was taken.
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        // Never deleted: the application has to outlive every engine and window of all the tests,
        // so it stays until the process ends.
        new QGuiApplication(argc, argv);
        View::ConfigureStyle();
        if (QGuiApplication::platformName() != "xcb")
            return QStringLiteral("the xcb platform did not start on ") + qgetenv("DISPLAY");
        // A trial context, dropped at once. It shows that the display can give OpenGL before any
        // window depends on it.
        QOpenGLContext context;
        if (!context.create()) return QStringLiteral("no OpenGL context on this display");
        return QString();
    }();
    return reason;
}

// The share of nearly black pixels inside the item, its outer pixel row left out
// (that is where its border lies).
double BlackShare(const QImage& image, QQuickItem* item) {
    const qreal dpr = image.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Item sizes are in logical units and the image is in device pixels, hence the scaling. With a
    // ratio of 2, an item at (10, 20) of 30 by 12 covers (20, 40) with 60 by 24 pixels; after
    // trimming, 56 by 20 from (22, 42) are counted.
    const QRect r = QRectF(scene.topLeft() * dpr, scene.size() * dpr).toRect().adjusted(2, 2, -2, -2);
    int black = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // Parts of the item outside the picture, such as a row cut off by scrolling, count
            // neither as black nor in the total.
            if (!image.rect().contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            ++all;
            if (c.red() < 40 && c.green() < 40 && c.blue() < 40) ++black;
        }
    // If no pixel could be looked at, the answer is wholly black, so an item that was not drawn
    // fails the check rather than passing it.
    return all ? double(black) / all : 1.0;
}

QImage Grab(QQuickWindow* window, const QString& file) {
    // Gives the event loop time to handle pending layout and repaint work, so that the picture
    // shows the settled state.
    QTest::qWait(100);
    const QImage image = window->grabWindow();
    QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
    // A failed save is reported but does not stop the test; the checks still run on the image in
    // memory.
    EXPECT_TRUE(image.save(QString(TRV_BINARY_DIR) + "/screenshots/" + file));
    return image;
}

// Every item of that name drawn on the image shows its own background, not black.
void ExpectNotBlack(const QImage& image, QObject* window, const char* name, std::size_t atLeast) {
    std::size_t seen = 0;
    for (QQuickItem* item : FindAll(window, name)) {
        // isVisible is also false when a parent is hidden. The size limit leaves BlackShare
        // something to count: at a ratio of 1, a 6 by 6 item has just 2 by 2 pixels left after
        // trimming.
        if (!item->isVisible() || item->width() < 6 || item->height() < 6) continue;
        ++seen;
        SCOPED_TRACE(std::string(name) + " #" + std::to_string(seen));
        // Half is a wide margin: dark text on a light cell stays below it, while a cell filled
        // with black comes close to 1.
        EXPECT_LT(BlackShare(image, item), 0.5);
    }
    // Guards against an empty success: if no item had that name, or all were hidden, the loop
    // would have checked nothing.
    EXPECT_GE(seen, atLeast) << name;
}

// How many pixels inside the item are a strong blue (the look a checked radio must not have).
int BluePixels(const QImage& image, QQuickItem* item) {
    const qreal dpr = image.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Nothing is trimmed here, unlike in BlackShare, because the outline of a radio is part of
    // what must not be blue.
    const QRect r = QRectF(scene.topLeft() * dpr, scene.size() * dpr).toRect();
    int blue = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            // Blue has to stand out from both other channels. (30, 120, 220) counts, as 220 is
            // above 90 and 150; a pale (200, 220, 255) does not, as 255 is below 260, and greys
            // never do.
            if (c.blue() > c.red() + 60 && c.blue() > c.green() + 30) ++blue;
        }
    return blue;
}

// The colour at the middle of an item, a few pixels in from its left edge.
QColor InsideLeft(const QImage& image, QQuickItem* item) {
    const qreal dpr = image.devicePixelRatio();
    // The offset is logical and scaled afterwards: for an item at (10, 20) of height 24 and a
    // ratio of 2, the point (14, 32) is read at pixel (28, 64). The item must lie within the
    // picture, so scroll it into view first.
    const QPointF p = item->mapToScene(QPointF(4, item->height() / 2)) * dpr;
    return image.pixelColor(p.toPoint());
}

// Opens one section alone and scrolls it into view.
QQuickItem* ShowSection(QQuickWindow* window, const char* name) {
    for (const char* other : {"expLayout", "expTombo", "expOutput"}) {
        QQuickItem* header = Find(window, other);
        if (!header) return nullptr;
        // The expandable section is two parents above the named header. strcmp compares the text,
        // since == on the two pointers would compare addresses. The name has to be one of the
        // three listed, or all of them would be closed.
        header->parentItem()->parentItem()->setProperty("expanded", std::strcmp(other, name) == 0);
    }
    QQuickItem* section = Find(window, name)->parentItem()->parentItem();
    // Opening and closing moves the sections, so the layout must catch up before positions are
    // measured.
    QCoreApplication::processEvents();
    auto* flick = Find(window, "EditScroll")->property("contentItem").value<QQuickItem*>();
    if (flick) {
        // Measured against the item that moves inside the flickable, not the viewport, so the
        // result does not depend on the current scroll position. A section 300 below the top of
        // the content gives contentY 300, wherever the view stood before.
        const QPointF at = section->mapToItem(flick->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        flick->setProperty("contentY", at.y());
    }
    QTest::qWait(50);
    // For "expTombo" this looks up "expTomboContent". Callers assert on the result, so a null ends
    // their test.
    return Find(window, (std::string(name) + "Content").c_str());
}

// Runs each test once per language. SetUp prepares the process-wide settings and the engine, the
// tests build their own windows, and TearDown undoes both, so no test sees the state of the one
// before.
class TableRenderingTest : public ::testing::TestWithParam<Language> {
  protected:
    void SetUp() override {
        const QString reason = GlUnavailable();
        // Skipping here keeps the test body from running, but TearDown still runs, which is why it
        // must cope with members that were never filled.
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        Translate::LocalizationManager::SetTextFolder(std::string(TRV_DATA_DIR) + "/app");
        // Set before any page is built, so that the pages come up in the language of this run.
        Translate::LocalizationManager::SetCulture(GetParam());
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
    }
    void TearDown() override {
        // The order matters: first the window opened last, then the main one, then the page. The
        // main window's QML holds a plain pointer to the page, so the page has to outlive it.
        if (windows_ && windows_->last) delete windows_->last.data();
        delete window_;
        page_.reset();
        if (saved_) Data::DataManager::Instance().InputFileList = *saved_;
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }
    QString Suffix() const { return GetParam() == Language::Japanese ? "_ja.png" : "_en.png"; }
    void ExpectOpenGl(QQuickWindow* window) {
        // ASSERT leaves just this helper, not the calling test. Asking the window for its actual
        // renderer catches a silent fallback to software, with which the pictures would prove
        // nothing.
        ASSERT_NE(window->rendererInterface(), nullptr);
        EXPECT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    }

    trvtest::TempHome home_;
    trvtest::TempDir root_;
    // Optional around a pointer that may itself be null: empty means the list was never replaced,
    // while a stored null is a value to put back.
    std::optional<std::shared_ptr<jd::InputFileListJson>> saved_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<TrackedWindows> windows_;
    std::unique_ptr<View::QmlPopupService> popups_;
    std::unique_ptr<View::EditPage> page_;
    // Owned by hand: deleted in TearDown, and before a test puts another window in its place.
    QQuickWindow* window_ = nullptr;
};

TEST_P(TableRenderingTest, TheFavouritesTableShowsItsCells) {
    const fs::path folder = root_.path() / "presets";
    // The editor works on a copy in the temporary folder, so whatever it writes leaves the
    // fixtures unchanged.
    fs::copy(Fixtures / "app/editor", folder, fs::copy_options::recursive);
    saved_ = Data::DataManager::Instance().InputFileList;
    auto input = std::make_shared<jd::InputFileListJson>();
    input->ModelType = static_cast<Common::ModelType>(5);
    input->PresetFolderPath = folder.string();
    input->InputFilePaths->MachineInfo = (Fixtures / "shared/machineinfo/TestRollMachineInfo.json").string();
    input->InputFilePaths->CutCondition = (Fixtures / "shared/handover/CutCondition.json").string();
    input->InputFilePaths->ColorList = (Fixtures / "shared/ColorList.json").string();
    Data::DataManager::Instance().InputFileList = input;
    windows_ = std::make_unique<TrackedWindows>(*engine_, true);

    struct Case {
        const char* id;
        const char* file;
        const char* cell;
    };
    // Both presets use the same header and order cells; just the name cell differs, so its object
    // name is part of the case.
    for (const Case& c : {Case{"20261218103015123", "gl_editor_colour_preset", "ColorNameLabel"},
                          Case{"20261218120000001", "gl_editor_layer_preset", "LayerNameField"}}) {
        SCOPED_TRACE(c.file);
        ViewModel::PresetEditInfo info;
        info.IsNew = false;
        info.PresetID = c.id;
        info.PresetName = "Preset";
        info.SetPresetType(Common::PresetType::Color);
        info.SetColorMode(Common::ColorMode::CMYK);
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, nullptr);
        page_ = std::make_unique<View::EditPage>(info, *popups_, *windows_);
        QQmlComponent component(engine_.get(), QUrl("qrc:/View/SubWindow.qml"));
        QVariantMap props{{"page", QVariant::fromValue<QObject*>(page_.get())}};
        delete window_;
        window_ = qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{"title", info.PresetName}, {"pageSource", QUrl("qrc:/View/EditPage.qml")}, {"pageProperties", props}}));
        ASSERT_NE(window_, nullptr) << component.errorString().toStdString();
        View::OpenSizedWindows(window_, 1000, 800);
        popups_->SetWindow(window_);
        // A window can be drawn once it is exposed, and the rows exist once the page has loaded.
        // Both happen through the event loop, hence the polling.
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed() && Find(window_, "FavoriteRow"); }));
        page_->SetView(Find(window_, "EditPage"));
        ExpectOpenGl(window_);
        const QImage image = Grab(window_, c.file + Suffix());
        ExpectNotBlack(image, window_, "HeaderCell", 4);
        ExpectNotBlack(image, window_, "OrderLabel", 2);
        ExpectNotBlack(image, window_, c.cell, 2);
    }
}

// The tabs as the desktop draws them: checked radios are a ring and a dot like
// every other radio (no blue disc), and a disabled number field is greyed.
TEST_P(TableRenderingTest, TheTabsDrawOneRadioLookAndGreyDisabledFields) {
    const fs::path folder = root_.path() / "presets";
    fs::copy(Fixtures / "app/editor", folder, fs::copy_options::recursive);
    saved_ = Data::DataManager::Instance().InputFileList;
    auto input = std::make_shared<jd::InputFileListJson>();
    input->ModelType = static_cast<Common::ModelType>(5);
    input->PresetFolderPath = folder.string();
    input->InputFilePaths->MachineInfo = (Fixtures / "shared/machineinfo/TestRollMachineInfo.json").string();
    input->InputFilePaths->CutCondition = (Fixtures / "shared/handover/CutCondition.json").string();
    input->InputFilePaths->ColorList = (Fixtures / "shared/ColorList.json").string();
    Data::DataManager::Instance().InputFileList = input;
    // A reference to the manager's own slot, so the assignment below changes what the whole
    // application sees. The copy taken next keeps the former pointer.
    auto& shown = Data::DataManager::Instance().ModoInfo;
    const auto savedMachine = shown;
    shown = jd::MachineInfoJson::ReadFromJson(input->InputFilePaths->MachineInfo->c_str());
    ASSERT_TRUE(shown && shown->FunctionInfo);
    shown->FunctionInfo->CreateFrame = shown->FunctionInfo->EdgeMode = true;
    // Puts the former machine back when the test body is left, also when a later ASSERT returns
    // early.
    struct Restore {
        std::shared_ptr<jd::MachineInfoJson>& slot;
        std::shared_ptr<jd::MachineInfoJson> value;
        ~Restore() { slot = value; }
    } restore{shown, savedMachine};
    windows_ = std::make_unique<TrackedWindows>(*engine_, true);
    ViewModel::PresetEditInfo info;
    info.IsNew = false;
    info.PresetID = "20261218103015123";
    info.PresetName = "Preset";
    info.SetPresetType(Common::PresetType::Color);
    info.SetColorMode(Common::ColorMode::CMYK);
    popups_ = std::make_unique<View::QmlPopupService>(*engine_, nullptr);
    page_ = std::make_unique<View::EditPage>(info, *popups_, *windows_);
    QQmlComponent component(engine_.get(), QUrl("qrc:/View/SubWindow.qml"));
    QVariantMap props{{"page", QVariant::fromValue<QObject*>(page_.get())}};
    window_ = qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
        {{"title", info.PresetName}, {"pageSource", QUrl("qrc:/View/EditPage.qml")}, {"pageProperties", props}}));
    ASSERT_NE(window_, nullptr) << component.errorString().toStdString();
    View::OpenSizedWindows(window_, 1000, 800);
    popups_->SetWindow(window_);
    ASSERT_TRUE(WaitUntil([&] { return window_->isExposed() && Find(window_, "FavoriteRow"); }));
    page_->SetView(Find(window_, "EditPage"));
    ExpectOpenGl(window_);
    auto* vm = page_->ViewModel();
    vm->SetCutConditionSettings(true);
    vm->TomboTabModel()->SetTomboRecognize(true);
    vm->LayoutTabModel()->SetUnLockRatioCheck(false);  // the height magnification follows the width: disabled
    vm->ChangeUI();

    ASSERT_NE(ShowSection(window_, "expLayout"), nullptr);
    const QImage image = Grab(window_, "gl_editor_layout_tab" + Suffix());
    int disabledFields = 0;
    for (QQuickItem* box : FindAll(window_, "NumberEntryBackground")) {
        // isEnabled also reflects disabled ancestors, so a field greyed through its group counts
        // too.
        if (!box->isVisible() || box->parentItem()->isEnabled()) continue;
        ++disabledFields;
        EXPECT_NE(InsideLeft(image, box), QColor(Qt::white)) << "a disabled field keeps no white box";
    }
    EXPECT_GE(disabledFields, 1);

    // Checked radios of a tab, drawn: a ring and a dot, no blue.
    auto expectNoBlueRadios = [&](const QImage& shot) {
        int checked = 0;
        for (QQuickItem* ring : FindAll(window_, "Ring")) {
            // The radio is the ring's grandparent. Something without a "checked" property yields
            // false and is passed over, so unrelated items named Ring do no harm.
            QQuickItem* radio = ring->parentItem() ? ring->parentItem()->parentItem() : nullptr;
            if (!ring->isVisible() || !radio || !radio->property("checked").toBool()) continue;
            ++checked;
            EXPECT_EQ(BluePixels(shot, ring), 0) << radio->objectName().toStdString();
        }
        // Without a checked radio in sight the loop would have proved nothing.
        EXPECT_GE(checked, 1);
    };
    ASSERT_NE(ShowSection(window_, "expTombo"), nullptr);
    Click(Find(window_, "rbTomboTeaching"));
    QCoreApplication::processEvents();
    // Each section needs its own picture: the ring positions are read at the time of the check and
    // must match the scroll position in the image.
    expectNoBlueRadios(Grab(window_, "gl_editor_tombo_tab" + Suffix()));
    ASSERT_NE(ShowSection(window_, "expOutput"), nullptr);
    expectNoBlueRadios(Grab(window_, "gl_editor_output_tab" + Suffix()));
}

TEST_P(TableRenderingTest, TheColourChoiceListShowsItsEntries) {
    View::RegisterColourAndLayerSubPages();
    windows_ = std::make_unique<TrackedWindows>(*engine_, true);
    QQmlComponent component(engine_.get());
    // The host window is given as text. The URL serves as its base address and its name in error
    // messages; no such file has to exist.
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\n"
        "ApplicationWindow { width: 500; height: 400; visible: true; color: \"#F2F2F2\" }",
        QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/GlHost.qml"));
    window_ = qobject_cast<QQuickWindow*>(component.create());
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window_->isExposed(); }));
    popups_ = std::make_unique<View::QmlPopupService>(*engine_, window_);
    popups_->SetWindows(windows_.get());
    ViewModel::ColorSet pair;
    pair.SetMode(Common::ColorMode::RGB);
    // The callback receives ownership of the result and has no use for it, so it just frees it.
    // Deleting null is harmless.
    popups_->ShowColorEdit("Vinyl", Common::StartMode::Edit, pair, [](ViewModel::ColorSet* r) { delete r; });
    QObject* edit = nullptr;
    // The single = is meant: each poll fetches the current popup again and leaves it in edit for
    // the steps below.
    ASSERT_TRUE(WaitUntil([&] { return (edit = popups_->CurrentPopup()) && Find(edit, "btnPaintColorEdit"); }));
    Grab(window_, "gl_colour_edit_popup" + Suffix());
    Click(Find(edit, "btnPaintColorEdit"));
    // Looked up anew at each call, because the choice window appears some time after the click.
    // Until then the cast gives null and the wait goes on.
    auto choice = [&] { return qobject_cast<QQuickWindow*>(windows_->last.data()); };
    ASSERT_TRUE(WaitUntil([&] { return choice() && choice()->isExposed() && Find(choice(), "SelectColorRow"); }));
    ExpectOpenGl(choice());
    const QImage image = Grab(choice(), "gl_colour_choice" + Suffix());
    ExpectNotBlack(image, choice(), "RowName", 3);
}

// The lambda supplies the last part of the test name, such as "/Japanese", in place of an index.
// GoogleTest requires these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Languages, TableRenderingTest, ::testing::Values(Language::English, Language::Japanese),
                         [](const auto& info) { return info.param == Language::Japanese ? "Japanese" : "English"; });

}  // namespace
