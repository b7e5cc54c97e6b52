// Splash window; see Apresentacao.h.
#include "Apresentacao.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace talvex::shellui {

// Draws a splash window that closes itself. The timer starts in the constructor, each timeout runs
// tique, and once the count passes UltimoTique the dialog is accepted. The ticks need a running
// event loop, which the modal display provides.
Apresentacao::Apresentacao(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    ui.setupUi(this);
    if (const QScreen* ecra = QGuiApplication::primaryScreen()) {
        const QRect r = ecra->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    timer1.setInterval(IntervaloTimer_ms);
    connect(&timer1, &QTimer::timeout, this, &Apresentacao::tique);
    timer1.start();
}

void Apresentacao::tique() {
    ++tiques_;
    if (tiques_ > UltimoTique) {
        // The timer stops before the dialog is accepted, so no later tick can accept it a second
        // time.
        timer1.stop();
        accept();
    }
}

void Apresentacao::keyPressEvent(QKeyEvent* e) {
    // QDialog would answer Escape with reject, whereas the count ends in accept.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void Apresentacao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, height());
    fundo.setColorAt(0, QColor(0x10, 0x3a, 0x7a));
    fundo.setColorAt(1, QColor(0xd8, 0xe4, 0xf4));
    p.fillRect(rect(), fundo);
    p.setPen(QPen(QColor(0xc0, 0x10, 0x10), 3));
    // The 3 pixel pen is centred on the rectangle's edge, so the inset keeps the outer half of the
    // red frame inside the window.
    p.drawRect(rect().adjusted(2, 2, -3, -3));
    QFont titulo(QStringLiteral("Arial"), 30, QFont::Bold);
    p.setFont(titulo);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 22, width(), 60), Qt::AlignCenter, QStringLiteral("Vantor 64"));
    QFont sub(QStringLiteral("Arial"), 10);
    p.setFont(sub);
    p.drawText(QRect(0, 80, width(), 24), Qt::AlignCenter,
               QStringLiteral("Cheques e Contas Correntes"));
}

} // namespace talvex::shellui
