// The host's windows for a person: wx started by the host (the plug-in's
// dialog toolkit then uses the same app) and the document window. Scripted
// runs use none of this.
#pragma once

#include <string>

class wxFrame;

namespace arthost {

class Host;
class WxPerson;

/** Start wx; false (and nothing started) when there is no display. */
bool startHostGui(int& argc, char** argv);
void endHostGui();

/** Show the document window over `host` (its plug-ins started) and run until the
    person closes it. */
void runDocumentWindow(Host& host, WxPerson& person, const std::string& language);
/** Runs the events of a window opened with openDocumentWindow until the host ends. */
void runDocumentWindow(wxFrame* window);
/** Lets the window be mapped and painted before anything is shown over it. */
void showDocumentWindowNow(wxFrame* window);

/** Show the document window and return it; the caller runs the events (tests).
    The window destroys itself when it is closed. */
wxFrame* openDocumentWindow(Host& host, WxPerson& person, const std::string& language);

}  // namespace arthost
