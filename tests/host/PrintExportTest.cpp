// The host's EPS and PDF writers, read back by Ghostscript: the declared box
// is the art's own (hidden and non-printing layers left out), the ink lies
// inside it, spot colours come out as separations of their own, the page
// renders as the host draws the document, and a failed write leaves nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AIDrawArt.h"
#include "AIFileFormat.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIArt.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "ArtHostExport.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

// The test is the exit status of `gs --version`, with its output thrown away. Tests that need
// Ghostscript call this first and skip themselves, so a machine without it still runs the rest.
bool haveGhostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// stdout and stderr of a command.
std::string run(const std::string& command) {
    // The exit status is dropped, so a caller judges the command by its text or by the files it
    // leaves. A pipe that cannot be opened gives an empty string, which then fails the caller's
    // readBox or file check.
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

struct Box {
    double l = 0, b = 0, r = 0, t = 0;
};

// The numbers after `key` on the first line that starts with it.
bool readBox(const std::string& text, const std::string& key, Box& box) {
    // The key may stand anywhere in the text, which is how "/MediaBox [" is found inside a PDF
    // dictionary. Parsing begins right after it.
    size_t at = text.find(key);
    if (at == std::string::npos) return false;
    std::istringstream in(text.substr(at + key.size()));
    // The classic locale keeps the point as decimal sign whatever the process locale is, so "0.5"
    // is not cut short at the point.
    in.imbue(std::locale::classic());
    // The stream fails at the first missing or malformed number and stays failed, so true means
    // that four were read. On false the box may be partly filled.
    return static_cast<bool>(in >> box.l >> box.b >> box.r >> box.t);
}

// Artwork y runs upward, so an SVG y becomes 150 - y. The curve is lowest at y = 100 + 0.75 * 40 =
// 130, giving 20. The stroke at y = 10 has width 4, giving 140 + 2 = 142. Left is the first
// rectangle's x of 10, and right is 150 + 40 = 190. These numbers must change together with
// kDocument.
constexpr double kLeft = 10, kBottom = 20, kRight = 190, kTop = 142;

// Not a file under tests/fixtures: every SVG there is a recorded plot fixture.
constexpr const char* kDocument = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="200pt" height="150pt" viewBox="0 0 200 150" ah:rulerUnits="5" ah:colorModel="cmyk">
  <!-- Printed art reaches 10..190 across and 20..142 up (artwork coordinates):
       the curve's handles reach down to 10, its curve to 20; the stroke adds
       half its width at the top. The hidden and the non-printing layer lie
       far outside and must not count. -->
  <metadata>
    <ah:swatches>
      <ah:spot name="Blue Spot" color="cmyk 1 0.5 0 0 1"/>
      <ah:spot name="Green (RGB)" color="rgb 0 0.6 0 1"/>
    </ah:swatches>
  </metadata>
  <g ah:layer="1" ah:title="Far" ah:visible="0">
    <rect x="-300" y="10" width="50" height="50" fill="#000000" ah:fill="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Guide" ah:printed="0">
    <rect x="10" y="-200" width="50" height="50" fill="#000000" ah:fill="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Art">
    <rect x="10" y="20" width="60" height="40" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
    <path d="M 100 100 C 100 140 160 140 160 100 Z" fill="#0080ff" ah:fill="spot 0 Blue%20Spot" ah:stroke="none"/>
    <rect x="150" y="60" width="40" height="20" fill="#808080" ah:fill="gray 0.5" ah:stroke="none"/>
    <path d="M 20 90 L 60 90 L 60 130 L 20 130 Z M 30 100 L 50 100 L 50 120 L 30 120 Z" fill-rule="evenodd"
          fill="#66c266" ah:fill="spot 0.4 Green%20(RGB)" ah:stroke="none"/>
    <path d="M 30 10 L 120 10" fill="none" stroke="#0000ff" stroke-width="4" stroke-linejoin="bevel"
          ah:fill="none" ah:stroke="rgb 0 0 1"/>
  </g>
</svg>
)svg";

class PrintExport : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        const fs::path file = dir_ / "print-export.svg";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before openDocument reads the file.
        std::ofstream(file, std::ios::binary) << kDocument;
        ASSERT_TRUE(host_.openDocument(file, error)) << error;
        // With the source gone dir_ is empty again. AFailedWriteLeavesNothingBehind counts on that
        // when it checks the folder for leftovers.
        fs::remove(file);
        ASSERT_NE(formats_, nullptr);
    }
    std::string write(const char* format, const std::string& name) {
        const std::string path = (dir_ / name).string();
        // EXPECT is used because gtest's ASSERT macros need a void function. After a failure the
        // path is still returned, so the caller goes on and may report further failures on the
        // unwritten file.
        EXPECT_EQ(formats_->WriteDocument(path.c_str(), format, false), kNoErr);
        return path;
    }
    // Members are built in this order and destroyed in reverse. The temporary home exists before
    // the host starts and outlives it, and formats_ has to follow host_ because its initialiser
    // asks host_ for the suite.
    trvtest::TempHome home_;
    trvtest::TempDir dir_;
    arthost::Host host_;
    const AIFileFormatSuite* formats_ = host_.suiteAs<AIFileFormatSuite>(kAIFileFormatSuite, kAIFileFormatSuiteVersion);
};

TEST_F(PrintExport, TheHostListsBothWritersByName) {
    int32_t count = 0;
    ASSERT_EQ(formats_->CountFileFormats(&count), kNoErr);
    std::vector<std::string> names;
    // The listing must work for each index below count, and each handle it gives must be accepted
    // as the document's format. The names are collected in order, so the comparison below also
    // fixes EPS as 0 and PDF as 1.
    for (int32_t i = 0; i < count; ++i) {
        AIFileFormatHandle f = nullptr;
        ASSERT_EQ(formats_->GetNthFileFormat(i, &f), kNoErr);
        char name[64];
        ASSERT_EQ(formats_->GetFileFormatName(f, name, sizeof name), kNoErr);
        names.push_back(name);
        EXPECT_EQ(formats_->SetDocumentFileFormat(f), kNoErr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Adobe Illustrator EPSF", "PDF File Format"}));
    AIFileFormatHandle none = nullptr;
    // The index `count` is one past the last format and must be refused rather than wrapped or
    // clamped.
    EXPECT_EQ(formats_->GetNthFileFormat(count, &none), kBadParameterErr);
    // An unknown format name is refused before anything is created, which the check for x.eps
    // confirms.
    EXPECT_EQ(formats_->WriteDocument((dir_ / "x.eps").c_str(), "Photoshop", false), kNotFoundErr);
    EXPECT_FALSE(fs::exists(dir_ / "x.eps"));
}

TEST_F(PrintExport, TheEpsHeaderDeclaresTheCurvesOwnBoxAndEverySpotColour) {
    const std::string eps = trvtest::ReadFile(write("Adobe Illustrator EPSF", "job.eps"));
    // A search backwards from position 0 can match only at the start, so this is a "starts with"
    // test that yields 0.
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    EXPECT_NE(eps.find("\n%%Title: job.eps\n"), std::string::npos);
    // The curve's handles reach down to 10; its curve to 20. The stroke at the
    // top adds half its width. Hidden and non-printing layers do not count.
    EXPECT_NE(eps.find("\n%%BoundingBox: 10 20 190 142\n"), std::string::npos) << eps.substr(0, 400);
    EXPECT_NE(eps.find("\n%%HiResBoundingBox: 10 20 190 142\n"), std::string::npos);
    // Parentheses delimit PostScript strings, so those inside the name "Green (RGB)" must be
    // escaped. The second colour goes on a %%+ continuation line, and the order is that of the
    // swatches in kDocument.
    EXPECT_NE(eps.find("\n%%DocumentCustomColors: (Blue Spot)\n%%+ (Green \\(RGB\\))\n"), std::string::npos);
    EXPECT_NE(eps.find("\n%%CMYKCustomColor: 1 0.5 0 0 (Blue Spot)\n"), std::string::npos);
    EXPECT_NE(eps.find("\n%%RGBCustomColor: 0 0.6 0 (Green \\(RGB\\))\n"), std::string::npos);
    // `end` is the newline just before %%EndComments. The loop below runs while a line starts at
    // or before the one ending there, so each find('\n') is sure to succeed and `next` is never
    // npos.
    const size_t end = eps.find("\n%%EndComments\n");
    ASSERT_NE(end, std::string::npos);
    for (size_t at = 0, next; at < end; at = next + 1) {
        next = eps.find('\n', at);
        // The length leaves out the newline, so at most 255 characters plus the newline make up
        // 256 bytes.
        EXPECT_LT(next - at, 256u) << "a header line fits a 256-byte window";
    }
    EXPECT_EQ(eps.substr(eps.size() - 6), "%%EOF\n");
}

TEST_F(PrintExport, TheSameDocumentGivesTheSameBytes) {
    for (const char* format : {"Adobe Illustrator EPSF", "PDF File Format"}) {
        SCOPED_TRACE(format);
        // The files have different names so that both stay on disk. Neither has an extension,
        // since the writer is picked by the format name passed to WriteDocument.
        const std::string a = trvtest::ReadFile(write(format, "a"));
        const std::string b = trvtest::ReadFile(write(format, "a-again"));
        ASSERT_FALSE(a.empty());
        // Only the title differs (it is the file's name).
        std::string b2 = b;
        // Turning each "a-again" back into "a" removes the one expected difference. The loop ends
        // because each replacement shortens the text by six characters.
        for (size_t at; (at = b2.find("a-again")) != std::string::npos;) b2.replace(at, 7, "a");
        // An offset after the title is six bytes larger in the second PDF, and renaming the title
        // does not correct the number written there. The part up to the first "endstream" is still
        // compared byte for byte.
        if (std::string(format) == "PDF File Format") {
            // The title's length moves the later offsets; compare the page stream.
            EXPECT_EQ(a.substr(0, a.find("endstream")), b2.substr(0, b2.find("endstream")));
        } else {
            EXPECT_EQ(a, b2);
        }
    }
}

// Every file as Ghostscript reads it: the ink it finds lies inside the
// declared box and reaches it (the art touches each side).
TEST_F(PrintExport, GhostscriptReadsEveryFileAndFindsTheDeclaredBox) {
    if (!haveGhostscript()) GTEST_SKIP() << "gs is not installed";
    const arthost::Document& doc = *host_.document();
    struct Case {
        const char* name;
        const char* ext;
        bool pdf;
        arthost::ExportOptions::LineEnd end;
    } cases[] = {
        {"EPS, LF lines", "eps", false, arthost::ExportOptions::LineEnd::lf},
        {"EPS, CR lines", "eps", false, arthost::ExportOptions::LineEnd::cr},
        {"EPS, CRLF lines", "eps", false, arthost::ExportOptions::LineEnd::crlf},
        {"PDF", "pdf", true, arthost::ExportOptions::LineEnd::lf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This test calls the writers directly instead of WriteDocument, because line ends and
        // title are set through ExportOptions. Options are built anew for each case, so nothing
        // carries over from the one before.
        arthost::ExportOptions options;
        options.lineEnd = c.end;
        options.title = c.name;
        std::string bytes, error;
        ASSERT_TRUE(c.pdf ? arthost::writePdfDocument(doc, options, bytes, error)
                          : arthost::writeEpsDocument(doc, options, bytes, error))
            << error;
        // The three EPS cases share case.eps. Each overwrites the last one before Ghostscript
        // runs, so the file always belongs to the current case.
        const fs::path file = dir_ / (std::string("case.") + c.ext);
        std::ofstream(file, std::ios::binary) << bytes;
        Box declared;
        ASSERT_TRUE(readBox(bytes, c.pdf ? "/MediaBox [" : "%%HiResBoundingBox: ", declared));
        // The declared numbers are compared as exact doubles, give or take rounding in the last
        // bits. Only the ink measured by Ghostscript below gets a tolerance.
        EXPECT_DOUBLE_EQ(declared.l, kLeft);
        EXPECT_DOUBLE_EQ(declared.b, kBottom);
        EXPECT_DOUBLE_EQ(declared.r, kRight);
        EXPECT_DOUBLE_EQ(declared.t, kTop);
        // A PDF page starts at its box's corner, an EPS at the page origin.
        const std::string out = run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + file.string());
        // The bbox device writes its result to stderr, which run() merges into `out`. It measures
        // painted marks, so it checks the declared box independently of what the header says.
        Box ink;
        ASSERT_TRUE(readBox(out, "%%HiResBoundingBox: ", ink)) << out;
        if (c.pdf) {
            // For the PDF the ink comes back relative to the page corner, about 0 0 180 122.
            // Adding 10 across and 20 up makes it comparable with the constants.
            ink.l += kLeft, ink.r += kLeft, ink.b += kBottom, ink.t += kBottom;
        }
        // One point of slack covers the device's rasterising. A hidden layer that got painted, or
        // a box that took in the curve's handles at 10, would miss by far more.
        EXPECT_NEAR(ink.l, kLeft, 1.0) << out;
        EXPECT_NEAR(ink.b, kBottom, 1.0) << out;
        EXPECT_NEAR(ink.r, kRight, 1.0) << out;
        EXPECT_NEAR(ink.t, kTop, 1.0) << out;
        // Ghostscript can report an error and still print a box, so its text is searched as well.
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    }
}

// An unpainted rectangle fixes the box, as the exports rely on.
TEST_F(PrintExport, AnUnpaintedPathCountsIntoTheBox) {
    const auto* layers = host_.suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
    const auto* art = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    const auto* path = host_.suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
    AILayerHandle top = nullptr;
    // The new rectangle must go into a layer that is visible and printed, since art in other
    // layers is left out of the box.
    ASSERT_EQ(layers->GetNthLayer(0, &top), kNoErr);
    AIArtHandle group = nullptr, rect = nullptr;
    ASSERT_EQ(art->GetFirstArtOfLayer(top, &group), kNoErr);
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, group, &rect), kNoErr);
    AIPathSegment s[4] = {};
    // The corners are those of the whole 200 by 150 page, which is larger than the painted art on
    // all four sides. If the path were ignored, the box would remain 10 20 190 142.
    const AIRealPoint corners[4] = {{0, 0}, {0, 150}, {200, 150}, {200, 0}};
    // With both handles on the anchor each side is a straight line, so the path's box is exactly
    // that of its corners.
    for (int i = 0; i < 4; ++i) s[i].p = s[i].in = s[i].out = corners[i];
    ASSERT_EQ(path->InsertPathSegments(rect, 0, 4, s), kNoErr);
    ASSERT_EQ(path->SetPathClosed(rect, true), kNoErr);
    const std::string eps = trvtest::ReadFile(write("Adobe Illustrator EPSF", "bounds.eps"));
    EXPECT_NE(eps.find("\n%%BoundingBox: 0 0 200 150\n"), std::string::npos) << eps.substr(0, 300);
    const std::string pdf = trvtest::ReadFile(write("PDF File Format", "bounds.pdf"));
    EXPECT_NE(pdf.find("/MediaBox [0 0 200 150]"), std::string::npos);
}

TEST_F(PrintExport, EachSpotColourIsASeparationOfItsOwn) {
    if (!haveGhostscript()) GTEST_SKIP() << "gs is not installed";
    for (const char* format : {"Adobe Illustrator EPSF", "PDF File Format"}) {
        SCOPED_TRACE(format);
        // Each format gets its own output folder, so plates left by the EPS run cannot satisfy the
        // checks for the PDF.
        trvtest::TempDir out;
        const std::string file = write(format, "sep");
        // The tiffsep device writes a composite to the named file and one more file per
        // separation, with the colour's name in parentheses before the extension. The low
        // resolution is enough because only the file names are checked.
        run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=tiffsep -r36 -sOutputFile=" + (out / "p.tif").string() + " " +
            file);
        EXPECT_TRUE(fs::exists(out / "p(Blue Spot).tif"));
        EXPECT_TRUE(fs::exists(out / "p(Green (RGB)).tif"));
        // A process plate must be there too, so the spot colours come in addition to CMYK and do
        // not replace it.
        EXPECT_TRUE(fs::exists(out / "p(Cyan).tif"));
    }
}

struct Image {
    // Rows run from the top down without padding, three bytes to a pixel, so pixel (x, y) starts
    // at (y * w + x) * 3. readPpm, readTiff and hostDrawing all fill it this way, which lets the
    // tests compare two images index by index.
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

bool readPpm(const fs::path& file, Image& img) {
    const std::string bytes = trvtest::ReadFile(file);
    std::istringstream in(bytes);
    std::string magic;
    int maxv = 0;
    in >> magic;
    // Comment lines may follow the magic.
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    if (!(in >> img.w >> img.h >> maxv) || magic != "P6" || maxv != 255) return false;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more with std::ws
    // would swallow pixel bytes that happen to equal a space or a newline.
    in.get();
    img.rgb.resize(static_cast<size_t>(img.w) * img.h * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    // A file cut short gives fewer bytes than the header promises and is refused.
    return static_cast<size_t>(in.gcount()) == img.rgb.size();
}

// The host's own drawing of the printable layers over white, `scale` pixels
// per point, the box's top left at the image's top left.
Image hostDrawing(arthost::Host& host, double scale) {
    const auto* draw = host.suiteAs<AIDrawArtSuite>(kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    Image img;
    // The image covers the printed box, not the whole page. At scale 2 it is 360 by 244 pixels,
    // and at scale 1 it is 180 by 122.
    img.w = static_cast<int>(std::lround((kRight - kLeft) * scale));
    img.h = static_cast<int>(std::lround((kTop - kBottom) * scale));
    AIDrawArtPortRef port = nullptr;
    // A failure returns an image with zero width and height, which the caller's size checks turn
    // into a test failure.
    if (draw->NewPort(img.w, img.h, &port) != kNoErr) return {};
    const arthost::Document& doc = *host.document();
    // Layers are stored front to back, so they are drawn in reverse and the front layer is painted
    // last, over the others.
    for (auto it = doc.layers().rbegin(); it != doc.layers().rend(); ++it) {
        // These are the conditions under which the exports leave a layer out. Drawing one here
        // would put ink into the expected image that the files do not have.
        if (!(*it)->d.visible || !(*it)->d.printed) continue;
        AIDrawArtData d{};
        d.version = kAIDrawArtVersion;
        d.type = kAIDrawArtPortOutput;
        // The offset moves the box's left edge to column 0. At scale 2 an x of 10 maps to 20 - 20
        // = 0, and 190 maps to 380 - 20 = 360, the image's width.
        d.matrix = {scale, 0, 0, scale, -scale * kLeft, scale * kTop};
        d.art = reinterpret_cast<AIArtHandle>((*it)->d.root);
        d.destClipRect = {0, 0, static_cast<double>(img.w), static_cast<double>(img.h)};
        d.port = port;
        draw->BeginDrawArt(&d, kAIDrawArtPreviewConversion);
        draw->DrawArt(&d);
        draw->EndDrawArt(&d);
    }
    const unsigned char* px = nullptr;
    int32_t rowBytes = 0;
    // The pixels belong to the port, so they are copied into img before DisposePort.
    draw->GetPortPixels(port, &px, &rowBytes);
    img.rgb.resize(static_cast<size_t>(img.w) * img.h * 3);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // A port pixel has four bytes with alpha first, and rows are rowBytes apart, which
            // need not equal w * 4.
            const unsigned char* p = px + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 4;
            // The port's colour is not premultiplied, so it is weighted by alpha and the rest
            // filled with white. Black at alpha 128 gives (0 + 255 * 127) / 255 = 127, and alpha 0
            // gives 255 whatever the colour.
            for (int c = 0; c < 3; ++c)
                img.rgb[(static_cast<size_t>(y) * img.w + x) * 3 + c] =
                    static_cast<unsigned char>((p[1 + c] * p[0] + 255 * (255 - p[0])) / 255);
        }
    draw->DisposePort(port);
    return img;
}

TEST_F(PrintExport, ThePrintFileRendersAsTheHostDrawsTheArtwork) {
    if (!haveGhostscript()) GTEST_SKIP() << "gs is not installed";
    // Two pixels per point match the -r144 given to Ghostscript, because 144 / 72 = 2.
    const Image expected = hostDrawing(host_, 2.0);
    ASSERT_GT(expected.w, 0);
    for (const char* format : {"Adobe Illustrator EPSF", "PDF File Format"}) {
        SCOPED_TRACE(format);
        const std::string file = write(format, "render");
        const fs::path ppm = dir_ / "render.ppm";
        // Plain device formulas for CMYK, as the host's drawing uses.
        const std::string said =
            run("gs -q -dSAFER -dBATCH -dNOPAUSE -dUseFastColor -dEPSCrop -sDEVICE=ppmraw -r144 -sOutputFile=" +
                ppm.string() + " " + file);
        Image got;
        ASSERT_TRUE(readPpm(ppm, got)) << said;
        // The comparison below uses one index for both images, so equal sizes have to be asserted
        // before it runs.
        ASSERT_EQ(got.w, expected.w);
        ASSERT_EQ(got.h, expected.h);
        size_t differ = 0, inked = 0;
        for (size_t i = 0; i < got.rgb.size(); i += 3) {
            int worst = 0;
            // A pixel is judged by its worst channel, so an error in one colour component is not
            // averaged away by the other two.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got.rgb[i + c] - expected.rgb[i + c]));
            if (worst > 48) ++differ;
            // Inked pixels are counted in the expected image. Without this count two nearly blank
            // pictures would agree and the test would prove nothing.
            if (expected.rgb[i] < 250 || expected.rgb[i + 1] < 250 || expected.rgb[i + 2] < 250) ++inked;
        }
        const size_t pixels = got.rgb.size() / 3;
        EXPECT_GT(inked, pixels / 4) << "the fixture covers much of the page";
        // Only edge pixels may differ (the host smooths edges, gs does not).
        EXPECT_LT(differ, pixels / 50) << differ << " of " << pixels << " pixels differ";
    }
}

TEST_F(PrintExport, AFailedWriteLeavesNothingBehind) {
    // A full disk: the write fails part way, the target and its temporary are gone.
    const fs::path full = dir_ / "full.eps";
    // The limit must stay below the size of the finished EPS, otherwise the write succeeds and no
    // failure is tested.
    EXPECT_TRUE(trvtest::HoldsWithFileSizeLimit(
        512, [&] { return formats_->WriteDocument(full.c_str(), "Adobe Illustrator EPSF", false) == kFileErr; }));
    EXPECT_TRUE(fs::is_empty(dir_.path()));
    // A folder that may not be written.
    const fs::path locked = dir_ / "locked";
    // The folder is made readable but not writable, while dir_ is opened up to 0755 so that
    // another user can still pass through it.
    fs::create_directory(locked);
    ::chmod(dir_.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    // Permission bits do not stop root, so the write has to run without privileges to fail as
    // intended.
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        return formats_->WriteDocument((locked / "job.eps").c_str(), "Adobe Illustrator EPSF", false) == kFileErr;
    }));
    EXPECT_TRUE(fs::is_empty(locked));
    // The folder is removed so that the count at the end sees kept.eps alone.
    fs::remove(locked);
    // A document with nothing printable: the old file stays as it was.
    const fs::path kept = dir_ / "kept.eps";
    std::ofstream(kept) << "old";
    // The new document replaces the fixture's and has no art, so the export is refused with an
    // error of its own, not a file error.
    host_.newDocument(100, 100);
    EXPECT_EQ(formats_->WriteDocument(kept.c_str(), "PDF File Format", false), kWrongArtTypeErr);
    EXPECT_EQ(trvtest::ReadFile(kept), "old");
    // One entry means that the refused export left no temporary file beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

// Needs at + 4 <= s.size(), which the callers check. The highest byte is taken first and shifted
// up, so 1E 00 00 00 reads as 30. The cast to unsigned char stops bytes above 127 from being
// sign-extended.
uint32_t le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// A DOS EPS as its header describes it; false when the header does not hold.
struct DosEps {
    std::string ps, tiff;
    // The defaults are values that the test does not expect, so the zeros and the 0xFFFF it checks
    // must have come from the file.
    uint32_t wmfStart = 1, wmfLength = 1;
    uint16_t checksum = 0;
};
bool readDosEps(const std::string& file, DosEps& out) {
    if (file.size() < 30 || file.compare(0, 4, "\xC5\xD0\xD3\xC6") != 0) return false;
    const uint32_t psAt = le32(file, 4), psLength = le32(file, 8), tiffAt = le32(file, 20), tiffLength = le32(file, 24);
    // Subtracting the start from the file size cannot wrap once the start is known to lie within
    // the file. Adding start and length in 32 bits could, and would let an oversized length
    // through.
    if (psAt < 30 || psAt > file.size() || psLength > file.size() - psAt) return false;
    if (tiffAt > file.size() || tiffLength > file.size() - tiffAt) return false;
    out.ps = file.substr(psAt, psLength);
    out.tiff = file.substr(tiffAt, tiffLength);
    out.wmfStart = le32(file, 12);
    out.wmfLength = le32(file, 16);
    out.checksum = le16(file, 28);
    return true;
}

// The pixels of our TIFF: one uncompressed RGB strip, little-endian.
bool readTiff(const std::string& t, Image& img) {
    // The length is passed explicitly because the signature ends in a zero byte, at which a plain
    // C string would stop.
    if (t.size() < 8 || t.compare(0, 4, std::string("II*\0", 4)) != 0) return false;
    const uint32_t ifd = le32(t, 4);
    if (ifd + 2 > t.size()) return false;
    uint32_t strip = 0, bytes = 0, samples = 0, compression = 0;
    for (uint16_t i = 0, n = le16(t, ifd); i < n; ++i) {
        // The directory is a two-byte count followed by entries of 12 bytes, so entry 2 starts at
        // ifd + 26.
        const size_t e = ifd + 2 + 12u * i;
        if (e + 12 > t.size()) return false;
        const uint16_t tag = le16(t, e), type = le16(t, e + 2);
        // Type 3 is a 16-bit value that sits in the first two bytes of the four-byte field. Other
        // types are read as 32 bits, which suits the sizes and offsets used here.
        const uint32_t value = type == 3 ? le16(t, e + 8) : le32(t, e + 8);
        if (tag == 256) img.w = static_cast<int>(value);
        if (tag == 257) img.h = static_cast<int>(value);
        if (tag == 259) compression = value;
        if (tag == 273) strip = value;
        if (tag == 277) samples = value;
        if (tag == 279) bytes = value;
    }
    // The single strip must hold exactly w * h * 3 bytes, 65880 for the 180 by 122 page. A tag
    // that was absent leaves its variable at 0 and fails here.
    if (compression != 1 || samples != 3 || bytes != static_cast<uint32_t>(img.w * img.h * 3)) return false;
    if (strip > t.size() || bytes > t.size() - strip) return false;
    img.rgb.assign(t.begin() + strip, t.begin() + strip + bytes);
    return true;
}

// With a preview the host writes a DOS EPS: the same PostScript as without,
// a TIFF of the page as the host draws it, and a header that finds both.
TEST_F(PrintExport, APreviewMakesADosEpsWithThePageBesideThePostScript) {
    const arthost::Document& doc = *host_.document();
    arthost::ExportOptions plain, preview;
    // The title has to be the name of the file written at the end of the test, since WriteDocument
    // takes the title from there and the bytes are compared with `dos`.
    plain.title = preview.title = "job.eps";
    preview.tiffPreview = true;
    std::string ps, dos, again, error;
    ASSERT_TRUE(arthost::writeEpsDocument(doc, plain, ps, error)) << error;
    ASSERT_TRUE(arthost::writeEpsDocument(doc, preview, dos, error)) << error;
    ASSERT_TRUE(arthost::writeEpsDocument(doc, preview, again, error)) << error;
    EXPECT_EQ(dos, again);
    DosEps d;
    ASSERT_TRUE(readDosEps(dos, d));
    EXPECT_EQ(d.ps, ps);
    EXPECT_EQ(le32(dos, 4), 30u);
    // The TIFF follows the PostScript directly, with no gap after the 30-byte header.
    EXPECT_EQ(le32(dos, 20), 30u + ps.size());
    EXPECT_EQ(d.wmfStart, 0u);
    EXPECT_EQ(d.wmfLength, 0u);
    EXPECT_EQ(d.checksum, 0xFFFF);
    Image picture;
    ASSERT_TRUE(readTiff(d.tiff, picture));
    // The preview has one pixel per point, hence scale 1.
    const Image expected = hostDrawing(host_, 1.0);
    ASSERT_EQ(picture.w, expected.w);
    ASSERT_EQ(picture.h, expected.h);
    size_t differ = 0;
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(picture.rgb[i + c] - expected.rgb[i + c]));
        if (worst > 48) ++differ;
    }
    EXPECT_LT(differ, picture.rgb.size() / 3 / 50) << differ << " pixels differ";

    // A host told to write previews does so through its file format suite,
    // and Ghostscript reads the file and finds the declared box.
    arthost::Host::Options options;
    options.epsTiffPreview = true;
    arthost::Host previewing(options);
    const fs::path source = dir_ / "again.svg";
    std::ofstream(source, std::ios::binary) << kDocument;
    ASSERT_TRUE(previewing.openDocument(source, error)) << error;
    const auto* formats = previewing.suiteAs<AIFileFormatSuite>(kAIFileFormatSuite, kAIFileFormatSuiteVersion);
    const fs::path file = dir_ / "job.eps";
    ASSERT_EQ(formats->WriteDocument(file.c_str(), "Adobe Illustrator EPSF", false), kNoErr);
    EXPECT_EQ(trvtest::ReadFile(file), dos);
    // The skip comes this late so that all the checks above run even without Ghostscript.
    if (!haveGhostscript()) GTEST_SKIP() << "gs is not installed";
    const std::string out = run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + file.string());
    Box ink;
    ASSERT_TRUE(readBox(out, "%%HiResBoundingBox: ", ink)) << out;
    // No shift is needed as for the PDF, since EPS ink is already in artwork coordinates.
    EXPECT_NEAR(ink.l, kLeft, 1.0) << out;
    EXPECT_NEAR(ink.b, kBottom, 1.0) << out;
    EXPECT_NEAR(ink.r, kRight, 1.0) << out;
    EXPECT_NEAR(ink.t, kTop, 1.0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

}  // namespace
