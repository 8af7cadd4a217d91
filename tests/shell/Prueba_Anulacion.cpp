/*
 * Checks how a transaction is annulled: the dialog that asks for reason and remark, the row
 * written to KX_CTR_ANULACION, the query that finds an earlier annulment and its SQL text per
 * engine. The fixture loads the reasons and scripts the dialog. A test calls Responde first and
 * Registra afterwards, because the script is what closes the modal dialog; Registra then returns
 * whether a row was written. Tests of Graba_Anulacion skip the dialog and open their own
 * transaction, which the write joins.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Anulacion.h"
#include "Anular_Transaccion.h"
#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Esquema.h"
#include "Transaccion.h"

namespace {

class PruebaAnulacion : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // Two reasons sit under MOTANULA and a third under MOTTESORE, so a list that mixed the two
    // codes would show. The transaction row supplies the description for the dialog's label.
    Ejecuta({"INSERT INTO KX_SYS_COD_DET VALUES ('MOTANULA', 'ERR', 'ERROR DE DIGITACION')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('MOTANULA', 'DUP', 'OPERACION DUPLICADA')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('MOTTESORE', 'OTRO', 'OTRO MOTIVO')",
             "INSERT INTO KX_SYS_TRANSACCION VALUES ('MOVTES', 'TES', 'TE', 'Movimiento Tesorería')"});
  }
  // Answers the dialog: reason and remark typed, then OK, as many rounds as given; then Cancel
  // when the dialog is still open.
  void Responde(QList<QPair<QString, QString>> rondas) {
    // The rounds are captured by value because the lambda is stored and runs after Responde has
    // returned.
    dialogos->al_modal = [this, rondas](QDialog* f) {
      auto* d = qobject_cast<TfrmAnularTransaccion*>(f);
      // A fatal assertion can't be used in a lambda that returns a value, so the failure is
      // recorded here and the next line leaves by hand.
      EXPECT_NE(d, nullptr);
      if (!d) return int(mrCancel);
      etiquetas = {d->Label_Transaccion->text(), d->Label_Folio->text()};
      // A refused round leaves the result different from mrOk, and the next round types over the
      // same open dialog. With an empty list the loop is skipped and the dialog is cancelled at
      // once.
      for (const auto& [motivo, observacion] : rondas) {
        d->Combo_Motivo->setEditText(motivo);
        d->edObservacion->setText(observacion);
        d->BTN_Aceptar->click();
        if (d->result() == mrOk) return d->result();
      }
      d->BTN_Cancelar->click();
      return d->result();
    };
  }
  // The default folio has blanks on both sides; the label is expected to show it as "123".
  bool Registra(const QString& folio = " 123 ") {
    // The argument order differs from Graba_Anulacion: the folio kind comes last here but fourth
    // there, straight after the folio.
    return Registra_Anulacion("001", "MOVTES", folio, "JPEREZ", "ENT1", "ID001", "I");
  }
  QString Filas() { return Valor("SELECT COUNT(*) FROM KX_CTR_ANULACION"); }
  QStringList etiquetas;
};

TEST_F(PruebaAnulacion, CancelarNoEscribe) {
  Responde({});
  EXPECT_FALSE(Registra());
  EXPECT_EQ(etiquetas, (QStringList{"MOVTES - Movimiento Tesorería", "123"}));
  EXPECT_EQ(Filas(), "0");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaAnulacion, AceptarExigeMotivoDeLaListaYObservacion) {
  struct Caso {
    const char* nombre;
    QString motivo;
    QString observacion;
    QStringList mensajes;
  };
  // Reason and remark are checked independently, so one press can give two messages, the reason's
  // first. Blanks count as empty. "OTRO MOTIVO" does exist, but under MOTTESORE, and is refused
  // like an invented text.
  const QList<Caso> casos{
      {"ambos vacios", "", "", {"No se ha ingresado motivo de anulación", "No se ha ingresado observación"}},
      {"blancos", " ", " ", {"No se ha ingresado motivo de anulación", "No se ha ingresado observación"}},
      {"sin observacion", "ERROR DE DIGITACION", "", {"No se ha ingresado observación"}},
      {"motivo fuera de la lista", "OTRO MOTIVO", "X", {"¡Código Motivo Incorrecto!"}},
      {"motivo inventado y sin observacion",
       "CUALQUIER COSA",
       "",
       {"¡Código Motivo Incorrecto!", "No se ha ingresado observación"}},
  };
  for (const Caso& c : casos) {
    // Messages pile up in the fixture's dialogs, so each case starts from an empty list.
    dialogos->mensajes.clear();
    Responde({{c.motivo, c.observacion}});
    EXPECT_FALSE(Registra()) << c.nombre;
    EXPECT_EQ(dialogos->Textos(), c.mensajes) << c.nombre;
    for (const TMensaje& m : dialogos->mensajes) EXPECT_EQ(m.titulo, "Anulación de Transacciones") << c.nombre;
  }
  EXPECT_EQ(Filas(), "0");
}

TEST_F(PruebaAnulacion, AceptarGrabaLaFilaConElCodigoDelMotivo) {
  // First round refused and the dialog stays open; the second is accepted.
  Responde({{"", ""}, {"operacion duplicada", "MONTO ERRADO"}});
  EXPECT_TRUE(Registra("123"));
  // Both messages belong to the refused first round; the accepted one adds none. The reason typed
  // in lower case still matches and is stored as its code, DUP.
  EXPECT_EQ(dialogos->mensajes.size(), 2);
  EXPECT_EQ(
      Valor("SELECT Empresa || '|' || Transaccion || '|' || Folio || '|' || Tipo_Folio || '|' || "
            "Identidad_Usuario || '|' || Codigo_Entidad || '|' || Login_Sistema || '|' || Codigo_Motivo || '|' || "
            "Observacion FROM KX_CTR_ANULACION"),
      "001|MOVTES|123|I|ID001|ENT1|JPEREZ|DUP|MONTO ERRADO");
  // The time comes from the moment of writing, so the test can only ask that it is filled.
  EXPECT_NE(Valor("SELECT Fecha_hora FROM KX_CTR_ANULACION"), "");
  EXPECT_TRUE(Existe_Anulacion("001", "MOVTES", "123", "I"));

  // The code itself names the reason too.
  Responde({{"err", "OTRA"}});
  EXPECT_TRUE(Registra("124"));
  EXPECT_EQ(Valor("SELECT Codigo_Motivo FROM KX_CTR_ANULACION WHERE Folio = '124'"), "ERR");
}

// The reason is asked before the caller's transaction; the write joins it and leaves its end
// to the caller.
TEST_F(PruebaAnulacion, GrabaEnLaTransaccionDelLlamadorSinTerminarla) {
  TTransaccion llamador;
  EXPECT_TRUE(Graba_Anulacion("001", "MOVTES", "9", "I", "JPEREZ", "ENT1", "ID001", "ERR", "X"));
  // The transaction must still be open after the write. The rollback below then takes the count
  // from 1 back to 0, which shows that nothing was committed on the way.
  EXPECT_TRUE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas(), "1");
  llamador.Deshacer();
  EXPECT_EQ(Filas(), "0");
}

TEST_F(PruebaAnulacion, InsertFallidoDevuelveFalsoSinMensaje) {
  // The trigger makes the database itself refuse the insert, after the dialog has accepted valid
  // data.
  Ejecuta("CREATE TRIGGER falla BEFORE INSERT ON KX_CTR_ANULACION BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  Responde({{"ERROR DE DIGITACION", "X"}});
  EXPECT_FALSE(Registra());
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaAnulacion, ExisteAnulacionComparaLosCuatroCampos) {
  Ejecuta(
      {"INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'LIQTES', '55', 'I')",
       "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'REMESA', '56', 'P')"});
  EXPECT_TRUE(Existe_Anulacion("001", "LIQTES", "55", "I"));
  EXPECT_FALSE(Existe_Anulacion("002", "LIQTES", "55", "I"));
  EXPECT_FALSE(Existe_Anulacion("001", "REMESA", "55", "I"));
  EXPECT_FALSE(Existe_Anulacion("001", "REMESA", "56", "I"));
  EXPECT_TRUE(Existe_Anulacion("001", "REMESA", "56", "P"));
  // An empty folio is answered without going to the database, so the statement counter must not
  // move.
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  EXPECT_FALSE(Existe_Anulacion("001", "LIQTES", "", "I"));
  EXPECT_EQ(TQuery::Sentencias_Ejecutadas(), antes);
}

// The register's key refuses a second annulment of one folio and kind, blanks after the folio
// or not, and the refusal says so (two copies that both found no annulment, where the engine's
// lock holds no absent row); another kind or company is another annulment, and the XRT
// annulment's process rows may repeat.
TEST_F(PruebaAnulacion, UnaSegundaAnulacionDelFolioSeRechazaComoYaAnulada) {
  TTransaccion t;
  // The flag starts at the opposite of what is expected, here and in the loop, so a call that left
  // it untouched would fail the test.
  bool ya = true;
  EXPECT_TRUE(Graba_Anulacion("001", "MOVTES", "9", "I", "JPEREZ", "ENT1", "ID001", "ERR", "X", &ya));
  EXPECT_FALSE(ya);
  for (const char* folio : {"9", "9 "}) {
    ya = false;
    EXPECT_FALSE(Graba_Anulacion("001", "MOVTES", folio, "I", "JPEREZ", "ENT1", "ID001", "ERR", "Y", &ya)) << folio;
    EXPECT_TRUE(ya) << folio;
  }
  EXPECT_TRUE(Graba_Anulacion("001", "MOVTES", "9", "P", "JPEREZ", "ENT1", "ID001", "ERR", "X", &ya));
  EXPECT_TRUE(Graba_Anulacion("002", "MOVTES", "9", "I", "JPEREZ", "ENT1", "ID001", "ERR", "X", &ya));
  Ejecuta(
      {"INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'MOVXRT', "
       "'10/03/202514:05', 'I')",
       "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'MOVXRT', "
       "'10/03/202514:05', 'I')"});
  // The refused inserts must not end the transaction, or the rows accepted before them would be
  // lost.
  EXPECT_TRUE(dmBaseDatos->En_Transaccion());
  EXPECT_TRUE(t.Confirmar());
  // Three accepted calls (kind I, kind P, company 002) plus the two MOVXRT rows.
  EXPECT_EQ(Filas(), "5");
  // The remark is still X, so the refused attempts with Y replaced nothing.
  EXPECT_EQ(Valor("SELECT Observacion FROM KX_CTR_ANULACION WHERE Tipo_Folio = 'I' AND Folio = '9' AND Empresa = "
                  "'001'"),
            "X");
}

// Under lock, every engine keeps another copy from registering the folio until the commit:
// SQL Server by its table hint, Oracle by locking the rows read (an absent one by the key above).
TEST(SentenciaAnulacion, ElBloqueoDeCadaMotor) {
  const QString base =
      " WHERE Empresa = :Empresa AND Transaccion = :Transaccion AND Folio = :Folio AND Tipo_Folio = :Tipo_Folio";
  EXPECT_EQ(Sentencia_Existe_Anulacion(Dialecto("ORACLE"), true),
            "SELECT Folio FROM KX_CTR_ANULACION" + base + " FOR UPDATE");
  EXPECT_EQ(Sentencia_Existe_Anulacion(Dialecto("ORACLE"), false), "SELECT Folio FROM KX_CTR_ANULACION" + base);
  // The hint belongs to the table and goes before WHERE, while Oracle's FOR UPDATE closes the
  // statement. HOLDLOCK also covers the key range, so it holds even when no row is found.
  EXPECT_EQ(Sentencia_Existe_Anulacion(Dialecto("MSSQL"), true),
            "SELECT Folio FROM KX_CTR_ANULACION WITH (UPDLOCK, HOLDLOCK)" + base);
  // LOCAL gets the same text with the lock as without it.
  EXPECT_EQ(Sentencia_Existe_Anulacion(Dialecto("LOCAL"), true), "SELECT Folio FROM KX_CTR_ANULACION" + base);
}

TEST_F(PruebaAnulacion, DialogoListaLosMotivosYEscribeEnMayusculas) {
  TfrmAnularTransaccion d;
  // The dialog is built directly, not through the modal script, so this call is needed to load the
  // reasons.
  d.Abre_Motivos();
  EXPECT_EQ(d.windowTitle(), "Anulación de Transacción");
  const QAbstractItemModel* m = d.Combo_Motivo->model();
  // Two rows, not three: the MOTTESORE reason is left out.
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Motivo Anulación (MOTANULA)");
  EXPECT_EQ(m->index(0, 0).data().toString(), "ERROR DE DIGITACION");
  EXPECT_EQ(m->index(1, 0).data().toString(), "OPERACION DUPLICADA");
  // The visible text is the description; the code travels in UserRole.
  EXPECT_EQ(m->index(1, 0).data(Qt::UserRole).toString(), "DUP");
  EXPECT_EQ(d.Combo_Motivo->currentText(), "");
  QTest::keyClicks(d.edObservacion, "monto errado");
  EXPECT_EQ(d.edObservacion->text(), "MONTO ERRADO");
  EXPECT_EQ(d.edObservacion->maxLength(), 60);
  QTest::keyClicks(d.Combo_Motivo->lineEdit(), "dup");
  // Compares just the typed part, so text the combo may complete after it does not matter.
  EXPECT_EQ(d.Combo_Motivo->currentText().left(3), "DUP");
  EXPECT_EQ(d.BTN_Aceptar->text(), "&Aceptar");
  EXPECT_EQ(d.BTN_Cancelar->text(), "&Cancelar");
}

}  // namespace
