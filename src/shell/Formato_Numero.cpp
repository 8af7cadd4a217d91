#include "Formato_Numero.h"

#include <QLocale>
#include <cmath>

QChar Separador_Decimal() {
  const QString s = QLocale().decimalPoint();
  return s.isEmpty() ? QLatin1Char('.') : s.front();
}

QChar fSepDecimal(QChar cTecla) {
  if (Separador_Decimal() == QLatin1Char(',')) return cTecla == QLatin1Char('.') ? QLatin1Char(',') : cTecla;
  return cTecla == QLatin1Char(',') ? QLatin1Char('.') : cTecla;
}

bool Texto_A_Float(const QString& sTexto, double& fValor) {
  bool ok = false;
  const double valor = QLocale().toDouble(sTexto.trimmed(), &ok);
  if (ok && std::isfinite(valor)) fValor = valor;
  return ok && std::isfinite(valor);
}

QString Float_A_Texto(double fValor) {
  QLocale loc;
  loc.setNumberOptions(QLocale::OmitGroupSeparator);
  return loc.toString(fValor, 'g', 15);
}

QString Formato_Miles(double fValor) {
  QString texto = QLocale().toString(fValor, 'f', 2);
  const QString decimal = QLocale().decimalPoint();
  if (texto.contains(decimal)) {
    while (texto.endsWith(QLatin1Char('0'))) texto.chop(1);
    if (texto.endsWith(decimal)) texto.chop(decimal.size());
  }
  return texto;
}

QString Linea_Memoria_Fisica(double fKilobytes) {
  return QStringLiteral("Memoria Fisica:        %1 K").arg(Formato_Miles(fKilobytes));
}
