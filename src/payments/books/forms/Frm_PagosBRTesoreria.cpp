/*
 * Drives recognition-bond payments on screen: choosing rows, editing one, saving and printing. The
 * main window turns its controls into a TParametros_BR, hands the work to Pagos and then calls
 * Refresca to bring buttons, grid and debtor name back in line with it. The detail dialog writes
 * through to the row of Pagos as fields are left, and reloads itself from that row each time. The
 * report window copies the listed rows into its own table, which its bands read by field name, and
 * opens the preview.
 */
#include "Frm_PagosBRTesoreria.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Libro.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"
#include "Filtros_Cartera.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"
#include "Pantalla.h"
#include "RPreview.h"
#include "Redondeo.h"
#include "Registro_Pantallas.h"
#include "Titulos_Grilla.h"

namespace {
const QString kTitulo_Informe = QStringLiteral("INFORME PAGOS (BR) DE TESORERIA");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo{QStringLiteral("Arial"), 12, true, true};
const TFuente kNegrita{QStringLiteral("Arial"), 8, true};
}  // namespace

TFrmPagosBRTesoreria::TFrmPagosBRTesoreria(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmPagosBRTesoreria"));
  setWindowTitle(TPagos_BR::kCaption);
  resize(900, 480);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Cbo_Cartera = Filtros_Cartera.Fila_Cartera(g, 0, CheckBoxConsolida, false);
  Ed_Fecha_Desde = Fecha_Libro(this, QStringLiteral("Ed_Fecha_Desde"));
  Ed_Fecha_Hasta = Fecha_Libro(this, QStringLiteral("Ed_Fecha_Hasta"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Vcto.desde:"), this), 1, 0);
  g->addWidget(Ed_Fecha_Desde, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Vcto hasta:"), this), 1, 2);
  g->addWidget(Ed_Fecha_Hasta, 1, 3);
  Chk_Pendientes =
      Casilla_Libro(this, QStringLiteral("Chk_Pendientes"), QStringLiteral("Sólo Pendientes de Pago a Fecha Hasta"));
  Chk_Pendientes->setToolTip(
      QStringLiteral("Los pendientes de pago que hayan vencido en el rango de fechas ingresado"));
  g->addWidget(Chk_Pendientes, 2, 0, 1, 2);
  Cbo_Instrumento = Filtros_Cartera.Instrumento(Chk_Instrumento, QStringLiteral("Instrumentos :"), 15);
  g->addWidget(Chk_Instrumento, 3, 0);
  g->addWidget(Cbo_Instrumento, 3, 1);
  Cbo_Emisor = Filtros_Cartera.Emisor(Chk_Emisor, QStringLiteral("Emisor :"));
  g->addWidget(Chk_Emisor, 3, 2);
  g->addWidget(Cbo_Emisor, 3, 3);
  Chk_Folio = Filtros_Cartera.Folio(QStringLiteral("Ed_Folio"), QStringLiteral("Ed_Item"), 99, 0,
                                    QStringLiteral("Folio / Item"), Ed_Folio, Ed_Item);
  g->addWidget(Chk_Folio, 4, 0);
  g->addWidget(Ed_Folio, 4, 1);
  g->addWidget(Ed_Item, 4, 2);
  edNemotecnico = Filtros_Cartera.Nemotecnico(edNemotecnicoCHK, QStringLiteral("Nemotécnico :"), 30);
  g->addWidget(edNemotecnicoCHK, 5, 0);
  g->addWidget(edNemotecnico, 5, 1);

  Grid_Detalle = new QTableView(this);
  Grid_Detalle->setObjectName(QStringLiteral("Grid_Detalle"));
  Muestra_Con_Titulos(Grid_Detalle, &Pagos.T_TmpBR_Pagos);
  // Hiding a column does not renumber the others, so the number of a clicked header still serves
  // as a field index in Ordena.
  Grid_Detalle->setColumnHidden(Pagos.T_TmpBR_Pagos.Indice_Campo(QStringLiteral("Cartera")), true);
  Grid_Detalle->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells are not edited in place; a row is changed through the double click, which goes to
  // Detalle.
  Grid_Detalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid_Detalle);
  auto* deudor = new QHBoxLayout;
  raiz->addLayout(deudor);
  deudor->addWidget(new QLabel(QStringLiteral("Nombre Deudor :"), this));
  Ed_Nombre_Deudor = new QLineEdit(this);
  Ed_Nombre_Deudor->setObjectName(QStringLiteral("Ed_Nombre_Deudor"));
  Ed_Nombre_Deudor->setReadOnly(true);
  deudor->addWidget(Ed_Nombre_Deudor);
  Panel_Busqueda = new QLabel(this);
  Panel_Busqueda->setObjectName(QStringLiteral("Panel_Busqueda"));
  Panel_Busqueda->setAlignment(Qt::AlignCenter);
  Panel_Busqueda->hide();
  raiz->addWidget(Panel_Busqueda);
  // A text shows the panel and an empty one hides it. Events are processed so that the panel is
  // painted while the selection is still running, and user input is held back so that no click can
  // start another operation in the middle of it.
  Pagos.Aviso_Busqueda = [this](const QString& s) {
    Panel_Busqueda->setText(s);
    Panel_Busqueda->setVisible(!s.isEmpty());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BTN_Seleccion = Boton_Libro(this, QStringLiteral("BTN_Seleccion"), QStringLiteral("&Selección"));
  BTN_Seleccion->setToolTip(QStringLiteral("Selección de Información"));
  BTN_Marca = Boton_Libro(this, QStringLiteral("BTN_Marca"), QStringLiteral("&Marca Todo Impago"));
  BTN_Grabar = Boton_Libro(this, QStringLiteral("BTN_Grabar"), QStringLiteral("&Grabar"));
  BTN_Grabar->setToolTip(QStringLiteral("Grabar Movimientos de Pagos"));
  BTN_Imprimir = Boton_Libro(this, QStringLiteral("BTN_Imprimir"), QStringLiteral("&Informe"));
  BTN_Imprimir->setToolTip(QStringLiteral("Informe de Pagos"));
  BTN_Salir = Boton_Libro(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {BTN_Seleccion, BTN_Marca, BTN_Grabar, BTN_Imprimir, BTN_Salir}) botones->addWidget(b);
  // There is nothing to mark or save yet; Refresca later sets both buttons from the state of
  // Pagos.
  BTN_Marca->setEnabled(false);
  BTN_Grabar->setEnabled(false);

  connect(BTN_Seleccion, &QPushButton::clicked, this, [this] { Seleccion(); });
  connect(BTN_Marca, &QPushButton::clicked, this, [this] { Marca(); });
  connect(BTN_Grabar, &QPushButton::clicked, this, [this] { Grabar(); });
  connect(BTN_Imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] { Cierra_Pantalla_Libro(this); });
  connect(Grid_Detalle, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { Detalle(i.row()); });
  connect(Grid_Detalle->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Ordena(c); });
  // The selection model exists only once the grid has its model, so this connection has to come
  // after Muestra_Con_Titulos. Setting another model later would replace the selection model and
  // lose the connection. When the current row is cleared the index is invalid and its row is -1, a
  // value Nombre_Deudor has to accept.
  connect(Grid_Detalle->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) { Ed_Nombre_Deudor->setText(Pagos.Nombre_Deudor(i.row())); });
}

// Prepares the lists and dates on the first show only. The flag is set before the database is
// used, so later shows do not repeat the work whatever its outcome. A false from Prepara_Listas
// leaves at once, while a database error is reported and the method still goes on to Vacia_Listas.
void TFrmPagosBRTesoreria::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (preparada_) return;
  preparada_ = true;
  try {
    if (!Pagos.Listas.Prepara_Listas()) return;
    // Both ends of the period start at the server's date rather than this machine's, so the
    // default range is a single day.
    const TFecha hoy = Obtiene_Fecha_Servidor();
    Fija_Fecha_Libro(Ed_Fecha_Desde, hoy);
    Fija_Fecha_Libro(Ed_Fecha_Hasta, hoy);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  Filtros_Cartera.Vacia_Listas();
}

// Takes a snapshot of the controls: the shared filters come from Filtros_Cartera, and the period
// and the pending mark, which belong to this screen, are added here.
TParametros_BR TFrmPagosBRTesoreria::Parametros() const {
  TParametros_BR p;
  Filtros_Cartera.Copia(p);
  p.sCartera = p.sCartera.trimmed();
  p.dFecha_Desde = Fecha_De_Libro(Ed_Fecha_Desde);
  p.dFecha_Hasta = Fecha_De_Libro(Ed_Fecha_Hasta);
  p.bPendientes = Chk_Pendientes->isChecked();
  return p;
}

// Must follow every operation on Pagos, since the buttons hold no state of their own: saving
// depends on bGrabar and marking on bDatos_Cargados. The viewport is repainted because cell values
// may have changed under the grid. Without a current row the debtor of row 0 is asked for, even
// when the table is empty.
void TFrmPagosBRTesoreria::Refresca() {
  BTN_Grabar->setEnabled(Pagos.bGrabar);
  BTN_Marca->setEnabled(Pagos.bDatos_Cargados);
  Grid_Detalle->viewport()->update();
  const QModelIndex i = Grid_Detalle->currentIndex();
  Ed_Nombre_Deudor->setText(Pagos.Nombre_Deudor(i.isValid() ? i.row() : 0));
}

// The controls are read once, so the parameters that pass Verifica are exactly those given to
// Selecciona. Saving is switched off first: if a check fails the method returns before Refresca,
// and the button stays off. Verifica names the field that failed, and the focus goes there for the
// user to correct it.
void TFrmPagosBRTesoreria::Seleccion() {
  const TParametros_BR p = Parametros();
  BTN_Grabar->setEnabled(false);
  switch (Pagos.Verifica(p)) {
    case TCampo_BR::Cartera: Cbo_Cartera->setFocus(); return;
    case TCampo_BR::Fecha_Desde: Ed_Fecha_Desde->setFocus(); return;
    case TCampo_BR::Fecha_Hasta: Ed_Fecha_Hasta->setFocus(); return;
    case TCampo_BR::Ninguno: break;
  }
  Pagos.Selecciona(p);
  // Making the first row current also fills in the debtor's name through currentRowChanged; an
  // empty result has no index to set.
  if (Pagos.T_TmpBR_Pagos.RecordCount() > 0) Grid_Detalle->setCurrentIndex(Grid_Detalle->model()->index(0, 0));
  Refresca();
}

void TFrmPagosBRTesoreria::Detalle(int fila) {
  // Edita is given only rows that exist in the table.
  if (fila < 0 || fila >= Pagos.T_TmpBR_Pagos.RecordCount()) return;
  Pagos.Edita(fila);
  Refresca();
}

void TFrmPagosBRTesoreria::Marca() {
  Pagos.Marca_Todo_Impago();
  Refresca();
}

void TFrmPagosBRTesoreria::Grabar() {
  Pagos.Graba();
  // Graba may change whether there is still something to save, so the button state is read again.
  Refresca();
}

// The header's column number is taken as the field index and turned into the field name that Pagos
// sorts by.
void TFrmPagosBRTesoreria::Ordena(int columna) {
  if (columna < 0 || columna >= Pagos.T_TmpBR_Pagos.FieldCount()) return;
  Pagos.Ordena(Pagos.T_TmpBR_Pagos.Campo(columna).Nombre);
  Refresca();
}

void TFrmPagosBRTesoreria::Imprimir() {
  const TParametros_BR p = Parametros();
  const QStringList filtros{
      QStringLiteral("Cartera       : ") + Cbo_Cartera->currentText(),
      QStringLiteral("Fecha Inicial : ") + Ed_Fecha_Desde->currentText(),
      QStringLiteral("Fecha Final   : ") + Ed_Fecha_Hasta->currentText(),
      Cbo_Instrumento->currentText().trimmed().isEmpty()
          ? QStringLiteral("     Instrumento : TODOS")
          : QStringLiteral("     Instrumento : ") + Cbo_Instrumento->currentText(),
      Cbo_Emisor->currentText().trimmed().isEmpty() ? QStringLiteral("          Emisor : TODOS")
                                                    : QStringLiteral("          Emisor : ") + Cbo_Emisor->currentText(),
      p.bPendientes ? QStringLiteral("  Pendiente Pago : SI") : QStringLiteral("  Pendiente Pago : NO")};
  TFrmInformePagosBR informe(this);
  informe.Muestra(Pagos.T_TmpBR_Pagos, filtros, this);
}

// ---------------------------------------------------------------------------------------------

TFrmDetalleBRPago::TFrmDetalleBRPago(TPedido_Detalle_BR_Pago& pedido, QWidget* parent) : QDialog(parent), p_(pedido) {
  setObjectName(QStringLiteral("FrmDetalleBRPago"));
  setWindowTitle(QStringLiteral("Detalle Pago (BR)"));
  auto* g = new QGridLayout(this);
  DBDateEdit1 = Fecha_Libro(this, QStringLiteral("DBDateEdit1"));
  edValor_cobrado = new TCampo_Numero(QStringLiteral("###,###,###,###.##"), this);
  edValor_cobrado->setObjectName(QStringLiteral("edValor_cobrado"));
  edEstado = Combo_Busqueda_Libro(this, QStringLiteral("edEstado"), 10);
  Mayusculas_Libro(edEstado);
  g->addWidget(new QLabel(QStringLiteral("Fecha  de Cobro"), this), 0, 0);
  g->addWidget(DBDateEdit1, 0, 1);
  auto* etiqueta_valor = new QLabel(QStringLiteral("Valor Cobrado"), this);
  etiqueta_valor->setBuddy(edValor_cobrado);
  g->addWidget(etiqueta_valor, 1, 0);
  g->addWidget(edValor_cobrado, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Estado"), this), 2, 0);
  g->addWidget(edEstado, 2, 1);
  BTN_Grabar = Boton_Libro(this, QStringLiteral("BTN_Grabar"), QStringLiteral("&Grabar"));
  BTN_Cancelar = Boton_Libro(this, QStringLiteral("BTN_Cancelar"), QStringLiteral("&Cancelar"));
  g->addWidget(BTN_Grabar, 3, 0);
  g->addWidget(BTN_Cancelar, 3, 1);
  // Loads the row before the handlers are connected; the two keys taken next are the baseline, so
  // saving an untouched dialog runs no check.
  Muestra();
  fecha_revisada_ = DBDateEdit1->currentText();
  valor_revisado_ = Clave_Valor();
  connect(DBDateEdit1->lineEdit(), &QLineEdit::editingFinished, this, [this] { Sale_Fecha(); });
  connect(edValor_cobrado, &QLineEdit::editingFinished, this, [this] { Sale_Valor(); });
  // The code help starts from the text already typed, and the field is replaced only if a code was
  // really chosen.
  edEstado->al_buscar = [this] {
    QString s = edEstado->currentText();
    bool bElegido = false;
    Ayuda_Codigo_General(QStringLiteral("TIPEST"), s, bElegido);
    if (bElegido) edEstado->setEditText(s.trimmed());
  };
  connect(BTN_Grabar, &QPushButton::clicked, this, [this] {
    if (DBDateEdit1->currentText() != fecha_revisada_) Sale_Fecha();
    // The state field has no leave handler of its own. Clave_Valor includes it, so when only the
    // state was changed the keys differ and it is passed on here.
    if (Clave_Valor() != valor_revisado_) Sale_Valor();
    // An amount that cannot be read is refused: nothing is kept and the dialog stays.
    if (edValor_cobrado->Invalido()) {
      Mensaje_Opciones(edValor_cobrado->Mensaje_Invalido(), QStringLiteral("Ingreso de datos"),
                       TTipoDialogo::Advertencia, {TBoton::Aceptar});
      edValor_cobrado->setFocus();
      return;
    }
    // The values have already gone to Pagos through Sale_Fecha and Sale_Valor, so accepting has
    // nothing left to copy.
    accept();
  });
  connect(BTN_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Reloads the fields from row iFila, because the rules in Pagos may have altered more than the
// field just left.
void TFrmDetalleBRPago::Muestra() {
  TTablaMemoria& t = p_.Pagos->T_TmpBR_Pagos;
  const int f = p_.iFila;
  const TFecha dCobro = t.Celda(f, t.Indice_Campo(QStringLiteral("Fecha_Cobro"))).AsDateTime();
  Fija_Fecha_Libro(DBDateEdit1, dCobro);
  // The amount takes the instrument currency's decimals; one typed that cannot be read stays.
  const bool bTecleado_Invalido = edValor_cobrado->Invalido();
  // The decimals depend on a date as well as on the currency: the payment date, or the due date
  // while there is none. A row due on the 15th and not yet paid uses the 15th; once paid on the
  // 20th it uses the 20th.
  edValor_cobrado->Fija_Decimales(Decimales_Campo_Moneda(
      t.Celda(f, t.Indice_Campo(QStringLiteral("Moneda_instrum"))).AsString(),
      dCobro.Es_Nula() ? t.Celda(f, t.Indice_Campo(QStringLiteral("Fecha_Vencimiento"))).AsDateTime() : dCobro));
  if (!bTecleado_Invalido)
    edValor_cobrado->Muestra(t.Celda(f, t.Indice_Campo(QStringLiteral("Valor_cobrado"))).AsFloat());
  edEstado->setEditText(t.Celda(f, t.Indice_Campo(QStringLiteral("Estado"))).AsString());
}

// Tells three cases apart for Pagos: a readable date is passed with true, an empty field or a bare
// "/  /" as a null date with true, and an unreadable text as a null date with false. Muestra then
// replaces what was typed with the date the row holds.
void TFrmDetalleBRPago::Sale_Fecha() {
  bool ok = false;
  const QDate d = DBDateEdit1->Fecha(&ok);
  const bool bVacia =
      DBDateEdit1->currentText().trimmed().isEmpty() || DBDateEdit1->currentText().trimmed() == QLatin1String("/  /");
  p_.Pagos->Sale_Fecha_Cobro(p_.iFila, ok ? TFecha::Desde(d) : TFecha(), ok || bVacia);
  Muestra();
  // Muestra has rewritten the amount and the state too, so both keys are taken again; otherwise
  // "&Grabar" would see the reload as a change by the user.
  fecha_revisada_ = DBDateEdit1->currentText();
  valor_revisado_ = Clave_Valor();
}

// Compares amounts by value, so two spellings that read as the same number give the same key.
// Seventeen digits are enough to tell any two doubles apart. The "?" keeps an unreadable text from
// matching a number, and the separator keeps amount 12 with state "3" distinct from amount 1 with
// state "23".
QString TFrmDetalleBRPago::Clave_Valor() const {
  const TLectura_Numero l = edValor_cobrado->Lectura();
  return (l.bOk ? QString::number(l.fValor, 'g', 17) : QStringLiteral("?") + edValor_cobrado->text()) + QChar(0x1f) +
         edEstado->currentText().trimmed();
}

void TFrmDetalleBRPago::Sale_Valor() {
  // Recorded before the early return, so an unreadable amount also counts as checked and "&Grabar"
  // goes straight to its own refusal.
  valor_revisado_ = Clave_Valor();
  // A text that cannot be read stays as typed, marked; "&Grabar" refuses it.
  const TLectura_Numero l = edValor_cobrado->Lectura();
  if (!l.bOk) return;
  // Amount and state go together, so leaving the amount also passes on the state as it stands in
  // the dialog.
  p_.Pagos->Sale_Valor_Cobrado(p_.iFila, l.fValor, edEstado->currentText().trimmed());
  Muestra();
  fecha_revisada_ = DBDateEdit1->currentText();
  valor_revisado_ = Clave_Valor();
}

// ---------------------------------------------------------------------------------------------

TFrmInformePagosBR::TFrmInformePagosBR(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmInformePagosBR"));
  // The bracketed names in the bands below refer to these fields, so renaming one means changing
  // its cells and totals as well.
  TTablaMemoria& t = T_Informe;
  t.setObjectName(QStringLiteral("T_Informe"));
  t.Agrega_Campo(QStringLiteral("Folio_Interno"), TTipoCampo::Texto, 15);
  t.Agrega_Campo(QStringLiteral("Transaccion"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Item_omd"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Fecha_Vencimiento"), TTipoCampo::Fecha);
  t.Agrega_Campo(QStringLiteral("Fecha_Cobro"), TTipoCampo::Fecha);
  t.Agrega_Campo(QStringLiteral("Valor_Cobrado"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Moneda_instrum"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30);
  t.Agrega_Campo(QStringLiteral("nombre_deudor"), TTipoCampo::Texto, 60);
  t.Agrega_Campo(QStringLiteral("Nominales"), TTipoCampo::Flotante);

  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;
  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 62;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(150, 0, 45, 4.5, QStringLiteral("Página : [Page#]"), kMemo);
  h.Texto(150, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(150, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Texto(20, 15, 150, 7, kTitulo_Informe, kTitulo, Qt::AlignCenter).Nombre = QStringLiteral("Lbl_Titulo");
  // Lays the six memos out in two columns and three rows. For i = 3 the position is 10 + 90 = 100
  // across and 24 + 5 = 29 down, and the name is Memo_Filtro4.
  for (int i = 0; i < 6; ++i)
    h.Texto(10 + (i % 2) * 90, 24 + (i / 2) * 5, 90, 4.5, QString(), kMemo).Nombre =
        QStringLiteral("Memo_Filtro%1").arg(i + 1);
  h.Linea(0, 48, 195.9);
  const QStringList titulos{QStringLiteral("Folio OMD"),         QStringLiteral("Nemotécnico"),
                            QStringLiteral("Nominales"),         QStringLiteral("Fecha Vencimiento"),
                            QStringLiteral("Valor Vencimiento"), QStringLiteral("Fecha Cobro"),
                            QStringLiteral("Moneda Inst."),      QStringLiteral("Monto Cobrado")};
  // Left edge of each title; the width runs to the next edge, so the second is 48 - 18 = 30 wide,
  // and the last has a fixed 30. The detail and total cells repeat these numbers by hand, so
  // moving a column means changing them there too.
  const double x[] = {0, 18, 48, 72, 98, 122, 146, 166};
  for (int i = 0; i < titulos.size(); ++i)
    h.Texto(x[i], 50, i + 1 < titulos.size() ? x[i + 1] - x[i] : 30, 5, titulos[i], kNegrita);
  h.Linea(0, 56, 195.9);
  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Texto(18, 0, 30, 5, QStringLiteral("[Nemotecnico]"), kMemo);
  d.Texto(48, 0, 22, 5, QStringLiteral("[Nominales]"), kMemo, int(Qt::AlignRight | Qt::AlignVCenter)).Mascara =
      QStringLiteral("#,###");
  d.Texto(72, 0, 26, 5, QStringLiteral("[Fecha_Vencimiento]"), kMemo);
  d.Texto(122, 0, 24, 5, QStringLiteral("[Fecha_Cobro]"), kMemo);
  d.Texto(146, 0, 20, 5, QStringLiteral("[Moneda_instrum]"), kMemo);
  d.Texto(166, 0, 30, 5, QStringLiteral("[Valor_Cobrado]"), kMemo, int(Qt::AlignRight | Qt::AlignVCenter)).Mascara =
      QStringLiteral("#.###");
  TBanda& s = r.Resumen;
  s.Alto = 8;
  s.Linea(0, 0.5, 195.9);
  s.Texto(0, 2, 40, 5, QStringLiteral("TOTALES"), kNegrita);
  s.Texto(48, 2, 22, 5, QStringLiteral("[SUM(Nominales)]"), kNegrita, int(Qt::AlignRight | Qt::AlignVCenter)).Mascara =
      QStringLiteral("#,###");
  s.Texto(166, 2, 30, 5, QStringLiteral("[SUM(Valor_Cobrado)]"), kNegrita, int(Qt::AlignRight | Qt::AlignVCenter))
      .Mascara = QStringLiteral("#.###");
  // Binds the report to the table once its fields have been defined.
  r.Datos(T_Informe);
}

// Fills the report's own table from the given rows, which are only read. Emptying it first lets
// the same window be used again without keeping earlier rows.
int TFrmInformePagosBR::Muestra(const TTablaMemoria& filas, const QStringList& filtros, QWidget* owner) {
  T_Informe.EmptyTable();
  for (int f = 0; f < filas.RecordCount(); ++f) {
    T_Informe.Append();
    // Target and source names are given separately because they are not always spelled alike:
    // Valor_Cobrado is filled from Valor_cobrado, and nombre_deudor from Nombre_Deudor.
    const auto copia = [&](const char* destino, const char* origen) {
      T_Informe.FieldByName(QLatin1String(destino)).Value(filas.Valor(f, filas.Indice_Campo(QLatin1String(origen))));
    };
    copia("Folio_Interno", "Folio_Interno");
    copia("Transaccion", "Transaccion");
    copia("Item_omd", "Item_omd");
    copia("Fecha_Vencimiento", "Fecha_Vencimiento");
    copia("Fecha_Cobro", "Fecha_Cobro");
    copia("Valor_Cobrado", "Valor_cobrado");
    copia("Moneda_instrum", "Moneda_instrum");
    copia("Nemotecnico", "Nemotecnico");
    copia("nombre_deudor", "Nombre_Deudor");
    copia("Nominales", "Nominales");
  }
  // Goes back to the first row after the appends, so that the report is read from its beginning.
  T_Informe.First();
  // Text i goes to memo i + 1. The page header has six memos, so the list should hold no more than
  // six, and a shorter one leaves the remaining memos as they were.
  for (int i = 0; i < filtros.size(); ++i)
    frxReport1.Asigna_Texto(QStringLiteral("Memo_Filtro%1").arg(i + 1), filtros[i]);
  TFuente_Vista_Previa fuente{1, &T_Informe, nullptr};
  fuente.Nombre_Reporte = QStringLiteral(" ");
  // Without an owner the preview hangs from this window; its result is returned to the caller.
  return Muestra_Vista_Previa(frxReport1, kTitulo_Informe, fuente, owner ? owner : this);
}

// Registers both the screen, under its name, and the detail dialog, as the handler of
// TPedido_Detalle_BR_Pago. The dialog keeps a reference to the request, which therefore has to
// live until the modal run ends.
void Registra_Pantalla_Pagos_BR() {
  Registra_Pantalla_De<TFrmPagosBRTesoreria>(QStringLiteral("FrmPagosBRTesoreria"));
  Registra_Formulario<TPedido_Detalle_BR_Pago>([](TPedido_Detalle_BR_Pago& p) {
    TFrmDetalleBRPago dialogo(p);
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
}
