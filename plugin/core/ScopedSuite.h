// One acquisition of a host suite for the length of one call, released on
// every way out. A suite the host lacks leaves the object empty.
#pragma once

#include "SPBasic.h"
#include "SPTypes.h"

#include <cstdint>

template <class Suite>
class ScopedSuite {
  public:
    ScopedSuite(const SPBasicSuite* basic, const char* name, int32_t version) : name_(name), version_(version) {
        if (!basic || !basic->AcquireSuite) return;
        const void* p = nullptr;
        if (basic->AcquireSuite(name, version, &p) == kNoErr && p) {
            suite_ = static_cast<const Suite*>(p);
            basic_ = basic;
        }
    }
    ~ScopedSuite() {
        if (suite_ && basic_->ReleaseSuite) basic_->ReleaseSuite(name_, version_);
    }
    ScopedSuite(const ScopedSuite&) = delete;
    ScopedSuite& operator=(const ScopedSuite&) = delete;
    const Suite* operator->() const { return suite_; }
    explicit operator bool() const { return suite_ != nullptr; }

  private:
    const char* name_;
    int32_t version_;
    const SPBasicSuite* basic_ = nullptr;
    const Suite* suite_ = nullptr;
};
