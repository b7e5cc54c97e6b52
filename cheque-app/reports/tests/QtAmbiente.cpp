// One QApplication for the whole test binary, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class AmbienteQt : public ::testing::Environment {
  public:
    void SetUp() override {
        // Must be set before the QApplication is built, which picks its platform then.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv, so they have to outlive this function.
        static int argc = 1;
        static char nome[] = "reports_tests";
        static char* argv[] = {nome, nullptr};
        app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        delete app;
        app = nullptr;
    }

  private:
    QApplication* app = nullptr;
};

// Registered before main runs; googletest owns and deletes the environment.
const auto* registo = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

} // namespace
