// Fixed MDI windows of the accounts forms; see JanelaMdi.h.
#include "JanelaMdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace talvex::accounts {

bool ColocaJanelaFixa(QWidget* form, bool centra) {
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub) return false;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
    if (centra) {
        // Centred once the main window has placed and shown it.
        QTimer::singleShot(0, sub, [sub] {
            if (QMdiArea* area = sub->mdiArea()) {
                const QRect r = area->viewport()->rect();
                sub->move(std::max(0, (r.width() - sub->width()) / 2),
                          std::max(0, (r.height() - sub->height()) / 2));
            }
        });
    }
    return true;
}

} // namespace talvex::accounts
