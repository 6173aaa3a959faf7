// TCP channels, UDP discovery and the gigabit set-up of networked plotters.
//
// Replies from the network are outside input: every copy is bounded by its
// destination, discovery takes only replies whose sender is the address they
// name, and a plotter's state reply counts only when it comes from the
// address that was asked.
#include "ports/NetworkTransport.h"

#include "core/Exception.h"
#include "core/ErrorCodes.h"
#include "ports/PortTicks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

int sSock = -1;        // plot channel
int sSockHqs = -1;     // HQS channel
int sSockStatus = -1;  // status channel (used under the port layer's status lock)

std::mutex sPortsMutex;
NetworkPorts sPorts;
std::string sDiscoveryAddress = "255.255.255.255";

// The discovery list is rebuilt by whoever resolves a name, which may be the
// status worker; the lock keeps its readers whole.
std::mutex sListMutex;
std::vector<ConnectedInfo> sConnectedList;

constexpr const char* kWho = "netconfig:inf:who?";
constexpr const char* kPlotter = "netconfig:inf:Plotter?";
constexpr const char* kGigabit = "netconfig:inf:GigaBitEther?";
constexpr const char* kSetRip = "netconfig:set:RIP IP:";
constexpr size_t kNameMax = 63;            // what the "LANPort" setting can hold
constexpr int64_t kDatagramWaitTicks = 6;  // 100 ms
constexpr int64_t kWhoTicks = 60;          // the who? rounds, all three

bool SetNonBlocking(int fd) {
    int on = 1;
    return ioctl(fd, FIONBIO, &on) == 0;
}

bool WaitFor(int fd, short events, int64_t ticks) {
    pollfd p{fd, events, 0};
    const int64_t deadline = TickCount() + ticks;
    for (;;) {
        const int64_t left = std::max<int64_t>(0, deadline - TickCount());
        const int r = poll(&p, 1, static_cast<int>(TicksToMilliseconds(left)));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool ToAddress(const char* dotted, uint16_t port, sockaddr_in* out) {
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    out->sin_port = htons(port);
    return inet_pton(AF_INET, dotted, &out->sin_addr) == 1;
}

// Whether the plotter has acknowledged every byte sent (and the end of the
// stream): bytes still in our send buffer may be a plotter that stopped reading.
bool Delivered(int fd) {
    int queued = 0;
    return ioctl(fd, SIOCOUTQ, &queued) == 0 && queued == 0;
}

// A set cancel flag (the status reader given up) closes at once, without
// the pauses and the drain; the drain itself checks it every 50 ms. True when
// the plotter took every byte within the drain.
bool CloseSocket(int* fd, const std::atomic<bool>* cancel = nullptr) {
    if (*fd == -1) return true;
    auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    if (!cancelled()) WaitTicks(12);
    shutdown(*fd, SHUT_WR);
    // Give the plotter up to 2 seconds to take the rest and close its side.
    const int64_t deadline = TickCount() + 120;
    char scratch[256];
    bool broken = false;
    while (TickCount() < deadline && !cancelled()) {
        const ssize_t n = recv(*fd, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                broken = true;
                break;
            }
            const int64_t left = deadline - TickCount();
            WaitFor(*fd, POLLIN, cancel != nullptr ? std::min<int64_t>(left, 3) : left);
        }
    }
    // The acknowledgement of the last bytes may trail the plotter's close.
    bool delivered = !broken && Delivered(*fd);
    while (!broken && !delivered && TickCount() < deadline && !cancelled()) {
        WaitTicks(1);
        delivered = Delivered(*fd);
    }
    close(*fd);
    if (!cancelled()) WaitTicks(36);
    *fd = -1;
    return delivered;
}

// Steps 2, 3 and 5 of an open; the gigabit set-up runs between connect and wait.
int32_t Connect(int* fd, const char* setting, uint16_t port, bool gigabit) {
    char address[64] = {};
    if (!LANPortCheck(setting, address, sizeof address)) return kQVPortNotFoundErr;
    sockaddr_in to{};
    if (!ToAddress(address, port, &to)) return kQVPortNotFoundErr;
    *fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (*fd == -1) return errno;
    if (!SetNonBlocking(*fd)) return errno;
    (void)connect(*fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (gigabit) {
        const int32_t code = GigabitProcess(*fd, address);
        if (code != 0) return code;
    }
    if (!IsSendable(*fd, 300)) return kQVPortNotFoundErr;
    // Writable also means refused; the socket's own error tells which.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(*fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return kQVPortNotFoundErr;
    return 0;
}

int32_t ReadChannel(int* fd, char* buffer, long length, int64_t waitTicks, bool terminate, bool closeOnFailure) {
    if (buffer == nullptr || length < 1) return kQVUnknownErr;
    std::memset(buffer, 0, static_cast<size_t>(length));
    const long room = terminate ? length - 1 : length;
    int32_t code = 0;
    if (*fd == -1) {
        code = kQVPortNotFoundErr;
    } else if (!IsReceivable(*fd, waitTicks)) {
        code = kQVReadTimeOverErr;
    } else {
        const int64_t deadline = TickCount() + 60;
        ssize_t got = 0;
        code = kQVReadTimeOverErr;
        while (room > 0 && TickCount() < deadline) {
            got = read(*fd, buffer, static_cast<size_t>(room));
            if (got > 0) {
                code = 0;
                break;
            }
            if (got == 0) break;  // the plotter closed the connection
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                WaitTicks(12);
                continue;
            }
            code = errno;
            break;
        }
    }
    if (code != 0 && closeOnFailure) CloseSocket(fd);
    return code;
}

// `lost` is the code of a connection that stops taking bytes once open.
int32_t WriteChannel(int* fd, long length, const char* data, int32_t lost) {
    if (*fd == -1) return kQVPortNotFoundErr;
    int32_t code = 0;
    if (!IsSendable(*fd, 60)) {
        code = lost;
    } else {
        WaitTicks(12);
        long sent = 0;
        int failures = 0;
        while (sent < length) {
            // MSG_NOSIGNAL: a plotter that went away is an error code, not a signal.
            const ssize_t n = send(*fd, data + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                continue;
            }
            if (++failures > 3) {
                code = lost;
                break;
            }
            WaitTicks(185);
        }
    }
    if (code != 0) {
        linger reset{1, 0};
        setsockopt(*fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        CloseSocket(fd);
    }
    return code;
}

// The text of a datagram: its bytes up to the first NUL.
std::string DatagramText(const char* bytes, ssize_t n) {
    if (n <= 0) return {};
    return std::string(bytes, strnlen(bytes, static_cast<size_t>(n)));
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Sends text with its NUL to the address.
int32_t SendDatagram(int fd, const sockaddr_in& to, const std::string& text) {
    if (sendto(fd, text.c_str(), text.size() + 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return errno;
    return 0;
}

// Waits up to ticks for a datagram from `from` (any sender when null).
bool ReceiveFrom(int fd, const in_addr* from, int64_t ticks, std::string& text, in_addr* sender = nullptr) {
    const int64_t deadline = TickCount() + ticks;
    char bytes[256];
    for (;;) {
        const int64_t left = deadline - TickCount();
        if (left < 0 || !IsReceivable(fd, left)) return false;
        sockaddr_in source{};
        socklen_t size = sizeof source;
        const ssize_t n = recvfrom(fd, bytes, 255, 0, reinterpret_cast<sockaddr*>(&source), &size);
        if (n < 0) continue;
        if (from != nullptr && source.sin_addr.s_addr != from->s_addr) continue;
        text = DatagramText(bytes, n);
        if (sender != nullptr) *sender = source.sin_addr;
        return true;
    }
}

}  // namespace

bool ParseWhoReply(const std::string& text, const in_addr& sender, ConnectedInfo& info) {
    if (!StartsWith(text, kWho)) return false;
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash < 20) return false;
    const size_t nameEnd = slash - 1;
    if (nameEnd < 19 || nameEnd - 19 > kNameMax) return false;
    if (slash + 2 > text.size()) return false;
    info.name = text.substr(19, nameEnd - 19);
    info.address = text.substr(slash + 2);
    in_addr named{};
    if (info.address.size() > 15 || inet_pton(AF_INET, info.address.c_str(), &named) != 1) return false;
    // A reply that names another machine than its sender is not believed.
    return named.s_addr == sender.s_addr;
}

void SetNetworkPorts(const NetworkPorts& ports) {
    std::lock_guard lock(sPortsMutex);
    sPorts = ports;
}

NetworkPorts GetNetworkPorts() {
    std::lock_guard lock(sPortsMutex);
    return sPorts;
}

void SetDiscoveryAddress(const char* dottedAddress) {
    std::lock_guard lock(sPortsMutex);
    sDiscoveryAddress = dottedAddress != nullptr ? dottedAddress : "255.255.255.255";
}

bool IsSendable(int socket, int64_t ticks) { return WaitFor(socket, POLLOUT, ticks); }
bool IsReceivable(int socket, int64_t ticks) { return WaitFor(socket, POLLIN, ticks); }

int32_t LANPortOpenX(const char* address, uint16_t port) {
    LANPortCloseX();
    const int32_t code = Connect(&sSock, address, port, port == GetNetworkPorts().plot);
    if (code == 0) return 0;
    CloseSocket(&sSock);
    if (code == EHOSTDOWN || code == EHOSTUNREACH) return kQVPortNotFoundErr;
    return code;
}

int32_t LANPortOpenForHqsX(const char* address) {
    LANPortCloseForHqsX();
    const int32_t code = Connect(&sSockHqs, address, GetNetworkPorts().hqs, false);
    if (code != 0) CloseSocket(&sSockHqs);
    return code;
}

int32_t LANPortOpenForStatusX(const char* address) {
    LANPortCloseForStatusX();
    const int32_t code = Connect(&sSockStatus, address, GetNetworkPorts().status, false);
    if (code != 0) CloseSocket(&sSockStatus);
    return code;
}

bool LANPortOpenForStatusNoExceptionX(const char* address) { return LANPortOpenForStatusX(address) == 0; }

// A plotter that did not take the whole job stopped taking it.
int32_t LANPortCloseX() { return CloseSocket(&sSock) ? 0 : kQVPlotterStoppedErr; }
void LANPortCloseForHqsX() { CloseSocket(&sSockHqs); }
void LANPortCloseForStatusX() { CloseSocket(&sSockStatus); }
void LANPortCloseForStatusX(const std::atomic<bool>& cancel) { CloseSocket(&sSockStatus, &cancel); }

int32_t LANReadBuffX(char* buffer, long length) { return ReadChannel(&sSock, buffer, length, 300, true, true); }
int32_t LANReadBuffForHqsX(char* buffer, long length) {
    return ReadChannel(&sSockHqs, buffer, length, 180, true, true);
}
namespace {

// The status block is a record of fixed length that TCP may hand over in
// pieces; a block cut short would read as empty tool slots and a zero
// thickness, so the pieces are gathered for up to a second and a block that
// stays short is a failed read. The first byte has been waited for.
int32_t ReadWholeStatusBlock(char* buffer, long length, const std::atomic<bool>* cancel) {
    const int64_t deadline = TickCount() + 60;
    long got = 0;
    int32_t code = 0;
    while (got < length) {
        const int64_t left = deadline - TickCount();
        if (left <= 0) break;
        // A cancel gives up the wait, never a block that has arrived.
        if (!IsReceivable(sSockStatus, cancel != nullptr ? std::min<int64_t>(left, 3) : left)) {
            if (cancel != nullptr && cancel->load()) break;
            continue;
        }
        const ssize_t n = read(sSockStatus, buffer + got, static_cast<size_t>(length - got));
        if (n > 0) {
            got += n;
            continue;
        }
        if (n == 0) break;  // the plotter closed the connection
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        code = errno;
        break;
    }
    if (code == 0 && got < length) code = kQVReadTimeOverErr;
    if (code != 0) std::memset(buffer, 0, static_cast<size_t>(length));
    return code;
}

}  // namespace

int32_t LANReadBuffForStatusX(char* buffer, long length) {
    if (buffer == nullptr || length < 1) return kQVUnknownErr;
    std::memset(buffer, 0, static_cast<size_t>(length));
    if (sSockStatus == -1) return kQVPortNotFoundErr;
    if (!IsReceivable(sSockStatus, 180)) return kQVReadTimeOverErr;
    return ReadWholeStatusBlock(buffer, length, nullptr);
}
int32_t LANReadBuffForStatusX(char* buffer, long length, const std::atomic<bool>& cancel) {
    if (buffer == nullptr || length < 1) return kQVUnknownErr;
    std::memset(buffer, 0, static_cast<size_t>(length));
    // The same wait for the block, given up within 50 ms of a cancel.
    const int64_t deadline = TickCount() + sPorts.statusWaitTicks;
    while (sSockStatus != -1 && !IsReceivable(sSockStatus, 3)) {
        if (cancel.load() || TickCount() >= deadline) return kQVReadTimeOverErr;
    }
    if (sSockStatus == -1) return kQVPortNotFoundErr;
    return ReadWholeStatusBlock(buffer, length, &cancel);
}

void LANReadBuffClearX() {
    if (sSock == -1) return;
    char scratch[256];
    while (read(sSock, scratch, sizeof scratch) > 0) {}
}

int32_t LANPortWriteX(long length, const char* data) {
    return WriteChannel(&sSock, length, data, kQVPlotterStoppedErr);
}
int32_t LANPortWriteForHqsX(long length, const char* data) {
    return WriteChannel(&sSockHqs, length, data, kQVPortNotFoundErr);
}

bool LANPortCheck(const char* setting, char* address, size_t capacity) {
    if (setting == nullptr || address == nullptr || capacity < 16) return false;
    address[0] = '\0';
    short a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    const int got = std::sscanf(setting, "%hd.%hd.%hd.%hd%c", &a, &b, &c, &d, &rest);
    if (got >= 4) {
        if (a == 0 && b == 0 && c == 0 && d == 0) return false;
        in_addr parsed{};
        // Four numbers that are no address (300.1.1.1, a trailing text) go nowhere.
        if (got != 4 || inet_pton(AF_INET, setting, &parsed) != 1) return false;
        std::snprintf(address, capacity, "%s", setting);
        return true;
    }
    std::vector<ConnectedInfo> list;
    GetConnectedInfoList(list);
    for (const ConnectedInfo& info : list)
        if (info.name == setting) {
            std::snprintf(address, capacity, "%s", info.address.c_str());
            return true;
        }
    return false;
}

bool GetLANPortNameX(int16_t number, char* name, size_t capacity) {
    if (name == nullptr || capacity == 0) return false;
    name[0] = '\0';
    std::vector<ConnectedInfo> list;
    if (number == 1) {
        GetConnectedInfoList(list);
    } else {
        std::lock_guard lock(sListMutex);
        list = sConnectedList;
    }
    if (number < 1 || static_cast<size_t>(number) > list.size()) return false;
    std::snprintf(name, capacity, "%s", list[static_cast<size_t>(number) - 1].name.c_str());
    return true;
}

int32_t GetConnectedInfoList(std::vector<ConnectedInfo>& out) {
    std::vector<ConnectedInfo> list;
    const NetworkPorts ports = GetNetworkPorts();
    std::string target;
    {
        std::lock_guard lock(sPortsMutex);
        target = sDiscoveryAddress;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int32_t code = 0;
    if (fd == -1) {
        code = errno;
    } else {
        int on = 1;
        sockaddr_in to{};
        if (!SetNonBlocking(fd) || setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            code = errno;
        } else if (!ToAddress(target.c_str(), ports.udp, &to)) {
            code = kQVUnknownErr;
        } else {
            // A device that keeps answering would keep each round open: the
            // rounds share one deadline, the checks below another.
            const int64_t start = TickCount();
            const int64_t whoDeadline = start + kWhoTicks;
            const int64_t searchDeadline = start + kDiscoveryTicks;
            for (int round = 0; round < 3 && code == 0 && TickCount() < whoDeadline; ++round) {
                code = SendDatagram(fd, to, kWho);
                std::string text;
                in_addr sender{};
                while (code == 0 && ReceiveFrom(fd, nullptr, std::min(kDatagramWaitTicks, whoDeadline - TickCount()),
                                                text, &sender)) {
                    ConnectedInfo info;
                    if (!ParseWhoReply(text, sender, info)) continue;
                    const bool listed = std::any_of(list.begin(), list.end(), [&](const ConnectedInfo& e) {
                        return e.name == info.name && e.address == info.address;
                    });
                    if (!listed && list.size() < kDiscoveryListMax) list.push_back(info);
                }
            }
            // Keep only those that say they are plotters, from their own address.
            for (size_t i = 0; code == 0 && i < list.size();) {
                sockaddr_in plotter{};
                ToAddress(list[i].address.c_str(), ports.udp, &plotter);
                bool answered = false, off = false;
                for (int attempt = 0; attempt < 3 && !answered && code == 0 && TickCount() < searchDeadline;
                     ++attempt) {
                    code = SendDatagram(fd, plotter, kPlotter);
                    std::string text;
                    const int64_t deadline = std::min(TickCount() + kDatagramWaitTicks, searchDeadline);
                    while (code == 0 && !answered && ReceiveFrom(fd, &plotter.sin_addr, deadline - TickCount(), text)) {
                        if (!StartsWith(text, kPlotter)) continue;
                        answered = true;
                        off = text.size() >= 23 && text.compare(23, std::string::npos, "OFF") == 0;
                    }
                }
                if (!answered || off) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                else ++i;
            }
        }
        close(fd);
    }
    {
        std::lock_guard lock(sListMutex);
        sConnectedList = list;
    }
    out = list;
    return code;
}

int32_t GetPCIPAddr(int socket, char* address, size_t capacity) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return errno;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof text) == nullptr) return errno;
    std::snprintf(address, capacity, "%s", text);
    return 0;
}

int32_t SetPCIPAddr(const char* plotterAddress, const char* computerAddress) {
    sockaddr_in plotter{};
    if (!ToAddress(plotterAddress, GetNetworkPorts().udp, &plotter)) return kQVPortNotFoundErr;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd == -1) return errno;
    int32_t code = 0;
    // Aimed at the plotter, so only its replies arrive.
    if (!SetNonBlocking(fd) || connect(fd, reinterpret_cast<const sockaddr*>(&plotter), sizeof plotter) != 0) {
        code = errno;
    } else {
        auto ask = [&](const std::string& query, std::string& reply) {
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (send(fd, query.c_str(), query.size() + 1, 0) < 0) continue;
                char bytes[256];
                if (!IsReceivable(fd, kDatagramWaitTicks)) continue;
                const ssize_t n = recv(fd, bytes, 255, 0);
                if (n < 0) continue;
                reply = DatagramText(bytes, n);
                return true;
            }
            return false;
        };
        std::string state;
        if (ask(kGigabit, state) && StartsWith(state, kGigabit) && state.size() >= 28) {
            const std::string value = state.substr(28);
            if (value == "OFF") {
                code = kQVNotGigabitErr;
            } else if (value == "ON") {
                const std::string set = std::string(kSetRip) + computerAddress;
                std::string echo;
                if (!ask(set, echo) || echo != set) code = kQVPortNotFoundErr;
            }
        }
    }
    close(fd);
    return code;
}

int32_t GigabitProcess(int socket, const char* plotterAddress) {
    char computer[64] = {};
    const int32_t code = GetPCIPAddr(socket, computer, sizeof computer);
    if (code != 0) return code;
    return SetPCIPAddr(plotterAddress, computer);
}
