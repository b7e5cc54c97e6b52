// The engine's module table: the fixed row order, distinct module ids, the
// "null" row last with its transfer hooks, and the channel files the
// voices ship loading with the table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/CHAN/Channels.h"
#include "modules/SonaroModules.h"
#include "stad/SycStatic.h"
#include "syk/SycItem.h"
#include "syk/SykRun.h"

namespace {

// The names by row number, written out apart from the table so that a moved row is noticed. A
// change here means that a row number has changed.
const char* const kOrder[] = {"wininput", "predoc", "ini",  "abrev",   "except",    "dmor", "dpar",
                              "spps",     "dpro",   "fppf", "file2sp", "prosodial", "gppg", "sorb",
                              "appr",     "rgl",    "tds",  "waveout", "daravel",   "rppr", "enlp",
                              "epro",     "etag",   "exsc", "bppb",    "bgra",      "bfon", "bpsd",
                              "etkz",     "ieti",   "ipho", "ipri",    "ippi",      "pppp", "pphp",
                              "pprp",     "null"};

} // namespace

TEST(ModuleTable, RowsInFixedOrderWithDistinctIds) {
    auto table = SonaroModuleTable();
    // Has to stop the test on a mismatch, because the loop uses the table's size to index kOrder
    // and a longer table would run past its end.
    ASSERT_EQ(table.size(), static_cast<size_t>(SONARO_MODULE_COUNT));
    std::set<int32_t> ids;
    for (size_t r = 0; r < table.size(); ++r) {
        // The name in a row can hold more than the task's name, as the one of spps does, so
        // GetModuleName takes out the part to compare.
        EXPECT_STREQ(GetModuleName(table[r].name), kOrder[r]) << r;
        // The set drops repeats, so its size equals the table's only when all 37 names give
        // different ids.
        ids.insert(SycModuleId(kOrder[r]));
    }
    EXPECT_EQ(ids.size(), table.size());
    EXPECT_STREQ(GetModuleName(table[24].name), "bppb");
}

// The reference points into the static table and not into the temporary span, so it outlives this
// line.
TEST(ModuleTable, NullRowHasOnlyTransferHooks) {
    const SycModule& n = SonaroModuleTable().back();
    EXPECT_EQ(n.init, nullptr);
    EXPECT_EQ(n.exec, nullptr);
    EXPECT_NE(n.openIn, nullptr);
    EXPECT_NE(n.get, nullptr);
    EXPECT_NE(n.read, nullptr);
    EXPECT_NE(n.openOut, nullptr);
    EXPECT_NE(n.put, nullptr);
}

// The channel files the voices ship name tasks of this table in order.
struct ShippedChannel {
    const char* file; // under tools/build-voice/voices
    const char* process;
    // The expected tasks of the synthesis set in running order, joined by single spaces.
    const char* synthesis;
};

class ShippedChannels : public ::testing::TestWithParam<ShippedChannel> {};

// Loads the static data first, then the channel file against the module table, and turns the
// result into a plan. The plan holds ids, so they are turned back into names before the
// comparison.
TEST_P(ShippedChannels, LoadWithTheModuleTable) {
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    const std::string path = std::string(SHIPPED_VOICES_DIR) + "/" + GetParam().file;
    const uint8_t* desc = SycLoadChannels(GetParam().process, path.c_str(), SonaroModuleTable());
    // Stops before the plan is built from a null description; the path in the message shows which
    // file failed to load.
    ASSERT_NE(desc, nullptr) << path;
    SykChannelPlan plan;
    SycChannelPlanFrom(desc, &plan);
    std::string names;
    const auto& syn = plan.sets[SYK_SET_SYN];
    // Looks up each id of the set in the list of module versions. An id that is not listed adds no
    // name, so it shows as a gap in the compared string.
    for (int t = 0; t < syn.taskCount; ++t)
        for (const SycModuleVersion& v : SycModuleVersions())
            if (v.moduleId == syn.moduleIds[t]) names += (names.empty() ? "" : " ") + v.taskName;
    EXPECT_EQ(names, GetParam().synthesis);
    // Releases the static data so that the next of the four cases loads it afresh.
    SycFreeInitStatic();
    SycFreeExecStatic();
}

// All four channels begin with "predoc ini abrev except" and end with "appr rgl tds waveout"; the
// language's own tasks stand between. Their order is that of the channel file and not of the
// table: in English etkz, row 28, runs before etag, row 22.
INSTANTIATE_TEST_SUITE_P(
    Voices, ShippedChannels,
    ::testing::Values(ShippedChannel{"es/canaux.dsc", "spa",
                                     "predoc ini abrev except spps sorb appr rgl tds waveout"},
                      ShippedChannel{"it/canaux.dsc", "ita",
                                     "predoc ini abrev except ippi ieti ipho ipri appr rgl tds "
                                     "waveout"},
                      ShippedChannel{"en/canaux.dsc", "eng",
                                     "predoc ini abrev except etkz etag enlp exsc epro appr rgl "
                                     "tds waveout"},
                      ShippedChannel{"de/canaux.dsc", "ger",
                                     "predoc ini abrev except gppg dmor dpar dpro appr rgl tds "
                                     "waveout"}));
