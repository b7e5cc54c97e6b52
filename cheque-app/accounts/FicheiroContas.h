// The file of accounts behind the account records window `clientes`: one
// account's fields as the window shows them, its save and its deletion,
// the lookup lists of Tabelas, the account codes for the other windows'
// lists, the account pictures of fotosC and the period balances of the
// "Movimentos" tab. No window here.
//
// Invariant kept for the other windows: after every save or deletion
// RsClientes is a read-only snapshot of "Select * from clientes". Codes
// reach the database as bound values. Failures are db::DbError.
#pragma once

#include "db/Currency.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace talvex::accounts {

using db::Currency;

// The window's fields as texts (dates as dates).
struct DadosConta {
    QString sigla, nome, conta, morada, localidade, cpostal, telefone, telefax, movel;
    QString contacto, internet, email, tipoConta, chave, tipoDeposito;
    QString nmeses, txLiquida, periocidade, contaCreditar;
    QDate dtInicio, dtFim;
};

// RsClientes becomes a fresh read-only snapshot of "Select * from clientes".
void reabreClientes();

// The current row of RsClientes: Null texts empty, Null dates the working
// date. Throws 3021 with no current row.
DadosConta LeConta(const QDate& dataTrabalho);

// Blank interest boxes take "0", "0.00" and "0".
void CompletaParametros(DadosConta& d);

enum class Gravacao { Gravada, Cancelada };
// Saves the account under d.sigla: a new row, or after `confirmaAlteracao`
// says yes the row of that code. An empty localidade, telefone, telefax or
// movel is not written and becomes one blank in d; contacto, internet and
// email are stored ending in one blank; an empty conta stores "0". Ends
// with RsClientes reopened. Throws db::DbError.
Gravacao GravaConta(DadosConta& d, const std::function<bool()>& confirmaAlteracao);

// Deletes the row of that code (none: nothing deleted), reopens RsClientes
// and leaves it on its second row (or its last, or empty). True when a row
// went. Movements and cheques of the account stay.
bool EliminaConta(const QString& sigla);

// RsClientes becomes a fresh snapshot; the first row with that code is
// sought. True when found (RsClientes stands on it).
bool ProcuraSigla(const QString& sigla);
// The codes of every account in table order (RsClientes reopened).
QStringList SiglasContas();
int NumeroContas();

// One entry of a lookup list: the text shown and its item number.
struct EntradaLista {
    QString designacao;
    int item = 0;
};
struct ListasConsulta {
    std::vector<EntradaLista> postais, tiposConta, tiposDeposito; // Tipo 15, 30, 31
};
// RsTabelas becomes "Select * from tabelas"; the three lists in table order.
ListasConsulta LeListasConsulta();

// ---- account pictures ------------------------------------------------------
// "fotosC/<sigla>.bmp" in the current folder, whatever its letter case;
// empty for a code that would name a file outside fotosC.
QString CaminhoFotoConta(const QString& sigla);
// The account's picture; a null image when there is none.
QImage LeFotoConta(const QString& sigla);
// Writes the picture as a bitmap, replacing the account's file through a
// temporary one. Throws db::DbError 75 when it cannot be written (no folder
// fotosC, a code that names no file inside it).
void GravaFotoConta(const QString& sigla, const QImage& foto);

// ---- period balances ("Movimentos" tab) --------------------------------------
struct LinhaApuramento {
    Currency debito, credito, saldo;
};
struct Apuramento {
    LinhaApuramento anterior, mensal;
    bool anteriorPronto = false, mensalPronto = false;
    int movimentos = 0;
};
// Movements of the account before the first day of the working date's
// month, then from that day to the working date, each selection in
// RsContas ordered by date and ID; the balance carries on from the first
// row into the second. Fills `a` as it goes; throws db::DbError (a Null
// read is passed over). RsContas is left after the month's last row.
void CalculaApuramento(const QString& sigla, const QDate& dataTrabalho, Apuramento& a);

} // namespace talvex::accounts
