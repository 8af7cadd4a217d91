// Inter-bank movements without a window: the line dialog's checks, the save under an "INTER"
// folio, the close test, the delete by the movement's key and the load by its exact folio.
#include <gtest/gtest.h>

#include "Busqueda.h"
#include "Interbancarios_Prueba.h"
#include "Mov_Interbancarios.h"

namespace {

// Compared as a whole, so the trailing blank and line break are part of the expected text.
const QString kCierre_Cero = QStringLiteral(
    "Las Operaciones se encuentran con Cierre de Tesoreria al 31/03/2024\nNo puede Confirmar Transacción \n");

// A line that passes the dialog's checks, so a test can spoil one field and know what caused the
// refusal. The destination amount is left unset because the save stores the origin's amount on
// both sides. The note is a parameter since it tells the stored rows apart and orders them.
TLinea_Interban Linea_Valida(const QString& sNota = QStringLiteral("TRASPASO")) {
  TLinea_Interban l;
  l.sBanco_Origen = "BCH";
  l.sCta_Cte_Origen = "CH-CLP";
  l.sMoneda_Origen = "CLP";
  l.fMonto_Origen = 1000;
  l.sBanco_Destino = "BST";
  l.sCta_Cte_Destino = "ST-CLP";
  l.sMoneda_Destino = "CLP";
  l.sCartera_Destino = "RT";
  l.sNro_Carta = "C-1";
  l.sNota = sNota;
  return l;
}

class Interbancarios : public TPruebaInterbancarios {
 protected:
  // Crea and Abre_Listas run before the object is handed over. The company must be set before this
  // call, as the test with company 003 does. The caller owns the result.
  std::unique_ptr<TMov_Interbancarios> Nuevo() {
    auto m = std::make_unique<TMov_Interbancarios>();
    m->Crea();
    m->Abre_Listas();
    return m;
  }
  // New movement of CUI on the date with the lines given, each through the scripted dialog.
  void Ingresa(TMov_Interbancarios& m, const QList<TLinea_Interban>& lineas,
               const QVariant& fecha = QVariant(TFecha::Desde(2024, 3, 15).A_QDateTime_Sin_Zona())) {
    // The movement must be in its new state before the header fields and lines are entered.
    m.Inserta();
    m.Asigna("Cartera", "CUI");
    // The date may be a null QVariant, which leaves the movement without a date.
    m.Asigna("Fecha_Cierre", fecha);
    for (const TLinea_Interban& l : lineas) {
      // The script has to be queued before Inserta_Linea opens the dialog it answers. The line is
      // captured by value, so each script keeps its own copy.
      dialogos->Guion<TPedido_Mov_Interban>([l](TPedido_Mov_Interban& p) {
        p.Linea = l;
        p.bResult = true;
        return int(mrOk);
      });
      EXPECT_TRUE(m.Inserta_Linea());
    }
  }
  // Each row becomes one text with its columns parted by bars. Rows are ordered by folio and then
  // note, so lines of one folio need different notes for a fixed order. The date is cut to its
  // first ten characters to leave out any time of day.
  QStringList Lineas_Guardadas() {
    return Filas_Texto(
        "SELECT Empresa, Transaccion, Folio_Interno, Cartera, substr(Fecha_Cierre, 1, 10), Banco_Origen, "
        "Cta_Cte_Origen, Moneda_Origen, Monto_Origen, Banco_Destino, Cta_Cte_Destino, Moneda_Destino, Monto_Destino, "
        "Cartera_Destino, Nro_Carta, Nota FROM KX_TES_TRAN_INTERBANC ORDER BY Folio_Interno, Nota");
  }
  // A null QString stores NULL as the folio, while an empty but non-null one would store an empty
  // text. The destination columns are not filled.
  void Inserta_Fila(const QString& sFolio, const QString& sCartera, const QString& sFecha, const QString& sNota,
                    const QString& sEmpresa = "001") {
    Ejecuta(
        "INSERT INTO KX_TES_TRAN_INTERBANC (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Cierre, "
        "Banco_Origen, Cta_Cte_Origen, Moneda_Origen, Monto_Origen, Nota) VALUES ('" +
        sEmpresa + "', 'INTER', " + (sFolio.isNull() ? QString("NULL") : "'" + sFolio + "'") + ", '" + sCartera +
        "', '" + sFecha + "', 'BCH', 'CH-CLP', 'CLP', 5, '" + sNota + "')");
  }
};

TEST_F(Interbancarios, CadaComprobacionDelDialogoDeLineaEnSuOrden) {
  struct Caso {
    const char* nombre;
    // Changes a fresh valid line, so no case inherits the damage of the one before.
    std::function<void(TLinea_Interban&)> cambio;
    const char* mensaje;  // empty: accepted
  };
  // Only a zero amount is refused; a negative one passes. A currency made of a single blank counts
  // as missing. The currency check comes first, which is why the wholly empty line reports it and
  // not the missing bank.
  const QList<Caso> casos{
      {"valida", [](TLinea_Interban&) {}, ""},
      {"monto negativo", [](TLinea_Interban& l) { l.fMonto_Origen = -5; }, ""},
      {"sin moneda destino", [](TLinea_Interban& l) { l.sMoneda_Destino = " "; }, "Falta definir moneda banco"},
      {"sin banco origen", [](TLinea_Interban& l) { l.sBanco_Origen.clear(); }, "Debe ingresar Banco Origen."},
      {"sin cuenta origen", [](TLinea_Interban& l) { l.sCta_Cte_Origen.clear(); },
       "Debe ingresar Cuenta Banco Origen."},
      {"monto cero", [](TLinea_Interban& l) { l.fMonto_Origen = 0; }, "Debe ingresar Monto Cuenta Banco Origen."},
      {"sin banco destino", [](TLinea_Interban& l) { l.sBanco_Destino.clear(); }, "Debe ingresar Banco Destino."},
      {"sin cuenta destino", [](TLinea_Interban& l) { l.sCta_Cte_Destino.clear(); },
       "Debe ingresar Cuenta Banco Destino."},
      {"sin cartera destino", [](TLinea_Interban& l) { l.sCartera_Destino.clear(); }, "Debe ingresar Cartera Destino."},
      {"sin carta", [](TLinea_Interban& l) { l.sNro_Carta.clear(); }, "Debe ingresar Nro. Carta."},
      {"sin nota", [](TLinea_Interban& l) { l.sNota.clear(); }, "Debe ingresar Nota."},
      // The first failing check is the only box.
      {"todo vacio", [](TLinea_Interban& l) { l = TLinea_Interban(); }, "Falta definir moneda banco"},
      {"banco y carta",
       [](TLinea_Interban& l) {
         // Both fields are missing, but the destination bank is checked before the letter number,
         // so only its message appears.
         l.sBanco_Destino.clear();
         l.sNro_Carta.clear();
       },
       "Debe ingresar Banco Destino."},
  };
  for (const Caso& c : casos) {
    // The boxes pile up in this list, so it is emptied for each case.
    dialogos->mensajes.clear();
    TLinea_Interban l = Linea_Valida();
    c.cambio(l);
    const bool esperado = QString(c.mensaje).isEmpty();
    EXPECT_EQ(Valida_Mov_Interban(l), esperado) << c.nombre;
    EXPECT_EQ(dialogos->Textos(), esperado ? QStringList() : QStringList{c.mensaje}) << c.nombre;
    // An accepted line shows no box, so there is a last one to read only after a refusal.
    if (!esperado) {
      EXPECT_EQ(dialogos->Ultimo().titulo, kCaption_Mov_Interban) << c.nombre;
    }
  }
}

TEST_F(Interbancarios, ElDialogoDeLineaLigaMontosYLimpiaLaCuentaAlCambiarBanco) {
  TLinea_Interban l = Linea_Valida();
  // Leaving the origin amount copies it to the destination, here 77.5.
  Sale_Monto_Origen(l, 77.5);
  EXPECT_EQ(l.fMonto_Destino, 77.5);
  Cambia_Banco_Origen(l, "BCH");  // unchanged text keeps the account
  EXPECT_EQ(l.sCta_Cte_Origen, "CH-CLP");
  // A different bank makes the account and its currency meaningless, so both are cleared. Joining
  // the two texts lets one comparison prove both empty.
  Cambia_Banco_Origen(l, "BST");
  EXPECT_EQ(l.sCta_Cte_Origen + l.sMoneda_Origen, "");
  Cambia_Banco_Destino(l, "BCH");
  EXPECT_EQ(l.sCta_Cte_Destino + l.sMoneda_Destino, "");

  // A destination account chosen before any origin account: its currency is refused.
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    // The script moves the search to the dollar account, and mrOk then picks the current row.
    b.Posiciona("Nro_Cuenta", "CH-USD");
    return int(mrOk);
  });
  TLinea_Interban v;
  v.sBanco_Destino = "BCH";
  // The origin has no currency yet, so USD cannot match it. The message ends in a blank where the
  // currency would stand, and the account stays empty.
  EXPECT_FALSE(Busca_Cuenta_Destino(v, TFecha::Desde(2024, 3, 15)));
  EXPECT_EQ(dialogos->Textos(), QStringList{"Solo puede seleccionar cuentas en moneda "});
  EXPECT_EQ(v.sCta_Cte_Destino, "");
  // With the origin in CLP only CLP accounts are offered, and the chosen one fills the side.
  dialogos->mensajes.clear();
  // Starts at a value no count can take, so the check below fails if the search never opens. The
  // script holds it by reference.
  int ofrecidas = -1;
  dialogos->Guion<TBusqueda>([&ofrecidas](TBusqueda& b) {
    ofrecidas = b.RecordCount();
    b.Posiciona("Nro_Cuenta", "CH-CLP");
    return int(mrOk);
  });
  // BCH also has the account CH-USD, so an offer of exactly one shows that the origin's currency
  // filters the list.
  v.sMoneda_Origen = "CLP";
  EXPECT_TRUE(Busca_Cuenta_Destino(v, TFecha::Desde(2024, 3, 15)));
  EXPECT_EQ(ofrecidas, 1);
  EXPECT_EQ(v.sCta_Cte_Destino + "|" + v.sMoneda_Destino, "CH-CLP|CLP");
}

TEST_F(Interbancarios, SinLineasNoTomaFolioYUnaGrabacionEscribeSusLineas) {
  auto m = Nuevo();
  Ingresa(*m, {});
  // The empty detail is refused before a folio is taken: the counter stays at 10 and the movement
  // stays new, so the same object can go on receiving lines.
  EXPECT_FALSE(m->Graba());
  EXPECT_EQ(Mensajes(), QStringList{"No Existen Registros en Detalle "});
  EXPECT_EQ(Folio_Actual("INTER"), 10);
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Nueva);

  // This test adds no decimals rule for CLP, so -250.5 is stored as typed, unlike in the next
  // test, which defines one.
  TLinea_Interban dos = Linea_Valida("SEGUNDA");
  dos.fMonto_Origen = -250.5;
  dos.fMonto_Destino = 999;  // never typed: the origin's amount is stored
  dialogos->Guion<TPedido_Mov_Interban>([](TPedido_Mov_Interban& p) {
    p.Linea = Linea_Valida("PRIMERA");
    p.bResult = true;
    return int(mrOk);
  });
  EXPECT_TRUE(m->Inserta_Linea());
  dialogos->Guion<TPedido_Mov_Interban>([dos](TPedido_Mov_Interban& p) {
    p.Linea = dos;
    p.bResult = true;
    return int(mrOk);
  });
  EXPECT_TRUE(m->Inserta_Linea());
  // A cancelled dialog adds nothing.
  dialogos->Guion<TPedido_Mov_Interban>([](TPedido_Mov_Interban&) { return int(mrCancel); });
  EXPECT_FALSE(m->Inserta_Linea());
  EXPECT_EQ(m->T_Detalle.RecordCount(), 2);

  ASSERT_TRUE(m->Graba()) << Mensajes().join("/").toStdString();
  EXPECT_EQ(Mensajes(), QStringList());
  // The counter holds the next folio to give: the movement takes 10 and leaves 11.
  EXPECT_EQ(m->Folio(), "10");
  EXPECT_EQ(Folio_Actual("INTER"), 11);
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Cargada);
  // A good save locks the fields and opens the search, the reverse of what a failed save leaves.
  EXPECT_FALSE(m->Controles.bCampos);
  EXPECT_TRUE(m->Controles.bBusqueda);
  // The second row carries -250.5 on both sides; the 999 put in its destination amount is not
  // stored.
  const QStringList esperadas{
      "001|INTER|10|CUI|2024-03-15|BCH|CH-CLP|CLP|1000|BST|ST-CLP|CLP|1000|RT|C-1|PRIMERA",
      "001|INTER|10|CUI|2024-03-15|BCH|CH-CLP|CLP|-250.5|BST|ST-CLP|CLP|-250.5|RT|C-1|SEGUNDA",
  };
  EXPECT_EQ(Lineas_Guardadas(), esperadas);

  // Modified and saved again unchanged: the same rows under the same folio.
  m->Modifica();
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Modificada);
  EXPECT_TRUE(m->Graba());
  EXPECT_EQ(Lineas_Guardadas(), esperadas);
  EXPECT_EQ(Folio_Actual("INTER"), 11);
}

// A line whose amount its account's currency cannot hold (1234.5 from a peso account) is refused
// by the save in a box naming the line, before any folio is taken, never stored as the 1235 its
// grid shows; a dollar line keeps its cents; mended, the movement is saved as shown.
TEST_F(Interbancarios, UnaLineaConDecimalesQueSuMonedaNoAdmiteSeRechaza) {
  // Gives CLP no decimals and USD two, so 1234.5 pesos is refused while 10.25 dollars is fine.
  Ejecuta({"INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + F(2000, 1, 1) + "', 0, 'R')",
           "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + F(2000, 1, 1) + "', 2, 'R')"});
  Descarga_Todas_Las_Tablas();
  TLinea_Interban dolares = Linea_Valida("DOLARES");
  dolares.sCta_Cte_Origen = "CH-USD";
  dolares.sMoneda_Origen = dolares.sMoneda_Destino = "USD";
  dolares.fMonto_Origen = 10.25;
  TLinea_Interban pesos = Linea_Valida("PESOS");
  pesos.fMonto_Origen = 1234.5;
  auto m = Nuevo();
  // The dollar line goes in first, so the faulty one is the second.
  Ingresa(*m, {dolares, pesos});
  // Drops whatever the entry of the lines may have shown, so the check below sees only the boxes
  // of the save.
  Mensajes();
  EXPECT_FALSE(m->Graba());
  // Stops the test if there is no box, since the next line reads the last one.
  ASSERT_FALSE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().titulo, TMov_Interbancarios::kCaption);
  EXPECT_EQ(Mensajes(), QStringList{"¡Valor Ingresado No es válido!\nLínea 2, Monto: \"1234.5\"\n"
                                    "El monto no admite decimales: 1500000\nLa moneda CLP admite 0 decimales."});
  // The valid dollar line is not stored either: one bad line refuses the whole movement, which
  // stays new with the counter still at 10.
  EXPECT_EQ(Lineas_Guardadas(), QStringList());
  EXPECT_EQ(Folio_Actual("INTER"), 10);
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Nueva);
  pesos.fMonto_Origen = 1235;
  // The index counts from 0, so 1 is the line that the message called Línea 2.
  m->Escribe_Linea(1, pesos);
  ASSERT_TRUE(m->Graba()) << Mensajes().join("/").toStdString();
  EXPECT_EQ(Filas_Texto("SELECT Nota, Moneda_Origen, Monto_Origen, Monto_Destino FROM KX_TES_TRAN_INTERBANC ORDER BY "
                        "Nota"),
            (QStringList{"DOLARES|USD|10.25|10.25", "PESOS|CLP|1235|1235"}));
}

TEST_F(Interbancarios, UnaLineaQueFallaNoDejaFilasYElFolioQuedaUsado) {
  // The trigger lets the first line in and aborts the second, so the save fails halfway through
  // its rows and not in an earlier check.
  Ejecuta(
      "CREATE TRIGGER falla_linea BEFORE INSERT ON KX_TES_TRAN_INTERBANC WHEN NEW.Nota = 'FALLA' "
      "BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END");
  auto m = Nuevo();
  Ingresa(*m, {Linea_Valida("BUENA"), Linea_Valida("FALLA")});
  EXPECT_FALSE(m->Graba());
  EXPECT_EQ(Mensajes(), QStringList{"No se Puede Insertar Registro en Tabla KX_TES_TRAN_INTERBANC"});
  // BUENA went in before the failure and must be undone with it. The folio is not given back, so
  // the counter stands at 11.
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC"), 0);
  EXPECT_EQ(Folio_Actual("INTER"), 11);
  // In browse state with its folio: a retry modifies and keeps it.
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Cargada);
  EXPECT_EQ(m->Folio(), "10");
  // The fields stay open and the search closed although the state is Cargada, so the user can mend
  // the lines and save again.
  EXPECT_TRUE(m->Controles.bCampos);
  EXPECT_FALSE(m->Controles.bBusqueda);
  Ejecuta("DROP TRIGGER falla_linea");
  m->Modifica();
  EXPECT_TRUE(m->Graba());
  // The retry stores both lines under folio 10 and takes no second folio.
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC", "Folio_Interno = '10'"), 2);
  EXPECT_EQ(Folio_Actual("INTER"), 11);
}

TEST_F(Interbancarios, UnCierreRechazaGrabarModificarYEliminar) {
  // The close is in place before the movement is entered, so the first save already meets it.
  Cierre(F(2024, 3, 31));
  auto m = Nuevo();
  // The close is tested before the date: an empty date is the zero date, which it covers.
  Ingresa(*m, {Linea_Valida()}, QVariant());
  EXPECT_FALSE(m->Graba());
  // With no close, the same blank date gives the message about the date instead, as the next test
  // shows.
  EXPECT_EQ(Mensajes(), QStringList{kCierre_Cero});
  EXPECT_EQ(Folio_Actual("INTER"), 10);
  // 1 April is the first day after the close of 31 March, so the save goes through.
  m->Asigna("Fecha_Cierre", TFecha::Desde(2024, 4, 1).A_QDateTime_Sin_Zona());
  ASSERT_TRUE(m->Graba());
  Mensajes();
  // A later close covers the stored movement.
  Cierre(F(2024, 4, 30));
  const QString sCierre =
      "Las Operaciones se encuentran con Cierre de Tesoreria al 30/04/2024\nNo puede Confirmar Transacción \n";
  // The refused change leaves the movement loaded and not in edit.
  m->Modifica();
  EXPECT_EQ(Mensajes(), QStringList{sCierre});
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Cargada);
  // The close is tested before the question about deleting, so its box is the only one and no
  // answer is queued. The row must survive.
  m->Elimina();
  EXPECT_EQ(Mensajes(), QStringList{sCierre});
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC"), 1);
}

TEST_F(Interbancarios, SinCarteraOFechaOSinDefinicionDeFolio) {
  // Each case breaks one thing: the portfolio, the date or the company's folio definition.
  struct Caso {
    const char* cartera;
    QVariant fecha;
    const char* empresa;
    QString mensaje;
  };
  const QVariant dia = TFecha::Desde(2024, 3, 15).A_QDateTime_Sin_Zona();
  // A portfolio of one blank counts as empty. Company 003 has valid fields, so its save gets as
  // far as asking for a folio and fails there.
  const Caso casos[] = {
      {" ", dia, "001", "Debe Ingresar Cartera Válida "},
      {"CUI", QVariant(), "001", "Debe Ingresar Fecha Desde Válida "},
      {"CUI", dia, "003",
       "No se encuentro definición vigente para folio\n003 - INTER\nFolio Actual es NULO\nAvise al administrador del "
       "sistema"},
  };
  for (const Caso& c : casos) {
    // Set before Nuevo, so the movement is created and its lists opened under this company.
    sempresa_usuario = c.empresa;
    auto m = Nuevo();
    Ingresa(*m, {Linea_Valida()}, c.fecha);
    // Ingresa puts CUI in the header, so the case's portfolio has to be written after it.
    m->Asigna("Cartera", c.cartera);
    EXPECT_FALSE(m->Graba());
    EXPECT_EQ(Mensajes(), QStringList{c.mensaje});
    EXPECT_EQ(m->Estado(), TEstado_Cabecera::Nueva);
  }
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC"), 0);
}

TEST_F(Interbancarios, EliminarBorraTodaLaClaveYCargarSoloElFolioExacto) {
  const QString d = F(2024, 3, 15);
  // Rows A and B share the key under test. The others each differ from it in one column: folio
  // (NULL or 8), portfolio, date or company. A load or delete that ignored one of these columns
  // would take in a wrong row.
  Inserta_Fila("7", "CUI", d, "A");
  Inserta_Fila("7", "CUI", d, "B");
  Inserta_Fila(QString(), "CUI", d, "SIN FOLIO");
  Inserta_Fila("8", "CUI", d, "OTRO FOLIO");
  Inserta_Fila("7", "RT", d, "OTRA CARTERA");
  Inserta_Fila("7", "CUI", F(2024, 3, 16), "OTRA FECHA");
  Inserta_Fila("7", "CUI", d, "OTRA EMPRESA", "002");

  auto m = Nuevo();
  // The search offers the company's lines; the chosen one loads exactly its movement.
  int ofrecidas = 0;
  // The script counts the rows offered, finds the wanted one by folio, portfolio and date, and
  // makes it current before mrOk picks it. The date is compared as day/month/year text, the form
  // the search gives it in.
  dialogos->Guion<TBusqueda>([&ofrecidas](TBusqueda& b) {
    ofrecidas = b.RecordCount();
    for (int f = 0; f < b.RecordCount(); ++f)
      if (b.Valor(f, b.Indice_Campo("Folio_Interno")).toString() == "7" &&
          b.Valor(f, b.Indice_Campo("Cartera")).toString() == "CUI" &&
          b.Valor(f, b.Indice_Campo("Fecha_Cierre")).toString() == "15/03/2024")
        b.Fila_Actual(f);
    return int(mrOk);
  });
  m->Busca();
  EXPECT_EQ(ofrecidas, 5);  // the company's distinct lines (the two of folio 7 are one)
  ASSERT_EQ(m->Estado(), TEstado_Cabecera::Cargada);
  EXPECT_EQ(m->Folio() + "|" + m->Texto("Cartera") + "|" + m->Fecha().Texto(), "7|CUI|15/03/2024");
  ASSERT_EQ(m->T_Detalle.RecordCount(), 2);
  EXPECT_EQ(m->Linea(0).sNota + "|" + m->Linea(1).sNota, "A|B");

  // A save rewrites only its key's rows: the folio-less row stays as it was.
  m->Modifica();
  // Takes out B, the second line, so the save must leave A as the only row of the key.
  m->Elimina_Linea(1);
  EXPECT_TRUE(m->Graba());
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC",
                  "Folio_Interno = '7' AND Cartera = 'CUI' AND Empresa = '001' AND "
                  "Fecha_Cierre = '" +
                      d + "'"),
            1);
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC", "Folio_Interno IS NULL"), 1);

  // Delete: every row of the five-column key, whatever the screen shows.
  Inserta_Fila("7", "CUI", d, "AGREGADA");
  // The answer is queued before Elimina asks its question. This box is confirmed with mrOk, while
  // the ones for leaving an edit take mrYes.
  dialogos->respuestas = {int(mrOk)};
  m->Elimina();
  EXPECT_EQ(Mensajes(), QStringList{"Está seguro de borrar el Registro?"});
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Vacia);
  // AGREGADA was inserted behind the loaded movement and still goes together with A. The five rows
  // that differ in one key column remain.
  EXPECT_EQ(Filas_Texto("SELECT Nota FROM KX_TES_TRAN_INTERBANC ORDER BY Nota"),
            (QStringList{"OTRA CARTERA", "OTRA EMPRESA", "OTRA FECHA", "OTRO FOLIO", "SIN FOLIO"}));
}

TEST_F(Interbancarios, CancelarYCerrarPreguntanMientrasSeEdita) {
  auto m = Nuevo();
  // Nothing is being edited yet, so closing is allowed without a question and no answer is queued.
  EXPECT_TRUE(m->Puede_Cerrar());
  Ingresa(*m, {Linea_Valida()});
  // Answering No keeps the movement open. The texts for closing and for cancelling differ in
  // wording and accent, so each is compared in full.
  dialogos->respuestas = {int(mrNo)};
  EXPECT_FALSE(m->Puede_Cerrar());
  EXPECT_EQ(Mensajes(), QStringList{"¡No se ha grabado la transaccion!\nMovimientos Intebancarios\n¿Desea Salir y "
                                    "perder los cambios?"});
  dialogos->respuestas = {int(mrNo)};
  m->Cancela();
  EXPECT_EQ(Mensajes(), QStringList{"¡No se ha grabado la transacción!\nMovimientos Intebancarios\n¿Desea salir de "
                                    "todas maneras?"});
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Nueva);
  // Answering Yes drops the edit: the state is empty, the lines are gone and the focus goes back
  // to the portfolio combo.
  dialogos->respuestas = {int(mrYes)};
  m->Cancela();
  EXPECT_EQ(m->Estado(), TEstado_Cabecera::Vacia);
  EXPECT_TRUE(m->T_Detalle.IsEmpty());
  EXPECT_EQ(m->sFoco, "Combo_Cartera");
  // Rights of the inter-bank option, modify included.
  EXPECT_TRUE(m->Controles.bInserta && m->Controles.bElimina && m->Controles.bModifica);
}

}  // namespace
