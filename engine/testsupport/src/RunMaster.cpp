// The test runs' master and static-data loader.
#include "RunMaster.h"

#include "stad/SycStatic.h"

namespace sonaro_test {

// Answers the kernel's messages from within its master callback, by sending requests back. The
// echo is a copy with replyWanted cleared, so the received message stays as it was; messages of
// other kinds get no answer.
void AckAndStopMaster(void*, SycMasterMessage* m) {
    if (m->msgClass == SYC_CLASS_CMD) {
        SycMasterMessage rq = *m;
        rq.msgClass = SYC_CLASS_RQT;
        rq.replyWanted = 0;
        SykMasterSend(&rq);
    } else if (m->msgClass == SYC_CLASS_ACK && m->kind == SYC_RQ_MODE) {
        SycMasterMessage stop;
        stop.msgClass = SYC_CLASS_RQT;
        stop.kind = SYC_RQ_STOP;
        stop.routeA = 1;
        SykMasterSend(&stop);
    }
}

bool LoadStaticOnly(const SykOptions&, bool* build) {
    *build = false;
    // Any result but 1 counts as a failed load.
    return SycLoadStatic(nullptr, nullptr, 0, 0) == 1;
}

} // namespace sonaro_test
