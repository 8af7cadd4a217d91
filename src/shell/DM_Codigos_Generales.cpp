/*
 * Answers questions about the general code lists: the description of one entry, from the system
 * table or the temporary one, the default entry of a system and transaction, and an entry picked
 * by the user in a dialog. The free functions reach their shared queries and the dialog through
 * the single module object behind dmCodigos_Generales. One query gets its text in the constructor
 * and two on first use; later calls only set parameters, open, read and close. Since these objects
 * are reused between calls, each routine closes or empties what it used before it returns.
 */
#include "DM_Codigos_Generales.h"

#include "Instancia.h"

TdmCodigos_Generales* dmCodigos_Generales = nullptr;

TdmCodigos_Generales::TdmCodigos_Generales() {
  Qry_Leer_Codigo_General.SQL.Add(QStringLiteral("SELECT Cod_Detail, Desc_Detail FROM KX_SYS_COD_DET"));
  Qry_Leer_Codigo_General.SQL.Add(QStringLiteral("WHERE Cod_General = :Cod_General AND Cod_Detail = :Cod_Detail"));
  Search_CodGrls.Nombre = QStringLiteral("Search_CodGrls");
  Search_CodGrls.Caption = QStringLiteral("Ayuda Codigos Generales");
  Search_CodGrls.Mayusculas = true;
  Search_CodGrls.Alto_Maximo_Grilla = 209;
  Search_CodGrls.Columnas = {{QStringLiteral("COD_DETAIL"), 10, QStringLiteral("CODIGO")},
                             {QStringLiteral("DESC_DETAIL"), 50, QStringLiteral("DESCRIPCION")}};
}

namespace {
TdmCodigos_Generales& Modulo() { return Instancia(dmCodigos_Generales); }

bool Vacio_O_Blanco(const QString& s) { return s.isEmpty() || s == QLatin1String(" "); }

// The body of both lookups, which differ only in the query passed in. sDescripcion must not be the
// same variable as either code, because it is cleared before they are read.
void Lee(TQuery& q, const QString& sCod_General, const QString& sCod_Detail, QString& sDescripcion, bool& bEncontrado) {
  sDescripcion.clear();
  bEncontrado = false;
  if (Vacio_O_Blanco(sCod_Detail)) return;
  q.ParamByName(QStringLiteral("Cod_General")).AsString(sCod_General.trimmed());
  q.ParamByName(QStringLiteral("Cod_Detail")).AsString(sCod_Detail.trimmed());
  q.Open();
  // The row counts only when its code equals the one asked for. Both sides are trimmed, so padding
  // makes no difference, but upper and lower case do.
  if (q.FieldByName(QStringLiteral("Cod_Detail")).AsString().trimmed() == sCod_Detail.trimmed()) {
    sDescripcion = q.FieldByName(QStringLiteral("Desc_Detail")).AsString();
    bEncontrado = true;
  }
  q.Close();
}
}  // namespace

void Leer_Codigo_General(const QString& sCod_General, const QString& sCod_Detail, QString& sDescripcion,
                         bool& bEncontrado) {
  Lee(Modulo().Qry_Leer_Codigo_General, sCod_General, sCod_Detail, sDescripcion, bEncontrado);
}

void Leer_Codigo_General_Tmp(const QString& sCod_General, const QString& sCod_Detail, QString& sDescripcion,
                             bool& bEncontrado) {
  TQuery& q = Modulo().Qry_Leer_Codigo_General_Tmp;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Cod_Detail, Desc_Detail FROM KX_TMP_COD_DET"));
    q.SQL.Add(QStringLiteral("WHERE Cod_General = :Cod_General AND Cod_Detail = :Cod_Detail"));
  }
  Lee(q, sCod_General, sCod_Detail, sDescripcion, bEncontrado);
}

void Codigo_General_Default(const QString& sCod_General, const QString& sSistema, const QString& sTransaccion,
                            QString& sCod_Detail) {
  // A blank transaction becomes the single space used as the "any transaction" key, so the loop
  // starts at its last step.
  QString transaccion = Vacio_O_Blanco(sTransaccion) ? QStringLiteral(" ") : sTransaccion;
  TQuery& q = Modulo().Qry_Codigo_General_Default;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Cod_Detail FROM KX_SYS_COD_DEFAULT"));
    q.SQL.Add(QStringLiteral("WHERE Cod_General = :Cod_General AND Sistema = :Sistema"));
    q.SQL.Add(QStringLiteral("AND Transaccion = :Transaccion"));
  }
  // Two passes at most. For transaction "X1" the first pass asks for "X1" and, without a row, the
  // second asks for " "; a miss on " " ends the search.
  for (;;) {
    q.ParamByName(QStringLiteral("Cod_General")).AsString(sCod_General.trimmed());
    q.ParamByName(QStringLiteral("Sistema")).AsString(sSistema.trimmed());
    q.ParamByName(QStringLiteral("Transaccion")).AsString(transaccion);
    q.Open();
    const bool hay = !q.IsEmpty();
    const QString valor = q.FieldByName(QStringLiteral("Cod_Detail")).AsString();
    q.Close();
    if (hay) {
      sCod_Detail = valor;
      return;
    }
    if (transaccion == QLatin1String(" ")) {
      sCod_Detail = QStringLiteral(" ");
      return;
    }
    transaccion = QStringLiteral(" ");
  }
}

void Ayuda_Codigo_General(const QString& sCod_General, QString& sCod_Detail, bool& bElegido) {
  bElegido = false;
  TdmCodigos_Generales& m = Modulo();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_GENERAL, COD_DETAIL, DESC_DETAIL FROM KX_SYS_COD_DET"));
  q.SQL.Add(QStringLiteral("WHERE Cod_General = :Cod_General"));
  q.ParamByName(QStringLiteral("Cod_General")).AsString(sCod_General);
  q.Open();
  m.Search_CodGrls.Carga(q);
  // Closed before the dialog runs, so the query is not held open while the user chooses.
  q.Close();
  m.Search_CodGrls.Posiciona(QStringLiteral("COD_DETAIL"), sCod_Detail);
  if (m.Search_CodGrls.Ejecutar()) {
    sCod_Detail = m.Search_CodGrls.Texto(QStringLiteral("COD_DETAIL"));
    bElegido = true;
  }
  Cursor_Por_Defecto();
  // Reached after a choice and after a cancel alike. The chosen code must be read before this,
  // because the dialog object is kept and its rows are dropped for the next list.
  m.Search_CodGrls.Limpia();
}
