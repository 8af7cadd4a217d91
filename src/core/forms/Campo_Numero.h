#pragma once
// The number field of the entry screens: a line edit with the field's picture whose text is read
// by the strict reader (Lector_Numero.h) with the same picture and separators. In a field with
// decimals either "." or "," types the decimal separator; in one without decimals both keys type
// themselves. Nothing typed is dropped: a text the reader cannot take stays as typed, marked
// invalid with its notice, and is never taken as a number (the screen refuses it when it is
// read). While it has the focus it shows its edit form (no thousands separators, "1500000,5");
// grouped only when it is not being edited.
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
  // The strict reading of the text.
  TLectura_Numero Lectura() const;
  // Shows a value: in its edit form while the field has the focus, else grouped by the picture.
  void Muestra(double fValor);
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

 private:
  void Reformatea(bool bEdicion);
  // Marks the text invalid (red, its notice as hint) or clears the mark.
  void Marca();

  QString mascara_diseno_;
  QString mascara_;
  TSeparadores sep_;
  bool invalido_ = false;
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
