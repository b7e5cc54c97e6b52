// Shared fixture of the printing tests: a working folder with an empty
// database open through AbreBaseDados, recorded message boxes, the
// program's settings and layout set to known values, a recording printer,
// and a cheque form made of plain values.
#pragma once

#include "talvex/printing/FormularioCheque.h"
#include "talvex/printing/OpcoesImpressao.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"

#include "database/BaseDados.h"
#include "database/Mensagens.h"
#include "print/RecordingPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace talvex::printing::teste {

struct FormularioFalso : FormularioCheque {
    QString banco_ = "BCP", ncheque_ = "0007", quantia_ = "4567.5";
    QDate data_{2026, 12, 14};
    int impressos = 0, gravados = 0;
    QString banco() const override { return banco_; }
    QString ncheque() const override { return ncheque_; }
    QString quantia() const override { return quantia_; }
    QDate data() const override { return data_; }
    void marcaImpresso() override { ++impressos; }
    void gravaCheque() override { ++gravados; }
};

struct Movimento {
    QString teste, descricao, banco;
    qint64 debito; // ten-thousandths
    QDate data;
    qint64 credito;
};

class AmbienteImpressao : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A cheque row of Tabela1; its ID.
    qint64 novoCheque(const QString& banco, const QString& ncheque, const QString& quantia,
                      const QString& ordem = "Ana Matos", const QString& extenso = "mil euros");
    std::vector<Movimento> movimentos() const;
    // The cheque for ChequeImpressao as the cheque form fills it.
    static DadosChequeImpressao chequeDoFormulario();

    QTemporaryDir pasta;
    MensagensGravadas mensagens;
    print::RecordingPrinter impressora;
    OpcoesImpressao opcoes;
    int saldosActualizados = 0, avisosAbertos = 0;
    QImage assinatura{40, 10, QImage::Format_RGB32}, carimbo{30, 20, QImage::Format_RGB32};

    std::vector<QString> textos() const; // every message box text, in order
};

} // namespace talvex::printing::teste
