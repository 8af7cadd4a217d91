/*
 * Does date arithmetic, 30/360 day counts and walks over the business days of a geographic
 * division. The public walks choose a direction, a starting offset and a holiday source, then pass
 * them to Camina_A_Dia_Habil or Mueve_Dias_Habiles. Those ask a TDias_Habiles built for that one
 * walk, which rules out weekends and then looks for holidays in memory or through
 * TFeriados_Division, a cache of database holidays that lasts as long as the walk. A walk that
 * finds no business day shows a message and returns the date it was given.
 */
#include "Calendario.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Mensajes.h"
#include "Valores.h"

namespace {
struct TDMA {
  int d, m, a;
};
TDMA Partes(TFecha f) {
  const QDate q = f.A_QDate();
  return {q.day(), q.month(), q.year()};
}

TFecha Mueve_Dias(TFecha dFecha, double fDias, int iPaso) {
  // Whole steps: a fractional count is rounded up, zero or less changes nothing.
  const double pasos = fDias > 0 ? std::ceil(fDias) : 0;
  // The count added is whole, so any time of day in the date stays: 1.2 days with step -1 goes
  // back two days.
  return TFecha(dFecha.Dias() + iPaso * pasos);
}
}  // namespace

TFecha Suma_Dias(TFecha dFecha, double fDias) { return Mueve_Dias(dFecha, fDias, 1); }
TFecha Resta_Dias(TFecha dFecha, double fDias) { return Mueve_Dias(dFecha, fDias, -1); }

// Leap years are taken into account; a month outside 1 to 12 gives 0, as QDate does for an invalid
// date.
int Dias_Del_Mes(int iMes, int iAno) { return QDate(iAno, iMes, 1).daysInMonth(); }

int Dias_360(bool bEuropeo, TFecha dInicio, TFecha dFin) {
  // Times of day are left out, so two moments of the same day give 0.
  if (dFin.Solo_Fecha() <= dInicio.Solo_Fecha()) return 0;
  auto [d1, m1, a1] = Partes(dInicio);
  auto [d2, m2, a2] = Partes(dFin);
  if (bEuropeo) {
    // European rule: a 31 becomes a 30 at either end, and the end of February keeps its own day
    // number.
    if (d1 == 31) d1 = 30;
    if (d2 == 31) d2 = 30;
  } else {
    // The last day of any month counts as 30, February included: 28 February of a common year to
    // 31 March gives 30 days here and 32 by the European rule.
    if (d1 == Dias_Del_Mes(m1, a1)) d1 = 30;
    if (d2 == 31) {
      if (d1 >= 30) {
        d2 = 30;
      } else {
        // With a start before the 30th, an end on the 31st becomes the 1st of the next month: 15
        // January to 31 March is 30 * 3 + (1 - 15) = 76 days, against 75 by the European rule.
        // From December the month wraps into the next year.
        d2 = 1;
        if (++m2 > 12) {
          m2 = 1;
          ++a2;
        }
      }
    }
  }
  return 360 * (a2 - a1) + 30 * (m2 - m1) + (d2 - d1);
}

TFecha Primer_Dia_Mes(TFecha dFecha) {
  const QDate q = dFecha.A_QDate();
  return TFecha::Desde(QDate(q.year(), q.month(), 1));
}

TFecha Ultimo_Dia_Mes(TFecha dFecha) {
  const QDate q = dFecha.A_QDate();
  return TFecha::Desde(QDate(q.year(), q.month(), q.daysInMonth()));
}

void Diferencia_Fechas(TFecha dFecha1, TFecha dFecha2, int& iDias, int& iMeses, int& iAnos) {
  // The borrowing below expects the earlier date first; the swap makes the result the same in
  // either order.
  if (dFecha2 < dFecha1) std::swap(dFecha1, dFecha2);
  auto [d1, m1, a1] = Partes(dFecha1);
  auto [d2, m2, a2] = Partes(dFecha2);
  // Too few days in the later date: one month is borrowed, with the length of the month before it.
  // From 20 January to 5 March of a common year, March becomes February, 5 becomes 33, and the
  // result is 1 month and 13 days.
  if (d2 < d1) {
    if (--m2 < 1) {
      m2 = 12;
      --a2;
    }
    d2 += Dias_Del_Mes(m2, a2);
  }
  iDias = d2 - d1;
  // This test must follow the day borrowing, which may have lowered the month. From 20 November to
  // 5 February the borrowed month is January, then 13, which leaves 2 months, 16 days and no
  // years.
  if (m2 < m1) {
    m2 += 12;
    --a2;
  }
  iMeses = m2 - m1;
  iAnos = a2 - a1;
}

double Meses_Fraccion(TFecha dFecha1, TFecha dFecha2) {
  int dias = 0, meses = 0, anos = 0;
  Diferencia_Fechas(dFecha1, dFecha2, dias, meses, anos);
  // Leftover days weigh by bands: 0 or 1 nothing, 2 to 6 a quarter, 7 to 14 a half, 15 to 20 three
  // quarters, 21 or more a whole month. One year, 2 months and 16 days give 14.75. Negative days,
  // possible after a short month, add nothing.
  double fraccion = 0;
  if (dias >= 21)
    fraccion = 1;
  else if (dias >= 15)
    fraccion = 0.75;
  else if (dias >= 7)
    fraccion = 0.5;
  else if (dias >= 2)
    fraccion = 0.25;
  return 12.0 * anos + meses + fraccion;
}

bool Es_Fecha_Valida(const QString& sFecha) {
  // Only the program's format "dd/MM/yyyy": no time of day, no one-digit day or month.
  static constexpr char kForma[] = "99/99/9999";
  const QString t = sFecha.trimmed();
  // sizeof counts the closing null of the form, hence the minus one: the text must have exactly 10
  // characters.
  if (t.size() != sizeof kForma - 1) return false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const bool bien =
        kForma[i] == '/' ? t[i] == QLatin1Char('/') : t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9');
    if (!bien) return false;
  }
  bool ok = false;
  const TFecha f = TFecha::Desde_Texto(t, &ok);
  // The form lets through days such as 31/02, so the conversion has the last word.
  return ok && !f.Es_Nula();
}

TFecha Solo_Fecha(TFecha dFecha) { return dFecha.Solo_Fecha(); }

// QDate numbers the days from Monday 1 to Sunday 7, so 6 and 7 are the weekend.
bool Es_Fin_De_Semana(TFecha dFecha) { return dFecha.A_QDate().dayOfWeek() >= 6; }

// ---- Business days ----

namespace {
// Where a walk takes its holidays from; Segun_Modo is settled when TDias_Habiles is built, by
// sValoriza_Memoria.
enum class TFuente { Base_Datos, Memoria, Segun_Modo };

// floor drops the time of day downwards for negative day numbers too, where a plain cast would
// move them to the next day.
int Numero_Dia(TFecha dFecha) { return static_cast<int>(std::floor(dFecha.Dias())); }

// The database holidays of a division and of every division above it, read a stretch of days
// at a time: one statement covers the stretch, and a walk that leaves it reads the next one,
// twice as long each time. The chain of divisions follows the same rules as
// Es_Feriado_Division.
class TFeriados_Division {
 public:
  // The minimum of 7 matters because the stretch grows by doubling: a stretch of 0 would stay 0
  // and cost one statement per day.
  TFeriados_Division(const QString& sDivision, int iTramo) : division_(sDivision), tramo_(std::max(iTramo, 7)) {}

  // The days read form one unbroken interval from desde_ to hasta_. The first read goes both ways
  // from the date, later ones extend one end up to the date asked at least. With a stretch of 31,
  // day 1000 reads 969 to 1031; day 1032 then reads 1032 to 1093, the stretch being 62 by now.
  bool Es_Feriado(TFecha dFecha) {
    if (!cadena_leida_) Lee_Cadena();
    if (cadena_.isEmpty()) return false;
    const int dia = Numero_Dia(dFecha);
    if (!leido_) {
      Lee(dia - tramo_, dia + tramo_);
    } else if (dia > hasta_) {
      Lee(hasta_ + 1, std::max(dia, hasta_ + tramo_));
    } else if (dia < desde_) {
      Lee(std::min(dia, desde_ - tramo_), desde_ - 1);
    }
    return dias_.contains(dia);
  }

 private:
  void Lee_Cadena() {
    // Set before the climb, so that a cyclic hierarchy is reported once per walk and not for each
    // date. The codes met until then stay in the chain and their holidays still count.
    cadena_leida_ = true;
    QString codigo = division_.trimmed();
    if (codigo.isEmpty()) return;
    for (int nivel = 0;; ++nivel) {
      if (nivel >= iMaximo_Niveles_Geo) {
        Avisa_Jerarquia_Geografica_Ciclica(division_);
        return;
      }
      if (!cadena_.contains(codigo)) cadena_ << codigo;
      // The call replaces codigo with the division above it; false means there is none and the
      // chain is complete.
      if (!Division_Geografica_Padre(codigo)) return;
    }
  }

  // The holidays of the days from desde to hasta (both included) join those already read.
  void Lee(int desde, int hasta) {
    const int ano_desde = TFecha(desde).A_QDate().year();
    const int ano_hasta = TFecha(hasta).A_QDate().year();
    // The list of divisions is padded to a multiple of four, so that chains of similar length
    // share one statement text and its prepared form.
    const qsizetype marcas = (cadena_.size() + 3) / 4 * 4;
    QStringList nombres;
    for (qsizetype i = 0; i < marcas; ++i) nombres << QStringLiteral(":Division") + QString::number(i);
    const QString en =
        QStringLiteral("WHERE Codigo_Division IN (") + nombres.join(QStringLiteral(", ")) + QLatin1Char(')');
    TQuery& q = Comun().Qry_Feriados_Rango;
    // The query object is shared between walks. Only its middle line varies, so comparing that
    // line is enough to know whether the text can stay.
    if (q.SQL.Lineas().size() != 3 || q.SQL.Lineas().at(1) != en) {
      q.SQL.Clear();
      q.SQL.Add(QStringLiteral("SELECT Ano_Feriado, Mes_Feriado, Dia_Feriado FROM KX_SYS_FERIADOS"));
      q.SQL.Add(en);
      q.SQL.Add(QStringLiteral("AND (Ano_Feriado = 0 OR (Ano_Feriado >= :Ano_Desde AND Ano_Feriado <= :Ano_Hasta))"));
    }
    // Surplus marks repeat the last code, which changes nothing in an IN list: A, B, C is bound as
    // A, B, C, C. This needs a chain that is not empty, which Es_Feriado checks before reading.
    for (qsizetype i = 0; i < marcas; ++i)
      q.ParamByName(nombres[i].mid(1)).AsString(cadena_[std::min(i, cadena_.size() - 1)]);
    q.ParamByName(QStringLiteral("Ano_Desde")).AsInteger(ano_desde);
    q.ParamByName(QStringLiteral("Ano_Hasta")).AsInteger(ano_hasta);
    q.Open();
    const int iAno = q.Indice_Campo(QStringLiteral("Ano_Feriado"));
    const int iMes = q.Indice_Campo(QStringLiteral("Mes_Feriado"));
    const int iDia = q.Indice_Campo(QStringLiteral("Dia_Feriado"));
    // Adds one holiday if it exists in that year and falls in the stretch. A yearly 29 February is
    // dropped in common years, and since the statement selects whole years, days outside the
    // stretch come back too and are left to the read that covers them.
    const auto agrega = [&](int ano, int mes, int dia) {
      const QDate fecha(ano, mes, dia);
      if (!fecha.isValid()) return;
      const int n = Numero_Dia(TFecha::Desde(fecha));
      if (n >= desde && n <= hasta) dias_.insert(n);
    };
    for (int fila = 0; fila < q.RecordCount(); ++fila) {
      const int ano = static_cast<int>(Valor_Entero(q.Valor(fila, iAno)));
      const int mes = static_cast<int>(Valor_Entero(q.Valor(fila, iMes)));
      const int dia = static_cast<int>(Valor_Entero(q.Valor(fila, iDia)));
      // Year 0 marks a holiday of every year, so it is entered once for each year the stretch
      // touches.
      if (ano == 0)
        for (int a = ano_desde; a <= ano_hasta; ++a) agrega(a, mes, dia);
      else
        agrega(ano, mes, dia);
    }
    q.Close();
    // The first read sets the limits, since the initial ones stand for no days at all; later reads
    // can only widen them.
    desde_ = leido_ ? std::min(desde_, desde) : desde;
    hasta_ = leido_ ? std::max(hasta_, hasta) : hasta;
    leido_ = true;
    tramo_ *= 2;
  }

  QString division_;
  int tramo_;
  bool cadena_leida_ = false;
  QStringList cadena_;
  bool leido_ = false;
  int desde_ = 0, hasta_ = -1;
  QSet<int> dias_;
};

// Business days of one division for one walk, with the holidays from the source chosen.
class TDias_Habiles {
 public:
  // iTramo: about how many days the walk is expected to cover.
  TDias_Habiles(const QString& sDivision, TFuente fuente, int iTramo)
      : division_(sDivision),
        memoria_(fuente == TFuente::Memoria ||
                 (fuente == TFuente::Segun_Modo && sValoriza_Memoria == QLatin1String("SI"))),
        base_(sDivision, iTramo) {}

  // The weekend test goes first because it needs no holiday lookup. In memory mode base_ is never
  // asked, so it runs no statement.
  bool Es_Habil(TFecha dFecha) {
    if (Es_Fin_De_Semana(dFecha)) return false;
    return memoria_ ? !Es_Feriado_Division_Mem(division_, dFecha) : !base_.Es_Feriado(dFecha);
  }

 private:
  QString division_;
  bool memoria_;
  TFeriados_Division base_;
};

void Avisa_Sin_Dia_Habil(const QString& sDivision, TFecha dFecha) {
  Mensaje_Opciones(QStringLiteral("No se encontró día hábil en ") + QString::number(iMaximo_Dias_Sin_Habil) +
                       QStringLiteral(" días a partir del ") + dFecha.Texto() + QStringLiteral("\nDivisión: ") +
                       sDivision.trimmed() + QStringLiteral("\nRevise la definición de feriados"),
                   QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
}

// Days a walk to the next business day is expected to cover.
constexpr int iTramo_Camino = 31;

// The first business day from iDesde days after the date on, stepping by iPaso. A walk that
// gives up returns the date it was given.
TFecha Camina_A_Dia_Habil(const QString& sDivision, TFecha dFecha, int iDesde, int iPaso, TFuente fuente) {
  TDias_Habiles habiles(sDivision, fuente, iTramo_Camino);
  // iDesde decides whether the date itself may be the answer: with 0 a business day is returned
  // unchanged, with -1 the walk starts on the day before.
  TFecha dia = dFecha.Suma_Dias(iDesde);
  for (int pasos = 0; !habiles.Es_Habil(dia); ++pasos) {
    if (pasos >= iMaximo_Dias_Sin_Habil) {
      Avisa_Sin_Dia_Habil(sDivision, dFecha);
      return dFecha;
    }
    dia = dia.Suma_Dias(iPaso);
  }
  return dia;
}

TFecha Mueve_Dias_Habiles(const QString& sDivision, TFecha dFecha, double fDias, int iPaso, TFuente fuente) {
  // A fraction counts as a whole business day: 2.5 asks for 3. Zero or less returns the date
  // untouched, even when it is not a business day.
  int restantes = fDias > 0 ? static_cast<int>(std::ceil(fDias)) : 0;
  if (restantes == 0) return dFecha;
  // Five business days a week, and some holidays.
  TDias_Habiles habiles(sDivision, fuente, restantes * 7 / 5 + iTramo_Camino);
  TFecha dia = dFecha;
  // Counts the days in a row without a business day and starts again at each one found, so the
  // limit applies to a gap and not to the length of the walk.
  int seguidos = 0;
  while (restantes > 0) {
    dia = dia.Suma_Dias(iPaso);
    if (habiles.Es_Habil(dia)) {
      --restantes;
      seguidos = 0;
    } else if (++seguidos >= iMaximo_Dias_Sin_Habil) {
      Avisa_Sin_Dia_Habil(sDivision, dFecha);
      return dFecha;
    }
  }
  return dia;
}
}  // namespace

// Climbs from the division to those above it with one statement per level, and stops at the first
// level that has the holiday. The query is shared, so it is closed before each new level.
bool Es_Feriado_Division(const QString& sDivision, TFecha dFecha) {
  QString codigo = sDivision.trimmed();
  if (codigo.isEmpty()) return false;
  const QDate d = dFecha.A_QDate();
  TQuery& q = Comun().Qry_Feriado;
  for (int nivel = 0;; ++nivel) {
    if (nivel >= iMaximo_Niveles_Geo) {
      Avisa_Jerarquia_Geografica_Ciclica(sDivision);
      return false;
    }
    q.ParamByName(QStringLiteral("Ano")).AsInteger(d.year());
    q.ParamByName(QStringLiteral("Mes")).AsInteger(d.month());
    q.ParamByName(QStringLiteral("Dia")).AsInteger(d.day());
    q.ParamByName(QStringLiteral("Codigo_Division")).AsString(codigo);
    q.Open();
    const bool feriado = !q.Eof() && q.FieldByName(QStringLiteral("Codigo_Division")).AsString().trimmed() == codigo;
    q.Close();
    if (feriado) return true;
    if (!Division_Geografica_Padre(codigo)) return false;
  }
}

// The walk starts on the date itself, so a business day is its own result; a Saturday gives Monday
// when that is no holiday.
TFecha Dia_Habil_Siguiente(const QString& sDivision, TFecha dFecha) {
  return Camina_A_Dia_Habil(sDivision, dFecha, 0, 1, TFuente::Segun_Modo);
}

// Starts one day back, so the date itself is returned only when the walk gives up.
TFecha Dia_Habil_Anterior(const QString& sDivision, TFecha dFecha) {
  return Camina_A_Dia_Habil(sDivision, dFecha, -1, -1, TFuente::Segun_Modo);
}

TFecha Ajusta_Dia_Habil(const QString& sDivision, const QString& sDireccion, TFecha dFecha) {
  return Camina_A_Dia_Habil(sDivision, dFecha, 0, sDireccion == QLatin1String("-") ? -1 : 1, TFuente::Segun_Modo);
}

TFecha Suma_Dias_Habiles(const QString& sDivision, TFecha dFecha, double fDias) {
  return Mueve_Dias_Habiles(sDivision, dFecha, fDias, 1, TFuente::Base_Datos);
}

TFecha Resta_Dias_Habiles(const QString& sDivision, TFecha dFecha, double fDias) {
  return Mueve_Dias_Habiles(sDivision, dFecha, fDias, -1, TFuente::Memoria);
}

int Dias_Habiles_Entre(const QString& sDivision, TFecha dInicio, TFecha dFin) {
  int habiles = 0;
  TDias_Habiles calendario(sDivision, TFuente::Memoria, 0);
  // The start day is not counted and the end day is: from a Friday to the next Monday gives 1 when
  // Monday is no holiday.
  for (TFecha dia = dInicio.Solo_Fecha().Suma_Dias(1); dia <= dFin.Solo_Fecha(); dia = dia.Suma_Dias(1))
    if (calendario.Es_Habil(dia)) ++habiles;
  return habiles;
}
