// Option permissions: the four rights of a profile and the run rights of the menu.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Permisos.h"

namespace {

class PruebaPermisos : public TPruebaBaseDatos {
 protected:
  // The values go in by position, so the parameters follow the order of the table's columns: run,
  // insert, delete, modify. They are bound, not pasted, which lets a test store a program name
  // with a quote in it.
  void Fila(const QString& perfil, const QString& programa, const QString& e, const QString& i, const QString& d,
            const QString& m) {
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    q.prepare(QStringLiteral("INSERT INTO KX_SYS_PERFIL_OPC VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QString& v : {perfil, programa, e, i, d, m}) q.addBindValue(v);
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs on.
    ASSERT_TRUE(q.exec());
  }
};

// The expected rights stand in the same order as in Fila, so a case can be read against its row.
struct TCaso_Permiso {
  const char* perfil;
  const char* programa;
  bool ejecuta, inserta, elimina, modifica;
};

TEST_F(PruebaPermisos, Derechos_De_Cada_Fila) {
  // Only an exact "S" grants a right: here "N", an empty text and "X" all deny.
  Fila("P1", "ZEV_TE_01_01", "S", "N", "", "X");
  Fila("P1", "ZEV_TE_01_02", "s", "S", "S", "S");
  Fila("P1", "ZEV_TE_'01", "S", "S", "N", "N");
  Fila("P2", "ZEV_TE_01_01", "N", "N", "N", "S");
  const TCaso_Permiso casos[] = {
      {"P1", "ZEV_TE_01_01", true, false, false, false},   // only the run right
      {"P1", "ZEV_TE_01_02", false, true, true, true},     // a lower-case s denies
      {"P1", "ZEV_TE_'01", true, true, false, false},      // a quote is matched literally
      {"P2", "ZEV_TE_01_01", false, false, false, true},   // another profile, other rights
      {"P1", "ZEV_TE_99_99", false, false, false, false},  // no row denies everything
      {"P9", "ZEV_TE_01_01", false, false, false, false}, {"P1", "ZEV_TE_01_01' OR '1'='1", false, false, false, false},
  };
  for (const TCaso_Permiso& c : casos) {
    // Everything starts granted, so a denial has to be written by the call and cannot be a
    // leftover.
    bool e = true, i = true, d = true, m = true;
    Permisos_Programa(QStringLiteral("001"), QString::fromUtf8(c.perfil), QString::fromUtf8(c.programa), e, i, d, m);
    SCOPED_TRACE(std::string(c.perfil) + " " + c.programa);
    EXPECT_EQ(e, c.ejecuta);
    EXPECT_EQ(i, c.inserta);
    EXPECT_EQ(d, c.elimina);
    EXPECT_EQ(m, c.modifica);
  }
  // The text with OR in it was taken as one more program name: it matched nothing, and the four
  // rows planted above are still there.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KX_SYS_PERFIL_OPC")), QStringLiteral("4"));
}

TEST_F(PruebaPermisos, La_Empresa_No_Cuenta) {
  Fila("P1", "ZEV_TE_04_01", "S", "S", "N", "S");
  for (const char* empresa : {"001", "002", ""}) {
    // Each flag starts at the opposite of what the row says, so all four must be set for each
    // company, the empty one included.
    bool e = false, i = false, d = true, m = false;
    Permisos_Programa(QString::fromUtf8(empresa), QStringLiteral("P1"), QStringLiteral("ZEV_TE_04_01"), e, i, d, m);
    EXPECT_TRUE(e && i && !d && m) << empresa;
  }
}

TEST_F(PruebaPermisos, Error_De_Base_Llega_Al_Llamador) {
  Ejecuta(QStringLiteral("DROP TABLE KX_SYS_PERFIL_OPC"));
  bool e = true, i = true, d = true, m = true;
  EXPECT_THROW(
      Permisos_Programa(QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("ZEV_TE_01_01"), e, i, d, m),
      EErrorBaseDatos);
  // The flags started at true: a caller that catches the error is left with no rights, not with
  // its earlier values.
  EXPECT_FALSE(e || i || d || m);
}

// A menu item's name is its option code as it stands. For other components the last character is
// dropped, whatever it is, so that the button ZEV_TE_01_01b shares the right of option
// ZEV_TE_01_01. An empty name stays empty.
TEST(CodigoOpcion, Item_De_Menu_Y_Otros_Componentes) {
  EXPECT_EQ(Codigo_Opcion(QStringLiteral("ZEV_TE_01_02"), true), QStringLiteral("ZEV_TE_01_02"));
  EXPECT_EQ(Codigo_Opcion(QStringLiteral("ZEV_TE_01_01b"), false), QStringLiteral("ZEV_TE_01_01"));
  EXPECT_EQ(Codigo_Opcion(QStringLiteral("btnCC"), false), QStringLiteral("btnC"));
  EXPECT_EQ(Codigo_Opcion(QString(), false), QString());
}

TEST_F(PruebaPermisos, Menu_Lee_Solo_Codigos_ZEV_Y_Aplica_La_Regla_De_Liquidacion) {
  sperfil_usuario = QStringLiteral("SUP");
  Fila("SUP", "ZEV_TE_01_01", "S", "N", "N", "N");
  Fila("SUP", "ZEV_TE_01_02", "S", "N", "N", "N");
  Fila("SUP", "zev_x", "S", "N", "N", "N");
  // The first entry is not a menu item, so its right comes from the row of ZEV_TE_01_01, but the
  // result is stored under the component's full name.
  const QList<TComponente_Opcion> componentes = {
      {"ZEV_TE_01_01b", false}, {"ZEV_TE_01_02", true}, {"zev_x", true}, {"MenuItem1", true}, {"ZEV_TE_03_00", true}};
  TQuery q;
  QHash<QString, bool> concedido;
  Lee_Permisos_Menu(componentes, q, concedido);
  EXPECT_TRUE(concedido.value("ZEV_TE_01_01b"));
  EXPECT_TRUE(concedido.value("ZEV_TE_01_02"));
  // The default of true makes this check fail if the entry is absent: an option without a row must
  // be written as denied.
  EXPECT_FALSE(concedido.value("ZEV_TE_03_00", true));
  EXPECT_FALSE(concedido.contains("zev_x"));  // letter case as written
  EXPECT_FALSE(concedido.contains("MenuItem1"));

  // Some other profile may run the settlement: payments hidden for everyone.
  Fila("OTRO", "ZEV_TE_09_01", "S", "N", "N", "N");
  // The user is still SUP, whose own row grants ZEV_TE_01_02; the row of OTRO alone turns it off.
  // The same hash is reused, so the earlier grant has to be overwritten.
  Lee_Permisos_Menu(componentes, q, concedido);
  EXPECT_FALSE(concedido.value("ZEV_TE_01_02", true));
  EXPECT_TRUE(concedido.value("ZEV_TE_01_01b"));
}

TEST_F(PruebaPermisos, Error_Al_Leer_Deja_Fuera_Lo_No_Leido) {
  Ejecuta(QStringLiteral("DROP TABLE KX_SYS_PERFIL_OPC"));
  TQuery q;
  // Starts with a grant from an earlier read, which must not outlive the failed one.
  QHash<QString, bool> concedido{{"ZEV_TE_01_02", true}};
  EXPECT_THROW(Lee_Permisos_Menu({{"ZEV_TE_01_02", true}}, q, concedido), EErrorBaseDatos);
  EXPECT_FALSE(concedido.value("ZEV_TE_01_02", false));
}

}  // namespace
