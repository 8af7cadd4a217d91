/*
 * Cuts SQL text into classified pieces without parsing its grammar. Fin_Opaco finds where quoted
 * text or a comment ends, and both Cierre and Piezas ask it first at each position, so
 * parentheses, operators and parameter marks inside such text are not taken for code. Text left
 * unclosed runs to the end of the string.
 */
#include "Piezas_SQL.h"

namespace Piezas_SQL {

// Digits count even in first place, so Piezas gives a number such as 1.5 as a Nombre; callers must
// tell the two apart.
bool Es_Parte_Nombre(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

qsizetype Fin_Opaco(const QString& s, qsizetype i) {
  const qsizetype n = s.size();
  const QChar c = s[i];
  if (c == QLatin1Char('\'')) {
    qsizetype j = i + 1;
    while (j < n) {
      if (s[j] == QLatin1Char('\'')) {
        // A doubled quote stands for a quote inside the literal: 'a''b' is one literal of six
        // characters.
        if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return n;
  }
  if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
    const qsizetype j = s.indexOf(c == QLatin1Char('[') ? QLatin1Char(']') : c, i + 1);
    return j < 0 ? n : j + 1;
  }
  if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
    const qsizetype j = s.indexOf(QLatin1Char('\n'), i);
    // Stops at the line break, not past it; Piezas then skips it as space.
    return j < 0 ? n : j;
  }
  if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
    const qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
    return j < 0 ? n : j + 2;
  }
  return i;
}

// The index i must be at a '('. In "(a, ')', (b))" the quoted parenthesis is skipped, the depth
// reaches 2 at (b, and the result is 12.
qsizetype Cierre(const QString& s, qsizetype i) {
  int profundidad = 0;
  for (qsizetype j = i; j < s.size();) {
    const qsizetype fin = Fin_Opaco(s, j);
    if (fin > j) {
      j = fin;
      continue;
    }
    if (s[j] == QLatin1Char('(')) ++profundidad;
    if (s[j] == QLatin1Char(')') && --profundidad == 0) return j;
    ++j;
  }
  return -1;
}

std::vector<TPieza> Piezas(const QString& s, bool bComentarios) {
  std::vector<TPieza> piezas;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = s[i];
    const qsizetype fin = Fin_Opaco(s, i);
    if (fin > i) {
      if (c == QLatin1Char('\''))
        piezas.push_back({TClase::Literal, s.mid(i, fin - i)});
      else if (c == QLatin1Char('"') || c == QLatin1Char('['))
        piezas.push_back({TClase::Nombre, s.mid(i, fin - i)});
      else if (bComentarios)
        piezas.push_back({TClase::Comentario, s.mid(i, fin - i)});
      // Moves on even when a comment was left out of the result.
      i = fin;
    } else if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('?') ||
               ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && Es_Parte_Nombre(s[i + 1]))) {
      qsizetype j = i + 1;
      while (j < n && Es_Parte_Nombre(s[j])) ++j;
      piezas.push_back({TClase::Parametro, s.mid(i, j - i)});
      i = j;
    } else if (Es_Parte_Nombre(c)) {
      // A qualified name is one piece ("a.COLUMNA").
      qsizetype j = i;
      while (j < n && (Es_Parte_Nombre(s[j]) || s[j] == QLatin1Char('.'))) ++j;
      const QString palabra = s.mid(i, j - i);
      // LIKE is an operator here because it compares as = does; other keywords remain Nombre.
      piezas.push_back(
          {palabra.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0 ? TClase::Operador : TClase::Nombre,
           palabra});
      i = j;
    } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
               (c == QLatin1Char('!') && i + 1 < n && s[i + 1] == QLatin1Char('='))) {
      // Joins "<>", "<=", ">=" and "!=" into one piece.
      qsizetype j = i + 1;
      while (j < n && (s[j] == QLatin1Char('=') || s[j] == QLatin1Char('>'))) ++j;
      piezas.push_back({TClase::Operador, s.mid(i, j - i)});
      i = j;
    } else {
      // A dot after a quoted name lands here: [KX].A gives three pieces, which the caller must
      // join.
      piezas.push_back({c == QLatin1Char('(')   ? TClase::Abre
                        : c == QLatin1Char(')') ? TClase::Cierra
                                                : TClase::Otro,
                        QString(c)});
      ++i;
    }
  }
  return piezas;
}

}  // namespace Piezas_SQL
