/*
 * Loads an XRT file line by line into the database. Each line that reads well is matched by
 * operation number to a movement of origin ZEV, whose keys then serve to store the XRT movement
 * and to confirm the KX_TES_CTACTE entry. Both writes share one transaction per line. Lines that
 * cannot be read or matched become rows in Errores and the load goes on, whereas a database error
 * stops it and leaves the earlier lines recorded.
 */
#include "Carga_XRT.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Falla_Carga.h"
#include "Mensajes.h"
#include "Transaccion.h"
#include "Valores.h"

namespace {

const QString kCaption_Error = QStringLiteral("ERROR");
const QString kCaption_Error_Carga = QStringLiteral("ERROR EN LA CARGA");

}  // namespace

// Keeps what comes before the first semicolon or tab and then strips the double quotes:
// "mov.txt";10 gives mov.txt. The cut comes first, so a semicolon inside quotes ends the name too.
QString Limpia_Nombre_Archivo_XRT(const QString& sTexto) {
  QString s = sTexto;
  const qsizetype i = s.indexOf(QRegularExpression(QStringLiteral("[;\\t]")));
  if (i >= 0) s.truncate(i);
  s.remove(QLatin1Char('"'));
  return s;
}

TCarga_XRT::TCarga_XRT() { Define_Lista_Errores_XRT(Errores); }

// Returns true only if a row exists and its TRANSACCION_TES is not blank. Only the first row found
// is used. On a false result z may already be filled, so the caller must not rely on it.
bool TCarga_XRT::Busca_ZEV(const QString& sNumero, TZEV& z) {
  TQuery& q = Qry_ZEV;
  // The statement and its parameter pointers are set up on the first call and reused for the
  // following lines; p_zev_ follows the order of the names given here.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral(
        "SELECT TRANSACCION_TES_ZEV AS TRANSACCION_TES, FOLIO_INTERNO_TES_ZEV AS FOLIO_INTERNO_TES,"
        " TRANSACCION_OMD_ZEV AS TRANSACCION_OMD, FOLIO_INTERNO_OMD_ZEV AS FOLIO_INTERNO_OMD, ITEM_OMD_ZEV AS"
        " ITEM_OMD, NRO_CUPON_VCTO_ZEV AS NRO_CUPON_VCTO, EMPRESA, Componente FROM KX_XRT_MOVIMIENTOS"));
    q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND origen = 'ZEV' AND Numero_Operacion = :Numero"));
    p_zev_ = Resuelve_Parametros(q, {"Empresa", "Numero"});
  }
  p_zev_[0]->AsString(sempresa_usuario);
  p_zev_[1]->AsString(sNumero);
  q.Open();
  bool bHay = !q.IsEmpty();
  if (bHay) {
    q.First();
    // The columns in the order the statement lists them, read in place.
    auto v = [&q](int i) -> const QVariant& { return q.Valor(0, i); };
    z.sTransaccion_Tes = Valor_Texto(v(0));
    z.sFolio_Tes = Valor_Texto(v(1));
    z.sTransaccion_Omd = Valor_Texto(v(2));
    z.sFolio_Omd = Valor_Texto(v(3));
    z.iItem_Omd = static_cast<int>(Valor_Entero(v(4)));
    z.iNro_Cupon = static_cast<int>(Valor_Entero(v(5)));
    // Index 6 is EMPRESA, already fixed by the filter, so the component is read from 7. A change
    // to the select list must be matched in these indexes.
    z.sComponente = Valor_Texto(v(7));
    bHay = !z.sTransaccion_Tes.trimmed().isEmpty();
  }
  // Closed only after the values are copied into z, because v returns references into the query's
  // own data.
  q.Close();
  return bHay;
}

// The key condition comes from Clave_CtaCte_XRT, so its parameter names have to agree with the
// list that Graba_Linea resolves.
QString Sentencia_Confirma_CtaCte_XRT() {
  return QStringLiteral(
             "UPDATE KX_TES_CTACTE SET FECHA_CONFIRMACION = :Fecha_Valor, MONTO_CONFIRMACION = :Monto,"
             " TIPO_CONFIRMACION = 'AUTOMATICA', CONFIRMADO_POR = 'XRT' WHERE ") +
         Clave_CtaCte_XRT();
}

// Joins the line's amounts, dates and texts with the keys found by Busca_ZEV, and makes both
// writes. It neither opens nor confirms a transaction: the caller must hold one, or a failure in
// the second write could leave the first one behind.
void TCarga_XRT::Graba_Linea(const TLinea_XRT& l, const TZEV& z, TFecha dFecha_Carga) {
  TMovimiento_XRT m;
  m.sEmpresa = sempresa_usuario;
  m.sOrigen = kOrigen_XRT;
  m.dFecha = dFecha_Carga;
  m.sCod_Flujo = l.sCod_Flujo;
  m.sCuenta = l.sCuenta;
  m.sCod_Presup = l.sCod_Presup;
  m.dFecha_Operacion = l.dFecha_Operacion;
  m.dFecha_Valor = l.dFecha_Valor;
  m.fImporte = l.Importe();
  m.sSigno = l.sSigno;
  m.sNumero_Operacion = l.sNumero_Operacion;
  m.sTexto = l.sTexto;
  m.sContraparte = l.sContraparte;
  m.sConcepto = l.sConcepto;
  m.iAMY = l.iAMY;
  m.sTransaccion_Tes = z.sTransaccion_Tes;
  m.sFolio_Tes = z.sFolio_Tes;
  m.sTransaccion_Omd = z.sTransaccion_Omd;
  m.sFolio_Omd = z.sFolio_Omd;
  m.iItem_Omd = z.iItem_Omd;
  m.iNro_Cupon = z.iNro_Cupon;
  m.dFecha_Hora = Obtiene_Fecha_Servidor();
  m.sComponente = z.sComponente;
  tabla_.Reemplaza(m);

  TQuery& q = Qry_Confirma;
  if (q.SQL.Vacio()) {
    q.SQL.Add(Sentencia_Confirma_CtaCte_XRT());
    p_confirma_ = Resuelve_Parametros(
        q, {"Fecha_Valor", "Monto", "Empresa", "Tran_Tes", "Folio_Tes", "Tran_Omd", "Folio_Omd", "Componente"});
  }
  // The indexes follow the name list above: 0 and 1 are the new values, 2 to 7 the key of the row
  // to confirm.
  const auto& p = p_confirma_;
  p[0]->AsFecha_O_Nulo(l.dFecha_Valor);
  p[1]->AsFloat(l.Importe());
  p[2]->AsString(sempresa_usuario);
  p[3]->AsString(Texto_Clave(z.sTransaccion_Tes));
  p[4]->AsString(Texto_Clave(z.sFolio_Tes));
  p[5]->AsString(Texto_Clave(z.sTransaccion_Omd));
  // This folio is bound as a number, although z and the stored movement hold it as text.
  p[6]->AsFloat(Numero_Folio_XRT(z.sFolio_Omd));
  p[7]->AsString(Texto_Clave(z.sComponente));
  q.ExecSQL();
}

// Rechazado means the parameters failed before any line was handled, with campo_ naming the field
// at fault. Interrumpido means a database error stopped the load midway. Cargado means the end of
// the file was reached, even if some lines went to Errores.
TResultado_Carga_XRT TCarga_XRT::Carga(const TParametros_Carga_XRT& p) {
  campo_ = TCampo_Carga_XRT::Ninguno;
  if (p.dFecha_Carga.Es_Nula()) {
    campo_ = TCampo_Carga_XRT::Fecha;
    Mensaje_Opciones(QStringLiteral("Seleccione Fecha Carga"), kCaption_Carga_XRT, TTipoDialogo::Error,
                     {TBoton::Aceptar});
    return TResultado_Carga_XRT::Rechazado;
  }
  const QString sArchivo = p.sArchivo.trimmed();
  const QFileInfo fi(sArchivo);
  if (sArchivo.isEmpty() || !fi.exists() || !fi.isFile()) {
    campo_ = TCampo_Carga_XRT::Archivo;
    Mensaje_Opciones(sArchivo.isEmpty() ? QStringLiteral("Debe ingresar Archivo de Lectura")
                                        : QStringLiteral("Archivo de Lectura no Existe"),
                     kCaption_Error, TTipoDialogo::Error, {TBoton::Aceptar});
    return TResultado_Carga_XRT::Rechazado;
  }
  QFile f(sArchivo);
  if (!f.open(QIODevice::ReadOnly)) {
    campo_ = TCampo_Carga_XRT::Archivo;
    Mensaje_Opciones(QStringLiteral("Archivo de Lectura no Existe"), kCaption_Error, TTipoDialogo::Error,
                     {TBoton::Aceptar});
    return TResultado_Carga_XRT::Rechazado;
  }
  // The whole file is read and closed before the first line is processed, so it is not held open
  // during the database work or the message boxes.
  const QStringList lineas = Lineas_Archivo_XRT(f.readAll());
  f.close();

  // Cleared only once the file has been read, so a rejected call keeps the error rows and counts
  // of the previous load.
  Errores.EmptyTable();
  leidas_ = grabadas_ = 0;
  const TFecha dCarga = p.dFecha_Carga.Solo_Fecha();
  for (const QString& sLinea : lineas) {
    // Counted before the line is read, so messages number from 1 and refused lines count as well.
    ++leidas_;
    if (Muestra_Registro) Muestra_Registro(QStringLiteral("Registros Procesados :  ") + QString::number(leidas_));
    if (Procesa_Eventos) Procesa_Eventos();
    // The error rows' module, made only for them.
    auto Modulo = [this] { return QStringLiteral("Error en Linea :") + QString::number(leidas_); };
    const TLectura_XRT r = Lee_Linea_XRT(sLinea);
    if (!r.Ok()) {
      const QString sNumero = QString::number(leidas_);
      // Stays empty for the other failures, which get just their row in Errores; these three also
      // stop for a message box.
      QString sCaja;
      if (r.falla == TFalla_XRT::Codigo_Flujo)
        sCaja = QStringLiteral("Codigo Flujo esta en blanco, Error en Linea :") + sNumero;
      else if (r.falla == TFalla_XRT::Cuenta_Cero)
        sCaja = QStringLiteral("Cuenta Corriente esta en blanco, Error en Linea:") + sNumero;
      else if (r.falla == TFalla_XRT::Nro_Operacion)
        sCaja = QStringLiteral("Nro. Operacion esta en blanco, Error en Linea:") + sNumero;
      if (!sCaja.isEmpty()) Mensaje_Opciones(sCaja, kCaption_Error_Carga, TTipoDialogo::Informacion, {TBoton::Aceptar});
      Agrega_Error_XRT(Errores, r.sError, Modulo());
      continue;
    }
    // The error is kept and shown after the try block, so t is already destroyed while a box waits
    // for the user.
    std::optional<EErrorBaseDatos> error;
    bool bSin_ZEV = false;
    try {
      TTransaccion t;
      TZEV z;
      if (!Busca_ZEV(r.linea.sNumero_Operacion, z)) {
        // Nothing has been written at this point, so the block is left without confirming and the
        // error row is added further down.
        bSin_ZEV = true;
      } else {
        Graba_Linea(r.linea, z, dCarga);
        // A failed confirmation is turned into an exception so that it ends the load like any
        // other database error and the line is not counted as recorded.
        if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
      }
    } catch (const EErrorBaseDatos& e) {
      error = e;
    }
    if (error) {
      // The database's own failure names its cause and what stays recorded.
      if (Es_Falla_Ajena_A_La_Linea(*error))
        Mensaje_Opciones(Texto_Carga_Interrumpida(*error, leidas_, grabadas_), kCaption_Carga_XRT, TTipoDialogo::Error,
                         {TBoton::Aceptar});
      else
        Muestra_Error_SQL(*error);
      // The remaining lines are not tried. If the fifth line fails after four good ones, leidas_
      // is 5 and grabadas_ is 4.
      return TResultado_Carga_XRT::Interrumpido;
    }
    if (!bSin_ZEV) ++grabadas_;
    if (bSin_ZEV) Agrega_Error_XRT(Errores, QStringLiteral("No existe en ZEV como traspasada a XRT. "), Modulo());
  }
  Mensaje_Opciones(QStringLiteral("Proceso Finalizado"), QStringLiteral("Lectura"), TTipoDialogo::Informacion,
                   {TBoton::Aceptar});
  return TResultado_Carga_XRT::Cargado;
}
