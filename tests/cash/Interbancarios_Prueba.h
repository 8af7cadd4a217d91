#pragma once
// Fixture of the inter-bank and commitment tests: the movement fixture's two companies and
// portfolios, plus the "INTER" and "COMP" folio counters of both, a second portfolio of "001",
// three bank accounts ("001": BCH CLP and USD, BST CLP; "002": BCH CLP) and the inter-bank
// rights of the profile.
#include <QDir>

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Movimientos_Prueba.h"

class TPruebaInterbancarios : public TPruebaMovimientos {
 protected:
  void SetUp() override {
    TPruebaMovimientos::SetUp();
    if (HasFatalFailure()) return;
    const QString d = F(2000, 1, 1);
    Ejecuta({
        "INSERT INTO KX_SYS_TRANSACCION VALUES ('INTER', 'TES', 'TE', 'Movimientos Interbancarios')",
        "INSERT INTO KX_SYS_TRANSACCION VALUES ('COMP', 'TES', 'TE', 'Compromisos')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera)"
        " VALUES ('001', 'RT', 'RENTA', 'CLP')",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'INTER', 'I', ' ', '" + d + "', NULL, 10, NULL)",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('002', 'INTER', 'I', ' ', '" + d + "', NULL, 500, NULL)",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'COMP', 'I', ' ', '" + d + "', NULL, 20, NULL)",
        "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Razon_Social_Pat) VALUES ('BCH', 'BANCO DE CHILE')",
        "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Razon_Social_Pat) VALUES ('BST', 'BANCO SANTANDER')",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda)"
        " VALUES ('001', 'BCO', 'BCH', 'CH-CLP', '" +
            d + "', 'CLP')",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda)"
        " VALUES ('001', 'BCO', 'BCH', 'CH-USD', '" +
            d + "', 'USD')",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda)"
        " VALUES ('001', 'BCO', 'BST', 'ST-CLP', '" +
            d + "', 'CLP')",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda)"
        " VALUES ('002', 'BCO', 'BCH', 'OTRA-CLP', '" +
            d + "', 'CLP')",
        "INSERT INTO KX_SYS_PERFIL_OPC VALUES ('ADM', 'ZEV_TE_06_01', 'S', 'S', 'S', 'S')",
    });
    sempresa_usuario = QStringLiteral("001");
    sperfil_usuario = QStringLiteral("ADM");
  }

  // A close of the treasury process of the company on the date.
  void Cierre(const QString& sFecha, const QString& sEmpresa = QStringLiteral("001")) {
    Ejecuta("INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) VALUES ('" +
            sEmpresa + "', NULL, 'TESORE', NULL, '" + sFecha + "', 'VIGENTE')");
  }
  qint64 Folio_Actual(const QString& sTransaccion, const QString& sEmpresa = QStringLiteral("001")) {
    return Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Codigo_Identidad = '" + sEmpresa +
                 "' AND Codigo_Transaccion = '" + sTransaccion + "'")
        .toLongLong();
  }
  // The rows of a query, their columns joined by "|", in order.
  QStringList Filas_Texto(const QString& sSelect) {
    TQuery q;
    q.SQL.Add(sSelect);
    q.Open();
    QStringList filas;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList c;
      for (int i = 0; i < q.FieldCount(); ++i) c << q.Valor(q.RecNo() - 1, i).toString();
      filas << c.join(QLatin1Char('|'));
    }
    q.Close();
    return filas;
  }
};
