// Main-window permission reading and business-day sums on the demo database, each beside the
// day-by-day (option-by-option) way they were read before, with the statements per call.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "Calendario.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Dias_Habiles_Referencia.h"
#include "Menu_Tesoreria.h"
#include "Permisos.h"

namespace {

// The demo database opened as the main connection, with the modules these routines use.
class TBase_Demo {
 public:
  // The file is created before base_ opens it, and the global pointers take the addresses of this
  // object's members, so code that reaches the modules through those globals works only while a
  // TBase_Demo is alive.
  TBase_Demo() {
    const QString archivo = dir_.filePath("demo.db");
    Crea_Base_Demo(archivo);
    dmBaseDatos = &base_;
    base_.Abre_Local(archivo);
    dmPaises = &paises_;
    DataModule_Comun = &comun_;
    sDriver = QStringLiteral("LOCAL");
    sempresa_usuario = QStringLiteral("001");
    sperfil_usuario = QStringLiteral("SUP");
    sValoriza_Memoria = QStringLiteral("NO");
  }
  // The globals are set to null before the members they point to are destroyed. The text globals,
  // such as sDriver, keep their values afterwards.
  ~TBase_Demo() {
    DataModule_Comun = nullptr;
    dmPaises = nullptr;
    dmBaseDatos = nullptr;
  }

 private:
  // Declared first, so destroyed last: the connection object is gone before the temporary
  // directory and its file are removed.
  QTemporaryDir dir_;
  TdmBaseDatos base_;
  TdmPaises paises_;
  TDataModule_Comun comun_;
};

// Microseconds per call of fn, over n calls.
template <typename Fn>
double Microsegundos(int n, Fn&& fn) {
  QElapsedTimer reloj;
  reloj.start();
  for (int i = 0; i < n; ++i) fn();
  // Nanoseconds become microseconds and are averaged: 200 calls taking 3,000,000 ns give 15. n
  // must be above zero.
  return reloj.nsecsElapsed() / 1000.0 / n;
}

// The rights read as before: one statement per option code, then the settlement rule.
void Lee_Por_Opcion(const QList<TComponente_Opcion>& componentes) {
  for (const TComponente_Opcion& c : componentes) {
    const QString codigo = Codigo_Opcion(c.sNombre, c.bEs_Item_Menu);
    // Codes without the ZEV prefix cost no statement here, so the count follows the coded options
    // and not the length of the list.
    if (!codigo.startsWith(QLatin1String("ZEV"))) continue;
    bool e, i, d, m;
    Permisos_Programa(sempresa_usuario, sperfil_usuario, codigo, e, i, d, m);
  }
  // This read is made once per pass, whatever the list holds, and with the fixed profile OTRO
  // instead of the user's. The flags are discarded, as only the cost of reading matters.
  bool e, i, d, m;
  Permisos_Programa(sempresa_usuario, QStringLiteral("OTRO"), QStringLiteral("ZEV_TE_09_01"), e, i, d, m);
}

// Flattens each menu tree level by level with a queue, after a first entry that is not a menu
// item. An item without a name is left out, but its children are still queued and visited.
QList<TComponente_Opcion> Componentes(const TfrmTesoreria& ventana) {
  QList<TComponente_Opcion> componentes{{QStringLiteral("ZEV_TE_01_01b"), false}};
  for (const TItem_Menu& raiz : ventana.Arbol_Menu()) {
    QList<TItem_Menu> pendientes{raiz};
    while (!pendientes.isEmpty()) {
      const TItem_Menu item = pendientes.takeFirst();
      if (!item.sNombre.isEmpty()) componentes << TComponente_Opcion{item.sNombre, true};
      pendientes << item.Items;
    }
  }
  return componentes;
}

// demo is declared before ventana, so the window is destroyed while the database and modules still
// exist. The global frmTesoreria points to this local window and is cleared before the function
// ends.
void BM_Activacion_Ventana_Permisos(benchmark::State& state) {
  TBase_Demo demo;
  TfrmTesoreria ventana(TfrmTesoreria::TSin_Inicio{});
  frmTesoreria = &ventana;
  qint64 sentencias = 0;
  for (auto _ : state) {
    // The statement counter is global and cumulative, so each measurement is the difference
    // between two readings.
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    ventana.FormActivate();
    sentencias += TQuery::Sentencias_Ejecutadas() - antes;
  }
  // The comparison runs after the benchmark loop, so its cost stays out of the reported time.
  const QList<TComponente_Opcion> componentes = Componentes(ventana);
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  Lee_Por_Opcion(componentes);
  const qint64 por_opcion = TQuery::Sentencias_Ejecutadas() - antes;
  const double us_una = Microsegundos(200, [&] { ventana.FormActivate(); });
  const double us_por_opcion = Microsegundos(200, [&] { Lee_Por_Opcion(componentes); });
  frmTesoreria = nullptr;
  state.counters["sentencias_por_llamada"] = static_cast<double>(sentencias) / state.iterations();
  state.counters["sentencias_por_opcion"] = static_cast<double>(por_opcion);
  // Above 1 the single activation is faster: 300 us by option against 20 us gives 15.
  state.counters["veces_mas_rapida"] = us_por_opcion / us_una;
}
BENCHMARK(BM_Activacion_Ventana_Permisos)->Unit(benchmark::kMicrosecond);

void BM_Suma_Dias_Habiles(benchmark::State& state) {
  TBase_Demo demo;
  const int dias = static_cast<int>(state.range(0));
  const QString division = QStringLiteral("LCONDES");  // commune, region, country
  const TFecha inicio = TFecha::Desde(2026, 1, 2);
  qint64 sentencias = 0;
  for (auto _ : state) {
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    benchmark::DoNotOptimize(Suma_Dias_Habiles(division, inicio, dias));
    sentencias += TQuery::Sentencias_Ejecutadas() - antes;
  }
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  const TFecha referencia = Suma_Dia_A_Dia(division, inicio, dias);
  const qint64 dia_a_dia = TQuery::Sentencias_Ejecutadas() - antes;
  // Both ways must give the same date, otherwise the run is marked as an error, since a speed
  // ratio between different results would mean nothing. The extra call comes after dia_a_dia is
  // taken, so it does not alter that count.
  if (referencia != Suma_Dias_Habiles(division, inicio, dias)) state.SkipWithError("resultado distinto del dia a dia");
  // The repetitions differ, 20 against 3, but both figures are averages per call, so their ratio
  // holds.
  const double us_tramo = Microsegundos(20, [&] { Suma_Dias_Habiles(division, inicio, dias); });
  const double us_dia = Microsegundos(3, [&] { Suma_Dia_A_Dia(division, inicio, dias); });
  state.counters["sentencias_por_llamada"] = static_cast<double>(sentencias) / state.iterations();
  state.counters["sentencias_dia_a_dia"] = static_cast<double>(dia_a_dia);
  state.counters["veces_mas_rapida"] = us_dia / us_tramo;
}
BENCHMARK(BM_Suma_Dias_Habiles)->Arg(20)->Arg(250)->Unit(benchmark::kMicrosecond);

// A settings file with one section of n keys, loaded and read key by key, as the consolidated
// selection reads its section.
void BM_Lee_Seccion_Archivo_Ini(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("SysZev.ini"));
  // A short section comes before the measured one, so the reader has to tell sections apart.
  QByteArray contenido = "[General]\r\nTEST=0\r\n[Parametros Empresa 001]\r\n";
  for (int i = 0; i < n; ++i)
    contenido += "Empresa" + QByteArray::number(i) + "=001 - C" + QByteArray::number(i) + "\r\n";
  QFile archivo(ruta);
  archivo.open(QIODevice::WriteOnly);
  archivo.write(contenido);
  archivo.close();
  const QString seccion = QStringLiteral("Parametros Empresa 001");
  for (auto _ : state) {
    // Built inside the loop so that every iteration pays for loading the file as well as for
    // reading the keys.
    const TArchivoIni ini(ruta);
    qsizetype largo = 0;
    // Adding up the lengths gives the reads a result that the compiler has to keep.
    for (const QString& clave : ini.Claves_Seccion(seccion)) largo += ini.Lee_Texto(seccion, clave).size();
    benchmark::DoNotOptimize(largo);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Lee_Seccion_Archivo_Ini)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
