// Remittances on a database the release before schema versions made (its schema and demo data,
// and a remittance it loaded), once the program has opened it.
#include <gtest/gtest.h>

#include <QFile>

#include "Anulacion.h"
#include "Anulacion_Remesas.h"
#include "Busqueda.h"
#include "Carga_Remesas.h"
#include "Esquema.h"
#include "Vencimientos_Prueba.h"

namespace {

class RemesasBaseAnterior : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    if (HasFatalFailure()) return;
    // Remittance 1 as that release loaded it: instalment 21 of loan 503 paid, with its interest,
    // and a detail line without the mark of whether it paid.
    const QString base = Carpeta() + "/anterior.db";
    QString error;
    ASSERT_TRUE(Crea_Base_Anterior(
        base, true,
        {"INSERT INTO KX_TES_EGRING_REMESAS VALUES ('001', 'REMESA', '1', '2024-10-02 09:00:00.000', 'DEMO', "
         "'Remesa_Octubre.csv')",
         "INSERT INTO KX_TES_EGRING_REMESAS_DET VALUES ('001', 'REMESA', '1', 'COMPRA', 503, 1, 21, "
         "'2024-10-01 00:00:00.000')",
         "INSERT INTO KX_TES_EGRING_ADICIONALES VALUES ('001', 'COMPRA', 503, 1, 21, 'INTERESES', "
         "'2024-10-01 00:00:00.000', 2.1, 72000, '1', '2024-10-02 09:00:00.000')",
         "UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 5 WHERE Codigo_Transaccion = 'REMESA'"},
        &error))
        << error.toStdString();
    ASSERT_TRUE(dmBaseDatos->Abre_Local(base, &error)) << error.toStdString();
  }
  TCarga_Remesas carga;
  TAnulacion_Remesas anulacion;
};

TEST_F(RemesasBaseAnterior, LaCargaEscribeSuMarcaYLaRemesaAnteriorSeAnula) {
  // The demo file loads as on a new database: only its line with a bad date is refused.
  const QString archivo = Carpeta() + "/Remesa_Julio.csv";
  ASSERT_TRUE(QFile::copy(Directorio_Scripts_BD() + "/demo/archivos/Remesa_Julio.csv", archivo));
  EXPECT_EQ(carga.Carga(archivo), TResultado_Carga_Remesas::Con_Errores);
  QStringList e;
  for (carga.T_Paradox.First(); !carga.T_Paradox.Eof(); carga.T_Paradox.Next())
    e << carga.T_Paradox.FieldByName("Modulo").AsString() + " | " + carga.T_Paradox.FieldByName("Error").AsString();
  EXPECT_EQ(e, QStringList{"Carga Archivo Remesas, linea: 4 | Fecha de Pago 3/1/2025 no es válida"});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_REMESAS_DET WHERE FOLIO_INTERNO <> '1' AND PAGA_DIVIDENDO = "
                  "'S'"),
            "3");

  // The earlier remittance's line, without a mark, counts as paying: the annulment unpays it.
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    b.Posiciona("Folio_Interno", "1");
    return mrOk;
  });
  dialogos->Guion<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
    p.sCodigo_Motivo = "ERR";
    p.sObservacion = "mal cargada";
    return mrOk;
  });
  anulacion.Abre();
  ASSERT_TRUE(anulacion.Busca());
  EXPECT_TRUE(anulacion.Anula("1")) << dialogos->mensajes.size();
  EXPECT_EQ(Valor("SELECT COALESCE(FECHA_PAGO, 'NULL') || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO FROM "
                  "KX_TES_EGRING WHERE TRANSACCION = 'VCTO' AND FOLIO_INTERNO_OMD = 503 AND NRO_CUPON = 21"),
            "NULL|0.0|0.0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_ADICIONALES WHERE FOLIO_REMESA = '1'"), "0");
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Transaccion = 'REMESA' AND Folio = '1'"), 1);
}

}  // namespace
