// The print request: how the cheque form opens the printing dialog.
//
//   ModoImpressao = "um";            // or "selecção" for a run
//   ChequeImpressao = ...;           // for "um": the cheque's five texts
//   talvex::printing::AbreImpressao(this, janelaPrincipal());
//
// The dialog `impressão` is loaded anew for every request, shown without
// blocking the caller, and keeps every other window of the program out of
// reach until it closes; it deletes itself after printing or when
// cancelled. A failed load shows "Erro de iniciação da impressão nº " and
// the error number and returns null.
#pragma once

class QWidget;

namespace talvex::printing {

class FormularioCheque;
class Impressao;

// `form` is the cheque form (not owned; it must outlive the dialog).
Impressao* AbreImpressao(FormularioCheque* form, QWidget* pai = nullptr);

} // namespace talvex::printing
