// Basic types of the host interface: error codes, opaque handles, the message
// records that PluginMain receives, the caller/selector names and the entry
// signature. Everything here is plain C layout so it can cross the module
// boundary; text is UTF-8 unless a function says otherwise.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t SPErr;
typedef bool AIBoolean;
typedef double AIReal;

// Four-character codes, the host's form of error numbers ('S!Fd' and so on).
#define SP_FOURCC(a, b, c, d) \
    ((SPErr)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

enum {
    kNoErr = 0,
    kSPNoError = 0,
    /** The suite is not offered at that name and version. Not a failure of the caller. */
    kSPSuiteNotFoundError = SP_FOURCC('S', '!', 'F', 'd'),
    /** ReleaseSuite of a suite that is not acquired under that name and version. */
    kSPSuiteNotAcquiredError = SP_FOURCC('S', '!', 'A', 'q'),
    kSPOutOfMemoryError = SP_FOURCC('!', 'M', 'E', 'M'),
    kSPBadParameterError = SP_FOURCC('P', 'A', 'R', 'M'),
    kSPUnimplementedError = SP_FOURCC('!', 'I', 'M', 'P'),
    kBadParameterErr = kSPBadParameterError,
    /** The user cancelled (dialog, progress, file chooser). */
    kCanceledErr = SP_FOURCC('S', 'T', 'O', 'P'),
    /** No document is open. */
    kNoDocumentErr = SP_FOURCC('D', 'O', 'C', '?'),
    /** An art, layer, menu, notifier, tool or annotator handle that the host does not know (or that was disposed). */
    kBadHandleErr = SP_FOURCC('H', 'N', 'D', '?'),
    /** A search by name or index found nothing. */
    kNotFoundErr = SP_FOURCC('!', 'F', 'N', 'D'),
    /** A preference key that does not exist in its section; the caller's field keeps its value. */
    kAIPreferenceKeyNotFoundErr = SP_FOURCC('P', 'F', 'K', '?'),
    /** A preference stored as a kind that cannot be read as the kind asked for. */
    kAIPreferenceTypeErr = SP_FOURCC('P', 'F', 'T', '?'),
    /** An output buffer too small for the whole answer; nothing was written. */
    kBufferTooSmallErr = SP_FOURCC('B', 'U', 'F', '?'),
    /** Text that cannot be converted between encodings; the output is left unchanged. */
    kConversionErr = SP_FOURCC('C', 'N', 'V', '?'),
    /** A tag that the art does not carry. */
    kTagNotFoundErr = SP_FOURCC('T', 'A', 'G', '?'),
    /** The operation is not allowed on this kind of art (for example segments of a group). */
    kWrongArtTypeErr = SP_FOURCC('A', 'R', 'T', '?'),
    /** A file could not be read or written. */
    kFileErr = SP_FOURCC('F', 'I', 'L', '?')
};

// Opaque handles. The host owns every object; a handle stays valid until the
// object is disposed (or its document closed), also across undo.
typedef struct SPPlugin* SPPluginRef;
typedef struct SPAccess* SPAccessRef;
typedef struct _t_AIMenuItemOpaque* AIMenuItemHandle;
typedef struct _t_AIMenuGroupOpaque* AIMenuGroup;
typedef struct _t_AINotifierOpaque* AINotifierHandle;
typedef struct _t_AIToolOpaque* AIToolHandle;
typedef struct _t_AIAnnotatorOpaque* AIAnnotatorHandle;
typedef struct _t_AIDocumentOpaque* AIDocumentHandle;
typedef struct _t_AIDocumentViewOpaque* AIDocumentViewHandle;
typedef struct _t_AILayerOpaque* AILayerHandle;
typedef struct _t_AIArtOpaque* AIArtHandle;
typedef struct _t_AICustomColorOpaque* AICustomColorHandle;

/** A point in artwork coordinates: points (1/72 in), h to the right, v upwards. */
typedef struct AIRealPoint {
    AIReal h, v;
} AIRealPoint;
/** A rectangle in artwork coordinates; top >= bottom because v grows upwards. */
typedef struct AIRealRect {
    AIReal left, top, right, bottom;
} AIRealRect;
/** An integer point in view pixels: h to the right, v downwards. */
typedef struct AIPoint {
    int32_t h, v;
} AIPoint;
/** An integer rectangle (preferences, dialog bounds): left, top, right, bottom. */
typedef struct AIRect {
    int32_t left, top, right, bottom;
} AIRect;
/** An affine matrix: h' = a*h + c*v + tx, v' = b*h + d*v + ty. */
typedef struct AIRealMatrix {
    AIReal a, b, c, d, tx, ty;
} AIRealMatrix;
/** A 16-bit-per-channel RGB colour (layer colours, preference colour blocks). */
typedef struct AIRGBColor {
    uint16_t red, green, blue;
} AIRGBColor;

typedef struct SPBasicSuite SPBasicSuite;

/** The record every message starts with. */
typedef struct SPMessageData {
    /** kSPValidSPMessageData when the host filled the record. */
    int32_t SPCheck;
    /** The plug-in that receives the message. */
    SPPluginRef self;
    /** The plug-in's globals: the plug-in writes it on "SP Access"/"Unload", the host
        keeps it and hands it back unchanged in every later message, "Reload" included. */
    void* globals;
    /** The basic suite: the way to every other suite. */
    const SPBasicSuite* basic;
} SPMessageData;

enum {
    kSPValidSPMessageData = SP_FOURCC('S', 'P', 'C', 'K')
};

/** "SP Access" messages (Unload, Reload). */
typedef struct SPAccessMessage {
    SPMessageData d;
} SPAccessMessage;
/** "SP Interface" messages (Startup, About, Shutdown). */
typedef struct SPInterfaceMessage {
    SPMessageData d;
} SPInterfaceMessage;
/** "AI Menu" messages: the item chosen or to update. */
typedef struct AIMenuMessage {
    SPMessageData d;
    AIMenuItemHandle menuItem;
} AIMenuMessage;
/** "AI Notifier" messages: the notifier registered by the plug-in, its type and
    the type's data (none for the notifications the host sends today). */
typedef struct AINotifierMessage {
    SPMessageData d;
    AINotifierHandle notifier;
    const char* type;
    void* notifyData;
} AINotifierMessage;
/** "AI Tool" messages: the tool, the cursor in artwork coordinates, pen pressure
    (0..1, 1 for a mouse), the modifier keys held (kAIShiftKey ...) and the click count. */
typedef struct AIToolMessage {
    SPMessageData d;
    AIToolHandle tool;
    AIRealPoint cursor;
    AIReal pressure;
    int32_t modifiers;
    int32_t clickCount;
} AIToolMessage;
enum {
    kAIShiftKey = 1,
    kAICommandKey = 2,
    kAIOptionKey = 4,
    kAIControlKey = 8
};
/** "AI Annotation" messages: the annotator, the view it draws into and the
    drawer (an "AI Annotator Drawer Suite" context; may be null). */
typedef struct AIAnnotatorMessage {
    SPMessageData d;
    AIAnnotatorHandle annotator;
    AIDocumentViewHandle view;
    void* drawer;
} AIAnnotatorMessage;

// Callers and selectors.
#define kSPAccessCaller "SP Access"
#define kSPAccessUnloadSelector "Unload"
#define kSPAccessReloadSelector "Reload"
#define kSPInterfaceCaller "SP Interface"
#define kSPInterfaceStartupSelector "Startup"
#define kSPInterfaceAboutSelector "About"
#define kSPInterfaceShutdownSelector "Shutdown"
#define kCallerAIMenu "AI Menu"
#define kSelectorAIUpdateMenuItem "AI Update"
#define kSelectorAIGoMenuItem "AI Go"
#define kCallerAINotify "AI Notifier"
#define kSelectorAINotify "AI Notify"
#define kCallerAITool "AI Tool"
#define kSelectorAITrackToolCursor "AI Track Cursor"
#define kSelectorAIToolMouseDown "AI Mouse Down"
#define kSelectorAIToolMouseUp "AI Mouse Up"
#define kSelectorAISelectTool "AI Select"
#define kSelectorAIReselectTool "AI Reselect"
#define kSelectorAIDeselectTool "AI Deselect"
#define kCallerAIAnnotation "AI Annotation"
#define kSelectorAIDrawAnnotation "AI Draw"

/** The one entry point a plug-in module exports (visibility default, C linkage).
    Returns kNoErr or a host error code; the host reports any other result. */
typedef SPErr (*SPPluginMainProc)(const char* caller, const char* selector, void* message);
#define kSPPluginMainName "PluginMain"

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller, const char* selector,
                                                                   void* message);
#endif
