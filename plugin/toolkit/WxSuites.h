// The dialog toolkit's front door: the twelve ADM suites handed out by name
// and version, the global suite pointers the dialog code calls through, and
// the wx application object that start-up creates and shutdown ends.
// The host has no wx loop; the plug-in never runs wx's main loop, modal
// dialogs run their own.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// Finds the suite with exactly this name and version, fills its table and
// writes the table's address to *suite. An unknown name or version leaves
// *suite alone and still returns 0.
int32_t AcquireWxSuite(const char* name, int32_t version, void** suite);

// One row of the binding list: the entry's suite acquisition walks it after
// the host suites and calls AcquireWxSuite(name, version, pointer) for each.
struct WxImportRecord {
    const char* name;
    int32_t version;
    void** pointer;
};
constexpr int kWxImportCount = 12;
extern WxImportRecord wxImports[kWxImportCount];

// The suite pointers of the dialog code (defined by the toolkit).
extern ADMBasicSuite5* sADMBasic;
extern ADMDialogSuite3* sADMDialog;
extern ADMItemSuite4* sADMItem;
extern ADMDrawerSuite7* sADMDrawer;
extern ADMNotifierSuite1* sADMNotifier;
extern ADMIconSuite1* sADMIcon;
extern ADMListSuite1* sADMList;
extern ADMEntrySuite2* sADMEntry;
extern ADMTrackerSuite2* sADMTracker;
extern ADMImageSuite1* sADMImage;
extern ADMDialogGroupSuite1* sADMDialogGroup;
extern ADMHostSuite6* sADMHost;

// Binds every row of wxImports (what the entry's suite acquisition does for
// the toolkit rows); tests and tools without the entry use it.
int32_t BindWxSuites();

// Start-up: starts wx inside the plug-in with an empty argument list,
// creates the WxWidgetsApp, installs it as the wx application and calls its
// OnInit. Returns 0, or a non-zero code when wx cannot start (no display);
// dialogs then fail at once instead of blocking.
int32_t StartWxWidgetsApp();
// Shutdown: lets the wx application run its exit handler and ends wx.
void EndWxWidgetsApp();
// Whether StartWxWidgetsApp succeeded and EndWxWidgetsApp has not run.
bool IsWxWidgetsAppRunning();
// A program that rarely shows a dialog (the plot runner) sets this before
// start-up: StartWxWidgetsApp then only notes that the toolkit is wanted, and
// the first dialog starts it.
void WxStartToolkitOnDemand(bool onDemand);
// Running, or started now when start-up left it to the first dialog; false
// when it cannot run.
bool EnsureWxWidgetsApp();

// Acquire procedures: each fills its suite's table (calling one again stores
// the same values).
void WxADMBasic5AcquireProc();
void WxADMDialog3AcquireProc();
void WxADMItem4AcquireProc();
void WxADMDrawer7AcquireProc();
void WxADMNotifier1AcquireProc();
void WxADMIcon1AcquireProc();
void WxADMList1AcquireProc();
void WxADMEntry2AcquireProc();
void WxADMTracker2AcquireProc();
void WxADMImage1AcquireProc();
void WxADMDialogGroup1AcquireProc();
void WxADMHost6AcquireProc();

// The static operation tables.
extern ADMBasicSuite5 wxADMBasicSuite5;
extern ADMDialogSuite3 wxADMDialogSuite3;
extern ADMItemSuite4 wxADMItemSuite4;
extern ADMDrawerSuite7 wxADMDrawerSuite7;
extern ADMNotifierSuite1 wxADMNotifierSuite1;
extern ADMIconSuite1 wxADMIconSuite1;
extern ADMListSuite1 wxADMListSuite1;
extern ADMEntrySuite2 wxADMEntrySuite2;
extern ADMTrackerSuite2 wxADMTrackerSuite2;
extern ADMImageSuite1 wxADMImageSuite1;
extern ADMDialogGroupSuite1 wxADMDialogGroupSuite1;
extern ADMHostSuite6 wxADMHostSuite6;
