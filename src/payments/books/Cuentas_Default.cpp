/*
 * Keeps the default bank account rules of KX_SYS_CUENTA_DEFAULT for a screen: it finds, adds,
 * changes and deletes them through a stack of rows in T_Paradox. The methods share two pieces of
 * state, the row shown (fila_) and the mode (modo_). Nuevo or Modifica opens an edit, and Graba or
 * Cancela ends it; Busca, Elimina, Nuevo and Modifica refuse to run while one is open. Every
 * statement that looks for a stored rule builds its WHERE clause in Condicion_Regla, so counting,
 * replacing and deleting agree on what makes two rules the same.
 */
#include "Cuentas_Default.h"

#include <QStringList>
#include <utility>
#include <vector>

#include "Busqueda.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Mensajes.h"
#include "Permisos.h"
#include "Transaccion.h"

const QString TCuenta_Banco_Default::kCaption = QStringLiteral("Mantención Cuenta Banco por Defecto");
// The two captions differ by one word. Valida_Cuenta_Default puts this one on its four
// missing-field boxes, while the duplicate box and the other boxes about a rule carry kCaption.
const QString TCuenta_Banco_Default::kCaption_Valida = QStringLiteral("Mantención Cuentas Banco por Default");
const QString TCuenta_Banco_Default::kOpcion = QStringLiteral("ZEV_TE_08_01");

namespace {
// One box with a single Aceptar button. It is a warning unless the caller passes another type.
void Caja(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Advertencia) {
  Mensaje_Opciones(sMensaje, sCaption, tipo, {TBoton::Aceptar});
}

// The seven optional criteria, by column and value.
std::vector<std::pair<QString, QString>> Criterios(const TRegla_Cuenta_Default& r) {
  // The names here are the table's columns, and they go into the SQL text as they stand. The
  // currency is the one that differs: the table calls it MONEDA_PAGO, while the rule and T_Paradox
  // call it Moneda_Instrum.
  return {{QStringLiteral("CARTERA"), r.Cartera},
          {QStringLiteral("TIPO_MOVIMIENTO"), r.Tipo_Movimiento},
          {QStringLiteral("EMISOR"), r.Emisor},
          {QStringLiteral("INSTRUMENTO"), r.Instrumento},
          {QStringLiteral("MONEDA_PAGO"), r.Moneda_Instrum},
          {QStringLiteral("CONTRAPARTE"), r.Contraparte},
          {QStringLiteral("CUSTODIO"), r.Custodio}};
}

// " AND column IS NULL" for an empty value, else " AND column = :column" bound to it.
void Condicion_Texto(TQuery& q, const QString& sColumna, const QString& sValor,
                     std::vector<std::pair<QString, QString>>& ligas) {
  // In SQL a comparison with NULL by "=" is never true, so an empty criterion needs its own IS
  // NULL test. A value of blanks only counts as empty. For CARTERA, " A1 " adds "AND CARTERA =
  // :CARTERA" bound to "A1", and "" adds "AND CARTERA IS NULL" with nothing to bind.
  if (sValor.trimmed().isEmpty()) {
    q.SQL.Add(QStringLiteral("  AND ") + sColumna + QStringLiteral(" IS NULL"));
  } else {
    q.SQL.Add(QStringLiteral("  AND ") + sColumna + QStringLiteral(" = :") + sColumna);
    ligas.emplace_back(sColumna, sValor.trimmed());
  }
}

// The nine identifying columns (and, with bCompleta, the other three) of the rule.
void Condicion_Regla(TQuery& q, const TRegla_Cuenta_Default& r, bool bCompleta) {
  // Holds only the criteria that received a parameter. The binding at the end walks this list
  // instead of Criterios, because a criterion written as IS NULL has no parameter of its name in
  // the text.
  std::vector<std::pair<QString, QString>> ligas;
  q.SQL.Add(QStringLiteral("WHERE EMPRESA = :EMPRESA"));
  for (const auto& [col, valor] : Criterios(r)) Condicion_Texto(q, col, valor, ligas);
  q.SQL.Add(QStringLiteral("  AND FECHA_DESDE = :FECHA_DESDE"));
  // The short form leaves out end date, bank and account, which an edit may change, so it still
  // finds the stored row after they were altered. The complete form matches only a row that still
  // holds all twelve values.
  if (bCompleta) {
    if (r.Fecha_Hasta.Es_Nula())
      q.SQL.Add(QStringLiteral("  AND FECHA_HASTA IS NULL"));
    else
      q.SQL.Add(QStringLiteral("  AND FECHA_HASTA = :FECHA_HASTA"));
    Condicion_Texto(q, QStringLiteral("CODIGO_BANCO"), r.Codigo_Banco, ligas);
    Condicion_Texto(q, QStringLiteral("CUENTA_BANCO"), r.Cuenta_Banco, ligas);
  }
  q.ParamByName(QStringLiteral("EMPRESA")).AsString(r.Empresa.trimmed());
  q.ParamByName(QStringLiteral("FECHA_DESDE")).AsDateTime(r.Fecha_Desde);
  // Repeats the test that chose the text above: the parameter exists only when the complete form
  // was asked for and the end date is not null. The two conditions must change together.
  if (bCompleta && !r.Fecha_Hasta.Es_Nula()) q.ParamByName(QStringLiteral("FECHA_HASTA")).AsDateTime(r.Fecha_Hasta);
  for (const auto& [col, valor] : ligas) q.ParamByName(col).AsString(valor);
}

void Inserta_Regla(const TRegla_Cuenta_Default& r) {
  // The column list and the VALUES list are both joined from this one list, so they cannot fall
  // out of step. With EMPRESA, CARTERA and the three fixed columns it gives "VALUES (:EMPRESA,
  // :CARTERA, :FECHA_DESDE, :CODIGO_BANCO, :CUENTA_BANCO)".
  QStringList columnas{QStringLiteral("EMPRESA")};
  std::vector<std::pair<QString, QString>> ligas{{QStringLiteral("EMPRESA"), r.Empresa.trimmed()}};
  for (const auto& [col, valor] : Criterios(r)) {
    // An empty criterion is left out of the insert so that it is stored as NULL and not as an
    // empty text. Condicion_Texto looks for it with IS NULL and would not find the rule otherwise.
    if (valor.trimmed().isEmpty()) continue;
    columnas << col;
    ligas.emplace_back(col, valor.trimmed());
  }
  columnas << QStringLiteral("FECHA_DESDE");
  if (!r.Fecha_Hasta.Es_Nula()) columnas << QStringLiteral("FECHA_HASTA");
  columnas << QStringLiteral("CODIGO_BANCO") << QStringLiteral("CUENTA_BANCO");
  ligas.emplace_back(QStringLiteral("CODIGO_BANCO"), r.Codigo_Banco.trimmed());
  ligas.emplace_back(QStringLiteral("CUENTA_BANCO"), r.Cuenta_Banco.trimmed());
  TQuery q;
  q.SQL.Add(QStringLiteral("INSERT INTO KX_SYS_CUENTA_DEFAULT (") + columnas.join(QStringLiteral(", ")) +
            QLatin1Char(')'));
  q.SQL.Add(QStringLiteral("VALUES (:") + columnas.join(QStringLiteral(", :")) + QLatin1Char(')'));
  // Only texts are in this list. The two dates are bound apart, as dates, and the end date only
  // when its column was added.
  for (const auto& [col, valor] : ligas) q.ParamByName(col).AsString(valor);
  q.ParamByName(QStringLiteral("FECHA_DESDE")).AsDateTime(r.Fecha_Desde);
  if (!r.Fecha_Hasta.Es_Nula()) q.ParamByName(QStringLiteral("FECHA_HASTA")).AsDateTime(r.Fecha_Hasta);
  q.ExecSQL();
}

void Define_Lista(TTablaMemoria& t, const QString& sTitulo_Codigo, const QString& sTitulo_Descripcion) {
  // The code must stay the first field, since Verifica_Codigo reads column 0 of whichever list it
  // is given.
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("Codigo"), TTipoCampo::Texto, 15, sTitulo_Codigo);
  t.Agrega_Campo(QStringLiteral("Descripcion"), TTipoCampo::Texto, 60, sTitulo_Descripcion);
}

void Llena_Lista(TTablaMemoria& t, const QString& sql) {
  // Emptied first, because the lists are loaded again at every opening and the rows would
  // otherwise pile up. Each query passed in names its two columns Codigo and Descripcion, like the
  // fields of Define_Lista.
  t.EmptyTable();
  TQuery q;
  q.SQL.Add(sql);
  q.Open();
  t.Llena_Desde(q);
  q.Close();
}
}  // namespace

TCuenta_Banco_Default::TCuenta_Banco_Default() {
  const auto texto = [this](const char* n, int tamano) {
    T_Paradox.Agrega_Campo(QLatin1String(n), TTipoCampo::Texto, tamano);
  };
  // The order of these twelve fields is a contract: Actual and Escribe_Fila reach them by number,
  // 0 for EMPRESA up to 11 for CUENTA_BANCO, with the dates at 8 and 9. A field added in the
  // middle shifts both.
  texto("EMPRESA", 10);
  texto("CARTERA", 10);
  texto("TIPO_MOVIMIENTO", 10);
  texto("EMISOR", 10);
  texto("INSTRUMENTO", 10);
  texto("MONEDA_INSTRUM", 15);
  texto("CONTRAPARTE", 10);
  texto("CUSTODIO", 10);
  T_Paradox.Agrega_Campo(QStringLiteral("FECHA_DESDE"), TTipoCampo::Fecha);
  T_Paradox.Agrega_Campo(QStringLiteral("FECHA_HASTA"), TTipoCampo::Fecha);
  texto("CODIGO_BANCO", 10);
  texto("CUENTA_BANCO", 30);
  Define_Lista(T_Carteras, QStringLiteral("Código Cartera"), QStringLiteral("Descripción Cartera"));
  Define_Lista(T_Tipo_Movimiento, QStringLiteral("Código"), QStringLiteral("Desciripción (EGRING)"));
  Define_Lista(T_Emisores, QStringLiteral("Código"), QStringLiteral("Indentidad"));
  Define_Lista(T_Instrumentos, QStringLiteral("INSTRUMENTO"), QStringLiteral("DESCRIPCION"));
  Define_Lista(T_Monedas, QStringLiteral("Moneda"), QStringLiteral("Descripción"));
}

void TCuenta_Banco_Default::Lee_Permisos() {
  // The call also gives back the right to run the option. It is received here and dropped; the
  // class keeps only the insert, delete and change rights.
  bool bEjecuta = false;
  Permisos_Programa(sempresa_usuario, sperfil_usuario, kOpcion, bEjecuta, bInserta, bElimina, bModifica);
}

void TCuenta_Banco_Default::Abre_Listas() {
  Llena_Lista(T_Carteras,
              QStringLiteral("SELECT Cod_Cartera AS Codigo, Descripcion FROM KX_FIN_CARTERAS ORDER BY Cod_Cartera"));
  Llena_Lista(T_Tipo_Movimiento, QStringLiteral("SELECT COD_DETAIL AS Codigo, DESC_DETAIL AS Descripcion FROM "
                                                "KX_SYS_COD_DET WHERE COD_GENERAL = 'EGRING' ORDER BY COD_DETAIL"));
  Llena_Lista(T_Emisores, QStringLiteral("SELECT t.Codigo_Identidad AS Codigo, i.Razon_Social_Pat AS Descripcion "
                                         "FROM KX_SYS_ID_TIPO t JOIN KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = "
                                         "t.Codigo_Identidad WHERE t.Tipo_Empresa = 'EMI' ORDER BY "
                                         "i.Razon_Social_Pat"));
  Llena_Lista(T_Instrumentos, QStringLiteral("SELECT Cod_Instrumento AS Codigo, Nom_Instrumento AS Descripcion "
                                             "FROM KX_FIN_INSTRUM ORDER BY Cod_Instrumento"));
  Llena_Lista(T_Monedas, QStringLiteral("SELECT Cod_Moneda AS Codigo, Descripcion_Moneda AS Descripcion FROM "
                                        "KX_SYS_MONEDAS WHERE tipo_moneda = 'M' ORDER BY Cod_Moneda"));
}

bool TCuenta_Banco_Default::Verifica_Codigo(TLista_Cuenta_Default lista, QString& sCodigo) {
  // An empty code is accepted because the criteria are optional: it later becomes a NULL in the
  // rule.
  if (sCodigo.trimmed().isEmpty()) return true;
  const TTablaMemoria* t = nullptr;
  QString sMensaje, sCaption;
  switch (lista) {
    case TLista_Cuenta_Default::Cartera:
      t = &T_Carteras, sMensaje = QStringLiteral("¡Código Cartera Incorrecto!"), sCaption = QStringLiteral("Cartera");
      break;
    case TLista_Cuenta_Default::Tipo_Movimiento:
      t = &T_Tipo_Movimiento, sMensaje = QStringLiteral("¡Código Tipo Movimiento Incorrecto!"),
      sCaption = QStringLiteral("Tipo Movimiento");
      break;
    case TLista_Cuenta_Default::Emisor:
      t = &T_Emisores, sMensaje = QStringLiteral("¡Código Emisor Incorrecto!"), sCaption = QStringLiteral("Emisor");
      break;
    case TLista_Cuenta_Default::Instrumento:
      t = &T_Instrumentos, sMensaje = QStringLiteral("¡Código Instrumento Incorrecto!"),
      sCaption = QStringLiteral("Instrumento");
      break;
    case TLista_Cuenta_Default::Moneda:
      t = &T_Monedas, sMensaje = QStringLiteral("¡Código Moneda Incorrecto!"), sCaption = QStringLiteral("Moneda");
      break;
  }
  // The comparison ignores case and outer blanks, so "usd " passes when the list holds "USD". The
  // code is left as typed; it is not replaced by the spelling in the list.
  for (int f = 0; f < t->RecordCount(); ++f)
    if (t->Valor(f, 0).toString().trimmed().compare(sCodigo.trimmed(), Qt::CaseInsensitive) == 0) return true;
  Caja(sMensaje, sCaption);
  sCodigo.clear();
  return false;
}

TRegla_Cuenta_Default TCuenta_Banco_Default::Actual() const {
  TRegla_Cuenta_Default r;
  // With no row shown the result is an empty rule. Modifica and Elimina rely on this: a blank
  // Empresa is how they know there is nothing to work on.
  if (fila_ < 0 || fila_ >= T_Paradox.RecordCount()) return r;
  const auto t = [this](int c) { return T_Paradox.Valor(fila_, c).toString(); };
  const auto f = [this](int c) {
    // A null cell becomes a null TFecha, the form Condicion_Regla and Escribe_Fila test with
    // Es_Nula for a rule without end date.
    const QVariant& v = T_Paradox.Valor(fila_, c);
    return v.isNull() ? TFecha() : TFecha::Desde(v.toDateTime());
  };
  r.Empresa = t(0);
  r.Cartera = t(1);
  r.Tipo_Movimiento = t(2);
  r.Emisor = t(3);
  r.Instrumento = t(4);
  r.Moneda_Instrum = t(5);
  r.Contraparte = t(6);
  r.Custodio = t(7);
  r.Fecha_Desde = f(8);
  r.Fecha_Hasta = f(9);
  r.Codigo_Banco = t(10);
  r.Cuenta_Banco = t(11);
  return r;
}

void TCuenta_Banco_Default::Escribe_Fila(int fila, const TRegla_Cuenta_Default& r) {
  // The position in this list is the column number in T_Paradox, so the order has to follow the
  // constructor's first eight fields.
  const QStringList textos{r.Empresa.trimmed(),     r.Cartera.trimmed(),     r.Tipo_Movimiento.trimmed(),
                           r.Emisor.trimmed(),      r.Instrumento.trimmed(), r.Moneda_Instrum.trimmed(),
                           r.Contraparte.trimmed(), r.Custodio.trimmed()};
  for (int c = 0; c < textos.size(); ++c) T_Paradox.Asigna(fila, c, textos[c]);
  T_Paradox.Celda(fila, 8).AsDateTime(r.Fecha_Desde);
  // A missing end date is written as a null value, which Actual turns back into a null date.
  if (r.Fecha_Hasta.Es_Nula())
    T_Paradox.Asigna(fila, 9, QVariant());
  else
    T_Paradox.Celda(fila, 9).AsDateTime(r.Fecha_Hasta);
  T_Paradox.Asigna(fila, 10, r.Codigo_Banco.trimmed());
  T_Paradox.Asigna(fila, 11, r.Cuenta_Banco.trimmed());
}

bool TCuenta_Banco_Default::Nuevo() {
  if (Editando()) return false;
  // The blank record goes at the end and becomes the one shown. Cancela takes it away again; Graba
  // fills it.
  T_Paradox.Append();
  fila_ = T_Paradox.RecordCount() - 1;
  modo_ = TModo_Cuenta_Default::Nuevo;
  return true;
}

bool TCuenta_Banco_Default::Modifica() {
  if (Editando()) return false;
  if (Actual().Empresa.trimmed().isEmpty()) {
    Caja(QStringLiteral("¡No existe Registro a Editar!"), kCaption);
    return false;
  }
  // Only the mode changes here. T_Paradox is not touched until Graba, so Cancela has nothing to
  // restore after a change.
  modo_ = TModo_Cuenta_Default::Edicion;
  return true;
}

int TCuenta_Banco_Default::Cuenta_Reglas(const TRegla_Cuenta_Default& r) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS Cuantas FROM KX_SYS_CUENTA_DEFAULT"));
  // The short form is used, so two rules that differ only in end date, bank or account count as
  // the same rule.
  Condicion_Regla(q, r, false);
  q.Open();
  const int n = q.FieldByName(QStringLiteral("Cuantas")).AsInteger();
  q.Close();
  return n;
}

bool TCuenta_Banco_Default::Valida_Cuenta_Default(const TRegla_Cuenta_Default& r) {
  if (r.Empresa.trimmed().isEmpty()) {
    Caja(QStringLiteral("¡No se ha ingresado Código de Empresa!"), kCaption_Valida);
    return false;
  }
  if (r.Fecha_Desde.Es_Nula()) {
    Caja(QStringLiteral("¡No se ha ingresado Fecha_Desde!"), kCaption_Valida);
    return false;
  }
  if (r.Codigo_Banco.trimmed().isEmpty()) {
    Caja(QStringLiteral("¡No se ha ingresado Código Banco!"), kCaption_Valida);
    return false;
  }
  if (r.Cuenta_Banco.trimmed().isEmpty()) {
    Caja(QStringLiteral("¡No se ha ingresado Cuenta Banco!"), kCaption_Valida);
    return false;
  }
  // The duplicate check applies to new rules only. A rule being changed is already stored with the
  // same identity and would find itself.
  if (modo_ == TModo_Cuenta_Default::Nuevo && Cuenta_Reglas(r) > 0) {
    Caja(QStringLiteral("¡Registro ya existe!"), kCaption);
    return false;
  }
  return true;
}

bool TCuenta_Banco_Default::Graba(const TRegla_Cuenta_Default& typed) {
  if (!Editando()) return false;
  TRegla_Cuenta_Default r = typed;
  if (modo_ == TModo_Cuenta_Default::Edicion) {
    // Only the end date, bank and account change; the identity stays the shown rule's.
    TRegla_Cuenta_Default a = Actual();
    a.Fecha_Hasta = typed.Fecha_Hasta;
    a.Codigo_Banco = typed.Codigo_Banco;
    a.Cuenta_Banco = typed.Cuenta_Banco;
    r = a;
  }
  if (!Valida_Cuenta_Default(r)) return false;
  // Taken before the mode returns to Consulta two lines below; after that, modo_ can no longer
  // tell a new rule from a change.
  const bool bNueva = modo_ == TModo_Cuenta_Default::Nuevo;
  Escribe_Fila(fila_, r);
  modo_ = TModo_Cuenta_Default::Consulta;
  try {
    TTransaccion t;
    // The duplicate is checked again where the write happens.
    if (bNueva && Cuenta_Reglas(r) > 0) {
      // The transaction is ended before the box appears, so it is not held open while the box
      // waits for an answer.
      t.Deshacer();
      Caja(QStringLiteral("¡Registro ya existe!"), kCaption);
      return false;
    }
    // A change is saved as delete plus insert. The delete uses the identity alone: when the
    // account goes from "111" to "222", r already carries "222", and a match on the account would
    // miss the stored row.
    TQuery d;
    d.SQL.Add(QStringLiteral("DELETE FROM KX_SYS_CUENTA_DEFAULT"));
    Condicion_Regla(d, r, false);
    d.ExecSQL();
    Inserta_Regla(r);
    // A commit that reports failure is turned into an error, so Graba cannot return true for a
    // rule that was not confirmed.
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  return true;
}

void TCuenta_Banco_Default::Cancela() {
  if (modo_ == TModo_Cuenta_Default::Nuevo) {
    // RecNo counts from 1 and fila_ from 0, so fila_ 2 is record 3. Once the blank row is gone the
    // last remaining rule is shown, or none: with zero records fila_ becomes -1.
    T_Paradox.RecNo(fila_ + 1);
    T_Paradox.Delete();
    fila_ = T_Paradox.RecordCount() - 1;
  } else if (modo_ == TModo_Cuenta_Default::Consulta) {
    // Outside an edit, cancelling clears the rows found so far from the screen's memory. The table
    // in the database is not touched.
    T_Paradox.EmptyTable();
    fila_ = -1;
  }
  modo_ = TModo_Cuenta_Default::Consulta;
}

bool TCuenta_Banco_Default::Elimina() {
  if (Editando()) return false;
  const TRegla_Cuenta_Default r = Actual();
  if (r.Empresa.trimmed().isEmpty()) {
    Caja(QStringLiteral("¡No existe Registro a Eliminar!"), kCaption);
    return false;
  }
  // Any answer other than mrOk leaves the rule in place.
  if (Mensaje_Dialogo(QStringLiteral("¿Confirma eliminación del registro?"), kCaption, TTipoDialogo::Confirmacion,
                      TBoton::Cancelar, 0, {}, {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
    return false;
  int filas = 0;
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("DELETE FROM KX_SYS_CUENTA_DEFAULT"));
    // The complete form protects a change made elsewhere: if the stored account is now "222" while
    // the screen shows "111", no row matches and filas stays 0.
    Condicion_Regla(q, r, true);
    filas = q.ExecSQL();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  if (filas == 0) {
    // Changed or removed by someone else since it was found: the screen keeps it.
    Caja(QStringLiteral("¡No existe Registro a Eliminar!"), kCaption);
    return false;
  }
  // The row leaves the screen only after the database has deleted it. The rule below it in the
  // stack, if there is one, is shown next.
  T_Paradox.RecNo(fila_ + 1);
  T_Paradox.Delete();
  fila_ = T_Paradox.RecordCount() - 1;
  return true;
}

bool TCuenta_Banco_Default::Busca() {
  if (Editando()) return false;
  // The companies the holding look-up offers: the holding's, or the user's alone.
  TQuery h;
  h.SQL.Add(QStringLiteral("SELECT Codigo_Holding FROM KX_SYS_DEF_HOLDING WHERE Codigo_Empresa = :Empresa"));
  h.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario.trimmed());
  h.Open();
  const QString sHolding = h.FieldByName(QStringLiteral("Codigo_Holding")).AsString().trimmed();
  h.Close();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT EMPRESA, CARTERA, TIPO_MOVIMIENTO, EMISOR, INSTRUMENTO, MONEDA_PAGO,"));
  q.SQL.Add(QStringLiteral("  CONTRAPARTE, CUSTODIO, FECHA_DESDE, FECHA_HASTA, CODIGO_BANCO, CUENTA_BANCO"));
  q.SQL.Add(QStringLiteral("FROM KX_SYS_CUENTA_DEFAULT"));
  // A user's company that belongs to no holding searches its own rules only. Otherwise the
  // subquery widens the search to each company with the same holding code.
  if (sHolding.isEmpty()) {
    q.SQL.Add(QStringLiteral("WHERE EMPRESA = :Empresa"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario.trimmed());
  } else {
    q.SQL.Add(QStringLiteral("WHERE EMPRESA IN (SELECT Codigo_Empresa FROM KX_SYS_DEF_HOLDING"));
    q.SQL.Add(QStringLiteral("  WHERE Codigo_Holding = :Holding)"));
    q.ParamByName(QStringLiteral("Holding")).AsString(sHolding);
  }
  q.SQL.Add(QStringLiteral("ORDER BY EMPRESA, FECHA_DESDE"));
  q.Open();
  TBusqueda b;
  b.Nombre = QStringLiteral("Search_TipoFlujo");
  b.Caption = QStringLiteral("Transacciones");
  // These names are also the keys by which the chosen row is read back below, so a column renamed
  // here must be renamed there too.
  b.Columnas = {{QStringLiteral("EMPRESA"), 10, QStringLiteral("Empresa")},
                {QStringLiteral("CARTERA"), 10, QStringLiteral("Cartera")},
                {QStringLiteral("TIPO_MOVIMIENTO"), 10, QStringLiteral("Tipo Movimiento")},
                {QStringLiteral("EMISOR"), 10, QStringLiteral("Emisor")},
                {QStringLiteral("INSTRUMENTO"), 15, QStringLiteral("Instrumento")},
                {QStringLiteral("MONEDA_PAGO"), 10, QStringLiteral("Moneda Pago")},
                {QStringLiteral("CONTRAPARTE"), 10, QStringLiteral("Contraparte")},
                {QStringLiteral("CUSTODIO"), 10, QStringLiteral("Custodio")},
                {QStringLiteral("FECHA_DESDE"), 10, QStringLiteral("Fecha Desde")},
                {QStringLiteral("FECHA_HASTA"), 10, QStringLiteral("Fecha Hasta")},
                {QStringLiteral("CODIGO_BANCO"), 10, QStringLiteral("Codigo Banco")},
                {QStringLiteral("CUENTA_BANCO"), 30, QStringLiteral("Cuenta Banco")}};
  b.Carga(q);
  q.Close();
  const bool bElegida = b.Ejecutar();
  Cursor_Por_Defecto();
  // Leaving the search without a choice changes neither the stack nor the row shown.
  if (!bElegida) return false;
  TRegla_Cuenta_Default r;
  r.Empresa = b.Texto(QStringLiteral("EMPRESA"));
  r.Cartera = b.Texto(QStringLiteral("CARTERA"));
  r.Tipo_Movimiento = b.Texto(QStringLiteral("TIPO_MOVIMIENTO"));
  r.Emisor = b.Texto(QStringLiteral("EMISOR"));
  r.Instrumento = b.Texto(QStringLiteral("INSTRUMENTO"));
  r.Moneda_Instrum = b.Texto(QStringLiteral("MONEDA_PAGO"));
  r.Contraparte = b.Texto(QStringLiteral("CONTRAPARTE"));
  r.Custodio = b.Texto(QStringLiteral("CUSTODIO"));
  // The date of the chosen row may come as null, as a date and time, or as text in the storage
  // format. Each form has its own conversion, and null gives a null date.
  const auto fecha = [&b](const char* c) {
    const QVariant v = b.Valor(QLatin1String(c));
    if (v.isNull()) return TFecha();
    if (v.typeId() == QMetaType::QDateTime) return TFecha::Desde(v.toDateTime());
    return TFecha::Desde_Texto_Almacen(v.toString());
  };
  r.Fecha_Desde = fecha("FECHA_DESDE");
  r.Fecha_Hasta = fecha("FECHA_HASTA");
  r.Codigo_Banco = b.Texto(QStringLiteral("CODIGO_BANCO"));
  r.Cuenta_Banco = b.Texto(QStringLiteral("CUENTA_BANCO"));
  // The chosen rule goes on top of those found before, which stay below it and reappear as the
  // upper ones are deleted.
  T_Paradox.Append();
  fila_ = T_Paradox.RecordCount() - 1;
  Escribe_Fila(fila_, r);
  return true;
}
