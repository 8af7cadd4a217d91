/*
 * Prepares the tables, descriptor and dates that floating-rate calculations read, so a test only
 * has to ask for a coupon. SetUp inserts the rates, sets the cut-off and builds the development
 * table through Tabla; a test then calls Pedido, which returns a request and also writes that
 * coupon's period into fechas. A test that needs another number of coupons calls Tabla again
 * before Pedido. The cut-off and the last coupon number live outside the class, so TearDown resets
 * them.
 */
#pragma once
// Fixture of the floating-rate tests: the reference rate TAB (act/360 simple, a value every few
// months), the par rate TPAR (act/365 simple), a formula rate TICP, rates without variation type
// or without values, the treatment INI (the period start), and a development table of quarterly
// coupons from 01/03/2025 with TAB as their rate. Calculation date 15/06/2025, cut-off 31/12/2025.
#include <cmath>

#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"
#include "Registros_Valorizacion.h"
#include "Tabla_Mem_Desarr.h"

class TPruebaTasasFlotantes : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    // CURVA, CURVA0 and TCERO get a currency row but no base row, TANUAL gets values but no base,
    // and TVACIA has base and conversion but no values, so the rates differ in which piece is
    // absent.
    QStringList s{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('ANO', 'A', 'A', 'Anual')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB', 'T', 'Tasa TAB', 'TAB', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TPAR', 'T', 'Tasa par', 'TPAR', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TICP', 'T', 'Tasa ICP', 'TICP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TANUAL', 'T', 'Tasa anual', 'TANUAL', 'CL', 'ANO', 'A')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TVACIA', 'T', 'Sin valores', 'TVACIA', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TSINVAR', 'T', 'Sin periodo', 'TSINVAR', 'CL', NULL, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CURVA', 'T', 'Curva', 'CURVA', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CURVA0', 'T', 'Curva sin base', 'CURVA0', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TCERO', 'T', 'Tasa sin base', 'TCERO', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB', 360, 'S', 0, 90, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TPAR', 365, 'S', 0, 90, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TICP', 360, 'S', 0, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TVACIA', 360, 'S', 0, 90, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TAB', 'N', 3, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TPAR', 'N', 3, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TICP', 'N', 3, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TVACIA', 'N', 3, 'V', 100)",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TICP', " + L(2020, 1, 1) + ", 'ICP')",
        "INSERT INTO KX_SYS_TRATAM VALUES ('INI', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', NULL)",
    };
    // Only the first element names std::tuple; the element type is deduced from it and bare braces
    // follow. TAB has a value on the calculation date itself (6.5 on 15/06) and one after it but
    // before the cut-off (7.0 on 20/06), so looking up by one date or the other gives different
    // rates.
    for (const auto& [codigo, fecha, valor] : {std::tuple{"TAB", F(2025, 2, 1), 4.0},
                                               {"TAB", F(2025, 3, 1), 5.0},
                                               {"TAB", F(2025, 6, 1), 6.0},
                                               {"TAB", F(2025, 6, 15), 6.5},
                                               {"TAB", F(2025, 6, 20), 7.0},
                                               {"TANUAL", F(2025, 6, 1), 2.5},
                                               {"TANUAL", F(2025, 6, 15), 3.0}})
      s << QStringLiteral("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('%1', '%2', 'BC', '%2', %3, NULL)")
               .arg(fecha.Texto_Almacen(), QLatin1String(codigo))
               .arg(valor);
    Ejecuta(s);
    dFecha_Hora_Log = F(2025, 12, 31);
    des.TASA_VALOR_PAR = QStringLiteral("TPAR");
    des.TIPO_AJUSTE = QStringLiteral("R");
    des.DECIMAL_AJUSTE = 4;
    Tabla(4);
    fechas.Fecha_Calculo = F(2025, 6, 15);
    fechas.Fecha_Emision = F(2025, 3, 1);
  }
  void TearDown() override {
    dFecha_Hora_Log = TFecha();
    iUltimo_Cupon = 0;
    TPruebaMemoria::TearDown();
  }
  // n quarterly coupons of TAB from 01/03/2025.
  void Tabla(int n) {
    // Row 0 stays blank so that the index equals the coupon number; n = 4 gives five rows.
    tabla.assign(static_cast<size_t>(n) + 1, TRegArrayMemDesarr());
    TFecha anterior = F(2025, 3, 1);
    for (int k = 1; k <= n; ++k) {
      tabla[k].Nro_Cupon = k;
      tabla[k].Tipo_Tasa = QStringLiteral("TAB");
      tabla[k].Fecha_Vcto_Anterior = anterior;
      // The new due date is also kept as the next row's start, so the periods join without gaps:
      // row 1 runs from 01/03 to 01/06, row 2 to 01/09, and row 4 ends on 01/03/2026.
      tabla[k].Fecha_Vcto = anterior = Suma_Meses(3, 1, anterior);
    }
    // Both counts have to match the rows just built.
    iUltimo_Cupon = n;
    des.NRO_CUPONES = n;
  }
  // The request of coupon r with the period dates of its row.
  TRegistro_TasFlot Pedido(int r, const char* codigo = "TAB", const char* operacion = "*", double factor = 1) {
    TRegistro_TasFlot f;
    f.Nro_Cupon = r;
    f.Codigo_Tasa = QString::fromLatin1(codigo);
    f.Tratamiento = QStringLiteral("INI");
    f.Operacion = QString::fromLatin1(operacion);
    f.Factor = factor;
    // fechas holds one period at a time: a second call overwrites the first one's dates, so use
    // each request before building the next. r must be a row that Tabla filled, from 1 to n.
    fechas.Fecha_Inicio_Periodo = tabla[r].Fecha_Vcto_Anterior;
    fechas.Fecha_Fin_Periodo = tabla[r].Fecha_Vcto;
    return f;
  }
  // A TAB rate (act/360) restated on the par rate's act/365, rounded to 4 decimals.
  static double A_Par(double tasa) { return std::round(tasa * 365 / 360 * 1e4) / 1e4; }

  TReg_descriptor des;
  TReg_Fechas fechas;
  TArray_Mem_Desarr tabla;
};
