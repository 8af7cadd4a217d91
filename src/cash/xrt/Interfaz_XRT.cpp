/*
 * Finds the flow codes of a movement, builds its operation number from equivalence codes, and
 * reads, deletes and inserts the rows of KX_XRT_MOVIMIENTOS, with the error list and the
 * current-account key conditions beside them. Flow lists and codes are kept in memory once read,
 * found or not, so the rows of a run that repeat a key do not go back to the database. Each
 * statement gets its text on first use and is only bound again afterwards, by positions that must
 * match the order of the name lists. Nothing here opens or commits a transaction: a delete and the
 * insert that follows it hold together only inside the caller's.
 */
#include "Interfaz_XRT.h"

#include "DM_FuncionesMemory.h"
#include "Dialecto_SQL.h"
#include "Valores.h"

namespace {

// Expects the query with its parameters bound and closes it at the end, so that it can be bound
// again for the next key. The codes lose their padding because they are compared and written as
// keys; the description is kept as stored. No rows gives an empty list, which Lee takes as the
// sign to try its second query.
QList<TFlujo_XRT> Lee_Flujos(TQuery& q) {
  QList<TFlujo_XRT> r;
  for (q.First(); !q.Eof(); q.Next())
    r.append({q.FieldByName(QStringLiteral("Codigo_Flujo")).AsString().trimmed(),
              q.FieldByName(QStringLiteral("Codigo_Presup")).AsString().trimmed(),
              q.FieldByName(QStringLiteral("Desc_Detail")).AsString(),
              q.FieldByName(QStringLiteral("Componente")).AsString().trimmed()});
  q.Close();
  return r;
}

// The inner join drops a flow whose code has no 'TIPFLU' detail: such a row counts as not
// configured.
const QString kCampos_Flujo = QStringLiteral(
    "SELECT f.Codigo_Flujo, f.Codigo_Presup, d.Desc_Detail, f.Componente FROM KX_XRT_COD_FLUJOS f"
    " JOIN KX_SYS_COD_DET d ON d.Cod_General = 'TIPFLU' AND d.Cod_Detail = f.Codigo_Flujo");
// One order for the lines of a movement, so that a file is the same on every run.
const QString kOrden_Flujo = QStringLiteral("ORDER BY COALESCE(f.Componente, ''), f.Codigo_Flujo, f.Codigo_Presup");

}  // namespace

// Both branches bind the parameter, so a statement used again for another row does not depend on
// the date of the row before.
void Liga_Fecha_O_Nulo_XRT(TSentencia_Lote& q, int i, TFecha d) {
  if (d.Es_Nula())
    q.Liga_Nulo(i);
  else
    q.Liga_Fecha(i, d);
}

// The old definition is cleared first, so that defining the same table again does not add the
// fields twice. Modulo_Error joins the module, a separator of three characters and the error: with
// both at their full 60 that is 123, well within its 250.
void Define_Lista_Errores_XRT(TTablaMemoria& t) {
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("Error"), TTipoCampo::Texto, 60);
  t.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30);
  t.Agrega_Campo(QStringLiteral("Emisor"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Instrumento"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Serie"), TTipoCampo::Texto, 30);
  t.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 60);
  t.Agrega_Campo(QStringLiteral("Modulo_Error"), TTipoCampo::Texto, 250);
}

namespace {

// Common to both public forms, which differ only in the values they pass for the instrument
// fields. The series is a single blank in either case.
void Agrega_Error(TTablaMemoria& t, const QString& sError, const QString& sModulo, const QString& sNemotecnico,
                  const QString& sEmisor, const QString& sInstrumento) {
  t.Append();
  t.FieldByName(QStringLiteral("Error")).AsString(sError);
  t.FieldByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  t.FieldByName(QStringLiteral("Emisor")).AsString(sEmisor);
  t.FieldByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
  t.FieldByName(QStringLiteral("Serie")).AsString(QStringLiteral(" "));
  t.FieldByName(QStringLiteral("Modulo")).AsString(sModulo);
  t.FieldByName(QStringLiteral("Modulo_Error")).AsString(sModulo + QStringLiteral(" : ") + sError);
}

}  // namespace

// The caller has no issuer to give, so the field gets a single blank instead of an empty text.
void Agrega_Error_XRT(TTablaMemoria& t, const QString& sError, const QString& sModulo, const QString& sNemotecnico,
                      const QString& sInstrumento) {
  Agrega_Error(t, sError, sModulo, sNemotecnico, QStringLiteral(" "), sInstrumento);
}

// For an error with no instrument to name: those fields are left empty.
void Agrega_Error_XRT(TTablaMemoria& t, const QString& sError, const QString& sModulo) {
  Agrega_Error(t, sError, sModulo, QString(), QString(), QString());
}

// Looks first at the last key asked, then at every key read, and only then at the database.
// Consecutive rows of the same kind are answered by four comparisons without building the joined
// key. An empty list is kept like any other, so a combination without flows is queried once and
// not for each row.
QList<TFlujo_XRT> TFlujos_XRT::Resuelve(const QString& sTransaccion, const QString& sMovimiento,
                                        const QString& sInstrumento, const QString& sClasificacion) {
  TUltimo& u = ultimo_;
  if (u.bHay && u.sTransaccion == sTransaccion && u.sMovimiento == sMovimiento && u.sInstrumento == sInstrumento &&
      u.sClasificacion == sClasificacion)
    return u.flujos;
  // The separator keeps different keys apart: without it "AB" and "C" would join into the same
  // text as "A" and "BC", and one would receive the other's flows.
  const QString clave =
      sTransaccion + QChar(0x1f) + sMovimiento + QChar(0x1f) + sInstrumento + QChar(0x1f) + sClasificacion;
  auto it = leidos_.constFind(clave);
  if (it == leidos_.constEnd())
    it = leidos_.insert(clave, Lee(sTransaccion, sMovimiento, sInstrumento, sClasificacion));
  // Reached both after a read and after a find in leidos_, so the next call with this key stops at
  // the first test.
  u = {true, sTransaccion, sMovimiento, sInstrumento, sClasificacion, *it};
  return *it;
}

// Flows set for the instrument itself take precedence; those of its classification node are read
// only when there are none. The two lists are never mixed: one row for the instrument is enough to
// hide all those of its node.
QList<TFlujo_XRT> TFlujos_XRT::Lee(const QString& sTransaccion, const QString& sMovimiento, const QString& sInstrumento,
                                   const QString& sClasificacion) {
  // The text is added once only, since SQL.Add appends and a second pass would repeat the whole
  // statement.
  if (Qry_Instrumento.SQL.Vacio()) {
    Qry_Instrumento.SQL.Add(kCampos_Flujo);
    Qry_Instrumento.SQL.Add(
        QStringLiteral("WHERE f.Transaccion = :Transaccion AND f.Instrumento = :Instrumento AND f.Movimiento = "
                       ":Movimiento"));
    Qry_Instrumento.SQL.Add(kOrden_Flujo);
  }
  Qry_Instrumento.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  Qry_Instrumento.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
  Qry_Instrumento.ParamByName(QStringLiteral("Movimiento")).AsString(sMovimiento);
  Qry_Instrumento.Open();
  QList<TFlujo_XRT> r = Lee_Flujos(Qry_Instrumento);
  if (!r.isEmpty()) return r;

  // The node must be one of the run's classification type: node numbers repeat across types.
  if (Qry_Clasificacion.SQL.Vacio()) {
    Qry_Clasificacion.SQL.Add(kCampos_Flujo);
    Qry_Clasificacion.SQL.Add(
        QStringLiteral("WHERE f.Transaccion = :Transaccion AND f.Movimiento = :Movimiento AND f.Tipo_Clasificacion = "
                       ":Clasificacion"));
    // A test of existence and not a join, so that several matching classification rows of the
    // instrument cannot repeat a flow, which would repeat its line.
    Qry_Clasificacion.SQL.Add(
        QStringLiteral("AND EXISTS (SELECT 1 FROM KX_SYS_CLASIF_OBJ o WHERE o.Objeto = 'INSTRUM' AND o.Codigo_Clasif = "
                       "f.Tipo_Clasificacion AND o.Elemento = :Instrumento AND o.Nodo = f.Clasificacion_Instrum)"));
    Qry_Clasificacion.SQL.Add(kOrden_Flujo);
  }
  Qry_Clasificacion.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  Qry_Clasificacion.ParamByName(QStringLiteral("Movimiento")).AsString(sMovimiento);
  Qry_Clasificacion.ParamByName(QStringLiteral("Clasificacion")).AsString(sClasificacion);
  Qry_Clasificacion.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
  Qry_Clasificacion.Open();
  return Lee_Flujos(Qry_Clasificacion);
}

// Returns a reference into codigos_, good only until a later call adds a code. A code not found is
// stored too, with bExiste false, so its absence is looked up once per object, system and date.
// The date is part of the key because the equivalence is asked for as of that date.
const TNumeros_XRT::TCodigo& TNumeros_XRT::Codigo(const QString& sObjeto, const QString& sSistema, TFecha dFecha) {
  // The rows come in date order: the latest codes first.
  for (auto c = codigos_.rbegin(); c != codigos_.rend(); ++c)
    if (c->dFecha == dFecha && c->sSistema == sSistema && c->sObjeto == sObjeto) return *c;
  TCodigo c{sObjeto, sSistema, dFecha};
  QString sCodigo;
  Busca_Equivalencia_Mem(QStringLiteral("XRT"), sObjeto, sSistema, dFecha, sCodigo, c.bExiste);
  // A code made only of blanks becomes empty here, and Numero then refuses it as if it did not
  // exist.
  c.sCodigo = sCodigo.trimmed();
  codigos_.push_back(std::move(c));
  return codigos_.back();
}

// The number is the transaction's code, the folio and the component's code, joined with no
// separator: codes "12" and "7" with folio " 345 " give "123457". When an equivalence is missing
// it returns false with the message in sError and leaves sNumero as it was; on success sError is
// not touched, so the result tells the two apart.
bool TNumeros_XRT::Numero(const QString& sTransaccion, const QString& sFolio, const QString& sComponente, TFecha dFecha,
                          QString& sNumero, QString& sError) {
  const TCodigo& t = Codigo(QStringLiteral("TRANSAC"), sTransaccion.trimmed(), dFecha);
  if (!t.bExiste || t.sCodigo.isEmpty()) {
    sError = QStringLiteral("No existe equivalencia para transacción: ") + sTransaccion + QStringLiteral(" en XRT");
    return false;
  }
  // Copied: the next look-up may add a code and move the others.
  const QString sCodigo_Transaccion = t.sCodigo;
  QString sCodigo_Componente;
  // A blank component is valid: it needs no equivalence and adds nothing to the number.
  if (!sComponente.trimmed().isEmpty()) {
    const TCodigo& c = Codigo(QStringLiteral("COMPONENTE"), sComponente.trimmed(), dFecha);
    if (!c.bExiste || c.sCodigo.isEmpty()) {
      sError = QStringLiteral("No existe equivalencia para componente: ") + sComponente + QStringLiteral(" en XRT");
      return false;
    }
    sCodigo_Componente = c.sCodigo;
  }
  sNumero = sCodigo_Transaccion + sFolio.trimmed() + sCodigo_Componente;
  return true;
}

// Tells which movement already went under this number, with its amounts added up. The grouping is
// by the movement's key, so rows of several flows or dates of the same movement come back as one,
// and only the first group is returned. With no rows, bExiste keeps the default of TEnviado_XRT.
TEnviado_XRT TTabla_XRT::Enviado(const QString& sEmpresa, const QString& sNumero_Operacion) {
  TQuery& q = Qry_Enviado;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral(
        "SELECT TRANSACCION_TES_ZEV AS TRANSACCION_TES, FOLIO_INTERNO_TES_ZEV AS FOLIO_INTERNO_TES,"
        " TRANSACCION_OMD_ZEV AS TRANSACCION_OMD, FOLIO_INTERNO_OMD_ZEV AS FOLIO_INTERNO_OMD, EMPRESA, Componente,"
        " SUM(Importe) AS Importe FROM KX_XRT_MOVIMIENTOS"));
    q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND origen = 'ZEV' AND Numero_Operacion = :Numero"));
    q.SQL.Add(
        QStringLiteral("GROUP BY TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, "
                       "FOLIO_INTERNO_OMD_ZEV, EMPRESA, Componente"));
  }
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Numero")).AsString(sNumero_Operacion);
  q.Open();
  TEnviado_XRT e;
  if (!q.IsEmpty()) {
    q.First();
    e.bExiste = true;
    e.sTransaccion_Tes = q.FieldByName(QStringLiteral("TRANSACCION_TES")).AsString();
    e.sFolio_Tes = q.FieldByName(QStringLiteral("FOLIO_INTERNO_TES")).AsString();
    e.sTransaccion_Omd = q.FieldByName(QStringLiteral("TRANSACCION_OMD")).AsString();
    e.sFolio_Omd = q.FieldByName(QStringLiteral("FOLIO_INTERNO_OMD")).AsString();
    e.sEmpresa = q.FieldByName(QStringLiteral("EMPRESA")).AsString();
    e.sComponente = q.FieldByName(QStringLiteral("Componente")).AsString();
    e.fImporte = q.FieldByName(QStringLiteral("Importe")).AsFloat();
  }
  q.Close();
  return e;
}

// p points at four consecutive positions, in the order treasury transaction, treasury folio, OMD
// transaction, OMD folio. The three texts go through Texto_Clave to match the Igual_Clave
// comparisons of Clave_Flujo_CtaCte_XRT; the two must change together. The company, and the
// component where the condition has one, are bound by the caller.
void Liga_Clave_Flujo_CtaCte_XRT(TSentencia_Lote& q, const int* p, const TClave_CtaCte_XRT& c) {
  q.Liga_Texto(p[0], Texto_Clave(c.sTransaccion_Tes));
  q.Liga_Texto(p[1], Texto_Clave(c.sFolio_Tes));
  q.Liga_Texto(p[2], Texto_Clave(c.sTransaccion_Omd));
  q.Liga_Numero(p[3], c.fFolio_Omd);
}

// Answers in one round trip whether any of the numbers was already sent and whether the flow has
// current-account movements. The statement's text depends on how many numbers there are, so one is
// kept for each size: three numbers use slot 2 of hay_. With no numbers it returns at once and the
// current account is not looked at either.
TExistentes_XRT TTabla_XRT::Existentes(const QString& sEmpresa, const QStringList& numeros,
                                       const TClave_CtaCte_XRT& clave) {
  const qsizetype n = numeros.size();
  if (n == 0) return {};
  // Grown before the reference below is taken, as a resize may move the elements.
  if (hay_.size() < static_cast<size_t>(n)) hay_.resize(static_cast<size_t>(n));
  THay& h = hay_[static_cast<size_t>(n - 1)];
  if (!h.q) {
    // One count per number, each on the index (a list of values would build a table of them
    // first), and one of the flow's current-account movements; the first column tells them apart.
    h.q = std::make_unique<TSentencia_Lote>();
    QStringList partes;
    // This first part names the columns for the whole union. With two numbers the statement has
    // three parts and gives three rows: one marked 1 for the current account and two marked 0.
    partes << QStringLiteral("SELECT 1 AS CtaCte, COUNT(*) AS Filas FROM KX_TES_CTACTE WHERE ") +
                  Clave_Flujo_CtaCte_XRT();
    for (qsizetype i = 0; i < n; ++i)
      partes << QStringLiteral(
                    "SELECT 0, COUNT(*) FROM KX_XRT_MOVIMIENTOS WHERE Empresa = :Empresa AND origen = 'ZEV' AND "
                    "Numero_Operacion = :Numero") +
                    QString::number(i);
    h.q->Texto(partes.join(QStringLiteral(" UNION ALL ")));
    h.q->Directa(directas_);
    // The order fixes the positions used below: 0 is the company, 1 to 4 the flow's key in the
    // order Liga_Clave_Flujo_CtaCte_XRT expects, and the numbers start at 5.
    for (const char* nombre : {"Empresa", "Tran_Tes", "Folio_Tes", "Tran_Omd", "Folio_Omd"})
      h.p.push_back(h.q->Indice(QLatin1String(nombre)));
    for (qsizetype i = 0; i < n; ++i) h.p.push_back(h.q->Indice(QStringLiteral("Numero") + QString::number(i)));
  }
  TSentencia_Lote& q = *h.q;
  q.Liga_Texto(h.p[0], sEmpresa);
  Liga_Clave_Flujo_CtaCte_XRT(q, &h.p[1], clave);
  for (qsizetype i = 0; i < n; ++i) q.Liga_Texto(h.p[static_cast<size_t>(i + 5)], numeros[i]);
  q.Abre();
  // Every count is read, as a query reads its whole result.
  TExistentes_XRT e;
  while (q.Siguiente()) {
    // A count gives its row even when nothing matches, so the presence of a row means nothing by
    // itself.
    if (Valor_Entero(q.Valor_Consulta(1)) == 0) continue;
    if (Valor_Entero(q.Valor_Consulta(0)) != 0)
      e.bCtaCte = true;
    else
      e.bEnviados = true;
  }
  return e;
}

namespace {

// The origin is part of the condition: rows of the same number under another origin stay.
const QString kSentencia_Borra = QStringLiteral(
    "DELETE FROM KX_XRT_MOVIMIENTOS WHERE Empresa = :Empresa AND origen = :Origen AND Numero_Operacion = :Numero");
// Borra binds by place in this list: 0, 1 and 2.
const char* const kNombres_Borra[] = {"Empresa", "Origen", "Numero"};

const QString kSentencia_Inserta = QStringLiteral(
    "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, fecha_operacion,"
    " fecha_Valor, Importe, Signo, Numero_Operacion, Texto, Contraparte, Concepto, AMY, Fecha_Movimiento_ZEV,"
    " TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, ITEM_OMD_ZEV,"
    " NRO_CUPON_VCTO_ZEV, FECHA_HORA, COMPONENTE, VERSION)\n"
    "VALUES (:Empresa, :Origen, :Fecha, :Cod_Flujo, :Cuenta, :Cod_Presup, :Fecha_Operacion, :Fecha_Valor,"
    " :Importe, :Signo, :Numero, :Texto, :Contraparte, :Concepto, :AMY, :Fecha_Mov_ZEV, :Tran_Tes, :Folio_Tes,"
    " :Tran_Omd, :Folio_Omd, :Item, :Cupon, :Fecha_Hora, :Componente, :Version)");
// The parameters of the insert, in the order of its text.
const char* const kNombres_Inserta[] = {"Empresa",       "Origen",          "Fecha",       "Cod_Flujo",  "Cuenta",
                                        "Cod_Presup",    "Fecha_Operacion", "Fecha_Valor", "Importe",    "Signo",
                                        "Numero",        "Texto",           "Contraparte", "Concepto",   "AMY",
                                        "Fecha_Mov_ZEV", "Tran_Tes",        "Folio_Tes",   "Tran_Omd",   "Folio_Omd",
                                        "Item",          "Cupon",           "Fecha_Hora",  "Componente", "Version"};
// Each value is the place of its name in kNombres_Inserta, so both lists must keep the same order
// and length: kImporte is 8 and "Importe" is the ninth name. If they drifted apart, values would
// be bound to other columns, and where the types agree nothing would tell. A new column needs its
// name, its value here, its binding and the size of the array in Liga_Movimiento.
enum TParam_Inserta {
  kEmpresa,
  kOrigen,
  kFecha,
  kCod_Flujo,
  kCuenta,
  kCod_Presup,
  kFecha_Operacion,
  kFecha_Valor,
  kImporte,
  kSigno,
  kNumero,
  kTexto,
  kContraparte,
  kConcepto,
  kAMY,
  kFecha_Mov_ZEV,
  kTran_Tes,
  kFolio_Tes,
  kTran_Omd,
  kFolio_Omd,
  kItem,
  kCupon,
  kFecha_Hora,
  kComponente,
  kVersion
};

// The insert's values, by the position of their names in its list.
void Liga_Movimiento(TSentencia_Lote& q, const std::array<int, 25>& p, const TMovimiento_XRT& m) {
  q.Liga_Texto(p[kEmpresa], m.sEmpresa);
  q.Liga_Texto(p[kOrigen], m.sOrigen);
  Liga_Fecha_O_Nulo_XRT(q, p[kFecha], m.dFecha);
  q.Liga_Texto(p[kCod_Flujo], m.sCod_Flujo);
  q.Liga_Texto(p[kCuenta], m.sCuenta);
  q.Liga_Texto(p[kCod_Presup], m.sCod_Presup);
  Liga_Fecha_O_Nulo_XRT(q, p[kFecha_Operacion], m.dFecha_Operacion);
  Liga_Fecha_O_Nulo_XRT(q, p[kFecha_Valor], m.dFecha_Valor);
  q.Liga_Numero(p[kImporte], m.fImporte);
  q.Liga_Texto(p[kSigno], m.sSigno);
  q.Liga_Texto(p[kNumero], m.sNumero_Operacion);
  q.Liga_Texto(p[kTexto], m.sTexto);
  q.Liga_Texto(p[kContraparte], m.sContraparte);
  q.Liga_Texto(p[kConcepto], m.sConcepto);
  q.Liga_Entero(p[kAMY], m.iAMY);
  Liga_Fecha_O_Nulo_XRT(q, p[kFecha_Mov_ZEV], m.dFecha_Movimiento_ZEV);
  q.Liga_Texto(p[kTran_Tes], m.sTransaccion_Tes);
  q.Liga_Texto(p[kFolio_Tes], m.sFolio_Tes);
  q.Liga_Texto(p[kTran_Omd], m.sTransaccion_Omd);
  q.Liga_Texto(p[kFolio_Omd], m.sFolio_Omd);
  q.Liga_Entero(p[kItem], m.iItem_Omd);
  q.Liga_Entero(p[kCupon], m.iNro_Cupon);
  Liga_Fecha_O_Nulo_XRT(q, p[kFecha_Hora], m.dFecha_Hora);
  q.Liga_Texto(p[kComponente], Texto_Clave(m.sComponente));
  // A movement without a version is stored with NULL, which MAX ignores, so it does not count in
  // Siguiente_Version.
  if (m.iVersion > 0)
    q.Liga_Entero(p[kVersion], m.iVersion);
  else
    q.Liga_Nulo(p[kVersion]);
}

}  // namespace

// Removes the number's rows of that origin whatever their date, flow or version.
int TTabla_XRT::Borra(const QString& sEmpresa, const QString& sOrigen, const QString& sNumero_Operacion) {
  TSentencia_Lote& q = Lote_Borra;
  if (q.Vacia()) {
    q.Texto(kSentencia_Borra);
    // The mode is taken when the statement is created, as it may have been set before this first
    // use.
    q.Directa(directas_);
    pos_borra_ = Posiciones_XRT(q, kNombres_Borra);
  }
  q.Liga_Texto(pos_borra_[0], sEmpresa);
  q.Liga_Texto(pos_borra_[1], sOrigen);
  q.Liga_Texto(pos_borra_[2], sNumero_Operacion);
  return q.Ejecuta();
}

// Reaches the statements that exist already; those of Existentes created later take the mode from
// directas_. Slots of hay_ for a size not yet asked for have no statement.
void TTabla_XRT::Directas(bool bDirectas) {
  directas_ = bDirectas;
  for (THay& h : hay_)
    if (h.q) h.q->Directa(bDirectas);
  Lote_Borra.Directa(bDirectas);
  Lote_Inserta.Directa(bDirectas);
}

// Leaves the number with this row alone: a second call with the same company, origin and number
// removes the row of the first. Further rows of one number must go through Agrega.
void TTabla_XRT::Reemplaza(const TMovimiento_XRT& m) {
  Borra(m.sEmpresa, m.sOrigen, m.sNumero_Operacion);
  Agrega(m);
}

// Does not look for earlier rows of the number; a caller that must replace them deletes them
// first.
void TTabla_XRT::Agrega(const TMovimiento_XRT& m) {
  TSentencia_Lote& q = Lote_Inserta;
  if (q.Vacia()) {
    q.Texto(kSentencia_Inserta);
    q.Directa(directas_);
    pos_inserta_ = Posiciones_XRT(q, kNombres_Inserta);
  }
  Liga_Movimiento(q, pos_inserta_, m);
  q.Ejecuta();
}

// One more than the highest version recorded for the day: after 1 and 2 it gives 3. The number is
// only read, not reserved, so the caller has to keep others from choosing one until its own is
// taken.
int TTabla_XRT::Siguiente_Version(TFecha dFecha) {
  TQuery& q = Qry_Version;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "SELECT MAX(VERSION) AS Version FROM KX_XRT_MOVIMIENTOS WHERE Fecha >= :Desde AND Fecha < :Hasta"));
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dFecha.Solo_Fecha());
  // The upper limit is the next day and is excluded, so rows of the date with a time of day count
  // too.
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(dFecha.Solo_Fecha().Suma_Dias(1));
  q.Open();
  // With no rows, or none with a version, MAX gives NULL; read as 0, it makes the day's first
  // version 1.
  const int v = q.FieldByName(QStringLiteral("Version")).AsInteger();
  q.Close();
  return v + 1;
}

// Fixed notation without decimals: the default format would turn 1234567 into "1.23457e+06", which
// no longer matches the stored folio.
QString Texto_Folio_XRT(double fFolio) { return QString::number(fFolio, 'f', 0); }

double Numero_Folio_XRT(const QString& sFolio) {
  // Up to 15 digits the value is an exact integer of a double, as the parser gives it.
  const qsizetype n = sFolio.size();
  // Sixteen digits can pass 2^53, beyond which a double no longer holds every integer.
  if (n == 0 || n > 15) return sFolio.toDouble();
  qint64 v = 0;
  for (const QChar c : sFolio) {
    // A sign, a point or a blank drops what was accumulated and hands the whole text to the
    // parser.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return sFolio.toDouble();
    // For "407", v goes through 4, 40 and 407.
    v = v * 10 + (c.unicode() - u'0');
  }
  return static_cast<double>(v);
}

// Built on each call because the comparisons depend on the dialect in use. The component is left
// out, so it matches the movements of every component of the flow; the parameter names are those
// Existentes looks up.
QString Clave_Flujo_CtaCte_XRT() {
  const TDialectoSQL& d = Dialecto();
  return d.Sin_Indice(QStringLiteral("EMPRESA")) +
         QStringLiteral(" = :Empresa AND FOLIO_INTERNO_OMD = :Folio_Omd AND ") +
         d.Igual_Clave(QStringLiteral("TRANSACCION_TES"), QStringLiteral(":Tran_Tes")) + QStringLiteral(" AND ") +
         d.Igual_Clave(QStringLiteral("FOLIO_INTERNO_TES"), QStringLiteral(":Folio_Tes")) + QStringLiteral(" AND ") +
         d.Igual_Clave(QStringLiteral("TRANSACCION_OMD"), QStringLiteral(":Tran_Omd"));
}

// Narrows the flow's condition to one component, for statements that must touch a single movement
// and not its siblings.
QString Clave_CtaCte_XRT() {
  return Clave_Flujo_CtaCte_XRT() + QStringLiteral(" AND ") +
         Dialecto().Igual_Clave(QStringLiteral("COMPONENTE"), QStringLiteral(":Componente"));
}
