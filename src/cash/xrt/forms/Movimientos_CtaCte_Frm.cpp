/*
 * Shows the movements of one current account in a grid with a balance chart, and lets the user
 * insert, modify and delete them. The user picks an account type, then an account of that type;
 * Movimientos holds the account and its table, which is the grid's model, and calls Refresca to
 * redraw. Changing the type drops the account. The row buttons and the context menu pass the
 * current row to Movimientos, while the dialog at the end edits a request object and writes to it
 * when the user saves. Closing the screen calls Graba_CtaCte.
 */
#include "Movimientos_CtaCte_Frm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Archivo_Ini.h"
#include "Busqueda.h"
#include "Campo_Numero.h"
#include "Controles_Tesoreria.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"

namespace {

const QString kTitulo_Dialogo = QStringLiteral("Ingreso de movimientos");
const QString kMascara_Monto = QStringLiteral("###,###,###,###.00");

QToolButton* Herramienta(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  auto* b = new QToolButton(padre);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  b->setToolTip(sTexto);
  return b;
}

// One visible grid column: the field's name and its heading, where "~" marks a line break.
struct TTitulo {
  const char* campo;
  const char* titulo;
};
// The order here is the order of the columns on screen, and a field left out stays hidden. A name
// must be a field of Tmp_CtaCte, because the constructor uses its index directly.
const TTitulo kTitulos[] = {{"FECHA_MOVIMIENTO", "Fecha~Movimiento"},
                            {"MONTO_MOVIMIENTO", "Monto~Movimiento"},
                            {"SALDO", "Saldo"},
                            {"ORIGEN_MOVIMIENTO", "Origen~Movimiento"},
                            {"FECHA_CONFIRMACION", "Fecha~Confirmación"},
                            {"MONTO_CONFIRMACION", "Monto~Confirmado"},
                            {"SALDO_CONFIRMADO", "Saldo~Confirmado"},
                            {"CONFIRMADO_POR", "Confirmado~Por"},
                            {"TIPO_CONFIRMACION", "Tipo~Confirmación"},
                            {"FECHA_OPERACION", "Fecha~Operación"},
                            {"TRANSACCION_OMD", "Transacción~OMD"},
                            {"FOLIO_INTERNO_OMD", "Folio~OMD"},
                            {"ITEM_OMD", "Item~OMD"},
                            {"TRANSACCION_TES", "Transacción~Tesorería"},
                            {"FOLIO_INTERNO_TES", "Folio~Tesorería"},
                            {"NRO_CUPON_VCTO", "Número~Cupón"},
                            {"COMPONENTE", "Componente"},
                            {"Version", "Versión"},
                            {"FECHA_HORA", "Fecha y Hora~de Registro"}};

}  // namespace

TGrafico_Saldos::TGrafico_Saldos(QWidget* parent) : QWidget(parent) { setMinimumHeight(120); }

// Replaces the whole series; update() schedules a repaint, so the drawing happens later in
// paintEvent.
void TGrafico_Saldos::Puntos(const QList<QPointF>& p) {
  puntos_ = p;
  update();
}

// Scales the series to the widget on each paint, so a resize needs no recalculation. With no
// points, just the frame is drawn.
void TGrafico_Saldos::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.fillRect(rect(), Qt::white);
  const QRectF area = QRectF(rect()).adjusted(10, 10, -10, -10);
  pintor.setPen(Qt::gray);
  pintor.drawRect(area);
  if (puntos_.isEmpty()) return;
  // The ranges start from the first point and not from zero, so the axes span the data alone; the
  // empty check above makes first() valid.
  double x0 = puntos_.first().x(), x1 = x0, y0 = puntos_.first().y(), y1 = y0;
  for (const QPointF& p : puntos_) {
    x0 = qMin(x0, p.x()), x1 = qMax(x1, p.x()), y0 = qMin(y0, p.y()), y1 = qMax(y1, p.y());
  }
  // A single point or a constant balance has a range of 0; using 1 instead avoids dividing by zero
  // and puts a constant balance on the lower edge.
  const double dx = x1 > x0 ? x1 - x0 : 1, dy = y1 > y0 ? y1 - y0 : 1;
  QPolygonF linea;
  // Screen y grows downwards, so the height is subtracted from the bottom. With left 10, bottom
  // 110, width 200, height 100, days 100 to 104 and balances 0 to 50, the point (102, 25) lands at
  // x = 10 + 2/4 * 200 = 110 and y = 110 - 25/50 * 100 = 60.
  for (const QPointF& p : puntos_)
    linea << QPointF(area.left() + (p.x() - x0) / dx * area.width(), area.bottom() - (p.y() - y0) / dy * area.height());
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(QPen(Qt::darkBlue, 2));
  pintor.drawPolyline(linea);
}

// Builds the controls, sizes the window to the grid and connects the signals. The account types
// are not read here but on the first show.
TfrmMovimientosCta::TfrmMovimientosCta(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMovimientosCta"));
  setWindowTitle(kCaption_Movimientos_Cta);
  resize(820, 560);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  raiz->addLayout(barra);
  Btn_Insertar = Herramienta(this, QStringLiteral("Btn_Insertar"), QStringLiteral("Insertar"));
  Btn_Modificar = Herramienta(this, QStringLiteral("Btn_Modificar"), QStringLiteral("Modificar"));
  Btn_Eliminar = Herramienta(this, QStringLiteral("Btn_Eliminar"), QStringLiteral("Eliminar"));
  Btn_Salir = Herramienta(this, QStringLiteral("Btn_Salir"), QStringLiteral("Salir"));
  for (QToolButton* b : {Btn_Insertar, Btn_Modificar, Btn_Eliminar}) barra->addWidget(b);
  barra->addStretch();
  barra->addWidget(Btn_Salir);

  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  Tipo_Cuenta = new QComboBox(this);
  Tipo_Cuenta->setObjectName(QStringLiteral("Tipo_Cuenta"));
  Tipo_Cuenta->setEditable(true);
  // Typed text is not added to the list; Cambia_Tipo_Cuenta decides whether it is one of the
  // types.
  Tipo_Cuenta->setInsertPolicy(QComboBox::NoInsert);
  Tipo_Cuenta->setToolTip(QStringLiteral("Tipo Empresa"));
  campos->addRow(QStringLiteral("Tipo Cuenta :"), Tipo_Cuenta);
  Identidad_Cta = new QLineEdit(this);
  Identidad_Cta->setObjectName(QStringLiteral("Identidad_Cta"));
  // Read-only, like the number below: both are filled by picking an account in Busca_Cuenta, so
  // they agree with the one Movimientos holds.
  Identidad_Cta->setReadOnly(true);
  campos->addRow(QStringLiteral("Identidad Cta Cte :"), Identidad_Cta);
  auto* numero = new QHBoxLayout;
  Numero_Cta = new QLineEdit(this);
  Numero_Cta->setObjectName(QStringLiteral("Numero_Cta"));
  Numero_Cta->setReadOnly(true);
  Btn_Cuentas = Herramienta(this, QStringLiteral("Btn_Cuentas"), QStringLiteral("..."));
  Btn_Cuentas->setToolTip(QStringLiteral("Mostrar cuentas disponibles"));
  numero->addWidget(Numero_Cta);
  numero->addWidget(Btn_Cuentas);
  campos->addRow(QStringLiteral("Numero Cta Cte :"), numero);

  Grilla = new QTableView(this);
  Grilla->setObjectName(QStringLiteral("Grilla"));
  // The labels are set before the columns are measured further down, since the headings count
  // towards their width. "Fecha~Movimiento" becomes a heading of two lines.
  for (const TTitulo& t : kTitulos)
    Movimientos.Tmp_CtaCte.Campo(Movimientos.Tmp_CtaCte.Indice_Campo(QLatin1String(t.campo))).Etiqueta =
        QString::fromUtf8(t.titulo).replace(QLatin1Char('~'), QLatin1Char('\n'));
  Grilla->setModel(&Movimientos.Tmp_CtaCte);
  Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
  Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The columns in the order of the titles; the others hidden.
  for (int c = 0; c < Movimientos.Tmp_CtaCte.FieldCount(); ++c) Grilla->setColumnHidden(c, true);
  // moveSection works with visual positions, which shift after each move, so the present position
  // of column c is looked up again on each pass. The model's own column numbers do not change.
  int iVisual = 0;
  for (const TTitulo& t : kTitulos) {
    const int c = Movimientos.Tmp_CtaCte.Indice_Campo(QLatin1String(t.campo));
    Grilla->setColumnHidden(c, false);
    Grilla->horizontalHeader()->moveSection(Grilla->horizontalHeader()->visualIndex(c), iVisual++);
  }
  Grilla->setContextMenuPolicy(Qt::CustomContextMenu);
  raiz->addWidget(Grilla, 2);
  auto* panel = new QGroupBox(QStringLiteral("Gráfico Saldos Cuenta"), this);
  panel->setObjectName(QStringLiteral("Panel_Grafico"));
  auto* lp = new QVBoxLayout(panel);
  Grafico = new TGrafico_Saldos(panel);
  Grafico->setObjectName(QStringLiteral("Grafico"));
  lp->addWidget(Grafico);
  raiz->addWidget(panel, 1);

  // The screen opens as wide as its grid's columns need, within the screen.
  Grilla->resizeColumnsToContents();
  // The width that is not columns: both frame edges, the row header, room for a vertical scroll
  // bar and the layout's side margins. The visible columns are added next.
  int iAncho = 2 * Grilla->frameWidth() + Grilla->verticalHeader()->sizeHint().width() +
               Grilla->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grilla) +
               raiz->contentsMargins().left() + raiz->contentsMargins().right();
  for (int c = 0; c < Movimientos.Tmp_CtaCte.FieldCount(); ++c)
    if (!Grilla->isColumnHidden(c)) iAncho += Grilla->columnWidth(c);
  if (const QScreen* s = screen()) iAncho = std::min(iAncho, s->availableGeometry().width());
  // Kept for sizeHint, which a frame may consult instead of the present size.
  ancho_grilla_ = iAncho;
  // The window is widened but not narrowed: a need of 1100 gives 1100, a need of 700 keeps the 820
  // set above.
  if (iAncho > width()) resize(iAncho, height());

  // The callback holds this; Movimientos is a member, so it does not outlive the screen.
  Movimientos.Refresca = [this] { Refresca(); };
  connect(Btn_Cuentas, &QToolButton::clicked, this, [this] { Busca_Cuenta(); });
  // The row is worked out at the moment of the click, not when connecting. It is -1 while the
  // table is empty, so Inserta, Modifica and Elimina must be able to take that value.
  connect(Btn_Insertar, &QToolButton::clicked, this, [this] { Movimientos.Inserta(Fila_Actual()); });
  connect(Btn_Modificar, &QToolButton::clicked, this, [this] { Movimientos.Modifica(Fila_Actual()); });
  connect(Btn_Eliminar, &QToolButton::clicked, this, [this] { Movimientos.Elimina(Fila_Actual()); });
  connect(Btn_Salir, &QToolButton::clicked, this, [this] {
    // Inside an MDI area the surrounding frame is what has to go. Closing it also closes the
    // widget within, so closeEvent runs on either path.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  connect(Grilla, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Insertar"), this, [this] { Movimientos.Inserta(Fila_Actual()); });
    menu.addAction(QStringLiteral("Modificar"), this, [this] { Movimientos.Modifica(Fila_Actual()); });
    menu.addAction(QStringLiteral("Eliminar"), this, [this] { Movimientos.Elimina(Fila_Actual()); });
    // The position arrives in the coordinates of the grid's viewport, hence the mapping through
    // the viewport and not through the grid.
    menu.exec(Grilla->viewport()->mapToGlobal(p));
  });
  // Typing ends in editingFinished and a pick from the list in activated. When both fire for one
  // change, the second call finds the type equal to tipo_actual_ and returns.
  connect(Tipo_Cuenta->lineEdit(), &QLineEdit::editingFinished, this, [this] { Cambia_Tipo_Cuenta(); });
  connect(Tipo_Cuenta, &QComboBox::activated, this, [this] { Cambia_Tipo_Cuenta(); });
}

// The grid may already be gone with the other controls.
TfrmMovimientosCta::~TfrmMovimientosCta() {
  // The members, Movimientos among them, are destroyed before QWidget deletes its children, so the
  // grid would outlive its model; it is detached first. Searching by name gives null for a deleted
  // grid, where the Grilla pointer would dangle.
  if (auto* grilla = findChild<QTableView*>(QStringLiteral("Grilla"))) grilla->setModel(nullptr);
}

// expandedTo takes the larger value in each dimension, and the 0 leaves the height to the layout:
// a hint of 600 x 500 with a grid width of 1100 gives 1100 x 500.
QSize TfrmMovimientosCta::sizeHint() const {
  // What a frame that sizes itself by the hint (the main window's) opens at.
  return QWidget::sizeHint().expandedTo(QSize(ancho_grilla_, 0));
}

void TfrmMovimientosCta::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (abierta_) return;
  // Set before the query, so a failed read is reported once and not repeated at each later show.
  abierta_ = true;
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "SELECT DESC_DETAIL, COD_DETAIL FROM KX_SYS_COD_DET WHERE COD_GENERAL = 'TIPEMP' ORDER BY DESC_DETAIL"));
    q.Open();
    // Each pair is description and code. The user sees and types the description; Busca_Cuenta
    // turns it into the code for its query.
    for (q.First(); !q.Eof(); q.Next())
      tipos_.append({q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed()});
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  for (const auto& t : tipos_) Tipo_Cuenta->addItem(t.first);
  // The type of the last session is restored after the items are added, because the first item
  // added to an empty combo becomes the current one. Setting tipo_actual_ as well keeps leaving
  // the field unchanged from counting as a change of type.
  tipo_actual_ = TArchivoIni(sArchivo_Ini).Lee_Texto(QStringLiteral("Tesoreria"), QStringLiteral("TipoCuenta"));
  Tipo_Cuenta->setEditText(tipo_actual_);
}

// Without a current cell the first row counts as current; -1 means there are no rows.
int TfrmMovimientosCta::Fila_Actual() const {
  const QModelIndex i = Grilla->currentIndex();
  return i.isValid() ? i.row() : (Movimientos.Tmp_CtaCte.RecordCount() > 0 ? 0 : -1);
}

void TfrmMovimientosCta::Refresca() {
  QList<QPointF> puntos;
  const TTablaMemoria& t = Movimientos.Tmp_CtaCte;
  const int iFecha = t.Indice_Campo(QStringLiteral("FECHA_MOVIMIENTO")),
            iSaldo = t.Indice_Campo(QStringLiteral("SALDO"));
  // The chart wants ascending dates, so the rows are walked from last to first; this relies on the
  // table holding the newest movement at the top.
  for (int i = t.RecordCount() - 1; i >= 0; --i)
    puntos << QPointF(TFecha::Desde(t.Valor(i, iFecha).toDateTime()).Dias(), t.Valor(i, iSaldo).toDouble());
  Grafico->Puntos(puntos);
  // The viewport is repainted too, so the cells show the present values of the table.
  Grilla->viewport()->update();
}

// Accepts an empty type or a description from tipos_, compared without regard to case. An unknown
// one just empties the text; tipo_actual_ and the account stay as they were.
void TfrmMovimientosCta::Cambia_Tipo_Cuenta() {
  const QString s = Tipo_Cuenta->currentText().trimmed().toUpper();
  if (s == tipo_actual_) return;
  bool bExiste = s.isEmpty();
  for (const auto& t : tipos_) bExiste = bExiste || t.first.toUpper() == s;
  if (!bExiste) {
    Mensaje_Opciones(QStringLiteral("¡Código Incorrecto!"), QStringLiteral("Tipo de Cuenta"), TTipoDialogo::Error,
                     {TBoton::Aceptar});
    Tipo_Cuenta->setEditText(QString());
    return;
  }
  tipo_actual_ = s;
  // The account shown belongs to the former type, so it is cleared in Movimientos and on screen
  // together.
  Movimientos.Limpia_Cuenta();
  Identidad_Cta->clear();
  Numero_Cta->clear();
  TArchivoIni ini(sArchivo_Ini);
  // A failed write brings a warning but does not undo the change; the new type stays in force for
  // this session.
  if (!ini.Escribe_Texto(QStringLiteral("Tesoreria"), QStringLiteral("TipoCuenta"), s))
    Mensaje_Opciones(
        QStringLiteral("El tipo de cuenta no quedó guardado para la próxima vez.\n") + ini.Error_Escritura(),
        kCaption_Movimientos_Cta, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

// Lets the user pick an account of the chosen type and the user's company. A cancelled search or a
// database error leaves the present account untouched.
void TfrmMovimientosCta::Busca_Cuenta() {
  QString sCodigo;
  // Finds the code for the description on screen. If two types share a description, the later one
  // in the list wins.
  for (const auto& t : tipos_)
    if (t.first.toUpper() == Tipo_Cuenta->currentText().trimmed().toUpper()) sCodigo = t.second;
  if (Tipo_Cuenta->currentText().trimmed().isEmpty() || sCodigo.isEmpty()) {
    Mensaje_Opciones(QStringLiteral("Debe seleccionar Tipo de Cuenta"), kCaption_Movimientos_Cta,
                     TTipoDialogo::Advertencia, {TBoton::Aceptar});
    return;
  }
  TBusqueda b;
  b.Nombre = QStringLiteral("Busqueda_Cuentas");
  b.Caption = QStringLiteral("Cuentas Disponibles");
  b.Columnas = {{QStringLiteral("Identidad_Cta"), 15, QStringLiteral("Identidad Cuenta")},
                {QStringLiteral("Nro_Cuenta"), 35, QStringLiteral("Numero Cuenta")}};
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "SELECT Identidad_Cta, Nro_Cuenta FROM KX_SYS_ID_CTA WHERE Codigo_Identidad = :Empresa AND Tipo_Cuenta = :Tipo"
        " ORDER BY Identidad_Cta, Nro_Cuenta"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    q.ParamByName(QStringLiteral("Tipo")).AsString(sCodigo);
    q.Open();
    b.Carga(q);
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return;
  }
  // Accepting the search with no row selected counts as a cancel.
  if (Dialogos().Ejecutar_Formulario(b) != mrOk || b.Fila_Actual() < 0) return;
  // The fields change when Cambia_Cuenta returns true, and they take what Movimientos now holds,
  // so a refused change leaves the old account visible.
  if (Movimientos.Cambia_Cuenta(b.Texto(QStringLiteral("Identidad_Cta")), b.Texto(QStringLiteral("Nro_Cuenta")))) {
    Identidad_Cta->setText(Movimientos.sIdentidad_Cta);
    Numero_Cta->setText(Movimientos.sNro_Cuenta);
  }
}

void TfrmMovimientosCta::closeEvent(QCloseEvent* evento) {
  Movimientos.Graba_CtaCte();
  evento->accept();
}

// Holds a reference to the request, which must outlive the dialog. The fields start from its
// values, and nothing is written back before GrabarClick has passed its checks, so cancelling
// leaves the request as it was.
TfrmIngresoMovimientosDlg::TfrmIngresoMovimientosDlg(TPedido_Ingreso_Movimientos& pedido, QWidget* parent)
    : QDialog(parent), pedido_(pedido) {
  setObjectName(QStringLiteral("frmIngresoMovimientosDlg"));
  setWindowTitle(kTitulo_Dialogo);
  auto* raiz = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  raiz->addLayout(f);
  Fecha_Movimiento = new TEditFecha(this);
  Fecha_Movimiento->setObjectName(QStringLiteral("Fecha_Movimiento"));
  Fecha_Movimiento->setEnabled(false);
  if (!pedido.dFecha_Movimiento.Es_Nula()) Fecha_Movimiento->Fecha(pedido.dFecha_Movimiento.A_QDate());
  // The amounts take the account currency's decimals.
  const TFecha dMonedas = pedido.dFecha_Movimiento.Es_Nula() ? Obtiene_Fecha_Servidor() : pedido.dFecha_Movimiento;
  Monto_Movimiento = new TCampo_Numero(kMascara_Monto, this);
  Monto_Movimiento->setObjectName(QStringLiteral("Monto_Movimiento"));
  // The decimals are set before the amount is shown, so the value is displayed with them. An
  // amount of 0 is not shown at all.
  Ajusta_Decimales_Moneda(Monto_Movimiento, pedido.sMoneda, dMonedas);
  if (pedido.fMonto_Movimiento != 0) Monto_Movimiento->Muestra(pedido.fMonto_Movimiento);
  Fecha_Confirmacion = new TEditFecha(this);
  Fecha_Confirmacion->setObjectName(QStringLiteral("Fecha_Confirmacion"));
  if (!pedido.dFecha_Confirmacion.Es_Nula()) Fecha_Confirmacion->Fecha(pedido.dFecha_Confirmacion.A_QDate());
  Monto_Confirmacion = new TCampo_Numero(kMascara_Monto, this);
  Monto_Confirmacion->setObjectName(QStringLiteral("Monto_Confirmacion"));
  Ajusta_Decimales_Moneda(Monto_Confirmacion, pedido.sMoneda, dMonedas);
  if (pedido.fMonto_Confirmacion != 0) Monto_Confirmacion->Muestra(pedido.fMonto_Confirmacion);
  f->addRow(QStringLiteral("Fecha Movimiento : "), Fecha_Movimiento);
  f->addRow(QStringLiteral("Monto Movimiento : "), Monto_Movimiento);
  f->addRow(QStringLiteral("Fecha Confirmación : "), Fecha_Confirmacion);
  f->addRow(QStringLiteral("Monto Confirmación : "), Monto_Confirmacion);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  Btn_Grabar = new QPushButton(QStringLiteral("&Grabar"), this);
  Btn_Grabar->setObjectName(QStringLiteral("Btn_Grabar"));
  Btn_Grabar->setDefault(true);
  Btn_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
  botones->addWidget(Btn_Grabar);
  botones->addWidget(Btn_Cancelar);
  connect(Btn_Grabar, &QPushButton::clicked, this, [this] { GrabarClick(); });
  connect(Btn_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
  Monto_Movimiento->setFocus();
}

// Checks the movement date first, then both amounts, and stops at the first problem with the
// dialog still open. The request is filled after the last check, so it does not end up half
// written.
void TfrmIngresoMovimientosDlg::GrabarClick() {
  auto aviso = [](const QString& s) {
    Mensaje_Opciones(s, kTitulo_Dialogo, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  };
  if (Fecha_Movimiento->currentText().trimmed().isEmpty())
    return aviso(QStringLiteral("¡No se ha ingresado fecha de movimiento!"));
  bool ok = false;
  const QDate d = Fecha_Movimiento->Fecha(&ok);
  if (!ok) return aviso(QStringLiteral("¡No se ha ingresado fecha de movimiento válida!"));
  // The field itself supplies the message, and the focus goes to the amount that needs correcting.
  for (TCampo_Numero* campo : {Monto_Movimiento, Monto_Confirmacion}) {
    if (!campo->Invalido()) continue;
    aviso(campo->Mensaje_Invalido());
    campo->setFocus();
    return;
  }
  const TLectura_Numero monto = Monto_Movimiento->Lectura(), confirmado = Monto_Confirmacion->Lectura();
  bool okc = false;
  const QDate c = Fecha_Confirmacion->Fecha(&okc);
  pedido_.dFecha_Movimiento = TFecha::Desde(d);
  pedido_.fMonto_Movimiento = monto.fValor;
  // Unlike the movement date, this one may be missing: when the field yields no date, the request
  // gets a null TFecha.
  pedido_.dFecha_Confirmacion = okc ? TFecha::Desde(c) : TFecha();
  pedido_.fMonto_Confirmacion = confirmado.fValor;
  accept();
}

// Ties the request type to its dialog: for a request a dialog is built on the stack over it, run
// modally, and its result returned. Movimientos can thus ask for data without knowing the dialog
// class.
void Registra_Ingreso_Movimientos_Dlg() {
  Registra_Formulario<TPedido_Ingreso_Movimientos>([](TPedido_Ingreso_Movimientos& p) {
    TfrmIngresoMovimientosDlg d(p);
    return Dialogos().Ejecutar_Modal(&d);
  });
}
