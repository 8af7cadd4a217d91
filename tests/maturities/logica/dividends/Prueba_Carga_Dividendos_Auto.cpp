// The automatic dividend load without its window: the read into the memory table and the save
// onto the coupons' "VCTO" rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <functional>

#include "Carga_Dividendos_Auto.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Ayuda_Identidades.h"
#include "DM_Base_Datos.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Fallas_Base_Prueba.h"
#include "Vencimientos_Prueba.h"

namespace {

// A fixed-width line: issuer, reference, coupon, yyyymmdd, integer and decimal digits.
QString Fija(const QString& sReferencia, const QString& sCupon = "1", const QString& sFecha = "20250214",
             const QString& sEnteros = "10", const QString& sDecimales = "50000") {
  // The fields sit at fixed columns: issuer 0-9, reference 10-39, coupon 40-42, date 43-50,
  // integer digits 51-61 and decimals 62-66. Coupon and integer digits are padded on the left, the
  // decimals on the right, so the defaults give 00000000010 and 50000, which read as 10.5; a
  // decimal part "5" would also mean .5.
  return QStringLiteral("EMI1").leftJustified(10) + sReferencia.leftJustified(30) + sCupon.rightJustified(3, '0') +
         sFecha + sEnteros.rightJustified(11, '0') + sDecimales.leftJustified(5, '0');
}

const QString kPrimera = " Línea  : 1";
const QString kListo = "Lectura Finalizada";

// Shared by the tests below: SetUp plants three unpaid holdings of one bond, a test writes its
// file with Escribe, reads and saves it through carga, then compares Errores, Mensajes and Pagos
// with exact texts.
class CargaDividendosAuto : public TPruebaCalculo {
 protected:
  void SetUp() override {
    TPruebaCalculo::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // planting would go on against a database that may not be ready.
    if (HasFatalFailure()) return;
    // Three purchases of BONO-A with two coupons, each with an unpaid "VCTO" row of coupon 1.
    for (const QString folio : {"501", "502", "503"}) {
      TTenencia_Prueba t;
      t.sFolio = folio;
      Planta(t);
      Planta_Fila("V" + folio, F(2025, 2, 14), {}, 10, 0, 1, folio);
    }
    // Gives each purchase a preprinted folio (P501, P502, P503). The read finds no holding where
    // this column is null, as one case of LecturaLineaALinea shows.
    Ejecuta("UPDATE KX_TRA_OMD SET Folio_Preimpreso = 'P' || CAST(Folio_Interno AS INT)");
    Planta_Serie();
    p.sArchivo = Carpeta() + "/dividendos.txt";
    carga.Inicia();
  }

  // The series of BONO-A: its descriptor and a fixed table of two coupons.
  void Planta_Serie() {
    // Both tables are emptied first, so the series can be planted again after a case has deleted
    // its descriptor or its table. The same validity date goes into the descriptor and both coupon
    // rows, to tie them together.
    const QString vig = F(2020, 1, 1);
    Ejecuta({"DELETE FROM KX_FIN_DESCRIPTOR", "DELETE FROM KX_FIN_DESARR",
             "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
             "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR, NRO_CUPONES, TIPO_AMORTIZAC) VALUES ('EMI1', 'BONO', 'A', '" +
                 vig + "', 5, 'UF', 'F', 'TPAR', 2, 'B')",
             "INSERT INTO KX_FIN_DESARR VALUES ('EMI1', 'BONO', 'A', '" + vig + "', 1, 5, 50, 50)",
             "INSERT INTO KX_FIN_DESARR VALUES ('EMI1', 'BONO', 'A', '" + vig + "', 2, 5, 50, 0)"});
  }
  // Replaces the whole file. Lines are joined with CR LF and the last one has no line end; an
  // empty string in the list becomes a blank line. The QFile closes when it goes out of scope, so
  // the text is on disk before the read starts.
  void Escribe(const QStringList& lineas) {
    QFile f(p.sArchivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lineas.join("\r\n").toLatin1());
  }
  // Only the message text of each error row; tests that care about the issuer or the security look
  // at carga.Errores() directly.
  QStringList Errores() {
    QStringList e;
    for (const TFila_Error_Dividendo& x : carga.Errores()) e << x.Modulo_Error;
    return e;
  }
  // folio_omd|payment date|UM paid|MC paid of every "VCTO" row of company 001.
  QStringList Pagos() {
    // The inner query orders by folio and coupon before group_concat joins the rows, so folio 503
    // comes last, which several tests rely on. COALESCE is needed because joining a NULL date with
    // || would make the whole row NULL and group_concat would drop it; substr leaves only
    // yyyy-mm-dd.
    const QString t = Valor(
        "SELECT group_concat(x, ';') FROM (SELECT CAST(FOLIO_INTERNO_OMD AS INT) || '|' || "
        "COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO AS x FROM "
        "KX_TES_EGRING WHERE EMPRESA = '001' AND TRANSACCION = 'VCTO' ORDER BY FOLIO_INTERNO_OMD, NRO_CUPON)");
    return t.split(';');
  }
  // What Pagos() returns while no row has been paid, for checks that a read, a refusal or a
  // rollback left the table as planted.
  const QStringList kSin_Pagar{"501|NULL|0.0|0.0", "502|NULL|0.0|0.0", "503|NULL|0.0|0.0"};

  TCarga_Dividendos_Auto carga;
  // The parameters outlive each read within a test, so a loop over cases has to set every option
  // that its cases change.
  TParametros_Carga_Dividendos p;
};

// One line per case, read alone. A good line must leave one row with its converted amounts, a bad
// one a single error and no row. In both outcomes the read itself ends as Leido: a bad line is
// listed, it does not stop the file.
TEST_F(CargaDividendosAuto, LecturaLineaALinea) {
  struct Caso {
    const char* nombre;
    TCarga_Por carga;
    QString linea;
    // Changes the planted data for this case, after the loop has restored it; empty when the
    // planted data serve as they are.
    std::function<void()> prepara;
    QStringList errores;  // module : message
    bool bSolo_Stock = false;
  };
  // This prefix has two blanks before the colon, while the messages about a missing holding have
  // one and are therefore written out in full.
  const QString m = "Lectura Archivo  : ";
  const Caso casos[] = {
      {"línea buena", TCarga_Por::Nemotecnico, Fija("BONO-A"), {}, {}},
      {"código desconocido",
       TCarga_Por::Nemotecnico,
       Fija("BONO-Z"),
       {},
       {m + "No Existe Nemotecnico : BONO-Z" + kPrimera}},
      {"tenencia sin fila VCTO del cupón",
       TCarga_Por::Nemotecnico,
       Fija("BONO-A", "2"),
       {},
       {"Lectura Archivo : No Existe OMD Vigente, para Nemotecnico : BONO-A" + kPrimera}},
      {"sin folio preimpreso no hay tenencia",
       TCarga_Por::Nemotecnico,
       Fija("BONO-A"),
       [&] { Ejecuta("UPDATE KX_TRA_OMD SET Folio_Preimpreso = NULL"); },
       {"Lectura Archivo : No Existe OMD Vigente, para Nemotecnico : BONO-A" + kPrimera}},
      {"operaciones anuladas no cuentan",
       TCarga_Por::Nemotecnico,
       Fija("BONO-A"),
       [&] {
         // All three purchases must be annulled: with one left alive the line would still find a
         // holding and load.
         for (const char* f : {"501", "502", "503"})
           Ejecuta(QString("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', "
                           "'COMPRA', '%1', 'I')")
                       .arg(f));
       },
       {"Lectura Archivo : No Existe OMD Vigente, para Nemotecnico : BONO-A" + kPrimera}},
      {"solo con stock sin fila de stock",
       TCarga_Por::Nemotecnico,
       Fija("BONO-A"),
       {},
       {m + "No hay Stock vigente para Nemotecnico : BONO-A" + kPrimera},
       true},
      {"sin descriptor",
       TCarga_Por::Nemotecnico,
       Fija("BONO-A"),
       [&] { Ejecuta("DELETE FROM KX_FIN_DESCRIPTOR"); },
       {m + "No Existe Descriptor, para Nemotecnico : BONO-A" + kPrimera}},
      {"sin tabla de desarrollo",
       TCarga_Por::Nemotecnico,
       Fija("BONO-A"),
       [&] { Ejecuta("DELETE FROM KX_FIN_DESARR"); },
       {m + "No Existe Tabla de Desarrollo, para Nemotecnico : BONO-A" + kPrimera}},
      {"fecha ilegible",
       TCarga_Por::Nemotecnico,
       Fija("BONO-A", "1", "2025AB14"),
       {},
       {m + "Fecha de Pago invalida ...  Línea  : 1"}},
      {"folio e ítem", TCarga_Por::Folio_Item, "EMI1;502-1;1;14/02/2025;10,5", {}, {}},
      {"folio que no es número",
       TCarga_Por::Folio_Item,
       "EMI1;X5-1;1;14/02/2025;10,5",
       {},
       {"Lectura Archivo : No Existe OMD Vigente, para Folio : X5-1" + kPrimera}},
      {"folio sin ese ítem",
       TCarga_Por::Folio_Item,
       "EMI1;502-2;1;14/02/2025;10,5",
       {},
       {"Lectura Archivo : No Existe OMD Vigente, para Folio : 502-2" + kPrimera}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Undoes what an earlier case may have done: the annulments, the null preprinted folios and,
    // through Planta_Serie, the deleted descriptor or coupon table. It runs before the case's own
    // preparation, which would otherwise be wiped out.
    Ejecuta({"DELETE FROM KX_CTR_ANULACION", "UPDATE KX_TRA_OMD SET Folio_Preimpreso = 'P'"});
    Planta_Serie();
    if (c.prepara) c.prepara();
    Escribe({c.linea});
    p.carga = c.carga;
    // Assigned in every pass, because p is kept between cases and the stock option would otherwise
    // stay on after the one case that sets it.
    p.bSolo_Stock = c.bSolo_Stock;
    EXPECT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
    EXPECT_EQ(Errores(), c.errores);
    // A good line gives one row even though three holdings carry BONO-A, so the read picks a
    // single holding per line. It is an ASSERT because first() below needs a row.
    ASSERT_EQ(carga.Dividendos().size(), c.errores.isEmpty() ? 1 : 0);
    if (c.errores.isEmpty()) {
      const TFila_Dividendo& f = carga.Dividendos().first();
      EXPECT_EQ(f.Moneda_Instrum, "UF");
      EXPECT_EQ(f.Moneda_Operacion, "CLP");
      EXPECT_DOUBLE_EQ(f.Monto_Pagado_UM, 10.5);
      EXPECT_DOUBLE_EQ(f.Monto_Pagado_MC, 399000);  // 10.5 UF at 38000
      EXPECT_EQ(f.Fecha_Pago, TFecha::Desde(2025, 2, 14));
    }
    // The closing box is the only one shown, also for the bad lines: their errors go to the list
    // and open no box of their own.
    EXPECT_EQ(Mensajes(), QStringList{kListo});
  }
  EXPECT_EQ(Pagos(), kSin_Pagar);  // nothing is written before the save
}

// A blank name, a name that does not exist and a folder are each refused before any line is read,
// with one box each.
TEST_F(CargaDividendosAuto, ComprobacionesDelArchivo) {
  p.sArchivo = "  ";
  EXPECT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Rechazado);
  // After the refusal the load names the control that should receive the focus, here the one for
  // the file name.
  EXPECT_EQ(carga.Foco(), "FilenameEdit1");
  p.sArchivo = Carpeta() + "/no_esta.txt";
  EXPECT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Rechazado);
  p.sArchivo = Carpeta();  // a folder exists but is no file
  EXPECT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Rechazado);
  EXPECT_EQ(Mensajes(),
            (QStringList{"Debe ingresar Archivo de Lectura", "No se encontro archivo: " + Carpeta() + "/no_esta.txt",
                         "No se encontro archivo: " + Carpeta()}));
  // The controls are still in their initial state, so a refused file enables nothing.
  EXPECT_EQ(carga.Controles(), TControles_Carga_Dividendos{});
}

// Cancels from inside the read through the callback, then reads the same file again to show that a
// cancelled read leaves nothing behind.
TEST_F(CargaDividendosAuto, CancelarDetieneLaLecturaYFijaLosControles) {
  Escribe({Fija("BONO-A"), "", Fija("BONO-A"), Fija("BONO-A")});
  QList<TControles_Carga_Dividendos> durante;
  carga.Procesa_Eventos = [&] {
    durante << carga.Controles();
    if (carga.Reg_Cargados() == 1) carga.Cancela();
  };
  EXPECT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Cancelado);
  EXPECT_EQ(carga.Reg_Cargados(), 2);  // the line in hand is finished
  EXPECT_EQ(carga.Reg_Leidos(), 3);    // the blank line counts
  // While reading, only the third flag is on. After the cancellation the first two are on and the
  // last three stay off; those come on only when a read reaches its end.
  const TControles_Carga_Dividendos leyendo{false, false, true, false, false, false};
  EXPECT_EQ(durante, (QList<TControles_Carga_Dividendos>{leyendo, leyendo}));
  EXPECT_EQ(carga.Controles(), (TControles_Carga_Dividendos{true, true, false, false, false, false}));
  EXPECT_EQ(Mensajes(), QStringList{"Lectura Cancelada"});

  // Without this the callback would cancel the second read as well, since it would again see one
  // loaded row.
  carga.Procesa_Eventos = {};
  EXPECT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
  // The counters start again with each read: 4 lines, not 3 + 4, and 3 rows, not 2 + 3.
  EXPECT_EQ(carga.Reg_Leidos(), 4);
  EXPECT_EQ(carga.Reg_Cargados(), 3);
  // The text shows 3, leaving out the blank line that Reg_Leidos counts.
  EXPECT_EQ(carga.Registro(), "Registros Leidos : 3");
  EXPECT_EQ(carga.Controles(), (TControles_Carga_Dividendos{true, true, false, true, true, true}));
}

// A connection lost, or a column the holding lookup reads missing, during the read stops it at
// that line with one box; nothing can be saved.
TEST_F(CargaDividendosAuto, UnaFallaDeLaBaseDetieneLaLectura) {
  Escribe({Fija("BONO-A"), Fija("BONO-A"), Fija("BONO-A")});
  // A QSqlDatabase copy refers to the same connection, so closing it here closes the one the load
  // works with.
  QSqlDatabase db = dmBaseDatos->Conexion_BaseDatos();
  const struct {
    const char* nombre;
    // A pair: provoca breaks the database in the middle of the read and deshace repairs it, so the
    // next case starts with a working one.
    std::function<void()> provoca, deshace;
    QString causa;
  } casos[] = {
      {"conexión perdida", [&] { db.close(); }, [&] { ASSERT_TRUE(db.open()); }, "no está abierta"},
      {"columna ausente", [&] { Ejecuta("ALTER TABLE KX_TRA_OMD_STK_RF RENAME COLUMN Fecha_Stock TO Ausente"); },
       [&] { Ejecuta("ALTER TABLE KX_TRA_OMD_STK_RF RENAME COLUMN Ausente TO Fecha_Stock"); }, "Fecha_Stock"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Lets the fault happen once: a second call of the callback would repeat the RENAME on a
    // column that no longer has that name.
    bool provocada = false;
    carga.Procesa_Eventos = [&] {
      if (!provocada && carga.Reg_Cargados() == 1) {
        provocada = true;
        c.provoca();
      }
    };
    EXPECT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Interrumpido);
    // Repaired before anything is checked, so that a failed ASSERT below cannot leave the
    // connection closed or the column renamed.
    c.deshace();
    ASSERT_FALSE(dialogos->mensajes.isEmpty());
    // The title has to be read before Mensajes(), which returns the texts of the boxes shown so
    // far and empties the list.
    EXPECT_EQ(dialogos->Ultimo().titulo, kCaption_Carga_Dividendos);
    const QStringList cajas = Mensajes();
    ASSERT_EQ(cajas.size(), 1) << cajas.join(" / ").toStdString();
    EXPECT_TRUE(cajas[0].startsWith("Carga interrumpida en la línea 2.\n")) << cajas[0].toStdString();
    EXPECT_TRUE(cajas[0].contains(c.causa, Qt::CaseInsensitive)) << cajas[0].toStdString();
    // A database fault is told in the box alone; the list is kept for faults of the lines
    // themselves.
    EXPECT_TRUE(Errores().isEmpty()) << Errores().join(" / ").toStdString();
    EXPECT_EQ(carga.Controles(), (TControles_Carga_Dividendos{true, true, false, false, false, false}));
  }
}

TEST_F(CargaDividendosAuto, ModoTestMuestraLosValoresIntermedios) {
  // This switch is global, so it is turned off again straight after the read, before any check, to
  // keep the extra boxes out of later tests.
  bTest = true;
  Escribe({Fija("BONO-A")});
  carga.Leer(p);
  bTest = false;
  // The boxes follow the amount through the read: the 11 integer digits, then those digits joined
  // to the decimals with a point (00000000010.50000), then the number 10.5, which is still 10.5
  // just before the row is inserted.
  EXPECT_EQ(Mensajes(), (QStringList{"Emisor EMI1", "Fecha 14/02/2025", "Numero 1= 00000000010",
                                     "sNumero 2= 00000000010.50000", "fMonto Pagado 10.5", "Monto_Pagado 3 = 10.5",
                                     "Fecha Final 14/02/2025", "Monto antes insert 10.5", kListo}));
}

TEST_F(CargaDividendosAuto, GrabaLosPagosYSinFechaDejaNuloYCero) {
  // Gives row 502 an older payment of 7, so that the save has something to clear and a null at the
  // end cannot be mistaken for an untouched row.
  Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 2, 14) +
          "', MONTO_UM_PAGADO = 7, MONTO_MC_PAGADO = 7 WHERE FOLIO_INTERNO_OMD = 502");
  // The second line has the same coupon with the date 18991230, which the load takes as no payment
  // date. Its amount of 99.5 is then dropped and loaded as 0.
  Escribe({Fija("BONO-A"), Fija("BONO-A", "1", "18991230", "99")});
  // Both lines match the holding whose row has the greatest folio.
  Ejecuta("UPDATE KX_TES_EGRING SET NRO_CUPON = 9 WHERE FOLIO_INTERNO_OMD = 503");
  ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
  ASSERT_EQ(carga.Dividendos().size(), 2);
  EXPECT_DOUBLE_EQ(carga.Dividendos()[1].Monto_Pagado_UM, 0);
  // Row 503 was moved to coupon 9, so of the holdings with a coupon 1 row the greatest folio is
  // now 502.
  EXPECT_EQ(carga.Dividendos()[1].Folio_Interno, 502);
  Mensajes();
  // The unpaid line comes last, so the row ends unpaid.
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
  EXPECT_TRUE(carga.Errores().isEmpty());
  EXPECT_EQ(Pagos(), (QStringList{"501|NULL|0.0|0.0", "502|NULL|0.0|0.0", "503|NULL|0.0|0.0"}));
  // Counts the lines saved, not the rows changed: both lines wrote to row 502.
  EXPECT_EQ(carga.Registro(), "Registros Grabados : 2");

  // A new read replaces the rows in memory, so this save has only the paying line and row 502 ends
  // paid: 10.5 UF at 38000 is 399000.
  Escribe({Fija("BONO-A")});
  carga.Leer(p);
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
  EXPECT_EQ(Pagos(), (QStringList{"501|NULL|0.0|0.0", "502|2025-02-14|10.5|399000.0", "503|NULL|0.0|0.0"}));
}

TEST_F(CargaDividendosAuto, TenenciaDeOtraEmpresaSeLeePeroNoSeGraba) {
  // Moves holding 503 to company 002 in all three tables together, so that it stays a complete
  // holding and differs from the others only in its company.
  Ejecuta({"UPDATE KX_TRA_OMD SET Empresa = '002' WHERE Folio_Interno = 503",
           "UPDATE KX_TRA_OMD_DET_RF SET Empresa = '002' WHERE Folio_Interno = 503",
           "UPDATE KX_TES_EGRING SET EMPRESA = '002' WHERE FOLIO_INTERNO_OMD = 503"});
  Escribe({Fija("BONO-A")});
  ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
  ASSERT_EQ(carga.Dividendos().size(), 1);
  EXPECT_EQ(carga.Dividendos()[0].Empresa, "002");
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
  // The treasury row does exist under company 002; the message shows that the save does not look
  // for it there. The missing row is an error of the line, so the save still ends as Grabado.
  EXPECT_EQ(Errores(), QStringList{" Grabar Archivo  : No existe registro en Tesoreria para,  Folio :503 Item :1 "
                                   "Nemotecnico :BONO-A Nro.Cupon :1"});
  EXPECT_EQ(carga.Errores()[0].Nemotecnico, "BONO-A");
  EXPECT_EQ(carga.Errores()[0].Emisor, "EMI1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE EMPRESA = '002' AND FECHA_PAGO IS NULL"), "1");
  EXPECT_EQ(carga.Registro(), "Registros Grabados : 0");  // nothing was written
}

// With the check on, a row already paid on a date other than the line's is kept and reported; with
// it off, the row is overwritten. A row paid on 14/02/2025, both its due date and the line's date,
// is rewritten even with the check on.
TEST_F(CargaDividendosAuto, ChequeaRegistrosYaPagados) {
  struct Caso {
    const char* nombre;
    QString sPago;  // the row's payment date before the save
    bool bChequea;
    QStringList errores;
    QString pago_503;
  };
  const QString ya =
      " Validación Reg. Ya Pagados  :  Registros Ya Pagados :  Folio :503 Item :1 Nemotecnico :BONO-A "
      "Nro. de Cupon : 1 Fecha Mov :14/02/2025 Fecha Pago :20/02/2025";
  const Caso casos[] = {
      {"pagado en otra fecha, chequeado", F(2025, 2, 20), true, {ya}, "503|2025-02-20|3.0|3.0"},
      {"pagado en otra fecha, sin chequeo", F(2025, 2, 20), false, {}, "503|2025-02-14|10.5|399000.0"},
      {"pagado en su vencimiento", F(2025, 2, 14), true, {}, "503|2025-02-14|10.5|399000.0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The old amounts of 3 differ from the 10.5 and 399000 of the line, so the final row tells
    // whether it was kept or overwritten.
    Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + c.sPago +
            "', MONTO_UM_PAGADO = 3, MONTO_MC_PAGADO = 3 WHERE FOLIO_INTERNO_OMD = 503");
    Escribe({Fija("BONO-A")});
    p.bReg_Existentes = c.bChequea;
    ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
    EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
    EXPECT_EQ(Errores(), c.errores);
    // The line goes to the greatest folio, 503, and Pagos() orders by folio, so the row in
    // question is the last one.
    EXPECT_EQ(Pagos().last(), c.pago_503);
  }
}

TEST_F(CargaDividendosAuto, GrabarSeNiega) {
  // Nothing has been read yet, so there are no rows in memory to save.
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Sin_Registros);
  Escribe({Fija("BONO-A")});
  carga.Leer(p);
  // Inserted after the read and without reloading the in-memory implications, so the save has to
  // notice a stock valuation that starts between the two steps.
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'VALORIZANDO')");
  Mensajes();
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Bloqueado);
  EXPECT_EQ(Mensajes(), QStringList{"¡Se está generando Stock\nNo se pueden grabar este tipo de transacciones\n"
                                    "Espere a la finalizacion de la valorización"});
  EXPECT_EQ(Pagos(), kSin_Pagar);
}

TEST_F(CargaDividendosAuto, ErrorEnLaTerceraFilaDeshaceTodoYPermiteReintentar) {
  // Three lines by folio, so that each goes to its own holding.
  p.carga = TCarga_Por::Folio_Item;
  // The format by folio separates its fields with semicolons: issuer, folio-item, coupon,
  // dd/mm/yyyy and an amount. By security code the three lines would all go to the same holding.
  Escribe({"EMI1;501-1;1;14/02/2025;1", "EMI1;502-1;1;14/02/2025;2", "EMI1;503-1;1;14/02/2025;3"});
  ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
  ASSERT_EQ(carga.Dividendos().size(), 3);
  // Only the update of row 503 fails, so rows 501 and 502 have already been written when the error
  // comes and the rollback has real work to undo.
  Ejecuta(
      "CREATE TRIGGER falla BEFORE UPDATE ON KX_TES_EGRING WHEN OLD.FOLIO_INTERNO_OMD = 503 BEGIN SELECT "
      "RAISE(ABORT, 'fila bloqueada'); END");
  Mensajes();
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Fallido);
  EXPECT_EQ(Pagos(), kSin_Pagar);
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].contains("fila bloqueada")) << m[0].toStdString();
  EXPECT_EQ(carga.Registro(), "Registros Grabados : 0");  // rolled back
  EXPECT_TRUE(carga.Errores().isEmpty());
  // The last three flags are on as after a complete read: the rows stay in memory and the user can
  // save again without reading the file.
  EXPECT_EQ(carga.Controles(), (TControles_Carga_Dividendos{true, true, false, true, true, true}));

  Ejecuta("DROP TRIGGER falla");
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
  // The retry uses the same three rows: 1, 2 and 3 UF at 38000 each.
  EXPECT_EQ(Pagos(),
            (QStringList{"501|2025-02-14|1.0|38000.0", "502|2025-02-14|2.0|76000.0", "503|2025-02-14|3.0|114000.0"}));
  EXPECT_EQ(carga.Registro(), "Registros Grabados : 3");
}

// The disk full, another copy writing, a read-only database or a column the save writes missing:
// the save stops with one box that names it and rolls everything back; once the fault is gone
// the rows save.
class CargaDividendosAutoFallaBase : public CargaDividendosAuto,
                                     public ::testing::WithParamInterface<TCaso_Falla_Base> {};

// Runs once for each entry of kCasos_Falla_Base. The fault is raised between the read and the
// save, so the read is complete and only the save meets it.
TEST_P(CargaDividendosAutoFallaBase, ElGrabadoSeDetieneConUnaCaja) {
  p.carga = TCarga_Por::Folio_Item;
  Escribe({"EMI1;501-1;1;14/02/2025;1", "EMI1;502-1;1;14/02/2025;2", "EMI1;503-1;1;14/02/2025;3"});
  ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
  Mensajes();
  TFalla_Base_Prueba falla(GetParam().falla, Archivo_BD(), "KX_TES_EGRING", "MONTO_MC_PAGADO");
  falla.Provoca();
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Fallido);
  // The fault is lifted before the table is queried, since some of these faults could disturb the
  // checks too, and so that the retry at the end can succeed.
  falla.Deshace();
  EXPECT_EQ(Pagos(), kSin_Pagar);
  ASSERT_FALSE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().titulo, kCaption_Carga_Dividendos);
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 1) << m.join(" / ").toStdString();
  EXPECT_TRUE(m[0].startsWith("Carga interrumpida en la línea 1.\n")) << m[0].toStdString();
  EXPECT_TRUE(m[0].contains(falla.Causa(), Qt::CaseInsensitive)) << m[0].toStdString();
  EXPECT_TRUE(m[0].endsWith("\nLíneas grabadas: 0")) << m[0].toStdString();
  EXPECT_TRUE(carga.Errores().isEmpty());
  // A transaction left open would keep its lock on the database and get in the way of the retry.
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
  EXPECT_EQ(carga.Registro(), "Registros Grabados : 3");
}

// The suffix of each test name comes from the case's own name, which googletest requires to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fallas, CargaDividendosAutoFallaBase, ::testing::ValuesIn(kCasos_Falla_Base),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A closing blocks a row when its date is on or after the payment date: for a payment on
// 14/02/2025, closings on 14/02 and 28/02 block and one on 13/02 does not. It applies if it covers
// the whole company (null portfolio) or the holding's own portfolio, CUI. A line without payment
// date is judged by the coupon's due date instead.
TEST_F(CargaDividendosAuto, CierreContableBloqueaLaFila) {
  struct Caso {
    const char* nombre;
    // The portfolio is inserted as SQL text, so it is either NULL or a name that brings its own
    // quotes.
    QString cartera, fecha;
    QString linea;
    QStringList errores;
    QString pago_503;
  };
  const QString cierre = " Grabar Archivo  : Cierre Contable detectado a fecha: ";
  const QString aviso = ", avisar al administrador del sistema ";
  const Caso casos[] = {
      {"cierre de la empresa en la fecha de pago",
       "NULL",
       F(2025, 2, 14),
       Fija("BONO-A"),
       {cierre + "14/02/2025" + aviso},
       "503|NULL|0.0|0.0"},
      {"cierre de la cartera posterior",
       "'CUI'",
       F(2025, 2, 28),
       Fija("BONO-A"),
       {cierre + "28/02/2025" + aviso},
       "503|NULL|0.0|0.0"},
      {"cierre de otra cartera", "'OTRA'", F(2025, 2, 28), Fija("BONO-A"), {}, "503|2025-02-14|10.5|399000.0"},
      {"cierre anterior al pago", "NULL", F(2025, 2, 13), Fija("BONO-A"), {}, "503|2025-02-14|10.5|399000.0"},
      {"sin fecha de pago mira el vencimiento",
       "NULL",
       F(2025, 2, 14),
       Fija("BONO-A", "1", "18991230"),
       {cierre + "14/02/2025" + aviso},
       "503|NULL|0.0|0.0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Takes away the previous case's closing and payment; a closing left behind would go on
    // blocking the cases that expect a payment.
    Ejecuta({"DELETE FROM KX_CON_CIERRE",
             "UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0",
             "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', " + c.cartera +
                 ", 'TESORE', '" + c.fecha + "', 'VIGENTE')"});
    Escribe({c.linea});
    ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
    // A blocked row is an error of its line, so the save ends as Grabado even when it wrote
    // nothing.
    EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
    EXPECT_EQ(Errores(), c.errores);
    EXPECT_EQ(Pagos().last(), c.pago_503);
  }
}

TEST_F(CargaDividendosAuto, CodigoExternoBuscaElPrestamoPorSuStock) {
  TdmAyuda_Identidades identidades;
  // The global points to a local object, so it is set back to null right after the read, the only
  // step here that runs with it.
  dmAyuda_Identidades = &identidades;
  // PERS exists but is planted with 'N' where EMI1 has 'J', and the read reports it as a missing
  // issuer. The external code EXT-77 belongs to purchase 502, which also gets the stock row that
  // the stock option asks for.
  Ejecuta({"INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural) VALUES ('EMI1', 'J')",
           "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural) VALUES ('PERS', 'N')",
           "UPDATE KX_FIN_CARTERAS SET Moneda_Cartera = 'CLP'",
           "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO) VALUES "
           "('001', 'COMPRA', 502, 1, 'EXT-77')",
           "INSERT INTO KX_TRA_OMD_STK_RF (Empresa, Cartera, Transaccion, Folio_Interno, Item_Omd, Nemotecnico, "
           "Valor_Nominal, Fecha_Stock) VALUES ('001', 'CUI', 'COMPRA', 502, 1, 'BONO-A', 1000, '" +
               F(2025, 1, 31) + "')"});
  p.carga = TCarga_Por::Codigo_Externo;
  p.bSolo_Stock = true;
  // Swaps the ten issuer columns of a Fija line for another issuer and keeps the rest, so the
  // external code takes the place of the reference.
  auto linea = [](const QString& sEmisor, const QString& sCodigo) {
    return sEmisor.leftJustified(10) + Fija(sCodigo).mid(10);
  };
  Escribe({linea("EMI1", "EXT-77"), linea("PERS", "EXT-77"), linea("EMI1", "EXT-99")});
  ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
  dmAyuda_Identidades = nullptr;
  EXPECT_EQ(Errores(), (QStringList{"Lectura Archivo : No Existe OMD Vigente, para Codigo Externo : EXT-99 Línea  : 3",
                                    "Lectura Archivo  : No Existe Emisor : PERS Línea  : 2"}));
  ASSERT_EQ(carga.Dividendos().size(), 1);
  const TFila_Dividendo& f = carga.Dividendos()[0];
  // Found through the external code: a search by security would have ended at 503, the greatest
  // folio.
  EXPECT_EQ(f.Folio_Interno, 502);
  EXPECT_EQ(f.Moneda_Instrum, "UF");     // the descriptor's unit
  EXPECT_EQ(f.Moneda_Operacion, "CLP");  // the portfolio's currency
  EXPECT_DOUBLE_EQ(f.Monto_Pagado_MC, 399000);
  EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
  EXPECT_EQ(Pagos(), (QStringList{"501|NULL|0.0|0.0", "502|2025-02-14|10.5|399000.0", "503|NULL|0.0|0.0"}));
}

TEST_F(CargaDividendosAuto, IniciaVaciaLasTablasYDiceSiLaEmpresaImplicaDivimpagos) {
  Escribe({Fija("BONO-A"), Fija("BONO-Z")});
  carga.Leer(p);
  ASSERT_EQ(carga.Dividendos().size(), 1);
  ASSERT_EQ(carga.Errores().size(), 1);
  // False because company 001 has no DIVIMPAGOS implication yet; the return value answers that
  // question and does not report a failure.
  EXPECT_FALSE(carga.Inicia());
  EXPECT_TRUE(carga.Dividendos().isEmpty());
  EXPECT_TRUE(carga.Errores().isEmpty());
  EXPECT_EQ(carga.Controles(), TControles_Carga_Dividendos{});
  // The implications are read from their in-memory copy, loaded at start-up.
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'DIVIMPAGOS')");
  Carga_Tran_Implic_Mem();
  EXPECT_TRUE(carga.Inicia());
}

TEST_F(CargaDividendosAuto, ArchivosMalformadosDanUnMensajePorLineaYNoCarganNada) {
  // Bytes without digits, line ends or blanks, so that no field can be read by chance.
  QByteArray basura;
  // Each byte is 0x80 plus a remainder below 128, so all of them lie between 0x80 and 0xFF: 0x80,
  // 0xA5, 0xCA, 0xEF, 0x94 and so on. As 37 and 128 share no factor, 128 different values pass
  // before the sequence repeats.
  for (int i = 0; i < 200; ++i) basura.append(char(0x80 + (i * 37) % 0x80));
  QByteArray con_nul = Fija("BONO-A").toLatin1();
  // The coupon takes positions 40 to 42, so this is its middle digit; the rest of the line stays
  // good and the coupon alone causes the rejection.
  con_nul[41] = '\0';  // inside the coupon
  struct Caso {
    const char* nombre;
    QByteArray bytes;
    int iErrores;
    int iCargados;
  };
  // The first case mixes CR LF and LF to show that both end a line, giving three errors. In the
  // last one the three bytes of the mark must be skipped: if kept, they would push every fixed
  // column three places to the right.
  const Caso casos[] = {
      {"bytes al azar", basura + "\r\n" + basura + "\n" + basura, 3, 0},
      {"un byte NUL en el cupón", con_nul, 1, 0},
      {"una línea de 1 MB", QByteArray(1 << 20, 'X'), 1, 0},
      {"marca de orden de bytes antes de una línea buena", "\xEF\xBB\xBF" + Fija("BONO-A").toLatin1(), 0, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile f(p.sArchivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written as raw bytes instead of through Escribe, which would turn them into text and choose
    // the line ends itself.
    f.write(c.bytes);
    // Closed by hand because f lives until the end of the pass, and the bytes must be on disk
    // before the read.
    f.close();
    ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
    EXPECT_EQ(carga.Errores().size(), c.iErrores);
    EXPECT_EQ(carga.Dividendos().size(), c.iCargados);
    // The lines are of very different kinds but all stop at the same check: a coupon that cannot
    // be read as a number counts as not above zero.
    for (const TFila_Error_Dividendo& e : carga.Errores())
      EXPECT_TRUE(e.Modulo_Error.startsWith("Lectura Archivo  : Numero de cupon menor o igual a Cero"))
          << e.Modulo_Error.left(80).toStdString();
  }
  EXPECT_EQ(Pagos(), kSin_Pagar);
}

TEST_F(CargaDividendosAuto, ConversionFallidaDejaLaLineaFuera) {
  // No UF value on the payment date; the zero date needs none.
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO");
  // Two lines that differ in their date alone: the first needs a UF value for 14/02/2025 and is
  // left out, the second has no payment date to convert at and loads.
  Escribe({Fija("BONO-A"), Fija("BONO-A", "1", "18991230")});
  ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
  ASSERT_EQ(carga.Dividendos().size(), 1);
  EXPECT_TRUE(carga.Dividendos()[0].Fecha_Pago.Es_Nula());
  ASSERT_EQ(carga.Errores().size(), 1);
  // The conversion's own title and message.
  EXPECT_EQ(Errores(),
            QStringList{"Conversión de Unidad Monetaria (1) : No se registra valor de UF con fecha: 14/02/2025"});
  EXPECT_EQ(carga.Errores()[0].Nemotecnico, "BONO-A");
}

// The payment of holding 503's row as its columns hold it, and the save's errors; the fixture of
// the money rule: USD (two decimals), accounts in pesos and dollars, the "MOVTO_CAJA" switch.
class CargaDividendosAutoDinero : public CargaDividendosAuto {
 protected:
  // Runs after the base fixture has planted the holdings, and stops if that failed. The two
  // accounts planted here, BANCO2/CTA-USD and BANCO1/CTA-CLP, are the ones the cases write into
  // row 503.
  void SetUp() override {
    CargaDividendosAuto::SetUp();
    if (HasFatalFailure()) return;
    dmAyuda_Custodios = &custodios;
    Ejecuta({"INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + F(2000, 1, 1) + "', 2, 'R')",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
             "Moneda) VALUES ('001', 'BCO', 'BANCO2', 'CTA-USD', '" +
                 F(2000, 1, 1) + "', 'USD')",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
             "Moneda) VALUES ('001', 'BCO', 'BANCO1', 'CTA-CLP', '" +
                 F(2000, 1, 1) + "', 'CLP')"});
  }
  void TearDown() override {
    // Cleared while custodios still exists; the global would otherwise point to a destroyed member
    // once the test ends.
    dmAyuda_Custodios = nullptr;
    CargaDividendosAuto::TearDown();
  }
  // Row 503 unpaid, without bank, the switch as asked, then the case's own statements.
  void Prepara(bool bMovto_Caja, const QStringList& sentencias) {
    // Undoes the payments, settlements and annulments of the case before. The dollar rates go too,
    // so a case that needs one has to insert kRate_USD itself; the UF values stay, because the
    // read needs them.
    Ejecuta(
        {"UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0, MONEDA_MC_PAGADO = "
         "NULL, ORIGEN_PAGO = NULL, CODIGO_BANCO = NULL, CUENTA_BANCO = NULL",
         "DELETE FROM KX_SYS_TRAN_IMPLIC WHERE Implicancia = 'MOVTO_CAJA'",
         "DELETE FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'USD'", "DELETE FROM KX_TES_EGRING_LIQUIDACION",
         "DELETE FROM KX_CTR_ANULACION"});
    if (bMovto_Caja) Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MOVTO_CAJA')");
    // Reloaded whether the switch was inserted or only deleted, since the in-memory copy would
    // otherwise keep the previous case's setting.
    Carga_Tran_Implic_Mem();
    if (!sentencias.isEmpty()) Ejecuta(sentencias);
  }
  // The date comes bare and is quoted here unless it is the word NULL; currency, writer, bank and
  // account are pasted in as SQL text, so the caller writes their quotes or NULL.
  static QString Pago(const QString& sFecha, double fUM, double fMC, const QString& sMoneda, const QString& sOrigen,
                      const QString& sBanco = "NULL", const QString& sCuenta = "NULL") {
    return "UPDATE KX_TES_EGRING SET FECHA_PAGO = " + (sFecha == "NULL" ? sFecha : "'" + sFecha + "'") +
           ", MONTO_UM_PAGADO = " + QString::number(fUM, 'f', 4) +
           ", MONTO_MC_PAGADO = " + QString::number(fMC, 'f', 4) + ", MONEDA_MC_PAGADO = " + sMoneda +
           ", ORIGEN_PAGO = " + sOrigen + ", CODIGO_BANCO = " + sBanco + ", CUENTA_BANCO = " + sCuenta +
           " WHERE FOLIO_INTERNO_OMD = 503";
  }
  // date|UM|MC|currency|writer|bank/account of row 503.
  QString Fila_503() {
    // Each column that may be null goes through COALESCE, as a single NULL would turn the whole
    // joined text into NULL. An unpaid row without bank reads "NULL|0.0|0.0|||/".
    return Valor(
        "SELECT COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO || "
        "'|' || COALESCE(MONEDA_MC_PAGADO, '') || '|' || COALESCE(ORIGEN_PAGO, '') || '|' || COALESCE(CODIGO_BANCO, "
        "'') || '/' || COALESCE(CUENTA_BANCO, '') FROM KX_TES_EGRING WHERE FOLIO_INTERNO_OMD = 503");
  }
  // Reads the file and saves it: the save ends with "Proceso Finalizado" whatever it refused.
  void Lee_Y_Graba(const QStringList& lineas) {
    Escribe(lineas);
    ASSERT_EQ(carga.Leer(p), TResultado_Carga_Dividendos::Leido);
    // All lines must have loaded, so that an error found after the save can only come from the
    // save.
    ASSERT_EQ(carga.Dividendos().size(), lineas.size()) << Errores().join(" / ").toStdString();
    // Throws away the read's closing box, so that the check below sees only the save's.
    Mensajes();
    EXPECT_EQ(carga.Grabar(p), TResultado_Carga_Dividendos::Grabado);
    EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
  }

  TdmAyuda_Custodios custodios;
  const QString kCupon = " Folio :503 Item :1 Nemotecnico :BONO-A Nro.Cupon :1";
  // One dollar is 952.5 pesos on 14/02/2025, the date on which the cases convert.
  const QString kRate_USD =
      "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 2, 14) + "', 'USD', 'BC', 'CLP', 952.5, NULL)";
};

// 10.5 UF paid on 14/02/2025 (38,000 pesos the UF, 952.50 the dollar): the paid MC in the currency
// the money rule requires, the row's bank and account kept, the writer recorded.
TEST_F(CargaDividendosAutoDinero, ElPagadoMCVaEnLaMonedaQueManda) {
  struct Caso {
    const char* nombre;
    bool bMovto_Caja;
    QStringList prepara;
    QString fila;
    QStringList errores;
  };
  const QString usd = "'BANCO2'", cta_usd = "'CTA-USD'";
  const QString g = " Grabar Archivo  : No se grabó el pago de" + kCupon + ": ";
  // With the switch off the amount stays in the flow's pesos: 10.5 x 38000 = 399000. With it on,
  // the row's account decides: in dollars 399000 / 952.5 = 418.8976, rounded to 418.90; in pesos
  // 399000; with no account the amount stays at 10.5 UF. When the account has no current currency
  // or the day has no rate, the line is refused and the row keeps what it had, even its older
  // payment.
  const Caso casos[] = {
      {"sin MOVTO_CAJA: la moneda del flujo", false, {}, "2025-02-14|10.5|399000.0|CLP|D|/", {}},
      {"sin MOVTO_CAJA la cuenta en dólares no manda",
       false,
       {Pago("NULL", 0, 0, "NULL", "NULL", usd, cta_usd)},
       "2025-02-14|10.5|399000.0|CLP|D|BANCO2/CTA-USD",
       {}},
      {"MOVTO_CAJA, cuenta en dólares pagada antes por Pagos: dólares al cambio del día",
       true,
       {kRate_USD, Pago(F(2025, 2, 14), 10.5, 8841.03, "'USD'", "'P'", usd, cta_usd)},
       "2025-02-14|10.5|418.9|USD|D|BANCO2/CTA-USD",
       {}},
      {"MOVTO_CAJA, cuenta en pesos",
       true,
       {kRate_USD, Pago("NULL", 0, 0, "NULL", "NULL", "'BANCO1'", "'CTA-CLP'")},
       "2025-02-14|10.5|399000.0|CLP|D|BANCO1/CTA-CLP",
       {}},
      {"MOVTO_CAJA sin cuenta: la moneda UM", true, {}, "2025-02-14|10.5|10.5|UF|D|/", {}},
      {"MOVTO_CAJA, cuenta en dólares sin cambio del día: rechazada",
       true,
       {Pago(F(2025, 2, 14), 10.5, 8841.03, "'USD'", "'P'", usd, cta_usd)},
       "2025-02-14|10.5|8841.03|USD|P|BANCO2/CTA-USD",
       {"Conversión de Unidad Monetaria : No se grabó el pago de" + kCupon +
        " en USD: No se registra paridad BC de CLP a USD con fecha: 14/02/2025"}},
      {"MOVTO_CAJA, cuenta sin moneda vigente: rechazada",
       true,
       {kRate_USD, Pago("NULL", 0, 0, "NULL", "NULL", "'BANCO9'", "'CTA-X'")},
       "NULL|0.0|0.0|||BANCO9/CTA-X",
       {g + "la cuenta BANCO9/CTA-X no tiene moneda vigente al 14/02/2025"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Prepara(c.bMovto_Caja, c.prepara);
    Lee_Y_Graba({Fija("BONO-A")});
    EXPECT_EQ(Fila_503(), c.fila);
    EXPECT_EQ(Errores(), c.errores);
    // A refused line is not counted, although the save as a whole still ends normally.
    EXPECT_EQ(carga.Registro(), c.errores.isEmpty() ? "Registros Grabados : 1" : "Registros Grabados : 0");
    EXPECT_EQ(Pagos().mid(0, 2), kSin_Pagar.mid(0, 2));  // no other row changes
  }
}

// A coupon a live settlement pays is refused, whatever the line says, and keeps the settlement's
// payment; once the settlement is annulled the line pays it.
TEST_F(CargaDividendosAutoDinero, UnCuponDeUnaLiquidacionVigenteSeRechaza) {
  const QString liquidado = "2025-02-14|100.0|3989.53|USD|L|BANCO2/CTA-USD";
  // First pays row 503 as a settlement would, then links it to settlement LIQTES 7. The INSERT
  // copies the key columns from the row itself, so the link is sure to match it.
  const QStringList liga{
      Pago(F(2025, 2, 14), 100, 3989.53, "'USD'", "'L'", "'BANCO2'", "'CTA-USD'"),
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA, MONEDA_CARTERA_EGRING, "
      "TRANSACCION_OMD_EGRING, FOLIO_INTERNO_OMD_EGRING, ITEM_OMD_EGRING, NRO_CUPON_EGRING, FECHA_MOV_EGRING) "
      "SELECT EMPRESA, CARTERA, 'LIQTES', '7', TRANSACCION, FOLIO_INTERNO, NEMOTECNICO, TIPO_MOVIMIENTO, '" +
          F(2025, 2, 15) +
          "', MONEDA_CARTERA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_MOV FROM KX_TES_EGRING "
          "WHERE FOLIO_INTERNO_OMD = 503"};
  const QString rechazo = " Grabar Archivo  : El cupón de" + kCupon +
                          " está pagado por una liquidación vigente: anule la liquidación en Liquidaciones antes de "
                          "cargar esta línea";
  // One line would pay the coupon and the other would remove its payment; both must be refused
  // with the same message.
  for (const auto& [nombre, linea] :
       {std::pair{"línea que paga", Fija("BONO-A")}, std::pair{"línea sin fecha", Fija("BONO-A", "1", "18991230")}}) {
    SCOPED_TRACE(nombre);
    // Pays and links the row again for each line, so the second does not depend on what the first
    // left.
    Prepara(true, liga);
    Lee_Y_Graba({linea});
    EXPECT_EQ(Fila_503(), liquidado);
    EXPECT_EQ(Errores(), QStringList{rechazo});
    EXPECT_EQ(carga.Registro(), "Registros Grabados : 0");
  }
  // The link stays in place and only the annulment of folio 7 is added, so it is the annulment
  // that frees the coupon. The dollar rate is now needed because the line is really paid: 399000 /
  // 952.5 gives 418.90 in the account's currency.
  Prepara(true, liga + QStringList{kRate_USD,
                                   "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) "
                                   "VALUES ('001', 'LIQTES', '7', 'I')"});
  Lee_Y_Graba({Fija("BONO-A")});
  EXPECT_TRUE(Errores().isEmpty()) << Errores().join(" / ").toStdString();
  EXPECT_EQ(Fila_503(), "2025-02-14|10.5|418.9|USD|D|BANCO2/CTA-USD");
}

// A line without payment date unpays only what a dividend load paid and the row still holds,
// keeping the bank and account the row had (no load writes them); the user's payments and a
// settlement's are refused in the list.
TEST_F(CargaDividendosAutoDinero, UnaLineaSinFechaSoloAnulaElPagoDeUnaCarga) {
  struct Caso {
    const char* nombre;
    QString pago;
    QString fila;
    QString autor;  // who the refusal names (empty: not refused)
  };
  const QString d = F(2025, 2, 14);
  const QString usd = "'BANCO2'", cta = "'CTA-USD'";
  const QString sin_pagar = "NULL|0.0|0.0|||/";
  // Payments written as 'D' or 'F' are a load's own and can be removed, with or without an
  // account. Those marked 'A' or with no writer are removed only if they look like a load's: no
  // bank account, and an MC amount that is the UM amount converted, 10.5 x 38000 = 399000. So
  // 400000 is refused, as are an account, the writer '?' and the writers 'P' and 'L'.
  const Caso casos[] = {
      {"de la carga automática, con cuenta",
       Pago(d, 10.5, 418.9, "'USD'", "'D'", usd, cta),
       "NULL|0.0|0.0|||BANCO2/CTA-USD",
       {}},
      {"de la carga con fecha de pago", Pago(d, 10.5, 399000, "'CLP'", "'F'"), sin_pagar, {}},
      {"anterior, como la escribía una carga", Pago(d, 10.5, 399000, "'CLP'", "'A'"), sin_pagar, {}},
      {"anterior sin autor, como la escribía una carga", Pago(d, 10.5, 399000, "NULL", "NULL"), sin_pagar, {}},
      {"sin pago: nada que anular", Pago("NULL", 0, 0, "NULL", "NULL", usd, cta), "NULL|0.0|0.0|||BANCO2/CTA-USD", {}},
      {"de Pagos de Tesorería", Pago(d, 10.5, 418.9, "'USD'", "'P'", usd, cta),
       "2025-02-14|10.5|418.9|USD|P|BANCO2/CTA-USD", "Pagos de Tesorería"},
      {"de una liquidación ya sin liga", Pago(d, 10.5, 399000, "'CLP'", "'L'", "'BANCO1'", "'CTA-CLP'"),
       "2025-02-14|10.5|399000.0|CLP|L|BANCO1/CTA-CLP", "una liquidación"},
      {"anterior con cuenta", Pago(d, 10.5, 399000, "'CLP'", "'A'", "'BANCO1'", "'CTA-CLP'"),
       "2025-02-14|10.5|399000.0|CLP|A|BANCO1/CTA-CLP", "una versión anterior del sistema"},
      {"anterior con otro monto", Pago(d, 10.5, 400000, "NULL", "NULL"), "2025-02-14|10.5|400000.0|||/",
       "una versión anterior del sistema"},
      {"anterior sin moneda sabida", Pago(d, 10.5, 10.5, "NULL", "'?'"), "2025-02-14|10.5|10.5||?|/",
       "una versión anterior del sistema"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Prepara(false, {c.pago});
    // The date 18991230 means no payment date, so the save tries to remove the payment of row 503
    // instead of writing one.
    Lee_Y_Graba({Fija("BONO-A", "1", "18991230")});
    // Checked for refused lines too: the row must then keep its amounts, currency, writer and
    // account exactly as they were.
    EXPECT_EQ(Fila_503(), c.fila);
    if (c.autor.isEmpty()) {
      EXPECT_TRUE(Errores().isEmpty()) << Errores().join(" / ").toStdString();
    } else {
      EXPECT_EQ(Errores(), QStringList{" Grabar Archivo  : No se anuló el pago de" + kCupon + ": lo grabó " + c.autor +
                                       " y una línea sin fecha de pago solo anula el pago de una carga de dividendos"});
    }
  }
}

}  // namespace
