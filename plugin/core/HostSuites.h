// The host suites the plug-in calls through, one global pointer per suite,
// filled around every host call by the entry (entry/Suites.h: the import
// table, acquireSuites/releaseSuites). A pointer is null while its suite is
// not acquired or the host lacks it.
// Not here: the twelve dialog-toolkit suites, whose pointers the toolkit
// defines (toolkit/WxSuites.h) and the entry binds.
#pragma once

#include "AIAnnotator.h"
#include "AIArt.h"
#include "AIDocument.h"
#include "AIFilePath.h"
#include "AIFolders.h"
#include "AILayer.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "AIPanel.h"
#include "AIPath.h"
#include "AIPlugin.h"
#include "AIPreference.h"
#include "AIRuntime.h"
#include "AITool.h"
#include "AIUnicodeString.h"
#include "AIUser.h"
#include "SPAccess.h"
#include "SPBasic.h"
#include "SPBlocks.h"
#include "SPInterface.h"
#include "SPPlugins.h"

#include <cstdint>

extern const SPBasicSuite* sSPBasic;  // the basic suite of the current message
extern const SPAccessSuite* sSPAccess;
extern const SPBlocksSuite* sSPBlocks;
extern const SPInterfaceSuite* sSPInterface;
extern const SPPluginsSuite* sSPPlugins;
extern const AIUserSuite* sAIUser;
extern const AIArtSuite* sAIArt;
extern const AIDocumentSuite* sAIDocument;
extern const AILayerSuite* sAILayer;
extern const AIMenuSuite* sAIMenu;
extern const AIRuntimeSuite* sAIRuntime;
extern const AINotifierSuite* sAINotifier;
extern const AIPathSuite* sAIPath;
extern const AIPluginSuite* sAIPlugin;
extern const AIPreferenceSuite* sAIPreference;
extern const AIToolSuite* sAITool;
extern const AIAnnotatorSuite* sAIAnnotator;
extern const AIUnicodeStringSuite* sAIUnicodeString;
extern const AIFilePathSuite* sAIFilePath;
extern const AIFoldersSuite* sAIFolders;

// Suites whose operation tables no code of this build calls yet; the owner of
// the first caller gives the pointer its suite type.
extern const void* sAIArtStyle;
extern const void* sAIBlendStyle;
extern const void* sAIExpand;
extern const void* sAIActionManager;
extern const void* sAICommandManager;
extern const void* sAIContext;
extern const void* sAIArtSet;
extern const void* sAIColorConversion;
extern const void* sAICustomColor;
extern const void* sAIDocumentList;
extern const void* sAIDrawArt;
extern const void* sAISwatchList;
extern const void* sAIBlock;
extern const void* sAIDocumentView;
extern const void* sAIFileFormat;
extern const void* sAIGroup;
extern const void* sAIHitTest;
extern const void* sAIMatchingArt;
extern const void* sAIMdMemory;
extern const void* sAIPathConstruction;
extern const void* sAIPathfinder;
extern const void* sAIPathStyle;
extern const void* sAIPluginGroup;
extern const void* sAIRealBezier;
extern const void* sAIRealMath;
extern const void* sAIShapeConstruction;
extern const void* sAISymbol;
extern const void* sAITag;
extern const void* sAILegacyTextConversion;
extern const void* sAITextFrame;
extern const void* sAITransformArt;
extern const void* sAIUndo;
extern const void* sAIURL;
extern const AIPanelSuite* sAIPanel;
extern const void* sAIAnnotatorDrawer;

// The entry's import table fills and empties the pointers above; it registers
// here when linked, so that code below the entry that outlives one host call
// (the floating registration-mark palette) can hold them until it closes.
// Without a registration both calls do nothing and answer kNoErr.
using SuiteTableCall = SPErr (*)(const SPBasicSuite* basic);
void SetSuiteTable(SuiteTableCall acquire, SuiteTableCall release);
SPErr AcquireSuiteTable(const SPBasicSuite* basic);
SPErr ReleaseSuiteTable(const SPBasicSuite* basic);
