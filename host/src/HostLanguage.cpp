// The user-interface language the host runs in: from the command line or, as
// a drawing host does, from the user's locale.
#include <cctype>
#include <cstdlib>

#include "ArtHost.h"

namespace arthost {

bool Host::normalizeLanguage(const std::string& code, std::string& out) {
    // A bare language takes the region the host's own language lists pair it with.
    static const std::pair<const char*, const char*> regions[] = {
        {"en", "en_US"}, {"ja", "ja_JP"}, {"de", "de_DE"}, {"fr", "fr_FR"}, {"it", "it_IT"}, {"es", "es_ES"},
        {"nl", "nl_NL"}, {"pt", "pt_BR"}, {"ru", "ru_RU"}, {"zh", "zh_CN"}, {"ko", "ko_KR"}, {"pl", "pl_PL"}};
    std::string c = code;
    for (char& ch : c)
        if (ch == '-') ch = '_';
    auto letters = [&](size_t from, size_t n, bool upper) {
        for (size_t i = from; i < from + n; ++i)
            if (!std::isalpha(static_cast<unsigned char>(c[i])) ||
                (upper ? !std::isupper(static_cast<unsigned char>(c[i]))
                       : !std::islower(static_cast<unsigned char>(c[i]))))
                return false;
        return true;
    };
    if (c.size() == 2 && letters(0, 2, false)) {
        for (const auto& [language, full] : regions)
            if (c == language) {
                out = full;
                return true;
            }
        return false;
    }
    if (c.size() == 5 && c[2] == '_' && letters(0, 2, false) && letters(3, 2, true)) {
        out = c;
        return true;
    }
    return false;
}

std::string Host::languageFromLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string locale = v;
        // "ja_JP.UTF-8", "de_DE@euro": the language and region only.
        locale = locale.substr(0, locale.find_first_of(".@"));
        std::string out;
        if (normalizeLanguage(locale, out)) return out;
        // "C", "POSIX" and other set values end the search as the C library does.
        break;
    }
    return "en_US";
}

}  // namespace arthost
