// The About box. See AboutBox.h.
#include "AboutBox.h"

#include <QLabel>

#include <algorithm>

namespace clipora {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    ui_.setupUi(this);
    ui_.spaceLabel->setText(QStringLiteral(" ")); // a .ui file drops a lone space
    ui_.m_link->attach();
    connect(ui_.closeButton, &QPushButton::clicked, this, &QDialog::accept);
    fitTexts();
}

void CAboutDlg::fitTexts() {
    // The template's fields are sized for its font; the texts must show
    // whole in the font this desktop uses, so each field grows to its text
    // and the box to its fields.
    int right = 0, bottom = 0;
    for (QLabel* l : findChildren<QLabel*>()) {
        const QSize need = l->sizeHint();
        l->resize(std::max(l->width(), need.width()), std::max(l->height(), need.height()));
        right = std::max(right, l->geometry().right());
        bottom = std::max(bottom, l->geometry().bottom());
    }
    const int margin = 12;
    resize(std::max(width(), right + margin), std::max(height(), bottom + margin));
}

} // namespace clipora
