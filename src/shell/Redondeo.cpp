#include "Redondeo.h"

#include <cmath>

double Calcula_Redondeo(int iDecimales, double fValor) {
  const float p = std::pow(10.0f, static_cast<float>(iDecimales));
  const double y = fValor * static_cast<double>(p);
  const double entero = std::trunc(y);
  return (entero + std::trunc((y - entero) * 2.0)) / static_cast<double>(p);
}

double Redondea(int iDecimales, double fValor) {
  const double r = Calcula_Redondeo(iDecimales, fValor);
  // An overflow of the scaled value leaves the value as it was.
  return std::isfinite(r) ? r : fValor;
}

double Trunca(int iDecimales, double fValor) {
  const long double x = fValor;
  const long double entero = std::trunc(x);
  const long double p = std::pow(10.0L, static_cast<long double>(iDecimales));
  return static_cast<double>(entero + std::trunc((x - entero) * p) / p);
}

double Ajusta_Decimales(const QString& sTipo, int iDecimales, double fValor) {
  if (sTipo == QLatin1String("N")) return fValor;
  if (sTipo == QLatin1String("R")) return Redondea(iDecimales, fValor);
  return Trunca(iDecimales, fValor);
}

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
    fResultado = a + (std::fabs(a) * b / 100.0 - std::fabs(a));
  } else if (sOperador == QLatin1String(">")) {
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
    const double valor = fBase * ((1 + a / fBase) * (1 + b / fBase) - 1);
    fResultado = Ajusta_Decimales(sTipo_Redondeo, static_cast<int>(std::trunc(fDecimales)), valor);
  } else {
    return;
  }
  bOk = true;
}
