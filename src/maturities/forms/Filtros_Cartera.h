#pragma once
// The portfolio, issuer, instrument, instrument-code and folio filters that the maturity,
// unpaid-instalment, collection and payment screens share, built with each screen's component
// names and captions. The portfolio and instrument fields list the screen's TListas_Cartera and
// refuse a code not in it, "Consolida" asks for the consolidated selection, the issuer and
// instrument-code drop-downs open their searches, typed text goes to upper case, and typing in a
// filter ticks its box.
#include <QMetaObject>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class QWidget;
class TCombo_Busqueda;
class TListas_Cartera;

// The filters as they stand; a filter the screen does not show reads off and empty.
struct TFiltro_Cartera {
  QString sCartera;
  bool bConsolida = false;
  bool bEmisor = false;
  QString sEmisor;
  bool bInstrumento = false;
  QString sInstrumento;
  bool bNemotecnico = false;
  QString sNemotecnico;
  bool bFolio = false;
  QString sFolio;
  int iItem = 0;
};

class TFiltros_Cartera {
 public:
  // The controls are children of padre; with bMarca_Al_Elegir a code chosen in a search ticks
  // its box too.
  TFiltros_Cartera(QWidget* padre, TListas_Cartera& listas, bool bMarca_Al_Elegir);
  // The checks against the lists end here, before the lists go.
  ~TFiltros_Cartera();
  TFiltros_Cartera(const TFiltros_Cartera&) = delete;
  TFiltros_Cartera& operator=(const TFiltros_Cartera&) = delete;

  // "Cbo_Cartera" (10 long) and "CheckBoxConsolida" ("Consolida"), laid at row iFila of g after
  // the label "Cartera :". consolida answers a click with whether the screen is now consolidated
  // (by default: ticked and the consolidated selection made); the portfolio then reads
  // "CONSOLIDA" and is disabled, or is emptied and enabled, and with bFoco a refused selection
  // sends the focus to it.
  QComboBox* Fila_Cartera(QGridLayout* g, int iFila, QCheckBox*& casilla, bool bFoco,
                          std::function<bool(bool)> consolida = {});
  // "Cbo_Emisor" (10 long) and its box "Chk_Emisor"; the drop-down is the "Emisores" search.
  TCombo_Busqueda* Emisor(QCheckBox*& casilla, const QString& sTexto);
  // "Cbo_Instrumento" and its box "Chk_Instrumento".
  QComboBox* Instrumento(QCheckBox*& casilla, const QString& sTexto, int iLargo);
  // "edNemotecnico" and its box "edNemotecnicoCHK"; the drop-down runs busca (the instrument-code
  // search by default).
  TCombo_Busqueda* Nemotecnico(QCheckBox*& casilla, const QString& sTexto, int iLargo,
                               std::function<bool(QString&)> busca = {});
  // The folio (10 long), its item and their box "Chk_Folio", in that order. The item as a spin box
  // of 0 to 99, whose change ticks the box while it has the focus, or as digits up to iMaximo
  // (iLargo long when not 0).
  QCheckBox* Folio(const QString& sFolio, const QString& sItem, const QString& sTexto, QLineEdit*& folio,
                   QSpinBox*& item);
  QCheckBox* Folio(const QString& sFolio, const QString& sItem, int iMaximo, int iLargo, const QString& sTexto,
                   QLineEdit*& folio, QLineEdit*& item);

  // The portfolio and instrument fields empty, no entry of their lists chosen.
  void Vacia_Listas();
  TFiltro_Cartera Filtro() const;
  // The filters into a selection's parameters, each one the parameters hold under its name.
  template <class P>
  void Copia(P& p) const;

 private:
  QComboBox* Cartera();
  QCheckBox* Consolida(bool bFoco, std::function<bool(bool)> consolida);
  QCheckBox* Casilla_Folio(const QString& sTexto);

  QWidget* padre_;
  TListas_Cartera& listas_;
  bool bMarca_Al_Elegir_;
  std::vector<QMetaObject::Connection> conexiones_;  // those that reach the lists or the screen
  QComboBox* cartera_ = nullptr;
  QCheckBox* consolida_ = nullptr;
  QComboBox* emisor_ = nullptr;
  QCheckBox* chk_emisor_ = nullptr;
  QComboBox* instrumento_ = nullptr;
  QCheckBox* chk_instrumento_ = nullptr;
  QComboBox* nemotecnico_ = nullptr;
  QCheckBox* chk_nemotecnico_ = nullptr;
  QLineEdit* folio_ = nullptr;
  QSpinBox* item_giro_ = nullptr;
  QLineEdit* item_ = nullptr;
  QCheckBox* chk_folio_ = nullptr;
};

template <class P>
void TFiltros_Cartera::Copia(P& p) const {
  const TFiltro_Cartera f = Filtro();
  p.sCartera = f.sCartera;
  p.bConsolida = f.bConsolida;
  if constexpr (requires { p.sEmisor; }) {
    p.bEmisor = f.bEmisor;
    p.sEmisor = f.sEmisor;
  }
  if constexpr (requires { p.sInstrumento; }) {
    p.bInstrumento = f.bInstrumento;
    p.sInstrumento = f.sInstrumento;
  }
  if constexpr (requires { p.sNemotecnico; }) {
    p.bNemotecnico = f.bNemotecnico;
    p.sNemotecnico = f.sNemotecnico;
  }
  if constexpr (requires { p.sFolio; }) {
    p.bFolio = f.bFolio;
    p.sFolio = f.sFolio;
    p.iItem = f.iItem;
  }
}
