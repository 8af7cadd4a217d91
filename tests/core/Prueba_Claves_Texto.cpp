// Text keys where a blank value may be stored or bound as NULL (Oracle keeps '' as NULL), as ''
// or as blanks: the dialect's two forms, and every statement of the program that compares such
// a key or wants such a column to hold text, run on SQLite with each blank kind on both sides.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QVariant>
#include <functional>

#include "Base_Datos_Prueba.h"
#include "Carga_XRT.h"
#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Dialecto_SQL.h"
#include "Generacion_XRT.h"
#include "Movimientos_CtaCte.h"
#include "Tipo_Flujos.h"

namespace {

// A value as a test writes it: NULL, a text, or a text bound as a parameter (null: NULL).
bool Blanco(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// SQL Server's rule: blanks and NULL are one key; trailing blanks never count.
bool Misma_Clave(const QVariant& a, const QVariant& b) {
  if (Blanco(a) || Blanco(b)) return Blanco(a) && Blanco(b);
  static const QRegularExpression finales(QStringLiteral(" +$"));
  return a.toString().remove(finales) == b.toString().remove(finales);
}

QString Literal(const QVariant& v) {
  return v.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
}

void Liga(TParametro& p, const QVariant& v) {
  if (v.isNull())
    p.Clear();
  else
    p.Value(v);
}
void Liga(TQuery& q, const QString& nombre, const QVariant& v) { Liga(q.ParamByName(nombre), v); }

// What the key and the filter tests put in a row and bind.
const QVariant kNulo;
const QVariant kGuardados[] = {kNulo, QString(""), QString(" "), QString("X"), QString("X  ")};
const QVariant kLigados[] = {kNulo, QString(""), QString("X")};

// One statement of the program. The row it must reach is planted with the value under test at
// %1; with a key parameter, each bound value reaches the row exactly where it is the same key
// as the stored one; without, the statement wants the column to hold text.
struct TCaso_Clave {
  const char* nombre;
  std::function<QString()> sentencia;  // built in the dialect of sDriver
  QString fila;                        // INSERT INTO <table> ...: the only row of the table
  QVariantMap parametros;              // the others (a null QVariant binds NULL)
  const char* clave = nullptr;         // the parameter compared with the value
  const char* cuenta = nullptr;        // a SELECT COUNT's column; other SELECTs count rows
};

// The rows reached: rows affected, rows read or the count column.
int Alcanzadas(const TCaso_Clave& c, const QVariant* ligado) {
  TQuery q;
  q.SQL.Add(c.sentencia());
  // A case's set of parameters may hold some that the statement does not use.
  for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
    if (TParametro* t = q.FindParam(p.key())) Liga(*t, p.value());
  if (c.clave) Liga(q, QString::fromLatin1(c.clave), *ligado);
  if (!q.SQL.Text().trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) return q.ExecSQL();
  q.Open();
  const int n = c.cuenta ? q.FieldByName(QString::fromLatin1(c.cuenta)).AsInteger() : q.RecordCount();
  q.Close();
  return n;
}

const QVariantMap kCtaCte{{"Empresa", "001"},  {"Tran_Tes", "MOVXRT"}, {"Folio_Tes", "77"}, {"Tran_Omd", "VTA"},
                          {"Folio_Omd", 20.0}, {"Identidad", "BCH"},   {"Cuenta", "123"},   {"Saldo", 5.0},
                          {"Saldo_Conf", 4.0}, {"Fecha_Valor", {}},    {"Monto", 9.0}};
const QVariantMap kCtaCte_Sin_Componente = [] {
  QVariantMap m = kCtaCte;
  m.insert("Componente", "");
  return m;
}();
// A current-account movement of the key above with its component and confirmation (SQL
// literals; "%1" stays for the value under test).
QString Fila_CtaCte(const char* componente, const char* confirmado) {
  return QStringLiteral(
             "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, TRANSACCION_TES, FOLIO_INTERNO_TES, "
             "TRANSACCION_OMD, FOLIO_INTERNO_OMD, COMPONENTE, CONFIRMADO_POR) VALUES ('001', 'BCH', '123', 'MOVXRT', "
             "'77', 'VTA', 20, %1, %2)")
      .arg(QLatin1String(componente), QLatin1String(confirmado));
}
// The same movement with the value under test in another text key column: a movement of the
// account screen may have no treasury or operation transaction, nor treasury folio.
QString Fila_CtaCte_Con(const char* columna) {
  const QString fila = Fila_CtaCte("NULL", "NULL");
  const QString literal = QString::fromLatin1(columna) == QLatin1String("TRANSACCION_TES")     ? "'MOVXRT'"
                          : QString::fromLatin1(columna) == QLatin1String("FOLIO_INTERNO_TES") ? "'77'"
                                                                                               : "'VTA'";
  return QString(fila).replace(fila.indexOf(literal), literal.size(), QStringLiteral("%1"));
}

const QVariantMap kFlujo{{"Transaccion", "VTA"}, {"Movimiento", "PAGO"}, {"Nodo", -1},
                         {"Tipo", ""},           {"Instrumento", ""},    {"Componente", ""}};
// A flow-code mapping of the key above with its classification type, instrument and component.
QString Fila_Flujo(const char* tipo, const char* instrumento, const char* componente) {
  return QStringLiteral(
             "INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Tipo_Clasificacion, Clasificacion_Instrum, "
             "Instrumento, Componente, Codigo_Flujo) VALUES ('VTA', 'PAGO', %1, NULL, %2, %3, 'F01')")
      .arg(QLatin1String(tipo), QLatin1String(instrumento), QLatin1String(componente));
}

const QVariantMap kSerie{{"Serie", "F"}, {"Instrumento", "BCU"}, {"Emisor", "BCH"}};

// Every statement that compares a text key or wants a text column to hold text; a statement
// with several such keys has a case for each.
const std::vector<TCaso_Clave>& Casos() {
  static const std::vector<TCaso_Clave> casos = {
      {"XRT: borra el movimiento de cuenta corriente", Sentencia_Borra_CtaCte_XRT, Fila_CtaCte("%1", "NULL"), kCtaCte,
       "Componente"},
      {"XRT: quién confirmó el movimiento (por su componente)", Sentencia_Confirmado_CtaCte_XRT,
       Fila_CtaCte("%1", "'XRT'"), kCtaCte, "Componente"},
      {"XRT: quién confirmó el movimiento (nadie, si no hay nombre)", Sentencia_Confirmado_CtaCte_XRT,
       Fila_CtaCte("NULL", "%1"), kCtaCte_Sin_Componente},
      {"XRT: la carga confirma el movimiento", Sentencia_Confirma_CtaCte_XRT, Fila_CtaCte("%1", "NULL"), kCtaCte,
       "Componente"},
      {"Cuenta corriente: saldos de un movimiento generado", Sentencia_Saldos_CtaCte, Fila_CtaCte("%1", "NULL"),
       kCtaCte, "Componente"},
      {"Cuenta corriente: saldos (transacción de tesorería)", Sentencia_Saldos_CtaCte,
       Fila_CtaCte_Con("TRANSACCION_TES"), kCtaCte_Sin_Componente, "Tran_Tes"},
      {"Cuenta corriente: saldos (folio de tesorería)", Sentencia_Saldos_CtaCte, Fila_CtaCte_Con("FOLIO_INTERNO_TES"),
       kCtaCte_Sin_Componente, "Folio_Tes"},
      {"Cuenta corriente: saldos (transacción de la operación)", Sentencia_Saldos_CtaCte,
       Fila_CtaCte_Con("TRANSACCION_OMD"), kCtaCte_Sin_Componente, "Tran_Omd"},
      {"XRT: borra el movimiento (transacción de tesorería)", Sentencia_Borra_CtaCte_XRT,
       Fila_CtaCte_Con("TRANSACCION_TES"), kCtaCte_Sin_Componente, "Tran_Tes"},
      {"XRT: la carga confirma el movimiento (folio de tesorería)", Sentencia_Confirma_CtaCte_XRT,
       Fila_CtaCte_Con("FOLIO_INTERNO_TES"), kCtaCte_Sin_Componente, "Folio_Tes"},
      {"Tipo de flujo: existe (componente)", Sentencia_Existe_Tipo_Flujo, Fila_Flujo("NULL", "NULL", "%1"), kFlujo,
       "Componente", "Cuenta"},
      {"Tipo de flujo: existe (clasificación)", Sentencia_Existe_Tipo_Flujo, Fila_Flujo("%1", "''", "' '"), kFlujo,
       "Tipo", "Cuenta"},
      {"Tipo de flujo: existe (instrumento)", Sentencia_Existe_Tipo_Flujo, Fila_Flujo("''", "%1", "NULL"), kFlujo,
       "Instrumento", "Cuenta"},
      {"Tipo de flujo: borra (componente)", Sentencia_Borra_Tipo_Flujo, Fila_Flujo("NULL", "NULL", "%1"), kFlujo,
       "Componente"},
      {"Tipo de flujo: borra (clasificación)", Sentencia_Borra_Tipo_Flujo, Fila_Flujo("%1", "NULL", "NULL"), kFlujo,
       "Tipo"},
      {"Tipo de flujo: borra (instrumento)", Sentencia_Borra_Tipo_Flujo, Fila_Flujo("NULL", "%1", "NULL"), kFlujo,
       "Instrumento"},
      {"Descriptor: flujos flotantes con tipo de tasa", [] { return Sentencia_Flujos_Con_Tasa(false); },
       "INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Cupon_Desde, Tipo_Tasa) "
       "VALUES ('BCH', 'BCU', 'F', 1, %1)",
       kSerie, nullptr, "Num_Regs"},
  };
  return casos;
}

class ClavesTexto : public TPruebaBaseDatos {};

// NULL, '' and blanks are one key and no other; trailing blanks never count; blank or NULL is
// exactly a value without text. On SQLite, where both sides may be either.
TEST_F(ClavesTexto, LasFormasDelDialectoEnSQLite) {
  const TDialectoSQL& d = Dialecto("LOCAL");
  for (const QVariant& a : kGuardados)
    for (const QVariant& b : kGuardados) {
      TQuery q;
      q.SQL.Add("SELECT CASE WHEN " + d.Igual_Clave(":A", ":B") + " THEN 1 ELSE 0 END AS I, CASE WHEN NOT " +
                d.Igual_Clave(":A", ":B") + " THEN 1 ELSE 0 END AS D, CASE WHEN " + d.Blanco_O_Nulo(":A") +
                " THEN 1 ELSE 0 END AS B, CASE WHEN NOT " + d.Blanco_O_Nulo(":A") + " THEN 1 ELSE 0 END AS T");
      Liga(q, "A", a);
      Liga(q, "B", b);
      q.Open();
      const std::string caso = (Literal(a) + " ~ " + Literal(b)).toStdString();
      EXPECT_EQ(q.FieldByName("I").AsInteger(), Misma_Clave(a, b) ? 1 : 0) << caso;
      EXPECT_EQ(q.FieldByName("D").AsInteger(), Misma_Clave(a, b) ? 0 : 1) << caso;
      EXPECT_EQ(q.FieldByName("B").AsInteger(), Blanco(a) ? 1 : 0) << caso;
      EXPECT_EQ(q.FieldByName("T").AsInteger(), Blanco(a) ? 0 : 1) << caso;
    }
}

// On Oracle '' is NULL: the forms never compare with '' there. SQL Server keeps the forms the
// statements used (it ignores trailing blanks itself); SQLite names the collation its text
// columns declare, which an expression does not take.
TEST(ClavesTextoFormas, ElTextoDeCadaMotor) {
  EXPECT_EQ(Dialecto("ORACLE").Blanco_O_Nulo("CONFIRMADO_POR"), "RTRIM(CONFIRMADO_POR) IS NULL");
  EXPECT_EQ(Dialecto("ORACLE").Igual_Clave("COMPONENTE", ":Componente"),
            "DECODE(RTRIM(COMPONENTE), RTRIM(:Componente), 1, 0) = 1");
  EXPECT_EQ(Dialecto("MSSQL").Blanco_O_Nulo("CONFIRMADO_POR"), "COALESCE(CONFIRMADO_POR, '') = ''");
  EXPECT_EQ(Dialecto("MSSQL").Igual_Clave("COMPONENTE", ":Componente"),
            "COALESCE(COMPONENTE, '') = COALESCE(:Componente, '')");
  EXPECT_EQ(Dialecto("LOCAL").Blanco_O_Nulo("CONFIRMADO_POR"), "COALESCE(CONFIRMADO_POR, '') = '' COLLATE RTRIM");
  EXPECT_EQ(Dialecto("LOCAL").Igual_Clave("COMPONENTE", ":Componente"),
            "COALESCE(COMPONENTE, '') = COALESCE(:Componente, '') COLLATE RTRIM");
}

// Each statement, with each stored value under each bound one, reaches its row exactly where
// the rule says; its Oracle text holds no empty literal.
TEST_F(ClavesTexto, CadaSentenciaConClaveEnBlancoOTextoRequerido) {
  for (const TCaso_Clave& c : Casos()) {
    SCOPED_TRACE(c.nombre);
    const QString tabla = c.fila.section(' ', 2, 2);
    for (const QVariant& guardado : kGuardados) {
      const QList<QVariant> ligados = c.clave ? QList<QVariant>(std::begin(kLigados), std::end(kLigados))
                                              : QList<QVariant>{QVariant(QStringLiteral("sin clave"))};
      for (const QVariant& ligado : ligados) {
        Ejecuta({"DELETE FROM " + tabla, QString(c.fila).arg(Literal(guardado))});
        const bool alcanza = c.clave ? Misma_Clave(guardado, ligado) : !Blanco(guardado);
        EXPECT_EQ(Alcanzadas(c, &ligado), alcanza ? 1 : 0)
            << "guardado " << Literal(guardado).toStdString() << ", ligado " << Literal(ligado).toStdString();
      }
    }
    const QString local = sDriver;
    sDriver = QStringLiteral("ORACLE");
    const QString oracle = c.sentencia();
    sDriver = local;
    EXPECT_FALSE(oracle.contains("''")) << oracle.toStdString();
  }
}

}  // namespace
