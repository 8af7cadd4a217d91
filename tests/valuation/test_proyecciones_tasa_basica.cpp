// Basic-rate projections: the equivalent-rate strip, its kept segments, implied forwards, the
// interpolation of each coupon's rate and the projection over a development table.
#include <cmath>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Variables_Valorizacion.h"
#include "Proyecciones_Tasa_Basica.h"

namespace proyecciones_tasa_basica {

TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }
QString L(TFecha f) { return QStringLiteral("'") + f.Texto_Almacen() + "'"; }

// A strip from (upper limit, months, rate, percentage base, monthly base) rows.
struct TTramo {
  double sup, meses, tasa, base = 100, base_mensual = 30;
};
TArray_Tasas_Equivalentes Franja(std::initializer_list<TTramo> tramos) {
  TArray_Tasas_Equivalentes t(tramos.size() + 2);
  size_t i = 1;
  double inf = 0;
  for (const TTramo& r : tramos) {
    TTasas_Equivalentes& s = t[i++];
    s.Limite_Inf = inf;
    s.Limite_Sup = s.Vigencia_Valor = r.sup;
    s.Vigencia_Meses = r.meses;
    s.Valor_Tasa = r.tasa;
    s.Base_Porcentual = r.base;
    s.Base_Mensual_Tasa = r.base_mensual;
    inf = r.sup;
  }
  for (size_t j = 1; j + 1 < t.size(); ++j) {
    t[j].Vigencia_Original = t[1].Vigencia_Valor;
    t[j].Vigencia_Meses_Original = t[1].Vigencia_Meses;
    t[j].Base_Porcentual_Original = t[1].Base_Porcentual;
  }
  return t;
}

std::vector<double> Limites(const TArray_Tasas_Equivalentes& t) {
  std::vector<double> v;
  for (int i = 1; i <= Cuenta_Tramos(t); ++i) {
    v.push_back(t[static_cast<size_t>(i)].Limite_Inf);
    v.push_back(t[static_cast<size_t>(i)].Limite_Sup);
  }
  return v;
}

TEST(ProyeccionesTasaBasica, BusquedasDeTramoYCupon) {
  const TArray_Tasas_Equivalentes t = Franja({{30, 1, 5}, {90, 3, 6}, {180, 6, 7}});
  EXPECT_EQ(Cuenta_Tramos(t), 3);
  struct {
    double dias;
    int tramo;
  } casos[] = {{0, 1}, {29.5, 1}, {30, 2}, {89, 2}, {90, 3}, {179, 3}, {180, 0}, {-1, 0}};
  for (const auto& c : casos) EXPECT_EQ(Busca_Tramo_Plazo(t, c.dias), c.tramo) << c.dias;
  EXPECT_EQ(Cuenta_Tramos(TArray_Tasas_Equivalentes(2)), 0);
  EXPECT_EQ(Busca_Tramo_Plazo(TArray_Tasas_Equivalentes{}, 10), 0);

  TLista_Proyecciones lista(5);
  lista[1] = {7, 0, 0, 30, 0, 0};
  lista[2] = {8, 30, 0, 60, 0, 0};
  lista[4] = {9, 60, 0, 90, 0, 0};  // after the end: never found
  EXPECT_EQ(Busca_Proyeccion_Cupon(lista, 8), 2);
  EXPECT_EQ(Busca_Proyeccion_Cupon(lista, 9), 0);
  EXPECT_EQ(Busca_Proyeccion_Cupon(TLista_Proyecciones{}, 1), 0);

  TArray_Tasas_Equivalentes z = t;
  Limpia_Tasas_Equivalentes(z);
  EXPECT_EQ(z.size(), t.size());
  EXPECT_EQ(Cuenta_Tramos(z), 0);
  EXPECT_EQ(z[2].Valor_Tasa, 0);
}

TEST(ProyeccionesTasaBasica, SeleccionDeTramos) {
  const TArray_Tasas_Equivalentes t = Franja({{30, 1, 5}, {90, 3, 6}, {180, 6, 7}, {360, 12, 8}});
  struct {
    const char* caso;
    bool mitad;
    const char* marca;
    double p, d, periodo;
    std::vector<double> limites;
  } casos[] = {
      // Upper limits between the previous and the own days; off mid-period only terms of at
      // least the payment period, with the segment before the first one kept under a marker.
      {"fin de periodo, marca", false, "PROYSIMPLE", 0, 180, 3, {0, 30, 30, 90, 90, 180}},
      {"fin de periodo, sin marca", false, "", 0, 180, 3, {0, 90, 90, 180}},
      {"fin de periodo, plazo corto", false, "", 0, 180, 12, {}},
      // Mid-period: every term, and the segment after the last one kept.
      {"mitad de periodo", true, "PROYSIMPLE", 40, 150, 6, {0, 90, 90, 180}},
      {"mitad, ultimo tramo", true, "", 100, 400, 6, {0, 180, 180, 360}},
      {"nada entre plazos", false, "X", 200, 300, 1, {}},
  };
  for (const auto& c : casos) {
    TArray_Tasas_Equivalentes s;
    Selecciona_Tramos(t, c.mitad, c.marca, c.p, c.d, c.periodo, s);
    EXPECT_EQ(Limites(s), c.limites) << c.caso;
    EXPECT_EQ(s.back().Limite_Sup, 0) << c.caso;
  }
}

TEST(ProyeccionesTasaBasica, TasasImplicitas) {
  TArray_Tasas_Equivalentes s = Franja({{30, 1, 6}, {90, 3, 6.6}, {180, 6, 7.2}});
  bool ok = false;
  QString mensaje, titulo;
  // Without a marker the implied rate is the rate.
  Calcula_Tasas_Implicitas("", s, 6, ok, mensaje, titulo);
  EXPECT_TRUE(ok);
  EXPECT_EQ(s[2].Valor_Implicito, 6.6);
  // F(i) = (1 + v/B) ^ (m/P); implied F(i)/F(i-1), as (implied - 1) x B of the first rate.
  Calcula_Tasas_Implicitas("PROYSIMPLE", s, 6, ok, mensaje, titulo);
  ASSERT_TRUE(ok);
  const double f1 = std::pow(1.06, 1 / 6.0), f2 = std::pow(1.066, 3 / 6.0), f3 = std::pow(1.072, 1.0);
  EXPECT_DOUBLE_EQ(s[1].Valor_Implicito, (f1 - 1) * 100);
  EXPECT_DOUBLE_EQ(s[2].Valor_Implicito, (f2 / f1 - 1) * 100);
  EXPECT_DOUBLE_EQ(s[3].Valor_Implicito, (f3 / f2 - 1) * 100);
  // A period of 0 takes the first rate's term in months.
  Calcula_Tasas_Implicitas("PROYSIMPLE", s, 0, ok, mensaje, titulo);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(s[1].Valor_Implicito, 6, 1e-12);
  EXPECT_NEAR(s[3].Valor_Implicito, (std::pow(1.072, 6.0) / std::pow(1.066, 3.0) - 1) * 100, 1e-12);
}

// Divisions by zero that the formulas would make fail instead.
TEST(ProyeccionesTasaBasica, TasasImplicitasSinDivisionPorCero) {
  struct {
    const char* caso;
    TArray_Tasas_Equivalentes s;
    double periodo;
    const char* mensaje;
  } casos[] = {
      {"periodo 0 y primer plazo 0", Franja({{30, 0, 6}, {90, 3, 6.6}}), 0,
       "Error en definición de periodo para tasas equivalentes (= 0)"},
      {"base porcentual 0", Franja({{30, 1, 6}, {90, 3, 6.6, 0}}), 6,
       "Error en definición de base porcentual de tasa equivalente (= 0), tramo hasta 90 días"},
      {"sin tramos", TArray_Tasas_Equivalentes(2), 6, "No existen tramos de tasas para el plazo del cupón"},
  };
  for (auto& c : casos) {
    bool ok = true;
    QString mensaje, titulo;
    Calcula_Tasas_Implicitas("PROYSIMPLE", c.s, c.periodo, ok, mensaje, titulo);
    EXPECT_FALSE(ok) << c.caso;
    EXPECT_EQ(mensaje, c.mensaje) << c.caso;
    EXPECT_EQ(titulo, "Metodo Obtención de Tasas Equivalentes") << c.caso;
  }
}

TEST(ProyeccionesTasaBasica, InterpolacionDeCupones) {
  // Implied rates 4, 5, 6 on 0-30, 30-90, 90-180; Q = 30 x 1 of the first segment.
  TArray_Tasas_Equivalentes s = Franja({{30, 1, 0}, {90, 3, 0}, {180, 6, 0}});
  s[1].Valor_Implicito = 4;
  s[2].Valor_Implicito = 5;
  s[3].Valor_Implicito = 6;
  TLista_Proyecciones lista(6);
  lista[1] = {1, 10, 0, 40, 0, 0};    // L 4 (seg 1), H 5 (seg 2): 4 + (40 - 30) x 1 / 30
  lista[2] = {2, 40, 0, 170, 0, 0};   // L 5, H 6: 5 + (170 - 150) x 1 / 30
  lista[3] = {3, 170, 0, 400, 0, 0};  // own days beyond the strip: H 0, interpolation off
  lista[4] = {4, 400, 0, 500, 0, 0};  // nothing found any more: the last implied rate
  bool ok = false;
  QString mensaje, titulo;
  Interpola_Tasas_Cupones("PROYSIMPLE", true, lista, s, ok, mensaje, titulo);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_DOUBLE_EQ(lista[1].Tasa_Anterior, 4);
  EXPECT_DOUBLE_EQ(lista[1].Tasa_Propia, 5);
  EXPECT_DOUBLE_EQ(lista[1].Tasa_Proyectada, 4 + 10.0 / 30);
  EXPECT_DOUBLE_EQ(lista[2].Tasa_Proyectada, 5 + 20.0 / 30);
  EXPECT_DOUBLE_EQ(lista[3].Tasa_Proyectada, 6);
  EXPECT_DOUBLE_EQ(lista[4].Tasa_Proyectada, 6);

  // Own segment more than one past the previous: the own days become previous + first term.
  TLista_Proyecciones salto(3);
  salto[1] = {1, 10, 0, 100, 0, 0};  // seg 1 -> seg 3: own days 10 + 30 = 40 (seg 2)
  Interpola_Tasas_Cupones("PROYSIMPLE", true, salto, s, ok, mensaje, titulo);
  ASSERT_TRUE(ok);
  EXPECT_EQ(salto[1].Dias_Propio, 40);
  EXPECT_DOUBLE_EQ(salto[1].Tasa_Proyectada, 4 + 10.0 / 30);

  // Without a marker only the first entry; not interpolating it is the low rate.
  TLista_Proyecciones una(4);
  una[1] = {1, 10, 0, 40, 0, 0};
  una[2] = {2, 40, 0, 170, 0, 0};
  Interpola_Tasas_Cupones("", false, una, s, ok, mensaje, titulo);
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(una[1].Tasa_Proyectada, 4);
  EXPECT_EQ(una[2].Tasa_Proyectada, 0);
}

TEST(ProyeccionesTasaBasica, InterpolacionSinDivisionPorCero) {
  TArray_Tasas_Equivalentes s = Franja({{30, 1, 0, 100, 0}, {90, 3, 0, 100, 0}});
  s[1].Vigencia_Valor = 0;  // no monthly base and no term: Q = 0
  TLista_Proyecciones lista(3);
  lista[1] = {1, 10, 0, 40, 0, 0};
  bool ok = true;
  QString mensaje, titulo;
  Interpola_Tasas_Cupones("PROYSIMPLE", true, lista, s, ok, mensaje, titulo);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "Error en definición de período de interpolación (<= 0)");
  EXPECT_EQ(titulo, "Metodo Obtención de Tasas Equivalentes");
  // A negative term in months gives a negative period.
  s[1].Vigencia_Meses = -1;
  s[1].Base_Mensual_Tasa = 30;
  ok = true;
  Interpola_Tasas_Cupones("PROYSIMPLE", true, lista, s, ok, mensaje, titulo);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "Error en definición de período de interpolación (<= 0)");
  // No kept segment: no projection of 0.
  ok = true;
  Interpola_Tasas_Cupones("PROYSIMPLE", true, lista, TArray_Tasas_Equivalentes(2), ok, mensaje, titulo);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "No existen tramos de tasas para el plazo del cupón");
}

TArray_Mem_Desarr Tabla(int filas, TFecha primero, int meses) {
  TArray_Mem_Desarr t(static_cast<size_t>(filas) + 1);
  for (int i = 1; i <= filas; ++i) {
    t[static_cast<size_t>(i)].Nro_Cupon = i;
    t[static_cast<size_t>(i)].Fecha_Vcto = TFecha::Desde(primero.A_QDate().addMonths((i - 1) * meses));
    t[static_cast<size_t>(i)].Tipo_Tasa = "TAB30";
    t[static_cast<size_t>(i)].Tasa_Flujo = 10 + i;
  }
  return t;
}

TEST(ProyeccionesTasaBasica, PlazosDeCuponesAcotadosALaTabla) {
  // More rows than a fixed list of 200 would hold, and a row count beyond the array.
  TArray_Mem_Desarr t = Tabla(250, F(2024, 7, 1), 1);
  const int antes = iUltimo_Cupon;
  iUltimo_Cupon = 400;
  TLista_Proyecciones lista;
  Prepara_Plazos_Cupones(t, 3, F(2024, 6, 1), lista);
  iUltimo_Cupon = antes;
  ASSERT_EQ(lista.size(), 248u + 2);
  EXPECT_EQ(lista[1].Nro_Cupon, 3);
  EXPECT_EQ(lista[1].Dias_Anterior, 0);  // row 2 not yet counted
  EXPECT_EQ(lista[1].Dias_Propio, 92);   // 01/09/2024
  EXPECT_EQ(lista[2].Dias_Anterior, 92);
  EXPECT_EQ(lista[248].Nro_Cupon, 250);
  EXPECT_EQ(lista.back().Dias_Propio, 0);
  EXPECT_EQ(t[250].Dias_Al_Vcto, lista[248].Dias_Propio);
  EXPECT_EQ(Busca_Proyeccion_Cupon(lista, 250), 248);
}

class ProyeccionesBD : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
    });
    // TAB30 -> TAB90 -> TAB180 -> TAB360; CICLO1 <-> CICLO2; SINVIG without a term.
    Tasa("TAB30", 30, 1, "TAB90", 6);
    Tasa("TAB90", 90, 3, "TAB180", 0);  // no value: the mean of its neighbours
    Tasa("TAB180", 180, 6, "TAB360", 7.2);
    Tasa("TAB360", 360, 12, "", 0);  // no value at the end: its only neighbour
    Tasa("CICLO1", 30, 1, "CICLO2", 5);
    Tasa("CICLO2", 90, 3, "CICLO1", 5);
    Tasa("SOLA", 30, 1, "", 0);
    Tasa("PRIMERA", 30, 1, "SINVIG", 5);
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_MONEDAS VALUES ('SINVIG', 'T', 'Sin vigencia', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('SINVIG', 360, 'S', 30, NULL, 0, 'EXACTOS')",
    });
  }
  void TearDown() override {
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  void Tasa(const QString& codigo, int vigencia, int meses, const QString& equivalente, double valor) {
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_MONEDAS VALUES ('" + codigo + "', 'T', 'Tasa', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('" + codigo + "', 360, 'S', 30, " + QString::number(vigencia) + ", " +
            QString::number(meses) + ", 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual, Tasa_Equiv) "
        "VALUES ('" +
            codigo + "', 'N', " + QString::number(meses) + ", 'V', 100, " +
            (equivalente.isEmpty() ? QString("NULL") : "'" + equivalente + "'") + ")",
    });
    if (valor != 0) {
      Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2024, 6, 1)) + ", '" + codigo + "', 'BC', '" + codigo +
              "', " + QString::number(valor) + ", NULL)");
    }
  }
  std::unique_ptr<TdmComunInversiones> inversiones;
};

TEST_F(ProyeccionesBD, FranjaDeTasasEquivalentes) {
  // Row count of the last table smaller than the chain: the strip grows.
  const int antes = iUltimo_Cupon;
  iUltimo_Cupon = 1;
  TArray_Tasas_Equivalentes t;
  bool ok = false;
  QString mensaje, titulo;
  Obtiene_Tasas_Equivalentes("TAB30", t, ok, mensaje, titulo, F(2024, 6, 1));
  iUltimo_Cupon = antes;
  ASSERT_TRUE(ok) << mensaje.toStdString();
  ASSERT_EQ(Cuenta_Tramos(t), 4);
  EXPECT_EQ(Limites(t), (std::vector<double>{0, 30, 30, 90, 90, 180, 180, 360}));
  EXPECT_EQ(t[1].Valor_Tasa, 6);
  EXPECT_DOUBLE_EQ(t[2].Valor_Tasa, (6 + 7.2) / 2);
  EXPECT_EQ(t[3].Valor_Tasa, 7.2);
  // The last segment has one neighbour with a value: its value, not half of it.
  EXPECT_EQ(t[4].Valor_Tasa, 7.2);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t[static_cast<size_t>(i)].Vigencia_Original, 30) << i;
    EXPECT_EQ(t[static_cast<size_t>(i)].Vigencia_Meses_Original, 1) << i;
    EXPECT_EQ(t[static_cast<size_t>(i)].Base_Porcentual_Original, 100) << i;
    EXPECT_EQ(t[static_cast<size_t>(i)].Base_Mensual_Tasa, 30) << i;
  }
  EXPECT_EQ(t[3].Vigencia_Meses, 6);
  // A chain that starts without a value: the first segment takes its one neighbour's.
  Obtiene_Tasas_Equivalentes("TAB90", t, ok, mensaje, titulo, F(2024, 6, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  ASSERT_EQ(Cuenta_Tramos(t), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t[static_cast<size_t>(i)].Valor_Tasa, 7.2) << i;
}

TEST_F(ProyeccionesBD, FranjaMensajes) {
  struct {
    const char *codigo, *mensaje;
  } casos[] = {
      {"CICLO1", "Definición circular de tasas equivalentes. Para tasa : CICLO1"},
      {"PRIMERA", "No existe definición de Vigencia. Para tasa : SINVIG"},
      {"NOEXISTE", "No existe definición de Vigencia. Para tasa : NOEXISTE"},
      {"SOLA", "No existe valor de tasa ni de sus tasas vecinas. Para tasa : SOLA Con fecha : 01/06/2024"},
  };
  for (const auto& c : casos) {
    TArray_Tasas_Equivalentes t;
    bool ok = true;
    QString mensaje, titulo;
    Obtiene_Tasas_Equivalentes(c.codigo, t, ok, mensaje, titulo, F(2024, 6, 1));
    EXPECT_FALSE(ok) << c.codigo;
    EXPECT_EQ(mensaje, c.mensaje);
    EXPECT_EQ(titulo, "Metodo Obtención de Tasas Equivalentes") << c.codigo;
  }
}

TEST_F(ProyeccionesBD, ProyeccionSobreLaTabla) {
  TReg_descriptor des;
  des.PERIODO_PAGO = 6;
  TRegistro_Fechas fechas;
  fechas.Fecha_Calculo = F(2024, 6, 1);
  fechas.Fecha_Emision = F(2023, 1, 1);
  const int antes = iUltimo_Cupon;
  iUltimo_Cupon = 4;

  // A row of the payment period with a marker keeps its flow rate, it and every later row.
  {
    TArray_Mem_Desarr t = Tabla(4, F(2024, 1, 1), 6);
    t[2].Real_Estimado = "PROYSIMPLE";
    t[2].Tipo_Tasa = "TAB180";
    bool ok = false, termina = false;
    QString mensaje, titulo;
    Proyecta_Tasas_Cupones("TAB180", 2, des, ok, mensaje, titulo, termina, t, fechas, F(2024, 6, 1));
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_TRUE(termina);
    EXPECT_EQ(t[1].Tasa_Basica, 0);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(t[static_cast<size_t>(i)].Tasa_Basica, 10 + i) << i;
  }
  // Mid-period, no marker: only the start row. Its 30 days fall at the start of TAB90's segment,
  // a whole interpolation period: the low rate, TAB30's.
  {
    TArray_Mem_Desarr t = Tabla(4, F(2024, 1, 1), 6);
    bool ok = false, termina = false;
    QString mensaje, titulo;
    Proyecta_Tasas_Cupones("TAB30", 2, des, ok, mensaje, titulo, termina, t, fechas, F(2024, 6, 1));
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_FALSE(termina);
    EXPECT_EQ(t[2].Dias_Al_Vcto, 30);
    EXPECT_DOUBLE_EQ(t[2].Tasa_Basica, 6);
    EXPECT_EQ(t[3].Tasa_Basica, 0);
  }
  // With a marker every later row is projected and the projection ends.
  {
    TArray_Mem_Desarr t = Tabla(4, F(2024, 1, 1), 6);
    t[2].Real_Estimado = "FUTUROIMP";
    bool ok = false, termina = false;
    QString mensaje, titulo;
    Proyecta_Tasas_Cupones("TAB30", 2, des, ok, mensaje, titulo, termina, t, fechas, F(2024, 6, 1));
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_TRUE(termina);
    for (int i = 2; i <= 4; ++i) EXPECT_NE(t[static_cast<size_t>(i)].Tasa_Basica, 0) << i;
  }
  // A row count beyond the array: the scans stop at the table's last row.
  {
    TArray_Mem_Desarr t = Tabla(4, F(2024, 1, 1), 6);
    t[2].Real_Estimado = "FUTUROIMP";
    iUltimo_Cupon = 50;
    bool ok = false, termina = false;
    QString mensaje, titulo;
    Proyecta_Tasas_Cupones("TAB30", 2, des, ok, mensaje, titulo, termina, t, fechas, F(2024, 6, 1));
    iUltimo_Cupon = 4;
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(t.size(), 5u);
    EXPECT_NE(t[4].Tasa_Basica, 0);
    // A start row outside the table fails.
    Proyecta_Tasas_Cupones("TAB30", 5, des, ok, mensaje, titulo, termina, t, fechas, F(2024, 6, 1));
    EXPECT_FALSE(ok);
    EXPECT_EQ(mensaje, "Cupón fuera de la Tabla de Desarrollo: 5");
    EXPECT_EQ(titulo, "Metodo Obtención de Tasas Equivalentes");
  }
  // A missing conversion definition ends it with its message.
  {
    TArray_Mem_Desarr t = Tabla(4, F(2024, 1, 1), 6);
    bool ok = true, termina = false;
    QString mensaje, titulo;
    Proyecta_Tasas_Cupones("NOEXISTE", 2, des, ok, mensaje, titulo, termina, t, fechas, F(2024, 6, 1));
    EXPECT_FALSE(ok);
    EXPECT_EQ(mensaje, " No se encontro Base de Conversión para : NOEXISTE");
  }
  iUltimo_Cupon = antes;
}

}  // namespace proyecciones_tasa_basica
