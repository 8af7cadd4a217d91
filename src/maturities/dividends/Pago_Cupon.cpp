/*
 * Turns a coupon's row of KX_TES_EGRING into the structures the payment writer takes. The SELECT
 * text and the row reader form a pair tied by column position. To pay a row, Pago_Cupon builds the
 * payment, Moneda_Pago_Cupon settles its currency, Haz_Pagado_Cupon fills in the MC and
 * Escritura_Pago_Cupon wraps the result; to unpay, Escritura_Anulacion_Cupon goes straight from
 * the row. Nothing here keeps state or runs a statement: the values read travel inside the write,
 * for the writer to compare.
 */
#include "Pago_Cupon.h"

#include "DM_FuncionesMemory.h"
#include "Egring.h"
#include "Sentencia_Lote.h"

// The text ends at the table name, and the settlement condition is built with that same full name,
// so a caller that adds a table alias would break the condition.
QString Seleccion_Filas_Cupon() {
  return QStringLiteral("SELECT ") + Columnas_Clave_Flujo(TLugar_Clave::Egring).join(QStringLiteral(", ")) +
         QStringLiteral(
             ", FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO,"
             " ORIGEN_PAGO, CASE WHEN ") +
         Condicion_Liga_Vigente(QStringLiteral("KX_TES_EGRING")) +
         QStringLiteral(" THEN 1 ELSE 0 END AS LIQUIDADA FROM KX_TES_EGRING");
}

TFila_Cupon Lee_Fila_Cupon(TSentencia_Lote& s) {
  TFila_Cupon f;
  TClave_Flujo& k = f.clave;
  // Positions 0 to 11 are written out by hand, so a column added to Columnas_Clave_Flujo, or moved
  // in it, needs the same change here.
  k.sEmpresa = s.Texto(0);
  k.sCartera = s.Texto(1);
  k.sTransaccion = s.Texto(2);
  k.sFolio_Interno = s.Texto(3);
  k.sTipo_Movimiento = s.Texto(4);
  k.sMoneda_Cartera = s.Texto(5);
  k.sTransaccion_Omd = s.Texto(6);
  k.fFolio_Interno_Omd = s.Numero_Consulta(7);
  k.iItem_Omd = static_cast<int>(s.Numero_Consulta(8));
  k.iNro_Cupon = static_cast<int>(s.Numero_Consulta(9));
  k.dFecha_Mov = s.Fecha(10);
  k.sNemotecnico = s.Texto(11);
  // The payment columns start where the key ends: with the twelve key columns above, the payment
  // date is at 12 and LIQUIDADA at 19. They must keep the order of the SELECT.
  const int n = static_cast<int>(Columnas_Clave_Flujo(TLugar_Clave::Egring).size());
  f.dFecha_Pago = s.Fecha(n);
  f.fUM = s.Numero_Consulta(n + 1);
  f.fMC = s.Numero_Consulta(n + 2);
  f.sMoneda_MC = s.Texto(n + 3).trimmed();
  f.sBanco = s.Texto(n + 4);
  f.sCuenta = s.Texto(n + 5);
  f.sOrigen = s.Texto(n + 6).trimmed();
  f.bLiquidada = s.Numero_Consulta(n + 7) != 0;
  return f;
}

TPago_Flujo Pago_Cupon(const TFila_Cupon& f, TFecha dFecha_Pago, double fUM, const QString& sMoneda_UM,
                       const QString& sMoneda_Flujo, bool bMovto_Caja) {
  TPago_Flujo p;
  p.sEmpresa = f.clave.sEmpresa;
  p.sMoneda_UM = sMoneda_UM.trimmed();
  p.sMoneda_Flujo = sMoneda_Flujo.trimmed();
  p.bCuenta_Manda = bMovto_Caja;
  // Two dates go along: the due date, at which the account's currency is looked up, and the
  // payment date, which sets the day of the conversion and of the rounding.
  p.dFecha_Mov = f.clave.dFecha_Mov;
  p.dFecha_Pago = dFecha_Pago;
  p.fUM = fUM;
  p.sBanco = f.sBanco;
  p.sCuenta = f.sCuenta;
  return p;
}

bool Moneda_Pago_Cupon(const TPago_Flujo& p, TMonedas_Pago& monedas, QString& sMoneda, QString& sMotivo) {
  // An empty currency is the sign of failure. Only then is sMotivo written, so a caller must not
  // read it after a true result.
  sMoneda = Moneda_Pagado_Requerida(p, monedas);
  if (!sMoneda.isEmpty()) return true;
  if (p.bCuenta_Manda && !p.sCuenta.trimmed().isEmpty())
    sMotivo = "la cuenta " + p.sBanco.trimmed() + "/" + p.sCuenta.trimmed() + " no tiene moneda vigente al " +
              p.dFecha_Mov.Texto();
  else if (p.bCuenta_Manda)
    sMotivo = QStringLiteral("no se sabe en qué unidad monetaria está su monto UM");
  else
    sMotivo = QStringLiteral("no se sabe en qué moneda está el flujo (no la indican ni su registro ni su cartera)");
  return false;
}

bool Haz_Pagado_Cupon(TPago_Flujo& p, const QString& sMoneda, const QString& sMoneda_Dado, double fMC_Dado,
                      TOrigen_Pagado origen, QString& sTitulo, QString& sMensaje) {
  // An amount given in another currency is dropped, and so is origen: a line in USD for a row that
  // needs CLP gets its MC from the UM. Two blank currencies would compare equal, so sMoneda must
  // come from a successful Moneda_Pago_Cupon.
  if (sMoneda.trimmed() != sMoneda_Dado.trimmed()) return Calcula_Pagado_MC(p, sMoneda, sTitulo, sMensaje);
  // The currency cannot hold more decimals than its rule gives.
  p.fMC = Redondea_Moneda_Mem(sMoneda.trimmed(), fMC_Dado, p.dFecha_Pago.Solo_Fecha());
  Sella_Pagado(p, origen, sMoneda);
  return true;
}

TEscritura_Pago Escritura_Pago_Cupon(const TFila_Cupon& f, const TPago_Flujo& p, TAutor_Pago autor) {
  TEscritura_Pago e;
  e.clave = f.clave;
  e.autor = autor;
  e.pago = p;
  e.bCuenta = false;
  // The expected content comes from f, not from p: p already holds the new payment, and comparing
  // with that would not detect a row changed since it was read.
  e.leido = TPago_Guardado::Completo(f.dFecha_Pago, f.fUM, f.fMC, f.sBanco, f.sCuenta);
  return e;
}

TEscritura_Pago Escritura_Anulacion_Cupon(const TFila_Cupon& f, TAutor_Pago autor, const QString& sAutores) {
  TEscritura_Pago e;
  e.clave = f.clave;
  e.autor = autor;
  // Only the company and the due date are filled in; the amounts, the payment date and the
  // currencies stay as a new TPago_Flujo has them.
  e.pago.sEmpresa = f.clave.sEmpresa;
  e.pago.dFecha_Mov = f.clave.dFecha_Mov;
  e.bCuenta = false;
  e.leido = TPago_Guardado::Completo(f.dFecha_Pago, f.fUM, f.fMC, f.sBanco, f.sCuenta);
  e.leido.sAutores = sAutores;
  return e;
}

QString Texto_Flujo_Repetido(const QString& sCupon, int iFilas) {
  // sCupon is joined right after "de", so it must bring its own leading space.
  return "Un registro del cupón de" + sCupon + " identifica " + QString::number(iFilas) +
         " registros de KX_TES_EGRING: no se grabó ninguno. Revise los registros repetidos.";
}

QString Texto_Autor_Pago(const QString& sOrigen) {
  const QString c = sOrigen.trimmed();
  // The stored code is the enum's character value. An empty or longer text, an unknown character
  // or the code of Anterior falls through to the last text. Without a default label, the compiler
  // can warn when a new author has no case.
  if (c.size() == 1) switch (static_cast<TAutor_Pago>(c.at(0).toLatin1())) {
      case TAutor_Pago::Pagos: return QStringLiteral("Pagos de Tesorería");
      case TAutor_Pago::Liquidacion: return QStringLiteral("una liquidación");
      case TAutor_Pago::Remesa: return QStringLiteral("una carga de remesas");
      case TAutor_Pago::Dividendo: return QStringLiteral("la carga automática de dividendos");
      case TAutor_Pago::Dividendo_Fecha: return QStringLiteral("la carga de dividendos con fecha de pago");
      case TAutor_Pago::Vencimiento: return QStringLiteral("el cálculo de vencimientos");
      case TAutor_Pago::Movimiento: return QStringLiteral("un movimiento de tesorería");
      case TAutor_Pago::Anterior: break;
    }
  return QStringLiteral("una versión anterior del sistema");
}
