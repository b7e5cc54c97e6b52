// A fresh program folder for the cheque program's tests, kept by a test
// fixture as its first member. While it lives it is the current folder and
// holds an empty talvex64.mdb, and the program's services are reset to their
// defaults with this folder as the program's folder and an ending that
// throws instead of ending the test binary. The fixture sets its own state
// and then opens the database (AbreBaseDados 1); the folder closes it, resets
// the services and goes back to the previous current folder when it goes.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace talvex::testsupport {

class PastaPrograma : public QTemporaryDir {
  public:
    PastaPrograma();
    ~PastaPrograma();
    PastaPrograma(const PastaPrograma&) = delete;
    PastaPrograma& operator=(const PastaPrograma&) = delete;

  private:
    QString anterior;
};

} // namespace talvex::testsupport
