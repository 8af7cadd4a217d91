/*
 * Turns the text of dividend payment files into typed lines, reporting a bad field as a message
 * kept beside the line. The whole-file readers decode the bytes, cut them into lines, pass over
 * the blank ones and hand the rest to the line reader of their load, which cuts by fixed columns
 * or by separators. The converters of the anonymous namespace serve both loads and answer false
 * when a text cannot be read. On a bad line the automatic load keeps the fields read so far, while
 * the load with payment date empties the line.
 */
#include "Archivos_Dividendos.h"

#include <QDate>
#include <limits>

#include "Lineas_Texto.h"
#include "Rutinas_Texto.h"
#include "Texto_Ansi.h"

namespace {

const QString kSufijo_Linea = QStringLiteral(" ...  Línea  : ");
const QString kError_Cupon = QStringLiteral("Numero de cupon menor o igual a Cero");
const QString kError_Fecha = QStringLiteral("Fecha de Pago invalida");
const QString kError_Monto = QStringLiteral("Monto Pagado invalido");
const QString kError_Formato = QStringLiteral("Registro con formato invalido al procesar registro Nº ");

// Files carry "." or "," as the decimal mark, whatever the workstation's.
bool Numero_Texto(const QString& sTexto, double& fValor) {
  try {
    fValor = Texto_A_Numero(sTexto, QStringLiteral("."));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// A whole number: blanks around, an optional sign, at most nine digits.
bool Entero_Texto(const QString& sTexto, int& iValor) {
  QString t = sTexto.trimmed();
  const bool negativo = t.startsWith(QLatin1Char('-'));
  if (negativo || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
  // Nine digits keep toInt within an int: 999999999 fits, while ten digits could pass 2147483647.
  // On a refusal iValor keeps its former value.
  if (!Es_Numerico(t) || t.size() > 9) return false;
  iValor = negativo ? -t.toInt() : t.toInt();
  return true;
}

// A date from its parts; 30/12/1899 is the zero date.
bool Fecha_Partes(const QString& sDia, const QString& sMes, const QString& sAnio, TFecha& dFecha) {
  int dia = 0, mes = 0, anio = 0;
  if (!Entero_Texto(sDia, dia) || !Entero_Texto(sMes, mes) || !Entero_Texto(sAnio, anio)) return false;
  // QDate takes negative years as valid, so isValid alone would let them through.
  if (anio < 1 || anio > 9999) return false;
  const QDate fecha(anio, mes, dia);
  // Days the calendar lacks, such as 31/02, stop here and leave dFecha untouched.
  if (!fecha.isValid()) return false;
  dFecha = TFecha::Desde(fecha);
  return true;
}

// A whole part and four decimals given apart; the whole part's sign carries to the decimals.
bool Monto_Partes(const QString& sEnteros, const QString& sDecimales, double& fValor) {
  double enteros = 0, decimales = 0;
  // The decimals are read behind "0.", so "8491" gives 0.8491. Each part must convert by itself,
  // or the amount is refused.
  if (!Numero_Texto(sEnteros, enteros) || !Numero_Texto(QStringLiteral("0.") + sDecimales, decimales)) return false;
  // The joined digits read as one number: the sum of the two parts can miss the amount written
  // by a unit in its last place (120 + 0.8491 is not 120.8491).
  if (Numero_Texto(sEnteros.trimmed() + QLatin1Char('.') + sDecimales.trimmed(), fValor)) return true;
  // Reached when the parts read apart but not joined. The sign is taken from the text because a
  // whole part of "-0" compares equal to 0 as a number: "-0" with 0.25 must give -0.25, and "-3"
  // with 0.5 gives -3.5, not -2.5.
  fValor = sEnteros.trimmed().startsWith(QLatin1Char('-')) ? enteros - decimales : enteros + decimales;
  return true;
}

QString Mensaje_Linea(const QString& sError, int iLinea) { return sError + kSufijo_Linea + QString::number(iLinea); }

// Fields of a separated line: each tab and each separator ends one.
int Cuenta_Campos(const QString& sLinea, QChar cSeparador) {
  // The last field has no separator after it, hence the start at 1: "a;b;c" has two separators and
  // three fields.
  int campos = 1;
  for (QChar c : sLinea)
    if (c == cSeparador || c == QLatin1Char('\t')) ++campos;
  return campos;
}

}  // namespace

TLectura_Dividendo Lee_Linea_Dividendo(TCarga_Por carga, QChar cSeparador, const QString& sLinea, int iLinea) {
  TLectura_Dividendo r;
  TLinea_Dividendo& l = r.linea;
  QString sCupon, sDia, sMes, sAnio;
  // Folio_Item alone comes separated; the other two kinds share one fixed-column layout and ignore
  // cSeparador.
  if (carga == TCarga_Por::Folio_Item) {
    TCampos_Separados campos;
    Separa_Campos(cSeparador, QLatin1Char('"'), sLinea, campos);
    l.sEmisor = campos[1].trimmed();
    l.sReferencia = campos[2].trimmed();
    const qsizetype guion = l.sReferencia.indexOf(QLatin1Char('-'));
    double item = 0;
    // "12345-1" has its dash at index 5, which gives folio "12345" and item 1, read from at most
    // three characters after the dash. A text without a dash, or starting with one, leaves folio
    // and item at their defaults and is no error here.
    if (guion > 0 && Numero_Texto(l.sReferencia.mid(guion + 1, 3), item)) {
      l.sFolio = l.sReferencia.left(guion);
      l.fItem = item;
    }
    sCupon = campos[3];
    const QString fecha = campos[4];
    // The characters at 2 and 5 are passed over unread, so 31/05/2024 and 31-05-2024 give the same
    // parts.
    sDia = fecha.mid(0, 2);
    sMes = fecha.mid(3, 2);
    sAnio = fecha.mid(6, 4);
    l.sMonto_Texto = campos[5].trimmed();
  } else {
    // Columns count from 0. A line that ends early yields short or empty pieces, which the checks
    // below turn into a message.
    l.sEmisor = sLinea.mid(0, 10).trimmed();
    l.sReferencia = sLinea.mid(10, 30).trimmed();
    sCupon = sLinea.mid(40, 3);
    sAnio = sLinea.mid(43, 4);
    sMes = sLinea.mid(47, 2);
    sDia = sLinea.mid(49, 2);
    l.sEnteros = sLinea.mid(51, 11);
    l.sMonto_Texto = l.sEnteros + QLatin1Char('.') + sLinea.mid(62, 5);
  }
  // The order of the tests decides which message a line with several bad fields gets, and the
  // fields after the first bad one stay at their defaults. Writing !(x > 0) in place of x <= 0
  // refuses a NaN as well.
  if (!Numero_Texto(sCupon, l.fNumero_Cupon) || !(l.fNumero_Cupon > 0)) {
    r.sError = Mensaje_Linea(kError_Cupon, iLinea);
  } else if (!Fecha_Partes(sDia, sMes, sAnio, l.dFecha_Pago)) {
    r.sError = Mensaje_Linea(kError_Fecha, iLinea);
  } else if (l.sMonto_Texto.trimmed().isEmpty() || !Numero_Texto(l.sMonto_Texto, l.fMonto_Pagado)) {
    // A missing amount is refused, never taken as 0.
    r.sError = Mensaje_Linea(kError_Monto, iLinea);
  }
  return r;
}

QChar Separador_Dividendos(const QString& sSeparador_Excel) {
  return sSeparador_Excel.isEmpty() ? QLatin1Char(';') : sSeparador_Excel[0];
}

QStringList Lineas_Estructura_Dividendos(TCarga_Por carga, QChar cSeparador) {
  const bool separado = carga == TCarga_Por::Folio_Item;
  const QString referencia = carga == TCarga_Por::Nemotecnico      ? QStringLiteral("NEMOTECNICO(30) ")
                             : carga == TCarga_Por::Codigo_Externo ? QStringLiteral("CODIGO EXTERNO(30) ")
                                                                   : QStringLiteral("FOLIO-ITEM(30) ");
  const QString ejemplo = carga == TCarga_Por::Nemotecnico      ? QStringLiteral("PRADERASA")
                          : carga == TCarga_Por::Codigo_Externo ? QStringLiteral("123456")
                                                                : QStringLiteral("12345-1");
  const QStringList cabecera{QStringLiteral("EMISOR(10) "), referencia, QStringLiteral("CUPON(3) "),
                             separado ? QStringLiteral("FECHA(dd/mm/aaaa) ") : QStringLiteral("FECHA(8 aaaammdd) "),
                             QStringLiteral("MONTO PAGADO(11 enteros, 5 decimales)")};
  // The widths match the fixed columns of Lee_Linea_Dividendo: a ten-letter issuer and a reference
  // padded to 30 put the coupon at 40 and the date at 43.
  const QStringList fila{QStringLiteral("LOMASVERDE"), ejemplo.leftJustified(30), QStringLiteral("001"),
                         separado ? QStringLiteral("31/05/2024") : QStringLiteral("20240531"),
                         QStringLiteral("00000010000.00000")};
  const QString union_campos = separado ? QString(cSeparador) : QString();
  return {cabecera.join(union_campos), fila.join(union_campos)};
}

QString Nombre_Estructura_Dividendos(TCarga_Por carga) {
  return carga == TCarga_Por::Folio_Item ? QStringLiteral("Estructura Carga Dividendos.csv")
                                         : QStringLiteral("Estructura Carga Dividendos.txt");
}

TLectura_Dividendo_Fecha Lee_Linea_Dividendo_Fecha(TTipo_Archivo_Fecha tipo, const QString& sLinea, qint64 iPosicion,
                                                   int iRegistro) {
  TLectura_Dividendo_Fecha r;
  TLinea_Dividendo_Fecha& l = r.linea;
  bool ok = false;
  if (tipo == TTipo_Archivo_Fecha::Plano) {
    // The last field starts at 124 and takes 11 characters, hence the 135 of iLargo_Plano. The
    // length is tested first, and the chain stops at the first field that cannot be read.
    ok = sLinea.size() >= iLargo_Plano &&
         Fecha_Partes(sLinea.mid(0, 2), sLinea.mid(2, 2), sLinea.mid(4, 4), l.dFecha_Pago) &&
         Entero_Texto(sLinea.mid(43, 4), l.iNumero_Cupon) &&
         Fecha_Partes(sLinea.mid(47, 2), sLinea.mid(49, 2), sLinea.mid(51, 4), l.dFecha_Vencimiento) &&
         Monto_Partes(sLinea.mid(55, 13), sLinea.mid(68, 4), l.fMonto_Credito) &&
         Monto_Partes(sLinea.mid(72, 13), sLinea.mid(85, 4), l.fMonto_Segundo) &&
         Monto_Partes(sLinea.mid(89, 4), sLinea.mid(93, 4), l.fInteres) &&
         Monto_Partes(sLinea.mid(97, 4), sLinea.mid(101, 4), l.fAmortizacion) &&
         Monto_Partes(sLinea.mid(105, 4), sLinea.mid(109, 4), l.fValor_Cupon_UM) &&
         Numero_Texto(sLinea.mid(113, 11), l.fValor_Cupon_Pesos) && Numero_Texto(sLinea.mid(124, 11), l.fComision);
    // The code is trimmed before the removal, so iPosicion counts from its first visible character
    // and not from column 8.
    if (ok) l.sNemotecnico = Elimina_Posicion(sLinea.mid(8, 25).trimmed(), iPosicion);
  } else if (Cuenta_Campos(sLinea, QLatin1Char(';')) >= iCampos_CSV) {
    TCampos_Separados c;
    Separa_Campos(QLatin1Char(';'), QLatin1Char('"'), sLinea, c);
    ok = Fecha_Partes(c[1].mid(0, 2), c[1].mid(2, 2), c[1].mid(4, 4), l.dFecha_Pago) &&
         Entero_Texto(c[5], l.iNumero_Cupon) &&
         Fecha_Partes(c[6].mid(0, 2), c[6].mid(2, 2), c[6].mid(4, 4), l.dFecha_Vencimiento) &&
         Numero_Texto(c[7], l.fMonto_Credito) && Numero_Texto(c[8], l.fMonto_Segundo) &&
         Numero_Texto(c[9], l.fInteres) && Numero_Texto(c[10], l.fAmortizacion) &&
         Numero_Texto(c[11], l.fValor_Cupon_UM) && Numero_Texto(c[12], l.fValor_Cupon_Pesos) &&
         Numero_Texto(c[13], l.fComision);
    if (ok) l.sNemotecnico = Elimina_Posicion(c[2], iPosicion);
  }
  // A chain that broke midway has already filled some fields; the reset keeps a caller from seeing
  // half a record.
  if (!ok) {
    r.linea = {};
    r.sError = kError_Formato + QString::number(iRegistro);
  }
  return r;
}

QString Elimina_Posicion(const QString& sCodigo, qint64 iPosicion) {
  if (iPosicion < 1 || iPosicion > sCodigo.size()) return sCodigo;
  // "ABCD" with position 2 gives "A" + "CD", that is "ACD".
  return sCodigo.left(iPosicion - 1) + sCodigo.mid(iPosicion);
}

bool Lee_Posicion_Eliminar(const QString& sTexto, qint64& iPosicion) {
  if (sTexto.isEmpty()) {
    iPosicion = 0;
    return true;
  }
  if (!Es_Numerico(sTexto)) return false;
  bool ok = false;
  const qint64 valor = sTexto.toLongLong(&ok);
  // Digits beyond the range of qint64 become its maximum, a position past the end of the code, so
  // Elimina_Posicion returns the code whole.
  iPosicion = ok ? valor : std::numeric_limits<qint64>::max();
  return true;
}

QStringList Lineas_Archivo_Dividendos(const QByteArray& bytes) {
  static const QByteArray bom("\xEF\xBB\xBF");
  // The mark goes before decoding: left in, it could become part of the first line and shift its
  // fixed columns.
  const QString texto = Decodifica_Texto(bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes);
  return Divide_Lineas(texto);
}

bool Es_Linea_Blanca(const QString& sLinea) { return sLinea.trimmed().isEmpty(); }

TArchivo_Dividendos Lee_Archivo_Dividendos(const QByteArray& bytes, TCarga_Por carga, QChar cSeparador) {
  TArchivo_Dividendos r;
  int numero = 0;
  for (const QString& linea : Lineas_Archivo_Dividendos(bytes)) {
    // Blank lines count in iLeidos but take no number: of three lines with the second blank,
    // iLeidos is 3 and the last line is number 2.
    ++r.iLeidos;
    if (Es_Linea_Blanca(linea)) continue;
    ++numero;
    r.lineas.append({numero, Lee_Linea_Dividendo(carga, cSeparador, linea, numero)});
  }
  return r;
}

TArchivo_Dividendos_Fecha Lee_Archivo_Dividendos_Fecha(const QByteArray& bytes, TTipo_Archivo_Fecha tipo,
                                                       qint64 iPosicion) {
  TArchivo_Dividendos_Fecha r;
  for (const QString& linea : Lineas_Archivo_Dividendos(bytes)) {
    if (Es_Linea_Blanca(linea)) continue;
    // Records that failed are appended too, so the size plus one stays in step with the count the
    // callers keep.
    const int registro = r.lineas.size() + 1;
    r.lineas.append(Lee_Linea_Dividendo_Fecha(tipo, linea, iPosicion, registro));
  }
  return r;
}
