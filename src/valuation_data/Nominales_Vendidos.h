#pragma once
// The nominal of a purchase item that later operations have sold or pledged: a database form
// for the valuation engine and two caches, sorted by related folio, for the payments book.
// Annulled folios and early-terminated pledges are left out.
#include <QString>

#include "Fecha.h"
#include "Reg_Memoria.h"

struct TReg_Nominales_Vendidos {
  TColumna_Numero Valor_Nominal, Folio_Interno_Rel;
  TColumna_Texto Transaccion_Rel;
  TColumna_Numero Item_Omd_Rel;
  TColumna_Fecha Fecha_Operacion, Fecha_De_Pago;
  static const TColumnas_Cache<TReg_Nominales_Vendidos>& Columnas() {
    using R = TReg_Nominales_Vendidos;
    static const TColumnas_Cache<R> c{"KX_TRA_OMD_DET_RF",
                                      {{"Valor_Nominal", &R::Valor_Nominal},
                                       {"Folio_Interno_Rel", &R::Folio_Interno_Rel},
                                       {"Transaccion_Rel", &R::Transaccion_Rel},
                                       {"Item_Omd_Rel", &R::Item_Omd_Rel},
                                       {"Fecha_Operacion", &R::Fecha_Operacion},
                                       {"Fecha_De_Pago", &R::Fecha_De_Pago}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Nominales_Pactados {
  TColumna_Texto Empresa, Cartera;
  TColumna_Numero Valor_Nominal, Folio_Interno_Rel;
  TColumna_Texto Transaccion_Rel;
  TColumna_Numero Item_Omd_Rel;
  TColumna_Fecha Fecha_Operacion, Fecha_Vcto_Pacto;
  TColumna_Numero Valor_Pactado_UM, Valor_Pactado_MC;
  TColumna_Texto Transaccion;
  TColumna_Numero Folio_Interno, Item_Omd;
  TColumna_Texto Transaccion_Tes;
  TColumna_Numero Folio_Interno_Tes;
  TColumna_Texto Moneda_Contrato, Moneda_Nocional, Motivo;
  TColumna_Fecha Fecha_Tipo_Cambio;
  static const TColumnas_Cache<TReg_Nominales_Pactados>& Columnas() {
    using R = TReg_Nominales_Pactados;
    static const TColumnas_Cache<R> c{"KX_TRA_OMD_DET_RF",
                                      {{nullptr, &R::Empresa, TRegla_Campo::Aparte},
                                       {"Cartera", &R::Cartera},
                                       {"Valor_Nominal", &R::Valor_Nominal},
                                       {nullptr, &R::Folio_Interno_Rel},
                                       {nullptr, &R::Transaccion_Rel},
                                       {nullptr, &R::Item_Omd_Rel},
                                       {"Fecha_Operacion", &R::Fecha_Operacion},
                                       {"Fecha_Vcto_Pacto", &R::Fecha_Vcto_Pacto},
                                       {"Valor_Pactado_UM", &R::Valor_Pactado_UM},
                                       {"Valor_Pactado_MC", &R::Valor_Pactado_MC},
                                       {"Transaccion", &R::Transaccion},
                                       {"Folio_Interno", &R::Folio_Interno},
                                       {"Item_Omd", &R::Item_Omd},
                                       {nullptr, &R::Transaccion_Tes, TRegla_Campo::Aparte},
                                       {nullptr, &R::Folio_Interno_Tes, TRegla_Campo::Aparte},
                                       {nullptr, &R::Moneda_Contrato, TRegla_Campo::Aparte},
                                       {nullptr, &R::Moneda_Nocional, TRegla_Campo::Aparte},
                                       {nullptr, &R::Motivo, TRegla_Campo::Aparte},
                                       {nullptr, &R::Fecha_Tipo_Cambio, TRegla_Campo::Aparte}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Rows 0 to N-1, one per sale (no spare element).
extern TReg_Nominales_Vendidos Reg_Nominales_Vendidos;
// Rows 0 to C-1 and one empty element after them.
extern TReg_Nominales_Pactados Reg_Nominales_Pactados;

// The nominal sold of the purchase item up to the date, rounded to 10 decimals.
void Nominal_Vendido(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio, TFecha dFecha,
                     double fItem, double& fNominal);

// The loaders replace what the caches held with the rows of the company up to the date.
void Carga_Nominales_Vendidos_Mem(const QString& sEmpresa, TFecha dFecha);
void Carga_Nominales_Pactados_Mem(const QString& sEmpresa, TFecha dFecha);

// The lookups load their cache (with the company and dFecha1) only when it is not loaded.
// Sums by operation date: up to date 1, up to date 2, and sold up to date 3 but paid on or
// after it.
void Nominal_Vendido_Mem(const QString& sEmpresa, const QString& sTransaccion_Rel, const QString& sFolio_Rel,
                         TFecha dFecha1, TFecha dFecha2, TFecha dFecha3, double fItem_Rel, double& fSuma1,
                         double& fSuma2, double& fSuma3);
// Sums by payment date: up to date 1, up to date 2, and on date 3.
void Nominal_Vendido_Cant_Mem(const QString& sEmpresa, const QString& sTransaccion_Rel, const QString& sFolio_Rel,
                              TFecha dFecha1, TFecha dFecha2, TFecha dFecha3, double fItem_Rel, double& fSuma1,
                              double& fSuma2, double& fSuma3);
// The nominal pledged and still outstanding on date 1 and on date 2.
void Nominal_Pactado_Mem(const QString& sEmpresa, const QString& sTransaccion_Rel, const QString& sFolio_Rel,
                         TFecha dFecha1, TFecha dFecha2, double fItem_Rel, double& fSuma1, double& fSuma2);

// Sorts rows [lo, hi] of the cache by related folio.
void Ordena_Nominales_Vendidos_Mem(int lo, int hi);
void Ordena_Nominales_Pactados_Mem(int lo, int hi);

void Libera_Nominales_Mem();
