// The search dialog over 100,000 rows: ordering the rows by a column ("Buscar Por"), as the
// lookup's logic does it and through the dialog itself, beside the pairwise comparison of the
// stored values that it replaces. Goal: one ordering in under 0.3 s, each iteration a round of it.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <random>

#include "Busqueda.h"
#include "Dlg_Busqueda.h"
#include "Reportero_Tasas.h"

namespace {

constexpr int kFilas = 100000;
constexpr double kMeta_Segundos = 0.3;

// Code (text), name (words of mixed case), amount (number), and a column of both kinds.
TBusqueda& Busqueda_Grande() {
  static TBusqueda b = [] {
    TBusqueda t;
    t.Nombre = QStringLiteral("Dlg_Busqueda");
    t.Define_Campos(
        {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("MONTO"), QStringLiteral("MIXTO")});
    t.Columnas = {{QStringLiteral("CODIGO"), 12, QStringLiteral("Código")},
                  {QStringLiteral("NOMBRE"), 35, QStringLiteral("Nombre")},
                  {QStringLiteral("MONTO"), 12, QStringLiteral("Monto")},
                  {QStringLiteral("MIXTO"), 10, QStringLiteral("Mixto")}};
    const QStringList palabras{"Banco",     "SANTANDER", "chile",   "Inversiones", "del",   "Pacífico", "Ñuñoa",
                               "Corredora", "BOLSA",     "seguros", "Andes",       "Éxito", "capital",  "Fondo"};
    std::mt19937 azar(20240611);
    std::vector<int> codigos(kFilas);
    std::iota(codigos.begin(), codigos.end(), 0);
    std::shuffle(codigos.begin(), codigos.end(), azar);
    for (int f = 0; f < kFilas; ++f) {
      QString nombre;
      for (int p = 0; p < 3; ++p) nombre += palabras[static_cast<int>(azar() % palabras.size())] + QLatin1Char(' ');
      const QVariant mixto = (f % 3 == 0) ? QVariant(QString::number(azar() % 5000))
                                          : QVariant(QStringLiteral("X") + QString::number(azar() % 5000));
      t.Agrega_Fila({QStringLiteral("C%1").arg(codigos[f], 6, 10, QLatin1Char('0')), nombre,
                     static_cast<double>(azar() % 10000000) / 100.0, mixto});
    }
    return t;
  }();
  return b;
}

// The ordering it replaces: the stored values compared pair by pair.
std::vector<int> Orden_Comparando_Valores(const TBusqueda& b, int campo) {
  const auto compara = [](const QVariant& a, const QVariant& c) {
    bool na = false, nc = false;
    const double da = a.toString().trimmed().toDouble(&na);
    const double dc = c.toString().trimmed().toDouble(&nc);
    if (na && nc) return da < dc;
    return a.toString().trimmed().compare(c.toString().trimmed(), Qt::CaseInsensitive) < 0;
  };
  std::vector<int> orden(b.RecordCount());
  std::iota(orden.begin(), orden.end(), 0);
  std::stable_sort(orden.begin(), orden.end(),
                   [&](int x, int y) { return compara(b.Valor(x, campo), b.Valor(y, campo)); });
  return orden;
}

TTiempo_Ronda Mide(const std::function<void()>& trabajo) {
  const TCronometro reloj;
  trabajo();
  return reloj.Toma();
}
double Segundos(const std::function<void()>& trabajo) { return Mide(trabajo).real; }

// The rounds of each ordering (by the column's name, or the dialog's), printed as its goal at the
// end.
std::map<QString, std::vector<TTiempo_Ronda>> g_rondas;

void Informa(const TReportero_Tasas&) {
  for (const auto& [nombre, rondas] : g_rondas)
    Informa_Objetivo({nombre.toStdString(), kMeta_Segundos, "s", TMedida_Objetivo::Real, 3}, Texto("%d filas", kFilas),
                     Tiempos(rondas));
}
const TAl_Terminar g_informe(Informa);

// The reference time of each column, measured once.
double Segundos_Referencia(int campo) {
  static std::map<int, double> medidos;
  auto it = medidos.find(campo);
  if (it == medidos.end())
    it = medidos
             .emplace(campo, Segundos([campo] {
                        benchmark::DoNotOptimize(Orden_Comparando_Valores(Busqueda_Grande(), campo));
                      }))
             .first;
  return it->second;
}

void BM_Orden_Por_Campo(benchmark::State& estado) {
  const int campo = static_cast<int>(estado.range(0));
  const TBusqueda& b = Busqueda_Grande();
  std::vector<TTiempo_Ronda>& rondas = g_rondas[QStringLiteral("búsqueda, orden por ") + b.Campos()[campo]];
  rondas.clear();
  for (auto _ : estado) rondas.push_back(Mide([&] { benchmark::DoNotOptimize(b.Orden_Por(campo)); }));
  const double medio = Mediana_Real(rondas);
  const double referencia = Segundos_Referencia(campo);
  estado.counters["s_por_orden"] = medio;
  estado.counters["s_comparando_valores"] = referencia;
  estado.counters["veces_mas_rapido"] = referencia / medio;
  estado.counters["dentro_de_0_3s"] = medio < kMeta_Segundos ? 1 : 0;
  std::printf("Orden_Por campo %s: %.3f s por orden (mediana); comparando valores %.3f s; %.1fx\n",
              qPrintable(b.Campos()[campo]), medio, referencia, referencia / medio);
}
BENCHMARK(BM_Orden_Por_Campo)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Buscar Por" in the dialog itself: the choice of a column orders the 100,000 rows, the grid
// is reset and the current row found again.
void BM_Dialogo_Buscar_Por(benchmark::State& estado) {
  TBusqueda& b = Busqueda_Grande();
  b.Fila_Actual(kFilas / 2);
  TDlg_Busqueda dialogo(b);
  int columna = 0;
  std::vector<TTiempo_Ronda>& rondas = g_rondas[QStringLiteral("búsqueda, cambio de columna en el diálogo")];
  rondas.clear();
  for (auto _ : estado) {
    columna = (columna + 1) % 4;
    rondas.push_back(Mide([&] { dialogo.cbBuscarPor->setCurrentIndex(columna); }));
  }
  const double medio = Mediana_Real(rondas);
  estado.counters["s_por_cambio"] = medio;
  estado.counters["dentro_de_0_3s"] = medio < kMeta_Segundos ? 1 : 0;
}
BENCHMARK(BM_Dialogo_Buscar_Por)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
