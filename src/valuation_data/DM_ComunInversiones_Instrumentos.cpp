// Instrument codes: the recognition-bond code decoder, the rate types of an instrument type, the
// variable-income codes and the cut coupons of a fixed-income code.
#include <QDate>

#include "Calendario.h"
#include "Consulta.h"
#include "DM_ComunInversiones.h"

namespace {

// The issue year of the fourth character; 0 when it is not valid for the table that the second
// character selects (a digit: the recent years).
int Ano_Emision(QChar c4, bool bRecientes) {
  // Digits come first and letters follow on: '1' to '9' give 2017 to 2025 in the recent table and
  // 1981 to 1989 in the older one, '0' closes the decade as 2026 or 1990, and 'A' starts at 2027
  // or 1991.
  if (c4 >= QLatin1Char('1') && c4 <= QLatin1Char('9')) return (bRecientes ? 2016 : 1980) + (c4.unicode() - '0');
  if (c4 == QLatin1Char('0')) return bRecientes ? 2026 : 1990;
  if (c4 >= QLatin1Char('A') && c4 <= QLatin1Char('U')) return (bRecientes ? 2027 : 1991) + (c4.unicode() - 'A');
  // Only the recent table goes past 'U' (2047), up to 'Z' for 2052. In the older table 'U' is 2011
  // and 'V' to 'Z' fall through to 0.
  if (bRecientes && c4 >= QLatin1Char('V') && c4 <= QLatin1Char('Z')) return 2027 + (c4.unicode() - 'A');
  return 0;
}

// The issue month of the third character; 0 when it is none.
int Mes_Emision(QChar c3) {
  if (c3 >= QLatin1Char('1') && c3 <= QLatin1Char('9')) return c3.unicode() - '0';
  if (c3 == QLatin1Char('0')) return 10;
  if (c3 == QLatin1Char('A')) return 11;
  if (c3 == QLatin1Char('B')) return 12;
  return 0;
}

// An empty code or a single blank names nothing.
bool Sin_Codigo(const QString& s) { return s.isEmpty() || s == QLatin1String(" "); }

// Being a digit or a letter matters beyond validity: the decoder passes isDigit() of this same
// character to Ano_Emision to pick the year table.
bool Segundo_Valido(QChar c) {
  return (c >= QLatin1Char('1') && c <= QLatin1Char('3')) || (c >= QLatin1Char('A') && c <= QLatin1Char('E')) ||
         (c >= QLatin1Char('L') && c <= QLatin1Char('U')) || c == QLatin1Char('X');
}

}  // namespace

// Reads the ten characters by position: type, second character, issue month, issue year, then day,
// month and two-digit year of maturity. "BA51150632" gives issue 1 May 1981 and maturity 15 June
// 2032. sTipo and dFecha_Emision are written before the maturity is checked, so a failed call can
// leave them filled; use the outputs only when bOk is true.
void Decodifica_Nemotecnico_BR(const QString& sNemotecnico, QString& sTipo, TFecha& dFecha_Emision,
                               TFecha& dFecha_Vencimiento, QString& sTitulo, QString& sMensaje, bool& bOk) {
  const QString& c = sNemotecnico;
  bOk = true;
  sTitulo = QStringLiteral("Decodificación Nemotécnico Bono Reconocimiento");
  auto Falla = [&](const QString& mensaje) {
    sMensaje = mensaje;
    bOk = false;
  };
  // The length comes first because the code below indexes characters up to the tenth without
  // further checks.
  if (c.size() != 10)
    return Falla(QStringLiteral("¡Código Nemotécnico: '") + c + QStringLiteral("'.No tiene largo valido"));
  // This test must precede the general branch, where 'C' followed by 'B' would also pass. These
  // codes carry no issue date of their own: they take a fixed one, and characters 3 and 4 are not
  // examined.
  if (c.startsWith(QLatin1String("CBR-")) || c.startsWith(QLatin1String("CB"))) {
    sTipo = QStringLiteral("C");
    dFecha_Emision = TFecha::Desde_Texto(QStringLiteral("30/06/1979"));
  } else {
    if (c[0] < QLatin1Char('A') || c[0] > QLatin1Char('E'))
      return Falla(QStringLiteral("¡Caractér inicial Nemotécnico: '") + c + QStringLiteral("'.No es valido"));
    if (!Segundo_Valido(c[1]))
      return Falla(QStringLiteral("¡Caractér Nro.2 No es Valido! (") + c + QStringLiteral(")"));
    const int mes = Mes_Emision(c[2]);
    if (mes == 0)
      return Falla(QStringLiteral("¡Caractér Nro.3 (Mes Emisión). No es Valido! (") + c + QStringLiteral(")"));
    // The second character has already been validated, so a digit here is '1' to '3' and selects
    // the recent years; a letter selects the older ones.
    const int ano = Ano_Emision(c[3], c[1].isDigit());
    if (ano == 0) {
      bOk = false;
      return;
    }
    const QDate emision(ano, mes, 1);
    if (!emision.isValid()) return Falla(QStringLiteral("Fecha de Emisión no es valida (") + c + QStringLiteral(")"));
    dFecha_Emision = TFecha::Desde(emision);
    sTipo = QStringLiteral("B");
  }
  // p counts from 1, as the message shows it. isDigit() also accepts decimal digits of other
  // scripts, so the comparison with '9' keeps only the plain ones that toInt() is meant to read.
  for (int p = 5; p <= 10; ++p)
    if (!c[p - 1].isDigit() || c[p - 1].unicode() > '9')
      return Falla(QStringLiteral("¡Caractér Nro.") + QString::number(p) + QStringLiteral("debe ser numerico! (") + c +
                   QStringLiteral(")"));
  const int mes = c.mid(6, 2).toInt();
  if (mes < 1 || mes > 12)
    return Falla(QStringLiteral("¡Mes de Vencimiento (") + QString::number(mes) + QStringLiteral(").No es valido! (") +
                 c + QStringLiteral(")"));
  const int dos = c.mid(8, 2).toInt();
  // Two-digit years pivot at 80: 80 to 99 become 1980 to 1999, and 00 to 79 become 2000 to 2079.
  const int ano = dos >= 80 ? 1900 + dos : 2000 + dos;
  const int dia = c.mid(4, 2).toInt();
  // Month and year are settled before this, because the upper limit of the day depends on both.
  if (dia < 1 || dia > Dias_Del_Mes(mes, ano))
    return Falla(QStringLiteral("¡Día de Vencimiento (") + QString::number(dia) + QStringLiteral(").No es valido! (") +
                 c + QStringLiteral(")"));
  const QDate vencimiento(ano, mes, dia);
  if (!vencimiento.isValid())
    return Falla(QStringLiteral("Fecha de Vencimiento no es valida (") + c + QStringLiteral(")"));
  dFecha_Vencimiento = TFecha::Desde(vencimiento);
}

// bOk stays false for a blank code or one without a row, and the output strings then keep what the
// caller passed in. It turns true only after the last field is read, so an exception leaves it
// false too.
void Lee_Instrumento_Tasas(const QString& sInstrumento, QString& sSi_No_Descriptor, QString& sTip_Tas_Valor_Par,
                           QString& sTip_Tas_Valor_Pte, QString& sCod_Calc_Par_Ins, QString& sCod_Calc_Pte_Ins,
                           bool& bOk) {
  bOk = false;
  if (Sin_Codigo(sInstrumento)) return;
  // A database error reaches the caller: it is no missing definition.
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT Cod_instrumento      ,SI_NO_DESCRIPTOR      ,TIP_TAS_VALOR_PAR      ,TIP_TAS_VALOR_PTE "
                     "     ,COD_CALC_PAR_INS       ,COD_CALC_PTE_INS   FROM KX_FIN_INSTRUM WHERE Cod_Instrumento = "
                     ":Cod_Instrumento"));
  q.ParamByName(QStringLiteral("Cod_Instrumento")).AsString(sInstrumento.trimmed());
  q.Open();
  if (q.Eof()) return;
  sSi_No_Descriptor = q.FieldByName(QStringLiteral("SI_NO_DESCRIPTOR")).AsString();
  sTip_Tas_Valor_Par = q.FieldByName(QStringLiteral("TIP_TAS_VALOR_PAR")).AsString();
  sTip_Tas_Valor_Pte = q.FieldByName(QStringLiteral("TIP_TAS_VALOR_PTE")).AsString();
  sCod_Calc_Par_Ins = q.FieldByName(QStringLiteral("COD_CALC_PAR_INS")).AsString();
  sCod_Calc_Pte_Ins = q.FieldByName(QStringLiteral("COD_CALC_PTE_INS")).AsString();
  q.Close();
  bOk = true;
}

// Of RegDes only CODIGO_EMISOR is written, taken from the column Codigo_Identidad; the rest of the
// record is left as the caller had it. A blank or unknown code changes no output but bOk.
void Lee_Nemotecnico_RVariable(const QString& sNemotecnico, QString& sTasa_Base, QString& sFormula,
                               TReg_descriptor& RegDes, bool& bOk) {
  bOk = false;
  if (Sin_Codigo(sNemotecnico)) return;
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT Codigo_Nemotecnico      ,Tasa_Base      ,Formula      ,Codigo_Identidad  FROM "
                     "KX_FIN_NEM_RVARI WHERE Codigo_Nemotecnico = :Nemotecnico"));
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico.trimmed());
  q.Open();
  if (q.Eof()) return;
  sTasa_Base = q.FieldByName(QStringLiteral("Tasa_Base")).AsString();
  sFormula = q.FieldByName(QStringLiteral("Formula")).AsString();
  RegDes.CODIGO_EMISOR = q.FieldByName(QStringLiteral("Codigo_Identidad")).AsString();
  q.Close();
  bOk = true;
}

// Answers 0 for a code without a row, which the caller cannot tell from a stored 0. The code is
// bound as given, without the trimming that the two readers above apply.
double Obtener_Cupones_Cortados(const QString& sNemotecnico) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Cupones_Cortados"));
  q.SQL.Add(QStringLiteral("  FROM KX_FIN_NEM_RFIJA"));
  q.SQL.Add(QStringLiteral(" WHERE Codigo_Nemotecnico = :Nemotecnico"));
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  q.Open();
  const double f = q.Eof() ? 0 : q.FieldByName(QStringLiteral("Cupones_Cortados")).AsFloat();
  q.Close();
  return f;
}
