// "AI Tool Suite": plug-in tools in the host's tool palette. The host's own
// tools (for example "Adobe Select Tool") exist from the start.
#pragma once

#include "SPTypes.h"

#define kAIToolSuite "AI Tool Suite"
#define kAIToolSuiteVersion 1019

#define kSelectTool "Adobe Select Tool"

#ifdef __cplusplus
extern "C" {
#endif

/** A tool number; kNoTool when a tool stands alone (no group, no tool set). */
typedef int32_t AIToolType;
enum {
    kNoTool = -2
};

/** What a tool shows and where it sits in the palette. */
typedef struct AIAddToolData {
    const char* title; /** the name users see and GetToolNumberFromName finds */
    const char* tooltip;
    const char* toolName;     /** the host-side tool name, used by SetSelectedToolByName */
    int32_t iconId;           /** picture resource number for a light appearance */
    int32_t darkIconId;       /** picture resource number for a dark appearance */
    AIToolType sameGroupAs;   /** tool number to share a palette slot with, or kNoTool */
    AIToolType sameToolsetAs; /** tool number to share a tool set with, or kNoTool */
} AIAddToolData;

typedef struct AIToolSuite {
    /** Add a tool named `name`; `options` are kept unread. Texts are copied. */
    SPErr (*AddTool)(SPPluginRef plugin, const char* name, const AIAddToolData* data, int32_t options,
                     AIToolHandle* tool);
    /** The tool number of the tool with this title; writes kNoTool (and answers
        kNoErr) when no tool has it, as before a plug-in's first tool exists. */
    SPErr (*GetToolNumberFromName)(const char* title, AIToolType* number);
    /** The number of a tool handle. */
    SPErr (*GetToolNumberFromHandle)(AIToolHandle tool, AIToolType* number);
    /** Make the tool with this tool name (a host tool or AIAddToolData::toolName) current.
        kNotFoundErr when there is none. */
    SPErr (*SetSelectedToolByName)(const char* toolName);
    /** The current plug-in tool, or null while a host tool is current. */
    SPErr (*GetSelectedTool)(AIToolHandle* tool);
} AIToolSuite;

#ifdef __cplusplus
}
#endif
