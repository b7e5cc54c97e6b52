// The engine's module table: the fixed row order, distinct module ids, the
// "null" row last with its transfer hooks, and a channel naming a task
// that is not built yet stopping the init with that task's name.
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

// The position in this list is the row expected in the table, so adding or moving a module means
// changing both.
const char* const kOrder[] = {"wininput", "predoc", "ini",  "abrev",   "except",    "dmor", "dpar",
                              "spps",     "dpro",   "fppf", "file2sp", "prosodial", "gppg", "sorb",
                              "appr",     "rgl",    "tds",  "waveout", "daravel",   "rppr", "enlp",
                              "epro",     "etag",   "exsc", "bppb",    "bgra",      "bfon", "bpsd",
                              "etkz",     "ieti",   "ipho", "ipri",    "ippi",      "pppp", "pphp",
                              "pprp",     "null"};

} // namespace

TEST(ModuleTable, RowsInFixedOrderWithDistinctIds) {
    auto table = SonaroModuleTable();
    // Fatal on purpose: the loop below indexes kOrder by row, so it must not run over a table of
    // another size.
    ASSERT_EQ(table.size(), static_cast<size_t>(SONARO_MODULE_COUNT));
    std::set<int32_t> ids;
    for (size_t r = 0; r < table.size(); ++r) {
        EXPECT_STREQ(GetModuleName(table[r].name), kOrder[r]) << r;
        // The ids are derived from the names. If two names gave the same id, the set would end up
        // smaller than the table and the count after the loop would differ.
        ids.insert(SycModuleId(kOrder[r]));
    }
    EXPECT_EQ(ids.size(), table.size());
    EXPECT_STREQ(GetModuleName(table[24].name), "bppb");
}

// This row has no init or exec but can open, read and write, so a channel can use it at either
// end; the test below does so for its input and output sets.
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

namespace {

// Carries the plan from the test body to the loader, so it must be filled before SykRun is called.
SykChannelPlan gPlan;

// Stands in for reading a channel file: it ignores the options and the module table and hands over
// the prepared plan.
bool loadPlan(const SykOptions&, std::span<const SycModule>, SykChannelPlan* plan) {
    *plan = gPlan;
    return true;
}

class NotBuilt : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(NotBuilt, ChannelWithTheTaskFailsItsInitNamingIt) {
    // mkstemp writes the unique name into this array, so it must be writable. Only the name is
    // needed, hence the descriptor is closed at once.
    char path[] = "/tmp/e1syk_modXXXXXX";
    ::close(mkstemp(path));
    // The plan is global, so it is cleared to keep settings of an earlier parameter out of this
    // run.
    gPlan = SykChannelPlan{};
    gPlan.sets[SYK_SET_IN].taskCount = 1;
    gPlan.sets[SYK_SET_IN].moduleIds[0] = SycModuleId("null");
    gPlan.sets[SYK_SET_SYN].scheduling = SYK_SCHED_STANDARD;
    gPlan.sets[SYK_SET_SYN].taskCount = 1;
    // The task under test sits alone between two "null" ends, so it is the only one that can stop
    // the init.
    gPlan.sets[SYK_SET_SYN].moduleIds[0] = SycModuleId(GetParam());
    gPlan.sets[SYK_SET_OUT].taskCount = 1;
    gPlan.sets[SYK_SET_OUT].moduleIds[0] = SycModuleId("null");
    SykRunConfig cfg;
    cfg.modules = SonaroModuleTable();
    cfg.loaders.loadChannels = loadPlan;
    // The strings must outlive the run, since argv points into them. All are in place before the
    // pointers are taken, and the count passed to SykRun leaves out the closing null.
    std::vector<std::string> args = {"VUDU32", "/e", path};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // All phases are requested, but the run is expected to end with 1 and to leave its messages in
    // the file given after "/e".
    EXPECT_EQ(SykRun(&cfg, 3, argv.data(), 0, SYK_PHASE_INIT | SYK_PHASE_EXEC | SYK_PHASE_CLOSE, 0),
              1);
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    std::remove(path);
    // The text stops after "(row " so that the check does not depend on the row's number.
    EXPECT_NE(ss.str().find(std::string("\tERREUR FATALE  \tModule ") + GetParam() + " (row "),
              std::string::npos)
        << ss.str();
    EXPECT_NE(ss.str().find("\tERREUR FATALE  \tVUDU32 aborted.\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tasks, NotBuilt,
                         ::testing::Values("epro"));

// The channel files the voices ship name tasks of this table in order.
struct ShippedChannel {
    const char* file; // under tools/build-voice/voices
    const char* process;
    const char* synthesis;
};

class ShippedChannels : public ::testing::TestWithParam<ShippedChannel> {};

TEST_P(ShippedChannels, LoadWithTheModuleTable) {
    // Fatal, since the channel loading below builds on this step.
    ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
    const std::string path = std::string(SHIPPED_VOICES_DIR) + "/" + GetParam().file;
    const uint8_t* desc = SycLoadChannels(GetParam().process, path.c_str(), SonaroModuleTable());
    ASSERT_NE(desc, nullptr) << path;
    SykChannelPlan plan;
    SycChannelPlanFrom(desc, &plan);
    std::string names;
    // The plan holds ids, so each is turned back into a task name through the version table. An id
    // not found there adds nothing and one listed twice adds its name twice; either way the
    // comparison fails.
    const auto& syn = plan.sets[SYK_SET_SYN];
    for (int t = 0; t < syn.taskCount; ++t)
        for (const SycModuleVersion& v : SycModuleVersions())
            if (v.moduleId == syn.moduleIds[t]) names += (names.empty() ? "" : " ") + v.taskName;
    // Not fatal, so the two release calls below still run after a mismatch.
    EXPECT_EQ(names, GetParam().synthesis);
    SycFreeInitStatic();
    SycFreeExecStatic();
}

// Each expected text lists the synthesis tasks in channel order, one blank apart. Where a literal
// continues on the next line, the blank at the end of its first part is needed to keep two names
// from running together.
INSTANTIATE_TEST_SUITE_P(
    Voices, ShippedChannels,
    ::testing::Values(ShippedChannel{"es/canaux.dsc", "spa",
                                     "predoc ini abrev except spps sorb appr rgl tds waveout"},
                      ShippedChannel{"it/canaux.dsc", "ita",
                                     "predoc ini abrev except ippi ieti ipho ipri appr rgl tds "
                                     "waveout"},
                      ShippedChannel{"en/canaux.dsc", "eng", "predoc appr rgl tds waveout"},
                      ShippedChannel{"de/canaux.dsc", "ger",
                                     "predoc ini abrev except gppg dmor dpar dpro appr rgl tds "
                                     "waveout"}));
