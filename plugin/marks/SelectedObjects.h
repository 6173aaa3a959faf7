// The selection as the objects a user picked: a group or compound path whose
// members are all selected stands for them, layers' own groups never count.
// Not for changing the selection.
#pragma once

#include <AIArt.h>

#include <cstdint>
#include <vector>

/** The selected objects in tree order (top-down); errors are raised. */
std::vector<AIArtHandle> SelectedObjects();
