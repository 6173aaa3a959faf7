// "Move to Cut Layer": the selected artwork onto a new cut layer.
#pragma once

#include <cstdint>

int32_t MoveToCutLayer();
