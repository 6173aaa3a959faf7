// The schema-version comparison, also under a comma locale.
#include "JsonAccess/SchemaVersion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using JsonAccess::CheckSchemaVersion;
using JsonAccess::SchemaCheck;

// Each test calls this in the locale it has set up. "1,00" is the telling row: a parser following
// a comma locale would read it as 1, and would stop at the dot in "1.01".
void ExpectTable() {
    const std::pair<std::optional<std::string>, SchemaCheck> cases[] = {
        {"1.00", SchemaCheck::Supported}, {"1.0", SchemaCheck::Supported},    {"1", SchemaCheck::Supported},
        {"0.90", SchemaCheck::Supported}, {" 1.00 ", SchemaCheck::Supported}, {"1.01", SchemaCheck::Newer},
        {"2", SchemaCheck::Newer},        {"10.0", SchemaCheck::Newer},       {std::nullopt, SchemaCheck::Invalid},
        {"", SchemaCheck::Invalid},       {"abc", SchemaCheck::Invalid},      {"1,00", SchemaCheck::Invalid},
        {"1.0.0", SchemaCheck::Invalid},  {"1e1", SchemaCheck::Invalid},      {".", SchemaCheck::Invalid},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CheckSchemaVersion(text), expected) << text.value_or("(none)");
}

TEST(SchemaVersion, DecimalComparisonWithTheApplicationsVersion) { ExpectTable(); }

TEST(SchemaVersion, ProcessLocaleDoesNotChangeTheComparison) {
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    ExpectTable();
    // The locale belongs to the whole process; later tests would inherit it.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
