/*
 * Puts the treasury maturity calculation on a window: builds the fields, turns them into a
 * parameter record, starts the run and shows how it advances. Proceso lets Calculo check the
 * fields, locks the controls and calls Ejecuta, which calls back before each holding. That
 * callback moves the bar, lets Qt handle clicks when no transaction is open, and hands back the
 * abort flag that Abortar sets. The controls are unlocked before the error report opens, and
 * closing the screen is refused while a run is under way.
 */
#include "Frm_CalculoVctosTesoreria.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "Filtros_Cartera.h"
#include "Frm_Calendario.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"
#include "Report_Errores.h"

namespace {
const QString kTitulo_Errores = QStringLiteral("ERRORES EN GENERACION DE VENCIMIENTOS");

}  // namespace

TFrmCalculoVctosTesoreria::TFrmCalculoVctosTesoreria(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCalculoVctosTesoreria"));
  setWindowTitle(TCalculo_Vencimientos::kCaption);
  resize(538, 284);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);

  Cbo_Cartera = Filtros_Cartera.Fila_Cartera(g, 0, CheckBoxConsolida, true);

  Ed_FechaCierre = new TEditFecha(this);
  Ed_FechaCierre->setObjectName(QStringLiteral("Ed_FechaCierre"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Cierre :"), this), 1, 0);
  g->addWidget(Ed_FechaCierre, 1, 1);
  Ed_fecha_Desde = new TEditFecha(this);
  Ed_fecha_Desde->setObjectName(QStringLiteral("Ed_fecha_Desde"));
  Ed_fecha_Hasta = new TEditFecha(this);
  Ed_fecha_Hasta->setObjectName(QStringLiteral("Ed_fecha_Hasta"));
  g->addWidget(new QLabel(QStringLiteral("Vencimientos Desde :"), this), 2, 0);
  g->addWidget(Ed_fecha_Desde, 2, 1);
  g->addWidget(new QLabel(QStringLiteral(" Hasta :"), this), 2, 2);
  g->addWidget(Ed_fecha_Hasta, 2, 3);

  Chk_Instrumentos = Casilla(this, QStringLiteral("Chk_Instrumentos"), QStringLiteral("Instrumentos"));
  g->addWidget(Chk_Instrumentos, 3, 0);
  // The filter calls create the check boxes as well and hand them back through the pointer passed
  // in, so each call has to come before the addWidget that places its box.
  Cbo_Emisor = Filtros_Cartera.Emisor(Chk_Emisor, QStringLiteral("Emisor"));
  g->addWidget(Chk_Emisor, 4, 0);
  g->addWidget(Cbo_Emisor, 4, 1);
  Cbo_Instrumento = Filtros_Cartera.Instrumento(Chk_Instrumento, QStringLiteral("Instrumento"), 15);
  g->addWidget(Chk_Instrumento, 5, 0);
  g->addWidget(Cbo_Instrumento, 5, 1);
  edNemotecnico = Filtros_Cartera.Nemotecnico(edNemotecnicoCHK, QStringLiteral("Nemotécnico"), 10,
                                              [this](QString& s) { return Calculo.Busca_Nemotecnico(s); });
  g->addWidget(edNemotecnicoCHK, 6, 0);
  g->addWidget(edNemotecnico, 6, 1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setValue(0);
  raiz->addWidget(ProgressBar1);
  Lbl_Mensaje = new QLabel(QStringLiteral("..."), this);
  Lbl_Mensaje->setObjectName(QStringLiteral("Lbl_Mensaje"));
  raiz->addWidget(Lbl_Mensaje);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BTN_Proceso = Boton(this, QStringLiteral("BTN_Proceso"), QStringLiteral("&Proceso"));
  BTN_Abortar = Boton(this, QStringLiteral("BTN_Abortar"), QStringLiteral("&Abortar"));
  BtnErrores = Boton(this, QStringLiteral("BtnErrores"), QStringLiteral("&Errores"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {BTN_Proceso, BTN_Abortar, BtnErrores, BTN_Salir}) botones->addWidget(b);

  connect(BTN_Proceso, &QPushButton::clicked, this, [this] { Proceso(); });
  connect(BTN_Abortar, &QPushButton::clicked, this, [this] { Abortar(); });
  connect(BtnErrores, &QPushButton::clicked, this, [this] { Errores(); });
  // Inside an MDI area the frame has to be closed, not just this widget, or an empty subwindow
  // would stay behind. The frame passes the close on to this widget, so closeEvent still decides.
  connect(BTN_Salir, &QPushButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  // Connected to clicked, not toggled: a setChecked from code does not start the selection of
  // instrument types.
  connect(Chk_Instrumentos, &QCheckBox::clicked, this, [this](bool m) { Cambia_Instrumentos(m); });
}

// Qt sends a show event each time the window is shown again, so the flag keeps the user's entries
// from being reset. It is set before the lists load: if Prepara_Listas fails, a later show does
// not try again and the dates are left as the constructor made them.
void TFrmCalculoVctosTesoreria::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (preparada_) return;
  preparada_ = true;
  if (!Listas.Prepara_Listas()) return;
  // Both ends of the due-date range start at the server's date, not the workstation's clock; the
  // closing date starts empty.
  const QDate hoy = Obtiene_Fecha_Servidor().A_QDate();
  Ed_fecha_Desde->Fecha(hoy);
  Ed_fecha_Hasta->Fecha(hoy);
  Ed_FechaCierre->setEditText(QString());
  Filtros_Cartera.Vacia_Listas();
}

TParametros_Vencimientos TFrmCalculoVctosTesoreria::Parametros() const {
  TParametros_Vencimientos p;
  // Copia comes first because the portfolio it fills in is trimmed on the next line.
  Filtros_Cartera.Copia(p);
  p.sCartera = p.sCartera.trimmed();
  p.dFecha_Cierre = Fecha_De(Ed_FechaCierre);
  p.dFecha_Desde = Fecha_De(Ed_fecha_Desde);
  p.dFecha_Hasta = Fecha_De(Ed_fecha_Hasta);
  p.bInstrumentos = Chk_Instrumentos->isChecked();
  return p;
}

// BTN_Abortar is left out on purpose of the list, as it must stay clickable during a run.
// Disabling BTN_Proceso is what keeps a second run from starting when the callback processes
// events.
void TFrmCalculoVctosTesoreria::Habilita(bool h) {
  for (QWidget* w :
       {static_cast<QWidget*>(BTN_Proceso), static_cast<QWidget*>(Cbo_Cartera), static_cast<QWidget*>(Ed_FechaCierre),
        static_cast<QWidget*>(Ed_fecha_Desde), static_cast<QWidget*>(Ed_fecha_Hasta), static_cast<QWidget*>(BtnErrores),
        static_cast<QWidget*>(Chk_Instrumentos), static_cast<QWidget*>(CheckBoxConsolida)})
    w->setEnabled(h);
  // The loop has just enabled the portfolio list, which must stay off while the consolidated box
  // is ticked.
  if (h && CheckBoxConsolida->isChecked()) Cbo_Cartera->setEnabled(false);
}

void TFrmCalculoVctosTesoreria::Proceso() {
  const TParametros_Vencimientos p = Parametros();
  // Verifica shows the message itself; here only the focus moves. These returns come before
  // Habilita(false), so a failed check leaves the controls as they were.
  switch (Calculo.Verifica(p)) {
    case TCampo_Vencimientos::Cartera: Cbo_Cartera->setFocus(); return;
    case TCampo_Vencimientos::Fecha_Desde: Ed_fecha_Desde->setFocus(); return;
    case TCampo_Vencimientos::Fecha_Hasta: Ed_fecha_Hasta->setFocus(); return;
    case TCampo_Vencimientos::Ninguno: break;
  }
  Habilita(false);
  // The controls come back however the run ends, an error that escapes it included.
  struct TRestaura {
    TFrmCalculoVctosTesoreria* f;
    ~TRestaura() {
      f->ProgressBar1->setValue(0);
      f->Habilita(true);
      f->Lbl_Mensaje->setText(QStringLiteral("..."));
    }
  };
  const auto avance = [this](const TAvance_Vencimientos& a) {
    // The maximum goes first because QProgressBar ignores a value outside its range: with 250
    // holdings and the default maximum of 100, holding 101 would no longer move the bar.
    ProgressBar1->setMaximum(a.iTotal);
    ProgressBar1->setValue(a.iTenencia);
    Lbl_Mensaje->setText(a.sMensaje);
    // The message loop never runs inside the run's transaction.
    if (a.bSin_Transaccion) QApplication::processEvents();
    // Read after the events are processed, so a click on BTN_Abortar handled just above stops the
    // run before this same holding. While a transaction is open the click waits in the queue until
    // a later call finds none.
    return Calculo.bAbortar;
  };
  TResultado_Vencimientos resultado = TResultado_Vencimientos::Error;
  {
    // Lives only in this inner block, so its destructor has reset the bar, the message and the
    // controls before the error report can open below.
    const TRestaura restaura{this};
    resultado = Calculo.Ejecuta(p, avance);
  }
  // Aborted and failed runs also show what they collected; a selection without holdings does not
  // open the report.
  if (resultado != TResultado_Vencimientos::Sin_Datos && !Calculo.Errores().empty()) Errores();
}

// Serves both the button and the end of Proceso. The table is filled again from Calculo's list on
// each call, so the report shows the list as it is at that moment.
void TFrmCalculoVctosTesoreria::Errores() {
  TFrmReport_Errores lista(this);
  TTablaMemoria errores;
  Calculo.Llena_Errores(errores);
  lista.Copia_Errores(errores);
  lista.Muestra(kTitulo_Errores, this);
}

void TFrmCalculoVctosTesoreria::Cambia_Instrumentos(bool m) {
  // Only ticking asks for the instrument types. Unticking reaches the run through bInstrumentos,
  // which Parametros reads from the box.
  if (m) Calculo.Selecciona_Instrumentos();
}

void TFrmCalculoVctosTesoreria::closeEvent(QCloseEvent* evento) {
  // A close can arrive in the middle of a run, since the callback processes events while Ejecuta
  // is still on the call stack. Puede_Cerrar answers false then, and the window stays open.
  if (!Calculo.Puede_Cerrar(Chk_Instrumentos->isChecked())) {
    evento->ignore();
    return;
  }
  evento->accept();
}

void Registra_Pantalla_Calculo_Vencimientos() {
  Registra_Pantalla_De<TFrmCalculoVctosTesoreria>(QStringLiteral("FrmCalculoVctosTesoreria"));
}
