// Library codes and the error-frame stack.
#include "GeoTestSupport.h"
#include "ZrInternal.h"

namespace {

struct CodeCase {
    uint32_t cls;
    uint32_t reason;
    uint64_t code;
};

// A code is class times 2^24 plus reason times 256 plus a low byte of 1. For class 3 and reason 13
// that is 50331648 + 3328 + 1 = 50334977.
TEST(ErrorCode, MakeAndSplitRoundTrip) {
    const CodeCase cases[] = {
        {3, 13, 50334977u},
        {2, 28, 2u * (1u << 24) + 28u * 256u + 1u},
        {9, 29, 9u * (1u << 24) + 29u * 256u + 1u},
        {8, 25, 8u * (1u << 24) + 25u * 256u + 1u},
        {5, 0xFFFF, 5u * (1u << 24) + 0xFFFFu * 256u + 1u},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << "," << c.reason);
        EXPECT_EQ(gMakeErrCode(c.cls, c.reason), c.code);
        uint8_t cls = 0, flag = 0;
        int16_t reason = 0;
        gGetErrContens(c.code, &cls, &reason, &flag);
        EXPECT_EQ(cls, c.cls);
        // The reason comes back signed, so 0xFFFF arrives as -1 and must be cast to compare as
        // 65535.
        EXPECT_EQ(static_cast<uint16_t>(reason), c.reason);
        EXPECT_EQ(flag, 1);
    }
}

TEST(ErrorFrame, RaiseWithoutFrameOrZeroDoesNothing) {
    // Precondition: a frame left open by an earlier test would catch the raise below.
    ASSERT_EQ(g_ExceptionContext.innermost, nullptr);
    Exception(0);
    Exception(gMakeErrCode(3, 13));  // no frame: returns, nothing thrown
    EXPECT_EQ(g_ExceptionContext.innermost, nullptr);

    // Raising 0 inside a frame does not end the body either; it runs to its end and the frame
    // reports 0.
    uint64_t code = ZrFramed([] { Exception(0); });
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(g_ExceptionContext.innermost, nullptr);
}

TEST(ErrorFrame, InnerCodeReachesOuterCallerAndClosesBothFrames) {
    bool afterInner = false;
    uint64_t code = ZrFramed([&] {
        uint64_t inner = ZrFramed([] {
            Exception(gMakeErrCode(5, 13));
            ADD_FAILURE() << "the body must end at the raise";
        });
        EXPECT_EQ(inner, gMakeErrCode(5, 13));
        afterInner = true;
        // The inner frame has already turned the raise into a return value, so the outer caller
        // learns of it only if the code is raised again.
        Exception(inner);
        ADD_FAILURE() << "the outer body must end at its raise";
    });
    EXPECT_TRUE(afterInner);
    EXPECT_EQ(code, gMakeErrCode(5, 13));
    EXPECT_EQ(g_ExceptionContext.innermost, nullptr);
    EXPECT_EQ(g_ExceptionContext.lastCode, gMakeErrCode(5, 13));
}

TEST(ErrorFrame, CallerFrameOutsideLibraryOnlyRecordsTheCode) {
    // Without a resume point, Exception stores the code and returns to the line after it. The
    // frame stays innermost until it is popped, and since the stack holds its address, it must
    // stay alive until then.
    ZrExceptionFrame frame;  // a caller's frame: no resume point
    PushExceptionInfo(&frame);
    Exception(gMakeErrCode(6, 16));
    EXPECT_EQ(g_ExceptionContext.lastCode, gMakeErrCode(6, 16));
    EXPECT_EQ(g_ExceptionContext.innermost, &frame);
    // Library calls inside it nest their own frames and leave it as it was.
    EXPECT_EQ(ZrGiSetActiveDocument(1234), gMakeErrCode(9, 29));
    EXPECT_EQ(g_ExceptionContext.innermost, &frame);
    PopExceptionInfo(&frame);
    EXPECT_EQ(g_ExceptionContext.innermost, nullptr);
}

TEST(ErrorFrame, StandardExceptionsBecomeCodesAtTheFrame) {
    // These two standard types are turned into library codes at the frame, so they do not reach
    // the caller as C++ exceptions.
    EXPECT_EQ(ZrFramed([] { throw std::bad_alloc(); }), kZrErrNoMemory);
    EXPECT_EQ(ZrFramed([] { throw std::out_of_range("x"); }), kZrErrMapRange);
    EXPECT_EQ(g_ExceptionContext.innermost, nullptr);
}

}  // namespace

namespace {

// A std::runtime_error is not turned into a code; it travels through the library to the caller.
uint64_t Throwing(void*, void*) { throw std::runtime_error("visitor"); }

TEST(ErrorFrame, ForeignExceptionLeavesTheFrameStackWhole) {
    ZrGiDeleteAllDocuments();
    int16_t doc = -1;
    void* layer = nullptr;
    void* path = nullptr;
    ASSERT_EQ(ZrGiCreateDocument(0, &doc), 0u);
    ASSERT_EQ(ZrGiCreateLayer(0, nullptr, &layer), 0u);
    // The layer needs a path in it so that the trace has something to call the visitor for.
    ASSERT_EQ(ZrGiCreateArt(4, 0, nullptr, &path), 0u);
    ZrGiSetPathAttrFlag(path, 1);
    EXPECT_THROW(ZrGiTracePath(layer, 1, nullptr, Throwing), std::runtime_error);
    // The exception leaves the library by unwinding, not by a normal return. A frame left on the
    // stack here would point to dead stack memory, and the next raise would use it.
    EXPECT_EQ(g_ExceptionContext.innermost, nullptr);
    EXPECT_EQ(ZrGiSetActiveDocument(99), gMakeErrCode(9, 29));  // frames still work
    ZrGiDeleteAllDocuments();
}

}  // namespace
