// Descriptors of fixed-income series and the exchange-variation exceptions.
#include "Descriptores.h"

#include <QSet>
#include <QStringList>
#include <cmath>
#include <utility>

#include "Carga_Cache.h"
#include "Consulta.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Error_Base_Datos.h"
#include "Parametros_Proceso.h"
#include "Valores.h"

// Looks up the descriptor of a fixed-income series, and the exchange-variation exceptions that
// apply to it, in shared in-memory tables and in the database. A descriptor reader tries the cache
// first when it is loaded and goes to the database on a miss; both paths copy the row into a local
// record, add the derived flags, adjust the effective rate, and only then replace the caller's
// record. The exception lookups load their table on first use, while the descriptor cache has to
// be filled beforehand through its own load function. Cached lookups go through indexes built by
// the Indexa methods, which depend on the row order set by the load statements.
TReg_Descriptores Reg_Descriptores;
TReg_Excepcion_Cambiaria Reg_Excepcion_Cambiaria;
TReg_VarCamb_Operacion Reg_VarCamb_Operacion;

namespace {

const QString kTitulo = QStringLiteral("Lectura de Descriptor");
// Row limit handed to the cache loader in Carga_Descriptores_Mem.
constexpr int kMax_Descriptores = 1000001;

// The lines of a database reader's statement; the reader binds and opens it.
void Abre(TQuery& q, const QStringList& lineas) {
  for (const QString& l : lineas) q.SQL.Add(l);
}

// Turns a database error into the title, message and flag of the readers. The descriptor record is
// not a parameter because the readers work on a local copy, so the caller's record stays as it
// was.
void Falla_Base(const EErrorBaseDatos& e, QString& sTitulo, QString& sMensaje, bool& bOk) {
  sTitulo = kTitulo;
  sMensaje = e.Mensaje();
  bOk = false;
}

// The first row of the query into the record: every field with a column of its name.
void Copia_Fila(const TQuery& q, TReg_descriptor& d, bool bFecha_Vig) {
  auto T = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
  auto N = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsFloat(); };
  auto D = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsDateTime(); };
  d.CODIGO_EMISOR = T("CODIGO_EMISOR");
  d.CODIGO_INSTRUMENTO = T("CODIGO_INSTRUMENTO");
  d.SERIE = T("SERIE");
  // An undated read leaves the caller's FECHA_VIG in place, since no particular version was asked
  // for.
  if (bFecha_Vig) d.FECHA_VIG = D("FECHA_VIG");
  d.SERIE_BOLSA = T("SERIE_BOLSA");
  d.FECHA_EMISION = D("FECHA_EMISION");
  d.TASA_EMISION = N("TASA_EMISION");
  d.TASA_EFECTIVA = N("TASA_EFECTIVA");
  d.TASA_VALOR_PAR = T("TASA_VALOR_PAR");
  d.TASA_VALOR_PTE = T("TASA_VALOR_PTE");
  d.UNIDAD_MON = T("UNIDAD_MON");
  d.PLAZO_EN_ANOS = N("PLAZO_EN_ANOS");
  d.TIPO_AMORTIZAC = T("TIPO_AMORTIZAC");
  d.NRO_CUPONES = N("NRO_CUPONES");
  d.PERIODO_PAGO = N("PERIODO_PAGO");
  d.TIPO_VENCIMIENTO = T("TIPO_VENCIMIENTO");
  d.DIA_VENCIMIENTO = N("DIA_VENCIMIENTO");
  d.DECIMAL_AJUSTE = N("DECIMAL_AJUSTE");
  d.TIPO_AJUSTE = T("TIPO_AJUSTE");
  d.BASE_ORIGINAL = N("BASE_ORIGINAL");
  d.BASE_CONVERSION = N("BASE_CONVERSION");
  // The current code and its _Old twin start out equal, so a later change to one can be told from
  // the value that was read.
  d.COD_CALC_PAR_D = d.COD_CALC_PAR_D_Old = T("COD_CALC_PAR_D");
  d.COD_CALC_TIR_D = d.COD_CALC_TIR_D_Old = T("COD_CALC_TIR_D");
  d.OPCION_PREPAGO = T("OPCION_PREPAGO");
  d.FECHA_PREPAGO = D("FECHA_PREPAGO");  // null is the zero date
  // The column may be absent from the table, so it is probed first; the cache declares the same
  // field as optional.
  d.PRECIO_PREPAGO = q.FindField(QStringLiteral("PRECIO_PREPAGO")) ? N("PRECIO_PREPAGO") : 0;
  d.TASA_FLOTANTE = T("TASA_FLOTANTE");
  d.TIPO_NOMINALES = T("TIPO_NOMINALES");
  d.FECHAS_SINO = T("FECHAS_SINO");
  d.Tipo_pago = T("TIPO_PAGO");
  d.Periodo_Gracia = N("PERIODO_GRACIA");
  d.fCupones_Cortados = 0;
}

// Cached counterpart of Copia_Fila. The two must fill the same fields: one added to only one of
// them would keep the caller's earlier value on the other path, depending on where the descriptor
// was found.
void Copia_Slot(int i, TReg_descriptor& d, bool bFecha_Vig) {
  const TReg_Descriptores& r = Reg_Descriptores;
  d.CODIGO_EMISOR = r.CODIGO_EMISOR[i];
  d.CODIGO_INSTRUMENTO = r.CODIGO_INSTRUMENTO[i];
  d.SERIE = r.SERIE[i];
  if (bFecha_Vig) d.FECHA_VIG = r.FECHA_VIG[i];
  d.SERIE_BOLSA = r.SERIE_BOLSA[i];
  d.FECHA_EMISION = r.FECHA_EMISION[i];
  d.TASA_EMISION = r.TASA_EMISION[i];
  d.TASA_EFECTIVA = r.TASA_EFECTIVA[i];
  d.TASA_VALOR_PAR = r.TASA_VALOR_PAR[i];
  d.TASA_VALOR_PTE = r.TASA_VALOR_PTE[i];
  d.UNIDAD_MON = r.UNIDAD_MON[i];
  d.PLAZO_EN_ANOS = r.PLAZO_EN_ANOS[i];
  d.TIPO_AMORTIZAC = r.TIPO_AMORTIZAC[i];
  d.NRO_CUPONES = r.NRO_CUPONES[i];
  d.PERIODO_PAGO = r.PERIODO_PAGO[i];
  d.TIPO_VENCIMIENTO = r.TIPO_VENCIMIENTO[i];
  d.DIA_VENCIMIENTO = r.DIA_VENCIMIENTO[i];
  d.DECIMAL_AJUSTE = r.DECIMAL_AJUSTE[i];
  d.TIPO_AJUSTE = r.TIPO_AJUSTE[i];
  d.BASE_ORIGINAL = r.BASE_ORIGINAL[i];
  d.BASE_CONVERSION = r.BASE_CONVERSION[i];
  d.COD_CALC_PAR_D = d.COD_CALC_PAR_D_Old = r.COD_CALC_PAR_D[i];
  d.COD_CALC_TIR_D = d.COD_CALC_TIR_D_Old = r.COD_CALC_TIR_D[i];
  d.OPCION_PREPAGO = r.OPCION_PREPAGO[i];
  d.FECHA_PREPAGO = r.FECHA_PREPAGO[i];
  d.PRECIO_PREPAGO = r.PRECIO_PREPAGO[i];
  d.TASA_FLOTANTE = r.TASA_FLOTANTE[i];
  d.TIPO_NOMINALES = r.TIPO_NOMINALES[i];
  d.FECHAS_SINO = r.FECHAS_SINO[i];
  d.Tipo_pago = r.TIPO_PAGO[i];
  d.Periodo_Gracia = r.PERIODO_GRACIA[i];
  d.fCupones_Cortados = 0;
}

// Expects a statement that names its count Num_Regs and has its parameters already bound, because
// it opens the query itself. No row counts as 0, and the query is closed again before returning.
int Cuenta(TQuery& q) {
  q.Open();
  const int n = q.Eof() ? 0 : q.FieldByName(QStringLiteral("Num_Regs")).AsInteger();
  q.Close();
  return n;
}

// Binds the key shared by the statements here, so each of them has to use exactly the names
// :Emisor, :Instrumento and :Serie.
void Claves(TQuery& q, const QString& sEmisor, const QString& sInstrumento, const QString& sSerie) {
  q.ParamByName(QStringLiteral("Emisor")).AsString(sEmisor);
  q.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
  q.ParamByName(QStringLiteral("Serie")).AsString(sSerie);
}

}  // namespace

QString Sentencia_Flujos_Con_Tasa(bool bFecha_Vig) {
  // The issuer is matched against CODIGO_IDENTIDAD in this table, not CODIGO_EMISOR. Definitions
  // whose TIPO_TASA is blank or null are left out of the count, so 0 means that no flow names a
  // rate type.
  QString s = QStringLiteral(
                  "SELECT COUNT(*) As Num_Regs FROM KX_FIN_DEF_DESFLOT WHERE SERIE = :Serie AND CODIGO_INSTRUMENTO = "
                  ":Instrumento AND CODIGO_IDENTIDAD = :Emisor AND NOT ") +
              Dialecto().Blanco_O_Nulo(QStringLiteral("TIPO_TASA"));
  if (bFecha_Vig) s += QStringLiteral(" AND Fecha_Vig = :Fecha_Vig");
  return s;
}

namespace {

// Floating series: no rate in any of their floating-flow definitions (of the version, when given).
bool Sin_Tasa_En_Flujos(const TReg_descriptor& d, const QString& sEmisor, const QString& sInstrumento,
                        const QString& sSerie, const TFecha* dFecha_Vig) {
  // A series that is not floating answers true without touching the database, so true alone does
  // not show that the series is floating.
  if (d.TASA_FLOTANTE != QLatin1String("S")) return true;
  TQuery q;
  q.SQL.Add(Sentencia_Flujos_Con_Tasa(dFecha_Vig != nullptr));
  // Bound under the same condition that put :Fecha_Vig into the statement; the two must change
  // together.
  if (dFecha_Vig) q.ParamByName(QStringLiteral("Fecha_Vig")).AsDateTime(*dFecha_Vig);
  Claves(q, sEmisor, sInstrumento, sSerie);
  return Cuenta(q) == 0;
}

// Brings the effective rate down to one payment period: with PERIODO_PAGO 6 the divisor is 12 / 6
// = 2, and a rate of 5 becomes 2.5. A period of 0 divides by 1 and leaves the rate alone. It
// changes the record in place, so it must run once per freshly copied descriptor; a second call
// would divide again.
void Divide_Periodos(TReg_descriptor& d) { d.TASA_EFECTIVA /= d.PERIODO_PAGO == 0 ? 1 : 12 / d.PERIODO_PAGO; }

// The periods rule from the database; an error or no row leaves the rate.
void Regla_Periodos(TReg_descriptor& d) {
  // The error is caught here rather than in Lee_Base, whose handler would reject a descriptor that
  // has otherwise been read in full.
  try {
    TQuery q;
    Abre(q, {QStringLiteral("SELECT TASA_DEPENDE_PERIODOS          "),
             QStringLiteral("  FROM KX_FIN_TASA_BASE_VARIABLE      "),
             QStringLiteral(" WHERE COD_TASA_BASE = :COD_TASA_BASE ")});
    q.ParamByName(QStringLiteral("COD_TASA_BASE")).AsString(d.TASA_VALOR_PAR);
    q.Open();
    if (!q.Eof() && q.FieldByName(QStringLiteral("TASA_DEPENDE_PERIODOS")).AsString() == QLatin1String("S"))
      Divide_Periodos(d);
  } catch (const EErrorBaseDatos&) {
  }
}

// Same rule as Regla_Periodos, taken from the cached base-rate table. Title and message are
// locals, so a base rate that is not found neither reaches the caller's message nor fails the
// descriptor; the rate just stays undivided.
void Regla_Periodos_Mem(TReg_descriptor& d) {
  TFecha desde, hasta;
  QString tipo, inicio, termino, depende, segun_ano, titulo, mensaje;
  bool ok = false;
  Obtener_Tasa_Base_Variable_Mem(d.TASA_VALOR_PAR, desde, hasta, tipo, inicio, termino, depende, segun_ano, titulo,
                                 mensaje, ok);
  if (ok && depende == QLatin1String("S")) Divide_Periodos(d);
}

// The cache half: the first slot of the instrument's run that matches.
void Busca_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, const TFecha* dFecha,
               TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje, bool& bOk) {
  // Starts as failed, so every exit before the last step reports a miss.
  bOk = false;
  // "CBR" is looked up as "BR", and the miss message shows the translated code.
  const QString inst = sInstrumento == QLatin1String("CBR") ? QStringLiteral("BR") : sInstrumento;
  const bool br = inst == QLatin1String("BR");
  const TReg_Descriptores& r = Reg_Descriptores;
  // The first row of the instrument's first run with the series (and issuer and date).
  int hallado = -1;
  // With no cache loaded the slot stays -1 and the search ends as a miss. "BR" ignores both issuer
  // and date, so its first row of the series is taken. Other instruments need FECHA_VIG equal to
  // the date asked for, unlike the database reader, which accepts the latest earlier version.
  if (r.CODIGO_INSTRUMENTO.Es_Arreglo())
    hallado = br       ? r.Por_Serie.Busca(inst, sSerie)
              : dFecha ? r.Por_Serie_Emisor_Vigencia.Busca(inst, sSerie, sEmisor, *dFecha)
                       : r.Por_Serie_Emisor.Busca(inst, sSerie, sEmisor);
  if (hallado < 0) {
    sTitulo = kTitulo;
    sMensaje = QStringLiteral("No existe descriptor para: ") + sEmisor + " - " + inst + " - " + sSerie;
    return;
  }
  try {
    // Starting from the caller's record keeps the fields that no reader fills, and working on a
    // copy means an error further down leaves RegDes untouched.
    TReg_descriptor d = RegDes;
    Copia_Slot(hallado, d, dFecha != nullptr);
    TExcepcion_Cambiaria e;
    // The keys come from the row found, not from the arguments, because a "BR" row may belong to
    // another issuer. Coupon 0 is asked for, so a row for coupons 1 to 10 does not set the flag.
    // The details in e are discarded; only the presence of a row matters.
    d.Variacion_Cambiaria =
        dFecha
            ? Excepcion_Cambiaria_Vigente_Mem(r.CODIGO_EMISOR[hallado], r.CODIGO_INSTRUMENTO[hallado], r.SERIE[hallado],
                                              r.FECHA_VIG[hallado], 0, e)
            : Excepcion_Cambiaria_Mem(r.CODIGO_EMISOR[hallado], r.CODIGO_INSTRUMENTO[hallado], r.SERIE[hallado], 0, e);
    // For a floating series this queries the database even on the cached path, so a database error
    // can still fail a descriptor found in memory.
    d.bSin_Tasa_en_Flujos = Sin_Tasa_En_Flujos(d, sEmisor, sInstrumento, sSerie, dFecha);
    // Needs PERIODO_PAGO and TASA_EFECTIVA already copied from the slot. The division touches the
    // local record only, so the cache keeps the undivided rate for the next lookup.
    Regla_Periodos_Mem(d);
    RegDes = std::move(d);
    bOk = true;
  } catch (const EErrorBaseDatos& e) {
    Falla_Base(e, sTitulo, sMensaje, bOk);
  }
}

// The latest calendar day of validity not after the date, among the rows of a table for the series.
QString Ultima_Version(const QString& tabla, const QString& filtro) {
  // Builds a correlated condition: the outer statement must alias its table as "a" and bind
  // :Fecha, and the extra filter must refer to "b". With versions of 10 January and 20 March, a
  // date of 15 February selects the 10 January rows. Time of day is cut from both validity dates,
  // so all rows of the chosen day qualify.
  const TDialectoSQL& dl = Dialecto();
  return QStringLiteral("   AND ") + dl.Trunca_Fecha(QStringLiteral("a.Fecha_Vig")) +
         QStringLiteral(" = (SELECT MAX(") + dl.Trunca_Fecha(QStringLiteral("b.Fecha_Vig")) +
         QStringLiteral(") FROM ") + tabla +
         QStringLiteral(" b WHERE b.Serie = a.Serie AND b.Codigo_Instrumento = a.Codigo_Instrumento") +
         QStringLiteral(" AND b.Codigo_Emisor = a.Codigo_Emisor") + filtro + QStringLiteral(" AND ") +
         dl.Trunca_Fecha(QStringLiteral("b.Fecha_Vig")) + QStringLiteral(" <= :Fecha)");
}

void Lee_Base(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, const TFecha* dFecha,
              TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje, bool& bOk) {
  // Starts as successful, the reverse of Busca_Mem; a missing row or a database error turns it
  // off.
  bOk = true;
  try {
    TQuery q;
    Abre(q, {QStringLiteral("SELECT *  FROM KX_FIN_DESCRIPTOR a WHERE a.Serie              = :Serie   AND "
                            "a.Codigo_Emisor      = :Emisor   AND a.Codigo_Instrumento = :Instrumento")});
    if (dFecha) {
      // The exclusion is applied inside the subquery as well as outside. If the newest version
      // were a 'TIX' row and only the outer condition existed, the maximum would pick that date,
      // the outer condition would drop the row, and an older usable version would not be found.
      const QString tix = QStringLiteral(" AND b.Tasa_Valor_PAR IS NOT NULL AND b.Tasa_Valor_PAR <> 'TIX'");
      q.SQL.Add(QStringLiteral("   AND a.Tasa_Valor_PAR IS NOT NULL AND a.Tasa_Valor_PAR <> 'TIX'"));
      q.SQL.Add(Ultima_Version(QStringLiteral("KX_FIN_DESCRIPTOR"), tix));
      q.ParamByName(QStringLiteral("Fecha")).AsDateTime(*dFecha);
    }
    Claves(q, sEmisor, sInstrumento, sSerie);
    q.Open();
    if (q.Eof()) {
      bOk = false;
      sTitulo = kTitulo;
      sMensaje = QStringLiteral("No existe descriptor para: ") + sEmisor + " - " + sInstrumento + " - " + sSerie;
      if (dFecha) sMensaje += QStringLiteral(" - ") + dFecha->Texto();
      return;
    }
    TReg_descriptor d = RegDes;
    Copia_Fila(q, d, dFecha != nullptr);
    q.Close();
    // Runs for dated reads of a series with a grace period, and compares the coupon count with the
    // rows of the development table in force on that date.
    if (dFecha && d.Periodo_Gracia != 0) {
      TQuery g;
      Abre(g, {QStringLiteral("SELECT COUNT(*) As Num_Regs FROM KX_FIN_DESARR a WHERE a.Serie = :Serie"),
               QStringLiteral("   AND a.Codigo_Instrumento = :Instrumento AND a.Codigo_Emisor = :Emisor"),
               Ultima_Version(QStringLiteral("KX_FIN_DESARR"), {})});
      Claves(g, sEmisor, sInstrumento, sSerie);
      g.ParamByName(QStringLiteral("Fecha")).AsDateTime(*dFecha);
      const int filas = Cuenta(g);
      // The count is replaced only when the rows match the coupons left after the grace periods.
      // With 20 coupons and a grace of 4, 16 rows change NRO_CUPONES to 16, while 18 rows leave it
      // at 20. Rounding is needed because the descriptor's numbers are read as floating point.
      if (filas == std::lround(d.NRO_CUPONES - d.Periodo_Gracia)) d.NRO_CUPONES = filas;
    }
    TQuery c;
    Abre(c,
         {QStringLiteral("SELECT COUNT(*) As Num_Regs FROM KX_FIN_EXCP_VARCAM"),
          QStringLiteral(" WHERE Codigo_Emisor = :Emisor AND Codigo_Instrumento = :Instrumento AND Serie = :Serie")});
    if (dFecha) {
      c.SQL.Add(QStringLiteral("   AND Fecha_Vig   = :Fecha_Vig        "));
      c.ParamByName(QStringLiteral("Fecha_Vig")).AsDateTime(*dFecha);
    }
    Claves(c, sEmisor, sInstrumento, sSerie);
    // One row for the key is enough here; its coupon range is not examined.
    d.Variacion_Cambiaria = Cuenta(c) > 0;
    d.bSin_Tasa_en_Flujos = Sin_Tasa_En_Flujos(d, sEmisor, sInstrumento, sSerie, dFecha);
    // Comes after every step that can reject the descriptor, and its own errors do not get out, so
    // the record is handed over right after it.
    Regla_Periodos(d);
    RegDes = d;
  } catch (const EErrorBaseDatos& e) {
    Falla_Base(e, sTitulo, sMensaje, bOk);
  }
}

}  // namespace

// ---- Descriptors ----

void Lectura_Descriptor_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                            TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje, bool& bOk) {
  // A null date pointer selects the search without a version.
  Busca_Mem(sEmisor, sInstrumento, sSerie, nullptr, RegDes, sTitulo, sMensaje, bOk);
}

void Lectura_Descriptor_Vigente_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                    TFecha dFecha, TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje,
                                    bool& bOk) {
  Busca_Mem(sEmisor, sInstrumento, sSerie, &dFecha, RegDes, sTitulo, sMensaje, bOk);
}

void Lectura_Descriptor(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                        TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje, bool& bOk) {
  // A cache miss is not final: Lee_Base sets the flag anew. After it succeeds, title and message
  // may still hold the text of the cache miss, so callers must go by bOk and not by an empty
  // message.
  if (Reg_Descriptores.CODIGO_INSTRUMENTO.Es_Arreglo()) {
    Lectura_Descriptor_Mem(sEmisor, sInstrumento, sSerie, RegDes, sTitulo, sMensaje, bOk);
    if (bOk) return;
  }
  Lee_Base(sEmisor, sInstrumento, sSerie, nullptr, RegDes, sTitulo, sMensaje, bOk);
}

void Lectura_Descriptor_Vigente(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                TFecha dFecha, TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje,
                                bool& bOk) {
  // The cache matches the validity date exactly, so a date between versions usually ends in the
  // database. With versions of 1 March and 1 June, asking for 15 April misses in memory and
  // Lee_Base returns the March one.
  if (Reg_Descriptores.CODIGO_INSTRUMENTO.Es_Arreglo()) {
    Lectura_Descriptor_Vigente_Mem(sEmisor, sInstrumento, sSerie, dFecha, RegDes, sTitulo, sMensaje, bOk);
    if (bOk) return;
  }
  Lee_Base(sEmisor, sInstrumento, sSerie, &dFecha, RegDes, sTitulo, sMensaje, bOk);
}

void Carga_Descriptores_Mem(TFecha dFecha) {
  TQuery q;
  // The ordering by instrument is required: the indexes cover only the first run of rows of each
  // instrument, so rows scattered through the table would become unreachable. UNION also removes a
  // row that both halves select.
  Abre_Cache(
      q,
      {QStringLiteral(" SELECT DISTINCT a.codigo_instrumento as instrumento, a.*              FROM KX_FIN_DESCRIPTOR "
                      "a   ,kx_fin_nem_rfija b  WHERE b.Codigo_Identidad  = a.codigo_emisor   AND "
                      "b.Codigo_Instrumento = a.codigo_instrumento   AND b.Serie    = a.serie   AND "
                      "(b.fecha_vencimiento >= :Fecha     OR b.emision_implicita = 'S'     OR b.Codigo_Instrumento "
                      "= 'CORA') UNION  SELECT a.codigo_instrumento as instrumento, a.*          FROM "
                      "KX_FIN_DESCRIPTOR a   WHERE a.Serie = 'BR' ORDER BY INSTRUMENTO")},
      &dFecha);
  TOpciones_Carga<TReg_Descriptores> o;
  o.max_filas = kMax_Descriptores;
  Carga_Cache(Reg_Descriptores, q, o);
}

// ---- Exchange-variation exceptions ----

namespace {

// The correction-factor groups of the held instruments whose present-value code is a PAR or TIR
// formula that applies the correction factor: formula, issuer, instrument, index, start and end.
QString Grupos_Formula(const QString& tabla) {
  // The column order is a contract. Carga_Excepcion_Cambiaria_Mem reads these columns by position
  // and sorts by their numbers, and the PAR and TIR halves are joined with UNION, so they must
  // keep the same list.
  return QStringLiteral(
             "SELECT DISTINCT f.Codigo_Formula, b.Emisor, b.Instrumento, f.Mon_Ind_Correccion,"
             " f.Fecha_Desde_Corr, f.Fecha_Hasta_Corr"
             "  FROM KX_TRA_OMD_DET_RF b, KX_FIN_INSTRUM i, ") +
         tabla +
         QStringLiteral(
             " f WHERE i.Cod_Instrumento = b.Instrumento"
             "   AND f.Codigo_Formula = i.Cod_Calc_Pte_Ins"
             "   AND f.Aplica_Factor_Correccion = 'S'");
}

}  // namespace

void Carga_Excepcion_Cambiaria_Mem() {
  TQuery q;
  // Ordering by issuer gives each issuer one unbroken run among the table's rows, which the
  // first-run index relies on. Start and end dates then decide which of an issuer's rows is met
  // first.
  Abre_Cache(q, {QStringLiteral("SELECT * FROM KX_FIN_EXCP_VARCAM ORDER BY Codigo_Emisor, Fecha_Desde, Fecha_Hasta")});
  TQuery g;
  Abre_Cache(g, {Grupos_Formula(QStringLiteral("KX_FIN_FORMULA_PAR")), QStringLiteral(" UNION "),
                 Grupos_Formula(QStringLiteral("KX_FIN_FORMULA_TIR")), QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6")});
  // One row per group after the table's rows: coupon 1 only, the whole readjustment, the
  // formula's index and treatments, no dates and no switches.
  TOpciones_Carga<TReg_Excepcion_Cambiaria> o;
  // Tells the loader how many rows to add beyond those of the table, one per group.
  o.agregadas = g.RecordCount();
  // The callback holds a reference to g, so g must stay alive and open until Carga_Cache returns.
  o.completa = [&g](TReg_Excepcion_Cambiaria& r, int nTabla) {
    for (int k = 0; k < g.RecordCount(); ++k) {
      // Added rows begin right after the table's nTabla rows: with 50 table rows, group 0 goes to
      // slot 50. Being last, they start a new run, so for an issuer already present in the table
      // the lookups without a date do not reach them.
      const int i = nTabla + k;
      // Position 0 holds the formula code, which is not stored, so the fields start at 1. Issuer
      // and instrument are trimmed like the table's own key columns, otherwise padded values would
      // not match a lookup.
      r.Codigo_Emisor[i] = Valor_Texto(g.Valor(k, 1)).trimmed();
      r.Codigo_Instrumento[i] = Valor_Texto(g.Valor(k, 2)).trimmed();
      // The range 1 to 1 means a lookup for coupon 0 does not match these rows, and neither does
      // the second try as coupon 0.
      r.Cupon_Desde[i] = 1;
      r.Cupon_Hasta[i] = 1;
      r.Ptje_Aplica_Reajuste[i] = 100;
      r.COD_MONEDA_IND[i] = Valor_Texto(g.Valor(k, 3));
      r.COD_TRATAM_INICIO[i] = Valor_Texto(g.Valor(k, 4));
      r.COD_TRATAM_TERMINO[i] = Valor_Texto(g.Valor(k, 5));
    }
  };
  Carga_Cache(Reg_Excepcion_Cambiaria, q, o);
}

// Also serves as the condition in the cache's column list that decides whether Fecha_Vig is read
// at all.
bool Excepcion_Con_Fecha_Vig() { return Transaccion_Implica(sempresa_usuario, QStringLiteral("FECHAVIG")); }

namespace {

// Rows of each value's first run: the rows are ordered by that value, and a lookup searches the
// first run of its value only (a value seen again after another is not searched there).
std::vector<bool> Primera_Racha(const TColumna_Texto& c, int n) {
  std::vector<bool> primera(static_cast<size_t>(n < 0 ? 0 : n));
  // Values whose run has ended. For the column A, A, B, A, the change to B records A as finished,
  // so the result is true, true, true, false. A negative n gives an empty result.
  QSet<QString> terminadas;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && c[i] != c[i - 1]) terminadas.insert(c[i - 1]);
    primera[static_cast<size_t>(i)] = !terminadas.contains(c[i]);
  }
  return primera;
}

}  // namespace

void TReg_Descriptores::Indexa(int n) {
  const std::vector<bool> primera = Primera_Racha(CODIGO_INSTRUMENTO, n);
  // Refers to the local vector, so it is valid only while this method runs.
  auto toma = [&primera](int i) { return primera[static_cast<size_t>(i)]; };
  // The tie order must equal the argument order used in Busca: instrument, series, issuer, date.
  // The first three are all text, so swapping two would still compile and simply find nothing or
  // the wrong row.
  Por_Serie.Construye(
      n, [this](int i) { return std::tie(CODIGO_INSTRUMENTO[i], SERIE[i]); }, toma);
  Por_Serie_Emisor.Construye(
      n, [this](int i) { return std::tie(CODIGO_INSTRUMENTO[i], SERIE[i], CODIGO_EMISOR[i]); }, toma);
  Por_Serie_Emisor_Vigencia.Construye(
      n, [this](int i) { return std::tie(CODIGO_INSTRUMENTO[i], SERIE[i], CODIGO_EMISOR[i], FECHA_VIG[i]); }, toma);
}

void TReg_Excepcion_Cambiaria::Indexa(int n) {
  Filas = n;
  // Runs are measured by issuer here, not by instrument as in the descriptor table.
  const std::vector<bool> primera = Primera_Racha(Codigo_Emisor, n);
  auto clave = [this](int i) { return std::tie(Codigo_Emisor[i], Codigo_Instrumento[i], Serie[i]); };
  // Takes in every row, including repeated runs of an issuer, for the lookup by coupon and date;
  // the next index holds only first runs, for the other lookups. Both use the order issuer,
  // instrument, series.
  Por_Clave.Construye(n, clave);
  Por_Clave_Primera_Racha.Construye(n, clave, [&primera](int i) { return primera[static_cast<size_t>(i)]; });
}

namespace {

// Both ends are included: a row from 1 to 10 accepts coupon 10 and rejects coupon 0.
bool En_Rango(int i, double fCupon) {
  const TReg_Excepcion_Cambiaria& r = Reg_Excepcion_Cambiaria;
  return r.Cupon_Desde[i] <= fCupon && r.Cupon_Hasta[i] >= fCupon;
}

// Called once a row has passed all its tests, which is why a failed lookup leaves the caller's
// result unchanged.
void Resultado(int i, TExcepcion_Cambiaria& e) {
  const TReg_Excepcion_Cambiaria& r = Reg_Excepcion_Cambiaria;
  e.Ptje_Aplica_Reajuste = r.Ptje_Aplica_Reajuste[i];
  e.COD_MONEDA_IND = r.COD_MONEDA_IND[i];
  e.COD_TRATAM_INICIO = r.COD_TRATAM_INICIO[i];
  e.COD_TRATAM_TERMINO = r.COD_TRATAM_TERMINO[i];
  e.Fecha_Inicio_Tratam = r.Fecha_Inicio_Tratam[i];
  e.Fecha_Termino_Tratam = r.Fecha_Termino_Tratam[i];
  e.PAGA_REAJUSTE_CAPITAL = r.PAGA_REAJUSTE_CAPITAL[i];
  e.NO_CONSIDERA_EN_INTERES = r.NO_CONSIDERA_EN_INTERES[i];
  e.SOLO_APLICA_EN_VCTOS = r.SOLO_APLICA_EN_VCTOS[i];
  e.NO_CONSIDERA_NEGATIVOS = r.NO_CONSIDERA_NEGATIVOS[i];
}

bool Busca_Emisor(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, const TFecha* dFecha_Vig,
                  double fCupon, TExcepcion_Cambiaria& e) {
  if (!Reg_Excepcion_Cambiaria.Codigo_Emisor.Es_Arreglo()) Carga_Excepcion_Cambiaria_Mem();
  const TReg_Excepcion_Cambiaria& r = Reg_Excepcion_Cambiaria;
  // Tested after the load, since only then is it known whether the column was read. Without it no
  // version can be confirmed, so the answer is no exception rather than a row of unknown version.
  if (dFecha_Vig && !r.Fecha_Vig.Es_Arreglo()) return false;
  // Candidates come in row order and the first that passes wins, so the ordering of the load
  // statement settles overlapping ranges.
  for (const int i : r.Por_Clave_Primera_Racha.Busca(sEmisor, sInstrumento, sSerie)) {
    if (!En_Rango(i, fCupon)) continue;
    if (dFecha_Vig && !(r.Fecha_Vig[i] == *dFecha_Vig)) continue;
    Resultado(i, e);
    return true;
  }
  return false;
}

}  // namespace

bool Excepcion_Cambiaria_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, double fCupon,
                             TExcepcion_Cambiaria& Excepcion) {
  return Busca_Emisor(sEmisor, sInstrumento, sSerie, nullptr, fCupon, Excepcion);
}

bool Excepcion_Cambiaria_Vigente_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                     TFecha dFecha_Vig, double fCupon, TExcepcion_Cambiaria& Excepcion) {
  return Busca_Emisor(sEmisor, sInstrumento, sSerie, &dFecha_Vig, fCupon, Excepcion);
}

bool Excepcion_Cambiaria_Cupon_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                   double fCupon, TFecha dFecha, TExcepcion_Cambiaria& Excepcion) {
  if (!Reg_Excepcion_Cambiaria.Codigo_Emisor.Es_Arreglo()) Carga_Excepcion_Cambiaria_Mem();
  const TReg_Excepcion_Cambiaria& r = Reg_Excepcion_Cambiaria;
  // The rows of the key in row order; a coupon other than 0 not found is tried once as 0.
  const std::vector<int>& filas = r.Por_Clave.Busca(sEmisor, sInstrumento, sSerie);
  // The coupon is the outer loop, so a row for the coupon itself beats a row for coupon 0 wherever
  // they stand. For coupon 5, with a 0 to 0 row first and a 5 to 5 row after it, the second one is
  // returned.
  for (const double cupon : {fCupon, 0.0}) {
    for (const int i : filas) {
      // The period includes both its first and its last day, and a null end date leaves it open.
      if (dFecha < r.Fecha_Desde[i]) continue;
      if (!r.Fecha_Hasta[i].Es_Nula() && r.Fecha_Hasta[i] < dFecha) continue;
      if (!En_Rango(i, cupon)) continue;
      Resultado(i, Excepcion);
      return true;
    }
    // For coupon 0 the second pass would repeat the same search, so it stops here.
    if (fCupon == 0) break;
  }
  return false;
}

void Carga_VarCamb_Operacion_Mem() {
  TQuery q;
  // Keeps just the keys of series with an exception whose start or end treatment refers to
  // 'FECOPERAC' or 'FECCOMP'. DISTINCT reduces several such exceptions of one series to a single
  // row.
  Abre_Cache(
      q, {QStringLiteral("SELECT DISTINCT a.CODIGO_EMISOR, a.CODIGO_INSTRUMENTO, a.SERIE FROM KX_FIN_EXCP_VARCAM a"),
          QStringLiteral(" WHERE a.COD_TRATAM_INICIO IN (SELECT CODIGO_TRATAM FROM KX_SYS_TRATAM WHERE REFERENCIA "
                         "IN ('FECOPERAC', 'FECCOMP'))"),
          QStringLiteral("    OR a.COD_TRATAM_TERMINO IN (SELECT CODIGO_TRATAM FROM KX_SYS_TRATAM WHERE REFERENCIA "
                         "IN ('FECOPERAC', 'FECCOMP'))"),
          QStringLiteral(" ORDER BY a.CODIGO_EMISOR, a.CODIGO_INSTRUMENTO, a.SERIE")});
  Carga_Cache(Reg_VarCamb_Operacion, q);
}

bool Excepcion_VarCam_Operacion_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie) {
  if (!Reg_VarCamb_Operacion.Codigo_Emisor.Es_Arreglo()) Carga_VarCamb_Operacion_Mem();
  // Busca gives a row number, negative when the key is absent; the row itself has nothing more to
  // tell than that it exists.
  return Reg_VarCamb_Operacion.Por_Clave.Busca(sEmisor, sInstrumento, sSerie) >= 0;
}
