#include "Campo_Numero.h"

#include <QKeyEvent>

TValidador_Numero::TValidador_Numero(const QString& sMascara, const TSeparadores& sep, QObject* parent)
    : QValidator(parent), mascara_(sMascara), forma_(Forma_Mascara(sMascara)), sep_(sep) {}

QValidator::State TValidador_Numero::validate(QString& sTexto, int& /*iPosicion*/) const {
  bool decimal = false;
  int enteros = 0, decimales = 0;  // leading zeros are no integer digits
  for (qsizetype i = 0; i < sTexto.size(); ++i) {
    const QChar c = sTexto[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      if (decimal)
        ++decimales;
      else if (enteros > 0 || c != QLatin1Char('0'))
        ++enteros;
    } else if (c == sep_.decimal) {
      if (decimal || forma_.iDecimales == 0) return Invalid;
      decimal = true;
    } else if (c == sep_.miles) {
      if (decimal || !forma_.bMiles) return Invalid;
    } else if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
      if (i != 0) return Invalid;
    } else {
      return Invalid;
    }
  }
  if (forma_.iEnteros >= 0 && enteros > forma_.iEnteros) return Invalid;
  if (forma_.iDecimales >= 0 && decimales > forma_.iDecimales) return Invalid;
  // Thousands separators still being placed ("1,23") are not yet a number.
  return Lee_Numero_Mascara(sTexto, mascara_, sep_).bOk ? Acceptable : Intermediate;
}

TCampo_Numero::TCampo_Numero(const QString& sMascara, QWidget* parent)
    : TCampo_Numero(sMascara, Separadores_Regionales(), parent) {}

TCampo_Numero::TCampo_Numero(const QString& sMascara, const TSeparadores& sep, QWidget* parent)
    : QLineEdit(parent), mascara_(sMascara), sep_(sep) {
  setAlignment(Qt::AlignRight);
  setValidator(new TValidador_Numero(sMascara, sep, this));
}

TLectura_Numero TCampo_Numero::Lectura() const { return Lee_Numero_Mascara(text(), mascara_, sep_); }

void TCampo_Numero::Muestra(double fValor) { setText(Muestra_Numero_Mascara(fValor, mascara_, sep_)); }

std::unique_ptr<QKeyEvent> Tecla_Decimal(const QKeyEvent& evento, const TSeparadores& sep) {
  const QString texto = evento.text();
  if (texto.size() != 1) return nullptr;
  const QChar c = Tecla_Numero(texto.front(), sep);
  if (c == texto.front()) return nullptr;
  const int tecla = c == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_Period;
  return std::make_unique<QKeyEvent>(evento.type(), tecla, evento.modifiers(), QString(c), evento.isAutoRepeat(),
                                     static_cast<quint16>(evento.count()));
}

void TCampo_Numero::keyPressEvent(QKeyEvent* evento) {
  if (const auto cambiado = Tecla_Decimal(*evento, sep_)) {
    QLineEdit::keyPressEvent(cambiado.get());
    evento->setAccepted(cambiado->isAccepted());
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

TDelegado_Numero::TDelegado_Numero(const QString& sMascara, QObject* parent)
    : QStyledItemDelegate(parent), mascara_(sMascara), sep_(Separadores_Regionales()) {}

QString TDelegado_Numero::Texto(const QModelIndex& indice) const {
  const QVariant v = indice.data(Qt::EditRole);
  if (v.isNull() || !v.isValid()) return {};
  return Muestra_Numero_Mascara(v.toDouble(), mascara_, sep_);
}

void TDelegado_Numero::initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const {
  QStyledItemDelegate::initStyleOption(opcion, indice);
  opcion->text = Texto(indice);
}
