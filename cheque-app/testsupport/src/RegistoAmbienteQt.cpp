// Compiled into each test binary that links talvex::testsupport (an
// interface source of the library): registers the binary's one
// QApplication environment. It sits outside the static library because an
// object of an archive that nothing calls is never linked.
#include "talvex/testsupport/AmbienteQt.h"

namespace {

const auto* registo =
    ::testing::AddGlobalTestEnvironment(talvex::testsupport::novoAmbienteQt());

} // namespace
