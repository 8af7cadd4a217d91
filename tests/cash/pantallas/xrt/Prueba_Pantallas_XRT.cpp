// The XRT screens and the current-account screen, headless, found by their component names; the
// comparison report read back from its PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "Busqueda.h"
#include "Campo_Numero.h"
#include "Casos_Numero.h"
#include "Combo_Arbol.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Formato.h"
#include "FrmCargaXRT.h"
#include "FrmCompara_ZEV_XRT.h"
#include "FrmGeneraXRT.h"
#include "FrmReportXRT.h"
#include "Frm_Calendario.h"
#include "Interfaz_XRT.h"
#include "Movimientos_CtaCte_Frm.h"
#include "Pantallas_XRT.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "TipoFlujos.h"

namespace {

// Tests the flow type, current account, comparison, generation and load screens, each built by
// Abre from the registry under its component name. Abre returns null when the name or the class
// does not match, so tests assert the pointer before using it. Each fixture prepares its rows,
// global pointers and scripted dialog answers first; the test then edits fields through Escribe,
// clicks buttons and checks the recorded messages, the screen's state and the tables. Answers to
// modal dialogs must be in place before the click that opens them. In TearDown, screens held by a
// fixture go first, then the globals, then the base.
template <class T>
std::unique_ptr<T> Abre(const char* sComponente) {
  Registra_Pantallas_XRT();
  TFabrica_Pantalla f = Fabrica_Pantalla(QLatin1String(sComponente));
  EXPECT_TRUE(f) << sComponente;
  if (!f) return nullptr;
  std::unique_ptr<T> p(qobject_cast<T*>(f()));
  EXPECT_TRUE(p) << sComponente;
  if (p) {
    // The returned pointer owns the screen, so a close must not delete it as well.
    p->setAttribute(Qt::WA_DeleteOnClose, false);
    p->show();
  }
  return p;
}

// Setting the text from code does not make the line edit emit editingFinished, so the signal is
// sent by hand. It is what makes the screen check the value, and no real focus change is needed.
void Escribe(QComboBox* c, const QString& s) {
  c->setEditText(s);
  emit c->lineEdit()->editingFinished();
}

QString Pdf_A_Texto(const QString& pdf) {
  QProcess p;
  // The -layout option keeps the printed arrangement, so the values of one report row stay in
  // order on one line.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // A timeout or a failed conversion gives an empty string, which the caller must check before
  // searching the text.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// ---- Flow types ----

class PantallaTipoFlujos : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    sperfil_usuario = QStringLiteral("SUP");
    // The profile here has to match sperfil_usuario set above. The two flow rows differ in how
    // they lack a component: INICIO has NULL and VCTO has an empty string, and the duplicate test
    // relies on having both.
    Ejecuta({"INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_02_01', 'S', 'S', 'S', 'S')",
             "INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Descripcion) VALUES ('CP', 'COMPRA')",
             "INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOVIMIENTO', 'INICIO', 'I'),"
             "('MOVIMIENTO', 'VCTO', 'V'), ('COMPONENTE', 'INTERES', 'I'), ('TIPFLU', 'F01', 'Compra'),"
             "('TIPFLU', 'F02', 'Vcto'), ('CODPRE', 'P1', 'Presupuesto')",
             "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BCU', 'BONO')",
             "INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Componente, Tipo_Clasificacion, "
             "Clasificacion_Instrum, Instrumento, Codigo_Flujo, Tipo_Flujo, Codigo_Presup) VALUES "
             "('CP', 'INICIO', NULL, NULL, NULL, 'BCU', 'F01', 'Compra', 'P1'),"
             "('CP', 'VCTO', '', NULL, NULL, 'BCU', 'F02', 'Vcto', 'P1')"});
    pantalla = Abre<TfrmTipoFlujos>("frmTipoFlujos");
  }
  // Fills a new record but does not confirm it. The component and the classification are left
  // alone, so the key is CP, the given movement and BCU, the same as a seeded row when the
  // movement is INICIO or VCTO.
  void Nuevo(const char* movimiento) {
    pantalla->findChild<QToolButton*>("Btn_Agregar")->click();
    Escribe(pantalla->findChild<QComboBox*>("Transaccion"), "CP");
    Escribe(pantalla->findChild<QComboBox*>("Movimiento"), QLatin1String(movimiento));
    Escribe(pantalla->findChild<QComboBox*>("Instrumento"), "BCU");
    Escribe(pantalla->findChild<QComboBox*>("Codigo_Flujo"), "F02");
    pantalla->findChild<QLineEdit*>("Tipo_Flujo")->setText("Nuevo");
    Escribe(pantalla->findChild<QComboBox*>("Codigo_Presup"), "P1");
  }
  void Busca(const char* movimiento) {
    // Queued before the click because the search is answered while the click is still running. The
    // movement is enough to find a row, as each seeded row has a different one.
    dialogos->Guion<TBusqueda>([movimiento](TBusqueda& b) {
      EXPECT_EQ(b.Caption, QStringLiteral("Transacciones"));
      b.Posiciona(QStringLiteral("Movimiento"), QLatin1String(movimiento));
      return int(mrOk);
    });
    pantalla->findChild<QToolButton*>("Btn_Buscar")->click();
  }
  void TearDown() override {
    // The screen is destroyed while the base fixture is still up.
    pantalla.reset();
    TPruebaBaseDatos::TearDown();
  }
  std::unique_ptr<TfrmTipoFlujos> pantalla;
};

TEST_F(PantallaTipoFlujos, Registro_Ya_Existe_Con_Componente_Nulo_O_Vacio) {
  ASSERT_TRUE(pantalla);
  // INICIO collides with the row whose component is NULL, VCTO with the one where it is empty. In
  // SQL an equality test against NULL never matches, so each form needs its own pass.
  for (const char* movimiento : {"INICIO", "VCTO"}) {
    Nuevo(movimiento);
    pantalla->findChild<QToolButton*>("Btn_Confirmar")->click();
    EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("¡Registro ya existe!")) << movimiento;
    EXPECT_EQ(pantalla->Estado(), TfrmTipoFlujos::TEstado::Insertando);
    // The refused record stays in insertion, and it has to be cancelled before the next pass can
    // add another.
    pantalla->findChild<QToolButton*>("Btn_Cancelar")->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_XRT_COD_FLUJOS"), QStringLiteral("2"));
  // A code not in its list is refused and cleared.
  Escribe(pantalla->findChild<QComboBox*>("Codigo_Flujo"), "ZZZ");
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("¡Código Codigo Flujo Incorrecto!"));
  EXPECT_TRUE(pantalla->findChild<QComboBox*>("Codigo_Flujo")->currentText().isEmpty());
}

TEST_F(PantallaTipoFlujos, Modificar_Bloquea_La_Clave_Y_Reemplaza) {
  ASSERT_TRUE(pantalla);
  // Nothing has been searched for yet, so there is no record to edit and the screen only warns.
  pantalla->findChild<QToolButton*>("Btn_Modificar")->click();
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("¡No existe Registro a Editar!"));
  Busca("INICIO");
  EXPECT_EQ(pantalla->findChild<QComboBox*>("Codigo_Flujo")->currentText(), QStringLiteral("F01"));
  pantalla->findChild<QToolButton*>("Btn_Modificar")->click();
  for (const char* c : {"Transaccion", "Movimiento", "Componente", "Instrumento"})
    EXPECT_FALSE(pantalla->findChild<QComboBox*>(c)->isEnabled()) << c;
  // The flow code is not among the locked fields, so it can change from F01 to F02 on the same
  // record.
  Escribe(pantalla->findChild<QComboBox*>("Codigo_Flujo"), "F02");
  pantalla->findChild<QToolButton*>("Btn_Confirmar")->click();
  EXPECT_EQ(pantalla->Estado(), TfrmTipoFlujos::TEstado::Mostrado);
  EXPECT_TRUE(pantalla->findChild<QComboBox*>("Movimiento")->isEnabled());
  // Still two rows: the edit replaced the old one and did not add another. Both now carry F02, so
  // the next query has to select by movement.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_XRT_COD_FLUJOS"), QStringLiteral("2"));
  EXPECT_EQ(Valor("SELECT Codigo_Flujo FROM KX_XRT_COD_FLUJOS WHERE Movimiento = 'INICIO'"), QStringLiteral("F02"));
}

TEST_F(PantallaTipoFlujos, Eliminar_Pregunta_Y_Borra) {
  ASSERT_TRUE(pantalla);
  Busca("VCTO");
  // The first answer cancels and the row must survive. The record stays on the screen, so the
  // second attempt needs no new search.
  dialogos->respuestas = {int(mrCancel)};
  pantalla->findChild<QToolButton*>("Btn_Eliminar")->click();
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("¿Confirma eliminación del registro?"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_XRT_COD_FLUJOS"), QStringLiteral("2"));
  dialogos->respuestas = {int(mrOk)};
  pantalla->findChild<QToolButton*>("Btn_Eliminar")->click();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_XRT_COD_FLUJOS WHERE Movimiento = 'VCTO'"), QStringLiteral("0"));
  EXPECT_EQ(pantalla->Estado(), TfrmTipoFlujos::TEstado::Vacio);
}

TEST_F(PantallaTipoFlujos, La_Clasificacion_Elegida_En_El_Arbol_Se_Guarda) {
  Ejecuta(
      {"INSERT INTO KX_SYS_CLASIFICA (CODIGO_OBJETO, DESCRIPCION_OBJETO) VALUES ('TIPINS', 'TIPO')",
       "INSERT INTO KX_SYS_CLASIF_OBJ (OBJETO, CODIGO_CLASIF, ELEMENTO, NODO) VALUES ('INSTRUM', 'TIPINS', 'BCU', 5)",
       "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO, KX_NODO) VALUES ('TIPINS', 1, 'RENTA "
       "FIJA', NULL), ('TIPINS', 5, 'BONOS', 1)"});
  // The screen from SetUp was opened before the classification rows existed. It is destroyed and
  // opened again so that its lists are built with them.
  pantalla.reset();
  pantalla = Abre<TfrmTipoFlujos>("frmTipoFlujos");
  ASSERT_TRUE(pantalla);
  pantalla->findChild<QToolButton*>("Btn_Agregar")->click();
  Escribe(pantalla->findChild<QComboBox*>("Transaccion"), "CP");
  Escribe(pantalla->findChild<QComboBox*>("Movimiento"), "VCTO");
  Escribe(pantalla->findChild<QComboBox*>("Componente"), "INTERES");
  Escribe(pantalla->findChild<QComboBox*>("Tipo_Clasificacion"), "TIPINS");
  auto* arbol = pantalla->findChild<TCombo_Arbol*>("Clasificacion");
  // Checked before choosing, so a tree without node 5 stops the test here. That node, BONOS, hangs
  // from node 1, RENTA FIJA.
  ASSERT_TRUE(arbol->Busca_Nodo("5").isValid());
  arbol->Elige(arbol->Busca_Nodo("5"));  // an inner level
  Escribe(pantalla->findChild<QComboBox*>("Codigo_Flujo"), "F02");
  pantalla->findChild<QLineEdit*>("Tipo_Flujo")->setText("Interes bonos");
  Escribe(pantalla->findChild<QComboBox*>("Codigo_Presup"), "P1");
  pantalla->findChild<QToolButton*>("Btn_Confirmar")->click();
  EXPECT_EQ(pantalla->Estado(), TfrmTipoFlujos::TEstado::Mostrado) << dialogos->Textos().join("|").toStdString();
  // Joining a NULL with || makes the whole result NULL, so COALESCE turns a missing instrument
  // into a visible word. The expected "TIPINS|5|nulo" says that the node's number was stored and
  // that the instrument stayed NULL.
  EXPECT_EQ(Valor("SELECT Tipo_Clasificacion || '|' || Clasificacion_Instrum || '|' || COALESCE(Instrumento, 'nulo') "
                  "FROM KX_XRT_COD_FLUJOS WHERE Componente = 'INTERES'"),
            QStringLiteral("TIPINS|5|nulo"));
}

// ---- Current account ----

class PantallaCtaCte : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // One account with three movements: manual 100, generated -30 and manual 50. The tests rely on
    // the sum of 120, on there being two manual rows and on each day having a single movement.
    Ejecuta({"INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPEMP', 'BCO', 'BANCOS')",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde) VALUES "
             "('001', 'BCO', 'BCH', '12345678', '2020-01-01 00:00:00.000')",
             "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, FECHA_MOVIMIENTO, MONTO_MOVIMIENTO, "
             "ORIGEN_MOVIMIENTO) VALUES ('001', 'BCH', '12345678', '2024-03-01 00:00:00.000', 100, 'MANUAL'),"
             "('001', 'BCH', '12345678', '2024-03-02 00:00:00.000', -30, 'OMD - ZEV'),"
             "('001', 'BCH', '12345678', '2024-03-03 00:00:00.000', 50, 'MANUAL')"});
    // Answers the account search that Btn_Cuentas opens, taking its first row.
    dialogos->Guion<TBusqueda>([](TBusqueda& b) {
      EXPECT_EQ(b.Caption, QStringLiteral("Cuentas Disponibles"));
      b.Fila_Actual(0);
      return int(mrOk);
    });
    // The global must point to a live module before the screen opens; TearDown clears it once the
    // screen is gone.
    dmAyuda_Custodios = &custodios;
    pantalla = Abre<TfrmMovimientosCta>("frmMovimientosCta");
  }
  void TearDown() override {
    pantalla.reset();
    dmAyuda_Custodios = nullptr;
    TPruebaBaseDatos::TearDown();
  }
  TdmAyuda_Custodios custodios;
  std::unique_ptr<TfrmMovimientosCta> pantalla;
};

// The screen opens as wide as its grid's columns, each column's title whole.
TEST_F(PantallaCtaCte, Abre_Tan_Ancha_Como_Su_Grilla) {
  ASSERT_TRUE(pantalla);
  auto* grilla = pantalla->findChild<QTableView*>("Grilla");
  ASSERT_NE(grilla, nullptr);
  // Lets pending layout events finish, so the widths measured below are the final ones.
  QApplication::processEvents();
  int columnas = 0;
  for (int c = 0; c < grilla->model()->columnCount(); ++c) {
    if (grilla->isColumnHidden(c)) continue;
    columnas += grilla->columnWidth(c);
    // The header's size hint is the width the title needs, so a narrower column would cut it.
    EXPECT_GE(grilla->columnWidth(c), grilla->horizontalHeader()->sectionSizeHint(c))
        << grilla->model()->headerData(c, Qt::Horizontal).toString().toStdString();
  }
  const int disponible = pantalla->screen()->availableGeometry().width();
  // The grid must show all its columns, or come within 100 pixels of the screen's width when they
  // do not fit. With 1920 available, columns adding up to 900 need 900, and columns adding up to
  // 2500 need 1820.
  EXPECT_GE(grilla->viewport()->width(), std::min(columnas, disponible - 100));
}

// Opened in the main window's area, whose frames take the size their screen asks for: as wide
// as the grid's columns, within the area and the screen (not the table's own small default).
TEST_F(PantallaCtaCte, Abre_Tan_Ancha_Como_Su_Grilla_En_La_Ventana_Principal) {
  QMdiArea area;
  area.resize(1800, 900);
  area.show();
  // SetUp has already registered the screens through Abre. The factory is called directly here
  // because the area's subwindow takes ownership of the widget, which a unique_ptr would delete a
  // second time.
  TFabrica_Pantalla f = Fabrica_Pantalla(QStringLiteral("frmMovimientosCta"));
  ASSERT_TRUE(f);
  QWidget* forma = f();
  QMdiSubWindow* marco = area.addSubWindow(forma);
  marco->show();
  QApplication::processEvents();
  auto* grilla = forma->findChild<QTableView*>("Grilla");
  ASSERT_NE(grilla, nullptr);
  int columnas = 0, visibles = 0;
  for (int c = 0; c < grilla->model()->columnCount(); ++c) {
    if (grilla->isColumnHidden(c)) continue;
    columnas += grilla->columnWidth(c);
    ++visibles;
  }
  // With no visible columns the sum would be 0 and the width check below would pass for a grid of
  // any size.
  ASSERT_GT(visibles, 4);
  // The frame is limited by the area as well as by the screen, so the smaller of the two counts.
  const int disponible = std::min(area.viewport()->width(), forma->screen()->availableGeometry().width());
  EXPECT_GE(grilla->viewport()->width(), std::min(columnas, disponible - 100));
  // The frame may not be wider than the area, unless its own minimum size already is.
  EXPECT_LE(marco->width(), std::max(area.viewport()->width(), marco->minimumSizeHint().width()));
}

TEST_F(PantallaCtaCte, Un_Segundo_Movimiento_Manual_En_El_Dia_Se_Rechaza) {
  ASSERT_TRUE(pantalla);
  // The account search depends on the account type, so pressing the button first only gives the
  // warning.
  pantalla->findChild<QToolButton*>("Btn_Cuentas")->click();
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Debe seleccionar Tipo de Cuenta"));
  // The list takes the description BANCOS, while the account row holds the code BCO.
  Escribe(pantalla->findChild<QComboBox*>("Tipo_Cuenta"), "BANCOS");
  pantalla->findChild<QToolButton*>("Btn_Cuentas")->click();
  EXPECT_EQ(pantalla->findChild<QLineEdit*>("Numero_Cta")->text(), QStringLiteral("12345678"));
  auto* grilla = pantalla->findChild<QTableView*>("Grilla");
  ASSERT_EQ(grilla->model()->rowCount(), 3);
  EXPECT_EQ(grilla->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("EMPRESA"));
  EXPECT_EQ(pantalla->Grafico->Puntos().size(), 3);
  // The chart carries a running balance: 100, then 70 after the -30, then 120 after the 50.
  EXPECT_EQ(pantalla->Grafico->Puntos().last().y(), 120);

  grilla->setCurrentIndex(grilla->model()->index(0, 3));  // the manual movement of 03/03
  int dialogos_mostrados = 0;
  // Counts each opening of the entry dialog through a reference to the local counter. That tells a
  // refusal made before the dialog opens from one made after it.
  dialogos->Guion<TPedido_Ingreso_Movimientos>([&dialogos_mostrados](TPedido_Ingreso_Movimientos& p) {
    ++dialogos_mostrados;
    p.fMonto_Movimiento = 1;
    return int(mrOk);
  });
  pantalla->findChild<QToolButton*>("Btn_Insertar")->click();
  EXPECT_EQ(dialogos->Textos().last(),
            QStringLiteral("No se puede ingresar mas de un movimiento \"MANUAL\" el mismo día "));
  // The day's limit is checked before the user is asked for anything.
  EXPECT_EQ(dialogos_mostrados, 0);
  EXPECT_EQ(grilla->model()->rowCount(), 3);
  // The generated one of 02/03 may take a manual one beside it.
  grilla->setCurrentIndex(grilla->model()->index(1, 3));
  pantalla->findChild<QToolButton*>("Btn_Insertar")->click();
  EXPECT_EQ(dialogos_mostrados, 1);
  EXPECT_EQ(grilla->model()->rowCount(), 4);
  pantalla->close();
  // Two seeded manual rows plus the one accepted for 02/03. A stored refusal would have made four.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE ORIGEN_MOVIMIENTO = 'MANUAL'"), QStringLiteral("3"));
}

// A manual movement's amounts take the account currency's decimals: a peso amount takes no
// centavos and is refused with the box naming the field, a dollar amount takes two.
TEST_F(PantallaCtaCte, Los_Montos_Toman_Los_Decimales_De_La_Moneda_De_La_Cuenta) {
  Ejecuta(
      QStringLiteral("INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R'), "
                     "('USD', '2000-01-01 00:00:00.000', 2, 'R')"));
  // Comma for decimals and point for thousands, so "1500,5" reads as 1500.5.
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  const struct {
    const char* sMoneda;
    const char* sTexto;
    double fMonto;  // -1: refused
  } casos[] = {{"CLP", "1500", 1500}, {"CLP", "1500,5", -1}, {"USD", "1500,5", 1500.5}, {"USD", "1500,505", -1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.sMoneda) + " " + c.sTexto);
    dialogos->Textos();
    // The dialog writes the accepted amount back into this request, so the request is declared
    // first and outlives it.
    TPedido_Ingreso_Movimientos p;
    p.dFecha_Movimiento = TFecha::Desde(2024, 3, 4);
    p.sMoneda = QLatin1String(c.sMoneda);
    TfrmIngresoMovimientosDlg d(p);
    d.show();
    d.Monto_Movimiento->setFocus();
    QTest::keyClicks(d.Monto_Movimiento, QLatin1String(c.sTexto));
    d.Btn_Grabar->click();
    // A negative expected amount marks a refusal: the dialog must not be accepted, and the last
    // box must name the field.
    if (c.fMonto < 0) {
      EXPECT_NE(d.result(), QDialog::Accepted);
      ASSERT_FALSE(dialogos->Textos().isEmpty());
      EXPECT_TRUE(dialogos->Textos().last().contains(QStringLiteral("Monto Movimiento")))
          << dialogos->Textos().last().toStdString();
    } else {
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_DOUBLE_EQ(p.fMonto_Movimiento, c.fMonto);
    }
  }
  Libera_Separadores_Regionales();
}

// "Monto Movimiento" and "Monto Confirmación" of a manual movement in a peso, a dollar and a UF
// account, each at its own decimals, typed key by key or pasted, in either locale: "&Grabar" keeps the number the text
// reads as, or nothing, with the box naming the field and the focus back in it.
TEST_F(PantallaCtaCte, MontoSeGuardaComoSeLeeOSeRechazaALaVista) {
  // UF is given four decimals while the loop below expects two, so for that currency the field's
  // own limit decides, not this table.
  Ejecuta(
      QStringLiteral("INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R'), "
                     "('USD', '2000-01-01 00:00:00.000', 2, 'R'), ('UF', '2000-01-01 00:00:00.000', 4, 'R')"));
  int vistos = 0;
  for (const TLocale_Numero& l : Locales_Numero()) {
    SCOPED_TRACE(l.nombre);
    Fija_Separadores_Regionales(Separadores_De_Locale(l.local));
    // The field's picture keeps two decimals: a UF amount takes no more.
    for (const auto& [moneda, decimales] : {std::pair{"CLP", 0}, std::pair{"USD", 2}, std::pair{"UF", 2}}) {
      SCOPED_TRACE(moneda);
      for (const bool confirmacion : {false, true}) {
        const QString etiqueta =
            confirmacion ? QStringLiteral("Monto Confirmación") : QStringLiteral("Monto Movimiento");
        SCOPED_TRACE(etiqueta.toStdString());
        for (const TCaso_Numero& c : Casos_Numero()) {
          SCOPED_TRACE(Nombre_Caso(c));
          // A new request and a new dialog for each case, so that no amount, result or focus
          // carries over from the one before.
          TPedido_Ingreso_Movimientos p;
          p.dFecha_Movimiento = TFecha::Desde(2024, 3, 4);
          p.sMoneda = QLatin1String(moneda);
          TfrmIngresoMovimientosDlg d(p);
          TCampo_Numero* campo = confirmacion ? d.Monto_Confirmacion : d.Monto_Movimiento;
          Escribe_Caso(campo, c);
          // Cleared after typing, so only the boxes raised by saving are counted.
          dialogos->mensajes.clear();
          d.Btn_Grabar->click();
          ++vistos;
          const double esperado = Esperado_Numero(c, l.chile, {decimales});
          if (esperado == kRechazado) {
            EXPECT_NE(d.result(), QDialog::Accepted);
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_TRUE(dialogos->Textos()[0].startsWith("¡Valor Ingresado No es válido!\n" + etiqueta + ": "))
                << dialogos->Textos()[0].toStdString();
            // focusWidget reports the child that last took the focus inside the dialog, so it
            // works although this dialog is never shown.
            EXPECT_EQ(d.focusWidget(), campo);
          } else {
            EXPECT_EQ(d.result(), QDialog::Accepted) << dialogos->Textos().join("; ").toStdString();
            EXPECT_DOUBLE_EQ(confirmacion ? p.fMonto_Confirmacion : p.fMonto_Movimiento, esperado);
          }
        }
      }
    }
  }
  // The separators are process-wide and would otherwise reach the tests that run later.
  Libera_Separadores_Regionales();
  // 2 locales, 3 currencies, 2 fields and 16 cases make 192 dialogs. A shorter list would fail
  // here instead of passing with less tested.
  EXPECT_EQ(vistos, 2 * 3 * 2 * 16);
}

// ---- Comparison ----

class PantallaComparativo : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    identidad_ = std::make_unique<TdmIdentidad_Direccion>();
    // The fixture owns the module and the global only borrows it, so it is set before a test opens
    // its screen.
    dmIdentidad_Direccion = identidad_.get();
    fItem_Dir_Usuario = 1;
    // CP10 sent on 01/03 and returned with value date 03/03; VC5 sent and returned on 02/03; one
    // without budget code is never listed.
    Ejecuta({"INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Razon_Social_Pat) VALUES ('001', 'EMPRESA UNO S.A.')",
             Fila("ZEV", "CP10", "BANCOX", "2024-03-01", "2024-03-01", -1000, "P1"),
             Fila("XRT", "CP10", "BANCOX", "2024-03-01", "2024-03-03", -1000, "P1"),
             Fila("ZEV", "VC5", "CORREDOR", "2024-03-02", "2024-03-02", 250, "P1"),
             Fila("XRT", "VC5", "CORREDOR", "2024-03-02", "2024-03-02", 250, "P1"),
             Fila("ZEV", "SINPRE", "CORREDOR", "2024-03-01", "2024-03-01", 77, " ")});
  }
  // Builds one insert statement, with dates given as yyyy-mm-dd and the time added in the text.
  // Amounts should keep to six significant digits, the default precision of arg for a double:
  // 1234567 would be written as 1.23457e+06.
  static QString Fila(const char* origen, const char* numero, const char* contraparte, const char* operacion,
                      const char* valor, double importe, const char* presup) {
    // The call with several strings fills %1 to %5 in a single pass. The amount then takes %6 and
    // the budget code %7, so the order of the calls matters.
    return QString(
               "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Numero_Operacion, Contraparte, fecha_operacion, "
               "fecha_Valor, Importe, cod_presup) VALUES ('001', '%1', '%2', '%3', '%4 00:00:00.000', '%5 "
               "00:00:00.000', %6, '%7')")
        .arg(origen, numero, contraparte, operacion, valor)
        .arg(importe)
        .arg(presup);
  }
  void TearDown() override {
    // Tests keep their screens in local variables, which are already gone by now, so no screen is
    // left using the module.
    identidad_.reset();
    dmIdentidad_Direccion = nullptr;
    TPruebaBaseDatos::TearDown();
  }
  std::unique_ptr<TdmIdentidad_Direccion> identidad_;
};

TEST_F(PantallaComparativo, Pendiente_Hasta_Su_Fecha_Valor_Con_Los_Saldos_Del_Dia) {
  auto pantalla = Abre<TFrmCompara_ZEVXRT>("FrmCompara_ZEVXRT");
  ASSERT_TRUE(pantalla);
  pantalla->Fecha_Desde->Fecha(QDate(2024, 3, 1));
  pantalla->Fecha_Hasta->Fecha(QDate(2024, 3, 4));
  pantalla->BtnGenera->click();
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Proceso Terminado..."));
  // A reference into the screen's own data, so the screen must stay alive until the report has
  // copied it.
  TTablaMemoria& t = pantalla->Comparativo.Comparacion;
  QStringList filas;
  for (int i = 0; i < t.RecordCount(); ++i)
    filas << t.Texto_Mostrar(i, 0) + "|" + t.Texto_Mostrar(i, 1) + "|" + t.Texto_Mostrar(i, 5);
  // CP10 is pending on 01/03 and 02/03, with the last column blank, and shows its return on 03/03,
  // its value date. VC5 returns on the day it was sent and takes one row. The range runs to 04/03,
  // but nothing is left pending for that day.
  EXPECT_EQ(filas, (QStringList{"01/03/2024|CP10|", "02/03/2024|CP10|", "02/03/2024|VC5|02/03/2024",
                                "03/03/2024|CP10|03/03/2024"}));

  // The report is filled from the screen's rows and prepared directly, with no preview window.
  TFrmReporteXRT reporte;
  reporte.Copia_Comparacion(t);
  reporte.frxReport1.Asigna_Texto("Lbl_Titulo", "INFORME COMPARATIVO XRT AL 04/03/2024");
  const TReportePreparado r = reporte.frxReport1.Prepara();
  const QString pdf = Carpeta() + "/comparativo.pdf";
  QString error;
  ASSERT_TRUE(r.Exporta_PDF(pdf, &error)) << error.toStdString();
  const QString texto = Pdf_A_Texto(pdf);
  ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
  // Opening and closing balances per day: sent by operation date, returned by value date.
  const QStringList esperado = {"01/03/2024",
                                "Saldo Inicial :",
                                "0.00",
                                "0.00",
                                "BANCOX",
                                "CP10",
                                "-1,000.00",
                                "Saldo Final :",
                                "-1,000.00",
                                "0.00",
                                "02/03/2024",
                                "Saldo Inicial :",
                                "-1,000.00",
                                "0.00",
                                "VC5",
                                "250.00",
                                "Saldo Final :",
                                "-750.00",
                                "250.00",
                                "03/03/2024",
                                "Saldo Inicial :",
                                "-750.00",
                                "250.00",
                                "CP10",
                                "-1,000.00",
                                "Saldo Final :",
                                "-750.00",
                                "-750.00"};
  // The search starts at the column heading, which skips the title and its date. Without the
  // heading the position would be -1, which indexOf takes as the last character, so the first
  // strings would not be found.
  qsizetype desde = texto.indexOf("Fecha Analisis");
  // Each string is sought after the end of the previous match, so order counts and repeated values
  // such as 0.00 need their own occurrence. The sent balance goes 0, -1000, -750 and stays there;
  // the returned one goes 0, 0, 250, -750. After a miss the position does not move, so the
  // remaining strings are still checked.
  for (const QString& s : esperado) {
    const qsizetype i = texto.indexOf(s, desde);
    EXPECT_GE(i, 0) << s.toStdString() << "\n" << texto.toStdString();
    if (i >= 0) desde = i + s.size();
  }
  EXPECT_FALSE(texto.contains("SINPRE"));
  // The title also holds this date, at the end of its line. The trailing space looks for it
  // followed by more text, as in a row of the report.
  EXPECT_FALSE(texto.contains("04/03/2024 "));
}

// ---- Generation and load on the demo data ----

class PantallasXRT_Demo : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // Replaces the small seeded data of the other fixtures with the demo database.
    Abre_Base_Demo();
    identidad_ = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = identidad_.get();
    // The generation test expects the annulment to be disabled for this profile.
    sperfil_usuario = QStringLiteral("NADIE");
    carpeta = Carpeta() + QStringLiteral("/xrt");
    QDir().mkpath(carpeta);
    // The error reports, when they open: their names and rows.
    dialogos->al_modal = [this](QDialog* d) {
      // Notes the report's name and row count without showing it. Whatever the dialog, the answer
      // is cancel, so no test waits for a user.
      if (auto* frm = qobject_cast<TFrmRPreview*>(d)) {
        informes << frm->Nombre_Reporte();
        filas << frm->Table_Excel->RecordCount();
      }
      return int(mrCancel);
    };
  }
  void TearDown() override {
    identidad_.reset();
    dmIdentidad_Direccion = nullptr;
    TPruebaBaseDatos::TearDown();
  }
  std::unique_ptr<TdmIdentidad_Direccion> identidad_;
  QString carpeta;
  // Filled together with filas: the same index in both lists is the same report.
  QStringList informes;
  QList<int> filas;
};

TEST_F(PantallasXRT_Demo, Genera_Desde_La_Pantalla_Y_Lista_Sus_Errores) {
  auto g = Abre<TFrmGeneracionXRT>("FrmGeneracionXRT");
  ASSERT_TRUE(g);
  // The annulment needs its own right.
  EXPECT_FALSE(g->ZEV_TE_02_05->isEnabled());
  EXPECT_EQ(g->Tipo_Clasificacion->currentText(), QStringLiteral(""));
  g->Fecha_Desde->Fecha(QDate(2024, 9, 30));
  // Setting the date from code does not emit the signal, and the signal is what makes the screen
  // fill in the end date.
  emit g->Fecha_Desde->lineEdit()->editingFinished();
  EXPECT_EQ(g->Fecha_Hasta->currentText(), QStringLiteral("30/09/2024"));  // copied from the start
  // Comes after the start date's signal, because that signal writes this field too.
  g->Fecha_Hasta->Fecha(QDate(2024, 10, 31));
  Escribe(g->Tipo_Clasificacion, "TIPINS");
  g->Directorio->setText(carpeta);
  // The deposit of 30/09/2024 has an account with dashes.
  Ejecuta(
      "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
      "FECHA_PAGO, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, TRANSACCION_OMD, "
      "FOLIO_INTERNO_OMD) VALUES ('001', 'COMPRA', '502', 'E', 'CUI', '2024-09-30 00:00:00.000', '2024-09-30 "
      "00:00:00.000', 50000000, 50000000, 0, 0, 'COMPRA', 502)");
  g->BtnGeneracion->click();
  EXPECT_TRUE(dialogos->Textos().contains(QStringLiteral("Generación de archivo(s) terminada")));
  // Sorted by name, so the comparison does not depend on the order in which the folder lists its
  // files.
  EXPECT_EQ(QDir(carpeta).entryList(QDir::Files, QDir::Name), (QStringList{"XRT0110001.TXT", "XRT1510001.TXT"}));
  // The files follow each date written; the field keeps the end date typed.
  EXPECT_EQ(g->Fecha_Hasta->currentText(), QStringLiteral("31/10/2024"));
  // The report's title takes the end of the range, not the date of the faulty movement, which is
  // 30/09/2024.
  EXPECT_EQ(informes, QStringList{"ERRORES EN GENERACION ARCHIVO XRT AL 31/10/2024"});
  EXPECT_EQ(filas, QList<int>{1});
  EXPECT_TRUE(g->BtnGeneracion->isEnabled());
  EXPECT_EQ(g->Generacion.Errores.Valor(0, 0).toString(),
            QStringLiteral("Cta.Cte. debe ser numerica BCH: 00-123-45678-01"));
}

// The file XRT returns is chosen where the other loads choose theirs (the run's folder), not in
// the folder the generation writes to.
TEST_F(PantallasXRT_Demo, La_Carga_Elige_Su_Archivo_Donde_Las_Otras_Cargas) {
  // Stores the generation folder before the screen opens, so the check below can tell whether the
  // load picks it up.
  ASSERT_TRUE(TArchivoIni(sArchivo_Ini).Escribe_Texto(kSeccion_XRT, kClave_Carpeta_XRT, carpeta));
  auto c = Abre<TFrm_CargaXRT>("Frm_CargaXRT");
  ASSERT_TRUE(c);
  const QString archivo = Carpeta() + "/devuelto.txt";
  // The file dialog takes its answer from this list, so it is filled before the click.
  dialogos->archivos = {archivo};
  c->BtnArchivo->click();
  EXPECT_EQ(dialogos->pedidos_archivo, QStringList{"Archivo Lectura"});
  // One request was made, and the folder stored above was not passed to it.
  EXPECT_EQ(dialogos->carpetas_archivo, QStringList{QString()});
  EXPECT_EQ(c->FilenameEdit->text(), archivo);
}

TEST_F(PantallasXRT_Demo, La_Carga_Muestra_Su_Informe_Con_Su_Nombre) {
  auto c = Abre<TFrm_CargaXRT>("Frm_CargaXRT");
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->BtnErrores->isEnabled());
  const QString archivo = carpeta + "/devuelto.txt";
  {
    // The inner block destroys the QFile at its end, which writes out and closes the file before
    // the load reads it.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A single line, too short to be a valid record, so the load has one record to count and an
    // error to report.
    f.write("corta\r\n");
  }
  // The field accepts a list of quoted names separated by semicolons and keeps the first without
  // its quotes, so the part after the semicolon is dropped.
  c->FilenameEdit->setText("\"" + archivo + "\";otro");
  EXPECT_EQ(c->FilenameEdit->text(), archivo);
  c->Fecha_Carga->Fecha(QDate(2024, 10, 2));
  c->BtnCarga->click();
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Proceso Finalizado"));
  EXPECT_EQ(informes, QStringList{"ERRORES EN CARGA ARCHIVO XRT"});
  // The rejected line is counted too: the label shows the records read, not the ones loaded.
  EXPECT_EQ(c->Lbl_Registro->text(), QStringLiteral("Registros Procesados :  1"));
  EXPECT_TRUE(c->BtnCarga->isEnabled());
}

}  // namespace
