// Removal of the art an artwork tool tagged: the selected art carrying the
// tag goes, a tagged group first handing its members out in their order.
// Not for finding untagged art or for the tools' own making.
#pragma once

#include "core/ErrorAlert.h"

#include <cstdint>

/** Removes the selected art tagged `tag` as one command. Without any, shows
    `nothingCaution` and returns kQVUserCanceledErr, the document unchanged.
    Errors are shown and the command's changes undone. */
int32_t RemoveSelectedTaggedArt(const char* tag, CautionID nothingCaution);
