// Coupon maturities, variable coupon dates, the current-coupon marker of an instrument code and
// the implicit issue date.
#include <QDate>
#include <cmath>
#include <optional>

#include "Calendario.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Dialecto_SQL.h"
#include "Instancia.h"
#include "Tabla_Mem_Desarr.h"

namespace {

// The fixed-day rules; false for any other rule.
bool Regla_Fija(const QString& sTipo, int iDia, int iMeses, TFecha& dFecha) {
  // The date passed is both the starting point and the result.
  if (sTipo == QLatin1String("UD") || sTipo == QLatin1String("SD")) {
    // Moving to day 1 gives the target month without any clamping; the real day is set afterwards
    // from that month's own length. Negative months count as 0.
    const TFecha d = Suma_Meses(static_cast<quint16>(std::max(iMeses, 0)), 1, dFecha);
    const QDate q = d.A_QDate();
    const int largo = q.daysInMonth();
    // A day below 1 means the last day, as with "UD". With "SD", day 31 and 1 month, 15/01/2023
    // moves to February 2023, whose length is 28, and gives 28/02/2023.
    const int dia = sTipo == QLatin1String("UD") || iDia < 1 ? largo : std::min(iDia, largo);
    dFecha = TFecha::Desde(q.year(), q.month(), dia);
    return true;
  }
  // Here the day argument is a number of days to add, not a day of the month, and the months are
  // ignored.
  if (sTipo == QLatin1String("CD")) {
    dFecha = dFecha.Suma_Dias(iDia);
    return true;
  }
  // The date is still untouched, so the caller can go on to the table of variable dates.
  return false;
}

// The rows of the version of a code's variable dates valid on a date: the latest calendar day of
// validity not after it, among the rows with a maturity.
QStringList Version_Valida(const QString& columnas, bool bUn_Cupon) {
  // Builds the text for one coupon or for the whole version. Truncating the validity to the day
  // makes rows entered at different hours of one day belong to the same version.
  const TDialectoSQL& d = Dialecto();
  QStringList l{QStringLiteral(" SELECT ") + columnas +
                    QStringLiteral("   FROM KX_FIN_Nem_Fechas a  WHERE Codigo_Nemotecnico = :Nemotecnico"),
                QStringLiteral("   AND a.Fecha_Vencimiento IS NOT NULL")};
  // The coupon filters the outer query only, so the version is chosen for the code as a whole. If
  // the latest version holds coupons 1 to 5, asking for coupon 8 finds no row, even when an older
  // version has it.
  if (bUn_Cupon) l << QStringLiteral("   AND a.Nro_Cupon = :Cupon");
  l << QStringLiteral("   AND ") + d.Trunca_Fecha(QStringLiteral("a.Fecha_Vig")) + QStringLiteral(" = (SELECT MAX(") +
           d.Trunca_Fecha(QStringLiteral("b.Fecha_Vig")) + QStringLiteral(")")
    << QStringLiteral("         FROM KX_FIN_Nem_Fechas b WHERE b.Codigo_Nemotecnico = a.Codigo_Nemotecnico")
    << QStringLiteral("          AND b.Fecha_Vencimiento IS NOT NULL AND ") +
           d.Trunca_Fecha(QStringLiteral("b.Fecha_Vig")) + QStringLiteral(" <= :Fecha_Vig)");
  // Carga_Fechas_Variables_Vig checks the coupon numbers as a running sequence and depends on this
  // order.
  if (!bUn_Cupon) l << QStringLiteral(" ORDER BY a.Nro_Cupon");
  return l;
}

QString Texto_Fecha(TFecha f) { return f.Texto(); }

}  // namespace

void Fecha_Vencimiento_Cupon(const QString& sNemotecnico, const QString& sTipo_Vencimiento, int iCupon, int iDia,
                             int iMeses, const QString& /*sTasa_Flotante*/, TFecha& dFecha, bool& bOk) {
  bOk = true;
  // The fixed rules need no database access; only the remaining ones read the table, by code and
  // coupon, without looking at the validity date. Proximo_Vencimiento_Vigente is the reader that
  // selects a version.
  if (Regla_Fija(sTipo_Vencimiento, iDia, iMeses, dFecha)) return;
  TQuery& q = Instancia(dmComunInversiones).Qry_Nem_Fechas;
  // The query lives in the shared module, so its text is added on the first call only; adding it
  // again would append a second statement to the first.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Fecha_Vencimiento"));
    q.SQL.Add(QStringLiteral(" FROM KX_FIN_Nem_Fechas "));
    q.SQL.Add(QStringLiteral(" WHERE Codigo_Nemotecnico = :Nemotecnico"));
    q.SQL.Add(QStringLiteral("  AND Nro_Cupon = :Cupon"));
  }
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(iCupon);
  try {
    q.Open();
  } catch (const EErrorBaseDatos& e) {
    // Shown, and no date counts as found.
    Muestra_Error_SQL(e);
    q.Close();
    bOk = false;
    return;
  }
  // With no row or a null maturity the date keeps the value the caller passed, so bOk must be
  // checked before using it.
  if (q.Eof() || q.FieldByName(QStringLiteral("Fecha_Vencimiento")).IsNull())
    bOk = false;
  else
    dFecha = q.FieldByName(QStringLiteral("Fecha_Vencimiento")).AsDateTime();
  q.Close();
}

void Proximo_Vencimiento_Vigente(const QString& sNemotecnico, const QString& sTipo_Vencimiento, int iCupon,
                                 TFecha dFecha_Vig, int iDia, int iMeses, const QString& /*sTasa_Flotante*/,
                                 TFecha& dFecha, QString& sTitulo, QString& sMensaje, bool& bOk) {
  bOk = true;
  // The title is set on success too; only bOk tells whether there was an error.
  sTitulo = QStringLiteral("Proximo Vencimiento Vigente");
  if (Regla_Fija(sTipo_Vencimiento, iDia, iMeses, dFecha)) return;
  TQuery& q = Instancia(dmComunInversiones).Qry_Proximo_Vencimiento_Vigente;
  // The text is built once, in the one-coupon form, and later calls just bind their values.
  if (q.SQL.Vacio())
    for (const QString& l : Version_Valida(QStringLiteral("Fecha_Vencimiento"), true)) q.SQL.Add(l);
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(iCupon);
  // The time is removed because the statement compares it with validity dates truncated to the
  // day.
  q.ParamByName(QStringLiteral("Fecha_Vig")).AsDateTime(dFecha_Vig.Solo_Fecha());
  try {
    q.Open();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    q.Close();
    sMensaje = QStringLiteral("Error en acceso a Base de Datos");
    bOk = false;
    return;
  }
  // The message shows the date as it was passed, while the search used only its day.
  if (q.Eof() || q.FieldByName(QStringLiteral("Fecha_Vencimiento")).IsNull()) {
    bOk = false;
    sMensaje = QStringLiteral("No se encontraron fechas variables para nemotecnico: ") + sNemotecnico +
               QStringLiteral(" al ") + Texto_Fecha(dFecha_Vig);
  } else {
    dFecha = q.FieldByName(QStringLiteral("Fecha_Vencimiento")).AsDateTime();
  }
  q.Close();
}

void Carga_Fechas_Variables_Vig(const QString& sNemotecnico, TArray_Mem_Desarr& Array_Mem_Desarr, QString& sTitulo,
                                TFecha dFecha_Vig, QString& sMensaje, bool& bOk) {
  sTitulo = QStringLiteral("Carga_Fechas_Variables_Vig");
  // A query of its own, built at each call, unlike the one-coupon readers that reuse those of the
  // module.
  TQuery q;
  for (const QString& l : Version_Valida(QStringLiteral("Nro_Cupon        ,Fecha_Vencimiento"), false)) q.SQL.Add(l);
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  q.ParamByName(QStringLiteral("Fecha_Vig")).AsDateTime(dFecha_Vig.Solo_Fecha());
  try {
    q.Open();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    q.Close();
    sMensaje = QStringLiteral("Error en acceso a Base de Datos");
    bOk = false;
    return;
  }
  // The counter is both the coupon number expected and the row of the table to fill, starting at
  // 1, so row 0 is never written. Without any rows the loop does not run and bOk stays as passed.
  for (int k = 1; !q.Eof(); q.Next(), ++k) {
    // Gaps and duplicates both break the sequence: 1, 2, 4 fails at the third row, and so does 1,
    // 2, 2. The rows before the break are already written by then and are not restored.
    if (static_cast<int>(std::trunc(q.FieldByName(QStringLiteral("Nro_Cupon")).AsFloat())) != k) {
      sMensaje = QStringLiteral("Error en secuencia fechas variables para nemotecnico: ") + sNemotecnico +
                 QStringLiteral(" al ") + Texto_Fecha(dFecha_Vig);
      bOk = false;
      break;
    }
    // A version longer than the table writes the rows the table has.
    if (k < static_cast<int>(Array_Mem_Desarr.size()))
      Array_Mem_Desarr[static_cast<size_t>(k)].Fecha_Vcto =
          q.FieldByName(QStringLiteral("Fecha_Vencimiento")).AsDateTime();
  }
  q.Close();
}

void Nemotecnico_Cupon_Vigente(const TArray_Mem_Desarr& Array_Mem_Desarr, bool bSalta_Cortados,
                               const TReg_descriptor& RegDes, TFecha dFecha_Calculo, TFecha dFecha_Emision,
                               QString& sNemotecnico, QString& sTitulo, QString& sMensaje, bool& bOk) {
  bOk = true;
  // Indexes 6 and 7 of the code hold the marker. A code without one of these three markers, or too
  // short to have it, is left as it is and counts as correct.
  const QString marca = sNemotecnico.mid(6, 2);
  if (marca != QLatin1String("**") && marca != QLatin1String(" *") && marca != QLatin1String(" &")) return;
  const TArray_Mem_Desarr& t = Array_Mem_Desarr;
  // The last coupon is limited to the last row the table has, so no later access goes past its
  // end.
  const int n = std::min(iUltimo_Cupon, static_cast<int>(t.size()) - 1);
  // A calculation date equal to the last maturity is still accepted; only a later one has no
  // current coupon.
  if (n < 1 || dFecha_Calculo > t[static_cast<size_t>(n)].Fecha_Vcto) {
    bOk = false;
    sTitulo = QStringLiteral("Cupon vigente en Tabla de Desarrollo");
    sMensaje = QStringLiteral("No se encontro cupon vigente con fecha:") + dFecha_Calculo.Texto() +
               QStringLiteral("\nPara Emisor      : ") + RegDes.CODIGO_EMISOR +
               QStringLiteral("\n     Instrumento : ") + RegDes.CODIGO_INSTRUMENTO +
               QStringLiteral("\n     Serie       : ") + RegDes.SERIE + QStringLiteral(".");
    return;
  }
  auto Fila = [&t](int k) -> const TRegArrayMemDesarr& { return t[static_cast<size_t>(k)]; };
  // Stops at the first coupon that matures on or after the calculation date. The check above
  // guarantees that row n qualifies, so the search ends on a valid row.
  int i = 1;
  while (i < n && Fila(i).Fecha_Vcto < dFecha_Calculo) ++i;
  // On the maturity day itself the next coupon becomes the current one. With maturities on 01/03,
  // 01/06 and 01/09 and a calculation date of 01/06, coupon 2 gives way to coupon 3. When
  // bSalta_Cortados is set, this happens only if coupon 2 is cut.
  if (dFecha_Calculo == Fila(i).Fecha_Vcto && i < RegDes.NRO_CUPONES && i < n &&
      (!bSalta_Cortados || Fila(i).Cupon_Cortado))
    ++i;
  if (Fila(i).Cupon_Cortado) {
    // A cut last coupon, or a cut coupon followed by another: the code stays.
    if (i == n || Fila(i + 1).Cupon_Cortado) return;
    // Only the first character of the marker is blanked, so "ABCDEF**23" becomes "ABCDEF *23". A
    // code marked " *" already has the blank and does not change.
    const int amp = sNemotecnico.indexOf(QLatin1Char('&')), ast = sNemotecnico.indexOf(QLatin1Char('*'));
    if (amp == 6 || ast == 6) sNemotecnico[6] = QLatin1Char(' ');
    return;
  }
  // The "&" form needs ten characters, because the pair after the marker is moved into the
  // marker's place.
  if (sNemotecnico.size() >= 10 && sNemotecnico[7] == QLatin1Char('&')) {
    const QDate emision = dFecha_Emision.A_QDate();
    if (!emision.isValid()) {
      sMensaje = QStringLiteral("Error en fecha de emisión al convertir Nemotecnico");
      bOk = false;
      return;
    }
    // Two digits with a leading zero keep the length of the code: 2005 gives "05".
    const QString ano = QStringLiteral("%1").arg(emision.year() % 100, 2, 10, QLatin1Char('0'));
    // The pair must be copied before the year overwrites it. "ABCDEF &05" with an issue in 2023
    // becomes "ABCDEF0505" and then "ABCDEF0523".
    sNemotecnico.replace(6, 2, sNemotecnico.mid(8, 2));
    sNemotecnico.replace(8, 2, ano);
  }
  // Either asterisk marker is replaced by "01" when the current coupon is not cut: "ABCDEF**23"
  // becomes "ABCDEF0123".
  if (sNemotecnico.size() >= 8 && sNemotecnico[7] == QLatin1Char('*')) sNemotecnico.replace(6, 2, QStringLiteral("01"));
}

// ---- Implicit issue ----

void Elemento_Fecha_Compra(const QString& sReferencia, TReg_Fechas Reg_Fechas, qint16& iElemento, double fDesplaza,
                           QString& sTitulo, QString& sMensaje, bool& bOk) {
  // Takes one part of the purchase date and adds the displacement as plain arithmetic, with no
  // carry into the other parts. A reference that is none of the three leaves iElemento as passed
  // and still answers true.
  sTitulo = QStringLiteral("Elemento Fecha");
  const QDate compra = Reg_Fechas.Fecha_Compra.A_QDate();
  if (!compra.isValid()) {
    sMensaje = QStringLiteral("Error en fecha de compra");
    bOk = false;
    return;
  }
  // Rounded to the nearest integer; a negative displacement moves backwards.
  const int desplaza = static_cast<int>(std::nearbyint(fDesplaza));
  if (sReferencia == QLatin1String("DIA_COMPRA")) {
    iElemento = static_cast<qint16>(compra.day() + desplaza);
    // Day 1 with a displacement of -1 gives 0, which is raised to 1. Other values outside the
    // month, such as 31 + 5 = 36, pass through and are rejected when the date is formed.
    if (iElemento == 0) iElemento = 1;
  } else if (sReferencia == QLatin1String("MES_COMPRA")) {
    iElemento = static_cast<qint16>(compra.month() + desplaza);
    if (iElemento == 0) iElemento = 1;
  } else if (sReferencia == QLatin1String("ANO_COMPRA")) {
    iElemento = static_cast<qint16>(compra.year() + desplaza);
  }
  bOk = true;
}

namespace {

// A definition of an implicit issue; a fixed element is absent when not given.
struct TDefinicion_Emision {
  // A fixed element takes precedence over its reference, and the displacements below apply only to
  // elements taken from a reference.
  std::optional<double> dia, mes, ano;
  QString dia_refer, mes_refer, ano_refer;
  double dia_ant_des = 0, mes_ant_des = 0, ano_ant_des = 0;
};

// Elements without a fixed value nor a known reference stay 0, so the date cannot be formed.
void Emision_Desde_Definicion(const TDefinicion_Emision& d, const TReg_Fechas& f, const QString& sCompra_No_Valida,
                              TFecha& dFecha_Emision, QString& sTitulo, QString& sMensaje, bool& bOk) {
  qint16 dia = 0, mes = 0, ano = 0;
  // Answers false only when the purchase date was needed and is not valid; the title and message
  // are then those of Elemento_Fecha_Compra.
  auto Elemento = [&](const std::optional<double>& fijo, const QString& refer, double desplaza, qint16& e) {
    if (fijo) {
      e = static_cast<qint16>(std::nearbyint(*fijo));
      return true;
    }
    Elemento_Fecha_Compra(refer, f, e, desplaza, sTitulo, sMensaje, bOk);
    return bOk;
  };
  // Evaluation stops at the first element that fails, so a later one cannot turn bOk back to true.
  if (!Elemento(d.dia, d.dia_refer, d.dia_ant_des, dia) || !Elemento(d.mes, d.mes_refer, d.mes_ant_des, mes) ||
      !Elemento(d.ano, d.ano_refer, d.ano_ant_des, ano))
    return;
  if (d.ano_refer == QLatin1String("ANO_COMPRA")) {
    // When the year came from the reference, the purchase date has already been checked. This test
    // matters when the year is fixed but the definition also carries the reference.
    const QDate compra = f.Fecha_Compra.A_QDate();
    if (!compra.isValid()) {
      sTitulo = QStringLiteral("Emisión Implicita");
      sMensaje = sCompra_No_Valida;
      bOk = false;
      return;
    }
    // An issue month after the purchase month belongs to the previous year. For a purchase on
    // 10/02/2024 and a fixed month of 11, the year goes from 2024 to 2023. Only the months are
    // compared, not the days.
    if (mes > compra.month()) --ano;
  }
  // Impossible combinations are caught here, such as 31/04, month 13 or an element still at 0, and
  // the issue date keeps the caller's value.
  const QDate emision(ano, mes, dia);
  if (!emision.isValid()) {
    sTitulo = QStringLiteral("Emisión Implicita");
    sMensaje = QStringLiteral("Error en obtención fecha emisión implicita");
    bOk = false;
    return;
  }
  dFecha_Emision = TFecha::Desde(emision);
  bOk = true;
}

}  // namespace

// Reads the definition from the database and leaves the date to Emision_Desde_Definicion. A
// database error is not caught here and reaches the caller.
void Calcula_Emision_Implicita(const QString& sNemotecnico, TReg_Fechas Reg_Fechas, TFecha& dFecha_Emision,
                               QString& sTitulo, QString& sMensaje, bool& bOk) {
  bOk = true;
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT *"));
  q.SQL.Add(QStringLiteral("  FROM KX_FIN_NEM_EMI_DEF"));
  q.SQL.Add(QStringLiteral(" WHERE Codigo_Nemotecnico = :Codigo_Nemotecnico"));
  q.ParamByName(QStringLiteral("Codigo_Nemotecnico")).AsString(sNemotecnico);
  q.Open();
  TDefinicion_Emision d;
  // Without a row the definition stays empty, its elements stay at 0, and the call ends with an
  // error instead of a date.
  if (!q.Eof()) {
    // Null is what marks an element as not fixed; a stored 0 counts as fixed and cannot form a
    // date.
    auto Fijo = [&q](const char* campo) -> std::optional<double> {
      const TCampo c = q.FieldByName(QString::fromLatin1(campo));
      return c.IsNull() ? std::nullopt : std::optional<double>(c.AsFloat());
    };
    d.dia = Fijo("Dia");
    d.mes = Fijo("Mes");
    d.ano = Fijo("Ano");
    d.dia_refer = q.FieldByName(QStringLiteral("Dia_Refer")).AsString();
    d.mes_refer = q.FieldByName(QStringLiteral("Mes_Refer")).AsString();
    d.ano_refer = q.FieldByName(QStringLiteral("Ano_Refer")).AsString();
    d.dia_ant_des = q.FieldByName(QStringLiteral("Dia_Ant_Des")).AsFloat();
    d.mes_ant_des = q.FieldByName(QStringLiteral("Mes_Ant_Des")).AsFloat();
    d.ano_ant_des = q.FieldByName(QStringLiteral("Ano_Ant_Des")).AsFloat();
  }
  q.Close();
  Emision_Desde_Definicion(d, Reg_Fechas, QStringLiteral("Fecha de Compra no valida, para en emisión implicita"),
                           dFecha_Emision, sTitulo, sMensaje, bOk);
}

// The memory-mode counterpart of Calcula_Emision_Implicita: the definition comes from the cache
// and the same routine forms the date.
void Fecha_Emision_Implicita_Mem(const QString& sNemotecnico, TReg_Fechas Reg_Fechas, TFecha& dFecha_Emision,
                                 QString& sTitulo, QString& sMensaje, bool& bOk) {
  bOk = true;
  double dia = 0, dia_ad = 0, mes = 0, mes_ad = 0, ano = 0, ano_ad = 0;
  QString dia_r, mes_r, ano_r;
  Lee_Emision_Implicita_Mem(sNemotecnico, dia, dia_r, dia_ad, mes, mes_r, mes_ad, ano, ano_r, ano_ad, sTitulo, sMensaje,
                            bOk);
  if (!bOk) return;
  TDefinicion_Emision d;
  // The cache reader delivers plain numbers with no null, so 0 stands for an element that is not
  // fixed.
  auto Fijo = [](double v) { return v != 0 ? std::optional<double>(v) : std::nullopt; };
  d.dia = Fijo(dia);
  d.mes = Fijo(mes);
  d.ano = Fijo(ano);
  d.dia_refer = dia_r;
  d.mes_refer = mes_r;
  d.ano_refer = ano_r;
  d.dia_ant_des = dia_ad;
  d.mes_ant_des = mes_ad;
  d.ano_ant_des = ano_ad;
  Emision_Desde_Definicion(d, Reg_Fechas, QStringLiteral("Fecha de Compra no valida"), dFecha_Emision, sTitulo,
                           sMensaje, bOk);
}

bool Fecha_Vencimiento_Implicita(const QString& sNemotecnico, const QString& sTipo_Vencimiento, int iCupon, int iDia,
                                 int iMeses, const QString& /*sTasa_Flotante*/, TFecha dFecha_Emision,
                                 TFecha& dFecha_Vencimiento) {
  // Both rules count the months from the issue date in a single step, without going through the
  // intermediate coupons.
  if (sTipo_Vencimiento == QLatin1String("UD") || sTipo_Vencimiento == QLatin1String("SD")) {
    const QDate e = dFecha_Emision.A_QDate();
    const int dia = sTipo_Vencimiento == QLatin1String("UD") ? e.daysInMonth() : iDia;
    dFecha_Vencimiento =
        Suma_Meses(static_cast<quint16>(std::max(iMeses, 0)), static_cast<quint16>(std::max(dia, 0)), dFecha_Emision);
    return true;
  }
  // Any rule other than the two above takes the date stored for the coupon.
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT Fecha_Vencimiento  FROM KX_FIN_Nem_Fechas WHERE Codigo_Nemotecnico = "
                     ":Nemotecnico    AND Nro_Cupon = :Cupon"));
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(iCupon);
  q.Open();
  // A false answer leaves the maturity untouched and sets no message; Fecha_Emision_Implicita
  // supplies the title and text.
  const bool hay = !q.Eof() && !q.FieldByName(QStringLiteral("Fecha_Vencimiento")).IsNull();
  if (hay) dFecha_Vencimiento = q.FieldByName(QStringLiteral("Fecha_Vencimiento")).AsDateTime();
  q.Close();
  return hay;
}

void Fecha_Emision_Implicita(const QString& sNemotecnico, const QString& sEmisor, const QString& sInstrumento,
                             const QString& sSerie, TReg_Fechas Reg_Fechas, const QString& sDescriptor_Cargado,
                             TFecha& dFecha_Emision, TFecha& dFecha_Vencimiento, TReg_descriptor& RegDes,
                             QString& sTitulo, QString& sMensaje, bool& bOk) {
  // The mode chooses the source of both the issue definition and the descriptor, so the two come
  // from the same side.
  const bool memoria = sValoriza_Memoria == QLatin1String("SI");
  if (memoria)
    Fecha_Emision_Implicita_Mem(sNemotecnico, Reg_Fechas, dFecha_Emision, sTitulo, sMensaje, bOk);
  else
    Calcula_Emision_Implicita(sNemotecnico, Reg_Fechas, dFecha_Emision, sTitulo, sMensaje, bOk);
  // The maturity is counted from the issue date, so nothing further is read without one.
  if (!bOk) return;
  // With "SI" the caller's RegDes is used exactly as passed, so it must already belong to this
  // instrument.
  if (sDescriptor_Cargado != QLatin1String("SI")) {
    if (memoria)
      Lectura_Descriptor_Mem(sEmisor, sInstrumento, sSerie, RegDes, sTitulo, sMensaje, bOk);
    else
      Lectura_Descriptor(sEmisor, sInstrumento, sSerie, RegDes, sTitulo, sMensaje, bOk);
    if (!bOk) return;
  }
  const int cupones = static_cast<int>(std::lround(RegDes.NRO_CUPONES));
  const int dia = static_cast<int>(std::lround(RegDes.DIA_VENCIMIENTO));
  // The whole life in months: a period of 6 with 20 coupons gives 120. The product is rounded, not
  // its factors, so a period of 0.5 with 24 coupons gives 12, where rounding the period first
  // would give 24.
  const int meses = static_cast<int>(std::lround(RegDes.PERIODO_PAGO * RegDes.NRO_CUPONES));
  // The number of coupons serves as the coupon to look up, which makes the result the maturity of
  // the last one. On failure the issue date already obtained stays in dFecha_Emision.
  if (!Fecha_Vencimiento_Implicita(sNemotecnico, RegDes.TIPO_VENCIMIENTO, cupones, dia, meses, RegDes.TASA_FLOTANTE,
                                   dFecha_Emision, dFecha_Vencimiento)) {
    sTitulo = QStringLiteral("Fecha de Emisión Implicita");
    sMensaje = QStringLiteral("Error en determinación de fecha vencimiento");
    bOk = false;
  }
}
