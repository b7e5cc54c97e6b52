// Defaults of the report windows' outside services; see ServicosRelatorios.h.
#include "ServicosRelatorios.h"

#include "Base.h"
#include "ProcCliente.h"
#include "database/BaseDados.h"
#include "talvex/printing/ServicosImpressao.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>

namespace talvex::reports {

namespace {

QImage desenhaVisto(int i) {
    QImage img(i == 0 ? 14 : 13, 15, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pintor(&img);
    pintor.setPen(QPen(Qt::black, 2));
    if (i == 0) {
        pintor.drawLine(2, 3, 11, 12);
        pintor.drawLine(11, 3, 2, 12);
    } else {
        pintor.drawLine(2, 8, 5, 12);
        pintor.drawLine(5, 12, 11, 2);
    }
    return img;
}

ServicosRelatorios padrao() {
    ServicosRelatorios s;
    s.impressora = []() -> print::Printer& { return printing::servicosImpressao().impressora(); };
    s.procuraConta = [](QWidget* pai) {
        EncontrouRegisto = 0;
        accounts::ProcCliente procura(pai);
        procura.exec();
        return EncontrouRegisto == 1;
    };
    s.visto = [](int i) {
        if (shellui::Base* base = shellui::janelaPrincipal()) return base->visto(i).toImage();
        return desenhaVisto(i);
    };
    return s;
}

} // namespace

ServicosRelatorios& servicosRelatorios() {
    static ServicosRelatorios s = padrao();
    return s;
}

void repoeServicosRelatorios() {
    servicosRelatorios() = padrao();
}

void DesactivaJanelaPrincipal() {
    if (shellui::Base* base = shellui::janelaPrincipal()) base->setEnabled(false);
}

void ActivaJanelaPrincipal() {
    if (shellui::Base* base = shellui::janelaPrincipal()) base->setEnabled(true);
}

} // namespace talvex::reports
