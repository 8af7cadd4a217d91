#pragma once
// The number field of the entry screens: a line edit with the field's picture whose text is read
// by the strict reader (Lector_Numero.h) with the same picture and separators. In a field with
// decimals either "." or "," types the decimal separator; in one without decimals both keys type
// themselves. A decimal mark typed with the thousands key and followed by exactly three digits
// ("1.500" typed where "," is the decimal mark) may be a thousands group: the field does not take
// it. Nothing typed is dropped: a text the field cannot take stays as typed, marked invalid with
// its notice, and is never taken as a number (the screen refuses it when it is read). While it
// has the focus it shows its edit form (no thousands separators, "1500000,5"); grouped only when
// it is not being edited. A read-only field, or a value the field was given to show, is never
// marked.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStyledItemDelegate>
#include <memory>

#include "Lector_Numero.h"

// The key event that types the decimal separator in place of a "." or "," key, or nothing when the
// key types what it says.
std::unique_ptr<QKeyEvent> Tecla_Decimal(const QKeyEvent& evento, const TSeparadores& sep);

class TCampo_Numero : public QLineEdit {
 public:
  // The separators are the regional ones of the start of the run unless given.
  explicit TCampo_Numero(const QString& sMascara, QWidget* parent = nullptr);
  TCampo_Numero(const QString& sMascara, const TSeparadores& sep, QWidget* parent = nullptr);

  const QString& Mascara() const { return mascara_; }
  const TSeparadores& Separadores() const { return sep_; }
  // The picture with this number of decimals (a currency's), never more than it was built with;
  // -1 puts back the picture it was built with. The text stays: one with more decimals is
  // then marked invalid.
  void Fija_Decimales(int iDecimales);
  // What the notices call the figure: "el monto" (the default) or, for rates, quantities and
  // days, "el valor".
  void Fija_Monto(bool bMonto) { monto_ = bMonto; }
  bool Es_Monto() const { return monto_; }
  // A field that takes no thousands separators whatever its picture (a text holding one, as
  // pasted, is marked with the notice of the form it expects).
  void Fija_Sin_Miles(bool bSin_Miles);
  // The strict reading of the text. A value the field was given reads as that value, not as the
  // text that shows it, until the user edits the text (or the picture changes).
  TLectura_Numero Lectura() const;
  // Shows a value: in its edit form while the field has the focus, else grouped by the picture.
  // bComo_Esta: a value with more decimals than the picture takes (a line kept under another
  // currency) shows with them, in the picture it was built with, and the field is marked with the
  // form it takes; otherwise the picture rounds it.
  void Muestra(double fValor, bool bComo_Esta = false);
  // The text cannot be read as a number of the picture.
  bool Invalido() const { return invalido_; }
  // The expected form for the text held, while it is invalid ("Ingrese el monto sin separador de
  // miles: 1500000,50"); empty otherwise.
  QString Aviso() const;
  // The label the field stands beside ("Monto"), when it has one.
  QString Etiqueta() const;
  // The box for an invalid text: "¡Valor Ingresado No es válido!", the field and the expected form.
  QString Mensaje_Invalido() const;

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void changeEvent(QEvent* evento) override;

 private:
  void Reformatea(bool bEdicion);
  // Shows the value as the field's own text (edit form or grouped).
  void Escribe_Propio(double fValor, bool bEdicion);
  // The picture takes the value without rounding it.
  bool Cabe(double fValor) const;
  // Marks the text invalid (red, its notice as hint) or clears the mark.
  void Marca();

  // The decimal mark held was typed with the thousands key.
  bool Marca_De_Miles() const;
  // The expected form for the text held, when a notice can help ("Ingrese el monto sin separador
  // de miles: 1500000,50"); empty otherwise.
  QString Aviso_Texto() const;
  QString Aviso_Sin_Miles() const;

  QString mascara_diseno_;
  QString mascara_;
  TSeparadores sep_;
  bool monto_ = true;
  bool sin_miles_ = false;
  bool invalido_ = false;
  bool marca_miles_ = false;
  bool en_tecla_ = false;
  // The text Muestra wrote and the value it shows, until the text or the picture changes.
  bool propio_ = false;
  bool como_esta_ = false;  // Muestra's value shows whole, past the picture's decimals
  QString texto_propio_;
  double valor_propio_ = 0;
  QPalette paleta_;
  QString hint_;
};

// A grid column of numbers shown in its picture with the run's regional separators: the cell's
// value (its edit role) is formatted here, whatever text the model gives for display.
class TDelegado_Numero final : public QStyledItemDelegate {
 public:
  TDelegado_Numero(const QString& sMascara, QObject* parent = nullptr);
  // The text the cell shows; empty for a null value.
  QString Texto(const QModelIndex& indice) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override;

 private:
  QString mascara_;
  TSeparadores sep_;
};
