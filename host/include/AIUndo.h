// "AI Undo Suite": taking back what the running command has changed.
#pragma once

#include "SPTypes.h"

#define kAIUndoSuite "AI Undo Suite"
#define kAIUndoSuiteVersion 1012

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIUndoSuite {
    /** Restores the document to its state when the running menu command began.
        The command's transaction stays open: later changes are undone again by
        a later call, and the host's own undo still returns to the same state.
        kNoErr also when nothing changed; kNoDocumentErr without a document. */
    SPErr (*UndoChanges)(void);
} AIUndoSuite;

#ifdef __cplusplus
}
#endif
