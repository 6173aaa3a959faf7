// Every text tag a dialog layout, a menu table or the launcher's tips use has
// an entry in both shipped language files, so no dialog shows a raw tag or
// falls back to English in Japanese.
#include "ToolkitTestSupport.h"

#include "conditions/ModelInformation.h"
#include "core/Language.h"
#include "entry/Launcher.h"
#include "toolkit/DialogLayout.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<std::string> TagsOf(const char* file, const char* encoding) {
    std::vector<LanguageEntry> entries;
    EXPECT_EQ(
        ReadLanguageFile((std::string(TRV_DATA_DIR) + "/plugin/Language/" + file).c_str(), false, entries, encoding), 0)
        << file;
    std::set<std::string> tags;
    for (const LanguageEntry& e : entries)
        if (e.Text[0]) tags.insert(e.Tag);
    return tags;
}

bool IsTag(const std::string& s) { return s.size() > 3 && s.front() == '<' && s[1] == 'k' && s.back() == '>'; }

struct TagUse {
    std::string tag, where;
};

std::vector<TagUse> UsedTags() {
    std::vector<TagUse> uses;
    for (DialogID d = 0; d <= kDialogIDMax; ++d) {
        const std::string layout = "layout " + std::to_string(d);
        if (sDialogCaption[d] && IsTag(sDialogCaption[d])) uses.push_back({sDialogCaption[d], layout + " caption"});
        const DialogItemRecord* records = sDialogItemList[d];
        for (int i = 0; records && records[i].itemID != -1; ++i)
            if (records[i].textTag && IsTag(records[i].textTag))
                uses.push_back({records[i].textTag, layout + " item " + std::to_string(records[i].itemID)});
    }
    for (int32_t code = 0; code < 1000; ++code) {
        std::vector<std::string> entries;
        if (!MenuTableOf(code, entries)) continue;
        for (const std::string& e : entries)
            if (IsTag(e)) uses.push_back({e, "menu " + std::to_string(code)});
    }
    for (const char* tip : LauncherTipTags()) uses.push_back({tip, "launcher tip"});
    return uses;
}

TEST(LayoutTags, EveryUsedTagHasAnEntryInBothLanguages) {
    const std::vector<TagUse> uses = UsedTags();
    ASSERT_FALSE(uses.empty());
    const struct {
        const char* file;
        const char* encoding;
    } languages[] = {{"MacEnglish.tfd", "MACINTOSH"}, {"MacJapanese.tfd", "CP932"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.file);
        const std::set<std::string> tags = TagsOf(language.file, language.encoding);
        ASSERT_FALSE(tags.empty());
        for (const TagUse& u : uses) EXPECT_TRUE(tags.count(u.tag)) << u.tag << " (" << u.where << ")";
    }
}

// The command languages of every shipped model file are shown by their
// texts in the setup dialog's popup, never as the raw tags the files hold.
TEST(LayoutTags, EveryCommandLanguageOfTheShippedModelsHasATextInBothLanguages) {
    std::set<std::string> commands;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TRV_DATA_DIR) + "/plugin/QVInfo")) {
        const std::string name = entry.path().filename().string();
        if (name.find("MachineInfo.json") == std::string::npos) continue;
        auto info = std::make_unique<QVMachineInformation>();
        ASSERT_EQ(ReadMachineInformation(entry.path().c_str(), info.get()), kInfoReadOK) << name;
        for (const auto& command : info->CommandList)
            if (command.Tag[0]) commands.insert(command.Tag);
    }
    ASSERT_GE(commands.size(), 5u);
    for (const auto& [file, encoding] :
         {std::pair{"MacEnglish.tfd", "MACINTOSH"}, std::pair{"MacJapanese.tfd", "CP932"}}) {
        SCOPED_TRACE(file);
        const std::set<std::string> tags = TagsOf(file, encoding);
        for (const std::string& command : commands) EXPECT_TRUE(tags.count(command)) << command;
    }
}

// Texts shared by several dialogs say only what holds for all of them: the
// offset label is also a roll cutter's blade offset, and the open-path
// caution also comes for a whole-document plot.
TEST(LayoutTags, SharedTextsDoNotNameOneCase) {
    const struct {
        const char* file;
        const char* encoding;
        const char* tag;
        const char* wrong;
    } cases[] = {
        {"MacEnglish.tfd", "MACINTOSH", "<kOffsetText>", "Camera"},
        {"MacJapanese.tfd", "CP932", "<kOffsetText>", "\x83\x4a\x83\x81\x83\x89"},  // "camera" in CP932
        {"MacEnglish.tfd", "MACINTOSH", "<kOpenPathMsg>", "selection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.tag);
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((std::string(TRV_DATA_DIR) + "/plugin/Language/" + c.file).c_str(), false, entries,
                                   c.encoding),
                  0);
        int found = 0;
        for (const LanguageEntry& e : entries) {
            if (std::string(e.Tag) != c.tag) continue;
            ++found;
            EXPECT_EQ(std::string(e.Text).find(c.wrong), std::string::npos) << e.Section << ": " << e.Text;
        }
        EXPECT_GT(found, 0);
    }
}

}  // namespace
