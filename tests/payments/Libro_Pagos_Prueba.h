/*
 * Gives each test a filled database, lets it run the book computation and reads the resulting book
 * back as text. SetUp points the global modules at instances the fixture owns and inserts the base
 * rows; a test then plants operations, takes the parameters, installs the coupon callback and
 * compares the lines read from KX_TES_PAGOS. The coupon list and the log of loaded rows are shared
 * between test and callback, so a test can change the first before a run and check the second
 * after it.
 */
#pragma once
// Fixture of the payments book tests: a portfolio in CLP, UF values on the coupon dates, the
// implications of the transactions used, one series bond ("BONO-A") and a planter of
// operations; the coupons come from a two-coupon schedule handed to the computation in place
// of the valuation engine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "Calculo_Libro_Pagos.h"
#include "DM_Carteras.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"

// Left as it is, this is a one-item purchase in CUI, dated and paid on 10 February and so inside
// the period of Parametros. The folio has no default and must be set to digits, because Planta
// also writes it into the SQL without quotes.
struct TOperacion_Libro {
  QString sTransaccion = QStringLiteral("C");
  QString sFolio;
  int iItems = 1;
  TFecha dPago = TFecha::Desde(2025, 2, 10);
  TFecha dOperacion = TFecha::Desde(2025, 2, 10);
  TFecha dVcto_Pacto;  // repos
  double fNominal = 1000;
  QString sCartera = QStringLiteral("CUI");
  QString sMotivo, sObservacion;
  // A sale's purchase: transaction, folio and item.
  QString sTransaccion_Rel, sFolio_Rel;
  QString sCarteras_Items;  // per item, comma-separated; the operation's otherwise
};

class TPruebaLibro : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal assertion in the base SetUp leaves just that function, so it has to be checked here
    // before anything is inserted.
    if (HasFatalFailure()) return;
    modulos_ = std::make_shared<TModulos>();
    dmIdentidad_Direccion = &modulos_->identidad;
    dmCarteras = &modulos_->carteras;
    dmComunInversiones = &modulos_->inversiones;
    sempresa_usuario = QStringLiteral("001");
    // PC, CRVNC and VRCNC take two rows each: a transaction can be a purchase or sale and a PACTO
    // at once, while C and V have a single implication.
    Ejecuta({
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('C', 'COMPRA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('V', 'VENTA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('PC', 'COMPRA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('PC', 'PACTO')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CRVNC', 'COMPRA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CRVNC', 'PACTO')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VRCNC', 'VENTA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VRCNC', 'PACTO')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'BONOS')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
        "Fecha_Emision, FECHA_VENCIMIENTO) VALUES ('BONO-A', 'EMI1', 'BONO', 'A', '2020-01-15 00:00:00.000', "
        "'2030-01-15 00:00:00.000')",
        "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
        "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR) VALUES ('EMI1', 'BONO', 'A', '2020-01-01 00:00:00.000', 5, "
        "'UF', 'F', 'TPAR')",
    });
    for (const char* c : {"CUI", "CUJ", "CUK"})
      Ejecuta(QStringLiteral("INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) "
                             "VALUES ('001', '%1', 'CARTERA', 'CLP')")
                  .arg(QLatin1String(c)));
    // The two UF values match the coupons of 15 February and 15 March below. No value is planted
    // for the January and May coupons, so a test that brings another date into play has to add its
    // own.
    Valor_UF(TFecha::Desde(2025, 2, 15), 38000);
    Valor_UF(TFecha::Desde(2025, 3, 15), 38100);
    // Coupons before, inside (two) and after the period of February to April 2025.
    cupones = {{TFecha::Desde(2025, 1, 15), 1, 10},
               {TFecha::Desde(2025, 2, 15), 1, 10},
               {TFecha::Desde(2025, 3, 15), 1, 10},
               {TFecha::Desde(2025, 5, 15), 1, 10}};
  }
  // The globals are cleared before their owner is released, so none is left pointing at a
  // destroyed module.
  void TearDown() override {
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    dmComunInversiones = nullptr;
    modulos_.reset();
    TPruebaBaseDatos::TearDown();
  }

  // QString::number keeps six significant digits here: 38100 goes in exactly, but 38123.47 would
  // be stored as 38123.5.
  void Valor_UF(TFecha d, double v) {
    Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + d.Texto_Almacen() + "', 'UF', 'BC', 'CLP', " +
            QString::number(v) + ", NULL)");
  }

  // The quotes come with the date, so that a null date can become a bare NULL; the date
  // placeholders in Planta therefore have none of their own.
  static QString T(TFecha d) { return d.Es_Nula() ? QStringLiteral("NULL") : "'" + d.Texto_Almacen() + "'"; }

  // Inserts the header and then items numbered from 1. The amounts are fixed and differ between
  // the two levels: two items add up to 51 UM and 1940000 MC, against 50 and 1900000 agreed in the
  // header, so a result shows which level it was taken from.
  void Planta(const TOperacion_Libro& o) {
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, "
                           "Contraparte, Moneda_Operacion, Fecha_Vcto_Pacto, Folio_Preimpreso, Fecha_De_Pago, Motivo, "
                           "Observacion, Tipo_Documento, Valor_Pactado_UM, Valor_Pactado_MC, Valor_Invertido_MC) "
                           "VALUES ('001', '%1', %2, '%3', %4, 'BCH', 'CLP', %5, '%2', %6, '%7', '%8', 'FACTURA', 50, "
                           "1900000, 999)")
                .arg(o.sTransaccion, o.sFolio, o.sCartera, T(o.dOperacion), T(o.dVcto_Pacto), T(o.dPago), o.sMotivo,
                     o.sObservacion));
    const QStringList carteras = o.sCarteras_Items.split(',', Qt::SkipEmptyParts);
    for (int i = 1; i <= o.iItems; ++i) {
      // With "CUI,CUJ" and three items, items 1 and 2 take CUI and CUJ and item 3 falls back to
      // the operation's portfolio. Empty entries are dropped, so they can't be used to skip an
      // item.
      const QString cartera = carteras.size() >= i ? carteras[i - 1] : o.sCartera;
      // The related folio decides whether there is a link, and the link goes to item 1 of the
      // purchase for all items of the sale.
      const QString rel = o.sFolio_Rel.isEmpty() ? QStringLiteral("NULL, NULL, NULL")
                                                 : "'" + o.sTransaccion_Rel + "', " + o.sFolio_Rel + ", 1";
      Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                             "Nemotecnico, Valor_Nominal, Emisor, Instrumento, Serie, Moneda_Instrum, Tipo_Nominales, "
                             "Tipo_Instrum, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel, Valor_Invertido_UM, "
                             "Valor_Invertido_MC) VALUES ('001', '%1', %2, %3, '%4', 'BONO-A', %5, 'EMI1', 'BONO', "
                             "'A', 'UF', 'F', 'S', %6, 25.5, 970000)")
                  .arg(o.sTransaccion, o.sFolio, QString::number(i), cartera, QString::number(o.fNominal), rel));
    }
  }

  TParametros_Libro Parametros() const {
    TParametros_Libro p;
    p.dFecha_Inicial = TFecha::Desde(2025, 2, 1);
    p.dFecha_Final = TFecha::Desde(2025, 4, 30);
    p.sCartera = QStringLiteral("CUI");
    p.bCompras = p.bVentas = p.bVencimientos = true;
    return p;
  }

  // The fake coupon table, counted per row loaded.
  void Usa_Cupones(TCalculo_Libro_Pagos& c) {
    // The callback reads the list when it is called, so coupons changed after this point still
    // count. It ignores both dates and also returns coupons outside the period. It captures the
    // fixture, which must outlive its use.
    c.Carga_Cupones = [this](const TFila_Libro& f, TFecha, TFecha, TReg_descriptor& d, TArray_Mem_Desarr& a,
                             int& iUltimo, QString&, QString&) {
      cargadas << f.Transaccion + "/" + f.Folio_Interno;
      d.BASE_CONVERSION = 100;
      // Coupons are counted from 1: element 0 stays blank and the last index equals the number of
      // coupons, 4 with the default list.
      a.assign(cupones.size() + 1, {});
      for (size_t i = 0; i < cupones.size(); ++i) {
        a[i + 1].Fecha_Vcto = cupones[i].dFecha;
        a[i + 1].Interes = cupones[i].fInteres;
        a[i + 1].Amortizacion = cupones[i].fAmortizacion;
      }
      iUltimo = static_cast<int>(cupones.size());
      return true;
    };
  }

  // kind|transaction|folio|item|code|date|operation type|movement|unit|UM|MC of every row.
  QStringList Libro(const QString& sCondicion = QStringLiteral("1 = 1")) {
    // In SQLite, joining a NULL makes the whole text NULL and group_concat skips it, hence the
    // COALESCE on columns that may be empty. The cast prints the item as 1 rather than 1.0.
    const QString t = Valor(
        "SELECT group_concat(x, ';') FROM (SELECT Tipo_Transaccion || '|' || Transaccion || '|' || Folio_Interno || "
        "'|' || CAST(Item_Omd AS INT) || '|' || COALESCE(Nemotecnico, '') || '|' || substr(Fecha_pago, 1, 10) || "
        "'|' || COALESCE(tipo_operacion, '') || '|' || COALESCE(Tipo_Movimiento, '') || '|' || Moneda_instrum || "
        "'|' || valor_um || '|' || valor_mc AS x FROM KX_TES_PAGOS WHERE " +
        sCondicion + " ORDER BY Tipo_Transaccion, Transaccion, Folio_Interno, Fecha_pago, Item_Omd)");
    // Splitting an empty text would give a list with one empty string, not an empty list.
    return t.isEmpty() ? QStringList() : t.split(';');
  }

  struct TCupon {
    TFecha dFecha;
    double fInteres, fAmortizacion;
  };
  std::vector<TCupon> cupones;
  QStringList cargadas;

 private:
  struct TModulos {
    TdmIdentidad_Direccion identidad;
    TdmCarteras carteras;
    TdmComunInversiones inversiones;
  };
  std::shared_ptr<TModulos> modulos_;
};
