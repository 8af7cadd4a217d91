/*
 * Selects repo operations of a period into an in-memory grid and turns the ticked ones into
 * financing letters for the counterparty bank. The constructor defines the grid's columns,
 * Selecciona validates the choices and fills the rows, the user or Marca_Todo ticks them, and
 * Cartas reads them back. T_Paradox is the state these steps share, so Selecciona has to run
 * before the other two have rows to work on. Prepara_Carta takes only the key, type and date from
 * the grid and reads the rest of the letter from the database.
 */
#include "Cartas_Financiamiento.h"

#include "Consulta.h"
#include "DM_Carteras.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Dialecto_SQL.h"
#include "Formato.h"
#include "Lecturas_Tesoreria.h"
#include "Mensajes.h"
#include "Rutinas_Texto.h"
#include "Valores.h"

const QString TCarta_Financiamiento_Logica::kCaption = QStringLiteral("Emision Carta Financiamiento");

namespace {
// Shows a box whose only button is accept, so no answer comes back. The default kind is a warning;
// the missing-field checks ask for an error instead.
void Caja(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Advertencia) {
  Mensaje_Opciones(sMensaje, sCaption, tipo, {TBoton::Aceptar});
}
}  // namespace

// Columns are created once here, and Selecciona later empties only the rows. The other methods
// find columns by these names, so a renamed column has to change there too.
TCarta_Financiamiento_Logica::TCarta_Financiamiento_Logica() {
  // The grid ticks a row in its check box and may change its operation date; the rest is
  // read-only.
  TDefCampo& marca = T_Paradox.Agrega_Campo(QStringLiteral("Checked"), TTipoCampo::Texto, 1);
  // "S" and "N" are the stored values of the tick; Marca_Todo writes the same pair and Cartas
  // tests for "S".
  marca.Como_Casilla(QStringLiteral("S"), QStringLiteral("N"));
  marca.Editable = true;
  // Hidden from the user but still needed: it is part of the key Cartas hands to Prepara_Carta.
  T_Paradox.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10).Visible = false;
  T_Paradox.Agrega_Campo(QStringLiteral("Cartera"), TTipoCampo::Texto, 10, QStringLiteral("Cartera"));
  T_Paradox.Agrega_Campo(QStringLiteral("Transaccion"), TTipoCampo::Texto, 10, QStringLiteral("Transaccion"));
  T_Paradox.Agrega_Campo(QStringLiteral("Folio_Interno"), TTipoCampo::Texto, 15, QStringLiteral("Folio "));
  // A date changed in the grid becomes the date of the type "1" letter, because Cartas reads this
  // cell and not the database.
  T_Paradox.Agrega_Campo(QStringLiteral("Fecha_Operacion"), TTipoCampo::Fecha, 0, QStringLiteral("Fecha ~Operación"))
      .Editable = true;
  T_Paradox.Agrega_Campo(QStringLiteral("Fecha_Vencimiento"), TTipoCampo::Fecha, 0,
                         QStringLiteral("Fecha~ Vencimiento"));
  T_Paradox
      .Agrega_Campo(QStringLiteral("Valor_Invertido_MC"), TTipoCampo::Flotante, 0, QStringLiteral("Valor Invertido MC"))
      .Mascara = QStringLiteral("###,###,###,##0.00");
  T_Paradox
      .Agrega_Campo(QStringLiteral("Valor_Pactado_MC"), TTipoCampo::Flotante, 0, QStringLiteral("Valor Pactado MC"))
      .Mascara = QStringLiteral("###,###,###,##0");
}

// Returns the first missing field in the order portfolio, start date, end date, after one box for
// it, so the caller can tell which entry to correct. Only presence is tested: a start later than
// the end passes, matches nothing in the BETWEEN and ends in the no-data box.
TCampo_Carta TCarta_Financiamiento_Logica::Verifica(const TParametros_Carta& p) {
  if (p.sCartera.trimmed().isEmpty()) {
    Caja(QStringLiteral("Debe Ingresar Cartera "), kCaption, TTipoDialogo::Error);
    return TCampo_Carta::Cartera;
  }
  if (p.dFecha_Desde.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha Desde "), kCaption, TTipoDialogo::Error);
    return TCampo_Carta::Fecha_Desde;
  }
  if (p.dFecha_Hasta.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha Hasta "), kCaption, TTipoDialogo::Error);
    return TCampo_Carta::Fecha_Hasta;
  }
  return TCampo_Carta::Ninguno;
}

// Answers true only when at least one row was loaded; each false has already shown its own box, so
// the caller need not add another.
bool TCarta_Financiamiento_Logica::Selecciona(const TParametros_Carta& p) {
  if (Verifica(p) != TCampo_Carta::Ninguno) return false;
  // Emptied after the check on purpose of order: a missing field leaves the previous rows in
  // place, while any later failure leaves the grid empty.
  T_Paradox.EmptyTable();
  if (p.bConsolida) {
    // A consolidated run takes its companies and portfolios from the rows stored under this run's
    // pid. Counting them first gives a precise message; with no rows the IN conditions below would
    // match nothing and look like an empty period.
    TQuery e;
    e.SQL.Add(QStringLiteral("SELECT COUNT(*) AS Filas FROM KX_SYS_PARAM_EMPRESA WHERE pid = :pid"));
    e.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
    e.Open();
    const int n = e.FieldByName(QStringLiteral("Filas")).AsInteger();
    e.Close();
    if (n == 0) {
      Caja(QStringLiteral("Faltan datos de Empresa, Cartera Para Informe Consolidado"),
           QStringLiteral(" Informe Consolidado"));
      return false;
    }
  }
  // The invested and agreed values are the operation's, once, whatever its instruments.
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT a.Empresa, a.Cartera, a.Transaccion, a.Folio_Interno, a.Fecha_Operacion,"));
  q.SQL.Add(QStringLiteral("  a.Fecha_Vcto_Pacto, a.Valor_Invertido_MC, a.Valor_Pactado_MC"));
  q.SQL.Add(QStringLiteral("FROM KX_TRA_OMD a"));
  // EXISTS rather than a join: an operation with three instruments gives one grid row, where a
  // join would give three, each repeating the operation's values.
  q.SQL.Add(QStringLiteral("WHERE EXISTS (SELECT 1 FROM KX_TRA_OMD_DET_RF b WHERE b.Empresa = a.Empresa"));
  q.SQL.Add(QStringLiteral("    AND b.Transaccion = a.Transaccion AND b.Folio_Interno = a.Folio_Interno)"));
  // Annulled operations are left out. The annulment's folio is compared with the operation's folio
  // as text, in the form the current SQL dialect produces.
  q.SQL.Add(QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = a.Empresa"));
  q.SQL.Add(QStringLiteral("    AND n.Transaccion = a.Transaccion AND n.Folio = ") +
            Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno")) + QLatin1Char(')'));
  q.SQL.Add(QStringLiteral("  AND a.Transaccion IN (SELECT i.Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC i"));
  q.SQL.Add(QStringLiteral("    WHERE i.Implicancia = 'PACTO')"));
  // Both branches use the same parameter names, so the binding of the dates further down serves
  // either column.
  if (p.bPor_Operacion)
    q.SQL.Add(QStringLiteral("  AND a.Fecha_Operacion BETWEEN :Fecha_Desde AND :Fecha_Hasta"));
  else
    q.SQL.Add(QStringLiteral("  AND a.Fecha_Vcto_Pacto BETWEEN :Fecha_Desde AND :Fecha_Hasta"));
  if (p.bConsolida) {
    q.SQL.Add(QStringLiteral("  AND a.Empresa IN (SELECT e.empresa FROM KX_SYS_PARAM_EMPRESA e WHERE e.pid = :pid)"));
    q.SQL.Add(QStringLiteral("  AND a.Cartera IN (SELECT e.cartera FROM KX_SYS_PARAM_EMPRESA e WHERE e.pid = :pid)"));
    q.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
  } else {
    q.SQL.Add(QStringLiteral("  AND a.Cartera = :Cartera"));
    q.ParamByName(QStringLiteral("Cartera")).AsString(p.sCartera.trimmed());
  }
  q.SQL.Add(QStringLiteral("ORDER BY a.Empresa, a.Cartera, a.Transaccion, a.Folio_Interno"));
  // The time is dropped from the lower bound; a start carrying 15:30 would otherwise lose the rows
  // stored at midnight of that first day.
  q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(p.dFecha_Desde.Solo_Fecha());
  q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(p.dFecha_Hasta);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    T_Paradox.Append();
    // Rows start unticked, so no letter comes out until the user or Marca_Todo marks them.
    T_Paradox.FieldByName(QStringLiteral("Checked")).AsString(QStringLiteral("N"));
    T_Paradox.FieldByName(QStringLiteral("Empresa")).AsString(q.FieldByName(QStringLiteral("Empresa")).AsString());
    T_Paradox.FieldByName(QStringLiteral("Cartera")).AsString(q.FieldByName(QStringLiteral("Cartera")).AsString());
    T_Paradox.FieldByName(QStringLiteral("Transaccion"))
        .AsString(q.FieldByName(QStringLiteral("Transaccion")).AsString());
    // Fixed notation without decimals keeps the folio whole: 1234567 stays "1234567", where the
    // default format of QString::number would give "1.23457e+06". Prepara_Carta converts this text
    // back to a number.
    T_Paradox.FieldByName(QStringLiteral("Folio_Interno"))
        .AsString(QString::number(q.FieldByName(QStringLiteral("Folio_Interno")).AsFloat(), 'f', 0));
    T_Paradox.FieldByName(QStringLiteral("Fecha_Operacion"))
        .AsDateTime(q.FieldByName(QStringLiteral("Fecha_Operacion")).AsDateTime());
    T_Paradox.FieldByName(QStringLiteral("Fecha_Vencimiento"))
        .AsDateTime(q.FieldByName(QStringLiteral("Fecha_Vcto_Pacto")).AsDateTime());
    T_Paradox.FieldByName(QStringLiteral("Valor_Invertido_MC"))
        .AsFloat(q.FieldByName(QStringLiteral("Valor_Invertido_MC")).AsFloat());
    T_Paradox.FieldByName(QStringLiteral("Valor_Pactado_MC"))
        .AsFloat(q.FieldByName(QStringLiteral("Valor_Pactado_MC")).AsFloat());
  }
  q.Close();
  T_Paradox.First();
  if (T_Paradox.IsEmpty()) {
    Caja(QStringLiteral("No se Encontraron Datos, seleccione nuevamente "), QStringLiteral("Seleccion"));
    return false;
  }
  return true;
}

// Sets or clears the tick of every row, addressing cells by row and column index; an empty grid is
// simply left alone.
void TCarta_Financiamiento_Logica::Marca_Todo(bool bMarca) {
  const int c = T_Paradox.Indice_Campo(QStringLiteral("Checked"));
  for (int f = 0; f < T_Paradox.RecordCount(); ++f)
    T_Paradox.Asigna(f, c, bMarca ? QStringLiteral("S") : QStringLiteral("N"));
}

// Each ticked row yields two letters in a row, type "1" dated on the operation and type "2" on the
// maturity, so three ticked rows give six letters ordered 1, 2, 1, 2, 1, 2. With nothing ticked
// the list is empty.
QList<TCarta_Financiamiento> TCarta_Financiamiento_Logica::Cartas() {
  QList<TCarta_Financiamiento> cartas;
  for (int f = 0; f < T_Paradox.RecordCount(); ++f) {
    const auto t = [this, f](const char* n) { return T_Paradox.Celda(f, T_Paradox.Indice_Campo(QLatin1String(n))); };
    if (t("Checked").AsString() != QLatin1String("S")) continue;
    const QString e = t("Empresa").AsString(), tr = t("Transaccion").AsString(), fo = t("Folio_Interno").AsString();
    cartas << Prepara_Carta(e, tr, fo, QStringLiteral("1"), t("Fecha_Operacion").AsDateTime());
    cartas << Prepara_Carta(e, tr, fo, QStringLiteral("2"), t("Fecha_Vencimiento").AsDateTime());
  }
  return cartas;
}

// Builds one complete letter. The type changes only the closing words of the main sentence, while
// the date goes into the heading, the sentence and the contact lookup.
TCarta_Financiamiento TCarta_Financiamiento_Logica::Prepara_Carta(const QString& sEmpresa, const QString& sTransaccion,
                                                                  const QString& sFolio, const QString& sTipo,
                                                                  TFecha dFecha) {
  TCarta_Financiamiento c;
  c.sTipo_Papeleta = sTipo;
  c.dFecha_Papeleta = dFecha;
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT a.Cartera, a.Contraparte, a.Contraparte_dir, a.Moneda_Pacto, a.Fecha_Vcto_Pacto,"));
  // Lines of the same instrument are added together: two of 1,000 and 500 appear as one instrument
  // of 1,500.
  q.SQL.Add(QStringLiteral("  b.Nemotecnico, SUM(b.valor_nominal) AS valor_nominal"));
  q.SQL.Add(QStringLiteral("FROM KX_TRA_OMD a JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = a.Empresa"));
  q.SQL.Add(QStringLiteral("  AND b.Transaccion = a.Transaccion AND b.Folio_Interno = a.Folio_Interno"));
  q.SQL.Add(QStringLiteral("WHERE a.Empresa = :Empresa AND a.Transaccion = :Transaccion"));
  q.SQL.Add(QStringLiteral("  AND a.Folio_Interno = :Folio_Interno"));
  q.SQL.Add(
      QStringLiteral("GROUP BY a.Cartera, a.Contraparte, a.Contraparte_dir, a.Moneda_Pacto, a.Fecha_Vcto_Pacto,"));
  q.SQL.Add(QStringLiteral("  b.Nemotecnico"));
  q.SQL.Add(QStringLiteral("ORDER BY b.Nemotecnico"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Folio_Interno")).AsFloat(sFolio.trimmed().toDouble());
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    c.Instrumentos << TInstrumento_Carta{q.FieldByName(QStringLiteral("Nemotecnico")).AsString(),
                                         q.FieldByName(QStringLiteral("valor_nominal")).AsFloat()};
  // The loop ended past the last row, so the cursor goes back before the operation's own columns
  // are read; they must be copied before the query is closed.
  q.First();
  const QString sCartera = q.FieldByName(QStringLiteral("Cartera")).AsString();
  const QString sContraparte = q.FieldByName(QStringLiteral("Contraparte")).AsString();
  const double fContraparte_Dir = q.FieldByName(QStringLiteral("Contraparte_dir")).AsFloat();
  const QString sMoneda = q.FieldByName(QStringLiteral("Moneda_Pacto")).AsString();
  q.Close();

  // The portfolio's client entity: its place and legal name.
  QString sDescripcion, sEntidad, sMoneda_Cartera, sProrrateo;
  bool bOk = false;
  Leer_Cartera(sempresa_usuario, sCartera, sDescripcion, sEntidad, sMoneda_Cartera, sProrrateo, bOk);
  // The client's main address is the one in force on the server's date, not on the letter's date.
  // Its item number is what the next lookup needs.
  const double fItem = Direccion_Principal_Identidad(sEntidad, Obtiene_Fecha_Servidor());
  QString sRazon_Social, sDireccion, sUbicacion;
  Leer_Identidad_Direccion(sEntidad, fItem, sRazon_Social, sDireccion, sUbicacion, bOk);
  QString sLugar;
  // The place is one part of the location text, split at "-". Without a location it stays empty
  // and the heading begins with the comma of the date mask.
  if (!sUbicacion.trimmed().isEmpty()) {
    TCampos_Separados campos;
    Separa_Campos(QLatin1Char('-'), QLatin1Char('@'), sUbicacion, campos);
    sLugar = campos[2];
  }
  // The inner quotes mark "de" as literal text, so that its "d" is not taken for the day.
  c.Label_Fecha = sLugar.trimmed() + Formatea_Fecha(dFecha, QStringLiteral(", d \"de\" mmmm \"de\" yyyy"));

  QString sBanco, sDir_Banco, sUbicacion_Banco;
  // The bank's name is read through the address recorded in the operation, unlike the client's,
  // which uses the main one.
  Leer_Identidad_Direccion(sContraparte, fContraparte_Dir, sBanco, sDir_Banco, sUbicacion_Banco, bOk);
  c.Label_Banco = sBanco;
  // Type "1" says that the instruments are being transferred to the bank; any other type asks the
  // bank to transfer them.
  c.QRMemo2 = QStringLiteral("El dia de hoy ") + dFecha.Texto() +
              QStringLiteral(", producto de un financiamiento en ") + sMoneda.trimmed() + QStringLiteral(" con ") +
              sBanco.trimmed() +
              (sTipo == QLatin1String("1") ? QStringLiteral(" les trasferimos los siguientes instrumentos :")
                                           : QStringLiteral(" por favor traspasar los siguientes instrumentos :"));

  QString sContacto, sCargo;
  int iContacto = 0;
  // The contact is looked up for the letter's date, so the two letters of one operation may name
  // different people. It must come before the telephone, which is found by the contact number
  // returned here.
  Leer_Contacto(sEmpresa, 1, dFecha, QStringLiteral("PAP_FINANC"), 0, sContacto, iContacto, sCargo);
  const QString sFono = Medio_Contacto(sEmpresa, 1, iContacto, dFecha, QStringLiteral("FONO"));
  c.QRMemo1 = QStringList{QStringLiteral("Por favor contactarse con ") + sContacto.trimmed() +
                              QStringLiteral(" al telefono ") + sFono.trimmed() + QLatin1Char('.'),
                          QStringLiteral(" "),
                          QStringLiteral(" "),
                          QStringLiteral(" "),
                          QStringLiteral(" "),
                          QStringLiteral("Gracias de antemano ")};
  // Signed with the legal name of the portfolio's client entity, found above, and not with the
  // bank's.
  c.Label_Firma = QStringLiteral("pp. ") + sRazon_Social.trimmed();
  return c;
}
