// The reader program's run. See ReaderProgram.h.
#include "ReaderProgram.h"

#include <QTimer>

namespace clipora {

int runReader(QApplication& app, SingleInstance& instance, CCliporaDlg::Setup setup,
              const std::function<void(CCliporaDlg&)>& started) {
    // Only the dialog's own closing ends the program; its window may be
    // hidden for the tray or while its flags change.
    app.setQuitOnLastWindowClosed(false);
    CCliporaDlg dialog(std::move(setup));
    instance.listen(&dialog);
    QObject::connect(&dialog, &QDialog::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!dialog.m_bInTray) dialog.show();
    if (started) QTimer::singleShot(0, &dialog, [&dialog, &started] { started(dialog); });
    return app.exec();
}

} // namespace clipora
