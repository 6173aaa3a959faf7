// The setup dialog's plotter and port items: choosing a model reloads its
// description at once (so tabs, languages and port types follow it), the
// language chooses its step sizes, the device lists mirror what the port
// layer finds now, and the communication test asks the chosen device.
#include "setup/SetupDialog.h"

#include "conditions/ModelInformation.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/DeviceQueries.h"
#include "plot/HqsCommand.h"
#include "core/SettingPredicates.h"
#include "core/ErrorCodes.h"
#include "ports/PortLayer.h"
#include "toolsetup/ToolSetupDialog.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace setupdlg;

namespace {

// A unit that answers but is not in remote state is reported with the same code as a read timeout.
constexpr int32_t kNotRemote = kQVReadTimeOverErr;

// The array size is deduced, so a text that is too long is cut and still terminated: a field of 8
// keeps 7 characters. Null stores an empty string. The text must not lie in the field itself,
// since snprintf does not allow overlap.
template <std::size_t N>
void SetField(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text ? text : "");
}

bool IsUserChange(ADMNotifierRef notifier) {
    return !notifier || !sADMNotifier || sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

// Returns a pointer into g->CommandList, not a copy, or null for a tag that is not listed. Slots
// with an empty tag are skipped, so an empty tag never matches one.
const GlobalsGroup2::CommandEntry* CommandRecord(const char* tag) {
    for (const auto& record : g->CommandList)
        if (record.Tag[0] && std::strcmp(record.Tag, tag) == 0) return &record;
    return nullptr;
}

// strnlen bounds the read to the array, so an option that fills it without a terminator is still
// read correctly. A null record gives an empty string.
std::string FirstStepOf(const GlobalsGroup2::CommandEntry* record) {
    if (!record) return "";
    return std::string(record->Options[0], strnlen(record->Options[0], sizeof record->Options[0]));
}

// Popup 12 is filled anew and StepSize falls back to the language's first option, because a step
// size of the previous language need not exist in the new one. A null record leaves StepSize
// empty.
void RebuildStepSizes(ADMDialogRef d, const GlobalsGroup2::CommandEntry* record) {
    PopupInit(d, 12, nullptr, 130, true);
    SetField(g->StepSize, FirstStepOf(record).c_str());
}

// The coating unit answers and is in remote state.
int32_t CoatingUnitCheck() {
    // The remote state is asked for only after a successful open. The close below runs on both
    // paths, also after a failed open.
    int32_t code = PortOpenForHqs();
    if (code == 0) {
        unsigned char remote = 0;
        code = CheckDeviceRemoteProc(&remote);
        if (code == 0 && !remote) code = kNotRemote;
    }
    PortCloseForHqs();
    return code;
}

// The test needs only the result code; the four values read are dropped.
int32_t ReadSheetSizeTest() {
    double ox = 0, oy = 0, mx = 0, my = 0;
    return ReadSheetSizeProc(&ox, &oy, &mx, &my);
}

}  // namespace

// ---- Model and language -----------------------------------------------------------------

void MachinePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    // There is no user-change test here: MachinePopupBehavior compares the tag with the current
    // model, so a notification without a change only sets the port controls again.
    sADMItem->DefaultNotify(item, notifier);
    MachinePopupBehavior(item);
}

// Loads the description of the model shown in popup 8 and then rebuilds whatever depends on it:
// logo, tabs, languages, step sizes, approximation and serial lists. If the description cannot be
// read, the earlier model is put back in both the settings and the popup.
void MachinePopupBehavior(ADMItemRef item) {
    if (!item || !g) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const std::string shown = ActiveText(d, 8);
    // The popup shows translated text while the settings hold tags, so the text is turned back
    // into its tag before the comparison.
    const std::string tag = Msg2Tag("[SETUP_DIALOG]", shown.c_str());
    if (!shown.empty() && tag != g->Plotter) {
        // Plotter must change before the lookup, since GetMachineInfoFileName is given no model.
        // The old tag is copied first for the way back.
        const std::string old = g->Plotter;
        SetField(g->Plotter, tag.c_str());
        // Being static, the structure is shared by all calls, so it is cleared each time to keep
        // nothing of a model read earlier.
        static QVMachineInformation info;
        std::memset(&info, 0, sizeof info);
        char name[kTextSize] = {};
        char path[kPathSize] = {};
        // Each step runs only if the one before returned 0, so read ends up holding the first
        // error.
        int read = GetMachineInfoFileName(name, sizeof name);
        if (read == 0) read = GetInfoPath(name, path, sizeof path);
        if (read == 0) read = ReadMachineInformation(path, &info);
        if (read != 0) {
            // The model stays what it was.
            Message(kJsonFileReadingErrMsg);
            SetField(g->Plotter, old.c_str());
            SelectEntryOf(d, 8, old.c_str());
        } else {
            // The popups below are filled after this call, because the lists in g must be those of
            // the new model by then.
            SetGlobalMachineInfo(&info);
            if (const int32_t err = QVGuard([] { RenamePluginForModel(); })) {
                ErrorAlert(err, false);
                return;
            }
            if (ADMItemRef logo = Item(d, 5)) {
                sADMItem->SetPictureID(logo, std::strcmp(g->ProductName, "Glazvik") == 0 ? 498 : 367);
                sADMItem->Invalidate(logo);
            }
            Enable(d, 9, 15, true);
            RedrawTabs(d);
            PopupInit(d, 10, nullptr, 129, true);
            // The first record with a tag becomes the language. If there is none, Command and
            // StepSize both become empty.
            const GlobalsGroup2::CommandEntry* first = nullptr;
            for (const auto& record : g->CommandList)
                if (record.Tag[0]) {
                    first = &record;
                    break;
                }
            SetField(g->Command, first ? first->Tag : "");
            RebuildStepSizes(d, first);
            PopupInit(d, 14, nullptr, 136, true);
            SetField(g->Approximation, g->ApproximationList[0]);
            PopupInit(d, 24, g->Baudrate, 132, true);
            PopupInit(d, 26, g->Datalength, 133, true);
            PopupInit(d, 28, g->Parity, 134, true);
            PopupInit(d, 30, g->Handshake, 135, true);
            const std::string command = g->Command;
            const bool tools = command == "<ZRL-IIc>" || command == "<Trotec_HP-GL>" || command == "<Gravo_HP-GL>" ||
                               command == "<G_Code>" || command == "<ZRL-IIIc>";
            Enable(d, 15, 15, tools);
            // For such a model types 0 and 2 are replaced by 1 and 3. For example, a stored 2
            // becomes 3 and button 58 is set.
            if (IsModelFavorite() && !IsModelToolSet()) {
                if (g->FavoriteApplyType == 0) g->FavoriteApplyType = 1;
                if (g->FavoriteApplyType == 2) g->FavoriteApplyType = 3;
                SetRadio(d, 55, 58, 55 + g->FavoriteApplyType);
            }
        }
    }
    SelectPortControl(d);
}

void CommandPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChange(notifier)) CommandPopupBehavior(item, true);
}

// Applies the language shown in popup 10. The fromUser argument affects only the caution, so code
// can apply a language without a message appearing.
void CommandPopupBehavior(ADMItemRef item, bool fromUser) {
    if (!item || !g) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const std::string shown = ActiveText(d, 10);
    const std::string tag = Msg2Tag("[SETUP_DIALOG]", shown.c_str());
    // Leaving here for an unchanged language also keeps the chosen step size, which
    // RebuildStepSizes would reset.
    if (shown.empty() || tag == g->Command) return;
    SetField(g->Command, tag.c_str());
    RebuildStepSizes(d, CommandRecord(g->Command));
    if (tag == "<ZRL-Ic>") {
        if (fromUser) Caution3(kZRL1cCautionMsg);
        Enable(d, 15, 15, false);
    } else {
        Enable(d, 15, 15, tag == "<ZRL-IIc>");
    }
}

void SettingDlgToolNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    // Nothing is selected in advance, and what the dialog returns is not used.
    int16_t conditionIndex = -1;
    ToolSetupDialog(&conditionIndex);
}

// ---- Ports --------------------------------------------------------------------------------

void PortTypeRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    PortTypeRadioBehavior(item);
}

void LANPortEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    LANPortEditBehavior(item);
}

namespace {

// The enabling of the device lists and the address field; returns the kind.
int ApplyPortTypeRules(ADMDialogRef d, int32_t notified, bool addressCheck) {
    // Only a notification from a port radio button moves the selection. LANPortEditBehavior can
    // pass another id, and then the buttons stay as they are.
    if (notified >= 17 && notified <= 19) SetRadio(d, 17, 19, notified);
    // The numbers match g->PortType: 0 serial, 1 USB, 2 LAN. LAN is also the result when neither
    // of the first two is set.
    const int kind = Checked(d, 17) ? 0 : Checked(d, 18) ? 1 : 2;
    Enable(d, 20, 20, kind == 0);
    Enable(d, 21, 21, kind == 1);
    Enable(d, 46, 46, kind == 2);
    // The device list 22 and the address field 45 are never enabled together. With LAN chosen and
    // the address check on, 22 is off and 45 is on; with serial chosen both are off.
    Enable(d, 22, 22, kind == 2 && !addressCheck);
    Enable(d, 45, 45, kind == 2 && addressCheck);
    return kind;
}

}  // namespace

void PortTypeRadioBehavior(ADMItemRef item) {
    if (!item) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int kind = ApplyPortTypeRules(d, sADMItem->GetID(item), Checked(d, 46));
    // The serial settings are shown only while tab 1 is the current one; without this test they
    // would appear on top of another tab.
    Show(d, 23, 30, kind == 0 && g && g->SetupTab == 1);
    RedrawTabs(d);
}

void LANPortEditBehavior(ADMItemRef item) {
    if (!item) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The value of the notifying item itself is taken as the address check, whereas
    // PortTypeRadioBehavior reads it from item 46.
    ApplyPortTypeRules(d, sADMItem->GetID(item), sADMItem->GetBooleanValue(item));
    RedrawTabs(d);
}

// Brings the list in line with the port layer in place: entry i is compared with the i-th name and
// rewritten only if it differs. With COM1 and COM3 listed and COM1, COM4 and COM5 found, the
// second entry is renamed and a third is added.
void MakePortPopup(ADMItemRef item) {
    if (!item) return;
    long kind = 0;
    switch (sADMItem->GetID(item)) {
        case 20: kind = 0; break;
        case 21: kind = 1; break;
        case 22:
        case 70: kind = 2; break;
        default: return;
    }
    ADMListRef list = sADMItem->GetList(item);
    if (!list) return;
    int32_t i = 0;
    char name[kTextSize] = {};
    // Bounded: the port layer lists a finite set, but never loop on a fault.
    while (i < 256 && GetPortName(kind, name, sizeof name)) {
        if (i < sADMList->NumberOfEntries(list)) {
            ADMEntryRef entry = sADMList->IndexEntry(list, i);
            char text[256] = {};
            sADMEntry->GetText(entry, text, sizeof text);
            if (std::strcmp(text, name) != 0) sADMEntry->SetText(entry, name);
        } else {
            ADMEntryRef entry = sADMEntry->Create(list);
            // Entry ids count from 1 while list indexes count from 0.
            sADMEntry->SetID(entry, i + 1);
            sADMEntry->SetText(entry, name);
        }
        // After the loop i is the number of names taken, so entries from index i on are stale.
        // Removing at the same index repeatedly works because the later entries move down.
        ++i;
    }
    if (i == 256)
        while (GetPortName(kind, name, sizeof name)) {}
    while (sADMList->NumberOfEntries(list) > i) sADMList->RemoveEntry(list, i);
}

// Works only on an empty list, so it has to run after MakePortPopup. RunCommunicationTest
// recognises this entry later by comparing the port name with the same text.
void AddPortNotFoundEntry(ADMItemRef item) {
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    if (!list || sADMList->NumberOfEntries(list) > 0) return;
    ADMEntryRef entry = sADMEntry->Create(list);
    sADMEntry->SetID(entry, 1);
    sADMEntry->SetText(entry, NotFoundText());
    sADMEntry->Select(entry, true);
}

void SelectPortControl(ADMDialogRef d) {
    if (!g) return;
    Enable(d, 17, 17, IsModelHaveSerialPort());
    Enable(d, 18, 18, IsModelHaveUSBPort());
    Enable(d, 19, 19, IsModelHaveLANPort());
    // PortType 1 selects button 18 and 2 selects 19; any other value selects 17.
    SetRadio(d, 17, 19, g->PortType == 1 ? 18 : g->PortType == 2 ? 19 : 17);
}

// ---- Communication test ---------------------------------------------------------------------

void CommTestNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // The tests are evaluated in this order, so the question appears only for a user change.
    if (!IsUserChange(notifier) || !Caution(kCommTestStartMsg)) return;
    RunCommunicationTest(sADMItem->GetDialog(item));
}

// Copies the dialog's items into the settings before asking the device, because the device calls
// are not given the dialog. The values stay in g after the test, whether it succeeds or not.
int32_t RunCommunicationTest(ADMDialogRef d) {
    if (!g) return kQVUnknownErr;
    Globals& b = *g;
    SetField(b.Plotter, Msg2Tag("[SETUP_DIALOG]", ActiveText(d, 8).c_str()));
    SetField(b.Command, Msg2Tag("[SETUP_DIALOG]", ActiveText(d, 10).c_str()));
    b.PortType = Checked(d, 17) ? 0 : Checked(d, 18) ? 1 : 2;
    SetField(b.Port, ActiveText(d, 20).c_str());
    SetField(b.USBPort, ActiveText(d, 21).c_str());
    SetField(b.LANPort, ActiveText(d, 22).c_str());
    b.IPAddressCheck = Checked(d, 46);
    char address[256] = {};
    if (ADMItemRef ip = Item(d, 45)) sADMItem->GetText(ip, address, sizeof address);
    SetField(b.IPAddress, address);
    SetField(b.PrinterPort, ActiveText(d, 70).c_str());
    // The baud rate is stored as shown, while the three settings after it are turned back into
    // tags.
    SetField(b.Baudrate, ActiveText(d, 24).c_str());
    SetField(b.Datalength, Msg2Tag("[SETUP_DIALOG]", ActiveText(d, 26).c_str()));
    SetField(b.Parity, Msg2Tag("[SETUP_DIALOG]", ActiveText(d, 28).c_str()));
    SetField(b.Handshake, Msg2Tag("[SETUP_DIALOG]", ActiveText(d, 30).c_str()));
    // Cleared once the new settings are in place and before the first device call, so that no
    // status from the previous settings is used.
    ClearStatusCache();

    const char* notFound = NotFoundText();
    int32_t code = 0;
    if (b.PortType == 0 || b.PortType == 1) {
        const bool serial = b.PortType == 0;
        if (std::strcmp(serial ? b.Port : b.USBPort, notFound) == 0) {
            code = serial ? kQVSerialPortNotFoundErr : kQVUSBPortNotFoundErr;
            ErrorAlert(code, true);
            return code;
        }
        // The condition groups as serial and Trotec together, so a Trotec language on USB still
        // takes the sheet size test.
        code = serial && std::strcmp(b.Command, "<Trotec_HP-GL>") == 0 ? ConnectTrotecLaserProc() : ReadSheetSizeTest();
        if (code == 0) Message(kCommTestSuccessMsg);
        else ErrorAlert(code == kQVPortNotFoundErr ? kQVPortNotSelectedErr : code, true);
        return code;
    }
    // The address or the list entry is checked, whichever the address check has made current.
    if (std::strcmp(b.IPAddressCheck ? b.IPAddress : b.LANPort, notFound) == 0) {
        ErrorAlert(kQVLANPortNotFoundErr, true);
        return kQVLANPortNotFoundErr;
    }
    if (IsModelCoating()) {
        // With a device chosen from the list, the port is first opened and closed on its own.
        // CoatingUnitCheck then makes its own connection, and only if that open succeeded.
        if (!b.IPAddressCheck) {
            code = PortOpen();
            PortClose();
        }
        if (code == 0) code = CoatingUnitCheck();
    } else {
        code = ReadSheetSizeTest();
    }
    if (code == 0) Message(kCommTestSuccessMsg);
    else ErrorAlert2(code);
    return code;
}
