/*
 * Checks the request for a payments book, clears the stored lines that it replaces, and shows a
 * stored book with an observation on each line. TLibro_Tesoreria turns the typed fields into
 * parameters and deletes the ticked kinds of payment from KX_TES_PAGOS, after asking. TLibro_Pagos
 * loads the lines of its two dates into T_Tmp_Pagos, which must therefore be set before
 * Selecciona. Observations live in a table of their own, KX_TES_PAGOS_OBS, and are tied to a line
 * by five key columns, so they do not depend on the rows of KX_TES_PAGOS.
 */
#include "Libro_Tesoreria.h"

#include <QStringList>

#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Mensajes.h"
#include "Transaccion.h"

const QString TLibro_Tesoreria::kCaption = QStringLiteral("Informe de Pagos.");
const QString TLibro_Pagos::kTitulo_Exporta = QStringLiteral(" Libro Pagos");

namespace {
// The remark of a book line by its five key columns. Lines without instrument code (repo
// maturities, "CRVNC"/"VRCNC") hold NULL there: NULL and blank are the same key.
// Built for the run's engine: blank, '' and NULL alike, trailing blanks never counting.
QString Clave_Observacion() {
  // Only the text is returned. The caller has to bind all five names: Selecciona does it for each
  // line it reads, and Guarda_Observacion through its clave helper.
  const TDialectoSQL& d = Dialecto();
  return QStringLiteral(
             "WHERE Fecha_pago = :Fecha_pago AND Transaccion = :Transaccion AND Folio_Interno = :Folio_Interno AND ") +
         d.Igual_Clave(QStringLiteral("Nemotecnico"), QStringLiteral(":Nemotecnico")) + QStringLiteral(" AND ") +
         d.Igual_Clave(QStringLiteral("Tipo_Movimiento"), QStringLiteral(":Tipo_Movimiento"));
}

void Caja(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Error) {
  Mensaje_Opciones(sMensaje, sCaption, tipo, {TBoton::Aceptar});
}

// The company and the portfolio(s) of the run.
void Condicion_Cartera(TQuery& q, const QString& sCartera, bool bConsolida, const QString& sPrefijo = {}) {
  // In a consolidated run the portfolios come from the rows of KX_SYS_PARAM_EMPRESA stored under
  // this run's key, and sCartera is not looked at. Those rows must be there beforehand; with none,
  // the IN matches nothing.
  if (bConsolida) {
    q.SQL.Add(QStringLiteral("  AND ") + sPrefijo +
              QStringLiteral("Cartera IN (SELECT z.cartera FROM KX_SYS_PARAM_EMPRESA z WHERE z.pid = :pid)"));
    q.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
  } else {
    q.SQL.Add(QStringLiteral("  AND ") + sPrefijo + QStringLiteral("Cartera = :Cartera"));
    q.ParamByName(QStringLiteral("Cartera")).AsString(sCartera.trimmed());
  }
}
}  // namespace

bool TLibro_Tesoreria::Verifica(const TCampos_Libro& c, bool bProcesa, TParametros_Libro& p) {
  // The checks stop at the first failure, and p is written only after the last one, so a false
  // result leaves the caller's parameters as they were.
  if (c.sCartera.trimmed().isEmpty()) {
    Caja(QStringLiteral("Debe Ingresar Cartera "), kCaption);
    return false;
  }
  bool bOk = false;
  const TFecha dIni = TFecha::Desde_Texto(c.sFecha_Desde.trimmed(), &bOk);
  if (!bOk) {
    Caja(QStringLiteral("Fecha Inicial no valida"), QStringLiteral("Determinación de Vencimientos"),
         TTipoDialogo::Advertencia);
    return false;
  }
  const TFecha dFin = TFecha::Desde_Texto(c.sFecha_Hasta.trimmed(), &bOk);
  if (!bOk) {
    Caja(QStringLiteral("Fecha Final no valida"), QStringLiteral("Determinación de Vencimientos"),
         TTipoDialogo::Advertencia);
    return false;
  }
  // The same day at both ends is accepted; only an end before the start is refused.
  if (dFin < dIni) {
    Caja(QStringLiteral("Fecha Hasta Incorrecta"), kCaption);
    return false;
  }
  // A kind of payment is demanded only when the book is to be processed. With bProcesa false the
  // three ticks may all be off.
  if (bProcesa && !c.bCompras && !c.bVentas && !c.bVencimientos) {
    Caja(QStringLiteral("Debe Ingresar Pagos en "), kCaption);
    return false;
  }
  p.dFecha_Inicial = dIni;
  p.dFecha_Final = dFin;
  p.sCartera = c.sCartera.trimmed();
  p.bConsolida = c.bConsolida;
  p.bInstrumentos = c.bInstrumentos;
  p.bCompras = c.bCompras;
  p.bVentas = c.bVentas;
  p.bVencimientos = c.bVencimientos;
  return true;
}

bool TLibro_Tesoreria::Procesa(const TCampos_Libro& c, TParametros_Libro& p) {
  if (!Verifica(c, true, p)) return false;
  // The earlier book of this company and portfolio(s), never another's.
  const auto periodo = [&p](TQuery& q) {
    // Matches lines whose own period lies inside the one asked for. For 1 to 31 March, a book made
    // for 5 to 20 March is included, and one made for 25 February to 10 March is not.
    q.SQL.Add(QStringLiteral("WHERE Fecha_desde >= :fecha_desde"));
    q.SQL.Add(QStringLiteral("  AND Fecha_hasta <= :Fecha_hasta"));
    q.SQL.Add(QStringLiteral("  AND Empresa = :Empresa"));
    q.ParamByName(QStringLiteral("fecha_desde")).AsDateTime(p.dFecha_Inicial.Solo_Fecha());
    q.ParamByName(QStringLiteral("Fecha_hasta")).AsDateTime(p.dFecha_Final.Solo_Fecha());
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario.trimmed());
    Condicion_Cartera(q, p.sCartera, p.bConsolida);
  };
  try {
    TQuery e;
    // The count takes in every kind of payment, ticked or not, so the question can appear for a
    // book that holds only sales when purchases are processed. The deletes below are then limited
    // to the ticked kinds.
    e.SQL.Add(QStringLiteral("SELECT COUNT(*) AS Filas FROM KX_TES_PAGOS"));
    periodo(e);
    e.Open();
    const bool bExiste = e.FieldByName(QStringLiteral("Filas")).AsInteger() > 0;
    e.Close();
    if (bExiste) {
      // Asked before the transaction begins, so nothing is held open while the user decides.
      // Refusing ends the process with the earlier book intact.
      if (Mensaje_Opciones(QStringLiteral("Ya Existe Libro para Datos Ingresados, Reemplaza Datos"),
                           QStringLiteral("Advertencia"), TTipoDialogo::Confirmacion,
                           {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
        return false;
      // One transaction covers the deletes of all ticked kinds: either each of them goes or the
      // earlier book stays whole.
      TTransaccion t;
      const auto borra = [&](const QStringList& tipos) {
        TQuery d;
        d.SQL.Add(QStringLiteral("DELETE FROM KX_TES_PAGOS"));
        periodo(d);
        if (tipos.size() == 1) {
          d.SQL.Add(QStringLiteral("  AND tipo_transaccion = :tipo_transaccion"));
        } else {
          // The parentheses are essential. AND binds tighter than OR, so without them the second
          // kind would be deleted for all companies, portfolios and periods.
          d.SQL.Add(QStringLiteral("  AND (tipo_transaccion = :tipo_transaccion"));
          d.SQL.Add(QStringLiteral("   OR tipo_transaccion = :tipo_transaccion1)"));
          d.ParamByName(QStringLiteral("tipo_transaccion1")).AsString(tipos[1]);
        }
        d.ParamByName(QStringLiteral("tipo_transaccion")).AsString(tipos[0]);
        d.ExecSQL();
      };
      if (p.bCompras) borra({QStringLiteral("CPA")});
      if (p.bVentas) borra({QStringLiteral("VTA")});
      // Maturities are stored under two codes and share one tick, so both go together.
      if (p.bVencimientos) borra({QStringLiteral("VCTO"), QStringLiteral("VCTO-P")});
      // A commit that returns false is thrown as an error, so Procesa does not report success for
      // deletes that were not confirmed.
      if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
    }
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  // Reached both when the earlier book was cleared and when there was none.
  return true;
}

TLibro_Pagos::TLibro_Pagos() {
  // Selecciona fills these fields by name from its query, so each name has to match a column or
  // alias there. A field whose name the query lacks is skipped without an error.
  TTablaMemoria& t = T_Tmp_Pagos;
  t.Agrega_Campo(QStringLiteral("FECHA_PAGO"), TTipoCampo::Fecha, 0, QStringLiteral("Fecha~Pago"));
  t.Agrega_Campo(QStringLiteral("MARCA"), TTipoCampo::Texto, 1, QStringLiteral("Marca"));
  t.Agrega_Campo(QStringLiteral("TRANSACCION"), TTipoCampo::Texto, 10, QStringLiteral("Transaccion"));
  t.Agrega_Campo(QStringLiteral("CONTRAPARTE"), TTipoCampo::Texto, 10, QStringLiteral("Contraparte~Emisor"));
  t.Agrega_Campo(QStringLiteral("FOLIO_INTERNO"), TTipoCampo::Texto, 15, QStringLiteral("Folio"));
  t.Agrega_Campo(QStringLiteral("NEMOTECNICO"), TTipoCampo::Texto, 30, QStringLiteral("Nemotecnico"));
  t.Agrega_Campo(QStringLiteral("TIPO_OPERACION"), TTipoCampo::Texto, 10, QStringLiteral("Tipo~Operacion"));
  t.Agrega_Campo(QStringLiteral("TIPO_MOVIMIENTO"), TTipoCampo::Texto, 10, QStringLiteral("Tipo~Movimiento"));
  // The spelling RESPADO_FISICO is also the column name in the query of Selecciona; changing it in
  // one place alone would leave the field empty.
  t.Agrega_Campo(QStringLiteral("RESPADO_FISICO"), TTipoCampo::Texto, 50, QStringLiteral("Respaldo~Fisico"));
  t.Agrega_Campo(QStringLiteral("CUENTA"), TTipoCampo::Texto, 50, QStringLiteral("Cuenta"));
  t.Agrega_Campo(QStringLiteral("MONEDA_INSTRUM"), TTipoCampo::Texto, 15, QStringLiteral("Moneda~Instrumento"));
  t.Agrega_Campo(QStringLiteral("VALOR_UM"), TTipoCampo::Flotante, 0, QStringLiteral("Valor~UM"));
  t.Agrega_Campo(QStringLiteral("MONEDA_CONVER"), TTipoCampo::Texto, 15, QStringLiteral("Moneda~Conversion"));
  t.Agrega_Campo(QStringLiteral("VALOR_MC"), TTipoCampo::Flotante, 0, QStringLiteral("VALOR_MC"));
  t.Agrega_Campo(QStringLiteral("GLOSA_1"), TTipoCampo::Texto, 70, QStringLiteral("Observacion~OMD"));
  t.Agrega_Campo(QStringLiteral("OBSERVACION"), TTipoCampo::Texto, 60, QStringLiteral("Observacion"));
  // These fields, and SERIE below, are loaded with each line but marked as not visible.
  for (const char* n : {"EMPRESA", "EMISOR", "INSTRUMENTO", "CARTERA"})
    t.Agrega_Campo(QLatin1String(n), TTipoCampo::Texto, 10).Visible = false;
  t.Agrega_Campo(QStringLiteral("SERIE"), TTipoCampo::Texto, 30).Visible = false;
}

QString TLibro_Pagos::Caption() const {
  // Built from the two dates at each call, so it follows them when they change. Selecciona also
  // uses it as the title of its box.
  return QStringLiteral("Reportes de Pagos  (desde : ") + dFecha_Inicial.Texto() + QStringLiteral(" hasta : ") +
         dFecha_Final.Texto() + QLatin1Char(')');
}

bool TLibro_Pagos::Selecciona(const TFiltros_Libro& f) {
  // A blank portfolio is the one case that returns false. A selection that finds no lines returns
  // true with an empty table, and database errors pass on to the caller, since nothing is caught
  // here.
  if (f.sCartera.trimmed().isEmpty()) {
    Caja(QStringLiteral("Debe Ingresar Cartera "), Caption());
    return false;
  }
  const QString kComunes = QStringLiteral(
      "EMPRESA, TRANSACCION, CARTERA, NEMOTECNICO, EMISOR, INSTRUMENTO, SERIE, FECHA_PAGO, CONTRAPARTE, "
      "TIPO_OPERACION, TIPO_MOVIMIENTO, GLOSA_1, MONEDA_INSTRUM, MONEDA_CONVER, MARCA, RESPADO_FISICO, CUENTA, "
      "OBSERVACION");
  // One query runs for each part, in this order, and the lines are appended as they come. The
  // payment date therefore sorts the lines within a part, not across the whole table.
  struct {
    const char* condicion;
    bool bFolio;
  } partes[] = {{"  AND (TIPO_TRANSACCION = 'CPA' OR TIPO_TRANSACCION = 'VTA') ", true},
                {"  AND TIPO_TRANSACCION = 'VCTO' ", false},
                {"  AND TIPO_TRANSACCION = 'VCTO-P' ", false}};
  T_Tmp_Pagos.EmptyTable();
  // Shows the search notice once, at the first line found, and withdraws it with an empty text in
  // the destructor. That way it also disappears when a query throws. Aviso_Busqueda may be unset,
  // hence the test before each call.
  struct TPanel {
    const std::function<void(const QString&)>& aviso;
    bool visible = false;
    void Muestra() {
      if (visible) return;
      visible = true;
      if (aviso) aviso(QStringLiteral("Buscando Información ......!"));
    }
    ~TPanel() {
      if (visible && aviso) aviso(QString());
    }
  } panel{Aviso_Busqueda};
  // Written once and opened again for every line with new key values, so the text is not rebuilt
  // inside the loop.
  TQuery obs;
  obs.SQL.Add(QStringLiteral("SELECT Observacion FROM KX_TES_PAGOS_OBS"));
  obs.SQL.Add(Clave_Observacion());
  for (const auto& parte : partes) {
    TQuery q;
    // Maturities take a fixed folio '0' and are summed over their folios. Two VCTO lines alike in
    // all the common columns, with folios 101 and 102 and VALOR_MC 500 and 300, become one line of
    // 800 with folio '0'. Two purchases like them stay apart. The '0' is also the folio under
    // which the observation of a maturity is stored.
    q.SQL.Add(QStringLiteral("SELECT ") + kComunes + QStringLiteral(", ") +
              (parte.bFolio ? QStringLiteral("FOLIO_INTERNO") : QStringLiteral("'0' AS FOLIO_INTERNO")) +
              QStringLiteral(", SUM(VALOR_UM) AS VALOR_UM, SUM(VALOR_MC) AS VALOR_MC"));
    q.SQL.Add(QStringLiteral("FROM KX_TES_PAGOS"));
    q.SQL.Add(QStringLiteral("WHERE FECHA_DESDE >= :FECHA_DESDE "));
    q.SQL.Add(QStringLiteral("  AND FECHA_HASTA <= :FECHA_HASTA "));
    q.SQL.Add(QLatin1String(parte.condicion));
    if (f.bEmisor) {
      q.SQL.Add(QStringLiteral("AND   emisor   = :emisor "));
      q.ParamByName(QStringLiteral("emisor")).AsString(f.sEmisor.trimmed());
    }
    if (f.bInstrumento) {
      q.SQL.Add(QStringLiteral("AND   Instrumento   = :Instrumento "));
      q.ParamByName(QStringLiteral("Instrumento")).AsString(f.sInstrumento.trimmed());
    }
    Condicion_Cartera(q, f.sCartera, f.bConsolida);
    // ITEM_OMD is grouped on without being selected, so two items of one purchase stay two lines
    // even when all the columns shown are equal. Their observation key is the same, so both show
    // the same text.
    q.SQL.Add(QStringLiteral("GROUP BY ") + kComunes +
              (parte.bFolio ? QStringLiteral(", FOLIO_INTERNO, ITEM_OMD") : QString()));
    q.SQL.Add(QStringLiteral("ORDER BY FECHA_PAGO, TRANSACCION, NEMOTECNICO, TIPO_MOVIMIENTO"));
    q.ParamByName(QStringLiteral("FECHA_DESDE")).AsDateTime(dFecha_Inicial.Solo_Fecha());
    q.ParamByName(QStringLiteral("FECHA_HASTA")).AsDateTime(dFecha_Final.Solo_Fecha());
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      panel.Muestra();
      T_Tmp_Pagos.Append();
      // Copies by name, so the order of the query's columns does not matter.
      for (int c = 0; c < T_Tmp_Pagos.FieldCount(); ++c) {
        const QString n = T_Tmp_Pagos.Campo(c).Nombre;
        if (q.FindField(n)) T_Tmp_Pagos.Fields(c).Value(q.FieldByName(n).Value());
      }
      T_Tmp_Pagos.FieldByName(QStringLiteral("FECHA_PAGO"))
          .AsDateTime(q.FieldByName(QStringLiteral("FECHA_PAGO")).AsDateTime());
      // Each selection starts with every line unticked, whatever mark the stored line has.
      T_Tmp_Pagos.FieldByName(QStringLiteral("MARCA")).AsString(QStringLiteral("N"));
      obs.ParamByName(QStringLiteral("Fecha_pago"))
          .AsDateTime(q.FieldByName(QStringLiteral("FECHA_PAGO")).AsDateTime());
      obs.ParamByName(QStringLiteral("Transaccion")).AsString(q.FieldByName(QStringLiteral("TRANSACCION")).AsString());
      obs.ParamByName(QStringLiteral("Folio_Interno"))
          .AsString(q.FieldByName(QStringLiteral("FOLIO_INTERNO")).AsString());
      obs.ParamByName(QStringLiteral("Nemotecnico")).AsString(q.FieldByName(QStringLiteral("NEMOTECNICO")).AsString());
      obs.ParamByName(QStringLiteral("Tipo_Movimiento"))
          .AsString(q.FieldByName(QStringLiteral("TIPO_MOVIMIENTO")).AsString());
      // The text found here replaces the OBSERVACION copied from KX_TES_PAGOS, so what the user
      // typed for this key is what the line shows.
      obs.Open();
      T_Tmp_Pagos.FieldByName(QStringLiteral("OBSERVACION"))
          .AsString(obs.FieldByName(QStringLiteral("Observacion")).AsString());
      obs.Close();
    }
    q.Close();
  }
  T_Tmp_Pagos.First();
  return true;
}

bool TLibro_Pagos::Guarda_Observacion(int fila, bool bMarca, const QString& sObservacion) {
  if (fila < 0 || fila >= T_Tmp_Pagos.RecordCount()) return false;
  // Rows count from 0 and records from 1, so row 4 is record 5. The move must come first: all the
  // FieldByName calls below, those of the key included, read and write the current record.
  T_Tmp_Pagos.RecNo(fila + 1);
  // The mark is kept in T_Tmp_Pagos only. It is not written to the database, and the next
  // selection sets it back to "N".
  T_Tmp_Pagos.FieldByName(QStringLiteral("MARCA")).AsString(bMarca ? QStringLiteral("S") : QStringLiteral("N"));
  // Upper case first, then the cut to the 60 characters of the field. The order matters because
  // upper case can lengthen a text: "ß" becomes "SS", so 60 of them would give 120.
  const QString sTexto = sObservacion.toUpper().left(60);
  T_Tmp_Pagos.FieldByName(QStringLiteral("OBSERVACION")).AsString(sTexto);
  const auto t = [this](const char* n) { return T_Tmp_Pagos.FieldByName(QLatin1String(n)); };
  // Binds the same five values for the delete and the insert, so the row removed and the row
  // written have the same key.
  const auto clave = [&](TQuery& q) {
    q.ParamByName(QStringLiteral("Fecha_pago")).AsDateTime(t("FECHA_PAGO").AsDateTime());
    q.ParamByName(QStringLiteral("Transaccion")).AsString(t("TRANSACCION").AsString());
    q.ParamByName(QStringLiteral("Folio_Interno")).AsString(t("FOLIO_INTERNO").AsString());
    q.ParamByName(QStringLiteral("Nemotecnico")).AsString(t("NEMOTECNICO").AsString());
    q.ParamByName(QStringLiteral("Tipo_Movimiento")).AsString(t("TIPO_MOVIMIENTO").AsString());
  };
  try {
    // Delete and insert together replace the observation, or create it when the delete finds none.
    // In one transaction, a failing insert does not lose the earlier text.
    TTransaccion tr;
    TQuery d;
    d.SQL.Add(QStringLiteral("DELETE FROM KX_TES_PAGOS_OBS"));
    d.SQL.Add(Clave_Observacion());
    clave(d);
    d.ExecSQL();
    TQuery i;
    i.SQL.Add(QStringLiteral("INSERT INTO KX_TES_PAGOS_OBS (Fecha_pago, Transaccion, Folio_Interno, Nemotecnico,"));
    i.SQL.Add(QStringLiteral("  Tipo_Movimiento, Observacion)"));
    i.SQL.Add(QStringLiteral("VALUES (:Fecha_pago, :Transaccion, :Folio_Interno, :Nemotecnico, :Tipo_Movimiento,"));
    i.SQL.Add(QStringLiteral("  :Observacion)"));
    clave(i);
    // An empty observation is stored too, as a row with empty text in place of the earlier one.
    i.ParamByName(QStringLiteral("Observacion")).AsString(sTexto);
    i.ExecSQL();
    if (!tr.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  return true;
}

bool TLibro_Pagos::Observa(int fila) {
  if (fila < 0 || fila >= T_Tmp_Pagos.RecordCount()) return false;
  // The request carries data both ways: it takes the line's mark and text to the dialog and brings
  // back the user's values. The cells are read by row number, so the current record does not move
  // unless the user accepts.
  TPedido_Observacion p;
  p.bMarca =
      T_Tmp_Pagos.Celda(fila, T_Tmp_Pagos.Indice_Campo(QStringLiteral("MARCA"))).AsString() == QLatin1String("S");
  p.sObservacion = T_Tmp_Pagos.Celda(fila, T_Tmp_Pagos.Indice_Campo(QStringLiteral("OBSERVACION"))).AsString();
  Dialogos().Ejecutar_Formulario(p);
  // Without acceptance, neither the line nor the stored observation changes.
  if (!p.bAcepta_Observacion) return false;
  return Guarda_Observacion(fila, p.bMarca, p.sObservacion);
}
