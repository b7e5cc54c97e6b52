// The financial journal's text: one day's report written at the insertion
// point of a rich-text document - the title with the date, the greeting of
// the logged-in user, and, as the settings ask, the accounts with a
// negative balance, the balances of one account type and the pre-dated
// values - and the texts handed to the clipboard for the reader.
//
// Used by the form Diario; testable on a bare QTextDocument. A build never
// clears the document: each one adds below the insertion point. The three
// section marks live for one build only. The journal only reads the
// database; it leaves RsClientes on its last selection of accounts and
// RsContas on the last account's movements.
#pragma once

#include "db/Currency.h"
#include "talvex/runtime/Configuracao.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <array>
#include <cstdint>
#include <functional>

namespace talvex::journal {

// 73 dashes and a blank.
QString LinhaTracos();

// "Bom dia " before 12:00, "Boa tarde " from 12:00 on.
QString Saudacao(const QTime& hora);

// Sections, numbered as the mode passed to the balance routine.
enum class Seccao : std::uint8_t { Negativas = 0, TipoConta = 1, PreDatados = 2 };

// What a build reaches outside the document (tests replace them).
struct ServicosDiario {
    // The balance of an account in a mode (SaldoDeConta by default).
    std::function<void(const QString&, std::uint8_t, db::Currency&, const QDate&)> saldoDeConta;
    // Empties the clipboard and puts a text on it.
    std::function<void(const QString&)> areaTransferencia;
    // The current time (the program's clock by default).
    std::function<QDateTime()> agora;
};
ServicosDiario ServicosDiarioPrograma();

class EscritorDiario {
  public:
    // `cursor` is the box's insertion point; it is moved as text goes in.
    EscritorDiario(QTextCursor& cursor, ServicosDiario servicos);

    // Writes one day's journal for `data` with the settings `cfg`.
    void IniciaDiario(const QDate& data, const Configuracao& cfg);
    // One account's figure and, when it qualifies, its line.
    void MostraSaldoConta(const QString& conta, Seccao seccao, const QDate& data);

  private:
    void escreve(const QString& texto);
    void quebra();
    void negrito(bool b);
    void tamanho(double pontos);
    void cor(const QColor& c);
    void ajustaFormato();

    QTextCursor& cursor_;
    ServicosDiario servicos_;
    QTextCharFormat formato_;
    std::array<bool, 3> comCabecalho_{};
    QString tipoConta_; // the setting, for the type section's heading
};

} // namespace talvex::journal
