// The coating databases: per ink and media, the nozzle, thickness and gap
// combinations the coating unit allows and the values that belong to each.
// Their three folders (shipped, current, backup), reading and
// de-duplication, the cascade of the coating popups and the limits of the
// adjustable values. Not here: the dialogs that show them (ToolSetupDialog,
// the management dialog) or the condition documents (CutConditionDB).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Folder kinds of GetCoatDBPath.
inline constexpr int16_t kCoatDBDefaultFolder = 9;   // <plug-in>/Media/DefaultCoatDB/
inline constexpr int16_t kCoatDBCurrentFolder = 10;  // <work>/CurrentCoatDB/, created when missing
inline constexpr int16_t kCoatDBBackupFolder = 11;   // <work>/BackupCoatDB/, created when missing

// Coating items of a condition (pass 0).
inline constexpr int16_t kCoatItemInkName = 41, kCoatItemMediaType = 42, kCoatItemMediaThickness = 43,
                         kCoatItemNozzleType = 44, kCoatItemCoatingThickness = 45, kCoatItemGap = 46,
                         kCoatItemNozzleRotation = 47, kCoatItemFlowRate = 48, kCoatItemAtomizationPress = 49,
                         kCoatItemSpeed = 50, kCoatItemPitch = 51, kCoatItemSpeedAdjust = 52, kCoatItemPitchAdjust = 53,
                         kCoatItemFillOffset = 38;

struct CoatingDB1 {
    std::string nozzleType;      // the text of the file's tag
    std::string nozzleRotation;  // the text of the file's tag
    double coatingThickness = 0;
    double flowRate = 0;
    double atomizationPress = 0;
    double gap = 0;
    int32_t speed = 0;
    double pitch = 0;
};

struct CoatingDBHeader {
    std::string formatVer, fileVer, createdDate, inkName, mediaType;
};

struct CoatingDB {
    std::string fileName;
    CoatingDBHeader header;
    std::vector<CoatingDB1> rows;
};

// The folder of a kind, ending with "/" (any kind but 10 and 11 is the shipped one).
int32_t GetCoatDBPath(int16_t kind, std::string& path);

// 0, kQVCoatDBFileFormatErr (unreadable, not JSON, a key missing or of the
// wrong type) or kQVCoatDBFormatVerErr (a row format other than 1 and 2).
int32_t ParseDB(const std::string& path, CoatingDB& db);
// The same on a file's text; `name` becomes the database's file name.
int32_t ParseDBText(const std::string& text, const std::string& name, CoatingDB& db);
int32_t ValidateDBFile(const std::string& path);

// Refreshes the current folder from the shipped one and loads it; of two
// databases of the same ink and media the higher file version stays (the
// later listed on a tie) and the other file is removed.
int32_t ReadCoatingDB();
// The current folder's databases into the emptied backup folder, and back.
int32_t BackupDBFiles();
int32_t RestoreDBFiles();
// Removes a database file of the current folder: 0 or kQVFileNotFoundErr.
int32_t DeleteCoatDB(const std::string& fileName);
// The loaded databases, in load order.
const std::vector<CoatingDB>& LoadedCoatingDBs();
// Replaces the loaded databases (tests and the management dialog's reload).
void SetLoadedCoatingDBs(std::vector<CoatingDB> dbs);

// The popup cascade under the current selection: entry `index` of the
// popup of item 41, 42, 44, 45 or 46; false past its end or for another item.
bool GetCoatDBPopupText(int16_t item, int32_t index, std::string& text);
void SetSelectedDBValue(int16_t item, const char* text);
// Of the row that matches the selection (the last one when several do):
// item 47's text, and items 48 to 51.
bool GetCoatDBCharValue(int16_t item, std::string& text);
bool GetCoatDBDoubleValue(int16_t item, double* value);

// A database value and a condition's within the match limit (single precision).
bool SameCoatValue(double dbValue, double conditionValue);

// The limits of the adjustable values: true when the value had to be
// corrected (the caller shows the caution), with the corrected value.
// Media thickness plus gap at most 50.
bool LimitCoatingZ(double thickness, double gap, double* corrected);
// Speed plus its adjustment from 1 to 300.
bool LimitSpeedAdjust(double speed, double adjust, double* corrected);
// Pitch plus its adjustment from 0.95 to 50.05, corrected to 1 or 50.
bool LimitPitchAdjust(double pitch, double adjust, double* corrected);
