// The host's own tables of the artwork suites written in host/src/Artwork*.cpp,
// for the host's suite registry and for tests that call the suites directly.
#pragma once

#include "AIColorConversion.h"
#include "AIPathConstruction.h"
#include "AIRealBezier.h"

#ifdef __cplusplus
extern "C" {
#endif

const AIRealBezierSuite* ArtworkRealBezierSuite(void);
const AIPathConstructionSuite* ArtworkPathConstructionSuite(void);
const AIColorConversionSuite* ArtworkColorConversionSuite(void);

#ifdef __cplusplus
}
#endif
