// The descriptor version valid on a date from the cache: found only on a validity date, with the
// exchange-variation exception of that version when the company keeps exceptions by version.
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Memoria_Prueba.h"

namespace {

class DescriptorVigenteMemoria : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    for (const auto& [vig, cupones] : {std::pair{L(2020, 1, 1), 20}, {L(2024, 1, 1), 10}})
      Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, "
                             "FECHA_EMISION, TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, UNIDAD_MON, NRO_CUPONES, "
                             "PERIODO_PAGO, TIPO_VENCIMIENTO, COD_CALC_PAR_D, COD_CALC_TIR_D, TASA_FLOTANTE, "
                             "PERIODO_GRACIA) VALUES ('EMI','BCU','A',%1,%2,5,6,'TAB','UF',%3,6,'UD','PARX','TIRX',"
                             "'N',0)")
                  .arg(vig, L(2020, 1, 1))
                  .arg(cupones));
    Ejecuta(QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, "
                           "Serie, FECHA_VENCIMIENTO) VALUES ('BCUA', 'EMI', 'BCU', 'A', %1)")
                .arg(L(2030, 1, 1)));
    // An exception of the 2024 version only.
    Ejecuta(QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, "
                           "Fecha_Desde, COD_MONEDA_IND, Ptje_Aplica_Reajuste) VALUES ('EMI', 'BCU', 'A', %1, %1, "
                           "'USD', 100)")
                .arg(L(2024, 1, 1)));
  }
  void TearDown() override {
    Reg_Descriptores.Libera();
    Reg_Excepcion_Cambiaria.Libera();
    TPruebaMemoria::TearDown();
  }
};

TEST_F(DescriptorVigenteMemoria, VersionDeLaFechaYSuExcepcion) {
  struct {
    bool por_version;  // company flag "FECHAVIG"
    TFecha fecha;
    bool encontrado;
    double cupones;
    bool variacion;
  } casos[] = {
      {true, F(2024, 1, 1), true, 10, true},
      {true, F(2020, 1, 1), true, 20, false},
      {true, F(2023, 5, 5), false, 0, false},   // not a validity date
      {false, F(2024, 1, 1), true, 10, false},  // without the flag no exception has a version
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString() + (c.por_version ? " FECHAVIG" : ""));
    Descarga_Todas_Las_Tablas();
    Reg_Descriptores.Libera();
    Reg_Excepcion_Cambiaria.Libera();
    Ejecuta(
        c.por_version
            ? QStringLiteral("INSERT OR IGNORE INTO KX_SYS_TRAN_IMPLIC VALUES ('%1', 'FECHAVIG')").arg(sempresa_usuario)
            : QStringLiteral("DELETE FROM KX_SYS_TRAN_IMPLIC"));
    Carga_Descriptores_Mem(F(2024, 6, 1));
    TReg_descriptor d;
    QString titulo, mensaje;
    bool ok = !c.encontrado;
    Lectura_Descriptor_Vigente_Mem("EMI", "BCU", "A", c.fecha, d, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.encontrado) << mensaje.toStdString();
    if (!c.encontrado) continue;
    EXPECT_EQ(d.NRO_CUPONES, c.cupones);
    EXPECT_EQ(d.FECHA_VIG, c.fecha);
    EXPECT_EQ(d.Variacion_Cambiaria, c.variacion);
  }
  // The database reader answers a date between versions with the earlier one.
  TReg_descriptor d;
  QString titulo, mensaje;
  bool ok = false;
  Lectura_Descriptor_Vigente("EMI", "BCU", "A", F(2023, 5, 5), d, titulo, mensaje, ok);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(d.NRO_CUPONES, 20);
}

}  // namespace
