/*
 * Checks the table held in memory, which serves the same cells in two ways: through a cursor over
 * its records and as a Qt item model for the grids. Fields are defined first, then Append adds a
 * row and FieldByName writes into it; First, Next and Eof walk the rows, while index, data and
 * setData reach a cell by its row and column wherever the cursor stands. Rows also come from
 * another table or from an open TQuery, which can define the fields itself, and those tests need
 * the database fixture. The last test covers the column titles, apart from the table.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Tabla_Memoria.h"
#include "Valores.h"

namespace {

// Modulo is column 0 and Error column 1, and the model checks below count on that order.
// Agrega_Campo returns the stored field, so Visible can be set on its result. A field without a
// title shows its name: "Modulo", but "Mensajes" for Error.
void Define_Errores(TTablaMemoria& t) {
  t.Agrega_Campo("Modulo", TTipoCampo::Texto, 60).Visible = false;
  t.Agrega_Campo("Error", TTipoCampo::Texto, 200, "Mensajes");
}

TEST(TablaMemoria, CursorCamposYModelo) {
  TTablaMemoria t(nullptr, "T_Paradox");
  Define_Errores(t);
  t.Agrega_Campo("Monto", TTipoCampo::Flotante).Mascara = "#,##0.00";
  t.Agrega_Campo("Fecha", TTipoCampo::Fecha);
  // The new row becomes the current one, and the writes that follow land in it with no further
  // call to store them.
  t.Append();
  // Field names are found whatever their case: the field was defined as "Modulo".
  t.FieldByName("modulo").AsString("B");
  t.FieldByName("Error").AsString(QString(250, 'x'));  // cut to its length
  t.FieldByName("Monto").AsFloat(-1234.5);
  t.FieldByName("Fecha").AsDateTime(TFecha::Desde(2024, 1, 31));
  t.Append();
  t.FieldByName("Modulo").AsString("A");

  EXPECT_EQ(t.RecordCount(), 2);
  // The cursor was left on the second row by its Append, so it must go back before the first row
  // is read.
  t.First();
  EXPECT_EQ(t.FieldByName("Error").AsString().size(), 200);
  EXPECT_EQ(t.FieldByName("Monto").DisplayText(), "-1,234.50");
  EXPECT_EQ(t.FieldByName("Fecha").DisplayText(), "31/01/2024");
  t.Next();
  // Nulls read as the system reads them.
  EXPECT_EQ(t.FieldByName("Error").AsString(), "");
  EXPECT_EQ(t.FieldByName("Monto").AsFloat(), 0.0);
  EXPECT_TRUE(t.FieldByName("Fecha").AsDateTime().Es_Nula());
  // The display tells a null from a zero: AsFloat gives 0.0 for this cell, but its text is empty
  // and not "0.00".
  EXPECT_EQ(t.FieldByName("Monto").DisplayText(), "");
  // Eof turns true only on moving past the last row: First and two Next for two rows.
  t.Next();
  EXPECT_TRUE(t.Eof());
  // An unknown name throws instead of reading as null, so a misspelt field cannot pass for an
  // empty one.
  EXPECT_THROW(t.FieldByName("NoExiste"), std::out_of_range);

  EXPECT_EQ(t.rowCount(), 2);
  EXPECT_EQ(t.columnCount(), 4);
  EXPECT_EQ(t.headerData(1, Qt::Horizontal).toString(), "Mensajes");
  EXPECT_EQ(t.headerData(0, Qt::Horizontal).toString(), "Modulo");
  EXPECT_FALSE(t.headerData(0, Qt::Horizontal, TTablaMemoria::Rol_Visible).toBool());
  // The cursor is past the end by now, which does not matter to the model. The default role gives
  // the text with the mask applied, and EditRole the bare number.
  EXPECT_EQ(t.data(t.index(0, 2)).toString(), "-1,234.50");
  EXPECT_EQ(t.data(t.index(0, 2), Qt::EditRole).toDouble(), -1234.5);
}

// Columns are read-only unless asked; an editable date reads typed text strictly and a check
// box column writes its two values.
TEST(TablaMemoria, ColumnasEditablesYCasillas) {
  TTablaMemoria t;
  // The two arguments are the values written for checked and unchecked. A null cell shows as
  // unchecked, as seen below before the first write.
  t.Agrega_Campo("Marca", TTipoCampo::Booleano).Como_Casilla(true, false).Editable = true;
  t.Agrega_Campo("Fecha", TTipoCampo::Fecha).Editable = true;
  t.Agrega_Campo("Texto", TTipoCampo::Texto, 5);
  t.Append();
  const QModelIndex marca = t.index(0, 0), fecha = t.index(0, 1), texto = t.index(0, 2);
  // The mask leaves just the two flags under test; the others are not looked at.
  EXPECT_EQ(t.flags(texto) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable), Qt::NoItemFlags);
  EXPECT_FALSE(t.setData(texto, "x"));
  EXPECT_TRUE(t.Celda(0, 2).IsNull());
  // A check box column is checkable but not editable, even with Editable set, so a view toggles
  // the box and opens no text editor over it.
  EXPECT_EQ(t.flags(marca) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable), Qt::ItemIsUserCheckable);
  EXPECT_EQ(t.data(marca, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(t.setData(marca, true));  // a check box takes a check state only
  EXPECT_TRUE(t.setData(marca, int(Qt::Checked), Qt::CheckStateRole));
  EXPECT_TRUE(t.Celda(0, 0).AsBoolean());
  EXPECT_EQ(t.data(marca, Qt::CheckStateRole).toInt(), Qt::Checked);
  // No display value, or a view would draw a text beside the box.
  EXPECT_FALSE(t.data(marca).isValid());

  EXPECT_EQ(t.flags(fecha) & Qt::ItemIsEditable, Qt::ItemIsEditable);
  // In turn: a day that does not exist, digits missing, another order, and a word. A refused text
  // must leave the cell null, not with a date guessed from it.
  for (const char* malo : {"31/02/2024", "7/3/24", "2024-03-07", "hoy"}) {
    EXPECT_FALSE(t.setData(fecha, QString::fromLatin1(malo))) << malo;
    EXPECT_TRUE(t.Celda(0, 1).IsNull()) << malo;
  }
  QStringList avisos;
  // Connected after the refused writes, so it hears only the two accepted ones below. Each must
  // give one notice for its own column.
  QObject::connect(&t, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& i) { avisos << t.Campo(i.column()).Nombre; });
  // The day comes first: this is 7 March, not 3 July.
  EXPECT_TRUE(t.setData(fecha, "07/03/2024"));
  EXPECT_EQ(t.Celda(0, 1).AsDateTime(), TFecha::Desde(2024, 3, 7));
  EXPECT_EQ(t.data(fecha, Qt::EditRole).toDate(), QDate(2024, 3, 7));  // a day is edited as a date
  EXPECT_TRUE(t.setData(fecha, QDate(2024, 3, 8)));
  EXPECT_EQ(t.Celda(0, 1).AsDateTime(), TFecha::Desde(2024, 3, 8));
  EXPECT_EQ(avisos, (QStringList{"Fecha", "Fecha"}));
}

// Modulo decides first and Error only among equal modules: the A rows y, y, b become b, y, y, and
// the B rows z, a become a, z. Both equal "Ay" rows must still be there.
TEST(TablaMemoria, OrdenaEstablePorVariosCampos) {
  TTablaMemoria t;
  Define_Errores(t);
  const char* filas[][2] = {{"B", "z"}, {"A", "y"}, {"B", "a"}, {"A", "y"}, {"A", "b"}};
  for (int i = 0; i < 5; ++i) {
    t.Append();
    t.FieldByName("Modulo").AsString(filas[i][0]);
    t.FieldByName("Error").AsString(filas[i][1]);
  }
  // Created once the rows are in, so it counts only what Ordena emits: one reset for the whole
  // sort, not one for each field.
  QSignalSpy reset(&t, &QAbstractItemModel::modelReset);
  t.Ordena("Modulo;Error");
  EXPECT_EQ(reset.count(), 1);
  QStringList orden;
  for (t.First(); !t.Eof(); t.Next()) orden << t.FieldByName("Modulo").AsString() + t.FieldByName("Error").AsString();
  EXPECT_EQ(orden, QStringList({"Ab", "Ay", "Ay", "Ba", "Bz"}));
}

// Error is column 0 in the source and column 1 in the destination, so a copy by position would put
// "falla" in Modulo. A destination field that the source lacks stays null.
TEST(TablaMemoria, CopiaPorNombre) {
  TTablaMemoria origen;
  origen.Agrega_Campo("Error", TTipoCampo::Texto);
  origen.Agrega_Campo("Extra", TTipoCampo::Entero);
  origen.Append();
  origen.FieldByName("Error").AsString("falla");
  origen.FieldByName("Extra").AsInteger(3);
  TTablaMemoria destino;
  Define_Errores(destino);
  destino.Copia_Desde(origen);
  ASSERT_EQ(destino.RecordCount(), 1);
  destino.First();
  EXPECT_EQ(destino.FieldByName("Error").AsString(), "falla");
  EXPECT_TRUE(destino.FieldByName("Modulo").IsNull());
}

class TablaMemoriaConsulta : public TPruebaBaseDatos {};

TEST_F(TablaMemoriaConsulta, LlenaDesdeConsulta) {
  TQuery q;
  q.SQL.Add("SELECT 'EMP1' AS Empresa, 12.5 AS Monto, 3 AS Cuenta, '2024-02-29 00:00:00.000' AS Fecha");
  q.SQL.Add("UNION ALL SELECT 'EMP2', NULL, 4, NULL");
  q.Open();
  TTablaMemoria t;
  // With no fields defined, they are made from the result's columns. A null does not change a
  // column's kind: Monto is 12.5 and then NULL, and stays a float.
  t.Llena_Desde(q);
  ASSERT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(t.Campo(1).Tipo, TTipoCampo::Flotante);
  EXPECT_EQ(t.Campo(2).Tipo, TTipoCampo::Entero);
  EXPECT_EQ(t.Campo(3).Tipo, TTipoCampo::Fecha);
  ASSERT_EQ(t.RecordCount(), 2);
  t.First();
  EXPECT_EQ(t.FieldByName("Fecha").AsDateTime(), TFecha::Desde(2024, 2, 29));
  EXPECT_EQ(t.FieldByName("Monto").AsFloat(), 12.5);
  t.Next();
  EXPECT_TRUE(t.FieldByName("Monto").IsNull());

  // With fields defined, only those are filled, by name.
  TTablaMemoria d;
  d.Agrega_Campo("Monto", TTipoCampo::Flotante);
  d.Agrega_Campo("Nada", TTipoCampo::Texto);
  // Filled from the same open query a second time, so the first fill must leave its result whole.
  d.Llena_Desde(q);
  EXPECT_EQ(d.FieldCount(), 2);
  EXPECT_EQ(d.Valor(0, 0).toDouble(), 12.5);
  EXPECT_TRUE(d.Valor(0, 1).isNull());
}

// A column's kind: the declared type, widened by every value (integer, then float, then text).
TEST_F(TablaMemoriaConsulta, TipoDeColumnaDeclaradoOElMasAnchoVisto) {
  // Real_Texto: a decimal that comes as text first (as ODBC gives decimals), then as a number.
  Ejecuta("CREATE TABLE T_TIPOS (Real_Nulo REAL, Texto_Fecha VARCHAR(30), Entero INTEGER, Real_Texto REAL)");
  // The last value is a blob because a REAL column turns a text that looks like a number into one
  // when it is stored, while it keeps a blob as it is.
  Ejecuta("INSERT INTO T_TIPOS VALUES (NULL, '2024-02-29 00:00:00.000', 1, x'31322E35')");
  // Texto_Fecha starts with a text that reads as a date; this one does not, so the whole column
  // must end as text.
  Ejecuta("INSERT INTO T_TIPOS VALUES (NULL, 'sin fecha', 2, 3.25)");
  struct TCaso {
    const char* nombre;
    const char* sql;
    TTipoCampo tipo;
  } casos[] = {
      {"suma entera y luego decimal", "SELECT 3 AS C UNION ALL SELECT 2.5", TTipoCampo::Flotante},
      {"nulo, entero, decimal", "SELECT NULL AS C UNION ALL SELECT 3 UNION ALL SELECT 2.5", TTipoCampo::Flotante},
      {"decimal y luego entero", "SELECT 2.5 AS C UNION ALL SELECT 3", TTipoCampo::Flotante},
      {"entero y luego texto", "SELECT 3 AS C UNION ALL SELECT 'x'", TTipoCampo::Texto},
      {"texto y luego decimal", "SELECT '12,50' AS C UNION ALL SELECT 2.5", TTipoCampo::Texto},
      {"solo enteros", "SELECT 3 AS C UNION ALL SELECT 4", TTipoCampo::Entero},
      {"fecha y luego otro texto", "SELECT Texto_Fecha AS C FROM T_TIPOS", TTipoCampo::Texto},
      {"fecha y luego nulo", "SELECT '2024-02-29 00:00:00.000' AS C UNION ALL SELECT NULL", TTipoCampo::Fecha},
      {"real declarado, todo nulo", "SELECT Real_Nulo AS C FROM T_TIPOS", TTipoCampo::Flotante},
      {"entero declarado", "SELECT Entero AS C FROM T_TIPOS", TTipoCampo::Entero},
      {"real declarado que empieza como texto", "SELECT Real_Texto AS C FROM T_TIPOS", TTipoCampo::Flotante},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TQuery q;
    q.SQL.Add(c.sql);
    q.Open();
    TTablaMemoria t;
    t.Llena_Desde(q);
    ASSERT_EQ(t.FieldCount(), 1);
    EXPECT_EQ(t.Campo(0).Tipo, c.tipo);
    // Every value kept in the column's kind.
    for (int f = 0; f < t.RecordCount(); ++f) {
      // A value read before its column was widened must be converted too: in 3 and then 2.5, the 3
      // has to end as a double. Nulls stay null and are skipped.
      if (c.tipo == TTipoCampo::Flotante && !t.Valor(f, 0).isNull()) {
        EXPECT_EQ(t.Valor(f, 0).typeId(), QMetaType::Double);
        EXPECT_EQ(t.Valor(f, 0).toDouble(), Valor_Numero(q.Valor(f, 0)));
      }
    }
  }
}

// An integer field given a number beyond the integers keeps no value (never an undefined cast).
TEST(TablaMemoria, EnteroFueraDeRangoQuedaNulo) {
  TTablaMemoria t;
  t.Agrega_Campo("N", TTipoCampo::Entero);
  t.Append();
  // A qint64 ends near 9.22e18, so -1e19 is already too low; NaN has no integer, and a text is
  // held to the same limit as a number.
  for (const QVariant& v : {QVariant(1e300), QVariant(-1e19), QVariant(std::nan("")), QVariant(QString("1e300"))}) {
    t.Fields(0).Value(v);
    EXPECT_TRUE(t.Fields(0).IsNull()) << v.toString().toStdString();
  }
  // Within the range, the value is kept, and the refusals before it leave the field usable.
  t.Fields(0).Value(QVariant(4.9e18));
  EXPECT_EQ(t.Fields(0).AsInteger(), qint64(4.9e18));
  t.Fields(0).Value(QVariant(QString(" 12 ")));
  EXPECT_EQ(t.Fields(0).AsInteger(), 12);
}

// "~" in a title: a line break on a grid; on one line a blank, never two blanks nor one at an end.
TEST(TablaMemoria, TitulosConSaltoDeLinea) {
  // In "Activo en ~Garantia" the blank before the mark already parts the words, so the single line
  // adds none. Blanks away from any "~" are left alone, as around "Valor Nominal", while the marks
  // at both ends of "~Folio~" vanish on one line and stay as breaks on a grid.
  const struct {
    const char* titulo;
    const char* en_lineas;
    const char* en_una_linea;
  } casos[] = {
      {"Fecha~Pago", "Fecha\nPago", "Fecha Pago"},
      {"Valor~Movimiento~UM", "Valor\nMovimiento\nUM", "Valor Movimiento UM"},
      {"Activo en ~Garantia", "Activo en \nGarantia", "Activo en Garantia"},
      {"Fecha~ Vencimiento", "Fecha\n Vencimiento", "Fecha Vencimiento"},
      {"Monto Pagado~MC", "Monto Pagado\nMC", "Monto Pagado MC"},
      {"~Folio~", "\nFolio\n", "Folio"},
      {"     Valor Nominal     ", "     Valor Nominal     ", "     Valor Nominal     "},
      {"Código Cartera", "Código Cartera", "Código Cartera"},
      {"", "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Titulo_En_Lineas(QString::fromUtf8(c.titulo)), QString::fromUtf8(c.en_lineas)) << c.titulo;
    EXPECT_EQ(Titulo_En_Una_Linea(QString::fromUtf8(c.titulo)), QString::fromUtf8(c.en_una_linea)) << c.titulo;
  }
}

}  // namespace
