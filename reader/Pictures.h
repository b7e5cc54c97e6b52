// The reader's pictures, drawn in code: icon 234, the menu button's
// bitmap 238, the language flags 255 to 264, the no-voice picture 265 and
// the Speak and Stop button states ("PLAYU" ... "STOPX").
// Callers: CliporaDialog, TrayIcon.
#pragma once

#include <QPixmap>
#include <QString>

namespace clipora {

QPixmap picture(int id);                    // an empty pixmap for an unknown id
QPixmap buttonPicture(const QString& name); // "PLAYU", "STOPD", ...

} // namespace clipora
