#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Transaccion.h"

class PruebaTransaccion : public TPruebaBaseDatos {
 protected:
  void Graba(const QString& valor) {
    TTransaccion t;
    TQuery q;
    q.SQL.Add("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('P', 'X', :V)");
    q.ParamByName("V").AsString(valor);
    q.ExecSQL();
    t.Confirmar();
  }
  QString Filas() { return Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'P'"); }
};

TEST_F(PruebaTransaccion, FueraDeTransaccionConfirmaPorSiSola) {
  Graba("1");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas(), "1");
}

TEST_F(PruebaTransaccion, DentroDeLaDelLlamadorLaDeshaceElLlamador) {
  {
    TTransaccion llamador;
    Graba("1");
    Graba("2");
    EXPECT_TRUE(dmBaseDatos->En_Transaccion());
    llamador.Deshacer();
  }
  EXPECT_EQ(Filas(), "0");
}

TEST_F(PruebaTransaccion, SalirSinConfirmarDeshaceLoQueEmpezo) {
  try {
    TTransaccion t;
    TQuery q;
    q.SQL.Add("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('P', 'X', '1')");
    q.ExecSQL();
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO TABLA_INEXISTENTE VALUES (1)");
    q.ExecSQL();
    t.Confirmar();
  } catch (const EErrorBaseDatos&) {
  }
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas(), "0");
}
