// The issuer, instrument and series whose exchange-variation exception starts or ends on the
// operation date or the purchase date.
#include "Descriptores.h"
#include "Memoria_Prueba.h"

namespace {

class VarCamOperacion : public TPruebaMemoria {};

TEST_F(VarCamOperacion, SoloLasExcepcionesQueDependenDeLaOperacionOLaCompra) {
  // The three treatments differ only in their code and in the date field they name: TOP uses
  // FECOPERAC, TCO uses FECCOMP, and TIN uses FECINIPER as the control that must not count.
  QStringList s{
      "INSERT INTO KX_SYS_TRATAM VALUES ('TOP', 0, 'DIA', 'N', 'D', 'FECOPERAC', 'CL', 0, 'N', NULL)",
      "INSERT INTO KX_SYS_TRATAM VALUES ('TCO', 0, 'DIA', 'N', 'D', 'FECCOMP', 'CL', 0, 'N', NULL)",
      "INSERT INTO KX_SYS_TRATAM VALUES ('TIN', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', NULL)",
  };
  // The first row names std::tuple so that the bare braces after it take the same type. E3 points
  // to a treatment that is not inserted here and has an empty end code, so it must come out as not
  // listed.
  for (const auto& [emisor, instrumento, serie, inicio, termino] :
       {std::tuple{"E1", "BCU", "A", "TOP", "TIN"},  // starts on the operation date
        {"E1", "BCU", "B", "TIN", "TCO"},            // ends on the purchase date
        {"E1", "BCU", "C", "TIN", "TIN"},            // neither
        {"E2", "BTP", "A", "TCO", "TOP"},            // both, on two rows
        {"E2", "BTP", "A", "TOP", "TOP"},
        {"E3", "BTU", "A", "NOEXISTE", ""}})
    s << QStringLiteral(
             "INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, COD_TRATAM_INICIO, "
             "COD_TRATAM_TERMINO, Fecha_Desde) VALUES ('%1', '%2', '%3', '%4', '%5', %6)")
             .arg(QLatin1String(emisor), QLatin1String(instrumento), QLatin1String(serie), QLatin1String(inicio),
                  QLatin1String(termino), L(2024, 1, 1));
  Ejecuta(s);
  // E1/BTP/A and E2/BCU/A recombine values from different rows, so matching on only part of the
  // key would fail here. The empty series must not act as a wildcard for E1/BCU.
  struct {
    const char *emisor, *instrumento, *serie;
    bool listada;
  } casos[] = {
      {"E1", "BCU", "A", true},  {"E1", "BCU", "B", true},  {"E1", "BCU", "C", false}, {"E2", "BTP", "A", true},
      {"E1", "BTP", "A", false}, {"E2", "BCU", "A", false}, {"E3", "BTU", "A", false}, {"E1", "BCU", "", false},
  };
  // EXPECT_EQ lets the remaining cases run after a mismatch, and the streamed key tells which one
  // failed.
  for (const auto& c : casos)
    EXPECT_EQ(Excepcion_VarCam_Operacion_Mem(c.emisor, c.instrumento, c.serie), c.listada)
        << c.emisor << " " << c.instrumento << " " << c.serie;
}

}  // namespace
