// Valuation-method lookup: the memory and database forms over the same rules.
#include <random>

#include "Memoria_Prueba.h"

namespace {

// Builds valuation rules as structs, writes them as rows of KX_FIN_MET_VALUAC and puts the same
// request to the memory form and the database form of the lookup. A list of named cases fixes what
// each form must find, and the last test compares both over generated rules and requests. In
// between come the shorter front functions, the number of statements run and the handling of SQL
// errors. The memory form keeps the table between calls, so after a change of the rules
// Libera_Memoria must run before it is asked again.
struct TRegla {
  // A key left empty makes the rule generic for that key.
  QString proceso, transaccion, cartera, pais, emisor, instrumento, serie, motivo, moneda;
  // These two hold ready SQL text and go into the statement as they are, unlike the keys, which
  // are quoted.
  QString desde = L(2020, 1, 1), hasta = "NULL";
  QString tipo;  // method code; "NULL" for a null one
};

QString Texto_SQL(const QString& v) {
  // The word NULL stands for a null column, so a rule cannot hold it as ordinary text.
  if (v == "NULL") return v;
  // Quotes inside the value are doubled, as SQL asks: O'X becomes 'O''X'. The replacement works on
  // a copy because it changes the string in place.
  return "'" + QString(v).replace("'", "''") + "'";
}

QString Inserta(const TRegla& r) {
  // The values below must keep the order of these 18 columns. The formula is built from the method
  // code, so each can be checked against the other, while the last five are the same in each rule.
  // A null method still gets the text 'F-NULL' as its formula.
  return "INSERT INTO KX_FIN_MET_VALUAC (Proceso, Transaccion, Cartera, Pais, Emisor, Instrumento, Serie, Motivo, "
         "Moneda_Instrum, Fecha_Desde, Fecha_Hasta, Tipo_Valuac, Formula_Pte, Base_Precio, Mon_Ind, Origen, "
         "Tasa_Base_TabDesarr, Codigo_Formula_TabDesarr) VALUES (" +
         QStringList{Texto_SQL(r.proceso),
                     Texto_SQL(r.transaccion),
                     Texto_SQL(r.cartera),
                     Texto_SQL(r.pais),
                     Texto_SQL(r.emisor),
                     Texto_SQL(r.instrumento),
                     Texto_SQL(r.serie),
                     Texto_SQL(r.motivo),
                     Texto_SQL(r.moneda),
                     r.desde,
                     r.hasta,
                     Texto_SQL(r.tipo),
                     Texto_SQL("F-" + r.tipo),
                     "100",
                     "'UF'",
                     "'ORI'",
                     "'TB'",
                     "'CF'"}
             .join(", ") +
         ")";
}

TRegla Generica(const QString& proceso, const QString& tipo, const QString& moneda = "") {
  TRegla r;
  r.proceso = proceso;
  r.moneda = moneda;
  r.tipo = tipo;
  return r;
}
// Takes the rule by value, so the one passed in stays as it was; an empty argument makes that key
// generic again.
TRegla Con(TRegla r, const QString& emisor, const QString& instrumento, const QString& serie, const QString& motivo) {
  r.emisor = emisor;
  r.instrumento = instrumento;
  r.serie = serie;
  r.motivo = motivo;
  return r;
}

// The reference request that the cases adjust. Its calculation date, 30 June 2025, is the day
// around which the validity limits of the rules are placed.
TRegistro_Valoriza_In Pedido() {
  TRegistro_Valoriza_In p;
  p.Proceso_Valuacion = "VCTO";
  p.Transaccion = "COMPRA";
  p.Cartera = "C1";
  p.Pais_Titulo = "CL";
  p.sEmisor = "EMI";
  p.sInstrumento = "BONO";
  p.sSerie = "A";
  p.Motivo_Operacion = "INV";
  p.sUnidadMonetaria = "CLP";
  p.dFechaCalculo = F(2025, 6, 30);
  return p;
}

struct TCaso {
  const char* nombre;
  std::vector<TRegla> reglas;
  // Left empty when the case uses the reference request unchanged.
  std::function<void(TRegistro_Valoriza_In&)> ajuste;
  // An empty text is not the same as nullptr: it means a rule was found and its method is null.
  const char* memoria;  // method found by the memory form; nullptr = not found
  const char* base;     // method found by the database form; nullptr = not found
};

std::vector<TCaso> Casos() {
  TRegla vieja = Generica("VCTO", "VIEJA");
  // Ends one day before the calculation date, so the rule is already out of force; the next one
  // ends on the day itself and still counts.
  vieja.hasta = L(2025, 6, 29);
  TRegla hasta_hoy = Generica("VCTO", "HOY");
  hasta_hoy.hasta = L(2025, 6, 30);
  TRegla desde_hoy = Generica("VCTO", "DESDEHOY");
  desde_hoy.desde = L(2025, 6, 30);
  TRegla futura = Generica("VCTO", "FUTURA");
  // Starts one day too late, the counterpart of the rule that starts on the calculation date.
  futura.desde = L(2025, 7, 1);
  TRegla sin_desde = Generica("VCTO", "SINDESDE");
  // A null start counts as in force in the memory form, but the database form does not find the
  // rule.
  sin_desde.desde = "NULL";
  TRegla otra_cartera = Con(Generica("VCTO", "C1OTRO"), "", "ACCION", "", "");
  // The portfolio matches the request but the instrument does not. The exact portfolio shuts out
  // the generic rules before the levels are tried, so neither form finds anything.
  otra_cartera.cartera = "C1";
  TRegla de_la_transaccion = Generica("VCTO", "TRANS");
  de_la_transaccion.transaccion = "COMPRA";
  // The levels go from the fullest key to the emptiest, first with the currency of the request and
  // then with none, so "GENCLP" beats "ESPEC" although the latter names issuer, instrument and
  // reason. Insertion order does not decide: "B" comes third in its list and still wins over "J",
  // "E" and "D".
  return {
      {"generica del proceso", {Generica("VCTO", "GEN")}, {}, "GEN", "GEN"},
      {"generica de otra moneda solo en base", {Generica("VCTO", "USD", "USD")}, {}, nullptr, "USD"},
      {"proceso sin reglas", {Generica("", "VACIO")}, {}, nullptr, "VACIO"},
      {"cartera exacta deja fuera las genericas", {otra_cartera, Generica("VCTO", "GEN")}, {}, nullptr, nullptr},
      {"la moneda exacta gana a la especifica sin moneda",
       {Con(Generica("VCTO", "ESPEC"), "EMI", "BONO", "", "INV"), Generica("VCTO", "GENCLP", "CLP")},
       {},
       "GENCLP",
       "GENCLP"},
      {"paso f solo en memoria", {Con(Generica("VCTO", "PASOF"), "", "BONO", "", "INV")}, {}, "PASOF", nullptr},
      {"orden de la cascada",
       {Con(Generica("VCTO", "J"), "", "", "", ""), Con(Generica("VCTO", "E"), "EMI", "", "", "INV"),
        Con(Generica("VCTO", "B"), "EMI", "BONO", "A", ""), Con(Generica("VCTO", "D"), "EMI", "BONO", "", "")},
       {},
       "B",
       "B"},
      {"la serie exacta gana",
       {Con(Generica("VCTO", "C"), "EMI", "BONO", "", "INV"), Con(Generica("VCTO", "A"), "EMI", "BONO", "A", "INV")},
       {},
       "A",
       "A"},
      {"pedido sin serie: el primer nivel alcanza la regla sin serie",
       {Con(Generica("VCTO", "D"), "EMI", "BONO", "", ""), Con(Generica("VCTO", "C"), "EMI", "BONO", "", "INV")},
       [](TRegistro_Valoriza_In& p) { p.sSerie = ""; },
       "C",
       "C"},
      // A blank key of the request is the generic one, NULL or blank alike (on Oracle a blank is NULL).
      {"pedido sin serie: la regla de serie nula alcanza el primer nivel",
       {Con(Generica("VCTO", "D"), "EMI", "BONO", "", ""), Con(Generica("VCTO", "N"), "EMI", "BONO", "NULL", "INV")},
       [](TRegistro_Valoriza_In& p) { p.sSerie = ""; },
       "N",
       "N"},
      {"vencida el dia anterior", {vieja}, {}, nullptr, nullptr},
      {"hasta el dia de calculo", {hasta_hoy}, {}, "HOY", "HOY"},
      {"desde el dia de calculo", {desde_hoy}, {}, "DESDEHOY", "DESDEHOY"},
      {"futura", {futura}, {}, nullptr, nullptr},
      {"desde nula solo en memoria", {sin_desde}, {}, "SINDESDE", nullptr},
      {"blancos finales del pedido",
       {Con(Generica("VCTO", "EXACTA"), "EMI", "BONO", "A", "INV")},
       [](TRegistro_Valoriza_In& p) {
         // Trailing blanks on the request are ignored by both forms, on the series and on the
         // instrument.
         p.sSerie = "A  ";
         p.sInstrumento = "BONO ";
       },
       "EXACTA",
       "EXACTA"},
      {"blancos iniciales solo se recortan en memoria",
       {Con(Generica("VCTO", "EXACTA"), "EMI", "BONO", "A", "INV")},
       [](TRegistro_Valoriza_In& p) { p.sInstrumento = " BONO"; },
       "EXACTA",
       nullptr},
      {"transaccion en blanco es filtro vacio",
       {de_la_transaccion, Generica("VCTO", "GEN")},
       [](TRegistro_Valoriza_In& p) { p.Transaccion = "   "; },
       "GEN",
       "GEN"},
      {"transaccion exacta", {de_la_transaccion, Generica("VCTO", "GEN")}, {}, "TRANS", "TRANS"},
      {"metodo nulo: memoria lo toma, base sigue",
       {Con(Generica("VCTO", "NULL"), "EMI", "BONO", "A", "INV"), Generica("VCTO", "GEN")},
       {},
       "",
       "GEN"},
  };
}

class MetodoValuacion : public TPruebaMemoria {};

TEST_F(MetodoValuacion, FormasDeMemoriaYDeBase) {
  for (const TCaso& c : Casos()) {
    SCOPED_TRACE(c.nombre);
    Ejecuta("DELETE FROM KX_FIN_MET_VALUAC");
    for (const TRegla& r : c.reglas) Ejecuta(Inserta(r));
    // Drops the rules of the previous case, which the memory form would otherwise keep answering
    // with.
    Libera_Memoria();
    TRegistro_Valoriza_In p = Pedido();
    if (c.ajuste) c.ajuste(p);

    // Marker values, because the two forms treat a miss differently: the memory form empties the
    // results and the database form does not touch them.
    QString tipo = "antes", formula = "antes", mon = "antes", origen = "antes", tb = "antes", cf = "antes";
    double base = -1;
    bool f = false;
    Busca_Metodo_Valuacion_Mem(p, tipo, formula, base, mon, origen, tb, cf, f);
    EXPECT_EQ(f, c.memoria != nullptr);
    if (c.memoria) {
      EXPECT_EQ(tipo, c.memoria);
      EXPECT_EQ(QStringList({mon, origen, tb, cf}), QStringList({"UF", "ORI", "TB", "CF"}));
      EXPECT_EQ(base, 100);
    } else {
      // Emptied when nothing is found.
      EXPECT_EQ(QStringList({tipo, formula, mon, origen, tb, cf}), QStringList({"", "", "", "", "", ""}));
      EXPECT_EQ(base, 0);
    }

    // Set again so that what the memory form wrote cannot pass for an answer of the database form.
    tipo = formula = mon = origen = tb = cf = "antes";
    base = -1;
    // The flag still holds the memory result. Where just the memory form finds a rule, as with
    // "PASOF", it comes in true and has to be cleared.
    Busca_Metodo_Valuacion(p, tipo, formula, base, mon, origen, tb, cf, f);
    EXPECT_EQ(f, c.base != nullptr);
    if (c.base) {
      EXPECT_EQ(tipo, c.base);
      EXPECT_EQ(formula, QString("F-") + c.base);
      EXPECT_EQ(QStringList({mon, origen, tb, cf}), QStringList({"UF", "ORI", "TB", "CF"}));
      EXPECT_EQ(base, 100);
    } else {
      // Left as the caller passed them.
      EXPECT_EQ(QStringList({tipo, formula, mon, origen, tb, cf}),
                QStringList({"antes", "antes", "antes", "antes", "antes", "antes"}));
      EXPECT_EQ(base, -1);
    }
  }
  // Finding no rule is an ordinary result and shows no message.
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(MetodoValuacion, FrentesDevuelvenLosCincoPrimeros) {
  Ejecuta(Inserta(Generica("VCTO", "GEN")));
  QString tipo, formula, mon, origen;
  double base = 0;
  bool f = false;
  Obtener_Metodo_Valuacion_Mem(Pedido(), tipo, formula, base, mon, origen, f);
  EXPECT_TRUE(f);
  EXPECT_EQ(QStringList({tipo, formula, mon, origen}), QStringList({"GEN", "F-GEN", "UF", "ORI"}));
  // Emptied so that the second check cannot pass on the method left by the memory form.
  tipo.clear();
  Obtener_Metodo_Valuacion(Pedido(), tipo, formula, base, mon, origen, f);
  EXPECT_TRUE(f);
  EXPECT_EQ(tipo, "GEN");
}

TEST_F(MetodoValuacion, UnaCargaParaTodasLasFechas) {
  TRegla nueva = Generica("VCTO", "NUEVA");
  nueva.desde = L(2026, 1, 1);
  Ejecuta(Inserta(nueva));
  TRegistro_Valoriza_In p = Pedido();
  QString tipo, formula, mon, origen;
  double base = 0;
  bool f = false;
  // One statement for a hundred requests: neither a new date nor a miss makes the memory form read
  // the table again.
  EXPECT_EQ(Sentencias([&] {
              for (int i = 0; i < 100; ++i) {
                // Weekly dates from 1 January 2025. The first 53 reach 31 December 2025 and find
                // nothing; the other 47 fall from 7 January 2026 on, when the rule is in force.
                p.dFechaCalculo = F(2025, 1, 1).Suma_Dias(i * 7);
                Obtener_Metodo_Valuacion_Mem(p, tipo, formula, base, mon, origen, f);
              }
            }),
            1);
  EXPECT_EQ(tipo, "NUEVA");
}

// The error is shown and the lookup returns at once: the results stay as passed and nothing
// counts as found (a shown error is never reported as a found method).
TEST_F(MetodoValuacion, ErrorAlContarTransaccionesSeMuestraYNoSeEncuentra) {
  Ejecuta(Inserta(Generica("VCTO", "GEN")));
  // With the column renamed, the query that counts transactions fails while the table and its rule
  // are still there.
  Ejecuta("ALTER TABLE KX_FIN_MET_VALUAC RENAME COLUMN Transaccion TO Transaccion_X");
  QString tipo = "antes", formula, mon, origen, tb, cf;
  double base = 0;
  bool f = false;
  Busca_Metodo_Valuacion(Pedido(), tipo, formula, base, mon, origen, tb, cf, f);
  EXPECT_FALSE(f);
  EXPECT_EQ(tipo, "antes");
  // Exactly one message: the lookup does not go on to further queries that would fail on the same
  // column.
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
}

}  // namespace

namespace {

// The country count is caught like the transaction count; the portfolio count is not.
TEST_F(MetodoValuacion, ErroresAlContarPaisesYCarteras) {
  Ejecuta(Inserta(Generica("VCTO", "GEN")));
  struct {
    const char* columna;
    bool se_muestra;
  } casos[] = {{"Pais", true}, {"Cartera", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.columna);
    // The messages are counted for each case, so those of the previous one must go.
    dialogos->mensajes.clear();
    Ejecuta(QString("ALTER TABLE KX_FIN_MET_VALUAC RENAME COLUMN %1 TO %1_X").arg(c.columna));
    QString tipo = "antes", formula, mon, origen, tb, cf;
    double base = 0;
    bool f = false;
    if (c.se_muestra) {
      Busca_Metodo_Valuacion(Pedido(), tipo, formula, base, mon, origen, tb, cf, f);
      EXPECT_FALSE(f);
      EXPECT_EQ(tipo, "antes");
      ASSERT_EQ(dialogos->mensajes.size(), 1);
      EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
    } else {
      // This error reaches the caller as an exception, and no dialog is shown for it.
      EXPECT_THROW(Busca_Metodo_Valuacion(Pedido(), tipo, formula, base, mon, origen, tb, cf, f), EErrorBaseDatos);
      EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
    // The name is put back because the next case needs the country count to work; otherwise it
    // would stop there with a message and never reach the portfolio.
    Ejecuta(QString("ALTER TABLE KX_FIN_MET_VALUAC RENAME COLUMN %1_X TO %1").arg(c.columna));
  }
}

}  // namespace

namespace {

// Both forms asked every request of a generated set, over generated rules at every level of
// the cascade, in both passes, with and without filters, some out of force. Every answer is
// compared: the two forms agree except where the rules say they differ, here step f (tried
// by the memory form only) and the database form's last level (a generic rule of any
// currency).
struct TRespuesta {
  bool encontrado = false;
  QStringList valores;  // method, formula, price currency, origin, base rate, formula code, base
};

// Both forms take the same parameters, so either can be passed in. The results start empty, which
// gives two misses the same values even though one form empties them and the other leaves them
// alone.
template <typename Fn>
TRespuesta Pregunta(Fn&& forma, const TRegistro_Valoriza_In& p) {
  QString tipo, formula, mon, origen, tb, cf;
  double base = 0;
  TRespuesta r;
  forma(p, tipo, formula, base, mon, origen, tb, cf, r.encontrado);
  // The base goes in as text so that a single list comparison covers the seven results; the method
  // code must stay first, as the test reads it by position.
  r.valores = {tipo, formula, mon, origen, tb, cf, QString::number(base)};
  return r;
}

TEST_F(MetodoValuacion, LasDosFormasRespondenLoMismoSalvoDondeDifieren) {
  // Levels a to j: series, instrument, issuer and reason given (true) or empty (false).
  struct TNivel {
    char nombre;
    bool serie, instrumento, emisor, motivo;
  };
  // Listed from the fullest key to the emptiest. The letter becomes the start of the method code,
  // which later tells which level gave an answer.
  static constexpr TNivel niveles[] = {{'a', true, true, true, true},    {'b', true, true, true, false},
                                       {'c', false, true, true, true},   {'d', false, true, true, false},
                                       {'e', false, false, true, true},  {'f', false, true, false, true},
                                       {'g', false, false, true, false}, {'h', false, true, false, false},
                                       {'i', false, false, false, true}, {'j', false, false, false, false}};
  std::mt19937 azar(1215);
  // True about once in de_cada draws: half the time for 2, a fifth for 5.
  auto Moneda = [&](int de_cada) { return std::uniform_int_distribution<int>(0, de_cada - 1)(azar) == 0; };

  std::vector<TRegistro_Valoriza_In> pedidos;
  // Seven keys with two values each give 128 requests, one bit per key. For k = 5 (bits 1 and 4)
  // the series is A and the issuer EMI, and the rest take their second value: OTRO, NEG, EUR, no
  // transaction and C2.
  for (int k = 0; k < 128; ++k) {
    TRegistro_Valoriza_In p = Pedido();
    p.sSerie = k & 1 ? "A" : "Z";
    p.sInstrumento = k & 2 ? "BONO" : "OTRO";
    p.sEmisor = k & 4 ? "EMI" : "XXX";
    p.Motivo_Operacion = k & 8 ? "INV" : "NEG";
    p.sUnidadMonetaria = k & 16 ? "CLP" : "EUR";
    p.Transaccion = k & 32 ? "COMPRA" : "";
    p.Cartera = k & 64 ? "C1" : "C2";
    pedidos.push_back(p);
  }

  int respuestas = 0, iguales = 0, por_paso_f = 0, por_ultimo_nivel = 0;
  for (int juego = 0; juego < 12; ++juego) {
    SCOPED_TRACE("juego " + std::to_string(juego));
    Ejecuta("DELETE FROM KX_FIN_MET_VALUAC");
    std::vector<TRegla> reglas;
    // Requests in EUR match neither group by currency, so they depend on the rules without one.
    for (const char* moneda : {"CLP", ""})
      for (const TNivel& nv : niveles) {
        if (!Moneda(2)) continue;
        // The code joins level, currency and position, such as "c-CLP-3", so it is unique within
        // the set and names the rule that answered.
        TRegla r =
            Con(Generica("VCTO", QString("%1-%2-%3").arg(nv.nombre).arg(moneda).arg(reglas.size()), moneda),
                nv.emisor ? "EMI" : "", nv.instrumento ? "BONO" : "", nv.serie ? "A" : "", nv.motivo ? "INV" : "");
        if (Moneda(5)) r.cartera = "C1";
        if (Moneda(5)) r.transaccion = "COMPRA";
        if (Moneda(5)) r.pais = "CL";
        // Ended months before the calculation date, so the rule is out of force but still in the
        // table for the filters.
        if (Moneda(7)) r.hasta = L(2025, 1, 1);
        reglas.push_back(r);
      }
    // No request is in USD, so the currency passes cannot take this rule; the last level of the
    // database form can.
    if (Moneda(2)) reglas.push_back(Generica("VCTO", "ULTIMO", "USD"));
    if (Moneda(2)) reglas.push_back(Generica("OTRO", "OTRO"));
    for (const TRegla& r : reglas) Ejecuta(Inserta(r));

    Libera_Memoria();
    // Both sets of answers are taken before the update below, which would change what either form
    // finds.
    std::vector<TRespuesta> memoria, base;
    for (const TRegistro_Valoriza_In& p : pedidos) {
      memoria.push_back(Pregunta(Busca_Metodo_Valuacion_Mem, p));
      base.push_back(Pregunta(Busca_Metodo_Valuacion, p));
    }
    // The memory form with the rules of step f out of force (the filters, which look at no
    // date, still see them): what the database form reaches instead.
    Ejecuta("UPDATE KX_FIN_MET_VALUAC SET Fecha_Desde = " + L(2099, 1, 1) + " WHERE Tipo_Valuac LIKE 'f-%'");
    // Makes the memory form load the rules again with the changed dates; without it, it would
    // still answer from step f.
    Libera_Memoria();
    for (size_t k = 0; k < pedidos.size(); ++k) {
      const TRegistro_Valoriza_In& p = pedidos[k];
      SCOPED_TRACE(QStringList({p.sSerie, p.sInstrumento, p.sEmisor, p.Motivo_Operacion, p.sUnidadMonetaria,
                                p.Transaccion, p.Cartera})
                       .join('|')
                       .toStdString());
      const TRespuesta& m = memoria[k];
      const TRespuesta& d = base[k];
      ++respuestas;
      const bool paso_f = m.encontrado && m.valores[0].startsWith("f-");
      // Asked again only when step f gave the answer; otherwise the first answer of the memory
      // form is already the expected one.
      const TRespuesta esperada = paso_f ? Pregunta(Busca_Metodo_Valuacion_Mem, p) : m;
      // When neither form finds a rule there is nothing more to compare.
      if (esperada.encontrado) {
        EXPECT_TRUE(d.encontrado);
        EXPECT_EQ(d.valores, esperada.valores);
      } else if (d.encontrado) {
        // Only the last level of the database form finds what the memory form does not: a
        // rule with every key empty, of a currency the passes did not take.
        EXPECT_TRUE(d.valores[0] == "ULTIMO" || d.valores[0].startsWith("j-")) << d.valores[0].toStdString();
      }
      // Two misses count as agreement without looking at the values. A difference is put down to
      // step f if that step gave the memory answer, and to the last level if not.
      if (m.encontrado == d.encontrado && (!m.encontrado || m.valores == d.valores))
        ++iguales;
      else if (paso_f)
        ++por_paso_f;
      else
        ++por_ultimo_nivel;
    }
  }
  // The set reaches both differences and mostly agrees.
  EXPECT_GT(por_paso_f, 0);
  // Without these floors the test could pass on a set that never reaches the differences it
  // describes.
  EXPECT_GT(por_ultimo_nivel, 0);
  // There are 1536 answers, 12 sets of 128 requests, so more than 768 must agree.
  EXPECT_GT(iguales, respuestas / 2);
  // The two counts go into the test report for information and decide nothing.
  RecordProperty("respuestas", respuestas);
  RecordProperty("distintas", respuestas - iguales);
}

}  // namespace
