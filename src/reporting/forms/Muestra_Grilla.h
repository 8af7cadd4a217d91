#pragma once
// Any dataset as a read-only grid in a small modal window, with column titles and number masks
// chosen by the caller.
#include <QDialog>
#include <QString>
#include <QVariantList>

#include "Tabla_Memoria.h"

class QPushButton;
class QTableView;
class QWidget;
class TQuery;

// Column settings by field position from 0: a title ("~" breaks it into two lines) and the mask
// of a floating-point field. An empty element, or one past the end, keeps the field's own.
struct TRegArrayGrilla {
  QVariantList sLabel;
  QVariantList sMask;
};

class TFrm_Muestra_Grilla : public QDialog {
  Q_OBJECT
 public:
  explicit TFrm_Muestra_Grilla(QWidget* padre = nullptr);

  TTablaMemoria T_General;
  QTableView* Grilla_Detalle;
  QWidget* Panel_Botones;
  QPushButton* Btn_Aceptar;
};

// The window shown by Muestra_Grilla while it is open; null otherwise.
extern TFrm_Muestra_Grilla* Frm_Muestra_Grilla;

// Copies the rows into the window's table and shows it modally, width pixels wide. A copy that
// fails or holds no rows shows nothing; a mask on a field that is not floating point shows the
// error box and no window.
void Muestra_Grilla(const TQuery& dataset, const QString& caption, int width, const TRegArrayGrilla& columnas);
void Muestra_Grilla(const TTablaMemoria& dataset, const QString& caption, int width, const TRegArrayGrilla& columnas);
