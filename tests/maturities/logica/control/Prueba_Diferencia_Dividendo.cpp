// The payment-difference control report's entry check and selection: the tolerance as a
// percentage of the amount due, collected coupons only, both blocks kept whole, the issuer and
// instrument filters by pattern or by the run's selection, and the MC difference taken after the
// paid MC is converted from the currency it was paid in.
#include <gtest/gtest.h>

#include "Consulta.h"
#include "Controles_Prueba.h"
#include "DM_Global_Var.h"
#include "Diferencia_Dividendo.h"
#include "Rutinas_Texto.h"
#include "Seleccion_Datos.h"
#include "Tabla_Memoria.h"

namespace {

class DiferenciaDividendo : public TPruebaControles {
 protected:
  TFiltro_Control Filtro(const QString& sPorcentaje = {}) {
    TFiltro_Control f;
    f.sFecha_Desde = "01/03/2024";
    f.sFecha_Hasta = "31/03/2024";
    f.sPorcentaje = sPorcentaje;
    f.sTipo_Instrumentos = "DIF_DIV";
    EXPECT_TRUE(Valida_Datos_Informe(f, false));
    return f;
  }
  // code:coupon of every row listed, in the report's order.
  QStringList Lista(const TFiltro_Control& f) {
    TQuery q;
    Abre_Diferencia_Dividendo(q, f, Tolerancia_Diferencia(f));
    QStringList r;
    for (; !q.Eof(); q.Next())
      r << q.FieldByName("Nemotecnico").AsString() + ":" + q.FieldByName("Nro_cupon").AsString();
    return r;
  }
  // One coupon of 100 due paid `pagado` on 05/03/2024.
  void Pagada(int iCupon, double fDebido, double fPagado, const QString& sNemo = "MH-1", double fFolio = 501) {
    TFila_Egring f;
    f.sNemotecnico = sNemo;
    f.iCupon = iCupon;
    f.fFolio_Omd = fFolio;
    f.fMonto_UM = fDebido;
    f.fPagado_UM = fPagado;
    f.fMonto_MC = fDebido * 37000;
    f.fPagado_MC = fPagado * 37000;
    f.dFecha_Pago = TFecha::Desde(2024, 3, 5);
    Planta(f);
  }
};

TEST_F(DiferenciaDividendo, ToleranciaSobreElMontoAdeudado) {
  Pagada(1, 100, 100);
  Pagada(2, 100, 50);
  Pagada(3, 100, 30);
  Pagada(4, 0, 5);  // nothing due: listed whatever the tolerance
  TFila_Egring sin_pago;
  sin_pago.iCupon = 5;
  Planta(sin_pago);
  TFila_Egring pago_nulo;
  pago_nulo.iCupon = 7;
  pago_nulo.bPago_Fecha_Nula = true;
  Planta(pago_nulo);
  // Two holdings of one instrument with equal coupons and payments.
  Pagada(6, 100, 20, "MH-1", 501);
  Pagada(6, 100, 20, "MH-1", 502);
  TFila_Egring fuera_de_rango;
  fuera_de_rango.iCupon = 8;
  fuera_de_rango.dFecha_Mov = TFecha::Desde(2024, 4, 1);
  fuera_de_rango.dFecha_Pago = TFecha::Desde(2024, 4, 1);
  Planta(fuera_de_rango);
  TFila_Egring egreso;
  egreso.iCupon = 9;
  egreso.sTipo = "E";
  egreso.dFecha_Pago = TFecha::Desde(2024, 3, 5);
  Planta(egreso);

  struct Caso {
    const char* porcentaje;
    QStringList listados;  // by difference, largest first
  };
  const Caso casos[] = {
      {"", {"MH-1:6", "MH-1:6", "MH-1:3", "MH-1:2", "MH-1:1", "MH-1:4"}},
      {"100", {"MH-1:4"}},
      {"60", {"MH-1:6", "MH-1:6", "MH-1:3", "MH-1:4"}},
      {"50", {"MH-1:6", "MH-1:6", "MH-1:3", "MH-1:2", "MH-1:4"}},
      {"0.5", {"MH-1:6", "MH-1:6", "MH-1:3", "MH-1:2", "MH-1:4"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porcentaje);
    EXPECT_EQ(Lista(Filtro(c.porcentaje)), c.listados);
  }
  // The differences in the unit and in pesos (paid in the flow's own currency).
  TTablaMemoria t;
  Llena_Diferencia_Dividendo(t, Filtro("60"), 60);
  ASSERT_EQ(t.RecordCount(), 4);
  EXPECT_EQ(t.FieldByName("Diferencia_Pago_UM").AsFloat(), 80);
  EXPECT_EQ(t.FieldByName("Diferencia_Pago_MC").AsFloat(), 80 * 37000);
  EXPECT_EQ(t.FieldByName("Moneda_MC").AsString(), "CLP");
  EXPECT_EQ(t.FieldByName("Codigo_Instrumento").AsString(), "MHE");
  EXPECT_EQ(t.FieldByName("Emisor").AsString(), "BEST");
  EXPECT_EQ(t.FieldByName("Serie").AsString(), "A");
}

// A 100 UF coupon due 3,810,000 pesos (UF 38,100 on the 5th) paid in full: into the dollar account
// its paid MC is 3,989.53 USD (955 pesos), which is converted at the payment day's rate before it
// is subtracted (never 3,806,010.47 "pesos"); into the peso account nothing differs. A payment
// written before its currency was stored takes the rule that wrote it (here the account decides);
// one whose currency cannot be told, or paid on a day without a rate, has no MC difference.
TEST_F(DiferenciaDividendo, PagadoEnOtraMonedaSeConvierteAntesDeRestar) {
  Ejecuta({"INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
           "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
           "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
           "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
           "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
           "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + TFecha::Desde(2024, 3, 5).Texto_Almacen() +
               "', 'USD', 'BC', 'CLP', 955, NULL)",
           "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MOVTO_CAJA')"});
  for (const auto& [cuenta, moneda] : {std::pair{"CTA-USD", "USD"}, {"CTA-CLP", "CLP"}})
    Ejecuta(QString("INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
                    "Moneda) VALUES ('001', 'BCO', 'BANCO1', '%1', '%2', '%3')")
                .arg(cuenta, TFecha::Desde(2000, 1, 1).Texto_Almacen(), moneda));
  const double fUSD = 3989.53;
  struct Caso {
    const char* nombre;
    const char* cuenta;
    double fPagado_MC;
    QString sMoneda, sOrigen;  // as stored ("" : NULL)
    TFecha dPago;
    bool bConvertido;
    double fDiferencia;
    const char* motivo;
  };
  const TFecha d5 = TFecha::Desde(2024, 3, 5), d6 = TFecha::Desde(2024, 3, 6);
  const Caso casos[] = {
      {"a la cuenta en dolares", "CTA-USD", fUSD, "USD", "P", d5, true, 3810000 - fUSD * 955, ""},
      {"a la cuenta en pesos", "CTA-CLP", 3810000, "CLP", "P", d5, true, 0, ""},
      {"sin moneda guardada: la de la cuenta", "CTA-USD", fUSD, "", "", d5, true, 3810000 - fUSD * 955, ""},
      {"moneda que no se supo", "CTA-USD", fUSD, "", "?", d5, false, 0, "no se sabe en qué moneda se pagó"},
      {"sin cambio del dia del pago", "CTA-USD", fUSD, "USD", "P", d6, false, 0, "No se registra paridad"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta("DELETE FROM KX_TES_EGRING");
    TFila_Egring f;
    f.fMonto_UM = f.fPagado_UM = 100;
    f.fMonto_MC = 3810000;
    f.fPagado_MC = c.fPagado_MC;
    f.dFecha_Pago = c.dPago;
    Planta(f);
    auto txt = [](const QString& s) { return s.isEmpty() ? QString("NULL") : "'" + s + "'"; };
    Ejecuta("UPDATE KX_TES_EGRING SET CODIGO_BANCO = 'BANCO1', CUENTA_BANCO = '" + QString(c.cuenta) +
            "', MONEDA_MC_PAGADO = " + txt(c.sMoneda) + ", ORIGEN_PAGO = " + txt(c.sOrigen));
    TTablaMemoria t;
    Llena_Diferencia_Dividendo(t, Filtro(), 0);
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Diferencia_Pago_UM").AsFloat(), 0);
    EXPECT_EQ(t.FieldByName("Moneda_MC").AsString(), "CLP");
    EXPECT_EQ(t.FieldByName("Monto_MC_Pagado").AsFloat(), c.fPagado_MC);
    EXPECT_EQ(t.FieldByName("Diferencia_Pago_MC").IsNull(), !c.bConvertido);
    if (c.bConvertido) {
      EXPECT_NEAR(t.FieldByName("Diferencia_Pago_MC").AsFloat(), c.fDiferencia, 1e-6);
    }
    const QString motivo = t.FieldByName("Sin_Conversion").AsString();
    EXPECT_TRUE(*c.motivo ? motivo.startsWith(QString::fromUtf8(c.motivo)) : motivo.isEmpty()) << motivo.toStdString();
  }
}

TEST_F(DiferenciaDividendo, ToleranciaNoNumericaNoSeLee) {
  TFiltro_Control f = Filtro("abc");
  EXPECT_THROW(Tolerancia_Diferencia(f), EConvertError);
  EXPECT_EQ(Tolerancia_Diferencia(Filtro("")), 0);
}

TEST_F(DiferenciaDividendo, FiltrosLigadosYSeleccionDeLaCorrida) {
  Pagada(1, 100, 10, "MH-1");
  Pagada(2, 100, 10, "MH-2");
  Pagada(3, 100, 10, "OH-1");
  struct Caso {
    const char* nombre;
    QString emisor, instrumento, serie, nemotecnico;
    QStringList seleccion_emi, seleccion_ins;
    QStringList listados;
  };
  const Caso casos[] = {
      {"todos", "", "", "", "", {}, {}, {"MH-1:1", "MH-2:2", "OH-1:3"}},
      {"emisor con comilla", "O'H%", "", "", "", {}, {}, {"OH-1:3"}},
      {"instrumento", "", "MH%", "", "", {}, {}, {"MH-1:1", "MH-2:2"}},
      {"serie", "", "", "B", "", {}, {}, {"MH-2:2"}},
      {"nemotecnico", "", "", "", "MH-_", {}, {}, {"MH-1:1", "MH-2:2"}},
      {"seleccion de emisores vacia", "SELECCION", "", "", "", {}, {}, {}},
      {"seleccion de emisores", "SELECCION", "", "", "", {"O'H"}, {}, {"OH-1:3"}},
      {"seleccion de instrumentos", "", "SELECCION", "", "", {}, {"MHE"}, {"MH-1:1", "MH-2:2"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(Graba_Seleccion_Datos("EMI", c.seleccion_emi));
    ASSERT_TRUE(Graba_Seleccion_Datos("DIF_DIV", c.seleccion_ins));
    // Another run's selection never counts.
    Ejecuta("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('1', 'EMI', 'BEST')");
    TFiltro_Control f = Filtro();
    f.sEmisor = c.emisor.isEmpty() ? "TODOS" : c.emisor;
    f.sInstrumento = c.instrumento.isEmpty() ? "TODOS" : c.instrumento;
    f.bSerie = !c.serie.isEmpty();
    f.sSerie = c.serie;
    f.bNemotecnico = !c.nemotecnico.isEmpty();
    f.sNemotecnico = c.nemotecnico;
    QStringList l = Lista(f);
    l.sort();
    EXPECT_EQ(l, c.listados);
    Ejecuta("DELETE FROM KX_SYS_PARAM_PROCESO WHERE Proceso = '1'");
  }
}

TEST_F(DiferenciaDividendo, VerificacionDeEntrada) {
  struct Caso {
    const char *desde, *hasta;
    bool ok;
    QStringList mensajes;
    bool defectos;  // the defaults were written
  };
  const Caso casos[] = {
      {"", "31/03/2024", false, {"Debe ingresar fecha desde y fecha hasta"}, false},
      {"01/03/2024", "  /  /    ", false, {"Debe ingresar fecha desde y fecha hasta"}, false},
      {"31/02/2024",
       "45/13/2024",
       false,
       {"No ha ingresado fecha desde valida", "No ha ingresado fecha hasta valida"},
       true},
      {"31/02/2024", "01/03/2024", false, {"No ha ingresado fecha desde valida"}, true},
      {"02/03/2024", "01/03/2024", false, {"Fecha desde no puede ser mayor que fecha hasta"}, true},
      {"01/03/2024", "01/03/2024", true, {}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
    dialogos->mensajes.clear();
    TFiltro_Control f;
    f.sFecha_Desde = c.desde;
    f.sFecha_Hasta = c.hasta;
    f.bEmisor = f.bInstrumento = f.bSerie = f.bNemotecnico = true;
    EXPECT_EQ(Valida_Datos_Informe(f, false), c.ok);
    EXPECT_EQ(dialogos->Textos(), c.mensajes);
    for (const TMensaje& m : dialogos->mensajes) EXPECT_EQ(m.titulo, "Diferencia Dividendo");
    const QString defecto = c.defectos ? "TODOS" : "";
    EXPECT_EQ(f.sEmisor, defecto);
    EXPECT_EQ(f.sInstrumento, defecto);
    EXPECT_EQ(f.sSerie, defecto);
    EXPECT_EQ(f.sNemotecnico, defecto);
    EXPECT_EQ(f.sPorcentaje, c.defectos ? "0" : "");
    EXPECT_EQ(f.bSerie, !c.defectos);
    EXPECT_EQ(f.bEmisor, !c.defectos);
  }
  // Blanks are a value unless the caller trims them first (the gap report does).
  for (bool recorta : {false, true}) {
    TFiltro_Control f;
    f.sFecha_Desde = f.sFecha_Hasta = "01/03/2024";
    f.sEmisor = f.sSerie = "   ";
    f.bSerie = true;
    EXPECT_TRUE(Valida_Datos_Informe(f, recorta));
    EXPECT_EQ(f.sEmisor, recorta ? "TODOS" : "   ");
    EXPECT_EQ(f.sSerie, recorta ? "TODOS" : "   ");
    EXPECT_EQ(f.bSerie, !recorta);
  }
}

}  // namespace
