#pragma once
// Fixture of the development-table tests: the test database with the demo currencies, rates,
// treatments and the valuation series (bullet, amortising UF with an exception, mortgage,
// floating), the investment, exception and development-table modules, the user's country "CL".
#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Identidad_Direccion.h"
#include "Fechas_Prueba.h"
#include "Maneja_Excepcion.h"
#include "Registros_Valorizacion.h"
#include "Tabla_Mem_Desarr_TFija.h"

class TPruebaTablaDesarrollo : public TPruebaBaseDatos {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs every statement of a demo script (db/demo/<nombre>).
  void Ejecuta_Demo(const QString& nombre);
  // The series descriptor from the database; fails the test when it is missing.
  TReg_descriptor Descriptor(const QString& emisor, const QString& instrumento, const QString& serie);
  // Statements run by fn.
  template <typename Fn>
  qint64 Sentencias(Fn&& fn) {
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    fn();
    return TQuery::Sentencias_Ejecutadas() - antes;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  std::unique_ptr<TdmManejaExcepcion> excepciones;
  std::unique_ptr<TDM_Tabla_Mem_Desarr_TFija> tabla_desarrollo;
};

// Every field of two rows that differs, as "name: a != b" lines (empty when equal).
std::string Diferencias_Fila(const TRegArrayMemDesarr& a, const TRegArrayMemDesarr& b);

// One row of a table filled in a test: its due date and its flows per 100.
struct TFila {
  TFecha vcto;
  double interes, amortizacion, saldo;
};

// A table from its flows: coupon k matures at filas[k - 1].vcto; the first coupon starts at the
// issue date. Originals equal the flows; Dias_Base_PAR as given; iUltimo_Cupon set to the rows.
TArray_Mem_Desarr Tabla(TFecha emision, const std::vector<TFila>& filas, int dias_base_par = 365);
