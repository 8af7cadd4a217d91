// The save of the settlement screen and the annulment of a saved settlement.
#include <map>
#include <memory>

#include "Actualiza_Folios_Vctos.h"
#include "Anulacion.h"
#include "Cierres.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Dialogos.h"
#include "Egring.h"
#include "Folios.h"
#include "Graba_Pagos.h"
#include "Liquidaciones.h"
#include "Mensajes.h"
#include "Registro_Log.h"
#include "Transaccion.h"

namespace {

const QString kProceso = QStringLiteral("LIQTES");
const QString kActualizacion = QStringLiteral("Actualización de Base de Datos");

QString Texto_Fila(const TFila_Liquidacion& f, const char* sTabla) {
  return QLatin1String(sTabla) + " Folio OMD :" + f.sFolio_Interno_Omd + " Item :" + QString::number(f.iItem_Omd) +
         " Nro.Cupón :" + QString::number(f.iNro_Cupon);
}

// The update of a settled flow. It also requires the flow not yet settled (no bank, no account,
// no live link), so that a flow paid or settled by another run meanwhile fails its settlement.
QString Texto_Actualizacion(const TFila_Liquidacion& f, bool bFecha, bool bDivisa) {
  QString s = QStringLiteral("UPDATE KX_TES_EGRING SET");
  s += bFecha ? QStringLiteral(" Fecha_Pago  = :Fecha_Pago") : QStringLiteral(" Fecha_Pago  = Null");
  s += QStringLiteral("   ,Monto_um_Pagado = :Monto_um_Pagado  ,Monto_mc_Pagado = :Monto_mc_Pagado");
  s += QStringLiteral("   ,Codigo_Banco    = :Codigo_Banco  ,Cuenta_Banco    = :Cuenta_Banco");
  if (f.sTransaccion.trimmed() == QLatin1String("VCTO")) {
    s += QStringLiteral(
        " WHERE Empresa           = :Empresa   AND Cartera           = :Cartera   AND Folio_Interno     = "
        ":Folio_Interno_vcto   AND Transaccion_omd   = :Transaccion   AND Folio_Interno_omd = :Folio_Interno   AND "
        "Item_Omd          = :Item_Omd   AND Nro_Cupon         = :Nro_Cupon AND Transaccion = 'VCTO'");
  } else {
    s += QStringLiteral(
        " WHERE Empresa           = :Empresa   AND Cartera           = :Cartera   AND Transaccion       = "
        ":Transaccion   AND Folio_Interno     = :Folio_Interno");
    if (f.sTransaccion.trimmed() == QLatin1String("DIVIDENDO"))
      s += QStringLiteral("   AND Nemotecnico       = :Nemotecnico");
  }
  s += QStringLiteral(" AND Tipo_Movimiento = :Tipo_Movimiento");
  if (bDivisa) s += QStringLiteral(" AND Moneda_Cartera = :Moneda_instrum");
  // A single blank is no bank: trimmed, as no engine's comparison of an expression does it.
  s += " AND LTRIM(RTRIM(COALESCE(Codigo_Banco, ''))) = '' AND LTRIM(RTRIM(COALESCE(Cuenta_Banco, ''))) = ''"
       " AND NOT " +
       Condicion_Liga_Vigente(QStringLiteral("KX_TES_EGRING"));
  return s;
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
};

class TFalla_Liquidacion {};

}  // namespace

TResultado_Liquidaciones Graba_Liquidaciones(const QString& sPid, double fPid_Log, const QString& sTitulo) {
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
      provisionales.push_back({f.sFolio_Liquidacion.trimmed(), {}, {}, false});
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

  std::vector<TFalla> fallas;
  QString sSin_Folio, sMotivo_Folio;  // the folio's refusal, shown after the rollback
  std::unique_ptr<EErrorBaseDatos> error_general;
  QMap<QString, QString> folios;
  int iGrabadas = 0;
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
    std::map<QString, std::unique_ptr<TQuery>> sentencias;
    TQuery liga;
    liga.SQL.Add(QStringLiteral(
        "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING,"
        " FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) VALUES (:Empresa, :Cartera,"
        " 'LIQTES', :Folio, :Transaccion_Egring, :Folio_Egring, :Nemotecnico_Egring, :Tipo_Movimiento, :Fecha_Hora)"));
    QList<TDetalle_Log> detalle_log;
    for (const TProvisional& p : provisionales) {
      if (p.bCierre || p.detalle.empty()) continue;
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
        const bool bFecha = !f->dFecha_Pago.Es_Nula() && f->fMonto_UM_Pagado != 0;
        const bool bDivisa = transaccion_implica_Mem(f->sTransaccion, QStringLiteral("DIVISA"));
        const QString sTexto = Texto_Actualizacion(*f, bFecha, bDivisa);
        std::unique_ptr<TQuery>& q = sentencias[sTexto];
        if (!q) {
          q = std::make_unique<TQuery>();
          q->SQL.Add(sTexto);
        }
        auto par = [&q](const char* s) -> TParametro& { return q->ParamByName(QLatin1String(s)); };
        par("Empresa").AsString(sempresa_usuario);
        par("Cartera").AsString(f->sCartera);
        par("Tipo_Movimiento").AsString(f->sTipo_Movimiento);
        par("Transaccion").AsString(f->sTransaccion_Omd);
        par("Folio_Interno").AsString(f->sFolio_Interno_Omd);
        if (TParametro* x = q->FindParam(QStringLiteral("Folio_Interno_vcto"))) x->AsString(f->sFolio_Interno);
        if (TParametro* x = q->FindParam(QStringLiteral("Item_Omd"))) x->AsInteger(f->iItem_Omd);
        if (TParametro* x = q->FindParam(QStringLiteral("Nro_Cupon"))) x->AsInteger(f->iNro_Cupon);
        if (TParametro* x = q->FindParam(QStringLiteral("Nemotecnico"))) x->AsString(f->sNemotecnico);
        if (TParametro* x = q->FindParam(QStringLiteral("Moneda_instrum"))) x->AsString(f->sMoneda_Instrum);
        if (bFecha) par("Fecha_Pago").AsDateTime(f->dFecha_Pago);
        par("Monto_um_Pagado").AsFloat(f->fMonto_UM_Pagado);
        par("Monto_mc_Pagado").AsFloat(f->fMonto_MC_Pagado);
        par("Codigo_Banco").AsString(f->sCodigo_Banco);
        par("Cuenta_Banco").AsString(f->sCuenta_Banco);
        try {
          if (q->ExecSQL() == 0) {
            fallas.push_back({Texto_Fila(*f, "ERROR al Actualizar Registro en Tabla KX_TES_EGRING"), nullptr});
            bFallo = true;
            break;
          }
        } catch (const EErrorBaseDatos& e) {
          fallas.push_back({Texto_Fila(*f, "ERROR al Actualizar Registro en Tabla KX_TES_EGRING"),
                            std::make_unique<EErrorBaseDatos>(e)});
          bFallo = true;
          break;
        }
        liga.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
        liga.ParamByName(QStringLiteral("Cartera")).AsString(f->sCartera);
        liga.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
        liga.ParamByName(QStringLiteral("Transaccion_Egring")).AsString(f->sTransaccion);
        liga.ParamByName(QStringLiteral("Folio_Egring")).AsString(f->sFolio_Interno);
        liga.ParamByName(QStringLiteral("Nemotecnico_Egring")).AsString(f->sNemotecnico);
        liga.ParamByName(QStringLiteral("Tipo_Movimiento")).AsString(f->sTipo_Movimiento);
        liga.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(dGrabacion);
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
  r.folios = folios;
  if (r.Completa()) Mensaje_Informacion(sTitulo, QStringLiteral("Grabación Finalizada"));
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
  auto no_anulado = [&sTitulo] {
    Mensaje_Opciones(QStringLiteral("No se anuló el registro"), sTitulo, TTipoDialogo::Informacion, {TBoton::Aceptar});
    return false;
  };
  // The reason is asked before the transaction opens.
  TPedido_Motivo_Anulacion pedido;
  pedido.sTransaccion = kProceso + QStringLiteral(" - ") + Descripcion_Transaccion(kProceso);
  pedido.sFolio = sFolio;
  if (Dialogos().Ejecutar_Formulario(pedido) != mrOk || pedido.sCodigo_Motivo.isEmpty()) return no_anulado();
  std::unique_ptr<EErrorBaseDatos> error;
  {
    TTransaccion t;
    try {
      if (Existe_Anulacion(sempresa_usuario, kProceso, sFolio, QStringLiteral("I"), true) ||
          !Graba_Anulacion(sempresa_usuario, kProceso, sFolio, QStringLiteral("I"), sLogin_sistema, sEntidad_Fisica,
                           sidentidad_usuario, pedido.sCodigo_Motivo, pedido.sObservacion)) {
        t.Deshacer();
        return no_anulado();
      }
      // The links that can name a flow (a renumbering's mark names none), read under lock so that
      // no renumbering moves them meanwhile; and those of them that do not find exactly one flow.
      const QString sLigas = QStringLiteral("SELECT COUNT(*) AS N FROM ") +
                             Dialecto().Tabla_Verificada(QStringLiteral("KX_TES_EGRING_LIQUIDACION")) +
                             QStringLiteral(
                                 " WHERE EMPRESA = :Empresa AND TRANSACCION = 'LIQTES' AND FOLIO_INTERNO = :Folio"
                                 " AND FOLIO_INTERNO_EGRING NOT LIKE '") +
                             kMarca_Sin_Flujo + QStringLiteral("%'");
      auto cuenta = [&sFolio](const QString& sTexto) {
        TQuery q;
        q.SQL.Add(sTexto);
        q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
        q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
        q.Open();
        const int n = q.FieldByName(QStringLiteral("N")).AsInteger();
        q.Close();
        return n;
      };
      const int iLigas = cuenta(sLigas);
      const int iSin_Su_Flujo = cuenta(
          sLigas + QStringLiteral(
                       " AND (SELECT COUNT(*) FROM KX_TES_EGRING e WHERE e.Empresa = KX_TES_EGRING_LIQUIDACION.EMPRESA"
                       " AND e.Transaccion = KX_TES_EGRING_LIQUIDACION.TRANSACCION_EGRING"
                       " AND e.Folio_Interno = KX_TES_EGRING_LIQUIDACION.FOLIO_INTERNO_EGRING"
                       " AND e.Cartera = KX_TES_EGRING_LIQUIDACION.CARTERA"
                       " AND e.Tipo_Movimiento = KX_TES_EGRING_LIQUIDACION.TIPO_MOVIMIENTO"
                       " AND (e.Transaccion <> 'DIVIDENDO' OR e.Nemotecnico ="
                       " KX_TES_EGRING_LIQUIDACION.NEMOTECNICO_EGRING)) <> 1"));
      if (iSin_Su_Flujo != 0) {
        t.Deshacer();
        return no_anulado();
      }
      // Each link unpays its own flow: company, transaction, folio, portfolio and the link's
      // movement type (which tells apart the two legs of a currency operation), and for a
      // dividend its instrument code; a flow changed meanwhile leaves the counts apart.
      const QString sComun = QStringLiteral(
          "UPDATE KX_TES_EGRING SET MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0, Codigo_Banco = '', Cuenta_Banco = '',"
          " FECHA_PAGO = NULL WHERE Empresa = :Empresa AND Transaccion %1 'DIVIDENDO' AND EXISTS (SELECT 1 FROM"
          " KX_TES_EGRING_LIQUIDACION l WHERE l.FOLIO_INTERNO = :Folio AND l.TRANSACCION = 'LIQTES' AND l.EMPRESA ="
          " :Empresa AND l.FOLIO_INTERNO_EGRING = KX_TES_EGRING.Folio_Interno AND l.TRANSACCION_EGRING ="
          " KX_TES_EGRING.Transaccion AND l.CARTERA = KX_TES_EGRING.Cartera AND l.EMPRESA = KX_TES_EGRING.Empresa"
          " AND l.TIPO_MOVIMIENTO = KX_TES_EGRING.Tipo_Movimiento%2)");
      int iImpagos = 0;
      for (bool bDividendo : {false, true}) {
        TQuery q;
        q.SQL.Add(sComun.arg(
            bDividendo ? QStringLiteral("=") : QStringLiteral("<>"),
            bDividendo ? QStringLiteral(" AND l.NEMOTECNICO_EGRING = KX_TES_EGRING.Nemotecnico") : QString()));
        q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
        q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
        iImpagos += q.ExecSQL();
      }
      if (iImpagos != iLigas) {
        t.Deshacer();
        return no_anulado();
      }
      if (!t.Confirmar()) return no_anulado();
    } catch (const EErrorBaseDatos& e) {
      t.Deshacer();
      error = std::make_unique<EErrorBaseDatos>(e);
    }
  }
  if (error) {
    Muestra_Error_SQL(*error);
    return no_anulado();
  }
  Mensaje_Opciones(QStringLiteral("Registro Anulado"), sTitulo, TTipoDialogo::Informacion, {TBoton::Aceptar});
  return true;
}
