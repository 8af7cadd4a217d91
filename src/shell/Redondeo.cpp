/*
 * Rounds and truncates amounts, applies the arithmetic operators of calculation definitions, and
 * finds the rounding rule of a currency. Redondea and Trunca do the numeric work; Ajusta_Decimales
 * and Redondea_Moneda choose between them by a type letter. Currency rules come from
 * KX_SYS_MON_REDON through Lee_Regla, except that Redondea_Moneda uses the in-memory routine when
 * its table is an array. A currency without a rule leaves the amount as it is.
 */
#include "Redondeo.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"

namespace {

// 10 to the decimals as a float, as the rounding scales by: 10^0 .. 10^10 are exact in a float
// and read from a table, the others computed.
float Escala_Redondeo(int iDecimales) {
  // The table ends at 10^10 because 5^10 = 9765625 still fits the 24-bit mantissa of a float and
  // 5^11 does not.
  static constexpr float kPotencias[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  if (iDecimales >= 0 && iDecimales < static_cast<int>(std::size(kPotencias))) return kPotencias[iDecimales];
  return std::pow(10.0f, static_cast<float>(iDecimales));
}

}  // namespace

double Calcula_Redondeo(int iDecimales, double fValor) {
  const float p = Escala_Redondeo(iDecimales);
  const double y = fValor * static_cast<double>(p);
  const double entero = std::trunc(y);
  // Doubling the fraction and truncating gives 1 from one half upwards, with the sign of the
  // value, so halves go away from zero. One decimal of 0.25: y is 2.5, 2 + 1 = 3, result 0.3. No
  // decimals of -2.5: -2 - 1 = -3.
  return (entero + std::trunc((y - entero) * 2.0)) / static_cast<double>(p);
}

double Redondea(int iDecimales, double fValor) {
  // For example, 1e305 with 10 decimals scales to infinity, and infinity minus infinity gives NaN.
  // Infinite or NaN input comes back unchanged in the same way.
  const double r = Calcula_Redondeo(iDecimales, fValor);
  // An overflow of the scaled value leaves the value as it was.
  return std::isfinite(r) ? r : fValor;
}

double Trunca(int iDecimales, double fValor) {
  // Infinity and NaN have no digits or exponent to take apart below, and zero needs no cutting.
  if (!std::isfinite(fValor) || fValor == 0) return fValor;
  // The value taken to 15 significant digits, as decimal digits and exponent: a value exact to
  // the decimals asked keeps them (0.29 is stored as 0.28999999999999998).
  char texto[32];
  // Precision 14 counts the digits after the point; with the one before it that makes 15.
  const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, fValor, std::chars_format::scientific, 14);
  if (error != std::errc()) return fValor;
  const std::string_view t(texto, static_cast<size_t>(fin - texto));
  const size_t e = t.find('e');
  std::string digitos;
  // Drops the sign and the point; the sign is put back when the number is rebuilt.
  for (char c : t.substr(0, e))
    if (c >= '0' && c <= '9') digitos += c;
  // The exponent text carries its sign, as in "-01" or "+05"; atoi accepts the plus, which
  // from_chars would reject.
  const int exponente = std::atoi(std::string(t.substr(e + 1)).c_str());
  // Digits that stand before the last decimal asked for; the rest are cut off (towards zero).
  const long guardados = static_cast<long>(exponente) + 1 + iDecimales;
  // Nothing is left when the first digit lies beyond the last decimal: 0.004 to 2 decimals has
  // exponent -3, and -3 + 1 + 2 = 0.
  if (guardados <= 0) return 0;
  // For 0.29 to 2 decimals the exponent is -1 and 2 digits stay, "29", rebuilt as 29e-2. When more
  // decimals are asked than there are digits, all 15 stay, so the result is the value to 15
  // significant digits.
  if (guardados < static_cast<long>(digitos.size())) digitos.resize(static_cast<size_t>(guardados));
  const std::string numero =
      (fValor < 0 ? "-" : "") + digitos + "e" + std::to_string(exponente + 1 - static_cast<long>(digitos.size()));
  // from_chars leaves its target alone on failure, so the starting value is what would be
  // returned.
  double resultado = fValor;
  std::from_chars(numero.data(), numero.data() + numero.size(), resultado);
  return resultado;
}

double Ajusta_Decimales(const QString& sTipo, int iDecimales, double fValor) {
  if (sTipo == QLatin1String("N")) return fValor;
  if (sTipo == QLatin1String("R")) return Redondea(iDecimales, fValor);
  // Any type other than "N" or "R", a blank one included, truncates.
  return Trunca(iDecimales, fValor);
}

// A zero divisor or base sets bOk to false with a title and a message, and fResultado keeps its
// value. An operator outside the chain changes no output, not even bOk, so the caller must give
// bOk a value beforehand.
void Aplica_Operacion(const QString& sOperador, const QString& sTipo_Redondeo, double& fResultado, double fValor1,
                      double fValor2, double fBase, double fDecimales, QString& sTitulo, QString& sMensaje, bool& bOk) {
  const double a = fValor1;
  const double b = fValor2;
  if (sOperador == QLatin1String("+")) {
    fResultado = a + b;
  } else if (sOperador == QLatin1String("-")) {
    fResultado = a - b;
  } else if (sOperador == QLatin1String("*")) {
    fResultado = a * b;
  } else if (sOperador == QLatin1String("/")) {
    if (b == 0) {
      bOk = false;
      sTitulo = QStringLiteral("Aplica Operación");
      sMensaje = QStringLiteral("Error en definición. Se produce división por cero.");
      return;
    }
    fResultado = a / b;
  } else if (sOperador == QLatin1String("%")) {
    // b is a percentage where 100 leaves a unchanged, and the change is measured on the size of a:
    // 200 with 110 gives 220, and -200 with 110 gives -180.
    fResultado = a + (std::fabs(a) * b / 100.0 - std::fabs(a));
  } else if (sOperador == QLatin1String(">")) {
    // The comparison operators yield the larger or the smaller value, not a yes or no.
    fResultado = a > b ? a : b;
  } else if (sOperador == QLatin1String("<")) {
    fResultado = a < b ? a : b;
  } else if (sOperador == QLatin1String("F*F")) {
    if (fBase == 0) {
      bOk = false;
      sTitulo = QStringLiteral("Aplica Operación");
      sMensaje = QStringLiteral("Error en base porcentual de factorización. Se produce división por cero.");
      return;
    }
    // Compounds two amounts expressed on the same base: with base 100, 10 and 5 give 100 * (1.10 *
    // 1.05 - 1) = 15.5. This is the only branch that applies the rounding type and decimals.
    const double valor = fBase * ((1 + a / fBase) * (1 + b / fBase) - 1);
    fResultado = Ajusta_Decimales(sTipo_Redondeo, static_cast<int>(std::trunc(fDecimales)), valor);
  } else {
    return;
  }
  bOk = true;
}

namespace {
// The rule of the currency in force on the date; false when there is none (a blank currency has
// none: on Oracle a blank bound is NULL and the key would find no row anyway).
bool Lee_Regla(const QString& sMoneda, TFecha dFecha, QString& sTipo, int& iDecimales) {
  if (sMoneda.trimmed().isEmpty()) {
    sTipo.clear();
    iDecimales = 0;
    return false;
  }
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Decimal_Ajuste, Tipo_Ajuste_Mon FROM KX_SYS_MON_REDON"));
  q.SQL.Add(QStringLiteral("WHERE Cod_Moneda = :Moneda AND Fecha_Desde_Ajuste ="));
  // The latest start not after the date decides: with rules starting on days 10 and 20, day 15
  // takes the first and day 20 the second. Before day 10 the MAX is null and no row matches.
  q.SQL.Add(QStringLiteral("  (SELECT MAX(Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON"));
  q.SQL.Add(QStringLiteral("    WHERE Cod_Moneda = :Moneda AND Fecha_Desde_Ajuste <= :Fecha)"));
  q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const bool hay = !q.Eof();
  sTipo = hay ? q.FieldByName(QStringLiteral("Tipo_Ajuste_Mon")).AsString() : QString();
  iDecimales = hay ? q.FieldByName(QStringLiteral("Decimal_Ajuste")).AsInteger() : 0;
  return hay;
}
}  // namespace

double Redondea_Moneda(const QString& sMoneda, TFecha dFecha, double fMonto) {
  // The in-memory routine takes the amount before the date, unlike this one.
  if (Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo()) return Redondea_Moneda_Mem(sMoneda, fMonto, dFecha);
  QString tipo;
  int decimales = 0;
  if (!Lee_Regla(sMoneda, dFecha, tipo, decimales)) return fMonto;
  return tipo == QLatin1String("R") ? Redondea(decimales, fMonto) : Trunca(decimales, fMonto);
}

void Regla_Redondeo_Moneda(const QString& sMoneda, QString& sTipo, int& iDecimales, TFecha dFecha) {
  // The result is dropped on purpose of the signature: without a rule the caller sees an empty
  // type and 0 decimals.
  Lee_Regla(sMoneda, dFecha, sTipo, iDecimales);
}

int Decimales_Campo_Moneda(const QString& sMoneda, TFecha dFecha) {
  QString sTipo;
  int iDecimales = -1;
  if (!sMoneda.trimmed().isEmpty()) Regla_Redondeo_Moneda(sMoneda.trimmed(), sTipo, iDecimales, dFecha);
  // The type, not the number, tells whether a rule exists, because Lee_Regla overwrites the
  // initial -1 with 0 when it finds none. So 0 means a rule without decimals, and -1 no rule or a
  // blank type.
  return sTipo.isEmpty() ? -1 : iDecimales;
}

// Takes the rule in force for each currency and returns the highest number of decimals: for rules
// of 0, 2 and 4 the answer is 4. A blank currency widens the search to all those in
// KX_SYS_MONEDAS.
int decimales_moneda(const QString& sMoneda, TFecha dFecha) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT MAX(r.Decimal_Ajuste) AS Decimales FROM KX_SYS_MON_REDON r"));
  q.SQL.Add(QStringLiteral("WHERE r.Fecha_Desde_Ajuste ="));
  q.SQL.Add(QStringLiteral("  (SELECT MAX(v.Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON v"));
  q.SQL.Add(QStringLiteral("    WHERE v.Cod_Moneda = r.Cod_Moneda AND v.Fecha_Desde_Ajuste <= :Fecha)"));
  const bool todas = sMoneda.trimmed().isEmpty();
  if (todas)
    q.SQL.Add(QStringLiteral("AND r.Cod_Moneda IN (SELECT Cod_Moneda FROM KX_SYS_MONEDAS)"));
  else
    q.SQL.Add(QStringLiteral("AND r.Cod_Moneda = :Moneda"));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  // Bound only when the text above contains :Moneda.
  if (!todas) q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
  q.Open();
  // No end-of-data test is needed: MAX without GROUP BY returns one row even when nothing matches.
  return q.FieldByName(QStringLiteral("Decimales")).AsInteger();
}
