// Seams for tests and for tools that run the toolkit without the entry:
// a host basic suite to acquire host suites from, and an observer of every
// alert the toolkit raises. The plug-in itself never calls these.
#pragma once

#include <string>

struct SPBasicSuite;
struct _Opaque_ADMItem;

void ToolkitSetHostBasicSuite(const SPBasicSuite* basic);
using ToolkitAlertHook = void (*)(const std::string& utf8Text);
void ToolkitSetAlertHook(ToolkitAlertHook hook);

// A user's mouse on an item with a track procedure: the event goes through the
// handler the toolkit binds, so the procedure sees what a real drag gives it.
enum class ToolkitMouseStep {
    Press,
    Drag,
    Release
};
void ToolkitSendMouse(_Opaque_ADMItem* item, ToolkitMouseStep step, int x, int y, bool shift = false);
