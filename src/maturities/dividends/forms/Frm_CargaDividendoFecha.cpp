/*
 * Runs a dividend file through two passes of Carga, first the validation and then the load. Each
 * pass takes the fields from Parametros, locks the screen with Ocupado, runs, puts back the file
 * name the engine may have changed and unlocks. Whether "&Carga" is enabled is the engine's answer
 * for the current fields, and an edit to one of them drops the validation through Cambio_Campo.
 * The flag ocupado_ ties these together: while it is set, changes made by the pass itself do not
 * count as edits.
 */
#include "Frm_CargaDividendoFecha.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "Dialogos.h"
#include "Frm_ReportErrores.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"

namespace {
const QString kCaption = QStringLiteral("Carga Dividendo con Fecha de Pago");
const QString kTitulo_Errores = QStringLiteral("ERRORES EN CARGA DE DIVIDENDOS");
const QString kTitulo_Sin_Errores = QStringLiteral("ARCHIVO SIN ERRORES, CARGA DE DIVIDENDOS");

}  // namespace

TFrmCargaDividendoFecha::TFrmCargaDividendoFecha(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCargaDividendoFecha"));
  setWindowTitle(kCaption);
  resize(600, 208);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);

  FilenameEdit = new QLineEdit(this);
  FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
  BtnArchivo = new QToolButton(this);
  BtnArchivo->setObjectName(QStringLiteral("BtnArchivo"));
  BtnArchivo->setText(QStringLiteral("..."));
  g->addWidget(new QLabel(QStringLiteral("Archivo Lectura :"), this), 0, 0);
  g->addWidget(FilenameEdit, 0, 1);
  g->addWidget(BtnArchivo, 0, 2);
  fnro_eliminar = new QLineEdit(this);
  fnro_eliminar->setObjectName(QStringLiteral("fnro_eliminar"));
  g->addWidget(new QLabel(QStringLiteral("Posición a Eliminar en Nemotecnico:"), this), 1, 0);
  g->addWidget(fnro_eliminar, 1, 1);

  RG_Archivo = new QGroupBox(QStringLiteral("Tipo Archivo a Cargar"), this);
  RG_Archivo->setObjectName(QStringLiteral("RG_Archivo"));
  auto* items = new QHBoxLayout(RG_Archivo);
  Grupo_Archivo = new QButtonGroup(RG_Archivo);
  // The button ids are the enum's values, which Parametros compares with checkedId, so the order
  // of the buttons on screen does not matter.
  for (const auto& [id, texto] : {std::pair{int(TTipo_Archivo_Fecha::CSV), QStringLiteral("CSV")},
                                  std::pair{int(TTipo_Archivo_Fecha::Plano), QStringLiteral("Plano")}}) {
    auto* r = new QRadioButton(texto, RG_Archivo);
    r->setObjectName(QStringLiteral("RG_Archivo_") + texto);
    Grupo_Archivo->addButton(r, id);
    items->addWidget(r);
  }
  // Checked before the signals are connected below, so this default does not count as an edit.
  Grupo_Archivo->button(int(TTipo_Archivo_Fecha::Plano))->setChecked(true);
  g->addWidget(RG_Archivo, 2, 0, 1, 3);

  Lbl_Registro = new QLabel(this);
  Lbl_Registro->setObjectName(QStringLiteral("Lbl_Registro"));
  raiz->addWidget(Lbl_Registro);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  SpeedButton1 = Boton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&Validar Archivo"));
  BTN_Errores = Boton(this, QStringLiteral("BTN_Errores"), QStringLiteral("&Errores"));
  BtnGenera = Boton(this, QStringLiteral("BtnGenera"), QStringLiteral("&Carga"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {SpeedButton1, BTN_Errores, BtnGenera, BTN_Salir}) botones->addWidget(b);
  // Nothing has been validated yet, so there is nothing to load and no error to list.
  BTN_Errores->setEnabled(false);
  BtnGenera->setEnabled(false);

  // Running the message loop here lets clicks and keys in during a pass, which is why Ocupado has
  // to disable the controls before the engine starts.
  Carga.Muestra_Registro = [this](const QString& s) {
    Lbl_Registro->setText(s);
    // The engine calls this inside the load only once its transaction has ended.
    QApplication::processEvents();
  };
  connect(BtnArchivo, &QToolButton::clicked, this, [this] { Elige_Archivo(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(BtnGenera, &QPushButton::clicked, this, [this] { BtnGeneraClick(); });
  connect(BTN_Errores, &QPushButton::clicked, this, [this] { BTN_ErroresClick(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] {
    // Inside the MDI area the window the user sees is the QMdiSubWindow around this form, so that
    // one is closed. The cast gives null when the form stands alone, and then the form closes
    // itself.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  connect(FilenameEdit, &QLineEdit::textChanged, this, [this] { Cambio_Campo(); });
  connect(fnro_eliminar, &QLineEdit::textChanged, this, [this] { Cambio_Campo(); });
  // Moving the choice fires this signal twice, once for the button released and once for the one
  // checked; only the second is taken.
  connect(Grupo_Archivo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
    if (marcado) Cambio_Campo();
  });
}

void TFrmCargaDividendoFecha::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // A spontaneous show comes from the window system, such as a restore after minimizing, and must
  // not empty the error list the user is working with.
  if (!evento->spontaneous()) Carga.Reinicia_Errores();
}

TParametros_Carga_Fecha TFrmCargaDividendoFecha::Parametros() const {
  TParametros_Carga_Fecha p;
  p.sArchivo = FilenameEdit->text();
  p.sPosicion = fnro_eliminar->text();
  p.tipo = Grupo_Archivo->checkedId() == int(TTipo_Archivo_Fecha::CSV) ? TTipo_Archivo_Fecha::CSV
                                                                       : TTipo_Archivo_Fecha::Plano;
  return p;
}

void TFrmCargaDividendoFecha::Elige_Archivo() {
  const QString s = Dialogos().Elegir_Archivo_Abrir(QStringLiteral("Archivo Lectura"), QString(),
                                                    QStringLiteral("Todos los archivos|*.*"));
  // An empty name means no choice and keeps the field. A different name fires textChanged, so the
  // new file has to be validated again.
  if (!s.isEmpty()) FilenameEdit->setText(s);
}

// Any change of a field the validation depends on forgets it.
void TFrmCargaDividendoFecha::Cambio_Campo() {
  // During a pass the only expected change is the file name written back by the click handlers,
  // and forgetting the validation for it would undo the pass just made.
  if (ocupado_) return;
  Carga.Invalida();
  BtnGenera->setEnabled(false);
}

// While a pass runs (the validation repaints between lines) nothing else may start.
void TFrmCargaDividendoFecha::Ocupado(bool b) {
  // Set before the controls are touched and cleared before "&Carga" is worked out again.
  ocupado_ = b;
  for (QWidget* w :
       {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(BtnArchivo), static_cast<QWidget*>(FilenameEdit),
        static_cast<QWidget*>(fnro_eliminar), static_cast<QWidget*>(RG_Archivo), static_cast<QWidget*>(BTN_Salir)})
    w->setEnabled(!b);
  if (b) {
    BtnGenera->setEnabled(false);
    return;
  }
  // The engine is asked with the fields as they stand now, so the file name must already be back
  // in its field when this runs.
  BtnGenera->setEnabled(Carga.Carga_Habilitada(Parametros()));
}

void TFrmCargaDividendoFecha::SpeedButton1Click() {
  TParametros_Carga_Fecha p = Parametros();
  Ocupado(true);
  const TResultado_Carga_Fecha r = Carga.Validar(p);
  // "Plano" gives the file name back without quotes; the validation was made on it.
  if (p.sArchivo != FilenameEdit->text()) FilenameEdit->setText(p.sArchivo);
  Ocupado(false);
  if (r == TResultado_Carga_Fecha::Rechazado) {
    // The focus is set after the unlock because a disabled field cannot take it.
    FilenameEdit->setFocus();
    return;
  }
  // Errors only enable the button, and the user opens the list; a clean file opens its report at
  // once.
  if (r == TResultado_Carga_Fecha::Con_Errores) BTN_Errores->setEnabled(true);
  if (r == TResultado_Carga_Fecha::Sin_Errores) Muestra_Errores_Carga(0);
}

void TFrmCargaDividendoFecha::BtnGeneraClick() {
  TParametros_Carga_Fecha p = Parametros();
  Ocupado(true);
  const TResultado_Carga_Fecha r = Carga.Cargar(p);
  if (p.sArchivo != FilenameEdit->text()) FilenameEdit->setText(p.sArchivo);
  // Unlocking asks the engine again, so whether the same file may be loaded a second time is
  // decided there and not here.
  Ocupado(false);
  if (r == TResultado_Carga_Fecha::Rechazado) FilenameEdit->setFocus();
}

void TFrmCargaDividendoFecha::Muestra_Errores_Carga(int iFlag) {
  // The report gets a table built anew on each call from the engine's current list, so it cannot
  // show errors of an earlier pass.
  TTablaMemoria errores;
  errores.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 60);
  errores.Agrega_Campo(QStringLiteral("Error"), TTipoCampo::Texto, 200);
  for (const TFila_Error_Carga& e : Carga.Errores()) {
    errores.Append();
    errores.FieldByName(QStringLiteral("Modulo")).AsString(e.Modulo);
    errores.FieldByName(QStringLiteral("Error")).AsString(e.Error);
  }
  TFrmReportErrores lista(this);
  lista.Copia_Errores(errores);
  // The flag picks only the title; the rows are the same for both values.
  lista.Muestra(iFlag == 1 ? kTitulo_Errores : kTitulo_Sin_Errores, this);
}

// Nothing in this code registers the screen on its own, so this must be called before a menu
// option can open it by that name.
void Registra_Pantalla_Carga_Dividendo_Fecha() {
  Registra_Pantalla_De<TFrmCargaDividendoFecha>(QStringLiteral("FrmCargaDividendoFecha"));
}
