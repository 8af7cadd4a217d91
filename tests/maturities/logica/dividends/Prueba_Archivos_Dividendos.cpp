// The readers of the dividend payment files and the sample layout file, without a database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "Abre_Archivo.h"
#include "Archivo_Estructura.h"
#include "Archivos_Dividendos.h"
#include "Dialogos_Prueba.h"
#include "Esquema.h"

namespace {

// Fixed start of each reader's message; the record number follows it directly, so the tests append
// a number to get the whole text. The first three each name the field that failed in the load by
// coupon, while kFormato is the single message of the load with payment date, whichever field is
// wrong.
const QString kCupon = QStringLiteral("Numero de cupon menor o igual a Cero ...  Línea  : ");
const QString kFecha = QStringLiteral("Fecha de Pago invalida ...  Línea  : ");
const QString kMonto = QStringLiteral("Monto Pagado invalido ...  Línea  : ");
const QString kFormato = QStringLiteral("Registro con formato invalido al procesar registro Nº ");

// A fixed-width line: issuer, reference, coupon, yyyymmdd, 11 whole digits, 5 decimals.
QString Linea_Fija(const QString& sReferencia, const QString& sCupon, const QString& sFecha, const QString& sEnteros,
                   const QString& sDecimales) {
  // The widths put the reference at positions 11 to 40, the coupon at 41 to 43, the date at 44 to
  // 51, the whole digits at 52 to 62 and the decimals at 63 to 67. The issuer must have exactly
  // ten letters, and leftJustified pads but does not cut, so a reference over 30 characters would
  // shift every later field.
  return QStringLiteral("LOMASVERDE") + sReferencia.leftJustified(30) + sCupon + sFecha + sEnteros + sDecimales;
}

// Joins the two halves of the sample generator, lines and then bytes, so the tests can feed the
// readers the same content the user gets on disk. The separator only shows in the Folio_Item
// layout; the fixed-width ones come out the same with either.
QByteArray Muestra(TCarga_Por carga, QChar cSeparador = QLatin1Char(';')) {
  return Bytes_Archivo_Estructura(Lineas_Estructura_Dividendos(carga, cSeparador));
}

// One row of the table. The members after the error have defaults, so a row that expects a message
// stops there and a row that expects a reading leaves the error empty and fills the rest.
struct TCaso_Linea {
  const char* nombre;
  TCarga_Por carga;
  QString linea;
  QString error;  // empty: read
  QString referencia = {}, folio = {};
  double item = 0, cupon = 0;
  TFecha fecha = {};
  double monto = 0;
};

// Fields are checked in the order coupon, date, amount, and the first unreadable one gives the
// message. A line cut short therefore fails at the first field it lacks: 40 characters leave no
// coupon, 51 leave the date whole but no amount.
TEST(LecturaDividendos, CadaLineaDaSusCamposOElMensajeDelPrimerCampoIlegible) {
  const auto N = TCarga_Por::Nemotecnico;
  const auto S = TCarga_Por::Folio_Item;
  // The whole digits and the decimals are joined around a point before they are read: 00000010000
  // and 50000 give 10000.5.
  const QString buena = Linea_Fija("PRADERASA", "003", "20240531", "00000010000", "50000");
  // Rows that expect a reading also fix the normalising rules: 30/12/1899 in either layout becomes
  // the null date, quotes and the blanks inside them are dropped, and a decimal comma counts as a
  // point. A point for thousands is not accepted, so 10.000,5 is an error. The reference is split
  // at the hyphen, 12345-2 giving folio 12345 and item 2; without a hyphen it is kept whole, with
  // no folio and item 0, and is not an error.
  const std::vector<TCaso_Linea> casos = {
      {"fija", N, buena, {}, "PRADERASA", {}, 0, 3, TFecha::Desde(2024, 5, 31), 10000.5},
      {"fija, lo que sigue a la posición 67 no cuenta",
       N,
       buena + "xyz;;",
       {},
       "PRADERASA",
       {},
       0,
       3,
       TFecha::Desde(2024, 5, 31),
       10000.5},
      {"fija sin pagar",
       N,
       Linea_Fija("PRADERASA", "001", "18991230", "00000000000", "00000"),
       {},
       "PRADERASA",
       {},
       0,
       1,
       Fecha_Nula,
       0},
      {"letras en la fecha", N, Linea_Fija("PRADERASA", "001", "2024AB31", "00000010000", "00000"), kFecha + "1"},
      {"fecha que no existe", N, Linea_Fija("PRADERASA", "001", "20240231", "00000010000", "00000"), kFecha + "1"},
      {"año cero", N, Linea_Fija("PRADERASA", "001", "00000101", "00000010000", "00000"), kFecha + "1"},
      {"cupón cero", N, Linea_Fija("PRADERASA", "000", "20240531", "00000010000", "00000"), kCupon + "1"},
      {"cupón negativo", N, Linea_Fija("PRADERASA", "-01", "20240531", "00000010000", "00000"), kCupon + "1"},
      {"montos con letras", N, Linea_Fija("PRADERASA", "001", "20240531", "000000100O0", "00000"), kMonto + "1"},
      {"más corta que 41", N, buena.left(40), kCupon + "1"},
      {"más corta que 52: el monto es un punto solo", N, buena.left(51), kMonto + "1"},
      {"separada",
       S,
       "LOMASVERDE;12345-1;1;31/05/2024;10000",
       {},
       "12345-1",
       "12345",
       1,
       1,
       TFecha::Desde(2024, 5, 31),
       10000},
      {"separada con comillas y coma decimal",
       S,
       "\"LOMASVERDE\";\" 12345-2 \";\"002\";\"31/05/2024\";\"10000,25\"",
       {},
       "12345-2",
       "12345",
       2,
       2,
       TFecha::Desde(2024, 5, 31),
       10000.25},
      {"separada por tabulador",
       S,
       "LOMASVERDE\t777-3\t4\t01/02/2025\t5",
       {},
       "777-3",
       "777",
       3,
       4,
       TFecha::Desde(2025, 2, 1),
       5},
      {"referencia sin guion: folio vacío, ítem 0",
       S,
       "LOMASVERDE;12345;1;31/05/2024;10",
       {},
       "12345",
       {},
       0,
       1,
       TFecha::Desde(2024, 5, 31),
       10},
      {"separada sin pagar", S, "LOMASVERDE;12345-1;1;30/12/1899;0", {}, "12345-1", "12345", 1, 1, Fecha_Nula, 0},
      {"dos campos", S, "LOMASVERDE;12345-1", kCupon + "1"},
      {"tres campos", S, "LOMASVERDE;12345-1;1", kFecha + "1"},
      {"cuatro campos: falta el monto", S, "LOMASVERDE;12345-1;1;31/05/2024", kMonto + "1"},
      {"fecha separada con letras", S, "LOMASVERDE;12345-1;1;3a/05/2024;10", kFecha + "1"},
      {"monto separado ilegible", S, "LOMASVERDE;12345-1;1;31/05/2024;10.000,5", kMonto + "1"},
  };
  for (const TCaso_Linea& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The separator given is a semicolon for all rows, yet the tabbed row must be read too: tabs
    // part the fields whatever separator was chosen. The last argument is the record number that
    // ends the message.
    const TLectura_Dividendo r = Lee_Linea_Dividendo(c.carga, QLatin1Char(';'), c.linea, 1);
    EXPECT_EQ(r.sError, c.error);
    // After a message the fields are left unchecked, since only the text is agreed for a line that
    // could not be read.
    if (!c.error.isEmpty()) continue;
    EXPECT_EQ(r.linea.sEmisor, "LOMASVERDE");
    EXPECT_EQ(r.linea.sReferencia, c.referencia);
    EXPECT_EQ(r.linea.sFolio, c.folio);
    EXPECT_EQ(r.linea.fItem, c.item);
    EXPECT_EQ(r.linea.fNumero_Cupon, c.cupon);
    EXPECT_EQ(r.linea.dFecha_Pago, c.fecha);
    EXPECT_DOUBLE_EQ(r.linea.fMonto_Pagado, c.monto);
  }
}

TEST(LecturaDividendos, LosArchivosDeMuestraSinCambiosSeLeenComoLineasDeDatos) {
  // Fixed width: the header holds letters in the coupon's positions, the example row a point and
  // four zeros in the decimals' positions (two points in the joined amount).
  for (TCarga_Por carga : {TCarga_Por::Nemotecnico, TCarga_Por::Codigo_Externo}) {
    const TArchivo_Dividendos a = Lee_Archivo_Dividendos(Muestra(carga), carga, QLatin1Char(';'));
    ASSERT_EQ(a.lineas.size(), 2);
    // Positions 41 to 43 of the header hold "A(8" in the Nemotecnico sample and "ECH" in the
    // Codigo_Externo one, so both stop at the coupon.
    EXPECT_EQ(a.lineas[0].lectura.sError, kCupon + "1");
    // The written amount is 00000010000.00000, one character wider than the field. Its point falls
    // on position 63, where the decimals begin, and its last zero on 68, which is not read. The
    // join gives 00000010000..0000, which is no number; coupon and date before it are good, so the
    // amount is what gets reported.
    EXPECT_EQ(a.lineas[1].lectura.sError, kMonto + "2");
  }
  // With separators the example row is readable, because the amount's own point is then the
  // decimal point. Both separators are tried to show that the generator and the reader agree on
  // the chosen one.
  for (QChar separador : {QLatin1Char(';'), QLatin1Char('|')}) {
    SCOPED_TRACE(QString(separador).toStdString());
    const TArchivo_Dividendos a =
        Lee_Archivo_Dividendos(Muestra(TCarga_Por::Folio_Item, separador), TCarga_Por::Folio_Item, separador);
    ASSERT_EQ(a.lineas.size(), 2);
    EXPECT_EQ(a.lineas[0].lectura.sError, kCupon + "1");
    // Here the reference is padded to 30 characters before the separator, so folio 12345 and item
    // 1 also show that the padding is trimmed.
    const TLectura_Dividendo& fila = a.lineas[1].lectura;
    ASSERT_TRUE(fila.Ok()) << fila.sError.toStdString();
    EXPECT_EQ(fila.linea.sFolio, "12345");
    EXPECT_EQ(fila.linea.fItem, 1);
    EXPECT_EQ(fila.linea.fNumero_Cupon, 1);
    EXPECT_EQ(fila.linea.dFecha_Pago, TFecha::Desde(2024, 5, 31));
    EXPECT_EQ(fila.linea.fMonto_Pagado, 10000);
  }
}

TEST(LecturaDividendos, LasLineasBlancasCuentanComoLeidasPeroNoSeNumeran) {
  // Six lines in all: an empty one, A, one of blanks and a tab, another empty one, B and C. C has
  // no line end and must still count. A and C carry short amounts on purpose, as their date and
  // coupon fail first.
  const QByteArray texto = "\r\n" + Linea_Fija("A", "001", "2024AB31", "1", "0").toLatin1() + "\r\n   \t \n\n" +
                           Linea_Fija("B", "001", "20240531", "00000000001", "00000").toLatin1() + "\n" +
                           Linea_Fija("C", "000", "20240531", "1", "0").toLatin1();
  const TArchivo_Dividendos a = Lee_Archivo_Dividendos(texto, TCarga_Por::Nemotecnico, QLatin1Char(';'));
  // iLeidos counts blank lines too, whereas the list and iLinea skip them: 6 read but 3 listed.
  EXPECT_EQ(a.iLeidos, 6);
  ASSERT_EQ(a.lineas.size(), 3);
  EXPECT_EQ(a.lineas[0].lectura.sError, kFecha + "1");
  // B is the fifth line of the text but record 2, because only lines with content take a number.
  // Messages use the same numbering, hence the 3 for C.
  EXPECT_EQ(a.lineas[1].iLinea, 2);
  EXPECT_EQ(a.lineas[1].lectura.linea.sReferencia, "B");
  EXPECT_EQ(a.lineas[2].lectura.sError, kCupon + "3");
  EXPECT_EQ(Lee_Archivo_Dividendos({}, TCarga_Por::Nemotecnico, QLatin1Char(';')).iLeidos, 0);
}

// ---- Load with payment date ----

struct TPlano {
  // A good record of the fixed-width layout, held as text so a test can spoil one field and leave
  // the others in place. Dates are ddmmyyyy here, not yyyymmdd as in the other load. Each amount
  // is a whole part and four decimals without a point, 0001 and 2500 being 1.25; pesos and
  // commission are whole. A replaced value must keep its width or all the fields after it move.
  QString pago = "31052024", codigo = "LHST-A1", cupon = "0021", vcto = "01112024";
  QString credito = "0000000000100", credito_dec = "5000", segundo = "0000000000000", segundo_dec = "0000";
  QString interes = "0001", interes_dec = "2500", amort = "0003", amort_dec = "7500", um = "0005", um_dec = "0000";
  QString pesos = "00000190000", comision = "00000001500";
  // The widths add up to 135: date 8, code 25, filler 10, coupon 4, due date 8, two amounts of 17,
  // three of 8 and two of 11. Only the code is padded here.
  QString Linea() const {
    return pago + codigo.leftJustified(25) + QString(9, '0') + " " + cupon + vcto + credito + credito_dec + segundo +
           segundo_dec + interes + interes_dec + amort + amort_dec + um + um_dec + pesos + comision;
  }
};

// The same record as TPlano in 13 fields, so one set of expected values serves both. It mixes 1,25
// with 3.75 because either decimal mark must be accepted, and x and y fill two columns whose
// content is not checked.
QString Csv(const QString& credito = "100.5", const QString& codigo = "LHST-A1") {
  return "31052024;" + codigo + ";x;y;21;01112024;" + credito + ";0;1,25;3.75;5;190000;1500";
}

// A file with CR alone as its line ends gives every record, in both loads.
TEST(LecturaDividendosFecha, ElRetornoSoloTambienTerminaUnaLinea) {
  TPlano segunda;
  // A different coupon in the second record proves that it was read on its own and is not the
  // first one repeated.
  segunda.cupon = "0022";
  const QByteArray plano = (TPlano().Linea() + "\r" + segunda.Linea() + "\r").toLatin1();
  const TArchivo_Dividendos_Fecha f = Lee_Archivo_Dividendos_Fecha(plano, TTipo_Archivo_Fecha::Plano, 0);
  ASSERT_EQ(f.lineas.size(), 2);
  EXPECT_TRUE(f.lineas[0].Ok() && f.lineas[1].Ok()) << f.lineas[1].sError.toStdString();
  EXPECT_EQ(f.lineas[1].linea.iNumero_Cupon, 22);
  // The last line has no CR after it, so the end of the data must close a record as well.
  const QByteArray fija = (Linea_Fija("A", "001", "20240531", "00000000001", "00000") + "\r" +
                           Linea_Fija("B", "002", "20240531", "00000000001", "00000"))
                              .toLatin1();
  const TArchivo_Dividendos a = Lee_Archivo_Dividendos(fija, TCarga_Por::Nemotecnico, QLatin1Char(';'));
  ASSERT_EQ(a.lineas.size(), 2);
  EXPECT_EQ(a.lineas[1].lectura.linea.sReferencia, "B");
}

TEST(LecturaDividendosFecha, AmbosFormatosDanLosMismosCampos) {
  // Ties the helper to the reader's own length constant. If a field's width changed, this would
  // stop the test before the field checks gave confusing results.
  ASSERT_EQ(TPlano().Linea().size(), iLargo_Plano);
  // The third pair is the CSV line with tabs for semicolons. Lee_Linea_Dividendo_Fecha takes no
  // separator argument, so it has to cope with both by itself.
  for (const auto& [tipo, linea] :
       {std::pair{TTipo_Archivo_Fecha::Plano, TPlano().Linea()}, std::pair{TTipo_Archivo_Fecha::CSV, Csv()},
        std::pair{TTipo_Archivo_Fecha::CSV, QString(Csv()).replace(QLatin1Char(';'), QLatin1Char('\t'))}}) {
    SCOPED_TRACE(linea.toStdString());
    // Position 0 asks for no character to be removed from the code.
    const TLectura_Dividendo_Fecha r = Lee_Linea_Dividendo_Fecha(tipo, linea, 0, 7);
    ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
    EXPECT_EQ(r.linea.dFecha_Pago, TFecha::Desde(2024, 5, 31));
    EXPECT_EQ(r.linea.sNemotecnico, "LHST-A1");
    EXPECT_EQ(r.linea.iNumero_Cupon, 21);
    EXPECT_EQ(r.linea.dFecha_Vencimiento, TFecha::Desde(2024, 11, 1));
    EXPECT_DOUBLE_EQ(r.linea.fMonto_Credito, 100.5);
    EXPECT_DOUBLE_EQ(r.linea.fInteres, 1.25);
    EXPECT_DOUBLE_EQ(r.linea.fAmortizacion, 3.75);
    EXPECT_DOUBLE_EQ(r.linea.fValor_Cupon_UM, 5);
    EXPECT_DOUBLE_EQ(r.linea.fValor_Cupon_Pesos, 190000);
    EXPECT_DOUBLE_EQ(r.linea.fComision, 1500);
  }
}

// A fixed-width amount is the number its digits write, to the last bit: 0120 and 8491 are the
// 120.8491 the CSV form reads, not the sum 120 + 0.8491.
TEST(LecturaDividendosFecha, UnMontoPlanoEsElNumeroQueEscribenSusDigitos) {
  TPlano p;
  p.um = "0120";
  p.um_dec = "8491";
  // The minus takes one of the 13 places of the whole part but applies to the full number:
  // -120.8491, where adding the decimals to -120 would give -119.1509.
  p.credito = "-000000000120";
  p.credito_dec = "8491";
  const TLectura_Dividendo_Fecha r = Lee_Linea_Dividendo_Fecha(TTipo_Archivo_Fecha::Plano, p.Linea(), 0, 7);
  ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
  // EXPECT_EQ is deliberate: EXPECT_DOUBLE_EQ allows a difference of up to 4 units in the last
  // place and would let the sum through.
  EXPECT_EQ(r.linea.fValor_Cupon_UM, 120.8491);
  EXPECT_EQ(r.linea.fMonto_Credito, -120.8491);
}

TEST(LecturaDividendosFecha, LineasIlegiblesYMontosLimite) {
  const auto P = TTipo_Archivo_Fecha::Plano;
  const auto C = TTipo_Archivo_Fecha::CSV;
  TPlano cupon_letras, fecha_mala, decimales_letras, negativo, cero;
  cupon_letras.cupon = "00A1";
  fecha_mala.vcto = "31022024";
  decimales_letras.um_dec = "00x0";
  // The whole part is minus zero, which loses its sign if it is turned into an integer on its own.
  // The sign has to come from the text for the result to be -0.0001 and not 0.0001.
  negativo.credito = "-000000000000";
  negativo.credito_dec = "0001";
  cero.credito = "0000000000000";
  cero.credito_dec = "0000";
  struct TCaso {
    const char* nombre;
    TTipo_Archivo_Fecha tipo;
    QString linea;
    bool ok;
    double credito = 0;
  };
  // The header row is padded to 135 so that it passes the length check and has to be refused for
  // its content. Zero, negative and empty credits are readable lines: the reader judges the form
  // of an amount, not whether its value is acceptable.
  const std::vector<TCaso> casos = {
      {"plano de 134 posiciones", P, TPlano().Linea().left(134), false},
      {"cabecera plana", P, QString("Fecha;Nemotecnico;Cupon").leftJustified(135), false},
      {"cupón con letras", P, cupon_letras.Linea(), false},
      {"vencimiento que no existe", P, fecha_mala.Linea(), false},
      {"decimales con letras", P, decimales_letras.Linea(), false},
      {"el signo del entero alcanza los decimales", P, negativo.Linea(), true, -0.0001},
      {"crédito cero", P, cero.Linea(), true, 0},
      {"csv de 12 campos", C, Csv().section(';', 0, 11), false},
      {"csv crédito negativo", C, Csv("-0.0001"), true, -0.0001},
      {"csv crédito vacío es cero", C, Csv(""), true, 0},
      {"csv crédito ilegible", C, Csv("1.0.0"), false},
      {"csv fecha de 7 caracteres", C, "1052024" + Csv().mid(8), false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TLectura_Dividendo_Fecha r = Lee_Linea_Dividendo_Fecha(c.tipo, c.linea, 0, 12);
    if (!c.ok) {
      // Unlike the other load, the message does not tell which field failed, only the record.
      EXPECT_EQ(r.sError, kFormato + "12");
      continue;
    }
    ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
    EXPECT_NEAR(r.linea.fMonto_Credito, c.credito, 1e-12);
  }
}

// Positions count from 1. Zero, or a position past the end, leaves the code as it is: removing 3
// from ABCDE gives ABDE, removing 6 gives ABCDE.
TEST(LecturaDividendosFecha, PosicionAEliminarEnElCodigo) {
  const struct {
    QString codigo;
    qint64 posicion;
    QString esperado;
  } casos[] = {{"ABCDE", 3, "ABDE"}, {"ABCDE", 0, "ABCDE"}, {"ABCDE", 1, "BCDE"},
               {"ABCDE", 5, "ABCD"}, {"ABCDE", 6, "ABCDE"}, {"", 1, ""}};
  for (const auto& c : casos) EXPECT_EQ(Elimina_Posicion(c.codigo, c.posicion), c.esperado) << c.posicion;

  // The code of both layouts: the Plano field trimmed first, the CSV field as it comes.
  TPlano p;
  // Trimming before or after the removal changes which character goes. The Plano code loses its
  // two leading blanks first, so position 3 is the C. In the CSV field the blank counts, so
  // position 3 is the B and the result is " ACDE". Quotes around a CSV field are taken off before
  // counting.
  p.codigo = "  ABCDE";
  EXPECT_EQ(Lee_Linea_Dividendo_Fecha(TTipo_Archivo_Fecha::Plano, p.Linea(), 3, 1).linea.sNemotecnico, "ABDE");
  EXPECT_EQ(Lee_Linea_Dividendo_Fecha(TTipo_Archivo_Fecha::CSV, Csv("1", " ABCDE"), 3, 1).linea.sNemotecnico, " ACDE");
  EXPECT_EQ(Lee_Linea_Dividendo_Fecha(TTipo_Archivo_Fecha::CSV, Csv("1", "\"ABCDE\""), 3, 1).linea.sNemotecnico,
            "ABDE");

  qint64 pos = -1;
  EXPECT_TRUE(Lee_Posicion_Eliminar("", pos));
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(Lee_Posicion_Eliminar("03", pos));
  EXPECT_EQ(pos, 3);
  // A number too large for 64 bits is accepted, not refused; what matters is that the position
  // obtained lies past any code and so removes nothing.
  EXPECT_TRUE(Lee_Posicion_Eliminar("99999999999999999999999", pos));
  EXPECT_EQ(Elimina_Posicion("ABCDE", pos), "ABCDE");
  // A value none of the texts could give: the loop checks that a refused text leaves the caller's
  // position untouched. Only plain digits pass, so signs, blanks and decimals are refused.
  pos = 7;
  for (const char* malo : {"3a", " 3", "-1", "+2", "1.5"}) {
    EXPECT_FALSE(Lee_Posicion_Eliminar(malo, pos)) << malo;
    EXPECT_EQ(pos, 7);
  }
}

// ---- Malformed files: one result per non-blank line, whatever the bytes ----

TEST(LecturaDividendos, ArchivosMalformadosDanUnMensajePorLinea) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  QRandomGenerator azar(34);
  QByteArray aleatorio(64 * 1024, Qt::Uninitialized);
  for (char& b : aleatorio) b = static_cast<char>(azar.bounded(256));
  const QByteArray larga = QByteArray(1 << 20, '7');
  const QByteArray bom = "\xEF\xBB\xBF";
  struct TArchivo {
    const char* nombre;
    QByteArray bytes;
  };
  // The text with a NUL is built with its length, 21, because QByteArray would otherwise stop at
  // the first NUL. The 70 NULs make a line longer than the 67 positions read. The last entry has a
  // UTF-8 mark followed by bytes that are not valid UTF-8, so decoding must not lose lines or
  // stop.
  const std::vector<TArchivo> archivos = {
      {"bytes al azar", aleatorio},
      {"un byte nulo", QByteArray("LOMASVERDE\0PRADERASA\n", 21) + QByteArray(70, '\0') + "\r\n"},
      {"una línea de 1 MB", larga + "\n" + larga},
      {"marca de orden con texto ANSI inválido en UTF-8", bom + "\xE9\xE9\xE9;\xFF\n\xC3"},
  };
  for (const TArchivo& a : archivos) {
    SCOPED_TRACE(a.nombre);
    int no_blancas = 0;
    // The expected count uses the same split and the same test for blank lines as the module,
    // since random bytes hold line ends and blanks at unknown places. What is checked is that no
    // line is lost or reported twice.
    for (const QString& l : Lineas_Archivo_Dividendos(a.bytes)) no_blancas += Es_Linea_Blanca(l) ? 0 : 1;
    for (TCarga_Por carga : {TCarga_Por::Nemotecnico, TCarga_Por::Codigo_Externo, TCarga_Por::Folio_Item}) {
      const TArchivo_Dividendos r = Lee_Archivo_Dividendos(a.bytes, carga, QLatin1Char(';'));
      ASSERT_EQ(r.lineas.size(), no_blancas);
      // Which field fails depends on the bytes, so only the end of the message is compared. The
      // text shown on failure is cut to 80 characters because a line can be 1 MB long.
      for (const TLinea_Leida& l : r.lineas)
        EXPECT_TRUE(l.lectura.sError.endsWith("Línea  : " + QString::number(l.iLinea)))
            << l.lectura.sError.left(80).toStdString();
    }
    for (TTipo_Archivo_Fecha tipo : {TTipo_Archivo_Fecha::Plano, TTipo_Archivo_Fecha::CSV}) {
      // Position 3 makes the removal part of the run, over codes of any content and length.
      const TArchivo_Dividendos_Fecha r = Lee_Archivo_Dividendos_Fecha(a.bytes, tipo, 3);
      ASSERT_EQ(r.lineas.size(), no_blancas);
      for (int i = 0; i < r.lineas.size(); ++i) EXPECT_EQ(r.lineas[i].sError, kFormato + QString::number(i + 1));
    }
  }
}

TEST(LecturaDividendos, LaMarcaDeOrdenYLosBytesDeMasNoCambianLasLineasBuenas) {
  const QByteArray buena = Linea_Fija("PRADERASA", "001", "20240531", "00000010000", "00000").toLatin1();
  // A NUL after position 67 is ignored like any other character there; a 1 MB tail too.
  for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + buena, buena + QByteArray(1, '\0'),
                                  buena + QByteArray(1 << 20, 'x'), QByteArray("\xEF\xBB\xBF") + buena + "\xE9"}) {
    // The mark must be dropped before positions are counted; kept, it would push every field to
    // the right. Issuer and amount are checked because they are the first and last fields, and
    // would show a shift at either end.
    const TArchivo_Dividendos a = Lee_Archivo_Dividendos(bytes, TCarga_Por::Nemotecnico, QLatin1Char(';'));
    ASSERT_EQ(a.lineas.size(), 1);
    EXPECT_TRUE(a.lineas[0].lectura.Ok()) << a.lineas[0].lectura.sError.toStdString();
    EXPECT_EQ(a.lineas[0].lectura.linea.sEmisor, "LOMASVERDE");
    EXPECT_EQ(a.lineas[0].lectura.linea.fMonto_Pagado, 10000);
  }
  // A NUL inside the date is a bad date.
  QByteArray nulo = buena;
  // Index 45 is position 46, the third digit of the year. The NUL must neither end the line there
  // nor be skipped.
  nulo[45] = '\0';
  EXPECT_EQ(Lee_Archivo_Dividendos(nulo, TCarga_Por::Nemotecnico, QLatin1Char(';')).lineas[0].lectura.sError,
            kFecha + "1");
  EXPECT_TRUE(Lee_Archivo_Dividendos_Fecha("\xEF\xBB\xBF" + TPlano().Linea().toLatin1(), TTipo_Archivo_Fecha::Plano, 0)
                  .lineas[0]
                  .Ok());
}

// ---- Sample layout file ----

class ArchivoEstructura : public ::testing::Test {
 protected:
  // Puts a recorder in place of the function that opens a file, so no outside program starts and
  // the tests can check which path would have been opened. Returning true reports the opening as
  // done.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool) {
      abiertos << archivo;
      return true;
    });
  }
  // The recorder captures this fixture and the setting outlives it, so it must be cleared before
  // the fixture is destroyed; a later call would otherwise write to a dead object.
  void TearDown() override { Plataforma::Establece_Abre_Archivo({}); }
  TArchivo_Estructura Estructura(TCarga_Por carga, QChar cSeparador) {
    return {QStringLiteral("Carga Automatica de Dividendos"),
            QStringLiteral("Estructura Carga Dividendos"),
            Nombre_Estructura_Dividendos(carga),
            {},
            Lineas_Estructura_Dividendos(carga, cSeparador)};
  }
  // The text returned for a file that cannot be opened keeps a missing file from passing as an
  // empty one.
  QByteArray Lee(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
  }
  QTemporaryDir dir;
  // Stands in for the user: archivos holds the path the file dialog returns, respuestas the
  // buttons pressed, and mensajes collects what was shown. Messages pile up, so they are cleared
  // before each step that compares the whole list.
  TDialogosPrueba dialogos;
  QStringList abiertos;
};

// The expected bytes are written out in full and not built with the module's helpers, so a change
// of spacing, separator or line end in the layout shows up here. Each line, the last included,
// ends in CR LF.
TEST_F(ArchivoEstructura, LosArchivosDeMuestraSonLosEsperadosByteAByte) {
  const struct {
    TCarga_Por carga;
    char separador;
    const char* archivo;
    QByteArray esperado;
  } casos[] = {
      {TCarga_Por::Nemotecnico, ';', "Estructura Carga Dividendos.txt",
       "EMISOR(10) NEMOTECNICO(30) CUPON(3) FECHA(8 aaaammdd) MONTO PAGADO(11 enteros, 5 decimales)\r\n"
       "LOMASVERDEPRADERASA                     0012024053100000010000.00000\r\n"},
      {TCarga_Por::Codigo_Externo, '|', "Estructura Carga Dividendos.txt",
       "EMISOR(10) CODIGO EXTERNO(30) CUPON(3) FECHA(8 aaaammdd) MONTO PAGADO(11 enteros, 5 decimales)\r\n"
       "LOMASVERDE123456                        0012024053100000010000.00000\r\n"},
      {TCarga_Por::Folio_Item, ';', "Estructura Carga Dividendos.csv",
       "EMISOR(10) ;FOLIO-ITEM(30) ;CUPON(3) ;FECHA(dd/mm/aaaa) ;MONTO PAGADO(11 enteros, 5 decimales)\r\n"
       "LOMASVERDE;12345-1                       ;001;31/05/2024;00000010000.00000\r\n"},
      {TCarga_Por::Folio_Item, '|', "Estructura Carga Dividendos.csv",
       "EMISOR(10) |FOLIO-ITEM(30) |CUPON(3) |FECHA(dd/mm/aaaa) |MONTO PAGADO(11 enteros, 5 decimales)\r\n"
       "LOMASVERDE|12345-1                       |001|31/05/2024|00000010000.00000\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + " " + c.separador);
    EXPECT_EQ(Nombre_Estructura_Dividendos(c.carga), c.archivo);
    // The user's name without extension gets the proposed one.
    const QString ruta = dir.filePath(QString("muestra-%1").arg(static_cast<int>(c.carga)) + c.separador);
    dialogos.archivos = {ruta};
    dialogos.mensajes.clear();
    abiertos.clear();
    EXPECT_EQ(Genera_Archivo_Estructura(Estructura(c.carga, QLatin1Char(c.separador))),
              TResultado_Estructura::Generado);
    // The suffix comes from the proposed name, so the Folio_Item sample gets .csv and the
    // fixed-width ones .txt.
    const QString escrito = ruta + "." + QFileInfo(c.archivo).suffix();
    EXPECT_EQ(Lee(escrito), c.esperado);
    // Comparing the whole list also shows that the file was opened once and under the completed
    // name, not the one typed.
    EXPECT_EQ(abiertos, QStringList{escrito});
    ASSERT_EQ(dialogos.mensajes.size(), 1);
    EXPECT_EQ(dialogos.Ultimo().texto, "El Archivo se Genero exitosamente");
    EXPECT_EQ(dialogos.Ultimo().titulo, "Generación de Archivo");
    QFile::remove(escrito);
  }
  EXPECT_EQ(dialogos.pedidos_archivo.value(0), "Estructura Carga Dividendos");
  // Written in the system's code page.
  EXPECT_EQ(Bytes_Archivo_Estructura({"Línea", "ñ€"}), QByteArray("L\xEDnea\r\n\xF1\x80\r\n"));
}

TEST_F(ArchivoEstructura, ReemplazoCancelacionYArchivoInaccesible) {
  const QString ruta = dir.filePath("Estructura Carga Dividendos.txt");
  {
    // The inner block closes the file, which flushes the old content to disk before the generator
    // looks at it.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
  }
  const QString pregunta = "El archivo : " + ruta + " ya existe.\n¿Desea Reemplazarlo?";
  // No keeps the old file.
  dialogos.archivos = {ruta};
  // After No there is just the question: no success message, no opening, and the old bytes stay.
  dialogos.respuestas = {mrNo};
  EXPECT_EQ(Genera_Archivo_Estructura(Estructura(TCarga_Por::Nemotecnico, QLatin1Char(';'))),
            TResultado_Estructura::Conservado);
  EXPECT_EQ(dialogos.Textos(), QStringList{pregunta});
  EXPECT_EQ(dialogos.Ultimo().titulo, "Carga Automatica de Dividendos");
  EXPECT_EQ(Lee(ruta), "anterior");
  EXPECT_TRUE(abiertos.isEmpty());
  // Yes replaces it.
  dialogos.mensajes.clear();
  dialogos.archivos = {ruta};
  dialogos.respuestas = {mrYes};
  EXPECT_EQ(Genera_Archivo_Estructura(Estructura(TCarga_Por::Nemotecnico, QLatin1Char(';'))),
            TResultado_Estructura::Generado);
  EXPECT_EQ(dialogos.Textos(), (QStringList{pregunta, "El Archivo se Genero exitosamente"}));
  // The result must equal the sample in full, so the old content is replaced and not added to.
  EXPECT_EQ(Lee(ruta), Muestra(TCarga_Por::Nemotecnico));
  // A cancelled dialog writes and asks nothing more.
  dialogos.mensajes.clear();
  // An empty path is how the dialog reports a cancel. The file from the previous step still
  // exists, so the empty message list also shows that the question about replacing it is not
  // reached.
  dialogos.archivos = {QString()};
  EXPECT_EQ(Genera_Archivo_Estructura(Estructura(TCarga_Por::Nemotecnico, QLatin1Char(';'))),
            TResultado_Estructura::Cancelado);
  EXPECT_TRUE(dialogos.mensajes.isEmpty());
  // A folder that does not exist: the warning, nothing opened.
  abiertos.clear();
  dialogos.archivos = {dir.filePath("no-existe/Estructura.txt")};
  EXPECT_EQ(Genera_Archivo_Estructura(Estructura(TCarga_Por::Nemotecnico, QLatin1Char(';'))),
            TResultado_Estructura::Sin_Acceso);
  EXPECT_EQ(dialogos.Textos(), QStringList{"No se Puede accesar el archivo"});
  EXPECT_EQ(dialogos.Ultimo().tipo, TTipoDialogo::Advertencia);
  EXPECT_TRUE(abiertos.isEmpty());
  // The generator reports the missing folder and does not create it.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("no-existe")));
}

}  // namespace

namespace {

// The demo's input files read as the demo's rows expect them.
TEST(LecturaDividendos, LosArchivosDeLaDemostracion) {
  const QDir dir(Directorio_Scripts_BD() + QStringLiteral("/demo/archivos"));
  // ASSERT_TRUE cannot be used in a lambda that returns a value, so a missing file is only noted
  // here. The record count asserted after each reading then stops the test before an empty list is
  // indexed.
  const auto Bytes = [&](const char* nombre) {
    QFile f(dir.filePath(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return f.readAll();
  };
  const TArchivo_Dividendos fija =
      Lee_Archivo_Dividendos(Bytes("Dividendos_Nemotecnico.txt"), TCarga_Por::Nemotecnico, QLatin1Char(';'));
  ASSERT_EQ(fija.lineas.size(), 3);
  const TLectura_Dividendo& buena = fija.lineas[0].lectura;
  ASSERT_TRUE(buena.Ok()) << buena.sError.toStdString();
  EXPECT_EQ(buena.linea.sReferencia, "LHST-A1");
  EXPECT_EQ(buena.linea.fNumero_Cupon, 22);
  EXPECT_EQ(buena.linea.dFecha_Pago, TFecha::Desde(2025, 1, 6));
  EXPECT_DOUBLE_EQ(buena.linea.fMonto_Pagado, 218.9094);
  EXPECT_EQ(fija.lineas[1].lectura.sError, kFecha + "2");
  ASSERT_TRUE(fija.lineas[2].lectura.Ok());
  // An unpaid record is a good line with the null date, not an error, and the bad second line does
  // not stop the third from being read.
  EXPECT_EQ(fija.lineas[2].lectura.linea.dFecha_Pago, Fecha_Nula);

  const TArchivo_Dividendos separado =
      Lee_Archivo_Dividendos(Bytes("Dividendos_Folio_Item.csv"), TCarga_Por::Folio_Item, QLatin1Char(';'));
  ASSERT_EQ(separado.lineas.size(), 1);
  EXPECT_EQ(separado.lineas[0].lectura.linea.sFolio, "503");
  EXPECT_EQ(separado.lineas[0].lectura.linea.fItem, 1);
  EXPECT_EQ(separado.lineas[0].lectura.linea.fNumero_Cupon, 22);

  const TArchivo_Dividendos_Fecha plano =
      Lee_Archivo_Dividendos_Fecha(Bytes("Dividendos_Fecha_Plano.txt"), TTipo_Archivo_Fecha::Plano, 0);
  ASSERT_EQ(plano.lineas.size(), 1);
  const TLectura_Dividendo_Fecha& p = plano.lineas[0];
  ASSERT_TRUE(p.Ok()) << p.sError.toStdString();
  EXPECT_EQ(p.linea.sNemotecnico, "LHST-A1");
  EXPECT_EQ(p.linea.iNumero_Cupon, 23);
  EXPECT_EQ(p.linea.dFecha_Vencimiento, TFecha::Desde(2024, 12, 1));
  // Interest plus amortisation make up the coupon in UM, as in TPlano, where 1.25 + 3.75 = 5. The
  // comparison allows for rounding because the sum is made in floating point.
  EXPECT_DOUBLE_EQ(p.linea.fInteres + p.linea.fAmortizacion, p.linea.fValor_Cupon_UM);
  EXPECT_DOUBLE_EQ(p.linea.fValor_Cupon_Pesos, 8378096);
}

}  // namespace
