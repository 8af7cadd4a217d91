/*
 * Runs the cash-balance process for a date range, lists the balances in a grid and opens the
 * reports built on them. The constructor builds the controls and ties the process callbacks to the
 * label and bars; the first show sets the dates and checks the consolidation level. A finished run
 * shows its errors, if it has some, and then the selection fills the grid. Events are pumped
 * between days, so handlers can be entered while a run is active, and a close is then put off
 * until it returns. Editing a date or clicking the portfolio box clears bCartola_Generada, so the
 * next statement builds its openings again.
 */
#include "Frm_SaldoCaja.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "Carteras_Consolidado.h"
#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Frm_Calendario.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"
#include "Report_Errores.h"

namespace {

// Starting picture of the amount fields; showEvent passes it to Mascara_Saldo and puts the result
// on SALDO alone.
const QString kMascara_Montos = QStringLiteral("###,###,###,##0.0000");

QPushButton* Boton(QWidget* padre, const QString& sNombre, const QString& sTexto, const QString& sAyuda) {
  auto* b = new QPushButton(sTexto, padre);
  b->setObjectName(sNombre);
  b->setToolTip(sAyuda);
  return b;
}

}  // namespace

TFrmSaldoCaja::TFrmSaldoCaja(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmSaldoCaja"));
  setWindowTitle(Proceso.sCaption);
  resize(640, 480);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Ed_Fecha_Desde = new TEditFecha(this);
  Ed_Fecha_Desde->setObjectName(QStringLiteral("Ed_Fecha_Desde"));
  Ed_Fecha_Saldo = new TEditFecha(this);
  Ed_Fecha_Saldo->setObjectName(QStringLiteral("Ed_Fecha_Saldo"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Desde :"), this), 0, 0);
  g->addWidget(Ed_Fecha_Desde, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Hasta :"), this), 1, 0);
  g->addWidget(Ed_Fecha_Saldo, 1, 1);
  CheckBoxConsolida = new QCheckBox(QStringLiteral("Cartera"), this);
  CheckBoxConsolida->setObjectName(QStringLiteral("CheckBoxConsolida"));
  g->addWidget(CheckBoxConsolida, 0, 2);

  auto* opciones = new QGroupBox(QStringLiteral("Opciones"), this);
  opciones->setObjectName(QStringLiteral("RG_Opciones"));
  auto* vo = new QVBoxLayout(opciones);
  RG_Opciones_Resumido = new QRadioButton(QStringLiteral("Genera Informe Resumido"), opciones);
  RG_Opciones_Resumido->setObjectName(QStringLiteral("RG_Opciones_0"));
  RG_Opciones_Detallado = new QRadioButton(QStringLiteral("Genera Informe Detallado"), opciones);
  RG_Opciones_Detallado->setObjectName(QStringLiteral("RG_Opciones_1"));
  RG_Opciones_Resumido->setChecked(true);
  vo->addWidget(RG_Opciones_Resumido);
  vo->addWidget(RG_Opciones_Detallado);
  g->addWidget(opciones, 0, 3, 2, 1);
  Chk_Agrupa = new QCheckBox(QStringLiteral("No Agrupar por Cartera"), this);
  Chk_Agrupa->setObjectName(QStringLiteral("Chk_Agrupa"));
  g->addWidget(Chk_Agrupa, 1, 2);

  Grid_Detalle = new QTableView(this);
  Grid_Detalle->setObjectName(QStringLiteral("Grid_Detalle"));
  Grid_Detalle->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Detalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Detalle->verticalHeader()->hide();
  // The fields are defined before the table becomes the grid's model, so the grid meets a complete
  // layout. setModel takes no ownership: the table stays a member of the form.
  Define_Qry_Saldo();
  Grid_Detalle->setModel(&Qry_Saldo);
  Columnas_Al_Contenido(Grid_Detalle);
  raiz->addWidget(Grid_Detalle, 1);
  Menu_Det = new QMenu(this);
  Menu_Det->setObjectName(QStringLiteral("Menu_Det"));
  // Names the action, connects it to a slot without arguments and returns it, so that the form can
  // change it later, as showEvent does when it hides one of them.
  const auto opcion = [this](const char* nombre, const QString& texto, void (TFrmSaldoCaja::*accion)()) {
    QAction* a = Menu_Det->addAction(texto);
    a->setObjectName(QLatin1String(nombre));
    connect(a, &QAction::triggered, this, accion);
    return a;
  };
  ReumendePagos1 = opcion("ReumendePagos1", QStringLiteral("Resumen de Pagos"), &TFrmSaldoCaja::ReumendePagos1Click);
  CatolaDetallada1 = opcion("CatolaDetallada1", QStringLiteral("Movimientos Bancarios (Solo la cuenta seleccionada)"),
                            &TFrmSaldoCaja::CatolaDetallada1Click);
  CatolaDetallada2 = opcion("CatolaDetallada2", QStringLiteral("Movimientos Bancarios (Todas las cuentas)"),
                            &TFrmSaldoCaja::CatolaDetallada2Click);
  CartolaResumidaporCartera1 =
      opcion("CartolaResumidaporCartera1", QStringLiteral("Movimientos Bancarios Resumidos por Cartera"),
             &TFrmSaldoCaja::CartolaResumidaporCartera1Click);
  Grid_Detalle->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this point in viewport coordinates, so it is mapped from the viewport.
  // Mapping it from the grid would put the menu too high by the height of the column header.
  connect(Grid_Detalle, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Menu_Det->popup(Grid_Detalle->viewport()->mapToGlobal(p)); });
  // The signal carries an index, which Qt drops because the slot takes no argument; the handler
  // reads the grid's current index instead.
  connect(Grid_Detalle, &QAbstractItemView::doubleClicked, this, &TFrmSaldoCaja::ReumendePagos1Click);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar2 = new QProgressBar(this);
  ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
  for (QProgressBar* b : {ProgressBar1, ProgressBar2}) {
    b->setValue(0);
    raiz->addWidget(b);
  }
  Label1 = new QLabel(QStringLiteral("..."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  raiz->addWidget(Label1);

  auto* botones = new QHBoxLayout;
  BTN_Proceso = Boton(this, QStringLiteral("BTN_Proceso"), QStringLiteral("&Proceso"), QStringLiteral("Proceso"));
  BTN_Seleccion = Boton(this, QStringLiteral("BTN_Seleccion"), QStringLiteral("&Selección"),
                        QStringLiteral("Selección de Información"));
  BTN_Errores = Boton(this, QStringLiteral("BTN_Errores"), QStringLiteral("&Errores"),
                      QStringLiteral("Impresión de Errores Generados en Lectura"));
  Btn_Posicion = Boton(this, QStringLiteral("Btn_Posicion"), QStringLiteral("&Posición Total"),
                       QStringLiteral("Impresión Posición Total"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"), QStringLiteral("Salir"));
  // Both wait for something to show: the error button for a run or a statement that left errors,
  // the position button for a selection that brought rows.
  BTN_Errores->setEnabled(false);
  Btn_Posicion->setEnabled(false);
  for (QPushButton* b : {BTN_Proceso, BTN_Seleccion, BTN_Errores, Btn_Posicion, BTN_Salir}) botones->addWidget(b);
  raiz->addLayout(botones);

  connect(BTN_Proceso, &QPushButton::clicked, this, &TFrmSaldoCaja::BTN_ProcesoClick);
  connect(BTN_Seleccion, &QPushButton::clicked, this, &TFrmSaldoCaja::BTN_SeleccionClick);
  connect(BTN_Errores, &QPushButton::clicked, this, &TFrmSaldoCaja::BTN_ErroresClick);
  connect(Btn_Posicion, &QPushButton::clicked, this, &TFrmSaldoCaja::Btn_PosicionClick);
  connect(BTN_Salir, &QPushButton::clicked, this, &QWidget::close);
  // clicked is not emitted by setChecked, so ticking the box from code would neither open the
  // portfolio selection nor clear the flag.
  connect(CheckBoxConsolida, &QCheckBox::clicked, this, &TFrmSaldoCaja::CheckBoxConsolidaClick);
  // Typing a date and picking one both change the text, and either makes openings built for the
  // former dates out of date.
  for (TEditFecha* e : {Ed_Fecha_Desde, Ed_Fecha_Saldo})
    connect(e, &QComboBox::editTextChanged, this, [this] { Proceso.bCartola_Generada = false; });

  // The callbacks capture this form. Proceso is a member, destroyed before the QWidget base
  // deletes the child controls, so the controls outlive the callbacks held in it. The first bar
  // follows the days, the second the rows.
  Proceso.Etiqueta = [this](const QString& s) { Label1->setText(s); };
  Proceso.Avance_Dias = [this](int v, int m) { Avanza_Barra(ProgressBar1, v, m); };
  Proceso.Avance_Filas = [this](int v, int m) { Avanza_Barra(ProgressBar2, v, m); };
  // Only between days: no transaction is open then.
  Proceso.Bombea = [] { QApplication::processEvents(); };
}

// The order counts: showEvent reaches SALDO by its position, so a field added before it must
// change that index too. The six hidden amounts are there for the payment summary, which finds
// them by name in the current row.
void TFrmSaldoCaja::Define_Qry_Saldo() {
  const struct {
    const char* nombre;
    TTipoCampo tipo;
    int tamano;
    const char* titulo;
    bool visible;
  } campos[] = {
      {"MONEDA", TTipoCampo::Texto, 15, "Moneda", true},
      {"BANCO", TTipoCampo::Texto, 10, "Banco", true},
      {"CTA_CTE", TTipoCampo::Texto, 30, "Cta. Cte.", true},
      {"SALDO", TTipoCampo::Flotante, 0, "Saldo", true},
      {"CUENTAS_POR_COBRAR", TTipoCampo::Flotante, 0, "", false},
      {"CUENTAS_POR_PAGAR", TTipoCampo::Flotante, 0, "", false},
      {"CUENTAS_POR_COBRAR_LIQ", TTipoCampo::Flotante, 0, "", false},
      {"CUENTAS_POR_PAGAR_LIQ", TTipoCampo::Flotante, 0, "", false},
      {"CUENTAS_POR_COBRAR_PEN", TTipoCampo::Flotante, 0, "", false},
      {"CUENTAS_POR_PAGAR_PEN", TTipoCampo::Flotante, 0, "", false},
  };
  for (const auto& c : campos) {
    TDefCampo& d = Qry_Saldo.Agrega_Campo(QLatin1String(c.nombre), c.tipo, c.tamano, QString::fromUtf8(c.titulo));
    d.Visible = c.visible;
    if (c.tipo == TTipoCampo::Flotante) d.Mascara = kMascara_Montos;
  }
}

void TFrmSaldoCaja::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // A window gets a show event each time it is shown again; the flag keeps later ones from setting
  // the dates back to today. It is set before the consolidation check, so a failed check is not
  // repeated either.
  if (preparada_) return;
  preparada_ = true;
  const TFecha hoy = Obtiene_Fecha_Servidor().Solo_Fecha();
  Ed_Fecha_Desde->Fecha(hoy.A_QDate());
  Ed_Fecha_Saldo->Fecha(hoy.A_QDate());
  if (!TProceso_Saldo_Caja::Verifica_Consolidacion()) {
    // Without a consolidation level the screen cannot run the process.
    BTN_Proceso->setEnabled(false);
    sin_consolidacion_ = true;
    return;
  }
  mascara_saldo_ = TProceso_Saldo_Caja::Mascara_Saldo(kMascara_Montos);
  // Field 3 is SALDO, counting from 0: MONEDA 0, BANCO 1, CTA_CTE 2. The hidden amounts keep the
  // starting picture.
  Qry_Saldo.Campo(3).Mascara = mascara_saldo_;
  for (int c = 0; c < Qry_Saldo.FieldCount(); ++c) Grid_Detalle->setColumnHidden(c, !Qry_Saldo.Campo(c).Visible);
  if (sDriver == QLatin1String("ORACLE")) CartolaResumidaporCartera1->setVisible(false);
}

// Reads the controls at each call, so every action works with what is on the screen at that
// moment. The report type and the grouping box are not part of it; the statements read those
// separately.
TParametros_Saldo_Caja TFrmSaldoCaja::Parametros() const {
  return {Fecha_De(Ed_Fecha_Desde), Fecha_De(Ed_Fecha_Saldo), CheckBoxConsolida->isChecked()};
}

// Turns the field that the process names after a rejection into its control. Ninguno leaves the
// focus where it is.
void TFrmSaldoCaja::Enfoca(TCampo_Saldo_Caja campo) {
  switch (campo) {
    case TCampo_Saldo_Caja::Fecha_Desde: Ed_Fecha_Desde->setFocus(); break;
    case TCampo_Saldo_Caja::Fecha_Hasta: Ed_Fecha_Saldo->setFocus(); break;
    case TCampo_Saldo_Caja::Consolida: CheckBoxConsolida->setFocus(); break;
    case TCampo_Saldo_Caja::Ninguno: break;
  }
}

void TFrmSaldoCaja::BTN_ProcesoClick() {
  // Procesar pumps events, so this method could be entered again before it returns; the first test
  // turns such a call away even if it does not come from the disabled button. The second covers a
  // profile without a consolidation level.
  if (Proceso.En_Proceso() || sin_consolidacion_) return;
  BTN_Proceso->setEnabled(false);
  // The parameters are a copy made here, so dates edited during the run do not reach it. The
  // selection at the end reads the controls afresh.
  const TResultado_Saldo_Caja r = Proceso.Procesar(Parametros());
  BTN_Proceso->setEnabled(true);
  // The bars show how the run ended: full when it ran to its end.
  for (QProgressBar* b : {ProgressBar1, ProgressBar2}) {
    if (r == TResultado_Saldo_Caja::Terminado)
      Termina_Barra(b);
    else
      b->setValue(0);
  }
  if (r == TResultado_Saldo_Caja::Rechazado) {
    Enfoca(Proceso.Foco());
    return;
  }
  // Tested before errors and balances are shown, since the user has already asked to leave. The
  // close is queued on the event loop, so this handler has returned before closeEvent is called
  // again.
  if (cerrar_) {
    // Closed during the run: it has returned, the window goes now.
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  // Only a run that reached its end goes on to the error list and the balances; one that was
  // stopped leaves the grid as it was.
  if (r != TResultado_Saldo_Caja::Terminado) return;
  if (!Proceso.Errores().isEmpty()) {
    BTN_ErroresClick();
    BTN_Errores->setEnabled(true);
  }
  BTN_SeleccionClick();
}

// Fills the grid's table for the current parameters. A rejection moves the focus to the field
// concerned; a selection without rows leaves the position button as it was.
void TFrmSaldoCaja::BTN_SeleccionClick() {
  if (!Proceso.Selecciona_Saldos(Parametros(), Qry_Saldo)) {
    Enfoca(Proceso.Foco());
    return;
  }
  if (Qry_Saldo.RecordCount() > 0) Btn_Posicion->setEnabled(true);
}

// Shows the process errors in the general error report. The labels are set before Muestra so that
// the report opens with them: two take the headings of this list and two are blanked. The title
// takes the text "Fecha Hasta" has at the time of the call.
void TFrmSaldoCaja::BTN_ErroresClick() {
  TFrmReport_Errores lista(this);
  TTablaMemoria errores;
  Proceso.Llena_Errores(errores);
  lista.Copia_Errores(errores);
  lista.frxReport1.Asigna_Texto(QStringLiteral("QRLabel3"), QStringLiteral("Transaccion"));
  lista.frxReport1.Asigna_Texto(QStringLiteral("QRLabel9"), QStringLiteral("Folio"));
  lista.frxReport1.Asigna_Texto(QStringLiteral("QRLabel4"), QString());
  lista.frxReport1.Asigna_Texto(QStringLiteral("QRLabel5"), QString());
  lista.Muestra(QStringLiteral("ERRORES EN PROCESO SALDO DE CAJA AL ") + Ed_Fecha_Saldo->currentText(), this);
}

void TFrmSaldoCaja::CheckBoxConsolidaClick(bool bMarcado) {
  // Ticking and unticking both change which portfolios a statement covers, so the openings are out
  // of date either way. The selection is asked for only on ticking.
  Proceso.bCartola_Generada = false;
  if (bMarcado) Selecciona_Carteras_Consolidado(sperfil_usuario, sempresa_usuario);
}

void TFrmSaldoCaja::closeEvent(QCloseEvent* evento) {
  // The stop is requested first, so that a run in progress learns of it. Ignoring the event then
  // keeps the window open: Procesar is still on the call stack, and its callbacks use this form's
  // label and bars. BTN_ProcesoClick repeats the close once the run is back.
  Proceso.Detener();
  if (Proceso.En_Proceso()) {
    // The run stops before its next day; the window closes once it has returned.
    cerrar_ = true;
    evento->ignore();
    return;
  }
  evento->accept();
}

void Registra_Pantalla_Saldo_Caja() { Registra_Pantalla_De<TFrmSaldoCaja>(QStringLiteral("FrmSaldoCaja")); }
