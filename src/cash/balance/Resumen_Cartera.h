#pragma once
// "Movimientos Bancarios Resumidos por Cartera": for each bank account of the cash balance's
// range, its opening, its movements summed by heading and its final balance, one column per
// portfolio and one of totals, written to a workbook and opened. No widgets.
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Saldo_Caja.h"

class TDatos_Exporta;
class TTablaMemoria;

// The portfolio of the total rows and the last column of the cross tab.
inline const QString kCartera_Totales = QStringLiteral(" TOTALES");

// One line of the summary: the account's display text, the portfolio, the ordering digit ("0"
// opening, "1" movements, "3" final) followed by the heading, and the amount.
struct TFila_Resumen_Cartera {
  QString banco;
  QString cartera;
  QString movimiento;
  double monto = 0;
};

// A movement text's heading: the text before its first "(", right-trimmed.
QString Encabezado_Movimiento(const QString& sMovimiento);
// The account as the summary shows it: bank name + "  -  " + account + " (" + currency + ")".
QString Texto_Cuenta(const QString& sNombre_Banco, const QString& sCta_Cte, const QString& sMoneda);

// The range's summary: the run key's opening lines (KX_TEMP_APERTURA_SALDO_CAJA) and the
// settled, treasury and inter-bank amounts of the selected companies' and portfolios' detail
// lines, summed per account, portfolio and heading (movement groups summing 0 left out), ordered
// by account, movement and portfolio. Raises EErrorBaseDatos.
std::vector<TFila_Resumen_Cartera> Resume_Movimientos_Cartera(const TParametros_Saldo_Caja& p);

// Stores the summary under the run key in KX_TMP_SALDOS_CTACTE with its " TOTALES" rows and each
// account's "3SALDO FINAL" per portfolio, reads it back as the cross tab into Cruce (BANCO,
// TRANSACCION, one number column per portfolio in code order, then " TOTALES"; an account's rows
// from its opening to its final balance) and removes the run's rows and those older than a day.
// The work rows are never committed. Raises EErrorBaseDatos.
void Arma_Cruce_Carteras(const std::vector<TFila_Resumen_Cartera>& filas, TFecha dEjecucion, TTablaMemoria& Cruce);

// sDirExcel + "MovBancResCart_" + hour, minute, second and millisecond (zero-padded) + extension.
QString Archivo_Movimientos_Cartera(TFecha dEjecucion);

// The workbook of a cross tab whose first field is the bank and second the movement: company
// header, merged title, "BANCOS"/"CARTERAS", the labels, each bank on its own row ahead of its
// block, one typed cell per value. Written to a temporary file beside sArchivo that takes its
// name once whole, then opened; on a failure (EErrorExporta, or the source's own error) nothing
// is at sArchivo and nothing is opened.
void Genera_Libro_Movimientos(const TDatos_Exporta& datos, const QString& sTitulo, const QString& sArchivo,
                              bool bTodos_Campos, const QString& sHoja);

// The menu option: the statements' checks (a refused one leaves the field in proceso.Foco()), the
// statements' openings when they are not there yet, the summary and its workbook. Failures are
// shown; returns the file written, empty when none was.
QString Movimientos_Resumidos_Cartera(TProceso_Saldo_Caja& proceso, const TParametros_Saldo_Caja& p);
