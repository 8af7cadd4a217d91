// Workbooks written under the users' locale (es_CL, where the C library writes "7,2") read back
// with numbers and dates as cells.
#include <clocale>
#include <string>

#include "Datos_Exporta.h"
#include "Exporta_Prueba.h"
#include "Formato.h"
#include "Genera_Excel.h"

namespace {

class PruebaLibroLocale : public TPruebaExporta {
 protected:
  void SetUp() override {
    TPruebaExporta::SetUp();
    previo_ = std::setlocale(LC_ALL, nullptr);
  }
  void TearDown() override {
    std::setlocale(LC_ALL, previo_.c_str());
    Fija_Numeros_C_Biblioteca();
    TPruebaExporta::TearDown();
  }

 private:
  std::string previo_;
};

TEST_F(PruebaLibroLocale, LaPruebaCorreConNumerosC) {
  // As the program does right after its application object is created.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(PruebaLibroLocale, LibroBajoEsClSeLeeDeVuelta) {
  // Qt takes the C library's locale from the environment when the application starts.
  ASSERT_NE(std::setlocale(LC_ALL, "es_CL.UTF-8"), nullptr) << "es_CL.UTF-8 is not generated";
  Fija_Numeros_C_Biblioteca();
  TTablaMemoria t;
  t.Agrega_Campo("Monto", TTipoCampo::Flotante);
  t.Agrega_Campo("Fecha", TTipoCampo::Fecha);
  t.Append();
  t.Fields(0).AsFloat(7.2);
  t.Fields(1).Value(46372.25253188657);  // 2026-12-16 06:03:38
  t.Append();
  t.Fields(0).AsFloat(-1500000.5);
  t.Fields(1).Value(46372.5);
  const TDatos_Tabla_Memoria datos(t);
  for (const QString& archivo : {Genera_Excel_MemTable(datos, "Locale"), Genera_Excel_Tabla(datos, "Locale")}) {
    SCOPED_TRACE(archivo.toStdString());
    ASSERT_FALSE(archivo.isEmpty());
    const QJsonObject celdas = Lee_Libro(archivo)["celdas"].toObject();
    ASSERT_FALSE(celdas.isEmpty());
    EXPECT_EQ(celdas["A9"].toObject()["t"].toString(), "n");
    EXPECT_DOUBLE_EQ(celdas["A9"].toObject()["v"].toDouble(), 7.2);
    EXPECT_DOUBLE_EQ(celdas["A10"].toObject()["v"].toDouble(), -1500000.5);
    EXPECT_EQ(celdas["B9"].toObject()["t"].toString(), "d");
    EXPECT_TRUE(celdas["B9"].toObject()["v"].toString().startsWith("2026-12-16T06:03"))
        << celdas["B9"].toObject()["v"].toString().toStdString();
    EXPECT_EQ(celdas["B10"].toObject()["v"].toString(), "2026-12-16T12:00:00");
  }
}

}  // namespace
