// The splash window: shown modally by the start-up routine before anything
// else, it closes itself on the sixth tick of its 300 ms timer (about 1.8 s).
// Its face is drawn by the window itself; nothing in it reads files or data.
#pragma once

#include "ui_Apresentacao.h"

#include <QDialog>
#include <QTimer>

namespace talvex::shellui {

class Apresentacao : public QDialog {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer_ms = 300;
    static constexpr int UltimoTique = 5; // closes when the count passes it

    explicit Apresentacao(QWidget* parent = nullptr);
    int tiques() const { return tiques_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // Escape must not close it early

private:
    void tique();

    Ui::Apresentacao ui;
    QTimer timer1;
    qint16 tiques_ = 0;
};

} // namespace talvex::shellui
