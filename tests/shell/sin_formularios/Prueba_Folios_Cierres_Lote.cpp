// The forms of the folio counters and close checks that a batch uses, beside the one-at-a-time
// routines over the same rows: a block of folios agrees with Obtiene_Folio on the definition and
// the range, and the latest locking close agrees with Existe_Cierre on every date.
#include <gtest/gtest.h>

#include <functional>

#include "Base_Datos_Prueba.h"
#include "Cierres.h"
#include "DM_Base_Datos.h"
#include "Folios.h"
#include "Transaccion.h"

namespace {

class FoliosYCierresDeLote : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    iEspera_Reintento_Folio = 50;
    iIntentos_Folio = 2;
  }
  void TearDown() override {
    iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
    iIntentos_Folio = iIntentos_Folio_Por_Defecto;
    TPruebaBaseDatos::TearDown();
  }
  // Two dated definitions of one counter: 2023 capped at folio 14, 2024 open.
  void Contador() {
    Ejecuta({"DELETE FROM KX_SYS_FOLIOS_DET",
             "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '2023-01-01 00:00:00.000', "
             "'2023-12-31 00:00:00.000', 10, 14)",
             "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '2024-01-01 00:00:00.000', NULL, 500, "
             "NULL)"});
  }
  QString Actuales() {
    return Valor(
        "SELECT group_concat(Folio_Actual, '/') FROM (SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET ORDER BY "
        "Fecha_Desde)");
  }
  static TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }
};

TEST_F(FoliosYCierresDeLote, FolioSueltoYBloqueSobreElMismoContador) {
  struct Caso {
    const char* nombre;
    TFecha fecha;
    qint64 folio;  // Obtiene_Folio's; -1 when it fails
    int tamano;    // of the block taken after it, in the caller's transaction
    int usados;
    QList<qint64> del_bloque;          // empty: no block could be taken
    QString actuales;                  // 2023/2024 after the block went back and the caller committed
    std::function<void()> entre = {};  // between the folios taken and the block's return
  };
  const Caso casos[] = {
      {"definición abierta: los no usados vuelven", F(2024, 6, 1), 500, 5, 3, {501, 502, 503}, "10/504"},
      {"el último día de la definición, con hora", F(2023, 12, 31).Suma_Dias(0.5), 10, 3, 3, {11, 12, 13}, "14/500"},
      {"bloque justo hasta el tope", F(2023, 6, 1), 10, 4, 2, {11, 12}, "13/500"},
      {"bloque que pasa el tope: ninguno, el contador queda", F(2023, 6, 1), 10, 5, 1, {}, "11/500"},
      {"antes de toda definición", F(2022, 12, 31), -1, 3, 1, {}, "10/500"},
      {"sin uso: el contador queda donde estaba", F(2024, 6, 1), 500, 8, 0, {}, "10/501"},
      {"contador movido por otro: no se devuelve",
       F(2024, 6, 1),
       500,
       5,
       1,
       {501},
       "10/900",
       [this] { Ejecuta("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 900 WHERE Folio_Hasta IS NULL"); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Contador();
    dialogos->mensajes.clear();
    bool ok = false;
    qint64 folio = -1;
    Obtiene_Folio("001", " ", "VCTO", "I", c.fecha, folio, ok);
    EXPECT_EQ(ok ? folio : -1, c.folio);
    TTransaccion llamador;
    TBloque_Folios bloque("001", " ", "VCTO", "I", c.tamano);
    QList<qint64> dados;
    bool hubo_bloque = true;
    for (int i = 0; i < qMax(1, c.usados); ++i) {
      qint64 f = 0;
      if (!bloque.Siguiente(c.fecha, f)) {
        hubo_bloque = false;
        break;
      }
      if (i < c.usados) {
        dados << f;
        bloque.Usado();
      }
    }
    EXPECT_EQ(dados, c.del_bloque);
    EXPECT_EQ(hubo_bloque, !c.del_bloque.isEmpty() || c.usados == 0);
    if (c.entre) c.entre();
    bloque.Devuelve();
    EXPECT_EQ(bloque.Libres(), 0);
    EXPECT_TRUE(llamador.Confirmar());
    EXPECT_EQ(Actuales(), c.actuales);
  }
}

// A rollback takes the block with it; after Olvida the next transaction reserves anew.
TEST_F(FoliosYCierresDeLote, ElBloqueSeVaConElDeshacer) {
  Contador();
  TBloque_Folios bloque("001", " ", "VCTO", "I", 4);
  qint64 f = 0;
  {
    TTransaccion t;
    ASSERT_TRUE(bloque.Siguiente(F(2024, 6, 1), f));
    EXPECT_EQ(f, 500);
    bloque.Usado();
    EXPECT_EQ(Actuales(), "10/504");
    EXPECT_TRUE(t.Deshacer());
  }
  bloque.Olvida();
  EXPECT_EQ(Actuales(), "10/500");
  TTransaccion t;
  ASSERT_TRUE(bloque.Siguiente(F(2024, 6, 1), f));
  EXPECT_EQ(f, 500);
  bloque.Usado();
  bloque.Devuelve();
  EXPECT_TRUE(t.Confirmar());
  EXPECT_EQ(Actuales(), "10/501");
}

TEST_F(FoliosYCierresDeLote, UltimoCierreYExisteCierreSobreLaMismaTabla) {
  Ejecuta({
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES "
      "('001', 'CUI', 'TESORE', '2024-03-31 00:00:00.000', 'VIGENTE')",
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES "
      "('001', NULL, 'CONTAB', '2024-02-29 00:00:00.000', 'VIGENTE')",
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES "
      "('001', 'OTRA', 'TESORE', '2024-05-31 00:00:00.000', 'VIGENTE')",
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES "
      "('001', ' ', 'TESORE', '2024-06-30 00:00:00.000', 'ANULADO')",
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES "
      "('002', 'CUI', 'CONTAB', '2024-04-30 00:00:00.000', 'VIGENTE')",
  });
  const struct {
    const char *proceso, *empresa, *cartera;
    TFecha ultimo;  // zero: no close locks
  } casos[] = {
      {"TESORE", "001", "CUI", F(2024, 3, 31)},   // its portfolio's own close
      {"TESORE", "001", "XYZ", F(2024, 2, 29)},   // only the company's accounting close
      {"TESORE", "001", "", F(2024, 5, 31)},      // any close of the company
      {"TESORE", "001", "OTRA", F(2024, 5, 31)},  //
      {"CONTAB", "001", "CUI", F(2024, 2, 29)},   // a treasury close does not lock the books
      {"CIERVAL", "001", "CUI", F(2024, 3, 31)},  // through the chain
      {"TESORE", "002", "CUI", F(2024, 4, 30)},   //
      {"TESORE", "003", "", TFecha()},            //
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.proceso) + " " + c.empresa + " " + c.cartera);
    const TFecha ultimo = Ultimo_Cierre(c.proceso, c.empresa, c.cartera);
    EXPECT_EQ(ultimo.Texto(), c.ultimo.Texto());
    // Existe_Cierre locks exactly the dates on or before it.
    const TFecha base = c.ultimo.Es_Nula() ? F(2024, 1, 1) : c.ultimo;
    for (const double dias : {-1.0, 0.0, 0.5, 1.0}) {
      TFecha fecha = base.Suma_Dias(dias);
      QString sufijo;
      const bool cerrado = !c.ultimo.Es_Nula() && fecha.Solo_Fecha() <= c.ultimo;
      EXPECT_EQ(Existe_Cierre(c.proceso, c.empresa, c.cartera, "", fecha, sufijo), cerrado) << dias;
    }
  }
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace
