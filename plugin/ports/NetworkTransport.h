// The network transport: the plot, status and HQS channels of the port layer
// over TCP to a plotter on the local IPv4 network, the UDP discovery that
// turns a device name into an address, and the gigabit set-up of a plot
// connection. Not here: which channel a caller wants (PortLayer).
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One plotter that answered discovery.
struct ConnectedInfo {
    std::string name;
    std::string address;  // dotted IPv4
};

// The ports the transport speaks on. Tests on the loopback move them off the
// plotters' well-known numbers so that several can run at once.
struct NetworkPorts {
    uint16_t plot = 11110;         // plot channel; runs the gigabit set-up
    uint16_t plotFlatbed = 11113;  // plot channel for cut-condition types 15 and 16
    uint16_t status = 11111;
    uint16_t hqs = 50002;
    uint16_t udp = 8002;
    int64_t statusWaitTicks = 180;  // the status block's wait (3 s); tests lengthen it
};
void SetNetworkPorts(const NetworkPorts& ports);
NetworkPorts GetNetworkPorts();
// Where the discovery query goes: the limited broadcast by default. Tests
// aim it at the loopback.
void SetDiscoveryAddress(const char* dottedAddress);

int32_t LANPortOpenX(const char* address, uint16_t port);
int32_t LANPortOpenForHqsX(const char* address);
int32_t LANPortOpenForStatusX(const char* address);
bool LANPortOpenForStatusNoExceptionX(const char* address);
// kQVPlotterStoppedErr when the plotter did not take every byte before the close.
int32_t LANPortCloseX();
void LANPortCloseForHqsX();
void LANPortCloseForStatusX();
// Closes at once when cancel is set (also while it drains).
void LANPortCloseForStatusX(const std::atomic<bool>& cancel);
int32_t LANReadBuffX(char* buffer, long length);
int32_t LANReadBuffForHqsX(char* buffer, long length);
int32_t LANReadBuffForStatusX(char* buffer, long length);
// The same read, given up (timeout code) soon after cancel is set.
int32_t LANReadBuffForStatusX(char* buffer, long length, const std::atomic<bool>& cancel);
void LANReadBuffClearX();
int32_t LANPortWriteX(long length, const char* data);
int32_t LANPortWriteForHqsX(long length, const char* data);

// Resolves an address setting (dotted address or device name) into address,
// which holds capacity bytes (at least 64).
bool LANPortCheck(const char* setting, char* address, size_t capacity);
// The name of the number-th discovered plotter (from 1); 1 runs discovery.
bool GetLANPortNameX(int16_t number, char* name, size_t capacity);
// Name and address of a discovery reply (text up to its NUL) from sender;
// false when it is not one we can use.
bool ParseWhoReply(const std::string& text, const in_addr& sender, ConnectedInfo& info);
// Discovery into the process-wide list; list receives a copy of it. The
// search ends within kDiscoveryTicks however the devices answer, and lists
// at most kDiscoveryListMax of them.
inline constexpr int64_t kDiscoveryTicks = 300;  // 5 s
inline constexpr size_t kDiscoveryListMax = 64;
int32_t GetConnectedInfoList(std::vector<ConnectedInfo>& list);
int32_t GigabitProcess(int socket, const char* plotterAddress);
int32_t GetPCIPAddr(int socket, char* address, size_t capacity);
int32_t SetPCIPAddr(const char* plotterAddress, const char* computerAddress);

// Whether the socket becomes writable or readable within the ticks.
bool IsSendable(int socket, int64_t ticks);
bool IsReceivable(int socket, int64_t ticks);
