// A fresh settings block, a fast tick clock and the network transport moved to
// the fakes' ports, for the tests of the device side.
#pragma once

#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/DeviceQueries.h"
#include "plot/JobState.h"
#include "ports/NetworkTransport.h"
#include "ports/PortLayer.h"
#include "ports/PortTicks.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

// Ticks run this much faster in the tests: 5 s of the plotter's time is
// 500 ms, so a fake's answer still arrives in time on a loaded machine.
inline constexpr int32_t kTestSpeedup = 10;

class PortsFixture : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = g;
        globals_ = std::make_unique<Globals>();
        InitGlobal(*globals_);
        g = globals_.get();
        gPlotJob = PlotJobOptions{};
        SetTickSpeedup(kTestSpeedup);
        ClearStatusCache();
    }
    void TearDown() override {
        PortClose();
        PortCloseForStatus();
        PortCloseForHqs();
        SetNetworkPorts(NetworkPorts{});
        SetDiscoveryAddress(nullptr);
        SetTickSpeedup(1);
        gPlotJob = PlotJobOptions{};
        g = saved_;
    }

    // Network settings aimed at 127.0.0.1 with the fakes' ports.
    void UseNetwork(uint16_t plot, uint16_t status = 1, uint16_t hqs = 1, uint16_t udp = 1) {
        g->PortType = 2;
        g->IPAddressCheck = true;
        std::strcpy(g->IPAddress, "127.0.0.1");
        NetworkPorts ports;
        ports.plot = plot;
        ports.plotFlatbed = plot;
        ports.status = status;
        ports.hqs = hqs;
        ports.udp = udp;
        SetNetworkPorts(ports);
    }

    // Ticks between two moments of the fast clock.
    static int64_t TicksSince(int64_t start) { return TickCount() - start; }

    Globals* saved_ = nullptr;
    std::unique_ptr<Globals> globals_;
};
