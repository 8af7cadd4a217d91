// Currency parity by term band: the memory bands, the database interpolation behind the
// ("FORWARD", "INTERPOLAC") implication, the inverse pair, and the inverse flag after an error.
#include <memory>

#include "DMLeer_valor_Cambio.h"
#include "DM_Codigos_Generales.h"
#include "Error_Base_Datos.h"
#include "Memoria_Prueba.h"
#include "Paridades.h"

namespace {

class ParidadesTramo : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    codigos = std::make_unique<TdmCodigos_Generales>();
    dmCodigos_Generales = codigos.get();
    QStringList s{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('MES', 'M9', 'M', 'Mensual día 9')",
        "INSERT INTO KX_SYS_PERIODO_DET VALUES ('MES', 'M9', 1, 9)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('EUR', 'M', 'Euro mensual', 'EUR', 'EU', 'MES', 'M9')",
        "INSERT INTO KX_SYS_COD_DEFAULT VALUES ('ORIGEN', 'FI', ' ', 'FI')",
    };
    // USD in CLP on 14/03/2025 by origin FI: bands 0-30 and 60-90, none for 31 to 59 days.
    for (const auto& [desde, hasta, valor] : {std::tuple{0, 30, 950}, {60, 90, 960}})
      s << QStringLiteral("INSERT INTO KX_SYS_VAL_TRAMO VALUES ('USD', 'FI', 'BC', 'CLP', %1, %2, %3, %4)")
               .arg(L(2025, 3, 14))
               .arg(desde)
               .arg(hasta)
               .arg(valor);
    Ejecuta(s);
  }
  void TearDown() override {
    dmCodigos_Generales = nullptr;
    codigos.reset();
    TPruebaMemoria::TearDown();
  }
  struct TParidad {
    bool encontrado = false;
    double valor = -1;
  };
  static TParidad Paridad(const char* moneda, const char* paridad, TFecha fecha, double dias) {
    TParidad p;
    Valor_Tramo_Moneda_Mem(QString::fromLatin1(moneda), QString::fromLatin1(paridad), QStringLiteral("FI"),
                           QStringLiteral("BC"), fecha, dias, p.valor, p.encontrado);
    return p;
  }
  std::unique_ptr<TdmCodigos_Generales> codigos;
};

TEST_F(ParidadesTramo, LaBaseSeLeeSoloConLaImplicanciaDeInterpolacion) {
  const TFecha dia = F(2025, 3, 14);
  struct {
    const char* nombre;
    TFecha fecha;
    double dias;
    bool encontrado_sin, encontrado_con;
    double valor;  // with the implication
  } casos[] = {
      {"inside a band: memory", dia, 10, true, true, 950},
      {"on the start of the last band: memory", dia, 60, true, true, 960},
      // Between the bands only the database interpolates between band starts.
      {"between bands, on the date", dia, 45, false, true, 950 + 45.0 * 10 / 60},
      {"between bands, a later date: the latest rows", F(2025, 3, 31), 45, false, true, 950 + 45.0 * 10 / 60},
      {"past the last start: no upper row", dia, 95, false, false, 0},
  };
  for (const bool implica : {false, true}) {
    Descarga_Todas_Las_Tablas();
    Ejecuta(implica ? QStringLiteral("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('FORWARD', 'INTERPOLAC')")
                    : QStringLiteral("DELETE FROM KX_SYS_TRAN_IMPLIC"));
    // Both memory tables hold the rows around the date (until then the exact-date memory step
    // finds nothing).
    Carga_Monedas_Tramo_Vigente_Mem(QStringLiteral("VALORIZA"), dia);
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (implica ? " (with)" : " (without)"));
      const TParidad p = Paridad("USD", "CLP", c.fecha, c.dias);
      const bool esperado = implica ? c.encontrado_con : c.encontrado_sin;
      EXPECT_EQ(p.encontrado, esperado);
      if (esperado) {
        EXPECT_NEAR(p.valor, c.valor, 1e-12);
      }
      // The opposite pair is the inverse.
      const TParidad q = Paridad("CLP", "USD", c.fecha, c.dias);
      EXPECT_EQ(q.encontrado, esperado);
      if (esperado) {
        EXPECT_NEAR(q.valor, 1 / c.valor, 1e-15);
      }
    }
  }
}

TEST_F(ParidadesTramo, UnErrorDeLaBaseEnLaInversaNoDejaLaMarcaPuesta) {
  // USD in EUR is not stored: the inverse reads the reference date of monthly EUR, and that
  // table is gone.
  Ejecuta(QStringLiteral("DROP TABLE KX_SYS_PERIODO_DET"));
  EXPECT_THROW(Paridad("USD", "EUR", F(2025, 3, 14), 10), EErrorBaseDatos);
  EXPECT_FALSE(bBusca_Inversa);
  const TParidad p = Paridad("CLP", "USD", F(2025, 3, 14), 10);
  EXPECT_TRUE(p.encontrado) << "a later pair stored one way is still read as the inverse";
  EXPECT_NEAR(p.valor, 1.0 / 950, 1e-15);
}

}  // namespace
