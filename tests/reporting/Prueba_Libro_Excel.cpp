// Workbooks read back with openpyxl: layout, styles, cell kinds, names.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "DM_Global_Var.h"
#include "Datos_Exporta.h"
#include "Exporta_Prueba.h"
#include "Genera_Archivos.h"
#include "Genera_Excel.h"

namespace {

// Exports small datasets to Excel workbooks, reads them back as JSON through Lee_Libro and
// compares cells, styles, names and ranges. Abre_Casos opens a four-row query and Llena_Casos
// copies the same values into a memory table, so the query writer and the memory-table writer are
// judged on one set of data. Globals such as bExporta_Todos_Campos, sExtencion and sDesplegar
// steer the writers and have to be set before the export call. Answers queued in dialogos play the
// user, and aperturas tells which files were opened. The last test checks the cleaning of sheet
// names without a workbook.
class PruebaLibroExcel : public TPruebaExporta {
 protected:
  // Dates before and on 1900-01-01, the zero date and null; Folio and Portfolio texts; amounts.
  static std::vector<TDefCampo> Columnas() {
    std::vector<TDefCampo> c(5);
    c[0] = {"Fecha", TTipoCampo::Fecha, 0, "Fecha"};
    c[1] = {"Folio", TTipoCampo::Texto, 0, "Folio"};
    c[2] = {"Cartera", TTipoCampo::Texto, 0, "Portfolio"};
    c[3] = {"Monto", TTipoCampo::Flotante, 0, "Monto"};
    c[4] = {"Nombre", TTipoCampo::Texto, 0, "Nombre"};
    return c;
  }
  void Abre_Casos(TQuery& q) {
    // These rows land on sheet rows 9 to 12 in this order, and the expected cells address them so:
    // the zero date of the third SELECT is A11 and its null Folio B11. An inserted row shifts
    // those addresses.
    q.SQL.Add(
        "SELECT '1899-12-31 00:00:00.000' AS Fecha, '12A' AS Folio, '123' AS Cartera, 0.0 AS Monto, '' AS Nombre");
    q.SQL.Add("UNION ALL SELECT '1900-01-01 00:00:00.000', '12', 'ABC', 0.5, 'Texto'");
    q.SQL.Add("UNION ALL SELECT '1899-12-30 00:00:00.000', NULL, '7', 1234.5, 'Otro'");
    q.SQL.Add("UNION ALL SELECT NULL, '', '', -2.0, 'Ú'");
    q.Open();
  }
  void Llena_Casos(TTablaMemoria& t) {
    for (const TDefCampo& d : Columnas()) t.Agrega_Campo(d.Nombre, d.Tipo, 0, d.Etiqueta);
    TQuery q;
    Abre_Casos(q);
    for (int f = 0; f < q.RecordCount(); ++f) {
      t.Append();
      // The bound 5 has to match Columnas and the SELECT list, which share one column order.
      for (int c = 0; c < 5; ++c) {
        const QVariant v = q.Valor(f, c);
        // A null is left unassigned, so the field stays as Append made it. Without the skip a null
        // date would reach Desde_Texto_Almacen as an empty string.
        if (v.isNull()) continue;
        if (c == 0)
          t.Fields(c).AsDateTime(TFecha::Desde_Texto_Almacen(v.toString()));
        else
          t.Fields(c).Value(v);
      }
    }
  }
};

TEST_F(PruebaLibroExcel, DisposicionEstilosYClasesDeCelda) {
  TQuery q;
  Abre_Casos(q);
  TTablaMemoria t;
  Llena_Casos(t);
  const TDatos_Consulta consulta(q, Columnas());
  const TDatos_Tabla_Memoria memoria(t);

  const QString a_query = Genera_Excel_Query(consulta, "Cartera Única", true);
  ASSERT_TRUE(QFileInfo::exists(a_query));
  EXPECT_TRUE(QFileInfo(a_query).fileName().startsWith("Cartera_Unica")) << a_query.toStdString();
  EXPECT_TRUE(a_query.endsWith(".XLSX"));
  ASSERT_EQ(aperturas.size(), 1u);
  EXPECT_EQ(aperturas[0].archivo, a_query);
  const QJsonObject l = Lee_Libro(a_query);
  const QJsonObject c = l["celdas"].toObject();
  // An address that was not read gives an empty object, so its comparison fails instead of
  // stopping the test.
  const auto celda = [&c](const char* n) { return c[n].toObject(); };

  EXPECT_EQ(l["combinadas"].toArray().at(0).toString(), "A7:E7");
  EXPECT_EQ(celda("A1")["v"].toString(), "Compañía de Inversión");
  EXPECT_EQ(celda("A3")["v"].toString(), "Av. Providencia 1234");
  EXPECT_EQ(celda("A5")["v"].toString(), "Las Condes - Santiago");
  for (const char* n : {"A1", "A3", "A5"}) {
    EXPECT_TRUE(celda(n)["b"].toBool()) << n;
    EXPECT_EQ(celda(n)["s"].toDouble(), 8) << n;
    EXPECT_EQ(celda(n)["c"].toString(), "FF000080") << n;
  }
  EXPECT_EQ(celda("A7")["v"].toString(), "Cartera Única");
  for (const char* n : {"A7", "A8", "E8"}) {
    EXPECT_TRUE(celda(n)["b"].toBool()) << n;
    EXPECT_EQ(celda(n)["p"].toString(), "solid") << n;
    EXPECT_EQ(celda(n)["r"].toString(), "FFC0C0C0") << n;
    EXPECT_EQ(celda(n)["borde"].toString(), "thin") << n;
    EXPECT_EQ(celda(n)["h"].toString(), "center") << n;
  }
  EXPECT_EQ(celda("C8")["v"].toString(), "Portfolio");
  EXPECT_NEAR(l["anchos"].toObject()["A"].toDouble(), 10, 1) << "10 characters and the padding";

  // Query writer with blank zeros; then the memory-table writer on the same values.
  struct TEsperado {
    const char* celda;
    // QJsonValue compares the type as well as the value: 12 and "12" differ, and an absent cell is
    // Undefined, which does not equal Null.
    QJsonValue query;
    QJsonValue memoria;
    const char* tipo_query;
    const char* tipo_memoria;
  } casos[] = {
      {"A9", "31/12/1899", "31/12/1899", "s", "s"},
      {"A10", "1900-01-01T00:00:00", "1900-01-01T00:00:00", "d", "d"},
      {"A11", " ", "30/12/1899", "s", "s"},
      {"A12", " ", QJsonValue::Null, "s", "n"},  // no date: an empty cell of the date column
      {"B9", "12A", "12A", "s", "s"},
      {"B10", 12, 12, "n", "n"},
      {"B11", 0, 0, "n", "n"},
      {"B12", " ", " ", "s", "s"},
      {"C9", "123", 123, "s", "n"},
      {"C10", "ABC", "ABC", "s", "s"},
      {"C12", " ", " ", "s", "s"},
      {"D9", QJsonValue::Null, 0, "n", "n"},
      {"D10", 0.5, 0.5, "n", "n"},
      {"D12", -2, -2, "n", "n"},
      {"E9", " ", " ", "s", "s"},
      {"E12", "Ú", "Ú", "s", "s"},
  };
  bExporta_Todos_Campos = true;
  const QString a_memoria = Genera_Excel_MemTable(memoria, "Cartera Única");
  const QJsonObject cm = Lee_Libro(a_memoria)["celdas"].toObject();
  for (const TEsperado& e : casos) {
    // Folio '12' (B10) becomes the number 12 in both workbooks, while Cartera '123' (C9), titled
    // Portfolio, stays text in the query workbook and turns into 123 in the other. The amount 0.0
    // (D9) is empty only in the query workbook, which was asked for blank zeros.
    EXPECT_EQ(c[e.celda].toObject()["v"], e.query) << "query " << e.celda;
    EXPECT_EQ(c[e.celda].toObject()["t"].toString(), e.tipo_query) << "query " << e.celda;
    EXPECT_EQ(cm[e.celda].toObject()["v"], e.memoria) << "memoria " << e.celda;
    EXPECT_EQ(cm[e.celda].toObject()["t"].toString(), e.tipo_memoria) << "memoria " << e.celda;
  }
  EXPECT_EQ(celda("D10")["f"].toString(), "#,##0.00");
  EXPECT_EQ(celda("A9")["f"].toString(), "#,##0.00");
  // openpyxl's name for the built-in short date format. A9, before 1900-01-01, is a text cell and
  // keeps the number format instead.
  EXPECT_EQ(celda("A10")["f"].toString(), "mm-dd-yy");
}

// bExporta_Todos_Campos is not set here: the title merged over A7:D7 and the absent E8 show that
// no fifth column was written.
TEST_F(PruebaLibroExcel, SoloCamposVisiblesSinTodosLosCampos) {
  TTablaMemoria t;
  Llena_Muestra(t);
  const QString archivo = Genera_Excel_MemTable(TDatos_Tabla_Memoria(t), "Visibles");
  const QJsonObject l = Lee_Libro(archivo);
  EXPECT_EQ(l["combinadas"].toArray().at(0).toString(), "A7:D7");
  EXPECT_FALSE(l["celdas"].toObject().contains("E8"));
}

// With no rows the sheet ends at the column titles in row 8. The 52-character title is cut to
// Excel's 31 for the sheet name, "Informe_consolidado_de_vencimie", and "xls" in sExtencion still
// yields an .XLSX file.
TEST_F(PruebaLibroExcel, DatasetVacioTituloLargoYExtensionXls) {
  TTablaMemoria t;
  t.Agrega_Campo("A", TTipoCampo::Texto);
  t.Agrega_Campo("B", TTipoCampo::Flotante);
  sExtencion = "xls";
  const QString titulo = "Informe consolidado de vencimientos por cartera 2024";  // 52 characters
  const QString archivo = Genera_Excel_MemTable(TDatos_Tabla_Memoria(t), titulo);
  EXPECT_TRUE(archivo.endsWith(".XLSX")) << archivo.toStdString();
  EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith("Informe_consolidado_"));
  const QJsonObject l = Lee_Libro(archivo);
  EXPECT_EQ(l["hojas"].toArray().at(0).toString(),
            QString("Informe_consolidado_de_vencimientos_por_cartera_2024").left(31));
  EXPECT_EQ(l["max_fila"].toInt(), 8);
  EXPECT_EQ(l["celdas"].toObject()["B8"].toObject()["v"].toString(), "B");
}

TEST_F(PruebaLibroExcel, SinDesplegarElUsuarioEligeYNadaSeAbre) {
  sDesplegar = "NO";
  TTablaMemoria t;
  Llena_Muestra(t);
  dialogos->archivos << dir_excel + "elegido.xls";
  const QString archivo = Genera_Excel_MemTable(TDatos_Tabla_Memoria(t), "Título: A/B");
  EXPECT_EQ(archivo, dir_excel + "elegido.xlsx");
  EXPECT_TRUE(aperturas.empty());
  const QJsonObject l = Lee_Libro(archivo);
  EXPECT_EQ(l["hojas"].toArray().at(0).toString(), "elegido");  // the file's name, not its extension
  // The title cell holds the cleaned text in this mode: ':' and '/' become '-', the space becomes
  // '_' and the accent stays.
  EXPECT_EQ(l["celdas"].toObject()["A7"].toObject()["v"].toString(), "Título-_A-B");
  // An empty answer is a cancelled dialog: the export returns an empty name and leaves no file
  // behind.
  dialogos->archivos << QString();
  EXPECT_TRUE(Genera_Excel_MemTable(TDatos_Tabla_Memoria(t), "x").isEmpty());
  EXPECT_EQ(Archivos(dir_excel), QStringList{"elegido.xlsx"});
}

// Odd values in every writer: each workbook opens in openpyxl and holds what can be held.
// Non-finite numbers are empty cells, characters XML cannot hold are dropped (a NUL no longer
// cuts the text), a text is cut at the cell's 32,767 characters, impossible dates are empty.
TEST_F(PruebaLibroExcel, ValoresExtremosSeLeenDeVuelta) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<QString> textos = {
      QString("a") + QChar(0) + "b",
      QString("x") + QChar(0xFFFE) + QChar(0xFFFF) + "y",
      QString("alto") + QChar(0xD800) + "bajo" + QChar(0xDC00),
      QString("control") + QChar(1) + QChar(0x1F) + QChar(0x0B) + "fin",
      QString("tab\tsalto\nfin"),
      QString(40000, 'L'),
      QString(32766, 'M') + QString::fromUtf8("\xF0\x9F\x98\x80"),  // the pair does not fit
      QString::fromUtf8("\xF0\x9F\x98\x80 emoji"),
      QString("_x0041_ & <tag> \"q\""),
      QString(),
  };
  std::vector<double> numeros = {nan, inf, -inf, 1e308, -1e308, 4.9e-324, -0.0, 9.3e18, 0, 1};
  // Days count from 1899-12-30, so 2 is 1900-01-01 and 2958465 is 9999-12-31. The list holds
  // values just past both ends of the accepted range, 2958466 and -657435.
  std::vector<double> fechas = {nan, inf, 1e300, -1e300, 2958466, 2958465, -657435, -1, 2, 0};
  // And pseudo-random ones from a fixed seed: any bit pattern for the numbers and dates, any
  // mix of odd UTF-16 units for the texts.
  std::mt19937_64 azar(20241003);
  // Units are drawn one by one, so a text can hold a lone surrogate half as well as a valid pair
  // such as 0xD800 followed by 0xDC00.
  const char16_t piezas[] = {0,      1,      8,      0x1F,   0x7F, 0x85, 0xA0, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF,
                             0xE000, 0xFFFD, 0xFFFE, 0xFFFF, u'a', u'Ñ', u' ', u'\t',  u'\n',  u'<',   u'&'};
  for (int i = 0; i < 60; ++i) {
    QString t;
    // The standard fixes this engine's sequence, and reducing it with % keeps the data equal on
    // every library, which the standard distributions do not promise. An added or removed draw
    // changes all the later values.
    const int largo = int(azar() % 40);
    for (int k = 0; k < largo; ++k) t += QChar(piezas[azar() % std::size(piezas)]);
    textos.push_back(t);
    const quint64 bits = azar();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    numeros.push_back(d);
    // Odd turns reuse the raw bit pattern; even turns take a whole day from -3000000 to 2999999,
    // which passes both ends of the date range.
    fechas.push_back(i % 2 ? d : double(qint64(azar() % 6000000) - 3000000));
  }
  // Each list has 10 chosen and 60 drawn values, so n is 70. The modulo in the loops keeps the
  // indexes valid if one list grows.
  const size_t n = std::max({textos.size(), numeros.size(), fechas.size()});
  TTablaMemoria t;
  t.Agrega_Campo("Texto", TTipoCampo::Texto);
  t.Agrega_Campo("Numero", TTipoCampo::Flotante);
  t.Agrega_Campo("Entero", TTipoCampo::Entero);
  t.Agrega_Campo("Fecha", TTipoCampo::Fecha);
  for (size_t i = 0; i < n; ++i) {
    t.Append();
    t.Fields(0).AsString(textos[i % textos.size()]);
    t.Fields(1).AsFloat(numeros[i % numeros.size()]);
    // The integer column gets the same doubles, NaN and 1e308 included, so each writer has to get
    // through them and still leave a readable workbook.
    t.Fields(2).Value(numeros[i % numeros.size()]);
    t.Fields(3).Value(fechas[i % fechas.size()]);  // a number of days
  }
  const TDatos_Tabla_Memoria datos(t);
  bExporta_Todos_Campos = true;
  struct TLibro_Escrito {
    const char* nombre;
    QString archivo;
    int primera_fila;  // 1-based row of the first value
  };
  std::vector<TLibro_Escrito> libros = {
      {"query", Genera_Excel_Query(datos, QString("Título") + QChar(0) + QChar(0xFFFE) + QString(40000, 'T'), false),
       9},
      {"tabla", Genera_Excel_Tabla(datos, "Tabla"), 9},
      {"memoria", Genera_Excel_MemTable(datos, "Memoria"), 9},
  };
  // This writer takes the path from its caller, and its values start at row 7 instead of 9.
  ExportToExcel(dir_excel + "vivo.xlsx", datos, QString("Vivo") + QChar(0xFFFF), TOrigen_Exporta::Tabla_Memoria);
  libros.push_back({"en vivo", dir_excel + "vivo.xlsx", 7});
  for (const TLibro_Escrito& l : libros) {
    SCOPED_TRACE(l.nombre);
    ASSERT_FALSE(l.archivo.isEmpty());
    const QJsonObject celdas = Lee_Libro(l.archivo)["celdas"].toObject();
    ASSERT_FALSE(celdas.isEmpty());
    for (size_t i = 0; i < n; ++i) {
      const QString fila = QString::number(l.primera_fila + int(i));
      SCOPED_TRACE(fila.toStdString());
      const QString texto = celdas["A" + fila].toObject()["v"].toString();
      const QString esperado = Texto_Celda(textos[i % textos.size()]);
      // For an empty text the three Genera writers store one blank, while the live one leaves
      // nothing to read. The empty tenth text is thus " " in A18 of the first three books and ""
      // in A16 of the live one.
      EXPECT_EQ(texto, esperado.isEmpty() && QString(l.nombre) != "en vivo" ? " " : esperado);
      EXPECT_LE(texto.size(), 32767);
      const double numero = numeros[i % numeros.size()];
      const QJsonValue leido = celdas["B" + fila].toObject()["v"];
      if (!std::isfinite(numero)) {
        EXPECT_TRUE(leido.isNull()) << numero;
      } else {
        // The tolerance is relative, about 1e293 for 1e308. For 0 and for 4.9e-324 it comes to 0,
        // which asks for an exact match.
        EXPECT_NEAR(leido.toDouble(), numero, std::fabs(numero) * 1e-15) << numero;
      }
      const double dias = fechas[i % fechas.size()];
      const QJsonObject fecha = celdas["D" + fila].toObject();
      if (!std::isfinite(dias) || dias < -657434 || dias >= 2958466) {
        EXPECT_TRUE(fecha["v"].isNull() || fecha["v"].toString().trimmed().isEmpty() || fecha["v"] == "0") << dias;
      } else if (dias >= 2) {
        // Days from -657434 up to 2 are left unchecked here, since dates before 1900-01-01 may be
        // written as text, as in A9 of the first test.
        EXPECT_EQ(fecha["t"].toString(), "d") << dias;
      }
    }
  }
  // The title loses its two forbidden characters and is still over 40,000 long, so it must be cut
  // exactly at the cell limit.
  EXPECT_EQ(Lee_Libro(libros[0].archivo)["celdas"].toObject()["A7"].toObject()["v"].toString().size(), 32767);
}

// Each character Excel forbids becomes '_', so "]:" gives two; an apostrophe is replaced only at
// the ends, and characters XML cannot hold are dropped. The cut to 31 comes on top: 30 x and "?y"
// make 32 characters, and 30 x and '_' remain.
TEST(NombreHoja, SoloLoQueLaBibliotecaAcepta) {
  const struct {
    QString entrada;
    QString hoja;
  } casos[] = {
      {"a[b]:c*d?e/f\\g", "a_b__c_d_e_f_g"},
      {"'Cartera'", "_Cartera_"},
      {"Mitad'dentro", "Mitad'dentro"},
      {QString(40, 'x'), QString(31, 'x')},
      {QString(30, 'x') + "?y", QString(30, 'x') + "_"},
      {QString("a") + QChar(0) + "b" + QChar(0xFFFE), "ab"},
  };
  for (const auto& c : casos) EXPECT_EQ(Nombre_Hoja_Valido(c.entrada), c.hoja) << c.entrada.toStdString();
}

}  // namespace
