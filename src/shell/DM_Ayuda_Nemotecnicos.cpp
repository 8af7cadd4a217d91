/*
 * Lets the user pick a fixed-income instrument code and reads issuer, instrument, series and issue
 * date for a given code. The two public readers differ in when they apply the issuer filter and in
 * whether they want the implicit-emission flag; both pass these choices to Lee, which runs the
 * matching one of four queries. The picker uses a local query and the module's dialog instead.
 */
#include "DM_Ayuda_Nemotecnicos.h"

#include "Dialecto_SQL.h"
#include "Instancia.h"

TdmAyuda_Nemotecnicos* dmAyuda_Nemotecnicos = nullptr;

TdmAyuda_Nemotecnicos::TdmAyuda_Nemotecnicos() {
  Search_Nemotecnicos.Nombre = QStringLiteral("Search_Nemotecnicos");
  Search_Nemotecnicos.Caption = QStringLiteral("Nemotécnicos con Descriptor");
  Search_Nemotecnicos.Columnas = {{QStringLiteral("Codigo_Nemotecnico"), 20, QStringLiteral("Código Nemotécnico")},
                                  {QStringLiteral("Codigo_Identidad"), 12, QStringLiteral("Emisor")},
                                  {QStringLiteral("Codigo_Instrumento"), 12, QStringLiteral("Instrumento")},
                                  {QStringLiteral("Serie"), 20, QStringLiteral("Serie")}};
}

namespace {
TdmAyuda_Nemotecnicos& Modulo() { return Instancia(dmAyuda_Nemotecnicos); }

// Common body of both readers. The caller decides in filtra whether the issuer is compared,
// because an empty sEmisor_Filtro can mean either no filter or the blank issuer.
// sEmision_Implicita may be null when the flag is not wanted.
void Lee(const QString& sNemotecnico, const QString& sEmisor_Filtro, bool filtra, bool implicita, QString& sEmisor,
         QString& sInstrumento, QString& sSerie, TFecha& dFecha_Emision, QString* sEmision_Implicita,
         bool& bEncontrado) {
  const QString filtro = sEmisor_Filtro.trimmed();
  bEncontrado = false;
  if (sNemotecnico.isEmpty() || sNemotecnico == QLatin1String(" ")) return;
  TdmAyuda_Nemotecnicos& m = Modulo();
  // Each combination of the two switches has its own query object. The SQL below is written only
  // once per object, so sharing one would keep the columns and conditions of whichever call came
  // first.
  TQuery& q = implicita ? (filtra ? m.Qry_Lee_Nemotecnico_Emisor_Implicita : m.Qry_Lee_Nemotecnico_Implicita)
                        : (filtra ? m.Qry_Lee_Nemotecnico_Emisor : m.Qry_Lee_Nemotecnico);
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Identidad, Codigo_Instrumento, Serie, Fecha_Emision") +
              QString(implicita ? QStringLiteral(", Emision_Implicita") : QString()));
    q.SQL.Add(QStringLiteral("FROM KX_FIN_NEM_RFIJA WHERE Codigo_Nemotecnico = :Nemotecnico"));
    // An empty filter is the blank issuer, however the engine keeps it.
    if (filtra)
      q.SQL.Add(QStringLiteral("AND ") +
                Dialecto().Igual_Clave(QStringLiteral("Codigo_Identidad"), QStringLiteral(":Emisor")));
  }
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico.trimmed());
  // The :Emisor parameter exists only in the filtered statements, so it is bound under the same
  // condition that added it.
  if (filtra) q.ParamByName(QStringLiteral("Emisor")).AsString(filtro);
  q.Open();
  const TCampo emisor = q.FieldByName(QStringLiteral("Codigo_Identidad"));
  // The outputs are written only inside this block, which is what leaves the caller's values in
  // place when nothing is found.
  if (!emisor.IsNull()) {
    bEncontrado = true;
    sEmisor = emisor.AsString();
    sInstrumento = q.FieldByName(QStringLiteral("Codigo_Instrumento")).AsString();
    sSerie = q.FieldByName(QStringLiteral("Serie")).AsString();
    dFecha_Emision = q.FieldByName(QStringLiteral("Fecha_Emision")).AsDateTime();
    // The pointer is set only by the reader whose statement selects Emision_Implicita; the other
    // statements have no such column to ask for.
    if (sEmision_Implicita) {
      const TCampo flag = q.FieldByName(QStringLiteral("Emision_Implicita"));
      *sEmision_Implicita = flag.IsNull() ? QStringLiteral("N") : flag.AsString();
    }
  }
  q.Close();
}
}  // namespace

void Ayuda_Nemotecnico(QString& sNemotecnico, bool& bElegido) {
  bElegido = false;
  TdmAyuda_Nemotecnicos& m = Modulo();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, Fecha_Emision,"));
  q.SQL.Add(QStringLiteral("FECHA_VENCIMIENTO, TASA_ORIGINAL, CUPONES_CORTADOS, Emision_Implicita"));
  q.SQL.Add(QStringLiteral("FROM KX_FIN_NEM_RFIJA ORDER BY Codigo_Nemotecnico"));
  q.Open();
  m.Search_Nemotecnicos.Carga(q);
  q.Close();
  // Moves to the incoming code so that the dialog opens on the current value; the rows must be
  // loaded first.
  m.Search_Nemotecnicos.Posiciona(QStringLiteral("Codigo_Nemotecnico"), sNemotecnico);
  if (m.Search_Nemotecnicos.Ejecutar()) {
    sNemotecnico = m.Search_Nemotecnicos.Texto(QStringLiteral("Codigo_Nemotecnico"));
    bElegido = true;
  }
  Cursor_Por_Defecto();
  m.Search_Nemotecnicos.Limpia();
}

void Lee_Nemotecnico_RFija(const QString& sNemotecnico, const QString& sEmisor_Filtro, QString& sEmisor,
                           QString& sInstrumento, QString& sSerie, TFecha& dFecha_Emision, bool& bEncontrado) {
  // Empty text and text of spaces alike switch the filter off here, so this reader cannot ask for
  // the blank issuer.
  Lee(sNemotecnico, sEmisor_Filtro, !sEmisor_Filtro.trimmed().isEmpty(), false, sEmisor, sInstrumento, sSerie,
      dFecha_Emision, nullptr, bEncontrado);
}

void Lee_Nemotecnico_RFija_Implicita(const QString& sNemotecnico, const QString& sEmisor_Filtro, QString& sEmisor,
                                     QString& sInstrumento, QString& sSerie, TFecha& dFecha_Emision,
                                     QString& sEmision_Implicita, bool& bEncontrado) {
  // Only a single space switches the filter off. An empty filter gives filtra = true and looks for
  // the blank issuer, while " " accepts any issuer.
  Lee(sNemotecnico, sEmisor_Filtro, sEmisor_Filtro != QLatin1String(" "), true, sEmisor, sInstrumento, sSerie,
      dFecha_Emision, &sEmision_Implicita, bEncontrado);
}
