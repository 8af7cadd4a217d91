#include "Generacion_XRT.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>

#include "Archivo_Ini.h"
#include "Carpeta_XRT.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Escritura_Archivo.h"
#include "Linea_XRT.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"
#include "Redondeo.h"
#include "Transaccion.h"
#include "Valores.h"

struct TGeneracion_XRT::TFila {
  QString sEmpresa, sTransaccion, sFolio, sTipo_Movimiento;
  TFecha dFecha_Mov, dFecha_Pago;
  double fIntereses = 0, fAmortizacion = 0, fMonto_MC = 0;
  QString sTransaccion_Omd;
  double fFolio_Omd = 0;
  int iNro_Cupon = 0;
  bool bAnulacion = false;
};

struct TGeneracion_XRT::TOperacion {
  QString sInstrumento, sNemotecnico, sMoneda_Instrum, sTipo_Instrum, sMoneda_Operacion, sContraparte;
  TFecha dFecha_Vencimiento, dFecha_Operacion;
  int iItem_Omd = 0;
  double fInvertido_Compr = 0, fPactado = 0, fInvertido = 0;
  QString sBanco_Origen, sBanco_Destino, sCta_Origen, sCta_Destino;
};

namespace {

const QString kCaption_Anulacion = QStringLiteral("Anulación de ") + kCaption_Generacion_XRT;

void Error_Caja(const QString& sMensaje) {
  Mensaje_Opciones(sMensaje, kCaption_Generacion_XRT, TTipoDialogo::Error, {TBoton::Aceptar});
}
void Informa(const QString& sMensaje, const QString& sCaption) {
  Mensaje_Opciones(sMensaje, sCaption, TTipoDialogo::Informacion, {TBoton::Aceptar});
}

// Why a date stopped short: a database error, or the system's message of a file that failed.
struct TFalla {
  std::optional<EErrorBaseDatos> base;
  QString sMensaje;
  bool Hay() const { return base.has_value() || !sMensaje.isEmpty(); }
  // sAgregado: what the box adds (the files put in place), in a box of its own after a database
  // error.
  void Muestra(const QString& sCaption, const QString& sAgregado = QString()) const {
    if (base) {
      Muestra_Error_SQL(*base);
      if (!sAgregado.isEmpty()) Informa(sAgregado.trimmed(), sCaption);
    } else {
      Mensaje_Opciones(sMensaje + sAgregado, sCaption, TTipoDialogo::Error, {TBoton::Aceptar});
    }
  }
};

// The parameters of the current-account insert, in the order of its text.
enum TParam_CtaCte {
  kCtaCte_Empresa,
  kCtaCte_Banco,
  kCtaCte_Cuenta,
  kCtaCte_Fecha_Mov,
  kCtaCte_Monto,
  kCtaCte_Origen,
  kCtaCte_Tran_Tes,
  kCtaCte_Folio_Tes,
  kCtaCte_Tran_Omd,
  kCtaCte_Folio_Omd,
  kCtaCte_Item,
  kCtaCte_Cupon,
  kCtaCte_Fecha_Hora,
  kCtaCte_Componente,
  kCtaCte_Fecha_Operacion,
  kCtaCte_Version,
};

}  // namespace

TGeneracion_XRT::TGeneracion_XRT() { Define_Lista_Errores_XRT(Errores); }

void TGeneracion_XRT::Error(const QString& sError, const QString& sModulo) {
  Agrega_Error_XRT(Errores, sError, sModulo, nemotecnico_, instrumento_);
}

bool TGeneracion_XRT::Revisa_Fechas(const TParametros_XRT& p) {
  campo_ = TCampo_XRT::Ninguno;
  if (p.dDesde.Es_Nula()) {
    campo_ = TCampo_XRT::Desde;
    Error_Caja(QStringLiteral("Seleccione Fecha Desde"));
  } else if (p.dHasta.Es_Nula()) {
    campo_ = TCampo_XRT::Hasta;
    Error_Caja(QStringLiteral("Seleccione Fecha Hasta"));
  } else if (p.dDesde.Solo_Fecha() > p.dHasta.Solo_Fecha()) {
    campo_ = TCampo_XRT::Desde;
    Error_Caja(QStringLiteral("Fecha Desde no puede ser mayor a fecha hasta"));
  }
  return campo_ == TCampo_XRT::Ninguno;
}

bool TGeneracion_XRT::Lee_Operacion(const TFila& f, TOperacion& o) {
  TSentencia_Lote& q = Qry_Operacion;
  if (q.Vacia()) {
    q.Texto(QStringLiteral(
        "SELECT a.Instrumento, a.Nemotecnico, a.Fecha_Vencimiento, a.Moneda_Instrum, a.Tipo_Instrum, a.Item_Omd,"
        " a.V_Invertido_Compr, b.Fecha_Operacion, b.Moneda_Operacion, b.Contraparte, b.Valor_Pactado_MC,"
        " b.Valor_Invertido_MC, b.BANCO_ORIGEN, b.BANCO_DESTINO, b.CTA_BANCO_ORIGEN, b.CTA_BANCO_DESTINO\n"
        "FROM KX_TRA_OMD_DET_RF a JOIN KX_TRA_OMD b ON b.Empresa = a.Empresa AND b.Transaccion = "
        "a.Transaccion AND b.Folio_Interno = a.Folio_Interno\n"
        "WHERE a.Empresa = :Empresa AND a.Transaccion = :Transaccion AND a.Folio_Interno = :Folio ORDER "
        "BY a.Item_Omd"));
    q.Directa(directas_);
    p_operacion_ = Posiciones_XRT(q, {"Empresa", "Transaccion", "Folio"});
  }
  const bool bVcto = f.sTransaccion.trimmed() == kMovimiento_Vcto && !f.bAnulacion;
  bool bNumero = true;
  const double fFolio = bVcto ? f.fFolio_Omd : f.sFolio.trimmed().toDouble(&bNumero);
  if (!bNumero) return false;
  q.Liga_Texto(p_operacion_[0], f.sEmpresa);
  q.Liga_Texto(p_operacion_[1], bVcto ? f.sTransaccion_Omd : f.sTransaccion);
  q.Liga_Numero(p_operacion_[2], fFolio);
  q.Abre();
  const bool bHay = q.Siguiente();
  if (bHay) {
    // The columns in the order the statement lists them, read as a query's result holds them.
    auto s = [&q](int i) { return q.Texto(i).trimmed(); };
    auto d = [&q](int i) { return Valor_Numero(q.Valor_Consulta(i)); };
    o.sInstrumento = s(0);
    o.sNemotecnico = s(1);
    o.dFecha_Vencimiento = q.Fecha(2);
    o.sMoneda_Instrum = s(3);
    o.sTipo_Instrum = s(4);
    o.iItem_Omd = static_cast<int>(Valor_Entero(q.Valor_Consulta(5)));
    o.fInvertido_Compr = d(6);
    o.dFecha_Operacion = q.Fecha(7);
    o.sMoneda_Operacion = s(8);
    o.sContraparte = s(9);
    o.fPactado = d(10);
    o.fInvertido = d(11);
    o.sBanco_Origen = s(12);
    o.sBanco_Destino = s(13);
    o.sCta_Origen = s(14);
    o.sCta_Destino = s(15);
    // The other items are read to the end, as a query reads its whole result.
    while (q.Siguiente()) {
    }
  }
  return bHay;
}

QString Sentencia_Borra_CtaCte_XRT() { return QStringLiteral("DELETE FROM KX_TES_CTACTE WHERE ") + Clave_CtaCte_XRT(); }

QString Sentencia_Confirmado_CtaCte_XRT() {
  return QStringLiteral("SELECT CONFIRMADO_POR FROM KX_TES_CTACTE WHERE ") + Clave_CtaCte_XRT() +
         QStringLiteral(" AND NOT ") + Dialecto().Blanco_O_Nulo(QStringLiteral("CONFIRMADO_POR"));
}

void TGeneracion_XRT::Borra_CtaCte(const QString& sEmpresa, const QString& sTransaccion_Tes, const QString& sFolio_Tes,
                                   const QString& sTransaccion_Omd, double fFolio_Omd, const QString& sComponente) {
  TSentencia_Lote& q = Qry_Borra_CtaCte;
  if (q.Vacia()) {
    q.Texto(Sentencia_Borra_CtaCte_XRT());
    q.Directa(directas_);
    p_borra_ctacte_ = Posiciones_XRT(q, {"Empresa", "Tran_Tes", "Folio_Tes", "Tran_Omd", "Folio_Omd", "Componente"});
  }
  const auto& p = p_borra_ctacte_;
  q.Liga_Texto(p[0], sEmpresa);
  Liga_Clave_Flujo_CtaCte_XRT(q, &p[1], {sTransaccion_Tes, sFolio_Tes, sTransaccion_Omd, fFolio_Omd});
  q.Liga_Texto(p[5], Texto_Clave(sComponente));
  q.Ejecuta();
}

void TGeneracion_XRT::Graba_CtaCte(const TFila& f, const TOperacion& o, const QString& sBanco, const QString& sCuenta,
                                   const TMovimiento_XRT& m, double fFolio_Omd, bool bBorra) {
  if (bBorra) Borra_CtaCte(m.sEmpresa, m.sTransaccion_Tes, m.sFolio_Tes, m.sTransaccion_Omd, fFolio_Omd, m.sComponente);
  TSentencia_Lote& q = Qry_Inserta_CtaCte;
  if (q.Vacia()) {
    q.Texto(QStringLiteral(
        "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, FECHA_MOVIMIENTO, MONTO_MOVIMIENTO,"
        " ORIGEN_MOVIMIENTO, TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD,"
        " NRO_CUPON_VCTO, FECHA_HORA, COMPONENTE, FECHA_OPERACION, Version)\n"
        "VALUES (:Empresa, :Banco, :Cuenta, :Fecha_Mov, :Monto, :Origen, :Tran_Tes, :Folio_Tes, :Tran_Omd,"
        " :Folio_Omd, :Item, :Cupon, :Fecha_Hora, :Componente, :Fecha_Operacion, :Version)"));
    q.Directa(directas_);
    p_inserta_ctacte_ = Posiciones_XRT(
        q, {"Empresa", "Banco", "Cuenta", "Fecha_Mov", "Monto", "Origen", "Tran_Tes", "Folio_Tes", "Tran_Omd",
            "Folio_Omd", "Item", "Cupon", "Fecha_Hora", "Componente", "Fecha_Operacion", "Version"});
  }
  const auto& p = p_inserta_ctacte_;
  q.Liga_Texto(p[kCtaCte_Empresa], m.sEmpresa);
  q.Liga_Texto(p[kCtaCte_Banco], sBanco);
  q.Liga_Texto(p[kCtaCte_Cuenta], sCuenta);
  Liga_Fecha_O_Nulo_XRT(q, p[kCtaCte_Fecha_Mov], f.dFecha_Pago);
  q.Liga_Numero(p[kCtaCte_Monto], m.fImporte);
  q.Liga_Texto(p[kCtaCte_Origen], kOrigen_OMD_ZEV);
  q.Liga_Texto(p[kCtaCte_Tran_Tes], m.sTransaccion_Tes);
  q.Liga_Texto(p[kCtaCte_Folio_Tes], m.sFolio_Tes);
  q.Liga_Texto(p[kCtaCte_Tran_Omd], m.sTransaccion_Omd);
  q.Liga_Numero(p[kCtaCte_Folio_Omd], fFolio_Omd);
  q.Liga_Entero(p[kCtaCte_Item], m.iItem_Omd);
  q.Liga_Entero(p[kCtaCte_Cupon], m.iNro_Cupon);
  q.Liga_Fecha(p[kCtaCte_Fecha_Hora], m.dFecha_Hora);
  q.Liga_Texto(p[kCtaCte_Componente], Texto_Clave(m.sComponente));
  Liga_Fecha_O_Nulo_XRT(q, p[kCtaCte_Fecha_Operacion], o.dFecha_Operacion);
  q.Liga_Entero(p[kCtaCte_Version], m.iVersion);
  q.Ejecuta();
}

void TGeneracion_XRT::Procesa_Fila(const TFila& f, TFecha dFecha, int iVersion, QStringList& lineas) {
  nemotecnico_.clear();
  instrumento_.clear();
  // The error rows' module, made only for them.
  auto Modulo_Folio = [&f] { return QStringLiteral("Lectura Folio: ") + f.sFolio; };
  const bool bVcto = !f.bAnulacion && f.sTransaccion.trimmed() == kMovimiento_Vcto;
  const QString sMovimiento = f.bAnulacion ? kMovimiento_Anulacion : bVcto ? kMovimiento_Vcto : kMovimiento_Inicio;
  const QString sTransaccion_Flujo = bVcto ? f.sTransaccion_Omd.trimmed() : f.sTransaccion.trimmed();

  TOperacion o;
  Lee_Operacion(f, o);
  nemotecnico_ = o.sNemotecnico;
  instrumento_ = o.sInstrumento;
  const double fInvertido = f.sTransaccion.trimmed() == QLatin1String("RV") ? o.fInvertido_Compr : o.fInvertido;
  const bool bCompra = Transaccion_Implica(sTransaccion_Flujo, QStringLiteral("COMPRA"));
  const QString sBanco = bCompra ? o.sBanco_Destino : o.sBanco_Origen;
  const QString sCuenta = bCompra ? o.sCta_Destino : o.sCta_Origen;
  QString sCuenta_Numero;
  if (!Cuenta_Numerica_XRT(sCuenta, sCuenta_Numero)) {
    Error(QStringLiteral("Cta.Cte. debe ser numerica ") + sBanco + QStringLiteral(": ") + sCuenta, Modulo_Folio());
    return;
  }
  const QList<TFlujo_XRT> flujos =
      flujos_.Resuelve(sTransaccion_Flujo, sMovimiento, o.sInstrumento, parametros_clasificacion_);
  if (flujos.isEmpty()) {
    Error(QStringLiteral("No existe código flujo para : ") + sTransaccion_Flujo + QStringLiteral(" - ") + sMovimiento +
              QStringLiteral(" - ") + o.sInstrumento,
          Modulo_Folio());
    return;
  }
  const bool bPacto = Transaccion_Implica(sTransaccion_Flujo, QStringLiteral("PACTO"));
  const bool bDe_Operacion = f.sTransaccion.trimmed() != kMovimiento_Vcto || bPacto;
  const TFecha dHora = Obtiene_Fecha_Servidor();
  // The operation's folio as the rows keep it, text and number.
  const QString sFolio_Omd = bVcto ? Texto_Folio_XRT(f.fFolio_Omd) : f.sFolio.trimmed();
  const double fFolio_Omd = bVcto && std::isfinite(f.fFolio_Omd) ? std::round(f.fFolio_Omd) : sFolio_Omd.toDouble();
  // The numbers of the mappings up to the first that has no code (where the row stops, after
  // the mappings before it). They are mostly not sent yet: one statement tells whether any of them
  // is, and only then is each one read.
  QStringList numeros;
  QString sFalla_Numero;
  for (const TFlujo_XRT& m : flujos) {
    QString sNumero;
    if (!numeros_.Numero(f.sTransaccion, f.sFolio, m.sComponente, dFecha, sNumero, sFalla_Numero)) break;
    numeros << sNumero;
  }
  // The current-account key of the row's movements: only the component differs between its mappings.
  const TClave_CtaCte_XRT clave{f.sTransaccion.trimmed(), f.sFolio.trimmed(),
                                bVcto ? f.sTransaccion_Omd.trimmed() : f.sTransaccion.trimmed(), fFolio_Omd};
  const TExistentes_XRT existentes =
      f.bAnulacion ? TExistentes_XRT{true, true} : tabla_.Existentes(f.sEmpresa, numeros, clave);
  const bool bHay_Enviados = existentes.bEnviados;
  QStringList escritos;     // the numbers this row wrote, read again
  QStringList componentes;  // the components of the current-account movements this row wrote
  for (qsizetype k = 0; k < flujos.size(); ++k) {
    const TFlujo_XRT& m = flujos[k];
    if (k == numeros.size()) {
      Error(sFalla_Numero, QStringLiteral("Lectura Transaccion: ") + f.sTransaccion + QStringLiteral(" - ") + f.sFolio);
      return;
    }
    const QString& sNumero = numeros[k];
    // A number written by an earlier mapping of the row (alike in any letter case or blanks) is
    // read again.
    const bool bLee = bHay_Enviados || std::any_of(escritos.cbegin(), escritos.cend(), [&sNumero](const QString& e) {
                        return e.compare(sNumero.trimmed(), Qt::CaseInsensitive) == 0;
                      });
    const TEnviado_XRT enviado = bLee ? tabla_.Enviado(f.sEmpresa, sNumero) : TEnviado_XRT{};
    const bool bEnviado = enviado.bExiste && !enviado.sTransaccion_Tes.trimmed().isEmpty();
    const bool bEscribe = f.bAnulacion ? bEnviado && enviado.fImporte != 0 : !bEnviado;
    if (!bEscribe) continue;

    double fMonto = 0;
    auto convierte = [&](double fValor) -> std::optional<double> {
      double r = 0;
      QString sModulo_Err, sError;
      if (!conversion_unidad_mon(o.sMoneda_Instrum, o.sMoneda_Operacion, QStringLiteral("BC"), f.dFecha_Pago, fValor, r,
                                 sModulo_Err, sError)) {
        Error(sError.isEmpty() ? sModulo_Err : sError, Modulo_Folio());
        return std::nullopt;
      }
      return r;
    };
    if (m.sComponente == QLatin1String("INTERES") || m.sComponente == QLatin1String("CAPITAL")) {
      const bool bInteres = m.sComponente == QLatin1String("INTERES");
      if (bDe_Operacion) {
        fMonto = bInteres ? o.fPactado - fInvertido : fInvertido;
      } else {
        const std::optional<double> r = convierte(bInteres ? f.fIntereses : f.fAmortizacion);
        if (!r) return;
        fMonto = *r;
      }
    } else {
      // Without a rule of its own a component takes the amount of a mapping without one.
      fMonto = f.bAnulacion ? 0 : f.fMonto_MC;
    }
    // The rows keep the amount the line carries: the currency's rule, then two decimals.
    fMonto = Redondea(2, Redondea_Moneda_Mem(o.sMoneda_Operacion, fMonto, f.dFecha_Pago));
    const QString sSigno =
        !f.bAnulacion && f.sTipo_Movimiento.trimmed() == QLatin1String("E") ? QStringLiteral("-") : QStringLiteral("+");
    const int iAMY = o.sTipo_Instrum == QLatin1String("S") && !o.dFecha_Vencimiento.Es_Nula()
                         ? o.dFecha_Vencimiento.A_QDate().year()
                         : 0;

    TLinea_XRT l;
    l.sCod_Flujo = m.sCodigo_Flujo;
    l.sCuenta = sCuenta_Numero;
    l.sCod_Presup = m.sCodigo_Presup;
    l.dFecha_Operacion = o.dFecha_Operacion.Solo_Fecha();
    l.dFecha_Valor = f.dFecha_Pago.Solo_Fecha();
    l.fMonto = fMonto;
    l.sSigno = sSigno;
    l.sNumero_Operacion = sNumero;
    l.sTexto = o.sNemotecnico;
    l.sContraparte = o.sContraparte;
    l.sConcepto = m.sDescripcion.left(24);
    l.iAMY = iAMY;
    QString sLinea, sError_Linea;
    if (!Arma_Linea_XRT(l, sLinea, sError_Linea)) {
      Error(sError_Linea, Modulo_Folio());
      continue;
    }
    lineas.append(sLinea);
    ++lineas_;
    escritos << sNumero.trimmed();

    TMovimiento_XRT x;
    x.sEmpresa = f.sEmpresa;
    x.sOrigen = kOrigen_ZEV;
    x.dFecha = dFecha;
    x.sCod_Flujo = l.sCod_Flujo;
    x.sCuenta = sCuenta_Numero;
    x.sCod_Presup = l.sCod_Presup;
    x.dFecha_Operacion = o.dFecha_Operacion;
    x.dFecha_Valor = f.dFecha_Pago;
    x.fImporte = sSigno == QLatin1String("-") ? -fMonto : fMonto;
    x.sSigno = sSigno;
    x.sNumero_Operacion = sNumero;
    x.sTexto = o.sNemotecnico;
    x.sContraparte = o.sContraparte;
    x.sConcepto = l.sConcepto;
    x.iAMY = iAMY;
    x.dFecha_Movimiento_ZEV = f.dFecha_Pago;
    x.sTransaccion_Tes = clave.sTransaccion_Tes;
    x.sFolio_Tes = clave.sFolio_Tes;
    x.sTransaccion_Omd = clave.sTransaccion_Omd;
    x.sFolio_Omd = sFolio_Omd;
    x.iItem_Omd = o.iItem_Omd;
    x.iNro_Cupon = f.iNro_Cupon;
    x.dFecha_Hora = dHora;
    x.sComponente = m.sComponente;
    x.iVersion = iVersion;
    if (!f.bAnulacion) {
      // The check above read the number's rows in this transaction: with none there is nothing to replace.
      if (enviado.bExiste)
        tabla_.Reemplaza(x);
      else
        tabla_.Agrega(x);
    } else {
      // The reversal goes beside the rows it reverses and brings their sum to zero: a transfer
      // annulment that withdraws it leaves them outstanding, and the next generation sends the
      // reversal again.
      x.fImporte = -enviado.fImporte;
      tabla_.Agrega(x);
    }
    if (!f.bAnulacion) {
      // The movement it replaces can only be one the flow had before the row, or one an earlier
      // mapping of the row wrote with the same component (alike in any letter case or blanks).
      const QString sComponente = x.sComponente.trimmed();
      const bool bBorra =
          existentes.bCtaCte || std::any_of(componentes.cbegin(), componentes.cend(), [&sComponente](const QString& c) {
            return c.compare(sComponente, Qt::CaseInsensitive) == 0;
          });
      Graba_CtaCte(f, o, sBanco, sCuenta, x, fFolio_Omd, bBorra);
      componentes << sComponente;
    } else
      // The movements of the transfer it reverses, as the already-sent check found them.
      Borra_CtaCte(f.sEmpresa, enviado.sTransaccion_Tes, enviado.sFolio_Tes, enviado.sTransaccion_Omd,
                   enviado.sFolio_Omd.toDouble(), m.sComponente);
  }
}

void TGeneracion_XRT::Directas(bool bDirectas) {
  directas_ = bDirectas;
  for (TSentencia_Lote* q : {&Qry_Fuente, &Qry_Operacion, &Qry_Borra_CtaCte, &Qry_Inserta_CtaCte})
    q->Directa(bDirectas);
  tabla_.Directas(bDirectas);
}

bool TGeneracion_XRT::Version_Enviada(TFecha dFecha, int iVersion) {
  TQuery& q = Qry_Version_Enviada;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "SELECT COUNT(*) AS Filas FROM KX_XRT_MOVIMIENTOS WHERE Fecha >= :Desde AND Fecha < :Hasta AND VERSION = "
        ":Version"));
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dFecha.Solo_Fecha());
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(dFecha.Solo_Fecha().Suma_Dias(1));
  q.ParamByName(QStringLiteral("Version")).AsInteger(iVersion);
  q.Open();
  const bool bHay = q.FieldByName(QStringLiteral("Filas")).AsInteger() > 0;
  q.Close();
  return bHay;
}

bool TGeneracion_XRT::Resuelve_Pendientes(const QDir& carpeta, TBloqueo_Carpeta_XRT& bloqueo, QString& sError) {
  // The database's row is held before the folder is listed: no other copy of this database is
  // then between writing a pending file and the commit of its rows, so every pending file and
  // temporary of this database found is a stopped run's. The folder's lock comes after it, so
  // that a copy waiting for the row never holds the folder from other databases.
  base_ = identidad_.Lee();
  ajenos_.clear();
  propios_.clear();
  if (!bloqueo.Toma(carpeta, sError)) return false;
  // The pending files, and the pending names of which only a killed writer's temporary is left.
  QStringList nombres;
  for (const QString& s : carpeta.entryList({QStringLiteral("XRT*.pendiente"), QStringLiteral(".XRT*.pendiente.*")},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    nombres << (s.startsWith(QLatin1Char('.')) ? s.mid(1).section(QLatin1Char('.'), 0, -2) : s);
  nombres.removeDuplicates();
  for (const QString& sNombre : nombres) {
    TPendiente_XRT p;
    if (!Lee_Nombre_Pendiente(sNombre, p)) continue;
    const QString sPendiente = carpeta.filePath(sNombre);
    if (p.sBase != base_) {
      // Another database's (or of a release that named none): its own runs resolve it. One whose
      // date and version this database recorded as sent may be its own from before a copy, a
      // restore or a move that its identity could not tell apart.
      if (QFile::exists(sPendiente)) (Version_Enviada(p.dFecha, p.iVersion) ? propios_ : ajenos_).append(sNombre);
      continue;
    }
    Borra_Temporales_Escritura(sPendiente);
    if (!QFile::exists(sPendiente)) continue;
    if (!Version_Enviada(p.dFecha, p.iVersion)) {
      QFile::remove(sPendiente);
    } else {
      if (!Pon_En_Su_Lugar_XRT(sPendiente, carpeta.filePath(p.sArchivo), sError)) return false;
      puestos_.append(p.sArchivo);
    }
  }
  return true;
}

bool TGeneracion_XRT::Resuelve_Carpeta(const QString& sCarpeta, const QString& sCaption) {
  puestos_.clear();
  ajenos_.clear();
  propios_.clear();
  if (sCarpeta.trimmed().isEmpty()) return true;
  // In a write transaction of its own, which also keeps the database's identifier drawn on its
  // first use before any file is named with it.
  TFalla falla;
  try {
    TTransaccion t;
    TBloqueo_Carpeta_XRT bloqueo;
    if (Resuelve_Pendientes(QDir(sCarpeta), bloqueo, falla.sMensaje) && !t.Confirmar())
      throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    falla.base = e;
  }
  if (!falla.Hay()) return true;
  falla.Muestra(sCaption, Texto_Carpeta());
  return false;
}

QString TGeneracion_XRT::Texto_Carpeta() const {
  QString s;
  if (!puestos_.isEmpty())
    s += QStringLiteral("\nArchivo(s) de una ejecución anterior dejado(s) en la carpeta: ") +
         puestos_.join(QStringLiteral(", "));
  if (!ajenos_.isEmpty())
    s += QStringLiteral(
             "\nArchivo(s) pendiente(s) de otra base de datos, que se resuelven al generar o anular desde "
             "ella: ") +
         ajenos_.join(QStringLiteral(", "));
  if (!propios_.isEmpty())
    s += QStringLiteral(
             "\nArchivo(s) pendiente(s) de otra base de datos con fechas y versiones que esta base registra como "
             "enviadas: ") +
         propios_.join(QStringLiteral(", ")) +
         QStringLiteral(
             ". Si esta base no es una copia sino la misma restaurada de un respaldo o movida, y la base que los "
             "dejó ya no existe, entréguelos quitándoles la fecha, la identificación y \".pendiente\" del nombre "
             "(XRT0110001.TXT.20241001.<identificación>.pendiente pasa a XRT0110001.TXT).");
  return s;
}

TResultado_XRT TGeneracion_XRT::Genera(const TParametros_XRT& p) {
  if (!Revisa_Fechas(p)) return TResultado_XRT::Rechazado;
  if (p.sClasificacion.trimmed().isEmpty()) {
    campo_ = TCampo_XRT::Clasificacion;
    Error_Caja(QStringLiteral(" Debe seleccionar un tipo de clasificación"));
    return TResultado_XRT::Rechazado;
  }
  if (p.sCarpeta.trimmed().isEmpty()) {
    campo_ = TCampo_XRT::Carpeta;
    Error_Caja(QStringLiteral("Seleccione carpeta destino"));
    return TResultado_XRT::Rechazado;
  }
  TArchivoIni ini(sArchivo_Ini);
  if (!ini.Escribe_Texto(kSeccion_XRT, kClave_Carpeta_XRT, p.sCarpeta) ||
      !ini.Escribe_Texto(kSeccion_XRT, kClave_Clasificacion_XRT, p.sClasificacion))
    Mensaje_Opciones(QStringLiteral("La carpeta y la clasificación no quedaron guardadas para la próxima vez.\n") +
                         ini.Error_Escritura(),
                     kCaption_Generacion_XRT, TTipoDialogo::Advertencia, {TBoton::Aceptar});

  Errores.EmptyTable();
  archivos_.clear();
  lineas_ = 0;
  parametros_clasificacion_ = p.sClasificacion.trimmed();
  flujos_.Olvida();
  numeros_.Olvida();
  // The rows' statements go straight to the engine for this run, and are released when it ends.
  struct TFin_Directas {
    TGeneracion_XRT& g;
    ~TFin_Directas() { g.Directas(false); }
  } fin_directas{*this};
  Directas(true);
  // What runs stopped short left in the folder, of any date, goes first.
  if (!Resuelve_Carpeta(p.sCarpeta, kCaption_Generacion_XRT)) return TResultado_XRT::Interrumpido;

  QList<TFila> filas;
  TFalla falla;
  try {
    TSentencia_Lote& q = Qry_Fuente;
    if (q.Vacia()) {
      QStringList sql;
      sql << QStringLiteral(
          "SELECT a.EMPRESA, a.TRANSACCION, a.FOLIO_INTERNO, a.TIPO_MOVIMIENTO, a.FECHA_MOV, a.INTERESES_UM,"
          " a.AMORTIZACION_UM, a.MONTO_MC_MOVIMIENTO, a.FECHA_PAGO, a.TRANSACCION_OMD, a.FOLIO_INTERNO_OMD,"
          " a.NRO_CUPON, 0 AS Anulacion FROM KX_TES_EGRING a");
      sql << QStringLiteral("WHERE a.Empresa = :Empresa AND a.Fecha_Mov >= :Desde AND a.Fecha_Mov < :Hasta");
      // The flows of an annulled operation are left out.
      // Numeric folios compare with the register's in its text form.
      sql << QStringLiteral(
                 "AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION z WHERE z.Empresa = a.Empresa AND ((z.Transaccion = "
                 "a.Transaccion AND z.Folio = a.FOLIO_INTERNO) OR (z.Transaccion = a.TRANSACCION_OMD AND z.Folio = ") +
                 Dialecto().Folio_Texto(QStringLiteral("a.FOLIO_INTERNO_OMD")) + QStringLiteral(")))");
      sql << QStringLiteral(
                 "UNION ALL SELECT z.Empresa, z.Transaccion, z.Folio, 'ANULACION ', z.Fecha_hora, 0, 0, 0, "
                 "z.Fecha_hora, z.Transaccion, b.Folio_Interno, 0, 1 FROM KX_CTR_ANULACION z JOIN KX_TRA_OMD b ON "
                 "b.Empresa = z.Empresa AND b.Transaccion = z.Transaccion AND z.Folio = ") +
                 Dialecto().Folio_Texto(QStringLiteral("b.Folio_Interno"));
      sql << QStringLiteral("WHERE z.Empresa = :Empresa AND z.Fecha_hora >= :Desde AND z.Fecha_hora < :Hasta");
      sql << QStringLiteral("ORDER BY 5, 13, 2, 3, 12");
      q.Texto(sql.join(QLatin1Char('\n')));
      q.Directa(directas_);
    }
    q.Liga_Texto(q.Indice(QStringLiteral("Empresa")), sempresa_usuario);
    q.Liga_Fecha(q.Indice(QStringLiteral("Desde")), p.dDesde.Solo_Fecha());
    q.Liga_Fecha(q.Indice(QStringLiteral("Hasta")), p.dHasta.Solo_Fecha().Suma_Dias(1));
    q.Abre();
    // Every row is read before the first is written, as a query reads its whole result; the
    // columns as its result holds them.
    while (q.Siguiente()) {
      auto n = [&q](int i) { return Valor_Numero(q.Valor_Consulta(i)); };
      auto e = [&q](int i) { return static_cast<int>(Valor_Entero(q.Valor_Consulta(i))); };
      TFila f;
      f.sEmpresa = q.Texto(0);
      f.sTransaccion = q.Texto(1);
      f.sFolio = q.Texto(2);
      f.sTipo_Movimiento = q.Texto(3);
      f.dFecha_Mov = q.Fecha(4);
      f.fIntereses = n(5);
      f.fAmortizacion = n(6);
      f.fMonto_MC = n(7);
      f.dFecha_Pago = q.Fecha(8);
      f.sTransaccion_Omd = q.Texto(9);
      f.fFolio_Omd = n(10);
      f.iNro_Cupon = e(11);
      f.bAnulacion = e(12) != 0;
      filas.append(std::move(f));
    }
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return TResultado_XRT::Interrumpido;
  }

  int iVersion = 0;
  const QDir carpeta(p.sCarpeta);
  for (int i = 0; i < filas.size() && !falla.Hay();) {
    const TFecha dFecha = filas[i].dFecha_Mov.Solo_Fecha();
    if (Muestra_Fecha_Hasta) Muestra_Fecha_Hasta(dFecha);
    QStringList lineas;
    // The date's pending file from its creation until its rows are committed; it goes when the
    // date stops short.
    QString sPendiente;
    try {
      // The date's commit is on disk before its file takes its name: a power cut cannot undo
      // rows whose file XRT already has.
      TConfirmacion_Durable durable;
      TTransaccion t;
      {
        // What a run stopped short left since the start: files whose rows were committed take
        // their name, the others go.
        TBloqueo_Carpeta_XRT bloqueo;
        if (!Resuelve_Pendientes(carpeta, bloqueo, falla.sMensaje)) break;
        iVersion = tabla_.Siguiente_Version(dFecha);
        // No file is ever replaced: a name taken, also by another database's pending file, goes
        // to the next version. The empty pending file holds the name against every other
        // database from the moment the folder's lock is given back.
        while (Nombre_Tomado_XRT(carpeta, Nombre_Archivo_XRT(dFecha, iVersion))) ++iVersion;
        const QString sRuta = carpeta.filePath(Nombre_Archivo_XRT(dFecha, iVersion));
        const QString sNuevo = Nombre_Pendiente_XRT(sRuta, dFecha, base_);
        QString sCausa;
        if (!Crea_Pendiente_XRT(sNuevo, sCausa)) {
          falla.sMensaje = Mensaje_Escritura_Fallida(sRuta, sCausa);
          break;
        }
        sPendiente = sNuevo;
      }
      for (; i < filas.size() && filas[i].dFecha_Mov.Solo_Fecha() == dFecha; ++i) {
        if (Progreso) Progreso(i + 1, filas.size());
        Procesa_Fila(filas[i], dFecha, iVersion, lineas);
      }
      if (!lineas.isEmpty()) {
        // The file is whole on disk under its pending name before the rows say it was sent, and
        // takes its name only once they are committed: a run stopped in between leaves a
        // pending file that the next run puts in place or removes, never a file sent twice.
        const QString sRuta = carpeta.filePath(Nombre_Archivo_XRT(dFecha, iVersion));
        TEscritor_Archivo archivo(sPendiente);
        if (!archivo.Abre() || !archivo.Escribe(Bytes_Archivo_XRT(lineas)) || !archivo.Confirma()) {
          falla.sMensaje = Mensaje_Escritura_Fallida(sRuta, archivo.Causa());
        } else {
          if (Antes_De_Confirmar) Antes_De_Confirmar(sPendiente);
          if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
          const QString sConfirmado = sPendiente;
          sPendiente.clear();
          if (Antes_De_Nombrar) Antes_De_Nombrar(sConfirmado);
          // The rows are committed: a file that cannot take its name stays pending for the next run.
          if (Pon_En_Su_Lugar_XRT(sConfirmado, sRuta, falla.sMensaje)) archivos_.append(sRuta);
          lineas.clear();
        }
      } else {
        // Nothing new for the date: its name is given back.
        QFile::remove(sPendiente);
        sPendiente.clear();
        if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
      }
    } catch (const EErrorBaseDatos& e) {
      falla.base = e;
    }
    if (!sPendiente.isEmpty()) QFile::remove(sPendiente);
    if (falla.Hay()) {
      // The date is rolled back: its lines are no longer counted.
      lineas_ -= lineas.size();
      break;
    }
    if (Procesa_Eventos) Procesa_Eventos();
  }
  if (Muestra_Etiqueta) Muestra_Etiqueta(QStringLiteral("..."));
  if (falla.Hay()) {
    falla.Muestra(kCaption_Generacion_XRT, Texto_Carpeta());
    return TResultado_XRT::Interrumpido;
  }
  if (lineas_ > 0)
    Informa(QStringLiteral("Generación de archivo(s) terminada") + Texto_Carpeta(), kCaption_Generacion_XRT);
  else if (iVersion > 1)
    Informa(QStringLiteral("No se encontraron nuevos registros") + Texto_Carpeta(), kCaption_Generacion_XRT);
  else
    Informa(QStringLiteral("No se encontraron registros") + Texto_Carpeta(), kCaption_Generacion_XRT);
  return TResultado_XRT::Terminado;
}

QStringList TGeneracion_XRT::Lee_Anulables(TFecha dFecha, TFecha dFin) {
  TQuery& q = Qry_Anulables_Fecha;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT DISTINCT a.Numero_Operacion FROM KX_XRT_MOVIMIENTOS a"));
    q.SQL.Add(
        QStringLiteral("WHERE a.Empresa = :Empresa AND a.origen = 'ZEV' AND a.Fecha >= :Desde AND a.Fecha < :Hasta"));
    // A number sent again after the range (its operation's reversal) went with that later transfer.
    q.SQL.Add(QStringLiteral(
        "AND NOT EXISTS (SELECT 1 FROM KX_XRT_MOVIMIENTOS b WHERE b.Empresa = a.Empresa AND b.origen = 'ZEV'"
        " AND b.Numero_Operacion = a.Numero_Operacion AND b.Fecha >= :Fin)"));
    q.SQL.Add(QStringLiteral("ORDER BY a.Numero_Operacion"));
  }
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dFecha.Solo_Fecha());
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(dFecha.Solo_Fecha().Suma_Dias(1));
  q.ParamByName(QStringLiteral("Fin")).AsDateTime(dFin);
  q.Open();
  QStringList numeros;
  for (q.First(); !q.Eof(); q.Next()) numeros << q.Fields(0).AsString();
  q.Close();
  return numeros;
}

void TGeneracion_XRT::Borra_Fecha(const QString& sNumero, TFecha dFecha) {
  TQuery& q = Qry_Borra_Fecha;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "DELETE FROM KX_XRT_MOVIMIENTOS WHERE Empresa = :Empresa AND origen = 'ZEV' AND Numero_Operacion = :Numero"
        " AND Fecha >= :Desde AND Fecha < :Hasta"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Numero")).AsString(sNumero);
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dFecha.Solo_Fecha());
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(dFecha.Solo_Fecha().Suma_Dias(1));
  q.ExecSQL();
}

void TGeneracion_XRT::Restaura_CtaCte(const QString& sNumero, TFecha dFecha) {
  TQuery& q = Qry_Restantes;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral(
        "SELECT Empresa, TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV,"
        " ITEM_OMD_ZEV, NRO_CUPON_VCTO_ZEV, Fecha_Movimiento_ZEV, fecha_Valor, fecha_operacion, Importe, Cuenta,"
        " FECHA_HORA, COMPONENTE, VERSION FROM KX_XRT_MOVIMIENTOS"));
    q.SQL.Add(
        QStringLiteral("WHERE Empresa = :Empresa AND origen = 'ZEV' AND Numero_Operacion = :Numero AND Fecha < :Desde "
                       "ORDER BY Fecha"));
  }
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Numero")).AsString(sNumero);
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dFecha.Solo_Fecha());
  q.Open();
  struct TRestante {
    TFila f;
    TMovimiento_XRT m;
    TFecha dFecha_Operacion;
    QString sCuenta;
  };
  QList<TRestante> restantes;
  for (q.First(); !q.Eof(); q.Next()) {
    auto s = [&q](const char* n) { return q.FieldByName(QLatin1String(n)).AsString().trimmed(); };
    TRestante r;
    r.m.sEmpresa = r.f.sEmpresa = s("Empresa");
    r.m.sTransaccion_Tes = r.f.sTransaccion = s("TRANSACCION_TES_ZEV");
    r.m.sFolio_Tes = r.f.sFolio = s("FOLIO_INTERNO_TES_ZEV");
    r.m.sTransaccion_Omd = r.f.sTransaccion_Omd = s("TRANSACCION_OMD_ZEV");
    r.m.sFolio_Omd = s("FOLIO_INTERNO_OMD_ZEV");
    r.f.fFolio_Omd = r.m.sFolio_Omd.toDouble();
    r.m.iItem_Omd = q.FieldByName(QStringLiteral("ITEM_OMD_ZEV")).AsInteger();
    r.m.iNro_Cupon = q.FieldByName(QStringLiteral("NRO_CUPON_VCTO_ZEV")).AsInteger();
    r.f.dFecha_Pago = q.FieldByName(QStringLiteral("Fecha_Movimiento_ZEV")).AsDateTime();
    if (r.f.dFecha_Pago.Es_Nula()) r.f.dFecha_Pago = q.FieldByName(QStringLiteral("fecha_Valor")).AsDateTime();
    r.dFecha_Operacion = q.FieldByName(QStringLiteral("fecha_operacion")).AsDateTime();
    r.m.fImporte = q.FieldByName(QStringLiteral("Importe")).AsFloat();
    r.sCuenta = s("Cuenta");
    r.m.dFecha_Hora = q.FieldByName(QStringLiteral("FECHA_HORA")).AsDateTime();
    r.m.sComponente = s("COMPONENTE");
    r.m.iVersion = q.FieldByName(QStringLiteral("VERSION")).AsInteger();
    restantes.append(r);
  }
  q.Close();
  for (const TRestante& r : restantes) {
    // The bank and the account as the generation chose them from the operation.
    TOperacion o;
    const bool bVcto = r.f.sTransaccion == kMovimiento_Vcto;
    const QString sTransaccion_Flujo = bVcto ? r.f.sTransaccion_Omd : r.f.sTransaccion;
    QString sBanco, sCuenta = r.sCuenta;
    if (Lee_Operacion(r.f, o)) {
      const bool bCompra = Transaccion_Implica(sTransaccion_Flujo, QStringLiteral("COMPRA"));
      sBanco = bCompra ? o.sBanco_Destino : o.sBanco_Origen;
      sCuenta = bCompra ? o.sCta_Destino : o.sCta_Origen;
    }
    o.dFecha_Operacion = r.dFecha_Operacion;
    Graba_CtaCte(r.f, o, sBanco, sCuenta, r.m, r.f.fFolio_Omd);
  }
}

TResultado_XRT TGeneracion_XRT::Anula(const TParametros_XRT& p) {
  if (!Revisa_Fechas(p)) return TResultado_XRT::Rechazado;
  const QString sDesde = p.dDesde.Texto(), sHasta = p.dHasta.Texto();
  const QString sPregunta =
      p.dDesde.Solo_Fecha() != p.dHasta.Solo_Fecha()
          ? QStringLiteral("Desea eliminar los traspasos generados para los movimientos entre las fechas ") + sDesde +
                QStringLiteral(" y ") + sHasta
          : QStringLiteral("Desea eliminar el traspaso generado para los movimientos a la fecha ") + sDesde;
  if (Mensaje_Botones(sPregunta, kCaption_Anulacion, TTipoDialogo::Confirmacion, TBoton::No,
                      {TBoton::Si, TBoton::No}) != mrYes) {
    campo_ = TCampo_XRT::Hasta;
    return TResultado_XRT::Rechazado;
  }

  if (!Resuelve_Carpeta(p.sCarpeta, kCaption_Anulacion)) return TResultado_XRT::Interrumpido;

  // The dates with rows sent; each date's rows are read again inside its transaction, as they
  // stand once any other copy annulling the same dates is done.
  QList<TFecha> fechas;
  try {
    TQuery& q = Qry_Anulables;
    if (q.SQL.Vacio()) {
      q.SQL.Add(QStringLiteral("SELECT DISTINCT Fecha FROM KX_XRT_MOVIMIENTOS"));
      q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND origen = 'ZEV' AND Fecha >= :Desde AND Fecha < :Hasta"));
      q.SQL.Add(QStringLiteral("ORDER BY Fecha"));
    }
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    q.ParamByName(QStringLiteral("Desde")).AsDateTime(p.dDesde.Solo_Fecha());
    q.ParamByName(QStringLiteral("Hasta")).AsDateTime(p.dHasta.Solo_Fecha().Suma_Dias(1));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const TFecha d = q.Fields(0).AsDateTime().Solo_Fecha();
      if (fechas.isEmpty() || fechas.last() != d) fechas.append(d);
    }
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    if (!Texto_Carpeta().isEmpty()) Informa(Texto_Carpeta().trimmed(), kCaption_Anulacion);
    return TResultado_XRT::Interrumpido;
  }

  int iCuenta = 0;
  TFalla falla;
  QString sConfirmada;
  for (int i = 0; i < fechas.size() && !falla.Hay() && sConfirmada.isEmpty(); ++i) {
    const TFecha dFecha = fechas[i];
    if (Muestra_Etiqueta) Muestra_Etiqueta(QStringLiteral("Anulando a Fecha: ") + dFecha.Texto());
    if (Procesa_Eventos) Procesa_Eventos();
    int iCuenta_Fecha = 0;
    try {
      TTransaccion t;
      const QStringList numeros = Lee_Anulables(dFecha, p.dHasta.Solo_Fecha().Suma_Dias(1));
      // Nothing left of the date (another copy annulled it): no register row.
      if (numeros.isEmpty()) {
        if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
        continue;
      }
      const TFecha dHora = Obtiene_Fecha_Servidor();
      TQuery& r = Qry_Registra_Anulacion;
      if (r.SQL.Vacio()) {
        r.SQL.Add(QStringLiteral(
            "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio, Fecha_hora, Identidad_Usuario,"
            " Codigo_Entidad, Login_Sistema, Codigo_Motivo, Observacion)"));
        r.SQL.Add(QStringLiteral(
            "VALUES (:Empresa, 'MOVXRT', :Folio, 'I', :Fecha_Hora, :Identidad, :Entidad, :Login, 'INTERNO', :Obs)"));
      }
      r.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
      r.ParamByName(QStringLiteral("Folio"))
          .AsString(dFecha.Texto() + dHora.A_QDateTime_Sin_Zona().toString(QStringLiteral("hh:mm")));
      r.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(dHora);
      r.ParamByName(QStringLiteral("Identidad")).AsString(sidentidad_usuario);
      r.ParamByName(QStringLiteral("Entidad")).AsString(sEntidad_Fisica);
      r.ParamByName(QStringLiteral("Login")).AsString(sLogin_sistema);
      r.ParamByName(QStringLiteral("Obs")).AsString(QStringLiteral("Anulación Proceso de fecha ") + dFecha.Texto());
      r.ExecSQL();
      for (const QString& sNumero : numeros) {
        const TEnviado_XRT g = tabla_.Enviado(sempresa_usuario, sNumero);
        if (g.bExiste) {
          // The movements the delete would remove, confirmed by anyone.
          TQuery& c = Qry_Confirmado;
          if (c.SQL.Vacio()) c.SQL.Add(Sentencia_Confirmado_CtaCte_XRT());
          c.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
          c.ParamByName(QStringLiteral("Tran_Tes")).AsString(Texto_Clave(g.sTransaccion_Tes));
          c.ParamByName(QStringLiteral("Folio_Tes")).AsString(Texto_Clave(g.sFolio_Tes));
          c.ParamByName(QStringLiteral("Tran_Omd")).AsString(Texto_Clave(g.sTransaccion_Omd));
          c.ParamByName(QStringLiteral("Folio_Omd")).AsFloat(g.sFolio_Omd.toDouble());
          c.ParamByName(QStringLiteral("Componente")).AsString(Texto_Clave(g.sComponente));
          c.Open();
          const QString sPor = c.IsEmpty() ? QString() : c.FieldByName(QStringLiteral("CONFIRMADO_POR")).AsString();
          c.Close();
          if (!sPor.isEmpty()) {
            sConfirmada = QStringLiteral("Se detecto que la operación ") + g.sTransaccion_Tes + QStringLiteral("-") +
                          g.sFolio_Tes + QStringLiteral(" esta confirmada por ") + sPor + QStringLiteral("\n") +
                          QStringLiteral("Se aborta anulación del traspaso de fecha ") + dFecha.Texto();
            break;
          }
          Borra_CtaCte(sempresa_usuario, g.sTransaccion_Tes, g.sFolio_Tes, g.sTransaccion_Omd, g.sFolio_Omd.toDouble(),
                       g.sComponente);
        }
        Borra_Fecha(sNumero, dFecha);
        Restaura_CtaCte(sNumero, dFecha);
        ++iCuenta_Fecha;
      }
      if (sConfirmada.isEmpty()) {
        if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
        iCuenta += iCuenta_Fecha;
      }
    } catch (const EErrorBaseDatos& e) {
      falla.base = e;
    }
  }
  if (Muestra_Etiqueta) Muestra_Etiqueta(QString());
  if (!sConfirmada.isEmpty()) {
    Mensaje_Opciones(sConfirmada + Texto_Carpeta(), kCaption_Anulacion, TTipoDialogo::Error, {TBoton::Aceptar});
    return TResultado_XRT::Interrumpido;
  }
  if (falla.Hay()) {
    falla.Muestra(kCaption_Anulacion, Texto_Carpeta());
    return TResultado_XRT::Interrumpido;
  }
  Informa((iCuenta == 0 ? QStringLiteral("No se encontraron movimientos para anular")
                        : QStringLiteral("Proceso de anulación terminado")) +
              Texto_Carpeta(),
          kCaption_Anulacion);
  return TResultado_XRT::Terminado;
}
