// About box; see AcercaDe.h.
#include "AcercaDe.h"

#include <QGuiApplication>
#include <QScreen>

namespace talvex::shellui {

// Parentless on purpose: a window whose parent is disabled is disabled too.
AcercaDe::AcercaDe(QWidget* principal_)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      principal(principal_) {
    ui.setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    if (principal) principal->setEnabled(false);
    if (const QScreen* ecra = QGuiApplication::primaryScreen()) {
        const QRect r = ecra->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    connect(ui.Command1, &QPushButton::clicked, this, &QDialog::close);
    connect(this, &QDialog::finished, this, [this] {
        if (principal) principal->setEnabled(true);
    });
}

AcercaDe::~AcercaDe() {
    if (principal) principal->setEnabled(true);
}

} // namespace talvex::shellui
