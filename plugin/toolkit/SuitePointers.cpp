// The suite pointers the dialog code calls through and the binding list that
// fills them. Apart from the toolkit's wx code, so that a program can hold
// them without linking wx's window library (the plot runner loads that code
// only when a dialog is needed).
#include "toolkit/WxSuites.h"

ADMBasicSuite5* sADMBasic = nullptr;
ADMDialogSuite3* sADMDialog = nullptr;
ADMItemSuite4* sADMItem = nullptr;
ADMDrawerSuite7* sADMDrawer = nullptr;
ADMNotifierSuite1* sADMNotifier = nullptr;
ADMIconSuite1* sADMIcon = nullptr;
ADMListSuite1* sADMList = nullptr;
ADMEntrySuite2* sADMEntry = nullptr;
ADMTrackerSuite2* sADMTracker = nullptr;
ADMImageSuite1* sADMImage = nullptr;
ADMDialogGroupSuite1* sADMDialogGroup = nullptr;
ADMHostSuite6* sADMHost = nullptr;

WxImportRecord wxImports[kWxImportCount] = {
    {"ADM Basic Suite", 5, reinterpret_cast<void**>(&sADMBasic)},
    {"ADM Dialog Suite", 3, reinterpret_cast<void**>(&sADMDialog)},
    {"ADM Item Suite", 4, reinterpret_cast<void**>(&sADMItem)},
    {"ADM Drawer Suite", 7, reinterpret_cast<void**>(&sADMDrawer)},
    {"ADM Notifier Suite", 1, reinterpret_cast<void**>(&sADMNotifier)},
    {"ADM Icon Suite", 1, reinterpret_cast<void**>(&sADMIcon)},
    {"ADM List Suite", 1, reinterpret_cast<void**>(&sADMList)},
    {"ADM Entry Suite", 2, reinterpret_cast<void**>(&sADMEntry)},
    {"ADM Tracker Suite", 2, reinterpret_cast<void**>(&sADMTracker)},
    {"ADM Image Suite", 1, reinterpret_cast<void**>(&sADMImage)},
    {"ADM Dialog Group Suite", 1, reinterpret_cast<void**>(&sADMDialogGroup)},
    {"ADM Host Suite", 6, reinterpret_cast<void**>(&sADMHost)},
};
