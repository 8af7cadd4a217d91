#include "Tabla_Un_Flujo.h"

#include <cmath>

#include "Calendario.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Formato_Numero.h"
#include "Maneja_Excepcion.h"
#include "Redondeo.h"
#include "Tabla_Mem_Desarr.h"
#include "Tasas_Flotantes.h"

namespace {

// The maturity moved by the payment-day rule: years, months (day clamped) or days, or business
// days; then off weekends and holidays in the rule's direction when the rule counts business days.
TFecha Mueve_Fecha_Pago(TFecha dFecha, double fCantidad, const QString& sUnidad, const QString& sHabiles,
                        const QString& sAntes_Despues) {
  const bool antes = sAntes_Despues == QLatin1String("A");
  const bool habiles = sHabiles == QLatin1String("S");
  TFecha g = dFecha;
  if (fCantidad > 0) {
    const int n = static_cast<int>(std::lround(antes ? -fCantidad : fCantidad));
    if (sUnidad == QLatin1String("DIA") && habiles) {
      g = n >= 0 ? Suma_Dias_Habiles(sPais_Usuario, g, n) : Resta_Dias_Habiles(sPais_Usuario, g, -n);
    } else if (sUnidad == QLatin1String("ANO") || sUnidad == QLatin1String("MES")) {
      const double hora = g.Fraccion_Hora();
      const QDate d = sUnidad == QLatin1String("ANO") ? g.A_QDate().addYears(n) : g.A_QDate().addMonths(n);
      g = TFecha::Desde(d).Suma_Dias(hora);
    } else if (sUnidad == QLatin1String("DIA")) {
      g = g.Suma_Dias(n);
    }
  }
  if (habiles) {
    for (int i = 0; i < iMaximo_Dias_Sin_Habil && (Es_Feriado_Division_Mem(sPais_Usuario, g) || Es_Fin_De_Semana(g));
         ++i)
      g = g.Suma_Dias(antes ? -1 : 1);
  }
  return g;
}

}  // namespace

void Genera_Tabla_Desarrollo_Un_Flujo(const QString& sTipo_Nominales, const QString& sCod_Tasa,
                                      TArray_Mem_Desarr& Array_Mem_Desarr, bool& bOk, QString& sMensaje,
                                      QString& sTitulo, const TRegFormulaPAR& RegFormulaPAR, TReg_descriptor& RegDes,
                                      TFecha dFecha_Calculo, TFecha dFecha_Vencimiento, TFecha dFecha_Emision,
                                      double dTasa_Emision) {
  bOk = false;
  Array_Mem_Desarr.resize(2);
  iUltimo_Cupon = 1;
  Inicializa_Tabla_Desarrollo(Array_Mem_Desarr);

  QString tipo_nominales = sTipo_Nominales;
  double tasa = dTasa_Emision;
  RegDes.TASA_EMISION = tasa;
  RegDes.TIPO_NOMINALES = tipo_nominales;
  RegDes.Fecha_Carga_Array_Mem = dFecha_Calculo;
  RegDes.bSin_Tasa_en_Flujos = true;

  TRegArrayMemDesarr& r = Array_Mem_Desarr[1];
  r.Nro_Cupon = 1;
  r.Amortizacion = 100;
  r.Saldo_Insoluto = 0;
  r.Fecha_Vcto_Anterior = dFecha_Emision;
  r.Fecha_Vcto = dFecha_Vencimiento;
  r.Valor_Tasa = tasa;
  r.Tasa_Flujo = tasa;
  r.Factor_Varcam = 1;
  r.Amortizaciones_Segun_Fecha_de_Compra = 100;
  r.Saldo_Insoluto_Segun_Fecha_de_Compra = 0;

  // Definition of the rate code and its conversion base.
  int dias_base = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  QString tipo_interes, tipo_calculo_dias, pais;
  if (sValoriza_Memoria == QLatin1String("SI")) {
    Obtener_Tasa_Base_Mem(sCod_Tasa, dias_base, tipo_interes, base_mensual, tipo_calculo_dias, vigencia_valor,
                          vigencia_meses, pais, sTitulo, sMensaje, bOk);
  } else {
    Obtener_Tasa_Base(sCod_Tasa, dias_base, tipo_interes, base_mensual, tipo_calculo_dias, vigencia_valor,
                      vigencia_meses, pais, sTitulo, sMensaje, bOk);
  }
  if (!bOk) return;
  QString tipo_conversion, anualidad;
  double periodo_pago = 0, base_porcentual = 0;
  if (sValoriza_Memoria == QLatin1String("SI")) {
    Lee_Base_Conversion_Tasa_Mem(sCod_Tasa, tipo_conversion, periodo_pago, anualidad, base_porcentual, sTitulo,
                                 sMensaje, bOk);
  } else {
    Lee_Base_Conversion_Tasa(sCod_Tasa, tipo_conversion, periodo_pago, anualidad, base_porcentual, sTitulo, sMensaje,
                             bOk);
  }
  if (!bOk) return;

  if (RegFormulaPAR.Cod_Utiliza_tasa == QLatin1String("TASFLOT") &&
      RegFormulaPAR.Valoriza_Acumulado != QLatin1String("S")) {
    bOk = Obtiene_Tasa_Un_Flujo(RegFormulaPAR, sCod_Tasa, RegDes, sMensaje, sTitulo, tipo_nominales, tasa,
                                Array_Mem_Desarr, dFecha_Calculo);
    if (!bOk) return;
  }

  double dias = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(tipo_calculo_dias, pais, dias, dFecha_Emision, dFecha_Vencimiento, anos, fraccion, meses);
  const double f = tipo_interes == QLatin1String("C") ? Factor_Interes_Compuesto(tasa, base_porcentual, dias, dias_base)
                                                      : Factor_Interes_Simple(tasa, base_porcentual, dias, dias_base);
  // A factor of 0 (day base 0, a power that failed) gives no flow.
  if (f == 0) {
    bOk = false;
    sTitulo = QStringLiteral("Carga en Memoria Tabla de Desarrollo");
    sMensaje = QStringLiteral("No se pudo calcular factor de interés para tasa ") + sCod_Tasa +
               QStringLiteral("\nDias     : ") + Float_A_Texto(dias) + QStringLiteral("\nDias Base: ") +
               QString::number(dias_base);
    return;
  }
  r.Valor_Cupon = tipo_nominales == QLatin1String("F") ? 100 : 100 * f;
  r.Interes = (f - 1) * 100;
  r.Interes_Original = r.Interes;
  r.Amortizacion_Original = r.Amortizacion;
  r.Saldo_Insoluto_Original = r.Saldo_Insoluto;
  r.Valor_Cupon_Original = r.Valor_Cupon;
  r.Dias_Base_PAR = dias_base;
  r.Periodos_Tasa_Base_Variable = 1;

  const bool correccion = RegFormulaPAR.Aplica_Factor_Correccion == QLatin1String("S");
  if (correccion) {
    TRegistro_Fechas fechas;
    fechas.Fecha_Calculo = dFecha_Calculo;
    fechas.Fecha_Emision = dFecha_Emision;
    fechas.Fecha_Inicio_Periodo = dFecha_Emision;
    fechas.Fecha_Fin_Periodo = dFecha_Vencimiento;
    fechas.Fecha_Vencimiento = dFecha_Vencimiento;
    TFecha inicio, termino;
    double valor_inicio = 0, valor_termino = 0, c = 1;
    Calcula_Factor_Variacion(RegFormulaPAR.Mon_Ind_Correccion, RegFormulaPAR.Fecha_Desde_Corr,
                             RegFormulaPAR.Fecha_Hasta_Corr, 100, fechas, inicio, termino, valor_inicio, valor_termino,
                             c, bOk, sMensaje, sTitulo);
    if (!bOk) return;
    r.Interes *= c;
    r.Amortizacion *= c;
    r.Saldo_Insoluto *= c;
    r.Valor_Cupon *= c;
    r.Factor_Varcam = c;
  }
  RegDes.Variacion_Cambiaria = correccion;
  RegDes.TASA_FLOTANTE = QStringLiteral("N");

  // Payment-day rule of the instrument on the maturity.
  double cantidad = 0;
  QString unidad, habiles, antes_despues, afecta;
  bool encontrado = false;
  Dias_Efectivo_Pago_Mem(sPais_Usuario, RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE, QString(),
                         r.Fecha_Vcto, cantidad, unidad, habiles, antes_despues, afecta, encontrado);
  if (encontrado) {
    const TFecha g = Mueve_Fecha_Pago(r.Fecha_Vcto, cantidad, unidad, habiles, antes_despues);
    r.Fecha_Tipo_Cambio = g;
    if (afecta != QLatin1String("TIPOCAMBIO")) r.Fecha_Vcto = g;
  } else {
    r.Fecha_Tipo_Cambio = r.Fecha_Vcto;
  }
  bOk = true;
}

bool Obtiene_Tasa_Un_Flujo(const TRegFormulaPAR& RegFormulaPAR, const QString& sCod_Tasa, TReg_descriptor& RegDes,
                           QString& sMensaje, QString& sTitulo, QString& sTipo_Nominales, double& dTasa,
                           TArray_Mem_Desarr& Array_Mem_Desarr, TFecha dFecha_Calculo) {
  TRegistro_TasFlot pedido;
  pedido.Nro_Cupon = 1;
  pedido.Codigo_Tasa = RegFormulaPAR.Codigo_Tasa;
  pedido.Tratamiento = RegFormulaPAR.Tratamiento;
  pedido.Factor = RegFormulaPAR.Spread_Variable == QLatin1String("TAS_SPREAD") ? dTasa : RegFormulaPAR.Spread_Factor;
  pedido.Operacion = RegFormulaPAR.Spread_Operacion;
  pedido.ConCupon = true;

  RegDes.bSin_Tasa_en_Flujos = false;
  RegDes.DECIMAL_AJUSTE = decimales_moneda(sCod_Tasa, dFecha_Calculo);
  RegDes.TIPO_AJUSTE = QStringLiteral("R");

  // The flow's dates: the period from the issue date to the maturity held in row 1.
  TRegistro_Fechas fechas;
  fechas.Fecha_Calculo = dFecha_Calculo;
  if (Array_Mem_Desarr.size() > 1) {
    fechas.Fecha_Emision = Array_Mem_Desarr[1].Fecha_Vcto_Anterior;
    fechas.Fecha_Inicio_Periodo = Array_Mem_Desarr[1].Fecha_Vcto_Anterior;
    fechas.Fecha_Fin_Periodo = Array_Mem_Desarr[1].Fecha_Vcto;
    fechas.Fecha_Vencimiento = Array_Mem_Desarr[1].Fecha_Vcto;
  }
  bool todos = false;
  bool ok = false;
  double R = 0;
  Obtener_Valor_Tasa_Flujo(pedido, RegDes, fechas, QString(), QString(), 0, QString(), Array_Mem_Desarr, todos, R,
                           sTitulo, sMensaje, ok);
  sTipo_Nominales = QStringLiteral("I");
  if (Array_Mem_Desarr.size() > 1) {
    Array_Mem_Desarr[1].Valor_Tasa = R;
    Array_Mem_Desarr[1].Tasa_Flujo = R;
  }
  RegDes.TIPO_NOMINALES = QStringLiteral("I");
  dTasa = R;
  return ok;
}
