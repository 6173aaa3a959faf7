// "AI Undo Suite": the host keeps the document as it was when the current
// command (menu command or notification) began.
#pragma once

#include "SPTypes.h"

#define kAIUndoSuite "AI Undo Suite"
#define kAIUndoSuiteVersion 1012

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIUndoSuite {
    /** Put the document back as it was when the current command began: art,
        layers, spot colours, ruler units and page. Art handles stay valid
        (art made since then becomes invalid). Later changes of the same
        command can be undone again the same way. */
    SPErr (*UndoChanges)(void);
} AIUndoSuite;

#ifdef __cplusplus
}
#endif
