// The ippi task: the HLP item layout and its two routines, the field
// limits, pauses, garbage cells, user exceptions, items passing while no
// word is pending, other voices, options and the end of the run.
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "ippi_harness.h"

namespace {

using namespace tarch;

TEST(IppiTask, FlushSendsOneItemPerWordAndNoSeparators) {
    IppiHarness h;
    EXPECT_EQ(h.speak("Buon giorno"), "buon giorno [125]");
}

} // namespace
