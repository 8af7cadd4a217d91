/*
 * Prepares a database in which the treasury report can run from start to finish, and turns its
 * results into lists of text that a test can compare. SetUp publishes the modules through global
 * pointers, loads the demo scripts and adds the rows specific to the report. A test then plants
 * its flows, items or holdings, calls Corre with the result of Parametros, and reads Etapa for the
 * intermediate rows or Destino for the final ones. The planting must come before Corre.
 */
#pragma once
// Fixture of the treasury report interface: the valuation demo data (series, instruments,
// rates, currencies), the valuation modules, company "001" with its bank account and
// equivalences, the two classifications, the report database parameter, and helpers to plant
// flows, holdings and balances and to read back the staging and target rows as text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Descriptores.h"
#include "Esquema.h"
#include "Interfaz_Reporte.h"
#include "Maneja_Excepcion.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Transaccion.h"

// Ejecuta and the planting helpers are public so that code outside the class can add rows through
// a reference to the fixture; running and reading stay with the derived tests.
class TPruebaInterfaz : public TPruebaBaseDatos {
 public:
  using TPruebaBaseDatos::Ejecuta;

 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    // Each module is owned by a unique_ptr and lent to the rest of the program as a raw global
    // pointer, so the global is valid only until TearDown resets the owner.
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    excepciones = std::make_unique<TdmManejaExcepcion>();
    dmManejaExcepcion = excepciones.get();
    tabla_desarrollo = std::make_unique<TDM_Tabla_Mem_Desarr_TFija>();
    DM_Tabla_Mem_Desarr_TFija = tabla_desarrollo.get();
    {
      // The scripts share one transaction, confirmed once at the end. The block closes its scope
      // before the report's own rows are inserted.
      TTransaccion t;
      for (const char* script : {"020_identidades.sql", "030_valuacion.sql", "050_cambios.sql", "060_mercado.sql",
                                 "070_series.sql", "072_instrumentos.sql", "080_valorizacion.sql"})
        Ejecuta_Demo(QString::fromLatin1(script));
      t.Confirmar();
    }
    sPais_Usuario = QStringLiteral("CL");
    sempresa_usuario = QStringLiteral("001");
    sLogin_sistema = QStringLiteral("prueba");
    // The codes link up across tables: purchase CPA is reported as CT, sale VTA as VT and bank BCH
    // as B001. The last number of each classified instrument is a node of its classification, so
    // BTP and BONO both fall in node 2 of CLAREPTES, 'RF LOCAL', while FCIT falls in node 2 of
    // CLREPTESAL, 'FCIT+1'.
    Ejecuta({
        "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('INTERTESO', 'BASE_TESO', 'REPTES.')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CPA', 'COMPRA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VTA', 'VENTA')",
        "INSERT INTO KX_SYS_EQUIVALEN VALUES ('REPTES', 'TRANSAC', 'CPA', '2020-01-01 00:00:00.000', NULL, 'CT')",
        "INSERT INTO KX_SYS_EQUIVALEN VALUES ('REPTES', 'TRANSAC', 'VTA', '2020-01-01 00:00:00.000', NULL, 'VT')",
        "INSERT INTO KX_SYS_EQUIVALEN VALUES ('REPTES', 'IDENTIDAD', 'BCH', '2020-01-01 00:00:00.000', NULL, 'B001')",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
        "Referencia) VALUES ('001', 'BCO', 'BCH', '123', '2020-01-01 00:00:00.000', 'REF123')",
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('CLAREPTES', 'Lineas reporte tesoreria')",
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('CLREPTESAL', 'Saldos reporte tesoreria')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('CLAREPTES', 1, 'FCI'), "
        "('CLAREPTES', 2, 'RF LOCAL'), ('CLAREPTES', 3, 'ACCIONES'), ('CLREPTESAL', 1, 'MM'), "
        "('CLREPTESAL', 2, 'FCIT+1')",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('INSTRUM', 'CLAREPTES', 'FONDO', 1), ('INSTRUM', 'CLAREPTES', 'BTP', "
        "2), "
        "('INSTRUM', 'CLAREPTES', 'BONO', 2), ('INSTRUM', 'CLAREPTES', 'ACCION', 3), "
        "('INSTRUM', 'CLREPTESAL', 'FMM', 1), ('INSTRUM', 'CLREPTESAL', 'FCIT', 2)",
    });
  }
  // googletest calls this even when SetUp stopped early; resetting an empty unique_ptr does
  // nothing. Cached data is released while the modules still exist, and each global is cleared
  // before its object is destroyed, in the reverse order of SetUp.
  void TearDown() override {
    Libera_Memoria();
    Reg_Descriptores.Libera();
    Reg_Excepcion_Cambiaria.Libera();
    DM_Tabla_Mem_Desarr_TFija = nullptr;
    tabla_desarrollo.reset();
    dmManejaExcepcion = nullptr;
    excepciones.reset();
    dmIdentidad_Direccion = nullptr;
    direcciones.reset();
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  void Ejecuta_Demo(const QString& nombre) {
    QFile f(QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("demo/") + nombre));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    QStringList sentencias;
    // Only a semicolon at the end of a line separates statements, so one in the middle of a line,
    // such as inside a quoted text, does not cut it.
    for (const QString& s : Forma_SQLite(QString::fromUtf8(f.readAll())).split(QStringLiteral(";\n"))) {
      QStringList lineas;
      // Drops only lines that are wholly comments; a comment after code on the same line stays in
      // the statement. A piece left empty, such as the end of the file, is skipped below.
      for (const QString& l : s.split(QLatin1Char('\n')))
        if (!l.trimmed().startsWith(QStringLiteral("--"))) lineas << l;
      const QString sentencia = lineas.join(QLatin1Char('\n')).trimmed();
      if (!sentencia.isEmpty()) sentencias << sentencia;
    }
    Ejecuta(sentencias);
  }

 public:
  // A flow of KX_TES_EGRING paid on the date (bank BCH, account 123 unless given).
  void Flujo(const QString& trans, const QString& folio, const QString& fecha, double pagado,
             const QString& moneda = QStringLiteral("CLP"), const QString& cuenta = QStringLiteral("123"),
             const QString& banco = QStringLiteral("BCH"), const QString& extra_col = {},
             const QString& extra_val = {}) {
    // The first arg call fills %1 to %5 in one pass, then the amount fills every %6, so the
    // movement and paid amounts are equal in both currencies. A double is written with six
    // significant digits: 1500000 goes in as 1.5e+06, which SQLite reads as the same number.
    // extra_col and extra_val must name the same number of columns and values, with texts already
    // quoted.
    Ejecuta(
        QStringLiteral("INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                       "MONEDA_CARTERA, FECHA_MOV, FECHA_PAGO, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, "
                       "MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO%1) VALUES ('001', '%2', "
                       "'%3', 'I', 'CUI', '%4', '%5 00:00:00.000', '%5 00:00:00.000', %6, %6, %6, %6, '%7', '%8'%9)")
            .arg(extra_col.isEmpty() ? QString() : ", " + extra_col, trans, folio, moneda, fecha)
            .arg(pagado)
            .arg(banco, cuenta, extra_val.isEmpty() ? QString() : ", " + extra_val));
  }
  // An operation item (its operation too, once).
  void Item(const QString& trans, int folio, int item, const QString& instrumento,
            const QString& moneda = QStringLiteral("CLP")) {
    // Calls with the same transaction and folio share one operation: items 1 and 2 of folio 7
    // leave one row here and two in the detail table. The detail insert has no OR IGNORE, so a
    // repeated item is not silently dropped.
    Ejecuta(
        QStringLiteral("INSERT OR IGNORE INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, "
                       "Fecha_Operacion, Folio_Preimpreso) VALUES ('001', '%1', %2, 'CUI', '2025-01-02 00:00:00.000', "
                       "'%2')")
            .arg(trans)
            .arg(folio));
    Ejecuta(
        QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                       "Instrumento, Moneda_Instrum, Valor_Nominal) VALUES ('001', '%1', %2, %3, 'CUI', '%4', '%5', 1)")
            .arg(trans)
            .arg(folio)
            .arg(item)
            .arg(instrumento, moneda));
  }
  // A held position: purchase "CPA" of the code on 2024-01-15 with a pre-printed folio.
  void Tenencia(int folio, const QString& nemo, const QString& tipo, const QString& emisor, const QString& instrumento,
                const QString& serie, double nominal, const QString& vencimiento = QStringLiteral("2026-01-15"),
                double tasa = 5) {
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, "
                           "Moneda_Operacion, Folio_Preimpreso) VALUES ('001', 'CPA', %1, 'CUI', "
                           "'2024-01-15 00:00:00.000', 'CLP', '%1')")
                .arg(folio));
    // Each arg call fills the lowest marker still left, so the chain follows the marker numbers
    // and not the parameter order. The nominal fills %3 twice, as nominal and as invested value.
    // The rate given is the issue rate; the market rate stays at 6.
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                           "Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, "
                           "Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Fecha_Emision, Fecha_Vencimiento, "
                           "Valor_Invertido_UM) VALUES ('001', 'CPA', %1, 1, 'CUI', '%2', %3, '%4', '%5', '%6', '%7', "
                           "%8, 'CLP', 'V', 6, '2024-01-15 00:00:00.000', '%9 00:00:00.000', %3)")
                .arg(folio)
                .arg(nemo)
                .arg(nominal)
                .arg(tipo, emisor, instrumento, serie)
                .arg(tasa)
                .arg(vencimiento));
  }

 protected:
  TParametros_Interfaz Parametros(TFecha fecha, bool proyeccion = false, int dias = 0) {
    TParametros_Interfaz p;
    p.dFecha = fecha;
    p.sMoneda = QStringLiteral("CLP");
    p.bProyeccion = proyeccion;
    p.iDias = dias;
    return p;
  }
  // Checks and runs; the checks must pass.
  TResultado_Interfaz Corre(const TParametros_Interfaz& p) {
    // ASSERT cannot be used in a function that returns a value, so after a failed check the run
    // still goes ahead and the failure is recorded.
    EXPECT_EQ(interfaz.Verifica(p), TCampo_Interfaz::Ninguno);
    return interfaz.Ejecuta(p);
  }
  // The query must name its column x, and no value may hold a semicolon, since that is the
  // separator. With no rows group_concat gives NULL; returning an empty list avoids the single
  // empty string that split would produce.
  QStringList Filas(const QString& consulta) {
    const QString t = Valor("SELECT group_concat(x, ';') FROM (" + consulta + ")");
    return t.isEmpty() ? QStringList{} : t.split(';');
  }
  // Bukrs|ID|Fecha|Banco|Cuenta|Monto of the target.
  QStringList Destino() {
    // In SQL, joining NULL with || makes the whole text NULL, and group_concat skips it. COALESCE
    // keeps such a row visible, with an empty field.
    return Filas(
        "SELECT Bukrs || '|' || COALESCE(ID, '') || '|' || Fecha || '|' || COALESCE(Banco, '') || '|' || "
        "COALESCE(Cuenta, '') || '|' || Monto AS x FROM REPTES.INGRESOS_ZEV ORDER BY ID, Fecha, Monto");
  }
  // Transaccion|Folio|Item|Instrumento|ID|Fecha|Moneda|Monto_UM of the staging rows.
  QStringList Etapa() {
    return Filas(
        "SELECT Transaccion || '|' || Folio_Interno || '|' || Item_OMD || '|' || Instrumento || '|' || "
        "COALESCE(ID, '') || '|' || substr(Fecha, 1, 10) || '|' || Moneda || '|' || Monto_UM AS x FROM "
        "KX_REPORTE_TESORERIA ORDER BY Fecha, Transaccion, Folio_Interno, Item_OMD, Monto_UM");
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  std::unique_ptr<TdmManejaExcepcion> excepciones;
  std::unique_ptr<TDM_Tabla_Mem_Desarr_TFija> tabla_desarrollo;
  // Constructed with the fixture, before SetUp publishes the modules, and destroyed after TearDown
  // has cleared them, so only calls made between the two can count on those globals.
  TInterfaz_Reporte_Tesoreria interfaz;
};
