// Message windows, the file chooser and the progress window of the host.
// Alerts are recorded by the host before they come here.
#include "PersonWindows.h"

#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <map>

namespace arthost {

std::string hostWord(const std::string& language, const std::string& english) {
    static const std::map<std::string, std::string> kJapanese = {
        {"OK", "OK"},
        {"Cancel", "キャンセル"},
        {"Yes", "はい"},
        {"No", "いいえ"},
        {"Error", "エラー"},
        {"Caution", "注意"},
        {"Question", "確認"},
        {"Working", "処理中"},
        {"Elapsed time:", "経過時間:"},
        {"All files", "すべてのファイル"},
        {"&File", "ファイル(&F)"},
        {"&Edit", "編集(&E)"},
        {"&View", "表示(&V)"},
        {"&Open...", "開く(&O)..."},
        {"&Save", "保存(&S)"},
        {"Do&n't Save", "保存しない(&N)"},
        {"Save &As...", "別名で保存(&A)..."},
        {"Open &Recent", "最近使用したファイル(&R)"},
        {"&Close", "閉じる(&C)"},
        {"&Undo", "取り消し(&U)"},
        {"&Redo", "やり直し(&R)"},
        {"Select &All", "すべてを選択(&A)"},
        {"&Deselect", "選択を解除(&D)"},
        {"Zoom &In", "ズームイン(&I)"},
        {"Zoom &Out", "ズームアウト(&O)"},
        {"&Fit Page", "ページ全体(&F)"},
        {"Actual &Size", "100%表示(&S)"},
        {"Selection", "選択"},
        {"Tools", "ツール"},
        {"Open Document", "ドキュメントを開く"},
        {"Save Document", "ドキュメントを保存"},
        {"SVG documents", "SVG ドキュメント"},
        {"Save changes to \"%s\" before closing?", "閉じる前に「%s」への変更を保存しますか?"},
        {"Untitled", "名称未設定"},
        {"\"%s\" could not be completed (error %s).", "「%s」を完了できませんでした(エラー %s)。"},
        {"The document could not be opened.\n%s", "ドキュメントを開けませんでした。\n%s"},
        {"The document could not be saved.\n%s", "ドキュメントを保存できませんでした。\n%s"},
        {"\"%s\" cannot be saved: the file is read-only.", "「%s」は読み取り専用のため保存できません。"},
        {"Window", "ウィンドウ"},
    };
    if (language.rfind("ja", 0) == 0) {
        auto it = kJapanese.find(english);
        if (it != kJapanese.end()) return it->second;
    }
    return english;
}

namespace {

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The reason after "FILE: " in Japanese; empty when it is none of ours.
std::string JapaneseReason(const std::string& why) {
    static const std::map<std::string, std::string> kReasons = {
        {"not an SVG document (the root is not an svg element)",
         "SVG ドキュメントではありません(ルート要素が svg ではありません)。"},
        {"the viewBox is out of range", "viewBox の値が範囲外です。"},
        {"No such file or directory", "ファイルまたはフォルダがありません。"},
        {"Permission denied", "アクセス権がありません。"},
        {"Is a directory", "ファイルではなくフォルダです。"},
        {"No space left on device", "ディスクがいっぱいです。"},
        {"File too large", "ファイルが大きすぎます。"},
        {"Read-only file system", "読み取り専用のディスクです。"},
    };
    if (auto it = kReasons.find(why); it != kReasons.end()) return it->second;
    const std::string use = "its <use> elements expand to more than ";
    if (StartsWith(why, use)) {
        const std::string bound = why.substr(use.size(), why.find(' ', use.size()) - use.size());
        return "<use> 要素を展開すると " + bound + " 個を超えます。読み込めるのは " + bound + " 個までです。";
    }
    if (EndsWith(why, " is not a finite number"))
        return why.substr(0, why.size() - std::strlen(" is not a finite number")) + " が有限の数ではありません。";
    if (EndsWith(why, " is out of range"))
        return why.substr(0, why.size() - std::strlen(" is out of range")) + " が範囲外です。";
    return {};
}

}  // namespace

std::string hostDetail(const std::string& language, const std::string& detail) {
    if (language.rfind("ja", 0) != 0) return detail;
    struct Lead {
        const char* english;
        const char* japanese;
        bool reading;
    };
    static const Lead kLeads[] = {
        {"cannot open ", "「%s」を開けません: ", true},
        {"cannot save ", "「%s」を保存できません: ", false},
        {"cannot write ", "「%s」に書き込めません: ", false},
    };
    for (const Lead& lead : kLeads) {
        const size_t from = std::strlen(lead.english);
        if (!StartsWith(detail, lead.english)) continue;
        const size_t at = detail.find(": ", from);
        if (at == std::string::npos) return detail;
        const std::string why = detail.substr(at + 2);
        std::string reason = JapaneseReason(why);
        // A parser's words on a damaged file: what they mean, and the words as a clue.
        if (reason.empty())
            reason =
                lead.reading ? "ファイルが壊れているか、読み取れない内容があります。\n(" + why + ")" : "(" + why + ")";
        std::string text = lead.japanese;
        text.replace(text.find("%s"), 2, detail.substr(from, at - from));
        return text + reason;
    }
    return detail;
}

WxPerson::WxPerson(std::string language) : language_(std::move(language)) {}

// A window opened while a modal dialog is up (a plug-in's, or the progress
// window) belongs to the newest such dialog, so that it opens in front of it
// and takes the focus; else to the document window.
wxWindow* WxPerson::owner() const {
    wxWindow* owner = parent_;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && (d->IsModal() || d == progress_)) owner = d;
    return owner;
}
WxPerson::~WxPerson() { progressClose(); }

void WxPerson::alert(const std::string& kind, const std::string& text) {
    const bool error = kind == "error";
    // The generic window, because GTK's own shows no icon.
    wxGenericMessageDialog dialog(owner(), wxString::FromUTF8(text),
                                  wxString::FromUTF8(hostWord(language_, error ? "Error" : "Caution")),
                                  wxOK | (error ? wxICON_ERROR : wxICON_WARNING));
    dialog.SetOKLabel(wxString::FromUTF8(hostWord(language_, "OK")));
    dialog.ShowModal();
}

bool WxPerson::askYesNo(const std::string& text) {
    wxGenericMessageDialog dialog(owner(), wxString::FromUTF8(text),
                                  wxString::FromUTF8(hostWord(language_, "Question")),
                                  wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);
    dialog.SetYesNoLabels(wxString::FromUTF8(hostWord(language_, "Yes")),
                          wxString::FromUTF8(hostWord(language_, "No")));
    return dialog.ShowModal() == wxID_YES;
}

std::optional<std::string> WxPerson::chooseFile(const FileRequest& request) {
    const wxString title = wxString::FromUTF8(request.title);
    if (request.kind == FileKind::folder) {
        wxDirDialog dialog(owner(), title, wxString(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return std::string(dialog.GetPath().fn_str());
    }
    wxString wildcard;
    if (!request.filterPattern.empty()) {
        const wxString pattern = wxString::FromUTF8(request.filterPattern);
        const wxString name = request.filterName.empty() ? pattern : wxString::FromUTF8(request.filterName);
        wildcard = name + " (" + pattern + ")|" + pattern + "|";
    }
    wildcard += wxString::FromUTF8(hostWord(language_, "All files")) + " (*)|*";
    wxString dir, file;
    if (!request.proposedName.empty()) {
        const std::filesystem::path proposed(request.proposedName);
        dir = wxString(proposed.parent_path().string().c_str(), *wxConvFileName);
        file = wxString(proposed.filename().string().c_str(), *wxConvFileName);
    }
    const bool save = request.kind == FileKind::save;
    wxFileDialog dialog(owner(), title, dir, file, wildcard,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const std::string path(dialog.GetPath().fn_str());
    if (path.empty()) return std::nullopt;
    return path;
}

// A job asks after its progress for every record it writes; the window is
// redrawn (and the person's click seen) at most this often, since a redraw
// costs far more than a record.
constexpr std::chrono::milliseconds kProgressShowEvery{100};

void WxPerson::openProgress() {
    if (progress_) return;
    cancelled_ = false;
    progress_ = new wxProgressDialog(wxString::FromUTF8(hostWord(language_, "Working")),
                                     wxString::FromUTF8(progressMessage_), progressRange_, owner(),
                                     wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
    // wx's own words in the window, in the host's language as the rest.
    if (wxWindow* cancel = progress_->FindWindow(wxID_CANCEL))
        cancel->SetLabel(wxString::FromUTF8(hostWord(language_, "Cancel")));
    const wxString elapsed = wxGetTranslation("Elapsed time:");
    for (wxWindow* child : progress_->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == elapsed)
            text->SetLabel(wxString::FromUTF8(hostWord(language_, "Elapsed time:")));
    progress_->Layout();
    // Painted at once: the job may be long before it next asks.
    textShown_ = false;
    showProgress(true);
}

void WxPerson::showProgress(bool now, bool pulse) {
    const auto at = std::chrono::steady_clock::now();
    if (!now && at - shownAt_ < kProgressShowEvery) return;
    shownAt_ = at;
    const wxString text = textShown_ ? wxString() : wxString::FromUTF8(progressMessage_);
    const bool goOn = pulse ? progress_->Pulse(text) : progress_->Update(progressValue_, text);
    textShown_ = true;
    if (!goOn) cancelled_ = true;
}

void WxPerson::progressText(const std::string& text) {
    // A new text is shown at once (a job changes it a few hundred times at
    // most); the same text again only refreshes the window now and then.
    const bool changed = text != progressMessage_;
    if (changed) textShown_ = false;
    progressMessage_ = text;
    if (!progress_) openProgress();
    else showProgress(changed);
}

void WxPerson::progressUpdate(int32_t current, int32_t maximum) {
    const bool opening = !progress_;
    openProgress();
    if (maximum > 0) {
        if (maximum != progressRange_) {
            progressRange_ = maximum;
            progress_->SetRange(maximum);
        }
        progressValue_ = std::clamp<int32_t>(current, 0, maximum);
        showProgress(opening);
    } else {
        showProgress(opening, true);
    }
}

bool WxPerson::progressCancelled() {
    // The query is where the person's click is seen: let the window take it.
    if (progress_ && !cancelled_) showProgress(false);
    return cancelled_ || (progress_ && progress_->WasCancelled());
}

void WxPerson::progressClose() {
    if (!progress_) return;
    progress_->Destroy();
    progress_ = nullptr;
    progressValue_ = 0;
    progressRange_ = 100;
    progressMessage_.clear();
    cancelled_ = false;
    textShown_ = true;
    shownAt_ = {};
}

}  // namespace arthost
