#include "Campo_Numero.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

TCampo_Numero::TCampo_Numero(const QString& sMascara, QWidget* parent)
    : TCampo_Numero(sMascara, Separadores_Regionales(), parent) {}

TCampo_Numero::TCampo_Numero(const QString& sMascara, const TSeparadores& sep, QWidget* parent)
    : QLineEdit(parent), mascara_diseno_(sMascara), mascara_(sMascara), sep_(sep) {
  setAlignment(Qt::AlignRight);
  connect(this, &QLineEdit::textChanged, this, [this] { Marca(); });
}

TLectura_Numero TCampo_Numero::Lectura() const { return Lee_Numero_Mascara(text(), mascara_, sep_); }

void TCampo_Numero::Fija_Decimales(int iDecimales) {
  const int diseno = Forma_Mascara(mascara_diseno_).iDecimales;
  const QString mascara = iDecimales < 0 || (diseno >= 0 && iDecimales >= diseno)
                              ? mascara_diseno_
                              : Mascara_Con_Decimales(mascara_diseno_, iDecimales);
  if (mascara == mascara_) return;
  mascara_ = mascara;
  Marca();
}

void TCampo_Numero::Marca() {
  const bool invalido = !Lectura().bOk;
  if (invalido == invalido_ && !invalido) return;
  if (invalido && !invalido_) {
    paleta_ = palette();
    hint_ = toolTip();
  }
  invalido_ = invalido;
  if (invalido) {
    QPalette p = paleta_;
    p.setColor(QPalette::Text, Qt::red);
    setPalette(p);
    setToolTip(Aviso());
  } else {
    setPalette(paleta_);
    setToolTip(hint_);
  }
}

QString TCampo_Numero::Aviso() const {
  if (!invalido_) return {};
  const QString aviso = Aviso_Edicion(text(), mascara_, sep_);
  return aviso.isEmpty() ? Lectura().sError : aviso;
}

QString TCampo_Numero::Etiqueta() const {
  for (const QLabel* l : window()->findChildren<QLabel*>()) {
    if (l->buddy() != this) continue;
    QString t = l->text().remove(QLatin1Char('&')).trimmed();
    while (t.endsWith(QLatin1Char(':'))) t = t.chopped(1).trimmed();
    return t;
  }
  return {};
}

QString TCampo_Numero::Mensaje_Invalido() const {
  QString m = QStringLiteral("¡Valor Ingresado No es válido!\n");
  const QString etiqueta = Etiqueta();
  if (!etiqueta.isEmpty()) m += etiqueta + QStringLiteral(": ");
  const QString aviso = Aviso_Edicion(text(), mascara_, sep_);
  if (!aviso.isEmpty()) return m + QStringLiteral("\"") + text().trimmed() + QStringLiteral("\"\n") + aviso;
  const QString error = Lectura().sError;
  m += error;
  if (!error.contains(QLatin1Char('\n')))
    m += QStringLiteral("\nEscríbalo en la forma ") + Ejemplo_Edicion(mascara_, sep_);
  return m;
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
  // A paste is read as it is written, with the regional separators.
  if (evento->matches(QKeySequence::Paste) && !isReadOnly()) {
    insert(QGuiApplication::clipboard()->text().trimmed());
    evento->accept();
    return;
  }
  // Without decimals the "." and "," keys cannot be the decimal mark: they type themselves.
  const auto cambiado = Forma_Mascara(mascara_).iDecimales != 0 ? Tecla_Decimal(*evento, sep_) : nullptr;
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
