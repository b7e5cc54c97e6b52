// The numbered errors of the correspondence windows, with the numbers their
// messages show (the old runtime's: 6 overflow, 13 type mismatch, 53 file
// not found, 75 path or file access error, 321 invalid file format, 482 printer error).
#pragma once

#include <QString>
#include <stdexcept>

namespace talvex::correspondence {

inline constexpr int kErroOverflow = 6;
inline constexpr int kErroTipo = 13;
inline constexpr int kErroFicheiroInexistente = 53;
inline constexpr int kErroAcessoFicheiro = 75;
inline constexpr int kErroFormatoFicheiro = 321;
inline constexpr int kErroImpressora = 482;

class ErroCorrespondencia : public std::runtime_error {
  public:
    ErroCorrespondencia(int numero, const QString& texto)
        : std::runtime_error(texto.toStdString()), numero_(numero), texto_(texto) {}
    int numero() const noexcept { return numero_; }
    const QString& texto() const noexcept { return texto_; }

  private:
    int numero_;
    QString texto_;
};

} // namespace talvex::correspondence
