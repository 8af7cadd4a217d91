#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Objetivos.h"

namespace {

// Rounds of wall seconds, the processor's the same unless given.
std::vector<TTiempo_Ronda> Rondas(const std::vector<double>& reales, std::vector<double> cpus = {}) {
  if (cpus.empty()) cpus = reales;
  std::vector<TTiempo_Ronda> v;
  for (size_t i = 0; i < reales.size(); ++i) v.push_back({reales[i], cpus[i], 4.0 + static_cast<double>(i)});
  return v;
}

bool Contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

}  // namespace

// Each round's ratio comes from the program and the floor of that round: the best program over
// the best floor (here 1.0 / 0.5 = 2.0) is no round's figure and can hide a miss.
TEST(Objetivos, LaRazonDeCadaRondaEsLaDeSuProgramaYSuSuelo) {
  const std::vector<TCifra_Ronda> r = Razones(Rondas({1.0, 3.0, 2.0}), Rondas({1.0, 1.0, 0.5}));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_DOUBLE_EQ(r[0].real, 1.0);
  EXPECT_DOUBLE_EQ(r[1].real, 3.0);
  EXPECT_DOUBLE_EQ(r[2].real, 4.0);
  EXPECT_DOUBLE_EQ(r[2].carga, 6.0);
  const std::string resumen = Resumen_Objetivo({"camino", 2.5}, r);
  EXPECT_TRUE(Contiene(resumen, "mediana 3.00 veces (1.00–4.00, 3 rondas)")) << resumen;
  EXPECT_TRUE(Contiene(resumen, "carga 4.0–6.0")) << resumen;
  EXPECT_TRUE(Contiene(resumen, "objetivo <= 2.50 veces en tiempo real: NO CUMPLE")) << resumen;
}

// A round that failed on either side is left out without shifting the pairing of the others.
TEST(Objetivos, UnaRondaFallidaQuedaFueraSinCorrerLasOtras) {
  std::vector<TTiempo_Ronda> programa = Rondas({2.0, 9.0, 3.0});
  programa[1] = TTiempo_Ronda{};
  const std::vector<TCifra_Ronda> r = Razones(programa, Rondas({1.0, 1.0, 1.0}));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_DOUBLE_EQ(r[0].real, 2.0);
  EXPECT_DOUBLE_EQ(r[1].real, 3.0);
  EXPECT_TRUE(Contiene(Resumen_Objetivo({"camino", 2.5}, r), "mediana 2.50 veces (2.00–3.00, 2 rondas)"));
}

// The measure the goal names decides; the other is shown beside it. A wall ratio within the goal
// with a processor ratio past it (the cash balance's 1.07 against 1.36) meets a wall goal and not
// a processor one.
TEST(Objetivos, DecideLaMedidaQueElObjetivoNombra) {
  const std::vector<TCifra_Ronda> r = Razones(Rondas({1.07, 1.07, 1.07}, {1.36, 1.36, 1.36}), Rondas({1, 1, 1}));
  const std::string real = Resumen_Objetivo({"camino", 1.25}, r);
  EXPECT_TRUE(Contiene(real, "mediana 1.07 veces")) << real;
  EXPECT_TRUE(Contiene(real, "procesador 1.36 (1.36–1.36)")) << real;
  EXPECT_TRUE(Contiene(real, "en tiempo real: CUMPLE")) << real;
  const std::string cpu = Resumen_Objetivo({"camino", 1.25, "veces", TMedida_Objetivo::Procesador}, r);
  EXPECT_TRUE(Contiene(cpu, "en procesador: NO CUMPLE")) << cpu;
}

// What a line ends in when there is nothing to judge, and a figure that is no time shows no
// processor side. Every summary holds no ';', so that scripts/bench can split the line at its last.
TEST(Objetivos, EstadosSinMedidaSinObjetivoYValores) {
  struct Caso {
    TObjetivo objetivo;
    std::vector<TCifra_Ronda> rondas;
    const char* fin;
    const char* ausente;
  };
  const Caso casos[] = {
      {{"sin rondas", 1.25}, {}, ": SIN MEDIDA", "mediana"},
      {{"sin objetivo", kSin_Valor, "ms", TMedida_Objetivo::Real, 0},
       Tiempos(Rondas({0.006, 0.005}), 1000),
       ": SIN OBJETIVO",
       "objetivo <="},
      {{"memoria", 1.5, "veces", TMedida_Objetivo::Valor},
       {{1.07, kSin_Valor, 3}},
       "objetivo <= 1.50 veces: CUMPLE",
       "procesador"},
      {{"igual al objetivo", 2.0}, Razones(Rondas({2.0}), Rondas({1.0})), "en tiempo real: CUMPLE", "NO CUMPLE"},
  };
  for (const Caso& c : casos) {
    const std::string resumen = Resumen_Objetivo(c.objetivo, c.rondas);
    const std::string fin = c.fin;
    EXPECT_EQ(resumen.substr(resumen.size() - std::min(resumen.size(), fin.size())), fin) << resumen;
    EXPECT_FALSE(Contiene(resumen, c.ausente)) << resumen;
    EXPECT_FALSE(Contiene(resumen, ";")) << resumen;
  }
}

TEST(Objetivos, LaMedianaDeUnNumeroParEsElPromedioDeLasDosDelMedio) {
  EXPECT_DOUBLE_EQ(Mediana({4, 1, 3, 2}), 2.5);
  EXPECT_DOUBLE_EQ(Mediana({5, kSin_Valor, 1, 3}), 3);
  EXPECT_TRUE(std::isnan(Mediana({kSin_Valor})));
}
