/*
 * Runs the settlement screen: a selection fills the run's work table, the grid shows it, marked
 * rows become provisional settlements in a modal dialog, and a save gives them their final folios.
 * The work table is the source of truth, and Recarga reads it again after each change made here,
 * so the grid is never edited in place. Three pieces of state tie the handlers together: marcas_
 * holds the marked row numbers in marking order and is valid only until the next reload, the
 * enabled state of BTN_Grabar stands for "there is unsaved work", and iProvisionales_ counts the
 * settlements made since the last save. Annulling and printing a slip are refused while unsaved
 * work exists.
 */
#include "Frm_LiquidacionPorContraparte.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "Formato.h"
#include "Frm_Calendario.h"
#include "Frm_InformeLiquidacion.h"
#include "Frm_LiquidacionPorContraparteDet.h"
#include "Frm_Papeleta_Liquidacion.h"
#include "Mensajes.h"
#include "Panel_Filtros_Pagos.h"
#include "Pantalla.h"
#include "Parametros_Proceso.h"
#include "Permisos.h"
#include "Registro_Pantallas.h"
#include "Tabla_Memoria.h"

namespace {

// The mask of UM amounts is fixed, while the one for MC amounts is taken from the data module when
// the screen is first shown.
const QString kMascara_UM = QStringLiteral("###,###,###,###,##0.0000");
const QString kMascara_Total = QStringLiteral("###,###,###,###.##");

}  // namespace

// These names do more than order the grid: data() picks the format by their prefix and hands them
// to Valor, and the title click and the column widths look them up. Titulos runs parallel by
// index, so a column is added or moved in both lists.
const QStringList& TModelo_Liquidaciones::Columnas() {
  static const QStringList c{"TRANSACCION",
                             "FOLIO_INTERNO",
                             "FOLIO_LIQUIDACION",
                             "TRANSACCION_OMD",
                             "FOLIO_INTERNO_OMD",
                             "ITEM_OMD",
                             "NRO_CUPON",
                             "FECHA_MOV",
                             "NEMOTECNICO",
                             "MONTO_UM_MOVIMIENTO",
                             "MONTO_MC_MOVIMIENTO",
                             "MONEDA_INSTRUM",
                             "FECHA_PAGO",
                             "CODIGO_BANCO",
                             "CUENTA_BANCO",
                             "MONTO_UM_PAGADO",
                             "MONTO_MC_PAGADO",
                             "contraparte",
                             "CARTERA",
                             "EMISOR",
                             "INSTRUMENTO",
                             "SERIE",
                             "ACTIVO_EN_GARANTIA"};
  return c;
}

// Position 7, for example, is FECHA_MOV in Columnas and "Fecha~Vcto." here. headerData checks its
// index against the length of Columnas alone, so this list must not be shorter.
const QStringList& TModelo_Liquidaciones::Titulos() {
  static const QStringList t{"Mov.",
                             "Folio~Movimiento",
                             "Folio~Liquidacion",
                             "Transaccion~OMD",
                             "Folio~OMD",
                             "Item",
                             "Cupón",
                             "Fecha~Vcto.",
                             "Nemotecnico",
                             "Valor~Vcto./Mov. UM",
                             "Valor~Vcto./Mov. MC",
                             "Mon.~Inst.",
                             "Fecha~Pago",
                             "Banco",
                             "Cuenta",
                             "Monto Pagado~UM",
                             "Monto Pagado~MC",
                             "Contraparte",
                             "Cartera",
                             "Emisor",
                             "Instrumento",
                             "Serie",
                             "Activo en ~Garantia"};
  return t;
}

// Replaces the whole list inside a model reset, which drops the grid's selection and current row.
// References to the former rows and row numbers kept from them mean nothing afterwards.
void TModelo_Liquidaciones::Asigna(std::vector<TFila_Liquidacion> filas) {
  beginResetModel();
  filas_ = std::move(filas);
  endResetModel();
}

int TModelo_Liquidaciones::rowCount(const QModelIndex& p) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return p.isValid() ? 0 : static_cast<int>(filas_.size());
}
int TModelo_Liquidaciones::columnCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : static_cast<int>(Columnas().size());
}

// The tests go from the particular to the general: the two columns that exist only in a settlement
// row, then dates, then amounts, and the rest as Valor gives it.
QVariant TModelo_Liquidaciones::data(const QModelIndex& i, int rol) const {
  if (rol != Qt::DisplayRole || !i.isValid() || i.row() >= rowCount()) return {};
  const TFila_Liquidacion& f = filas_[i.row()];
  const QString& c = Columnas()[i.column()];
  // This field and the collateral flag belong to TFila_Liquidacion, not to the payment row that
  // supplies Valor, so they are answered before it is asked.
  if (c == QLatin1String("FOLIO_LIQUIDACION")) return f.sFolio_Liquidacion;
  if (c == QLatin1String("ACTIVO_EN_GARANTIA"))
    return f.bActivo_En_Garantia ? QStringLiteral("S") : QStringLiteral("N");
  if (c.startsWith(QLatin1String("FECHA"))) {
    const TFecha d(f.Valor(c).toDouble());
    // The zero date means "no date" and shows as an empty cell, as on a flow not yet paid.
    return d.Es_Nula() ? QString() : d.Texto();
  }
  // Must come before the plain "MONTO" test, which matches these names too: MONTO_MC_PAGADO would
  // otherwise be shown with the UM mask.
  if (c.startsWith(QLatin1String("MONTO_MC"))) return Formatea_Numero(f.Valor(c).toDouble(), sMascara_MC);
  if (c.startsWith(QLatin1String("MONTO"))) return Formatea_Numero(f.Valor(c).toDouble(), kMascara_UM);
  return f.Valor(c);
}

QVariant TModelo_Liquidaciones::headerData(int s, Qt::Orientation o, int rol) const {
  // Vertical headers, other roles and out-of-range sections fall back to Qt, which numbers the
  // rows.
  if (o != Qt::Horizontal || rol != Qt::DisplayRole || s < 0 || s >= columnCount())
    return QAbstractTableModel::headerData(s, o, rol);
  return Titulo_En_Lineas(Titulos()[s]);
}

const QString TFrmLiquidacionPorContraparte::kCaption = QStringLiteral("Mantenedor de Liquidaciones");

// Only builds the widgets and their connections. Anything that needs the database, such as the
// portfolios, permissions and stored options, waits for the first showEvent.
TFrmLiquidacionPorContraparte::TFrmLiquidacionPorContraparte(QWidget* parent) : QWidget(parent), Modelo(this) {
  setObjectName(QStringLiteral("FrmLiquidacionPorContraparte"));
  setWindowTitle(kCaption);
  auto* v = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  Panel_Filtros = new TPanel_Filtros_Pagos(Pagos, this);
  Panel_Filtros->setObjectName(QStringLiteral("Panel_Filtros"));
  arriba->addWidget(Panel_Filtros, 1);
  // These pointers are shortcuts to controls the filter panel created; the handlers read them
  // without going through the panel.
  Cbo_Cartera = Panel_Filtros->Cbo_Cartera;
  Ed_fecha_Desde = Panel_Filtros->Ed_fecha_Desde;
  Ed_fecha_Hasta = Panel_Filtros->Ed_fecha_Hasta;
  Chk_Fechas = Panel_Filtros->Chk_Fechas;
  Chk_Pendientes = Panel_Filtros->Chk_Pendientes;
  Chk_ComprasVentas = Panel_Filtros->Chk_ComprasVentas;
  auto* opciones = new QVBoxLayout;
  Chk_Liquidaciones = new QCheckBox(QStringLiteral("Liquidaciones Detalladas"), this);
  Chk_Liquidaciones->setObjectName(QStringLiteral("Chk_Liquidaciones"));
  Chk_Seleccion = new QCheckBox(QStringLiteral("Seleccionar Todo"), this);
  Chk_Seleccion->setObjectName(QStringLiteral("Chk_Seleccion"));
  opciones->addWidget(Chk_Liquidaciones);
  opciones->addWidget(Chk_Seleccion);
  opciones->addStretch();
  arriba->addLayout(opciones);
  v->addLayout(arriba);
  auto* botones = new QHBoxLayout;
  auto boton = [this, botones](const char* nombre, const QString& texto, const QString& ayuda) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    botones->addWidget(b);
    return b;
  };
  BTN_Seleccion = boton("BTN_Seleccion", QStringLiteral("&Selección"), QStringLiteral("Selección de Información"));
  BTN_Grabar = boton("BTN_Grabar", QStringLiteral("&Grabar"), QStringLiteral("Grabar Movimientos de Pagos"));
  BTN_Informe = boton("BTN_Informe", QStringLiteral("&Informe"), QStringLiteral("Informe de Pagos"));
  // "&Selección" holds Alt+S.
  BTN_Salir = boton("BTN_Salir", QStringLiteral("Salir"), QStringLiteral("Salir"));
  botones->addStretch();
  // Disabled means nothing is pending. The handlers test this state to decide whether to ask
  // before discarding work, so it must change only where work is made, saved or dropped.
  BTN_Grabar->setEnabled(false);
  v->addLayout(botones);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(&Modelo);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A click toggles one row and leaves the others marked, so rows can be gathered one at a time.
  // The current row is separate from the marks.
  DBGrid1->setSelectionMode(QAbstractItemView::MultiSelection);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see Ctrl+Delete before the table handles the key.
  DBGrid1->installEventFilter(this);
  // Columns as wide as their titles and texts, on one line; a paid amount as wide as the amount due.
  DBGrid1->setWordWrap(false);
  const auto columna = [](const char* sColumna) {
    return int(TModelo_Liquidaciones::Columnas().indexOf(QLatin1String(sColumna)));
  };
  Columnas_Al_Contenido(DBGrid1, {{columna("MONTO_UM_MOVIMIENTO"), columna("MONTO_UM_PAGADO")},
                                  {columna("MONTO_MC_MOVIMIENTO"), columna("MONTO_MC_PAGADO")}});
  v->addWidget(DBGrid1);
  Pnl_Buscando = new QLabel(QStringLiteral("Buscando Información ......"), this);
  Pnl_Buscando->setObjectName(QStringLiteral("Pnl_Buscando"));
  Pnl_Buscando->setAlignment(Qt::AlignCenter);
  Pnl_Buscando->hide();
  v->addWidget(Pnl_Buscando);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Liquidacion1 = PopupMenu1->addAction(QStringLiteral("Liquidacion"));
  Liquidacion1->setObjectName(QStringLiteral("Liquidacion1"));
  AnulaLiquidacion1 = PopupMenu1->addAction(QStringLiteral("Anula Liquidacion"));
  AnulaLiquidacion1->setObjectName(QStringLiteral("AnulaLiquidacion1"));
  PapeletaLiquidacion1 = PopupMenu1->addAction(QStringLiteral("Papeleta Liquidacion"));
  PapeletaLiquidacion1->setObjectName(QStringLiteral("PapeletaLiquidacion1"));
  auto* pie = new QHBoxLayout;
  Lbl_Nombre_Deudor = new QLabel(this);
  Lbl_Nombre_Deudor->setObjectName(QStringLiteral("Lbl_Nombre_Deudor"));
  Lbl_Total_Vcto = new QLabel(this);
  Lbl_Total_Vcto->setObjectName(QStringLiteral("Lbl_Total_Vcto"));
  Lbl_Total_Pagado = new QLabel(this);
  Lbl_Total_Pagado->setObjectName(QStringLiteral("Lbl_Total_Pagado"));
  pie->addWidget(new QLabel(QStringLiteral("Nombre Deudor :"), this));
  pie->addWidget(Lbl_Nombre_Deudor);
  pie->addStretch();
  pie->addWidget(new QLabel(QStringLiteral("Total Valor Vcto MC :"), this));
  pie->addWidget(Lbl_Total_Vcto);
  pie->addWidget(new QLabel(QStringLiteral("Total Monto Pagado MC :"), this));
  pie->addWidget(Lbl_Total_Pagado);
  v->addLayout(pie);

  connect(BTN_Seleccion, &QPushButton::clicked, this, &TFrmLiquidacionPorContraparte::BTN_SeleccionClick);
  connect(BTN_Grabar, &QPushButton::clicked, this, &TFrmLiquidacionPorContraparte::BTN_GrabarClick);
  connect(BTN_Salir, &QPushButton::clicked, this, &TFrmLiquidacionPorContraparte::BTN_SalirClick);
  connect(Liquidacion1, &QAction::triggered, this, &TFrmLiquidacionPorContraparte::Liquidacion1Click);
  connect(AnulaLiquidacion1, &QAction::triggered, this, &TFrmLiquidacionPorContraparte::AnulaLiquidacion1Click);
  // A column title re-runs the selection (the "Banco" title only asks); the order stays the list's.
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int iColumna) {
    // Asked only while rows are marked, because Selecciona drops the marks before doing anything
    // else, even before its own question about unsaved work. Cancel is the default button.
    if (!marcas_.isEmpty() && Mensaje_Botones("¡Existen " + QString::number(marcas_.size()) + " seleccionados!\n" +
                                                  "Si realiza ordenamiento se perderan los registros marcados",
                                              QStringLiteral("Pagos Tesoreria"), TTipoDialogo::Confirmacion,
                                              TBoton::Cancelar, {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
      return;
    if (TModelo_Liquidaciones::Columnas().value(iColumna) != QLatin1String("CODIGO_BANCO")) Selecciona();
  });
  connect(PapeletaLiquidacion1, &QAction::triggered, this, &TFrmLiquidacionPorContraparte::PapeletaLiquidacion1Click);
  connect(BTN_Informe, &QPushButton::clicked, this, &TFrmLiquidacionPorContraparte::BTN_ImprimirClick);
  connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmLiquidacionPorContraparte::Liquidacion1Click);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
  // Connected after setModel, since that call gives the table a new selection model. The slot
  // keeps marcas_ in marking order, which a new settlement takes its rows in: marking rows 4, 1
  // and 7 and then unmarking 1 leaves 4, 7.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& marcadas, const QItemSelection& desmarcadas) {
            // A selected row arrives as one index per column, so only column 0 is counted. The
            // unmarked rows go first, and the contains test keeps a row from being listed twice.
            for (const QModelIndex& i : desmarcadas.indexes())
              if (i.column() == 0) marcas_.removeAll(i.row());
            for (const QModelIndex& i : marcadas.indexes())
              if (i.column() == 0 && !marcas_.contains(i.row())) marcas_ << i.row();
          });
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
    // The row is checked against the model as well, so an index beyond the current list gives an
    // empty name instead of a read past its end.
    Lbl_Nombre_Deudor->setText(i.isValid() && i.row() < Modelo.rowCount() ? Modelo.Filas()[i.row()].sNombre_Deudor
                                                                          : QString());
  });
  connect(Chk_Seleccion, &QCheckBox::toggled, this, [this](bool b) {
    // The current row is kept and put back with NoUpdate, which moves the cursor without touching
    // the marks just set or cleared. The menu actions on a single row work from that current row.
    const QModelIndex actual = DBGrid1->currentIndex();
    if (b)
      DBGrid1->selectAll();
    else
      DBGrid1->clearSelection();
    DBGrid1->selectionModel()->setCurrentIndex(actual, QItemSelectionModel::NoUpdate);
  });
}

TFrmLiquidacionPorContraparte::~TFrmLiquidacionPorContraparte() = default;

void TFrmLiquidacionPorContraparte::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (bPreparada_) return;
  // Set before the preparation runs, so hiding and showing the window neither repeats it nor
  // overwrites options the user has changed since, even when it ended early.
  bPreparada_ = true;
  // The portfolio list may end the set-up early (holding or consolidation-level messages).
  if (!Pagos.Prepara()) return;
  Modelo.sMascara_MC = Pagos.Filas.sMascara_MC;
  Panel_Filtros->Prepara(Pagos.Filtros.dDesde, Pagos.bCompras_Ventas_Visible);
  bool bEjecuta = false, bInserta = false, bElimina = false, bModifica = false;
  // Of the four rights only two are used here: inserting opens settlements, deleting annuls them.
  Permisos_Programa(sempresa_usuario, sperfil_usuario, QStringLiteral("ZEV_TE_07_01"), bEjecuta, bInserta, bElimina,
                    bModifica);
  Liquidacion1->setEnabled(bInserta);
  AnulaLiquidacion1->setEnabled(bElimina);
  const TOpciones_Liquidacion o = TOpciones_Liquidacion::Lee();
  Chk_Fechas->setChecked(o.bFechas_Pago);
  Chk_Pendientes->setChecked(o.bPendientes);
  Chk_ComprasVentas->setChecked(o.bCompras_Ventas);
  Chk_Liquidaciones->setChecked(o.bDetalladas);
  dApertura_ = Pagos.dApertura;
  // The same run identifier the selection uses, as a number, which the save takes as the key of
  // its audit event.
  fPid_Log_ = seleccion_.Pid().toDouble();
}

// Handles Ctrl+Delete on the grid; other events go on to the base class. The row removed is the
// current one, whatever rows are marked.
bool TFrmLiquidacionPorContraparte::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier)) {
      const int i = Actual();
      if (i >= 0 && Mensaje_Botones(QStringLiteral("¿Elimina el registro?"), kCaption, TTipoDialogo::Confirmacion,
                                    TBoton::Cancelar, {TBoton::Aceptar, TBoton::Cancelar}) == mrOk) {
        try {
          seleccion_.Elimina_Fila(Modelo.Filas()[i]);
        } catch (const EErrorBaseDatos& e) {
          Muestra_Error_SQL(e);
        }
        // Reloaded after a database error too, so the grid shows what the work table really holds.
        Recarga();
      }
      // The key is consumed even when the user cancels or no row is current, so the table never
      // acts on it as well.
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// Returns -1 when no row is current, as in an empty list; the callers that index the model test
// for that first.
int TFrmLiquidacionPorContraparte::Actual() const {
  const QModelIndex i = DBGrid1->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// Reads the work table again without running the selection, so provisional settlements survive it.
void TFrmLiquidacionPorContraparte::Recarga() {
  const bool bDetalladas = Chk_Liquidaciones->isChecked();
  Modelo.Asigna(seleccion_.Filas(bDetalladas));
  // A model reset clears the selection without emitting selectionChanged, so the slot that
  // maintains marcas_ does not run. Left as they were, the old numbers would point at other rows
  // of the new list.
  marcas_.clear();
  DBGrid1->clearSelection();
  if (Modelo.rowCount() > 0)
    DBGrid1->selectionModel()->setCurrentIndex(Modelo.index(0, 0), QItemSelectionModel::NoUpdate);
  TTotales_Moneda vcto, pagado;
  // The totals come from the work table, not from the rows on display. With detailed settlements
  // the grid lists both a summary and its flows, and adding those up would count the same money
  // twice.
  seleccion_.Totales(vcto, pagado);
  Lbl_Total_Vcto->setText(vcto.Texto(kMascara_Total));
  Lbl_Total_Pagado->setText(pagado.Texto(kMascara_Total));
}

// Starts a new run of the selection with the panel's filters. False means that the user kept the
// unsaved work, that a required filter is empty or that the selection failed.
bool TFrmLiquidacionPorContraparte::Selecciona() {
  marcas_.clear();
  DBGrid1->clearSelection();
  // Any answer but Yes leaves the provisional settlements and the save button as they are; the
  // marks are already gone by then.
  if (BTN_Grabar->isEnabled()) {
    if (Mensaje_Opciones(QStringLiteral(" Desea Seleccionar Sin Grabar?"), kCaption, TTipoDialogo::Confirmacion,
                         {TBoton::Si, TBoton::No}) != mrYes)
      return false;
  }
  BTN_Grabar->setEnabled(false);
  iProvisionales_ = 0;
  // Kept in the member because the report later prints the instrument and issuer of this
  // selection.
  Filtros = Panel_Filtros->Filtros();
  if (Filtros.sCartera.trimmed().isEmpty()) {
    Mensaje_Opciones(QStringLiteral("Debe Ingresar Cartera"), kCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    Cbo_Cartera->setFocus();
    return false;
  }
  if (Filtros.dDesde.Es_Nula()) {
    Mensaje_Opciones(QStringLiteral("Debe Ingresar Fecha de Pago Inicial"), kCaption, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    Ed_fecha_Desde->setFocus();
    return false;
  }
  if (Filtros.dHasta.Es_Nula()) {
    Mensaje_Opciones(QStringLiteral("Debe Ingresar Fecha de Pago Final"), QStringLiteral("Selección"),
                     TTipoDialogo::Advertencia, {TBoton::Aceptar});
    Ed_fecha_Hasta->setFocus();
    return false;
  }
  TOpciones_Liquidacion o;
  o.bFechas_Pago = Chk_Fechas->isChecked();
  o.bPendientes = Chk_Pendientes->isChecked();
  o.bCompras_Ventas = Chk_ComprasVentas->isChecked();
  o.bDetalladas = Chk_Liquidaciones->isChecked();
  // Options that cannot be stored are reported, but the selection goes on with them. They are
  // stored as the user ticked them, before Ajusta_Filtros can change any.
  try {
    o.Graba();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  bool bDetalladas = o.bDetalladas;
  // The adjusted filters and the detail option are put back on the screen, so the boxes show what
  // was really selected. Recarga depends on this, because it reads the detail box and not the
  // local variable.
  TSeleccion_Liquidaciones::Ajusta_Filtros(Filtros, bDetalladas);
  Panel_Filtros->Muestra(Filtros);
  Chk_Liquidaciones->setChecked(bDetalladas);
  // Painted at once; no event loop runs while the selection's transaction is open.
  Pnl_Buscando->show();
  Pnl_Buscando->repaint();
  const bool ok = seleccion_.Selecciona(Filtros, bDetalladas, dApertura_);
  Pnl_Buscando->hide();
  // Runs after a failed selection too, keeping the grid in step with the table.
  Recarga();
  return ok;
}

void TFrmLiquidacionPorContraparte::BTN_SeleccionClick() { Selecciona(); }

void TFrmLiquidacionPorContraparte::Liquidacion1Click() {
  // A double click on the grid calls this directly, without passing through the menu action, so
  // the insert permission is tested here again.
  if (!Liquidacion1->isEnabled()) return;
  // A reference to the model's own rows: it must not be used after Recarga, which replaces them.
  const std::vector<TFila_Liquidacion>& filas = Modelo.Filas();
  // Takes both the marks and the current row, because a row with a settlement folio is opened for
  // viewing while a new settlement is built from the marks.
  const TApertura_Liquidacion a = Abre_Liquidacion(filas, marcas_, Actual());
  if (a == TApertura_Liquidacion::Ninguna) return;
  TLiquidacion_Det det(seleccion_.Pid(), dApertura_);
  if (a == TApertura_Liquidacion::Vista)
    det.Carga_Vista(filas[Actual()]);
  else
    det.Carga_Nueva(filas, marcas_);
  TFrmLiquidacionPorContraparteDet dialogo(det, this);
  const int r = Dialogos().Ejecutar_Modal(&dialogo);
  // Viewing changes nothing and keeps the grid and its marks. A new settlement reloads the list
  // even when cancelled, so the marks start afresh; only an accepted one counts as unsaved work.
  if (a == TApertura_Liquidacion::Nueva) {
    if (r == mrOk) {
      BTN_Grabar->setEnabled(true);
      ++iProvisionales_;
    }
    Recarga();
  }
}

void TFrmLiquidacionPorContraparte::BTN_GrabarClick() {
  // The count lets the save notice settlements whose work rows have disappeared: with three made
  // here and two found in the table, it reports the shortfall.
  const TResultado_Liquidaciones r = Graba_Liquidaciones(seleccion_.Pid(), fPid_Log_, kCaption, iProvisionales_);
  // In both cases nothing was written, so the button and the count stay as they are and the save
  // can be tried again.
  if (r.bValorizando || r.bRevertida) return;
  // Cleared before Selecciona, which would otherwise ask whether to discard the work just saved.
  BTN_Grabar->setEnabled(false);
  iProvisionales_ = 0;
  Selecciona();
}

void TFrmLiquidacionPorContraparte::AnulaLiquidacion1Click() {
  if (!AnulaLiquidacion1->isEnabled()) return;
  const int i = Actual();
  if (i < 0 || !Modelo.Filas()[i].Con_Folio()) return;
  // A successful annulment runs the selection again, and that purges the run's work rows, so
  // provisional settlements must be saved first.
  if (BTN_Grabar->isEnabled()) {
    Mensaje_Opciones(QStringLiteral("Debe guardar los cambios realizados antes de anular una liquidacion."),
                     QStringLiteral("Sistema"), TTipoDialogo::Informacion, {TBoton::Aceptar});
    return;
  }
  // A refused or failed annulment leaves the list and its marks untouched.
  if (Anula_Liquidacion(Modelo.Filas()[i], kCaption)) Selecciona();
}

// Leaves the screen after dealing with unsaved work. Yes leaves without saving, and any other
// answer saves first.
void TFrmLiquidacionPorContraparte::BTN_SalirClick() {
  if (BTN_Grabar->isEnabled()) {
    if (Mensaje_Opciones(QStringLiteral(" Desea Salir Sin Grabar?"), kCaption, TTipoDialogo::Confirmacion,
                         {TBoton::Si, TBoton::No}) != mrYes) {
      const TResultado_Liquidaciones r = Graba_Liquidaciones(seleccion_.Pid(), fPid_Log_, kCaption, iProvisionales_);
      // A save that left settlements unwritten keeps the screen open.
      if (!r.Completa()) return;
    }
  }
  // The run's work rows are removed only here, once nothing in them is still wanted.
  seleccion_.Borra_Pagos_Temporales(dApertura_);
  close();
}

void TFrmLiquidacionPorContraparte::PapeletaLiquidacion1Click() {
  const int i = Actual();
  // The slip prints one settlement, so the current row needs a settlement folio; without one the
  // action does nothing.
  if (i < 0 || !Modelo.Filas()[i].Con_Folio()) return;
  if (BTN_Grabar->isEnabled()) {
    Mensaje_Opciones(
        QStringLiteral("Debe guardar los cambios realizados antes de imprimir la papeleta de liquidacion."),
        QStringLiteral("Sistema"), TTipoDialogo::Informacion, {TBoton::Aceptar});
    return;
  }
  TFrmPapeltaLiquidacion papeleta(this);
  papeleta.Muestra(Modelo.Filas()[i], this);
}

// Prints the rows in the grid as they stand, provisional settlements included. The portfolio,
// dates and pending option are read from the controls now, while the instrument and issuer come
// from the filters of the last selection.
void TFrmLiquidacionPorContraparte::BTN_ImprimirClick() {
  TParametros_Informe_Liquidacion p;
  p.sCartera = Cbo_Cartera->currentText();
  p.sDesde = Ed_fecha_Desde->currentText();
  p.sHasta = Ed_fecha_Hasta->currentText();
  p.sInstrumento = Filtros.bInstrumento ? Filtros.sInstrumento : QString();
  p.sEmisor = Filtros.bEmisor ? Filtros.sEmisor : QString();
  p.bPendientes = Chk_Pendientes->isChecked();
  // A new form each time, because Muestra appends to its table; it can be a local object since the
  // preview is modal.
  TFrmInformeLiquidacion informe(this);
  informe.Muestra(Modelo.Filas(), p, this);
}

// Registers the form under the same name it gives itself as object name.
void Registra_Pantalla_Liquidacion_Por_Contraparte() {
  Registra_Pantalla_De<TFrmLiquidacionPorContraparte>(QStringLiteral("FrmLiquidacionPorContraparte"));
}
