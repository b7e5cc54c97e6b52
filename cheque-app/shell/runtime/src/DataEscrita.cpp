// The date box hook; see DataEscrita.h. A day that went down with a key
// typed in another section was moved by the box; the day typed is the one
// the user meant.
#include "talvex/runtime/DataEscrita.h"

#include <QDateEdit>
#include <QKeyEvent>

#include <optional>

namespace talvex {

namespace {

struct Partes {
    int dia = 0, mes = 0, ano = 0;
    QString textoDia, textoMes, textoAno;
};

// The day as the box shows it (what was typed), the month and year of its
// date (the box takes those as soon as they are typed).
std::optional<Partes> partes(const QDateEdit* campo) {
    Partes p;
    bool ok = false;
    p.textoDia = campo->sectionText(QDateTimeEdit::DaySection).trimmed();
    p.dia = p.textoDia.toInt(&ok);
    if (!ok) return std::nullopt;
    p.mes = campo->date().month();
    p.ano = campo->date().year();
    p.textoMes = QString::number(p.mes).rightJustified(2, u'0');
    p.textoAno = QString::number(p.ano);
    return p;
}

// Before each key, the day shown and the date; when the key changes the
// date, the change is checked against them.
class VigiaData : public QObject {
  public:
    VigiaData(QDateEdit* campo, std::function<void(const QString&)> avisa)
        : QObject(campo), campo_(campo), avisa_(std::move(avisa)) {
        QObject::connect(campo, &QDateEdit::dateChanged, this, [this] { verifica(); });
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            antes_ = partes(campo_);
            dataAntes_ = campo_->date();
        }
        return false;
    }

  private:
    void verifica() {
        const auto a = antes_;
        antes_.reset();
        const auto d = partes(campo_);
        // The day typed was not touched, the month or year changed, and the
        // box now shows a smaller day: it moved the day the user typed.
        if (!a || !d || d->dia >= a->dia || (d->mes == a->mes && d->ano == a->ano) ||
            QDate(d->ano, d->mes, a->dia).isValid())
            return;
        campo_->setDate(dataAntes_);
        if (avisa_) avisa_(MensagemDataInexistente(a->textoDia, d->textoMes, d->textoAno));
        campo_->setFocus(Qt::OtherFocusReason);
        campo_->setCurrentSection(QDateTimeEdit::DaySection);
    }

    QDateEdit* campo_;
    std::function<void(const QString&)> avisa_;
    std::optional<Partes> antes_;
    QDate dataAntes_;
};

} // namespace

QString MensagemDataInexistente(const QString& dia, const QString& mes, const QString& ano) {
    return QStringLiteral("A data ") + dia + u'-' + mes + u'-' + ano +
           QStringLiteral(" não existe: esse mês não tem dia ") + dia +
           QStringLiteral(".\nEscreva uma data válida (dia-mês-ano).");
}

void RecusaDataInexistente(QDateEdit* campo, std::function<void(const QString&)> avisa) {
    campo->installEventFilter(new VigiaData(campo, std::move(avisa)));
}

} // namespace talvex
