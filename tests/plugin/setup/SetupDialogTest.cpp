// The setup dialog as a user meets it: each tab looked at (screenshots in
// build/screenshots/), the model, language and port choices, OK storing the
// preferences in their order, Cancel undoing everything, the port-not-found
// path and the communication test against the fake plotter.
#include "SetupFixture.h"

#include "core/ErrorAlert.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"

#include <cmath>

using namespace setuptest;

namespace {

// Every shown item lies inside the client area, buttons and boxes show their labels.
void ExpectNothingClipped(ADMDialogRef dialog, const std::string& what) {
    // A child's wxRect is relative to the dialog's client area, so it compares directly with the
    // local rect. GetRight and GetBottom name the last pixel inside: an item at x 10 with width 90
    // gives 99 and fits a local.right of 100.
    ADMRect local{};
    sADMDialog->GetLocalRect(dialog, &local);
    for (wxWindow* child : ToWxDialog(dialog)->GetChildren()) {
        // Hidden children are passed over, so one call covers just the tab in front. A tab has to
        // be shown before its items can be checked.
        if (!child->IsShown()) continue;
        const wxRect r = child->GetRect();
        EXPECT_GE(r.x, 0) << what;
        EXPECT_LE(r.GetRight(), local.right) << what << ": " << child->GetLabel();
        EXPECT_LE(r.GetBottom(), local.bottom) << what << ": " << child->GetLabel();
        // The null test has to come before Kind(), for a child that belongs to no dialog item.
        // Labels are measured for push buttons and check boxes alone; other kinds are checked by
        // position only.
        if (auto* item = WxItemOfControl(child);
            item && (item->Kind() == WxItemKind::TextPushButton || item->Kind() == WxItemKind::TextCheckBox)) {
            EXPECT_LE(child->GetTextExtent(child->GetLabel()).x, r.width) << what << ": " << child->GetLabel();
        }
    }
}

// Waits for the paint before taking the picture, since an earlier shot could catch an empty
// window. The name serves both as the picture's file name and as the text in failure messages, so
// it should differ from call to call.
void LookAt(ADMDialogRef dialog, const std::string& name) {
    toolkittest::WaitUntilPainted(ToWxDialog(dialog));
    const wxImage shot = toolkittest::Screenshot(ToWxDialog(dialog));
    EXPECT_TRUE(shot.IsOk()) << name;
    EXPECT_FALSE(toolkittest::SaveScreenshot(shot, name).empty()) << name;
    ExpectNothingClipped(dialog, name);
}

// Keeps the puts in the order the host recorded them, doubles included, so a comparison with a
// fixed list notices a key written twice or out of turn. Other operations in the record are left
// out.
std::vector<std::string> WrittenKeys(const arthost::Host& host) {
    std::vector<std::string> keys;
    for (const auto& w : host.preferenceWrites())
        if (w.op == "put") keys.push_back(w.key);
    return keys;
}

using SetupDialog = SetupTest;

// Opens the dialog afresh for each row and ends it with Cancel. Tab 3 has several rows because its
// items depend on the model: item 71 is shown for the cutter and the engraver but hidden for the
// flatbed and the coater.
TEST_F(SetupDialog, EveryTabShowsItsItemsAndIsLookedAt) {
    struct Case {
        const char* model;
        int16_t tab;
        const char* shot;
        // The hidden list is a sample, not the full set: a few items of other tabs or, on tab 3,
        // of other models. An item that should never appear on a tab has to be named here to be
        // checked.
        std::vector<int32_t> shown, hidden;
    } cases[] = {
        {"<kVRSeries>", 0, "setup-plotter", {7, 8, 10, 12, 14, 15}, {16, 20, 100, 48}},
        {"<kVRSeries>", 1, "setup-communication", {16, 17, 20, 32, 46}, {8, 100}},
        {"<kVRSeries>", 2, "setup-output", {100, 101, 102, 104, 109}, {8, 20}},
        {"<kVRSeries>", 3, "setup-machine-cutter", {71, 73, 75, 76}, {69, 86, 91, 110}},
        {"<kPZNSeries>", 3, "setup-machine-engraver", {69, 70, 77, 78, 79, 80, 83, 71}, {86, 91}},
        {"<kKTWCutSeries>", 3, "setup-machine-flatbed", {91, 92, 94, 95, 98, 110, 111, 116}, {71, 86}},
        {"<kDKTSeries>", 3, "setup-machine-coating", {86, 87, 89, 90}, {71, 69}},
        {"<kVRSeries>", 4, "setup-plot-dialog", {33, 35, 38, 40, 41, 44, 47}, {8, 48}},
        {"<kVRSeries>", 5, "setup-cautions", {48, 52, 61, 64}, {33, 53}},
        {"<kVRSeries>", 6, "setup-others", {53}, {48, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        UseModel(c.model);
        // The second argument is a bit mask of the tabs on offer, bit n for tab n: 127 is 1111111
        // in binary, all of tabs 0 to 6, while 2 would offer tab 1 alone. Clicking item 2, Cancel,
        // is what makes Run return 2.
        EXPECT_EQ(Run(c.tab, 127,
                      [&](ADMDialogRef d) {
                          for (int32_t id : c.shown) EXPECT_TRUE(Visible(d, id)) << "item " << id;
                          for (int32_t id : c.hidden) EXPECT_FALSE(Visible(d, id)) << "item " << id;
                          LookAt(d, c.shot);
                          Click(d, 2);
                      }),
                  2);
    }
}

// Checks both directions: stored settings appear in the items when the dialog opens, and OK writes
// the items back. The settings are put into g before Run because the items take their first values
// from there.
TEST_F(SetupDialog, OpensWithTheStoredSettingsAndTheModelList) {
    std::strcpy(g->Baudrate, "19200bps");
    g->PortType = 2;
    g->IPAddressCheck = true;
    std::strcpy(g->IPAddress, "192.0.2.7");
    g->CutModeKTWA = 7;  // none of the codes: shows and stores normal
    Run(0, 127, [&](ADMDialogRef d) {
        // The non-Japanese list: no VR4.
        EXPECT_EQ(Entries(d, 8), (std::vector<std::string>{"VR Series", "KTW Cut Series", "KTW Mill Series",
                                                           "DKT Coater", "BOSW Laser", "PZN Engraver"}));
        EXPECT_EQ(Active(d, 8), "VR Series");
        EXPECT_EQ(Active(d, 10), "ZRL-IIc");
        EXPECT_EQ(Entries(d, 12), (std::vector<std::string>{"0.025mm", "0.01mm"}));
        EXPECT_EQ(Active(d, 24), "19200bps");
        EXPECT_EQ(ItemText(d, 45), "192.0.2.7");
        EXPECT_TRUE(sADMItem->GetBooleanValue(Item(d, 19)));
        EXPECT_EQ(Active(d, 116), English("<kKTWCutModeNormalText>"));
        // Nothing found: each device list holds its not-found entry, selected.
        for (int32_t id : {20, 21, 22, 70}) EXPECT_EQ(Active(d, id), English("<kPortNotFoundMenu>")) << id;
        EXPECT_EQ(ItemText(d, 4), "5.10");  // the product version, not its minor part alone
        Click(d, 1);
    });
    // Code 7 was shown as normal, and OK stores what is shown, so the unknown code is replaced by
    // 1, the code for normal.
    EXPECT_EQ(g->CutModeKTWA, 1);
    // The not-found entry is stored like a device name, and as its translated text rather than its
    // tag.
    EXPECT_STREQ(g->Port, English("<kPortNotFoundMenu>").c_str());
}

// Picks each model from the VR Series and checks what comes with it: language, step size, usable
// ports, product name and logo. The values are checked while the dialog is open; the model and its
// ID cut switch are looked at again after OK.
TEST_F(SetupDialog, AnotherModelBringsItsLanguagesPortsProductNameAndIDCut) {
    struct Case {
        const char* shown;
        const char* tag;
        const char* command;
        const char* step;
        bool serial, usb, lan;
        const char* product;
        int32_t logo;
        bool idCut;
    } cases[] = {
        {"KTW Cut Series", "<kKTWCutSeries>", "<ZRL-IIIc>", "0.01mm", false, false, true, "Trevani", 367, true},
        {"DKT Coater", "<kDKTSeries>", "<ZRL-IIIc>", "0.01mm", false, true, true, "Glazvik", 498, false},
        {"PZN Engraver", "<kPZNSeries>", "<Gravo_HP-GL>", "0.025mm", true, true, false, "Trevani", 367, false},
        {"BOSW Laser", "<kBOSWSeries>", "<Trotec_HP-GL>", "0.025mm", false, true, true, "Trevani", 367, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        UseModel("<kVRSeries>");
        std::strcpy(g->StepSize, "0.01mm");  // not the first of the new model's list either way
        Run(0, 127, [&](ADMDialogRef d) {
            Pick(d, 8, c.shown);
            // A pick goes into g at once, not on OK. That is why the Cancel case at the end of
            // this test has something to undo.
            EXPECT_STREQ(g->Plotter, c.tag);
            EXPECT_STREQ(g->Command, c.command);
            // The step is chosen again for the new model: the PZN and BOSW rows start from 0.01mm
            // and end on 0.025mm, the other two end on 0.01mm.
            EXPECT_STREQ(g->StepSize, c.step);
            // g holds the tag and the list shows its translation, so the tag goes through English
            // before it is compared with the list.
            EXPECT_EQ(Active(d, 10), English(c.command));
            EXPECT_EQ(Active(d, 12), c.step);
            EXPECT_EQ(Enabled(d, 17), c.serial);
            EXPECT_EQ(Enabled(d, 18), c.usb);
            EXPECT_EQ(Enabled(d, 19), c.lan);
            EXPECT_STREQ(g->ProductName, c.product);
            EXPECT_EQ(sADMItem->GetPictureID(Item(d, 5)), c.logo);
            // Item 15 stays enabled after a model pick even where the new language is not ZRL-IIc.
            // Picking a language by hand follows a narrower rule, checked in
            // LanguageChangeChoosesItsStepSizes.
            EXPECT_TRUE(Enabled(d, 15));
            Click(d, 1);
        });
        EXPECT_STREQ(g->Plotter, c.tag);
        EXPECT_EQ(g->IDCutSwitch, c.idCut);
    }
    // Cancel puts the model back, and its switch with it.
    UseModel("<kVRSeries>");
    // The switch is already on while the dialog is open, so finding it off afterwards shows that
    // Cancel turned it back, not that the pick had no effect.
    Run(0, 127, [&](ADMDialogRef d) {
        Pick(d, 8, "KTW Cut Series");
        EXPECT_TRUE(g->IDCutSwitch);
        Click(d, 2);
    });
    EXPECT_FALSE(g->IDCutSwitch);
}

// A model whose description can't be loaded must not be taken over in part: the stored tag, the
// model list and the language list all have to stay with the VR Series, and the user is told once.
TEST_F(SetupDialog, AMissingOrMalformedModelFileKeepsTheModelAndSaysSo) {
    for (const char* content : {"", "{ not json"}) {
        SCOPED_TRACE(content);
        const fs::path file = plugins_->path() / "QVInfo/KTWCutSeriesMachineInfo.json";
        // Where there is text to write, it replaces the whole file; otherwise the file is deleted.
        // Either way the pick below finds no usable description.
        if (*content) std::ofstream(file, std::ios::trunc) << content;
        else fs::remove(file);
        // The messages pile up across runs, so they are cleared for the count below to cover this
        // pass alone.
        Shown().clear();
        Run(0, 127, [&](ADMDialogRef d) {
            Pick(d, 8, "KTW Cut Series");
            EXPECT_STREQ(g->Plotter, "<kVRSeries>");
            EXPECT_EQ(Active(d, 8), "VR Series");
            EXPECT_EQ(Active(d, 10), "ZRL-IIc");
            Click(d, 2);
        });
        // An ASSERT, because the next line reads the first entry, which doesn't exist if nothing
        // was shown.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], English("<kJsonFileReadingErrMsg>"));
    }
    // Picking the model already chosen reads no file at all.
    fs::remove(plugins_->path() / "QVInfo/VRSeriesMachineInfo.json");
    Shown().clear();
    Run(0, 127, [&](ADMDialogRef d) {
        Pick(d, 8, "VR Series");
        Click(d, 2);
    });
    // The file is gone, so an attempt to read it would have brought up the same message as above.
    // No message means that no read was tried.
    EXPECT_TRUE(Shown().empty());
}

// A language brings its own list of steps, and its first entry becomes the step: G-code offers
// 0.001mm and 0.01mm, and 0.001mm is chosen. Cancel then puts the model's earlier language back.
TEST_F(SetupDialog, LanguageChangeChoosesItsStepSizes) {
    UseModel("<kKTWPSeries>");
    Run(0, 127, [&](ADMDialogRef d) {
        EXPECT_TRUE(Enabled(d, 15));
        Pick(d, 10, "G-code");
        EXPECT_STREQ(g->Command, "<G_Code>");
        EXPECT_EQ(Entries(d, 12), (std::vector<std::string>{"0.001mm", "0.01mm"}));
        EXPECT_STREQ(g->StepSize, "0.001mm");
        // A language change enables the tool button for ZRL-IIc only.
        EXPECT_FALSE(Enabled(d, 15));
        Click(d, 2);
    });
    EXPECT_STREQ(g->Command, "<ZRL-IIIc>");
}

TEST_F(SetupDialog, OKStoresEverySettingInItsOrder) {
    // 3 is a valid code, so it has to come through OK unchanged, unlike the unknown 7 in the test
    // of the stored settings.
    g->CutModeKTWB = 3;
    Run(0, 127, [&](ADMDialogRef d) {
        // The fields take metres, while g keeps points, 72 to the inch or about 2834.65 to the
        // metre.
        sADMItem->SetFloatValue(Item(d, 35), 1.3f);
        sADMItem->SetFloatValue(Item(d, 38), 60.0f);  // past the largest: 51 m
        Click(d, 1);
    });
    // The keys are compared as one list, so a key that is missing, added, doubled or moved fails
    // the test. OK writes settings that were never touched too, so a new setting needs its key
    // here at the place where it is written.
    const std::vector<std::string> expected = {"Plotter",
                                               "Command",
                                               "StepSize",
                                               "Approximation",
                                               "Port",
                                               "USBPort",
                                               "LANPort",
                                               "IPAddress",
                                               "PrinterPort",
                                               "GravoTomboSearchMode",
                                               "CameraOffsetWidth",
                                               "CameraOffsetHeight",
                                               "OriginAdjustWidth",
                                               "OriginAdjustHeight",
                                               "DKTOriginAdjustWidth",
                                               "DKTOriginAdjustHeight",
                                               "KTWZOriginType",
                                               "BasePTNoSizeAdjust",
                                               "CutModeFlag",
                                               "CutModeKTWA",
                                               "CutModeKTWB",
                                               "CutModeKTWC",
                                               "CutModeKTWD",
                                               "Baudrate",
                                               "Datalength",
                                               "Parity",
                                               "Handshake",
                                               "InitSheetWidth",
                                               "InitSheetHeight",
                                               "IPAddressCheck",
                                               "DispLayerOnly",
                                               "OpenPath",
                                               "LineWidth",
                                               "OtherCheck",
                                               "TomboRecog",
                                               "CutConditionCheck",
                                               "OnlineInfoCheck",
                                               "FavoriteAutoApply",
                                               "FavoriteApplyType",
                                               "FavoriteNonRegist",
                                               "SheetRead",
                                               "InitDispType",
                                               "PortType",
                                               "Setup",
                                               "MoveToCutLayerCaution",
                                               "FreeTomboReverseCaution",
                                               "PlotDlgInitCaution",
                                               "RoundRegisterMarkCaution",
                                               "ShowPresetSelectDlg",
                                               "ReplotSaveApply",
                                               "ReplotTempSave",
                                               "CanNotReadSheetWidth",
                                               "CanNotReadSheetHeight",
                                               "TomboRepeatType",
                                               "TomboFirstSearchType",
                                               "TomboSecondSearchType",
                                               "PlotSpeed",
                                               "PlotPress",
                                               "LaserSpeed",
                                               "LaserPower",
                                               "LaserFreq",
                                               "LaserDpi",
                                               "TomboSquareSize",
                                               "TomboSize",
                                               "TomboLineWidth",
                                               "MediaRotateType"};
    EXPECT_EQ(WrittenKeys(*host_), expected);
    EXPECT_TRUE(g->Setup);
    // 1.3 m times 2834.645669 is 3685.039 points. The height typed as 60 is first cut to 51,
    // giving about 144566.9 points rather than 170078.7.
    EXPECT_NEAR(g->InitSheetWidth, 3685.039, 0.01);
    EXPECT_NEAR(g->InitSheetHeight, 51 * 2834.645669, 0.5);
    EXPECT_EQ(g->CutModeKTWB, 3);
    EXPECT_STREQ(g->Datalength, "<k8bitsData>");  // stored as the tag, not the shown text
}

TEST_F(SetupDialog, CancelAfterChangingEveryTabRestoresEverything) {
    // The comparison needs a full copy from before the dialog opens, because several of the
    // changes below reach g while it is still open.
    const auto saved = std::make_unique<Globals>(*g);
    const Globals& before = *saved;
    // The count is compared again after Cancel; an equal number shows that nothing was written,
    // not even an old value put back.
    const auto writes = host_->preferenceWrites().size();
    Run(0, 127, [&](ADMDialogRef d) {
        Pick(d, 8, "KTW Cut Series");  // loads another description
        ShowTab(d, 1);
        sADMItem->SetBooleanValue(Item(d, 46), false);
        Click(d, 46);
        ShowTab(d, 2);
        sADMItem->SetBooleanValue(Item(d, 100), true);
        ShowTab(d, 3);
        Click(d, 92);  // felt: goes into the settings at once
        Click(d, 99);
        sADMItem->SetBooleanValue(Item(d, 111), true);
        Click(d, 111);
        Pick(d, 116, English("<kKTWCutModeDraftText>"));
        // These two checks prove that the changes did arrive in g. Without them the comparisons
        // after Cancel would also pass if the clicks had done nothing. 3 is the code for draft.
        EXPECT_STREQ(g->KTWZOriginType, "<kKTWZOriginFeltRadio>");
        EXPECT_EQ(g->CutModeKTWA, 3);
        ShowTab(d, 4);
        Click(d, 43);
        ShowTab(d, 5);
        sADMItem->SetBooleanValue(Item(d, 48), true);
        ShowTab(d, 6);
        Click(d, 2);
    });
    EXPECT_EQ(host_->preferenceWrites().size(), writes);
    EXPECT_STREQ(g->Plotter, before.Plotter);
    EXPECT_STREQ(g->KTWZOriginType, before.KTWZOriginType);
    EXPECT_EQ(g->CutModeKTWA, before.CutModeKTWA);
    EXPECT_STREQ(g->ProductName, before.ProductName);
    EXPECT_STREQ(g->Command, before.Command);
    EXPECT_STREQ(g->StepSize, before.StepSize);
    // The command list and the Model fields below come from the model's description, which the
    // pick of the KTW Cut Series replaced. Cancel therefore has to bring back the whole
    // description, not just the model's tag.
    EXPECT_STREQ(g->CommandList[0].Tag, before.CommandList[0].Tag);
    EXPECT_EQ(g->PortType, before.PortType);
    EXPECT_EQ(g->IPAddressCheck, before.IPAddressCheck);
    EXPECT_EQ(g->BasePTNoSizeAdjust, before.BasePTNoSizeAdjust);
    EXPECT_EQ(g->ShowPresetSelectDlg, before.ShowPresetSelectDlg);
    EXPECT_EQ(g->Model.CommunicationType.Serial, before.Model.CommunicationType.Serial);
    EXPECT_EQ(g->Model.Attribute.FlatBed, before.Model.Attribute.FlatBed);
    EXPECT_EQ(g->Model.Function.CutMode, before.Model.Function.CutMode);
    EXPECT_EQ(g->CanNotReadSheetWidth, before.CanNotReadSheetWidth);
}

TEST_F(SetupDialog, PortTypeAndAddressRules) {
    // Port types are 0 for serial, 1 for USB and 2 for LAN, chosen with items 17, 18 and 19.
    g->PortType = 2;
    Run(1, 127, [&](ADMDialogRef d) {
        // The value is set before the click because the reaction follows the value the box has at
        // that moment. Checked, it hands over from the port list, item 22, to the address field,
        // item 45; unchecked, it goes the other way.
        sADMItem->SetBooleanValue(Item(d, 46), true);
        Click(d, 46);
        EXPECT_FALSE(Enabled(d, 22));
        EXPECT_TRUE(Enabled(d, 45));
        sADMItem->SetBooleanValue(Item(d, 46), false);
        Click(d, 46);
        EXPECT_TRUE(Enabled(d, 22));
        EXPECT_FALSE(Enabled(d, 45));
        EXPECT_FALSE(Visible(d, 24));  // serial parameters: serial only
        // Choosing serial has to undo the LAN choice as well: item 19 is cleared and the address
        // box is disabled, while the serial list and parameters become usable.
        Click(d, 17);
        EXPECT_TRUE(Visible(d, 24));
        EXPECT_TRUE(Enabled(d, 20));
        EXPECT_FALSE(Enabled(d, 46));
        EXPECT_FALSE(sADMItem->GetBooleanValue(Item(d, 19)));
        Click(d, 2);
    });
    // A model without a serial port keeps a stored serial port type chosen.
    UseModel("<kKTWCutSeries>");
    g->PortType = 0;
    Run(1, 127, [&](ADMDialogRef d) {
        EXPECT_FALSE(Enabled(d, 17));
        // Item 17 is thus disabled and chosen at once. The dialog doesn't move the choice to LAN
        // by itself, though that is the one port this model offers.
        EXPECT_TRUE(sADMItem->GetBooleanValue(Item(d, 17)));
        Click(d, 2);
    });
}

TEST_F(SetupDialog, TheTabStripShowsTheMaskedTabsAndFindsThemByPosition) {
    Run(1, 2, [&](ADMDialogRef d) {
        int16_t tabs[kSetupTabCount];
        // An ASSERT, because the array starts uninitialised and the next line reads the entry that
        // ShownSetupTabs should have filled.
        ASSERT_EQ(ShownSetupTabs(tabs), 1);
        EXPECT_EQ(tabs[0], 1);
        EXPECT_TRUE(Visible(d, 20));
        EXPECT_FALSE(Visible(d, 8));
        LookAt(d, "setup-communication-only");
        // A tab owns its left edge but not its right one. With one tab shown, edge 0 gives tab 1,
        // and edge 1 already lies past the strip and gives -1. The result is the tab's number, not
        // its place in the strip.
        EXPECT_EQ(SetupTabAt(g->SetupTabEdges[0]), 1);
        EXPECT_EQ(SetupTabAt(g->SetupTabEdges[1]), -1);
        Click(d, 2);
    });
    Run(0, 127, [&](ADMDialogRef d) {
        // The edges are read after a paint in both halves of this test; in the first half LookAt
        // does the waiting.
        toolkittest::WaitUntilPainted(ToWxDialog(d));
        int16_t tabs[kSetupTabCount];
        ASSERT_EQ(ShownSetupTabs(tabs), 7);
        // Seven tabs have eight edges, so i + 1 reaches 7. With every tab shown, place and number
        // agree, and one pixel right of edge i must give tab i.
        for (int i = 0; i < 7; ++i) {
            EXPECT_LT(g->SetupTabEdges[i], g->SetupTabEdges[i + 1]) << i;
            EXPECT_EQ(SetupTabAt(g->SetupTabEdges[i] + 1), i);
        }
        Click(d, 2);
    });
}

TEST_F(SetupDialog, ThePortNotFoundAlertOpensTheCommunicationTabOnly) {
    bool opened = false;
    // Starts from another tab, so the 1 seen inside the dialog must come from the alert.
    g->SetupTab = 0;
    // The body is set directly instead of through Run, because here ErrorAlert opens the dialog.
    // The flag is needed since the checks inside the body would pass unnoticed if no dialog ever
    // opened.
    Body() = [&](ADMDialogRef d) {
        opened = true;
        EXPECT_EQ(g->SetupTab, 1);
        int16_t tabs[kSetupTabCount];
        EXPECT_EQ(ShownSetupTabs(tabs), 1);
        EXPECT_TRUE(Visible(d, 32));
        EXPECT_FALSE(Visible(d, 8));
        Click(d, 2);
    };
    ErrorAlert(28693, true);
    EXPECT_TRUE(opened);
}

// ---- The communication test -----------------------------------------------------------

TEST_F(SetupDialog, CommunicationTestAgainstTheFakePlotterAndWithoutADevice) {
    using fakeplotter::PtyPlotter;
    using fakeplotter::Rule;
    using fakeplotter::ScriptResponder;
    // A row gives the port type, whether a device is there when the dialog opens and when the test
    // runs, and the code and message expected. Code 0 stands for success.
    struct Case {
        const char* what;
        int32_t portType;
        bool attach;  // the pty plotter is in the serial scan
        bool vanish;  // ... and leaves before the test
        int32_t code;
        const char* tag;  // what the user is told
    } cases[] = {
        {"serial plotter answers", 0, true, false, 0, "<kCommTestSuccessMsg>"},
        {"no serial device", 0, false, false, 28720, "<kSerialPortNotFoundErrMsg>"},
        {"serial device gone", 0, true, true, 28693, "<kPortNotSelectedErrMsg>"},
        {"no USB device", 1, false, false, 28718, "<kUSBPortNotFoundErrMsg>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PtyPlotter> fake;
        if (c.attach) {
            // The script pairs a request with its reply, so the fake answers just these two
            // commands.
            fake = std::make_unique<PtyPlotter>(ScriptResponder({{"OH;", ",,40000,20000\r"}, {"OI;", "5100T\r"}}));
            Attach("ttyS9", *fake);
        }
        g->PortType = c.portType;
        host_->clearAlerts();
        // Messages can arrive in two places, here and in the host's alerts. Both are cleared,
        // since the check below adds them together and expects exactly one.
        Shown().clear();
        // -1 is none of the expected codes, so a body that never ran can't pass for a success.
        int32_t code = -1;
        Run(1, 2, [&](ADMDialogRef d) {
            if (c.attach) {
                EXPECT_EQ(Active(d, 20), "ttyS9");
            }
            // The device goes after the dialog has listed and selected it. The choice still names
            // ttyS9, which leads to 28693 instead of 28720, the code for finding no serial device
            // at all.
            if (c.vanish) {
                fs::remove(dev_ / "ttyS9");
                fs::remove_all(sys_ / "ttyS9");
            }
            // Called directly, this skips the yes/no question that the button, item 32, asks
            // first; that question would count as a second message below.
            code = RunCommunicationTest(d);
            Click(d, 2);
        });
        EXPECT_EQ(code, c.code);
        std::vector<std::string> told = Shown();
        for (const auto& a : host_->alerts()) told.push_back(a.text);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], English(c.tag));
        if (c.portType == 1) {
            EXPECT_EQ(usb_->OpenCount(), 0);
        }  // the port was never touched
        if (c.code == 0) {
            // The fake exists only in rows that attach one. Code 0 is expected in such a row
            // alone, so the pointer is set where a passing run gets here.
            EXPECT_NE(fake->Received().find("OH;"), std::string::npos);
        }
        // The next row must start without a device: "no serial device" follows a row that attached
        // one. Removing a path that is already gone is not an error.
        fs::remove(dev_ / "ttyS9");
        fs::remove_all(sys_ / "ttyS9");
    }
}

TEST_F(SetupDialog, CommunicationTestAsksFirstAndANoEndsIt) {
    // The answer has to be queued before the dialog runs, because the question comes up during the
    // click on item 32. After a No, the question itself must be the only thing the user saw.
    host_->queueYesNo(false);
    Run(1, 2, [&](ADMDialogRef d) {
        Click(d, 32);
        Click(d, 2);
    });
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, "yesno");
}

// Follows items that enable or disable others as soon as they change, first for an engraver, then
// for a flatbed, and checks after OK what was stored.
TEST_F(SetupDialog, MachineOptionsReactAsTheyChange) {
    UseModel("<kPZNSeries>");
    std::strcpy(g->GravoTomboSearchMode, "<kGravoTomboSearchModeManualRadio>");
    Run(3, 127, [&](ADMDialogRef d) {
        EXPECT_FALSE(Enabled(d, 80));
        EXPECT_FALSE(Enabled(d, 83));
        // Item 79 is the automatic search and item 78 the manual one. Choosing automatic clears
        // manual and enables the fields that were disabled when the dialog opened.
        Click(d, 79);
        EXPECT_TRUE(Enabled(d, 80));
        EXPECT_TRUE(Enabled(d, 85));
        EXPECT_FALSE(sADMItem->GetBooleanValue(Item(d, 78)));
        // Not a laser model: the origin button changes nothing.
        const std::string before = ItemText(d, 73);
        Click(d, 71);
        EXPECT_EQ(ItemText(d, 73), before);
        ShowTab(d, 2);
        sADMItem->SetBooleanValue(Item(d, 102), false);
        Click(d, 102);
        EXPECT_FALSE(Enabled(d, 103));
        ShowTab(d, 6);
        sADMItem->SetBooleanValue(Item(d, 54), false);
        Click(d, 54);
        for (int32_t id = 55; id <= 59; ++id) EXPECT_FALSE(Enabled(d, id)) << id;
        Click(d, 1);
    });
    // The search mode was changed on tab 3, but OK was clicked with tab 6 in front, so settings of
    // tabs out of view are stored too.
    EXPECT_STREQ(g->GravoTomboSearchMode, "<kGravoTomboSearchModeAutoRadio>");
    UseModel("<kKTWCutSeries>");
    g->CutModeFlag = true;
    Run(3, 127, [&](ADMDialogRef d) {
        EXPECT_TRUE(Enabled(d, 116));
        Pick(d, 117, English("<kKTWCutModeFastText>"));
        sADMItem->SetBooleanValue(Item(d, 111), false);
        Click(d, 111);
        EXPECT_FALSE(Enabled(d, 117));  // disabled, still stored
        Click(d, 1);
    });
    // Item 117 holds CutModeKTWB, and fast is code 2. The pick is kept although the box, item 111,
    // was switched off before OK; only CutModeFlag records that.
    EXPECT_EQ(g->CutModeKTWB, 2);
    EXPECT_FALSE(g->CutModeFlag);
}

}  // namespace
