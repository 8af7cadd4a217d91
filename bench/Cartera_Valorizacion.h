#pragma once
// The book of the valuation benchmarks: series of every class the engine values, written into a
// demo database file with their descriptors, development tables, floating-rate definitions and
// exceptions, and positions over them on one calculation date. Engines I, II and III measure on
// the same book.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

enum class TClase_Serie { Bullet, Amortizable, Hipotecaria, Flotante, Un_Flujo, CORA, Reconocimiento, Pacto, Forward };

struct TSerie_Cartera {
  TClase_Serie Clase = TClase_Serie::Bullet;
  QString Tipo_Instrumento;  // "S" series, "U" instrument-level definition, "B" recognition bond, "R" repo
  QString Emisor, Instrumento, Serie, Nemotecnico, Unidad;
  TFecha Emision, Vencimiento;
  int Cupones = 1;
  double Tasa = 0;
  bool Excepcion = false;  // an exchange-variation exception on some of its coupons
  bool Con_Tabla = false;  // its table is loaded from KX_FIN_DESARR or KX_FIN_DEF_DESFLOT
  bool Un_Flujo = false;   // valued over a one-flow table
  bool En_Cupon = false;   // a coupon falls due on the calculation date
};

struct TPosicion_Cartera {
  int Serie = 0;  // index into the series
  TFecha Compra;
  double Nominales = 0;
  double Tasa_Mercado = 0;
};

struct TCartera_Valorizacion {
  TFecha Fecha_Calculo;
  std::vector<TSerie_Cartera> Series;
  std::vector<TPosicion_Cartera> Posiciones;
  qint64 Filas_Desarrollo = 0;  // rows written into KX_FIN_DESARR
};

// The book's database: the demo set plus the generated series, opened as the main connection
// with the modules the engine needs; lives as long as the benchmark program.
class TEntorno_Valorizacion {
 public:
  explicit TEntorno_Valorizacion(int iPosiciones = 100000, int iSeries = 2000, unsigned iSemilla = 19);
  ~TEntorno_Valorizacion();
  const TCartera_Valorizacion& Cartera() const { return cartera_; }
  QString Archivo() const { return archivo_; }

 private:
  struct TModulos;
  QTemporaryDir dir_;
  QString archivo_;
  std::unique_ptr<TModulos> modulos_;
  TCartera_Valorizacion cartera_;
};

// The book (series and positions) for the counts and seed; writes its rows through the main
// connection in one transaction. Shares: 30 % bullet CLP/USD, 20 % amortising UF (a third of
// them with an exception), 15 % monthly mortgage UF of 10 to 25 years, 10 % floating, 10 %
// one-flow, 5 % CORA and recognition bonds, 5 % repos, 5 % forwards; about 5 % of the series
// have a coupon on the calculation date.
TCartera_Valorizacion Genera_Cartera_Valorizacion(int iPosiciones, int iSeries, unsigned iSemilla);

// The request of a position as the maturity calculation fills it.
TRegistro_Valoriza_In Pedido_Posicion(const TCartera_Valorizacion& Cartera, const TPosicion_Cartera& Posicion);
