// The process-wide text dictionary: key -> text for the language chosen at
// start-up, read from a per-language XML text file. A key the dictionary lacks
// stands for itself, so a missing or broken text file never stops the application.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace Translate {

class LocalizationManager {
  public:
    enum class Language : int {
        English = 0,
        Japanese = 1
    };
    using Dictionary = std::unordered_map<std::string, std::string>;

    // The one hand-over language code that selects Language 1.
    static constexpr const char* JapaneseHandOverCode = "JP";
    // Written inside a stored text where a line break belongs.
    static constexpr const char* LineBreakEscape = "\\n";
    static constexpr const char* DefaultFileName = "Texts.xml";

    static void SetCulture(Language language);
    static std::string GetString(const std::string& key);
    static std::string GetStr(Language language);
    static void LoadResources(const std::string& code);
    // Throws on a file that cannot be read or is not well-formed XML.
    static Dictionary LoadResxFile(const std::string& path);
    static std::string FileNameFor(const std::string& code);

    // The folder the text files are read from (see the .cpp for the order).
    static std::string TextFolder();
    // Tests point the dictionary at a fixture folder; empty restores the default.
    static void SetTextFolder(const std::string& folder);
    // Back to the empty dictionary of a fresh process (tests).
    static void Reset();
};

}  // namespace Translate
