/*
 * Keeps interbank movements: a header (transaction, folio, portfolio, closing date) with lines
 * that each send an amount from one bank account to another, stored one row per line in
 * KX_TES_TRAN_INTERBANC. The free functions work on a single line for its dialog: look-ups fill
 * the account and currency, and changing a bank clears what depended on it. The class holds the
 * lines in T_Detalle, converts them to and from TLinea_Interban, and deletes, inserts, finds and
 * loads them by a shared five-field key. The table of line columns drives the grid, the insert and
 * the voucher alike, so its names must match the database's.
 */
#include "Mov_Interbancarios.h"

#include "Busqueda.h"
#include "Consulta.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Formato.h"
#include "Mensajes.h"
#include "Monto_Moneda.h"
#include "Valores.h"

const QString kCaption_Mov_Interban = QStringLiteral("Ingreso Movimientos Interbancarios");
const QString TMov_Interbancarios::kCaption = QStringLiteral("Movimientos Intebancarios");
const QString TMov_Interbancarios::kMascara_Monto = QStringLiteral("#,###,###,###,###,###.####");

namespace {
const QString kTipo_Cuenta = QStringLiteral("BCO");

// The line's eleven columns, in the grid's order, with their titles.
struct TColumna_Linea {
  // The name serves as the grid field, the insert parameter and the voucher column, so renaming
  // one entry affects all three.
  const char* campo;
  TTipoCampo tipo;
  int tamano;
  const char* titulo;
  const char* mascara;
};
const TColumna_Linea kColumnas[] = {
    {"Banco_Origen", TTipoCampo::Texto, 10, "Banco Origen", ""},
    {"Cta_Cte_Origen", TTipoCampo::Texto, 30, "Cta.Cte. Origen", ""},
    {"Moneda_Origen", TTipoCampo::Texto, 15, "Moneda Origen", ""},
    {"Monto_Origen", TTipoCampo::Flotante, 0, "Monto Origen", "###,###,###.####"},
    {"Banco_Destino", TTipoCampo::Texto, 10, "Banco Destino", ""},
    {"Cta_Cte_Destino", TTipoCampo::Texto, 30, "Cta.Cte. Destino", ""},
    {"Moneda_Destino", TTipoCampo::Texto, 15, "Moneda Destino", ""},
    {"Monto_Destino", TTipoCampo::Flotante, 0, "Monto Destino", "#,###,###,###,###,###.####"},
    {"Cartera_Destino", TTipoCampo::Texto, 10, "Cartera Destino", ""},
    {"Nro_Carta", TTipoCampo::Texto, 20, "Nro.Carta", ""},
    {"Nota", TTipoCampo::Texto, 60, "Nota", ""},
};

// Returns false after showing the box, so a check can warn and fail in a single return statement.
bool Falla(const QString& sTexto) {
  Mensaje_Opciones(sTexto, kCaption_Mov_Interban, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  return false;
}

bool Vacio(const QString& s) { return s.trimmed().isEmpty(); }

// Binds the five key parameters shared by the delete, insert, load and voucher statements. A
// statement passed here must contain all five names.
void Liga_Movimiento(TQuery& q, const QString& sTransaccion, const QString& sFolio, const QString& sCartera,
                     TFecha dFecha) {
  q.ParamByName(QStringLiteral("Empresa")).AsString(Texto_No_Nulo(sempresa_usuario));
  q.ParamByName(QStringLiteral("Transaccion")).AsString(Texto_No_Nulo(sTransaccion));
  q.ParamByName(QStringLiteral("Folio_Interno")).AsString(Texto_No_Nulo(sFolio.trimmed()));
  q.ParamByName(QStringLiteral("Cartera")).AsString(Texto_No_Nulo(sCartera.trimmed()));
  q.ParamByName(QStringLiteral("Fecha_Cierre")).AsDateTime(dFecha);
}

// The key identifies a whole movement, not one line: a delete with it removes all the lines of the
// folio, and a select returns them all.
const QString kClave = QStringLiteral(
    "WHERE Empresa = :Empresa AND Transaccion = :Transaccion AND Folio_Interno = :Folio_Interno"
    " AND Cartera = :Cartera AND Fecha_Cierre = :Fecha_Cierre");
}  // namespace

// Stops at the first failing check, so the user sees one box at a time. The destination currency
// comes first, although it is filled by the destination account look-up: an entirely empty line is
// answered with "Falta definir moneda banco", not with the origin bank's message.
bool Valida_Mov_Interban(const TLinea_Interban& l) {
  if (Vacio(l.sMoneda_Destino)) return Falla(QStringLiteral("Falta definir moneda banco"));
  if (Vacio(l.sBanco_Origen)) return Falla(QStringLiteral("Debe ingresar Banco Origen."));
  if (Vacio(l.sCta_Cte_Origen)) return Falla(QStringLiteral("Debe ingresar Cuenta Banco Origen."));
  if (l.fMonto_Origen == 0) return Falla(QStringLiteral("Debe ingresar Monto Cuenta Banco Origen."));
  if (Vacio(l.sBanco_Destino)) return Falla(QStringLiteral("Debe ingresar Banco Destino."));
  if (Vacio(l.sCta_Cte_Destino)) return Falla(QStringLiteral("Debe ingresar Cuenta Banco Destino."));
  if (Vacio(l.sCartera_Destino)) return Falla(QStringLiteral("Debe ingresar Cartera Destino."));
  if (Vacio(l.sNro_Carta)) return Falla(QStringLiteral("Debe ingresar Nro. Carta."));
  if (Vacio(l.sNota)) return Falla(QStringLiteral("Debe ingresar Nota."));
  return true;
}

// The amount is checked against the origin currency. An empty result means there is nothing to
// object to; Valida_Lineas relies on that.
QString Motivo_Monto_Interban(int iLinea, const TLinea_Interban& l, TFecha dFecha) {
  return Motivo_Monto_Moneda(QStringLiteral("Línea ") + QString::number(iLinea) + QStringLiteral(", Monto"),
                             l.fMonto_Origen, TMov_Interbancarios::kMascara_Monto, l.sMoneda_Origen, dFecha);
}

// The account and its currency belong to the old bank, so a real change clears both. The early
// return matters: choosing the same bank again keeps the account already chosen.
void Cambia_Banco_Origen(TLinea_Interban& l, const QString& sBanco) {
  if (sBanco == l.sBanco_Origen) return;
  l.sBanco_Origen = sBanco;
  l.sCta_Cte_Origen.clear();
  l.sMoneda_Origen.clear();
}

// Clearing the currency along with the account makes Valida_Mov_Interban refuse the line until a
// destination account is chosen again.
void Cambia_Banco_Destino(TLinea_Interban& l, const QString& sBanco) {
  if (sBanco == l.sBanco_Destino) return;
  l.sBanco_Destino = sBanco;
  l.sCta_Cte_Destino.clear();
  l.sMoneda_Destino.clear();
}

// Copies the amount to the destination at once, so the line being edited agrees with what
// Escribe_Linea will store.
void Sale_Monto_Origen(TLinea_Interban& l, double fMonto) {
  l.fMonto_Origen = fMonto;
  l.fMonto_Destino = fMonto;
}

bool Busca_Banco_Origen(TLinea_Interban& l, TFecha dFecha) {
  // The look-up works on a copy that starts from the current bank; if it returns false, the line
  // stays as it was.
  QString sCustodio = l.sBanco_Origen;
  if (!Ayuda_Custodio(sempresa_usuario, QString(), kTipo_Cuenta, sCustodio, dFecha)) return false;
  Cambia_Banco_Origen(l, sCustodio.trimmed());
  return true;
}

bool Busca_Banco_Destino(TLinea_Interban& l, TFecha dFecha) {
  QString sCustodio = l.sBanco_Destino;
  // Unlike the origin's look-up, this one passes the origin currency. That currency is known only
  // after an origin account has been chosen; before that the argument is empty.
  if (!Ayuda_Custodio(sempresa_usuario, l.sMoneda_Origen.trimmed(), kTipo_Cuenta, sCustodio, dFecha)) return false;
  Cambia_Banco_Destino(l, sCustodio.trimmed());
  return true;
}

// The account and its currency are written together, and only after the look-up succeeds. The
// currency set here is the one the destination side must match.
bool Busca_Cuenta_Origen(TLinea_Interban& l, TFecha dFecha) {
  QString sCuenta = l.sCta_Cte_Origen;
  QString sMoneda;
  QString sId_Rel, sNro_Rel;
  if (!Ayuda_Cuentas(kTipo_Cuenta, sempresa_usuario, QString(), l.sBanco_Origen.trimmed(), sCuenta, sMoneda, dFecha,
                     sId_Rel, sNro_Rel))
    return false;
  l.sCta_Cte_Origen = sCuenta.trimmed();
  l.sMoneda_Origen = sMoneda.trimmed();
  return true;
}

bool Busca_Cuenta_Destino(TLinea_Interban& l, TFecha dFecha) {
  QString sCuenta = l.sCta_Cte_Destino;
  // The currency goes in as the origin's and may come back as that of the account chosen, which is
  // why it is compared again below.
  QString sMoneda = l.sMoneda_Origen.trimmed();
  QString sId_Rel, sNro_Rel;
  if (!Ayuda_Cuentas(kTipo_Cuenta, sempresa_usuario, QString(), l.sBanco_Destino.trimmed(), sCuenta, sMoneda, dFecha,
                     sId_Rel, sNro_Rel))
    return false;
  // Both accounts must share a currency, since one amount is used for both sides. With an origin
  // in USD and a chosen account in EUR, the box appears and the line keeps its previous
  // destination account and currency.
  if (sMoneda.trimmed() != l.sMoneda_Origen.trimmed()) {
    Mensaje_Opciones(QStringLiteral("Solo puede seleccionar cuentas en moneda ") + l.sMoneda_Origen.trimmed(),
                     kCaption_Mov_Interban, TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  l.sCta_Cte_Destino = sCuenta.trimmed();
  l.sMoneda_Destino = sMoneda.trimmed();
  return true;
}

// Lists only the portfolios of the user's company, whereas Abre_Listas loads those of all
// companies for the header.
void Lee_Carteras_Empresa(TTablaMemoria& lista) {
  lista.Limpia_Definicion();
  lista.Agrega_Campo(QStringLiteral("COD_CARTERA"), TTipoCampo::Texto, 10, QStringLiteral("Código Cartera"));
  lista.Agrega_Campo(QStringLiteral("DESCRIPCION"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT * FROM KX_FIN_CARTERAS WHERE cod_empresa = :empresa ORDER BY cod_cartera"));
  q.ParamByName(QStringLiteral("empresa")).AsString(sempresa_usuario);
  q.Open();
  lista.Llena_Desde(q);
  q.Close();
}

// Define_Tablas is called here because a virtual call made while the base class is being
// constructed would not reach this class's override.
TMov_Interbancarios::TMov_Interbancarios() : TCabecera_Lineas(QStringLiteral("INTER"), kCaption) { Define_Tablas(); }

void TMov_Interbancarios::Define_Tablas() {
  // The old definition is cleared first, so a repeated call does not add the same fields twice.
  T_Cabecera.Limpia_Definicion();
  T_Cabecera.Agrega_Campo(QStringLiteral("Transaccion"), TTipoCampo::Texto, 10);
  T_Cabecera.Agrega_Campo(QStringLiteral("Folio_Interno"), TTipoCampo::Texto, 15);
  T_Cabecera.Agrega_Campo(QStringLiteral("Cartera"), TTipoCampo::Texto, 10);
  T_Cabecera.Agrega_Campo(QStringLiteral("Fecha_Cierre"), TTipoCampo::Fecha);
  T_Detalle.Limpia_Definicion();
  // The detail fields follow the order of kColumnas, which is also the grid's order. The mask is
  // set on the field just added, through the reference that Agrega_Campo returns.
  for (const TColumna_Linea& c : kColumnas)
    T_Detalle.Agrega_Campo(QLatin1String(c.campo), c.tipo, c.tamano, QString::fromUtf8(c.titulo)).Mascara =
        QLatin1String(c.mascara);
}

void TMov_Interbancarios::Abre_Listas() {
  Lista_Carteras.Limpia_Definicion();
  Lista_Carteras.Agrega_Campo(QStringLiteral("COD_CARTERA"), TTipoCampo::Texto, 10, QStringLiteral("Código Cartera"));
  Lista_Carteras.Agrega_Campo(QStringLiteral("DESCRIPCION"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  Lista_Carteras.Agrega_Campo(QStringLiteral("COD_EMPRESA"), TTipoCampo::Texto, 10, QStringLiteral("Empresa"));
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_CARTERA, DESCRIPCION, COD_EMPRESA FROM KX_FIN_CARTERAS ORDER BY COD_CARTERA"));
  q.Open();
  Lista_Carteras.Llena_Desde(q);
  q.Close();
}

// An empty portfolio passes here, so the field can be left blank while editing; Valida_Cabecera is
// what refuses it.
bool TMov_Interbancarios::Verifica_Cartera() {
  const QString sCartera = Texto(QStringLiteral("Cartera")).trimmed();
  if (sCartera.isEmpty() || Codigo_En_Lista(Lista_Carteras, sCartera)) return true;
  Mensaje_Opciones(QStringLiteral("¡Código Cartera Incorrecto!"), QStringLiteral("Cartera"), TTipoDialogo::Advertencia,
                   {TBoton::Aceptar});
  // The wrong code is removed after the box, so a later check finds the field empty rather than
  // holding an unknown portfolio.
  Asigna(QStringLiteral("Cartera"), QString());
  return false;
}

bool TMov_Interbancarios::Valida_Cabecera() {
  if (Texto(QStringLiteral("Cartera")).trimmed().isEmpty()) {
    Mensaje_Opciones(QStringLiteral("Debe Ingresar Cartera Válida "), sCaption, TTipoDialogo::Error, {TBoton::Aceptar});
    // Names the control that should receive the focus, so the user lands on the field at fault.
    sFoco = QStringLiteral("Combo_Cartera");
    return false;
  }
  if (Fecha().Es_Nula()) {
    Mensaje_Opciones(QStringLiteral("Debe Ingresar Fecha Desde Válida "), sCaption, TTipoDialogo::Error,
                     {TBoton::Aceptar});
    sFoco = QStringLiteral("Ed_Fecha_Cierre");
    return false;
  }
  return true;
}

bool TMov_Interbancarios::Valida_Lineas() {
  for (int i = 0; i < T_Detalle.RecordCount(); ++i) {
    const QString sMotivo = Motivo_Monto_Interban(i + 1, Linea(i), Fecha());
    if (sMotivo.isEmpty()) continue;
    Mensaje_Opciones(sMotivo, sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    return false;
  }
  return true;
}

TLinea_Interban TMov_Interbancarios::Linea(int iFila) const {
  TLinea_Interban l;
  // A row out of range gives a default line, with empty texts and zero amounts, instead of reading
  // outside the table.
  if (iFila < 0 || iFila >= T_Detalle.RecordCount()) return l;
  const auto t = [&](const char* c) {
    return Valor_Texto(T_Detalle.Valor(iFila, T_Detalle.Indice_Campo(QLatin1String(c))));
  };
  const auto n = [&](const char* c) {
    return Valor_Numero(T_Detalle.Valor(iFila, T_Detalle.Indice_Campo(QLatin1String(c))));
  };
  l.sBanco_Origen = t("Banco_Origen");
  l.sCta_Cte_Origen = t("Cta_Cte_Origen");
  l.sMoneda_Origen = t("Moneda_Origen");
  l.fMonto_Origen = n("Monto_Origen");
  l.sBanco_Destino = t("Banco_Destino");
  l.sCta_Cte_Destino = t("Cta_Cte_Destino");
  l.sMoneda_Destino = t("Moneda_Destino");
  l.fMonto_Destino = n("Monto_Destino");
  l.sCartera_Destino = t("Cartera_Destino");
  l.sNro_Carta = t("Nro_Carta");
  l.sNota = t("Nota");
  return l;
}

// Texts are trimmed and put in upper case on the way into the table, so what is later inserted and
// compared in SQL has one form: " abc " is kept as "ABC". The row must already exist.
void TMov_Interbancarios::Escribe_Linea(int iFila, const TLinea_Interban& l) {
  const auto a = [&](const char* c, const QVariant& v) {
    T_Detalle.Asigna(iFila, T_Detalle.Indice_Campo(QLatin1String(c)), v);
  };
  a("Banco_Origen", l.sBanco_Origen.trimmed().toUpper());
  a("Cta_Cte_Origen", l.sCta_Cte_Origen.trimmed().toUpper());
  a("Moneda_Origen", l.sMoneda_Origen.trimmed().toUpper());
  a("Monto_Origen", l.fMonto_Origen);
  a("Banco_Destino", l.sBanco_Destino.trimmed().toUpper());
  a("Cta_Cte_Destino", l.sCta_Cte_Destino.trimmed().toUpper());
  a("Moneda_Destino", l.sMoneda_Destino.trimmed().toUpper());
  // The destination amount is never typed: it is the origin's.
  a("Monto_Destino", l.fMonto_Origen);
  a("Cartera_Destino", l.sCartera_Destino.trimmed().toUpper());
  a("Nro_Carta", l.sNro_Carta.trimmed().toUpper());
  a("Nota", l.sNota.trimmed().toUpper());
}

bool TMov_Interbancarios::Edita_Linea(int iFila, bool bNueva) {
  TPedido_Mov_Interban p;
  // A new line starts from the defaults of the request; an existing one is edited as a copy, so
  // cancelling leaves the table untouched.
  if (!bNueva) p.Linea = Linea(iFila);
  // The number shown to the user counts from 1: with two lines present a new one is 3, and editing
  // row 0 gives 1.
  p.iLinea = (bNueva ? T_Detalle.RecordCount() : iFila) + 1;
  p.dFecha = Fecha();
  // Both signs of acceptance are needed: the dialog closed with OK and the request marked as a
  // result.
  if (Dialogos().Ejecutar_Formulario(p) != mrOk || !p.bResult) return false;
  // The row is appended only after the dialog is accepted, so a cancelled new line leaves no blank
  // row behind. iFila then points at the row just added.
  if (bNueva) {
    T_Detalle.Append();
    iFila = T_Detalle.RecordCount() - 1;
  }
  Escribe_Linea(iFila, p.Linea);
  return true;
}

// Removes every line of the movement in one statement. Finding no rows is not an error: the method
// returns false only when the database raises one.
bool TMov_Interbancarios::Borra_Movimiento(TFallas_Grabacion& fallas) {
  TQuery q;
  q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_TRAN_INTERBANC"));
  q.SQL.Add(kClave);
  Liga_Movimiento(q, sTransaccion, Folio(), Texto(QStringLiteral("Cartera")), Fecha());
  try {
    q.ExecSQL();
    return true;
  } catch (const EErrorBaseDatos&) {
    // The message is queued for the caller instead of being shown here, as Inserta_Lineas also
    // does.
    fallas.push_back(
        {QStringLiteral("Error al Borrar Registro de Tabla KX_TES_TRAN_INTERBANC"), sCaption, TTipoDialogo::Error});
    return false;
  }
}

// One prepared statement serves all the lines; each turn binds every parameter again before
// executing. With no lines, nothing is inserted and the result is true.
bool TMov_Interbancarios::Inserta_Lineas(TFallas_Grabacion& fallas) {
  TQuery q;
  q.SQL.Add(QStringLiteral(
      "INSERT INTO KX_TES_TRAN_INTERBANC(Empresa,Transaccion,Folio_Interno,Cartera,Fecha_Cierre,Banco_Origen,"
      "Cta_Cte_Origen,Moneda_Origen,Monto_Origen,Banco_Destino,Cta_Cte_Destino,Moneda_Destino,Monto_Destino,"
      "Cartera_Destino,Nro_Carta,Nota )"));
  q.SQL.Add(QStringLiteral(
      "VALUES (:Empresa, :Transaccion, :Folio_Interno, :Cartera, :Fecha_Cierre, :Banco_Origen, :Cta_Cte_Origen,"
      " :Moneda_Origen, :Monto_Origen, :Banco_Destino, :Cta_Cte_Destino, :Moneda_Destino, :Monto_Destino,"
      " :Cartera_Destino, :Nro_Carta, :Nota)"));
  for (int f = 0; f < T_Detalle.RecordCount(); ++f) {
    Liga_Movimiento(q, Texto(QStringLiteral("Transaccion")), Folio(), Texto(QStringLiteral("Cartera")), Fecha());
    // The parameters carry the same names as the columns in kColumnas, so a column added there
    // must also be added to the INSERT's two lists.
    for (const TColumna_Linea& c : kColumnas) {
      const QVariant v = T_Detalle.Valor(f, T_Detalle.Indice_Campo(QLatin1String(c.campo)));
      if (c.tipo == TTipoCampo::Flotante)
        q.ParamByName(QLatin1String(c.campo)).AsFloat(Valor_Numero(v));
      else
        q.ParamByName(QLatin1String(c.campo)).AsString(Texto_No_Nulo(Valor_Texto(v)));
    }
    try {
      q.ExecSQL();
    } catch (const EErrorBaseDatos&) {
      fallas.push_back({QStringLiteral("No se Puede Insertar Registro en Tabla KX_TES_TRAN_INTERBANC"), sCaption,
                        TTipoDialogo::Error});
      // The first failure ends the loop. Lines before it have already been executed, so the caller
      // must act on the false result.
      return false;
    }
  }
  return true;
}

void TMov_Interbancarios::Busca() {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Transaccion, Folio_Interno, Cartera, Fecha_Cierre, Nro_Carta, Monto_Origen,"));
  q.SQL.Add(QStringLiteral("  Banco_Origen, Cta_Cte_Origen, Banco_Destino, Cta_Cte_Destino"));
  q.SQL.Add(QStringLiteral("FROM KX_TES_TRAN_INTERBANC WHERE Empresa = :Empresa"));
  // Lines alike in all the selected columns appear once. A movement with two different lines
  // appears twice, and choosing either one loads the whole movement.
  q.SQL.Add(QStringLiteral("GROUP BY Transaccion, Folio_Interno, Cartera, Fecha_Cierre, Nro_Carta, Monto_Origen,"));
  q.SQL.Add(QStringLiteral("  Banco_Origen, Cta_Cte_Origen, Banco_Destino, Cta_Cte_Destino"));
  q.SQL.Add(QStringLiteral("ORDER BY Folio_Interno"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.Open();
  TBusqueda b;
  b.Nombre = QStringLiteral("Busca_MovInterban");
  b.Caption = QStringLiteral("Busca Movimientos Interbancarios");
  // These are the visible columns. The transaction and Fecha_Valor are left out of them but are
  // defined as fields below, since loading the choice needs both.
  b.Columnas = {{QStringLiteral("Folio_Interno"), 15, QStringLiteral("Folio")},
                {QStringLiteral("Cartera"), 10, QStringLiteral("Cartera")},
                {QStringLiteral("Fecha_Cierre"), 10, QStringLiteral("Fecha Cierre")},
                {QStringLiteral("Nro_Carta"), 20, QStringLiteral("Nro. Carta")},
                {QStringLiteral("Monto"), 10, QStringLiteral("Monto")},
                {QStringLiteral("Banco_Origen"), 10, QStringLiteral("Banco Origen")},
                {QStringLiteral("Cta_Cte_Origen"), 30, QStringLiteral("Cta.Cte. Origen")},
                {QStringLiteral("Banco_Destino"), 10, QStringLiteral("Banco Destino")},
                {QStringLiteral("Cta_Cte_Destino"), 30, QStringLiteral("Cta.Cte. Destino")}};
  // The values given to Agrega_Fila follow this order exactly, eleven for eleven; changing one
  // list means changing the other.
  b.Define_Campos({QStringLiteral("Folio_Interno"), QStringLiteral("Transaccion"), QStringLiteral("Cartera"),
                   QStringLiteral("Fecha_Cierre"), QStringLiteral("Nro_Carta"), QStringLiteral("Monto"),
                   QStringLiteral("Banco_Origen"), QStringLiteral("Cta_Cte_Origen"), QStringLiteral("Banco_Destino"),
                   QStringLiteral("Cta_Cte_Destino"), QStringLiteral("Fecha_Valor")});
  const auto t = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsString(); };
  for (; !q.Eof(); q.Next()) {
    // The date is stored twice: as text for display, and as a date value in Fecha_Valor, so Carga
    // gets the key without parsing the text back.
    const TFecha dFecha = q.FieldByName(QStringLiteral("Fecha_Cierre")).AsDateTime();
    b.Agrega_Fila(
        {t("Folio_Interno"), t("Transaccion"), t("Cartera"), dFecha.Texto(), t("Nro_Carta"),
         Formatea_Numero(q.FieldByName(QStringLiteral("Monto_Origen")).AsFloat(), QStringLiteral("###,###,###,###.##")),
         t("Banco_Origen"), t("Cta_Cte_Origen"), t("Banco_Destino"), t("Cta_Cte_Destino"),
         dFecha.A_QDateTime_Sin_Zona()});
  }
  // The rows have been copied into the search, so the query can be closed before the dialog opens.
  q.Close();
  const bool elegido = b.Ejecutar();
  Cursor_Por_Defecto();
  if (!elegido) return;
  // The key comes from the chosen row, not from the header on screen, which still holds the
  // previous movement until Carga replaces it.
  Carga(b.Texto(QStringLiteral("Transaccion")), b.Texto(QStringLiteral("Folio_Interno")),
        b.Texto(QStringLiteral("Cartera")), TFecha::Desde(b.Valor(QStringLiteral("Fecha_Valor")).toDateTime()));
}

void TMov_Interbancarios::Carga(const QString& sTransaccion_Carga, const QString& sFolio, const QString& sCartera,
                                TFecha dFecha) {
  // The header receives the four key fields; the fifth, the company, is not part of it and is
  // bound from the user's session in Liga_Movimiento.
  Carga_Cabecera({{QStringLiteral("Transaccion"), sTransaccion_Carga},
                  {QStringLiteral("Folio_Interno"), sFolio},
                  {QStringLiteral("Cartera"), sCartera},
                  {QStringLiteral("Fecha_Cierre"), dFecha.A_QDateTime_Sin_Zona()}});
  // Only the rows of exactly this folio: folio-less rows belong to no movement.
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT * FROM KX_TES_TRAN_INTERBANC"));
  q.SQL.Add(kClave);
  // Loaded lines are ordered by origin bank, not by entry, so the line numbers in the boxes follow
  // that order after a reload.
  q.SQL.Add(QStringLiteral("ORDER BY Banco_Origen"));
  Liga_Movimiento(q, sTransaccion_Carga, sFolio, sCartera, dFecha);
  q.Open();
  T_Detalle.Llena_Desde(q);
  q.Close();
  // Filling the table is followed by a return to the first line, so the movement opens at its top.
  T_Detalle.First();
}

// Five key columns followed by the eleven of kColumnas make sixteen, in the same order as the
// insert's column list.
std::vector<TDefCampo> TMov_Interbancarios::Columnas_Papeleta() {
  // The field name doubles as the column title.
  const auto columna = [](const QString& sNombre, TTipoCampo tipo) {
    return TDefCampo{sNombre, tipo, 0, sNombre, true, QString()};
  };
  std::vector<TDefCampo> c;
  for (const char* s : {"Empresa", "Transaccion", "Folio_Interno", "Cartera"})
    c.push_back(columna(QLatin1String(s), TTipoCampo::Texto));
  c.push_back(columna(QStringLiteral("Fecha_Cierre"), TTipoCampo::Fecha));
  for (const TColumna_Linea& l : kColumnas) c.push_back(columna(QLatin1String(l.campo), l.tipo));
  return c;
}

// Reads the voucher from the stored rows, using the grid line only to choose among them; a line
// not yet saved therefore finds nothing of its own. The query is left open for the caller to read
// and close.
void TMov_Interbancarios::Abre_Papeleta(TQuery& q, int iFila) {
  const TLinea_Interban l = Linea(iFila);
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT * FROM KX_TES_TRAN_INTERBANC"));
  q.SQL.Add(kClave);
  // The movement's key is narrowed by origin bank, account and currency. Lines of the same
  // movement that share all three come out together: two transfers from one account to different
  // destinations give two rows.
  q.SQL.Add(QStringLiteral("AND Banco_Origen = :Banco_Origen AND Cta_Cte_Origen = :Cta_Cte_Origen"));
  q.SQL.Add(QStringLiteral("AND Moneda_Origen = :Moneda_Origen"));
  Liga_Movimiento(q, Texto(QStringLiteral("Transaccion")), Folio(), Texto(QStringLiteral("Cartera")), Fecha());
  q.ParamByName(QStringLiteral("Banco_Origen")).AsString(Texto_No_Nulo(l.sBanco_Origen.trimmed()));
  q.ParamByName(QStringLiteral("Cta_Cte_Origen")).AsString(Texto_No_Nulo(l.sCta_Cte_Origen.trimmed()));
  q.ParamByName(QStringLiteral("Moneda_Origen")).AsString(Texto_No_Nulo(l.sMoneda_Origen.trimmed()));
  q.Open();
}
