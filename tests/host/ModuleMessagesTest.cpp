// Loading a plug-in module and the messages the host sends it: start-up,
// menus, notifications, Unload/Reload of the globals, and undo of a command.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>

#include "AIArt.h"
#include "AILayer.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "AIPath.h"
#include "AITool.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "SPInterface.h"
#include "SPPlugins.h"
#include "support/TempDir.h"

namespace {

// Drives a small recording plug-in through the host and checks what reaches it and what it does in
// return. The fixture resets the module, loads it and sends the start-up message before each test,
// in that order, so that logs and counters begin afresh. Tests then run menu commands, send
// notifications or call the host's suites as a plug-in would. Effects are read from the host's
// alerts and menu tree, from the document's SVG text, and from a log that the module itself keeps.
std::string moduleLog() {
    // RTLD_NOLOAD gives a handle only if the module is already in the process, so this reads the
    // very copy the host is running and never loads one. The handle still counts as a reference,
    // which dlclose gives back.
    void* dl = dlopen(TRV_HOST_TEST_BUNDLE "/Contents/MacOS/RecordingModule.so", RTLD_NOW | RTLD_NOLOAD);
    if (!dl) return "<module not loaded>";
    auto log = reinterpret_cast<const char* (*)()>(dlsym(dl, "RecordingModuleLog"));
    // Copied into a string before the handle is closed, as the text belongs to the module.
    std::string s = log ? log() : "<no log>";
    dlclose(dl);
    return s;
}
// Clears what an earlier test in the same process may have left in a module that is still loaded.
// If it is not loaded there is nothing to clear, and the function returns quietly.
void resetModule() {
    void* dl = dlopen(TRV_HOST_TEST_BUNDLE "/Contents/MacOS/RecordingModule.so", RTLD_NOW | RTLD_NOLOAD);
    if (!dl) return;
    if (auto reset = reinterpret_cast<void (*)()>(dlsym(dl, "RecordingModuleReset"))) reset();
    dlclose(dl);
}

class ModuleMessages : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so tests can use plugin_ without
    // checking it. Loading and starting are separate steps, and it is the second that puts the
    // first entry in the module's log.
    void SetUp() override {
        resetModule();
        std::string error;
        plugin_ = host_.loadPlugin(TRV_HOST_TEST_BUNDLE, error);
        ASSERT_NE(plugin_, nullptr) << error;
        ASSERT_EQ(host_.startup(plugin_), kNoErr);
    }
    trvtest::TempHome home_;
    arthost::Host host_;
    SPPluginRef plugin_ = nullptr;
};

TEST_F(ModuleMessages, PluginFileSpecificationIsTheBundleDirectory) {
    auto* plugins = host_.suiteAs<SPPluginsSuite>(kSPPluginsSuite, kSPPluginsSuiteVersion);
    char path[1024];
    ASSERT_EQ(plugins->GetPluginFileSpecification(plugin_, path, sizeof path), kNoErr);
    EXPECT_EQ(std::string(path), TRV_HOST_TEST_BUNDLE);
    // Eight bytes can't hold the bundle's path. The suite must say so with an error, not hand back
    // a shortened path.
    char tiny[8];
    EXPECT_EQ(plugins->GetPluginFileSpecification(plugin_, tiny, sizeof tiny), kBufferTooSmallErr);
}

// Two failures in turn: first the bundle has its folders but no module file, then the file is
// there but is no loadable library. The module's name follows the bundle's, so Fake.aip is
// expected to hold Fake.so.
TEST_F(ModuleMessages, LoadErrorsCarryTheLoadersText) {
    trvtest::TempDir dir;
    auto bundle = dir.path() / "Fake.aip";
    std::filesystem::create_directories(bundle / "Contents/MacOS");
    std::string error;
    EXPECT_EQ(host_.loadPlugin(bundle, error), nullptr);
    EXPECT_NE(error.find("Fake.so"), std::string::npos) << error;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next load.
    std::ofstream(bundle / "Contents/MacOS/Fake.so") << "not an ELF file";
    EXPECT_EQ(host_.loadPlugin(bundle, error), nullptr);
    EXPECT_NE(error.find("Fake.so"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot load plug-in"), std::string::npos) << error;
}

TEST_F(ModuleMessages, MenusNotifiersAndCommandsReachThePlugin) {
    std::string tree = host_.menuTree();
    EXPECT_NE(tree.find("group \"Test Group\" near \"Export Document\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("item \"Test Alert\" text \"Show Alert\" enabled"), std::string::npos) << tree;
    EXPECT_NE(tree.find("item \"Test Disabled\" text \"Never\" disabled"), std::string::npos) << tree;
    EXPECT_NE(tree.find("item \"Test Check\" text \"Check Me\" enabled key F+2"), std::string::npos) << tree;

    EXPECT_EQ(host_.notify(kAIApplicationStartedNotifier), kNoErr);
    EXPECT_EQ(host_.runMenu("Test Alert"), kNoErr);
    EXPECT_EQ(host_.runMenu("Test Check"), kNoErr);
    // The plug-in's own error code comes back to the caller unchanged.
    EXPECT_EQ(host_.runMenu("Test Fail"), 1234);
    // A disabled item and an unknown one are refused with different errors, and neither reaches
    // the plug-in: the log below has three menu entries, for Test Alert, Test Check and Test Fail.
    EXPECT_EQ(host_.runMenu("Test Disabled"), kSPBadParameterError);
    EXPECT_EQ(host_.runMenu("No Such Item"), kNotFoundErr);
    // One alert from the notification and one from Test Alert. The other commands raise none.
    std::vector<arthost::AlertRecord> expected = {{"message", "application started"}, {"message", "command 1"}};
    EXPECT_EQ(host_.alerts(), expected);
    // Starts as false, so the check also fails if the item is not in the list.
    bool checked = false;
    for (const auto& m : host_.menuItems())
        if (m.keyName == "Test Check") checked = m.checked;
    EXPECT_TRUE(checked);
    EXPECT_EQ(moduleLog(), "SP Interface/Startup;AI Notifier/AI Notify;AI Menu/AI Go;AI Menu/AI Go;AI Menu/AI Go;");
}

// Runs a command on either side of an unload and reload. The block of globals must keep its
// address while the plug-in is unloaded, and the counter in it must go on from 1 to 2.
TEST_F(ModuleMessages, GlobalsSurviveUnloadAndReload) {
    ASSERT_EQ(host_.runMenu("Test Alert"), kNoErr);
    void* globals = host_.pluginGlobals(plugin_);
    ASSERT_NE(globals, nullptr);
    ASSERT_EQ(host_.unload(plugin_), kNoErr);
    EXPECT_EQ(host_.pluginGlobals(plugin_), globals);
    ASSERT_EQ(host_.reload(plugin_), kNoErr);
    ASSERT_EQ(host_.runMenu("Test Alert"), kNoErr);
    // The command counter lives in the host block: the second command is number 2.
    ASSERT_EQ(host_.alerts().size(), 2u);
    EXPECT_EQ(host_.alerts()[1].text, "command 2");
}

TEST_F(ModuleMessages, UndoRestoresTheDocumentAndKeepsOldHandles) {
    std::string error;
    ASSERT_TRUE(host_.openDocument(std::string(TRV_FIXTURES_DIR) + "/host/two-layers.svg", error)) << error;
    arthost::Document* doc = host_.document();
    auto* layers = host_.suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
    auto* art = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    // These handles are taken before the command runs, to find out later whether undo leaves them
    // usable.
    AILayerHandle top = nullptr;
    ASSERT_EQ(layers->GetNthLayer(0, &top), kNoErr);
    AIArtHandle root = nullptr, contour = nullptr;
    ASSERT_EQ(art->GetFirstArtOfLayer(top, &root), kNoErr);
    ASSERT_EQ(art->GetArtFirstChild(root, &contour), kNoErr);
    const std::string before = arthost::writeSvgDocument(*doc);

    ASSERT_EQ(host_.runMenu("Test Modify"), kNoErr);
    ASSERT_EQ(doc->layers().size(), 3u);
    // Handles to what the command added are fetched while it still exists; after the undo they
    // serve as the stale ones.
    AILayerHandle added = nullptr;
    ASSERT_EQ(layers->GetLayerByTitle("Added", &added), kNoErr);
    AIArtHandle addedRoot = nullptr, addedPath = nullptr;
    ASSERT_EQ(art->GetFirstArtOfLayer(added, &addedRoot), kNoErr);
    ASSERT_EQ(art->GetArtFirstChild(addedRoot, &addedPath), kNoErr);
    EXPECT_TRUE(doc->modified);

    ASSERT_TRUE(host_.undo());
    EXPECT_EQ(arthost::writeSvgDocument(*doc), before);
    // Undo takes back the modified flag together with the content.
    EXPECT_FALSE(doc->modified);
    AIBoolean valid = false;
    // ValidArt succeeds for live and dead handles alike and answers through the flag. The flag is
    // true after this call, so the false that follows must have been written by the second one.
    EXPECT_EQ(art->ValidArt(contour, &valid), kNoErr);
    EXPECT_TRUE(valid) << "art from before the command stays usable";
    EXPECT_EQ(art->ValidArt(addedPath, &valid), kNoErr);
    EXPECT_FALSE(valid) << "art the command made is gone";
    char title[32];
    // Unlike ValidArt, an ordinary call on a removed layer returns the error itself.
    EXPECT_EQ(layers->GetLayerTitle(added, title, sizeof title), kBadHandleErr);
    EXPECT_EQ(layers->GetLayerTitle(top, title, sizeof title), kNoErr);
    EXPECT_STREQ(title, "Cut");
    EXPECT_FALSE(host_.undo()) << "one command, one undo";
}

TEST_F(ModuleMessages, OnlyACommandThatChangesTheDocumentIsAnUndoStep) {
    std::string error;
    ASSERT_TRUE(host_.openDocument(std::string(TRV_FIXTURES_DIR) + "/host/two-layers.svg", error)) << error;
    arthost::Document* doc = host_.document();
    const std::string opened = arthost::writeSvgDocument(*doc);
    // Commands that leave the document as it was record nothing and copy nothing:
    // one that only reads, and one that works on copies and takes itself back, as a plot does.
    for (const char* command : {"Test Alert", "Test Work Copy"}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(host_.runMenu(command), kNoErr);
        EXPECT_EQ(arthost::writeSvgDocument(*doc), opened);
        EXPECT_FALSE(host_.undo());
        // The count of copies shows that the host did no copying at all, which a failed undo alone
        // would not tell.
        EXPECT_EQ(doc->undoCopies(), 0u);
    }
    ASSERT_EQ(host_.notify(kAIApplicationStartedNotifier), kNoErr);
    EXPECT_FALSE(host_.undo()) << "a notification that changed nothing";
    // After a command that changed something, the ones that changed nothing leave its step in place.
    ASSERT_EQ(host_.runMenu("Test Modify"), kNoErr);
    const std::string modified = arthost::writeSvgDocument(*doc);
    // Makes sure the command did change something, as the rest of the test depends on there being
    // a step to undo.
    ASSERT_NE(modified, opened);
    ASSERT_EQ(host_.runMenu("Test Work Copy"), kNoErr);
    EXPECT_EQ(arthost::writeSvgDocument(*doc), modified);
    ASSERT_EQ(host_.runMenu("Test Alert"), kNoErr);
    // One undo must lead straight back to the opened document, although two commands that changed
    // nothing ran after the one that did.
    ASSERT_TRUE(host_.undo());
    EXPECT_EQ(arthost::writeSvgDocument(*doc), opened);
    EXPECT_FALSE(host_.undo()) << "one command, one undo";
}

TEST_F(ModuleMessages, StaleAndForeignHandlesAreRefusedNotFollowed) {
    host_.newDocument();
    auto* art = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    auto* path = host_.suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
    AIArtHandle p = nullptr, g = nullptr;
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &p), kNoErr);
    ASSERT_EQ(art->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &g), kNoErr);
    int32_t n = -1;
    EXPECT_EQ(path->GetPathSegmentCount(g, &n), kWrongArtTypeErr);
    // A group placed inside itself would make a loop in the art tree.
    EXPECT_EQ(art->ReorderArt(g, kPlaceInsideOnTop, g), kBadParameterErr);
    AIPathSegment seg{};
    // The new path has no segments, so reading the first one is out of range, and so is inserting
    // at index 1, past the end.
    EXPECT_EQ(path->GetPathSegments(p, 0, 1, &seg), kBadParameterErr);
    EXPECT_EQ(path->InsertPathSegments(p, 1, 1, &seg), kBadParameterErr);
    ASSERT_EQ(art->DisposeArt(p), kNoErr);
    EXPECT_EQ(path->GetPathSegmentCount(p, &n), kBadHandleErr);
    int dummy = 0;
    // The address of a local variable, which the host never gave out as a handle.
    EXPECT_EQ(art->DisposeArt(reinterpret_cast<AIArtHandle>(&dummy)), kBadHandleErr);
    host_.closeDocument();
    // The suite pointer outlives the document: the call still works and reports that no document
    // is open.
    EXPECT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &p), kNoDocumentErr);
}

}  // namespace

namespace {

// Goes through the sequence a sender has to follow: find the item and its owner, set up the
// message data, send, then empty the data.
TEST_F(ModuleMessages, InterfaceSuiteSendsAMenuCommandToAnotherPlugin) {
    auto* menu = host_.suiteAs<AIMenuSuite>(kAIMenuSuite, kAIMenuSuiteVersion);
    auto* iface = host_.suiteAs<SPInterfaceSuite>(kSPInterfaceSuite, kSPInterfaceSuiteVersion);
    // Find the item by key from the first, and its owner, as a caller in another plug-in would.
    int32_t count = 0;
    ASSERT_EQ(menu->CountMenuItems(&count), kNoErr);
    AIMenuItemHandle item = nullptr;
    for (int32_t i = 0; i < count && !item; ++i) {
        AIMenuItemHandle it = nullptr;
        const char* key = nullptr;
        ASSERT_EQ(menu->GetNthMenuItem(i, &it), kNoErr);
        ASSERT_EQ(menu->GetItemKeyName(it, &key), kNoErr);
        if (std::string(key) == "Test Alert") item = it;
    }
    ASSERT_NE(item, nullptr);
    SPPluginRef owner = nullptr;
    ASSERT_EQ(menu->GetMenuItemPlugin(item, &owner), kNoErr);
    EXPECT_EQ(owner, plugin_);

    AIMenuMessage m{};
    ASSERT_EQ(iface->SetupMessageData(owner, &m.d), kNoErr);
    m.menuItem = item;
    // Starts as an error value, so kNoErr can only be the plug-in's answer. SendMessage's own
    // return value tells something else, whether the message was delivered.
    SPErr result = -1;
    ASSERT_EQ(iface->SendMessage(owner, kCallerAIMenu, kSelectorAIGoMenuItem, &m, &result), kNoErr);
    EXPECT_EQ(result, kNoErr);
    ASSERT_EQ(iface->EmptyMessageData(owner, &m.d), kNoErr);
    EXPECT_EQ(m.d.basic, nullptr);
    ASSERT_EQ(host_.alerts().size(), 1u);
    EXPECT_EQ(host_.alerts()[0].text, "command 1");
    // The address of the message is no plug-in the host knows, so this must fail before anything
    // is sent.
    EXPECT_EQ(iface->SendMessage(reinterpret_cast<SPPluginRef>(&m), kCallerAIMenu, kSelectorAIGoMenuItem, &m, &result),
              kBadHandleErr);
}

TEST_F(ModuleMessages, MenuGroupsSubmenusAndRemoval) {
    auto* menu = host_.suiteAs<AIMenuSuite>(kAIMenuSuite, kAIMenuSuiteVersion);
    AIMenuItemHandle item = nullptr, inner = nullptr;
    AIMenuGroup group = nullptr;
    // Items and groups alike need an existing group to attach to.
    EXPECT_EQ(menu->AddMenuItem(plugin_, "X", "No Such Group", "x", 0, &item), kNotFoundErr);
    EXPECT_EQ(menu->AddMenuGroup("G", 0, "No Such Group", &group), kNotFoundErr);
    ASSERT_EQ(menu->AddMenuItem(plugin_, "Sub Item", kExportDocumentMenuGroup, "Sub", 0, &item), kNoErr);
    ASSERT_EQ(menu->AddMenuGroupAsSubMenu("Sub Group", 0, item, &group), kNoErr);
    ASSERT_EQ(menu->AddMenuItem(plugin_, "Inner", "Sub Group", "Inner", 0, &inner), kNoErr);
    EXPECT_NE(host_.menuTree().find("group \"Sub Group\" submenu of \"Sub Item\"\n  item \"Inner\""), std::string::npos)
        << host_.menuTree();
    // Removing the item that carries the submenu must take the group and its inner item with it,
    // so that handles to both items go stale.
    ASSERT_EQ(menu->RemoveMenuItem(item), kNoErr);
    EXPECT_EQ(menu->SetItemText(item, "gone"), kBadHandleErr);
    EXPECT_EQ(menu->SetItemText(inner, "gone"), kBadHandleErr) << "the submenu's items go with it";
    EXPECT_EQ(menu->GetMenuGroupByName("Sub Group", &group), kNotFoundErr);
    // The search is case-sensitive and covers the item, its text and the group, all of which begin
    // with "Sub".
    EXPECT_EQ(host_.menuTree().find("Sub"), std::string::npos);
}

TEST_F(ModuleMessages, ToolsAreNumberedAndFoundByTitle) {
    auto* tools = host_.suiteAs<AIToolSuite>(kAIToolSuite, kAIToolSuiteVersion);
    AIToolType number = 0;
    // Looking up an unknown tool is no error: the call succeeds and sets the number to kNoTool.
    ASSERT_EQ(tools->GetToolNumberFromName("Start Point", &number), kNoErr);
    EXPECT_EQ(number, kNoTool) << "not added yet";
    AIAddToolData data{"Start Point", "Set the start point", "Trevani Start Tool", 467, 467, kNoTool, kNoTool};
    AIToolHandle first = nullptr, second = nullptr;
    ASSERT_EQ(tools->AddTool(plugin_, "Start", &data, 1, &first), kNoErr);
    // At this point number still holds kNoTool from the lookup above, so both tools are added with
    // the same last two values.
    data = {"Cut Direction", "Set the direction", "Trevani Direction Tool", 473, 473, number, kNoTool};
    ASSERT_EQ(tools->AddTool(plugin_, "Direction", &data, 1, &second), kNoErr);
    ASSERT_EQ(tools->GetToolNumberFromName("Start Point", &number), kNoErr);
    AIToolType firstNumber = -1;
    ASSERT_EQ(tools->GetToolNumberFromHandle(first, &firstNumber), kNoErr);
    EXPECT_EQ(number, firstNumber);
    EXPECT_EQ(host_.toolTitles(), (std::vector<std::string>{"Start Point", "Cut Direction"}));
    // Tools are selected by the third string of their data, whereas the number lookup above uses
    // the first, the title.
    ASSERT_EQ(tools->SetSelectedToolByName("Trevani Direction Tool"), kNoErr);
    AIToolHandle selected = nullptr;
    ASSERT_EQ(tools->GetSelectedTool(&selected), kNoErr);
    EXPECT_EQ(selected, second);
    // This tool can be selected although the test never added it.
    ASSERT_EQ(tools->SetSelectedToolByName(kSelectTool), kNoErr);
    EXPECT_EQ(host_.selectedToolName(), kSelectTool);
    EXPECT_EQ(tools->SetSelectedToolByName("No Such Tool"), kNotFoundErr);
}

}  // namespace
