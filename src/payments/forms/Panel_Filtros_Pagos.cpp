#include "Panel_Filtros_Pagos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Ayuda_RelEmp_Empresas.h"
#include "DM_Global_Var.h"
#include "Frm_Calendario.h"
#include "Pagos_Tesoreria.h"

namespace {

// An editable combo whose drop-down opens a search instead of a list.
class TCombo_Busqueda final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> al_buscar;
  void showPopup() override {
    if (al_buscar) al_buscar();
  }
};

void Mayusculas(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    const int cursor = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(cursor);
  });
}

QComboBox* Combo_Lista(QWidget* padre, const QString& sNombre, TTablaMemoria& lista, int iLargo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(sNombre);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  auto* vista = new QTableView(c);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->verticalHeader()->hide();
  vista->horizontalHeader()->setStretchLastSection(true);
  c->setView(vista);
  c->setModel(&lista);
  c->setModelColumn(0);
  c->lineEdit()->setMaxLength(iLargo);
  c->setCurrentIndex(-1);
  Mayusculas(c->lineEdit());
  return c;
}

TCombo_Busqueda* Combo_Busqueda(QWidget* padre, const QString& sNombre, int iLargo) {
  auto* c = new TCombo_Busqueda(padre);
  c->setObjectName(sNombre);
  c->setEditable(true);
  c->lineEdit()->setMaxLength(iLargo);
  Mayusculas(c->lineEdit());
  return c;
}

QCheckBox* Casilla(QWidget* padre, const QString& sNombre, const QString& sTexto = {}) {
  auto* c = new QCheckBox(sTexto, padre);
  c->setObjectName(sNombre);
  return c;
}

QLineEdit* Campo(QWidget* padre, const QString& sNombre, int iLargo) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(sNombre);
  e->setMaxLength(iLargo);
  return e;
}

TFecha Fecha_De(const TEditFecha* e) {
  bool ok = false;
  const QDate d = e->Fecha(&ok);
  return ok ? TFecha::Desde(d) : TFecha();
}

// Typing in a filter's field ticks its box.
void Marca_Al_Escribir(QLineEdit* e, QCheckBox* c) {
  QObject::connect(e, &QLineEdit::textEdited, c, [c] { c->setChecked(true); });
}

}  // namespace

TPanel_Filtros_Pagos::TPanel_Filtros_Pagos(TPagos_Tesoreria& pagos, QWidget* parent) : QWidget(parent), pagos_(pagos) {
  setObjectName(QStringLiteral("Panel_Filtros"));
  auto* g = new QGridLayout(this);
  g->setContentsMargins(0, 0, 0, 0);
  auto fila = [this, g](int f, int c, const QString& sEtiqueta, QWidget* campo, QWidget* casilla = nullptr) {
    g->addWidget(new QLabel(sEtiqueta, this), f, c);
    g->addWidget(campo, f, c + 1);
    if (casilla) g->addWidget(casilla, f, c + 2);
  };
  Cbo_Cartera = Combo_Lista(this, QStringLiteral("Cbo_Cartera"), pagos.Listas.Lista_Carteras, 10);
  CheckBoxConsolida = Casilla(this, QStringLiteral("CheckBoxConsolida"), QStringLiteral("Consolida"));
  fila(0, 0, QStringLiteral("Cartera :"), Cbo_Cartera, CheckBoxConsolida);
  Ed_fecha_Desde = new TEditFecha(this);
  Ed_fecha_Desde->setObjectName(QStringLiteral("Ed_fecha_Desde"));
  Ed_fecha_Hasta = new TEditFecha(this);
  Ed_fecha_Hasta->setObjectName(QStringLiteral("Ed_fecha_Hasta"));
  fila(1, 0, QStringLiteral("Fecha Vcto. desde:"), Ed_fecha_Desde);
  fila(2, 0, QStringLiteral("Fecha Vcto. hasta :"), Ed_fecha_Hasta);
  Cbo_Transaccion = Combo_Lista(this, QStringLiteral("Cbo_Transaccion"), pagos.Lista_Transacciones, 10);
  Chk_Transaccion = Casilla(this, QStringLiteral("Chk_Transaccion"));
  fila(3, 0, QStringLiteral("Transaccion :"), Cbo_Transaccion, Chk_Transaccion);
  auto* emisor = Combo_Busqueda(this, QStringLiteral("Cbo_Emisor"), 10);
  Cbo_Emisor = emisor;
  Chk_Emisor = Casilla(this, QStringLiteral("Chk_Emisor"));
  fila(4, 0, QStringLiteral("Emisor :"), Cbo_Emisor, Chk_Emisor);
  Cbo_Instrumento = Combo_Lista(this, QStringLiteral("Cbo_Instrumento"), pagos.Listas.Lista_Instrumentos, 10);
  Chk_Instrumento = Casilla(this, QStringLiteral("Chk_Instrumento"));
  fila(5, 0, QStringLiteral("Instrumentos :"), Cbo_Instrumento, Chk_Instrumento);
  auto* nemotecnico = Combo_Busqueda(this, QStringLiteral("edNemotecnico"), 30);
  edNemotecnico = nemotecnico;
  edNemotecnicoCHK = Casilla(this, QStringLiteral("edNemotecnicoCHK"));
  fila(0, 3, QStringLiteral("Nemotécnico :"), edNemotecnico, edNemotecnicoCHK);
  edMoneda = Combo_Lista(this, QStringLiteral("edMoneda"), pagos.Lista_Monedas, 15);
  Chk_Moneda = Casilla(this, QStringLiteral("Chk_Moneda"));
  fila(1, 3, QStringLiteral("Moneda :"), edMoneda, Chk_Moneda);
  edFolio = Campo(this, QStringLiteral("edFolio"), 10);
  edItem = Campo(this, QStringLiteral("edItem"), 3);
  edItem->setValidator(new QIntValidator(0, 999, edItem));
  Chk_Folio = Casilla(this, QStringLiteral("Chk_Folio"));
  auto* folio = new QWidget(this);
  auto* hf = new QHBoxLayout(folio);
  hf->setContentsMargins(0, 0, 0, 0);
  hf->addWidget(edFolio);
  hf->addWidget(edItem);
  fila(2, 3, QStringLiteral("Folio / Item :"), folio, Chk_Folio);
  auto* contraparte = Combo_Busqueda(this, QStringLiteral("Combo_Contraparte"), 30);
  Combo_Contraparte = contraparte;
  edContraparteCHK = Casilla(this, QStringLiteral("edContraparteCHK"));
  fila(3, 3, QStringLiteral("Contraparte :"), Combo_Contraparte, edContraparteCHK);
  edDeudor = Campo(this, QStringLiteral("edDeudor"), 60);
  Chk_Deudor = Casilla(this, QStringLiteral("Chk_Deudor"));
  fila(4, 3, QStringLiteral("Nombre Deudor :"), edDeudor, Chk_Deudor);
  Chk_Fechas = Casilla(this, QStringLiteral("Chk_Fechas"), QStringLiteral("Seleccionar por Fecha de Pago"));
  Chk_Pendientes =
      Casilla(this, QStringLiteral("Chk_Pendientes"), QStringLiteral("Sólo Pendientes de Pago a Fecha Hasta"));
  Chk_ComprasVentas =
      Casilla(this, QStringLiteral("Chk_ComprasVentas"), QStringLiteral("Incluir Transacciones de Compra y Venta"));
  g->addWidget(Chk_Fechas, 6, 0, 1, 3);
  g->addWidget(Chk_Pendientes, 6, 3, 1, 3);
  g->addWidget(Chk_ComprasVentas, 7, 0, 1, 3);

  Marca_Al_Escribir(Cbo_Transaccion->lineEdit(), Chk_Transaccion);
  Marca_Al_Escribir(Cbo_Emisor->lineEdit(), Chk_Emisor);
  Marca_Al_Escribir(Cbo_Instrumento->lineEdit(), Chk_Instrumento);
  Marca_Al_Escribir(edNemotecnico->lineEdit(), edNemotecnicoCHK);
  Marca_Al_Escribir(edMoneda->lineEdit(), Chk_Moneda);
  Marca_Al_Escribir(edFolio, Chk_Folio);
  Marca_Al_Escribir(edItem, Chk_Folio);
  Marca_Al_Escribir(edDeudor, Chk_Deudor);
  Marca_Al_Escribir(Combo_Contraparte->lineEdit(), edContraparteCHK);

  // A code that is not in its list is refused and cleared.
  connect(Cbo_Cartera->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString s = Cbo_Cartera->currentText();
    if (!pagos_.Listas.Verifica_Cartera(s)) Cbo_Cartera->setEditText(s);
  });
  connect(Cbo_Instrumento->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString s = Cbo_Instrumento->currentText();
    if (!pagos_.Listas.Verifica_Instrumento(s)) Cbo_Instrumento->setEditText(s);
  });
  connect(edMoneda->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString s = edMoneda->currentText();
    if (!pagos_.Verifica_Moneda(s)) edMoneda->setEditText(s);
  });
  connect(Cbo_Transaccion->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString s = Cbo_Transaccion->currentText();
    if (!pagos_.Verifica_Transaccion(s)) Cbo_Transaccion->setEditText(s);
  });
  emisor->al_buscar = [this] {
    QString s = Cbo_Emisor->currentText();
    if (TListas_Cartera::Busca_Emisor(s)) {
      Cbo_Emisor->setEditText(s);
      Chk_Emisor->setChecked(true);
    }
  };
  nemotecnico->al_buscar = [this] {
    QString s = edNemotecnico->currentText();
    bool bElegido = false;
    Ayuda_Nemotecnico(s, bElegido);
    if (bElegido) {
      edNemotecnico->setEditText(s);
      edNemotecnicoCHK->setChecked(true);
    }
  };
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
  connect(CheckBoxConsolida, &QCheckBox::clicked, this, [this](bool m) { Cambia_Consolida(m); });
}

void TPanel_Filtros_Pagos::Cambia_Consolida(bool bMarcado) {
  pagos_.Cambia_Consolida(bMarcado);
  CheckBoxConsolida->setChecked(pagos_.Filtros.bConsolida);
  Cbo_Cartera->setEditText(pagos_.Filtros.sCartera);
  Cbo_Cartera->setEnabled(!pagos_.Filtros.bConsolida);
}

void TPanel_Filtros_Pagos::Prepara(TFecha dFecha, bool bCompras_Ventas_Visible) {
  Ed_fecha_Desde->Fecha(dFecha.A_QDate());
  Ed_fecha_Hasta->Fecha(dFecha.A_QDate());
  for (QComboBox* c : {Cbo_Cartera, Cbo_Instrumento, edMoneda, Cbo_Transaccion}) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  Chk_ComprasVentas->setVisible(bCompras_Ventas_Visible);
}

TFiltros_Pagos TPanel_Filtros_Pagos::Filtros() const {
  TFiltros_Pagos f;
  f.sCartera = Cbo_Cartera->currentText();
  f.bConsolida = CheckBoxConsolida->isChecked();
  f.dDesde = Fecha_De(Ed_fecha_Desde);
  f.dHasta = Fecha_De(Ed_fecha_Hasta);
  f.bTransaccion = Chk_Transaccion->isChecked();
  f.sTransaccion = Cbo_Transaccion->currentText();
  f.bEmisor = Chk_Emisor->isChecked();
  f.sEmisor = Cbo_Emisor->currentText();
  f.bInstrumento = Chk_Instrumento->isChecked();
  f.sInstrumento = Cbo_Instrumento->currentText();
  f.bNemotecnico = edNemotecnicoCHK->isChecked();
  f.sNemotecnico = edNemotecnico->currentText();
  f.bMoneda = Chk_Moneda->isChecked();
  f.sMoneda = edMoneda->currentText();
  f.bFolio = Chk_Folio->isChecked();
  f.sFolio = edFolio->text();
  f.iItem = edItem->text().toInt();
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
