// The colour and layer windows: their QML types and their sub-window pages.
#pragma once

namespace View {

// Called by ConfigureEngine, once per process.
void RegisterColourAndLayerTypes();
// Makes the windows openable by page name (the executable does this at start).
void RegisterColourAndLayerSubPages();

}  // namespace View
