#pragma once
// The calendar that drops down under a date field, and the date field of the combo kind.
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "Dialogos_Entrada.h"

class QCalendarWidget;
class QPushButton;

class TMyCalendar : public QDialog {
  Q_OBJECT
 public:
  explicit TMyCalendar(QWidget* parent = nullptr);

  QPushButton* OkButton;  // the default button: Enter closes with OK
  QPushButton* CancelButton;
  QComboBox* MonthCombo;
  QComboBox* YearCombo;
  QCalendarWidget* Calendar1;
  // The date shown and chosen.
  QDate DateVal;

  // What the window does when it is shown and then activated.
  void FormShow();
  void FormActivate();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void Mueve_Calendario(int anio, int mes);
  void Calendar1Change();
  bool actualizando_ = false;
};

// A date field of the combo kind: its drop-down opens the calendar.
class TEditFecha : public QComboBox {
  Q_OBJECT
 public:
  explicit TEditFecha(QWidget* parent = nullptr);
  // The date of the text; the zero date (and ok false) when the text is not a valid date.
  QDate Fecha(bool* ok = nullptr) const;
  void Fecha(const QDate& fecha);
  void showPopup() override;
  // Never narrower than a whole "dd/MM/yyyy" date in the field's font, with its frame and button.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Binds the field to a field of a memory table's current row (null or an empty name: unbound).
  // A bound field shows that field's date, and the calendar writes the date chosen into it.
  void Enlaza(TTablaMemoria* tabla, const QString& sCampo);
  const TCampo_Enlazado& Enlace() const { return enlace_; }
  // Shows the bound field's date again.
  void Refresca();

 private:
  int Ancho_Fecha_Entera() const;
  TCampo_Enlazado enlace_;
  QMetaObject::Connection cambio_;
};

// Where the calendar goes for a field (its corners in screen coordinates) on a screen of the size given.
QPoint Posicion_Calendario(const QRect& campo, const QSize& pantalla, const QSize& calendario);

// Drops the calendar under the field; true when the user chose a date, which goes into the
// bound dataset field of a bound TEditFecha and into the field's text.
bool Dialogo_Calendario(QComboBox* campo);

// Answers the calendar requests of the dialog seam with this form.
void Registra_Frm_Calendario();
