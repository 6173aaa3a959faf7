// The plug-in's whole wire vocabulary towards the devices: every command text
// of the five plotter dialects, side by side, with the patterns that re-read
// the spool. Callers ask for a row and get the text of the current dialect;
// they never spell a command themselves. Formatting and sending are not here.
#pragma once

#include <string_view>

// Dialect columns of the table.
enum CommandColumn : short {
    kCommandZRL2c = 0,  // default column (also the engraver dialect)
    kCommandZRL3c = 1,  // flatbed cutters
    kCommandZRL1c = 2,
    kCommandTrotec = 3,  // Trotec laser engravers
    kCommandGCode = 4,   // coating unit
};

inline constexpr short kCommandRowCount = 114;
inline constexpr short kCommandColumnCount = 5;

// Rows that are sent with their fixed length rather than measured as text.
inline constexpr short kCommandPrintCutStart = 66;
inline constexpr short kCommandPrintCutEnd = 67;
inline constexpr short kCommandAutoRemote = 68;
inline constexpr short kCommandTerminator = 10;

// The constant table, row by row: cell (row, column) is element row * 5 + column.
// Every cell is also NUL-terminated, so data() can be used as a C string;
// size() is the cell's byte length (binary cells hold NUL bytes).
extern const std::string_view commandTbl[kCommandRowCount * kCommandColumnCount];

// Column for a command-language setting text ("<ZRL-Ic>", "<Trotec_HP-GL>",
// "<G_Code>", "<ZRL-IIIc>"); any other text gives the default column 0.
short GetCommandIndexForLanguage(std::string_view language);

// Column for the current command-language setting, evaluated on every call.
short GetCommandIndex();

// Cell (row, column); the empty text for a row or column out of range.
std::string_view CommandTblCell(short row, short column);

// Text of row in the current dialect; never null, empty where the dialect
// lacks the command or the row is out of range.
const char* CommandTbl(short row);

// Row in the current dialect with its byte length (for the binary rows).
std::string_view CommandTblBytes(short row);
