// The search dialog itself, driven headless through two different lookups.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Ayudas_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Codigos_Generales.h"
#include "Dlg_Busqueda.h"

namespace {

// Runs the real search dialog against rows loaded before each test. A test stores a lambda in
// dialogos->al_modal and then calls a lookup; the lambda receives the dialog, shows it, drives or
// measures it, and copies what it sees into local variables. Its return value stands for the modal
// result, which the lookup takes as accepted or cancelled. The expectations come after the lookup
// returns and check those copies and, where a choice is made, the caller's own code.
class Dialogo_Busqueda : public TPruebaAyudas {
 protected:
  void SetUp() override {
    TPruebaAyudas::SetUp();
    // A fatal assertion inside the base SetUp leaves just that function, so this check keeps the
    // rows from being loaded into a fixture that failed to start.
    if (HasFatalFailure()) return;
    Instala_Dialogo_Busqueda();
    dialogos->Guion<TBusqueda>(nullptr);  // the real dialog in place of the scripted one
    const QString d = F(2020, 1, 1);
    // Code order and name order differ here: ZZZ comes last by code but first by name, since its
    // name starts with ABC. That name has 44 characters, long enough to be cut in the grid. The
    // three identities have one BCO account each under 001, which matches the arguments of the
    // custodian test.
    Ejecuta({"INSERT INTO KX_SYS_COD_DET VALUES ('MOTTESORE', 'APORTE', 'APORTE DE CAPITAL')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('MOTTESORE', 'COMISION', 'PAGO DE COMISIONES')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('MOTTESORE', 'GASTOS', 'GASTOS BANCARIOS')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('MOTTESORE', 'TRASPASO', 'TRASPASO ENTRE CUENTAS')",
             "INSERT INTO KX_SYS_IDENTIDAD VALUES ('BCH', 'J', '1-9', 'BANCO DE CHILE', '', '')",
             "INSERT INTO KX_SYS_IDENTIDAD VALUES ('BST', 'J', '2-7', 'SANTANDER', '', '')",
             "INSERT INTO KX_SYS_IDENTIDAD VALUES ('ZZZ', 'J', '3-5', 'ABC BANCO CON NOMBRE LARGO DE MAS DE TREINTA', "
             "'', '')",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda)"
             " VALUES ('001', 'BCO', 'BCH', 'C1', '" +
                 d + "', 'CLP')",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda)"
             " VALUES ('001', 'BCO', 'BST', 'C2', '" +
                 d + "', 'CLP')",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda)"
             " VALUES ('001', 'BCO', 'ZZZ', 'C3', '" +
                 d + "', 'CLP')"});
  }

  // The code shown in the first column of the grid's current row.
  static QString Codigo_Actual(TDlg_Busqueda* dlg) {
    // The row comes from the current cell but the text from column 0, so the result is the code
    // whichever column holds the cursor.
    const QModelIndex i = dlg->grdBusqueda->currentIndex();
    return dlg->grdBusqueda->model()->index(i.row(), 0).data().toString();
  }
};

TEST_F(Dialogo_Busqueda, Codigos_Generales_Busqueda_Incremental_Y_Aceptar) {
  QString visto_inicial, texto_buscado, visto_tras_buscar, caption;
  QStringList titulos;
  int alto_maximo = 0;
  // The locals are captured by reference so that they can be checked after the lookup has
  // returned. Both outcomes are cast to int because a lambda with no declared return type needs
  // the same type in its returns.
  dialogos->al_modal = [&](QDialog* f) {
    auto* dlg = qobject_cast<TDlg_Busqueda*>(f);
    // With another kind of dialog the locals stay empty and the expectations below fail, instead
    // of a null pointer being used.
    if (!dlg) return static_cast<int>(mrCancel);
    dlg->show();
    caption = dlg->windowTitle();
    for (int c = 0; c < dlg->grdBusqueda->model()->columnCount(); ++c)
      titulos << dlg->grdBusqueda->model()->headerData(c, Qt::Horizontal).toString();
    alto_maximo = dlg->grdBusqueda->maximumHeight();
    // Read before typing, because the search moves the current row.
    visto_inicial = Codigo_Actual(dlg);
    QTest::keyClicks(dlg->edBuscar, "gas");
    texto_buscado = dlg->edBuscar->text();
    visto_tras_buscar = Codigo_Actual(dlg);
    QTest::mouseClick(dlg->btnAceptar, Qt::LeftButton);
    // The result is Accepted just after the button has closed the dialog, so it must be read after
    // the click.
    return dlg->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
  };
  // COMISION is the second of the four codes in order, so starting on it cannot be mistaken for
  // starting on the first row.
  QString codigo = "COMISION";
  bool elegido = false;
  Ayuda_Codigo_General("MOTTESORE", codigo, elegido);
  EXPECT_EQ(caption, "Ayuda Codigos Generales");
  EXPECT_EQ(titulos, QStringList({"CODIGO", "DESCRIPCION"}));
  EXPECT_EQ(alto_maximo, 209);
  EXPECT_EQ(visto_inicial, "COMISION");  // positioned on the caller's code
  EXPECT_EQ(texto_buscado, "GAS");       // upper-case search
  EXPECT_EQ(visto_tras_buscar, "GASTOS");
  EXPECT_TRUE(elegido);
  EXPECT_EQ(codigo, "GASTOS");
}

TEST_F(Dialogo_Busqueda, Custodios_Buscar_Por_Razon_Social_Y_Cancelar) {
  QString visto_inicial, visto_tras_buscar, nombre_visto;
  int ancho_codigo = 0, ancho_nombre = 0;
  dialogos->al_modal = [&](QDialog* f) {
    auto* dlg = qobject_cast<TDlg_Busqueda*>(f);
    if (!dlg) return static_cast<int>(mrCancel);
    dlg->show();
    ancho_codigo = dlg->grdBusqueda->columnWidth(0);
    ancho_nombre = dlg->grdBusqueda->columnWidth(1);
    visto_inicial = Codigo_Actual(dlg);
    // From here the typed text is matched against names. No code starts with SANT, so a search
    // still working on codes could not find it.
    dlg->cbBuscarPor->setCurrentIndex(1);  // "Razón Social"
    QTest::keyClicks(dlg->edBuscar, "SANT");
    visto_tras_buscar = Codigo_Actual(dlg);
    QTest::keyClicks(dlg->edBuscar, "X");  // nothing starts so: the nearest row after it
    // Five backspaces remove S, A, N, T and X, so the next search starts from an empty box.
    QTest::keyClick(dlg->edBuscar, Qt::Key_Backspace);
    QTest::keyClick(dlg->edBuscar, Qt::Key_Backspace);
    QTest::keyClick(dlg->edBuscar, Qt::Key_Backspace);
    QTest::keyClick(dlg->edBuscar, Qt::Key_Backspace);
    QTest::keyClick(dlg->edBuscar, Qt::Key_Backspace);
    QTest::keyClicks(dlg->edBuscar, "abc");
    // Searching "abc" by name must move from BST to the row of ZZZ; column 1 is read because the
    // shortened name is what matters here.
    const QModelIndex i = dlg->grdBusqueda->currentIndex();
    nombre_visto = dlg->grdBusqueda->model()->index(i.row(), 1).data().toString();
    QTest::mouseClick(dlg->btnCancelar, Qt::LeftButton);
    return dlg->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
  };
  QString banco = "BST";
  EXPECT_FALSE(Ayuda_Custodio("001", "", "BCO", banco, TFecha::Desde(2025, 1, 1)));
  EXPECT_EQ(visto_inicial, "BST");
  EXPECT_EQ(visto_tras_buscar, "BST");
  EXPECT_EQ(nombre_visto, "ABC BANCO CON NOMBRE LARGO DE MAS D");  // cut to 35
  EXPECT_GT(ancho_nombre, 2 * ancho_codigo);                       // 35 against 12 characters
  EXPECT_EQ(banco, "BST");                                         // the caller's value stays on cancel

  // The same lookup accepted after a search by name.
  dialogos->al_modal = [&](QDialog* f) {
    auto* dlg = qobject_cast<TDlg_Busqueda*>(f);
    dlg->show();
    dlg->cbBuscarPor->setCurrentIndex(1);
    // The match is on the start of the name: BANCO DE CHILE fits, while ABC BANCO CON... merely
    // contains the word. The caller's BST must therefore become BCH.
    QTest::keyClicks(dlg->edBuscar, "BANCO DE");
    QTest::keyClick(dlg->edBuscar, Qt::Key_Return);  // the default button accepts
    return dlg->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
  };
  EXPECT_TRUE(Ayuda_Custodio("001", "", "BCO", banco, TFecha::Desde(2025, 1, 1)));
  EXPECT_EQ(banco, "BCH");
}

// Every column of the account lookup is as wide as its texts and its title: an upper-case
// description of more than thirty characters shows whole, beside its short code and currency.
TEST_F(Dialogo_Busqueda, Cuentas_Muestran_Sus_Textos_Enteros) {
  // Adds an account to the three from SetUp. Its description has 32 characters, and its CTA.
  // prefix is how the scan below recognises it.
  Ejecuta(
      "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
      "Moneda, Descripcion) VALUES ('001', 'BCO', 'BCH', '00-123-45678-02', '" +
      F(2020, 1, 1) + "', 'USD', 'CTA. CTE. DOLARES BANCO DE CHILE')");
  // Collects the titles and texts that do not fit, so a failing comparison prints exactly which
  // ones were cut.
  QStringList cortados;
  QString descripcion;
  dialogos->al_modal = [&](QDialog* f) {
    auto* dlg = qobject_cast<TDlg_Busqueda*>(f);
    if (!dlg) return static_cast<int>(mrCancel);
    dlg->show();
    QTableView* g = dlg->grdBusqueda;
    const QFontMetrics fm(g->font());
    for (int c = 0; c < g->model()->columnCount(); ++c) {
      if (g->columnWidth(c) < g->horizontalHeader()->sectionSizeHint(c))
        cortados << g->model()->headerData(c, Qt::Horizontal).toString();
      for (int r = 0; r < g->model()->rowCount(); ++r) {
        const QString texto = g->model()->index(r, c).data().toString();
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so the
        // cast makes it callable while the virtual call still reaches the table's version. The
        // second test uses <=, so a column exactly as wide as its text also counts as cut.
        if (g->columnWidth(c) < static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(c) ||
            g->columnWidth(c) <= fm.horizontalAdvance(texto))
          cortados << texto;
        if (texto.startsWith("CTA.")) descripcion = texto;
      }
    }
    return static_cast<int>(mrCancel);
  };
  QString nro, moneda, id_rel, nro_rel;
  Ayuda_Cuentas("BCO", "001", "", "BCH", nro, moneda, TFecha::Desde(2025, 1, 1), id_rel, nro_rel);
  // This also proves that the grid held the new row; with an empty grid the list of cut texts
  // would be empty too.
  EXPECT_EQ(descripcion, "CTA. CTE. DOLARES BANCO DE CHILE");  // never cut to thirty
  EXPECT_EQ(cortados, QStringList());
}

}  // namespace
