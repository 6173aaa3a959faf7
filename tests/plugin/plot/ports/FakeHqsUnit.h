// A coating unit on TCP for the tests: whole HQS frames in, one reply per
// frame out, every frame kept.
#pragma once

#include "support/fakeplotter/FakePlotter.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A coating unit: whole frames in, a reply per frame out, built by `answer`
// from the command, the sub-command and the payload.
class FakeUnit {
  public:
    using Answer = std::function<std::string(const std::string& command, int sub, const std::string& payload)>;
    explicit FakeUnit(Answer answer)
        : answer_(std::move(answer)), tcp_([this](std::string& pending) { return Take(pending); }) {}
    uint16_t Port() const { return tcp_.Port(); }
    std::vector<std::string> Frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    void ClearFrames() {
        std::lock_guard lock(mutex_);
        frames_.clear();
    }

    // A reply: byte 6 LF, fields at their offsets.
    static std::string Reply(std::map<int, int> fields) {
        std::string r(20, '\0');
        r[6] = '\n';
        for (auto [at, v] : fields) r[static_cast<size_t>(at)] = static_cast<char>(v);
        return r;
    }

  private:
    std::optional<std::string> Take(std::string& pending) {
        if (pending.size() < 12) return std::nullopt;
        const size_t length = static_cast<unsigned char>(pending[9]) + 12u;
        if (pending.size() < length) return std::nullopt;
        const std::string frame = pending.substr(0, length);
        pending.erase(0, length);
        {
            std::lock_guard lock(mutex_);
            frames_.push_back(frame);
        }
        return answer_(frame.substr(3, 3), static_cast<unsigned char>(frame[8]), frame.substr(11, length - 12));
    }

    Answer answer_;
    std::mutex mutex_;
    std::vector<std::string> frames_;
    fakeplotter::TcpPlotter tcp_;
};
