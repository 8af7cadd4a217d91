#include "Dialecto_SQL.h"

#include <QList>
#include <QStringView>

#include "DM_Global_Var.h"

namespace {

bool Es_Parte_Palabra(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
         c == QLatin1Char('$');
}

// The words of a statement outside literals, quoted names and comments, with their depth of
// parentheses, in order.
struct TPalabra {
  qsizetype inicio, fin;
  int profundidad;
};

QList<TPalabra> Palabras(const QString& s) {
  QList<TPalabra> palabras;
  int profundidad = 0;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      qsizetype j = i + 1;
      while (j < n && s[j] != cierre) ++j;
      i = j + 1;
    } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
      while (i < n && s[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
      const qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
      i = j < 0 ? n : j + 2;
    } else if (c == QLatin1Char('(')) {
      ++profundidad;
      ++i;
    } else if (c == QLatin1Char(')')) {
      --profundidad;
      ++i;
    } else if (Es_Parte_Palabra(c)) {
      qsizetype j = i;
      while (j < n && Es_Parte_Palabra(s[j])) ++j;
      palabras << TPalabra{i, j, profundidad};
      i = j;
    } else {
      ++i;
    }
  }
  return palabras;
}

bool Es(const QString& s, const TPalabra& p, const char* palabra) {
  return QStringView(s).mid(p.inicio, p.fin - p.inicio).compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

class TDialectoLocal final : public TDialectoSQL {
 public:
  QString Tipo() const override { return QStringLiteral("LOCAL"); }
  QString Concatena(const QStringList& partes) const override { return partes.join(QLatin1String(" || ")); }
  // Dates are stored as "yyyy-MM-dd HH:mm:ss.zzz": the date part keeps that form.
  QString Trunca_Fecha(const QString& e) const override {
    return QStringLiteral("(substr(%1, 1, 10) || ' 00:00:00.000')").arg(e);
  }
  QString Suma_Dias(const QString& e, const QString& d) const override {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1, (%2) || ' days')").arg(e, d);
  }
  QString Primeras_Filas(const QString& s, int n) const override {
    return s + QStringLiteral(" LIMIT ") + QString::number(n);
  }
  TSentencia_Existe_Tabla Existe_Tabla(const QString&) const override {
    return {QStringLiteral("SELECT COUNT(*) AS NUM_REGS FROM sqlite_master WHERE type IN ('table', 'view')"
                           " AND UPPER(name) = UPPER(:Nombre_Tabla)"),
            false};
  }
  QString Largo(const QString& e) const override { return QStringLiteral("length(%1)").arg(e); }
  QString Subcadena(const QString& e, const QString& d, const QString& l) const override {
    return QStringLiteral("substr(%1, %2, %3)").arg(e, d, l);
  }
  QString Fecha_Hora_Actual() const override {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
  }
  QString Fecha_Texto(const QString& e) const override { return QStringLiteral("strftime('%d/%m/%Y', %1)").arg(e); }
  QString Fecha_Comparable(const QString& e) const override {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)").arg(e);
  }
  // A REAL turned to text keeps ".0": through INTEGER first.
  QString Folio_Texto(const QString& e) const override {
    return QStringLiteral("CAST(CAST(%1 AS INTEGER) AS TEXT)").arg(e);
  }
  QString Folio_Numero(const QString& e) const override {
    return QStringLiteral(
               "CASE WHEN RTRIM(%1) NOT GLOB '*[^0-9]*' AND (RTRIM(%1) GLOB '[1-9]*' OR RTRIM(%1) = '0') THEN "
               "CAST(RTRIM(%1) AS INTEGER) END")
        .arg(e);
  }
  // An expression takes no column's collation: RTRIM is named, as the text columns declare it.
  QString Blanco_O_Nulo(const QString& e) const override {
    return QStringLiteral("COALESCE(%1, '') = '' COLLATE RTRIM").arg(e);
  }
  QString Igual_Clave(const QString& a, const QString& b) const override {
    return QStringLiteral("COALESCE(%1, '') = COALESCE(%2, '') COLLATE RTRIM").arg(a, b);
  }
  // SQLite's unary plus: the value and its collation stay, no index serves the term.
  QString Sin_Indice(const QString& c) const override { return QLatin1Char('+') + c; }
  bool Lee_Por_Numero_De_Fila() const override { return true; }
  // SQLite keeps the order of a CROSS JOIN's tables.
  QString Junta_Despues() const override { return QStringLiteral(" CROSS JOIN "); }
  QString Actualiza_Fila(const QString& t) const override { return QStringLiteral("UPDATE OR FAIL ") + t; }
};

class TDialectoMSSQL final : public TDialectoSQL {
 public:
  QString Tipo() const override { return QStringLiteral("MSSQL"); }
  QString Concatena(const QStringList& partes) const override { return partes.join(QLatin1String(" + ")); }
  QString Trunca_Fecha(const QString& e) const override {
    return QStringLiteral("CONVERT(datetime, CONVERT(varchar(10), %1, 112))").arg(e);
  }
  QString Suma_Dias(const QString& e, const QString& d) const override {
    return QStringLiteral("DATEADD(day, %2, %1)").arg(e, d);
  }
  // TOP goes right after the SELECT of the statement itself (the first one outside parentheses,
  // so never inside a WITH clause), and after its DISTINCT or ALL. A UNION, EXCEPT or INTERSECT
  // of queries is limited as a whole, its ORDER BY outside.
  QString Primeras_Filas(const QString& s, int n) const override {
    const QString t = s.trimmed();
    const QString top = QStringLiteral(" TOP ") + QString::number(n);
    const QList<TPalabra> palabras = Palabras(t);
    qsizetype principal = -1;
    for (qsizetype i = 0; i < palabras.size() && principal < 0; ++i)
      if (palabras[i].profundidad == 0 && Es(t, palabras[i], "SELECT")) principal = i;
    // No SELECT of its own (a parenthesised query): limited from outside.
    if (principal < 0)
      return QStringLiteral("SELECT") + top + QStringLiteral(" * FROM (") + t + QStringLiteral(") AS Primeras_Filas");

    qsizetype orden = -1;
    bool compuesta = false;
    for (qsizetype i = principal + 1; i < palabras.size(); ++i) {
      const TPalabra& p = palabras[i];
      if (p.profundidad != 0) continue;
      if (Es(t, p, "UNION") || Es(t, p, "EXCEPT") || Es(t, p, "INTERSECT")) compuesta = true;
      if (Es(t, p, "ORDER")) orden = p.inicio;
    }
    const qsizetype inicio = palabras[principal].inicio;
    if (compuesta) {
      const qsizetype fin = orden < 0 ? t.size() : orden;
      const QString resto = orden < 0 ? QString() : QLatin1Char(' ') + t.mid(orden);
      return t.left(inicio) + QStringLiteral("SELECT") + top + QStringLiteral(" * FROM (") +
             t.mid(inicio, fin - inicio).trimmed() + QStringLiteral(") AS Primeras_Filas") + resto;
    }
    qsizetype despues = palabras[principal].fin;
    if (principal + 1 < palabras.size()) {
      const TPalabra& siguiente = palabras[principal + 1];
      if (Es(t, siguiente, "TOP")) return t;
      if (Es(t, siguiente, "DISTINCT") || Es(t, siguiente, "ALL")) despues = siguiente.fin;
    }
    return t.left(despues) + top + t.mid(despues);
  }
  TSentencia_Existe_Tabla Existe_Tabla(const QString&) const override {
    return {QStringLiteral("SELECT COUNT(*) AS NUM_REGS FROM sysobjects WHERE UPPER(name) = UPPER(:Nombre_Tabla)"),
            false};
  }
  QString Previo_Fechas_Texto() const override { return QStringLiteral("SET DATEFORMAT dmy"); }
  QString Largo(const QString& e) const override { return QStringLiteral("LEN(%1)").arg(e); }
  QString Subcadena(const QString& e, const QString& d, const QString& l) const override {
    return QStringLiteral("SUBSTRING(%1, %2, %3)").arg(e, d, l);
  }
  QString Fecha_Hora_Actual() const override { return QStringLiteral("GETDATE()"); }
  // Style 103 is the British "dd/mm/yyyy".
  QString Fecha_Texto(const QString& e) const override {
    return QStringLiteral("CONVERT(VARCHAR(10), %1, 103)").arg(e);
  }
  // A FLOAT turned to VARCHAR takes the scientific form from seven digits on: through BIGINT first.
  QString Folio_Texto(const QString& e) const override {
    return QStringLiteral("CAST(CAST(%1 AS BIGINT) AS VARCHAR(20))").arg(e);
  }
  QString Folio_Numero(const QString& e) const override {
    return QStringLiteral(
               "CASE WHEN RTRIM(%1) NOT LIKE '%[^0-9]%' AND (RTRIM(%1) LIKE '[1-9]%' OR RTRIM(%1) = '0') THEN "
               "CAST(RTRIM(%1) AS BIGINT) END")
        .arg(e);
  }
  QString Tabla_Verificada(const QString& tabla) const override {
    return tabla + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
  }
  QString Cita_Nombre(const QString& nombre) const override {
    return nombre.isEmpty() ? nombre : QLatin1Char('[') + nombre + QLatin1Char(']');
  }
  QString Marca_Punto(const QString& nombre) const override { return QStringLiteral("SAVE TRANSACTION ") + nombre; }
  QString Libera_Punto(const QString&) const override { return {}; }
  QString Vuelve_A_Punto(const QString& nombre) const override {
    return QStringLiteral("ROLLBACK TRANSACTION ") + nombre;
  }
};

class TDialectoOracle final : public TDialectoSQL {
 public:
  QString Tipo() const override { return QStringLiteral("ORACLE"); }
  QString Concatena(const QStringList& partes) const override { return partes.join(QLatin1String(" || ")); }
  QString Trunca_Fecha(const QString& e) const override { return QStringLiteral("TRUNC(%1)").arg(e); }
  QString Suma_Dias(const QString& e, const QString& d) const override {
    return QStringLiteral("(%1 + (%2))").arg(e, d);
  }
  QString Primeras_Filas(const QString& s, int n) const override {
    return QStringLiteral("SELECT * FROM (") + s + QStringLiteral(") WHERE ROWNUM <= ") + QString::number(n);
  }
  // Oracle is asked by opening the table, as the statements that follow name it (synonyms and views
  // of other schemas count too), with a condition that no row meets: no row is read.
  TSentencia_Existe_Tabla Existe_Tabla(const QString& tabla) const override {
    return {QStringLiteral("SELECT 1 AS NUM_REGS FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"), true};
  }
  QString Largo(const QString& e) const override { return QStringLiteral("LENGTH(%1)").arg(e); }
  QString Subcadena(const QString& e, const QString& d, const QString& l) const override {
    return QStringLiteral("SUBSTR(%1, %2, %3)").arg(e, d, l);
  }
  QString Fecha_Hora_Actual() const override { return QStringLiteral("SYSDATE"); }
  QString Fecha_Texto(const QString& e) const override { return QStringLiteral("TO_CHAR(%1, 'DD/MM/YYYY')").arg(e); }
  // A BINARY_DOUBLE turned to text takes the scientific form ("5.01E+002"): through NUMBER first.
  QString Folio_Texto(const QString& e) const override {
    return QStringLiteral("TO_CHAR(CAST(TRUNC(%1) AS NUMBER))").arg(e);
  }
  QString Folio_Numero(const QString& e) const override {
    return QStringLiteral("CASE WHEN REGEXP_LIKE(RTRIM(%1), '^([1-9][0-9]*|0)$') THEN TO_NUMBER(RTRIM(%1)) END").arg(e);
  }
  QString Libera_Punto(const QString&) const override { return {}; }
  QString Bloqueo_Verificada() const override { return QStringLiteral(" FOR UPDATE"); }
  // A quoted name keeps its letter case and an unquoted one is upper-cased: the names the program
  // is given (as SQL Server takes them, in any case) are quoted upper-cased, as Oracle keeps them.
  QString Cita_Nombre(const QString& nombre) const override {
    return nombre.isEmpty() ? nombre : QLatin1Char('"') + nombre.toUpper() + QLatin1Char('"');
  }
  // '' is NULL, and so is a text of blanks once trimmed; DECODE takes two NULLs as equal.
  QString Blanco_O_Nulo(const QString& e) const override { return QStringLiteral("RTRIM(%1) IS NULL").arg(e); }
  QString Igual_Clave(const QString& a, const QString& b) const override {
    return QStringLiteral("DECODE(RTRIM(%1), RTRIM(%2), 1, 0) = 1").arg(a, b);
  }
};

}  // namespace

const TDialectoSQL& Dialecto(const QString& driver) {
  static const TDialectoLocal local;
  static const TDialectoMSSQL mssql;
  static const TDialectoOracle oracle;
  const QString d = driver.trimmed().toUpper();
  if (d == QLatin1String("LOCAL")) return local;
  if (d == QLatin1String("ORACLE") || d == QLatin1String("ORA")) return oracle;
  return mssql;
}

const TDialectoSQL& Dialecto() { return Dialecto(sDriver); }
