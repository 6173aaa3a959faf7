// The cut-condition database: the item table `eachCondition` that says which
// items a condition of each dialog type has, the texts of the group items,
// reading and writing items as texts, and creating, copying, deleting, sorting
// and naming the conditions of a type's document. Edits change only the
// document in memory. Not here: the documents' slots (ConditionDocuments.h),
// which file is read or written when (MediaFile.h), file versions and import
// (ConditionFileVersion.h), the favourites (FavoriteStore.h).
#pragma once

#include "conditions/DOMTree.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int16_t kConditionItemEnd = 63;    // ends a row of the item table
inline constexpr int32_t kConditionNameLimit = 64;  // bytes of a condition name

// Value kinds of the item table.
enum ConditionValueKind : int16_t {
    kItemText = 1,
    kItemInteger = 2,
    kItemFloat = 3,
    kItemThetaGroup = 4,
    kItemDivideGroup = 5,
    kItemFluteGroup = 6,
    kItemPerfGroup = 7,
};

// A group item holds a flag and bracketed values in one text,
// "Available=1,[0.5][1.0]...". One row per kind serves the readers (`scan`:
// an int flag, then the values) and the writers (`print`):
//   theta   flag, the bands as floats (six; seven for type 16)
//   divide  flag, direction text, limit, angle, position text, length
//   flute   the four texts of the flute record and the three that follow it
//   perf    flag, line type (short), a, b, spacing
struct GroupItemFormat {
    int16_t kind;
    int16_t type;  // the one condition type of the row, or -1 for every type
    const char* scan;
    const char* print;
};
// The format of a group kind in a document of `type`; nullptr for other kinds.
const GroupItemFormat* GroupItemFormatOf(int16_t kind, int16_t type);

// One record of a row of the item table.
struct ConditionItemRecord {
    int16_t item;  // 0..62; 63 ends the row
    const char* element;
    uint8_t checkBoxShown;
    uint8_t valueShown;
    const char* controlType;
    const char* label;
    const char* defaultValue;
    const char* minimum;
    const char* maximum;
    float smallIncrement;
    float largeIncrement;
    int16_t kind;
    int16_t decimals;
    uint8_t firstPassEnable;
    uint8_t unreadValue;
    int16_t level;  // 1 child of "CutCondition", 2 child of each "Condition"
};

// Rows 0..16, each ended by item 63. An identical copy serves the tool setup dialog.
extern const ConditionItemRecord* const eachCondition[17];
// The row of a dialog type, or nullptr outside 0..16.
const ConditionItemRecord* ConditionItemRow(int16_t dialogType);

// A legacy condition record.
struct MediaSet {
    char name[256];
    char tool[32];
    int16_t speed;
    int16_t press;
    float offset;
    int16_t thetaOn;
    float theta[7];  // theta[6] doubles as the milling spindle speed
    double zOrigin;
    double milling;
    double thickness;
    int16_t divideOn;
    char divideDirection[256];
    float divideLimit;
    float divideAngle;
    char dividePosition[256];
    float divideLength;
};

// The stored form of old condition lists in the preferences: 104 bytes each.
#pragma pack(push, 1)
struct LegacyMediaRecord {
    char name[64];
    char tool[32];
    int16_t speed;
    int16_t press;
    float offset;
};
#pragma pack(pop)
static_assert(sizeof(LegacyMediaRecord) == 104, "legacy preference records are 104 bytes");

// ---- Conditions ---------------------------------------------------------------

// Texts are copied out in the system encoding, cut to fit the buffer on a
// character boundary and always terminated.

// 0 on any error.
int32_t GetCutConditionCount(int16_t type);
// The "Name" of condition n into the buffer; an empty text on any error.
// Returns the buffer.
char* GetCutConditionName(int16_t type, int32_t n, char* buffer, int32_t size);
int32_t SetCutConditionName(int16_t type, int32_t n, const char* name);
// The first condition of that name; the condition count when there is none, 0 on an error.
int32_t GetIndexFromCutConditionName(int16_t type, const char* name);
int32_t GetRepeatCount(int16_t type, int32_t n);
int32_t GetConditionIndexFromEntry(int16_t type, int32_t entry, int32_t* n, int32_t* m);
// The "Tool" of pass m; the current type's default tool name on any error.
char* GetToolName(int16_t type, int32_t n, int32_t m, char* buffer, int32_t size);
// The "LaserDpi" of pass m; "500" on any error.
char* GetLaserDpi(int16_t type, int32_t n, int32_t m, char* buffer, int32_t size);
int32_t DeleteCondition(int16_t type, int32_t n, int32_t m);
int32_t CopyNodeInfo(int16_t type, int32_t n, int32_t m, int16_t mode);
int32_t SortCondition(int16_t type);
// Makes `name` (a buffer of `size` bytes) unique in the document, in place:
// 0 unchanged, kQVOverlapedMediaNameErr suffixed, kQVMediaNameErr empty.
int32_t CheckCutConditionName(int16_t type, char* name, int32_t size);
int32_t AddConditionItemValue(int16_t type, int32_t n, int32_t reserved, const char* name);
// A new milling condition named name before condition n (appended when there
// is none), its passes built from the Make Condition settings of Globals.
int32_t AddConditionForMilling(int16_t type, int32_t n, const char* name);
int32_t AddCondition(int16_t type, int32_t n, int32_t m, const MediaSet* media);
int32_t ConvertPrefs2DOMTree(int16_t type);

// ---- Items --------------------------------------------------------------------

// The item's element of pass m of condition n (for a level-1 item the
// condition's), or nullptr with the error in `err`.
DOMElement FindConditionItem(int16_t type, int32_t n, int32_t m, int16_t item, int32_t* err);

// `size` bounds every copy into the caller's buffer.
int32_t GetConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, char* buffer, std::size_t size = 256);
int32_t GetShortConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, int16_t* value);
int32_t GetFloatConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, float* value);
int32_t GetCharConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, char* value,
                                  std::size_t size = 256);
int32_t GetThetaConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, bool* on, float values[7]);
// `direction` and `position` receive "%d" texts; they hold at least 12 bytes.
int32_t GetDivideConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, bool* on, char* direction,
                                    float* limit, float* angle, char* position, float* length);
int32_t GetFluteConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, uint8_t* on, float* z,
                                   int16_t* press, int16_t* angle);
int32_t GetPerfCutConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, uint8_t* on, int16_t* lineType,
                                     float* a, float* b, float* spacing);
int32_t SetConditionItemValue(int16_t type, int32_t n, int32_t m, int16_t item, const char* text);
int32_t GetTagValue(int16_t type, int32_t n, int32_t m, int16_t level, const char* element, char* buffer,
                    std::size_t size = 256);
int32_t SetTagValue(int16_t type, int32_t n, int32_t m, int16_t level, const char* element, const char* text);
