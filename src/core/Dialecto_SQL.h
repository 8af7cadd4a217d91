#pragma once
// The SQL forms in which the engines differ. Statements are written once in the shared
// subset and ask the dialect of the driver kind for the rest.
#include <QString>
#include <QStringList>

// How to ask whether a table exists.
struct TSentencia_Existe_Tabla {
  QString sql;           // yields NUM_REGS; the name bound as :Nombre_Tabla
  bool bSondeo = false;  // the statement reads the table itself: it exists when the statement opens
};

class TDialectoSQL {
 public:
  virtual ~TDialectoSQL() = default;
  virtual QString Tipo() const = 0;
  // a || b || c in the engine's form.
  virtual QString Concatena(const QStringList& partes) const = 0;
  // The date part (midnight) of a date-time expression.
  virtual QString Trunca_Fecha(const QString& expresion) const = 0;
  // A date-time expression moved by a whole number of days (an expression or a number).
  virtual QString Suma_Dias(const QString& expresion, const QString& dias) const = 0;
  // A SELECT that returns at most n rows (a leading WITH clause keeps its place: the limit goes
  // to the statement's own SELECT).
  virtual QString Primeras_Filas(const QString& select, int n) const = 0;
  // The statement that tells whether the table exists (the name comes from the calling code).
  virtual TSentencia_Existe_Tabla Existe_Tabla(const QString& tabla) const = 0;
  // The statement that goes ahead of batches comparing dates given as text (may be empty).
  virtual QString Previo_Fechas_Texto() const { return {}; }
  // Length and substring of a text expression.
  virtual QString Largo(const QString& expresion) const = 0;
  virtual QString Subcadena(const QString& expresion, const QString& desde, const QString& largo) const = 0;
  // A date-time expression in the form in which two of them compare as dates (null stays null):
  // on SQLite a stored text in another form ("2025-03-20T10:30:00", "1899-12-30") then still
  // equals the same date-time bound in the stored form.
  virtual QString Fecha_Comparable(const QString& expresion) const { return expresion; }
  // A date-time expression as the text "dd/mm/yyyy" (null stays null).
  virtual QString Fecha_Texto(const QString& expresion) const = 0;
  // The current date and time of the engine.
  virtual QString Fecha_Hora_Actual() const = 0;
  // A numeric folio expression in the text form the annulment register keeps (KX_CTR_ANULACION.Folio:
  // "501", no decimals), so that the two compare as text on every engine.
  virtual QString Folio_Texto(const QString& expresion) const = 0;
  // A text folio expression as the number whose Folio_Texto it is, NULL where it is none ("A-7",
  // "0501"): compared with a numeric folio column, that column's index still serves the join.
  virtual QString Folio_Numero(const QString& expresion) const = 0;
  // Text keys, where a blank value may be stored or bound as NULL, as '' or as blanks (Oracle
  // keeps '' as NULL, so "= ''" and "<> ''" hold for no row there), and trailing blanks never
  // count, as SQL Server compares. A predicate true where the text expression is blank or NULL
  // (NOT before it: the expression holds a text):
  virtual QString Blanco_O_Nulo(const QString& expresion) const {
    return QStringLiteral("COALESCE(%1, '') = ''").arg(expresion);
  }
  // A predicate true where the two text expressions are the same key, a blank or NULL one
  // equal to another blank or NULL one (never unknown: NOT before it is the key's difference).
  virtual QString Igual_Clave(const QString& a, const QString& b) const {
    return QStringLiteral("COALESCE(%1, '') = COALESCE(%2, '')").arg(a, b);
  }
  // A name of a database, schema or table quoted as the engine does (the caller has checked it
  // holds only letters, digits and "_"); an empty name stays empty.
  virtual QString Cita_Nombre(const QString& nombre) const {
    return nombre.isEmpty() ? nombre : QLatin1Char('"') + nombre + QLatin1Char('"');
  }
  // A table read inside a write transaction so that no other copy can add or change the rows it
  // looks at (or fill their absence) until the transaction ends. SQLite's write transaction
  // already keeps other writers out; Oracle has no such read hint: its SELECT ends with
  // Bloqueo_Verificada.
  virtual QString Tabla_Verificada(const QString& tabla) const { return tabla; }
  // The end of a SELECT of one Tabla_Verificada table, after its ORDER BY (no DISTINCT, GROUP BY or
  // UNION there): Oracle locks the rows it reads by it. A lock holds only rows that exist: an
  // absence that must hold is kept by a unique key.
  virtual QString Bloqueo_Verificada() const { return {}; }
  // Savepoints inside an open transaction: set one, drop it keeping its work (empty where the
  // engine has no such statement) and undo the work done since it was set (the transaction
  // stays open). The name comes from the calling code.
  virtual QString Marca_Punto(const QString& nombre) const { return QStringLiteral("SAVEPOINT ") + nombre; }
  virtual QString Libera_Punto(const QString& nombre) const { return QStringLiteral("RELEASE SAVEPOINT ") + nombre; }
  virtual QString Vuelve_A_Punto(const QString& nombre) const {
    return QStringLiteral("ROLLBACK TO SAVEPOINT ") + nombre;
  }
  // A column term that no index may drive (the same value; the planner then reaches the table
  // through the statement's other terms).
  virtual QString Sin_Indice(const QString& columna) const { return columna; }
  // Whether a table can be read by a list of its row numbers, in the order it keeps its rows, with
  // no index of its own driving it (SQLite's "NOT INDEXED" and rowid).
  virtual bool Lee_Por_Numero_De_Fila() const { return false; }
  // An inner join whose right table the planner reads only after the tables on its left (for a
  // table reached by the left one's key, that estimates on few rows would otherwise drive).
  virtual QString Junta_Despues() const { return QStringLiteral(" JOIN "); }
  // The opening of an UPDATE that changes one row at most and whose checks all come before it
  // writes anything, so that it cannot stop halfway: SQLite then keeps no undo log of its own for
  // the statement (a trigger on the table still gets one).
  virtual QString Actualiza_Fila(const QString& tabla) const { return QStringLiteral("UPDATE ") + tabla; }
};

// The dialect of a driver kind ("LOCAL", "MSSQL", "ORACLE"); SQL Server's for any other kind.
const TDialectoSQL& Dialecto(const QString& driver);
// The dialect of the run's driver kind (sDriver).
const TDialectoSQL& Dialecto();
