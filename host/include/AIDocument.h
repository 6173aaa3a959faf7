// "AI Document Suite": the current document's settings. The host has at most
// one document open; every call answers kNoDocumentErr without one.
#pragma once

#include "SPTypes.h"

#define kAIDocumentSuite "AI Document Suite"
#define kAIDocumentSuiteVersion 1021

#ifdef __cplusplus
extern "C" {
#endif

/** Ruler units, as the host numbers them. */
enum {
    kInchesUnits = 1,
    kCentimetersUnits = 2,
    kPointsUnits = 3,
    kPicasUnits = 4,
    kMillimetersUnits = 5,
    kPixelsUnits = 6,
    kQUnits = 7
};

/** Document colour models. */
enum {
    kDocGrayColor = 0,
    kDocRGBColor = 1,
    kDocCMYKColor = 2
};

typedef struct AIDocumentSuite {
    /** The current document (kNoDocumentErr when none is open). */
    SPErr (*GetDocument)(AIDocumentHandle* document);
    SPErr (*GetDocumentRulerUnits)(int16_t* units);
    /** kBadParameterErr for a code outside 1..7. Part of the command's undo. */
    SPErr (*SetDocumentRulerUnits)(int16_t units);
    SPErr (*GetDocumentColorModel)(int16_t* model);
    /** kBadParameterErr for a model outside kDocGrayColor..kDocCMYKColor. The art keeps
        its colours; what follows the model is said where it acts (the trap effect, the
        page the print writers describe). Part of the command's undo. */
    SPErr (*SetDocumentColorModel)(int16_t model);
    /** The document's file: absolute path ("" for a document never saved). */
    SPErr (*GetDocumentFileSpecification)(char* path, size_t len);
    /** *saved = true when the document has a file and no change since it was opened or saved. */
    SPErr (*IsDocumentSaved)(AIBoolean* saved);
    /** The artboard (page) in artwork coordinates: left 0, bottom 0. */
    SPErr (*GetDocumentArtboard)(AIRealRect* bounds);
    /** Redraw views (annotators included). */
    SPErr (*RedrawDocument)(void);
} AIDocumentSuite;

#ifdef __cplusplus
}
#endif
