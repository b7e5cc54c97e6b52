// What the printing dialog needs of the cheque form. The cheque form
// implements it and passes itself to AbreImpressao; tests implement it
// with plain values.
#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace talvex::printing {

class FormularioCheque {
  public:
    virtual ~FormularioCheque() = default;

    // Texts of the form's boxes as shown.
    virtual QString banco() const = 0;   // account combo `Banco`
    virtual QString ncheque() const = 0; // cheque number box `ncheque`
    virtual QString quantia() const = 0; // amount box `quantia`
    virtual QDate data() const = 0;      // date picker `data`

    // The cheque went out of the printer (or into its PDF): ticks the
    // read-only box `impresso` and marks the stored cheque printed.
    virtual void marcaImpresso() = 0;
    // Saves the cheque shown: the cheque maintenance with 1.
    virtual void gravaCheque() = 0;

    // The cheques of the form's selection, by Tabela1.ID, in the
    // selection's order: what a "Selecção" run prints. The default reads
    // them from RsTabela1 as the form's selection left it (its position is
    // kept); every cheque of Tabela1 when RsTabela1 is not open.
    virtual std::vector<qint64> seleccao() const;
};

// The default reading of the selection (also for callers without a form).
std::vector<qint64> ChequesDeRsTabela1();

} // namespace talvex::printing
