// The dead disk of the save tests; see DiscoMorto.h.
#include "talvex/testsupport/DiscoMorto.h"

#include "database/BaseDados.h"

#include <csignal>

namespace talvex::testsupport {

DiscoMorto::DiscoMorto() {
    // Every page the database holds moves into the file itself, and the log
    // is cut to nothing: the next write has to grow a file.
    if (BaseDados.isOpen()) BaseDados.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    getrlimit(RLIMIT_FSIZE, &antes_);
    sinalAntes_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit zero = antes_;
    zero.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &zero);
}

DiscoMorto::~DiscoMorto() {
    setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, sinalAntes_);
}

} // namespace talvex::testsupport
