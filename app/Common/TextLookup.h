// Looks up user-interface texts by key. The text dictionary installs its
// lookup here; until then (and in tests) a key stands for itself, which is
// also what the dictionary gives for a key it lacks.
#pragma once

#include <functional>
#include <string>

namespace Common {

class TextLookup {
  public:
    using Source = std::function<std::string(const std::string& key)>;

    static std::string GetString(const std::string& key);
    // The text that the dictionary puts in place of its line-break escape.
    static std::string LineBreak();
    // An empty source restores the key-for-itself behaviour.
    static void SetSource(Source source);
};

}  // namespace Common
