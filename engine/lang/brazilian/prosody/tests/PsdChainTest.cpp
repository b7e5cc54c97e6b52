// The Brazilian chain after the pre-processing in the engine's own module
// table: plain words through bgra, bfon and bpsd come out as phone items
// only, framed by pauses, in place of the words.
#include <gtest/gtest.h>

#include "BrzChannel.h"
#include "modules/SonaroModules.h"

TEST_F(BrzChannel, WordsBecomePhoneItemsThroughTheChain) {
    std::vector<std::string> out =
        Run(SonaroModuleTable(), {"bgra", "bfon", "bpsd"},
            "SYC_PTM_WORD {casa}\nSYC_PTM_WORD {bonita}\nSYC_PTM_WORD {.}\nSYC_FLUSH\n");
    EXPECT_EQ(runResult_, 0) << trace_;
    ASSERT_GE(out.size(), 6u) << trace_;
    EXPECT_EQ(out.front().rfind("SYC_PHO ##", 0), 0u) << out.front();
    EXPECT_EQ(out[out.size() - 3].rfind("SYC_PHO ##", 0), 0u) << out[out.size() - 3];
    EXPECT_EQ(out[out.size() - 2], "SYC_FLUSH 0");
    EXPECT_EQ(out.back(), "SYC_FIN STREAM");
    for (size_t i = 0; i + 2 < out.size(); ++i)
        EXPECT_EQ(out[i].rfind("SYC_PHO ", 0), 0u) << out[i];
}
