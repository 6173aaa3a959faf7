// The host suites the exports use, typed; a missing suite is raised as
// kSPSuiteNotFoundError into the caller's error frame.
#pragma once

#include "plot/MarkSuites.h"

#include <AIArtKinds.h>
#include <AIBlendStyle.h>
#include <AIFileFormat.h>
#include <AIFolders.h>

namespace exports {

using marks::Art;
using marks::ArtSets;
using marks::Check;
using marks::Colors;
using marks::Layers;
using marks::Path;
using marks::Styles;
using marks::Suite;
inline const AIGroupSuite& Groups() { return Suite<AIGroupSuite>(sAIGroup); }
inline const AIBlendStyleSuite& Blends() { return Suite<AIBlendStyleSuite>(sAIBlendStyle); }
inline const AIFileFormatSuite& Formats() { return Suite<AIFileFormatSuite>(sAIFileFormat); }
inline const AIFoldersSuite& Folders() { return Suite<AIFoldersSuite>(sAIFolders); }
inline const AIUndoSuite& Undo() { return Suite<AIUndoSuite>(sAIUndo); }

}  // namespace exports
