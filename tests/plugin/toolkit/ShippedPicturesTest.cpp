// Every picture a dialog layout, the launcher or a dialog's own code names
// is shipped in the plug-in bundle as the build lays it out, loads, and fits
// the item that shows it (pictures are drawn centred, never scaled down, so a
// larger one is cut).
#include "ToolkitTestSupport.h"

#include "entry/Launcher.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/ToolkitEnv.h"

#include <wx/bitmap.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// TRV_PLUGIN_ROOT comes from the build, so the tests read the laid-out plug-in and not the source
// pictures.
std::string PluginFolder() { return std::string(TRV_PLUGIN_ROOT) + "/AI29"; }
std::string Bundle() { return PluginFolder() + "/TrevaniAI29.aip"; }

// A picture and the item that shows it; a size of 0 is not checked.
struct PictureUse {
    int32_t id;
    // The size of the item, not of the picture: an upper limit for what is loaded.
    int width, height;
    // Goes into the failure trace, so that a bad id can be followed back to the layout, table row
    // or file that names it.
    std::string where;
};

// Compares the text of the types, as they are C strings; the type must not be null.
bool IsPictureItem(const char* type) {
    return std::strcmp(type, kADMPictureStaticType) == 0 || std::strcmp(type, kADMPicturePushButtonType) == 0 ||
           std::strcmp(type, kADMPictureRadioButtonType) == 0 || std::strcmp(type, kADMPictureCheckBoxType) == 0;
}

// Each layout is read up to the record with item id -1, and a dialog id without a layout is passed
// over. In a picture item the record's value is the picture id, with 0 for no picture.
std::vector<PictureUse> LayoutPictures() {
    std::vector<PictureUse> uses;
    // kDialogIDMax is itself a valid index, so the loop includes it.
    for (DialogID d = 0; d <= kDialogIDMax; ++d) {
        const DialogItemRecord* records = sDialogItemList[d];
        for (int i = 0; records && records[i].itemID != -1; ++i) {
            const DialogItemRecord& r = records[i];
            if (!IsPictureItem(r.itemType) || r.value == 0) continue;
            uses.push_back(
                {r.value, r.width, r.height, "layout " + std::to_string(d) + " item " + std::to_string(r.itemID)});
        }
    }
    return uses;
}

// The pictures dialogs set from their code, by the item that shows them.
struct CodePictures {
    const char* where;
    int width, height;
    std::vector<int32_t> ids;
};

// Kept by hand beside the dialogs' code: a picture newly set there is checked only once it is
// added here. An id may stand in several rows and must then fit each: 498 is held to 128 x 25 and
// to 44 x 44, so it may be at most 44 wide and 25 high.
const CodePictures kCodePictures[] = {
    {"plot dialog arrow tool", 30, 26, {161, 160, 226}},
    {"plot dialog direct selection tool", 30, 26, {209, 208, 225}},
    {"plot dialog zoom tool", 30, 26, {163, 162}},
    {"plot dialog hand tool", 30, 26, {165, 164}},
    {"plot dialog communication button", 30, 28, {453, 452}},
    {"plot dialog turn button", 32, 32, {328, 329, 330, 331, 332, 333, 334, 335}},
    {"plot dialog move buttons",
     20,
     20,
     {368, 369, 370, 371, 372, 373, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383, 384, 385}},
    {"plot dialog fit and original", 32, 32, {314, 315, 316, 317}},
    {"plot dialog separation options", 28, 22, {152, 153}},
    {"plot dialog favourite buttons", 28, 22, {479, 480, 481, 482, 483, 484}},
    {"plot dialog Initial, read media, Plot, End",
     40,
     32,
     {342, 343, 344, 339, 340, 341, 336, 337, 338, 345, 346, 347}},
    {"plot dialog search patterns of the third kind", 62, 18, {430, 431}},
    {"plot dialog tiling order", 16, 20, {210, 211, 212, 213, 214, 215, 216, 217}},
    {"plot parameter dialog flute directions", 36, 36, {609, 610, 611, 612}},
    {"cut preview simulation buttons", 40, 28, {419, 420, 421, 422, 423, 424, 425, 426}},
    {"tool setup help button", 0, 0, {468, 469}},
    {"setup dialog Z origin", 138, 66, {574, 575}},
    {"setup dialog product logo of the second product", 128, 25, {498}},
    {"plot dialog product picture of the second product", 44, 44, {498}},
    {"second product's logo in place of 136", 64, 20, {497}},
    {"firmware wizard page title", 450, 40, {324}},
    {"RIP export turn button", 50, 50, {435, 436, 437, 438, 439, 440, 441, 442}},
    {"RIP export layer marks", 12, 12, {433, 434}},
};

// The plot dialog's model picture (item 209, 40 x 40) of every shipped model.
std::vector<PictureUse> ModelPictures() {
    std::vector<PictureUse> uses;
    // Allows spaces around the colon and captures the digits alone; the first match in the file
    // counts.
    const std::regex icon("\"Icon\"\\s*:\\s*([0-9]+)");
    for (const auto& f : std::filesystem::directory_iterator(PluginFolder() + "/QVInfo")) {
        // The folder may hold other files, so only names containing MachineInfo.json are read.
        if (f.path().filename().string().find("MachineInfo.json") == std::string::npos) continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        std::smatch m;
        // A model file without an icon number adds no use and is no failure here.
        if (std::regex_search(s, m, icon))
            uses.push_back({std::stoi(m[1].str()), 40, 40, "model picture of " + f.path().filename().string()});
    }
    return uses;
}

// Joins the four sources: layouts, the table above, the launcher and the model files. Launcher
// pictures get size 0, so for them only loading is checked.
std::vector<PictureUse> AllPictureUses() {
    std::vector<PictureUse> uses = LayoutPictures();
    for (const CodePictures& c : kCodePictures)
        for (int32_t id : c.ids) uses.push_back({id, c.width, c.height, c.where});
    for (int32_t id : LauncherPictureIDs()) uses.push_back({id, 0, 0, "launcher"});
    for (const PictureUse& u : ModelPictures()) uses.push_back(u);
    return uses;
}

// Each use is checked by itself, so a picture shown in two places is loaded again and measured
// against both items.
TEST(ShippedPictures, EveryNamedPictureIsShippedLoadsAndFitsItsItem) {
    REQUIRE_WX();
    // Has to come before the first load, since the pictures are to be found in this bundle.
    ToolkitSetBundlePathOverride(Bundle());
    const std::vector<PictureUse> uses = AllPictureUses();
    // Without this, model files that no longer match the name or the pattern would drop out
    // unnoticed and the test would still pass.
    ASSERT_FALSE(ModelPictures().empty());
    for (const PictureUse& u : uses) {
        SCOPED_TRACE(u.where + ", picture " + std::to_string(u.id));
        // Both appearances are loaded, so a picture that fails or is too large in only one of them
        // is found.
        for (const bool dark : {false, true}) {
            ToolkitSetDarkOverride(dark);
            const wxBitmap picture = ToolkitLoadPicture(nullptr, u.id);
            // Ends the test at the first picture that does not load, as its size could not be
            // read.
            ASSERT_TRUE(picture.IsOk()) << (dark ? "dark" : "light") << " appearance";
            if (u.width > 0) {
                // Smaller pictures pass, since they are drawn centred in the item.
                EXPECT_LE(picture.GetWidth(), u.width);
                EXPECT_LE(picture.GetHeight(), u.height);
            }
        }
    }
    // An empty optional takes the override away altogether, where false would force the light
    // appearance.
    ToolkitSetDarkOverride(std::nullopt);
    ToolkitSetBundlePathOverride("");
}

// A picture of several states differs from its other states, so that the
// states show (the art view's tools were once four equal squares).
TEST(ShippedPictures, StatesAndNeighboursLookDifferent) {
    REQUIRE_WX();
    ToolkitSetBundlePathOverride(Bundle());
    // Gives the RGB bytes as one string, three for each pixel: 30 x 26 makes 2340. wxImage keeps
    // its alpha channel apart, so pictures that differ in transparency alone count as equal here.
    auto pixels = [](int32_t id) {
        wxImage image = ToolkitLoadPicture(nullptr, id).ConvertToImage();
        return std::string(reinterpret_cast<const char*>(image.GetData()),
                           static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
    };
    struct Group {
        const char* name;
        std::vector<int32_t> ids;
    };
    // Only pictures within one group are compared; an id may stand in several, as 161 does.
    const Group groups[] = {
        {"art view tools", {161, 209, 163, 165}},     {"arrow states", {161, 160, 226}},
        {"direct selection states", {209, 208, 225}}, {"read media states", {339, 340, 341}},
        {"flute directions", {609, 610, 611, 612}},   {"status lamps", {581, 582, 584, 585, 586}},
    };
    std::vector<int32_t> launcher;
    // Takes the launcher pictures numbered 700 to 799; the launcher's others are left out of the
    // comparison.
    for (int32_t id : LauncherPictureIDs())
        if (id >= 700 && id < 800) launcher.push_back(id);
    std::vector<Group> all(std::begin(groups), std::end(groups));
    all.push_back({"launcher buttons", launcher});
    for (const Group& gr : all) {
        SCOPED_TRACE(gr.name);
        // Compares each pair once, so a group of four gives six comparisons. A failure does not
        // stop the loop, and all equal pairs are reported in one run.
        for (size_t i = 0; i < gr.ids.size(); ++i)
            for (size_t j = i + 1; j < gr.ids.size(); ++j)
                EXPECT_NE(pixels(gr.ids[i]), pixels(gr.ids[j])) << gr.ids[i] << " and " << gr.ids[j];
    }
    ToolkitSetBundlePathOverride("");
}

}  // namespace
