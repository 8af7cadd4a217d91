#pragma once
// The one loader of the in-memory tables. A record declares its columns once (Columnas(): SQL
// column, member, rule); Carga_Cache reads a result that a loader opened into it by that list,
// sizes and releases its columns by it, and builds the record's indexes (Indexa) at the end.
// What is particular to a table stays in its loader as options: a row cap, rows appended after
// the result's, spare elements, columns filled by the loader's own code.
#include <algorithm>
#include <functional>
#include <variant>
#include <vector>

#include "Consulta.h"
#include "Lectura_Filas.h"
#include "Reg_Memoria.h"
#include "Valores.h"

template <typename R>
struct TOpciones_Carga {
  int max_filas = -1;  // rows kept at most; -1 for all
  int agregadas = 0;   // rows the loader appends after the result's (indexed with them)
  int repuesto = 0;    // elements beyond the one spare element after the last row (may be -1)
  // The first-row rule of a table: false keeps the columns sized but copies no row.
  std::function<bool(const TQuery&)> copia;
  // Fills what the statement does not (appended rows, columns without SQL): r and the rows read.
  std::function<void(R&, int)> completa;
};

namespace carga_detalle {

inline QString Texto_Regla(const QVariant& v, TRegla_Campo regla) {
  switch (regla) {
    case TRegla_Campo::Recortado: return Valor_Texto(v).trimmed();
    case TRegla_Campo::N_Si_Nulo: return v.isNull() ? QStringLiteral("N") : Valor_Texto(v);
    case TRegla_Campo::Si_No:
      return Valor_Texto(v) == QLatin1String("SI") ? QStringLiteral("SI") : QStringLiteral("NO");
    case TRegla_Campo::Fecha_Texto: return Valor_Fecha(v).Texto();
    default: return Valor_Texto(v);
  }
}

inline void Lee(TColumna_Texto& c, const TQuery& q, int n, int col, TRegla_Campo regla) {
  for (int i = 0; i < n; ++i) c[i] = Texto_Regla(q.Valor(i, col), regla);
}
inline void Lee(TColumna_Numero& c, const TQuery& q, int n, int col, TRegla_Campo regla) {
  if (regla == TRegla_Campo::Entero)
    for (int i = 0; i < n; ++i) c[i] = static_cast<double>(Valor_Entero(q.Valor(i, col)));
  else
    for (int i = 0; i < n; ++i) c[i] = Valor_Numero(q.Valor(i, col));
}
inline void Lee(TColumna_Fecha& c, const TQuery& q, int n, int col, TRegla_Campo) {
  for (int i = 0; i < n; ++i) c[i] = Valor_Fecha(q.Valor(i, col));
}

}  // namespace carga_detalle

// Reads the rows of q into r; returns the rows copied. A column of the list missing from the
// result is a database error naming the column and the table, raised before r changes.
template <typename R>
int Carga_Cache(R& r, const TQuery& q, const TOpciones_Carga<R>& o = {}) {
  const TColumnas_Cache<R>& lista = R::Columnas();
  const TLectura_Filas l{q, lista.tabla};
  const size_t total = lista.campos.size();
  std::vector<bool> existe(total, true);
  std::vector<int> posicion(total, -1);
  for (size_t k = 0; k < total; ++k) {
    const TCampo_Cache<R>& c = lista.campos[k];
    if (c.regla == TRegla_Campo::Aparte || (c.condicion && !c.condicion())) existe[k] = false;
  }
  for (size_t k = 0; k < total; ++k) {
    const TCampo_Cache<R>& c = lista.campos[k];
    if (!existe[k] || !c.sql) continue;
    posicion[k] = c.regla == TRegla_Campo::Opcional ? q.Indice_Campo(QString::fromLatin1(c.sql)) : l.Campo(c.sql);
  }
  int n = q.RecordCount();
  if (o.max_filas >= 0) n = std::min(n, o.max_filas);
  const int copiadas = !o.copia || o.copia(q) ? n : 0;
  Libera_Cache(r);
  const int alto = n + o.agregadas + o.repuesto;
  for (size_t k = 0; k < total; ++k) {
    if (!existe[k]) continue;
    std::visit(
        [&](auto m) {
          (r.*m).Crea(alto);
          if (posicion[k] >= 0) carga_detalle::Lee(r.*m, q, copiadas, posicion[k], lista.campos[k].regla);
        },
        lista.campos[k].miembro);
  }
  if (o.completa) o.completa(r, copiadas);
  if constexpr (requires { r.Indexa(0); }) r.Indexa(copiadas + o.agregadas);
  return copiadas;
}

// Loaded and empty: every column but the conditional and separate ones with alto + 1 empty
// elements, the indexes empty. For the loaders that take a failure as an empty table.
template <typename R>
void Crea_Cache_Vacio(R& r, int alto) {
  Libera_Cache(r);
  for (const TCampo_Cache<R>& c : R::Columnas().campos) {
    if (c.condicion || c.regla == TRegla_Campo::Aparte) continue;
    std::visit([&](auto m) { (r.*m).Crea(alto); }, c.miembro);
  }
  if constexpr (requires { r.Indexa(0); }) r.Indexa(0);
}

// A loader's statement on its own query: the lines, the date bound as :Fecha when given, and
// the whole result read.
inline void Abre_Cache(TQuery& q, const QStringList& lineas, const TFecha* fecha = nullptr) {
  for (const QString& l : lineas) q.SQL.Add(l);
  if (fecha) q.ParamByName(QStringLiteral("Fecha")).AsDateTime(*fecha);
  q.Open();
}
