// The logic that asks through forms, answered by the scripted dialogs per request kind, in a
// program that links no forms library.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "Anulacion.h"
#include "Base_Datos_Prueba.h"
#include "Busqueda.h"
#include "DM_Comun.h"
#include "Dialogos_Entrada.h"
#include "Tabla_Memoria.h"
#include "Transaccion.h"

namespace {

// Answers in code the requests that would otherwise open a form: a number, two dates, a calendar
// date, the reason of an annulment and a search. A request object carries captions and starting
// values to whoever answers, who writes the new values into it and returns a modal result. A
// script set on dialogos wins over a registered factory, and with neither the request is
// cancelled. The last two tests use no database and check the row order that TBusqueda works out
// for a field.
class PruebaPedidos : public TPruebaBaseDatos {};

TEST_F(PruebaPedidos, Sin_Guion_Ni_Formulario_Registrado_Todo_Pedido_Se_Cancela) {
  EXPECT_FALSE(Existe_Formulario(QLatin1String(TPedido_Numero::kTipo)));
  bool aceptado = true;
  double valor = 7;
  // The starting value 1 differs from the 7 in valor, so a cancelled request that copied it back
  // would show.
  Pide_Valor_Float(QStringLiteral("C"), {}, {}, aceptado, valor, 1);
  EXPECT_FALSE(aceptado);
  EXPECT_EQ(valor, 7);

  TBusqueda b;
  b.Define_Campos({QStringLiteral("CODIGO")});
  b.Agrega_Fila({QStringLiteral("A")});
  EXPECT_FALSE(b.Ejecutar());

  QString fecha = QStringLiteral("sin tocar");
  EXPECT_FALSE(Pide_Fecha_Calendario(QStringLiteral("01/02/2003"), {}, fecha));
  EXPECT_EQ(fecha, QStringLiteral("sin tocar"));
  // The kinds are recorded in the order they were asked, even though nothing answered them.
  EXPECT_EQ(dialogos->formularios, (QStringList{"Numero", "Busqueda", "Calendario"}));
}

TEST_F(PruebaPedidos, Fabrica_Registrada_Responde_Y_Al_Quitarla_Se_Cancela) {
  // The factory doubles what it is given: 21 goes in and 42 comes back.
  Registra_Formulario<TPedido_Numero>([](TPedido_Numero& p) {
    p.fValor *= 2;
    return int(mrOk);
  });
  EXPECT_TRUE(Existe_Formulario(QStringLiteral("Numero")));
  bool aceptado = false;
  double valor = 0;
  Pide_Valor_Float({}, {}, {}, aceptado, valor, 21);
  EXPECT_TRUE(aceptado);
  EXPECT_EQ(valor, 42);
  // A script of the kind wins over the factory.
  dialogos->Guion<TPedido_Numero>([](TPedido_Numero&) { return int(mrCancel); });
  // The script leaves fValor alone as well as cancelling; a changed value would count as accepted
  // even with mrCancel.
  Pide_Valor_Float({}, {}, {}, aceptado, valor, 21);
  EXPECT_FALSE(aceptado);
  dialogos->Guion<TPedido_Numero>(nullptr);
  Registra_Formulario<TPedido_Numero>(nullptr);
  EXPECT_FALSE(Existe_Formulario(QStringLiteral("Numero")));
  Pide_Valor_Float({}, {}, {}, aceptado, valor, 21);
  EXPECT_FALSE(aceptado);
}

TEST_F(PruebaPedidos, Numero_Aceptado_Si_Cierra_Con_OK_O_Cambia_El_Valor) {
  struct TCaso {
    const char* nombre;
    int resultado;
    double respuesta;
    bool aceptado;
    double valor;
  };
  // The starting value is 3. A cancelled request still counts as accepted when the value differs
  // from it: 8 is taken, while 3 leaves valor at the -1 it had.
  const TCaso casos[] = {
      {"OK con otro valor", mrOk, 5.25, true, 5.25},
      {"OK sin cambio", mrOk, 3, true, 3},
      {"cancelado con otro valor", mrCancel, 8, true, 8},
      {"cancelado sin cambio", mrCancel, 3, false, -1},
  };
  for (const TCaso& c : casos) {
    QStringList visto;
    // Captures locals of this turn by reference, so it must not be called once the turn ends; the
    // next turn sets a new script.
    dialogos->Guion<TPedido_Numero>([&](TPedido_Numero& p) {
      visto << p.sCaption << p.sTitulo_1 << p.sTitulo_2 << QString::number(p.fValor);
      p.fValor = c.respuesta;
      return c.resultado;
    });
    // Starts as the opposite of what is expected, so a call that leaves the flag untouched fails.
    bool aceptado = !c.aceptado;
    double valor = -1;
    Pide_Valor_Float(QStringLiteral("Uso Interno"), QStringLiteral("Codigos"), QStringLiteral("Clave"), aceptado, valor,
                     3);
    EXPECT_EQ(visto, (QStringList{"Uso Interno", "Codigos", "Clave", "3"})) << c.nombre;
    EXPECT_EQ(aceptado, c.aceptado) << c.nombre;
    EXPECT_EQ(valor, c.valor) << c.nombre;
  }
}

TEST_F(PruebaPedidos, Dos_Fechas_Rechazadas_Solo_Sin_Cambio_Y_Sin_OK) {
  const TFecha ini_1 = TFecha::Desde(2024, 1, 1);
  const TFecha ini_2 = TFecha::Desde(2024, 1, 31);
  const TFecha otra = TFecha::Desde(2024, 3, 15);
  struct TCaso {
    const char* nombre;
    int resultado;
    TFecha respuesta_1;
    bool aceptado;
  };
  // The script changes the first date at most. That alone turns a cancel into an acceptance, and
  // then both dates are handed over, the second still as ini_2.
  const TCaso casos[] = {
      {"OK", mrOk, ini_1, true},
      {"cancelado con otra fecha", mrCancel, otra, true},
      {"cancelado sin cambio", mrCancel, ini_1, false},
  };
  for (const TCaso& c : casos) {
    QStringList visto;
    dialogos->Guion<TPedido_Dos_Fechas>([&](TPedido_Dos_Fechas& p) {
      visto << p.sCaption << p.sTitulo_1 << p.sTitulo_2 << p.sTitulo_3 << p.dFecha_1.Texto() << p.dFecha_2.Texto();
      p.dFecha_1 = c.respuesta_1;
      return c.resultado;
    });
    // A date outside the cases, to tell an untouched output from one that received a starting
    // date.
    const TFecha antes = TFecha::Desde(2000, 1, 1);
    TFecha desde = antes, hasta = antes;
    bool aceptado = !c.aceptado;
    Pide_Dos_Fechas(QStringLiteral("Periodo"), QStringLiteral("Seleccione"), QStringLiteral("Desde"), ini_1, ini_2,
                    QStringLiteral("Hasta"), desde, hasta, aceptado);
    EXPECT_EQ(visto, (QStringList{"Periodo", "Seleccione", "Desde", "Hasta", "01/01/2024", "31/01/2024"})) << c.nombre;
    EXPECT_EQ(aceptado, c.aceptado) << c.nombre;
    EXPECT_EQ(desde, c.aceptado ? c.respuesta_1 : antes) << c.nombre;
    EXPECT_EQ(hasta, c.aceptado ? ini_2 : antes) << c.nombre;
  }
}

TEST_F(PruebaPedidos, Calendario_Abre_En_La_Fecha_Del_Campo_O_En_La_Del_Servidor) {
  // Keeps just the day of the server's date, as the calendar is expected to open on a date without
  // time.
  const TFecha hoy = TFecha::Desde(Obtiene_Fecha_Servidor().A_QDate());
  struct TCaso {
    QString texto;
    TFecha abre;
  };
  // Blanks around the text are ignored. 31/02/2003 is not a real date and, like the empty text,
  // falls back to the server's day.
  const TCaso casos[] = {{QStringLiteral(" 10/06/2003 "), TFecha::Desde(2003, 6, 10)},
                         {QStringLiteral("31/02/2003"), hoy},
                         {QString(), hoy}};
  const QRect campo(100, 200, 120, 22);
  for (const TCaso& c : casos) {
    TFecha abierta;
    QRect visto;
    dialogos->Guion<TPedido_Calendario>([&](TPedido_Calendario& p) {
      abierta = p.dFecha;
      visto = p.rCampo;
      p.dFecha = TFecha::Desde(2004, 2, 29);
      return int(mrOk);
    });
    QString fecha;
    EXPECT_TRUE(Pide_Fecha_Calendario(c.texto, campo, fecha));
    EXPECT_EQ(abierta, c.abre) << c.texto.toStdString();
    EXPECT_EQ(visto, campo);
    EXPECT_EQ(fecha, QStringLiteral("29/02/2004"));
  }
}

// A calendar bound to a dataset field writes the field's value in the field's own kind.
TEST_F(PruebaPedidos, Calendario_Enlazado_Escribe_El_Valor_Del_Campo) {
  TTablaMemoria t;
  t.Agrega_Campo(QStringLiteral("Fecha"), TTipoCampo::Fecha);
  // Ten characters are exactly what a date such as 29/02/2004 needs.
  t.Agrega_Campo(QStringLiteral("Texto"), TTipoCampo::Texto, 10);
  const TCampo_Enlazado fecha{&t, QStringLiteral("Fecha")};
  const TCampo_Enlazado texto{&t, QStringLiteral("Texto")};
  // Captured by reference, so changing it later switches the same script from accepting to
  // cancelling.
  int respuesta = mrOk;
  TFecha abierta;
  dialogos->Guion<TPedido_Calendario>([&](TPedido_Calendario& p) {
    abierta = p.dFecha;
    p.dFecha = TFecha::Desde(2004, 2, 29);
    return respuesta;
  });
  // An empty table gets its row; the date field holds the date itself.
  QString mostrado = QStringLiteral("10/06/2003");
  EXPECT_TRUE(Dialogo_Calendario_Campo(fecha, {}, mostrado));
  EXPECT_EQ(abierta, TFecha::Desde(2003, 6, 10));
  ASSERT_EQ(t.RecordCount(), 1);
  t.First();
  EXPECT_EQ(t.FieldByName("Fecha").AsDateTime(), TFecha::Desde(2004, 2, 29));
  // Row 0, column 0 is Fecha: the stored value has to be a date-time, not the text shown to the
  // user.
  EXPECT_EQ(t.Valor(0, 0).typeId(), QMetaType::QDateTime);
  EXPECT_EQ(mostrado, QStringLiteral("29/02/2004"));
  // A text field holds the date's text.
  mostrado.clear();
  EXPECT_TRUE(Dialogo_Calendario_Campo(texto, {}, mostrado));
  EXPECT_EQ(t.FieldByName("Texto").AsString(), QStringLiteral("29/02/2004"));
  // Cancelled: neither the field nor the text changes.
  respuesta = mrCancel;
  // A value other than the script's 29/02/2004, so that a write on cancel would be noticed.
  t.FieldByName("Fecha").AsDateTime(TFecha::Desde(2001, 1, 1));
  mostrado = QStringLiteral("01/01/2001");
  EXPECT_FALSE(Dialogo_Calendario_Campo(fecha, {}, mostrado));
  EXPECT_EQ(t.FieldByName("Fecha").AsDateTime(), TFecha::Desde(2001, 1, 1));
  EXPECT_EQ(mostrado, QStringLiteral("01/01/2001"));
  // Unbound: only the text.
  respuesta = mrOk;
  // An empty binding names no table, so mostrado is the one output and the row written earlier
  // stays as it was.
  EXPECT_TRUE(Dialogo_Calendario_Campo({}, {}, mostrado));
  EXPECT_EQ(mostrado, QStringLiteral("29/02/2004"));
  EXPECT_EQ(t.FieldByName("Fecha").AsDateTime(), TFecha::Desde(2001, 1, 1));
  EXPECT_EQ(t.RecordCount(), 1);
}

class PruebaAnulacionPedido : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Ejecuta({"INSERT INTO KX_SYS_COD_DET VALUES ('MOTANULA', 'DUP', 'OPERACION DUPLICADA')",
             "INSERT INTO KX_SYS_TRANSACCION VALUES ('MOVTES', 'TES', 'TE', 'Movimiento Tesorería')"});
  }
  // Answers the reason request with the given result, code and remark, keeps what the request
  // showed in vistos and returns whether the annulment was registered. The transaction and the
  // folio are passed with blanks around them and have to be shown trimmed: " 77 " as "77".
  bool Registra(int resultado, const QString& codigo, const QString& observacion) {
    // Copies the arguments, because the script stays set after this method returns and references
    // to them would dangle.
    dialogos->Guion<TPedido_Motivo_Anulacion>([=, this](TPedido_Motivo_Anulacion& p) {
      vistos = {p.sTransaccion, p.sFolio};
      p.sCodigo_Motivo = codigo;
      p.sObservacion = observacion;
      return resultado;
    });
    return Registra_Anulacion("001", " MOVTES ", " 77 ", "JPEREZ", "ENT1", "ID001", "I");
  }
  QStringList vistos;
};

TEST_F(PruebaAnulacionPedido, Escribe_Solo_Lo_Confirmado_Con_Un_Motivo) {
  // Unlike the number and the dates, a filled-in answer does not make up for mrCancel here.
  EXPECT_FALSE(Registra(mrCancel, QStringLiteral("DUP"), QStringLiteral("X")));
  EXPECT_EQ(vistos, (QStringList{"MOVTES - Movimiento Tesorería", "77"}));
  // Accepting without a reason code is refused too; the count below shows that neither call wrote
  // a row.
  EXPECT_FALSE(Registra(mrOk, QString(), QStringLiteral("X")));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CTR_ANULACION"), "0");

  // It asks, so it runs before any transaction.
  EXPECT_TRUE(Registra(mrOk, QStringLiteral("DUP"), QStringLiteral("MONTO ERRADO")));
  EXPECT_EQ(Valor("SELECT Codigo_Motivo || '|' || Observacion FROM KX_CTR_ANULACION"), "DUP|MONTO ERRADO");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Sorting of the search rows by one field.
TEST(OrdenBusqueda, Textos_Sin_Mayusculas_Numeros_Como_Numeros_Y_Empates_En_Su_Orden) {
  TBusqueda b;
  b.Define_Campos({QStringLiteral("NUM"), QStringLiteral("TEXTO"), QStringLiteral("MIXTO")});
  const QList<QList<QVariant>> filas{
      {10, QStringLiteral("beta"), QStringLiteral("10")},                    // 0
      {QStringLiteral(" 9 "), QStringLiteral("Alfa"), QStringLiteral("b")},  // 1
      {-2.5, QStringLiteral(" alfa"), QStringLiteral("9")},                  // 2
      {100, QStringLiteral("ÁRBOL"), QStringLiteral("A")},                   // 3
      {9, QStringLiteral("ALFA"), QVariant()},                               // 4
  };
  for (const auto& f : filas) b.Agrega_Fila(f);
  // The values read as 10, 9, -2.5, 100 and 9. Rows 1 and 4 tie at 9 and keep the order in which
  // they were added.
  EXPECT_EQ(b.Orden_Por(0), (std::vector<int>{2, 1, 4, 0, 3}));
  // Rows 1, 2 and 4 are the same text once blanks and case are ignored, so they stay as added. The
  // accented Á is not ordered as a plain A, which puts row 3 after beta.
  EXPECT_EQ(b.Orden_Por(1), (std::vector<int>{1, 2, 4, 0, 3}));
  // Two numbers compare as numbers ("9" before "10"); any other pair as text.
  const std::vector<int> mixto = b.Orden_Por(2);
  EXPECT_EQ(mixto.front(), 4);  // the empty text first
  // Gives the place of a row in the order, so that pairs can be checked without fixing the whole
  // sequence.
  const auto pos = [&](int fila) { return std::find(mixto.begin(), mixto.end(), fila) - mixto.begin(); };
  EXPECT_LT(pos(2), pos(0));
  EXPECT_LT(pos(3), pos(1));
  // Fields 7 and -1 do not exist; the result is the insertion order rather than an error.
  EXPECT_EQ(b.Orden_Por(7), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(b.Orden_Por(-1), (std::vector<int>{0, 1, 2, 3, 4}));
  TBusqueda vacia;
  EXPECT_TRUE(vacia.Orden_Por(0).empty());
}

// The keys worked out once order as the pairwise comparison of the values does.
TEST(OrdenBusqueda, Igual_Que_Comparar_Los_Valores_Par_A_Par) {
  // The reference rule: by number when both trimmed texts parse as one, otherwise by text without
  // case. An empty text does not parse, so it compares as text.
  const auto compara = [](const QVariant& a, const QVariant& b) {
    bool na = false, nb = false;
    const double da = a.toString().trimmed().toDouble(&na);
    const double db = b.toString().trimmed().toDouble(&nb);
    if (na && nb) return da < db;
    return a.toString().trimmed().compare(b.toString().trimmed(), Qt::CaseInsensitive) < 0;
  };
  const QStringList piezas{"a", "B", "ñ", "Ñu", " z", "10", "9", "-1", "1e3", "x1", "", "É", "e"};
  TBusqueda b;
  b.Define_Campos({QStringLiteral("TEXTO"), QStringLiteral("NUMERO"), QStringLiteral("MIXTO")});
  quint32 semilla = 12345;
  // A linear congruential generator with a fixed seed, so a failure can be repeated. It drops the
  // low 16 bits, which vary least well, and returns 0 to n - 1.
  const auto azar = [&semilla](int n) {
    semilla = semilla * 1103515245u + 12345u;
    return static_cast<int>((semilla >> 16) % static_cast<quint32>(n));
  };
  for (int f = 0; f < 2000; ++f) {
    // At most 5 * 5 * 3 = 75 different texts for 2000 rows, which forces many ties. The numbers
    // below run from 0 to 124.75 in steps of 0.25 and repeat as well.
    const QString texto = piezas[azar(5)] + piezas[azar(5)] + piezas[azar(3)];
    const QString mixto = piezas[azar(piezas.size())] + (azar(3) == 0 ? piezas[azar(piezas.size())] : QString());
    b.Agrega_Fila({texto, azar(500) / 4.0, mixto});
  }
  for (int campo = 0; campo < 3; ++campo) {
    std::vector<int> esperado(b.RecordCount());
    // Starts from the insertion order, which the stable sort keeps among equal values, as
    // Orden_Por has to.
    std::iota(esperado.begin(), esperado.end(), 0);
    std::stable_sort(esperado.begin(), esperado.end(),
                     [&](int x, int y) { return compara(b.Valor(x, campo), b.Valor(y, campo)); });
    EXPECT_EQ(b.Orden_Por(campo), esperado) << campo;
  }
}

}  // namespace
