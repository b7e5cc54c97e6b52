// sonaro-run-probe: the driver over the engine's module table with one more
// row, "pass", a task that forwards every item unchanged, and exits with
// the code of the end of its input. The driver's tests use it where a channel needs
// a task that changes nothing.
#include <vector>

#include "SonaroRunDriver.h"
#include "modules/SonaroModules.h"

namespace {

int PassExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
            } else if (it.kind == SYC_FIN) {
                SykExit(t, static_cast<int>(it.value)); // puts the SYC_FIN on
            } else {
                if (it.length != 0) SycKeep(t, &it);
                SycPut(t, &it);
            }
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    SonaroInstallItemText();
    auto table = SonaroModuleTable();
    std::vector<SycModule> rows(table.begin(), table.end() - 1);
    SycModule pass;
    pass.exec = PassExec;
    pass.name = "pass 1.0 (test task)";
    rows.push_back(pass);
    rows.push_back(table.back()); // "null" stays last
    return SonaroRunMain(argc, argv, rows);
}
