// The rows of the XRT error list: a load's carry no mnemonic, issuer or instrument at all; a
// generation's carry the movement's mnemonic and instrument and a blank issuer.
#include <gtest/gtest.h>

#include "Interfaz_XRT.h"
#include "Tabla_Memoria.h"

namespace {

TEST(Errores_XRT, Filas_De_Carga_Y_De_Generacion) {
  TTablaMemoria t;
  Define_Lista_Errores_XRT(t);
  Agrega_Error_XRT(t, QStringLiteral("Monto no es numerico"), QStringLiteral("Error en Linea :2"));
  Agrega_Error_XRT(t, QStringLiteral("Sin codigo"), QStringLiteral("Generacion"), QStringLiteral("BCU0500911"),
                   QStringLiteral("BCU"));
  ASSERT_EQ(t.RecordCount(), 2);
  const auto fila = [&t](int i) {
    QStringList c;
    for (const char* campo : {"Error", "Nemotecnico", "Emisor", "Instrumento", "Serie", "Modulo", "Modulo_Error"})
      c << "[" + t.Valor(i, t.Indice_Campo(QLatin1String(campo))).toString() + "]";
    return c.join(QString());
  };
  EXPECT_EQ(fila(0), "[Monto no es numerico][][][][ ][Error en Linea :2][Error en Linea :2 : Monto no es numerico]");
  EXPECT_EQ(fila(1), "[Sin codigo][BCU0500911][ ][BCU][ ][Generacion][Generacion : Sin codigo]");
}

}  // namespace
