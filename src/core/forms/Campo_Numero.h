#pragma once
// The number field of the entry screens: a line edit with the field's picture that lets through
// only digits, one decimal mark, a sign in front and thousands separators, and in which either
// "." or "," types the decimal separator. What it holds is read by the strict reader
// (Lector_Numero.h) with the same picture and separators. While it has the focus it shows its
// edit form (no thousands separators, "1500000,5"); grouped only when it is not being edited.
// A key that would give a second decimal mark, a digit past the decimals or too many integer
// digits is refused where it is typed, with a short notice of the expected form.
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QValidator>
#include <memory>

#include "Lector_Numero.h"

// The key event that types the decimal separator in place of a "." or "," key, or nothing when the
// key types what it says.
std::unique_ptr<QKeyEvent> Tecla_Decimal(const QKeyEvent& evento, const TSeparadores& sep);

class TValidador_Numero final : public QValidator {
 public:
  TValidador_Numero(const QString& sMascara, const TSeparadores& sep, QObject* parent = nullptr);
  State validate(QString& sTexto, int& iPosicion) const override;

 private:
  QString mascara_;
  TForma_Numero forma_;
  TSeparadores sep_;
};

class TCampo_Numero : public QLineEdit {
 public:
  // The separators are the regional ones of the start of the run unless given.
  explicit TCampo_Numero(const QString& sMascara, QWidget* parent = nullptr);
  TCampo_Numero(const QString& sMascara, const TSeparadores& sep, QWidget* parent = nullptr);

  const QString& Mascara() const { return mascara_; }
  const TSeparadores& Separadores() const { return sep_; }
  // The picture with this number of decimals (a currency's), never more than it was built with;
  // -1 puts back the picture it was built with. The text stays: one with more decimals is
  // refused by the reader when it is taken.
  void Fija_Decimales(int iDecimales);
  // The strict reading of the text.
  TLectura_Numero Lectura() const;
  // Shows a value: in its edit form while the field has the focus, else grouped by the picture.
  void Muestra(double fValor);
  // The notice of the last key refused ("Ingrese el monto sin separador de miles: 1500000,50").
  const QString& Aviso() const { return aviso_; }
  // How many keys it has refused with a notice.
  int Rechazos() const { return rechazos_; }

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;

 private:
  // The text the field would hold with `sInserto` typed or pasted at the cursor.
  QString Con_Inserto(const QString& sInserto) const;
  // Refuses the insert with a notice when the picture cannot take it; true when refused.
  bool Rechaza(const QString& sInserto);
  void Reformatea(bool bEdicion);

  QString mascara_diseno_;
  QString mascara_;
  TSeparadores sep_;
  QString aviso_;
  int rechazos_ = 0;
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
