// The daily cash balance of the demo's January 2024 for the demo profile's whole selection.
#include <gtest/gtest.h>

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "Carteras_Consolidado.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Saldo_Caja.h"

namespace {

QString Dia_Almacen(int d) { return TFecha::Desde(2024, 1, d).Texto_Almacen(); }

// On the demo database as this release builds it, and as the release before schema versions
// built it once this one has opened it: the same balance.
class SaldoCajaDemo : public TPruebaBaseDatos, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam()) {
      const QString base = Carpeta() + "/anterior.db";
      QString error;
      ASSERT_TRUE(Crea_Base_Anterior(base, true, {}, &error)) << error.toStdString();
      ASSERT_TRUE(dmBaseDatos->Abre_Local(base, &error)) << error.toStdString();
    } else {
      ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
    }
    sempresa_usuario = "001";
    sperfil_usuario = "SUP";
    dmAyuda_Custodios = &custodios;
    Genera_Clave_Ejecucion();
    // The selection offered to the demo profile, taken whole.
    dialogos->Guion<TPedido_Consolida_Empresa>([](TPedido_Consolida_Empresa& s) {
      s.lSeleccionados << s.lDisponibles;
      s.lDisponibles.clear();
      return int(mrOk);
    });
    ASSERT_TRUE(Selecciona_Carteras_Consolidado(sperfil_usuario, sempresa_usuario));
  }
  void TearDown() override {
    dmAyuda_Custodios = nullptr;
    TPruebaBaseDatos::TearDown();
  }

  std::vector<QStringList> Filas(const QString& sql) {
    std::vector<QStringList> r;
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString().trimmed();
      r.push_back(c);
    }
    return r;
  }

  TdmAyuda_Custodios custodios;
  TProceso_Saldo_Caja proceso;
};

// A movement of the account: its day of January, its amount in the account's currency as it
// enters the balance (signed), and whether it is an opening.
struct TMovimiento {
  int dia;
  double monto;
  bool apertura;
};

TEST_P(SaldoCajaDemo, EneroDeLaDemostracion) {
  ASSERT_FALSE(Filas("SELECT pid FROM KX_SYS_PARAM_EMPRESA WHERE empresa = '002'").empty());
  TParametros_Saldo_Caja p{TFecha::Desde(2024, 1, 1), TFecha::Desde(2024, 1, 31), true};
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
  QStringList errores;
  for (const TError_Saldo_Caja& e : proceso.Errores()) errores << e.Error;
  EXPECT_TRUE(errores.isEmpty()) << errores.join(" / ").toStdString();

  // The demo's rows by account (company/portfolio/bank/account), read plainly.
  QHash<QString, std::vector<TMovimiento>> libro;
  QHash<QString, QString> monedas;
  const auto clave = [](const QStringList& f) { return f.mid(0, 4).join('/'); };
  const auto dia = [](const QString& fecha) { return fecha.startsWith("2024-01-") ? fecha.mid(8, 2).toInt() : 0; };
  for (const QStringList& f :
       Filas("SELECT d.Identidad_cta, d.Nro_Cuenta, d.Moneda FROM KX_SYS_ID_CTA d WHERE d.Codigo_Identidad = '001'"))
    monedas.insert(f[0] + '/' + f[1], f[2]);
  const auto agrega = [&](const QStringList& f, const QString& moneda, int d, double monto, bool apertura) {
    if (d == 0) return;  // outside January
    EXPECT_EQ(moneda, monedas.value(f[2] + '/' + f[3])) << clave(f).toStdString();
    libro[clave(f)].push_back({d, monto, apertura});
  };
  for (const QStringList& f :
       Filas("SELECT m.Empresa, m.Cartera, d.Banco, d.Cta_Cte, m.Moneda_Movimiento, m.Fecha_Movimiento, "
             "m.Tipo_Movimiento, d.Monto, m.Motivo_Operacion FROM KX_TES_TRANSACC m JOIN KX_TES_TRAN_DET_CTA d ON "
             "d.Empresa = m.Empresa AND d.Transaccion = m.Transaccion AND d.Folio_Interno = m.Folio_Interno WHERE "
             "LENGTH(TRIM(COALESCE(m.Folio_Preimpreso, ''))) > 0"))
    agrega(f, f[4], dia(f[5]), (f[6].startsWith('E') ? -1 : 1) * f[7].toDouble(), f[8] == "APERTURA");
  for (const QStringList& f :
       Filas("SELECT Empresa, Cartera, Banco_Origen, Cta_Cte_Origen, Moneda_Origen, Fecha_Cierre, Monto_Origen FROM "
             "KX_TES_TRAN_INTERBANC"))
    agrega(f, f[4], dia(f[5]), -f[6].toDouble(), false);
  for (const QStringList& f :
       Filas("SELECT Empresa, Cartera_Destino, Banco_Destino, Cta_Cte_Destino, Moneda_Destino, Fecha_Cierre, "
             "Monto_Destino FROM KX_TES_TRAN_INTERBANC"))
    agrega(f, f[4], dia(f[5]), f[6].toDouble(), false);
  for (const QStringList& f :
       Filas("SELECT EMPRESA, CARTERA, CODIGO_BANCO, CUENTA_BANCO, MONEDA_CARTERA, FECHA_PAGO, TIPO_MOVIMIENTO, "
             "MONTO_MC_PAGADO FROM KX_TES_EGRING WHERE MONTO_MC_PAGADO > 0 AND LENGTH(TRIM(COALESCE(CODIGO_BANCO, "
             "''))) > 0"))
    agrega(f, f[4], dia(f[5]), (f[6] == "E" ? -1 : 1) * f[7].toDouble(), false);

  // Every account opened in January has a balance on each day, equal to its opening plus
  // what moved after it up to the day.
  int cuentas = 0;
  for (auto it = libro.cbegin(); it != libro.cend(); ++it) {
    int apertura = 0;
    for (const TMovimiento& m : *it)
      if (m.apertura) apertura = std::max(apertura, m.dia);
    if (apertura == 0) continue;
    ++cuentas;
    const QStringList c = it.key().split('/');
    for (int d = apertura; d <= 31; ++d) {
      double esperado = 0;
      for (const TMovimiento& m : *it)
        if ((m.apertura && m.dia == apertura) || (!m.apertura && m.dia > apertura && m.dia <= d)) esperado += m.monto;
      const auto g =
          Filas("SELECT MONEDA, SALDO FROM KX_RES_SALDO_CAJA WHERE EMPRESA = '" + c[0] + "' AND CARTERA = '" + c[1] +
                "' AND BANCO = '" + c[2] + "' AND CTA_CTE = '" + c[3] + "' AND FECHA_SALDO = '" + Dia_Almacen(d) + "'");
      ASSERT_EQ(g.size(), 1u) << it.key().toStdString() << " " << d;
      EXPECT_EQ(g[0][0], monedas.value(c[2] + '/' + c[3])) << it.key().toStdString();
      EXPECT_NEAR(g[0][1].toDouble(), esperado, 0.005) << it.key().toStdString() << " " << d;
    }
  }
  EXPECT_EQ(cuentas, 4);
  EXPECT_EQ(Filas("SELECT 1 FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO >= '" + Dia_Almacen(1) + "'").size(), 4u * 31);

  // Figures checked by hand: the peso account of CUI at the end of the month (opening, the
  // contribution of the 2nd, the transfer, the deposit collected a day late and the one bought
  // with it), the dollar account and the day columns of the pending and settled flows.
  const auto saldo = [&](const char* cartera, const char* cuenta, int d, const char* columnas) {
    const auto f = Filas(QString("SELECT %1 FROM KX_RES_SALDO_CAJA WHERE CARTERA = '%2' AND CTA_CTE = '%3' AND "
                                 "FECHA_SALDO = '%4'")
                             .arg(columnas, cartera, cuenta, Dia_Almacen(d)));
    return f.size() == 1 ? f[0].join('|') : QString("%1 filas").arg(f.size());
  };
  const char* pesos = "00-123-45678-01";
  const char* dolares = "00-123-45678-02";
  EXPECT_EQ(saldo("CUI", pesos, 31, "printf('%.2f', SALDO), printf('%.2f', CUENTAS_POR_PAGAR)"),
            "161743750.00|1200000.00");
  EXPECT_EQ(saldo("CUI", pesos, 25, "printf('%.2f', SALDO), printf('%.2f', CUENTAS_POR_COBRAR)"),
            "166500000.00|25243750.00");
  EXPECT_EQ(saldo("CUI", pesos, 26, "printf('%.2f', CUENTAS_POR_COBRAR_LIQ), printf('%.2f', CUENTAS_POR_PAGAR_LIQ)"),
            "25243750.00|30000000.00");
  EXPECT_EQ(saldo("USD", dolares, 12, "MONEDA, printf('%.2f', SALDO), printf('%.2f', CUENTAS_POR_PAGAR)"),
            "USD|250000.00|100000.00");
  EXPECT_EQ(saldo("USD", dolares, 31, "MONEDA, printf('%.2f', SALDO)"), "USD|150000.00");
  EXPECT_EQ(saldo("RT", "0-000-7654321-9", 31, "printf('%.2f', SALDO), printf('%.2f', CUENTAS_POR_COBRAR)"),
            "43500000.00|1200000.00");

  // The statements' detail: no opening line, the transfer on both sides.
  EXPECT_TRUE(Filas("SELECT 1 FROM KX_RES_SALDO_CAJA_DET WHERE MOVIMIENTO LIKE 'APERTURA%'").empty());
  std::vector<QStringList> traspaso;
  for (const QStringList& f :
       Filas("SELECT CARTERA, printf('%.2f', MOV_INTERBANCARIO), MOVIMIENTO_DET FROM KX_RES_SALDO_CAJA_DET WHERE "
             "FECHA_MOV = '" +
             Dia_Almacen(16) + "' AND MOV_INTERBANCARIO <> 0 ORDER BY CARTERA"))
    traspaso.push_back(f);
  ASSERT_EQ(traspaso.size(), 2u);
  EXPECT_EQ(traspaso[0].mid(0, 2).join('|'), "CUI|-3500000.00");
  EXPECT_EQ(traspaso[1].mid(0, 2).join('|'), "RT|3500000.00");
  EXPECT_TRUE(traspaso[1][2].startsWith("MOVIMIENTO INTERBACARIO (INTERBANC, TRASPASO A RESERVAS TECNICAS, RT, 1-"))
      << traspaso[1][2].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, SaldoCajaDemo, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Anterior" : "Actual"; });

}  // namespace
