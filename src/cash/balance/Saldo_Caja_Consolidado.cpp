/*
 * Builds a consolidated cash report in memory for one date and exports it to a workbook. Prepara
 * checks the typed fields, saves the classification and has Arma_Saldo_Caja_Consolidado turn the
 * sorted source rows into account, deposit, total and blank lines in T_Saldo_Caja. Abre_Consulta
 * then publishes that table on the local connection, so that it can be read back with SQL for the
 * export. The date checked by Verifica travels in fecha_, and en_proceso_ keeps a second build
 * from starting while the message loop runs inside the first.
 */
#include "Saldo_Caja_Consolidado.h"

#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Error_Base_Datos.h"
#include "Exporta_Datos.h"
#include "Instancia.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"

namespace {

// Process and parameter under which the last classification used is stored: Prepara writes it and
// Clasificacion_Guardada reads it back.
const QString kProceso = QStringLiteral("SALDOCAJA");
const QString kParametro = QStringLiteral("TIPCLA");

// The report's fields in table order. The constructor creates them and Columnas describes them to
// the export from this one list; the enum below and the SELECT in Abre_Consulta repeat the order
// by hand, so a new field must go into the same place in all three.
const struct {
  const char* nombre;
  TTipoCampo tipo;
  int tamano;
} kCampos[] = {
    {"item", TTipoCampo::Entero, 0},
    {"descripcion", TTipoCampo::Texto, 60},
    {"saldo", TTipoCampo::Flotante, 0},
    {"fecha_inicio", TTipoCampo::Fecha, 0},
    {"depositos", TTipoCampo::Flotante, 0},
    {"tasa", TTipoCampo::Flotante, 0},
    {"fecha_vencimiento", TTipoCampo::Fecha, 0},
    {"valor_hoy", TTipoCampo::Flotante, 0},
    {"saldo_disponible", TTipoCampo::Flotante, 0},
};
// Field positions for Asigna. They must follow kCampos one for one, or values land in the wrong
// column.
enum {
  cItem,
  cDescripcion,
  cSaldo,
  cFecha_Inicio,
  cDepositos,
  cTasa,
  cFecha_Vencimiento,
  cValor_Hoy,
  cSaldo_Disponible
};

// One row of the source selection: an account, or a deposit settling through it.
struct TFila_Origen {
  QString Moneda, Banco, Cuenta, Cartera, Nemotecnico;
  // A null Fecha_Inicio marks a row that stands for the account alone; the builder then adds no
  // deposit line for it.
  TFecha Fecha_Inicio, Fecha_Vencimiento;
  double Depositos = 0, Tasa = 0, Valor_Hoy = 0;
};

// The portfolio condition on a column: the run's selected portfolios, or the one typed.
QString Condicion_Cartera(const QString& sColumna, bool bConsolida, const QString& sParametro) {
  // sParametro is the suffix that keeps the bind names of the two halves of the UNION apart: "1"
  // gives :Pid1 or :Cartera1. The caller must bind the one that matches bConsolida, as Lee_Origen
  // does in its loop.
  if (bConsolida)
    return QStringLiteral(" AND ") + sColumna +
           QStringLiteral(" IN (SELECT z.cartera FROM KX_SYS_PARAM_EMPRESA z WHERE z.pid = :Pid") + sParametro +
           QStringLiteral(")");
  return QStringLiteral(" AND ") + sColumna + QStringLiteral(" = :Cartera") + sParametro;
}

// Reads the whole source into memory with one UNION: the accounts holding a stored balance on the
// date, and the deposits valued on that date whose flows go through an account. The first half is
// what brings in accounts with no deposits. Amounts of the balances are not read here; the builder
// asks for them account by account.
std::vector<TFila_Origen> Lee_Origen(const QString& sCartera, bool bConsolida, TFecha dFecha,
                                     const QString& sClasificacion) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DISTINCT s.moneda AS moneda_cta, s.banco AS banco, s.cta_cte AS cta_cte,"));
  q.SQL.Add(QStringLiteral("       s.cartera AS cartera, NULL AS fecha_inicio, :Blancos AS nemotecnico,"));
  q.SQL.Add(QStringLiteral("       0 AS depositos, 0 AS tasa, NULL AS fecha_vencimiento, 0 AS valor_hoy"));
  q.SQL.Add(QStringLiteral("  FROM KX_RES_SALDO_CAJA s"));
  q.SQL.Add(QStringLiteral(" WHERE s.empresa = :Empresa1 AND s.fecha_saldo = :Fecha1 AND s.banco <> ' '") +
            Condicion_Cartera(QStringLiteral("s.cartera"), bConsolida, QStringLiteral("1")));
  q.SQL.Add(QStringLiteral("UNION"));
  // The halves of the UNION match by position, and the result takes its column names from the
  // first one, so both lists must change together. UNION also merges rows equal in all ten
  // columns, so a deposit with several flows through the same account comes out once.
  q.SQL.Add(QStringLiteral("SELECT d.moneda, c.codigo_banco, c.cuenta_banco, c.cartera, a.fecha_emision,"));
  q.SQL.Add(QStringLiteral("       b.nemotecnico, b.valor_invertido_um, b.tasa_mercado, b.fecha_vencimiento,"));
  q.SQL.Add(QStringLiteral("       a.valor_par_um"));
  q.SQL.Add(QStringLiteral("  FROM KX_RES_MERCADO a"));
  q.SQL.Add(
      QStringLiteral(" INNER JOIN KX_TRA_OMD_DET_RF b ON b.empresa = a.empresa AND b.transaccion = a.transaccion"));
  q.SQL.Add(QStringLiteral("       AND b.folio_interno = a.folio_interno AND b.item_omd = a.item_omd"));
  q.SQL.Add(QStringLiteral(" INNER JOIN KX_TES_EGRING c ON c.empresa = a.empresa AND c.transaccion = a.transaccion"));
  // The flow's folio is text: the valuation's numeric folio is compared in its text form, so no
  // engine converts the flows' folios to numbers.
  q.SQL.Add(QStringLiteral("       AND c.folio_interno = ") +
            Dialecto().Folio_Texto(QStringLiteral("a.folio_interno")));
  // The flow gives bank and account but its currency comes from the account's master row. Being an
  // inner join, it drops a flow whose account has no 'BCO' row there.
  q.SQL.Add(QStringLiteral(" INNER JOIN KX_SYS_ID_CTA d ON d.codigo_identidad = c.empresa AND d.tipo_cuenta = 'BCO'"));
  q.SQL.Add(QStringLiteral("       AND d.identidad_cta = c.codigo_banco AND d.nro_cuenta = c.cuenta_banco"));
  q.SQL.Add(QStringLiteral(" INNER JOIN KX_SYS_CLASIF_OBJ e ON e.objeto = 'INSTRUM' AND e.elemento = a.instrumento"));
  q.SQL.Add(QStringLiteral("       AND e.codigo_clasif = :Clasificacion"));
  q.SQL.Add(QStringLiteral(" WHERE a.fecha_cierre = :Fecha2 AND a.empresa = :Empresa2") +
            Condicion_Cartera(QStringLiteral("a.cartera"), bConsolida, QStringLiteral("2")));
  // The builder detects changes of portfolio, currency and account by comparing neighbouring rows,
  // so this order is required. Where an engine places the null start dates does not matter: the
  // account line is added on the account's first row, whichever kind it is.
  q.SQL.Add(QStringLiteral(" ORDER BY cartera, moneda_cta, banco, cta_cte, fecha_inicio"));
  // Filler for the account half, which has no instrument; the trim on reading turns it into an
  // empty text.
  q.ParamByName(QStringLiteral("Blancos")).AsString(QString(30, QLatin1Char(' ')));
  for (const char* n : {"1", "2"}) {
    q.ParamByName(QStringLiteral("Empresa") + QLatin1String(n)).AsString(sempresa_usuario);
    q.ParamByName(QStringLiteral("Fecha") + QLatin1String(n)).AsDateTime(dFecha);
    if (bConsolida)
      q.ParamByName(QStringLiteral("Pid") + QLatin1String(n)).AsInteger(iClave_Ejecucion);
    else
      q.ParamByName(QStringLiteral("Cartera") + QLatin1String(n)).AsString(sCartera.trimmed());
  }
  q.ParamByName(QStringLiteral("Clasificacion")).AsString(sClasificacion.trimmed());
  q.Open();
  std::vector<TFila_Origen> filas;
  filas.reserve(q.RecordCount());
  for (q.First(); !q.Eof(); q.Next()) {
    TFila_Origen f;
    f.Moneda = q.FieldByName(QStringLiteral("moneda_cta")).AsString().trimmed();
    f.Banco = q.FieldByName(QStringLiteral("banco")).AsString().trimmed();
    f.Cuenta = q.FieldByName(QStringLiteral("cta_cte")).AsString().trimmed();
    f.Cartera = q.FieldByName(QStringLiteral("cartera")).AsString().trimmed();
    f.Fecha_Inicio = q.FieldByName(QStringLiteral("fecha_inicio")).AsDateTime();
    f.Nemotecnico = q.FieldByName(QStringLiteral("nemotecnico")).AsString().trimmed();
    f.Depositos = q.FieldByName(QStringLiteral("depositos")).AsFloat();
    f.Tasa = q.FieldByName(QStringLiteral("tasa")).AsFloat();
    f.Fecha_Vencimiento = q.FieldByName(QStringLiteral("fecha_vencimiento")).AsDateTime();
    f.Valor_Hoy = q.FieldByName(QStringLiteral("valor_hoy")).AsFloat();
    filas.push_back(std::move(f));
  }
  return filas;
}

}  // namespace

// Adds up the balances stored for one account on one date, within a single portfolio. The match is
// by equality on all six values, so dFecha must carry no time of day if the stored dates have
// none.
double Saldo_Cuenta_Caja(const QString& sEmpresa, const QString& sCartera, const QString& sMoneda,
                         const QString& sCuenta, const QString& sBanco, TFecha dFecha) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT SUM(saldo) AS saldo FROM KX_RES_SALDO_CAJA"));
  q.SQL.Add(QStringLiteral(" WHERE empresa = :Empresa AND cartera = :Cartera AND fecha_saldo = :Fecha"));
  q.SQL.Add(QStringLiteral("   AND moneda = :Moneda AND banco = :Banco AND cta_cte = :Cuenta"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Cartera")).AsString(sCartera);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda);
  q.ParamByName(QStringLiteral("Banco")).AsString(sBanco);
  q.ParamByName(QStringLiteral("Cuenta")).AsString(sCuenta);
  q.Open();
  // A null sum (no row) reads as 0.
  return q.Eof() ? 0.0 : q.FieldByName(QStringLiteral("saldo")).AsFloat();
}

// Creates the fields in kCampos order, which is what lets the builder address them by the enum.
// The table is only named here; it is published on the first Abre_Consulta.
TSaldo_Caja_Consolidado::TSaldo_Caja_Consolidado() {
  T_Saldo_Caja.setObjectName(QStringLiteral("T_Saldo_Caja"));
  for (const auto& c : kCampos) T_Saldo_Caja.Agrega_Campo(QLatin1String(c.nombre), c.tipo, c.tamano);
  // One name per object, so two open screens never share a published table.
  sTabla_ = QStringLiteral("T_Saldo_Caja_%1").arg(quintptr(this), 0, 16);
}

// The registration holds the address of T_Saldo_Caja, so it is withdrawn before the member goes
// away. The pointer check covers a data module that is no longer there.
TSaldo_Caja_Consolidado::~TSaldo_Caja_Consolidado() {
  if (publicada_ && dmBaseDatos) dmBaseDatos->Retira_Tabla_Local(sTabla_);
}

// The classification of the last accepted request, to be offered again; empty when none has been
// stored.
QString TSaldo_Caja_Consolidado::Clasificacion_Guardada() {
  QString sValor;
  bool bEncontrado = false;
  Leer_Parametro_Proceso(kProceso, kParametro, sValor, bEncontrado);
  return bEncontrado ? sValor.trimmed() : QString();
}

// Shows the box, records the field for the focus and returns false, so that Verifica can refuse in
// a single return. A bad date gives a warning, the other fields an error.
bool TSaldo_Caja_Consolidado::Refusa(const QString& sMensaje, const QString& sCaption, TCampo_Saldo_Consolidado campo) {
  foco_ = campo;
  Mensaje_Opciones(sMensaje, sCaption,
                   campo == TCampo_Saldo_Consolidado::Fecha ? TTipoDialogo::Advertencia : TTipoDialogo::Error,
                   {TBoton::Aceptar});
  return false;
}

// Checks portfolio, date and classification in that order and stops at the first refusal, so the
// user sees one box at a time. The portfolio is required even when bConsolida makes the query use
// the selected ones instead. fecha_ changes only when all three pass; after a refusal it keeps its
// former value.
bool TSaldo_Caja_Consolidado::Verifica(const TCampos_Saldo_Consolidado& c) {
  foco_ = TCampo_Saldo_Consolidado::Ninguno;
  if (c.sCartera.trimmed().isEmpty())
    return Refusa(QStringLiteral("Debe Ingresar Cartera "), kCaption, TCampo_Saldo_Consolidado::Cartera);
  bool bOk = false;
  const TFecha dFecha = TFecha::Desde_Texto(c.sFecha.trimmed(), &bOk);
  if (!bOk)
    return Refusa(QStringLiteral("Fecha Inicial no valida"), QStringLiteral("Determinación de Vencimientos"),
                  TCampo_Saldo_Consolidado::Fecha);
  if (c.sClasificacion.trimmed().isEmpty())
    return Refusa(QStringLiteral("Debe Ingresar Tipo Clasificacion Instrumento "), kCaption,
                  TCampo_Saldo_Consolidado::Clasificacion);
  fecha_ = dFecha.Solo_Fecha();
  return true;
}

// Returns false for a build already under way, a refused field or a database error, the last two
// after their box. A true result means T_Saldo_Caja holds the new report.
bool TSaldo_Caja_Consolidado::Prepara(const TCampos_Saldo_Consolidado& c) {
  // A click that arrives while the rows are being built (the loop runs between rows) is ignored.
  if (en_proceso_) return false;
  if (!Verifica(c)) return false;
  try {
    // Stored before the build, so the choice is not lost if the build then fails.
    Graba_Parametro_Proceso(kProceso, kParametro, c.sClasificacion.trimmed());
    Arma_Saldo_Caja_Consolidado(c.sCartera, c.bConsolida, fecha_, c.sClasificacion);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  return true;
}

// Walks the sorted rows once, opening a heading when a key changes and looking one row ahead to
// see which totals to close. Database errors are left to the caller.
void TSaldo_Caja_Consolidado::Arma_Saldo_Caja_Consolidado(const QString& sCartera, bool bConsolida, TFecha dFecha,
                                                          const QString& sClasificacion) {
  // Clears en_proceso_ on the way out even when a query throws; otherwise Prepara would refuse
  // each later request.
  struct TMarca {
    bool& b;
    explicit TMarca(bool& v) : b(v) { b = true; }
    ~TMarca() { b = false; }
  } marca(en_proceso_);
  // Emptied before the read, so a failed query leaves an empty table and not the previous report.
  T_Saldo_Caja.EmptyTable();
  const std::vector<TFila_Origen> filas = Lee_Origen(sCartera, bConsolida, dFecha, sClasificacion);
  T_Saldo_Caja.Reserva(int(filas.size()) * 2 + 8);

  // Numbers the lines from 1, blank ones included. Abre_Consulta sorts by this number, which is
  // what keeps headings, deposits and totals in the order built here.
  int iItem = 1;
  // A row with its number and description; a blank row has neither description nor amounts.
  const auto agrega = [&](const QString& sDescripcion, bool bBlanco = false) {
    T_Saldo_Caja.Append();
    const int f = T_Saldo_Caja.RecordCount() - 1;
    T_Saldo_Caja.Asigna(f, cItem, iItem++);
    if (!bBlanco) T_Saldo_Caja.Asigna(f, cDescripcion, sDescripcion);
    return f;
  };
  const auto fecha = [](TFecha d) { return d.A_QDateTime_Sin_Zona(); };

  QString sCartera_Act, sMoneda_Act, sBanco_Act, sCuenta_Act;
  // Sums of the open account (_Cta) and of the open currency within its portfolio (_Mon). Each set
  // goes back to zero when its level closes.
  double fValor_Hoy_Cta = 0, fSaldo_Cta = 0;
  double fDepositos_Mon = 0, fTasa_Mon = 0, fValor_Hoy_Mon = 0, fDisponible_Mon = 0;
  for (size_t i = 0; i < filas.size(); ++i) {
    const TFila_Origen& r = filas[i];
    // A new portfolio gets a heading and a blank line. Clearing the three keys forces a fresh
    // account line even if this portfolio begins with the account that ended the last one.
    if (r.Cartera != sCartera_Act) {
      agrega(r.Cartera);
      agrega(QString(), true);
      sCartera_Act = r.Cartera;
      sBanco_Act.clear();
      sCuenta_Act.clear();
      sMoneda_Act.clear();
    }
    // Takes effect only after a portfolio change, which cleared the key; between currencies of the
    // same portfolio the closing step below has already moved it on.
    if (r.Moneda != sMoneda_Act) sMoneda_Act = r.Moneda;
    // Currency is not compared here because closing a currency clears both keys, so an account
    // number that recurs in another currency still gets its own line and balance.
    if (r.Banco != sBanco_Act || r.Cuenta != sCuenta_Act) {
      fSaldo_Cta = Saldo_Cuenta_Caja(sempresa_usuario, r.Cartera, r.Moneda, r.Cuenta, r.Banco, dFecha);
      const int f = agrega(r.Banco + QLatin1Char(' ') + r.Cuenta);
      T_Saldo_Caja.Asigna(f, cSaldo, fSaldo_Cta);
      sBanco_Act = r.Banco;
      sCuenta_Act = r.Cuenta;
    }
    if (!r.Fecha_Inicio.Es_Nula()) {
      const int f = agrega(QStringLiteral("    ") + r.Nemotecnico);
      T_Saldo_Caja.Asigna(f, cFecha_Inicio, fecha(r.Fecha_Inicio));
      T_Saldo_Caja.Asigna(f, cDepositos, r.Depositos);
      T_Saldo_Caja.Asigna(f, cTasa, r.Tasa);
      if (!r.Fecha_Vencimiento.Es_Nula()) T_Saldo_Caja.Asigna(f, cFecha_Vencimiento, fecha(r.Fecha_Vencimiento));
      T_Saldo_Caja.Asigna(f, cValor_Hoy, r.Valor_Hoy);
      fDepositos_Mon += r.Depositos;
      // Weighted by amount, to be divided by the deposits when the currency closes: 100 at 5 and
      // 300 at 3 add up to 1400, and 1400 / 400 gives 3.5, where a plain mean would give 4.
      fTasa_Mon += r.Depositos * r.Tasa;
      fValor_Hoy_Mon += r.Valor_Hoy;
      fValor_Hoy_Cta += r.Valor_Hoy;
    }
    // The next row decides what closes. A new portfolio closes the account and the currency
    // totals too, even when it starts with the same account or currency.
    const TFila_Origen* sig = i + 1 < filas.size() ? &filas[i + 1] : nullptr;
    // Also true on the last row, so that everything open is closed. It must come first in the two
    // conditions below: its short circuit is what keeps a null sig from being read.
    const bool bOtra_Cartera = !sig || sig->Cartera != sCartera_Act;
    if (bOtra_Cartera || sig->Moneda != sMoneda_Act || sig->Banco != sBanco_Act || sig->Cuenta != sCuenta_Act) {
      // Available is the account's balance plus today's value of its deposits: a balance of 500
      // with deposits worth 1000 and 250 gives 1750. It is written on the account's last line,
      // which is the account line itself when there are no deposits.
      const double fDisponible = fValor_Hoy_Cta + fSaldo_Cta;
      fDisponible_Mon += fDisponible;
      T_Saldo_Caja.Asigna(T_Saldo_Caja.RecordCount() - 1, cSaldo_Disponible, fDisponible);
      fValor_Hoy_Cta = 0;
      fSaldo_Cta = 0;
    }
    // Runs after the account has closed, since fDisponible_Mon must already include that last
    // account. The balance column stays empty on the total line; balances enter it only through
    // the available amount.
    if (bOtra_Cartera || sig->Moneda != sMoneda_Act) {
      const int f = agrega(QStringLiteral("Totales ") + sMoneda_Act);
      T_Saldo_Caja.Asigna(f, cDepositos, fDepositos_Mon);
      T_Saldo_Caja.Asigna(f, cTasa, Divide(fTasa_Mon, fDepositos_Mon));
      T_Saldo_Caja.Asigna(f, cValor_Hoy, fValor_Hoy_Mon);
      T_Saldo_Caja.Asigna(f, cSaldo_Disponible, fDisponible_Mon);
      // Moves to the next row's currency once the label above has used the old one.
      sMoneda_Act = sig ? sig->Moneda : QString();
      agrega(QString(), true);
      // The next currency's first account always gets its own row.
      sBanco_Act.clear();
      sCuenta_Act.clear();
      fDepositos_Mon = fTasa_Mon = fValor_Hoy_Mon = fDisponible_Mon = 0;
    }
    // The source rows are already in memory and the balance query has ended, so no query of this
    // build is open while the message loop runs.
    if (Bombea) Bombea();
  }
  T_Saldo_Caja.First();
}

// Opens q over the finished report; q must belong to the local connection, where the table is
// registered. Registration happens once per object, and publicada_ is set only on success, so a
// failed attempt is tried again next time and the destructor does not withdraw a table that was
// never registered. Throws EErrorBaseDatos with the registration's message.
void TSaldo_Caja_Consolidado::Abre_Consulta(TQuery& q) {
  if (!publicada_) {
    QString sError;
    if (!Instancia(dmBaseDatos).Registra_Tabla_Local(sTabla_, &T_Saldo_Caja, &sError)) throw EErrorBaseDatos(sError);
    publicada_ = true;
  }
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT item, descripcion, saldo, fecha_inicio, depositos, tasa, fecha_vencimiento,"));
  q.SQL.Add(QStringLiteral("       valor_hoy, saldo_disponible"));
  q.SQL.Add(QStringLiteral("  FROM ") + sTabla_ + QStringLiteral(" ORDER BY item"));
  q.Open();
}

// Column definitions for the export, in the same order as the SELECT of Abre_Consulta.
std::vector<TDefCampo> TSaldo_Caja_Consolidado::Columnas() {
  std::vector<TDefCampo> c;
  for (const auto& k : kCampos) {
    TDefCampo d;
    d.Nombre = QLatin1String(k.nombre);
    d.Tipo = k.tipo;
    d.Tamano = k.tamano;
    c.push_back(d);
  }
  return c;
}

// The result speaks for the preparation alone: Exporta_Excel shows its own database error and
// returns nothing.
bool TSaldo_Caja_Consolidado::Genera_Excel(const TCampos_Saldo_Consolidado& c) {
  if (!Prepara(c)) return false;
  Exporta_Excel(c.sFecha);
  return true;
}

// Exports what T_Saldo_Caja holds at the moment, so Prepara must have succeeded first. sFecha goes
// into the title as typed and selects no rows.
void TSaldo_Caja_Consolidado::Exporta_Excel(const QString& sFecha) {
  TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
  try {
    Abre_Consulta(q);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return;
  }
  Exporta_Query_Libro_Excel(q, Columnas(), QStringLiteral("Informe Saldo de Caja Consolidado  al ") + sFecha);
  q.Close();
}
