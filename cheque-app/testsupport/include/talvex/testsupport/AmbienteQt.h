// The one QApplication of a test binary, on the offscreen platform, as a
// GoogleTest environment: made before the first test, deleted after the
// last. Every binary that links talvex::testsupport registers it (see
// RegistoAmbienteQt.cpp), so a test reaches it through qApp and makes no
// QApplication of its own. Closing the last window never quits.
#pragma once

#include <gtest/gtest.h>

namespace talvex::testsupport {

// A new environment for ::testing::AddGlobalTestEnvironment.
::testing::Environment* novoAmbienteQt();

} // namespace talvex::testsupport
