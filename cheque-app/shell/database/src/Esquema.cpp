// The cheque program's schema and CriaBaseDados. Every text column uses
// collation JET so that comparisons, ranges and orders ignore case and
// accents the way the program's selections expect. Counters are
// AUTOINCREMENT so a number is never given twice (the movement order of a
// day relies on it). Keys the program keeps by value have plain indexes,
// never unique ones: the program, not the database, enforces them.
#include "database/Esquema.h"

#include "db/Database.h"

namespace talvex {

const char* const EsquemaBaseDados = R"sql(
CREATE TABLE clientes (
  Sigla         TEXT COLLATE JET,
  Nome          TEXT COLLATE JET,
  Conta         TEXT COLLATE JET,
  morada        TEXT COLLATE JET,
  localidade    TEXT COLLATE JET,
  Cpostal       TEXT COLLATE JET,
  Telefone      TEXT COLLATE JET,
  Telefax       TEXT COLLATE JET,
  "Móvel"       TEXT COLLATE JET,
  Contacto      TEXT COLLATE JET,
  Internet      TEXT COLLATE JET,
  Email         TEXT COLLATE JET,
  TipoConta     TEXT COLLATE JET,
  Chave         TEXT COLLATE JET,
  TipoDeposito  TEXT COLLATE JET,
  periodomeses  TEXT COLLATE JET,
  DTinicio      DATE,
  DTfim         DATE,
  juroliquido   TEXT COLLATE JET,
  Periocidade   TEXT COLLATE JET,
  Contacreditar TEXT COLLATE JET,
  ultimoch      TEXT COLLATE JET
);
CREATE INDEX clientes_Sigla ON clientes (Sigla);

CREATE TABLE contas (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  Banco         TEXT COLLATE JET,
  Date          DATE,
  "descrição"   TEXT COLLATE JET,
  "débito"      CURRENCY,
  "Crédito"     CURRENCY,
  pica          YESNO DEFAULT 0,
  teste         TEXT COLLATE JET
);
CREATE INDEX contas_Banco_Date ON contas (Banco, Date);
CREATE INDEX contas_teste ON contas (teste);

CREATE TABLE Tabela1 (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  Banco         TEXT COLLATE JET,
  ncheque       TEXT COLLATE JET,
  Chave         TEXT COLLATE JET,
  Date          DATE,
  quantia       TEXT COLLATE JET,
  "emissão"     TEXT COLLATE JET,
  Ordem         TEXT COLLATE JET,
  extenso       TEXT COLLATE JET,
  impresso      YESNO DEFAULT 0
);
CREATE INDEX Tabela1_Banco_ncheque ON Tabela1 (Banco, ncheque);
CREATE INDEX Tabela1_Banco_Date ON Tabela1 (Banco, Date);
CREATE INDEX Tabela1_Date ON Tabela1 (Date);

CREATE TABLE moradas (
  Nome          TEXT COLLATE JET,
  morada1       TEXT COLLATE JET,
  morada2       TEXT COLLATE JET,
  Cpostal       TEXT COLLATE JET
);
CREATE INDEX moradas_Nome ON moradas (Nome);

CREATE TABLE Tabelas (
  Item          INTEGER PRIMARY KEY AUTOINCREMENT,
  Tipo          INTEGER,
  "Designação"  TEXT COLLATE JET,
  Valor         TEXT COLLATE JET,
  "permissões"  TEXT COLLATE JET
);
CREATE INDEX Tabelas_Tipo ON Tabelas (Tipo);
)sql";

void CriaBaseDados(const QString& caminho) {
    db::Database::create(caminho, QString::fromUtf8(EsquemaBaseDados)).close();
}

} // namespace talvex
