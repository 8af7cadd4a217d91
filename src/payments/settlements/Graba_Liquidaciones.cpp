// The save of the settlement screen and the annulment of a saved settlement.
#include <map>
#include <memory>
#include <tuple>

#include "Actualiza_Folios_Vctos.h"
#include "Anulacion.h"
#include "Cierres.h"
#include "Clave_Flujo.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Dialogos.h"
#include "Egring.h"
#include "Envio_XRT_Liquidacion.h"
#include "Folios.h"
#include "Graba_Pagos.h"
#include "Liquidaciones.h"
#include "Mensajes.h"
#include "Registro_Log.h"
#include "Remesas.h"
#include "Sentencia_Lote.h"
#include "Transaccion.h"

namespace {

const QString kProceso = QStringLiteral("LIQTES");
const QString kActualizacion = QStringLiteral("Actualización de Base de Datos");

QString Texto_Fila(const TFila_Liquidacion& f, const char* sTabla) {
  return QLatin1String(sTabla) + " Folio OMD :" + f.sFolio_Interno_Omd + " Item :" + QString::number(f.iItem_Omd) +
         " Nro.Cupón :" + QString::number(f.iNro_Cupon);
}

// The flow a link names: by its identity, or, for a link written before links named their flow,
// by company, transaction, folio, portfolio, movement type and a dividend's instrument code.
struct TLiga_Guardada {
  bool bClave = false;
  TClave_Flujo clave;
  TFecha dGrabada;  // when the save wrote the link
};

// A flow as a box names it: transaction, folio, a dividend's instrument code, a maturity's
// coupon, and its portfolio.
QString Texto_Flujo_Liga(const TClave_Flujo& k) {
  QString s = "el flujo " + k.sTransaccion.trimmed() + " " + k.sFolio_Interno.trimmed();
  if (k.Dividendo() && !k.sNemotecnico.trimmed().isEmpty()) s += " de " + k.sNemotecnico.trimmed();
  if (k.iNro_Cupon != 0) s += " cupón " + QString::number(k.iNro_Cupon);
  return s + " de la cartera " + k.sCartera.trimmed();
}

// The nine change entries of a saved row.
void Llenar_Array(const TFila_Liquidacion& f, QList<TDetalle_Log>& d) {
  if (f.sFolio_Interno_Omd.isEmpty()) return;
  d << TDetalle_Log{QStringLiteral("Fecha_Pago"), f.dFecha_Pago.Es_Nula() ? QString() : f.dFecha_Pago.Texto()}
    << TDetalle_Log{QStringLiteral("Monto_um_Pagodo"), QString::number(f.fMonto_UM_Pagado, 'g', 15)}
    << TDetalle_Log{QStringLiteral("Monto_mc_Pagodo"), QString::number(f.fMonto_MC_Pagado, 'g', 15)}
    << TDetalle_Log{QStringLiteral("Codigo_banco"), f.sCodigo_Banco}
    << TDetalle_Log{QStringLiteral("Cuenta_Banco"), f.sCuenta_Banco}
    << TDetalle_Log{QStringLiteral("cartera"), f.sCartera}
    << TDetalle_Log{QStringLiteral("Transaccion_OMD"), f.sTransaccion_Omd}
    << TDetalle_Log{QStringLiteral("Folio_interno_OMD"), f.sFolio_Interno_Omd}
    << TDetalle_Log{QStringLiteral("tipo_movimiento"), f.sTipo_Movimiento};
}

struct TFalla {
  QString sTexto;
  std::unique_ptr<EErrorBaseDatos> error;
};

// The rows of one provisional settlement: its detail rows and its summary row.
struct TProvisional {
  QString sNumero;
  std::vector<const TFila_Liquidacion*> detalle;
  std::vector<const TFila_Liquidacion*> resumen;
  bool bCierre = false;
  bool bVencida = false;  // refused by the money rule
};

class TFalla_Liquidacion {};

}  // namespace

TResultado_Liquidaciones Graba_Liquidaciones(const QString& sPid, double fPid_Log, const QString& sTitulo,
                                             int iEsperadas) {
  TResultado_Liquidaciones r;
  if (Rechaza_Valorizando()) {
    r.bValorizando = true;
    return r;
  }
  const TFecha dGrabacion = Obtiene_Fecha_Servidor();
  TSeleccion_Liquidaciones seleccion(sPid);
  const std::vector<TFila_Liquidacion> filas = seleccion.Filas(true);

  // The provisional settlements in the table's order; the close boxes before the transaction.
  std::vector<TProvisional> provisionales;
  std::map<QString, size_t> indice;
  // The company's close, read once: only the rows it covers ask for the close's text.
  TFecha dUltimo_Cierre;
  bool bCierre_Leido = true;
  try {
    dUltimo_Cierre = Ultimo_Cierre(QStringLiteral("TESORE"), sempresa_usuario, QString());
  } catch (const EErrorBaseDatos&) {
    bCierre_Leido = false;
  }
  for (const TFila_Liquidacion& f : filas) {
    if (!f.Modificada() || !f.Con_Folio()) continue;
    auto it = indice.find(f.sFolio_Liquidacion.trimmed());
    if (it == indice.end()) {
      it = indice.emplace(f.sFolio_Liquidacion.trimmed(), provisionales.size()).first;
      provisionales.push_back({f.sFolio_Liquidacion.trimmed(), {}, {}, false, false});
    }
    TProvisional& p = provisionales[it->second];
    // Whole days, as the close check itself: a payment at 10:30 of the closing day is inside it.
    const TFecha dFila = (f.dFecha_Pago.Es_Nula() ? f.dFecha_Mov : f.dFecha_Pago).Solo_Fecha();
    const bool bCubierta = !bCierre_Leido || (!dUltimo_Cierre.Es_Nula() && dFila <= dUltimo_Cierre.Solo_Fecha());
    if (bCubierta && Rechaza_Cierre_Fila(f, sTitulo)) {
      ++r.iCierre;
      p.bCierre = true;
    }
    (f.Resumen() ? p.resumen : p.detalle).push_back(&f);
  }
  r.iLiquidaciones = static_cast<int>(provisionales.size());
  // The money rule, before the transaction: a settlement with a row whose paid MC is not made for
  // its date and account is refused in sight, never written as it is.
  TMonedas_Pago monedas;
  for (TProvisional& p : provisionales) {
    if (p.bCierre) continue;
    for (const TFila_Liquidacion* f : p.detalle)
      if (Rechaza_Pagado_Vencido(*f, true, monedas, sTitulo)) {
        p.bVencida = true;
        ++r.iVencidas;
        break;
      }
  }
  // Settlements the screen made whose work rows are gone (another station's selection purged them).
  if (iEsperadas > r.iLiquidaciones) r.iPerdidas = iEsperadas - r.iLiquidaciones;

  std::vector<TFalla> fallas;
  QString sSin_Folio, sMotivo_Folio;  // the folio's refusal, shown after the rollback
  std::unique_ptr<EErrorBaseDatos> error_general;
  QMap<QString, QString> folios;
  int iGrabadas = 0;
  int iCambiadas = 0;  // settlements left unsaved: a flow changed since the selection
  int iRepetidas = 0;  // rows of KX_TES_EGRING one statement found (the whole save goes back)
  try {
    TTransaccion t;
    const TDialectoSQL& d = Dialecto();
    const QString kPunto = QStringLiteral("LIQUIDACION");
    // A dialect without a release (SQL Server) gives an empty statement: nothing to run.
    TQuery marca, vuelve, libera;
    marca.SQL.Add(d.Marca_Punto(kPunto));
    vuelve.SQL.Add(d.Vuelve_A_Punto(kPunto));
    libera.SQL.Add(d.Libera_Punto(kPunto));
    auto ejecuta = [](TQuery& q) {
      if (!q.SQL.Text().trimmed().isEmpty()) q.ExecSQL();
    };
    TEscritor_Pago escritor;
    TQuery liga;
    // The link names its flow whole.
    liga.SQL.Add(QStringLiteral(
        "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING,"
        " FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA, MONEDA_CARTERA_EGRING,"
        " TRANSACCION_OMD_EGRING, FOLIO_INTERNO_OMD_EGRING, ITEM_OMD_EGRING, NRO_CUPON_EGRING, FECHA_MOV_EGRING)"
        " VALUES (:Clave_Empresa, :Clave_Cartera, 'LIQTES', :Folio, :Clave_Transaccion, :Clave_Folio_Interno,"
        " :Nemotecnico_Egring, :Clave_Tipo_Movimiento, :Fecha_Hora, :Clave_Moneda_Cartera, :Clave_Transaccion_Omd,"
        " :Clave_Folio_Interno_Omd, :Clave_Item_Omd, :Clave_Nro_Cupon, :Clave_Fecha_Mov)"));
    const TParametros_Clave_Flujo clave_liga(liga);
    QList<TDetalle_Log> detalle_log;
    for (const TProvisional& p : provisionales) {
      if (p.bCierre || p.bVencida || p.detalle.empty()) continue;
      ejecuta(marca);
      qint64 iFolio = 0;
      bool bOk = false;
      Obtiene_Folio(sempresa_usuario, QStringLiteral(" "), kProceso, QStringLiteral("I"), dGrabacion.Solo_Fecha(),
                    iFolio, bOk, sMotivo_Folio);
      if (!bOk) {
        sSin_Folio = "No se encuentro definición vigente para folio\n" + sempresa_usuario + " - " + kProceso + "\n" +
                     "Folio Actual es NULO\n" + "Avise al administrador del sistema";
        throw TFalla_Liquidacion();
      }
      const QString sFolio = QString::number(iFolio);
      bool bFallo = false;
      for (const TFila_Liquidacion* f : p.detalle) {
        const TClave_Flujo clave = f->Clave_Flujo();
        // A settlement writes its whole payment, made for its account.
        TEscritura_Pago e = Escritura_Fila(*f, true, TAutor_Pago::Liquidacion, escritor.Monedas());
        e.bSolo_Cuenta = false;
        try {
          const TEscritor_Pago::TResultado x = escritor.Escribe(e);
          const int n = x.iFilas;
          // None: the flow was paid, settled or renumbered since the selection (the money rule was
          // asked before the transaction).
          if (!x.sRechazo.isEmpty() || n == 0) {
            ++iCambiadas;
            bFallo = true;
            break;
          }
          if (n > 1) {
            iRepetidas = n;
            throw TFalla_Liquidacion();
          }
        } catch (const EErrorBaseDatos& e) {
          fallas.push_back({Texto_Fila(*f, "ERROR al Actualizar Registro en Tabla KX_TES_EGRING"),
                            std::make_unique<EErrorBaseDatos>(e)});
          bFallo = true;
          break;
        }
        liga.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
        liga.ParamByName(QStringLiteral("Nemotecnico_Egring")).AsString(f->sNemotecnico);
        liga.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(dGrabacion);
        clave_liga.Liga(clave);
        try {
          liga.ExecSQL();
        } catch (const EErrorBaseDatos& e) {
          fallas.push_back({Texto_Fila(*f, "ERROR al Actualizar Registro en Tabla KX_TES_EGRING_LIQUIDACION"),
                            std::make_unique<EErrorBaseDatos>(e)});
          bFallo = true;
          break;
        }
      }
      if (bFallo) {
        // The settlement leaves nothing: its updates, links and folio go back.
        ejecuta(vuelve);
        ejecuta(libera);
        continue;
      }
      ejecuta(libera);
      folios.insert(p.sNumero, sFolio);
      ++iGrabadas;
      for (const TFila_Liquidacion* f : p.detalle) Llenar_Array(*f, detalle_log);
      for (const TFila_Liquidacion* f : p.resumen) Llenar_Array(*f, detalle_log);
    }
    if (!detalle_log.isEmpty()) {
      TEvento_Log evento;
      evento.Pid = fPid_Log;
      evento.Fecha_hora = dGrabacion;
      evento.Proceso = QStringLiteral("Mantenedor de Liquidaciones");
      evento.Tipo = QStringLiteral("P");
      Completa_Usuario_Estacion(evento);
      Inserta_Evento_Log(evento, detalle_log);
    }
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const TFalla_Liquidacion&) {
    r.bRevertida = true;
  } catch (const EErrorBaseDatos& e) {
    r.bRevertida = true;
    error_general = std::make_unique<EErrorBaseDatos>(e);
  }
  // The boxes once the transaction has ended.
  if (r.bRevertida) {
    if (iRepetidas > 0)
      Mensaje_Opciones(Texto_Flujo_Repetido(iRepetidas), sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
    if (!sSin_Folio.isEmpty()) {
      Muestra_Motivo_Folio(sMotivo_Folio);
      Mensaje_Opciones(sSin_Folio, QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
    }
    if (error_general) Muestra_Error_SQL(*error_general);
    return r;
  }
  for (const TFalla& x : fallas) {
    if (x.error) Muestra_Error_SQL(*x.error);
    Mensaje_Opciones(x.sTexto, kActualizacion, TTipoDialogo::Error, {TBoton::Aceptar});
  }
  r.iGrabadas = iGrabadas;
  r.iCambiadas = iCambiadas;
  r.folios = folios;
  const int iTotal = r.iLiquidaciones + r.iPerdidas;
  if (r.Completa() && iTotal > 0) {
    Mensaje_Informacion(sTitulo, QStringLiteral("Grabación Finalizada"));
  } else if (iTotal == 0) {
    // Nothing to save is never reported as saved.
    Mensaje_Opciones(QStringLiteral("No hay liquidaciones por grabar."), sTitulo, TTipoDialogo::Informacion,
                     {TBoton::Aceptar});
  } else if (iCambiadas > 0 || r.iVencidas > 0 || r.iPerdidas > 0) {
    QString sTexto =
        "No se grabaron " + QString::number(iTotal - r.iGrabadas) + " de " + QString::number(iTotal) + " liquidaciones";
    if (r.iPerdidas > 0)
      sTexto +=
          "\nLiquidaciones cuyos movimientos ya no están en la selección (otra estación depuró los registros "
          "de trabajo): " +
          QString::number(r.iPerdidas) + ". Seleccione y liquide nuevamente.";
    if (r.iVencidas > 0) sTexto += "\n" + Texto_Vencidas(r.iVencidas);
    if (iCambiadas > 0) sTexto += "\n" + Texto_Cambiadas(iCambiadas);
    Mensaje_Opciones(sTexto, sTitulo, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  }
  return r;
}

bool Anula_Liquidacion(const TFila_Liquidacion& fila, const QString& sTitulo) {
  if (!fila.Con_Folio()) return false;
  if (Rechaza_Valorizando()) return false;
  {
    TFecha dFecha = fila.dFecha_Pago.Es_Nula() ? fila.dFecha_Mov : fila.dFecha_Pago;
    QString sTexto;
    if (Existe_Cierre(QStringLiteral("TESORE"), sempresa_usuario, QString(), QString(), dFecha, sTexto)) {
      Mensaje_Opciones("No se puede grabar este movimiento se encuentran" + sTexto + "al " + dFecha.Texto() + "\n" +
                           "Nro. Cupón " + QString::number(fila.iNro_Cupon) + " Folio " + fila.sFolio_Interno_Omd +
                           "\n",
                       sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
      return false;
    }
  }
  const QString sFolio = fila.sFolio_Liquidacion.trimmed();
  // The box of a refusal: the text of the refusal, then its cause when one is known.
  auto no_anulado = [&sTitulo](const QString& sCausa = {}) {
    Mensaje_Opciones(QStringLiteral("No se anuló el registro") + (sCausa.isEmpty() ? QString() : "\n" + sCausa),
                     sTitulo, TTipoDialogo::Informacion, {TBoton::Aceptar});
    return false;
  };
  // What XRT holds of the settlement's flows: a transfer that the current account confirmed
  // refuses the annulment, before its reason is asked; one only sent is told once it is annulled.
  TEnvio_XRT_Liquidacion xrt;
  try {
    xrt = Lee_Envio_XRT_Liquidacion(sempresa_usuario, sFolio);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return no_anulado();
  }
  if (!xrt.sConfirmada.isEmpty())
    return no_anulado("Se detecto que la operación " + xrt.sConfirmada + " esta confirmada por " + xrt.sConfirmado_Por +
                      "\nSe aborta anulación de la liquidación " + sFolio);
  // The reason is asked before the transaction opens.
  TPedido_Motivo_Anulacion pedido;
  pedido.sTransaccion = kProceso + QStringLiteral(" - ") + Descripcion_Transaccion(kProceso);
  pedido.sFolio = sFolio;
  if (Dialogos().Ejecutar_Formulario(pedido) != mrOk || pedido.sCodigo_Motivo.isEmpty()) return no_anulado();
  std::unique_ptr<EErrorBaseDatos> error;
  bool bRechazada = false;
  QString sCausa;
  QStringList dejados;  // flows whose payment is no longer the settlement's: left as they are
  {
    TTransaccion t;
    try {
      if (Existe_Anulacion(sempresa_usuario, kProceso, sFolio, QStringLiteral("I"), true)) {
        t.Deshacer();
        return no_anulado("Otro usuario ya anuló la liquidación " + sFolio + ". Seleccione nuevamente.");
      }
      if (!Graba_Anulacion(sempresa_usuario, kProceso, sFolio, QStringLiteral("I"), sLogin_sistema, sEntidad_Fisica,
                           sidentidad_usuario, pedido.sCodigo_Motivo, pedido.sObservacion)) {
        t.Deshacer();
        return no_anulado();
      }
      // The links that can name a flow (a renumbering's mark names none), read under lock so that
      // no renumbering moves them meanwhile.
      TQuery ligas;
      ligas.SQL.Add(QStringLiteral("SELECT EMPRESA, CARTERA, TRANSACCION_EGRING, FOLIO_INTERNO_EGRING,"
                                   " TIPO_MOVIMIENTO, MONEDA_CARTERA_EGRING, TRANSACCION_OMD_EGRING,"
                                   " FOLIO_INTERNO_OMD_EGRING, ITEM_OMD_EGRING, NRO_CUPON_EGRING, FECHA_MOV_EGRING,"
                                   " NEMOTECNICO_EGRING, FECHA_HORA FROM ") +
                    Dialecto().Tabla_Verificada(QStringLiteral("KX_TES_EGRING_LIQUIDACION")) +
                    QStringLiteral(" WHERE EMPRESA = :Empresa AND TRANSACCION = 'LIQTES' AND FOLIO_INTERNO = :Folio"
                                   " AND FOLIO_INTERNO_EGRING NOT LIKE '") +
                    kMarca_Sin_Flujo + QStringLiteral("%'") + Dialecto().Bloqueo_Verificada());
      ligas.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
      ligas.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
      ligas.Open();
      std::vector<TLiga_Guardada> guardadas;
      for (ligas.First(); !ligas.Eof(); ligas.Next()) {
        TLiga_Guardada g;
        TClave_Flujo& k = g.clave;
        k.sEmpresa = ligas.FieldByName(QStringLiteral("EMPRESA")).AsString();
        k.sCartera = ligas.FieldByName(QStringLiteral("CARTERA")).AsString();
        k.sTransaccion = ligas.FieldByName(QStringLiteral("TRANSACCION_EGRING")).AsString();
        k.sFolio_Interno = ligas.FieldByName(QStringLiteral("FOLIO_INTERNO_EGRING")).AsString();
        k.sTipo_Movimiento = ligas.FieldByName(QStringLiteral("TIPO_MOVIMIENTO")).AsString();
        k.sMoneda_Cartera = ligas.FieldByName(QStringLiteral("MONEDA_CARTERA_EGRING")).AsString();
        k.sTransaccion_Omd = ligas.FieldByName(QStringLiteral("TRANSACCION_OMD_EGRING")).AsString();
        k.fFolio_Interno_Omd = ligas.FieldByName(QStringLiteral("FOLIO_INTERNO_OMD_EGRING")).AsFloat();
        k.iItem_Omd = ligas.FieldByName(QStringLiteral("ITEM_OMD_EGRING")).AsInteger();
        k.iNro_Cupon = ligas.FieldByName(QStringLiteral("NRO_CUPON_EGRING")).AsInteger();
        g.bClave = !ligas.FieldByName(QStringLiteral("FECHA_MOV_EGRING")).IsNull();
        k.dFecha_Mov = ligas.FieldByName(QStringLiteral("FECHA_MOV_EGRING")).AsDateTime();
        k.sNemotecnico = ligas.FieldByName(QStringLiteral("NEMOTECNICO_EGRING")).AsString();
        g.dGrabada = ligas.FieldByName(QStringLiteral("FECHA_HORA")).AsDateTime();
        guardadas.push_back(g);
      }
      ligas.Close();
      // Each link names exactly one flow, or the annulment is refused. The flow is unpaid only
      // while it holds the settlement's payment: the settlement's bank and account (the same on
      // every row of it), and no remittance loaded since the save paid it again. The row's date is
      // not the settlement's own: the screen takes it from the flows, a remittance's included.
      const QString sE = QStringLiteral("KX_TES_EGRING");
      // The flow's identity, read for a link that names it by the old key.
      const QString sCuenta = QStringLiteral("SELECT ") +
                              Columnas_Clave_Flujo(TLugar_Clave::Egring).join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM KX_TES_EGRING WHERE 1 = 1");
      std::map<std::pair<bool, int>, std::unique_ptr<TQuery>> formas;
      TEscritor_Pago escritor;
      struct TDesde {
        TFecha dGrabada;
      };
      for (const TLiga_Guardada& g : guardadas) {
        std::unique_ptr<TQuery>& cuenta = formas[{g.bClave, g.clave.Forma()}];
        if (!cuenta) {
          const QString sFlujo =
              g.bClave
                  ? Condicion_Clave_Flujo(sE, g.clave)
                  : " AND Empresa = :Clave_Empresa AND Transaccion = :Clave_Transaccion AND Folio_Interno ="
                    " :Clave_Folio_Interno AND Cartera = :Clave_Cartera AND Tipo_Movimiento ="
                    " :Clave_Tipo_Movimiento" +
                        (g.clave.Dividendo() ? QStringLiteral(" AND Nemotecnico = :Clave_Nemotecnico") : QString());
          cuenta = std::make_unique<TQuery>();
          cuenta->SQL.Add(sCuenta + sFlujo);
        }
        Liga_Clave_Flujo(*cuenta, g.clave);
        cuenta->Open();
        std::vector<TClave_Flujo> flujos;
        for (cuenta->First(); !cuenta->Eof(); cuenta->Next()) flujos.push_back(Lee_Clave_Flujo(*cuenta));
        cuenta->Close();
        const int iFlujos = static_cast<int>(flujos.size());
        if (iFlujos != 1) {
          sCausa = iFlujos == 0
                       ? "Otro usuario cambió o anuló " + Texto_Flujo_Liga(g.clave) + ", que pagó la liquidación " +
                             sFolio + ": ya no está como la liquidación lo grabó. Seleccione nuevamente."
                       : "La liquidación " + sFolio + " se grabó con una versión anterior del sistema y nombra " +
                             Texto_Flujo_Liga(g.clave) + " sin su vencimiento: hoy corresponde a " +
                             QString::number(iFlujos) +
                             " flujos y no se sabe cuál pagó. Avise al administrador del sistema para que indique "
                             "en la liga (KX_TES_EGRING_LIQUIDACION) el vencimiento y la moneda del flujo pagado.";
          bRechazada = true;
          break;
        }
        // The flow is unpaid only while it holds the settlement's payment: the settlement's bank and
        // account (the same on every row of it), written by a settlement (or before flows recorded
        // their writer), and no remittance loaded since the save paid it again.
        TEscritura_Pago e;
        e.clave = flujos.front();
        e.autor = TAutor_Pago::Liquidacion;
        e.leido.sBanco = fila.sCodigo_Banco;
        e.leido.sCuenta = fila.sCuenta_Banco;
        e.leido.sAutores = Codigo_Autor(TAutor_Pago::Liquidacion) + Codigo_Autor(TAutor_Pago::Anterior);
        e.sCondicion = " AND NOT " + Condicion_Pagada_Por_Remesa_Desde(sE, QStringLiteral("Fecha_Grabada"));
        // A link without its time: no remittance counts as later.
        const TDesde desde{g.dGrabada.Es_Nula() ? TFecha::Desde(9999, 12, 31) : g.dGrabada};
        e.dato_condicion = &desde;
        e.liga_condicion = [](TSentencia_Lote& q, const void* d) {
          q.Liga_Fecha(q.Indice(QStringLiteral("Fecha_Grabada")), static_cast<const TDesde*>(d)->dGrabada);
        };
        if (escritor.Escribe(e).iFilas != 1) dejados << Texto_Flujo_Liga(g.clave);
      }
      if (bRechazada)
        t.Deshacer();
      else if (!t.Confirmar())
        throw Error_Confirmacion_Fallida();
    } catch (const EErrorBaseDatos& e) {
      t.Deshacer();
      error = std::make_unique<EErrorBaseDatos>(e);
    }
  }
  if (error) {
    Muestra_Error_SQL(*error);
    return no_anulado();
  }
  if (bRechazada) return no_anulado(sCausa);
  QString sTexto = QStringLiteral("Registro Anulado");
  if (!dejados.isEmpty())
    sTexto +=
        "\nQuedan con su pago, que otro proceso cambió después de la liquidación (una remesa, otro banco "
        "o cuenta): " +
        dejados.join(QStringLiteral(", ")) + ". Revíselos en Pagos de Tesorería.";
  Mensaje_Opciones(sTexto, sTitulo, TTipoDialogo::Informacion, {TBoton::Aceptar});
  if (!xrt.enviados.isEmpty())
    Mensaje_Opciones("Traspasos ya enviados a XRT, que la anulación de la liquidación no retira: " +
                         xrt.enviados.join(QStringLiteral(", ")) + ".\nAnúlelos en Genera Archivo XRT si corresponde.",
                     sTitulo, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  return true;
}
