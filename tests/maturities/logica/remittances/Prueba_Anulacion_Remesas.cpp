// The annulment of a loaded remittance without its window: the choice, the refusals that write
// nothing, and the one transaction of register row, unpaying and concept deletion.
#include <gtest/gtest.h>

#include "Anulacion.h"
#include "Anulacion_Remesas.h"
#include "Busqueda.h"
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
