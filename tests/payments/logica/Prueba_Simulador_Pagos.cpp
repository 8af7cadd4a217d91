// A seeded simulator of what users do to the flows' payments: a book of flows drawn from the seed
// (kinds, units, currencies, portfolios, due dates, flows paid in part or paid already with and
// without an account, sibling coupons and items of one operation), and random sequences of the
// actions of the payments and settlement screens and their dialogs, with other copies paying,
// settling, annulling and purging work rows between them, and of the other writers: the remittance
// load and its annulment, both dividend loads (zero-date lines among them), the maturity rewrite
// and the treasury close. After every save, load and annulment an oracle written from the planted
// rows and the day's rates alone checks the whole book, and the readers (the cash balance of every
// account in its own currency, the payment-difference report, the payments totals):
// - a flow paid by a program holds its paid MC in the currency of its account (the UM's, or the
//   flow's without "MOVTO_CAJA" where no account decides) at its payment date's rate, rounded to
//   that currency, or the figure the user typed for that account and date;
// - a save writes only the rows it was given, each as the screen showed it, and every row that
//   nobody else touched since its selection and whose amounts hold; "Grabación Finalizada" is
//   true of what was stored;
// - a live settlement link names one flow, which holds the settlement's payment; no flow is paid
//   by two settlements; an annulment unpays exactly its settlement's flows; the other flows, and
//   the other company's, never change;
// - a refusal where every input holds (the account exists and has a currency, the day has a rate,
//   nobody changed the flow since it was read, no close covers the day) fails the step, and no
//   write dates a payment on or before the treasury close.
// The seed is printed; TESORERIA_SEMILLA replays one seed alone and TESORERIA_SEMILLAS runs more.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "Anulacion.h"
#include "Anulacion_Remesas.h"
#include "Busqueda.h"
#include "Calculo_Vencimientos.h"
#include "Carga_Dividendo_Fecha.h"
#include "Carga_Dividendos_Auto.h"
#include "Carga_Remesas.h"
#include "Cierre_Contable.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Diferencia_Dividendo.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"
#include "Saldo_Caja.h"
#include "Tabla_Memoria.h"

namespace {

const QString kCLP = QStringLiteral("CLP"), kUF = QStringLiteral("UF"), kUSD = QStringLiteral("USD");
const QString kTitulo_Liq = QStringLiteral("Mantenedor de Liquidaciones");

// ---------------------------------------------------------------------------------------------
// The market: a rate on business days only (the weekends of March 2025 have none), each day its own.

bool Con_Tasa(TFecha d) { return d.A_QDate().dayOfWeek() <= 5; }

double Tasa(const QString& m, TFecha d) {
  const QDate q = d.A_QDate();
  const int k = q.day() + 3 * q.month();
  if (m == kUF) return 38000 + 10.37 * k;
  if (m == kUSD) return 900 + 1.13 * k;
  return 1;
}

int Decimales(const QString& m) { return m == kCLP ? 0 : m == kUF ? 4 : 2; }

double Redondea(double v, int d) {
  const double f = std::pow(10.0, d);
  return std::round(v * f) / f;
}

// Through pesos, as the desk converts; false on a day without a rate.
bool Convierte(double v, const QString& de, const QString& a, TFecha d, double& r) {
  if (de == a) {
    r = v;
    return true;
  }
  if (!Con_Tasa(d)) return false;
  r = v * Tasa(de, d) / Tasa(a, d);
  return true;
}

TFecha Dia(int d) { return TFecha::Desde(2025, 3, d); }

struct TCuenta_Libro {
  QString sBanco, sCuenta, sMoneda;
};
// Both banks hold accounts of the same numbers; "CTA-MIX" is in pesos at one and in dollars at the
// other, so that a change of the bank alone changes the currency.
const std::vector<TCuenta_Libro>& Cuentas() {
  static const std::vector<TCuenta_Libro> c{{"BANCO1", "CTA-CLP", kCLP}, {"BANCO1", "CTA-USD", kUSD},
                                            {"BANCO2", "CTA-CLP", kCLP}, {"BANCO2", "CTA-USD", kUSD},
                                            {"BANCO1", "CTA-MIX", kCLP}, {"BANCO2", "CTA-MIX", kUSD}};
  return c;
}
QString Moneda_De_Cuenta(const QString& b, const QString& c) {
  for (const TCuenta_Libro& x : Cuentas())
    if (x.sBanco == b.trimmed() && x.sCuenta == c.trimmed()) return x.sMoneda;
  return {};
}

// ---------------------------------------------------------------------------------------------
// The book.

struct TDef {
  QString sEmpresa, sCartera, sTransaccion, sFolio, sTipo, sMoneda_MC;
  QString sUnidad;  // the unit its rows show its UM in
  double fUM = 0, fMC = 0;
  TFecha dVence;
  QString sNemotecnico, sTransaccion_Omd;
  int iFolio_Omd = 0, iItem = 0, iCupon = 0;
  // As planted.
  QString sPago;  // "NULL" or the stored date text
  double fPagado_UM = 0, fPagado_MC = 0;
  QString sBanco, sCuenta;
  QString sMoneda_Pagado;  // the currency the planted MC is in (as the upgrade records it)

  QString Clave() const {
    return sEmpresa + "|" + sCartera + "|" + sTransaccion + "|" + sFolio + "|" + sTipo + "|" + sMoneda_MC + "|" +
           QString::number(iItem) + "|" + QString::number(iCupon) + "|" + dVence.Texto_Almacen().left(10) + "|" +
           (sTransaccion == QLatin1String("DIVIDENDO") ? sNemotecnico : QString());
  }
};

QString Clave_De(const QString& e, const QString& c, const QString& t, const QString& f, const QString& tipo,
                 const QString& m, int item, int cupon, TFecha vence, const QString& nemo) {
  return e.trimmed() + "|" + c.trimmed() + "|" + t.trimmed() + "|" + f.trimmed() + "|" + tipo.trimmed() + "|" +
         m.trimmed() + "|" + QString::number(item) + "|" + QString::number(cupon) + "|" +
         vence.Texto_Almacen().left(10) + "|" +
         (t.trimmed() == QLatin1String("DIVIDENDO") ? nemo.trimmed() : QString());
}
QString Clave_De(const TFila_Pago& f) {
  return Clave_De(f.sEmpresa, f.sCartera, f.sTransaccion, f.sFolio_Interno, f.sTipo_Movimiento, f.sMoneda_Cartera,
                  f.iFlujo_Item_Omd, f.iFlujo_Nro_Cupon, f.dFecha_Mov, f.sNemotecnico);
}
QString Clave_De(const TClave_Flujo& k) {
  return Clave_De(k.sEmpresa, k.sCartera, k.sTransaccion, k.sFolio_Interno, k.sTipo_Movimiento, k.sMoneda_Cartera,
                  k.iItem_Omd, k.iNro_Cupon, k.dFecha_Mov, k.sNemotecnico);
}

// What a flow holds of its payment, as the program compares it: the payment date to the
// millisecond and the amounts as stored (a save that requires what it read tells them apart).
struct TEstado {
  QString sFecha;  // "NULL" or the stored text
  double fUM = 0, fMC = 0;
  QString sBanco, sCuenta;
  // The currency of the paid MC and who wrote the payment, as stored ("" for NULL).
  QString sMoneda, sOrigen;
  QString Dia() const { return sFecha == QLatin1String("NULL") ? sFecha : sFecha.left(10); }
  // The payment's day without its time (the day whose rate converts it); paid only.
  TFecha Dia_Pago() const { return TFecha::Desde_Texto_Almacen(Dia() + " 00:00:00.000"); }
  bool Pagado() const { return fUM != 0 || fMC != 0; }
  bool operator==(const TEstado& o) const {
    return sFecha == o.sFecha && fUM == o.fUM && fMC == o.fMC && sBanco == o.sBanco && sCuenta == o.sCuenta;
  }
  std::string Texto() const {
    return (sFecha + " UM " + QString::number(fUM, 'g', 17) + " MC " + QString::number(fMC, 'g', 17) + " " + sBanco +
            "/" + sCuenta + (sMoneda.isEmpty() ? QString() : " en " + sMoneda) +
            (sOrigen.isEmpty() ? QString() : " (" + sOrigen + ")"))
        .toStdString();
  }
};

// What a save asks of a flow: the row's payment as the screen shows it.
TEstado Estado_De(TFecha dPago, double fUM, double fMC, const QString& sBanco, const QString& sCuenta) {
  TEstado e;
  e.sFecha = (!dPago.Es_Nula() && fUM != 0) ? dPago.Texto_Almacen() : QStringLiteral("NULL");
  e.fUM = fUM;
  e.fMC = fMC;
  e.sBanco = sBanco.trimmed();
  e.sCuenta = sCuenta.trimmed();
  return e;
}

// A figure typed for an account and a day (by the user, or given by a file: a remittance's or a
// dividend load's pesos), and the currency it is in.
struct TTecleado {
  double fMC;
  QString sBanco, sCuenta, sDia, sMoneda;
};

class SimuladorPagos : public TPruebaPagos, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    // The lookups the loads use.
    nemotecnicos_ = std::make_unique<TdmAyuda_Nemotecnicos>();
    inversiones_ = std::make_unique<TdmComunInversiones>();
    dmAyuda_Nemotecnicos = nemotecnicos_.get();
    dmComunInversiones = inversiones_.get();
    azar_.seed(GetParam());
    std::printf("[ semilla %u ]\n", GetParam());
    corridas_.push_back(GetParam());
    bMovto_ = azar_() % 2;
    Planta_Mercado();
    Planta_Libro();
    Planta_Prestamo();
    Planta_Liquidaciones_Anteriores();
    Planta_Caja();
    if (bMovto_) Planta_Bandera("MOVTO_CAJA");
    Descarga_Todas_Las_Tablas();
    // Scripted answers: every question Yes, every annulment reason given, every search on the
    // bank or account the step chose (cancelled when the list does not offer it).
    dialogos->Guion<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
      p.sCodigo_Motivo = "ERR";
      p.sObservacion = "SIMULADOR";
      return int(mrOk);
    });
    dialogos->Guion<TBusqueda>([this](TBusqueda& b) {
      bHallada_ = b.Nombre == QLatin1String("Search_Tipo")     ? b.Posiciona("Codigo_Identidad", sBanco_Buscado_)
                  : b.Nombre == QLatin1String("SearchRemesas") ? b.Posiciona("Folio_Interno", sRemesa_Buscada_)
                                                               : b.Posiciona("Nro_Cuenta", sCuenta_Buscada_);
      return bHallada_ ? int(mrOk) : int(mrCancel);
    });
    Instantanea();
    // The balances of the planted book, which a later close keeps for its days.
    Verifica_Saldo_Caja("apertura del libro");
  }

  void TearDown() override {
    if (HasFailure()) fallidas_.push_back(GetParam());
    dmAyuda_Nemotecnicos = nullptr;
    dmComunInversiones = nullptr;
    nemotecnicos_.reset();
    inversiones_.reset();
    TPruebaPagos::TearDown();
  }

  // ---- Planting.

  void Planta_Mercado() {
    Ejecuta({
        "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + F(2000, 1, 1) + "', 2, 'R')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('UF', '" + F(2000, 1, 1) + "', 4, 'R')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'RT', "
        "'CARTERA RT', 'CLP')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('002', 'CUI', "
        "'OTRA EMPRESA', 'CLP')",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'LIQTES', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) VALUES "
        "('ACC-A', '" +
            F(2000, 1, 1) + "', 'EMI3', 'ACC')",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) VALUES "
        "('ACC-U', '" +
            F(2000, 1, 1) + "', 'EMI3', 'ACC')",
    });
    for (int d = 1; d <= 31; ++d)
      if (Con_Tasa(Dia(d)))
        for (const QString& m : {kUF, kUSD})
          Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + Dia(d).Texto_Almacen() + "', '" + m + "', 'BC', 'CLP', " +
                  QString::number(Tasa(m, Dia(d)), 'f', 4) + ", NULL)");
    for (const TCuenta_Libro& c : Cuentas()) Planta_Cuenta(c.sBanco, c.sCuenta, c.sMoneda);
  }

  int Dia_Habil() {
    for (;;) {
      const int d = 3 + static_cast<int>(azar_() % 25);
      if (Con_Tasa(Dia(d))) return d;
    }
  }

  // The planted payment of a flow: most unpaid; some paid half at 15:30 of the due date without
  // an account; under "MOVTO_CAJA" some paid with an account, or without one in their UM's unit.
  void Pago_Inicial(TDef& f) {
    const int k = static_cast<int>(azar_() % 10);
    if (k < 6) return;
    if (k < 8 || !bMovto_) {
      f.sPago = f.dVence.Suma_Dias(15.5 / 24).Texto_Almacen();
      f.fPagado_UM = f.fUM / 2;
      f.fPagado_MC = Redondea(f.fMC / 2, Decimales(f.sMoneda_MC));
      f.sMoneda_Pagado = f.sMoneda_MC;
      return;
    }
    f.sPago = f.dVence.Texto_Almacen();
    f.fPagado_UM = f.fUM;
    if (k == 8) {
      const TCuenta_Libro& c = Cuentas()[azar_() % Cuentas().size()];
      f.sBanco = c.sBanco;
      f.sCuenta = c.sCuenta;
      double v = 0;
      Convierte(f.fUM, f.sUnidad, c.sMoneda, f.dVence, v);
      f.fPagado_MC = Redondea(v, Decimales(c.sMoneda));
      f.sMoneda_Pagado = c.sMoneda;
    } else {
      f.fPagado_MC = f.fUM;  // without an account: in the UM's unit
      f.sMoneda_Pagado = f.sUnidad;
    }
  }

  void Planta(TDef f) {
    Pago_Inicial(f);
    auto txt = [](const QString& s) { return s.isEmpty() ? QStringLiteral("NULL") : "'" + s + "'"; };
    Ejecuta(QStringLiteral(
                "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
                "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_PAGO, "
                "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO, MONEDA_CARTERA, CODIGO_BANCO, "
                "CUENTA_BANCO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONEDA_MC_PAGADO, "
                "ORIGEN_PAGO) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', %7, %8, %9, %10, %11, %12, %13, %14, %15, "
                "%16, '%17', %18, %19, 0, 0, 0, 0, %20, %21)")
                .arg(f.sEmpresa, f.sTransaccion, f.sFolio, f.sTipo, f.sCartera, f.dVence.Texto_Almacen(),
                     QString::number(f.fUM, 'f', 4), QString::number(f.fMC, 'f', 4),
                     QString::number(f.fPagado_UM, 'f', 4))
                .arg(QString::number(f.fPagado_MC, 'f', 4), f.sPago.isEmpty() ? "NULL" : "'" + f.sPago + "'",
                     txt(f.sTransaccion_Omd), f.iFolio_Omd ? QString::number(f.iFolio_Omd) : QStringLiteral("NULL"),
                     f.iItem ? QString::number(f.iItem) : QStringLiteral("NULL"),
                     f.iCupon ? QString::number(f.iCupon) : QStringLiteral("NULL"), txt(f.sNemotecnico), f.sMoneda_MC,
                     txt(f.sBanco))
                .arg(txt(f.sCuenta), txt(f.sMoneda_Pagado), f.sMoneda_Pagado.isEmpty() ? "NULL" : "'A'"));
    libro_.push_back(f);
  }

  void Operacion(const QString& sEmpresa, const QString& sTransaccion, int iFolio, const QString& sCartera) {
    // Origin and destination accounts in different currencies: swapping them shows.
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, "
                           "Moneda_Operacion, Moneda_Pacto, Banco_Origen, Cta_Banco_Origen, Banco_Destino, "
                           "Cta_Banco_Destino) VALUES ('%1', '%2', %3, '%4', 'CPARTE', 'CLP', 'CLP', 'BANCO1', "
                           "'CTA-USD', 'BANCO2', 'CTA-CLP')")
                .arg(sEmpresa, sTransaccion)
                .arg(iFolio)
                .arg(sCartera));
  }
  void Linea(const QString& sEmpresa, const QString& sTransaccion, int iFolio, int iItem, const QString& sTipo,
             const QString& sNemo, const QString& sUnidad, TFecha dTasa) {
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                           "Nemotecnico, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum, Tipo_Cambio) "
                           "VALUES ('%1', '%2', %3, %4, 'CUI', '%5', '%6', 'EMI1', 'DPF', '%5', '%7', %8)")
                .arg(sEmpresa, sTransaccion)
                .arg(iFolio)
                .arg(iItem)
                .arg(sNemo, sTipo, sUnidad, QString::number(Tasa(sUnidad, dTasa), 'f', 8)));
  }

  double MC_De(double fUM, const QString& sUnidad, const QString& sMoneda, TFecha d) {
    double v = 0;
    Convierte(fUM, sUnidad, sMoneda, d, v);
    return Redondea(v, Decimales(sMoneda));
  }

  void Planta_Libro() {
    for (const QString& sEmpresa : {QStringLiteral("001"), QStringLiteral("002")}) {
      // A deposit bought in CUI: two coupons of one item (siblings in coupon and due date) and the
      // first coupon of a second item (a sibling in item), all under one folio.
      const QString sUnidad = azar_() % 2 ? kUF : kUSD;
      Operacion(sEmpresa, "COMPRA", 801, "CUI");
      Linea(sEmpresa, "COMPRA", 801, 1, "D", "DPF-1", sUnidad, Dia(3));
      Linea(sEmpresa, "COMPRA", 801, 2, "D", "DPF-2", sUnidad, Dia(3));
      // And a flow that differs from the second item's only in its due date.
      const TFecha d1 = Dia(Dia_Habil()), d2 = Dia(Dia_Habil());
      TFecha d3 = Dia(Dia_Habil());
      while (d3 == d1) d3 = Dia(Dia_Habil());
      for (const auto& [iItem, iCupon, d] :
           {std::tuple{1, 1, d1}, std::tuple{1, 2, d2}, std::tuple{2, 1, d1}, std::tuple{2, 1, d3}}) {
        TDef f{.sEmpresa = sEmpresa,
               .sCartera = "CUI",
               .sTransaccion = "VCTO",
               .sFolio = "V801",
               .sTipo = "I",
               .sMoneda_MC = kCLP,
               .sUnidad = sUnidad};
        f.fUM = 100 + 7 * iItem + 3 * iCupon;
        f.dVence = d;
        f.fMC = MC_De(f.fUM, sUnidad, kCLP, d);
        f.sNemotecnico = iItem == 1 ? "DPF-1" : "DPF-2";
        f.sTransaccion_Omd = "COMPRA";
        f.iFolio_Omd = 801;
        f.iItem = iItem;
        f.iCupon = iCupon;
        Planta(f);
      }
      // A purchase and a sale with their own lines in UF (the line's rate is the due date's).
      for (const auto& [sTransaccion, iFolio, sTipo] :
           {std::tuple{QStringLiteral("COMPRA"), 803, QStringLiteral("E")},
            std::tuple{QStringLiteral("VENTA"), 804, QStringLiteral("I")}}) {
        const TFecha d = Dia(Dia_Habil());
        Operacion(sEmpresa, sTransaccion, iFolio, "CUI");
        Linea(sEmpresa, sTransaccion, iFolio, 1, "S", "LH-" + QString::number(iFolio), kUF, d);
        TDef f{.sEmpresa = sEmpresa,
               .sCartera = "CUI",
               .sTransaccion = sTransaccion,
               .sFolio = QString::number(iFolio),
               .sTipo = sTipo,
               .sMoneda_MC = kCLP,
               .sUnidad = kUF};
        f.fUM = 50 + iFolio % 7;
        f.dVence = d;
        f.fMC = MC_De(f.fUM, kUF, kCLP, d);
        f.sNemotecnico = "LH-" + QString::number(iFolio);
        f.sTransaccion_Omd = sTransaccion;
        f.iFolio_Omd = iFolio;
        f.iItem = 1;
        Planta(f);
      }
      // One dividend of one share held by two portfolios, and a dividend in dollars.
      for (const auto& [sCartera, sFolio, sNemo, sMoneda] :
           {std::tuple{QStringLiteral("CUI"), QStringLiteral("D900"), QStringLiteral("ACC-A"), kCLP},
            std::tuple{QStringLiteral("RT"), QStringLiteral("D900"), QStringLiteral("ACC-A"), kCLP},
            std::tuple{QStringLiteral("CUI"), QStringLiteral("D901"), QStringLiteral("ACC-U"), kUSD}}) {
        if (sEmpresa == QLatin1String("002") && sCartera == QLatin1String("RT")) continue;
        TDef f{.sEmpresa = sEmpresa,
               .sCartera = sCartera,
               .sTransaccion = "DIVIDENDO",
               .sFolio = sFolio,
               .sTipo = "I",
               .sMoneda_MC = sMoneda,
               .sUnidad = sMoneda};
        f.fUM = sMoneda == kCLP ? 250000 + 1000 * (azar_() % 9) : 500 + 0.25 * (azar_() % 9);
        f.fMC = f.fUM;
        f.dVence = Dia(Dia_Habil());
        f.sNemotecnico = sNemo;
        Planta(f);
        Ejecuta(QStringLiteral("INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, "
                               "Moneda) VALUES ('%1', '%2', '%3', '%4', '%5')")
                    .arg(sEmpresa, sCartera, sNemo, sFolio, sMoneda));
      }
    }
  }

  // A mortgage loan bought by company "001" (COMPRA 805, code "M805", four monthly instalments
  // of MUT-5 due in March): its operation, series, fixed development table and the "VCTO" rows of
  // the first three instalments; the fourth only a remittance or a maturity rewrite writes. The
  // folio counters of remittances and maturities.
  void Planta_Prestamo() {
    const QString vig = F(2020, 1, 1);
    for (int n = 1; n <= 4; ++n) cupones_805_.push_back({Dia(Dia_Habil()), 1.5, 10, 100 - 10.0 * n});
    Operacion("001", "COMPRA", 805, "CUI");
    Ejecuta({
        "UPDATE KX_TRA_OMD SET Fecha_Operacion = '" + F(2024, 1, 10) +
            "', Folio_Preimpreso = 'P805' WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno = 805",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, "
        "Moneda_Pacto, Fecha_Vencimiento) VALUES ('001', 'COMPRA', 805, 1, 'CUI', 'MUT-5', 1000, 'S', 'EMI5', 'MUT', "
        "'A', 5, 'UF', 'F', 'CLP', '" +
            F(2030, 1, 15) + "')",
        "INSERT INTO KX_TRA_OMD_DAT_BRAIZ VALUES ('001', 'COMPRA', 805, 1, 'M805', '11.111.111-1', 'Deudor M805')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('MUT', 'MUTUOS')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
        "Fecha_Emision, FECHA_VENCIMIENTO) VALUES ('MUT-5', 'EMI5', 'MUT', 'A', '" +
            F(2020, 1, 15) + "', '" + F(2030, 1, 15) + "')",
        "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
        "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR, NRO_CUPONES, TIPO_AMORTIZAC) VALUES ('EMI5', 'MUT', 'A', '" +
            vig + "', 5, 'UF', 'F', 'TPAR', 4, 'B')",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'REMESA', 'I', ' ', '" + vig + "', NULL, 1, NULL)",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '" + vig + "', NULL, 1, NULL)",
    });
    for (int n = 1; n <= 4; ++n) {
      const TCupon_805& c = cupones_805_[n - 1];
      Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESARR VALUES ('EMI5', 'MUT', 'A', '%1', %2, %3, %4, %5)")
                  .arg(vig)
                  .arg(n)
                  .arg(c.fInteres)
                  .arg(c.fAmortizacion)
                  .arg(c.fSaldo));
      if (n == 4) continue;
      TDef f{.sEmpresa = "001",
             .sCartera = "CUI",
             .sTransaccion = "VCTO",
             .sFolio = "V805",
             .sTipo = "I",
             .sMoneda_MC = kCLP,
             .sUnidad = kUF};
      f.fUM = (c.fInteres + c.fAmortizacion) * 10;
      f.dVence = c.dVence;
      f.fMC = MC_De(f.fUM, kUF, kCLP, c.dVence);
      f.sNemotecnico = "MUT-5";
      f.sTransaccion_Omd = "COMPRA";
      f.iFolio_Omd = 805;
      f.iItem = 1;
      f.iCupon = n;
      Planta(f);
    }
  }

  // The cash balance's run key selects company "001" in both portfolios; each account opens, in
  // each portfolio, with an "APERTURA" treasury movement of 28 February, every other one with its
  // bank code padded as a CHAR column keeps it (the same account as the flows' unpadded codes).
  void Planta_Caja() {
    iClave_Ejecucion = 7601;
    Ejecuta({"INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (7601, '001', 'CUI')",
             "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (7601, '001', 'RT')",
             "INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Descripcion) VALUES ('MOVTES', 'Movimiento "
             "Tesoreria')"});
    int n = 0;
    for (const QString& sCartera : {QStringLiteral("CUI"), QStringLiteral("RT")})
      for (const TCuenta_Libro& c : Cuentas()) {
        const QString sFolio = "A" + QString::number(++n);
        Ejecuta({QStringLiteral("INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, "
                                "Tipo_Movimiento, Cartera, Folio_Preimpreso, Motivo_Operacion, Moneda_Movimiento) "
                                "VALUES ('001', 'MOVTES', '%1', '%2', 'I', '%3', 'P%1', 'APERTURA', '%4')")
                     .arg(sFolio, F(2025, 2, 28), sCartera, c.sMoneda),
                 QStringLiteral("INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '%1', '%2', '%3', %4)")
                     .arg(sFolio, n % 2 ? c.sBanco + "    " : c.sBanco, c.sCuenta)
                     .arg(Apertura(c), 0, 'f', 2)});
      }
  }

  TDef* Def_Por(const QString& sEmpresa, const QString& sCartera, const QString& sTransaccion, const QString& sFolio) {
    for (TDef& f : libro_)
      if (f.sEmpresa == sEmpresa && f.sCartera == sCartera && f.sTransaccion == sTransaccion && f.sFolio == sFolio)
        return &f;
    return nullptr;
  }

  // Settlements of an older build, whose links name their flow by company, portfolio,
  // transaction, folio, movement type and a dividend's code: one over single flows (one of which
  // may hold another account since), one over the four coupons of a folio (that link names four
  // flows) and one whose second link names a flow that is no longer there.
  void Planta_Liquidaciones_Anteriores() {
    const TFecha d = Dia(28);
    const QString sHora = d.Suma_Dias(10.0 / 24).Texto_Almacen();
    auto paga = [&](const TDef& f, const TCuenta_Libro& x) {
      double v = 0;
      Convierte(f.fUM, f.sUnidad, x.sMoneda, d, v);
      Ejecuta(QStringLiteral("UPDATE KX_TES_EGRING SET FECHA_PAGO = '%1', MONTO_UM_PAGADO = %2, MONTO_MC_PAGADO = %3, "
                             "CODIGO_BANCO = '%4', CUENTA_BANCO = '%5', MONEDA_MC_PAGADO = '%6', ORIGEN_PAGO = 'A' "
                             "WHERE EMPRESA = '%7' AND CARTERA = '%8' AND TRANSACCION = '%9' AND FOLIO_INTERNO = '%10'")
                  .arg(d.Texto_Almacen(), QString::number(f.fUM, 'f', 4),
                       QString::number(Redondea(v, Decimales(x.sMoneda)), 'f', 4), x.sBanco, x.sCuenta, x.sMoneda,
                       f.sEmpresa, f.sCartera, f.sTransaccion)
                  .arg(f.sFolio));
    };
    auto liga = [&](const QString& sFolio, const QString& sCartera, const QString& sTransaccion,
                    const QString& sFolio_Flujo, const QString& sNemo, const QString& sTipo) {
      Ejecuta(QStringLiteral("INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, "
                             "TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, "
                             "FECHA_HORA) VALUES ('001', '%1', 'LIQTES', '%2', '%3', '%4', %5, '%6', '%7')")
                  .arg(sCartera, sFolio, sTransaccion, sFolio_Flujo,
                       sNemo.isEmpty() ? QStringLiteral("NULL") : "'" + sNemo + "'", sTipo, sHora));
    };
    const TCuenta_Libro& x = Cuenta_Al_Azar();
    const TCuenta_Libro& otra = Cuentas()[(&x - &Cuentas()[0] + 1 + azar_() % 3) % Cuentas().size()];
    const int iCambiada = static_cast<int>(azar_() % 6);  // 0 to 2: that flow holds another account
    int i = 0;
    for (TDef* f : {Def_Por("001", "CUI", "VENTA", "804"), Def_Por("001", "CUI", "DIVIDENDO", "D900"),
                    Def_Por("001", "CUI", "DIVIDENDO", "D901")}) {
      paga(*f, i++ == iCambiada ? otra : x);
      liga("9001", f->sCartera, f->sTransaccion, f->sFolio, f->sTransaccion == "DIVIDENDO" ? f->sNemotecnico : "",
           f->sTipo);
    }
    if (azar_() % 3 == 0) {
      for (TDef& f : libro_)
        if (f.sEmpresa == "001" && f.sFolio == "V801") paga(f, x);
      liga("9002", "CUI", "VCTO", "V801", "", "I");
    }
    if (azar_() % 3 == 0) {
      const TDef* f = Def_Por("001", "RT", "DIVIDENDO", "D900");
      paga(*f, x);
      liga("9003", "RT", "DIVIDENDO", "D900", f->sNemotecnico, "I");
      liga("9003", "RT", "VCTO", "V999", "", "I");
    }
  }

  const TDef* Def(const QString& k) const {
    for (const TDef& f : libro_)
      if (f.Clave() == k) return &f;
    return nullptr;
  }

  // ---- The oracle.

  std::map<QString, TEstado> Lee_Libro() {
    std::map<QString, TEstado> m;
    const QString t = Valor(
        "SELECT group_concat(x, char(10)) FROM (SELECT EMPRESA || '|' || CARTERA || '|' || TRANSACCION || '|' || "
        "FOLIO_INTERNO || '|' || TIPO_MOVIMIENTO || '|' || COALESCE(MONEDA_CARTERA, '') || '|' || "
        "COALESCE(ITEM_OMD, 0) || '|' || COALESCE(NRO_CUPON, 0) || '|' || substr(FECHA_MOV, 1, 10) || '|' || CASE "
        "WHEN TRANSACCION = 'DIVIDENDO' THEN COALESCE(NEMOTECNICO, '') ELSE '' END || '#' || "
        "COALESCE(FECHA_PAGO, 'NULL') || '#' || printf('%!.17g', MONTO_UM_PAGADO) || '#' || "
        "printf('%!.17g', MONTO_MC_PAGADO) || '#' || COALESCE(TRIM(CODIGO_BANCO), '') || '#' || "
        "COALESCE(TRIM(CUENTA_BANCO), '') || '#' || COALESCE(TRIM(MONEDA_MC_PAGADO), '') || '#' || "
        "COALESCE(ORIGEN_PAGO, '') AS x FROM KX_TES_EGRING)");
    for (const QString& l : t.split('\n', Qt::SkipEmptyParts)) {
      const QStringList c = l.split('#');
      TEstado e;
      e.sFecha = c[1];
      e.fUM = c[2].toDouble();
      e.fMC = c[3].toDouble();
      e.sBanco = c[4];
      e.sCuenta = c[5];
      e.sMoneda = c[6];
      e.sOrigen = c[7];
      EXPECT_EQ(m.count(c[0]), 0u) << "dos flujos de una identidad: " << c[0].toStdString();
      m[c[0]] = e;
    }
    return m;
  }

  // A settlement's link: the flow it names (a link of an older build, without the due date, names
  // every flow of its company, portfolio, transaction, folio, movement type and, for a dividend,
  // code) and when it was saved.
  struct TLiga {
    QString sFolio;
    bool bVieja = false;
    QString sClave;  // the flow's key, or the old key of a link of an older build
    QString sHora;   // FECHA_HORA as stored ("" for NULL)
  };
  static QString Clave_Vieja(const QString& k) {
    const QStringList c = k.split('|');
    return QStringList{c[0], c[1], c[2], c[3], c[4], c[9]}.join('|');
  }
  // The links of the company's settlements (bVigentes: of those not annulled), a renumbering's
  // marks (naming no flow) left out.
  std::vector<TLiga> Ligas(bool bVigentes, const QString& sFolio = {}) {
    std::vector<TLiga> v;
    const QString t = Valor(
        "SELECT group_concat(x, char(10)) FROM (SELECT l.FOLIO_INTERNO || '#' || CASE WHEN l.FECHA_MOV_EGRING IS "
        "NULL THEN 'V#' || l.EMPRESA || '|' || COALESCE(l.CARTERA, '') || '|' || l.TRANSACCION_EGRING || '|' || "
        "l.FOLIO_INTERNO_EGRING || '|' || COALESCE(l.TIPO_MOVIMIENTO, '') || '|' || CASE WHEN l.TRANSACCION_EGRING = "
        "'DIVIDENDO' THEN COALESCE(l.NEMOTECNICO_EGRING, '') ELSE '' END ELSE 'N#' || l.EMPRESA || '|' || "
        "l.CARTERA || '|' || l.TRANSACCION_EGRING || '|' || l.FOLIO_INTERNO_EGRING || '|' || l.TIPO_MOVIMIENTO || "
        "'|' || COALESCE(l.MONEDA_CARTERA_EGRING, '') || '|' || COALESCE(l.ITEM_OMD_EGRING, 0) || '|' || "
        "COALESCE(l.NRO_CUPON_EGRING, 0) || '|' || substr(l.FECHA_MOV_EGRING, 1, 10) || '|' || CASE WHEN "
        "l.TRANSACCION_EGRING = 'DIVIDENDO' THEN COALESCE(l.NEMOTECNICO_EGRING, '') ELSE '' END END || '#' || "
        "COALESCE(l.FECHA_HORA, '') AS x FROM KX_TES_EGRING_LIQUIDACION l WHERE l.TRANSACCION = 'LIQTES' AND "
        "l.FOLIO_INTERNO_EGRING NOT LIKE '#%'" +
        (sFolio.isEmpty() ? QString() : " AND l.FOLIO_INTERNO = '" + sFolio + "'") +
        (bVigentes ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = l.EMPRESA "
                                    "AND n.Transaccion = 'LIQTES' AND n.Folio = l.FOLIO_INTERNO)")
                   : QString()) +
        ")");
    for (const QString& l : t.split('\n', Qt::SkipEmptyParts)) {
      const QStringList c = l.split('#');
      v.push_back({c[0], c[1] == QLatin1String("V"), c[2], c[3]});
    }
    return v;
  }
  // The flows of the book a link names.
  std::vector<QString> Flujos_De(const TLiga& l) const {
    std::vector<QString> v;
    for (const auto& [k, e] : libro_actual_)
      if (l.bVieja ? Clave_Vieja(k) == l.sClave : k == l.sClave) v.push_back(k);
    return v;
  }

  // The live links (of settlements not annulled): flow key -> settlement folio.
  std::multimap<QString, QString> Ligas_Vigentes() {
    std::multimap<QString, QString> m;
    for (const TLiga& l : Ligas(true))
      for (const QString& k : Flujos_De(l)) m.insert({k, l.sFolio});
    return m;
  }

  // The day a write gives the flow, as the treasury close sees it: its payment date, or its due
  // date when the write leaves it unpaid. On or before the close, the write may not be made.
  bool Cerrado(const QString& k, const TEstado& e) const {
    if (dCierre_.Es_Nula()) return false;
    if (e.sFecha != QLatin1String("NULL")) return e.Dia() <= dCierre_.Texto_Almacen().left(10);
    const TDef* f = Def(k);
    return f && f->dVence.Solo_Fecha() <= dCierre_;
  }
  // What a writer may refuse for the close: the day it gives, or a flow due on or before it.
  bool Toca_Cierre(const QString& k, const TEstado& e) const {
    if (dCierre_.Es_Nula()) return false;
    const TDef* f = Def(k);
    return Cerrado(k, e) || (f && f->dVence.Solo_Fecha() <= dCierre_);
  }

  // Where no account decides the currency, a payment that keeps its date and amounts (another
  // account given to it) keeps what it was.
  bool Conserva(bool bCuenta_Manda, const TEstado& e, const TEstado* antes) const {
    return !bCuenta_Manda && antes && antes->Pagado() && antes->Dia() == e.Dia() && antes->fUM == e.fUM &&
           antes->fMC == e.fMC;
  }

  // The currency a flow's paid MC must be in: the account's where it decides ("MOVTO_CAJA", a
  // settlement), the UM's unit there without an account, the flow's MC currency elsewhere; empty
  // for an account the company does not have.
  QString Moneda_Requerida(const TDef& f, const TEstado& e, bool bCuenta_Manda) const {
    return !bCuenta_Manda ? f.sMoneda_MC : e.sCuenta.isEmpty() ? f.sUnidad : Moneda_De_Cuenta(e.sBanco, e.sCuenta);
  }
  // The same for a row of the payments screen, as it shows its bank and account.
  QString Moneda_Requerida(const TDef& f, const TFila_Pago& fila) const {
    return Moneda_Requerida(f,
                            Estado_De(fila.dFecha_Pago, fila.fMonto_UM_Pagado, fila.fMonto_MC_Pagado,
                                      fila.sCodigo_Banco, fila.sCuenta_Banco),
                            bMovto_ || fila.bLiquidado);
  }

  // The figures typed for the flow that its payment shows: the same MC on the same day (for the
  // same bank and account where the account decides; without an account, for any bank).
  std::vector<const TTecleado*> Tecleados_De(const QString& k, const TEstado& e, bool bCuenta_Manda) const {
    std::vector<const TTecleado*> v;
    auto it = tecleados_.find(k);
    if (it != tecleados_.end())
      for (const TTecleado& t : it->second)
        if (std::abs(t.fMC - e.fMC) < 1e-7 && t.sDia == e.Dia() &&
            (!bCuenta_Manda || (t.sCuenta == e.sCuenta && (e.sCuenta.isEmpty() || t.sBanco == e.sBanco))))
          v.push_back(&t);
    return v;
  }

  // The amounts of a payment hold: nothing paid, or the paid MC is in the currency its account
  // (or the rule without one) asks, at the payment day's rate rounded to that currency, or the
  // flow's own amounts due (without "MOVTO_CAJA"), or a figure typed for that account and day.
  bool Pago_Valido(const QString& k, const TEstado& e, bool bLiquidado, std::string* sPor = nullptr,
                   const TEstado* antes = nullptr) {
    auto no = [sPor](const std::string& s) {
      if (sPor) *sPor = s;
      return false;
    };
    if (!e.Pagado()) return true;
    const TDef* f = Def(k);
    if (!f) return no("flujo desconocido");
    const bool bCuenta_Manda = bMovto_ || bLiquidado;
    if (Conserva(bCuenta_Manda, e, antes)) return true;
    for (const TTecleado* t : Tecleados_De(k, e, bCuenta_Manda))
      if (t->sMoneda.isEmpty() || std::abs(e.fMC - Redondea(e.fMC, Decimales(t->sMoneda))) < 1e-7) return true;
    const QString sMoneda = Moneda_Requerida(*f, e, bCuenta_Manda);
    if (sMoneda.isEmpty()) return no("cuenta desconocida");
    const int d = Decimales(sMoneda);
    if (std::abs(e.fMC - Redondea(e.fMC, d)) > 1e-7)
      return no("el monto MC tiene más decimales que su moneda " + sMoneda.toStdString());
    if (!bCuenta_Manda && std::abs(e.fUM - f->fUM) < 1e-7 && std::abs(e.fMC - f->fMC) < 1e-7) return true;
    if (e.sFecha == QLatin1String("NULL")) return no("pagado sin fecha");
    const TFecha dPago = e.Dia_Pago();
    double v = 0;
    if (!Convierte(e.fUM, f->sUnidad, sMoneda, dPago, v)) return no("pagado un día sin paridad");
    const double fEsperado = Redondea(v, d);
    if (std::abs(e.fMC - fEsperado) > 0.51 * std::pow(10.0, -d))
      return no("MC " + std::to_string(e.fMC) + " y no " + std::to_string(fEsperado) + " " + sMoneda.toStdString());
    return true;
  }

  // After every save and annulment: the flows that changed changed as allowed, and hold.
  void Instantanea() { libro_actual_ = Lee_Libro(); }

  // Every live link names a flow paid by one settlement, with the settlement's bank, account and
  // day. A break is reported by the write that made it, not again by the writes after it.
  void Verifica_Ligas(const std::map<QString, TEstado>& libro) {
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    std::set<std::string> rotas;
    for (const auto& [k, folio] : ligas) {
      ++pasos_verificados_;
      std::string sFalla;
      auto it = libro.find(k);
      auto l = liquidaciones_.find(folio);
      if (ligas.count(k) != 1)
        sFalla = "un flujo pagado por dos liquidaciones";
      else if (it == libro.end())
        continue;
      else if (it->second.fMC == 0 && it->second.fUM == 0)
        sFalla = "una liquidación vigente sobre un flujo impago";
      else if (l != liquidaciones_.end() &&
               (it->second.sBanco != l->second.sBanco || it->second.sCuenta != l->second.sCuenta ||
                it->second.Dia() != l->second.sDia))
        sFalla = "el flujo no tiene el pago de su liquidación (" + l->second.sBanco.toStdString() + "/" +
                 l->second.sCuenta.toStdString() + " al " + l->second.sDia.toStdString() + ")";
      if (sFalla.empty()) continue;
      const std::string sLiga = "liga " + k.toStdString() + " folio " + folio.toStdString() + ": " + sFalla;
      rotas.insert(sLiga);
      if (!ligas_rotas_.count(sLiga))
        ADD_FAILURE() << sLiga << (it == libro.end() ? std::string() : " · " + it->second.Texto());
    }
    ligas_rotas_ = rotas;
  }

  // The columns a writer keeps beside a payment: the currency its MC is in (the account's where
  // the account decides, the UM's unit there without one, the flow's MC currency elsewhere, the
  // one it was in where it kept its amounts, or the one of the figure typed or given for it) and
  // who wrote its date and amounts; neither unpaid.
  void Verifica_Columnas_Pago(const QString& k, const TEstado& e, bool bLiquidado, const TEstado& a, char cAutor) {
    ++pasos_verificados_;
    if (!e.Pagado()) {
      EXPECT_EQ(e.sMoneda.toStdString(), "") << "MONEDA_MC_PAGADO de un flujo impago";
      EXPECT_EQ(e.sOrigen.toStdString(), "") << "ORIGEN_PAGO de un flujo impago";
      return;
    }
    const TDef* f = Def(k);
    if (!f) return;
    const bool bCuenta_Manda = bMovto_ || bLiquidado;
    const bool bMismo_Pago = a.Pagado() && a.sFecha == e.sFecha && a.fUM == e.fUM && a.fMC == e.fMC;
    const QString sMoneda = Conserva(bCuenta_Manda, e, &a) ? a.sMoneda : Moneda_Requerida(*f, e, bCuenta_Manda);
    bool bMoneda = e.sMoneda == sMoneda || (bMismo_Pago && a.sBanco == e.sBanco && a.sCuenta == e.sCuenta &&
                                            e.sMoneda == a.sMoneda && !a.sMoneda.isEmpty());
    for (const TTecleado* t : Tecleados_De(k, e, bCuenta_Manda)) bMoneda = bMoneda || t->sMoneda == e.sMoneda;
    EXPECT_TRUE(bMoneda) << "MONEDA_MC_PAGADO de un flujo pagado ("
                         << (bCuenta_Manda ? "la cuenta decide" : "sin cuenta que decida") << "): " << e.Texto()
                         << " y no en " << sMoneda.toStdString();
    if (cAutor == ' ') return;
    const QString sAutor = QString(QLatin1Char(cAutor));
    if (bMismo_Pago) {
      EXPECT_TRUE(e.sOrigen == a.sOrigen || e.sOrigen == sAutor) << "ORIGEN_PAGO " << e.sOrigen.toStdString();
    } else {
      EXPECT_EQ(e.sOrigen.toStdString(), sAutor.toStdString()) << "ORIGEN_PAGO de lo que escribió " << cAutor;
    }
  }

  // Checks what one write did. pedidos: the flows the write was given and what it asked of each
  // (nullopt: may not change it); bFinalizada: the box said "Grabación Finalizada". cAutor: the
  // writer's ORIGEN_PAGO. Gives the flows the write changed.
  struct TPedido {
    TEstado estado;
    bool bDebe = false;  // untouched by others and valid: it must be written
    std::string sPor;    // why the write may not change it, when it may not
  };
  std::set<QString> Verifica_Escritura(const std::map<QString, TPedido>& pedidos, const QStringList& mensajes,
                                       const char* sAccion, char cAutor) {
    std::set<QString> cambiados;
    const std::map<QString, TEstado> antes = libro_actual_;
    const std::map<QString, TEstado> despues = Lee_Libro();
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    const bool bFinalizada = mensajes.contains(QStringLiteral("Grabación Finalizada"));
    SCOPED_TRACE(std::string(sAccion) + " · mensajes: " + mensajes.join(" / ").toStdString());
    EXPECT_EQ(antes.size(), despues.size());
    if (antes.size() != despues.size()) return cambiados;
    for (const auto& [k, e] : despues) {
      const TEstado& a = antes.at(k);
      SCOPED_TRACE("flujo " + k.toStdString());
      auto p = pedidos.find(k);
      if (!(e == a)) {
        ++version_[k];
        cambiados.insert(k);
        EXPECT_TRUE(p != pedidos.end()) << "cambió un flujo que la grabación no tenía: " << a.Texto() << " -> "
                                        << e.Texto();
        if (p != pedidos.end()) {
          EXPECT_TRUE(e == p->second.estado) << "quedó " << e.Texto() << " y se pidió " << p->second.estado.Texto()
                                             << (p->second.sPor.empty() ? std::string() : " (" + p->second.sPor + ")");
        }
        std::string sPor;
        EXPECT_TRUE(Pago_Valido(k, e, ligas.count(k) > 0, &sPor, &a)) << sPor << ": " << e.Texto();
        // The closed books hold what was paid on or before the treasury close: no write dates a
        // payment there (each writer's own rule says which unpaying it refuses).
        EXPECT_FALSE(e.sFecha != QLatin1String("NULL") && Cerrado(k, e))
            << "grabó un pago en un día cerrado (cierre al " << dCierre_.Texto().toStdString() << "): " << a.Texto()
            << " -> " << e.Texto();
      }
      // The columns beside the payment, wherever a write changed the payment or them.
      if (!(e == a) || e.sMoneda != a.sMoneda || e.sOrigen != a.sOrigen)
        Verifica_Columnas_Pago(k, e, ligas.count(k) > 0, a, cAutor);
      if (p == pedidos.end()) continue;
      ++pasos_verificados_;
      if (p->second.bDebe) {
        EXPECT_TRUE(e == p->second.estado) << "no se grabó: quedó " << e.Texto();
      }
      if (bFinalizada) {
        EXPECT_TRUE(e == p->second.estado) << "\"Grabación Finalizada\" y el flujo tiene " << e.Texto();
      }
    }
    Verifica_Ligas(despues);
    libro_actual_ = despues;
    vistos_["flujos que cambió la " + std::string(sAccion)] += static_cast<int>(cambiados.size());
    Verifica_Lectores(sAccion);
    return cambiados;
  }

  // ---- The screens.

  struct TCopia_Pagos {
    std::unique_ptr<TPagos_Tesoreria> p;
    std::map<QString, int> versiones;  // of each listed flow at the selection (or at its own save)
  };
  struct TAceptada {
    std::vector<TDetalle_Liquidacion> filas;
    QString sBanco, sCuenta;
    TFecha dFecha;
    bool bValida = true;
  };
  struct TCopia_Liq {
    QString sPid;
    std::unique_ptr<TSeleccion_Liquidaciones> s;
    std::vector<TFila_Liquidacion> filas;
    std::map<QString, int> versiones;
    std::map<QString, TAceptada> aceptadas;  // by provisional number
    TFecha dApertura;
  };

  TFiltros_Pagos Filtros_Al_Azar() {
    TFiltros_Pagos f;
    f.sCartera = azar_() % 4 == 0 ? "RT" : "CUI";
    f.bCompras_Ventas = true;
    f.bPendientes = azar_() % 3 == 0;
    f.dDesde = Dia(1);
    f.dHasta = Dia(3 + static_cast<int>(azar_() % 28));
    return f;
  }

  TFecha Fecha_Al_Azar() { return Dia(3 + static_cast<int>(azar_() % 29)); }

  // A flow is pending at the end of the to-date: not paid by then, paid nothing in MC, or (under
  // "MOVTO_CAJA") without its bank and account.
  bool Pendiente(const QString& k, TFecha dHasta) {
    const TEstado& e = libro_actual_.at(k);
    const TDef* f = Def(k);
    if (f->fUM <= 0) return false;
    if (e.sFecha == QLatin1String("NULL") || e.fMC == 0) return true;
    if (bMovto_ && (e.sBanco.isEmpty() || e.sCuenta.isEmpty())) return true;
    // The stored time of day counts: a payment at 15:30 of the to-date is paid by it.
    const QString sPago =
        Valor("SELECT FECHA_PAGO FROM KX_TES_EGRING WHERE EMPRESA = '" + f->sEmpresa + "' AND CARTERA = '" +
              f->sCartera + "' AND TRANSACCION = '" + f->sTransaccion + "' AND FOLIO_INTERNO = '" + f->sFolio +
              "' AND COALESCE(NRO_CUPON, 0) = " + QString::number(f->iCupon) +
              " AND COALESCE(ITEM_OMD, 0) = " + QString::number(f->iItem) + " AND MONEDA_CARTERA = '" + f->sMoneda_MC +
              "' AND substr(FECHA_MOV, 1, 10) = '" + f->dVence.Texto_Almacen().left(10) + "'");
    return TFecha::Desde_Texto_Almacen(sPago) > dHasta.Solo_Fecha().Suma_Dias(1.0 - 3.0 / 86400000.0);
  }

  // Every flow of the portfolio no live settlement pays is listed once when due in the range and,
  // with the pending filter, pending at the end of the to-date; otherwise not at all.
  template <class TF>
  void Verifica_Listado(const std::vector<TF>& filas, const TFiltros_Pagos& f, const char* sPantalla) {
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    std::map<QString, int> vistas;
    for (const TF& x : filas) ++vistas[Clave_De(x)];
    for (const TDef& d : libro_) {
      if (d.sEmpresa != QLatin1String("001") || d.sCartera != f.sCartera || ligas.count(d.Clave())) continue;
      const bool bEsperado =
          d.dVence >= f.dDesde && d.dVence <= f.dHasta && (!f.bPendientes || Pendiente(d.Clave(), f.dHasta));
      ++pasos_verificados_;
      EXPECT_EQ(vistas[d.Clave()], bEsperado ? 1 : 0)
          << sPantalla << " lista " << d.Clave().toStdString() << " (hasta " << f.dHasta.Texto().toStdString()
          << (f.bPendientes ? ", sólo pendientes" : "") << ")";
    }
  }

  void Selecciona_Pagos(TCopia_Pagos& c, const QString& sPid) {
    c.p = std::make_unique<TPagos_Tesoreria>(sPid);
    c.p->bMovto_Caja = bMovto_;
    c.p->Filtros = Filtros_Al_Azar();
    c.p->dApertura = dApertura_;
    ASSERT_TRUE(c.p->Seleccion()) << Mensajes().join(" / ").toStdString();
    std::vector<TFila_Pago> v;
    for (int i = 0; i < c.p->Filas.Filas(); ++i) v.push_back(c.p->Filas.Fila(i));
    Verifica_Listado(v, c.p->Filtros, "pagos");
    c.versiones.clear();
    for (const TFila_Pago& f : v) c.versiones[Clave_De(f)] = version_[Clave_De(f)];
    Mensajes();
  }

  void Selecciona_Liquidaciones(TCopia_Liq& c, bool bPara_Anular = false) {
    c.s = std::make_unique<TSeleccion_Liquidaciones>(c.sPid);
    TFiltros_Pagos f = Filtros_Al_Azar();
    // The settlements to annul: all of the month's.
    if (bPara_Anular) {
      f.bPendientes = false;
      f.dHasta = Dia(31);
    }
    // To annul, the list of settlements (their summary rows), not the detailed one.
    ASSERT_TRUE(c.s->Selecciona(f, !bPara_Anular, c.dApertura)) << Mensajes().join(" / ").toStdString();
    c.filas = c.s->Filas(!bPara_Anular);
    std::vector<TFila_Liquidacion> sin_folio;
    for (const TFila_Liquidacion& x : c.filas)
      if (!x.Con_Folio()) sin_folio.push_back(x);
    Verifica_Listado(sin_folio, f, "liquidaciones");
    c.versiones.clear();
    for (const TFila_Liquidacion& x : c.filas)
      if (!x.Resumen()) c.versiones[Clave_De(x)] = version_[Clave_De(x)];
    c.aceptadas.clear();
    Mensajes();
  }

  int Fila_Al_Azar(int n) { return n <= 0 ? -1 : static_cast<int>(azar_() % n); }

  const TCuenta_Libro& Cuenta_Al_Azar() { return Cuentas()[azar_() % Cuentas().size()]; }
  static QString Otro_Banco(const QString& sBanco) {
    return sBanco.trimmed() == QLatin1String("BANCO1") ? QStringLiteral("BANCO2") : QStringLiteral("BANCO1");
  }

  // The default account of an unpaid row without one: the account of the latest earlier flow of
  // its operation item (of its folio, in the automatic variant), else the operation's origin for a
  // sale and its destination otherwise.
  void Verifica_Cuenta_Defecto(const TFila_Pago& f, TFecha dHasta, bool bMismo_Folio) {
    const QString sAnterior = Valor(
        "SELECT COALESCE(TRIM(CODIGO_BANCO), '') || '/' || COALESCE(TRIM(CUENTA_BANCO), '') FROM KX_TES_EGRING a "
        "WHERE a.EMPRESA = '" +
        f.sEmpresa.trimmed() + "' AND a.TRANSACCION_OMD = '" + f.sTransaccion_Omd.trimmed() +
        "' AND a.FOLIO_INTERNO_OMD = " + f.sFolio_Interno_Omd.trimmed() +
        " AND a.ITEM_OMD = " + QString::number(f.iItem_Omd) +
        (bMismo_Folio ? " AND a.FOLIO_INTERNO = '" + f.sFolio_Interno.trimmed() + "'" : QString()) +
        " AND a.CUENTA_BANCO IS NOT NULL AND a.FECHA_MOV = (SELECT MAX(x.FECHA_MOV) FROM KX_TES_EGRING x WHERE "
        "x.EMPRESA = a.EMPRESA AND x.TRANSACCION_OMD = a.TRANSACCION_OMD AND x.FOLIO_INTERNO_OMD = "
        "a.FOLIO_INTERNO_OMD AND x.ITEM_OMD = a.ITEM_OMD AND x.FECHA_MOV <= '" +
        dHasta.Texto_Almacen() + "')");
    if (!sAnterior.isEmpty() && sAnterior != QLatin1String("/")) return;
    ++pasos_verificados_;
    const bool bVenta = f.sTransaccion.trimmed() == QLatin1String("VENTA");
    EXPECT_EQ((f.sCodigo_Banco.trimmed() + "/" + f.sCuenta_Banco.trimmed()).toStdString(),
              bVenta ? "BANCO1/CTA-USD" : "BANCO2/CTA-CLP")
        << "cuenta por defecto de " << Clave_De(f).toStdString();
  }

  // The automatic payment, and the default account it gives a row unpaid and without one.
  void Marca_Todo_Pagado(TPagos_Tesoreria& p) {
    const TFecha dHasta = Fecha_Al_Azar();
    std::vector<TFila_Pago> antes;
    for (int i = 0; i < p.Filas.Filas(); ++i) antes.push_back(p.Filas.Fila(i));
    p.Marca_Todo_Pagado(dHasta);
    if (!bMovto_) return;
    for (int i = 0; i < p.Filas.Filas() && i < static_cast<int>(antes.size()); ++i) {
      const TFila_Pago& a = antes[i];
      const TFila_Pago& f = p.Filas.Fila(i);
      if (a.fMonto_MC_Pagado != 0 || !a.sCuenta_Banco.trimmed().isEmpty() || f.sCuenta_Banco.trimmed().isEmpty() ||
          f.sTransaccion_Omd.trimmed().isEmpty() || f.sFolio_Interno_Omd.trimmed().isEmpty())
        continue;
      Verifica_Cuenta_Defecto(f, dHasta, true);
    }
  }

  bool Banco_Del_Libro(const QString& b) const {
    for (const TCuenta_Libro& x : Cuentas())
      if (x.sBanco == b.trimmed()) return true;
    return false;
  }

  // The inputs of a row's payment are all valid: bank and account blank or the company's (an
  // account with a currency), and, paid, a payment date on or after the due date with a rate
  // wherever its MC is converted. False with what is not.
  bool Entradas_Validas(const TFila_Pago& f, std::string& sPor) {
    auto no = [&sPor](const std::string& s) {
      sPor = s;
      return false;
    };
    const QString b = f.sCodigo_Banco.trimmed(), c = f.sCuenta_Banco.trimmed();
    if (!b.isEmpty() && !Banco_Del_Libro(b)) return no("banco desconocido");
    if (!c.isEmpty() && Moneda_De_Cuenta(b, c).isEmpty()) return no("cuenta desconocida");
    if (!dCierre_.Es_Nula() && (f.dFecha_Pago.Es_Nula() ? f.dFecha_Mov : f.dFecha_Pago).Solo_Fecha() <= dCierre_)
      return no("fecha cerrada");
    if (f.fMonto_UM_Pagado == 0 && f.fMonto_MC_Pagado == 0) return true;
    if (f.fMonto_UM_Pagado == 0) return no("monto MC sin monto UM");
    if (f.dFecha_Pago.Es_Nula()) return no("pagado sin fecha");
    if (f.dFecha_Pago.Solo_Fecha() < f.dFecha_Mov.Solo_Fecha()) return no("pagado antes de su vencimiento");
    const TDef* d = Def(Clave_De(f));
    if (!d) return no("flujo desconocido");
    const QString sDestino = !bMovto_ ? d->sMoneda_MC : c.isEmpty() ? d->sUnidad : Moneda_De_Cuenta(b, c);
    if (sDestino != d->sUnidad && !Con_Tasa(f.dFecha_Pago)) return no("pagado un día sin paridad");
    return true;
  }

  // Under "MOVTO_CAJA" a paid row's amounts are made again, on its own payment date, for the
  // currency of the account it moves to: without that day's rate (or without a UM to make the MC
  // from) the move is refused, and the row keeps its bank and account.
  bool Cambio_Rehusable(const TFila_Pago& f, const QString& b, const QString& c) const {
    if (!bMovto_ || f.dFecha_Pago.Es_Nula()) return false;
    if (f.fMonto_UM_Pagado == 0 && f.fMonto_MC_Pagado != 0) return true;
    const QString sMoneda = c.trimmed().isEmpty() ? f.sMoneda_Instrum.trimmed() : Moneda_De_Cuenta(b, c);
    return !sMoneda.isEmpty() && sMoneda != f.sMoneda_Instrum.trimmed() && !Con_Tasa(f.dFecha_Pago);
  }

  // A move of bank or account refused: only as the rule above allows, and the row keeps both.
  void Verifica_Cambio(bool bElegido, bool bOfrecido, const TFila_Pago& antes, const TFila_Pago& despues,
                       const QString& b, const QString& c, const char* sQue) {
    if (!bOfrecido) return;
    if (bElegido) {
      EXPECT_EQ(despues.sCodigo_Banco.trimmed().toStdString(), b.trimmed().toStdString()) << sQue;
      EXPECT_EQ(despues.sCuenta_Banco.trimmed().toStdString(), c.trimmed().toStdString()) << sQue;
      return;
    }
    EXPECT_TRUE(Cambio_Rehusable(antes, b, c))
        << sQue << ": rechazó " << b.toStdString() << "/" << c.toStdString() << " pagado el "
        << antes.dFecha_Pago.Texto().toStdString() << ": " << Mensajes().join(" / ").toStdString();
    EXPECT_EQ(despues.sCodigo_Banco.trimmed().toStdString(), antes.sCodigo_Banco.trimmed().toStdString()) << sQue;
    EXPECT_EQ(despues.sCuenta_Banco.trimmed().toStdString(), antes.sCuenta_Banco.trimmed().toStdString()) << sQue;
  }

  // "Detalle Pago" on the current row: a few field steps, then "&Grabar" when its checks pass.
  void Detalle_Pago(TCopia_Pagos& c, bool bSolo_Cuenta_O_Fecha = false) {
    TPagos_Tesoreria& p = *c.p;
    if (p.Filas.Filas() == 0) return;
    p.Filas.Actual(Fila_Al_Azar(p.Filas.Filas()));
    const QString k = Clave_De(p.Filas.Fila(p.Filas.Actual()));
    const TFecha dHasta = p.Filtros.dHasta;
    p.Pago(
        [&](TEditor_Pago& e) {
          const bool bSin_Cuenta = e.Fila.fMonto_UM_Pagado == 0 && e.Fila.fMonto_MC_Pagado == 0 &&
                                   e.Fila.sCuenta_Banco.trimmed().isEmpty() &&
                                   !e.Fila.sTransaccion_Omd.trimmed().isEmpty() &&
                                   !e.Fila.sFolio_Interno_Omd.trimmed().isEmpty();
          e.Abre();
          if (bMovto_ && bSin_Cuenta) Verifica_Cuenta_Defecto(e.Fila, dHasta, false);
          const int n = bSolo_Cuenta_O_Fecha ? 1 : 1 + static_cast<int>(azar_() % 4);
          // After a field exit the row's amounts are made for what it shows: its checks pass whenever
          // its inputs are valid.
          const auto vigente_tras = [&](const char* sSalida) {
            std::string sPor;
            QString sCampo;
            if (Entradas_Validas(e.Fila, sPor) && !e.Valida_Grabar(sCampo))
              ADD_FAILURE() << "\"Detalle Pago\" rechaza " << k.toStdString() << " tras " << sSalida
                            << " con sus datos válidos ("
                            << Estado_De(e.Fila.dFecha_Pago, e.Fila.fMonto_UM_Pagado, e.Fila.fMonto_MC_Pagado,
                                         e.Fila.sCodigo_Banco, e.Fila.sCuenta_Banco)
                                   .Texto()
                            << "): " << dialogos->Textos().join(" / ").toStdString();
          };
          // With valid inputs the MC field is in the currency the rule asks for the row's account:
          // a figure typed there is taken in it. (Amounts left stale for want of the day's rate
          // keep the currency they are in.)
          const auto moneda_campo = [&](const char* sTras) {
            const TDef* f = Def(k);
            std::string sPor;
            if (!f || e.Fila.bLiquidado || !Entradas_Validas(e.Fila, sPor)) return;
            const QString sRequerida = Moneda_Requerida(*f, e.Fila);
            EXPECT_TRUE(sRequerida.isEmpty() || sRequerida == e.Moneda_MC().trimmed())
                << "tras " << sTras << " el monto MC de \"Detalle Pago\" de " << k.toStdString() << " ("
                << e.Fila.sCodigo_Banco.trimmed().toStdString() << "/" << e.Fila.sCuenta_Banco.trimmed().toStdString()
                << ") está en " << e.Moneda_MC().toStdString() << " y no en " << sRequerida.toStdString();
          };
          for (int i = 0; i < n; ++i) {
            switch (bSolo_Cuenta_O_Fecha ? static_cast<int>(azar_() % 2) : static_cast<int>(azar_() % 6)) {
              case 0: {
                // Another account typed, or the other bank with the same account number.
                const TCuenta_Libro& x = Cuenta_Al_Azar();
                const QString sCuenta = e.Fila.sCuenta_Banco.trimmed();
                const bool bOtro_Banco = azar_() % 2 && !sCuenta.isEmpty();
                e.Sale_Banco(bOtro_Banco ? Otro_Banco(e.Fila.sCodigo_Banco) : x.sBanco);
                e.Sale_Cuenta(bOtro_Banco ? sCuenta : x.sCuenta);
                vigente_tras("el banco y la cuenta");
                break;
              }
              case 1:
                e.Sale_Fecha(Fecha_Al_Azar());
                vigente_tras("la fecha");
                break;
              case 2: {
                // The account's search button, sometimes closed without a choice.
                const TCuenta_Libro& x = Cuenta_Al_Azar();
                e.Fila.sCodigo_Banco = x.sBanco;
                const TFila_Pago antes = e.Fila;
                sCuenta_Buscada_ = azar_() % 4 ? x.sCuenta : QStringLiteral("CTA-NINGUNA");
                bHallada_ = false;
                Mensajes();
                const bool bElegida = e.Busca_Cuenta();
                Verifica_Cambio(bElegida, bHallada_, antes, e.Fila, x.sBanco, x.sCuenta,
                                "la elección de la búsqueda de cuentas de \"Detalle Pago\"");
                moneda_campo("la búsqueda de la cuenta");
                if (bElegida) vigente_tras("la búsqueda de la cuenta");
                break;
              }
              case 5: {
                // The bank's search button, then the account typed.
                const TCuenta_Libro& x = Cuenta_Al_Azar();
                const TFila_Pago antes = e.Fila;
                sBanco_Buscado_ = x.sBanco;
                bHallada_ = false;
                Mensajes();
                const bool bElegido = e.Busca_Banco();
                EXPECT_TRUE(bHallada_) << "la búsqueda de bancos no ofreció " << x.sBanco.toStdString();
                Verifica_Cambio(bElegido, bHallada_, antes, e.Fila, x.sBanco, antes.sCuenta_Banco,
                                "la elección de la búsqueda de bancos de \"Detalle Pago\"");
                e.Sale_Cuenta(x.sCuenta);
                vigente_tras("la búsqueda del banco");
                break;
              }
              case 3:
                e.Sale_Monto_UM(azar_() % 2 ? e.Fila.fMonto_UM_Movimiento : e.Fila.fMonto_UM_Movimiento / 2);
                break;
              case 4: {
                // A figure typed in the field's decimals, taken as in the currency the rule asks
                // for the row's account (not as the field says).
                const double v = Redondea(1000 + static_cast<double>(azar_() % 100000) / 7, Decimales(e.Moneda_MC()));
                e.Sale_Monto_MC(v);
                moneda_campo("el monto tecleado");
                const TDef* f = Def(k);
                tecleados_[k].push_back({v, e.Fila.sCodigo_Banco.trimmed(), e.Fila.sCuenta_Banco.trimmed(),
                                         e.Fila.dFecha_Pago.Es_Nula() ? QStringLiteral("NULL")
                                                                      : e.Fila.dFecha_Pago.Texto_Almacen().left(10),
                                         f ? Moneda_Requerida(*f, e.Fila) : e.Moneda_MC()});
                break;
              }
            }
          }
          if (azar_() % 8 == 0) return int(mrCancel);
          QString sCampo;
          if (e.Valida_Grabar(sCampo)) return int(mrOk);
          // A refusal of a row whose inputs are all valid is a fault, as a wrong amount is.
          std::string sPor;
          Visto("rechazos de \"Detalle Pago\"");
          if (Entradas_Validas(e.Fila, sPor))
            ADD_FAILURE() << "\"Detalle Pago\" rechazó " << k.toStdString() << " con sus datos válidos ("
                          << Estado_De(e.Fila.dFecha_Pago, e.Fila.fMonto_UM_Pagado, e.Fila.fMonto_MC_Pagado,
                                       e.Fila.sCodigo_Banco, e.Fila.sCuenta_Banco)
                                 .Texto()
                          << "): " << dialogos->Textos().join(" / ").toStdString();
          return int(mrCancel);
        },
        dHasta);
  }

  void Graba_Pagos_De(TCopia_Pagos& c, const char* sAccion) {
    TPagos_Tesoreria& p = *c.p;
    std::map<QString, TPedido> pedidos;
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    for (int i : p.Filas.Editadas()) {
      const TFila_Pago& f = p.Filas.Fila(i);
      if (!f.Modificada()) continue;
      const QString k = Clave_De(f);
      TPedido x;
      x.estado = Estado_De(f.dFecha_Pago, f.fMonto_UM_Pagado, f.fMonto_MC_Pagado, f.sCodigo_Banco, f.sCuenta_Banco);
      const bool bQuieta = c.versiones.count(k) && c.versiones[k] == version_[k] && !f.bLiquidado && !ligas.count(k) &&
                           libro_actual_.count(k);
      x.bDebe = bQuieta && Pago_Valido(k, x.estado, false, nullptr, &libro_actual_.at(k)) && !Toca_Cierre(k, x.estado);
      pedidos[k] = x;
    }
    Mensajes();
    p.Graba();
    ++grabaciones_;
    const std::set<QString> cambiados = Verifica_Escritura(pedidos, Mensajes(), sAccion, 'P');
    // What its own save wrote is what it read now; a flow that another copy brought to the same
    // values is still not as this copy read it.
    for (const auto& [k, x] : pedidos)
      if (cambiados.count(k) && libro_actual_.count(k) && libro_actual_.at(k) == x.estado) c.versiones[k] = version_[k];
  }

  // After a field exit of the settlement dialog with a date, a bank and an account valid together
  // and the day's rates: every row shows amounts made for them (converted, or typed for them).
  void Verifica_Propuesta(const TLiquidacion_Det& det, const char* sSalida) {
    const QString sMoneda = Moneda_De_Cuenta(det.sBanco, det.sCuenta);
    if (det.dFecha.Es_Nula() || sMoneda.isEmpty()) return;
    // A date the dialog refuses (before its least, or closed) makes nothing.
    if (det.dFecha < det.dFecha_Minima || (!dCierre_.Es_Nula() && det.dFecha.Solo_Fecha() <= dCierre_)) return;
    for (const TDetalle_Liquidacion& d : det.Detalle)
      if (d.sMoneda_Cartera.trimmed() != sMoneda && !Con_Tasa(det.dFecha)) return;
    Verifica_Filas(det, std::string("la liquidación muestra tras ") + sSalida);
  }

  // Every row of the settlement dialog holds amounts made for its date and account (a row
  // rewritten since the selection aside).
  void Verifica_Filas(const TLiquidacion_Det& det, const std::string& sQue) {
    for (const TDetalle_Liquidacion& d : det.Detalle) {
      if (!Def(Clave_De(d.clave))) continue;
      ++pasos_verificados_;
      std::string sPor;
      const TEstado e = Estado_De(det.dFecha, d.fMonto_Um_Pagado, d.fMonto_Mc_Pagado, det.sBanco, det.sCuenta);
      EXPECT_TRUE(Pago_Valido(Clave_De(d.clave), e, true, &sPor))
          << sQue << " " << Clave_De(d.clave).toStdString() << ": " << sPor << " (" << e.Texto() << ")";
    }
  }

  // A settlement whose inputs are all valid: a date on or after the dialog's least, not closed, a
  // bank and account of the company, the day's rates for every row's conversion, some row to pay
  // and its work rows still there. False with what is not.
  bool Liquidacion_Valida(const TLiquidacion_Det& det, const TCopia_Liq& c, std::string& sPor) {
    auto no = [&sPor](const std::string& s) {
      sPor = s;
      return false;
    };
    if (det.dFecha.Es_Nula()) return no("sin fecha");
    if (det.dFecha < det.dFecha_Minima) return no("fecha anterior a la mínima");
    if (!dCierre_.Es_Nula() && det.dFecha.Solo_Fecha() <= dCierre_) return no("fecha cerrada");
    const QString sMoneda = Moneda_De_Cuenta(det.sBanco, det.sCuenta);
    if (sMoneda.isEmpty()) return no("cuenta desconocida");
    bool bAlguna = false;
    for (const TDetalle_Liquidacion& d : det.Detalle) {
      if (d.fMonto_Um_Pagado != 0 && d.sMoneda_Cartera.trimmed() != sMoneda && !Con_Tasa(det.dFecha))
        return no("un día sin paridad");
      bAlguna =
          bAlguna || (d.fMonto_Um_Pagado > 0 && (d.fMonto_Mc_Pagado > 0 || d.base.origen != TOrigen_Pagado::Tecleado));
    }
    if (!bAlguna) return no("nada por pagar");
    if (Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE PID = '" + c.sPid + "'") == "0")
      return no("sus registros de trabajo ya no están");
    return true;
  }

  // The settlement dialog over some unsettled rows: date, bank and account looked up or typed, a
  // row's amounts edited or removed, in any order, then "Aceptar" (or cancel).
  void Nueva_Liquidacion(TCopia_Liq& c) {
    std::vector<int> libres;
    for (size_t i = 0; i < c.filas.size(); ++i)
      if (!c.filas[i].Con_Folio() && !c.filas[i].Resumen() && c.filas[i].fMonto_UM_Pagado == 0)
        libres.push_back(static_cast<int>(i));
    if (libres.empty()) return;
    std::shuffle(libres.begin(), libres.end(), azar_);
    QList<int> marcas;
    for (int i = 0; i < 1 + static_cast<int>(azar_() % std::min<size_t>(3, libres.size())); ++i) marcas << libres[i];
    if (Abre_Liquidacion(c.filas, marcas, marcas.front()) != TApertura_Liquidacion::Nueva) return;
    TLiquidacion_Det det(c.sPid, c.dApertura);
    det.Carga_Nueva(c.filas, marcas);
    const int n = 1 + static_cast<int>(azar_() % 5);
    for (int i = 0; i < n; ++i) {
      switch (azar_() % 7) {
        case 0:
          if (det.Sale_Fecha(Fecha_Al_Azar()) && !det.sBanco.trimmed().isEmpty() && !det.sCuenta.trimmed().isEmpty())
            Verifica_Propuesta(det, "la fecha");
          break;
        case 1: {
          // The account's search button.
          const TCuenta_Libro& x = Cuenta_Al_Azar();
          QString sCuenta = x.sCuenta, sMoneda, a, b;
          sCuenta_Buscada_ = x.sCuenta;
          bHallada_ = false;
          const bool bElegida = Ayuda_Cuentas(QStringLiteral("BCO"), sempresa_usuario, QString(), x.sBanco, sCuenta,
                                              sMoneda, det.dFecha, a, b);
          EXPECT_EQ(bElegida, bHallada_) << "la búsqueda de cuentas de la liquidación y su elección";
          if (bElegida) {
            det.sBanco = x.sBanco;
            det.sCuenta = sCuenta;
            det.Recalcula();
            Verifica_Propuesta(det, "la búsqueda de la cuenta");
          }
          break;
        }
        case 2: {
          // Bank and account typed, or only one of them (the other as it is: both banks hold
          // accounts of the same numbers), or a date, "CTA-MIX" typed and then the other bank.
          const TCuenta_Libro& x = Cuenta_Al_Azar();
          const int iCampos = static_cast<int>(azar_() % 4);
          if (iCampos == 3) {
            if (det.dFecha.Es_Nula()) det.Sale_Fecha(Fecha_Al_Azar());
            det.sCuenta = "CTA-MIX";
            if (det.Sale_Cuenta()) Verifica_Propuesta(det, "la cuenta");
            det.sBanco = Otro_Banco(det.sBanco);
            if (det.Sale_Banco()) Verifica_Propuesta(det, "el banco");
            break;
          }
          if (iCampos != 2) {
            // Only the bank: the other one, the account number kept.
            det.sBanco = iCampos == 1 && !det.sCuenta.trimmed().isEmpty() ? Otro_Banco(det.sBanco) : x.sBanco;
            if (det.Sale_Banco() && iCampos == 1) Verifica_Propuesta(det, "el banco");
          }
          if (iCampos != 1) {
            det.sCuenta = x.sCuenta;
            if (det.Sale_Cuenta()) Verifica_Propuesta(det, "la cuenta");
          }
          break;
        }
        case 3: {
          if (det.Detalle.empty() || !det.Valida_Pago()) break;
          const int j = Fila_Al_Azar(static_cast<int>(det.Detalle.size()));
          TDetalle_Liquidacion copia = det.Detalle[j];
          TPago_Liquidacion pago(copia, det);
          pago.Abre();
          if (azar_() % 2)
            pago.Sale_Monto_UM(copia.fMonto_Um_Movimiento / 2);
          else
            pago.Sale_Tipo_Cambio(copia.fTC_Pagado * 1.01);
          det.Fija_Pago(j, copia);
          tecleados_[Clave_De(copia.clave)].push_back(
              {det.Detalle[j].fMonto_Mc_Pagado, det.sBanco.trimmed(), det.sCuenta.trimmed(),
               det.dFecha.Es_Nula() ? QStringLiteral("NULL") : det.dFecha.Texto_Almacen().left(10),
               Moneda_De_Cuenta(det.sBanco, det.sCuenta)});
          break;
        }
        case 4:
          if (det.Detalle.size() > 1) det.Elimina(Fila_Al_Azar(static_cast<int>(det.Detalle.size())));
          break;
        case 5: {
          // The bank's search button: the bank field takes the choice and the account is cleared;
          // then the bank field is left.
          const TCuenta_Libro& x = Cuenta_Al_Azar();
          QString sBanco;
          sBanco_Buscado_ = x.sBanco;
          if (Ayuda_Custodio(sempresa_usuario, QString(), QStringLiteral("BCO"), sBanco, det.dFecha)) {
            EXPECT_EQ(sBanco.trimmed().toStdString(), x.sBanco.toStdString());
            det.sBanco = sBanco;
            det.sCuenta.clear();
            det.Sale_Banco();
          } else if (!det.dFecha.Es_Nula()) {
            // Without a date the search offers the holders valid on no day.
            ADD_FAILURE() << "la búsqueda de bancos de la liquidación no ofreció " << x.sBanco.toStdString();
          }
          break;
        }
        case 6: break;
      }
    }
    if (azar_() % 6 == 0) return;  // cancelled
    if (det.dFecha.Es_Nula()) det.Sale_Fecha(Fecha_Al_Azar());
    if (det.sCuenta.trimmed().isEmpty()) {
      const TCuenta_Libro& x = Cuenta_Al_Azar();
      det.sBanco = x.sBanco;
      det.sCuenta = x.sCuenta;
    }
    const qint64 iNumero = TLiquidacion_Det::Siguiente_Provisional();
    if (!det.Acepta()) {
      // A refusal of a settlement whose inputs are all valid is a fault, as a wrong amount is.
      std::string sPor;
      Visto("rechazos de \"Aceptar\" de la liquidación");
      if (Liquidacion_Valida(det, c, sPor))
        ADD_FAILURE() << "\"Aceptar\" rechazó una liquidación de datos válidos (" << det.sBanco.toStdString() << "/"
                      << det.sCuenta.toStdString() << " al " << det.dFecha.Texto().toStdString()
                      << "): " << dialogos->Textos().join(" / ").toStdString();
      return;
    }
    // What "Aceptar" takes is every row it shows, each made for the settlement's date and account:
    // a row it could not make refuses the settlement, it is never left out unpaid.
    Verifica_Filas(det, "\"Aceptar\" tomó la liquidación con");
    TAceptada a;
    a.sBanco = det.sBanco.trimmed();
    a.sCuenta = det.sCuenta.trimmed();
    a.dFecha = det.dFecha;
    for (const TDetalle_Liquidacion& d : det.Detalle)
      if (d.fMonto_Mc_Pagado > 0) a.filas.push_back(d);
    c.aceptadas[QString::number(iNumero)] = a;
  }

  void Graba_Liquidaciones_De(TCopia_Liq& c, const char* sAccion) {
    std::map<QString, TPedido> pedidos;
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    const bool bPurgada = Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE PID = '" + c.sPid + "'") == "0";
    for (const auto& [sNumero, a] : c.aceptadas) {
      bool bQuieta = !bPurgada, bValida = dCierre_.Es_Nula() || a.dFecha.Solo_Fecha() > dCierre_;
      for (const TDetalle_Liquidacion& d : a.filas) {
        const QString k = Clave_De(d.clave);
        bQuieta = bQuieta && c.versiones.count(k) && c.versiones[k] == version_[k] && !ligas.count(k);
        bValida =
            bValida &&
            Pago_Valido(k, Estado_De(a.dFecha, d.fMonto_Um_Pagado, d.fMonto_Mc_Pagado, a.sBanco, a.sCuenta), true);
      }
      for (const TDetalle_Liquidacion& d : a.filas) {
        TPedido x;
        x.estado = Estado_De(a.dFecha, d.fMonto_Um_Pagado, d.fMonto_Mc_Pagado, a.sBanco, a.sCuenta);
        x.bDebe = bQuieta && bValida;
        pedidos[Clave_De(d.clave)] = x;
      }
    }
    Mensajes();
    const TResultado_Liquidaciones r =
        Graba_Liquidaciones(c.sPid, c.sPid.toDouble(), kTitulo_Liq, static_cast<int>(c.aceptadas.size()));
    ++grabaciones_;
    const QStringList m = Mensajes();
    // Settlements made on the screen whose work rows another station purged are reported, never
    // saved as if complete.
    if (bPurgada && !c.aceptadas.empty()) {
      EXPECT_TRUE(m.join('\n').contains(QStringLiteral("otra estación depuró los registros de trabajo")))
          << sAccion << ": " << c.aceptadas.size() << " liquidaciones sin sus registros de trabajo y "
          << m.join(" / ").toStdString();
    }
    for (auto it = r.folios.constBegin(); it != r.folios.constEnd(); ++it) {
      const TAceptada& a = c.aceptadas[it.key()];
      liquidaciones_[it.value()] = {a.sBanco, a.sCuenta,
                                    a.dFecha.Es_Nula() ? QStringLiteral("NULL") : a.dFecha.Texto_Almacen().left(10)};
    }
    Verifica_Escritura(pedidos, m, sAccion, 'L');
    // The screen selects again after a save.
    Selecciona_Liquidaciones(c);
  }

  // Whether a remittance loaded at or after sHora (a link's time; empty: none counts) paid the
  // flow's instalment and is not annulled.
  bool Pagada_Por_Remesa_Desde(const QString& k, const QString& sHora) const {
    const TDef* f = Def(k);
    if (sHora.isEmpty() || !f || f->iFolio_Omd != 805) return false;
    for (const TRemesa_Hecha& r : remesas_) {
      auto c = r.cuotas.find(f->iCupon);
      if (!r.bAnulada && r.sHora >= sHora && c != r.cuotas.end() && c->second.bPaga) return true;
    }
    return false;
  }

  // "Anula Liquidacion" on a summary row of the copy's list: of a selection made now, or of the one
  // the copy made earlier (another user may have annulled it since). The annulment unpays each
  // flow its links name while the flow holds the settlement's payment (the row's bank and account,
  // written by a settlement or before flows recorded their writer, not paid again by a remittance
  // loaded since) and leaves the others as they are; a link that names no flow, or several, refuses
  // it whole, and so does an annulment already made.
  void Anula(TCopia_Liq& c, bool bSeleccion_Previa = false) {
    // The screen refuses an annulment while it has settlements to save.
    if (!c.aceptadas.empty()) return;
    if (!bSeleccion_Previa) Selecciona_Liquidaciones(c, true);
    if (HasFatalFailure()) return;
    std::vector<int> resumenes;
    for (size_t i = 0; i < c.filas.size(); ++i)
      if (c.filas[i].Resumen()) resumenes.push_back(static_cast<int>(i));
    if (resumenes.empty()) return;
    const TFila_Liquidacion x = c.filas[resumenes[azar_() % resumenes.size()]];
    const QString sFolio = x.sFolio_Liquidacion.trimmed();
    const bool bYa_Anulada = Valor(
                                 "SELECT COUNT(*) FROM KX_CTR_ANULACION WHERE Empresa = '001' AND Transaccion = "
                                 "'LIQTES' AND Folio = '" +
                                 sFolio + "'") != "0";
    const TFecha dFila = (x.dFecha_Pago.Es_Nula() ? x.dFecha_Mov : x.dFecha_Pago).Solo_Fecha();
    const bool bCerrada = !dCierre_.Es_Nula() && dFila <= dCierre_;
    QString sCausa;  // why the annulment must be refused whole
    std::map<QString, TPedido> pedidos;
    QStringList dejados;
    for (const TLiga& l : Ligas(false, sFolio)) {
      const std::vector<QString> flujos = Flujos_De(l);
      if (flujos.size() != 1) {
        sCausa = flujos.empty() ? QStringLiteral("Otro usuario cambió o anuló")
                                : QStringLiteral("se grabó con una versión anterior del sistema");
        continue;
      }
      const QString& k = flujos.front();
      const TEstado& e = libro_actual_.at(k);
      const bool bSuya = e.sBanco == x.sCodigo_Banco.trimmed() && e.sCuenta == x.sCuenta_Banco.trimmed() &&
                         (e.sOrigen.isEmpty() || e.sOrigen == QLatin1String("L") || e.sOrigen == QLatin1String("A")) &&
                         !Pagada_Por_Remesa_Desde(k, l.sHora);
      if (!bSuya) {
        dejados << k;
        continue;
      }
      TPedido p;
      p.estado = e;
      p.estado.fUM = p.estado.fMC = 0;
      p.estado.sFecha = QStringLiteral("NULL");
      p.estado.sBanco.clear();
      p.estado.sCuenta.clear();
      p.bDebe = true;
      pedidos[k] = p;
    }
    const bool bRechazo = bYa_Anulada || bCerrada || !sCausa.isEmpty();
    Visto(bYa_Anulada          ? "anulaciones ya hechas por otro usuario"
          : bCerrada           ? "anulaciones en un día cerrado"
          : !sCausa.isEmpty()  ? "anulaciones con una liga que no nombra un flujo"
          : !dejados.isEmpty() ? "anulaciones que dejan flujos con su pago"
                               : "anulaciones simples");
    Mensajes();
    const bool bAnulada = Anula_Liquidacion(x, kTitulo_Liq);
    ++grabaciones_;
    const QStringList m = Mensajes();
    const std::string sVista = bSeleccion_Previa ? "desde una selección anterior" : "desde una selección nueva";
    const QString sTexto = m.join('\n');
    if (bYa_Anulada) {
      EXPECT_FALSE(bAnulada) << "anuló otra vez la liquidación " << sFolio.toStdString() << " " << sVista;
      EXPECT_TRUE(sTexto.contains("Otro usuario ya anuló la liquidación " + sFolio)) << sTexto.toStdString();
    } else if (!sCausa.isEmpty() && !bCerrada) {
      EXPECT_FALSE(bAnulada) << "anuló la liquidación " << sFolio.toStdString()
                             << " cuyas ligas no nombran un flujo cada una";
      EXPECT_TRUE(sTexto.contains(sCausa)) << sTexto.toStdString();
    } else if (!bRechazo) {
      EXPECT_TRUE(bAnulada) << "rechazó anular la liquidación " << sFolio.toStdString() << " " << sVista << ": "
                            << sTexto.toStdString();
      if (bAnulada && !dejados.isEmpty()) {
        EXPECT_TRUE(sTexto.contains(QStringLiteral("Quedan con su pago")))
            << "dejó " << dejados.join(", ").toStdString() << " sin decirlo: " << sTexto.toStdString();
      }
    }
    if (!bAnulada)
      for (auto& [k, p] : pedidos) p.bDebe = false;
    Verifica_Escritura(pedidos, m, "anulación", ' ');
    Selecciona_Liquidaciones(c);
  }

  // ---- The loads, the maturity rewrite and the close.

  // The key of loan 805's instalment row of a coupon ("" when it has none).
  QString Clave_Cupon(int iCupon) const {
    for (const TDef& f : libro_)
      if (f.sEmpresa == QLatin1String("001") && f.sTransaccion == QLatin1String("VCTO") && f.iFolio_Omd == 805 &&
          f.iCupon == iCupon)
        return f.Clave();
    return {};
  }

  // The definition of a row the book did not have, as stored.
  TDef Lee_Def(const QString& k) {
    const QStringList c = k.split('|');
    TDef f{.sEmpresa = c[0],
           .sCartera = c[1],
           .sTransaccion = c[2],
           .sFolio = c[3],
           .sTipo = c[4],
           .sMoneda_MC = c[5],
           .sUnidad = kUF};
    f.iItem = c[6].toInt();
    f.iCupon = c[7].toInt();
    const QStringList v =
        Valor(
            "SELECT printf('%!.17g', MONTO_UM_MOVIMIENTO) || '#' || printf('%!.17g', MONTO_MC_MOVIMIENTO) || '#' "
            "|| FECHA_MOV || '#' || COALESCE(NEMOTECNICO, '') || '#' || COALESCE(TRANSACCION_OMD, '') || '#' || "
            "COALESCE(CAST(FOLIO_INTERNO_OMD AS INT), 0) FROM KX_TES_EGRING WHERE EMPRESA = '" +
            c[0] + "' AND CARTERA = '" + c[1] + "' AND TRANSACCION = '" + c[2] + "' AND FOLIO_INTERNO = '" + c[3] +
            "' AND COALESCE(ITEM_OMD, 0) = " + c[6] + " AND COALESCE(NRO_CUPON, 0) = " + c[7] +
            " AND substr(FECHA_MOV, 1, 10) = '" + c[8] + "'")
            .split('#');
    if (v.size() < 6) return f;
    f.fUM = v[0].toDouble();
    f.fMC = v[1].toDouble();
    f.dVence = TFecha::Desde_Texto_Almacen(v[2]);
    f.sNemotecnico = v[3];
    f.sTransaccion_Omd = v[4];
    f.iFolio_Omd = v[5].toInt();
    return f;
  }

  // The flow of key viejo is now the row d (a rewrite gave it a new folio, perhaps a new due date
  // and amounts): the book follows it with its payment and the figures typed for it; the copies
  // that listed the old row hold a row that is gone.
  void Renombra(const QString& viejo, const TDef& d) {
    for (TDef& f : libro_)
      if (f.Clave() == viejo) f = d;
    libro_actual_[d.Clave()] = libro_actual_.at(viejo);
    libro_actual_.erase(viejo);
    ++version_[viejo];
    if (tecleados_.count(viejo)) tecleados_[d.Clave()] = tecleados_[viejo];
  }

  // After a load or a rewrite: the rows it inserted (an instalment of the loan that had none) or
  // replaced (the instalment's row under a new folio) join the book, unpaid before the write and
  // as the old row was respectively. Any other row that comes or goes is a fault.
  void Sincroniza_Flujos(const char* sAccion) {
    const std::map<QString, TEstado> ahora = Lee_Libro();
    std::vector<QString> idos, nuevos;
    for (const auto& [k, e] : libro_actual_)
      if (!ahora.count(k)) idos.push_back(k);
    for (const auto& [k, e] : ahora)
      if (!libro_actual_.count(k)) nuevos.push_back(k);
    for (const QString& k : nuevos) {
      const TDef d = Lee_Def(k);
      if (d.iFolio_Omd != 805 || d.sTransaccion != QLatin1String("VCTO")) {
        ADD_FAILURE() << sAccion << " escribió un flujo que no es del préstamo: " << k.toStdString();
        libro_.push_back(d);
        libro_actual_[k] = ahora.at(k);
        continue;
      }
      auto it = std::find_if(idos.begin(), idos.end(), [&](const QString& v) {
        const TDef* o = Def(v);
        return o && o->iFolio_Omd == 805 && o->iCupon == d.iCupon;
      });
      if (it != idos.end()) {
        Renombra(*it, d);
        idos.erase(it);
      } else {
        libro_.push_back(d);
        libro_actual_[k] = Estado_De(TFecha(), 0, 0, {}, {});
      }
    }
    for (const QString& k : idos) {
      ADD_FAILURE() << sAccion << " borró el flujo " << k.toStdString();
      libro_actual_.erase(k);
      std::erase_if(libro_, [&](const TDef& f) { return f.Clave() == k; });
    }
  }

  // Unpaid, the bank and account kept (as the loads and the remittance annulment leave them).
  static TEstado Impago(const TEstado& a) {
    TEstado e = a;
    e.sFecha = QStringLiteral("NULL");
    e.fUM = e.fMC = 0;
    return e;
  }

  // Pesos given by a remittance for the flow's bank and account: they must be in pesos where the
  // account decides ("MOVTO_CAJA") and the row has one.
  bool Pesos_Validos(const TEstado& a) const { return !bMovto_ || Moneda_De_Cuenta(a.sBanco, a.sCuenta) == kCLP; }
  // Pesos the rule could take in another currency: under "MOVTO_CAJA" without an account (the UM's).
  bool Pesos_Dudosos(const TEstado& a) const { return bMovto_ && a.sCuenta.isEmpty(); }
  void Tecleado_En_Pesos(const QString& k, const TEstado& e) {
    tecleados_[k].push_back({e.fMC, e.sBanco, e.sCuenta, e.Dia(), kCLP});
  }

  // The payment a dividend load writes on the flow k that holds a, for fUM paid on d where the
  // file gives fPesos: the MC in the currency the rule asks for the row's bank and account (the
  // account's under "MOVTO_CAJA", the UM's there without one, the flow's elsewhere), the pesos
  // where that is the peso, else the UM converted at the day's rate; nullopt where it cannot be
  // made (an unknown currency, a day without a rate).
  std::optional<TEstado> Pago_Dividendo(const QString& k, const TEstado& a, TFecha d, double fUM, double fPesos) const {
    const TDef* f = Def(k);
    const QString sMoneda = f ? Moneda_Requerida(*f, a, bMovto_) : QString();
    if (sMoneda.isEmpty()) return std::nullopt;
    double fMC = fPesos;
    if (sMoneda != kCLP) {
      if (!Convierte(fUM, f->sUnidad, sMoneda, d, fMC)) return std::nullopt;
      fMC = Redondea(fMC, Decimales(sMoneda));
    }
    return Estado_De(d, fUM, fMC, a.sBanco, a.sCuenta);
  }

  // Why a load may not write the payment e on the flow k ("" when it may).
  std::string Impide(const QString& k, const TEstado& e, const std::multimap<QString, QString>& ligas) const {
    if (ligas.count(k)) return "una liquidación vigente lo paga";
    if (Cerrado(k, e)) return "el cierre de tesorería cubre el día que le da";
    return {};
  }

  // A payment the automatic load wrote, or one it wrote before flows recorded their writer: a
  // date, no bank or account, and the UM converted into pesos on that date.
  bool Pago_De_Carga(const QString& k, const TEstado& a) const {
    if (!a.Pagado() || a.sFecha == QLatin1String("NULL")) return false;
    if (a.sOrigen == QLatin1String("D") || a.sOrigen == QLatin1String("F")) return true;
    if (!a.sOrigen.isEmpty() && a.sOrigen != QLatin1String("A")) return false;
    if (!a.sBanco.isEmpty() || !a.sCuenta.isEmpty() || (!a.sMoneda.isEmpty() && a.sMoneda != kCLP)) return false;
    const TDef* f = Def(k);
    double v = 0;
    if (!f || !Convierte(a.fUM, f->sUnidad, kCLP, a.Dia_Pago(), v)) return false;
    return Redondea(v, 0) == a.fMC;
  }

  static QString Texto_Fecha(TFecha d, const char* sFormato) { return d.A_QDate().toString(sFormato); }

  void Escribe_Archivo(const QString& sArchivo, const QStringList& lineas) {
    QFile f(sArchivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lineas.join("\r\n").toLatin1());
  }

  // "Carga de Remesas": one to three lines of the loan's instalments (some paying the instalment,
  // some only its concepts), each paid on some day of March with a cut-off in its due month. Each
  // paying line writes its pesos and UF on the instalment's row, inserting the row an instalment
  // lacks; a row that a live settlement pays, or a change the treasury close covers, is refused;
  // under "MOVTO_CAJA" a row whose account is in dollars cannot take pesos.
  void Carga_Remesa() {
    std::vector<int> cupones{1, 2, 3, 4};
    std::shuffle(cupones.begin(), cupones.end(), azar_);
    cupones.resize(1 + azar_() % 3);
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    struct TLinea {
      int iCupon;
      bool bPaga;
      TEstado pago;    // what the line pays
      TPedido pedido;  // what may become of the row
      bool bNueva;     // the instalment has no row yet
    };
    std::vector<TLinea> lineas;
    QStringList texto;
    for (int c : cupones) {
      TLinea l{c, azar_() % 5 != 0, {}, {}, false};
      const TFecha dPago = Fecha_Al_Azar();
      const double fUM = Redondea(100 + static_cast<double>(azar_() % 300000) / 10000, 4);
      const double fMC = std::round(fUM * 38500 + static_cast<double>(azar_() % 1000));
      QStringList m(iMontos_Remesa, QStringLiteral("0"));
      m[Int_Pesos] = QStringLiteral("1500");
      m[Int_UF] = QStringLiteral("0.0400");
      if (l.bPaga) {
        m[Dividendo_Pesos] = QString::number(fMC, 'f', 0);
        m[Dividendo_UF] = QString::number(fUM, 'f', 4);
      }
      texto << "M805;" + QString::number(c) + ";" + Texto_Fecha(cupones_805_[c - 1].dVence, "dd/MM/yyyy") + ";" +
                   Texto_Fecha(dPago, "dd/MM/yyyy") + ";" + m.join(';');
      const QString k = Clave_Cupon(c);
      l.bNueva = k.isEmpty();
      const TEstado a = l.bNueva ? Estado_De(TFecha(), 0, 0, {}, {}) : libro_actual_.at(k);
      l.pago = Estado_De(dPago, fUM, fMC, a.sBanco, a.sCuenta);
      // A new row needs the conversion of its amounts due: it may be refused.
      l.pedido.sPor = !l.bPaga                                 ? "su línea no paga el cupón"
                      : !Pesos_Validos(a) && !Pesos_Dudosos(a) ? "su cuenta no es en pesos"
                                                               : Impide(k, l.pago, ligas);
      const bool bPuede = l.pedido.sPor.empty();
      l.pedido.estado = bPuede ? l.pago : a;
      l.pedido.bDebe = bPuede && !l.bNueva && Pesos_Validos(a);
      lineas.push_back(l);
    }
    const QString sArchivo = Carpeta() + "/remesa.csv";
    Escribe_Archivo(sArchivo, texto);
    TCarga_Remesas carga;
    carga.Carga_Cupones = [this](const TTenencia&, TFecha, TFecha, TReg_descriptor& d, TArray_Mem_Desarr& a,
                                 int& iUltimo, QString&, QString&) {
      d.NRO_CUPONES = static_cast<double>(cupones_805_.size());
      d.BASE_CONVERSION = 100;
      a.assign(cupones_805_.size() + 1, {});
      for (size_t i = 0; i < cupones_805_.size(); ++i) {
        a[i + 1].Fecha_Vcto = cupones_805_[i].dVence;
        a[i + 1].Interes = cupones_805_[i].fInteres;
        a[i + 1].Amortizacion = cupones_805_[i].fAmortizacion;
        a[i + 1].Saldo_Insoluto = cupones_805_[i].fSaldo;
      }
      iUltimo = static_cast<int>(cupones_805_.size());
      return true;
    };
    const QString sUltima =
        Valor("SELECT COALESCE(MAX(CAST(FOLIO_INTERNO AS INT)), 0) FROM KX_TES_EGRING_REMESAS WHERE EMPRESA = '001'");
    Mensajes();
    const TResultado_Carga_Remesas r = carga.Carga(sArchivo);
    ++grabaciones_;
    QStringList m = Mensajes();
    for (int i = 0; i < carga.T_Paradox.RecordCount(); ++i) {
      carga.T_Paradox.RecNo(i + 1);
      m << carga.T_Paradox.FieldByName("Modulo").AsString() + ": " + carga.T_Paradox.FieldByName("Error").AsString();
    }
    Visto(r == TResultado_Carga_Remesas::Finalizado ? "remesas cargadas sin errores" : "remesas cargadas con errores");
    Sincroniza_Flujos("la carga de remesas");
    std::map<QString, TPedido> pedidos;
    for (TLinea& l : lineas) {
      const QString k = Clave_Cupon(l.iCupon);
      if (k.isEmpty()) continue;
      if (l.bPaga && l.pedido.estado == l.pago) Tecleado_En_Pesos(k, l.pago);
      pedidos[k] = l.pedido;
    }
    Verifica_Escritura(pedidos, m, "carga de remesas", 'R');
    // "Carga Finalizada" loaded every line: each paying line's payment is on its row.
    if (r == TResultado_Carga_Remesas::Finalizado)
      for (const TLinea& l : lineas) {
        const QString k = Clave_Cupon(l.iCupon);
        if (l.bPaga) {
          EXPECT_TRUE(!k.isEmpty() && libro_actual_.at(k) == l.pago)
              << "\"Carga Finalizada\" y el cupón " << l.iCupon << " no tiene el pago de su línea " << l.pago.Texto();
        }
      }
    // The remittance, as registered.
    const QString sFolio =
        Valor("SELECT COALESCE(MAX(CAST(FOLIO_INTERNO AS INT)), 0) FROM KX_TES_EGRING_REMESAS WHERE EMPRESA = '001'");
    if (sFolio == sUltima) return;
    TRemesa_Hecha h;
    h.sEmpresa = "001";
    h.sFolio = sFolio;
    h.sHora = Valor(
        "SELECT FECHA_HORA FROM KX_TES_EGRING_REMESAS WHERE EMPRESA = '001' AND TRANSACCION = 'REMESA' "
        "AND CAST(FOLIO_INTERNO AS INT) = " +
        sFolio);
    const QString t = Valor(
        "SELECT group_concat(x, char(10)) FROM (SELECT NUMERO_CUPON || '#' || COALESCE(PAGA_DIVIDENDO, 'S') || '#' "
        "|| substr(FECHA_PAGO, 1, 10) AS x FROM KX_TES_EGRING_REMESAS_DET WHERE EMPRESA = '001' AND TRANSACCION = "
        "'REMESA' AND CAST(FOLIO_INTERNO AS INT) = " +
        sFolio + ")");
    for (const QString& x : t.split('\n', Qt::SkipEmptyParts)) {
      const QStringList c = x.split('#');
      TCuota_Remesa& q = h.cuotas[c[0].toInt()];
      q.bPaga = c[1] != QLatin1String("N");
      q.sDia = c[2];
      for (const TLinea& l : lineas) {
        const QString k = Clave_Cupon(l.iCupon);
        if (l.iCupon == c[0].toInt() && !k.isEmpty() && libro_actual_.at(k) == l.pago) {
          q.bEscrito = true;
          q.escrito = l.pago;
        }
      }
    }
    remesas_.push_back(h);
  }

  // "Anulacion Remesas" of one of the remittances loaded, found by its search. Refused when it is
  // annulled already, when the close covers its earliest payment day, or when an earlier valid
  // remittance registers an instalment it paid. Else it unpays each instalment it paid that no
  // later valid remittance paid, whose row still holds the payment it wrote and that no live
  // settlement pays; every other row keeps what it has.
  void Anula_Remesa() {
    if (remesas_.empty()) return;
    TRemesa_Hecha& r = remesas_[azar_() % remesas_.size()];
    const int iFolio = r.sFolio.toInt();
    const bool bYa = Valor(
                         "SELECT COUNT(*) FROM KX_CTR_ANULACION WHERE Empresa = '001' AND Transaccion = 'REMESA' "
                         "AND Folio = '" +
                         r.sFolio + "'") != "0";
    QString sMinimo;
    for (const auto& [c, q] : r.cuotas)
      if (sMinimo.isEmpty() || q.sDia < sMinimo) sMinimo = q.sDia;
    const bool bCerrada = !dCierre_.Es_Nula() && !sMinimo.isEmpty() && sMinimo <= dCierre_.Texto_Almacen().left(10);
    auto paga = [](const TRemesa_Hecha& x, int c) {
      auto it = x.cuotas.find(c);
      return !x.bAnulada && it != x.cuotas.end() && it->second.bPaga;
    };
    bool bAnterior = false;
    for (const TRemesa_Hecha& x : remesas_)
      for (const auto& [c, q] : r.cuotas) bAnterior = bAnterior || (x.sFolio.toInt() < iFolio && q.bPaga && paga(x, c));
    const bool bRechazo = bYa || bCerrada || bAnterior;
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    std::map<QString, TPedido> pedidos;
    for (const auto& [c, q] : r.cuotas) {
      const QString k = Clave_Cupon(c);
      if (k.isEmpty()) continue;
      const TEstado& e = libro_actual_.at(k);
      bool bPosterior = false;
      for (const TRemesa_Hecha& x : remesas_) bPosterior = bPosterior || (x.sFolio.toInt() > iFolio && paga(x, c));
      // Its payment as the remittance wrote it, still the remittance's (nobody gave it an account).
      const bool bSuyo = q.bPaga && q.bEscrito && e.sFecha == q.escrito.sFecha && e.fUM == q.escrito.fUM &&
                         e.fMC == q.escrito.fMC && e.sOrigen == QLatin1String("R");
      TPedido p;
      p.estado = e;
      if (!bRechazo && bSuyo && !bPosterior && !ligas.count(k)) {
        p.estado = Impago(e);
        p.bDebe = true;
      }
      p.sPor = !q.bPaga         ? "su línea no pagó el cupón"
               : !bSuyo         ? "el flujo ya no tiene el pago de la remesa"
               : bPosterior     ? "una remesa posterior pagó el cupón"
               : ligas.count(k) ? "una liquidación vigente lo paga"
                                : "";
      pedidos[k] = p;
    }
    Visto(bYa         ? "anulaciones de remesas ya anuladas"
          : bCerrada  ? "anulaciones de remesas en un día cerrado"
          : bAnterior ? "anulaciones de remesas con otra anterior"
                      : "anulaciones de remesas");
    TAnulacion_Remesas a;
    a.Abre();
    sRemesa_Buscada_ = r.sFolio;
    bHallada_ = false;
    const bool bElegida = a.Busca();
    EXPECT_TRUE(bElegida) << "la búsqueda de remesas no ofreció la remesa " << r.sFolio.toStdString();
    if (!bElegida) return;
    EXPECT_EQ(Remesa_Anulacion.sFolio.toStdString(), r.sFolio.toStdString());
    Mensajes();
    const bool bAnulada = a.Anula(r.sFolio);
    ++grabaciones_;
    const QStringList m = Mensajes();
    const QString sTexto = m.join('\n');
    if (bYa) {
      EXPECT_FALSE(bAnulada) << "anuló otra vez la remesa " << r.sFolio.toStdString();
      EXPECT_TRUE(sTexto.contains(QStringLiteral("Remesa ya esta Anulada"))) << sTexto.toStdString();
    } else if (bCerrada) {
      EXPECT_FALSE(bAnulada) << "anuló la remesa " << r.sFolio.toStdString() << " pagada el " << sMinimo.toStdString()
                             << " con el cierre al " << dCierre_.Texto().toStdString();
    } else if (bAnterior) {
      EXPECT_FALSE(bAnulada) << "anuló la remesa " << r.sFolio.toStdString()
                             << " con una anterior vigente que registra su cupón";
      EXPECT_TRUE(sTexto.contains(QStringLiteral("No puede Anular Remesa"))) << sTexto.toStdString();
    } else {
      EXPECT_TRUE(bAnulada) << "rechazó anular la remesa " << r.sFolio.toStdString() << ": " << sTexto.toStdString();
    }
    if (!bAnulada)
      for (auto& [k, p] : pedidos) {
        p.bDebe = false;
        p.estado = libro_actual_.at(k);
      }
    Verifica_Escritura(pedidos, m, "anulación de remesa", ' ');
    if (bAnulada) r.bAnulada = true;
  }

  // "Carga Automatica de Dividendos" by instrument code: one or two instalments of the loan, each
  // paid some day of March for some UF (its MC the UF at that day's rate in pesos), or a line of
  // the zero date, which pays nothing. A dated line writes its payment where no live settlement
  // pays the row and the close does not cover the change (under "MOVTO_CAJA" the pesos only where
  // the account is in pesos, or, without account, if the rule takes them); a line of the zero
  // date may only take back a payment of this load that the row still holds.
  void Carga_Dividendos_Automatica() {
    std::vector<int> cupones{1, 2, 3, 4};
    std::shuffle(cupones.begin(), cupones.end(), azar_);
    cupones.resize(1 + azar_() % 2);
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    std::map<QString, TPedido> pedidos;
    QStringList texto;
    for (int c : cupones) {
      const bool bCero = azar_() % 4 == 0;
      const TFecha d = Fecha_Al_Azar();
      const double fUM = Redondea(100 + static_cast<double>(azar_() % 300000) / 10000, 4);
      const QString sMonto = QString::number(fUM, 'f', 5);
      texto << QStringLiteral("EMI5").leftJustified(10) + QStringLiteral("MUT-5").leftJustified(30) +
                   QString::number(c).rightJustified(3, '0') + (bCero ? "18991230" : Texto_Fecha(d, "yyyyMMdd")) +
                   sMonto.section('.', 0, 0).rightJustified(11, '0') + sMonto.section('.', 1, 1);
      const QString k = Clave_Cupon(c);
      if (k.isEmpty()) continue;
      const TEstado& a = libro_actual_.at(k);
      TPedido p;
      p.estado = a;
      if (!bCero) {
        const std::optional<TEstado> pago = Pago_Dividendo(k, a, d, fUM, Redondea(fUM * Tasa(kUF, d), 0));
        p.sPor = !Con_Tasa(d) || !pago ? "sin paridad el día del pago" : Impide(k, *pago, ligas);
        if (p.sPor.empty()) {
          p.estado = *pago;
          p.bDebe = true;
        }
      } else if (!a.Pagado()) {
        p.sPor = "una línea de fecha cero no tiene qué deshacer";
      } else if (!Pago_De_Carga(k, a)) {
        p.sPor = "una línea de fecha cero sólo deshace un pago de una carga de dividendos";
      } else {
        p.sPor = Impide(k, Impago(a), ligas);
        if (p.sPor.empty()) {
          p.estado = Impago(a);
          p.bDebe = true;
        }
      }
      pedidos[k] = p;
    }
    TParametros_Carga_Dividendos p;
    p.sArchivo = Carpeta() + "/dividendos.txt";
    p.carga = TCarga_Por::Nemotecnico;
    Escribe_Archivo(p.sArchivo, texto);
    TCarga_Dividendos_Auto carga;
    carga.Inicia();
    Mensajes();
    if (carga.Leer(p) == TResultado_Carga_Dividendos::Leido) carga.Grabar(p);
    ++grabaciones_;
    Visto("cargas automáticas de dividendos");
    QStringList m = Mensajes();
    for (const TFila_Error_Dividendo& x : carga.Errores()) m << x.Modulo_Error;
    Verifica_Escritura(pedidos, m, "carga automática de dividendos", 'D');
  }

  // "Carga de Dividendos con Fecha de Pago", a flat file validated, then loaded: one or two
  // instalments of the loan, each paid some day of March for UF and pesos, or a line of the zero
  // date. The load writes unpaid rows only, all its lines or none; a line of the zero date never
  // leaves amounts without a payment date.
  void Carga_Dividendos_Con_Fecha() {
    std::vector<int> cupones{1, 2, 3, 4};
    std::shuffle(cupones.begin(), cupones.end(), azar_);
    cupones.resize(1 + azar_() % 2);
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    std::map<QString, TPedido> pedidos;
    std::vector<std::pair<QString, TEstado>> pagos;
    QStringList texto;
    bool bTodas = true;  // every line must be loaded
    for (int c : cupones) {
      const bool bCero = azar_() % 4 == 0;
      const TFecha d = Fecha_Al_Azar();
      const double fUM = Redondea(100 + static_cast<double>(azar_() % 300000) / 10000, 4);
      const double fMC = std::round(fUM * 38500 + static_cast<double>(azar_() % 1000));
      const QString k = Clave_Cupon(c);
      const TFecha dVence = k.isEmpty() ? cupones_805_[c - 1].dVence : Def(k)->dVence;
      const QString sUM = QString::number(fUM, 'f', 4);
      texto << (bCero ? QStringLiteral("30121899") : Texto_Fecha(d, "ddMMyyyy")) +
                   QStringLiteral("MUT-5").leftJustified(25) + QString(10, ' ') +
                   QString::number(c).rightJustified(4, '0') + Texto_Fecha(dVence, "ddMMyyyy") +
                   QStringLiteral("0000000100000") + "0000" + QStringLiteral("0000000100000") + "0000" + "0001" +
                   "5000" + "0010" + "0000" + sUM.section('.', 0, 0).rightJustified(4, '0') + sUM.section('.', 1, 1) +
                   QString::number(fMC, 'f', 0).rightJustified(11, '0') + QString(11, '0');
      if (k.isEmpty()) {
        bTodas = false;
        continue;
      }
      const TEstado& a = libro_actual_.at(k);
      const std::optional<TEstado> pago = Pago_Dividendo(k, a, d, fUM, fMC);
      TPedido p;
      p.estado = a;
      p.sPor = bCero       ? "una línea de fecha cero no paga"
               : a.fUM > 0 ? "el cupón ya está pagado"
               : !pago     ? "su monto MC no se puede hacer en la moneda de su cuenta ese día"
                           : Impide(k, *pago, ligas);
      if (p.sPor.empty()) {
        p.estado = *pago;
        if (pago->fMC == fMC && Moneda_Requerida(*Def(k), a, bMovto_) == kCLP) pagos.push_back({k, *pago});
      }
      bTodas = bTodas && pago && p.estado == *pago && !Toca_Cierre(k, *pago);
      pedidos[k] = p;
    }
    for (auto& [k, p] : pedidos) p.bDebe = bTodas;
    for (const auto& [k, e] : pagos) Tecleado_En_Pesos(k, e);
    TParametros_Carga_Fecha p;
    p.sArchivo = Carpeta() + "/dividendos_fecha.txt";
    p.tipo = TTipo_Archivo_Fecha::Plano;
    Escribe_Archivo(p.sArchivo, texto);
    TCarga_Dividendo_Fecha carga;
    Mensajes();
    if (carga.Validar(p) == TResultado_Carga_Fecha::Sin_Errores) carga.Cargar(p);
    ++grabaciones_;
    Visto("cargas de dividendos con fecha");
    QStringList m = Mensajes();
    for (const TFila_Error_Carga& x : carga.Errores()) m << x.Modulo + ": " + x.Error;
    Verifica_Escritura(pedidos, m, "carga de dividendos con fecha", 'F');
  }

  // The maturity calculation writes one instalment of the loan, as its table gives it or with
  // another due date or amount. A row of that due date not paid as due stays, and so does a
  // settled row (a bank, an account or a live settlement) and one the close covers; any other is
  // replaced under a new folio: paid as due at the new amounts if it was so (or if it is new),
  // else with its own payment.
  void Reescribe_Vencimiento() {
    const int c = 1 + static_cast<int>(azar_() % 4);
    const QString k = Clave_Cupon(c);
    const TDef* f = k.isEmpty() ? nullptr : Def(k);
    const TFecha dTabla = f ? f->dVence : cupones_805_[c - 1].dVence;
    const double fTabla = f ? f->fUM : 115;
    const TFecha D = azar_() % 2 ? dTabla : Dia(Dia_Habil());
    const double fUM = azar_() % 2 ? fTabla : Redondea(115 * (1 + static_cast<double>(azar_() % 20) / 100), 4);
    const double fMC = MC_De(fUM, kUF, kCLP, D);
    const TEstado a = k.isEmpty() ? Estado_De(TFecha(), 0, 0, {}, {}) : libro_actual_.at(k);
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    const bool bAl_Vencimiento = f && a.sFecha == f->dVence.Texto_Almacen() && a.fUM == f->fUM;
    const bool bCerrado = !dCierre_.Es_Nula() && (D <= dCierre_ || (f && f->dVence.Solo_Fecha() <= dCierre_));
    bool bQueda = false;
    if (f && f->dVence.Solo_Fecha() == D && !bAl_Vencimiento) bQueda = true;
    if (f && (!a.sBanco.isEmpty() || !a.sCuenta.isEmpty() || ligas.count(k))) bQueda = true;
    TEstado nuevo = a;
    if (!f || bAl_Vencimiento) nuevo = Estado_De(D, fUM, fMC, {}, {});
    // Paid as due under "MOVTO_CAJA" without an account: the rule may take the pesos or refuse.
    const bool bDebe = !bQueda && !bCerrado && (!bMovto_ || !nuevo.Pagado() || (f && !bAl_Vencimiento));
    Visto(bQueda ? "reescrituras de vencimientos que deben quedar" : "reescrituras de vencimientos");
    TCalculo_Vencimientos calculo;
    calculo.dfecha_hora_Servidor = dApertura_;
    bool bOk = false;
    QString sTitulo, sMensaje;
    Mensajes();
    calculo.Graba_Vencimiento("001", "CUI", "COMPRA", "805", 1, D, D, "I", kCLP, "MUT-5", fUM * 0.15 / 1.15, fUM / 1.15,
                              1000, 1000, fUM, fMC, 0, 0, c, bOk, sTitulo, sMensaje);
    ++grabaciones_;
    QStringList m = Mensajes();
    if (!sMensaje.isEmpty()) m << sTitulo + " " + sMensaje;
    for (const TError_Vencimiento& x : calculo.Errores()) m << x.Modulo_Error;
    Sincroniza_Flujos("la reescritura de vencimientos");
    const QString k2 = Clave_Cupon(c);
    const bool bReescrito = k2 != k;
    const std::string sCupon = "el vencimiento del cupón " + std::to_string(c);
    if (bQueda || bCerrado) {
      EXPECT_FALSE(bReescrito) << "reescribió " << sCupon << " que debía quedar: " << a.Texto();
    } else if (bDebe) {
      EXPECT_TRUE(bReescrito) << "no reescribió " << sCupon << " (" << sMensaje.toStdString() << ")";
    }
    std::map<QString, TPedido> pedidos;
    if (!k2.isEmpty()) {
      TPedido p;
      p.estado = bReescrito ? nuevo : libro_actual_.at(k2);
      p.bDebe = bDebe;
      pedidos[k2] = p;
      if (bReescrito) {
        const TDef* d = Def(k2);
        EXPECT_TRUE(d->dVence.Solo_Fecha() == D && d->fUM == fUM && d->fMC == fMC)
            << sCupon << " reescrito con " << d->dVence.Texto().toStdString() << " " << d->fUM << " " << d->fMC;
        if (nuevo.Pagado() && !(nuevo == a)) Tecleado_En_Pesos(k2, nuevo);
      }
    }
    Verifica_Escritura(pedidos, m, "reescritura de vencimientos", 'V');
  }

  // A treasury close of the company on some day of the first half of March, after any earlier one.
  void Cierra_Tesoreria() {
    const TFecha d = Dia(5 + static_cast<int>(azar_() % 10));
    if (!dCierre_.Es_Nula() && d <= dCierre_) return;
    TCierre_Contable c;
    c.sEmpresa = "001";
    c.sProceso = "TESORE";
    Mensajes();
    const bool bOk = c.Agrega(d, d.Texto()) && c.Confirma();
    EXPECT_TRUE(bOk) << "el cierre de tesorería al " << d.Texto().toStdString() << ": "
                     << Mensajes().join(" / ").toStdString();
    if (bOk) dCierre_ = d;
    Visto("cierres de tesorería");
  }

  // ---- The readers.

  // A mismatch of a reader, reported once per seed (the same figure read again by the readers after
  // later writes is the same fault).
  void Lectura_Errada(const std::string& sClave, const std::string& s) {
    if (lecturas_erradas_.insert(sClave).second) ADD_FAILURE() << s;
  }

  // The account a settled flow without a bank is counted in on the run's day d, as the balance
  // finds it: a maturity's, that of the latest-due row of its operation's item due by the day
  // (when those rows name one account), else the operation's own (the destination of a purchase,
  // the origin of a sale); a flow whose folio is not a number has none. Ambiguous: rows due on that
  // day naming different accounts (those accounts are the ones it may go to).
  struct TCuenta_Hallada {
    bool bHallada = false;
    QString sBanco, sCuenta;
    std::set<std::pair<QString, QString>> dudosas;
  };
  TCuenta_Hallada Cuenta_Sin_Banco(const TDef& f, int d) const {
    TCuenta_Hallada r;
    QString sTransaccion = f.sTransaccion, sFolio = f.sFolio;
    if (f.sTransaccion == QLatin1String("VCTO")) {
      if (f.sTransaccion_Omd.isEmpty() || !f.iFolio_Omd) return r;
      sTransaccion = f.sTransaccion_Omd;
      sFolio = QString::number(f.iFolio_Omd);
      TFecha dUltima;
      std::set<std::pair<QString, QString>> cuentas;
      for (const TDef& g : libro_) {
        if (g.sEmpresa != f.sEmpresa || g.sTransaccion_Omd != f.sTransaccion_Omd || g.iFolio_Omd != f.iFolio_Omd ||
            !f.iItem || g.iItem != f.iItem || !(g.dVence.Solo_Fecha() <= Dia(d)))
          continue;
        if (dUltima.Es_Nula() || dUltima < g.dVence) {
          dUltima = g.dVence;
          cuentas.clear();
        }
        if (!(g.dVence == dUltima)) continue;
        const TEstado& e = libro_actual_.at(g.Clave());
        if (!e.sCuenta.isEmpty()) cuentas.insert({e.sBanco, e.sCuenta});
      }
      if (cuentas.size() > 1) {
        r.dudosas = cuentas;
        return r;
      }
      // An account without its bank is none.
      if (cuentas.size() == 1) {
        r.bHallada = !cuentas.begin()->first.isEmpty();
        std::tie(r.sBanco, r.sCuenta) = *cuentas.begin();
        return r;
      }
    }
    bool bNumero = false;
    sFolio.toDouble(&bNumero);
    // Every operation of the book goes from BANCO1/CTA-USD to BANCO2/CTA-CLP.
    if (!bNumero || (sTransaccion != QLatin1String("COMPRA") && sTransaccion != QLatin1String("VENTA"))) return r;
    r.bHallada = true;
    r.sBanco = sTransaccion == QLatin1String("VENTA") ? "BANCO1" : "BANCO2";
    r.sCuenta = sTransaccion == QLatin1String("VENTA") ? "CTA-USD" : "CTA-CLP";
    return r;
  }

  // The cash balance of every day of March ("Saldo de Caja por Cuenta Corriente", by portfolio)
  // against the oracle's: each account of company "001" in each portfolio opens on 28 February
  // and, on each day, holds the paid MC of the flows settled into it by then (inflows plus,
  // outflows minus), each converted from the currency it is in to the account's at the rate of
  // its payment day and rounded to the account's currency. After a treasury close the run starts
  // the day after it, from the balance it stored for the closed day (checked when it was stored).
  // An account is not checked from a day one of its amounts cannot be told.
  void Verifica_Saldo_Caja(const char* sAccion) {
    TProceso_Saldo_Caja proceso;
    TParametros_Saldo_Caja p;
    p.dFecha_Desde = dCierre_.Es_Nula() ? TFecha::Desde(2025, 2, 28) : dCierre_.Suma_Dias(1);
    p.dFecha_Hasta = Dia(31);
    p.bConsolida = true;
    Mensajes();
    const TResultado_Saldo_Caja r = proceso.Procesar(p);
    const QStringList m = Mensajes();
    ++lecturas_;
    if (r != TResultado_Saldo_Caja::Terminado) {
      Lectura_Errada(
          "caja", std::string("el saldo de caja tras la ") + sAccion + " no terminó: " + m.join(" / ").toStdString());
      return;
    }
    std::map<QString, double> guardados;  // portfolio|bank|account|day -> balance
    const QString t = Valor(
        "SELECT group_concat(x, char(10)) FROM (SELECT CARTERA || '|' || TRIM(BANCO) || '|' || TRIM(CTA_CTE) || '|' "
        "|| substr(FECHA_SALDO, 1, 10) || '#' || printf('%!.17g', SALDO) AS x FROM KX_RES_SALDO_CAJA WHERE EMPRESA = "
        "'001' AND FECHA_SALDO >= '" +
        Dia(1).Texto_Almacen() + "')");
    for (const QString& l : t.split('\n', Qt::SkipEmptyParts))
      guardados[l.section('#', 0, 0)] = l.section('#', 1).toDouble();
    const int iDesde = dCierre_.Es_Nula() ? 1 : dCierre_.Suma_Dias(1).A_QDate().day();
    // The settled flows of company "001" in March: day paid, sign, the currency the MC is in.
    struct TLiquidado {
      const TDef* f;
      const TEstado* e;
      int iDia;
      double fSigno;
      QString sMoneda;
    };
    std::vector<TLiquidado> liquidados;
    for (const TDef& f : libro_) {
      const TEstado& e = libro_actual_.at(f.Clave());
      if (f.sEmpresa != QLatin1String("001") || !e.sFecha.startsWith(QLatin1String("2025-03-")) || !(e.fMC > 0))
        continue;
      liquidados.push_back({&f, &e, e.sFecha.mid(8, 2).toInt(), f.sTipo == QLatin1String("E") ? -1.0 : 1.0, e.sMoneda});
    }
    for (const QString& sCartera : {QStringLiteral("CUI"), QStringLiteral("RT")})
      for (const TCuenta_Libro& c : Cuentas()) {
        const QString sCuenta = sCartera + "|" + c.sBanco + "|" + c.sCuenta + "|";
        const auto base = guardados.find(sCuenta + dCierre_.Texto_Almacen().left(10));
        if (iDesde > 1 && base == guardados.end()) {
          Lectura_Errada("caja|" + sCuenta.toStdString(), "el saldo de caja de " + sCuenta.toStdString() +
                                                              " no guardó el día cerrado " +
                                                              dCierre_.Texto().toStdString());
          continue;
        }
        for (int d = iDesde; d <= 31; ++d) {
          double fSaldo = iDesde > 1 ? base->second : Apertura(c);
          int iLineas = 0;
          bool bSabido = true;
          std::vector<std::string> lineas;
          for (const TLiquidado& l : liquidados) {
            if (l.f->sCartera != sCartera || l.iDia < iDesde || l.iDia > d) continue;
            TCuenta_Hallada h{true, l.e->sBanco, l.e->sCuenta, {}};
            if (l.e->sBanco.isEmpty()) {
              h = Cuenta_Sin_Banco(*l.f, d);
            } else if (l.e->sCuenta.isEmpty()) {
              // A bank without an account: neither the bank's accounts nor the operation's can be told.
              h = Cuenta_Sin_Banco(*l.f, d);
              if (h.bHallada) h.dudosas.insert({h.sBanco, h.sCuenta});
              for (const TCuenta_Libro& x : Cuentas())
                if (x.sBanco == l.e->sBanco) h.dudosas.insert({x.sBanco, x.sCuenta});
            }
            // A paid MC whose currency the writer did not store cannot be read (the column's check says so).
            if (l.sMoneda.isEmpty() && h.bHallada && h.dudosas.empty()) h.dudosas.insert({h.sBanco, h.sCuenta});
            double v = 0;
            if (h.dudosas.count({c.sBanco, c.sCuenta}) ||
                (h.dudosas.empty() && h.sBanco == c.sBanco && h.sCuenta == c.sCuenta &&
                 !Convierte(l.e->fMC, l.sMoneda, c.sMoneda, Dia(l.iDia), v))) {
              bSabido = false;
              break;
            }
            if (!h.dudosas.empty() || !h.bHallada || h.sBanco != c.sBanco || h.sCuenta != c.sCuenta) continue;
            const double fLinea = l.fSigno * Redondea(v, Decimales(c.sMoneda));
            fSaldo += fLinea;
            ++iLineas;
            lineas.push_back(l.f->Clave().toStdString() + " " + l.e->Texto() + " -> " + std::to_string(fLinea));
          }
          // From a day the oracle cannot tell (no rate, or a flow whose account it cannot tell), nothing more.
          if (!bSabido) {
            Visto("saldos de caja que el oráculo no sabe desde un día");
            break;
          }
          ++pasos_verificados_;
          const QString k = sCuenta + Dia(d).Texto_Almacen().left(10);
          auto g = guardados.find(k);
          const double fTolerancia =
              0.5 * (iLineas + 1) * std::pow(10.0, -Decimales(c.sMoneda)) + 1e-9 * std::abs(fSaldo);
          if (g == guardados.end() || std::abs(g->second - fSaldo) > fTolerancia) {
            std::string sLineas;
            for (const std::string& x : lineas) sLineas += "\n    " + x;
            Lectura_Errada("caja|" + sCuenta.toStdString(),
                           "el saldo de caja de " + k.toStdString() + " (" + c.sMoneda.toStdString() + ") es " +
                               (g == guardados.end() ? std::string("ninguno") : std::to_string(g->second)) +
                               " y el oráculo dice " + std::to_string(fSaldo) + " (tras la " + sAccion +
                               "); sus líneas:" + sLineas);
            break;
          }
        }
      }
  }

  static double Apertura(const TCuenta_Libro& c) { return c.sMoneda == kCLP ? 10000000 : 20000; }

  // The payment-difference report ("Diferencia Dividendo", tolerance 0) over March: every paid
  // inflow "VCTO" row of company "001" whose code is an instrument code, once, its difference
  // in the unit the amount due less the paid UM, in pesos the MC due less the paid MC converted
  // from the currency it is in to the flow's MC currency at the rate of its payment day (not
  // checked where the writer did not store that currency).
  void Verifica_Diferencia_Dividendo(const char* sAccion) {
    TFiltro_Control f;
    f.sEmisor = f.sInstrumento = TFiltro_Control::kTodos;
    f.dDesde = Dia(1);
    f.dHasta = Dia(31);
    // The report's rows, the paid MC converted to the due one's currency.
    TTablaMemoria q;
    Llena_Diferencia_Dividendo(q, f, 0);
    std::map<QString, std::pair<double, double>> filas;  // portfolio|code|coupon|due day -> UM, MC
    for (q.First(); !q.Eof(); q.Next()) {
      const QString k = q.FieldByName("Cartera").AsString().trimmed() + "|" +
                        q.FieldByName("Nemotecnico").AsString().trimmed() + "|" +
                        QString::number(q.FieldByName("Nro_cupon").AsInteger()) + "|" +
                        q.FieldByName("Fecha_Mov").AsDateTime().Texto_Almacen().left(10);
      if (filas.count(k))
        Lectura_Errada("dif|doble|" + k.toStdString(), "la diferencia de pagos lista dos veces " + k.toStdString());
      filas[k] = {q.FieldByName("Diferencia_Pago_UM").AsFloat(), q.FieldByName("Diferencia_Pago_MC").AsFloat()};
    }
    ++lecturas_;
    std::set<QString> esperadas;
    for (const TDef& d : libro_) {
      if (d.sEmpresa != QLatin1String("001") || d.sTransaccion != QLatin1String("VCTO") ||
          d.sTipo != QLatin1String("I") || d.sNemotecnico != QLatin1String("MUT-5"))
        continue;
      const TEstado& e = libro_actual_.at(d.Clave());
      if (e.sFecha == QLatin1String("NULL")) continue;
      const QString k =
          d.sCartera + "|" + d.sNemotecnico + "|" + QString::number(d.iCupon) + "|" + d.dVence.Texto_Almacen().left(10);
      esperadas.insert(k);
      ++pasos_verificados_;
      auto it = filas.find(k);
      if (it == filas.end()) {
        Lectura_Errada("dif|falta|" + k.toStdString(),
                       "la diferencia de pagos no lista " + k.toStdString() + " pagado " + e.Texto());
        continue;
      }
      double v = 0;
      const QString& sMoneda = e.sMoneda;
      const TFecha dPago = e.Dia_Pago();
      if (std::abs(it->second.first - (d.fUM - e.fUM)) > 1e-6)
        Lectura_Errada("dif|um|" + k.toStdString(), "la diferencia de pagos en UM de " + k.toStdString() + " es " +
                                                        std::to_string(it->second.first) + " y no " +
                                                        std::to_string(d.fUM - e.fUM));
      if (!sMoneda.isEmpty() && Convierte(e.fMC, sMoneda, d.sMoneda_MC, dPago, v) &&
          std::abs(it->second.second - (d.fMC - v)) > 0.5 * std::pow(10.0, -Decimales(d.sMoneda_MC)) + 1e-6)
        Lectura_Errada("dif|mc|" + k.toStdString(), "la diferencia de pagos en pesos de " + k.toStdString() + " es " +
                                                        std::to_string(it->second.second) + " y no " +
                                                        std::to_string(d.fMC - v) + " (pagado " + e.Texto() + ", en " +
                                                        sMoneda.toStdString() + "; tras la " + sAccion + ")");
    }
    for (const auto& [k, x] : filas)
      if (!esperadas.count(k))
        Lectura_Errada("dif|sobra|" + k.toStdString(),
                       "la diferencia de pagos lista " + k.toStdString() + ", que no está pagado");
  }

  // The totals line of the payments screen on a selection of March in CUI: the MC due of the rows
  // as they are, and the paid MC of each row in the row's MC currency (converted from the currency
  // it is in at the rate of its payment day); not checked when a paid row's currency is not stored.
  void Verifica_Totales_Pagos(const char* sAccion) {
    TPagos_Tesoreria p(QStringLiteral("7701"));
    p.bMovto_Caja = bMovto_;
    p.Filtros.sCartera = "CUI";
    p.Filtros.bCompras_Ventas = true;
    p.Filtros.dDesde = Dia(1);
    p.Filtros.dHasta = Dia(31);
    p.dApertura = dApertura_;
    Mensajes();
    if (!p.Seleccion()) return;
    Mensajes();
    TTotales_Moneda vcto, pagado;
    p.Filas.Totales(vcto, pagado);
    ++lecturas_;
    // Each total is per currency: the due MC in the flow's, the paid MC in the one it is stored in.
    TTotales_Moneda vcto_esperado, pagado_esperado;
    for (int i = 0; i < p.Filas.Filas(); ++i) {
      const QString k = Clave_De(p.Filas.Fila(i));
      const TDef* d = Def(k);
      if (!d || !libro_actual_.count(k)) return;
      const TEstado& e = libro_actual_.at(k);
      vcto_esperado.Suma(d->sMoneda_MC, d->fMC);
      if (e.Pagado()) pagado_esperado.Suma(e.sMoneda, e.fMC);
    }
    ++pasos_verificados_;
    const auto compara = [&](const char* sQue, const TTotales_Moneda& leido, const TTotales_Moneda& esperado,
                             double fHolgura) {
      QSet<QString> monedas;
      for (const auto& [m, v] : leido.Sumas()) monedas << m;
      for (const auto& [m, v] : esperado.Sumas()) monedas << m;
      for (const QString& m : monedas)
        if (std::abs(leido.Suma_De(m) - esperado.Suma_De(m)) > fHolgura)
          Lectura_Errada(std::string("tot|") + sQue,
                         std::string("el total ") + sQue + " en " + (m.isEmpty() ? "sin moneda" : m.toStdString()) +
                             " es " + std::to_string(leido.Suma_De(m)) + " y no " +
                             std::to_string(esperado.Suma_De(m)) + " (tras la " + sAccion + ")");
    };
    compara("vcto", vcto, vcto_esperado, 1e-3);
    compara("pagado", pagado, pagado_esperado, 0.01 * p.Filas.Filas() + 1e-3);
  }

  void Verifica_Lectores(const char* sAccion) {
    Verifica_Saldo_Caja(sAccion);
    Verifica_Diferencia_Dividendo(sAccion);
    Verifica_Totales_Pagos(sAccion);
  }

  // ---- A sequence.

  void Corre() {
    sClave_Ejecucion = QStringLiteral("7101");
    TCopia_Pagos pagos, otra_pagos;
    TCopia_Liq liq{.sPid = "7301", .dApertura = dApertura_}, otra_liq{.sPid = "7401", .dApertura = dApertura_};
    Selecciona_Pagos(pagos, "7101");
    Selecciona_Liquidaciones(liq);
    const int iPasos = 40;
    for (int paso = 0; paso < iPasos && !HasFatalFailure(); ++paso) {
      ++pasos_;
      const int a = static_cast<int>(azar_() % 26);
      SCOPED_TRACE("semilla " + std::to_string(GetParam()) + " paso " + std::to_string(paso) + " acción " +
                   std::to_string(a));
      TPagos_Tesoreria& p = *pagos.p;
      switch (a) {
        case 0: Selecciona_Pagos(pagos, "7101"); break;
        case 1:
          for (int i = 0; i < p.Filas.Filas(); ++i) p.Filas.Marca(i, azar_() % 2);
          break;
        case 2: Marca_Todo_Pagado(p); break;
        case 3:
        case 4:
        case 5: Detalle_Pago(pagos); break;
        case 6: {
          if (p.Filas.Filas() == 0) break;
          p.Filas.Actual(Fila_Al_Azar(p.Filas.Filas()));
          const TCuenta_Libro& x = Cuenta_Al_Azar();
          p.Cuenta_Banco([&](TBanco_Cuenta_Pago& b) {
            b.sBanco = x.sBanco;
            b.sCuenta = x.sCuenta;
            return int(mrOk);
          });
          break;
        }
        case 7:
          dialogos->respuestas = {mrYes};
          p.Marca_Todo_Impago();
          dialogos->respuestas.clear();
          break;
        case 8:
        case 9: Graba_Pagos_De(pagos, "grabación de pagos"); break;
        case 10: Selecciona_Liquidaciones(liq); break;
        case 11:
        case 12: Nueva_Liquidacion(liq); break;
        case 13: Graba_Liquidaciones_De(liq, "grabación de liquidaciones"); break;
        case 14: Anula(liq); break;
        case 15: {
          // Another copy pays one row (sometimes changing only its account or only its date).
          Selecciona_Pagos(otra_pagos, "7201");
          Detalle_Pago(otra_pagos, azar_() % 2);
          Graba_Pagos_De(otra_pagos, "grabación de otra copia");
          break;
        }
        case 16: {
          Selecciona_Liquidaciones(otra_liq);
          Nueva_Liquidacion(otra_liq);
          Graba_Liquidaciones_De(otra_liq, "liquidación de otra copia");
          break;
        }
        case 17:
          if (azar_() % 2) {
            Anula(otra_liq);
          } else {
            // This copy lists the settlements, another annuls one, then this one annuls from its list.
            Selecciona_Liquidaciones(liq, true);
            Anula(otra_liq);
            Anula(liq, true);
          }
          break;
        case 18: {
          // Another station's selection two days later purges the work rows of earlier runs.
          TSeleccion_Pagos(QStringLiteral("7501")).Borra_Pagos_Temporales(dApertura_.Suma_Dias(2.5));
          break;
        }
        case 19: Graba_Pagos_De(pagos, "grabación de pagos"); break;
        case 20: Carga_Remesa(); break;
        case 21: Anula_Remesa(); break;
        case 22: Carga_Dividendos_Automatica(); break;
        case 23: Carga_Dividendos_Con_Fecha(); break;
        case 24: Reescribe_Vencimiento(); break;
        case 25:
          if (azar_() % 2) Cierra_Tesoreria();
          break;
      }
      Mensajes();
    }
    // The last word of both screens.
    Graba_Pagos_De(pagos, "grabación final de pagos");
    Graba_Liquidaciones_De(liq, "grabación final de liquidaciones");
  }

  std::unique_ptr<TdmAyuda_Nemotecnicos> nemotecnicos_;
  std::unique_ptr<TdmComunInversiones> inversiones_;
  std::mt19937 azar_;
  bool bMovto_ = false;
  TFecha dApertura_ = TFecha::Desde(2025, 3, 31);
  TFecha dCierre_;  // the company's treasury close (the zero date: none)
  std::vector<TDef> libro_;
  std::map<QString, TEstado> libro_actual_;
  std::map<QString, int> version_;
  std::map<QString, std::vector<TTecleado>> tecleados_;
  struct TLiq_Hecha {
    QString sBanco, sCuenta, sDia;
  };
  std::map<QString, TLiq_Hecha> liquidaciones_;  // real folio -> its payment
  std::set<std::string> ligas_rotas_;
  std::set<std::string> lecturas_erradas_;  // the readers' mismatches already reported
  // The remittances loaded: when, each instalment it registered (whether its line paid it, on
  // which day, and the payment it wrote on the flow), and whether it was annulled.
  struct TCuota_Remesa {
    bool bPaga = false;
    QString sDia;
    bool bEscrito = false;
    TEstado escrito;
  };
  struct TRemesa_Hecha {
    QString sEmpresa, sFolio, sHora;
    std::map<int, TCuota_Remesa> cuotas;
    bool bAnulada = false;
  };
  std::vector<TRemesa_Hecha> remesas_;
  // The development table of loan 805 (per 100 of nominal; the loan holds 1000).
  struct TCupon_805 {
    TFecha dVence;
    double fInteres, fAmortizacion, fSaldo;
  };
  std::vector<TCupon_805> cupones_805_;
  QString sBanco_Buscado_, sCuenta_Buscada_, sRemesa_Buscada_;
  bool bHallada_ = false;  // the last search offered what the step looked for

 public:
  static int pasos_, grabaciones_, pasos_verificados_, lecturas_;
  // What the run met, by kind (refusals judged, annulments, loads...), and the seeds it ran.
  static std::map<std::string, int> vistos_;
  static std::vector<unsigned> corridas_, fallidas_;
  static void Visto(const std::string& s) { ++vistos_[s]; }
};
int SimuladorPagos::pasos_ = 0, SimuladorPagos::grabaciones_ = 0, SimuladorPagos::pasos_verificados_ = 0,
    SimuladorPagos::lecturas_ = 0;
std::map<std::string, int> SimuladorPagos::vistos_;
std::vector<unsigned> SimuladorPagos::corridas_, SimuladorPagos::fallidas_;

TEST_P(SimuladorPagos, CadaGrabacionDejaElLibroComoDiceElOraculo) { Corre(); }

std::vector<unsigned> Semillas() {
  if (const char* s = std::getenv("TESORERIA_SEMILLA")) return {static_cast<unsigned>(std::strtoul(s, nullptr, 10))};
  int n = 40;
  if (const char* s = std::getenv("TESORERIA_SEMILLAS")) n = std::max(1, std::atoi(s));
  std::vector<unsigned> v;
  for (int i = 0; i < n; ++i) v.push_back(20261217u + static_cast<unsigned>(i) * 7919u);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Semillas, SimuladorPagos, ::testing::ValuesIn(Semillas()),
                         [](const ::testing::TestParamInfo<unsigned>& i) { return std::to_string(i.param); });

// The counts of the run, printed last.
class Resumen_Simulador : public ::testing::Environment {
 public:
  void TearDown() override {
    if (SimuladorPagos::pasos_ == 0) return;
    auto lista = [](const std::vector<unsigned>& v) {
      std::string s;
      for (unsigned x : v) s += " " + std::to_string(x);
      return s;
    };
    std::cout << "Simulador de pagos: " << SimuladorPagos::corridas_.size() << " secuencias, " << SimuladorPagos::pasos_
              << " pasos, " << SimuladorPagos::grabaciones_ << " grabaciones y anulaciones verificadas, "
              << SimuladorPagos::lecturas_ << " lecturas de saldos, diferencias y totales ("
              << SimuladorPagos::pasos_verificados_
              << " comprobaciones del oráculo)\n  semillas:" << lista(SimuladorPagos::corridas_) << "\n";
    if (!SimuladorPagos::fallidas_.empty())
      std::cout << "  fallaron:" << lista(SimuladorPagos::fallidas_) << " (TESORERIA_SEMILLA=n repite una)\n";
    for (const auto& [s, n] : SimuladorPagos::vistos_) std::cout << "  " << s << ": " << n << "\n";
  }
};
[[maybe_unused]] const auto* const kResumen = ::testing::AddGlobalTestEnvironment(new Resumen_Simulador);

}  // namespace
