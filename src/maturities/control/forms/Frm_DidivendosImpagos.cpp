/*
 * Shows the unpaid instalments that match the user's filters and prints them in two layouts. The
 * constructor builds the controls and ties the grid to the table inside Impagos, and the first
 * showEvent loads the lists and the starting dates. Seleccion then gathers the filters through
 * Parametros, has Impagos check them and refills that table. The two report buttons print whatever
 * the table holds at that moment, without a new query.
 */
#include "Frm_DidivendosImpagos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "Filtros_Cartera.h"
#include "Frm_Calendario.h"
#include "Frm_InformeDivImp.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"

namespace {

// The grid's columns in their order; the work table's others stay hidden.
const char* const kColumnas_Grilla[] = {
    "Folio_Interno",    "Item_omd",     "Nro_Cupon",     "Nemotecnico",          "Fecha_Vcto",
    "Nombre_Deudor",    "Emisor",       "Nominales",     "Div_Impago_MC",        "Div_Impago_UM",
    "Valor_Retasacion", "Valor_Par_UM", "Div_Impago_Al", "Folio_Item",           "Cod_Marca",
    "Administradora",   "Credencial",   "Codigo_MH",     "Seguro_Descontado_UM", "Seguro_Descontado_MC"};
}  // namespace

TFrmDividendosImpagos::TFrmDividendosImpagos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmDividendosImpagos"));
  setWindowTitle(TDividendos_Impagos::kCaption);
  resize(825, 408);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);

  // Filtros_Cartera hands back the combo and sets the check box pointer through its argument. The
  // calls for issuer, folio and instrument work alike, so each must come before the lines that
  // place its controls in the layout.
  Cbo_Cartera = Filtros_Cartera.Fila_Cartera(g, 0, CheckBoxConsolida, true);
  Ed_fecha_Desde = new TEditFecha(this);
  Ed_fecha_Desde->setObjectName(QStringLiteral("Ed_fecha_Desde"));
  Ed_fecha_Hasta = new TEditFecha(this);
  Ed_fecha_Hasta->setObjectName(QStringLiteral("Ed_fecha_Hasta"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Desde :"), this), 1, 0);
  g->addWidget(Ed_fecha_Desde, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 1, 2);
  g->addWidget(Ed_fecha_Hasta, 1, 3);

  Cbo_Emisor = Filtros_Cartera.Emisor(Chk_Emisor, QStringLiteral("Emisor"));
  g->addWidget(Chk_Emisor, 2, 0);
  g->addWidget(Cbo_Emisor, 2, 1);
  Chk_Folio = Filtros_Cartera.Folio(QStringLiteral("edFolio"), QStringLiteral("edItem"), QStringLiteral("Folio"),
                                    edFolio, edItem);
  g->addWidget(Chk_Folio, 3, 0);
  g->addWidget(edFolio, 3, 1);
  g->addWidget(new QLabel(QStringLiteral("Item :"), this), 3, 2);
  g->addWidget(edItem, 3, 3);
  Cbo_Instrumento = Filtros_Cartera.Instrumento(Chk_Instrumento, QStringLiteral("Instrumento"), 15);
  g->addWidget(Chk_Instrumento, 4, 0);
  g->addWidget(Cbo_Instrumento, 4, 1);
  Chk_SoloStock = Casilla(this, QStringLiteral("Chk_SoloStock"), QStringLiteral("Solo con Stock"));
  g->addWidget(Chk_SoloStock, 4, 2);

  Grid_Detalle = new QTableView(this);
  Grid_Detalle->setObjectName(QStringLiteral("Grid_Detalle"));
  Grid_Detalle->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Detalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid_Detalle, 1);
  Panel_Busqueda = new QLabel(QStringLiteral("Buscando Información ......"), this);
  Panel_Busqueda->setObjectName(QStringLiteral("Panel_Busqueda"));
  Panel_Busqueda->setAlignment(Qt::AlignCenter);
  Panel_Busqueda->hide();
  raiz->addWidget(Panel_Busqueda);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BTN_Seleccion = Boton(this, QStringLiteral("BTN_Seleccion"), QStringLiteral("&Selección"));
  BTN_Imprimir = Boton(this, QStringLiteral("BTN_Imprimir"), QStringLiteral("&Informe x Folio  "));
  BTN_Imprimir2 = Boton(this, QStringLiteral("BTN_Imprimir2"), QStringLiteral("&Informe x Deudor"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {BTN_Seleccion, BTN_Imprimir, BTN_Imprimir2, BTN_Salir}) botones->addWidget(b);

  connect(BTN_Seleccion, &QPushButton::clicked, this, [this] { Seleccion(); });
  connect(BTN_Imprimir, &QPushButton::clicked, this, [this] { Informe_Folio(); });
  connect(BTN_Imprimir2, &QPushButton::clicked, this, [this] { Informe_Deudor(); });
  // Inside an MDI area the parent is the subwindow that frames this screen, so the frame is
  // closed; otherwise the screen closes itself.
  connect(BTN_Salir, &QPushButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });

  Grid_Detalle->setModel(&Impagos.T_Tmp_DivImp);
  QHeaderView* cab = Grid_Detalle->horizontalHeader();
  // A column of the grid is a field of the table with the same index, so the table must have its
  // fields by now. All are hidden first, and the loop below brings back those in kColumnas_Grilla.
  for (int i = 0; i < Impagos.T_Tmp_DivImp.FieldCount(); ++i) Grid_Detalle->setColumnHidden(i, true);
  int visual = 0;
  for (const char* c : kColumnas_Grilla) {
    const int i = Impagos.T_Tmp_DivImp.Indice_Campo(QLatin1String(c));
    Grid_Detalle->setColumnHidden(i, false);
    // moveSection works with visual positions, and each move shifts the columns it passes, so the
    // position is asked again every time. If field 3 moves to place 0, fields 0 to 2 slide to
    // places 1 to 3; field 0 is then found at 1, not at 0.
    cab->moveSection(cab->visualIndex(i), visual++);
  }
}

TFrmDividendosImpagos::~TFrmDividendosImpagos() = default;

void TFrmDividendosImpagos::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Qt sends this event at each showing, but the preparation runs once, so filters and rows
  // survive hiding the screen. The flag is set before the lists are loaded: if Prepara_Listas
  // fails, the dates stay unset and a later showing does not try again.
  if (preparada_) return;
  preparada_ = true;
  Impagos.T_Tmp_DivImp.EmptyTable();
  if (!Listas.Prepara_Listas()) return;
  const QDate hoy = Obtiene_Fecha_Servidor().A_QDate();
  Ed_fecha_Desde->Fecha(hoy);
  Ed_fecha_Hasta->Fecha(hoy);
  Chk_SoloStock->setChecked(true);
  Filtros_Cartera.Vacia_Listas();
}

TParametros_DivImp TFrmDividendosImpagos::Parametros() const {
  TParametros_DivImp p;
  // Copia comes first because it fills the portfolio that the next line trims; the dates and the
  // stock box are this screen's own and are added after it.
  Filtros_Cartera.Copia(p);
  p.sCartera = p.sCartera.trimmed();
  p.dFecha_Desde = Fecha_De(Ed_fecha_Desde);
  p.dFecha_Hasta = Fecha_De(Ed_fecha_Hasta);
  p.sFecha_Hasta = Ed_fecha_Hasta->currentText();
  p.bSolo_Stock = Chk_SoloStock->isChecked();
  return p;
}

void TFrmDividendosImpagos::Seleccion() {
  const TParametros_DivImp p = Parametros();
  // Verifica names the field to correct, which gets the focus, and the rows already in the grid
  // stay. Only Ninguno goes on to the selection.
  switch (Impagos.Verifica(p)) {
    case TCampo_DivImp::Cartera: Cbo_Cartera->setFocus(); return;
    case TCampo_DivImp::Fecha_Desde: Ed_fecha_Desde->setFocus(); return;
    case TCampo_DivImp::Fecha_Hasta: Ed_fecha_Hasta->setFocus(); return;
    case TCampo_DivImp::Folio: edFolio->setFocus(); return;
    case TCampo_DivImp::Ninguno: break;
  }
  // The layout places the exit button; the width follows the box.
  resize(p.bSolo_Stock ? 790 : 835, height());
  Panel_Busqueda->show();
  Grid_Detalle->setUpdatesEnabled(false);
  // The destructor turns the grid's painting back on and hides the notice however the function
  // ends, by an exception too; otherwise the grid could stay frozen.
  struct TRestaura {
    TFrmDividendosImpagos* f;
    ~TRestaura() {
      f->Grid_Detalle->setUpdatesEnabled(true);
      f->Panel_Busqueda->hide();
    }
  } restaura{this};
  // Handling events during the work lets the notice be painted. User input is held back, so a
  // second click cannot start another selection while the table is being filled.
  Impagos.Selecciona(p, [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

// The report copies the rows into a table of its own, so printing leaves the grid's rows and their
// order alone.
void TFrmDividendosImpagos::Informe_Folio() {
  TFrmInformeDivImp informe(this);
  informe.Muestra(Impagos.T_Tmp_DivImp,
                  {Cbo_Cartera->currentText(), Ed_fecha_Desde->currentText(), Ed_fecha_Hasta->currentText()}, this);
}

void TFrmDividendosImpagos::Informe_Deudor() {
  TFrmInformeDivImpEmisor informe(this);
  informe.Muestra(Impagos.T_Tmp_DivImp,
                  {Cbo_Cartera->currentText(), Ed_fecha_Desde->currentText(), Ed_fecha_Hasta->currentText()}, this);
}

void Registra_Pantalla_Dividendos_Impagos() {
  Registra_Pantalla_De<TFrmDividendosImpagos>(QStringLiteral("FrmDividendosImpagos"));
}
