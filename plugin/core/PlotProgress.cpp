// The pipeline's progress window, with the last text kept so that the text
// of every record and spool line is formatted and sent only when it changed.
// Numbers are formatted with the "C" conventions call by call, so the job
// leaves the process-wide locale alone.
#include "core/PlotProgress.h"

#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "core/Progress.h"
#include "core/SystemText.h"

#include <AIUser.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the host shows now, and what it was made from.
struct ShownProgress {
    bool open = false;
    // Set when plot code showed a progress text of its own past PlotProgressText.
    bool textShownElsewhere = false;
    std::string lastTag;
    const void* lastTable = nullptr;
    int32_t lastTableCount = -1;
    std::vector<int32_t> lastValues;
    char text[1024] = {};
};

ShownProgress sShown;

}  // namespace

void PlotProgressText(const char* tag, int32_t count, const int32_t* values) {
    if (sAIUser == nullptr) return;
    // Called for every record and spool line: the message is looked up and
    // formatted again only when the tag, the language table or a value changed.
    ShownProgress& s = sShown;
    const void* table = g != nullptr ? static_cast<const void*>(g->LanguageTable) : nullptr;
    const int32_t tableCount = g != nullptr ? g->LanguageCount : -1;
    const bool same = count >= 0 && tag != nullptr && s.lastTag == tag && s.lastTable == table &&
                      s.lastTableCount == tableCount && s.lastValues.size() == static_cast<size_t>(count) &&
                      std::equal(s.lastValues.begin(), s.lastValues.end(), values);
    if (same) {
        // The host already shows this text; a job's million records would each
        // send it again.
        if (!s.open || s.textShownElsewhere) SetProgressText(s.text);
        s.textShownElsewhere = false;
        s.open = true;
        return;
    }
    s.lastTag.assign(tag != nullptr ? tag : "");
    s.lastTable = table;
    s.lastTableCount = tableCount;
    s.lastValues.assign(values, values + (count > 0 ? count : 0));
    if (tag == nullptr || count < 0) s.lastTableCount = -2;  // never reused
    const char* format = Tag2Msg(tag);
    const std::string expected(static_cast<size_t>(count), 'd');
    bool formatted = false;
    if (format != nullptr && FormatHasConversions(format, expected.c_str())) {
        int n = -1;
        switch (count) {
            case 1: n = sprintf_loc(s.text, format, values[0]); break;
            case 2: n = sprintf_loc(s.text, format, values[0], values[1]); break;
            case 3: n = sprintf_loc(s.text, format, values[0], values[1], values[2]); break;
            default: break;
        }
        formatted = n >= 0;
    }
    if (!formatted) {
        // A text that does not fit its values is shown as it stands, values after it.
        std::string plain = format != nullptr ? format : tag;
        for (int32_t i = 0; i < count; ++i) plain += " " + std::to_string(values[i]);
        CopySystemText(s.text, plain.c_str());
    }
    SetProgressText(s.text);
    s.open = true;
    s.textShownElsewhere = false;
}

void PlotProgressTextShownElsewhere() { sShown.textShownElsewhere = true; }

void PlotProgressUpdate(int32_t current, int32_t maximum) {
    if (sAIUser == nullptr) return;
    sAIUser->UpdateProgress(current, maximum);
    sShown.open = true;
}

bool PlotProgressCancelled() {
    AIBoolean cancelled = false;
    if (sAIUser != nullptr) sAIUser->Cancel(&cancelled);
    return cancelled;
}

void PlotProgressClose() {
    if (sShown.open && sAIUser != nullptr) sAIUser->CloseProgress();
    sShown.open = false;
}

void ResetPlotProgress() { sShown = ShownProgress{}; }
