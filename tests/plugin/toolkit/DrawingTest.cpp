// Drawers on offscreen images, resource pictures, and the picture radio
// button, checked pixel by pixel.
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMDrawer.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxPaintedControls.h"

#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

using toolkittest::DialogTest;

// Channels are plain 0 to 255 values compared exactly, with no tolerance. A probe on a blended
// edge pixel would fail, so the tests read points well inside or outside a shape, or on straight
// edges.
struct Pixel {
    int r, g, b;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};
// GoogleTest finds this operator by argument-dependent lookup, so it has to stay in the namespace
// of Pixel. Without it a failed comparison prints the raw bytes of the struct instead of the three
// channels.
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// Rows follow each other without padding, three bytes to a pixel: in a 40 pixel wide image (10,
// 10) starts at byte 3 * (10 * 40 + 10) = 1230. The bytes are copied before the access ends.
// Neither coordinate is range checked, so callers must stay inside the image.
Pixel PixelAt(ADMImageRef image, int x, int y) {
    const int width = ToWxImage(image)->Width();
    const unsigned char* p = sADMImage->BeginBaseAddressAccess(image) + 3 * (y * width + x);
    Pixel px{p[0], p[1], p[2]};
    sADMImage->EndBaseAddressAccess(image);
    return px;
}

// Each test starts with a white 40 x 40 image in the light appearance and a drawer already open on
// it. Tests draw through drawer_ and read back through At, which closes and reopens that drawer.
class ToolkitDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        ToolkitSetBundlePathOverride(toolkittest::PictureBundle());
        // The appearance is fixed before the first fill, because colour codes can depend on it and
        // every test counts on a white ground.
        ToolkitSetDarkOverride(false);
        image_ = sADMImage->Create(40, 40, 0);
        drawer_ = sADMImage->BeginADMDrawer(image_);
        sADMDrawer->SetADMColor(drawer_, 1);
        const ADMRect all{0, 0, 40, 40};
        sADMDrawer->FillRect(drawer_, &all);
    }
    // The overrides are set through free functions and outlive the fixture, so they are withdrawn
    // here to keep them from reaching the next test.
    void TearDown() override {
        if (image_) sADMImage->Destroy(image_);
        ToolkitSetDarkOverride(std::nullopt);
        ToolkitSetBundlePathOverride("");
    }
    // The drawer is ended before the pixels are read and a new one is begun afterwards. A reading
    // therefore replaces drawer_: a copy taken earlier must not be used, and the tests set colour
    // and draw mode again instead of counting on the old state.
    Pixel At(int x, int y) {
        sADMImage->EndADMDrawer(image_);
        const Pixel p = PixelAt(image_, x, y);
        drawer_ = sADMImage->BeginADMDrawer(image_);
        return p;
    }
    ADMImageRef image_ = nullptr;
    ADMDrawerRef drawer_ = nullptr;
};

const Pixel kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

TEST_F(ToolkitDrawing, ColourCodeZeroFollowsTheAppearance) {
    const ADMRect r{5, 5, 15, 15};
    sADMDrawer->SetADMColor(drawer_, 0);
    sADMDrawer->FillRect(drawer_, &r);
    EXPECT_EQ(At(10, 10), kBlack);
    ToolkitSetDarkOverride(true);
    // The code is set again after the switch to dark. The square is black from the first half of
    // the test, so reading white here proves that the second fill changed it.
    sADMDrawer->SetADMColor(drawer_, 0);
    sADMDrawer->FillRect(drawer_, &r);
    EXPECT_EQ(At(10, 10), kWhite);
}

TEST_F(ToolkitDrawing, RectangleOutlineCoversTenByTenPixels) {
    const ADMRect r{10, 10, 20, 20};
    // Channels have 16 bits and the result keeps the high byte: blue 0x00FF must come out as 0.
    // Taking the low byte would give 255, and the comparison with kRed would fail.
    const ADMRGBColor red{0xFFFF, 0, 0x00FF};
    sADMDrawer->SetRGBColor(drawer_, &red);
    sADMDrawer->DrawRect(drawer_, &r);
    // Right and bottom are exclusive: a rectangle from 10 to 20 has its last column and row at 19,
    // so (20, 20) stays white, as does the inside at (15, 15).
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(19, 15), kRed);
    EXPECT_EQ(At(15, 19), kRed);
    EXPECT_EQ(At(15, 15), kWhite);
    EXPECT_EQ(At(20, 20), kWhite);
}

TEST_F(ToolkitDrawing, ShapesCoverTheirPixelsAndNoMore) {
    struct Probe {
        int x, y;
        Pixel expected;
    };
    struct Case {
        const char* what;
        std::function<void(ADMDrawerRef)> draw;
        std::vector<Probe> probes;
    };
    // Static, so that the lambdas below can use it without a capture. The points form a right
    // triangle whose long side is the diagonal x = y. The open polyline must leave (17, 17) on
    // that diagonal white, since no closing line is drawn, while the filled polygon covers (25,
    // 10) above it but not (10, 25) below it.
    static const ADMPoint corner[] = {{5, 5}, {30, 5}, {30, 30}};
    const Case cases[] = {
        {"open polyline",
         [](ADMDrawerRef d) { sADMDrawer->DrawPolygon(d, corner, 3); },
         {{17, 5, kBlack}, {30, 17, kBlack}, {17, 17, kWhite}, {20, 10, kWhite}}},
        {"filled polygon",
         [](ADMDrawerRef d) { sADMDrawer->FillPolygon(d, corner, 3); },
         {{25, 10, kBlack}, {10, 25, kWhite}}},
        {"filled oval",
         [](ADMDrawerRef d) {
             // The centre is (20, 20) and the radius 10. The probes (11, 11) and (29, 29) lie
             // about 12.7 from the centre, inside the box but outside the oval, so a filled box
             // would fail here.
             const ADMRect r{10, 10, 30, 30};
             sADMDrawer->FillOval(d, &r);
         },
         {{20, 20, kBlack}, {11, 11, kWhite}, {29, 29, kWhite}}},
        {"filled rectangle",
         [](ADMDrawerRef d) {
             const ADMRect r{10, 10, 20, 20};
             sADMDrawer->FillRect(d, &r);
         },
         {{10, 10, kBlack}, {19, 19, kBlack}, {20, 20, kWhite}, {9, 15, kWhite}}},
    };
    for (const Case& c : cases) {
        const ADMRect all{0, 0, 40, 40};
        // Wiping to white before each case keeps the shape of the case before from satisfying or
        // spoiling the probes.
        sADMDrawer->SetADMColor(drawer_, 1);
        sADMDrawer->FillRect(drawer_, &all);
        sADMDrawer->SetADMColor(drawer_, 0);
        c.draw(drawer_);
        for (const Probe& p : c.probes) EXPECT_EQ(At(p.x, p.y), p.expected) << c.what << " at " << p.x << "," << p.y;
    }
}

TEST_F(ToolkitDrawing, SunkenAndRaisedEdgesSwapTheirGreyAndWhite) {
    const Pixel kGrey{128, 128, 128};
    struct Case {
        bool raised, dark;
        Pixel topLeft, bottomRight;
    };
    // In light the two edge colours trade places between sunken and raised. In dark both edges are
    // the same grey, so the two kinds look alike.
    const Case cases[] = {{false, false, kGrey, kWhite},
                          {true, false, kWhite, kGrey},
                          {false, true, kGrey, kGrey},
                          {true, true, kGrey, kGrey}};
    for (const Case& c : cases) {
        const ADMRect all{0, 0, 40, 40}, r{5, 5, 30, 30};
        ToolkitSetDarkOverride(false);
        sADMDrawer->SetADMColor(drawer_, 16);  // red, so that white edges show
        sADMDrawer->FillRect(drawer_, &all);
        // The dark switch comes after the red ground is filled, so only the edges are drawn under
        // the appearance being tested.
        ToolkitSetDarkOverride(c.dark);
        (c.raised ? sADMDrawer->DrawRaisedRect : sADMDrawer->DrawSunkenRect)(drawer_, &r);
        const char* what = c.raised ? "raised" : "sunken";
        EXPECT_EQ(At(15, 5), c.topLeft) << what << (c.dark ? " dark" : "");
        EXPECT_EQ(At(5, 15), c.topLeft) << what << (c.dark ? " dark" : "");
        // These edges include the right and bottom coordinates: with r ending at 30 the line is
        // read at 30, whereas DrawRect would end at 29.
        EXPECT_EQ(At(30, 15), c.bottomRight) << what << (c.dark ? " dark" : "");
        EXPECT_EQ(At(15, 30), c.bottomRight) << what << (c.dark ? " dark" : "");
        EXPECT_EQ(At(15, 15), kRed) << what;
    }
    ToolkitSetDarkOverride(false);
}

TEST_F(ToolkitDrawing, InvertModeTwiceRestoresThePixels) {
    const ADMRect left{0, 0, 20, 40};
    const ADMRGBColor blue{0, 0, 0xFFFF};
    sADMDrawer->SetRGBColor(drawer_, &blue);
    sADMDrawer->FillRect(drawer_, &left);
    sADMDrawer->SetDrawMode(drawer_, 1);
    // The line crosses both halves: columns up to 19 are blue and the rest white, so one stroke
    // shows inversion on two grounds. Each channel becomes 255 minus itself, which turns (0, 0,
    // 255) into (255, 255, 0).
    const ADMPoint a{2, 20}, b{37, 20};
    sADMDrawer->DrawLine(drawer_, &a, &b);
    EXPECT_EQ(At(10, 20), (Pixel{255, 255, 0}));  // inverted blue
    EXPECT_EQ(At(30, 20), kBlack);                // inverted white
    EXPECT_EQ(At(30, 25), kWhite);                // untouched
    // The readings above replaced the drawer, so invert mode is asked for again before the second
    // stroke.
    sADMDrawer->SetDrawMode(drawer_, 1);
    sADMDrawer->DrawLine(drawer_, &a, &b);
    EXPECT_EQ(At(10, 20), kBlue);
    EXPECT_EQ(At(30, 20), kWhite);
}

TEST_F(ToolkitDrawing, PixelAccessIsThreeBytesPerPixelAndWritesBack) {
    ADMImageRef small = sADMImage->Create(2, 2, 0);
    unsigned char* p = sADMImage->BeginBaseAddressAccess(small);
    ASSERT_NE(p, nullptr);
    // Twelve bytes are 3 * 2 * 2, so the second row starts at byte 6. With rows padded to four
    // bytes it would start at 8 and the pixel at (0, 1) would read wrong.
    const unsigned char pattern[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    for (int i = 0; i < 12; ++i) p[i] = pattern[i];
    sADMImage->EndBaseAddressAccess(small);
    EXPECT_EQ(PixelAt(small, 0, 0), kRed);
    EXPECT_EQ(PixelAt(small, 1, 0), kGreen);
    EXPECT_EQ(PixelAt(small, 0, 1), kBlue);
    EXPECT_EQ(PixelAt(small, 1, 1), (Pixel{10, 20, 30}));
    sADMImage->EndBaseAddressAccess(small);  // without a Begin: changes nothing
    EXPECT_EQ(PixelAt(small, 1, 1), (Pixel{10, 20, 30}));
    sADMImage->Destroy(small);
}

TEST_F(ToolkitDrawing, ResourcePicturesCentredAndDarkVariants) {
    // The 25 pixel box leaves 9 pixels around a 16 pixel picture. Half of that, rounded down, is
    // 4, so the picture covers 4 to 19 in both directions.
    const ADMRect box{0, 0, 25, 25};
    sADMDrawer->DrawResPictureCentered(drawer_, nullptr, 502, &box);  // 16 x 16 red
    EXPECT_EQ(At(4, 4), kRed);
    EXPECT_EQ(At(19, 19), kRed);
    EXPECT_EQ(At(3, 3), kWhite);
    EXPECT_EQ(At(20, 20), kWhite);

    struct Case {
        bool dark;
        int32_t id;
        Pixel expected;
    };
    // Picture 500 changes from red to blue in dark, while 501 is still green there. Id 0 and the
    // unknown id 777 must leave the ground white and not fail.
    const Case cases[] = {
        {false, 500, kRed}, {true, 500, kBlue}, {true, 501, kGreen}, {false, 0, kWhite}, {false, 777, kWhite}};
    const ADMPoint at{30, 30};
    for (const Case& c : cases) {
        const ADMRect clear{30, 30, 40, 40};
        ToolkitSetDarkOverride(false);
        sADMDrawer->SetADMColor(drawer_, 1);
        sADMDrawer->FillRect(drawer_, &clear);
        ToolkitSetDarkOverride(c.dark);
        sADMDrawer->DrawResPicture(drawer_, nullptr, c.id, &at);
        EXPECT_EQ(At(33, 33), c.expected) << "picture " << c.id << (c.dark ? " dark" : " light");
    }
}

TEST_F(ToolkitDrawing, TextIsPlacedAboveItsBaselinePoint) {
    const int height = static_cast<WxADMDrawer*>(ToWxDrawer(drawer_))->ADM_GetDC()->GetCharHeight();
    sADMDrawer->SetADMColor(drawer_, 0);
    const ADMPoint p{2, 38};
    sADMDrawer->DrawText(drawer_, "MMMM", &p);
    // PixelAt reads the image directly here, so the drawer has to be ended by hand. It is begun
    // again after the loop because the width checks need one.
    sADMImage->EndADMDrawer(image_);
    bool inkAbove = false, inkBelow = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Pixel px = PixelAt(image_, x, y);
            if (px == kWhite) continue;
            // The baseline is row 38 and a capital M has no descender, so ink may reach from one
            // character height above the baseline down to row 38 itself.
            if (y < 38 - height) inkAbove = true;
            if (y > 38) inkBelow = true;
        }
    drawer_ = sADMImage->BeginADMDrawer(image_);
    EXPECT_FALSE(inkAbove);
    EXPECT_FALSE(inkBelow);
    EXPECT_GT(sADMDrawer->GetTextWidth(drawer_, "MMMM"), sADMDrawer->GetTextWidth(drawer_, "M"));
}

TEST_F(ToolkitDrawing, PaintDrawersInvertToo) {
    wxBitmap window(30, 20, 24);
    wxMemoryDC target(window);
    WxDrawBuffered(target, wxSize(30, 20), *wxWHITE, wxNullFont, [](WxADMDrawer* d) {
        const ADMRect left{0, 0, 15, 20}, band{5, 5, 25, 10};
        sADMDrawer->SetADMColor(ToADMDrawer(d), 0);
        sADMDrawer->FillRect(ToADMDrawer(d), &left);
        sADMDrawer->SetDrawMode(ToADMDrawer(d), 1);
        sADMDrawer->FillRect(ToADMDrawer(d), &band);
    });
    // The bitmap is released from the device context before it is converted, since wxWidgets wants
    // a bitmap deselected before it is used elsewhere.
    target.SelectObject(wxNullBitmap);
    const wxImage shown = window.ConvertToImage();
    auto at = [&](int x, int y) { return Pixel{shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)}; };
    EXPECT_EQ(at(2, 2), kBlack);    // drawn black
    EXPECT_EQ(at(8, 7), kWhite);    // black inverted
    EXPECT_EQ(at(20, 7), kBlack);   // background inverted
    EXPECT_EQ(at(20, 15), kWhite);  // background
}

// The pictures the toolkit itself names, as the build lays them into the bundle.
TEST(ToolkitShippedPictures, RadioStatesWithDarkVariantsAndEveryCursorLoad) {
    REQUIRE_WX();
    const std::string bundle = std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip";
    ToolkitSetBundlePathOverride(bundle);
    for (int32_t id = 9996; id <= 9999; ++id) {
        for (const bool dark : {false, true}) {
            ToolkitSetDarkOverride(dark);
            const std::string path = ToolkitPicturePathUnchecked(nullptr, id);
            // Neither file name contains the other, "9996.png" against "9996-d.png", so the search
            // also fails when the picture of the wrong appearance is returned.
            EXPECT_NE(path.find(dark ? std::to_string(id) + "-d.png" : std::to_string(id) + ".png"), std::string::npos);
            const wxBitmap picture = ToolkitLoadPictureFile(path);
            EXPECT_TRUE(picture.IsOk()) << path;
            // A text radio button draws it at (0, 3) beside a label of about that height.
            EXPECT_LE(picture.GetWidth(), 16) << path;
        }
    }
    ToolkitSetDarkOverride(std::nullopt);
    for (int32_t id = 128; id <= 146; ++id) {
        const std::string path = bundle + "/Contents/Resources/c" + std::to_string(id) + ".png";
        wxImage image;
        ASSERT_TRUE(wxFileName::FileExists(path)) << path;
        ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
        // Hot spot coordinates count from zero, so they must be strictly below the width and
        // height to lie on the picture.
        const wxPoint hot = ToolkitCursorHotSpot(id);
        EXPECT_LT(hot.x, image.GetWidth()) << path;
        EXPECT_LT(hot.y, image.GetHeight()) << path;
        EXPECT_TRUE(ToolkitLoadCursor(nullptr, id).IsOk()) << path;
    }
    ToolkitSetBundlePathOverride("");
}

// Pictures are kept decoded between loads; one rewritten on disk, also to
// the same size, put back under the same name or asked at another scale is
// what the next load shows.
TEST(ToolkitPictureFiles, ARewrittenFileLoadsAnew) {
    REQUIRE_WX();
    // This must be a writable array, because mkdtemp replaces the X characters in place with the
    // name it made.
    char folder[] = "/tmp/trv-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/1.png";
    auto write = [&](int side, unsigned char red) {
        wxImage image(side, side);
        image.SetRGB(wxRect(0, 0, side, side), red, 0, 0);
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    };
    auto red = [&] { return ToolkitLoadPictureFile(path).ConvertToImage().GetRed(0, 0); };
    write(4, 10);
    const double scale = ToolkitScaleFactor();
    EXPECT_EQ(ToolkitLoadPictureFile(path).GetWidth(), static_cast<int>(4 * scale));
    EXPECT_EQ(red(), 10);
    ToolkitSetScaleFactor(2 * scale);  // the same file at another scale
    EXPECT_EQ(ToolkitLoadPictureFile(path).GetWidth(), static_cast<int>(8 * scale));
    // The scale is put back before the next load, which must then give the first width again and
    // not the doubled one.
    ToolkitSetScaleFactor(scale);
    EXPECT_EQ(ToolkitLoadPictureFile(path).GetWidth(), static_cast<int>(4 * scale));
    write(8, 10);
    EXPECT_EQ(ToolkitLoadPictureFile(path).GetWidth(), static_cast<int>(8 * scale));
    write(8, 200);  // same size, other pixels
    // The width is 8 before and after this rewrite, so only the pixel value can show that the file
    // was read anew.
    EXPECT_EQ(red(), 200);
    std::remove(path.c_str());
    // A picture that was loaded before must not be served once its file is gone. The write that
    // follows checks that this failure is not remembered either.
    EXPECT_FALSE(ToolkitLoadPictureFile(path).IsOk());
    write(8, 90);
    EXPECT_EQ(red(), 90);
    std::remove(path.c_str());
    rmdir(folder);
}

class ToolkitPictureRadio : public DialogTest {
  protected:
    // The control paints into a bitmap of its own client size, so no window has to be shown and x
    // and y count from the corner of the control, not of the dialog. The white background makes
    // the ground predictable, and the inner block ends the device context before the bitmap is
    // converted.
    Pixel Paint(ADMItemRef item, int x, int y) {
        auto* radio = static_cast<wxBitmapRadioButton*>(ToWxItem(item)->Control());
        radio->SetBackgroundColour(*wxWHITE);
        const wxSize size = radio->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            radio->PaintOn(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        return Pixel{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }
};

TEST_F(ToolkitPictureRadio, OffShowsTheFrameOnFillsItAndDisabledIsLighter) {
    ADMItemRef item = Make(20, kADMPictureRadioButtonType, {10, 10, 50, 50});
    sADMItem->SetPictureID(item, 500);          // red
    sADMItem->SetSelectedPictureID(item, 501);  // green
    sADMItem->SetDisabledPictureID(item, 502);  // red, 16 x 16
    EXPECT_EQ(sADMItem->GetPictureID(item), 500);

    EXPECT_EQ(Paint(item, 20, 20), kRed);                   // picture in the middle
    EXPECT_EQ(Paint(item, 5, 5), kWhite);                   // background inside the frame
    EXPECT_EQ(Paint(item, 0, 20), (Pixel{128, 128, 128}));  // the frame

    sADMItem->SetBooleanValue(item, true);
    EXPECT_EQ(Paint(item, 20, 20), kGreen);
    EXPECT_EQ(Paint(item, 5, 5), (Pixel{128, 128, 128}));  // filled when on

    // The item is still on when it is disabled. Red in the middle instead of green shows that the
    // disabled picture wins over the selected one, and the fill stays but turns from 128 to the
    // lighter 160.
    sADMItem->Enable(item, false);
    EXPECT_EQ(Paint(item, 20, 20), kRed);
    EXPECT_EQ(Paint(item, 5, 5), (Pixel{160, 160, 160}));
}

TEST_F(ToolkitPictureRadio, AClickNeverTurnsItOffAndAlwaysNotifies) {
    // A notify procedure is a plain function pointer, so the lambda cannot capture and counts in a
    // static. The static outlives the test body, hence the reset on the next line for repeated
    // runs.
    static int notified = 0;
    notified = 0;
    ADMItemRef item = Make(21, kADMPictureRadioButtonType, {10, 10, 50, 50});
    sADMItem->SetNotifyProc(item, [](ADMItemRef, ADMNotifierRef) { ++notified; });
    wxWindow* control = ToWxItem(item)->Control();
    // The first click turns the button on and the second meets one that is already on. It must
    // stay on both times, and the second click must notify too, which makes the count 2.
    for (int i = 0; i < 2; ++i) {
        wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
        down.SetPosition({5, 5});
        up.SetPosition({5, 5});
        down.SetEventObject(control);
        up.SetEventObject(control);
        control->HandleWindowEvent(down);
        control->HandleWindowEvent(up);
        EXPECT_TRUE(sADMItem->GetBooleanValue(item));
    }
    EXPECT_EQ(notified, 2);
}

TEST_F(ToolkitPictureRadio, SendNotifyClicksItOnBeforeTheProcedureRuns) {
    static bool onInNotify = false;
    onInNotify = false;
    ADMItemRef item = Make(22, kADMPictureRadioButtonType, {10, 10, 50, 50});
    // The value is recorded from inside the procedure, because a check after SendNotify returns
    // could not tell whether the button went on before or after the call.
    sADMItem->SetNotifyProc(item, [](ADMItemRef i, ADMNotifierRef) { onInNotify = sADMItem->GetBooleanValue(i); });
    ASSERT_FALSE(sADMItem->GetBooleanValue(item));
    sADMItem->SendNotify(item, kADMUserChangedNotifier);
    EXPECT_TRUE(onInNotify);
    EXPECT_TRUE(sADMItem->GetBooleanValue(item));
}

// A text radio's label stands beside its circle: the two share their
// vertical middle within a pixel or two, as a person reads them as a pair.
using ToolkitTextRadio = DialogTest;

TEST_F(ToolkitTextRadio, LabelIsCentredOnItsCircle) {
    ToolkitSetBundlePathOverride(std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Both items live in the same dialog, so the second gets its own id and a place 30 pixels
        // lower, clear of the first.
        ADMItemRef item = Make(on ? 31 : 30, kADMTextRadioButtonType, {10, on ? 40 : 10, 130, on ? 56 : 26});
        sADMItem->SetText(item, "Hxg");
        sADMItem->SetBooleanValue(item, on);
        toolkittest::ShowAndPaint(ToWxDialog(dialog_));
        wxWindow* control = ToWxItem(item)->Control();
        const wxImage shot = toolkittest::Screenshot(control);
        ASSERT_TRUE(shot.IsOk());
        // The rows where the circle, and where the label, differ from the ground.
        const auto middle = [&](int from, int to) {
            // The ground colour comes from the top right pixel, which the short label does not
            // reach. Only red and green are compared, and their differences must add up to more
            // than 60, so faint smoothing does not count as ink.
            const int gr = shot.GetRed(shot.GetWidth() - 1, 0), gg = shot.GetGreen(shot.GetWidth() - 1, 0);
            int top = -1, bottom = -1;
            for (int y = 0; y < shot.GetHeight(); ++y)
                for (int x = from; x < to && x < shot.GetWidth(); ++x)
                    if (std::abs(shot.GetRed(x, y) - gr) + std::abs(shot.GetGreen(x, y) - gg) > 60) {
                        if (top < 0) top = y;
                        bottom = y;
                        break;
                    }
            // The result is the middle of the first and last inked rows: rows 3 to 12 give 7.5. A
            // real middle is never negative, so -100 can stand for no ink found, which the
            // assertions below reject.
            return top < 0 ? -100.0 : (top + bottom) / 2.0;
        };
        // The circle is sought in columns 0 to 13 and the label in 17 to 59, leaving a gap that
        // belongs to neither. The label's height runs from the top of the H to the tail of the g.
        const double circle = middle(0, 14), label = middle(17, 60);
        ASSERT_GT(circle, -100.0);
        ASSERT_GT(label, -100.0);
        EXPECT_LE(std::abs(circle - label), 2.0) << "circle " << circle << ", label " << label;
    }
}

}  // namespace
