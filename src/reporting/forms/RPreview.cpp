/*
 * Runs a modal preview window over a report's prepared pages, with navigation, zoom, outline,
 * search, printing, saving and export. Muestra_Vista_Previa sets the data source and the header
 * texts, links the report to the page view and starts the modal loop. Showing or re-activating the
 * window runs Activa, which returns to page 1 and rebuilds tools and menus from the report's
 * options. Opening a prepared file unlinks the report, so Report() is then null and default
 * options apply. Commands such as printing and searching raise tras_dialogo_propio_ first, so that
 * the activation after their dialog does not reset the page.
 */
#include "RPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Descargas.h"
#include "Dialogos.h"
#include "Exporta_Datos.h"
#include "Impresora_Ejecucion.h"
#include "Memoria_Proceso.h"
#include "Mensajes.h"
#include "Rutinas_Texto.h"
#include "Visor_Reporte.h"

namespace {

const QString kCaption = QStringLiteral("Vista Previa de:");
// Caption of a loaded report without a name.
const QString kCaption_Defecto = QStringLiteral("Vista Previa");
// Positions of the two fit entries in the list the constructor gives ZoomCB. Inserting an entry
// before them means changing both numbers.
constexpr int kIndice_Ancho_Pagina = 6;
constexpr int kIndice_Pagina_Entera = 7;

QString S(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// Returns a reference to a function-local static, so a caller can assign another handler through
// it. The constructor copies the handler into Al_Exportar_Datos, hence an assignment reaches
// windows built afterwards and not those already open.
std::function<void(TFrmRPreview&)>& TFrmRPreview::Exportar_Datos_Defecto() {
  static std::function<void(TFrmRPreview&)> defecto = [](TFrmRPreview& w) {
    TFuente_Exporta f;
    f.Table_Qry = w.Table_Qry;
    f.Table_Excel = w.Table_Excel;
    f.Qry_excel = w.Qry_excel;
    f.Columnas_Qry = w.Columnas_Qry;
    f.Table_ExcelFis = w.Table_ExcelFis;
    f.Columnas_Tabla = w.Columnas_Tabla;
    f.sNombre_Reporte = w.Nombre_Reporte();
    f.bPrueba = &w.bPrueba;
    // The bar shows only while the work it follows runs.
    f.ProgressBar1.Rango = [&w](int m) {
      w.ProgressBar1->setRange(0, m);
      w.ProgressBar1->setValue(0);
      w.ProgressBar1->show();
    };
    f.ProgressBar1.Posicion = [&w](int p) {
      w.ProgressBar1->setValue(p);
      // Paints at once, because the export may run without returning to the event loop, and a
      // plain update would wait for that.
      w.ProgressBar1->repaint();
    };
    ::Btn_ExcelClick(f);
    w.ProgressBar1->hide();
  };
  return defecto;
}

// The modes that have rows to export. Registros_Fuente pairs 2 and 22 with Qry_excel, 3 and 33
// with Table_ExcelFis, and takes Table_Excel for 1 and 11. Activa hides Btn_Excel in any other
// mode.
bool TFrmRPreview::Modo_Con_Fuente(int m) { return m == 1 || m == 2 || m == 3 || m == 11 || m == 22 || m == 33; }

// Table_Excel starts at the window's own table, so it points at something even when the caller
// supplies no table.
TFrmRPreview::TFrmRPreview(QWidget* owner) : QDialog(owner), Table_Excel(&tabla_propia_) {
  setObjectName(QStringLiteral("FrmRPreview"));
  setWindowTitle(kCaption);
  setModal(true);
  setWindowState(windowState() | Qt::WindowMaximized);
  Al_Exportar_Datos = Exportar_Datos_Defecto();
  bExporta_Todos_Campos = true;

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(32, 32));
  raiz->addWidget(ToolBar1);

  ExportPopup = new QMenu(this);
  ExportPopup->setObjectName(QStringLiteral("ExportPopup"));
  RightMenu = new QMenu(this);
  RightMenu->setObjectName(QStringLiteral("RightMenu"));

  // A separator is stored with a null widget, and that is how Activa and Arma_RightMenu tell it
  // from a control. The entries of controles_ follow the order of the tool bar, which the
  // right-click menu relies on, so new tools must be added in place.
  auto separador = [this](const QString& nombre) {
    QAction* a = ToolBar1->addSeparator();
    a->setObjectName(nombre);
    controles_.push_back({nullptr, a});
  };
  QStyle* st = style();
  Boton(QStringLiteral("PrintB"), S("Imprimir"), &TFrmRPreview::PrintBClick);
  Boton(QStringLiteral("openB"), S("Abrir Reporte "), &TFrmRPreview::OpenBClick)
      ->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
  QToolButton* save = Boton(QStringLiteral("saveB"), S("Grabar Reporte"), &TFrmRPreview::SaveBClick);
  save->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
  save->setMenu(ExportPopup);
  save->setPopupMode(QToolButton::MenuButtonPopup);
  separador(QStringLiteral("Sep1"));
  Boton(QStringLiteral("PdfB"), S("Exportar a PDF"), &TFrmRPreview::PdfBClick);
  Boton(QStringLiteral("Btn_Excel"), S("Exportar Data del reporte"), &TFrmRPreview::Btn_ExcelClick);
  Boton(QStringLiteral("EmailB"), S("Enviar Reporte por Correo"), &TFrmRPreview::EmailBClick);
  Boton(QStringLiteral("findB"), S("buscar Texto"), &TFrmRPreview::FindBClick);
  Boton(QStringLiteral("ZoomMinusB"), S("Disminuir Pantalla"), &TFrmRPreview::ZoomMinusBClick);

  Sep3 = new QWidget(ToolBar1);
  Sep3->setObjectName(QStringLiteral("Sep3"));
  Sep3->setAutoFillBackground(false);
  auto* l3 = new QHBoxLayout(Sep3);
  l3->setContentsMargins(2, 0, 2, 0);
  ZoomCB = new QComboBox(Sep3);
  ZoomCB->setObjectName(QStringLiteral("ZoomCB"));
  ZoomCB->setEditable(true);
  // Typed percentages are not added to the list, which keeps the two fit entries at their fixed
  // positions.
  ZoomCB->setInsertPolicy(QComboBox::NoInsert);
  ZoomCB->addItems(
      {S("25%"), S("50%"), S("75%"), S("100%"), S("150%"), S("200%"), S("Ancho de página"), S("Página entera")});
  ZoomCB->setEditText(S("100%"));
  l3->addWidget(ZoomCB);
  controles_.push_back({Sep3, ToolBar1->addWidget(Sep3)});

  Boton(QStringLiteral("ZoomPlusB"), S("Aumentar Pantalla"), &TFrmRPreview::ZoomPlusBClick);
  Boton(QStringLiteral("FullScreenBtn"), S("Full Screen"), &TFrmRPreview::Cambia_Pantalla_Completa);
  QToolButton* outline = Boton(QStringLiteral("OutLineB"), QString(), &TFrmRPreview::OutLineBClick);
  outline->setText(S("Esquema"));
  outline->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
  outline->setCheckable(true);
  separador(QStringLiteral("Sep2"));
  Boton(QStringLiteral("PageSettingsB"), S("Setear Pagina"), &TFrmRPreview::PageSettingsBClick);
  separador(QStringLiteral("Sep5"));
  Boton(QStringLiteral("FirstB"), S("Primera Pagina"), &TFrmRPreview::FirstBClick)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
  Boton(QStringLiteral("PriorB"), S("Pagina Anterior"), &TFrmRPreview::PriorBClick)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));

  Sep4 = new QWidget(ToolBar1);
  Sep4->setObjectName(QStringLiteral("Sep4"));
  Sep4->setAutoFillBackground(false);
  auto* l4 = new QHBoxLayout(Sep4);
  l4->setContentsMargins(2, 0, 2, 0);
  PageE = new QLineEdit(S("1"), Sep4);
  PageE->setObjectName(QStringLiteral("PageE"));
  PageE->setValidator(new QIntValidator(0, 999999, PageE));
  PageE->setFixedWidth(48);
  OfNL = new QLabel(S("de N"), Sep4);
  OfNL->setObjectName(QStringLiteral("OfNL"));
  l4->addWidget(PageE);
  l4->addWidget(OfNL);
  controles_.push_back({Sep4, ToolBar1->addWidget(Sep4)});

  Boton(QStringLiteral("nextB"), S("Pagina Siguiente"), &TFrmRPreview::NextBClick)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
  Boton(QStringLiteral("LastB"), S("Ultima Pagina"), &TFrmRPreview::LastBClick)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));
  QToolButton* salir = Boton(QStringLiteral("CancelB"), S("Salir"), nullptr);
  salir->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
  connect(salir, &QToolButton::clicked, this, &QDialog::reject);

  // The preview control, a fresh one per window, with the outline beside it.
  auto* division = new QSplitter(this);
  esquema_ = new QTreeWidget(division);
  esquema_->setObjectName(QStringLiteral("Outline"));
  esquema_->setHeaderHidden(true);
  esquema_->hide();
  area_ = new QScrollArea(division);
  area_->setObjectName(QStringLiteral("Area_Vista"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->setAlignment(Qt::AlignHCenter);
  area_->setBackgroundRole(QPalette::Dark);
  // Created without a parent because setWidget hands its ownership to the scroll area.
  frxPreview1 = new TVisor_Reporte;
  area_->setWidget(frxPreview1);
  area_->setWidgetResizable(false);
  division->setStretchFactor(1, 1);
  raiz->addWidget(division, 1);
  connect(frxPreview1, &TVisor_Reporte::Pagina_Cambiada, this, &TFrmRPreview::Actualiza_Pagina);
  // A double click leaves full screen but does not enter it.
  connect(frxPreview1, &TVisor_Reporte::Doble_Click, this, [this] {
    if (FFullScreen) Cambia_Pantalla_Completa();
  });
  connect(esquema_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { frxPreview1->Pagina(item->data(0, Qt::UserRole).toInt()); });
  frxPreview1->setContextMenuPolicy(Qt::CustomContextMenu);
  setContextMenuPolicy(Qt::CustomContextMenu);
  auto menu = [this](const QPoint&) { RightMenu->popup(QCursor::pos()); };
  connect(frxPreview1, &QWidget::customContextMenuRequested, this, menu);
  connect(this, &QWidget::customContextMenuRequested, this, menu);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* l2 = new QHBoxLayout(Panel2);
  l2->setContentsMargins(2, 2, 2, 2);
  ProgressBar1 = new QProgressBar(Panel2);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setValue(0);
  ProgressBar1->hide();
  l2->addWidget(ProgressBar1);
  raiz->addWidget(Panel2);

  SaveDialog2 = new QFileDialog(this, S("Generación archivo de texto"));
  SaveDialog2->setObjectName(QStringLiteral("SaveDialog2"));
  SaveDialog2->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog2->setNameFilters({S("Archivos de Texto (*.txt)"), S("Todos los tipo de archivo (*.*)")});
  SaveDialog2->setDefaultSuffix(QStringLiteral("txt"));

  // The activated signal comes from a choice by the user, even of the entry already current. Text
  // written by Muestra_Zoom does not send it, so showing the percentage cannot start another zoom.
  connect(ZoomCB, qOverload<int>(&QComboBox::activated), this, &TFrmRPreview::Zoom_Elegido);

  // The window sees every key before the focused control does.
  qApp->installEventFilter(this);
  frxPreview1->setFocus();
}

// The filter is installed on the whole application, so it is taken off before the window's members
// are destroyed; no key then arrives at a partly destroyed window.
TFrmRPreview::~TFrmRPreview() { qApp->removeEventFilter(this); }

// Adds a button to the tool bar and records it in controles_. The trimmed hint becomes its text,
// or the object name when the hint is blank, as for OutLineB until the constructor sets its text.
// A null action leaves the click unconnected, which CancelB uses to connect to reject itself.
QToolButton* TFrmRPreview::Boton(const QString& nombre, const QString& hint, void (TFrmRPreview::*accion)()) {
  auto* b = new QToolButton(ToolBar1);
  b->setObjectName(nombre);
  b->setToolTip(hint);
  b->setText(hint.trimmed().isEmpty() ? nombre : hint.trimmed());
  b->setMinimumSize(55, 38);
  if (accion) connect(b, &QToolButton::clicked, this, accion);
  controles_.push_back({b, ToolBar1->addWidget(b)});
  return b;
}

// A widget placed in a QToolBar is shown and hidden through the action that addWidget returned,
// not through the widget's own setVisible. The control is therefore looked up in controles_ to
// find its action.
void TFrmRPreview::Muestra(QWidget* control, bool visible) {
  for (auto& [w, a] : controles_)
    if (w == control) a->setVisible(visible);
}

TReporte* TFrmRPreview::Report() const { return frxPreview1 ? frxPreview1->Enlazado() : nullptr; }

int TFrmRPreview::PageCount() const { return frxPreview1 ? frxPreview1->PageCount() : 0; }

// A linked report decides the name even when it is empty; the name stored with the prepared pages
// counts only without a link.
QString TFrmRPreview::Nombre_Reporte() const {
  if (const TReporte* r = Report()) return r->Nombre;
  return frxPreview1 ? frxPreview1->Reporte().Nombre : QString();
}

int TFrmRPreview::Registros_Fuente() const {
  switch (Table_Qry) {
    case 2:
    case 22: return Qry_excel ? Qry_excel->RecordCount() : 0;
    case 3:
    case 33: return Table_ExcelFis ? Table_ExcelFis->RecordCount() : 0;
    default: return Table_Excel ? Table_Excel->RecordCount() : 0;
  }
}

// ---- Activation ----

void TFrmRPreview::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Activa();
}

void TFrmRPreview::changeEvent(QEvent* evento) {
  QDialog::changeEvent(evento);
  if (evento->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // Back from a dialog of the window's own commands: the page it went to stays.
  if (std::exchange(tras_dialogo_propio_, false)) return;
  Activa();
}

// Runs on showing and again on later activations, so its steps must bear repeating; the download
// audit alone has a guard of its own. Tool visibility is settled before the menus are built,
// because they are derived from it.
void TFrmRPreview::Activa() {
  static const TOpciones_Vista_Previa kSin_Reporte;
  const TReporte* r = Report();
  const TOpciones_Vista_Previa& o = r ? r->Vista_Previa : kSin_Reporte;

  // 1. The preview control.
  esquema_->setFixedWidth(std::max(0, o.Ancho_Esquema));
  esquema_->setVisible(o.Esquema_Visible);
  if (o.Esquema_Visible) Llena_Esquema();
  if (o.Modo_Zoom == TModo_Zoom::Factor)
    frxPreview1->Zoom(o.Zoom);
  else
    frxPreview1->Modo_Zoom(o.Modo_Zoom);
  frxPreview1->Pagina(1);
  PageE->setText(QStringLiteral("1"));
  Actualiza_Pagina();

  // 2. Full screen off; the filters looked up again.
  if (FFullScreen) Cambia_Pantalla_Completa();
  // Cleared before the lookup, so that without a linked report both stay null. That hides the PDF
  // and e-mail buttons below and makes their commands do nothing.
  FPDFExport = nullptr;
  FEmailExport = nullptr;
  if (r) {
    FPDFExport = r->Filtro(TFiltro_Exportacion::PDF);
    FEmailExport = r->Filtro(TFiltro_Exportacion::Correo);
  }

  // 3. Tool-bar visibility.
  auto boton = [this](const char* n) { return findChild<QToolButton*>(QLatin1String(n)); };
  // Finds a separator by object name among the entries with a null widget. The results are used
  // directly below, so the names must be ones the constructor gave.
  auto separador = [this](const char* n) {
    for (auto& [w, a] : controles_)
      if (!w && a->objectName() == QLatin1String(n)) return a;
    return static_cast<QAction*>(nullptr);
  };
  Muestra(boton("PrintB"), o.Tiene(pbPrint));
  Muestra(boton("openB"), o.Tiene(pbLoad));
  // One button serves saving and, through its drop-down, the export filters, so either option is
  // enough to show it.
  Muestra(boton("saveB"), o.Tiene(pbSave) || o.Tiene(pbExport));
  separador("Sep1")->setVisible(o.Tiene(pbZoom));
  Muestra(boton("PdfB"), FPDFExport && o.Tiene(pbExportQuick));
  Muestra(boton("Btn_Excel"), Modo_Con_Fuente(Table_Qry));
  Muestra(boton("EmailB"), FEmailExport && o.Tiene(pbExportQuick) && !o.Tiene(pbNoEmail));
  Muestra(boton("findB"), o.Tiene(pbFind));
  Muestra(boton("ZoomMinusB"), o.Tiene(pbZoom));
  Muestra(Sep3, o.Tiene(pbZoom));
  Muestra(boton("ZoomPlusB"), o.Tiene(pbZoom));
  Muestra(boton("FullScreenBtn"), o.Tiene(pbZoom) && !o.Tiene(pbNoFullScreen));
  Muestra(boton("OutLineB"), o.Tiene(pbOutline));
  // isVisibleTo tells whether the outline would show together with the window, so the check mark
  // does not depend on the window already being on screen.
  boton("OutLineB")->setChecked(esquema_->isVisibleTo(this));
  Muestra(boton("PageSettingsB"), o.Tiene(pbPageSetup));
  separador("Sep2")->setVisible(o.Tiene(pbPageSetup));
  separador("Sep5")->setVisible(o.Tiene(pbNavigator));
  for (const char* n : {"FirstB", "PriorB", "nextB", "LastB"}) Muestra(boton(n), o.Tiene(pbNavigator));
  Muestra(Sep4, o.Tiene(pbNavigator));
  Muestra(boton("CancelB"), !o.Tiene(pbNoClose));

  // 4.-6. Menus and caption.
  Arma_ExportPopup();
  const QString nombre = Nombre_Reporte();
  // The name of the report replaces a caption set earlier, including one set by the caller's antes
  // function. An empty name keeps the caption as it is.
  if (!nombre.isEmpty()) setWindowTitle(nombre);
  // Comes after the visibility steps and Arma_ExportPopup: it skips hidden buttons and takes over
  // the drop-down's actions.
  Arma_RightMenu();

  // 7. The download audit of the report's title and the source's rows (once for equal titles),
  // tried once per opening: its error box re-activates the window.
  if (!std::exchange(descarga_intentada_, true)) Registra_Descarga(nombre, Registros_Fuente(), true);
}

void TFrmRPreview::Arma_ExportPopup() {
  ExportPopup->clear();
  const TReporte* r = Report();
  const TBotones_Vista b = r ? r->Vista_Previa.Botones : kBotones_Vista_Defecto;
  if (b & pbSave) {
    QAction* a = ExportPopup->addAction(QString());
    connect(a, &QAction::triggered, this, &TFrmRPreview::SaveBClick);
    if (b & pbExport) ExportPopup->addSeparator()->setText(QStringLiteral("-"));
  }
  if ((b & pbExport) && r)
    for (const auto& f : r->Filtros_Exportacion) {
      // The e-mail filter has its own button and is kept out of this list.
      if (!f || f->Tipo == TFiltro_Exportacion::Correo) continue;
      // The menu entry keeps a plain pointer to a filter owned by the report, so the filter must
      // stay in the report while the entry can be chosen. The list is rebuilt by each run of
      // Activa.
      const TFiltro_Exportacion* filtro = f.get();
      QAction* a = ExportPopup->addAction(f->Descripcion + QStringLiteral("..."));
      connect(a, &QAction::triggered, this, [this, filtro] { Exporta_Con(filtro); });
    }
}

// The visible hinted buttons up to the e-mail button, with their images, actions and
// drop-down items; a visible separator adds a "-".
void TFrmRPreview::Arma_RightMenu() {
  RightMenu->clear();
  for (auto& [w, a] : controles_) {
    if (!w) {
      if (a->isVisible()) RightMenu->addSeparator()->setText(QStringLiteral("-"));
      continue;
    }
    auto* b = qobject_cast<QToolButton*>(w);
    if (b && a->isVisible() && !b->toolTip().isEmpty()) {
      // A button with a drop-down becomes a submenu. Its first entry is the button's own click,
      // since a menu entry that opens a submenu does not act as a command itself.
      if (b->menu()) {
        QMenu* sub = RightMenu->addMenu(b->icon(), b->toolTip());
        QAction* propio = sub->addAction(b->icon(), b->toolTip());
        connect(propio, &QAction::triggered, b, &QToolButton::click);
        // These are the same action objects as in the drop-down, so texts and handlers agree in
        // both places.
        for (QAction* x : b->menu()->actions()) sub->addAction(x);
      } else {
        QAction* item = RightMenu->addAction(b->icon(), b->toolTip());
        connect(item, &QAction::triggered, b, &QToolButton::click);
      }
    }
    // Outside the visibility test, so the walk stops at this position even when the e-mail button
    // is hidden. The search, zoom, page and exit buttons come later in the bar and therefore stay
    // out of the menu.
    if (w->objectName() == QLatin1String("EmailB")) break;
  }
}

void TFrmRPreview::Llena_Esquema() {
  esquema_->clear();
  // Holds the path from the root to the last entry added; cutting it to the level of the next
  // entry leaves that entry's parent at the back. With levels 0, 1, 1, 0, the second 1 cuts the
  // path to one item and hangs from the first 0, and the last 0 empties it and starts a new root.
  // Negative levels count as 0.
  std::vector<QTreeWidgetItem*> padres;
  for (const TEntrada_Esquema& e : frxPreview1->Reporte().Esquema) {
    // A level deeper than the one before hangs from the last entry (a loaded file was checked).
    padres.resize(std::min(padres.size(), static_cast<size_t>(std::max(0, e.Nivel))));
    auto* item = padres.empty() ? new QTreeWidgetItem(esquema_) : new QTreeWidgetItem(padres.back());
    item->setText(0, e.Texto);
    item->setData(0, Qt::UserRole, e.Pagina);
    padres.push_back(item);
  }
}

// ---- Pages ----

void TFrmRPreview::Actualiza_Pagina() {
  // Writes back the count and page the view really holds, so callers run it after asking for a
  // page, and a refused or mistyped number does not remain in the box.
  OfNL->setText(QStringLiteral("De ") + QString::number(PageCount()));
  OfNL->adjustSize();
  // The minimum width reaches 4 pixels past the label's right edge, so a longer page count is not
  // cut off. adjustSize must come first, since the label's width is read here.
  Sep4->setMinimumWidth(OfNL->geometry().left() + OfNL->width() + 4);
  PageE->setText(QString::number(frxPreview1->Pagina()));
}

void TFrmRPreview::Va_A_Pagina_Escrita() {
  bool ok = false;
  const int p = PageE->text().trimmed().toInt(&ok);
  // Text that is not a whole number leaves the page unchanged, and the next call puts the current
  // number back in the box.
  if (ok) frxPreview1->Pagina(p);
  Actualiza_Pagina();
  frxPreview1->setFocus();
}

void TFrmRPreview::FirstBClick() {
  frxPreview1->Pagina(1);
  Actualiza_Pagina();
}
void TFrmRPreview::PriorBClick() {
  // The range is not tested here: from page 1 this asks for page 0, and the box then shows
  // whatever page the view settled on. NextBClick works the same way at the other end.
  frxPreview1->Pagina(frxPreview1->Pagina() - 1);
  Actualiza_Pagina();
}
void TFrmRPreview::NextBClick() {
  frxPreview1->Pagina(frxPreview1->Pagina() + 1);
  Actualiza_Pagina();
}
void TFrmRPreview::LastBClick() {
  frxPreview1->Pagina(PageCount());
  Actualiza_Pagina();
}

// ---- Zoom ----

void TFrmRPreview::Zoom_Elegido(int indice) {
  if (indice == kIndice_Ancho_Pagina)
    frxPreview1->Modo_Zoom(TModo_Zoom::Ancho_Pagina);
  else if (indice == kIndice_Pagina_Entera)
    frxPreview1->Modo_Zoom(TModo_Zoom::Pagina_Entera);
  else
    return Aplica_Zoom_Texto(ZoomCB->itemText(indice));
  // Queued, so the percentage is written after the combo box has finished with the choice and its
  // own text. The method is called by name, so Muestra_Zoom must stay a slot or an invokable
  // method.
  QMetaObject::invokeMethod(this, "Muestra_Zoom", Qt::QueuedConnection);
}

// Applies typed text or a percentage entry of the list. It and Zoom_Elegido call each other
// without looping: Zoom_Elegido passes on entries other than the two fit modes, and this one
// returns only those two.
void TFrmRPreview::Aplica_Zoom_Texto(const QString& texto) {
  const int i = ZoomCB->findText(texto);
  if (i == kIndice_Ancho_Pagina || i == kIndice_Pagina_Entera) return Zoom_Elegido(i);
  // Accepts a percent sign, spaces and a decimal comma: "87,5 %" becomes "87.5" and a factor of
  // 0.875. Empty text, a second percent sign, zero, negative or non-finite numbers leave the zoom
  // alone, and the box goes back to the current value.
  QString s = texto;
  const int pct = s.indexOf(QLatin1Char('%'));
  if (pct >= 0) s[pct] = QLatin1Char(' ');
  s.remove(QLatin1Char(' '));
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  if (!s.isEmpty()) {
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (ok && std::isfinite(v) && v > 0) frxPreview1->Zoom(v / 100.0);
  }
  QMetaObject::invokeMethod(this, "Muestra_Zoom", Qt::QueuedConnection);
}

void TFrmRPreview::Muestra_Zoom() {
  // Rounded to a whole percentage with halves away from zero, so a factor of 0.875 reads "88%".
  ZoomCB->setEditText(QString::number(std::lround(frxPreview1->Zoom() * 100)) + QStringLiteral("%"));
}

void TFrmRPreview::ZoomMinusBClick() {
  // Steps 25 points from the present factor rather than along the list: 0.87 after a fit mode asks
  // for 0.62. Limits are not tested here, and the box shows the factor the view reports.
  frxPreview1->Zoom(frxPreview1->Zoom() - 0.25);
  Muestra_Zoom();
}
void TFrmRPreview::ZoomPlusBClick() {
  frxPreview1->Zoom(frxPreview1->Zoom() + 0.25);
  Muestra_Zoom();
}

void TFrmRPreview::resizeEvent(QResizeEvent* evento) {
  QDialog::resizeEvent(evento);
  if (frxPreview1) frxPreview1->Ajusta_Zoom();
}

// ---- Keys, full screen, closing ----

bool TFrmRPreview::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
  auto* w = qobject_cast<QWidget*>(objeto);
  // The filter sees the keys of the whole application. Dialogs opened from here and the combo
  // box's drop-down list are windows of their own, so their Esc and Enter stay with them.
  if (!w || w->window() != this) return QDialog::eventFilter(objeto, evento);
  const auto* k = static_cast<QKeyEvent*>(evento);
  switch (k->key()) {
    case Qt::Key_Escape:
      // In full screen Esc only leaves it.
      if (FFullScreen)
        Cambia_Pantalla_Completa();
      else
        reject();
      // Returning true consumes the key. Otherwise QDialog would handle Esc as well and close the
      // window that has just left full screen.
      return true;
    case Qt::Key_F11: Cambia_Pantalla_Completa(); return true;
    case Qt::Key_F1: return true;  // no help file
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The zoom box is editable, so the focused object may be the combo box or its inner line
      // edit. Enter is consumed for this box and the page box, so it does not go on to the
      // dialog's default handling; elsewhere it keeps its usual effect.
      if (w == ZoomCB || w == ZoomCB->lineEdit()) {
        Aplica_Zoom_Texto(ZoomCB->currentText());
        return true;
      }
      if (w == PageE) {
        Va_A_Pagina_Escrita();
        return true;
      }
      break;
    default: break;
  }
  return QDialog::eventFilter(objeto, evento);
}

void TFrmRPreview::Cambia_Pantalla_Completa() {
  // Through the window state only: new window flags hide the dialog, and hiding a modal dialog
  // ends its modal loop. The activation the change brings keeps the mode (activating turns it off).
  if (isVisible()) tras_dialogo_propio_ = true;
  if (!FFullScreen) {
    ToolBar1->hide();
    FOldBS = windowFlags();
    // Taken before the change, so leaving full screen brings back the earlier state, such as
    // maximized.
    FOldState = windowState();
    FFullScreen = true;
    setWindowState((FOldState & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
  } else {
    FFullScreen = false;
    setWindowState(FOldState);
    ToolBar1->show();
  }
}

void TFrmRPreview::done(int resultado) {
  // Lets a later showing of the same window try the download audit again. By contrast, cerrado_ is
  // not reset here, so closing twice calls the report's closing function once. That function runs
  // before QDialog::done, while the window is still open.
  descarga_intentada_ = false;
  if (!cerrado_) {
    cerrado_ = true;
    if (TReporte* r = Report(); r && r->Al_Cerrar_Vista_Previa) r->Al_Cerrar_Vista_Previa(this);
  }
  QDialog::done(resultado);
}

// ---- Commands ----

void TFrmRPreview::Error_Operacion(const QString& mensaje) {
  Mensaje_Opciones(mensaje, windowTitle(), TTipoDialogo::Error, {TBoton::Aceptar});
}

QString TFrmRPreview::Nombre_Archivo() const {
  const TReporte* r = Report();
  // The report's export file name goes before its display name. The default "reporte" applies
  // after cleaning, so a name with nothing usable left also gets it.
  QString n = r && !r->Nombre_Archivo_Exportacion.isEmpty() ? r->Nombre_Archivo_Exportacion : Nombre_Reporte();
  n = Quita_Acentos(Nombre_Archivo_Valido(n)).trimmed();
  return n.isEmpty() ? QStringLiteral("reporte") : n;
}

void TFrmRPreview::PrintBClick() {
  tras_dialogo_propio_ = true;
  if (PageCount() == 0) return;
  QPrinter impresora(QPrinter::HighResolution);
  Prepara_Impresora(impresora);
  const TReporte* r = Report();
  // A linked report can switch the print dialog off and go straight to the printer. Without a
  // linked report the dialog is shown.
  if (!r || r->Impresion.Mostrar_Dialogo) {
    QPrintDialog PrintDialog1(&impresora, this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1.setMinMax(1, PageCount());
    if (Dialogos().Ejecutar_Modal(&PrintDialog1) != mrOk) return;
  }
  // This pair goes to Imprime_Reporte unchanged unless a page range or the current page was
  // chosen. A range of 2 to 5 passes 2 and 5; the current page 4 passes 4 and 4.
  int desde = 1, hasta = 0;
  if (impresora.printRange() == QPrinter::PageRange) {
    desde = impresora.fromPage();
    hasta = impresora.toPage();
  } else if (impresora.printRange() == QPrinter::CurrentPage) {
    desde = hasta = frxPreview1->Pagina();
  }
  QString error;
  if (!Imprime_Reporte(frxPreview1->Reporte(), impresora, desde, hasta, &error))
    Error_Operacion(error.isEmpty() ? S("No se pudo imprimir el reporte") : error);
  setEnabled(true);
}

void TFrmRPreview::OpenBClick() {
  tras_dialogo_propio_ = true;
  const QString archivo =
      Dialogos().Elegir_Archivo_Abrir(S("Abrir Reporte"), QString(), S("Reporte preparado|*.trp|Todos|*.*"));
  if (archivo.isEmpty()) return;
  // Loaded into a local first, so a file that fails to load leaves the report on screen and its
  // link untouched.
  TReportePreparado r;
  QString error;
  if (!r.Carga(archivo, &error)) return Error_Operacion(error);
  frxPreview1->Enlaza(nullptr);
  frxPreview1->Reporte(std::move(r));
  // Read from the view, because r has been moved from by now.
  const QString& nombre = frxPreview1->Reporte().Nombre;
  setWindowTitle(nombre.isEmpty() ? kCaption_Defecto : nombre);
  Actualiza_Pagina();
  if (esquema_->isVisible()) Llena_Esquema();
}

void TFrmRPreview::SaveBClick() {
  tras_dialogo_propio_ = true;
  const QString archivo = Dialogos().Elegir_Archivo_Guardar(
      S("Grabar Reporte"), Nombre_Archivo() + QStringLiteral(".trp"), S("Reporte preparado|*.trp|Todos|*.*"));
  if (archivo.isEmpty()) return;
  QString error;
  if (!frxPreview1->Reporte().Graba(archivo, &error)) Error_Operacion(error);
}

void TFrmRPreview::Exporta_Con(const TFiltro_Exportacion* filtro) {
  tras_dialogo_propio_ = true;
  // A missing filter, or one without an export function, is ignored. A failed export is reported
  // only when it supplies a message.
  if (!filtro || !filtro->Exporta) return;
  QString error;
  if (!filtro->Exporta(frxPreview1->Reporte(), Nombre_Archivo(), &error) && !error.isEmpty()) Error_Operacion(error);
  setEnabled(true);
}

void TFrmRPreview::PdfBClick() { Exporta_Con(FPDFExport); }
void TFrmRPreview::EmailBClick() { Exporta_Con(FEmailExport); }

void TFrmRPreview::Btn_ExcelClick() {
  if (Al_Exportar_Datos) Al_Exportar_Datos(*this);
}

void TFrmRPreview::FindBClick() {
  tras_dialogo_propio_ = true;
  QInputDialog pedido(this);
  pedido.setObjectName(QStringLiteral("Dlg_Buscar"));
  pedido.setWindowTitle(S("Buscar"));
  pedido.setLabelText(S("Texto a buscar:"));
  pedido.setTextValue(busqueda_);
  if (Dialogos().Ejecutar_Modal(&pedido) != mrOk) return;
  const QString texto = pedido.textValue();
  // Repeating the same text continues after the previous match; a different text starts again at
  // page 1, first primitive.
  if (texto != busqueda_) {
    busqueda_ = texto;
    busqueda_pagina_ = 1;
    busqueda_primitiva_ = 0;
  }
  auto c = frxPreview1->Reporte().Busca(busqueda_, busqueda_pagina_, busqueda_primitiva_);
  // Wraps around: when the search began past the start and found nothing, it is run once more with
  // the default start. A search that already began at the start is not repeated.
  if (!c && (busqueda_pagina_ > 1 || busqueda_primitiva_ > 0)) c = frxPreview1->Reporte().Busca(busqueda_);
  if (!c) {
    busqueda_pagina_ = 1;
    busqueda_primitiva_ = 0;
    frxPreview1->Marca(0, {});
    Mensaje_Opciones(S("Texto no encontrado: ") + busqueda_, windowTitle(), TTipoDialogo::Informacion,
                     {TBoton::Aceptar});
    return;
  }
  busqueda_pagina_ = c->Pagina;
  // The next search begins one primitive further on, or it would find the same match again: a
  // match at page 3, primitive 7 continues at page 3, primitive 8.
  busqueda_primitiva_ = c->Primitiva + 1;
  frxPreview1->Pagina(c->Pagina);
  frxPreview1->Marca(c->Pagina, c->Caja);
  // The match box is in report units; Escala turns its centre into the view's pixels, which
  // ensureVisible expects.
  area_->ensureVisible(qRound(c->Caja.center().x() * frxPreview1->Escala()),
                       qRound(c->Caja.center().y() * frxPreview1->Escala()));
  Actualiza_Pagina();
}

void TFrmRPreview::OutLineBClick() {
  const bool visible = !esquema_->isVisible();
  // Filled on each opening, so the entries match the pages the view holds now.
  if (visible) Llena_Esquema();
  esquema_->setVisible(visible);
  // Set from the outline's state rather than left to the button's own toggling, so the two cannot
  // drift apart.
  if (auto* b = findChild<QToolButton*>(QStringLiteral("OutLineB"))) b->setChecked(visible);
}

void TFrmRPreview::PageSettingsBClick() {
  tras_dialogo_propio_ = true;
  TReporte* r = Report();
  // Page settings need a linked report to lay out again; one loaded from a file has pages but no
  // link, so nothing happens.
  if (!r) return;
  QPrinter impresora;
  QPageLayout pagina(QPageSize(r->Papel == TPapel::A4 ? QPageSize::A4 : QPageSize::Letter),
                     r->Orientacion == TOrientacion::Horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(r->Margen_Izquierdo, r->Margen_Superior, r->Margen_Derecho, r->Margen_Inferior),
                     QPageLayout::Millimeter);
  impresora.setPageLayout(pagina);
  QPageSetupDialog PageSetup(&impresora, this);
  PageSetup.setObjectName(QStringLiteral("PageSetupDialog1"));
  if (Dialogos().Ejecutar_Modal(&PageSetup) != mrOk) return;
  const QPageLayout nueva = impresora.pageLayout();
  // Only two papers are known here: a choice other than A4 is stored as Carta. The values go into
  // the caller's report itself, so they remain after the window closes.
  r->Papel = nueva.pageSize().id() == QPageSize::A4 ? TPapel::A4 : TPapel::Carta;
  r->Orientacion = nueva.orientation() == QPageLayout::Landscape ? TOrientacion::Horizontal : TOrientacion::Vertical;
  const QMarginsF m = nueva.margins(QPageLayout::Millimeter);
  r->Margen_Izquierdo = m.left();
  r->Margen_Superior = m.top();
  r->Margen_Derecho = m.right();
  r->Margen_Inferior = m.bottom();
  // The pages on view were laid out for the former paper and margins, so they are prepared again.
  frxPreview1->Prepara_De_Nuevo();
  Actualiza_Pagina();
}

// ---- Caller protocol ----

int Muestra_Vista_Previa(TReporte& reporte, const QString& sTitulo, const TFuente_Vista_Previa& fuente, QWidget* owner,
                         const std::function<void(TFrmRPreview&)>& antes) {
  // Once the window and its pages are freed, they and the data the caller frees after it go back
  // to the system when the event that showed the window ends.
  const TDevuelve_Memoria_Al_Salir devuelve;
  TFrmRPreview frm(owner);
  frm.Table_Qry = fuente.Table_Qry;
  // Without a table the window keeps pointing at its own.
  if (fuente.Tabla) frm.Table_Excel = fuente.Tabla;
  // The same query and column list go to different members by mode: 3 and 33 fill Table_ExcelFis,
  // which Registros_Fuente counts for those modes, and the rest fill Qry_excel.
  if (fuente.Table_Qry == 3 || fuente.Table_Qry == 33) {
    frm.Table_ExcelFis = fuente.Consulta;
    frm.Columnas_Tabla = fuente.Columnas;
  } else {
    frm.Qry_excel = fuente.Consulta;
    frm.Columnas_Qry = fuente.Columnas;
  }

  QString sRazon_Social, sDireccion, sUbicacion;
  bool bOk = false;
  Leer_Identidad_Direccion(sempresa_usuario, fItem_Dir_Usuario, sRazon_Social, sDireccion, sUbicacion, bOk);
  // The header texts and title must be in the report before Prepara_De_Nuevo, which builds the
  // pages from it.
  reporte.Asigna_Texto(QStringLiteral("Label_Razon_Social"), sRazon_Social);
  reporte.Asigna_Texto(QStringLiteral("Label_Direccion"), sDireccion);
  reporte.Asigna_Texto(QStringLiteral("Label_Ubicacion"), sUbicacion);
  reporte.Asigna_Texto(QStringLiteral("Lbl_Titulo"), sTitulo);
  reporte.Nombre = fuente.Nombre_Reporte.isEmpty() ? sTitulo : fuente.Nombre_Reporte;

  frm.frxPreview1->Enlaza(&reporte);
  frm.frxPreview1->Prepara_De_Nuevo();
  // Overrides the report's earlier setting, so printing asks first. The caller's antes function
  // runs next and may still change this or any other option before the window is shown.
  reporte.Impresion.Mostrar_Dialogo = true;
  if (antes) antes(frm);
  return Dialogos().Ejecutar_Modal(&frm);
}
