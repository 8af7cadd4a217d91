/*
 * Builds the SQL that finds a cash flow by its twelve-part key, and moves that key between queries
 * and TClave_Flujo. One table, kColumnas, gives each part its column name in three places, its
 * parameter and its kind of comparison; conditions, binders and readers walk it by position. For a
 * search, Condicion_Clave_Flujo writes the text for the key's form, then one of the binders fills
 * the parameters that text contains. Mismo_Flujo compares two tables column against column and
 * uses no parameters.
 */
#include "Clave_Flujo.h"

#include <array>

#include "Consulta.h"
#include "Dialecto_SQL.h"
#include "Sentencia_Lote.h"

namespace {

// How a part is compared: Texto by plain equality; Texto_Nulo with blank and null taken as the
// same; Numero with null taken as 0; Fecha through the dialect's comparable form; Nemotecnico like
// Texto_Nulo, but for dividends only.
enum class TTipo { Texto, Texto_Nulo, Numero, Fecha, Nemotecnico };

// The first three names are the same part of the key in each TLugar_Clave. sParametro is shared by
// the condition and both binders, so a change here reaches them together.
struct TColumna {
  const char* sEgring;
  const char* sTrabajo;
  const char* sLiga;
  const char* sParametro;
  TTipo tipo;
};

// In the order of TClave_Flujo.
constexpr std::array<TColumna, 12> kColumnas{{
    {"Empresa", "EMPRESA", "EMPRESA", "Clave_Empresa", TTipo::Texto},
    {"Cartera", "CARTERA", "CARTERA", "Clave_Cartera", TTipo::Texto},
    {"Transaccion", "TRANSACCION", "TRANSACCION_EGRING", "Clave_Transaccion", TTipo::Texto},
    {"Folio_Interno", "FOLIO_INTERNO", "FOLIO_INTERNO_EGRING", "Clave_Folio_Interno", TTipo::Texto},
    {"Tipo_Movimiento", "TIPO_MOVIMIENTO", "TIPO_MOVIMIENTO", "Clave_Tipo_Movimiento", TTipo::Texto},
    {"Moneda_Cartera", "MONEDA_CARTERA", "MONEDA_CARTERA_EGRING", "Clave_Moneda_Cartera", TTipo::Texto_Nulo},
    {"Transaccion_Omd", "FLUJO_TRANSACCION_OMD", "TRANSACCION_OMD_EGRING", "Clave_Transaccion_Omd", TTipo::Texto_Nulo},
    {"Folio_Interno_Omd", "FLUJO_FOLIO_INTERNO_OMD", "FOLIO_INTERNO_OMD_EGRING", "Clave_Folio_Interno_Omd",
     TTipo::Numero},
    {"Item_Omd", "FLUJO_ITEM_OMD", "ITEM_OMD_EGRING", "Clave_Item_Omd", TTipo::Numero},
    {"Nro_Cupon", "FLUJO_NRO_CUPON", "NRO_CUPON_EGRING", "Clave_Nro_Cupon", TTipo::Numero},
    {"Fecha_Mov", "FECHA_MOV", "FECHA_MOV_EGRING", "Clave_Fecha_Mov", TTipo::Fecha},
    {"Nemotecnico", "NEMOTECNICO", "NEMOTECNICO_EGRING", "Clave_Nemotecnico", TTipo::Nemotecnico},
}};
// Positions in kColumnas, and also bit numbers in Forma. A column inserted or moved in the table
// must be moved here too, and in the literal positions 0 to 4 used for the first five.
enum { kMoneda = 5, kTransaccion_Omd, kFolio_Omd, kItem, kCupon, kFecha, kNemotecnico };

const char* Columna(const TColumna& c, TLugar_Clave lugar) {
  switch (lugar) {
    case TLugar_Clave::Egring: return c.sEgring;
    case TLugar_Clave::Trabajo: return c.sTrabajo;
    case TLugar_Clave::Liga: return c.sLiga;
  }
  return c.sEgring;
}

bool Blanco(const QString& s) { return s.trimmed().isEmpty(); }

// Bit i of the form: column i of the key is blank (or 0); bit 12: a dividend.
constexpr int kBit_Dividendo = 1 << 12;

QString Igual_Texto(const QString& a, const QString& b) { return Dialecto().Igual_Clave(a, b); }

}  // namespace

QString Texto_Blanco_O_Nulo(const QString& e) { return Dialecto().Blanco_O_Nulo(e); }

// Sums up which parts are blank. A key with just the item and the coupon at 0 gives 256 + 512 =
// 768, bits 8 and 9. Two keys with the same form get the same condition text for the same alias
// and place, so a statement can be reused with new values. The first five parts and the date have
// no bit, as they are always compared by value.
int TClave_Flujo::Forma() const {
  int f = 0;
  if (Blanco(sMoneda_Cartera)) f |= 1 << kMoneda;
  if (Blanco(sTransaccion_Omd)) f |= 1 << kTransaccion_Omd;
  if (fFolio_Interno_Omd == 0) f |= 1 << kFolio_Omd;
  if (iItem_Omd == 0) f |= 1 << kItem;
  if (iNro_Cupon == 0) f |= 1 << kCupon;
  if (Blanco(sNemotecnico)) f |= 1 << kNemotecnico;
  if (Dividendo()) f |= kBit_Dividendo;
  return f;
}

// Agrees with the SQL side: outer spaces do not count, and the nemotecnico decides only when
// Dividendo() holds.
bool TClave_Flujo::operator==(const TClave_Flujo& o) const {
  auto igual = [](const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); };
  return igual(sEmpresa, o.sEmpresa) && igual(sCartera, o.sCartera) && igual(sTransaccion, o.sTransaccion) &&
         igual(sFolio_Interno, o.sFolio_Interno) && igual(sTipo_Movimiento, o.sTipo_Movimiento) &&
         igual(sMoneda_Cartera, o.sMoneda_Cartera) && igual(sTransaccion_Omd, o.sTransaccion_Omd) &&
         fFolio_Interno_Omd == o.fFolio_Interno_Omd && iItem_Omd == o.iItem_Omd && iNro_Cupon == o.iNro_Cupon &&
         dFecha_Mov == o.dFecha_Mov && (!Dividendo() || igual(sNemotecnico, o.sNemotecnico));
}

// The lists are built on the first call and live until the program ends, so the reference returned
// stays valid.
const QStringList& Columnas_Clave_Flujo(TLugar_Clave lugar) {
  static const auto lista = [](TLugar_Clave l) {
    QStringList s;
    for (const TColumna& c : kColumnas) s << QLatin1String(Columna(c, l));
    return s;
  };
  static const QStringList egring = lista(TLugar_Clave::Egring), trabajo = lista(TLugar_Clave::Trabajo),
                           liga = lista(TLugar_Clave::Liga);
  return lugar == TLugar_Clave::Egring ? egring : lugar == TLugar_Clave::Trabajo ? trabajo : liga;
}

// Each piece starts with " AND ", so the text is meant to follow an existing condition. With alias
// E and item 0 in Egring, that part is " AND COALESCE(E.Item_Omd, 0) = 0" and has no parameter;
// with item 3 it is " AND E.Item_Omd = :Clave_Item_Omd".
QString Condicion_Clave_Flujo(const QString& a, const TClave_Flujo& k, TLugar_Clave lugar) {
  const int iForma = k.Forma();
  QString s;
  for (size_t i = 0; i < kColumnas.size(); ++i) {
    const TColumna& c = kColumnas[i];
    const QString col = a + "." + QLatin1String(Columna(c, lugar));
    const QString p = ":" + QLatin1String(c.sParametro);
    // Bit i belongs to column i, which holds because the enum follows the order of the table.
    const bool bBlanco = (iForma >> i) & 1;
    switch (c.tipo) {
      case TTipo::Texto: s += " AND " + col + " = " + p; break;
      case TTipo::Texto_Nulo: s += " AND " + (bBlanco ? Texto_Blanco_O_Nulo(col) : col + " = " + p); break;
      case TTipo::Numero: s += " AND " + (bBlanco ? "COALESCE(" + col + ", 0) = 0" : col + " = " + p); break;
      case TTipo::Fecha:
        s += " AND " + Dialecto().Fecha_Comparable(col) + " = " + Dialecto().Fecha_Comparable(p);
        break;
      case TTipo::Nemotecnico:
        // For other transactions the nemotecnico adds no condition at all.
        if (iForma & kBit_Dividendo) s += " AND " + (bBlanco ? Texto_Blanco_O_Nulo(col) : col + " = " + p);
        break;
    }
  }
  return s;
}

void Liga_Clave_Flujo(TQuery& q, const TClave_Flujo& k) { TParametros_Clave_Flujo(q).Liga(k); }

// Looks the parameters up once, so that Liga can be called for many keys without searching by
// name. The pointers belong to this query and must not be used after it or with another.
TParametros_Clave_Flujo::TParametros_Clave_Flujo(TQuery& q) {
  static_assert(std::tuple_size_v<decltype(p_)> == kColumnas.size());
  for (size_t i = 0; i < kColumnas.size(); ++i) p_[i] = q.FindParam(QLatin1String(kColumnas[i].sParametro));
}

void TParametros_Clave_Flujo::Liga(const TClave_Flujo& k) const {
  auto texto = [this](int i, const QString& v) {
    // A part written as blank in the condition has no parameter, so its pointer is null and it is
    // skipped. Texts are bound without outer spaces, as operator== compares them.
    if (p_[i]) p_[i]->AsString(v.trimmed());
  };
  auto numero = [this](int i, double v) {
    if (p_[i]) p_[i]->AsFloat(v);
  };
  texto(0, k.sEmpresa);
  texto(1, k.sCartera);
  texto(2, k.sTransaccion);
  texto(3, k.sFolio_Interno);
  texto(4, k.sTipo_Movimiento);
  texto(kMoneda, k.sMoneda_Cartera);
  texto(kTransaccion_Omd, k.sTransaccion_Omd);
  numero(kFolio_Omd, k.fFolio_Interno_Omd);
  numero(kItem, k.iItem_Omd);
  numero(kCupon, k.iNro_Cupon);
  if (p_[kFecha]) p_[kFecha]->AsDateTime(k.dFecha_Mov);
  texto(kNemotecnico, k.sNemotecnico);
}

// The same idea for a batch statement, with positions in place of pointers: a negative one means
// that the statement lacks the parameter.
TPosiciones_Clave_Flujo::TPosiciones_Clave_Flujo(const TSentencia_Lote& s) {
  for (size_t i = 0; i < kColumnas.size(); ++i) p_[i] = s.Busca(QLatin1String(kColumnas[i].sParametro));
}

// The positions come from the statement given to the constructor, so s must be that one or have
// the same parameters in the same order.
void TPosiciones_Clave_Flujo::Liga(TSentencia_Lote& s, const TClave_Flujo& k) const {
  auto texto = [&](int i, const QString& v) {
    if (p_[i] >= 0) s.Liga_Texto(p_[i], v.trimmed());
  };
  auto numero = [&](int i, double v) {
    if (p_[i] >= 0) s.Liga_Numero(p_[i], v);
  };
  texto(0, k.sEmpresa);
  texto(1, k.sCartera);
  texto(2, k.sTransaccion);
  texto(3, k.sFolio_Interno);
  texto(4, k.sTipo_Movimiento);
  texto(kMoneda, k.sMoneda_Cartera);
  texto(kTransaccion_Omd, k.sTransaccion_Omd);
  numero(kFolio_Omd, k.fFolio_Interno_Omd);
  numero(kItem, k.iItem_Omd);
  numero(kCupon, k.iNro_Cupon);
  if (p_[kFecha] >= 0) s.Liga_Fecha(p_[kFecha], k.dFecha_Mov);
  texto(kNemotecnico, k.sNemotecnico);
}

// Gives a condition with no leading AND, unlike Condicion_Clave_Flujo. The five plain texts gather
// in comun and the rest, except the nemotecnico, in resto, because a Liga row may have to match on
// the first group alone.
QString Mismo_Flujo(const QString& e, TLugar_Clave le, const QString& o, TLugar_Clave lugar) {
  auto col = [](const QString& alias, const TColumna& c, TLugar_Clave l) {
    return alias + "." + QLatin1String(Columna(c, l));
  };
  QString comun, resto;
  for (size_t i = 0; i < kColumnas.size(); ++i) {
    const TColumna& c = kColumnas[i];
    const QString x = col(e, c, le), y = col(o, c, lugar);
    switch (c.tipo) {
      case TTipo::Texto: comun += (comun.isEmpty() ? "" : " AND ") + x + " = " + y; break;
      case TTipo::Texto_Nulo: resto += " AND " + Igual_Texto(x, y); break;
      case TTipo::Numero: resto += " AND COALESCE(" + x + ", 0) = COALESCE(" + y + ", 0)"; break;
      case TTipo::Fecha:
        resto += " AND " + Dialecto().Fecha_Comparable(x) + " = " + Dialecto().Fecha_Comparable(y);
        break;
      // Left to the expression after the loop, which needs the transaction as well.
      case TTipo::Nemotecnico: break;
    }
  }
  const TColumna& n = kColumnas[kNemotecnico];
  // Position 2 is the transaction: a row of e that is not a dividend passes without comparing the
  // nemotecnico.
  const QString sNemotecnico =
      "(" + col(e, kColumnas[2], le) + " <> 'DIVIDENDO' OR " + Igual_Texto(col(e, n, le), col(o, n, lugar)) + ")";
  if (lugar != TLugar_Clave::Liga) return comun + resto + " AND " + sNemotecnico;
  const QString sFecha = col(o, kColumnas[kFecha], lugar);
  // In Liga a row with a null date matches on the five texts and the nemotecnico; one with a date
  // must match on everything. Without the first branch, comparing with the null date would reject
  // such rows.
  return comun + " AND " + sNemotecnico + " AND (" + sFecha + " IS NULL OR (" + sFecha + " IS NOT NULL" + resto + "))";
}

QString Mismo_Flujo(const QString& e, const QString& o, TLugar_Clave lugar) {
  return Mismo_Flujo(e, TLugar_Clave::Egring, o, lugar);
}

// The query must name its columns as the given place does. Texts are kept as read, with any outer
// spaces; these are trimmed later, when the key is compared or bound.
TClave_Flujo Lee_Clave_Flujo(const TQuery& q, TLugar_Clave lugar) {
  auto texto = [&](int i) { return q.FieldByName(QLatin1String(Columna(kColumnas[i], lugar))).AsString(); };
  auto numero = [&](int i) { return q.FieldByName(QLatin1String(Columna(kColumnas[i], lugar))).AsFloat(); };
  TClave_Flujo k;
  k.sEmpresa = texto(0);
  k.sCartera = texto(1);
  k.sTransaccion = texto(2);
  k.sFolio_Interno = texto(3);
  k.sTipo_Movimiento = texto(4);
  k.sMoneda_Cartera = texto(kMoneda);
  k.sTransaccion_Omd = texto(kTransaccion_Omd);
  k.fFolio_Interno_Omd = numero(kFolio_Omd);
  // Numbers are read as double, and the item and the coupon are then cut to whole numbers.
  k.iItem_Omd = static_cast<int>(numero(kItem));
  k.iNro_Cupon = static_cast<int>(numero(kCupon));
  k.dFecha_Mov = q.FieldByName(QLatin1String(Columna(kColumnas[kFecha], lugar))).AsDateTime();
  k.sNemotecnico = texto(kNemotecnico);
  return k;
}
