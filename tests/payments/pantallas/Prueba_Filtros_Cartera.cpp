// The portfolio, issuer, instrument, instrument-code and folio filters as each selection screen
// builds them: their component names and captions, and the filter they yield once typed in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>

#include "Carteras_Consolidado.h"
#include "DM_Global_Var.h"
#include "Filtros_Cartera.h"
#include "Frm_CalculoVctosTesoreria.h"
#include "Frm_DidivendosImpagos.h"
#include "Frm_PagosBRTesoreria.h"
#include "Frm_PagosTesoreria.h"
#include "Pagos_Prueba.h"
#include "Panel_Filtros_Pagos.h"
#include "Registro_Pantallas.h"

namespace {

// Runs the same portfolio filters through four selection screens and checks that they behave
// alike, with the differences between screens held as data. Each record tells how to register a
// screen, how to reach its filter object, how to read the parameters its selection would get, and
// which captions and length limits to expect. The test opens the screens one after another, checks
// the controls, types codes, and compares the filter read from the controls with the one in the
// parameters. A null sTexto_Nemotecnico or sFolio means that the filter must be absent, and also
// decides what is typed and expected.
struct TPantalla_Filtros {
  const char* sPantalla;
  void (*registra)();
  std::function<const TFiltros_Cartera&(QWidget*)> filtros;
  std::function<TFiltro_Cartera(QWidget*)> parametros;  // what the screen hands its selection
  const char* sTexto_Emisor;
  const char* sTexto_Instrumento;
  int iLargo_Instrumento;
  const char* sTexto_Nemotecnico;  // nullptr: the screen has no instrument-code filter
  int iLargo_Nemotecnico;
  const char* sFolio;  // nullptr: no folio filter
  const char* sItem;
  const char* sTexto_Folio;
  bool bItem_Giro;  // the item as a spin box
};

// The cast is unchecked: F has to be the class that the record's sPantalla creates, or the
// reference points into an object of another type.
template <class F>
const TFiltros_Cartera& De_Pantalla(QWidget* w) {
  return static_cast<F*>(w)->Filtros_Cartera;
}

// A selection's parameters as filters, each one they hold.
template <class P>
TFiltro_Cartera Como_Filtro(const P& p) {
  TFiltro_Cartera f;
  f.sCartera = p.sCartera;
  f.bConsolida = p.bConsolida;
  f.bEmisor = p.bEmisor;
  f.sEmisor = p.sEmisor;
  f.bInstrumento = p.bInstrumento;
  f.sInstrumento = p.sInstrumento;
  // The member is tested at compile time and the branch is dropped for a P without it, so one
  // template serves parameter types with and without an instrument code. The fields then keep
  // their defaults, which the test expects to be false and empty.
  if constexpr (requires { p.sNemotecnico; }) {
    f.bNemotecnico = p.bNemotecnico;
    f.sNemotecnico = p.sNemotecnico;
  }
  // sFolio answers for all three folio members: a P that has it but lacks bFolio or iItem does not
  // compile.
  if constexpr (requires { p.sFolio; }) {
    f.bFolio = p.bFolio;
    f.sFolio = p.sFolio;
    f.iItem = p.iItem;
  }
  return f;
}

template <class F>
TFiltro_Cartera Parametros_De(QWidget* w) {
  return Como_Filtro(static_cast<F*>(w)->Parametros());
}

// The fields are filled by position and many neighbours share the type const char*, so two swapped
// texts still compile. In the second record, for example, nullptr and 0 say "no instrument code",
// and the final true says that "edItem" is a spin box.
const TPantalla_Filtros kPantallas[] = {
    {"FrmCalculoVctosTesoreria", Registra_Pantalla_Calculo_Vencimientos, De_Pantalla<TFrmCalculoVctosTesoreria>,
     Parametros_De<TFrmCalculoVctosTesoreria>, "Emisor", "Instrumento", 15, "Nemotécnico", 10, nullptr, nullptr,
     nullptr, false},
    {"FrmDividendosImpagos", Registra_Pantalla_Dividendos_Impagos, De_Pantalla<TFrmDividendosImpagos>,
     Parametros_De<TFrmDividendosImpagos>, "Emisor", "Instrumento", 15, nullptr, 0, "edFolio", "edItem", "Folio", true},
    {"FrmPagosBRTesoreria", Registra_Pantalla_Pagos_BR, De_Pantalla<TFrmPagosBRTesoreria>,
     Parametros_De<TFrmPagosBRTesoreria>, "Emisor :", "Instrumentos :", 15, "Nemotécnico :", 30, "Ed_Folio", "Ed_Item",
     "Folio / Item", false},
    {"FrmPagosTesoreria", Registra_Pantalla_Pagos_Tesoreria,
     [](QWidget* w) -> const TFiltros_Cartera& {
       // Here the filters belong to the panel and not to the screen, so De_Pantalla does not fit.
       // The reference return type must be spelled out: without it the lambda would return a copy,
       // and the caller would hold a reference to a dead temporary.
       return static_cast<TFrmPagosTesoreria*>(w)->Panel_Filtros->Filtros_Cartera;
     },
     [](QWidget* w) { return Como_Filtro(static_cast<TFrmPagosTesoreria*>(w)->Panel_Filtros->Filtros()); }, "", "", 10,
     "", 30, "edFolio", "edItem", "", false},
};

class FiltrosCartera : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    // A fatal assertion in the base SetUp ends just that function, so the failure has to be asked
    // for before the database is used.
    if (HasFatalFailure()) return;
    Ejecuta("INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'BONOS')");
    fItem_Dir_Usuario = 1;
  }
  void TearDown() override {
    // The screen is destroyed while the base fixture is still up, since its teardown comes next.
    pantalla.reset();
    TPruebaPagos::TearDown();
  }
  // The screen as the menu creates it, kept by the test.
  QWidget* Abre(const TPantalla_Filtros& p) {
    p.registra();
    // The new screen is built before reset() destroys the previous one, so on each turn of the
    // loop two screens exist for a moment.
    pantalla.reset(Fabrica_Pantalla(p.sPantalla)());
    Registra_Pantalla(p.sPantalla, {});
    // The unique_ptr owns the screen; if closing deleted it too, it would be freed twice.
    pantalla->setAttribute(Qt::WA_DeleteOnClose, false);
    pantalla->show();
    QApplication::processEvents();
    return pantalla.get();
  }
  // Reports a missing child but still returns null, because the ASSERT macros need a void
  // function. Callers that go on to use the pointer have to allow for that.
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // Typed as the user types, then left with Return.
  static void Escribe(QLineEdit* e, const QString& texto) {
    e->setFocus();
    e->selectAll();
    e->del();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
  }
  // The assertion leaves just this helper; the test itself carries on after a missing combo.
  static void Escribe(QWidget* f, const char* nombre, const QString& texto) {
    auto* c = Hijo<QComboBox>(f, nombre);
    ASSERT_NE(c, nullptr);
    Escribe(c->lineEdit(), texto);
  }

  std::unique_ptr<QWidget> pantalla;
};

TEST_F(FiltrosCartera, NombresDeCadaPantallaYElFiltroQueDan) {
  for (const TPantalla_Filtros& p : kPantallas) {
    // Adds the screen's name to failures inside the loop, which would otherwise not tell which
    // record they came from.
    SCOPED_TRACE(p.sPantalla);
    QWidget* f = Abre(p);
    const auto casilla = [&](const char* nombre, const char* texto) {
      if (auto* c = Hijo<QCheckBox>(f, nombre)) EXPECT_EQ(c->text(), QString::fromUtf8(texto)) << nombre;
    };
    const auto largo = [&](const char* nombre, int iLargo) {
      if (auto* c = Hijo<QComboBox>(f, nombre)) EXPECT_EQ(c->lineEdit()->maxLength(), iLargo) << nombre;
    };
    largo("Cbo_Cartera", 10);
    casilla("CheckBoxConsolida", "Consolida");
    largo("Cbo_Emisor", 10);
    casilla("Chk_Emisor", p.sTexto_Emisor);
    largo("Cbo_Instrumento", p.iLargo_Instrumento);
    casilla("Chk_Instrumento", p.sTexto_Instrumento);
    if (p.sTexto_Nemotecnico) {
      largo("edNemotecnico", p.iLargo_Nemotecnico);
      casilla("edNemotecnicoCHK", p.sTexto_Nemotecnico);
    } else {
      // Plain findChild, because Hijo would count the expected null as a failure.
      EXPECT_EQ(f->findChild<QWidget*>("edNemotecnico"), nullptr);
    }
    if (p.sFolio) {
      casilla("Chk_Folio", p.sTexto_Folio);
      Hijo<QLineEdit>(f, p.sFolio);
      if (p.bItem_Giro)
        Hijo<QSpinBox>(f, p.sItem);
      else
        Hijo<QLineEdit>(f, p.sItem);
    } else {
      EXPECT_EQ(f->findChild<QWidget*>("Chk_Folio"), nullptr);
    }

    // Nothing ticked yet: the filter is empty.
    const TFiltro_Cartera vacio = p.filtros(f).Filtro();
    EXPECT_FALSE(vacio.bEmisor || vacio.bInstrumento || vacio.bNemotecnico || vacio.bFolio);

    // Typed in lower case; each field ticks its own box.
    Escribe(f, "Cbo_Cartera", "cui");
    Escribe(f, "Cbo_Emisor", "emi1");
    Escribe(f, "Cbo_Instrumento", "bono");
    if (p.sTexto_Nemotecnico) Escribe(f, "edNemotecnico", "bono-a");
    if (p.sFolio) {
      Escribe(Hijo<QLineEdit>(f, p.sFolio), "123");
      if (p.bItem_Giro) {
        auto* giro = Hijo<QSpinBox>(f, p.sItem);
        giro->setFocus();
        // The spin box gets its number directly, since Escribe works on a line edit.
        giro->setValue(4);
      } else {
        Escribe(Hijo<QLineEdit>(f, p.sItem), "4");
      }
    }
    EXPECT_EQ(Mensajes(), QStringList());
    // The same filter from the controls and in the parameters the selection gets.
    for (const TFiltro_Cartera& r : {p.filtros(f).Filtro(), p.parametros(f)}) {
      EXPECT_EQ(r.sCartera, "CUI");
      EXPECT_FALSE(r.bConsolida);
      EXPECT_TRUE(r.bEmisor);
      EXPECT_EQ(r.sEmisor, "EMI1");
      EXPECT_TRUE(r.bInstrumento);
      EXPECT_EQ(r.sInstrumento, "BONO");
      EXPECT_EQ(r.bNemotecnico, p.sTexto_Nemotecnico != nullptr);
      EXPECT_EQ(r.sNemotecnico, p.sTexto_Nemotecnico ? "BONO-A" : "");
      EXPECT_EQ(r.bFolio, p.sFolio != nullptr);
      EXPECT_EQ(r.sFolio, p.sFolio ? "123" : "");
      EXPECT_EQ(r.iItem, p.sFolio ? 4 : 0);
    }

    // "Consolida": with portfolios chosen the portfolio reads "CONSOLIDA" and is closed; unticked
    // or with the selection cancelled, it is open and empty.
    auto* consolida = Hijo<QCheckBox>(f, "CheckBoxConsolida");
    auto* cartera = Hijo<QComboBox>(f, "Cbo_Cartera");
    bool bAcepta = true;
    // bAcepta is captured by reference, so changing it later turns the same script from accepting
    // into cancelling. The portfolio is chosen in both cases, which shows that a cancelled
    // dialog's choice is ignored.
    dialogos->Guion<TPedido_Consolida_Empresa>([&bAcepta](TPedido_Consolida_Empresa& c) {
      c.lSeleccionados = QStringList{Texto_Par_Cartera("001", "CUI")};
      return bAcepta ? int(mrOk) : int(mrCancel);
    });
    consolida->click();
    EXPECT_TRUE(consolida->isChecked());
    EXPECT_EQ(cartera->currentText(), "CONSOLIDA");
    EXPECT_FALSE(cartera->isEnabled());
    EXPECT_TRUE(p.parametros(f).bConsolida);
    EXPECT_EQ(p.parametros(f).sCartera, "CONSOLIDA");
    const auto abierta = [&](const char* caso) {
      EXPECT_FALSE(consolida->isChecked()) << caso;
      EXPECT_EQ(cartera->currentText(), "") << caso;
      EXPECT_TRUE(cartera->isEnabled()) << caso;
      EXPECT_FALSE(p.parametros(f).bConsolida) << caso;
    };
    consolida->click();
    abierta("unticked");
    bAcepta = false;
    // The box is off at this point, so the click ticks it and opens the dialog; the cancel must
    // then take the tick back.
    consolida->click();
    abierta("selection cancelled");
    // Reading the messages empties the list, so the count of two below covers just the two refused
    // codes.
    Mensajes();

    // Codes not in their lists are refused and cleared.
    Escribe(f, "Cbo_Cartera", "xyz");
    Escribe(f, "Cbo_Instrumento", "nohay");
    EXPECT_EQ(Mensajes().size(), 2);
    const TFiltro_Cartera rehusado = p.filtros(f).Filtro();
    EXPECT_EQ(rehusado.sCartera, "");
    EXPECT_EQ(rehusado.sInstrumento, "");
  }
}

}  // namespace
