/*
 * Loads a remittance file into the treasury tables, one transaction per line, so that a refused
 * line leaves the lines stored before it in place. Carga checks the file, opens the error file and
 * passes each well-read line to Graba_Linea, which finds the loan, its operation and its coupon in
 * the development table. Escribe_Linea then pays or creates the instalment and writes the register
 * and the concepts. Refusals go through Registra_Error_Carga, which copies linea_ to the error
 * file, so linea_ must hold the current line. The last header's company and folio, and the loaded
 * tables, are carried from line to line and cleared at the start of a load.
 */
#include "Carga_Remesas.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "Archivos_Dividendos.h"
#include "Calendario.h"
#include "Cierres.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Egring.h"
#include "Error_Base_Datos.h"
#include "Falla_Carga.h"
#include "Folios.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"
#include "Pago_Flujo.h"
#include "Preparacion_Valorizacion.h"
#include "Rutinas_Texto.h"
#include "Tabla_Mem_Desarr.h"
#include "Transaccion.h"

// Company and folio of the last remittance header stored. Escribe_Linea sets both after the
// commit, so a header that was rolled back does not show up here; when a file holds several
// companies, the last header written is the one that stays.
QString sEmpresa_Remesa_Actual;
QString sFolio_Remesa_Actual;

namespace {

const QString kProceso_Cierre = QStringLiteral("TESORE");
const QString kVcto = QStringLiteral("VCTO");
// Which earlier rows of the same instalment and concept Concepto deletes before it inserts: none,
// all of them, or only those whose MONTO_UM is above or below zero.
enum { Borra_Nada, Borra_Todas, Borra_Positivas, Borra_Negativas };

void Caja_Error(const QString& sMensaje) {
  Mensaje_Opciones(sMensaje, kCaption_Carga_Remesas, TTipoDialogo::Error, {TBoton::Aceptar});
}

// Folios and items travel as doubles. The 'f' format without decimals prints 1234567 as "1234567",
// where the default format would give "1.23457e+06".
QString Numero(double f) { return QString::number(f, 'f', 0); }
QString Mes_Anio(TFecha d) { return d.A_QDate().toString(QStringLiteral("MM/yyyy")); }

bool Crea_Archivo_Vacio(const QString& sArchivo) { return Escribe_Archivo(sArchivo, QByteArray()); }

// The operation's and the instalment's key on a statement's parameters.
void Liga_Clave(TQuery& q, const QString& sEmpresa, const QString& sTransaccion, double fFolio, double fItem,
                int iCupon) {
  // Transaccion, Folio, Item and Cupon are the loan operation's key in every statement bound here.
  // Statements that also carry a remittance or maturity folio name it apart (Transaccion_Rem,
  // Folio_Rem, Folio_Vcto), so this helper cannot overwrite it.
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Folio")).AsFloat(fFolio);
  q.ParamByName(QStringLiteral("Item")).AsFloat(fItem);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(iCupon);
}

// Finds the maturity flows of one instalment. It does not promise a single row, which is why
// Escribe_Linea loops over the result and writes each flow by its own key.
const QString kClave_Egring = QStringLiteral(
    "EMPRESA = :Empresa AND TRANSACCION = 'VCTO' AND TRANSACCION_OMD = :Transaccion AND FOLIO_INTERNO_OMD = :Folio"
    " AND ITEM_OMD = :Item AND NRO_CUPON = :Cupon");
const QString kClave_Adicional = QStringLiteral(
    "EMPRESA = :Empresa AND TRANSACCION_OMD = :Transaccion AND FOLIO_INTERNO_OMD = :Folio AND ITEM_OMD = :Item"
    " AND NRO_CUPON = :Cupon AND CONCEPTO_MOVIMIENTO = :Concepto");

}  // namespace

// The loan row found for the line's external number.
struct TCarga_Remesas::TPrestamo {
  // The first four values are the key under which the operation, its flows, the detail row and the
  // concepts are found. Clave is for messages only: folio 1234 with item 1 reads "1234-1".
  QString sEmpresa, sTransaccion;
  double fFolio = 0, fItem = 0;
  QString sNemotecnico;
  QString Clave() const { return Numero(fFolio) + QLatin1Char('-') + Numero(fItem); }
};

// Works in two steps: the descriptor fills RegDes, which the table loader then takes as input, so
// the order cannot be swapped. On false, sTitulo and sMensaje hold what the failing step reported,
// for the caller to list. The second date is unnamed because it is not used.
bool Carga_Tabla_Remesa_Valorizacion(const TTenencia& t, TFecha dFecha_Valoriza, TFecha, TReg_descriptor& RegDes,
                                     TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo, QString& sTitulo,
                                     QString& sMensaje) {
  bool bOk = true;
  Carga_Descriptor_Instrumento(t.Tipo_Instrum, t.Nemotecnico, t.Emisor, bOk, sMensaje, sTitulo, RegDes, t.Tasa_Emision,
                               t.Moneda_Instrum, t.Serie, t.Instrumento);
  if (!bOk) return false;
  QString sMetodo_Sin_TRef;
  TRegistro_Fechas Reg_Fechas;
  TFecha dVencimiento = t.Fecha_Vencimiento;
  Carga_Tabla_Desarrollo_Valoriza(t.Tipo_Instrum, t.Emisor, t.Instrumento, bOk, sMensaje, sTitulo, TRegFormulaPAR{},
                                  sMetodo_Sin_TRef, Reg_Fechas, RegDes, Array_Mem_Desarr, true, t.Tasa_Base_Par,
                                  dFecha_Valoriza, dVencimiento, t.Fecha_Emision, t.Tasa_Emision, t.Valor_Nominal,
                                  t.Tipo_Nominales, t.Nemotecnico, t.Serie);
  if (!bOk) return false;
  // The last coupon number is not among the loader's arguments; it is copied out at once, before
  // another load can change it.
  iUltimo = iUltimo_Cupon;
  return true;
}

TCarga_Remesas::TCarga_Remesas() {
  // The list of errors, kept in memory. The widths 60 and 200 are the ones Registra_Error_Carga
  // cuts its texts to, so they must change together.
  T_Paradox.setObjectName(QStringLiteral("T_Paradox"));
  T_Paradox.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 60);
  T_Paradox.Agrega_Campo(QStringLiteral("Error"), TTipoCampo::Texto, 200);
}

TCarga_Remesas::~TCarga_Remesas() = default;

// Sends one error to two places: a row in the list for the user, and the line itself to the error
// file so that it can be corrected and loaded again. The second part takes the line from linea_,
// not from an argument, and is skipped when no error file is open.
void TCarga_Remesas::Registra_Error_Carga(const QString& sModulo, const QString& sError) {
  T_Paradox.Append();
  T_Paradox.FieldByName(QStringLiteral("Modulo")).AsString(sModulo.left(60));
  T_Paradox.FieldByName(QStringLiteral("Error"))
      .AsString(Reemplaza_Caracter(sError, QStringLiteral("\n"), QStringLiteral(" ")).left(200));
  if (errores_) errores_->Escribe(Bytes_Fila_Error_Remesa(linea_));
}

// Adds up the nominal of the operations that point back to this one through the _Rel columns,
// dated up to and including dFecha and not annulled. Inserta_Vencimiento subtracts the result from
// the operation's nominal to know what was still held at maturity.
double TCarga_Remesas::Nominal_Vendido_Operacion(double fFolio, const QString& sTransaccion, TFecha dFecha,
                                                 const QString& sEmpresa, double fItem) {
  TQuery& q = Qry_Ventas;
  // The statement text is built on the first call and kept; later calls change only the
  // parameters. The other queries of this class follow the same pattern, so a condition that
  // varies from call to call must be a parameter, not text.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT SUM(b.Valor_Nominal) AS Vendido FROM KX_TRA_OMD_DET_RF b"));
    q.SQL.Add(
        QStringLiteral("JOIN KX_TRA_OMD a ON a.Empresa = b.Empresa AND a.Folio_Interno = b.Folio_Interno"
                       " AND a.Transaccion = b.Transaccion"));
    q.SQL.Add(
        QStringLiteral("WHERE b.Folio_Interno_Rel = :Folio AND b.Transaccion_Rel = :Transaccion"
                       " AND b.Item_Omd_Rel = :Item AND b.Empresa_Rel = :Empresa AND a.Fecha_Operacion <= :Fecha"));
    q.SQL.Add(QStringLiteral("AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = b.Empresa"
                             " AND n.Transaccion = b.Transaccion AND n.Folio = ") +
              Dialecto().Folio_Texto(QStringLiteral("b.Folio_Interno")) + QLatin1Char(')'));
  }
  q.ParamByName(QStringLiteral("Folio")).AsFloat(fFolio);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Item")).AsFloat(fItem);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const double f = q.Eof() ? 0 : q.FieldByName(QStringLiteral("Vendido")).AsFloat();
  q.Close();
  return f;
}

// Rechazado means no line was looked at; Interrumpido, that a failure stopped the load with the
// earlier lines kept; Con_Errores, that the load reached the end with something listed. The error
// list is emptied only after the checks have passed, so a rejected call leaves the previous list
// as it was.
TResultado_Carga_Remesas TCarga_Remesas::Carga(const QString& sArchivo) {
  foco_.clear();
  // Procesa_Eventos runs inside the loop and may bring a second request to load while the first is
  // still working. It is turned away without a message, before any shared state but foco_ is
  // touched.
  if (en_proceso_) return TResultado_Carga_Remesas::Rechazado;
  if (sArchivo.trimmed().isEmpty()) {
    Caja_Error(QStringLiteral("Debe ingresar Archivo de Lectura"));
    foco_ = QStringLiteral("FilenameEdit1");
    return TResultado_Carga_Remesas::Rechazado;
  }
  // One read of the server's clock, to the whole second.
  const QDateTime ahora = Obtiene_Fecha_Servidor().A_QDateTime_Sin_Zona();
  // 10:15:30.480 becomes 10:15:30. The same value stamps the header, the concepts and the error
  // file's name, so they can be matched. Qt::UTC keeps the clock's figures as they are, with no
  // daylight-saving adjustment.
  dFecha_Hora_Sesion = TFecha::Desde(
      QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()), Qt::UTC));
  moneda_nacional(moneda_nacional_);

  archivo_ = sArchivo;
  const QFileInfo fi(archivo_);
  if (!fi.exists() || !fi.isFile()) {
    Caja_Error(QStringLiteral("No se encontro archivo: ") + archivo_);
    return TResultado_Carga_Remesas::Rechazado;
  }
  QFile entrada(archivo_);
  if (!entrada.open(QIODevice::ReadOnly)) {
    Caja_Error(QStringLiteral("Archivo esta dañado o esta siendo utilizado por otra aplicacion ..."));
    return TResultado_Carga_Remesas::Rechazado;
  }
  // The whole file is read and closed before the error file is opened, and the number of lines is
  // known in advance for the progress text.
  const QStringList lineas = Lineas_Archivo_Dividendos(entrada.readAll());
  entrada.close();

  archivo_errores_ = Nombre_Archivo_Errores_Remesas(archivo_, dFecha_Hora_Sesion);
  errores_ = std::make_unique<TEscritor_Archivo>(archivo_errores_);
  if (!errores_->Abre()) {
    errores_.reset();
    Caja_Error(QStringLiteral("No se puede crear archivo de registros con Errores ..."));
    return TResultado_Carga_Remesas::Rechazado;
  }

  // The error file exists, empty, from the start of the load.
  if (!Crea_Archivo_Vacio(archivo_errores_)) {
    errores_.reset();
    Caja_Error(QStringLiteral("No se puede crear archivo de registros con Errores ..."));
    return TResultado_Carga_Remesas::Rechazado;
  }
  T_Paradox.EmptyTable();
  tablas_.clear();
  ultima_empresa_.clear();
  folio_linea_.clear();
  // Counts the lines as split, blank ones included, while leidas_ skips the blank ones. With ten
  // lines of which two are blank, the progress ends at 8 of 10, and the line number in the
  // messages is that of the non-blank line, not its position in the file.
  contadas_ = static_cast<int>(lineas.size());
  leidas_ = grabadas_ = 0;
  falla_.reset();
  en_proceso_ = true;
  // Lowers the flag however the function is left, also when one of the callbacks throws; if it
  // stayed up, each later call would be rejected at the top.
  struct TFin {
    bool& b;
    ~TFin() { b = false; }
  } fin{en_proceso_};

  const QString sDe = QStringLiteral(" de ") + QString::number(contadas_);
  for (const QString& s : lineas) {
    if (Es_Linea_Blanca(s)) continue;
    const int n = ++leidas_;
    if (Avance) Avance(QStringLiteral("Registros Leidos : ") + QString::number(n) + sDe, n, contadas_);
    if (Procesa_Eventos) Procesa_Eventos();

    const TLectura_Remesa r = Lee_Linea_Remesa(s);
    // Must come before the first Registra_Error_Carga of this turn, which writes linea_ to the
    // error file; otherwise the previous line would be written there.
    linea_ = r.linea;
    const QString sModulo = kModulo_Carga_Remesas + QStringLiteral(", linea: ") + QString::number(n);
    for (const QString& e : r.errores) Registra_Error_Carga(sModulo, e);
    bool bOk = r.Ok();
    // Tested even when fields failed. Failed amounts are zero, so a line with twelve unreadable
    // amounts gets twelve messages and then this one.
    if (linea_.Todos_Cero()) {
      Registra_Error_Carga(sModulo, QStringLiteral("Debe ingresar al menos un valor para mutuo: ") + linea_.sNro_Mutuo +
                                        QStringLiteral(", dividendo: ") + QString::number(linea_.iNro_Div));
      bOk = false;
    }
    if (bOk) Graba_Linea(n);
    // Set by Graba_Linea when the failure would hit the following lines as well. The lines after
    // this one are not read, so they appear in neither the list nor the error file.
    if (falla_) break;
  }

  // A failure to finish the error file is told but does not change the result: the stored lines
  // were committed one by one and stay.
  if (!errores_->Confirma()) Caja_Error(errores_->Mensaje());
  errores_.reset();
  // Lowered before the boxes and callbacks below, so the load already counts as finished while
  // they are on screen.
  en_proceso_ = false;
  if (falla_) {
    Caja_Error(Texto_Carga_Interrumpida(*falla_, leidas_, grabadas_));
    return TResultado_Carga_Remesas::Interrumpido;
  }
  const bool bErrores = !T_Paradox.IsEmpty();
  if (bErrores && Muestra_Errores) Muestra_Errores();
  Mensaje_Informacion(kCaption_Carga_Remesas,
                      bErrores ? QStringLiteral("Carga Finalizada con Errores") : QStringLiteral("Carga Finalizada"));
  if (Muestra_Resumen) Muestra_Resumen();
  return bErrores ? TResultado_Carga_Remesas::Con_Errores : TResultado_Carga_Remesas::Finalizado;
}

// A chain of checks from the cheapest to the dearest: loan, accounting close, operation,
// development table, coupon number, due month. Each refusal lists the line and returns, and
// nothing has been written by then, because the transaction starts only in Escribe_Linea.
void TCarga_Remesas::Graba_Linea(int n) {
  const TLinea_Remesa& l = linea_;
  const QString sModulo_Linea = kModulo_Carga_Remesas + QStringLiteral(", linea: ") + QString::number(n);
  const QString sModulo_Codigo =
      kModulo_Carga_Remesas + QStringLiteral(" (Codigo Externo: ") + l.sNro_Mutuo + QLatin1Char(')');
  const QString sCupon = QString::number(l.iNro_Div);
  try {
    // The loan: the operation of the greatest folio that is not annulled.
    if (Qry_Braiz.SQL.Vacio()) {
      Qry_Braiz.SQL.Add(
          QStringLiteral("SELECT a.EMPRESA, a.TRANSACCION, a.FOLIO_INTERNO, a.ITEM_OMD, b.CARTERA,"
                         " b.NEMOTECNICO FROM KX_TRA_OMD_DAT_BRAIZ a"));
      Qry_Braiz.SQL.Add(
          QStringLiteral("JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = a.Empresa AND b.Transaccion ="
                         " a.Transaccion AND b.Folio_Interno = a.Folio_Interno AND b.Item_Omd = a.Item_Omd"));
      Qry_Braiz.SQL.Add(QStringLiteral("WHERE a.CODIGO_EXTERNO = :Codigo"));
      Qry_Braiz.SQL.Add(QStringLiteral("AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = a.Empresa"
                                       " AND n.Transaccion = a.Transaccion AND n.Folio = ") +
                        Dialecto().Folio_Texto(QStringLiteral("a.FOLIO_INTERNO")) + QLatin1Char(')'));
      Qry_Braiz.SQL.Add(QStringLiteral("ORDER BY a.FOLIO_INTERNO DESC"));
    }
    Qry_Braiz.ParamByName(QStringLiteral("Codigo")).AsString(l.sNro_Mutuo);
    Qry_Braiz.Open();
    // The values are copied out so that the query can be closed before any of the returns below.
    TPrestamo p;
    const bool hay = !Qry_Braiz.Eof();
    if (hay) {
      p.sEmpresa = Qry_Braiz.FieldByName(QStringLiteral("EMPRESA")).AsString();
      p.sTransaccion = Qry_Braiz.FieldByName(QStringLiteral("TRANSACCION")).AsString();
      p.fFolio = Qry_Braiz.FieldByName(QStringLiteral("FOLIO_INTERNO")).AsFloat();
      p.fItem = Qry_Braiz.FieldByName(QStringLiteral("ITEM_OMD")).AsFloat();
      p.sNemotecnico = Qry_Braiz.FieldByName(QStringLiteral("NEMOTECNICO")).AsString();
    }
    Qry_Braiz.Close();
    if (!hay) {
      Registra_Error_Carga(kModulo_Carga_Remesas,
                           QStringLiteral("Código Externo Mutuo ") + l.sNro_Mutuo + QStringLiteral(" no existe"));
      return;
    }
    // The close that counts is the one of the loan's company.
    if (Existe_Cierre_Procesos(kProceso_Cierre, p.sEmpresa, QString(), QString(), l.dFecha_Pago)) {
      Registra_Error_Carga(sModulo_Linea, QStringLiteral("Cierre Contable detectado a fecha: ") +
                                              l.dFecha_Pago.Texto() +
                                              QStringLiteral(", avisar al administrador del sistema "));
      return;
    }

    // The operation's data.
    TQuery& q = qry_datos_omd;
    // Only instruments of type 'S' are accepted; a loan of another type ends in the "No se
    // encontro OMD vigente" message. The join to the descriptors can give several rows for one
    // operation; the order by Fecha_Vig, latest first, decides which one is read, as only the
    // first row is used.
    if (q.SQL.Vacio()) {
      q.SQL.Add(QStringLiteral(
          "SELECT a.Cartera, c.Codigo_Identidad AS Emisor, c.Codigo_Instrumento AS Instrumento, c.Serie,"
          " b.Nemotecnico, b.Tipo_Instrum, b.Valor_Nominal, g.Tasa_Emision, c.Fecha_Emision, c.Fecha_Vencimiento,"
          " g.Unidad_Mon AS Moneda_Instrum, b.Tipo_Nominales, g.Tasa_Valor_Par AS Tasa_Base_Par, a.Fecha_Operacion,"
          " a.Moneda_Operacion"));
      q.SQL.Add(QStringLiteral("FROM KX_TRA_OMD_DET_RF b"));
      q.SQL.Add(
          QStringLiteral("JOIN KX_TRA_OMD a ON a.Empresa = b.Empresa AND a.Folio_Interno = b.Folio_Interno"
                         " AND a.Transaccion = b.Transaccion"));
      q.SQL.Add(QStringLiteral("JOIN KX_FIN_NEM_RFIJA c ON c.Codigo_Nemotecnico = b.Nemotecnico"));
      q.SQL.Add(
          QStringLiteral("JOIN KX_FIN_DESCRIPTOR g ON g.Serie = c.Serie AND g.Codigo_Instrumento ="
                         " c.Codigo_Instrumento AND g.Codigo_Emisor = c.Codigo_Identidad"));
      q.SQL.Add(
          QStringLiteral("WHERE b.Empresa = :Empresa AND b.Transaccion = :Transaccion AND b.Folio_Interno ="
                         " :Folio AND b.Item_Omd = :Item AND b.Tipo_Instrum = 'S'"));
      q.SQL.Add(QStringLiteral("ORDER BY g.Fecha_Vig DESC"));
    }
    q.ParamByName(QStringLiteral("Empresa")).AsString(p.sEmpresa);
    q.ParamByName(QStringLiteral("Transaccion")).AsString(p.sTransaccion);
    q.ParamByName(QStringLiteral("Folio")).AsFloat(p.fFolio);
    q.ParamByName(QStringLiteral("Item")).AsFloat(p.fItem);
    q.Open();
    TTenencia t;
    const bool hay_omd = !q.Eof();
    if (hay_omd) {
      auto texto = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
      t.Empresa = p.sEmpresa;
      t.Transaccion = p.sTransaccion;
      t.Folio_Interno = Numero(p.fFolio);
      t.Item_Omd = p.fItem;
      t.Cartera = texto("Cartera");
      t.Emisor = texto("Emisor");
      t.Instrumento = texto("Instrumento");
      t.Serie = texto("Serie");
      t.Nemotecnico = texto("Nemotecnico");
      t.Tipo_Instrum = texto("Tipo_Instrum");
      t.Valor_Nominal = q.FieldByName(QStringLiteral("Valor_Nominal")).AsFloat();
      t.Tasa_Emision = q.FieldByName(QStringLiteral("Tasa_Emision")).AsFloat();
      t.Fecha_Emision = q.FieldByName(QStringLiteral("Fecha_Emision")).AsDateTime();
      t.Fecha_Vencimiento = q.FieldByName(QStringLiteral("Fecha_Vencimiento")).AsDateTime();
      t.Moneda_Instrum = texto("Moneda_Instrum");
      t.Tipo_Nominales = texto("Tipo_Nominales");
      t.Tasa_Base_Par = texto("Tasa_Base_Par");
      t.Fecha_Operacion = q.FieldByName(QStringLiteral("Fecha_Operacion")).AsDateTime();
      t.Moneda_Operacion = texto("Moneda_Operacion");
    }
    q.Close();
    if (!hay_omd) {
      Registra_Error_Carga(sModulo_Codigo, QStringLiteral("No se encontro OMD vigente al ") + l.dFecha_Pago.Texto() +
                                               QStringLiteral(" folio: ") + p.Clave());
      return;
    }

    // The descriptor and the development table at the valuation date.
    const TFecha dValoriza = t.Fecha_Vencimiento < l.dFecha_Pago ? t.Fecha_Vencimiento : l.dFecha_Pago;
    // Every input of the loading but the nominal, which the table loader does not read.
    const QString sClave = QStringList{t.Tipo_Instrum,
                                       t.Nemotecnico,
                                       t.Emisor,
                                       t.Instrumento,
                                       t.Serie,
                                       QString::number(t.Tasa_Emision, 'g', 17),
                                       t.Moneda_Instrum,
                                       t.Tasa_Base_Par,
                                       QString::number(t.Fecha_Emision.Dias(), 'g', 17),
                                       QString::number(t.Fecha_Vencimiento.Dias(), 'g', 17),
                                       t.Tipo_Nominales,
                                       QString::number(dValoriza.Dias(), 'g', 17)}
                               .join(QChar(0x1f));
    // Lines that share instrument and valuation date reuse one loaded table. The valuation date,
    // the earlier of maturity and payment, is in the key, so the same instrument paid on another
    // day is loaded again. The 0x1f separator keeps "AB" + "C" apart from "A" + "BC", and 17
    // significant digits keep different doubles apart.
    auto it = tablas_.constFind(sClave);
    if (it == tablas_.constEnd()) {
      TTabla_Cargada c;
      QString sTitulo, sMensaje;
      // A failed load returns before the insert below, so it is not remembered: the next line with
      // the same key tries again.
      if (!Carga_Cupones(t, dValoriza, dValoriza, c.RegDes, c.tabla, c.iUltimo, sTitulo, sMensaje)) {
        Registra_Error_Carga(sTitulo, sMensaje + QStringLiteral(" - Nemotecnico: ") + t.Nemotecnico +
                                          QStringLiteral(" cupón ") + sCupon);
        return;
      }
      // Emptied whole when full, and before the insert, so that the iterator points at an entry
      // that stays. The references taken below live in that entry and hold as long as tablas_ is
      // not changed; Escribe_Linea does not touch it.
      if (tablas_.size() >= kMaximo_Tablas) tablas_.clear();
      it = tablas_.insert(sClave, std::move(c));
    }
    const TReg_descriptor& RegDes = it->RegDes;
    const TArray_Mem_Desarr& tabla = it->tabla;
    const int iUltimo = it->iUltimo;
    // Coupons are numbered from 1 and element 0 is not one of them. With 241 elements and iUltimo
    // 240 the valid numbers are 1 to 240. The size is cast before the subtraction, so an empty
    // table gives -1 and refuses every number instead of wrapping round to a huge one.
    const int iFilas = std::min(iUltimo, static_cast<int>(tabla.size()) - 1);
    if (l.iNro_Div < 1 || l.iNro_Div > iFilas) {
      Registra_Error_Carga(sModulo_Codigo, QStringLiteral("Cupón ") + sCupon +
                                               QStringLiteral(" no existe en tabla de desarrollo del Nemotecnico: ") +
                                               t.Nemotecnico);
      return;
    }
    const TRegArrayMemDesarr& cupon = tabla[l.iNro_Div];
    // Only month and year must agree: a cut-off date of 15/07/2022 fits a coupon due on 01/07/2022
    // but not one due on 01/08/2022. This catches a line whose instalment number is valid but
    // belongs to another month.
    if (Mes_Anio(l.dFecha_Corte) != Mes_Anio(cupon.Fecha_Vcto)) {
      Registra_Error_Carga(sModulo_Codigo, QStringLiteral("Mes y año de la fecha de corte ") +
                                               Mes_Anio(l.dFecha_Corte) +
                                               QStringLiteral(" son distintos al mes año de la fecha de vencimiento ") +
                                               Mes_Anio(cupon.Fecha_Vcto) + QStringLiteral(" del Nemotecnico: ") +
                                               t.Nemotecnico + QStringLiteral(" cupón ") + sCupon);
      return;
    }
    Escribe_Linea(p, t, cupon, RegDes, n);
  } catch (const EErrorBaseDatos& e) {
    // The line's transaction is gone with its scope: the line is listed and the load goes on,
    // unless the failure would fail every line after it.
    Registra_Error_Carga(sModulo_Linea, e.Mensaje());
    // Carga looks at falla_ right after this call and stops. The line has already been listed
    // above, so it is in the error file in either case.
    if (Es_Falla_Ajena_A_La_Linea(e)) falla_ = e;
  }
}

// Writes one line whole or not at all: the instalment, the header when the company changes, the
// detail row and the concepts. Each return of false, and any exception, leaves without Confirmar,
// so the end of the transaction's scope undoes what was written before it. A false return has
// already listed its reason, so the caller has nothing to add.
bool TCarga_Remesas::Escribe_Linea(const TPrestamo& p, const TTenencia& t, const TRegArrayMemDesarr& cupon,
                                   const TReg_descriptor& RegDes, int) {
  const TLinea_Remesa& l = linea_;
  TTransaccion tr;
  // Both amounts are needed. A line with 1733302 pesos and 52.0637 UF pays the instalment; with 0
  // and 0, or with only one of them positive, the instalment is left alone, but the register and
  // the concepts are still written.
  const bool bDividendo = l.Monto(Dividendo_Pesos) > 0 && l.Monto(Dividendo_UF) > 0;
  if (bDividendo) {
    // The instalment's flows, whole, with the payment each holds: an instalment a current
    // settlement paid keeps that payment and the line is refused.
    if (qry_tes.SQL.Vacio())
      qry_tes.SQL.Add(QStringLiteral("SELECT ") +
                      Columnas_Clave_Flujo(TLugar_Clave::Egring).join(QStringLiteral(", ")) +
                      QStringLiteral(", FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_MC_PAGADO, CODIGO_BANCO,"
                                     " CUENTA_BANCO, CASE WHEN ") +
                      Condicion_Liga_Vigente(QStringLiteral("KX_TES_EGRING")) +
                      QStringLiteral(" THEN 1 ELSE 0 END AS Liquidada FROM KX_TES_EGRING WHERE ") + kClave_Egring);
    Liga_Clave(qry_tes, p.sEmpresa, p.sTransaccion, p.fFolio, p.fItem, l.iNro_Div);
    qry_tes.Open();
    int liquidadas = 0;
    std::vector<TEscritura_Pago> escrituras;
    // The rows are gathered first and written after the query is closed, so no flow is updated
    // while the same table is being read.
    for (qry_tes.First(); !qry_tes.Eof(); qry_tes.Next()) {
      liquidadas += qry_tes.FieldByName(QStringLiteral("Liquidada")).AsInteger();
      auto texto = [&](const char* c) { return qry_tes.FieldByName(QLatin1String(c)).AsString(); };
      TEscritura_Pago e;
      e.clave = Lee_Clave_Flujo(qry_tes);
      e.autor = TAutor_Pago::Remesa;
      // The flow keeps its bank and account; the line writes over the payment it read, and only
      // while the flow still holds it.
      e.bCuenta = false;
      e.leido = TPago_Guardado::Completo(qry_tes.FieldByName(QStringLiteral("FECHA_PAGO")).AsDateTime(),
                                         qry_tes.FieldByName(QStringLiteral("MONTO_UM_PAGADO")).AsFloat(),
                                         qry_tes.FieldByName(QStringLiteral("MONTO_MC_PAGADO")).AsFloat(),
                                         texto("CODIGO_BANCO"), texto("CUENTA_BANCO"));
      e.leido.sMoneda = texto("MONEDA_MC_PAGADO");
      // The currency is looked for in three places: the flow's own, then its portfolio's, and
      // last, inside Pago_Linea, the national one.
      const QString sMoneda_Flujo = e.clave.sMoneda_Cartera.trimmed();
      e.pago = Pago_Linea(
          p, t, sMoneda_Flujo.isEmpty() ? escritor_.Monedas().Cartera(p.sEmpresa, e.clave.sCartera) : sMoneda_Flujo,
          texto("CODIGO_BANCO"), texto("CUENTA_BANCO"), e.clave.dFecha_Mov);
      escrituras.push_back(std::move(e));
    }
    qry_tes.Close();
    // One settled flow is enough to refuse the whole line, concepts included, even if the
    // instalment's other flows are free.
    if (liquidadas > 0) {
      Registra_Error_Carga(
          kModulo_Carga_Remesas + QStringLiteral(" (Codigo Externo: ") + l.sNro_Mutuo + QLatin1Char(')'),
          QStringLiteral("Dividendo ") + QString::number(l.iNro_Div) + QStringLiteral(" del mutuo ") + l.sNro_Mutuo +
              QStringLiteral(" (folio: ") + p.Clave() +
              QStringLiteral(") está pagado por una liquidación vigente: anule la liquidación en "
                             "Liquidaciones antes de cargar esta línea"));
      return false;
    }
    // Every flow of the instalment is checked before the first is written.
    for (const TEscritura_Pago& e : escrituras)
      if (!Revisa_Pago(p, e)) return false;
    for (const TEscritura_Pago& e : escrituras) {
      const TEscritor_Pago::TResultado r = escritor_.Escribe(e);
      if (!r.sRechazo.isEmpty()) {
        Rechaza_Pago(p, r.sRechazo);
        return false;
      }
      // One row is the only good outcome. Zero means the flow no longer holds the payment read a
      // moment ago; more than one, that its key does not identify a single row. Returning here
      // also undoes the flows of this line already written.
      if (r.iFilas != 1) {
        Registra_Error_Carga(
            kModulo_Carga_Remesas + QStringLiteral(" (Codigo Externo: ") + l.sNro_Mutuo + QLatin1Char(')'),
            QStringLiteral("Dividendo ") + QString::number(l.iNro_Div) + QStringLiteral(" del mutuo ") + l.sNro_Mutuo +
                QStringLiteral(" (folio: ") + p.Clave() +
                (r.iFilas == 0 ? QStringLiteral(") cambió o se liquidó mientras se cargaba la línea: cárguela "
                                                "nuevamente")
                               : QStringLiteral(") identifica ") + QString::number(r.iFilas) +
                                     QStringLiteral(" registros de KX_TES_EGRING: avise al administrador del "
                                                    "sistema")));
        return false;
      }
    }
    // No maturity flow is stored for this instalment, so one is created already paid. This stands
    // inside the dividend branch: a line that brings only insurance or commissions does not create
    // a flow.
    if (escrituras.empty() && !Inserta_Vencimiento(p, t, cupon, RegDes)) return false;
  }

  // The header, once per company change.
  const bool bNueva = p.sEmpresa != ultima_empresa_;
  // Only the last company is remembered. Lines of companies A, A, B, A produce three headers: one
  // for the first two lines, one for B and a new one for the last A. Keeping one company's lines
  // together in the file therefore keeps them in one remittance.
  QString sFolio = folio_linea_;
  if (bNueva) {
    qint64 iFolio = 0;
    bool bOk = false;
    QString sMotivo;  // the counter's own refusal (range, busy): the line's error in place of a box
    Obtiene_Folio(p.sEmpresa, QStringLiteral(" "), kTransaccion_Remesa, QStringLiteral("I"),
                  Solo_Fecha(dFecha_Hora_Sesion), iFolio, bOk, sMotivo);
    if (!bOk) {
      Registra_Error_Carga(kModulo_Carga_Remesas,
                           !sMotivo.isEmpty()
                               ? sMotivo
                               : QStringLiteral("No se encuentro definición vigente para folio\n") + p.sEmpresa +
                                     QStringLiteral(" - ") + kTransaccion_Remesa +
                                     QStringLiteral("\nFolio Actual es NULO\nAvise al administrador del sistema"));
      return false;
    }
    sFolio = QString::number(iFolio);
    if (qry_insert_rem.SQL.Vacio())
      qry_insert_rem.SQL.Add(QStringLiteral(
          "INSERT INTO KX_TES_EGRING_REMESAS (EMPRESA, TRANSACCION, FOLIO_INTERNO, FECHA_HORA, USUARIO, NOMBRE_ARCHIVO)"
          " VALUES (:Empresa, :Transaccion, :Folio, :Fecha_Hora, :Usuario, :Archivo)"));
    qry_insert_rem.ParamByName(QStringLiteral("Empresa")).AsString(p.sEmpresa);
    qry_insert_rem.ParamByName(QStringLiteral("Transaccion")).AsString(kTransaccion_Remesa);
    qry_insert_rem.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
    qry_insert_rem.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(dFecha_Hora_Sesion);
    qry_insert_rem.ParamByName(QStringLiteral("Usuario")).AsString(sLogin_sistema);
    qry_insert_rem.ParamByName(QStringLiteral("Archivo")).AsString(archivo_);
    qry_insert_rem.ExecSQL();
  }

  // Each accepted line gets a detail row, paid dividend or not; without one, Paga is "N" and both
  // paid amounts are 0.
  if (qry_insert_remdet.SQL.Vacio())
    qry_insert_remdet.SQL.Add(
        QStringLiteral("INSERT INTO KX_TES_EGRING_REMESAS_DET (EMPRESA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_OMD,"
                       " FOLIO_INTERNO_OMD, ITEM_OMD, NUMERO_CUPON, FECHA_PAGO, PAGA_DIVIDENDO, MONTO_UM_PAGADO,"
                       " MONTO_MC_PAGADO) VALUES (:Empresa, :Transaccion_Rem, :Folio_Rem, :Transaccion, :Folio, :Item,"
                       " :Cupon, :Fecha_Pago, :Paga, :Pagado_UM, :Pagado_MC)"));
  Liga_Clave(qry_insert_remdet, p.sEmpresa, p.sTransaccion, p.fFolio, p.fItem, l.iNro_Div);
  qry_insert_remdet.ParamByName(QStringLiteral("Transaccion_Rem")).AsString(kTransaccion_Remesa);
  qry_insert_remdet.ParamByName(QStringLiteral("Folio_Rem")).AsString(sFolio);
  qry_insert_remdet.ParamByName(QStringLiteral("Fecha_Pago")).AsDateTime(l.dFecha_Pago);
  qry_insert_remdet.ParamByName(QStringLiteral("Paga"))
      .AsString(bDividendo ? QStringLiteral("S") : QStringLiteral("N"));
  // What the line put on the instalment: its annulment takes back only that payment.
  qry_insert_remdet.ParamByName(QStringLiteral("Pagado_UM")).AsFloat(bDividendo ? l.Monto(Dividendo_UF) : 0);
  qry_insert_remdet.ParamByName(QStringLiteral("Pagado_MC")).AsFloat(bDividendo ? l.Monto(Dividendo_Pesos) : 0);
  qry_insert_remdet.ExecSQL();

  // The concepts, each when both its amounts are positive.
  auto positivos = [&](TMonto_Remesa mc, TMonto_Remesa um) { return l.Monto(mc) > 0 && l.Monto(um) > 0; };
  if (positivos(Int_Pesos, Int_UF))
    Concepto(p, sFolio, QStringLiteral("INTERESES"), l.Monto(Int_UF), l.Monto(Int_Pesos), Borra_Nada);
  if (positivos(Seguro_Pesos, Seguro_UF)) {
    // The sign tells the two cases apart. With a dividend the insurance is positive and replaces
    // only earlier positive rows; without one it is negative and replaces only negative ones. A
    // line with 52245 pesos, 1.5693 UF and no dividend stores -52245 and -1.5693, and an earlier
    // positive row of the same instalment stays.
    if (bDividendo)
      Concepto(p, sFolio, QStringLiteral("SEGURO"), l.Monto(Seguro_UF), l.Monto(Seguro_Pesos), Borra_Positivas);
    else
      Concepto(p, sFolio, QStringLiteral("SEGURO"), -l.Monto(Seguro_UF), -l.Monto(Seguro_Pesos), Borra_Negativas);
  }
  // The administration commission is stored with its sign turned: 6658 pesos and 0.2 UF become
  // -6658 and -0.2. The file must bring it as positive, or the pair is skipped.
  if (positivos(Com_Adm_Pesos, Com_Adm_UF))
    Concepto(p, sFolio, QStringLiteral("COMISION ADM"), -l.Monto(Com_Adm_UF), -l.Monto(Com_Adm_Pesos), Borra_Todas);
  if (positivos(Com_Adic_Pesos, Com_Adic_UF))
    Concepto(p, sFolio, QStringLiteral("COMISION ADIC"), l.Monto(Com_Adic_UF), l.Monto(Com_Adic_Pesos), Borra_Todas);
  if (positivos(Imp_Pesos, Imp_UF))
    Concepto(p, sFolio, QStringLiteral("IMPUESTO"), l.Monto(Imp_UF), l.Monto(Imp_Pesos), Borra_Todas);

  // Thrown rather than returned, so that none of the lines below runs after a failed commit.
  if (!tr.Confirmar()) throw Error_Confirmacion_Fallida();
  // Remembered only once the header is stored. If the first line of a company is refused, its
  // header is undone with it and the next line must ask for a new folio; remembering it earlier
  // would hang that line's detail on a header that does not exist.
  if (bNueva) {
    ultima_empresa_ = p.sEmpresa;
    folio_linea_ = sFolio;
    sEmpresa_Remesa_Actual = p.sEmpresa;
    sFolio_Remesa_Actual = sFolio;
  }
  ++grabadas_;
  return true;
}

// Builds the payment in the same way for a flow that exists and for one about to be inserted; the
// caller supplies what differs: currency, bank, account and movement date. The amounts are the
// line's dividend pair, UF as fUM and pesos as fMC, not figures worked out from the coupon.
TPago_Flujo TCarga_Remesas::Pago_Linea(const TPrestamo& p, const TTenencia& t, const QString& sMoneda_Flujo,
                                       const QString& sBanco, const QString& sCuenta, TFecha dFecha_Mov) const {
  const TLinea_Remesa& l = linea_;
  TPago_Flujo pago;
  pago.sEmpresa = p.sEmpresa;
  pago.sMoneda_UM = t.Moneda_Instrum;
  // A flow whose MC currency is recorded nowhere is taken as in the national currency, as the
  // rows the load writes are.
  pago.sMoneda_Flujo = sMoneda_Flujo.trimmed().isEmpty() ? moneda_nacional_ : sMoneda_Flujo.trimmed();
  pago.sBanco = sBanco;
  pago.sCuenta = sCuenta;
  // The line's peso amount is for the flow's account where the account decides the currency
  // ("MOVTO_CAJA"), for the flow's MC currency elsewhere and without one.
  pago.bCuenta_Manda =
      !sCuenta.trimmed().isEmpty() && transaccion_implica_Mem(p.sEmpresa.trimmed(), QStringLiteral("MOVTO_CAJA"));
  pago.dFecha_Mov = dFecha_Mov;
  pago.dFecha_Pago = l.dFecha_Pago;
  pago.fUM = l.Monto(Dividendo_UF);
  pago.fMC = l.Monto(Dividendo_Pesos);
  // Called last, when currencies, account, dates and amounts are already in place.
  Sella_Pagado(pago, TOrigen_Pagado::Tecleado, moneda_nacional_);
  return pago;
}

// An empty reason means the payment may be written. Otherwise the reason is listed here, so
// callers only have to return false. It serves both the existing flows, before the first is
// written, and the new flow, before its folio is requested.
bool TCarga_Remesas::Revisa_Pago(const TPrestamo& p, const TEscritura_Pago& e) {
  const QString sMotivo = Revisa_Escritura(e, escritor_.Monedas());
  if (sMotivo.isEmpty()) return true;
  Rechaza_Pago(p, sMotivo);
  return false;
}

// One wording for both kinds of refusal: the check made before writing and the one the writer
// itself returns.
void TCarga_Remesas::Rechaza_Pago(const TPrestamo& p, const QString& sMotivo) {
  const TLinea_Remesa& l = linea_;
  Registra_Error_Carga(kModulo_Carga_Remesas + QStringLiteral(" (Codigo Externo: ") + l.sNro_Mutuo + QLatin1Char(')'),
                       QStringLiteral("Dividendo ") + QString::number(l.iNro_Div) + QStringLiteral(" del mutuo ") +
                           l.sNro_Mutuo + QStringLiteral(" (folio: ") + p.Clave() + QStringLiteral(") no se pagó en ") +
                           moneda_nacional_ + QStringLiteral(": ") + sMotivo);
}

// Replaces a concept of the instalment: it deletes the earlier rows iBorra selects, then inserts
// the new one, both in the line's transaction, so a failure brings the deleted rows back. The
// deletion does not look at the remittance folio, so rows left by an earlier remittance for the
// same instalment and concept go too.
void TCarga_Remesas::Concepto(const TPrestamo& p, const QString& sFolio, const QString& sConcepto, double fUM,
                              double fMC, int iBorra) {
  const TLinea_Remesa& l = linea_;
  if (iBorra != Borra_Nada) {
    // There is one query for each kind of deletion because its text is built once and kept. With a
    // single query, the condition of the first call would stay in force for all the others.
    TQuery& d = iBorra == Borra_Todas       ? qry_delete_adic
                : iBorra == Borra_Positivas ? qry_delete_adic_pos
                                            : qry_delete_adic_neg;
    if (d.SQL.Vacio()) {
      d.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING_ADICIONALES WHERE ") + kClave_Adicional);
      if (iBorra == Borra_Positivas) d.SQL.Add(QStringLiteral("AND MONTO_UM > 0"));
      if (iBorra == Borra_Negativas) d.SQL.Add(QStringLiteral("AND MONTO_UM < 0"));
    }
    Liga_Clave(d, p.sEmpresa, p.sTransaccion, p.fFolio, p.fItem, l.iNro_Div);
    d.ParamByName(QStringLiteral("Concepto")).AsString(sConcepto);
    d.ExecSQL();
  }
  TQuery& q = qry_insert_adic;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "INSERT INTO KX_TES_EGRING_ADICIONALES (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON,"
        " CONCEPTO_MOVIMIENTO, FECHA_PAGO, MONTO_UM, MONTO_MC, FOLIO_REMESA, FECHA_HORA) VALUES (:Empresa,"
        " :Transaccion, :Folio, :Item, :Cupon, :Concepto, :Fecha_Pago, :Monto_UM, :Monto_MC, :Folio_Remesa,"
        " :Fecha_Hora)"));
  Liga_Clave(q, p.sEmpresa, p.sTransaccion, p.fFolio, p.fItem, l.iNro_Div);
  q.ParamByName(QStringLiteral("Concepto")).AsString(sConcepto);
  q.ParamByName(QStringLiteral("Fecha_Pago")).AsDateTime(l.dFecha_Pago);
  q.ParamByName(QStringLiteral("Monto_UM")).AsFloat(fUM);
  q.ParamByName(QStringLiteral("Monto_MC")).AsFloat(fMC);
  // Ties the row to the remittance that brought it, apart from the operation's own folio bound as
  // Folio.
  q.ParamByName(QStringLiteral("Folio_Remesa")).AsString(sFolio);
  q.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(dFecha_Hora_Sesion);
  q.ExecSQL();
}

// Creates the maturity flow of an instalment that has none, already paid. What was due comes from
// the development table, scaled to the nominal still held; what was paid comes from the file, so
// the two may differ. It runs inside the caller's transaction, and false means that the reason is
// listed and the line must be abandoned.
bool TCarga_Remesas::Inserta_Vencimiento(const TPrestamo& p, const TTenencia& t, const TRegArrayMemDesarr& cupon,
                                         const TReg_descriptor& RegDes) {
  const TLinea_Remesa& l = linea_;
  const QString sModulo_Codigo =
      kModulo_Carga_Remesas + QStringLiteral(" (Codigo Externo: ") + l.sNro_Mutuo + QLatin1Char(')');
  const TFecha dVcto = cupon.Fecha_Vcto;
  const double S = Nominal_Vendido_Operacion(p.fFolio, p.sTransaccion, dVcto, p.sEmpresa, p.fItem);
  // The absolute value allows for a nominal stored as negative. Rounding to five decimals removes
  // the residue of subtracting doubles: 1000 less 999.9999999 becomes 0 and counts as fully sold.
  const double X = QString::number(std::fabs(t.Valor_Nominal) - S, 'f', 5).toDouble();
  // Written this way round so that a NaN is refused along with zero and with an operation sold
  // beyond its nominal.
  if (!(X > 0)) {
    Registra_Error_Carga(sModulo_Codigo, QStringLiteral("No se encontro stock vigente al ") + dVcto.Texto() +
                                             QStringLiteral(" folio: ") + p.Clave());
    return false;
  }
  // Rounded before it is compared, so a base such as 0.4 is also caught as zero and the divisions
  // below always have a whole, non-zero divisor.
  const double B = std::nearbyint(RegDes.BASE_CONVERSION);
  if (B == 0) {
    Registra_Error_Carga(sModulo_Codigo,
                         QStringLiteral("Base de conversión cero en descriptor del Nemotecnico: ") + t.Nemotecnico);
    return false;
  }
  // The table is expressed per base of nominal. With X = 2000 and B = 100, an interest of 0.5 and
  // an amortization of 1.5 give 10 and 30, and fMonto_UM is 40.
  const double fInteres = cupon.Interes * X / B;
  const double fAmortizacion = cupon.Amortizacion * X / B;
  const double fSaldo = cupon.Saldo_Insoluto * X / B;
  const double fMonto_UM = fInteres + fAmortizacion;

  const TFecha D = Dia_Habil_Siguiente(QStringLiteral("CL"), dVcto);
  double fConvertido = 0;
  QString sTitulo, sMensaje;
  // Converts at date D, and falls back to the payment date only when that fails and D is the later
  // of the two. With D on 18/07/2022 and payment on 15/07/2022 there is a second try; with payment
  // on 18/07/2022 there is none, and the message of the first try is the one listed.
  bool bOk = conversion_unidad_mon(t.Moneda_Instrum, t.Moneda_Operacion, QStringLiteral("BC"), D, fMonto_UM,
                                   fConvertido, sTitulo, sMensaje);
  if (!bOk && D > l.dFecha_Pago)
    bOk = conversion_unidad_mon(t.Moneda_Instrum, t.Moneda_Operacion, QStringLiteral("BC"), l.dFecha_Pago, fMonto_UM,
                                fConvertido, sTitulo, sMensaje);
  if (!bOk) {
    Registra_Error_Carga(sTitulo, sMensaje);
    return false;
  }
  const double fMonto_MC = Redondea_Moneda_Mem(t.Moneda_Operacion, fConvertido, dVcto);
  // The new flow is in the national currency, without an account.
  TEscritura_Pago e;
  e.autor = TAutor_Pago::Remesa;
  // The empty account makes bCuenta_Manda false, so the peso amount is taken in the flow's
  // currency. The check comes before the folio is requested, so a refused payment does not ask for
  // a number.
  e.pago = Pago_Linea(p, t, moneda_nacional_, QString(), QString(), dVcto);
  if (!Revisa_Pago(p, e)) return false;

  qint64 iFolio = 0;
  QString sMotivo;
  // The new flow takes its number from the company's 'VCTO' counter, separate from the
  // remittance's. The counter's own reason is preferred to the general text when it gives one.
  Obtiene_Folio(p.sEmpresa, QStringLiteral(" "), kVcto, QStringLiteral("I"), Solo_Fecha(dFecha_Hora_Sesion), iFolio,
                bOk, sMotivo);
  if (!bOk) {
    Registra_Error_Carga(
        QStringLiteral("Foliación"),
        !sMotivo.isEmpty() ? sMotivo
                           : QStringLiteral("No existe definición para folio de Vencimientos (VCTO). Para empresa: ") +
                                 p.sEmpresa + QLatin1Char('.'));
    return false;
  }
  TQuery& q = qry_insert_tes;
  // The last columns and values come from two helpers and are bound by a third,
  // Liga_Insercion_Pago. The two lists must match in number and order, so a column added to one
  // needs its value in the other and its binding.
  if (q.SQL.Vacio()) {
    q.SQL.Add(
        QStringLiteral(
            "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA,"
            " FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO,"
            " MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO,"
            " MONTO_MC_PAGADO, FECHA_EMISION_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, ") +
        Columnas_Insercion_Pago() + QLatin1Char(')'));
    q.SQL.Add(
        QStringLiteral(
            "VALUES (:Empresa, 'VCTO', :Folio_Vcto, 'I', :Cartera, :Moneda, :Fecha_Mov, :Intereses, :Amortizacion,"
            " :Saldo, :Nominal, :Monto_UM, :Monto_MC, 0, 0, :Nemotecnico, :Fecha_Pago, :Pagado_UM, :Pagado_MC,"
            " :Emision_Pago, :Transaccion, :Folio, :Item, :Cupon, ") +
        Valores_Insercion_Pago() + QLatin1Char(')'));
  }
  Liga_Clave(q, p.sEmpresa, p.sTransaccion, p.fFolio, p.fItem, l.iNro_Div);
  q.ParamByName(QStringLiteral("Folio_Vcto")).AsString(QString::number(iFolio));
  q.ParamByName(QStringLiteral("Cartera")).AsString(t.Cartera);
  q.ParamByName(QStringLiteral("Moneda")).AsString(moneda_nacional_);
  q.ParamByName(QStringLiteral("Fecha_Mov")).AsDateTime(dVcto);
  q.ParamByName(QStringLiteral("Intereses")).AsFloat(fInteres);
  q.ParamByName(QStringLiteral("Amortizacion")).AsFloat(fAmortizacion);
  q.ParamByName(QStringLiteral("Saldo")).AsFloat(fSaldo);
  // The operation's nominal as recorded, without taking off what was sold; only the interest,
  // amortization, balance and movement amounts are scaled by X.
  q.ParamByName(QStringLiteral("Nominal")).AsFloat(t.Valor_Nominal);
  q.ParamByName(QStringLiteral("Monto_UM")).AsFloat(fMonto_UM);
  q.ParamByName(QStringLiteral("Monto_MC")).AsFloat(fMonto_MC);
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(t.Nemotecnico);
  q.ParamByName(QStringLiteral("Fecha_Pago")).AsDateTime(e.pago.dFecha_Pago);
  q.ParamByName(QStringLiteral("Pagado_UM")).AsFloat(e.pago.fUM);
  q.ParamByName(QStringLiteral("Pagado_MC")).AsFloat(e.pago.fMC);
  q.ParamByName(QStringLiteral("Emision_Pago")).AsDateTime(TFecha());
  Liga_Insercion_Pago(q, e.pago, e.autor);
  q.ExecSQL();
  return true;
}
