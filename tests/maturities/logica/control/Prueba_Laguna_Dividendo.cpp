// The coupon-gap report's selection and gap detection: the first instalment of each run of
// uncollected instalments that a later collected one closes by the to date, with its two
// collected neighbours; checked case by case and, on a generated book, against runs found by
// SQLite's window functions.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include "Controles_Prueba.h"
#include "DM_Base_Datos.h"
#include "Laguna_Dividendo.h"
#include "Tabla_Memoria.h"
#include "Transaccion.h"

namespace {

class LagunaDividendo : public TPruebaControles {
 protected:
  TFiltro_Control Filtro() {
    TFiltro_Control f;
    f.sFecha_Desde = "01/01/2024";
    f.sFecha_Hasta = "31/12/2024";
    f.sTipo_Instrumentos = "LAGUNA";
    EXPECT_TRUE(Valida_Datos_Informe(f, true));
    return f;
  }
  // code:coupon:previous:next of every gap, in the table's order.
  QStringList Lagunas(const TFiltro_Control& f) {
    TTablaMemoria t;
    TLaguna_Dividendo l;
    l.Ejecuta(f, t);
    QStringList r;
    for (int i = 0; i < t.RecordCount(); ++i)
      r << t.Valor(i, t.Indice_Campo("Nemotecnico")).toString() + ":" +
               QString::number(t.Valor(i, t.Indice_Campo("Nro_cupon")).toDouble()) + ":" +
               QString::number(t.Valor(i, t.Indice_Campo("cupon_anterior")).toDouble()) + ":" +
               QString::number(t.Valor(i, t.Indice_Campo("cupon_siguiente")).toDouble());
    return r;
  }
  // Monthly instalments of a position: 'N' uncollected, 'C' collected five days after its due
  // date, 'T' collected after the to date.
  void Posicion(const QString& sEstados, const QString& sNemo = "MH-1", double fFolio = 501, int iPrimera = 1) {
    for (int i = 0; i < sEstados.size(); ++i) {
      TFila_Egring f;
      f.sNemotecnico = sNemo;
      f.fFolio_Omd = fFolio;
      f.iCupon = iPrimera + i;
      f.dFecha_Mov = TFecha::Desde(2024, 1, 1).Suma_Dias(30.0 * i);
      if (sEstados[i] == 'N')
        Planta(f);
      else
        Cobrada(f, sEstados[i] == 'C' ? f.dFecha_Mov.Suma_Dias(5) : TFecha::Desde(2025, 1, 15));
    }
  }
};

TEST_F(LagunaDividendo, CasosDeLagunas) {
  struct Caso {
    const char* nombre;
    QString estados;  // instalments 1, 2, ...
    QStringList lagunas;
  };
  const Caso casos[] = {
      {"5 a 7 impagas, 8 cobrada", "CCCCNNNC", {"MH-1:5:4:8"}},
      {"5 y 7 impagas, 6 y 8 cobradas", "CCCCNCNC", {"MH-1:5:4:6", "MH-1:7:6:8"}},
      {"5 a 10 impagas sin cobro posterior", "CCCCNNNNNN", {}},
      {"la siguiente cobrada tras la fecha hasta", "CCCCNNT", {}},
      {"la primera impaga", "NNCC", {"MH-1:1:0:3"}},
      {"ninguna impaga", "CCCC", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta("DELETE FROM KX_TES_EGRING");
    Posicion(c.estados);
    EXPECT_EQ(Lagunas(Filtro()), c.lagunas);
  }
}

TEST_F(LagunaDividendo, MismoFolioEItemConOtroNemotecnicoSonOtraSerie) {
  // Coupon 6 of MH-2 follows coupon 5 of MH-1 in the order: it still starts its own run.
  Posicion("NCCC", "MH-1", 501, 5);  // 5 uncollected, 6 to 8 collected
  Posicion("NC", "MH-2", 501, 6);    // 6 uncollected, 7 collected
  EXPECT_EQ(Lagunas(Filtro()), (QStringList{"MH-1:5:0:6", "MH-2:6:0:7"}));
}

TEST_F(LagunaDividendo, CamposDeLaLagunaYFiltros) {
  Posicion("CNC");
  Posicion("CNC", "OH-1", 777);
  TTablaMemoria t;
  TLaguna_Dividendo l;
  int avances = 0, total = -1;
  TFiltro_Control f = Filtro();
  f.sEmisor = "BEST";
  EXPECT_EQ(l.Ejecuta(f, t,
                      [&](int i, int n) {
                        EXPECT_EQ(i, avances++);
                        total = n;
                      }),
            1);
  EXPECT_EQ(total, 1);  // the uncollected rows of the selection
  EXPECT_EQ(avances, 2);
  ASSERT_EQ(t.RecordCount(), 1);
  ASSERT_EQ(t.FieldCount(), 17);
  t.First();
  EXPECT_EQ(t.FieldByName("Cartera").AsString(), "CUI");
  EXPECT_EQ(t.FieldByName("Empresa").AsString(), "001");
  EXPECT_EQ(t.FieldByName("Emisor").AsString(), "BEST");
  EXPECT_EQ(t.FieldByName("Serie").AsString(), "A");
  EXPECT_EQ(t.FieldByName("Instrumento").AsString(), "MHE");
  EXPECT_EQ(t.FieldByName("fecha_Mov").AsDateTime(), TFecha::Desde(2024, 1, 31));
  EXPECT_EQ(t.FieldByName("Monto_UM_Movimiento").AsFloat(), 100);
  EXPECT_EQ(t.FieldByName("fecha_pago_anterior").AsDateTime(), TFecha::Desde(2024, 1, 6));
  EXPECT_EQ(t.FieldByName("fecha_pago_siguiente").AsDateTime(), TFecha::Desde(2024, 3, 6));
  EXPECT_EQ(t.FieldByName("Codigo_MH").AsString(), "");
  // The debtor comes from the loan's data row.
  Ejecuta(
      "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO, CREDENCIAL, "
      "NOMBRE_DEUDOR) VALUES ('001', 'COMPRA', 777, 1, 'MH-0777', '12345678-9', 'JUAN PEREZ')");
  f.sEmisor = "O'H";
  EXPECT_EQ(l.Ejecuta(f, t), 1);
  t.First();
  EXPECT_EQ(t.FieldByName("Codigo_MH").AsString(), "MH-0777");
  EXPECT_EQ(t.FieldByName("Rut_Cliente").AsString(), "12345678-9");
  EXPECT_EQ(t.FieldByName("Nombre_Cliente").AsString(), "JUAN PEREZ");
}

// 1,000 positions, each with its own loan code, with random collection states: the gaps equal those that an independent
// query finds, grouping runs of uncollected instalments by NRO_CUPON - ROW_NUMBER().
TEST_F(LagunaDividendo, LibroGeneradoContraFuncionesDeVentana) {
  QRandomGenerator azar(20241231);
  {
    TTransaccion t;
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    q.prepare(
        "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
        "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_PAGO, "
        "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO) VALUES ('001', 'VCTO', ?, 'I', 'CUI', "
        "'CLP', ?, 10, 370000, ?, ?, ?, 'COMPRA', ?, 1, ?, ?)");
    int folio = 0;
    for (int p = 0; p < 1000; ++p) {
      // A code per loan, as mortgage loans have.
      const QString nemo = QString("MHG-%1").arg(p, 4, 10, QChar('0'));
      QSqlQuery n(dmBaseDatos->Conexion_BaseDatos());
      ASSERT_TRUE(
          n.exec("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, "
                 "Serie) VALUES ('" +
                 nemo + "', 'BEST', 'MHE', 'A')"));
      const int cupones = 1 + static_cast<int>(azar.bounded(24));
      for (int c = 1; c <= cupones; ++c) {
        // Due from 2023 to 2025: the range holds only part of each position.
        const TFecha vcto = TFecha::Desde(2023, 1, 15).Suma_Dias(45.0 * (c - 1) + p % 20);
        const int estado = static_cast<int>(azar.bounded(10));  // 0-3 uncollected, 9 paid late
        const bool cobrada = estado >= 4;
        const TFecha pago = estado == 9 ? TFecha::Desde(2025, 2, 1) : vcto.Suma_Dias(3);
        q.addBindValue(QString::number(++folio));
        q.addBindValue(vcto.Texto_Almacen());
        q.addBindValue(cobrada ? 10.0 : 0.0);
        q.addBindValue(cobrada ? 370000.0 : 0.0);
        q.addBindValue(cobrada ? QVariant(pago.Texto_Almacen()) : QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(1000 + p);
        q.addBindValue(c);
        q.addBindValue(nemo);
        ASSERT_TRUE(q.exec());
      }
    }
    ASSERT_TRUE(t.Confirmar());
  }
  const TFiltro_Control f = Filtro();
  QStringList esperadas;
  QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
  // The reference query's own index.
  ASSERT_TRUE(q.exec("CREATE INDEX IX_PRUEBA_POSICION ON KX_TES_EGRING (FOLIO_INTERNO_OMD, NEMOTECNICO, NRO_CUPON)"));
  ASSERT_TRUE(q.exec(
      "WITH impagas AS (SELECT FOLIO_INTERNO_OMD AS folio, NEMOTECNICO AS nemo, NRO_CUPON AS cupon, NRO_CUPON - "
      "ROW_NUMBER() OVER (PARTITION BY FOLIO_INTERNO_OMD, NEMOTECNICO ORDER BY NRO_CUPON) AS serie FROM "
      "KX_TES_EGRING WHERE MONTO_MC_PAGADO = 0 AND FECHA_MOV BETWEEN '2024-01-01' AND '2024-12-31 23:59'), "
      "inicios AS (SELECT folio, nemo, MIN(cupon) AS cupon FROM impagas GROUP BY folio, nemo, serie) "
      "SELECT i.nemo, i.cupon, COALESCE((SELECT MAX(c.NRO_CUPON) FROM KX_TES_EGRING c WHERE c.FOLIO_INTERNO_OMD = "
      "i.folio AND c.NEMOTECNICO = i.nemo AND c.MONTO_UM_PAGADO > 0 AND c.NRO_CUPON < i.cupon), 0), "
      "s.NRO_CUPON FROM inicios i JOIN KX_TES_EGRING s ON s.FOLIO_INTERNO_OMD = i.folio AND s.NEMOTECNICO = i.nemo "
      "AND s.NRO_CUPON = (SELECT MIN(c.NRO_CUPON) FROM KX_TES_EGRING c WHERE c.FOLIO_INTERNO_OMD = i.folio AND "
      "c.NEMOTECNICO = i.nemo AND c.MONTO_UM_PAGADO > 0 AND c.NRO_CUPON > i.cupon) WHERE s.FECHA_PAGO < '2025-01-01' "
      "ORDER BY i.folio, i.nemo, i.cupon"))
      << q.lastError().text().toStdString();
  while (q.next())
    esperadas << q.value(0).toString() + ":" + q.value(1).toString() + ":" + q.value(2).toString() + ":" +
                     q.value(3).toString();
  EXPECT_GT(esperadas.size(), 200);
  EXPECT_EQ(Lagunas(f), esperadas);
}

}  // namespace
