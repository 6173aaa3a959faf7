// The colour choice palette: its ten fixed entries in both modes, how the
// colour being replaced is fitted in as the user colour, and the mode's
// announcements.
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Common/Utility.h"
#include "Translate/Resouce.h"
#include "ViewModel/SelectionColorPageModel.h"

using Common::ColorItem;
using Common::ColorMode;
using Common::PlatformColor;
using ViewModel::SelectionColorPageModel;

namespace {

// Expected names are read from the application's text table, not written as literals, so a changed
// wording does not fail these tests.
const Translate::Resouce& texts() { return Translate::Resouce::Texts(); }

// Makes the process's one QCoreApplication on first use and leaves an existing one alone, since Qt
// allows a single instance. It is never deleted. argc and argv are static because QCoreApplication
// refers to them for as long as it lives.
void app() {
    static int argc = 1;
    static char name[] = "colour-choice-model-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// A colour as the pair holds it: RGB mode sets R, G, B; CMYK mode also C, M, Y, K.
std::unique_ptr<ColorItem> colour(int r, int g, int b, std::array<double, 4> cmyk = {0, 0, 0, 0}) {
    // R, G and B are written after C, M, Y and K, so the RGB components are the last to touch the
    // item. Keep this order: the palette test states that it is what restores the colour.
    auto item = std::make_unique<ColorItem>();
    item->SetColor(PlatformColor::FromInts(r, g, b));
    item->SetC(cmyk[0]);
    item->SetM(cmyk[1]);
    item->SetY(cmyk[2]);
    item->SetK(cmyk[3]);
    item->SetR(r);
    item->SetG(g);
    item->SetB(b);
    return item;
}

// Expected values of one palette entry: r, g, b as 0 to 255, and c, m, y, k in percent.
struct Entry {
    int r, g, b;
    double c, m, y, k;
};

// Checks the user colour when nothing was taken over from the current colour: orange 243, 152, 0
// under the custom colour's name, but without the custom flag. The ASSERT leaves only this helper,
// so a caller goes on after a null item.
void expectDefaultUserColour(const SelectionColorPageModel& model) {
    const ColorItem* user = model.CustomColorItem();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->Color(), PlatformColor::FromInts(243, 152, 0));
    EXPECT_EQ(user->ColorName(), texts().Color_Custom);
    EXPECT_FALSE(user->IsCustomColor());
    EXPECT_EQ((std::array<double, 3>{user->R(), user->G(), user->B()}), (std::array<double, 3>{243, 152, 0}));
}

class SelectionColorPageModelTest : public ::testing::Test {
  protected:
    void SetUp() override { app(); }
};

TEST_F(SelectionColorPageModelTest, ThePaletteHoldsTheTenEntriesWithTheirValuesAndNothingIsSelected) {
    // Entry 0 of the palette is "no colour" and has no row here, so row i describes palette entry
    // i + 1: row 7 (0, 153, 68) is entry 8, the cut contour, and row 8 is entry 9, the default
    // user colour.
    const std::array<Entry, 9> coloured{{{0, 0, 0, 0, 0, 0, 100},
                                         {255, 0, 0, 0, 100, 100, 0},
                                         {255, 255, 0, 0, 0, 100, 0},
                                         {0, 255, 0, 100, 0, 100, 0},
                                         {0, 255, 255, 100, 0, 0, 0},
                                         {0, 0, 255, 100, 100, 0, 0},
                                         {255, 0, 255, 0, 100, 0, 0},
                                         {0, 153, 68, 100, 0, 49, 47},
                                         {243, 152, 0, 0, 37, 100, 4}}};
    // The component values must be the same in both modes; only the names and the visible editor
    // depend on the mode.
    for (ColorMode mode : {ColorMode::CMYK, ColorMode::RGB}) {
        SCOPED_TRACE(Common::ToInt(mode));
        ColorItem none;
        SelectionColorPageModel model(mode, none);
        ASSERT_EQ(model.ColorItems()->Count(), 10);
        EXPECT_EQ(model.SelectionColorItem(), nullptr);
        const auto* first = model.ColorItems()->At<ColorItem>(0);
        EXPECT_FALSE(first->HasColor());
        EXPECT_EQ(first->ColorName(), texts().Color_None);
        for (std::size_t i = 0; i < coloured.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const auto* e = model.ColorItems()->At<ColorItem>(static_cast<int>(i + 1));
            const Entry& x = coloured[i];
            EXPECT_EQ(e->Color(), PlatformColor::FromInts(x.r, x.g, x.b)) << "R, G, B set last restore the colour";
            EXPECT_EQ((std::array<double, 7>{e->R(), e->G(), e->B(), e->C(), e->M(), e->Y(), e->K()}),
                      (std::array<double, 7>{double(x.r), double(x.g), double(x.b), x.c, x.m, x.y, x.k}));
            // Only the cut contour carries the custom flag. The user colour in the last row does
            // not have it until a spot colour is taken over.
            EXPECT_EQ(e->IsCustomColor(), i == 7);
            // Rows 0 to 6 are named from their colour by the mode's own naming function. The last
            // two entries have fixed names instead, so they are left out here.
            if (i < 7) {
                const auto expected = mode == ColorMode::RGB ? Common::Utility::GetColorNameRGB(*e->Color())
                                                             : Common::Utility::GetColorNameCMYK(*e->Color());
                EXPECT_EQ(e->ColorName(), expected);
            }
        }
        EXPECT_EQ(model.ColorItems()->At<ColorItem>(8)->ColorName(), texts().CutContour);
        // Compares pointers: the user colour is the palette's last entry itself, not a copy kept
        // beside it.
        EXPECT_EQ(model.CustomColorItem(), model.ColorItems()->At<ColorItem>(9));
        EXPECT_EQ(model.VisibleCMYK(), mode == ColorMode::CMYK);
        EXPECT_EQ(model.VisibleRGB(), mode == ColorMode::RGB);
    }
}

TEST_F(SelectionColorPageModelTest, ACurrentColourThatIsAFixedEntryLeavesTheDefaultUserColour) {
    struct Case {
        const char* what;
        ColorMode mode;
        // A factory instead of a finished item, because a vector filled from a braced list copies
        // its elements and a unique_ptr cannot be copied.
        std::function<std::unique_ptr<ColorItem>()> make;
    };
    const std::vector<Case> cases{
        {"no colour", ColorMode::RGB, [] { return std::make_unique<ColorItem>(); }},
        {"RGB red", ColorMode::RGB, [] { return colour(255, 0, 0); }},
        {"CMYK red by its C, M, Y, K", ColorMode::CMYK,
         [] {
             // R, G, B are deliberately not those of red, so in CMYK mode only 0, 100, 100, 0 can
             // make the match with the red entry.
             return colour(250, 1, 2, {0, 100, 100, 0});
         }},
        {"a spot colour named like the cut contour", ColorMode::RGB,
         [] {
             // 1, 2, 3 equals no palette entry. The match with the cut contour has to come from
             // the flag and the name.
             auto c = colour(1, 2, 3);
             c->SetIsCustomColor(true);
             c->SetColorName(texts().CutContour);
             return c;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto current = c.make();
        SelectionColorPageModel model(c.mode, *current);
        expectDefaultUserColour(model);
        EXPECT_EQ(model.SelectionColorItem(), nullptr);
    }
}

TEST_F(SelectionColorPageModelTest, AnyOtherCurrentColourBecomesACopyInTheUserColour) {
    // CMYK: one percent off red matches nothing.
    auto nearRed = colour(255, 0, 0, {0, 100, 100, 1});
    SelectionColorPageModel cmyk(ColorMode::CMYK, *nearRed);
    ColorItem* user = cmyk.CustomColorItem();
    EXPECT_NE(user, nearRed.get()) << "never the caller's item";
    EXPECT_EQ(user->ColorName(), texts().Color_Custom);
    EXPECT_EQ((std::array<double, 4>{user->C(), user->M(), user->Y(), user->K()}),
              (std::array<double, 4>{0, 100, 100, 1}));
    // The colour is expected from C, M, Y, K through the conversion, not from the 255, 0, 0 that
    // the caller's item was given.
    EXPECT_EQ(user->Color(), Common::Utility::CmykToColor(0, 100, 100, 1));

    // RGB: the default user colour's own values are not a fixed entry; C, M, Y, K are dropped.
    auto orange = colour(243, 152, 0, {5, 5, 5, 5});
    SelectionColorPageModel rgb(ColorMode::RGB, *orange);
    user = rgb.CustomColorItem();
    EXPECT_NE(user, orange.get());
    EXPECT_EQ(user->ColorName(), texts().Color_Custom);
    EXPECT_EQ((std::array<double, 7>{user->R(), user->G(), user->B(), user->C(), user->M(), user->Y(), user->K()}),
              (std::array<double, 7>{243, 152, 0, 0, 0, 0, 0}));

    // A spot colour of its own keeps its name and flag.
    auto spot = colour(10, 20, 30);
    spot->SetIsCustomColor(true);
    spot->SetColorName("Gold foil");
    SelectionColorPageModel named(ColorMode::RGB, *spot);
    EXPECT_EQ(named.CustomColorItem()->ColorName(), "Gold foil");
    EXPECT_TRUE(named.CustomColorItem()->IsCustomColor());
    // The spot colour takes the place of the default user colour in entry 9. The list does not
    // grow, and the cut contour in entry 8 stays as it was.
    EXPECT_EQ(named.ColorItems()->Count(), 10);
    EXPECT_EQ(named.ColorItems()->At<ColorItem>(8)->ColorName(), texts().CutContour);
}

TEST_F(SelectionColorPageModelTest, TheModeAnnouncesItselfAndTheEditorVisibilityOnlyWhenItChanges) {
    ColorItem none;
    SelectionColorPageModel model(ColorMode::CMYK, none);
    QSignalSpy changing(&model, &SelectionColorPageModel::PropertyChanging);
    QSignalSpy changed(&model, &SelectionColorPageModel::PropertyChanged);
    // Setting the mode the model already has must announce nothing, neither before nor after.
    model.SetColorMode(ColorMode::CMYK);
    EXPECT_EQ(changing.count(), 0);
    model.SetColorMode(ColorMode::RGB);
    const QStringList order{"ColorMode", "VisibleCMYK", "VisibleRGB"};
    QStringList before, after;
    // Each spy entry is the argument list of one emission, and its first argument is the property
    // name. One mode change gives three names in this order on both signals, as the two
    // visibilities derive from the mode.
    for (const auto& a : changing) before << a.at(0).toString();
    for (const auto& a : changed) after << a.at(0).toString();
    EXPECT_EQ(before, order);
    EXPECT_EQ(after, order);
    EXPECT_TRUE(model.VisibleRGB());
    EXPECT_FALSE(model.VisibleCMYK());

    // Drops the three names from the mode change, so that the count below covers the selection
    // alone. Selecting the same item a second time adds nothing to it.
    changed.clear();
    ColorItem* red = model.ColorItems()->At<ColorItem>(2);
    model.SetSelectionColorItem(red);
    model.SetSelectionColorItem(red);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "SelectionColorItem");
}

TEST_F(SelectionColorPageModelTest, NamesOfValuesFollowTheMode) {
    ColorItem none;
    SelectionColorPageModel model(ColorMode::RGB, none);
    EXPECT_EQ(model.GetColorName(std::nullopt), texts().Color_None);
    const auto red = PlatformColor::FromInts(255, 0, 0);
    EXPECT_EQ(model.GetColorName(red), Common::Utility::GetColorNameRGB(red));
    // The same value gets another name after the switch, so the name has to follow the current
    // mode and not the one given to the constructor.
    model.SetColorMode(ColorMode::CMYK);
    EXPECT_EQ(model.GetColorName(red), Common::Utility::GetColorNameCMYK(red));
}

}  // namespace
