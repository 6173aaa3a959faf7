// The host suites the registration-mark code uses, typed; a missing suite is
// raised as kSPSuiteNotFoundError into the caller's error frame.
#pragma once

#include "core/Exception.h"
#include "core/HostSuites.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AICustomColor.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AIShapeConstruction.h>
#include <AITag.h>
#include <AITransformArt.h>
#include <AIUndo.h>

namespace marks {

template <class T>
const T& Suite(const void* pointer) {
    if (!pointer) QVException(kSPSuiteNotFoundError);
    return *static_cast<const T*>(pointer);
}
inline const AIArtSuite& Art() { return Suite<AIArtSuite>(sAIArt); }
inline const AIPathSuite& Path() { return Suite<AIPathSuite>(sAIPath); }
inline const AILayerSuite& Layers() { return Suite<AILayerSuite>(sAILayer); }
inline const AIPathStyleSuite& Styles() { return Suite<AIPathStyleSuite>(sAIPathStyle); }
inline const AITagSuite& Tags() { return Suite<AITagSuite>(sAITag); }
inline const AICustomColorSuite& Colors() { return Suite<AICustomColorSuite>(sAICustomColor); }
inline const AIArtSetSuite& ArtSets() { return Suite<AIArtSetSuite>(sAIArtSet); }
inline const AIShapeConstructionSuite& Shapes() { return Suite<AIShapeConstructionSuite>(sAIShapeConstruction); }
inline const AITransformArtSuite& Transforms() { return Suite<AITransformArtSuite>(sAITransformArt); }

// Raises a host error code; 0 passes.
inline void Check(int32_t code) { QVException(code); }

}  // namespace marks
