// The start-point and cut-direction tools and their annotators, as the host
// calls them.
#pragma once

#include <SPTypes.h>

SPErr toolTrackCursor(AIToolMessage* message);
SPErr toolMouseDown(AIToolMessage* message);
SPErr toolMouseUp(AIToolMessage* message);
SPErr toolSelect(AIToolMessage* message);
SPErr toolDeselect(AIToolMessage* message);
SPErr DispStartSelectMark(AIAnnotatorMessage* message);
SPErr DispCutDirectionMark(AIAnnotatorMessage* message);
