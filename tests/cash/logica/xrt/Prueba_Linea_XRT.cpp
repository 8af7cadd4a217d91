// The XRT line codec: fields at their positions, amounts, signs, padding, Windows-1252, dates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Dialogos_Prueba.h"
#include "Linea_XRT.h"

namespace {

// Turns records into fixed-width lines with Arma_Linea_XRT and back with Lee_Linea_XRT, and checks
// the file level around them: bytes, line ends, encoding and name. Most cases start from one valid
// record, change a single field before writing or a few characters after it, and look at the
// outcome. The full path is record, line, Bytes_Archivo_XRT, Lineas_Archivo_XRT and record again.
// Reading reports the kind of failure with its text, so the tests check Ok() before they use the
// fields.
TLinea_XRT Base() {
  TLinea_XRT l;
  l.sCod_Flujo = QStringLiteral("F100");
  l.sCuenta = QStringLiteral("12345678");
  l.sCod_Presup = QStringLiteral("P1");
  l.dFecha_Operacion = TFecha::Desde(2024, 3, 5);
  l.dFecha_Valor = TFecha::Desde(2024, 3, 7);
  l.fMonto = 1234.5;
  l.sSigno = QStringLiteral("-");
  l.sNumero_Operacion = QStringLiteral("CP12I");
  l.sTexto = QStringLiteral("BCU0500911");
  l.sContraparte = QStringLiteral("BANCOX");
  // With 33 characters this is longer than its 24 columns, so each line built from the sample
  // carries a cut text.
  l.sConcepto = QStringLiteral("Compra de instrumentos renta fija");
  l.iAMY = 2029;
  return l;
}

// Writes a line that is expected to be valid. EXPECT is used because ASSERT cannot return from a
// function that gives back a value; after a failure the caller still receives whatever is in s.
QString Arma(const TLinea_XRT& l) {
  QString s, e;
  EXPECT_TRUE(Arma_Linea_XRT(l, s, e)) << e.toStdString();
  return s;
}

}  // namespace

TEST(Linea_XRT, Campos_En_Sus_Posiciones) {
  const QString s = Arma(Base());
  // The widths add up to this length: 10 + 15 + 4 + 10 + 10 + 18 + 2 + 1 + 10 + 30 + 10 + 24 + 4 =
  // 148. Changing one width shifts the fields after it.
  ASSERT_EQ(s.size(), 148);
  EXPECT_EQ(s.mid(0, 10), QStringLiteral("F100      "));
  // Numbers are right-aligned and filled with zeros, whereas texts such as the flow code above are
  // left-aligned and filled with blanks.
  EXPECT_EQ(s.mid(10, 15), QStringLiteral("000000012345678"));
  EXPECT_EQ(s.mid(25, 4), QStringLiteral("P1  "));
  EXPECT_EQ(s.mid(29, 10), QStringLiteral("05/03/2024"));
  EXPECT_EQ(s.mid(39, 10), QStringLiteral("07/03/2024"));
  // The amount has no decimal separator: 1234.5 gives 1234 in 18 digits, and its hundredths, 50,
  // go in the next two columns.
  EXPECT_EQ(s.mid(49, 18), QStringLiteral("000000000000001234"));
  EXPECT_EQ(s.mid(67, 2), QStringLiteral("50"));
  EXPECT_EQ(s.mid(69, 1), QStringLiteral("-"));
  EXPECT_EQ(s.mid(70, 10), QStringLiteral("CP12I     "));
  EXPECT_EQ(s.mid(80, 30), QStringLiteral("BCU0500911").leftJustified(30));
  EXPECT_EQ(s.mid(110, 10), QStringLiteral("BANCOX    "));
  EXPECT_EQ(s.mid(120, 24), QStringLiteral("Compra de instrumentos r"));  // cut to 24
  EXPECT_EQ(s.mid(144, 4), QStringLiteral("2029"));
}

// Every field as long as it may be: written whole, nothing shifted.
TEST(Linea_XRT, Campos_Llenos_Hasta_Su_Ancho) {
  TLinea_XRT l = Base();
  l.sCod_Flujo = QStringLiteral("FLUJO12345");
  l.sCuenta = QStringLiteral("123456789012345");
  l.sCod_Presup = QStringLiteral("P123");
  l.sNumero_Operacion = QStringLiteral("V1234567IK");
  l.sTexto = QString(30, QLatin1Char('T'));
  l.sContraparte = QStringLiteral("CONTRAPART");
  l.sConcepto = QString(24, QLatin1Char('C'));
  // As hundredths this is 1234567890123456, below 2^53, so a double still holds the cents apart
  // and 56 can be expected.
  l.fMonto = 12345678901234.56;
  l.iAMY = 9999;
  const QString s = Arma(l);
  ASSERT_EQ(s.size(), 148);
  EXPECT_EQ(s.mid(0, 10), l.sCod_Flujo);
  EXPECT_EQ(s.mid(10, 15), l.sCuenta);
  EXPECT_EQ(s.mid(25, 4), l.sCod_Presup);
  EXPECT_EQ(s.mid(49, 18), QStringLiteral("000012345678901234"));
  EXPECT_EQ(s.mid(67, 2), QStringLiteral("56"));
  EXPECT_EQ(s.mid(70, 10), l.sNumero_Operacion);
  EXPECT_EQ(s.mid(80, 30), l.sTexto);
  EXPECT_EQ(s.mid(110, 10), l.sContraparte);
  EXPECT_EQ(s.mid(120, 24), l.sConcepto);
  EXPECT_EQ(s.mid(144, 4), QStringLiteral("9999"));
  // Empty texts are all blanks; an account of zeros only is its one digit, zero-padded.
  l.sCod_Flujo.clear();
  l.sCuenta = QStringLiteral("0");
  l.sTexto.clear();
  const QString v = Arma(l);
  ASSERT_EQ(v.size(), 148);
  EXPECT_EQ(v.mid(0, 10), QString(10, QLatin1Char(' ')));
  EXPECT_EQ(v.mid(10, 15), QString(15, QLatin1Char('0')));
  EXPECT_EQ(v.mid(80, 30), QString(30, QLatin1Char(' ')));
}

TEST(Linea_XRT, Montos_Redondeados_A_Dos_Decimales) {
  // Rounding has to come before the split into whole part and cents: 12.996 becomes 1300
  // hundredths and so 13 and 00. Splitting first would leave 12 with 100 cents, which do not fit
  // two columns.
  const struct {
    double monto;
    const char* enteros;
    const char* centavos;
  } casos[] = {{1234.5, "000000000000001234", "50"},
               {12.996, "000000000000000013", "00"},
               {0.0, "000000000000000000", "00"},
               {0.005, "000000000000000000", "01"},  // half away from zero
               {999999999.99, "000000000999999999", "99"}};
  for (const auto& c : casos) {
    TLinea_XRT l = Base();
    l.fMonto = c.monto;
    const QString s = Arma(l);
    EXPECT_EQ(s.mid(49, 18), QLatin1String(c.enteros)) << c.monto;
    EXPECT_EQ(s.mid(67, 2), QLatin1String(c.centavos)) << c.monto;
  }
}

TEST(Linea_XRT, Signo_Y_Anio_Sin_Vencimiento) {
  TLinea_XRT l = Base();
  l.sSigno = QStringLiteral("+");
  l.iAMY = 0;
  const QString s = Arma(l);
  EXPECT_EQ(s.mid(69, 1), QStringLiteral("+"));
  // A year of 0 is written as four zeros, not as blanks.
  EXPECT_EQ(s.mid(144, 4), QStringLiteral("0000"));
  l.sSigno.clear();  // anything but "-" is an inflow
  EXPECT_EQ(Arma(l).mid(69, 1), QStringLiteral("+"));
}

// A value longer than its field or a negative amount writes no line; the error names the field.
TEST(Linea_XRT, Valores_Que_No_Caben_No_Se_Escriben) {
  // Each text here is one character too long for its field. The concept is absent because it is
  // cut instead of refused. A negative amount is refused since the sign has its own column, and
  // 1e19 needs 20 digits where there are 18.
  const struct {
    void (*cambia)(TLinea_XRT&);
    const char* campo;
  } casos[] = {{[](TLinea_XRT& l) { l.sCod_Flujo = QStringLiteral("FLUJO12345X"); }, "Codigo Flujo"},
               {[](TLinea_XRT& l) { l.sCuenta = QStringLiteral("1234567890123456"); }, "Cuenta Corriente"},
               {[](TLinea_XRT& l) { l.sCod_Presup = QStringLiteral("P1234"); }, "Codigo Presupuesto"},
               {[](TLinea_XRT& l) { l.sNumero_Operacion = QStringLiteral("VCTO123456I"); }, "Nro. Operacion"},
               {[](TLinea_XRT& l) { l.sTexto = QString(31, QLatin1Char('N')); }, "Texto"},
               {[](TLinea_XRT& l) { l.sContraparte = QStringLiteral("CONTRAPARTE"); }, "Contraparte"},
               {[](TLinea_XRT& l) { l.fMonto = -0.01; }, "Monto"},
               {[](TLinea_XRT& l) { l.fMonto = 1e19; }, "Monto"}};
  for (const auto& c : casos) {
    TLinea_XRT l = Base();
    c.cambia(l);
    // s starts with content, so finding it empty afterwards shows that the refusal clears it.
    QString s = QStringLiteral("x"), e;
    EXPECT_FALSE(Arma_Linea_XRT(l, s, e)) << c.campo;
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(e.contains(QLatin1String(c.campo))) << e.toStdString();
  }
}

TEST(Linea_XRT, Cuenta_Numerica) {
  // Outer blanks and leading zeros are dropped, but "000" keeps one zero. An empty text, dashes or
  // letters make the account not numeric.
  const struct {
    const char* cuenta;
    bool ok;
    const char* numero;
  } casos[] = {{"0012345", true, "12345"},     {" 987 ", true, "987"}, {"000", true, "0"}, {"", false, ""},
               {"00-123-45678-01", false, ""}, {"12A", false, ""}};
  for (const auto& c : casos) {
    QString n;
    EXPECT_EQ(Cuenta_Numerica_XRT(QLatin1String(c.cuenta), n), c.ok) << c.cuenta;
    // The number is compared just on success; after a refusal its content is not part of what is
    // tested.
    if (c.ok) {
      EXPECT_EQ(n, QLatin1String(c.numero));
    }
  }
}

TEST(Linea_XRT, Contraparte_Acentuada_En_Windows_1252) {
  TLinea_XRT l = Base();
  l.sContraparte = QStringLiteral("PEÑALOLÉN");
  const QByteArray b = Bytes_Archivo_XRT({Arma(l), Arma(Base())});
  // Windows-1252 takes one byte for each character, so accents do not alter the length and
  // positions in the text are also positions in the bytes.
  ASSERT_EQ(b.size(), 2 * 150);  // 148 bytes + CR LF each
  // The literal is split because a hexadecimal escape takes in all hex digits that follow, and the
  // A after D1 is one. The N after C9 is not, so no split is needed there.
  EXPECT_EQ(b.mid(110, 10), QByteArray("PE\xD1"
                                       "ALOL\xC9N "));
  EXPECT_EQ(b.mid(148, 2), QByteArray("\r\n"));
  // The last line carries its line end too.
  EXPECT_EQ(b.right(2), QByteArray("\r\n"));
  // And back: the same fields.
  const QStringList lineas = Lineas_Archivo_XRT(b);
  ASSERT_EQ(lineas.size(), 2);
  const TLectura_XRT r = Lee_Linea_XRT(lineas[0]);
  ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
  EXPECT_EQ(r.linea.sContraparte, QStringLiteral("PEÑALOLÉN"));
}

TEST(Linea_XRT, Lectura_De_La_Linea_Escrita) {
  const TLectura_XRT r = Lee_Linea_XRT(Arma(Base()));
  ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
  const TLinea_XRT& l = r.linea;
  EXPECT_EQ(l.sCod_Flujo, QStringLiteral("F100"));
  // The zeros that fill the account on writing are gone after reading.
  EXPECT_EQ(l.sCuenta, QStringLiteral("12345678"));
  EXPECT_EQ(l.sCod_Presup, QStringLiteral("P1"));
  EXPECT_EQ(l.dFecha_Operacion, TFecha::Desde(2024, 3, 5));
  EXPECT_EQ(l.dFecha_Valor, TFecha::Desde(2024, 3, 7));
  EXPECT_DOUBLE_EQ(l.fMonto, 1234.5);
  // The amount itself is kept without sign; Importe applies the one from the sign column.
  EXPECT_DOUBLE_EQ(l.Importe(), -1234.5);
  EXPECT_EQ(l.sNumero_Operacion, QStringLiteral("CP12I"));
  EXPECT_EQ(l.sConcepto, QStringLiteral("Compra de instrumentos r"));
  EXPECT_EQ(l.iAMY, 2029);
}

// A control character inside a line reads as a blank, as the writer writes it.
TEST(Linea_XRT, Caracteres_De_Control_Como_Blancos) {
  TLinea_XRT l = Base();
  l.sConcepto = QStringLiteral("Compra\rde\tbonos");
  const QString s = Arma(l);
  EXPECT_EQ(s.mid(120, 24), QStringLiteral("Compra de bonos").leftJustified(24));
  QString leida = s;
  // Position 125 is the sixth character of the concept, which begins at 120. It replaces the "a"
  // of Compra, so two blanks in a row are read, the second being the one already there.
  leida[125] = QLatin1Char('\r');
  const TLectura_XRT r = Lee_Linea_XRT(leida);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.linea.sConcepto, QStringLiteral("Compr  de bonos"));
}

TEST(Linea_XRT, Fechas_Leidas) {
  // A date of zeros and one in the year 0001 are both accepted and read as 01/01/1991. Otherwise
  // the day must exist in the calendar: 29/02/2024 passes as a leap day and 31/02/2024 does not.
  const struct {
    const char* texto;
    bool ok;
    int anio, mes, dia;
  } casos[] = {{"05/03/2024", true, 2024, 3, 5}, {"00/00/0000", true, 1991, 1, 1},  {"15/07/0001", true, 1991, 1, 1},
               {"31/02/2024", false, 0, 0, 0},   {"29/02/2024", true, 2024, 2, 29}, {"AB/03/2024", false, 0, 0, 0},
               {"05-03-2024", true, 2024, 3, 5},  // the separators are skipped
               {"  /03/2024", false, 0, 0, 0}};
  for (const auto& c : casos) {
    TFecha d;
    EXPECT_EQ(Lee_Fecha_XRT(QLatin1String(c.texto), d), c.ok) << c.texto;
    if (c.ok) {
      EXPECT_EQ(d, TFecha::Desde(c.anio, c.mes, c.dia)) << c.texto;
    }
  }
}

// The first failing check decides, in the order of the fields.
TEST(Linea_XRT, Lineas_Mal_Formadas) {
  const QString buena = Arma(Base());
  // Overwrites as many characters as it is given, so the line keeps its 148 and the length check
  // does not hide the failure under test.
  auto cambia = [&buena](int pos, const QString& por) {
    QString s = buena;
    s.replace(pos, por.size(), por);
    return s;
  };
  // An account with a letter and one of zeros only are separate failures, since the second is a
  // valid number that stands for a blank account. Both dates share one kind of failure.
  const struct {
    QString linea;
    TFalla_XRT falla;
    const char* error;
  } casos[] = {
      {buena.left(147), TFalla_XRT::Largo, "Largo de linea"},
      {buena + QLatin1Char(' '), TFalla_XRT::Largo, "Largo de linea"},
      {QString(), TFalla_XRT::Largo, "Largo de linea"},
      {cambia(0, QString(10, QLatin1Char(' '))), TFalla_XRT::Codigo_Flujo, "Codigo Flujo esta en blanco"},
      {cambia(10, QStringLiteral("00000001234A567")), TFalla_XRT::Cuenta_Numero, "Cuenta Corriente no es numerica"},
      {cambia(10, QString(15, QLatin1Char('0'))), TFalla_XRT::Cuenta_Cero, "Cuenta Corriente esta en blanco"},
      {cambia(29, QStringLiteral("31/02/2024")), TFalla_XRT::Fecha, "Fecha"},
      {cambia(39, QStringLiteral("07/13/2024")), TFalla_XRT::Fecha, "Fecha"},
      {cambia(49, QStringLiteral("0000000000000012X4")), TFalla_XRT::Monto, "Monto"},
      {cambia(67, QStringLiteral("5A")), TFalla_XRT::Monto, "Monto"},
      {cambia(70, QString(10, QLatin1Char(' '))), TFalla_XRT::Nro_Operacion, "Nro. Operacion esta en blanco"},
      {cambia(144, QStringLiteral("20X9")), TFalla_XRT::Anio_Vencimiento, "Año"},
  };
  for (const auto& c : casos) {
    const TLectura_XRT r = Lee_Linea_XRT(c.linea);
    EXPECT_EQ(r.falla, c.falla) << c.linea.toStdString();
    // Just the start of the message is compared, so text after it does not matter.
    EXPECT_TRUE(r.sError.startsWith(QString::fromUtf8(c.error))) << r.sError.toStdString();
  }
}

// The amount read in whole hundredths up to the field's limit; what 64 bits cannot hold is
// refused with the amount's error.
TEST(Linea_XRT, Montos_Leidos_En_Centavos) {
  const QString buena = Arma(Base());
  // The limit is 2^63 - 1 = 9223372036854775807 hundredths, which splits into 092233720368547758
  // and 07; one cent more is refused although the digits fit the columns. Cents are read as
  // decimals, so "5 " means 50 hundredths and "05" means 5.
  const struct {
    const char* enteros;
    const char* centavos;
    bool ok;
    qint64 leidos;
  } casos[] = {
      {"000000000000001234", "50", true, 123450},
      {"000000000000001234", "5 ", true, 123450},
      {"000000000000001234", "05", true, 123405},
      {"000000000000001234", " 5", false, 0},  // "0. 5" is no number
      {"000000000000000007", "  ", false, 0},
      {"000123456789012345", "67", true, 12345678901234567},
      {"092233720368547758", "07", true, std::numeric_limits<qint64>::max()},
      {"092233720368547758", "08", false, 0},
      {"092233720368547759", "00", false, 0},
      {"999999999999999999", "99", false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.enteros) + "," + c.centavos);
    QString s = buena;
    // Both replacements keep the widths, 18 and 2, so the other fields stay in place.
    s.replace(49, 18, QLatin1String(c.enteros)).replace(67, 2, QLatin1String(c.centavos));
    const TLectura_XRT r = Lee_Linea_XRT(s);
    if (!c.ok) {
      EXPECT_EQ(r.falla, TFalla_XRT::Monto);
      EXPECT_EQ(r.sError, QStringLiteral("Monto no es numerico"));
      continue;
    }
    ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
    EXPECT_EQ(r.linea.iCentavos, c.leidos);
    // The integer is the exact value and the double is derived from it. Above 2^53 hundredths, as
    // with 12345678901234567, the double can no longer hold each cent.
    EXPECT_EQ(r.linea.fMonto, static_cast<double>(c.leidos) / 100.0);
    // Negative because the sample line has "-" in its sign column.
    EXPECT_EQ(r.linea.Importe(), -static_cast<double>(c.leidos) / 100.0);
  }
}

// What the writer writes, the reader reads: up to the reader's limit in hundredths the line is
// written and reads back the same hundredths; beyond it no line is written.
TEST(Linea_XRT, El_Monto_Escrito_Se_Lee_Hasta_El_Limite) {
  // The greatest double whose hundredths stay below 2^63, and the next one.
  const double fUltimo = std::nextafter(9223372036854775808.0 / 100.0, 0.0);
  // 1e17 has 18 digits and would fit the columns, but its 1e19 hundredths pass 2^63, about
  // 9.22e18. 9e16 gives 9e18 and is still written.
  const struct {
    double monto;
    bool escribe;
  } casos[] = {
      {1234.5, true}, {1e13 + 0.25, true}, {9e16, true}, {fUltimo, true}, {std::nextafter(fUltimo, 1e300), false},
      {1e17, false},  {1e19, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QString::number(c.monto, 'f', 2).toStdString());
    TLinea_XRT l = Base();
    l.fMonto = c.monto;
    QString s, e;
    ASSERT_EQ(Arma_Linea_XRT(l, s, e), c.escribe) << e.toStdString();
    if (!c.escribe) {
      EXPECT_TRUE(e.startsWith(QStringLiteral("Campo Monto"))) << e.toStdString();
      continue;
    }
    const TLectura_XRT r = Lee_Linea_XRT(s);
    ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
    // The expected hundredths use the same rounding as the write, so the comparison is between
    // whole numbers with no tolerance.
    EXPECT_EQ(r.linea.iCentavos, static_cast<qint64>(std::round(c.monto * 100.0)));
  }
}

// A file saved with the UTF-8 mark reads as the same lines as the one without it.
TEST(Linea_XRT, Archivo_Con_Marca_UTF8) {
  TLinea_XRT l = Base();
  l.sContraparte = QStringLiteral("PEÑALOLÉN");
  const QString sLinea = Arma(l);
  const QByteArray ansi = Bytes_Archivo_XRT({sLinea, Arma(Base())});
  // In UTF-8 the accented letters take two bytes each, so the bytes must be decoded before the
  // line can measure 148 characters.
  const QByteArray utf8 = (sLinea + QStringLiteral("\r\n") + Arma(Base()) + QStringLiteral("\r\n")).toUtf8();
  const QByteArray marca("\xEF\xBB\xBF");
  // The mark alone does not settle the encoding: the first content goes on in Windows-1252, where
  // the byte D1 followed by an A is not valid UTF-8, and it must still give the accented name.
  for (const QByteArray& b : {marca + ansi, marca + utf8}) {
    const QStringList lineas = Lineas_Archivo_XRT(b);
    ASSERT_EQ(lineas.size(), 2);
    const TLectura_XRT r = Lee_Linea_XRT(lineas[0]);
    ASSERT_TRUE(r.Ok()) << r.sError.toStdString();
    EXPECT_EQ(r.linea.sContraparte, QStringLiteral("PEÑALOLÉN"));
    EXPECT_TRUE(Lee_Linea_XRT(lineas[1]).Ok());
  }
  // A file with nothing but the mark has no lines, like an empty one.
  EXPECT_TRUE(Lineas_Archivo_XRT(marca).isEmpty());
}

TEST(Linea_XRT, Lineas_Del_Archivo) {
  EXPECT_TRUE(Lineas_Archivo_XRT({}).isEmpty());
  // The final line end closes the last line and does not open an empty one.
  EXPECT_EQ(Lineas_Archivo_XRT("a\r\nb\r\n"), (QStringList{"a", "b"}));
  EXPECT_EQ(Lineas_Archivo_XRT("a\nb"), (QStringList{"a", "b"}));  // LF alone, last line without end
  // A lone line end is one empty line, unlike the empty file above, which has none.
  EXPECT_EQ(Lineas_Archivo_XRT("\r\n"), (QStringList{""}));
  EXPECT_EQ(Lineas_Archivo_XRT("a\rb\r"), (QStringList{"a", "b"}));  // CR alone ends a line too
}

TEST(Linea_XRT, Nombre_Del_Archivo) {
  // The digits are day, month and a number filled to three places: 05, 03 and 001. The year is not
  // part of the name.
  EXPECT_EQ(Nombre_Archivo_XRT(TFecha::Desde(2024, 3, 5), 1), QStringLiteral("XRT0503001.TXT"));
  EXPECT_EQ(Nombre_Archivo_XRT(TFecha::Desde(2024, 12, 31), 42), QStringLiteral("XRT3112042.TXT"));
  // A number above 999 is not cut, so the name grows by one character.
  EXPECT_EQ(Nombre_Archivo_XRT(TFecha::Desde(2024, 12, 31), 1000), QStringLiteral("XRT31121000.TXT"));
}
