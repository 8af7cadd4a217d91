// A seeded simulator of what users do on the payments and settlement screens: a book of flows
// drawn from the seed (kinds, units, currencies, portfolios, due dates, flows paid in part or paid
// already with and without an account, sibling coupons and items of one operation), and random
// sequences of the actions of both screens and their dialogs, with other copies paying, settling,
// annulling and purging work rows between them. After every save and annulment an oracle written
// from the planted rows and the day's rates alone checks the whole book:
// - a flow paid by a program holds its paid MC in the currency of its account (the UM's, or the
//   flow's without "MOVTO_CAJA" where no account decides) at its payment date's rate, rounded to
//   that currency, or the figure the user typed for that account and date;
// - a save writes only the rows it was given, each as the screen showed it, and every row that
//   nobody else touched since its selection and whose amounts hold; "Grabación Finalizada" is
//   true of what was stored;
// - a live settlement link names one flow, which holds the settlement's payment; no flow is paid
//   by two settlements; an annulment unpays exactly its settlement's flows; the other flows, and
//   the other company's, never change.
// The seed is printed; TESORERIA_SEMILLA replays one seed alone and TESORERIA_SEMILLAS runs more.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "Anulacion.h"
#include "Busqueda.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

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
const std::vector<TCuenta_Libro>& Cuentas() {
  static const std::vector<TCuenta_Libro> c{{"BANCO1", "CTA-CLP", kCLP},
                                            {"BANCO1", "CTA-USD", kUSD},
                                            {"BANCO2", "CTA-CLP", kCLP},
                                            {"BANCO2", "CTA-USD", kUSD}};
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

// A figure the user typed for an account and a day.
struct TTecleado {
  double fMC;
  QString sBanco, sCuenta, sDia;
};

class SimuladorPagos : public TPruebaPagos, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    azar_.seed(GetParam());
    std::printf("[ semilla %u ]\n", GetParam());
    corridas_.push_back(GetParam());
    bMovto_ = azar_() % 2;
    Planta_Mercado();
    Planta_Libro();
    Planta_Liquidaciones_Anteriores();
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
      bHallada_ = b.Nombre == QLatin1String("Search_Tipo") ? b.Posiciona("Codigo_Identidad", sBanco_Buscado_)
                                                           : b.Posiciona("Nro_Cuenta", sCuenta_Buscada_);
      return bHallada_ ? int(mrOk) : int(mrCancel);
    });
    Instantanea();
  }

  void TearDown() override {
    if (HasFailure()) fallidas_.push_back(GetParam());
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
    const QString sMoneda = Moneda_Requerida(*f, e, bCuenta_Manda);
    if (sMoneda.isEmpty()) return no("cuenta desconocida");
    const int d = Decimales(sMoneda);
    if (std::abs(e.fMC - Redondea(e.fMC, d)) > 1e-7)
      return no("el monto MC tiene más decimales que su moneda " + sMoneda.toStdString());
    auto it = tecleados_.find(k);
    if (it != tecleados_.end())
      for (const TTecleado& t : it->second)
        if (std::abs(t.fMC - e.fMC) < 1e-7 && t.sDia == e.Dia() &&
            (!bCuenta_Manda || (t.sBanco == e.sBanco && t.sCuenta == e.sCuenta)))
          return true;
    if (!bCuenta_Manda && std::abs(e.fUM - f->fUM) < 1e-7 && std::abs(e.fMC - f->fMC) < 1e-7) return true;
    if (e.sFecha == QLatin1String("NULL")) return no("pagado sin fecha");
    const TFecha dPago = TFecha::Desde_Texto_Almacen(e.Dia() + " 00:00:00.000");
    double v = 0;
    if (!Convierte(e.fUM, f->sUnidad, sMoneda, dPago, v)) return no("pagado un día sin paridad");
    const double fEsperado = Redondea(v, d);
    if (std::abs(e.fMC - fEsperado) > 0.51 * std::pow(10.0, -d))
      return no("MC " + std::to_string(e.fMC) + " y no " + std::to_string(fEsperado) + " " + sMoneda.toStdString());
    return true;
  }

  // After every save and annulment: the flows that changed changed as allowed, and hold.
  void Instantanea() { libro_actual_ = Lee_Libro(); }

  void Verifica_Ligas(const std::map<QString, TEstado>& libro) {
    const std::multimap<QString, QString> ligas = Ligas_Vigentes();
    std::set<QString> vistas;
    for (const auto& [k, folio] : ligas) {
      SCOPED_TRACE("liga " + k.toStdString() + " folio " + folio.toStdString());
      ++pasos_verificados_;
      EXPECT_EQ(ligas.count(k), 1u) << "un flujo pagado por dos liquidaciones";
      auto it = libro.find(k);
      if (it == libro.end()) continue;
      EXPECT_TRUE(it->second.fMC != 0 || it->second.fUM != 0) << "una liquidación vigente sobre un flujo impago";
      auto l = liquidaciones_.find(folio);
      if (l != liquidaciones_.end()) {
        EXPECT_EQ(it->second.sBanco.toStdString(), l->second.sBanco.toStdString());
        EXPECT_EQ(it->second.sCuenta.toStdString(), l->second.sCuenta.toStdString());
        EXPECT_EQ(it->second.Dia().toStdString(), l->second.sDia.toStdString());
      }
    }
  }

  // The columns a writer keeps beside a payment: the currency its MC is in (the account's where
  // the account decides, the UM's unit there without one, the flow's MC currency elsewhere, or the
  // one it was in where it kept its amounts) and who wrote its date and amounts; neither unpaid.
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
    const QString sMoneda = Conserva(bCuenta_Manda, e, &a) ? a.sMoneda : Moneda_Requerida(*f, e, bCuenta_Manda);
    EXPECT_EQ(e.sMoneda.toStdString(), sMoneda.toStdString())
        << "MONEDA_MC_PAGADO de un flujo pagado (" << (bCuenta_Manda ? "la cuenta decide" : "sin cuenta que decida")
        << "): " << e.Texto();
    if (cAutor == ' ') return;
    const QString sAutor = QString(QLatin1Char(cAutor));
    const bool bMismo_Pago = a.Pagado() && a.sFecha == e.sFecha && a.fUM == e.fUM && a.fMC == e.fMC;
    if (bMismo_Pago)
      EXPECT_TRUE(e.sOrigen == a.sOrigen || e.sOrigen == sAutor) << "ORIGEN_PAGO " << e.sOrigen.toStdString();
    else
      EXPECT_EQ(e.sOrigen.toStdString(), sAutor.toStdString()) << "ORIGEN_PAGO de lo que escribió " << cAutor;
  }

  // Checks what one write did. pedidos: the flows the write was given and what it asked of each
  // (nullopt: may not change it); bFinalizada: the box said "Grabación Finalizada". cAutor: the
  // writer's ORIGEN_PAGO. Gives the flows the write changed.
  struct TPedido {
    TEstado estado;
    bool bDebe = false;  // untouched by others and valid: it must be written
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
        if (p != pedidos.end())
          EXPECT_TRUE(e == p->second.estado)
              << "quedó " << e.Texto() << " y la pantalla mostraba " << p->second.estado.Texto();
        std::string sPor;
        EXPECT_TRUE(Pago_Valido(k, e, ligas.count(k) > 0, &sPor, &a)) << sPor << ": " << e.Texto();
        Verifica_Columnas_Pago(k, e, ligas.count(k) > 0, a, cAutor);
      }
      if (p == pedidos.end()) continue;
      ++pasos_verificados_;
      if (p->second.bDebe) EXPECT_TRUE(e == p->second.estado) << "no se grabó: quedó " << e.Texto();
      if (bFinalizada) EXPECT_TRUE(e == p->second.estado) << "\"Grabación Finalizada\" y el flujo tiene " << e.Texto();
    }
    Verifica_Ligas(despues);
    libro_actual_ = despues;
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
          for (int i = 0; i < n; ++i) {
            switch (bSolo_Cuenta_O_Fecha ? static_cast<int>(azar_() % 2) : static_cast<int>(azar_() % 6)) {
              case 0: {
                // Another account typed, or another bank with the same account number.
                const TCuenta_Libro& x = Cuenta_Al_Azar();
                e.Sale_Banco(x.sBanco);
                e.Sale_Cuenta(azar_() % 2 || e.Fila.sCuenta_Banco.trimmed().isEmpty() ? x.sCuenta
                                                                                      : e.Fila.sCuenta_Banco);
                break;
              }
              case 1: e.Sale_Fecha(Fecha_Al_Azar()); break;
              case 2: {
                const TCuenta_Libro& x = Cuenta_Al_Azar();
                e.Fila.sCodigo_Banco = x.sBanco;
                const TFila_Pago antes = e.Fila;
                sCuenta_Buscada_ = x.sCuenta;
                bHallada_ = false;
                Mensajes();
                const bool bElegida = e.Busca_Cuenta();
                Verifica_Cambio(bElegida, bHallada_, antes, e.Fila, x.sBanco, x.sCuenta,
                                "la elección de la búsqueda de cuentas de \"Detalle Pago\"");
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
                break;
              }
              case 3:
                e.Sale_Monto_UM(azar_() % 2 ? e.Fila.fMonto_UM_Movimiento : e.Fila.fMonto_UM_Movimiento / 2);
                break;
              case 4: {
                // A figure typed in the currency's decimals.
                const QString sMoneda = e.Moneda_MC();
                const double v = Redondea(1000 + static_cast<double>(azar_() % 100000) / 7, Decimales(sMoneda));
                e.Sale_Monto_MC(v);
                tecleados_[k].push_back({v, e.Fila.sCodigo_Banco.trimmed(), e.Fila.sCuenta_Banco.trimmed(),
                                         e.Fila.dFecha_Pago.Es_Nula() ? QStringLiteral("NULL")
                                                                      : e.Fila.dFecha_Pago.Texto_Almacen().left(10)});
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
      const bool bQuieta = c.versiones.count(k) && c.versiones[k] == version_[k] && !f.bLiquidado && !ligas.count(k);
      x.bDebe = bQuieta && Pago_Valido(k, x.estado, false, nullptr, &libro_actual_.at(k));
      pedidos[k] = x;
    }
    Mensajes();
    p.Graba();
    ++grabaciones_;
    const std::set<QString> cambiados = Verifica_Escritura(pedidos, Mensajes(), sAccion, 'P');
    // What its own save wrote is what it read now; a flow that another copy brought to the same
    // values is still not as this copy read it.
    for (const auto& [k, x] : pedidos)
      if (cambiados.count(k) && libro_actual_.at(k) == x.estado) c.versiones[k] = version_[k];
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
    for (const TDetalle_Liquidacion& d : det.Detalle) {
      ++pasos_verificados_;
      std::string sPor;
      const TEstado e = Estado_De(det.dFecha, d.fMonto_Um_Pagado, d.fMonto_Mc_Pagado, det.sBanco, det.sCuenta);
      EXPECT_TRUE(Pago_Valido(Clave_De(d.clave), e, true, &sPor))
          << "la liquidación muestra tras " << sSalida << " " << Clave_De(d.clave).toStdString() << ": " << sPor << " ("
          << e.Texto() << ")";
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
          // accounts of the same numbers).
          const TCuenta_Libro& x = Cuenta_Al_Azar();
          const int iCampos = static_cast<int>(azar_() % 3);
          if (iCampos != 2) {
            det.sBanco = x.sBanco;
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
               det.dFecha.Es_Nula() ? QStringLiteral("NULL") : det.dFecha.Texto_Almacen().left(10)});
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
      bool bQuieta = !bPurgada, bValida = true;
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
    if (bPurgada && !c.aceptadas.empty())
      EXPECT_TRUE(m.join('\n').contains(QStringLiteral("otra estación depuró los registros de trabajo")))
          << sAccion << ": " << c.aceptadas.size() << " liquidaciones sin sus registros de trabajo y "
          << m.join(" / ").toStdString();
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
    if (sHora.isEmpty()) return false;
    for (const TRemesa_Hecha& r : remesas_)
      if (!r.bAnulada && r.sHora >= sHora && r.pagados.count(k)) return true;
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
      if (bAnulada && !dejados.isEmpty())
        EXPECT_TRUE(sTexto.contains(QStringLiteral("Quedan con su pago")))
            << "dejó " << dejados.join(", ").toStdString() << " sin decirlo: " << sTexto.toStdString();
    }
    if (!bAnulada)
      for (auto& [k, p] : pedidos) p.bDebe = false;
    Verifica_Escritura(pedidos, m, "anulación", ' ');
    Selecciona_Liquidaciones(c);
  }

  // ---- A sequence.

  void Corre() {
    sClave_Ejecucion = QStringLiteral("7101");
    TCopia_Pagos pagos, otra_pagos;
    TCopia_Liq liq{.sPid = "7301", .dApertura = dApertura_}, otra_liq{.sPid = "7401", .dApertura = dApertura_};
    Selecciona_Pagos(pagos, "7101");
    Selecciona_Liquidaciones(liq);
    const int iPasos = 30;
    for (int paso = 0; paso < iPasos && !HasFatalFailure(); ++paso) {
      ++pasos_;
      const int a = static_cast<int>(azar_() % 20);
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
      }
      Mensajes();
    }
    // The last word of both screens.
    Graba_Pagos_De(pagos, "grabación final de pagos");
    Graba_Liquidaciones_De(liq, "grabación final de liquidaciones");
  }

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
  // The remittances loaded: when, the flows each paid, and whether it was annulled.
  struct TRemesa_Hecha {
    QString sEmpresa, sFolio, sHora;
    std::set<QString> pagados;
    bool bAnulada = false;
  };
  std::vector<TRemesa_Hecha> remesas_;
  QString sBanco_Buscado_, sCuenta_Buscada_;
  bool bHallada_ = false;  // the last search offered what the step looked for

 public:
  static int pasos_, grabaciones_, pasos_verificados_;
  // What the run met, by kind (refusals judged, annulments, loads...), and the seeds it ran.
  static std::map<std::string, int> vistos_;
  static std::vector<unsigned> corridas_, fallidas_;
  static void Visto(const std::string& s) { ++vistos_[s]; }
};
int SimuladorPagos::pasos_ = 0, SimuladorPagos::grabaciones_ = 0, SimuladorPagos::pasos_verificados_ = 0;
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
              << " pasos, " << SimuladorPagos::grabaciones_ << " grabaciones y anulaciones verificadas ("
              << SimuladorPagos::pasos_verificados_
              << " comprobaciones del oráculo)\n  semillas:" << lista(SimuladorPagos::corridas_) << "\n";
    if (!SimuladorPagos::fallidas_.empty())
      std::cout << "  fallaron:" << lista(SimuladorPagos::fallidas_) << " (TESORERIA_SEMILLA=n repite una)\n";
    for (const auto& [s, n] : SimuladorPagos::vistos_) std::cout << "  " << s << ": " << n << "\n";
  }
};
[[maybe_unused]] const auto* const kResumen = ::testing::AddGlobalTestEnvironment(new Resumen_Simulador);

}  // namespace
