// The dataset grid display, driven headless by object names.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Muestra_Grilla.h"

namespace {

// What the window showed while it was open.
struct TVista_Grilla {
  QString titulo;
  int ancho = 0;
  // Left edge of the button in the dialog's own coordinates; -1 means that nothing was captured.
  int x_boton = -1;
  QSize boton;
  QString texto_boton;
  QStringList titulos;
  QStringList fila;  // first row as shown
  bool solo_lectura = false;
  bool titulos_negrita = false;
};

// Fixture whose al_modal hook plays the user: it counts the dialog, copies what the window shows
// into vista and accepts it. The copy is needed because the form is freed once Muestra_Grilla
// returns, so the tests can look only at vista and abiertas.
class Muestra_Grilla_Prueba : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    dialogos->al_modal = [this](QDialog* d) {
      ++abiertas;
      TVista_Grilla v;
      v.titulo = d->windowTitle();
      v.ancho = d->width();
      auto* boton = d->findChild<QPushButton*>("Btn_Aceptar");
      auto* grilla = d->findChild<QTableView*>("Grilla_Detalle");
      // The dialog is already counted here, so a window without its button, grid or model gives
      // abiertas 1 while vista keeps its previous content.
      if (!boton || !grilla || !grilla->model()) return int(mrCancel);
      v.x_boton = boton->mapTo(d, QPoint(0, 0)).x();
      v.boton = boton->size();
      v.texto_boton = boton->text();
      const QAbstractItemModel* m = grilla->model();
      for (int c = 0; c < m->columnCount(); ++c) {
        v.titulos << m->headerData(c, Qt::Horizontal).toString();
        v.fila << m->index(0, c).data().toString();
      }
      v.solo_lectura = grilla->editTriggers() == QAbstractItemView::NoEditTriggers;
      v.titulos_negrita = grilla->horizontalHeader()->font().bold();
      vista = v;
      return int(mrOk);
    };
  }
  void Abre(TQuery& q, bool vacia = false) {
    q.SQL.Add(
        "SELECT 'BANCO DE CHILE' AS Emisor, 'BONO' AS Instrumento, 'BCU0500922' AS Nemotecnico, 'UF' AS Moneda, "
        "1234.5 AS Valor_Nominal, 1000.25 AS Invertido_UM, 36000000.0 AS Invertido_MC");
    // A condition that is never true keeps the seven columns but yields no rows.
    if (vacia) q.SQL.Add("WHERE 1 = 0");
    q.Open();
  }
  int abiertas = 0;
  TVista_Grilla vista;
};

// Titles go by column position: '~' becomes a line break, outer spaces are kept and an empty entry
// leaves the field's own title. The eighth entry has no column in the seven-column query and is
// ignored.
const QVariantList kTitulos_Pagos{"Emisor",
                                  "Instrumento",
                                  "Nemotecnico",
                                  "Moneda~Instrumento",
                                  "     Valor Nominal     ",
                                  " Valor Invertido UM ",
                                  " Valor Invertido MC ",
                                  ""};
// Positions 4 to 6 are the three amounts. A mask on a field that is not a float is an error, so
// the text columns need empty entries.
const QVariantList kMascaras_Pagos{"", "", "", "", "#,##0.00", "#,##0.00", "#,##0.00", ""};

TEST_F(Muestra_Grilla_Prueba, DetalleDeOperacionDeLaPantallaDePagos) {
  TQuery q;
  Abre(q);
  Muestra_Grilla(q, "Detalle Operacion VCTO 15", 807, {kTitulos_Pagos, kMascaras_Pagos});
  ASSERT_EQ(abiertas, 1);
  EXPECT_EQ(vista.titulo, "Detalle Operacion VCTO 15");
  EXPECT_EQ(vista.ancho, 807);
  // The button is centred: (807 - 87) / 2 = 360.
  EXPECT_EQ(vista.x_boton, 360);
  EXPECT_EQ(vista.boton, QSize(87, 28));
  EXPECT_EQ(vista.texto_boton, "Aceptar");
  EXPECT_EQ(vista.titulos, (QStringList{"Emisor", "Instrumento", "Nemotecnico", "Moneda\nInstrumento",
                                        "     Valor Nominal     ", " Valor Invertido UM ", " Valor Invertido MC "}));
  EXPECT_EQ(vista.fila,
            (QStringList{"BANCO DE CHILE", "BONO", "BCU0500922", "UF", "1,234.50", "1,000.25", "36,000,000.00"}));
  EXPECT_TRUE(vista.solo_lectura);
  EXPECT_TRUE(vista.titulos_negrita);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(Frm_Muestra_Grilla, nullptr);  // closed and freed
}

TEST_F(Muestra_Grilla_Prueba, ArreglosCortosDejanLosTitulosYFormatosPropios) {
  TQuery q;
  Abre(q);
  // The empty second title leaves Instrumento, and the columns after the third keep their own
  // names. With no masks at all, 1234.5 is shown as it comes.
  Muestra_Grilla(q, "Corta", 600, {{"A", "", "C"}, {}});
  ASSERT_EQ(abiertas, 1);
  EXPECT_EQ(vista.titulos,
            (QStringList{"A", "Instrumento", "C", "Moneda", "Valor_Nominal", "Invertido_UM", "Invertido_MC"}));
  EXPECT_EQ(vista.fila[4], "1234.5");
}

TEST_F(Muestra_Grilla_Prueba, AnchoImparRedondeaLaMitadAlPar) {
  TQuery q;
  Abre(q);
  Muestra_Grilla(q, "", 808, {});  // (808 - 87) / 2 = 360.5
  ASSERT_EQ(abiertas, 1);
  EXPECT_EQ(vista.x_boton, 360);
  Muestra_Grilla(q, "", 810, {});  // 361.5
  // The two widths together pin down rounding half to even: truncation would give 361 here, and
  // rounding halves up would have given 361 for the width of 808.
  EXPECT_EQ(vista.x_boton, 362);
}

// A query with no rows and one that was never opened both end quietly: no window and no message.
TEST_F(Muestra_Grilla_Prueba, SinFilasOCopiaFallidaNoMuestraNada) {
  TQuery vacia;
  Abre(vacia, true);
  Muestra_Grilla(vacia, "Vacia", 807, {kTitulos_Pagos, kMascaras_Pagos});
  TQuery cerrada;  // never opened: nothing to copy
  Muestra_Grilla(cerrada, "Cerrada", 807, {});
  EXPECT_EQ(abiertas, 0);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(Muestra_Grilla_Prueba, MascaraSobreCampoNoFlotanteMuestraElErrorSinVentana) {
  TQuery q;
  Abre(q);
  // The mask falls on Instrumento, a text column, so the error dialog comes up before any grid is
  // shown.
  Muestra_Grilla(q, "Mal", 807, {{}, {"", "#,##0.00"}});
  EXPECT_EQ(abiertas, 0);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Error);
}

TEST_F(Muestra_Grilla_Prueba, TablaDeMemoriaConservaSusTitulos) {
  TTablaMemoria t;
  t.Agrega_Campo("Monto", TTipoCampo::Flotante, 0, "Monto~Pagado");
  t.Append();
  t.FieldByName("Monto").AsFloat(0.5);
  // With no titles passed, the field's own label is used, and its '~' is turned into a line break
  // as well.
  Muestra_Grilla(t, "Memoria", 400, {{}, {"#,##0.00"}});
  ASSERT_EQ(abiertas, 1);
  EXPECT_EQ(vista.titulos, QStringList{"Monto\nPagado"});
  EXPECT_EQ(vista.fila, QStringList{"0.50"});
  EXPECT_EQ(t.RecordCount(), 1);  // the caller's rows stay
}

// A float column whose first value comes as an integer (an integral sum) takes its mask.
TEST_F(Muestra_Grilla_Prueba, MascaraSobreColumnaDecimalQueEmpiezaEntera) {
  TQuery q;
  // The first Monto is the integer 1500 and the second 0.25. Typing the column by its first row
  // alone would end in the mask error of the test on non-float fields.
  q.SQL.Add("SELECT 'A' AS Emisor, 1500 AS Monto UNION ALL SELECT 'B', 0.25");
  q.Open();
  Muestra_Grilla(q, "Suma", 400, {{}, {"", "#,##0.00"}});
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("|").toStdString();
  ASSERT_EQ(abiertas, 1);
  EXPECT_EQ(vista.fila, (QStringList{"A", "1,500.00"}));
}

}  // namespace
