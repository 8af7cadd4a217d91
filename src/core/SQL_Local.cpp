/*
 * Serves a TTablaMemoria to SQLite as a virtual table whose cursor is little more than a row
 * number. Publica_Tabla_Memoria registers a module that carries the table's pointer, and Conecta
 * turns the table's fields into a column declaration. A scan then goes through Abre and Filtra,
 * and repeats Fin, Columna and Siguiente until Fin answers true. Values come from the table at the
 * moment they are asked for, so the table must outlive its published name.
 */
#include "SQL_Local.h"

#include <sqlite3.h>

#include <QStringList>

#include "Tabla_Memoria.h"
#include "Valores.h"

namespace {

// SQLite hands back a pointer to base, which is cast to the whole struct: base must stay the first
// member.
struct TTabla_Virtual {
  sqlite3_vtab base;
  const TTablaMemoria* tabla;
};

// As with the table, base comes first for the casts. The position is a plain row number, so rows
// added or removed before it during a scan would shift what the next step reads.
struct TCursor_Virtual {
  sqlite3_vtab_cursor base;
  const TTablaMemoria* tabla;
  int fila;
};

QString Tipo_Columna(TTipoCampo tipo) {
  switch (tipo) {
    // RTRIM makes comparisons ignore trailing spaces: 'AB' equals 'AB  '.
    case TTipoCampo::Texto: return QStringLiteral("TEXT COLLATE RTRIM");
    case TTipoCampo::Entero:
    case TTipoCampo::Booleano: return QStringLiteral("INTEGER");
    case TTipoCampo::Flotante: return QStringLiteral("REAL");
    case TTipoCampo::Fecha: return QStringLiteral("TEXT");  // the stored date form
  }
  return {};
}

int Conecta(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** vtab, char** error) {
  const auto* tabla = static_cast<const TTablaMemoria*>(aux);
  QStringList columnas;
  for (int i = 0; i < tabla->FieldCount(); ++i) {
    const TDefCampo& d = tabla->Campo(i);
    // A quote inside a name is doubled so that it cannot end the identifier: a"b is declared as
    // "a""b".
    columnas << QLatin1Char('"') + QString(d.Nombre).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                    QLatin1String("\" ") + Tipo_Columna(d.Tipo);
  }
  // A table without fields still has one column, as SQLite asks.
  if (columnas.isEmpty()) columnas << QStringLiteral("\"_\"");
  const QByteArray sql =
      (QStringLiteral("CREATE TABLE x(") + columnas.join(QLatin1String(", ")) + QLatin1Char(')')).toUtf8();
  const int rc = sqlite3_declare_vtab(db, sql.constData());
  if (rc != SQLITE_OK) {
    *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
    return rc;
  }
  // SQLite's allocator is used here because Desconecta gives the block back with sqlite3_free.
  auto* t = static_cast<TTabla_Virtual*>(sqlite3_malloc(sizeof(TTabla_Virtual)));
  if (!t) return SQLITE_NOMEM;
  *t = TTabla_Virtual{};
  t->tabla = tabla;
  *vtab = &t->base;
  return SQLITE_OK;
}

int Desconecta(sqlite3_vtab* vtab) {
  sqlite3_free(vtab);
  return SQLITE_OK;
}

// No constraint is marked as used, so SQLite tests the WHERE terms itself on the rows it gets. The
// added 1 keeps the cost of an empty table above zero: 0 rows cost 1, 1000 rows cost 1001.
int Mejor_Indice(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  // One way through: every row, in the table's order.
  const int filas = reinterpret_cast<TTabla_Virtual*>(vtab)->tabla->RecordCount();
  info->estimatedCost = filas + 1.0;
  info->estimatedRows = filas;
  return SQLITE_OK;
}

int Abre(sqlite3_vtab* vtab, sqlite3_vtab_cursor** cursor) {
  auto* c = static_cast<TCursor_Virtual*>(sqlite3_malloc(sizeof(TCursor_Virtual)));
  if (!c) return SQLITE_NOMEM;
  *c = TCursor_Virtual{};
  c->tabla = reinterpret_cast<TTabla_Virtual*>(vtab)->tabla;
  *cursor = &c->base;
  return SQLITE_OK;
}

int Cierra(sqlite3_vtab_cursor* cursor) {
  sqlite3_free(cursor);
  return SQLITE_OK;
}

// Called again on the same cursor when a join repeats its inner scan, so the row has to go back to
// the start here and not just in Abre.
int Filtra(sqlite3_vtab_cursor* cursor, int, const char*, int, sqlite3_value**) {
  reinterpret_cast<TCursor_Virtual*>(cursor)->fila = 0;
  return SQLITE_OK;
}

int Siguiente(sqlite3_vtab_cursor* cursor) {
  ++reinterpret_cast<TCursor_Virtual*>(cursor)->fila;
  return SQLITE_OK;
}

int Fin(sqlite3_vtab_cursor* cursor) {
  const auto* c = reinterpret_cast<TCursor_Virtual*>(cursor);
  return c->fila >= c->tabla->RecordCount();
}

// SQLITE_TRANSIENT makes SQLite take its own copy, needed because the converted bytes die when
// this function returns.
void Resultado_Texto(sqlite3_context* ctx, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// The column number follows the field order that Conecta declared, while the type is looked up in
// the table as it is now.
int Columna(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int columna) {
  const auto* c = reinterpret_cast<TCursor_Virtual*>(cursor);
  // A field removed since the table was declared reads as null.
  if (columna < 0 || columna >= c->tabla->FieldCount() || c->fila >= c->tabla->RecordCount()) {
    sqlite3_result_null(ctx);
    return SQLITE_OK;
  }
  const QVariant& v = c->tabla->Valor(c->fila, columna);
  if (v.isNull() || !v.isValid()) {
    sqlite3_result_null(ctx);
    return SQLITE_OK;
  }
  switch (c->tabla->Campo(columna).Tipo) {
    case TTipoCampo::Texto: Resultado_Texto(ctx, Valor_Texto(v)); break;
    case TTipoCampo::Entero: sqlite3_result_int64(ctx, Valor_Entero(v)); break;
    case TTipoCampo::Booleano: sqlite3_result_int(ctx, Valor_Booleano(v) ? 1 : 0); break;
    case TTipoCampo::Flotante: sqlite3_result_double(ctx, Valor_Numero(v)); break;
    case TTipoCampo::Fecha: Resultado_Texto(ctx, Valor_Fecha(v).Texto_Almacen()); break;
  }
  return SQLITE_OK;
}

// Row ids are positions counted from 1 (fila 0 gives 1), so a row's id changes when one before it
// is removed.
int Fila(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
  *rowid = reinterpret_cast<TCursor_Virtual*>(cursor)->fila + 1;
  return SQLITE_OK;
}

// Eponymous only (no xCreate): the module's name is the table's name.
const sqlite3_module kModulo_Tabla_Memoria = {
    /* iVersion */ 0,
    /* xCreate */ nullptr,
    /* xConnect */ Conecta,
    /* xBestIndex */ Mejor_Indice,
    /* xDisconnect */ Desconecta,
    /* xDestroy */ nullptr,
    /* xOpen */ Abre,
    /* xClose */ Cierra,
    /* xFilter */ Filtra,
    /* xNext */ Siguiente,
    /* xEof */ Fin,
    /* xColumn */ Columna,
    /* xRowid */ Fila,
    /* xUpdate */ nullptr,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

}  // namespace

bool Publica_Tabla_Memoria(sqlite3* db, const QString& sNombre, const TTablaMemoria* tabla, QString* error) {
  const QByteArray nombre = sNombre.toUtf8();
  // A name already taken is given to the new table.
  sqlite3_create_module_v2(db, nombre.constData(), nullptr, nullptr, nullptr);
  // The module interface takes a plain void*, hence the const_cast; Conecta casts it back to const
  // and nothing here writes to the table.
  const int rc = sqlite3_create_module_v2(db, nombre.constData(), &kModulo_Tabla_Memoria,
                                          const_cast<TTablaMemoria*>(tabla), nullptr);
  if (rc != SQLITE_OK && error) *error = QString::fromUtf8(sqlite3_errmsg(db));
  return rc == SQLITE_OK;
}

// Registering a null module under a name is how SQLite removes it.
void Retira_Tabla_Memoria(sqlite3* db, const QString& sNombre) {
  sqlite3_create_module_v2(db, sNombre.toUtf8().constData(), nullptr, nullptr, nullptr);
}
