// Answers for the modal dialogs of a run without a person. The answers file
// is read once; each modal dialog takes the next answer in order. Values are
// set through the item operations and then the item is notified the way a
// user's input notifies it, so the dialog's own procedures run; the ending
// item is clicked last.
#include "toolkit/WxAnswers.h"

#include "core/JsonParse.h"
#include "core/ErrorAlert.h"

#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxADMList.h"

#include <picojson.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// A dialog still open this long after it was shown in a run without a
// person is cancelled: nobody will end it.
constexpr int kWatchdogMilliseconds = 30000;

// `kind` decides which of the other fields count: `text` for Text, `checked` for Checked, `x`, `y`
// and `row` for At, and `number` for Value, Int, Entry and EntryID. A Click needs none of them.
// `menu` may accompany only Click or At.
struct ItemAnswer {
    int32_t item = 0;
    enum class Kind {
        Text,
        Value,
        Int,
        Checked,
        Click,
        Entry,
        EntryID,
        At
    } kind = Kind::Click;
    std::string text;
    // Whole numbers are kept here too; a double holds every int32_t exactly, so casting back in
    // Apply() loses nothing.
    double number = 0;
    bool checked = false;
    int32_t x = 0, y = 0;             // "at": the point clicked, in the item (or in its row)
    // -1 means that no row was given. ClickAt() needs a row for a list box and refuses one for
    // other items.
    int32_t row = -1;                 // "row": the list row the point lies in
    std::optional<std::string> menu;  // the popup menu entry the action chooses
};

// One entry of the queue. A question uses only `question`, `yes` and `name`. For a dialog, `name`
// and `id` are conditions on the dialog that opens, and one left unset is not checked.
struct DialogAnswer {
    bool question = false;  // the answer of a yes/no question, not of a dialog
    bool yes = false;
    std::optional<std::string> name;  // dialog name, or the question's tag
    std::optional<int32_t> id;
    std::vector<ItemAnswer> items;
    int32_t end = 0;
};

struct AnswersState {
    bool configured = false;  // a path was set, or the host was asked
    std::string path;
    bool loaded = false;
    // Empty after a successful parse. Once set it stays, and each dialog or question that asks for
    // an answer fails with this reason until WxSetAnswersFile() resets the state.
    std::string error;  // why the file cannot be used
    std::vector<DialogAnswer> dialogs;
    // Shared by dialogs and questions, so the file's order must be the order in which both come
    // up. It also moves past the end of the list, to keep the numbers in the alerts right: with 2
    // answers, the third request is reported as 3 and the fourth as 4.
    std::size_t next = 0;
    // The popup menu entry the item answer being applied chooses, until a
    // menu takes it.
    std::optional<std::string> menu;
};

// The state is built on the first call, so code that runs during static initialisation can use it
// whatever the order of the source files.
AnswersState& State() {
    static AnswersState state;
    return state;
}

// Accepts 3 and 3.0, refuses 3.5 and 2147483648. The range test must come before the cast, because
// converting an out-of-range double to an integer is undefined. `*out` is left alone on failure.
bool ReadInt(const picojson::value& v, int32_t* out) {
    if (!v.is<double>()) return false;
    const double d = v.get<double>();
    if (d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX) return false;
    *out = static_cast<int32_t>(d);
    return true;
}

// Returns the first reason for refusal, or "" on success. Answers are appended as they are read,
// so after a failure `out` still holds those before the bad one; check the returned text before
// using them.
std::string ParseAnswers(const std::string& text, std::vector<DialogAnswer>& out) {
    picojson::value root;
    const std::string err = ParseJsonText(text, root);
    if (!err.empty()) return "not valid JSON: " + err;
    if (!root.is<picojson::object>() || !root.contains("dialogs") || !root.get("dialogs").is<picojson::array>())
        return "it needs a \"dialogs\" list";
    // Counted from 1 for the messages: the first entry is "dialog answer 1".
    int index = 0;
    for (const picojson::value& d : root.get("dialogs").get<picojson::array>()) {
        ++index;
        const std::string where = "dialog answer " + std::to_string(index);
        if (!d.is<picojson::object>()) return where + " is not an object";
        DialogAnswer answer;
        // The "answer" key alone makes an entry a question; an entry without it is read as a
        // dialog and then needs "end".
        if (d.contains("answer")) {
            const picojson::value& a = d.get("answer");
            if (!a.is<std::string>() || (a.get<std::string>() != "yes" && a.get<std::string>() != "no"))
                return where + ": \"answer\" must be \"yes\" or \"no\"";
            // Dialog keys are refused here because the `continue` below would otherwise skip them
            // without a word.
            if (d.contains("dialog") || d.contains("id") || d.contains("items") || d.contains("end"))
                return where + ": a question's answer has only \"question\" and \"answer\"";
            answer.question = true;
            answer.yes = a.get<std::string>() == "yes";
            if (d.contains("question")) {
                if (!d.get("question").is<std::string>()) return where + ": \"question\" must be a text";
                answer.name = d.get("question").get<std::string>();
            }
            out.push_back(std::move(answer));
            continue;
        }
        // With neither "dialog" nor "id", the entry fits whichever dialog opens next.
        if (d.contains("dialog")) {
            if (!d.get("dialog").is<std::string>()) return where + ": \"dialog\" must be a text";
            answer.name = d.get("dialog").get<std::string>();
        }
        if (d.contains("id")) {
            int32_t id = 0;
            if (!ReadInt(d.get("id"), &id)) return where + ": \"id\" must be a whole number";
            answer.id = id;
        }
        if (!d.contains("end") || !ReadInt(d.get("end"), &answer.end))
            return where + ": \"end\" must name the item that ends the dialog";
        if (d.contains("items")) {
            if (!d.get("items").is<picojson::array>()) return where + ": \"items\" must be a list";
            for (const picojson::value& i : d.get("items").get<picojson::array>()) {
                ItemAnswer item;
                if (!i.is<picojson::object>() || !i.contains("item") || !ReadInt(i.get("item"), &item.item))
                    return where + ": every item needs an \"item\" id";
                // Each block below overwrites `kind`, so the count is what catches a mixed item:
                // "text" with "click" gives 2, an item with only its id gives 0, and both are
                // refused after the last block.
                int kinds = 0;
                if (i.contains("text")) {
                    ++kinds;
                    if (!i.get("text").is<std::string>()) return where + ": \"text\" must be a text";
                    item.kind = ItemAnswer::Kind::Text;
                    item.text = i.get("text").get<std::string>();
                }
                if (i.contains("value")) {
                    ++kinds;
                    if (!i.get("value").is<double>()) return where + ": \"value\" must be a number";
                    item.kind = ItemAnswer::Kind::Value;
                    item.number = i.get("value").get<double>();
                }
                if (i.contains("int")) {
                    ++kinds;
                    int32_t v = 0;
                    if (!ReadInt(i.get("int"), &v)) return where + ": \"int\" must be a whole number";
                    item.kind = ItemAnswer::Kind::Int;
                    item.number = v;
                }
                if (i.contains("checked")) {
                    ++kinds;
                    if (!i.get("checked").is<bool>()) return where + ": \"checked\" must be true or false";
                    item.kind = ItemAnswer::Kind::Checked;
                    item.checked = i.get("checked").get<bool>();
                }
                // Only the presence of the key counts; its value is not read.
                if (i.contains("click")) {
                    ++kinds;
                    item.kind = ItemAnswer::Kind::Click;
                }
                if (i.contains("at")) {
                    ++kinds;
                    const picojson::value& at = i.get("at");
                    // The size test stands first so that elements 0 and 1 are read only from a
                    // list that has them.
                    if (!at.is<picojson::array>() || at.get<picojson::array>().size() != 2 ||
                        !ReadInt(at.get<picojson::array>()[0], &item.x) ||
                        !ReadInt(at.get<picojson::array>()[1], &item.y))
                        return where + ": \"at\" must be a point [x, y] of whole numbers";
                    item.kind = ItemAnswer::Kind::At;
                    // Negative rows are refused so that -1 keeps its one meaning, no row given.
                    if (i.contains("row") && (!ReadInt(i.get("row"), &item.row) || item.row < 0))
                        return where + ": \"row\" must be a list row index (0 for the first)";
                } else if (i.contains("row")) {
                    return where + ": \"row\" goes with \"at\"";
                }
                // Not counted in `kinds`: it adds to a click and is no action of its own.
                if (i.contains("menu")) {
                    if (!i.get("menu").is<std::string>()) return where + ": \"menu\" must be the text of a menu entry";
                    item.menu = i.get("menu").get<std::string>();
                }
                // Both keys hold a whole number; "entry" is a position in the list, "entryID" the
                // id that an entry carries.
                for (const char* key : {"entry", "entryID"}) {
                    if (!i.contains(key)) continue;
                    ++kinds;
                    int32_t v = 0;
                    if (!ReadInt(i.get(key), &v)) return where + ": \"" + key + "\" must be a whole number";
                    item.kind = std::string(key) == "entry" ? ItemAnswer::Kind::Entry : ItemAnswer::Kind::EntryID;
                    item.number = v;
                }
                if (kinds != 1)
                    return where + ": item " + std::to_string(item.item) +
                           " needs exactly one of \"text\", \"value\", \"int\", \"checked\", \"click\", "
                           "\"at\", \"entry\", \"entryID\"";
                // This test has to wait until here, since `kind` is final only after all the
                // action keys have been looked at.
                if (item.menu && item.kind != ItemAnswer::Kind::Click && item.kind != ItemAnswer::Kind::At)
                    return where + ": \"menu\" goes with \"click\" or \"at\"";
                answer.items.push_back(item);
            }
        }
        out.push_back(std::move(answer));
    }
    return {};
}

// Runs on each WxAnswersActive() call. Finding the path is repeated while it is empty, but reading
// the file happens once per state.
void Load() {
    AnswersState& s = State();
    if (!s.configured) {
        // Asked again until the host names a file: early calls may come
        // before any host suite can be reached.
        s.path = ToolkitHostAnswersFilePath();
        s.configured = !s.path.empty();
    }
    if (s.loaded || s.path.empty()) return;
    // Set before the file is opened, so a file that cannot be opened or parsed is not tried again
    // for each dialog; its error is kept instead.
    s.loaded = true;
    // Binary mode hands the bytes to the parser without line-end translation.
    std::ifstream in(s.path, std::ios::binary);
    if (!in) {
        s.error = "it cannot be opened";
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    s.error = ParseAnswers(text.str(), s.dialogs);
}

wxString DialogLabel(WxADMDialog* dialog, int32_t dialogID) {
    return wxString::Format("\"%s\" (%d)", ToolkitDecodeText(dialog->DialogName().c_str()), static_cast<int>(dialogID));
}

// Every failure to answer is an alert and, for the host, a run that did not
// go as scripted.
void AnswerFailed(const wxString& message) {
    ToolkitErrorAlert(message);
    ToolkitHostReportUnanswered(message);
}

// For a dialog whose modal loop is running, which EndModal() requires; callers test IsModal() and
// ModalEnded() before they get here.
void FailRunning(WxADMDialog* dialog, const wxString& message) {
    AnswerFailed(message);
    dialog->EndModal(dialog->GetEscapeId());
}

bool IsButton(WxADMItem* item) {
    return item->Kind() == WxItemKind::TextPushButton || item->Kind() == WxItemKind::PicturePushButton;
}

// Selects an entry of a list box or popup list as a user's click would
// leave it (the notification follows with the item's). False when the item
// has no list or no such entry.
bool SelectEntryAt(WxADMItem* item, int32_t index) {
    // The range test also turns away the -1 with which ChooseEntry() reports an id it did not
    // find.
    WxADMList* list = item->List();
    if (!list || index < 0 || index >= list->Count()) return false;
    list->Select(index);
    return true;
}

bool ChooseEntry(WxADMItem* item, const ItemAnswer& a) {
    WxADMList* list = item->List();
    if (!list) return false;
    const int32_t wanted = static_cast<int32_t>(a.number);
    if (a.kind == ItemAnswer::Kind::Entry) return SelectEntryAt(item, wanted);
    // The last entry with the id, as the List suite finds it.
    int32_t found = -1;
    // There is no early exit, so the last match wins: with the ids 7, 3, 7 and a wanted 7, `found`
    // ends as 2.
    for (int32_t i = 0; i < list->Count(); ++i)
        if (WxADMEntry* e = list->EntryAt(i); e && e->ID() == wanted) found = i;
    return SelectEntryAt(item, found);
}

// The text must match exactly, case included. Here the first match wins, unlike the search by id:
// "B" in the list "A", "B", "B" selects index 1.
bool ChooseEntryByText(WxADMItem* item, const wxString& text) {
    WxADMList* list = item->List();
    if (!list) return false;
    for (int32_t i = 0; i < list->Count(); ++i)
        if (list->TextOf(list->EntryAt(i)) == text) return SelectEntryAt(item, i);
    return false;
}

// A user's click (press and release) at a point of the item; in a list box
// at a point of one row. The item's own handlers run, tracking included.
bool ClickAt(WxADMItem* item, const ItemAnswer& a) {
    // False means the point could not be worked out and no event was sent. Once the events have
    // gone out the result is true, whatever the handlers did with them.
    wxWindow* target = item->Control();
    wxPoint at(a.x, a.y);
    if (item->Kind() == WxItemKind::ListBox) {
        WxADMList* list = item->List();
        MyListCtrl* box = list ? list->ListBox() : nullptr;
        wxRect r;
        if (!box || a.row < 0 || a.row >= list->Count() || !box->GetItemRect(a.row, r)) return false;
        // A list control may draw its rows in a child window that takes the mouse input, so the
        // first child gets the events when there is one.
        const wxWindowList& children = box->GetChildren();
        target = children.empty() ? static_cast<wxWindow*>(box) : children.front();
        // Turns a point within the row into one within the window: with the row's corner at (0,
        // 40), "at" [5, 3] becomes (5, 43).
        at += r.GetTopLeft();
    } else if (a.row >= 0) {
        return false;
    }
    // Both halves are needed: WxClickToCheckControl, for one, counts a release as a click only
    // after a press. ProcessEvent() runs the handlers before it returns, so their effects are in
    // place for the next answer.
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(target);
        event.SetId(target->GetId());
        event.SetPosition(at);
        // Keeps the button state in step with the event type: down during the press, up during the
        // release.
        event.SetLeftDown(type == wxEVT_LEFT_DOWN);
        target->GetEventHandler()->ProcessEvent(event);
    }
    return true;
}

// Runs inside the dialog's modal loop.
void Apply(WxADMDialog* dialog, int32_t dialogID, const DialogAnswer& answer) {
    const wxString label = DialogLabel(dialog, dialogID);
    // The answers act on the dialog as its set-up leaves it, as a person's clicks do.
    dialog->RunReadyProc();
    // A set-up that failed has ended the dialog; its answer is spent.
    if (!dialog->IsModal() || dialog->ModalEnded()) return;
    for (const ItemAnswer& a : answer.items) {
        // The procedure run by the previous answer may have ended the dialog. That is a failure
        // here because answers are left over, but there is no modal loop left to end.
        if (!dialog->IsModal() || dialog->ModalEnded()) {
            AnswerFailed("Answers: the dialog " + label + " ended before all its answers were applied.");
            return;
        }
        // Looked up only when its turn comes, so the item is judged as the earlier answers left
        // it.
        WxADMItem* item = dialog->FindItem(a.item);
        if (!item || !item->Control()) {
            FailRunning(dialog, wxString::Format("Answers: the dialog %s has no item %d.", label, a.item));
            return;
        }
        // The order of "items" matters: a check box that enables a text field must be answered
        // before that field.
        if (!item->Control()->IsEnabled() || !item->Control()->IsShown()) {
            FailRunning(dialog,
                        wxString::Format("Answers: item %d of the dialog %s cannot be used now (disabled or hidden).",
                                         a.item, label));
            return;
        }
        // The cases only set values; the notification comes after the switch, in one place. Click
        // and At have nothing to set.
        switch (a.kind) {
            case ItemAnswer::Kind::Entry:
            case ItemAnswer::Kind::EntryID: {
                if (!ChooseEntry(item, a)) {
                    FailRunning(dialog,
                                wxString::Format("Answers: item %d of the dialog %s has no entry %s %d.", a.item, label,
                                                 a.kind == ItemAnswer::Kind::Entry ? "at index" : "with the id",
                                                 static_cast<int>(a.number)));
                    return;
                }
                break;
            }
            case ItemAnswer::Kind::Text: {
                const wxString text = wxString::FromUTF8(a.text);
                // In a list box the text names an entry to select, so it goes through the list and
                // not through the item's own text.
                if (item->Kind() == WxItemKind::ListBox) {
                    if (!ChooseEntryByText(item, text)) {
                        FailRunning(dialog, wxString::Format("Answers: item %d of the dialog %s has no entry \"%s\".",
                                                             a.item, label, text));
                        return;
                    }
                    break;
                }
                item->ADM_SetTextW(text);
                // Reading the text back shows whether the popup list took it; a different text is
                // treated as a missing entry.
                if (item->Kind() == WxItemKind::PopupList && item->ADM_GetTextW() != text) {
                    FailRunning(dialog, wxString::Format("Answers: item %d of the dialog %s has no entry \"%s\".",
                                                         a.item, label, text));
                    return;
                }
                break;
            }
            case ItemAnswer::Kind::Value: item->ADM_SetFloatValue(static_cast<float>(a.number)); break;
            case ItemAnswer::Kind::Int: item->ADM_SetIntValue(static_cast<int32_t>(a.number)); break;
            case ItemAnswer::Kind::Checked: item->ADM_SetBooleanValue(a.checked); break;
            case ItemAnswer::Kind::Click: break;
            case ItemAnswer::Kind::At: break;
        }
        // Must be set before the click or notification: a menu opened by the item's procedure asks
        // WxAnswerMenu() while that call is still running. For an answer without "menu" this
        // stores an empty choice.
        State().menu = a.menu;
        if (a.kind == ItemAnswer::Kind::At) {
            if (!ClickAt(item, a)) {
                State().menu.reset();
                FailRunning(dialog, wxString::Format("Answers: item %d of the dialog %s has no row %d to click.",
                                                     a.item, label, static_cast<int>(a.row)));
                return;
            }
        } else {
            // Not done for At, where the mouse events leave any notification to the control's own
            // handlers.
            item->ADM_SendNotify();
        }
        // WxAnswerMenu() clears the choice when it takes it, so a choice still present means that
        // no menu asked for one.
        if (State().menu) {
            const wxString text = wxString::FromUTF8(*State().menu);
            // Cleared even when no alert follows, or a menu opened later would take this stale
            // choice.
            State().menu.reset();
            if (dialog->IsModal() && !dialog->ModalEnded()) {
                FailRunning(dialog, wxString::Format(
                                        "Answers: item %d of the dialog %s opened no popup menu to choose \"%s\" in.",
                                        a.item, label, text));
                return;
            }
        }
    }
    // The last item's own procedure may end the dialog. All answers were applied by then, so this
    // is accepted without an alert and `end` is not clicked.
    if (!dialog->IsModal() || dialog->ModalEnded()) return;
    WxADMItem* end = dialog->FindItem(answer.end);
    if (!end || !end->Control()) {
        FailRunning(dialog, wxString::Format("Answers: the dialog %s has no item %d to end it.", label, answer.end));
        return;
    }
    // Only buttons are notified and need to be usable. Any other item just lends its id to
    // EndModal() below.
    if (IsButton(end)) {
        if (!end->Control()->IsEnabled() || !end->Control()->IsShown()) {
            FailRunning(dialog, wxString::Format("Answers: button %d of the dialog %s cannot be clicked now.",
                                                 answer.end, label));
            return;
        }
        end->ADM_SendNotify();
    }
    // A button that is neither the default nor the cancel button ends the
    // dialog only through its procedure; the answer ends it all the same.
    if (dialog->IsModal() && !dialog->ModalEnded()) dialog->EndModal(answer.end);
}

}  // namespace

// Replaces the whole state, including the position, the stored error and a pending menu choice.
// Nothing is read yet; Load() does that at the next WxAnswersActive() call.
void WxSetAnswersFile(const std::string& path) {
    AnswersState& s = State();
    s = AnswersState();
    s.configured = !path.empty();
    s.path = path;
}

// Asks only whether a path is known, not whether the file is usable. With a broken file the
// answers still count as active, so dialogs are refused with the reason.
bool WxAnswersActive() {
    Load();
    return !State().path.empty();
}

bool WxRunIsUnattended() { return WxAnswersActive() || !ToolkitPersonPresent(); }

void WxStartModalWatchdog(WxADMDialog* dialog) {
    // The callback holds a plain pointer, so it may run only while the dialog exists. The limit of
    // 30000 ms appears in the alert as 30 seconds.
    dialog->StartWatchdog(kWatchdogMilliseconds, [dialog] {
        if (!dialog->IsModal() || dialog->ModalEnded()) return;
        FailRunning(dialog,
                    wxString::Format(
                        "The dialog \"%s\" was still open after %d seconds with nobody to answer it; it was cancelled.",
                        ToolkitDecodeText(dialog->DialogName().c_str()), kWatchdogMilliseconds / 1000));
    });
}

bool WxPrepareModalRun(WxADMDialog* dialog, int32_t dialogID) {
    const wxString label = DialogLabel(dialog, dialogID);
    if (!WxAnswersActive()) {
        // With a person present the dialog is shown as usual, with no answers queued and no
        // watchdog started.
        if (!WxRunIsUnattended()) return true;
        AnswerFailed("The dialog " + label +
                     " needs an answer, but nobody can answer it in this run (no terminal and no answers file).");
        return false;
    }
    AnswersState& s = State();
    if (!s.error.empty()) {
        AnswerFailed(wxString::Format("The dialog %s cannot be answered: the answers file \"%s\" is unusable: %s.",
                                      label, wxString::FromUTF8(s.path), wxString::FromUTF8(s.error)));
        return false;
    }
    if (s.next >= s.dialogs.size()) {
        AnswerFailed(wxString::Format("The answers file has no answer for the dialog %s (dialog %d of this run).",
                                      label, static_cast<int>(s.next + 1)));
        ++s.next;
        return false;
    }
    // The answer is spent before it is checked. One that does not fit is not offered to the next
    // dialog, so a single mismatch does not hold up the rest of the file.
    const DialogAnswer& answer = s.dialogs[s.next++];
    if (answer.question) {
        AnswerFailed(wxString::Format("The next answer (for the question %s) does not fit the dialog %s that opened.",
                                      wxString::FromUTF8(answer.name.value_or("")), label));
        return false;
    }
    // An unset name or id passes; when both are set, both must match. The name is compared with
    // DialogName() as stored, before any decoding for display.
    if ((answer.name && *answer.name != dialog->DialogName()) || (answer.id && *answer.id != dialogID)) {
        AnswerFailed(wxString::Format("The next answer (for %s) does not fit the dialog %s that opened.",
                                      wxString::FromUTF8(answer.name.value_or("")) +
                                          (answer.id ? wxString::Format(" (%d)", *answer.id) : wxString()),
                                      label));
        return false;
    }
    // A copy, because Apply() runs later and WxSetAnswersFile() may have replaced the list that
    // `answer` refers to by then.
    const DialogAnswer copy = answer;
    // Queued and not called directly: Apply() returns at once for a dialog that is not modal yet,
    // so it has to run from the modal loop's event handling.
    dialog->CallAfter([dialog, dialogID, copy] { Apply(dialog, dialogID, copy); });
    WxStartModalWatchdog(dialog);
    return true;
}

// The return value says whether the question was dealt with here, not what the answer is. On false
// `*yes` is untouched; on true it is no unless a fitting answer said yes.
bool WxAnswerQuestion(const char* tag, bool* yes) {
    if (!WxAnswersActive()) return false;
    *yes = false;
    const wxString label = "\"" + wxString::FromUTF8(tag ? tag : "") + "\"";
    AnswersState& s = State();
    if (!s.error.empty()) {
        AnswerFailed(wxString::Format("The question %s cannot be answered: the answers file \"%s\" is unusable: %s.",
                                      label, wxString::FromUTF8(s.path), wxString::FromUTF8(s.error)));
        return true;
    }
    if (s.next >= s.dialogs.size()) {
        AnswerFailed(wxString::Format("The answers file has no answer for the question %s (answer %d of this run).",
                                      label, static_cast<int>(s.next + 1)));
        ++s.next;
        return true;
    }
    const DialogAnswer& answer = s.dialogs[s.next++];
    // A null tag is compared as an empty text. An answer that names no question fits any.
    if (!answer.question || (answer.name && *answer.name != (tag ? tag : ""))) {
        AnswerFailed("The next answer does not fit the question " + label + " that was asked.");
        return true;
    }
    *yes = answer.yes;
    return true;
}

// A choice is pending only while Apply() carries out an item, so at other times this returns
// false. The choice is cleared before the search, so it serves one menu even when no entry
// matches.
bool WxAnswerMenu(WxADMList* menu, int32_t* index) {
    AnswersState& s = State();
    if (!menu || !s.menu) return false;
    const wxString text = wxString::FromUTF8(*s.menu);
    s.menu.reset();
    *index = -1;
    for (int32_t i = 0; i < menu->Count(); ++i)
        if (WxADMEntry* e = menu->EntryAt(i); e && menu->TextOf(e) == text) {
            *index = i;
            return true;
        }
    AnswerFailed("Answers: the popup menu has no entry \"" + text + "\"; nothing was chosen.");
    // Still true, with `*index` at -1: the menu counts as answered and need not be shown.
    return true;
}

// Parses into a local list, so the answers in use and their position are not disturbed. Whether
// the named dialogs and items exist is not checked.
std::string WxCheckAnswersText(const std::string& text) {
    std::vector<DialogAnswer> dialogs;
    return ParseAnswers(text, dialogs);
}

namespace {
// The alerts' questions (core's Caution) are answered from the same file.
[[maybe_unused]] const bool sAnswersQuestions = (SetQuestionAnswerLookup(WxAnswerQuestion), true);
}  // namespace
