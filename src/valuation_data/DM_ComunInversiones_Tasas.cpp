// Day counts, month arithmetic, interest factors, rate conversions, base-rate definitions,
// price projections and date treatments of the common investment module.
#include <QDate>
#include <cmath>

#include "Calendario.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Fechas_RX.h"
#include "Formato_Numero.h"
#include "Instancia.h"
#include "Mensajes.h"
#include "Redondeo.h"
#include "Tabla_Mem_Desarr.h"

// The treatment that Tratamiento_Fecha_Inversiones applies. It must be filled before that call,
// since the function takes the definition from here and not from the code it receives.
TReg_Tratam Reg_Tratam;

namespace {

// Month lengths by month 1 to 12; February counts 28 days in every year.
constexpr int kDias_Mes[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct TDMA {
  int dia, mes, anio;
};
// One conversion from the day number for the three parts.
TDMA Partes(TFecha f) {
  TDMA p{};
  f.A_QDate().getDate(&p.anio, &p.mes, &p.dia);
  return p;
}

// Chooses between the in-memory readers and the database ones; any value other than exactly "SI"
// means the database.
bool Modo_Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

}  // namespace

// ---- Day counts and month arithmetic ----

int Dias_Meses(quint16 iDespues_De, quint16 iHasta, bool bCalendario) {
  int dias = 0;
  // The first month is excluded and the last included: (0, 2) gives 59 days by calendar and 60
  // with 30-day months. The limit of 12 keeps the index inside the table.
  for (int m = iDespues_De + 1; m <= iHasta && m <= 12; ++m) dias += bCalendario ? kDias_Mes[m] : 30;
  return dias;
}

// The convention code picks the count. An end on or before the start gives 0, and so does an
// unknown code, so a 0 does not by itself mean equal dates.
double Calcula_Dias(const QString& sCodigo, const QString& sDivision, TFecha dInicio, TFecha dFin) {
  if (!(dFin > dInicio)) return 0;
  if (sCodigo == QLatin1String("EXACTOS")) return dFin.Dias() - dInicio.Dias();
  if (sCodigo == QLatin1String("360 E")) return Dias_360(true, dInicio, dFin);
  if (sCodigo == QLatin1String("360 US")) return Dias_360(false, dInicio, dFin);
  if (sCodigo == QLatin1String("HABILES")) return Dias_Habiles_Entre(sDivision, dInicio, dFin);
  auto [d1, m1, a1] = Partes(dInicio);
  auto [d2, m2, a2] = Partes(dFin);
  // 15 January to 31 March: the end becomes 1 April, so 30 * 3 + (1 - 15) = 76. From 30 January
  // the end becomes 30 March instead, which gives 60.
  if (sCodigo == QLatin1String("360 HP")) {
    if (d1 > 30) d1 = 30;
    if (d2 > 30) {
      if (d1 < 30) {
        d2 = 1;
        // An end on 31 December moves to 1 January, so the year must advance with the month.
        if (++m2 > 12) {
          m2 = 1;
          ++a2;
        }
      } else {
        d2 = 30;
      }
    }
    return 360.0 * (a2 - a1) + 30.0 * (m2 - m1) + (d2 - d1);
  }
  // Each date becomes its day number in a year of 365 days. 29 February gets 31 + 29 = 60, the
  // same as 1 March (59 + 1), so leap days add nothing to the count. For January the month sum is
  // empty.
  if (sCodigo == QLatin1String("DIAS 365")) {
    const int n1 = Dias_Meses(0, static_cast<quint16>(m1 - 1), true) + d1;
    const int n2 = Dias_Meses(0, static_cast<quint16>(m2 - 1), true) + d2;
    return 365.0 * (a2 - a1) + n2 - n1;
  }
  return 0;
}

// Gives the same interval in several measures: days under the convention, whole years plus
// remaining months, and a fraction in years. Years and months come from the calendar fields alone
// and ignore the day, so 31 January to 1 February counts as one month.
void Calcula_Dias_Base(const QString& sCodigo, const QString& sDivision, double& fDias, TFecha dInicio, TFecha dFin,
                       double& fAnos, double& fFraccion, double& fMeses) {
  const auto [d1, m1, a1] = Partes(dInicio);
  auto [d2, m2, a2] = Partes(dFin);
  fDias = Calcula_Dias(sCodigo, sDivision, dInicio, dFin);
  // Under "360 HP" an end on the 31st after a start before the 30th counts as the 1st of the
  // next month for the months as well.
  if (sCodigo == QLatin1String("360 HP") && d2 > 30 && d1 < 30 && ++m2 > 12) {
    // The month was already advanced inside the condition above; this block only handles the
    // passage from December to January.
    m2 = 1;
    ++a2;
  }
  int anos = a2 - a1, meses = m2 - m1;
  // Borrows a year so that the months stay between 0 and 11: November 2023 to February 2024 starts
  // as 1 year and -9 months and ends as 0 years and 3 months.
  if (meses < 0) {
    meses += 12;
    --anos;
  }
  // An end before the start would leave negative years; they are held at 0.
  if (anos < 0) anos = 0;
  fAnos = anos;
  fMeses = meses;
  // The fraction uses the actual days over an average year of 365.25, whatever convention sCodigo
  // names, so it need not agree with fDias.
  const double fraccion = (dFin.Dias() - dInicio.Dias()) / 365.25;
  fFraccion = fraccion != 0 ? Calcula_Redondeo(2, fraccion) : 0;
  if (!std::isfinite(fFraccion)) fFraccion = 0;
}

// Only the month and year of dFecha count; the day of the result comes from iDia, where 0 or a day
// beyond the month's length means the last day. November 2023 plus 15 months with day 0 gives 28
// February 2025.
TFecha Suma_Meses(quint16 iMeses, quint16 iDia, TFecha dFecha) {
  const auto [d, m, a] = Partes(dFecha);
  int anio = a + iMeses / 12, mes = m + iMeses % 12;
  // The remainder adds at most 11, so the month is at most 23 and one subtraction of 12 is enough.
  if (mes > 12) {
    mes -= 12;
    ++anio;
  }
  const int largo = Dias_Del_Mes(mes, anio);
  return TFecha::Desde(anio, mes, iDia == 0 || iDia > largo ? largo : iDia);
}

// The counts are signed, so negative ones move the date back; Mueve relies on this for treatments
// that go before the reference.
TFecha Incrementa_Fecha(TFecha dFecha, int iDias, int iMeses, int iAnos) {
  return TFecha(Plataforma::Incrementa_Fecha(dFecha.Dias(), iDias, iMeses, iAnos));
}

// ---- Interest factors and rate conversion ----

double Factor_Interes_Simple(double fTasa, double fBase_Porcentual, double fDias, double fDias_Base) {
  // With no day base there is no period to measure, and the answer is 0 rather than a neutral
  // factor of 1, so an amount multiplied by it vanishes. Otherwise 6 percent for 90 days of 360
  // gives 1 + 0.06 * 90 / 360 = 1.015.
  if (fDias_Base == 0) return 0;
  if (fBase_Porcentual == 0) fBase_Porcentual = 100;
  return 1 + fTasa / fBase_Porcentual * fDias / fDias_Base;
}

double Factor_Interes_Compuesto(double fTasa, double fBase_Porcentual, double fDias, double fDias_Base) {
  if (fDias_Base == 0) return 0;
  if (fBase_Porcentual == 0) fBase_Porcentual = 100;
  // The period is the exponent: 6 percent for 180 days of 360 gives 1.06 to the power 0.5, about
  // 1.0296. A rate below -100 percent makes the base negative, and a fractional exponent then
  // yields no number.
  const double f = std::pow(1 + fTasa / fBase_Porcentual, fDias / fDias_Base);
  if (std::isfinite(f)) return f;
  // The user sees the inputs that produced no finite factor, and the caller receives 0, the same
  // answer as for a missing day base.
  Mensaje_Botones(QStringLiteral("Operacion no permitida\nTasa     : ") + Float_A_Texto(fTasa) +
                      QStringLiteral("\nDias     : ") + Float_A_Texto(fDias) + QStringLiteral("\nDias Base: ") +
                      Float_A_Texto(fDias_Base) + QStringLiteral("\nCheque los rangos de tasa definidos"),
                  QStringLiteral("Calculo de Interes Compuesto"), TTipoDialogo::Error, TBoton::Aceptar,
                  {TBoton::Aceptar});
  return 0;
}

// Works in up to two steps: a nominal rate ("N") becomes an effective annual one, then the
// effective rate becomes one payable at period end ("V") or in advance ("A"). fTasa is both input
// and output and is written only at the end, so a failure leaves it as it was.
void Convierte_Tasa_Periodo(const QString& sTipo_Origen, const QString& sAnualidad_Origen, const QString& sTipo_Destino,
                            double fPeriodo_Origen, double fBase_Origen, double fPeriodo_Destino,
                            const QString& sAnualidad_Destino, double fBase_Destino, double& fTasa, QString& sTitulo,
                            QString& sMensaje, bool& bOk) {
  bOk = true;
  // A rate of origin "V" is returned unchanged with bOk true, whatever the destination is.
  if (sAnualidad_Origen == QLatin1String("V")) return;
  if (sTipo_Origen == sTipo_Destino && fPeriodo_Origen == fPeriodo_Destino && sAnualidad_Origen == sAnualidad_Destino)
    return;
  const bool convierte_destino = sAnualidad_Destino == QLatin1String("V") || sAnualidad_Destino == QLatin1String("A");
  const bool nominal = sTipo_Origen == QLatin1String("N");
  // The divisors of the steps that run: no conversion answers through a zero period or base.
  if ((nominal || convierte_destino) && fBase_Origen == 0) {
    sTitulo = QStringLiteral("Convierte Tasa Periodo");
    sMensaje = QStringLiteral("Base porcentual de origen no puede ser igual a 0");
    bOk = false;
    return;
  }
  if ((nominal && fPeriodo_Origen == 0) || (convierte_destino && fPeriodo_Destino == 0)) {
    sTitulo = QStringLiteral("Convierte Tasa Periodo");
    sMensaje = QStringLiteral("Periodo de pago no puede ser igual a 0");
    bOk = false;
    return;
  }
  double tasa = fTasa;
  if (nominal) {
    // The nominal rate is treated as paid in advance, m times a year. With 10 percent, base 100
    // and a period of 6 months, m is 2, d is 0.05 and the effective rate is (0.95 ^ -2 - 1) * 100,
    // about 10.80.
    const double m = 12 / fPeriodo_Origen;
    const double d = tasa / fBase_Origen / m;
    tasa = (std::pow(1 - d, -m) - 1) * fBase_Origen;
  }
  if (convierte_destino) {
    // From an effective 10.80 and a period of 6 months, k is 2: "V" gives about 10.53 and "A"
    // gives 10 again, undoing the step above. Any other destination skips this block and keeps the
    // rate on the origin's percentage base.
    const double k = 12 / fPeriodo_Destino;
    tasa = sAnualidad_Destino == QLatin1String("V")
               ? (std::pow(1 + tasa / fBase_Origen, 1 / k) - 1) * k * fBase_Destino
               : (1 - std::pow(1 + tasa / fBase_Origen, -1 / k)) * k * fBase_Destino;
  }
  fTasa = tasa;
}

// Changes a rate from one day base and interest type to another by way of the rate for a single
// day. "S" means simple interest; any other type is treated as compound. sTitulo is set on success
// too, so only bOk signals a failure.
void Conversion_Base_Tasa(int iDias_Base_Origen, const QString& sTipo_Interes_Origen, int iDias_Base_Destino,
                          double fTasa, const QString& sTipo_Interes_Destino, double& fResultado, QString& sTitulo,
                          QString& sMensaje, bool& bOk) {
  bOk = true;
  sTitulo = QStringLiteral("Conversión Base Tasa");
  // The function does not return here: the computation goes on in floating point, where dividing
  // by zero does not stop the program, and the last line turns the result into 0.
  if (iDias_Base_Origen == 0) {
    sMensaje = QStringLiteral("Se detecto definición de dias Base para tasa = 0");
    bOk = false;
  }
  const double origen = iDias_Base_Origen, destino = iDias_Base_Destino;
  const bool mismo_tipo = sTipo_Interes_Origen == sTipo_Interes_Destino;
  double r = 0;
  // Identical bases and types return the rate itself, without rounding errors from a round trip
  // through the daily rate.
  if (iDias_Base_Origen == iDias_Base_Destino && mismo_tipo) {
    r = fTasa;
  } else if (sTipo_Interes_Origen == QLatin1String("S")) {
    // The daily rate is a plain division. 0.5 for 30 days becomes 0.5 / 30 * 360 = 6 for 360 days
    // while it stays simple; a compound destination raises the daily factor to the destination
    // days.
    const double x = fTasa / origen;
    r = mismo_tipo ? x * destino : (std::pow(1 + x / 100, destino) - 1) * 100;
  } else {
    // The daily rate is the root of the whole factor: 12 percent for 360 days is about 0.0315 a
    // day, which gives about 0.949 for 30 days compounded and 0.945 as simple interest. A rate of
    // -100 has factor 0 and is fixed at -100 a day.
    const double x = 1 + fTasa / 100 == 0 ? -100 : (std::pow(1 + fTasa / 100, 1 / origen) - 1) * 100;
    r = mismo_tipo ? (std::pow(1 + x / 100, destino) - 1) * 100 : x * destino;
  }
  fResultado = std::isfinite(r) && iDias_Base_Origen != 0 ? r : 0;
}

// Finds the limit rate for an issuer, instrument and series, restates it in the terms of fTasa and
// tells whether fTasa crosses it. The restating takes two conversions, first by payment period and
// annuity, then by day base and interest type. On a failure fTasa_Limite may still hold the
// unconverted limit.
void Tasa_Equivalente_Limite(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                             const QString& sCod_Tasa, int iDias_Base, const QString& sTipo_Interes, TFecha dInicio,
                             TFecha dFin, double fTasa, TFecha& dVentana_Desde, TFecha& dVentana_Hasta,
                             int& iVigencia_Valor, double& fTasa_Limite, QString& sTitulo, QString& sMensaje,
                             bool& bCruza, bool& bOk) {
  bOk = true;
  bCruza = false;
  QString codigo_limite, operador;
  bool hallado = false;
  Desagio_Mem(sEmisor, sInstrumento, sSerie, dInicio, dFin, codigo_limite, fTasa_Limite, operador, dVentana_Desde,
              dVentana_Hasta, hallado);
  // Having no limit is a normal outcome: bOk stays true and bCruza false.
  if (!hallado) return;
  QString tipo_d, anualidad_d, tipo_o, anualidad_o;
  double periodo_d = 0, base_d = 0, periodo_o = 0, base_o = 0;
  // The definition of sCod_Tasa is the destination (suffix _d) and that of the limit's own code
  // the origin (suffix _o).
  Lee_Base_Conversion_Tasa(sCod_Tasa, tipo_d, periodo_d, anualidad_d, base_d, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  Lee_Base_Conversion_Tasa(codigo_limite, tipo_o, periodo_o, anualidad_o, base_o, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  Convierte_Tasa_Periodo(tipo_o, anualidad_o, tipo_d, periodo_o, base_o, periodo_d, anualidad_d, base_d, fTasa_Limite,
                         sTitulo, sMensaje, bOk);
  if (!bOk) return;
  // The day base and interest type of the limit come from its own rate definition, and
  // iVigencia_Valor is handed to the caller from the same read. The other values only satisfy the
  // signature.
  int dias_base = 0, base_mensual = 0, vigencia_meses = 0;
  QString tipo_interes, tipo_calculo, pais;
  if (Modo_Memoria())
    Obtener_Tasa_Base_Mem(codigo_limite, dias_base, tipo_interes, base_mensual, tipo_calculo, iVigencia_Valor,
                          vigencia_meses, pais, sTitulo, sMensaje, bOk);
  else
    Obtener_Tasa_Base(codigo_limite, dias_base, tipo_interes, base_mensual, tipo_calculo, iVigencia_Valor,
                      vigencia_meses, pais, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  double convertida = 0;
  Conversion_Base_Tasa(dias_base, tipo_interes, iDias_Base, fTasa_Limite, sTipo_Interes, convertida, sTitulo, sMensaje,
                       bOk);
  if (!bOk) return;
  fTasa_Limite = convertida;
  // Narrows the limit's window to its overlap with the period asked for.
  dVentana_Desde = std::max(dVentana_Desde, dInicio);
  dVentana_Hasta = std::min(dVentana_Hasta, dFin);
  // Both comparisons are strict, so a rate equal to the limit does not cross it. With another
  // operator bCruza stays false.
  if (operador == QLatin1String(">"))
    bCruza = fTasa > fTasa_Limite;
  else if (operador == QLatin1String("<"))
    bCruza = fTasa < fTasa_Limite;
}

// ---- Base-rate and conversion-base definitions ----

void Obtener_Tasa_Base(const QString& sCod_Tasa, int& iDias_Base, QString& sTipo_Interes, int& iBase_Mensual,
                       QString& sTipo_Calculo_Dias, int& iVigencia_Valor, int& iVigencia_Meses, QString& sPais,
                       QString& sTitulo, QString& sMensaje, bool& bOk) {
  // Once the definitions are loaded in memory they take precedence over the database, whichever
  // mode the caller is in.
  if (Reg_Base_Conversion.Cod_Tasa_Base.Es_Arreglo()) {
    Obtener_Tasa_Base_Mem(sCod_Tasa, iDias_Base, sTipo_Interes, iBase_Mensual, sTipo_Calculo_Dias, iVigencia_Valor,
                          iVigencia_Meses, sPais, sTitulo, sMensaje, bOk);
    return;
  }
  sTitulo = QStringLiteral("Obtener Tasa Base");
  // Cleared at the start so that the failures below leave 0 days and not a value from an earlier
  // call.
  iDias_Base = 0;
  bOk = true;
  const QString codigo = sCod_Tasa.trimmed();
  // The query belongs to the data module and is reused between calls: its text is added only once,
  // and it is closed at the end so that the next call can bind another code.
  TQuery& q = Instancia(dmComunInversiones).Qry_Obtener_Tasa_Base;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "SELECT a.DIAS_BASE_TASA As Dias_Base     ,a.TIPO_INTERES_TASA As Tipo_Interes     ,a.BASE_MENSUAL_TASA As "
        "Base_Mensual     ,a.VIGENCIA_VALOR     ,a.VIGENCIA_MESES     ,a.TIPO_CALCULO_DIAS     ,b.Nacion_moneda     "
        ",b.unidad_medida_mon  FROM kx_fin_tasa_base a      ,kx_sys_monedas b     WHERE a.cod_tasa_base = "
        ":cod_tasa_base   AND a.cod_tasa_base = b.cod_moneda"));
  q.ParamByName(QStringLiteral("cod_tasa_base")).AsString(codigo);
  try {
    q.Open();
  } catch (const EErrorBaseDatos&) {
    sMensaje = QStringLiteral("Error en acceso a Base de Datos");
    bOk = false;
    return;
  }
  const QString incorrecta = QStringLiteral("Definición incorrecta para Tasa Base: ") + codigo;
  // A null and a field of blanks both count as missing.
  auto Vacio = [&q](const char* campo) {
    const TCampo c = q.FieldByName(QString::fromLatin1(campo));
    return c.IsNull() || c.AsString().trimmed().isEmpty();
  };
  if (q.Eof()) {
    sMensaje = incorrecta;
    bOk = false;
  } else if (q.FieldByName(QStringLiteral("Dias_Base")).AsInteger() == 0) {
    if (!q.FieldByName(QStringLiteral("Nacion_moneda")).IsNull())
      sPais = q.FieldByName(QStringLiteral("Nacion_moneda")).AsString();
    if (!q.FieldByName(QStringLiteral("TIPO_CALCULO_DIAS")).IsNull())
      sTipo_Calculo_Dias = q.FieldByName(QStringLiteral("TIPO_CALCULO_DIAS")).AsString();
    sMensaje = incorrecta + QStringLiteral(" Dias Base");
    bOk = false;
  } else if (Vacio("Tipo_Interes")) {
    sMensaje = incorrecta + QStringLiteral(" Tipo Interes");
    bOk = false;
  } else if (Vacio("TIPO_CALCULO_DIAS")) {
    sMensaje = incorrecta + QStringLiteral(" Tipo Calculo Dias");
    bOk = false;
  } else {
    iDias_Base = q.FieldByName(QStringLiteral("Dias_Base")).AsInteger();
    sTipo_Interes = q.FieldByName(QStringLiteral("Tipo_Interes")).AsString();
    iBase_Mensual = q.FieldByName(QStringLiteral("Base_Mensual")).AsInteger();
    iVigencia_Valor = q.FieldByName(QStringLiteral("VIGENCIA_VALOR")).AsInteger();
    iVigencia_Meses = q.FieldByName(QStringLiteral("VIGENCIA_MESES")).AsInteger();
    sTipo_Calculo_Dias = q.FieldByName(QStringLiteral("TIPO_CALCULO_DIAS")).AsString();
    sPais = q.FieldByName(QStringLiteral("Nacion_moneda")).AsString();
  }
  q.Close();
}

void Tasa_Base_Memoria(const QString& sCod_Tasa, int& iDias_Base, QString& sTipo_Interes, int& iBase_Mensual,
                       QString& sTipo_Calculo_Dias, int& iVigencia_Valor, int& iVigencia_Meses, QString& /*sTitulo*/,
                       QString& /*sMensaje*/, bool& /*bOk*/) {
  // The definitions are loaded on first use; later calls only search them.
  if (!Reg_Base_Conversion.Cod_Tasa_Base.Es_Arreglo()) Carga_Tasa_Base_Mem();
  const TReg_Base_Conversion& r = Reg_Base_Conversion;
  const int i = r.Por_Codigo.Busca(sCod_Tasa);
  // An unknown code leaves the outputs untouched and is not reported, since the title, message and
  // flag are ignored. The caller must preset the outputs to recognise this case.
  if (i < 0) return;
  // The columns are parallel arrays, so the one index found by code applies to each of them.
  iDias_Base = static_cast<int>(r.Dias_Base[i]);
  sTipo_Interes = r.Tipo_interes[i];
  iBase_Mensual = static_cast<int>(r.Base_Mensual[i]);
  iVigencia_Valor = static_cast<int>(r.Vigencia_Valor[i]);
  iVigencia_Meses = static_cast<int>(r.Vigencia_Meses[i]);
  sTipo_Calculo_Dias = r.Tipo_Calculo_Dias[i];
}

double Lee_Base_Mensual_Tasa(const QString& sCod_Tasa) {
  TQuery q;
  q.SQL.Add(QStringLiteral(
      "SELECT BASE_MENSUAL_TASA As Base_Mensual  FROM kx_fin_tasa_base WHERE cod_tasa_base = :cod_tasa_base"));
  q.ParamByName(QStringLiteral("cod_tasa_base")).AsString(sCod_Tasa.trimmed());
  q.Open();
  // An unknown code gives 0, the same as a stored 0.
  const double base = q.Eof() ? 0 : q.FieldByName(QStringLiteral("Base_Mensual")).AsFloat();
  q.Close();
  return base;
}

// Goes to the in-memory table regardless of sValoriza_Memoria, unlike the base-rate readers, which
// have a database path.
void Lee_Base_Conversion_Tasa(const QString& sCod_Tasa, QString& sTipo, double& fPeriodo_Pago, QString& sAnualidad,
                              double& fBase_Porcentual, QString& sTitulo, QString& sMensaje, bool& bOk) {
  Lee_Base_Conversion_Tasa_Mem(sCod_Tasa, sTipo, fPeriodo_Pago, sAnualidad, fBase_Porcentual, sTitulo, sMensaje, bOk);
}

// Works out the day base of a variable rate as the length of a period around the coupon in force
// at Fecha_Calculo. The definition decides the period: either two date treatments applied to that
// coupon, or the whole coupon year that contains it.
void Obtener_Tasa_Base_Variable(const QString& sCod_Tasa, TReg_Fechas Reg_Fechas, const TReg_descriptor& RegDes,
                                const TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sDivision, int& iDias_Base,
                                double& fFactor_Periodos, QString& sTitulo, QString& sMensaje, bool& bOk) {
  const QString titulo = QStringLiteral("Obtener Tasa Base Variable");
  const QString codigo = sCod_Tasa.trimmed();
  sTitulo = titulo;
  bOk = true;
  TFecha desde, hasta;
  QString tipo_calculo, inicio, termino, depende, segun_ano, t, m;
  bool hallada = false;
  Obtener_Tasa_Base_Variable_Mem(sCod_Tasa, desde, hasta, tipo_calculo, inicio, termino, depende, segun_ano, t, m,
                                 hallada);
  auto Falla = [&](const QString& mensaje) {
    sMensaje = mensaje + codigo;
    bOk = false;
  };
  if (!hallada) return Falla(QStringLiteral("No Existe Definición de Tasa Base Variable, Para : "));
  if (tipo_calculo.isEmpty()) return Falla(QStringLiteral("No Existe Definición de Tipo Cálculo Días, Para : "));
  const bool por_ano = segun_ano == QLatin1String("S");
  // The two treatments and the dependency flag are needed only when the period is built from a
  // coupon; the coupon-year path does not read them.
  if (!por_ano) {
    if (inicio.isEmpty()) return Falla(QStringLiteral("No Existe Definición de Tratamiento Inicial, Para : "));
    if (termino.isEmpty()) return Falla(QStringLiteral("No Existe Definición de Tratamiento Término, Para : "));
    if (depende.isEmpty()) return Falla(QStringLiteral("No Existe Definición de Dependencia de Períodos, Para : "));
  }
  qint32 cupon = 1;
  // Row numbers in the schedule equal coupon numbers, starting at 1, so the result can be used
  // directly as an index once its range is checked.
  Cupon_Vigente_Tabla_Desarrollo(Array_Mem_Desarr, RegDes, true, bOk, sMensaje, sTitulo, cupon,
                                 Reg_Fechas.Fecha_Calculo);
  if (!bOk) return;
  // Every coupon from the date on is cut: there is no row to take the period from.
  if (cupon > iUltimo_Cupon || cupon >= static_cast<qint32>(Array_Mem_Desarr.size())) {
    // The coupon search receives sTitulo and may have changed it, so the title is set again before
    // this failure.
    sTitulo = titulo;
    return Falla(QStringLiteral("No existe cupón vigente en tabla de desarrollo, Para : "));
  }
  fFactor_Periodos = 1;
  TFecha inicio_periodo, fin_periodo;
  const TRegArrayMemDesarr& vigente = Array_Mem_Desarr[static_cast<size_t>(cupon)];
  if (!por_ano) {
    // The factor is the number of payments in a year: a period of 6 months gives 2. It stays 1
    // when the definition does not depend on the periods or the descriptor has no period.
    if (depende == QLatin1String("S")) fFactor_Periodos = RegDes.PERIODO_PAGO == 0 ? 1 : 12 / RegDes.PERIODO_PAGO;
    // The coupon's own limits replace the period dates in a copy, so that treatments referring to
    // FECINIPER or FECVCTPER start from this coupon.
    TReg_Fechas copia = Reg_Fechas;
    copia.Fecha_Inicio_Periodo = vigente.Fecha_Vcto_Anterior;
    copia.Fecha_Fin_Periodo = vigente.Fecha_Vcto;
    Tratamiento_Fecha(inicio, copia, inicio_periodo, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    Tratamiento_Fecha(termino, copia, fin_periodo, sTitulo, sMensaje, bOk);
    if (!bOk) return;
  } else {
    // Written as a negation so that a value that is not a number is rejected as well.
    if (!(RegDes.PERIODO_PAGO > 0)) {
      sTitulo = titulo;
      sMensaje = QStringLiteral("Error en definición de periodo de pago en descriptor (<=0)");
      bOk = false;
      return;
    }
    const double c = 12 / RegDes.PERIODO_PAGO;
    // A year must hold a whole number of coupons, from 1 to 12. A period of 5 months gives 2.4 and
    // is refused, as is one of 24 months, which gives 0.5.
    if (c != std::trunc(c) || c > 12) {
      sTitulo = QStringLiteral("Obtener Tasa Base Variable. Base segun Año");
      sMensaje = QStringLiteral("Periodo de pago en descriptor no es valido. Debe dar cupoones exactos en el año");
      bOk = false;
      return;
    }
    const int cupones = static_cast<int>(c);
    // Rounds the coupon up to the end of its coupon year. With 2 coupons a year, coupon 5 gives
    // ceil(2.5) * 2 = 6 as the last and 5 as the first; the first is never beyond the current
    // coupon, so its row exists.
    const int ultimo = static_cast<int>(std::ceil(static_cast<double>(cupon) / cupones)) * cupones;
    const int primero = ultimo - cupones + 1;
    inicio_periodo = Array_Mem_Desarr[static_cast<size_t>(primero)].Fecha_Vcto_Anterior;
    // A last coupon year that the schedule leaves incomplete ends where its missing coupons
    // would mature, a payment period apart after the last one.
    const int filas = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
    // With 7 rows, 2 coupons a year and coupon 7 in force, the year would end at coupon 8: the end
    // is the maturity of row 7 plus 1 * 6 months.
    if (ultimo <= filas)
      fin_periodo = Array_Mem_Desarr[static_cast<size_t>(ultimo)].Fecha_Vcto;
    else
      fin_periodo = Incrementa_Fecha(Array_Mem_Desarr[static_cast<size_t>(filas)].Fecha_Vcto, 0,
                                     (ultimo - filas) * static_cast<int>(RegDes.PERIODO_PAGO), 0);
  }
  double dias = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(tipo_calculo, sDivision, dias, inicio_periodo, fin_periodo, anos, fraccion, meses);
  // Only the days are used, cut to a whole number; the years, fraction and months are discarded.
  iDias_Base = static_cast<int>(std::trunc(dias));
}

// ---- Price projections ----

void Lee_Proyeccion_Precios(const QString& sTipo_Proceso, double& fCantidad, QString& sUnidad, QString& sAntes_Despues,
                            bool& bEncontrado) {
  // This query is also shared and gets its text once. When no row exists the three outputs keep
  // their earlier values, so bEncontrado must be checked first.
  TQuery& q = Instancia(dmComunInversiones).Qry_Lee_Proyeccion_Precios;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "SELECT Cantidad, Unidad, Antes_Despues FROM KX_FIN_PROY_PRECIOS WHERE Tipo_Proceso = :Tipo_Proceso"));
  q.ParamByName(QStringLiteral("Tipo_Proceso")).AsString(sTipo_Proceso);
  q.Open();
  bEncontrado = !q.Eof();
  if (bEncontrado) {
    fCantidad = q.FieldByName(QStringLiteral("Cantidad")).AsFloat();
    sUnidad = q.FieldByName(QStringLiteral("Unidad")).AsString();
    sAntes_Despues = q.FieldByName(QStringLiteral("Antes_Despues")).AsString();
  }
  q.Close();
}

void Fecha_Proyeccion_Precios(const QString& sTipo_Proceso, TFecha& dResultado, QString& sAntes_Despues, TFecha dFecha,
                              bool& bOk) {
  bOk = false;
  double cantidad = 0;
  QString unidad, antes_despues;
  bool hallado = false;
  if (Modo_Memoria())
    Proyeccion_Precios_Mem(sTipo_Proceso, cantidad, unidad, antes_despues, hallado);
  else
    Lee_Proyeccion_Precios(sTipo_Proceso, cantidad, unidad, antes_despues, hallado);
  // A definition with a zero quantity or a blank field is treated like a missing one: bOk stays
  // false and the outputs are not touched.
  if (!hallado || cantidad == 0 || unidad.isEmpty() || antes_despues.isEmpty()) return;
  // Months and years are fixed at 30 and 365 days, not calendar units: 2 "MES" before the date
  // means 60 days back. An unknown unit gives 0 days, so the result is dFecha itself with bOk
  // true.
  const double dias_unidad = unidad == QLatin1String("DIA")   ? 1
                             : unidad == QLatin1String("MES") ? 30
                             : unidad == QLatin1String("ANO") ? 365
                                                              : 0;
  // Only "A" goes back; any other value goes forward.
  const double signo = antes_despues == QLatin1String("A") ? -1 : 1;
  dResultado = dFecha.Suma_Dias(signo * cantidad * dias_unidad);
  sAntes_Despues = antes_despues;
  bOk = true;
}

// ---- Date treatments ----

namespace {

// One date treatment, in the form both public functions below use. The direction is in
// Antes_Despues ("A" is backward). Habiles equal to "N" turns off the business-day adjustment, and
// a Dia of 0 keeps the day of the reference date.
struct TTratamiento {
  double Cantidad = 0;
  QString Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais;
  double Dia = 0;
  QString Condicion_Mes_Siguiente;
};

// The dates record field a reference code selects; the zero date for none.
TFecha Fecha_Referencia(const QString& sReferencia, const TReg_Fechas& f, bool bInversiones) {
  const QString& r = sReferencia;
  if (r == QLatin1String("FECCALC")) return f.Fecha_Calculo;
  if (r == QLatin1String("FECEMIS")) return f.Fecha_Emision;
  if (r == QLatin1String("FECCOMP")) return f.Fecha_Compra;
  if (r == QLatin1String("FECINIPER")) return f.Fecha_Inicio_Periodo;
  if (r == QLatin1String("FECVCTPER")) return f.Fecha_Fin_Periodo;
  if (r == QLatin1String("FECPAGO")) return f.Fecha_Pago;
  // The investment variant knows only the six codes above; the ones below belong to the general
  // treatment.
  if (bInversiones) return Fecha_Nula;
  if (r == QLatin1String("FECOPERAC")) return f.Fecha_Compra;
  if (r == QLatin1String("FECHA")) return f.Fecha_General;
  if (r == QLatin1String("FECVCTO")) return f.Fecha_Vencimiento;
  return Fecha_Nula;
}

TFecha Fija_Dia(TFecha dFecha, double fDia) {
  // A day beyond the month's length becomes its last day, so 31 in April gives 30, and a negative
  // one becomes the 1st. The time of day is added back because the new date is built from year,
  // month and day alone.
  if (fDia == 0) return dFecha;
  const auto [d, m, a] = Partes(dFecha);
  const int dia = std::min(static_cast<int>(fDia), Dias_Del_Mes(m, a));
  return TFecha::Desde(a, m, dia < 1 ? 1 : dia).Suma_Dias(dFecha.Fraccion_Hora());
}

// Days, months and years of the move, each a rounded whole number.
TFecha Mueve(TFecha dFecha, const TTratamiento& t) {
  const double cantidad = t.Antes_Despues == QLatin1String("A") ? -t.Cantidad : t.Cantidad;
  // Under the default rounding mode halves go to the even number, so 2.5 moves 2 units and 3.5
  // moves 4.
  const int n = static_cast<int>(std::nearbyint(cantidad));
  if (t.Unidad == QLatin1String("DIA")) return Incrementa_Fecha(dFecha, n, 0, 0);
  if (t.Unidad == QLatin1String("MES")) return Incrementa_Fecha(dFecha, 0, n, 0);
  if (t.Unidad == QLatin1String("ANO")) return Incrementa_Fecha(dFecha, 0, 0, n);
  return dFecha;
}

// Steps one day at a time, in the direction of the treatment, off holidays and weekends: a
// Saturday goes to Friday with "A" and otherwise to Monday, if those are not holidays. The caller
// supplies the holiday test, since the two treatments use different ones. The loop is bounded, so
// at the limit the date is returned as it stands.
template <typename Feriado>
TFecha Rueda(TFecha dFecha, const TTratamiento& t, const Feriado& es_feriado) {
  const double paso = t.Antes_Despues == QLatin1String("A") ? -1 : 1;
  TFecha r = dFecha;
  for (int i = 0; i < iMaximo_Dias_Sin_Habil && (es_feriado(t.Codigo_Pais, r) || Es_Fin_De_Semana(r)); ++i)
    r = r.Suma_Dias(paso);
  return r;
}

}  // namespace

// Applies a stored treatment in a fixed order: take the reference date, fix the day of the month,
// move by the quantity, then adjust to a business day. dFecha is the null date whenever bOk is
// false.
void Tratamiento_Fecha(const QString& sCodigo, TReg_Fechas Reg_Fechas, TFecha& dFecha, QString& sTitulo,
                       QString& sMensaje, bool& bOk) {
  bOk = true;
  dFecha = Fecha_Nula;
  TTratamiento t;
  Definicion_Tratamiento_Mem(sCodigo.trimmed(), t.Cantidad, t.Unidad, t.Habiles, t.Antes_Despues, t.Referencia,
                             t.Codigo_Pais, t.Dia, t.Condicion_Mes_Siguiente);
  TFecha r = Fecha_Referencia(t.Referencia, Reg_Fechas, false);
  // An unknown reference code and a date field left unset both end here, because the lookup gives
  // the null date for the first.
  if (r.Dias() < 1) {
    sTitulo = QStringLiteral("Tratamiento Fecha (Modulo Comun Inversiones)");
    sMensaje = QStringLiteral("No existe fecha para: ") + sCodigo;
    bOk = false;
    return;
  }
  // Kept before the day is fixed and the move runs: the next-month condition below compares
  // against this date and steps back from it.
  const TFecha base = r;
  r = Fija_Dia(r, t.Dia);
  // A move in business days goes through the calendar functions. The direction chooses the
  // function, so the quantity is passed without its sign. Months and years move by calendar even
  // when Habiles is "S".
  if (t.Unidad == QLatin1String("DIA") && t.Habiles == QLatin1String("S"))
    r = t.Antes_Despues == QLatin1String("A") ? Resta_Dias_Habiles(t.Codigo_Pais, r, std::fabs(t.Cantidad))
                                              : Suma_Dias_Habiles(t.Codigo_Pais, r, std::fabs(t.Cantidad));
  else
    r = Mueve(r, t);
  // Any value but "N" adjusts the date, a blank included.
  if (t.Habiles != QLatin1String("N")) {
    r = Rueda(r, t, Es_Feriado_Division_Mem);
    if (t.Condicion_Mes_Siguiente == QLatin1String("S") && r.A_QDate().month() > base.A_QDate().month())
      r = Resta_Dias_Habiles(t.Codigo_Pais, base, 1);
  }
  dFecha = r;
}

// Follows the same order as Tratamiento_Fecha, but takes the definition from Reg_Tratam; sCodigo
// serves only for the error message. The next-month condition is not copied and has no effect
// here.
void Tratamiento_Fecha_Inversiones(const QString& sCodigo, TReg_Fechas Reg_Fechas, TFecha& dFecha, QString& sTitulo,
                                   QString& sMensaje, bool& bOk) {
  bOk = true;
  dFecha = Fecha_Nula;
  TTratamiento t;
  t.Cantidad = Reg_Tratam.Cantidad;
  t.Unidad = Reg_Tratam.Unidad;
  t.Habiles = Reg_Tratam.Habiles;
  t.Antes_Despues = Reg_Tratam.Antes_Despues;
  t.Referencia = Reg_Tratam.Referencia;
  t.Codigo_Pais = Reg_Tratam.Codigo_Pais;
  t.Dia = Reg_Tratam.Dia;
  TFecha r = Fecha_Referencia(t.Referencia, Reg_Fechas, true);
  if (r == Fecha_Nula) {
    sTitulo = QStringLiteral("Tratamiento Fecha (ComunInversiones)");
    sMensaje = QStringLiteral("No existe fecha para: ") + sCodigo;
    bOk = false;
    return;
  }
  r = Fija_Dia(r, t.Dia);
  // With a quantity of 0 the date is neither moved nor adjusted, so it may fall on a holiday or a
  // weekend. Otherwise days are moved as calendar days even when Habiles is "S", and only the
  // final date is adjusted.
  if (t.Cantidad != 0) {
    r = Mueve(r, t);
    if (t.Habiles != QLatin1String("N")) r = Rueda(r, t, Es_Feriado_Memoria);
  }
  dFecha = r;
}
