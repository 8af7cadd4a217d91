/*
 * Tests the audit entry that Registra_Descarga writes for a data download: a header row in
 * KX_SYS_LOG and a detail row in KX_SYS_LOG_DET. The last title written is kept in global state
 * and compared with the next one, so the fixture resets that state before and after each test. The
 * cases go through runs of equal titles, the cleaning and cutting of titles, a caller's own
 * transaction and a rejected insert, mostly by reading the rows back through a join.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Descargas.h"
#include "Transaccion.h"

namespace {

struct Descarga {
  QString evento;
  QString campo;
  QString valor;
  bool operator==(const Descarga&) const = default;
};
// GoogleTest finds this by argument type, so a failed list comparison prints the three texts
// instead of raw bytes.
void PrintTo(const Descarga& d, std::ostream* os) {
  *os << "{" << d.evento.toStdString() << " | " << d.campo.toStdString() << " | " << d.valor.toStdString() << "}";
}

class PruebaDescargas : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Restablece_Descargas();
  }
  void TearDown() override {
    Restablece_Descargas();
    TPruebaBaseDatos::TearDown();
  }
  // The events written, in time order, each with its one detail row.
  QList<Descarga> Descargas() {
    // A header and its detail are matched by Pid and time together. Entries of one run share the
    // Pid, so they need distinct times to pair and sort correctly.
    QSqlQuery q(
        "SELECT l.Evento, d.Campo, d.Valor FROM KX_SYS_LOG l JOIN KX_SYS_LOG_DET d ON d.Pid = l.Pid AND "
        "d.Fecha_hora = l.Fecha_hora ORDER BY l.Fecha_hora",
        dmBaseDatos->Conexion_BaseDatos());
    QList<Descarga> filas;
    while (q.next()) filas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return filas;
  }
  int Filas(const QString& tabla) { return Valor("SELECT COUNT(*) FROM " + tabla).toInt(); }
  // Rejects each detail insert while header inserts still work, which shows whether a header can
  // be left behind alone.
  void Falla_Detalle() {
    Ejecuta("CREATE TRIGGER falla BEFORE INSERT ON KX_SYS_LOG_DET BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  }
};

// Expected entry for a title that needs no cleaning: the event keeps up to 100 characters, the
// field up to 60.
Descarga D(const QString& titulo, int registros) {
  return {titulo.left(100), titulo.left(60), "Registros Descargados: " + QString::number(registros)};
}

// Only the previous title counts. The second "A" is dropped along with its count of 2, but the "A"
// after "B" is written again, giving three entries from four calls.
TEST_F(PruebaDescargas, UnEventoPorSerieDeTitulosIguales) {
  const QList<std::pair<QString, int>> llamadas{{"A", 1}, {"A", 2}, {"B", 3}, {"A", 4}};
  for (const auto& [titulo, n] : llamadas) EXPECT_TRUE(Registra_Descarga(titulo, n, true));
  EXPECT_EQ(Descargas(), (QList<Descarga>{D("A", 1), D("B", 3), D("A", 4)}));
  EXPECT_EQ(Filas("KX_SYS_LOG"), 3);
  EXPECT_EQ(Filas("KX_SYS_LOG_DET"), 3);
  EXPECT_TRUE(bDescarga_Registrada);
  EXPECT_EQ(sTitulo_Descarga, "A");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaDescargas, CabeceraDeLaDescarga) {
  sLogin_sistema = "JPEREZ";
  ASSERT_TRUE(Registra_Descarga("Cartera", 7, false));
  QSqlQuery q("SELECT Pid, Proceso, Usuario_ZEV, Perfil_ZEV, Tipo, MAC, Direccion_IP FROM KX_SYS_LOG",
              dmBaseDatos->Conexion_BaseDatos());
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value(0).toDouble(), iClave_Ejecucion);
  EXPECT_EQ(q.value(1).toString(), "ZEV - DESCARGAS DE DATOS");
  EXPECT_EQ(q.value(2).toString(), "JPEREZ");
  EXPECT_EQ(q.value(3).toString(), "SUP");
  EXPECT_EQ(q.value(4).toString(), "P");
  EXPECT_FALSE(q.value(5).toString().isEmpty());
  EXPECT_FALSE(q.value(6).toString().isEmpty());
  // Called with false and with no transaction open, it must leave none open either.
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

TEST_F(PruebaDescargas, TituloLimpio) {
  // 150 characters in all. After "Ñ" becomes "N", the event keeps N plus 99 x (100) and the field
  // N plus 59 x (60).
  const QString largo = QString::fromUtf8("Ñ") + QString(149, 'x');
  struct Caso {
    QString titulo;
    QString evento;
    QString campo;
  };
  const QList<Caso> casos{
      {" ", "_", "_"},
      {"", "", ""},
      {"Libro de Movimientos", "Libro_de_Movimientos", "Libro_de_Movimientos"},
      {QString::fromUtf8("Posición: Cartera/Año {1}"), "Posicion-_Cartera-Ano_-1-", "Posicion-_Cartera-Ano_-1-"},
      // Blanks become "_" before the accents go: what Quita_Acentos blanks stays blank.
      {QString::fromUtf8("¿Saldo Año?"), " Saldo_Ano ", " Saldo_Ano "},
      {largo, "N" + QString(99, 'x'), "N" + QString(59, 'x')},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo.toStdString());
    // State and tables are both cleared, so every case starts as a first download and the count of
    // 1 below holds.
    Restablece_Descargas();
    Ejecuta({"DELETE FROM KX_SYS_LOG", "DELETE FROM KX_SYS_LOG_DET"});
    ASSERT_TRUE(Registra_Descarga(c.titulo, 5, true));
    EXPECT_EQ(Descargas(), (QList<Descarga>{{c.evento, c.campo, "Registros Descargados: 5"}}));
    EXPECT_EQ(sTitulo_Descarga, c.evento);
    // The same title again adds nothing.
    ASSERT_TRUE(Registra_Descarga(c.titulo, 6, true));
    EXPECT_EQ(Filas("KX_SYS_LOG"), 1);
  }
}

TEST_F(PruebaDescargas, RepeticionPorLosPrimerosCienCaracteres) {
  // "uno" and "dos" begin at character 101, past the cut, so both titles count as the same. The
  // third differs in character 100 and is written.
  const QString base(100, 'r');
  ASSERT_TRUE(Registra_Descarga(base + "uno", 1, true));
  ASSERT_TRUE(Registra_Descarga(base + "dos", 2, true));
  ASSERT_TRUE(Registra_Descarga(base.left(99) + "s", 3, true));
  EXPECT_EQ(Descargas(), (QList<Descarga>{D(base, 1), D(base.left(99) + "s", 3)}));
}

TEST_F(PruebaDescargas, DentroDeLaTransaccionDelLlamador) {
  {
    TTransaccion llamador;
    ASSERT_TRUE(Registra_Descarga("A", 1, true));
    // The audit neither committed nor ended the caller's transaction.
    EXPECT_TRUE(dmBaseDatos->En_Transaccion());
    // Undoing the caller's work also removes both audit rows, since they were written inside its
    // transaction.
    EXPECT_TRUE(llamador.Deshacer());
  }
  EXPECT_EQ(Filas("KX_SYS_LOG"), 0);
  EXPECT_EQ(Filas("KX_SYS_LOG_DET"), 0);
}

TEST_F(PruebaDescargas, ErrorDeBaseDeDatosDejaElEstado) {
  ASSERT_TRUE(Registra_Descarga("A", 1, true));
  Falla_Detalle();
  // With either value of the flag, a failure must undo the header, leave no transaction open and
  // show exactly one message.
  for (bool bTransaccion : {true, false}) {
    dialogos->mensajes.clear();
    EXPECT_FALSE(Registra_Descarga("B", 2, bTransaccion));
    // No header stands without its detail row; the state still names the last event written.
    EXPECT_EQ(Filas("KX_SYS_LOG"), 1);
    EXPECT_EQ(sTitulo_Descarga, "A");
    EXPECT_FALSE(dmBaseDatos->En_Transaccion());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  }
  // The next call writes the event.
  Ejecuta("DROP TRIGGER falla");
  EXPECT_TRUE(Registra_Descarga("B", 3, true));
  EXPECT_EQ(Descargas(), (QList<Descarga>{D("A", 1), D("B", 3)}));
}

TEST_F(PruebaDescargas, ElPrimerErrorNoCuentaComoRegistrado) {
  Falla_Detalle();
  EXPECT_FALSE(Registra_Descarga("A", 1, true));
  // As the failure was not marked as registered, the same title is not taken for a repeat on the
  // next try.
  EXPECT_FALSE(bDescarga_Registrada);
  Ejecuta("DROP TRIGGER falla");
  EXPECT_TRUE(Registra_Descarga("A", 1, true));
  EXPECT_EQ(Descargas(), (QList<Descarga>{D("A", 1)}));
}

}  // namespace
