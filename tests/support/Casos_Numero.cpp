#include "Casos_Numero.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <cmath>

namespace {
constexpr double R = kRechazado;
}  // namespace

const std::vector<TCaso_Numero>& Casos_Numero() {
  // Typed: in a field with decimals both "." and "," type the decimal mark, and a thousands key
  // followed by three digits may be a thousands group (refused); without decimals they type
  // themselves. Pasted: read as written with the locale's separators.
  static const std::vector<TCaso_Numero> casos = {
      {"1.500", false, {1500, R, R}, {R, R, 1.5}},
      {"10.000", false, {10000, R, R}, {R, R, 10}},
      {"1.000,5", false, {R, R, R}, {R, R, R}},
      {"1,5", false, {R, 1.5, 1.5}, {R, 1.5, 1.5}},
      {"1.500.000,50", false, {R, R, R}, {R, R, R}},
      {"abc", false, {R, R, R}, {R, R, R}},
      {"1500000,50", false, {R, 1500000.5, 1500000.5}, {R, 1500000.5, 1500000.5}},
      {"1.500.000", false, {1500000, R, R}, {R, R, R}},
      {"1,500,000.50", false, {R, R, R}, {R, R, R}},
      {"1.500", true, {1500, 1500, 1500}, {R, R, 1.5}},
      {"10.000", true, {10000, 10000, 10000}, {R, R, 10}},
      {"1.000,5", true, {R, 1000.5, 1000.5}, {R, R, R}},
      {"1,5", true, {R, 1.5, 1.5}, {R, R, R}},
      {"1.500.000,50", true, {R, 1500000.5, 1500000.5}, {R, R, R}},
      {"abc", true, {R, R, R}, {R, R, R}},
      {"1.500.000", true, {1500000, 1500000, 1500000}, {R, R, R}},
  };
  return casos;
}

const std::vector<TLocale_Numero>& Locales_Numero() {
  static const std::vector<TLocale_Numero> locales = {{"es_CL", QLocale(QLocale::Spanish, QLocale::Chile), true},
                                                      {"C", QLocale::c(), false}};
  return locales;
}

double Esperado_Numero(const TCaso_Numero& c, bool bChile, const TForma_Campo& forma) {
  const int columna = forma.iDecimales == 0 ? 0 : (forma.iDecimales > 0 && forma.iDecimales < 3 ? 1 : 2);
  const double valor = bChile ? c.es[columna] : c.c[columna];
  if (valor == R) return R;
  if (forma.iEnteros >= 0 && std::fabs(valor) >= std::pow(10.0, forma.iEnteros)) return R;
  // The text as the field holds it: pasted, or typed where the keys type themselves.
  const bool como_escrito = c.pegado || forma.iDecimales == 0;
  if (!forma.bMiles && como_escrito && QString::fromUtf8(c.texto).contains(bChile ? '.' : ',')) return R;
  return valor;
}

void Escribe_Caso(QLineEdit* campo, const TCaso_Numero& c) {
  campo->window()->show();
  QApplication::setActiveWindow(campo->window());
  campo->setFocus();
  campo->selectAll();
  campo->del();
  const QString texto = QString::fromUtf8(c.texto);
  if (c.pegado) {
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
  } else {
    for (const QChar tecla : texto) QTest::keyClicks(campo, QString(tecla));
  }
}

std::string Nombre_Caso(const TCaso_Numero& c) { return std::string(c.pegado ? "pegado " : "tecleado ") + c.texto; }
