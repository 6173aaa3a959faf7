// "SP Plug-ins Suite": facts about a loaded plug-in.
#pragma once

#include "SPTypes.h"

#define kSPPluginsSuite "SP Plug-ins Suite"
#define kSPPluginsSuiteVersion 4

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SPPluginsSuite {
    /** The plug-in's file specification: the absolute path of its bundle directory
        (".../TrevaniAI29.aip", no trailing "/"), not of the shared object inside it.
        kBufferTooSmallErr (nothing written) when `len` cannot hold it with its NUL. */
    SPErr (*GetPluginFileSpecification)(SPPluginRef plugin, char* path, size_t len);
} SPPluginsSuite;

#ifdef __cplusplus
}
#endif
