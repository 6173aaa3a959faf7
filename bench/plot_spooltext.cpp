// Spool text: the path writer's commands formatted (spool writing) and each
// spool line scanned back (replay), against the C library's snprintf and
// sscanf that they stand in for.
#include "plot/CommandText.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<float> Coordinates(float from = -40000, float to = 40000, size_t count = 4096) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> d(from, to);
    std::vector<float> v(count);
    for (float& x : v) x = d(random);
    return v;
}

bool Append(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = AppendCommandText(out, format, args);
    va_end(args);
    return ok;
}

void BM_SpoolWrite(benchmark::State& state) {
    const std::vector<float> v = Coordinates();
    std::string out;
    size_t i = 0;
    for (auto _ : state) {
        out.clear();
        Append(out, "PD%f,%f;", static_cast<double>(v[i % v.size()]), static_cast<double>(v[(i + 1) % v.size()]));
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpoolWrite);

// The C library's snprintf on the same line, for the text of each row.
void BM_SpoolWriteLibrary(benchmark::State& state, const char* format) {
    const std::vector<float> v = Coordinates();
    char out[128];
    size_t i = 0;
    for (auto _ : state) {
        std::snprintf(out, sizeof out, format, static_cast<double>(v[i % v.size()]),
                      static_cast<double>(v[(i + 1) % v.size()]));
        benchmark::DoNotOptimize(out);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_SpoolWriteLibrary, six_places, "PD%f,%f;");
BENCHMARK_CAPTURE(BM_SpoolWriteLibrary, two_places, "PD%.2f,%.2f;");

bool AppendParsed(std::string& out, const CommandFormat& format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = AppendCommandText(out, format, args);
    va_end(args);
    return ok;
}

// The path writer's line row as it runs: the format parsed once, two
// hundredths per line, lines gathered in one buffer.
void BM_SpoolWriteRow(benchmark::State& state) {
    const std::vector<float> v = Coordinates();
    CommandFormat row;
    ParseCommandFormat("PD%.2f,%.2f;", row);
    std::string out;
    size_t i = 0;
    for (auto _ : state) {
        if (out.size() > 60000) out.clear();
        AppendParsed(out, row, static_cast<double>(v[i % v.size()]), static_cast<double>(v[(i + 1) % v.size()]));
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpoolWriteRow);

// The same line from its two numbers, as the path writer passes a curve's points.
void BM_SpoolWritePoint(benchmark::State& state) {
    const std::vector<float> v = Coordinates();
    CommandFormat row;
    ParseCommandFormat("PD%.2f,%.2f;", row);
    std::string out;
    size_t i = 0;
    for (auto _ : state) {
        if (out.size() > 60000) out.clear();
        const double xy[2] = {static_cast<double>(v[i % v.size()]), static_cast<double>(v[(i + 1) % v.size()])};
        AppendCommandNumbers(out, row, xy, 2);
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpoolWritePoint);

// The same for the numbers of a sheet of a few hundred millimetres at
// 0.025 mm steps written in hundredths (up to five whole digits, most of
// them four or fewer), into the buffer of a writer of its own, as the path
// writer fills the spool.
void BM_SpoolWritePointInPlace(benchmark::State& state) {
    // More numbers than a branch predictor learns from one pass to the next.
    const std::vector<float> v = Coordinates(0, static_cast<float>(state.range(0)), 1 << 16);
    CommandFormat row;
    ParseCommandFormat("PD%.2f,%.2f;", row);
    std::vector<char> out(65536 + kNumberLineRoom);
    size_t used = 0, i = 0;
    for (auto _ : state) {
        if (used > 65536) used = 0;
        const double xy[2] = {static_cast<double>(v[i % v.size()]), static_cast<double>(v[(i + 1) % v.size()])};
        used = static_cast<size_t>(WriteNumberLine(out.data() + used, row, xy) - out.data());
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpoolWritePointInPlace)->Arg(1000)->Arg(20000);

std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    char text[128];
    for (float x : Coordinates()) {
        std::snprintf(text, sizeof text, "PD%f,%f;", static_cast<double>(x), static_cast<double>(-x / 3));
        lines.emplace_back(text);
    }
    return lines;
}

void BM_SpoolReplayScan(benchmark::State& state) {
    const std::vector<std::string> lines = Lines();
    float a = 0, b = 0;
    const ScanTarget targets[] = {{ScanTarget::kFloat, &a}, {ScanTarget::kFloat, &b}};
    size_t i = 0;
    for (auto _ : state) {
        int consumed = -1;
        benchmark::DoNotOptimize(ScanCommandText(lines[i++ % lines.size()].c_str(), "PD%f,%f;", targets, 2, &consumed));
        benchmark::DoNotOptimize(a + b);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpoolReplayScan);

void BM_SpoolReplayScanLibrary(benchmark::State& state) {
    const std::vector<std::string> lines = Lines();
    float a = 0, b = 0;
    size_t i = 0;
    for (auto _ : state) {
        int consumed = -1;
        benchmark::DoNotOptimize(std::sscanf(lines[i++ % lines.size()].c_str(), "PD%f,%f;%n", &a, &b, &consumed));
        benchmark::DoNotOptimize(a + b);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpoolReplayScanLibrary);

}  // namespace

BENCHMARK_MAIN();
