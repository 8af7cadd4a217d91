#include "Graba_Pagos.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "Cierres.h"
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

QString Texto_Actualizacion(const TFila_Pago& f, bool bFecha, bool bDivisa, bool bSolo_Cuenta) {
  QString s = QStringLiteral("UPDATE KX_TES_EGRING SET");
  if (bSolo_Cuenta) {
    s += QStringLiteral(" Codigo_Banco    = :Codigo_Banco  ,Cuenta_Banco    = :Cuenta_Banco");
  } else {
    s += bFecha ? QStringLiteral(" Fecha_Pago  = :Fecha_Pago") : QStringLiteral(" Fecha_Pago  = Null");
    s += QStringLiteral("   ,Monto_um_Pagado = :Monto_um_Pagado  ,Monto_mc_Pagado = :Monto_mc_Pagado");
    s += QStringLiteral("   ,Codigo_Banco    = :Codigo_Banco  ,Cuenta_Banco    = :Cuenta_Banco");
  }
  if (f.sTransaccion.trimmed() == QLatin1String("VCTO")) {
    s += QStringLiteral(
        " WHERE Empresa           = :Empresa   AND Cartera           = :Cartera   AND Folio_Interno     = "
        ":Folio_Interno_vcto   AND Tipo_Movimiento   = :Tipo_Movimiento   AND Transaccion_omd   = :Transaccion   "
        "AND Folio_Interno_omd = :Folio_Interno   AND Item_Omd          = :Item_Omd   AND Nro_Cupon         = "
        ":Nro_Cupon");
    // The maturity rows only: the key then finds its flow through the operation's index.
    s += QStringLiteral(" AND Transaccion = 'VCTO'");
  } else {
    s += QStringLiteral(
        " WHERE Empresa           = :Empresa   AND Cartera           = :Cartera   AND Transaccion       = "
        ":Transaccion   AND Folio_Interno     = :Folio_Interno   AND Tipo_Movimiento   = :Tipo_Movimiento");
    if (f.sTransaccion.trimmed() == QLatin1String("DIVIDENDO"))
      s += QStringLiteral("   AND Nemotecnico       = :Nemotecnico");
  }
  if (bDivisa) s += QStringLiteral(" AND Moneda_Cartera = :Moneda_instrum");
  // The flow as the selection read it, and no settlement paying it. Dates compare as dates,
  // whatever text form a stored one has.
  const QString sFecha = Dialecto().Fecha_Comparable(QStringLiteral("Fecha_Pago"));
  s += f.dFecha_Pago_Leida.Es_Nula()
           ? " AND (Fecha_Pago IS NULL OR " + sFecha + " = " +
                 Dialecto().Fecha_Comparable(QStringLiteral(":Fecha_Nula_Leida")) + ")"
           : " AND " + sFecha + " BETWEEN " + Dialecto().Fecha_Comparable(QStringLiteral(":Fecha_Leida_Desde")) +
                 " AND " + Dialecto().Fecha_Comparable(QStringLiteral(":Fecha_Leida_Hasta"));
  s += QStringLiteral(
      " AND Monto_um_Pagado = :Monto_um_Pagado_Leido AND Monto_mc_Pagado = :Monto_mc_Pagado_Leido"
      " AND RTRIM(COALESCE(Codigo_Banco, '')) = RTRIM(COALESCE(:Codigo_Banco_Leido, ''))"
      " AND RTRIM(COALESCE(Cuenta_Banco, '')) = RTRIM(COALESCE(:Cuenta_Banco_Leido, ''))");
  s += " AND NOT " + Condicion_Liga_Vigente(QStringLiteral("KX_TES_EGRING"));
  return s;
}

QString Texto_Error_Fila(const TFila_Pago& f) {
  return "ERROR al Actualizar Registro en Tabla KX_TES_EGRING Folio OMD :" + f.sFolio_Interno_Omd +
         " Item :" + QString::number(f.iItem_Omd) + " Nro.Cupón :" + QString::number(f.iNro_Cupon);
}

// The statement's parameters; each form of the statement finds its own once (null: not in it).
enum TParam_Actualizacion {
  kEmpresa,
  kCartera,
  kTipo_Movimiento,
  kTransaccion,
  kFolio_Interno,
  kFolio_Interno_vcto,
  kItem_Omd,
  kNro_Cupon,
  kNemotecnico,
  kMoneda_instrum,
  kFecha_Pago,
  kMonto_um_Pagado,
  kMonto_mc_Pagado,
  kCodigo_Banco,
  kCuenta_Banco,
  kFecha_Leida_Desde,
  kFecha_Leida_Hasta,
  kFecha_Nula_Leida,
  kMonto_um_Pagado_Leido,
  kMonto_mc_Pagado_Leido,
  kCodigo_Banco_Leido,
  kCuenta_Banco_Leido,
  kParametros
};
const char* const kNombres_Parametros[kParametros] = {"Empresa",
                                                      "Cartera",
                                                      "Tipo_Movimiento",
                                                      "Transaccion",
                                                      "Folio_Interno",
                                                      "Folio_Interno_vcto",
                                                      "Item_Omd",
                                                      "Nro_Cupon",
                                                      "Nemotecnico",
                                                      "Moneda_instrum",
                                                      "Fecha_Pago",
                                                      "Monto_um_Pagado",
                                                      "Monto_mc_Pagado",
                                                      "Codigo_Banco",
                                                      "Cuenta_Banco",
                                                      "Fecha_Leida_Desde",
                                                      "Fecha_Leida_Hasta",
                                                      "Fecha_Nula_Leida",
                                                      "Monto_um_Pagado_Leido",
                                                      "Monto_mc_Pagado_Leido",
                                                      "Codigo_Banco_Leido",
                                                      "Cuenta_Banco_Leido"};

struct TForma {
  explicit TForma(const QString& sTexto) {
    q.SQL.Add(sTexto);
    for (int k = 0; k < kParametros; ++k) p[k] = q.FindParam(QLatin1String(kNombres_Parametros[k]));
  }
  void Texto(TParam_Actualizacion k, const QString& s) {
    if (p[k]) p[k]->AsString(s);
  }
  TQuery q;
  std::array<TParametro*, kParametros> p{};
};

struct TFalla_Fila {
  QString sTexto;
  std::unique_ptr<EErrorBaseDatos> error;  // none when the commit failed
};

}  // namespace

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
    a_grabar.push_back(i);
  }

  std::vector<TFalla_Fila> fallas;
  std::vector<std::pair<int, bool>> grabadas;  // the row, and whether only its account was written
  {
    TTransaccion t;
    std::map<int, std::unique_ptr<TForma>> formas;
    for (int i : a_grabar) {
      const TFila_Pago& f = filas.Fila(i);
      const bool bFecha = !f.dFecha_Pago.Es_Nula() && f.fMonto_UM_Pagado != 0;
      const bool bDivisa = transaccion_implica_Mem(f.sTransaccion, QStringLiteral("DIVISA"));
      const bool bSolo_Cuenta = Solo_Cuenta(f);
      // The statement's text depends on these marks only: built and prepared once for each.
      const QString sTransaccion = f.sTransaccion.trimmed();
      const int iForma = (bFecha ? 1 : 0) | (bDivisa ? 2 : 0) | (f.dFecha_Pago_Leida.Es_Nula() ? 4 : 0) |
                         (sTransaccion == QLatin1String("VCTO")        ? 8
                          : sTransaccion == QLatin1String("DIVIDENDO") ? 16
                                                                       : 0) |
                         (bSolo_Cuenta ? 32 : 0);
      std::unique_ptr<TForma>& forma = formas[iForma];
      if (!forma) forma = std::make_unique<TForma>(Texto_Actualizacion(f, bFecha, bDivisa, bSolo_Cuenta));
      TForma& q = *forma;
      q.Texto(kEmpresa, sempresa_usuario);
      q.Texto(kCartera, f.sCartera);
      q.Texto(kTipo_Movimiento, f.sTipo_Movimiento);
      q.Texto(kTransaccion, f.sTransaccion_Omd);
      q.Texto(kFolio_Interno, f.sFolio_Interno_Omd);
      q.Texto(kFolio_Interno_vcto, f.sFolio_Interno);
      if (TParametro* x = q.p[kItem_Omd]) x->AsInteger(f.iItem_Omd);
      if (TParametro* x = q.p[kNro_Cupon]) x->AsInteger(f.iNro_Cupon);
      q.Texto(kNemotecnico, f.sNemotecnico);
      q.Texto(kMoneda_instrum, f.sMoneda_Instrum);
      if (TParametro* x = q.p[kFecha_Pago]) x->AsDateTime(f.dFecha_Pago);
      if (TParametro* x = q.p[kMonto_um_Pagado]) x->AsFloat(f.fMonto_UM_Pagado);
      if (TParametro* x = q.p[kMonto_mc_Pagado]) x->AsFloat(f.fMonto_MC_Pagado);
      q.Texto(kCodigo_Banco, f.sCodigo_Banco);
      q.Texto(kCuenta_Banco, f.sCuenta_Banco);
      // A few milliseconds either side: SQL Server keeps DATETIME in steps of 1/300 s.
      if (TParametro* x = q.p[kFecha_Leida_Desde]) x->AsDateTime(f.dFecha_Pago_Leida.Suma_Dias(-kHolgura_Fecha));
      if (TParametro* x = q.p[kFecha_Leida_Hasta]) x->AsDateTime(f.dFecha_Pago_Leida.Suma_Dias(kHolgura_Fecha));
      if (TParametro* x = q.p[kFecha_Nula_Leida]) x->AsDateTime(Fecha_Nula);
      q.p[kMonto_um_Pagado_Leido]->AsFloat(f.fMonto_UM_Pagado_Leido);
      q.p[kMonto_mc_Pagado_Leido]->AsFloat(f.fMonto_MC_Pagado_Leido);
      q.Texto(kCodigo_Banco_Leido, f.sCodigo_Banco_Leido);
      q.Texto(kCuenta_Banco_Leido, f.sCuenta_Banco_Leida);
      try {
        // No row: the flow changed since the selection (another user, a settlement, a
        // renumbering) or a settlement pays it.
        if (q.q.ExecSQL() == 0) {
          ++r.iCambiadas;
          continue;
        }
        grabadas.push_back({i, bSolo_Cuenta});
      } catch (const EErrorBaseDatos& e) {
        fallas.push_back({Texto_Error_Fila(f), std::make_unique<EErrorBaseDatos>(e)});
      }
    }
    if (!t.Confirmar()) {
      grabadas.clear();
      fallas.push_back({QStringLiteral("ERROR al Actualizar Registros en Tabla KX_TES_EGRING"), nullptr});
    }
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
  r.iFallidas = r.iEditadas - r.iCierre - r.iGrabadas;
  if (r.Completa()) {
    Mensaje_Informacion(sTitulo, QStringLiteral("Grabación Finalizada"));
    return r;
  }
  QString sTexto = "No se grabaron " + QString::number(r.iEditadas - r.iGrabadas) + " de " +
                   QString::number(r.iEditadas) + " registros modificados";
  if (r.iCambiadas > 0)
    sTexto += "\nMovimientos cambiados desde la selección o liquidados: " + QString::number(r.iCambiadas) +
              ". Seleccione nuevamente.";
  Mensaje_Opciones(sTexto, sTitulo, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  return r;
}
