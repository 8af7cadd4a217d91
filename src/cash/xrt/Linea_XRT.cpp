#include "Linea_XRT.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Lineas_Texto.h"
#include "Redondeo.h"
#include "Rutinas_Texto.h"
#include "Texto_Ansi.h"

namespace {

struct TCampo_Texto {
  const char* nombre;
  const QString* valor;
  int ancho;
};

// Control characters would break the line apart: they go as blanks.
QString Sin_Control(const QString& s) {
  if (std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x20; })) return s;
  QString r = s;
  for (QChar& c : r)
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  return r;
}

// A date outside years 1-9999 is written as QDate gives it, a few characters longer.
constexpr qsizetype kHolgura_Fecha = 16;

// A line is written in place, field after field.
class TEscritor_Linea {
 public:
  explicit TEscritor_Linea(char16_t* p) : p_(p) {}
  char16_t* Fin() const { return p_; }
  // The text cut to ancho, control characters as blanks, blank-padded to ancho.
  void Texto(QStringView s, qsizetype ancho) {
    const qsizetype n = std::min(s.size(), ancho);
    const char16_t* d = s.utf16();
    for (qsizetype i = 0; i < n; ++i) *p_++ = d[i] < 0x20 ? u' ' : d[i];
    for (qsizetype i = n; i < ancho; ++i) *p_++ = u' ';
  }
  // The digits of v (not negative), zero-padded on the left to ancho; never cut.
  void Numero(qint64 v, int ancho) {
    char16_t d[20];
    int n = 0;
    do {
      d[n++] = static_cast<char16_t>(u'0' + v % 10);
      v /= 10;
    } while (v > 0);
    Relleno(u'0', ancho - n);
    while (n > 0) *p_++ = d[--n];
  }
  void Relleno(char16_t c, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) *p_++ = c;
  }
  void Caracter(char16_t c) { *p_++ = c; }
  // "dd/mm/yyyy"; "00/00/0000" for no date.
  void Fecha(TFecha d) {
    if (d.Es_Nula()) return Ascii("00/00/0000");
    int a = 0, m = 0, dia = 0;
    d.A_QDate().getDate(&a, &m, &dia);
    if (a < 1 || a > 9999) {
      // Written whole, as long as it is: the reader refuses the line.
      const QString t = d.A_QDate().toString(QStringLiteral("dd/MM/yyyy"));
      return Texto(t, std::min<qsizetype>(t.size(), kHolgura_Fecha));
    }
    Numero(dia, 2);
    Caracter(u'/');
    Numero(m, 2);
    Caracter(u'/');
    Numero(a, 4);
  }

 private:
  void Ascii(const char* s) {
    while (*s) *p_++ = static_cast<char16_t>(*s++);
  }
  char16_t* p_;
};

// Digits only, possibly blank-padded: the value; false otherwise. Blank reads as 0.
bool Entero_Campo(QStringView sCampo, qint64& iValor, bool bBlanco_Cero = true) {
  const QStringView t = sCampo.trimmed();
  if (t.isEmpty()) {
    iValor = 0;
    return bBlanco_Cero;
  }
  if (t.size() > 18) return false;
  // At most 18 digits: no overflow.
  qint64 v = 0;
  for (QChar c : t) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - u'0');
  }
  iValor = v;
  return true;
}

// A field of the line, without the blanks around it.
QString Campo(QStringView sLinea, qsizetype i, qsizetype n) { return sLinea.mid(i, n).trimmed().toString(); }

bool Lee_Fecha(QStringView sCampo, TFecha& dFecha) {
  qint64 dia = 0, mes = 0, anio = 0;
  if (!Entero_Campo(sCampo.mid(0, 2), dia, false) || !Entero_Campo(sCampo.mid(3, 2), mes, false) ||
      !Entero_Campo(sCampo.mid(6, 4), anio, false))
    return false;
  if (anio == 0 || anio == 1) {
    dFecha = TFecha::Desde(1991, 1, 1);
    return true;
  }
  const QDate f(static_cast<int>(anio), static_cast<int>(mes), static_cast<int>(dia));
  if (!f.isValid()) return false;
  dFecha = TFecha::Desde(f);
  return true;
}

const QString kCodigo_Flujo_Blanco = QStringLiteral("Codigo Flujo esta en blanco");
const QString kCuenta_Blanco = QStringLiteral("Cuenta Corriente esta en blanco");
const QString kNro_Operacion_Blanco = QStringLiteral("Nro. Operacion esta en blanco");

}  // namespace

bool Cuenta_Numerica_XRT(const QString& sCuenta, QString& sNumero) {
  QString t = sCuenta.trimmed();
  if (!Es_Numerico(t)) return false;
  while (t.size() > 1 && t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
  sNumero = t;
  return true;
}

bool Arma_Linea_XRT(const TLinea_XRT& l, QString& sLinea, QString& sError) {
  sLinea.clear();
  const QString sCuenta = l.sCuenta.trimmed();
  const TCampo_Texto campos[] = {{"Codigo Flujo", &l.sCod_Flujo, 10},
                                 {"Cuenta Corriente", &sCuenta, 15},
                                 {"Codigo Presupuesto", &l.sCod_Presup, 4},
                                 {"Nro. Operacion", &l.sNumero_Operacion, 10},
                                 {"Texto", &l.sTexto, 30},
                                 {"Contraparte", &l.sContraparte, 10}};
  for (const TCampo_Texto& c : campos)
    if (c.valor->size() > c.ancho) {
      sError = QStringLiteral("Campo ") + QLatin1String(c.nombre) + QStringLiteral(" excede ") +
               QString::number(c.ancho) + QStringLiteral(" caracteres: ") +
               (c.valor == &sCuenta ? sCuenta : Sin_Control(*c.valor));
      return false;
    }
  if (!Es_Numerico(sCuenta)) {
    sError = QStringLiteral("Campo Cuenta Corriente no es numerico: ") + sCuenta;
    return false;
  }
  if (!std::isfinite(l.fMonto) || l.fMonto < 0) {
    sError = QStringLiteral("Campo Monto negativo: ") + QString::number(l.fMonto, 'f', 2);
    return false;
  }
  // The system's rounding keeps 15 significant digits: beyond 10^13 it would eat the cents.
  const double fCentavos = l.fMonto < 1e13 ? std::round(Redondea(2, l.fMonto) * 100.0) : std::round(l.fMonto * 100.0);
  // No more than the reader takes back: the hundredths in 64 bits (every double below 2^63 fits).
  if (!(fCentavos < 9223372036854775808.0)) {
    sError = QStringLiteral("Campo Monto excede el maximo legible: ") + QString::number(l.fMonto, 'f', 2);
    return false;
  }
  const qint64 iTotal = static_cast<qint64>(fCentavos);
  const qint64 iEnteros = iTotal / 100;
  const int iCentavos = static_cast<int>(iTotal % 100);
  if (l.iAMY < 0 || l.iAMY > 9999) {
    sError = QStringLiteral("Campo Año Vencimiento fuera de rango: ") + QString::number(l.iAMY);
    return false;
  }
  char16_t linea[iLargo_Linea_XRT + 2 * kHolgura_Fecha];
  TEscritor_Linea e(linea);
  e.Texto(l.sCod_Flujo, 10);
  e.Relleno(u'0', 15 - sCuenta.size());
  e.Texto(sCuenta, sCuenta.size());
  e.Texto(l.sCod_Presup, 4);
  e.Fecha(l.dFecha_Operacion);
  e.Fecha(l.dFecha_Valor);
  e.Numero(iEnteros, 18);
  e.Numero(iCentavos, 2);
  e.Caracter(l.sSigno == QLatin1String("-") ? u'-' : u'+');
  e.Texto(l.sNumero_Operacion, 10);
  e.Texto(l.sTexto, 30);
  e.Texto(l.sContraparte, 10);
  e.Texto(l.sConcepto, 24);
  e.Numero(l.iAMY, 4);
  sLinea = QString(reinterpret_cast<const QChar*>(linea), e.Fin() - linea);
  return true;
}

bool Lee_Fecha_XRT(const QString& sCampo, TFecha& dFecha) { return Lee_Fecha(sCampo, dFecha); }

TLectura_XRT Lee_Linea_XRT(const QString& sTexto) {
  // A control character inside a line reads as a blank, as the writer writes it.
  const QString sLinea = Sin_Control(sTexto);
  TLectura_XRT r;
  TLinea_XRT& l = r.linea;
  auto falla = [&r](TFalla_XRT f, const QString& s) {
    r.falla = f;
    r.sError = s;
    return r;
  };
  if (sLinea.size() != iLargo_Linea_XRT)
    return falla(TFalla_XRT::Largo,
                 QStringLiteral("Largo de linea distinto de 148 caracteres: ") + QString::number(sLinea.size()));
  const QStringView v(sLinea);
  l.sCod_Flujo = Campo(v, 0, 10);
  if (l.sCod_Flujo.isEmpty()) return falla(TFalla_XRT::Codigo_Flujo, kCodigo_Flujo_Blanco);
  qint64 iCuenta = 0;
  if (!Entero_Campo(v.mid(10, 15), iCuenta))
    return falla(TFalla_XRT::Cuenta_Numero, QStringLiteral("Cuenta Corriente no es numerica"));
  if (iCuenta == 0) return falla(TFalla_XRT::Cuenta_Cero, kCuenta_Blanco);
  l.sCuenta = QString::number(iCuenta);
  l.sCod_Presup = Campo(v, 25, 4);
  if (!Lee_Fecha(v.mid(29, 10), l.dFecha_Operacion) || !Lee_Fecha(v.mid(39, 10), l.dFecha_Valor))
    return falla(TFalla_XRT::Fecha, QStringLiteral("Fecha Operacion o Fecha Valor invalida"));
  // The amount in whole hundredths: "0." followed by the two characters, so "5 " reads as 0.5
  // and " 5" ("0. 5") is no number. One that does not fit in 64 bits is refused as not numeric.
  qint64 iEnteros = 0;
  auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  const QChar cDecimas = sLinea[67], cCentesimas = sLinea[68];
  if (!Entero_Campo(v.mid(49, 18), iEnteros, false) || !digito(cDecimas) ||
      !(digito(cCentesimas) || cCentesimas == QLatin1Char(' ')))
    return falla(TFalla_XRT::Monto, QStringLiteral("Monto no es numerico"));
  const qint64 iFraccion =
      (cDecimas.unicode() - '0') * 10 + (cCentesimas == QLatin1Char(' ') ? 0 : cCentesimas.unicode() - '0');
  if (iEnteros > (std::numeric_limits<qint64>::max() - iFraccion) / 100)
    return falla(TFalla_XRT::Monto, QStringLiteral("Monto no es numerico"));
  l.iCentavos = iEnteros * 100 + iFraccion;
  l.fMonto = static_cast<double>(l.iCentavos) / 100.0;
  l.sSigno = sLinea.mid(69, 1);
  l.sNumero_Operacion = Campo(v, 70, 10);
  if (l.sNumero_Operacion.isEmpty()) return falla(TFalla_XRT::Nro_Operacion, kNro_Operacion_Blanco);
  l.sTexto = Campo(v, 80, 30);
  l.sContraparte = Campo(v, 110, 10);
  l.sConcepto = Campo(v, 120, 24);
  qint64 iAnio = 0;
  if (!Entero_Campo(v.mid(144, 4), iAnio))
    return falla(TFalla_XRT::Anio_Vencimiento, QStringLiteral("Año Vencimiento no es numerico"));
  l.iAMY = static_cast<int>(iAnio);
  return r;
}

QStringList Lineas_Archivo_XRT(const QByteArray& bytes) {
  // A file saved with the UTF-8 mark says its encoding: the mark goes, the text is read as UTF-8
  // (as Windows-1252 when it is not valid UTF-8).
  static const QByteArray bom("\xEF\xBB\xBF");
  if (bytes.startsWith(bom)) {
    const QByteArray resto = bytes.mid(bom.size());
    return resto.isEmpty() ? QStringList() : Divide_Lineas(Decodifica_Texto(resto));
  }
  if (bytes.isEmpty()) return {};
  return Divide_Lineas(Desde_Texto_Ansi(bytes));
}

QByteArray Bytes_Archivo_XRT(const QStringList& lineas) {
  QByteArray b;
  b.reserve(lineas.size() * (iLargo_Linea_XRT + 2));
  for (const QString& s : lineas) {
    Agrega_Texto_Ansi(s, b);
    b += "\r\n";
  }
  return b;
}

QString Nombre_Archivo_XRT(TFecha dFecha, int iVersion) {
  const QDate d = dFecha.A_QDate();
  return QStringLiteral("XRT") + d.toString(QStringLiteral("ddMM")) +
         QString::number(iVersion).rightJustified(3, QLatin1Char('0')) + QStringLiteral(".TXT");
}
