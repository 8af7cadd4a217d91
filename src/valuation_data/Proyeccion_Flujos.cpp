/*
 * Estimates the rates of the unfixed coupons of a floating-rate instrument, and stores and reads
 * back the purchase rates recalculated per coupon. The projection reads the conventions of the
 * coupon's reference rate, finds its equivalent curve in the database and walks the development
 * table in ascending order, because each forward rate needs the end discount factor of the row
 * before. Errors of the projection come back as title, message and a false bOk. The recalculated
 * rates are independent of that walk: a read and a replacement that share the same five-column
 * key.
 */
#include "Proyeccion_Flujos.h"

#include <algorithm>

#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "Estructura_Temporal.h"
#include "Redondeo.h"
#include "Tabla_Mem_Desarr.h"
#include "Transaccion.h"

namespace {

// Conventions of one rate code. The projection holds two: the reference rate's own, which measure
// the coupon, and the curve's, which measure the time from the calculation date.
struct TTasa_Base {
  int Dias_Base = 0;
  QString Tipo_Interes;
  QString Tipo_Calculo_Dias;
  QString Pais;
};

// Keeps only the conventions the projection uses; the monthly base and the two validity values are
// read and dropped. The returned value is bOk itself, so a caller can test and leave in one line
// with the title and message already set.
bool Lee_Tasa_Base(const QString& sCodigo, TTasa_Base& b, QString& sTitulo, QString& sMensaje, bool& bOk) {
  int base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  Obtener_Tasa_Base_Mem(sCodigo, b.Dias_Base, b.Tipo_Interes, base_mensual, b.Tipo_Calculo_Dias, vigencia_valor,
                        vigencia_meses, b.Pais, sTitulo, sMensaje, bOk);
  return bOk;
}

// Takes only the days from the calculation; its years, fraction and months are discarded.
double Dias_Entre(const TTasa_Base& b, TFecha dInicio, TFecha dFin) {
  double dias = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(b.Tipo_Calculo_Dias, b.Pais, dias, dInicio, dFin, anos, fraccion, meses);
  return dias;
}

}  // namespace

// Rows are indexed by coupon number, and row 0 is not touched. A failure inside the loop leaves
// the rows already walked with their new values, so the table must not be used as a whole when bOk
// is false.
void Proyeccion_Flujos_Curvas(const TReg_descriptor& /*RegDes*/, TReg_Fechas Reg_Fechas, int iCupon,
                              TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sMetodo, QString& sTitulo,
                              QString& sMensaje, bool& bOk) {
  const QString titulo = QStringLiteral("Proyección de flujos por curvas");
  // Every text other than "CURVA_FIJA", even an empty one, selects the forward-rate method.
  const bool curvas = sMetodo != QLatin1String("CURVA_FIJA");
  // The table may be shorter than the highest coupon allowed; an empty one gives -1, and the range
  // check below then refuses every coupon.
  const int ultimo = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  auto falla = [&](const QString& mensaje) {
    sTitulo = titulo;
    sMensaje = mensaje;
    bOk = false;
  };
  if (iCupon < 1 || iCupon > ultimo)
    return falla(QStringLiteral("No se puede proyectar cupon ") + QString::number(iCupon) +
                 QStringLiteral(". No existe en la tabla de desarrollo"));
  const TFecha calculo = Reg_Fechas.Fecha_Calculo;
  TRegArrayMemDesarr& fila = Array_Mem_Desarr[static_cast<size_t>(iCupon)];
  const QString codigo = fila.Tipo_Tasa;
  // Set before the reads so that a false left by the caller is not taken for a failure of theirs.
  bOk = true;
  TTasa_Base propia;
  QString tipo, anualidad;
  double periodo = 0, base_porcentual = 0;
  if (curvas) {
    // A forward rate starts from the discount factor at the previous coupon's maturity, and coupon
    // 1 has no previous coupon row.
    if (iCupon == 1) return falla(QStringLiteral("No se puede proyectar el primer flujo"));
    if (!Lee_Tasa_Base(codigo, propia, sTitulo, sMensaje, bOk)) return;
    // The base divides the coupon's days further down; with 0 that floating-point quotient would
    // be infinite and the rate would come out as 0 without an error.
    if (propia.Dias_Base == 0)
      return falla(QStringLiteral("Base días para ") + codigo + QStringLiteral(" no puede ser cero"));
    Lee_Base_Conversion_Tasa_Mem(codigo, tipo, periodo, anualidad, base_porcentual, sTitulo, sMensaje, bOk);
    if (!bOk) return;
  }

  QString curva;
  {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Tasa_Equiv FROM KX_FIN_TASA_CONVER WHERE Cod_Tasa_Base = :Codigo"));
    q.ParamByName(QStringLiteral("Codigo")).AsString(codigo);
    q.Open();
    // No row and a blank equivalent both leave curva empty and end in the same message.
    if (!q.Eof()) curva = q.FieldByName(QStringLiteral("Tasa_Equiv")).AsString().trimmed();
    q.Close();
  }
  if (curva.isEmpty())
    return falla(QStringLiteral("No esta definida tasa equivalente (curva proyección) para: ") + codigo);
  // Under "CURVA_FIJA" this is the only row that receives the curve's code; the loop writes it on
  // each row only for the forward method.
  fila.Curva_Proy_utilizada = curva;

  TTasa_Base de_curva;
  if (!Lee_Tasa_Base(curva, de_curva, sTitulo, sMensaje, bOk)) return;
  if (de_curva.Dias_Base == 0)
    return falla(QStringLiteral("Base días para ") + curva + QStringLiteral(" no puede ser cero"));
  Lee_Base_Conversion_Tasa_Mem(codigo, tipo, periodo, anualidad, base_porcentual, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  QString tipo_redondeo;
  int decimales = 0;
  Regla_Redondeo_Moneda_Mem(curva, tipo_redondeo, decimales, calculo);

  TRegParamMargen margen;
  margen.Tasa_Base_1 = curva;
  margen.Interpolacion_1 = QStringLiteral("I");
  // The forward method begins one row early, only to obtain the discount factor at the start of
  // coupon iCupon. The walk ends at the first row whose Nro_Cupon differs from its index.
  for (int k = curvas ? iCupon - 1 : iCupon; k <= ultimo && Array_Mem_Desarr[static_cast<size_t>(k)].Nro_Cupon == k;
       ++k) {
    TRegArrayMemDesarr& f = Array_Mem_Desarr[static_cast<size_t>(k)];
    f.Dias_Proyeccion = Dias_Entre(de_curva, calculo, f.Fecha_Vcto);
    double sin_uso = 0;
    Valor_Tasa_Tramo(margen, false, f.Tasa_Proyeccion, calculo, f.Dias_Proyeccion, sin_uso, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    if (curvas) {
      f.Real_Estimado = QStringLiteral("CURVAS");
      const double factor =
          de_curva.Tipo_Interes == QLatin1String("C")
              ? Factor_Interes_Compuesto(f.Tasa_Proyeccion, base_porcentual, f.Dias_Proyeccion, de_curva.Dias_Base)
              : Factor_Interes_Simple(f.Tasa_Proyeccion, base_porcentual, f.Dias_Proyeccion, de_curva.Dias_Base);
      // A zero factor is stored as a discount factor of 0 instead of being divided by; the checks
      // below turn it into a message.
      f.FD_Proyeccion_fin = factor == 0 ? 0 : 1 / factor;
      f.Curva_Proy_utilizada = curva;
      // The row before iCupon gets its curve rate and discount factor but keeps its Tasa_Flujo and
      // Valor_Tasa.
      if (k == iCupon - 1) continue;
      f.FD_Proyeccion_Inicio = Array_Mem_Desarr[static_cast<size_t>(k - 1)].FD_Proyeccion_fin;
      if (f.FD_Proyeccion_fin == 0)
        return falla(QStringLiteral("No se puede proyectar cupon ") + QString::number(k) +
                     QStringLiteral("Factor Descuento Final Proyeccion es cero"));
      if (f.FD_Proyeccion_Inicio == 0)
        return falla(QStringLiteral("No se puede proyectar cupon ") + QString::number(k) +
                     QStringLiteral(". Factor Descuento Inicial Proyeccion es cero"));
      // The coupon's length follows the reference rate's day count, not the curve's used for
      // Dias_Proyeccion.
      const double n = Dias_Entre(propia, f.Fecha_Vcto_Anterior, f.Fecha_Vcto);
      // An empty or unknown day-count code counts no days.
      if (n == 0)
        return falla(QStringLiteral("No se puede proyectar cupon ") + QString::number(k) +
                     QStringLiteral(". Días del cupón es cero (") + codigo + QStringLiteral(")"));
      // Simple forward rate, whatever interest type the curve has. With factors 0.98 and 0.97, 90
      // days, base 360 and base_porcentual 100: (0.98 / 0.97 - 1) / 0.25 * 100 = 4.12
      // approximately.
      f.Tasa_Flujo = (f.FD_Proyeccion_Inicio / f.FD_Proyeccion_fin - 1) / (n / propia.Dias_Base) * base_porcentual;
    } else {
      f.Tasa_Flujo = f.Tasa_Proyeccion;
      f.Real_Estimado = QStringLiteral("CURVA_FIJA");
    }
    // Tasa_Flujo keeps the rate before the row's operation and factor; Valor_Tasa ends with the
    // result after them.
    f.Valor_Tasa = f.Tasa_Flujo;
    double resultado = f.Valor_Tasa;
    Aplica_Operacion(f.Operacion, tipo_redondeo, resultado, f.Valor_Tasa, f.Factor, base_porcentual, decimales, sTitulo,
                     sMensaje, bOk);
    if (!bOk) return;
    f.Valor_Tasa = resultado;
  }
  bOk = true;
}

// Coupon 1 or less is answered without a query. For later coupons a missing row leaves fTasa at 0,
// so bEncontrado must be checked to tell it from a stored zero.
void Lee_Tasa_Recalculada(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio, double fItem,
                          double fTasa_Compra, int iNro_Cupon, double& fTasa, bool& bEncontrado) {
  fTasa = 0;
  if (iNro_Cupon <= 1) {
    fTasa = fTasa_Compra;
    bEncontrado = true;
    return;
  }
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Tasa_Cpa_Recalculada FROM KX_TRA_OMD_TASA_REC"));
  q.SQL.Add(QStringLiteral(" WHERE Folio_interno = :Folio AND Item_Omd = :Item AND Nro_Cupon = :Cupon"));
  q.SQL.Add(QStringLiteral("   AND Transaccion = :Transaccion AND Empresa = :Empresa"));
  q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
  q.ParamByName(QStringLiteral("Item")).AsFloat(fItem);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(iNro_Cupon);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.Open();
  bEncontrado = !q.Eof();
  if (bEncontrado) fTasa = q.FieldByName(QStringLiteral("Tasa_Cpa_Recalculada")).AsFloat();
  q.Close();
}

// Deletes and inserts in one transaction, so the coupon does not end up without its row if the
// insert fails.
void Graba_Tasa_Recalculada(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio, double fItem,
                            int iNro_Cupon, TFecha dFecha_Cupon, double fTasa_Cpa_Recalculada, double fTasa_Cupon,
                            bool& bOk) {
  try {
    TTransaccion transaccion;
    {
      // Same key as the read above. Deleting nothing is no error, so a first recording and a
      // replacement take the same path.
      TQuery q;
      q.SQL.Add(QStringLiteral("DELETE FROM KX_TRA_OMD_TASA_REC"));
      q.SQL.Add(QStringLiteral(" WHERE Folio_interno = :Folio AND Item_Omd = :Item AND Nro_Cupon = :Cupon"));
      q.SQL.Add(QStringLiteral("   AND Transaccion = :Transaccion AND Empresa = :Empresa"));
      q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
      q.ParamByName(QStringLiteral("Item")).AsFloat(fItem);
      q.ParamByName(QStringLiteral("Cupon")).AsInteger(iNro_Cupon);
      q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
      q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
      q.ExecSQL();
    }
    const TFecha ahora = Obtiene_Fecha_Servidor();
    {
      TQuery q;
      q.SQL.Add(QStringLiteral("INSERT INTO KX_TRA_OMD_TASA_REC (Empresa, Transaccion, Folio_interno, Item_Omd,"));
      q.SQL.Add(QStringLiteral("  Nro_Cupon, Fecha_Cupon, Tasa_Cpa_Recalculada, Tasa_Cupon, Fecha_Hora_Registro)"));
      q.SQL.Add(QStringLiteral("VALUES (:Empresa, :Transaccion, :Folio, :Item, :Cupon, :Fecha_Cupon, :Tasa_Cpa,"));
      q.SQL.Add(QStringLiteral("  :Tasa_Cupon, :Fecha_Hora)"));
      q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
      q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
      q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
      q.ParamByName(QStringLiteral("Item")).AsFloat(fItem);
      q.ParamByName(QStringLiteral("Cupon")).AsInteger(iNro_Cupon);
      q.ParamByName(QStringLiteral("Fecha_Cupon")).AsDateTime(dFecha_Cupon);
      q.ParamByName(QStringLiteral("Tasa_Cpa")).AsFloat(fTasa_Cpa_Recalculada);
      q.ParamByName(QStringLiteral("Tasa_Cupon")).AsFloat(fTasa_Cupon);
      q.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(ahora);
      q.ExecSQL();
    }
    // A commit that reports failure without throwing still has to reach the caller. Nothing here
    // sets bOk to true, so the caller must do so beforehand.
    if (!transaccion.Confirmar()) bOk = false;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    bOk = false;
  }
}
