// Bank movements summarised by portfolio: the summary of the openings and detail lines, the
// cross tab with its totals and final balances, the workbook read back, its file name, and a
// failure while writing that leaves nothing behind.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <stdexcept>

#include "Abre_Archivo.h"
#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Datos_Exporta.h"
#include "Error_Base_Datos.h"
#include "Genera_Archivos.h"
#include "Resumen_Cartera.h"
#include "Tabla_Memoria.h"

namespace {

// Gives a date in the storage text that the inserts quote, so a test row holds the same form as
// TFecha writes elsewhere.
QString D(int a, int m, int d) { return TFecha::Desde(a, m, d).Texto_Almacen(); }

// Company 001 with portfolios CUI and CUP selected for the run (company 002 is not). Account
// CTA1 of "Banco Uno" in pesos is held by both portfolios: CUI opens with a stored balance of
// 1000, CUP with an "APERTURA" of 500. Account USD1 of "Banco Dos" opens with 50 for CUI and
// has no movements. The range is 1 to 3 March 2025.
class ResumenCartera : public TPruebaBaseDatos {
 protected:
  // The base goes first because the inserts and Carpeta() depend on it. The globals set here
  // (company, address item, address module, Excel folder, extension, opener) outlive the test
  // object, so what points into the fixture has to be undone in TearDown.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal assertion in the base SetUp returns from that method alone. Without this check the
    // inserts would run with no usable database and bury the first error.
    if (HasFatalFailure()) return;
    sempresa_usuario = "001";
    fItem_Dir_Usuario = 1;
    // The fixture owns the module and the global gets a bare pointer, so the object has to live as
    // long as the global points at it.
    direcciones_ = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones_.get();
    // The key is generated before it is read: the portfolios and openings below carry it as pid,
    // and the summary finds this run's rows by it.
    Genera_Clave_Ejecucion();
    const QString pid = QString::number(iClave_Ejecucion);
    const QString otro_pid = QString::number(iClave_Ejecucion + 1);
    // Three of the five openings count: those of this run dated on the eve, 28 February, or on 1
    // March. Account "CTA1  " with trailing blanks and plain "CTA1" must end in the same block.
    // The 9000 and 8000 are large enough to show at once in a balance if a filter on run or date
    // were lost.
    Ejecuta({
        "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + pid + ", '001', 'CUI'), (" + pid + ", '001', 'CUP')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'CARTERA UNO'), "
        "('001', 'CUP', 'CARTERA DOS')",
        "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Razon_Social_Pat) VALUES "
        "('001', 'J', 'Compañía de Inversión'), ('BCO1', 'J', 'Banco Uno   '), ('BCO2', 'J', 'Banco Dos')",
        "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo) "
        "VALUES ('001', 1, 'Av. Providencia 1234', 'LCD')",
        "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion) VALUES ('LCD', 'Las Condes')",
        Apertura(pid, "BCO1", "CTA1  ", D(2025, 2, 28), "CLP", "CUI", "SALDO INICIAL ( , )", 1000),
        Apertura(pid, "BCO1", "CTA1", D(2025, 3, 1), "CLP", "CUP", "APERTURA (MOVTES, 7)", 500),
        Apertura(pid, "BCO2", "USD1", D(2025, 2, 28), "USD", "CUI", "SALDO INICIAL ( , )", 50),
        // Another run's opening and one dated before the range's eve are not read.
        Apertura(otro_pid, "BCO1", "CTA1", D(2025, 2, 28), "CLP", "CUI", "SALDO INICIAL ( , )", 9000),
        Apertura(pid, "BCO1", "CTA1", D(2025, 2, 27), "CLP", "CUI", "SALDO INICIAL ( , )", 8000),
        // Two settled coupons of CUI, a settled payment of CUP: one heading "VENCIMIENTO".
        Detalle("001", "CUI", D(2025, 3, 2), "VENCIMIENTO (COMPRA, CUI, 501-1)", "CxC_Liq", 200),
        Detalle("001", "CUI", D(2025, 3, 3), "VENCIMIENTO (COMPRA, CUI, 502-1)", "CxC_Liq", 100),
        Detalle("001", "CUP", D(2025, 3, 2), "VENCIMIENTO (VENTA, CUP, 601-1)", "CxP_Liq", 40),
        Detalle("001", "CUI", D(2025, 3, 2), "PAGO (MOVTES, CUI, 2)", "Mov_Tes", -100),
        Detalle("001", "CUP", D(2025, 3, 3), "MOVIMIENTO INTERBACARIO (INTERBANC, CUP, 8-1)", "Mov_Inter", 250),
        // Left out: the opening movement, a pending coupon, a heading whose lines sum 0, a line
        // before the range, and the lines of a company that is not selected.
        Detalle("001", "CUP", D(2025, 3, 1), "APERTURA (MOVTES, CUP, 7)", "Mov_Tes", 500),
        Detalle("001", "CUI", D(2025, 3, 3), "VENCIMIENTO (COMPRA, CUI, 503-1)", "CxC", 300),
        Detalle("001", "CUI", D(2025, 3, 2), "AJUSTE (MOVTES, CUI, 3)", "Mov_Tes", 5),
        Detalle("001", "CUI", D(2025, 3, 3), "AJUSTE (MOVTES, CUI, 4)", "Mov_Tes", -5),
        Detalle("001", "CUI", D(2025, 2, 28), "PAGO (MOVTES, CUI, 1)", "Mov_Tes", -77),
        Detalle("002", "CUI", D(2025, 3, 2), "PAGO (MOVTES, CUI, 9)", "Mov_Tes", -999),
    });
    p.dFecha_Desde = TFecha::Desde(2025, 3, 1);
    p.dFecha_Hasta = TFecha::Desde(2025, 3, 3);
    // The trailing slash is part of the value, since file names are appended to it directly.
    dir_excel = Carpeta() + "/excel/";
    QDir().mkpath(dir_excel);
    QDir().mkpath(Carpeta() + "/tmp");
    // The previous value is kept before it is replaced, so that later tests in the same process
    // get their own temporary folder back.
    tmpdir_previo_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(Carpeta() + "/tmp"));
    sDirExcel = dir_excel;
    // The short extension is deliberate: the workbook is expected to come out as .XLSX all the
    // same.
    sExtencion = "XLS";
    // Records each path instead of launching a viewer, and reports success. The lambda captures
    // this, so it must be uninstalled before the fixture is destroyed.
    Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool) {
      abiertos.push_back(archivo);
      return true;
    });
  }
  // Takes things down in reverse of their dependence: the opener that points at the fixture, the
  // environment, the module, and last the database base.
  void TearDown() override {
    Plataforma::Establece_Abre_Archivo({});
    if (tmpdir_previo_.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpdir_previo_);
    // The global is cleared before its object is freed, so it never points at a destroyed module.
    dmIdentidad_Direccion = nullptr;
    direcciones_.reset();
    TPruebaBaseDatos::TearDown();
  }
  // The movement date also serves as creation date. Amounts go through QString::number, which
  // keeps six significant digits by default, so a longer amount would be stored rounded.
  static QString Apertura(const QString& pid, const QString& banco, const QString& cuenta, const QString& fecha,
                          const QString& moneda, const QString& cartera, const QString& movimiento, double monto) {
    return "INSERT INTO KX_TEMP_APERTURA_SALDO_CAJA (Banco, Cta_Cte, Fecha_Mov, Moneda, Cartera, Movimiento, Monto, "
           "pid, fecha_creacion) VALUES ('" +
           banco + "', '" + cuenta + "', '" + fecha + "', '" + moneda + "', '" + cartera + "', '" + movimiento + "', " +
           QString::number(monto) + ", " + pid + ", '" + fecha + "')";
  }
  // A detail line of account CTA1 of BCO1 with one amount column.
  static QString Detalle(const QString& empresa, const QString& cartera, const QString& fecha,
                         const QString& movimiento, const QString& columna, double monto) {
    // These short names stand in the same order as the six amount columns of the insert. The match
    // is by position, so a change in one list needs the same change in the other.
    const QStringList columnas = {"CxC", "CxP", "CxC_Liq", "CxP_Liq", "Mov_Tes", "Mov_Inter"};
    QStringList montos;
    // Puts the amount in the named column and 0 in the rest: "CxC_Liq" with 200 gives 0, 0, 200,
    // 0, 0, 0. A misspelt name would give a line of zeros with no error.
    for (const QString& c : columnas) montos << (c == columna ? QString::number(monto) : "0");
    return "INSERT INTO KX_RES_SALDO_CAJA_DET (EMPRESA, CARTERA, FECHA_MOV, MOVIMIENTO, MONEDA, BANCO, CTA_CTE, "
           "CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ, MOV_TESORERIA, "
           "MOV_INTERBANCARIO) VALUES ('" +
           empresa + "', '" + cartera + "', '" + fecha + "', '" + movimiento + "', 'CLP', 'BCO1', 'CTA1', " +
           montos.join(", ") + ")";
  }
  // The cross tab as lines "bank | movement | CUI | CUP | TOTALES" (an empty cell as "-").
  static QStringList Lineas(const TTablaMemoria& t) {
    QStringList l;
    for (int r = 0; r < t.RecordCount(); ++r) {
      QStringList c;
      for (int k = 0; k < t.FieldCount(); ++k) {
        const QVariant v = t.Valor(r, k);
        // The first two columns are text and the others amounts. Null is kept apart from zero,
        // because a portfolio without a movement must have an empty cell and not a 0.
        c << (v.isNull() ? QString("-") : k < 2 ? v.toString() : QString::number(v.toDouble()));
      }
      l << c.join(" | ");
    }
    return l;
  }
  // Reads the workbook with a separate Python script, so the writer is not checked with its own
  // code. The script prints JSON with the sheets, merged ranges, last row and cells. If it fails,
  // the test is marked with its error output and the object comes back empty, so callers check
  // sizes before indexing.
  static QJsonObject Lee_Libro(const QString& archivo) {
    QProcess p;
    p.start("/usr/bin/python3", {QStringLiteral(TESORERIA_DIR_DB "/../tests/reporting/lee_libro.py"), archivo});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }
  // Hidden files are listed too, so a partial file left under a dot name would also be noticed.
  QStringList Archivos() const { return QDir(dir_excel).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  TProceso_Saldo_Caja proceso;
  TParametros_Saldo_Caja p;
  QString dir_excel;
  // Paths handed to the opener, in order; comparing the whole vector also catches a second
  // opening.
  std::vector<QString> abiertos;

 private:
  std::unique_ptr<TdmIdentidad_Direccion> direcciones_;
  QByteArray tmpdir_previo_;
};

// Expected block headings: bank and account without padding, two blanks on each side of the dash,
// currency in brackets. "Banco Dos" sorts before "Banco Uno", which is why its block comes first
// below.
const QString kUno = "Banco Uno  -  CTA1 (CLP)";
const QString kDos = "Banco Dos  -  USD1 (USD)";

// Needs no database, so it is a plain TEST. The heading is the text before the first bracket, with
// trailing blanks removed.
TEST(ResumenCarteraTextos, EncabezadoYCuenta) {
  EXPECT_EQ(Encabezado_Movimiento("VENCIMIENTO (COMPRA, CUI, 501-1)"), "VENCIMIENTO");
  // Nested brackets show that the cut is at the first "(": cutting at the last one would leave
  // "PAGO  (X".
  EXPECT_EQ(Encabezado_Movimiento("PAGO  (X (Y))"), "PAGO");
  EXPECT_EQ(Encabezado_Movimiento("SIN REFERENCIA  "), "SIN REFERENCIA");
  // A text that begins with the bracket has nothing before it, and the result is empty, not the
  // whole text.
  EXPECT_EQ(Encabezado_Movimiento("(SOLO)"), "");
  EXPECT_EQ(Texto_Cuenta("Banco Uno   ", "CTA1  ", "CLP "), kUno);
}

// Worked figures for CTA1: VENCIMIENTO is 200 + 100 = 300 for CUI and -40 for CUP, since a settled
// payable subtracts. CUI ends at 1000 + 300 - 100 = 1200 and CUP at 500 + 250 - 40 = 710, together
// 1910. The two AJUSTE lines, 5 and -5, cancel and their heading disappears.
TEST_F(ResumenCartera, UnBloquePorCuentaConUnaColumnaPorCarteraYSusTotales) {
  const std::vector<TFila_Resumen_Cartera> filas = Resume_Movimientos_Cartera(p);
  TTablaMemoria cruce;
  Arma_Cruce_Carteras(filas, Obtiene_Fecha_Servidor(), cruce);
  // Two text columns, one for each selected portfolio, and the total. It is fatal because the
  // later checks read columns 2 to 4 by position.
  ASSERT_EQ(cruce.FieldCount(), 5);
  QStringList campos;
  for (int k = 0; k < cruce.FieldCount(); ++k) campos << cruce.Campo(k).DisplayLabel();
  // The leading blank in " TOTALES" belongs to the caption and reaches the workbook as well.
  EXPECT_EQ(campos, QStringList({"BANCO", "TRANSACCION", "CUI", "CUP", " TOTALES"}));
  // The account without movements: its opening and its final balance, equal.
  EXPECT_EQ(Lineas(cruce), QStringList({
                               kDos + " | SALDO INICIAL | 50 | - | 50",
                               kDos + " | SALDO FINAL | 50 | - | 50",
                               kUno + " | SALDO INICIAL | 1000 | 500 | 1500",
                               kUno + " | MOVIMIENTO INTERBACARIO | - | 250 | 250",
                               kUno + " | PAGO | -100 | - | -100",
                               kUno + " | VENCIMIENTO | 300 | -40 | 260",
                               kUno + " | SALDO FINAL | 1200 | 710 | 1910",
                           }));
  // The totals are the portfolios' sum on every line.
  for (int r = 0; r < cruce.RecordCount(); ++r)
    EXPECT_DOUBLE_EQ(cruce.Valor(r, 4).toDouble(), cruce.Valor(r, 2).toDouble() + cruce.Valor(r, 3).toDouble()) << r;
  // The work rows of the run are gone.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TMP_SALDOS_CTACTE"), "0");
}

// The work table is shared between runs. A row three days old is dropped whatever its key, a fresh
// row of another key may belong to a run in progress and stays, and this run's own leftovers go
// before the new rows are added.
TEST_F(ResumenCartera, LasFilasDeTrabajoViejasSeBorranYLasDeOtraEjecucionRecienteQuedan) {
  // One reading of the server clock dates the planted rows and is passed to the cross tab, so
  // their age is measured against the same moment.
  const TFecha ahora = Obtiene_Fecha_Servidor();
  Ejecuta({"INSERT INTO KX_TMP_SALDOS_CTACTE VALUES ('X', 'CUI', '1X', 1, 77, '" + ahora.Suma_Dias(-3).Texto_Almacen() +
               "')",
           "INSERT INTO KX_TMP_SALDOS_CTACTE VALUES ('Y', 'CUI', '1Y', 1, 78, '" + ahora.Texto_Almacen() + "')",
           // A row of this run left by an earlier attempt is replaced, not added.
           "INSERT INTO KX_TMP_SALDOS_CTACTE VALUES ('" + kDos + "', 'CUI', '1ANTES', 5, " +
               QString::number(iClave_Ejecucion) + ", '" + ahora.Texto_Almacen() + "')"});
  TTablaMemoria cruce;
  Arma_Cruce_Carteras(Resume_Movimientos_Cartera(p), ahora, cruce);
  // The same seven lines as without leftovers: had the "1ANTES" row survived, it would have added
  // a line or an amount to the first block.
  EXPECT_EQ(cruce.RecordCount(), 7);
  // Joining the names checks in one step that a single row is left and that it is the recent one
  // of the other run.
  EXPECT_EQ(Valor("SELECT group_concat(banco) FROM KX_TMP_SALDOS_CTACTE"), "Y");
}

TEST_F(ResumenCartera, ElLibroLeidoDeVuelta) {
  // The fixture has inserted the openings itself, so the flag marks them as already generated.
  proceso.bCartola_Generada = true;
  const QString archivo = Movimientos_Resumidos_Cartera(proceso, p);
  ASSERT_FALSE(archivo.isEmpty()) << dialogos->Textos().join("\n").toStdString();
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  ASSERT_EQ(abiertos, std::vector<QString>{archivo});
  // The time of day follows this prefix and is not known here; the exact name has its own test.
  EXPECT_TRUE(archivo.startsWith(dir_excel + "MovBancResCart_"));
  EXPECT_TRUE(archivo.endsWith(".XLSX"));
  // One file and nothing else, so no temporary or partial file stays beside the workbook.
  EXPECT_EQ(Archivos(), QStringList{QFileInfo(archivo).fileName()});

  const QJsonObject libro = Lee_Libro(archivo);
  ASSERT_EQ(libro["hojas"].toArray().size(), 1);
  EXPECT_EQ(libro["hojas"].toArray()[0].toString(), "Movimientos_Bancarios_Resumidos");
  QStringList combinadas;
  for (const QJsonValue& v : libro["combinadas"].toArray()) combinadas << v.toString();
  combinadas.sort();
  // The cross tab has five fields but the sheet four columns: the bank becomes a row of its own
  // above its block. The title therefore spans A to D and "CARTERAS" spans B to D.
  EXPECT_EQ(combinadas, QStringList({"A5:D5", "B6:D6"}));
  const QJsonObject c = libro["celdas"].toObject();
  // A cell absent from the JSON gives a null value here, which is what the check on A7 relies on.
  const auto v = [&c](const char* celda) { return c[celda].toObject()["v"].toVariant(); };
  EXPECT_EQ(v("A1").toString(), "Compañía de Inversión");
  EXPECT_EQ(v("A2").toString(), "Av. Providencia 1234");
  EXPECT_EQ(v("A5").toString(), "Movimientos Bancarios Resumidos por Cartera del 01/03/2025 al 03/03/2025");
  EXPECT_EQ(v("A6").toString(), "BANCOS");
  EXPECT_EQ(v("B6").toString(), "CARTERAS");
  EXPECT_TRUE(v("A7").isNull());
  EXPECT_EQ(v("B7").toString(), "CUI");
  EXPECT_EQ(v("C7").toString(), "CUP");
  EXPECT_EQ(v("D7").toString(), " TOTALES");
  // Each block: the bank on its own row, then the opening, the movements and the final balance;
  // an empty portfolio cell is 0.
  struct Fila {
    int fila;
    const char* texto;
    double cui, cup, total;
  };
  // Data starts at row 8. Each block spends one row on its bank, so seven lines and two banks fill
  // rows 8 to 16, with the banks at 8 and 11.
  const Fila filas[] = {
      {9, "SALDO INICIAL", 50, 0, 50},
      {10, "SALDO FINAL", 50, 0, 50},
      {12, "SALDO INICIAL", 1000, 500, 1500},
      {13, "MOVIMIENTO INTERBACARIO", 0, 250, 250},
      {14, "PAGO", -100, 0, -100},
      {15, "VENCIMIENTO", 300, -40, 260},
      {16, "SALDO FINAL", 1200, 710, 1910},
  };
  EXPECT_EQ(v("A8").toString(), kDos);
  EXPECT_EQ(v("A11").toString(), kUno);
  // Nothing is written after the last final balance.
  EXPECT_EQ(libro["max_fila"].toInt(), 16);
  for (const Fila& f : filas) {
    const QString n = QString::number(f.fila);
    // The text behind qPrintable lives until the end of the full expression, long enough for the
    // call. Keeping the pointer in a variable would leave it dangling.
    EXPECT_EQ(v(qPrintable("A" + n)).toString(), f.texto) << f.fila;
    EXPECT_EQ(v(qPrintable("B" + n)).toDouble(), f.cui) << f.fila;
    EXPECT_EQ(v(qPrintable("C" + n)).toDouble(), f.cup) << f.fila;
    EXPECT_EQ(v(qPrintable("D" + n)).toDouble(), f.total) << f.fila;
    // Adds up the values read from the file itself, so a portfolio written in the wrong column or
    // a lost sign would show even if the table above were wrong too.
    EXPECT_EQ(v(qPrintable("B" + n)).toDouble() + v(qPrintable("C" + n)).toDouble(), v(qPrintable("D" + n)).toDouble())
        << f.fila;
  }
  // The formats: heading, bank, caption, highlighted opening, plain movement, value.
  const auto e = [&c](const char* celda) { return c[celda].toObject(); };
  EXPECT_TRUE(e("A1")["b"].toBool());
  EXPECT_EQ(e("A1")["s"].toDouble(), 8);
  EXPECT_EQ(e("A1")["c"].toString(), "FF000080");
  EXPECT_TRUE(e("A8")["b"].toBool());
  EXPECT_EQ(e("A8")["s"].toDouble(), 9);
  EXPECT_EQ(e("A8")["borde"].toString(), "thin");
  EXPECT_EQ(e("B7")["h"].toString(), "center");
  EXPECT_EQ(e("B7")["p"].toString(), "solid");
  // Opening rows carry a solid fill and ordinary movements do not, as A9 and A13 show.
  EXPECT_EQ(e("A9")["p"].toString(), "solid");
  EXPECT_EQ(e("A9")["h"].toString(), "left");
  EXPECT_NE(e("A13")["p"].toString(), "solid");
  EXPECT_EQ(e("B12")["f"].toString(), "#,##0.00");
  EXPECT_FALSE(e("B12")["b"].toBool());
  // Nothing of the run is left in the work table.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TMP_SALDOS_CTACTE"), "0");
}

// Name built as hours, minutes, seconds and milliseconds with fixed widths: 01:23:45.006 gives
// 012345006. Without the zeros, different times could produce the same digits and names would not
// sort by time.
TEST_F(ResumenCartera, ElNombreDelArchivoLlevaLaHoraConCeros) {
  struct Caso {
    QTime hora;
    const char* extension;
    const char* nombre;
  };
  // "XLS" gains its X, while an extension that is already xlsx keeps its own letter case.
  const Caso casos[] = {
      {QTime(1, 23, 45, 6), "XLS", "MovBancResCart_012345006.XLSX"},
      {QTime(12, 34, 5, 0), "xlsx", "MovBancResCart_123405000.xlsx"},
      {QTime(0, 0, 0, 120), "XLSX", "MovBancResCart_000000120.XLSX"},
  };
  for (const Caso& k : casos) {
    // The extension is read from the global, so it is set before each call.
    sExtencion = k.extension;
    EXPECT_EQ(Archivo_Movimientos_Cartera(TFecha::Desde(QDateTime(QDate(2025, 3, 3), k.hora))), dir_excel + k.nombre);
  }
}

// Builds a table by hand to reach cases the cross tab does not give: a hidden field, a missing
// date, a date before 1900 and numbers held as text.
TEST_F(ResumenCartera, ReglasDeCeldaDelLibro) {
  // A block without an opening still gets its bank row; dates, folios and empty texts by kind.
  TTablaMemoria t;
  t.Agrega_Campo("BANCO", TTipoCampo::Texto);
  t.Agrega_Campo("TRANSACCION", TTipoCampo::Texto);
  t.Agrega_Campo("Fecha", TTipoCampo::Fecha);
  // The display label differs from the field name to show that the heading takes the label.
  t.Agrega_Campo("Folio", TTipoCampo::Texto, 0, "Nro Folio");
  t.Agrega_Campo("Nota", TTipoCampo::Texto);
  // A hidden field must take no column, not even a blank one; the check that E7 is absent depends
  // on it.
  t.Agrega_Campo("Oculto", TTipoCampo::Texto).Visible = false;
  // A null date leaves the field unset instead of storing an empty date, so the writer meets a
  // real null.
  const auto fila = [&t](const char* banco, const char* mov, TFecha fecha, const char* folio, const char* nota) {
    t.Append();
    t.FieldByName("BANCO").AsString(banco);
    t.FieldByName("TRANSACCION").AsString(mov);
    if (!fecha.Es_Nula()) t.FieldByName("Fecha").AsDateTime(fecha);
    t.FieldByName("Folio").AsString(folio);
    t.FieldByName("Nota").AsString(nota);
  };
  fila("B1", "SALDO INICIAL", TFecha::Desde(2025, 3, 1), "12", "");
  // The date falls before 1900, where the workbook's date system begins, so it is expected as
  // text. "SALDO FINAL" sits in the note and not in the movement, to show that the highlight
  // follows each cell's own text: D11 is filled and A11 is not.
  fila("B2", "PAGO", TFecha::Desde(1899, 12, 31), "X1", "SALDO FINAL");
  // Same bank as the row before, so no new bank row: B2 is written once at row 10 and its two
  // lines go to 11 and 12.
  fila("B2", "OTRO", TFecha(), " 7 ", "nota");
  const QString archivo = dir_excel + "reglas.xlsx";
  Genera_Libro_Movimientos(TDatos_Tabla_Memoria(t), "Titulo", archivo, false, "Hoja");
  const QJsonObject libro = Lee_Libro(archivo);
  const QJsonObject c = libro["celdas"].toObject();
  const auto v = [&c](const QString& celda) { return c[celda].toObject()["v"].toVariant(); };
  // Five visible fields: columns A to D, the title merged over them.
  QStringList combinadas;
  for (const QJsonValue& x : libro["combinadas"].toArray()) combinadas << x.toString();
  combinadas.sort();
  EXPECT_EQ(combinadas, QStringList({"A5:D5", "B6:D6"}));
  EXPECT_FALSE(c.contains("E7"));
  EXPECT_EQ(v("C7").toString(), "Nro Folio");
  EXPECT_EQ(v("A8").toString(), "B1");
  EXPECT_EQ(v("A9").toString(), "SALDO INICIAL");
  EXPECT_EQ(c["B9"].toObject()["f"].toString(), "mm-dd-yy");
  EXPECT_EQ(v("B9").toString(), "2025-03-01T00:00:00");
  // The field is text, yet digits are stored as a number: "12" becomes 12 and " 7 " becomes 7,
  // while "X1" stays text.
  EXPECT_EQ(v("C9").toDouble(), 12);
  // An empty text is written as one blank, not left out.
  EXPECT_EQ(v("D9").toString(), " ");
  EXPECT_EQ(v("A10").toString(), "B2");
  EXPECT_EQ(v("B11").toString(), "31/12/1899");
  EXPECT_EQ(v("C11").toString(), "X1");
  EXPECT_EQ(c["D11"].toObject()["p"].toString(), "solid");
  EXPECT_NE(c["A11"].toObject()["p"].toString(), "solid");
  // The missing date comes out as 0.
  EXPECT_EQ(v("B12").toString(), "0");
  EXPECT_EQ(v("C12").toDouble(), 7);
  EXPECT_FALSE(c.contains("A13"));
  EXPECT_EQ(abiertos, std::vector<QString>{archivo});
}

// A cross tab whose source fails at a given row.
class TDatos_Fallan final : public TDatos_Exporta {
 public:
  // Keeps a reference, not a copy, so the table must outlive this object. The row counts from
  // zero.
  TDatos_Fallan(const TTablaMemoria& t, int fila) : tabla_(t), fila_(fila) {}
  int Campos() const override { return tabla_.FieldCount(); }
  const TDefCampo& Campo(int campo) const override { return tabla_.Campo(campo); }
  int Filas() const override { return tabla_.RecordCount(); }
  // Only this method fails, and only for the chosen row. Sizes and headings still answer, so the
  // writer gets past its start before the error arrives.
  QVariant Valor(int fila, int campo) const override {
    if (fila == fila_) throw EErrorBaseDatos(QStringLiteral("fallo de lectura"));
    return tabla_.Valor(fila, campo);
  }

 private:
  const TTablaMemoria& tabla_;
  int fila_;
};

// Covers two kinds of failure: the source breaking halfway, which reaches the caller as an
// exception, and a target folder that does not exist, which ends in a message box and an empty
// name.
TEST_F(ResumenCartera, UnFalloAlEscribirNoDejaArchivoNiAbreNada) {
  TTablaMemoria cruce;
  Arma_Cruce_Carteras(Resume_Movimientos_Cartera(p), Obtiene_Fecha_Servidor(), cruce);
  const QString archivo = dir_excel + "MovBancResCart_010203004.XLSX";
  // Row 3 is the first movement of "Banco Uno": the whole first block and the second opening come
  // before it in the table.
  EXPECT_THROW(Genera_Libro_Movimientos(TDatos_Fallan(cruce, 3), "Titulo", archivo, true, "Hoja"), EErrorBaseDatos);
  EXPECT_TRUE(Archivos().isEmpty());
  EXPECT_TRUE(abiertos.empty());
  // A folder that cannot be written: the box, no file, nothing opened.
  sDirExcel = Carpeta() + "/no/existe/";
  proceso.bCartola_Generada = true;
  EXPECT_TRUE(Movimientos_Resumidos_Cartera(proceso, p).isEmpty());
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  // Compares the beginning because the rest of the text varies with the file name.
  EXPECT_TRUE(dialogos->Textos()[0].startsWith("No se pudo escribir el archivo "))
      << dialogos->Textos()[0].toStdString();
  EXPECT_TRUE(abiertos.empty());
  // The missing folder is not created on the way either.
  EXPECT_FALSE(QDir(Carpeta() + "/no").exists());
}

// Dropping the work table makes the summary fail inside the database. The error must end in one
// box with an empty name, and the five openings must survive the undo.
TEST_F(ResumenCartera, UnErrorDeBaseDeDatosSeMuestraYNoHayLibro) {
  // An opening of this run stays as it was: only the summary's own work is undone.
  Ejecuta("DROP TABLE KX_TMP_SALDOS_CTACTE");
  proceso.bCartola_Generada = true;
  EXPECT_TRUE(Movimientos_Resumidos_Cartera(proceso, p).isEmpty());
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_TRUE(abiertos.empty());
  EXPECT_TRUE(Archivos().isEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_APERTURA_SALDO_CAJA"), "5");
}

// The statements' checks, with their boxes and fields: nothing generated, written or opened.
TEST_F(ResumenCartera, FechasVaciasOInvertidasSeRechazanConSuMensaje) {
  const TFecha d1 = TFecha::Desde(2025, 3, 1), d3 = TFecha::Desde(2025, 3, 3);
  // Each case gives the dates, whether the run is left without portfolios, and the expected
  // message and field to focus. Empty braces are a null date.
  const struct {
    TFecha desde, hasta;
    bool sin_carteras;
    const char* mensaje;
    TCampo_Saldo_Caja foco;
  } casos[] = {
      {{}, d3, false, "Debe Ingresar Fecha Desde", TCampo_Saldo_Caja::Fecha_Desde},
      {d1, {}, false, "Debe Ingresar Fecha Hasta", TCampo_Saldo_Caja::Fecha_Hasta},
      {d3, d1, false, "Fecha Desde debe ser menor a Fecha Hasta ", TCampo_Saldo_Caja::Fecha_Desde},
      {d1, d3, true, "No se han seleccionado carteras", TCampo_Saldo_Caja::Fecha_Hasta},
  };
  // Repeats the cases with the openings pending and already generated, since the checks have to
  // hold in both states.
  for (const bool generada : {false, true}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.mensaje) + (generada ? " (aperturas ya generadas)" : ""));
      // Moving the portfolios to another key leaves this run with none and loses no rows; the same
      // shift is reversed at the end of the case so the next round starts equal.
      if (c.sin_carteras) Ejecuta("UPDATE KX_SYS_PARAM_EMPRESA SET pid = pid + 7");
      // Messages pile up across cases, and the comparison below expects exactly one.
      dialogos->mensajes.clear();
      proceso.bCartola_Generada = generada;
      EXPECT_TRUE(Movimientos_Resumidos_Cartera(proceso, {c.desde, c.hasta, true}).isEmpty());
      EXPECT_EQ(dialogos->Textos(), QStringList{c.mensaje});
      // The comparison above does not stop the test, so this guard avoids asking for the last
      // message of an empty list.
      if (!dialogos->mensajes.isEmpty()) EXPECT_EQ(dialogos->Ultimo().titulo, proceso.sCaption);
      EXPECT_EQ(proceso.Foco(), c.foco);
      // A rejected request leaves the flag as it was, so openings already generated still count as
      // such.
      EXPECT_EQ(proceso.bCartola_Generada, generada);
      if (c.sin_carteras) Ejecuta("UPDATE KX_SYS_PARAM_EMPRESA SET pid = pid - 7");
    }
  }
  EXPECT_TRUE(Archivos().isEmpty());
  EXPECT_TRUE(abiertos.empty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_APERTURA_SALDO_CAJA"), "5");
}

}  // namespace
