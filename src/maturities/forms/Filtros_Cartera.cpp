/*
 * Builds the filter controls of a portfolio screen and reads them back as one TFiltro_Cartera. A
 * builder creates its controls under the screen's widget, wires them and keeps pointers to them; a
 * filter that was not built keeps a null pointer, which Filtro and Vacia_Listas accept. Handlers
 * that call back into this object or its lists are recorded in conexiones_ so that the destructor
 * can cut them.
 */
#include "Filtros_Cartera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "Controles_Filtro.h"
#include "Controles_Formulario.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "Listas_Cartera.h"

TFiltros_Cartera::TFiltros_Cartera(QWidget* padre, TListas_Cartera& listas, bool bMarca_Al_Elegir)
    : padre_(padre), listas_(listas), bMarca_Al_Elegir_(bMarca_Al_Elegir) {}

// The controls belong to padre_ and can outlive this object, while the recorded handlers capture
// it; a click or a loss of focus afterwards would reach a destroyed object.
TFiltros_Cartera::~TFiltros_Cartera() {
  for (const QMetaObject::Connection& c : conexiones_) QObject::disconnect(c);
}

QComboBox* TFiltros_Cartera::Cartera() {
  cartera_ = Combo_Lista(padre_, QStringLiteral("Cbo_Cartera"), listas_.Lista_Carteras, 10);
  Mayusculas(cartera_);
  conexiones_.push_back(Verifica_Al_Salir(cartera_, [this](QString& s) { return listas_.Verifica_Cartera(s); }));
  return cartera_;
}

// Needs cartera_ to exist, as the handler uses it without a test; Fila_Cartera therefore calls
// Cartera first.
QCheckBox* TFiltros_Cartera::Consolida(bool bFoco, std::function<bool(bool)> consolida) {
  consolida_ = Casilla(padre_, QStringLiteral("CheckBoxConsolida"), QStringLiteral("Consolida"));
  // The && skips the selection dialog when the box is being unticked.
  if (!consolida) consolida = [](bool m) { return m && TListas_Cartera::Selecciona_Consolidado(); };
  // Bound to clicked and not to toggled: the setChecked inside the handler does not emit clicked,
  // so the handler does not call itself.
  conexiones_.push_back(QObject::connect(
      consolida_, &QCheckBox::clicked, consolida_, [this, bFoco, consolida = std::move(consolida)](bool m) {
        const bool bConsolidada = consolida(m);
        consolida_->setChecked(bConsolidada);
        cartera_->setEditText(bConsolidada ? QStringLiteral("CONSOLIDA") : QString());
        cartera_->setEnabled(!bConsolidada);
        // The test of m tells a refused selection from a plain untick. Ticking and then refusing
        // gives m true and bConsolidada false: the box is cleared, the field is emptied and
        // enabled, and it takes the focus if bFoco asks for it.
        if (m && !bConsolidada && bFoco) cartera_->setFocus();
      }));
  return consolida_;
}

QComboBox* TFiltros_Cartera::Fila_Cartera(QGridLayout* g, int iFila, QCheckBox*& casilla, bool bFoco,
                                          std::function<bool(bool)> consolida) {
  Cartera();
  casilla = Consolida(bFoco, std::move(consolida));
  g->addWidget(new QLabel(QStringLiteral("Cartera :"), padre_), iFila, 0);
  g->addWidget(cartera_, iFila, 1);
  g->addWidget(casilla, iFila, 2);
  return cartera_;
}

TCombo_Busqueda* TFiltros_Cartera::Emisor(QCheckBox*& casilla, const QString& sTexto) {
  auto* c = Combo_Busqueda(padre_, QStringLiteral("Cbo_Emisor"), 10);
  Mayusculas(c);
  emisor_ = c;
  casilla = chk_emisor_ = Casilla(padre_, QStringLiteral("Chk_Emisor"), sTexto);
  Marca_Al_Escribir(c->lineEdit(), casilla);
  Busca_Al_Desplegar(c, &TListas_Cartera::Busca_Emisor, bMarca_Al_Elegir_ ? casilla : nullptr);
  return c;
}

QComboBox* TFiltros_Cartera::Instrumento(QCheckBox*& casilla, const QString& sTexto, int iLargo) {
  instrumento_ = Combo_Lista(padre_, QStringLiteral("Cbo_Instrumento"), listas_.Lista_Instrumentos, iLargo);
  Mayusculas(instrumento_);
  casilla = chk_instrumento_ = Casilla(padre_, QStringLiteral("Chk_Instrumento"), sTexto);
  Marca_Al_Escribir(instrumento_->lineEdit(), casilla);
  conexiones_.push_back(
      Verifica_Al_Salir(instrumento_, [this](QString& s) { return listas_.Verifica_Instrumento(s); }));
  return instrumento_;
}

TCombo_Busqueda* TFiltros_Cartera::Nemotecnico(QCheckBox*& casilla, const QString& sTexto, int iLargo,
                                               std::function<bool(QString&)> busca) {
  auto* c = Combo_Busqueda(padre_, QStringLiteral("edNemotecnico"), iLargo);
  Mayusculas(c);
  nemotecnico_ = c;
  casilla = chk_nemotecnico_ = Casilla(padre_, QStringLiteral("edNemotecnicoCHK"), sTexto);
  Marca_Al_Escribir(c->lineEdit(), casilla);
  // An empty function means the caller wants the standard search. Its flag starts false, so a
  // search that leaves it alone counts as nothing chosen.
  if (!busca)
    busca = [](QString& s) {
      bool bElegido = false;
      Ayuda_Nemotecnico(s, bElegido);
      return bElegido;
    };
  Busca_Al_Desplegar(c, std::move(busca), bMarca_Al_Elegir_ ? casilla : nullptr);
  return c;
}

QCheckBox* TFiltros_Cartera::Folio(const QString& sFolio, const QString& sItem, const QString& sTexto,
                                   QLineEdit*& folio, QSpinBox*& item) {
  folio = folio_ = new QLineEdit(padre_);
  folio_->setObjectName(sFolio);
  folio_->setMaxLength(10);
  item = item_giro_ = new QSpinBox(padre_);
  item_giro_->setObjectName(sItem);
  item_giro_->setRange(0, 99);
  // Casilla_Folio hooks folio_, so it has to run after the field is created.
  QCheckBox* casilla = Casilla_Folio(sTexto);
  // The handler captures these two pointers instead of this object, so it needs no entry in
  // conexiones_.
  QSpinBox* giro = item_giro_;
  QObject::connect(giro, &QSpinBox::valueChanged, casilla, [giro, casilla] {
    // A value set by code while the focus is elsewhere leaves the box as it was.
    if (giro->hasFocus()) casilla->setChecked(true);
  });
  return casilla;
}

QCheckBox* TFiltros_Cartera::Folio(const QString& sFolio, const QString& sItem, int iMaximo, int iLargo,
                                   const QString& sTexto, QLineEdit*& folio, QLineEdit*& item) {
  folio = folio_ = new QLineEdit(padre_);
  folio_->setObjectName(sFolio);
  folio_->setMaxLength(10);
  item = item_ = new QLineEdit(padre_);
  item_->setObjectName(sItem);
  if (iLargo > 0) item_->setMaxLength(iLargo);
  // The item field owns the validator and deletes it with itself.
  item_->setValidator(new QIntValidator(0, iMaximo, item_));
  QCheckBox* casilla = Casilla_Folio(sTexto);
  Marca_Al_Escribir(item_, casilla);
  return casilla;
}

QCheckBox* TFiltros_Cartera::Casilla_Folio(const QString& sTexto) {
  chk_folio_ = Casilla(padre_, QStringLiteral("Chk_Folio"), sTexto);
  Marca_Al_Escribir(folio_, chk_folio_);
  return chk_folio_;
}

void TFiltros_Cartera::Vacia_Listas() {
  for (QComboBox* c : {cartera_, instrumento_}) {
    if (!c) continue;
    // setEditText changes just the text, so the chosen entry has to be cleared separately. The
    // filter boxes and the issuer and instrument-code fields are left as they are.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
}

// Texts are copied whether or not their box is ticked, so the reader of the result has to test the
// flag before using the text.
TFiltro_Cartera TFiltros_Cartera::Filtro() const {
  TFiltro_Cartera f;
  const auto marcada = [](const QCheckBox* c) { return c && c->isChecked(); };
  const auto texto = [](const QComboBox* c) { return c ? c->currentText() : QString(); };
  f.sCartera = texto(cartera_);
  f.bConsolida = marcada(consolida_);
  f.bEmisor = marcada(chk_emisor_);
  f.sEmisor = texto(emisor_);
  f.bInstrumento = marcada(chk_instrumento_);
  f.sInstrumento = texto(instrumento_);
  f.bNemotecnico = marcada(chk_nemotecnico_);
  f.sNemotecnico = texto(nemotecnico_);
  f.bFolio = marcada(chk_folio_);
  if (folio_) f.sFolio = folio_->text();
  if (item_giro_) f.iItem = item_giro_->value();
  // Empty text converts to 0. Were both kinds of item built, this one would replace the spin box's
  // value.
  if (item_) f.iItem = item_->text().toInt();
  return f;
}
