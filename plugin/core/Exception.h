// Error frames: a code raised with QVException leaves the operation at once and
// arrives at the innermost open frame, whose owner turns it into its result.
// Built on C++ exceptions so destructors run on the way out. A raise never
// crosses a frame owner: QVGuard catches it; nothing here may reach the host.
#pragma once

#include "core/ErrorCodes.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// One frame, kept on the stack of the guarded function.
struct QVExceptionInfo {
    QVExceptionInfo* previous = nullptr;
    bool open = false;
};

// What travels from QVException to the frame's owner.
struct QVRaised {
    int32_t code;
};

void QVPushExceptionInfomation(QVExceptionInfo* frame);
void QVPopExceptionInfomation(QVExceptionInfo* frame);

// Code 0 does nothing; without an open frame the call does nothing either and
// execution goes on after it. Otherwise the innermost frame is removed and the
// code arrives there.
void QVException(int32_t code);

// The code of the last raise that reached a frame.
int32_t QVLastExceptionCode();

// The innermost open frame, or none.
QVExceptionInfo* QVCurrentExceptionFrame();

// Opens a frame on construction; closes it on destruction unless a raise
// already removed it. Keeps the chain right when the body returns early.
class QVExceptionFrame {
  public:
    QVExceptionFrame() { QVPushExceptionInfomation(&frame_); }
    ~QVExceptionFrame() { Close(); }
    QVExceptionFrame(const QVExceptionFrame&) = delete;
    QVExceptionFrame& operator=(const QVExceptionFrame&) = delete;
    void Close() {
        if (frame_.open) QVPopExceptionInfomation(&frame_);
    }

  private:
    QVExceptionInfo frame_;
};

// The guarded function pattern: runs body inside a frame and returns 0, or the
// code raised inside it. body may return void or an int32_t code, which is
// raised when non-zero.
template <class Body>
int32_t QVGuard(Body&& body) {
    QVExceptionFrame frame;
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            std::forward<Body>(body)();
        } else {
            int32_t code = static_cast<int32_t>(std::forward<Body>(body)());
            if (code != 0) QVException(code);
        }
        frame.Close();
        return 0;
    } catch (const QVRaised& raised) {
        return raised.code;
    } catch (const std::bad_alloc&) {
        // Out of memory inside the operation: its result is the host's
        // out-of-memory code ('!MEM'), shown as such, never a crash.
        return kQVOutOfMemoryErr;
    }
}
