#include "Interfaz_XRT.h"

#include "DM_FuncionesMemory.h"

namespace {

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

const QString kCampos_Flujo = QStringLiteral(
    "SELECT f.Codigo_Flujo, f.Codigo_Presup, d.Desc_Detail, f.Componente FROM KX_XRT_COD_FLUJOS f"
    " JOIN KX_SYS_COD_DET d ON d.Cod_General = 'TIPFLU' AND d.Cod_Detail = f.Codigo_Flujo");
// One order for the lines of a movement, so that a file is the same on every run.
const QString kOrden_Flujo = QStringLiteral("ORDER BY COALESCE(f.Componente, ''), f.Codigo_Flujo, f.Codigo_Presup");

}  // namespace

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

void Agrega_Error_XRT(TTablaMemoria& t, const QString& sError, const QString& sModulo, const QString& sNemotecnico,
                      const QString& sInstrumento) {
  Agrega_Error(t, sError, sModulo, sNemotecnico, QStringLiteral(" "), sInstrumento);
}

void Agrega_Error_XRT(TTablaMemoria& t, const QString& sError, const QString& sModulo) {
  Agrega_Error(t, sError, sModulo, QString(), QString(), QString());
}

QList<TFlujo_XRT> TFlujos_XRT::Resuelve(const QString& sTransaccion, const QString& sMovimiento,
                                        const QString& sInstrumento, const QString& sClasificacion) {
  const QString clave =
      sTransaccion + QChar(0x1f) + sMovimiento + QChar(0x1f) + sInstrumento + QChar(0x1f) + sClasificacion;
  auto it = leidos_.constFind(clave);
  if (it == leidos_.constEnd())
    it = leidos_.insert(clave, Lee(sTransaccion, sMovimiento, sInstrumento, sClasificacion));
  return *it;
}

QList<TFlujo_XRT> TFlujos_XRT::Lee(const QString& sTransaccion, const QString& sMovimiento, const QString& sInstrumento,
                                   const QString& sClasificacion) {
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

bool Numero_Operacion_XRT(const QString& sTransaccion, const QString& sFolio, const QString& sComponente, TFecha dFecha,
                          QString& sNumero, QString& sError) {
  QString sCodigo_Transaccion, sCodigo_Componente;
  bool bOk = false;
  Busca_Equivalencia_Mem(QStringLiteral("XRT"), QStringLiteral("TRANSAC"), sTransaccion.trimmed(), dFecha,
                         sCodigo_Transaccion, bOk);
  if (!bOk || sCodigo_Transaccion.trimmed().isEmpty()) {
    sError = QStringLiteral("No existe equivalencia para transacción: ") + sTransaccion + QStringLiteral(" en XRT");
    return false;
  }
  if (!sComponente.trimmed().isEmpty()) {
    bOk = false;
    Busca_Equivalencia_Mem(QStringLiteral("XRT"), QStringLiteral("COMPONENTE"), sComponente.trimmed(), dFecha,
                           sCodigo_Componente, bOk);
    if (!bOk || sCodigo_Componente.trimmed().isEmpty()) {
      sError = QStringLiteral("No existe equivalencia para componente: ") + sComponente + QStringLiteral(" en XRT");
      return false;
    }
  }
  sNumero = sCodigo_Transaccion.trimmed() + sFolio.trimmed() + sCodigo_Componente.trimmed();
  return true;
}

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

int TTabla_XRT::Borra(const QString& sEmpresa, const QString& sOrigen, const QString& sNumero_Operacion) {
  TQuery& q = Qry_Borra;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "DELETE FROM KX_XRT_MOVIMIENTOS WHERE Empresa = :Empresa AND origen = :Origen AND Numero_Operacion = :Numero"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Origen")).AsString(sOrigen);
  q.ParamByName(QStringLiteral("Numero")).AsString(sNumero_Operacion);
  return q.ExecSQL();
}

void TTabla_XRT::Reemplaza(const TMovimiento_XRT& m) {
  Borra(m.sEmpresa, m.sOrigen, m.sNumero_Operacion);
  Agrega(m);
}

void TTabla_XRT::Agrega(const TMovimiento_XRT& m) {
  TQuery& q = Qry_Inserta;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral(
        "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, fecha_operacion,"
        " fecha_Valor, Importe, Signo, Numero_Operacion, Texto, Contraparte, Concepto, AMY, Fecha_Movimiento_ZEV,"
        " TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, ITEM_OMD_ZEV,"
        " NRO_CUPON_VCTO_ZEV, FECHA_HORA, COMPONENTE, VERSION)"));
    q.SQL.Add(QStringLiteral(
        "VALUES (:Empresa, :Origen, :Fecha, :Cod_Flujo, :Cuenta, :Cod_Presup, :Fecha_Operacion, :Fecha_Valor,"
        " :Importe, :Signo, :Numero, :Texto, :Contraparte, :Concepto, :AMY, :Fecha_Mov_ZEV, :Tran_Tes, :Folio_Tes,"
        " :Tran_Omd, :Folio_Omd, :Item, :Cupon, :Fecha_Hora, :Componente, :Version)"));
  }
  auto t = [&q](const char* n, const QString& v) { q.ParamByName(QLatin1String(n)).AsString(v); };
  auto f = [&q](const char* n, TFecha v) { q.ParamByName(QLatin1String(n)).AsFecha_O_Nulo(v); };
  t("Empresa", m.sEmpresa);
  t("Origen", m.sOrigen);
  f("Fecha", m.dFecha);
  t("Cod_Flujo", m.sCod_Flujo);
  t("Cuenta", m.sCuenta);
  t("Cod_Presup", m.sCod_Presup);
  f("Fecha_Operacion", m.dFecha_Operacion);
  f("Fecha_Valor", m.dFecha_Valor);
  q.ParamByName(QStringLiteral("Importe")).AsFloat(m.fImporte);
  t("Signo", m.sSigno);
  t("Numero", m.sNumero_Operacion);
  t("Texto", m.sTexto);
  t("Contraparte", m.sContraparte);
  t("Concepto", m.sConcepto);
  q.ParamByName(QStringLiteral("AMY")).AsInteger(m.iAMY);
  f("Fecha_Mov_ZEV", m.dFecha_Movimiento_ZEV);
  t("Tran_Tes", m.sTransaccion_Tes);
  t("Folio_Tes", m.sFolio_Tes);
  t("Tran_Omd", m.sTransaccion_Omd);
  t("Folio_Omd", m.sFolio_Omd);
  q.ParamByName(QStringLiteral("Item")).AsInteger(m.iItem_Omd);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(m.iNro_Cupon);
  f("Fecha_Hora", m.dFecha_Hora);
  t("Componente", Texto_Clave(m.sComponente));
  if (m.iVersion > 0)
    q.ParamByName(QStringLiteral("Version")).AsInteger(m.iVersion);
  else
    q.ParamByName(QStringLiteral("Version")).Clear();
  q.ExecSQL();
}

int TTabla_XRT::Siguiente_Version(TFecha dFecha) {
  TQuery& q = Qry_Version;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "SELECT MAX(VERSION) AS Version FROM KX_XRT_MOVIMIENTOS WHERE Fecha >= :Desde AND Fecha < :Hasta"));
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dFecha.Solo_Fecha());
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(dFecha.Solo_Fecha().Suma_Dias(1));
  q.Open();
  const int v = q.FieldByName(QStringLiteral("Version")).AsInteger();
  q.Close();
  return v + 1;
}

QString Texto_Folio_XRT(double fFolio) { return QString::number(fFolio, 'f', 0); }
