// The colour choice window opened from the real colour-pair popup and driven
// like a user: OK with nothing selected, the spot-colour name checks, an entry
// handed back to the pair, CMYK values brought into line, Cancel and closing.
#include "app/ViewMain/QuickHarness.h"

#include <QDir>
#include <QQmlComponent>

#include <filesystem>
#include <fstream>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "Data/DataManager.h"
#include "ExControl/NumericUpDownView.h"
#include "Translate/LocalizationManager.h"
#include "View/ColorEditPopupView.h"
#include "View/ColourLayerPages.h"
#include "View/SelectColorPage.h"
#include "ViewModel/ColorSet.h"
#include "support/TempDir.h"

using namespace viewtest;
namespace fs = std::filesystem;

namespace {

// Looks the expected wording up by key, so the checks follow the loaded text files instead of
// repeating English sentences.
QString text(const char* key) { return QString::fromStdString(Common::TextLookup::GetString(key)); }

// A test fills a pair, and Open leads through the pair popup to the colour choice window. What is
// chosen there returns to the popup first; only Apply makes the popup call back, which sets done_
// and result_. Edit, Choice and Message look their target up afresh on every call and return null
// when it is not showing, so they double as wait conditions.
class SelectColorPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        Common::LogOut::Instance().UseLogDir((home_.path() / "logs").string());
        // Texts and culture are static settings shared by the process, so they are set before any
        // QML is created and put back in TearDown.
        Translate::LocalizationManager::SetTextFolder(std::string(TRV_DATA_DIR) + "/app");
        Translate::LocalizationManager::SetCulture(Translate::LocalizationManager::Language::English);
        engine_ = std::make_unique<QQmlEngine>();
        View::ConfigureEngine(*engine_);
        View::RegisterColourAndLayerSubPages();
        windows_ = std::make_unique<TrackedWindows>(*engine_);
        // The popups need a window to appear in. It is built from a string; the file name passed
        // with it only serves as the base for relative paths and error messages.
        QQmlComponent component(engine_.get());
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\n"
            "ApplicationWindow { width: 500; height: 400; visible: true; color: \"#F2F2F2\" }",
            QUrl::fromLocalFile(QString(TRV_BINARY_DIR) + "/Host.qml"));
        host_ = qobject_cast<QQuickWindow*>(component.create());
        ASSERT_NE(host_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return host_->isExposed(); }));
        popups_ = std::make_unique<View::QmlPopupService>(*engine_, host_);
        // The tracker itself goes to the popup service, so the choice window opened from the popup
        // is the one found in windows_->last.
        popups_->SetWindows(windows_.get());
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave the choice window open.
        if (auto* w = Choice()) delete w;
        delete host_;
        Translate::LocalizationManager::SetTextFolder("");
        Translate::LocalizationManager::Reset();
    }

    // Opens the pair popup and, from it, the colour choice window for the paint.
    void Open(const ViewModel::ColorSet& pair) {
        // The fixture takes ownership of the pair it is handed. done_ is kept apart from result_
        // so that an answer of null would still count as an answer.
        popups_->ShowColorEdit("Vinyl", Common::StartMode::Edit, pair, [this](ViewModel::ColorSet* r) {
            done_ = true;
            result_.reset(r);
        });
        ASSERT_TRUE(WaitUntil([&] { return Edit() != nullptr; }));
        Click(Find(Edit(), "btnPaintColorEdit"));
        // Waits for a row as well as for the window, because the tests pick rows by index right
        // away.
        ASSERT_TRUE(WaitUntil([&] { return Choice() && Choice()->isExposed() && Find(Choice(), "SelectColorRow"); }));
        QTest::qWait(50);
    }
    QObject* Edit() {
        QObject* p = popups_->CurrentPopup();
        return p && p->objectName() == "ColorEditPopupView" && p->property("visible").toBool() ? p : nullptr;
    }
    QQuickWindow* Choice() { return qobject_cast<QQuickWindow*>(windows_->last.data()); }
    // Only for use while the choice window is open: the result of Find is used without a null
    // check.
    View::SelectColorPage* Page() {
        return qobject_cast<View::SelectColorPage*>(
            Find(Choice(), "SelectColorPage")->property("page").value<QObject*>());
    }
    QObject* Message() {
        if (!Choice()) return nullptr;
        // Searches by object name among all descendants and takes the visible one, since a
        // dismissed message may still exist in the tree.
        for (auto* p : Choice()->contentItem()->findChildren<QObject*>("CheckMessagePopupView"))
            if (p->property("visible").toBool()) return p;
        return nullptr;
    }
    // at() throws when the row is missing, which ends the test with an error instead of reading
    // past the list.
    QQuickItem* Row(int i) { return FindAll(Choice(), "SelectColorRow").at(static_cast<std::size_t>(i)); }
    // Presses OK and expects a message; dismisses it.
    QString Refused() {
        Click(Find(Choice(), "btnOK"));
        if (!WaitUntil([&] { return Message() != nullptr; })) return "<no message>";
        const QString shown = Text(Find(Message(), "MessageLabel"));
        Click(Find(Message(), "btnOK"));
        // Waits until the message is gone; otherwise the next call could take the old message for
        // a new one.
        WaitUntil([&] { return Message() == nullptr; });
        return shown;
    }
    // Applies the pair popup and returns what it handed back.
    ViewModel::ColorSet* Apply() {
        // The returned pair stays owned by result_. If the popup never answers, the wait runs out
        // and null is returned, hence the null checks in the tests.
        Click(Find(Edit(), "btnApplicable"));
        WaitUntil([&] { return done_; });
        return result_.get();
    }
    void Screenshot(QQuickWindow* window, const char* file) {
        QTest::qWait(50);
        QDir().mkpath(QString(TRV_BINARY_DIR) + "/screenshots");
        EXPECT_TRUE(window->grabWindow().save(QString(TRV_BINARY_DIR) + "/screenshots/" + file));
    }
    // A pair whose paint is red.
    static void Pair(ViewModel::ColorSet& pair, Common::ColorMode mode) {
        pair.SetMode(mode);
        auto* red = new Common::ColorItem(&pair);
        // All three descriptions of red are set by hand, 0/100/100/0 as well as 255/0/0, so the
        // pair is consistent in either mode without relying on a conversion.
        red->SetColor(Common::PlatformColor::FromInts(255, 0, 0));
        red->SetC(0), red->SetM(100), red->SetY(100), red->SetK(0);
        red->SetR(255), red->SetG(0), red->SetB(0);
        pair.SetPaint(red);
    }

    // Declared first and so destroyed last: the folder with the logs outlives the engine and the
    // services.
    trvtest::TempHome home_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<TrackedWindows> windows_;
    std::unique_ptr<View::QmlPopupService> popups_;
    QQuickWindow* host_ = nullptr;
    bool done_ = false;
    std::unique_ptr<ViewModel::ColorSet> result_;
};

TEST_F(SelectColorPageTest, OkWithNothingSelectedRefusesAndClosingHandsNothingBack) {
    ViewModel::ColorSet pair;
    Pair(pair, Common::ColorMode::RGB);
    Open(pair);
    EXPECT_EQ(Choice()->title(), "Vinyl - " + text("SelectColor"));
    EXPECT_EQ(Choice()->size(), QSize(460, 600));
    EXPECT_FALSE(Find(Edit(), "btnApplicable")->isEnabled()) << "the popup waits for the window";
    EXPECT_TRUE(Find(Choice(), "RgbGrid")->isVisible());
    EXPECT_FALSE(Find(Choice(), "CmykGrid")->isVisible());

    Click(Find(Choice(), "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Message() != nullptr; }));
    EXPECT_TRUE(Text(Find(Message(), "MessageLabel")).startsWith(text("M_ColorSelectionErr")));
    Screenshot(Choice(), "colour_choice_nothing_selected.png");
    Click(Find(Message(), "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Message() == nullptr; }));
    EXPECT_NE(Choice(), nullptr) << "the window stays open";
    // A refused OK must not leave a selection behind that the page could hand over later.
    EXPECT_EQ(Page()->SelectedColor(), nullptr);

    // An edit, then the window's own close control: nothing reaches the pair.
    Click(Row(9));
    qobject_cast<ExControl::NumericUpDownView*>(Find(Choice(), "numG"))->SetValue(300);
    EXPECT_EQ(Page()->ViewModel()->CustomColorItem()->G(), 255) << "the editor keeps within 0..255";
    Choice()->close();
    ASSERT_TRUE(WaitUntil([&] { return Choice() == nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return Find(Edit(), "btnApplicable")->isEnabled(); }));
    // The edit above did change the window's own entry, so an unchanged label shows that closing
    // passes nothing on.
    EXPECT_EQ(Text(Find(Edit(), "PaintNameLabel")), "R:255,G:0,B:0");
    ViewModel::ColorSet* result = Apply();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Paint()->Color(), Common::PlatformColor::FromInts(255, 0, 0));
}

TEST_F(SelectColorPageTest, TheChosenEntryItselfBecomesThePairsColour) {
    ViewModel::ColorSet pair;
    Pair(pair, Common::ColorMode::RGB);
    Open(pair);
    Click(Row(3));
    ASSERT_TRUE(WaitUntil([&] { return Row(3)->property("selected").toBool(); }));
    Screenshot(Choice(), "colour_choice_rgb.png");
    // The pointer is taken while the page still exists. It is compared with the result after the
    // window is gone, which proves the entry is handed over itself and not as a copy.
    Common::ColorItem* yellow = Page()->ViewModel()->ColorItems()->At<Common::ColorItem>(3);
    Click(Find(Choice(), "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Choice() == nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return Text(Find(Edit(), "PaintNameLabel")) == "R:255,G:255,B:0"; }));
    ViewModel::ColorSet* result = Apply();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Paint(), yellow) << "the entry outlived its window";
    EXPECT_EQ(result->Paint()->Color(), Common::PlatformColor::FromInts(255, 255, 0));
}

// The cut-contour entry shows the design's own CutContour (magenta in the
// sign) with its values, not the default green spot colour.
TEST_F(SelectColorPageTest, TheCutContourEntryShowsTheDesignsCutContour) {
    // A reference into the shared data manager: assigning to it changes the list for the whole
    // process, so the old pointer is kept and put back.
    auto& input = Data::DataManager::Instance().InputFileList;
    const auto saved = input;
    input = std::make_shared<JsonAccess::Data::InputFileListJson>();
    const fs::path design = home_.path() / "DesignDataColors.json";
    input->InputFilePaths->DesignDataColors = design.string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the window reads it.
    std::ofstream(design) << R"({"fileVersion":"1.00","caution":0,"colorMode":1,"colorSet":[
 {"fillColor":{"noneColor":false,"colorName":"","isCustomColor":false,"colorC":0,"colorM":0,"colorY":100,"colorK":0,"colorR":255,"colorG":255,"colorB":0},
  "strokeColor":{"noneColor":false,"colorName":"CutContour","isCustomColor":true,"colorC":0,"colorM":100,"colorY":0,"colorK":0,"colorR":236,"colorG":0,"colorB":140}}]})";
    ViewModel::ColorSet pair;
    Pair(pair, Common::ColorMode::CMYK);
    Open(pair);
    // Put back as soon as the window has loaded its entries, ahead of the assertions that could
    // leave the test early. A failed assertion inside Open returns from Open only, so this line
    // still runs.
    input = saved;
    QQuickItem* swatch = Find(Row(8), "RowSwatch");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(Text(Find(Row(8), "RowName")), "CutContour");
    // These are the file's own R, G, B. A plain conversion of 0/100/0/0 would give 255/0/255
    // instead.
    EXPECT_EQ(swatch->property("cellColor").value<QColor>().rgb(), QColor(236, 0, 140).rgb());
    Screenshot(Choice(), "colour_choice_cutcontour.png");
    const auto* entry = Page()->ViewModel()->ColorItems()->At<Common::ColorItem>(8);
    EXPECT_EQ(std::vector<double>({entry->C(), entry->M(), entry->Y(), entry->K()}),
              std::vector<double>({0, 100, 0, 0}));
    EXPECT_TRUE(entry->IsCustomColor());
}

TEST_F(SelectColorPageTest, ASpotColourNeedsANameOfAtMostAHundredCharacters) {
    ViewModel::ColorSet pair;
    Pair(pair, Common::ColorMode::RGB);
    Open(pair);
    Click(Row(9));
    // The tick turns the row 9 entry into a custom colour and opens its name field.
    Click(Find(Choice(), "chkSpotColor"));
    Common::ColorItem* user = Page()->ViewModel()->CustomColorItem();
    ASSERT_TRUE(user->IsCustomColor());
    EXPECT_TRUE(Find(Choice(), "txtSpotName")->isEnabled());
    const struct {
        std::string name;
        const char* reason;
    } refused[] = {{"", "M_NoStringErr"}, {"   ", "M_NoStringErr"}, {std::string(101, 'n'), "M_OverLengthErr"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        user->SetColorName(c.name);
        // The message is the general name error followed directly by its reason, so both texts are
        // joined for the comparison.
        EXPECT_TRUE(Refused().startsWith(text("M_CustomNameErr") + text(c.reason)));
        EXPECT_EQ(Page()->SelectedColor(), nullptr);
    }
    user->SetColorName(std::string(100, 'n'));
    Screenshot(Choice(), "colour_choice_spot.png");
    Click(Find(Choice(), "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Choice() == nullptr; }));
    ViewModel::ColorSet* result = Apply();
    ASSERT_NE(result, nullptr);
    // The very entry that was edited comes back, still usable after its window has closed because
    // the returned pair holds it.
    EXPECT_EQ(result->Paint(), user);
    EXPECT_TRUE(user->IsCustomColor());
}

TEST_F(SelectColorPageTest, CmykValuesAreHandedBackWithMatchingRgbAndCancelHandsNothing) {
    ViewModel::ColorSet pair;
    Pair(pair, Common::ColorMode::CMYK);
    Open(pair);
    EXPECT_TRUE(Find(Choice(), "CmykGrid")->isVisible());
    EXPECT_FALSE(Find(Choice(), "RgbGrid")->isVisible());
    Click(Row(9));
    // Full cyan, matched to the editors below by index. R, G and B are not entered; the check at
    // the end expects them to have followed: R = 255 × (1 - 1) = 0, G = B = 255.
    const double values[] = {100, 0, 0, 0};
    const char* editors[] = {"numC", "numM", "numY", "numK"};
    for (int i = 0; i < 4; ++i)
        qobject_cast<ExControl::NumericUpDownView*>(Find(Choice(), editors[i]))->SetValue(values[i]);
    Screenshot(Choice(), "colour_choice_cmyk.png");
    Click(Find(Choice(), "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return Choice() == nullptr; }));
    ViewModel::ColorSet* result = nullptr;
    {
        // Cancel after a second edit: the first choice stays.
        ASSERT_TRUE(WaitUntil([&] { return Find(Edit(), "btnPaintColorEdit")->isEnabled(); }));
        Click(Find(Edit(), "btnPaintColorEdit"));
        ASSERT_TRUE(WaitUntil([&] { return Choice() && Choice()->isExposed() && Find(Choice(), "SelectColorRow"); }));
        // Another entry is really selected before Cancel; without it the test could not tell
        // Cancel from a window left unchanged.
        Click(Row(1));
        Click(Find(Choice(), "btnCancel"));
        ASSERT_TRUE(WaitUntil([&] { return Choice() == nullptr; }));
        // Applied once, after both windows, so the result shows what the popup kept from the first
        // and the second.
        result = Apply();
    }
    ASSERT_NE(result, nullptr);
    const Common::ColorItem* paint = result->Paint();
    EXPECT_EQ(
        (std::array<double, 7>{paint->R(), paint->G(), paint->B(), paint->C(), paint->M(), paint->Y(), paint->K()}),
        (std::array<double, 7>{0, 255, 255, 100, 0, 0, 0}));
}

}  // namespace
