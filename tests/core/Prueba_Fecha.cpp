/*
 * Checks TFecha, a date and time counted in days from 30/12/1899, with the time of day as a
 * fraction, so that zero also serves as "no date". Its texts come in two forms: the stored one,
 * year first, which sorts by date, and the program's own, day first. Both readers take an optional
 * flag and give the null date when the text is no date. The reads and writes are checked against
 * each other and against Qt's formatting. The last two tests change the time zone of the whole
 * process and must put it back before they end.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <ctime>

#include "Fecha.h"

// Checked in both directions, from date to count and back; the day before the origin is -1, not an
// error.
TEST(Fecha, CuentaDiasDesdeElOrigen) {
  struct Caso {
    QDate fecha;
    double dias;
  };
  const Caso casos[] = {{QDate(1899, 12, 30), 0},   {QDate(1899, 12, 31), 1},     {QDate(1900, 1, 1), 2},
                        {QDate(2000, 1, 1), 36526}, {QDate(2026, 12, 15), 46371}, {QDate(1899, 12, 29), -1}};
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(TFecha::Desde(c.fecha).Dias(), c.dias) << c.fecha.toString().toStdString();
    EXPECT_EQ(TFecha(c.dias).A_QDate(), c.fecha);
  }
}

// An invalid QDate becomes the same zero, so a genuine 30/12/1899 cannot be told from no date by
// its value.
TEST(Fecha, LaFechaCeroEsSinFecha) {
  EXPECT_TRUE(Fecha_Nula.Es_Nula());
  EXPECT_EQ(Fecha_Nula.Texto(), "30/12/1899");
  EXPECT_TRUE(TFecha::Desde(QDate()).Es_Nula());
  EXPECT_FALSE(TFecha::Desde(2026, 1, 1).Es_Nula());
}

// 18:00 is 18/24 = 0.75 of a day, which a double holds exactly. The date-time text shows the hour
// only when there is one: at midnight it is the date alone.
TEST(Fecha, HoraDelDiaComoFraccion) {
  const QDateTime dt(QDate(2026, 3, 31), QTime(18, 0, 0));
  const TFecha f = TFecha::Desde(dt);
  EXPECT_DOUBLE_EQ(f.Dias() - f.Solo_Fecha().Dias(), 0.75);
  EXPECT_EQ(f.A_QDateTime_Sin_Zona(), QDateTime(dt.date(), dt.time(), Qt::UTC));
  EXPECT_EQ(f.Texto(), "31/03/2026");
  EXPECT_EQ(f.Texto_Fecha_Hora(), "31/03/2026 18:00:00");
  EXPECT_EQ(f.Solo_Fecha().Texto_Fecha_Hora(), "31/03/2026");
}

TEST(Fecha, FormaAlmacenadaIdaYVuelta) {
  const TFecha f = TFecha::Desde(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7, 123)));
  EXPECT_EQ(f.Texto_Almacen(), "2026-12-15 09:05:07.123");
  bool ok = false;
  // The texts are compared, not the doubles: a time such as 09:05:07.123 has no exact binary
  // fraction, and what must survive is the millisecond.
  EXPECT_EQ(TFecha::Desde_Texto_Almacen(f.Texto_Almacen(), &ok).Texto_Almacen(), f.Texto_Almacen());
  EXPECT_TRUE(ok);
  EXPECT_EQ(TFecha::Desde_Texto_Almacen("2026-12-15").Texto_Almacen(), "2026-12-15 00:00:00.000");
  TFecha::Desde_Texto_Almacen("15/12/2026", &ok);
  EXPECT_FALSE(ok);
  // Text order is date order in the stored form.
  EXPECT_LT(TFecha::Desde(2026, 2, 1).Texto_Almacen(), TFecha::Desde(2026, 10, 1).Texto_Almacen());
}

// Dates written again and again, more of them than are kept between writes, in turns: each one
// gets its own text.
TEST(Fecha, FormaAlmacenadaDeFechasQueSeRepiten) {
  const QDateTime base(QDate(2024, 2, 27), QTime(23, 59, 59, 999), Qt::UTC);
  for (int i = 0; i < 60; ++i) {
    // i * 7 % 11 runs through 0, 7, 3, 10 and so on, so eleven different moments come back in the
    // same turns, over five times in 60 rounds. Each step is an hour and a millisecond: step 0
    // stays on 27 February at 23:59:59.999 and step 1 is 28 February at 01:00:00.000. Counting in
    // UTC keeps clock changes out of the sums.
    const QDateTime dt = base.addMSecs(qint64(i * 7 % 11) * 3600001);
    const TFecha f = TFecha::Desde(QDateTime(dt.date(), dt.time()));
    EXPECT_EQ(f.Texto_Almacen(), dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))) << i;
    char texto[TFecha::kLargo_Texto_Almacen];
    // Escribe_Texto_Almacen returns the length written, which bounds the view, so the buffer needs
    // no closing zero.
    EXPECT_EQ(QLatin1String(texto, f.Escribe_Texto_Almacen(texto)), f.Texto_Almacen()) << i;
  }
}

TEST(Fecha, LeeElFormatoDelPrograma) {
  bool ok = false;
  EXPECT_EQ(TFecha::Desde_Texto("05/01/2026", &ok), TFecha::Desde(2026, 1, 5));
  EXPECT_TRUE(ok);
  // A day past the end of the month is refused, not carried over into March.
  EXPECT_TRUE(TFecha::Desde_Texto("31/02/2026", &ok).Es_Nula());
  EXPECT_FALSE(ok);
}

// The stored form wants two-digit months and days, may omit the seconds or the whole time, and
// takes decimals as a fraction: ".5" is 500 ms, and four digits are refused. The day-first form
// accepts "5/1/2026" but wants a four-digit year and takes no milliseconds. Both ignore blanks
// around the text.
TEST(Fecha, LecturasDeFormatoFijo) {
  struct Caso {
    const char* texto;
    bool almacen;        // read as the stored form, else as "dd/MM/yyyy"
    const char* espera;  // the stored form read, or nullptr when it is no date
  };
  const Caso casos[] = {
      {"2026-12-15 09:05:07.123", true, "2026-12-15 09:05:07.123"},
      {"2026-12-15 09:05:07", true, "2026-12-15 09:05:07.000"},
      {"2026-12-15 09:05:07.5", true, "2026-12-15 09:05:07.500"},
      {"2026-12-15 09:05", true, "2026-12-15 09:05:00.000"},
      {"2026-12-15T09:05:07", true, "2026-12-15 09:05:07.000"},
      {"2026-12-15", true, "2026-12-15 00:00:00.000"},
      {" 2026-12-15 ", true, "2026-12-15 00:00:00.000"},
      {"2024-02-29", true, "2024-02-29 00:00:00.000"},
      {"1899-12-30", true, "1899-12-30 00:00:00.000"},
      {"2026-02-30", true, nullptr},
      {"2025-02-29", true, nullptr},
      {"2026-13-01", true, nullptr},
      {"2026-00-10", true, nullptr},
      {"2026-1-5", true, nullptr},
      {"2026-12-15 24:00:00", true, nullptr},
      {"2026-12-15 10:60:00", true, nullptr},
      {"2026-12-15 10:30:61", true, nullptr},
      {"2026-12-15 10:30:00.1234", true, nullptr},
      {"2026-12-15 x", true, nullptr},
      {"2026-12-15 10", true, nullptr},
      {"15/12/2026", true, nullptr},
      {"", true, nullptr},
      {"05/01/2026", false, "2026-01-05 00:00:00.000"},
      {"5/1/2026", false, "2026-01-05 00:00:00.000"},
      {"31/12/1999 23:59:59", false, "1999-12-31 23:59:59.000"},
      {"31/12/1999 23:59", false, "1999-12-31 23:59:00.000"},
      {" 29/02/2024 ", false, "2024-02-29 00:00:00.000"},
      {"30/02/2026", false, nullptr},
      {"29/02/2025", false, nullptr},
      {"05/13/2026", false, nullptr},
      {"05/01/26", false, nullptr},
      {"005/01/2026", false, nullptr},
      {"05-01-2026", false, nullptr},
      {"05/01/2026 25:00:00", false, nullptr},
      {"05/01/2026 10:00:00.123", false, nullptr},
      {"2026-01-05", false, nullptr},
  };
  for (const Caso& c : casos) {
    // Starts as the opposite of the expected answer, so a reader that never sets the flag fails.
    // The flag is what tells a valid "1899-12-30" from a refused text, since both give the null
    // date.
    bool ok = !c.espera;
    const TFecha f = c.almacen ? TFecha::Desde_Texto_Almacen(c.texto, &ok) : TFecha::Desde_Texto(c.texto, &ok);
    EXPECT_EQ(ok, c.espera != nullptr) << c.texto;
    if (c.espera)
      EXPECT_EQ(f.Texto_Almacen(), c.espera) << c.texto;
    else
      EXPECT_TRUE(f.Es_Nula()) << c.texto;
  }
}

TEST(Fecha, TextosDeCadaDiaComoLosDeQt) {
  // Every day of two centuries, with a time, against Qt's own formatting.
  const QDate desde(1900, 1, 1), hasta(2100, 12, 31);
  for (QDate d = desde; d <= hasta; d = d.addDays(1)) {
    // Half a day and one second make 12:00:01, whose fraction is not exact in binary, so each day
    // also tests the rounding.
    const TFecha f = TFecha::Desde(d).Suma_Dias(0.5 + 1.0 / 86400);
    // ASSERT stops at the first wrong day; EXPECT could repeat the failure for over 73,000 of
    // them.
    ASSERT_EQ(f.Texto(), d.toString("dd/MM/yyyy"));
    ASSERT_EQ(f.Texto_Fecha_Hora(), d.toString("dd/MM/yyyy") + " 12:00:01");
    ASSERT_EQ(f.Texto_Almacen(), d.toString("yyyy-MM-dd") + " 12:00:01.000");
    bool ok = false;
    // The tolerance, 1e-9 of a day, is about 0.09 ms, below the millisecond that the text keeps.
    ASSERT_NEAR(TFecha::Desde_Texto_Almacen(f.Texto_Almacen(), &ok).Dias(), f.Dias(), 1e-9);
    ASSERT_TRUE(ok);
    ASSERT_EQ(TFecha::Desde_Texto(f.Texto_Fecha_Hora()).Texto_Almacen(), f.Texto_Almacen());
  }
}

TEST(Fecha, NoDependeDeLaZonaHoraria) {
  // Santiago moved its clocks from 00:00 to 01:00 on 2022-09-11: that midnight does not exist
  // in local time, yet the date and its texts stay as stored.
  const QByteArray antes = qgetenv("TZ");
  qputenv("TZ", "America/Santiago");
  // The C library takes up the new TZ here; the same call is needed after the old value is
  // restored.
  tzset();
  const TFecha f = TFecha::Desde_Texto_Almacen("2022-09-11 00:00:00.000");
  EXPECT_EQ(f, TFecha::Desde(2022, 9, 11));
  EXPECT_EQ(f.Texto_Fecha_Hora(), "11/09/2022");
  EXPECT_EQ(f.Texto_Almacen(), "2022-09-11 00:00:00.000");
  EXPECT_EQ(f.A_QDateTime_Sin_Zona().date(), QDate(2022, 9, 11));
  EXPECT_EQ(f.A_QDateTime_Sin_Zona().time(), QTime(0, 0));
  EXPECT_EQ(TFecha::Desde(f.A_QDateTime_Sin_Zona()), f);
  // A null value means TZ was not set, which differs from set but empty. The checks above are
  // EXPECTs, so a failure still reaches this restore.
  if (antes.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", antes);
  tzset();
}

TEST(Fecha, AhoraEsLaHoraLocal) {
  // The clock's local time, in the zone of the machine and in Santiago and Tokyo.
  const QByteArray antes = qgetenv("TZ");
  // The empty name leaves TZ untouched, for the machine's own zone.
  for (const char* zona : {"", "America/Santiago", "Asia/Tokyo"}) {
    if (*zona) qputenv("TZ", zona);
    tzset();
    // The zone is looked up once a second: a change shows from the next one.
    const qint64 segundo = QDateTime::currentMSecsSinceEpoch() / 1000;
    while (QDateTime::currentMSecsSinceEpoch() / 1000 == segundo) QThread::msleep(5);
    // Ahora() is read between two readings of Qt's clock and must fall between them, give or take
    // 1.5 seconds. A wrong zone would be off by far more.
    const TFecha antes_de = TFecha::Desde(QDateTime::currentDateTime());
    const TFecha ahora = TFecha::Ahora();
    const TFecha despues = TFecha::Desde(QDateTime::currentDateTime());
    EXPECT_LE(antes_de.Dias() - 1.5 / 86400, ahora.Dias()) << zona;
    EXPECT_LE(ahora.Dias(), despues.Dias() + 1.5 / 86400) << zona;
  }
  if (antes.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", antes);
  tzset();
}
