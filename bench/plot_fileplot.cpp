// File plot throughput: a ready file sent through PlotFileData to the fake
// plotter on a pseudo-terminal at the fastest serial speed the setup offers
// (38400 bps), and over loopback TCP. The counters set the measured rate
// beside the wire's own: 10 bits a byte on the serial line, so 3,840 bytes a
// second at 38400 bps. A pseudo-terminal does not hold bytes back to the line
// speed, so a fraction above 1 says the plug-in is not what limits a real line.
#include "plot_pipeline_env.h"

#include "plot/OutputEngine.h"
#include "core/PlotProgress.h"
#include "ports/NetworkTransport.h"
#include "ports/PortLayer.h"
#include "ports/SerialTransport.h"
#include "support/fakeplotter/FakePlotter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kSerialBitsPerByte = 10;  // start bit, 8 data bits, stop bit

std::string WriteFile(const std::filesystem::path& folder, size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xff);
    const std::filesystem::path path = folder / "job.plt";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

void FilePlotOverPty(benchmark::State& state) {
    PlotBenchEnvironment env;
    fakeplotter::PtyPlotter fake;
    const std::filesystem::path dev = env.folder() / "dev", sys = env.folder() / "sys";
    std::filesystem::create_directories(sys / "ttyUSB0" / "device");
    std::filesystem::create_directories(dev);
    std::filesystem::create_symlink(fake.SlavePath(), dev / "ttyUSB0");
    SetSerialScanRoots(dev.c_str(), sys.c_str());
    g->PortType = 0;
    std::strcpy(g->Port, "ttyUSB0");
    std::strcpy(g->Baudrate, "38400bps");
    const size_t size = static_cast<size_t>(state.range(0));
    const std::string path = WriteFile(env.folder(), size);
    size_t expected = 0;
    for (auto _ : state) {
        if (PlotFileData(path.c_str(), 0) != 0) {
            state.SkipWithError("file plot failed");
            break;
        }
        expected += size;
        if (!fake.WaitReceived(expected, 60000)) {
            state.SkipWithError("the plotter did not receive the file");
            break;
        }
    }
    SetSerialScanRoots(nullptr, nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["wire_bytes_per_second"] = 38400 / kSerialBitsPerByte;
    // Bytes sent over the bytes the wire could carry in the same time.
    state.counters["rate_over_wire"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(size) / (38400 / kSerialBitsPerByte),
        benchmark::Counter::kIsRate);
}

// Each write of the network transport waits 200 ms first, as the device
// expects: unbuffered (range 1 = 0), every 512-byte chunk pays it; a model
// that buffers its network output (1) pays it once per 10,240 bytes.
void FilePlotOverTcp(benchmark::State& state) {
    PlotBenchEnvironment env;
    fakeplotter::TcpPlotter fake;
    g->PortType = 2;
    g->IPAddressCheck = true;
    std::strcpy(g->IPAddress, "127.0.0.1");
    NetworkPorts ports;
    ports.plot = ports.plotFlatbed = fake.Port();
    ports.status = ports.hqs = ports.udp = 1;
    SetNetworkPorts(ports);
    g->Model.Buffering.LAN = state.range(1) != 0;
    const std::string path = WriteFile(env.folder(), static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (PlotFileData(path.c_str(), 0) != 0) {
            state.SkipWithError("file plot failed");
            break;
        }
    }
    SetNetworkPorts(NetworkPorts{});
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(FilePlotOverPty)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FilePlotOverTcp)
    ->Args({16 << 10, 0})
    ->Args({256 << 10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_MAIN();
