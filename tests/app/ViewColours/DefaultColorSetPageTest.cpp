// The default colour set and colour import windows driven like a user, with
// the real popups: a favourites import then Cancel leaves every file as it
// was, an artwork import then OK writes the chosen pairs, a refused duplicate,
// the newer-colour-list question.
#include "app/ViewMain/QuickHarness.h"
#include "app/ViewModel/PresetFolderFixture.h"

#include <QDir>
#include <QQmlComponent>

#include "JsonAccess/ColorListJson.h"
#include "View/ColourLayerPages.h"
#include "View/DefaultColorSetPage.h"

using namespace viewtest;
using namespace folderfixture;

namespace {

// Two one-sided pairs: the first has only a red fill, the second only a cyan stroke. With
// colorMode 2 they land in the RGB list, and the import test tells them apart by the stroke's G of
// 255.
const char* Artwork = R"({"fileVersion":"1.00","caution":0,"colorMode":2,"colorSet":[
 {"fillColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":0,"colorM":100,"colorY":100,"colorK":0,"colorR":255,"colorG":0,"colorB":0}},
 {"strokeColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":100,"colorM":0,"colorY":0,"colorK":0,"colorR":0,"colorG":255,"colorB":255}}]})";

// SetUp prepares the files, the engine and the window tracker but opens nothing, so a test can
// still change files before it calls Open. Open then builds popups, page and window over the
// folder as it is at that moment. Tests click in window_, reach the import window through
// windows_->last, and watch windows_->closed to learn that the page has closed its window.
class DefaultColorSetPageTest : public PresetFolderTest {
  protected:
    void SetUp() override {
        App();
        PresetFolderTest::SetUp();
        // Default artwork for every test of this fixture; a test that needs other colours
        // overwrites the file before Open.
        Write(root_.path() / "DesignDataColors.json", Artwork);
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        View::RegisterColourAndLayerSubPages();
        windows_ = std::make_unique<TrackedWindows>(*engine_);
    }
    void TearDown() override {
        // The window goes before the page, because its QML was given a plain pointer to page_ as a
        // property. A test that deleted the window itself has set window_ to null, which makes
        // this delete do nothing.
        delete window_;
        page_.reset();
        PresetFolderTest::TearDown();
    }
    // May be called again within one test to see what was saved, but window_ is overwritten here,
    // so the caller has to delete the earlier window first.
    void Open() {
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, nullptr);
        // The popups get the tracker's inner service while the page gets the tracker itself, so it
        // is the page's calls that pass through the object whose last and closed the tests read.
        popups_->SetWindows(&windows_->real);
        page_ = std::make_unique<View::DefaultColorSetPage>(*popups_, *windows_);
        QQmlComponent component(engine_.get(), QUrl("qrc:/View/SubWindow.qml"));
        // The page travels as a QObject pointer nested inside pageProperties; the sub-window hands
        // that map on to the page it loads. The fixture keeps ownership through page_.
        QVariantMap props{{"page", QVariant::fromValue<QObject*>(page_.get())}};
        window_ = qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"title", "Default colour set"},
                                                   {"pageSource", QUrl("qrc:/View/DefaultColorSetPage.qml")},
                                                   {"pageProperties", props}}));
        ASSERT_NE(window_, nullptr) << component.errorString().toStdString();
        View::OpenSizedWindows(window_, 460, 600);
        popups_->SetWindow(window_);
        // Exposure alone is not enough: the page item must be loaded too, since the next line
        // passes it to SetView.
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed() && Find(window_, "DefaultColorSetPage"); }));
        page_->SetView(Find(window_, "DefaultColorSetPage"));
        QTest::qWait(50);
    }
    // Gives null for no popup, for another popup and for a hidden one, so it can serve directly as
    // a WaitUntil condition.
    QObject* Popup(const char* name) {
        QObject* p = popups_->CurrentPopup();
        return p && p->objectName() == name && p->property("visible").toBool() ? p : nullptr;
    }
    // Null until the latest window is on screen and holds the import page. Tests call it afresh
    // each time instead of keeping the pointer, because the window goes away after btnAdd.
    QQuickWindow* ImportWindow() {
        auto* w = qobject_cast<QQuickWindow*>(windows_->last.data());
        return w && w->isExposed() && Find(w, "ImportDefaultPage") ? w : nullptr;
    }
    void Screenshot(QQuickWindow* window, const char* file) {
        // QImage's save does not create folders, so the path is made first; mkpath also succeeds
        // when it already exists.
        QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
        EXPECT_TRUE(window->grabWindow().save(QString(TRV_BINARY_DIR) + "/screenshots/" + file));
    }
    // FindAll returns the rows of the whole window, CMYK and RGB together. A row is counted when
    // the named list is its grandparent, with the list's content item standing in between.
    std::size_t Rows(const char* list) {
        std::size_t n = 0;
        for (auto* r : FindAll(window_, "DefaultColorRow"))
            if (r->parentItem() && r->parentItem()->parentItem() == Find(window_, list)) ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the page goes before the popup service and
    // tracker it was built with, and the engine goes last.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<TrackedWindows> windows_;
    std::unique_ptr<View::QmlPopupService> popups_;
    std::unique_ptr<View::DefaultColorSetPage> page_;
    // Owned by the fixture as a raw pointer: whoever deletes it before TearDown must also set it
    // to null, or it would be deleted twice.
    QQuickWindow* window_ = nullptr;
};

TEST_F(DefaultColorSetPageTest, FavouritesImportThenCancelLeavesEveryFileAsItWas) {
    // Taken before Open, so anything that merely opening the window writes would show up as a
    // difference too.
    const auto before = Snapshot(folder_);
    Open();
    Click(Find(window_, "btnFromFavorite"));
    ASSERT_TRUE(WaitUntil([&] { return ImportWindow() && FindAll(ImportWindow(), "ImportRow").size() == 2; }));
    // The overlay covers the page for as long as the import window is open and must be gone once
    // the import is done.
    EXPECT_TRUE(Find(window_, "OverlayBox")->isVisible());
    EXPECT_FALSE(Find(ImportWindow(), "chkAll")->isVisible());
    Screenshot(ImportWindow(), "colour_import_favourites.png");
    Click(Find(ImportWindow(), "btnAdd"));
    ASSERT_TRUE(WaitUntil([&] { return page_->PageModel()->DefaultColorListRGB()->Count() == 2; }));
    EXPECT_FALSE(Find(window_, "OverlayBox")->isVisible());
    EXPECT_EQ(Snapshot(folder_).size(), before.size() + 1);  // the new preset, written at once
    Click(Find(window_, "rbtRgb"));
    // The import went to the RGB list, which is shown only after its radio button is chosen.
    ASSERT_TRUE(WaitUntil([&] { return Find(window_, "RgbList")->isVisible(); }));
    QTest::qWait(50);
    Screenshot(window_, "default_colour_set.png");
    Click(Find(window_, "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    const auto after = Snapshot(folder_);
    // PresetList.json is rewritten without the preset: same entries, same bytes.
    EXPECT_EQ(after, before);
}

TEST_F(DefaultColorSetPageTest, ArtworkImportOfChosenPairsIsWrittenOnOk) {
    Open();
    Click(Find(window_, "btnFromDesgine"));
    ASSERT_TRUE(WaitUntil([&] { return ImportWindow() && FindAll(ImportWindow(), "RowCheck").size() == 2; }));
    Screenshot(ImportWindow(), "colour_import_artwork.png");
    // Index 1 is the stroke-only cyan pair, so the count of 1 below also shows that the unticked
    // red pair stayed out.
    Click(FindAll(ImportWindow(), "RowCheck")[1]);
    Click(Find(ImportWindow(), "btnAdd"));
    ASSERT_TRUE(WaitUntil([&] { return page_->PageModel()->DefaultColorListRGB()->Count() == 1; }));
    // The same pair again is skipped without a message.
    Click(Find(window_, "btnFromDesgine"));
    ASSERT_TRUE(WaitUntil([&] { return ImportWindow() != nullptr; }));
    // Ticks both pairs although cyan is already listed: 1 existing + 1 new red = 2, where a
    // repeated cyan would give 3.
    Click(Find(ImportWindow(), "chkAll"));
    Click(Find(ImportWindow(), "btnAdd"));
    ASSERT_TRUE(WaitUntil([&] { return page_->PageModel()->DefaultColorListRGB()->Count() == 2; }));
    Click(Find(window_, "btnOk"));
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    auto list = jd::ColorListJson::ReadFromJson((folder_ / "ColorList.json").string());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->RGBcolorSet->size(), 2u);
    // Cyan is at index 0 because it was imported first. The red pair has no stroke with a G of
    // 255, so this checks the order as well as the value.
    EXPECT_EQ((*list->RGBcolorSet)[0]->StrokeColor->ColorG, 255);
    EXPECT_EQ(list->CMYKcolorSet->size(), 0u);
    EXPECT_EQ(ListedIds().size(), 4u);
}

// A CMYK artwork pair whose paint is a named custom colour: its C, M, Y, K
// come from the pair's own colour (the file's R, G, B 0/153/68), not from the
// file's C, M, Y, K; the new row's swatch shows that colour at once.
TEST_F(DefaultColorSetPageTest, ACustomColourOfTheArtworkTakesItsValuesFromItsOwnColour) {
    // Replaces the fixture's artwork before the page opens. colorMode 1 sends the pair to the CMYK
    // list, and the file's 1, 2, 3, 4 are far from the expected values, so copying them by mistake
    // could not pass.
    Write(root_.path() / "DesignDataColors.json", R"({"fileVersion":"1.00","caution":0,"colorMode":1,"colorSet":[
 {"fillColor":{"noneColor":false,"colorName":"Spot green","isCustomColor":true,"colorC":1,"colorM":2,"colorY":3,"colorK":4,"colorR":0,"colorG":153,"colorB":68},
  "strokeColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":0,"colorM":100,"colorY":100,"colorK":0,"colorR":255,"colorG":0,"colorB":0}}]})");
    Open();
    Click(Find(window_, "btnFromDesgine"));
    ASSERT_TRUE(WaitUntil([&] { return ImportWindow() && FindAll(ImportWindow(), "RowCheck").size() == 1; }));
    Click(FindAll(ImportWindow(), "RowCheck")[0]);
    Click(Find(ImportWindow(), "btnAdd"));
    ASSERT_TRUE(WaitUntil([&] { return page_->PageModel()->DefaultColorListCMYK()->Count() == 1; }));
    // The model counts the pair before the list has built its row, so the row is awaited
    // separately.
    ASSERT_TRUE(WaitUntil([&] { return Rows("CmykList") == 1; }));
    QTest::qWait(50);
    QQuickItem* swatch = nullptr;
    // Rows of the hidden RGB list would be found as well; the visibility test leaves the single
    // CMYK row.
    for (auto* r : FindAll(window_, "DefaultColorRow"))
        if (r->isVisible()) swatch = Find(r, "PaintSwatch");
    ASSERT_NE(swatch, nullptr);
    const QImage shot = window_->grabWindow();
    Screenshot(window_, "default_colour_set_custom.png");
    // Samples the middle of the swatch. Scene coordinates are used directly as image pixels, which
    // holds at a device pixel ratio of 1.
    const QColor drawn =
        shot.pixelColor(swatch->mapToScene(QPointF(swatch->width() / 2, swatch->height() / 2)).toPoint());
    EXPECT_EQ(drawn.rgb(), swatch->property("cellColor").value<QColor>().rgb()) << "the swatch is drawn";
    EXPECT_NE(drawn.rgb(), QColor(Qt::white).rgb()) << "not the no-colour cell";

    Click(Find(window_, "btnOk"));
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    auto list = jd::ColorListJson::ReadFromJson((folder_ / "ColorList.json").string());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->CMYKcolorSet->size(), 1u);
    const auto& paint = *(*list->CMYKcolorSet)[0]->FillColor;
    // The expected values agree with the plain conversion of 0/153/68: K = 1 - 153/255 = 40 %, C =
    // 100, M = 0, and Y = (153 - 68)/153 = 55.6 %, kept as 55.
    EXPECT_EQ(std::vector<double>({paint.ColorC, paint.ColorM, paint.ColorY, paint.ColorK}),
              std::vector<double>({100, 0, 55, 40}));
    EXPECT_EQ(paint.ColorName, "Spot green");
    const auto& line = *(*list->CMYKcolorSet)[0]->StrokeColor;
    EXPECT_EQ(std::vector<double>({line.ColorC, line.ColorM, line.ColorY, line.ColorK}),
              std::vector<double>({0, 100, 100, 0}))
        << "a colour that is no custom colour keeps the file's values";
}

TEST_F(DefaultColorSetPageTest, ADuplicatePairIsRefusedAndANewerColourListAsks) {
    Open();
    auto* model = page_->PageModel();
    // Handed to ColorAdd and not deleted here, unlike the clones below, which the test keeps and
    // deletes after the checks.
    auto* a = new Common::ColorItem;
    a->SetColor(Common::PlatformColor{1, 0, 0, 1});
    auto* b = new Common::ColorItem;
    model->ColorAdd(a, b, Common::ColorMode::CMYK);
    auto* a2 = a->Clone(Common::ColorMode::CMYK);
    auto* b2 = b->Clone(Common::ColorMode::CMYK);
    // The index names the row to leave out of the comparison. With -1 the clone clashes with row
    // 0; with 0 the row is not held against itself; the RGB list is empty, so nothing clashes
    // there.
    EXPECT_TRUE(model->CheckColorSetConflict(-1, a2, b2, Common::ColorMode::CMYK));
    EXPECT_FALSE(model->CheckColorSetConflict(0, a2, b2, Common::ColorMode::CMYK));
    EXPECT_FALSE(model->CheckColorSetConflict(-1, a2, b2, Common::ColorMode::RGB));
    delete a2;
    delete b2;
    Click(Find(window_, "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
    // The pair above was added to the model only; Cancel must not turn it into a file.
    EXPECT_FALSE(fs::exists(folder_ / "ColorList.json"));

    Write(
        folder_ / "ColorList.json",
        R"({"schemaVersion":"3.00","application":{"majorVersion":"9","minorVersion":"1"},"CMYKcolorSet":[],"RGBcolorSet":[]})");
    // Taken after the newer list is written, so declining the question has to leave that very file
    // untouched.
    const auto before = Snapshot(folder_);
    delete window_;
    window_ = nullptr;
    Open();
    ASSERT_TRUE(WaitUntil([&] { return Popup("GeneralPurposePopupView") != nullptr; }));
    EXPECT_TRUE(Text(Find(Popup("GeneralPurposePopupView"), "MessageLabel")).contains("9.1"));
    Click(Find(Popup("GeneralPurposePopupView"), "btnCancel"));
    // The tracker lives from SetUp on and is not renewed by Open, so this second close brings the
    // counter to 2.
    ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 2; }));
    EXPECT_EQ(Snapshot(folder_), before);
}

// The swatch of each row as the page shows it: paint and line, "none" for the
// no-colour cell.
std::string Swatches(View::DefaultColorSetPage& page) {
    // A missing item and an invalid swatch both read "none". QColor's name() gives "#rrggbb", so a
    // red paint without a line becomes "#ff0000/none ".
    auto swatch = [](const Common::ColorItem* item) {
        const QVariant v = item ? item->Swatch() : QVariant();
        return v.isValid() ? v.value<QColor>().name().toStdString() : std::string("none");
    };
    std::string text;
    // CMYK before RGB, in row order, so two strings are equal only when the same colours stand in
    // the same rows.
    for (auto* list : {page.PageModel()->DefaultColorListCMYK(), page.PageModel()->DefaultColorListRGB()})
        for (QObject* o : list->Rows()) {
            auto* row = qobject_cast<ViewModel::DefaultColorSet*>(o);
            text += swatch(row->Paint()) + "/" + swatch(row->Line()) + " ";
        }
    return text;
}

// Custom colours (a gray, a named colour) added to the CMYK colours, from
// the artwork or from the favourites, whose files give them no C, M, Y, K:
// each new row shows at once the colour it shows when the window is opened
// again, not a white cell.
TEST_F(DefaultColorSetPageTest, CustomColoursAddedInCmykShowTheirColourAtOnce) {
    // Each source has its own button and its own file in the root folder; the steps in the loop
    // are the same for both.
    const struct {
        const char* name;
        const char* button;
        const char* file;
        const char* json;
    } cases[] = {
        {"artwork", "btnFromDesgine", "DesignDataColors.json",
         R"({"fileVersion":"1.00","caution":0,"colorMode":1,"colorSet":[
 {"fillColor":{"noneColor":false,"colorName":"Gray=50","isCustomColor":true,"colorC":0,"colorM":0,"colorY":0,"colorK":0,"colorR":128,"colorG":128,"colorB":128}},
 {"strokeColor":{"noneColor":false,"colorName":"CutContour","isCustomColor":true,"colorC":0,"colorM":100,"colorY":0,"colorK":0,"colorR":230,"colorG":0,"colorB":126}}]})"},
        {"favourites", "btnFromFavorite", "Favorite.json", R"({"fileVersion":"1.00","caution":0,
 "colorTool":{"colorMode":1,"favoriteList":[
   {"fillColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":0,"colorM":100,"colorY":100,"colorK":0,"colorR":255,"colorG":0,"colorB":0},"tool":"T1","condition":""},
   {"fillColor":{"noneColor":false,"colorName":"Gray=50","isCustomColor":true,"colorC":0,"colorM":0,"colorY":0,"colorK":0,"colorR":127,"colorG":127,"colorB":127},"tool":"T2","condition":""},
   {"strokeColor":{"noneColor":false,"colorName":"Through-cut","isCustomColor":true,"colorC":0,"colorM":0,"colorY":0,"colorK":0,"colorR":0,"colorG":0,"colorB":0},"tool":"T3","condition":""}]},
 "colorCondition":{"colorMode":1,"favoriteList":[]},"layerCondition":{"favoriteList":[]}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(root_.path() / c.file, c.json);
        // The first case saves its colours with OK. Left in place, they would satisfy the "at
        // least 2" waits below before the second import had added anything. Removing a file that
        // does not exist is no error.
        std::filesystem::remove(folder_ / "ColorList.json");
        Open();
        Click(Find(window_, c.button));
        ASSERT_TRUE(WaitUntil([&] { return ImportWindow() && !FindAll(ImportWindow(), "ImportRow").empty(); }));
        // The box is offered for artwork and hidden for favourites, whose rows are imported
        // without ticking.
        if (Find(ImportWindow(), "chkAll")->isVisible()) Click(Find(ImportWindow(), "chkAll"));
        Click(Find(ImportWindow(), "btnAdd"));
        // At least 2, because the artwork file holds two entries and the favourites file three.
        ASSERT_TRUE(WaitUntil([&] { return page_->PageModel()->DefaultColorListCMYK()->Count() >= 2; }));
        ASSERT_TRUE(WaitUntil([&] { return Rows("CmykList") >= 2; }));
        QTest::qWait(50);
        // Read before OK, so it holds the colours as they stand straight after the import.
        const std::string added = Swatches(*page_);
        // The first custom paint as the row draws it.
        QQuickItem* gray = nullptr;
        // There is no break, but in both files the gray is the only custom fill; the other custom
        // colours are strokes, so one row at most matches.
        for (auto* r : FindAll(window_, "DefaultColorRow")) {
            auto* row = qobject_cast<ViewModel::DefaultColorSet*>(r->property("item").value<QObject*>());
            if (r->isVisible() && row && row->Paint()->IsCustomColor()) gray = Find(r, "PaintSwatch");
        }
        ASSERT_NE(gray, nullptr);
        const QImage shot = window_->grabWindow();
        Screenshot(window_, (std::string("default_colour_set_custom_") + c.name + ".png").c_str());
        const QColor drawn =
            shot.pixelColor(gray->mapToScene(QPointF(gray->width() / 2, gray->height() / 2)).toPoint());
        EXPECT_NE(drawn.rgb(), QColor(Qt::white).rgb()) << "a gray, not an empty cell";
        Click(Find(window_, "btnOk"));
        ASSERT_TRUE(WaitUntil([&] { return windows_->closed == 1; }));
        delete window_;
        window_ = nullptr;
        // The page is dropped with its window so that the next Open has to take the colours from
        // the saved file.
        page_.reset();
        // Set back to 0 because the next pass waits for exactly 1 again.
        windows_->closed = 0;
        Open();
        EXPECT_EQ(added, Swatches(*page_));
        delete window_;
        window_ = nullptr;
        page_.reset();
    }
}

}  // namespace
