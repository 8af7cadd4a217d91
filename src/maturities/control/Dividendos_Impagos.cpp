/*
 * Builds one SQL statement from the run's flags and filters, runs it, and writes one work-table
 * row for each result row. Verifica must accept the parameters first, because Selecciona converts
 * the folio and binds the dates without testing them again. The statement joins up to four blocks
 * made by Bloque, which differ in whether the holding is in the closing of the to date and whether
 * it has an 'ADM' datum. For each row Selecciona converts the amounts and takes debtor and
 * appraisal data from Datos_Posicion, whose cache lasts for one selection. SQL text and bindings
 * depend on the same flags, so both must change together.
 */
#include "Dividendos_Impagos.h"

#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Formato.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"
#include "Plataforma.h"
#include "Rutinas_Texto.h"

const QString TDividendos_Impagos::kCaption = QStringLiteral("Dividendos Impagos");
// The mark that rows without stock carry in Cod_Marca. Bloque spells the same ten asterisks inside
// its SQL literal, so a change here has to be made there too.
const QString TDividendos_Impagos::kSin_Stock = QStringLiteral("**********");

namespace {
// One-button box under the screen's caption. It is an error box unless the caller says otherwise,
// as Selecciona does when nothing is found.
void Caja(const QString& sMensaje, TTipoDialogo tipo = TTipoDialogo::Error) {
  Mensaje_Opciones(sMensaje, TDividendos_Impagos::kCaption, tipo, {TBoton::Aceptar});
}

// Prints the folio with no decimals and no exponent. The default number format would turn 1234567
// into 1.23457e+06, which would spoil both the displayed folio and the cache key.
QString Texto_Folio(double f) { return QString::number(f, 'f', 0); }

// A has datum and closing, B datum without closing, C closing without datum, D neither. When the
// company does not use the 'ADM' datum, only A and B are used and the datum is not tested.
enum class TBloque { A, B, C, D };

// The operation item's valid 'ADM' datum on the due date.
QString Dato_ADM(const QString& alias) {
  // Returns table, alias and conditions as one text, with " ON " in it exactly once. Bloque cuts
  // or replaces the text at that mark, so no condition added here may contain " ON ". Both ends of
  // the validity count, and a null end date means still valid.
  return QStringLiteral("KX_TRA_OMD_DATADI_UNI ") + alias + QStringLiteral(" ON ") + alias +
         QStringLiteral(".Empresa = b.Empresa AND ") + alias + QStringLiteral(".Transaccion = b.Transaccion AND ") +
         alias + QStringLiteral(".Folio_Interno = b.Folio_Interno AND ") + alias +
         QStringLiteral(".Item_Omd = b.Item_Omd AND ") + alias + QStringLiteral(".TIPO_DATO = 'ADM' AND ") + alias +
         QStringLiteral(".FECHA_DESDE <= a.Fecha_Mov AND (") + alias +
         QStringLiteral(".FECHA_HASTA >= a.Fecha_Mov OR ") + alias + QStringLiteral(".FECHA_HASTA IS NULL)");
}

// Writes the SELECT of one block. The blocks are joined by UNION, so each must give the same
// columns in the same order whatever k is; only the source of a column may vary. Selecciona later
// finds the columns by their aliases.
QString Bloque(TBloque k, const TParametros_DivImp& p, bool bDatuniadm, bool bMovto_Caja) {
  const bool bCon_Stock = k == TBloque::A || k == TBloque::C;
  // Block D takes issuer and instrument from the operation item, so it does without the instrument
  // code table and also lists flows whose code is not in it.
  const bool bNem = k != TBloque::D;
  QString sEmisor, sInstrumento;
  // These two columns are both shown and filtered on: the issuer goes into the SELECT, and the
  // LIKE conditions at the end use the same expressions. A user's filter therefore tests the value
  // that the block itself works with.
  switch (k) {
    case TBloque::A: sEmisor = QStringLiteral("d.Emisor"), sInstrumento = QStringLiteral("d.Instrumento"); break;
    case TBloque::B:
      sEmisor = QStringLiteral("f.codigo_identidad"), sInstrumento = QStringLiteral("f.codigo_Instrumento");
      break;
    case TBloque::C: sEmisor = QStringLiteral("d.Emisor"), sInstrumento = QStringLiteral("f.codigo_Instrumento"); break;
    case TBloque::D: sEmisor = QStringLiteral("b.Emisor"), sInstrumento = QStringLiteral("b.Instrumento"); break;
  }
  QStringList s;
  s << QStringLiteral("SELECT a.Cartera AS Cartera, a.Transaccion_Omd AS Transaccion_Omd,");
  s << QStringLiteral("  a.Folio_Interno_Omd AS Folio_Interno_Omd, a.Item_Omd AS Item_Omd, a.Nro_Cupon AS Nro_Cupon,");
  s << QStringLiteral("  a.Nemotecnico AS Nemotecnico, a.Fecha_Mov AS Fecha_Mov, ") + sEmisor +
           QStringLiteral(" AS Emisor,");
  // Without the datum flag the column is left out of every block, and Selecciona copes with its
  // absence. With it, A and B show the datum's value, while C and D, which have no datum, show the
  // item's issuer.
  if (bDatuniadm)
    s << ((k == TBloque::A || k == TBloque::B) ? QStringLiteral("  h.Valor AS Administradora,")
                                               : QStringLiteral("  b.Emisor AS Administradora,"));
  s << QStringLiteral("  b.Moneda_Instrum AS Moneda_Instrum, c.Moneda_Operacion AS Moneda_Operacion,");
  s << QStringLiteral("  b.Valor_Nominal AS Valor_Nominal, a.Monto_UM_Movimiento AS Monto_UM_Movimiento,");
  s << QStringLiteral("  a.Monto_MC_Movimiento AS Monto_MC_Movimiento, g.MONTO_UM AS Seguro_Descontado_UM,");
  // Both literals are ten characters long, the width of Cod_Marca in the work table, so the marked
  // and unmarked blocks agree in type and length.
  s << QStringLiteral("  g.MONTO_MC AS Seguro_Descontado_MC, ") +
           (bCon_Stock ? QStringLiteral("'          '") : QStringLiteral("'**********'")) +
           QStringLiteral(" AS Cod_Marca");
  // The company's due flows of the range are walked once, each finding its holding, operation,
  // code and closing by key: CROSS JOIN keeps that order whatever the planner's statistics (a
  // walk of the range per holding of the closing would read it once per holding).
  QStringList uniones{QStringLiteral("a.Empresa = b.Empresa AND a.Transaccion_Omd = b.Transaccion AND "
                                     "a.Folio_Interno_Omd = b.Folio_Interno AND a.Item_Omd = b.Item_Omd"),
                      QStringLiteral("c.Empresa = b.Empresa AND c.Transaccion = b.Transaccion AND c.Folio_Interno = "
                                     "b.Folio_Interno")};
  // The joins carry no ON: their conditions are gathered in uniones and written into the WHERE. A
  // table added here without its entry in uniones would pair each flow with all of that table's
  // rows.
  s << QStringLiteral("FROM KX_TES_EGRING a CROSS JOIN KX_TRA_OMD_DET_RF b CROSS JOIN KX_TRA_OMD c");
  if (bNem) {
    s << QStringLiteral("CROSS JOIN KX_FIN_NEM_RFIJA f");
    uniones << QStringLiteral("f.CODIGO_NEMOTECNICO = a.NEMOTECNICO");
  }
  // The inner join to the closing of the to date is what makes this a block with stock: an item
  // absent from that closing drops out here and is picked up by B or D.
  if (bCon_Stock) {
    s << QStringLiteral("CROSS JOIN KX_RES_MERCADO d");
    uniones << QStringLiteral(
        "d.fecha_cierre = :Fecha_Final AND d.empresa = b.Empresa AND d.transaccion = "
        "b.Transaccion AND d.folio_interno = b.Folio_Interno AND d.item_omd = b.Item_Omd");
  }
  // The datum text is cut at " ON ": the part before it names the table and alias for the join,
  // the part after it goes to the WHERE with the other conditions.
  if (bDatuniadm && (k == TBloque::A || k == TBloque::B)) {
    const QString adm = Dato_ADM(QStringLiteral("h"));
    s << QStringLiteral("CROSS JOIN ") + adm.section(QStringLiteral(" ON "), 0, 0);
    uniones << adm.section(QStringLiteral(" ON "), 1);
  }
  // The insurance is optional, hence the LEFT JOIN. Its tests on concept and negative amount
  // belong in the ON: in the WHERE they would remove the flows that have no insurance row.
  s << QStringLiteral("LEFT JOIN KX_TES_EGRING_ADICIONALES g ON g.FOLIO_INTERNO_OMD = a.Folio_Interno_Omd");
  s << QStringLiteral("  AND g.ITEM_OMD = a.Item_Omd AND g.NRO_CUPON = a.Nro_Cupon");
  s << QStringLiteral("  AND g.TRANSACCION_OMD = a.Transaccion_Omd AND g.EMPRESA = a.Empresa");
  s << QStringLiteral("  AND g.CONCEPTO_MOVIMIENTO = 'SEGURO' AND g.MONTO_UM < 0");
  s << QStringLiteral("WHERE ") + uniones.join(QStringLiteral(" AND ")) +
           QStringLiteral(" AND a.Empresa = :Empresa AND a.Transaccion = 'VCTO' AND a.MONTO_UM_MOVIMIENTO > 0");
  // The due date may fall on either end of the range. :Fecha_Final serves here and as the closing
  // date, so the stock is the one held on the last day asked for.
  s << QStringLiteral("  AND a.FECHA_MOV BETWEEN :Fecha_Inicial AND :Fecha_Final");
  s << QStringLiteral("  AND a.Transaccion_Omd IN (SELECT i.Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC i");
  s << QStringLiteral("    WHERE i.Implicancia = 'COMPRA')");
  // Leaves out flows whose operation has an annulment record. The folio goes through the dialect's
  // expression before it is compared with n.Folio.
  s << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = a.Empresa");
  s << QStringLiteral("    AND n.Transaccion = a.Transaccion_Omd AND n.Folio = ") +
           Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno_Omd")) + QLatin1Char(')');
  // Not collected by the end of the range (a payment during the to date counts as collected).
  QString sImpago =
      QStringLiteral("  AND (a.Fecha_Pago IS NULL OR a.Fecha_Pago = :Fecha_Nula OR a.Fecha_Pago >= :Fecha_Siguiente");
  // Here a flow also counts as unpaid when its paid amount is zero, even if it has a payment date.
  // Block A applies this in each run, the other blocks only with the cash movement flag.
  if (k == TBloque::A || bMovto_Caja) sImpago += QStringLiteral(" OR a.Monto_Mc_Pagado = 0");
  s << sImpago + QLatin1Char(')');
  // The exact opposite of the closing join in A and C, on the same keys and date, so one item
  // cannot appear both with and without stock.
  if (!bCon_Stock) {
    s << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM KX_RES_MERCADO d WHERE d.fecha_cierre = :Fecha_Final");
    s << QStringLiteral("    AND d.empresa = b.Empresa AND d.transaccion = b.Transaccion");
    s << QStringLiteral("    AND d.folio_interno = b.Folio_Interno AND d.item_omd = b.Item_Omd)");
  }
  // C and D take the items that A and B drop for want of a valid datum. The text of Dato_ADM is
  // reused with its ON turned into WHERE, which keeps both tests on the same conditions.
  if (bDatuniadm && (k == TBloque::C || k == TBloque::D))
    s << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM ") +
             Dato_ADM(QStringLiteral("h")).replace(QStringLiteral(" h ON "), QStringLiteral(" h WHERE ")) +
             QLatin1Char(')');
  // From here on each placeholder exists only when its flag is set, and Selecciona binds it under
  // the same flag.
  if (p.bFolio) s << QStringLiteral("  AND a.Folio_interno_omd = :Folio AND a.Item_Omd = :Item");
  if (p.bInstrumento) s << QStringLiteral("  AND ") + sInstrumento + QStringLiteral(" LIKE :Patron_Instrumento");
  if (p.bEmisor) s << QStringLiteral("  AND ") + sEmisor + QStringLiteral(" LIKE :Patron_Emisor");
  // The condition on :Empresa stays in force, so consolidating widens the portfolios and not the
  // companies. The flow's portfolio must also equal the item's and be listed for that company
  // under the run's pid.
  if (p.bConsolida) {
    s << QStringLiteral("  AND a.Empresa IN (SELECT e.empresa FROM KX_SYS_PARAM_EMPRESA e WHERE e.pid = :pid)");
    s << QStringLiteral("  AND a.Cartera = b.Cartera AND a.Cartera IN (SELECT e.cartera FROM KX_SYS_PARAM_EMPRESA e");
    s << QStringLiteral("    WHERE e.pid = :pid AND e.empresa = a.Empresa)");
  } else {
    s << QStringLiteral("  AND a.Cartera = :Cartera");
  }
  return s.join(QLatin1Char('\n'));
}

}  // namespace

// Defines the work table's columns. Selecciona writes them by position through its own
// enumeration, so a column added, removed or moved here needs the same change there.
TDividendos_Impagos::TDividendos_Impagos() {
  TTablaMemoria& t = T_Tmp_DivImp;
  t.Agrega_Campo(QStringLiteral("Registro"), TTipoCampo::Entero).Visible = false;
  t.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10).Visible = false;
  t.Agrega_Campo(QStringLiteral("Folio_Interno"), TTipoCampo::Texto, 15, QStringLiteral("Folio"));
  t.Agrega_Campo(QStringLiteral("Item_omd"), TTipoCampo::Flotante, 0, QStringLiteral("Item"));
  t.Agrega_Campo(QStringLiteral("Nro_Cupon"), TTipoCampo::Flotante, 0, QStringLiteral("Cupón"));
  t.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30, QStringLiteral("Nemotecnico"));
  t.Agrega_Campo(QStringLiteral("Fecha_Vcto"), TTipoCampo::Fecha, 0, QStringLiteral("Fecha Vcto."));
  t.Agrega_Campo(QStringLiteral("Nombre_Deudor"), TTipoCampo::Texto, 60, QStringLiteral("Nombre Deudor"));
  t.Agrega_Campo(QStringLiteral("Credencial"), TTipoCampo::Texto, 20, QStringLiteral("Credencial"));
  t.Agrega_Campo(QStringLiteral("Emisor"), TTipoCampo::Texto, 10, QStringLiteral("Emisor"));
  const QString kMonto = QStringLiteral("#,##0.00");
  t.Agrega_Campo(QStringLiteral("Nominales"), TTipoCampo::Flotante, 0, QStringLiteral("Nominales")).Mascara = kMonto;
  t.Agrega_Campo(QStringLiteral("Div_Impago_UM"), TTipoCampo::Flotante, 0, QStringLiteral("Div. Impago UM")).Mascara =
      kMonto;
  t.Agrega_Campo(QStringLiteral("Div_Impago_MC"), TTipoCampo::Flotante, 0, QStringLiteral("Div. Impago MC")).Mascara =
      kMonto;
  t.Agrega_Campo(QStringLiteral("Div_Impago_Al"), TTipoCampo::Flotante, 0, QStringLiteral("Div. Impago Al")).Mascara =
      kMonto;
  t.Agrega_Campo(QStringLiteral("Valor_Retasacion"), TTipoCampo::Flotante, 0, QStringLiteral("Valor Retasacion"))
      .Mascara = kMonto;
  t.Agrega_Campo(QStringLiteral("Valor_Par_UM"), TTipoCampo::Flotante, 0, QStringLiteral("Valor Par UM")).Mascara =
      kMonto;
  // Folio and item with a separator, so that 12/34 and 123/4 stay apart.
  t.Agrega_Campo(QStringLiteral("Folio_Item"), TTipoCampo::Texto, 26, QStringLiteral("Folio_Item"));
  t.Agrega_Campo(QStringLiteral("Cod_Marca"), TTipoCampo::Texto, 10, QStringLiteral("Sin Stock"));
  t.Agrega_Campo(QStringLiteral("Administradora"), TTipoCampo::Texto, 30, QStringLiteral("Administradora"));
  t.Agrega_Campo(QStringLiteral("Codigo_MH"), TTipoCampo::Texto, 20, QStringLiteral("Codigo MH"));
  t.Agrega_Campo(QStringLiteral("Seguro_Descontado_UM"), TTipoCampo::Flotante, 0,
                 QStringLiteral("Seguro Descontado UM"))
      .Mascara = kMonto;
  t.Agrega_Campo(QStringLiteral("Seguro_Descontado_MC"), TTipoCampo::Flotante, 0,
                 QStringLiteral("Seguro Descontado MC"))
      .Mascara = kMonto;
}

// Groups the digits before the first dash and keeps one character after it, without checking that
// character, so it may be a letter: "7654321-K" gives "7,654,321-K". Text with nothing before the
// dash, as in "-5", is returned unchanged.
QString TDividendos_Impagos::Formatea_Credencial(const QString& sCredencial) {
  const int guion = sCredencial.indexOf(QLatin1Char('-'));
  if (guion < 0) return sCredencial;
  const QString sNumero = sCredencial.left(guion).trimmed();
  bool ok = !sNumero.isEmpty();
  for (QChar c : sNumero) ok = ok && c.isDigit();
  if (!ok) return sCredencial;
  const QString sDigito = sCredencial.mid(guion + 1, 1);
  return (Formatea_Numero(sNumero.toDouble(), QStringLiteral("###,###,###")) + QLatin1Char('-') + sDigito).trimmed();
}

// Zero or a negative amount counts as no appraisal. (100, 80) gives 80, (0, 90) gives 90 and (0,
// 0) gives 0; Selecciona converts the result only when it is positive.
double TDividendos_Impagos::Valor_Tasacion(double t1, double t2) {
  if (t1 > 0 && t2 > 0) return std::min(t1, t2);
  if (t1 > 0) return t1;
  if (t2 > 0) return t2;
  return t1;
}

// Joins the blocks that the flags call for: A alone, A and B, A and C, or all four. Set operators
// of equal rank apply from left to right, so the last UNION, before D, removes duplicates from
// everything gathered so far. With stock only, A and C are joined by UNION ALL and keep all their
// rows. The final ORDER BY sorts the whole result and so uses the output names, not the table
// aliases.
QString TDividendos_Impagos::Texto_Consulta(const TParametros_DivImp& p, bool bDatuniadm, bool bMovto_Caja) {
  QString s = Bloque(TBloque::A, p, bDatuniadm, bMovto_Caja);
  if (!p.bSolo_Stock) s += QStringLiteral("\nUNION\n") + Bloque(TBloque::B, p, bDatuniadm, bMovto_Caja);
  if (bDatuniadm) {
    s += QStringLiteral("\nUNION ALL\n") + Bloque(TBloque::C, p, bDatuniadm, bMovto_Caja);
    if (!p.bSolo_Stock) s += QStringLiteral("\nUNION\n") + Bloque(TBloque::D, p, bDatuniadm, bMovto_Caja);
  }
  s += QStringLiteral("\nORDER BY Transaccion_Omd, Folio_Interno_Omd, Item_Omd, Nro_Cupon");
  return s;
}

// Tests in the order of the screen and stops at the first refusal, so the user sees one box and
// gets the field to correct. The stock test comes last because it needs the database and a valid
// to date.
TCampo_DivImp TDividendos_Impagos::Verifica(const TParametros_DivImp& p) {
  if (p.sCartera.trimmed().isEmpty()) {
    Caja(QStringLiteral("Debe Ingresar Cartera"));
    return TCampo_DivImp::Cartera;
  }
  if (p.dFecha_Desde.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Inicial"));
    return TCampo_DivImp::Fecha_Desde;
  }
  if (p.dFecha_Hasta.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Final"));
    return TCampo_DivImp::Fecha_Hasta;
  }
  // The text is converted just as Selecciona will convert it: " 1234 " passes, while "12a" and an
  // empty folio are refused.
  if (p.bFolio) {
    bool ok = false;
    p.sFolio.trimmed().toDouble(&ok);
    if (!ok) {
      Caja(QStringLiteral("'") + p.sFolio + QStringLiteral("' no es un valor numérico válido"));
      return TCampo_DivImp::Folio;
    }
  }
  // Without a closing on the to date, blocks A and C could give no row, so the user is told about
  // the missing stock instead of getting the general message that nothing was found.
  if (p.bSolo_Stock) {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT d.empresa FROM KX_RES_MERCADO d"));
    q.SQL.Add(QStringLiteral("WHERE d.fecha_cierre = :Fecha AND d.empresa = :Empresa"));
    q.SQL.Add(QStringLiteral("  AND d.transaccion IN (SELECT i.Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC i"));
    q.SQL.Add(QStringLiteral("    WHERE i.Implicancia = 'COMPRA')"));
    if (p.bConsolida) {
      q.SQL.Add(QStringLiteral("  AND d.empresa IN (SELECT e.empresa FROM KX_SYS_PARAM_EMPRESA e WHERE e.pid = :pid)"));
      q.SQL.Add(QStringLiteral("  AND d.cartera IN (SELECT e.cartera FROM KX_SYS_PARAM_EMPRESA e WHERE e.pid = :pid)"));
    } else {
      q.SQL.Add(QStringLiteral("  AND d.Cartera = :Cartera"));
    }
    // One row is enough to know that stock exists. The limit rewrites the complete statement, so
    // it has to come after the last condition is added.
    q.SQL.Text(Dialecto().Primeras_Filas(q.SQL.Text(), 1));
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(p.dFecha_Hasta.Solo_Fecha());
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    if (p.bConsolida)
      q.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
    else
      q.ParamByName(QStringLiteral("Cartera")).AsString(p.sCartera.trimmed());
    q.Open();
    const bool hay = !q.Eof();
    // The query is closed before the box appears, so no cursor stays open while the user reads it.
    q.Close();
    if (!hay) {
      Caja(QStringLiteral("No Existe Stock al ") + p.sFecha_Hasta);
      return TCampo_DivImp::Fecha_Hasta;
    }
  }
  return TCampo_DivImp::Ninguno;
}

// Reads the debtor and appraisal data of a loan once and keeps them, as several unpaid coupons of
// one loan share them. The reference points into the cache, and a later call may insert and move
// its entries, so use it before calling again.
const TDividendos_Impagos::TDatos_Posicion& TDividendos_Impagos::Datos_Posicion(const QString& sTransaccion,
                                                                                double fFolio, qint64 iItem,
                                                                                TFecha dHasta) {
  // Folio 1234 and item 2 end the key as "|1234|2"; the separators keep it apart from folio 123
  // and item 42. Company and date are not in the key, so the cache holds good for a single company
  // and to date.
  const QString clave =
      sTransaccion.trimmed() + QLatin1Char('|') + Texto_Folio(fFolio) + QLatin1Char('|') + QString::number(iItem);
  auto it = posiciones_.find(clave);
  if (it != posiciones_.end()) return *it;
  TDatos_Posicion d;
  {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT NOMBRE_DEUDOR, CREDENCIAL, CODIGO_EXTERNO FROM KX_TRA_OMD_DAT_BRAIZ"));
    q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Transaccion = :Transaccion AND Folio_Interno = :Folio"));
    q.SQL.Add(QStringLiteral("  AND Item_Omd = :Item"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
    q.ParamByName(QStringLiteral("Folio")).AsFloat(fFolio);
    q.ParamByName(QStringLiteral("Item")).AsInteger(iItem);
    q.Open();
    // A row with a null debtor name counts as no row: credential and external code stay empty as
    // well.
    if (!q.Eof() && !q.Fields(0).IsNull()) {
      d.sNombre_Deudor = q.Fields(0).AsString();
      d.sCredencial = Formatea_Credencial(q.Fields(1).AsString());
      d.sCodigo_MH = q.Fields(2).AsString();
    }
    q.Close();
  }
  {
    // The latest appraisal valid at the end of the range.
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Tasacion_1, Tasacion_2, Moneda_Tas, Fecha_Desde FROM KX_TRA_OMD_TAS_BRAIZ"));
    q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Transaccion = :Transaccion AND Folio_Interno = :Folio"));
    q.SQL.Add(QStringLiteral("  AND Item_Omd = :Item AND Fecha_Desde <= :Fecha"));
    q.SQL.Add(QStringLiteral("  AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL) AND Moneda_Tas IS NOT NULL"));
    // Validity periods may overlap, and only the first row is read. With appraisals starting in
    // 2020 and 2022, both still open, this order makes the 2022 one count.
    q.SQL.Add(QStringLiteral("ORDER BY Fecha_Desde DESC"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
    q.ParamByName(QStringLiteral("Folio")).AsFloat(fFolio);
    q.ParamByName(QStringLiteral("Item")).AsInteger(iItem);
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dHasta);
    q.Open();
    if (!q.Eof() && !q.Fields(0).IsNull()) {
      d.fTasacion = Valor_Tasacion(q.Fields(0).AsFloat(), q.Fields(1).AsFloat());
      d.sMoneda_Tas = q.Fields(2).AsString();
      // The start date is kept because Selecciona converts the appraisal at the rate of that day.
      d.dFecha_Tas = q.Fields(3).AsDateTime();
    }
    q.Close();
  }
  // Loans for which nothing was found are stored too, so their next coupon does not repeat the two
  // queries.
  return *posiciones_.insert(clave, d);
}

// Binds and opens the statement, then fills the table row by row. Table and cache are emptied only
// once a first row is known to exist, so a search that finds nothing leaves the earlier rows in
// place.
bool TDividendos_Impagos::Selecciona(const TParametros_DivImp& p, const std::function<void()>& tras_fila) {
  // The two company settings that shape the statement: the first adds the datum column and blocks
  // C and D, the second extends the zero-paid test to all blocks.
  const bool bDatuniadm = Transaccion_Implica(sempresa_usuario, QStringLiteral("DATUNIADM"));
  const bool bMovto_Caja = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("MOVTO_CAJA"));
  const TFecha dDesde = p.dFecha_Desde.Solo_Fecha();
  const TFecha dHasta = p.dFecha_Hasta.Solo_Fecha();
  TQuery q;
  q.SQL.Text(Texto_Consulta(p, bDatuniadm, bMovto_Caja));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Fecha_Inicial")).AsDateTime(dDesde);
  q.ParamByName(QStringLiteral("Fecha_Final")).AsDateTime(dHasta);
  // The day after the to date is the lower bound for payments that came too late to count. It
  // relies on dHasta carrying no time.
  q.ParamByName(QStringLiteral("Fecha_Siguiente")).AsDateTime(dHasta.Suma_Dias(1));
  q.ParamByName(QStringLiteral("Fecha_Nula")).AsDateTime(Fecha_Nula);
  // Only one of the two placeholders is in the text, depending on bConsolida.
  if (p.bConsolida)
    q.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
  else
    q.ParamByName(QStringLiteral("Cartera")).AsString(p.sCartera.trimmed());
  if (p.bFolio) {
    q.ParamByName(QStringLiteral("Folio")).AsFloat(p.sFolio.trimmed().toDouble());
    q.ParamByName(QStringLiteral("Item")).AsInteger(p.iItem);
  }
  // The values are compared with LIKE, so % and _ in them act as wildcards.
  if (p.bInstrumento) q.ParamByName(QStringLiteral("Patron_Instrumento")).AsString(p.sInstrumento);
  if (p.bEmisor) q.ParamByName(QStringLiteral("Patron_Emisor")).AsString(p.sEmisor);
  q.Open();
  if (q.Eof()) {
    q.Close();
    Caja(QStringLiteral("No Existe Información para Datos Ingresados"), TTipoDialogo::Informacion);
    return false;
  }

  // Must go before the loop: the cache key has no date, and entries of an earlier run could hold
  // an appraisal valid at another to date.
  posiciones_.clear();
  TTablaMemoria& t = T_Tmp_DivImp;
  t.EmptyTable();
  t.Reserva(q.RecordCount());
  // Column positions are looked up once here, not by name for each row.
  const int cTransaccion = q.Indice_Campo(QStringLiteral("Transaccion_Omd"));
  const int cFolio = q.Indice_Campo(QStringLiteral("Folio_Interno_Omd"));
  const int cItem = q.Indice_Campo(QStringLiteral("Item_Omd"));
  const int cCupon = q.Indice_Campo(QStringLiteral("Nro_Cupon"));
  const int cNemo = q.Indice_Campo(QStringLiteral("Nemotecnico"));
  const int cFecha = q.Indice_Campo(QStringLiteral("Fecha_Mov"));
  const int cEmisor = q.Indice_Campo(QStringLiteral("Emisor"));
  const int cAdm = q.Indice_Campo(QStringLiteral("Administradora"));
  const int cMon_Instrum = q.Indice_Campo(QStringLiteral("Moneda_Instrum"));
  const int cMon_Operacion = q.Indice_Campo(QStringLiteral("Moneda_Operacion"));
  const int cNominal = q.Indice_Campo(QStringLiteral("Valor_Nominal"));
  const int cUM = q.Indice_Campo(QStringLiteral("Monto_UM_Movimiento"));
  const int cMC = q.Indice_Campo(QStringLiteral("Monto_MC_Movimiento"));
  const int cSeg_UM = q.Indice_Campo(QStringLiteral("Seguro_Descontado_UM"));
  const int cSeg_MC = q.Indice_Campo(QStringLiteral("Seguro_Descontado_MC"));
  const int cMarca = q.Indice_Campo(QStringLiteral("Cod_Marca"));
  // Positions in the work table, in the order in which the constructor adds its fields; kUM, for
  // instance, is 11, the place of Div_Impago_UM. A mismatch would put values in the wrong column.
  enum {
    kRegistro,
    kEmpresa,
    kFolio_Interno,
    kItem,
    kCupon,
    kNemo,
    kFecha,
    kNombre,
    kCredencial,
    kEmisor,
    kNominales,
    kUM,
    kMC,
    kAl,
    kRetasacion,
    kPar,
    kFolio_Item,
    kMarca,
    kAdm,
    kMH,
    kSeg_UM,
    kSeg_MC
  };
  int iRegistro = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString sTransaccion = q.Fields(cTransaccion).AsString();
    const double fFolio = q.Fields(cFolio).AsFloat();
    const qint64 iItem = q.Fields(cItem).AsLargeInt();
    const QString sFolio = Texto_Folio(fFolio);
    const QString sMoneda_Instrum = q.Fields(cMon_Instrum).AsString();
    const double fUM = q.Fields(cUM).AsFloat();
    t.Append();
    t.Fields(kRegistro).AsInteger(++iRegistro);
    t.Fields(kEmpresa).AsString(sempresa_usuario);
    t.Fields(kFolio_Interno).AsString(sFolio);
    t.Fields(kItem).AsFloat(static_cast<double>(iItem));
    t.Fields(kCupon).AsFloat(q.Fields(cCupon).AsFloat());
    t.Fields(kNemo).AsString(q.Fields(cNemo).AsString());
    t.Fields(kFecha).AsDateTime(q.Fields(cFecha).AsDateTime());
    t.Fields(kEmisor).AsString(q.Fields(cEmisor).AsString());
    t.Fields(kNominales).AsFloat(q.Fields(cNominal).AsFloat());
    t.Fields(kUM).AsFloat(fUM);
    t.Fields(kMC).AsFloat(q.Fields(cMC).AsFloat());
    t.Fields(kFolio_Item).AsString(sFolio.trimmed() + QLatin1Char('/') + QString::number(iItem));
    t.Fields(kMarca).AsString(q.Fields(cMarca).AsString());
    // The statement has this column only with the datum flag; a negative index means it is absent
    // and the field is left unset.
    if (cAdm >= 0) t.Fields(kAdm).AsString(q.Fields(cAdm).AsString());
    t.Fields(kSeg_UM).AsFloat(q.Fields(cSeg_UM).AsFloat());
    t.Fields(kSeg_MC).AsFloat(q.Fields(cSeg_MC).AsFloat());
    t.Fields(kPar).AsFloat(0);
    QString sModulo, sError;
    double fAl = 0;
    // The due amount is taken from the instrument's currency to the operation's at the end of the
    // range, not on the due date. If the conversion fails the row is still listed, with 0 here and
    // no message.
    if (fUM > 0 && !conversion_unidad_mon(sMoneda_Instrum, q.Fields(cMon_Operacion).AsString(), QStringLiteral("BC"),
                                          dHasta, fUM, fAl, sModulo, sError))
      fAl = 0;
    t.Fields(kAl).AsFloat(fAl);
    const TDatos_Posicion& d = Datos_Posicion(sTransaccion, fFolio, iItem, dHasta);
    t.Fields(kNombre).AsString(d.sNombre_Deudor);
    t.Fields(kCredencial).AsString(d.sCredencial);
    t.Fields(kMH).AsString(d.sCodigo_MH);
    double fRetasacion = 0;
    // The appraisal goes from its own currency to the instrument's at its start date, which may be
    // years before the range. No appraisal and a failed conversion both show as 0.
    if (d.fTasacion > 0 && !conversion_unidad_mon(d.sMoneda_Tas, sMoneda_Instrum, QStringLiteral("BC"), d.dFecha_Tas,
                                                  d.fTasacion, fRetasacion, sModulo, sError))
      fRetasacion = 0;
    t.Fields(kRetasacion).AsFloat(fRetasacion);
    // Called once the row is complete, so the callback can read all its fields. An empty function
    // is skipped, since calling it would throw.
    if (tras_fila) tras_fila();
  }
  q.Close();
  // Leaves the table on its first row for whoever shows or walks it next.
  t.First();
  return true;
}
