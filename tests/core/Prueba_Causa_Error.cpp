// The cause of a database failure in Spanish, for the detail of the boxes.
#include <gtest/gtest.h>

#include "DM_Base_Datos.h"

namespace {

// Runs raw engine messages through Causa_Error_Base_Datos. A recognised one must give its Spanish
// cause and keep the original text at the end; an unrecognised or empty one must come back
// unchanged.
TEST(Causa_Error_Base_Datos, Causas_Conocidas_En_Castellano_Y_El_Texto_De_La_Base) {
  struct TCaso {
    const char* texto;
    const char* causa;  // empty: the text alone
  };
  const TCaso casos[] = {
      {"database or disk is full Unable to fetch row", "El disco está lleno"},
      {"database is locked", "La base de datos está bloqueada por otro proceso"},
      {"database table is locked: KX_TES_TRANSACC", "Una tabla está bloqueada por otro proceso"},
      {"[FreeTDS][SQL Server]Transaction (Process ID 53) was deadlocked on lock resources", "servidor la deshizo"},
      {"[FreeTDS][SQL Server]Lock request time out period exceeded.", "bloqueada por otro proceso"},
      {"attempt to write a readonly database", "solo lectura"},
      {"disk I/O error", "Error de lectura o escritura"},
      {"FOREIGN KEY constraint failed", ""},
      {"", ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.texto);
    const QString texto = QString::fromUtf8(c.texto);
    const QString r = Causa_Error_Base_Datos(texto);
    if (*c.causa) {
      // The expected cause may be just a fragment, such as "solo lectura", so it can appear
      // anywhere in the result.
      EXPECT_TRUE(r.startsWith(QString::fromUtf8(c.causa)) || r.contains(QString::fromUtf8(c.causa)))
          << r.toStdString();
      // For "disk I/O error" the result has to end in "(disk I/O error)", so the engine's own
      // wording is not lost.
      EXPECT_TRUE(r.endsWith(QStringLiteral("(") + texto + QStringLiteral(")"))) << r.toStdString();
    } else {
      EXPECT_EQ(r, texto);
    }
  }
}

}  // namespace
