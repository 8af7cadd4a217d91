// The in-memory tables of the price projections, rate definitions, date treatments,
// payment-day shifts, discount limits, paying issuers and spreads.
#include <QStringList>

#include "Carga_Cache.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "Valores.h"

// Serves rate definitions, date treatments, payment shifts, discount limits, paying issuers,
// spreads and implicit issue definitions from column records held in memory. Loaders fill a record
// through Abre_Cache and Carga_Cache; lookups find a row number in the record's indexes and copy
// that row into the caller's references. Simple lookups try one key, while the payment shifts and
// discount limits walk from the most specific key to the most general and stop at the first hit.
// The discount lookup also depends on the address and geography tables to find the issuer's
// country.
TReg_Proyeccion_Precios Reg_Proyeccion_Precios;
TReg_Base_Conversion Reg_Base_Conversion;
TReg_Tasa_Conver Reg_Tasa_Conver;
TReg_Base_Variable Reg_Base_Variable;
TReg_Tratam_Fechas Reg_Tratam_Fechas;
TReg_Dias_Efec_Pago Reg_Dias_Efec_Pago;
TReg_Desagio Reg_Desagio;
TReg_Emisor_Pagador_Ins Reg_Emisor_Pagador_Ins;
TReg_Spread_Emi_Inst Reg_Spread_Emi_Inst;

namespace {

template <typename T>
int Filas(const TColumna<T>& marcador) {
  return marcador.Alto() < 0 ? 0 : marcador.Alto();
}

}  // namespace

// ---- Price projections ----

void Carga_Proyeccion_Precios_Mem() {
  // The empty table left after an error counts as loaded, so later lookups answer not found
  // without repeating the query or the message.
  try {
    TQuery q;
    Abre_Cache(q, {QStringLiteral("SELECT * FROM KX_FIN_PROY_PRECIOS ORDER BY Tipo_Proceso ")});
    Carga_Cache(Reg_Proyeccion_Precios, q);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    Crea_Cache_Vacio(Reg_Proyeccion_Precios, 0);
  }
}

void Proyeccion_Precios_Mem(const QString& sTipo_Proceso, double& fCantidad, QString& sUnidad, QString& sAntes_Despues,
                            bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Proyeccion_Precios.Tipo_Proceso.Es_Arreglo()) Carga_Proyeccion_Precios_Mem();
  const TReg_Proyeccion_Precios& r = Reg_Proyeccion_Precios;
  const int i = r.Por_Proceso.Busca(sTipo_Proceso);
  if (i < 0) return;
  fCantidad = r.Cantidad[i];
  sUnidad = r.Unidad[i];
  sAntes_Despues = r.Antes_Despues[i];
  bEncontrado = true;
}

// ---- Base rates, conversion bases, variable base rates ----

void Carga_Tasa_Base_Mem() {
  TQuery q;
  // The inner join keeps just the base rates whose code is also a currency code. A rate with no
  // row in kx_sys_monedas is therefore reported by the lookup as not existing.
  Abre_Cache(q,
             {QStringLiteral("SELECT a.COD_TASA_BASE     ,a.DIAS_BASE_TASA As Dias_Base     ,a.TIPO_INTERES_TASA As "
                             "Tipo_Interes     ,a.BASE_MENSUAL_TASA As Base_Mensual     ,a.VIGENCIA_VALOR     "
                             ",a.VIGENCIA_MESES     ,a.TIPO_CALCULO_DIAS     ,b.Nacion_moneda  FROM kx_fin_tasa_base a "
                             "     ,kx_sys_monedas b WHERE a.cod_tasa_base = b.cod_moneda ORDER BY COD_TASA_BASE")});
  Carga_Cache(Reg_Base_Conversion, q);
}

void Obtener_Tasa_Base_Mem(const QString& sCod_Tasa, int& iDias_Base, QString& sTipo_Interes, int& iBase_Mensual,
                           QString& sTipo_Calculo_Dias, int& iVigencia_Valor, int& iVigencia_Meses, QString& sPais,
                           QString& sTitulo, QString& sMensaje, bool& bOk) {
  if (!Reg_Base_Conversion.Cod_Tasa_Base.Es_Arreglo()) Carga_Tasa_Base_Mem();
  sTitulo = QStringLiteral("Obtener Tasa Base");
  bOk = false;
  const QString codigo = sCod_Tasa.trimmed();
  const TReg_Base_Conversion& r = Reg_Base_Conversion;
  const int i = r.Por_Codigo_Recortado.Busca(codigo);
  if (i < 0) {
    sMensaje = QStringLiteral(" Tasa Base ") + codigo + QStringLiteral(" No Existe");
    return;
  }
  bOk = true;
  iDias_Base = static_cast<int>(r.Dias_Base[i]);
  sTipo_Interes = r.Tipo_interes[i].trimmed();
  iBase_Mensual = static_cast<int>(r.Base_Mensual[i]);
  iVigencia_Valor = static_cast<int>(r.Vigencia_Valor[i]);
  iVigencia_Meses = static_cast<int>(r.Vigencia_Meses[i]);
  sPais = r.Pais_Tasa[i];
  sTipo_Calculo_Dias = r.Tipo_Calculo_Dias[i];
  // A row can be found and still be refused. The outputs have been written by then, so the caller
  // has to test bOk before using them. The day base is checked first: a row with neither a day
  // base nor an interest type reports just the day base.
  if (iDias_Base == 0) {
    sMensaje = QStringLiteral(" Definición incorrecta Tasa Base: ") + codigo + QStringLiteral(" Dias_Base");
    bOk = false;
  } else if (sTipo_Interes.isEmpty()) {
    sMensaje = QStringLiteral("Definición Incorrecta de Tipo Interés, Tasa Base: ") + codigo;
    bOk = false;
  }
}

void Carga_Tasa_Conversion_Mem() {
  TQuery q;
  Abre_Cache(
      q, {QStringLiteral("SELECT Cod_Tasa_Base      ,Tipo      ,Periodo_Pago      ,Anualidad      ,Base_Porcentual  "
                         "FROM KX_FIN_TASA_CONVER ORDER BY Cod_Tasa_Base")});
  Carga_Cache(Reg_Tasa_Conver, q);
}

void Lee_Base_Conversion_Tasa_Mem(const QString& sCod_Tasa, QString& sTipo, double& fPeriodo_Pago, QString& sAnualidad,
                                  double& fBase_Porcentual, QString& sTitulo, QString& sMensaje, bool& bOk) {
  bOk = false;
  if (!Reg_Tasa_Conver.Cod_Tasa_Base.Es_Arreglo()) Carga_Tasa_Conversion_Mem();
  // The two numbers are cleared before the search, so an absent code gives back 0 for both, while
  // sTipo and sAnualidad keep the caller's values.
  fBase_Porcentual = 0;
  fPeriodo_Pago = 0;
  const TReg_Tasa_Conver& r = Reg_Tasa_Conver;
  const int i = r.Por_Codigo.Busca(sCod_Tasa.trimmed());
  if (i < 0) {
    sTitulo = QStringLiteral(" Base Conversion Tasa");
    sMensaje = QStringLiteral(" No se encontro Base de Conversión para : ") + sCod_Tasa;
    return;
  }
  sTipo = r.Tipo[i];
  fPeriodo_Pago = r.Periodo_Pago[i];
  sAnualidad = r.Anualidad[i];
  fBase_Porcentual = r.Base_Porcentual[i];
  bOk = true;
  // Zero is refused for the percentage base first and the payment period second, so a row with
  // both at 0 gives the message about the base. The title and message are written on failure only;
  // after a success they still hold what the caller passed.
  if (fBase_Porcentual == 0) {
    sTitulo = QStringLiteral(" Base Conversion Tasa");
    sMensaje = QStringLiteral(" Error en definición de base porcentual para tasa : ") + sCod_Tasa +
               QStringLiteral("\nBase no puede ser igual a 0");
    bOk = false;
  } else if (fPeriodo_Pago == 0) {
    sTitulo = QStringLiteral("Base Conversion Tasa");
    sMensaje = QStringLiteral("Error en definición de periodo para tasa : ") + sCod_Tasa +
               QStringLiteral("\nPeriodo no puede ser igual a 0");
    bOk = false;
  }
}

void Carga_Tasa_Base_Variable_Mem() {
  TReg_Base_Variable& r = Reg_Base_Variable;
  // Used for both a failed query and a result without rows. The table then passes the Es_Arreglo
  // test, so the lookups answer not found instead of querying again on each call. Unlike the price
  // projections, the database error is not shown.
  auto Vacia = [&r] { Crea_Cache_Vacio(r, 1); };
  TQuery q;
  try {
    Abre_Cache(
        q,
        {QStringLiteral("SELECT COD_TASA_BASE               "), QStringLiteral("      ,FECHA_DESDE                 "),
         QStringLiteral("      ,FECHA_HASTA                 "), QStringLiteral("      ,TIPO_CALCULO_DIAS           "),
         QStringLiteral("      ,COD_TRATAM_INICIO           "), QStringLiteral("      ,COD_TRATAM_TERMINO          "),
         QStringLiteral("      ,TASA_DEPENDE_PERIODOS       "), QStringLiteral("      ,BASE_SEGUN_ANO              "),
         QStringLiteral("  FROM KX_FIN_TASA_BASE_VARIABLE   "), QStringLiteral("  ORDER BY COD_TASA_BASE           ")});
  } catch (const EErrorBaseDatos&) {
    Vacia();
    return;
  }
  const int n = q.RecordCount();
  if (n == 0) {
    Vacia();
    return;
  }
  Carga_Cache(r, q);
}

// No date comes in to choose among rows: the index gives one row for the trimmed code, and its
// validity range is handed back without being compared with anything.
void Obtener_Tasa_Base_Variable_Mem(const QString& sCod_Tasa, TFecha& dFecha_Desde, TFecha& dFecha_Hasta,
                                    QString& sTipo_Calculo_Dias, QString& sTratam_Inicio, QString& sTratam_Termino,
                                    QString& sDepende_Periodos, QString& sBase_Segun_Ano, QString& sTitulo,
                                    QString& sMensaje, bool& bOk) {
  if (!Reg_Base_Variable.Cod_Tasa_Base.Es_Arreglo()) Carga_Tasa_Base_Variable_Mem();
  sTitulo = QStringLiteral("Obtener Tasa Base Variable");
  bOk = false;
  const QString codigo = sCod_Tasa.trimmed();
  const TReg_Base_Variable& r = Reg_Base_Variable;
  const int i = r.Por_Codigo_Recortado.Busca(codigo);
  if (i < 0) {
    sMensaje = QStringLiteral(" Tasa Base Dias Variable") + codigo + QStringLiteral(" No Existe");
    return;
  }
  dFecha_Desde = r.FECHA_DESDE[i];
  dFecha_Hasta = r.FECHA_HASTA[i];
  sTipo_Calculo_Dias = r.TIPO_CALCULO_DIAS[i];
  sTratam_Inicio = r.COD_TRATAM_INICIO[i];
  sTratam_Termino = r.COD_TRATAM_TERMINO[i];
  sDepende_Periodos = r.TASA_DEPENDE_PERIODOS[i];
  sBase_Segun_Ano = r.BASE_SEGUN_ANO[i];
  bOk = true;
}

void Existe_Tasa_Base_Variable_Mem(const QString& sCod_Tasa, bool& bExiste) {
  if (!Reg_Base_Variable.Cod_Tasa_Base.Es_Arreglo()) Carga_Tasa_Base_Variable_Mem();
  // Uses the same index and the same trimmed key as Obtener_Tasa_Base_Variable_Mem, so the two
  // agree on which codes exist.
  bExiste = Reg_Base_Variable.Por_Codigo_Recortado.Busca(sCod_Tasa.trimmed()) >= 0;
}

// ---- Date treatments ----

void Carga_Tratam_Fechas_Mem() {
  TQuery q;
  Abre_Cache(
      q, {QStringLiteral("SELECT Codigo_Tratam      ,Cantidad      ,Unidad      ,Habiles      ,Antes_Despues      "
                         ",Referencia      ,Codigo_Pais      ,dia      ,Condicion_Mes_Siguiente  FROM KX_SYS_TRATAM "
                         "ORDER BY Codigo_Tratam")});
  Carga_Cache(Reg_Tratam_Fechas, q);
}

void Definicion_Tratamiento_Mem(const QString& sCodigo, double& fCantidad, QString& sUnidad, QString& sHabiles,
                                QString& sAntes_Despues, QString& sReferencia, QString& sCodigo_Pais, double& fDia,
                                QString& sCondicion_Mes_Siguiente) {
  if (!Reg_Tratam_Fechas.sCodigo_Tratam.Es_Arreglo()) Carga_Tratam_Fechas_Mem();
  const TReg_Tratam_Fechas& r = Reg_Tratam_Fechas;
  const int i = r.Por_Codigo.Busca(sCodigo);
  // There is no found flag. A caller that must tell an absent code from a defined one has to
  // preset the outputs and see whether they changed.
  if (i < 0) return;
  fCantidad = r.fCantidad[i];
  sUnidad = r.sUnidad[i];
  sHabiles = r.sHabiles[i];
  sAntes_Despues = r.sAntes_Despues[i];
  sReferencia = r.sReferencia[i];
  sCodigo_Pais = r.sCodigo_Pais[i];
  fDia = r.fDia[i];
  sCondicion_Mes_Siguiente = r.sCondicion_Mes_Siguiente[i];
}

// ---- Payment-day shifts ----

void Carga_Dias_Efec_Pago_Mem(TFecha dFecha) {
  TQuery q;
  // The single date passed here serves both uses of :Fecha. Both ends are inclusive and a null end
  // leaves the rule open: a rule from 1 to 31 March is read for 31 March but not for 1 April.
  Abre_Cache(
      q,
      {QStringLiteral("SELECT * FROM KX_FIN_DIF_PAGO WHERE Fecha_Desde  <= :Fecha   AND (Fecha_Hasta >= :Fecha OR "
                      "Fecha_Hasta IS NULL)")},
      &dFecha);
  Carga_Cache(Reg_Dias_Efec_Pago, q);
}

void Dias_Efectivo_Pago_Mem(const QString& sPais, const QString& sEmisor, const QString& sInstrumento,
                            const QString& sSerie, const QString& sNemotecnico, TFecha dFecha, double& fCantidad,
                            QString& sUnidad, QString& sHabiles, QString& sAntes_Despues, QString& sAfecta,
                            bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Dias_Efec_Pago.Pais_Emision.Es_Arreglo()) Carga_Dias_Efec_Pago_Mem(dFecha);
  const TReg_Dias_Efec_Pago& r = Reg_Dias_Efec_Pago;
  // The one country a row may name: the user's when some rule names it, else none.
  const QString k = r.Por_Pais.Busca(sPais) >= 0 ? sPais : QString();
  const QString vacio;
  int i = -1;
  // The levels run from specific to general and the first hit wins, so their order is the priority
  // of the rules. If row 9 matches issuer and instrument and row 2 matches the series alone,
  // Nivel_3 returns 9 and Nivel_4 is not searched, although row 2 comes earlier. An empty
  // instrument code skips Nivel_1 but is still searched at Nivel_7. Nivel_8, by country key alone,
  // is the last resort.
  if (!sNemotecnico.isEmpty()) i = r.Nivel_1.Busca(k, sNemotecnico);
  if (i < 0) i = r.Nivel_2.Busca(k, sEmisor, sInstrumento, sSerie);
  if (i < 0) i = r.Nivel_3.Busca(k, sEmisor, sInstrumento);
  if (i < 0) i = r.Nivel_4.Busca(k, sSerie);
  if (i < 0) i = r.Nivel_5.Busca(k, sInstrumento);
  if (i < 0) i = r.Nivel_6.Busca(k, sEmisor);
  if (i < 0) i = r.Nivel_7.Busca(k, sNemotecnico);
  if (i < 0) i = r.Nivel_8.Busca(k);
  if (i < 0) return;
  fCantidad = r.Cantidad[i];
  sUnidad = r.Unidad[i];
  sHabiles = r.Habiles[i];
  sAntes_Despues = r.Antes_Despues[i];
  sAfecta = r.Afecta[i];
  bEncontrado = true;
}

// ---- Discount limits, paying issuers, spreads ----

void Carga_Desagio_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT * FROM KX_FIN_DESAGIO")});
  // Sized by the rows read; a first row without a country leaves the table empty.
  TOpciones_Carga<TReg_Desagio> o;
  // The row count is tested first because an empty result has no row 0 to read. Only that first
  // row is examined; a missing country further down does not stop the copy.
  o.copia = [](const TQuery& r) {
    return r.RecordCount() > 0 && !r.Valor(0, TLectura_Filas{r}.Campo("PAIS")).isNull();
  };
  Carga_Cache(Reg_Desagio, q, o);
}

void Desagio_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, TFecha dInicio,
                 TFecha dFin, QString& sCodigo_Tasa, double& fValor_Tasa, QString& sOperador, TFecha& dFecha_Desde,
                 TFecha& dFecha_Hasta, bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Desagio.SERIE.Es_Arreglo()) Carga_Desagio_Mem();
  const TReg_Desagio& r = Reg_Desagio;
  // With no rows there is nothing to match, so the address and geography lookups below are spared.
  if (r.SERIE.Alto() <= 0) return;
  // The issuer's country: the root of the geographic code of its default address.
  const double item = Direccion_Default_Identidad_Mem(sEmisor, dInicio);
  QString geo, pais;
  // This lookup does not load the address table itself, so it has to come after
  // Direccion_Default_Identidad_Mem, which does and which also supplies the item.
  Codigo_Geo_Direccion_Mem(sEmisor, geo, item);
  Division_Geografica_Raiz_Mem(geo, pais);
  // Accepts a row already in force at dInicio, or one that starts from dInicio up to but not
  // including dFin. For a period from day 15 to day 25, a row of days 10 to 20 passes the first
  // test and one starting on day 22 passes the second. A row of days 10 to 15 fails because its
  // end must be later than dInicio, and one starting on day 25 fails because dFin is excluded.
  auto Cubre = [&](int i) {
    return (r.FECHA_DESDE[i] <= dInicio && r.FECHA_HASTA[i] > dInicio) ||
           (r.FECHA_DESDE[i] >= dInicio && r.FECHA_DESDE[i] < dFin);
  };
  // Goes through the rows sharing the four-part key in index order and returns the first whose
  // dates fit, or -1. The country found above is part of the key in every attempt.
  auto Primera = [&](const QString& serie, const QString& emisor, const QString& instrumento) {
    for (int i : r.Por_Serie_Pais_Emisor_Instrumento.Busca(serie, pais, emisor, instrumento))
      if (Cubre(i)) return i;
    return -1;
  };
  const QString vacio;
  // Each attempt gives up one more part of the key: first the series, then the issuer, then the
  // instrument. Dates are tested within each attempt, so a specific row outside the period does
  // not block a more general one that fits. The last attempt rests on the country alone and is
  // skipped when no country was found, since its key would have nothing left to identify a row.
  int i = Primera(sSerie, sEmisor, sInstrumento);
  if (i < 0) i = Primera(vacio, sEmisor, sInstrumento);
  if (i < 0) i = Primera(vacio, vacio, sInstrumento);
  if (i < 0 && !pais.isEmpty()) i = Primera(vacio, vacio, vacio);
  if (i < 0) return;
  sCodigo_Tasa = r.CODIGO_TASA[i];
  fValor_Tasa = r.VALOR_TASA[i];
  sOperador = r.OPERADOR_LOGICO[i];
  dFecha_Desde = r.FECHA_DESDE[i];
  dFecha_Hasta = r.FECHA_HASTA[i];
  bEncontrado = true;
}

void Carga_Emisor_Pagador_Mem(TFecha dFecha) {
  TQuery q;
  // The subquery keeps the version with the latest start among those in force. With open-ended
  // versions from 1 January and 1 March, a load for 15 February takes the first and a load for 15
  // March the second. The paying issuer is part of the comparison, so two payers of the same
  // instrument and identity both stay in the table.
  Abre_Cache(
      q,
      {QStringLiteral(
          "SELECT a.CODIGO_INSTRUMENTO      ,a.CODIGO_IDENTIDAD      ,a.EMISOR_PAGADOR  FROM KX_FIN_EMISOR_PAGO a "
          "WHERE a.Fecha_Desde <= :Fecha   AND (a.Fecha_Hasta IS NULL OR a.Fecha_Hasta >= :Fecha)   AND "
          "a.Fecha_Desde = ( SELECT MAX(b.Fecha_Desde)     FROM KX_FIN_EMISOR_PAGO  b    WHERE a.CODIGO_INSTRUMENTO "
          "= b.CODIGO_INSTRUMENTO      AND a.CODIGO_IDENTIDAD   = b.CODIGO_IDENTIDAD      AND a.EMISOR_PAGADOR     = "
          "b.EMISOR_PAGADOR      AND b.Fecha_Desde       <= :Fecha      AND (b.Fecha_Hasta      >= :Fecha OR "
          "b.Fecha_Hasta IS NULL )      )")},
      &dFecha);
  Carga_Cache(Reg_Emisor_Pagador_Ins, q);
}

void Emisor_Pagador_Mem(const QString& sInstrumento, const QString& sIdentidad, QString& sEmisor_Pagador,
                        bool& bEncontrado) {
  // The lookup receives no date, so a load made here uses the server's date. If the table was
  // already loaded for another date, those rows are used as they are.
  if (!Reg_Emisor_Pagador_Ins.Codigo_Identidad.Es_Arreglo()) Carga_Emisor_Pagador_Mem(Obtiene_Fecha_Servidor());
  bEncontrado = false;
  const int i = Reg_Emisor_Pagador_Ins.Por_Identidad_Instrumento.Busca(sIdentidad.trimmed(), sInstrumento.trimmed());
  if (i < 0) return;
  sEmisor_Pagador = Reg_Emisor_Pagador_Ins.Emisor_Pagador[i];
  bEncontrado = true;
}

void Spread_Emisor_Instrumento_Mem(const QString& sEmisor, const QString& sInstrumento, double& fSpread) {
  fSpread = 0;
  const TReg_Spread_Emi_Inst& r = Reg_Spread_Emi_Inst;
  if (!r.Emisor.Es_Arreglo()) return;
  const int a = r.Por_Emisor.Busca(sEmisor), b = r.Por_Instrumento.Busca(sInstrumento);
  // The earliest row that names either the issuer or the instrument wins; it need not name both.
  // Rows 7 and 3 give 3. A missing side is handled before the minimum because its negative number
  // would otherwise win: -1 and 3 must give 3. With both missing the result stays negative and the
  // spread remains 0.
  const int i = a < 0 ? b : (b < 0 ? a : std::min(a, b));
  if (i >= 0) fSpread = r.Spread[i];
}

// ---- Implicit issue definitions and variable coupon dates ----

TReg_Emision_Implicita Reg_Emision_Implicita;
TReg_Nem_Fechas Reg_Nem_Fechas;

void Carga_Emision_Implicita_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT *                      "), QStringLiteral("  FROM KX_FIN_NEM_EMI_DEF     "),
                 QStringLiteral(" ORDER BY Codigo_Nemotecnico  ")});
  Carga_Cache(Reg_Emision_Implicita, q);
}

void Lee_Emision_Implicita_Mem(const QString& sNemotecnico, double& fDia, QString& sDia_Refer, double& fDia_Ant_Des,
                               double& fMes, QString& sMes_Refer, double& fMes_Ant_Des, double& fAno,
                               QString& sAno_Refer, double& fAno_Ant_Des, QString& sTitulo, QString& sMensaje,
                               bool& bOk) {
  if (!Reg_Emision_Implicita.Codigo_Nemotecnico.Es_Arreglo()) Carga_Emision_Implicita_Mem();
  const TReg_Emision_Implicita& r = Reg_Emision_Implicita;
  const int i = r.Por_Nemotecnico.Busca(sNemotecnico.trimmed());
  // For an absent code the nine definition outputs keep the caller's values. The title and message
  // are set on this path only, so they carry no meaning when bOk is true. The search uses the
  // trimmed code, while the message shows it as passed.
  if (i < 0) {
    sTitulo = QStringLiteral(" Emisión Implicita");
    sMensaje = QStringLiteral(" No se encontro definición de Emisión Implicita para: ") + sNemotecnico;
    bOk = false;
    return;
  }
  fDia = r.Dia[i];
  sDia_Refer = r.Dia_Refer[i];
  fDia_Ant_Des = r.Dia_Ant_Des[i];
  fMes = r.Mes[i];
  sMes_Refer = r.Mes_Refer[i];
  fMes_Ant_Des = r.Mes_Ant_Des[i];
  fAno = r.Ano[i];
  sAno_Refer = r.Ano_Refer[i];
  fAno_Ant_Des = r.Ano_Ant_Des[i];
  bOk = true;
}

void Carga_Nem_Fechas_Mem(TFecha /*dFecha*/) {
  TQuery q;
  // The order puts the rows of one code together, with its coupons in ascending Nro_Cupon.
  Abre_Cache(q, {QStringLiteral("SELECT * FROM KX_FIN_NEM_FECHAS Order by Codigo_Nemotecnico         ,Nro_Cupon")});
  Carga_Cache(Reg_Nem_Fechas, q);
}
