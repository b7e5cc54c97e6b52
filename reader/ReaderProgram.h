// The reader program as main runs it: one copy per user (a second start
// brings the first back and ends), the dialog shown, and the application's
// event loop until the dialog closes. The dialog is not run modally: hiding
// it (the tray, a change of the on-top flag) must not end the program.
//
// Callers: main.cpp; the tests run it with their own setup and a script
// of steps that runs inside the loop.
#pragma once

#include <QApplication>

#include <functional>

#include "CliporaDialog.h"
#include "SingleInstance.h"

namespace clipora {

// Runs the reader until its dialog closes; the program's exit status.
// `started`, when given, is called with the dialog once the loop runs.
int runReader(QApplication& app, SingleInstance& instance, CCliporaDlg::Setup setup,
              const std::function<void(CCliporaDlg&)>& started = {});

} // namespace clipora
