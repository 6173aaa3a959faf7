// A live stand-in host with the plug-in's suites, a fresh Globals block, the
// English texts and the toolkit's modal driver: an artwork command runs in
// the test, its dialog driven by Body(). Restored afterwards.
#pragma once

#include "ArtworkToolDocuments.h"
#include "ToolkitTestSupport.h"

#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "entry/Suites.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"

#include <AIArt.h>
#include <AIDrawArt.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITag.h>
#include <ArtHost.h>
#include <ArtHostDocument.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace artworktool {

namespace fs = std::filesystem;

// Sets up everything an artwork command needs to run inside a test, and offers helpers to drive
// its dialog and inspect the result. Fixture builds the host, points the plug-in's suite pointers
// and g at the test's own state, and installs Drive as the modal driver. A test opens a document,
// assigns Body and OwnDialogItem and runs the command; when the command opens a dialog, Drive
// hands it to Body, which can use Type and Click. The outcome is then read from the saved SVG, the
// tagged art, a picture or the measuring helpers at the end.
inline const std::string kSignExample = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";

// Stands in for the plug-in's entry point and accepts whatever the host sends, so the plug-in can
// be registered without its real message handling running.
inline SPErr IgnoreMessages(const char*, const char*, void*) { return kNoErr; }

// Returns a reference to one function shared by the whole test program, so a test assigns to the
// call's result. SetUp and TearDown empty it, since it would otherwise outlive the test whose
// locals it may capture.
inline std::function<void(ADMDialogRef)>& Body() {
    static std::function<void(ADMDialogRef)> body;
    return body;
}
// The command's own dialog goes to Body(); a message or caution ends by its first item.
inline int32_t& OwnDialogItem() {
    // Keeps its value from one test to the next, so a test sets it to an item id found in its own
    // dialog before it runs the command.
    static int32_t id = 0;
    return id;
}
// A dialog counts as the command's own when it has the item OwnDialogItem names and Body is set.
// Anything else gets a notification on item 1, which lets message boxes close without the test
// knowing of them.
inline void Drive(ADMDialogRef dialog) {
    if (Body() && sADMDialog->GetItem(dialog, OwnDialogItem())) Body()(dialog);
    else sADMItem->SendNotify(sADMDialog->GetItem(dialog, 1), nullptr);
}

// Sets an item's value as a user's typing would and tells its notify proc.
inline void Type(ADMDialogRef d, int32_t id, float value) {
    ADMItemRef item = sADMDialog->GetItem(d, id);
    // The value is stored before the notification, because the notify proc may read it back from
    // the item.
    sADMItem->SetFloatValue(item, value);
    sADMItem->SendNotify(item, nullptr);
}
inline void Click(ADMDialogRef d, int32_t id) {
    ADMItemRef item = sADMDialog->GetItem(d, id);
    // Sets the item to true instead of toggling it, so a second click on a check box leaves it on.
    sADMItem->SetBooleanValue(item, true);
    sADMItem->SendNotify(item, nullptr);
}

class Fixture : public testing::Test {
  protected:
    // For a test that runs the host with settings of its own.
    virtual void AdjustHostOptions(arthost::Host::Options&) {}
    // Order matters throughout: options are adjusted before the host is built from them, the old
    // suite pointers are saved before acquireSuites overwrites them, and the driver is installed
    // once texts and suites are ready for a dialog.
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        plugins_ = std::make_unique<trvtest::TempDir>();
        fs::create_directories(plugins_->path() / "TrevaniAI29.aip");
        arthost::Host::Options options;
        options.prefsFile = plugins_->path() / "Preferences.ini";
        AdjustHostOptions(options);
        host_ = std::make_unique<arthost::Host>(options);
        host_->newDocument();
        SPPluginRef self = host_->addPlugin(plugins_->path() / "TrevaniAI29.aip", &IgnoreMessages);
        // Each import entry holds the address of a global suite pointer; what is saved is the
        // value found there, in table order.
        for (int i = 0; i < kImportSuiteCount; ++i) savedSuites_[i] = *imports[i].pointer;
        ASSERT_EQ(acquireSuites(host_->basicSuite()), kNoErr);
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        // Runs before the fields below are filled in, so that the values for this test are the
        // ones that remain.
        InitGlobal(*g);
        g->HostMajorVersion = 29;
        g->BasicSuite = host_->basicSuite();
        g->PluginRef = self;
        std::strcpy(g->UILanguage, "ENGLISH");
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language/MacEnglish.tfd").c_str(), false, entries),
                  0);
        SetLanguageTable(entries);
        ToolkitSetBundlePathOverride(std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip");
        // Pinned to the light look, so that dialogs and their pictures do not vary with the
        // desktop's setting.
        ToolkitSetDarkOverride(false);
        Body() = nullptr;
        WxSetModalDriver(Drive);
        toolkittest::ClearAlerts();
    }
    // Undoes SetUp roughly backwards. The suites are released while the host that supplied them
    // still exists, then the former pointers are written back, and the host goes last.
    void TearDown() override {
        WxSetModalDriver(nullptr);
        Body() = nullptr;
        FreeLanguageTable();
        g = saved_;
        releaseSuites(host_->basicSuite());
        for (int i = 0; i < kImportSuiteCount; ++i) *imports[i].pointer = savedSuites_[i];
        host_.reset();
    }
    // The texts of a language ("ENGLISH", "JAPANESE") from its file.
    void UseLanguage(const char* language, const char* file) {
        // The table from SetUp is dropped before the new one is set. The file is read with the
        // encoding that belongs to the language, which matters for texts such as the Japanese
        // ones.
        FreeLanguageTable();
        std::strcpy(g->UILanguage, language);
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language" / file).c_str(), false, entries,
                                   SystemEncodingForLanguage(language)),
                  0);
        SetLanguageTable(entries);
    }
    // The document as the host draws it, 2 pixels per point, on white.
    std::string SaveDocumentPicture(const std::string& name) {
        // Starts inside out, left beyond right and top below bottom, so the first layer's bounds
        // replace all four sides.
        AIRealRect box{1e9, -1e9, -1e9, 1e9};
        int32_t layers = 0;
        sAILayer->CountLayers(&layers);
        std::vector<AIArtHandle> roots;
        for (int32_t i = 0; i < layers; ++i) {
            AILayerHandle layer = nullptr;
            AIArtHandle root = nullptr;
            sAILayer->GetNthLayer(i, &layer);
            sAIArt->GetFirstArtOfLayer(layer, &root);
            AIRealRect r{};
            sAIArt->GetArtBounds(root, &r);
            // A layer without extent in both directions is left out, as its zero rectangle would
            // stretch the picture towards the origin. A flat line still has width and is kept.
            if (r.left == r.right && r.top == r.bottom) continue;
            box.left = std::min(box.left, r.left), box.right = std::max(box.right, r.right);
            box.top = std::max(box.top, r.top), box.bottom = std::min(box.bottom, r.bottom);
            // Inserting at the front reverses the layers, so the last one is drawn first and layer
            // 0 ends up on top.
            roots.insert(roots.begin(), root);
        }
        const double k = 2, margin = 10;
        // Bounds 150 points wide and 80 high give (150 + 20) * 2 = 340 by (80 + 20) * 2 = 200
        // pixels.
        const int w = static_cast<int>((box.right - box.left + 2 * margin) * k);
        const int h = static_cast<int>((box.top - box.bottom + 2 * margin) * k);
        const auto* draw = static_cast<const AIDrawArtSuite*>(sAIDrawArt);
        AIDrawArtPortRef port = nullptr;
        if (!draw || draw->NewPort(w, h, &port) != kNoErr) return {};
        AIDrawArtData data{};
        data.version = kAIDrawArtVersion;
        data.flags = kAIDrawArtPreviewMask;
        data.type = kAIDrawArtPortOutput;
        data.port = port;
        data.matrix = {k, 0, 0, k, (margin - box.left) * k, (margin + box.top) * k};
        // Hairlines (the weeding art's) shown a pixel wide, as a document window shows them.
        const auto* styles = static_cast<const AIPathStyleSuite*>(sAIPathStyle);
        std::vector<std::pair<AIArtHandle, AIPathStyle>> thin;
        for (arthost::ArtRecord* a : host_->document()->allArt()) {
            if (a->d.type != kPathArt) continue;
            AIArtHandle art = reinterpret_cast<AIArtHandle>(a);
            AIPathStyle style{};
            if (styles->GetPathStyle(art, &style) != kNoErr || !style.strokePaint || style.stroke.width >= 0.5)
                continue;
            // The style is stored before its width is changed, which is what allows the original
            // to be put back below.
            thin.push_back({art, style});
            style.stroke.width = 0.5;
            styles->SetPathStyle(art, &style);
        }
        draw->BeginDrawArt(&data, kAIDrawArtDisplayConversion);
        for (AIArtHandle root : roots) {
            data.art = root;
            draw->DrawArt(&data);
        }
        draw->EndDrawArt(&data);
        // Puts the real widths back, so taking a picture does not alter what a later save or check
        // finds.
        for (const auto& [art, style] : thin) styles->SetPathStyle(art, &style);
        const unsigned char* px = nullptr;
        int32_t rowBytes = 0;
        draw->GetPortPixels(port, &px, &rowBytes);
        wxImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are rowBytes apart, which may be more than w * 4. Each pixel has four
                // bytes, alpha first, then red, green and blue.
                const unsigned char* p = px + static_cast<size_t>(y) * rowBytes + x * 4;
                // Blends over white: alpha 0 gives 255 in each channel, and alpha 255 gives the
                // stored colour unchanged.
                const double a = p[0] / 255.0;
                image.SetRGB(x, y, static_cast<unsigned char>(p[1] * a + 255 * (1 - a)),
                             static_cast<unsigned char>(p[2] * a + 255 * (1 - a)),
                             static_cast<unsigned char>(p[3] * a + 255 * (1 - a)));
            }
        // The pixels are read through a pointer obtained from the port, so it is disposed of after
        // they have been copied into the image.
        draw->DisposePort(port);
        return toolkittest::SaveScreenshot(image, name);
    }
    // An absolute path, such as kSignExample, is opened where it lies; any other name is first
    // written out from the built-in documents. Everything is then selected, ready for commands
    // that work on the selection.
    void Open(const char* fixture) {
        std::string error;
        const fs::path file =
            fs::path(fixture).is_absolute() ? fs::path(fixture) : WriteDocument(plugins_->path(), fixture);
        ASSERT_TRUE(host_->openDocument(file, error)) << error;
        host_->selectAll(true);
    }
    // Each call overwrites the same file and returns its text, so a before and after comparison
    // keeps the returned strings.
    std::string Saved() {
        const fs::path file = plugins_->path() / "saved.svg";
        std::string error;
        EXPECT_TRUE(host_->saveDocument(file, error)) << error;
        return trvtest::ReadFile(file);
    }
    // Runs a command in an undo step of its own, as the host's menu does.
    int32_t AsCommand(int32_t (*command)()) {
        // The step lives on this function's stack, so recording is switched off with nullptr
        // before it goes out of scope.
        arthost::UndoStep step;
        host_->document()->beginUndoStep(step);
        const int32_t code = command();
        host_->document()->recordUndoInto(nullptr);
        return code;
    }
    // A record's address serves as its art handle here, hence the casts. The type is compared
    // first, so the tag is looked up just on art of the wanted kind.
    std::vector<arthost::ArtRecord*> Tagged(const char* tag, int16_t type) {
        std::vector<arthost::ArtRecord*> out;
        for (arthost::ArtRecord* a : host_->document()->allArt())
            if (a->d.type == type &&
                static_cast<const AITagSuite*>(sAITag)->TestTag(reinterpret_cast<AIArtHandle>(a), tag) == kNoErr)
                out.push_back(a);
        return out;
    }

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<trvtest::TempDir> plugins_;
    std::unique_ptr<arthost::Host> host_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
    std::array<const void*, kImportSuiteCount> savedSuites_{};
};

// Begins inside out so the first point sets all four sides: adding (10, 50) and then (150, 20)
// gives left 10, right 150, top 50 and bottom 20. Without points, left stays greater than right.
struct Box {
    double left = 1e300, top = -1e300, right = -1e300, bottom = 1e300;
    void Add(const AIRealPoint& p) {
        left = std::min(left, p.h), right = std::max(right, p.h);
        bottom = std::min(bottom, p.v), top = std::max(top, p.v);
    }
};

// Area of straight-edged closed paths by the shoelace rule; holes (the
// other turning sense) count negative.
inline double SignedArea(const arthost::ArtRecord* path) {
    const auto& s = path->d.segments();
    double a = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The remainder joins the last point to the first, closing the outline. A square (0,0),
        // (2,0), (2,2), (0,2) adds 0 + 4 + 4 + 0 = 8, so the area is 4; in the opposite order it
        // is -4. Curve handles are not read, and a path without segments gives 0.
        const AIRealPoint &p = s[i].p, &q = s[(i + 1) % s.size()].p;
        a += p.h * q.v - q.h * p.v;
    }
    return a / 2;
}

}  // namespace artworktool
