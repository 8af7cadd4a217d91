// The annulment of a loaded remittance without its window: the choice, the refusals that write
// nothing, and the one transaction of register row, unpaying and concept deletion.
#include <gtest/gtest.h>

#include "Anulacion.h"
#include "Anulacion_Remesas.h"
#include "Busqueda.h"
#include "DM_Ayuda_Custodios.h"
#include "Escritor_Pago.h"
#include "Remesas_Prueba.h"

namespace {

const QString kCon_Dividendo_Anulacion = "3915;0.1176;1733302;52.0637;72224;2.1694;6658;0.2;0;0;0;0";
const QString kOtro_Pago = "100;0.01;1800000;54;0;0;0;0;0;0;0;0";
const QString kSin_Pagar = "V2|2025-02-14|NULL|11.0|11.0|0.0|0.0|";

class AnulacionRemesas : public TPruebaRemesas {
 protected:
  void SetUp() override {
    TPruebaRemesas::SetUp();
    if (HasFatalFailure()) return;
    dialogos->Guion<TPedido_Motivo_Anulacion>([this](TPedido_Motivo_Anulacion& p) {
      pedidos << p.sTransaccion + " " + p.sFolio;
      if (!acepta) return mrCancel;
      p.sCodigo_Motivo = "ERR";
      p.sObservacion = "mal cargada";
      return mrOk;
    });
    dmAyuda_Custodios = &custodios;
  }
  void TearDown() override {
    dmAyuda_Custodios = nullptr;
    TPruebaRemesas::TearDown();
  }
  // Loads one line under the given remittance folio.
  void Carga_Con_Folio(int iFolio, const QString& sLinea) {
    Ejecuta("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = " + QString::number(iFolio) +
            " WHERE Codigo_Transaccion = 'REMESA'");
    ASSERT_EQ(Carga({sLinea}), TResultado_Carga_Remesas::Finalizado) << Errores().join("\n").toStdString();
  }
  // Chooses the remittance of company 001 with the folio in the search.
  bool Elige(const QString& sFolio) {
    dialogos->Guion<TBusqueda>([sFolio](TBusqueda& b) {
      b.Posiciona("Folio_Interno", sFolio);
      return mrOk;
    });
    anulacion.Abre();
    return anulacion.Busca();
  }
  bool Anula(const QString& sFolio) {
    if (!Elige(sFolio)) return false;
    Mensajes();
    return anulacion.Anula(sFolio);
  }
  int Registros() { return Filas("KX_CTR_ANULACION", "Transaccion = 'REMESA'"); }
  TClave_Flujo Clave(const QString& sFolio) {
    TQuery q;
    q.SQL.Add("SELECT " + Columnas_Clave_Flujo(TLugar_Clave::Egring).join(", ") +
              " FROM KX_TES_EGRING WHERE FOLIO_INTERNO = :Folio");
    q.ParamByName("Folio").AsString(sFolio);
    q.Open();
    const TClave_Flujo k = Lee_Clave_Flujo(q);
    q.Close();
    return k;
  }
  // folio|payment of every flow, by folio.
  QStringList Pagos() {
    QStringList p;
    for (const QString& f : Filas_Texto("SELECT FOLIO_INTERNO AS x FROM KX_TES_EGRING ORDER BY FOLIO_INTERNO"))
      p << f + "|" + Pago(f);
    return p;
  }

  TdmAyuda_Custodios custodios;
  TAnulacion_Remesas anulacion;
  bool acepta = true;
  QStringList pedidos;
};

TEST_F(AnulacionRemesas, LaUltimaQuePagoDejaLaCuotaImpaga) {
  Ejecuta(
      "INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES "
      "('REMESA', 'TES', 'TE', 'Remesas')");
  Carga_Con_Folio(1, Linea(kCon_Dividendo_Anulacion));
  ASSERT_TRUE(Elige("1"));
  EXPECT_EQ(anulacion.Caption(), "Anulacion Remesas");
  ASSERT_EQ(anulacion.Qry_Detalle.RecordCount(), 1);
  EXPECT_EQ(anulacion.Qry_Detalle.FieldByName("Numero_Cupon").AsInteger(), 2);
  Mensajes();
  EXPECT_TRUE(anulacion.Anula("1"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(pedidos, QStringList{"REMESA - Remesas 1"});
  EXPECT_EQ(Filas_Clave("503"), QStringList{kSin_Pagar});
  EXPECT_EQ(Conceptos(), QStringList{});
  EXPECT_EQ(Valor("SELECT Empresa || '|' || Folio || '|' || Tipo_Folio || '|' || Codigo_Motivo FROM "
                  "KX_CTR_ANULACION"),
            "001|1|I|ERR");
  EXPECT_EQ(anulacion.Qry_Detalle.RecordCount(), 0);
  EXPECT_TRUE(anulacion.Buscar_Habilitado());
  // Header and detail stay; chosen again it shows as annulled and cannot be annulled twice.
  EXPECT_EQ(Detalle().size(), 1);
  ASSERT_TRUE(Elige("1"));
  EXPECT_EQ(anulacion.Caption(), "Anulacion Remesas (ANULADA)");
  Mensajes();
  EXPECT_FALSE(anulacion.Anula("1"));
  EXPECT_EQ(dialogos->Ultimo().titulo, "Anulacion Remesas (ANULADA)");
  EXPECT_EQ(Mensajes(), QStringList{"Remesa ya esta Anulada. "});
  EXPECT_EQ(Registros(), 1);
}

TEST_F(AnulacionRemesas, AnularLaAnteriorConservaElPagoDeLaPosterior) {
  Carga_Con_Folio(10, Linea(kCon_Dividendo_Anulacion));
  Carga_Con_Folio(12, Linea(kOtro_Pago, "2", "M1", "14/02/2025", "20/02/2025"));
  const QString pago12 = "V2|2025-02-14|2025-02-20|11.0|11.0|54.0|1800000.0|";
  // 12 cannot go while 10, which paid the same instalment before it, stands.
  EXPECT_FALSE(Anula("12"));
  EXPECT_EQ(Mensajes(),
            QStringList{"No puede Anular Remesa: la Remesa Nro. 10 también registra el Folio 503-1 cupón 2"});
  EXPECT_EQ(Registros(), 0);
  EXPECT_TRUE(pedidos.isEmpty());
  EXPECT_EQ(Filas_Clave("503"), QStringList{pago12});

  EXPECT_TRUE(Anula("10"));
  EXPECT_EQ(Filas_Clave("503"), QStringList{pago12});
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado\nQuedan con su pago, que otro proceso hizo después de la remesa "
                                    "(otra remesa, un pago con cuenta u otra carga): el Folio 503-1 cupón 2 (flujo "
                                    "VCTO V2 de la cartera CUI). Revíselos en Pagos de Tesorería."});
  EXPECT_EQ(Conceptos(), QStringList{"INTERESES|0.01|100.0|12"});
  // With 10 annulled, 12 goes and the instalment is left unpaid.
  EXPECT_TRUE(Anula("12"));
  EXPECT_EQ(Filas_Clave("503"), QStringList{kSin_Pagar});
  EXPECT_EQ(Registros(), 2);
}

// Only a line that paid the instalment counts, earlier or later: a remittance of insurance
// alone neither stops an annulment nor keeps an annulled payment on the row, and annulling it
// unpays nothing.
TEST_F(AnulacionRemesas, UnaLineaSinDividendoNoCuentaComoPago) {
  const QString kSolo_Seguro = "0;0;0;0;52245;1.5693;0;0;0;0;0;0";
  const QString pago12 = "V2|2025-02-14|2025-02-20|11.0|11.0|54.0|1800000.0|";
  Carga_Con_Folio(10, Linea(kSolo_Seguro));
  Carga_Con_Folio(12, Linea(kOtro_Pago, "2", "M1", "14/02/2025", "20/02/2025"));
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO || PAGA_DIVIDENDO, ',') FROM KX_TES_EGRING_REMESAS_DET"),
            "10N,12S");
  EXPECT_TRUE(Anula("12"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Filas_Clave("503"), QStringList{kSin_Pagar});

  // 13 pays, 14 brings insurance only: 14 goes without touching 13's payment, then 13 goes
  // and leaves the instalment unpaid although the valid 14 names it.
  Carga_Con_Folio(13, Linea(kOtro_Pago, "2", "M1", "14/02/2025", "20/02/2025"));
  Carga_Con_Folio(14, Linea(kSolo_Seguro));
  EXPECT_TRUE(Anula("14"));
  EXPECT_EQ(Filas_Clave("503"), QStringList{pago12});
  Carga_Con_Folio(15, Linea(kSolo_Seguro));
  EXPECT_TRUE(Anula("13"));
  EXPECT_EQ(Filas_Clave("503"), QStringList{kSin_Pagar});
  // A detail row from before the mark counts as a payment.
  Ejecuta("UPDATE KX_TES_EGRING_REMESAS_DET SET PAGA_DIVIDENDO = NULL WHERE FOLIO_INTERNO = '10'");
  Carga_Con_Folio(16, Linea(kOtro_Pago, "2", "M1", "14/02/2025", "20/02/2025"));
  EXPECT_FALSE(Anula("16"));
  EXPECT_EQ(Mensajes(),
            QStringList{"No puede Anular Remesa: la Remesa Nro. 10 también registra el Folio 503-1 cupón 2"});
}

// Annulling a remittance unpays exactly the flows it paid, to no payment at all (no date, amounts,
// currency or writer); the flows of another remittance and of the payments screen stay as they are.
TEST_F(AnulacionRemesas, AnularUnaRemesaIntactaDespagaSoloSusFlujos) {
  Planta_Prestamo("505", "M3");
  Planta_Fila("V5", F(2025, 2, 14), {}, 11, 0, 2, "505");
  Planta_Prestamo("504", "M4");
  Planta_Fila("V4", F(2025, 2, 14), {}, 11, 0, 2, "504");
  Planta_Fila("V6", F(2025, 2, 14), F(2025, 2, 16), 11, 11, 2, "506", "BANCO1", "CTA");
  Ejecuta("UPDATE KX_TES_EGRING SET MONEDA_MC_PAGADO = 'CLP', ORIGEN_PAGO = 'P' WHERE FOLIO_INTERNO = 'V6'");
  Ejecuta("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 1 WHERE Codigo_Transaccion = 'REMESA'");
  ASSERT_EQ(Carga({Linea(kCon_Dividendo_Anulacion), Linea(kOtro_Pago, "2", "M3")}),
            TResultado_Carga_Remesas::Finalizado);
  Carga_Con_Folio(2, Linea(kOtro_Pago, "2", "M4"));
  const QStringList antes = Pagos();
  ASSERT_EQ(antes, (QStringList{"V2|/|52.0637|1733302.0|2025-02-18|CLP|R", "V4|/|54.0|1800000.0|2025-02-18|CLP|R",
                                "V5|/|54.0|1800000.0|2025-02-18|CLP|R", "V6|BANCO1/CTA|11.0|11.0|2025-02-16|CLP|P"}));
  EXPECT_TRUE(Anula("1"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  QStringList despues = antes;
  despues[0] = "V2|/|0.0|0.0|NULL|NULL|NULL";
  despues[2] = "V5|/|0.0|0.0|NULL|NULL|NULL";
  EXPECT_EQ(Pagos(), despues);
  EXPECT_EQ(Conceptos(), QStringList{"INTERESES|0.01|100.0|2"});
}

// What another writer put on the instalment after the remittance is not the remittance's to take
// back: the annulment leaves it, names the instalment in its box and unpays nothing. The user's
// payment through an account under "MOVTO_CAJA" (the remittance paid without one), an account
// given to the remittance's payment, other amounts on the same day, the same payment by another
// load, and amounts changed under the remittance's mark.
TEST_F(AnulacionRemesas, LoQueOtroEscribioDespuesQuedaYSeNombra) {
  Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MOVTO_CAJA')",
           "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
           "VALUES ('001', 'BCO', 'BANCO4', 'CTA-CLP2', '" +
               F(2000, 1, 1) + "', 'CLP')"});
  const QString kDejada =
      "Registro Anulado\nQuedan con su pago, que otro proceso hizo después de la remesa (otra "
      "remesa, un pago con cuenta u otra carga): el Folio 503-1 cupón 2 (flujo VCTO V2 de la "
      "cartera CUI). Revíselos en Pagos de Tesorería.";
  // A write of the payments screen (or a load) over the remittance's payment, as read.
  auto escribe = [&](TAutor_Pago autor, const QString& sBanco, const QString& sCuenta, TFecha dFecha, double fUM,
                     double fMC, bool bCuenta_Manda, bool bSolo_Cuenta) {
    TEscritura_Pago e;
    e.clave = Clave("V2");
    e.autor = autor;
    e.bSolo_Cuenta = bSolo_Cuenta;
    e.leido = TPago_Guardado::Completo(TFecha::Desde(2025, 2, 18), 52.0637, 1733302, "", "");
    TPago_Flujo& p = e.pago;
    p.sEmpresa = "001";
    p.sMoneda_UM = "UF";
    p.sMoneda_Flujo = "CLP";
    p.bCuenta_Manda = bCuenta_Manda;
    p.dFecha_Mov = TFecha::Desde(2025, 2, 14);
    p.dFecha_Pago = dFecha;
    p.fUM = fUM;
    p.fMC = fMC;
    p.sBanco = sBanco;
    p.sCuenta = sCuenta;
    Sella_Pagado(p, bSolo_Cuenta ? TOrigen_Pagado::Leido : TOrigen_Pagado::Tecleado, "CLP");
    if (bSolo_Cuenta) p.base.sBanco = p.base.sCuenta = "";
    TEscritor_Pago escritor;
    const TEscritor_Pago::TResultado r = escritor.Escribe(e);
    ASSERT_TRUE(r.Escrita()) << r.sRechazo.toStdString() << " " << r.iFilas;
  };
  const TFecha d18 = TFecha::Desde(2025, 2, 18);
  const struct {
    const char* nombre;
    std::function<void()> escribe;
    QString pago;
  } casos[] = {
      {"pagada por el usuario con cuenta",
       [&] {
         escribe(TAutor_Pago::Pagos, "BANCO4", "CTA-CLP2", TFecha::Desde(2025, 3, 31), 100, 3825000, true, false);
       },
       "BANCO4/CTA-CLP2|100.0|3825000.0|2025-03-31|CLP|P"},
      {"solo se le dio una cuenta",
       [&] { escribe(TAutor_Pago::Pagos, "BANCO4", "CTA-CLP2", d18, 52.0637, 1733302, false, true); },
       "BANCO4/CTA-CLP2|52.0637|1733302.0|2025-02-18|CLP|P"},
      {"otros montos el mismo día", [&] { escribe(TAutor_Pago::Pagos, "", "", d18, 52, 1700000, false, false); },
       "/|52.0|1700000.0|2025-02-18|CLP|P"},
      {"el mismo pago por otra carga",
       [&] { escribe(TAutor_Pago::Dividendo_Fecha, "", "", d18, 52.0637, 1733302, false, false); },
       "/|52.0637|1733302.0|2025-02-18|CLP|F"},
      {"montos cambiados con la marca de la remesa",
       [&] { Ejecuta("UPDATE KX_TES_EGRING SET MONTO_MC_PAGADO = 1733303 WHERE FOLIO_INTERNO = 'V2'"); },
       "/|52.0637|1733303.0|2025-02-18|CLP|R"},
  };
  int iFolio = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Carga_Con_Folio(++iFolio, Linea(kCon_Dividendo_Anulacion));
    ASSERT_EQ(Pago("V2"), "/|52.0637|1733302.0|2025-02-18|CLP|R");
    c.escribe();
    ASSERT_EQ(Pago("V2"), c.pago);
    EXPECT_TRUE(Anula(QString::number(iFolio)));
    EXPECT_EQ(Mensajes(), QStringList{kDejada});
    EXPECT_EQ(Pago("V2"), c.pago);
    EXPECT_EQ(Filas("KX_TES_EGRING_ADICIONALES", "FOLIO_REMESA = '" + QString::number(iFolio) + "'"), 0);
    Ejecuta(
        "UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0, CODIGO_BANCO = '', "
        "CUENTA_BANCO = '', MONEDA_MC_PAGADO = NULL, ORIGEN_PAGO = NULL WHERE FOLIO_INTERNO = 'V2'");
  }
}

// The remittance pays an instalment keeping the account its row already had (left there by an
// earlier annulment, say): that payment is still the remittance's, and annulling it unpays the
// row, which keeps its account.
TEST_F(AnulacionRemesas, ElPagoDeLaRemesaSobreUnaCuentaYaPuestaSeAnula) {
  Ejecuta("UPDATE KX_TES_EGRING SET CODIGO_BANCO = 'BANCO4', CUENTA_BANCO = 'CTA-CLP2' WHERE FOLIO_INTERNO = 'V2'");
  Carga_Con_Folio(1, Linea(kCon_Dividendo_Anulacion));
  ASSERT_EQ(Pago("V2"), "BANCO4/CTA-CLP2|52.0637|1733302.0|2025-02-18|CLP|R");
  EXPECT_TRUE(Anula("1"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Pago("V2"), "BANCO4/CTA-CLP2|0.0|0.0|NULL|NULL|NULL");
}

// The writer replaces a payment only while the flow holds it in the currency read: the same
// figures stored in another currency are another payment.
TEST_F(AnulacionRemesas, ElEscritorComparaLaMonedaLeida) {
  Carga_Con_Folio(1, Linea(kCon_Dividendo_Anulacion));
  ASSERT_EQ(Pago("V2"), "/|52.0637|1733302.0|2025-02-18|CLP|R");
  for (const auto& [sMoneda, iFilas] : {std::pair{"USD", 0}, std::pair{"CLP", 1}}) {
    SCOPED_TRACE(sMoneda);
    TEscritura_Pago e;
    e.clave = Clave("V2");
    e.autor = TAutor_Pago::Remesa;
    e.bCuenta = false;
    e.leido = TPago_Guardado::Completo(TFecha::Desde(2025, 2, 18), 52.0637, 1733302, "", "");
    e.leido.sMoneda = QString::fromLatin1(sMoneda);
    TEscritor_Pago escritor;
    EXPECT_EQ(escritor.Escribe(e).iFilas, iFilas);
  }
  EXPECT_EQ(Pago("V2"), "/|0.0|0.0|NULL|NULL|NULL");
}

// A flow whose identity finds two rows is not unpaid: the annulment is refused and writes nothing.
TEST_F(AnulacionRemesas, UnFlujoRepetidoDetieneLaAnulacion) {
  Carga_Con_Folio(1, Linea(kCon_Dividendo_Anulacion));
  Ejecuta("INSERT INTO KX_TES_EGRING SELECT * FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'");
  const QStringList antes = Pagos();
  EXPECT_FALSE(Anula("1"));
  EXPECT_EQ(Mensajes(), QStringList{"No se anuló el registro\nNo se puede dejar impago el Folio 503-1 cupón 2 (flujo "
                                    "VCTO V2 de la cartera CUI): su flujo identifica 2 registros de KX_TES_EGRING. "
                                    "Avise al administrador del sistema."});
  EXPECT_EQ(Pagos(), antes);
  EXPECT_EQ(Registros(), 0);
  EXPECT_EQ(Conceptos().size(), 3);
  EXPECT_TRUE(anulacion.Buscar_Habilitado());
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

// Folios of different lengths compare as numbers: 9 is earlier than 10.
TEST_F(AnulacionRemesas, LosFoliosSeComparanComoNumeros) {
  Carga_Con_Folio(9, Linea(kCon_Dividendo_Anulacion));
  Carga_Con_Folio(10, Linea(kOtro_Pago, "2", "M1", "14/02/2025", "20/02/2025"));
  EXPECT_TRUE(Anula("9"));
  EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|2025-02-20|11.0|11.0|54.0|1800000.0|"});
}

TEST_F(AnulacionRemesas, LaFilaCreadaPorLaCargaQuedaImpaga) {
  Carga_Con_Folio(1, Linea("0;0;4000;0.1;0;0;0;0;0;0;0;0", "3", "M1", "14/03/2025", "14/03/2025"));
  ASSERT_EQ(Filas_Clave("503").size(), 2);
  EXPECT_TRUE(Anula("1"));
  EXPECT_EQ(Filas_Clave("503"), (QStringList{kSin_Pagar, "1|2025-03-14|NULL|110.0|4191000.0|0.0|0.0|"}));
}

// A remittance that paid no instalment (insurance only) leaves the row as it was; its concepts go.
TEST_F(AnulacionRemesas, SinDividendoSoloBorraLosConceptos) {
  Carga_Con_Folio(1, Linea("0;0;0;0;52245;1.5693;0;0;0;0;0;0"));
  EXPECT_EQ(Conceptos().size(), 1);
  EXPECT_TRUE(Anula("1"));
  EXPECT_EQ(Filas_Clave("503"), QStringList{kSin_Pagar});
  EXPECT_EQ(Conceptos(), QStringList{});
  EXPECT_EQ(Detalle().size(), 1);
}

// Nothing is written when the annulment stops before or inside its transaction.
TEST_F(AnulacionRemesas, LoQueDetieneLaAnulacionNoDejaNada) {
  Carga_Con_Folio(1, Linea(kCon_Dividendo_Anulacion));
  const QString pagada = "V2|2025-02-14|2025-02-18|11.0|11.0|52.0637|1733302.0|";
  const struct {
    const char* nombre;
    std::function<void()> prepara;
    QStringList mensajes;
    QString deshace;
  } casos[] = {
      {"motivo cancelado", [&] { acepta = false; }, {"No se anuló el registro"}, {}},
      {"el borrado de conceptos falla",
       [&] {
         Ejecuta(
             "CREATE TRIGGER T_Falla BEFORE DELETE ON KX_TES_EGRING_ADICIONALES BEGIN SELECT RAISE(ABORT, "
             "'borrado rechazado'); END");
       },
       {"*borrado rechazado*", "Error al Borrar Registro de Tabla KX_TES_EGRING_ADICIONALES"},
       "DROP TRIGGER T_Falla"},
      {"la actualización falla",
       [&] {
         Ejecuta(
             "CREATE TRIGGER T_Falla BEFORE UPDATE ON KX_TES_EGRING BEGIN SELECT RAISE(ABORT, "
             "'pago rechazado'); END");
       },
       {"*pago rechazado*", "Error al Actualizar Registro de Tabla KX_TES_EGRING"},
       "DROP TRIGGER T_Falla"},
      {"cierre después del primer pago",
       [&] {
         Ejecuta(
             "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', ' ', "
             "'TESORE', '" +
             F(2025, 2, 19) + "', 'VIGENTE')");
       },
       {"*al 19/02/2025\nNo puede Anular Remesa \n"},
       "DELETE FROM KX_CON_CIERRE"},
      {"sin folio", [&] {}, {"Debe seleccionar folio Remesa. "}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.prepara();
    const bool sin_folio = std::string(c.nombre) == "sin folio";
    ASSERT_TRUE(Elige("1"));
    Mensajes();
    EXPECT_FALSE(anulacion.Anula(sin_folio ? "" : "1"));
    const QStringList m = Mensajes();
    ASSERT_EQ(m.size(), c.mensajes.size()) << m.join(" / ").toStdString();
    for (int i = 0; i < m.size(); ++i) {
      QString esperado = c.mensajes[i];
      if (esperado.startsWith('*'))
        EXPECT_TRUE(m[i].contains(esperado.mid(1, esperado.size() - 2))) << m[i].toStdString();
      else
        EXPECT_EQ(m[i], esperado);
    }
    EXPECT_EQ(Registros(), 0);
    EXPECT_EQ(Filas_Clave("503"), QStringList{pagada});
    EXPECT_EQ(Conceptos().size(), 3);
    EXPECT_TRUE(anulacion.Buscar_Habilitado());
    EXPECT_FALSE(dmBaseDatos->En_Transaccion());
    acepta = true;
    if (!c.deshace.isEmpty()) Ejecuta(c.deshace);
  }
  // A close before the first payment does not stop it.
  Ejecuta(
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', ' ', 'TESORE', '" +
      F(2025, 2, 17) + "', 'VIGENTE')");
  EXPECT_TRUE(Anula("1"));
}

}  // namespace
