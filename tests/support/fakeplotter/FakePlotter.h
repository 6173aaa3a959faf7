// A fake plotter for the device-side tests: it records every byte it
// receives and answers from a script, on a pseudo-terminal pair (serial), on
// TCP and UDP (network) and behind the USB backend seam. Each test starts its
// fakes and they stop when they go out of scope.
#pragma once

#include "ports/UsbTransport.h"

#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fakeplotter {

// One line of a script: when the bytes received since the last answer hold
// `when`, everything up to its end is consumed and `reply` is sent after
// delayMs. An empty reply answers nothing (a plotter that keeps silent).
struct Rule {
    std::string when;
    std::string reply;
    int delayMs = 0;
};

// Turns received bytes into answers; consumes what it has answered.
using Responder = std::function<std::optional<std::string>(std::string& pending)>;
Responder ScriptResponder(std::vector<Rule> rules);

// Records per connection; shared by the stream fakes.
class Recorder {
  public:
    void Begin();
    void Append(const char* data, size_t n);
    void End();
    std::vector<std::string> Connections() const;
    // Waits until `count` connections have ended; false after timeoutMs.
    bool WaitEnded(size_t count, int timeoutMs) const;

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> connections_;
    size_t ended_ = 0;
};

// A TCP plotter on an address of this machine (127.0.0.1 unless told).
class TcpPlotter {
  public:
    explicit TcpPlotter(Responder responder = {}, const char* address = "127.0.0.1", uint16_t port = 0);
    ~TcpPlotter();
    uint16_t Port() const { return port_; }
    // Bytes sent by itself on every new connection (the status block).
    void SetGreeting(std::string bytes);
    // Closes each connection once it has received this many bytes.
    void SetCloseAfter(size_t bytes) { closeAfter_ = bytes; }
    // Accepts but never reads, so the sender's buffers fill.
    void SetNeverRead(bool on) { neverRead_ = on; }
    // Closes right after sending each answer.
    void SetCloseAfterReply(bool on) { closeAfterReply_ = on; }
    const Recorder& Record() const { return record_; }
    std::vector<std::string> Connections() const { return record_.Connections(); }

  private:
    void Run();
    void Serve(int fd);

    int listen_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    Responder responder_;
    std::mutex greetingMutex_;
    std::string greeting_;
    std::atomic<size_t> closeAfter_{0};
    std::atomic<bool> neverRead_{false}, closeAfterReply_{false};
    Recorder record_;
    std::thread thread_;
};

// A serial plotter on the master side of a pty pair.
class PtyPlotter {
  public:
    explicit PtyPlotter(Responder responder = {});
    ~PtyPlotter();
    // The slave's number under /dev/pts ("7" for /dev/pts/7).
    std::string SlaveNumber() const;
    std::string SlavePath() const { return slavePath_; }
    // Everything received so far.
    std::string Received() const;
    // Waits until at least n bytes have arrived.
    bool WaitReceived(size_t n, int timeoutMs) const;
    // The line settings as the far end set them.
    termios LineSettings() const;
    // Writes bytes to the line now.
    void Send(const std::string& bytes);

  private:
    void Run();

    int master_ = -1, slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    Responder responder_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string received_;
    std::thread thread_;
};

// Replies of a UDP plotter; an empty text keeps it silent for that query.
struct UdpAnswers {
    std::string name = "Plotter";
    std::string plotterState = "ON";  // "Plotter?"
    std::string gigabitState;         // "GigaBitEther?": silent by default
    bool echoRip = true;              // echoes "RIP IP" messages
    std::string whoAddress;           // address named in who? (its own by default)
    std::string rawWho;               // sent as it stands in place of the who? reply
    std::string plotterFrom;          // address its "Plotter?" answer comes from (its own by default)
};

class UdpPlotter {
  public:
    // Bound to address:port; with alsoAny it also hears broadcasts on port.
    UdpPlotter(const char* address, uint16_t port, UdpAnswers answers, bool alsoAny = false);
    ~UdpPlotter();
    uint16_t Port() const { return port_; }
    std::vector<std::string> Received() const;

  private:
    void Run();
    void Answer(int fd, const std::string& text, const void* from, unsigned fromSize);

    int own_ = -1, any_ = -1, elsewhere_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::string address_;
    UdpAnswers answers_;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::thread thread_;
};

// One USB plotter behind the fake backend.
struct FakeUsbDevice {
    uint16_t vendor = 0, product = 0;
    std::string name;  // model-name reply
    uint8_t protocol = 1;
    uint32_t freeSpace = 1 << 20;  // free receive space it reports
    int busyClaims = 0;            // claims that report another program's hold
    bool silentName = false;       // the name request fails
    bool gone = false;             // every request reports the device gone
    Responder responder;           // answers to bulk-out bytes, queued for bulk-in
    // What it received.
    std::string bulkOut;
    std::string pendingOut;
    std::deque<char> bulkIn;
    struct Request {
        uint8_t type, request;
        uint16_t value, index;
    };
    std::vector<Request> requests;
    std::vector<size_t> writes;  // length of each bulk-out transfer
};

class FakeUsbBackend final : public UsbBackend {
  public:
    FakeUsbBackend();
    ~FakeUsbBackend() override;  // puts the libusb backend back
    FakeUsbDevice& Add(FakeUsbDevice device);
    FakeUsbDevice& Device(size_t i) { return devices_.at(i); }

    int32_t List(std::vector<UsbDeviceEntry>& devices) override;
    int32_t Open(uint64_t key, void** handle) override;
    void Close(void* handle) override;
    int32_t SetConfiguration(void* handle) override;
    int32_t FirstInterface(void* handle, UsbInterfaceInfo& info) override;
    int32_t ClaimInterface(void* handle, uint8_t number) override;
    void ReleaseInterface(void* handle, uint8_t number) override;
    int32_t Control(void* handle, uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                    uint16_t length, int* transferred) override;
    int32_t Bulk(void* handle, uint8_t endpoint, uint8_t* data, int length, int* transferred) override;
    int OpenCount() const { return opens_; }

  private:
    FakeUsbDevice* Of(void* handle);
    std::deque<FakeUsbDevice> devices_;
    int opens_ = 0;
};

// A private network namespace made by the test (needs root and `ip netns`).
class NetworkNamespace {
  public:
    NetworkNamespace();
    ~NetworkNamespace();
    // Empty when the namespace is ready, else why not (the test skips).
    const std::string& Unavailable() const { return why_; }
    const std::string& Name() const { return name_; }
    // Runs a command of `ip -n <name> ...`; true on success.
    bool Ip(const std::string& arguments);
    // Moves the calling thread into the namespace.
    bool Enter();

  private:
    std::string name_, why_;
};

}  // namespace fakeplotter
