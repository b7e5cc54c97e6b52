// A hand-wired chain of three tasks for tests that put and get items:
// up_ writes into task_'s ring, task_ writes into down_'s ring. TakeDown
// reads down_'s next item as "KIND:text" or "KIND=value".
#pragma once

#include <cstring>
#include <string>

#include "ApplTestSupport.h"
#include "syk/SykTask.h"

class ItemChain : public ApplTest {
  protected:
    void SetUp() override {
        ApplTest::SetUp();
        for (SykTask* t : {&task_, &down_}) {
            t->inMethod = SYC_ITF_BUFT;
            ASSERT_EQ(SycOpenInput(t, ""), 1);
        }
        up_.outMethod = SYC_ITF_BUFT;
        task_.outMethod = SYC_ITF_BUFT;
        SykWireRing(&up_, &task_);
        SykWireRing(&task_, &down_);
    }

    void TearDown() override {
        SycCloseInput(&down_);
        SycCloseInput(&task_);
        ApplTest::TearDown();
    }

    void PutText(SykTask* t, const char* text) {
        SycItem it;
        it.kind = SYC_TXT;
        it.length = static_cast<int16_t>(std::strlen(text));
        it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(text));
        ASSERT_GT(SycPut(t, &it), 0);
    }

    void PutInline(SykTask* t, int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        ASSERT_GT(SycPut(t, &it), 0);
    }

    // The next item of `down_` as "KIND:text" or "KIND=value".
    std::string TakeDown() {
        SycItem it = SycGet(&down_);
        if (it.kind == SYC_NULL) return "empty";
        std::string s = std::to_string(it.kind);
        if (it.length == 0) return s + "=" + std::to_string(it.value);
        int n = SycKeep(&down_, &it);
        s += ":" + std::string(reinterpret_cast<const char*>(it.data), n > 0 ? n : 0);
        SycRelease(&down_, &it);
        return s;
    }

    SykTask up_, task_, down_;
};
