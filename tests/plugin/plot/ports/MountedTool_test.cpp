// The tools mounted on the flatbed cutter, read from the fake plotter, and
// the question a job asks when its condition needs a tool that is not in
// the unit it names.
#include "plugin/plot/PlotJob_fixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "core/ErrorCodes.h"
#include "plot/ArtControl.h"
#include "plot/CutConditionCommand.h"
#include "plot/DeviceQueries.h"
#include "plot/PlotJob.h"
#include "ports/NetworkTransport.h"
#include "ports/PortLayer.h"
#include "ports/PortTicks.h"
#include "ports/SerialTransport.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/WxAnswers.h"

#include <AIPreference.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using fakeplotter::TcpPlotter;

namespace {

namespace fs = std::filesystem;

// Accepts every message with kNoErr, which is all the host needs to register a plug-in here.
SPErr IgnoreMessages(const char*, const char*, void*) { return kNoErr; }

// A status block whose tool slots hold (tool id, unit kind) from slot 1 on.
std::string StatusWithTools(std::initializer_list<std::pair<unsigned char, unsigned char>> slots) {
    // All bytes start at zero, and a slot left at id 0 and kind 0 counts as empty. That is how a
    // case skips slots, with {0, 0}.
    std::string block(kStatusBlockSize, '\0');
    int n = 1;
    for (auto [id, kind] : slots) {
        // Slots count from 1: slot 1 has its id at byte 984 and its kind at byte 90, slot 4 at 987
        // and 93.
        block[static_cast<size_t>(983 + n)] = static_cast<char>(id);
        block[static_cast<size_t>(89 + n)] = static_cast<char>(kind);
        ++n;
    }
    return block;
}

// A test gives the fake status port a block, lets ToolInstConfirm read the mounted tools from it,
// writes the wanted tool and unit into the condition with SetTool, and then builds the command.
// MakeCutConditionCommand compares the two and asks when they differ. The status cache, the tool
// set and the current condition are global, so they have to be cleared wherever a case must start
// fresh.
class MountedToolTest : public PlotJobFixture {
  protected:
    void SetUp() override {
        PlotJobFixture::SetUp();
        plugins_ = std::make_unique<trvtest::TempDir>();
        // The tests change condition values, so they work on a copy of the media data in a
        // temporary directory, next to the plug-in's own path.
        fs::copy(fs::path(TRV_DATA_DIR) / "plugin/Media", plugins_->path() / "Media", fs::copy_options::recursive);
        fs::create_directories(plugins_->path() / "TrevaniAI29.aip");
        SPPluginRef self = host_->addPlugin(plugins_->path() / "TrevaniAI29.aip", &IgnoreMessages);
        // The suite pointer is global. It is kept here and put back in TearDown.
        savedPref_ = sAIPreference;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        std::strcpy(g->UILanguage, "ENGLISH");
        g->BasicSuite = host_->basicSuite();
        g->PluginRef = self;
        // Static because the global setter receives its address, which must stay valid after SetUp
        // returns. The assignment below resets it for each test. The same goes for the machine
        // information.
        static QVVerInformation ver;
        ver = QVVerInformation{};
        ASSERT_EQ(kInfoReadOK,
                  ReadVerInformation((fs::path(TRV_DATA_DIR) / "plugin/QVInfo/QVVerInfo.json").c_str(), &ver));
        SetGlobalVerInfo(&ver);
        static QVMachineInformation m;
        m = QVMachineInformation{};
        const fs::path info = fs::path(TRV_DATA_DIR) / "plugin/QVInfo/KTWCutSeriesMachineInfo.json";
        ASSERT_EQ(kInfoReadOK, ReadMachineInformation(info.c_str(), &m));
        SetGlobalMachineInfo(&m);
        ASSERT_EQ(0, ReadMediaFile(GetCutConditionType()));
        std::strcpy(g->Command, "<ZRL-IIIc>");
        g->CutConditionType = 1;
        std::strcpy(g->CutConditionName, "Cardboard 3mm");
        SetTickSpeedup(5);
        ClearCurrentCutCondition();
        ClearStatusCache();
    }
    void TearDown() override {
        // Channels a test left open are closed while the settings they were opened with still
        // stand.
        PortClose();
        PortCloseForStatus();
        DisposePathHandle();
        DeleteAllConditionDocuments();
        SetNetworkPorts(NetworkPorts{});
        SetTickSpeedup(1);
        sAIPreference = savedPref_;
        ClearCurrentCutCondition();
        ClearToolSet();
        PlotJobFixture::TearDown();
    }
    void UseNetwork(uint16_t plot, uint16_t status) {
        g->PortType = 2;
        g->IPAddressCheck = true;
        std::strcpy(g->IPAddress, "127.0.0.1");
        NetworkPorts ports;
        // Both plot ports get the same number. Callers pass 1 for a channel that has no fake
        // behind it.
        ports.plot = ports.plotFlatbed = plot;
        ports.status = status;
        ports.hqs = 1;
        ports.udp = 1;
        SetNetworkPorts(ports);
    }
    // Item 0 of the condition is the tool and item 54 the unit. A failed assertion leaves only
    // this helper, and the calling test runs on.
    void SetTool(const char* tool, const char* unit) {
        const int32_t type = GetCutConditionType();
        const int32_t index = GetIndexFromCutConditionName(type, g->CutConditionName);
        ASSERT_EQ(0, SetConditionItemValue(type, index, 0, 0, tool));
        ASSERT_EQ(0, SetConditionItemValue(type, index, 0, 54, unit));
    }
    // The questions about a tool that is not mounted (the language file is not loaded here).
    size_t Questions() const {
        size_t n = 0;
        for (const auto& a : host_->alerts())
            n += a.kind == "yesno" && a.text.find("UnitToolWarning") != std::string::npos;
        return n;
    }

    std::unique_ptr<trvtest::TempDir> plugins_;
    const AIPreferenceSuite* savedPref_ = nullptr;
};

TEST_F(MountedToolTest, ConditionToolAgainstTheMountedOne) {
    // The unit names the slot: A is slot 1, B slot 2, D slot 4. Tool 13 in unit A thus needs id 48
    // in slot 1. For tool 271 the id 64 is not enough, since kind 3 is accepted and kind 1 is
    // asked about.
    const struct {
        const char* name;
        std::string block;
        const char* tool;
        const char* unit;
        bool asked;
    } cases[] = {
        {"tangential mounted where needed", StatusWithTools({{48, 1}}), "13", "<kMediaKTWUnitAText>", false},
        {"swivel mounted, tangential needed", StatusWithTools({{16, 1}}), "13", "<kMediaKTWUnitAText>", true},
        {"empty slot", StatusWithTools({}), "13", "<kMediaKTWUnitAText>", true},
        {"right tool in another unit", StatusWithTools({{48, 1}}), "13", "<kMediaKTWUnitBText>", true},
        // A negative tool is any kind of that roller; a positive one must be exact.
        {"any 26 roller", StatusWithTools({{0, 0}, {0, 0}, {0, 0}, {65, 1}}), "-25", "<kMediaKTWUnitDText>", false},
        {"T30 roller mounted", StatusWithTools({{0, 0}, {64, 3}}), "271", "<kMediaKTWUnitBText>", false},
        {"T15 roller for a T30 one", StatusWithTools({{0, 0}, {64, 1}}), "271", "<kMediaKTWUnitBText>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpPlotter status;
        status.SetGreeting(c.block);
        UseNetwork(1, status.Port());
        // Each case has its own fake unit. Without this, the block cached from the case before
        // could be used again.
        ClearStatusCache();
        ClearToolSet();
        ClearCurrentCutCondition();
        host_->clearAlerts();
        gPlotJob.FileOutput = false;
        // Reads the mounted tools, which must happen before the command is built and compared with
        // them.
        ASSERT_EQ(ToolInstConfirm(), 0);
        SetTool(c.tool, c.unit);
        // Unanswered, a question would take the host's default "yes".
        if (c.asked) host_->queueYesNo(false);
        std::string out;
        // A "no" ends the build with the cancel code. A matching tool gives 0 with no question.
        EXPECT_EQ(MakeCutConditionCommand(g->CutConditionName, 0, out), c.asked ? kQVUserCanceledErr : 0);
        EXPECT_EQ(Questions(), c.asked ? 1u : 0u);
        if (!c.asked) continue;
        // Asked once a job for the same tool and unit, even after a "yes".
        ClearToolSet();
        ClearCurrentCutCondition();
        host_->queueYesNo(true);
        ASSERT_EQ(MakeCutConditionCommand(g->CutConditionName, 0, out), 0);
        ClearCurrentCutCondition();
        // The current condition was cleared but the tool set was kept, so it is the tool set that
        // keeps this call quiet. The count stays at two: the "no" and the one "yes".
        ASSERT_EQ(MakeCutConditionCommand(g->CutConditionName, 0, out), 0);
        EXPECT_EQ(Questions(), 2u);
    }
}

// A scripted run answers the question from its answers file, in order: a
// "no" there stops the job, whatever the host would have said.
TEST_F(MountedToolTest, TheQuestionTakesItsAnswerFromTheAnswersFile) {
    const fs::path answers = plugins_->path() / "answers.json";
    std::ofstream(answers) << R"({"dialogs": [{"question": "<kUnitToolWarningMsg>", "answer": "no"},
                                              {"question": "<kUnitToolWarningMsg>", "answer": "yes"}]})";
    // Set before the first question. The entries are used up in order, so the first build is
    // cancelled and the second goes through.
    WxSetAnswersFile(answers.string());
    TcpPlotter status;
    status.SetGreeting(StatusWithTools({{16, 1}}));
    UseNetwork(1, status.Port());
    gPlotJob.FileOutput = false;
    ASSERT_EQ(ToolInstConfirm(), 0);
    SetTool("13", "<kMediaKTWUnitAText>");
    host_->queueYesNo(true);  // what the host would answer: never asked
    std::string out;
    EXPECT_EQ(MakeCutConditionCommand(g->CutConditionName, 0, out), kQVUserCanceledErr);
    // Forgets that the question was already asked. Otherwise the second entry would not be needed.
    ClearToolSet();
    ClearCurrentCutCondition();
    EXPECT_EQ(MakeCutConditionCommand(g->CutConditionName, 0, out), 0);
    WxSetAnswersFile("");
    // The count covers the host's alerts only, so zero shows that both answers came from the file.
    EXPECT_EQ(Questions(), 0u) << "the host was asked";
    for (const auto& a : host_->alerts()) EXPECT_NE(a.kind, "error") << a.text;
}

TEST_F(MountedToolTest, SerialToolRepliesOfTheWrongShapeFail) {
    const struct {
        const char* reply;
        int32_t code;
        // Seven values arrive and six are returned: the leading 0 is dropped, and 13 goes to the
        // first output. Rows that fail leave this array empty, and it is not compared.
        short tools[6];
    } cases[] = {
        {"0,13,271,0,25,18,19\r", 0, {13, 271, 0, 25, 18, 19}},
        {"0,13,271,0,25,18\r", kQVReadTimeOverErr, {}},  // one value short
        {"\r", kQVReadTimeOverErr, {}},
        {"", kQVReadTimeOverErr, {}},  // silent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::string reply = c.reply;
        // Nothing pending means no answer yet. Otherwise the whole input is consumed and the
        // case's reply returned, whatever was asked. The reply is captured by value.
        fakeplotter::PtyPlotter fake([reply](std::string& pending) -> std::optional<std::string> {
            if (pending.empty()) return std::nullopt;
            pending.clear();
            return reply;
        });
        // New directories for each case, because the link has the same name every time but points
        // to a new pseudo-terminal.
        trvtest::TempDir roots;
        const fs::path dev = roots.path() / "dev", sys = roots.path() / "sys";
        fs::create_directories(sys / "ttyUSB0" / "device");
        fs::create_directories(dev);
        fs::create_symlink(fake.SlavePath(), dev / "ttyUSB0");
        SetSerialScanRoots(dev.c_str(), sys.c_str());
        g->PortType = 0;
        std::strcpy(g->Port, "ttyUSB0");
        std::strcpy(g->Baudrate, "38400bps");
        // Starts at -1, which no row expects, so an output that was not filled in shows up.
        short v[6] = {-1, -1, -1, -1, -1, -1};
        EXPECT_EQ(ReadKTWToolInfo(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), c.code);
        if (c.code == 0) {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], c.tools[i]) << i;
        }
        SetSerialScanRoots(nullptr, nullptr);
    }
}

TEST_F(MountedToolTest, NotMountedToolAnsweredNoSendsNothing) {
    TcpPlotter status, plotter;
    status.SetGreeting(StatusWithTools({{16, 1}}));  // a swivel blade in unit 1
    UseNetwork(plotter.Port(), status.Port());
    // ToolInstConfirm is not called in this test. The question still comes, so PlotProc reads the
    // mounted tools itself.
    SetTool("13", "<kMediaKTWUnitAText>");
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/square10.svg", error)) << error;
    host_->selectAll(true);
    g->Separation = 1;
    g->PlotSelectedOnly = true;
    ASSERT_EQ(MakePathSet(), 0);
    gPlotJob.FileOutput = false;
    host_->queueYesNo(false);
    PlotProc(nullptr);
    EXPECT_EQ(Questions(), 1u);
    // A connection that was opened but carried no bytes is as good as none. The empty check comes
    // first and guards the index.
    EXPECT_TRUE(plotter.Connections().empty() || plotter.Connections()[0].empty());
}

}  // namespace
