// The host major version the running module was built for (27, 28 or 29).
#pragma once

int PluginBuildHostVersion();
