/*
 * Splits, cleans and converts text one character at a time. Most functions return a changed copy
 * of their input, while Separa_Campos and Mascara_Decimales write into the caller's variable. No
 * result depends on an earlier call; only the one-argument Texto_A_Numero looks outside its
 * arguments, for the user's decimal separator, before passing on to the two-argument form.
 */
#include "Rutinas_Texto.h"

#include "DM_Comun.h"
#include "Formato_Numero.h"
#include "Plataforma.h"

// Every place is cleared first, so no field of an earlier call survives. With ';' as separator and
// the double quote to remove, a;"b"; gives "a", "b" and an empty third field, as the end of the
// text closes a field too.
void Separa_Campos(QChar cSeparador, QChar cQuitar, const QString& sTexto, TCampos_Separados& aCampos) {
  for (QString& c : aCampos) c.clear();
  if (sTexto.isEmpty()) return;
  int campo = 1;
  QString actual;
  // Goes one position past the last character: that extra pass stores the last field, and without
  // it "a;b" would lose "b".
  for (int i = 0; i <= sTexto.size(); ++i) {
    const bool fin = i == sTexto.size();
    const QChar c = fin ? QChar() : sTexto[i];
    if (fin || c == QLatin1Char('\t') || c == cSeparador) {
      if (campo <= iMaximo_Campos) aCampos[campo] = actual;
      ++campo;
      actual.clear();
    } else if (c != cQuitar) {
      // The separator is tested before the character to remove, so when both are the same
      // character it still separates.
      actual += c;
    }
  }
}

QString Quita_Caracter(const QString& sTexto, const QString& sCaracter) {
  // Only the first character of sCaracter counts; an empty one removes nothing.
  if (sCaracter.isEmpty()) return sTexto;
  const QChar c = sCaracter[0];
  QString r;
  r.reserve(sTexto.size());
  for (QChar x : sTexto)
    if (x != c) r += x;
  return r;
}

QString Reemplaza_Caracter(const QString& sTexto, const QString& sCaracter, const QString& sReemplazo) {
  if (sCaracter.isEmpty() || sReemplazo.isEmpty()) return sTexto;
  QString r = sTexto;
  const QChar c = sCaracter[0];
  for (QChar& x : r)
    if (x == c) x = sReemplazo[0];
  return r;
}

QString Texto_En_Una_Linea(const QString& sTexto) {
  QString r = sTexto;
  for (QChar& x : r)
    if (x == QLatin1Char('\r') || x == QLatin1Char('\n')) x = QLatin1Char(' ');
  return r;
}

bool Contiene_Texto(const QString& sTexto, const QString& sParte) {
  // An empty part occurs at no position, as an empty text contains nothing.
  if (sTexto.isEmpty() || sParte.isEmpty()) return false;
  return sTexto.contains(sParte, Qt::CaseSensitive);
}

// Digits 0 to 9 only: a sign, a decimal mark or a blank gives false, so "-5", "1.5" and " 7" all
// fail, as does an empty text.
bool Es_Numerico(const QString& sTexto) {
  if (sTexto.isEmpty()) return false;
  for (QChar c : sTexto)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

double Texto_A_Numero(const QString& sTexto) {
  QString separador;
  Info_Regional(Plataforma::LOCALE_SDECIMAL, separador);
  if (separador.isEmpty()) separador = QStringLiteral(".");
  return Texto_A_Numero(sTexto, separador);
}

// Blank text and a lone "-" count as 0. The first mark of the other kind (a point, or a comma when
// the separator is the point) is taken as the decimal mark, and the text is cut ten characters
// after it: under a comma, "3.14159265358979" is read as "3,1415926535". A text without that mark
// is converted uncut.
double Texto_A_Numero(const QString& sTexto, const QString& sSeparador_Decimal) {
  const QString limpio = sTexto.trimmed();
  if (limpio.isEmpty() || limpio == QLatin1String("-")) return 0;
  const QChar separador = sSeparador_Decimal.isEmpty() ? QLatin1Char('.') : sSeparador_Decimal[0];
  const QChar buscado = separador != QLatin1Char('.') ? QLatin1Char('.') : QLatin1Char(',');
  QString texto = sTexto;
  const int pos = texto.indexOf(buscado);
  if (pos >= 0) {
    texto[pos] = separador;
    texto = texto.left(pos + 1 + 10);
  }
  // The program's number format: the user's decimal separator, no grouping, finite values only.
  double valor = 0;
  if (!Texto_A_Float(texto, separador, valor)) throw EConvertError(sTexto);
  return valor;
}

// Replaces one character by one, so the length stays the same: "A/B: 1" becomes "A-B-_1".
QString Nombre_Archivo_Valido(const QString& sTexto) {
  static const QString prohibidos = QStringLiteral("\"*/:<>[\\]{|}");
  QString r = sTexto;
  for (QChar& c : r) {
    if (c == QLatin1Char(' '))
      c = QLatin1Char('_');
    else if (prohibidos.contains(c))
      c = QLatin1Char('-');
  }
  return r;
}

QString Quita_Acentos(const QString& sTexto) {
  // The two tables are paired by position: a letter added to one needs its plain form at the same
  // place in the other.
  static const QString con = QStringLiteral("ÁÉÍÑÓÚáéíñóú");
  static const QString sin = QStringLiteral("AEINOUaeinou");
  static const QString permitidos = QStringLiteral("+-_#&%\".,:;*()/$<>!=");
  QString r = sTexto;
  for (QChar& c : r) {
    const int i = con.indexOf(c);
    if (i >= 0) {
      c = sin[i];
      continue;
    }
    const ushort u = c.unicode();
    const bool letra_digito = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    // Whatever is neither in the tables, a plain letter or digit, nor in the permitted signs
    // becomes a blank, so the length is kept: "ü" gives a blank, not "u".
    if (!letra_digito && !permitidos.contains(c)) c = QLatin1Char(' ');
  }
  return r;
}

// A letter after a point is always raised, one after a blank only in mode "1": "JUAN PEREZ S.A."
// gives "Juan Perez S.A." in mode "1" and "Juan perez s.A." in others.
QString StrFormatoMin(const QString& sTexto, const QString& sModo) {
  if (sTexto.isEmpty()) return {};
  QString r = sTexto.toLower();
  r[0] = r[0].toUpper();
  for (int i = 0; i + 1 < r.size(); ++i) {
    const bool tras_blanco = sModo == QLatin1String("1") && r[i] == QLatin1Char(' ');
    if (tras_blanco || r[i] == QLatin1Char('.')) r[i + 1] = r[i + 1].toUpper();
  }
  return r;
}

// The old decimals go first, whatever follows: "#,##0.00" with 3 and "0" becomes "#,##0.000", and
// with 0 decimals or another type it stays "#,##0".
void Mascara_Decimales(QString& sMascara, int iDecimales, const QString& sTipo) {
  const int punto = sMascara.indexOf(QLatin1Char('.'));
  if (punto >= 0) sMascara = sMascara.left(punto);
  if (iDecimales <= 0) return;
  QChar relleno;
  if (sTipo == QLatin1String("0"))
    relleno = QLatin1Char('0');
  else if (sTipo == QLatin1String("#"))
    relleno = QLatin1Char('#');
  else
    return;
  // Capped at 15 places: 14 gives 14, 20 gives 15.
  sMascara += QLatin1Char('.') + QString(iDecimales > 14 ? 15 : iDecimales, relleno);
}
