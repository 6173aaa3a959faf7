// What the plug-in asks a device outside the job data: identification, sheet
// and mark area, mounted tools, work thickness, camera, the status block of
// networked plotters (cached for a second) and the toggle status the plot
// parameter dialog shows, which a worker thread reads beside the main thread.
// Not here: the channels (ports/PortLayer) and the coating unit (HqsCommand).
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr int32_t kStatusBlockSize = 1024;
// The identification answer of the maker's plotters: four digits, a letter, CR.
inline constexpr const char kTavoroIdentification[] = "5100T\r";

int32_t CheckTavoroPlotter();
int32_t ReadSheetSizeBeforePlot();
int32_t ReadSheetSizeProc(double* originX, double* originY, double* maxX, double* maxY);
// The status block, from the cache while it is fresh; length is at most 1024.
int32_t GetStatus(char* block, int length, bool retry);
int32_t ReadTomboSizeProc(float* width, float* height);
int32_t ReadKTWToolInfo(short* slot1, short* slot2, short* slot3, short* slot4, short* unitA, short* unitB);
short ToolID2ToolType(int id, int unitKind);
int32_t ReadWorkThickness(bool* isSet, float* thicknessMm);
int32_t CheckCameraReady(bool* ready);
// Body of the toggle-status worker: 0 (no status) or 1 to 4 or 6. Never raises.
void ReadToggleStatus(short* status, std::atomic<bool>& cancel);
int32_t ConnectTrotecLaserProc();
int32_t GetCurrentPositionForTrotec(double* x, double* y);
int32_t GetTrotecCurrentPosition(double* x, double* y);
int32_t GetTrotecStatus(int* status);
int32_t GetCurrentPositionForGravo(double* x, double* y);

// The plotter's maximum in points, set before each plot (51 m when unknown).
float GetPlotterMaxH();
float GetPlotterMaxV();
// Forgets the cached status block (tests, and a port change).
void ClearStatusCache();

// The plot parameter dialog's worker: Tick starts a read on a detached thread
// when the previous one is done; Stop cancels and waits for it.
class ToggleStatusWorker {
  public:
    ToggleStatusWorker() = default;
    ToggleStatusWorker(const ToggleStatusWorker&) = delete;
    ToggleStatusWorker& operator=(const ToggleStatusWorker&) = delete;
    ~ToggleStatusWorker() { Stop(); }
    // True when a new read was started.
    bool Tick();
    void Stop();
    short Status() const { return status_.load(); }
    bool Done() const { return done_.load(); }

  private:
    std::atomic<bool> done_{true};
    std::atomic<bool> cancel_{false};
    std::atomic<short> status_{0};
};
