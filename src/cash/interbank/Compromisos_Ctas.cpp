/*
 * Supplies the commitment screen's tables, checks and statements to the header-and-lines editor. A
 * line travels as a TLinea_Compromiso between the dialog and T_Detalle, through Linea and
 * Escribe_Linea. On saving, the base class calls Borra_Movimiento and then Inserta_Lineas, which
 * stores the commitment row and replaces its four flows in KX_TES_EGRING. A commitment with a paid
 * flow can be neither saved again nor deleted. Busca picks a stored commitment and Carga brings it
 * back, matching on the same key the delete uses.
 */
#include "Compromisos_Ctas.h"

#include "Busqueda.h"
#include "Consulta.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Escritor_Pago.h"
#include "Exporta_Datos.h"
#include "Formato.h"
#include "Mensajes.h"
#include "Monto_Moneda.h"
#include "Valores.h"

const QString TCompromisos_Ctas::kCaption = QStringLiteral("Compromiso Cuentas por Pagar / Cobrar");
// Picture for checking an amount, with up to four decimals; the grid has its own picture with two,
// set in Define_Tablas.
const QString TCompromisos_Ctas::kMascara_Monto = QStringLiteral("#,###,###,###,###.####");

namespace {
const QString kTipo_Cuenta = QStringLiteral("BCO");
const QString kTabla = QStringLiteral("KX_TES_COMP_CTAS_PAGAR_COBRAR");

struct TColumna_Linea {
  const char* campo;
  TTipoCampo tipo;
  int tamano;
  const char* titulo;
};
// Monto must stay first: Linea reads the amount from column 0 and Define_Tablas puts the amount
// picture on field 0. The other columns are found by name. The names must also match those of the
// database table, because Carga copies each field by its name.
const TColumna_Linea kColumnas[] = {
    {"Monto", TTipoCampo::Flotante, 0, "Monto"},
    {"Cartera_Origen", TTipoCampo::Texto, 10, "Cartera Origen"},
    {"Banco_Origen", TTipoCampo::Texto, 10, "Banco Origen"},
    {"Cta_Cte_Origen", TTipoCampo::Texto, 30, "Cta.Cte. Origen"},
    {"Cartera_Destino", TTipoCampo::Texto, 10, "Cartera Destino"},
    {"Banco_Destino", TTipoCampo::Texto, 10, "Banco Destino"},
    {"Cta_Cte_Destino", TTipoCampo::Texto, 30, "Cta.Cte. Destino"},
    {"Observacion", TTipoCampo::Texto, 120, "Observacion"},
};

// Key of a commitment, used by both the delete and the load. Liga_Compromiso binds its five
// parameters, so a change here needs the same change there.
const QString kClave = QStringLiteral(
    "WHERE Empresa = :Empresa AND Transaccion = :Transaccion AND Folio_Interno = :Folio_Interno"
    " AND Fecha = :Fecha AND Moneda = :Moneda");

// Also binds the first five values of the insert. Folio and currency are thus trimmed alike when
// stored and when searched; trimming on one side only could leave rows the delete does not find.
void Liga_Compromiso(TQuery& q, const QString& sTransaccion, const QString& sFolio, TFecha dFecha,
                     const QString& sMoneda) {
  q.ParamByName(QStringLiteral("Empresa")).AsString(Texto_No_Nulo(sempresa_usuario));
  q.ParamByName(QStringLiteral("Transaccion")).AsString(Texto_No_Nulo(sTransaccion));
  q.ParamByName(QStringLiteral("Folio_Interno")).AsString(Texto_No_Nulo(sFolio.trimmed()));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.ParamByName(QStringLiteral("Moneda")).AsString(Texto_No_Nulo(sMoneda.trimmed()));
}

// A text of blanks alone counts as missing.
bool Vacio(const QString& s) { return s.trimmed().isEmpty(); }
}  // namespace

// Stops at the first missing field, so one box is shown at a time. The amount is not tested here:
// its decimals depend on the header's currency and date, and Valida_Lineas checks it.
bool Valida_Compromiso(const TLinea_Compromiso& l) {
  // Returns false itself, so that a check can show its box and leave in one statement.
  const auto falla = [](const char* texto) {
    Mensaje_Opciones(QString::fromUtf8(texto), TCompromisos_Ctas::kCaption, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    return false;
  };
  if (Vacio(l.sCartera_Origen)) return falla("Debe ingresar Cartera Origen.");
  if (Vacio(l.sBanco_Origen)) return falla("Debe ingresar Banco Origen.");
  if (Vacio(l.sCta_Cte_Origen)) return falla("Debe ingresar Cuenta Banco Origen.");
  if (Vacio(l.sBanco_Destino)) return falla("Debe ingresar Banco Destino.");
  if (Vacio(l.sCta_Cte_Destino)) return falla("Debe ingresar Cuenta Banco Destino.");
  if (Vacio(l.sCartera_Destino)) return falla("Debe ingresar Cartera Destino.");
  return true;
}

// Works on a copy: when the help is cancelled, sBanco keeps what the user had. The search is
// narrowed by the currency and date of the request.
bool Busca_Banco_Compromiso(const TPedido_Compromiso& p, QString& sBanco) {
  QString sCustodio = sBanco;
  if (!Ayuda_Custodio(sempresa_usuario, p.sMoneda.trimmed(), kTipo_Cuenta, sCustodio, p.dFecha)) return false;
  sBanco = sCustodio.trimmed();
  return true;
}

// As with the bank, the account is replaced only after a choice. The bank given restricts the
// accounts offered, and the two relation values are not used afterwards.
bool Busca_Cuenta_Compromiso(const TPedido_Compromiso& p, const QString& sBanco, QString& sCta_Cte) {
  QString sCuenta = sCta_Cte;
  QString sMoneda = p.sMoneda.trimmed();
  QString sId_Rel, sNro_Rel;
  if (!Ayuda_Cuentas(kTipo_Cuenta, sempresa_usuario, QString(), sBanco.trimmed(), sCuenta, sMoneda, p.dFecha, sId_Rel,
                     sNro_Rel))
    return false;
  sCta_Cte = sCuenta.trimmed();
  return true;
}

// Defines the tables at once, so they have their fields even before Crea. Crea defines them again,
// which adds nothing twice because Define_Tablas clears each definition first.
TCompromisos_Ctas::TCompromisos_Ctas() : TCabecera_Lineas(QStringLiteral("COMP"), kCaption) { Define_Tablas(); }

void TCompromisos_Ctas::Define_Tablas() {
  T_Cabecera.Limpia_Definicion();
  // The base class writes Transaccion and Folio_Interno by these names without looking at Asigna's
  // result, so a renamed field would silently stay empty.
  T_Cabecera.Agrega_Campo(QStringLiteral("Transaccion"), TTipoCampo::Texto, 10);
  T_Cabecera.Agrega_Campo(QStringLiteral("Folio_Interno"), TTipoCampo::Texto, 15);
  T_Cabecera.Agrega_Campo(QStringLiteral("Fecha"), TTipoCampo::Fecha);
  T_Cabecera.Agrega_Campo(QStringLiteral("Moneda"), TTipoCampo::Texto, 15);
  T_Detalle.Limpia_Definicion();
  for (const TColumna_Linea& c : kColumnas)
    T_Detalle.Agrega_Campo(QLatin1String(c.campo), c.tipo, c.tamano, QString::fromUtf8(c.titulo));
  T_Detalle.Campo(0).Mascara = QStringLiteral("#,###,###,###,##0.00");
  // Hidden in the grid but still a field of the row, so the observation is loaded, edited and
  // saved with the rest.
  T_Detalle.Campo(T_Detalle.Indice_Campo(QStringLiteral("Observacion"))).Visible = false;
}

// Verifica_Moneda looks codes up in this list, so it has to be filled before the first currency is
// checked.
void TCompromisos_Ctas::Abre_Listas() {
  Lista_Monedas.Limpia_Definicion();
  Lista_Monedas.Agrega_Campo(QStringLiteral("COD_MONEDA"), TTipoCampo::Texto, 15, QStringLiteral("Código"));
  Lista_Monedas.Agrega_Campo(QStringLiteral("DESCRIPCION_MONEDA"), TTipoCampo::Texto, 60,
                             QStringLiteral("Descripción"));
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT cod_moneda, descripcion_moneda FROM KX_SYS_MONEDAS ORDER BY cod_moneda"));
  q.Open();
  Lista_Monedas.Llena_Desde(q);
  q.Close();
}

bool TCompromisos_Ctas::Verifica_Moneda() {
  const QString sMoneda = Texto(QStringLiteral("Moneda")).trimmed();
  // A blank currency passes here, so the user can leave the field empty for the moment;
  // Valida_Cabecera refuses it on saving.
  if (sMoneda.isEmpty() || Codigo_En_Lista(Lista_Monedas, sMoneda)) return true;
  Mensaje_Opciones(QStringLiteral("¡Código Moneda Incorrecto!"), QStringLiteral("Moneda"), TTipoDialogo::Advertencia,
                   {TBoton::Aceptar});
  // The wrong code is removed from the header, so it cannot reach a save even if the box is
  // ignored.
  Asigna(QStringLiteral("Moneda"), QString());
  return false;
}

// Currency and date are part of the stored key and also decide how the amounts are checked, so
// both must be present before Valida_Lineas runs.
bool TCompromisos_Ctas::Valida_Cabecera() {
  if (Texto(QStringLiteral("Moneda")).trimmed().isEmpty()) {
    Mensaje_Opciones(QStringLiteral("Debe Ingresar Moneda Válida "), sCaption, TTipoDialogo::Error, {TBoton::Aceptar});
    sFoco = QStringLiteral("Ed_Moneda");
    return false;
  }
  if (Fecha().Es_Nula()) {
    Mensaje_Opciones(QStringLiteral("Debe Ingresar Fecha Desde Válida "), sCaption, TTipoDialogo::Error,
                     {TBoton::Aceptar});
    sFoco = QStringLiteral("Ed_Fecha_Cierre");
    return false;
  }
  return true;
}

QString Motivo_Monto_Compromiso(int iLinea, double fMonto, const QString& sMoneda, TFecha dFecha) {
  return Motivo_Monto_Moneda(QStringLiteral("Línea ") + QString::number(iLinea) + QStringLiteral(", Monto"), fMonto,
                             TCompromisos_Ctas::kMascara_Monto, sMoneda, dFecha);
}

bool TCompromisos_Ctas::Valida_Lineas() {
  for (int i = 0; i < T_Detalle.RecordCount(); ++i) {
    const QString sMotivo = Motivo_Monto_Compromiso(i + 1, Linea(i).fMonto, Texto(QStringLiteral("Moneda")), Fecha());
    if (sMotivo.isEmpty()) continue;
    Mensaje_Opciones(sMotivo, sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    return false;
  }
  return true;
}

// A row outside the table gives a default line instead of failing. The save reads Linea(0) and
// relies on Graba having refused an empty detail beforehand.
TLinea_Compromiso TCompromisos_Ctas::Linea(int iFila) const {
  TLinea_Compromiso l;
  if (iFila < 0 || iFila >= T_Detalle.RecordCount()) return l;
  const auto t = [&](const char* c) {
    return Valor_Texto(T_Detalle.Valor(iFila, T_Detalle.Indice_Campo(QLatin1String(c))));
  };
  l.fMonto = Valor_Numero(T_Detalle.Valor(iFila, 0));
  l.sCartera_Origen = t("Cartera_Origen");
  l.sBanco_Origen = t("Banco_Origen");
  l.sCta_Cte_Origen = t("Cta_Cte_Origen");
  l.sCartera_Destino = t("Cartera_Destino");
  l.sBanco_Destino = t("Banco_Destino");
  l.sCta_Cte_Destino = t("Cta_Cte_Destino");
  l.sObservacion = t("Observacion");
  return l;
}

// Every text is stored trimmed and in upper case, whatever the dialog returned, so the grid shows
// exactly what will be saved.
void TCompromisos_Ctas::Escribe_Linea(int iFila, const TLinea_Compromiso& l) {
  const auto a = [&](const char* c, const QVariant& v) {
    T_Detalle.Asigna(iFila, T_Detalle.Indice_Campo(QLatin1String(c)), v);
  };
  a("Monto", l.fMonto);
  a("Cartera_Origen", l.sCartera_Origen.trimmed().toUpper());
  a("Banco_Origen", l.sBanco_Origen.trimmed().toUpper());
  a("Cta_Cte_Origen", l.sCta_Cte_Origen.trimmed().toUpper());
  a("Cartera_Destino", l.sCartera_Destino.trimmed().toUpper());
  a("Banco_Destino", l.sBanco_Destino.trimmed().toUpper());
  a("Cta_Cte_Destino", l.sCta_Cte_Destino.trimmed().toUpper());
  // The cut comes last, since trimming and upper-casing can both change the length; 120 is the
  // width of the field in kColumnas.
  a("Observacion", l.sObservacion.trimmed().toUpper().left(120));
}

// The dialog works on the request, not on the table: a cancelled edit leaves the row as it was.
bool TCompromisos_Ctas::Edita_Linea(int iFila, bool bNueva) {
  TPedido_Compromiso p;
  if (!bNueva) p.Linea = Linea(iFila);
  p.iLinea = (bNueva ? T_Detalle.RecordCount() : iFila) + 1;
  p.dFecha = Fecha();
  p.sMoneda = Texto(QStringLiteral("Moneda")).trimmed();
  if (Dialogos().Ejecutar_Formulario(p) != mrOk || !p.bResult) return false;
  // The row is appended only once the dialog is accepted, so cancelling leaves no blank line
  // behind. iFila then points to the row just added.
  if (bNueva) {
    T_Detalle.Append();
    iFila = T_Detalle.RecordCount() - 1;
  }
  Escribe_Linea(iFila, p.Linea);
  return true;
}

// Finding no rows is a success, which is the normal case for a new folio. The database error
// becomes an entry in fallas, because no box may open while the transaction is running.
bool TCompromisos_Ctas::Borra_Movimiento(TFallas_Grabacion& fallas) {
  TQuery q;
  q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_COMP_CTAS_PAGAR_COBRAR"));
  q.SQL.Add(kClave);
  Liga_Compromiso(q, sTransaccion, Folio(), Fecha(), Texto(QStringLiteral("Moneda")));
  try {
    q.ExecSQL();
    return true;
  } catch (const EErrorBaseDatos&) {
    fallas.push_back({QStringLiteral("Error al Borrar Registro de Tabla ") + kTabla, sCaption, TTipoDialogo::Error});
    return false;
  }
}

// Writes row 0 as the commitment and then its flows. Both belong to the caller's transaction, so
// when the flows fail the false result takes the commitment row back as well.
bool TCompromisos_Ctas::Inserta_Lineas(TFallas_Grabacion& fallas) {
  TQuery q;
  q.SQL.Add(QStringLiteral(
      "INSERT INTO KX_TES_COMP_CTAS_PAGAR_COBRAR(Empresa,Transaccion,Folio_Interno,Fecha,Moneda,Monto,Cartera_Origen,"
      "Banco_Origen,Cta_Cte_Origen,Cartera_Destino,Banco_Destino,Cta_Cte_Destino,Observacion )"));
  q.SQL.Add(QStringLiteral(
      "VALUES (:Empresa, :Transaccion, :Folio_Interno, :Fecha, :Moneda, :Monto, :Cartera_Origen, :Banco_Origen,"
      " :Cta_Cte_Origen, :Cartera_Destino, :Banco_Destino, :Cta_Cte_Destino, :Observacion)"));
  const TLinea_Compromiso l = Linea(0);
  Liga_Compromiso(q, Texto(QStringLiteral("Transaccion")), Folio(), Fecha(), Texto(QStringLiteral("Moneda")));
  q.ParamByName(QStringLiteral("Monto")).AsFloat(l.fMonto);
  q.ParamByName(QStringLiteral("Cartera_Origen")).AsString(Texto_No_Nulo(l.sCartera_Origen));
  q.ParamByName(QStringLiteral("Banco_Origen")).AsString(Texto_No_Nulo(l.sBanco_Origen));
  q.ParamByName(QStringLiteral("Cta_Cte_Origen")).AsString(Texto_No_Nulo(l.sCta_Cte_Origen));
  q.ParamByName(QStringLiteral("Cartera_Destino")).AsString(Texto_No_Nulo(l.sCartera_Destino));
  q.ParamByName(QStringLiteral("Banco_Destino")).AsString(Texto_No_Nulo(l.sBanco_Destino));
  q.ParamByName(QStringLiteral("Cta_Cte_Destino")).AsString(Texto_No_Nulo(l.sCta_Cte_Destino));
  q.ParamByName(QStringLiteral("Observacion")).AsString(Texto_No_Nulo(l.sObservacion));
  try {
    q.ExecSQL();
  } catch (const EErrorBaseDatos&) {
    fallas.push_back(
        {QStringLiteral("No se Puede Insertar Registro en Tabla ") + kTabla, sCaption, TTipoDialogo::Error});
    return false;
  }
  if (!Graba_Flujos_Compromiso(Texto(QStringLiteral("Transaccion")), fallas)) {
    // Added after the entry Graba_Flujos_Compromiso has left, so the user reads the specific cause
    // first and this general message second.
    fallas.push_back({QStringLiteral("Error en grabar tesoreria transaccion"), sCaption, TTipoDialogo::Error});
    return false;
  }
  return true;
}

// True when at least one flow of the folio has a paid amount above zero. COUNT returns one row
// even when nothing matches, so N can be read without testing for an empty result.
bool TCompromisos_Ctas::Flujo_Pagado(const QString& sTransaccion_Flujos) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS N FROM KX_TES_EGRING WHERE empresa = :empresa"));
  q.SQL.Add(QStringLiteral("AND transaccion = :transaccion AND folio_interno = :folio_interno"));
  q.SQL.Add(QStringLiteral("AND MONTO_UM_PAGADO > 0"));
  q.ParamByName(QStringLiteral("empresa")).AsString(sempresa_usuario.trimmed());
  q.ParamByName(QStringLiteral("transaccion")).AsString(sTransaccion_Flujos.trimmed());
  q.ParamByName(QStringLiteral("folio_interno")).AsString(Folio());
  q.Open();
  const bool pagado = q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
  q.Close();
  return pagado;
}

bool TCompromisos_Ctas::Graba_Flujos_Compromiso(const QString& sTransaccion_Flujos, TFallas_Grabacion& fallas) {
  // Tested before the delete below, which would otherwise erase the record of a payment already
  // made. This is what stops a paid commitment from being modified and saved.
  if (Flujo_Pagado(sTransaccion_Flujos)) {
    fallas.push_back(
        {QStringLiteral("Transaccion esta liquidada, no se puede Anular."), sCaption, TTipoDialogo::Advertencia});
    return false;
  }
  const QString sEmpresa = sempresa_usuario.trimmed();
  const QString sTran = sTransaccion_Flujos.trimmed();
  try {
    TQuery b;
    // No date in the condition: two of the four flows fall on the day after the header's date, and
    // a filter on that date would leave them behind.
    b.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING WHERE empresa = :empresa AND transaccion = :transaccion"));
    b.SQL.Add(QStringLiteral("AND folio_interno = :folio_interno"));
    b.ParamByName(QStringLiteral("empresa")).AsString(sEmpresa);
    b.ParamByName(QStringLiteral("transaccion")).AsString(sTran);
    b.ParamByName(QStringLiteral("folio_interno")).AsString(Folio());
    b.ExecSQL();

    const TLinea_Compromiso l = Linea(0);
    const TFecha dFecha = Fecha();
    struct TFlujo {
      const char* tipo;
      QString cartera, banco, cuenta;
      TFecha fecha;
    };
    // The last two entries mirror the first two, one day later. Swapping only one of them would
    // leave an account with two movements of the same type.
    const TFlujo flujos[] = {
        {"E", l.sCartera_Origen, l.sBanco_Origen, l.sCta_Cte_Origen, dFecha},
        {"I", l.sCartera_Destino, l.sBanco_Destino, l.sCta_Cte_Destino, dFecha},
        {"I", l.sCartera_Origen, l.sBanco_Origen, l.sCta_Cte_Origen, dFecha.Suma_Dias(1)},
        {"E", l.sCartera_Destino, l.sBanco_Destino, l.sCta_Cte_Destino, dFecha.Suma_Dias(1)},
    };
    TQuery q;
    // The payment columns and their values come from a pair of functions and close both lists, so
    // they must stay in the same position in each. The single parameter monto fills both movement
    // amounts.
    q.SQL.Add(QStringLiteral(
                  "INSERT INTO KX_TES_EGRING(empresa,transaccion,folio_interno,tipo_movimiento,cartera,moneda_cartera,"
                  "fecha_mov,fecha_pago,monto_um_movimiento,monto_mc_movimiento,monto_um_pagado,monto_mc_pagado,"
                  "Intereses_UM,Amortizacion_UM,Saldo_Insoluto,Valor_Nominal,Nemotecnico,Codigo_Banco,Cuenta_Banco, ") +
              Columnas_Insercion_Pago() + QStringLiteral(")"));
    q.SQL.Add(QStringLiteral("VALUES (:empresa, :transaccion, :folio_interno, :tipo_movimiento, :cartera, "
                             ":moneda_cartera, :fecha_mov, :fecha_pago, :monto, :monto, :monto_um_pagado, "
                             ":monto_mc_pagado, 0, 0, 0, 0, '', :Codigo_Banco, :Cuenta_Banco, ") +
              Valores_Insercion_Pago() + QStringLiteral(")"));
    const QString sMoneda = Texto(QStringLiteral("Moneda")).trimmed();
    // One statement serves the four inserts. The parameters are bound again in each pass and p
    // starts fresh, so nothing carries over from the previous flow.
    for (const TFlujo& f : flujos) {
      // Inserted unpaid: no paid amounts, so neither their currency nor their writer.
      TPago_Flujo p;
      p.sEmpresa = sEmpresa;
      p.sMoneda_UM = p.sMoneda_Flujo = sMoneda;
      p.dFecha_Mov = p.dFecha_Pago = f.fecha;
      p.sBanco = f.banco.trimmed();
      p.sCuenta = f.cuenta.trimmed();
      // Comes after the currencies are set and before p is bound, since the paid amounts stored
      // below are read from p.
      Sella_Pagado(p, TOrigen_Pagado::Propio, sMoneda);
      q.ParamByName(QStringLiteral("empresa")).AsString(sEmpresa);
      q.ParamByName(QStringLiteral("transaccion")).AsString(sTran);
      q.ParamByName(QStringLiteral("folio_interno")).AsString(Folio());
      q.ParamByName(QStringLiteral("tipo_movimiento")).AsString(QLatin1String(f.tipo));
      q.ParamByName(QStringLiteral("cartera")).AsString(Texto_No_Nulo(f.cartera.trimmed()));
      q.ParamByName(QStringLiteral("moneda_cartera"))
          .AsString(Texto_No_Nulo(Texto(QStringLiteral("Moneda")).trimmed()));
      q.ParamByName(QStringLiteral("fecha_mov")).AsDateTime(f.fecha);
      q.ParamByName(QStringLiteral("fecha_pago")).AsDateTime(f.fecha);
      q.ParamByName(QStringLiteral("monto")).AsFloat(l.fMonto);
      q.ParamByName(QStringLiteral("monto_um_pagado")).AsFloat(p.fUM);
      q.ParamByName(QStringLiteral("monto_mc_pagado")).AsFloat(p.fMC);
      q.ParamByName(QStringLiteral("Codigo_Banco")).AsString(Texto_No_Nulo(f.banco.trimmed()));
      q.ParamByName(QStringLiteral("Cuenta_Banco")).AsString(Texto_No_Nulo(f.cuenta.trimmed()));
      // Binds the parameters that Valores_Insercion_Pago added to the statement; without it the
      // insert would run with those values unset.
      Liga_Insercion_Pago(q, p, TAutor_Pago::Movimiento);
      q.ExecSQL();
    }
  } catch (const EErrorBaseDatos& e) {
    // One catch covers the delete and the four inserts: a failure at the third flow leaves the
    // first two to the caller's rollback. The text of the database goes into the box.
    fallas.push_back({QStringLiteral("Error SQL: ") + e.Mensaje(), QStringLiteral("Error SQL"), TTipoDialogo::Error});
    return false;
  }
  return true;
}

// Asked before the confirmation question, so the user is not asked to confirm a delete that would
// be refused. Borra_Dependientes repeats the test inside the transaction.
bool TCompromisos_Ctas::Puede_Eliminar() {
  if (!Flujo_Pagado(Texto(QStringLiteral("Transaccion")))) return true;
  Mensaje_Opciones(QStringLiteral("Transaccion esta liquidada, no se puede Anular."), sCaption,
                   TTipoDialogo::Advertencia, {TBoton::Aceptar});
  return false;
}

bool TCompromisos_Ctas::Borra_Dependientes(TFallas_Grabacion& fallas) {
  // Paid since the question: nothing is deleted.
  if (Flujo_Pagado(Texto(QStringLiteral("Transaccion")))) {
    // By now Borra_Movimiento has deleted the commitment row; the false result makes Elimina roll
    // that back.
    fallas.push_back(
        {QStringLiteral("Transaccion esta liquidada, no se puede Anular."), sCaption, TTipoDialogo::Advertencia});
    return false;
  }
  TQuery q;
  // Same condition as the delete in Graba_Flujos_Compromiso, so the flows of both days go.
  q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING WHERE empresa = :empresa AND transaccion = :transaccion"));
  q.SQL.Add(QStringLiteral("AND folio_interno = :folio_interno"));
  q.ParamByName(QStringLiteral("empresa")).AsString(sempresa_usuario.trimmed());
  q.ParamByName(QStringLiteral("transaccion")).AsString(Texto(QStringLiteral("Transaccion")).trimmed());
  q.ParamByName(QStringLiteral("folio_interno")).AsString(Folio());
  try {
    q.ExecSQL();
    return true;
  } catch (const EErrorBaseDatos&) {
    fallas.push_back(
        {QStringLiteral("Error al Borrar Registro de Tabla KX_TES_EGRING"), sCaption, TTipoDialogo::Error});
    return false;
  }
}

// Offers the commitments of the company and loads the one chosen. The rows are copied into the
// search list first and the query is closed, so it does not stay open while the user decides.
void TCompromisos_Ctas::Busca() {
  TQuery q;
  const QString sCampos = QStringLiteral(
      "Transaccion, Folio_Interno, Fecha, Moneda, Monto, Cartera_Origen, Banco_Origen, Cta_Cte_Origen,"
      " Cartera_Destino, Banco_Destino, Cta_Cte_Destino");
  q.SQL.Add(QStringLiteral("SELECT ") + sCampos);
  q.SQL.Add(QStringLiteral("FROM KX_TES_COMP_CTAS_PAGAR_COBRAR WHERE Empresa = :Empresa"));
  // Grouping by all the selected columns removes duplicates: two stored rows that differ only in
  // their observation appear as one.
  q.SQL.Add(QStringLiteral("GROUP BY ") + sCampos);
  q.SQL.Add(QStringLiteral("ORDER BY Folio_Interno"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.Open();
  TBusqueda b;
  b.Nombre = QStringLiteral("Busca_CompCtas");
  b.Caption = QStringLiteral("Busca Movimientos Interbancarios");
  b.Columnas = {{QStringLiteral("Folio_Interno"), 15, QStringLiteral("Folio")},
                {QStringLiteral("Fecha"), 10, QStringLiteral("Fecha")},
                {QStringLiteral("Moneda"), 15, QStringLiteral("Moneda")},
                {QStringLiteral("Monto"), 10, QStringLiteral("Monto")},
                {QStringLiteral("Cartera_Origen"), 10, QStringLiteral("Cartera Origen")},
                {QStringLiteral("Banco_Origen"), 10, QStringLiteral("Banco Origen")},
                {QStringLiteral("Cta_Cte_Origen"), 30, QStringLiteral("Cta.Cte. Origen")},
                {QStringLiteral("Cartera_Destino"), 10, QStringLiteral("Cartera Destino")},
                {QStringLiteral("Banco_Destino"), 10, QStringLiteral("Banco Destino")},
                {QStringLiteral("Cta_Cte_Destino"), 30, QStringLiteral("Cta.Cte. Destino")}};
  // Transaccion and Fecha_Valor are fields without a visible column. Fecha holds the date as text
  // for display, while Fecha_Valor keeps the value itself, so the load need not parse the text
  // back.
  b.Define_Campos({QStringLiteral("Folio_Interno"), QStringLiteral("Transaccion"), QStringLiteral("Fecha"),
                   QStringLiteral("Moneda"), QStringLiteral("Monto"), QStringLiteral("Cartera_Origen"),
                   QStringLiteral("Banco_Origen"), QStringLiteral("Cta_Cte_Origen"), QStringLiteral("Cartera_Destino"),
                   QStringLiteral("Banco_Destino"), QStringLiteral("Cta_Cte_Destino"), QStringLiteral("Fecha_Valor")});
  const auto t = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsString(); };
  for (; !q.Eof(); q.Next()) {
    const TFecha dFecha = q.FieldByName(QStringLiteral("Fecha")).AsDateTime();
    // The twelve values follow the order of Define_Campos; a value out of place would end up under
    // another field's name.
    b.Agrega_Fila(
        {t("Folio_Interno"), t("Transaccion"), dFecha.Texto(), t("Moneda"),
         Formatea_Numero(q.FieldByName(QStringLiteral("Monto")).AsFloat(), QStringLiteral("###,###,###,###.##")),
         t("Cartera_Origen"), t("Banco_Origen"), t("Cta_Cte_Origen"), t("Cartera_Destino"), t("Banco_Destino"),
         t("Cta_Cte_Destino"), dFecha.A_QDateTime_Sin_Zona()});
  }
  q.Close();
  const bool elegido = b.Ejecutar();
  Cursor_Por_Defecto();
  // Without a choice the header and lines on the screen stay as they were.
  if (!elegido) return;
  Carga(b.Texto(QStringLiteral("Transaccion")), b.Texto(QStringLiteral("Folio_Interno")),
        TFecha::Desde(b.Valor(QStringLiteral("Fecha_Valor")).toDateTime()), b.Texto(QStringLiteral("Moneda")));
}

// Carga_Cabecera runs first because it empties both tables. When no stored row matches the key,
// the result is a loaded header with no lines.
void TCompromisos_Ctas::Carga(const QString& sTransaccion_Carga, const QString& sFolio, TFecha dFecha,
                              const QString& sMoneda) {
  Carga_Cabecera({{QStringLiteral("Transaccion"), sTransaccion_Carga},
                  {QStringLiteral("Folio_Interno"), sFolio},
                  {QStringLiteral("Fecha"), dFecha.A_QDateTime_Sin_Zona()},
                  {QStringLiteral("Moneda"), sMoneda}});
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT * FROM KX_TES_COMP_CTAS_PAGAR_COBRAR"));
  q.SQL.Add(kClave);
  // Decides which row is taken when several share the key: the one with the lowest origin bank.
  q.SQL.Add(QStringLiteral("ORDER BY Banco_Origen"));
  Liga_Compromiso(q, sTransaccion_Carga, sFolio, dFecha, sMoneda);
  q.Open();
  // A commitment has one line: the first of several rows under its key.
  if (!q.IsEmpty()) {
    T_Detalle.Append();
    // Copies by name, so the order of the columns in the database does not matter, but every field
    // of T_Detalle must exist there. The observation, which the search does not read, arrives
    // here.
    for (int c = 0; c < T_Detalle.FieldCount(); ++c) {
      const TCampo campo = q.FieldByName(T_Detalle.Campo(c).Nombre);
      T_Detalle.Asigna(0, c, campo.Value());
    }
  }
  q.Close();
  T_Detalle.First();
}

// Exports the lines in memory, including changes not yet saved. The title ends in the date and
// currency, as in "al", the date, "en CLP"; without a date nothing stands between "al" and "en".
void TCompromisos_Ctas::Exporta() {
  Exporta_MemTable_Excel(T_Detalle, QStringLiteral("Compromiso Cuentas por Pagar/Cobrar al ") +
                                        (Fecha().Es_Nula() ? QString() : Fecha().Texto()) + QStringLiteral(" en ") +
                                        Texto(QStringLiteral("Moneda")).trimmed());
}
