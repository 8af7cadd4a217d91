#include "Claves_Oracle.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <optional>
#include <vector>

#include "Dialecto_SQL.h"
#include "Esquema.h"
#include "Piezas_SQL.h"

using namespace Piezas_SQL;

namespace {

// Whether the operator at i assigns (UPDATE ... SET a = x, b = y) rather than compares: the
// nearest clause word before it, at its depth, is SET.
bool Es_Asignacion(const std::vector<TPieza>& p, size_t i) {
  static const QSet<QString> comparan{
      QStringLiteral("WHERE"),  QStringLiteral("AND"),  QStringLiteral("OR"),     QStringLiteral("ON"),
      QStringLiteral("WHEN"),   QStringLiteral("THEN"), QStringLiteral("ELSE"),   QStringLiteral("HAVING"),
      QStringLiteral("SELECT"), QStringLiteral("NOT"),  QStringLiteral("CASE"),   QStringLiteral("BY"),
      QStringLiteral("JOIN"),   QStringLiteral("IF"),   QStringLiteral("RETURN"), QStringLiteral("EXISTS")};
  int profundidad = 0;
  for (size_t j = i; j-- > 0;) {
    if (p[j].clase == TClase::Cierra) ++profundidad;
    if (p[j].clase == TClase::Abre && profundidad-- == 0) return false;
    if (profundidad != 0 || p[j].clase != TClase::Nombre) continue;
    const QString palabra = p[j].texto.toUpper();
    if (palabra == QLatin1String("SET")) return true;
    if (comparan.contains(palabra)) return false;
  }
  return false;
}

// The operand before the piece at i, as written (a call or a parenthesis whole).
QString Operando_Anterior(const std::vector<TPieza>& p, size_t i) {
  if (i == 0) return {};
  if (p[i - 1].clase != TClase::Cierra) return p[i - 1].texto;
  int profundidad = 0;
  size_t j = i - 1;
  for (;; --j) {
    if (p[j].clase == TClase::Cierra) ++profundidad;
    if (p[j].clase == TClase::Abre && --profundidad == 0) break;
    if (j == 0) break;
  }
  if (j > 0 && p[j - 1].clase == TClase::Nombre) --j;
  QString t;
  for (size_t k = j; k < i; ++k) t += p[k].texto;
  return t;
}

// "a = b" when the piece at i is an operand of a comparison (not an assignment), with the other
// operand; empty otherwise.
QString Comparacion_De(const std::vector<TPieza>& p, size_t i, QString* otro = nullptr) {
  if (i > 0 && p[i - 1].clase == TClase::Operador && !Es_Asignacion(p, i - 1)) {
    const QString a = Operando_Anterior(p, i - 1);
    if (otro) *otro = a;
    return a + QLatin1Char(' ') + p[i - 1].texto + QLatin1Char(' ') + p[i].texto;
  }
  if (i + 1 < p.size() && p[i + 1].clase == TClase::Operador && !Es_Asignacion(p, i + 1)) {
    const QString b = i + 2 < p.size() ? p[i + 2].texto : QString();
    if (otro) *otro = b;
    return p[i].texto + QLatin1Char(' ') + p[i + 1].texto + QLatin1Char(' ') + b;
  }
  return {};
}

bool Es_Palabra(const TPieza& p, const char* palabra) {
  return p.clase == TClase::Nombre && p.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

// The pieces from i to j (both included) as one text, a blank after each comma.
QString Texto_Piezas(const std::vector<TPieza>& p, size_t i, size_t j) {
  QString t;
  for (size_t k = i; k <= j && k < p.size(); ++k) {
    if (!t.isEmpty() && p[k].clase == TClase::Nombre && p[k - 1].clase == TClase::Nombre) t += QLatin1Char(' ');
    t += p[k].texto;
    if (p[k].texto == QLatin1String(",")) t += QLatin1Char(' ');
  }
  return t;
}

// The columns a statement also takes as NULL ("X IS NULL OR X = ''" holds on Oracle as it
// reads: the equality adds nothing there).
QSet<QString> Columnas_Nulas(const std::vector<TPieza>& p) {
  QSet<QString> nulas;
  for (size_t i = 0; i + 2 < p.size(); ++i)
    if (p[i].clase == TClase::Nombre && Es_Palabra(p[i + 1], "IS") && Es_Palabra(p[i + 2], "NULL"))
      nulas.insert(p[i].texto.toUpper());
  return nulas;
}

// "X IN ('', 'A')" when the piece at i is an element of an IN list of values (not of a
// subquery); on Oracle that element is NULL: IN never takes it and NOT IN holds for no row.
QString Lista_De(const std::vector<TPieza>& p, size_t i, const QSet<QString>& nulas) {
  if (i == 0 || (p[i - 1].clase != TClase::Abre && p[i - 1].texto != QLatin1String(","))) return {};
  size_t abre = i;
  for (int profundidad = 0; abre-- > 0;) {
    if (p[abre].clase == TClase::Cierra) ++profundidad;
    if (p[abre].clase == TClase::Abre && profundidad-- == 0) break;
  }
  if (abre >= i || abre == 0 || !Es_Palabra(p[abre - 1], "IN")) return {};
  if (Es_Palabra(p[abre + 1], "SELECT") || Es_Palabra(p[abre + 1], "WITH")) return {};
  size_t cierra = abre;
  for (int profundidad = 0; cierra < p.size(); ++cierra) {
    if (p[cierra].clase == TClase::Abre) ++profundidad;
    if (p[cierra].clase == TClase::Cierra && --profundidad == 0) break;
  }
  const bool negada = abre >= 2 && Es_Palabra(p[abre - 2], "NOT");
  const QString operando = Operando_Anterior(p, abre - (negada ? 2 : 1));
  if (!negada && nulas.contains(operando.toUpper())) return {};
  return operando + (negada ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN ")) + Texto_Piezas(p, abre, cierra);
}

// "CASE X WHEN ''" when the piece at i is a value of a simple CASE (which compares X = '').
QString Caso_De(const std::vector<TPieza>& p, size_t i) {
  if (i == 0 || !Es_Palabra(p[i - 1], "WHEN")) return {};
  size_t caso = i - 1;
  for (int profundidad = 0, anidados = 0;;) {
    if (caso-- == 0) return {};
    if (p[caso].clase == TClase::Cierra) ++profundidad;
    if (p[caso].clase == TClase::Abre && profundidad-- == 0) return {};
    if (profundidad != 0) continue;
    if (Es_Palabra(p[caso], "END")) ++anidados;
    if (Es_Palabra(p[caso], "CASE") && anidados-- == 0) break;
  }
  if (caso + 1 >= i - 1 || Es_Palabra(p[caso + 1], "WHEN")) return {};
  size_t cuando = caso + 1;
  for (int profundidad = 0; cuando < i - 1; ++cuando) {
    if (p[cuando].clase == TClase::Abre) ++profundidad;
    if (p[cuando].clase == TClase::Cierra) --profundidad;
    if (profundidad == 0 && Es_Palabra(p[cuando], "WHEN")) break;
  }
  return QStringLiteral("CASE ") + Texto_Piezas(p, caso + 1, cuando - 1) + QStringLiteral(" WHEN ") + p[i].texto;
}

// How a statement compares the piece at i (an operand of a comparison, an element of an IN list,
// a value of a simple CASE); empty when it does not.
QString Uso_Comparado(const std::vector<TPieza>& p, size_t i, const QSet<QString>& nulas) {
  if (const QString c = Comparacion_De(p, i); !c.isEmpty()) {
    if (i >= 2 && p[i - 1].texto == QLatin1String("=") && nulas.contains(p[i - 2].texto.toUpper())) return {};
    return c;
  }
  if (const QString c = Lista_De(p, i, nulas); !c.isEmpty()) return c;
  return Caso_De(p, i);
}

// Where the parameter that starts at i ends (one past); i when none starts there: "?", "?NNN",
// ":name", "@name", as the pieces read them.
qsizetype Fin_Parametro(const QString& s, qsizetype i) {
  const qsizetype n = s.size();
  const QChar c = s[i];
  const bool con_nombre = c == QLatin1Char(':') || c == QLatin1Char('@');
  if (c != QLatin1Char('?') && !(con_nombre && i + 1 < n && Es_Parte_Nombre(s[i + 1]))) return i;
  qsizetype j = i + 1;
  while (j < n && Es_Parte_Nombre(s[j])) ++j;
  return j;
}

// The statements' comparisons of a '' and of the parameters, by the parameter's order in the text.
struct TUsos_Vacios {
  QStringList literales;
  std::vector<std::pair<int, QString>> parametros;
};

TUsos_Vacios Usos_Vacios(const QString& sql_motor) {
  TUsos_Vacios usos;
  const std::vector<TPieza> p = Piezas(Forma_Oracle(sql_motor));
  const QSet<QString> nulas = Columnas_Nulas(p);
  int ordinal = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i].clase == TClase::Parametro) {
      if (const QString c = Uso_Comparado(p, i, nulas); !c.isEmpty()) usos.parametros.emplace_back(ordinal, c);
      ++ordinal;
    } else if (p[i].clase == TClase::Literal && p[i].texto == QLatin1String("''")) {
      if (const QString c = Uso_Comparado(p, i, nulas); !c.isEmpty()) usos.literales << c;
    }
  }
  return usos;
}

// Where the value that the engine wrote at j in an expanded statement ends (one past): a text or
// a blob literal, NULL or a number.
qsizetype Fin_Valor(const QString& s, qsizetype j) {
  const qsizetype n = s.size();
  if (j >= n) return j;
  if (s[j] == QLatin1Char('\'')) return Fin_Opaco(s, j);
  if ((s[j] == QLatin1Char('x') || s[j] == QLatin1Char('X')) && j + 1 < n && s[j + 1] == QLatin1Char('\''))
    return Fin_Opaco(s, j + 1);
  qsizetype k = j;
  while (k < n) {
    const QChar c = s[k];
    const bool signo = (c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                       (k == j || s[k - 1] == QLatin1Char('e') || s[k - 1] == QLatin1Char('E'));
    if (!c.isLetterOrNumber() && c != QLatin1Char('.') && !signo) break;
    ++k;
  }
  return k;
}

// The values bound to a statement's parameters, in their order in the text, read from the text
// the engine expands them into; false when the two do not align.
bool Valores_Ligados(const QString& sql_motor, const QString& expandida, QStringList* valores) {
  const qsizetype n = sql_motor.size(), m = expandida.size();
  qsizetype i = 0, j = 0;
  while (i < n) {
    const qsizetype opaco = Fin_Opaco(sql_motor, i);
    if (opaco > i) {
      if (QStringView(expandida).mid(j, opaco - i) != QStringView(sql_motor).mid(i, opaco - i)) return false;
      j += opaco - i;
      i = opaco;
      continue;
    }
    const qsizetype parametro = Fin_Parametro(sql_motor, i);
    if (parametro > i) {
      const qsizetype fin = Fin_Valor(expandida, j);
      if (fin == j) return false;
      *valores << expandida.mid(j, fin - j);
      j = fin;
      i = parametro;
      continue;
    }
    if (j >= m || expandida[j] != sql_motor[i]) return false;
    ++i;
    ++j;
  }
  return j == m;
}

// The statements that run only on SQLite though they reach the file of a server's tables: the
// steps of the file's schema upgrade (a server runs its own script).
const QSet<QString>& Sentencias_Solo_SQLite() {
  static const QSet<QString> sentencias = [] {
    QSet<QString> s;
    for (const TVersion_Esquema& v : Versiones_Esquema())
      for (const TPaso_Esquema& p : v.pasos)
        for (const QString& parte : Divide_Sentencias(Sentencia_Paso_SQLite(p))) s.insert(parte);
    return s;
  }();
  return sentencias;
}

// Every statement that a connection to a database file runs, as the engine starts it: what the
// wrapper, the batch statements and a bare Qt query send alike. An in-memory database (the local
// SQL over memory tables, the schema readers) is SQLite's on every engine.
class TRevisor_Claves_Oracle {
 public:
  static int Traza(unsigned tipo, void*, void* p, void* x) {
    if (tipo != SQLITE_TRACE_STMT || !p) return 0;
    // A trigger's program is announced as a comment.
    if (x && std::strncmp(static_cast<const char*>(x), "--", 2) == 0) return 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    const char* archivo = sqlite3_db_filename(sqlite3_db_handle(st), "main");
    if (!archivo || !*archivo) return 0;
    const char* sql = sqlite3_sql(st);
    if (!sql) return 0;
    Revisa(st, sql);
    return 0;
  }
  static int Conectada(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &TRevisor_Claves_Oracle::Traza, nullptr);
    return SQLITE_OK;
  }

 private:
  static void Revisa(sqlite3_stmt* st, const char* sql) {
    static QMutex mutex;
    static QHash<QByteArray, TUsos_Vacios> usos;
    static const void* prueba = nullptr;
    static QSet<QString> dichas;
    QMutexLocker bloqueo(&mutex);
    const QByteArray clave(sql);
    auto it = usos.find(clave);
    if (it == usos.end()) {
      const QString texto = QString::fromUtf8(clave);
      it = usos.insert(clave, Sentencias_Solo_SQLite().contains(texto) ? TUsos_Vacios{} : Usos_Vacios(texto));
    }
    if (it->literales.isEmpty() && it->parametros.empty()) return;
    // Each fault once per test.
    const void* actual = ::testing::UnitTest::GetInstance()->current_test_info();
    if (actual != prueba) {
      prueba = actual;
      dichas.clear();
    }
    const QString texto = QString::fromUtf8(clave);
    for (const QString& c : it->literales)
      if (!dichas.contains(texto + c)) {
        dichas.insert(texto + c);
        ADD_FAILURE() << "La sentencia compara con '' (" << c.toStdString()
                      << "): en Oracle '' es NULL y la comparación no vale para ninguna fila; use "
                         "Dialecto().Blanco_O_Nulo o Igual_Clave\n"
                      << Forma_Oracle(texto).toStdString();
      }
    if (it->parametros.empty()) return;
    char* expandida = sqlite3_expanded_sql(st);
    if (!expandida) return;
    QStringList valores;
    const bool alineados = Valores_Ligados(texto, QString::fromUtf8(expandida), &valores);
    sqlite3_free(expandida);
    if (!alineados) return;
    for (const auto& [ordinal, c] : it->parametros)
      if (ordinal < valores.size() && valores[ordinal] == QLatin1String("''") && !dichas.contains(texto + c)) {
        dichas.insert(texto + c);
        ADD_FAILURE() << "La sentencia compara un parámetro ligado vacío (" << c.toStdString()
                      << "): en Oracle '' se liga como NULL y no iguala a ninguna fila; use Dialecto().Igual_Clave o "
                         "Blanco_O_Nulo\n"
                      << texto.toStdString();
      }
  }
};

}  // namespace

QString Forma_Oracle(const QString& s) {
  static const QLatin1String kCoalesce("COALESCE(");
  static const QLatin1String kBlanco(" = '' COLLATE RTRIM");
  static const QLatin1String kIgual(" = COALESCE(");
  static const QLatin1String kIntercalacion(" COLLATE RTRIM");
  static const QLatin1String kVacio(", ''");
  const TDialectoSQL& oracle = Dialecto(QStringLiteral("ORACLE"));
  QString salida;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n;) {
    const qsizetype fin = Fin_Opaco(s, i);
    if (fin > i) {
      salida += s.mid(i, fin - i);
      i = fin;
      continue;
    }
    const bool inicio_palabra = i == 0 || !Es_Parte_Nombre(s[i - 1]);
    if (inicio_palabra && QStringView(s).mid(i).startsWith(kCoalesce)) {
      const qsizetype abre = i + kCoalesce.size() - 1, cierra = Cierre(s, abre);
      const QString a = cierra > 0 ? s.mid(abre + 1, cierra - abre - 1) : QString();
      if (cierra > 0 && a.endsWith(kVacio)) {
        const QStringView resto = QStringView(s).mid(cierra + 1);
        if (resto.startsWith(kBlanco)) {
          salida += oracle.Blanco_O_Nulo(Forma_Oracle(a.chopped(kVacio.size())));
          i = cierra + 1 + kBlanco.size();
          continue;
        }
        if (resto.startsWith(kIgual)) {
          const qsizetype abre_b = cierra + kIgual.size(), cierra_b = Cierre(s, abre_b);
          const QString b = cierra_b > 0 ? s.mid(abre_b + 1, cierra_b - abre_b - 1) : QString();
          if (cierra_b > 0 && b.endsWith(kVacio) && QStringView(s).mid(cierra_b + 1).startsWith(kIntercalacion)) {
            salida +=
                oracle.Igual_Clave(Forma_Oracle(a.chopped(kVacio.size())), Forma_Oracle(b.chopped(kVacio.size())));
            i = cierra_b + 1 + kIntercalacion.size();
            continue;
          }
        }
      }
    }
    salida += s[i];
    ++i;
  }
  return salida;
}

QStringList Comparaciones_Vacias_Oracle(const QString& sql_local) {
  if (!sql_local.contains(QLatin1String("''"))) return {};
  return Usos_Vacios(sql_local).literales;
}

std::optional<QStringList> Comparaciones_Ligadas_Vacias(const QString& sql_motor, const QString& expandida) {
  QStringList valores, comparaciones;
  if (!Valores_Ligados(sql_motor, expandida, &valores)) return std::nullopt;
  for (const auto& [ordinal, c] : Usos_Vacios(sql_motor).parametros)
    if (ordinal < valores.size() && valores[ordinal] == QLatin1String("''")) comparaciones << c;
  return comparaciones;
}

QString Comparacion_Parametro(const QString& sql_motor, int posicion, QString* operando) {
  const std::vector<TPieza> p = Piezas(sql_motor);
  // The engine's numbering: "?" takes the next number, "?NNN" its own, a name the number of its
  // first occurrence.
  QHash<QString, int> nombres;
  int mayor = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i].clase != TClase::Parametro) continue;
    const QString& t = p[i].texto;
    int numero;
    if (t == QLatin1String("?")) {
      numero = ++mayor;
    } else if (t.startsWith(QLatin1Char('?'))) {
      numero = t.mid(1).toInt();
      mayor = std::max(mayor, numero);
    } else {
      const auto it = nombres.constFind(t.toUpper());
      numero = it != nombres.cend() ? *it : (nombres[t.toUpper()] = ++mayor);
    }
    if (numero != posicion) continue;
    if (const QString c = Comparacion_De(p, i, operando); !c.isEmpty()) return c;
  }
  return {};
}

void Revisa_Claves_Oracle() {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TRevisor_Claves_Oracle::Conectada));
}
