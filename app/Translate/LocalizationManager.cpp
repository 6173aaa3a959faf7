/*
 * Loads one XML text file into a key-to-text map and answers lookups from it. SetCulture turns a
 * language into a code, and LoadResources finds the file for that code, parses it and swaps the
 * finished map in under the state mutex. GetString takes a shared pointer to the current map under
 * the same mutex and then searches it without the lock, so a reload does not disturb a lookup
 * under way. LoadResources also registers GetString as the source of Common::TextLookup, which
 * ties that class to this dictionary.
 */
#include "Translate/LocalizationManager.h"

#include <filesystem>
#include <mutex>
#include <stdexcept>

#include <pugixml.hpp>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "Common/Utility.h"

namespace fs = std::filesystem;

namespace Translate {

namespace {

constexpr const char* FilePrefix = "Texts.";
constexpr const char* FileSuffix = ".xml";

// The dictionary is built whole, then installed by one assignment; readers keep
// the map they took alive, so they never see a partial one.
std::mutex& stateMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const LocalizationManager::Dictionary>& current() {
    static std::shared_ptr<const LocalizationManager::Dictionary> dict =
        std::make_shared<LocalizationManager::Dictionary>();
    return dict;
}
std::string& folderOverride() {
    static std::string folder;
    return folder;
}

std::shared_ptr<const LocalizationManager::Dictionary> snapshot() {
    std::lock_guard lock(stateMutex());
    return current();
}

// However often the language is loaded, the source is set once per process.
void installLookup() {
    static std::once_flag once;
    std::call_once(once, [] { Common::TextLookup::SetSource(&LocalizationManager::GetString); });
}

std::string exeFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

void LocalizationManager::SetCulture(Language language) { LoadResources(GetStr(language)); }

std::string LocalizationManager::GetStr(Language language) { return language == Language::English ? "EN" : "JP"; }

// The code "EN" gives "Texts.EN.xml".
std::string LocalizationManager::FileNameFor(const std::string& code) {
    return std::string(FilePrefix) + code + FileSuffix;
}

// The external data folder of the application; where it has no text files (a
// build tree, whose bin folder has no bundle around it), the "texts" folder
// laid out beside the executable's folder.
std::string LocalizationManager::TextFolder() {
    {
        // The inner block frees the lock before the file system is searched below.
        std::lock_guard lock(stateMutex());
        if (!folderOverride().empty()) return folderOverride();
    }
    const std::string external = Common::Utility::GetAppExternalFileDir();
    std::error_code ec;
    if (!external.empty() && fs::exists(fs::path(external) / DefaultFileName, ec)) return external;
    const std::string exe = exeFolder();
    if (!exe.empty()) {
        // An executable at /a/bin/app leads to /a/share/Ravlin/texts.
        const fs::path beside = fs::path(exe).parent_path() / "share" / "Ravlin" / "texts";
        if (fs::exists(beside / DefaultFileName, ec)) return beside.string();
    }
    // Neither place holds the default file, so the external folder is returned even if empty; the
    // later load then fails and is logged.
    return external;
}

void LocalizationManager::SetTextFolder(const std::string& folder) {
    std::lock_guard lock(stateMutex());
    folderOverride() = folder;
}

void LocalizationManager::Reset() {
    std::lock_guard lock(stateMutex());
    current() = std::make_shared<Dictionary>();
}

void LocalizationManager::LoadResources(const std::string& code) {
    installLookup();
    try {
        const fs::path folder = TextFolder();
        fs::path path = folder / FileNameFor(code);
        std::error_code ec;
        if (!fs::exists(path, ec)) path = folder / DefaultFileName;
        Common::LogOut::Instance().LogInfo("Text file: " + path.string());
        // Parsing comes before the lock, so readers do not wait for the file. If it throws, the
        // swap is not reached and the previous dictionary stays in use.
        auto dict = std::make_shared<const Dictionary>(LoadResxFile(path.string()));
        std::lock_guard lock(stateMutex());
        current() = std::move(dict);
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
    }
}

LocalizationManager::Dictionary LocalizationManager::LoadResxFile(const std::string& path) {
    Dictionary dict;
    pugi::xml_document doc;
    // pugixml neither loads DTDs nor expands external entities.
    const pugi::xml_parse_result result = doc.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw std::runtime_error("Text file " + path + " could not be read: " + result.description());
    for (const pugi::xpath_node& node : doc.select_nodes("//data")) {
        const pugi::xml_node data = node.node();
        const std::string key = data.attribute("name").value();
        if (key.empty()) continue;
        std::string text;
        if (const pugi::xml_node value = data.child("value")) {
            // All character data inside, untrimmed, as the reader delivers it.
            for (const pugi::xpath_node& part : value.select_nodes(".//text()")) text += part.node().value();
        }
        // An entry without a "value" child is stored as empty text, which differs from a missing
        // key. Of two entries with the same name, the later one wins.
        dict[key] = std::move(text);
    }
    return dict;
}

std::string LocalizationManager::GetString(const std::string& key) {
    const auto dict = snapshot();
    const auto it = dict->find(key);
    if (it == dict->end()) return key;
    std::string text = it->second;
    const std::string escape = LineBreakEscape;
    const std::string lineBreak = Common::TextLookup::LineBreak();
    // Stepping past the inserted break keeps the search from looking at it again. With a
    // one-character break, the four characters a, backslash, n, b become three, and the search
    // resumes at b, position 2.
    for (std::size_t pos = 0; (pos = text.find(escape, pos)) != std::string::npos; pos += lineBreak.size())
        text.replace(pos, escape.size(), lineBreak);
    return text;
}

}  // namespace Translate
