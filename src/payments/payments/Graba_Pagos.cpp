#include "Graba_Pagos.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "Cierres.h"
#include "Clave_Flujo.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Egring.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"
#include "Transaccion.h"

namespace {

const QString kProceso_Cierre = QStringLiteral("TESORE");
const double kHolgura_Fecha = 2.0 / 86400000.0;  // 2 ms, in days

TFecha Fecha_Cierre_Fila(const TFila_Pago& f) { return f.dFecha_Pago.Es_Nula() ? f.dFecha_Mov : f.dFecha_Pago; }

// Whole days: a payment at 10:30 falls inside a close of its day.
TFecha Dia_Cierre_Fila(const TFila_Pago& f) { return Fecha_Cierre_Fila(f).Solo_Fecha(); }

// The row's payment date and amounts are those the selection read: only bank and account
// may have changed (a paid row given its account), and only they are written.
bool Solo_Cuenta(const TFila_Pago& f) {
  if (f.fMonto_UM_Pagado != f.fMonto_UM_Pagado_Leido || f.fMonto_MC_Pagado != f.fMonto_MC_Pagado_Leido) return false;
  if (f.dFecha_Pago.Es_Nula() || f.dFecha_Pago_Leida.Es_Nula())
    return f.dFecha_Pago.Es_Nula() && f.dFecha_Pago_Leida.Es_Nula();
  return std::abs(f.dFecha_Pago.Dias() - f.dFecha_Pago_Leida.Dias()) <= kHolgura_Fecha;
}

QString Texto_Actualizacion(const TFila_Pago& f, bool bFecha, bool bSolo_Cuenta) {
  QString s = QStringLiteral("UPDATE KX_TES_EGRING SET");
  if (bSolo_Cuenta) {
    s += QStringLiteral(" Codigo_Banco    = :Codigo_Banco  ,Cuenta_Banco    = :Cuenta_Banco");
  } else {
    s += bFecha ? QStringLiteral(" Fecha_Pago  = :Fecha_Pago") : QStringLiteral(" Fecha_Pago  = Null");
    s += QStringLiteral("   ,Monto_um_Pagado = :Monto_um_Pagado  ,Monto_mc_Pagado = :Monto_mc_Pagado");
    s += QStringLiteral("   ,Codigo_Banco    = :Codigo_Banco  ,Cuenta_Banco    = :Cuenta_Banco");
  }
  return s + " WHERE 1 = 1" + Condicion_Clave_Flujo(QStringLiteral("KX_TES_EGRING"), f.Clave_Flujo()) +
         Condicion_Como_Leido(QStringLiteral("KX_TES_EGRING"), f);
}

QString Texto_Error_Fila(const TFila_Pago& f) {
  return "ERROR al Actualizar Registro en Tabla KX_TES_EGRING Folio OMD :" + f.sFolio_Interno_Omd +
         " Item :" + QString::number(f.iItem_Omd) + " Nro.Cupón :" + QString::number(f.iNro_Cupon);
}

// A statement that found two flows or more: the whole save goes back.
class TFlujo_Repetido {
 public:
  int iFilas = 0;
};

struct TFalla_Fila {
  QString sTexto;
  std::unique_ptr<EErrorBaseDatos> error;  // none when the commit failed
};

}  // namespace

QString Condicion_Como_Leido(const QString& a, const TFila_Pago& f) {
  const TDialectoSQL& d = Dialecto();
  const QString sFecha = d.Fecha_Comparable(a + ".Fecha_Pago");
  QString s = f.dFecha_Pago_Leida.Es_Nula()
                  ? " AND (" + a + ".Fecha_Pago IS NULL OR " + sFecha + " = " +
                        d.Fecha_Comparable(QStringLiteral(":Fecha_Nula_Leida")) + ")"
                  : " AND " + sFecha + " BETWEEN " + d.Fecha_Comparable(QStringLiteral(":Fecha_Leida_Desde")) +
                        " AND " + d.Fecha_Comparable(QStringLiteral(":Fecha_Leida_Hasta"));
  s += " AND " + a + ".Monto_um_Pagado = :Monto_um_Pagado_Leido AND " + a + ".Monto_mc_Pagado = :Monto_mc_Pagado_Leido";
  // A bank or account read blank is blank or null: Oracle keeps an empty text as NULL.
  auto texto = [&](const char* sColumna, const QString& sLeido, const char* sParametro) {
    const QString c = a + "." + QLatin1String(sColumna);
    s += " AND " + (sLeido.trimmed().isEmpty() ? Texto_Blanco_O_Nulo(c) : c + " = :" + QLatin1String(sParametro));
  };
  texto("Codigo_Banco", f.sCodigo_Banco_Leido, "Codigo_Banco_Leido");
  texto("Cuenta_Banco", f.sCuenta_Banco_Leida, "Cuenta_Banco_Leido");
  return s + " AND NOT " + Condicion_Liga_Vigente(a);
}

int Forma_Como_Leido(const TFila_Pago& f) {
  return (f.dFecha_Pago_Leida.Es_Nula() ? 1 : 0) | (f.sCodigo_Banco_Leido.trimmed().isEmpty() ? 2 : 0) |
         (f.sCuenta_Banco_Leida.trimmed().isEmpty() ? 4 : 0);
}

TParametros_Como_Leido::TParametros_Como_Leido(TQuery& q)
    : desde_(q.FindParam(QStringLiteral("Fecha_Leida_Desde"))),
      hasta_(q.FindParam(QStringLiteral("Fecha_Leida_Hasta"))),
      nula_(q.FindParam(QStringLiteral("Fecha_Nula_Leida"))),
      um_(&q.ParamByName(QStringLiteral("Monto_um_Pagado_Leido"))),
      mc_(&q.ParamByName(QStringLiteral("Monto_mc_Pagado_Leido"))),
      banco_(q.FindParam(QStringLiteral("Codigo_Banco_Leido"))),
      cuenta_(q.FindParam(QStringLiteral("Cuenta_Banco_Leido"))) {}

void TParametros_Como_Leido::Liga(const TFila_Pago& f) const {
  // A few milliseconds either side: SQL Server keeps DATETIME in steps of 1/300 s.
  if (desde_) desde_->AsDateTime(f.dFecha_Pago_Leida.Suma_Dias(-kHolgura_Fecha));
  if (hasta_) hasta_->AsDateTime(f.dFecha_Pago_Leida.Suma_Dias(kHolgura_Fecha));
  if (nula_) nula_->AsDateTime(Fecha_Nula);
  um_->AsFloat(f.fMonto_UM_Pagado_Leido);
  mc_->AsFloat(f.fMonto_MC_Pagado_Leido);
  if (banco_) banco_->AsString(f.sCodigo_Banco_Leido.trimmed());
  if (cuenta_) cuenta_->AsString(f.sCuenta_Banco_Leida.trimmed());
}

TActualizacion_Pago::TActualizacion_Pago(const QString& sTexto)
    : texto_(sTexto),
      clave_(texto_.q),
      leido_(texto_.q),
      fecha_(texto_.q.FindParam(QStringLiteral("Fecha_Pago"))),
      um_(texto_.q.FindParam(QStringLiteral("Monto_um_Pagado"))),
      mc_(texto_.q.FindParam(QStringLiteral("Monto_mc_Pagado"))),
      banco_(&texto_.q.ParamByName(QStringLiteral("Codigo_Banco"))),
      cuenta_(&texto_.q.ParamByName(QStringLiteral("Cuenta_Banco"))) {}

void TActualizacion_Pago::Liga(const TFila_Pago& f, const TClave_Flujo& clave) {
  clave_.Liga(clave);
  if (fecha_) fecha_->AsDateTime(f.dFecha_Pago);
  if (um_) um_->AsFloat(f.fMonto_UM_Pagado);
  if (mc_) mc_->AsFloat(f.fMonto_MC_Pagado);
  banco_->AsString(f.sCodigo_Banco);
  cuenta_->AsString(f.sCuenta_Banco);
  leido_.Liga(f);
}

QString Texto_Cambiadas(int iCambiadas) {
  return "Movimientos cambiados desde la selección o liquidados: " + QString::number(iCambiadas) +
         ". Seleccione nuevamente.";
}

QString Texto_Flujo_Repetido(int iFilas) {
  return "Un movimiento de la grabación identifica " + QString::number(iFilas) +
         " registros de KX_TES_EGRING: no se grabó ninguno. Revise los movimientos repetidos.";
}

QString Texto_Vencidas(int iVencidas) {
  return "Movimientos con montos pagados sin calcular para su fecha o su cuenta: " + QString::number(iVencidas) + ".";
}

bool Rechaza_Pagado_Vencido(const TFila_Pago& f, bool bCuenta_Manda, TMonedas_Pago& monedas, const QString& sTitulo) {
  QString sMotivo;
  if (Pagado_Vigente(f.Pago(bCuenta_Manda, monedas), monedas, &sMotivo)) return false;
  Mensaje_Opciones(Texto_Pagado_Vencido(f.Texto_Flujo(), sMotivo), sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
  return true;
}

bool Rechaza_Valorizando() {
  if (!Empresa_Tiene_Implicancia(QStringLiteral("VALORIZANDO"))) return false;
  Mensaje_Opciones(QStringLiteral("¡Se está generando Stock\nNo se puede realizar este tipo de transacciones\nEspere a "
                                  "la finalizacion de la valorización"),
                   QStringLiteral("Sistema"), TTipoDialogo::Informacion, {TBoton::Aceptar});
  return true;
}

bool Rechaza_Cierre_Fila(const TFila_Pago& f, const QString& sTitulo) {
  TFecha dFecha = Fecha_Cierre_Fila(f);
  QString sTexto;
  if (!Existe_Cierre(kProceso_Cierre, sempresa_usuario, QString(), QString(), dFecha, sTexto)) return false;
  Mensaje_Opciones("No se puede grabar este movimiento se encuentran" + sTexto + "al " + dFecha.Texto() + "\n" +
                       "Nro. Cupón " + QString::number(f.iNro_Cupon) + " Folio " + f.sFolio_Interno_Omd + "\n",
                   sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
  return true;
}

TResultado_Grabacion Graba_Pagos(TFilas_Pagos& filas, const QString& sTitulo) {
  TResultado_Grabacion r;
  if (Rechaza_Valorizando()) {
    r.bValorizando = true;
    return r;
  }
  // The close of the company, read once: only the rows it covers ask for the close's text.
  TFecha dUltimo_Cierre;
  bool bCierre_Leido = true;
  try {
    dUltimo_Cierre = Ultimo_Cierre(kProceso_Cierre, sempresa_usuario, QString());
  } catch (const EErrorBaseDatos&) {
    bCierre_Leido = false;
  }
  // The money rule, before the transaction: a row whose paid MC is not made for its date and
  // account is refused in sight, never written as it is.
  const bool bMovto_Caja = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("MOVTO_CAJA"));
  TMonedas_Pago monedas;
  std::vector<int> a_grabar;
  for (int i : filas.Editadas()) {
    const TFila_Pago& f = filas.Fila(i);
    if (!f.Modificada()) continue;
    ++r.iEditadas;
    const bool bCubierta =
        !bCierre_Leido || (!dUltimo_Cierre.Es_Nula() && Dia_Cierre_Fila(f) <= dUltimo_Cierre.Solo_Fecha());
    if (bCubierta && Rechaza_Cierre_Fila(f, sTitulo)) {
      ++r.iCierre;
      continue;
    }
    if (Rechaza_Pagado_Vencido(f, bMovto_Caja, monedas, sTitulo)) {
      ++r.iVencidas;
      continue;
    }
    a_grabar.push_back(i);
  }

  std::vector<TFalla_Fila> fallas;
  std::vector<std::pair<int, bool>> grabadas;  // the row, and whether only its account was written
  int iRepetidas = 0;                          // rows of KX_TES_EGRING one statement found
  try {
    TTransaccion t;
    std::map<std::pair<int, int>, std::unique_ptr<TActualizacion_Pago>> formas;
    for (int i : a_grabar) {
      const TFila_Pago& f = filas.Fila(i);
      const bool bFecha = !f.dFecha_Pago.Es_Nula() && f.fMonto_UM_Pagado != 0;
      const bool bSolo_Cuenta = Solo_Cuenta(f);
      // The statement's text depends on these marks only: built and prepared once for each.
      const TClave_Flujo clave = f.Clave_Flujo();
      const std::pair<int, int> iForma{clave.Forma(),
                                       (bFecha ? 1 : 0) | (bSolo_Cuenta ? 2 : 0) | (Forma_Como_Leido(f) << 2)};
      std::unique_ptr<TActualizacion_Pago>& forma = formas[iForma];
      if (!forma) forma = std::make_unique<TActualizacion_Pago>(Texto_Actualizacion(f, bFecha, bSolo_Cuenta));
      forma->Liga(f, clave);
      try {
        // No row: the flow changed since the selection (another user, a settlement, a
        // renumbering) or a settlement pays it.
        const int n = forma->Ejecuta();
        if (n == 0) {
          ++r.iCambiadas;
          continue;
        }
        if (n > 1) throw TFlujo_Repetido{n};
        grabadas.push_back({i, bSolo_Cuenta});
      } catch (const EErrorBaseDatos& e) {
        fallas.push_back({Texto_Error_Fila(f), std::make_unique<EErrorBaseDatos>(e)});
      }
    }
    if (!t.Confirmar()) {
      grabadas.clear();
      fallas.push_back({QStringLiteral("ERROR al Actualizar Registros en Tabla KX_TES_EGRING"), nullptr});
    }
  } catch (const TFlujo_Repetido& x) {
    // The transaction has gone back with its helper.
    iRepetidas = x.iFilas;
    grabadas.clear();
    fallas.clear();
    r.iCambiadas = 0;
  }
  if (iRepetidas > 0) {
    Mensaje_Opciones(Texto_Flujo_Repetido(iRepetidas), sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
    r.iFallidas = r.iEditadas - r.iCierre - r.iVencidas;
    return r;
  }
  // The flows now hold what was written: a later save of the same rows starts from it.
  for (const auto& [i, bSolo_Cuenta] : grabadas) {
    TFila_Pago& f = filas.Fila(i);
    const bool bFecha = !f.dFecha_Pago.Es_Nula() && f.fMonto_UM_Pagado != 0;
    if (!bSolo_Cuenta) f.dFecha_Pago_Leida = bFecha ? f.dFecha_Pago : Fecha_Nula;
    f.fMonto_UM_Pagado_Leido = f.fMonto_UM_Pagado;
    f.fMonto_MC_Pagado_Leido = f.fMonto_MC_Pagado;
    f.sCodigo_Banco_Leido = f.sCodigo_Banco;
    f.sCuenta_Banco_Leida = f.sCuenta_Banco;
  }
  r.iGrabadas = static_cast<int>(grabadas.size());
  for (const TFalla_Fila& x : fallas) {
    if (x.error) Muestra_Error_SQL(*x.error);
    Mensaje_Opciones(x.sTexto, QStringLiteral("Actualización de Base de Datos"), TTipoDialogo::Error,
                     {TBoton::Aceptar});
  }
  r.iFallidas = r.iEditadas - r.iCierre - r.iVencidas - r.iGrabadas;
  if (r.Completa()) {
    Mensaje_Informacion(sTitulo, QStringLiteral("Grabación Finalizada"));
    return r;
  }
  QString sTexto = "No se grabaron " + QString::number(r.iEditadas - r.iGrabadas) + " de " +
                   QString::number(r.iEditadas) + " registros modificados";
  if (r.iVencidas > 0) sTexto += "\n" + Texto_Vencidas(r.iVencidas);
  if (r.iCambiadas > 0) sTexto += "\n" + Texto_Cambiadas(r.iCambiadas);
  Mensaje_Opciones(sTexto, sTitulo, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  return r;
}
