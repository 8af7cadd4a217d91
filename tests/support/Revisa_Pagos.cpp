#include "Revisa_Pagos.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <vector>

#include "Esquema.h"
#include "Piezas_SQL.h"
#include "Registro_Sentencias.h"

using namespace Piezas_SQL;

namespace {

const QString kFlujos = QStringLiteral("KX_TES_EGRING");
const QString kMonto = QStringLiteral("MONTO_MC_PAGADO");
const QString kMoneda = QStringLiteral("MONEDA_MC_PAGADO");
// The writer's mark (Marca_Escritor_Pago).
const QString kMarca = QStringLiteral("/* pago del flujo */");

const QSet<QString>& Columnas_Pago() {
  static const QSet<QString> c{QStringLiteral("FECHA_PAGO"),
                               QStringLiteral("MONTO_UM_PAGADO"),
                               kMonto,
                               kMoneda,
                               QStringLiteral("CODIGO_BANCO"),
                               QStringLiteral("CUENTA_BANCO"),
                               QStringLiteral("ORIGEN_PAGO")};
  return c;
}

// The words that are never a table, an alias or a column.
const QSet<QString>& Palabras_Clave() {
  static const QSet<QString> p{
      "SELECT",    "FROM",    "WHERE",    "JOIN",     "INNER",   "LEFT",    "RIGHT",     "FULL",  "OUTER",   "CROSS",
      "NATURAL",   "ON",      "USING",    "GROUP",    "ORDER",   "BY",      "HAVING",    "UNION", "ALL",     "EXCEPT",
      "INTERSECT", "LIMIT",   "OFFSET",   "FETCH",    "SET",     "VALUES",  "WITH",      "AS",    "AND",     "OR",
      "NOT",       "IN",      "IS",       "NULL",     "LIKE",    "BETWEEN", "EXISTS",    "CASE",  "WHEN",    "THEN",
      "ELSE",      "END",     "DISTINCT", "INTO",     "UPDATE",  "DELETE",  "INSERT",    "MERGE", "INDEXED", "WINDOW",
      "RETURNING", "OUTPUT",  "FOR",      "DEFAULT",  "TOP",     "OVER",    "ASC",       "DESC",  "COLLATE", "ESCAPE",
      "REPLACE",   "MATCHED", "DO",       "CONFLICT", "NOTHING", "OPTION",  "PARTITION", "ROWS",  "RANGE"};
  return p;
}

// The tables of the schema with their columns, upper-cased.
const QHash<QString, QSet<QString>>& Columnas_Tablas() {
  static const QHash<QString, QSet<QString>> tablas = [] {
    QHash<QString, QSet<QString>> t;
    const QString conexion = QStringLiteral("REVISA_PAGOS");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
      db.setDatabaseName(QStringLiteral(":memory:"));
      if (db.open()) {
        QSqlQuery q(db);
        for (const QString& s : Divide_Sentencias(Forma_SQLite(Texto_Esquema_Actual()))) q.exec(s);
        QStringList nombres;
        q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
        while (q.next()) nombres << q.value(0).toString();
        for (const QString& n : nombres) {
          QSet<QString>& columnas = t[n.toUpper()];
          q.exec(QStringLiteral("PRAGMA table_info(") + n + QLatin1Char(')'));
          while (q.next()) columnas.insert(q.value(1).toString().toUpper());
        }
      }
    }
    QSqlDatabase::removeDatabase(conexion);
    return t;
  }();
  return tablas;
}

struct TToken {
  TClase clase = TClase::Otro;
  QString texto;         // as written
  QStringList partes;    // a name's parts, unquoted and upper-cased
  QString palabra;       // a name upper-cased whole
  int grupo = 0;         // the parenthesis group it is in (0: the statement's own level)
  int bloque = 0;        // the query block it belongs to
  bool marca = false;    // a SET right before the writer's mark
  bool destino = false;  // a column a SET or an INSERT's list writes
  const QString& Columna() const { return partes.last(); }
};

QStringList Partes(const QString& texto) {
  if (texto.startsWith(QLatin1Char('[')) || texto.startsWith(QLatin1Char('"')))
    return {texto.mid(1, texto.size() - 2).toUpper()};
  QStringList p = texto.toUpper().split(QLatin1Char('.'));
  if (p.size() > 1 && p.last().isEmpty()) p.removeLast();
  return p;
}

bool Es_Clave(const TToken& t) { return t.clase == TClase::Nombre && Palabras_Clave().contains(t.palabra); }
bool Es_Numero(const TToken& t) { return t.clase == TClase::Nombre && !t.texto.isEmpty() && t.texto[0].isDigit(); }
bool Es_Cero(const TToken& t) {
  static const QRegularExpression cero(QStringLiteral("^0+(\\.0*)?$"));
  return t.clase == TClase::Nombre && cero.match(t.texto).hasMatch();
}
// A name that may be a table, an alias or a column.
bool Es_Identificador(const TToken& t) { return t.clase == TClase::Nombre && !Es_Clave(t) && !Es_Numero(t); }

// The pieces of a text, a name split over quoted parts ("dbo.[KX]") joined, the writer's mark kept
// on its SET; split into statements at ';'.
std::vector<std::vector<TToken>> Sentencias(const QString& sql) {
  std::vector<std::vector<TToken>> sentencias(1);
  int profundidad = 0;
  for (const TPieza& p : Piezas(sql, true)) {
    std::vector<TToken>& t = sentencias.back();
    if (p.clase == TClase::Comentario) {
      if (!t.empty() && t.back().palabra == QLatin1String("SET") && p.texto.trimmed() == kMarca) t.back().marca = true;
      continue;
    }
    if (p.clase == TClase::Abre) ++profundidad;
    if (p.clase == TClase::Cierra) --profundidad;
    if (p.clase == TClase::Otro && p.texto == QLatin1String(";") && profundidad == 0) {
      if (!t.empty()) sentencias.emplace_back();
      continue;
    }
    if (p.clase == TClase::Nombre && !t.empty()) {
      TToken& a = t.back();
      const bool tras_punto = a.clase == TClase::Nombre && a.texto.endsWith(QLatin1Char('.'));
      const bool punto = t.size() >= 2 && a.clase == TClase::Otro && a.texto == QLatin1String(".") &&
                         t[t.size() - 2].clase == TClase::Nombre;
      if (tras_punto || punto) {
        if (punto) t.pop_back();
        TToken& n = t.back();
        n.texto += QLatin1Char('.') + p.texto;
        n.texto.replace(QLatin1String(".."), QLatin1String("."));
        n.partes += Partes(p.texto);
        n.palabra = n.partes.join(QLatin1Char('.'));
        continue;
      }
    }
    TToken n;
    n.clase = p.clase;
    n.texto = p.texto;
    if (p.clase == TClase::Nombre) {
      n.partes = Partes(p.texto);
      n.palabra = n.partes.join(QLatin1Char('.'));
    }
    t.push_back(n);
  }
  if (sentencias.back().empty()) sentencias.pop_back();
  return sentencias;
}

struct TTabla {
  QString tabla;  // empty: a subquery's rows
  QString alias;
  int bloque;
  bool conocida;  // a table of the schema
};

struct TBloque {
  int padre;  // the block a subquery is in (-1: none)
  int grupo;
};

class TAnalisis {
 public:
  explicit TAnalisis(std::vector<TToken> t) : t_(std::move(t)) {
    Bloques();
    Tablas();
    Asignaciones();
    Lista_Insercion();
  }
  void Faltas(QStringList& faltas) const {
    bool escritor = false;
    for (const auto& [set, tabla] : sets_) {
      if (tabla != kFlujos) continue;
      if (t_[set].marca) {
        escritor = true;
        continue;
      }
      QStringList columnas;
      for (int i : destinos_.value(set))
        if (Columnas_Pago().contains(t_[i].Columna()) && !columnas.contains(t_[i].Columna()))
          columnas << t_[i].Columna();
      if (!columnas.isEmpty())
        faltas << QStringLiteral("escribe ") + columnas.join(QStringLiteral(", ")) +
                      QStringLiteral(" fuera del escritor de pagos");
    }
    for (const QStringList& l : inserciones_)
      if (l.contains(kMonto) && !l.contains(kMoneda))
        faltas << QStringLiteral("inserta MONTO_MC_PAGADO sin MONEDA_MC_PAGADO");
    // The writer reads what it compares with what it was given.
    if (!escritor) Lecturas(faltas);
  }

 private:
  // Each token's parenthesis group and query block: a SELECT opens a block in its group, whose
  // parent is the block the group is in.
  void Bloques() {
    struct TGrupo {
      int padre, bloque;
    };
    std::vector<TGrupo> grupos{{-1, 0}};
    std::vector<int> pila{0};
    bloques_.push_back({-1, 0});
    for (TToken& k : t_) {
      if (k.clase == TClase::Cierra && pila.size() > 1) pila.pop_back();
      const int g = pila.back();
      if (k.palabra == QLatin1String("SELECT")) {
        grupos[g].bloque = static_cast<int>(bloques_.size());
        bloques_.push_back({grupos[g].padre, g});
      }
      k.grupo = g;
      k.bloque = grupos[g].bloque;
      if (k.clase == TClase::Abre) {
        pila.push_back(static_cast<int>(grupos.size()));
        grupos.push_back({k.bloque, k.bloque});
      }
    }
  }

  // The ')' that closes the '(' at i (the last token when none does).
  size_t Cierre_De(size_t i) const {
    int profundidad = 0;
    for (size_t j = i; j < t_.size(); ++j) {
      if (t_[j].clase == TClase::Abre) ++profundidad;
      if (t_[j].clase == TClase::Cierra && --profundidad == 0) return j;
    }
    return t_.size() - 1;
  }
  const TToken* En(size_t i) const { return i < t_.size() ? &t_[i] : nullptr; }
  bool Es(size_t i, const char* palabra) const { return i < t_.size() && t_[i].palabra == QLatin1String(palabra); }

  // The table or subquery named at i, with its alias; the position after it.
  size_t Lee_Tabla(size_t i, int bloque, bool agrega, QString* tabla = nullptr) {
    if (Es(i, "OR") || Es(i, "ONLY") || Es(i, "LATERAL")) i += Es(i, "OR") ? 2 : 1;
    if (Es(i, "TOP")) i = En(i + 1) && t_[i + 1].clase == TClase::Abre ? Cierre_De(i + 1) + 1 : i + 2;
    const TToken* k = En(i);
    if (!k) return i;
    TTabla r{QString(), QString(), bloque, false};
    size_t j;
    if (k->clase == TClase::Abre) {
      if (!Es(i + 1, "SELECT") && !Es(i + 1, "WITH")) return i;
      j = Cierre_De(i) + 1;
    } else if (Es_Identificador(*k)) {
      r.tabla = k->Columna();
      r.conocida = Columnas_Tablas().contains(r.tabla);
      j = i + 1;
    } else {
      return i;
    }
    if (Es(j, "AS")) ++j;
    if (const TToken* a = En(j); a && Es_Identificador(*a) && a->partes.size() == 1) {
      r.alias = a->palabra;
      ++j;
    }
    if (tabla) *tabla = r.tabla.isEmpty() ? r.alias : r.tabla;
    if (agrega) tablas_.push_back(r);
    return j;
  }

  void Tablas() {
    std::vector<bool> en_from(bloques_.size(), false);
    static const QSet<QString> fin_from{"WHERE",  "GROUP",     "ORDER",  "HAVING", "LIMIT",
                                        "WINDOW", "SET",       "UNION",  "EXCEPT", "INTERSECT",
                                        "VALUES", "RETURNING", "OUTPUT", "WHEN",   "OPTION"};
    for (size_t i = 0; i < t_.size(); ++i) {
      const TToken& k = t_[i];
      const bool propio = k.grupo == bloques_[k.bloque].grupo;
      if (!propio) continue;
      if (fin_from.contains(k.palabra)) en_from[k.bloque] = false;
      if (k.palabra == QLatin1String("FROM") || k.palabra == QLatin1String("JOIN")) {
        en_from[k.bloque] = true;
        Lee_Tabla(i + 1, k.bloque, true);
      } else if (k.clase == TClase::Otro && k.texto == QLatin1String(",") && en_from[k.bloque]) {
        Lee_Tabla(i + 1, k.bloque, true);
      } else if (k.palabra == QLatin1String("USING")) {
        Lee_Tabla(i + 1, k.bloque, true);
      } else if (k.palabra == QLatin1String("UPDATE")) {
        QString tabla;
        Lee_Tabla(i + 1, k.bloque, true, &tabla);
        actualiza_[i] = tabla;
      } else if (k.palabra == QLatin1String("INTO")) {
        // An INSERT's table is not in sight of its SELECT; a MERGE's is.
        QString tabla;
        const bool merge = i > 0 && t_[i - 1].palabra == QLatin1String("MERGE");
        const size_t j = Lee_Tabla(i + 1, k.bloque, merge, &tabla);
        inserta_[i] = {tabla, j};
      }
    }
  }

  // The table an UPDATE names, through the alias its FROM gives (SQL Server's "UPDATE e ... FROM
  // KX_TES_EGRING e").
  QString Tabla_Actualizada(size_t u, const QString& nombre) const {
    for (const TTabla& r : tablas_)
      if (r.bloque == t_[u].bloque && r.alias == nombre && !r.tabla.isEmpty()) return r.tabla;
    return nombre;
  }

  // Each SET with the table it writes and the columns it assigns.
  void Asignaciones() {
    static const QSet<QString> fin_set{"FROM", "WHERE", "RETURNING", "OUTPUT", "WHEN", "ORDER", "LIMIT", "OPTION"};
    for (size_t s = 0; s < t_.size(); ++s) {
      if (t_[s].palabra != QLatin1String("SET")) continue;
      const int g = t_[s].grupo;
      QString tabla;
      if (s > 0 && t_[s - 1].palabra == QLatin1String("UPDATE")) {
        // MERGE ... UPDATE SET and INSERT ... DO UPDATE SET write the table of their INTO.
        for (size_t j = s; j-- > 0;)
          if (t_[j].grupo == g && inserta_.contains(j)) {
            tabla = inserta_.value(j).first;
            break;
          }
      } else {
        for (size_t j = s; j-- > 0;)
          if (t_[j].grupo == g && actualiza_.contains(j)) {
            tabla = Tabla_Actualizada(j, actualiza_.value(j));
            break;
          }
      }
      sets_.push_back({static_cast<int>(s), tabla});
      // "a = x, (b, c) = (SELECT ...)" up to the next clause at the SET's own depth.
      bool inicio = true;
      int profundidad = 0;
      for (size_t i = s + 1; i < t_.size(); ++i) {
        const TToken& k = t_[i];
        if (k.clase == TClase::Cierra && profundidad-- == 0) break;
        const bool abre = k.clase == TClase::Abre;
        if (abre) ++profundidad;
        if (profundidad - (abre ? 1 : 0) != 0) continue;
        if (fin_set.contains(k.palabra)) break;
        if (k.clase == TClase::Otro && k.texto == QLatin1String(",")) {
          inicio = true;
          continue;
        }
        if (!inicio) continue;
        inicio = false;
        if (abre) {
          const size_t c = Cierre_De(i);
          for (size_t j = i + 1; j < c; ++j)
            if (Es_Identificador(t_[j])) Destino(static_cast<int>(s), j);
        } else if (Es_Identificador(k)) {
          Destino(static_cast<int>(s), i);
        }
      }
    }
  }
  void Destino(int set, size_t i) {
    t_[i].destino = true;
    destinos_[set].push_back(static_cast<int>(i));
  }

  // The column list of each INSERT.
  void Lista_Insercion() {
    for (auto it = inserta_.cbegin(); it != inserta_.cend(); ++it) {
      const size_t a = it.value().second;
      if (a >= t_.size() || t_[a].clase != TClase::Abre || Es(a + 1, "SELECT") || Es(a + 1, "WITH")) continue;
      QStringList columnas;
      const size_t c = Cierre_De(a);
      for (size_t j = a + 1; j < c; ++j)
        if (Es_Identificador(t_[j])) {
          t_[j].destino = true;
          columnas << t_[j].Columna();
        }
      if (it.value().first == kFlujos) inserciones_.push_back(columnas);
    }
  }

  // The table a column reference reads, by its qualifier or, unqualified, by the tables of its
  // block that have the column, then those of the blocks around it; -1 for none of the schema.
  int Resuelve(size_t i) const {
    const TToken& k = t_[i];
    const QString columna = k.Columna();
    for (int b = k.bloque; b >= 0; b = bloques_[b].padre) {
      if (k.partes.size() >= 2) {
        const QString q = k.partes[k.partes.size() - 2];
        for (size_t r = 0; r < tablas_.size(); ++r)
          if (tablas_[r].bloque == b && tablas_[r].alias == q) return static_cast<int>(r);
        for (size_t r = 0; r < tablas_.size(); ++r)
          if (tablas_[r].bloque == b && tablas_[r].alias.isEmpty() && tablas_[r].tabla == q) return static_cast<int>(r);
        continue;
      }
      bool otra = false;
      for (size_t r = 0; r < tablas_.size(); ++r) {
        if (tablas_[r].bloque != b) continue;
        if (!tablas_[r].conocida)
          otra = true;
        else if (Columnas_Tablas().value(tablas_[r].tabla).contains(columna))
          return static_cast<int>(r);
      }
      if (otra) return -1;
    }
    return -1;
  }

  // Whether the operand at [a, b] is compared with 0, or taken as null or not: no read of its value.
  bool Sin_Valor(size_t a, size_t b) const {
    static const QSet<QString> comparan{"=", "<>", "!=", "<", ">", "<=", ">=", "=="};
    static const QSet<QString> aritmetica{"+", "-", "*", "/", "%", "|"};
    const auto calcula = [&](size_t j) {
      return j < t_.size() && t_[j].clase == TClase::Otro && aritmetica.contains(t_[j].texto);
    };
    const auto compara = [&](size_t j) {
      return j < t_.size() && t_[j].clase == TClase::Operador && comparan.contains(t_[j].texto);
    };
    const auto cero = [&](size_t j) { return j < t_.size() && Es_Cero(t_[j]); };
    // An operation before the operand; a unary plus (the dialect's Sin_Indice) is none.
    const auto calcula_antes = [&](size_t a) {
      if (a == 0 || !calcula(a - 1)) return false;
      if (t_[a - 1].texto != QLatin1String("+")) return true;
      if (a == 1) return false;
      const TToken& p = t_[a - 2];
      return !(Es_Clave(p) || p.clase == TClase::Abre || p.clase == TClase::Operador || p.texto == QLatin1String(","));
    };
    if (compara(b + 1) && cero(b + 2) && !calcula(b + 3) && !calcula_antes(a)) return true;
    if (a >= 2 && compara(a - 1) && cero(a - 2) && (a < 3 || !calcula(a - 3)) && !calcula(b + 1)) return true;
    if (Es(b + 1, "IS")) return Es(b + 2, "NULL") || (Es(b + 2, "NOT") && Es(b + 3, "NULL"));
    return false;
  }

  // Whether the name at i reads its column: not a column written, a function or an alias.
  bool Es_Lectura(size_t i) const {
    const TToken& k = t_[i];
    if (k.destino) return false;
    if (const TToken* s = En(i + 1); s && s->clase == TClase::Abre) return false;
    if (i == 0) return true;
    const TToken& p = t_[i - 1];
    if (p.palabra == QLatin1String("AS") || p.palabra == QLatin1String("END")) return false;
    // An alias without AS ("SUM(x) MONTO_MC_PAGADO"); TOP's count is no column.
    return k.partes.size() != 1 ||
           !(p.clase == TClase::Cierra || p.clase == TClase::Literal || p.clase == TClase::Parametro ||
             Es_Identificador(p) || (Es_Numero(p) && !(i >= 2 && t_[i - 2].palabra == QLatin1String("TOP"))));
  }

  // Whether the column at i is read for its value: not compared with 0 (COALESCE(x, 0) and its kin
  // too) nor taken as null or not.
  bool Lee_Valor(size_t i) const {
    static const QSet<QString> nulo_cero{"COALESCE", "IFNULL", "ISNULL", "NVL"};
    if (i >= 2 && t_[i - 1].clase == TClase::Abre && nulo_cero.contains(t_[i - 2].palabra) && En(i + 1) &&
        t_[i + 1].texto == QLatin1String(",") && En(i + 2) && Es_Cero(t_[i + 2]) && En(i + 3) &&
        t_[i + 3].clase == TClase::Cierra && Sin_Valor(i - 2, i + 3))
      return false;
    return !Sin_Valor(i, i);
  }

  // The tables a star at i reads whole: SELECT *, t.*.
  void Estrella(size_t i, QSet<int>& leidas) const {
    const TToken& p = t_[i - 1];
    QString calificador;
    if (p.clase == TClase::Nombre && p.texto.endsWith(QLatin1Char('.')))
      calificador = p.partes.last();
    else if (p.clase == TClase::Otro && p.texto == QLatin1String(".") && i >= 2 && t_[i - 2].clase == TClase::Nombre)
      calificador = t_[i - 2].partes.last();
    if (!calificador.isEmpty()) {
      for (size_t r = 0; r < tablas_.size(); ++r)
        if (tablas_[r].alias == calificador || (tablas_[r].alias.isEmpty() && tablas_[r].tabla == calificador))
          leidas.insert(static_cast<int>(r));
      return;
    }
    if (p.palabra == QLatin1String("SELECT") || p.palabra == QLatin1String("DISTINCT") ||
        p.palabra == QLatin1String("ALL") || p.texto == QLatin1String(",") ||
        (Es_Numero(p) && i >= 2 && t_[i - 2].palabra == QLatin1String("TOP")))
      for (size_t r = 0; r < tablas_.size(); ++r)
        if (tablas_[r].bloque == t_[i].bloque) leidas.insert(static_cast<int>(r));
  }

  // A value of KX_TES_EGRING's MONTO_MC_PAGADO read without any of its MONEDA_MC_PAGADO.
  void Lecturas(QStringList& faltas) const {
    QString monto;
    QSet<int> enteras;
    bool moneda = false;
    for (size_t i = 0; i < t_.size(); ++i) {
      const TToken& k = t_[i];
      if (k.clase == TClase::Otro && k.texto == QLatin1String("*") && i > 0) {
        Estrella(i, enteras);
        continue;
      }
      if (!Es_Identificador(k) || (k.Columna() != kMonto && k.Columna() != kMoneda) || !Es_Lectura(i)) continue;
      const bool es_moneda = k.Columna() == kMoneda;
      if (!es_moneda && (!monto.isEmpty() || !Lee_Valor(i))) continue;
      const int r = Resuelve(i);
      if (r < 0 || tablas_[r].tabla != kFlujos) continue;
      if (es_moneda)
        moneda = true;
      else
        monto = k.texto;
    }
    for (int r : enteras) moneda = moneda || tablas_[r].tabla == kFlujos;
    if (!monto.isEmpty() && !moneda) faltas << QStringLiteral("lee ") + monto + QStringLiteral(" sin MONEDA_MC_PAGADO");
  }

  std::vector<TToken> t_;
  std::vector<TBloque> bloques_;
  std::vector<TTabla> tablas_;
  QHash<size_t, QString> actualiza_;                   // UPDATE's position: the name it updates
  QHash<size_t, std::pair<QString, size_t>> inserta_;  // INTO's position: its table, the position after it
  std::vector<std::pair<int, QString>> sets_;          // SET's position: the table it writes
  QHash<int, std::vector<int>> destinos_;              // SET's position: the columns it assigns
  std::vector<QStringList> inserciones_;               // the column lists of INSERT INTO KX_TES_EGRING
};

class TRevisor_Pagos final : public TEscucha_Motor {
 public:
  explicit TRevisor_Pagos(TEscucha_Motor* siguiente) : siguiente_(siguiente) {}
  void Ligado(sqlite3_stmt* st, int posicion, int tipo, sqlite3_int64 entero, double doble, const char* bytes,
              int n) override {
    if (siguiente_) siguiente_->Ligado(st, posicion, tipo, entero, doble, bytes, n);
  }
  void Ajustado(sqlite3* db, const char* ajuste, int valor) override {
    if (siguiente_) siguiente_->Ajustado(db, ajuste, valor);
  }
  void Preparada(const QString& sql) override {
    if (siguiente_) siguiente_->Preparada(sql);
    QStringList faltas;
    {
      // A statement is prepared again and again: its faults are found once.
      QMutexLocker bloqueo(&candado_);
      const auto it = vistas_.constFind(sql);
      faltas = it != vistas_.cend() ? *it : *vistas_.insert(sql, Faltas_Pago(sql));
    }
    for (const QString& f : faltas)
      ADD_FAILURE() << "La sentencia " << f.toStdString()
                    << " de KX_TES_EGRING: el pago de un flujo lo escribe solo TEscritor_Pago, un flujo insertado "
                       "pagado dice la moneda de su monto MC y quien lee ese monto lee su moneda\n"
                    << sql.toStdString();
  }

 private:
  TEscucha_Motor* siguiente_;
  QMutex candado_;
  QHash<QString, QStringList> vistas_;
};

}  // namespace

QStringList Faltas_Pago(const QString& sql) {
  QStringList faltas;
  if (!sql.contains(kFlujos, Qt::CaseInsensitive)) return faltas;
  for (std::vector<TToken>& s : Sentencias(sql)) TAnalisis(std::move(s)).Faltas(faltas);
  return faltas;
}

std::unique_ptr<TEscucha_Motor> Crea_Revisor_Pagos(TEscucha_Motor* siguiente) {
  return std::make_unique<TRevisor_Pagos>(siguiente);
}

bool Revision_Pagos_Activa() { return qEnvironmentVariable("TESORERIA_REVISA_PAGOS") != QLatin1String("0"); }

void Revisa_Pagos() {
  if (!Revision_Pagos_Activa()) return;
  static const std::unique_ptr<TEscucha_Motor> revisor = Crea_Revisor_Pagos(g_escucha_motor);
  Escucha_Motor(revisor.get());
}
