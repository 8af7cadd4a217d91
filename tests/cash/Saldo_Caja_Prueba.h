#pragma once
// Fixture of the cash-balance tests: company 001, portfolio CUI selected for the run, an account
// in pesos opened by an "APERTURA" movement on 1 March 2025, an account in dollars opened by the
// balance stored for 28 February, an account with movements but no opening; the range is 1 to
// 3 March.
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Instancia.h"
#include "Saldo_Caja.h"

inline QString F(int a, int m, int d) { return TFecha::Desde(a, m, d).Texto_Almacen(); }

// While it lives, counts the boxes opened with a write transaction open; the boxes go on to the
// test seam.
class TCajas_En_Transaccion final : public IDialogos {
 public:
  explicit TCajas_En_Transaccion(TDialogosPrueba& d) : d_(d) { Establece_Dialogos(this); }
  ~TCajas_En_Transaccion() override { Establece_Dialogos(&d_); }
  TCajas_En_Transaccion(const TCajas_En_Transaccion&) = delete;
  TCajas_En_Transaccion& operator=(const TCajas_En_Transaccion&) = delete;
  int Mostrar_Mensaje(const TMensaje& m) override {
    if (Instancia(dmBaseDatos).En_Transaccion()) ++en_transaccion;
    return d_.Mostrar_Mensaje(m);
  }
  QString Elegir_Archivo_Abrir(const QString& t, const QString& c, const QString& f) override {
    return d_.Elegir_Archivo_Abrir(t, c, f);
  }
  QString Elegir_Archivo_Guardar(const QString& t, const QString& c, const QString& f) override {
    return d_.Elegir_Archivo_Guardar(t, c, f);
  }
  QString Elegir_Carpeta(const QString& t, const QString& c) override { return d_.Elegir_Carpeta(t, c); }
  int Ejecutar_Modal(QDialog* f) override { return d_.Ejecutar_Modal(f); }
  int Ejecutar_Formulario(TPedido_Formulario& p) override { return d_.Ejecutar_Formulario(p); }
  void Sonido_Advertencia() override { d_.Sonido_Advertencia(); }

  int en_transaccion = 0;

 private:
  TDialogosPrueba& d_;
};

class TPruebaSaldoCaja : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    sempresa_usuario = "001";
    dmAyuda_Custodios = &custodios;
    Genera_Clave_Ejecucion();
    const QString pid = QString::number(iClave_Ejecucion);
    QStringList filas = {
        "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + pid + ", '001', 'CUI')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'CARTERA UNO')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'CLP', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 2, 28) + "', 'USD', 'BC', 'CLP', 900, NULL), ('" +
            F(2025, 3, 3) + "', 'USD', 'BC', 'CLP', 900, NULL), ('" + F(2025, 3, 2) +
            "', 'USD', 'BC', 'CLP', 900, NULL)",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
        "VALUES ('001', 'BCO', 'BCO1', 'CTA1', '" +
            F(2000, 1, 1) + "', 'CLP'), ('001', 'BCO', 'BCO2', 'USD1', '" + F(2000, 1, 1) +
            "', 'USD'), ('001', 'BCO', 'BCO3', 'CTA3', '" + F(2000, 1, 1) + "', 'CLP')",
        "INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Descripcion) VALUES ('MOVTES', 'Movimiento Tesoreria')",
        // Account 1: opened with 1000 on 1 March, 100 out on 2 March, USD 10 in on 3 March.
        Tesoreria("1", F(2025, 3, 1), "I", "APERTURA", "CLP", "BCO1", "CTA1", 1000),
        Tesoreria("2", F(2025, 3, 2), "E", "PAGO", "CLP", "BCO1", "CTA1", 100),
        Tesoreria("3", F(2025, 3, 3), "I", "APORTE", "USD", "BCO1", "CTA1", 10),
        // A coupon of 200 settled into account 1 on 2 March, another of 300 due on 3 March.
        Flujo("V1", F(2025, 3, 1), F(2025, 3, 2), 200, "CLP", "BCO1", "CTA1"),
        Flujo("V2", F(2025, 3, 3), "", 300, "CLP", "BCO1", "CTA1"),
        // Account 2: 50 stored for 28 February, 5 settled on 2 March.
        "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO) VALUES "
        "('001', 'CUI', '" +
            F(2025, 2, 28) + "', 'USD', 'BCO2', 'USD1', 50)",
        Flujo("V3", F(2025, 3, 2), F(2025, 3, 2), 5, "USD", "BCO2", "USD1"),
        // Account 3: a settled flow and no opening.
        Flujo("V4", F(2025, 3, 2), F(2025, 3, 2), 7, "CLP", "BCO3", "CTA3"),
    };
    // A treasury movement is two statements: the movement and its account row.
    QStringList sentencias;
    for (const QString& f : filas) sentencias << f.split(QChar(1));
    Ejecuta(sentencias);
    p.dFecha_Desde = TFecha::Desde(2025, 3, 1);
    p.dFecha_Hasta = TFecha::Desde(2025, 3, 3);
    p.bConsolida = true;
  }
  static QString Tesoreria(const QString& folio, const QString& fecha, const QString& tipo, const QString& motivo,
                           const QString& moneda, const QString& banco, const QString& cuenta, double monto) {
    return "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, "
           "Cartera, Folio_Preimpreso, Motivo_Operacion, Moneda_Movimiento) VALUES ('001', 'MOVTES', '" +
           folio + "', '" + fecha + "', '" + tipo + "', 'CUI', 'P" + folio + "', '" + motivo + "', '" + moneda +
           "')\x01INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '" + folio + "', '" + banco + "', '" +
           cuenta + "', " + QString::number(monto) + ")";
  }
  static QString Flujo(const QString& folio, const QString& vcto, const QString& pago, double monto,
                       const QString& moneda, const QString& banco, const QString& cuenta) {
    const bool pagado = !pago.isEmpty();
    return "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, "
           "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
           "MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO) VALUES ('001', 'VCTO', "
           "501, 1, 1, 'COMPRA', '" +
           vcto + "', " + (pagado ? "'" + pago + "'" : QString("NULL")) + ", 1, 1, '" + folio + "', 'I', 'CUI', '" +
           moneda + "', " + QString::number(monto) + ", " + QString::number(pagado ? monto : 0) + ", '" + banco +
           "', '" + cuenta + "')";
  }
  // bank/account: balance | receivable | receivable settled | treasury, for a day; codes that
  // differ only in trailing blanks in their written order (the table's order of them is the run's).
  QString Saldos(int dia) {
    return Valor(
        "SELECT group_concat(x, ' ; ') FROM (SELECT BANCO || '/' || CTA_CTE || ': ' || SALDO || '|' || "
        "COALESCE(CUENTAS_POR_COBRAR, '-') || '|' || COALESCE(CUENTAS_POR_COBRAR_LIQ, '-') || '|' || "
        "COALESCE(MOV_TESORERIA, '-') AS x FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO = '" +
        F(2025, 3, dia) + "' ORDER BY BANCO COLLATE BINARY, CTA_CTE COLLATE BINARY)");
  }
  int Filas(const QString& tabla) { return Valor("SELECT COUNT(*) FROM " + tabla).toInt(); }

  void TearDown() override {
    dmAyuda_Custodios = nullptr;
    TPruebaBaseDatos::TearDown();
  }

  TdmAyuda_Custodios custodios;
  TProceso_Saldo_Caja proceso;
  TParametros_Saldo_Caja p;
};
