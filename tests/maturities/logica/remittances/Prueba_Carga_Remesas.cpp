// The remittance load without its window: each line checked, then written in its own
// transaction onto the instalment's "VCTO" row and the remittance tables.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "DM_Ayuda_Custodios.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Esquema.h"
#include "Fallas_Base_Prueba.h"
#include "Remesas_Prueba.h"

namespace {

// The sample file's two lines, on loan M1's second instalment (due 14/02/2025).
const QString kSolo_Seguro = "0;0;0;0;52245;1.5693;0;0;0;0;0;0";
const QString kCon_Dividendo = "3915;0.1176;1733302;52.0637;72224;2.1694;6658;0.2;0;0;0;0";
const QString kLinea_1 = "Carga Archivo Remesas, linea: ";

class CargaRemesas : public TPruebaRemesas {};

TEST_F(CargaRemesas, SoloSeguroEscribeDetalleYSeguroNegativo) {
  EXPECT_EQ(Carga({Linea(kSolo_Seguro)}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Errores(), QStringList{});
  EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|NULL|11.0|11.0|0.0|0.0|"});
  EXPECT_EQ(Detalle(), QStringList{"001|1|503|2|2025-02-18"});
  EXPECT_EQ(Conceptos(), QStringList{"SEGURO|-1.5693|-52245.0|1"});
  EXPECT_EQ(Pagos_Detalle(), QStringList{"N|0.0|0.0"});
  EXPECT_EQ(Pago("V2"), "/|0.0|0.0|NULL|NULL|NULL");
  EXPECT_EQ(Cabeceras(), QStringList{"001|REMESA|1"});
  EXPECT_EQ(Valor("SELECT USUARIO || '|' || NOMBRE_ARCHIVO || '|' || FECHA_HORA FROM KX_TES_EGRING_REMESAS"),
            sLogin_sistema + "|" + archivo + "|" + dFecha_Hora_Sesion.Texto_Almacen());
  EXPECT_EQ(dFecha_Hora_Sesion.A_QDateTime_Sin_Zona().time().msec(), 0);
  EXPECT_EQ(sFolio_Remesa_Actual, "1");
  EXPECT_EQ(Mensajes(), QStringList{"Carga Finalizada"});
}

TEST_F(CargaRemesas, ConDividendoPagaElVencimientoConSusConceptos) {
  EXPECT_EQ(Carga({Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|2025-02-18|11.0|11.0|52.0637|1733302.0|"});
  // Paid in pesos by a remittance, without an account; the detail keeps what the line paid.
  EXPECT_EQ(Pago("V2"), "/|52.0637|1733302.0|2025-02-18|CLP|R");
  EXPECT_EQ(Pagos_Detalle(), QStringList{"S|52.0637|1733302.0"});
  EXPECT_EQ(Conceptos(),
            (QStringList{"COMISION ADM|-0.2|-6658.0|1", "INTERESES|0.1176|3915.0|1", "SEGURO|2.1694|72224.0|1"}));
  // Each concept carries the instalment, the payment date and the load's time stamp.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_ADICIONALES WHERE EMPRESA = '001' AND TRANSACCION_OMD = "
                  "'COMPRA' AND FOLIO_INTERNO_OMD = 503 AND ITEM_OMD = 1 AND NRO_CUPON = 2 AND FECHA_PAGO = '" +
                  F(2025, 2, 18) + "' AND FECHA_HORA = '" + dFecha_Hora_Sesion.Texto_Almacen() + "'"),
            "3");
}

TEST_F(CargaRemesas, LaMismaLineaDosVecesAcumulaInteresesYReemplazaElResto) {
  EXPECT_EQ(Carga({Linea(kCon_Dividendo), Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|2025-02-18|11.0|11.0|52.0637|1733302.0|"});
  EXPECT_EQ(Detalle(), (QStringList{"001|1|503|2|2025-02-18", "001|1|503|2|2025-02-18"}));
  EXPECT_EQ(Conceptos(), (QStringList{"COMISION ADM|-0.2|-6658.0|1", "INTERESES|0.1176|3915.0|1",
                                      "INTERESES|0.1176|3915.0|1", "SEGURO|2.1694|72224.0|1"}));
  // The withheld insurance of an unpaid instalment and the returned one of the paid keep apart.
  EXPECT_EQ(Carga({Linea(kSolo_Seguro)}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Conceptos(),
            (QStringList{"COMISION ADM|-0.2|-6658.0|1", "INTERESES|0.1176|3915.0|1", "INTERESES|0.1176|3915.0|1",
                         "SEGURO|-1.5693|-52245.0|2", "SEGURO|2.1694|72224.0|1"}));
  EXPECT_EQ(Cabeceras(), (QStringList{"001|REMESA|1", "001|REMESA|2"}));
}

TEST_F(CargaRemesas, CadaCambioDeEmpresaTomaUnFolioYUnaCabecera) {
  Planta_Prestamo("601", "MB", "002");
  EXPECT_EQ(Carga({Linea(kSolo_Seguro), Linea(kSolo_Seguro, "2", "MB"), Linea(kSolo_Seguro)}),
            TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Cabeceras(), (QStringList{"001|REMESA|1", "002|REMESA|1", "001|REMESA|2"}));
  EXPECT_EQ(Detalle(), (QStringList{"001|1|503|2|2025-02-18", "002|1|601|2|2025-02-18", "001|2|503|2|2025-02-18"}));
  EXPECT_EQ(sEmpresa_Remesa_Actual + "/" + sFolio_Remesa_Actual, "001/2");
}

TEST_F(CargaRemesas, ElPrestamoEsLaOperacionVigenteDeMayorFolio) {
  Planta_Prestamo("99", "M2");
  Planta_Prestamo("100", "M2");
  const struct {
    const char* nombre;
    QString prepara;
    QString folio;
  } casos[] = {
      {"100 es mayor que 99 como número", {}, "100"},
      {"la anulada no cuenta",
       "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'COMPRA', '100', 'I')",
       "99"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta("DELETE FROM KX_TES_EGRING_REMESAS_DET");
    if (!c.prepara.isEmpty()) Ejecuta(c.prepara);
    EXPECT_EQ(Carga({Linea(kSolo_Seguro, "2", "M2")}), TResultado_Carga_Remesas::Finalizado);
    EXPECT_EQ(Valor("SELECT CAST(FOLIO_INTERNO_OMD AS INT) FROM KX_TES_EGRING_REMESAS_DET"), c.folio);
  }
}

// The third instalment (due Saturday 15/03/2025) has no "VCTO" row: the load writes it.
TEST_F(CargaRemesas, SinFilaDeVencimientoLaCreaConvirtiendoElDiaHabil) {
  calendario["BONO-A"][2].dFecha = TFecha::Desde(2025, 3, 15);
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 17) + "', 'UF', 'BC', 'CLP', 38150, NULL)");
  const QString pagado = "0;0;4000;0.1;0;0;0;0;0;0;0;0";
  EXPECT_EQ(Carga({Linea(pagado, "3", "M1", "15/03/2025", "20/03/2025")}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Errores(), QStringList{});
  // 1000 nominal, base 100: interest 10, amortization 100, balance 700; 110 UF at Monday's UF.
  EXPECT_EQ(
      Valor("SELECT EMPRESA || '|' || FOLIO_INTERNO || '|' || TIPO_MOVIMIENTO || '|' || CARTERA || '|' || "
            "MONEDA_CARTERA || '|' || FECHA_MOV || '|' || INTERESES_UM || '|' || AMORTIZACION_UM || '|' || "
            "SALDO_INSOLUTO || '|' || VALOR_NOMINAL || '|' || MONTO_UM_MOVIMIENTO || '|' || MONTO_MC_MOVIMIENTO || "
            "'|' || DIF_VENCIMIENTO_UM || '|' || NEMOTECNICO || '|' || FECHA_PAGO || '|' || MONTO_UM_PAGADO || '|' "
            "|| MONTO_MC_PAGADO || '|' || FECHA_EMISION_PAGO || '|' || TRANSACCION_OMD || '|' || "
            "CAST(FOLIO_INTERNO_OMD AS INT) || '|' || ITEM_OMD || '|' || NRO_CUPON FROM KX_TES_EGRING WHERE "
            "NRO_CUPON = 3"),
      "001|1|I|CUI|CLP|2025-03-15 00:00:00.000|10.0|100.0|700.0|1000.0|110.0|4196500.0|0.0|BONO-A|"
      "2025-03-20 00:00:00.000|0.1|4000.0|1899-12-30 00:00:00.000|COMPRA|503|1|3");
  EXPECT_EQ(Pago("1"), "/|0.1|4000.0|2025-03-20|CLP|R");
  EXPECT_EQ(Folio_Actual(), 2);

  // Without a value on Monday, a payment date before it converts the amount.
  Ejecuta({"DELETE FROM KX_TES_EGRING WHERE NRO_CUPON = 3",
           "DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = '" + F(2025, 3, 17) + "'"});
  EXPECT_EQ(Carga({Linea(pagado, "3", "M1", "15/03/2025", "14/03/2025")}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Valor("SELECT MONTO_MC_MOVIMIENTO FROM KX_TES_EGRING WHERE NRO_CUPON = 3"), "4191000");
  // Paid after Monday, nothing converts: the conversion's own message lists the line.
  Ejecuta("DELETE FROM KX_TES_EGRING WHERE NRO_CUPON = 3");
  EXPECT_EQ(Carga({Linea(pagado, "3", "M1", "15/03/2025", "20/03/2025")}), TResultado_Carga_Remesas::Con_Errores);
  EXPECT_EQ(Errores().size(), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE NRO_CUPON = 3"), "0");
  EXPECT_EQ(Detalle().size(), 2);  // the refused line wrote no detail row
}

// The stock of the new row: the item's nominal less what was sold of it by the due date.
TEST_F(CargaRemesas, LaFilaNuevaSeCalculaSobreElNominalNoVendido) {
  const auto venta = [&](const QString& folio, double nominal, const QString& fecha) {
    Ejecuta(
        {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion) VALUES ('001', "
         "'VENTA', " +
             folio + ", 'CUI', '" + fecha + "')",
         "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Valor_Nominal, "
         "Empresa_Rel, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel) VALUES ('001', 'VENTA', " +
             folio + ", 1, " + QString::number(nominal) + ", '001', 'COMPRA', 503, 1)"});
  };
  const struct {
    const char* nombre;
    std::function<void()> prepara;
    QString monto_um;
  } casos[] = {
      {"sin ventas", [] {}, "110"},
      {"400 vendidos antes del vencimiento", [&] { venta("700", 400, F(2025, 3, 1)); }, "66"},
      {"la venta anulada no cuenta",
       [&] {
         venta("700", 400, F(2025, 3, 1));
         Ejecuta(
             "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'VENTA', "
             "'700', 'I')");
       },
       "110"},
      {"vendida después del vencimiento", [&] { venta("700", 400, F(2025, 3, 20)); }, "110"},
      {"todo vendido", [&] { venta("700", 1000, F(2025, 3, 1)); }, "<sin fila>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta({"DELETE FROM KX_TES_EGRING WHERE NRO_CUPON = 3", "DELETE FROM KX_TRA_OMD WHERE Transaccion = 'VENTA'",
             "DELETE FROM KX_TRA_OMD_DET_RF WHERE Transaccion = 'VENTA'", "DELETE FROM KX_CTR_ANULACION"});
    c.prepara();
    Carga({Linea("0;0;4000;0.1;0;0;0;0;0;0;0;0", "3", "M1", "14/03/2025", "14/03/2025")});
    EXPECT_EQ(Valor("SELECT MONTO_UM_MOVIMIENTO FROM KX_TES_EGRING WHERE NRO_CUPON = 3"), c.monto_um);
    if (c.monto_um == "<sin fila>") {
      EXPECT_EQ(Errores(), QStringList{"Carga Archivo Remesas (Codigo Externo: M1) | No se encontro stock vigente "
                                       "al 14/03/2025 folio: 503-1"});
    }
  }
}

// Lines refused before any write: each leaves every table as it was.
TEST_F(CargaRemesas, LineasRechazadasNoEscribenNada) {
  const QString m1 = "Carga Archivo Remesas (Codigo Externo: M1) | ";
  const QString pagado = "0;0;4000;0.1;0;0;0;0;0;0;0;0";
  const QString folio =
      "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', '%1', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)";
  const struct {
    const char* nombre;
    QString linea;
    std::function<void()> prepara;
    QString error;
    QString deshace = {};
  } casos[] = {
      {"mes de corte distinto",
       Linea(kCon_Dividendo, "2", "M1", "14/03/2025"),
       {},
       m1 + "Mes y año de la fecha de corte 03/2025 son distintos al mes año de la fecha de vencimiento 02/2025 del "
            "Nemotecnico: BONO-A cupón 2"},
      {"cupón 0",
       Linea(kCon_Dividendo, "0"),
       {},
       m1 + "Cupón 0 no existe en tabla de desarrollo del Nemotecnico: BONO-A"},
      {"cupón más allá de la tabla",
       Linea(kCon_Dividendo, "6"),
       {},
       m1 + "Cupón 6 no existe en tabla de desarrollo del Nemotecnico: BONO-A"},
      {"código desconocido",
       Linea(kCon_Dividendo, "2", "MX"),
       {},
       "Carga Archivo Remesas | Código Externo Mutuo MX no existe"},
      {"sin tabla de desarrollo", Linea(kCon_Dividendo), [&] { calendario.remove("BONO-A"); },
       "Carga Tabla | Sin tabla para BONO-A - Nemotecnico: BONO-A cupón 2"},
      {"base de conversión que redondea a cero", Linea(pagado, "3", "M1", "14/03/2025", "14/03/2025"),
       [&] { bases["BONO-A"] = 0.4; }, m1 + "Base de conversión cero en descriptor del Nemotecnico: BONO-A"},
      {"sin folio de vencimientos", Linea(pagado, "3", "M1", "14/03/2025", "14/03/2025"),
       [&] { Ejecuta("DELETE FROM KX_SYS_FOLIOS_DET WHERE Codigo_Transaccion = 'VCTO'"); },
       "Foliación | No existe definición para folio de Vencimientos (VCTO). Para empresa: 001.", folio.arg("VCTO")},
      {"sin folio de remesas", Linea(kSolo_Seguro),
       [&] { Ejecuta("DELETE FROM KX_SYS_FOLIOS_DET WHERE Codigo_Transaccion = 'REMESA'"); },
       "Carga Archivo Remesas | No se encuentro definición vigente para folio 001 - REMESA Folio Actual es NULO "
       "Avise al administrador del sistema",
       folio.arg("REMESA")},
      // The counter's own refusal is the line's error, not a box inside the line's transaction.
      {"folio de remesas fuera de rango", Linea(kSolo_Seguro),
       [&] {
         Ejecuta("UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = Folio_Actual - 1 WHERE Codigo_Transaccion = 'REMESA'");
       },
       "Carga Archivo Remesas | No se encontró definición vigente para folio Para: 001 - REMESA - I -   Folio supero "
       "rango definido Avise al administrador del sistema",
       "UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = NULL"},
      {"operación sin descriptor", Linea(kCon_Dividendo), [&] { Ejecuta("DELETE FROM KX_FIN_DESCRIPTOR"); },
       m1 + "No se encontro OMD vigente al 18/02/2025 folio: 503-1"},
  };
  const auto libro = calendario;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.prepara) c.prepara();
    EXPECT_EQ(Carga({c.linea}), TResultado_Carga_Remesas::Con_Errores);
    EXPECT_EQ(Errores(), QStringList{c.error});
    EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|NULL|11.0|11.0|0.0|0.0|"});
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING"), "1");
    EXPECT_EQ(Detalle(), QStringList{});
    EXPECT_EQ(Conceptos(), QStringList{});
    EXPECT_EQ(Cabeceras(), QStringList{});
    calendario = libro;
    bases.clear();
    if (!c.deshace.isEmpty()) Ejecuta(c.deshace);
  }
}

// An instalment that a current settlement paid (its link naming the flow whole, or written before
// links did) is refused as a line error: the settlement's payment, bank included, stays as it
// was and nothing of the line is written. Once the settlement is annulled the line pays it.
TEST_F(CargaRemesas, UnaCuotaDeUnaLiquidacionVigenteSeRechazaYConservaSuPago) {
  const QString sLiga =
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA, MONEDA_CARTERA_EGRING, "
      "TRANSACCION_OMD_EGRING, FOLIO_INTERNO_OMD_EGRING, ITEM_OMD_EGRING, NRO_CUPON_EGRING, FECHA_MOV_EGRING) "
      "SELECT EMPRESA, CARTERA, 'LIQTES', '7', TRANSACCION, FOLIO_INTERNO, NEMOTECNICO, TIPO_MOVIMIENTO, '" +
      F(2025, 2, 15) + "', %1 FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'";
  const struct {
    const char* nombre;
    QString liga;
  } casos[] = {
      {"liga con el flujo entero",
       sLiga.arg("MONEDA_CARTERA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_MOV")},
      {"liga anterior sin la identidad del flujo", sLiga.arg("NULL, NULL, NULL, NULL, NULL, NULL")},
  };
  const QString sLiquidada = "V2|2025-02-14|2025-02-15|11.0|11.0|11.0|418000.0|BANCO1";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta({"DELETE FROM KX_TES_EGRING_LIQUIDACION", "DELETE FROM KX_CTR_ANULACION",
             "UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 2, 15) +
                 "', MONTO_UM_PAGADO = 11, MONTO_MC_PAGADO = 418000, CODIGO_BANCO = 'BANCO1', CUENTA_BANCO = 'CTA' "
                 "WHERE FOLIO_INTERNO = 'V2'",
             c.liga});
    ASSERT_EQ(Filas_Clave("503"), QStringList{sLiquidada});
    EXPECT_EQ(Carga({Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Con_Errores);
    EXPECT_EQ(Errores(), QStringList{"Carga Archivo Remesas (Codigo Externo: M1) | Dividendo 2 del mutuo M1 (folio: "
                                     "503-1) está pagado por una liquidación vigente: anule la liquidación en "
                                     "Liquidaciones antes de cargar esta línea"});
    EXPECT_EQ(Filas_Clave("503"), QStringList{sLiquidada});
    EXPECT_EQ(Valor("SELECT CUENTA_BANCO FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'"), "CTA");
    EXPECT_EQ(Detalle(), QStringList{});
    EXPECT_EQ(Conceptos(), QStringList{});
    EXPECT_EQ(Cabeceras(), QStringList{});
  }
  // The settlement annulled and its payment undone, the same line pays the instalment.
  Ejecuta(
      {"INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'LIQTES', '7', "
       "'I')",
       "UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0, CODIGO_BANCO = '', "
       "CUENTA_BANCO = '' WHERE FOLIO_INTERNO = 'V2'"});
  EXPECT_EQ(Carga({Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|2025-02-18|11.0|11.0|52.0637|1733302.0|"});
}

// The line pays its instalment in pesos: a flow whose MC is in another currency (and no account
// in pesos) is refused as a line error, the flow untouched, never paid pesos counted as dollars.
TEST_F(CargaRemesas, UnaCuotaEnOtraMonedaSeRechazaSinTocarElFlujo) {
  Ejecuta("UPDATE KX_TES_EGRING SET MONEDA_CARTERA = 'USD' WHERE FOLIO_INTERNO = 'V2'");
  EXPECT_EQ(Carga({Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Con_Errores);
  const QStringList e = Errores();
  ASSERT_EQ(e.size(), 1);
  EXPECT_TRUE(e[0].contains("Dividendo 2 del mutuo M1 (folio: 503-1) no se pagó en ")) << e[0].toStdString();
  EXPECT_TRUE(e[0].contains("es en USD")) << e[0].toStdString();
  EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|NULL|11.0|11.0|0.0|0.0|"});
  EXPECT_EQ(Detalle(), QStringList{});
}

// The flow's account decides the currency of its pesos only under "MOVTO_CAJA": elsewhere a row
// that keeps a dollar account takes the line's pesos in pesos; under it the line is refused.
TEST_F(CargaRemesas, LaCuentaDelFlujoDecideLaMonedaSoloConMovtoCaja) {
  TdmAyuda_Custodios custodios;  // the account's currency
  dmAyuda_Custodios = &custodios;
  const std::shared_ptr<void> suelta(nullptr, [](void*) { dmAyuda_Custodios = nullptr; });
  Ejecuta(
      {"INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
       "Moneda) VALUES ('001', 'BCO', 'BANCO2', 'CTA-USD', '" +
           F(2000, 1, 1) + "', 'USD')",
       "UPDATE KX_TES_EGRING SET CODIGO_BANCO = 'BANCO2', CUENTA_BANCO = 'CTA-USD' WHERE FOLIO_INTERNO = 'V2'"});
  const auto pago = [this] {
    return Valor(
        "SELECT COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || MONTO_MC_PAGADO || '|' || "
        "COALESCE(MONEDA_MC_PAGADO, '') || '|' || CODIGO_BANCO || '/' || CUENTA_BANCO FROM KX_TES_EGRING "
        "WHERE FOLIO_INTERNO = 'V2'");
  };
  EXPECT_EQ(Carga({Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(pago(), "2025-02-18|1733302.0|CLP|BANCO2/CTA-USD");

  Ejecuta({"DELETE FROM KX_TES_EGRING_REMESAS_DET",
           "UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0, "
           "MONEDA_MC_PAGADO = NULL, ORIGEN_PAGO = NULL WHERE FOLIO_INTERNO = 'V2'",
           "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MOVTO_CAJA')"});
  Carga_Tran_Implic_Mem();
  EXPECT_EQ(Carga({Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Con_Errores);
  const QStringList e = Errores();
  ASSERT_EQ(e.size(), 1);
  EXPECT_TRUE(e[0].contains("el pago (BANCO2/CTA-USD) es en USD")) << e[0].toStdString();
  EXPECT_EQ(pago(), "NULL|0.0||BANCO2/CTA-USD");
}

// The payment writer's own refusals are line errors that write nothing of the line: a peso amount
// with decimals the peso does not have (on the flow there, or on the one the load would create),
// and a flow whose identity finds two rows.
TEST_F(CargaRemesas, LoQueElEscritorRechazaEsUnErrorDeLaLinea) {
  const QString m1 = "Carga Archivo Remesas (Codigo Externo: M1) | Dividendo ";
  const QString decimales = "no se pagó en CLP: el monto MC 4000.5 tiene más decimales que los de su moneda (CLP)";
  const struct {
    const char* nombre;
    QString linea;
    QString prepara;
    QString error;
  } casos[] = {
      {"decimales en el flujo",
       Linea("0;0;4000.5;0.1;0;0;0;0;0;0;0;0"),
       {},
       m1 + "2 del mutuo M1 (folio: 503-1) " + decimales},
      {"decimales en el flujo nuevo",
       Linea("0;0;4000.5;0.1;0;0;0;0;0;0;0;0", "3", "M1", "14/03/2025", "14/03/2025"),
       {},
       m1 + "3 del mutuo M1 (folio: 503-1) " + decimales},
      {"flujo repetido", Linea(kCon_Dividendo),
       "INSERT INTO KX_TES_EGRING SELECT * FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'",
       m1 + "2 del mutuo M1 (folio: 503-1) identifica 2 registros de KX_TES_EGRING: avise al administrador del "
            "sistema"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (!c.prepara.isEmpty()) Ejecuta(c.prepara);
    const QStringList antes = Filas_Clave("503");
    EXPECT_EQ(Carga({c.linea}), TResultado_Carga_Remesas::Con_Errores);
    EXPECT_EQ(Errores(), QStringList{c.error});
    EXPECT_EQ(Filas_Clave("503"), antes);
    EXPECT_EQ(Folio_Actual(), 1);
    EXPECT_EQ(Detalle(), QStringList{});
    EXPECT_EQ(Conceptos(), QStringList{});
  }
}

// The loan's table is built once per load for the same item inputs and valuation date.
TEST_F(CargaRemesas, LaTablaSeCargaUnaVezPorFechaDeValorizacion) {
  Planta_Prestamo("504", "M4");
  EXPECT_EQ(Carga({Linea(kSolo_Seguro), Linea(kSolo_Seguro, "2", "M4"),
                   Linea(kSolo_Seguro, "2", "M1", "14/02/2025", "19/02/2025")}),
            TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(cargadas, (QStringList{"BONO-A", "BONO-A"}));
  // A new load starts without them; a table that fails is not kept.
  cargadas.clear();
  calendario.remove("BONO-A");
  EXPECT_EQ(Carga({Linea(kSolo_Seguro), Linea(kSolo_Seguro)}), TResultado_Carga_Remesas::Con_Errores);
  EXPECT_EQ(cargadas, (QStringList{"BONO-A", "BONO-A"}));
}

// The close that refuses a line is the loan's company's, whatever the user's company.
TEST_F(CargaRemesas, CierreDeLaEmpresaDelPrestamo) {
  Planta_Prestamo("601", "MB", "002");
  Ejecuta(
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('002', ' ', 'TESORE', '" +
      F(2025, 2, 28) + "', 'VIGENTE')");
  EXPECT_EQ(Carga({Linea(kSolo_Seguro, "2", "MB"), Linea(kSolo_Seguro)}), TResultado_Carga_Remesas::Con_Errores);
  EXPECT_EQ(Errores(), QStringList{kLinea_1 + "1 | Cierre Contable detectado a fecha: 18/02/2025, avisar al "
                                              "administrador del sistema "});
  EXPECT_EQ(Detalle(), QStringList{"001|1|503|2|2025-02-18"});
}

// A database error inside a line rolls the whole line back and the load goes on.
TEST_F(CargaRemesas, UnErrorDeLaBaseDeshaceSoloSuLinea) {
  Ejecuta(
      "CREATE TRIGGER T_Falla BEFORE INSERT ON KX_TES_EGRING_ADICIONALES WHEN NEW.NRO_CUPON = 3 BEGIN SELECT "
      "RAISE(ABORT, 'concepto rechazado'); END");
  int avances = 0, eventos = 0, resumenes = 0;
  carga.Avance = [&](const QString&, int, int) { ++avances; };
  carga.Procesa_Eventos = [&] {
    ++eventos;
    EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  };
  carga.Muestra_Resumen = [&] { ++resumenes; };
  EXPECT_EQ(Carga({Linea(kSolo_Seguro), Linea(kSolo_Seguro, "3", "M1", "14/03/2025"),
                   Linea(kSolo_Seguro, "4", "M1", "15/04/2025")}),
            TResultado_Carga_Remesas::Con_Errores);
  const QStringList e = Errores();
  ASSERT_EQ(e.size(), 1);
  EXPECT_TRUE(e[0].startsWith(kLinea_1 + "2 | ")) << e[0].toStdString();
  EXPECT_TRUE(e[0].contains("concepto rechazado")) << e[0].toStdString();
  EXPECT_EQ(Detalle(), (QStringList{"001|1|503|2|2025-02-18", "001|1|503|4|2025-02-18"}));
  EXPECT_EQ(Conceptos(), (QStringList{"SEGURO|-1.5693|-52245.0|1", "SEGURO|-1.5693|-52245.0|1"}));
  EXPECT_EQ(Cabeceras(), QStringList{"001|REMESA|1"});
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(avances, 3);
  EXPECT_EQ(eventos, 3);
  EXPECT_EQ(resumenes, 1);
  EXPECT_FALSE(carga.En_Proceso());
  EXPECT_EQ(Mensajes(), QStringList{"Carga Finalizada con Errores"});
}

// A full database fails every line after the first that meets it: the load stops there with
// one box, the lines before it stay written and the error file holds the stopped line.
TEST_F(CargaRemesas, ConElDiscoLlenoSeDetieneEnLaPrimeraLineaConUnaCaja) {
  QStringList lineas;
  for (int i = 0; i < 400; ++i) lineas << Linea(kSolo_Seguro);
  Escribe(lineas);
  Ejecuta("PRAGMA max_page_count = " + QString::number(Valor("PRAGMA page_count").toInt() + 2));
  int listas = 0, resumenes = 0;
  carga.Muestra_Errores = [&] { ++listas; };
  carga.Muestra_Resumen = [&] { ++resumenes; };
  EXPECT_EQ(carga.Carga(archivo), TResultado_Carga_Remesas::Interrumpido);
  const int grabadas = carga.Lineas_Grabadas();
  EXPECT_GT(grabadas, 0);
  EXPECT_LT(grabadas, 400);
  EXPECT_EQ(Detalle().size(), grabadas);
  EXPECT_EQ(carga.Lineas_Leidas(), grabadas + 1);
  const QStringList cajas = Mensajes();
  ASSERT_EQ(cajas.size(), 1) << cajas.join(" / ").toStdString();
  EXPECT_TRUE(cajas[0].startsWith("Carga interrumpida en la línea " + QString::number(grabadas + 1) + ".\n"))
      << cajas[0].toStdString();
  EXPECT_TRUE(cajas[0].contains("El disco está lleno")) << cajas[0].toStdString();
  EXPECT_TRUE(cajas[0].endsWith("Líneas grabadas: " + QString::number(grabadas))) << cajas[0].toStdString();
  EXPECT_EQ(listas, 0);
  EXPECT_EQ(resumenes, 0);
  ASSERT_EQ(Errores().size(), 1);
  EXPECT_TRUE(Errores()[0].startsWith(kLinea_1 + QString::number(grabadas + 1) + " | ")) << Errores()[0].toStdString();
  QFile f(carga.Archivo_Errores());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count("\r\n"), 1);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_FALSE(carga.En_Proceso());
}

// A failure of the database itself met at the third line (the disk full, another copy writing,
// a read-only database, a column the load writes missing) would fail every line after it too:
// the load stops there with one box that names it and the two lines written, which stay.
class CargaRemesasFallaBase : public CargaRemesas, public ::testing::WithParamInterface<TCaso_Falla_Base> {};

TEST_P(CargaRemesasFallaBase, SeDetieneEnLaLineaQueLaEncuentra) {
  QStringList lineas;
  for (int i = 0; i < 40; ++i) lineas << Linea(kSolo_Seguro);
  Escribe(lineas);
  TFalla_Base_Prueba falla(GetParam().falla, Archivo_BD(), "KX_TES_EGRING_REMESAS_DET", "PAGA_DIVIDENDO");
  int listas = 0, resumenes = 0;
  carga.Muestra_Errores = [&] { ++listas; };
  carga.Muestra_Resumen = [&] { ++resumenes; };
  carga.Procesa_Eventos = [&] {
    if (carga.Lineas_Leidas() == 3) falla.Provoca();
  };
  EXPECT_EQ(carga.Carga(archivo), TResultado_Carga_Remesas::Interrumpido);
  EXPECT_EQ(carga.Lineas_Leidas(), 3);
  EXPECT_EQ(carga.Lineas_Grabadas(), 2);
  const QStringList cajas = Mensajes();
  ASSERT_EQ(cajas.size(), 1) << cajas.join(" / ").toStdString();
  EXPECT_TRUE(cajas[0].startsWith("Carga interrumpida en la línea 3.\n")) << cajas[0].toStdString();
  EXPECT_TRUE(cajas[0].contains(falla.Causa(), Qt::CaseInsensitive)) << cajas[0].toStdString();
  EXPECT_TRUE(cajas[0].endsWith("\nLíneas grabadas: 2")) << cajas[0].toStdString();
  EXPECT_EQ(listas, 0);
  EXPECT_EQ(resumenes, 0);
  // Only the stopped line is listed.
  const QStringList e = Errores();
  ASSERT_EQ(e.size(), 1) << e.join(" / ").toStdString();
  EXPECT_TRUE(e[0].startsWith(kLinea_1 + "3 | ")) << e[0].toStdString();
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_FALSE(carga.En_Proceso());
  falla.Deshace();
  EXPECT_EQ(Detalle(), (QStringList{"001|1|503|2|2025-02-18", "001|1|503|2|2025-02-18"}));
  EXPECT_EQ(Conceptos(), QStringList{"SEGURO|-1.5693|-52245.0|1"});
}

INSTANTIATE_TEST_SUITE_P(Fallas, CargaRemesasFallaBase, ::testing::ValuesIn(kCasos_Falla_Base),
                         [](const auto& i) { return std::string(i.param.nombre); });

// The error file is there, empty, while the first line loads; lines ended by CR alone count.
TEST_F(CargaRemesas, ElArchivoDeErroresSeCreaVacioAlEmpezar) {
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write((Linea(kSolo_Seguro) + "\r" + Linea(kSolo_Seguro, "3", "M1", "14/03/2025") + "\r").toLatin1());
  f.close();
  QList<qint64> tamanos;
  carga.Procesa_Eventos = [&] {
    const QFileInfo fi(carga.Archivo_Errores());
    tamanos << (fi.exists() ? fi.size() : -1);
  };
  EXPECT_EQ(carga.Carga(archivo), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(tamanos, (QList<qint64>{0, 0}));
  EXPECT_EQ(Detalle(), (QStringList{"001|1|503|2|2025-02-18", "001|1|503|3|2025-02-18"}));
}

TEST_F(CargaRemesas, ErroresDeLineaConSuNumeroYSuFilaEnElArchivoDeErrores) {
  int listas = 0;
  carga.Muestra_Errores = [&] { ++listas; };
  QStringList avance;
  carga.Avance = [&](const QString& s, int, int) { avance << s; };
  EXPECT_EQ(Carga({Linea(kSolo_Seguro), "   ", "M1;x;14/02/2025;18/02/2025;0;0;0;0;0;0;0;0;0;0;0;0"}),
            TResultado_Carga_Remesas::Con_Errores);
  EXPECT_EQ(Errores(), (QStringList{kLinea_1 + "2 | Número Dividendo x no es válido",
                                    kLinea_1 + "2 | Debe ingresar al menos un valor para mutuo: M1, dividendo: 0"}));
  EXPECT_EQ(avance, (QStringList{"Registros Leidos : 1 de 3", "Registros Leidos : 2 de 3"}));
  EXPECT_EQ(listas, 1);
  // One row per error, in the system's code page.
  EXPECT_EQ(QFileInfo(carga.Archivo_Errores()).fileName(),
            "remesa Err " + dFecha_Hora_Sesion.A_QDateTime_Sin_Zona().toString("dd_MM_yyyy HH_mm_ss") + ".csv");
  QFile f(carga.Archivo_Errores());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray fila =
      "M1;x;14/02/2025;18/02/2025;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;"
      "0.0000;0.0000;0.0000\r\n";
  EXPECT_EQ(f.readAll(), fila + fila);
}

// Malformed files: every error is a line error, nothing is written, the load ends.
TEST_F(CargaRemesas, ArchivosMalformadosDanSoloErroresDeLinea) {
  static const char kNul[] = "M1;2\0;14/02/2025\r18/02/2025;\0\0\r\n;;;;\n";
  QByteArray basura;
  QRandomGenerator azar(35);
  for (int i = 0; i < 4000; ++i) basura += char(azar.bounded(256));
  const std::pair<const char*, QByteArray> casos[] = {
      {"bytes al azar", basura},
      {"NUL y CR sueltos", QByteArray(kNul, sizeof(kNul) - 1)},
      {"línea de 300 campos", QByteArray(";").repeated(300)},
      {"línea muy larga", QByteArray(100000, 'x')},
      {"UTF-8 inválido con marca de orden", QByteArray("\xEF\xBB\xBF\xC3(;\xFF;\xFE\xFE")},
      {"solo separadores y comillas", "\"\";\t\t;\"\r\n\t\r\n;;;;;;;;;;;;;;;;"},
  };
  for (const auto& [nombre, bytes] : casos) {
    SCOPED_TRACE(nombre);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    const TResultado_Carga_Remesas r = carga.Carga(archivo);
    EXPECT_NE(r, TResultado_Carga_Remesas::Rechazado);
    EXPECT_FALSE(carga.En_Proceso());
    for (const QString& e : Errores()) EXPECT_TRUE(e.startsWith(kLinea_1)) << e.toStdString();
    EXPECT_EQ(Detalle(), QStringList{});
    EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|NULL|11.0|11.0|0.0|0.0|"});
  }
}

TEST_F(CargaRemesas, FallasDelArchivoNoCarganNada) {
  EXPECT_EQ(carga.Carga("  "), TResultado_Carga_Remesas::Rechazado);
  EXPECT_EQ(carga.Foco(), "FilenameEdit1");
  EXPECT_EQ(carga.Carga(Carpeta() + "/no.csv"), TResultado_Carga_Remesas::Rechazado);
  ASSERT_FALSE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().titulo, kCaption_Carga_Remesas);
  EXPECT_EQ(Mensajes(),
            (QStringList{"Debe ingresar Archivo de Lectura", "No se encontro archivo: " + Carpeta() + "/no.csv"}));
  // An empty file: the error file is made empty, and the summary follows.
  int resumenes = 0;
  carga.Muestra_Resumen = [&] { ++resumenes; };
  EXPECT_EQ(Carga({}), TResultado_Carga_Remesas::Finalizado);
  EXPECT_EQ(Mensajes(), QStringList{"Carga Finalizada"});
  EXPECT_EQ(resumenes, 1);
  ASSERT_TRUE(QFileInfo::exists(carga.Archivo_Errores()));
  EXPECT_EQ(QFileInfo(carga.Archivo_Errores()).size(), 0);
  // A header line is line 1, with its errors.
  EXPECT_EQ(Carga({Lineas_Estructura_Remesas(";")[0]}), TResultado_Carga_Remesas::Con_Errores);
  EXPECT_EQ(Errores().size(), 16);  // fifteen fields and "al menos un valor"
}

}  // namespace

// The demo file on the demo database, through the valuation engine's development table.
class CargaRemesasDemo : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
  }
  TCarga_Remesas carga;
};

TEST_F(CargaRemesasDemo, ElArchivoDeMuestraCargaSobreLaBaseDemo) {
  const QString archivo = Carpeta() + "/Remesa_Julio.csv";
  ASSERT_TRUE(QFile::copy(Directorio_Scripts_BD() + "/demo/archivos/Remesa_Julio.csv", archivo));
  EXPECT_EQ(carga.Carga(archivo), TResultado_Carga_Remesas::Con_Errores);
  QStringList e;
  for (carga.T_Paradox.First(); !carga.T_Paradox.Eof(); carga.T_Paradox.Next())
    e << carga.T_Paradox.FieldByName("Modulo").AsString() + " | " + carga.T_Paradox.FieldByName("Error").AsString();
  EXPECT_EQ(e, QStringList{"Carga Archivo Remesas, linea: 4 | Fecha de Pago 3/1/2025 no es válida"});
  // The loan's rows from 2024 (the control reports' demo adds earlier instalments).
  QStringList filas;
  for (const QString& f : Filas_Clave("503"))
    if (f.section('|', 1, 1) >= "2024") filas << f;
  ASSERT_EQ(filas.size(), 4) << filas.join(" / ").toStdString();
  EXPECT_EQ(filas[1], "902|2024-11-01|2024-11-05|218.9094|8321244.0|218.9094|8321244.0|");
  EXPECT_EQ(filas[2], "903|2024-12-01|2024-12-05|218.9094|8378096.0|218.9094|8378096.0|");
  // The last instalment had no maturity row: written from the loan's table (due on the last day
  // of January), converted at that day's UF.
  EXPECT_EQ(filas[3], "1|2025-01-31|2025-01-03|218.9094|8433264.0|218.9094|8407120.0|");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_REMESAS_DET"), "3");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_ADICIONALES WHERE FOLIO_REMESA IS NOT NULL"), "8");
}
