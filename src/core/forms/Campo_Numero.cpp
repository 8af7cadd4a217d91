/*
 * Keeps a number and the text that shows it in step while the user types, pastes or moves the
 * focus. Muestra stores a value with the text written for it, and Lectura returns that value until
 * an edit or a new picture clears propio_; after that the text itself is parsed. Key presses, text
 * changes and changes of the field's settings end in Marca, which compares the reading with the
 * picture and paints or clears the invalid state. Reformatea switches between edit and grouped
 * form as the focus comes and goes.
 */
#include "Campo_Numero.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScopedValueRollback>

TCampo_Numero::TCampo_Numero(const QString& sMascara, QWidget* parent)
    : TCampo_Numero(sMascara, Separadores_Regionales(), parent) {}

// The picture is kept twice: mascara_diseno_ stays as built, while mascara_ is the one in force
// and may hold fewer decimals.
TCampo_Numero::TCampo_Numero(const QString& sMascara, const TSeparadores& sep, QWidget* parent)
    : QLineEdit(parent), mascara_diseno_(sMascara), mascara_(sMascara), sep_(sep) {
  setAlignment(Qt::AlignRight);
  // A text the user edits is read as typed, even when it reads as what was shown ("2" typed
  // over the "2" that shows 1,5).
  connect(this, &QLineEdit::textEdited, this, [this] { propio_ = false; });
  // Escribe_Propio's own setText also arrives here, but the text then equals texto_propio_ and the
  // value stays. Another text set from code differs and drops it.
  connect(this, &QLineEdit::textChanged, this, [this] {
    // A text set or cleared from outside holds no mark typed with the thousands key.
    if (!en_tecla_) marca_miles_ = false;
    if (propio_ && text() != texto_propio_) propio_ = false;
    Marca();
  });
}

bool TCampo_Numero::Marca_De_Miles() const { return marca_miles_ && text().contains(sep_.decimal); }

TLectura_Numero TCampo_Numero::Lectura() const {
  // A value given to show is that value until the user edits the text: the text may show it
  // rounded to the picture ("2" for 1,5 without decimals) or past its digits (a total).
  if (propio_) {
    TLectura_Numero l;
    l.bOk = true;
    l.fValor = valor_propio_;
    return l;
  }
  TLectura_Numero l = Lee_Numero_Mascara(text(), mascara_, sep_);
  // "1.500" typed where "." is the thousands mark: a thousands group, or one and a half?
  if (l.bOk && Marca_De_Miles() && Parece_Grupo_De_Miles(text(), sep_)) {
    // The result starts afresh, so the number just read does not go out beside the notice.
    l = {};
    l.sError = Aviso_Edicion(text(), mascara_, sep_, monto_, true);
  } else if (l.bOk && sin_miles_ && text().contains(sep_.miles)) {
    l = {};
    l.sError = Aviso_Sin_Miles();
  }
  return l;
}

QString TCampo_Numero::Aviso_Sin_Miles() const {
  return (monto_ ? QStringLiteral("Ingrese el monto") : QStringLiteral("Ingrese el valor")) +
         QStringLiteral(" sin separador de miles: ") + Ejemplo_Edicion(mascara_, sep_);
}

QString TCampo_Numero::Aviso_Texto() const {
  const QString aviso = Aviso_Edicion(text(), mascara_, sep_, monto_, Marca_De_Miles());
  if (aviso.isEmpty() && sin_miles_ && text().contains(sep_.miles)) return Aviso_Sin_Miles();
  return aviso;
}

void TCampo_Numero::Fija_Sin_Miles(bool bSin_Miles) {
  sin_miles_ = bSin_Miles;
  Marca();
}

// A picture built with 2 decimals is narrowed for 0 or 1; for 2, 5 or -1 the built one is used. If
// the built picture's count is negative, there is no limit to compare with and the number asked
// for is applied.
void TCampo_Numero::Fija_Decimales(int iDecimales) {
  const int diseno = Forma_Mascara(mascara_diseno_).iDecimales;
  const QString mascara = iDecimales < 0 || (diseno >= 0 && iDecimales >= diseno)
                              ? mascara_diseno_
                              : Mascara_Con_Decimales(mascara_diseno_, iDecimales);
  // Asking again for the picture in force leaves a shown value as it was, with its hidden
  // decimals.
  if (mascara == mascara_) return;
  mascara_ = mascara;
  propio_ = false;
  Marca();
}

// Writes the value in the built picture and reads it back in the one in force. With 2 decimals
// built and 0 in force, 1,5 is refused and 2 fits.
bool TCampo_Numero::Cabe(double fValor) const {
  return Lee_Numero_Mascara(Muestra_Numero_Edicion(fValor, mascara_diseno_, sep_), mascara_, sep_).bOk;
}

void TCampo_Numero::Marca() {
  // A value shown whole past the picture's decimals reads as itself, yet the picture refuses it.
  const bool invalido = !isReadOnly() && (!Lectura().bOk || (propio_ && como_esta_ && !Cabe(valor_propio_)));
  // A field that stays invalid goes on, because its notice may change with each key.
  if (invalido == invalido_ && !invalido) return;
  // The look is saved only on the way into the invalid state; saving it again later would keep the
  // red as the normal colour.
  if (invalido && !invalido_) {
    paleta_ = palette();
    hint_ = toolTip();
  }
  // Set before the hint is written: Aviso answers empty while this flag is false.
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
  const QString aviso = Aviso_Texto();
  return aviso.isEmpty() ? Lectura().sError : aviso;
}

// Finds the label through its buddy link, so a label without one is not seen. "&Monto :" gives
// "Monto": the ampersand goes first, then the colon and the space before it.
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
  const QString aviso = Aviso_Texto();
  if (!aviso.isEmpty()) return m + QStringLiteral("\"") + text().trimmed() + QStringLiteral("\"\n") + aviso;
  const QString error = Lectura().sError;
  m += error;
  // An error that already has a second line goes as it is; a one-line error gets an example of the
  // form.
  if (!error.contains(QLatin1Char('\n')))
    m += QStringLiteral("\nEscríbalo en la forma ") + Ejemplo_Edicion(mascara_, sep_);
  return m;
}

// como_esta_ is stored first because both the choice of picture and the marking read it.
void TCampo_Numero::Muestra(double fValor, bool bComo_Esta) {
  como_esta_ = bComo_Esta;
  Escribe_Propio(fValor, hasFocus() && !isReadOnly());
}

void TCampo_Numero::Escribe_Propio(double fValor, bool bEdicion) {
  const QString& mascara = como_esta_ && !Cabe(fValor) ? mascara_diseno_ : mascara_;
  // The text, the value and the flag are in place before setText, whose textChanged handler
  // compares them at once.
  texto_propio_ =
      bEdicion ? Muestra_Numero_Edicion(fValor, mascara, sep_) : Muestra_Numero_Mascara(fValor, mascara, sep_);
  valor_propio_ = fValor;
  propio_ = true;
  setText(texto_propio_);
  // Needed even after setText, which emits no change when the text is the same although the value
  // may differ.
  Marca();
}

void TCampo_Numero::Reformatea(bool bEdicion) {
  if (text().trimmed().isEmpty()) return;
  // Rewritten from the stored value, not from the text: 1,5 shown as "2" is still 1,5 after the
  // focus comes and goes.
  if (propio_) {
    Escribe_Propio(valor_propio_, bEdicion);
    return;
  }
  const TLectura_Numero l = Lectura();
  if (!l.bOk) return;  // left as typed, for the user to mend
  const QString texto =
      bEdicion ? Muestra_Numero_Edicion(l.fValor, mascara_, sep_) : Muestra_Numero_Mascara(l.fValor, mascara_, sep_);
  // An equal text is not set again, since setText moves the cursor and clears the undo history.
  if (texto != text()) setText(texto);
}

void TCampo_Numero::changeEvent(QEvent* evento) {
  QLineEdit::changeEvent(evento);
  if (evento->type() == QEvent::ReadOnlyChange) Marca();
}

void TCampo_Numero::focusInEvent(QFocusEvent* evento) {
  // Done before the base class, which may select the whole text on a Tab; a later setText would
  // lose that selection. A popup such as the context menu does not count as leaving or entering
  // the field.
  if (!isReadOnly() && evento->reason() != Qt::PopupFocusReason) Reformatea(true);
  QLineEdit::focusInEvent(evento);
}

void TCampo_Numero::focusOutEvent(QFocusEvent* evento) {
  // The base class emits editingFinished here, so its handlers still find the edit form.
  QLineEdit::focusOutEvent(evento);
  if (evento->reason() != Qt::PopupFocusReason) Reformatea(false);
}

// With "," as the decimal mark, a "." key becomes a "," event with the same modifiers and repeat
// data. Keys that carry no text, or more than one character, give null.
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
  // While a key is handled, textChanged must not clear marca_miles_; the flag goes back to its
  // former value on every exit.
  QScopedValueRollback<bool> tecla(en_tecla_, true);
  if (evento->matches(QKeySequence::Paste) && !isReadOnly()) {
    // A paste is read as it is written, with the regional separators.
    const QString pegado = QGuiApplication::clipboard()->text().trimmed();
    if (pegado.contains(sep_.decimal)) marca_miles_ = false;
    insert(pegado);
    evento->accept();
  } else if (Forma_Mascara(mascara_).iDecimales == 0) {
    // Without decimals the "." and "," keys cannot be the decimal mark: they type themselves.
    QLineEdit::keyPressEvent(evento);
  } else if (const auto cambiado = Tecla_Decimal(*evento, sep_)) {
    // The thousands key types the decimal mark, and the field remembers it did.
    if (evento->text() == QString(sep_.miles)) marca_miles_ = true;
    QLineEdit::keyPressEvent(cambiado.get());
    // The field saw the substitute event, so its answer is copied to the real one; Qt offers an
    // ignored key to the parent widget.
    evento->setAccepted(cambiado->isAccepted());
  } else {
    if (evento->text() == QString(sep_.decimal)) marca_miles_ = false;
    QLineEdit::keyPressEvent(evento);
  }
  // Once the decimal mark is deleted, how it was typed no longer matters. Marca runs again because
  // marca_miles_ may have changed after the text did.
  if (!text().contains(sep_.decimal)) marca_miles_ = false;
  Marca();
}

TDelegado_Numero::TDelegado_Numero(const QString& sMascara, QObject* parent)
    : QStyledItemDelegate(parent), mascara_(sMascara), sep_(Separadores_Regionales()) {}

QString TDelegado_Numero::Texto(const QModelIndex& indice) const {
  const QVariant v = indice.data(Qt::EditRole);
  // Without this test a null would convert to 0 and show as a number.
  if (v.isNull() || !v.isValid()) return {};
  return Muestra_Numero_Mascara(v.toDouble(), mascara_, sep_);
}

void TDelegado_Numero::initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const {
  // The base class fills the text from the display role, so the formatted one is put in after it.
  QStyledItemDelegate::initStyleOption(opcion, indice);
  opcion->text = Texto(indice);
}
