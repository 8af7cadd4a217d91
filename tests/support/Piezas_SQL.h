#pragma once
// A small SQL tokenizer shared by the suite's statement checks: literals, quoted names and
// comments are opaque, a qualified name is one piece.
#include <QString>
#include <vector>

namespace Piezas_SQL {

bool Es_Parte_Nombre(QChar c);
// The end (one past) of the literal, quoted name or comment that starts at i; i when none does.
qsizetype Fin_Opaco(const QString& s, qsizetype i);
// The ')' that closes the '(' at i; -1 when none does.
qsizetype Cierre(const QString& s, qsizetype i);

enum class TClase { Nombre, Literal, Operador, Parametro, Abre, Cierra, Otro, Comentario };
struct TPieza {
  TClase clase;
  QString texto;
};

// The pieces of a statement; comments are left out unless bComentarios.
std::vector<TPieza> Piezas(const QString& s, bool bComentarios = false);

}  // namespace Piezas_SQL
