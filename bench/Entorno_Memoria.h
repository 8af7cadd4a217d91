#pragma once
// Setting of the benchmarks of the in-memory tables: a fresh database built from the schema
// and the commands in a temporary folder, opened as the main connection, with the common and
// the in-memory modules installed. It lives as long as the benchmark program.
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Formulas_Valorizacion.h"
#include "Registros_Valorizacion.h"

class TEntorno_Memoria {
 public:
  explicit TEntorno_Memoria(const QString& nombre_base) {
    const QString archivo = dir_.filePath(nombre_base);
    Crea_Base_Prueba(archivo, {});
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    base_->Abre_Local(archivo);
    comun_ = std::make_unique<TDataModule_Comun>();
    DataModule_Comun = comun_.get();
    memoria_ = std::make_unique<TDMFuncionesMemory>();
    DMFuncionesMemory = memoria_.get();
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TDataModule_Comun> comun_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
};

// The two compound rate codes of the discounting benchmarks, effective annual: "TC365" on exact
// days over 365 and "TE360" on "360 E" over 360; memory mode on with their tables loaded.
inline void Define_Tasas_Compuestas() {
  TQuery q;
  for (const char* sql :
       {"INSERT INTO KX_SYS_MONEDAS VALUES ('TC365', 'T', 'Tasa', 'TC365', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TE360', 'T', 'Tasa', 'TE360', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TC365', 365, 'C', 30, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TE360', 360, 'C', 30, 0, 0, '360 E')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('TC365', 'E', 12, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('TE360', 'E', 12, 'V', 100)"}) {
    q.SQL.Clear();
    q.SQL.Add(QString::fromLatin1(sql));
    q.ExecSQL();
  }
  sValoriza_Memoria = QStringLiteral("SI");
  Carga_Tasa_Base_Mem();
  Carga_Tasa_Conversion_Mem();
  Carga_Tasa_Base_Variable_Mem();
  Carga_Rango_Cupones_Mem();
}

// The descriptor of generated series s: issuer "EMI", instrument "BONO", base 100, the period and
// the effective rate of its coupon rate, "TE360" on every fourth series and "TC365" on the rest.
inline TReg_descriptor Descriptor_Generado(int s, int cupones, int meses, double cupon) {
  TReg_descriptor d;
  d.CODIGO_EMISOR = QStringLiteral("EMI");
  d.CODIGO_INSTRUMENTO = QStringLiteral("BONO");
  d.SERIE = QString::number(s);
  d.NRO_CUPONES = cupones;
  d.BASE_ORIGINAL = d.BASE_CONVERSION = 100;
  d.PERIODO_PAGO = meses;
  d.TASA_EFECTIVA = std::pow(1 + cupon / 100 * meses / 12, 12.0 / meses) * 100 - 100;
  d.TASA_VALOR_PAR = d.TASA_VALOR_PTE = s % 4 == 3 ? QStringLiteral("TE360") : QStringLiteral("TC365");
  d.COD_CALC_TIR_D = QStringLiteral("TIR");
  return d;
}
