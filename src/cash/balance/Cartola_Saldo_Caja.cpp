// The opening lines and the rows of the bank statements of the cash balance.
#include "Cartola_Saldo_Caja.h"

#include <optional>

#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Transaccion.h"

namespace {

// Shared by the memory table's Monto and Saldo and by the exported Monto, so the figures keep one
// picture in both.
const QString kMascara_Cartola = QStringLiteral("###,###,###,###,##0.00");

// The openings of the day's accounts: the "APERTURA" movements of the "S" openings from the
// opening date to the day, and the stored balance of the "N" openings.
QString Lineas_Apertura() {
  // The two halves are matched by position, and the first one names the columns; ORDER BY 3, 9, 10
  // therefore means fecha_mov, banco, cta_cte. A column added to one half must be added to the
  // other at the same place, and the three numbers checked again. Annulled movements and those
  // with a blank Folio_Preimpreso are left out of the first half only.
  return QStringLiteral(
             "SELECT m.Empresa AS empresa, m.Cartera AS cartera, m.Fecha_Movimiento AS fecha_mov, "
             "COALESCE(m.Motivo_Operacion, '') AS movimiento, m.Transaccion AS transaccion, m.Folio_Interno AS folio, "
             "'APERTURA' AS nota, m.Moneda_Movimiento AS moneda, d.Banco AS banco, d.Cta_Cte AS cta_cte, "
             "SUM(d.Monto) AS monto, c.Moneda AS moneda_cuenta FROM tmp_apertura_fecha a JOIN KX_TES_TRANSACC m ON "
             "m.Empresa = a.empresa AND m.Cartera = a.cartera JOIN KX_TES_TRAN_DET_CTA d ON d.Empresa = m.Empresa AND "
             "d.Transaccion = m.Transaccion AND d.Folio_Interno = m.Folio_Interno AND d.Banco = a.banco AND d.Cta_Cte "
             "= a.cta_cte") +
         Cuenta_Vigente(QStringLiteral("m.Empresa"), QStringLiteral("d.Banco"), QStringLiteral("d.Cta_Cte"), true) +
         QStringLiteral(
             " WHERE a.pid = :Pid AND a.apertura = 'S' AND a.fecha_apertura IS NOT NULL AND m.Motivo_Operacion = "
             "'APERTURA' AND m.Fecha_Movimiento >= a.fecha_apertura AND m.Fecha_Movimiento < :Dia_Sig AND "
             "m.Folio_Preimpreso IS NOT NULL AND m.Folio_Preimpreso <> ' ' AND NOT EXISTS (SELECT 1 FROM "
             "KX_CTR_ANULACION n WHERE n.Empresa = m.Empresa AND n.Transaccion = m.Transaccion AND n.Folio = "
             "m.Folio_Interno) GROUP BY m.Empresa, m.Cartera, m.Fecha_Movimiento, m.Motivo_Operacion, m.Transaccion, "
             "m.Folio_Interno, m.Moneda_Movimiento, d.Banco, d.Cta_Cte, c.Moneda"
             " UNION ALL "
             "SELECT g.EMPRESA, g.CARTERA, g.FECHA_SALDO, 'SALDO INICIAL', ' ', ' ', 'SALDO INICIAL', g.MONEDA, "
             "g.BANCO, g.CTA_CTE, g.SALDO, c.Moneda FROM tmp_apertura_fecha a JOIN KX_RES_SALDO_CAJA g ON g.EMPRESA = "
             "a.empresa AND g.CARTERA = a.cartera AND g.BANCO = a.banco AND g.CTA_CTE = a.cta_cte AND g.FECHA_SALDO = "
             "a.fecha_apertura") +
         Cuenta_Vigente(QStringLiteral("g.EMPRESA"), QStringLiteral("g.BANCO"), QStringLiteral("g.CTA_CTE"), true) +
         QStringLiteral(" WHERE a.pid = :Pid AND a.apertura = 'N' ORDER BY 3, 9, 10");
}

// Dia_Sig is an exclusive upper limit, so a movement dated with a time still belongs to its day:
// for 5 March the limit is 6 March at 00:00, and one of 5 March at 18:30 is taken.
void Liga_Dia(TQuery& q, TFecha dDia) {
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ParamByName(QStringLiteral("Dia")).AsDateTime(dDia);
  q.ParamByName(QStringLiteral("Dia_Sig")).AsDateTime(dDia.Suma_Dias(1));
}

}  // namespace

// Gives the latest "FECINICIO" value that is not after dHasta, or 1 January 1900 when none
// qualifies. With values of 2019-01-01, 2021-01-01 and 2023-01-01 and a dHasta of 2022-06-30, the
// result is 2021-01-01.
TFecha TProceso_Saldo_Caja::Inicio_Ventana(TFecha dHasta) {
  const TFecha base_1900 = TFecha::Desde(1900, 1, 1);
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'SALDO' AND Parametro = 'FECINICIO'"));
  q.Open();
  bool hay = false;
  TFecha mayor = base_1900;
  for (q.First(); !q.Eof(); q.Next()) {
    bool ok = false;
    TFecha f = TFecha::Desde_Texto(q.FieldByName(QStringLiteral("Valor")).AsString().trimmed(), &ok);
    // A value that does not read as a date takes part as 1 January 1900, so it loses to a later
    // qualifying date instead of stopping the run.
    f = ok ? f.Solo_Fecha() : base_1900;
    if (f <= dHasta.Solo_Fecha() && (!hay || f > mayor)) {
      mayor = f;
      hay = true;
    }
  }
  return mayor;
}

// The dates are checked before the selection, so a run with both problems reports the dates first.
// The selection is looked up by the run key, not taken from p.
bool TProceso_Saldo_Caja::Verifica_Cartola(const TParametros_Saldo_Caja& p) {
  if (!Verifica_Fechas(p)) return false;
  if (Carteras_Seleccionadas(iClave_Ejecucion).isEmpty())
    return Refusa(QStringLiteral("No se han seleccionado carteras"), TCampo_Saldo_Caja::Fecha_Hasta,
                  TTipoDialogo::Advertencia);
  return true;
}

// Works through the range day by day, each day in a transaction of its own: purge, open the
// accounts, then convert, round and store their opening lines. As each day begins with the purge,
// the openings left at the end are those of the last day's pass, which reaches back to each
// account's opening date. For 1 to 3 March, the rows that stay are the ones written by the pass of
// 3 March.
bool TProceso_Saldo_Caja::Genera_Aperturas_Cartola(const TParametros_Saldo_Caja& p) {
  // Once a generation has succeeded, later calls return at once without comparing p with the dates
  // it was made for.
  if (bCartola_Generada) return true;
  // Bombea runs the message loop during the work, so a click can call this method again; the
  // second call is turned away here.
  if (en_proceso_) return false;
  if (!Verifica_Cartola(p)) return false;
  const TFecha desde = p.dFecha_Desde.Solo_Fecha();
  const TFecha hasta = p.dFecha_Hasta.Solo_Fecha();

  en_proceso_ = true;
  bDetener_Proceso = false;
  const TFecha creacion = Obtiene_Fecha_Servidor();
  const TFecha ventana = Inicio_Ventana(hasta);
  // Both ends count: 1 to 3 March gives 2 + 1 = 3 days.
  const int dias = static_cast<int>(hasta.Dias() - desde.Dias()) + 1;
  if (Avance_Dias) Avance_Dias(0, dias);

  TQuery lineas;
  lineas.SQL.Add(Lineas_Apertura());
  TQuery inserta;
  inserta.SQL.Add(QStringLiteral(
      "INSERT INTO KX_TEMP_APERTURA_SALDO_CAJA (Banco, Cta_Cte, Fecha_Mov, Moneda, Cartera, Movimiento, "
      "Movimiento_Det, "
      "Movimiento_scart, Movimiento_scart_Det, Monto, pid, fecha_creacion) VALUES (:Banco, :Cta, :Fecha, :Moneda, "
      ":Cartera, :M, :MD, :MS, :MSD, :Monto, :Pid, :Creacion)"));

  bool bien = true;
  std::optional<EErrorBaseDatos> error;
  int dia = 0;
  for (TFecha d = desde; d <= hasta; d = d.Suma_Dias(1)) {
    // Between days only: the message loop, and a stop asked meanwhile.
    if (Bombea) Bombea();
    // Leaving here happens before the day's transaction exists, so there is nothing to roll back;
    // the purge after the loop clears what earlier days committed.
    if (bDetener_Proceso) {
      bien = false;
      break;
    }
    ++dia;
    if (Avance_Dias) Avance_Dias(dia, dias);
    TTransaccion t;
    try {
      // Errors and factors start afresh each day, since the factor asked of Factor_BC depends on
      // the day.
      errores_.clear();
      factores_.clear();
      Purga_Tablas_Trabajo();
      // Must come after the purge and before the lines are opened, because Lineas_Apertura joins
      // tmp_apertura_fecha by the run key and gives no rows without it.
      Aperturas_Cuentas(d, desde, ventana, creacion);
      bDetener_Proceso = false;
      Liga_Dia(lineas, d);
      lineas.Open();
      const int filas = lineas.RecordCount();
      int n = 0;
      // A stop raised during the row work ends this loop early; the test after Close then rolls
      // the day back.
      for (lineas.First(); !lineas.Eof() && !bDetener_Proceso; lineas.Next()) {
        const QString banco = lineas.FieldByName(QStringLiteral("banco")).AsString();
        const QString cuenta = lineas.FieldByName(QStringLiteral("cta_cte")).AsString();
        const QString transaccion = lineas.FieldByName(QStringLiteral("transaccion")).AsString();
        const QString folio = lineas.FieldByName(QStringLiteral("folio")).AsString();
        const QString moneda = lineas.FieldByName(QStringLiteral("moneda")).AsString();
        const QString moneda_cuenta = lineas.FieldByName(QStringLiteral("moneda_cuenta")).AsString();
        Etiqueta_Texto(QStringLiteral("Obteniendo Movimientos al ") + d.Texto() + QStringLiteral(" ") + banco +
                       QStringLiteral(" ") + cuenta);
        // Counted before the tests that skip a line, so the progress reaches the total even when
        // some lines are left out.
        if (Avance_Filas) Avance_Filas(++n, filas);
        // An account with no version in force on the day has no currency to write the line in.
        if (moneda_cuenta.trimmed().isEmpty()) {
          Error_Sin_Moneda(banco, cuenta);
          // Only this line is skipped; the rest of the day goes on and can still be committed.
          continue;
        }
        double monto = lineas.FieldByName(QStringLiteral("monto")).AsFloat();
        // Compared without padding, so that the same code stored with trailing blanks does not ask
        // for a conversion.
        if (moneda.trimmed() != moneda_cuenta.trimmed()) {
          double factor = 0;
          // The factor is that of the day being processed, not of the movement's date. Without a
          // factor the line is left out and the run continues.
          if (!Factor_BC(moneda, moneda_cuenta, d, transaccion, folio, factor)) continue;
          monto *= factor;
        }
        // Rounded after the conversion and to the account's currency, because that is the currency
        // the line is stored in; amounts that needed no conversion pass through it too.
        monto = Redondea_Moneda_Mem(moneda_cuenta, monto, d);
        const QString cartera = lineas.FieldByName(QStringLiteral("cartera")).AsString();
        // The four wordings are stored together, so Abre_Cartola can switch between detailed and
        // grouped texts without generating the openings again.
        const TTextos_Movimiento textos =
            Textos_Movimiento(lineas.FieldByName(QStringLiteral("movimiento")).AsString(), transaccion, folio,
                              lineas.FieldByName(QStringLiteral("nota")).AsString(), 0, QString(), cartera);
        inserta.ParamByName(QStringLiteral("Banco")).AsString(banco);
        inserta.ParamByName(QStringLiteral("Cta")).AsString(cuenta);
        // The line keeps its own movement date, not the day of the pass; Abre_Cartola filters and
        // orders by it.
        inserta.ParamByName(QStringLiteral("Fecha"))
            .AsDateTime(lineas.FieldByName(QStringLiteral("fecha_mov")).AsDateTime());
        inserta.ParamByName(QStringLiteral("Moneda")).AsString(moneda_cuenta);
        inserta.ParamByName(QStringLiteral("Cartera")).AsString(cartera);
        inserta.ParamByName(QStringLiteral("M")).AsString(textos.Movimiento);
        inserta.ParamByName(QStringLiteral("MD")).AsString(textos.Movimiento_Det);
        inserta.ParamByName(QStringLiteral("MS")).AsString(textos.Movimiento_Scart);
        inserta.ParamByName(QStringLiteral("MSD")).AsString(textos.Movimiento_Scart_Det);
        inserta.ParamByName(QStringLiteral("Monto")).AsFloat(monto);
        inserta.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
        inserta.ParamByName(QStringLiteral("Creacion")).AsDateTime(creacion);
        inserta.ExecSQL();
      }
      lineas.Close();
      // A half-written day is undone rather than committed, and the run counts as failed.
      if (bDetener_Proceso) {
        t.Deshacer();
        bien = false;
        break;
      }
      // The last day's openings stay; its accounts are work rows of no further use.
      if (d == hasta)
        for (const char* tabla : {"tmp_apertura", "tmp_apertura_fecha", "tmp_banco"}) {
          TQuery q;
          q.SQL.Add(QStringLiteral("DELETE FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE pid = :Pid"));
          q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
          q.ExecSQL();
        }
      // A commit that reports failure is turned into a database error, so it takes the same path
      // as a failed statement: rollback, purge and one box.
      if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
    } catch (const EErrorBaseDatos& x) {
      lineas.Close();
      t.Deshacer();
      error = x;
      bien = false;
      break;
    }
  }
  // A generation that ends early leaves no openings behind; one box, with the first cause, after
  // the rollback.
  if (!bien) {
    // The rollback covers only the day that failed. Days before it were already committed, so
    // their openings have to be purged separately. An error of this purge is shown only when no
    // earlier one is waiting.
    try {
      Purga_Tablas_Trabajo();
    } catch (const EErrorBaseDatos& x) {
      if (!error) error = x;
    }
  }
  if (error) Muestra_Error_SQL(*error);
  if (Avance_Dias) Avance_Dias(0, dias);
  if (Avance_Filas) Avance_Filas(0, 0);
  if (bien) Etiqueta_Texto(QStringLiteral("Proceso Finalizado"));
  // Stays false after a stop or an error, so the next call generates again instead of returning
  // early.
  bCartola_Generada = bien;
  en_proceso_ = false;
  return bien;
}

// Joins the openings and six groups of detail lines into one statement. The first SELECT names the
// columns and the others follow its order, so a new column has to go into both the opening part
// and the detalle lambda.
void Abre_Cartola(TQuery& q, const TParametros_Saldo_Caja& p, const TOpciones_Cartola& o) {
  // The chosen column is read from the openings table and from the detail table alike, so both
  // must have it. With both options set it is Movimiento_scart_Det; with neither, Movimiento.
  const QString texto =
      o.bNo_Agrupa ? (o.bDetallado ? QStringLiteral("Movimiento_scart_Det") : QStringLiteral("Movimiento_scart"))
                   : (o.bDetallado ? QStringLiteral("Movimiento_Det") : QStringLiteral("Movimiento"));
  // Added to each part of the union. Its two parameters exist only when this text does, which is
  // why they are bound under the same option below.
  const QString cuenta = o.bUna_Cuenta ? QStringLiteral(" AND Banco = :Banco AND Cta_Cte = :Cta_Cte") : QString();
  const QString agrupa = QStringLiteral(" GROUP BY Banco, Cta_Cte, Fecha_Mov, ") + texto;
  // One part of the detail lines: its kind, the lines it takes, the signed amount.
  const auto detalle = [&](const char* tipo, int orden, const QString& condicion, const QString& columna,
                           bool negativo) {
    // Lines with the same account, date and text are added up first, and a group that cancels out
    // is dropped: 500 and -500 leave no row.
    const QString suma = QStringLiteral("SUM(") + columna + QStringLiteral(")");
    return QStringLiteral("SELECT '") + QLatin1String(tipo) + QStringLiteral("', Banco, Cta_Cte, Fecha_Mov, ") + texto +
           QStringLiteral(", ") + (negativo ? QStringLiteral("-") : QString()) + suma + QStringLiteral(", ") +
           QString::number(orden) + QStringLiteral(" FROM KX_RES_SALDO_CAJA_DET WHERE ") + condicion +
           QStringLiteral(" AND Fecha_Mov >= :Desde AND Fecha_Mov < :Hasta_Sig AND ") +
           Condicion_Seleccionada(QStringLiteral("Empresa"), QStringLiteral("Cartera")) + cuenta + agrupa +
           QStringLiteral(" HAVING ") + suma + QStringLiteral(" <> 0");
  };
  q.Close();
  q.SQL.Clear();
  // Openings carry Orden 0, so they precede the detail lines of their date. Their range starts one
  // day before Desde, so a balance dated on the eve is included: from 1 March, that of the last
  // day of February. They have no HAVING, so an opening of zero still gives a row.
  q.SQL.Add(QStringLiteral("SELECT 'C' AS Tipo, Banco, Cta_Cte, Fecha_Mov, ") + texto +
            QStringLiteral(" AS Movimiento, SUM(Monto) AS Monto, 0 AS Orden FROM KX_TEMP_APERTURA_SALDO_CAJA WHERE "
                           "pid = :Pid AND Fecha_Mov >= :Desde_Ant AND Fecha_Mov < :Hasta_Sig") +
            cuenta + agrupa);
  // UNION ALL, because a receipt and an interbank movement with the same account, date, text and
  // amount are two separate rows; a plain UNION would merge them and lose one from the balance.
  const QString u = QStringLiteral(" UNION ALL ");
  q.SQL.Add(u + detalle("C", 1, QStringLiteral("Cuentas_por_Cobrar_Liq <> 0"), QStringLiteral("Cuentas_por_Cobrar_Liq"),
                        false));
  // Payables are subtracted: a stored 300 comes out as -300 and lowers the running balance.
  q.SQL.Add(
      u + detalle("C", 1, QStringLiteral("Cuentas_por_Pagar_Liq <> 0"), QStringLiteral("Cuentas_por_Pagar_Liq"), true));
  // Opening lines are excluded here because the first part already brings them; otherwise they
  // would count twice. The test is on Movimiento, whichever text column is shown.
  q.SQL.Add(u + detalle("C", 1,
                        QStringLiteral("Movimiento NOT LIKE 'APERTURA%' AND Movimiento NOT LIKE 'SALDO INICIAL%'"),
                        QStringLiteral("Mov_Tesoreria"), false));
  q.SQL.Add(u + detalle("C", 1, QStringLiteral("Mov_Interbancario <> 0"), QStringLiteral("Mov_Interbancario"), false));
  // Receivables and payables not in the "_Liq" columns go to the annex, which Llena_Cartola keeps
  // out of the running balance.
  q.SQL.Add(u +
            detalle("X", 2, QStringLiteral("Cuentas_por_Cobrar <> 0"), QStringLiteral("Cuentas_por_Cobrar"), false));
  q.SQL.Add(u + detalle("X", 2, QStringLiteral("Cuentas_por_Pagar <> 0"), QStringLiteral("Cuentas_por_Pagar"), true));
  // Tipo comes first, so the "C" rows of all accounts precede the "X" rows. Llena_Cartola needs
  // each account's rows together and in date order for its running sum.
  q.SQL.Add(QStringLiteral(" ORDER BY Tipo, Banco, Cta_Cte, Fecha_Mov, Orden, Movimiento"));
  const TFecha desde = p.dFecha_Desde.Solo_Fecha();
  const TFecha hasta = p.dFecha_Hasta.Solo_Fecha();
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(desde);
  q.ParamByName(QStringLiteral("Desde_Ant")).AsDateTime(desde.Suma_Dias(-1));
  q.ParamByName(QStringLiteral("Hasta_Sig")).AsDateTime(hasta.Suma_Dias(1));
  if (o.bUna_Cuenta) {
    q.ParamByName(QStringLiteral("Banco")).AsString(o.sBanco);
    q.ParamByName(QStringLiteral("Cta_Cte")).AsString(o.sCta_Cte);
  }
  q.Open();
}

// Unlike the query, the table has Saldo, which is worked out while filling, and has no Orden,
// which serves only to sort.
void Define_Cartola(TTablaMemoria& T) {
  T.Limpia_Definicion();
  T.Agrega_Campo(QStringLiteral("Tipo"), TTipoCampo::Texto, 1);
  T.Agrega_Campo(QStringLiteral("Banco"), TTipoCampo::Texto, 10);
  T.Agrega_Campo(QStringLiteral("Cta_Cte"), TTipoCampo::Texto, 30);
  T.Agrega_Campo(QStringLiteral("Fecha_Mov"), TTipoCampo::Fecha);
  T.Agrega_Campo(QStringLiteral("Movimiento"), TTipoCampo::Texto, 100);
  T.Agrega_Campo(QStringLiteral("Monto"), TTipoCampo::Flotante).Mascara = kMascara_Cartola;
  T.Agrega_Campo(QStringLiteral("Saldo"), TTipoCampo::Flotante).Mascara = kMascara_Cartola;
}

// Expects q open and in the order set by Abre_Cartola. Fields are defined only when T has none, so
// a definition the caller has already made is kept. An opening of 1000, a receipt of 200 and a
// payment of -300 show balances of 1000, 1200 and 900; an annex row of 50 after them shows 0.
void Llena_Cartola(TQuery& q, TTablaMemoria& T) {
  if (T.FieldCount() == 0) Define_Cartola(T);
  T.EmptyTable();
  T.Reserva(q.RecordCount());
  QString banco_ant, cuenta_ant;
  double saldo = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString tipo = q.FieldByName(QStringLiteral("Tipo")).AsString();
    const QString banco = q.FieldByName(QStringLiteral("Banco")).AsString();
    const QString cuenta = q.FieldByName(QStringLiteral("Cta_Cte")).AsString();
    const double monto = q.FieldByName(QStringLiteral("Monto")).AsFloat();
    // Each bank and account starts from 0, whatever page its lines fall on.
    if (T.RecordCount() == 0 || banco.trimmed() != banco_ant || cuenta.trimmed() != cuenta_ant) saldo = 0;
    // Kept without padding, since the comparison above is made on trimmed values; otherwise a
    // padded code would restart the balance at each row.
    banco_ant = banco.trimmed();
    cuenta_ant = cuenta.trimmed();
    const bool anexo = tipo.trimmed() == QLatin1String("X");
    // Annex amounts are pending, so they are shown in Monto without moving the balance.
    if (!anexo) saldo += monto;
    T.Append();
    T.FieldByName(QStringLiteral("Tipo")).AsString(tipo);
    T.FieldByName(QStringLiteral("Banco")).AsString(banco);
    T.FieldByName(QStringLiteral("Cta_Cte")).AsString(cuenta);
    T.FieldByName(QStringLiteral("Fecha_Mov")).AsDateTime(q.FieldByName(QStringLiteral("Fecha_Mov")).AsDateTime());
    T.FieldByName(QStringLiteral("Movimiento")).AsString(q.FieldByName(QStringLiteral("Movimiento")).AsString());
    T.FieldByName(QStringLiteral("Monto")).AsFloat(monto);
    T.FieldByName(QStringLiteral("Saldo")).AsFloat(anexo ? 0.0 : saldo);
  }
  T.First();
}

// Follows the query's column order, so Orden is here and Saldo is not. The vector's size, the list
// and the two indexes below go together: a column inserted before Monto shifts both 5 and 6.
std::vector<TDefCampo> Columnas_Cartola() {
  std::vector<TDefCampo> c(7);
  const struct {
    const char* nombre;
    TTipoCampo tipo;
    int tamano;
  } campos[] = {{"Tipo", TTipoCampo::Texto, 1},         {"Banco", TTipoCampo::Texto, 10},
                {"Cta_Cte", TTipoCampo::Texto, 30},     {"Fecha_Mov", TTipoCampo::Fecha, 0},
                {"Movimiento", TTipoCampo::Texto, 100}, {"Monto", TTipoCampo::Flotante, 0},
                {"Orden", TTipoCampo::Entero, 0}};
  for (size_t i = 0; i < c.size(); ++i) {
    c[i].Nombre = QLatin1String(campos[i].nombre);
    c[i].Tipo = campos[i].tipo;
    c[i].Tamano = campos[i].tamano;
  }
  c[5].Mascara = kMascara_Cartola;
  // Orden is part of the query's rows but only sorts them, so it is kept hidden.
  c[6].Visible = false;
  return c;
}
