// The editor's layout, registration-mark and output tab models: a preset's codes
// to the shown state and back to the saved codes, the visibility the plotter
// model gives, the enabling pass, the copy-count limits, the layer-name check,
// and open-and-save without edits in either display unit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/PresetInfoJson.h"
#include "ViewModel/EditViewModel.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;
using ViewModel::EditViewModel;

namespace {

// The directory comes from the build as a compile definition. Only the open-and-save test at the
// end reads files from it.
const fs::path Fixtures = fs::path(TRV_FIXTURES_DIR);

// A model that offers every kind of mark, copy method and output option.
std::shared_ptr<jd::MachineInfoJson> FullMachine() {
    // Each call gives a new object, so a test may switch single options off without touching
    // another test's machine. The print-and-cut attribute and the search place type are not set
    // here; the tests that need them set them themselves.
    auto m = std::make_shared<jd::MachineInfoJson>();
    m->TomboType->SquareTombo = m->TomboType->TeachingTombo = m->TomboType->DesignatedLayerTombo = true;
    m->TomboFunction->PatternTombo = true;
    m->TomboDetectType->HazaiTombo = m->TomboDetectType->MultiCopyTombo = m->TomboDetectType->FullArrangeTombo = true;
    m->TomboDetectInfo->SizeAdjust = true;
    m->TomboDetectInfo->FirstSearchType = Common::TomboSearchPos::Type1;
    m->TomboDetectInfo->SecondSearchType = Common::TomboSearchPos::Type1;
    m->FunctionInfo->CreateFrame = m->FunctionInfo->EdgeMode = true;
    auto& o = *m->OutputOption;
    o.CutDirection = o.CutStartPosition = o.SheetFeed = o.AutoCut = o.DetailCut = o.HeadWithdrawal = true;
    o.OriginRenewal = o.UseOutside = o.Sort = o.LongXDivisionCut = o.RepeatCreasingTool = true;
    o.BeforeVacuumOn = o.AfterVacuumOff = true;
    m->Attribute->Milling = true;
    return m;
}

// The view model works with process-wide state in the DataManager, so the fixture saves the two
// shared pointers it replaces and puts them back after each test. A test sets the unit and changes
// machine_ first, then calls Load, edits the tab models, runs ChangeUI where enabling matters, and
// saves with JsonSetPresetData.
class TabModelsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, because QCoreApplication keeps referring to argc and argv after this function
        // has returned. The application itself is left alive for later suites.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        savedInput_ = Data::DataManager::Instance().InputFileList;
        savedMachine_ = Data::DataManager::Instance().ModoInfo;
        SetUnit(Common::Unit::Millimeter);
        machine_ = FullMachine();
    }
    void TearDown() override {
        Data::DataManager::Instance().InputFileList = savedInput_;
        Data::DataManager::Instance().ModoInfo = savedMachine_;
    }
    // Puts in a whole new input list instead of changing the unit in the present one, so the saved
    // object that TearDown restores stays unchanged. Call it before Load, which turns the preset's
    // lengths into shown values.
    void SetUnit(Common::Unit unit) {
        auto input = std::make_shared<jd::InputFileListJson>();
        input->Unit = unit;
        input->PresetFolderPath = folder_.path().string();
        Data::DataManager::Instance().InputFileList = input;
    }

    // An editor on the default preset as edited, loaded as the page loads it.
    std::unique_ptr<EditViewModel> Load(const std::function<void(jd::PresetInfoJson&)>& edit = {}) {
        // The machine is given twice, to the DataManager and to the view model, and both point to
        // the same object as machine_. A later change to machine_ therefore reaches the view model
        // at its next ChangeUI.
        Data::DataManager::Instance().ModoInfo = machine_;
        auto vm = std::make_unique<EditViewModel>();
        vm->MachineInfoData = machine_;
        vm->PresetData = std::make_shared<jd::PresetInfoJson>();
        // The edit has to run before the preset is loaded into the tabs, otherwise they would show
        // the defaults. It may reach into nested parts such as the marks at once, because a new
        // preset already has them.
        if (edit) edit(*vm->PresetData);
        vm->CompletePresetParts();
        vm->PresetDataSetJson();
        return vm;
    }
    // This and the next two give the preset's stored parts, not the tab models. They show a tab's
    // edit only after JsonSetPresetData has written it back.
    static jd::Tombo& Marks(EditViewModel& vm) { return *vm.PresetData->CutSetting->Tombo; }
    static jd::CutSetting& Layout(EditViewModel& vm) { return *vm.PresetData->CutSetting; }
    static jd::PlotOption& Output(EditViewModel& vm) { return *vm.PresetData->PlotOption; }
    // Compares codes as plain numbers, so that values outside an enumeration's named ones can be
    // checked too.
    static int Code(auto v) { return static_cast<int>(v); }

    std::shared_ptr<jd::MachineInfoJson> machine_;
    trvtest::TempDir folder_;
    std::shared_ptr<jd::InputFileListJson> savedInput_;
    std::shared_ptr<jd::MachineInfoJson> savedMachine_;
};

// ---- Registration marks ----

TEST_F(TabModelsTest, MarkModeAndCopyMethodCodesLoadAsOneRadioAndSaveWithinTheTable) {
    struct Case {
        int stored;
        bool normal, teaching, layer;
        int saved;
    };
    // Codes 1 to 3 each select their own radio. Anything else falls to layer mode: 0 and 4 both
    // show the layer radio and are saved as 3, so an unknown code does not survive here, unlike
    // the search positions below.
    for (const Case& c :
         {Case{1, true, false, false, 1}, Case{2, false, true, false, 2}, Case{3, false, false, true, 3},
          Case{0, false, false, true, 3}, Case{4, false, false, true, 3}}) {
        SCOPED_TRACE(c.stored);
        auto vm = Load([&](jd::PresetInfoJson& p) {
            p.CutSetting->Tombo->TomboDetectionType = static_cast<Common::TomboDetectionType>(c.stored);
            p.CutSetting->Tombo->TomboLayerName = "Marks";
        });
        const auto& m = *vm->TomboTabModel();
        EXPECT_EQ(m.TomboNormal(), c.normal);
        EXPECT_EQ(m.TomboTeaching(), c.teaching);
        EXPECT_EQ(m.TomboLayer(), c.layer);
        // Only a layer-mode preset shows its layer's name; the others save it empty.
        EXPECT_EQ(m.TomboLayerName().toStdString(), c.layer ? "Marks" : "");
        vm->JsonSetPresetData();
        EXPECT_EQ(Code(Marks(*vm).TomboDetectionType), c.saved);
        // The fallback "?" tells an absent name from an empty one: outside layer mode the name
        // must be present and empty.
        EXPECT_EQ(Marks(*vm).TomboLayerName.value_or("?"), c.layer ? "Marks" : "");
    }
    struct Copy {
        int stored;
        bool hazai, multi, full;
        int saved;
    };
    // Stored 0 is multi copy, 1 is Hazai and 2 is full arrangement. An unknown 7 is shown as full
    // arrangement and saved as 2.
    for (const Copy& c : {Copy{0, false, true, false, 0}, Copy{1, true, false, false, 1},
                          Copy{2, false, false, true, 2}, Copy{7, false, false, true, 2}}) {
        SCOPED_TRACE(c.stored);
        auto vm = Load([&](jd::PresetInfoJson& p) {
            p.CutSetting->Tombo->TomboRepeatType = static_cast<Common::TomboRepeatType>(c.stored);
        });
        const auto& m = *vm->TomboTabModel();
        EXPECT_EQ((std::array{m.CopyMethodHazai(), m.CopyMethodMulti(), m.CopyMethodFull()}),
                  (std::array{c.hazai, c.multi, c.full}));
        vm->JsonSetPresetData();
        EXPECT_EQ(Code(Marks(*vm).TomboRepeatType), c.saved);
    }
}

TEST_F(TabModelsTest, SearchAndTeachingPositionsLoadByTheirTablesAndUnknownCodesAreKept) {
    // Codes 1 to 5 select the flags in the order 1, 2A, 2B, 3, 4, so code 3 sets index 2, which is
    // 2B. 0 and 9 are outside the table: no flag is set, and the stored code must come back
    // unchanged.
    for (int code : {0, 1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(code);
        auto vm = Load([&](jd::PresetInfoJson& p) {
            p.CutSetting->Tombo->TomboFirstSearchPos = static_cast<Common::TomboSearchPos>(code);
            p.CutSetting->Tombo->TomboContSearchPos = static_cast<Common::TomboSearchPos>(code);
        });
        const auto& m = *vm->TomboTabModel();
        const std::array first{m.FirstTomboSearchType1(), m.FirstTomboSearchType2A(), m.FirstTomboSearchType2B(),
                               m.FirstTomboSearchType3(), m.FirstTomboSearchType4()};
        const std::array second{m.SecondTomboSearchType1(), m.SecondTomboSearchType2A(), m.SecondTomboSearchType2B(),
                                m.SecondTomboSearchType3(), m.SecondTomboSearchType4()};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(first[i], code == i + 1) << i;
            EXPECT_EQ(second[i], code == i + 1) << i;
        }
        vm->JsonSetPresetData();
        EXPECT_EQ(Code(Marks(*vm).TomboFirstSearchPos), code) << "no flag set keeps the code";
        EXPECT_EQ(Code(Marks(*vm).TomboContSearchPos), code);
    }
    // Choosing 2A clears the old position and saves 2.
    auto vm =
        Load([](jd::PresetInfoJson& p) { p.CutSetting->Tombo->TomboFirstSearchPos = Common::TomboSearchPos::Type4; });
    // The flags are separate properties, so the test clears the old one itself before it sets the
    // new one, as a group of radio buttons would.
    vm->TomboTabModel()->SetFirstTomboSearchType4(false);
    vm->TomboTabModel()->SetFirstTomboSearchType2A(true);
    vm->JsonSetPresetData();
    EXPECT_EQ(Code(Marks(*vm).TomboFirstSearchPos), 2);

    // The corners shown for a teaching position: top left, top right, bottom left, bottom right.
    struct Teach {
        int code;
        bool tl, tr, bl, br;
    };
    // Bottom right is set for every code from 1 to 8, and the code tells which other corners join
    // it: 4 adds top right and bottom left, 5 adds all three. Code 9 has no corners and is saved
    // as it was.
    for (const Teach& c :
         {Teach{1, 0, 0, 0, 1}, Teach{2, 0, 1, 0, 1}, Teach{3, 0, 0, 1, 1}, Teach{4, 0, 1, 1, 1}, Teach{5, 1, 1, 1, 1},
          Teach{6, 1, 0, 0, 1}, Teach{7, 1, 1, 0, 1}, Teach{8, 1, 0, 1, 1}, Teach{9, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.code);
        auto t = Load([&](jd::PresetInfoJson& p) {
            p.CutSetting->Tombo->TeachingSearchPos = static_cast<Common::TomboSearchPos>(c.code);
        });
        const auto& m = *t->TomboTabModel();
        EXPECT_EQ((std::array{m.CodePrintPosTL(), m.CodePrintPosTR(), m.CodePrintPosBL(), m.CodePrintPosBR()}),
                  (std::array<bool, 4>{c.tl, c.tr, c.bl, c.br}));
        t->JsonSetPresetData();
        EXPECT_EQ(Code(Marks(*t).TeachingSearchPos), c.code) << "a position without corners is kept";
    }
    // 6 plus the top-right corner is 7.
    auto t = Load(
        [](jd::PresetInfoJson& p) { p.CutSetting->Tombo->TeachingSearchPos = static_cast<Common::TomboSearchPos>(6); });
    // Code 6 is top left with bottom right. Adding top right gives the row 1, 1, 0, 1 of the table
    // above, which is code 7.
    t->TomboTabModel()->SetCodePrintPosTR(true);
    t->JsonSetPresetData();
    EXPECT_EQ(Code(Marks(*t).TeachingSearchPos), 7);
}

TEST_F(TabModelsTest, APlotterWithoutSecondSearchContinuesWithTheFirstPosition) {
    machine_->TomboDetectInfo->FirstSearchType = static_cast<Common::TomboSearchPos>(3);
    // Without a second search type there is no continuing position to choose. The stored Type1 is
    // therefore replaced on saving by 3, the code of the first position 2B.
    machine_->TomboDetectInfo->SecondSearchType = Common::TomboSearchPos::None;
    auto vm = Load([](jd::PresetInfoJson& p) {
        p.CutSetting->Tombo->TomboFirstSearchPos = Common::TomboSearchPos::Type2B;
        p.CutSetting->Tombo->TomboContSearchPos = Common::TomboSearchPos::Type1;
    });
    const auto& m = *vm->TomboTabModel();
    EXPECT_TRUE(m.VisibleTomboDetectionlocation1());
    EXPECT_FALSE(m.VisibleTomboDetectionlocation1Label());
    EXPECT_FALSE(m.VisibleTomboDetectionlocation2());
    // The section as a whole stays visible for the first row alone. Only the second row and the
    // label that tells the two rows apart are hidden.
    EXPECT_TRUE(m.VisibleTomboDetectionlocation());
    vm->JsonSetPresetData();
    EXPECT_EQ(Code(Marks(*vm).TomboContSearchPos), 3);
}

TEST_F(TabModelsTest, MarkVisibilityFollowsTheMachineInformation) {
    using jd::MachineInfoJson;
    ViewModel::TomboTabModel none;
    // Null machine information is allowed and leaves the recognition section visible. The search
    // pickers are the exception, because one is shown only for a known search place type.
    none.ApplyMachineInfo(nullptr);
    EXPECT_TRUE(none.VisibleTomboRecognize());
    EXPECT_FALSE(none.VisibleTomboSearchType0()) << "no picker without a search place type";

    // Teaching is the only mark type here, so its controls appear while the normal and layer modes
    // stay hidden. No copy method is offered, and the whole copy section goes with it.
    auto onlyTeaching = std::make_shared<MachineInfoJson>();
    onlyTeaching->TomboType->TeachingTombo = true;
    ViewModel::TomboTabModel t;
    t.ApplyMachineInfo(onlyTeaching.get());
    EXPECT_TRUE(t.VisibleTomboRecognize() && t.VisibleTomboTeaching() && t.VisibleTeaching() &&
                t.VisibleTomboDetectionlocation4());
    EXPECT_FALSE(t.VisibleTomboNormal() || t.VisibleTomboLayer() || t.VisibleCopyMethod());

    // The square mark brings the normal mode, and one offered copy method is enough to show the
    // copy section. No search type is set, so the detection rows stay hidden.
    auto hazai = std::make_shared<MachineInfoJson>();
    hazai->TomboType->SquareTombo = true;
    hazai->TomboDetectType->HazaiTombo = true;
    ViewModel::TomboTabModel h;
    h.ApplyMachineInfo(hazai.get());
    EXPECT_TRUE(h.VisibleTomboNormal() && h.VisibleCopyMethod() && h.VisibleCopyMethodHazai());
    EXPECT_FALSE(h.VisibleTomboTeaching() || h.VisibleTeaching() || h.VisibleTomboLayer() ||
                 h.VisibleCopyMethodMulti() || h.VisibleTomboDetectionlocation());

    struct Place {
        int type;
        // Index of the one picker that is shown, which is not always the type's own number: type 6
        // shows picker 5. Types 5, 7 and 8 show none, and of these only 8 keeps the position rows.
        int picker;  // -1: none
        bool rows;
    };
    for (const Place& c : {Place{0, 0, true}, Place{3, 3, true}, Place{5, -1, false}, Place{6, 5, true},
                           Place{7, -1, false}, Place{8, -1, true}}) {
        SCOPED_TRACE(c.type);
        auto m = FullMachine();
        m->TomboDetectInfo->SearchPlaceType = static_cast<Common::TomboSearchPosType>(c.type);
        // Set so that the second row may appear at all. The types that hide it below then do so by
        // the search place type alone.
        m->TomboDetectInfo->SecondSearchType = Common::TomboSearchPos::Type2A;
        ViewModel::TomboTabModel p;
        p.ApplyMachineInfo(m.get());
        const std::array pickers{p.VisibleTomboSearchType0(), p.VisibleTomboSearchType1(), p.VisibleTomboSearchType2(),
                                 p.VisibleTomboSearchType3(), p.VisibleTomboSearchType4(), p.VisibleTomboSearchType5()};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pickers[i], i == c.picker) << i;
        EXPECT_EQ(p.VisibleTomboDetectionlocation1(), c.rows);
        EXPECT_EQ(p.VisibleTomboDetectionlocation2(), c.rows);
        EXPECT_EQ(p.VisibleTomboDetectionlocation(), c.rows);
        EXPECT_TRUE(p.VisibleTomboDetectionlocation1Label()) << "follows the second search type";
    }
}

TEST_F(TabModelsTest, MarkEnablingFollowsTheSwitchAndTheMode) {
    // Cut settings off: the whole tab is disabled, values still saved.
    auto off = Load([](jd::PresetInfoJson& p) {
        // Recognition itself is on, so the cut settings switch alone must account for every
        // disabled control.
        p.CutSetting->IsSetCutSetting = false;
        p.CutSetting->Tombo->IsTomboMode = true;
    });
    const auto& o = *off->TomboTabModel();
    for (bool flag :
         {o.EnabledTomboRecognize(), o.EnabledTomboNormal(), o.EnabledTomboTeaching(), o.EnabledTomboLayer(),
          o.EnabledTomboLayerName(), o.EnabledTomboSizeAdjust(), o.EnabledTomboIDMode(), o.EnabledCopyMethod(),
          o.EnabledDetectionSection(), o.EnabledDetectionSection2(), o.EnabledTeachingOffset(), o.EnabledCodePrintPos(),
          o.EnabledIsTeachingAllFirst()})
        EXPECT_FALSE(flag);

    auto vm = Load([](jd::PresetInfoJson& p) {
        p.CutSetting->IsSetCutSetting = true;
        p.CutSetting->Tombo->IsTomboMode = true;
        p.CutSetting->Tombo->TomboDetectionType = Common::TomboDetectionType::Normal;
        p.CutSetting->Tombo->TomboRepeatType = Common::TomboRepeatType::Hazai;
    });
    auto& m = *vm->TomboTabModel();
    EXPECT_TRUE(m.EnabledDetectionSection() && m.EnabledCopyMethod() && m.HazaiCopyOn());
    EXPECT_FALSE(m.EnabledTomboLayerName() || m.EnabledTeachingOffset());
    // Teaching: the copy method goes, so Hazai copy is no longer on though still chosen.
    m.SetTomboNormal(false);
    m.SetTomboTeaching(true);
    // The setters change only the chosen values. The enabled flags are worked out by ChangeUI, so
    // it has to run before they are checked.
    vm->ChangeUI();
    EXPECT_FALSE(m.EnabledCopyMethod() || m.EnabledDetectionSection() || m.EnabledTomboLayerName() || m.HazaiCopyOn());
    EXPECT_TRUE(m.EnabledTeachingOffset() && m.EnabledIsTeachingAllFirst() && m.EnabledCodePrintPos());
    vm->JsonSetPresetData();
    // HazaiCopyOn combines the chosen method with whether the copy method is available. The choice
    // behind it is untouched, so 1 is still saved while teaching is on.
    EXPECT_EQ(Code(Marks(*vm).TomboRepeatType), 1);
    // Layer mode: the name field and the copy method.
    m.SetTomboTeaching(false);
    m.SetTomboLayer(true);
    vm->ChangeUI();
    // Layer mode brings the copy method back, but not the detection section, which belongs to
    // normal mode.
    EXPECT_TRUE(m.EnabledTomboLayerName() && m.EnabledCopyMethod());
    EXPECT_FALSE(m.EnabledDetectionSection() || m.EnabledTeachingOffset());
}

TEST_F(TabModelsTest, LayerNameIsCheckedOnlyWhileItsFieldIsEnabled) {
    auto vm = Load([](jd::PresetInfoJson& p) {
        p.CutSetting->IsSetCutSetting = true;
        p.CutSetting->Tombo->IsTomboMode = true;
        p.CutSetting->Tombo->TomboDetectionType = Common::TomboDetectionType::DesignatedLayer;
        p.CutSetting->Tombo->TomboLayerName = "";
    });
    auto& m = *vm->TomboTabModel();
    // A failed check gives this field name followed by the reason, so both parts are looked up and
    // joined for the comparison.
    const std::string head = Common::TextLookup::GetString("M_TomboLayerNameErr");
    struct Case {
        QString name;
        bool ok;
        std::string tail;
    };
    // Blanks and tabs alone count as no text. The limit is 100 characters, not bytes: the hundred
    // U+3042 characters take 300 bytes in UTF-8 and still pass, while 101 plain letters fail.
    // Blanks around a real name are accepted.
    for (const Case& c : {Case{"", false, "M_NoStringErr"}, Case{" \t ", false, "M_NoStringErr"},
                          Case{QString(100, QChar(0x3042)), true, ""},
                          Case{QString(101, 'x'), false, "M_OverLengthErr"}, Case{" Marks ", true, ""}}) {
        SCOPED_TRACE(c.name.toStdString());
        m.SetTomboLayerName(c.name);
        // A marker text shows that a passed check leaves the caller's message alone instead of
        // emptying it.
        std::string message = "untouched";
        EXPECT_EQ(vm->CheckTomboLayerName(message), c.ok);
        EXPECT_EQ(message, c.ok ? "untouched" : head + Common::TextLookup::GetString(c.tail));
    }
    // Recognition off: a blank name passes.
    m.SetTomboLayerName("");
    m.SetTomboRecognize(false);
    // The check goes by the field's enabled flag, which is refreshed only here. Without this call
    // the blank name would still be judged by the old state.
    vm->ChangeUI();
    std::string message;
    EXPECT_TRUE(vm->CheckTomboLayerName(message));
}

TEST_F(TabModelsTest, SettersAnnounceOnlyChangesByName) {
    ViewModel::TomboTabModel m;
    QSignalSpy changing(&m, &ViewModel::ObservableModel::PropertyChanging);
    QSignalSpy changed(&m, &ViewModel::ObservableModel::PropertyChanged);
    QSignalSpy own(&m, &ViewModel::TomboTabModel::TeachingOffsetChanged);
    // 0 is the value a new model starts with, so setting it is no change.
    m.SetTeachingOffset(0.0);
    EXPECT_EQ(changed.count(), 0);
    // NaN compares unequal to itself, so a plain comparison would see a change at each call. The
    // first call is a change from 0 and is announced; the second must be silent.
    m.SetTeachingOffset(std::nan(""));
    m.SetTeachingOffset(std::nan(""));
    EXPECT_EQ(own.count(), 1) << "two NaNs are the same value";
    ASSERT_EQ(changing.count(), 1);
    EXPECT_EQ(changing.at(0).at(0).toString(), "TeachingOffset");
    EXPECT_EQ(changed.at(0).at(0).toString(), "TeachingOffset");
}

// ---- Layout ----

TEST_F(TabModelsTest, LayoutShowsTheDefaultPresetAndSavesItBack) {
    auto vm = Load();
    const auto& m = *vm->LayoutTabModel();
    // The fields hold texts, and whole numbers must appear without decimals, "100" and not
    // "100.0".
    EXPECT_EQ((std::vector<QString>{m.WidthOffset(), m.HeightOffset(), m.WidthMagnification(), m.HeightMagnification(),
                                    m.WidthCopyCount(), m.HeightCopyCount(), m.WidthCopyMargin(), m.HeightCopyMargin(),
                                    m.WidthFrameMargin(), m.HeightFrameMargin(), m.MarkSize()}),
              (std::vector<QString>{"0", "0", "100", "100", "1", "1", "10", "10", "0", "0", "10"}));
    EXPECT_EQ(m.Rotation(), 0);
    EXPECT_EQ(m.Mirror(), 0);
    EXPECT_TRUE(m.OriginLock());
    EXPECT_FALSE(m.Frame() || m.CenterMark() || m.CornerMark());
    // Taken before saving and compared as parsed JSON, so the text layout does not matter. Only
    // the cut settings are compared, since saving may rewrite the output settings' corner type.
    const nlohmann::json before = nlohmann::json::parse(vm->PresetData->GetJsonString())["cutSetting"];
    vm->JsonSetPresetData();
    EXPECT_EQ(nlohmann::json::parse(vm->PresetData->GetJsonString())["cutSetting"], before);
}

TEST_F(TabModelsTest, LayoutCodesAndTheLockedRatio) {
    struct Case {
        // The fields are the ratio lock, the mirror choice set in the tab, the stored rotation,
        // and the height magnification and mirror flag expected after saving.
        bool unlocked;
        int mirrorShown;
        int rotation;
        double savedHeight;
        bool savedMirror;
    };
    // With the ratio locked, the width's 150 is saved for the height as well, although the field
    // still shows 80. Unlocked, the 80 is kept. Mirror choice 0 saves false, while both 1 and 2
    // save true.
    for (const Case& c : {Case{false, 2, 3, 150, true}, Case{true, 0, 1, 80, false}, Case{true, 1, 2, 80, true}}) {
        SCOPED_TRACE(c.unlocked);
        auto vm = Load([&](jd::PresetInfoJson& p) {
            p.CutSetting->UnLockRatioCheck = c.unlocked;
            p.CutSetting->WidthMagnification = 150;
            p.CutSetting->HeightMagnification = 80;
            p.CutSetting->IsMirror = true;
            p.CutSetting->Rotate = static_cast<Common::Rotate>(c.rotation);
        });
        auto& m = *vm->LayoutTabModel();
        // The file holds only a yes or no for mirroring, so a stored true is shown as choice 1,
        // also where choice 2 was saved before.
        EXPECT_EQ(m.Mirror(), 1);
        EXPECT_EQ(m.Rotation(), c.rotation);
        EXPECT_EQ(m.HeightMagnification(), "80") << "the locked height keeps its own text";
        EXPECT_EQ(m.EnabledMagnificationY(), c.unlocked);
        m.SetMirror(c.mirrorShown);
        vm->JsonSetPresetData();
        EXPECT_EQ(Layout(*vm).WidthMagnification, 150);
        EXPECT_EQ(Layout(*vm).HeightMagnification, c.savedHeight);
        EXPECT_EQ(Layout(*vm).IsMirror, c.savedMirror);
        EXPECT_EQ(Code(Layout(*vm).Rotate), c.rotation);
    }
    // Typed fractions: a magnification keeps it, a count takes the whole number its field shows.
    auto vm = Load();
    vm->LayoutTabModel()->SetWidthMagnification("100.5");
    // A count is rounded to the nearest whole number, so 2.6 gives 3. "many" is not a number, so
    // the default count of 1 stays stored.
    vm->LayoutTabModel()->SetWidthCopyCount("2.6");
    vm->LayoutTabModel()->SetHeightCopyCount("many");
    vm->JsonSetPresetData();
    EXPECT_EQ(Layout(*vm).WidthMagnification, 100.5);
    EXPECT_EQ(Layout(*vm).HeightMagnification, 100.5) << "locked ratio: both follow the width";
    EXPECT_EQ(Layout(*vm).WidthCopyCount, 3);
    EXPECT_EQ(Layout(*vm).HeightCopyCount, 1) << "a text that is no number keeps the stored count";
}

TEST_F(TabModelsTest, LayoutLengthsInInches) {
    SetUnit(Common::Unit::Inch);
    auto vm = Load();
    auto& m = *vm->LayoutTabModel();
    // 10 mm divided by 25.4, written with all its digits.
    EXPECT_EQ(m.WidthCopyMargin(), "0.3937007874015748");
    EXPECT_EQ(m.WidthMagnification(), "100") << "percentages are no lengths";
    m.SetHeightCopyMargin("1");
    vm->JsonSetPresetData();
    // The unedited width margin must come back as exactly 10, with no trace of the conversion. The
    // edited height margin of 1 inch is saved as 25.4 mm.
    EXPECT_EQ(Layout(*vm).WidthCopyMargin, 10);
    EXPECT_EQ(Layout(*vm).HeightCopyMargin, 25.4);
}

TEST_F(TabModelsTest, MarkSizeIsFittedToTheFramesSmallerMargin) {
    struct Case {
        Common::Unit unit;
        QString w, h, size;
        double savedSize;
        bool marksKept;
    };
    // The limit is the smaller margin: with 5 and 8, a size of 10 is saved as 5, and with 3 and 4,
    // 3.5 becomes 3. A margin of 2 is too small for marks, so both marks are dropped and the size
    // stays 10. In inches the fit gives 0.25, saved as 6.35 mm.
    for (const Case& c : {Case{Common::Unit::Millimeter, "5", "8", "10", 5, true},
                          Case{Common::Unit::Millimeter, "8", "2", "10", 10, false},
                          Case{Common::Unit::Millimeter, "5", "5", "5", 5, true},
                          Case{Common::Unit::Millimeter, "3", "4", "3.5", 3, true},
                          Case{Common::Unit::Inch, "0.25", "0.5", "0.5", 6.35, true}}) {
        SCOPED_TRACE(c.size.toStdString());
        SetUnit(c.unit);
        auto vm = Load([](jd::PresetInfoJson& p) {
            p.CutSetting->IsFrame = false;  // the fit runs with the frame off too
            // Both marks start switched on, so that a dropped mark shows as a change.
            p.CutSetting->IsCenterMark = p.CutSetting->IsCornerMark = true;
        });
        auto& m = *vm->LayoutTabModel();
        m.SetWidthFrameMargin(c.w);
        m.SetHeightFrameMargin(c.h);
        m.SetMarkSize(c.size);
        vm->JsonSetPresetData();
        EXPECT_DOUBLE_EQ(Layout(*vm).MarkSize, c.savedSize);
        EXPECT_EQ(Layout(*vm).IsCenterMark, c.marksKept);
        EXPECT_EQ(Layout(*vm).IsCornerMark, c.marksKept);
        EXPECT_EQ(m.MarkSize(), c.size) << "the tab keeps showing what was typed";
    }
}

TEST_F(TabModelsTest, LayoutEnablingFollowsRecognitionTheFrameAndTheRatio) {
    auto vm = Load([](jd::PresetInfoJson& p) {
        p.CutSetting->IsSetCutSetting = true;
        p.CutSetting->IsFrame = true;
        p.CutSetting->IsCenterMark = true;
        p.CutSetting->Tombo->IsTomboMode = false;
    });
    auto& m = *vm->LayoutTabModel();
    auto& t = *vm->TomboTabModel();
    EXPECT_TRUE(m.EnabledFrameMargin() && m.EnabledCenterMark() && m.EnabledMarkSize() && m.EnabledOffset());
    // A new preset has its ratio locked, so the height magnification is closed until the lock is
    // released below.
    EXPECT_FALSE(m.EnabledMagnificationY());
    m.SetUnLockRatioCheck(true);
    vm->ChangeUI();
    EXPECT_TRUE(m.EnabledMagnificationY());
    m.SetFrame(false);
    vm->ChangeUI();
    EXPECT_FALSE(m.EnabledCenterMark() || m.EnabledCornerMark() || m.EnabledMarkSize());
    // Disabling does not clear the choice: the centre mark is still set and returns when the frame
    // does.
    EXPECT_TRUE(m.CenterMark());
    m.SetFrame(true);
    // Recognition with Hazai copy.
    t.SetTomboRecognize(true);
    t.SetTomboNormal(true);
    // The three copy flags are set one by one, since the test must leave exactly one on, as the
    // radio buttons would.
    t.SetCopyMethodHazai(true);
    t.SetCopyMethodMulti(false);
    t.SetCopyMethodFull(false);
    vm->ChangeUI();
    // Hazai copy under recognition leaves only the width count, rotation and mirroring open. The
    // height count is closed too, which sets it apart from full arrangement.
    EXPECT_FALSE(m.EnabledOffset() || m.EnabledMagnification() || m.EnabledMagnificationY() || m.EnabledOriginLock() ||
                 m.EnabledFrame() || m.EnabledFrameMargin() || m.EnabledMarkSize() || m.EnabledCopyCountY() ||
                 m.EnabledCopyMargin());
    EXPECT_TRUE(m.EnabledCopyCountX() && m.EnabledRotation() && m.EnabledMirror());
    // Full arrangement: the height count comes back, the intervals stay off.
    t.SetCopyMethodHazai(false);
    t.SetCopyMethodFull(true);
    vm->ChangeUI();
    EXPECT_TRUE(m.EnabledCopyCountY());
    EXPECT_FALSE(m.EnabledCopyMargin());
    // Cut settings off.
    vm->SetCutConditionSettings(false);
    vm->ChangeUI();
    EXPECT_FALSE(m.EnabledCopyCountX() || m.EnabledRotation() || m.EnabledMirror());
    // With cut settings off, recognition no longer counts, so the offset and the frame that it had
    // closed are open again.
    EXPECT_TRUE(m.EnabledOffset() && m.EnabledFrame());
    // No own machine information: nothing recomputes.
    vm->MachineInfoData.reset();
    vm->SetCutConditionSettings(true);
    vm->ChangeUI();
    EXPECT_FALSE(m.EnabledRotation());
}

TEST_F(TabModelsTest, RecognitionLimitsTheCopyCounts) {
    auto vm = Load([](jd::PresetInfoJson& p) {
        p.CutSetting->IsSetCutSetting = true;
        p.CutSetting->Tombo->IsTomboMode = false;
        // Both counts lie above the limits under recognition, 99 for the width and 9999 for the
        // height, so each must be cut down once it is on.
        p.CutSetting->WidthCopyCount = 150;
        p.CutSetting->HeightCopyCount = 12000;
    });
    auto& m = *vm->LayoutTabModel();
    EXPECT_EQ(m.WidthCopyCountMaximum(), 5100);
    EXPECT_EQ(m.WidthCopyCount(), "150");
    vm->TomboTabModel()->SetTomboRecognize(true);
    // Lowering the maximum also rewrites the shown counts: 150 becomes 99 and 12000 becomes 9999.
    vm->ChangeUI();
    EXPECT_EQ(m.WidthCopyCountMaximum(), 99);
    EXPECT_EQ(m.HeightCopyCountMaximum(), 9999);
    EXPECT_EQ(m.WidthCopyCount(), "99");
    EXPECT_EQ(m.HeightCopyCount(), "9999");
    vm->TomboTabModel()->SetTomboRecognize(false);
    // 4000 is above 99 but within 5100, so it can stand only if the limit has really been lifted.
    m.SetWidthCopyCount("4000");
    vm->ChangeUI();
    EXPECT_EQ(m.WidthCopyCountMaximum(), 5100);
    EXPECT_EQ(m.WidthCopyCount(), "4000") << "lifting the limit changes no count";
    // A count that is no number stops nothing.
    m.SetWidthCopyCount("x");
    vm->TomboTabModel()->SetTomboRecognize(true);
    vm->ChangeUI();
    EXPECT_EQ(m.WidthCopyCount(), "x");
    EXPECT_EQ(m.WidthCopyCountMaximum(), 99);
    vm->JsonSetPresetData();
    // The "x" cannot be saved, so the width keeps the stored 150, not the 99 shown in between. The
    // height's text was cut to 9999 and is saved as such.
    EXPECT_EQ(Layout(*vm).WidthCopyCount, 150);
    EXPECT_EQ(Layout(*vm).HeightCopyCount, 9999);
}

// ---- Output ----

TEST_F(TabModelsTest, OutputCodesLoadAsTheirRadiosAndPickerTexts) {
    // The pickers work with the displayed texts, so the expected choices come from the same lookup
    // keys.
    const QString origin = QString::fromStdString(Common::TextLookup::GetString("HeadMoveOriginType"));
    const QString maxW = QString::fromStdString(Common::TextLookup::GetString("HeadMoveMaxTypeW"));
    const QString maxH = QString::fromStdString(Common::TextLookup::GetString("HeadMoveMaxTypeH"));
    struct Case {
        int sort, proc, widthPoint, heightPoint;
        bool all;
        int edge;  // 0 XY .. 3 corner
        QString widthText, heightText;
        int savedSort, savedProc, savedWidth, savedHeight;
    };
    // Any sort code but 0 means sorting each, so 5 is saved as 1. Edge codes 1 to 3 have their own
    // radio, and 0, 4 and 9 all show the corner and are saved as 4. An unknown head position 7
    // shows an empty text and is saved as 0.
    for (const Case& c :
         {Case{0, 1, 0, 0, true, 0, origin, origin, 0, 1, 0, 0}, Case{1, 2, 1, 1, false, 1, maxW, maxH, 1, 2, 1, 2},
          Case{5, 3, 2, 2, false, 2, maxH, maxH, 1, 3, 2, 2}, Case{0, 0, 7, 7, true, 3, "", "", 0, 4, 0, 0},
          Case{1, 4, 0, 1, false, 3, origin, maxH, 1, 4, 0, 2},
          Case{1, 9, 0, 0, false, 3, origin, origin, 1, 4, 0, 0}}) {
        SCOPED_TRACE(c.proc);
        auto vm = Load([&](jd::PresetInfoJson& p) {
            p.PlotOption->SortType = static_cast<Common::SortType>(c.sort);
            p.PlotOption->PlotEdge->PlotEdgeProcType = static_cast<Common::EdgeProcType>(c.proc);
            p.PlotOption->PlotEdge->PlotEdgeCornerType = Common::EdgeCornerType::LeftTop;
            p.PlotOption->HeadMove->HeadMoveWidthPoint = static_cast<Common::HeadMovePoint>(c.widthPoint);
            // The height has a single maximum, so 1 and 2 both show its text and are saved as 2,
            // while the width keeps 1 and 2 apart.
            p.PlotOption->HeadMove->HeadMoveHeightPoint = static_cast<Common::HeadMovePoint>(c.heightPoint);
        });
        const auto& m = *vm->OutputTabModel();
        EXPECT_EQ(m.SortAll(), c.all);
        EXPECT_EQ(m.SortEach(), !c.all);
        const std::array edges{m.EdgeXYCorner(), m.EdgeXCorner(), m.EdgeYCorner(), m.EdgeCorner()};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(edges[i], i == c.edge) << i;
        EXPECT_EQ(m.HeadMoveWidthPoint(), c.widthText);
        EXPECT_EQ(m.HeadMoveHeightPoint(), c.heightText);
        vm->JsonSetPresetData();
        const auto& p = Output(*vm);
        EXPECT_EQ(Code(p.SortType), c.savedSort);
        EXPECT_EQ(Code(p.PlotEdge->PlotEdgeProcType), c.savedProc);
        EXPECT_EQ(Code(p.PlotEdge->PlotEdgeCornerType), 1) << "the one corner type";
        EXPECT_EQ(Code(p.HeadMove->HeadMoveWidthPoint), c.savedWidth);
        EXPECT_EQ(Code(p.HeadMove->HeadMoveHeightPoint), c.savedHeight);
    }
    // The file's 1 for the height maximum comes back as 1.
    auto vm = Load(
        [](jd::PresetInfoJson& p) { p.PlotOption->HeadMove->HeadMoveHeightPoint = Common::HeadMovePoint::MaxWidth; });
    // In memory the height maximum is held as 2 after saving, as the table above shows, but the
    // written file must carry 1. The check therefore reads the JSON and not the member.
    vm->JsonSetPresetData();
    EXPECT_EQ(nlohmann::json::parse(vm->PresetData->GetJsonString())["plotOption"]["headMove"]["headMoveHeightPoint"],
              1);
}

TEST_F(TabModelsTest, OutputCountsAndLengths) {
    SetUnit(Common::Unit::Inch);
    auto vm = Load([](jd::PresetInfoJson& p) {
        // The joint count is cut off, not rounded, so 2.9 shows 2 and is saved as 2. The layout's
        // copy counts differ: there 2.6 becomes 3.
        p.PlotOption->JointNum = 2.9;
        p.PlotOption->HeadMove->HeadMoveWidthLen = 25.4;
        p.PlotOption->HeadMove->HeadMoveHeightLen = 0;
        // 12.35 mm has no short value in inches. It would risk coming back slightly changed if
        // saving converted the shown value instead of keeping the stored one.
        p.PlotOption->AutoCut->AutoCutSize = 12.35;
    });
    auto& m = *vm->OutputTabModel();
    EXPECT_EQ(m.JointNum(), 2);
    EXPECT_EQ(m.HeadMoveWidthLen(), 1.0);
    EXPECT_EQ(m.HeadMoveHeightLen(), 0.0);
    m.SetJointLength(1.0);
    vm->JsonSetPresetData();
    EXPECT_EQ(Output(*vm).JointNum, 2.0);
    EXPECT_EQ(Output(*vm).JointLength, 25.4);
    EXPECT_EQ(Output(*vm).AutoCut->AutoCutSize, 12.35) << "an unedited length is kept exactly";
}

TEST_F(TabModelsTest, OutputVisibilityFollowsTheMachineInformation) {
    ViewModel::OutputTabModel all;
    // With no machine information nothing is hidden, so the preset can still be edited in full.
    all.ApplyMachineInfo(nullptr);
    EXPECT_TRUE(all.VisibleSort() && all.VisibleHeadMove() && all.VisibleMicroJoint() && all.VisiblePlotEdge());

    auto m = FullMachine();
    m->OutputOption->HeadWithdrawal = false;
    m->OutputOption->AutoCut = false;
    m->Attribute->Milling = false;
    ViewModel::OutputTabModel a;
    a.ApplyMachineInfo(m.get());
    // The origin update is hidden together with head move although its own option is still on.
    // Micro joint and start/end revision go with the milling attribute.
    EXPECT_FALSE(a.VisibleHeadMove() || a.VisibleHeadMoveOriginUpdate() || a.VisibleAutoCut() ||
                 a.VisibleAutoCutDetailCut() || a.VisibleStartEndRevision() || a.VisibleMicroJoint());

    m = FullMachine();
    m->OutputOption->OriginRenewal = false;
    // Missing attributes are not the same as milling switched off: the two controls that a false
    // value hides stay visible here.
    m->Attribute.reset();
    ViewModel::OutputTabModel b;
    b.ApplyMachineInfo(m.get());
    // Head move itself is still offered. Only its origin update depends on the origin renewal
    // option.
    EXPECT_TRUE(b.VisibleHeadMove() && b.VisibleStartEndRevision() && b.VisibleMicroJoint());
    EXPECT_FALSE(b.VisibleHeadMoveOriginUpdate());
}

TEST_F(TabModelsTest, OutputEnablingFollowsTheSwitchesAndRecognition) {
    auto vm = Load([](jd::PresetInfoJson& p) {
        p.CutSetting->IsSetCutSetting = false;
        p.CutSetting->Tombo->IsTomboMode = false;
        p.PlotOption->IsSort = true;
        p.PlotOption->IsSortChangeCutStart = true;
    });
    auto& o = *vm->OutputTabModel();
    auto& t = *vm->TomboTabModel();
    // Sorting is chosen in the preset, yet its controls stay closed because the cut settings are
    // off. The two optimising options are open instead, and the switch below reverses both groups.
    EXPECT_FALSE(o.EnabledSort() || o.EnabledSortAll() || o.EnabledSortChangeCutStart() || o.EnabledMicroJoint());
    EXPECT_TRUE(o.EnabledOptimizeStart() && o.EnabledOptimizeCutDirect());
    vm->SetCutConditionSettings(true);
    vm->ChangeUI();
    EXPECT_TRUE(o.EnabledSortAll() && o.EnabledSortChangeCutStart());
    EXPECT_FALSE(o.EnabledOptimizeStart() || o.EnabledOptimizeCutDirect());

    // Long-X origin renewal without the division cut leaves the width adder off.
    o.SetLongXDivisionCut(false);
    o.SetLongXDivOriginRenewal(true);
    vm->ChangeUI();
    EXPECT_FALSE(o.EnabledLongXDivisionCutSetting() || o.EnabledLongXDivOriginRenewalSetting());

    // Print-and-cut model, auto cut on, Hazai: recognition disables auto cut in
    // that pass, head move comes back only at the next pass.
    machine_->Attribute->PrintCut = true;
    o.SetAutoCut(true);
    t.SetTomboNormal(true);
    t.SetCopyMethodHazai(true);
    t.SetCopyMethodMulti(false);
    t.SetCopyMethodFull(false);
    vm->ChangeUI();
    // Recognition is still off here, so auto cut is available and switched on, and that closes
    // head move.
    EXPECT_FALSE(o.EnabledHeadMove());
    t.SetTomboRecognize(true);
    vm->ChangeUI();
    EXPECT_FALSE(o.EnabledAutoCut() || o.EnabledPlotEdgeMode() || o.EnabledSheetFeed() || o.EnabledLongXDivisionCut());
    EXPECT_FALSE(o.EnabledHeadMove()) << "read the auto cut's flag of the pass before";
    // The first pass decided head move while auto cut still counted as enabled, and disabled auto
    // cut only afterwards. This second pass finds auto cut disabled and opens head move. Changing
    // the order of the steps in ChangeUI would change this result.
    vm->ChangeUI();
    EXPECT_TRUE(o.EnabledHeadMove());
    // Without the print-and-cut attribute recognition disables head move.
    machine_->Attribute->PrintCut = false;
    vm->ChangeUI();
    EXPECT_FALSE(o.EnabledHeadMove());
}

// ---- Open and save without edits ----

TEST_F(TabModelsTest, OpenAndSaveWithoutEditsKeepsEveryValueOfTheThreeTabsInEitherUnit) {
    for (auto unit : {Common::Unit::Millimeter, Common::Unit::Inch}) {
        for (const char* id : {"20261218103015123", "20261218120000001", "20261218120000009"}) {
            SCOPED_TRACE(std::string(id) + (unit == Common::Unit::Inch ? " inch" : " mm"));
            SetUnit(unit);
            // The editor is built by hand from a preset file here, so this repeats the set-up that
            // Load does for a default preset.
            Data::DataManager::Instance().ModoInfo = machine_;
            auto preset =
                jd::PresetInfoJson::ReadFromJson((Fixtures / "app/editor" / (std::string(id) + ".json")).string());
            ASSERT_TRUE(preset);
            EditViewModel vm;
            vm.MachineInfoData = machine_;
            vm.PresetData = preset;
            vm.CompletePresetParts();
            // Taken after the missing parts were added, so that these do not count as differences,
            // and before the tabs are filled and written back. Moving it would hide or invent
            // changes.
            nlohmann::json before = nlohmann::json::parse(preset->GetJsonString());
            vm.PresetDataSetJson();
            vm.JsonSetPresetData();
            nlohmann::json after = nlohmann::json::parse(preset->GetJsonString());
            // What the tabs rewrite by their rules: the one corner type, a
            // layer name outside layer mode, and the fitted mark size.
            before["plotOption"]["plotEdge"]["plotEdgeCornerType"] = 1;
            auto& marks = before["cutSetting"]["tombo"];
            // Code 3 is layer mode, the only one that keeps its layer name. The expected document
            // is adjusted for the others, because saving empties the name.
            if (marks["tomboDetectionType"] != 3) marks["tomboLayerName"] = "";
            // Only the two sections that these tabs write are compared, each as a whole, so any
            // value lost or altered by the unit conversion shows up here.
            EXPECT_EQ(after["cutSetting"], before["cutSetting"]);
            EXPECT_EQ(after["plotOption"], before["plotOption"]);
        }
    }
}

}  // namespace
