/*
 * Gathers the filters of the payments screens in one widget and turns them into a TFiltros_Pagos.
 * The constructor places the fields in a grid, ties typed fields to the boxes that switch their
 * filters on, and connects the code checks and the counterparty search; the portfolio-related
 * fields come from Filtros_Cartera. Prepara sets the starting state, Filtros reads the widgets
 * into a new structure, and Muestra writes one box back. The panel holds a reference to the
 * TPagos_Tesoreria, which must outlive it.
 */
#include "Panel_Filtros_Pagos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "Controles_Filtro.h"
#include "Controles_Formulario.h"
#include "DM_Ayuda_RelEmp_Empresas.h"
#include "DM_Global_Var.h"
#include "Frm_Calendario.h"
#include "Pagos_Tesoreria.h"

namespace {

QLineEdit* Campo(QWidget* padre, const QString& sNombre, int iLargo) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(sNombre);
  e->setMaxLength(iLargo);
  return e;
}

}  // namespace

// Filtros_Cartera is declared before pagos_ and is therefore built first: it has to take its lists
// from the parameter, because pagos_ is not bound yet.
TPanel_Filtros_Pagos::TPanel_Filtros_Pagos(TPagos_Tesoreria& pagos, QWidget* parent)
    : QWidget(parent), Filtros_Cartera(this, pagos.Listas, true), pagos_(pagos) {
  setObjectName(QStringLiteral("Panel_Filtros"));
  auto* g = new QGridLayout(this);
  g->setContentsMargins(0, 0, 0, 0);
  // A row fills up to three grid columns from c: label, field and box. The left block starts at 0
  // and the right one at 3, so "Moneda" at (1, 3) has its label in column 3, its field in 4 and
  // its box in 5.
  auto fila = [this, g](int f, int c, const QString& sEtiqueta, QWidget* campo, QWidget* casilla = nullptr) {
    g->addWidget(new QLabel(sEtiqueta, this), f, c);
    g->addWidget(campo, f, c + 1);
    if (casilla) g->addWidget(casilla, f, c + 2);
  };
  // The callback returns bConsolida as read back after the change, not the bMarcado it received,
  // so the selection has the last word.
  Cbo_Cartera = Filtros_Cartera.Fila_Cartera(g, 0, CheckBoxConsolida, false, [this](bool bMarcado) {
    pagos_.Cambia_Consolida(bMarcado);
    return pagos_.Filtros.bConsolida;
  });
  Ed_fecha_Desde = new TEditFecha(this);
  Ed_fecha_Desde->setObjectName(QStringLiteral("Ed_fecha_Desde"));
  Ed_fecha_Hasta = new TEditFecha(this);
  Ed_fecha_Hasta->setObjectName(QStringLiteral("Ed_fecha_Hasta"));
  fila(1, 0, QStringLiteral("Fecha Vcto. desde:"), Ed_fecha_Desde);
  fila(2, 0, QStringLiteral("Fecha Vcto. hasta :"), Ed_fecha_Hasta);
  Cbo_Transaccion = Combo_Lista(this, QStringLiteral("Cbo_Transaccion"), pagos.Lista_Transacciones, 10);
  Mayusculas(Cbo_Transaccion);
  Chk_Transaccion = Casilla(this, QStringLiteral("Chk_Transaccion"), QString());
  fila(3, 0, QStringLiteral("Transaccion :"), Cbo_Transaccion, Chk_Transaccion);
  Cbo_Emisor = Filtros_Cartera.Emisor(Chk_Emisor, QString());
  fila(4, 0, QStringLiteral("Emisor :"), Cbo_Emisor, Chk_Emisor);
  Cbo_Instrumento = Filtros_Cartera.Instrumento(Chk_Instrumento, QString(), 10);
  fila(5, 0, QStringLiteral("Instrumentos :"), Cbo_Instrumento, Chk_Instrumento);
  edNemotecnico = Filtros_Cartera.Nemotecnico(edNemotecnicoCHK, QString(), 30);
  fila(0, 3, QStringLiteral("Nemotécnico :"), edNemotecnico, edNemotecnicoCHK);
  edMoneda = Combo_Lista(this, QStringLiteral("edMoneda"), pagos.Lista_Monedas, 15);
  Mayusculas(edMoneda);
  Chk_Moneda = Casilla(this, QStringLiteral("Chk_Moneda"), QString());
  fila(1, 3, QStringLiteral("Moneda :"), edMoneda, Chk_Moneda);
  Chk_Folio =
      Filtros_Cartera.Folio(QStringLiteral("edFolio"), QStringLiteral("edItem"), 999, 3, QString(), edFolio, edItem);
  // Folio and item share one box, and fila places a single field per row, so both go into a holder
  // widget.
  auto* folio = new QWidget(this);
  auto* hf = new QHBoxLayout(folio);
  hf->setContentsMargins(0, 0, 0, 0);
  hf->addWidget(edFolio);
  hf->addWidget(edItem);
  fila(2, 3, QStringLiteral("Folio / Item :"), folio, Chk_Folio);
  // Kept in a local with its own type, because al_buscar, set further down, is not a member of the
  // plain QComboBox that Combo_Contraparte points to.
  auto* contraparte = Combo_Busqueda(this, QStringLiteral("Combo_Contraparte"), 30);
  Mayusculas(contraparte);
  Combo_Contraparte = contraparte;
  edContraparteCHK = Casilla(this, QStringLiteral("edContraparteCHK"), QString());
  fila(3, 3, QStringLiteral("Contraparte :"), Combo_Contraparte, edContraparteCHK);
  edDeudor = Campo(this, QStringLiteral("edDeudor"), 60);
  Chk_Deudor = Casilla(this, QStringLiteral("Chk_Deudor"), QString());
  fila(4, 3, QStringLiteral("Nombre Deudor :"), edDeudor, Chk_Deudor);
  Chk_Fechas = Casilla(this, QStringLiteral("Chk_Fechas"), QStringLiteral("Seleccionar por Fecha de Pago"));
  Chk_Pendientes =
      Casilla(this, QStringLiteral("Chk_Pendientes"), QStringLiteral("Sólo Pendientes de Pago a Fecha Hasta"));
  Chk_ComprasVentas =
      Casilla(this, QStringLiteral("Chk_ComprasVentas"), QStringLiteral("Incluir Transacciones de Compra y Venta"));
  g->addWidget(Chk_Fechas, 6, 0, 1, 3);
  g->addWidget(Chk_Pendientes, 6, 3, 1, 3);
  g->addWidget(Chk_ComprasVentas, 7, 0, 1, 3);

  // A combo has a lineEdit() only while it is editable, so these combos must stay editable.
  Marca_Al_Escribir(Cbo_Transaccion->lineEdit(), Chk_Transaccion);
  Marca_Al_Escribir(edMoneda->lineEdit(), Chk_Moneda);
  Marca_Al_Escribir(edDeudor, Chk_Deudor);
  Marca_Al_Escribir(Combo_Contraparte->lineEdit(), edContraparteCHK);

  // A code that is not in its list is refused and cleared.
  verificaciones_ = {Verifica_Al_Salir(edMoneda, [this](QString& s) { return pagos_.Verifica_Moneda(s); }),
                     Verifica_Al_Salir(Cbo_Transaccion, [this](QString& s) { return pagos_.Verifica_Transaccion(s); })};
  // When the search finds nothing, the field and its box stay as they were. When it finds a
  // company, the box is ticked explicitly, so the filter applies without relying on the typing
  // hook.
  contraparte->al_buscar = [this] {
    QString sEmpresa;
    double fItem = 0;
    bool bEncontrada = false;
    Ayuda_Empresas_Relacionadas(sempresa_usuario, QStringLiteral("FI"), QStringLiteral("OPEFIN"), bEncontrada, fItem,
                                sEmpresa, QStringLiteral(" "), fItem_Dir_Usuario);
    if (bEncontrada) {
      Combo_Contraparte->setEditText(sEmpresa);
      edContraparteCHK->setChecked(true);
    }
  };
}

// The checks capture this and use pagos_. The child combos are deleted by the QWidget base after
// this class's own members are gone, so the connections are cut here, before a late signal could
// reach a half-destroyed panel.
TPanel_Filtros_Pagos::~TPanel_Filtros_Pagos() {
  for (const QMetaObject::Connection& c : verificaciones_) disconnect(c);
}

// Both dates start on the same day, which gives a one-day range. The two combos accept typed text,
// so both the chosen entry and the text are cleared.
void TPanel_Filtros_Pagos::Prepara(TFecha dFecha, bool bCompras_Ventas_Visible) {
  Ed_fecha_Desde->Fecha(dFecha.A_QDate());
  Ed_fecha_Hasta->Fecha(dFecha.A_QDate());
  Filtros_Cartera.Vacia_Listas();
  for (QComboBox* c : {edMoneda, Cbo_Transaccion}) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  // Hiding the box does not untick it, and Filtros reads its state whether it is visible or not.
  Chk_ComprasVentas->setVisible(bCompras_Ventas_Visible);
}

// Texts are copied even when their box is unticked, so a reader has to test the flag (bMoneda)
// before using the value (sMoneda).
TFiltros_Pagos TPanel_Filtros_Pagos::Filtros() const {
  TFiltros_Pagos f;
  Filtros_Cartera.Copia(f);
  f.dDesde = Fecha_De(Ed_fecha_Desde);
  f.dHasta = Fecha_De(Ed_fecha_Hasta);
  f.bTransaccion = Chk_Transaccion->isChecked();
  f.sTransaccion = Cbo_Transaccion->currentText();
  f.bMoneda = Chk_Moneda->isChecked();
  f.sMoneda = edMoneda->currentText();
  f.bContraparte = edContraparteCHK->isChecked();
  f.sContraparte = Combo_Contraparte->currentText();
  f.bDeudor = Chk_Deudor->isChecked();
  f.sDeudor = edDeudor->text();
  f.bFechas_Pago = Chk_Fechas->isChecked();
  f.bPendientes = Chk_Pendientes->isChecked();
  f.bCompras_Ventas = Chk_ComprasVentas->isChecked();
  return f;
}

void TPanel_Filtros_Pagos::Muestra(const TFiltros_Pagos& f) { Chk_ComprasVentas->setChecked(f.bCompras_Ventas); }
