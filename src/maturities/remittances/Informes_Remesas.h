#pragma once
// The data of the remittance reports: the load summary of one remittance, the detailed report
// of a remittance (one row per loan and instalment) and the period summary (one row per folio
// and payment date). The union of each report runs on the database into a memory table, which
// the local SQL engine then groups.
#include <QString>
#include <QStringList>
#include <vector>

#include "Consulta.h"
#include "Fecha.h"
#include "Remesas.h"
#include "Tabla_Memoria.h"

// ---- Load summary ----
inline const QString kTitulo_Resumen_Remesas = QStringLiteral("RESUMEN CARGA DE REMESAS");
// T_Paradox of the summary holder: Empresa (10), Fecha_Pago, Concepto_Movimiento (250), Monto.
void Define_Resumen_Remesa(TTablaMemoria& t);
// The "DIVIDENDO" amounts and the concepts of each sign of the company's remittance folio, per
// company, payment date and concept. The paid MC of each currency is converted into pesos at its
// payment day's rate; one that cannot be converted is a line of its own without an amount, whose
// concept shows the amount in its currency and why.
void Llena_Resumen_Remesa(const QString& sEmpresa, const QString& sFolio, TTablaMemoria& t);

// ---- Detailed report ----
void Define_Detalle_Remesa(TTablaMemoria& T_Detalle);
// Fills T_Detalle from the six parts, publishes it under sTabla and opens the grouped rows in
// Qry_Grupo (a query on the local connection). Database errors reach the caller. An instalment's
// paid MC (Dividendo_Pesos) is read with its currency and converted into pesos at its payment
// day's rate; one that cannot be converted is left empty (and so is its group's sum) and named,
// with the reason, in sin_conversion.
void Informe_Detalle_Remesa(const TRemesa& r, TTablaMemoria& T_Detalle, const QString& sTabla, TQuery& Qry_Grupo,
                            QStringList* sin_conversion = nullptr);
// The kinds of the grouped columns (the numbers as numbers).
std::vector<TDefCampo> Columnas_Detalle_Remesa();
QString Titulo_Detalle_Remesa(const TRemesa& r);

// ---- Period summary ----
void Define_Resumen_Periodo(TTablaMemoria& T_Resumen);
// The date checks, each failure in its box captioned sCaption; true with both dates read.
bool Verifica_Fechas_Periodo(const QString& sDesde, const QString& sHasta, const QString& sCaption, TFecha& dDesde,
                             TFecha& dHasta);
// Dividendo_Pesos as in the detailed report; "neto" and "monto_vencimiento" of a group with a
// dividend not converted are empty.
void Informe_Resumen_Periodo(TFecha dDesde, TFecha dHasta, TTablaMemoria& T_Resumen, const QString& sTabla,
                             TQuery& Qry_Grupo, QStringList* sin_conversion = nullptr);
std::vector<TDefCampo> Columnas_Resumen_Periodo();
QString Titulo_Resumen_Periodo(TFecha dDesde, TFecha dHasta);
