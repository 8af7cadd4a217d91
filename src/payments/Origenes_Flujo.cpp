/*
 * Builds, as text only, the SQL pieces that describe each kind of due flow; nothing is run here.
 * Each Origen_ function returns sources, row conditions, column expressions and filter expressions
 * that fit together through shared aliases: "a" is the flow, and the others exist only where the
 * sources join them. The transaction conditions sort flows into kinds: 'VCTO' for maturities,
 * 'DIVIDENDO' for dividends, and the transaction's implications for the rest.
 * Flujos_En_Orden_De_Tabla can then take an origin's finished sources and conditions, rewrite the
 * sources in place and return one more condition to go with them.
 */
#include "Origenes_Flujo.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <vector>

#include "Dialecto_SQL.h"
#include "Seleccion_Pagos.h"

namespace {

const QString kBlanco = QStringLiteral("' '");

// The columns of a flow that pays its own operation (not a maturity): that operation is its own.
QHash<QString, QString> Sin_Operacion(const QHash<QString, QString>& mas) {
  // Here the operation's transaction and folio come from the flow's own Transaccion and
  // Folio_Interno, not from its _Omd columns, and there is no coupon or item to point to.
  QHash<QString, QString> c{{"TRANSACCION_OMD", "a.Transaccion"},
                            {"FOLIO_INTERNO_OMD", "a.Folio_Interno"},
                            {"NRO_CUPON", "0"},
                            {"ITEM_OMD", "0"},
                            {"NOMBRE_DEUDOR", kBlanco}};
  // An entry in mas replaces a default of the same key. Keys are compared with case, so
  // "contraparte" and "CONTRAPARTE" would be two columns.
  for (auto it = mas.begin(); it != mas.end(); ++it) c[it.key()] = it.value();
  return c;
}

// The flow's own operation "b", by its text folio as the operation's number, read after the flow:
// the company's operations never drive the portfolio's flows (each would walk their date range).
QString Operacion_Propia(const TDialectoSQL& d) {
  // The conversion is applied to the flow's folio, which leaves b.Folio_Interno bare so that an
  // index on it can serve the join.
  return d.Junta_Despues() +
         "KX_TRA_OMD b ON b.Empresa = a.Empresa AND b.Transaccion = a.Transaccion AND b.Folio_Interno = " +
         d.Folio_Numero(QStringLiteral("a.Folio_Interno"));
}

// The operation's first detail line "c" ("x" is the settlement's link).
const QString kPrimera_Linea = QStringLiteral(
    " JOIN KX_TRA_OMD_DET_RF c ON c.Empresa = b.Empresa AND c.Transaccion = b.Transaccion"
    " AND c.Folio_Interno = b.Folio_Interno AND c.item_OMD = (select MIN(y.item_OMD) FROM KX_TRA_OMD_DET_RF y"
    " WHERE y.Empresa = b.Empresa AND y.Transaccion = b.Transaccion AND y.Folio_Interno = b.Folio_Interno)");

// The flow's own transaction, of the operation "b" that Operacion_Propia reads after it.
QString Compra_O_Venta() { return Implica_Alguna(QStringLiteral("a.Transaccion"), {"COMPRA", "VENTA"}); }

}  // namespace

QString Implica_Transaccion(const QString& sTransaccion, const char* sImplicancia) {
  // EXISTS gives false, not NULL, for a NULL transaction, so its negation also works as a plain
  // condition. Both arguments go into the text as they are: the first must be an SQL expression,
  // the second a code without quotes.
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC ti WHERE ti.Codigo_Transaccion = %1 AND ti.Implicancia = '%2')")
      .arg(sTransaccion, QLatin1String(sImplicancia));
}

QString Implica_Alguna(const QString& sTransaccion, std::initializer_list<const char*> implicancias) {
  // For COMPRA and VENTA the inner list becomes 'COMPRA', 'VENTA'. At least one implication is
  // needed, or the list would be an empty IN ().
  QStringList lista;
  for (const char* i : implicancias) lista << QLatin1Char('\'') + QLatin1String(i) + QLatin1Char('\'');
  return sTransaccion + " IN (SELECT ti.Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC ti WHERE ti.Implicancia IN (" +
         lista.join(QStringLiteral(", ")) + "))";
}

namespace {

// Where a separator stands in a text at its top level (not inside parentheses or quotes).
std::vector<qsizetype> Al_Nivel_Superior(const QString& sTexto, const QString& sSeparador) {
  std::vector<qsizetype> posiciones;
  int iNivel = 0;
  bool bTexto = false;
  for (qsizetype i = 0; i < sTexto.size(); ++i) {
    const QChar c = sTexto.at(i);
    // A doubled quote inside a literal flips the flag twice, so the scan is still inside the text
    // after it. Parentheses within quotes are not counted.
    if (c == QLatin1Char('\'')) bTexto = !bTexto;
    if (bTexto) continue;
    if (c == QLatin1Char('(')) ++iNivel;
    if (c == QLatin1Char(')')) --iNivel;
    if (iNivel == 0 && QStringView(sTexto).mid(i).startsWith(sSeparador, Qt::CaseInsensitive)) {
      posiciones.push_back(i);
      // Moves to the separator's last character, and the loop steps past it: a match of " AND " at
      // 10 sets i to 14 and the scan resumes at 15.
      i += sSeparador.size() - 1;
    }
  }
  return posiciones;
}

// The conditions' terms joined by a top-level AND.
QStringList Terminos(const QString& sFilas) {
  static const QString kY = QStringLiteral(" AND ");
  // For " AND a.X = 1 AND b.Y = 2" the cuts are at 0 and 12, giving an empty text, "a.X = 1" and
  // "b.Y = 2"; the empty one, from the leading AND, is removed at the end. Only AND is known as a
  // joint, so an OR or a BETWEEN in an origin's conditions has to stand inside parentheses.
  QStringList terminos;
  qsizetype iDesde = 0;
  for (const qsizetype i : Al_Nivel_Superior(sFilas, kY)) {
    terminos << sFilas.mid(iDesde, i - iDesde).trimmed();
    iDesde = i + kY.size();
  }
  terminos << sFilas.mid(iDesde).trimmed();
  terminos.removeAll(QString());
  return terminos;
}

// Whether a term reads only the flow's columns given (and the transactions' implications).
bool Solo_Columnas(const QString& sTermino, const QSet<QString>& columnas) {
  // Sees only names written as alias.column, so a column in a condition must carry its alias to be
  // checked. The alias "ti" is skipped because the implication subqueries bring that table with
  // them. Column names are compared in upper case, as the sets hold them.
  static const QRegularExpression referencia(QStringLiteral(R"(\b([A-Za-z_]\w*)\.([A-Za-z_]\w*))"));
  for (auto it = referencia.globalMatch(sTermino); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString sTabla = m.captured(1).toLower();
    if (sTabla == QLatin1String("ti")) continue;
    if (sTabla != QLatin1String("a") || !columnas.contains(m.captured(2).toUpper())) return false;
  }
  return true;
}

}  // namespace

QString Flujos_En_Orden_De_Tabla(const TDialectoSQL& d, QString& sFuentes, const QString& sFilas,
                                 const QString& sCartera, const QString& sMas) {
  static const QString kFlujo = QStringLiteral("KX_TES_EGRING a");
  // The blank after the alias keeps a longer alias that begins with "a" from passing as the flow.
  // On this exit sFuentes is untouched.
  if (!d.Lee_Por_Numero_De_Fila() || !(sFuentes == kFlujo || sFuentes.startsWith(kFlujo + QLatin1Char(' ')))) return {};
  // The list reads the portfolio's index alone: the index of its transaction where the origin
  // names one, else the one of its due dates. It takes the terms of the origin's conditions that
  // read only what that index holds (the row keeps them all).
  static const QRegularExpression una_transaccion(QStringLiteral(R"(^a\.Transaccion\s+=\s+'\w+'$)"));
  static const QSet<QString> kPor_Transaccion{
      "EMPRESA", "TRANSACCION", "CARTERA", "FECHA_MOV", "TRANSACCION_OMD", "FOLIO_INTERNO_OMD", "MONTO_UM_MOVIMIENTO"};
  static const QSet<QString> kPor_Fecha{"EMPRESA", "CARTERA", "FECHA_MOV", "TRANSACCION"};
  const QStringList terminos = Terminos(sFilas);
  bool bTransaccion = false;
  // Only an equality with blanks around the sign counts: "a.Transaccion       = 'VCTO'" does,
  // "a.Transaccion       <> 'VCTO'" does not and leads to the due-date set.
  for (const QString& t : terminos) bTransaccion = bTransaccion || una_transaccion.match(t).hasMatch();
  QString sLista;
  // A term left out only makes the list wider, as the outer rows are still filtered by it. For
  // forwards both terms pass, since TRANSACCION_OMD is in the transaction's set, and they become
  // r.Transaccion = 'VCTO' and an EXISTS on r.Transaccion_Omd.
  for (const QString& t : terminos)
    if (Solo_Columnas(t, bTransaccion ? kPor_Transaccion : kPor_Fecha))
      sLista += " AND " + QString(t).replace(QRegularExpression(QStringLiteral(R"(\ba\.)")), QStringLiteral("r."));
  // The flow drives: no table joined to it may be read ahead of it and walk the list once for each
  // of its rows. Every inner join of the sources (not one inside a subquery) keeps its place.
  static const QString kJunta = QStringLiteral(" JOIN ");
  QString sPropias = sFuentes.mid(kFlujo.size());
  const std::vector<qsizetype> juntas = Al_Nivel_Superior(sPropias, kJunta);
  // From the last join to the first, so that a replacement of another length does not shift the
  // positions still to be visited.
  for (auto it = juntas.rbegin(); it != juntas.rend(); ++it) {
    // The word before " JOIN " decides. A LEFT join must keep its unmatched rows, and a CROSS join
    // is already written out, so both stay. The view points into sPropias and is used only before
    // the replacement changes it.
    const QStringView antes = QStringView(sPropias).left(*it);
    if (!antes.endsWith(QLatin1String(" LEFT")) && !antes.endsWith(QLatin1String(" CROSS")))
      sPropias.replace(*it, kJunta.size(), d.Junta_Despues());
  }
  // NOT INDEXED bars the flow's own indexes but not the lookup by rowid, which leaves the list
  // below as the way into the table. The changed sources and the returned term therefore belong
  // together.
  sFuentes = kFlujo + QStringLiteral(" NOT INDEXED") + sPropias;
  // The statement that takes this term must bind :Empresa, :Fecha_Inicial and :Fecha_Final.
  // sCartera follows r.Cartera directly, so it has to begin with its operator, and sMas with its
  // own AND.
  return " AND a.rowid IN (SELECT r.rowid FROM KX_TES_EGRING r WHERE r.Empresa = :Empresa" + sLista +
         " AND r.Fecha_Mov BETWEEN :Fecha_Inicial AND :Fecha_Final AND r.Cartera" + sCartera + sMas + ")";
}

TOrigen_Flujo Origen_Forwards(const TDialectoSQL& d) {
  // Origin USD and conversion CLP give FW-USD-CLP; rtrim keeps padding in the first code from
  // opening a gap before the hyphen.
  const QString sFw = d.Concatena({QStringLiteral("'FW-'"), QStringLiteral("rtrim(b.Moneda_Origen)"),
                                   QStringLiteral("'-'"), QStringLiteral("b.Moneda_Conversion")});
  TOrigen_Flujo o;
  o.sFuentes = QStringLiteral(
      "KX_TES_EGRING a JOIN KX_TRA_FWD b ON b.Empresa = a.Empresa AND b.Transaccion = a.Transaccion_Omd"
      " AND b.Folio_Interno = a.Folio_Interno_Omd");
  // The flow's own transaction says only that it is a maturity; what matures is told by the
  // operation's transaction, in Transaccion_Omd.
  o.sFilas =
      " AND a.Transaccion       = 'VCTO' AND " + Implica_Transaccion(QStringLiteral("a.Transaccion_Omd"), "FORWARD");
  // The folio is turned into text to agree with the origins built on Sin_Operacion, whose folio is
  // the flow's text Folio_Interno.
  o.columnas = {{"FOLIO_INTERNO_OMD", d.Folio_Texto(QStringLiteral("a.FOLIO_INTERNO_OMD"))},
                {"NOMBRE_DEUDOR", kBlanco},
                {"MONEDA_INSTRUM", "a.Moneda_cartera"},
                {"EMISOR", "b.contraparte"},
                {"INSTRUMENTO", sFw},
                {"SERIE", kBlanco},
                {"contraparte", "b.contraparte"}};
  o.sNemotecnico = "a.Nemotecnico";
  o.sInstrumento = sFw;
  o.sMoneda = "a.Moneda_cartera";
  o.sContraparte = "b.contraparte";
  return o;
}

TOrigen_Flujo Origen_Vencimientos_Pacto(const TDialectoSQL& d) {
  TOrigen_Flujo o;
  // The LEFT join keeps a maturity without a row in "c", with a NULL debtor. The operation "e" is
  // required, because the currency and the counterparty come from it.
  o.sFuentes = QStringLiteral(
      "KX_TES_EGRING a LEFT JOIN KX_TRA_OMD_DAT_BRAIZ c ON c.Empresa = a.Empresa AND c.Transaccion = "
      "a.Transaccion_Omd AND c.Folio_Interno = a.Folio_Interno_Omd AND c.Item_Omd = a.Item_Omd"
      " JOIN KX_TRA_OMD e ON e.Empresa = a.Empresa AND e.Transaccion = a.Transaccion_Omd"
      " AND e.Folio_Interno = a.Folio_Interno_Omd");
  o.sFilas =
      " AND a.Transaccion       = 'VCTO' AND " + Implica_Transaccion(QStringLiteral("a.Transaccion_Omd"), "PACTO");
  o.columnas = {{"FOLIO_INTERNO_OMD", d.Folio_Texto(QStringLiteral("a.FOLIO_INTERNO_OMD"))},
                {"NOMBRE_DEUDOR", "c.Nombre_Deudor"},
                {"MONEDA_INSTRUM", "e.Moneda_Pacto"},
                {"EMISOR", kBlanco},
                {"INSTRUMENTO", kBlanco},
                {"SERIE", kBlanco},
                {"contraparte", "e.Contraparte"}};
  o.sNemotecnico = "a.Nemotecnico";
  // The instrument filter compares the flow's nemotecnico although the INSTRUMENTO column is given
  // as a blank.
  o.sInstrumento = "a.nemotecnico";
  o.sMoneda = "e.Moneda_Pacto";
  o.sDeudor = "c.Nombre_Deudor";
  o.sContraparte = "e.Contraparte";
  return o;
}

TOrigen_Flujo Origen_Compras_Ventas(const TDialectoSQL& d) {
  const TUM_Flujo_Compra& um = UM_Flujo_Compra();
  TOrigen_Flujo o;
  // The order matters: the detail line is found through "b", so the operation must be joined
  // first. Taking the lowest item keeps the flow from repeating per line: of items 3, 5 and 7 only
  // 3 is joined. An operation without lines drops its flow.
  o.sFuentes = "KX_TES_EGRING a" + Operacion_Propia(d) + kPrimera_Linea + um.sLinea;
  // A currency deal's, a repo's or a spot's flows are their own origins'.
  o.sFilas = " AND a.Transaccion       <> 'VCTO' AND NOT " +
             Implica_Transaccion(QStringLiteral("a.Transaccion"), "DIVISA") + " AND NOT " +
             Implica_Transaccion(QStringLiteral("a.Transaccion"), "MARGEN") + " AND NOT " +
             Implica_Transaccion(QStringLiteral("a.Transaccion"), "PACTO") + " AND NOT " +
             Implica_Transaccion(QStringLiteral("a.Transaccion"), "SPOT") + " AND " + Compra_O_Venta();
  // The UM and its currency come from the same description as um.sLinea in the sources, so the
  // three are to be used together.
  o.columnas = Sin_Operacion({{"NEMOTECNICO", "c.Nemotecnico"},
                              {"MONTO_UM_MOVIMIENTO", um.sUM},
                              {"MONEDA_INSTRUM", um.sMoneda},
                              {"EMISOR", "c.Emisor"},
                              {"INSTRUMENTO", "c.Instrumento"},
                              {"SERIE", "c.Serie"},
                              {"contraparte", "b.Contraparte"}});
  o.sNemotecnico = "c.Nemotecnico";
  o.sInstrumento = "c.Instrumento";
  // Same expression as MONEDA_INSTRUM, so the filter compares the currency that is listed.
  o.sMoneda = um.sMoneda;
  o.sContraparte = "b.Contraparte";
  return o;
}

TOrigen_Flujo Origen_Compras_Ventas_Pacto(const TDialectoSQL& d) {
  TOrigen_Flujo o;
  // No detail line is joined, so the expressions below can use only "a" and "b".
  o.sFuentes = "KX_TES_EGRING a" + Operacion_Propia(d);
  // A transaction code that implies both COMPRA and PACTO is taken here, and Origen_Compras_Ventas
  // leaves it out through its NOT on PACTO.
  o.sFilas = " AND a.Transaccion       <> 'VCTO' AND " + Implica_Transaccion(QStringLiteral("a.Transaccion"), "PACTO") +
             " AND " + Compra_O_Venta();
  // Due in MC, so in the portfolio's currency.
  o.columnas = Sin_Operacion({{"MONTO_UM_MOVIMIENTO", "a.Monto_MC_Movimiento"},
                              {"MONEDA_INSTRUM", "a.Moneda_Cartera"},
                              {"EMISOR", kBlanco},
                              {"INSTRUMENTO", kBlanco},
                              {"SERIE", kBlanco},
                              {"contraparte", "b.Contraparte"}});
  o.sNemotecnico = "a.Nemotecnico";
  o.sInstrumento = "a.Nemotecnico";
  o.sMoneda = "a.Moneda_Cartera";
  o.sContraparte = "b.Contraparte";
  return o;
}

TOrigen_Flujo Origen_Divisas(const TDialectoSQL& d) {
  TOrigen_Flujo o;
  o.sFuentes = "KX_TES_EGRING a" + Operacion_Propia(d) + kPrimera_Linea;
  // Both implications are required: the code must imply DIVISA and also a purchase or a sale.
  o.sFilas = " AND a.Transaccion       <> 'VCTO' AND " + Implica_Alguna(QStringLiteral("a.Transaccion"), {"DIVISA"}) +
             " AND " + Compra_O_Venta();
  // Each leg due in MC, in its own currency.
  o.columnas = Sin_Operacion({{"NEMOTECNICO", "c.Nemotecnico"},
                              {"MONTO_UM_MOVIMIENTO", "a.Monto_MC_Movimiento"},
                              {"MONEDA_INSTRUM", "a.Moneda_Cartera"},
                              {"EMISOR", "c.Emisor"},
                              {"INSTRUMENTO", "c.Instrumento"},
                              {"SERIE", "c.Serie"},
                              {"contraparte", "b.Contraparte"}});
  o.sNemotecnico = "c.Nemotecnico";
  o.sInstrumento = "c.Instrumento";
  // Goes with the amount, which is Monto_MC_Movimiento: a filter on another currency column would
  // pick legs by a currency their amount is not in.
  o.sMoneda = "a.Moneda_Cartera";
  o.sContraparte = "b.Contraparte";
  return o;
}

TOrigen_Flujo Origen_Dividendos() {
  TOrigen_Flujo o;
  // The flow's Folio_Interno holds the dividend number here. Currency is part of the match, so a
  // dividend recorded in another currency does not join, and a flow without its dividend or its
  // instrument record is not listed.
  o.sFuentes = QStringLiteral(
      "KX_TES_EGRING a JOIN KX_RES_DIVIDENDOS_RV b ON b.Empresa = a.Empresa AND b.Cartera = a.Cartera"
      " AND b.Nemotecnico = a.Nemotecnico AND b.Nro_Dividendo = a.Folio_Interno AND b.Moneda = a.Moneda_cartera"
      " JOIN KX_FIN_NEM_RVARI c ON c.Codigo_Nemotecnico = b.Nemotecnico");
  // Written as an equality with blanks around the sign, the form that lets
  // Flujos_En_Orden_De_Tabla choose the transaction's set of columns.
  o.sFilas = QStringLiteral(" AND a.Transaccion       = 'DIVIDENDO'");
  // Issuer and counterparty are the same expression, the identity code of the instrument's record.
  o.columnas = Sin_Operacion({{"NEMOTECNICO", "b.Nemotecnico"},
                              {"MONEDA_INSTRUM", "b.Moneda"},
                              {"EMISOR", "c.Codigo_Identidad"},
                              {"INSTRUMENTO", "c.Codigo_Instrumento"},
                              {"SERIE", kBlanco},
                              {"contraparte", "c.Codigo_Identidad"}});
  o.sNemotecnico = "b.Nemotecnico";
  o.sInstrumento = "c.Codigo_Instrumento";
  o.sMoneda = "b.Moneda";
  o.sContraparte = "c.Codigo_Identidad";
  return o;
}
