/*
 * Checks the buttons, captions, default button and result of the message functions. Each call is
 * caught by a TDialogosPrueba alive in the test, which records the message and supplies the
 * answer, so Ultimo can be compared with what was asked for.
 */
#include <gtest/gtest.h>

#include "Dialogos_Prueba.h"
#include "Mensajes.h"

namespace {
QStringList Captions(const TMensaje& m) {
  QStringList c;
  for (const auto& b : m.botones) c << b.caption;
  return c;
}
}  // namespace

TEST(Mensajes, BotonesEnCastellano) {
  struct Caso {
    TBotones botones;
    QStringList captions;
  };
  // Captions follow a fixed order, not the one written: Cerrar, Abortar comes out as Abortar,
  // Cerrar.
  const Caso casos[] = {
      {{TBoton::Si, TBoton::No}, {"Si", "No"}},
      {{TBoton::Si, TBoton::No, TBoton::Cancelar}, {"Si", "No", Caption_Plataforma(TBoton::Cancelar)}},
      {{TBoton::Aceptar}, {"Aceptar"}},
      {{TBoton::Cerrar, TBoton::Abortar}, {"Abortar", "Cerrar"}},
      {{TBoton::Reintentar, TBoton::Ignorar, TBoton::Ayuda},
       {"Reintentar", "Ignorar", Caption_Plataforma(TBoton::Ayuda)}},
      {{TBoton::No_A_Todo, TBoton::Si_A_Todos}, {"No a Todo", "Si a Todos"}},
  };
  for (const Caso& c : casos) {
    // A new recorder for each case keeps the count at one.
    TDialogosPrueba d;
    Mensaje_Botones("texto", "titulo", TTipoDialogo::Advertencia, c.botones.front(), c.botones);
    ASSERT_EQ(d.mensajes.size(), 1);
    EXPECT_EQ(Captions(d.Ultimo()), c.captions);
    EXPECT_EQ(d.Ultimo().titulo, "titulo");
  }
}

TEST(Mensajes, BotonPorDefectoYResultadoModal) {
  TDialogosPrueba d;
  EXPECT_EQ(Mensaje_Opciones("t", "c", TTipoDialogo::Confirmacion, {TBoton::Si, TBoton::No}), mrYes);
  EXPECT_EQ(d.Ultimo().defecto, TBoton::Si);
  Mensaje_Opciones("t", "c", TTipoDialogo::Informacion, {TBoton::Si, TBoton::Aceptar});
  EXPECT_EQ(d.Ultimo().defecto, TBoton::Aceptar);
  // The default for an error is Reintentar even though it is not among the buttons passed.
  Mensaje_Opciones("t", "c", TTipoDialogo::Error, {TBoton::Abortar, TBoton::Ignorar});
  EXPECT_EQ(d.Ultimo().defecto, TBoton::Reintentar);
  // A queued answer takes the place of the default result.
  d.respuestas = {mrNo};
  EXPECT_EQ(Mensaje_Opciones("t", "c", TTipoDialogo::Confirmacion, {TBoton::Si, TBoton::No}), 7);
}

TEST(Mensajes, DialogoConListaPropiaDeCaptions) {
  TDialogosPrueba d;
  // "Uno" replaces the caption of Aceptar, but Cancelar keeps the platform's caption and "Dos"
  // does not appear.
  Mensaje_Dialogo("t", "c", TTipoDialogo::Personalizado, TBoton::Aceptar, 0, {"Uno", "Dos"},
                  {TBoton::Aceptar, TBoton::Cancelar});
  EXPECT_EQ(Captions(d.Ultimo()), (QStringList{"Uno", Caption_Plataforma(TBoton::Cancelar)}));
}
