/*
 * Builds the rows of the maturities book for a period: operations paid in it, repo agreements
 * falling due in it and coupons falling in it. Calcula_Pagos reads the whole selection into
 * memory, loads the sold and agreed nominals, then takes the rows one by one through Calcula_Fila
 * and Coupons, which fill a TPago_Libro from Base and store it through Escribe. Writing goes in
 * batches, each in its own transaction, so that progress and cancelling get their turn between
 * commits. Problems of single rows collect in errores_, while a database failure of the run itself
 * stops it.
 */
#include "Calculo_Libro_Pagos.h"

#include <cmath>
#include <optional>

#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Carteras.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Formulas_Valorizacion.h"
#include "Mensajes.h"
#include "Nominales_Vendidos.h"
#include "Preparacion_Valorizacion.h"
#include "Tabla_Mem_Desarr.h"
#include "Transaccion.h"
#include "Valores.h"

const QString TCalculo_Libro_Pagos::kCaption = QStringLiteral("Libro de Vencimientos");

namespace {
const QString kBase_Datos = QStringLiteral("BASE DE DATOS :");
const QString kNo_Inserta = QStringLiteral("No se pudo Insertar Registro en Tabla de Vencimientos");

// Tells where a row's issue data come from: Serie and Implicita join the mnemonic and descriptor
// tables, Instrumento takes them from the operation's detail line. The dates of Implicita rows are
// worked out later, when their coupons are loaded.
enum class TForma { Serie, Implicita, Instrumento };
enum class TClase { Compras, Ventas, Pactos };

// Tests the operation of the outer alias a against the implication table, so the text fits just a
// query with that alias. The word goes into the SQL as it comes, which is why callers pass
// constants.
QString Implica(const QString& sImplicancia, bool bSi) {
  return QStringLiteral("  AND ") + (bSi ? QString() : QStringLiteral("NOT ")) +
         QStringLiteral("EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC i WHERE i.Codigo_Transaccion = a.Transaccion") +
         QStringLiteral(" AND i.Implicancia = '") + sImplicancia + QStringLiteral("')");
}

// One of the nine sub-selects; every one has the same columns in the same order.
QString Sub_Seleccion(TForma forma, TClase clase, const TParametros_Libro& p) {
  // Selecciona looks the columns up by alias while UNION matches them by position, so a column
  // added to one branch of the if below needs its counterpart at the same place in the other.
  QStringList s;
  s << QStringLiteral("SELECT a.Fecha_de_pago AS Fecha_de_pago, a.Contraparte AS Contraparte, b.Cartera AS Cartera,");
  s << QStringLiteral("  a.Moneda_Operacion AS Moneda_Operacion, a.Fecha_Vcto_Pacto AS Fecha_Vcto_Pacto,");
  s << QStringLiteral("  a.Valor_Pactado_UM AS Valor_Pactado_UM, a.Valor_Pactado_MC AS Valor_Pactado_MC,");
  s << QStringLiteral("  a.Motivo AS Motivo, a.Observacion AS observacion, a.Tipo_Documento AS tipo_documento,");
  s << QStringLiteral("  b.Empresa AS Empresa, b.Transaccion AS Transaccion, b.Folio_Interno AS Folio_Interno,");
  s << QStringLiteral("  b.Item_Omd AS Item_Omd, b.Nemotecnico AS Nemotecnico, b.Tipo_Instrum AS Tipo_Instrum,");
  s << QStringLiteral("  b.Valor_Nominal AS Valor_Nominal, b.Tasa_Mercado AS Tasa_Mercado,");
  s << QStringLiteral("  b.Moneda_Instrum AS Moneda_Instrum, b.Tipo_Nominales AS Tipo_Nominales,");
  s << QStringLiteral("  b.Porcen_Valor_PAR AS Porcen_valor_PAR, b.Tasa_Estimada AS Tasa_Estimada,");
  s << QStringLiteral("  b.Valor_Invertido_UM AS Valor_Invertido_UM, b.Valor_Invertido_MC AS Valor_Invertido_MC,");
  if (forma == TForma::Instrumento) {
    s << QStringLiteral("  b.Emisor AS Emisor, b.Instrumento AS Instrumento, b.Serie AS Serie,");
    s << QStringLiteral("  b.Fecha_Emision AS Fecha_Emision, b.Fecha_Vencimiento AS Fecha_Vencimiento,");
    s << QStringLiteral("  b.Tasa_Emision AS Tasa_Emision, h.Tip_Tas_Valor_PAR AS Tasa_Base_Par,");
    // The constant 'N' fills the place of a column this form has no table for. It keeps the column
    // count equal and sends the row down the non-implicit path when its coupons are loaded.
    s << QStringLiteral("  h.Tip_Tas_Valor_PTE AS Tasa_Base_Pte, 'N' AS Emision_Implicita");
  } else {
    s << QStringLiteral("  c.Codigo_Identidad AS Emisor, c.Codigo_Instrumento AS Instrumento, c.Serie AS Serie,");
    s << QStringLiteral("  c.Fecha_Emision AS Fecha_Emision, c.FECHA_VENCIMIENTO AS Fecha_Vencimiento,");
    s << QStringLiteral("  g.TASA_EMISION AS Tasa_Emision, g.TASA_VALOR_PAR AS Tasa_Base_Par,");
    s << (forma == TForma::Serie ? QStringLiteral("  g.TASA_VALOR_PTE AS Tasa_Base_Pte, 'N' AS Emision_Implicita")
                                 : QStringLiteral("  g.TASA_VALOR_PTE AS Tasa_Base_Pte, c.Emision_Implicita AS "
                                                  "Emision_Implicita"));
  }
  s << QStringLiteral("FROM KX_TRA_OMD a");
  s << QStringLiteral("JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = a.Empresa AND b.Transaccion = a.Transaccion");
  s << QStringLiteral("  AND b.Folio_Interno = a.Folio_Interno");
  if (forma == TForma::Instrumento) {
    s << QStringLiteral("JOIN KX_FIN_INSTRUM h ON h.Cod_Instrumento = b.Instrumento");
  } else {
    s << QStringLiteral("JOIN KX_FIN_NEM_RFIJA c ON c.Codigo_Nemotecnico = b.Nemotecnico");
    // One descriptor version per row: the one in force at the period's end, or, for a series
    // whose versions all start later, the latest.
    s << QStringLiteral(
        "JOIN KX_FIN_DESCRIPTOR g ON g.SERIE = c.Serie AND g.CODIGO_INSTRUMENTO = c.Codigo_Instrumento");
    // With versions from 2019 and 2022, a period ending in 2021 takes 2019. If the sole version is
    // from 2023, the first MAX is NULL and COALESCE falls through to 2023.
    s << QStringLiteral("  AND g.CODIGO_EMISOR = c.Codigo_Identidad AND g.FECHA_VIG = COALESCE(");
    s << QStringLiteral("    (SELECT MAX(v.FECHA_VIG) FROM KX_FIN_DESCRIPTOR v WHERE v.SERIE = g.SERIE");
    s << QStringLiteral("      AND v.CODIGO_INSTRUMENTO = g.CODIGO_INSTRUMENTO AND v.CODIGO_EMISOR = g.CODIGO_EMISOR");
    s << QStringLiteral("      AND v.FECHA_VIG <= :Fecha_Final),");
    s << QStringLiteral("    (SELECT MAX(w.FECHA_VIG) FROM KX_FIN_DESCRIPTOR w WHERE w.SERIE = g.SERIE");
    s << QStringLiteral(
        "      AND w.CODIGO_INSTRUMENTO = g.CODIGO_INSTRUMENTO AND w.CODIGO_EMISOR = g.CODIGO_EMISOR))");
  }
  s << QStringLiteral("WHERE a.Empresa = :Empresa AND a.Folio_Preimpreso <> ' '");
  // An operation with an entry in KX_CTR_ANULACION stays out. Folio is compared as text there, so
  // the dialect first converts the numeric Folio_Interno.
  s << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = a.Empresa");
  s << QStringLiteral("    AND n.Transaccion = a.Transaccion AND n.Folio = ") +
           Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno")) + QLatin1Char(')');
  switch (forma) {
    case TForma::Serie:
      // The NULL test is needed because NULL <> 'S' is not true in SQL: without it a mnemonic with
      // no value would fall out of both this form and the next.
      s << QStringLiteral("  AND b.Tipo_Instrum = 'S' AND (c.Emision_Implicita IS NULL OR c.Emision_Implicita <> 'S')");
      break;
    case TForma::Implicita: s << QStringLiteral("  AND b.Tipo_Instrum = 'S' AND c.Emision_Implicita = 'S'"); break;
    case TForma::Instrumento: s << QStringLiteral("  AND b.Tipo_Instrum <> 'S'"); break;
  }
  // Empty for Implicita: its maturity is worked out only when the coupons are loaded, so the query
  // can't filter on it, and an expired issue ends there with no coupons.
  const QString sVencimiento = forma == TForma::Serie         ? QStringLiteral("c.FECHA_VENCIMIENTO")
                               : forma == TForma::Instrumento ? QStringLiteral("b.Fecha_Vencimiento")
                                                              : QString();
  switch (clase) {
    case TClase::Compras:
      s << Implica(QStringLiteral("COMPRA"), true) << Implica(QStringLiteral("PACTO"), false);
      // No lower bound on the payment date, because something bought years ago can still pay
      // coupons in this period. The maturity test that follows drops what had already expired.
      s << QStringLiteral("  AND a.Fecha_de_pago <= :Fecha_Final");
      if (!sVencimiento.isEmpty()) s << QStringLiteral("  AND ") + sVencimiento + QStringLiteral(" >= :Fecha_Inicial");
      break;
    case TClase::Ventas:
      s << Implica(QStringLiteral("VENTA"), true) << Implica(QStringLiteral("PACTO"), false);
      s << QStringLiteral("  AND a.Fecha_de_pago BETWEEN :Fecha_Inicial AND :Fecha_Final");
      break;
    case TClase::Pactos:
      s << Implica(QStringLiteral("PACTO"), forma == TForma::Serie);
      s << QStringLiteral("  AND a.Fecha_de_pago <= :Fecha_Final");
      s << QStringLiteral("  AND a.Fecha_Vcto_Pacto BETWEEN :Fecha_Inicial AND :Fecha_Final");
      if (forma == TForma::Serie) s << QStringLiteral("  AND c.FECHA_VENCIMIENTO >= :Fecha_Inicial");
      break;
  }
  // A consolidated book takes the portfolios listed for this run under :pid; otherwise a single
  // portfolio is bound. The two texts use different parameters, which the binding in Selecciona
  // allows for.
  if (p.bConsolida)
    s << QStringLiteral("  AND b.Cartera IN (SELECT z.cartera FROM KX_SYS_PARAM_EMPRESA z WHERE z.pid = :pid")
      << QStringLiteral("    AND z.cartera = b.Cartera)");
  else
    s << QStringLiteral("  AND b.Cartera = :Cartera");
  if (p.bInstrumentos)
    s << QStringLiteral("  AND b.Instrumento IN (SELECT x.Valor FROM KX_SYS_PARAM_PROCESO x")
      << QStringLiteral("    WHERE x.Parametro = 'VCTOS_INST' AND x.Proceso = :Proceso)");
  return s.join(QLatin1Char('\n'));
}

// Fixed notation without decimals: the default format of QString::number would turn 12345678 into
// 1.23457e+07 and spoil the folio keys.
QString Texto_Folio(double f) { return QString::number(f, 'f', 0); }
}  // namespace

// Loads the coupon table of one row and puts the last usable index in iUltimo. False means
// failure, with sTitulo and sMensaje for the error list; true with iUltimo at 0 or less means
// there is nothing to pay. A new exit must keep the two apart, since one is reported and the other
// passes in silence.
bool Carga_Cupones_Libro_Valorizacion(const TFila_Libro& f, TFecha dFecha_Inicial, TFecha dFecha_Final,
                                      TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo,
                                      QString& sTitulo, QString& sMensaje) {
  iUltimo = 0;
  bool bOk = true;
  // Copies, because an implicit issue gets both dates worked out anew below while f stays as
  // selected.
  TFecha dEmision = f.Fecha_Emision, dVencimiento = f.Fecha_Vencimiento;
  if (f.Emision_Implicita.trimmed() != QLatin1String("S")) {
    Carga_Descriptor_Instrumento(f.Tipo_Instrum, f.Nemotecnico, f.Emisor, bOk, sMensaje, sTitulo, RegDes,
                                 f.Tasa_Emision, f.Moneda_Instrum, f.Serie, f.Instrumento);
    if (!bOk) return false;
  } else {
    TReg_Fechas Reg_Fechas;
    Reg_Fechas.Fecha_Calculo = dFecha_Final;
    Fecha_Emision_Implicita(f.Nemotecnico, f.Emisor, f.Instrumento, f.Serie, Reg_Fechas, QStringLiteral("NO"), dEmision,
                            dVencimiento, RegDes, sTitulo, sMensaje, bOk);
    if (!bOk) return false;
    // Expired before the period began, so no coupon can fall in it: a valid empty result and not
    // an error. For a period from 1 July, a maturity of 30 June ends here and one of 1 July goes
    // on.
    if (dVencimiento < dFecha_Inicial) return true;
  }
  TRegFormulaPAR RegFormulaPAR;
  TRegFormulaTIR RegFormulaTIR;
  {
    QString t, m;
    bool bEncontrado = false;
    Parametros_Formula_Mem(RegDes.COD_CALC_PAR_D, RegDes.COD_CALC_TIR_D, RegFormulaPAR, RegFormulaTIR, t, m,
                           bEncontrado);
  }
  QString sMetodo_Sin_TRef;
  TRegistro_Fechas Reg_Fechas;
  // The calculation date is the period's end or the maturity, whichever comes first: with a period
  // ending 31 December and a maturity of 15 October it is 15 October. A null maturity is kept out
  // of qMin, so the period's end stands alone.
  const TFecha dCalculo = dVencimiento.Es_Nula() ? dFecha_Final : qMin(dFecha_Final, dVencimiento);
  Carga_Tabla_Desarrollo_Valoriza(f.Tipo_Instrum, f.Emisor, f.Instrumento, bOk, sMensaje, sTitulo, RegFormulaPAR,
                                  sMetodo_Sin_TRef, Reg_Fechas, RegDes, Array_Mem_Desarr, true, f.Tasa_Base_Par,
                                  dCalculo, dVencimiento, dEmision, f.Tasa_Emision, f.Valor_Nominal, f.Tipo_Nominales,
                                  f.Nemotecnico, f.Serie);
  if (!bOk) return false;
  // iUltimo_Cupon lives outside this function, so it is held to the array just filled: 40 with 31
  // entries gives 30, and an empty array gives -1 at most.
  iUltimo = qMin(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  return true;
}

TCalculo_Libro_Pagos::TCalculo_Libro_Pagos(const TParametros_Libro& p) : p_(p) {}

QString TCalculo_Libro_Pagos::Glosa(const QString& sMotivo, const QString& sObservacion) {
  // Texts of blanks alone count as missing. When just one is missing the joining blank remains, so
  // "Pago" without an observation gives "Pago ".
  const QString m = sMotivo.trimmed(), o = sObservacion.trimmed();
  if (m.isEmpty() && o.isEmpty()) return QStringLiteral("SIN GLOSA");
  return m + QLatin1Char(' ') + o;
}

// The part of a holding still open after sales and repo commitments: 1000 bought, 400 sold and 100
// committed leave 500. The rounding turns a residue such as 0.000004 into exactly 0, so the
// callers' tests for more than 0 don't take floating-point dust for a holding.
double TCalculo_Libro_Pagos::Nominal_Efectivo(double fNominal, double fVendido, double fPactado) {
  // To five decimals, as the system's formatting and reading back leaves it.
  return std::round(std::fabs(fNominal - fVendido - fPactado) * 1e5) / 1e5;
}

void TCalculo_Libro_Pagos::Agrega_Error(const QString& sModulo, const QString& sMensaje) {
  TError_Libro e;
  e.Error = sMensaje;
  // Null outside the row loop, and then the error carries no instrument data.
  if (fila_) {
    e.Nemotecnico = fila_->Nemotecnico;
    e.Emisor = fila_->Emisor;
    e.Instrumento = fila_->Instrumento;
    e.Serie = fila_->Serie;
  }
  e.Modulo = sModulo;
  e.Modulo_Error = QString(sModulo + QStringLiteral(" : ") + sMensaje).replace(QLatin1Char(0x0a), QLatin1Char(0x20));
  errores_.push_back(std::move(e));
}

void TCalculo_Libro_Pagos::Llena_Errores(TTablaMemoria& T) const { Llena_Errores_Proceso(T, errores_); }

// Fills filas with the whole result and frees the query before the first batch transaction starts.
// Database errors leave as exceptions, so the result is true whenever the method returns.
bool TCalculo_Libro_Pagos::Selecciona(QVector<TFila_Libro>& filas) {
  const TParametros_Libro& p = p_;
  const QList<std::pair<TForma, TClase>> orden{
      {TForma::Serie, TClase::Compras},       {TForma::Serie, TClase::Ventas},
      {TForma::Implicita, TClase::Compras},   {TForma::Implicita, TClase::Ventas},
      {TForma::Instrumento, TClase::Compras}, {TForma::Instrumento, TClase::Ventas},
      {TForma::Serie, TClase::Pactos},        {TForma::Implicita, TClase::Pactos},
      {TForma::Instrumento, TClase::Pactos}};
  QStringList partes;
  for (const auto& [forma, clase] : orden) partes << Sub_Seleccion(forma, clase, p);
  TSentencia_Lote q;
  // UNION and not UNION ALL: a line that satisfies two of the sub-selects comes back once.
  q.Texto(partes.join(QStringLiteral("\nUNION\n")));
  q.Directa(true);
  const auto liga_texto = [&q](const char* n, const QString& v) {
    // The parameter is looked for first because the text varies with the options: :Cartera is
    // there without consolidation, :pid with it, and :Proceso when the instruments are restricted.
    // The helper for dates works the same way.
    if (const int i = q.Busca(QLatin1String(n)); i >= 0) q.Liga_Texto(i, v);
  };
  const auto liga_fecha = [&q](const char* n, TFecha v) {
    if (const int i = q.Busca(QLatin1String(n)); i >= 0) q.Liga_Fecha(i, v);
  };
  liga_texto("Empresa", sempresa_usuario);
  liga_fecha("Fecha_Inicial", p.dFecha_Inicial.Solo_Fecha());
  liga_fecha("Fecha_Final", p.dFecha_Final.Solo_Fecha());
  liga_texto("Cartera", p.sCartera.trimmed());
  liga_texto("Proceso", sClave_Ejecucion);
  if (const int i = q.Busca(QStringLiteral("pid")); i >= 0) q.Liga_Entero(i, iClave_Ejecucion);
  filas.clear();
  q.Abre();
  bool hay = q.Siguiente();
  // Column positions are looked up once, so the row loop reads by index instead of searching by
  // name.
  const auto c = [&q](const char* n) { return q.Columna(QLatin1String(n)); };
  const int iFecha_Pago = c("Fecha_de_pago"), iContraparte = c("Contraparte"), iCartera = c("Cartera"),
            iMoneda_Op = c("Moneda_Operacion"), iVcto_Pacto = c("Fecha_Vcto_Pacto"),
            iPactado_UM = c("Valor_Pactado_UM"), iPactado_MC = c("Valor_Pactado_MC"), iMotivo = c("Motivo"),
            iObs = c("observacion"), iDoc = c("tipo_documento"), iEmpresa = c("Empresa"),
            iTransaccion = c("Transaccion"), iFolio = c("Folio_Interno"), iItem = c("Item_Omd"),
            iNemo = c("Nemotecnico"), iTipo = c("Tipo_Instrum"), iNominal = c("Valor_Nominal"),
            iTasa_Mercado = c("Tasa_Mercado"), iMoneda_Inst = c("Moneda_Instrum"), iTipo_Nom = c("Tipo_Nominales"),
            iPorcen = c("Porcen_valor_PAR"), iTasa_Est = c("Tasa_Estimada"), iInv_UM = c("Valor_Invertido_UM"),
            iInv_MC = c("Valor_Invertido_MC"), iEmisor = c("Emisor"), iInstrumento = c("Instrumento"),
            iSerie = c("Serie"), iEmision = c("Fecha_Emision"), iVencimiento = c("Fecha_Vencimiento"),
            iTasa_Emision = c("Tasa_Emision"), iBase_Par = c("Tasa_Base_Par"), iBase_Pte = c("Tasa_Base_Pte"),
            iImplicita = c("Emision_Implicita");
  const auto n = [&q](int i) { return Valor_Numero(q.Valor(i)); };
  for (; hay; hay = q.Siguiente()) {
    TFila_Libro f;
    f.Fecha_de_pago = q.Fecha(iFecha_Pago);
    f.Contraparte = q.Texto(iContraparte);
    f.Cartera = q.Texto(iCartera);
    f.Moneda_Operacion = q.Texto(iMoneda_Op);
    f.Fecha_Vcto_Pacto = q.Fecha(iVcto_Pacto);
    f.Valor_Pactado_UM = n(iPactado_UM);
    f.Valor_Pactado_MC = n(iPactado_MC);
    f.Motivo = q.Texto(iMotivo);
    f.observacion = q.Texto(iObs);
    f.tipo_documento = q.Texto(iDoc);
    f.Empresa = q.Texto(iEmpresa);
    f.Transaccion = q.Texto(iTransaccion);
    f.Folio_Interno = Texto_Folio(n(iFolio));
    f.Item_Omd = n(iItem);
    f.Nemotecnico = q.Texto(iNemo);
    f.Tipo_Instrum = q.Texto(iTipo);
    f.Valor_Nominal = n(iNominal);
    f.Tasa_Mercado = n(iTasa_Mercado);
    f.Moneda_Instrum = q.Texto(iMoneda_Inst);
    f.Tipo_Nominales = q.Texto(iTipo_Nom);
    f.Porcen_valor_PAR = n(iPorcen);
    f.Tasa_Estimada = n(iTasa_Est);
    f.Valor_Invertido_UM = n(iInv_UM);
    f.Valor_Invertido_MC = n(iInv_MC);
    f.Emisor = q.Texto(iEmisor);
    f.Instrumento = q.Texto(iInstrumento);
    f.Serie = q.Texto(iSerie);
    f.Fecha_Emision = q.Fecha(iEmision);
    f.Fecha_Vencimiento = q.Fecha(iVencimiento);
    f.Tasa_Emision = n(iTasa_Emision);
    f.Tasa_Base_Par = q.Texto(iBase_Par);
    f.Tasa_Base_Pte = q.Texto(iBase_Pte);
    f.Emision_Implicita = q.Texto(iImplicita);
    filas.push_back(std::move(f));
  }
  q.Libera();
  return true;
}

bool TCalculo_Libro_Pagos::Graba_Pago(const TPago_Libro& r, QString& sMensaje, QString& sTitulo) {
  TSentencia_Lote& q = QRY_Inserta;
  // The text is set on the first write and reused for the rows after it.
  if (q.Vacia()) {
    q.Texto(QStringLiteral(
        "INSERT INTO KX_TES_PAGOS (Fecha_desde, Fecha_hasta, Tipo_Transaccion, Empresa, Transaccion, Folio_Interno,\n"
        "  Item_Omd, Cartera, Nemotecnico, Emisor, Instrumento, Serie, Fecha_pago, contraparte, tipo_operacion,\n"
        "  Tipo_Movimiento, Glosa_1, Moneda_instrum, valor_um, Moneda_conver, valor_mc, marca, respado_fisico, "
        "cuenta,\n"
        "  Observacion)\n"
        "VALUES (:Fecha_desde, :Fecha_hasta, :Tipo_Transaccion, :Empresa, :Transaccion, :Folio_Interno, :Item_Omd,\n"
        "  :Cartera, :Nemotecnico, :Emisor, :Instrumento, :Serie, :Fecha_pago, :contraparte, :tipo_operacion,\n"
        "  :Tipo_Movimiento, :Glosa_1, :Moneda_instrum, :valor_um, :Moneda_conver, :valor_mc, :marca,\n"
        "  :respado_fisico, :cuenta, :Observacion)"));
    q.Directa(en_proceso_);
  }
  // Values are bound by position in the order of the VALUES list. A column added to the statement
  // needs its binding at the same place here, or the values after it shift.
  int i = 0;
  q.Liga_Fecha(i++, r.Fecha_desde);
  q.Liga_Fecha(i++, r.Fecha_hasta);
  q.Liga_Texto(i++, r.Tipo_Transaccion);
  q.Liga_Texto(i++, r.Empresa);
  q.Liga_Texto(i++, r.Transaccion);
  q.Liga_Texto(i++, r.Folio_Interno);
  q.Liga_Numero(i++, r.Item_Omd);
  q.Liga_Texto(i++, r.Cartera);
  q.Liga_Texto(i++, r.Nemotecnico);
  q.Liga_Texto(i++, r.Emisor);
  q.Liga_Texto(i++, r.Instrumento);
  q.Liga_Texto(i++, r.Serie);
  q.Liga_Fecha(i++, r.Fecha_pago);
  q.Liga_Texto(i++, r.contraparte);
  q.Liga_Texto(i++, r.tipo_operacion);
  q.Liga_Texto(i++, r.Tipo_Movimiento);
  // A longer text is shortened to 70 characters before it reaches the table, and Observacion to
  // 60.
  q.Liga_Texto(i++, r.Glosa_1.left(70));
  q.Liga_Texto(i++, r.Moneda_instrum);
  q.Liga_Numero(i++, r.valor_um);
  q.Liga_Texto(i++, r.Moneda_conver);
  q.Liga_Numero(i++, r.valor_mc);
  q.Liga_Texto(i++, r.marca);
  q.Liga_Texto(i++, r.respado_fisico);
  q.Liga_Texto(i++, r.cuenta);
  q.Liga_Texto(i++, r.Observacion.left(60));
  try {
    q.Ejecuta();
  } catch (const EErrorBaseDatos&) {
    sTitulo = kBase_Datos;
    sMensaje = kNo_Inserta;
    return false;
  }
  // Counts stored rows alone; Calcula_Pagos measures its batches by this figure.
  ++filas_escritas_;
  return true;
}

// Turns a failed insert into an entry of the error list, so one bad row doesn't end the run. The
// false result lets the coupon loop stop early.
bool TCalculo_Libro_Pagos::Escribe(const TPago_Libro& r) {
  QString sMensaje, sTitulo;
  if (Graba_Pago(r, sMensaje, sTitulo)) return true;
  Agrega_Error(sTitulo, sMensaje);
  // A transaction the database dropped ends the run.
  if (!dmBaseDatos->En_Transaccion()) throw EErrorBaseDatos(sMensaje);
  return false;
}

// Fills what the kinds of book row share; the caller adds the payment date, operation type,
// movement, instrument currency and both amounts. bCon_Instrumento is false for rows that stand
// for a whole folio, where one item's data would not describe the rest. glosa_ must already belong
// to f.
TPago_Libro TCalculo_Libro_Pagos::Base(const TFila_Libro& f, const QString& sTipo, bool bCon_Instrumento) const {
  TPago_Libro r;
  r.Tipo_Transaccion = sTipo;
  r.Empresa = f.Empresa;
  r.Fecha_desde = p_.dFecha_Inicial.Solo_Fecha();
  r.Fecha_hasta = p_.dFecha_Final.Solo_Fecha();
  r.Transaccion = f.Transaccion;
  r.Folio_Interno = f.Folio_Interno;
  r.Cartera = f.Cartera;
  if (bCon_Instrumento) {
    r.Item_Omd = f.Item_Omd;
    r.Nemotecnico = f.Nemotecnico;
    r.Emisor = f.Emisor;
    r.Instrumento = f.Instrumento;
    r.Serie = f.Serie;
  }
  r.contraparte = f.Contraparte;
  r.Glosa_1 = glosa_;
  r.Moneda_conver = f.Moneda_Operacion;
  r.respado_fisico = f.tipo_documento;
  return r;
}

// Produces the book rows of one selected line: the operation's own payment, then a repo's
// maturity, then the coupons. The first depends on bCompras and bVentas, the other two on
// bVencimientos. fila_ keeps the address of f for the error list, so f has to stay in place while
// it is set.
void TCalculo_Libro_Pagos::Calcula_Fila(const TFila_Libro& f) {
  fila_ = &f;
  glosa_ = Glosa(f.Motivo, f.observacion).left(70);
  // The portfolio of the row's company: a code may name portfolios of several companies.
  if (!cartera_leida_ || f.Cartera != cartera_previa_ || f.Empresa != empresa_previa_) {
    QString sDescripcion, sEntidad, sProrrateo;
    bool bOk = false;
    Leer_Cartera(f.Empresa, f.Cartera, sDescripcion, sEntidad, moneda_cartera_, sProrrateo, bOk);
    cartera_previa_ = f.Cartera;
    empresa_previa_ = f.Empresa;
    cartera_leida_ = true;
  }
  const TFecha dIni = p_.dFecha_Inicial.Solo_Fecha(), dFin = p_.dFecha_Final.Solo_Fecha();
  // Both ends count and times of day are ignored: in a period of 1 to 31 July, 31 July at 15:00 is
  // inside.
  const auto en_periodo = [dIni, dFin](TFecha d) { return !(d.Solo_Fecha() < dIni) && !(dFin < d.Solo_Fecha()); };
  const QString sTr = f.Transaccion.trimmed();
  // Names the folio without its item, so the items of one repo share a key.
  const QString sClave = f.Empresa.trimmed() + QLatin1Char('|') + sTr + QLatin1Char('|') + f.Folio_Interno;
  const bool bCompra = transaccion_implica_Mem(sTr, QStringLiteral("COMPRA"));
  const bool bVenta = transaccion_implica_Mem(sTr, QStringLiteral("VENTA"));
  // Purchases and sales paid in the period; an agreed-amount repo transaction once per folio.
  const auto operacion = [&](bool bMarcada, bool bImplica, const QString& sTipo, const QString& sMov,
                             const QString& sPactada, QSet<QString>& folios) {
    if (!bMarcada || !bImplica || !en_periodo(f.Fecha_de_pago)) return;
    // A repo has one agreed amount for the folio, yet the selection returns a line per item. With
    // three items under one CRVNC folio, the first writes the agreed amount and the other two
    // leave here; an ordinary purchase with three items writes three rows with their invested
    // values.
    const bool bPactada = sTr == sPactada;
    if (bPactada) {
      if (folios.contains(sClave)) return;
      folios.insert(sClave);
    }
    TPago_Libro r = Base(f, sTipo, !bPactada);
    r.Fecha_pago = f.Fecha_de_pago;
    r.tipo_operacion = f.Transaccion;
    r.Tipo_Movimiento = sMov;
    r.Moneda_instrum = bPactada ? f.Moneda_Operacion : f.Moneda_Instrum;
    r.valor_um = bPactada ? f.Valor_Pactado_UM : f.Valor_Invertido_UM;
    r.valor_mc = bPactada ? f.Valor_Pactado_MC : f.Valor_Invertido_MC;
    Escribe(r);
  };
  // Payment rows and maturity rows mark their folios in separate sets, so writing a repo's payment
  // doesn't suppress its maturity.
  operacion(p_.bCompras, bCompra, QStringLiteral("CPA"), QStringLiteral("E"), QStringLiteral("CRVNC"), folios_crvnc_);
  operacion(p_.bVentas, bVenta, QStringLiteral("VTA"), QStringLiteral("I"), QStringLiteral("VRCNC"), folios_vrcnc_);

  if (!p_.bVencimientos) return;
  if (f.Tipo_Instrum.trimmed() == QLatin1String("R")) return;
  double fPactado = 0;
  if (transaccion_implica_Mem(sTr, QStringLiteral("PACTO"))) {
    double s1 = 0, s2 = 0, s3 = 0, p1 = 0, p2 = 0;
    // The check uses s1, the part sold, and p1, the part committed, both as of the period's first
    // day. With nothing left open there is neither a maturity nor a coupon to report, so the row
    // ends here.
    Nominal_Vendido_Mem(f.Empresa, f.Transaccion, f.Folio_Interno, dIni, dIni, dIni, f.Item_Omd, s1, s2, s3);
    Nominal_Pactado_Mem(f.Empresa, f.Transaccion, f.Folio_Interno, dIni, dIni, f.Item_Omd, p1, p2);
    fPactado = p1;
    if (!(Nominal_Efectivo(f.Valor_Nominal, s1, fPactado) > 0)) return;
    const auto vencimiento_pacto = [&](const QString& sTipo_Op, const QString& sMov, QSet<QString>& folios) {
      if (folios.contains(sClave)) return;
      folios.insert(sClave);
      TPago_Libro r = Base(f, QStringLiteral("VCTO"), false);
      r.Fecha_pago = f.Fecha_Vcto_Pacto;
      r.tipo_operacion = sTipo_Op;
      r.Tipo_Movimiento = sMov;
      r.Moneda_instrum = f.Moneda_Operacion;
      r.valor_um = f.Valor_Pactado_UM;
      r.valor_mc = f.Valor_Pactado_MC;
      Escribe(r);
    };
    // A purchase due in the period ends with its maturity row, also when an earlier item of the
    // folio already wrote it: the return skips Coupons.
    if (bCompra && en_periodo(f.Fecha_Vcto_Pacto)) {
      vencimiento_pacto(QStringLiteral("VCTOS-P"), QStringLiteral("I"), folios_pacto_compra_);
      return;
    }
    // This branch has no return, so the row still goes on to Coupons, which writes rows for VRCNC
    // as well.
    if (bVenta && en_periodo(f.Fecha_Vcto_Pacto)) {
      const bool bVrcnc = sTr == QLatin1String("VRCNC");
      vencimiento_pacto(bVrcnc ? QStringLiteral("VCTOS-P") : QString(), bVrcnc ? QStringLiteral("E") : QString(),
                        folios_pacto_venta_);
    }
  }
  // Rows that aren't repos arrive with fPactado 0, so only sales reduce their holding.
  Coupons(f, fPactado);
}

void TCalculo_Libro_Pagos::Coupons(const TFila_Libro& f, double fPactado) {
  const QString sTr = f.Transaccion.trimmed();
  // Only purchases ("C") and repo sales ("VRCNC") have coupon rows in the book.
  const bool bC = sTr == QLatin1String("C"), bVrcnc = sTr == QLatin1String("VRCNC");
  if (!bC && !bVrcnc) return;
  const TFecha dIni = p_.dFecha_Inicial.Solo_Fecha(), dFin = p_.dFecha_Final.Solo_Fecha();
  double s1 = 0, s2 = 0, s3 = 0;
  // A first look at the holding on the eve of the period: with nothing left, the coupon table
  // isn't loaded at all.
  Nominal_Vendido_Cant_Mem(f.Empresa, f.Transaccion, f.Folio_Interno, dIni.Suma_Dias(-1), dIni.Suma_Dias(-1),
                           dIni.Suma_Dias(-1), f.Item_Omd, s1, s2, s3);
  if (!(Nominal_Efectivo(f.Valor_Nominal, s1, fPactado) > 0)) return;
  TReg_descriptor RegDes;
  TArray_Mem_Desarr a;
  int iUltimo = 0;
  QString sTitulo, sMensaje;
  if (!Carga_Cupones(f, dIni, dFin, RegDes, a, iUltimo, sTitulo, sMensaje)) {
    Agrega_Error(sTitulo, sMensaje);
    return;
  }
  if (iUltimo <= 0) return;
  // Divisor of the coupon figures below, so a zero is reported once and the row is left before the
  // loop.
  const double B = RegDes.BASE_CONVERSION;
  if (B == 0) {
    Agrega_Error(QStringLiteral("Valuación"),
                 QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero"));
    return;
  }
  iUltimo = qMin(iUltimo, static_cast<int>(a.size()) - 1);
  // Entry 0 isn't read as a coupon. The index was clamped again just above so that a[i] stays
  // inside the array whatever the loader reported.
  for (int i = 1; i <= iUltimo; ++i) {
    const TRegArrayMemDesarr& c = a[i];
    const TFecha D = c.Fecha_Vcto.Solo_Fecha();
    // A coupon due before the operation was paid is left out; one due on the payment day itself is
    // kept.
    if (D < dIni || dFin < D || D < f.Fecha_de_pago.Solo_Fecha()) continue;
    // Sales are measured as of the day before: for a coupon of 15 June, 14 June. A part sale in
    // mid-period therefore lowers the later coupons and not the earlier ones, while fPactado stays
    // as it came in.
    Nominal_Vendido_Cant_Mem(f.Empresa, f.Transaccion, f.Folio_Interno, D.Suma_Dias(-1), D.Suma_Dias(-1),
                             D.Suma_Dias(-1), f.Item_Omd, s1, s2, s3);
    const double N = Nominal_Efectivo(f.Valor_Nominal, s1, fPactado);
    if (!(N > 0)) break;
    // The table's figures are per BASE_CONVERSION of nominal. With N 1000000, B 100, interest 2.5,
    // amortisation 10 and adjustment 0.5, the sum is 25000 + 100000 + 5000 = 130000; a rate of 0.5
    // then gives 65000 in valor_mc.
    const double fMonto = N * c.Interes / B + N * c.Amortizacion / B + N * c.Reajuste_Capital_Pagado / B;
    double fValor = 0;
    bool bEncontrado = false;
    Leer_Valor_Cambio(f.Moneda_Instrum, moneda_cartera_, QStringLiteral("BC"), D, fValor, bEncontrado);
    // The coupon is still written, with its amount in valor_um and 0 in valor_mc, and the error
    // entry names the currencies and the date of the lacking rate.
    if (!bEncontrado) {
      fValor = 0;
      Agrega_Error(QStringLiteral("Valor de Cambio"), QStringLiteral("No se encontro conversión de ") +
                                                          f.Moneda_Instrum + QStringLiteral(" a ") + moneda_cartera_ +
                                                          QStringLiteral(" con fecha: ") + D.Texto());
    }
    TPago_Libro r = Base(f, bC ? QStringLiteral("VCTO") : QStringLiteral("VCTO-P"), true);
    r.Fecha_pago = D;
    r.tipo_operacion = bC ? QStringLiteral("VCTO") : QStringLiteral("VRCNC-PP");
    r.Tipo_Movimiento = bC ? QStringLiteral("I") : QStringLiteral("E");
    r.Moneda_instrum = bC ? f.Moneda_Instrum : f.Moneda_Operacion;
    r.valor_um = fMonto;
    r.valor_mc = fMonto * fValor;
    // After a failed insert the remaining coupons of this line are given up and the run goes on
    // with the next line.
    if (!Escribe(r)) break;
  }
}

// Runs the whole book and leaves the counters and the error list behind in the object. An aborted
// or failed run keeps the batches committed before it stopped; just the batch still open is lost.
TResultado_Libro TCalculo_Libro_Pagos::Calcula_Pagos(const TFuncion_Avance_Libro& avance) {
  errores_.clear();
  filas_leidas_ = 0;
  filas_escritas_ = 0;
  // The folio sets belong to one run: left filled, a second run on the same object would skip the
  // repos it had already written.
  folios_crvnc_.clear();
  folios_vrcnc_.clear();
  folios_pacto_compra_.clear();
  folios_pacto_venta_.clear();
  cartera_leida_ = false;
  Abortar = false;
  QVector<TFila_Libro> filas;
  const auto aviso = [&avance](int i, int n, const QString& sStatus) {
    // Without a callback nothing asks to stop. With one, bSin_Transaccion tells it whether no
    // transaction is open, which is when the message loop may run.
    if (!avance) return false;
    TAvance_Libro a;
    a.iFila = i;
    a.iTotal = n;
    a.sMensaje_Status = sStatus;
    a.sMensaje_Valorizados =
        QStringLiteral("Valorizados: ") + QString::number(i) + QStringLiteral(" de ") + QString::number(n);
    a.bSin_Transaccion = !dmBaseDatos->En_Transaccion();
    return avance(a);
  };
  // Under way (the window refuses to close) from the selection on.
  en_proceso_ = true;
  try {
    aviso(0, 0, QStringLiteral("Eliminando Registros Vencimientos ..."));
    aviso(0, 0, QStringLiteral("Seleccionando Registros ..."));
    Selecciona(filas);
    sValoriza_Memoria = QStringLiteral("SI");
    Carga_Memoria_Calculo_Vencimientos(p_.dFecha_Final.Solo_Fecha());
    Carga_Nominales_Vendidos_Mem(sempresa_usuario, p_.dFecha_Final.Solo_Fecha());
    Carga_Nominales_Pactados_Mem(sempresa_usuario, p_.dFecha_Final.Solo_Fecha());
    Obtiene_Fecha_Servidor();
  } catch (const EErrorBaseDatos& e) {
    // Lowered before the box shows; no batch transaction has been opened at this point.
    en_proceso_ = false;
    Muestra_Error_SQL(e);
    return TResultado_Libro::Error;
  }
  QRY_Inserta.Directa(true);
  // The batches' commits copy the log back into the database seldom: each copy waits for the disk.
  const int iPuntos_Control = Cambia_Puntos_Control_WAL(kPaginas_WAL_Por_Copia);
  std::optional<TTransaccion> transaccion;
  int escritas_lote = 0;
  QElapsedTimer reloj;
  reloj.start();
  bool abortado = false;
  TResultado_Libro resultado = TResultado_Libro::Finalizado;
  const auto estado = [](const TFila_Libro& f) {
    return QStringLiteral("Vencimiento :  Emisor : ") + f.Emisor + QStringLiteral(" - ") +
           QStringLiteral(" Instrumento : ") + f.Instrumento + QStringLiteral(" - ") + QStringLiteral(" Serie : ") +
           f.Serie + QStringLiteral(" - ") + QStringLiteral(" Nemotecnico : ") + f.Nemotecnico;
  };
  try {
    for (int i = 0; i < filas.size(); ++i) {
      const TFila_Libro& f = filas[i];
      // A batch boundary: commit, and only then may the message loop run.
      if (transaccion && (filas_escritas_ - escritas_lote >= iFilas_Por_Confirmacion ||
                          (avance && reloj.elapsed() >= kMilisegundos_Por_Confirmacion))) {
        if (!transaccion->Confirmar()) throw EErrorBaseDatos(kNo_Inserta);
        transaccion.reset();
        escritas_lote = filas_escritas_;
        reloj.restart();
      }
      if (!transaccion) {
        // Cancelling is looked at while no transaction is open, so a request made during a batch
        // takes effect after its commit. The first line passes here too, before anything is
        // written.
        if (aviso(i, filas.size(), estado(f))) Abortar = true;
        if (Abortar) {
          abortado = true;
          break;
        }
        transaccion.emplace();
      }
      Calcula_Fila(f);
      ++filas_leidas_;
    }
    // Commits the last batch, which the test at the top of the loop doesn't reach.
    if (transaccion && !transaccion->Confirmar()) throw EErrorBaseDatos(kNo_Inserta);
    transaccion.reset();
    if (!abortado) aviso(filas.size(), filas.size(), QString());
  } catch (const EErrorBaseDatos& e) {
    // Ended before the box shows, so no transaction stays open while the user reads it.
    transaccion.reset();
    Muestra_Error_SQL(e);
    resultado = TResultado_Libro::Error;
  }
  transaccion.reset();
  // QRY_Inserta belongs to the object and outlives the run, so it is released and its mode set
  // back.
  QRY_Inserta.Libera();
  QRY_Inserta.Directa(false);
  if (iPuntos_Control >= 0) Cambia_Puntos_Control_WAL(iPuntos_Control);
  // It points into filas, which goes away with this call.
  fila_ = nullptr;
  en_proceso_ = false;
  if (resultado == TResultado_Libro::Error) return resultado;
  if (abortado) return TResultado_Libro::Abortado;
  // An empty selection gets this box too; the result Sin_Datos tells the caller the difference.
  Mensaje_Opciones(QStringLiteral("Proceso de Vencimientos Finalizado"), kCaption, TTipoDialogo::Informacion,
                   {TBoton::Aceptar});
  return filas.isEmpty() ? TResultado_Libro::Sin_Datos : TResultado_Libro::Finalizado;
}
