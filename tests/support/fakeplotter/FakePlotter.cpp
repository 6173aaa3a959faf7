// The fake plotters: one thread each, woken by a pipe when they stop.
#include "support/fakeplotter/FakePlotter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fakeplotter {

namespace {

void Sleep(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Repeats because write may take only part of the bytes. An error other than EINTR ends it
// silently, so the caller learns of a lost peer only from its own next read.
void WriteAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

// The byte is never read out again, so the pipe stays readable and each later poll on it also sees
// the stop. A pipe end of -1 means the pipe was never made.
void Wake(int* pipe) {
    if (pipe[1] != -1) (void)!write(pipe[1], "x", 1);
}

void ClosePipe(int* pipe) {
    for (int i = 0; i < 2; ++i)
        if (pipe[i] != -1) {
            close(pipe[i]);
            // Marking the end as closed makes a second call harmless, where closing the number
            // again could hit an unrelated descriptor.
            pipe[i] = -1;
        }
}

// Waits for fd or the wake pipe; true when fd is readable, false to stop.
bool WaitReadable(int fd, int wake) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    for (;;) {
        const int r = poll(p, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        // The wake pipe is looked at first, so a stop wins even while more data is waiting.
        if (r < 0 || (p[1].revents & POLLIN)) return false;
        // Tests for any event, not just POLLIN: a hang-up or error must also count as readable, so
        // that the caller's read reports it.
        if (p[0].revents) return true;
    }
}

sockaddr_in Address(const char* dotted, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    // inet_pton takes dotted IPv4 only; a host name such as "localhost" throws here.
    if (inet_pton(AF_INET, dotted, &a.sin_addr) != 1) throw std::runtime_error("bad address");
    return a;
}

// Asks the socket itself, because a plotter made with port 0 gets whatever free port the system
// picks at bind.
uint16_t BoundPort(int fd) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    return ntohs(a.sin_port);
}

}  // namespace

// Answers the rule whose text occurs earliest in pending; on a tie the rule listed first wins, as
// the comparison is strict. With rules "AB" and "B" and pending "xABB", "AB" is found at 1 and "B"
// at 2, so "AB" answers and "B" is left for the next call. A rule's text must not be empty: it
// would match every time without using up a byte, and the callers' reply loops would not end.
Responder ScriptResponder(std::vector<Rule> rules) {
    return [rules = std::move(rules)](std::string& pending) -> std::optional<std::string> {
        size_t best = std::string::npos;
        const Rule* hit = nullptr;
        for (const Rule& r : rules) {
            const size_t at = pending.find(r.when);
            if (at != std::string::npos && (best == std::string::npos || at < best)) {
                best = at;
                hit = &r;
            }
        }
        // Pending is left untouched, so a command split over two reads still matches once its rest
        // has arrived.
        if (hit == nullptr) return std::nullopt;
        // Bytes ahead of the match go too; text that no rule knew is dropped as soon as a later
        // command is answered.
        pending.erase(0, best + hit->when.size());
        // The delay runs on the plotter's own thread, so nothing is read and no stop is noticed
        // until it is over.
        Sleep(hit->delayMs);
        return hit->reply;
    };
}

void Recorder::Begin() {
    std::lock_guard lock(mutex_);
    connections_.emplace_back();
}

// Bytes that come before any Begin open a connection entry of their own, since back() on an empty
// list is undefined.
void Recorder::Append(const char* data, size_t n) {
    std::lock_guard lock(mutex_);
    if (connections_.empty()) connections_.emplace_back();
    connections_.back().append(data, n);
}

void Recorder::End() {
    {
        std::lock_guard lock(mutex_);
        ++ended_;
    }
    // Notifies after the lock is released, so a woken waiter can take the mutex at once.
    changed_.notify_all();
}

// Returns a copy, because the plotter's thread may go on appending after the lock is gone.
std::vector<std::string> Recorder::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

// The count covers all connections ended since the recorder was made, not since this call: to wait
// for a second one, pass 2. False means the time ran out.
bool Recorder::WaitEnded(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return ended_ >= count; });
}

TcpPlotter::TcpPlotter(Responder responder, const char* address, uint16_t port) : responder_(std::move(responder)) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // Lets a fixed port be bound again while connections of an earlier plotter on it still linger
    // in TIME_WAIT.
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = Address(address, port);
    if (bind(listen_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 8) != 0)
        throw std::runtime_error(std::string("fake plotter cannot listen: ") + std::strerror(errno));
    port_ = BoundPort(listen_);
    if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // Started last, since Run uses the listening socket and the wake pipe from its first step.
    thread_ = std::thread([this] { Run(); });
}

TcpPlotter::~TcpPlotter() {
    // The thread is woken and joined before anything is closed; otherwise it could poll a
    // descriptor number already given to something else.
    Wake(wake_);
    if (thread_.joinable()) thread_.join();
    close(listen_);
    ClosePipe(wake_);
}

// Serve copies the greeting when a connection starts, so a change reaches later connections and
// not the one being served.
void TcpPlotter::SetGreeting(std::string bytes) {
    std::lock_guard lock(greetingMutex_);
    greeting_ = std::move(bytes);
}

// Serves one connection at a time; further clients wait in the listen backlog until the current
// one ends.
void TcpPlotter::Run() {
    while (WaitReadable(listen_, wake_[0])) {
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Serve(fd);
        close(fd);
    }
}

// Records what the client sends and answers it through the responder until the client closes, a
// close rule applies or the plotter stops. Run closes the descriptor afterwards, so a waiter on
// the recorder may see the end slightly before the client does.
void TcpPlotter::Serve(int fd) {
    record_.Begin();
    std::string greeting;
    {
        std::lock_guard lock(greetingMutex_);
        greeting = greeting_;
    }
    if (!greeting.empty()) WriteAll(fd, greeting);
    std::string pending;
    size_t total = 0;
    char buffer[4096];
    for (;;) {
        if (neverRead_) {
            // Holds the connection open without reading until told to stop.
            pollfd p{wake_[0], POLLIN, 0};
            // Watches only the wake pipe, so a client that closes goes unnoticed here. The 50 ms
            // limit brings the loop round to look at neverRead_ again.
            if (poll(&p, 1, 50) > 0) break;
            continue;
        }
        if (!WaitReadable(fd, wake_[0])) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        record_.Append(buffer, static_cast<size_t>(n));
        total += static_cast<size_t>(n);
        pending.append(buffer, static_cast<size_t>(n));
        bool replied = false;
        // One read may hold several commands, so the responder is asked until it has no answer
        // left.
        while (responder_) {
            const std::optional<std::string> reply = responder_(pending);
            if (!reply) break;
            WriteAll(fd, *reply);
            replied = true;
        }
        if (replied && closeAfterReply_) break;
        // Checked once per read, after the replies, so more than the limit can be taken: with
        // closeAfter_ 100 and a single read of 250 bytes, all 250 are recorded before the close.
        // Zero turns the limit off.
        if (closeAfter_ > 0 && total >= closeAfter_) break;
    }
    record_.End();
}

PtyPlotter::PtyPlotter(Responder responder) : responder_(std::move(responder)) {
    char name[256] = {};
    termios raw{};
    // Raw mode keeps the terminal from echoing, translating line ends or acting on control bytes,
    // so binary data passes unchanged.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty");
    // openpty has no close-on-exec option, so both ends are marked here; a spawned program would
    // otherwise inherit them.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
    if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this] { Run(); });
}

PtyPlotter::~PtyPlotter() {
    Wake(wake_);
    if (thread_.joinable()) thread_.join();
    close(master_);
    // The slave end is held open for the plotter's whole life, so a client closing the port does
    // not hang up the master between jobs.
    close(slave_);
    ClosePipe(wake_);
}

// The part after the last slash: "/dev/pts/7" gives "7".
std::string PtyPlotter::SlaveNumber() const { return slavePath_.substr(slavePath_.rfind('/') + 1); }

std::string PtyPlotter::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Counts all bytes received since the start, including those that arrived before the call.
bool PtyPlotter::WaitReceived(size_t n, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= n; });
}

// Line settings belong to the terminal and not to a descriptor, so this shows what a client set
// through its own opening of the port.
termios PtyPlotter::LineSettings() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

// Writes on the caller's thread without a lock, so it can fall between replies that Run is
// sending.
void PtyPlotter::Send(const std::string& bytes) { WriteAll(master_, bytes); }

void PtyPlotter::Run() {
    std::string pending;
    char buffer[4096];
    while (WaitReadable(master_, wake_[0])) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            // After a failed read, poll may report the same condition at once; the pause keeps the
            // loop from spinning.
            Sleep(5);
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            received_.append(buffer, static_cast<size_t>(n));
        }
        // Waiters are told before the responder runs, so WaitReceived can return before the reply
        // has been written.
        changed_.notify_all();
        pending.append(buffer, static_cast<size_t>(n));
        while (responder_) {
            const std::optional<std::string> reply = responder_(pending);
            if (!reply) break;
            WriteAll(master_, *reply);
        }
    }
}

UdpPlotter::UdpPlotter(const char* address, uint16_t port, UdpAnswers answers, bool alsoAny)
    : address_(address), answers_(std::move(answers)) {
    int on = 1;
    own_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    setsockopt(own_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Both options must be set before bind, since own_ and any_ share one port and the wildcard
    // address overlaps the plotter's own.
    setsockopt(own_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    const sockaddr_in a = Address(address, port);
    if (bind(own_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error(std::string("fake UDP plotter cannot bind: ") + std::strerror(errno));
    port_ = BoundPort(own_);
    if (alsoAny) {
        any_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        setsockopt(any_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(any_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        // Uses the port really bound, as the one asked for may have been 0.
        const sockaddr_in all = Address("0.0.0.0", port_);
        if (bind(any_, reinterpret_cast<const sockaddr*>(&all), sizeof all) != 0)
            throw std::runtime_error(std::string("fake UDP plotter cannot hear broadcasts: ") + std::strerror(errno));
    }
    if (answers_.whoAddress.empty()) answers_.whoAddress = address_;
    // A second socket on another address, with any free port, from which only the Plotter? reply
    // is sent.
    if (!answers_.plotterFrom.empty()) {
        elsewhere_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in e = Address(answers_.plotterFrom.c_str(), 0);
        if (bind(elsewhere_, reinterpret_cast<const sockaddr*>(&e), sizeof e) != 0)
            throw std::runtime_error(std::string("fake UDP plotter cannot bind the other address: ") +
                                     std::strerror(errno));
    }
    if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this] { Run(); });
}

UdpPlotter::~UdpPlotter() {
    Wake(wake_);
    if (thread_.joinable()) thread_.join();
    close(own_);
    if (any_ != -1) close(any_);
    if (elsewhere_ != -1) close(elsewhere_);
    ClosePipe(wake_);
}

std::vector<std::string> UdpPlotter::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Picks the reply by the request's prefix; an empty setting means silence, as does an unknown
// request. With name "P1" and whoAddress "A", the who? request gets "netconfig:inf:who?:P1 / A",
// while rawWho, when set, replaces that whole text. The reply goes out with its closing null byte.
void UdpPlotter::Answer(int, const std::string& text, const void* from, unsigned fromSize) {
    std::string reply;
    int sender = own_;
    auto starts = [&](const char* p) { return text.rfind(p, 0) == 0; };
    if (starts("netconfig:inf:who?")) {
        if (!answers_.rawWho.empty()) reply = answers_.rawWho;
        else if (!answers_.name.empty()) reply = "netconfig:inf:who?:" + answers_.name + " / " + answers_.whoAddress;
    } else if (starts("netconfig:inf:Plotter?")) {
        if (!answers_.plotterState.empty()) reply = "netconfig:inf:Plotter?:" + answers_.plotterState;
        if (elsewhere_ != -1) sender = elsewhere_;
    } else if (starts("netconfig:inf:GigaBitEther?")) {
        if (!answers_.gigabitState.empty()) reply = "netconfig:inf:GigaBitEther?:" + answers_.gigabitState;
    } else if (starts("netconfig:set:RIP IP:")) {
        if (answers_.echoRip) reply = text;
    }
    // From its own address, as a plotter answers, unless told otherwise.
    if (!reply.empty())
        sendto(sender, reply.c_str(), reply.size() + 1, 0, static_cast<const sockaddr*>(from), fromSize);
}

void UdpPlotter::Run() {
    for (;;) {
        pollfd p[3] = {{wake_[0], POLLIN, 0}, {own_, POLLIN, 0}, {any_, POLLIN, 0}};
        // Without any_ only the first two entries are polled.
        const int r = poll(p, any_ != -1 ? 3 : 2, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (p[0].revents & POLLIN)) return;
        for (int i = 1; i < 3; ++i) {
            if (i == 2 && any_ == -1) break;
            if (!(p[i].revents & POLLIN)) continue;
            char bytes[512];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = recvfrom(p[i].fd, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (n <= 0) continue;
            // Cuts at the first null byte, or at the datagram's end when the sender put none in.
            const std::string text(bytes, strnlen(bytes, static_cast<size_t>(n)));
            {
                std::lock_guard lock(mutex_);
                // Stored before the answer goes out, so a test that has its reply finds the
                // request in Received.
                received_.push_back(text);
            }
            Answer(p[i].fd, text, &from, size);
        }
    }
}

FakeUsbBackend::FakeUsbBackend() { SetUsbBackend(this); }
// Sets null and does not bring back an earlier backend, so the lifetimes of two fakes must not
// overlap.
FakeUsbBackend::~FakeUsbBackend() { SetUsbBackend(nullptr); }

FakeUsbDevice& FakeUsbBackend::Add(FakeUsbDevice device) {
    devices_.push_back(std::move(device));
    return devices_.back();
}

FakeUsbDevice* FakeUsbBackend::Of(void* handle) { return static_cast<FakeUsbDevice*>(handle); }

int32_t FakeUsbBackend::List(std::vector<UsbDeviceEntry>& devices) {
    devices.clear();
    // The key is the device's position in the list, which Open uses as its index.
    for (size_t i = 0; i < devices_.size(); ++i) devices.push_back({i, devices_[i].vendor, devices_[i].product});
    return 0;
}

// Succeeds even for a device marked gone; the calls that follow on the handle report that. opens_
// goes up only on success and down in Close, so it is 0 when each opened handle was closed once.
int32_t FakeUsbBackend::Open(uint64_t key, void** handle) {
    if (key >= devices_.size()) return kUsbErrorNoDevice;
    FakeUsbDevice& d = devices_[key];
    ++opens_;
    *handle = &d;
    return 0;
}

void FakeUsbBackend::Close(void*) { --opens_; }
int32_t FakeUsbBackend::SetConfiguration(void* handle) { return Of(handle)->gone ? kUsbErrorNoDevice : 0; }

int32_t FakeUsbBackend::FirstInterface(void* handle, UsbInterfaceInfo& info) {
    info.number = 0;
    info.protocol = Of(handle)->protocol;
    info.endpoints = {{0x81, 2}, {0x02, 2}, {0x83, 3}};
    return 0;
}

int32_t FakeUsbBackend::ClaimInterface(void* handle, uint8_t) {
    FakeUsbDevice& d = *Of(handle);
    if (d.gone) return kUsbErrorNoDevice;
    // Each busy answer uses up one: with busyClaims 2, two claims fail and the third succeeds.
    if (d.busyClaims > 0) {
        --d.busyClaims;
        return kUsbErrorBusy;
    }
    return 0;
}
void FakeUsbBackend::ReleaseInterface(void*, uint8_t) {}

int32_t FakeUsbBackend::Control(void* handle, uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                                uint8_t* data, uint16_t length, int* transferred) {
    FakeUsbDevice& d = *Of(handle);
    // Recorded before the gone check, so requests to a vanished device show up as well.
    d.requests.push_back({requestType, request, value, index});
    if (d.gone) return kUsbErrorNoDevice;
    *transferred = 0;
    // Hands out a number as four bytes, lowest first: 300 becomes 2C 01 00 00. A shorter buffer
    // gets an error and is not written to.
    auto count = [&](uint32_t v) -> int32_t {
        if (length < 4) return kUsbErrorPipe;
        for (int i = 0; i < 4; ++i) data[i] = static_cast<uint8_t>(v >> (8 * i));
        *transferred = 4;
        return 0;
    };
    switch (request) {
        case 1:
            if (d.silentName) return kUsbErrorTimeout;
            // The name is padded with zeros to the asked length and cut when longer; the full
            // length is reported, not the name's.
            std::memset(data, 0, length);
            std::memcpy(data, d.name.data(), std::min<size_t>(d.name.size(), length));
            *transferred = length;
            return 0;
        case 9: return count(d.freeSpace);
        // The number of reply bytes still queued, which is what bulk reads can fetch at this
        // moment.
        case 13: return count(static_cast<uint32_t>(d.bulkIn.size()));
        case 10:
        case 11: return 0;
        default: return kUsbErrorPipe;
    }
}

int32_t FakeUsbBackend::Bulk(void* handle, uint8_t endpoint, uint8_t* data, int length, int* transferred) {
    FakeUsbDevice& d = *Of(handle);
    if (d.gone) return kUsbErrorNoDevice;
    *transferred = 0;
    // The top bit of the endpoint address marks a read. An empty queue gives success with 0 bytes,
    // not a timeout.
    if (endpoint & 0x80) {
        int n = 0;
        while (n < length && !d.bulkIn.empty()) {
            data[n++] = static_cast<uint8_t>(d.bulkIn.front());
            d.bulkIn.pop_front();
        }
        *transferred = n;
        return 0;
    }
    // A write is always taken whole and kept three ways: all bytes in bulkOut, its size in writes,
    // and pendingOut, which the responder eats from. Replies are queued for later bulk reads.
    d.bulkOut.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    d.writes.push_back(static_cast<size_t>(length));
    d.pendingOut.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    while (d.responder) {
        const std::optional<std::string> reply = d.responder(d.pendingOut);
        if (!reply) break;
        d.bulkIn.insert(d.bulkIn.end(), reply->begin(), reply->end());
    }
    *transferred = length;
    return 0;
}

NetworkNamespace::NetworkNamespace() {
    if (geteuid() != 0) {
        why_ = "network namespaces need root";
        return;
    }
    // The process id keeps test programs running side by side apart; two of these at once in one
    // process would ask for the same name.
    name_ = "trvtest" + std::to_string(getpid());
    if (std::system(("ip netns add " + name_ + " >/dev/null 2>&1").c_str()) != 0) {
        why_ = "`ip netns add` is not allowed here";
        // An empty name stands for no namespace: Ip and Enter then fail, and the destructor has
        // nothing to delete.
        name_.clear();
        return;
    }
    // A new namespace starts with its loopback down. If this fails, the name stays, so the
    // destructor still removes the namespace.
    if (!Ip("link set lo up")) why_ = "cannot bring up the namespace's loopback";
}

NetworkNamespace::~NetworkNamespace() {
    if (!name_.empty()) (void)!std::system(("ip netns del " + name_ + " >/dev/null 2>&1").c_str());
}

// The arguments pass through a shell, so special characters in them need quoting.
bool NetworkNamespace::Ip(const std::string& arguments) {
    if (name_.empty()) return false;
    return std::system(("ip -n " + name_ + " " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool NetworkNamespace::Enter() {
    if (name_.empty()) return false;
    const int fd = open(("/var/run/netns/" + name_).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Moves the calling thread only. Threads it starts later inherit the namespace, while sockets
    // already open stay where they were made, so enter before creating plotters. Nothing here
    // moves the thread back.
    const bool ok = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    return ok;
}

}  // namespace fakeplotter
