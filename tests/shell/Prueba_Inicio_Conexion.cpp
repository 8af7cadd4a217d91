/*
 * Runs the start-up step that follows a database connection and checks what it leaves behind:
 * globals, WIN.INI entries, recorded dialogs and its return value. Tests prepare rows or drop a
 * table first, set the globals that matter, call Inicio_Despues_Conexion and read the results. The
 * base fixture supplies the database and the dialogos and salida recorders. The order counts,
 * because the start-up works from the rows and globals as they stand at the call.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Inicio.h"
#include "Plataforma.h"

namespace {

class PruebaInicioConexion : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Ejecuta(
        {"INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('CL', 'CHILE', "
         "'TOP')",
         "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('STGO', 'SANTIAGO', "
         "'CL')"});
    // Places the user one level below the country, so finding CL takes a step up from STGO to its
    // parent.
    sDiv_Geo_Usuario = "STGO";
  }
  QString Win_Ini() const { return Plataforma::Directorio_Windows() + "/WIN.INI"; }
  void Regional_Inicial(const QString& dec, const QString& mil, const QString& sep, const QString& fecha) {
    sDecimal_Inicio = dec;
    sThousand_Inicio = mil;
    sDate_Inicio = sep;
    sShortDate_Inicio = fecha;
  }
};

// Whole numbers are minutes turned into seconds: "30" gives 30 * 60 = 1800, and blanks around " 5
// " are ignored. Null and zero give 0, while text that is no integer, the empty text included,
// gives 1.
TEST(PeriodoTimer, NuloCeroYNoEntero) {
  struct Caso {
    QVariant valor;
    double segundos;
  };
  const Caso casos[] = {{QVariant(), 0},     {QString("0"), 0},   {QString("30"), 1800}, {QString(" 5 "), 300},
                        {QString("1.5"), 1}, {QString("abc"), 1}, {QString(""), 1}};
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(Periodo_Timer(TCampo("Valor", c.valor)), c.segundos);
}

TEST_F(PruebaInicioConexion, PaisPeriodosYFechaDeSesion) {
  Ejecuta({"INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('TIMER', 'X', '10')",
           "INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('TIMER2', 'Y', 'dos')"});
  Regional_Inicial(".", ",", "/", "dd/MM/yyyy");
  // Taken before the call, so it is a lower bound for the session time set inside it.
  const TFecha antes = TFecha::Ahora();
  ASSERT_TRUE(Inicio_Despues_Conexion("Tesorería"));
  EXPECT_EQ(sPais_Usuario, "CL");
  EXPECT_DOUBLE_EQ(fTiempo_Bloqueo, 600);
  EXPECT_EQ(iTiempo_Conexion, 1);  // not an integer: the keep-alive runs every second tick
  EXPECT_GE(dFecha_Hora_Sesion, antes);
  EXPECT_EQ(dFecha_Hora_Log, dFecha_Hora_Sesion);  // no audit event yet
  EXPECT_FALSE(QFile::exists(Win_Ini()));          // values already the program's: nothing written
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaInicioConexion, PaisEsLaDivisionSinPadre) {
  // The top of a hierarchy may have an empty or blank parent in place of "TOP".
  Ejecuta(
      {"INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('AR', 'ARGENTINA', "
       "'')",
       "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('BA', 'BUENOS AIRES', "
       "'AR')",
       "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('UY', 'URUGUAY', ' "
       "')"});
  // BA climbs to AR, whose parent is empty; AR and UY have no parent and are their own country;
  // STGO climbs to CL, whose parent is TOP.
  const std::pair<const char*, const char*> casos[] = {{"BA", "AR"}, {"AR", "AR"}, {"UY", "UY"}, {"STGO", "CL"}};
  for (const auto& [division, pais] : casos) {
    sDiv_Geo_Usuario = division;
    ASSERT_TRUE(Inicio_Despues_Conexion("Tesorería"));
    EXPECT_EQ(sPais_Usuario, pais) << division;
  }
}

// A missing row gives 0, unlike a row with unreadable text, which gives 1.
TEST_F(PruebaInicioConexion, SinFilaTimerNoHayBloqueo) {
  ASSERT_TRUE(Inicio_Despues_Conexion("Tesorería"));
  EXPECT_DOUBLE_EQ(fTiempo_Bloqueo, 0);
  EXPECT_EQ(iTiempo_Conexion, 0);
}

// Each replaced value moves to the same key with the suffix Old: the decimal "," becomes "." and
// "," is kept in sDecimalOld.
TEST_F(PruebaInicioConexion, ReescribeLaConfiguracionRegionalGuardandoLaAnterior) {
  Regional_Inicial(",", ".", "-", "dd-MM-yyyy");
  ASSERT_TRUE(Inicio_Despues_Conexion("Tesorería"));
  const TArchivoIni win(Win_Ini());
  const std::pair<const char*, const char*> esperados[] = {
      {"sDecimal", "."},    {"sThousand", ","},    {"sDate", "/"},    {"sShortDate", "dd/MM/yyyy"},
      {"sDecimalOld", ","}, {"sThousandOld", "."}, {"sDateOld", "-"}, {"sShortDateOld", "dd-MM-yyyy"}};
  for (const auto& [clave, valor] : esperados) EXPECT_EQ(win.Lee_Texto("intl", clave), valor) << clave;
}

TEST_F(PruebaInicioConexion, EmpresaConCONFREGIONNoTocaElPerfil) {
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('001', 'CONFREGION')");
  // These values would be rewritten without the CONFREGION row, so the absent file is due to that
  // row alone.
  Regional_Inicial(",", ".", "-", "dd-MM-yyyy");
  ASSERT_TRUE(Inicio_Despues_Conexion("Tesorería"));
  EXPECT_FALSE(QFile::exists(Win_Ini()));
}

TEST_F(PruebaInicioConexion, ErrorDeBaseDetieneElInicio) {
  Ejecuta("DROP TABLE KX_SYS_PARAM_PROCESO");
  EXPECT_FALSE(Inicio_Despues_Conexion("Tesorería"));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_EQ(salida->veces, 1);
}

// The two notices are compared in order: the first comes before the country is named, the second
// carries it.
TEST_F(PruebaInicioConexion, ModoTestAvisaElPais) {
  bTest = true;
  ASSERT_TRUE(Inicio_Despues_Conexion("Tesorería"));
  EXPECT_EQ(dialogos->Textos(), (QStringList{"Ejecutando versión en Test. Identificacion pais de usuario",
                                             "Ejecutando versión en Test. Pais de usuario: CL"}));
}

}  // namespace
