// The QApplication environment of the test binaries; see AmbienteQt.h.
// The leak checker's suppressions live here too, so that every binary that
// registers the environment gets them, also when run outside ./test.
#include "talvex/testsupport/AmbienteQt.h"

#include <QApplication>
#include <cerrno>
#include <memory>

// The font library that Qt loads keeps its caches until exit. Only outside
// libraries are named.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace talvex::testsupport {

namespace {

class AmbienteQt : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        // The binary's own name, as the program would pass it.
        static char* argv[] = {program_invocation_short_name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { app.reset(); }

  private:
    std::unique_ptr<QApplication> app;
};

} // namespace

::testing::Environment* novoAmbienteQt() { return new AmbienteQt; }

} // namespace talvex::testsupport
