// The dividend load with payment date without its window: validation, control rows and load.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <functional>

#include "Carga_Dividendo_Fecha.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Esquema.h"
#include "Fallas_Base_Prueba.h"
#include "Vencimientos_Prueba.h"

namespace {

// A CSV line: LHST-A1 instalment 21 due 01/11/2024, paid 10/01/2025.
struct TCsv {
  // The defaults form one valid line that agrees with the rows SetUp inserts: instalment 21, 5 UM
  // and 190000 pesos. A test changes just the fields it is about, so a new default must still
  // match those rows or the cases that expect no error will fail.
  QString pago = "10012025", codigo = "LHST-A1", cupon = "21", vcto = "01112024", credito = "100.5";
  QString interes = "1.25", amort = "3.75", um = "5", pesos = "190000", comision = "1500";
  // Joins 13 fields with semicolons. The third, fourth and eighth ("x", "y" and "0") are fixed
  // fillers that hold the later fields in their positions, so leaving one out would shift the due
  // date and the amounts.
  QString Linea() const {
    return pago + ";" + codigo + ";x;y;" + cupon + ";" + vcto + ";" + credito + ";0;" + interes + ";" + amort + ";" +
           um + ";" + pesos + ";" + comision;
  }
};

// Tail shared by the messages that name the first record. Tests that expect another record write
// the number out or replace this tail.
const QString kRegistro1 = " al procesar registro Nº 1";
const QString kFin1 = " en el Codigo de Nemotecnico : LHST-A1" + kRegistro1;

// Shared ground for the load tests: a database with two LHST-A1 rows, a CSV path in the test's
// folder, and helpers that add rows, write the file and read back errors and payments. The usual
// path is Escribe, Validar and then Cargar with the same fields, because Cargar answers
// No_Validado without a validation that still holds.
class CargaDividendoFecha : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the inserts would run on a database that may not have been prepared.
    if (HasFatalFailure()) return;
    Ejecuta({"INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico) VALUES ('LHST-A1')",
             "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico) VALUES ('LHST-B2')",
             // The pesos of the file are the national currency.
             "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
             "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')"});
    // Instalment 21 of LHST-A1 due 15/11/2024, unpaid, in the user's company and in another.
    Fila("001", "901", "LHST-A1", 21, F(2024, 11, 15), 0);
    // Same folio, code and instalment as the row above, under another company. It exposes a lookup
    // or an update that forgets to filter by company.
    Fila("002", "901", "LHST-A1", 21, F(2024, 11, 15), 0);
    p.tipo = TTipo_Archivo_Fecha::CSV;
    p.sArchivo = Carpeta() + "/dividendos.csv";
    // Progress texts are collected so that tests can check how many were sent and when. A test
    // that needs the callback for something else assigns its own.
    carga.Muestra_Registro = [this](const QString& s) { registros << s; };
  }

  void Fila(const QString& sEmpresa, const QString& sFolio, const QString& sNemo, int iCupon, const QString& sVcto,
            double fPagado, const QString& sCartera = "CUI", const QString& sTransaccion = "VCTO") {
    // The owed amounts are fixed at 5 UM and 190000 MC, the figures of the default CSV line.
    // fPagado fills both paid columns, so a value other than 0 makes the row count as paid. The
    // strings go into one arg call, which replaces the markers in a single pass, so a percent sign
    // inside a value is not taken for a marker.
    Ejecuta(QStringLiteral("INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                           "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, "
                           "NEMOTECNICO, NRO_CUPON, MONEDA_CARTERA) VALUES ('%1', '%7', '%2', 'I', '%6', '%3', 5, "
                           "190000, %4, %4, '%5', %8, 'CLP')")
                .arg(sEmpresa, sFolio, sVcto, QString::number(fPagado), sNemo, sCartera, sTransaccion,
                     QString::number(iCupon)));
  }
  // Replaces the whole file. Lines are parted by CRLF with none after the last, and an empty list
  // gives a file of zero bytes. The local QFile closes on return, so the content is on disk before
  // the next Validar or Cargar reads it.
  void Escribe(const QStringList& lineas) {
    QFile f(p.sArchivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lineas.join("\r\n").toLatin1());
  }
  // sCartera goes into the SQL as it stands, so a caller passes the quotes too, as in "'CUI'". The
  // default NULL makes a closing without a portfolio, which the tests expect to block the CUI rows
  // as well.
  void Cierre(const QString& sFecha, const QString& sCartera = "NULL") {
    Ejecuta("INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', " + sCartera +
            ", 'TESORE', '" + sFecha + "', 'VIGENTE')");
  }
  // The rows of the error table, the four control rows left out.
  QStringList Errores_Lineas() {
    QStringList r;
    const auto& e = carga.Errores();
    // The four control rows come last, so stopping four short leaves the line errors: 5 rows give
    // 1, and 4 rows give none. This holds for one validation per table; after a second one without
    // Reinicia_Errores, the first run's control rows would show up among the errors.
    for (qsizetype i = 0; i + 4 < e.size(); ++i) r << e[i].Modulo + " | " + e[i].Error;
    return r;
  }
  // empresa|payment date|UM paid|MC paid of every LHST-A1 row.
  QStringList Pagos() {
    // COALESCE is needed because a NULL date would turn the whole joined text into NULL, and
    // group_concat would then drop the row. The inner ORDER BY fixes the sequence that the
    // expected lists rely on: company, instalment, transaction. Rows of other companies and
    // transactions are included on purpose, to show that they stay unpaid.
    const QString t = Valor(
        "SELECT group_concat(x, ';') FROM (SELECT EMPRESA || '|' || COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || "
        "'|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO AS x FROM KX_TES_EGRING WHERE NEMOTECNICO = 'LHST-A1' "
        "ORDER BY EMPRESA, NRO_CUPON, TRANSACCION)");
    return t.split(';');
  }
  // State of the two SetUp rows while nothing has been paid. Tests that add LHST-A1 rows can't use
  // it and compare with their own list or with a copy taken beforehand.
  const QStringList kSin_Pagar{"001|NULL|0.0|0.0", "002|NULL|0.0|0.0"};

  TCarga_Dividendo_Fecha carga;
  TParametros_Carga_Fecha p;
  QStringList registros;
};

// Runs one-line files through Validar. A case starts from the valid default line, alters the line,
// the database or both, and gives the exact error rows in the order they must appear.
TEST_F(CargaDividendoFecha, ValidacionLineaALinea) {
  struct Caso {
    const char* nombre;
    std::function<void(TCsv&)> cambia;
    // May be left empty when the SetUp rows are enough; the loop tests it first, since calling an
    // empty std::function throws.
    std::function<void()> prepara;
    QStringList errores;
  };
  const QString m = "Carga Dividendos | ";
  // Limits worth knowing when the rules change: a credit of 0 passes and -0.0001 fails, while 0
  // already fails for interest, amortization, UM and pesos. The due date is compared by month, so
  // 30/11/2024 matches a stored 15/11/2024 and 01/12/2024 does not. A closing blocks when dated on
  // or after the payment: for 10/01/2025, closings of 10/01 and 31/01 block and 09/01 does not.
  // With the date 30/12/1899, which means no payment date, the due date is compared instead.
  const Caso casos[] = {
      {"línea buena", [](TCsv&) {}, {}, {}},
      {"código desconocido: un solo error aunque todo lo demás falle",
       [](TCsv& c) {
         // The instalment and amounts below would fail on their own, yet one error is expected: an
         // unknown code ends the checks of that line.
         c.codigo = "NOEXISTE";
         c.cupon = "99";
         c.credito = "-5";
         c.interes = c.amort = c.um = c.pesos = "0";
       },
       {},
       {m + "No existe Codigo de Nemotecnico : NOEXISTE" + kRegistro1}},
      {"crédito 0 pasa", [](TCsv& c) { c.credito = "0"; }, {}, {}},
      {"crédito -0.0001 falla",
       [](TCsv& c) { c.credito = "-0.0001"; },
       {},
       {m + "Monto Credito es menor o igual a cero" + kFin1}},
      {"vencimiento otro día del mes guardado pasa", [](TCsv& c) { c.vcto = "30112024"; }, {}, {}},
      {"vencimiento del mes siguiente falla",
       [](TCsv& c) { c.vcto = "01122024"; },
       {},
       {m + " Fecha Vcto : 01/12/2024 No Coincide con Codigo de Nemotecnico : LHST-A1" + kRegistro1}},
      {"cuota sin fila: no existe, no pagada, fecha distinta",
       [](TCsv& c) { c.cupon = "99"; },
       {},
       {m + "Nro Cupon : 99 No Existe para Nemotecnico : LHST-A1" + kRegistro1,
        m + " Fecha Vcto : 01/11/2024 No Coincide con Codigo de Nemotecnico : LHST-A1" + kRegistro1}},
      {"cuota sólo en otra empresa no existe",
       [](TCsv& c) { c.codigo = "LHST-B2"; },
       [&] { Fila("002", "902", "LHST-B2", 21, F(2024, 11, 15), 0); },
       {m + "Nro Cupon : 21 No Existe para Nemotecnico : LHST-B2" + kRegistro1,
        m + " Fecha Vcto : 01/11/2024 No Coincide con Codigo de Nemotecnico : LHST-B2" + kRegistro1}},
      {"cuota sólo en otra transacción no existe",
       [](TCsv& c) { c.codigo = "LHST-B2"; },
       [&] { Fila("001", "903", "LHST-B2", 21, F(2024, 11, 15), 0, "CUI", "COMPRA"); },
       {m + "Nro Cupon : 21 No Existe para Nemotecnico : LHST-B2" + kRegistro1,
        m + " Fecha Vcto : 01/11/2024 No Coincide con Codigo de Nemotecnico : LHST-B2" + kRegistro1}},
      {"una fila de la cuota ya pagada",
       [](TCsv&) {},
       [&] { Fila("001", "904", "LHST-A1", 21, F(2024, 11, 15), 5, "CUP"); },
       {m + "Nro Cupon : 21 Ya se Encuentra pagado para Nemotecnico : LHST-A1" + kRegistro1}},
      {"pagada en otra empresa no cuenta",
       [](TCsv&) {},
       [&] { Ejecuta("UPDATE KX_TES_EGRING SET MONTO_UM_PAGADO = 5 WHERE EMPRESA = '002'"); },
       {}},
      {"los cuatro montos en cero, en orden",
       [](TCsv& c) { c.interes = c.amort = c.um = c.pesos = "0"; },
       {},
       {m + "Amortizacion Cupón es menor o igual a cero" + kFin1, m + "Interes Cupón es menor o igual a cero" + kFin1,
        m + "Valor Cupon es menor o igual a cero" + kFin1, m + "Valor Cupon en pesos es menor o igual a cero" + kFin1}},
      {"línea ilegible",
       [](TCsv& c) { c.cupon = "X"; },
       {},
       {m + "Registro con formato invalido al procesar registro Nº 1"}},
      {"cierre de tesorería en la fecha de pago",
       [](TCsv&) {},
       [&] { Cierre(F(2025, 1, 10)); },
       {m + "Cierre Contable detectado a fecha: 10/01/2025, avisar al administrador del sistema "}},
      {"cierre de la cartera después del pago",
       [](TCsv&) {},
       [&] { Cierre(F(2025, 1, 31), "'CUI'"); },
       {m + "Cierre Contable detectado a fecha: 31/01/2025, avisar al administrador del sistema "}},
      {"cierre de otra cartera no bloquea", [](TCsv&) {}, [&] { Cierre(F(2025, 1, 31), "'OTRA'"); }, {}},
      {"cierre anterior al pago no bloquea", [](TCsv&) {}, [&] { Cierre(F(2025, 1, 9)); }, {}},
      {"sin fecha de pago bloquea el cierre del vencimiento",
       [](TCsv& c) { c.pago = "30121899"; },
       [&] { Cierre(F(2024, 11, 30)); },
       {m + "Cierre Contable detectado a fecha: 30/11/2024, avisar al administrador del sistema "}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Brings the database back to the two SetUp rows, both unpaid, before a case adds its own. The
    // update covers company 002 as well, since one case marks that row as paid.
    Ejecuta({"DELETE FROM KX_CON_CIERRE", "DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO <> '901'",
             "UPDATE KX_TES_EGRING SET MONTO_UM_PAGADO = 0"});
    if (c.prepara) c.prepara();
    TCsv linea;
    c.cambia(linea);
    Escribe({linea.Linea()});
    // Validar appends to the error table, so without this the rows of earlier cases would be
    // compared too.
    carga.Reinicia_Errores();
    const TResultado_Carga_Fecha r = carga.Validar(p);
    EXPECT_EQ(Errores_Lineas(), c.errores);
    EXPECT_EQ(r, c.errores.isEmpty() ? TResultado_Carga_Fecha::Sin_Errores : TResultado_Carga_Fecha::Con_Errores);
    EXPECT_EQ(carga.Carga_Habilitada(p), c.errores.isEmpty());
    // The four control rows are written whether or not the line has errors.
    EXPECT_EQ(carga.Errores().size(), c.errores.size() + 4);
  }
  // Faults in the lines are reported in the error table and open no message box.
  EXPECT_TRUE(Mensajes().isEmpty());
  EXPECT_EQ(Pagos(), kSin_Pagar);
}

// The sums cover both lines: 190000 + 1234567.891 shows as 1,424,567.89, the commissions 1500 +
// 0.5 as 1,500.5, and their difference 1,423,067.391 as 1,423,067.39. The picture groups
// thousands, keeps up to two decimals and drops trailing zeros.
TEST_F(CargaDividendoFecha, FilasDeControl) {
  TCsv a, b;
  b.pesos = "1234567.891";
  b.comision = "0.5";
  b.pago = "11012025";
  b.cupon = "22";
  b.vcto = "15122024";
  Fila("001", "905", "LHST-A1", 22, F(2024, 12, 15), 0);
  // The blank line in the middle must be skipped without being counted: the total stays at 2 and
  // the second progress text says 2, not 3.
  Escribe({a.Linea(), "", b.Linea()});
  carga.Validar(p);
  QStringList filas;
  for (const TFila_Error_Carga& e : carga.Errores()) filas << e.Modulo + " | " + e.Error;
  // The difference comes first although it derives from the two rows after it. The remittance date
  // expected is 11/01/2025, from the second line, not the 10/01/2025 of the first.
  EXPECT_EQ(filas, (QStringList{"  | Diferencia de los Valores Anteriores : 1,423,067.39",
                                "  | Suma Valor Comision                      : 1,500.5",
                                "Cantidad Registros : 2 | Suma Valor Cupones en Pesos       : 1,424,567.89",
                                "Carga Dividendos | Fecha Remesa                               : 11/01/2025"}));
  EXPECT_EQ(registros, (QStringList{"Registros Procesados :  1", "Registros Procesados :  2"}));
}

// A file of zero bytes counts as a valid file with no records, not as an error. It can be loaded,
// and the load ends as Cargado with a count of 0.
TEST_F(CargaDividendoFecha, ArchivoVacioValidaYCargaCero) {
  Escribe({});
  ASSERT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores);
  // The picture shows zero as nothing; no payment date read is the zero date.
  QStringList filas;
  for (const TFila_Error_Carga& e : carga.Errores()) filas << e.Modulo + " | " + e.Error;
  EXPECT_EQ(filas, (QStringList{
                       "  | Diferencia de los Valores Anteriores : ", "  | Suma Valor Comision                      : ",
                       "Cantidad Registros : 0 | Suma Valor Cupones en Pesos       : ",
                       "Carga Dividendos | Fecha Remesa                               : 30/12/1899"}));
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Cargado);
  EXPECT_EQ(carga.Registro(), "Se han Cargados 0 Registros");
  EXPECT_EQ(Pagos(), kSin_Pagar);
  EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(CargaDividendoFecha, ValidarDosVecesDuplicaLasFilas) {
  TCsv c;
  c.codigo = "NOEXISTE";
  Escribe({c.Linea()});
  carga.Validar(p);
  // Held as a separate list, so it keeps the first run's five rows (one error and four control
  // rows) while the second Validar makes the table grow to ten.
  const QList<TFila_Error_Carga> primera = carga.Errores();
  ASSERT_EQ(primera.size(), 5);
  carga.Validar(p);
  ASSERT_EQ(carga.Errores().size(), 10);
  // The second block must repeat the first in the same order, so row i is compared with row i + 5.
  for (qsizetype i = 0; i < 5; ++i) {
    EXPECT_EQ(carga.Errores()[i + 5].Modulo, primera[i].Modulo);
    EXPECT_EQ(carga.Errores()[i + 5].Error, primera[i].Error);
  }
}

// Pays one instalment among rows that look alike: another company, another transaction and another
// instalment of the same code. Just the VCTO row of company 001 for instalment 21 may change.
TEST_F(CargaDividendoFecha, CargaSoloLaEmpresaDelUsuario) {
  TCsv sin_pago;
  sin_pago.cupon = "22";
  sin_pago.vcto = "15122024";
  // 30/12/1899 is the zero date, read as no payment date. The line still validates, and its
  // amounts differ from the default line's, so a payment made from it by mistake would be easy to
  // tell.
  sin_pago.pago = "30121899";
  sin_pago.um = "6";
  sin_pago.pesos = "230000";
  Fila("001", "905", "LHST-A1", 22, F(2024, 12, 15), 0);
  // Same company, code and instalment as the row to be paid, but under transaction COMPRA. It
  // sorts before VCTO and is therefore the first row in the expected list, still unpaid.
  Fila("001", "906", "LHST-A1", 21, F(2024, 11, 15), 0, "CUI", "COMPRA");
  Escribe({TCsv().Linea(), sin_pago.Linea()});
  ASSERT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores) << Errores_Lineas().join('\n').toStdString();
  // Drops the progress texts sent by Validar, so that the check below sees just what Cargar sends.
  registros.clear();
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Cargado);
  // The line without a payment date pays nothing: its instalment stays unpaid.
  EXPECT_EQ(Pagos(),
            (QStringList{"001|NULL|0.0|0.0", "001|2025-01-10|5.0|190000.0", "001|NULL|0.0|0.0", "002|NULL|0.0|0.0"}));
  // The progress text only once the transaction has ended.
  EXPECT_EQ(registros, QStringList{"Se han Cargados 2 Registros"});
  EXPECT_TRUE(Mensajes().isEmpty());
  // Paid now: a further load needs a validation.
  EXPECT_FALSE(carga.Carga_Habilitada(p));
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::No_Validado);
}

// Separates two kinds of change after a validation. A file whose content changed gives
// Archivo_Cambio with a box and drops the validation. Fields that differ from the validated ones
// give No_Validado without a box, and the validation holds again once they are put back. A missing
// file is rejected with a box but does not drop the validation either.
TEST_F(CargaDividendoFecha, CambiosDespuesDeValidarImpidenLaCarga) {
  struct Caso {
    const char* nombre;
    std::function<void()> cambia;
    TResultado_Carga_Fecha resultado;
    QStringList mensajes;
    bool sigue_validado;  // with the fields put back as validated
  };
  const QString otro = Carpeta() + "/otro.csv";
  const QString cambio = "El archivo cambió desde su validación, debe validarlo nuevamente";
  const Caso casos[] = {
      {"archivo editado, mismo tamaño",
       [&] {
         TCsv c;
         // 190001 has as many digits as 190000, so comparing file sizes would not notice the edit.
         c.pesos = "190001";
         Escribe({c.Linea()});
       },
       TResultado_Carga_Fecha::Archivo_Cambio,
       {cambio},
       false},
      {"archivo con una línea más",
       [&] {
         Escribe({TCsv().Linea(), TCsv().Linea()});
       },
       TResultado_Carga_Fecha::Archivo_Cambio,
       {cambio},
       false},
      {"archivo borrado",
       [&] { QFile::remove(p.sArchivo); },
       TResultado_Carga_Fecha::Rechazado,
       {"Archivo de Lectura no Existe"},
       true},
      {"otro formato", [&] { p.tipo = TTipo_Archivo_Fecha::Plano; }, TResultado_Carga_Fecha::No_Validado, {}, true},
      {"otra posición", [&] { p.sPosicion = "9"; }, TResultado_Carga_Fecha::No_Validado, {}, true},
      {"otro archivo igual",
       [&] {
         // The copy has the same content under another name. It must be refused all the same,
         // because the validation belongs to the file name as well as to the content.
         QFile::copy(p.sArchivo, otro);
         p.sArchivo = otro;
       },
       TResultado_Carga_Fecha::No_Validado,
       {},
       true},
      {"campo cambiado y vuelto atrás", [&] { carga.Invalida(); }, TResultado_Carga_Fecha::No_Validado, {}, false},
  };
  // The cases change p through their captured reference, so this copy is what restores the
  // validated fields, both before a case and after its load.
  const TParametros_Carga_Fecha original = p;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    p = original;
    // QFile::copy does not overwrite an existing file, so a copy left behind would make it fail.
    QFile::remove(otro);
    Escribe({TCsv().Linea()});
    ASSERT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores);
    ASSERT_TRUE(carga.Carga_Habilitada(p));
    c.cambia();
    EXPECT_EQ(carga.Cargar(p), c.resultado);
    EXPECT_EQ(Mensajes(), c.mensajes);
    EXPECT_EQ(Pagos(), kSin_Pagar);
    // Put back as validated, a changed file still needs a new validation.
    p = original;
    Escribe({TCsv().Linea()});
    EXPECT_EQ(carga.Carga_Habilitada(p), c.sigue_validado);
  }
}

TEST_F(CargaDividendoFecha, LaCargaDeshaceTodoAnteUnError) {
  TCsv b;
  b.cupon = "22";
  b.vcto = "15122024";
  Fila("001", "905", "LHST-A1", 22, F(2024, 12, 15), 0);
  Escribe({TCsv().Linea(), b.Linea()});
  ASSERT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores);
  const QStringList antes = Pagos();
  {
    SCOPED_TRACE("cierre hecho después de validar");
    // Cargar has to check closings again by itself, since this one didn't exist when the file was
    // validated. The progress text stays at record 1, where the load stopped.
    Cierre(F(2025, 1, 10), "'CUI'");
    EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Fallido);
    EXPECT_EQ(Mensajes(),
              QStringList{"Cierre Contable detectado a fecha: 10/01/2025, avisar al administrador del sistema "});
    EXPECT_EQ(Pagos(), antes);
    EXPECT_EQ(carga.Registro(), "Registros Procesados :  1");
    Ejecuta("DELETE FROM KX_CON_CIERRE");
  }
  {
    SCOPED_TRACE("cuota pagada después de validar");
    Ejecuta("UPDATE KX_TES_EGRING SET MONTO_UM_PAGADO = 6 WHERE NRO_CUPON = 22");
    EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Fallido);
    EXPECT_EQ(Mensajes(), QStringList{"Nro Cupon : 22 Ya se Encuentra pagado para Nemotecnico : LHST-A1 al "
                                      "procesar registro Nº 2"});
    // Line 1 is undone too.
    EXPECT_EQ(Pagos(), (QStringList{"001|NULL|0.0|0.0", "001|NULL|6.0|0.0", "002|NULL|0.0|0.0"}));
    Ejecuta("UPDATE KX_TES_EGRING SET MONTO_UM_PAGADO = 0 WHERE NRO_CUPON = 22");
  }
  {
    SCOPED_TRACE("la segunda actualización falla");
    Ejecuta(
        "CREATE TRIGGER falla BEFORE UPDATE ON KX_TES_EGRING WHEN NEW.NRO_CUPON = 22 BEGIN SELECT RAISE(ABORT, "
        "'cuota bloqueada'); END");
    // The two failed loads above must not have dropped the validation.
    ASSERT_TRUE(carga.Carga_Habilitada(p));
    EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Fallido);
    // The dialogs are read directly here because the database's text may be in either the message
    // or its detail.
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->Ultimo().texto.contains("cuota bloqueada") ||
                dialogos->Ultimo().detalle.contains("cuota bloqueada"));
    dialogos->mensajes.clear();
    EXPECT_EQ(Pagos(), antes);
    EXPECT_EQ(carga.Registro(), "Registros Procesados :  2");
    // The validation still holds: once the fault is gone the file loads.
    Ejecuta("DROP TRIGGER falla");
    EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Cargado);
    EXPECT_EQ(carga.Registro(), "Se han Cargados 2 Registros");
  }
}

// An instalment named twice is refused by the validation, not only by the load; the same
// code with trailing blanks is the same instalment.
TEST_F(CargaDividendoFecha, LaCuotaRepetidaSeInformaAlValidar) {
  TCsv otra;
  // The repeated code is compared without its trailing blanks, but the message shows it as
  // written: two blanks from the file and one from the text give the three blanks before "al". The
  // number in brackets is the record where the instalment first appeared.
  otra.codigo = "LHST-A1  ";
  Escribe({TCsv().Linea(), otra.Linea()});
  EXPECT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Con_Errores);
  EXPECT_EQ(Errores_Lineas(), QStringList{"Carga Dividendos | Nro Cupon : 21 Repetido en el Archivo para "
                                          "Nemotecnico : LHST-A1   al procesar registro Nº 2 (registro Nº 1)"});
  EXPECT_FALSE(carga.Carga_Habilitada(p));
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::No_Validado);
  EXPECT_EQ(Pagos(), kSin_Pagar);
  // Two instalments of one code are no repetition.
  TCsv b;
  b.cupon = "22";
  b.vcto = "15122024";
  Fila("001", "905", "LHST-A1", 22, F(2024, 12, 15), 0);
  // Empties the table after the refused file, so that what follows starts without the repetition
  // error.
  carga.Reinicia_Errores();
  Escribe({TCsv().Linea(), b.Linea()});
  EXPECT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores);
}

// A connection lost, or a column the lookups read missing, while validating stops the
// validation with one box, instead of a "No existe" or "Ya se Encuentra pagado" error for every
// line after it.
TEST_F(CargaDividendoFecha, UnaFallaDeLaBaseDetieneLaValidacion) {
  Escribe({TCsv().Linea(), TCsv().Linea(), TCsv().Linea()});
  // QSqlDatabase is a handle to a shared connection, so closing this copy closes the connection
  // for the code under test too.
  QSqlDatabase db = dmBaseDatos->Conexion_BaseDatos();
  const struct {
    const char* nombre;
    std::function<void()> provoca, deshace;
    QString causa;
  } casos[] = {
      {"conexión perdida", [&] { db.close(); }, [&] { ASSERT_TRUE(db.open()); }, "no está abierta"},
      {"columna ausente", [&] { Ejecuta("ALTER TABLE KX_TES_EGRING RENAME COLUMN MONTO_UM_PAGADO TO AUSENTE"); },
       [&] { Ejecuta("ALTER TABLE KX_TES_EGRING RENAME COLUMN AUSENTE TO MONTO_UM_PAGADO"); }, "MONTO_UM_PAGADO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    carga.Reinicia_Errores();
    bool provocada = false;
    carga.Muestra_Registro = [&](const QString& s) {
      if (!provocada && s.endsWith(" 2")) {
        provocada = true;
        c.provoca();
      }
    };
    EXPECT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Fallido);
    // Repairs the database before the ASSERT below, which leaves the test when it fails.
    c.deshace();
    const QStringList cajas = Mensajes();
    ASSERT_EQ(cajas.size(), 1) << cajas.join(" / ").toStdString();
    EXPECT_TRUE(cajas[0].startsWith("Carga interrumpida en la línea 2.\n")) << cajas[0].toStdString();
    EXPECT_TRUE(cajas[0].contains(c.causa)) << cajas[0].toStdString();
    EXPECT_TRUE(Errores_Lineas().isEmpty()) << Errores_Lineas().join(" / ").toStdString();
    EXPECT_FALSE(carga.Carga_Habilitada(p));
  }
}

// The same failures met by the load: it stops with one box that names them and nothing is
// paid; once the fault is gone, the validated file loads.
class CargaDividendoFechaFallaBase : public CargaDividendoFecha,
                                     public ::testing::WithParamInterface<TCaso_Falla_Base> {};

TEST_P(CargaDividendoFechaFallaBase, LaCargaSeDetieneConUnaCaja) {
  TCsv b;
  b.cupon = "22";
  b.vcto = "15122024";
  Fila("001", "905", "LHST-A1", 22, F(2024, 12, 15), 0);
  Escribe({TCsv().Linea(), b.Linea()});
  ASSERT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores);
  const QStringList antes = Pagos();
  TFalla_Base_Prueba falla(GetParam().falla, Archivo_BD(), "KX_TES_EGRING", "MONTO_MC_PAGADO");
  falla.Provoca();
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Fallido);
  // Has to come before Pagos(), which reads the same table and column that the fault may have made
  // unreadable.
  falla.Deshace();
  const QStringList cajas = Mensajes();
  ASSERT_EQ(cajas.size(), 1) << cajas.join(" / ").toStdString();
  EXPECT_TRUE(cajas[0].startsWith("Carga interrumpida en la línea 1.\n")) << cajas[0].toStdString();
  EXPECT_TRUE(cajas[0].contains(falla.Causa(), Qt::CaseInsensitive)) << cajas[0].toStdString();
  EXPECT_TRUE(cajas[0].endsWith("\nLíneas grabadas: 0")) << cajas[0].toStdString();
  EXPECT_EQ(Pagos(), antes);
  // Being left inside a transaction would spoil the second load below, so the failed one must have
  // closed its own.
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  ASSERT_TRUE(carga.Carga_Habilitada(p));
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Cargado);
  EXPECT_EQ(carga.Registro(), "Se han Cargados 2 Registros");
}

// The case name becomes part of the test name, and GoogleTest requires such names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fallas, CargaDividendoFechaFallaBase, ::testing::ValuesIn(kCasos_Falla_Base),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Field checks come before the file is read, in Validar and Cargar alike. A rejected call opens
// one box and adds nothing to the error table, not even control rows.
TEST_F(CargaDividendoFecha, RevisionDeLosCampos) {
  struct Caso {
    const char* nombre;
    TParametros_Carga_Fecha campos;
    QString mensaje;
  };
  const Caso casos[] = {
      {"posición con letras",
       {p.sArchivo, "2a", TTipo_Archivo_Fecha::CSV},
       "Posición a Eliminar en Nemotecnico, No es un Numero"},
      {"posición negativa",
       {p.sArchivo, "-1", TTipo_Archivo_Fecha::CSV},
       "Posición a Eliminar en Nemotecnico, No es un Numero"},
      {"archivo inexistente", {Carpeta() + "/no.csv", "", TTipo_Archivo_Fecha::CSV}, "Archivo de Lectura no Existe"},
      {"archivo vacío", {"", "", TTipo_Archivo_Fecha::CSV}, "Archivo de Lectura no Existe"},
      {"carpeta", {Carpeta(), "", TTipo_Archivo_Fecha::CSV}, "Archivo de Lectura no Existe"},
      {"comillas en CSV se conservan",
       {"\"" + p.sArchivo + "\"", "", TTipo_Archivo_Fecha::CSV},
       "Archivo de Lectura no Existe"},
  };
  // A valid file is in place, so the two position cases can fail because of the position alone.
  Escribe({TCsv().Linea()});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Works on a copy because Validar may write the file name back into its argument, and the case
    // is const.
    TParametros_Carga_Fecha campos = c.campos;
    EXPECT_EQ(carga.Validar(campos), TResultado_Carga_Fecha::Rechazado);
    EXPECT_EQ(carga.Cargar(campos), TResultado_Carga_Fecha::Rechazado);
    // The message is expected twice, once from Validar and once from Cargar.
    EXPECT_EQ(Mensajes(), (QStringList{c.mensaje, c.mensaje}));
  }
  EXPECT_TRUE(carga.Errores().isEmpty());
  // "Plano" takes the quotes out of the file name and writes it back; an empty position is 0.
  TParametros_Carga_Fecha plano{"\"" + p.sArchivo + "\"", "", TTipo_Archivo_Fecha::Plano};
  // A CSV line read as "Plano" has an invalid format. Getting that error, and not the one for a
  // missing file, shows that the name without quotes was opened.
  EXPECT_EQ(carga.Validar(plano), TResultado_Carga_Fecha::Con_Errores);
  EXPECT_EQ(plano.sArchivo, p.sArchivo);
  EXPECT_EQ(Errores_Lineas(),
            QStringList{"Carga Dividendos | Registro con formato invalido al procesar registro Nº 1"});
}

TEST_F(CargaDividendoFecha, PosicionYPlano) {
  // A "Plano" line of code LHSTX-A1 with position 5 removed.
  const QString linea = "10012025" + QString("LHSTX-A1").leftJustified(25) + QString(9, '0') + " " + "0021" +
                        "01112024" + "0000000000100" + "5000" + "0000000000000" + "0000" + "0001" + "2500" + "0003" +
                        "7500" + "0005" + "0000" + "00000190000" + "00000001500";
  // A field of the wrong width would make the format invalid and hide what the test is about, so
  // the length is checked first.
  ASSERT_EQ(linea.size(), iLargo_Plano);
  p.tipo = TTipo_Archivo_Fecha::Plano;
  p.sArchivo = Carpeta() + "/dividendos.txt";
  Escribe({linea});
  // Position 0 removes nothing, so the code is looked up as LHSTX-A1 and not found. Position 5
  // counts from one: taking the fifth character out of LHSTX-A1 leaves LHST-A1.
  p.sPosicion = "0";
  EXPECT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Con_Errores);
  EXPECT_EQ(Errores_Lineas(),
            QStringList{"Carga Dividendos | No existe Codigo de Nemotecnico : LHSTX-A1" + kRegistro1});
  carga.Reinicia_Errores();
  p.sPosicion = "5";
  ASSERT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores) << Errores_Lineas().join('\n').toStdString();
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Cargado);
  EXPECT_EQ(Pagos(), (QStringList{"001|2025-01-10|5.0|190000.0", "002|NULL|0.0|0.0"}));
}

// The demo's "Plano" file pays instalment 23 of LHST-A1 on the demo database. Its company implies
// "MOVTO_CAJA" and the instalment has no account: its paid MC is in the UM's currency.
TEST_F(CargaDividendoFecha, ArchivoPlanoDeLaDemostracion) {
  QString error;
  const QString demo = Carpeta() + QStringLiteral("/demo.db");
  ASSERT_TRUE(Crea_Base_Demo(demo, &error)) << error.toStdString();
  // From here dmBaseDatos works on the demo database, so Valor and the load no longer see the rows
  // inserted by SetUp.
  ASSERT_TRUE(dmBaseDatos->Abre_Local(demo, &error)) << error.toStdString();
  TParametros_Carga_Fecha plano{Directorio_Scripts_BD() + "/demo/archivos/Dividendos_Fecha_Plano.txt", "",
                                TTipo_Archivo_Fecha::Plano};
  ASSERT_EQ(carga.Validar(plano), TResultado_Carga_Fecha::Sin_Errores) << Errores_Lineas().join('\n').toStdString();
  EXPECT_EQ(carga.Errores().last().Error, "Fecha Remesa                               : 07/01/2025");
  // Counts the row just when its date, both paid amounts, currency and origin are all as expected.
  // The answer must go from 0 before the load to 1 after it, which also shows that the demo data
  // did not come already paid.
  const QString pago =
      "SELECT COUNT(*) FROM KX_TES_EGRING WHERE EMPRESA = '001' AND TRANSACCION = 'VCTO' AND NEMOTECNICO = "
      "'LHST-A1' AND NRO_CUPON = 23 AND substr(FECHA_PAGO, 1, 10) = '2025-01-07' AND MONTO_UM_PAGADO = 218.9094 AND "
      "MONTO_MC_PAGADO = 218.9094 AND MONEDA_MC_PAGADO = 'UF' AND ORIGEN_PAGO = 'F'";
  EXPECT_EQ(Valor(pago), "0");
  EXPECT_EQ(carga.Cargar(plano), TResultado_Carga_Fecha::Cargado);
  EXPECT_EQ(carga.Registro(), "Se han Cargados 1 Registros");
  EXPECT_EQ(Valor(pago), "1");
  // Paid now, the same file no longer validates.
  EXPECT_EQ(carga.Validar(plano), TResultado_Carga_Fecha::Con_Errores);
  EXPECT_TRUE(Mensajes().isEmpty());
}

// The money rule's book: UF and dollar values on 10/01/2025 (38,000 and 952.50 pesos), accounts in
// pesos and dollars, the unit of LHST-A1 (UF) in its descriptor, the "MOVTO_CAJA" switch.
class CargaDividendoFechaDinero : public CargaDividendoFecha {
 protected:
  void SetUp() override {
    CargaDividendoFecha::SetUp();
    if (HasFatalFailure()) return;
    // The global points at a member of this fixture, so TearDown has to clear it before the
    // fixture is destroyed.
    dmAyuda_Custodios = &custodios;
    const QString d = F(2025, 1, 10), desde = F(2000, 1, 1);
    // The rounding rows matter for the results: pesos keep no decimals and dollars keep two. The
    // final UPDATE gives the codes the issuer, instrument and series of the descriptor that
    // Prepara inserts, which is how the unit UF is found. The dollar's value is left to Prepara,
    // since some cases need it missing.
    Ejecuta({"INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
             "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
             "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + desde + "', 0, 'R')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + desde + "', 2, 'R')",
             "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + d + "', 'UF', 'BC', 'CLP', 38000, NULL)",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
             "Moneda) VALUES ('001', 'BCO', 'BANCO2', 'CTA-USD', '" +
                 desde + "', 'USD')",
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
             "Moneda) VALUES ('001', 'BCO', 'BANCO1', 'CTA-CLP', '" +
                 desde + "', 'CLP')",
             "UPDATE KX_FIN_NEM_RFIJA SET Codigo_Identidad = 'BST', Codigo_Instrumento = 'LH', Serie = 'A1'"});
  }
  void TearDown() override {
    dmAyuda_Custodios = nullptr;
    CargaDividendoFecha::TearDown();
  }
  // Row 901 unpaid, without bank, the switch, the dollar's value and the unit as asked.
  void Prepara(bool bMovto_Caja, bool bDolar, bool bUnidad, const QStringList& sentencias) {
    // Clears what an earlier case or load left behind: payments, accounts, switch, dollar value,
    // descriptor and settlements. There is no WHERE on the update, so the rows of both companies
    // return to unpaid and to a portfolio in pesos.
    Ejecuta(
        {"UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0, MONEDA_MC_PAGADO = "
         "NULL, ORIGEN_PAGO = NULL, CODIGO_BANCO = NULL, CUENTA_BANCO = NULL, MONEDA_CARTERA = 'CLP'",
         "DELETE FROM KX_SYS_TRAN_IMPLIC WHERE Implicancia = 'MOVTO_CAJA'",
         "DELETE FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'USD'", "DELETE FROM KX_FIN_DESCRIPTOR",
         "DELETE FROM KX_TES_EGRING_LIQUIDACION"});
    if (bMovto_Caja) Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MOVTO_CAJA')");
    if (bDolar)
      Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 1, 10) + "', 'USD', 'BC', 'CLP', 952.5, NULL)");
    if (bUnidad)
      Ejecuta(
          "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
          "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR, NRO_CUPONES, TIPO_AMORTIZAC) VALUES ('BST', 'LH', 'A1', '" +
          F(2020, 1, 1) + "', 4.8, 'UF', 'F', 'TPAR', 24, 'CUOTAS')");
    // The switch and the descriptors are also held in memory. Both must be refreshed after the SQL
    // above, or a case would run with the settings of the one before it.
    Carga_Tran_Implic_Mem();
    Reg_Descriptores.Libera();
    // Runs last, because the reset at the top would wipe out the account, currency or payment that
    // these statements set.
    if (!sentencias.isEmpty()) Ejecuta(sentencias);
  }
  // date|UM|MC|currency|writer|bank/account of row 901.
  QString Fila_901() {
    // The company is part of the filter because 002 has a folio 901 too. COALESCE keeps an unpaid
    // row readable: without payment or bank it gives "NULL|0.0|0.0|||/".
    return Valor(
        "SELECT COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO || "
        "'|' || COALESCE(MONEDA_MC_PAGADO, '') || '|' || COALESCE(ORIGEN_PAGO, '') || '|' || COALESCE(CODIGO_BANCO, "
        "'') || '/' || COALESCE(CUENTA_BANCO, '') FROM KX_TES_EGRING WHERE FOLIO_INTERNO = '901' AND EMPRESA = '001'");
  }
  static QString Cuenta(const QString& sBanco, const QString& sCuenta) {
    return "UPDATE KX_TES_EGRING SET CODIGO_BANCO = '" + sBanco + "', CUENTA_BANCO = '" + sCuenta +
           "' WHERE FOLIO_INTERNO = '901'";
  }

  TdmAyuda_Custodios custodios;
  // Start of the error for a payment that cannot be made; a case appends its reason after it.
  const QString kNo_Paga =
      "Carga Dividendos | Nro Cupon : 21 no se puede pagar para Nemotecnico : LHST-A1" + kRegistro1;
};

// 5 UF and 190,000 pesos paid on 10/01/2025: the file's pesos where the MC is owed in pesos, the UF
// converted at the day's value where another currency is owed; a payment that cannot be made is
// a validation error and nothing is loaded.
TEST_F(CargaDividendoFechaDinero, ElPagadoMCVaEnLaMonedaQueManda) {
  struct Caso {
    const char* nombre;
    bool bMovto_Caja, bDolar, bUnidad;
    QStringList prepara;
    QString fila;  // after the load; the row unpaid when the validation refuses
    QString error;
  };
  // Covers the text up to the bank; a case adds "/" or its bank and account, which a refused
  // payment leaves in place.
  const QString sin_pagar = "NULL|0.0|0.0|||";
  const Caso casos[] = {
      {"sin MOVTO_CAJA: los pesos del archivo", false, true, true, {}, "2025-01-10|5.0|190000.0|CLP|F|/", {}},
      {"sin MOVTO_CAJA, cartera en dólares",
       false,
       true,
       true,
       {"UPDATE KX_TES_EGRING SET MONEDA_CARTERA = 'USD'"},
       "2025-01-10|5.0|199.48|USD|F|/",
       {}},
      {"MOVTO_CAJA, cuenta en dólares",
       true,
       true,
       true,
       {Cuenta("BANCO2", "CTA-USD")},
       "2025-01-10|5.0|199.48|USD|F|BANCO2/CTA-USD",
       {}},
      {"MOVTO_CAJA, cuenta en pesos",
       true,
       false,
       false,
       {Cuenta("BANCO1", "CTA-CLP")},
       "2025-01-10|5.0|190000.0|CLP|F|BANCO1/CTA-CLP",
       {}},
      {"MOVTO_CAJA sin cuenta: la unidad", true, false, true, {}, "2025-01-10|5.0|5.0|UF|F|/", {}},
      {"MOVTO_CAJA, cuenta en dólares sin su valor del día",
       true,
       false,
       true,
       {Cuenta("BANCO2", "CTA-USD")},
       sin_pagar + "BANCO2/CTA-USD",
       kNo_Paga + ": No se registra paridad BC de CLP a USD con fecha: 10/01/2025"},
      {"MOVTO_CAJA sin cuenta ni unidad conocida",
       true,
       true,
       false,
       {},
       sin_pagar + "/",
       kNo_Paga + ": no se conoce la unidad monetaria del Nemotecnico"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Prepara(c.bMovto_Caja, c.bDolar, c.bUnidad, c.prepara);
    Escribe({TCsv().Linea()});
    carga.Reinicia_Errores();
    // Kept in a variable so that the error rows are compared first and show the reason when a case
    // fails.
    const TResultado_Carga_Fecha r = carga.Validar(p);
    EXPECT_EQ(Errores_Lineas(), c.error.isEmpty() ? QStringList{} : QStringList{c.error});
    if (c.error.isEmpty()) {
      ASSERT_EQ(r, TResultado_Carga_Fecha::Sin_Errores);
      EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Cargado);
    } else {
      // After a refused validation the load must stop at once, without a box and without touching
      // the row.
      EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::No_Validado);
    }
    EXPECT_EQ(Fila_901(), c.fila);
    // The twin row of company 002 has the same folio, code and instalment and must still be
    // unpaid.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE EMPRESA = '002' AND MONTO_UM_PAGADO = 0"), "1");
    EXPECT_TRUE(Mensajes().isEmpty());
  }
}

// An instalment a live settlement pays is refused by the validation and, paid by a settlement
// after it, by the load, which leaves the settlement's payment and writes nothing of the file.
TEST_F(CargaDividendoFechaDinero, UnaCuotaDeUnaLiquidacionVigenteSeRechaza) {
  // Two steps make a settlement: the row gets a payment of origin 'L', and a settlement record is
  // linked to it. The record's key columns are selected from the row itself, so they match it
  // exactly, NULLs included.
  const QStringList liquidada{
      "UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 1, 9) +
          "', MONTO_UM_PAGADO = 5, MONTO_MC_PAGADO = 199.6, MONEDA_MC_PAGADO = 'USD', ORIGEN_PAGO = 'L', "
          "CODIGO_BANCO = 'BANCO2', CUENTA_BANCO = 'CTA-USD' WHERE FOLIO_INTERNO = '901' AND EMPRESA = '001'",
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA, MONEDA_CARTERA_EGRING, "
      "TRANSACCION_OMD_EGRING, FOLIO_INTERNO_OMD_EGRING, ITEM_OMD_EGRING, NRO_CUPON_EGRING, FECHA_MOV_EGRING) "
      "SELECT EMPRESA, CARTERA, 'LIQTES', '7', TRANSACCION, FOLIO_INTERNO, NEMOTECNICO, TIPO_MOVIMIENTO, NULL, "
      "MONEDA_CARTERA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_MOV FROM KX_TES_EGRING "
      "WHERE FOLIO_INTERNO = '901' AND EMPRESA = '001'"};
  // Without the module name, because the load shows this text alone in its box, while the
  // validation puts it in the error table behind "Carga Dividendos".
  const QString vigente = "Nro Cupon : 21 está pagado por una liquidación vigente para Nemotecnico : LHST-A1" +
                          kRegistro1 + ": anule la liquidación en Liquidaciones antes de cargar esta línea";
  const QString liquidado = "2025-01-09|5.0|199.6|USD|L|BANCO2/CTA-USD";
  TCsv b;
  b.cupon = "22";
  b.vcto = "15122024";
  Fila("001", "905", "LHST-A1", 22, F(2024, 12, 15), 0);

  Prepara(true, true, true, liquidada);
  Escribe({TCsv().Linea()});
  EXPECT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Con_Errores);
  // The validation reports both facts, already paid and paid by a settlement; the load further
  // down is expected to give just the second.
  EXPECT_EQ(
      Errores_Lineas(),
      (QStringList{"Carga Dividendos | Nro Cupon : 21 Ya se Encuentra pagado para Nemotecnico : LHST-A1" + kRegistro1,
                   "Carga Dividendos | " + vigente}));
  EXPECT_EQ(Fila_901(), liquidado);

  // Removes the settlement and its payment, so that this time the file validates.
  Prepara(true, true, true, {});
  // Instalment 22 goes first, so the load has a payment of its own to undo when it reaches the
  // settled one at record 2.
  Escribe({b.Linea(), TCsv().Linea()});
  ASSERT_EQ(carga.Validar(p), TResultado_Carga_Fecha::Sin_Errores) << Errores_Lineas().join('\n').toStdString();
  // The settlement arrives between validation and load, so Cargar must look for it again and not
  // rely on the earlier result.
  Ejecuta(liquidada);
  EXPECT_EQ(carga.Cargar(p), TResultado_Carga_Fecha::Fallido);
  EXPECT_EQ(Mensajes(), QStringList{QString(vigente).replace(kRegistro1, " al procesar registro Nº 2")});
  EXPECT_EQ(Fila_901(), liquidado);
  EXPECT_EQ(Valor("SELECT MONTO_UM_PAGADO FROM KX_TES_EGRING WHERE FOLIO_INTERNO = '905'"), "0");  // line 1 undone
}

}  // namespace
