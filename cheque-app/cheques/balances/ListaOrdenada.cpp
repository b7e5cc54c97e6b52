// Sorted insertion into a combo box's list; see ListaOrdenada.h.
#include "ListaOrdenada.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace talvex::balances {

void adicionaOrdenado(QComboBox* lista, const QString& texto) {
    int i = 0;
    while (i < lista->count() &&
           QString::compare(lista->itemText(i), texto, Qt::CaseInsensitive) <= 0)
        ++i;
    // An editable box would take the first item as its text when its list
    // was empty: the text stays as it was.
    const QString antes = lista->currentText();
    {
        const QSignalBlocker bloqueio(lista);
        const int actual = lista->currentIndex();
        lista->insertItem(i, texto);
        if (lista->isEditable() && lista->currentText() != antes) {
            lista->setCurrentIndex(actual < 0 ? -1 : lista->currentIndex());
            lista->setEditText(antes);
        }
    }
}

} // namespace talvex::balances
