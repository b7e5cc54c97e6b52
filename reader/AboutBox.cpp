// The About box. See AboutBox.h.
#include "AboutBox.h"

namespace clipora {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    ui_.setupUi(this);
    ui_.spaceLabel->setText(QStringLiteral(" ")); // a .ui file drops a lone space
    ui_.m_link->attach();
    connect(ui_.closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace clipora
