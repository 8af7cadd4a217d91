/*
 * Shows the payments of a period in a grid, narrowed by portfolio, issuer and instrument, and
 * exports them. The caller sets the dates through Periodo; Seleccion then packs the filters into a
 * TFiltros_Libro and has Libro fill T_Tmp_Pagos, the one table that the grid, the remarks and the
 * export all work on. The combo lists are read at the first showing and not again.
 */
#include "FrmLibroPagos.h"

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

#include "Consulta.h"
#include "Controles_Libro.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"
#include "Exporta_Datos.h"
#include "Titulos_Grilla.h"

TFrm_LibroPagos::TFrm_LibroPagos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frm_LibroPagos"));
  resize(773, 424);
  // The columns are declared before the combo is built over the table; the first one is the code
  // the combo works with.
  T_Carteras.Agrega_Campo(QStringLiteral("Cod_Cartera"), TTipoCampo::Texto, 10, QStringLiteral("Código Cartera"));
  T_Carteras.Agrega_Campo(QStringLiteral("Descripcion"), TTipoCampo::Texto, 60, QStringLiteral("Descripción Cartera"));
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Cbo_Cartera = Combo_Lista_Libro(this, QStringLiteral("Cbo_Cartera"), T_Carteras, 10);
  Mayusculas_Libro(Cbo_Cartera);
  CheckBoxConsolida = Casilla_Libro(this, QStringLiteral("CheckBoxConsolida"), QStringLiteral("Consolida"));
  g->addWidget(new QLabel(QStringLiteral("Cartera :"), this), 0, 0);
  g->addWidget(Cbo_Cartera, 0, 1);
  g->addWidget(CheckBoxConsolida, 0, 2);
  Cbo_Emisor = Combo_Busqueda_Libro(this, QStringLiteral("Cbo_Emisor"), 10);
  Mayusculas_Libro(Cbo_Emisor);
  Chk_Emisor = Casilla_Libro(this, QStringLiteral("Chk_Emisor"), QStringLiteral("Emisor"));
  g->addWidget(Chk_Emisor, 1, 0);
  g->addWidget(Cbo_Emisor, 1, 1);
  Cbo_Instrumento = Combo_Lista_Libro(this, QStringLiteral("Cbo_Instrumento"), Listas.Lista_Instrumentos, 15);
  Mayusculas_Libro(Cbo_Instrumento);
  Chk_Instrumento = Casilla_Libro(this, QStringLiteral("Chk_Instrumento"), QStringLiteral("Instrumento"));
  g->addWidget(Chk_Instrumento, 2, 0);
  g->addWidget(Cbo_Instrumento, 2, 1);
  Grid_Detalle = new QTableView(this);
  Grid_Detalle->setObjectName(QStringLiteral("Grid_Detalle"));
  Muestra_Con_Titulos(Grid_Detalle, &Libro.T_Tmp_Pagos);
  // Grid columns and table fields share the same index, so the field's Visible flag decides
  // directly whether its column is shown.
  for (int c = 0; c < Libro.T_Tmp_Pagos.FieldCount(); ++c)
    Grid_Detalle->setColumnHidden(c, !Libro.T_Tmp_Pagos.Campo(c).Visible);
  Grid_Detalle->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Detalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid_Detalle);
  Panel_Busqueda = new QLabel(this);
  Panel_Busqueda->setObjectName(QStringLiteral("Panel_Busqueda"));
  Panel_Busqueda->setAlignment(Qt::AlignCenter);
  Panel_Busqueda->hide();
  raiz->addWidget(Panel_Busqueda);
  // The selection runs in the interface thread, so the panel would not be painted until its end
  // without processEvents. Excluding user input keeps a second click from starting another
  // selection inside the running one. An empty text hides the panel.
  Libro.Aviso_Busqueda = [this](const QString& s) {
    Panel_Busqueda->setText(s);
    Panel_Busqueda->setVisible(!s.isEmpty());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BTN_Seleccion = Boton_Libro(this, QStringLiteral("BTN_Seleccion"), QStringLiteral("&Selección"));
  BTN_Seleccion->setToolTip(QStringLiteral("Selección de Información"));
  BTN_Imprimir = Boton_Libro(this, QStringLiteral("BTN_Imprimir"), QStringLiteral("&Informe"));
  BTN_Imprimir->setToolTip(QStringLiteral("Informe de Pagos"));
  BTN_Salir = Boton_Libro(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {BTN_Seleccion, BTN_Imprimir, BTN_Salir}) botones->addWidget(b);

  connect(BTN_Seleccion, &QPushButton::clicked, this, [this] { Seleccion(); });
  connect(BTN_Imprimir, &QPushButton::clicked, this, [this] { Exporta(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] { Cierra_Pantalla_Libro(this); });
  connect(Grid_Detalle, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { Observacion(i.row()); });
  // clicked fires for the user's action only, so the setChecked below does not call this handler
  // again. Unticking and leaving the selection without a choice end the same way: box clear, combo
  // empty and enabled.
  connect(CheckBoxConsolida, &QCheckBox::clicked, this, [this](bool m) {
    if (m && TListas_Cartera::Selecciona_Consolidado()) {
      Cbo_Cartera->setEditText(QStringLiteral("CONSOLIDA"));
      Cbo_Cartera->setEnabled(false);
      return;
    }
    CheckBoxConsolida->setChecked(false);
    Cbo_Cartera->setEditText(QString());
    Cbo_Cartera->setEnabled(true);
  });
  Cbo_Emisor->al_buscar = [this] {
    QString s = Cbo_Emisor->currentText();
    if (TListas_Cartera::Busca_Emisor(s)) {
      // setEditText does not raise textEdited, so the box has to be ticked here by hand.
      Cbo_Emisor->setEditText(s);
      Chk_Emisor->setChecked(true);
    }
  };
  // Typing a code switches its filter on. textEdited ignores text set by code, so the clearing in
  // showEvent leaves both boxes unticked.
  connect(Cbo_Emisor->lineEdit(), &QLineEdit::textEdited, this, [this] { Chk_Emisor->setChecked(true); });
  connect(Cbo_Instrumento->lineEdit(), &QLineEdit::textEdited, this, [this] { Chk_Instrumento->setChecked(true); });
}

void TFrm_LibroPagos::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (preparada_) return;
  // Set before the queries, so a failed read is reported once and not repeated at each later
  // showing.
  preparada_ = true;
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Cod_Cartera, Descripcion FROM KX_FIN_CARTERAS ORDER BY Cod_Cartera"));
    q.Open();
    T_Carteras.Llena_Desde(q);
    q.Close();
    TQuery i;
    i.SQL.Add(QStringLiteral("SELECT Cod_Instrumento, Nom_Instrumento FROM KX_FIN_INSTRUM ORDER BY Cod_Instrumento"));
    i.Open();
    Listas.Lista_Instrumentos.Llena_Desde(i);
    i.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  // Filling its model can make a QComboBox select the first row; both combos are put back to no
  // selection and blank text.
  Cbo_Cartera->setCurrentIndex(-1);
  Cbo_Cartera->setEditText(QString());
  Cbo_Instrumento->setCurrentIndex(-1);
  Cbo_Instrumento->setEditText(QString());
}

// The caption is taken after both dates are stored, as it depends on them. Lines already in the
// grid stay until the next Seleccion.
void TFrm_LibroPagos::Periodo(TFecha dDesde, TFecha dHasta) {
  Libro.dFecha_Inicial = dDesde;
  Libro.dFecha_Final = dHasta;
  setWindowTitle(Libro.Caption());
}

void TFrm_LibroPagos::Seleccion() {
  TFiltros_Libro f;
  f.sCartera = Cbo_Cartera->currentText();
  f.bConsolida = CheckBoxConsolida->isChecked();
  f.bEmisor = Chk_Emisor->isChecked();
  f.sEmisor = Cbo_Emisor->currentText();
  f.bInstrumento = Chk_Instrumento->isChecked();
  f.sInstrumento = Cbo_Instrumento->currentText();
  // Painting is off while the table is refilled. The error is caught in between, so the call that
  // turns it on again is reached after a database error too.
  Grid_Detalle->setUpdatesEnabled(false);
  try {
    Libro.Selecciona(f);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  Grid_Detalle->setUpdatesEnabled(true);
  // The first line becomes current only if there is one; an empty result leaves the grid without a
  // selection.
  if (Libro.T_Tmp_Pagos.RecordCount() > 0) Grid_Detalle->setCurrentIndex(Grid_Detalle->model()->index(0, 0));
}

void TFrm_LibroPagos::Observacion(int fila) {
  Libro.Observa(fila);
  // The grid is repainted so that a remark changed in the row shows at once.
  Grid_Detalle->viewport()->update();
}

// Exports the table as the last selection left it; filters changed since then have no effect.
void TFrm_LibroPagos::Exporta() {
  try {
    Exporta_MemTable_Excel(Libro.T_Tmp_Pagos, TLibro_Pagos::kTitulo_Exporta);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
}
