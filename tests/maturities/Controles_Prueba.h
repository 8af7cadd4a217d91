/*
 * Plants cash-flow rows for control-report tests on top of the base test database. SetUp adds the
 * instruments and their codes first; a test then describes a row, changing just the fields that
 * matter to it, and hands it to Planta for the insert. Cobrada ends in Planta too, after copying
 * the due amounts into the paid ones.
 */
#pragma once
// Fixture of the control-report tests: instrument codes of two issuers and a helper that plants
// one "VCTO" inflow of KX_TES_EGRING per call, with the due and paid amounts it is given.
#include <QString>
#include <QStringList>

#include "Base_Datos_Prueba.h"
#include "Fecha.h"

struct TFila_Egring {
  QString sNemotecnico = QStringLiteral("MH-1");
  int iCupon = 1;
  TFecha dFecha_Mov = TFecha::Desde(2024, 3, 1);
  TFecha dFecha_Pago;  // zero: NULL
  double fMonto_UM = 100, fPagado_UM = 0;
  double fMonto_MC = 3700000, fPagado_MC = 0;
  double fFolio_Omd = 501;
  int iItem = 1;
  QString sCartera = QStringLiteral("CUI");
  QString sTipo = QStringLiteral("I");
  QString sMoneda = QStringLiteral("CLP");
  bool bPago_Fecha_Nula = false;  // the payment date stored as the zero date, not NULL
};

class TPruebaControles : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so without this check
    // the inserts would run on a database that did not start.
    if (HasFatalFailure()) return;
    Ejecuta({
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('MHE', 'MUTUOS HIPOTECARIOS')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'BONOS')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) VALUES "
        "('MH-1', 'BEST', 'MHE', 'A')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) VALUES "
        "('MH-2', 'BEST', 'MHE', 'B')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) VALUES "
        "('OH-1', 'O''H', 'BONO', 'A')",
    });
  }

  // Each call inserts a new row, even for the same description, because the folio moves on every
  // time.
  void Planta(const TFila_Egring& f) {
    // Static, so the count goes on from test to test within one process: the first row gets 9001,
    // and a test should not expect a fixed folio.
    static int folio = 9000;
    // The zero-date flag is looked at first and wins over dFecha_Pago; without it a zero date
    // becomes NULL.
    const QString pago = f.bPago_Fecha_Nula        ? "'" + TFecha().Texto_Almacen() + "'"
                         : f.dFecha_Pago.Es_Nula() ? QStringLiteral("NULL")
                                                   : "'" + f.dFecha_Pago.Texto_Almacen() + "'";
    // Amounts are printed with six significant digits, so 3700000 goes in as 3.7e+06 without loss;
    // the OMD folio is printed in full as a whole number.
    Ejecuta(QStringLiteral(
                "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                "MONEDA_CARTERA, FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, "
                "MONTO_MC_PAGADO, FECHA_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO) "
                "VALUES ('001', 'VCTO', '%1', '%2', '%3', '%4', '%5', %6, %7, %8, %9, %10, 'COMPRA', %11, %12, %13, "
                "'%14')")
                .arg(QString::number(++folio), f.sTipo, f.sCartera, f.sMoneda, f.dFecha_Mov.Texto_Almacen(),
                     QString::number(f.fMonto_UM), QString::number(f.fMonto_MC), QString::number(f.fPagado_UM),
                     QString::number(f.fPagado_MC), pago, QString::number(f.fFolio_Omd, 'f', 0),
                     QString::number(f.iItem), QString::number(f.iCupon), f.sNemotecnico));
  }
  // A collected instalment: paid in full on the given date.
  void Cobrada(TFila_Egring f, TFecha dPago) {
    // The row is a copy, so the caller can plant its own description again as unpaid.
    f.dFecha_Pago = dPago;
    f.fPagado_UM = f.fMonto_UM;
    f.fPagado_MC = f.fMonto_MC;
    Planta(f);
  }
};
