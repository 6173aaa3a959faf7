// Loading a condition file of 10,000 conditions (two passes each) into a
// condition document, with the upgrade pass of an older version, and saving it.
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionFileVersion.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "core/Globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The version goes in as a whole number with ".00" added, so 5 gives version="5.00". Lines end in
// a bare carriage return, and the conditions differ only in the number in their names.
std::string MakeFile(int conditions, int version) {
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<VRCutConditionList version=\"" +
                       std::to_string(version) + ".00\">\r";
    for (int i = 0; i < conditions; ++i) {
        text += "\t<CutCondition>\r\t\t<Name>Condition " + std::to_string(i) + "</Name>\r";
        for (int pass = 0; pass < 2; ++pass)
            text +=
                "\t\t<Condition>\r\t\t\t<Tool>CT1</Tool>\r\t\t\t<Speed>30</Speed>\r\t\t\t<Press>100</Press>\r"
                "\t\t\t<Offset>0.3F</Offset>\r\t\t</Condition>\r";
        text += "\t</CutCondition>\r";
    }
    return text + "</VRCutConditionList>\r";
}

// Must outlive each use of the condition documents in a benchmark, because g points into the block
// owned here.
struct Setup {
    std::unique_ptr<Globals> block = std::make_unique<Globals>();
    // The process id keeps two runs at the same time from writing or removing each other's file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("trv-bench-conditions-" + std::to_string(::getpid()) + ".xml");
    Setup() {
        g = block.get();
        std::strcpy(g->UILanguage, "ENGLISH");
        std::strcpy(g->ModelTypeTable[0].TypeName, "VRType");
        std::strcpy(g->ModelTypeTable[0].ConditionName, "VR");
        g->Model.CutConditionFileVer = 5;
    }
    ~Setup() {
        // The documents go first, while g still points at a live block. The block itself is freed
        // after this body, when the members are destroyed, and by then g is null.
        DeleteAllConditionDocuments();
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + ".out");
        g = nullptr;
    }
};

void BM_LoadConditions(benchmark::State& state) {
    Setup setup;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loop reads the file.
    std::ofstream(setup.file, std::ios::binary)
        << MakeFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        if (ReadDOMTreeFromXMLFile(0, setup.file.c_str()) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(GetCutConditionCount(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadConditions)->Args({10000, 5})->Args({10000, 4})->Unit(benchmark::kMillisecond);

void BM_SaveConditions(benchmark::State& state) {
    Setup setup;
    std::ofstream(setup.file, std::ios::binary) << MakeFile(10000, 5);
    ReadDOMTreeFromXMLFile(0, setup.file.c_str());
    // Uses the suffix that ~Setup removes; change both together, or the saved file stays in the
    // temporary directory.
    const std::string out = setup.file.string() + ".out";
    for (auto _ : state)
        if (WriteDOMTree2XMLFile(0, out.c_str()) != 0) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveConditions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
