/*
 * Loads a remittance file from a screen that shows progress and elapsed time, then offers the
 * error list and a printed summary of the load. The Carga object does the loading and calls back
 * into the form to move the bar, pump events and open the two reports. Because events run during a
 * load, the form disables its inputs and refuses to close until it ends. The summary window fills
 * its own memory table from the database each time it is shown and previews a report bound to that
 * table.
 */
#include "Frm_Carga_Remesas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Archivo_Estructura.h"
#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "Dialogos.h"
#include "Error_Base_Datos.h"
#include "Exporta_Datos.h"
#include "Frm_AnulacionRemesas.h"
#include "Frm_InformeRemesasDet.h"
#include "Frm_InformeRemesasRes.h"
#include "Frm_ReportErrores.h"
#include "Informes_Remesas.h"
#include "Pantalla.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"

namespace {
const QString kTitulo_Errores = QStringLiteral("ERRORES EN CARGA DE REMESAS");
const QString kMonto = QStringLiteral("%2.2n");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo{QStringLiteral("Arial"), 11, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 8};

}  // namespace

// ---- Load summary ----

TFrm_InformeResumen::TFrm_InformeResumen(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("Frm_InformeResumen"));
  setWindowTitle(QStringLiteral("Informe Resumen Carga Remesas"));
  T_Paradox.setObjectName(QStringLiteral("T_Paradox"));
  // The columns are defined first because the report below names them in brackets and is bound to
  // this table.
  Define_Resumen_Remesa(T_Paradox);

  TReporte& r = frxReport1;
  r.Papel = TPapel::A4;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  // The A4 width less both 10 mm margins, 190, so the page texts placed at ancho - 45 start at 145
  // and end at the right margin.
  const double ancho = 210 - 20;
  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 36;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(0, 17, ancho, 6, QStringLiteral("INFORME RESUMEN CARGA REMESAS"), kTitulo, Qt::AlignCenter).Nombre =
      QStringLiteral("Lbl_Titulo");
  h.Texto(ancho - 45, 0, 45, 4.5, QStringLiteral("Pagina : [Page#] de [TotalPages#]"), kMemo);
  h.Texto(ancho - 45, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(ancho - 45, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Linea(0, 28, ancho);
  h.Texto(2, 29.5, 25, 5, QStringLiteral("Empresa"), kEncabezado);
  h.Texto(30, 29.5, 30, 5, QStringLiteral("Fecha Pago"), kEncabezado);
  h.Texto(65, 29.5, 70, 5, QStringLiteral("Concepto Movimiento"), kEncabezado);
  h.Texto(140, 29.5, 48, 5, QStringLiteral("Monto"), kEncabezado, Qt::AlignRight | Qt::AlignVCenter);
  h.Linea(0, 35, ancho);

  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Texto(2, 0.5, 25, 4, QStringLiteral("[Empresa]"), kDetalle);
  d.Texto(30, 0.5, 30, 4, QStringLiteral("[Fecha_Pago]"), kDetalle).Mascara = QStringLiteral("dd/MM/yyyy");
  d.Texto(65, 0.5, 70, 4, QStringLiteral("[Concepto_Movimiento]"), kDetalle);
  d.Texto(140, 0.5, 48, 4, QStringLiteral("[Monto]"), kDetalle, Qt::AlignRight | Qt::AlignVCenter).Mascara = kMonto;

  TBanda& s = r.Resumen;
  s.Alto = 8;
  s.Linea(100, 1, ancho - 100);
  s.Texto(100, 2, 38, 5, QStringLiteral("Total Remesa :"), kEncabezado);
  // Same left edge and width as the Monto column, 140 to 188, so the right-aligned total sits
  // under the amounts.
  TElemento& total = s.Texto(140, 2, 48, 5, QString(), kEncabezado, Qt::AlignRight | Qt::AlignVCenter);
  // The sum is worked out when the report runs, as the table is still empty while this constructor
  // builds the layout.
  total.Calculo = [](const TContexto_Reporte& c) { return QVariant(c.Suma(QStringLiteral("Monto"))); };
  total.Mascara = kMonto;

  r.Pie_Pagina.Alto = 6;
  r.Pie_Pagina.Linea(0, 1, ancho);
  r.Pie_Pagina.Texto(0, 1.5, ancho, 4, QStringLiteral("Tesorería ZEV-i"), kMemo);
  // Binds the table once; Muestra later changes its rows, not the binding.
  r.Datos(T_Paradox);
}

// Fills the table and then opens the preview, returning the preview's result. A database error is
// shown here and gives -1 with no preview, so the caller need not report it again.
int TFrm_InformeResumen::Muestra(const QString& sEmpresa, const QString& sFolio, QWidget* owner) {
  try {
    Llena_Resumen_Remesa(sEmpresa, sFolio, T_Paradox);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return -1;
  }
  // The preview title carries the folio, while the report's own name is set to the plain title.
  return Muestra_Vista_Previa(frxReport1, kTitulo_Resumen_Remesas + QStringLiteral(" Nro. ") + sFolio,
                              TFuente_Vista_Previa{1, &T_Paradox, nullptr}, owner ? owner : this,
                              [this](TFrmRPreview&) { frxReport1.Nombre = kTitulo_Resumen_Remesas; });
}

// ---- Load screen ----

TFrm_Carga_Remesas::TFrm_Carga_Remesas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frm_Carga_Remesas"));
  setWindowTitle(kCaption_Carga_Remesas);
  resize(548, 229);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  FilenameEdit1 = new QLineEdit(this);
  FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
  BtnArchivo = new QToolButton(this);
  BtnArchivo->setObjectName(QStringLiteral("BtnArchivo"));
  BtnArchivo->setText(QStringLiteral("..."));
  g->addWidget(new QLabel(QStringLiteral("Archivo :"), this), 0, 0);
  g->addWidget(FilenameEdit1, 0, 1);
  g->addWidget(BtnArchivo, 0, 2);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 0);
  // A range of 0 to 0 makes Qt draw a busy indicator, so the maximum is raised to 1 to show an
  // empty bar at rest.
  ProgressBar1->setMaximum(1);
  ProgressBar1->setValue(0);
  raiz->addWidget(ProgressBar1);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BtnTXT = Boton(this, QStringLiteral("BtnTXT"), QStringLiteral("&Estructura"));
  BtnTXT->setToolTip(QStringLiteral("Estructura de Archivo"));
  Btn_Carga = Boton(this, QStringLiteral("Btn_Carga"), QStringLiteral("&Cargar"));
  BTN_Errores = Boton(this, QStringLiteral("BTN_Errores"), QStringLiteral("&Errores"));
  Btn_Resumen = Boton(this, QStringLiteral("Btn_Resumen"), QStringLiteral("&Resumen Carga"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  // Neither report has anything to show until a load has ended; Btn_CargaClick turns them on.
  BTN_Errores->setEnabled(false);
  Btn_Resumen->setEnabled(false);
  for (QPushButton* b : {BtnTXT, Btn_Carga, BTN_Errores, Btn_Resumen, BTN_Salir}) botones->addWidget(b);

  Barra_de_Estado = new QStatusBar(this);
  Barra_de_Estado->setObjectName(QStringLiteral("Barra_de_Estado"));
  Barra_de_Estado->setSizeGripEnabled(false);
  Panel0 = new QLabel(QStringLiteral("Registros Leidos : "), Barra_de_Estado);
  Panel0->setObjectName(QStringLiteral("Panel0"));
  // The fixed width keeps the clock beside it from shifting as the count text grows.
  Panel0->setFixedWidth(350);
  Panel1 = new QLabel(QStringLiteral("Tiempo"), Barra_de_Estado);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Barra_de_Estado->addWidget(Panel0);
  Barra_de_Estado->addWidget(Panel1, 1);
  raiz->addWidget(Barra_de_Estado);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);

  Carga.Avance = [this](const QString& s, int iPosicion, int iMaximo) {
    Panel0->setText(s);
    // The maximum never drops below 1, since 0 would turn the bar into a busy indicator. With no
    // lines, position 0 of 0 shows an empty bar and still stops the clock below.
    ProgressBar1->setMaximum(std::max(iMaximo, 1));
    ProgressBar1->setValue(iPosicion);
    // The clock stops with the last line: the load's boxes do not count.
    if (iPosicion >= iMaximo && Timer1->isActive()) {
      // Writes the time once more before stopping, as the label may be up to a second old.
      Timer1Timer();
      Timer1->stop();
    }
  };
  // Only between lines, with no transaction open.
  Carga.Procesa_Eventos = [] { QApplication::processEvents(); };
  // The load opens both reports through the button handlers directly, so they appear even while
  // those buttons are disabled.
  Carga.Muestra_Errores = [this] { BTN_ErroresClick(); };
  Carga.Muestra_Resumen = [this] { Btn_ResumenClick(); };

  connect(BtnArchivo, &QToolButton::clicked, this, [this] {
    const QString s =
        Dialogos().Elegir_Archivo_Abrir(QStringLiteral("Archivo"), QString(), QStringLiteral("Todos los archivos|*.*"));
    // An empty name means the dialog was cancelled, and the path already typed is kept.
    if (!s.isEmpty()) FilenameEdit1->setText(s);
  });
  connect(BtnTXT, &QPushButton::clicked, this, [this] { BtnTXTClick(); });
  connect(Btn_Carga, &QPushButton::clicked, this, [this] { Btn_CargaClick(); });
  connect(BTN_Errores, &QPushButton::clicked, this, [this] { BTN_ErroresClick(); });
  connect(Btn_Resumen, &QPushButton::clicked, this, [this] { Btn_ResumenClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] {
    // Closes the MDI frame when there is one. The frame asks this widget to close too, so
    // closeEvent can still refuse.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
}

void TFrm_Carga_Remesas::closeEvent(QCloseEvent* evento) {
  // The load runs the message loop between lines: it must not run on after its screen.
  if (Carga.En_Proceso()) {
    // Disabling BTN_Salir covers only that button; a close from the window frame arrives here and
    // is ignored.
    evento->ignore();
    return;
  }
  QWidget::closeEvent(evento);
}

void TFrm_Carga_Remesas::Timer1Timer() {
  // Elapsed milliseconds are added to midnight to format them as a clock: 3,725,000 ms reads
  // 01:02:05. QTime wraps at 24 hours. Btn_CargaClick must have started inicio_ first.
  const QTime t = QTime(0, 0).addMSecs(static_cast<int>(inicio_.elapsed()));
  Panel1->setText(QStringLiteral("Tiempo Transcurrido: ") + t.toString(QStringLiteral("HH:mm:ss")));
}

void TFrm_Carga_Remesas::BtnTXTClick() {
  // The separator is read from the export settings on each click, so the description follows a
  // changed setting.
  Genera_Archivo_Estructura({windowTitle(),
                             kTitulo_Estructura_Remesas,
                             kNombre_Estructura_Remesas,
                             {},
                             Lineas_Estructura_Remesas(Lee_Configuracion_Exporta().sSeparador),
                             false,
                             true});
}

void TFrm_Carga_Remesas::Btn_CargaClick() {
  // The clock starts before the load and the inputs are disabled before it too, because events
  // processed between lines would otherwise let a click start a second load inside the first.
  inicio_.start();
  Timer1->start();
  FilenameEdit1->setEnabled(false);
  BtnArchivo->setEnabled(false);
  Btn_Carga->setEnabled(false);
  BTN_Errores->setEnabled(false);
  Btn_Resumen->setEnabled(false);
  BTN_Salir->setEnabled(false);
  ProgressBar1->setValue(0);
  const TResultado_Carga_Remesas r = Carga.Carga(FilenameEdit1->text());
  // Still active only if the load ended without reporting its last line; the final time is then
  // written here.
  if (Timer1->isActive()) Timer1Timer();
  Timer1->stop();
  FilenameEdit1->setEnabled(true);
  BtnArchivo->setEnabled(true);
  Btn_Carga->setEnabled(true);
  BTN_Salir->setEnabled(true);
  // Enabled once a load of the screen has ended, and from then on.
  cargado_ = cargado_ || r != TResultado_Carga_Remesas::Rechazado;
  // A rejected file leaves both buttons as they were: off if nothing has loaded yet, on if an
  // earlier load ended.
  BTN_Errores->setEnabled(cargado_);
  Btn_Resumen->setEnabled(cargado_);
  // Runs after the box is enabled again, since a disabled widget cannot take the focus. An empty
  // Foco leaves the focus alone.
  if (r == TResultado_Carga_Remesas::Rechazado && !Carga.Foco().isEmpty()) FilenameEdit1->setFocus();
}

// Copies the load's error table into a list that lives only for this call, so each opening shows
// the errors as they stand then.
void TFrm_Carga_Remesas::BTN_ErroresClick() {
  TFrmReportErrores lista(this);
  lista.Copia_Errores(Carga.T_Paradox);
  lista.Muestra(kTitulo_Errores, this);
}

void TFrm_Carga_Remesas::Btn_ResumenClick() {
  TFrm_InformeResumen resumen(this);
  // Company and folio come from the shared current remittance, not from this form. The result is
  // ignored because Muestra has already shown any database error.
  resumen.Muestra(sEmpresa_Remesa_Actual, sFolio_Remesa_Actual, this);
}

// Registers the four screens under the names they can be asked for by. The load summary is left
// out because Btn_ResumenClick creates it directly.
void Registra_Pantallas_Remesas() {
  Registra_Pantalla_De<TFrm_Carga_Remesas>(QStringLiteral("Frm_Carga_Remesas"));
  Registra_Pantalla_De<TFrm_AnulacionRemesas>(QStringLiteral("Frm_AnulacionRemesas"));
  Registra_Pantalla_De<TFrm_InformeRemesasDet>(QStringLiteral("Frm_InformeRemesasDet"));
  Registra_Pantalla_De<TFrm_InformeRemesasRes>(QStringLiteral("Frm_InformeRemesasRes"));
}
