#include "Claves_Oracle.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <vector>

#include "Dialecto_SQL.h"
#include "Esquema.h"
#include "Piezas_SQL.h"
#include "Registro_Sentencias.h"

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

// The nullable text columns of the schema's keys (its indexes' and primary keys' columns), and
// those the program finds rows by without an index, as "TABLA.COLUMNA" upper-cased: the columns
// a blank value may identify a row by.
const QSet<QString>& Columnas_Clave() {
  static const QSet<QString> claves = [] {
    QSet<QString> c{QStringLiteral("KX_TES_CTACTE.COMPONENTE"),
                    QStringLiteral("KX_TES_PAGOS_OBS.NEMOTECNICO"),
                    QStringLiteral("KX_TES_PAGOS_OBS.TIPO_MOVIMIENTO"),
                    QStringLiteral("KX_XRT_COD_FLUJOS.COMPONENTE"),
                    QStringLiteral("KX_XRT_COD_FLUJOS.TIPO_CLASIFICACION"),
                    QStringLiteral("KX_XRT_COD_FLUJOS.INSTRUMENTO")};
    const QString conexion = QStringLiteral("CLAVES_ORACLE");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
      db.setDatabaseName(QStringLiteral(":memory:"));
      if (db.open()) {
        QSqlQuery q(db);
        for (const QString& s : Divide_Sentencias(Forma_SQLite(Texto_Esquema_Actual()))) q.exec(s);
        QStringList tablas;
        q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (q.next()) tablas << q.value(0).toString();
        for (const QString& t : tablas) {
          const QString tabla = t.toUpper();
          QSet<QString> texto;
          q.exec(QStringLiteral("PRAGMA table_info(") + t + QLatin1Char(')'));
          while (q.next()) {
            const QString columna = q.value(1).toString().toUpper(), tipo = q.value(2).toString().toUpper();
            // A NOT NULL column holds no blank on Oracle: a blank bound finds no row on any engine.
            if (!tipo.contains(QLatin1String("CHAR")) && !tipo.contains(QLatin1String("TEXT"))) continue;
            if (q.value(3).toInt() != 0) continue;
            texto.insert(columna);
            if (q.value(5).toInt() > 0) c.insert(tabla + QLatin1Char('.') + columna);
          }
          QStringList indices;
          q.exec(QStringLiteral("PRAGMA index_list(") + t + QLatin1Char(')'));
          while (q.next()) indices << q.value(1).toString();
          for (const QString& i : indices) {
            q.exec(QStringLiteral("PRAGMA index_info(") + i + QLatin1Char(')'));
            while (q.next())
              if (texto.contains(q.value(2).toString().toUpper()))
                c.insert(tabla + QLatin1Char('.') + q.value(2).toString().toUpper());
          }
        }
      }
    }
    QSqlDatabase::removeDatabase(conexion);
    return c;
  }();
  return claves;
}

// The tables a statement names, by alias and by name, upper-cased.
QHash<QString, QSet<QString>> Tablas(const QString& sql) {
  static const QRegularExpression tabla(
      QStringLiteral("\\b(?:FROM|JOIN|UPDATE|INTO)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
      QRegularExpression::CaseInsensitiveOption);
  static const QSet<QString> clausulas{
      QStringLiteral("WHERE"), QStringLiteral("ON"),    QStringLiteral("JOIN"),   QStringLiteral("LEFT"),
      QStringLiteral("RIGHT"), QStringLiteral("INNER"), QStringLiteral("OUTER"),  QStringLiteral("CROSS"),
      QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("UNION"),  QStringLiteral("HAVING"),
      QStringLiteral("SET"),   QStringLiteral("WITH"),  QStringLiteral("EXCEPT"), QStringLiteral("VALUES")};
  QHash<QString, QSet<QString>> tablas;
  for (auto m = tabla.globalMatch(sql); m.hasNext();) {
    const auto r = m.next();
    const QString t = r.captured(1).toUpper(), a = r.captured(2).toUpper();
    tablas[t].insert(t);
    tablas[QString()].insert(t);
    if (!a.isEmpty() && !clausulas.contains(a)) tablas[a].insert(t);
  }
  return tablas;
}

// Whether an operand is a key column of a table the statement names ("a.COMPONENTE", "COMPONENTE").
bool Es_Columna_Clave(const QString& sql, const QString& operando) {
  static const QRegularExpression columna(QStringLiteral("^(?:(\\w+)\\.)?(\\w+)$"));
  const auto m = columna.match(operando);
  if (!m.hasMatch()) return false;
  const QSet<QString> tablas = Tablas(sql).value(m.captured(1).toUpper());
  for (const QString& t : tablas)
    if (Columnas_Clave().contains(t + QLatin1Char('.') + m.captured(2).toUpper())) return true;
  return false;
}

class TRevisor_Claves_Oracle final : public TEscucha_Motor {
 public:
  void Ligado(sqlite3_stmt* st, int posicion, int tipo, sqlite3_int64, double, const char*, int n) override {
    if (tipo != SQLITE_TEXT || n != 0 || !st) return;
    const char* sql = sqlite3_sql(st);
    if (!sql) return;
    const QString texto = QString::fromUtf8(sql);
    QString columna;
    const QString c = Comparacion_Parametro(texto, posicion, &columna);
    if (!c.isEmpty() && Es_Columna_Clave(texto, columna))
      ADD_FAILURE() << "La sentencia compara un parámetro ligado vacío (" << c.toStdString()
                    << "): en Oracle '' se liga como NULL y no iguala a ninguna fila; use Dialecto().Igual_Clave o "
                       "Blanco_O_Nulo\n"
                    << texto.toStdString();
  }
  void Ajustado(sqlite3*, const char*, int) override {}
  void Preparada(const QString& sql) override {
    for (const QString& c : Comparaciones_Vacias_Oracle(sql))
      ADD_FAILURE() << "La sentencia compara con '' (" << c.toStdString()
                    << "): en Oracle '' es NULL y la comparación no vale para ninguna fila; use "
                       "Dialecto().Blanco_O_Nulo o Igual_Clave\n"
                    << Forma_Oracle(sql).toStdString();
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
  const std::vector<TPieza> p = Piezas(Forma_Oracle(sql_local));
  // The columns the statement also takes as NULL ("X IS NULL OR X = ''" holds on Oracle as it
  // reads: the equality adds nothing there).
  QSet<QString> nulas;
  for (size_t i = 0; i + 2 < p.size(); ++i)
    if (p[i].clase == TClase::Nombre && p[i + 1].texto.compare(QLatin1String("IS"), Qt::CaseInsensitive) == 0 &&
        p[i + 2].texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
      nulas.insert(p[i].texto.toUpper());
  QStringList comparaciones;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i].clase != TClase::Literal || p[i].texto != QLatin1String("''")) continue;
    const QString c = Comparacion_De(p, i);
    if (c.isEmpty()) continue;
    if (i >= 2 && p[i - 1].texto == QLatin1String("=") && nulas.contains(p[i - 2].texto.toUpper())) continue;
    comparaciones << c;
  }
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
  static TRevisor_Claves_Oracle revisor;
  Escucha_Motor(&revisor);
}
