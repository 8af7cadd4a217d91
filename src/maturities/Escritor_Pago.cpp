/*
 * Checks a payment against the money rule, then stores it with a parameterised UPDATE whose WHERE
 * clause repeats what the caller read. Escribe runs Revisa_Escritura, picks the statement for the
 * shape of the request, binds the values and returns the row count. Texto_Actualizacion builds the
 * text of a shape once and the writer keeps it, so Forma_Texto must tell apart requests whose
 * texts differ. The insert helpers give an INSERT the same currency and writer columns.
 */
#include "Escritor_Pago.h"

#include "Consulta.h"
#include "DM_FuncionesMemory.h"
#include "Dialecto_SQL.h"
#include "Egring.h"
#include "Sentencia_Lote.h"

namespace {

const QString kE = QStringLiteral("KX_TES_EGRING");
const double kHolgura_Fecha = 2.0 / 86400000.0;  // 2 ms, in days: SQL Server keeps DATETIME in steps of 1/300 s

bool Blanco(const QString& s) { return s.trimmed().isEmpty(); }

// A read payment's currency is the flow's own: the writer leaves the column as it is.
bool Escribe_Moneda(const TEscritura_Pago& e) {
  return !e.bSolo_Cuenta && (!e.Paga() || e.pago.base.origen != TOrigen_Pagado::Leido);
}

// Who wrote the payment: also whoever gives a payment its bank and account (a remittance's
// payment given an account on the payments screen is no longer the remittance's alone).
bool Escribe_Origen(const TEscritura_Pago& e) {
  return Escribe_Moneda(e) || (e.Paga() && (e.bCuenta || e.bSolo_Cuenta));
}

// A date without a paid UM is not stored (the screens' rule since their first release).
bool Con_Fecha(const TEscritura_Pago& e) { return !e.pago.dFecha_Pago.Es_Nula() && e.pago.fUM != 0; }

// What the statement's text depends on besides the key's form.
QString Forma_Texto(const TEscritura_Pago& e) {
  // Each choice made in Texto_Actualizacion has its character here; a new choice there needs one
  // too, or a request would run another's statement. Example: a dated payment with currency and
  // account, over an unpaid flow read with Completo and no bank, gives "FMC0um00-||".
  const TPago_Guardado& l = e.leido;
  QString s;
  s += e.bSolo_Cuenta ? 'S' : Con_Fecha(e) ? 'F' : 'N';
  // 'M' covers the writer column too, since Escribe_Origen holds whenever Escribe_Moneda does.
  s += Escribe_Moneda(e) ? 'M' : Escribe_Origen(e) ? 'O' : '-';
  s += e.bCuenta ? 'C' : '-';
  s += !l.dFecha_Pago ? '-' : l.dFecha_Pago->Es_Nula() ? '0' : 'f';
  s += l.fUM ? 'u' : '-';
  s += l.fMC ? 'm' : '-';
  s += !l.sBanco ? '-' : Blanco(*l.sBanco) ? '0' : 'b';
  s += !l.sCuenta ? '-' : Blanco(*l.sCuenta) ? '0' : 'c';
  s += !l.sMoneda ? '-' : Blanco(*l.sMoneda) ? '0' : 'o';
  // The caller's condition is in the key as text, so its values belong in parameters: a literal
  // that changes by row would build and keep a new statement for each value.
  return s + '|' + l.sAutores + '|' + e.sCondicion;
}

// The codes go into the text as literals, not parameters: "RA" gives ORIGEN_PAGO IN ('R','A'),
// widened with OR ... IS NULL because it contains 'A'.
QString Texto_Autores(const QString& sAutores) {
  QStringList l;
  for (QChar c : sAutores) l << QLatin1Char('\'') + c + QLatin1Char('\'');
  QString s = kE + ".ORIGEN_PAGO IN (" + l.join(QLatin1Char(',')) + ")";
  // A payment made before flows recorded their writer has none.
  if (sAutores.contains(QLatin1Char(static_cast<char>(TAutor_Pago::Anterior))))
    s = "(" + s + " OR " + kE + ".ORIGEN_PAGO IS NULL)";
  return " AND " + s;
}

// A parameter added to this text also needs its name in TForma's list and a binding in Escribe.
QString Texto_Actualizacion(const TEscritura_Pago& e) {
  QString s = QStringLiteral("UPDATE KX_TES_EGRING SET ") + Marca_Escritor_Pago();
  QStringList sets;
  if (!e.bSolo_Cuenta) {
    // Without a date the text says NULL outright and has no :Fecha_Pago, so Escribe has nothing to
    // bind for it.
    sets << (Con_Fecha(e) ? QStringLiteral("Fecha_Pago = :Fecha_Pago") : QStringLiteral("Fecha_Pago = NULL"))
         << QStringLiteral("Monto_um_Pagado = :Monto_um_Pagado")
         << QStringLiteral("Monto_mc_Pagado = :Monto_mc_Pagado");
    if (Escribe_Moneda(e)) sets << QStringLiteral("MONEDA_MC_PAGADO = :Moneda_MC_Pagado");
  }
  if (Escribe_Origen(e)) sets << QStringLiteral("ORIGEN_PAGO = :Origen_Pago");
  if (e.bCuenta || e.bSolo_Cuenta)
    sets << QStringLiteral("Codigo_Banco = :Codigo_Banco") << QStringLiteral("Cuenta_Banco = :Cuenta_Banco");
  s += sets.join(QStringLiteral(", "));
  // The 1 = 1 lets every condition that follows start with AND, whichever of them are present.
  s += QStringLiteral(" WHERE 1 = 1") + Condicion_Clave_Flujo(kE, e.clave);
  const TDialectoSQL& d = Dialecto();
  const TPago_Guardado& l = e.leido;
  if (l.dFecha_Pago) {
    const QString sFecha = d.Fecha_Comparable(kE + ".Fecha_Pago");
    // No payment date can be stored as NULL or as the zero date, and both read as null, so both
    // must match.
    s += l.dFecha_Pago->Es_Nula()
             ? " AND (" + kE + ".Fecha_Pago IS NULL OR " + sFecha + " = " +
                   d.Fecha_Comparable(QStringLiteral(":Fecha_Nula_Leida")) + ")"
             : " AND " + sFecha + " BETWEEN " + d.Fecha_Comparable(QStringLiteral(":Fecha_Leida_Desde")) + " AND " +
                   d.Fecha_Comparable(QStringLiteral(":Fecha_Leida_Hasta"));
  }
  if (l.fUM) s += " AND " + kE + ".Monto_um_Pagado = :Monto_um_Pagado_Leido";
  if (l.fMC) s += " AND " + kE + ".Monto_mc_Pagado = :Monto_mc_Pagado_Leido";
  // A bank or account read blank is blank or null: Oracle keeps an empty text as NULL.
  auto texto = [&](const std::optional<QString>& v, const char* sColumna, const char* sParametro) {
    if (!v) return;
    const QString c = kE + "." + QLatin1String(sColumna);
    // A blank value adds no parameter, only the blank-or-null test; that is why Forma_Texto marks
    // blank and filled values differently.
    s += " AND " + (Blanco(*v) ? Texto_Blanco_O_Nulo(c) : c + " = :" + QLatin1String(sParametro));
  };
  texto(l.sBanco, "Codigo_Banco", "Codigo_Banco_Leido");
  texto(l.sCuenta, "Cuenta_Banco", "Cuenta_Banco_Leido");
  texto(l.sMoneda, "MONEDA_MC_PAGADO", "Moneda_MC_Pagado_Leida");
  if (!l.sAutores.isEmpty()) s += Texto_Autores(l.sAutores);
  // The link is tested inside the UPDATE, so a settlement linked after the caller read the flow
  // still makes it change 0 rows.
  return s + e.sCondicion + " AND NOT " + Condicion_Liga_Vigente(kE);
}

}  // namespace

QString Codigo_Autor(TAutor_Pago autor) { return QString(QLatin1Char(static_cast<char>(autor))); }

// It is a SQL comment placed right after SET, so it does not alter what the statement does.
QString Marca_Escritor_Pago() { return QStringLiteral("/* pago del flujo */ "); }

TPago_Guardado TPago_Guardado::Completo(TFecha dFecha_Pago, double fUM, double fMC, const QString& sBanco,
                                        const QString& sCuenta) {
  // The currency and the writer stay unset, so they are not asked; a caller that needs them adds
  // them to the result.
  TPago_Guardado g;
  g.dFecha_Pago = dFecha_Pago;
  g.fUM = fUM;
  g.fMC = fMC;
  g.sBanco = sBanco;
  g.sCuenta = sCuenta;
  return g;
}

QString Revisa_Escritura(const TEscritura_Pago& e, TMonedas_Pago& monedas) {
  const TPago_Flujo& p = e.pago;
  // With both amounts 0 there is no currency, rate or rounding to check.
  if (!e.Paga()) return {};
  // The amounts stay as the flow holds them: only where the account decides their currency does a
  // new account need amounts made for it.
  if (e.bSolo_Cuenta && !p.bCuenta_Manda) return {};
  QString sMotivo;
  if (!Pagado_Vigente(p, monedas, &sMotivo)) return sMotivo;
  // A payment kept as read skips the currency and decimals tests below; Escribe_Moneda leaves its
  // currency column alone too.
  if (p.base.origen == TOrigen_Pagado::Leido) return {};
  const QString sMoneda = p.base.sMoneda.trimmed();
  if (sMoneda.isEmpty()) return QStringLiteral("no se sabe en qué moneda está su monto MC");
  // The day passed to the rounding is the payment's, or the due date when an amount comes without
  // a payment date.
  const TFecha dDia = p.dFecha_Pago.Es_Nula() ? p.dFecha_Mov.Solo_Fecha() : p.dFecha_Pago.Solo_Fecha();
  // Rounding must give back exactly the same amount: in a currency of two decimals 10.25 passes
  // and 10.257 is refused.
  if (Redondea_Moneda_Mem(sMoneda, p.fMC, dDia) != p.fMC)
    return "el monto MC " + QString::number(p.fMC, 'g', 15) + " tiene más decimales que los de su moneda (" + sMoneda +
           ")";
  return {};
}

// One form of the UPDATE's text, on the engine's own statement where it may (SQLite): the
// positions of its values found once, each row binding its own.
struct TEscritor_Pago::TForma {
  // Prepara sets the text while s is being initialised, before clave searches it for the key's
  // positions. Swapping the members would search an empty statement.
  explicit TForma(const QString& sTexto) : s((Prepara(sTexto))), clave(s) {
    for (auto [p, n] : {std::pair{&fecha, "Fecha_Pago"},
                        {&um, "Monto_um_Pagado"},
                        {&mc, "Monto_mc_Pagado"},
                        {&moneda, "Moneda_MC_Pagado"},
                        {&origen, "Origen_Pago"},
                        {&banco, "Codigo_Banco"},
                        {&cuenta, "Cuenta_Banco"},
                        {&desde, "Fecha_Leida_Desde"},
                        {&hasta, "Fecha_Leida_Hasta"},
                        {&nula, "Fecha_Nula_Leida"},
                        {&um_leido, "Monto_um_Pagado_Leido"},
                        {&mc_leido, "Monto_mc_Pagado_Leido"},
                        {&banco_leido, "Codigo_Banco_Leido"},
                        {&cuenta_leida, "Cuenta_Banco_Leido"},
                        {&moneda_leida, "Moneda_MC_Pagado_Leida"}})
      *p = s.Busca(QLatin1String(n));
  }
  ~TForma() { s.Libera(); }
  TSentencia_Lote& Prepara(const QString& sTexto) {
    sentencia.Texto(sTexto);
    sentencia.Directa(true);
    return sentencia;
  }
  TSentencia_Lote sentencia;  // first: the positions below are found in its text
  TSentencia_Lote& s;
  TPosiciones_Clave_Flujo clave;
  int fecha = -1, um = -1, mc = -1, moneda = -1, origen = -1, banco = -1, cuenta = -1, desde = -1, hasta = -1,
      nula = -1, um_leido = -1, mc_leido = -1, banco_leido = -1, cuenta_leida = -1, moneda_leida = -1;
};

// Defined here because the map's unique_ptr needs the complete TForma to destroy it, and the
// header only declares it.
TEscritor_Pago::TEscritor_Pago() = default;
TEscritor_Pago::~TEscritor_Pago() = default;

TEscritor_Pago::TForma& TEscritor_Pago::Forma(const TEscritura_Pago& e) {
  // The key's Forma() is part of the lookup because blank key columns change the WHERE text. A new
  // entry starts null and is filled below; if building it throws, the next call tries again.
  std::unique_ptr<TForma>& f = formas_[{e.clave.Forma(), Forma_Texto(e)}];
  if (!f) f = std::make_unique<TForma>(Texto_Actualizacion(e));
  return *f;
}

TEscritor_Pago::TResultado TEscritor_Pago::Escribe(const TEscritura_Pago& e) {
  TResultado r;
  // Comes before any statement is built or bound, so a refused row never touches the database;
  // iFilas stays 0.
  r.sRechazo = Revisa_Escritura(e, monedas_);
  if (!r.sRechazo.isEmpty()) return r;
  TForma& f = Forma(e);
  TSentencia_Lote& s = f.s;
  const TPago_Flujo& p = e.pago;
  const bool bPaga = e.Paga();
  // The statement is shared by all rows of its form, so each call must bind every parameter anew
  // or the previous row's value would remain.
  f.clave.Liga(s, e.clave);
  auto texto = [&s](int i, const QString& v) {
    if (i >= 0) s.Liga_Texto(i, v);
  };
  auto numero = [&s](int i, double v) {
    if (i >= 0) s.Liga_Numero(i, v);
  };
  auto fecha = [&s](int i, TFecha v) {
    if (i >= 0) s.Liga_Fecha(i, v);
  };
  fecha(f.fecha, p.dFecha_Pago);
  numero(f.um, bPaga ? p.fUM : 0);
  numero(f.mc, bPaga ? p.fMC : 0);
  // Unpaying sets the currency to NULL, and the writer below likewise, so no trace of the old
  // payment stays in them.
  if (f.moneda >= 0) bPaga ? s.Liga_Texto(f.moneda, p.base.sMoneda.trimmed()) : s.Liga_Nulo(f.moneda);
  if (f.origen >= 0) bPaga ? s.Liga_Texto(f.origen, Codigo_Autor(e.autor)) : s.Liga_Nulo(f.origen);
  texto(f.banco, p.sBanco.trimmed());
  texto(f.cuenta, p.sCuenta.trimmed());
  const TPago_Guardado& l = e.leido;
  if (l.dFecha_Pago) {
    // A date read as 10:00:00.003 accepts stored values from .001 to .005. All three dates are
    // offered, but the text holds either the range or the zero date, and the lambda skips a
    // negative position.
    fecha(f.desde, l.dFecha_Pago->Suma_Dias(-kHolgura_Fecha));
    fecha(f.hasta, l.dFecha_Pago->Suma_Dias(kHolgura_Fecha));
    fecha(f.nula, Fecha_Nula);
  }
  if (l.fUM) numero(f.um_leido, *l.fUM);
  if (l.fMC) numero(f.mc_leido, *l.fMC);
  if (l.sBanco) texto(f.banco_leido, l.sBanco->trimmed());
  if (l.sCuenta) texto(f.cuenta_leida, l.sCuenta->trimmed());
  if (l.sMoneda) texto(f.moneda_leida, l.sMoneda->trimmed());
  // The callback runs on every write, after the writer's own values, and must bind all the
  // parameters that sCondicion brings.
  if (e.liga_condicion) e.liga_condicion(s, e.dato_condicion);
  r.iFilas = s.Ejecuta();
  return r;
}

QString Columnas_Insercion_Pago() { return QStringLiteral("MONEDA_MC_PAGADO, ORIGEN_PAGO"); }

QString Valores_Insercion_Pago() { return QStringLiteral(":Moneda_MC_Pagado, :Origen_Pago"); }

// The INSERT must already contain both parameters. Date, amounts and account are left to the
// caller.
void Liga_Insercion_Pago(TQuery& q, const TPago_Flujo& p, TAutor_Pago autor) {
  TParametro& moneda = q.ParamByName(QStringLiteral("Moneda_MC_Pagado"));
  TParametro& origen = q.ParamByName(QStringLiteral("Origen_Pago"));
  // A flow inserted with nothing paid gets NULL in both columns, as one unpaid by Escribe does.
  if (p.fUM == 0 && p.fMC == 0) {
    moneda.Clear();
    origen.Clear();
    return;
  }
  moneda.AsString(p.base.sMoneda.trimmed());
  origen.AsString(Codigo_Autor(autor));
}
