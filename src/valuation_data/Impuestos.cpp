/*
 * Works out the tax on an instrument from a definition looked up by tax code, geographic division
 * and date, and also finds the value type of a transaction and tests text for whole numbers. The
 * tax code comes from the global sCod_Impuesto, so it has to be set before
 * Impuestos_Por_Instrumento is called. Both lookups reuse query objects of the shared
 * dmComunInversiones module.
 */
#include "Impuestos.h"

#include "DM_ComunInversiones.h"
#include "DM_Paises.h"
#include "Instancia.h"

QString sCod_Impuesto;

void Impuestos_Por_Instrumento(const QString& /*sTexto*/, const QString& sDivision, double fMonto1, double fMonto2,
                               double fMonto3, double fMonto4, double /*fMonto5*/, TFecha dFecha, double& fImpuesto,
                               QString& sTitulo, QString& sMensaje, bool& bOk) {
  sTitulo = QStringLiteral("Impuestos por Instrumento");
  const QString codigo = sCod_Impuesto;
  // No tax code means no tax: the amount is 0 and no query is run.
  if (codigo.isEmpty()) {
    fImpuesto = 0;
    return;
  }
  TQuery& q = Instancia(dmComunInversiones).Qry_Impuestos_Por_Instrumento;
  // The text is added once; later calls find it in place and change just the parameters.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Definicion, Calculo, Porcentaje, Monto"));
    q.SQL.Add(QStringLiteral("  FROM KX_SYS_IMPUESTOS"));
    q.SQL.Add(QStringLiteral(" WHERE Cod_Impuesto = :Cod_Impuesto"));
    q.SQL.Add(QStringLiteral("   AND Cod_Div_Geo = :Cod_Div_Geo"));
    q.SQL.Add(QStringLiteral("   AND Fecha_Desde <= :Fecha"));
    // The end date is inclusive here: a definition ending on the 10th still applies that day.
    // Obtener_Tipo_Valor excludes it.
    q.SQL.Add(QStringLiteral("   AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)"));
  }
  QString division = sDivision;
  QString definicion, calculo;
  double porcentaje = 0, monto = 0;
  // A cycle in the geographic tree ends the climb like its top.
  for (int nivel = 0;; ++nivel) {
    q.ParamByName(QStringLiteral("Cod_Impuesto")).AsString(codigo);
    q.ParamByName(QStringLiteral("Cod_Div_Geo")).AsString(division);
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
    q.Open();
    if (!q.Eof()) {
      definicion = q.FieldByName(QStringLiteral("Definicion")).AsString();
      calculo = q.FieldByName(QStringLiteral("Calculo")).AsString();
      porcentaje = q.FieldByName(QStringLiteral("Porcentaje")).AsFloat();
      monto = q.FieldByName(QStringLiteral("Monto")).AsFloat();
    }
    q.Close();
    if (!definicion.isEmpty()) break;
    // The level limit is tested first, so no parent is looked up once it is reached.
    bOk = nivel < iMaximo_Niveles_Geo && Division_Geografica_Padre(division);
    if (!bOk) {
      sMensaje =
          QStringLiteral("No se encontro definición para código de impuesto: \"") + codigo + QStringLiteral("\"");
      return;
    }
  }
  if (definicion == QLatin1String("MP")) {
    fImpuesto = monto;
    bOk = true;
    return;
  }
  double base = 0;
  // Codes 1 and 2 pick the amounts crosswise: "1" takes fMonto2 and "2" takes fMonto1. An unlisted
  // code leaves the base at 0.
  if (calculo == QLatin1String("1"))
    base = fMonto2;
  else if (calculo == QLatin1String("2"))
    base = fMonto1;
  else if (calculo == QLatin1String("3"))
    base = fMonto3;
  else if (calculo == QLatin1String("4"))
    base = fMonto4;
  if (definicion == QLatin1String("PP")) {
    // A base of 1000 at 2.5 gives 25.
    fImpuesto = base * porcentaje / 100;
    bOk = true;
  } else if (definicion == QLatin1String("TA")) {
    int dias_base = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
    QString tipo_interes, tipo_calculo, pais;
    Obtener_Tasa_Base(codigo, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor, vigencia_meses, pais,
                      sTitulo, sMensaje, bOk);
    if (bOk) fImpuesto = porcentaje / 100 * base / 360;
  }
}

void Obtener_Tipo_Valor(const QString& sEmpresa, const QString& sTransaccion, QString& sTipo_Valor, TFecha dFecha) {
  TQuery& q = Instancia(dmComunInversiones).Qry_Tipo_Valor;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Tipo_Valor"));
    q.SQL.Add(QStringLiteral("  FROM KX_FIN_TIP_VALORES"));
    q.SQL.Add(QStringLiteral(" WHERE Empresa = :Empresa"));
    q.SQL.Add(QStringLiteral("   AND Transaccion = :Transaccion"));
    q.SQL.Add(QStringLiteral("   AND Fecha_Desde <= :Fecha"));
    q.SQL.Add(QStringLiteral("   AND (Fecha_Hasta > :Fecha OR Fecha_Hasta IS NULL)"));
  }
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // Cleared when no row is in force, so the caller's earlier value does not survive.
  sTipo_Valor = q.Eof() ? QString() : q.FieldByName(QStringLiteral("Tipo_Valor")).AsString();
  q.Close();
}

bool Es_Numero_Entero(const QString& sTexto) {
  bool ok = false;
  // The number must also fit an int: "12" passes, while "1.5", "3000000000" and an empty text do
  // not.
  sTexto.toInt(&ok, 10);
  return ok;
}
