#include "Saldo_Caja.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Carteras_Consolidado.h"
#include "Cierres.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Error_Base_Datos.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"
#include "Sentencia_Lote.h"
#include "Tabla_Memoria.h"
#include "Transaccion.h"

namespace {

// A text without its trailing blanks, as the engine's text columns compare it.
QString Sin_Blancos_Finales(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
  return n == s.size() ? s : s.left(n);
}

}  // namespace

// The statements a run sends every day, each prepared on its first day and kept for the next.
class TSentencias_Dia {
 public:
  TQuery& De(const QString& sql) {
    std::unique_ptr<TQuery>& q = sentencias_[sql];
    if (!q) {
      q = std::make_unique<TQuery>();
      q->SQL.Add(sql);
    }
    return *q;
  }

 private:
  std::unordered_map<QString, std::unique_ptr<TQuery>> sentencias_;
};

// The accounts of the window's flows up to the end of a day (company, portfolio, bank and account
// as the flows hold them), kept by a run from one day to the next while the database does not
// change: a day adds those of its own flows. They compare as the flows' columns do: a text with
// trailing blanks is the text without them.
class TCuentas_Flujos {
 public:
  bool bLeidas = false;  // false: read again from the window's start
  std::vector<std::array<QVariant, 4>> filas;
  TSentencia_Lote sentencia;
  // Adds the rows of q not there yet (each value's type and text tell them apart; the first
  // spelling of a text is kept).
  void Agrega(TSentencia_Lote& q) {
    for (q.Abre(); q.Siguiente();) {
      std::array<QVariant, 4> f;
      QString clave;
      for (int c = 0; c < 4; ++c) {
        f[c] = q.Valor(c);
        const int tipo = f[c].isNull() ? -1 : f[c].typeId();
        clave += QString::number(tipo) + QChar(1) +
                 (tipo == QMetaType::Double    ? QString::number(f[c].toDouble(), 'g', 17)
                  : tipo == QMetaType::QString ? Sin_Blancos_Finales(f[c].toString())
                                               : f[c].toString()) +
                 QChar(2);
      }
      if (!vistas_.contains(clave)) {
        vistas_.insert(clave);
        filas.push_back(std::move(f));
      }
    }
  }
  void Limpia() {
    filas.clear();
    vistas_.clear();
    bLeidas = false;
  }

 private:
  QSet<QString> vistas_;
};

QString Condicion_Cuenta_Vigente(const QString& empresa, const QString& banco, const QString& cuenta) {
  return QStringLiteral(
             "c.Codigo_Identidad = %1 AND c.Tipo_Cuenta = 'BCO' AND c.Identidad_cta = %2"
             " AND c.Nro_Cuenta = %3 AND c.Fecha_Desde = (SELECT MAX(x.Fecha_Desde) FROM KX_SYS_ID_CTA x"
             " WHERE x.Codigo_Identidad = c.Codigo_Identidad AND x.Tipo_Cuenta = 'BCO'"
             " AND x.Identidad_cta = c.Identidad_cta AND x.Nro_Cuenta = c.Nro_Cuenta AND x.Fecha_Desde < :Dia_Sig"
             " AND (x.Fecha_Hasta IS NULL OR x.Fecha_Hasta >= :Dia)) AND (c.Fecha_Hasta IS NULL OR c.Fecha_Hasta >= "
             ":Dia)")
      .arg(empresa, banco, cuenta);
}

QString Cuenta_Vigente(const QString& empresa, const QString& banco, const QString& cuenta, bool bExterna) {
  return (bExterna ? QStringLiteral(" LEFT JOIN") : QStringLiteral(" JOIN")) + QStringLiteral(" KX_SYS_ID_CTA c ON ") +
         Condicion_Cuenta_Vigente(empresa, banco, cuenta);
}

QString Condicion_Seleccionada(const QString& empresa, const QString& cartera) {
  return empresa + QStringLiteral(" IN (SELECT s.empresa FROM KX_SYS_PARAM_EMPRESA s WHERE s.pid = :Pid) AND ") +
         cartera + QStringLiteral(" IN (SELECT s.cartera FROM KX_SYS_PARAM_EMPRESA s WHERE s.pid = :Pid)");
}

namespace {

const QString kBlancos_30 = QString(30, QLatin1Char(' '));
// Flows without a bank.
const QString kSin_Banco = QStringLiteral("(e.CODIGO_BANCO IS NULL OR e.CODIGO_BANCO = ' ')");

QString Corta_99(const QString& s) { return s.left(99); }

// ---- The selections' statements, one sub-select per kind of line ----

enum class TFuente { Flujo, Tesoreria, Interbanc_Origen, Interbanc_Destino, Saldo_Inicial };
enum class TEstado { Pendiente, Liquidado, Ninguno };
enum TMonto { CxC = 0, CxP, CxC_Liq, CxP_Liq, Mov_Tes, Mov_Inter };

// What a flow row is, as bits computed by the statement once per row (Marcas_Flujo); each kind of
// flow line names the marks it needs and those it must not have.
enum TMarca : unsigned {
  M_Vcto = 1u << 0,
  M_Venta = 1u << 1,
  M_Compra = 1u << 2,
  M_Spot = 1u << 3,
  M_Div = 1u << 4,
  M_Comp = 1u << 5,
  M_Ingreso = 1u << 6,
  M_Egreso = 1u << 7,
  M_Forward = 1u << 8,      // the originating operation's transaction implies "FORWARD"
  M_Pendiente = 1u << 9,    // not paid by the end of the day
  M_Sin_Pago = 1u << 10,    // nothing of it paid
  M_Con_Cuenta = 1u << 11,  // bank and account not blank
};

struct TOrigen {
  int fila;
  TFuente fuente;
  unsigned requiere;  // flows: the marks it must have
  unsigned excluye;   // flows: the marks it must not have
  TEstado estado;
  bool vencimiento = false;  // label "VENCIMIENTO", the originating operation's transaction, folio, item
  bool nemotecnico = false;  // the flow's own code
  TMonto monto = CxC;
  int signo = 1;
  bool cuenta_no_blanca = false;  // settled maturities: bank and account <> ' '
  bool apertura = false;          // treasury openings: from the opening date itself, "S" openings only
  QString filtro = {};            // treasury movements: their condition
  // Purchases: an inflow (the currency a currency purchase receives) counts against the payable,
  // as a sale's outflow counts against its receivable.
  bool ingreso_resta = false;
};

QString Implica(const QString& columna, const char* implicancia) {
  return columna + QStringLiteral(" IN (SELECT Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC WHERE Implicancia = '") +
         QLatin1String(implicancia) + QStringLiteral("')");
}

// The marks that the row's own values give, as one column of the statement.
QString Marcas_Flujo() {
  const struct {
    TMarca marca;
    const char* condicion;
  } marcas[] = {
      {M_Ingreso, "e.TIPO_MOVIMIENTO = 'I'"},
      {M_Egreso, "e.TIPO_MOVIMIENTO = 'E'"},
      {M_Pendiente, "(e.Fecha_Pago IS NULL OR e.Fecha_Pago >= :Dia_Sig)"},
      {M_Sin_Pago, "e.MONTO_MC_PAGADO = 0"},
      {M_Con_Cuenta, "e.CODIGO_BANCO <> ' ' AND e.CUENTA_BANCO <> ' '"},
  };
  QStringList v;
  for (const auto& m : marcas)
    v << QStringLiteral("CASE WHEN ") + QLatin1String(m.condicion) + QStringLiteral(" THEN ") +
             QString::number(m.marca) + QStringLiteral(" ELSE 0 END");
  return v.join(QStringLiteral(" + "));
}

// The run's lists of the transactions, read once per run: the marks of a flow's transaction and
// of its originating one ("FORWARD"), and the transactions' descriptions.
class TListas_Transaccion {
 public:
  void Lee() {
    marcas_.clear();
    forward_.clear();
    descripciones_.clear();
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "SELECT Codigo_Transaccion, Implicancia FROM KX_SYS_TRAN_IMPLIC WHERE Implicancia IN ('VENTA', 'COMPRA', "
        "'SPOT', 'FORWARD')"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const QString t = q.Fields(0).AsString();
      const QString i = q.Fields(1).AsString();
      if (i == QLatin1String("FORWARD"))
        forward_.insert(t);
      else
        marcas_[t] |= i == QLatin1String("VENTA") ? M_Venta : i == QLatin1String("COMPRA") ? M_Compra : M_Spot;
    }
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("SELECT Codigo_Transaccion, Descripcion FROM KX_SYS_TRANSACCION"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) descripciones_.insert(q.Fields(0).AsString(), q.Fields(1).AsString());
  }
  unsigned Marcas(const QString& transaccion, const QString& transaccion_omd) const {
    unsigned m = marcas_.value(transaccion, 0);
    if (transaccion == QLatin1String("VCTO")) m |= M_Vcto;
    if (transaccion == QLatin1String("DIVIDENDO") || transaccion == QLatin1String("MOVNAV")) m |= M_Div;
    if (transaccion == QLatin1String("COMP")) m |= M_Comp;
    // No originating transaction implies nothing.
    if (!transaccion_omd.isNull() && forward_.contains(transaccion_omd)) m |= M_Forward;
    return m;
  }
  QString Descripcion(const QString& transaccion) const { return descripciones_.value(transaccion); }

 private:
  QHash<QString, unsigned> marcas_;
  QSet<QString> forward_;
  QHash<QString, QString> descripciones_;
};

const std::vector<TOrigen>& Origenes() {
  static const std::vector<TOrigen> o = [] {
    const auto F = TFuente::Flujo;
    const auto P = TEstado::Pendiente;
    const auto L = TEstado::Liquidado;
    const auto T = TFuente::Tesoreria;
    const auto N = TEstado::Ninguno;
    std::vector<TOrigen> v = {
        {1, F, M_Vcto | M_Ingreso, 0, P, true, false, CxC},
        {2, F, M_Vcto | M_Egreso, 0, P, true, false, CxP},
        {3, F, M_Venta | M_Ingreso, 0, P, false, false, CxC},
        {4, F, M_Venta | M_Egreso, 0, P, false, false, CxC, -1},
        {5, F, M_Div, 0, P, false, true, CxC},
        {6, F, M_Compra, 0, P, false, false, CxP, 1, false, false, {}, true},
        {7, F, M_Spot | M_Ingreso, 0, P, false, false, CxC},
        {8, F, M_Spot | M_Egreso, 0, P, false, false, CxP},
        {9, F, M_Comp | M_Ingreso, 0, P, false, false, CxC},
        {10, F, M_Comp | M_Egreso, 0, P, false, false, CxP},
        {11, F, M_Vcto | M_Ingreso, M_Forward, L, true, false, CxC_Liq, 1, true},
        {12, F, M_Vcto | M_Egreso, M_Forward, L, true, false, CxP_Liq, 1, true},
        {13, F, M_Vcto | M_Forward | M_Ingreso, 0, L, true, false, CxC_Liq, 1, true},
        {14, F, M_Vcto | M_Forward | M_Egreso, 0, L, true, false, CxP_Liq, 1, true},
        {15, F, M_Venta | M_Ingreso, 0, L, false, false, CxC_Liq},
        {16, F, M_Venta | M_Egreso, 0, L, false, false, CxC_Liq, -1},
        {17, F, M_Div, 0, L, false, true, CxC_Liq},
        {18, F, M_Compra, 0, L, false, false, CxP_Liq, 1, false, false, {}, true},
        {19, T, 0, 0, N, false, false, Mov_Tes, 1, false, false, QStringLiteral("m.Tipo_Movimiento IN ('I', 'IE')")},
        {20, T, 0, 0, N, false, false, Mov_Tes, -1, false, false, QStringLiteral("m.Tipo_Movimiento IN ('E', 'EE')")},
        {21, TFuente::Interbanc_Origen, 0, 0, N, false, false, Mov_Inter, -1},
        {22, TFuente::Interbanc_Destino, 0, 0, N, false, false, Mov_Inter},
        {23, F, M_Spot | M_Ingreso, 0, L, false, false, CxC_Liq},
        {24, F, M_Spot | M_Egreso, 0, L, false, false, CxP_Liq},
        {25, F, M_Comp | M_Ingreso, 0, L, false, false, CxC_Liq},
        {26, F, M_Comp | M_Egreso, 0, L, false, false, CxP_Liq},
        {27, T, 0, 0, N, false, false, Mov_Tes, 1, false, true, QStringLiteral("m.Motivo_Operacion = 'APERTURA'")},
        {28, TFuente::Saldo_Inicial, 0, 0, N, false, false, Mov_Tes},
    };
    return v;
  }();
  return o;
}

// The columns a sub-select gives, in the order of the union.
struct TColumnas {
  QString empresa, cartera, fecha, etiqueta, transaccion, folio, nota, item, nemotecnico, moneda, banco, cuenta;
  QString monto;  // the summed amount expression
  // Those that vary within the source rows (grouped); literals are not.
  QStringList agrupa;
};

QString Montos(const TOrigen& o, const QString& monto) {
  QStringList m;
  for (int i = 0; i <= Mov_Inter; ++i)
    m << (i == o.monto ? (o.signo < 0 ? QStringLiteral("-SUM(") : QStringLiteral("SUM(")) + monto + QStringLiteral(")")
                       : QStringLiteral("0"));
  static const char* nombres[] = {"cuentas_por_cobrar",    "cuentas_por_pagar", "cuentas_por_cobrar_liq",
                                  "cuentas_por_pagar_liq", "mov_tesoreria",     "mov_Interbancario"};
  for (int i = 0; i < m.size(); ++i) m[i] += QStringLiteral(" AS ") + QLatin1String(nombres[i]);
  return m.join(QStringLiteral(", "));
}

QString Tesoreria_Valida() {
  return QStringLiteral(
      " AND m.Folio_Preimpreso IS NOT NULL AND m.Folio_Preimpreso <> ' ' AND NOT EXISTS (SELECT 1 FROM "
      "KX_CTR_ANULACION n WHERE n.Empresa = m.Empresa AND n.Transaccion = m.Transaccion AND n.Folio = "
      "m.Folio_Interno)");
}

// One sub-select; con_cuenta: the first selection (lines of accounts with an opening).
QString Sub_Seleccion(const TOrigen& o, bool con_cuenta) {
  const TDialectoSQL& d = Dialecto();
  TColumnas c;
  QString desde, donde;
  const QString nota_vacia = QStringLiteral("'") + kBlancos_30 + QStringLiteral("'");
  switch (o.fuente) {
    case TFuente::Flujo: return {};  // read by Exploracion_Flujos
    case TFuente::Tesoreria:
      c.empresa = QStringLiteral("m.Empresa");
      c.cartera = QStringLiteral("m.Cartera");
      c.fecha = QStringLiteral("m.Fecha_Movimiento");
      c.etiqueta = QStringLiteral("COALESCE(m.Motivo_Operacion, '')");
      c.transaccion = QStringLiteral("m.Transaccion");
      c.folio = QStringLiteral("m.Folio_Interno");
      c.item = QStringLiteral("0");
      c.nota = o.apertura ? QStringLiteral("'") + QStringLiteral("APERTURA").leftJustified(30) + QStringLiteral("'")
                          : nota_vacia;
      c.nemotecnico = nota_vacia;
      c.moneda = QStringLiteral("m.Moneda_Movimiento");
      c.banco = QStringLiteral("d.Banco");
      c.cuenta = QStringLiteral("d.Cta_Cte");
      c.monto = QStringLiteral("d.Monto");
      c.agrupa = {
          QStringLiteral("m.Empresa"),           QStringLiteral("m.Cartera"),     c.fecha,
          QStringLiteral("m.Motivo_Operacion"),  QStringLiteral("m.Transaccion"), QStringLiteral("m.Folio_Interno"),
          QStringLiteral("m.Moneda_Movimiento"), QStringLiteral("d.Banco"),       QStringLiteral("d.Cta_Cte")};
      desde = QStringLiteral(
          "KX_TES_TRANSACC m JOIN KX_TES_TRAN_DET_CTA d ON d.Empresa = m.Empresa AND d.Transaccion = m.Transaccion"
          " AND d.Folio_Interno = m.Folio_Interno");
      donde = o.filtro + Tesoreria_Valida();
      break;
    case TFuente::Interbanc_Origen:
    case TFuente::Interbanc_Destino: {
      const bool origen = o.fuente == TFuente::Interbanc_Origen;
      c.empresa = QStringLiteral("b.Empresa");
      c.cartera = origen ? QStringLiteral("b.Cartera") : QStringLiteral("b.Cartera_Destino");
      c.fecha = QStringLiteral("b.Fecha_Cierre");
      c.etiqueta = QStringLiteral("'MOVIMIENTO INTERBACARIO '");
      c.transaccion = QStringLiteral("'INTERBANC '");
      c.folio = QStringLiteral("b.Folio_Interno");
      c.item = QStringLiteral("ROW_NUMBER() OVER (ORDER BY b.Folio_Interno)");
      c.nota = QStringLiteral("b.Nota");
      c.nemotecnico = nota_vacia;
      c.moneda = origen ? QStringLiteral("b.Moneda_Origen") : QStringLiteral("b.Moneda_Destino");
      c.banco = origen ? QStringLiteral("b.Banco_Origen") : QStringLiteral("b.Banco_Destino");
      c.cuenta = origen ? QStringLiteral("b.Cta_Cte_Origen") : QStringLiteral("b.Cta_Cte_Destino");
      c.monto = origen ? QStringLiteral("b.Monto_Origen") : QStringLiteral("b.Monto_Destino");
      c.agrupa = {QStringLiteral("b.Empresa"), c.cartera, c.fecha, QStringLiteral("b.Folio_Interno"),
                  QStringLiteral("b.Nota"),    c.moneda,  c.banco, c.cuenta};
      desde = QStringLiteral("KX_TES_TRAN_INTERBANC b");
      donde = QStringLiteral("1 = 1");
      break;
    }
    case TFuente::Saldo_Inicial:
      c.empresa = QStringLiteral("g.EMPRESA");
      c.cartera = QStringLiteral("g.CARTERA");
      c.fecha = QStringLiteral("g.FECHA_SALDO");
      c.etiqueta = QStringLiteral("'SALDO INICIAL'");
      c.transaccion = QStringLiteral("' '");
      c.folio = QStringLiteral("' '");
      c.item = QStringLiteral("0");
      c.nota = QStringLiteral("'SALDO INICIAL'");
      c.nemotecnico = QStringLiteral("' '");
      c.moneda = QStringLiteral("g.MONEDA");
      c.banco = QStringLiteral("g.BANCO");
      c.cuenta = QStringLiteral("g.CTA_CTE");
      c.monto = QStringLiteral("g.SALDO");
      c.agrupa = {QStringLiteral("g.EMPRESA"), QStringLiteral("g.CARTERA"), QStringLiteral("g.FECHA_SALDO"),
                  QStringLiteral("g.MONEDA"),  QStringLiteral("g.BANCO"),   QStringLiteral("g.CTA_CTE")};
      desde = QStringLiteral("KX_RES_SALDO_CAJA g");
      donde = QStringLiteral("1 = 1");
      break;
  }

  QString sql = QStringLiteral("SELECT ") + c.empresa + QStringLiteral(" AS empresa, ") + c.cartera +
                QStringLiteral(" AS cartera, ") + c.fecha + QStringLiteral(" AS fecha_mov, ") + c.etiqueta +
                QStringLiteral(" AS Movimiento, ") + c.transaccion + QStringLiteral(" AS transaccion, ") + c.folio +
                QStringLiteral(" AS folio_interno, ") + c.nota + QStringLiteral(" AS nota, ") + c.item +
                QStringLiteral(" AS item_omd, ") + c.nemotecnico + QStringLiteral(" AS nemotecnico, ") + c.moneda +
                QStringLiteral(" AS moneda, ") + c.banco + QStringLiteral(" AS banco, ") + c.cuenta +
                QStringLiteral(" AS cta_cte, ") + Montos(o, c.monto) + QStringLiteral(", ") + QString::number(o.fila) +
                QStringLiteral(" AS fila");
  if (con_cuenta) {
    // Driven by the run's openings (a handful of accounts), each account's lines found through the
    // account's index on its date; the account's currency read once per opening, not once per
    // line. The transfers have no index by account: their date range is walked once and each
    // finds its opening by key. CROSS JOIN keeps the order whatever the planner's statistics.
    const bool bRango_Primero = o.fuente == TFuente::Interbanc_Origen || o.fuente == TFuente::Interbanc_Destino;
    sql += QStringLiteral(", c.Moneda AS Moneda_Cuenta FROM ") +
           (bRango_Primero ? desde + QStringLiteral(" CROSS JOIN tmp_apertura_fecha a CROSS JOIN KX_SYS_ID_CTA c")
                           : QStringLiteral("tmp_apertura_fecha a CROSS JOIN KX_SYS_ID_CTA c CROSS JOIN ") + desde);
    donde =
        Condicion_Cuenta_Vigente(QStringLiteral("a.empresa"), QStringLiteral("a.banco"), QStringLiteral("a.cta_cte")) +
        QStringLiteral(" AND ") + donde;
    QString cond_apertura = QStringLiteral("a.fecha_apertura IS NOT NULL");
    if (o.apertura) cond_apertura += QStringLiteral(" AND a.apertura = 'S'");
    if (o.fuente == TFuente::Saldo_Inicial) cond_apertura += QStringLiteral(" AND a.apertura = 'N'");
    donde = QStringLiteral("a.pid = :Pid AND a.empresa = ") + c.empresa + QStringLiteral(" AND a.cartera = ") +
            c.cartera + QStringLiteral(" AND a.banco = ") + c.banco + QStringLiteral(" AND a.cta_cte = ") + c.cuenta +
            QStringLiteral(" AND ") + cond_apertura + QStringLiteral(" AND ") + donde;
    sql += QStringLiteral(" WHERE ") + donde;
    if (o.fuente == TFuente::Saldo_Inicial)
      sql += QStringLiteral(" AND g.FECHA_SALDO = a.fecha_apertura");
    else if (o.apertura)
      sql += QStringLiteral(" AND ") + c.fecha + QStringLiteral(" >= a.fecha_apertura AND ") + c.fecha +
             QStringLiteral(" < :Dia_Sig");
    else
      sql += QStringLiteral(" AND ") + c.fecha + QStringLiteral(" >= ") +
             d.Suma_Dias(QStringLiteral("a.fecha_apertura"), QStringLiteral("1")) + QStringLiteral(" AND ") + c.fecha +
             QStringLiteral(" < :Dia_Sig");
    c.agrupa << QStringLiteral("c.Moneda");
  } else {
    sql += QStringLiteral(" FROM ") + desde + QStringLiteral(" WHERE ") + donde + QStringLiteral(" AND (") +
           (o.fuente == TFuente::Interbanc_Origen    ? QStringLiteral("b.Banco_Origen")
            : o.fuente == TFuente::Interbanc_Destino ? QStringLiteral("b.Banco_Destino")
            : o.fuente == TFuente::Tesoreria         ? QStringLiteral("d.Banco")
                                                     : QStringLiteral("e.CODIGO_BANCO")) +
           QStringLiteral(" IS NULL OR ") +
           (o.fuente == TFuente::Interbanc_Origen    ? QStringLiteral("b.Banco_Origen")
            : o.fuente == TFuente::Interbanc_Destino ? QStringLiteral("b.Banco_Destino")
            : o.fuente == TFuente::Tesoreria         ? QStringLiteral("d.Banco")
                                                     : QStringLiteral("e.CODIGO_BANCO")) +
           QStringLiteral(" = ' ') AND ") + c.fecha + QStringLiteral(" >= :Desde AND ") + c.fecha +
           QStringLiteral(" < :Dia_Sig AND ") + Condicion_Seleccionada(c.empresa, c.cartera);
  }
  sql += QStringLiteral(" GROUP BY ") + c.agrupa.join(QStringLiteral(", "));
  return sql;
}

// The second selection has no spot, commitment, opening or stored-balance lines.
bool En_Segunda(const TOrigen& o) { return !((o.fila >= 7 && o.fila <= 10) || o.fila >= 23); }

// The treasury movements, transfers and openings of a selection; its flows come from
// Exploracion_Flujos.
QString Seleccion(bool con_cuenta) {
  QStringList partes;
  for (const TOrigen& o : Origenes())
    if (o.fuente != TFuente::Flujo && (con_cuenta || En_Segunda(o))) partes << Sub_Seleccion(o, con_cuenta);
  // The lines are put in date order in memory (TLineas_Leidas).
  return partes.join(QStringLiteral("\nUNION ALL\n"));
}

// A selection's flows, in one pass per state: with con_cuenta the opened accounts' flows from the
// day after the earliest opening (Cuentas_Abiertas gives each flow its account), else the flows
// without a bank from "Fecha Desde"; every row with its marks (Lee_Flujos gives it to every kind
// of line it is).
QString Exploracion_Flujos(bool con_cuenta, bool liquidado) {
  const QString fecha = liquidado ? QStringLiteral("e.Fecha_Pago") : QStringLiteral("e.Fecha_Mov");
  QString sql = QStringLiteral("SELECT e.Empresa, e.CARTERA, ") + fecha +
                QStringLiteral(", '', e.Transaccion, e.TRANSACCION_OMD, ") +
                Dialecto().Folio_Texto(QStringLiteral("e.FOLIO_INTERNO_OMD")) +
                QStringLiteral(
                    ", e.FOLIO_INTERNO, COALESCE(e.ITEM_OMD, 0), e.NEMOTECNICO, e.MONEDA_CARTERA, e.CODIGO_BANCO, "
                    "e.CUENTA_BANCO, ") +
                (liquidado ? QStringLiteral("e.MONTO_MC_PAGADO") : QStringLiteral("e.MONTO_MC_MOVIMIENTO")) +
                QStringLiteral(", ") + Marcas_Flujo();
  // The currency the paid MC is in and who wrote it (TMonedas_Flujo reads them).
  if (liquidado) sql += QStringLiteral(", e.MONEDA_MC_PAGADO, e.ORIGEN_PAGO");
  const QString transaccion = QStringLiteral(" KX_TES_EGRING e WHERE ");
  // The opened accounts' portfolios are walked once, from the earliest opening; each flow finds
  // its account in memory, by key: a walk per account would read a portfolio's flows once per
  // account, and a join per flow would look the account and its version up again for each one.
  if (con_cuenta)
    sql += QStringLiteral(
               " FROM KX_TES_EGRING e WHERE e.Empresa IN (SELECT w.empresa FROM tmp_apertura_fecha w WHERE w.pid = "
               ":Pid AND w.fecha_apertura IS NOT NULL) AND e.CARTERA IN (SELECT w.cartera FROM tmp_apertura_fecha w "
               "WHERE w.pid = :Pid AND w.fecha_apertura IS NOT NULL) AND ") +
           fecha + QStringLiteral(" >= (SELECT ") +
           Dialecto().Suma_Dias(QStringLiteral("MIN(w.fecha_apertura)"), QStringLiteral("1")) +
           QStringLiteral(
               " FROM tmp_apertura_fecha w WHERE w.pid = :Pid) AND e.CODIGO_BANCO IS NOT NULL AND e.CUENTA_BANCO IS "
               "NOT NULL");
  else
    sql += QStringLiteral(" FROM") + transaccion + kSin_Banco + QStringLiteral(" AND ") +
           Condicion_Seleccionada(QStringLiteral("e.Empresa"), QStringLiteral("e.CARTERA")) + QStringLiteral(" AND ") +
           fecha + QStringLiteral(" >= :Desde");
  return sql + QStringLiteral(" AND ") + fecha + QStringLiteral(" < :Dia_Sig AND ") +
         (liquidado ? QStringLiteral("e.Fecha_Pago IS NOT NULL AND e.MONTO_MC_PAGADO > 0")
                    : QStringLiteral("(e.Fecha_Pago IS NULL OR e.Fecha_Pago >= :Dia_Sig OR e.MONTO_MC_PAGADO = 0)"));
}

// Whether any day of the range can find flows in each scan that books often leave empty, as one
// row: the first selection's pending flows, the second's pending and settled ones. Each test
// holds every flow that scan takes on some day of the range: a flow pending at the end of a day
// it is due by is unpaid, or paid later than it is due; an opened account's flows start from
// the day after "Fecha Desde" or after an opening, the earliest a day before "Fecha Desde".
QString Flujos_Del_Rango() {
  const auto pendiente = [](const QString& a) {
    return QStringLiteral(" AND (%1.Fecha_Pago IS NULL OR %1.Fecha_Pago > %1.Fecha_Mov OR %1.MONTO_MC_PAGADO = 0)")
        .arg(a);
  };
  const auto sin_banco = [](const QString& a) {
    return QStringLiteral("(%1.CODIGO_BANCO IS NULL OR %1.CODIGO_BANCO = ' ') AND ").arg(a);
  };
  const auto existe = [](const QString& a, const QString& condicion) {
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM KX_TES_EGRING %1 WHERE ").arg(a) + condicion +
           QStringLiteral(") THEN 1 ELSE 0 END");
  };
  const auto seleccionada = [](const QString& a) {
    return Condicion_Seleccionada(a + QStringLiteral(".Empresa"), a + QStringLiteral(".CARTERA"));
  };
  return QStringLiteral("SELECT ") +
         existe(QStringLiteral("e"),
                seleccionada(QStringLiteral("e")) +
                    QStringLiteral(" AND e.Fecha_Mov >= :Desde_Ant AND e.Fecha_Mov < :Hasta_Sig "
                                   "AND e.CODIGO_BANCO IS NOT NULL AND e.CUENTA_BANCO IS NOT NULL") +
                    pendiente(QStringLiteral("e"))) +
         QStringLiteral(", ") +
         existe(QStringLiteral("f"), sin_banco(QStringLiteral("f")) + seleccionada(QStringLiteral("f")) +
                                         QStringLiteral(" AND f.Fecha_Mov >= :Desde AND f.Fecha_Mov < :Hasta_Sig") +
                                         pendiente(QStringLiteral("f"))) +
         QStringLiteral(", ") +
         existe(
             QStringLiteral("g"),
             sin_banco(QStringLiteral("g")) + seleccionada(QStringLiteral("g")) +
                 QStringLiteral(" AND g.Fecha_Pago >= :Desde AND g.Fecha_Pago < :Hasta_Sig AND g.MONTO_MC_PAGADO > 0"));
}

// The opened accounts of the day (with an opening date), each with the first date of its flows
// (the day after its opening) and its currency in force on the day; an account with no version in
// force is not there.
QString Cuentas_Abiertas() {
  return QStringLiteral("SELECT a.empresa, a.cartera, a.banco, a.cta_cte, ") +
         Dialecto().Suma_Dias(QStringLiteral("a.fecha_apertura"), QStringLiteral("1")) +
         QStringLiteral(", c.Moneda FROM tmp_apertura_fecha a CROSS JOIN KX_SYS_ID_CTA c WHERE ") +
         Condicion_Cuenta_Vigente(QStringLiteral("a.empresa"), QStringLiteral("a.banco"), QStringLiteral("a.cta_cte")) +
         QStringLiteral(" AND a.pid = :Pid AND a.fecha_apertura IS NOT NULL");
}

}  // namespace

QStringList Selecciones_Dia_Saldo_Caja() {
  QStringList s{Seleccion(true), Seleccion(false), Cuentas_Abiertas()};
  for (bool con_cuenta : {true, false})
    for (bool liquidado : {false, true}) s << Exploracion_Flujos(con_cuenta, liquidado);
  return s << Flujos_Del_Rango();
}

namespace {

// One line as selected.
struct TLinea {
  QString empresa, cartera;
  TFecha fecha;
  QString movimiento, transaccion, folio, nota;
  qint64 item = 0;
  QString nemotecnico, moneda, banco, cuenta;
  double montos[6] = {0, 0, 0, 0, 0, 0};
  QString moneda_cuenta;
  int fila = 0;  // the kind of line
  // Hash_Columnas, once computed (hash_leido): a line read keeps the columns it hashes.
  mutable size_t hash = 0;
  mutable bool hash_leido = false;
};

// Every column but the kind and the amounts.
bool Mismas_Columnas(const TLinea& a, const TLinea& b) {
  return a.fecha == b.fecha && a.item == b.item && a.folio == b.folio && a.transaccion == b.transaccion &&
         a.banco == b.banco && a.cuenta == b.cuenta && a.cartera == b.cartera && a.empresa == b.empresa &&
         a.movimiento == b.movimiento && a.nota == b.nota && a.nemotecnico == b.nemotecnico && a.moneda == b.moneda &&
         a.moneda_cuenta == b.moneda_cuenta;
}
// What makes two flow lines of one kind the same line: every column but the amounts.
bool Misma_Linea(const TLinea& a, const TLinea& b) { return a.fila == b.fila && Mismas_Columnas(a, b); }
size_t Hash_Columnas(const TLinea& l);
size_t Hash_Linea(const TLinea& l) { return qHashMulti(0, l.fila, Hash_Columnas(l)); }

// What makes two lines of any kinds one line of the selection: every column, the amounts too
// (a transaction of two kinds that gives the same line twice is one line).
bool Linea_Igual(const TLinea& a, const TLinea& b) {
  return Mismas_Columnas(a, b) && std::equal(std::begin(a.montos), std::end(a.montos), std::begin(b.montos));
}
size_t Hash_Columnas(const TLinea& l) {
  if (!l.hash_leido) {
    l.hash = qHashMulti(0, l.fecha.Dias(), l.item, l.folio, l.transaccion, l.banco, l.cuenta, l.cartera);
    l.hash_leido = true;
  }
  return l.hash;
}

// The positions of the lines, in a table open by hash: the first position of each line among
// those that Igual takes for one (a table of positions, with no allocation per line).
template <class THash, class TIgual>
class TPosiciones {
 public:
  TPosiciones(THash hash, TIgual igual) : hash_(hash), igual_(igual) {}
  void Limpia() {
    celdas_.clear();
    n_ = 0;
  }
  void Reserva(size_t n) {
    if (n * 2 > celdas_.size()) Crece(n * 2);
  }
  // The position of the first line equal to line i; i itself, now in the table, when it is the
  // first.
  size_t Inserta(size_t i) {
    if ((n_ + 1) * 2 > celdas_.size()) Crece(celdas_.size() * 2);
    const size_t mascara = celdas_.size() - 1;
    for (size_t c = hash_(i) & mascara;; c = (c + 1) & mascara) {
      if (celdas_[c] == 0) {
        celdas_[c] = i + 1;
        ++n_;
        return i;
      }
      if (igual_(celdas_[c] - 1, i)) return celdas_[c] - 1;
    }
  }

 private:
  void Crece(size_t minimo) {
    size_t n = 64;
    while (n < minimo) n *= 2;
    std::vector<size_t> anteriores(n, 0);
    anteriores.swap(celdas_);
    const size_t mascara = n - 1;
    for (const size_t v : anteriores) {
      if (v == 0) continue;
      size_t c = hash_(v - 1) & mascara;
      while (celdas_[c] != 0) c = (c + 1) & mascara;
      celdas_[c] = v;
    }
  }
  THash hash_;
  TIgual igual_;
  std::vector<size_t> celdas_;  // a position plus one; 0 where empty
  size_t n_ = 0;
};

// The lines being read; the flow lines of one kind with equal columns are summed into the first
// of them, as a grouped sub-select gives them, and a line equal to an earlier one of another kind
// is left out, as a union gives them.
class TLineas_Leidas {
 public:
  void Reserva(size_t n) { v_.reserve(n); }
  size_t Leidas() const { return v_.size(); }
  void Agrega(TLinea&& l) {
    v_.push_back(std::move(l));
    if (Origenes()[static_cast<size_t>(v_.back().fila - 1)].fuente != TFuente::Flujo) return;
    const size_t primera = vistas_.Inserta(v_.size() - 1);
    if (primera == v_.size() - 1) return;
    for (int i = 0; i < 6; ++i) v_[primera].montos[i] += v_.back().montos[i];
    v_.pop_back();
  }
  // The distinct lines in date order.
  std::vector<TLinea> Ordenadas() {
    vistas_.Limpia();
    // The first of equal lines, by position, with its date beside it; then those positions in
    // date order, so that each line is moved once.
    std::vector<std::pair<double, size_t>> orden;
    orden.reserve(v_.size());
    {
      const auto hash = [this](size_t i) { return Hash_Columnas(v_[i]); };
      const auto igual = [this](size_t i, size_t j) { return Linea_Igual(v_[i], v_[j]); };
      TPosiciones<decltype(hash), decltype(igual)> unicas(hash, igual);
      unicas.Reserva(v_.size());
      for (size_t i = 0; i < v_.size(); ++i)
        if (unicas.Inserta(i) == i) orden.push_back({v_[i].fecha.Dias(), i});
    }
    std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TLinea> distintas;
    distintas.reserve(orden.size());
    for (const auto& o : orden) distintas.push_back(std::move(v_[o.second]));
    v_.clear();
    return distintas;
  }

 private:
  struct Hash {
    const std::vector<TLinea>* v;
    size_t operator()(size_t i) const { return Hash_Linea((*v)[i]); }
  };
  struct Igual {
    const std::vector<TLinea>* v;
    bool operator()(size_t i, size_t j) const { return Misma_Linea((*v)[i], (*v)[j]); }
  };
  std::vector<TLinea> v_;
  TPosiciones<Hash, Igual> vistas_{Hash{&v_}, Igual{&v_}};
};

void Lee_Lineas(TSentencia_Lote& q, bool con_cuenta, TLineas_Leidas& lineas) {
  for (q.Abre(); q.Siguiente();) {
    TLinea l;
    l.empresa = q.Texto(0);
    l.cartera = q.Texto(1);
    l.fecha = q.Fecha(2);
    l.movimiento = q.Texto(3);
    l.transaccion = q.Texto(4);
    l.folio = q.Texto(5);
    l.nota = q.Texto(6);
    l.item = q.Valor(7).toLongLong();
    l.nemotecnico = q.Texto(8);
    l.moneda = q.Texto(9);
    l.banco = q.Texto(10);
    l.cuenta = q.Texto(11);
    for (int i = 0; i < 6; ++i) l.montos[i] = q.Valor(12 + i).toDouble();
    l.fila = static_cast<int>(q.Valor(18).toLongLong());
    if (con_cuenta) l.moneda_cuenta = q.Texto(19);
    lineas.Agrega(std::move(l));
  }
}

// A settled flow's line: its amount is a paid MC, dated on its payment.
bool Pagada(const TLinea& l) { return Origenes()[static_cast<size_t>(l.fila - 1)].estado == TEstado::Liquidado; }

// A commitment stays pending while nothing of it is paid (it is written with its payment date).
bool Pendiente_Sin_Pago(const TOrigen& o) { return o.fila == 9 || o.fila == 10; }

// Whether a text is empty once trimmed.
bool Blanca(const QString& s) {
  return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSpace(); });
}

// The day's opened accounts (Cuentas_Abiertas), by company, portfolio, bank and account as
// tmp_apertura_fecha compares them: an account's rows in the order the table's index gives them.
class TCuentas_Abiertas {
 public:
  struct TApertura {
    // The first date of its flows: as the engine's text where the engine gives dates as text
    // (compared as the engine compares them), else as a date.
    bool bTexto = false;
    QString desde;
    TFecha dDesde;
    QString moneda;  // the account's currency on the day
    // Whether a flow of the date (column c of q) is among the account's.
    bool Incluye(TSentencia_Lote& q, int c) const {
      return bTexto ? q.Texto(c).compare(desde) >= 0 : q.Fecha(c) >= dDesde;
    }
  };
  void Lee(TSentencia_Lote& q) {
    cuentas_.clear();
    for (q.Abre(); q.Siguiente();) {
      bool nula = false;
      for (int c = 0; c < 5; ++c) nula = nula || q.Valor(c).isNull();
      if (nula) continue;  // it matches no flow
      cuentas_[{Sin_Blancos_Finales(q.Texto(0)), Sin_Blancos_Finales(q.Texto(1)), Sin_Blancos_Finales(q.Texto(2)),
                Sin_Blancos_Finales(q.Texto(3))}]
          .push_back({q.Valor(4).typeId() == QMetaType::QString, q.Texto(4), q.Fecha(4), q.Texto(5)});
    }
  }
  // The openings of a flow's account; null when it has none.
  const std::vector<TApertura>* Busca(const QString& empresa, const QString& cartera, const QString& banco,
                                      const QString& cuenta) const {
    const auto it = cuentas_.find({Sin_Blancos_Finales(empresa), Sin_Blancos_Finales(cartera),
                                   Sin_Blancos_Finales(banco), Sin_Blancos_Finales(cuenta)});
    return it == cuentas_.end() ? nullptr : &it->second;
  }

 private:
  struct TClave {
    QString empresa, cartera, banco, cuenta;
    bool operator==(const TClave&) const = default;
  };
  struct THash {
    size_t operator()(const TClave& c) const { return qHashMulti(0, c.empresa, c.cartera, c.banco, c.cuenta); }
  };
  std::unordered_map<TClave, std::vector<TApertura>, THash> cuentas_;
};

// The currency a flow line's amount is in. A pending amount is in the flow's MC currency (its
// MONEDA_CARTERA, else its portfolio's). A paid MC is in the currency stored with it
// (MONEDA_MC_PAGADO); one stored without it is in the currency the rule that wrote it required: the
// account's on the payment date where the row has an account and the account decides ("MOVTO_CAJA"
// of the company, or a settlement names the flow), else the flow's MC currency. Empty: not known
// (ORIGEN_PAGO "?", or no currency to be found). Each look-up is made once while the database does
// not change; a row that stores its currency needs none.
class TMonedas_Flujo {
 public:
  void Lee() {
    caja_.clear();
    carteras_.clear();
    cuentas_.clear();
    liquidadas_.clear();
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC WHERE Implicancia = 'MOVTO_CAJA'"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) caja_.insert(Sin_Blancos_Finales(q.Fields(0).AsString()));
  }
  // Of a pending amount (MONTO_MC_MOVIMIENTO).
  QString Del_Flujo(const QString& empresa, const QString& cartera, const QString& moneda_cartera) {
    if (!Blanca(moneda_cartera)) return moneda_cartera;
    const TClave c{Sin_Blancos_Finales(empresa), Sin_Blancos_Finales(cartera), {}, {}, 0};
    auto it = carteras_.find(c);
    if (it == carteras_.end()) {
      TQuery& q = Consulta(cartera_,
                           "SELECT Moneda_Cartera FROM KX_FIN_CARTERAS WHERE Cod_Empresa = :Empresa AND "
                           "Cod_Cartera = :Cartera");
      q.ParamByName(QStringLiteral("Empresa")).AsString(c.empresa);
      q.ParamByName(QStringLiteral("Cartera")).AsString(c.cartera);
      q.Open();
      it = carteras_.emplace(c, q.Eof() ? QString() : q.Fields(0).AsString().trimmed()).first;
      q.Close();
    }
    return it->second;
  }
  // Of a paid MC, from the columns of a row of Exploracion_Flujos (settled).
  QString Del_Pagado(TSentencia_Lote& q, unsigned marcas, const QString& empresa, const QString& cartera,
                     const QString& moneda_cartera) {
    QString moneda = q.Texto(15);
    if (!Blanca(moneda)) return moneda;
    if (q.Texto(16).trimmed() == QLatin1String("?")) return {};
    const QString propia = Del_Flujo(empresa, cartera, moneda_cartera);
    if (!(marcas & M_Con_Cuenta)) return propia;
    const QString cuenta = Cuenta(empresa, q.Texto(11), q.Texto(12), q.Fecha(2));
    if (caja_.contains(Sin_Blancos_Finales(empresa))) return cuenta;
    // Without "MOVTO_CAJA", only a settlement makes the account decide: asked where it matters.
    if (cuenta == propia.trimmed()) return propia;
    return Liquidada(empresa, q.Texto(4), q.Texto(7)) ? cuenta : propia;
  }

 private:
  struct TClave {
    QString empresa, cartera, banco, cuenta;
    double dia;
    bool operator==(const TClave&) const = default;
  };
  struct THash {
    size_t operator()(const TClave& c) const { return qHashMulti(0, c.empresa, c.cartera, c.banco, c.cuenta, c.dia); }
  };
  static TQuery& Consulta(std::unique_ptr<TQuery>& q, const char* sql) {
    if (!q) {
      q = std::make_unique<TQuery>();
      q->SQL.Add(QLatin1String(sql));
    }
    return *q;
  }
  // The account's currency in force on the payment date (trimmed; empty when none).
  QString Cuenta(const QString& empresa, const QString& banco, const QString& cuenta, TFecha fecha) {
    const TClave c{Sin_Blancos_Finales(empresa), QString(), Sin_Blancos_Finales(banco), Sin_Blancos_Finales(cuenta),
                   fecha.Solo_Fecha().Dias()};
    auto it = cuentas_.find(c);
    if (it == cuentas_.end()) {
      QString moneda, tipo, codigo, referencia, id_rel, nro_rel;
      Datos_Cuenta(empresa, QStringLiteral("BCO"), banco, cuenta, fecha.Solo_Fecha(), moneda, tipo, codigo, referencia,
                   id_rel, nro_rel);
      it = cuentas_.emplace(c, moneda.trimmed()).first;
    }
    return it->second;
  }
  // Whether a settlement names the flow.
  bool Liquidada(const QString& empresa, const QString& transaccion, const QString& folio) {
    const TClave c{Sin_Blancos_Finales(empresa), QString(), Sin_Blancos_Finales(transaccion),
                   Sin_Blancos_Finales(folio), 0};
    auto it = liquidadas_.find(c);
    if (it == liquidadas_.end()) {
      TQuery& q = Consulta(liquidacion_,
                           "SELECT 1 FROM KX_TES_EGRING_LIQUIDACION l WHERE l.EMPRESA = :Empresa AND l.TRANSACCION = "
                           "'LIQTES' AND l.TRANSACCION_EGRING = :Transaccion AND l.FOLIO_INTERNO_EGRING = :Folio");
      q.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
      q.ParamByName(QStringLiteral("Transaccion")).AsString(transaccion);
      q.ParamByName(QStringLiteral("Folio")).AsString(folio);
      q.Open();
      it = liquidadas_.emplace(c, !q.Eof()).first;
      q.Close();
    }
    return it->second;
  }
  QSet<QString> caja_;  // the companies with "MOVTO_CAJA"
  std::unordered_map<TClave, QString, THash> carteras_, cuentas_;
  std::unordered_map<TClave, bool, THash> liquidadas_;
  std::unique_ptr<TQuery> cartera_, liquidacion_;
};

// The rows of Exploracion_Flujos, each one a line of every flow kind of its state that it is;
// with cuentas, once for each opening of its account whose flows it is among.
void Lee_Flujos(TSentencia_Lote& q, bool liquidado, const TListas_Transaccion& listas, const TCuentas_Abiertas* cuentas,
                TMonedas_Flujo& monedas, TLineas_Leidas& lineas) {
  const bool con_cuenta = cuentas != nullptr;
  const QString blancos = kBlancos_30;
  for (q.Abre(); q.Siguiente();) {
    const std::vector<TCuentas_Abiertas::TApertura>* aperturas = nullptr;
    if (con_cuenta) {
      aperturas = cuentas->Busca(q.Texto(0), q.Texto(1), q.Texto(11), q.Texto(12));
      if (!aperturas) continue;
    }
    const unsigned marcas = static_cast<unsigned>(q.Valor(14).toLongLong()) | listas.Marcas(q.Texto(4), q.Texto(5));
    bool leida = false;
    TLinea base;
    QString descripcion, tran_omd, folio_omd;
    qint64 item_omd = 0;
    double monto = 0;
    const size_t veces = con_cuenta ? aperturas->size() : 1;
    for (size_t k = 0; k < veces; ++k) {
      if (con_cuenta) {
        const TCuentas_Abiertas::TApertura& a = (*aperturas)[k];
        if (!a.Incluye(q, 2)) continue;
        base.moneda_cuenta = a.moneda;
      }
      // The kinds of line the row is; the last line of the row takes the row's values over.
      const TOrigen* tipos[32];
      size_t n = 0;
      for (const TOrigen& o : Origenes()) {
        if (o.fuente != TFuente::Flujo || (o.estado == TEstado::Liquidado) != liquidado) continue;
        if (!con_cuenta && !En_Segunda(o)) continue;
        if ((marcas & o.requiere) != o.requiere || (marcas & o.excluye) != 0) continue;
        if (liquidado ? con_cuenta && o.cuenta_no_blanca && !(marcas & M_Con_Cuenta)
                      : !(marcas & M_Pendiente) && !(Pendiente_Sin_Pago(o) && (marcas & M_Sin_Pago)))
          continue;
        Q_ASSERT(n < std::size(tipos));
        tipos[n++] = &o;
      }
      for (size_t t = 0; t < n; ++t) {
        const TOrigen& o = *tipos[t];
        if (!leida) {
          leida = true;
          base.empresa = q.Texto(0);
          base.cartera = q.Texto(1);
          base.fecha = q.Fecha(2);
          descripcion = listas.Descripcion(q.Texto(4));
          base.transaccion = q.Texto(4);
          tran_omd = q.Texto(5);
          folio_omd = q.Texto(6);
          base.folio = q.Texto(7);
          item_omd = q.Valor(8).toLongLong();
          base.nemotecnico = q.Texto(9);
          base.moneda = liquidado ? monedas.Del_Pagado(q, marcas, base.empresa, base.cartera, q.Texto(10))
                                  : monedas.Del_Flujo(base.empresa, base.cartera, q.Texto(10));
          base.banco = q.Texto(11);
          base.cuenta = q.Texto(12);
          monto = q.Valor(13).toDouble();
          base.nota = blancos;
        }
        TLinea l = t + 1 == n && k + 1 == veces ? std::move(base) : base;
        l.fila = o.fila;
        if (o.vencimiento) {
          l.movimiento = QStringLiteral("VENCIMIENTO");
          l.transaccion = tran_omd;
          l.folio = folio_omd;
          l.item = item_omd;
        } else {
          l.movimiento = descripcion;
        }
        // The second selection keeps every flow's own code, and gives pending lines no account.
        if (con_cuenta && !o.nemotecnico) l.nemotecnico = blancos;
        if (!con_cuenta && !liquidado) {
          const bool compra = o.fila == 6;
          l.banco = compra ? QStringLiteral("NOEXISTE  ") : QString(10, QLatin1Char(' '));
          l.cuenta = compra ? QStringLiteral("NOEXISTE  NOEXISTE  NOEXISTE  ") : blancos;
        }
        const int signo = o.ingreso_resta && (marcas & M_Ingreso) ? -o.signo : o.signo;
        l.montos[o.monto] = monto == 0 ? 0.0 : signo * monto;
        lineas.Agrega(std::move(l));
      }
    }
  }
}

// An account's key as the engine compares its codes (trailing blanks aside).
QString Clave_Cuenta(const QString& e, const QString& c, const QString& b, const QString& n) {
  return Sin_Blancos_Finales(e) + QChar(1) + Sin_Blancos_Finales(c) + QChar(1) + Sin_Blancos_Finales(b) + QChar(1) +
         Sin_Blancos_Finales(n);
}

// The balance of each account of the day: over every line written (SALDO), and the eight day
// columns over the lines dated on the day (none: NULL, as a sum of no values). An account is its
// codes as the engine compares them (trailing blanks aside), written as its first line spells it.
class TSaldos_Dia {
 public:
  struct TCuenta {
    QString empresa, cartera, moneda, banco, cuenta;
    bool operator==(const TCuenta&) const = default;
    friend size_t qHash(const TCuenta& c, size_t semilla = 0) {
      return qHashMulti(semilla, c.empresa, c.cartera, c.moneda, c.banco, c.cuenta);
    }
  };
  struct TSumas {
    TCuenta cuenta;  // as written
    double saldo = 0;
    double dia[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool con_dia = false;
  };
  void Limpia() { saldos_.clear(); }
  void Suma(const TCuenta& cuenta, const double m[6], bool del_dia) {
    const TCuenta clave{Sin_Blancos_Finales(cuenta.empresa), Sin_Blancos_Finales(cuenta.cartera),
                        Sin_Blancos_Finales(cuenta.moneda), Sin_Blancos_Finales(cuenta.banco),
                        Sin_Blancos_Finales(cuenta.cuenta)};
    auto it = saldos_.find(clave);
    if (it == saldos_.end()) {
      it = saldos_.insert(clave, TSumas{});
      it->cuenta = cuenta;
    }
    TSumas& t = *it;
    t.saldo += m[CxC_Liq] - m[CxP_Liq] + m[Mov_Tes] + m[Mov_Inter];
    if (!del_dia) return;
    t.con_dia = true;
    const double dia[8] = {m[CxC],     m[CxP],      m[CxC_Liq], m[CxP_Liq], m[CxC] - m[CxC_Liq], m[CxP] - m[CxP_Liq],
                           m[Mov_Tes], m[Mov_Inter]};
    for (int i = 0; i < 8; ++i) t.dia[i] += dia[i];
  }
  const QHash<TCuenta, TSumas>& Saldos() const { return saldos_; }

 private:
  QHash<TCuenta, TSumas> saldos_;
};

// A line's four texts, each beside its UTF-8 form, as written.
struct TTextos_Linea {
  TTextos_Movimiento t;
  QByteArray Movimiento, Movimiento_Det, Movimiento_Scart, Movimiento_Scart_Det;
};

// A line's four texts, built on the first day the line is written and kept for the days after
// (every day writes again the lines since the opening).
class TTextos_Lineas {
 public:
  const TTextos_Linea& De(const TLinea& l) {
    TClave c{l.movimiento, l.transaccion, l.folio, l.nota, l.nemotecnico, l.cartera, l.item};
    auto it = textos_.find(c);
    if (it == textos_.end()) {
      TTextos_Linea x{Textos_Movimiento(l.movimiento, l.transaccion, l.folio, l.nota, l.item, l.nemotecnico, l.cartera),
                      {},
                      {},
                      {},
                      {}};
      x.Movimiento = x.t.Movimiento.toUtf8();
      x.Movimiento_Det = x.t.Movimiento_Det.toUtf8();
      x.Movimiento_Scart = x.t.Movimiento_Scart.toUtf8();
      x.Movimiento_Scart_Det = x.t.Movimiento_Scart_Det.toUtf8();
      it = textos_.emplace(std::move(c), std::move(x)).first;
    }
    return it->second;
  }

 private:
  struct TClave {
    QString movimiento, transaccion, folio, nota, nemotecnico, cartera;
    qint64 item;
    bool operator==(const TClave&) const = default;
  };
  struct THash {
    size_t operator()(const TClave& c) const {
      return qHashMulti(0, c.movimiento, c.transaccion, c.folio, c.nota, c.nemotecnico, c.cartera, c.item);
    }
  };
  std::unordered_map<TClave, TTextos_Linea, THash> textos_;
};

}  // namespace

TTextos_Movimiento Textos_Movimiento(const QString& sEtiqueta, const QString& sTransaccion, const QString& sFolio,
                                     const QString& sNota, qint64 iItem, const QString& sNemotecnico,
                                     const QString& sCartera) {
  const QString tran = sTransaccion.trimmed();
  const QString folio = sFolio.trimmed();
  const QString cartera = sCartera.trimmed();
  const QString nota = sNota.trimmed();
  const QString nemo = sNemotecnico.trimmed();
  const QString item = QString::number(iItem);
  QString mov, scart, det, scart_det;
  if (tran == QLatin1String("DIVIDENDO") || tran == QLatin1String("MOVNAV")) {
    const QString n = QStringLiteral("Nemotecnico: ") + nemo;
    mov = n + QStringLiteral(" ") + cartera;
    scart = n;
    det = n + QStringLiteral(", ") + cartera + QStringLiteral(", ") + folio;
    scart_det = n + QStringLiteral(", ") + folio;
  } else {
    const bool con_nota = !nota.isEmpty();
    mov = con_nota ? nota + QStringLiteral(" ") + cartera : cartera;
    scart = con_nota ? nota : QString();
    if (tran == QLatin1String("INTERBANC")) {
      det = nota + QStringLiteral(", ") + cartera + QStringLiteral(", ") + folio + QStringLiteral("-") + item;
      scart_det = nota + QStringLiteral(", ") + folio + QStringLiteral("-") + item;
    } else if (con_nota) {
      det = nota + QStringLiteral(", ") + cartera + QStringLiteral(", ") + folio;
      scart_det = nota + QStringLiteral(", ") + folio;
    } else {
      det = cartera + QStringLiteral(", ") + folio + QStringLiteral("-") + item;
      scart_det = folio + QStringLiteral("-") + item;
    }
  }
  const QString cabeza = sEtiqueta.trimmed() + QStringLiteral(" (") + tran + QStringLiteral(", ");
  const auto arma = [&](const QString& sufijo) { return Corta_99(cabeza + sufijo.trimmed() + QStringLiteral(")")); };
  return {arma(mov), arma(det), arma(scart), arma(scart_det)};
}

struct TProceso_Saldo_Caja::TEjecucion {
  TParametros_Saldo_Caja p;
  TFecha dCreacion;
  TFecha dVentana;  // the account window's start
  TSentencia_Lote Sen_Inserta;
  // The day's two selections, prepared once per run.
  TSentencia_Lote Sen_Primera, Sen_Segunda;
  // Their flows: [first, second selection][pending, settled].
  TSentencia_Lote Sen_Flujos[2][2];
  // The opened accounts of the first selection's flows.
  TSentencia_Lote Sen_Cuentas;
  // The transactions' marks and descriptions, read once per run.
  TListas_Transaccion Listas;
  // The currencies of the flows' amounts, looked up again once the database has changed.
  TMonedas_Flujo Monedas_Flujo;
  // The day's balances, summed as its lines are written.
  TSaldos_Dia Saldos;
  TSentencia_Lote Sen_Saldo;
  // The other statements of the day.
  TSentencias_Dia Sentencias;
  TTextos_Lineas Textos;
  size_t iLeidas[2] = {0, 0};  // the lines each selection read on the day before
  // The flow scans no day of the range needs, [first, second selection][pending, settled], as
  // Flujos_Del_Rango found them on a database that has not changed since (sMarca, taken as each
  // day ends; empty where the engine gives no mark, when every scan runs).
  bool bSin_Flujos[2][2] = {{false, false}, {false, false}};
  QByteArray sMarca;
  // The accounts of the window's flows up to the day before's end, kept while sMarca holds.
  TCuentas_Flujos Cuentas_Flujos;
  int iDia = 0, iDias = 0;
};

void TProceso_Saldo_Caja::Agrega_Error_Proceso(const QString& sTransaccion, const QString& sFolio,
                                               const QString& sMensaje, const QString& sModulo) {
  TError_Saldo_Caja e;
  e.Error = sMensaje.left(100);
  e.Nemotecnico = sTransaccion.left(30);
  e.Emisor = sFolio.left(10);
  e.Modulo = sModulo.left(60);
  e.Modulo_Error = (sModulo + QStringLiteral(" : ") + sMensaje).left(250);
  errores_.prepend(e);
}

void TProceso_Saldo_Caja::Error_Sin_Moneda(const QString& sBanco, const QString& sCuenta) {
  Agrega_Error_Proceso(
      sBanco, sCuenta,
      QStringLiteral("No se encontro moneda para Banco : ") + sBanco + QStringLiteral(" Cta: ") + sCuenta,
      kModulo_Saldo_Caja);
}

bool TProceso_Saldo_Caja::Factor_BC(const QString& sDesde, const QString& sHacia, TFecha dDia,
                                    const QString& sTransaccion, const QString& sFolio, double& fFactor) {
  // In a day of a run every line of one currency and date is converted alike: the factor is asked
  // once (the run forgets them as each day starts).
  if (!en_proceso_) factores_.clear();
  const QString clave =
      sDesde.trimmed() + QChar(1) + sHacia.trimmed() + QChar(1) + QString::number(dDia.Dias(), 'g', 17);
  auto it = factores_.constFind(clave);
  if (it == factores_.constEnd()) {
    TFactor_Dia f;
    f.bOk = conversion_unidad_mon(sDesde, sHacia, QStringLiteral("BC"), dDia, 1, f.fFactor, f.sModulo, f.sMensaje);
    it = factores_.insert(clave, f);
  }
  fFactor = it->fFactor;
  if (it->bOk) return true;
  Agrega_Error_Proceso(sTransaccion, sFolio, it->sMensaje, it->sModulo);
  return false;
}

bool TProceso_Saldo_Caja::En_Moneda_Cuenta(const QString& sMoneda, const QString& sMoneda_Cuenta, bool bPagado,
                                           TFecha dFecha, TFecha dDia, const QString& sTransaccion,
                                           const QString& sFolio, double (&montos)[6]) {
  if (bPagado && sMoneda.trimmed().isEmpty()) {
    Agrega_Error_Proceso(sTransaccion, sFolio,
                         QStringLiteral("No se encontro moneda del monto pagado para Transaccion: ") + sTransaccion +
                             QStringLiteral(" Folio: ") + sFolio,
                         kModulo_Saldo_Caja);
    return false;
  }
  if (sMoneda == sMoneda_Cuenta || sMoneda.trimmed() == sMoneda_Cuenta.trimmed() ||
      std::all_of(std::begin(montos), std::end(montos), [](double m) { return m == 0; }))
    return true;
  // Outgoing amounts are converted as well as incoming ones.
  double factor = 0;
  if (!Factor_BC(sMoneda, sMoneda_Cuenta, bPagado ? dFecha.Solo_Fecha() : dDia, sTransaccion, sFolio, factor))
    return false;
  for (double& m : montos) m *= factor;
  return true;
}

void TProceso_Saldo_Caja::Purga_Tablas_Trabajo(TSentencias_Dia* sentencias) {
  const TFecha limite = Obtiene_Fecha_Servidor().Suma_Dias(-1);
  static const char* tablas[] = {"tmp_apertura", "tmp_apertura_fecha", "tmp_banco", "KX_TEMP_APERTURA_SALDO_CAJA",
                                 "KX_TEMP_SALDO_CAJA"};
  const auto corre = [sentencias](const QString& sql, const char* nombre, const auto& liga) {
    TQuery propia;
    if (!sentencias) propia.SQL.Add(sql);
    TQuery& q = sentencias ? sentencias->De(sql) : propia;
    liga(q.ParamByName(QLatin1String(nombre)));
    q.ExecSQL();
  };
  for (const char* t : tablas) {
    corre(QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE pid = :Pid"), "Pid",
          [](auto&& p) { p.AsInteger(iClave_Ejecucion); });
    corre(QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE fecha_creacion < :Limite"),
          "Limite", [limite](auto&& p) { p.AsDateTime(limite); });
  }
}

bool TProceso_Saldo_Caja::Limpia_Tablas_Trabajo() {
  try {
    Purga_Tablas_Trabajo();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  return true;
}

bool TProceso_Saldo_Caja::Refusa(const QString& sMensaje, TCampo_Saldo_Caja campo, TTipoDialogo tipo) {
  foco_ = campo;
  Mensaje_Opciones(sMensaje, sCaption, tipo, {TBoton::Aceptar});
  return false;
}

bool TProceso_Saldo_Caja::Verifica_Fechas(const TParametros_Saldo_Caja& p) {
  foco_ = TCampo_Saldo_Caja::Ninguno;
  if (p.dFecha_Desde.Es_Nula())
    return Refusa(QStringLiteral("Debe Ingresar Fecha Desde"), TCampo_Saldo_Caja::Fecha_Desde,
                  TTipoDialogo::Advertencia);
  if (p.dFecha_Hasta.Es_Nula())
    return Refusa(QStringLiteral("Debe Ingresar Fecha Hasta"), TCampo_Saldo_Caja::Fecha_Hasta,
                  TTipoDialogo::Advertencia);
  if (p.dFecha_Hasta.Solo_Fecha() < p.dFecha_Desde.Solo_Fecha())
    return Refusa(QStringLiteral("Fecha Desde debe ser menor a Fecha Hasta "), TCampo_Saldo_Caja::Fecha_Desde,
                  TTipoDialogo::Advertencia);
  return true;
}

bool TProceso_Saldo_Caja::Verifica(const TParametros_Saldo_Caja& p) {
  if (!Verifica_Fechas(p)) return false;
  if (!p.bConsolida)
    return Refusa(QStringLiteral("Debe seleccionar una o mas Carteras "), TCampo_Saldo_Caja::Consolida,
                  TTipoDialogo::Advertencia);
  // A treasury close at "Fecha Desde" of any selected company and portfolio refuses the run.
  QList<QPair<QString, QString>> pares;
  {
    TQuery q;
    q.SQL.Add(
        QStringLiteral("SELECT empresa, cartera FROM KX_SYS_PARAM_EMPRESA WHERE pid = :Pid ORDER BY empresa, cartera"));
    q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      pares << qMakePair(q.FieldByName(QStringLiteral("empresa")).AsString().trimmed(),
                         q.FieldByName(QStringLiteral("cartera")).AsString().trimmed());
  }
  for (const auto& [empresa, cartera] : pares) {
    if (cartera.isEmpty()) continue;
    TFecha fecha = p.dFecha_Desde.Solo_Fecha();
    QString sMensaje;
    if (Existe_Cierre(QStringLiteral("TESORE"), empresa, cartera, QString(), fecha, sMensaje))
      return Refusa(QStringLiteral("No se puede ejecutar proceso se encuentra") + sMensaje + QStringLiteral("al ") +
                        fecha.Texto() + QStringLiteral("\n"),
                    TCampo_Saldo_Caja::Fecha_Desde, TTipoDialogo::Error);
  }
  if (Carteras_Seleccionadas(iClave_Ejecucion).isEmpty())
    return Refusa(QStringLiteral("No se han seleccionado carteras"), TCampo_Saldo_Caja::Fecha_Hasta,
                  TTipoDialogo::Advertencia);
  return true;
}

bool TProceso_Saldo_Caja::Verifica_Consolidacion() {
  const QString caption = QStringLiteral(" Informe Consolidado");
  TQuery perfil;
  perfil.SQL.Add(QStringLiteral("SELECT CONSOLIDA FROM KX_SYS_PERFIL WHERE COD_PERFIL = :Perfil"));
  perfil.ParamByName(QStringLiteral("Perfil")).AsString(sperfil_usuario);
  perfil.Open();
  if (perfil.Eof()) return true;
  const QString nivel = perfil.FieldByName(QStringLiteral("CONSOLIDA")).AsString().trimmed();
  perfil.Close();
  if (nivel == QLatin1String("EMPRESA")) return true;
  if (nivel == QLatin1String("HOLDING")) {
    TQuery h;
    h.SQL.Add(QStringLiteral("SELECT a.CODIGO_HOLDING FROM KX_SYS_DEF_HOLDING a WHERE a.CODIGO_EMPRESA = :EMPRESA"));
    h.ParamByName(QStringLiteral("EMPRESA")).AsString(sempresa_usuario);
    h.Open();
    if (!h.Eof()) return true;
    Mensaje_Opciones(QStringLiteral("Empresa ") + sempresa_usuario + QStringLiteral(" no pertenece a ningun holding"),
                     caption, TTipoDialogo::Informacion, {TBoton::Aceptar});
    return false;
  }
  Mensaje_Opciones(QStringLiteral("No se ha definido nivel de consolidación para este perfil de usuario "), caption,
                   TTipoDialogo::Informacion, {TBoton::Aceptar});
  return false;
}

QString TProceso_Saldo_Caja::Mascara_Saldo(const QString& sDefecto) {
  QString valor;
  bool encontrado = false;
  Leer_Parametro_Proceso(QStringLiteral("SALDOCAJA"), QStringLiteral("DECIMALES"), valor, encontrado);
  if (!encontrado) return sDefecto;
  bool ok = false;
  const int n = valor.trimmed().toInt(&ok);
  if (!ok) return QStringLiteral("###,###,###,##0.0000");
  return QStringLiteral("###,###,###,##0.") + QString(n > 0 ? std::min(n, 15) : 0, QLatin1Char('0'));
}

bool TProceso_Saldo_Caja::Selecciona_Saldos(const TParametros_Saldo_Caja& p, TTablaMemoria& Qry_Saldo) {
  if (!Verifica_Fechas(p)) return false;
  if (Carteras_Seleccionadas(iClave_Ejecucion).isEmpty())
    return Refusa(QStringLiteral("No se han seleccionado carteras"), TCampo_Saldo_Caja::Fecha_Hasta,
                  TTipoDialogo::Advertencia);
  TQuery q;
  q.SQL.Add(
      QStringLiteral(
          "SELECT MONEDA, BANCO, CTA_CTE, SUM(SALDO) AS SALDO, SUM(CUENTAS_POR_COBRAR) AS CUENTAS_POR_COBRAR, "
          "SUM(CUENTAS_POR_PAGAR) AS CUENTAS_POR_PAGAR, SUM(CUENTAS_POR_COBRAR_LIQ) AS CUENTAS_POR_COBRAR_LIQ, "
          "SUM(CUENTAS_POR_PAGAR_LIQ) AS CUENTAS_POR_PAGAR_LIQ, SUM(CUENTAS_POR_COBRAR_PEN) AS CUENTAS_POR_COBRAR_PEN, "
          "SUM(CUENTAS_POR_PAGAR_PEN) AS CUENTAS_POR_PAGAR_PEN FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO = :Fecha "
          "AND ") +
      Condicion_Seleccionada(QStringLiteral("EMPRESA"), QStringLiteral("CARTERA")) +
      QStringLiteral(" GROUP BY MONEDA, BANCO, CTA_CTE ORDER BY MONEDA, BANCO, CTA_CTE"));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(p.dFecha_Hasta.Solo_Fecha());
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.Open();
  Qry_Saldo.Llena_Desde(q);
  return true;
}

void TProceso_Saldo_Caja::Llena_Errores(TTablaMemoria& T) const { Llena_Errores_Proceso(T, errores_); }

namespace {

// Runs a statement of the day with the run's values bound where it names them.
void Ejecuta_Dia(const QString& sql, TFecha dDia, TFecha dDesde, TFecha dVentana, TFecha dCreacion,
                 TSentencias_Dia* sentencias = nullptr, const QList<QPair<QString, QVariant>>& valores = {}) {
  TQuery propia;
  if (!sentencias) propia.SQL.Add(sql);
  TQuery& q = sentencias ? sentencias->De(sql) : propia;
  const auto liga = [&q](const char* nombre, TFecha v) {
    if (q.FindParam(QLatin1String(nombre))) q.ParamByName(QLatin1String(nombre)).AsDateTime(v);
  };
  if (q.FindParam(QStringLiteral("Pid"))) q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  liga("Dia", dDia);
  liga("Dia_Sig", dDia.Suma_Dias(1));
  liga("Desde", dDesde);
  liga("Desde_Ant", dDesde.Suma_Dias(-1));
  liga("Ventana", dVentana);
  liga("Creacion", dCreacion);
  for (const auto& [nombre, valor] : valores) q.ParamByName(nombre).Value(valor);
  q.ExecSQL();
}

// The annulment register does not list the operation, and no cash flow stems from it or is it.
QString Operacion_Sin_Flujo() {
  return QStringLiteral(
             " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = o.Empresa AND n.Transaccion = "
             "o.Transaccion AND n.Folio = %1) AND NOT EXISTS (SELECT 1 FROM KX_TES_EGRING f WHERE f.Empresa = o.Empresa"
             " AND f.TRANSACCION_OMD = o.Transaccion AND f.FOLIO_INTERNO_OMD = o.Folio_Interno) AND NOT EXISTS (SELECT "
             "1 FROM KX_TES_EGRING f WHERE f.Empresa = o.Empresa AND f.Transaccion = o.Transaccion AND "
             "f.FOLIO_INTERNO = %1)")
      .arg(Dialecto().Folio_Texto(QStringLiteral("o.Folio_Interno")));
}

const QString kCreados = QStringLiteral(", :Pid, :Creacion");

// The page cache of a run, in KiB.
constexpr int kCache_KiB = 131072;

}  // namespace

TResultado_Saldo_Caja TProceso_Saldo_Caja::Procesar(const TParametros_Saldo_Caja& p) {
  foco_ = TCampo_Saldo_Caja::Ninguno;
  if (en_proceso_) return TResultado_Saldo_Caja::Rechazado;
  if (!Verifica(p)) return TResultado_Saldo_Caja::Rechazado;

  en_proceso_ = true;
  bCartola_Generada = false;
  bDetener_Proceso = false;
  TEjecucion e;
  e.p = p;
  e.p.dFecha_Desde = p.dFecha_Desde.Solo_Fecha();
  e.p.dFecha_Hasta = p.dFecha_Hasta.Solo_Fecha();
  e.dCreacion = Obtiene_Fecha_Servidor();
  e.Listas.Lee();
  // The account window starts at the greatest "FECINICIO" not after "Fecha Hasta".
  e.dVentana = Inicio_Ventana(e.p.dFecha_Hasta);
  e.iDias = static_cast<int>(e.p.dFecha_Hasta.Dias() - e.p.dFecha_Desde.Dias()) + 1;
  if (Avance_Dias) Avance_Dias(0, e.iDias);
  // Every day rewrites the lines since the opening and reads the flows since then again: their
  // pages stay in memory rather than being read back from the file each day.
  const int iCache = Cambia_Cache_Paginas(-kCache_KiB);

  TResultado_Saldo_Caja resultado = TResultado_Saldo_Caja::Terminado;
  std::optional<EErrorBaseDatos> error;
  for (TFecha d = e.p.dFecha_Desde; d <= e.p.dFecha_Hasta; d = d.Suma_Dias(1)) {
    // Between days only: the message loop, and a stop asked meanwhile.
    if (Bombea) Bombea();
    if (bDetener_Proceso) {
      resultado = TResultado_Saldo_Caja::Detenido;
      break;
    }
    ++e.iDia;
    Etiqueta_Texto(d.Texto() + QStringLiteral(": (0) Buscando Apertura de Cuentas"));
    if (Avance_Dias) Avance_Dias(e.iDia, e.iDias);
    TTransaccion t;
    try {
      Calcula_Dia(e, d);
      if (bDetener_Proceso) {
        t.Deshacer();
        resultado = TResultado_Saldo_Caja::Detenido;
        break;
      }
      // Inside the day's transaction: no other connection writes before its commit.
      e.sMarca = Marca_Cambios_Base();
      if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
    } catch (const EErrorBaseDatos& x) {
      t.Deshacer();
      error = x;
      resultado = TResultado_Saldo_Caja::Fallido;
      break;
    }
  }
  e.Sen_Inserta.Libera();
  e.Sen_Primera.Libera();
  e.Sen_Segunda.Libera();
  for (auto& seleccion : e.Sen_Flujos)
    for (TSentencia_Lote& q : seleccion) q.Libera();
  e.Sen_Saldo.Libera();
  e.Sen_Cuentas.Libera();
  e.Cuentas_Flujos.sentencia.Libera();
  // A run that ends early leaves no work rows behind (the day committed last kept its own),
  // purged after the rollback; one box, with the first cause.
  const auto purga = [&error] {
    try {
      Purga_Tablas_Trabajo();
    } catch (const EErrorBaseDatos& x) {
      if (!error) error = x;
    }
  };
  if (resultado != TResultado_Saldo_Caja::Terminado) purga();

  if (resultado == TResultado_Saldo_Caja::Terminado) {
    Etiqueta_Texto(QStringLiteral("Generando Tabla Detalle"));
    TTransaccion t;
    try {
      const QString sel =
          QStringLiteral(" AND ") + Condicion_Seleccionada(QStringLiteral("EMPRESA"), QStringLiteral("CARTERA"));
      Ejecuta_Dia(
          QStringLiteral("DELETE FROM KX_RES_SALDO_CAJA_DET WHERE FECHA_MOV >= :Desde AND FECHA_MOV < :Dia_Sig") + sel,
          e.p.dFecha_Hasta, e.p.dFecha_Desde, e.dVentana, e.dCreacion);
      Ejecuta_Dia(
          QStringLiteral(
              "INSERT INTO KX_RES_SALDO_CAJA_DET (EMPRESA, CARTERA, FECHA_MOV, MOVIMIENTO, MONEDA, BANCO, CTA_CTE, "
              "CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ, MOV_TESORERIA, "
              "MOV_INTERBANCARIO, MOVIMIENTO_DET, MOVIMIENTO_SCART, MOVIMIENTO_SCART_DET) SELECT EMPRESA, CARTERA, "
              "FECHA_MOV, MOVIMIENTO, MONEDA, BANCO, CTA_CTE, CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, "
              "CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ, MOV_TESORERIA, MOV_INTERBANCARIO, MOVIMIENTO_DET, "
              "MOVIMIENTO_SCART, MOVIMIENTO_SCART_DET FROM KX_TEMP_SALDO_CAJA WHERE PID = :Pid AND FECHA_MOV >= "
              ":Desde AND FECHA_MOV < :Dia_Sig AND MOVIMIENTO NOT LIKE 'APERTURA%' AND MOVIMIENTO NOT LIKE "
              "'SALDO INICIAL%'"),
          e.p.dFecha_Hasta, e.p.dFecha_Desde, e.dVentana, e.dCreacion);
      Purga_Tablas_Trabajo();
      if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
    } catch (const EErrorBaseDatos& x) {
      t.Deshacer();
      error = x;
      resultado = TResultado_Saldo_Caja::Fallido;
    }
    if (resultado == TResultado_Saldo_Caja::Fallido) purga();
  }
  if (Avance_Dias) Avance_Dias(0, e.iDias);
  if (Avance_Filas) Avance_Filas(0, 0);
  if (error) Muestra_Error_SQL(*error);
  if (iCache != 0) Cambia_Cache_Paginas(iCache);
  if (resultado == TResultado_Saldo_Caja::Terminado) Etiqueta_Texto(QStringLiteral("Proceso Finalizado"));
  bDetener_Proceso = true;
  en_proceso_ = false;
  return resultado;
}

// The accounts with activity in the window of the day and their openings: tmp_banco (both
// statements), tmp_apertura and tmp_apertura_fecha ("S" and "N" rows).
void TProceso_Saldo_Caja::Aperturas_Cuentas(TFecha dDia, TFecha dDesde, TFecha dVentana, TFecha dCreacion,
                                            TSentencias_Dia* sentencias, TCuentas_Flujos* cuentas) {
  const auto corre = [&](const QString& sql) { Ejecuta_Dia(sql, dDia, dDesde, dVentana, dCreacion, sentencias); };
  const QString venta = Implica(QStringLiteral("o.Transaccion"), "VENTA");
  const QString compra = Implica(QStringLiteral("o.Transaccion"), "COMPRA");
  const QString tes = QStringLiteral(
      "FROM KX_TES_TRANSACC m JOIN KX_TES_TRAN_DET_CTA d ON d.Empresa = m.Empresa AND d.Transaccion = m.Transaccion"
      " AND d.Folio_Interno = m.Folio_Interno WHERE m.Fecha_Movimiento >= :Ventana AND m.Fecha_Movimiento < :Dia_Sig");
  const QString sel_m =
      QStringLiteral(" AND ") + Condicion_Seleccionada(QStringLiteral("m.Empresa"), QStringLiteral("m.Cartera"));
  const QString sel_o =
      QStringLiteral(" AND ") + Condicion_Seleccionada(QStringLiteral("o.Empresa"), QStringLiteral("o.Cartera"));
  // The accounts with activity in the window: those of its flows read again each day, or those a
  // run keeps with the ones of the day's own flows added (the union gives the same rows in the
  // same order either way).
  QString cuentas_flujos =
      QStringLiteral(
          "SELECT e.Empresa AS empresa, e.CARTERA AS cartera, e.CODIGO_BANCO AS banco, e.CUENTA_BANCO AS cta_cte FROM "
          "KX_TES_EGRING e WHERE e.Fecha_Mov >= :Ventana AND e.Fecha_Mov < :Dia_Sig AND e.CODIGO_BANCO IS NOT NULL "
          "AND ") +
      Condicion_Seleccionada(QStringLiteral("e.Empresa"), QStringLiteral("e.CARTERA"));
  QList<QPair<QString, QVariant>> valores;
  if (cuentas) {
    TSentencia_Lote& q = cuentas->sentencia;
    if (q.Vacia()) {
      q.Texto(
          QStringLiteral("SELECT DISTINCT e.Empresa, e.CARTERA, e.CODIGO_BANCO, e.CUENTA_BANCO FROM KX_TES_EGRING e "
                         "WHERE e.Fecha_Mov >= :Desde_Cuentas AND e.Fecha_Mov < :Dia_Sig AND e.CODIGO_BANCO IS NOT "
                         "NULL AND ") +
          Condicion_Seleccionada(QStringLiteral("e.Empresa"), QStringLiteral("e.CARTERA")));
      q.Directa(true);
    }
    // The accounts kept reach the start of the day.
    if (!cuentas->bLeidas) cuentas->Limpia();
    q.Liga_Entero(q.Indice(QStringLiteral("Pid")), iClave_Ejecucion);
    q.Liga_Fecha(q.Indice(QStringLiteral("Desde_Cuentas")), !cuentas->bLeidas || dVentana > dDia ? dVentana : dDia);
    q.Liga_Fecha(q.Indice(QStringLiteral("Dia_Sig")), dDia.Suma_Dias(1));
    cuentas->Agrega(q);
    cuentas->bLeidas = true;
    // A few hundred accounts at most go in the statement as values.
    if (cuentas->filas.size() <= 500) {
      QStringList filas;
      for (size_t i = 0; i < cuentas->filas.size(); ++i) {
        QStringList f;
        for (int c = 0; c < 4; ++c) {
          const QString nombre = QStringLiteral("Cuenta_%1_%2").arg(i).arg(c);
          f << QLatin1Char(':') + nombre;
          valores << qMakePair(nombre, cuentas->filas[i][c]);
        }
        filas << QLatin1Char('(') + f.join(QStringLiteral(", ")) + QLatin1Char(')');
      }
      // The values compare as the flows' columns they come from (COLLATE RTRIM): the union and the
      // DISTINCT keep one row for an account written with and without trailing blanks.
      cuentas_flujos =
          filas.isEmpty()
              ? QStringLiteral(
                    "SELECT NULL COLLATE RTRIM AS empresa, NULL COLLATE RTRIM AS cartera, NULL COLLATE RTRIM AS "
                    "banco, NULL COLLATE RTRIM AS cta_cte WHERE 1 = 0")
              : QStringLiteral(
                    "SELECT column1 COLLATE RTRIM AS empresa, column2 COLLATE RTRIM AS cartera, column3 COLLATE "
                    "RTRIM AS banco, column4 COLLATE RTRIM AS cta_cte FROM (VALUES ") +
                    filas.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
  }
  Ejecuta_Dia(
      QStringLiteral("INSERT INTO tmp_banco (empresa, cartera, banco, cta_cte, pid, fecha_creacion) SELECT DISTINCT "
                     "x.empresa, x.cartera, x.banco, x.cta_cte") +
          kCreados + QStringLiteral(" FROM (") + cuentas_flujos +
          QStringLiteral(
              " UNION SELECT o.Empresa, o.Cartera, o.Banco_Origen, o.Cta_Banco_Origen FROM KX_TRA_OMD o WHERE "
              "o.Fecha_Operacion >= :Ventana AND o.Fecha_Operacion < :Dia_Sig AND o.Banco_Origen IS NOT NULL AND ") +
          venta + Operacion_Sin_Flujo() + sel_o +
          QStringLiteral(
              " UNION SELECT o.Empresa, o.Cartera, o.Banco_Destino, o.Cta_Banco_Destino FROM KX_TRA_OMD o WHERE "
              "o.Fecha_Operacion >= :Ventana AND o.Fecha_Operacion < :Dia_Sig AND o.Banco_Destino IS NOT NULL AND ") +
          compra + Operacion_Sin_Flujo() + sel_o +
          QStringLiteral(" UNION SELECT m.Empresa, m.Cartera, d.Banco, d.Cta_Cte ") + tes +
          QStringLiteral(" AND m.Motivo_Operacion = 'APERTURA'") + Tesoreria_Valida() + sel_m + QStringLiteral(") x"),
      dDia, dDesde, dVentana, dCreacion, sentencias, valores);
  corre(QStringLiteral("INSERT INTO tmp_banco (empresa, cartera, banco, cta_cte, pid, fecha_creacion) SELECT DISTINCT "
                       "m.Empresa, m.Cartera, d.Banco, d.Cta_Cte") +
        kCreados + QStringLiteral(" ") + tes +
        QStringLiteral(" AND (m.Motivo_Operacion IS NULL OR m.Motivo_Operacion <> 'APERTURA')") + Tesoreria_Valida() +
        sel_m +
        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM tmp_banco y WHERE y.pid = :Pid AND y.empresa = m.Empresa AND "
                       "y.cartera = m.Cartera AND y.banco = d.Banco AND y.cta_cte = d.Cta_Cte)"));
  // The latest "APERTURA" of each account from "Fecha Desde" to the day.
  corre(
      QStringLiteral("INSERT INTO tmp_apertura (empresa, cartera, banco, cta_cte, fecha_apertura, pid, fecha_creacion) "
                     "SELECT m.Empresa, m.Cartera, d.Banco, d.Cta_Cte, MAX(m.Fecha_Movimiento)") +
      kCreados +
      QStringLiteral(" FROM KX_TES_TRANSACC m JOIN KX_TES_TRAN_DET_CTA d ON d.Empresa = m.Empresa AND d.Transaccion = "
                     "m.Transaccion AND d.Folio_Interno = m.Folio_Interno WHERE m.Motivo_Operacion = 'APERTURA' AND "
                     "m.Fecha_Movimiento >= :Desde AND m.Fecha_Movimiento < :Dia_Sig") +
      Tesoreria_Valida() + sel_m + QStringLiteral(" GROUP BY m.Empresa, m.Cartera, d.Banco, d.Cta_Cte"));
  corre(
      QStringLiteral("INSERT INTO tmp_apertura_fecha (empresa, cartera, banco, cta_cte, fecha_apertura, apertura, pid, "
                     "fecha_creacion) SELECT b.empresa, b.cartera, b.banco, b.cta_cte, MAX(a.fecha_apertura), 'S'") +
      kCreados +
      QStringLiteral(" FROM tmp_banco b LEFT JOIN tmp_apertura a ON a.pid = b.pid AND a.empresa = b.empresa AND "
                     "a.cartera = b.cartera AND a.banco = b.banco AND a.cta_cte = b.cta_cte WHERE b.pid = :Pid "
                     "GROUP BY b.empresa, b.cartera, b.banco, b.cta_cte"));
  // Without one, the balance stored for the day before the range opens the account.
  corre(
      QStringLiteral("INSERT INTO tmp_apertura_fecha (empresa, cartera, banco, cta_cte, fecha_apertura, apertura, pid, "
                     "fecha_creacion) SELECT b.empresa, b.cartera, b.banco, b.cta_cte, g.FECHA_SALDO, 'N'") +
      kCreados +
      QStringLiteral(
          " FROM tmp_banco b JOIN KX_RES_SALDO_CAJA g ON g.EMPRESA = b.empresa AND g.CARTERA = b.cartera AND "
          "g.BANCO = b.banco AND g.CTA_CTE = b.cta_cte AND g.FECHA_SALDO = :Desde_Ant WHERE b.pid = :Pid AND "
          "NOT EXISTS (SELECT 1 FROM tmp_apertura_fecha f WHERE f.pid = :Pid AND f.empresa = b.empresa AND "
          "f.cartera = b.cartera AND f.banco = b.banco AND f.cta_cte = b.cta_cte AND f.fecha_apertura IS "
          "NOT NULL)"));
}

void TProceso_Saldo_Caja::Calcula_Dia(TEjecucion& e, TFecha dDia) {
  const auto corre = [&](const QString& sql) {
    Ejecuta_Dia(sql, dDia, e.p.dFecha_Desde, e.dVentana, e.dCreacion, &e.Sentencias);
  };
  errores_.clear();
  factores_.clear();
  e.Saldos.Limpia();
  // The flows of the range are looked at again only once the database has changed since the day
  // before ended (a save between days, another connection's commit).
  const QByteArray marca = bSin_Arrastre ? QByteArray() : Marca_Cambios_Base();
  if (marca.isEmpty() || marca != e.sMarca) {
    e.sMarca.clear();
    e.Monedas_Flujo.Lee();
    e.Cuentas_Flujos.bLeidas = false;
    for (auto& s : e.bSin_Flujos) s[0] = s[1] = false;
    if (!marca.isEmpty()) {
      TQuery& q = e.Sentencias.De(Flujos_Del_Rango());
      q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
      q.ParamByName(QStringLiteral("Desde")).AsDateTime(e.p.dFecha_Desde);
      q.ParamByName(QStringLiteral("Desde_Ant")).AsDateTime(e.p.dFecha_Desde.Suma_Dias(-1));
      q.ParamByName(QStringLiteral("Hasta_Sig")).AsDateTime(e.p.dFecha_Hasta.Suma_Dias(1));
      q.Open();
      e.bSin_Flujos[0][0] = q.Fields(0).AsInteger() == 0;
      e.bSin_Flujos[1][0] = q.Fields(1).AsInteger() == 0;
      e.bSin_Flujos[1][1] = q.Fields(2).AsInteger() == 0;
      q.Close();
    }
  }
  Purga_Tablas_Trabajo(&e.Sentencias);

  Aperturas_Cuentas(dDia, e.p.dFecha_Desde, e.dVentana, e.dCreacion, &e.Sentencias,
                    marca.isEmpty() ? nullptr : &e.Cuentas_Flujos);
  {
    TQuery& q = e.Sentencias.De(
        QStringLiteral("SELECT cartera, banco, cta_cte FROM tmp_apertura_fecha WHERE pid = :Pid AND banco <> ' ' "
                       "GROUP BY cartera, banco, cta_cte HAVING MAX(fecha_apertura) IS NULL"));
    q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      Agrega_Error_Proceso(QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral("No se encontro Apertura para Cartera: ") +
                               q.FieldByName(QStringLiteral("cartera")).AsString() + QStringLiteral(" Banco: ") +
                               q.FieldByName(QStringLiteral("banco")).AsString() + QStringLiteral(" Cta Cte: ") +
                               q.FieldByName(QStringLiteral("cta_cte")).AsString(),
                           kModulo_Saldo_Caja);
    q.Close();
  }

  Etiqueta_Texto(dDia.Texto() + QStringLiteral(": (1) Seleccionando Informacion "));
  Primera_Seleccion(e, dDia);
  if (bDetener_Proceso) return;
  Segunda_Seleccion(e, dDia);

  // The day's balances: the balance over every line of the account, the eight day columns as
  // plain sums of its lines dated on the day.
  Etiqueta_Texto(dDia.Texto() + QStringLiteral(": (3) Traspasando a tabla física."));
  corre(QStringLiteral("DELETE FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO = :Dia AND ") +
        Condicion_Seleccionada(QStringLiteral("EMPRESA"), QStringLiteral("CARTERA")));
  TSentencia_Lote& q = e.Sen_Saldo;
  if (q.Vacia()) {
    q.Texto(QStringLiteral(
        "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO, "
        "CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ, "
        "CUENTAS_POR_COBRAR_PEN, CUENTAS_POR_PAGAR_PEN, MOV_TESORERIA, MOV_INTERBANCARIO) VALUES (:E, :C, :F, :M, "
        ":B, :N, :S, :D0, :D1, :D2, :D3, :D4, :D5, :D6, :D7)"));
    q.Directa(true);
  }
  for (auto it = e.Saldos.Saldos().cbegin(); it != e.Saldos.Saldos().cend(); ++it) {
    const TSaldos_Dia::TSumas& t = it.value();
    const TSaldos_Dia::TCuenta& c = t.cuenta;
    int i = 0;
    q.Liga_Texto(i++, c.empresa);
    q.Liga_Texto(i++, c.cartera);
    q.Liga_Fecha(i++, dDia);
    q.Liga_Texto(i++, c.moneda);
    q.Liga_Texto(i++, c.banco);
    q.Liga_Texto(i++, c.cuenta);
    q.Liga_Numero(i++, t.saldo);
    for (double v : t.dia) {
      if (t.con_dia)
        q.Liga_Numero(i++, v);
      else
        q.Liga_Nulo(i++);
    }
    q.Ejecuta();
  }
}

namespace {

void Prepara_Insercion(TSentencia_Lote& s) {
  if (!s.Vacia()) return;
  s.Texto(QStringLiteral(
      "INSERT INTO KX_TEMP_SALDO_CAJA (EMPRESA, CARTERA, FECHA_MOV, MOVIMIENTO, MONEDA, BANCO, CTA_CTE, "
      "CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ, MOV_TESORERIA, "
      "MOV_INTERBANCARIO, MOVIMIENTO_DET, MOVIMIENTO_SCART, MOVIMIENTO_SCART_DET, PID, FECHA_CREACION) VALUES "
      "(:E, :C, :F, :M, :Mon, :B, :N, :A0, :A1, :A2, :A3, :A4, :A5, :MD, :MS, :MSD, :Pid, :Creacion)"));
  s.Directa(true);
}

void Inserta(TSentencia_Lote& s, const TLinea& l, const TTextos_Linea& x, const QString& moneda, const double montos[6],
             TFecha creacion) {
  const TTextos_Movimiento& t = x.t;
  int i = 0;
  s.Liga_Texto(i++, l.empresa);
  s.Liga_Texto(i++, l.cartera);
  s.Liga_Fecha(i++, l.fecha);
  s.Liga_Texto(i++, t.Movimiento, x.Movimiento);
  s.Liga_Texto(i++, moneda);
  s.Liga_Texto(i++, l.banco);
  s.Liga_Texto(i++, l.cuenta);
  for (int k = 0; k < 6; ++k) s.Liga_Numero(i++, montos[k]);
  s.Liga_Texto(i++, t.Movimiento_Det, x.Movimiento_Det);
  s.Liga_Texto(i++, t.Movimiento_Scart, x.Movimiento_Scart);
  s.Liga_Texto(i++, t.Movimiento_Scart_Det, x.Movimiento_Scart_Det);
  s.Liga_Entero(i++, iClave_Ejecucion);
  s.Liga_Fecha(i++, creacion);
  s.Ejecuta();
}

void Liga_Seleccion(TSentencia_Lote& q, TFecha dDia, TFecha dDesde) {
  const auto liga = [&q](const char* nombre, TFecha v) {
    if (const int i = q.Busca(QLatin1String(nombre)); i >= 0) q.Liga_Fecha(i, v);
  };
  if (const int i = q.Busca(QStringLiteral("Pid")); i >= 0) q.Liga_Entero(i, iClave_Ejecucion);
  liga("Dia", dDia);
  liga("Dia_Sig", dDia.Suma_Dias(1));
  liga("Desde", dDesde);
}

// A selection's lines of the day in date order: its movements, transfers and openings, and its
// flows; the statements are prepared on their first use in the run.
// iLeidas: the lines read the day before, read again today with the day's own.
std::vector<TLinea> Lee_Seleccion(TSentencia_Lote& movimientos, TSentencia_Lote (&flujos)[2], TSentencia_Lote* cuentas,
                                  const bool (&bSin_Flujos)[2], const TListas_Transaccion& listas,
                                  TMonedas_Flujo& monedas, TFecha dDia, TFecha dDesde, size_t& iLeidas) {
  const bool con_cuenta = cuentas != nullptr;
  TLineas_Leidas leidas;
  leidas.Reserva(iLeidas + iLeidas / 8 + 64);
  // The text is built only for the statement's first use.
  const auto abre = [&](TSentencia_Lote& q, const auto& sql) -> TSentencia_Lote& {
    if (q.Vacia()) {
      q.Texto(sql());
      q.Directa(true);
    }
    Liga_Seleccion(q, dDia, dDesde);
    return q;
  };
  Lee_Lineas(abre(movimientos, [&] { return Seleccion(con_cuenta); }), con_cuenta, leidas);
  TCuentas_Abiertas abiertas;
  if (con_cuenta) abiertas.Lee(abre(*cuentas, [] { return Cuentas_Abiertas(); }));
  for (const bool liquidado : {false, true})
    if (!bSin_Flujos[liquidado])
      Lee_Flujos(abre(flujos[liquidado], [&] { return Exploracion_Flujos(con_cuenta, liquidado); }), liquidado, listas,
                 con_cuenta ? &abiertas : nullptr, monedas, leidas);
  iLeidas = leidas.Leidas();
  return leidas.Ordenadas();
}

}  // namespace

void TProceso_Saldo_Caja::Primera_Seleccion(TEjecucion& e, TFecha dDia) {
  const std::vector<TLinea> lineas = Lee_Seleccion(e.Sen_Primera, e.Sen_Flujos[0], &e.Sen_Cuentas, e.bSin_Flujos[0],
                                                   e.Listas, e.Monedas_Flujo, dDia, e.p.dFecha_Desde, e.iLeidas[0]);
  Prepara_Insercion(e.Sen_Inserta);
  const QString sDia = dDia.Texto();
  int n = 0;
  for (const TLinea& l : lineas) {
    ++n;
    if (Etiqueta)
      Etiqueta(sDia + QStringLiteral(": (1) Cartera: ") + l.cartera + QStringLiteral(" Banco :") + l.banco +
               QStringLiteral(" Cta: ") + l.cuenta);
    if (Avance_Filas) Avance_Filas(n, static_cast<int>(lineas.size()));
    if (Blanca(l.moneda_cuenta)) {
      Error_Sin_Moneda(l.banco, l.cuenta);
      continue;
    }
    double montos[6];
    std::copy(std::begin(l.montos), std::end(l.montos), montos);
    if (!En_Moneda_Cuenta(l.moneda, l.moneda_cuenta, Pagada(l), l.fecha, dDia, l.transaccion, l.folio, montos))
      continue;
    // A zero stays as it is; the first amount is always taken, as it loads the rules of the day
    // when they are not loaded yet.
    for (int k = 0; k < 6; ++k)
      if (k == 0 || montos[k] != 0) montos[k] = Redondea_Moneda_Mem(l.moneda_cuenta, montos[k], dDia);
    Inserta(e.Sen_Inserta, l, e.Textos.De(l), l.moneda_cuenta, montos, e.dCreacion);
    e.Saldos.Suma({l.empresa, l.cartera, l.moneda_cuenta, l.banco, l.cuenta}, montos, l.fecha.Solo_Fecha() == dDia);
    if (bDetener_Proceso) return;
  }
}

void TProceso_Saldo_Caja::Segunda_Seleccion(TEjecucion& e, TFecha dDia) {
  const std::vector<TLinea> lineas = Lee_Seleccion(e.Sen_Segunda, e.Sen_Flujos[1], nullptr, e.bSin_Flujos[1], e.Listas,
                                                   e.Monedas_Flujo, dDia, e.p.dFecha_Desde, e.iLeidas[1]);
  // The openings of the run's accounts, and each account's currency on the day, read once.
  QHash<QString, TFecha> aperturas;
  {
    TQuery& q = e.Sentencias.De(
        QStringLiteral("SELECT empresa, cartera, banco, cta_cte, MAX(fecha_apertura) AS fecha FROM "
                       "tmp_apertura_fecha WHERE pid = :Pid AND fecha_apertura IS NOT NULL GROUP BY empresa, "
                       "cartera, banco, cta_cte"));
    q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      aperturas.insert(Clave_Cuenta(q.FieldByName(QStringLiteral("empresa")).AsString(),
                                    q.FieldByName(QStringLiteral("cartera")).AsString(),
                                    q.FieldByName(QStringLiteral("banco")).AsString(),
                                    q.FieldByName(QStringLiteral("cta_cte")).AsString()),
                       q.FieldByName(QStringLiteral("fecha")).AsDateTime());
    q.Close();
  }
  QHash<QString, QString> monedas;
  TQuery flujo, operacion;
  flujo.SQL.Add(QStringLiteral(
      "SELECT CODIGO_BANCO, CUENTA_BANCO FROM KX_TES_EGRING f WHERE f.FOLIO_INTERNO_OMD = :Folio AND "
      "f.ITEM_OMD = :Item AND f.TRANSACCION_OMD = :Tran AND f.Empresa = :Empresa AND f.CUENTA_BANCO IS NOT "
      "NULL AND f.Fecha_Mov = (SELECT MAX(g.Fecha_Mov) FROM KX_TES_EGRING g WHERE g.FOLIO_INTERNO_OMD = "
      ":Folio AND g.ITEM_OMD = :Item AND g.TRANSACCION_OMD = :Tran AND g.Empresa = :Empresa AND "
      "g.Fecha_Mov < :Dia_Sig)"));
  operacion.SQL.Add(
      QStringLiteral("SELECT Banco_Origen, Cta_Banco_Origen, Banco_Destino, Cta_Banco_Destino FROM KX_TRA_OMD WHERE "
                     "Folio_Interno = :Folio AND Transaccion = :Tran AND Empresa = :Empresa"));
  Prepara_Insercion(e.Sen_Inserta);
  const QString sDia = dDia.Texto();
  int n = 0;
  for (const TLinea& linea : lineas) {
    TLinea l = linea;
    ++n;
    bool numero = false;
    const double folio = l.folio.trimmed().toDouble(&numero);
    QString banco, cuenta;
    if (numero) {
      flujo.ParamByName(QStringLiteral("Folio")).AsFloat(folio);
      flujo.ParamByName(QStringLiteral("Item")).AsInteger(l.item);
      flujo.ParamByName(QStringLiteral("Tran")).AsString(l.transaccion);
      flujo.ParamByName(QStringLiteral("Empresa")).AsString(l.empresa);
      flujo.ParamByName(QStringLiteral("Dia_Sig")).AsDateTime(dDia.Suma_Dias(1));
      flujo.Open();
      if (!flujo.IsEmpty() && !flujo.FieldByName(QStringLiteral("CUENTA_BANCO")).AsString().trimmed().isEmpty()) {
        banco = flujo.FieldByName(QStringLiteral("CODIGO_BANCO")).AsString();
        cuenta = flujo.FieldByName(QStringLiteral("CUENTA_BANCO")).AsString();
      } else {
        operacion.ParamByName(QStringLiteral("Folio")).AsFloat(folio);
        operacion.ParamByName(QStringLiteral("Tran")).AsString(l.transaccion);
        operacion.ParamByName(QStringLiteral("Empresa")).AsString(l.empresa);
        operacion.Open();
        if (!operacion.IsEmpty()) {
          const bool venta = transaccion_implica_Mem(l.transaccion, QStringLiteral("VENTA"));
          banco = operacion.FieldByName(venta ? QStringLiteral("Banco_Origen") : QStringLiteral("Banco_Destino"))
                      .AsString();
          cuenta =
              operacion.FieldByName(venta ? QStringLiteral("Cta_Banco_Origen") : QStringLiteral("Cta_Banco_Destino"))
                  .AsString();
        }
        operacion.Close();
      }
      flujo.Close();
      if (!banco.trimmed().isEmpty() && !cuenta.trimmed().isEmpty()) {
        l.banco = banco;
        l.cuenta = cuenta;
      }
    }
    const bool con_cuenta = !banco.trimmed().isEmpty() && !cuenta.trimmed().isEmpty();
    // Settled amounts of either sign (a sale's outflow, a purchase's inflow) need the account.
    if (!con_cuenta && (l.montos[CxC_Liq] != 0 || l.montos[CxP_Liq] != 0)) {
      const QString tran = l.transaccion.trimmed();
      const QString sufijo =
          tran == QLatin1String("DIVIDENDO") || tran == QLatin1String("MOVNAV")
              ? QStringLiteral(" Nemotecnico: ") + l.nemotecnico + QStringLiteral(" Fecha: ") + l.fecha.Texto()
              : QStringLiteral(" Folio: ") + l.folio;
      Agrega_Error_Proceso(l.transaccion, l.folio,
                           QStringLiteral("No se encontro Cuenta Banco para Transaccion: ") + l.transaccion + sufijo,
                           kModulo_Saldo_Caja);
      continue;
    }
    if (Etiqueta)
      Etiqueta(sDia + QStringLiteral(": (2) Cartera: ") + l.cartera + QStringLiteral(" Fecha Mov: ") + l.fecha.Texto() +
               QStringLiteral(" Banco :") + l.banco + QStringLiteral(" Cta: ") + l.cuenta + QStringLiteral(" ") +
               e.Textos.De(l).t.Movimiento);
    if (Avance_Filas) Avance_Filas(n, static_cast<int>(lineas.size()));
    const auto apertura = aperturas.constFind(Clave_Cuenta(l.empresa, l.cartera, l.banco, l.cuenta));
    if (apertura != aperturas.constEnd() && l.fecha.Solo_Fecha() <= apertura->Solo_Fecha()) continue;
    QString moneda = l.moneda;
    if (con_cuenta) {
      const QString clave = Clave_Cuenta(l.empresa, QString(), l.banco, l.cuenta);
      auto it = monedas.constFind(clave);
      if (it == monedas.constEnd()) {
        QString m, tipo, codigo, referencia, id_rel, nro_rel;
        Datos_Cuenta(l.empresa, QStringLiteral("BCO"), l.banco, l.cuenta, dDia, m, tipo, codigo, referencia, id_rel,
                     nro_rel);
        it = monedas.insert(clave, m);
      }
      moneda = *it;
      if (moneda.trimmed().isEmpty()) {
        Error_Sin_Moneda(l.banco, l.cuenta);
        continue;
      }
    }
    double montos[6];
    std::copy(std::begin(l.montos), std::end(l.montos), montos);
    if (!En_Moneda_Cuenta(l.moneda, moneda, Pagada(l), l.fecha, dDia, l.transaccion, l.folio, montos)) continue;
    Inserta(e.Sen_Inserta, l, e.Textos.De(l), moneda, montos, e.dCreacion);
    e.Saldos.Suma({l.empresa, l.cartera, moneda, l.banco, l.cuenta}, montos, l.fecha.Solo_Fecha() == dDia);
  }
}
