#pragma once
// The valuation records that the parameter readers and the valuation engine share: the
// request and result records of a valuation, the dates record, the formula, margin and
// floating-rate-flow records, the development table and the descriptor. Callers create the
// records empty (texts empty, numbers 0, flags false).
#include <QString>
#include <vector>

#include "Fecha.h"

// One row of the development table (coupon schedule) of an instrument.
struct TRegArrayMemDesarr {
  double Nro_Cupon = 0;
  QString Tipo_Tasa;
  QString Tratamiento;
  QString Operacion;
  double Factor = 0;
  double Interes = 0;
  double Amortizacion = 0;
  double Reajuste_Capital_Pagado = 0;
  double Valor_Cupon = 0;
  double Valor_Cupon_Descontado = 0;
  double Saldo_Insoluto = 0;
  double Valor_Tasa = 0;
  double Tasa_Flujo = 0;
  double Factor_cap = 0;
  double Capitalizado = 0;
  double Capitalizado_Cupon = 0;
  TFecha Fecha_Vcto_Anterior;
  TFecha Fecha_Vcto;
  double Dias_Al_Vcto = 0;
  QString Real_Estimado;
  double Tasa_Basica = 0;
  double Tasa_Riesgo = 0;
  double Tasa_de_Descuento = 0;
  double Factor_Descuento = 0;
  QString Valoriza_Con_TDesc;
  double Interes_Original = 0;
  double Amortizacion_Original = 0;
  double Valor_Cupon_Original = 0;
  double Saldo_Insoluto_Original = 0;
  TFecha Fecha_Tasa;
  bool Cupon_Cortado = false;
  QString Codigo_Tratam;
  double Cantidad = 0;
  QString Unidad;
  QString Habiles;
  QString Antes_Despues;
  QString Referencia;
  QString Codigo_Pais;
  double Factor_Varcam = 0;
  QString Cod_Moneda_Ind;
  QString Cod_Tratam_Inicio;
  QString Cod_Tratam_Termino;
  double Valor_Ind_Inicio = 0;
  double Valor_Ind_Termino = 0;
  TFecha Fecha_Inicio;
  TFecha Fecha_Termino;
  qint32 Dias_Base_PAR = 0;
  double Periodos_Tasa_Base_Variable = 0;
  double Saldo_insoluto_Sin_Capitalizaciones = 0;
  TFecha Fecha_Tipo_Cambio;
  double Amortizaciones_Segun_Fecha_de_Compra = 0;
  double Saldo_Insoluto_Segun_Fecha_de_Compra = 0;
  double Capitalizado_Segun_Fecha_de_Compra = 0;
  double Capitalizado_Entre_Compra_y_Calculo = 0;
  double Amortizaciones_de_Capitalizado_Entre_Compra_y_Calculo = 0;
  double Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado = 0;
  TFecha Fecha_Tasa_Flotante;
  QString Curva_Proy_utilizada;
  double Dias_Proyeccion = 0;
  double Tasa_Proyeccion = 0;
  double FD_Proyeccion_fin = 0;
  double FD_Proyeccion_Inicio = 0;
  double Valor_Tasa_Descuento = 0;
  TFecha Fecha_Liquidacion;
};

// Row 0 holds no coupon; the rows after it hold the coupons.
using TArray_Mem_Desarr = std::vector<TRegArrayMemDesarr>;

// The descriptor of a fixed-income series.
struct TReg_descriptor {
  QString CODIGO_EMISOR;
  QString CODIGO_INSTRUMENTO;
  QString SERIE;
  TFecha FECHA_VIG;
  QString SERIE_BOLSA;
  TFecha FECHA_EMISION;
  double TASA_EMISION = 0;
  double TASA_EFECTIVA = 0;
  QString TASA_VALOR_PAR;
  QString TASA_VALOR_PTE;
  QString UNIDAD_MON;
  double PLAZO_EN_ANOS = 0;
  QString TIPO_AMORTIZAC;
  double NRO_CUPONES = 0;
  double PERIODO_PAGO = 0;
  QString TIPO_VENCIMIENTO;
  double DIA_VENCIMIENTO = 0;
  double DECIMAL_AJUSTE = 0;
  QString TIPO_AJUSTE;
  double BASE_ORIGINAL = 0;
  double BASE_CONVERSION = 0;
  QString COD_CALC_PAR_D;
  QString COD_CALC_TIR_D;
  QString OPCION_PREPAGO;
  TFecha FECHA_PREPAGO;
  double PRECIO_PREPAGO = 0;
  QString TASA_FLOTANTE;
  QString TIPO_NOMINALES;
  QString FECHAS_SINO;
  QString Tipo_pago;
  double Periodo_Gracia = 0;
  QString Codigo_Emisor_Old;
  QString Codigo_Instrumento_Old;
  QString Serie_Old;
  QString COD_CALC_PAR_D_Old;
  QString COD_CALC_TIR_D_Old;
  TFecha Fecha_Carga_Array_Mem;
  bool Variacion_Cambiaria = false;
  double fCupones_Cortados = 0;
  bool Dias_Base_Variables = false;
  bool bSin_Tasa_en_Flujos = false;
};

// The valuation request: one position (an instrument held on a date).
struct TRegistro_Valoriza_In {
  QString Tipo_Instrumento;
  QString sEmisor;
  QString sInstrumento;
  QString sSerie;
  TFecha dFecha_Vig;
  QString Nemotecnico;
  QString Nemotecnico_Original;
  double dTasaEmision = 0;
  QString sUnidadMonetaria;
  QString sTipoNominales;
  TFecha dFechaEmision;
  TFecha dFechaVencimiento;
  TFecha dFechaCalculo;
  TFecha dFechaCalculoOriginal;
  TFecha dFechaCompra;
  TFecha dFechaOperacion;
  TFecha dFechaPago;
  QString sMoneda_Conversion;
  bool Con_Cupon = false;
  QString Valoriza_Par_Pte;
  double Numero_Titulos = 0;
  QString Forzar_Uso_Formula_PAR;
  QString Formula_PAR;
  QString Forzar_Uso_Formula_PTE;
  QString Formula_PTE;
  QString Tabla_Desarr_Cargada;
  QString Pais_Titulo;
  QString Motivo_Operacion;
  double Nominales_Compra = 0;
  double ValorInvertidoUM_Compra = 0;
  QString Re_Llamado;
  QString Tipo_Proceso;
  double Tasa_Compra = 0;
  double Spread = 0;
  QString Descriptor_Cargado;
  QString Proceso_Valuacion;
  QString Cartera;
  QString LLamado_por;
  QString Tasa_Base_Pacto;
  QString Emision_Implicita;
  QString sValor_Cupon_Original;
  QString sComponentes_Descuento;
  double fCupones_Cortados = 0;
  bool bIncluye_CC = false;
  QString Considera_Devengamiento_Formula;
  QString Modulo_Llamado;
  QString Fuerza_Tasa_Cero;
  QString Transaccion;
  QString Empresa;
  QString Folio_Interno;
  double Item_OMD = 0;
  QString Tipo_Cambio;
};

// The valuation result: descriptor, development table and every amount computed.
struct TRegistro_Valoriza_Out {
  double Nominales = 0;
  double TasaCalculo = 0;
  double PorcentajePar = 0;
  double ValorInvertidoUM = 0;
  double ValorInvertidoMC = 0;
  double TasaEstimada = 0;
  double Valor_Par_UM_Sin_Reajuste = 0;
  double Valor_Par_UM = 0;
  double Valor_Par_MC = 0;
  double fValor_Final_UM = 0;
  double Valor_Par_Base = 0;
  TArray_Mem_Desarr Array_Mem_Desarr;
  // The row count of Array_Mem_Desarr when the entry point loaded it (0: not loaded there).
  int Ultimo_Cupon = 0;
  double Precio_Titulo = 0;
  double TIR_Desarr = 0;
  TReg_descriptor RegDes;
  QString Tipo_Valuacion;
  double Rate_Used_Valuacion = 0;
  double Impuestos_Acc = 0;
  double Precio = 0;
  QString Nemotecnico;
  bool Result_Inst_Vencido = false;
  double Precio_Limpio = 0;
  double Precio_Sucio = 0;
  bool Valor_Par_ya_Calculado = false;
  QString Tipo_Tasa_Precio;
  double Tipo_cambio = 0;
  double FX_Points = 0;
  double Tipo_cambio_fwd = 0;
  QString Origen;
  double Valor_Razonable_Pos_Larga = 0;
  double Valor_Razonable_Pos_Corta = 0;
};

// The valuation dates handed to the descriptor, table and formula routines.
struct TRegistro_Fechas {
  TFecha Fecha_Valor_Tasa;
  TFecha Fecha_Calculo;
  TFecha Fecha_Emision;
  TFecha Fecha_Compra;
  TFecha Fecha_Inicio_Periodo;
  TFecha Fecha_Fin_Periodo;
  TFecha Fecha_Inicio_Tratam;
  TFecha Fecha_Fin_Tratam;
  TFecha Fecha_General;
  TFecha Fecha_Vencimiento;
  TFecha Fecha_Pago;
  TFecha Fecha_Calculo_Original;
};
// The name the parameter routines use for the same record.
using TReg_Fechas = TRegistro_Fechas;

// Parameters of the present-value formula.
struct TRegFormulaTIR {
  QString Codigo_Formula;
  QString Cod_Utiliza_tasa;
  QString Cod_Utiliza_Precio;
  QString Codigo_Tasa;
  QString Tratamiento;
  QString Spread_Operacion;
  double Spread_Factor = 0;
  QString Spread_Variable;
  QString Valoriza_Acumulado;
  QString Dias_Habiles;
  QString Valoriza_Sobre;
  QString Aplica_Factor_Correccion;
  QString Mon_Ind_Correccion;
  QString Fecha_Desde_Corr;
  QString Fecha_Hasta_Corr;
  QString Aplica_Devengamiento;
  QString Tratam_Devengamiento;
  QString Aplica_Redondeo_UM;
};

// Parameters of the par formula: those of the present-value formula and one more.
struct TRegFormulaPAR {
  QString Codigo_Formula;
  QString Cod_Utiliza_tasa;
  QString Codigo_Tasa;
  QString Cod_Utiliza_Precio;
  QString Tratamiento;
  QString Spread_Operacion;
  double Spread_Factor = 0;
  QString Spread_Variable;
  QString Valoriza_Acumulado;
  QString Dias_Habiles;
  QString Valoriza_Sobre;
  QString Aplica_Factor_Correccion;
  QString Mon_Ind_Correccion;
  QString Fecha_Desde_Corr;
  QString Fecha_Hasta_Corr;
  QString Aplica_Devengamiento;
  QString Tratam_Devengamiento;
  QString Aplica_Redondeo_UM;
  QString Ajuste_Calculo_Intereses;
};

// Margin parameters of a present-value formula code (recognition bonds).
struct TRegParamMargen {
  QString Fecha_Aplica_1;
  QString Cod_Valor1;
  QString Tasa_Base_1;
  QString Interpolacion_1;
  QString Periodo_Aplica_D_1;
  QString Periodo_Aplica_H_1;
  QString Aplica_Flujo_1;
  QString Fecha_Aplica_2;
  QString Cod_Valor2;
  QString Tasa_Base_2;
  QString Interpolacion_2;
  QString Periodo_Aplica_D_2;
  QString Periodo_Aplica_H_2;
  QString Aplica_Flujo_2;
  QString Operacion;
  QString Operacion_1;
  QString Operacion_2;
  QString Redondeo_Truncado;
  double Numero_Decimales = 0;
  double Constante_1 = 0;
  double Constante_2 = 0;
  QString Tasa_Conversion_1;
  QString Tasa_Conversion_2;
  TFecha Fecha_Desde;
  TFecha Fecha_Hasta;
  TFecha Fecha_Carga;
};

// Date references of the coupons a formula includes.
struct TRegParamRangoCupon {
  QString Fecha_Desde;
  QString Fecha_Hasta;
};

// Request for the rate of one floating-rate flow.
struct TRegistro_TasFlot {
  qint32 Nro_Cupon = 0;
  QString Codigo_Tasa;
  QString Tratamiento;
  double Factor = 0;
  QString Operacion;
  QString Real_Estimada;
  bool ConCupon = false;
  double Tasa_Flujo = 0;
  bool Base_TasFlot_Variable = false;
};
