/*
 * Runs the payments-book calculation from a window that shows its progress. The first show starts
 * a one-shot timer, and its timeout runs the whole calculation in one blocking call on the GUI
 * thread; the progress callback updates the labels and, between batches, lets pending clicks
 * through. Aborting is cooperative: the button raises Calculo.Abortar and the callback hands that
 * flag back to the calculation. T_Paradox is refilled at the end and feeds both the grid and the
 * error report.
 */
#include "Libro_calculo_Pagos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Controles_Formulario.h"
#include "Controles_Libro.h"
#include "Report_Errores.h"

int TFrmLibrocalculoPagos::iIntervalo_Timer = 1000;

TFrmLibrocalculoPagos::TFrmLibrocalculoPagos(const TParametros_Libro& p, QWidget* parent)
    : QWidget(parent), Calculo(p) {
  setObjectName(QStringLiteral("FrmLibrocalculoPagos"));
  setWindowTitle(QStringLiteral("Calcula Pagos"));
  resize(560, 320);
  T_Paradox.setObjectName(QStringLiteral("T_Paradox"));
  Calculo.Llena_Errores(T_Paradox);  // defines its columns
  // Hides every column, then shows Modulo_Error again. The columns must exist by now, which is why
  // Llena_Errores has already run, and the flags must be set before the grid copies them further
  // down.
  for (int c = 0; c < T_Paradox.FieldCount(); ++c) T_Paradox.Campo(c).Visible = false;
  T_Paradox.Campo(T_Paradox.Indice_Campo(QStringLiteral("Modulo_Error"))).Visible = true;
  T_Paradox.Campo(T_Paradox.Indice_Campo(QStringLiteral("Modulo_Error"))).Etiqueta =
      QStringLiteral("Errores en Calculo de Vencimientos");

  auto* raiz = new QVBoxLayout(this);
  Lbl_Status = new QLabel(this);
  Lbl_Status->setObjectName(QStringLiteral("Lbl_Status"));
  raiz->addWidget(Lbl_Status);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setValue(0);
  raiz->addWidget(ProgressBar1);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(&T_Paradox);
  // The view hides header sections that the model supplies, so this has to follow setModel.
  for (int c = 0; c < T_Paradox.FieldCount(); ++c) DBGrid1->setColumnHidden(c, !T_Paradox.Campo(c).Visible);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(DBGrid1);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BTN_Cancelar = Boton_Libro(this, QStringLiteral("BTN_Cancelar"), QStringLiteral("&Abortar"));
  BTN_Errores = Boton_Libro(this, QStringLiteral("BTN_Errores"), QStringLiteral("Imprimir Errores"));
  BTN_Errores->setEnabled(false);
  botones->addWidget(BTN_Cancelar);
  botones->addWidget(BTN_Errores);
  auto* estado = new QHBoxLayout;
  raiz->addLayout(estado);
  StatusBar1_0 = new QLabel(this);
  StatusBar1_0->setObjectName(QStringLiteral("StatusBar1_0"));
  StatusBar1_1 = new QLabel(this);
  StatusBar1_1->setObjectName(QStringLiteral("StatusBar1_1"));
  // The status texts take the width they need, wrapping rather than being cut.
  for (QLabel* l : {Lbl_Status, StatusBar1_0}) l->setWordWrap(true);
  // The elapsed time holds its widest text from the start.
  int iAncho_Tiempo = 0;
  // Digits can differ in width, so 00:00:00, 11:11:11 and so on up to 99:99:99 are measured and
  // the widest hint becomes the minimum.
  for (char d = '0'; d <= '9'; ++d) {
    const QString dd(2, QLatin1Char(d));
    StatusBar1_1->setText(QStringLiteral("Tiempo Transcurrido: ") + dd + ':' + dd + ':' + dd);
    iAncho_Tiempo = std::max(iAncho_Tiempo, StatusBar1_1->sizeHint().width());
  }
  StatusBar1_1->clear();
  StatusBar1_1->setMinimumWidth(iAncho_Tiempo);
  estado->addWidget(StatusBar1_0, 1);
  estado->addWidget(StatusBar1_1);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Single shot, because Calcula processes events while it works: a repeating timer could fire
  // again in the middle of a run.
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Calcula(); });
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
  connect(BTN_Errores, &QPushButton::clicked, this, [this] { Errores(); });
}

// Qt sends a show event again when a hidden window is shown once more, so iniciado_ lets the first
// one alone start the run. Going through the timer returns to the event loop first, which lets the
// window paint before the blocking work begins.
void TFrmLibrocalculoPagos::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (iniciado_) return;
  iniciado_ = true;
  ProgressBar1->setValue(0);
  BTN_Cancelar->setText(QStringLiteral("&Abortar"));
  Calculo.Abortar = false;
  Timer1->start(iIntervalo_Timer);
}

void TFrmLibrocalculoPagos::Calcula() {
  Timer1->stop();
  TInicio.start();
  const auto avance = [this](const TAvance_Libro& a) {
    // Without a total the bar keeps its present maximum: iFila 5 with iTotal 0 and a maximum of
    // 100 is passed on as 5 of 100.
    Avanza_Barra(ProgressBar1, a.iFila, a.iTotal > 0 ? a.iTotal : ProgressBar1->maximum());
    Lbl_Status->setText(a.sMensaje_Status);
    StatusBar1_0->setText(QStringLiteral("Status: ") + a.sMensaje_Valorizados);
    // Elapsed milliseconds are added to midnight to get a clock text: 3,725,000 ms gives 01:02:05.
    StatusBar1_1->setText(QStringLiteral("Tiempo Transcurrido: ") +
                          QTime(0, 0).addMSecs(int(TInicio.elapsed())).toString(QStringLiteral("hh:mm:ss")));
    emit Avance();
    // Only between batches: no transaction is open here.
    if (a.bSin_Transaccion) QApplication::processEvents();
    // Read after the events were processed, so a click on "&Abortar" handled just above already
    // counts in this answer.
    return Calculo.Abortar;
  };
  Calculo.Calcula_Pagos(avance);
  // The constructor filled this same table to get its columns, so its rows are dropped before the
  // second fill.
  T_Paradox.EmptyTable();
  Calculo.Llena_Errores(T_Paradox);
  StatusBar1_0->setText(QStringLiteral("Status: "));
  // The bar shows the end of a run that was not aborted; an aborted one stays where it stopped.
  if (!Calculo.Abortar) Termina_Barra(ProgressBar1);
  BTN_Cancelar->setText(QStringLiteral("&Salir"));
  BTN_Errores->setEnabled(Calculo.Flag_Errores());
  emit Terminado();
}

// One button with two roles. During a run the first click raises the flag and changes the caption;
// a second click while the run is still winding down matches neither branch and does nothing. Once
// En_Proceso is false, a click closes the screen.
void TFrmLibrocalculoPagos::Cancelar() {
  if (Calculo.En_Proceso() && BTN_Cancelar->text() != QLatin1String("&Salir")) {
    Calculo.Abortar = true;
    BTN_Cancelar->setText(QStringLiteral("&Salir"));
    StatusBar1_0->setText(QStringLiteral("Status: Abortando ..."));
    return;
  }
  if (!Calculo.En_Proceso()) Cierra_Pantalla_Libro(this);
}

void TFrmLibrocalculoPagos::closeEvent(QCloseEvent* evento) {
  // Calcula is still on the call stack when a close arrives during a run, and it goes on using the
  // widgets afterwards, so the close is refused.
  if (Calculo.En_Proceso()) {
    evento->ignore();
    return;
  }
  // Keeps a window closed before the timeout from starting the calculation later.
  Timer1->stop();
  evento->accept();
}

void TFrmLibrocalculoPagos::Errores() {
  TFrmReport_Errores lista(this);
  lista.Copia_Errores(T_Paradox);
  lista.Muestra(QStringLiteral("ERRORES EN LIBRO DE VENCIMIENTOS"), this,
                QStringLiteral("Errores en Libro de Vencimientos"));
}
