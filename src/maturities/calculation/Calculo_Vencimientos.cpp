/*
 * Works out the coupons that held instruments pay between two dates and stores each as a row of
 * KX_TES_EGRING. Ejecuta selects the holdings; for each, Calcula_Tenencia loads the development
 * table, scales its coupons to the nominal and hands them to Graba_Vencimiento, which inserts,
 * rewrites or keeps the row. Rows are committed in batches between holdings. During a run
 * usa_cache_ turns on caches of closes, existing rows and folio blocks, which are dropped at its
 * end. A coupon's failure goes to the error list and the run goes on, unless the transaction
 * itself is lost.
 */
#include "Calculo_Vencimientos.h"

#include <cmath>
#include <optional>

#include "Calendario.h"
#include "Cierres.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Egring.h"
#include "Escritor_Pago.h"
#include "Folios.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"
#include "Preparacion_Valorizacion.h"
#include "Seleccion_Datos.h"
#include "Sentencia_Lote.h"
#include "Tabla_Mem_Desarr.h"
#include "Transaccion.h"
#include "Valores.h"

const QString TCalculo_Vencimientos::kCaption = QStringLiteral("Cálculo Vencimientos de Tesorería");

namespace {
const QString kTitulo_Registro = QStringLiteral("Registro Caja :");
// One savepoint name serves the mark, the release and the return, so at most one coupon's
// savepoint is meant to be open at a time.
const QString kPunto = QStringLiteral("VCTO_CUPON");

// The positions by which a statement's values are bound: its names in order of appearance.
void Verifica_Orden(const TSentencia_Lote& q, std::initializer_list<const char*> nombres) {
  // The statements checked here are bound by literal position (0, 1, 2...). Editing their SQL so
  // that names appear in another order would bind values to the wrong columns without an error;
  // this turns that into an exception on first use.
  int i = 0;
  for (const char* n : nombres)
    if (q.Indice(QLatin1String(n)) != i++)
      throw EErrorBaseDatos(QStringLiteral("Orden de parámetros inesperado: ") + QLatin1String(n));
}

// Halves to even, as the descriptor's counts are rounded.
int Entero_Par(double f) { return static_cast<int>(std::nearbyint(f)); }

void Caja(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Advertencia) {
  Mensaje_Opciones(sMensaje, sCaption, tipo, {TBoton::Aceptar});
}

// Writes a numeric folio as plain digits, without decimals or exponent: 1234567.0 becomes
// "1234567".
QString Texto_Numero(double f) { return QString::number(f, 'f', 0); }

// The selection of one block; the two blocks differ in their joins, their sources and the
// maturity condition.
QString Bloque_Seleccion(bool bSerie, const TParametros_Vencimientos& p) {
  // Both blocks must give the same aliases in the same order: the UNION matches columns by
  // position, and Selecciona finds them by alias. A column added to one branch has to be added to
  // the other.
  QStringList s;
  s << QStringLiteral("SELECT a.Empresa AS Empresa, a.Transaccion AS Transaccion, a.Folio_Interno AS Folio_Interno,");
  s << QStringLiteral("  b.Item_Omd AS Item_Omd,");
  if (bSerie) {
    // A series instrument takes its issuer, instrument and series from the master of its
    // nemotecnico, and its rate and currency from the descriptor. Otherwise they come from the
    // deal's detail.
    s << QStringLiteral("  c.Codigo_Identidad AS Emisor, c.Codigo_Instrumento AS Instrumento, c.Serie AS Serie,");
  } else {
    s << QStringLiteral("  b.Emisor AS Emisor, b.Instrumento AS Instrumento, b.Serie AS Serie,");
  }
  s << QStringLiteral(
      "  z.Nemotecnico AS Nemotecnico, b.Tipo_Instrum AS Tipo_Instrum, z.Valor_Nominal AS Valor_Nominal,");
  s << QStringLiteral("  b.Tasa_Mercado AS Tasa_Mercado, b.Moneda_Pacto AS Moneda_Pacto,");
  if (bSerie) {
    s << QStringLiteral("  g.TASA_EMISION AS Tasa_Emision, c.Fecha_Emision AS Fecha_Emision,");
    s << QStringLiteral("  c.FECHA_VENCIMIENTO AS Fecha_Vencimiento, g.UNIDAD_MON AS Moneda_Instrum,");
    s << QStringLiteral("  g.TIPO_NOMINALES AS Tipo_Nominales, g.TASA_VALOR_PAR AS Tasa_Base_Par,");
  } else {
    s << QStringLiteral("  b.Tasa_Emision AS Tasa_Emision, z.Fecha_Emision AS Fecha_Emision,");
    s << QStringLiteral("  z.Fecha_Vcto AS Fecha_Vencimiento, b.Moneda_Instrum AS Moneda_Instrum,");
    s << QStringLiteral("  b.Tipo_Nominales AS Tipo_Nominales, h.Tip_Tas_Valor_PAR AS Tasa_Base_Par,");
  }
  s << QStringLiteral("  b.Cartera AS Cartera, a.Fecha_Operacion AS Fecha_Operacion,");
  s << QStringLiteral("  b.Tipo_Instrum AS Tipo_Instrumento, a.Moneda_Operacion AS Moneda_Operacion");
  s << QStringLiteral("FROM KX_TRA_OMD a");
  s << QStringLiteral("JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = a.Empresa AND b.Folio_Interno = a.Folio_Interno");
  s << QStringLiteral("  AND b.Transaccion = a.Transaccion");
  // The valuation row is what makes a holding: it gives the nominal and the nemotecnico, and its
  // closing date and company limit the query. A deal item without one at that close is not
  // selected.
  s << QStringLiteral("JOIN KX_RES_MERCADO z ON z.empresa = b.Empresa AND z.cartera = b.Cartera");
  s << QStringLiteral(
      "  AND z.folio_interno = b.Folio_Interno AND z.item_omd = b.Item_Omd AND z.transaccion = b.Transaccion");
  if (bSerie) {
    s << QStringLiteral("JOIN KX_FIN_NEM_RFIJA c ON c.Codigo_Nemotecnico = z.Nemotecnico");
    s << QStringLiteral("JOIN KX_FIN_INSTRUM h ON h.Cod_Instrumento = c.Codigo_Instrumento");
    // One descriptor version per holding: the one in force at the closing date, or, for a
    // series whose versions all start later, the latest of them.
    s << QStringLiteral(
        "JOIN KX_FIN_DESCRIPTOR g ON g.SERIE = c.Serie AND g.CODIGO_INSTRUMENTO = c.Codigo_Instrumento");
    s << QStringLiteral("  AND g.CODIGO_EMISOR = c.Codigo_Identidad");
    // With versions of 1 January and 1 March and a close of 15 February, the first subquery gives
    // 1 January. With versions of 1 March and 1 June it gives NULL, and COALESCE falls back to 1
    // June. Without this condition a series would come out once per version.
    s << QStringLiteral("  AND g.FECHA_VIG = COALESCE(");
    s << QStringLiteral("    (SELECT MAX(v.FECHA_VIG) FROM KX_FIN_DESCRIPTOR v WHERE v.SERIE = g.SERIE");
    s << QStringLiteral("      AND v.CODIGO_INSTRUMENTO = g.CODIGO_INSTRUMENTO AND v.CODIGO_EMISOR = g.CODIGO_EMISOR");
    s << QStringLiteral("      AND v.FECHA_VIG <= :Fecha_Cierre),");
    s << QStringLiteral("    (SELECT MAX(w.FECHA_VIG) FROM KX_FIN_DESCRIPTOR w WHERE w.SERIE = g.SERIE");
    s << QStringLiteral(
        "      AND w.CODIGO_INSTRUMENTO = g.CODIGO_INSTRUMENTO AND w.CODIGO_EMISOR = g.CODIGO_EMISOR))");
  } else {
    s << QStringLiteral("JOIN KX_FIN_INSTRUM h ON h.Cod_Instrumento = b.Instrumento");
  }
  s << QStringLiteral("WHERE z.fecha_cierre = :Fecha_Cierre AND z.empresa = :Empresa");
  s << QStringLiteral("  AND a.Transaccion IN (SELECT i.Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC i");
  s << QStringLiteral("    WHERE i.Implicancia = 'COMPRA')");
  // Annulled deals are left out. The annulment table's folio is compared with the text form of the
  // deal's folio, whose conversion depends on the database dialect.
  s << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = a.Empresa");
  s << QStringLiteral("    AND n.Transaccion = a.Transaccion AND n.Folio = ") +
           Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno")) + QLatin1Char(')');
  // A NULL in Tipo_Instrum or COMPROMETIDO also drops the row, because in SQL a comparison with
  // NULL is not true.
  s << QStringLiteral("  AND b.Tipo_Instrum <> 'R' AND z.COMPROMETIDO <> 'I'");
  // The two blocks split on this type, so one holding cannot come out of both.
  s << (bSerie ? QStringLiteral("  AND b.Tipo_Instrum = 'S'") : QStringLiteral("  AND b.Tipo_Instrum <> 'S'"));
  // In a consolidated run the portfolios come from the rows stored under this run's pid, and
  // p.sCartera is not used. The condition on z.empresa above still holds, so the holdings remain
  // those of the user's company.
  if (p.bConsolida) {
    s << QStringLiteral("  AND z.cartera IN (SELECT e.cartera FROM KX_SYS_PARAM_EMPRESA e WHERE e.pid = :Pid");
    s << QStringLiteral("    AND e.empresa = :Empresa)");
    s << QStringLiteral("  AND z.empresa IN (SELECT e.empresa FROM KX_SYS_PARAM_EMPRESA e WHERE e.pid = :Pid)");
  } else {
    s << QStringLiteral("  AND z.cartera = :Cartera");
  }
  if (p.bInstrumentos) {
    s << QStringLiteral(
        "  AND b.Instrumento IN (SELECT r.Valor FROM KX_SYS_PARAM_PROCESO r WHERE r.Proceso = :Proceso");
    s << QStringLiteral("    AND r.Parametro = 'VCTOS_TES')");
  }
  // The filters are LIKE patterns bound as they were given: a value without wildcards matches just
  // itself, and the caller decides where any wildcard goes.
  if (p.bNemotecnico) s << QStringLiteral("  AND b.Nemotecnico LIKE :Patron_Nemotecnico");
  if (p.bEmisor) s << QStringLiteral("  AND b.Emisor LIKE :Patron_Emisor");
  if (p.bInstrumento) s << QStringLiteral("  AND b.Instrumento LIKE :Patron_Instrumento");
  // Only the non-series block limits the maturity here. A series may mature long after the period
  // and still pay coupons inside it, so its dates are tested coupon by coupon in Calcula_Tenencia.
  if (!bSerie) s << QStringLiteral("  AND b.Fecha_Vencimiento BETWEEN :Fecha_Desde AND :Fecha_Hasta");
  return s.join(QLatin1Char('\n'));
}
}  // namespace

// Loads the descriptor, builds the development table from it and then looks for the current coupon
// at dFecha_Desde. The order matters, since each step reads what the one before filled. The first
// step that fails ends the work, with its title and message in the output parameters.
bool Carga_Cupones_Valorizacion(const TTenencia& t, TFecha dFecha_Cierre, TFecha dFecha_Desde, TReg_descriptor& RegDes,
                                TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo, QString& sTitulo,
                                QString& sMensaje) {
  bool bOk = true;
  Carga_Descriptor_Instrumento(t.Tipo_Instrum, t.Nemotecnico, t.Emisor, bOk, sMensaje, sTitulo, RegDes, t.Tasa_Emision,
                               t.Moneda_Instrum, t.Serie, t.Instrumento);
  if (!bOk) return false;
  QString sMetodo_Sin_TRef;
  TRegistro_Fechas Reg_Fechas;
  // The load gets a copy of the maturity, so the holding's own date cannot be altered by it.
  TFecha dVencimiento = t.Fecha_Vencimiento;
  Carga_Tabla_Desarrollo_Valoriza(t.Tipo_Instrum, t.Emisor, t.Instrumento, bOk, sMensaje, sTitulo, TRegFormulaPAR{},
                                  sMetodo_Sin_TRef, Reg_Fechas, RegDes, Array_Mem_Desarr, true, t.Tasa_Base_Par,
                                  dFecha_Cierre, dVencimiento, t.Fecha_Emision, t.Tasa_Emision, t.Valor_Nominal,
                                  t.Tipo_Nominales, t.Nemotecnico, t.Serie);
  if (!bOk) return false;
  // The count of the table just built is copied out at once, because iUltimo_Cupon is not an
  // output of this call and another load may change it.
  iUltimo = iUltimo_Cupon;
  // The coupon number found is not passed on; only the success of the search counts for the
  // caller.
  qint32 iCupon = 0;
  Cupon_Vigente_Tabla_Desarrollo(Array_Mem_Desarr, RegDes, true, bOk, sMensaje, sTitulo, iCupon, dFecha_Desde);
  return bOk;
}

TCalculo_Vencimientos::TCalculo_Vencimientos() = default;

// ---------------------------------------------------------------------------------------------
// Fields

void TCalculo_Vencimientos::Selecciona_Instrumentos() {
  // The key VCTOS_TES ties three places together: the selection made here, the filter in
  // Bloque_Seleccion and the delete in Puede_Cerrar. They must stay equal.
  Seleccion_Datos(QStringLiteral("KX_FIN_INSTRUM"), QStringLiteral("COD_INSTRUMENTO"), QString(),
                  QStringLiteral("VCTOS_TES"));
}

bool TCalculo_Vencimientos::Busca_Nemotecnico(QString& sNemotecnico) {
  bool bElegido = false;
  // The search works on a copy, so cancelling leaves the caller's code as it was.
  QString sCodigo = sNemotecnico;
  Ayuda_Nemotecnico(sCodigo, bElegido);
  if (bElegido) sNemotecnico = sCodigo;
  return bElegido;
}

bool TCalculo_Vencimientos::Puede_Cerrar(bool bInstrumentos) {
  // While a run is in progress the window must stay, since the progress callback may let the
  // user's events in.
  if (en_proceso_) return false;
  if (bInstrumentos) {
    // The instrument selection belongs to this execution key and is removed on closing. A failed
    // delete is shown but does not keep the window open.
    try {
      TQuery q;
      q.SQL.Add(
          QStringLiteral("DELETE FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso AND Parametro = 'VCTOS_TES'"));
      q.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
      q.ExecSQL();
    } catch (const EErrorBaseDatos& e) {
      Muestra_Error_SQL(e);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Checks and run

TCampo_Vencimientos TCalculo_Vencimientos::Verifica(const TParametros_Vencimientos& p) {
  // The checks stop at the first failure and return the field it concerns, after showing its box.
  // Ninguno means the run may start.
  if (p.sCartera.trimmed().isEmpty()) {
    Caja(QStringLiteral("Debe Ingresar Cartera"), kCaption);
    return TCampo_Vencimientos::Cartera;
  }
  // A start on the closing day itself is accepted; only an earlier one is refused. Times of day
  // are dropped, so they cannot decide the comparison.
  if (!p.dFecha_Cierre.Es_Nula() && p.dFecha_Desde.Solo_Fecha() < p.dFecha_Cierre.Solo_Fecha()) {
    Caja(QStringLiteral("Fecha de Pago Inicial no puede ser Menor a Fecha de Cierre"), kCaption);
    return TCampo_Vencimientos::Fecha_Desde;
  }
  if (p.dFecha_Desde.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Inicial"), kCaption);
    return TCampo_Vencimientos::Fecha_Desde;
  }
  if (p.dFecha_Hasta.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Final"), QStringLiteral("Selección"));
    return TCampo_Vencimientos::Fecha_Hasta;
  }
  if (p.dFecha_Hasta.Solo_Fecha() < p.dFecha_Desde.Solo_Fecha()) {
    Caja(QStringLiteral("Fecha de Pago Final no puede ser Menor a Fecha de Pago Inicial"), kCaption);
    return TCampo_Vencimientos::Fecha_Desde;
  }
  return TCampo_Vencimientos::Ninguno;
}

// The final ORDER BY applies to the whole union and brings together the holdings of one issuer,
// instrument and series. The UNION also removes identical rows.
QString TCalculo_Vencimientos::Sentencia_Seleccion(const TParametros_Vencimientos& p) {
  return Bloque_Seleccion(true, p) + QStringLiteral("\nUNION\n") + Bloque_Seleccion(false, p) +
         QStringLiteral("\nORDER BY Emisor, Instrumento, Serie");
}

bool TCalculo_Vencimientos::Selecciona(const TParametros_Vencimientos& p, QVector<TTenencia>& tenencias) {
  // Read once per run, row by row from the engine where it can.
  TSentencia_Lote q;
  q.Texto(Sentencia_Seleccion(p));
  q.Directa(true);
  // Names are bound only if the text contains them, because Bloque_Seleccion leaves out the
  // conditions that were not asked for. Without consolidation, for instance, there is no Pid, and
  // with it there is no Cartera.
  const auto liga_texto = [&q](const char* nombre, const QString& v) {
    if (const int i = q.Busca(QLatin1String(nombre)); i >= 0) q.Liga_Texto(i, v);
  };
  const auto liga_fecha = [&q](const char* nombre, TFecha v) {
    if (const int i = q.Busca(QLatin1String(nombre)); i >= 0) q.Liga_Fecha(i, v);
  };
  // Without a closing date NULL is bound, and an equality with NULL holds for no row: the
  // selection comes back empty and Ejecuta reports that there is no valuation.
  if (const int i = q.Busca(QStringLiteral("Fecha_Cierre")); i >= 0) {
    if (p.dFecha_Cierre.Es_Nula())
      q.Liga_Nulo(i);
    else
      q.Liga_Fecha(i, p.dFecha_Cierre.Solo_Fecha());
  }
  liga_texto("Empresa", sempresa_usuario);
  liga_fecha("Fecha_Desde", p.dFecha_Desde.Solo_Fecha());
  liga_fecha("Fecha_Hasta", p.dFecha_Hasta.Solo_Fecha());
  if (const int i = q.Busca(QStringLiteral("Pid")); i >= 0) q.Liga_Entero(i, iClave_Ejecucion);
  liga_texto("Cartera", p.sCartera.trimmed());
  liga_texto("Proceso", sClave_Ejecucion);
  liga_texto("Patron_Nemotecnico", p.sNemotecnico);
  liga_texto("Patron_Emisor", p.sEmisor);
  liga_texto("Patron_Instrumento", p.sInstrumento);
  tenencias.clear();
  try {
    q.Abre();
    bool hay = q.Siguiente();
    const auto c = [&q](const char* campo) { return q.Columna(QLatin1String(campo)); };
    // Column positions are looked up once, ahead of the loop, so that the name search is not
    // repeated for each row and column.
    const int iEmpresa = c("Empresa"), iTransaccion = c("Transaccion"), iFolio = c("Folio_Interno"),
              iItem = c("Item_Omd"), iEmisor = c("Emisor"), iInstrumento = c("Instrumento"), iSerie = c("Serie"),
              iNemo = c("Nemotecnico"), iTipo = c("Tipo_Instrum"), iNominal = c("Valor_Nominal"),
              iTasa_Mercado = c("Tasa_Mercado"), iMoneda_Pacto = c("Moneda_Pacto"), iTasa_Emision = c("Tasa_Emision"),
              iFecha_Emision = c("Fecha_Emision"), iFecha_Vencimiento = c("Fecha_Vencimiento"),
              iMoneda_Instrum = c("Moneda_Instrum"), iTipo_Nominales = c("Tipo_Nominales"),
              iTasa_Base_Par = c("Tasa_Base_Par"), iCartera = c("Cartera"), iFecha_Operacion = c("Fecha_Operacion"),
              iTipo_Instrumento = c("Tipo_Instrumento"), iMoneda_Operacion = c("Moneda_Operacion");
    const auto texto = [&q](int i) { return q.Texto(i); };
    const auto numero = [&q](int i) { return Valor_Numero(q.Valor(i)); };
    const auto fecha = [&q](int i) { return q.Fecha(i); };
    for (; hay; hay = q.Siguiente()) {
      TTenencia t;
      t.Empresa = texto(iEmpresa);
      // A row with a blank company is passed over, as its coupons could not be keyed.
      if (t.Empresa.trimmed().isEmpty()) continue;
      t.Transaccion = texto(iTransaccion);
      t.Folio_Interno = Texto_Numero(numero(iFolio));
      t.Item_Omd = numero(iItem);
      t.Emisor = texto(iEmisor);
      t.Instrumento = texto(iInstrumento);
      t.Serie = texto(iSerie);
      t.Nemotecnico = texto(iNemo);
      t.Tipo_Instrum = texto(iTipo);
      t.Valor_Nominal = numero(iNominal);
      t.Tasa_Mercado = numero(iTasa_Mercado);
      t.Moneda_Pacto = texto(iMoneda_Pacto);
      t.Tasa_Emision = numero(iTasa_Emision);
      t.Fecha_Emision = fecha(iFecha_Emision);
      t.Fecha_Vencimiento = fecha(iFecha_Vencimiento);
      t.Moneda_Instrum = texto(iMoneda_Instrum);
      t.Tipo_Nominales = texto(iTipo_Nominales);
      t.Tasa_Base_Par = texto(iTasa_Base_Par);
      t.Cartera = texto(iCartera);
      t.Fecha_Operacion = fecha(iFecha_Operacion);
      t.Tipo_Instrumento = texto(iTipo_Instrumento);
      t.Moneda_Operacion = texto(iMoneda_Operacion);
      tenencias.push_back(std::move(t));
    }
  } catch (const EErrorBaseDatos& e) {
    // An error halfway through the reading must not leave part of the holdings behind, so the list
    // is emptied before returning false.
    tenencias.clear();
    Muestra_Error_SQL(e);
    return false;
  }
  return true;
}

// The early returns come before the run's switches are set, so they have nothing to restore. From
// en_proceso_ onwards an abort, a database error and a normal end all pass through the restoring
// block after the catch. A switch added to the start needs its counterpart there.
TResultado_Vencimientos TCalculo_Vencimientos::Ejecuta(const TParametros_Vencimientos& p,
                                                       const TFuncion_Avance& avance) {
  tenencias_ = 0;
  filas_escritas_ = 0;
  // The error list is this run's, whatever the run ends in.
  errores_.clear();
  errores_sql_.clear();
  QVector<TTenencia> tenencias;
  if (!Selecciona(p, tenencias)) return TResultado_Vencimientos::Error;
  if (tenencias.isEmpty()) {
    Mensaje_Informacion(kCaption, QStringLiteral("No Existe Valorización Para Datos Ingresados"));
    return TResultado_Vencimientos::Sin_Datos;
  }

  try {
    // The valuation reads the in-memory tables from here on.
    sValoriza_Memoria = QStringLiteral("SI");
    Carga_Memoria_Calculo_Vencimientos(p.dFecha_Cierre);
    // The qualified name is not used afterwards: this is a check that the target table can be
    // resolved before coupons are calculated.
    if (sDriver.trimmed().toUpper() == QLatin1String("MSSQL")) {
      QString sTabla = QStringLiteral("KX_TES_EGRING");
      bool bOk = false;
      Califica_Tabla(sTabla, bOk);
      if (!bOk) {
        Caja(QStringLiteral("Error al Abrir Tabla ") + sTabla, QStringLiteral("Sistema"), TTipoDialogo::Error);
        return TResultado_Vencimientos::Error;
      }
    }
    // Read once per run. Graba_Vencimiento dates its folios with it, so a run that crosses
    // midnight keeps one folio date.
    dfecha_hora_Servidor = Obtiene_Fecha_Servidor();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return TResultado_Vencimientos::Error;
  }
  // Clears a request to abort left from an earlier run, which would otherwise stop this one at its
  // first holding.
  bAbortar = false;
  en_proceso_ = true;
  // The caches go on only after their contents are cleared below and before the first coupon is
  // written. Data kept from an earlier run could hide closes or rows changed since then.
  usa_cache_ = true;
  clave_item_ = {};
  filas_item_.clear();
  cierres_.clear();
  cierre_leido_ = false;
  Olvida_Bloques();
  escritos_.clear();
  Sentencias_Directas(true);
  // The batches' commits copy the log back into the database seldom: each copy waits for the disk.
  const int iPuntos_Control = Cambia_Puntos_Control_WAL(kPaginas_WAL_Por_Copia);
  // The item index of the rows is visited in the selection's order, not the key's: its pages
  // stay in memory rather than being read back from the log.
  const int iCache = Cambia_Cache_Paginas(-kCache_KiB);

  // Opened at the first holding and again after each batch, not at the commit itself. The callback
  // between the two therefore finds no transaction open.
  std::optional<TTransaccion> transaccion;
  int filas_desde_confirmacion = 0;
  QElapsedTimer reloj;
  reloj.start();
  bool abortado = false;
  // A batch's commit that failed: its box carries the database's cause as the detail.
  bool confirmacion_fallida = false;
  const QString kNo_Confirmado = QStringLiteral("No se pudo confirmar el cálculo de vencimientos");
  TResultado_Vencimientos resultado = TResultado_Vencimientos::Finalizado;
  try {
    for (int i = 0; i < tenencias.size(); ++i) {
      const TTenencia& t = tenencias[i];
      // A holding boundary: the run's rows are committed in batches, and the callback may run
      // the message loop only outside a transaction.
      if (transaccion && (filas_desde_confirmacion >= iFilas_Por_Confirmacion ||
                          (avance && reloj.elapsed() >= kMilisegundos_Por_Confirmacion))) {
        // The blocks are returned while the transaction is still open, so that what this does to
        // the database is committed together with the rows.
        Devuelve_Bloques();
        if (!transaccion->Confirmar()) {
          confirmacion_fallida = true;
          throw EErrorBaseDatos(kNo_Confirmado);
        }
        // The transaction object goes first: Muestra_Errores_SQL does nothing while a transaction
        // is open, and the waiting boxes would stay queued.
        transaccion.reset();
        Muestra_Errores_SQL();
        // The list holds the coupons a rollback would undo. Once committed they must leave it, or
        // a later error would report them as lost.
        escritos_.clear();
        filas_desde_confirmacion = 0;
        reloj.restart();
      }
      if (avance) {
        TAvance_Vencimientos a;
        a.iTenencia = i + 1;
        a.iTotal = tenencias.size();
        a.sMensaje = QStringLiteral(" Emisor : ") + t.Emisor + QStringLiteral(" - ") +
                     QStringLiteral(" Instrumento : ") + t.Instrumento + QStringLiteral(" - ") +
                     QStringLiteral(" Serie : ") + t.Serie + QStringLiteral(" - ") + QStringLiteral(" Nemotecnico : ") +
                     t.Nemotecnico;
        // Tells the callback whether it may run the message loop now. In the middle of a batch the
        // flag is false and it can only note the progress.
        a.bSin_Transaccion = !dmBaseDatos->En_Transaccion();
        if (avance(a)) bAbortar = true;
      }
      // An abort is acted on between holdings, so it does not cut one in two. The break leads to
      // the commit below: the coupons written up to here are kept.
      if (bAbortar) {
        abortado = true;
        break;
      }
      if (!transaccion) transaccion.emplace();
      // A holding may write many rows or none. The difference is added to the batch's count, and
      // since the limit is tested between holdings, a batch can exceed it.
      const int antes = filas_escritas_;
      Calcula_Tenencia(t, p);
      ++tenencias_;
      filas_desde_confirmacion += filas_escritas_ - antes;
    }
    if (transaccion) {
      Devuelve_Bloques();
      if (!transaccion->Confirmar()) {
        confirmacion_fallida = true;
        throw EErrorBaseDatos(kNo_Confirmado);
      }
    }
    escritos_.clear();
  } catch (const EErrorBaseDatos& e) {
    // The run ends at the first error that reaches it: one box, and a row of the error list for
    // every coupon of the batch that the rollback undid. The batches committed before stay.
    transaccion.reset();
    Olvida_Bloques();  // undone with the transaction
    Muestra_Errores_SQL();
    if (confirmacion_fallida)
      Muestra_Confirmacion_Fallida(kNo_Confirmado);
    else
      Muestra_Error_SQL(e);
    for (const TCupon_Escrito& c : escritos_) {
      // Registra_Error takes the issuer, series and so on from tenencia_, so it is pointed at each
      // undone coupon's holding in turn. The pointers remain valid because the tenencias vector is
      // not changed during the run.
      tenencia_ = c.tenencia;
      Registra_Error(kTitulo_Registro, QStringLiteral("ERROR AL INSERTAR FOLIO :") + c.sFolio +
                                           QStringLiteral(" MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )"));
    }
    escritos_.clear();
    resultado = TResultado_Vencimientos::Error;
  }
  // On the normal and aborted paths the transaction is still held here and must end before the
  // deferred boxes can appear. After an error it has already been released.
  transaccion.reset();
  Muestra_Errores_SQL();
  // The pointer leads into the local vector, which disappears on return.
  tenencia_ = nullptr;
  en_proceso_ = false;
  usa_cache_ = false;
  Sentencias_Directas(false);
  // Each setting is put back to the value its change returned. A negative checkpoint count or a
  // cache size of zero is taken as having nothing to restore.
  if (iPuntos_Control >= 0) Cambia_Puntos_Control_WAL(iPuntos_Control);
  if (iCache != 0) Cambia_Cache_Paginas(iCache);
  filas_item_.clear();
  clave_item_ = {};
  cierres_.clear();
  cierre_leido_ = false;
  // The error has already had its box, so no closing message follows.
  if (resultado == TResultado_Vencimientos::Error) return resultado;
  Mensaje_Informacion(kCaption, abortado ? QStringLiteral("Proceso Abortado") : QStringLiteral("Proceso Finalizado"));
  return abortado ? TResultado_Vencimientos::Abortado : TResultado_Vencimientos::Finalizado;
}

// Failures here are recorded and do not stop the run: some end the holding, others only skip a
// coupon. tenencia_ is set first because Registra_Error describes the holding through it.
void TCalculo_Vencimientos::Calcula_Tenencia(const TTenencia& t, const TParametros_Vencimientos& p) {
  tenencia_ = &t;
  TReg_descriptor RegDes;
  TArray_Mem_Desarr Array_Mem_Desarr;
  int iUltimo = 0;
  QString sTitulo, sMensaje;
  if (!Carga_Cupones(t, p.dFecha_Cierre, p.dFecha_Desde, RegDes, Array_Mem_Desarr, iUltimo, sTitulo, sMensaje)) {
    Registra_Error(sTitulo, sMensaje);
    return;
  }
  // The count is a double in the descriptor; with the usual rounding mode 12.5 would become 12 and
  // 13.5 would become 14.
  const int iCupones = Entero_Par(RegDes.NRO_CUPONES);
  int iHasta = iCupones;
  // Coupons are read from index 1, so an array of 11 elements holds 10 usable ones. If the
  // descriptor states 12, the shortfall is recorded and coupons 1 to 10 are still processed; the
  // limit keeps the loop inside the array.
  const int iFilas = qMin(iUltimo, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  if (iFilas < iCupones) {
    Registra_Error(kCaption, QStringLiteral("Tabla de desarrollo tiene ") + QString::number(qMax(iFilas, 0)) +
                                 QStringLiteral(" cupones, descriptor ") + QString::number(iCupones));
    iHasta = iFilas;
  }
  const int B = Entero_Par(RegDes.BASE_CONVERSION);
  // The base divides each amount below. The test is made on the rounded value, so a base of 0.4 is
  // refused as well.
  if (B == 0) {
    Registra_Error(QStringLiteral("Valuación"),
                   QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero"));
    return;
  }
  const TFecha dDesde = p.dFecha_Desde.Solo_Fecha();
  const TFecha dHasta = p.dFecha_Hasta.Solo_Fecha();
  for (int i = 1; i <= iHasta; ++i) {
    const TRegArrayMemDesarr& c = Array_Mem_Desarr[i];
    const TFecha D = c.Fecha_Vcto;
    // Both ends of the period count. The coupon must also fall strictly after the operation date:
    // one due at the moment of purchase does not belong to this holding.
    if (D < dDesde || D > dHasta || !(D > t.Fecha_Operacion)) continue;
    // The table is expressed per base units of nominal. With a nominal of 1,000,000, a base of
    // 100, interest of 2.5 and amortisation of 10, the coupon pays 25,000 plus 100,000, so
    // fMonto_UM is 125,000.
    const double fIntereses = t.Valor_Nominal * c.Interes / B;
    const double fAmortizacion = t.Valor_Nominal * c.Amortizacion / B;
    const double fSaldo = t.Valor_Nominal * c.Saldo_Insoluto / B;
    const double fMonto_UM = fIntereses + fAmortizacion;
    // This day, derived from the due date with the "CL" calendar, serves only to choose the
    // exchange rate. The row is still dated D, and the rounding uses D too.
    const TFecha dPago = Dia_Habil_Siguiente(QStringLiteral("CL"), D);
    double fMonto_MC = 0;
    QString sModulo, sError;
    if (!conversion_unidad_mon(t.Moneda_Instrum, t.Moneda_Operacion, QStringLiteral("BC"), dPago, fMonto_UM, fMonto_MC,
                               sModulo, sError)) {
      // A missing rate costs only this coupon: it is recorded and the next one is tried.
      Registra_Error(sModulo, sError);
      continue;
    }
    fMonto_MC = Redondea_Moneda_Mem(t.Moneda_Operacion, fMonto_MC, D);
    // A coupon with neither interest nor amortisation gets no row.
    if (fMonto_UM == 0) continue;
    bool bOk = true;
    // The coupon's index in the table is its number in the row and part of the key by which a
    // later run finds it again.
    Graba_Vencimiento(t.Empresa, t.Cartera, t.Transaccion, t.Folio_Interno, t.Item_Omd, D, D, QStringLiteral("I"),
                      t.Moneda_Operacion, t.Nemotecnico, fIntereses, fAmortizacion, fSaldo, t.Valor_Nominal, fMonto_UM,
                      fMonto_MC, 0, 0, i, bOk, sTitulo, sMensaje);
    if (!bOk) Registra_Error(sTitulo, sMensaje);
  }
}

// ---------------------------------------------------------------------------------------------
// The writer

TFecha TCalculo_Vencimientos::Limite_Cierre(const QString& sEmpresa, const QString& sCartera) {
  // A run's coupons come holding after holding of the same company and portfolio.
  if (usa_cache_ && cierre_leido_ && sEmpresa == cierre_empresa_ && sCartera == cierre_cartera_) return cierre_ultimo_;
  // The limit is sought in three steps: the last company and portfolio asked for, the map of the
  // run, and then the database. Outside a run the first two are skipped, so a single write sees
  // the closes as they are now.
  const QString clave = sEmpresa.trimmed() + QLatin1Char('|') + sCartera.trimmed();
  if (usa_cache_) {
    if (auto it = cierres_.constFind(clave); it != cierres_.constEnd()) {
      cierre_empresa_ = sEmpresa;
      cierre_cartera_ = sCartera;
      cierre_ultimo_ = *it;
      cierre_leido_ = true;
      return *it;
    }
  }
  const TFecha dLimite = Ultimo_Cierre(QStringLiteral("TESORE"), sEmpresa, sCartera);
  if (usa_cache_) {
    // A null limit, meaning no close, is stored as well, so portfolios without one are not queried
    // again for each coupon.
    cierres_.insert(clave, dLimite);
    cierre_empresa_ = sEmpresa;
    cierre_cartera_ = sCartera;
    cierre_ultimo_ = dLimite;
    cierre_leido_ = true;
  }
  return dLimite;
}

// Returns the rows already stored for a coupon, ordered by date. In a run the first coupon of an
// item loads the rows of the whole item, grouped by coupon, and the following ones are answered
// from memory; a coupon without rows gives an empty list. Graba_Vencimiento has to update that
// memory after each write, or a repeated coupon would be judged on old data.
QVector<TCalculo_Vencimientos::TFila_Existente> TCalculo_Vencimientos::Filas_Cupon(const QString& sEmpresa,
                                                                                   const QString& sTransaccion_Omd,
                                                                                   const QString& sFolio_Omd,
                                                                                   double fItem_Omd,
                                                                                   qint32 iNro_Cupon) {
  // The item as the statement binds it.
  const qint64 iItem = std::llround(fItem_Omd);
  if (usa_cache_ && clave_item_.bLeida && clave_item_.iItem == iItem && clave_item_.sFolio == sFolio_Omd &&
      clave_item_.sTransaccion == sTransaccion_Omd && clave_item_.sEmpresa == sEmpresa)
    return filas_item_.value(iNro_Cupon);
  TSentencia_Lote& q = Qry_Filas_Vencimiento;
  if (q.Vacia()) {
    q.Texto(
        QStringLiteral("SELECT e.NRO_CUPON, e.FOLIO_INTERNO, e.Fecha_Mov, e.Fecha_Pago, e.Monto_UM_Movimiento,\n"
                       "  e.Monto_UM_Pagado, e.Monto_MC_Pagado, e.CODIGO_BANCO, e.CUENTA_BANCO,\n"
                       "  CASE WHEN ") +
        Condicion_Liga_Vigente(QStringLiteral("e")) +
        QStringLiteral(" THEN 1 ELSE 0 END AS Liga, e.CARTERA, e.TIPO_MOVIMIENTO, e.NEMOTECNICO,\n"
                       "  e.MONEDA_MC_PAGADO, e.ORIGEN_PAGO\n"
                       "FROM KX_TES_EGRING e\n"
                       "WHERE e.Empresa = :Empresa AND e.Transaccion = 'VCTO' AND e.TRANSACCION_OMD = :Transaccion\n"
                       "  AND e.FOLIO_INTERNO_OMD = :Folio AND e.ITEM_OMD = :Item\n"
                       "  AND (:Cupon = 0 OR e.NRO_CUPON = :Cupon)\n"
                       "ORDER BY e.NRO_CUPON, e.Fecha_Mov"));
    // The values below are bound by position. Cupon appears twice in the text but is one
    // parameter, at position 4.
    Verifica_Orden(q, {"Empresa", "Transaccion", "Folio", "Item", "Cupon"});
  }
  q.Liga_Texto(0, sEmpresa);
  q.Liga_Texto(1, sTransaccion_Omd);
  q.Liga_Numero(2, sFolio_Omd.trimmed().toDouble());
  q.Liga_Entero(3, iItem);
  // A run reads the whole item once; a lone write, the coupon's rows.
  q.Liga_Entero(4, usa_cache_ ? 0 : iNro_Cupon);
  q.Abre();
  QHash<int, QVector<TFila_Existente>> filas;
  while (q.Siguiente()) {
    TFila_Existente f;
    f.iNro_Cupon = static_cast<int>(Valor_Entero(q.Valor(0)));
    f.sFolio = q.Texto(1);
    f.dFecha_Mov = q.Fecha(2);
    f.dFecha_Pago = q.Fecha(3);
    f.fMonto_UM_Movimiento = Valor_Numero(q.Valor(4));
    f.fMonto_UM_Pagado = Valor_Numero(q.Valor(5));
    f.fMonto_MC_Pagado = Valor_Numero(q.Valor(6));
    f.bLiquidado = Vencimiento_Liquidado(q.Texto(7), q.Texto(8), Valor_Entero(q.Valor(9)) != 0);
    // True only if both columns are NULL; an empty text does not count. Reescribe_Vencimiento
    // relies on this to choose between clearing the columns and requiring them to be NULL.
    f.bSin_Banco = q.Valor(7).isNull() && q.Valor(8).isNull();
    f.sCartera = q.Texto(10);
    f.sTipo_Movimiento = q.Texto(11);
    // A NULL column leaves the text null, not merely empty. The rewrite treats a null as a change,
    // and the payment columns must go back as NULL if they came as NULL.
    if (!q.Valor(12).isNull()) f.sNemotecnico = q.Texto(12);
    if (!q.Valor(13).isNull()) f.sMoneda_Pagado = q.Texto(13);
    if (!q.Valor(14).isNull()) f.sOrigen_Pago = q.Texto(14);
    filas[f.iNro_Cupon].push_back(f);
  }
  // The coupon's rows are copied out first, because the map is moved into the cache just below.
  const QVector<TFila_Existente> del_cupon = filas.value(iNro_Cupon);
  if (usa_cache_) {
    clave_item_ = {sEmpresa, sTransaccion_Omd, sFolio_Omd, iItem, true};
    filas_item_ = std::move(filas);
  }
  return del_cupon;
}

// Only a run can lose its transaction in this sense: outside one, Graba_Vencimiento reports the
// error itself and does not pass it on.
bool TCalculo_Vencimientos::Corrida_Perdida() const {
  return usa_cache_ && dmBaseDatos && dmBaseDatos->Transaccion_Perdida();
}

void TCalculo_Vencimientos::Sentencias_Directas(bool bDirectas) {
  // The statements the writer executes are switched together at the start and the end of a run. A
  // new one has to be added here to follow them.
  for (TSentencia_Lote* q : {&Qry_Filas_Vencimiento, &Qry_Borra_Vencimiento, &Qry_Inserta_Vencimiento.q,
                             &Qry_Marca_Punto, &Qry_Libera_Punto, &Qry_Vuelve_A_Punto})
    q->Directa(bDirectas);
  for (TSentencia_Fila& s : Qry_Reescribe) s.q.Directa(bDirectas);
}

void TCalculo_Vencimientos::Ejecuta_Punto(TSentencia_Lote& q, const QString& sentencia) {
  // An empty text means that the dialect has no statement for this step, so there is nothing to
  // execute. The text is set on first use and kept for later coupons.
  if (sentencia.isEmpty()) return;
  if (q.Vacia()) q.Texto(sentencia);
  q.Ejecuta();
}

TBloque_Folios& TCalculo_Vencimientos::Bloque(const QString& sEmpresa) {
  // Consecutive coupons are usually of one company, so the last block is tried before the map.
  // bloque_ points into bloques_ and is set again after each lookup, since an insertion may move
  // the elements.
  if (bloque_ && sEmpresa == bloque_empresa_) return *bloque_;
  auto it = bloques_.find(sEmpresa);
  if (it == bloques_.end())
    it = bloques_.insert(sEmpresa, TBloque_Folios(sEmpresa, QStringLiteral(" "), QStringLiteral("VCTO"),
                                                  QStringLiteral("I"), kFolios_Por_Bloque));
  bloque_ = &*it;
  bloque_empresa_ = sEmpresa;
  return *bloque_;
}

void TCalculo_Vencimientos::Olvida_Bloques() {
  // The pointer must go with the map it leads into; left behind, it would be followed by the next
  // call to Bloque.
  bloques_.clear();
  bloque_ = nullptr;
}

bool TCalculo_Vencimientos::Folio_Del_Bloque(const QString& sEmpresa, TFecha dFecha, qint64& iFolio) {
  return Bloque(sEmpresa).Siguiente(dFecha, iFolio);
}

void TCalculo_Vencimientos::Devuelve_Bloques() {
  // Once returned, a block may not hand out more folios, so the map is emptied as well and the
  // next batch starts with new blocks.
  for (auto it = bloques_.begin(); it != bloques_.end(); ++it) it->Devuelve();
  Olvida_Bloques();
}

namespace {
// The names of a coupon row's values, in the order of TFila_Vencimiento::Campo.
constexpr const char* kCampos_Fila[] = {"EMPRESA",
                                        "FOLIO_INTERNO",
                                        "TIPO_MOVIMIENTO",
                                        "CARTERA",
                                        "MONEDA_CARTERA",
                                        "FECHA_MOV",
                                        "INTERESES_UM",
                                        "AMORTIZACION_UM",
                                        "SALDO_INSOLUTO",
                                        "VALOR_NOMINAL",
                                        "MONTO_UM_MOVIMIENTO",
                                        "MONTO_MC_MOVIMIENTO",
                                        "DIF_VENCIMIENTO_UM",
                                        "DIF_VENCIMIENTO_MC",
                                        "NEMOTECNICO",
                                        "TRANSACCION_OMD",
                                        "FOLIO_INTERNO_OMD",
                                        "ITEM_OMD",
                                        "NRO_CUPON",
                                        "FECHA_PAGO",
                                        "MONTO_UM_PAGADO",
                                        "MONTO_MC_PAGADO",
                                        "MONEDA_MC_PAGADO",
                                        "ORIGEN_PAGO"};
}  // namespace

// Finds where each field of a row is bound in this particular SQL, so that Ejecuta_Fila can serve
// the insert and the rewrites although their parameters come in different orders. Each of the
// listed names has to occur in the text. The rewrite spells :Moneda_MC_Pagado where the list has
// capitals, so this relies on Indice ignoring case.
void TCalculo_Vencimientos::Prepara_Sentencia_Fila(TSentencia_Fila& s, const QString& sql) {
  static_assert(std::size(kCampos_Fila) == TFila_Vencimiento::kNro_Campos);
  s.q.Texto(sql);
  for (int c = 0; c < TFila_Vencimiento::kNro_Campos; ++c) s.pos[c] = s.q.Indice(QLatin1String(kCampos_Fila[c]));
}

// Binds the whole row and returns the number of rows affected, which the rewrite uses to learn
// whether its conditions held. The statement must have gone through Prepara_Sentencia_Fila first.
int TCalculo_Vencimientos::Ejecuta_Fila(TSentencia_Fila& s, const TFila_Vencimiento& f) {
  using C = TFila_Vencimiento;
  TSentencia_Lote& q = s.q;
  const auto& p = s.pos;
  q.Liga_Texto(p[C::Empresa], f.sEmpresa);
  q.Liga_Texto(p[C::Folio], f.sFolio);
  q.Liga_Texto(p[C::Tipo_Movimiento], f.sTipo_Movimiento);
  q.Liga_Texto(p[C::Cartera], f.sCartera);
  q.Liga_Texto(p[C::Moneda], f.sMoneda);
  q.Liga_Fecha(p[C::Fecha_Mov], f.D);
  q.Liga_Numero(p[C::Intereses], f.fIntereses);
  q.Liga_Numero(p[C::Amortizacion], f.fAmortizacion);
  q.Liga_Numero(p[C::Saldo_Insoluto], f.fSaldo_Insoluto);
  q.Liga_Numero(p[C::Valor_Nominal], f.fValor_Nominal);
  q.Liga_Numero(p[C::Monto_UM], f.fMonto_UM);
  q.Liga_Numero(p[C::Monto_MC], f.fMonto_MC);
  q.Liga_Numero(p[C::Dif_UM], f.fDif_UM);
  q.Liga_Numero(p[C::Dif_MC], f.fDif_MC);
  q.Liga_Texto(p[C::Nemotecnico], f.sNemotecnico);
  q.Liga_Texto(p[C::Transaccion_Omd], f.sTransaccion_Omd);
  q.Liga_Numero(p[C::Folio_Omd], f.fFolio_Omd);
  // Rounded as in Filas_Cupon and in the delete, so that the three address the same item.
  q.Liga_Entero(p[C::Item_Omd], std::llround(f.fItem_Omd));
  q.Liga_Entero(p[C::Nro_Cupon], f.iNro_Cupon);
  if (f.dFecha_Pago.Es_Nula())
    q.Liga_Nulo(p[C::Fecha_Pago]);
  else
    q.Liga_Fecha(p[C::Fecha_Pago], f.dFecha_Pago);
  q.Liga_Numero(p[C::Pagado_UM], f.fPagado_UM);
  q.Liga_Numero(p[C::Pagado_MC], f.fPagado_MC);
  // A null text becomes SQL NULL and an empty one stays text. The difference matters for an unpaid
  // row, whose currency and origin must be NULL.
  for (auto [c, v] : {std::pair{C::Moneda_Pagado, &f.sMoneda_Pagado}, {C::Origen_Pago, &f.sOrigen_Pago}})
    if (v->isNull())
      q.Liga_Nulo(p[c]);
    else
      q.Liga_Texto(p[c], *v);
  return q.Ejecuta();
}

// The text is built on first use and then reused with new values. FECHA_MOV is named twice,
// because the issue date of the payment takes the due date. Columnas_Insercion_Pago and
// Valores_Insercion_Pago must list their parts in the same order.
void TCalculo_Vencimientos::Inserta_Vencimiento(const TFila_Vencimiento& f) {
  if (Qry_Inserta_Vencimiento.q.Vacia())
    Prepara_Sentencia_Fila(
        Qry_Inserta_Vencimiento,
        QStringLiteral("INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO,\n"
                       "  CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO,\n"
                       "  VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM,\n"
                       "  DIF_VENCIMIENTO_MC, NEMOTECNICO, FECHA_EMISION_PAGO, TRANSACCION_OMD,\n"
                       "  FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO,\n  ") +
            Columnas_Insercion_Pago() +
            QStringLiteral(")\n"
                           "VALUES (:EMPRESA, 'VCTO', :FOLIO_INTERNO, :TIPO_MOVIMIENTO, :CARTERA, :MONEDA_CARTERA,\n"
                           "  :FECHA_MOV, :INTERESES_UM, :AMORTIZACION_UM, :SALDO_INSOLUTO, :VALOR_NOMINAL,\n"
                           "  :MONTO_UM_MOVIMIENTO, :MONTO_MC_MOVIMIENTO, :DIF_VENCIMIENTO_UM, :DIF_VENCIMIENTO_MC,\n"
                           "  :NEMOTECNICO, :FECHA_MOV, :TRANSACCION_OMD, :FOLIO_INTERNO_OMD, :ITEM_OMD, :NRO_CUPON,\n"
                           "  :FECHA_PAGO, :MONTO_UM_PAGADO, :MONTO_MC_PAGADO,\n  ") +
            Valores_Insercion_Pago() + QStringLiteral(")"));
  Ejecuta_Fila(Qry_Inserta_Vencimiento, f);
}

// Replaces the coupon's single row with one UPDATE, which spares a delete, an insert and a
// savepoint. The statement depends on which indexed columns change: unchanged ones are left out of
// the SET, so their indexes need no work, and appear as conditions instead. Either way each
// parameter occurs in the text, as Prepara_Sentencia_Fila requires.
void TCalculo_Vencimientos::Reescribe_Vencimiento(const TFila_Vencimiento& f, const TFila_Existente& anterior) {
  const TDialectoSQL& d = Dialecto();
  const QString kClave = QStringLiteral(
      "WHERE Empresa = :EMPRESA AND Transaccion = 'VCTO' AND TRANSACCION_OMD = :TRANSACCION_OMD\n"
      "  AND FOLIO_INTERNO_OMD = :FOLIO_INTERNO_OMD AND ITEM_OMD = :ITEM_OMD AND NRO_CUPON = :NRO_CUPON");
  // The columns an index holds (the folio aside, new on every rewrite), in the order of the bits
  // of a form: each is written where its value changes and asked of the row where it does not (a
  // NULL on either side counts as a change); the bank and account are cleared, or asked to be
  // NULL. No index serves those conditions: the key drives the statement.
  static constexpr const char* kIndexadas[] = {
      "TIPO_MOVIMIENTO", "CARTERA", "FECHA_MOV", "NEMOTECNICO", "FECHA_PAGO", "MONTO_UM_MOVIMIENTO", "MONTO_MC_PAGADO"};
  // Seven indexed columns take bits 0 to 6 and the bank takes bit 7, value 128. That makes 256
  // forms, the size of Qry_Reescribe, and 255 is the form that writes everything.
  constexpr unsigned kBanco = 1u << std::size(kIndexadas);
  static_assert(kBanco * 2 == std::tuple_size_v<decltype(Qry_Reescribe)>);
  const TFila_Existente& a = anterior;
  // A NULL cannot satisfy the "column = value" condition used for unchanged columns, so it has to
  // be counted as a change even when both sides are NULL.
  const auto cambia = [](const QString& x, const QString& y) { return x.isNull() || y.isNull() || x != y; };
  const auto cambia_fecha = [](TFecha x, TFecha y) { return x.Es_Nula() || y.Es_Nula() || x != y; };
  const bool cambios[] = {cambia(a.sTipo_Movimiento, f.sTipo_Movimiento),
                          cambia(a.sCartera, f.sCartera),
                          cambia_fecha(a.dFecha_Mov, f.D),
                          cambia(a.sNemotecnico, f.sNemotecnico),
                          cambia_fecha(a.dFecha_Pago, f.dFecha_Pago),
                          a.fMonto_UM_Movimiento != f.fMonto_UM,
                          a.fMonto_MC_Pagado != f.fPagado_MC};
  static_assert(std::size(cambios) == std::size(kIndexadas));
  // Example: if only the amount due and the paid MC differ, bits 5 and 6 are set, 32 + 64 = 96. If
  // the row also had a bank or account, 128 is added and the form is 224.
  unsigned forma = a.bSin_Banco ? 0 : kBanco;
  for (unsigned c = 0; c < std::size(kIndexadas); ++c)
    if (cambios[c]) forma |= 1u << c;
  // The form that writes every indexed column asks nothing of the row: a row that no longer holds
  // what was read of it is written whole by it. The bank and account of a row that is replaced
  // are empty, and the insert leaves them NULL.
  constexpr unsigned kEntera = kBanco * 2 - 1;
  // Each form's statement is built the first time it is needed and kept, so repeated rewrites with
  // the same pattern only bind values.
  const auto sentencia = [&](unsigned bits) -> TSentencia_Fila& {
    TSentencia_Fila& s = Qry_Reescribe[bits];
    if (!s.q.Vacia()) return s;
    QString sql = d.Actualiza_Fila(QStringLiteral("KX_TES_EGRING")) + QStringLiteral(" SET ") + Marca_Escritor_Pago() +
                  QStringLiteral(
                      "FOLIO_INTERNO = :FOLIO_INTERNO, MONEDA_CARTERA = :MONEDA_CARTERA,\n"
                      "  INTERESES_UM = :INTERESES_UM, AMORTIZACION_UM = :AMORTIZACION_UM,\n"
                      "  SALDO_INSOLUTO = :SALDO_INSOLUTO, VALOR_NOMINAL = :VALOR_NOMINAL,\n"
                      "  MONTO_MC_MOVIMIENTO = :MONTO_MC_MOVIMIENTO,\n"
                      "  DIF_VENCIMIENTO_UM = :DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC = :DIF_VENCIMIENTO_MC,\n"
                      "  FECHA_EMISION_PAGO = :FECHA_MOV, MONTO_UM_PAGADO = :MONTO_UM_PAGADO,\n"
                      "  MONEDA_MC_PAGADO = :Moneda_MC_Pagado, ORIGEN_PAGO = :Origen_Pago");
    QString condiciones;
    for (unsigned c = 0; c < std::size(kIndexadas); ++c) {
      const QLatin1String col(kIndexadas[c]);
      if (bits & (1u << c))
        sql += QStringLiteral(", ") + col + QStringLiteral(" = :") + col;
      else
        condiciones += QStringLiteral("\n  AND ") + d.Sin_Indice(col) + QStringLiteral(" = :") + col;
    }
    if (bits & kBanco)
      sql += QStringLiteral(", CODIGO_BANCO = NULL, CUENTA_BANCO = NULL");
    else
      for (const char* c : {"CODIGO_BANCO", "CUENTA_BANCO"})
        condiciones += QStringLiteral("\n  AND ") + d.Sin_Indice(QLatin1String(c)) + QStringLiteral(" IS NULL");
    Prepara_Sentencia_Fila(s, sql + QLatin1Char('\n') + kClave + condiciones);
    return s;
  };
  // No row affected means that the row no longer holds what was read from it. The full form is
  // then tried, whose only condition is the key. Anything but exactly one row is an error, because
  // the coupon would be missing or stored more than once.
  int n = Ejecuta_Fila(sentencia(forma), f);
  if (n == 0 && forma != kEntera) n = Ejecuta_Fila(sentencia(kEntera), f);
  if (n != 1) throw EErrorBaseDatos(QStringLiteral("El vencimiento a reescribir no está en KX_TES_EGRING"));
}

// Stores one coupon, deciding in this order: keep a row with a real payment difference, keep a
// settled one, refuse a closed period, carry over the earlier payment, check the money rule, take
// a folio, write. A kept row returns with bOk true; a refusal returns bOk false and its reason in
// sMensaje, which the caller records. It also works outside a run, with a transaction of its own
// and no caches.
void TCalculo_Vencimientos::Graba_Vencimiento(const QString& sEmpresa, const QString& sCartera,
                                              const QString& sTransaccion_Omd, const QString& sFolio_Omd,
                                              double fItem_Omd, TFecha dFecha_Vcto, TFecha /*dFecha_Vcto_2*/,
                                              const QString& sTipo_Movimiento, const QString& sMoneda,
                                              const QString& sNemotecnico, double fIntereses, double fAmortizacion,
                                              double fSaldo_Insoluto, double fValor_Nominal, double fMonto_UM,
                                              double fMonto_MC, double fDif_UM, double fDif_MC, qint32 iNro_Cupon,
                                              bool& bOk, QString& sTitulo, QString& sMensaje) {
  bOk = true;
  sTitulo = kTitulo_Registro;
  const TFecha D = dFecha_Vcto.Solo_Fecha();
  const double fFolio_Omd = sFolio_Omd.trimmed().toDouble();
  QString sFolio;
  // Reads sFolio when it is called, not here: an error before a folio was obtained gives a message
  // with an empty folio.
  const auto error_insercion = [&] {
    return QStringLiteral("ERROR AL INSERTAR FOLIO :") + sFolio + QStringLiteral(" MOVIMIENTO :") + sTipo_Movimiento +
           QStringLiteral(" TABLA KX_TES_EGRING( Mov.Caja )");
  };
  const TDialectoSQL& d = Dialecto();
  bool punto = false;
  bool bAnotado = false;  // the coupon is in the list of the batch's coupons
  // Called outside a run, its own transaction has ended when the boxes show.
  struct TAl_Salir {
    // Declared before the try, it is destroyed after the transaction inside it, so the deferred
    // boxes are shown on each way out, the early returns included.
    TCalculo_Vencimientos* c;
    ~TAl_Salir() { c->Muestra_Errores_SQL(); }
  } al_salir{this};
  try {
    TTransaccion transaccion;
    const QVector<TFila_Existente> filas = Filas_Cupon(sEmpresa, sTransaccion_Omd, sFolio_Omd, fItem_Omd, iNro_Cupon);
    // A row of the same due date that records what really happened stays.
    for (const TFila_Existente& f : filas) {
      const TPago_Egring pago{f.dFecha_Mov, f.dFecha_Pago, f.fMonto_UM_Movimiento, f.fMonto_UM_Pagado,
                              f.fMonto_MC_Pagado};
      if (f.dFecha_Mov.Solo_Fecha() == D && Con_Diferencia(pago)) return;
    }
    // A settled row is never replaced: a settlement names it by its folio.
    for (const TFila_Existente& f : filas) {
      if (!f.bLiquidado) continue;
      // If the recalculation agrees with the settled row, nothing is said. If it was settled at
      // 100 for the same day and 101 comes out now, the row stays at 100 and the difference goes
      // to the error list.
      if (f.dFecha_Mov.Solo_Fecha() != D || f.fMonto_UM_Movimiento != fMonto_UM)
        Registra_Error(kTitulo_Registro, QStringLiteral("Vencimiento liquidado o pagado, no se recalcula. Folio: ") +
                                             f.sFolio.trimmed() + QStringLiteral(" Cupón: ") +
                                             QString::number(iNro_Cupon));
      return;
    }
    // Nothing is written on or before a treasury close.
    const TFecha dCierre = Limite_Cierre(sEmpresa, sCartera);
    if (!dCierre.Es_Nula()) {
      // The dates of the existing rows count as well as the new one. With a close of 31 March, a
      // coupon stored on 30 March cannot be moved to 1 April, since that would take a row out of
      // the closed period.
      bool bCerrado = D <= dCierre;
      for (const TFila_Existente& f : filas) bCerrado = bCerrado || f.dFecha_Mov.Solo_Fecha() <= dCierre;
      if (bCerrado) {
        bOk = false;
        sMensaje = QStringLiteral("Cierre Contable detectado a fecha: ") + dCierre.Texto() +
                   QStringLiteral(", avisar al administrador del sistema ");
        return;
      }
    }

    // A new row is paid as due, in the flow's MC currency. A row whose due date moved carries its
    // payment over: paid as due, it stays so at the new amounts; any other keeps its own payment
    // date and amounts, with their currency and writer (unpaid stays unpaid).
    TEscritura_Pago escritura;
    TPago_Flujo& pago = escritura.pago;
    pago.sEmpresa = sEmpresa;
    pago.sMoneda_Flujo = sMoneda;
    pago.dFecha_Mov = D;
    pago.dFecha_Pago = D;
    pago.fUM = fMonto_UM;
    pago.fMC = fMonto_MC;
    escritura.autor = TAutor_Pago::Vencimiento;
    QString sMoneda_Pagado = sMoneda.trimmed(), sOrigen_Pago = Codigo_Autor(TAutor_Pago::Vencimiento);
    TOrigen_Pagado origen = TOrigen_Pagado::Propio;
    if (!filas.isEmpty()) {
      // The rows come ordered by date, so if the coupon has several, the earliest one decides
      // which payment is carried over.
      const TFila_Existente& f = filas.front();
      const TPago_Egring anterior{f.dFecha_Mov, f.dFecha_Pago, f.fMonto_UM_Movimiento, f.fMonto_UM_Pagado,
                                  f.fMonto_MC_Pagado};
      if (!Pagado_Al_Vencimiento(anterior)) {
        pago.dFecha_Pago = f.dFecha_Pago;
        pago.fUM = f.fMonto_UM_Pagado;
        pago.fMC = f.fMonto_MC_Pagado;
        sMoneda_Pagado = f.sMoneda_Pagado;
        sOrigen_Pago = f.sOrigen_Pago;
        // The amounts are those stored, not newly made, so the origin is Leido and the currency
        // may be unknown (null).
        origen = TOrigen_Pagado::Leido;
      }
    }
    // The stamp is taken after the final date and amounts are set. A carried payment then matches
    // its own base exactly, and a new one is stamped as the flow's own amounts.
    Sella_Pagado(pago, origen, sMoneda_Pagado);
    // With nothing paid there is no currency or origin to name; the null texts are bound as SQL
    // NULL.
    if (!escritura.Paga()) {
      sMoneda_Pagado = QString();
      sOrigen_Pago = QString();
    }
    // The money rule, before a folio is taken: a row that does not hold it is not written.
    if (const QString sMotivo = Revisa_Escritura(escritura, monedas_); !sMotivo.isEmpty()) {
      bOk = false;
      sMensaje = QStringLiteral("No se grabó el vencimiento, Folio OMD: ") + sFolio_Omd.trimmed() +
                 QStringLiteral(" Cupón: ") + QString::number(iNro_Cupon) + QStringLiteral(", ") + sMotivo;
      return;
    }

    // Folio, delete and insert stand or fall together. A folio of the run's block is only used
    // once its row is written, so a lone insert needs no savepoint, and neither does the one
    // row of a coupon rewritten in place (new folio and contents, one statement).
    const TFecha dFecha_Folio = dfecha_hora_Servidor.Es_Nula() ? TFecha::Hoy() : dfecha_hora_Servidor.Solo_Fecha();
    qint64 iFolio = 0;
    // Outside a run the block is not consulted. If the block has no folio to give, the counter is
    // asked further down.
    const bool bDel_Bloque = usa_cache_ && Folio_Del_Bloque(sEmpresa, dFecha_Folio, iFolio);
    // With a folio from the block, no existing row means an insert, one means a rewrite in place,
    // and two or more mean delete and insert under a savepoint. With a folio from the counter the
    // savepoint is set in each case, and existing rows are deleted first.
    const bool bEn_Sitio = bDel_Bloque && filas.size() == 1;
    if (!bDel_Bloque || filas.size() > 1) {
      Ejecuta_Punto(Qry_Marca_Punto, d.Marca_Punto(kPunto));
      punto = true;
    }
    bool bFolio = bDel_Bloque;
    QString sMotivo;  // the counter's own refusal, the error row in place of a box
    if (!bDel_Bloque)
      Obtiene_Folio(sEmpresa, QStringLiteral(" "), QStringLiteral("VCTO"), QStringLiteral("I"), dFecha_Folio, iFolio,
                    bFolio, sMotivo);
    if (!bFolio) {
      // This point is reached only when the counter was asked, so the savepoint is set. What the
      // attempt did is undone, and the transaction is confirmed so that the rest of the run can
      // continue.
      Ejecuta_Punto(Qry_Vuelve_A_Punto, d.Vuelve_A_Punto(kPunto));
      Ejecuta_Punto(Qry_Libera_Punto, d.Libera_Punto(kPunto));
      punto = false;
      transaccion.Confirmar();
      sMensaje = QStringLiteral("No existe definición para folio de Vencimientos (VCTO). Para empresa: ") + sEmpresa +
                 QStringLiteral(".");
      Registra_Error(QStringLiteral(" Foliación "), sMotivo.isEmpty() ? sMensaje : sMotivo);
      bOk = false;
      return;
    }
    sFolio = QString::number(iFolio);

    // The values are given by position and must follow the order of the members of
    // TFila_Vencimiento. Several neighbours share a type, so two swapped ones would still compile.
    const TFila_Vencimiento fila{
        sEmpresa,         sCartera,         sTransaccion_Omd, fFolio_Omd, fItem_Omd,      D,
        sTipo_Movimiento, sMoneda,          sNemotecnico,     fIntereses, fAmortizacion,  fSaldo_Insoluto,
        fValor_Nominal,   fMonto_UM,        fMonto_MC,        fDif_UM,    fDif_MC,        iNro_Cupon,
        sFolio,           pago.dFecha_Pago, pago.fUM,         pago.fMC,   sMoneda_Pagado, sOrigen_Pago};
    try {
      if (bEn_Sitio) {
        Reescribe_Vencimiento(fila, filas.front());
      } else if (!filas.isEmpty()) {
        // Removes every row of the coupon, whatever its date, so that just the new one remains.
        TSentencia_Lote& b = Qry_Borra_Vencimiento;
        if (b.Vacia()) {
          b.Texto(
              QStringLiteral("DELETE FROM KX_TES_EGRING WHERE Empresa = :EMPRESA AND Transaccion = 'VCTO'\n"
                             "  AND TRANSACCION_OMD = :TRANSACCION_OMD AND FOLIO_INTERNO_OMD = :FOLIO_INTERNO_OMD\n"
                             "  AND ITEM_OMD = :ITEM_OMD AND NRO_CUPON = :NRO_CUPON"));
          Verifica_Orden(b, {"EMPRESA", "TRANSACCION_OMD", "FOLIO_INTERNO_OMD", "ITEM_OMD", "NRO_CUPON"});
        }
        b.Liga_Texto(0, sEmpresa);
        b.Liga_Texto(1, sTransaccion_Omd);
        b.Liga_Numero(2, fFolio_Omd);
        b.Liga_Entero(3, std::llround(fItem_Omd));
        b.Liga_Entero(4, iNro_Cupon);
        b.Ejecuta();
      }
      if (!bEn_Sitio) Inserta_Vencimiento(fila);
    } catch (const EErrorBaseDatos& e) {
      // With the run's transaction gone there is nothing to return to. The coupon is noted for the
      // error list, and bAnotado stops the outer handler from noting it again.
      if (Corrida_Perdida()) {
        escritos_.push_back({tenencia_, iNro_Cupon, sFolio});
        bAnotado = true;
        throw;
      }
      Avisa_Error_SQL(e);
      // Where no savepoint was set, the coupon's work was a single statement, and its failure left
      // nothing to undo.
      if (punto) {
        Ejecuta_Punto(Qry_Vuelve_A_Punto, d.Vuelve_A_Punto(kPunto));
        Ejecuta_Punto(Qry_Libera_Punto, d.Libera_Punto(kPunto));
        punto = false;
      }
      transaccion.Confirmar();
      bOk = false;
      sMensaje = error_insercion();
      return;
    }
    if (punto) Ejecuta_Punto(Qry_Libera_Punto, d.Libera_Punto(kPunto));
    punto = false;
    if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
    // The block's folio counts as used only now that the row is stored. After a failed coupon it
    // has not been spent.
    if (bDel_Bloque) Bloque(sEmpresa).Usado();
    ++filas_escritas_;
    if (usa_cache_) {
      escritos_.push_back({tenencia_, iNro_Cupon, sFolio});
      // Keeps the item's cached rows equal to the table: if the same coupon comes again in this
      // run, it is compared with this row and not with those just replaced.
      TFila_Existente nueva;
      nueva.iNro_Cupon = iNro_Cupon;
      nueva.sFolio = sFolio;
      nueva.dFecha_Mov = D;
      nueva.dFecha_Pago = fila.dFecha_Pago;
      nueva.fMonto_UM_Movimiento = fMonto_UM;
      nueva.fMonto_UM_Pagado = fila.fPagado_UM;
      nueva.fMonto_MC_Pagado = fila.fPagado_MC;
      nueva.sMoneda_Pagado = fila.sMoneda_Pagado;
      nueva.sOrigen_Pago = fila.sOrigen_Pago;
      nueva.sCartera = sCartera;
      nueva.sTipo_Movimiento = sTipo_Movimiento;
      nueva.sNemotecnico = sNemotecnico;
      // True on both paths: the insert does not name the bank columns, and the rewrite clears them
      // or requires them to be NULL.
      nueva.bSin_Banco = true;
      filas_item_[iNro_Cupon] = {nueva};
    }
  } catch (const EErrorBaseDatos& e) {
    // The run's transaction is gone: the run ends there and tells why, once.
    if (Corrida_Perdida()) {
      // The run's error list needs the coupon that was being written as well as those before it.
      // Here its folio may still be empty.
      if (!bAnotado) escritos_.push_back({tenencia_, iNro_Cupon, sFolio});
      throw;
    }
    Avisa_Error_SQL(e);
    // Inside the run's transaction the coupon's work is undone to its savepoint.
    if (punto && dmBaseDatos && dmBaseDatos->En_Transaccion() && !dmBaseDatos->Transaccion_Perdida()) {
      // A failure while undoing is not reported: the box for the first error, the one that
      // explains the coupon, is already queued or shown.
      try {
        Ejecuta_Punto(Qry_Vuelve_A_Punto, d.Vuelve_A_Punto(kPunto));
        Ejecuta_Punto(Qry_Libera_Punto, d.Libera_Punto(kPunto));
      } catch (const EErrorBaseDatos&) {
      }
    }
    bOk = false;
    sMensaje = error_insercion();
  }
}

// ---------------------------------------------------------------------------------------------
// The error list

void TCalculo_Vencimientos::Avisa_Error_SQL(const EErrorBaseDatos& e) {
  // A box runs the message loop, which must not happen with a transaction open, so the error is
  // copied and kept until Muestra_Errores_SQL can show it.
  if (dmBaseDatos && dmBaseDatos->En_Transaccion())
    errores_sql_.push_back(e);
  else
    Muestra_Error_SQL(e);
}

void TCalculo_Vencimientos::Muestra_Errores_SQL() {
  if (errores_sql_.empty() || (dmBaseDatos && dmBaseDatos->En_Transaccion())) return;
  std::vector<EErrorBaseDatos> errores;
  // The list is emptied before the first box, so a call made while that box is open does not show
  // the same errors again.
  errores.swap(errores_sql_);
  for (const EErrorBaseDatos& e : errores) Muestra_Error_SQL(e);
}

void TCalculo_Vencimientos::Registra_Error(const QString& sTitulo, const QString& sMensaje) {
  TError_Vencimiento e;
  e.Error = sMensaje;
  // Without a current holding the row is still added, with its identifying fields left blank.
  if (tenencia_) {
    e.Nemotecnico = tenencia_->Nemotecnico;
    e.Emisor = tenencia_->Emisor;
    e.Instrumento = tenencia_->Instrumento;
    e.Serie = tenencia_->Serie;
  }
  e.Modulo = sTitulo;
  e.Modulo_Error = sTitulo + QStringLiteral(" : ") + sMensaje;
  // The newest error goes to the front, so the list reads from the latest to the earliest.
  errores_.push_front(std::move(e));
}

void TCalculo_Vencimientos::Llena_Errores(TTablaMemoria& T) const { Llena_Errores_Proceso(T, errores_); }
