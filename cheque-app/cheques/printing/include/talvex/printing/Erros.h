// The numbered errors of the printing and the posting, with the numbers the
// program's messages show (the old runtime's: 5 invalid argument, 6
// overflow, 13 type mismatch, 340 missing control element, 482 printer
// error; database numbers from db::erro).
#pragma once

#include <QString>
#include <stdexcept>

namespace talvex::printing {

inline constexpr int kErroArgumento = 5;
inline constexpr int kErroOverflow = 6;
inline constexpr int kErroTipo = 13;
inline constexpr int kErroImpressora = 482;

class ErroImpressao : public std::runtime_error {
  public:
    explicit ErroImpressao(int numero, const char* texto = "erro de impressão")
        : std::runtime_error(texto), numero_(numero) {}
    int numero() const noexcept { return numero_; }

  private:
    int numero_;
};

// A message text followed by the error number as the program writes it
// (a blank where a plus sign would stand): "Erro de Impressão Nº " + " 5".
QString ComNumero(const QString& texto, int numero);

} // namespace talvex::printing
