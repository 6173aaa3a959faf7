// The host suite pointers, empty until the entry acquires the suites.
#include "core/HostSuites.h"

// Defines the storage behind the suite pointers and forwards acquire and release requests to a
// registered pair of functions. The pointers start null and nothing here fills them, so code that
// calls through one depends on an earlier acquire. SetSuiteTable has to run before
// AcquireSuiteTable or ReleaseSuiteTable can have an effect, since both only look at the two
// function pointers it stores.
const SPBasicSuite* sSPBasic = nullptr;
const SPAccessSuite* sSPAccess = nullptr;
const SPBlocksSuite* sSPBlocks = nullptr;
const SPInterfaceSuite* sSPInterface = nullptr;
const SPPluginsSuite* sSPPlugins = nullptr;
const AIUserSuite* sAIUser = nullptr;
const AIArtSuite* sAIArt = nullptr;
const AIDocumentSuite* sAIDocument = nullptr;
const AILayerSuite* sAILayer = nullptr;
const AIMenuSuite* sAIMenu = nullptr;
const AIRuntimeSuite* sAIRuntime = nullptr;
const AINotifierSuite* sAINotifier = nullptr;
const AIPathSuite* sAIPath = nullptr;
const AIPluginSuite* sAIPlugin = nullptr;
const AIPreferenceSuite* sAIPreference = nullptr;
const AIToolSuite* sAITool = nullptr;
const AIAnnotatorSuite* sAIAnnotator = nullptr;
const AIUnicodeStringSuite* sAIUnicodeString = nullptr;
const AIFilePathSuite* sAIFilePath = nullptr;
const AIFoldersSuite* sAIFolders = nullptr;

// An untyped pointer can be stored and compared with null, but calling through it needs the
// suite's type first.
const void* sAIArtStyle = nullptr;
const void* sAIBlendStyle = nullptr;
const void* sAIExpand = nullptr;
const void* sAIActionManager = nullptr;
const void* sAICommandManager = nullptr;
const void* sAIContext = nullptr;
const void* sAIArtSet = nullptr;
const void* sAIColorConversion = nullptr;
const void* sAICustomColor = nullptr;
const void* sAIDocumentList = nullptr;
const void* sAIDrawArt = nullptr;
const void* sAISwatchList = nullptr;
const void* sAIBlock = nullptr;
const void* sAIDocumentView = nullptr;
const void* sAIFileFormat = nullptr;
const void* sAIGroup = nullptr;
const void* sAIHitTest = nullptr;
const void* sAIMatchingArt = nullptr;
const void* sAIMdMemory = nullptr;
const void* sAIPathConstruction = nullptr;
const void* sAIPathfinder = nullptr;
const void* sAIPathStyle = nullptr;
const void* sAIPluginGroup = nullptr;
const void* sAIRealBezier = nullptr;
const void* sAIRealMath = nullptr;
const void* sAIShapeConstruction = nullptr;
const void* sAISymbol = nullptr;
const void* sAITag = nullptr;
const void* sAILegacyTextConversion = nullptr;
const void* sAITextFrame = nullptr;
const void* sAITransformArt = nullptr;
const void* sAIUndo = nullptr;
const void* sAIURL = nullptr;
const AIPanelSuite* sAIPanel = nullptr;
const void* sAIAnnotatorDrawer = nullptr;

namespace {
SuiteTableCall sAcquireTable = nullptr;
SuiteTableCall sReleaseTable = nullptr;
}  // namespace

// A later call replaces both functions; a null argument turns that side back into a call that does
// nothing.
void SetSuiteTable(SuiteTableCall acquire, SuiteTableCall release) {
    sAcquireTable = acquire;
    sReleaseTable = release;
}

// kNoErr can also mean that nothing is registered, so it doesn't prove a suite pointer was filled:
// test the pointer itself. An error from the registered function is passed on unchanged.
SPErr AcquireSuiteTable(const SPBasicSuite* basic) { return sAcquireTable ? sAcquireTable(basic) : kNoErr; }
SPErr ReleaseSuiteTable(const SPBasicSuite* basic) { return sReleaseTable ? sReleaseTable(basic) : kNoErr; }
