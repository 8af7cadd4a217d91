// A database file truncated under a selection (another process, a failing disk) is a database
// error like any other: its box, and the program goes on.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>

#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

class SeleccionTruncada : public TPruebaPagos {};

struct TCorte {
  QByteArray archivo;
  off_t largo = 0;
  int pasos = 0;
};

// After a few thousand steps of the selection, the file loses its last three quarters.
int Corta(void* p) {
  TCorte* c = static_cast<TCorte*>(p);
  if (++c->pasos == 20) (void)::truncate(c->archivo.constData(), c->largo / 4);
  return 0;
}

TEST_F(SeleccionTruncada, UnaBaseCortadaBajoLaSeleccionDaSuCajaSinCaerse) {
  Planta_Origenes();
  // Enough flows that the selection reads pages beyond the cut.
  Ejecuta(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
      "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
      "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_CARTERA, NEMOTECNICO) "
      "SELECT '001', 'VCTO', 'F' || i, 'I', 'CUI', '2025-03-' || printf('%02d', 1 + i % 28) || ' 00:00:00.000', "
      "100, 3800000, 0, 0, 'CLP', printf('%060d', i) FROM n");
  Ejecuta("PRAGMA wal_checkpoint(TRUNCATE)");
  Mensajes();
  const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZEVSERVER"));
  sqlite3* h = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
  sqlite3_exec(h, "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
  TCorte corte{QFile::encodeName(Archivo_BD()), QFile(Archivo_BD()).size(), 0};
  ASSERT_GT(corte.largo, 4 << 20);
  sqlite3_progress_handler(h, 1000, Corta, &corte);
  TPagos_Tesoreria pagos{"77"};
  ASSERT_TRUE(pagos.Prepara());
  pagos.Filtros.sCartera = "CUI";
  pagos.Filtros.dDesde = TFecha::Desde(2025, 3, 1);
  pagos.Filtros.dHasta = TFecha::Desde(2025, 3, 31);
  pagos.Filtros.bCompras_Ventas = true;
  pagos.dApertura = TFecha::Desde(2025, 3, 31);
  const bool seleccionada = pagos.Seleccion();
  sqlite3_progress_handler(h, 0, nullptr, nullptr);
  ASSERT_GE(corte.pasos, 20) << "the selection ended before the cut";
  EXPECT_FALSE(seleccionada);
  const QStringList mensajes = Mensajes();
  ASSERT_FALSE(mensajes.isEmpty());
  EXPECT_TRUE(mensajes.join("\n").contains("malformed") || mensajes.join("\n").contains("disk I/O"))
      << mensajes.join(" / ").toStdString();
}

}  // namespace
