// The colour-pair edit and delete popups and the output-information popup as
// an opener sees them: what they show, what they hand back, the colour choice
// window they open, and a screenshot of each with the shipped texts.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QQmlComponent>

#include "Common/LogOut.h"
#include "Data/OutputInfo.h"
#include "ExControl/SlashCellView.h"
#include "Translate/LocalizationManager.h"
#include "Translate/Resouce.h"
#include "View/ColorEditPopupView.h"
#include "View/InfoPopupView.h"
#include "ViewModel/ColorSet.h"
#include "support/TempDir.h"

using namespace viewtest;

namespace {

// A colour choice window that is never shown: the test plays the user.
class ScriptedWindows : public View::IWindowService {
  public:
    // Both the flag and the page name must match, so a query for another page is answered with no
    // even while hasPage is set.
    bool HasPage(const QString& page) const override { return hasPage && page == "SelectColorPage"; }
    // Records what the popup asked for and opens nothing. Each call overwrites the previous title,
    // size, choice and callback, so a test reads them before the next colour window is opened.
    QObject* OpenSizedWindow(const QString&, const QVariantMap& props, const QString& title, int w, int h,
                             std::function<void()> destroying) override {
        // Refusing comes before recording, so after a failed opening the fields still hold what
        // they held before.
        if (!hasPage) return nullptr;
        lastTitle = title;
        size = QSize(w, h);
        // The choice travels through the property map as a plain QObject pointer. The cast gives
        // null when the entry is absent or of another type, and Close then skips setting a colour.
        choice = qobject_cast<View::ColorChoice*>(props.value("colorChoice").value<QObject*>());
        onDestroy = std::move(destroying);
        // A non-null pointer is the sign of success. The object is a member of the fake, so the
        // receiver must not delete it.
        return &window;
    }
    void CloseWindow(QObject*) override {}
    void Quit() override {}
    // Runs the continuation before returning, so a test meets no real waiting time here.
    void Delay(int, std::function<void()> then) override { then(); }
    // The user closes the colour window, having chosen `item` or nothing.
    void Close(Common::ColorItem* item) {
        // The choice is set before the callback runs, because the callback stands for the window
        // going away and the result has to be in place by then. A null item means closing without
        // a choice.
        if (choice) choice->SetSelectedColor(item);
        // The callback is moved into a local first, so it stays alive while it runs even if it
        // leads to another OpenSizedWindow call that assigns onDestroy again.
        auto fn = std::move(onDestroy);
        if (fn) fn();
    }
    bool hasPage = true;
    QString lastTitle;
    QSize size;
    // A QPointer turns null by itself when the choice object is deleted, which is what makes the
    // check in Close meaningful.
    QPointer<View::ColorChoice> choice;
    std::function<void()> onDestroy;
    QObject window;
};

// Fills in the colour and the separate R, G and B values, since the tests check both the swatch
// colour and a label such as "R:0,G:160,B:224". The item is handed to the given parent, so callers
// pass an object that outlives their use of it.
Common::ColorItem* rgb(int r, int g, int b, QObject* parent) {
    auto* item = new Common::ColorItem(parent);
    item->SetColor(Common::PlatformColor::FromInts(r, g, b));
    item->SetR(r);
    item->SetG(g);
    item->SetB(b);
    return item;
}

class ColorAndInfoPopupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application has to exist before the engine and the window are made, so this stays
        // the first step.
        App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        Translate::LocalizationManager::SetTextFolder(std::string(TRV_DATA_DIR) + "/app");
        // The culture is fixed because the tests compare literal English texts such as "None",
        // "Apply" and "Flute direction".
        Translate::LocalizationManager::SetCulture(Translate::LocalizationManager::Language::English);
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        QQmlComponent component(engine_.get());
        // The window is built from inline text. The file URL serves as the base address of the
        // component, and no Host.qml has to exist for that.
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\n"
            "ApplicationWindow { width: 700; height: 800; visible: true; color: \"#F2F2F2\" }",
            QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Host.qml"));
        // The created object belongs to the caller, and TearDown deletes it. The cast gives null
        // if creation failed or the root is no window, which the assertion below catches.
        window_ = qobject_cast<QQuickWindow*>(component.create());
        ASSERT_NE(window_, nullptr);
        // Mouse clicks and grabbed images need a window that is really on screen, so no test body
        // starts before it is exposed.
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed(); }));
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, window_);
        // From here on the popups reach the scripted windows, which lets a test answer the colour
        // choice through Close.
        popups_->SetWindows(&windows_);
    }
    void TearDown() override {
        // Runs even when SetUp stopped early, in which case the pointer is null and the delete
        // does nothing. Items parented to the window go with it, such as the colours the tests
        // hand out.
        delete window_;
        // The text folder and culture are static state, so they are put back for whatever test
        // runs next in the same process.
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }
    // Returns the current popup if it has the given name and is visible, else null. That makes it
    // usable as a wait condition as well as a lookup.
    QObject* Shown(const char* name) {
        QObject* p = popups_->CurrentPopup();
        return p && p->objectName() == name && p->property("visible").toBool() ? p : nullptr;
    }
    // Looks the popup up afresh on each call, so a test should first have waited for Shown to
    // return it.
    QQuickItem* In(const char* popup, const char* item) { return Find(Shown(popup), item); }
    void Screenshot(const QString& file) {
        // Gives the scene a moment to draw the latest state before the image is taken.
        QTest::qWait(50);
        const QImage shot = window_->grabWindow();
        QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
        EXPECT_TRUE(shot.save(QString(TRV_BINARY_DIR) + "/screenshots/" + file));
    }
    // Has three outcomes: the cell's colour, nothing for a cell without a colour, and pink for an
    // item that is missing or is no swatch. Pink keeps a check for "no colour" from passing just
    // because the item was not found.
    static std::optional<QColor> Swatch(QQuickItem* item) {
        auto* cell = qobject_cast<ExControl::SlashCellView*>(item);
        return cell ? cell->CellColor() : std::optional<QColor>(QColor("pink"));
    }

    // Declared first and so destroyed last: the log folder inside it outlasts the engine and the
    // popup service. The service in turn is declared after the engine it was built on and goes
    // before it.
    trvtest::TempHome home_;
    std::unique_ptr<QQmlEngine> engine_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<View::QmlPopupService> popups_;
    ScriptedWindows windows_;
};

TEST_F(ColorAndInfoPopupsTest, AddingStartsDisabledUntilAColourIsChosen) {
    ViewModel::ColorSet pair;
    pair.SetMode(Common::ColorMode::RGB);
    // The value 1 is a marker that is compared and not dereferenced. Null cannot serve here, since
    // null is the answer a cancelled popup gives.
    ViewModel::ColorSet* result = reinterpret_cast<ViewModel::ColorSet*>(1);
    popups_->ShowColorEdit("Vinyl", Common::StartMode::Add, pair, [&](ViewModel::ColorSet* r) { result = r; });
    ASSERT_TRUE(WaitUntil([&] { return Shown("ColorEditPopupView") != nullptr; }));
    QQuickItem* apply = In("ColorEditPopupView", "btnApplicable");
    EXPECT_EQ(Text(apply), QString::fromStdString(Translate::Resouce::Texts().Add));
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(Text(In("ColorEditPopupView", "PaintNameLabel")), "None");
    // Nothing in the optional means the cell has no colour, which differs from a cell painted
    // black or white.
    EXPECT_FALSE(Swatch(In("ColorEditPopupView", "PaintSwatch")));

    // A colour window opens for the paint colour with every button off.
    Click(In("ColorEditPopupView", "btnPaintColorEdit"));
    // The caption given to the popup is put before the window title, so "Vinyl" leads to "Vinyl -
    // " and the translated text.
    EXPECT_EQ(windows_.lastTitle, "Vinyl - " + QString::fromStdString(Translate::Resouce::Texts().SelectColor));
    EXPECT_EQ(windows_.size, QSize(460, 600));
    EXPECT_FALSE(In("ColorEditPopupView", "btnCancel")->isEnabled());
    EXPECT_FALSE(In("ColorEditPopupView", "btnLineColorEdit")->isEnabled());
    // Closed without a choice: nothing changes, the buttons come back.
    windows_.Close(nullptr);
    EXPECT_TRUE(In("ColorEditPopupView", "btnCancel")->isEnabled());
    EXPECT_FALSE(apply->isEnabled());

    Click(In("ColorEditPopupView", "btnPaintColorEdit"));
    // Parented to the window for now, so it is still owned by something if the popup were not to
    // take it.
    Common::ColorItem* chosen = rgb(0, 160, 224, window_);
    windows_.Close(chosen);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(Text(In("ColorEditPopupView", "PaintNameLabel")), "R:0,G:160,B:224");
    EXPECT_EQ(Swatch(In("ColorEditPopupView", "PaintSwatch")), QColor(0, 160, 224));
    Screenshot("colour_edit_popup.png");
    // Only its own buttons close it.
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The click at (3, 3) lies in the window's corner, outside the popup, where a popup that
    // closes on outside presses would react.
    EXPECT_NE(Shown("ColorEditPopupView"), nullptr);
    Click(apply);
    // The answer may arrive after the click has returned, so the test waits until the marker has
    // been replaced.
    ASSERT_TRUE(WaitUntil([&] { return result != reinterpret_cast<ViewModel::ColorSet*>(1); }));
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, &pair) << "the working copy, never the opener's pair";
    EXPECT_EQ(result->Paint(), chosen) << "the chosen item is taken over";
    EXPECT_FALSE(pair.Paint()->HasColor()) << "the opener's pair is untouched";
    // The set handed back belongs to the receiver, so the test deletes it.
    delete result;
}

TEST_F(ColorAndInfoPopupsTest, EditingKeepsItsCaptionAndCancelLeavesThePair) {
    ViewModel::ColorSet pair;
    pair.SetMode(Common::ColorMode::RGB);
    pair.SetPaint(rgb(255, 0, 0, &pair));
    Common::ColorItem* line = new Common::ColorItem(&pair);
    line->SetColor(Common::PlatformColor::FromInts(0, 0, 0));
    // Marked as custom, the colour is labelled by its name and not by its components, which is how
    // the label gets a text long enough to be cut.
    line->SetIsCustomColor(true);
    line->SetColorName("A custom colour with a name far too long for its label");
    pair.SetLine(line);
    // Cancel answers with null, which is also what result starts as. The separate flag tells an
    // answer of null from no answer yet.
    bool done = false;
    ViewModel::ColorSet* result = nullptr;
    popups_->ShowColorEdit("Vinyl", Common::StartMode::Edit, pair, [&](ViewModel::ColorSet* r) {
        done = true;
        result = r;
    });
    ASSERT_TRUE(WaitUntil([&] { return Shown("ColorEditPopupView") != nullptr; }));
    EXPECT_EQ(Text(In("ColorEditPopupView", "btnApplicable")), "Apply");
    EXPECT_TRUE(In("ColorEditPopupView", "btnApplicable")->isEnabled());
    QQuickItem* name = In("ColorEditPopupView", "LineNameLabel");
    EXPECT_EQ(name->width(), 180);
    EXPECT_TRUE(name->property("truncated").toBool()) << "a long name ends in an ellipsis";
    // The paint button is exactly 60 wide while the line button may be wider, hence the looser
    // check on the next one.
    EXPECT_EQ(In("ColorEditPopupView", "btnPaintColorEdit")->width(), 60);
    EXPECT_GE(In("ColorEditPopupView", "btnLineColorEdit")->width(), 60);
    {
        // Below the buttons lies only the frame's padding and border, as at the top.
        QQuickItem* frame =
            qobject_cast<QQuickItem*>(Shown("ColorEditPopupView")->property("contentItem").value<QObject*>());
        ASSERT_NE(frame, nullptr);
        QQuickItem* cancel = In("ColorEditPopupView", "btnCancel");
        // Maps the button's bottom edge into the frame's coordinates and takes it from the frame's
        // height. In a frame 400 high with that edge at 375, 25 is left below.
        const qreal below = frame->height() - cancel->mapToItem(frame, QPointF(0, cancel->height())).y();
        const qreal above = In("ColorEditPopupView", "PaintSwatch")->mapToItem(frame, QPointF(0, 0)).y();
        EXPECT_NEAR(below, 25, 1) << "no empty band under the buttons";
        EXPECT_LE(above, below + 3);
    }

    // A chosen item without a colour empties that colour; with both empty, Apply goes off.
    Click(In("ColorEditPopupView", "btnPaintColorEdit"));
    // An item without a colour is a choice, unlike the null of the first test: it replaces the red
    // paint with nothing. A null here would leave the paint alone and Apply would stay on.
    windows_.Close(new Common::ColorItem(window_));
    Click(In("ColorEditPopupView", "btnLineColorEdit"));
    windows_.Close(new Common::ColorItem(window_));
    EXPECT_FALSE(In("ColorEditPopupView", "btnApplicable")->isEnabled());
    Click(In("ColorEditPopupView", "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_EQ(result, nullptr);
    // Both colours were emptied in the popup, yet the pair still has its red paint and the very
    // same line item, so the edits went to a copy.
    EXPECT_TRUE(pair.Paint()->HasColor());
    EXPECT_EQ(pair.Line(), line);
}

TEST_F(ColorAndInfoPopupsTest, WhenTheColourWindowCannotOpenThePopupStaysUsable) {
    // Makes the fake refuse both ways, by HasPage and by a null from OpenSizedWindow, so the test
    // holds whichever of the two the popup relies on.
    windows_.hasPage = false;
    ViewModel::ColorSet pair;
    popups_->ShowColorEdit("Vinyl", Common::StartMode::Add, pair, [](ViewModel::ColorSet*) {});
    ASSERT_TRUE(WaitUntil([&] { return Shown("ColorEditPopupView") != nullptr; }));
    QObject* edit = popups_->CurrentPopup();
    Click(Find(edit, "btnPaintColorEdit"));
    // Checked straight after the click, with no Close call: no window opened, so no closing
    // callback will come to switch the buttons back on.
    EXPECT_TRUE(Find(edit, "btnCancel")->isEnabled());
    EXPECT_TRUE(Find(edit, "btnPaintColorEdit")->isEnabled());
}

TEST_F(ColorAndInfoPopupsTest, DeletePopupShowsThePairAndAnswersYesOrNo) {
    ViewModel::ColorSet pair;
    pair.SetMode(Common::ColorMode::RGB);
    pair.SetPaint(rgb(230, 0, 18, &pair));
    Common::ColorItem* line = new Common::ColorItem(&pair);
    line->SetColor(Common::PlatformColor::FromInts(0, 153, 68));
    line->SetIsCustomColor(true);
    line->SetColorName("A named spot colour whose name needs two lines");
    pair.SetLine(line);
    // Runs No first and Yes second on the same pair, which also shows that the popup can be opened
    // again after an answer.
    for (const bool yes : {false, true}) {
        // Empty until the callback runs, so an answer of No is told apart from no answer at all.
        std::optional<bool> answer;
        popups_->ShowColorDelete(pair, [&](bool a) { answer = a; });
        ASSERT_TRUE(WaitUntil([&] { return Shown("ColorDeletePopupView") != nullptr; }));
        EXPECT_EQ(Text(In("ColorDeletePopupView", "PaintNameLabel")), "R:230,G:0,B:18");
        EXPECT_EQ(Swatch(In("ColorDeletePopupView", "LineSwatch")), QColor(0, 153, 68));
        EXPECT_FALSE(In("ColorDeletePopupView", "LineNameLabel")->property("truncated").toBool());
        // Unlike the edit popup, which cuts a long name, this one breaks it over several lines, so
        // it must be whole and take more than one.
        EXPECT_GT(In("ColorDeletePopupView", "LineNameLabel")->property("lineCount").toInt(), 1) << "wrapped";
        if (yes) Screenshot("colour_delete_popup.png");
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_FALSE(answer.has_value());
        Click(In("ColorDeletePopupView", yes ? "btnYes" : "btnNo"));
        ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, yes);
    }
    // A pair without colours shows the no-colour sign and name.
    ViewModel::ColorSet empty;
    popups_->ShowColorDelete(empty, [](bool) {});
    ASSERT_TRUE(WaitUntil([&] { return Shown("ColorDeletePopupView") != nullptr; }));
    EXPECT_FALSE(Swatch(In("ColorDeletePopupView", "PaintSwatch")));
    EXPECT_EQ(Text(In("ColorDeletePopupView", "PaintNameLabel")), "None");
    Click(In("ColorDeletePopupView", "btnNo"));
}

TEST_F(ColorAndInfoPopupsTest, OutputInformationTable) {
    Data::OutputInfo info;
    // Makes stations S1 to S5 with speeds of 20 to 60 cm/s. The second one, i == 1, gets no VCut
    // group, so one column has a gap to check.
    for (int i = 0; i < 5; ++i) {
        auto d = std::make_shared<Data::OutputInfoData>();
        d->Station = "S" + std::to_string(i + 1);
        d->Tool = "CT" + std::to_string(i + 1);
        d->Speed = std::to_string(20 + i * 10) + " cm/s";
        if (i != 1) {
            d->VCut = std::make_shared<Data::VCut>();
            // The empty text is assigned on purpose: a group whose method is set but empty must
            // still count as present, as checked further down.
            d->VCut->Method = "";
            d->VCut->FoldWidth = "1.5 mm";
        }
        d->LineAutoCut = std::make_shared<Data::LineAutoCut>();
        d->LineAutoCut->MinLineAng = "30";
        info.outputInfoDatas.push_back(d);
    }
    View::InfoPopupView table(info);
    // The row positions used below (6, 7, 16 and 30) depend on this count and order, so a new or
    // moved row means adjusting them too.
    ASSERT_EQ(table.RowHeaders().size(), 33);
    EXPECT_EQ(table.RowHeaders()[6], "Flute direction");
    EXPECT_TRUE(table.RowHeaders()[7].startsWith(View::InfoPopupView::SubRowPrefix));
    // Trimmed so that the caption is compared without any blanks around it.
    EXPECT_EQ(table.RowHeaders()[30].trimmed(), "Minimum line angle");
    // Index 1 is the station without a VCut group. Its number is counted from 1, so it reads "2".
    const auto second = table.Columns()[1].toMap();
    EXPECT_EQ(second.value("number").toString(), "2");
    const QStringList cells = second.value("cells").toStringList();
    EXPECT_EQ(cells[0], "S2");
    EXPECT_EQ(cells[6], "-") << "group rows show the placeholder";
    EXPECT_EQ(cells[7], "") << "no flute group: empty cells";
    EXPECT_EQ(cells[16], "");
    // The line cut group is present in this column too, so its value shows although the other
    // group is missing.
    EXPECT_EQ(cells[30], "30");
    EXPECT_TRUE(info.outputInfoDatas[0]->VCut->IsVCut()) << "an empty text counts as present";
    EXPECT_FALSE(Data::VCut().IsVCut());

    bool closed = false;
    popups_->ShowOutputInfo(info, [&] { closed = true; });
    ASSERT_TRUE(WaitUntil([&] { return Shown("InfoPopupView") != nullptr; }));
    EXPECT_EQ(FindAll(Shown("InfoPopupView"), "ColumnNumber").size(), 5u);
    EXPECT_EQ(Text(In("InfoPopupView", "CornerCell")),
              QString::fromStdString(Translate::Resouce::Texts().NumOfTimesCut));
    auto* scroll = In("InfoPopupView", "DataScroll");
    // The content is wider than its view, so the table needs sideways scrolling instead of
    // squeezing the columns.
    EXPECT_GT(scroll->property("contentWidth").toDouble(), scroll->width()) << "five columns scroll sideways";
    Screenshot("output_information_popup.png");
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(closed);
    Click(In("InfoPopupView", "btnClose"));
    ASSERT_TRUE(WaitUntil([&] { return closed; }));

    // No columns: the row headers alone.
    popups_->ShowOutputInfo(Data::OutputInfo(), [] {});
    ASSERT_TRUE(WaitUntil([&] { return Shown("InfoPopupView") != nullptr; }));
    // An empty data set still opens the popup and gives no numbered column.
    EXPECT_EQ(FindAll(Shown("InfoPopupView"), "ColumnNumber").size(), 0u);
    Click(In("InfoPopupView", "btnClose"));
}

}  // namespace
