// Seams for tests and for tools that run the toolkit without the entry:
// a host basic suite to acquire host suites from, and an observer of every
// alert the toolkit raises. The plug-in itself never calls these.
#pragma once

#include <string>

struct SPBasicSuite;

void ToolkitSetHostBasicSuite(const SPBasicSuite* basic);
using ToolkitAlertHook = void (*)(const std::string& utf8Text);
void ToolkitSetAlertHook(ToolkitAlertHook hook);
