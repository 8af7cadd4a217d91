#pragma once
// The kinds of due flow that both the payments and the settlement selections list, described
// once: the sources and rows of each (flow "a"), the columns it does not take straight from the
// flow (its unit, its UM, its instrument...), and the expression each filter compares. A screen
// takes the description and adds only its own: the payments screen its marks and flags, the
// settlement screen the live link, its folio and the annulled-operation conditions.
#include <QHash>
#include <QString>
#include <initializer_list>

class TDialectoSQL;

struct TOrigen_Flujo {
  QString sFuentes;                  // after "FROM "
  QString sFilas;                    // row conditions after the company
  QHash<QString, QString> columnas;  // column -> expression
  QString sNemotecnico, sInstrumento, sMoneda, sDeudor, sContraparte;
};

// "The transaction implies it", on the transaction expression given.
QString Implica_Transaccion(const QString& sTransaccion, const char* sImplicancia);
// "The transaction implies one of these", as the set of the codes that do, which the index of
// the transaction can take; for a transaction that is never NULL (a flow's own).
QString Implica_Alguna(const QString& sTransaccion, std::initializer_list<const char*> implicancias);

// An origin whose flow "a" drives it, set to read its portfolio's flows of a due-date range in the
// order the table keeps them: the flows are listed by the portfolio's index (sCartera: the
// portfolio term on "r.Cartera", sMas: more terms on "r") and read by row number. On a large
// book the rows of a month then come page after page, not across the whole file in date order.
// The origin keeps every condition of its own; where the engine reads no such list, or the
// sources do not start with the flow, nothing changes (empty term).
QString Flujos_En_Orden_De_Tabla(const TDialectoSQL& d, QString& sFuentes, const QString& sFilas,
                                 const QString& sCartera, const QString& sMas = {});

// Forward maturities (payments 4, settlements 4).
TOrigen_Flujo Origen_Forwards(const TDialectoSQL& d);
// Repo maturities, in the repo's currency (payments 6, settlements 5).
TOrigen_Flujo Origen_Vencimientos_Pacto(const TDialectoSQL& d);
// The flows of a purchase or sale by their operation's lines (payments 7, settlements 6).
TOrigen_Flujo Origen_Compras_Ventas(const TDialectoSQL& d);
// Repo purchases and sales, due in MC (payments 8, settlements 7).
TOrigen_Flujo Origen_Compras_Ventas_Pacto(const TDialectoSQL& d);
// Currency purchases and sales, each leg in its own currency (payments 9, settlements 8).
TOrigen_Flujo Origen_Divisas(const TDialectoSQL& d);
// Dividends (payments 10, settlements 9).
TOrigen_Flujo Origen_Dividendos();
