/*
 * Turns one line of a remittance file into typed values, and turns those values back into a row of
 * the error file. Lee_Linea_Remesa splits the line, keeps the sixteen texts and parses them in
 * file order, marking in aLeidos which ones succeeded and adding a message for each that did not.
 * Fila_Error_Remesa reads the same marks, so a parsed field goes out formatted and a failed one
 * goes out as it came. The remaining functions build the sample layout and the name of the error
 * file. Nothing here keeps state between calls.
 */
#include "Archivo_Remesas.h"

#include <QDate>
#include <algorithm>

#include "Rutinas_Texto.h"
#include "Texto_Ansi.h"

namespace {

const QString kValido = QStringLiteral(" no es válido");
const QString kValida = QStringLiteral(" no es válida");

// The message of each amount field that does not parse: its words before the text.
const std::array<QString, iMontos_Remesa> kMensajes_Monto = {
    QStringLiteral("Interes en Pesos "),        QStringLiteral("Interes en UF "),
    QStringLiteral("Dividendo en Pesos "),      QStringLiteral("Dividendo en UF "),
    QStringLiteral("Seguro en Pesos "),         QStringLiteral("Seguro en UF "),
    QStringLiteral("Comision Adm. en Pesos "),  QStringLiteral("Comision Adm. en UF "),
    QStringLiteral("Comision Adic. en Pesos "), QStringLiteral("Comision Adic. en UF "),
    QStringLiteral("Impuesto en Pesos "),       QStringLiteral("Impuesto en UF "),
};

// A whole number: blanks around, an optional sign, at most nine digits.
bool Entero(const QString& sTexto, int& iValor) {
  QString t = sTexto.trimmed();
  const bool negativo = t.startsWith(QLatin1Char('-'));
  if (negativo || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
  // Nine digits reach at most 999999999, below the 2147483647 of a 32-bit int, so toInt cannot
  // overflow. The sign is already off: "-55" is tested as "55", and a lone "-" is refused as
  // empty.
  if (t.isEmpty() || !Es_Numerico(t) || t.size() > 9) return false;
  iValor = negativo ? -t.toInt() : t.toInt();
  return true;
}

// The sample file writes "." as the decimal mark; an empty field is no number.
bool Numero(const QString& sTexto, double& fValor) {
  if (sTexto.trimmed().isEmpty()) return false;
  try {
    // The exception becomes a plain false, so one bad amount does not stop the reading of the
    // fields after it.
    fValor = Texto_A_Numero(sTexto, QStringLiteral("."));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

bool TLinea_Remesa::Todos_Cero() const {
  // An amount that failed to parse is stored as 0 and counts as zero here; a negative amount does
  // not.
  for (double m : aMontos)
    if (m != 0) return false;
  return true;
}

bool Lee_Fecha_Remesa(const QString& sTexto, TFecha& dFecha) {
  int dia = 0, mes = 0, anio = 0;
  // With "15/07/2022" the three cuts are "15", "07" and "2022". The characters between them are
  // not looked at, so "15-07-2022" gives the same date.
  if (!Entero(sTexto.mid(0, 2), dia) || !Entero(sTexto.mid(3, 2), mes) || !Entero(sTexto.mid(6, 4), anio)) return false;
  if (anio < 1 || anio > 9999) return false;
  const QDate fecha(anio, mes, dia);
  // Refuses days the month lacks, such as 30/02/2022; dFecha is then left untouched.
  if (!fecha.isValid()) return false;
  dFecha = TFecha::Desde(fecha);
  return true;
}

TLectura_Remesa Lee_Linea_Remesa(const QString& sLinea) {
  TLectura_Remesa r;
  TLinea_Remesa& l = r.linea;
  TCampos_Separados campos;
  Separa_Campos(QLatin1Char(';'), QLatin1Char('"'), sLinea, campos);
  // The splitter's fields count from 1 and aTextos from 0, so field 9 of the line is aTextos[8].
  for (int i = 0; i < iCampos_Remesa; ++i) l.aTextos[i] = campos[i + 1];
  const auto& t = l.aTextos;

  l.sNro_Mutuo = t[0].trimmed();
  l.aLeidos[0] = true;
  l.aLeidos[1] = Entero(t[1], l.iNro_Div);
  if (!l.aLeidos[1]) {
    l.iNro_Div = 0;
    r.errores << QStringLiteral("Número Dividendo ") + t[1] + kValido;
  }
  l.aLeidos[2] = Lee_Fecha_Remesa(t[2], l.dFecha_Corte);
  if (!l.aLeidos[2]) r.errores << QStringLiteral("Fecha Corte ") + t[2] + kValida;
  l.aLeidos[3] = Lee_Fecha_Remesa(t[3], l.dFecha_Pago);
  if (!l.aLeidos[3]) r.errores << QStringLiteral("Fecha de Pago ") + t[3] + kValida;
  for (int m = 0; m < iMontos_Remesa; ++m) {
    // The amounts follow four other fields: Seguro_Pesos is amount 4, hence t[8], the ninth field,
    // and its message is kMensajes_Monto[4].
    const int campo = 4 + m;
    l.aLeidos[campo] = Numero(t[campo], l.aMontos[m]);
    if (!l.aLeidos[campo]) {
      l.aMontos[m] = 0;
      r.errores << kMensajes_Monto[m] + t[campo] + kValido;
    }
  }
  return r;
}

QStringList Lineas_Estructura_Remesas(const QString& sSeparador) {
  const QString s = sSeparador.isEmpty() ? QStringLiteral(";") : sSeparador;
  const QStringList cabecera{
      QStringLiteral("NRO MUTUO"),   QStringLiteral("NRO DIV"),      QStringLiteral("Fecha Corte"),
      QStringLiteral("Fecha Pago"),  QStringLiteral("Int en $"),     QStringLiteral("Int en UF"),
      QStringLiteral("Dividendo $"), QStringLiteral("Dividendo UF"), QStringLiteral("Seguro $"),
      QStringLiteral("Seguro UF\t"), QStringLiteral("Com de Adm $"), QStringLiteral("Com Adm UF"),
      QStringLiteral("Com Adic $"),  QStringLiteral("Com Adic UF"),  QStringLiteral("Imp $"),
      QStringLiteral("Imp UF")};
  // A line without dividend: only the insurance pair is positive.
  const QStringList linea2{QStringLiteral("2019040307A113"),
                           QStringLiteral("55"),
                           QStringLiteral("15/07/2022"),
                           QStringLiteral("18/07/2022"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("52245"),
                           QStringLiteral("1.5693"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0")};
  // A line with dividend, interest, insurance and administration commission, each with both its
  // amounts.
  const QStringList linea3{QStringLiteral("2019040341A113"),
                           QStringLiteral("54"),
                           QStringLiteral("15/07/2022"),
                           QStringLiteral("18/07/2022"),
                           QStringLiteral("3915"),
                           QStringLiteral("0.1176"),
                           QStringLiteral("1733302"),
                           QStringLiteral("52.0637"),
                           QStringLiteral("72224"),
                           QStringLiteral("2.1694"),
                           QStringLiteral("6658"),
                           QStringLiteral("0.2"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0")};
  return {cabecera.join(s), linea2.join(s), linea3.join(s)};
}

QString Nombre_Archivo_Errores_Remesas(const QString& sArchivo, TFecha dFecha_Hora) {
  // Only the file name's own extension goes: a dot in a folder name stays.
  QString base = sArchivo;
  const qsizetype barra = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
  const qsizetype punto = base.lastIndexOf(QLatin1Char('.'));
  // "remesa.csv" becomes "remesa". In "C:\datos.v2\remesa" the last dot (8) comes before the last
  // bar (11), so nothing is cut. The + 1 keeps a name that starts with its only dot from being
  // emptied.
  if (punto > barra + 1) base.truncate(punto);
  return base + QStringLiteral(" Err ") +
         dFecha_Hora.A_QDateTime_Sin_Zona().toString(QStringLiteral("dd_MM_yyyy HH_mm_ss")) + QStringLiteral(".csv");
}

QString Fila_Error_Remesa(const TLinea_Remesa& l) {
  QStringList f;
  f.reserve(iCampos_Remesa + 2);
  f << l.sNro_Mutuo;
  f << (l.aLeidos[1] ? QString::number(l.iNro_Div) : l.aTextos[1]);
  f << (l.aLeidos[2] ? l.dFecha_Corte.Texto() : l.aTextos[2]);
  f << (l.aLeidos[3] ? l.dFecha_Pago.Texto() : l.aTextos[3]);
  for (int m = 0; m < iMontos_Remesa; ++m)
    f << (l.aLeidos[4 + m] ? QString::number(l.aMontos[m], 'f', 4) : l.aTextos[4 + m]);
  // Two fixed fields complete the eighteen; when the row is loaded again Lee_Linea_Remesa ignores
  // them, as it stops at the sixteenth.
  f << QStringLiteral("0.0000") << QStringLiteral("0.0000");
  return f.join(QLatin1Char(';'));
}

QByteArray Bytes_Fila_Error_Remesa(const TLinea_Remesa& l) { return A_Texto_Ansi(Fila_Error_Remesa(l)) + "\r\n"; }
