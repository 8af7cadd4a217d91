#pragma once
// The number field of the entry screens: a line edit with the field's picture that lets through
// only digits, one decimal mark, a sign in front and thousands separators, and in which either
// "." or "," types the decimal separator. What it holds is read by the strict reader
// (Lector_Numero.h) with the same picture and separators, and shown back with them.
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
  // The strict reading of the text.
  TLectura_Numero Lectura() const;
  // Shows a value in the picture.
  void Muestra(double fValor);

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  QString mascara_;
  TSeparadores sep_;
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
