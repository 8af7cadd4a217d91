/*
 * Gathers the parameters of the treasury book and opens the two windows that use them: the
 * calculation and the payments viewer. Campos copies the controls, TLibro_Tesoreria checks them
 * and turns them into a TParametros_Libro, and only when that succeeds are the dates stored and a
 * window shown. Each press of the process button makes a new calculation window, whereas the
 * viewer is reused while it is open. Closing the form removes the instrument choice kept for this
 * run.
 */
#include "FrmLibroTesoreria.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "Controles_Libro.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "FrmLibroPagos.h"
#include "Frm_Calendario.h"
#include "Frm_Observacion.h"
#include "Libro_calculo_Pagos.h"
#include "Mensajes.h"
#include "Menu_Tesoreria.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"
#include "Seleccion_Datos.h"

namespace {
// A window of the main window's MDI area at its top left, or, without one, a window of its own.
void Muestra_Hija(QWidget* w, QSize tamano = {}) {
  // A default QSize is invalid, so leaving out the size keeps the one the window already has.
  if (frmTesoreria) {
    QMdiSubWindow* sub = frmTesoreria->Hace_MDIChild(w);
    if (tamano.isValid()) sub->resize(tamano);
    sub->move(0, 0);
    sub->show();
    return;
  }
  // Without a main window nothing else owns the widget, so it deletes itself on closing.
  w->setAttribute(Qt::WA_DeleteOnClose);
  if (tamano.isValid()) w->resize(tamano);
  w->show();
}
}  // namespace

TFrm_LibroTesoreria::TFrm_LibroTesoreria(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frm_LibroTesoreria"));
  setWindowTitle(TLibro_Tesoreria::kCaption);
  T_Carteras.Agrega_Campo(QStringLiteral("Cod_Cartera"), TTipoCampo::Texto, 10, QStringLiteral("Código Cartera"));
  T_Carteras.Agrega_Campo(QStringLiteral("Cod_Empresa"), TTipoCampo::Texto, 10, QStringLiteral("Empresa"));
  T_Carteras.Agrega_Campo(QStringLiteral("Descripcion"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  // The combo takes the first declared column, Cod_Cartera, as its code.
  Combo_Cartera = Combo_Lista_Libro(this, QStringLiteral("Combo_Cartera"), T_Carteras, 10);
  Mayusculas_Libro(Combo_Cartera);
  CheckBoxConsolida = Casilla_Libro(this, QStringLiteral("CheckBoxConsolida"), QStringLiteral("Carteras"));
  Chk_Instrumentos = Casilla_Libro(this, QStringLiteral("Chk_Instrumentos"), QStringLiteral("Instrumentos"));
  g->addWidget(new QLabel(QStringLiteral("Cartera :"), this), 0, 0);
  g->addWidget(Combo_Cartera, 0, 1);
  g->addWidget(CheckBoxConsolida, 0, 2);
  g->addWidget(Chk_Instrumentos, 1, 2);
  edFecha_Desde = Fecha_Libro(this, QStringLiteral("edFecha_Desde"));
  edFecha_Hasta = Fecha_Libro(this, QStringLiteral("edFecha_Hasta"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Inicial :"), this), 2, 0);
  g->addWidget(edFecha_Desde, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Final :"), this), 3, 0);
  g->addWidget(edFecha_Hasta, 3, 1);
  auto* pagos = new QGroupBox(QStringLiteral(" Pagos en "), this);
  pagos->setObjectName(QStringLiteral("GroupBox1"));
  auto* gp = new QHBoxLayout(pagos);
  CheckBox1 = Casilla_Libro(pagos, QStringLiteral("CheckBox1"), QStringLiteral("Compras"));
  CheckBox2 = Casilla_Libro(pagos, QStringLiteral("CheckBox2"), QStringLiteral("Ventas"));
  CheckBox3 = Casilla_Libro(pagos, QStringLiteral("CheckBox3"), QStringLiteral("Vencimientos"));
  for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) gp->addWidget(c);
  raiz->addWidget(pagos);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BitBtn1 = Boton_Libro(this, QStringLiteral("BitBtn1"), QStringLiteral("&Procesa"));
  BTN_Gestion = Boton_Libro(this, QStringLiteral("BTN_Gestion"), QStringLiteral("&Informe"));
  BTN_Salir = Boton_Libro(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {BitBtn1, BTN_Gestion, BTN_Salir}) botones->addWidget(b);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { Procesa(); });
  connect(BTN_Gestion, &QPushButton::clicked, this, [this] { Informe(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] { Cierra_Pantalla_Libro(this); });
  connect(CheckBoxConsolida, &QCheckBox::clicked, this, [this](bool m) {
    // The portfolios of the user's company (a blank profile).
    if (m && Selecciona_Carteras_Consolidado(QStringLiteral(" "), sempresa_usuario)) {
      // CARTERAS stands for the selected set and is not a portfolio code; the check on leaving the
      // combo lets this exact text pass.
      Combo_Cartera->setEditText(QStringLiteral("CARTERAS"));
      Combo_Cartera->setEnabled(false);
      return;
    }
    CheckBoxConsolida->setChecked(false);
    Combo_Cartera->setEditText(QString());
    Combo_Cartera->setEnabled(true);
    // Focus moves to the combo when the user ticked the box but chose nothing, since a single
    // portfolio is then needed. Unticking leaves the focus alone.
    if (m) Combo_Cartera->setFocus();
  });
  // Ticking opens the choice of instruments under the name VCTOS_INST, the same parameter name
  // that closeEvent deletes; the two must stay equal.
  connect(Chk_Instrumentos, &QCheckBox::clicked, this, [](bool m) {
    if (m)
      Seleccion_Datos(QStringLiteral("KX_FIN_INSTRUM"), QStringLiteral("COD_INSTRUMENTO"), QString(),
                      QStringLiteral("VCTOS_INST"));
  });
  connect(Combo_Cartera->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    const QString s = Combo_Cartera->currentText().trimmed();
    // A blank combo raises no warning here, so the user can pass through the field before
    // choosing.
    if (s.isEmpty() || s == QLatin1String("CARTERAS")) return;
    // Both sides are trimmed and case is ignored, so a typed "ab1 " matches a stored "AB1". Any
    // match ends the check; falling out of the loop means the code is unknown, and the field is
    // cleared after the warning.
    for (int f = 0; f < T_Carteras.RecordCount(); ++f)
      if (T_Carteras.Valor(f, 0).toString().trimmed().compare(s, Qt::CaseInsensitive) == 0) return;
    Mensaje_Opciones(QStringLiteral("¡Código Incorrecto!"), QStringLiteral("Carteras"), TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    Combo_Cartera->setEditText(QString());
  });

  try {
    // The period proposed runs from the server's today to the end of its month: on 10 February of
    // a leap year, from the 10th to the 29th. The date is read inside the try because it comes
    // from the server; if that fails, the portfolios are not read either.
    const QDate hoy = Obtiene_Fecha_Servidor().A_QDate();
    edFecha_Desde->Fecha(hoy);
    edFecha_Hasta->Fecha(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Cod_Cartera, Cod_Empresa, Descripcion FROM KX_FIN_CARTERAS"));
    // Only portfolios of the user's company are listed, and so only those pass the check of typed
    // codes above.
    q.SQL.Add(QStringLiteral("WHERE Cod_Empresa = :Empresa ORDER BY Cod_Cartera"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario.trimmed());
    q.Open();
    T_Carteras.Llena_Desde(q);
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  // Filling the list can leave its first row selected; the form has to open with no portfolio
  // chosen.
  Combo_Cartera->setCurrentIndex(-1);
  Combo_Cartera->setEditText(QString());
}

// The dates go as the text on the screen, not as dates, so that the logic can check what was
// really typed.
TCampos_Libro TFrm_LibroTesoreria::Campos() const {
  TCampos_Libro c;
  c.sCartera = Combo_Cartera->currentText();
  c.bConsolida = CheckBoxConsolida->isChecked();
  c.bInstrumentos = Chk_Instrumentos->isChecked();
  c.sFecha_Desde = edFecha_Desde->currentText();
  c.sFecha_Hasta = edFecha_Hasta->currentText();
  c.bCompras = CheckBox1->isChecked();
  c.bVentas = CheckBox2->isChecked();
  c.bVencimientos = CheckBox3->isChecked();
  return c;
}

void TFrm_LibroTesoreria::Procesa() {
  TParametros_Libro p;
  // On false nothing is stored and no window opens; the dates of the last accepted run stay in
  // place.
  if (!TLibro_Tesoreria::Procesa(Campos(), p)) return;
  dFecha_Inicial = p.dFecha_Inicial;
  dFecha_Final = p.dFecha_Final;
  // The window takes the run's choices now: the form may change while it runs.
  auto* calculo = new TFrmLibrocalculoPagos(p);
  Calculo = calculo;
  Muestra_Hija(calculo);
}

// Shows the viewer for the period now in the form. Under a main window an open viewer is looked up
// by its object name, otherwise through Visor; if one is found it gets the new dates and comes to
// the front, and no second one is made.
void TFrm_LibroTesoreria::Informe() {
  TParametros_Libro p;
  if (!TLibro_Tesoreria::Verifica(Campos(), false, p)) return;
  dFecha_Inicial = p.dFecha_Inicial;
  dFecha_Final = p.dFecha_Final;
  if (frmTesoreria && frmTesoreria->ExisteMDIChild(QStringLiteral("Frm_LibroPagos"))) {
    QMdiSubWindow* sub = frmTesoreria->Busca_MDIChild(QStringLiteral("Frm_LibroPagos"));
    // The frame holds a plain QWidget, so the cast confirms its type before the period is set.
    if (auto* visor = qobject_cast<TFrm_LibroPagos*>(sub->widget())) visor->Periodo(dFecha_Inicial, dFecha_Final);
    sub->raise();
    sub->setFocus();
    return;
  }
  if (!frmTesoreria && Visor) {
    Visor->Periodo(dFecha_Inicial, dFecha_Final);
    Visor->raise();
    return;
  }
  auto* visor = new TFrm_LibroPagos;
  // The period is set before the window is shown, so it appears with its caption already right.
  visor->Periodo(dFecha_Inicial, dFecha_Final);
  Visor = visor;
  Muestra_Hija(visor, QSize(773, 424));
}

// The stored instrument choice belongs to this run, identified by sClave_Ejecucion, so other runs
// keep theirs. With the box unticked no delete is sent. A database error is shown but does not
// keep the form open.
void TFrm_LibroTesoreria::closeEvent(QCloseEvent* evento) {
  if (Chk_Instrumentos->isChecked()) {
    try {
      TQuery q;
      q.SQL.Add(
          QStringLiteral("DELETE FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso AND Parametro = 'VCTOS_INST'"));
      q.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
      q.ExecSQL();
    } catch (const EErrorBaseDatos& e) {
      Muestra_Error_SQL(e);
    }
  }
  evento->accept();
}

// The remark form is registered along with this screen, so one call makes both available.
void Registra_Pantalla_Libro_Tesoreria() {
  Registra_Pantalla_De<TFrm_LibroTesoreria>(QStringLiteral("Frm_LibroTesoreria"));
  Registra_Formulario_Observacion();
}
