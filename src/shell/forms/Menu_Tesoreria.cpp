/*
 * Builds the main window of the treasury program: its menu, bars and MDI area, and the opening of
 * screens from menu options. Menu items and the movement button are registered by name while the
 * window is built, and those names later link them to permissions and to the table of screens.
 * Permissions start denied, are read at the first show and again on window activation. Choosing an
 * option looks for its open screen first and asks the registered factory for a new one if there is
 * none.
 */
#include "Menu_Tesoreria.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "Acerca_De.h"
#include "Componentes.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "Dlg_1_Float.h"
#include "DriversView.h"
#include "Estado_Ventana.h"
#include "Impresora_Ejecucion.h"
#include "Inicio.h"
#include "Mensajes.h"
#include "Registro_Pantallas.h"

TfrmTesoreria* frmTesoreria = nullptr;

namespace {
const QString kEstilo_Defecto = QStringLiteral("Windows");
const QString kCaption_Programa = QStringLiteral("Modulo Tesoreria");
const QString kTransaccion_Movimiento = QStringLiteral("MOVTES");
const QString kCierre_Tesoreria = QStringLiteral("ZEV_TE_10_01");
// Start of the option codes that are subject to permissions; Aplica_Permisos leaves options with
// other codes as they are.
const QString kPrefijo_Opcion = QStringLiteral("ZEV");

// Frames of the animated logo and the time each one stays.
constexpr int kCuadros_Logo = 24;
// With 24 frames of 80 ms one sweep of the light takes 1.92 seconds.
constexpr int kIntervalo_Logo_ms = 80;

// The logo with a band of light at fBrillo (0 to 1) of its width.
QPixmap Dibujo_Logo(const QSize& tamano, double fBrillo) {
  QPixmap pixmap(tamano);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient degradado(0, 0, tamano.width(), 0);
  degradado.setColorAt(0, QColor(0, 60, 120));
  degradado.setColorAt(1, QColor(0, 120, 190));
  p.setBrush(degradado);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(tamano)), 6, 6);
  // The band of light sweeps across the logo from one frame to the next.
  const double centro = (fBrillo * 1.5 - 0.25) * tamano.width();
  // The band is half the logo wide and its centre runs from -0.25 to 1.25 of the width, so it
  // enters from outside. For a width of 96, fBrillo 0 puts the centre at -24 and the band ends at
  // 0, just off the logo; 0.5 puts the centre at 48, the middle.
  QLinearGradient brillo(centro - tamano.width() / 4.0, 0, centro + tamano.width() / 4.0, 0);
  brillo.setColorAt(0, QColor(255, 255, 255, 0));
  brillo.setColorAt(0.5, QColor(255, 255, 255, 90));
  brillo.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(brillo);
  p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(tamano)), 6, 6);
  p.setPen(Qt::white);
  QFont fuente = p.font();
  fuente.setBold(true);
  fuente.setItalic(true);
  // The product comes first because this is integer arithmetic: a height of 36 gives 396 / 20 = 19
  // pixels, while 11 / 20 alone would be 0.
  fuente.setPixelSize(tamano.height() * 11 / 20);
  p.setFont(fuente);
  p.drawText(QRect(QPoint(0, 0), tamano), Qt::AlignCenter, QStringLiteral("ZEV-i"));
  return pixmap;
}

// Draws all frames ahead of time. The cast keeps the division from being an integer one, which
// would give 0 for each frame. The last frame is at 23/24, not 1, and the first one at 0.
QList<QPixmap> Cuadros_Logo(const QSize& tamano) {
  QList<QPixmap> cuadros;
  for (int i = 0; i < kCuadros_Logo; ++i) cuadros << Dibujo_Logo(tamano, double(i) / kCuadros_Logo);
  return cuadros;
}

QIcon Dibujo_Movimiento() {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(250, 225, 120));
  p.drawEllipse(QRectF(3, 3, 18, 18));
  p.setPen(QColor(90, 60, 0));
  QFont fuente = p.font();
  fuente.setBold(true);
  fuente.setPixelSize(14);
  p.setFont(fuente);
  p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("$"));
  return QIcon(pixmap);
}

// Turns a list of menu actions into plain items, calling itself for each action that has a
// submenu, so the result has the same nesting as the menu. Separators get "-" as caption in place
// of their text.
QList<TItem_Menu> Items_De(const QList<QAction*>& acciones) {
  QList<TItem_Menu> items;
  for (QAction* a : acciones) {
    TItem_Menu item;
    item.sCaption = a->isSeparator() ? QStringLiteral("-") : a->text();
    item.sNombre = a->objectName();
    if (a->menu()) item.Items = Items_De(a->menu()->actions());
    items << item;
  }
  return items;
}
}  // namespace

// Table that links a menu option to the component it opens, to what happens when that screen is
// already open, and to its frame size. The first column must equal the object name given to the
// action in Crea_Menu, or the option is never connected. The second is the key for the screen
// factory and the default object name of the form. An empty size is an invalid QSize, and
// Abre_Opcion then does not resize the frame.
const QList<TOpcion_Pantalla>& Opciones_Pantalla() {
  using A = TApertura;
  // Sizes as width x height.
  static const QList<TOpcion_Pantalla> opciones = {
      {QStringLiteral("ZEV_TE_01_02"), QStringLiteral("FrmPagosTesoreria"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_09_01"), QStringLiteral("FrmLiquidacionPorContraparte"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_01_014"), QStringLiteral("FrmCargaDividendos"), A::Trae_Al_Frente, {486, 278}},
      {QStringLiteral("ZEV_TE_01_015"), QStringLiteral("FrmDividendosImpagos"), A::Trae_Al_Frente, {825, 408}},
      {QStringLiteral("ZEV_TE_01_088"), QStringLiteral("FrmCalculoVctosTesoreria"), A::Trae_Al_Frente, {538, 284}},
      {QStringLiteral("ZEV_TE_01_099"), QStringLiteral("frmCartaFinanciamiento"), A::Reubica, {728, 370}},
      {QStringLiteral("MenuItem12"), QStringLiteral("FrmActualizaFoliosVctos"), A::Trae_Al_Frente, {773, 408}},
      {QStringLiteral("ZEV_TE_11_01"), QStringLiteral("FrmPagosBRTesoreria"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_05_01"), QStringLiteral("FrmCargaDividendoFecha"), A::Reubica, {600, 208}},
      {QStringLiteral("ZEV_TE_10_01"), QStringLiteral("frmCierreContable"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_12_01"), QStringLiteral("FrmCompromisoCtasxPagarCobrar"), A::Reubica, {869, 380}},
      {QStringLiteral("ZEV_TE_12_03"), QStringLiteral("Frm_Carga_Remesas"), A::Reubica, {548, 229}},
      {QStringLiteral("ZEV_TE_12_05"), QStringLiteral("Frm_AnulacionRemesas"), A::Reubica, {437, 346}},
      {QStringLiteral("ZEV_TE_03_011"), QStringLiteral("frmMovimientosCta"), A::Reubica, {}},
      {QStringLiteral("ZEV_TE_06_01"), QStringLiteral("FrmMovInterbancarios"), A::Reubica, {1033, 359}},
      {QStringLiteral("ZEV_TE_07_01"), QStringLiteral("FrmSaldoCaja"), A::Reubica, {}},
      {QStringLiteral("ZEV_TE_04_05"), QStringLiteral("FrmReportSaldoCaja"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_08_01"), QStringLiteral("frmCuentaBancoDefault"), A::Reubica, {542, 409}},
      {QStringLiteral("ZEV_TE_02_01"), QStringLiteral("frmTipoFlujos"), A::Reubica, {}},
      {QStringLiteral("ZEV_TE_02_02"), QStringLiteral("FrmGeneracionXRT"), A::Reubica, {430, 258}},
      {QStringLiteral("ZEV_TE_02_03"), QStringLiteral("Frm_CargaXRT"), A::Reubica, {469, 197}},
      {QStringLiteral("ZEV_TE_02_04"), QStringLiteral("FrmCompara_ZEVXRT"), A::Reubica, {399, 231}},
      {QStringLiteral("ZEV_TE_04_01"), QStringLiteral("Frm_LibroTesoreria"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_04_02"), QStringLiteral("frmInforme_Libro_Movimientos"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_04_03"), QStringLiteral("FrmDiferenciaDividendo"), A::Reubica, {468, 242}},
      {QStringLiteral("ZEV_TE_04_04"), QStringLiteral("FrmCuponesLagunas"), A::Reubica, {468, 242}},
      {QStringLiteral("ZEV_TE_04_06"), QStringLiteral("FrmInterfazReporteTesoreria"), A::Trae_Al_Frente, {}},
      {QStringLiteral("ZEV_TE_04_08"), QStringLiteral("Frm_LibroOperacCompromiso"), A::Trae_Al_Frente, {451, 246}},
      {QStringLiteral("ZEV_TE_04_10_01"), QStringLiteral("Frm_InformeRemesasDet"), A::Reubica, {351, 192}},
      {QStringLiteral("ZEV_TE_04_10_02"), QStringLiteral("Frm_InformeRemesasRes"), A::Reubica, {351, 192}},
  };
  return opciones;
}

// Matches the requested name without regard to case against the styles Qt offers here and passes
// on Qt's own spelling. An unknown or empty name falls back to kEstilo_Defecto, and if that style
// cannot be created the current one stays.
void Aplica_Estilo_Visual(const QString& sEstilo) {
  QString nombre = kEstilo_Defecto;
  for (const QString& k : QStyleFactory::keys())
    if (k.compare(sEstilo, Qt::CaseInsensitive) == 0) nombre = k;
  if (QStyle* estilo = QStyleFactory::create(nombre)) QApplication::setStyle(estilo);
}

// The components must exist first, because FormCreate starts the logo animation and reads the
// window title.
TfrmTesoreria::TfrmTesoreria(const QStringList& argumentos, QWidget* parent) : QMainWindow(parent) {
  Crea_Componentes();
  FormCreate(argumentos);
}

// Builds the same window without FormCreate, so the logo is not started and the startup sequence
// does not run.
TfrmTesoreria::TfrmTesoreria(TSin_Inicio, QWidget* parent) : QMainWindow(parent) { Crea_Componentes(); }

// Creates the widgets and connects them. The order matters: MDIClient has to exist before
// Crea_Menu, which connects the window arrangement items to it, and the options have to be
// registered before Niega_Opciones goes through them.
void TfrmTesoreria::Crea_Componentes() {
  setObjectName(QStringLiteral("frmTesoreria"));
  setWindowTitle(QStringLiteral("Tesorería ZEV-i"));
  resize(1024, 700);

  auto* centro = new QWidget(this);
  centro->setObjectName(QStringLiteral("Centro"));
  auto* vertical = new QVBoxLayout(centro);
  vertical->setContentsMargins(0, 0, 0, 0);
  vertical->setSpacing(0);

  // Top bar: the treasury-movement button on the left, the close button and the logo on the right.
  Panel1 = new TPanel(centro);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFixedHeight(44);
  auto* barra = new QHBoxLayout(Panel1);
  barra->setContentsMargins(4, 2, 4, 2);
  ZEV_TE_01_01b = new QToolButton(Panel1);
  ZEV_TE_01_01b->setObjectName(QStringLiteral("ZEV_TE_01_01b"));
  ZEV_TE_01_01b->setIcon(Dibujo_Movimiento());
  ZEV_TE_01_01b->setIconSize(QSize(24, 24));
  ZEV_TE_01_01b->setAutoRaise(true);
  ZEV_TE_01_01b->setToolTip(QStringLiteral("Movimiento de Tesorería"));
  barra->addWidget(ZEV_TE_01_01b);
  barra->addStretch();
  Panel4 = new TPanel(Panel1);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  auto* derecha = new QHBoxLayout(Panel4);
  derecha->setContentsMargins(0, 0, 0, 0);
  btnCC = new QToolButton(Panel4);
  btnCC->setObjectName(QStringLiteral("btnCC"));
  btnCC->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  btnCC->setIconSize(QSize(24, 24));
  btnCC->setAutoRaise(true);
  derecha->addWidget(btnCC);
  Panel2 = new TPanel(Panel4);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* logo = new QHBoxLayout(Panel2);
  logo->setContentsMargins(0, 0, 0, 0);
  Image1 = new TImagen(Panel2);
  Image1->setObjectName(QStringLiteral("Image1"));
  // This just hands over the frames; FormCreate starts the animation.
  Image1->Fija_Animacion(Cuadros_Logo(QSize(96, 36)), kIntervalo_Logo_ms);
  logo->addWidget(Image1);
  derecha->addWidget(Panel2);
  barra->addWidget(Panel4);
  vertical->addWidget(Panel1);

  MDIClient = new QMdiArea(centro);
  MDIClient->setObjectName(QStringLiteral("MDIClient"));
  // A screen larger than the area stays reachable.
  MDIClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MDIClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  vertical->addWidget(MDIClient, 1);

  // Thin bottom bar with the small area of the menu dump at its right end.
  Panel3 = new TPanel(centro);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(14);
  auto* pie = new QHBoxLayout(Panel3);
  pie->setContentsMargins(0, 1, 1, 1);
  pie->addStretch();
  Panel5 = new TPanel(Panel3);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel5->setFixedSize(10, 12);
  pie->addWidget(Panel5);
  vertical->addWidget(Panel3);
  setCentralWidget(centro);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(StatusBar1);
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->hide();
  Estado = new TEstado_Ventana(this, StatusBar1, Label3);
  Estado->Instala_Vigilancia();

  // The button joins the same registry as the menu items, but flagged as not being one. Being a
  // widget and not an action, it is disabled when denied, where a menu item is hidden.
  componentes_ << TComponente_Opcion{ZEV_TE_01_01b->objectName(), false};
  objetos_opcion_.insert(ZEV_TE_01_01b->objectName(), ZEV_TE_01_01b);
  Crea_Menu();
  // Starts with the controlled options denied, so none of them can be used before the first
  // reading of permissions.
  Niega_Opciones();

  connect(ZEV_TE_01_01b, &QToolButton::clicked, this, &TfrmTesoreria::Abre_Movimiento_Tesoreria);
  connect(btnCC, &QToolButton::clicked, this, &QWidget::close);
  connect(Image1, &TImagen::DobleClick, this, &TfrmTesoreria::Muestra_Drivers);
  connect(Panel5, &TPanel::Click, this, &TfrmTesoreria::Panel5Click);
}

// Adds an item and records it in three places: items_ to find it by name, componentes_ as the list
// of options whose permissions are read, and objetos_opcion_ to reach the object that a permission
// changes. The names must be unique, since a second insert would replace the first entry in both
// maps.
QAction* TfrmTesoreria::Agrega_Item(QMenu* menu, const QString& sNombre, const QString& sCaption) {
  QAction* a = menu->addAction(sCaption);
  a->setObjectName(sNombre);
  items_.insert(sNombre, a);
  componentes_ << TComponente_Opcion{sNombre, true};
  objetos_opcion_.insert(sNombre, a);
  return a;
}

// Separators go into items_ but not into componentes_, so permissions never touch them.
void TfrmTesoreria::Agrega_Separador(QMenu* menu, const QString& sNombre) {
  QAction* a = menu->addSeparator();
  a->setObjectName(sNombre);
  items_.insert(sNombre, a);
}

// A null padre puts the menu on the menu bar, otherwise it becomes a submenu. What gets registered
// is the menu's own action, because hiding that action hides the whole menu with its items. The
// action also carries the name, which is where Items_De reads it.
QMenu* TfrmTesoreria::Agrega_Menu(QMenu* padre, const QString& sNombre, const QString& sCaption) {
  QMenu* menu = padre ? padre->addMenu(sCaption) : MainMenu1->addMenu(sCaption);
  menu->setObjectName(sNombre);
  menu->menuAction()->setObjectName(sNombre);
  items_.insert(sNombre, menu->menuAction());
  componentes_ << TComponente_Opcion{sNombre, true};
  objetos_opcion_.insert(sNombre, menu->menuAction());
  return menu;
}

void TfrmTesoreria::Crea_Menu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // Keeps the bar inside the window on platforms that would otherwise move it to a system-wide
  // menu bar.
  MainMenu1->setNativeMenuBar(false);
  setMenuBar(MainMenu1);
  // The captions hold accented letters, so they are decoded as UTF-8; reading them as Latin-1
  // would garble them.
  const auto S = [](const char* s) { return QString::fromUtf8(s); };
  // Connects an action to the row of Opciones_Pantalla that has its object name. An action without
  // a row gets no connection and no message. The row is captured by value, so the handler does not
  // depend on the loop variable.
  const auto opcion = [this](QAction* a) {
    for (const TOpcion_Pantalla& o : Opciones_Pantalla())
      if (o.sOpcion == a->objectName()) connect(a, &QAction::triggered, this, [this, o] { Abre_Opcion(o); });
  };

  QMenu* archivo = Agrega_Menu(nullptr, S("MenuItem1"), S("&Archivo"));
  connect(Agrega_Item(archivo, S("Impresoras1"), S("&Impresoras")), &QAction::triggered, this,
          &TfrmTesoreria::Impresoras1Click);
  connect(Agrega_Item(archivo, S("Salir1"), S("&Salir Alt F4")), &QAction::triggered, this, &QWidget::close);

  QMenu* transacciones = Agrega_Menu(nullptr, S("MenuItem4"), S("&Transacciones"));
  connect(Agrega_Item(transacciones, S("ZEV_TE_01_01"), S("Movimiento Tesorería")), &QAction::triggered, this,
          &TfrmTesoreria::Abre_Movimiento_Tesoreria);
  opcion(Agrega_Item(transacciones, S("ZEV_TE_01_02"), S("Movimientos de Pagos")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_09_01"), S("Movimiento de Liquidacion")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_01_014"), S("Carga Automatica de Dividendos")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_01_015"), S("Dividendos Impagos")));
  Agrega_Separador(transacciones, S("MenuItem9"));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_01_088"), S("&Calculo de Vencimientos")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_01_099"), S("Carta para Pactos con Financiamiento")));
  QAction* refoliacion = Agrega_Item(transacciones, S("MenuItem12"), S("Refoliacion de Vencimientos"));
  // Created hidden but connected like the other options, so it takes nothing more than visibility
  // for it to be chosen.
  refoliacion->setVisible(false);
  opcion(refoliacion);
  Agrega_Separador(transacciones, S("MenuItem13"));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_11_01"), S("Movimientos de Pago (BR)")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_05_01"), S("&Carga Dividendos con Fecha Pago")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_10_01"), S("Cierre Tesoreria")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_12_01"), S("Compromiso Cuentas por Pagar/Cobrar")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_12_03"), S("Carga Remesas")));
  opcion(Agrega_Item(transacciones, S("ZEV_TE_12_05"), S("Anulacion Remesas")));

  QMenu* cuenta = Agrega_Menu(nullptr, S("ZEV_TE_03_00"), S("Cuenta Corriente"));
  opcion(Agrega_Item(cuenta, S("ZEV_TE_03_011"), S("Movimientos Cuenta Corriente")));
  opcion(Agrega_Item(cuenta, S("ZEV_TE_06_01"), S("Movimientos Interbancarios")));
  opcion(Agrega_Item(cuenta, S("ZEV_TE_07_01"), S("Consulta Saldo Cuenta ")));
  opcion(Agrega_Item(cuenta, S("ZEV_TE_04_05"), S("Informe Saldo Caja Consolidado")));
  opcion(Agrega_Item(cuenta, S("ZEV_TE_08_01"), S("Cuentas Banco por Defecto")));

  QMenu* xrt = Agrega_Menu(nullptr, S("MenuItem23"), S("XRT"));
  opcion(Agrega_Item(xrt, S("ZEV_TE_02_01"), S("Mantenedor Tipo de Flujos")));
  opcion(Agrega_Item(xrt, S("ZEV_TE_02_02"), S("Genera  Archivo XRT")));
  opcion(Agrega_Item(xrt, S("ZEV_TE_02_03"), S("Carga Archivo XRT")));
  opcion(Agrega_Item(xrt, S("ZEV_TE_02_04"), S("Comparativo ZEV / XRT")));

  QMenu* informe = Agrega_Menu(nullptr, S("MenuItem28"), S("Informe"));
  opcion(Agrega_Item(informe, S("ZEV_TE_04_01"), S("Libro de Tesorería")));
  opcion(Agrega_Item(informe, S("ZEV_TE_04_02"), S("Movimientos de Tesoreria")));
  opcion(Agrega_Item(informe, S("ZEV_TE_04_03"), S("&Diferencias en Carga de Dividendos")));
  opcion(Agrega_Item(informe, S("ZEV_TE_04_04"), S("&Cupones Lagunas")));
  opcion(Agrega_Item(informe, S("ZEV_TE_04_06"), S("Interfaz Reporte Tesoreria")));
  opcion(Agrega_Item(informe, S("ZEV_TE_04_08"), S("Libro de Operaciones Compromisos")));
  // Passing informe as parent nests this menu as a submenu, with its own entry in the permission
  // registry.
  QMenu* remesas = Agrega_Menu(informe, S("ZEV_TE_04_10"), S("Informe Remesas"));
  opcion(Agrega_Item(remesas, S("ZEV_TE_04_10_01"), S("Por Folio")));
  opcion(Agrega_Item(remesas, S("ZEV_TE_04_10_02"), S("Por Periodo")));

  QMenu* ventana = Agrega_Menu(nullptr, S("MenuItem33"), S("Ventana"));
  QAction* cascada = Agrega_Item(ventana, S("MenuItem34"), S("Cascada"));
  cascada->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
  connect(cascada, &QAction::triggered, MDIClient, &QMdiArea::cascadeSubWindows);
  QAction* mosaico = Agrega_Item(ventana, S("MenuItem35"), S("&Mosaico"));
  mosaico->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  connect(mosaico, &QAction::triggered, MDIClient, &QMdiArea::tileSubWindows);

  QMenu* ayuda = Agrega_Menu(nullptr, S("MenuItem36"), S("Ayuda"));
  connect(Agrega_Item(ayuda, S("MenuItem37"), S("Acerca de")), &QAction::triggered, this, [] { Abre_Acerca_De(); });
}

// Starts the logo, resets the lock and connection counters and runs the startup sequence. That
// sequence gets its effects on the window as callbacks, and its result is kept in
// inicio_completo_.
void TfrmTesoreria::FormCreate(const QStringList& argumentos) {
  Image1->Inicia_Animacion();
  fTiempo_Bloqueo = 0;
  iTiempo_Conexion = 0;
  bPantalla_Bloqueada = false;
  TAcciones_Inicio acciones;
  acciones.sCaption = windowTitle();
  acciones.Aplica_Estilo = Aplica_Estilo_Visual;
  acciones.Fija_Titulo = [this](const QString& titulo) {
    // With the display name cleared, Qt falls back to the application name, which the next line
    // sets to the same text as the window title.
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(titulo);
    setWindowTitle(titulo);
  };
  inicio_completo_ = Secuencia_Inicio(argumentos, acciones);
}

void TfrmTesoreria::Muestra_Drivers() {
  // Must live on the heap, because WA_DeleteOnClose deletes it when it closes; a local variable
  // would be destroyed twice.
  auto* vista = new TDriversView(this);
  vista->setAttribute(Qt::WA_DeleteOnClose);
  Dialogos().Ejecutar_Modal(vista);
}

// Returns null for a name that was never registered, so callers have to check the result.
QAction* TfrmTesoreria::Item_Menu(const QString& sNombre) const { return items_.value(sNombre); }

// Each time the window becomes active the permissions are read again, unless one of the guards in
// Lee_Y_Aplica_Permisos stops it. The event still goes on to the base class.
bool TfrmTesoreria::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate) FormActivate();
  return QMainWindow::event(evento);
}

// An empty map grants nothing, because Aplica_Permisos takes a missing name as denied.
void TfrmTesoreria::Niega_Opciones() {
  QHash<QString, bool> ninguno;
  Aplica_Permisos(ninguno);
}

// Sets the state of the controlled options from a map of name to granted. A name absent from the
// map counts as false, so an incomplete reading takes rights away and never adds them. It can be
// repeated freely, since it sets both states and does not depend on the earlier one.
void TfrmTesoreria::Aplica_Permisos(const QHash<QString, bool>& bConcedido) {
  for (const TComponente_Opcion& c : componentes_) {
    // Options whose code lacks the prefix keep their present state, whatever the map says about
    // them.
    if (!Codigo_Opcion(c.sNombre, c.bEs_Item_Menu).startsWith(kPrefijo_Opcion)) continue;
    const bool concedido = bConcedido.value(c.sNombre, false);
    // The two kinds of object are told apart by type: an action is shown or hidden, a widget
    // enabled or disabled. If the name has no object, value() gives null, both casts fail and
    // nothing happens.
    QObject* objeto = objetos_opcion_.value(c.sNombre);
    if (auto* accion = qobject_cast<QAction*>(objeto))
      accion->setVisible(concedido);
    else if (auto* widget = qobject_cast<QWidget*>(objeto))
      widget->setEnabled(concedido);
  }
}

void TfrmTesoreria::showEvent(QShowEvent* evento) {
  QMainWindow::showEvent(evento);
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window, and do not count as the first show.
  if (mostrada_ || evento->spontaneous()) return;
  mostrada_ = true;
  Lee_Y_Aplica_Permisos(true);
}

void TfrmTesoreria::FormActivate() { Lee_Y_Aplica_Permisos(false); }

// Reads the permissions and applies them; bAl_Mostrar tells the first show from an activation. Two
// flags hold back repeated work: aplicando_permisos_ stops a call that arrives while another is
// still running, and omitir_activacion_ makes one later activation pass without reading. The first
// show ignores the second flag.
void TfrmTesoreria::Lee_Y_Aplica_Permisos(bool bAl_Mostrar) {
  if (aplicando_permisos_) return;
  if (omitir_activacion_ && !bAl_Mostrar) {
    // The activation that follows the error box of the previous reading.
    omitir_activacion_ = false;
    return;
  }
  // Set before any work, because the error box below runs while this method is still active and
  // can itself cause activations of the window.
  aplicando_permisos_ = true;
  QHash<QString, bool> concedido;
  // Denies first, so rights from an earlier reading do not survive while the new one is made or if
  // it fails.
  Niega_Opciones();
  try {
    Lee_Permisos_Menu(componentes_, Qry_Permisos_Menu, concedido);
    Aplica_Permisos(concedido);
  } catch (const EErrorBaseDatos& e) {
    // Applies whatever the map holds when the reading failed; options missing from it stay denied.
    Aplica_Permisos(concedido);
    // The box takes the focus; the activation that follows it does not read again.
    omitir_activacion_ = bAl_Mostrar || QApplication::activeWindow() == this;
    // Shown after the permissions are applied and the flag is set. Activations that come while the
    // box is open stop at aplicando_permisos_, and so do not use up omitir_activacion_.
    Muestra_Error_SQL(e);
  }
  aplicando_permisos_ = false;
}

// Searches from the newest child to the oldest, so among several screens with one name the last
// created is returned. Case is ignored, and null means that none is open.
QMdiSubWindow* TfrmTesoreria::Busca_MDIChild(const QString& Nombre) const {
  const QList<QMdiSubWindow*> hijos = MDIClient->subWindowList(QMdiArea::CreationOrder);
  for (auto it = hijos.crbegin(); it != hijos.crend(); ++it) {
    const QWidget* forma = (*it)->widget();
    // A frame may have lost its form already, so the pointer is checked before its name is read.
    if (forma && forma->objectName().compare(Nombre, Qt::CaseInsensitive) == 0) return *it;
  }
  return nullptr;
}

bool TfrmTesoreria::ExisteMDIChild(const QString& Nombre) const { return Busca_MDIChild(Nombre) != nullptr; }

// Wraps the form in an MDI frame and returns the frame, not yet shown. Both delete themselves on
// close, so the caller must not delete either. The QPointer covers the case where the frame goes
// first and takes the form along: it is null by then and nothing is deleted twice.
QMdiSubWindow* TfrmTesoreria::Hace_MDIChild(QWidget* forma) {
  forma->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = MDIClient->addSubWindow(forma);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A screen that closes itself takes its frame with it.
  connect(forma, &QObject::destroyed, MDIClient, [marco = QPointer<QMdiSubWindow>(sub)] {
    if (marco) marco->deleteLater();
  });
  return sub;
}

// Makes the screen through the factory registered for its component. With no factory, or one that
// returns null, the user gets a message and the caller gets null.
QWidget* TfrmTesoreria::Crea_Pantalla(const TOpcion_Pantalla& opcion) {
  const TFabrica_Pantalla fabrica = Fabrica_Pantalla(opcion.sComponente);
  QWidget* forma = fabrica ? fabrica() : nullptr;
  if (!forma) {
    // The message uses the menu caption without its shortcut mark, so "&Calculo de Vencimientos"
    // is shown as "Calculo de Vencimientos". If the item is not found, the component name stands
    // in.
    QString caption = Item_Menu(opcion.sOpcion) ? Item_Menu(opcion.sOpcion)->text() : opcion.sComponente;
    caption.remove(QLatin1Char('&'));
    Mensaje_Informacion(kCaption_Programa, Texto_Pantalla_No_Disponible(caption.trimmed()));
    return nullptr;
  }
  // Busca_MDIChild goes by object name, so a form without one would not be found again. A name
  // that the form set itself is kept.
  if (forma->objectName().isEmpty()) forma->setObjectName(opcion.sComponente);
  // This option opens the closes screen with its own title and with the process already chosen.
  // The combo is looked up by object name, and if the form has none the step is skipped.
  if (opcion.sOpcion == kCierre_Tesoreria) {
    forma->setWindowTitle(QStringLiteral("Cierre Tesoreria"));
    if (auto* combo = forma->findChild<QComboBox*>(QStringLiteral("Combo_Proceso")))
      combo->setCurrentText(QStringLiteral("TESORE"));
  }
  // Remembered under the component name, so Abre_Opcion can recognise the screen even if its
  // object name differs.
  pantallas_.insert(opcion.sComponente, forma);
  return forma;
}

// Opens the screen of an option, or reuses the one already open. Trae_Al_Frente just activates an
// open screen where it is, while Reubica also returns it to the corner and to the size in the
// table.
void TfrmTesoreria::Abre_Opcion(const TOpcion_Pantalla& opcion) {
  // Set before looking for the screen, so it also changes when the screen is already open.
  if (opcion.sOpcion == kCierre_Tesoreria) sNombre_Programa = kCierre_Tesoreria;
  // The open screen: the one this option created last, else any child with the name.
  QMdiSubWindow* sub = nullptr;
  // The remembered form counts if its parent is a frame still listed in the MDI area; otherwise
  // the search by name decides.
  if (QWidget* ultima = pantallas_.value(opcion.sComponente))
    if (auto* s = qobject_cast<QMdiSubWindow*>(ultima->parentWidget()); s && MDIClient->subWindowList().contains(s))
      sub = s;
  if (!sub) sub = Busca_MDIChild(opcion.sComponente);

  if (sub && opcion.apertura == TApertura::Trae_Al_Frente) {
    MDIClient->setActiveSubWindow(sub);
    return;
  }
  if (!sub) {
    QWidget* forma = Crea_Pantalla(opcion);
    if (!forma) return;
    sub = Hace_MDIChild(forma);
  }
  // Reached by new frames and by open ones with Reubica. For the size, width and height are
  // compared separately: an option of 351x192 with a minimum hint of 400x150 gives 400x192.
  sub->move(0, 0);
  // The option's size, never less than the screen's layout needs.
  if (opcion.tamano.isValid()) sub->resize(opcion.tamano.expandedTo(sub->minimumSizeHint()));
  sub->show();
  MDIClient->setActiveSubWindow(sub);
}

// Shared by the menu item and the button on the top bar. This screen is not in the options table:
// it opens through a separately registered function, which receives the transaction code. If none
// is registered, the user is told that the screen is not available.
void TfrmTesoreria::Abre_Movimiento_Tesoreria() {
  if (const TAbre_Movimiento abre = Abre_Movimiento_Registrado()) {
    abre(kTransaccion_Movimiento);
    return;
  }
  Mensaje_Informacion(kCaption_Programa, Texto_Pantalla_No_Disponible(QStringLiteral("Movimiento Tesorería")));
}

void TfrmTesoreria::Impresoras1Click() {
  // The dialog opens on the run's printer; the one accepted is the printer of every later print.
  QPrinter impresora;
  Prepara_Impresora(impresora);
  QPrintDialog PrintDialog1(&impresora, this);
  PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
  // The dialog works on the local printer object, and its settings are stored for the run just
  // when it is accepted. Cancelling keeps the printer chosen before.
  if (Dialogos().Ejecutar_Modal(&PrintDialog1) == mrOk) Fija_Impresora_Ejecucion(impresora);
}

// Built anew from the live menu bar on each call. Hidden items are included, because Items_De does
// not look at visibility.
QList<TItem_Menu> TfrmTesoreria::Arbol_Menu() const { return Items_De(MainMenu1->actions()); }

// Writes the menu tree to a file in the temporary directory after asking for a numeric key.
// Cancelling or giving a different number ends it without a message, and a successful write is
// silent too; a failed write shows the error text.
void TfrmTesoreria::Panel5Click() {
  bool bAceptado = false;
  double fClave = 0;
  Pide_Valor_Float(QStringLiteral("Uso Interno"), QStringLiteral("Codigos de Menú"), QStringLiteral("Clave"), bAceptado,
                   fClave, 0);
  if (!bAceptado || fClave != Clave_Volcado_Menu()) return;
  QString sDirectorio;
  // The file name is joined straight onto this directory with no separator added, so the text
  // filled in here has to end with one.
  Directorio_Temporal(sDirectorio);
  QString sError;
  if (!Escribe_Volcado_Menu(sDirectorio + kArchivo_Volcado_Menu, Arbol_Menu(), sError))
    Mensaje_Opciones(sError, kCaption_Programa, TTipoDialogo::Error, {TBoton::Aceptar});
}
