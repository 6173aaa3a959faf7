// Library error codes and the error-frame stack. A raise ends the innermost
// framed body (ZrFramed catches it); it never reaches a caller's own frames.
#include "ZrInternal.h"

ZrExceptionContext g_ExceptionContext;

uint64_t gMakeErrCode(uint32_t errClass, uint32_t reason) {
    return (static_cast<uint64_t>(errClass) << 24) + (static_cast<uint64_t>(reason) << 8) + 1;
}

void gGetErrContens(uint64_t code, uint8_t* errClass, int16_t* reason, uint8_t* flag) {
    if (errClass) *errClass = static_cast<uint8_t>((code >> 24) & 0xFF);
    if (reason) *reason = static_cast<int16_t>(static_cast<uint16_t>((code >> 8) & 0xFFFF));
    if (flag) *flag = static_cast<uint8_t>(code & 0xFF);
}

const uint64_t kZrErrIndexRange = gMakeErrCode(5, 40);
const uint64_t kZrErrTooManyPoints = gMakeErrCode(5, 41);
const uint64_t kZrErrTextSize = gMakeErrCode(6, 40);
const uint64_t kZrErrMapRange = gMakeErrCode(6, 41);
const uint64_t kZrErrNoMemory = gMakeErrCode(9, 40);
const uint64_t kZrErrClipRange = gMakeErrCode(5, 42);
const uint64_t kZrErrHatchPitch = gMakeErrCode(5, 43);

ZrExceptionFrame* PushExceptionInfo(ZrExceptionFrame* frame) {
    ZrExceptionFrame* previous = g_ExceptionContext.innermost;
    frame->link = previous;
    g_ExceptionContext.innermost = frame;
    return previous;
}

ZrExceptionFrame* PopExceptionInfo(ZrExceptionFrame*) {
    if (g_ExceptionContext.innermost) g_ExceptionContext.innermost = g_ExceptionContext.innermost->link;
    return g_ExceptionContext.innermost;
}

void Exception(uint64_t code) {
    ZrExceptionFrame* frame = g_ExceptionContext.innermost;
    if (code == 0 || frame == nullptr) return;
    g_ExceptionContext.lastCode = code;
    // A caller's own frame has no resume point here: the code is only recorded.
    if (!frame->resumable) return;
    g_ExceptionContext.innermost = frame->link;
    throw ZrRaised{code};
}
