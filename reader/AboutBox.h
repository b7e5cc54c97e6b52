// The reader's About box: the maker's contact and web addresses, the web
// address as a hyperlink, and the systems the reader runs on. Shown modal
// by the dialog (options code 44) and closed with "Fechar" or Escape.
#pragma once

#include <QDialog>

#include "ui_AboutBox.h"

namespace clipora {

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    HyperLink& link() { return *ui_.m_link; }

  private:
    void fitTexts();
    Ui::AboutBox ui_;
};

} // namespace clipora
