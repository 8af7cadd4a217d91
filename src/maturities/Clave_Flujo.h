#pragma once
// The identity of a cash flow of KX_TES_EGRING: what tells one row from every other. Company,
// portfolio, transaction, folio, movement type, the portfolio currency (which also tells apart the
// legs of a currency deal), the originating operation (transaction, folio, item), the coupon, the
// due date, and for a dividend its instrument code. A blank or null text reads as blank, and a
// null number as 0, on every engine (Oracle keeps an empty text as NULL).
//
// The same identity names the flow everywhere: the work rows of the payments and settlement
// screens carry it (TClave_Flujo::kTrabajo columns), a settlement link records it (kLiga
// columns), and every statement that selects, stamps, saves, links or annuls a flow finds it by
// it. A statement that writes a flow must change exactly one row.
#include <QString>
#include <QStringList>
#include <array>

#include "Fecha.h"

class TQuery;
class TParametro;
class TSentencia_Lote;

struct TClave_Flujo {
  QString sEmpresa, sCartera, sTransaccion, sFolio_Interno, sTipo_Movimiento, sMoneda_Cartera;
  QString sTransaccion_Omd;
  double fFolio_Interno_Omd = 0;
  int iItem_Omd = 0;
  int iNro_Cupon = 0;
  TFecha dFecha_Mov;
  QString sNemotecnico;  // keys a dividend only

  bool Dividendo() const { return sTransaccion.trimmed() == QLatin1String("DIVIDENDO"); }
  // The blank columns, one bit each: the form of the statement that finds the flow depends on them.
  int Forma() const;
  bool operator==(const TClave_Flujo& o) const;
};

// Where the identity is kept.
enum class TLugar_Clave {
  Egring,   // KX_TES_EGRING
  Trabajo,  // a work row of KX_TES_EGRING_PAGOS
  Liga      // a row of KX_TES_EGRING_LIQUIDACION (written since links name their flow)
};

// The columns of the identity in a place, in the order of TClave_Flujo (the instrument code last).
const QStringList& Columnas_Clave_Flujo(TLugar_Clave lugar);

// " AND ..." : the row aliased sAlias (in KX_TES_EGRING, or a work row) is the flow of the key,
// which the caller binds with Liga_Clave_Flujo. Its text depends on the key's Forma() and on
// whether it is a dividend; a blank column compares as "blank or null", the others by equality,
// so that the key's index serves.
QString Condicion_Clave_Flujo(const QString& sAlias, const TClave_Flujo& clave,
                              TLugar_Clave lugar = TLugar_Clave::Egring);
void Liga_Clave_Flujo(TQuery& q, const TClave_Flujo& clave);
// The identity of the current row of a query that reads the columns of a place (Columnas_Clave_Flujo).
TClave_Flujo Lee_Clave_Flujo(const TQuery& q, TLugar_Clave lugar = TLugar_Clave::Egring);

// The key's parameters of one statement, found by name once: a statement run row after row binds
// each row's key through them. Its text must stay as it was when they were found.
class TParametros_Clave_Flujo {
 public:
  explicit TParametros_Clave_Flujo(TQuery& q);
  void Liga(const TClave_Flujo& clave) const;

 private:
  std::array<TParametro*, 12> p_{};  // in the order of TClave_Flujo; none where the text has no parameter
};

// The same for a batch statement (TSentencia_Lote): the key's positions found once.
class TPosiciones_Clave_Flujo {
 public:
  explicit TPosiciones_Clave_Flujo(const TSentencia_Lote& s);
  void Liga(TSentencia_Lote& s, const TClave_Flujo& clave) const;

 private:
  std::array<int, 12> p_{};  // -1 where the text has no parameter
};

// The flow of KX_TES_EGRING aliased sEgring is the one a work row (or a link) aliased sOtro names:
// a join condition, null-safe on both sides. A link written before links named their flow
// (its due date is null) keeps its old meaning: company, portfolio, transaction, folio, movement
// type and, for a dividend, the instrument code.
QString Mismo_Flujo(const QString& sEgring, const QString& sOtro, TLugar_Clave lugar);
// The same between any two places (the first never a link): two work rows of one flow.
QString Mismo_Flujo(const QString& sA, TLugar_Clave lugar_a, const QString& sB, TLugar_Clave lugar_b);

// "blank or null" on the engine of the run (Oracle keeps an empty text as NULL): the dialect's.
QString Texto_Blanco_O_Nulo(const QString& sExpresion);
