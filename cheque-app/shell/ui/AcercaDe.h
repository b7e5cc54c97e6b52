// The about box: opened not modal from the main window's Ajuda menu, it
// disables the main window while it is open and enables it again when it
// closes, so nothing else of the program can be used meanwhile. It deletes
// itself on close.
#pragma once

#include "ui_AcercaDe.h"

#include <QDialog>
#include <QPointer>

namespace talvex::shellui {

class AcercaDe : public QDialog {
    Q_OBJECT
public:
    // principal: the window disabled while the box is open (may be null).
    explicit AcercaDe(QWidget* principal);
    ~AcercaDe() override;

private:
    Ui::AcercaDe ui;
    QPointer<QWidget> principal;
};

} // namespace talvex::shellui
