// Stored coating conditions checked against the loaded coating databases.
// Not here: reading the databases (CoatingDB) or the dialogs that run the
// check (the tool setup and plot parameter dialogs).
#include "conditions/CoatingCheck.h"

#include "conditions/CoatingDB.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "core/ConditionTypes.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Language.h"
#include "toolkit/CautionDialogs.h"

#include <string>

namespace {

// The message section in which UpdateConditionByCoatDB looks up the tag that belongs to a nozzle
// rotation text.
constexpr const char* kSection = "[TOOL_SETUP_DIALOG]";

struct StoredCoating {
    std::string ink, media, nozzleType, nozzleRotation;  // the two tags as their texts
    double thickness = 0, gap = 0, flowRate = 0, atomizationPress = 0, speed = 0, pitch = 0;
};

// Turns the database's error code round: true means read. On an error `out` keeps its old value.
bool ReadText(int16_t type, int32_t n, int16_t item, std::string& out) {
    char text[256] = {};
    if (GetCharConditionItemValue(type, n, 0, item, text, sizeof text)) return false;
    out = text;
    return true;
}

// Only an item that cannot be read gives false. A text without a number is read as 0 and still
// counts as a success.
bool ReadNumber(int16_t type, int32_t n, int16_t item, double* out) {
    std::string text;
    if (!ReadText(type, n, item, text)) return false;
    *out = 0;
    ConditionScan(text.c_str(), "%lf", out);
    return true;
}

// Without `derived` only the five values that identify a row are read, so a condition with an
// unreadable flow rate or pitch can still be validated. The nozzle tags become texts because the
// loaded rows hold texts as well.
bool ReadStored(int16_t type, int32_t n, bool derived, StoredCoating& s) {
    if (!ReadText(type, n, kCoatItemInkName, s.ink) || !ReadText(type, n, kCoatItemMediaType, s.media) ||
        !ReadText(type, n, kCoatItemNozzleType, s.nozzleType) ||
        !ReadNumber(type, n, kCoatItemCoatingThickness, &s.thickness) || !ReadNumber(type, n, kCoatItemGap, &s.gap))
        return false;
    s.nozzleType = Tag2Msg(s.nozzleType.c_str());
    if (!derived) return true;
    if (!ReadText(type, n, kCoatItemNozzleRotation, s.nozzleRotation) ||
        !ReadNumber(type, n, kCoatItemFlowRate, &s.flowRate) ||
        !ReadNumber(type, n, kCoatItemAtomizationPress, &s.atomizationPress) ||
        !ReadNumber(type, n, kCoatItemSpeed, &s.speed) || !ReadNumber(type, n, kCoatItemPitch, &s.pitch))
        return false;
    s.nozzleRotation = Tag2Msg(s.nozzleRotation.c_str());
    return true;
}

// Names must match exactly, while thickness and gap may differ by the small tolerance of
// SameCoatValue.
bool Allows(const CoatingDB& db, const CoatingDB1& row, const StoredCoating& s) {
    return db.header.inkName == s.ink && db.header.mediaType == s.media && row.nozzleType == s.nozzleType &&
           SameCoatValue(row.coatingThickness, s.thickness) && SameCoatValue(row.gap, s.gap);
}

}  // namespace

// A condition that cannot be read counts as not allowed, and ValidateDOMTree then deletes it.
bool ValidateConditionByCoatDB(int16_t type, int32_t n) {
    StoredCoating s;
    if (!ReadStored(type, n, false, s)) return false;
    for (const CoatingDB& db : LoadedCoatingDBs())
        for (const CoatingDB1& row : db.rows)
            if (Allows(db, row, s)) return true;
    return false;
}

bool UpdateConditionByCoatDB(int16_t type, int32_t n) {
    StoredCoating s;
    if (!ReadStored(type, n, true, s)) return false;
    for (const CoatingDB& db : LoadedCoatingDBs()) {
        for (const CoatingDB1& row : db.rows) {
            if (!Allows(db, row, s)) continue;
            // A row whose derived values already agree is passed over and the search goes on, so
            // false can also mean that there was nothing to change.
            if (row.nozzleRotation == s.nozzleRotation && SameCoatValue(row.flowRate, s.flowRate) &&
                SameCoatValue(row.atomizationPress, s.atomizationPress) && SameCoatValue(row.speed, s.speed) &&
                SameCoatValue(row.pitch, s.pitch))
                continue;
            // The rotation goes back as a tag, the form in which conditions store it. Two decimals
            // are enough: 0.126 is written as 0.13, which lies within the tolerance, so the next
            // check finds it equal and does not write again.
            const struct {
                int16_t item;
                std::string text;
            } values[] = {
                {kCoatItemNozzleRotation, Msg2Tag(kSection, row.nozzleRotation.c_str())},
                {kCoatItemFlowRate, ConditionFormat("%.2lf", row.flowRate)},
                {kCoatItemAtomizationPress, ConditionFormat("%.2lf", row.atomizationPress)},
                {kCoatItemSpeed, ConditionFormat("%d", static_cast<int>(row.speed))},
                {kCoatItemPitch, ConditionFormat("%.2lf", row.pitch)},
            };
            for (const auto& v : values)
                if (SetConditionItemValue(type, n, 0, v.item, v.text.c_str())) return false;
            return true;
        }
    }
    return false;
}

int32_t ValidateDOMTree(bool write) {
    const int16_t type = GetCutConditionType();
    if (type != kDKTType || LoadedCoatingDBs().empty()) return 0;
    bool deleted = false, updated = false;
    // After a deletion `n` stays, because the next condition moves up to that index, and the count
    // is asked again in each pass. If condition 1 of 0, 1 and 2 goes, the former 2 is checked next
    // as 1.
    for (int32_t n = 0; n < GetCutConditionCount(type);) {
        if (ValidateConditionByCoatDB(type, n)) {
            ++n;
            continue;
        }
        if (const int32_t err = DeleteCondition(type, n, 0)) return err;
        // Shown after the first successful deletion only, however many follow.
        if (!deleted) ErrorAlert(kQVCoatDBMismatchErr, false);
        deleted = true;
    }
    // Runs after the deletions, so each condition still present has a row that allows it.
    for (int32_t n = 0; n < GetCutConditionCount(type); ++n) {
        if (!UpdateConditionByCoatDB(type, n)) continue;
        if (!updated) Caution3(kCoatDBUpdateMsg);
        updated = true;
    }
    // An unchanged tree is never written. Without `write` the changes stay in the loaded tree and
    // the file keeps its old state.
    if (write && (deleted || updated)) return WriteMediaFile(type);
    return 0;
}
