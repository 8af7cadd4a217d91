/*
 * Loads dividend payments from a text file in two passes that share the list dividendos_. Leer
 * takes the lines one by one through Lee_Linea, which finds the holding behind each line, converts
 * the paid amount and appends a row; a line that fails a check leaves an entry in errores_
 * instead. Grabar then works from dividendos_ alone, without the file, and pays or unpays the
 * matching "VCTO" rows in one transaction, so a read has to come first. Registra_Error labels its
 * entries with sEmisor_ and sNemotecnico_, which have to describe the current line before it is
 * called.
 */
#include "Carga_Dividendos_Auto.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>

#include "Cierres.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Identidades.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Dialecto_SQL.h"
#include "Falla_Carga.h"
#include "Mensajes.h"
#include "Pago_Cupon.h"
#include "Parametros_Proceso.h"
#include "Redondeo.h"
#include "Rutinas_Texto.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Transaccion.h"

namespace {

const QString kCaption_Test = QStringLiteral("Ejecutando versión en Test");
const QString kProceso_Cierre = QStringLiteral("TESORE");

void Muestra_Error(const QString& sMensaje, const QString& sCaption = QStringLiteral("ERROR")) {
  Mensaje_Opciones(sMensaje, sCaption, TTipoDialogo::Error, {TBoton::Aceptar});
}

// Shows its box only while bTest is set. An accepted line of the nemotecnico or external code
// layout then raises eight boxes and a folio line three, so test mode suits short files.
void Muestra_Test(const QString& sMensaje) {
  if (bTest) Mensaje_Opciones(sMensaje, kCaption_Test, TTipoDialogo::Informacion, {TBoton::Aceptar});
}

// The number is the count of nonblank lines that Leer keeps, not the position in the file: with a
// blank second line, the third line is reported as 2.
QString Linea(int n) { return QStringLiteral(" Línea  : ") + QString::number(n); }

// Fixed notation without decimals keeps a folio readable: the default format of QString::number
// would turn 12345678 into 1.23457e+07.
QString Numero(double f) { return QString::number(f, 'f', 0); }

// The conditions of layouts 0 and 2 on the operation a.
void Condiciones_Compra(QStringList& s) {
  // Adds to a query that already has a WHERE and names the operation a. It keeps purchases that
  // have no annulment; Folio_Texto gives the folio in the form in which the annulment table is
  // compared. The last condition also drops a null preprinted number, because a comparison with
  // null is not true.
  s << QStringLiteral("  AND a.Transaccion IN (SELECT i.Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC i");
  s << QStringLiteral("    WHERE i.Implicancia = 'COMPRA')");
  s << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = a.Empresa");
  s << QStringLiteral("    AND n.Transaccion = a.Transaccion AND n.Folio = ") +
           Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno")) + QLatin1Char(')');
  s << QStringLiteral("  AND a.Folio_Preimpreso <> ' '");
}

// Busca_Tenencia reads the result by these column names whatever the layout, so a column renamed
// here must also be renamed there and in the external code query.
const QString kCampos_Detalle = QStringLiteral(
    "SELECT b.Empresa, b.Cartera, a.Moneda_Operacion, b.Moneda_Instrum, b.Transaccion, b.Folio_Interno, b.Item_Omd, "
    "b.Emisor, b.Instrumento, b.Serie, b.Nemotecnico, b.Valor_Nominal, a.Fecha_Operacion, d.Fecha_Stock");
// The stock table is joined with LEFT JOIN so that an operation without stock still comes back,
// with a null Fecha_Stock. Lee_Linea can then tell "no stock" from "no operation"; an inner join
// would report both as a missing operation.
const QString kUniones_Detalle = QStringLiteral(
    "LEFT JOIN KX_TRA_OMD_STK_RF d ON d.Folio_Interno = b.Folio_Interno AND d.Transaccion = b.Transaccion"
    " AND d.Item_Omd = b.Item_Omd AND d.Empresa = b.Empresa"
    " JOIN KX_TRA_OMD a ON a.Empresa = b.Empresa AND a.Folio_Interno = b.Folio_Interno"
    " AND a.Transaccion = b.Transaccion"
    " JOIN KX_FIN_NEM_RFIJA c ON c.Codigo_Nemotecnico = b.Nemotecnico");

// A payment written before flows recorded their writer is unpaid only where it is exactly what a
// dividend load wrote then: a payment date, no bank or account (the load never wrote them, the
// screens and settlements always do), and the paid UM converted into the operation's currency on
// that date, in that currency.
bool Pago_De_Carga_Anterior(const TFila_Dividendo& f, const TFila_Cupon& x) {
  // An empty origin and the code of Anterior both mean that no writer was recorded. Any other code
  // names a known writer, so the comparison by content below does not apply to it.
  if (!x.sOrigen.isEmpty() && x.sOrigen != Codigo_Autor(TAutor_Pago::Anterior)) return false;
  if (x.dFecha_Pago.Es_Nula() || !x.sBanco.trimmed().isEmpty() || !x.sCuenta.trimmed().isEmpty()) return false;
  const QString sMoneda = f.Moneda_Operacion.trimmed();
  if (!x.sMoneda_MC.isEmpty() && x.sMoneda_MC != sMoneda) return false;
  double fMC = 0;
  QString sTitulo, sMensaje;
  // The amount is converted again and rounded as Lee_Linea rounds it, then compared for exact
  // equality. A stored 373 against a recomputed 372 is not taken for a load's payment, and neither
  // is one whose conversion now fails.
  if (!Convierte_Pagado(f.Moneda_Instrum, sMoneda, x.dFecha_Pago, x.fUM, fMC, sTitulo, sMensaje)) return false;
  return Redondea_Moneda(sMoneda, x.dFecha_Pago.Solo_Fecha(), fMC) == x.fMC;
}

}  // namespace

// The stock date travels beside the row rather than in it, since only the bSolo_Stock check of
// Lee_Linea needs it.
struct TCarga_Dividendos_Auto::TTenencia_Leida {
  TFila_Dividendo fila;
  TFecha dFecha_Stock;
};

// The text is kept even when no callback is set, so the last progress can still be read from
// registro_.
void TCarga_Dividendos_Auto::Registro(const QString& s) {
  registro_ = s;
  if (Muestra_Registro) Muestra_Registro(s);
}

// Puts the newest error first. The message is stored twice: as it came, and after the module name
// on a single line. The nemotecnico is cut to 30 characters.
void TCarga_Dividendos_Auto::Registra_Error(const QString& sModulo, const QString& sMensaje) {
  const QString t = Texto_En_Una_Linea(sMensaje);
  errores_.prepend({sMensaje, sNemotecnico_.left(30), sEmisor_, QString(), QString(), QString(),
                    sModulo + QStringLiteral(" : ") + t});
}

// Empties both lists and the counters, and answers whether the user's company has the "DIVIMPAGOS"
// implication.
bool TCarga_Dividendos_Auto::Inicia() {
  dividendos_.clear();
  errores_.clear();
  controles_ = {};
  iLeidos_ = iCargados_ = 0;
  return Transaccion_Implica(sempresa_usuario, QStringLiteral("DIVIMPAGOS"));
}

// Each layout has its own query, whose text is built on first use and kept; later lines only
// change the parameters. The first row found is taken and the rest ignored. False means that no
// holding matches, and t is then left as it was.
bool TCarga_Dividendos_Auto::Busca_Tenencia(const TParametros_Carga_Dividendos& p, const TLinea_Dividendo& l,
                                            TTenencia_Leida& t) {
  TQuery* q = nullptr;
  switch (p.carga) {
    case TCarga_Por::Nemotecnico:
      q = &Qry_Nemotecnico;
      if (q->SQL.Vacio()) {
        QStringList s{kCampos_Detalle, QStringLiteral("FROM KX_TRA_OMD_DET_RF b"), kUniones_Detalle};
        s << QStringLiteral(
            "JOIN KX_TES_EGRING e ON e.Folio_Interno_Omd = b.Folio_Interno AND e.Item_Omd = b.Item_Omd"
            " AND e.Transaccion_Omd = b.Transaccion AND e.Empresa = b.Empresa AND e.NRO_CUPON = :Cupon"
            " AND e.Transaccion = 'VCTO'");
        s << QStringLiteral("WHERE b.Nemotecnico = :Nemotecnico");
        Condiciones_Compra(s);
        // Several purchases can hold the same nemotecnico and coupon. As only the first row is
        // read, the one with the highest treasury folio wins.
        s << QStringLiteral("ORDER BY e.Folio_Interno DESC");
        for (const QString& x : s) q->SQL.Add(x);
      }
      q->ParamByName(QStringLiteral("Nemotecnico")).AsString(l.sReferencia);
      q->ParamByName(QStringLiteral("Cupon")).AsFloat(l.fNumero_Cupon);
      break;
    case TCarga_Por::Codigo_Externo:
      q = &Qry_Codigo_Externo;
      if (q->SQL.Vacio()) {
        // The aliases give this query the column names of the other two. It starts from the stock
        // table, so the operation currency is the portfolio's and the stock date also serves as
        // the operation date.
        q->SQL.Add(QStringLiteral(
            "SELECT b.Empresa, b.Cartera, e.Moneda_Cartera AS Moneda_Operacion, d.Unidad_Mon AS Moneda_Instrum,"
            " b.Transaccion, b.Folio_Interno, b.Item_Omd, c.Codigo_Identidad AS Emisor,"
            " c.Codigo_Instrumento AS Instrumento, c.Serie, b.Nemotecnico, b.Valor_Nominal,"
            " b.Fecha_Stock AS Fecha_Operacion, b.Fecha_Stock"));
        q->SQL.Add(QStringLiteral(
            "FROM KX_TRA_OMD_DAT_BRAIZ a"
            " JOIN KX_TRA_OMD_STK_RF b ON b.Folio_Interno = a.Folio_Interno AND b.Transaccion = a.Transaccion"
            " AND b.Item_Omd = a.Item_Omd AND b.Empresa = a.Empresa"
            " JOIN KX_FIN_NEM_RFIJA c ON c.Codigo_Nemotecnico = b.Nemotecnico"
            " JOIN KX_FIN_DESCRIPTOR d ON d.Codigo_Emisor = c.Codigo_Identidad"
            " AND d.Codigo_Instrumento = c.Codigo_Instrumento AND d.Serie = c.Serie AND d.Codigo_Emisor = :Emisor"
            " JOIN KX_FIN_CARTERAS e ON e.Cod_Empresa = b.Empresa AND e.Cod_Cartera = b.Cartera"));
        q->SQL.Add(QStringLiteral("WHERE a.Codigo_Externo = :Codigo"));
      }
      q->ParamByName(QStringLiteral("Codigo")).AsString(l.sReferencia);
      q->ParamByName(QStringLiteral("Emisor")).AsString(l.sEmisor);
      break;
    case TCarga_Por::Folio_Item: {
      bool bNumero = false;
      const double fFolio = l.sFolio.trimmed().toDouble(&bNumero);
      // A folio such as "12a" or an empty one leaves before a query is chosen, and the caller
      // reports it as an operation that does not exist.
      if (!bNumero) return false;  // a folio that is not a number names no operation
      q = &Qry_Folio_Item;
      if (q->SQL.Vacio()) {
        QStringList s{kCampos_Detalle, QStringLiteral("FROM KX_TRA_OMD_DET_RF b"), kUniones_Detalle};
        s << QStringLiteral("WHERE b.Folio_Interno = :Folio AND b.Item_Omd = :Item");
        Condiciones_Compra(s);
        for (const QString& x : s) q->SQL.Add(x);
      }
      q->ParamByName(QStringLiteral("Folio")).AsFloat(fFolio);
      q->ParamByName(QStringLiteral("Item")).AsFloat(l.fItem);
      break;
    }
  }
  q->Open();
  const bool hay = !q->Eof();
  if (hay) {
    TFila_Dividendo& f = t.fila;
    auto texto = [&](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsString(); };
    f.Empresa = texto("Empresa");
    f.Cartera = texto("Cartera");
    f.Moneda_Instrum = texto("Moneda_Instrum");
    f.Moneda_Operacion = texto("Moneda_Operacion");
    f.Transaccion = texto("Transaccion");
    f.Folio_Interno = q->FieldByName(QStringLiteral("Folio_Interno")).AsFloat();
    f.Item_omd = q->FieldByName(QStringLiteral("Item_Omd")).AsFloat();
    f.Emisor = texto("Emisor");
    f.Instrumento = texto("Instrumento");
    f.Serie = texto("Serie");
    f.Nemotecnico = texto("Nemotecnico");
    f.Valor_Nominal = q->FieldByName(QStringLiteral("Valor_Nominal")).AsFloat();
    f.Fecha_Operacion = q->FieldByName(QStringLiteral("Fecha_Operacion")).AsDateTime();
    t.dFecha_Stock = q->FieldByName(QStringLiteral("Fecha_Stock")).AsDateTime();
  }
  q->Close();
  return hay;
}

// Runs the checks in order and stops at the first that fails, so a line ends as one row in
// dividendos_ or one entry in errores_. The two labels are cleared first so that an error cannot
// carry the issuer or nemotecnico of the previous line.
void TCarga_Dividendos_Auto::Lee_Linea(const TParametros_Carga_Dividendos& p, const QString& sTexto, int n) {
  sEmisor_.clear();
  sNemotecnico_.clear();
  const TLectura_Dividendo r = Lee_Linea_Dividendo(p.carga, p.cSeparador, sTexto, n);
  TLinea_Dividendo l = r.linea;
  sEmisor_ = l.sEmisor;
  sNemotecnico_ = l.sReferencia;
  if (p.carga != TCarga_Por::Folio_Item) {
    Muestra_Test(QStringLiteral("Emisor ") + l.sEmisor);
    Muestra_Test(QStringLiteral("Fecha ") + l.dFecha_Pago.Texto());
    Muestra_Test(QStringLiteral("Numero 1= ") + l.sEnteros);
    Muestra_Test(QStringLiteral("sNumero 2= ") + l.sMonto_Texto);
    Muestra_Test(QStringLiteral("fMonto Pagado ") + QString::number(l.fMonto_Pagado));
  }
  if (!r.Ok()) {
    Registra_Error(kModulo_Lectura_Archivo, r.sError);
    return;
  }
  // A line without a payment date is a request to unpay: an amount of 1500 on it becomes 0, and
  // Grabar later takes the annulment path for it.
  if (l.dFecha_Pago.Es_Nula()) l.fMonto_Pagado = 0;
  Muestra_Test(QStringLiteral("Monto_Pagado 3 = ") + QString::number(l.fMonto_Pagado));

  TFecha dEmision;
  if (p.carga == TCarga_Por::Nemotecnico) {
    QString sEmisor = l.sEmisor, sInstrumento, sSerie;
    bool bEncontrado = false;
    Lee_Nemotecnico_RFija(l.sReferencia, QString(), sEmisor, sInstrumento, sSerie, dEmision, bEncontrado);
    if (!bEncontrado) {
      Registra_Error(kModulo_Lectura_Archivo, QStringLiteral("No Existe Nemotecnico : ") + l.sReferencia + Linea(n));
      return;
    }
    l.sEmisor = sEmisor;
  } else if (p.carga == TCarga_Por::Codigo_Externo && !Existe_Identidad(l.sEmisor, QStringLiteral("J"))) {
    // The external code query filters by issuer, so an unknown one would find nothing there.
    // Checking it first lets the message name the issuer and not the operation.
    Registra_Error(kModulo_Lectura_Archivo, QStringLiteral("No Existe Emisor : ") + l.sEmisor + Linea(n));
    return;
  }

  TTenencia_Leida t;
  if (!Busca_Tenencia(p, l, t)) {
    QString s;
    switch (p.carga) {
      case TCarga_Por::Nemotecnico:
        s = QStringLiteral("No Existe OMD Vigente, para Nemotecnico : ") + l.sReferencia;
        break;
      case TCarga_Por::Codigo_Externo:
        s = QStringLiteral("No Existe OMD Vigente, para Codigo Externo : ") + l.sReferencia;
        break;
      case TCarga_Por::Folio_Item:
        s = QStringLiteral("No Existe OMD Vigente, para Folio : ") + l.sFolio + QLatin1Char('-') +
            QString::number(l.fItem);
        break;
    }
    Registra_Error(QStringLiteral("Lectura Archivo"), s + Linea(n));
    return;
  }
  TFila_Dividendo f = t.fila;
  // From here errors carry the holding's own issuer and nemotecnico. Until now the label held the
  // reference of the line, which in the external code layout is that code.
  sEmisor_ = f.Emisor;
  sNemotecnico_ = f.Nemotecnico;
  if (p.bSolo_Stock && t.dFecha_Stock.Es_Nula()) {
    Registra_Error(kModulo_Lectura_Archivo,
                   QStringLiteral("No hay Stock vigente para Nemotecnico : ") + l.sReferencia + Linea(n));
    return;
  }
  TReg_descriptor RegDes;
  QString sTitulo, sMensaje;
  bool bOk = false;
  // The descriptor is needed before the next step, which takes from it the issue rate, the number
  // of coupons and the type of amortization.
  Lectura_Descriptor(f.Emisor, f.Instrumento, f.Serie, RegDes, sTitulo, sMensaje, bOk);
  if (!bOk) {
    Registra_Error(kModulo_Lectura_Archivo,
                   QStringLiteral("No Existe Descriptor, para Nemotecnico : ") + f.Nemotecnico + Linea(n));
    return;
  }
  // The table is loaded only to prove that it exists; its contents are not used afterwards.
  TArray_Mem_Desarr desarrollo;
  Carga_Mem_Desarr_TFija(desarrollo, f.Emisor, f.Instrumento, f.Serie, RegDes.TASA_EMISION,
                         static_cast<int>(RegDes.NRO_CUPONES), RegDes.TIPO_AMORTIZAC, bOk, sMensaje, sTitulo);
  if (!bOk) {
    Registra_Error(kModulo_Lectura_Archivo,
                   QStringLiteral("No Existe Tabla de Desarrollo, para Nemotecnico : ") + f.Nemotecnico + Linea(n));
    return;
  }
  double fMonto_MC = 0;
  // The paid amount is in the instrument's currency and is stored in the operation's too: 100 at a
  // rate of 2.5 gives 250, then rounded for that currency. Without a date there is no day to
  // convert on and the result stays 0. A dated line with amount 0 is still converted, so a failing
  // conversion rejects it as well.
  if (!l.dFecha_Pago.Es_Nula()) {
    if (!conversion_unidad_mon(f.Moneda_Instrum, f.Moneda_Operacion, QStringLiteral("BC"), l.dFecha_Pago,
                               l.fMonto_Pagado, fMonto_MC, sTitulo, sMensaje)) {
      // The title given by the conversion takes the place of the module name, so these entries are
      // not grouped under the file reading module.
      Registra_Error(sTitulo, sMensaje);
      return;
    }
    fMonto_MC = Redondea_Moneda(f.Moneda_Operacion, l.dFecha_Pago, fMonto_MC);
  }
  Muestra_Test(QStringLiteral("Fecha Final ") + l.dFecha_Pago.Texto());
  Muestra_Test(QStringLiteral("Monto antes insert ") + QString::number(l.fMonto_Pagado));
  f.Numero_Cupon = l.fNumero_Cupon;
  f.Fecha_Pago = l.dFecha_Pago;
  f.Monto_Pagado_UM = l.fMonto_Pagado;
  f.Monto_Pagado_MC = fMonto_MC;
  if (p.carga == TCarga_Por::Nemotecnico) f.Fecha_Emision = dEmision;
  dividendos_.append(f);
  ++iCargados_;
}

// The file checks come before the lists are cleared, so a refused call leaves the previous read as
// it was. The whole file is taken into memory and closed before the first line is processed.
TResultado_Carga_Dividendos TCarga_Dividendos_Auto::Leer(const TParametros_Carga_Dividendos& p) {
  foco_.clear();
  if (p.sArchivo.trimmed().isEmpty()) {
    Muestra_Error(QStringLiteral("Debe ingresar Archivo de Lectura"));
    foco_ = QStringLiteral("FilenameEdit1");
    return TResultado_Carga_Dividendos::Rechazado;
  }
  const QFileInfo fi(p.sArchivo);
  if (!fi.exists() || !fi.isFile()) {
    Muestra_Error(QStringLiteral("No se encontro archivo: ") + p.sArchivo);
    return TResultado_Carga_Dividendos::Rechazado;
  }
  QFile archivo(p.sArchivo);
  if (!archivo.open(QIODevice::ReadOnly)) {
    Muestra_Error(QStringLiteral("Archivo esta dañado o esta siendo utilizado por otra aplicacion ..."),
                  kCaption_Carga_Dividendos);
    return TResultado_Carga_Dividendos::Rechazado;
  }
  const QStringList lineas = Lineas_Archivo_Dividendos(archivo.readAll());
  archivo.close();

  controles_ = {false, false, true, false, false, false};
  dividendos_.clear();
  errores_.clear();
  Reg_Descriptores.Libera();
  Carga_Excepcion_Cambiaria_Mem();
  bCancela_ = false;
  iLeidos_ = iCargados_ = 0;
  // A plain int: a 16-bit count would turn negative past 32767 lines.
  int n = 0;
  for (const QString& s : lineas) {
    // Tested between lines, so a line under way is finished first and the rows already accepted
    // stay in dividendos_. A cancel that arrives during the last line still ends the read as
    // cancelled, through the second test after the loop.
    if (bCancela_) break;
    // Counts blank lines too, unlike n: a file of ten lines with two blank ones gives 10 here and
    // 8 in n.
    ++iLeidos_;
    if (Es_Linea_Blanca(s)) continue;
    ++n;
    Registro(QStringLiteral("Registros Leidos : ") + QString::number(n));
    if (Procesa_Eventos) Procesa_Eventos();
    try {
      Lee_Linea(p, s, n);
    } catch (const EErrorBaseDatos& e) {
      // A failure of the database stops the read; any other is the line's error.
      if (Es_Falla_Ajena_A_La_Linea(e)) {
        controles_ = {true, true, false, false, false, false};
        Muestra_Error(Texto_Carga_Interrumpida(e, n, -1), kCaption_Carga_Dividendos);
        return TResultado_Carga_Dividendos::Interrumpido;
      }
      Registra_Error(kModulo_Lectura_Archivo, e.Mensaje() + Linea(n));
    }
  }
  if (bCancela_) {
    controles_ = {true, true, false, false, false, false};
    Mensaje_Informacion(kCaption_Carga_Dividendos, QStringLiteral("Lectura Cancelada"));
    return TResultado_Carga_Dividendos::Cancelado;
  }
  controles_ = {true, true, false, true, true, true};
  Mensaje_Informacion(kCaption_Carga_Dividendos, QStringLiteral("Lectura Finalizada"));
  return TResultado_Carga_Dividendos::Leido;
}

// Takes each row of dividendos_ through the same steps: read the coupon's rows, check them,
// prepare their writes, then write. A refused line is noted and the loop goes on with the next,
// while a database error ends the save for every line. The list is not emptied after a save, so
// the same rows can be sent again.
TResultado_Carga_Dividendos TCarga_Dividendos_Auto::Grabar(const TParametros_Carga_Dividendos& p) {
  Registro(QStringLiteral("Seleccionando Datos..."));
  if (Empresa_Tiene_Implicancia(QStringLiteral("VALORIZANDO"))) {
    Mensaje_Opciones(QStringLiteral("¡Se está generando Stock\nNo se pueden grabar este tipo de transacciones\n"
                                    "Espere a la finalizacion de la valorización"),
                     QStringLiteral("Sistema"), TTipoDialogo::Informacion, {TBoton::Aceptar});
    return TResultado_Carga_Dividendos::Bloqueado;
  }
  if (dividendos_.isEmpty()) {
    Muestra_Error(QStringLiteral("No Existen Registros para Grabar"));
    return TResultado_Carga_Dividendos::Sin_Registros;
  }
  const TControles_Carga_Dividendos antes = controles_;
  controles_.FilenameEdit1 = controles_.Btn_Leer = controles_.BTN_Grabar = false;

  // The money rule: under "MOVTO_CAJA" the row's account decides the currency of its paid MC.
  const bool bMovto_Caja = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("MOVTO_CAJA"));
  // monedas is a reference into escritor, so the currency rule, the checks and the writer share
  // the same currency readings, and it is valid only as long as escritor lives.
  TEscritor_Pago escritor;
  TMonedas_Pago& monedas = escritor.Monedas();
  // Errors wait in a list and every box until the transaction has ended.
  struct TPendiente {
    QString sEmisor, sNemotecnico, sModulo, sMensaje;
  };
  QList<TPendiente> pendientes;
  // The catch only copies the error here. By then t has left its scope, so the box shown further
  // down does not hold a transaction open.
  std::optional<EErrorBaseDatos> error_bd;
  int k = 0;                       // rows reached
  int grabados = 0;                // lines whose rows now hold what they say; they count once committed
  QHash<QString, TFecha> cierres;  // the latest close of each portfolio
  try {
    TTransaccion t;
    if (Sen_Vencimiento.Vacia())
      Sen_Vencimiento.Texto(
          Seleccion_Filas_Cupon() +
          QStringLiteral(" WHERE FOLIO_INTERNO_OMD = :Folio AND ITEM_OMD = :Item AND TRANSACCION_OMD = :Transaccion"
                         " AND EMPRESA = :Empresa AND NRO_CUPON = :Cupon AND TRANSACCION = 'VCTO'") +
          // Ordered by an expression, so that the key's index serves the filter (ordering by the
          // bare column takes the folio index on the company alone).
          QStringLiteral(" ORDER BY ") + Dialecto().Concatena({QStringLiteral("FOLIO_INTERNO"), QStringLiteral("''")}));
    // The engine's own statement while the save runs; released before it returns.
    Sen_Vencimiento.Directa(true);
    // The parameter positions are looked up once, so that each line binds its values by index.
    const int vFolio = Sen_Vencimiento.Indice(QStringLiteral("Folio"));
    const int vItem = Sen_Vencimiento.Indice(QStringLiteral("Item"));
    const int vTransaccion = Sen_Vencimiento.Indice(QStringLiteral("Transaccion"));
    const int vEmpresa = Sen_Vencimiento.Indice(QStringLiteral("Empresa"));
    const int vCupon = Sen_Vencimiento.Indice(QStringLiteral("Cupon"));
    // The rows of each line's coupon, kept across the lines.
    std::vector<TFila_Cupon> filas;
    std::vector<TEscritura_Pago> escrituras;
    for (const TFila_Dividendo& f : dividendos_) {
      ++k;
      auto pendiente = [&](const QString& sModulo, const QString& sMensaje) {
        pendientes.append({f.Emisor, f.Nemotecnico, sModulo, sMensaje});
      };
      Sen_Vencimiento.Liga_Numero(vFolio, f.Folio_Interno);
      Sen_Vencimiento.Liga_Numero(vItem, f.Item_omd);
      Sen_Vencimiento.Liga_Texto(vTransaccion, f.Transaccion);
      // The company is the user's and not the one in the row, so a holding of another company is
      // reported as having no treasury record.
      Sen_Vencimiento.Liga_Texto(vEmpresa, sempresa_usuario);
      Sen_Vencimiento.Liga_Numero(vCupon, f.Numero_Cupon);
      filas.clear();
      // A coupon can have several "VCTO" rows. They are read to the end before any write, because
      // the checks below decide on the coupon as a whole.
      for (Sen_Vencimiento.Abre(); Sen_Vencimiento.Siguiente();) filas.push_back(Lee_Fila_Cupon(Sen_Vencimiento));
      // The line's key in its messages, written only for a line that fails.
      auto clave = [&f] {
        return QStringLiteral(" Folio :") + Numero(f.Folio_Interno) + QStringLiteral(" Item :") +
               QString::number(f.Item_omd) + QStringLiteral(" Nemotecnico :") + f.Nemotecnico;
      };
      auto cupon = [&] { return clave() + QStringLiteral(" Nro.Cupon :") + QString::number(f.Numero_Cupon); };
      if (filas.empty()) {
        pendiente(kModulo_Grabar_Archivo, QStringLiteral("No existe registro en Tesoreria para, ") + cupon());
        continue;
      }
      const TFila_Cupon& v = filas.front();
      // With this option a coupon counts as already paid only if its first row has a payment date
      // on another day than its movement date: movement 10 March and payment 12 March is refused,
      // the same day passes. The time of day is ignored. Without the option a paid coupon goes on
      // to the later checks.
      if (p.bReg_Existentes && !v.dFecha_Pago.Es_Nula() &&
          v.dFecha_Pago.Solo_Fecha() != v.clave.dFecha_Mov.Solo_Fecha()) {
        pendiente(kModulo_Reg_Ya_Pagados, QStringLiteral(" Registros Ya Pagados : ") + clave() +
                                              QStringLiteral(" Nro. de Cupon : ") + QString::number(f.Numero_Cupon) +
                                              QStringLiteral(" Fecha Mov :") + v.clave.dFecha_Mov.Texto() +
                                              QStringLiteral(" Fecha Pago :") + v.dFecha_Pago.Texto());
        continue;
      }
      // A coupon a live settlement pays is that settlement's alone.
      if (std::any_of(filas.begin(), filas.end(), [](const TFila_Cupon& x) { return x.bLiquidada; })) {
        pendiente(kModulo_Grabar_Archivo,
                  QStringLiteral("El cupón de") + cupon() +
                      QStringLiteral(" está pagado por una liquidación vigente: anule la "
                                     "liquidación en Liquidaciones antes de cargar esta línea"));
        continue;
      }
      // A close of the row's portfolio (or of the company) on or after the date the row takes;
      // the latest close of each portfolio is read once per save.
      QString sCierre;
      for (const TFila_Cupon& x : filas) {
        const TFecha d = f.Fecha_Pago.Es_Nula() ? x.clave.dFecha_Mov.Solo_Fecha() : f.Fecha_Pago.Solo_Fecha();
        // A portfolio without a close is kept too, as a null date, so it is not looked up again
        // for each line.
        auto it = cierres.find(x.clave.sCartera);
        if (it == cierres.end())
          it = cierres.insert(x.clave.sCartera, Ultimo_Cierre(kProceso_Cierre, sempresa_usuario, x.clave.sCartera));
        // The day of the close itself is closed: with a close on 31 March, a payment of 31 March
        // is refused and one of 1 April passes. One blocked row refuses the whole coupon.
        if (!it->Es_Nula() && d <= *it) {
          sCierre = QStringLiteral("Cierre Contable detectado a fecha: ") + it->Texto() +
                    QStringLiteral(", avisar al administrador del sistema ");
          break;
        }
      }
      if (!sCierre.isEmpty()) {
        pendiente(kModulo_Grabar_Archivo, sCierre);
        continue;
      }
      // Every row's write is made and checked before any is written: a refused row leaves the
      // whole coupon as it was.
      const bool bPaga = !f.Fecha_Pago.Es_Nula() && f.Monto_Pagado_UM != 0;
      QString sModulo = kModulo_Grabar_Archivo, sRechazo;
      escrituras.clear();
      for (const TFila_Cupon& x : filas) {
        if (!bPaga) {
          // If no row is paid, escrituras stays empty and nothing is written, yet the line counts
          // as saved because the rows already hold what it asks. A dated line with amount 0 comes
          // this way too.
          if (!x.Pagada()) continue;  // nothing to unpay
          const QString sAutores = Codigo_Autor(TAutor_Pago::Dividendo) + Codigo_Autor(TAutor_Pago::Dividendo_Fecha);
          // The empty origin needs its own test, because contains() is true for an empty string
          // and an unrecorded writer would pass for a dividend load.
          if (sAutores.contains(x.sOrigen) && !x.sOrigen.isEmpty())
            escrituras.push_back(Escritura_Anulacion_Cupon(x, TAutor_Pago::Dividendo, sAutores));
          else if (Pago_De_Carga_Anterior(f, x))
            escrituras.push_back(
                Escritura_Anulacion_Cupon(x, TAutor_Pago::Dividendo, Codigo_Autor(TAutor_Pago::Anterior)));
          else {
            // Payments by other writers stay in place. The break drops the writes prepared for the
            // coupon's earlier rows as well, since a line with sRechazo set is left before the
            // write loop.
            sRechazo = QStringLiteral("No se anuló el pago de") + cupon() + QStringLiteral(": lo grabó ") +
                       Texto_Autor_Pago(x.sOrigen) +
                       QStringLiteral(" y una línea sin fecha de pago solo anula el pago de una carga de dividendos");
            break;
          }
          continue;
        }
        // The flow's MC currency: the one the maturity calculation wrote on it (the operation's),
        // its portfolio's for a row without it.
        QString sFlujo = x.clave.sMoneda_Cartera.trimmed();
        if (sFlujo.isEmpty()) sFlujo = monedas.Cartera(x.clave.sEmpresa, x.clave.sCartera);
        // Last resort when neither the row nor its portfolio gives a currency: the operation
        // currency found by the read.
        if (sFlujo.isEmpty()) sFlujo = f.Moneda_Operacion;
        TPago_Flujo pago = Pago_Cupon(x, f.Fecha_Pago, f.Monto_Pagado_UM, f.Moneda_Instrum, sFlujo, bMovto_Caja);
        QString sMoneda, sTitulo, sMensaje;
        if (!Moneda_Pago_Cupon(pago, monedas, sMoneda, sMensaje)) {
          sRechazo = QStringLiteral("No se grabó el pago de") + cupon() + QStringLiteral(": ") + sMensaje;
          break;
        }
        // The currency that the rule requires may differ from the operation's, so the amount
        // converted by the read is passed together with the currency it is in.
        if (!Haz_Pagado_Cupon(pago, sMoneda, f.Moneda_Operacion, f.Monto_Pagado_MC, TOrigen_Pagado::Convertido, sTitulo,
                              sMensaje)) {
          sModulo = sTitulo;
          sRechazo = QStringLiteral("No se grabó el pago de") + cupon() + QStringLiteral(" en ") + sMoneda +
                     QStringLiteral(": ") + sMensaje;
          break;
        }
        TEscritura_Pago e = Escritura_Pago_Cupon(x, pago, TAutor_Pago::Dividendo);
        if (const QString sMotivo = Revisa_Escritura(e, monedas); !sMotivo.isEmpty()) {
          sRechazo = QStringLiteral("No se grabó el pago de") + cupon() + QStringLiteral(": ") + sMotivo;
          break;
        }
        escrituras.push_back(std::move(e));
      }
      if (!sRechazo.isEmpty()) {
        pendiente(sModulo, sRechazo);
        continue;
      }
      bool bEscrita = true;
      for (const TEscritura_Pago& e : escrituras) {
        const TEscritor_Pago::TResultado r = escritor.Escribe(e);
        // A write that reaches more than one row means that its key does not single out a flow.
        // The throw abandons the whole save, unlike the refusals above, which cost only their
        // line.
        if (r.iFilas > 1) throw EErrorBaseDatos(Texto_Flujo_Repetido(cupon(), r.iFilas));
        if (!r.Escrita()) {
          bEscrita = false;
          pendiente(kModulo_Grabar_Archivo,
                    QStringLiteral("No se grabó el pago de") + cupon() + QStringLiteral(": ") +
                        (r.sRechazo.isEmpty()
                             ? QStringLiteral("el registro de Tesoreria cambió durante la grabación, grabe nuevamente")
                             : r.sRechazo));
          break;
        }
      }
      if (bEscrita) ++grabados;
    }
    // A commit that fails is thrown into the catch just below, so it takes the same path as a
    // failed write and the count shown is 0.
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    error_bd = e;
  }
  // Placed after the try so that the statement is released whether the save succeeded or failed.
  Sen_Vencimiento.Libera();
  registro_ = QStringLiteral("Registros Grabados : ") + QString::number(error_bd ? 0 : grabados);

  if (error_bd) {
    // Nothing was written: the rows may be saved again.
    controles_ = antes;
    controles_.FilenameEdit1 = controles_.Btn_Leer = controles_.BTN_Grabar = true;
    Registro(registro_);
    // A transaction that could not begin stopped the save at its first row.
    if (Es_Falla_Ajena_A_La_Linea(*error_bd))
      Muestra_Error(Texto_Carga_Interrumpida(*error_bd, qMax(k, 1), 0), kCaption_Carga_Dividendos);
    else
      Muestra_Error_SQL(*error_bd);
    // The pending errors are dropped on this path: they described lines of a save that did not
    // take place, and a new attempt would find them again.
    return TResultado_Carga_Dividendos::Fallido;
  }
  for (const TPendiente& x : pendientes) {
    // The labels are set back to those of the failed line, as they still hold the last line read.
    // Since each error goes to the front, the last one noted ends at the top.
    sEmisor_ = x.sEmisor;
    sNemotecnico_ = x.sNemotecnico;
    Registra_Error(x.sModulo, x.sMensaje);
  }
  Registro(registro_);
  controles_.FilenameEdit1 = controles_.Btn_Leer = controles_.BTN_Grabar = true;
  Mensaje_Informacion(kCaption_Carga_Dividendos, QStringLiteral("Proceso Finalizado"));
  return TResultado_Carga_Dividendos::Grabado;
}
