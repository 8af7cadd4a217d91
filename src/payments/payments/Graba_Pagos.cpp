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
#include "Escritor_Pago.h"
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

TEscritura_Pago Escritura_Fila(const TFila_Pago& f, bool bCuenta_Manda, TAutor_Pago autor, TMonedas_Pago& monedas) {
  TEscritura_Pago e;
  e.clave = f.Clave_Flujo();
  e.autor = autor;
  e.pago = f.Pago(bCuenta_Manda, monedas);
  e.bSolo_Cuenta = Solo_Cuenta(f);
  e.leido = TPago_Guardado::Completo(f.dFecha_Pago_Leida, f.fMonto_UM_Pagado_Leido, f.fMonto_MC_Pagado_Leido,
                                     f.sCodigo_Banco_Leido, f.sCuenta_Banco_Leida);
  return e;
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
  const QString sMotivo = Revisa_Escritura(Escritura_Fila(f, bCuenta_Manda, TAutor_Pago::Pagos, monedas), monedas);
  if (sMotivo.isEmpty()) return false;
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
  TEscritor_Pago escritor;
  TMonedas_Pago& monedas = escritor.Monedas();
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
    for (int i : a_grabar) {
      const TFila_Pago& f = filas.Fila(i);
      const TEscritura_Pago e = Escritura_Fila(f, bMovto_Caja, TAutor_Pago::Pagos, monedas);
      try {
        // No row: the flow changed since the selection (another user, a settlement, a
        // renumbering) or a settlement pays it. The money rule was asked before the transaction.
        const TEscritor_Pago::TResultado x = escritor.Escribe(e);
        const int n = x.iFilas;
        if (!x.sRechazo.isEmpty() || n == 0) {
          ++r.iCambiadas;
          continue;
        }
        if (n > 1) throw TFlujo_Repetido{n};
        grabadas.push_back({i, e.bSolo_Cuenta});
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
  if (r.iEditadas == 0) {
    // Nothing to save is never reported as saved.
    Mensaje_Opciones(QStringLiteral("No hay pagos por grabar."), sTitulo, TTipoDialogo::Informacion, {TBoton::Aceptar});
    return r;
  }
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
