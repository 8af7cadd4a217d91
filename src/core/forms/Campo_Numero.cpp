#include "Campo_Numero.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolTip>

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
    : QLineEdit(parent), mascara_diseno_(sMascara), mascara_(sMascara), sep_(sep) {
  setAlignment(Qt::AlignRight);
  setValidator(new TValidador_Numero(sMascara, sep, this));
}

TLectura_Numero TCampo_Numero::Lectura() const { return Lee_Numero_Mascara(text(), mascara_, sep_); }

void TCampo_Numero::Fija_Decimales(int iDecimales) {
  const int diseno = Forma_Mascara(mascara_diseno_).iDecimales;
  const QString mascara = iDecimales < 0 || (diseno >= 0 && iDecimales >= diseno)
                              ? mascara_diseno_
                              : Mascara_Con_Decimales(mascara_diseno_, iDecimales);
  if (mascara == mascara_) return;
  mascara_ = mascara;
  const QValidator* previo = validator();
  setValidator(new TValidador_Numero(mascara_, sep_, this));
  delete previo;
}

void TCampo_Numero::Muestra(double fValor) {
  setText(hasFocus() && !isReadOnly() ? Muestra_Numero_Edicion(fValor, mascara_, sep_)
                                      : Muestra_Numero_Mascara(fValor, mascara_, sep_));
}

void TCampo_Numero::Reformatea(bool bEdicion) {
  if (text().trimmed().isEmpty()) return;
  const TLectura_Numero l = Lectura();
  if (!l.bOk) return;  // left as typed, for the user to mend
  const QString texto =
      bEdicion ? Muestra_Numero_Edicion(l.fValor, mascara_, sep_) : Muestra_Numero_Mascara(l.fValor, mascara_, sep_);
  if (texto != text()) setText(texto);
}

void TCampo_Numero::focusInEvent(QFocusEvent* evento) {
  if (!isReadOnly() && evento->reason() != Qt::PopupFocusReason) Reformatea(true);
  QLineEdit::focusInEvent(evento);
}

void TCampo_Numero::focusOutEvent(QFocusEvent* evento) {
  QLineEdit::focusOutEvent(evento);
  if (evento->reason() != Qt::PopupFocusReason) Reformatea(false);
}

QString TCampo_Numero::Con_Inserto(const QString& sInserto) const {
  QString t = text();
  int desde = cursorPosition(), largo = 0;
  if (hasSelectedText()) {
    desde = selectionStart();
    largo = selectedText().size();
  }
  return t.replace(desde, largo, sInserto);
}

bool TCampo_Numero::Rechaza(const QString& sInserto) {
  if (sInserto.isEmpty() || isReadOnly()) return false;
  QString candidato = Con_Inserto(sInserto);
  int posicion = 0;
  if (validator()->validate(candidato, posicion) != QValidator::Invalid) return false;
  const QString aviso = Aviso_Edicion(candidato, mascara_, sep_);
  if (aviso.isEmpty()) return false;  // the field refuses it as any line edit would
  aviso_ = aviso;
  ++rechazos_;
  QToolTip::showText(mapToGlobal(cursorRect().bottomLeft()), aviso_, this);
  return true;
}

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
  const auto cambiado = Tecla_Decimal(*evento, sep_);
  QKeyEvent* tecla = cambiado ? cambiado.get() : evento;
  const bool pegado = evento->matches(QKeySequence::Paste);
  const QString inserto = pegado                      ? QGuiApplication::clipboard()->text().trimmed()
                          : tecla->text().size() == 1 ? tecla->text()
                                                      : QString();
  if ((pegado || (!inserto.isEmpty() && inserto.front().isPrint())) && Rechaza(inserto)) {
    evento->accept();
    return;
  }
  if (cambiado) {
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
