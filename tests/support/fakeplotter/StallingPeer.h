// A TCP plotter that stops reading part-way, for the tests of writes and
// closes that must fail when the plotter did not take every byte. Header
// only: it needs nothing of the scripted fakes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace fakeplotter {

// A plotter on 127.0.0.1 with a small receive buffer that reads up to
// `takes` bytes of one connection and then stops reading until it is told to
// go (or 10 s pass); one that takes everything closes at the end of the stream.
class StallingPeer {
  public:
    explicit StallingPeer(size_t takes) : takes_(takes) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int small = 2048;  // set before listen, so the accepted socket has it from the start
        setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&at), size) == 0 && listen(listen_, 1) == 0 &&
            getsockname(listen_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~StallingPeer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }
    uint16_t Port() const { return port_; }
    size_t Taken() const { return taken_; }

  private:
    void Run() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto live = [&] { return !stop_ && std::chrono::steady_clock::now() < end; };
        pollfd p{listen_, POLLIN, 0};
        while (live() && poll(&p, 1, 20) == 0) {}
        if (!live()) return;
        const int fd = accept(listen_, nullptr, nullptr);
        if (fd < 0) return;
        char bytes[512];
        while (live() && taken_ < takes_) {
            pollfd q{fd, POLLIN, 0};
            if (poll(&q, 1, 20) <= 0) continue;
            const ssize_t n = read(fd, bytes, std::min(sizeof bytes, takes_ - taken_));
            if (n <= 0) break;
            taken_ += static_cast<size_t>(n);
        }
        while (live() && taken_ >= takes_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        close(fd);
    }

    size_t takes_;
    int listen_ = -1;
    uint16_t port_ = 0;
    std::atomic<size_t> taken_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace fakeplotter
