// The import table and the suite bookkeeping around every host call.
#include "entry/Suites.h"

#include "toolkit/WxSuites.h"

// Binds the plug-in's global suite pointers for the time of a host call and gives them back
// afterwards. acquireSuites walks the import table, asks the host for each suite and stores it
// through the row's pointer, then lets the toolkit's own dialog suites take over their rows.
// releaseSuites undoes this. The counter makes nested pairs cheap: only the outermost acquire and
// release touch the table. Both functions are registered with SetSuiteTable when the module loads.
int32_t gAcquireCount = 0;
// The first required suite that the host could not supply, or null. It points into the import
// table, so it stays valid for the whole run.
const ImportSuite* gMissingSuite = nullptr;

namespace {
// Gives the address of a typed suite pointer as an untyped slot, so one table can hold pointers of
// many suite types. This overload takes pointers declared without const, the next one those
// declared with it.
template <class T>
const void** Slot(T*& pointer) {
    return reinterpret_cast<const void**>(const_cast<const T**>(&pointer));
}
// Chosen over the general form for pointers to const, as it is the more specialised match.
template <class T>
const void** Slot(const T*& pointer) {
    return reinterpret_cast<const void**>(&pointer);
}
}  // namespace

// The last flag marks a suite the plug-in cannot work without; a missing suite without it just
// leaves its pointer null. The flag before it records whether the host supplied the suite, and
// starts false. Versions are changed at run time, so the table cannot be const.
ImportSuite imports[kImportSuiteCount] = {
    {"ADM Basic Suite", 5, Slot(sADMBasic), false, false},
    {"ADM Dialog Group Suite", 1, Slot(sADMDialogGroup), false, false},
    {"ADM Dialog Suite", 3, Slot(sADMDialog), false, false},
    {"ADM Drawer Suite", 7, Slot(sADMDrawer), false, false},
    {"ADM Entry Suite", 2, Slot(sADMEntry), false, false},
    {"ADM Host Suite", 6, Slot(sADMHost), false, false},
    {"ADM Icon Suite", 1, Slot(sADMIcon), false, false},
    {"ADM Image Suite", 1, Slot(sADMImage), false, false},
    {"ADM Item Suite", 4, Slot(sADMItem), false, false},
    {"ADM List Suite", 1, Slot(sADMList), false, false},
    {"ADM Notifier Suite", 1, Slot(sADMNotifier), false, false},
    {"ADM Tracker Suite", 2, Slot(sADMTracker), false, false},
    {"AI Art Style Suite", 1008, Slot(sAIArtStyle), false, false},
    {"AI Blend Style Suite", 1005, Slot(sAIBlendStyle), false, false},
    {"AI Expand Suite", 1004, Slot(sAIExpand), false, false},
    {"AI Action Manager Suite", 1005, Slot(sAIActionManager), false, false},
    {"AI Command Manager Suite", 1005, Slot(sAICommandManager), false, false},
    {"AI Context Suite", 1010, Slot(sAIContext), false, false},
    {"AI Art Set Suite", 1009, Slot(sAIArtSet), false, true},
    {"AI User Suite", 1021, Slot(sAIUser), false, true},
    {"AI Art Suite", 1021, Slot(sAIArt), false, true},
    {"AI Color Conversion Suite", 1010, Slot(sAIColorConversion), false, true},
    {"AI Custom Color Suite", 1008, Slot(sAICustomColor), false, true},
    {"AI Document Suite", 1021, Slot(sAIDocument), false, true},
    {"AI Document List Suite", 1011, Slot(sAIDocumentList), false, false},
    {"AI Draw Art Suite", 1011, Slot(sAIDrawArt), false, false},
    {"AI Layer Suite", 1013, Slot(sAILayer), false, true},
    {"AI Menu Suite", 1011, Slot(sAIMenu), false, true},
    {"AI Runtime Suite", 1014, Slot(sAIRuntime), false, true},
    {"AI Swatch List Suite", 1007, Slot(sAISwatchList), false, false},
    {"AI Block Suite", 1004, Slot(sAIBlock), false, true},
    {"AI Document View Suite", 1016, Slot(sAIDocumentView), false, false},
    {"AI File Format Suite", 1016, Slot(sAIFileFormat), false, false},
    {"AI Group Suite", 1005, Slot(sAIGroup), false, false},
    {"AI Hit Test Suite", 1007, Slot(sAIHitTest), false, false},
    {"AI Matching Art Suite", 1007, Slot(sAIMatchingArt), false, false},
    {"AI MdMemory Suite", 1003, Slot(sAIMdMemory), false, false},
    {"AI Notifier Suite", 1004, Slot(sAINotifier), false, true},
    {"AI PathConstruction Suite", 1005, Slot(sAIPathConstruction), false, true},
    {"AI Pathfinder Suite", 1007, Slot(sAIPathfinder), false, false},
    {"AI Path Style Suite", 1014, Slot(sAIPathStyle), false, true},
    {"AI Path Suite", 1013, Slot(sAIPath), false, true},
    {"AI Plugin Suite", 1005, Slot(sAIPlugin), false, true},
    {"AI Plugin Group Suite", 1006, Slot(sAIPluginGroup), false, false},
    {"AI Preference Suite", 1007, Slot(sAIPreference), false, true},
    {"AI Real Bezier Suite", 1004, Slot(sAIRealBezier), false, true},
    {"AI Real Math Suite", 1005, Slot(sAIRealMath), false, true},
    {"AI Shape Construction Suite", 1008, Slot(sAIShapeConstruction), false, false},
    {"AI Symbol Suite", 1008, Slot(sAISymbol), false, false},
    {"AI Tag Suite", 1004, Slot(sAITag), false, true},
    {"AI Legacy Text Conversion Suite", 1003, Slot(sAILegacyTextConversion), false, false},
    {"AI Text Frame Suite", 1004, Slot(sAITextFrame), false, false},
    {"AI Transform Art Suite", 1003, Slot(sAITransformArt), false, false},
    {"AI Undo Suite", 1012, Slot(sAIUndo), false, true},
    {"AI URL Suite", 1003, Slot(sAIURL), false, false},
    {"AI Tool Suite", 1019, Slot(sAITool), false, true},
    {"AI Annotator Suite", 1006, Slot(sAIAnnotator), false, true},
    {"SP Access Suite", 3, Slot(sSPAccess), false, true},
    {"SP Blocks Suite", 2, Slot(sSPBlocks), false, true},
    {"SP Interface Suite", 2, Slot(sSPInterface), false, true},
    {"SP Plug-ins Suite", 4, Slot(sSPPlugins), false, true},
    {"AI Unicode String Suite", 1009, Slot(sAIUnicodeString), false, false},
    {"AI File Path Suite", 1008, Slot(sAIFilePath), false, false},
    {"AI Panel Suite", 1004, Slot(sAIPanel), false, false},
    {"AI Annotator Drawer Suite", 1009, Slot(sAIAnnotatorDrawer), false, false},
    {"AI Folders Suite", 1005, Slot(sAIFolders), false, true},
};

// The counter rises even when a required suite is missing, so a failed acquire must be paired with
// a release as well. Nested calls skip the table and return the result of the outermost one.
SPErr acquireSuites(const SPBasicSuite* basic) {
    if (gAcquireCount == 0 && basic) {
        sSPBasic = basic;
        gMissingSuite = nullptr;
        for (ImportSuite& row : imports) {
            const void* suite = nullptr;
            // A refused request may still have touched the variable, so it is set back to null.
            if (basic->AcquireSuite(row.name, row.version, &suite) != kNoErr) suite = nullptr;
            if (!suite) {
                // Tries one version lower: a row asking for 1011 is tried again with 1010. On
                // success the row keeps 1010, because the release must name the version that was
                // really acquired.
                if (basic->AcquireSuite(row.name, row.version - 1, &suite) == kNoErr && suite) row.version -= 1;
                else suite = nullptr;
            }
            *row.pointer = suite;
            row.fromHost = suite != nullptr;
            // Only the first gap is kept, so the report names the earliest missing row in table
            // order.
            if (!suite && row.required && !gMissingSuite) gMissingSuite = &row;
        }
        // The dialog suites are the plug-in's own; they replace whatever the
        // host handed out under those names.
        for (WxImportRecord& row : wxImports) {
            // Rows are matched by the address of the pointer they fill, not by name. The host's
            // suite is released before the pointer is overwritten, which keeps the host's count
            // balanced, and clearing fromHost stops releaseSuites from returning it a second time.
            for (ImportSuite& imp : imports) {
                if (static_cast<const void*>(imp.pointer) == static_cast<const void*>(row.pointer) && imp.fromHost) {
                    basic->ReleaseSuite(imp.name, imp.version);
                    imp.fromHost = false;
                }
            }
            AcquireWxSuite(row.name, row.version, row.pointer);
        }
    }
    // Counted outside the test, so inner calls are matched by their own releases.
    ++gAcquireCount;
    return gMissingSuite ? kSPSuiteNotFoundError : kNoErr;
}

// The table is emptied only when the count stands at 1, the outermost release. Inner releases just
// lower the count and leave the pointers usable for the caller.
SPErr releaseSuites(const SPBasicSuite* basic) {
    if (gAcquireCount == 1 && basic) {
        for (ImportSuite& row : imports) {
            // A suite that was never bound has nothing to release.
            if (!*row.pointer) continue;
            if (!row.fromHost) {
                // Bound by the toolkit: nothing to give back to the host.
                *row.pointer = nullptr;
                continue;
            }
            // A refused release ends the walk; this row and the later ones keep their pointers and
            // their fromHost marks. The function still returns kNoErr.
            if (basic->ReleaseSuite(row.name, row.version) != kNoErr) break;
            *row.pointer = nullptr;
            row.fromHost = false;
        }
    }
    --gAcquireCount;
    return kNoErr;
}

namespace {
// Runs during static initialisation, so the two functions are handed over without a call from the
// entry code.
[[maybe_unused]] const bool sTableRegistered = (SetSuiteTable(acquireSuites, releaseSuites), true);
}  // namespace
