// The coating database management dialog: lists the loaded databases, shows
// the header of the chosen one, adds a database file to the current folder
// and deletes one from it (with the conditions that use it, after asking).
// Not here: reading the databases (CoatingDB) or writing the conditions (the
// tool setup dialog's OK writes them, its Cancel puts everything back).
#include "toolsetup/CoatingDBDialog.h"

#include "conditions/CoatingCheck.h"
#include "conditions/CoatingDB.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/CutConditionDB.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "toolkit/CautionDialogs.h"
#include "plot/FileOutput.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

#include <AIUser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define LISTBOX kADMListBoxType
#define FRAME kADMFrameType

// These ids are the first column of sDBManagementDlg and must change together with it.
constexpr int32_t kOKItem = 3, kAddItem = 4, kDeleteItem = 5, kListItem = 7, kLabelsItem = 8, kValuesItem = 9;
constexpr DialogID kDBManagementLayout = 42;
constexpr const char* kSection = "[TOOL_SETUP_DIALOG]";

ADMItemRef ItemOf(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }

ADMListRef ListOf(ADMDialogRef d) {
    ADMItemRef list = ItemOf(d, kListItem);
    return list ? sADMItem->GetList(list) : nullptr;
}

// Without a notifier, or without the notifier suite to ask, the call counts as a user's change.
bool IsUserChange(ADMNotifierRef notifier) {
    return !notifier || !sADMNotifier || sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

void SetText(ADMDialogRef d, int32_t id, const std::string& text) {
    if (ADMItemRef item = ItemOf(d, id)) sADMItem->SetText(item, text.c_str());
}

void EnableDelete(ADMDialogRef d, bool on) {
    if (ADMItemRef item = ItemOf(d, kDeleteItem)) sADMItem->Enable(item, on);
}

// Refills the list from the databases in memory, so callers that changed the files must call
// ReadCoatingDB first. Afterwards the header texts are empty and Delete is off until an entry
// reports itself to DBListEntryNotifyProc.
void MakeDBList(ADMDialogRef d) {
    ADMListRef list = ListOf(d);
    if (!list) return;
    // Goes from the last entry to the first, so a removal does not shift the indices still to
    // come.
    for (int32_t i = sADMList->NumberOfEntries(list) - 1; i >= 0; --i) sADMList->RemoveEntry(list, i);
    const std::vector<CoatingDB>& dbs = LoadedCoatingDBs();
    for (size_t i = 0; i < dbs.size(); ++i) {
        ADMEntryRef entry = sADMList->InsertEntry(list, static_cast<int32_t>(i));
        // Entry ids start at 1, one above the index in the list of databases.
        sADMEntry->SetID(entry, static_cast<int32_t>(i + 1));
        sADMEntry->SetText(entry, dbs[i].fileName.c_str());
    }
    EnableDelete(d, false);
    SetText(d, kLabelsItem, "");
    SetText(d, kValuesItem, "");
}

std::string ActiveFileName(ADMDialogRef d) {
    ADMListRef list = ListOf(d);
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    char text[256] = {};
    if (entry) sADMEntry->GetText(entry, text, sizeof text);
    return text;
}

// The result points into the list of loaded databases and must not be used once that list has
// changed.
const CoatingDB* LoadedNamed(const std::string& fileName) {
    for (const CoatingDB& db : LoadedCoatingDBs())
        if (db.fileName == fileName) return &db;
    return nullptr;
}

// Whether condition n of the type is one of the database's combinations.
bool UsesDatabase(int16_t type, int32_t n, const CoatingDB& db) {
    char ink[256] = {}, media[256] = {}, nozzle[256] = {}, thickness[64] = {}, gap[64] = {};
    // A non-zero result from any of the five reads means the condition cannot be compared, and it
    // then counts as not using the database.
    if (GetCharConditionItemValue(type, n, 0, kCoatItemInkName, ink, sizeof ink) ||
        GetCharConditionItemValue(type, n, 0, kCoatItemMediaType, media, sizeof media) ||
        GetCharConditionItemValue(type, n, 0, kCoatItemNozzleType, nozzle, sizeof nozzle) ||
        GetCharConditionItemValue(type, n, 0, kCoatItemCoatingThickness, thickness, sizeof thickness) ||
        GetCharConditionItemValue(type, n, 0, kCoatItemGap, gap, sizeof gap))
        return false;
    if (db.header.inkName != ink || db.header.mediaType != media) return false;
    double t = 0, g = 0;
    // The condition holds thickness and gap as text, so they are read into numbers and compared
    // through SameCoatValue, not as strings.
    ConditionScan(thickness, "%lf", &t);
    ConditionScan(gap, "%lf", &g);
    // Nozzle, thickness and gap must agree within one row. With rows A/10/1 and B/20/2, a
    // condition A/20/1 does not match. The row's nozzle type goes through Msg2Tag first, to have
    // the form the condition stores.
    for (const CoatingDB1& row : db.rows)
        if (std::string(Msg2Tag(kSection, row.nozzleType.c_str())) == nozzle &&
            SameCoatValue(row.coatingThickness, t) && SameCoatValue(row.gap, g))
            return true;
    return false;
}

// Looks only at conditions of the current cut condition type, as DeleteCutConditionAtDBFile does,
// so the question asked and the deletion cover the same ones.
bool IsInUseDBFile(const CoatingDB& db) {
    const int16_t type = GetCutConditionType();
    for (int32_t n = 0; n < GetCutConditionCount(type); ++n)
        if (UsesDatabase(type, n, db)) return true;
    return false;
}

// Steps forward only past conditions that stay, and asks for the count anew each turn. With
// conditions 0 to 3 of which 1 and 2 match, n stays at 1 for both deletions, then passes the old 3
// and ends at 2. An error stops the loop with the earlier deletions already made.
int32_t DeleteCutConditionAtDBFile(const CoatingDB& db) {
    const int16_t type = GetCutConditionType();
    for (int32_t n = 0; n < GetCutConditionCount(type);) {
        if (!UsesDatabase(type, n, db)) {
            ++n;
            continue;
        }
        // The next condition moves into this place.
        if (const int32_t err = DeleteCondition(type, n, 0)) return err;
    }
    return 0;
}

// A database is a default one if a file of the same name can be opened in the default folder.
// Folder and name are joined as they are, so the folder must end with a separator. If the folder
// cannot be found, the answer is false.
bool IsDefaultDBFile(const std::string& fileName) {
    std::string folder;
    if (GetCoatDBPath(kCoatDBDefaultFolder, folder)) return false;
    return std::ifstream(folder + fileName, std::ios::binary).is_open();
}

template <class Body>
void Guarded(ADMItemRef item, ADMNotifierRef notifier, Body&& body) {
    // Default handling runs for every notification, the body only for a user's change.
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The notify procs report failure by QVException inside the body; the code comes back here and
    // is shown once. A cancel by the user stays silent.
    if (const int32_t err = QVGuard([&] { body(d); }); err && err != kQVUserCanceledErr) ErrorAlert(err, false);
}

void DBOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) { sADMDialog->EndModal(d, kOKItem, false); });
}

void DBAddNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        char path[kPathSize] = {};
        if (!GetFileDialog(d, Tag2Msg("<kSelectDBFile>"), path, sizeof path, 0)) return;
        CoatingDB added;
        // Parsed before anything is copied, so a file that cannot be read never reaches the
        // current folder.
        QVException(ParseDB(path, added));
        for (const CoatingDB& db : LoadedCoatingDBs()) {
            // A database is replaced by ink and media, not by file name. If version 1.2 is loaded,
            // adding 1.2 or 1.1 is refused, while 1.3 goes on to the question.
            if (db.header.inkName != added.header.inkName || db.header.mediaType != added.header.mediaType) continue;
            if (std::atof(db.header.fileVer.c_str()) >= std::atof(added.header.fileVer.c_str()))
                QVException(kQVCoatDBAddErr);
            if (!Caution(kCoatDBConfirmUpdateMsg)) return;
            break;
        }
        std::string folder;
        QVException(GetCoatDBPath(kCoatDBCurrentFolder, folder));
        std::error_code ec;
        // Writes over a file of the same name. This overload puts a failure into ec instead of
        // throwing a filesystem error, so it can be turned into the toolkit's own error code.
        std::filesystem::copy_file(path, folder + added.fileName, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        // A copy that did not land must not pass for an added database.
        if (ec) QVException(kQVCoatDBAddErr);
        // The list is built from memory, so the folder is read again before MakeDBList can show
        // the new file.
        QVException(ReadCoatingDB());
        QVException(ValidateDOMTree(false));
        MakeDBList(d);
    });
}

void DBDeleteNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        // A copy of the name, still good after the conditions and the loaded databases have
        // changed.
        const std::string name = ActiveFileName(d);
        const CoatingDB* db = LoadedNamed(name);
        if (!db) return;
        // Checked before the question, so the user is not asked about a database that will be
        // refused anyway.
        if (IsDefaultDBFile(name)) QVException(kQVCoatDBDeleteErr);
        if (IsInUseDBFile(*db)) {
            if (!Caution(kCoatDBDeleteCautionMsg)) return;
            // Must come before the file is deleted and the databases are read again, because
            // matching the conditions needs the rows db points to.
            QVException(DeleteCutConditionAtDBFile(*db));
        }
        QVException(DeleteCoatDB(name));
        QVException(ReadCoatingDB());
        MakeDBList(d);
    });
}

// Shows the header of the entry's database. The dialog is reached by way of the entry's list and
// the list's item; if a link is missing, or no loaded database has the entry's name, the texts
// stay as they are.
void DBListEntryNotifyProc(ADMEntryRef entry, ADMNotifierRef notifier) {
    sADMEntry->DefaultNotify(entry, notifier);
    ADMListRef list = sADMEntry->GetList(entry);
    ADMItemRef listItem = list ? sADMList->GetItem(list) : nullptr;
    ADMDialogRef d = listItem ? sADMItem->GetDialog(listItem) : nullptr;
    if (!d) return;
    char text[256] = {};
    sADMEntry->GetText(entry, text, sizeof text);
    const CoatingDB* db = LoadedNamed(text);
    if (!db) return;
    std::string labels;
    // Labels and values are two separate texts set side by side, so these tags must keep the order
    // of the header fields joined below: format version, file version, date, ink, media.
    for (const char* tag : {"<kDBManagementDBFormVerText>", "<kDBManagementDBFileVerText>", "<kDBManagementDBDateText>",
                            "<kDBManagementDBInkText>", "<kDBManagementDBMediaText>"})
        labels += std::string(labels.empty() ? "" : "\n") + LayoutText(tag);
    const CoatingDBHeader& h = db->header;
    SetText(d, kLabelsItem, labels);
    SetText(d, kValuesItem,
            h.formatVer + "\n" + h.fileVer + "\n" + h.createdDate + "\n" + h.inkName + "\n" + h.mediaType);
    // The one place that turns Delete on; MakeDBList turns it off again after each rebuild.
    EnableDelete(d, true);
}

void DBListDrawProc(ADMEntryRef entry, ADMDrawerRef drawer) {
    ADMRect r{};
    sADMEntry->GetLocalRect(entry, &r);
    const bool active = sADMEntry->IsActive(entry) || sADMEntry->IsSelected(entry);
    sADMDrawer->SetADMColor(drawer, active ? 2 : 1);
    // The background goes first, since the name is drawn over it.
    sADMDrawer->FillRect(drawer, &r);
    sADMDrawer->SetADMColor(drawer, active ? 3 : 0);
    char name[256] = {};
    sADMEntry->GetText(entry, name, sizeof name);
    const double s = ToolkitScaleFactor();
    // The name's box is 400 x 18 in layout units, as wide as the list item, and grows with the
    // scale: at 1.5 it is 600 x 27.
    const ADMRect text{r.left, r.top, r.left + static_cast<int32_t>(400 * s), r.top + static_cast<int32_t>(18 * s)};
    sADMDrawer->DrawTextLeft(drawer, name, &text);
}

// A failure while filling the dialog is shown here, and 0 is returned all the same.
ADMErr DBManagementDlgInitProc(ADMDialogRef d) {
    const int32_t err = QVGuard([&] {
        MakeDialog(d, kDBManagementLayout);
        MakeDBList(d);
        const std::pair<int32_t, ADMItemNotifyProc> procs[] = {
            {kOKItem, DBOKNotifyProc}, {kAddItem, DBAddNotifyProc}, {kDeleteItem, DBDeleteNotifyProc}};
        // An item that is not found is passed over and simply has no action.
        for (const auto& [id, proc] : procs)
            if (ADMItemRef item = ItemOf(d, id)) sADMItem->SetNotifyProc(item, proc);
        if (ADMListRef list = ListOf(d)) {
            sADMList->SetNotifyProc(list, DBListEntryNotifyProc);
            sADMList->SetDrawProc(list, DBListDrawProc);
        }
    });
    if (err) ErrorAlert(err, false);
    return 0;
}

}  // namespace

// A const array is private to its source file by default in C++; extern lets other files refer to
// it. Items 8 and 9 start without text and are filled when an entry is chosen.
extern const DialogItemRecord sDBManagementDlg[] = {
    {3, 435, 36, 140, 20, PUSH, 0, "<kOKButton>", 1, 1},
    {4, 435, 76, 140, 20, PUSH, 0, "<kMediaAddButton>", 1, 1},
    {5, 435, 116, 140, 20, PUSH, 0, "<kMediaDeleteButton>", 1, 1},
    {6, 20, 18, 120, 16, STATIC, 0, "<kDBManagementDBListTitle>", 0, 0},
    {7, 20, 38, 400, 182, LISTBOX, 0, "", 0, 0},
    {8, 40, 263, 150, 100, STATIC, 0, "", 0, 1},
    {9, 200, 263, 240, 100, STATIC, 0, "", 0, 1},
    {10, 20, 223, 400, 150, FRAME, 0, "<kDBManagementDBInfoText>", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

void DBManagement() {
    // Does nothing, without a message, while the dialog suite is not bound.
    if (!sADMDialog || !sADMDialog->Modal) return;
    // The result is not needed: adding and deleting take effect while the dialog is open, and OK
    // only closes it.
    const int32_t result = sADMDialog->Modal(g ? g->PluginRef : nullptr, "Trevani DB Management Dialog", 16082, 0,
                                             DBManagementDlgInitProc, nullptr, 0);
    (void)result;
}
