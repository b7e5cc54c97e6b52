// The users of the log-in, as the users form keeps them: rows of Tabelas
// with Tipo 1 holding the name, the access code and the six rights.
//
// Invariants: a code is stored only as the hash made by cifraCodigo (the
// log-in compares through confereCodigo), never in the clear; at most one
// row per name, names compared as the database compares text (case
// ignored); "[Supervisor]" and "Geral", which the log-in gives meanings of
// its own, are never stored as user names. Rows of the lookup lists (other
// Tipo values) are never changed or deleted here.
// Each routine reopens RsTabelas as the form's steps leave it.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace talvex::admin {

inline constexpr int kTipoUtilizador = 1;
inline constexpr int kLinhasMinimas = 7;
inline constexpr int kDireitos = 6;

struct LinhaUtilizador {
    QString nome;
    QString codigo; // the stored hash (empty for a Null Valor)
    QString permissoes;
};

// The user rows in the order of the view; RsTabelas is left on them.
std::vector<LinhaUtilizador> CarregaUtilizadores();

// The six check boxes of a rights string: "1" at a position ticks it; a
// short string clears the boxes beyond its end.
std::array<bool, kDireitos> DireitosDoTexto(const QString& permissoes);
QString TextoDosDireitos(const std::array<bool, kDireitos>& direitos);

// Whether a name is one the log-in reserves (blanks and letter case ignored).
bool NomeReservado(const QString& nome);

struct PedidoGravacao {
    QString nome;        // as typed, blanks included
    QString codigo;      // Pass
    QString confirmacao; // Cpass
    std::array<bool, kDireitos> direitos{};
    // The stored hash of the user chosen in the list, kept when both code
    // boxes still hold the stand-in they were given for it.
    std::optional<QString> codigoGuardado;
};

// What the code boxes show for a chosen user whose code is kept hashed.
QString CodigoOculto();

enum class ResultadoGravacao {
    Gravado,
    DadosIncorrectos, // blank name, codes that differ or that are not numerals
    NomeReservado,
    ErroBase, // `erro` holds the database's number
};

// Changes the user of that name or adds one, then reopens RsTabelas on all
// of Tabelas. Nothing is written unless the result is Gravado.
ResultadoGravacao GravaUtilizador(const PedidoGravacao& p, int* erro = nullptr);

// Deletes the user row of that name, if there is one. False with the
// database's number in `erro` on failure.
bool EliminaUtilizador(const QString& nome, int* erro = nullptr);

} // namespace talvex::admin
