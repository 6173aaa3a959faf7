// Synthetic input for the host's windows on the test display: a helper
// process waits for a window by its title and acts on it with xdotool, while
// the test's thread runs the window's modal loop.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <future>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace trvtest {

inline bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// With TRV_SHOTS set to a folder, each window is kept there as it is shown
// (xwd files), to be looked at.
inline std::string shotCommand() {
    const char* dir = std::getenv("TRV_SHOTS");
    if (!dir || !*dir || std::system("command -v xwd >/dev/null 2>&1") != 0) return "";
    static int n = 0;
    return "xwd -silent -id $W > " + shellQuote(std::string(dir) + "/" + std::to_string(++n) + ".xwd") + "; ";
}

// Waits for the window titled `title`, then runs `then` on it: %W is its id,
// %X %Y its position and %w %h its size, set by getwindowgeometry --shell.
inline std::future<int> whenShown(const std::string& title, const std::string& then) {
    // xdotool matches titles in the X server's text encoding, which holds no
    // Japanese: those are found as the window this process shows.
    bool ascii = true;
    for (unsigned char c : title) ascii = ascii && c < 0x80;
    const std::string match = ascii ? "--name " + shellQuote("^" + title + "$") : "--pid " + std::to_string(getpid());
    const std::string script = "for i in $(seq 100); do W=$(xdotool search --onlyvisible " + match +
                               " 2>/dev/null | head -1); [ -n \"$W\" ] && break; sleep 0.1; done; "
                               "[ -n \"$W\" ] || exit 3; sleep 0.5; eval $(xdotool getwindowgeometry --shell $W); " +
                               shotCommand() + "xdotool windowfocus $W 2>/dev/null; " + then;
    // Bounded, so that a helper that goes wrong fails the test instead of hanging it.
    return std::async(std::launch::async,
                      [script] { return std::system(("timeout 40 bash -c " + shellQuote(script)).c_str()); });
}

// A click on the button at the bottom right corner (OK, Yes), or the one left of it (No).
inline std::string clickButton(bool rightmost) {
    return std::string("xdotool mousemove $((X+WIDTH-") + (rightmost ? "45" : "135") + ")) $((Y+HEIGHT-28)) click 1";
}

// Ends a chooser nobody answered, so that a failed helper fails the test
// instead of hanging it.
class ModalWatchdog : public wxTimer {
  public:
    ModalWatchdog() { StartOnce(30000); }
    void Notify() override {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
    }
};

}  // namespace trvtest
