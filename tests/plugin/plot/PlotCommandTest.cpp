// The command table against the fixture read out of the reference table text,
// and the choice of the dialect column.
#include "plot/PlotCommand.h"

#include "core/Globals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns the fixture's escapes (\r, \n, \x03) into bytes.
std::string Unescape(const std::string& s) {
    std::string out;
    // Walks the text once. A backslash takes the next character with it, and a lone backslash at
    // the very end has no partner, so it is copied as it stands.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        if (c == 'r') {
            out += '\r';
        } else if (c == 'n') {
            // Both hex digits must lie inside the string: with i on the 'x', they sit at i + 1 and
            // i + 2. For \x03 the substring "03" parses to 3 and i then moves past both digits.
            out += '\n';
        } else if (c == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // The failure is recorded but the loop goes on, and the unknown pair adds nothing to
            // the result.
            ADD_FAILURE() << "unknown escape in fixture: " << s;
        }
    }
    return out;
}

// One line of the fixture: the table row number, then one cell per dialect column. The cells stay
// escaped, so a comparison has to pass them through Unescape first.
struct FixtureRow {
    int row;
    std::vector<std::string> cells;  // five, escapes kept
};

// Splits each line at tabs into a row number and its cells. A file that cannot be opened gives an
// empty vector, which the row count check in the calling test reports. Each line must start with a
// number, since std::stoi throws on anything else, an empty line included.
std::vector<FixtureRow> ReadFixture() {
    std::ifstream in(std::string(TRV_FIXTURES_DIR) + "/plot/command_table.tsv");
    std::vector<FixtureRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        FixtureRow r;
        std::vector<std::string> fields;
        std::string field;
        std::istringstream ls(line);
        while (std::getline(ls, field, '\t')) fields.push_back(field);
        while (fields.size() < 6) fields.push_back("");  // trailing empty cells
        r.row = std::stoi(fields[0]);
        // Everything after the row number is copied, not just five fields, so a line with a
        // surplus tab yields more cells and fails the size check in the test.
        r.cells.assign(fields.begin() + 1, fields.end());
        rows.push_back(r);
    }
    return rows;
}

TEST(PlotCommandTable, EveryCellMatchesTheReferenceTable) {
    const auto rows = ReadFixture();
    // The sizes are asserted before the loops because a fixture and a table of different lengths
    // cannot be compared cell by cell, and r.cells[col] is not bounds checked.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kCommandRowCount));
    for (const auto& r : rows) {
        ASSERT_EQ(r.cells.size(), 5u) << "row " << r.row;
        for (short col = 0; col < kCommandColumnCount; ++col) {
            const std::string& expected = r.cells[col];
            std::string_view cell = CommandTblCell(static_cast<short>(r.row), col);
            // The fixture holds the word "binary" instead of the bytes for these cells. The marker
            // is accepted in rows 66 to 68 only, so it cannot hide a text cell elsewhere from the
            // comparison.
            if (expected == "binary") {
                EXPECT_TRUE(r.row >= 66 && r.row <= 68) << "row " << r.row;
                continue;  // checked byte by byte below
            }
            EXPECT_EQ(std::string(cell), Unescape(expected)) << "row " << r.row << " column " << col;
            // Every cell reads as a C string of its own length.
            EXPECT_EQ(std::char_traits<char>::length(cell.data()), cell.size()) << "row " << r.row << " column " << col;
        }
    }
}

// These cells contain zero bytes or bytes above 0x7F, so the expected strings are built with an
// explicit length. Without it "GT\x01\x00" would end after three bytes. The third case is 4 bytes
// plus 17 zeros, 21 in all.
TEST(PlotCommandTable, BinaryRowsKeepTheirFixedLengths) {
    const struct {
        short row;
        std::string bytes;
    } cases[] = {
        {kCommandPrintCutStart, std::string("GT\x01\x80", 4)},
        {kCommandPrintCutEnd, std::string("GT\x01\x00", 4)},
        {kCommandAutoRemote, std::string("GR\x12\x01", 4) + std::string(17, '\0')},
    };
    for (const auto& c : cases) {
        // The two columns must hold identical bytes; the other three dialects must have nothing in
        // these rows.
        for (short col : {kCommandZRL2c, kCommandZRL3c}) {
            std::string_view cell = CommandTblCell(c.row, col);
            EXPECT_EQ(std::string(cell), c.bytes) << "row " << c.row << " column " << col;
        }
        for (short col : {kCommandZRL1c, kCommandTrotec, kCommandGCode})
            EXPECT_TRUE(CommandTblCell(c.row, col).empty()) << "row " << c.row << " column " << col;
    }
}

TEST(PlotCommandTable, TerminatorPerDialect) {
    EXPECT_EQ(CommandTblCell(kCommandTerminator, kCommandZRL2c), ";");
    EXPECT_EQ(CommandTblCell(kCommandTerminator, kCommandZRL3c), ";");
    EXPECT_EQ(CommandTblCell(kCommandTerminator, kCommandZRL1c), "\x03");
    EXPECT_EQ(CommandTblCell(kCommandTerminator, kCommandTrotec), "\r");
    EXPECT_EQ(CommandTblCell(kCommandTerminator, kCommandGCode), "\n");
}

TEST(PlotCommandTable, OutOfRangeGivesTheEmptyText) {
    // Steps over each edge by one: before the first row, past the last row 113, past the last
    // column 4 and before the first column.
    for (auto [row, col] : {std::pair<short, short>{-1, 0}, {114, 0}, {0, 5}, {0, -1}}) {
        std::string_view cell = CommandTblCell(row, col);
        // A default string_view has a null data pointer and would also count as empty. The pointer
        // is checked separately because cells are handed to C functions such as snprintf through
        // data().
        ASSERT_NE(cell.data(), nullptr);
        EXPECT_TRUE(cell.empty()) << row << "," << col;
    }
}

// The match is exact. A trailing space, missing angle brackets or lower case letters all end in
// the ZRL2c column, as does an empty setting.
TEST(PlotCommandTable, ColumnFromCommandLanguage) {
    const struct {
        const char* language;
        short column;
    } cases[] = {
        {"<ZRL-Ic>", kCommandZRL1c},   {"<Trotec_HP-GL>", kCommandTrotec}, {"<G_Code>", kCommandGCode},
        {"<ZRL-IIIc>", kCommandZRL3c}, {"<ZRL-IIc>", kCommandZRL2c},       {"<Gravo_HP-GL>", kCommandZRL2c},
        {"", kCommandZRL2c},           {"<ZRL-IIIc> ", kCommandZRL2c},     {"ZRL-IIIc", kCommandZRL2c},
        {"<zrl-iiic>", kCommandZRL2c},
    };
    for (const auto& c : cases) EXPECT_EQ(GetCommandIndexForLanguage(c.language), c.column) << '"' << c.language << '"';
}

// Where a command exists only in one dialect, formatting the others' cells
// gives nothing to send.
TEST(PlotCommandTable, RowsOfOneDialectOnly) {
    // Rows 108 and 111 are left out of the run on purpose of the list: only the rows named here
    // are held to the one-dialect rule.
    for (short row : {3, 102, 103, 104, 105, 106, 107, 109, 110, 112, 113}) {
        EXPECT_FALSE(CommandTblCell(row, kCommandZRL3c).empty()) << row;
        for (short col : {kCommandZRL2c, kCommandZRL1c, kCommandTrotec, kCommandGCode})
            EXPECT_TRUE(CommandTblCell(row, col).empty()) << row << "," << col;
    }
}

// The cell itself is the format string, so the arguments must agree with its conversions in number
// and type. Row 24 takes two integers: 12 and 3 fill the FS part, while the JG2 before it is fixed
// text.
TEST(PlotCommandTable, TwoCommandCellsFormatBothCommands) {
    char buf[64];
    snprintf(buf, sizeof buf, CommandTblCell(24, kCommandZRL3c).data(), 12, 3);
    EXPECT_STREQ(buf, "JG2;FS12,3;");
    snprintf(buf, sizeof buf, CommandTblCell(53, kCommandZRL3c).data(), -15);
    EXPECT_STREQ(buf, "JG1;JZ-15;");
}

// A pattern re-reads what its partner row wrote.
TEST(PlotCommandTable, PatternsReadBackTheirPartnerRows) {
    char buf[64];
    for (short col : {kCommandZRL2c, kCommandZRL3c, kCommandZRL1c}) {
        snprintf(buf, sizeof buf, CommandTblCell(4, col).data(), 1234.5, -7.25);
        float x = 0, y = 0;
        // The targets are floats, while the printing side was given doubles. A result of 2 shows
        // that both numbers were found; the assert keeps x and y from being compared after a
        // partial read.
        ASSERT_EQ(sscanf(buf, CommandTblCell(5, col).data(), &x, &y), 2) << col;
        EXPECT_FLOAT_EQ(x, 1234.5f);
        EXPECT_FLOAT_EQ(y, -7.25f);
    }
    // In the Trotec column the pair tested is rows 33 and 34, with whole numbers, which a float
    // holds exactly and which can therefore be compared with plain equality.
    snprintf(buf, sizeof buf, CommandTblCell(33, kCommandTrotec).data(), 100.0, 200.0);
    float x = 0, y = 0;
    ASSERT_EQ(sscanf(buf, CommandTblCell(34, kCommandTrotec).data(), &x, &y), 2);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 200.0f);
}

}  // namespace

namespace {

// The current dialect is read from the setting on every call.
TEST(PlotCommandTable, CurrentDialectFollowsTheSetting) {
    // The global pointer is borrowed for this test. The checks below are EXPECT ones, which carry
    // on after a failure, so the restoring line is reached; an ASSERT would return early and leave
    // g pointing at a freed block.
    Globals* saved = g;
    auto globals = std::make_unique<Globals>();
    g = globals.get();
    const struct {
        const char* language;
        std::string terminator;
        size_t autoRemoteBytes;
    } cases[] = {
        {"<ZRL-Ic>", "\x03", 0}, {"<G_Code>", "\n", 0},      {"<Trotec_HP-GL>", "\r", 0},
        {"<ZRL-IIIc>", ";", 21}, {"<Gravo_HP-GL>", ";", 21}, {"", ";", 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::snprintf(g->Command, sizeof g->Command, "%s", c.language);
        EXPECT_EQ(std::string(CommandTbl(kCommandTerminator)), c.terminator);
        // The size has to come from the byte view: read as a C string, the 21 bytes would seem to
        // end at the first zero, after 4.
        EXPECT_EQ(CommandTblBytes(kCommandAutoRemote).size(), c.autoRemoteBytes);
        EXPECT_NE(CommandTbl(-1), nullptr);
        // The row count is the first index past the end, and it must give an empty string, not a
        // null pointer.
        EXPECT_STREQ(CommandTbl(kCommandRowCount), "");
    }
    g = saved;
}

}  // namespace
