// Workbooks read back with openpyxl: layout, styles, cell kinds, names.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include "DM_Global_Var.h"
#include "Datos_Exporta.h"
#include "Exporta_Prueba.h"
#include "Genera_Archivos.h"
#include "Genera_Excel.h"

namespace {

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
      for (int c = 0; c < 5; ++c) {
        const QVariant v = q.Valor(f, c);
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
    QJsonValue query;
    QJsonValue memoria;
    const char* tipo_query;
    const char* tipo_memoria;
  } casos[] = {
      {"A9", "31/12/1899", "31/12/1899", "s", "s"},
      {"A10", "1900-01-01T00:00:00", "1900-01-01T00:00:00", "d", "d"},
      {"A11", " ", "30/12/1899", "s", "s"},
      {"A12", " ", "0", "s", "s"},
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
    EXPECT_EQ(c[e.celda].toObject()["v"], e.query) << "query " << e.celda;
    EXPECT_EQ(c[e.celda].toObject()["t"].toString(), e.tipo_query) << "query " << e.celda;
    EXPECT_EQ(cm[e.celda].toObject()["v"], e.memoria) << "memoria " << e.celda;
    EXPECT_EQ(cm[e.celda].toObject()["t"].toString(), e.tipo_memoria) << "memoria " << e.celda;
  }
  EXPECT_EQ(celda("D10")["f"].toString(), "#,##0.00");
  EXPECT_EQ(celda("A9")["f"].toString(), "#,##0.00");
  EXPECT_EQ(celda("A10")["f"].toString(), "mm-dd-yy");
}

TEST_F(PruebaLibroExcel, SoloCamposVisiblesSinTodosLosCampos) {
  TTablaMemoria t;
  Llena_Muestra(t);
  const QString archivo = Genera_Excel_MemTable(TDatos_Tabla_Memoria(t), "Visibles");
  const QJsonObject l = Lee_Libro(archivo);
  EXPECT_EQ(l["combinadas"].toArray().at(0).toString(), "A7:D7");
  EXPECT_FALSE(l["celdas"].toObject().contains("E8"));
}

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
  EXPECT_EQ(l["hojas"].toArray().at(0).toString(), "elegido.xlsx");
  EXPECT_EQ(l["celdas"].toObject()["A7"].toObject()["v"].toString(), "Título-_A-B");
  dialogos->archivos << QString();
  EXPECT_TRUE(Genera_Excel_MemTable(TDatos_Tabla_Memoria(t), "x").isEmpty());
  EXPECT_EQ(Archivos(dir_excel), QStringList{"elegido.xlsx"});
}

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
  };
  for (const auto& c : casos) EXPECT_EQ(Nombre_Hoja_Valido(c.entrada), c.hoja) << c.entrada.toStdString();
}

}  // namespace
