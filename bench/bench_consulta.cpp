// The query wrapper beside plain QSqlQuery on the same SQLite file, in one run: a whole result
// read by field name, and point lookups prepared once and bound per call. Each benchmark runs
// both sides in every iteration and reports the wrapper's CPU time over the plain one as the
// counter "razon" (goals, in processor time: reading within 1.25, lookups within 1.3); each
// iteration is a round of the goal printed at the end.
//
// The plain side is what a careful Qt program would write: forward-only, column positions
// taken once, the date text read by the same fixed-format parser (Qt's own QDateTime parse
// looks up the time zone on every value).
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "Fecha.h"
#include "Reportero_Tasas.h"

namespace {

constexpr int kFilas = 100000;
constexpr int kBusquedas = 10000;

QString Codigo(int i) { return QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')); }

// The test file and the main connection, built once for the whole run.
class TBase {
 public:
  static TBase& Una() {
    static TBase base;
    return base;
  }
  QSqlDatabase Conexion() const { return dmBaseDatos->Conexion_BaseDatos(); }

 private:
  TBase() {
    const QString archivo = dir_.filePath("bench.db");
    // A database of the program's schema (the connection opens no other), with the table read.
    QString error;
    if (!Crea_Base_Prueba(
            archivo,
            {QStringLiteral("CREATE TABLE KX_MOV (Id INTEGER PRIMARY KEY, Codigo VARCHAR(10) COLLATE RTRIM, "
                            "Monto FLOAT, Fecha DATETIME, Nota VARCHAR(30) COLLATE RTRIM)"),
             QStringLiteral("CREATE INDEX KX_MOV_COD ON KX_MOV (Codigo)")},
            &error))
      Termina(QStringLiteral("no se creó la base: ") + error);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("CREA"));
      db.setDatabaseName(archivo);
      db.open();
      QSqlQuery q(db);
      db.transaction();
      q.prepare(QStringLiteral("INSERT INTO KX_MOV VALUES (?, ?, ?, ?, ?)"));
      for (int i = 0; i < kFilas; ++i) {
        q.bindValue(0, i);
        q.bindValue(1, Codigo(i));
        q.bindValue(2, i * 1.25);
        q.bindValue(3, TFecha::Desde(2020, 1, 1).Suma_Dias(i % 2000).Texto_Almacen());
        q.bindValue(4, QStringLiteral("Movimiento %1").arg(i));
        q.exec();
      }
      db.commit();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("CREA"));
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    if (!base_->Abre_Local(archivo, &error)) Termina(QStringLiteral("no se abrió la base: ") + error);
  }
  [[noreturn]] static void Termina(const QString& causa) {
    std::fprintf(stderr, "bench_consulta: %s\n", qPrintable(causa));
    std::exit(1);
  }
  QTemporaryDir dir_;
  std::unique_ptr<TdmBaseDatos> base_;
};

// The rounds of each comparison (the wrapper's side and the plain one of each iteration) of the
// last run of its benchmark, and its goal, printed when the program ends.
struct TComparacion {
  double objetivo = 0;
  std::vector<TTiempo_Ronda> envoltura, plano;
};
std::map<std::string, TComparacion> g_comparaciones;

void Informa(const TReportero_Tasas&) {
  for (const auto& [nombre, c] : g_comparaciones)
    Informa_Objetivo(
        {"consultas, TQuery contra QSqlQuery, " + nombre, c.objetivo, "veces", TMedida_Objetivo::Procesador},
        Texto("TQuery %.2f ms, QSqlQuery %.2f ms de procesador (medianas)", Mediana_Cpu(c.envoltura) * 1e3,
              Mediana_Cpu(c.plano) * 1e3),
        Razones(c.envoltura, c.plano));
}
const TAl_Terminar g_informe(Informa);

// Runs both sides in every iteration, in alternating order, each timed on its own, so that a
// change of load on the machine falls on both alike; each iteration is a round.
template <class Plano, class Envoltura>
void Lado_A_Lado(benchmark::State& state, const std::string& nombre, double objetivo, Plano plano, Envoltura envoltura,
                 int elementos) {
  TComparacion& c = g_comparaciones[nombre];
  c = {objetivo, {}, {}};
  bool plano_primero = true;
  for (auto _ : state) {
    for (int lado = 0; lado < 2; ++lado) {
      const TCronometro reloj;
      if ((lado == 0) == plano_primero) {
        plano();
        c.plano.push_back(reloj.Toma());
      } else {
        envoltura();
        c.envoltura.push_back(reloj.Toma());
      }
    }
    plano_primero = !plano_primero;
  }
  const double cpu_plano = Mediana_Cpu(c.plano), cpu_envoltura = Mediana_Cpu(c.envoltura);
  state.counters["QSqlQuery_ms"] = cpu_plano * 1e3;
  state.counters["TQuery_ms"] = cpu_envoltura * 1e3;
  state.counters["razon"] = cpu_plano > 0 ? cpu_envoltura / cpu_plano : 0;
  state.SetItemsProcessed(state.iterations() * elementos * 2);
}

const QString kLectura = QStringLiteral("SELECT Id, Codigo, Monto, Fecha, Nota FROM KX_MOV");

double Lee_Con_QSqlQuery(const QSqlDatabase& db) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.exec(kLectura);
  const QSqlRecord r = q.record();
  const int id = r.indexOf(QStringLiteral("Id")), codigo = r.indexOf(QStringLiteral("Codigo")),
            monto = r.indexOf(QStringLiteral("Monto")), fecha = r.indexOf(QStringLiteral("Fecha")),
            nota = r.indexOf(QStringLiteral("Nota"));
  double suma = 0;
  while (q.next()) {
    suma += q.value(id).toLongLong() + q.value(monto).toDouble() +
            TFecha::Desde_Texto_Almacen(q.value(fecha).toString()).Dias() + q.value(codigo).toString().size() +
            q.value(nota).toString().size();
  }
  return suma;
}

double Lee_Con_TQuery() {
  TQuery q;
  q.SQL.Add(kLectura);
  q.Open();
  double suma = 0;
  while (!q.Eof()) {
    suma += q.FieldByName(QStringLiteral("Id")).AsLargeInt() + q.FieldByName(QStringLiteral("Monto")).AsFloat() +
            q.FieldByName(QStringLiteral("Fecha")).AsDateTime().Dias() +
            q.FieldByName(QStringLiteral("Codigo")).AsString().size() +
            q.FieldByName(QStringLiteral("Nota")).AsString().size();
    q.Next();
  }
  return suma;
}

// 100,000 rows of five columns, one a date, read by field name.
void BM_Lectura_100000_Filas(benchmark::State& state) {
  const QSqlDatabase db = TBase::Una().Conexion();
  Lado_A_Lado(
      state, "lectura de 100000 filas", 1.25, [&] { benchmark::DoNotOptimize(Lee_Con_QSqlQuery(db)); },
      [&] { benchmark::DoNotOptimize(Lee_Con_TQuery()); }, kFilas);
}

const QString kBusqueda = QStringLiteral("SELECT Monto, Fecha, Nota FROM KX_MOV WHERE Codigo = :Codigo");

// The codes looked up: spread over the table, the same on both sides.
const std::vector<QString>& Codigos_Buscados() {
  static const std::vector<QString> codigos = [] {
    std::vector<QString> c;
    c.reserve(kBusquedas);
    for (int i = 0; i < kBusquedas; ++i) c.push_back(Codigo(static_cast<int>((i * 7919LL) % kFilas)));
    return c;
  }();
  return codigos;
}

// The project's way: a member query of the routine, its text set once, bound on each call.
struct TModulo {
  TQuery Qry_Busca_Movimiento;
  double Busca_Movimiento(const QString& sCodigo) {
    TQuery& q = Qry_Busca_Movimiento;
    if (q.SQL.Vacio()) q.SQL.Add(kBusqueda);
    q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo);
    q.Open();
    if (q.Eof()) return 0;
    return q.FieldByName(QStringLiteral("Monto")).AsFloat() +
           q.FieldByName(QStringLiteral("Fecha")).AsDateTime().Dias() +
           q.FieldByName(QStringLiteral("Nota")).AsString().size();
  }
};

// 10,000 lookups by an indexed code, prepared once and bound per call.
void BM_Busquedas_10000(benchmark::State& state) {
  const QSqlDatabase db = TBase::Una().Conexion();
  const auto& codigos = Codigos_Buscados();
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT Monto, Fecha, Nota FROM KX_MOV WHERE Codigo = ?"));
  TModulo modulo;
  Lado_A_Lado(
      state, "10000 búsquedas", 1.3,
      [&] {
        double suma = 0;
        for (const QString& c : codigos) {
          q.bindValue(0, c);
          q.exec();
          if (q.next())
            suma += q.value(0).toDouble() + TFecha::Desde_Texto_Almacen(q.value(1).toString()).Dias() +
                    q.value(2).toString().size();
          q.finish();
        }
        benchmark::DoNotOptimize(suma);
      },
      [&] {
        double suma = 0;
        for (const QString& c : codigos) suma += modulo.Busca_Movimiento(c);
        benchmark::DoNotOptimize(suma);
      },
      kBusquedas);
}

}  // namespace

BENCHMARK(BM_Lectura_100000_Filas)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Busquedas_10000)->Unit(benchmark::kMillisecond)->MinTime(2);
