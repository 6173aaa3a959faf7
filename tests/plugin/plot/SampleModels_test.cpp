// Every capability that the plug-in offers only on a model that has it, with
// the shipped sample model that has it: the model's file says so through the
// plug-in's own reader, and a job on that model runs through the plot runner
// into a file. The kinds of condition pass (creasing repeat, press and Z
// tools, V-cut, rollers with flute direction, perforation, both-sides cut)
// run on the shipped condition that has them and show their rows.
#include "conditions/ModelInformation.h"

#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Path of the runner inside the build tree. It is started as a separate process, so this test can
// compile and start even when the runner was not built; SetUp checks for that.
const fs::path kRunner = fs::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";

using Flag = std::function<bool(const QVMachineInformation&)>;

// One row of kGates. A capability may name any model that has an entry in kModelJobs, and several
// rows may share a model: VRSeries stands in many rows but its job runs once.
struct Gate {
    const char* capability;
    const char* model;  // the id of data/plugin/QVInfo/<id>MachineInfo.json
    // Reads one flag out of the parsed model information. It gets the structure as an argument, so
    // the table holds no model data and can be built before any file is read.
    Flag has;
};

// Builds a captureless lambda for the member m.group.key. Both names are pasted as written, so
// they must match the structure's spelling (Tilling, ConditonName) or the table does not compile.
// The cast turns the member's value into a plain bool.
#define FLAG(group, key) [](const QVMachineInformation& m) { return static_cast<bool>(m.group.key); }

// Every model flag a capability is gated on, and the sample model that offers it.
const Gate kGates[] = {
    {"flat-bed cutting", "KTWCutSeries", FLAG(Attribute, FlatBed)},
    {"milling", "KTWPSeries", FLAG(Attribute, Milling)},
    {"coating", "DKTSeries", FLAG(Attribute, Coating)},
    {"laser", "BOSWSeries", FLAG(Attribute, Laser)},
    {"print and cut", "VR4Series", FLAG(Attribute, PrintCut)},
    {"auto remote", "VR4Series", FLAG(Attribute, AutoRemote)},
    {"camera option", "KTWCutSeries", FLAG(Attribute, CameraOption)},
    {"serial port", "PZNSeries", FLAG(CommunicationType, Serial)},
    {"USB 1.1", "VR4Series", FLAG(CommunicationType, USB11)},
    {"USB 2.0", "VRSeries", FLAG(CommunicationType, USB20)},
    {"network", "KTWCutSeries", FLAG(CommunicationType, LAN)},
    {"buffering on a serial line", "PZNSeries", FLAG(Buffering, Serial)},
    {"buffering over USB", "VRSeries", FLAG(Buffering, USB)},
    {"buffering over the network", "KTWCutSeries", FLAG(Buffering, LAN)},
    {"plotter's own condition", "VRSeries", FLAG(OutputCondition, PlotterCondition)},
    {"condition by name", "VRSeries", FLAG(OutputCondition, ConditonName)},
    {"condition per colour or layer", "VRSeries", FLAG(OutputCondition, ConditionNameSpecification)},
    {"tool per colour or layer", "VRSeries", FLAG(OutputCondition, ToolSpecification)},
    {"custom condition", "VRSeries", FLAG(OutputCondition, CustomCondition)},
    {"decimal speeds", "KTWCutSeries", FLAG(OutputCondition, DecimalSpeed)},
    {"arc theta correction", "KTWCutSeries", FLAG(OutputCondition, ArcTheataCorrect)},
    {"sorting", "VRSeries", FLAG(OutputOption, Sort)},
    {"cut direction optimisation", "VRSeries", FLAG(OutputOption, CutDirection)},
    {"cut start optimisation", "VRSeries", FLAG(OutputOption, CutStartPosition)},
    {"cut-range check", "VRSeries", FLAG(OutputOption, CutRangeCheck)},
    {"auto cut", "VRSeries", FLAG(OutputOption, AutoCut)},
    {"auto cut's line cut", "VR4Series", FLAG(OutputOption, DetailCut)},
    {"head move", "VRSeries", FLAG(OutputOption, HeadWithdrawal)},
    {"origin renewal", "VRSeries", FLAG(OutputOption, OriginRenewal)},
    {"sheet feed", "VRSeries", FLAG(OutputOption, SheetFeed)},
    {"long-X division cut", "VRSeries", FLAG(OutputOption, LongXDivisionCut)},
    {"creasing-tool repeat", "KTWCutSeries", FLAG(OutputOption, RepeatCreasingTool)},
    {"the model's default condition", "KTWCutSeries", FLAG(OutputOption, UseDefConditon)},
    {"reversed inside and outside", "KTWCutSeries", FLAG(OutputOption, UseOutside)},
    {"cutting frame", "VRSeries", FLAG(Function, CreateFrame)},
    {"favourites", "VRSeries", FLAG(Function, Favorite)},
    {"tiling", "VRSeries", FLAG(Function, Tilling)},
    {"reading the sheet size", "VRSeries", FLAG(Function, ReadSheetSize)},
    {"raster export", "VRSeries", FLAG(Function, LumivexOutput)},
    {"trace", "VR4Series", FLAG(Function, Trace)},
    {"job id", "BOSWSeries", FLAG(Function, JobID)},
    {"job id file", "BOSWSeries", FLAG(JobIDOption, JobIDFileOutput)},
    {"laser export", "BOSWSeries", FLAG(Function, TrotecLaserOutput)},
    {"cut modes", "KTWCutSeries", FLAG(Function, CutMode)},
    {"flute direction", "KTWCutSeries", FLAG(Function, FluteDirection)},
    {"perforation", "KTWCutSeries", FLAG(Function, Perforation)},
    {"both-sides cut", "KTWCutSeries", FLAG(Function, LineDivideCut)},
    {"ID cut", "KTWCutSeries", FLAG(Function, IDCut)},
    {"ID cut with divided marks", "KTWCutSeries", FLAG(IDCutOption, DivideTombo)},
    {"ID cut with reversed marks", "KTWCutSeries", FLAG(IDCutOption, ReverseTombo)},
    {"clamp press in the raster export", "VR4Series", FLAG(LumivexOutputOption, ClampPress)},
    {"outside corner marks", "VRSeries", FLAG(TomboType, OutTombo)},
    {"inside corner marks", "VRSeries", FLAG(TomboType, InTombo)},
    {"square marks", "KTWCutSeries", FLAG(TomboType, SquareTombo)},
    {"engraver marks", "PZNSeries", FLAG(TomboType, GravoTombo)},
    {"engraver camera marks", "BOSWSeries", FLAG(TomboType, GravoCameraTombo)},
    {"teaching points", "KTWCutSeries", FLAG(TomboType, TeachingTombo)},
    {"free marks", "KTWCutSeries", FLAG(TomboType, FreeTombo)},
    {"marks on a designated layer", "KTWCutSeries", FLAG(TomboType, DesignatedLayerTombo)},
    {"the host's trim marks", "VRSeries", FLAG(CreateTomboInfo, IllustratorTombo)},
    {"mark surroundings", "VR4Series", FLAG(CreateTomboOption, AddMark)},
    {"mark rectangle line", "VR4Series", FLAG(CreateTomboOption, AddRectangleLine)},
    {"round fill", "VR4Series", FLAG(CreateTomboOption, AddRoundFill)},
    {"divided marks", "KTWCutSeries", FLAG(TomboFunction, DivideTombo)},
    {"intermediate marks", "KTWCutSeries", FLAG(TomboFunction, IntermediateTombo)},
    {"pattern id", "VR4Series", FLAG(TomboFunction, PatternTombo)},
    {"frame cut with reversed marks", "VR4Series", FLAG(TomboFunction, FrameCutReverseTombo)},
    {"mark chip reversed", "VR4Series", FLAG(TomboFunction, MarkChipReverseTombo)},
    {"repeat marks", "VRSeries", FLAG(TomboDetectType, MultiCopyTombo)},
    {"flat-bed repeat marks", "KTWCutSeries", FLAG(TomboDetectType, HazaiTombo)},
    {"mark size adjustment", "VRSeries", FLAG(TomboDetectInfo, SizeAdjust)},
    {"mark size check", "KTWCutSeries", FLAG(TomboDetectInfo, DetectSizeCheck)},
    {"base point without size adjustment", "KTWCutSeries", FLAG(TomboDetectInfo, BasePtNoSizeAdjust)},
    {"divided square marks", "KTWCutSeries", FLAG(DvideTomboInfo, SquareTombo)},
    {"divided outside marks", "VR4Series", FLAG(DvideTomboInfo, OutTombo)},
    {"divided inside marks", "VR4Series", FLAG(DvideTomboInfo, InTombo)},
    {"reversed outside marks", "VRSeries", FLAG(ReverseTomboInfo, OutTombo)},
    {"reversed inside marks", "VRSeries", FLAG(ReverseTomboInfo, InTombo)},
    {"reversed square marks", "VRSeries", FLAG(ReverseTomboInfo, SquareTombo)},
    {"reversed divided marks", "VR4Series", FLAG(ReverseTomboInfo, DivideTombo)},
    {"reversed repeat marks", "VR4Series", FLAG(ReverseTomboInfo, MultiCopyTombo)},
};

#undef FLAG

// Each model's job: its own language and its first shipped condition by name
// (the Japanese model list alone offers VR4Series).
struct ModelJob {
    // Goes to the runner's --language without quotes, so it must be a single plain word such as en
    // or ja.
    const char* language;
    // Value of the Command preference, angle brackets included. Run puts it in single quotes,
    // because the shell would otherwise take < and > as redirections.
    const char* dialect;
    // Passed through ByName, so it must match the condition's name with its spaces and hold no
    // single quote.
    const char* condition;
    // Searched as a plain substring, so a fragment is enough. The blank at the end of "G100 "
    // matters: without it the text G1000 would match too.
    const char* row;  // a row of the condition that the file must carry
};
// Keyed by the same id as Gate::model. A model added to kGates needs an entry here as well, or the
// first test stops at its lookup.
const std::map<std::string, ModelJob> kModelJobs = {
    {"VRSeries", {"en", "<ZRL-IIc>", "Vinyl", "ZF100,1;"}},
    {"VR4Series", {"ja", "<ZRL-IIc>", "Print Cut Label", "ZF110,1;"}},
    {"KTWCutSeries", {"en", "<ZRL-IIIc>", "Cardboard 3mm", "JT13,2;"}},
    {"KTWPSeries", {"en", "<ZRL-IIIc>", "Acrylic 3mm", "JT1,4;"}},
    {"DKTSeries", {"en", "<G_Code>", "Gloss Varnish", "G100 "}},
    {"BOSWSeries", {"en", "<Trotec_HP-GL>", "Acrylic Cut", "LP9000"}},
    {"PZNSeries", {"en", "<Gravo_HP-GL>", "Engrave Acrylic", "PU"}},
};

// The kinds of pass of the flatbed cutter's shipped conditions: the rows of
// the tools' kinds (and no rows of other kinds), and the pieces the
// creasing repeat, perforation and both-sides cut make.
struct PassKind {
    // Names the case in the failure trace only; it has no effect on the job.
    const char* kind;
    const char* document;  // under the fixtures, or "sign" for the example
    // Ready-made runner arguments, pasted into the command line unquoted so that one string can
    // carry several --pref options. Values with blanks or angle brackets must therefore bring
    // their own quotes, as ByName does.
    std::string prefs;
    // The counts are exact, not minimums: {"JT15,2;", 2} fails on one occurrence and on three. A
    // row may also be a prefix, as "ZF250" is, and then each longer row starting with it counts.
    std::vector<std::pair<std::string, int>> rows;  // a row and how often it occurs
    // Fragments that must not occur at all. They are short on purpose: "JZ" rules out a row with
    // that text whatever its numbers are.
    std::vector<std::string> absent;
    // When set, the same document runs a second time with these preferences, and the first job
    // must show strictly more pen-up moves. Empty means that no second job runs.
    std::string fewerStrokes;  // prefs of the same job with fewer pen-up moves, if any
};

// Runs plot jobs in a child process and inspects the files they write. A test calls Run, asserts
// that it returned 0, and only then reads out_; both out_ and log_ belong to the latest job, so
// anything needed from an earlier one must be taken before the next call.
class SampleModelsTest : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a build without the runner
        // reports skipped tests rather than failed ones.
        if (!fs::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
        out_ = home_.path() / "o.dat";
    }
    // Turns a model id into the tag form that the Plotter preference takes: VRSeries becomes
    // <kVRSeries>.
    static std::string ModelTag(const std::string& id) { return "<k" + id + ">"; }
    // The job of `document` on the model into out_; the runner's exit status, its stderr in log_.
    int Run(const std::string& model, const std::string& dialect, const std::string& document, const std::string& prefs,
            const std::string& language = "en") {
        // The error_code overload keeps a failed removal from throwing; on the first job there is
        // no file to remove.
        std::error_code ec;
        // The previous job's output goes first. Otherwise a job that ended with 0 but wrote
        // nothing would be judged by the rows of the job before it.
        fs::remove(out_, ec);
        const fs::path log = home_.path() / "run.log";
        // The line goes through a shell. Paths and tags are in single quotes, while prefs and
        // language are pasted bare. Standard input is empty, so a runner that reads it gets end of
        // file instead of waiting, and timeout ends a job after 120 seconds with a nonzero status.
        // The order at the end counts: 2>&1 after the log redirection sends both output streams
        // into the log.
        const std::string line = "timeout 120 '" + kRunner.string() + "' --open '" + document +
                                 "' --pref 'Plotter=" + ModelTag(model) + "' --pref 'Command=" + dialect +
                                 "' --language " + language + " " + prefs + " --out '" + out_.string() +
                                 "' </dev/null >'" + log.string() + "' 2>&1";
        const int status = std::system(line.c_str());
        // Read before the status is looked at, so that a failing assertion can print what the
        // runner said.
        log_ = trvtest::ReadFile(log);
        // std::system returns a wait status, not an exit code: an exit with 3 has to be unpacked
        // to give 3. A shell ended by a signal has no exit code and gives -1, which no check for 0
        // accepts.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Type 1 goes with a condition name, whereas the custom cases below pass type 2 with a
    // PlotTool. The quotes surround the whole assignment, so names with blanks such as Cardboard
    // 3mm stay one argument.
    static std::string ByName(const std::string& condition) {
        return "--pref CutConditionType=1 --pref 'CutConditionName=string:" + condition + "'";
    }
    // The word sign stands for the example drawing in the source tree; other names are files in
    // the fixtures folder.
    static std::string Document(const std::string& name) {
        if (name == "sign") return std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";
        return std::string(TRV_FIXTURES_DIR) + "/" + name;
    }
    // Counts occurrences that do not overlap, since each search resumes behind the last match. In
    // "JT15,2;JT13,2;JT15,2;" the row "JT15,2;" counts 2. The row must not be empty: the search
    // would then make no progress and the loop would not end.
    static int Count(const std::string& text, const std::string& row) {
        int n = 0;
        for (size_t at = text.find(row); at != std::string::npos; at = text.find(row, at + row.size())) ++n;
        return n;
    }
    // Counts PU only where a digit follows directly, so "PU;PU100,200;PU0,0;" gives 2: a bare PU
    // has no target and is not a move. The number serves as a measure of how many pieces the lines
    // were cut into.
    static int PenUpMoves(const std::string& text) {
        const std::regex move("PU[0-9]");
        return static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), move), std::sregex_iterator()));
    }

    trvtest::TempHome home_;
    fs::path out_;
    std::string log_;
};

TEST_F(SampleModelsTest, EveryGatedCapabilityHasAShippedModelThatRunsAJob) {
    // Used as a set of the models whose job has run; only the presence of a key matters.
    std::map<std::string, bool> ran;
    for (const Gate& gate : kGates) {
        SCOPED_TRACE(std::string(gate.capability) + " on " + gate.model);
        // Starts zeroed for each gate, so a flag read for the previous model cannot satisfy this
        // one.
        QVMachineInformation m{};
        const std::string file = std::string(TRV_DATA_DIR) + "/plugin/QVInfo/" + gate.model + "MachineInfo.json";
        // Fatal, since the flags mean nothing if the file could not be read. The flag check after
        // it is not fatal, so one run lists all gates whose model lacks the capability.
        ASSERT_EQ(ReadMachineInformation(file.c_str(), &m), kInfoReadOK) << file;
        EXPECT_TRUE(gate.has(m)) << "the model does not offer it";
        // The flag is checked for each row, the job runs once per model. VR4Series runs at "print
        // and cut", and "auto remote" then stops here.
        if (ran.count(gate.model)) continue;
        ran[gate.model] = true;
        const auto job = kModelJobs.find(gate.model);
        ASSERT_NE(job, kModelJobs.end());
        const std::string document = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";
        ASSERT_EQ(Run(gate.model, job->second.dialect, document, ByName(job->second.condition), job->second.language),
                  0)
            << log_;
        const std::string text = trvtest::ReadFile(out_);
        // One row tells that the named condition reached the output. The failure text is cut to
        // 2000 characters to keep it readable.
        EXPECT_NE(text.find(job->second.row), std::string::npos) << text.substr(0, 2000);
    }
}

TEST_F(SampleModelsTest, EveryKindOfPassRunsOnTheFlatbedCuttersShippedConditions) {
    // Kept apart from the condition so that the table can show both sides: Crease Board with it
    // expects "JT15,2;" twice, and the perforation case, the same condition without it, expects it
    // once.
    const std::string crease = "--pref RepeatCreasingTool=true";
    const std::string flute = "--pref FluteDirectionSetting=true";
    // Each case pairs rows that its tool must produce with fragments of other tools that must be
    // missing. The two flute cases run on the sign drawing, and their two row counts add up to 37
    // in both, 18 and 19. The last two cases also name a plainer job to compare pen-up moves with.
    const PassKind kinds[] = {
        {"press tool (swivel, unit A)",
         "square10.svg",
         ByName("Board Both Sides"),
         {{"JT11,1;", 1}, {"ZF250", 1}},
         {"JZ"},
         ""},
        {"Z tool (tangential, unit B)",
         "square10.svg",
         ByName("Cardboard 3mm"),
         {{"JT13,2;", 1}, {"JG1;JZ0;", 1}},
         {"FS", "ZF", "VT"},
         ""},
        {"V-cut",
         "square10.svg",
         ByName("Foam 10mm"),
         {{"JT17,2;", 1}, {"VT0,1,250,80,5;", 1}, {"VA4.00,145.11;", 1}},
         {"FS", "PD"},
         ""},
        {"T roller along the flute",
         "sign",
         ByName("Corrugated Flute") + " " + flute,
         {{"JT15,2;", 1}, {"JG2;FS10,15;", 18}, {"JG2;FS14,15;", 19}},
         {"JZ"},
         ""},
        {"Z roller along the flute",
         "sign",
         ByName("Corrugated Flute Z") + " " + flute,
         {{"JT15,2;", 1}, {"JG1;JZ15;", 19}, {"JG1;JZ25;", 18}},
         {"FS"},
         ""},
        {"creasing repeat of a condition",
         "square10.svg",
         ByName("Crease Board") + " " + crease,
         {{"JT15,2;", 2}, {"JT13,2;", 1}},
         {},
         ""},
        {"creasing repeat of the custom tool",
         "square10.svg",
         "--pref CutConditionType=2 --pref PlotTool=string:CRE " + crease,
         {{"JT15,0;", 2}},
         {},
         ""},
        {"perforation after the crease",
         "square10.svg",
         ByName("Crease Board"),
         {{"JT15,2;", 1}, {"JT13,2;", 1}},
         {},
         ByName("Cardboard 3mm")},
        {"both-sides cut",
         "sign",
         ByName("Board Both Sides"),
         {{"JT11,1;", 1}},
         {},
         "--pref CutConditionType=2 --pref 'PlotTool=string:<kMediaKTWToolSwivelText>'"},
    };
    for (const PassKind& k : kinds) {
        SCOPED_TRACE(k.kind);
        // Each case runs on the same model and dialect, so differences in the output come from the
        // document and the preferences alone.
        ASSERT_EQ(Run("KTWCutSeries", "<ZRL-IIIc>", Document(k.document), k.prefs), 0) << log_;
        const std::string text = trvtest::ReadFile(out_);
        for (const auto& [row, times] : k.rows)
            EXPECT_EQ(Count(text, row), times) << row << "\n" << text.substr(0, 3000);
        for (const std::string& row : k.absent) EXPECT_EQ(Count(text, row), 0) << row << "\n" << text.substr(0, 3000);
        if (k.fewerStrokes.empty()) continue;
        // Taken now, because the next Run replaces the output file.
        const int strokes = PenUpMoves(text);
        ASSERT_EQ(Run("KTWCutSeries", "<ZRL-IIIc>", Document(k.document), k.fewerStrokes), 0) << log_;
        // Strictly greater: if perforation or the both-sides cut had no effect on the pieces, the
        // two counts could be equal, and that must fail.
        EXPECT_GT(strokes, PenUpMoves(trvtest::ReadFile(out_)));
    }
}

}  // namespace
