/*
 * Builds the database rows and the expected-text form for tests of the consolidated cash balance.
 * SetUp gathers the inserts in one list, expands the entries that hold several statements and runs
 * them in list order under a freshly generated run key. Saldo and Deposito only return SQL text,
 * so a test can add rows of its own with them. Campos supplies the report's input, with defaults
 * that match the seeded day, and Filas turns the resulting table into lines that compare as plain
 * strings.
 */
#pragma once
// Fixture of the consolidated cash-balance report: company 001 with portfolios CUD and CUI, both
// selected for the run; on 3 March 2025 the stored balances of four accounts (one in dollars,
// one of them in both portfolios) and the deposits of classification "DEP" that settle through
// them: two in CUI's first account, one in an account with no stored balance, one in CUD.
// Rows that must stay out: a balance without a bank, another company's, another date's, and a
// deposit of another classification.
#include <gtest/gtest.h>

#include <QStringList>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Saldo_Caja_Consolidado.h"

class TPruebaSaldoConsolidado : public TPruebaBaseDatos {
 protected:
  static QString D(int a, int m, int d) { return TFecha::Desde(a, m, d).Texto_Almacen(); }

  // A fatal assertion in the base SetUp only leaves that function, so the check after it stops the
  // inserts from running without a usable database. The company is set and the run key generated
  // before the list is built, because the portfolio selection rows carry the key's value.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    sempresa_usuario = "001";
    Genera_Clave_Ejecucion();
    const QString pid = QString::number(iClave_Ejecucion);
    const QString hoy = D(2025, 3, 3);
    // With classification "DEP" only instrument DPF counts, so folio 13 (PAG) stays out although
    // it settles through CTA1. That leaves folios 10 and 11 for CUI's CTA1, 5000 + 3000 = 8000
    // invested against a balance of 1000. "SOLA" has no instrument row, for tests of a
    // classification that matches nothing.
    QStringList filas = {
        "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + pid + ", '001', 'CUI'), (" + pid + ", '001', 'CUD')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'CARTERA UNO'), "
        "('001', 'CUD', 'CARTERA DOS'), ('002', 'OTR', 'AJENA')",
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('DEP', 'Depositos a Plazo'), ('OTRA', 'Otra Clasificacion'), "
        "('SOLA', 'Sin instrumentos')",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('INSTRUM', 'DEP', 'DPF', 1), ('INSTRUM', 'OTRA', 'PAG', 1)",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
        "VALUES ('001', 'BCO', 'BCO1', 'CTA1', '" +
            D(2000, 1, 1) + "', 'CLP'), ('001', 'BCO', 'BCO2', 'USD1', '" + D(2000, 1, 1) +
            "', 'USD'), ('001', 'BCO', 'BCO3', 'CTA3', '" + D(2000, 1, 1) +
            "', 'CLP'), ('001', 'BCO', 'BCO4', 'CTA4', '" + D(2000, 1, 1) + "', 'CLP')",
        Saldo("001", "CUI", hoy, "CLP", "BCO1", "CTA1", 1000),
        Saldo("001", "CUI", hoy, "CLP", "BCO3", "CTA3", 70),
        Saldo("001", "CUI", hoy, "USD", "BCO2", "USD1", 50),
        Saldo("001", "CUD", hoy, "CLP", "BCO1", "CTA1", 400),
        Saldo("001", "CUI", hoy, "CLP", " ", " ", 99999),
        Saldo("002", "CUI", hoy, "CLP", "BCO9", "CTA9", 88888),
        Saldo("001", "CUI", D(2025, 3, 2), "CLP", "BCO8", "CTA8", 77777),
        Deposito("CUI", 10, "DPF", "NEM10", D(2025, 2, 1), 5000, 6, 5050, "BCO1", "CTA1"),
        Deposito("CUI", 11, "DPF", "NEM11", D(2025, 2, 15), 3000, 4, 3010, "BCO1", "CTA1"),
        Deposito("CUI", 12, "DPF", "NEM12", D(2025, 2, 20), 1000, 5, 1001, "BCO4", "CTA4"),
        Deposito("CUI", 13, "PAG", "PAGARE13", D(2025, 2, 20), 7000, 9, 7007, "BCO1", "CTA1"),
        Deposito("CUD", 20, "DPF", "NEM20", D(2025, 1, 10), 2000, 3, 2002, "BCO1", "CTA1"),
    };
    // Character 1 separates the statements inside an entry; an entry without it passes through
    // whole. The 5 plain entries, 7 balances and 5 deposits of three statements each become 27
    // statements.
    QStringList sentencias;
    for (const QString& f : filas) sentencias << f.split(QChar(1));
    Ejecuta(sentencias);
  }

  static QString Saldo(const QString& empresa, const QString& cartera, const QString& fecha, const QString& moneda,
                       const QString& banco, const QString& cuenta, double saldo) {
    // QString::number keeps six significant digits by default, so amounts need to fit in them:
    // 99999 is written exactly, 1234567 would become 1.23457e+06.
    return "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO) VALUES ('" +
           empresa + "', '" + cartera + "', '" + fecha + "', '" + moneda + "', '" + banco + "', '" + cuenta + "', " +
           QString::number(saldo) + ")";
  }
  // A fixed-income purchase valued on 3 March, its instrument line and the flow that settled it
  // through the account: three statements.
  static QString Deposito(const QString& cartera, int folio, const QString& instrumento, const QString& nemo,
                          const QString& emision, double invertido, double tasa, double valor_par, const QString& banco,
                          const QString& cuenta) {
    // Company, transaction "CPA" and this folio tie the three rows together, so each deposit needs
    // its own folio.
    const QString f = QString::number(folio);
    // The maturity comes from the folio: 10 % 28 + 1 gives 11 April 2025, and the remainder keeps
    // the day between 1 and 28. The flow is dated and paid on the issue date, with the paid amount
    // equal to the amount invested.
    return "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
           "moneda_instrum, fecha_cierre, Valor_Par_UM, Fecha_Emision) VALUES ('001', '" +
           cartera + "', 'CPA', " + f + ", 1, '" + instrumento + "', 'CLP', '" + D(2025, 3, 3) + "', " +
           QString::number(valor_par) + ", '" + emision +
           "')\x01"
           "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
           "Valor_Invertido_UM, Tasa_Mercado, Fecha_Vencimiento) VALUES ('001', 'CPA', " +
           f + ", 1, '" + cartera + "', '" + nemo + "', " + QString::number(invertido) + ", " + QString::number(tasa) +
           ", '" + D(2025, 4, folio % 28 + 1) +
           "')\x01"
           "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, "
           "MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, "
           "MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO) VALUES ('001', 'CPA', '" +
           emision + "', '" + emision + "', " + QString::number(invertido) + ", " + QString::number(invertido) + ", '" +
           f + "', 'E', '" + cartera + "', 'CLP', " + QString::number(invertido) + ", " + QString::number(invertido) +
           ", '" + banco + "', '" + cuenta + "')";
  }

  // The rows of T_Saldo_Caja as "item|descripcion|saldo|inicio|depositos|tasa|vencimiento|valor hoy|disponible",
  // empty fields for nulls, amounts with four decimals.
  static QStringList Filas(TTablaMemoria& t) {
    // Cells are read by row and column index. The null test comes before the type tests, so a null
    // amount gives an empty field and not "0.0000".
    QStringList r;
    for (int f = 0; f < t.RecordCount(); ++f) {
      QStringList c;
      for (int k = 0; k < t.FieldCount(); ++k) {
        const QVariant& v = t.Valor(f, k);
        if (v.isNull())
          c << QString();
        else if (t.Campo(k).Tipo == TTipoCampo::Flotante)
          c << QString::number(v.toDouble(), 'f', 4);
        else if (t.Campo(k).Tipo == TTipoCampo::Fecha)
          c << v.toDateTime().date().toString("dd/MM/yyyy");
        else
          c << v.toString();
      }
      // Empty fields keep their separators, so a value's position in the line always tells its
      // column.
      r << c.join('|');
    }
    return r;
  }

  TCampos_Saldo_Consolidado Campos(const QString& cartera = "CARTERAS", const QString& fecha = "03/03/2025",
                                   const QString& clasificacion = "DEP") {
    TCampos_Saldo_Consolidado c;
    c.sCartera = cartera;
    // "CARTERAS" stands for all the selected portfolios and turns consolidation on; a single code
    // such as "CUI" leaves it off. The date is passed as day/month/year text, not in the stored
    // form that D returns.
    c.bConsolida = cartera == "CARTERAS";
    c.sFecha = fecha;
    c.sClasificacion = clasificacion;
    return c;
  }
};
