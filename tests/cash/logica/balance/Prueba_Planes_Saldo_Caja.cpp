// The cash-balance run reads the flows of KX_TES_EGRING through an index that bounds them by
// date or by an operation's key: no statement of the run walks the table, or every flow of a
// company or of a transaction, for each account, operation or line.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "Saldo_Caja_Prueba.h"

namespace {

QStringList g_sentencias;
void Anota(const QString& sql) {
  if (!g_sentencias.contains(sql)) g_sentencias << sql;
}

class PlanesSaldoCaja : public TPruebaSaldoCaja {
 protected:
  void SetUp() override {
    TPruebaSaldoCaja::SetUp();
    if (HasFatalFailure()) return;
    // A flow without a bank (the second selection looks up its operation's account) and a sale
    // without flows (an account of the window).
    Ejecuta({Flujo("V5", F(2025, 3, 2), "", 40, "CLP", " ", " "),
             "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VENTA', 'VENTA')",
             "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Banco_Origen, "
             "Cta_Banco_Origen) VALUES ('001', 'VENTA', 777, 'CUI', '" +
                 F(2025, 3, 2) + "', 'BCO1', 'CTA1')"});
  }
  // The run's statements that read KX_TES_EGRING.
  QStringList Sentencias_Flujos() {
    g_sentencias.clear();
    TQuery::Observa_Sentencias(&Anota);
    const TResultado_Saldo_Caja r = proceso.Procesar(p);
    TQuery::Observa_Sentencias(nullptr);
    EXPECT_EQ(r, TResultado_Saldo_Caja::Terminado);
    QStringList s;
    for (const QString& t : g_sentencias)
      if (t.contains(QLatin1String("KX_TES_EGRING"), Qt::CaseInsensitive) &&
          !t.startsWith(QLatin1String("INSERT INTO KX_TES_EGRING"), Qt::CaseInsensitive))
        s << t;
    return s;
  }
  static QStringList Plan(const QString& sql) {
    QString texto = sql;
    texto.replace(QRegularExpression(":[A-Za-z_][A-Za-z_0-9]*"), "'x'");
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    QStringList filas;
    if (!q.exec("EXPLAIN QUERY PLAN " + texto)) return {"ERROR " + q.lastError().text()};
    while (q.next()) filas << q.value(3).toString();
    return filas;
  }
};

TEST_F(PlanesSaldoCaja, LosFlujosSeLeenAcotadosPorFechaOClave) {
  static const QRegularExpression alias(R"(\bKX_TES_EGRING\s+(?:AS\s+)?(\w+))",
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression fila(R"(^(SCAN|SEARCH) (\w+)(?: USING (?:COVERING )?INDEX (\w+) \((.*)\))?)");
  static const QRegularExpression acotada(R"(\b(?:Fecha_Mov|Fecha_Pago)[<>]|\bFOLIO_INTERNO(?:_OMD)?=)",
                                          QRegularExpression::CaseInsensitiveOption);
  const QStringList sentencias = Sentencias_Flujos();
  // The accounts of the window, the pending and settled flows of both selections, and the look-up
  // of a line's account.
  ASSERT_GE(sentencias.size(), 6) << sentencias.join("\n").toStdString();
  for (const QString& s : sentencias) {
    SCOPED_TRACE(s.toStdString());
    QSet<QString> flujos = {QStringLiteral("KX_TES_EGRING")};
    for (auto it = alias.globalMatch(s); it.hasNext();) {
      const QString a = it.next().captured(1);
      if (a.compare(QLatin1String("WHERE"), Qt::CaseInsensitive) != 0) flujos.insert(a);
    }
    const QStringList plan = Plan(s);
    ASSERT_FALSE(plan.isEmpty());
    ASSERT_FALSE(plan[0].startsWith("ERROR")) << plan[0].toStdString();
    for (const QString& f : plan) {
      const QRegularExpressionMatch m = fila.match(f);
      if (!m.hasMatch() || !flujos.contains(m.captured(2))) continue;
      EXPECT_EQ(m.captured(1), "SEARCH") << f.toStdString();
      EXPECT_TRUE(m.captured(4).contains(acotada)) << f.toStdString();
    }
  }
}

}  // namespace

namespace {

// A database made from an earlier schema (before versions were recorded) gets the indexes of the
// cash balance when it is opened, and loses the ones they replaced.
TEST(IndicesSaldoCaja, UnaBaseAnteriorRecibeLosIndicesAlAbrirse) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("anterior.db");
  ASSERT_TRUE(
      Crea_Base_Prueba(archivo, {"DROP INDEX IX_TES_EGRING_CARTERA_MOV", "DROP INDEX IX_TES_EGRING_CARTERA_PAGO",
                                 "CREATE INDEX IX_TES_EGRING_CUENTA_MOV ON KX_TES_EGRING (Empresa, CARTERA, "
                                 "CODIGO_BANCO, CUENTA_BANCO, Fecha_Mov, Fecha_Pago, MONTO_MC_PAGADO)",
                                 "DROP TABLE KX_SYS_VERSION_ESQUEMA"}));
  const auto indices = [] {
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    EXPECT_TRUE(
        q.exec("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'index' AND "
               "tbl_name = 'KX_TES_EGRING' AND name LIKE 'IX_TES_EGRING_C%' ORDER BY name)"));
    return q.next() ? q.value(0).toString() : QString();
  };
  for (int vez = 0; vez < 2; ++vez) {
    TdmBaseDatos base;
    dmBaseDatos = &base;
    ASSERT_TRUE(base.Abre_Local(archivo));
    EXPECT_EQ(indices(), "IX_TES_EGRING_CARTERA_MOV IX_TES_EGRING_CARTERA_PAGO IX_TES_EGRING_CARTERA_TRANSACCION")
        << vez;
    QSqlQuery q(base.Conexion_BaseDatos());
    ASSERT_TRUE(q.exec("SELECT sql FROM sqlite_master WHERE name = 'IX_TES_EGRING_CARTERA_PAGO'") && q.next());
    EXPECT_TRUE(q.value(0).toString().contains("WHERE MONTO_MC_PAGADO > 0")) << q.value(0).toString().toStdString();
    q.finish();
    base.Cierra_Conexion();
    dmBaseDatos = nullptr;
  }
}

}  // namespace
