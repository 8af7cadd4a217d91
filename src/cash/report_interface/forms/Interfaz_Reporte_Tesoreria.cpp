/*
 * Collects the transfer date, presentation currency and optional projection days for a treasury
 * report and hands them to Interfaz, which checks and runs them. The constructor builds and wires
 * the widgets, and the first show fills them with the parameters Interfaz reads back. A click on
 * the process button gathers the fields, sends the focus to a refused one, or runs the job while
 * status texts come back through a callback. Error rows gather in Interfaz.T_Paradox, from which
 * the error report takes its copy.
 */
#include "Interfaz_Reporte_Tesoreria.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Formulario.h"
#include "Controles_Tesoreria.h"
#include "Frm_Calendario.h"
#include "Pantalla.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Report_Errores.h"
#include "Visor_Reporte.h"

namespace {
QPushButton* Boton_Pantalla(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  auto* b = new QPushButton(sTexto, padre);
  b->setObjectName(sNombre);
  return b;
}
}  // namespace

TFrmInterfazReporteTesoreria::TFrmInterfazReporteTesoreria(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmInterfazReporteTesoreria"));
  setWindowTitle(TInterfaz_Reporte_Tesoreria::kCaption);

  Ed_Fecha = new TEditFecha(this);
  Ed_Fecha->setObjectName(QStringLiteral("Ed_Fecha"));
  Moneda_Presentacion = new QComboBox(this);
  Moneda_Presentacion->setObjectName(QStringLiteral("Moneda_Presentacion"));
  // The box is editable so a code can be typed, while NoInsert keeps typed text from becoming a
  // new row of the currency table. Verifica_Moneda checks that text once editing ends.
  Moneda_Presentacion->setEditable(true);
  Moneda_Presentacion->setInsertPolicy(QComboBox::NoInsert);
  Moneda_Presentacion->setMaxVisibleItems(6);
  // A table view as popup lets the list show the model's columns side by side; the model column
  // set below decides which one goes into the edit line.
  auto* vista = new QTableView(Moneda_Presentacion);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->verticalHeader()->hide();
  vista->horizontalHeader()->setStretchLastSection(true);
  Moneda_Presentacion->setView(vista);
  Moneda_Presentacion->setModel(&Interfaz.T_Monedas);
  Moneda_Presentacion->setModelColumn(0);
  Lista_Entera(Moneda_Presentacion);
  Moneda_Presentacion->lineEdit()->setMaxLength(10);
  // Upper case as typed.
  connect(Moneda_Presentacion->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    // setText moves the cursor to the end, so its position is saved and put back: "uSD" with the
    // cursor after the first letter becomes "USD" with the cursor still there. setText does not
    // emit textEdited, so this handler does not call itself.
    if (t != t.toUpper()) {
      const int cursor = Moneda_Presentacion->lineEdit()->cursorPosition();
      Moneda_Presentacion->lineEdit()->setText(t.toUpper());
      Moneda_Presentacion->lineEdit()->setCursorPosition(cursor);
    }
  });
  connect(Moneda_Presentacion->lineEdit(), &QLineEdit::editingFinished, this, [this] { Verifica_Moneda(); });
  Chk_Proyeccion = new QCheckBox(QStringLiteral("Incluye Proyección Vcto. :"), this);
  Chk_Proyeccion->setObjectName(QStringLiteral("Chk_Proyeccion"));
  Chk_Proyeccion->setLayoutDirection(Qt::RightToLeft);
  Label4 = new QLabel(QStringLiteral("Días Proyección :"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Ed_Dias_Proyeccion = Campo_Numero(this, QStringLiteral("Ed_Dias_Proyeccion"), QStringLiteral("##,###"));
  Ed_Dias_Proyeccion->Fija_Monto(false);
  Label4->setBuddy(Ed_Dias_Proyeccion);
  connect(Chk_Proyeccion, &QCheckBox::toggled, this, [this] { Chk_ProyeccionClick(); });

  BTN_Calculo = Boton_Pantalla(this, QStringLiteral("BTN_Calculo"), QStringLiteral("&Proceso"));
  BtnErrores = Boton_Pantalla(this, QStringLiteral("BtnErrores"), QStringLiteral("&Errores"));
  BtnErrores->setToolTip(QStringLiteral("Impresión de Errores Generados en el Proceso"));
  BtnErrores->setEnabled(false);
  BTN_Salir = Boton_Pantalla(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  Lb_Mensaje = new QLabel(QStringLiteral("..."), this);
  Lb_Mensaje->setObjectName(QStringLiteral("Lb_Mensaje"));

  auto* campos = new QGridLayout;
  campos->addWidget(new QLabel(QStringLiteral("Fecha Traspaso :"), this), 0, 0);
  campos->addWidget(Ed_Fecha, 0, 1);
  campos->addWidget(new QLabel(QStringLiteral("Moneda Presentación :"), this), 1, 0);
  campos->addWidget(Moneda_Presentacion, 1, 1);
  campos->addWidget(Chk_Proyeccion, 2, 0, 1, 2, Qt::AlignLeft);
  campos->addWidget(Label4, 3, 0);
  campos->addWidget(Ed_Dias_Proyeccion, 3, 1);
  auto* botones = new QHBoxLayout;
  for (QPushButton* b : {BTN_Calculo, BtnErrores, BTN_Salir}) botones->addWidget(b);
  auto* raiz = new QVBoxLayout(this);
  raiz->addLayout(campos);
  raiz->addWidget(Lb_Mensaje);
  raiz->addLayout(botones);
  setFixedSize(sizeHint());

  connect(BTN_Calculo, &QPushButton::clicked, this, [this] { BTN_CalculoClick(); });
  connect(BtnErrores, &QPushButton::clicked, this, [this] { BtnErroresClick(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] { close(); });
  // The box starts unticked and has emitted no toggled signal yet, so the call is made by hand to
  // disable the days field and set it to 0.
  Chk_ProyeccionClick();
}

// Qt sends this event at each showing, so preparada_ limits the loading to the first one and what
// the user typed survives a hide and show.
void TFrmInterfazReporteTesoreria::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (preparada_) return;
  preparada_ = true;
  Interfaz.T_Paradox.EmptyTable();
  Interfaz.Abre_Monedas();
  const TInterfaz_Reporte_Tesoreria::TUltimos u = Interfaz.Lee_Parametros();
  Ed_Fecha->setEditText(u.sFecha);
  // Clears any row the box selected when the table was filled, so the edit line holds just the
  // stored currency.
  Moneda_Presentacion->setCurrentIndex(-1);
  Moneda_Presentacion->setEditText(u.sMoneda);
  Chk_Proyeccion->setChecked(u.bProyeccion);
  // setChecked emits toggled only if the state changes, so this call covers a stored value equal
  // to the current one. The days are written afterwards because this call puts 0 in the field when
  // the box is off.
  Chk_ProyeccionClick();
  Ed_Dias_Proyeccion->setText(u.sDias);
}

// Unticking discards the number: 30 days become 0, and ticking again starts from 0.
void TFrmInterfazReporteTesoreria::Chk_ProyeccionClick() {
  const bool m = Chk_Proyeccion->isChecked();
  Label4->setEnabled(m);
  Ed_Dias_Proyeccion->setEnabled(m);
  if (!m) Ed_Dias_Proyeccion->setText(QStringLiteral("0"));
}

// A refused currency is blanked instead of reported here, so a later run sees an empty text and
// leaves the decision to Interfaz.Verifica.
void TFrmInterfazReporteTesoreria::Verifica_Moneda() {
  const QString t = Moneda_Presentacion->currentText().trimmed();
  if (!Interfaz.Verifica_Moneda(t)) Moneda_Presentacion->setEditText(QString());
}

void TFrmInterfazReporteTesoreria::BTN_CalculoClick() {
  TParametros_Interfaz p;
  bool bFecha = false;
  const QDate fecha = Ed_Fecha->Fecha(&bFecha);
  // Text that is not a date leaves p.dFecha at its default, and Verifica decides what to do with
  // it.
  if (bFecha) p.dFecha = TFecha::Desde(fecha);
  p.sMoneda = Moneda_Presentacion->currentText().trimmed();
  p.bProyeccion = Chk_Proyeccion->isChecked();
  // Days typed that do not read as a number are refused in sight, never taken as 0.
  double fDias = 0;
  if (p.bProyeccion && !Lee_Campo_Numero(Ed_Dias_Proyeccion, TInterfaz_Reporte_Tesoreria::kCaption, fDias)) return;
  // The cast drops a fraction, so 30.9 would give 30. With the box unticked the field is not read
  // and the days stay 0.
  p.iDias = static_cast<int>(fDias);
  switch (Interfaz.Verifica(p)) {
    case TCampo_Interfaz::Fecha: Ed_Fecha->setFocus(); return;
    case TCampo_Interfaz::Moneda: Moneda_Presentacion->setFocus(); return;
    case TCampo_Interfaz::Dias: Ed_Dias_Proyeccion->setFocus(); return;
    // The close is queued so that it happens from the event loop, after this click handler has
    // returned.
    case TCampo_Interfaz::Cerrar: QTimer::singleShot(0, this, [this] { close(); }); return;
    case TCampo_Interfaz::Ninguno: break;
  }
  // The run lets events through between transactions, so an enabled button could start a second
  // run inside the first.
  BTN_Calculo->setEnabled(false);
  // Enables the button again from its destructor, which also covers an exception leaving Ejecuta.
  struct TRestaura {
    TFrmInterfazReporteTesoreria* f;
    ~TRestaura() { f->BTN_Calculo->setEnabled(true); }
  };
  TResultado_Interfaz resultado = TResultado_Interfaz::Exitoso;
  {
    // The inner block ends the guard before the error report opens, so the button is already
    // enabled by then.
    const TRestaura restaura{this};
    resultado = Interfaz.Ejecuta(p, [this](const QString& s, bool bSin_Transaccion) {
      Lb_Mensaje->setText(s);
      // The message loop never runs inside a transaction.
      if (bSin_Transaccion) QApplication::processEvents();
      if (Al_Estado) Al_Estado(s);
    });
  }
  if (resultado == TResultado_Interfaz::Con_Errores && !Interfaz.T_Paradox.IsEmpty()) {
    BtnErrores->setEnabled(true);
    BtnErroresClick();
  }
}

// Runs both from its button and straight after a run that left errors. The report and its rows are
// members of the local lista, so the preview must be finished with them when this method returns.
void TFrmInterfazReporteTesoreria::BtnErroresClick() {
  TFrmReport_Errores lista(this);
  lista.Copia_Errores(Interfaz.T_Paradox);
  // The report is named without the date; its title carries the date field's text.
  const QString sTitulo =
      TInterfaz_Reporte_Tesoreria::kTitulo_Errores + QStringLiteral(" AL ") + Ed_Fecha->currentText();
  Muestra_Vista_Previa(lista.frxReport1, TInterfaz_Reporte_Tesoreria::kTitulo_Errores,
                       TFuente_Vista_Previa{1, &lista.T_Paradox, nullptr}, this, [&](TFrmRPreview& frm) {
                         // The title is replaced first and the preview prepared again after it, so
                         // that the pages shown carry the new text.
                         lista.frxReport1.Asigna_Texto(QStringLiteral("Lbl_Titulo"), sTitulo);
                         frm.frxPreview1->Prepara_De_Nuevo();
                       });
}

// Close requests can arrive during a run through processEvents. They are ignored until the run
// ends, since destroying the screen would take Interfaz away from under its own call.
void TFrmInterfazReporteTesoreria::closeEvent(QCloseEvent* evento) {
  if (Interfaz.En_Proceso()) {
    evento->ignore();
    return;
  }
  evento->accept();
}

void Registra_Pantalla_Interfaz_Reporte_Tesoreria() {
  Registra_Pantalla_De<TFrmInterfazReporteTesoreria>(QStringLiteral("FrmInterfazReporteTesoreria"));
}
