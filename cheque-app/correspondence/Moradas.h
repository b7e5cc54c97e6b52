// The payee table `moradas` as the payment notice uses it: every payee, the
// payees of one name, those whose name begins with a text, and the storing
// of one payee's address under its name.
//
// Called by the Avisopaga form; keeps SQL out of it. Names always reach
// the database as bound values. Comparisons follow the database's text
// rules (letter case and accents ignored), as the old engine's did.
#pragma once

#include "db/Database.h"

#include <QString>
#include <vector>

namespace talvex::correspondence {

inline constexpr int kTamanhoNomeMorada = 50;

struct Morada {
    QString nome, morada1, morada2, cpostal;
    friend bool operator==(const Morada&, const Morada&) = default;
};

class Moradas {
  public:
    explicit Moradas(db::Database bd) : bd_(std::move(bd)) {}

    // In the table's own order. DbError on a database failure.
    std::vector<Morada> todas() const;
    // A name is compared by its first 50 characters, as grava stores it.
    std::vector<Morada> comNome(const QString& nome) const;
    std::vector<Morada> comecadasPor(const QString& inicio) const;

    // Edits the first payee of that name, or adds one; the name is stored,
    // and sought, cut to its first 50 characters.
    void grava(const Morada& m) const;

  private:
    db::Database bd_;
};

} // namespace talvex::correspondence
