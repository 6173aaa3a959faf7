// The command table of the five plotter dialects as constant data, and the
// choice of the dialect column from the command-language setting.
#include "plot/PlotCommand.h"

#include "core/Globals.h"

#include <cstring>

using namespace std::literals;

// Columns: ZRL-IIc, ZRL-IIIc, ZRL-Ic, Trotec HP-GL, G-code. The binary rows are
// written with explicit literals so that their NUL bytes count in size().
const std::string_view commandTbl[kCommandRowCount * kCommandColumnCount] = {
    /*   0 */ "IN;IP0,0,1,1;"sv, "IN;IP0,0,1,1;"sv, "=\x03\x03"sv, "ED3\rED4\rAP\rLC5000\rVL160000\rAV2\rCA0\rCM\rEC\r"sv, "%\nT1\nG01 X0 Y0\n"sv,
    /*   1 */ "IN;IP0,0,1,1;"sv, "IN;IP0,0,1,1;JT19,20;"sv, "=\x03\x03"sv, "ED3\rED4\rAP\rLC5000\rVL160000\rAV2\rCA0\rCM\rEC\r"sv, "%\nT0\nG01 X0 Y0\n"sv,
    /*   2 */ "ZB1;"sv, "ZB1;"sv, ""sv, ""sv, ""sv,
    /*   3 */ ""sv, "JN%.2f,%.2f,%.2f,%.2f,%d;"sv, ""sv, ""sv, ""sv,
    /*   4 */ "PU%.2f,%.2f;"sv, "PU%.2f,%.2f;"sv, "M%.2f,%.2f\x03"sv, "PU\rPA%.0f,%.0f\rEC\r"sv, "M09\nG01 X%.0f Y%.0f\n"sv,
    /*   5 */ "PU%f,%f;"sv, "PU%f,%f;"sv, "M%f,%f\x03"sv, ""sv, ""sv,
    /*   6 */ "PD%.2f,%.2f;"sv, "PD%.2f,%.2f;"sv, "D%.2f,%.2f\x03"sv, "PD\rPA%.0f,%.0f\r"sv, "M08\nG01 X%.0f Y%.0f\n"sv,
    /*   7 */ "PD%f,%f;"sv, "PD%f,%f;"sv, "D%f,%f\x03"sv, ""sv, ""sv,
    /*   8 */ "OH;"sv, "OH;"sv, "=\r\rU"sv, ""sv, ""sv,
    /*   9 */ "!PG%.2f;"sv, "!PG%.2f;"sv, ""sv, ""sv, ""sv,
    /*  10 */ ";"sv, ";"sv, "\x03"sv, "\r"sv, "\n"sv,
    /*  11 */ "JO;"sv, "JO;"sv, ""sv, ""sv, ""sv,
    /*  12 */ "JS%.0f,%.0f;"sv, "JS%.0f,%.0f;"sv, ""sv, ""sv, ""sv,
    /*  13 */ "JS%.0f,%.0f,%d;"sv, "JS%.0f,%.0f,%d;"sv, ""sv, ""sv, ""sv,
    /*  14 */ "JC;"sv, "JC;"sv, ""sv, ""sv, ""sv,
    /*  15 */ "JD%d,%d;"sv, "JD%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  16 */ "JR%d,%d,%d;"sv, "JR%d,%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  17 */ "JR%d,%d,%d,%.2lf,%.2lf,%.2lf,%.2lf;"sv, "JR%d,%d,%d,%.2lf,%.2lf,%.2lf,%.2lf;"sv, ""sv, ""sv, ""sv,
    /*  18 */ "JI%d,%d;"sv, "JI%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  19 */ "SP%d;"sv, "JT%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  20 */ "SP%hd;"sv, "JT%hd,%hd;"sv, ""sv, ""sv, ""sv,
    /*  21 */ "SP%d;"sv, "FL%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  22 */ "VS%d,%d;"sv, "VS%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  23 */ "VS%hd,%hd;"sv, "VS%hd,%hd;"sv, ""sv, ""sv, ""sv,
    /*  24 */ "ZF%d,%d;"sv, "JG2;FS%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  25 */ "ZF%hd,%hd;"sv, "FS%hd,%hd;"sv, ""sv, ""sv, ""sv,
    /*  26 */ "ZO%.2f;"sv, "ZO%.2f;"sv, ""sv, ""sv, ""sv,
    /*  27 */ "ZO%f;"sv, "ZO%f;"sv, ""sv, ""sv, ""sv,
    /*  28 */ "ZX%.2f;"sv, "ZX%.2f;"sv, ""sv, ""sv, ""sv,
    /*  29 */ "ZC%.2f,%.2f,%.2f,%.2f;"sv, "ZC%.2f,%.2f,%.2f,%.2f;"sv, "*%d,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\x03"sv, ""sv, ""sv,
    /*  30 */ "ZC%f,%f,%f,%f;"sv, "ZC%f,%f,%f,%f;"sv, "*%d,%f,%f,%f,%f,%f,%f\x03"sv, ""sv, ""sv,
    /*  31 */ "PU;"sv, "PU;"sv, "O0,0\x03"sv, "PU\r"sv, "M09\n"sv,
    /*  32 */ "PD;"sv, "PD;"sv, "E0,0\x03"sv, "PD\r"sv, "M08\n"sv,
    /*  33 */ ""sv, ""sv, ""sv, "PA%.0f,%.0f\r"sv, "G01 X%.0f Y%.0f\n"sv,
    /*  34 */ ""sv, ""sv, ""sv, "PA%f,%f\r"sv, "G01 X%f Y%f\n"sv,
    /*  35 */ "PR;"sv, "PR;"sv, ""sv, "PR%.0f,%.0f\rEC\r"sv, ""sv,
    /*  36 */ "JA%d,%d;"sv, "JA%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  37 */ "JP%.2f;"sv, "JP%.2f;"sv, ""sv, ""sv, ""sv,
    /*  38 */ "JE;"sv, "JE;"sv, ""sv, ""sv, ""sv,
    /*  39 */ "PR;PU0,0;SP0"sv, "PR;PU0,0;SP0"sv, ""sv, "EO3\rEO4\rEC\r"sv, ""sv,
    /*  40 */ "AA%.2f,%.2f,%.2f;"sv, "AA%.2f,%.2f,%.2f;"sv, ""sv, ""sv, ""sv,
    /*  41 */ "AA%f,%f,%f;"sv, "AA%f,%f,%f;"sv, ""sv, ""sv, ""sv,
    /*  42 */ "ZCAA%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf;"sv, "ZCAA%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf;"sv, "ZCAA%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf\x03"sv, ""sv, ""sv,
    /*  43 */ "IW%.2f,%.2f,%.2f,%.2f;"sv, "IW%.2f,%.2f,%.2f,%.2f;"sv, ""sv, ""sv, ""sv,
    /*  44 */ "ZS%.2f,%.2f,%.2f,%.2f,%.2f,%.2f;"sv, "ZS%.2f,%.2f,%.2f,%.2f,%.2f,%.2f;"sv, ""sv, ""sv, ""sv,
    /*  45 */ "ZS%f,%f,%f,%f,%f,%f;"sv, "ZS%f,%f,%f,%f,%f,%f;"sv, ""sv, ""sv, ""sv,
    /*  46 */ "ZD0,%.1f;"sv, "ZD0,%.1f;"sv, ""sv, ""sv, ""sv,
    /*  47 */ "ZD0,%f;"sv, "ZD0,%f;"sv, ""sv, ""sv, ""sv,
    /*  48 */ "OI;"sv, "OI;"sv, ""sv, ""sv, ""sv,
    /*  49 */ "ZI;"sv, "ZI;"sv, ""sv, ""sv, ""sv,
    /*  50 */ "ZG%.1f,%d;"sv, "ZG%.1f,%d;"sv, ""sv, ""sv, ""sv,
    /*  51 */ "ZG%f,%hd;"sv, "ZG%f,%hd;"sv, ""sv, ""sv, ""sv,
    /*  52 */ "DF1;"sv, "DF1;"sv, ""sv, ""sv, ""sv,
    /*  53 */ "JZ%d;"sv, "JG1;JZ%d;"sv, ""sv, ""sv, ""sv,
    /*  54 */ "JZ%hd;"sv, "JZ%hd;"sv, ""sv, ""sv, ""sv,
    /*  55 */ ""sv, "JG%hd;"sv, ""sv, ""sv, ""sv,
    /*  56 */ "JM%d;"sv, "JM%d;"sv, ""sv, ""sv, ""sv,
    /*  57 */ "JM%hd;"sv, "JM%hd;"sv, ""sv, ""sv, ""sv,
    /*  58 */ "JW%d;"sv, "JW%d;"sv, ""sv, ""sv, ""sv,
    /*  59 */ "JW%hd;"sv, "JW%hd;"sv, ""sv, ""sv, ""sv,
    /*  60 */ "JH;"sv, "JH;"sv, ""sv, ""sv, ""sv,
    /*  61 */ "VS%.1f,%d;"sv, "VS%.1f,%d;"sv, ""sv, ""sv, ""sv,
    /*  62 */ "VS%f,%hd;"sv, "VS%f,%hd;"sv, ""sv, ""sv, ""sv,
    /*  63 */ "NR-1;"sv, "NR-1;"sv, ""sv, ""sv, ""sv,
    /*  64 */ "JV%d;"sv, "JV%d;"sv, ""sv, ""sv, ""sv,
    /*  65 */ "JV%hd;"sv, "JV%hd;"sv, ""sv, ""sv, ""sv,
    /*  66 */ "GT\x01\x80"sv, "GT\x01\x80"sv, ""sv, ""sv, ""sv,
    /*  67 */ "GT\x01\x00"sv, "GT\x01\x00"sv, ""sv, ""sv, ""sv,
    /*  68 */ "GR\x12\x01" "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, "GR\x12\x01" "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, ""sv, ""sv, ""sv,
    /*  69 */ "JL;"sv, "JL;"sv, ""sv, ""sv, ""sv,
    /*  70 */ "JD%d,%d,%d;"sv, "JD%d,%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  71 */ "JD%d,%d,%d,%d,%d,%d,%d;"sv, "JD%d,%d,%d,%d,%d,%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  72 */ "JE%d;"sv, "JE%d;"sv, ""sv, ""sv, ""sv,
    /*  73 */ "JE%d,%d;"sv, "JE%d,%d;"sv, ""sv, ""sv, ""sv,
    /*  74 */ "VS%.1f,%d;"sv, "VS%.1f,%d;"sv, ""sv, ""sv, ""sv,
    /*  75 */ "VS%f,%hd;"sv, "VS%f,%hd;"sv, ""sv, ""sv, ""sv,
    /*  76 */ "JX%.2f,%.2f,%d;"sv, "JX%.2f,%.2f,%d;"sv, ""sv, ""sv, ""sv,
    /*  77 */ ""sv, ""sv, ""sv, "VS%.0f\r"sv, ""sv,
    /*  78 */ ""sv, ""sv, ""sv, "VS%f\r"sv, ""sv,
    /*  79 */ ""sv, ""sv, ""sv, "LP%.0f\r"sv, ""sv,
    /*  80 */ ""sv, ""sv, ""sv, "LP%f\r"sv, ""sv,
    /*  81 */ ""sv, ""sv, ""sv, "LF%d\r"sv, ""sv,
    /*  82 */ ""sv, ""sv, ""sv, "LF%hd\r"sv, ""sv,
    /*  83 */ ""sv, ""sv, ""sv, "GS\r"sv, ""sv,
    /*  84 */ ""sv, ""sv, ""sv, "GX\r"sv, ""sv,
    /*  85 */ ""sv, ""sv, ""sv, "GY\r"sv, ""sv,
    /*  86 */ ""sv, ""sv, ""sv, "EC\r"sv, ""sv,
    /*  87 */ ""sv, ""sv, ""sv, ""sv, "F%.2f\n"sv,
    /*  88 */ ""sv, ""sv, ""sv, ""sv, "F%f\n"sv,
    /*  89 */ ""sv, ""sv, ""sv, ""sv, "G01 Z%.2f\n"sv,
    /*  90 */ ""sv, ""sv, ""sv, ""sv, "G01 Z%f\n"sv,
    /*  91 */ ""sv, ""sv, ""sv, ""sv, "G01 C%.2f\n"sv,
    /*  92 */ "PU%.2f,%.2f;PD%.2f,%.2f;"sv, "PU%.2f,%.2f;PD%.2f,%.2f;"sv, ""sv, ""sv, "G100 X%.0f Y%.0f U%.0f V%.0f F%.0f\n"sv,
    /*  93 */ ""sv, ""sv, ""sv, ""sv, "G100 X%f Y%f U%f V%f F%f\n"sv,
    /*  94 */ ""sv, ""sv, ""sv, ""sv, "CoatingFillMode %d\n"sv,
    /*  95 */ ""sv, ""sv, ""sv, ""sv, "CoatingFillMode %hd\n"sv,
    /*  96 */ ""sv, ""sv, ""sv, ""sv, "CoatingConstantMoveOffset %.2f\n"sv,
    /*  97 */ ""sv, ""sv, ""sv, ""sv, "CoatingConstantMoveOffset %f\n"sv,
    /*  98 */ ""sv, ""sv, ""sv, ""sv, "CoatingNozzleRotation %d\n"sv,
    /*  99 */ ""sv, ""sv, ""sv, ""sv, "CoatingNozzleRotation %hd\n"sv,
    /* 100 */ ""sv, ""sv, ""sv, ""sv, "G200 P%.3f\n"sv,
    /* 101 */ ""sv, ""sv, ""sv, ""sv, "G200 P%f\n"sv,
    /* 102 */ ""sv, "ZH;"sv, ""sv, ""sv, ""sv,
    /* 103 */ ""sv, "VT%d,%d,%d,%d,%d;"sv, ""sv, ""sv, ""sv,
    /* 104 */ ""sv, "VT%hd,%hd,%hd,%hd,%hd;"sv, ""sv, ""sv, ""sv,
    /* 105 */ ""sv, "VA%.2f,%.2f;"sv, ""sv, ""sv, ""sv,
    /* 106 */ ""sv, "VA%f,%f;"sv, ""sv, ""sv, ""sv,
    /* 107 */ ""sv, "JF%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.2lf,%.2lf;"sv, ""sv, ""sv, ""sv,
    /* 108 */ "VC%d,%d;"sv, "VC%d,%d;"sv, ""sv, ""sv, ""sv,
    /* 109 */ ""sv, "JJ%d,%d,%.2f,%.2f;"sv, ""sv, ""sv, ""sv,
    /* 110 */ ""sv, "JY%d,%d,%d,%.2lf,%.2lf,%.2lf,%.2lf;"sv, ""sv, ""sv, ""sv,
    /* 111 */ ""sv, ""sv, ""sv, ""sv, "G04 P1.0\nM30\n%\n"sv,
    /* 112 */ ""sv, "QJ%d,%d,%s"sv, ""sv, ""sv, ""sv,
    /* 113 */ ""sv, "ZZ200,%d;"sv, ""sv, ""sv, ""sv,
};

// Maps a language tag to a column of commandTbl. The whole tag must match, angle brackets and
// letter case included, and an empty or unknown tag is not an error but gets the ZRL-IIc column.
// The returned constants serve directly as column numbers, so their values must follow the order
// of the cells in each table row. A further dialect needs a test here, its own constant and one
// more cell in every row.
short GetCommandIndexForLanguage(std::string_view language) {
  // Tested in this order; "<ZRL-IIc>" and "<Gravo_HP-GL>" fall to column 0.
  if (language == "<ZRL-Ic>") return kCommandZRL1c;
  // Rows 77 to 86 are filled for this dialect alone, and its commands end in a carriage return
  // where the ZRL-IIc and ZRL-IIIc ones end in a semicolon.
  if (language == "<Trotec_HP-GL>") return kCommandTrotec;
  // Rows 87 to 91, 93 to 101 and 111 have text in this column only.
  if (language == "<G_Code>") return kCommandGCode;
  // Shares many rows with ZRL-IIc, but not always the same arguments: row 19 is "SP%d;" with one
  // number there and "JT%d,%d;" with two here. Code that fills such a row must choose its
  // arguments by column.
  if (language == "<ZRL-IIIc>") return kCommandZRL3c;
  return kCommandZRL2c;
}

// Reads the setting anew on each call and caches nothing, so a changed command language applies
// from the next lookup. A job that must stay in one dialect therefore needs the setting left alone
// while it is being written.
short GetCommandIndex() {
  // Lookups made before the settings exist get the ZRL-IIc column and do not fail.
  if (g == nullptr) return kCommandZRL2c;
  // The length is bounded by the buffer size, so a value that fills Command without a closing NUL
  // is not read past its end. This needs Command to be an array: for a pointer, sizeof would give
  // the pointer's size and cut the tag short. The view points into the settings, but it is used
  // only during this call.
  return GetCommandIndexForLanguage(std::string_view(g->Command, strnlen(g->Command, sizeof g->Command)));
}

// Returns one cell with its exact length. An empty result has two meanings that the caller cannot
// tell apart: the row or column is out of range, or the dialect has no such command, as with row 2
// in the ZRL-Ic column. The view refers to literals that live as long as the program, so it may be
// kept and must not be freed.
std::string_view CommandTblCell(short row, short column) {
  // An empty literal, not a default-made view, whose data() would be null: CommandTbl passes the
  // pointer on, and its callers get an empty C string.
  if (row < 0 || row >= kCommandRowCount || column < 0 || column >= kCommandColumnCount)
    return ""sv;
  // The table is flat, row after row: with five columns, row 4 and column 3 give index 23, the
  // Trotec pen-up move. One cell left out of a row would shift every cell after it into the wrong
  // dialect.
  return commandTbl[row * kCommandColumnCount + column];
}

// The lookup for the current dialect that keeps the byte count. The binary rows need it: row 67
// holds four bytes in the ZRL-IIc and ZRL-IIIc columns and the last is NUL, so a string function
// would count three and drop it.
std::string_view CommandTblBytes(short row) {
  return CommandTblCell(row, GetCommandIndex());
}

// The same cell as a C string, for the text rows, which are mostly printf-style formats. The
// length is lost, so rows with NUL bytes belong to CommandTblBytes. The arguments must fit the
// cell of the current dialect: row 92 takes four numbers in the ZRL-IIc and ZRL-IIIc columns but
// five in G-code, and row 29 starts with an integer in ZRL-Ic but with a floating-point number in
// the other two ZRL columns.
const char* CommandTbl(short row) {
  // A string_view does not promise a closing NUL; this works because each cell covers a whole
  // literal. A cell made as a part of a longer string would break it.
  return CommandTblBytes(row).data();
}
