// The chain of error frames and the raise.
#include "core/Exception.h"

namespace {
// Each thread has its own chain: the status worker raises into its own frames.
thread_local QVExceptionInfo* gExceptionContext = nullptr;
thread_local int32_t gLastExceptionCode = 0;
}  // namespace

void QVPushExceptionInfomation(QVExceptionInfo* frame) {
    frame->previous = gExceptionContext;
    frame->open = true;
    gExceptionContext = frame;
}

void QVPopExceptionInfomation(QVExceptionInfo* frame) {
    // Frames nest strictly; closing one that is not the innermost also drops
    // the frames opened after it, so the chain never points at a dead frame.
    if (!frame->open) return;
    for (QVExceptionInfo* f = gExceptionContext; f; f = f->previous) {
        f->open = false;
        if (f == frame) {
            gExceptionContext = frame->previous;
            return;
        }
    }
    frame->open = false;
}

void QVException(int32_t code) {
    if (code == 0 || !gExceptionContext) return;
    QVExceptionInfo* frame = gExceptionContext;
    gLastExceptionCode = code;
    gExceptionContext = frame->previous;
    frame->open = false;
    throw QVRaised{code};
}

int32_t QVLastExceptionCode() { return gLastExceptionCode; }

QVExceptionInfo* QVCurrentExceptionFrame() { return gExceptionContext; }
