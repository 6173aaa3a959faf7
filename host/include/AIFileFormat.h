// "AI File Format Suite": the host's file writers, found by name, and the
// write of the current document through one of them. The host offers
// "Adobe Illustrator EPSF" and "PDF File Format" (ArtHostExport.h says what
// they write).
#pragma once

#include "SPTypes.h"

#define kAIFileFormatSuite "AI File Format Suite"
#define kAIFileFormatSuiteVersion 1016

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _t_AIFileFormatOpaque* AIFileFormatHandle;

typedef struct AIFileFormatSuite {
    SPErr (*CountFileFormats)(int32_t* count);
    /** kBadParameterErr for n outside 0..count-1. */
    SPErr (*GetNthFileFormat)(int32_t n, AIFileFormatHandle* format);
    SPErr (*GetFileFormatName)(AIFileFormatHandle format, char* name, size_t len);
    /** The format the current document is saved with from now on. */
    SPErr (*SetDocumentFileFormat)(AIFileFormatHandle format);
    /** The format's parameters for the current document; null clears them (the
        host's writers have none of their own). */
    SPErr (*SetDocumentFileFormatParameters)(const void* parameters);
    /** Write the current document to `path` (UTF-8) with the format named
        `formatName`; the file is written beside the target and renamed over
        it, so a failed write leaves no partial file. The host's writers have
        no options to ask for, so `askForParameters` asks nothing.
        kNotFoundErr: no such format; kWrongArtTypeErr: art the format cannot
        write, or nothing to write; kFileErr: the file cannot be written. */
    SPErr (*WriteDocument)(const char* path, const char* formatName, AIBoolean askForParameters);
} AIFileFormatSuite;

#ifdef __cplusplus
}
#endif
