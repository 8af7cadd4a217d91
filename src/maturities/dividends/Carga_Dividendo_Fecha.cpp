/*
 * Checks a file of coupon payments against the database and then pays the coupons it names.
 * Validar goes on past bad records, gathers their messages and, when there are none, remembers the
 * file's path, size and SHA-256 with the type and position used. Cargar needs that result still to
 * match, and writes the whole file in one transaction that it gives up at the first refusal. Both
 * passes read the rows through Lee_Filas and judge them through Pagos_Linea, so the same payment
 * rules hold in each. A database failure that is not the line's own ends either pass.
 */
#include "Carga_Dividendo_Fecha.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

#include "Calendario.h"
#include "Cierres.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Falla_Carga.h"
#include "Formato.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"
#include "Rutinas_Texto.h"
#include "Transaccion.h"

namespace {

const QString kCaption_Error = QStringLiteral("ERROR");
const QString kProceso_Cierre = QStringLiteral("TESORE");

void Muestra_Error(const QString& sMensaje) {
  Mensaje_Opciones(sMensaje, kCaption_Error, TTipoDialogo::Error, {TBoton::Aceptar});
}

QString Texto_Cierre(TFecha dCierre) {
  return QStringLiteral("Cierre Contable detectado a fecha: ") + dCierre.Texto() +
         QStringLiteral(", avisar al administrador del sistema ");
}

// The whole file, or nothing when it cannot be opened.
std::optional<QByteArray> Lee_Archivo(const QString& sArchivo) {
  QFile f(sArchivo);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

QString Fin_Registro(const QString& sNemotecnico, int iRegistro) {
  return QStringLiteral(" en el Codigo de Nemotecnico : ") + sNemotecnico +
         QStringLiteral(" al procesar registro Nº ") + QString::number(iRegistro);
}

// The engine's own statement of the rows while a pass runs, released when it ends.
struct TDirecta {
  explicit TDirecta(TSentencia_Lote& s) : s_(s) { s_.Directa(true); }
  ~TDirecta() { s_.Libera(); }
  // A copy would release the same statement a second time.
  TDirecta(const TDirecta&) = delete;
  TDirecta& operator=(const TDirecta&) = delete;
  TSentencia_Lote& s_;
};

// Only the blanks at the end go; those in front still tell two codes apart.
QString Quita_Blancos_Finales(QString s) {
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

// The rows of the key, in the user's company.
void Liga_Clave(TQuery& q, const QString& sNemotecnico, int iCupon) {
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(iCupon);
}

// Shared by the coupon queries and by Lee_Filas, so that they all look at the same rows. Its
// parameter names are bound in Liga_Clave and again in Lee_Filas: a change here must reach both.
const QString kClave = QStringLiteral(
    "WHERE EMPRESA = :Empresa AND TRANSACCION = 'VCTO' AND NEMOTECNICO = :Nemotecnico AND NRO_CUPON = :Cupon");

}  // namespace

// The text is kept before the callback runs, so it is held even when Muestra_Registro is not set.
void TCarga_Dividendo_Fecha::Registro(const QString& s) {
  registro_ = s;
  if (Muestra_Registro) Muestra_Registro(s);
}

// Takes the totals of Validar as well as its errors, so entries in errores_ do not mean a failed
// validation; the bError of Validar decides that.
void TCarga_Dividendo_Fecha::Inserta_Errores(const QString& sModulo, const QString& sTexto) {
  const QString t = Texto_En_Una_Linea(sTexto);
  errores_.append({sModulo, t});
}

bool TCarga_Dividendo_Fecha::Existe_Nemotecnico(const QString& sNemotecnico) {
  try {
    // The SQL is added on the first call alone; later calls just bind a new value. Adding it each
    // time would pile up statements in one query.
    if (Qry_Nemotecnico.SQL.Vacio())
      Qry_Nemotecnico.SQL.Add(
          QStringLiteral("SELECT COUNT(*) AS Cuenta FROM KX_FIN_NEM_RFIJA WHERE Codigo_Nemotecnico = :Nemotecnico"));
    Qry_Nemotecnico.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
    Qry_Nemotecnico.Open();
    const bool hay = Qry_Nemotecnico.FieldByName(QStringLiteral("Cuenta")).AsInteger() > 0;
    Qry_Nemotecnico.Close();
    return hay;
  } catch (const EErrorBaseDatos& e) {
    // A failure that is not the line's own goes up and ends the validation. One of the line itself
    // counts as a code not found, so Validar reports it and moves on.
    if (Es_Falla_Ajena_A_La_Linea(e)) throw;
    return false;
  }
}

bool TCarga_Dividendo_Fecha::Existe_Cupon(const QString& sNemotecnico, int iCupon) {
  try {
    if (Qry_Cupon.SQL.Vacio()) {
      Qry_Cupon.SQL.Add(QStringLiteral("SELECT COUNT(*) AS Cuenta FROM KX_TES_EGRING"));
      Qry_Cupon.SQL.Add(kClave);
    }
    Liga_Clave(Qry_Cupon, sNemotecnico, iCupon);
    Qry_Cupon.Open();
    const bool hay = Qry_Cupon.FieldByName(QStringLiteral("Cuenta")).AsInteger() > 0;
    Qry_Cupon.Close();
    return hay;
  } catch (const EErrorBaseDatos& e) {
    if (Es_Falla_Ajena_A_La_Linea(e)) throw;
    // As in Existe_Nemotecnico, a coupon that could not be looked up is reported as missing, which
    // keeps the load disabled.
    return false;
  }
}

bool TCarga_Dividendo_Fecha::Cupon_No_Pagado(const QString& sNemotecnico, int iCupon) {
  // The load writes every row of the key: one paid row already makes the coupon paid.
  try {
    if (Qry_No_Pagado.SQL.Vacio()) {
      Qry_No_Pagado.SQL.Add(QStringLiteral("SELECT MAX(MONTO_UM_PAGADO) AS Pagado FROM KX_TES_EGRING"));
      Qry_No_Pagado.SQL.Add(kClave);
    }
    Liga_Clave(Qry_No_Pagado, sNemotecnico, iCupon);
    Qry_No_Pagado.Open();
    const double fPagado = Qry_No_Pagado.FieldByName(QStringLiteral("Pagado")).AsFloat();
    Qry_No_Pagado.Close();
    // With rows paid 0 and 35.5 the maximum is 35.5, so the coupon counts as paid although one row
    // is not.
    return fPagado <= 0;
  } catch (const EErrorBaseDatos& e) {
    if (Es_Falla_Ajena_A_La_Linea(e)) throw;
    // False means paid here: a coupon whose state cannot be read is refused, not taken as free.
    return false;
  }
}

bool TCarga_Dividendo_Fecha::valida_Cupon_Fecha(const QString& sNemotecnico, int iCupon, TFecha dVencimiento) {
  // Every row of the key must be due in the month of the date; without rows the stored date is
  // the zero date.
  try {
    if (Qry_Cupon_Fecha.SQL.Vacio()) {
      Qry_Cupon_Fecha.SQL.Add(
          QStringLiteral("SELECT MIN(FECHA_MOV) AS Desde, MAX(FECHA_MOV) AS Hasta FROM KX_TES_EGRING"));
      Qry_Cupon_Fecha.SQL.Add(kClave);
    }
    Liga_Clave(Qry_Cupon_Fecha, sNemotecnico, iCupon);
    Qry_Cupon_Fecha.Open();
    const TFecha dDesde = Qry_Cupon_Fecha.FieldByName(QStringLiteral("Desde")).AsDateTime();
    const TFecha dHasta = Qry_Cupon_Fecha.FieldByName(QStringLiteral("Hasta")).AsDateTime();
    Qry_Cupon_Fecha.Close();
    // Without the time of day, a due date on the last day of the month cannot fall after
    // Ultimo_Dia_Mes.
    const TFecha d = dVencimiento.Solo_Fecha();
    // The earliest and latest dates are enough: if both fall in the month of d, so do the rows
    // between them. For 15/05/2024, rows from 02/05 to 31/05 pass, and one of 01/06 fails through
    // dHasta.
    for (const TFecha& f : {dDesde, dHasta})
      if (d < Primer_Dia_Mes(f.Solo_Fecha()) || d > Ultimo_Dia_Mes(f.Solo_Fecha())) return false;
    return true;
  } catch (const EErrorBaseDatos& e) {
    if (Es_Falla_Ajena_A_La_Linea(e)) throw;
    return false;
  }
}

// Callers hold a TDirecta on Sen_Filas while they use this. Database errors are not caught here,
// because Validar may go on to the next record while Cargar must give up the transaction.
void TCarga_Dividendo_Fecha::Lee_Filas(const TLinea_Dividendo_Fecha& l, std::vector<TFila_Cupon>& filas) {
  TSentencia_Lote& s = Sen_Filas;
  if (s.Vacia()) s.Texto(Seleccion_Filas_Cupon() + QLatin1Char(' ') + kClave);
  s.Liga_Texto(s.Indice(QStringLiteral("Empresa")), sempresa_usuario);
  s.Liga_Texto(s.Indice(QStringLiteral("Nemotecnico")), l.sNemotecnico);
  s.Liga_Entero(s.Indice(QStringLiteral("Cupon")), l.iNumero_Cupon);
  // The callers may pass the same vector for line after line, so the rows of the line before must
  // go.
  filas.clear();
  for (s.Abre(); s.Siguiente();) filas.push_back(Lee_Fila_Cupon(s));
}

// The first row whose portfolio is closed at its date blocks the whole line. An empty text means
// no block, which is also the answer for a line without rows.
QString TCarga_Dividendo_Fecha::Cierre_Bloquea(const TLinea_Dividendo_Fecha& l, const std::vector<TFila_Cupon>& filas) {
  // The date each row takes: the line's payment date, or its due date when it has none.
  for (const TFila_Cupon& f : filas) {
    TFecha d = l.dFecha_Pago.Es_Nula() ? f.clave.dFecha_Mov.Solo_Fecha() : l.dFecha_Pago.Solo_Fecha();
    QString sMensaje;
    if (Existe_Cierre(kProceso_Cierre, sempresa_usuario, f.clave.sCartera, QString(), d, sMensaje))
      return Texto_Cierre(d);
  }
  return {};
}

TCarga_Dividendo_Fecha::TMonedas_Carga TCarga_Dividendo_Fecha::Monedas_Carga(TMonedas_Pago& monedas) {
  TMonedas_Carga m;
  moneda_nacional(m.sNacional);
  m.sNacional = m.sNacional.trimmed();
  m.bMovto_Caja = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("MOVTO_CAJA"));
  // The address is kept, not a copy: the caller's TMonedas_Pago must outlive the result.
  m.monedas = &monedas;
  return m;
}

// Gives the monetary unit of a code, from its issue data and then its descriptor, looked up once
// for each code in a pass.
bool TCarga_Dividendo_Fecha::Unidad_Nemotecnico(const QString& sNemotecnico, TMonedas_Carga& m, QString& sUnidad) {
  auto it = m.unidades.constFind(sNemotecnico);
  if (it == m.unidades.constEnd()) {
    QString sEmisor, sInstrumento, sSerie, sUM;
    TFecha dEmision;
    bool bEncontrado = false;
    Lee_Nemotecnico_RFija(sNemotecnico, QString(), sEmisor, sInstrumento, sSerie, dEmision, bEncontrado);
    if (bEncontrado) {
      TReg_descriptor RegDes;
      QString sTitulo, sMensaje;
      bool bOk = false;
      Lectura_Descriptor(sEmisor, sInstrumento, sSerie, RegDes, sTitulo, sMensaje, bOk);
      if (bOk) sUM = RegDes.UNIDAD_MON.trimmed();
    }
    // An empty unit is stored too, so a code that cannot be resolved costs one lookup however many
    // rows ask for it.
    it = m.unidades.insert(sNemotecnico, sUM);
  }
  sUnidad = *it;
  return !sUnidad.isEmpty();
}

// Decides a line in a fixed order: a live settlement refuses it, a paid row makes it Pagado, a
// line with nothing to pay is Libre without writes, and otherwise one write is prepared for each
// row. It writes nothing to the rows itself: Validar drops the prepared writes and Cargar carries
// them out.
TCarga_Dividendo_Fecha::TEstado_Cupon TCarga_Dividendo_Fecha::Pagos_Linea(
    const TLinea_Dividendo_Fecha& l, int iRegistro, const std::vector<TFila_Cupon>& filas, TMonedas_Carga& m,
    std::vector<TEscritura_Pago>& escrituras, QString& sMotivo) {
  // The callers reuse the vector. Without this, a Libre line that pays nothing would hand Cargar
  // the writes of the line before.
  escrituras.clear();
  const QString sCupon = QStringLiteral("Nro Cupon : ") + QString::number(l.iNumero_Cupon);
  const QString sRegistro = QStringLiteral(" al procesar registro Nº ") + QString::number(iRegistro);
  // A live settlement's coupon is that settlement's alone.
  for (const TFila_Cupon& f : filas)
    if (f.bLiquidada) {
      sMotivo = sCupon + QStringLiteral(" está pagado por una liquidación vigente para Nemotecnico : ") +
                l.sNemotecnico + sRegistro +
                QStringLiteral(": anule la liquidación en Liquidaciones antes de cargar esta línea");
      return TEstado_Cupon::Rechazado;
    }
  // Tested after the settlements: a row both settled and paid must give the refusal with its own
  // text, not the plain Pagado.
  for (const TFila_Cupon& f : filas)
    if (f.fUM > 0) return TEstado_Cupon::Pagado;
  // A line without a payment date pays nothing: its rows, all unpaid, stay so.
  if (l.dFecha_Pago.Es_Nula() || l.fValor_Cupon_UM == 0) return TEstado_Cupon::Libre;
  // Clears the writes of the rows already handled, so a refusal at the third row does not leave
  // the first two ready to be written.
  auto rechazo = [&](const QString& s) {
    sMotivo = sCupon + QStringLiteral(" no se puede pagar para Nemotecnico : ") + l.sNemotecnico + sRegistro +
              QStringLiteral(": ") + s;
    escrituras.clear();
    return TEstado_Cupon::Rechazado;
  };
  for (const TFila_Cupon& f : filas) {
    // The currency held on the row comes first; the portfolio's is asked for when that one is
    // blank.
    QString sFlujo = f.clave.sMoneda_Cartera.trimmed();
    if (sFlujo.isEmpty()) sFlujo = m.monedas->Cartera(f.clave.sEmpresa, f.clave.sCartera);
    TPago_Flujo pago = Pago_Cupon(f, l.dFecha_Pago, l.fValor_Cupon_UM, QString(), sFlujo, m.bMovto_Caja);
    // The unit is looked for only where the payment needs it: no account under "MOVTO_CAJA", or
    // an MC owed in a currency other than the file's pesos.
    QString sUnidad, sMoneda, sTitulo, sMensaje;
    const QString sSin_Unidad = QStringLiteral("no se conoce la unidad monetaria del Nemotecnico");
    if (m.bMovto_Caja && f.sCuenta.trimmed().isEmpty()) {
      if (!Unidad_Nemotecnico(l.sNemotecnico, m, sUnidad)) return rechazo(sSin_Unidad);
      // Set before Moneda_Pago_Cupon, which works from pago.
      pago.sMoneda_UM = sUnidad;
    }
    if (!Moneda_Pago_Cupon(pago, *m.monedas, sMoneda, sMensaje)) return rechazo(sMensaje);
    // The unit is not looked for again when the step above, or Pago_Cupon, has already given one.
    if (sMoneda != m.sNacional && pago.sMoneda_UM.isEmpty()) {
      if (!Unidad_Nemotecnico(l.sNemotecnico, m, sUnidad))
        return rechazo(QStringLiteral("se paga en ") + sMoneda + QStringLiteral(" y ") + sSin_Unidad);
      pago.sMoneda_UM = sUnidad;
    }
    if (!Haz_Pagado_Cupon(pago, sMoneda, m.sNacional, l.fValor_Cupon_Pesos, TOrigen_Pagado::Tecleado, sTitulo,
                          sMensaje))
      return rechazo(sMensaje);
    TEscritura_Pago e = Escritura_Pago_Cupon(f, pago, TAutor_Pago::Dividendo_Fecha);
    // Checked while the write is still just prepared, so Validar can report a payment that could
    // not be stored before any load is tried.
    if (const QString s = Revisa_Escritura(e, *m.monedas); !s.isEmpty()) return rechazo(s);
    escrituras.push_back(std::move(e));
  }
  return TEstado_Cupon::Libre;
}

// Changes p: for a Plano file the quotes are taken out of the path, and the callers go on with
// that cleaned path. Each refusal shows its own box.
bool TCarga_Dividendo_Fecha::Revisa_Campos(TParametros_Carga_Fecha& p, qint64& iPosicion) {
  if (!Lee_Posicion_Eliminar(p.sPosicion, iPosicion)) {
    Muestra_Error(QStringLiteral("Posición a Eliminar en Nemotecnico, No es un Numero"));
    return false;
  }
  if (p.tipo == TTipo_Archivo_Fecha::Plano) p.sArchivo = Quita_Caracter(p.sArchivo, QStringLiteral("\""));
  const QFileInfo fi(p.sArchivo);
  // exists() is true for a folder as well, hence isFile().
  if (p.sArchivo.isEmpty() || !fi.exists() || !fi.isFile()) {
    Muestra_Error(QStringLiteral("Archivo de Lectura no Existe"));
    return false;
  }
  return true;
}

TResultado_Carga_Fecha TCarga_Dividendo_Fecha::Validar(TParametros_Carga_Fecha& p) {
  // Cleared before anything else, so that every way out but the last leaves the load disabled,
  // even when an earlier validation had passed.
  validado_ = false;
  qint64 iPosicion = 0;
  if (!Revisa_Campos(p, iPosicion)) return TResultado_Carga_Fecha::Rechazado;
  const std::optional<QByteArray> bytes = Lee_Archivo(p.sArchivo);
  if (!bytes) {
    Muestra_Error(QStringLiteral("Archivo de Lectura no Existe"));
    return TResultado_Carga_Fecha::Rechazado;
  }

  double fPesos = 0, fComision = 0;
  int iCuenta = 0;
  bool bError = false;
  TFecha dRemesa;
  const TArchivo_Dividendos_Fecha archivo = Lee_Archivo_Dividendos_Fecha(*bytes, p.tipo, iPosicion);
  auto error = [&](const QString& s) {
    Inserta_Errores(kModulo_Carga_Dividendos, s);
    bError = true;
  };
  // The record that first named each instalment: the load pays an instalment once.
  QHash<QString, int> cuotas;
  // Lives until Validar returns, so Sen_Filas is released on the early return after a database
  // failure too.
  TDirecta directa(Sen_Filas);
  TMonedas_Pago monedas_pago;
  TMonedas_Carga monedas;
  // A file without lines reads no settings; monedas then stays unset, and the loop that would use
  // it does not run.
  if (!archivo.lineas.isEmpty()) monedas = Monedas_Carga(monedas_pago);
  std::vector<TEscritura_Pago> escrituras;
  try {
    for (const TLectura_Dividendo_Fecha& r : archivo.lineas) {
      ++iCuenta;
      Registro(QStringLiteral("Registros Procesados :  ") + QString::number(iCuenta));
      // The fields of an unreadable record are empty, so further checks on it would add false
      // messages. The pass goes on, and one validation lists the errors of the whole file.
      if (!r.Ok()) {
        error(r.sError);
        continue;
      }
      const TLinea_Dividendo_Fecha& l = r.linea;
      // Overwritten by each readable record: the remittance date shown with the totals is that of
      // the last one.
      dRemesa = l.dFecha_Pago;
      const QString sRegistro = QStringLiteral(" al procesar registro Nº ") + QString::number(iCuenta);
      // For an unknown code the later checks would repeat the same fault in other words, so the
      // record ends here.
      if (!Existe_Nemotecnico(l.sNemotecnico)) {
        error(QStringLiteral("No existe Codigo de Nemotecnico : ") + l.sNemotecnico + sRegistro);
        continue;
      }
      const QString sCupon = QStringLiteral("Nro Cupon : ") + QString::number(l.iNumero_Cupon);
      if (!Existe_Cupon(l.sNemotecnico, l.iNumero_Cupon))
        error(sCupon + QStringLiteral(" No Existe para Nemotecnico : ") + l.sNemotecnico + sRegistro);
      if (!Cupon_No_Pagado(l.sNemotecnico, l.iNumero_Cupon))
        error(sCupon + QStringLiteral(" Ya se Encuentra pagado para Nemotecnico : ") + l.sNemotecnico + sRegistro);
      // Codes compare as the database does, trailing blanks ignored.
      const QString sCuota = Quita_Blancos_Finales(l.sNemotecnico) + QChar(0x1f) + QString::number(l.iNumero_Cupon);
      // The 0x1f keeps code and coupon apart: without it, code "AB1" with coupon 2 and code "AB"
      // with coupon 12 would both read "AB12". The first record stays in cuotas, so a third repeat
      // also names the first.
      if (const auto previo = cuotas.constFind(sCuota); previo != cuotas.constEnd())
        error(sCupon + QStringLiteral(" Repetido en el Archivo para Nemotecnico : ") + l.sNemotecnico + sRegistro +
              QStringLiteral(" (registro Nº ") + QString::number(*previo) + QLatin1Char(')'));
      else
        cuotas.insert(sCuota, iCuenta);
      if (!valida_Cupon_Fecha(l.sNemotecnico, l.iNumero_Cupon, l.dFecha_Vencimiento))
        error(QStringLiteral(" Fecha Vcto : ") + l.dFecha_Vencimiento.Texto() +
              QStringLiteral(" No Coincide con Codigo de Nemotecnico : ") + l.sNemotecnico + sRegistro);
      // The sums take in records with errors from the other checks, but not the unreadable ones or
      // those of an unknown code, which left the loop above. iCuenta counts them all.
      fPesos += l.fValor_Cupon_Pesos;
      fComision += l.fComision;
      const QString sFin = Fin_Registro(l.sNemotecnico, iCuenta);
      if (l.fMonto_Credito < 0) error(QStringLiteral("Monto Credito es menor o igual a cero") + sFin);
      if (l.fAmortizacion <= 0) error(QStringLiteral("Amortizacion Cupón es menor o igual a cero") + sFin);
      if (l.fInteres <= 0) error(QStringLiteral("Interes Cupón es menor o igual a cero") + sFin);
      if (l.fValor_Cupon_UM <= 0) error(QStringLiteral("Valor Cupon es menor o igual a cero") + sFin);
      if (l.fValor_Cupon_Pesos <= 0) error(QStringLiteral("Valor Cupon en pesos es menor o igual a cero") + sFin);
      std::vector<TFila_Cupon> filas;
      bool bLeidas = true;
      // An inner try, so that a failure of this record's own shows its box and the pass goes on;
      // the rest is thrown to the outer catch.
      try {
        Lee_Filas(l, filas);
      } catch (const EErrorBaseDatos& e) {
        if (Es_Falla_Ajena_A_La_Linea(e)) throw;
        Muestra_Error_SQL(e);
        bLeidas = false;
      }
      // When the rows could not be read, the closing text is used without a look at the closes. It
      // is not empty, so the record counts as an error and the load stays disabled.
      const QString sCierre = bLeidas ? Cierre_Bloquea(l, filas) : Texto_Cierre(l.dFecha_Pago);
      if (!sCierre.isEmpty()) error(sCierre);
      // The load's own refusals: a live settlement, a payment the money rule cannot store.
      QString sMotivo;
      // Pagado adds no message here, since Cupon_No_Pagado above has the one for a paid coupon.
      if (bLeidas && Pagos_Linea(l, iCuenta, filas, monedas, escrituras, sMotivo) == TEstado_Cupon::Rechazado)
        error(sMotivo);
    }
  } catch (const EErrorBaseDatos& e) {
    // A failure of the database, not of the record: the validation stops, with one box.
    Muestra_Error(Texto_Carga_Interrumpida(e, iCuenta, -1));
    return TResultado_Carga_Fecha::Fallido;
  }

  // The totals are added with or without errors and leave bError alone. For coupons of 10000 pesos
  // and a commission of 150 the difference is 9850.
  Inserta_Errores(QStringLiteral(" "), QStringLiteral("Diferencia de los Valores Anteriores : ") +
                                           Formatea_Numero(fPesos - fComision, kMascara_Control));
  Inserta_Errores(QStringLiteral(" "), QStringLiteral("Suma Valor Comision                      : ") +
                                           Formatea_Numero(fComision, kMascara_Control));
  Inserta_Errores(QStringLiteral("Cantidad Registros : ") + QString::number(iCuenta),
                  QStringLiteral("Suma Valor Cupones en Pesos       : ") + Formatea_Numero(fPesos, kMascara_Control));
  Inserta_Errores(kModulo_Carga_Dividendos,
                  QStringLiteral("Fecha Remesa                               : ") + dRemesa.Texto());

  if (bError) return TResultado_Carga_Fecha::Con_Errores;
  validado_ = true;
  // The size and hash come from the very bytes that were checked, not from a second reading of the
  // file.
  validacion_ = {p.sArchivo, iPosicion, p.tipo, bytes->size(),
                 QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256)};
  return TResultado_Carga_Fecha::Sin_Errores;
}

// Tells whether the fields still describe the validated file, without opening it; Cargar compares
// the contents.
bool TCarga_Dividendo_Fecha::Carga_Habilitada(const TParametros_Carga_Fecha& p) const {
  if (!validado_ || p.tipo != validacion_.tipo) return false;
  qint64 iPosicion = 0;
  // Positions compare as numbers: "2" and "02" match, and so do an empty field and "0".
  if (!Lee_Posicion_Eliminar(p.sPosicion, iPosicion) || iPosicion != validacion_.iPosicion) return false;
  // Validar stored the path without quotes, so the same cleaning is applied here, to a copy
  // because p is const.
  const QString sArchivo =
      p.tipo == TTipo_Archivo_Fecha::Plano ? Quita_Caracter(p.sArchivo, QStringLiteral("\"")) : p.sArchivo;
  return sArchivo == validacion_.sArchivo;
}

TResultado_Carga_Fecha TCarga_Dividendo_Fecha::Cargar(TParametros_Carga_Fecha& p) {
  qint64 iPosicion = 0;
  if (!Revisa_Campos(p, iPosicion)) return TResultado_Carga_Fecha::Rechazado;
  // Comes after Revisa_Campos so that a wrong field gets its own box; this result shows none.
  if (!Carga_Habilitada(p)) return TResultado_Carga_Fecha::No_Validado;
  const std::optional<QByteArray> bytes = Lee_Archivo(p.sArchivo);
  // The cheap size test spares the hash when the lengths differ. The bytes compared are the ones
  // parsed below, so a change to the file from here on has no effect on the load.
  if (!bytes || bytes->size() != validacion_.iTamano ||
      QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256) != validacion_.sha256) {
    validado_ = false;
    Muestra_Error(QStringLiteral("El archivo cambió desde su validación, debe validarlo nuevamente"));
    return TResultado_Carga_Fecha::Archivo_Cambio;
  }
  const TArchivo_Dividendos_Fecha archivo = Lee_Archivo_Dividendos_Fecha(*bytes, p.tipo, iPosicion);

  // The money rule's settings, read before the transaction (a missing national currency is a box).
  TDirecta directa(Sen_Filas);
  // Declared before monedas, which keeps the address of this object's currencies.
  TEscritor_Pago escritor;
  TMonedas_Carga monedas;
  if (!archivo.lineas.isEmpty()) monedas = Monedas_Carga(escritor.Monedas());

  // Every box waits until the transaction has ended.
  int iCuenta = 0;
  QString sFallo;
  // Holds a copy of the error past the catch, so its box can be shown once t is gone.
  std::optional<EErrorBaseDatos> error_bd;
  try {
    TTransaccion t;
    QHash<QString, TFecha> cierres;  // latest locked date per portfolio
    // No close of the company reaches a later date: those lines need no look at their rows' closes.
    const TFecha dTope = Ultimo_Cierre(kProceso_Cierre, sempresa_usuario, QString());
    std::vector<TFila_Cupon> filas;
    std::vector<TEscritura_Pago> escrituras;
    for (const TLectura_Dividendo_Fecha& r : archivo.lineas) {
      // Counted before the record is looked at, so when the loop stops iCuenta is the number of
      // the record that stopped it.
      ++iCuenta;
      if (!r.Ok()) {
        sFallo = r.sError;
        break;
      }
      const TLinea_Dividendo_Fecha& l = r.linea;
      // The rows are read anew inside the transaction, since they may have changed after the
      // validation.
      Lee_Filas(l, filas);
      // A close made since the validation.
      const bool bRevisa = !dTope.Es_Nula() && (l.dFecha_Pago.Es_Nula() || l.dFecha_Pago.Solo_Fecha() <= dTope);
      // With a latest close of 30/04/2024, a line paid on 15/05/2024 leaves at the first row. A
      // line without a payment date is still looked at, because its rows take their own due dates.
      for (const TFila_Cupon& f : filas) {
        if (!bRevisa) break;
        const QString& sCartera = f.clave.sCartera;
        // The answer is kept even when the portfolio has no close, so each portfolio is asked
        // about once in the load.
        if (!cierres.contains(sCartera))
          cierres.insert(sCartera, Ultimo_Cierre(kProceso_Cierre, sempresa_usuario, sCartera));
        const TFecha dCierre = cierres.value(sCartera);
        const TFecha d = l.dFecha_Pago.Es_Nula() ? f.clave.dFecha_Mov.Solo_Fecha() : l.dFecha_Pago.Solo_Fecha();
        // The day of the close is itself locked: with a close of 30/04, a payment of 30/04 is
        // refused and one of 01/05 passes.
        if (!dCierre.Es_Nula() && d <= dCierre) {
          sFallo = Texto_Cierre(dCierre);
          break;
        }
      }
      // The break above leaves just the loop over the rows; this one ends the loop over the
      // records before anything of this line is written.
      if (!sFallo.isEmpty()) break;
      // The validation found unpaid rows: none left, or one paid, means they were paid (or
      // removed) since.
      const QString sPagado = QStringLiteral("Nro Cupon : ") + QString::number(l.iNumero_Cupon) +
                              QStringLiteral(" Ya se Encuentra pagado para Nemotecnico : ") + l.sNemotecnico +
                              QStringLiteral(" al procesar registro Nº ") + QString::number(iCuenta);
      QString sMotivo;
      const TEstado_Cupon estado =
          filas.empty() ? TEstado_Cupon::Pagado : Pagos_Linea(l, iCuenta, filas, monedas, escrituras, sMotivo);
      if (estado != TEstado_Cupon::Libre) {
        sFallo = estado == TEstado_Cupon::Pagado ? sPagado : sMotivo;
        break;
      }
      for (const TEscritura_Pago& e : escrituras) {
        const TEscritor_Pago::TResultado x = escritor.Escribe(e);
        // Tested before Escrita(): a write that touched several rows must fail the load even if it
        // counts as done. Thrown as a database error, it takes the same way out as the others.
        if (x.iFilas > 1)
          throw EErrorBaseDatos(Texto_Flujo_Repetido(QStringLiteral(" Nemotecnico : ") + l.sNemotecnico +
                                                         QStringLiteral(" Nro Cupon : ") +
                                                         QString::number(l.iNumero_Cupon),
                                                     x.iFilas));
        if (!x.Escrita()) {
          // A write that was not done and gives no reason is told as a coupon already paid.
          sFallo = x.sRechazo.isEmpty() ? sPagado : x.sRechazo;
          break;
        }
      }
      if (!sFallo.isEmpty()) break;
    }
    // Confirmation is tried only when no record failed. Its failure is thrown inside the try, so
    // it ends as Fallido like any other database error.
    if (sFallo.isEmpty() && !t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    error_bd = e;
  }

  // By now t is out of scope, so the boxes below do not keep a transaction open while they wait
  // for the user. validado_ is left as it was: the same file can be tried again without a new
  // validation.
  if (error_bd || !sFallo.isEmpty()) {
    Registro(QStringLiteral("Registros Procesados :  ") + QString::number(iCuenta));
    // A transaction that could not begin stopped the load at its first line.
    if (error_bd && Es_Falla_Ajena_A_La_Linea(*error_bd))
      Muestra_Error(Texto_Carga_Interrumpida(*error_bd, qMax(iCuenta, 1), 0));
    else if (error_bd)
      Muestra_Error_SQL(*error_bd);
    else
      Muestra_Error(sFallo);
    return TResultado_Carga_Fecha::Fallido;
  }
  // The rows are paid now: a further load needs a new validation.
  validado_ = false;
  Registro(QStringLiteral("Se han Cargados ") + QString::number(iCuenta) + QStringLiteral(" Registros"));
  return TResultado_Carga_Fecha::Cargado;
}
