// The remittance files without a database: the line reader, the sample layout file and the
// error file's name and rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Abre_Archivo.h"
#include "Archivo_Estructura.h"
#include "Archivo_Remesas.h"
#include "Dialogos_Prueba.h"

namespace {

// A complete line has sixteen fields: the loan, the instalment number, the cut-off date, the
// payment date and twelve amounts. Cases that need extra fields append to it.
const QString kBuena = QStringLiteral("X;1;15/07/2022;18/07/2022;0;0;0;0;0;0;0;0;0;0;0;0");

// The cases fill this aggregate by position, so the order of the members matters. Members left out
// keep their defaults, which are also what an unreadable field must leave: number 0, an empty
// date, amount 0. The 31/02 case, for instance, stops after the cut-off date and so expects an
// empty payment date.
struct TCaso_Remesa {
  const char* nombre;
  QString linea;
  QStringList errores;
  QString mutuo = {};
  int div = 0;
  TFecha corte = {}, pago = {};
  std::array<double, iMontos_Remesa> montos = {};
};

// One bad field must not stop the reading: the good ones keep their values, and the messages come
// in field order, each with its label and the text as read. A missing field gives the same message
// with nothing between label and verdict, hence the two spaces in those texts.
TEST(LecturaRemesas, CadaCampoIlegibleDaSuMensajeYLosDemasSeLeen) {
  const TFecha c = TFecha::Desde(2022, 7, 15), p = TFecha::Desde(2022, 7, 18);
  const std::array<double, 12> ceros{};
  // The amounts go in pairs, pesos then UF: interest, dividend, insurance, administration
  // commission, additional commission and tax. Here 3915 pesos of interest go with 0.1176 UF, and
  // the last two pairs are zero.
  const std::array<double, 12> linea3{3915, 0.1176, 1733302, 52.0637, 72224, 2.1694, 6658, 0.2, 0, 0, 0, 0};
  // Quotes are dropped but do not protect a separator. In the "1;5" case the 5 lands in the
  // cut-off date, 15/07/2022 becomes the payment date and 18/07/2022 the first amount. With only
  // eleven zeros after it the line still has sixteen fields, so just two messages result.
  const std::vector<TCaso_Remesa> casos = {
      {"todo en cero se lee completo", kBuena, {}, "X", 1, c, p, ceros},
      {"comillas en todos los campos",
       "\"X\";\"1\";\"15/07/2022\";\"18/07/"
       "2022\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\"",
       {},
       "X",
       1,
       c,
       p,
       ceros},
      {"las fechas se leen por posición", "X;1;15-07-2022;18.07.2022;0;0;0;0;0;0;0;0;0;0;0;0", {}, "X", 1, c, p, ceros},
      {"tabulador separa como el punto y coma",
       "X\t1\t15/07/2022;18/07/2022\t0;0;0;0;0;0;0;0;0;0;0;0",
       {},
       "X",
       1,
       c,
       p,
       ceros},
      {"el campo 17 y siguientes no cuentan", kBuena + ";basura;17;18", {}, "X", 1, c, p, ceros},
      {"la línea de muestra con montos",
       "2019040341A113;54;15/07/2022;18/07/2022;3915;0.1176;1733302;52.0637;72224;2.1694;6658;0.2;0;0;0;0",
       {},
       "2019040341A113",
       54,
       c,
       p,
       linea3},
      {"montos negativos se aceptan",
       "X;1;15/07/2022;18/07/2022;-5;-0.1;0;0;0;0;0;0;0;0;0;0",
       {},
       "X",
       1,
       c,
       p,
       {-5, -0.1}},
      {"mutuo con blancos se recorta",
       "  M 1  ;1;15/07/2022;18/07/2022;1;0;0;0;0;0;0;0;0;0;0;0",
       {},
       "M 1",
       1,
       c,
       p,
       {1}},
      {"1;5 entre comillas son dos campos",
       "X;\"1;5\";15/07/2022;18/07/2022;0;0;0;0;0;0;0;0;0;0;0",
       {"Fecha Corte 5 no es válida", "Interes en Pesos 18/07/2022 no es válido"},
       "X",
       1,
       {},
       c},
      {"5/7/2022 no es fecha",
       "X;1;5/7/2022;18/07/2022;0;0;0;0;0;0;0;0;0;0;0;0",
       {"Fecha Corte 5/7/2022 no es válida"},
       "X",
       1,
       {},
       p},
      {"31/02 no es fecha del calendario",
       "X;1;15/07/2022;31/02/2022;0;0;0;0;0;0;0;0;0;0;0;0",
       {"Fecha de Pago 31/02/2022 no es válida"},
       "X",
       1,
       c},
      {"dividendo y montos ilegibles",
       "X;a;15/07/2022;18/07/2022;1x;0;0;0;0;0;0;0;0;0;0;",
       {"Número Dividendo a no es válido", "Interes en Pesos 1x no es válido", "Impuesto en UF  no es válido"},
       "X",
       0,
       c,
       p},
      {"línea corta: faltan los campos",
       "X;2;15/07/2022",
       {"Fecha de Pago  no es válida", "Interes en Pesos  no es válido", "Interes en UF  no es válido",
        "Dividendo en Pesos  no es válido", "Dividendo en UF  no es válido", "Seguro en Pesos  no es válido",
        "Seguro en UF  no es válido", "Comision Adm. en Pesos  no es válido", "Comision Adm. en UF  no es válido",
        "Comision Adic. en Pesos  no es válido", "Comision Adic. en UF  no es válido",
        "Impuesto en Pesos  no es válido", "Impuesto en UF  no es válido"},
       "X",
       2,
       c},
      {"cada monto tiene su texto",
       "X;1;15/07/2022;18/07/2022;0;0;0;0;s;s;0;0;a;b;0;0",
       {"Seguro en Pesos s no es válido", "Seguro en UF s no es válido", "Comision Adic. en Pesos a no es válido",
        "Comision Adic. en UF b no es válido"},
       "X",
       1,
       c,
       p},
  };
  for (const TCaso_Remesa& k : casos) {
    SCOPED_TRACE(k.nombre);
    const TLectura_Remesa r = Lee_Linea_Remesa(k.linea);
    // The whole list is compared, so an extra message or a different order fails too.
    EXPECT_EQ(r.errores, k.errores);
    EXPECT_EQ(r.linea.sNro_Mutuo, k.mutuo);
    EXPECT_EQ(r.linea.iNro_Div, k.div);
    EXPECT_EQ(r.linea.dFecha_Corte, k.corte);
    EXPECT_EQ(r.linea.dFecha_Pago, k.pago);
    for (int m = 0; m < iMontos_Remesa; ++m) EXPECT_DOUBLE_EQ(r.linea.aMontos[m], k.montos[m]) << m;
  }
}

// The reader has no special treatment for a header: its texts are read as data, and the loan field
// takes any text without an error.
TEST(LecturaRemesas, LaCabeceraDeLaMuestraEsUnaLineaConErrores) {
  const TLectura_Remesa r = Lee_Linea_Remesa(Lineas_Estructura_Remesas(";")[0]);
  // NRO DIV, both dates and twelve amounts; the tab after "Seguro UF" shifts the last ones.
  ASSERT_EQ(r.errores.size(), 15);
  EXPECT_EQ(r.errores[0], "Número Dividendo NRO DIV no es válido");
  EXPECT_EQ(r.errores[1], "Fecha Corte Fecha Corte no es válida");
  // The tab and the semicolon after "Seguro UF" enclose an empty field, so the header splits into
  // seventeen. "Imp $" becomes the sixteenth, read as the tax in UF, and "Imp UF" falls outside
  // the line.
  EXPECT_EQ(r.errores.last(), "Impuesto en UF Imp $ no es válido");
}

// The error file: its name, and its rows byte for byte as written by hand.
TEST(ArchivoErroresRemesas, NombreSinLaExtension) {
  const TFecha t = TFecha::Desde(QDateTime(QDate(2022, 7, 18), QTime(10, 15, 30)));
  // Only an extension in the file's own name is cut: the dot in the folder "rem.2022" stays. The
  // result ends in .csv whatever the input had, and both kinds of slash are accepted.
  const std::pair<QString, QString> casos[] = {
      {"C:\\remesas\\julio.csv", "C:\\remesas\\julio Err 18_07_2022 10_15_30.csv"},
      {"C:\\remesas\\julio", "C:\\remesas\\julio Err 18_07_2022 10_15_30.csv"},
      {"/tmp/rem.2022/julio", "/tmp/rem.2022/julio Err 18_07_2022 10_15_30.csv"},
      {"/tmp/julio.txt", "/tmp/julio Err 18_07_2022 10_15_30.csv"},
  };
  for (const auto& [entrada, esperado] : casos) EXPECT_EQ(Nombre_Archivo_Errores_Remesas(entrada, t), esperado);
}

TEST(ArchivoErroresRemesas, FilasCaracterACaracter) {
  // A row has eighteen fields: the sixteen of the line and two more amounts, zero in these cases.
  // Readable amounts get four decimals, with a decimal comma turned into a point (12,5 gives
  // 12.5000), and readable dates get slashes. Missing fields stay empty instead of becoming zero.
  // Accented letters take one byte each.
  const std::pair<QString, QByteArray> casos[] = {
      {"M1;7;15/07/2022;18/07/2022;1;0.5;0;0;0;0;0;0;0;0;0;0",
       "M1;7;15/07/2022;18/07/2022;1.0000;0.5000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;"
       "0.0000;0.0000;0.0000\r\n"},
      // A bad amount and a bad date are kept as read; the rest formatted.
      {"\"Ñuñoa\";x;5/7/2022;18-07-2022;12,5;1.2.3;0;0;0;0;0;0;0;0;0;0",
       "\xD1u\xF1oa;x;5/7/2022;18/07/2022;12.5000;1.2.3;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;0.0000;"
       "0.0000;0.0000;0.0000;0.0000\r\n"},
      {"M2;3", "M2;3;;;;;;;;;;;;;;;0.0000;0.0000\r\n"},
  };
  for (const auto& [linea, esperado] : casos) {
    SCOPED_TRACE(linea.toStdString());
    const TLinea_Remesa l = Lee_Linea_Remesa(linea).linea;
    EXPECT_EQ(Bytes_Fila_Error_Remesa(l), esperado);
    // The row reads back as the same line: fields after the sixteenth are ignored.
    const TLectura_Remesa otra = Lee_Linea_Remesa(Fila_Error_Remesa(l));
    // Formatting must not make a bad field readable. If the blanks of "M2;3" were written as
    // 0.0000, the row would read back without its twelve amount errors.
    EXPECT_EQ(otra.errores, Lee_Linea_Remesa(linea).errores);
  }
}

TEST(EstructuraRemesas, TresLineasConTabuladorYSinSaltoFinal) {
  TDialogosPrueba dialogos;
  QStringList abiertos;
  // Records the path instead of opening the file, and reports success.
  Plataforma::Establece_Abre_Archivo([&](const QString& a, bool) {
    abiertos << a;
    return true;
  });
  QTemporaryDir dir;
  const QString archivo = dir.filePath("Estructura Carga Remesas.csv");
  // The answer to the file dialog has to be queued before the call that asks for it.
  dialogos.archivos << archivo;
  TArchivo_Estructura e{"Carga de Remesas",
                        kTitulo_Estructura_Remesas,
                        kNombre_Estructura_Remesas,
                        {},
                        Lineas_Estructura_Remesas(";"),
                        false,
                        true};
  EXPECT_EQ(Genera_Archivo_Estructura(e), TResultado_Estructura::Generado);
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is read without text translation, so the CRLF between lines, its absence after the
  // last one and the tab in the header are all compared as bytes.
  const QByteArray esperado =
      "NRO MUTUO;NRO DIV;Fecha Corte;Fecha Pago;Int en $;Int en UF;Dividendo $;Dividendo UF;Seguro $;Seguro UF\t;"
      "Com de Adm $;Com Adm UF;Com Adic $;Com Adic UF;Imp $;Imp UF\r\n"
      "2019040307A113;55;15/07/2022;18/07/2022;0;0;0;0;52245;1.5693;0;0;0;0;0;0\r\n"
      "2019040341A113;54;15/07/2022;18/07/2022;3915;0.1176;1733302;52.0637;72224;2.1694;6658;0.2;0;0;0;0";
  EXPECT_EQ(f.readAll(), esperado);
  EXPECT_EQ(dialogos.pedidos_archivo, QStringList{"Estructura Carga Remesas"});
  EXPECT_EQ(abiertos, QStringList{archivo});
  // A second time the question names the file without its folder.
  dialogos.mensajes.clear();
  dialogos.archivos << archivo;
  // The first call left the file on disk, so this one has to ask; answering no must give
  // Conservado.
  dialogos.respuestas = {mrNo};
  EXPECT_EQ(Genera_Archivo_Estructura(e), TResultado_Estructura::Conservado);
  EXPECT_EQ(dialogos.Textos(),
            QStringList{"El archivo : Estructura Carga Remesas.csv ya existe.\n¿Desea Reemplazarlo?"});
  // The function set above holds a reference to the local list, so it must be taken out before the
  // test ends.
  Plataforma::Establece_Abre_Archivo({});
  // The separator of the settings joins the fields.
  EXPECT_TRUE(Lineas_Estructura_Remesas("|")[1].startsWith("2019040307A113|55|15/07/2022|"));
}

}  // namespace
