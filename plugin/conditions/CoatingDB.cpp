// The coating databases: files, loading, the popup cascade and the limits.
#include "conditions/CoatingDB.h"

#include "conditions/ConditionNumbers.h"
#include "core/JsonParse.h"
#include "core/ErrorCodes.h"
#include "core/Language.h"
#include "core/Utilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Replaced by ReadCoatingDB or SetLoadedCoatingDBs. After a successful ReadCoatingDB it holds at
// most one database for a pair of ink and media.
std::vector<CoatingDB> sDB;
// The choices made in the popups, set one at a time by SetSelectedDBValue. Loading databases does
// not reset them, so they may name something that is no longer there; lookups then find no row.
std::string sSelectedInkName, sSelectedMediaType, sSelectedNozzleType;
double sSelectedCoatingThickness = 0, sSelectedGap = 0;

// Thickness and gap within this are the same (single precision, as stored).
constexpr float kMatchLimit = 0.0099999998f;
constexpr double kMostZ = 50;
constexpr double kSlowest = 1, kFastest = 300;
// The first two are the limits of what is accepted, the last two the values set beyond them. The
// small margin lets a sum such as 0.97 pass uncorrected.
constexpr double kFinestPitch = 0.95, kCoarsestPitch = 50.05, kFinestPitchSet = 1, kCoarsestPitchSet = 50;

// Thickness classes of the first row format.
const struct {
    const char* name;
    double thickness;
} kThicknessClasses[] = {
    {"<Thick>", 30.0}, {"<Slightly Thick>", 25.0}, {"<Normal>", 20.0}, {"<Slightly Thin>", 15.0}, {"<Thin>", 10.0},
};
// Rows of the first format carry no atomization pressure, so all of them get this one.
constexpr double kFormat1AtomizationPress = 0.1;

// A text holding a number, in the "C" conventions; 0 when it holds none.
double NumberOf(const std::string& text) {
    double value = 0;
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped first. It
    // stops at the first character that does not belong to the number and leaves the 0 when there
    // is none.
    if (*begin == '+') ++begin;
    std::from_chars(begin, text.c_str() + text.size(), value);
    return value;
}

// Both sides are brought to single precision first, so a value from a file and one that went
// through a float compare alike. 1.50 and 1.505 are the same, 1.50 and 1.52 are not.
bool Same(double a, double b) { return std::fabs(static_cast<float>(a) - static_cast<float>(b)) <= kMatchLimit; }

// Thrown by the field helpers and RowOf and caught in ParseDBText, which turns it into a return
// code.
struct FormatError {
    int32_t code;
};

// A missing key rejects the whole file. The reference points into the parsed document and is valid
// only as long as that lives.
const picojson::value& Field(const picojson::object& o, const char* key) {
    const auto at = o.find(key);
    if (at == o.end()) throw FormatError{kQVCoatDBFileFormatErr};
    return at->second;
}
const std::string& Text(const picojson::object& o, const char* key) {
    const picojson::value& v = Field(o, key);
    if (!v.is<std::string>()) throw FormatError{kQVCoatDBFileFormatErr};
    return v.get<std::string>();
}
// A number in quotes is refused, not converted.
double Number(const picojson::object& o, const char* key) {
    const picojson::value& v = Field(o, key);
    if (!v.is<double>()) throw FormatError{kQVCoatDBFileFormatErr};
    return v.get<double>();
}

// The tags become display texts while loading, so popups and comparisons work with texts; the
// coating check translates stored tags in the same way.
CoatingDB1 RowOf(const picojson::value& value, int format) {
    if (!value.is<picojson::object>()) throw FormatError{kQVCoatDBFileFormatErr};
    const picojson::object& o = value.get<picojson::object>();
    CoatingDB1 row;
    row.nozzleType = Tag2Msg(Text(o, "NozzleType").c_str());
    row.nozzleRotation = Tag2Msg(Text(o, "NozzleRotation").c_str());
    if (format == 2) {
        row.coatingThickness = Number(o, "CoatingThickness");
        row.atomizationPress = Number(o, "AtomizationPress");
    } else {
        const std::string& name = Text(o, "CoatingThickness");
        // The first format names a class and gives no number: "<Normal>" becomes 20.0. An unknown
        // class rejects the file.
        const auto known = std::find_if(std::begin(kThicknessClasses), std::end(kThicknessClasses),
                                        [&](const auto& c) { return name == c.name; });
        if (known == std::end(kThicknessClasses)) throw FormatError{kQVCoatDBFileFormatErr};
        row.coatingThickness = known->thickness;
        row.atomizationPress = kFormat1AtomizationPress;
    }
    row.flowRate = Number(o, "FlowRate");
    row.gap = Number(o, "Gap");
    // A speed beyond the integer range is no speed the unit can run.
    const double speed = Number(o, "Speed");
    // Converting a double outside the integer range is undefined, so it is tested first. The
    // limits lie one further out because the cast cuts towards zero: 2147483647.5 still becomes
    // 2147483647.
    if (!(speed > std::numeric_limits<int32_t>::min() - 1.0 && speed < std::numeric_limits<int32_t>::max() + 1.0))
        throw FormatError{kQVCoatDBFileFormatErr};
    row.speed = static_cast<int32_t>(speed);
    row.pitch = Number(o, "Pitch");
    return row;
}

// A backslash is looked for first and a slash only when there is none; a text with neither is
// returned whole.
std::string LastComponent(const std::string& path) {
    const size_t at = path.find_last_of('\\') != std::string::npos ? path.find_last_of('\\') : path.find_last_of('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The ending is compared with its case, so ".JSON" does not count, and a file called just ".json"
// is too short.
bool IsJsonName(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
}

// The database files directly in a folder, in directory order.
std::vector<fs::path> DatabaseFiles(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error code forms do not throw: a missing or unreadable folder gives an empty list, and
    // an error on the way ends the search with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind) || !IsJsonName(it->path())) continue;
        // Each file is parsed in full, so only valid databases are listed. Other JSON files in a
        // folder are neither copied nor removed by the callers.
        if (ValidateDBFile(it->path().string()) == 0) files.push_back(it->path());
    }
    return files;
}

// Empties `to` of its database files and copies those of `from` into it;
// a file that cannot be copied is skipped.
int32_t ReplaceDatabaseFiles(int16_t fromKind, int16_t toKind) {
    // Both paths are fetched before anything is removed, so a failure here leaves the target
    // folder as it was.
    std::string from, to;
    if (int32_t err = GetCoatDBPath(fromKind, from)) return err;
    if (int32_t err = GetCoatDBPath(toKind, to)) return err;
    std::error_code ec;
    // The list is complete before the first removal, so the folder is not changed while it is
    // being walked.
    for (const fs::path& old : DatabaseFiles(to)) fs::remove(old, ec);
    for (const fs::path& file : DatabaseFiles(from)) MyCopyFile(file.c_str(), (fs::path(to) / file.filename()).c_str());
    return 0;
}

bool SelectedDatabase(const CoatingDB& db) {
    return db.header.inkName == sSelectedInkName && db.header.mediaType == sSelectedMediaType;
}

bool SelectedRow(const CoatingDB& db, const CoatingDB1& row) {
    return SelectedDatabase(db) && row.nozzleType == sSelectedNozzleType &&
           Same(row.coatingThickness, sSelectedCoatingThickness) && Same(row.gap, sSelectedGap);
}

// When several rows fit the choice, the last one in load order wins. The pointer leads into sDB
// and is valid only until the databases change; null means that no row fits.
const CoatingDB1* LastSelectedRow() {
    const CoatingDB1* found = nullptr;
    for (const CoatingDB& db : sDB)
        for (const CoatingDB1& row : db.rows)
            if (SelectedRow(db, row)) found = &row;
    return found;
}

}  // namespace

// The current and backup folders are created on demand. Any other kind gives the shipped folder,
// which is only named. The path ends in a slash in each case.
int32_t GetCoatDBPath(int16_t kind, std::string& path) {
    char folder[kPathCapacity];
    if (kind == kCoatDBCurrentFolder || kind == kCoatDBBackupFolder) {
        if (int err = GetWorkFolderPath(folder, sizeof folder)) return err;
        path = std::string(folder) + "/" + (kind == kCoatDBCurrentFolder ? "CurrentCoatDB/" : "BackupCoatDB/");
        std::error_code ec;
        fs::create_directories(path, ec);
        return ec ? kQVUnknownErr : 0;
    }
    if (int err = GetPluginFolderPath(folder, sizeof folder)) return err;
    // Joined without a slash, unlike the work folder above, so the plug-in folder's path has to
    // end in one.
    path = std::string(folder) + "Media/DefaultCoatDB/";
    return 0;
}

// Everything is built in `out` and moved to `db` at the very end, so the caller's record stays
// unchanged on any error.
int32_t ParseDBText(const std::string& text, const std::string& name, CoatingDB& db) {
    picojson::value root;
    if (!ParseJsonText(text, root).empty() || !root.is<picojson::object>()) return kQVCoatDBFileFormatErr;
    const picojson::object& o = root.get<picojson::object>();
    CoatingDB out;
    out.fileName = LastComponent(name);
    try {
        out.header.formatVer = Text(o, "FormatVer");
        out.header.fileVer = Text(o, "FileVer");
        out.header.createdDate = Text(o, "CreatedDate");
        out.header.inkName = Text(o, "InkName");
        out.header.mediaType = Text(o, "MediaType");
        const picojson::value& rows = Field(o, "DB1");
        if (!rows.is<picojson::array>()) return kQVCoatDBFileFormatErr;
        for (const picojson::value& row : rows.get<picojson::array>()) {
            const double format = NumberOf(out.header.formatVer);
            // FormatVer is a text: "2.0" selects the second row format, while "2.1" or a text
            // without a number, which reads as 0, is refused.
            if (format != 1 && format != 2) return kQVCoatDBFormatVerErr;
            out.rows.push_back(RowOf(row, format == 2 ? 2 : 1));
        }
    } catch (const FormatError& e) {
        return e.code;
    }
    db = std::move(out);
    return 0;
}

int32_t ParseDB(const std::string& path, CoatingDB& db) {
    // Opened as binary so that the parser gets the bytes exactly as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return kQVCoatDBFileFormatErr;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return kQVCoatDBFileFormatErr;
    return ParseDBText(text.str(), path, db);
}

// Valid means that the whole file parses, rows included; the result is thrown away.
int32_t ValidateDBFile(const std::string& path) {
    CoatingDB scratch;
    return ParseDB(path, scratch);
}

// Works in the current folder only. remove returns false without an error for a file that is not
// there, so this too is reported as not found. The loaded databases are not touched.
int32_t DeleteCoatDB(const std::string& fileName) {
    std::string folder;
    if (GetCoatDBPath(kCoatDBCurrentFolder, folder) != 0) return kQVFileNotFoundErr;
    std::error_code ec;
    return fs::remove(fs::path(folder) / fileName, ec) && !ec ? 0 : kQVFileNotFoundErr;
}

int32_t ReadCoatingDB() {
    // Emptied before anything can fail, so an early error leaves no databases loaded and not those
    // of the last load.
    sDB.clear();
    std::string current, shipped;
    if (int32_t err = GetCoatDBPath(kCoatDBCurrentFolder, current)) return err;
    if (int32_t err = GetCoatDBPath(kCoatDBDefaultFolder, shipped)) return err;
    const std::vector<fs::path> defaults = DatabaseFiles(shipped);
    if (defaults.empty()) return kQVUnknownErr;
    // The shipped databases go into the current folder under their own names before it is read, so
    // they take part in the load together with the user's files.
    for (const fs::path& file : defaults) MyCopyFile(file.c_str(), (fs::path(current) / file.filename()).c_str());
    for (const fs::path& file : DatabaseFiles(current)) {
        CoatingDB db;
        if (ParseDB(file.string(), db) == 0) sDB.push_back(std::move(db));
    }
    // Each pass removes at most one duplicate and then starts again, because erasing shifts the
    // indices. It ends when no two databases share ink and media.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < sDB.size() && !again; ++i)
            for (size_t j = i + 1; j < sDB.size() && !again; ++j) {
                if (sDB[i].header.inkName != sDB[j].header.inkName ||
                    sDB[i].header.mediaType != sDB[j].header.mediaType)
                    continue;
                // The higher file version stays: of 1.0 at `i` and 1.1 at `j`, the one at `i`
                // goes. With equal versions the later one goes.
                const size_t loser = NumberOf(sDB[j].header.fileVer) <= NumberOf(sDB[i].header.fileVer) ? j : i;
                // The file is deleted as well as the entry; otherwise the duplicate would be back
                // at the next load.
                if (int32_t err = DeleteCoatDB(sDB[loser].fileName)) return err;
                sDB.erase(sDB.begin() + static_cast<std::ptrdiff_t>(loser));
                again = true;
            }
    }
    return 0;
}

int32_t BackupDBFiles() { return ReplaceDatabaseFiles(kCoatDBCurrentFolder, kCoatDBBackupFolder); }
// Only files are exchanged; the loaded databases stay as they are until ReadCoatingDB runs again.
int32_t RestoreDBFiles() { return ReplaceDatabaseFiles(kCoatDBBackupFolder, kCoatDBCurrentFolder); }

const std::vector<CoatingDB>& LoadedCoatingDBs() { return sDB; }
void SetLoadedCoatingDBs(std::vector<CoatingDB> dbs) { sDB = std::move(dbs); }

// Each list depends on the choices before it: ink, then media of that ink, then nozzle types,
// thicknesses of that nozzle type, and gaps of that thickness. Double values are dropped and the
// order of the databases is kept, so `index` counts the distinct values. A caller can count up
// from 0 until it gets false.
bool GetCoatDBPopupText(int16_t item, int32_t index, std::string& text) {
    if (index < 0) return false;
    std::vector<std::string> texts;
    std::vector<double> numbers;
    auto addText = [&](const std::string& t) {
        if (std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
    };
    auto addNumber = [&](double v) {
        if (std::find(numbers.begin(), numbers.end(), v) == numbers.end()) numbers.push_back(v);
    };
    for (const CoatingDB& db : sDB) {
        if (item == kCoatItemInkName) addText(db.header.inkName);
        if (item == kCoatItemMediaType && db.header.inkName == sSelectedInkName) addText(db.header.mediaType);
        if (!SelectedDatabase(db)) continue;
        for (const CoatingDB1& row : db.rows) {
            if (item == kCoatItemNozzleType) addText(row.nozzleType);
            if (row.nozzleType != sSelectedNozzleType) continue;
            if (item == kCoatItemCoatingThickness) addNumber(row.coatingThickness);
            if (item == kCoatItemGap && row.coatingThickness == sSelectedCoatingThickness) addNumber(row.gap);
        }
    }
    const auto at = static_cast<size_t>(index);
    switch (item) {
        case kCoatItemInkName:
        case kCoatItemMediaType:
        case kCoatItemNozzleType:
            if (at >= texts.size()) return false;
            text = texts[at];
            return true;
        case kCoatItemCoatingThickness:
        case kCoatItemGap:
            if (at >= numbers.size()) return false;
            // A thickness of 20.0 is shown as "20", a gap of 0.5 as "0.50".
            text = ConditionFormat(item == kCoatItemGap ? "%.2lf" : "%lg", numbers[at]);
            return true;
        default: return false;
    }
}

// Changes just this one choice; those further down the cascade keep their old values, so the
// caller has to set them anew. A null text or another item changes nothing.
void SetSelectedDBValue(int16_t item, const char* text) {
    if (text == nullptr) return;
    switch (item) {
        case kCoatItemInkName: sSelectedInkName = text; break;
        case kCoatItemMediaType: sSelectedMediaType = text; break;
        case kCoatItemNozzleType: sSelectedNozzleType = text; break;
        case kCoatItemCoatingThickness: ConditionScan(text, "%lf", &sSelectedCoatingThickness); break;
        case kCoatItemGap: ConditionScan(text, "%lf", &sSelectedGap); break;
        default: break;
    }
}

bool GetCoatDBCharValue(int16_t item, std::string& text) {
    // Only the nozzle rotation is a text value here; for any other item no row is looked up and
    // the answer is false.
    const CoatingDB1* row = item == kCoatItemNozzleRotation ? LastSelectedRow() : nullptr;
    if (row == nullptr) return false;
    text = row->nozzleRotation;
    return true;
}

// The choice must be complete down to the gap for a row to be found. When the result is false,
// `value` is left as it was.
bool GetCoatDBDoubleValue(int16_t item, double* value) {
    const CoatingDB1* row = LastSelectedRow();
    if (row == nullptr) return false;
    switch (item) {
        case kCoatItemFlowRate: *value = row->flowRate; return true;
        case kCoatItemAtomizationPress: *value = row->atomizationPress; return true;
        case kCoatItemSpeed: *value = row->speed; return true;
        case kCoatItemPitch: *value = row->pitch; return true;
        default: return false;
    }
}

// Gives the coating check the same tolerance that the selection uses, so both agree on which row
// fits.
bool SameCoatValue(double dbValue, double conditionValue) { return Same(dbValue, conditionValue); }

bool LimitCoatingZ(double thickness, double gap, double* corrected) {
    // A sum of exactly 50 is still allowed. Thickness 30 with gap 25 makes 55, and the corrected
    // thickness is 25; the gap is never changed.
    if (!(thickness + gap > kMostZ)) return false;
    *corrected = kMostZ - gap;
    return true;
}

bool LimitSpeedAdjust(double speed, double adjust, double* corrected) {
    // The limit applies to the sum, but the correction is given as an adjustment: speed 280 with
    // 40 makes 320, so 20 comes back. `corrected` is written only when the result is true.
    const double sum = adjust + speed;
    if (sum < kSlowest) *corrected = kSlowest - speed;
    else if (sum > kFastest) *corrected = kFastest - speed;
    else return false;
    return true;
}

bool LimitPitchAdjust(double pitch, double adjust, double* corrected) {
    const double sum = adjust + pitch;
    // Pitch 2 with an adjustment of -1.5 makes 0.5, so -1 comes back and the sum is 1. Past this
    // line the sum is outside the limits, so the comparison below only has to tell which end was
    // passed.
    if (!(sum < kFinestPitch || sum > kCoarsestPitch)) return false;
    *corrected = (sum < kFinestPitchSet ? kFinestPitchSet : kCoarsestPitchSet) - pitch;
    return true;
}
