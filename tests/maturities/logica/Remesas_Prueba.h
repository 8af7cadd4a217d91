#pragma once
// Fixture of the remittance tests: the calculation book (BONO-A's five monthly coupons from
// 15/01/2025, UF values of the 14th/15th), the loan "M1" on purchase 503 of company "001" with
// the unpaid "VCTO" row of its second instalment, the folio counters of "REMESA", and helpers to
// write a file and read the remittance tables back in one line each.
#include <QFile>

#include "Carga_Remesas.h"
#include "Vencimientos_Prueba.h"

class TPruebaRemesas : public TPruebaCalculo {
 protected:
  void SetUp() override {
    TPruebaCalculo::SetUp();
    if (HasFatalFailure()) return;
    Ejecuta({
        "INSERT OR IGNORE INTO KX_SYS_PAIS VALUES ('CL', 'Chile', 'N')",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'REMESA', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('002', 'REMESA', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('002', 'VCTO', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
    });
    Planta_Prestamo("503", "M1");
    Planta_Fila("V2", F(2025, 2, 14), {}, 11, 0, 2, "503");
    carga.Carga_Cupones = calculo.Carga_Cupones;
    archivo = Carpeta() + "/remesa.csv";
    sEmpresa_Remesa_Actual.clear();
    sFolio_Remesa_Actual.clear();
  }

  // A purchase of BONO-A holding the loan, moved to another company when asked.
  void Planta_Prestamo(const QString& sFolio, const QString& sCodigo, const QString& sEmpresa = "001") {
    TTenencia_Prueba t;
    t.sFolio = sFolio;
    Planta(t);
    Ejecuta("INSERT INTO KX_TRA_OMD_DAT_BRAIZ VALUES ('001', 'COMPRA', " + sFolio + ", 1, '" + sCodigo +
            "', '11.111.111-1', 'Deudor " + sCodigo + "')");
    if (sEmpresa != "001")
      for (const char* tabla : {"KX_TRA_OMD", "KX_TRA_OMD_DET_RF", "KX_TRA_OMD_DAT_BRAIZ", "KX_RES_MERCADO"})
        Ejecuta(QString("UPDATE %1 SET Empresa = '%2' WHERE Folio_Interno = %3").arg(tabla, sEmpresa, sFolio));
  }

  void Escribe(const QStringList& lineas, const QString& sArchivo = {}) {
    QFile f(sArchivo.isEmpty() ? archivo : sArchivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lineas.join("\r\n").toLatin1());
  }
  TResultado_Carga_Remesas Carga(const QStringList& lineas) {
    Escribe(lineas);
    return carga.Carga(archivo);
  }
  // A line of loan M1 (or another) paid on 18/02/2025 with a cut-off in February.
  static QString Linea(const QString& sMontos, const QString& sCupon = "2", const QString& sCodigo = "M1",
                       const QString& sCorte = "14/02/2025", const QString& sPago = "18/02/2025") {
    return sCodigo + ";" + sCupon + ";" + sCorte + ";" + sPago + ";" + sMontos;
  }

  // module | error of every row of the error table, in order.
  QStringList Errores() {
    QStringList e;
    for (int i = 0; i < carga.T_Paradox.RecordCount(); ++i) {
      carga.T_Paradox.RecNo(i + 1);
      e << carga.T_Paradox.FieldByName("Modulo").AsString() + " | " + carga.T_Paradox.FieldByName("Error").AsString();
    }
    return e;
  }
  QStringList Filas_Texto(const QString& consulta) {
    const QString t = Valor("SELECT group_concat(x, ';') FROM (" + consulta + ")");
    return t.isEmpty() ? QStringList{} : t.split(';');
  }
  // company|folio|operation folio|coupon|payment date of every detail row.
  QStringList Detalle() {
    return Filas_Texto(
        "SELECT EMPRESA || '|' || FOLIO_INTERNO || '|' || CAST(FOLIO_INTERNO_OMD AS INT) || '|' || NUMERO_CUPON || "
        "'|' || substr(FECHA_PAGO, 1, 10) AS x FROM KX_TES_EGRING_REMESAS_DET ORDER BY rowid");
  }
  // concept|UM|MC|remittance folio of the concept rows, by concept and amount.
  QStringList Conceptos() {
    return Filas_Texto(
        "SELECT CONCEPTO_MOVIMIENTO || '|' || MONTO_UM || '|' || MONTO_MC || '|' || FOLIO_REMESA AS x FROM "
        "KX_TES_EGRING_ADICIONALES ORDER BY CONCEPTO_MOVIMIENTO, MONTO_UM, rowid");
  }
  // bank/account|UM paid|MC paid|payment date|currency of the paid MC|writer of the flow with the folio.
  QString Pago(const QString& sFolio) {
    return Valor(
        "SELECT COALESCE(CODIGO_BANCO, '') || '/' || COALESCE(CUENTA_BANCO, '') || '|' || MONTO_UM_PAGADO || '|' || "
        "MONTO_MC_PAGADO || '|' || COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || COALESCE(MONEDA_MC_PAGADO, "
        "'NULL') || '|' || COALESCE(ORIGEN_PAGO, 'NULL') FROM KX_TES_EGRING WHERE FOLIO_INTERNO = '" +
        sFolio + "'");
  }
  // paid mark|UM|MC of every detail row: what each line put on its instalment.
  QStringList Pagos_Detalle() {
    return Filas_Texto(
        "SELECT PAGA_DIVIDENDO || '|' || COALESCE(MONTO_UM_PAGADO, 'NULL') || '|' || COALESCE(MONTO_MC_PAGADO, "
        "'NULL') AS x FROM KX_TES_EGRING_REMESAS_DET ORDER BY rowid");
  }
  QStringList Cabeceras() {
    return Filas_Texto(
        "SELECT EMPRESA || '|' || TRANSACCION || '|' || FOLIO_INTERNO AS x FROM KX_TES_EGRING_REMESAS ORDER BY "
        "rowid");
  }

  TCarga_Remesas carga;
  QString archivo;
};
