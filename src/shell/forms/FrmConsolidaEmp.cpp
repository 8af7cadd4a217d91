/*
 * Lets the user move company-portfolio pairs between two sorted lists and writes the outcome into
 * the caller's request. The constructor fills the lists from the request; after that the arrows
 * move pairs by hand, while the check box rebuilds the selection from a classification node. Only
 * BTN_AceptarClick changes the request, so closing any other way leaves it as it was. The request
 * is held by reference and must outlive the dialog.
 */
#include "FrmConsolidaEmp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Busqueda.h"
#include "Combo_Arbol.h"
#include "Listas_Seleccion.h"
#include "Mensajes.h"

namespace {
QToolButton* Flecha(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  auto* b = new QToolButton(padre);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  return b;
}
}  // namespace

TFrmConsolidaEmpresa::TFrmConsolidaEmpresa(TPedido_Consolida_Empresa& pedido, QWidget* parent)
    : QDialog(parent), pedido_(pedido) {
  setObjectName(QStringLiteral("FrmConsolidaEmpresa"));
  setWindowTitle(QStringLiteral("Selección de Carteras"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ListSource = new QListWidget(this);
  ListSource->setObjectName(QStringLiteral("ListSource"));
  // Sorting stays on, so a pair moved back takes its alphabetical place whatever the order of the
  // moves.
  ListSource->setSortingEnabled(true);
  ListTarget = new QListWidget(this);
  ListTarget->setObjectName(QStringLiteral("ListTarget"));
  ListTarget->setSortingEnabled(true);
  SpeedButton1 = Flecha(this, QStringLiteral("SpeedButton1"), QStringLiteral(">"));
  SpeedButton2 = Flecha(this, QStringLiteral("SpeedButton2"), QStringLiteral(">>"));
  SpeedButton3 = Flecha(this, QStringLiteral("SpeedButton3"), QStringLiteral("<"));
  SpeedButton4 = Flecha(this, QStringLiteral("SpeedButton4"), QStringLiteral("<<"));
  Ed_TipoClasif_Cartera = new QComboBox(this);
  Ed_TipoClasif_Cartera->setObjectName(QStringLiteral("Ed_TipoClasif_Cartera"));
  Ed_TipoClasif_Cartera->setEditable(true);
  // Typed text never becomes an entry, so the lookup in Cambio_Tipo only meets the codes loaded
  // below.
  Ed_TipoClasif_Cartera->setInsertPolicy(QComboBox::NoInsert);
  // The limit also cuts the text of a picked entry. That does no harm to Tipo_Clasificacion
  // because the code comes first: "ABC - Descripcion" is shown as "ABC - Desc" and still yields
  // "ABC".
  Ed_TipoClasif_Cartera->lineEdit()->setMaxLength(10);
  Mayusculas_Al_Escribir(Ed_TipoClasif_Cartera->lineEdit());
  Ed_Clasificacion = new TCombo_Arbol(this);
  Ed_Clasificacion->setObjectName(QStringLiteral("Ed_Clasificacion"));
  Chk_ClasifCarteras = new QCheckBox(QStringLiteral("Clasificación Carteras"), this);
  Chk_ClasifCarteras->setObjectName(QStringLiteral("Chk_ClasifCarteras"));
  BTN_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cerrar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));

  auto* flechas = new QVBoxLayout;
  flechas->addStretch();
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) flechas->addWidget(b);
  flechas->addStretch();
  auto* listas = new QGridLayout;
  listas->addWidget(new QLabel(QStringLiteral("Disponibles"), this), 0, 0);
  listas->addWidget(new QLabel(QStringLiteral("Seleccionados"), this), 0, 2);
  listas->addWidget(ListSource, 1, 0);
  listas->addLayout(flechas, 1, 1);
  listas->addWidget(ListTarget, 1, 2);
  auto* clasif = new QGridLayout;
  clasif->addWidget(new QLabel(QStringLiteral("Tipo Clasificación :"), this), 0, 0);
  clasif->addWidget(Ed_TipoClasif_Cartera, 0, 1);
  clasif->addWidget(new QLabel(QStringLiteral("Clasificación :"), this), 1, 0);
  clasif->addWidget(Ed_Clasificacion, 1, 1);
  clasif->addWidget(Chk_ClasifCarteras, 2, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(listas, 1);
  layout->addLayout(clasif);
  layout->addLayout(botones);
  resize(452, 383);

  Llena(ListSource, pedido.lDisponibles);
  Llena(ListTarget, pedido.lSeleccionados);
  // Show: the classification types that classify portfolios.
  for (const TCodigo_Descripcion& t : Tipos_Clasificacion_Cartera())
    Ed_TipoClasif_Cartera->addItem(t.Codigo + QStringLiteral(" - ") + t.Descripcion, t.Codigo);
  // Adding the first entry to an empty combo box makes it the current one, so index and text are
  // cleared to start with no type chosen.
  Ed_TipoClasif_Cartera->setCurrentIndex(-1);
  Ed_TipoClasif_Cartera->setEditText(QString());

  // Every move clears the classification without reacting to its box.
  new TListas_Seleccion(ListSource, ListTarget, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                        [this] { Quita_Clasificacion(); });
  connect(Ed_TipoClasif_Cartera, &QComboBox::activated, this, [this] { Cambio_Tipo(false); });
  // Fires on Enter or when the box loses the focus, so leaving the box after picking an entry
  // loads the nodes once more, this time as typed text.
  connect(Ed_TipoClasif_Cartera->lineEdit(), &QLineEdit::editingFinished, this, [this] { Cambio_Tipo(true); });
  connect(Ed_Clasificacion, &QComboBox::activated, this, [] { Cursor_Por_Defecto(); });
  // The clicked signal is not emitted by setChecked, so clearing the box from code does not
  // rebuild the lists.
  connect(Chk_ClasifCarteras, &QCheckBox::clicked, this, &TFrmConsolidaEmpresa::Chk_ClasifCarterasClick);
  connect(BTN_Aceptar, &QPushButton::clicked, this, &TFrmConsolidaEmpresa::BTN_AceptarClick);
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFrmConsolidaEmpresa::Llena(QListWidget* lista, const QStringList& pares) {
  lista->clear();
  lista->addItems(pares);
}

QStringList TFrmConsolidaEmpresa::Disponibles() const {
  QStringList t;
  for (int i = 0; i < ListSource->count(); ++i) t << ListSource->item(i)->text();
  return t;
}

QStringList TFrmConsolidaEmpresa::Seleccionados() const {
  QStringList t;
  for (int i = 0; i < ListTarget->count(); ++i) t << ListTarget->item(i)->text();
  return t;
}

// Empties the three classification controls while reacciona_ is false, which makes
// Chk_ClasifCarterasClick return before it touches the lists. The flag must be true again at the
// end, or the check box would stop working.
void TFrmConsolidaEmpresa::Quita_Clasificacion() {
  reacciona_ = false;
  Ed_TipoClasif_Cartera->setCurrentIndex(-1);
  Ed_TipoClasif_Cartera->setEditText(QString());
  Ed_Clasificacion->Carga({});
  Chk_ClasifCarteras->setChecked(false);
  reacciona_ = true;
}

// The type's code: the text typed, or the code of the entry "code - description".
QString TFrmConsolidaEmpresa::Tipo_Clasificacion() const {
  // Everything before the first hyphen counts, trimmed and in upper case: "ab1 - Bonos" gives
  // "AB1". A text without a hyphen is taken whole.
  return Ed_TipoClasif_Cartera->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toUpper();
}

// Reloads the nodes for the type now in the box. The old nodes go first, so an empty or unknown
// type cannot leave those of the previous type on show; an unknown one also brings an error
// message and clears the text.
void TFrmConsolidaEmpresa::Cambio_Tipo(bool bEscrito) {
  const QString sTipo = Tipo_Clasificacion();
  Ed_Clasificacion->Carga({});
  if (sTipo.isEmpty()) return;
  // The comparison is exact and the typed code is already in upper case, so only entries whose
  // code is stored in upper case can match.
  if (Ed_TipoClasif_Cartera->findData(sTipo) < 0) {
    Mensaje_Opciones(QStringLiteral("¡Código Tipo Clasificación Incorrecto!"), QStringLiteral("Selección de Carteras"),
                     TTipoDialogo::Error, {TBoton::Aceptar});
    Ed_TipoClasif_Cartera->setEditText(QString());
    return;
  }
  QList<TNodo_Arbol> nodos;
  for (const TNodo_Clasificacion& n : Nodos_Clasificacion(sTipo, bEscrito))
    nodos.append({n.Codigo, n.Descripcion, n.Padre});
  Ed_Clasificacion->Carga(nodos);
  Cursor_Por_Defecto();
}

// Sends every selected pair back to the available list before anything else. Ticking the box
// therefore discards a selection made by hand, and unticking it leaves the selected list empty.
void TFrmConsolidaEmpresa::Chk_ClasifCarterasClick() {
  if (!reacciona_) return;
  while (ListTarget->count() > 0) ListSource->addItem(ListTarget->takeItem(0));
  if (!Chk_ClasifCarteras->isChecked()) return;
  const QString sTipo = Tipo_Clasificacion();
  // Read after the move back, so it holds the pairs of both lists: 3 available and 2 selected give
  // 5 candidates.
  QStringList disponibles = Disponibles(), seleccionados;
  Marca_Carteras_Clasificadas(
      Carteras_Clasificadas(sTipo, Ed_Clasificacion->currentText(), pedido_.sEmpresa, pedido_.sConsolida), disponibles,
      seleccionados);
  Llena(ListSource, disponibles);
  Llena(ListTarget, seleccionados);
}

// Copies the whole state of the dialog into the request before done ends the modal run. Type and
// node are stored even with the box unticked; bClasificacion tells whether it was ticked.
void TFrmConsolidaEmpresa::BTN_AceptarClick() {
  pedido_.lSeleccionados = Seleccionados();
  pedido_.lDisponibles = Disponibles();
  pedido_.bClasificacion = Chk_ClasifCarteras->isChecked();
  pedido_.sTipo_Clasificacion = Tipo_Clasificacion();
  pedido_.sNodo = Ed_Clasificacion->currentText();
  done(mrOk);
}

// The dialog is a local object of the handler and is destroyed when the handler returns, so the
// outcome travels only in the request and the returned result.
void Registra_Frm_Consolida_Empresa() {
  Registra_Formulario<TPedido_Consolida_Empresa>([](TPedido_Consolida_Empresa& p) {
    TFrmConsolidaEmpresa dialogo(p, QApplication::activeWindow());
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
}
