// The sorted lists of the program's combo boxes (the account lists of the
// cheque form and of the balance panel): a new entry goes to its place in
// letter order, ignoring case, after entries that compare equal, so the
// list stays sorted whatever order the rows arrive in. Only the list is
// touched, never the box's text.
#pragma once

#include <QString>

class QComboBox;

namespace talvex::balances {

void adicionaOrdenado(QComboBox* lista, const QString& texto);

} // namespace talvex::balances
