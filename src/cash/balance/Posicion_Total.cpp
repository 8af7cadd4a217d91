/*
 * Builds the total position in two stages. A union of the stored balances and the day's classified
 * investments is read from the database into Posicion; that memory table is then published under a
 * name of its own, and Qry_Reporte sums it by portfolio and currency on the local connection. The
 * classification codes come from the dialog, which starts from the stored parameters, and must be
 * in the object before Calcula runs, as they decide what counts as a deposit or a certificate. The
 * payment summary's columns and the classification list are separate helpers for the same screen.
 */
#include "Posicion_Total.h"

#include <QStringList>

#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Error_Base_Datos.h"
#include "Instancia.h"
#include "Parametros_Proceso.h"
#include "Saldo_Caja.h"
#include "Transaccion.h"

namespace {

const QString kProceso = QStringLiteral("SALDOCAJA");

// Deposits (or certificates) of the day: the invested amount of the market rows whose instrument
// has the classification, per the purchase flow's portfolio and bank account, in the currency of
// that account as in force on the day. A flow without an account in force is left out.
QString Parte_Inversiones(const QString& sClasif, bool bCertificado) {
  // The sum goes into one of two columns and a 0 into the other, so that both uses have the same
  // shape for the union: with bCertificado false, Deposito takes the sum and Certificado_Deposito
  // is 0.
  const QString suma = QStringLiteral("SUM(r.Valor_Invertido_UM)");
  // sClasif is the name of a parameter, not a code: "Clasif1" becomes ":Clasif1" in the text and
  // Calcula binds its value. The five pieces go in through a single arg call, so a percent sign
  // inside one of them is not taken for a placeholder. The piece at %5 supplies the alias c, whose
  // Moneda is selected and grouped.
  return QStringLiteral(
             "SELECT e.CARTERA AS Cartera, c.Moneda AS Moneda, m.fecha_cierre AS Fecha_Saldo, e.CODIGO_BANCO AS "
             "Banco, e.CUENTA_BANCO AS Cta_Cte, 0 AS Saldo, %1 AS Deposito, %2 AS Certificado_Deposito, "
             "0 AS Cuentas_por_Cobrar, 0 AS Cuentas_por_Pagar"
             " FROM KX_RES_MERCADO m"
             " JOIN KX_TRA_OMD_DET_RF r ON r.Empresa = m.empresa AND r.Transaccion = m.transaccion"
             " AND r.Folio_Interno = m.folio_interno AND r.Item_Omd = m.item_omd"
             " JOIN KX_TES_EGRING e ON e.Empresa = m.empresa AND e.Transaccion = m.transaccion"
             " AND e.FOLIO_INTERNO = %3"
             "%5 JOIN KX_SYS_CLASIF_OBJ o ON o.OBJETO = 'INSTRUM' AND o.ELEMENTO = m.instrumento"
             " AND o.CODIGO_CLASIF = :%4"
             " WHERE m.fecha_cierre = :Dia AND ")
             .arg(bCertificado ? QStringLiteral("0") : suma, bCertificado ? suma : QStringLiteral("0"),
                  Dialecto().Folio_Texto(QStringLiteral("m.folio_interno")), sClasif,
                  Cuenta_Vigente(QStringLiteral("m.empresa"), QStringLiteral("e.CODIGO_BANCO"),
                                 QStringLiteral("e.CUENTA_BANCO"))) +
         Condicion_Seleccionada(QStringLiteral("m.empresa"), QStringLiteral("m.cartera")) +
         QStringLiteral(" GROUP BY e.CARTERA, c.Moneda, m.fecha_cierre, e.CODIGO_BANCO, e.CUENTA_BANCO");
}

// The three parts give the same ten columns in the same order, with 0 where a part has no figure.
// UNION ALL keeps equal rows apart, so that none is lost from the later sums.
QString Consulta_Posicion() {
  return QStringLiteral(
             "SELECT CARTERA AS Cartera, MONEDA AS Moneda, FECHA_SALDO AS Fecha_Saldo, BANCO AS Banco, CTA_CTE AS "
             "Cta_Cte, SUM(SALDO) AS Saldo, 0 AS Deposito, 0 AS Certificado_Deposito, SUM(CUENTAS_POR_COBRAR) AS "
             "Cuentas_por_Cobrar, SUM(CUENTAS_POR_PAGAR) AS Cuentas_por_Pagar"
             " FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO = :Dia AND ") +
         Condicion_Seleccionada(QStringLiteral("EMPRESA"), QStringLiteral("CARTERA")) +
         QStringLiteral(" GROUP BY CARTERA, MONEDA, FECHA_SALDO, BANCO, CTA_CTE") + QStringLiteral("\nUNION ALL\n") +
         Parte_Inversiones(QStringLiteral("Clasif1"), false) + QStringLiteral("\nUNION ALL\n") +
         Parte_Inversiones(QStringLiteral("Clasif2"), true);
}

}  // namespace

// The order is that of Montos in TPedido_Resumen_Pagos, so a change here must be matched there.
// The array is built on the first call and lives until the program ends, which makes the returned
// reference lasting.
const std::array<QString, 6>& Columnas_Resumen_Pagos() {
  static const std::array<QString, 6> c = {
      QStringLiteral("CUENTAS_POR_COBRAR"),     QStringLiteral("CUENTAS_POR_PAGAR"),
      QStringLiteral("CUENTAS_POR_COBRAR_LIQ"), QStringLiteral("CUENTAS_POR_PAGAR_LIQ"),
      QStringLiteral("CUENTAS_POR_COBRAR_PEN"), QStringLiteral("CUENTAS_POR_PAGAR_PEN"),
  };
  return c;
}

QString Mascara_Resumen_Pagos() { return TProceso_Saldo_Caja::Mascara_Saldo(QStringLiteral("###,###,###,###.####")); }

// Fields are added only when T has none, so it can be called again on the same table; the old rows
// are cleared first.
void Llena_Clasificaciones(TTablaMemoria& T) {
  if (T.FieldCount() == 0) {
    T.Agrega_Campo(QStringLiteral("CODIGO_OBJETO"), TTipoCampo::Texto, 10, QStringLiteral("Código"));
    T.Agrega_Campo(QStringLiteral("DESCRIPCION_OBJETO"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  }
  T.EmptyTable();
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT CODIGO_OBJETO, DESCRIPCION_OBJETO FROM KX_SYS_CLASIFICA WHERE CODIGO_OBJETO IN "
                     "(SELECT DISTINCT CODIGO_CLASIF FROM KX_SYS_CLASIF_OBJ WHERE OBJETO = :Objeto) "
                     "ORDER BY CODIGO_OBJETO"));
  q.ParamByName(QStringLiteral("Objeto")).AsString(QStringLiteral("INSTRUM"));
  q.Open();
  T.Llena_Desde(q);
}

// Whether each parameter was found is not passed on to the caller.
void Lee_Tipos_Clasificacion(QString& sTipo1, QString& sTipo2) {
  bool encontrado = false;
  Leer_Parametro_Proceso(kProceso, QStringLiteral("TIPCLA"), sTipo1, encontrado);
  Leer_Parametro_Proceso(kProceso, QStringLiteral("TIPCLA2"), sTipo2, encontrado);
}

void Graba_Tipos_Clasificacion(const QString& sTipo1, const QString& sTipo2) {
  // Both codes or neither.
  TTransaccion t;
  Graba_Parametro_Proceso(kProceso, QStringLiteral("TIPCLA"), sTipo1);
  Graba_Parametro_Proceso(kProceso, QStringLiteral("TIPCLA2"), sTipo2);
  // A commit that fails is raised as a database error, so the caller does not take the codes as
  // stored.
  if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
}

// Qry_Reporte is tied to the local connection because it reads a memory table, not the database.
// The field names are the aliases given by Consulta_Posicion and have to change with them.
TPosicion_Total::TPosicion_Total() : Qry_Reporte(TdmBaseDatos::Nombre_Conexion_Local()) {
  Posicion.setObjectName(QStringLiteral("T_Posicion"));
  const struct {
    const char* nombre;
    TTipoCampo tipo;
    int tamano;
  } campos[] = {
      {"Cartera", TTipoCampo::Texto, 10},
      {"Moneda", TTipoCampo::Texto, 15},
      {"Fecha_Saldo", TTipoCampo::Fecha, 0},
      {"Banco", TTipoCampo::Texto, 10},
      {"Cta_Cte", TTipoCampo::Texto, 30},
      {"Saldo", TTipoCampo::Flotante, 0},
      {"Deposito", TTipoCampo::Flotante, 0},
      {"Certificado_Deposito", TTipoCampo::Flotante, 0},
      {"Cuentas_por_Cobrar", TTipoCampo::Flotante, 0},
      {"Cuentas_por_Pagar", TTipoCampo::Flotante, 0},
  };
  for (const auto& c : campos) Posicion.Agrega_Campo(QLatin1String(c.nombre), c.tipo, c.tamano);
  // One name per object, so that two open screens never share a published table.
  sTabla_ = QStringLiteral("T_Posicion_%1").arg(quintptr(this), 0, 16);
}

TPosicion_Total::~TPosicion_Total() {
  // The query reads the published table: closed before the table is withdrawn.
  Qry_Reporte.Close();
  // The pointer is tested because the data module may no longer exist when this object is
  // destroyed.
  if (dmBaseDatos) dmBaseDatos->Retira_Tabla_Local(sTabla_);
}

// The dialog works on a request of its own, filled with the stored codes. This object's codes
// change only when the result is mrOk and bAceptado is set; otherwise they stay as they were.
void TPosicion_Total::Elige_Clasificaciones() {
  TPedido_Tipo_Clasificacion pedido;
  Lee_Tipos_Clasificacion(pedido.sTipo_Clasificacion1, pedido.sTipo_Clasificacion2);
  if (Dialogos().Ejecutar_Formulario(pedido) != mrOk || !pedido.bAceptado) return;
  sTipo_Clasificacion1 = pedido.sTipo_Clasificacion1;
  sTipo_Clasificacion2 = pedido.sTipo_Clasificacion2;
}

void TPosicion_Total::Calcula(TFecha dDia) {
  dDia = dDia.Solo_Fecha();
  // The report reads Posicion through its published name, so it is closed before those rows are
  // replaced.
  Qry_Reporte.Close();
  TQuery q;
  q.SQL.Add(Consulta_Posicion());
  q.ParamByName(QStringLiteral("Dia")).AsDateTime(dDia);
  q.ParamByName(QStringLiteral("Dia_Sig")).AsDateTime(dDia.Suma_Dias(1));
  q.ParamByName(QStringLiteral("Clasif1")).AsString(sTipo_Clasificacion1);
  q.ParamByName(QStringLiteral("Clasif2")).AsString(sTipo_Clasificacion2);
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.Open();
  Posicion.EmptyTable();
  Posicion.Llena_Desde(q);
  q.Close();

  QString sError;
  // Published once the rows are in and before the report query opens, which could not find the
  // table otherwise. A refusal is raised as EErrorBaseDatos, so callers have one kind of error to
  // handle.
  if (!Instancia(dmBaseDatos).Registra_Tabla_Local(sTabla_, &Posicion, &sError)) throw EErrorBaseDatos(sError);
  Qry_Reporte.SQL.Clear();
  // Bank and account disappear in this sum. A balance row of 1000 and a deposit row of 500 with
  // the same portfolio and currency become one line with SALDO 1000, DEPOSITO 500 and
  // CERTIFICADO_DEPOSITO 0, even when they belong to different accounts.
  Qry_Reporte.SQL.Add(
      QStringLiteral("SELECT Cartera AS CARTERA, Moneda AS MONEDA, Fecha_Saldo AS FECHA_SALDO, SUM(Saldo) AS SALDO,"));
  Qry_Reporte.SQL.Add(
      QStringLiteral("       SUM(Deposito) AS DEPOSITO, SUM(Certificado_Deposito) AS CERTIFICADO_DEPOSITO,"));
  Qry_Reporte.SQL.Add(QStringLiteral(
      "       SUM(Cuentas_por_Cobrar) AS CUENTAS_POR_COBRAR, SUM(Cuentas_por_Pagar) AS CUENTAS_POR_PAGAR"));
  Qry_Reporte.SQL.Add(QStringLiteral("  FROM ") + sTabla_);
  Qry_Reporte.SQL.Add(QStringLiteral(" GROUP BY Cartera, Moneda, Fecha_Saldo ORDER BY Cartera, Moneda"));
  Qry_Reporte.Open();
}

// The rows come from a single day, as each part of the position filters on :Dia, so the first one
// speaks for the whole report. A closed report, one without rows or one lacking the column gives
// the zero date.
TFecha TPosicion_Total::Fecha_Reporte() const {
  if (!Qry_Reporte.Active() || Qry_Reporte.RecordCount() == 0) return {};
  const int c = Qry_Reporte.Indice_Campo(QStringLiteral("FECHA_SALDO"));
  return c < 0 ? TFecha() : TCampo(QStringLiteral("FECHA_SALDO"), Qry_Reporte.Valor(0, c)).AsDateTime();
}
