/*
 * Checks how a report definition and its rows become prepared pages, and how those pages are
 * searched, drawn, saved, loaded and exported. Each report gets its bands and groups first, then
 * its source through Datos, and is then prepared; the tests read the text and boxes of the
 * resulting pages, or run pdfinfo and pdftotext on the PDF. Two helpers supply the instalment rows
 * and the grouped layout that several tests share. The long report compares pages delivered one at
 * a time with the pages a full preparation keeps. The last part writes prepared-report files field
 * by field and expects each damaged one to be refused.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

namespace {

const TFuente kChica{"Arial", 8};
const TFuente kNegrita{"Arial", 9, true};

// Two issuers, three folios each, ten instalments per folio: 60 rows.
void Llena_Cuotas(TTablaMemoria& t) {
  t.Agrega_Campo("Emisor", TTipoCampo::Texto, 10);
  t.Agrega_Campo("Folio", TTipoCampo::Texto, 15);
  t.Agrega_Campo("Nro_Cupon", TTipoCampo::Entero);
  t.Agrega_Campo("Monto", TTipoCampo::Flotante);
  // The rows come out already ordered by issuer and folio, as the groups need. Folios are 100 to
  // 102 and 200 to 202. Ten rows of 1234.56 add up to 12,345.60 per folio and 37,036.80 for the
  // issuer; thirty of 2000.01 add up to 60,000.30, and everything to 97,037.10.
  for (int e = 0; e < 2; ++e)
    for (int f = 0; f < 3; ++f)
      for (int i = 0; i < 10; ++i) {
        t.Append();
        t.FieldByName("Emisor").AsString(e == 0 ? "EMIS_A" : "EMIS_B");
        t.FieldByName("Folio").AsString(QString::number(100 * (e + 1) + f));
        t.FieldByName("Nro_Cupon").AsInteger(i + 1);
        t.FieldByName("Monto").AsFloat(e == 0 ? 1234.56 : 2000.01);
      }
}

// The layout of the system's grouped reports: letter landscape, company lines and title,
// "Pagina : x de N", date and time, two group levels with sums, summary and page footer.
void Define_Reporte(TReporte& r) {
  r.Nombre = "INFORME DE PRUEBA";
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  // A fixed date and time make the header text predictable: 06/05/2024 and 07:08:09.
  r.Fecha_Hora = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 38;
  // Texto returns the new element, so a name or a mask can be set on the same line. The name is
  // what Asigna_Texto uses to find the text later.
  h.Texto(0, 0, 100, 5, "Razon", kChica).Nombre = "Label_Razon_Social";
  h.Texto(0, 5, 100, 5, "", kChica).Nombre = "Label_Direccion";
  h.Texto(0, 10, 100, 5, "", kChica).Nombre = "Label_Ubicacion";
  h.Texto(40, 18, 180, 8, "TITULO", TFuente{"Arial", 12, true, true}, Qt::AlignCenter).Nombre = "Lbl_Titulo";
  h.Texto(210, 0, 49, 5, "Pagina : [Page#] de [TotalPages#]", kChica);
  h.Texto(210, 5, 49, 5, "Fecha : [Date]", kChica);
  h.Texto(210, 10, 49, 5, "Hora : [Time]", kChica);
  TBanda& c = r.Encabezado_Columnas;
  c.Alto = 8;
  c.Linea(0, 0.5, 259);
  c.Texto(3, 1, 40, 6, "Emisor", kNegrita);
  c.Texto(50, 1, 40, 6, "Folio", kNegrita);
  c.Texto(100, 1, 30, 6, "Cupón", kNegrita);
  c.Texto(150, 1, 40, 6, "Monto", kNegrita, Qt::AlignRight | Qt::AlignVCenter);
  c.Linea(0, 7.5, 259);

  TGrupo emisor;
  emisor.Campo = "Emisor";
  emisor.Encabezado.Alto = 6;
  emisor.Encabezado.Texto(0, 0, 100, 6, "Emisor : [Emisor]", kNegrita);
  emisor.Pie.Alto = 6;
  emisor.Pie.Texto(50, 0, 60, 6, "TOTAL EMISOR", kNegrita);
  // The same expression gives a different sum in each footer, because a footer adds up the rows of
  // its own group. The summary uses it again for all the rows.
  emisor.Pie.Texto(150, 0, 40, 6, "[SUM(Monto)]", kNegrita, Qt::AlignRight | Qt::AlignVCenter).Mascara =
      "###,###,##0.00";
  TGrupo folio;
  folio.Campo = "Folio";
  folio.Pie.Alto = 6;
  folio.Pie.Texto(50, 0, 60, 6, "TOTAL OMD [Folio]", kChica);
  folio.Pie.Texto(150, 0, 40, 6, "[SUM(Monto)]", kChica, Qt::AlignRight | Qt::AlignVCenter).Mascara = "###,###,##0.00";
  // The outer group goes first: the folios are nested in their issuer, and each issuer's total
  // comes after those of its folios.
  r.Grupos = {emisor, folio};

  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Texto(3, 0, 40, 5, "[Emisor]", kChica);
  d.Texto(50, 0, 40, 5, "[Folio]", kChica);
  d.Texto(100, 0, 30, 5, "[Nro_Cupon]", kChica);
  // This mask prints 1234.56 as "1,234.56", with two decimals and separators for thousands.
  d.Texto(150, 0, 40, 5, "[Monto]", kChica, Qt::AlignRight | Qt::AlignVCenter).Mascara = "%2.2n";

  TBanda& s = r.Resumen;
  s.Alto = 10;
  s.Texto(50, 2, 60, 6, "TOTAL General ([COUNT()] cuotas)", kNegrita);
  s.Texto(150, 2, 40, 6, "[SUM(Monto)]", kNegrita, Qt::AlignRight | Qt::AlignVCenter).Mascara = "###,###,##0.00";

  r.Pie_Pagina.Alto = 8;
  r.Pie_Pagina.Texto(0, 2, 259, 5, "Tesorería ZEV-i", kChica, Qt::AlignCenter);
}

QString Ejecuta(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  // A program that does not start, takes over thirty seconds or ends with an error gives an empty
  // string, so the text checks of the caller fail.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList Textos(const TReportePreparado& r, int pagina) {
  QStringList t;
  // Pages are numbered from 1 and stored from 0. The texts keep the order in which the page stores
  // them, which the tests that compare whole lists rely on.
  for (const TPrimitiva& p : r.Paginas[pagina - 1].Primitivas)
    if (p.Tipo == TPrimitiva::Texto) t << p.Cadena;
  return t;
}

QImage Imagen(const TReportePreparado& r, int pagina) {
  const double escala = 3.0;  // px per mm
  const QSizeF s = r.Tamano_Pagina();
  // The size is cut to whole pixels: a page of 279.4 by 215.9 mm gives 838 by 647.
  QImage img(int(s.width() * escala), int(s.height() * escala), QImage::Format_RGB32);
  // A new QImage holds undefined pixels. Filling it first makes two pictures of the same page
  // equal.
  img.fill(Qt::white);
  QPainter p(&img);
  r.Dibuja_Pagina(p, pagina, escala);
  p.end();
  return img;
}

class ReporteAgrupado : public ::testing::Test {
 protected:
  void SetUp() override {
    Llena_Cuotas(tabla);
    Define_Reporte(reporte);
    reporte.Datos(tabla);
    // The title is set before preparing, which is when texts are fixed into pages. Its brackets
    // must be printed as they are and not taken for a field called EN.
    ASSERT_TRUE(reporte.Asigna_Texto("Lbl_Titulo", "ERRORES [EN] CARGA"));
    prep = reporte.Prepara();
  }
  TTablaMemoria tabla;
  TReporte reporte;
  TReportePreparado prep;
  QTemporaryDir dir;
};

TEST_F(ReporteAgrupado, PdfDeTresPaginasConTotales) {
  ASSERT_EQ(prep.PageCount(), 3);
  const QString pdf = dir.filePath("reporte.pdf");
  QString error;
  ASSERT_TRUE(prep.Exporta_PDF(pdf, &error)) << error.toStdString();

  const QString info = Ejecuta("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
  // Letter paper on its side measures 11 by 8.5 inches, which at 72 points per inch is 792 by 612.
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts"))) << info.toStdString();
  EXPECT_TRUE(info.contains("INFORME DE PRUEBA")) << info.toStdString();

  const QString pagina2 = Ejecuta("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"});
  EXPECT_TRUE(pagina2.contains("Pagina : 2 de 3")) << pagina2.toStdString();
  // The -layout option keeps what is printed on one row on one line of text, so a label and its
  // sum can be looked for together.
  const QString todo = Ejecuta("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(todo.contains("Pagina : 1 de 3"));
  EXPECT_TRUE(todo.contains("Pagina : 3 de 3"));
  EXPECT_TRUE(todo.contains("Fecha : 06/05/2024"));
  EXPECT_TRUE(todo.contains("Hora : 07:08:09"));
  EXPECT_TRUE(todo.contains("ERRORES [EN] CARGA"));
  EXPECT_TRUE(todo.contains("Tesorería ZEV-i"));
  EXPECT_TRUE(todo.contains("1,234.56"));
  // Group sums on the line of their footer, and the report total.
  const QStringList lineas = todo.split('\n');
  // Both texts must be on the same line; finding them apart would not show that the sum belongs to
  // that footer.
  auto linea_con = [&](const QString& a, const QString& b) {
    for (const QString& l : lineas)
      if (l.contains(a) && l.contains(b)) return true;
    return false;
  };
  EXPECT_TRUE(linea_con("TOTAL OMD 100", "12,345.60"));
  EXPECT_TRUE(linea_con("TOTAL OMD 202", "20,000.10"));
  EXPECT_TRUE(linea_con("TOTAL EMISOR", "37,036.80"));
  EXPECT_TRUE(linea_con("TOTAL EMISOR", "60,000.30"));
  EXPECT_TRUE(linea_con("TOTAL General (60 cuotas)", "97,037.10")) << todo.toStdString();
  // Two issuers with three folios each give six folio footers, so no group is split in two or
  // skipped.
  EXPECT_EQ(todo.count("TOTAL OMD"), 6);
}

TEST_F(ReporteAgrupado, GrabadoYCargadoDibujaLasMismasPaginas) {
  const QString archivo = dir.filePath("reporte.fp3");
  ASSERT_TRUE(prep.Graba(archivo));
  TReportePreparado cargado;
  QString error;
  ASSERT_TRUE(cargado.Carga(archivo, &error)) << error.toStdString();
  EXPECT_EQ(cargado, prep);
  ASSERT_EQ(cargado.PageCount(), 3);
  // Comparing pictures checks what is drawn and not just the stored fields.
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(Imagen(cargado, p), Imagen(prep, p)) << "página " << p;
  // Two different pages must give different pictures, or the equality above could hold for blank
  // ones.
  EXPECT_NE(Imagen(prep, 1), Imagen(prep, 2));

  // A file that is not a prepared report leaves the report as it was.
  QFile basura(dir.filePath("basura.fp3"));
  ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
  basura.write("no es un reporte");
  basura.close();
  EXPECT_FALSE(cargado.Carga(basura.fileName(), &error));
  EXPECT_EQ(cargado.PageCount(), 3);
}

TEST_F(ReporteAgrupado, BuscaTexto) {
  // The search ignores case unless told otherwise, so it finds "TOTAL General" on the last page.
  // The same words with case sensitivity find nothing.
  const auto total = prep.Busca("total general");
  ASSERT_TRUE(total);
  EXPECT_EQ(total->Pagina, 3);
  EXPECT_FALSE(prep.Busca("total general", 1, 0, Qt::CaseSensitive));
  // The next match after a first one.
  const auto primero = prep.Busca("Pagina : ");
  ASSERT_TRUE(primero);
  EXPECT_EQ(primero->Pagina, 1);
  // Going on from the element after the match keeps the search from finding the same text again.
  // Page 1 has no other one, so the next match is on page 2.
  const auto segundo = prep.Busca("Pagina : ", primero->Pagina, primero->Primitiva + 1);
  ASSERT_TRUE(segundo);
  EXPECT_EQ(segundo->Pagina, 2);
  EXPECT_FALSE(prep.Busca("no aparece"));
}

TEST_F(ReporteAgrupado, EncabezadoYPieEnCadaPagina) {
  for (int p = 1; p <= 3; ++p) {
    const QStringList t = Textos(prep, p);
    EXPECT_TRUE(t.contains("Razon"));
    EXPECT_TRUE(t.contains("Emisor"));
    EXPECT_TRUE(t.contains("Tesorería ZEV-i"));
    EXPECT_TRUE(t.contains(QString("Pagina : %1 de 3").arg(p)));
    for (const TPrimitiva& x : prep.Paginas[p - 1].Primitivas) {
      // Positions are in mm. The page is 215.9 high with margins of 10, so elements must lie
      // between 10 and 205.9; the tiny tolerance allows for rounding of the sums.
      EXPECT_GE(x.Caja.top(), 10.0 - 1e-9);
      EXPECT_LE(x.Caja.bottom(), 215.9 - 10.0 + 1e-9);
    }
  }
}

TEST(Reporte, GrupoQueSeMantieneJuntoEmpiezaEnPaginaNueva) {
  TTablaMemoria t;
  t.Agrega_Campo("Grupo", TTipoCampo::Texto);
  // The first group fills most of a page; the second (20 rows) does not fit after it.
  for (int i = 0; i < 45; ++i) {
    t.Append();
    // G1 has 25 rows and G2 has 20, at 6 mm each plus a header of 6. An A4 page with margins of 10
    // has 277 mm: G1 takes 156 and leaves 121, and G2 needs 126.
    t.FieldByName("Grupo").AsString(i < 25 ? "G1" : "G2");
  }
  auto prepara = [&](bool junto) {
    TReporte r;
    r.Papel = TPapel::A4;
    TGrupo g;
    g.Campo = "Grupo";
    g.Mantener_Junto = junto;
    g.Encabezado.Alto = 6;
    g.Encabezado.Texto(0, 0, 50, 6, "Grupo [Grupo]");
    r.Grupos = {g};
    r.Detalle.Alto = 6;
    r.Detalle.Texto(0, 0, 50, 6, "[Grupo]");
    r.Datos(t);
    return r.Prepara();
  };
  const TReportePreparado suelto = prepara(false);
  const TReportePreparado junto = prepara(true);
  ASSERT_EQ(suelto.PageCount(), 2);
  // Without the option the second group starts in the space left on page 1 and runs on to the next
  // page.
  EXPECT_TRUE(Textos(suelto, 1).contains("Grupo G2"));
  ASSERT_EQ(junto.PageCount(), 2);
  EXPECT_FALSE(Textos(junto, 1).contains("Grupo G2"));
  EXPECT_TRUE(Textos(junto, 2).contains("Grupo G2"));
  // The whole group moves: its header and all twenty rows are on page 2.
  EXPECT_EQ(Textos(junto, 2).count("G2"), 20);
}

TEST(Reporte, DetalleQueCreceConTextosLargos) {
  TTablaMemoria t;
  t.Agrega_Campo("Modulo", TTipoCampo::Texto, 60);
  t.Agrega_Campo("Error", TTipoCampo::Texto, 200);
  // Twenty-five times "palabra " without the last space is 199 characters, which fits the field of
  // 200 and is too long for one line of 60 mm.
  const QStringList errores{QString("palabra ").repeated(25).trimmed(), "corto"};
  for (const QString& e : errores) {
    t.Append();
    t.FieldByName("Modulo").AsString("M");
    t.FieldByName("Error").AsString(e);
  }
  TReporte r;
  r.Detalle.Alto = 5;
  // The band may grow with its content, and the second text is wrapped inside its width. Together
  // they make the row as high as the lines of the text need.
  r.Detalle.Estirar = true;
  r.Detalle.Texto(0, 0, 30, 5, "[Modulo]");
  r.Detalle.Texto(40, 0, 60, 5, "[Error]", kChica, Qt::AlignLeft | Qt::AlignTop).Ajuste = true;
  r.Datos(t);
  const TReportePreparado p = r.Prepara();
  ASSERT_EQ(p.PageCount(), 1);
  const auto& x = p.Paginas[0].Primitivas;
  // Two rows of two texts: elements 0 and 1 belong to the first row, 2 and 3 to the second.
  ASSERT_EQ(x.size(), 4u);
  EXPECT_GT(x[1].Caja.height(), 10.0);  // several lines
  EXPECT_TRUE(x[1].Ajuste);
  EXPECT_NEAR(x[2].Caja.top(), x[1].Caja.bottom(), 1e-6);  // next row starts below them
  // The growth belongs to one row; the short one goes back to the height the band defines.
  EXPECT_NEAR(x[3].Caja.height(), 5.0, 1e-6);
}

TEST(Reporte, VariablesFuncionesYTextosCalculados) {
  TTablaMemoria t;
  t.Agrega_Campo("Instrumento", TTipoCampo::Texto);
  t.Agrega_Campo("Fecha", TTipoCampo::Fecha);
  t.Append();
  t.FieldByName("Instrumento").AsString("BCU");
  t.FieldByName("Fecha").AsDateTime(TFecha::Desde(2023, 12, 1));
  TFunciones_Reporte funciones;
  QVariantList recibidos;
  // Keeps the arguments it gets, so the test can check how a field, a variable and a number
  // written in the text are passed on.
  funciones.Registra("Nom_Instrumento", [&](const QVariantList& a) {
    recibidos = a;
    return QVariant("Bono " + a.value(0).toString());
  });
  TReporte r;
  r.Funciones = &funciones;
  r.Variables["FrxEmpresa_Usuario"] = "'EMP1'";
  r.Detalle.Alto = 5;
  // The variable is also read in lower case, which shows that its name is matched without regard
  // to case.
  r.Detalle.Texto(0, 0, 80, 5, "[Nom_Instrumento(Instrumento, FrxEmpresa_Usuario, 2)] - [frxempresa_usuario]");
  r.Detalle.Texto(90, 0, 30, 5, "[Fecha]");
  r.Detalle.Texto(130, 0, 30, 5, "[Fecha]").Mascara = "yyyymmdd";
  // A text with Calculo takes its content from this function. For the first row the running count
  // is 1, hence "BCU/1".
  r.Detalle.Texto(170, 0, 30, 5, "").Calculo = [](const TContexto_Reporte& c) {
    return QVariant(c.Texto_Campo("Instrumento") + "/" + QString::number(c.Cuenta()));
  };
  r.Datos(t);
  const QStringList textos = Textos(r.Prepara(), 1);
  // A variable written as a quoted text is that text's value.
  EXPECT_EQ(textos, QStringList({"Bono BCU - EMP1", "01/12/2023", "20231201", "BCU/1"}));
  // The number 2 in the expression arrives as a floating value, and the quoted variable arrives
  // without its quotes.
  EXPECT_EQ(recibidos, QVariantList({"BCU", "EMP1", 2.0}));

  r.Detalle.Texto(0, 0, 10, 5, "[NoExiste]");
  // An unknown name, an unknown function and an unclosed parenthesis each stop the preparation.
  // The last two checks rewrite the element added for the first one, so a single bad expression is
  // present at a time.
  EXPECT_THROW(r.Prepara(), std::invalid_argument);
  r.Detalle.Elementos.back().Cadena = "[Funcion_Desconocida(1)]";
  EXPECT_THROW(r.Prepara(), std::invalid_argument);
  r.Detalle.Elementos.back().Cadena = "[SUM(Monto]";
  EXPECT_THROW(r.Prepara(), std::invalid_argument);
}

// Variables hold values or expressions; procedures write their outputs into variables, and
// leave them alone when they answer nothing.
TEST(Reporte, VariablesExpresionYSalidasDeProcedimientos) {
  TTablaMemoria t;
  t.Agrega_Campo("Cartera", TTipoCampo::Texto);
  for (const char* c : {"CUI", "NADA", "FM1"}) {
    t.Append();
    t.FieldByName("Cartera").AsString(c);
  }
  TFunciones_Reporte funciones;
  funciones.Registra("Leer_Cartera",
                     [](QVariantList& a) {
                       // Arguments 2 and 3 are registered as outputs. When the name is "NADA" they
                       // are not assigned, so the variables behind them keep their values from the
                       // row before.
                       if (a[1].toString() != "NADA") {
                         a[2] = a[0].toString() + "/" + a[1].toString();
                         a[3] = true;
                       }
                       // An empty answer prints nothing, so the call leaves no text on the page
                       // and three rows give three strings.
                       return QVariant();
                     },
                     {2, 3});
  funciones.Registra("Eco", [](const QVariantList& a) { return a.value(0); });
  TReporte r;
  r.Funciones = &funciones;
  r.Variables["FrxEmpresa_Usuario"] = "'001'";
  r.Variables["Numero"] = "001";             // a bare number stays text
  r.Variables["Frase"] = "CARTERA : TODAS";  // no expression: the text itself
  r.Variables["Calculada"] = "Eco(Cartera)";
  r.Variables["sDescripcion"] = "ANTES";
  r.Variables["Propia"] = "Propia";  // reads itself: its text
  r.Detalle.Alto = 5;
  // The call comes before the text that reads its results in the same band, so the first row
  // already shows "001/CUI" instead of "ANTES". bEncontrado is not set beforehand: the call itself
  // creates it.
  r.Detalle.Texto(0, 0, 1, 5, "[Leer_Cartera(FrxEmpresa_Usuario, Cartera, sDescripcion, bEncontrado)]");
  r.Detalle.Texto(10, 0, 190, 5, "[sDescripcion] [Numero] [Frase] [Calculada] [Propia]");
  r.Datos(t);
  const TReportePreparado p = r.Prepara();
  // The failed lookup of the second row keeps the first row's value.
  EXPECT_EQ(Textos(p, 1),
            QStringList({"001/CUI 001 CARTERA : TODAS CUI Propia", "001/CUI 001 CARTERA : TODAS NADA Propia",
                         "001/FM1 001 CARTERA : TODAS FM1 Propia"}));
  // The values left by the last row can be read after the preparation, again without regard to
  // case.
  EXPECT_EQ(r.Variable_Preparada("bencontrado"), QVariant(true));
  EXPECT_EQ(r.Variable_Preparada("sDescripcion"), QVariant("001/FM1"));
  // A second preparation starts from the caller's values again.
  r.Datos(std::shared_ptr<const TFuente_Datos>(Fuente_De(t)));
  EXPECT_EQ(Textos(r.Prepara(), 1).value(0), "001/CUI 001 CARTERA : TODAS CUI Propia");

  // An output argument must be a name.
  r.Detalle.Elementos[0].Cadena = "[Leer_Cartera('001', Cartera, 'x', b)]";
  EXPECT_THROW(r.Prepara(), std::invalid_argument);
}

// The outline lists each group header's text with the page where it starts, and survives a
// save and load.
TEST(Reporte, EsquemaDeLosGrupos) {
  TTablaMemoria t;
  Llena_Cuotas(t);
  TReporte r;
  Define_Reporte(r);
  r.Datos(t);
  const TReportePreparado p = r.Prepara();
  // The folio level has no header band, so no entries of its own.
  ASSERT_EQ(p.Esquema.size(), 2u);
  // An entry holds its text, the page where the group starts and its level, with 0 for the
  // outermost.
  EXPECT_EQ(p.Esquema[0], (TEntrada_Esquema{"Emisor : EMIS_A", 1, 0}));
  EXPECT_EQ(p.Esquema[1].Texto, "Emisor : EMIS_B");
  EXPECT_GT(p.Esquema[1].Pagina, 1);
  EXPECT_TRUE(Textos(p, p.Esquema[1].Pagina).contains("Emisor : EMIS_B"));
  // The header is missing from the page before, so the entry gives the page where the group begins
  // and not one where it continues.
  EXPECT_FALSE(Textos(p, p.Esquema[1].Pagina - 1).contains("Emisor : EMIS_B"));
  QTemporaryDir dir;
  ASSERT_TRUE(p.Graba(dir.filePath("r.trp")));
  TReportePreparado leido;
  ASSERT_TRUE(leido.Carga(dir.filePath("r.trp")));
  EXPECT_EQ(leido.Esquema, p.Esquema);
}

// Keeps what Prepara_En hands over; stops after `hasta` pages when set.
struct TPaginas_Recibidas : TDestino_Paginas {
  std::vector<int> numeros;
  std::vector<TPaginaPreparada> paginas;
  int hasta = 0;
  // Takes over the page and answers whether more are wanted. With hasta at 3, pages 1 and 2 answer
  // true and page 3 is kept but answers false; with 0 there is no limit.
  bool Pagina(int numero, TPaginaPreparada&& pagina) override {
    numeros.push_back(numero);
    paginas.push_back(std::move(pagina));
    return hasta == 0 || numero < hasta;
  }
};

// A report of many pages: 40 folios of 25 instalments under the grouped layout, with
// "Pagina : x de N" and a running count that a procedure writes into a variable per row.
class ReporteLargo : public ::testing::Test {
 protected:
  void SetUp() override {
    tabla.Agrega_Campo("Emisor", TTipoCampo::Texto, 10);
    tabla.Agrega_Campo("Folio", TTipoCampo::Texto, 15);
    tabla.Agrega_Campo("Nro_Cupon", TTipoCampo::Entero);
    tabla.Agrega_Campo("Monto", TTipoCampo::Flotante);
    for (int i = 0; i < 1000; ++i) {
      tabla.Append();
      // The issuer changes every 300 rows and the folio every 25. As 300 is a multiple of 25, no
      // folio is shared by two issuers; the fourth issuer has the last 100 rows.
      tabla.FieldByName("Emisor").AsString(QString("EMIS_%1").arg(i / 300));
      tabla.FieldByName("Folio").AsString(QString::number(1000 + i / 25));
      tabla.FieldByName("Nro_Cupon").AsInteger(i % 25 + 1);
      tabla.FieldByName("Monto").AsFloat(100.25 + i % 7);
    }
    Define_Reporte(reporte);
    // The variable is input and output at once: the procedure reads it, adds one and the result is
    // stored back for the next row.
    funciones.Registra("Cuenta_Filas",
                       [](QVariantList& a) {
                         a[0] = a[0].toInt() + 1;
                         return QVariant();
                       },
                       {0});
    reporte.Funciones = &funciones;
    reporte.Variables["Contador"] = 0;
    reporte.Detalle.Texto(200, 0, 20, 5, "[Cuenta_Filas(Contador)]#[Contador]", kChica);
    reporte.Datos(tabla);
    vista = reporte.Prepara();
    // Read right after the first preparation, because a later one starts the variable again and
    // would replace the value.
    contador = reporte.Variable_Preparada("Contador");
  }
  static QString Texto_Pdf(const QString& pdf, int desde, int hasta) {
    return Ejecuta("pdftotext", {"-layout", "-f", QString::number(desde), "-l", QString::number(hasta), pdf, "-"});
  }
  TTablaMemoria tabla;
  // The report keeps a pointer to this object, so it is declared first and destroyed after it.
  TFunciones_Reporte funciones;
  TReporte reporte;
  TReportePreparado vista;  // what the preview keeps
  QVariant contador;        // as the preparation left it
  QTemporaryDir dir;
};

// Pages handed over one at a time are the pages the preview holds, the page count included,
// though a report that shows it is laid out twice (the procedure's variable starts again).
TEST_F(ReporteLargo, PaginasUnaAUnaSonLasDeLaVistaPrevia) {
  const int n = vista.PageCount();
  ASSERT_GT(n, 25);
  // The count is checked as a minimum, since laying out the report may evaluate a row more than
  // once.
  EXPECT_GE(contador.toInt(), 1000);
  TPaginas_Recibidas recibidas;
  EXPECT_EQ(reporte.Prepara_En(recibidas), n);
  ASSERT_EQ(int(recibidas.paginas.size()), n);
  for (int p = 1; p <= n; ++p) {
    EXPECT_EQ(recibidas.numeros[p - 1], p);
    EXPECT_TRUE(recibidas.paginas[p - 1] == vista.Paginas[p - 1]) << "página " << p;
  }
  // The count after this second route equals that of the first, so the additional pass did not add
  // to an old value.
  EXPECT_EQ(reporte.Variable_Preparada("Contador"), contador);

  // A destination that wants no more pages stops the layout.
  TPaginas_Recibidas tres;
  tres.hasta = 3;
  // The answer is the number of pages delivered, and the third one still shows the same total of
  // pages as the preview.
  EXPECT_EQ(reporte.Prepara_En(tres), 3);
  EXPECT_EQ(tres.paginas.size(), 3u);
  EXPECT_TRUE(tres.paginas[2] == vista.Paginas[2]);
}

// The PDF written as the report is laid out holds the preview's pages: the same count and the
// same text, page by page, as the PDF of the pages the preview keeps.
TEST_F(ReporteLargo, PdfDeMuchasPaginasIgualALaVistaPrevia) {
  const int n = vista.PageCount();
  const QString directo = dir.filePath("directo.pdf");
  const QString de_vista = dir.filePath("vista.pdf");
  QString error;
  // One file is written from the report itself and the other from the pages already kept, so the
  // comparison covers both ways to a PDF.
  ASSERT_TRUE(reporte.Exporta_PDF(directo, &error)) << error.toStdString();
  ASSERT_TRUE(vista.Exporta_PDF(de_vista, &error)) << error.toStdString();
  const QString info = Ejecuta("pdfinfo", {directo});
  EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(n)))) << info.toStdString();
  EXPECT_TRUE(info.contains("INFORME DE PRUEBA")) << info.toStdString();
  // The first two pages, the middle and the last stand for the rest, which avoids running
  // pdftotext twice for each page.
  for (int p : {1, 2, n / 2, n}) {
    SCOPED_TRACE(p);
    const QString texto = Texto_Pdf(directo, p, p);
    EXPECT_EQ(texto, Texto_Pdf(de_vista, p, p));
    EXPECT_TRUE(texto.contains(QString("Pagina : %1 de %2").arg(p).arg(n))) << texto.toStdString();
    for (const QString& t : Textos(vista, p))
      if (!t.startsWith("Pagina")) EXPECT_TRUE(texto.contains(t)) << t.toStdString();
  }
}

// Printing a range lays out only up to its last page and draws just that range.
TEST_F(ReporteLargo, ImprimeUnRangoDePaginas) {
  const QString pdf = dir.filePath("rango.pdf");
  {
    // The writer completes its file when it is destroyed, so the block must end before pdfinfo
    // reads it.
    QPdfWriter escritor(pdf);
    ASSERT_TRUE(reporte.Dibuja_En(escritor, 4, 6));
  }
  EXPECT_TRUE(Ejecuta("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\n")));
  const QString texto = Texto_Pdf(pdf, 1, 3);
  const int n = vista.PageCount();
  // Pages 4 to 6 keep their own numbers and the total of the whole report, though the file holds
  // just three pages.
  for (int p : {4, 5, 6}) EXPECT_TRUE(texto.contains(QString("Pagina : %1 de %2").arg(p).arg(n)));
  EXPECT_FALSE(texto.contains(QString("Pagina : 3 de")));
  EXPECT_FALSE(texto.contains(QString("Pagina : 7 de")));
  QPdfWriter fuera(dir.filePath("fuera.pdf"));
  // A range that starts after the last page draws nothing and says so with false.
  EXPECT_FALSE(reporte.Dibuja_En(fuera, n + 1, 0));
}

// A PDF that cannot be written reports why and leaves the old file as it was.
TEST_F(ReporteLargo, PdfQueNoSePuedeEscribir) {
  QString error;
  EXPECT_FALSE(reporte.Exporta_PDF(dir.filePath("no_existe/r.pdf"), &error));
  EXPECT_TRUE(error.contains("no_existe")) << error.toStdString();
  const QString viejo = dir.filePath("viejo.pdf");
  {
    QFile f(viejo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antes");
  }
  // The last element fails at row 500 of 1000, when many pages are already laid out, so the export
  // breaks off in the middle of its work.
  reporte.Detalle.Elementos.back().Calculo = [](const TContexto_Reporte& c) -> QVariant {
    if (c.Fila == 500) throw std::invalid_argument("falla a media página");
    return c.Fila;
  };
  // The exception passes through to the caller. The old content must survive it, and the listing
  // below shows that no half-written file stays in the folder.
  EXPECT_THROW(reporte.Exporta_PDF(viejo, &error), std::invalid_argument);
  QFile f(viejo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "antes");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"viejo.pdf"});
}

TEST(Reporte, SinFilasImprimeElEncabezado) {
  TTablaMemoria t;
  t.Agrega_Campo("Monto", TTipoCampo::Flotante);
  TReporte r;
  Define_Reporte(r);
  // The table has just the amount, and an expression with an unknown field would throw. Groups and
  // detail name other fields, so they are removed; the summary needs only Monto, and its sum
  // without rows prints "0.00".
  r.Grupos.clear();
  r.Detalle.Elementos.clear();
  r.Datos(t);
  const TReportePreparado p = r.Prepara();
  ASSERT_EQ(p.PageCount(), 1);
  const QStringList textos = Textos(p, 1);
  EXPECT_TRUE(textos.contains("Pagina : 1 de 1"));
  EXPECT_TRUE(textos.contains("TOTAL General (0 cuotas)"));
  EXPECT_TRUE(textos.contains("0.00"));
}

class ReporteConsulta : public TPruebaBaseDatos {};

TEST_F(ReporteConsulta, LeeElResultadoDeUnaConsulta) {
  TQuery q;
  // The rows come ordered by Cartera, as the group needs. The dates are plain text in the query
  // and must still print as 31/01/2024, while the NULL date prints nothing after "B ". The sum of
  // the first group is 10.5 plus 2, or 12.50.
  q.SQL.Add("SELECT 'A' AS Cartera, 10.5 AS Monto, '2024-01-31 00:00:00.000' AS Fecha_Mov");
  q.SQL.Add("UNION ALL SELECT 'A', 2, '2024-02-01 00:00:00.000' UNION ALL SELECT 'B', 1, NULL");
  q.Open();
  TReporte r;
  TGrupo g;
  g.Campo = "Cartera";
  g.Pie.Alto = 5;
  g.Pie.Texto(0, 0, 60, 5, "TOTAL CARTERA : [SUM(Monto)]").Mascara = "###,###,##0.00";
  r.Grupos = {g};
  r.Detalle.Alto = 5;
  r.Detalle.Texto(0, 0, 60, 5, "[Cartera] [Fecha_Mov]");
  r.Datos(q);
  EXPECT_EQ(Textos(r.Prepara(), 1),
            QStringList({"A 31/01/2024", "A 01/02/2024", "TOTAL CARTERA : 12.50", "B ", "TOTAL CARTERA : 1.00"}));
}

// A prepared-report file written field by field, as the program writes it, with one part
// changed by the case.
struct TArchivo_Trp {
  // The default values describe a valid file with one page, one element and two outline entries,
  // so a case sets just the field it damages. The integer widths matter, because the stream writes
  // as many bytes as the type has.
  qint32 paginas = 1;
  qint32 papel = 0, orientacion = 0;
  qint32 primitivas = 1;
  quint8 tipo = 0;
  QRectF caja{10, 10, 50, 5};
  double puntos = 8, grosor = 0.2;
  qint32 entradas = 2;
  qint32 pagina_esquema = 1, nivel_esquema = 1;
  QByteArray cola;       // bytes after the end
  bool cortado = false;  // the file ends after the page count
};
void Escribe_Trp(const QString& ruta, const TArchivo_Trp& a) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QDataStream s(&f);
  // The stream version fixes how strings and rectangles are encoded. Order and types of the fields
  // below must match what Carga reads, or even the valid file would be refused.
  s.setVersion(QDataStream::Qt_6_0);
  s << quint32(0x54525031) << qint32(2) << QString("DAÑADO") << a.papel << a.orientacion << a.paginas;
  if (a.cortado) return;
  // At most three pages, elements or entries are written whatever the count claims, so a count of
  // 2147483647 still makes a small file. A negative count writes none.
  for (qint32 p = 0; p < std::min(a.paginas, 3); ++p) {
    s << a.primitivas;
    for (qint32 k = 0; k < std::min(a.primitivas, 3); ++k)
      s << a.tipo << a.caja << QString("Linea") << QString("Arial") << a.puntos << false << false << qint32(0) << false
        << a.grosor;
  }
  s << a.entradas;
  // The first entry stays valid with page 1 and level 0. The values of the case go to the second
  // one, so a failure points to that entry.
  for (qint32 i = 0; i < std::min(a.entradas, 3); ++i)
    s << QString("Grupo") << (i == 0 ? 1 : a.pagina_esquema) << (i == 0 ? 0 : a.nivel_esquema);
  // QDataStream does not hold bytes back, so these go after everything the stream has written.
  f.write(a.cola);
}

// Every count, level and measure of a file is checked on loading: a bad one refuses the file
// with its reason and leaves the report as it was, never allocating what the file claims.
TEST(Reporte, ArchivoPreparadoDanadoSeRechaza) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("r.trp");
  // The undamaged file must load first. This shows that the helper writes the format correctly and
  // that each refusal below comes from the change in its case.
  Escribe_Trp(ruta, {});
  TReportePreparado bueno;
  QString error;
  ASSERT_TRUE(bueno.Carga(ruta, &error)) << error.toStdString();
  ASSERT_EQ(bueno.PageCount(), 1);
  ASSERT_EQ(bueno.Esquema.size(), 2u);

  const double nan = std::nan("");
  // Each case has a label, the one change it makes and the part of the reason that must appear.
  // Page 2 in the outline is wrong here because the file has just one page.
  struct TCaso {
    const char* nombre;
    std::function<void(TArchivo_Trp&)> cambio;
    const char* motivo;
  } casos[] = {
      {"nivel 2^31-1", [](TArchivo_Trp& a) { a.nivel_esquema = 2147483647; }, "nivel 2147483647 del esquema"},
      {"nivel negativo", [](TArchivo_Trp& a) { a.nivel_esquema = -1; }, "nivel -1 del esquema"},
      {"página del esquema 0", [](TArchivo_Trp& a) { a.pagina_esquema = 0; }, "página 0 del esquema"},
      {"página del esquema fuera", [](TArchivo_Trp& a) { a.pagina_esquema = 2; }, "página 2 del esquema"},
      {"entradas del esquema 2^31-1", [](TArchivo_Trp& a) { a.entradas = 2147483647; }, "entradas del esquema"},
      {"entradas negativas", [](TArchivo_Trp& a) { a.entradas = -5; }, "entradas del esquema"},
      {"páginas 2^31-1", [](TArchivo_Trp& a) { a.paginas = 2147483647; }, "número de páginas"},
      {"páginas negativas", [](TArchivo_Trp& a) { a.paginas = -1; }, "número de páginas"},
      {"páginas que no están", [](TArchivo_Trp& a) { a.paginas = 900000; }, ""},
      {"cortado", [](TArchivo_Trp& a) { a.cortado = true; }, "termina antes de tiempo"},
      {"elementos 2^31-1", [](TArchivo_Trp& a) { a.primitivas = 2147483647; }, "elementos de la página 1"},
      {"elementos negativos", [](TArchivo_Trp& a) { a.primitivas = -3; }, "elementos de la página 1"},
      {"tipo desconocido", [](TArchivo_Trp& a) { a.tipo = 9; }, "elemento 1 de la página 1"},
      {"caja NaN", [nan](TArchivo_Trp& a) { a.caja = QRectF(nan, 0, 1, 1); }, "elemento 1 de la página 1"},
      {"caja enorme", [](TArchivo_Trp& a) { a.caja = QRectF(0, 0, 1e12, 1); }, "elemento 1 de la página 1"},
      {"fuente enorme", [](TArchivo_Trp& a) { a.puntos = 1e9; }, "elemento 1 de la página 1"},
      {"grosor infinito", [](TArchivo_Trp& a) { a.grosor = INFINITY; }, "elemento 1 de la página 1"},
      {"papel", [](TArchivo_Trp& a) { a.papel = 7; }, "papel desconocido (7)"},
      {"orientación", [](TArchivo_Trp& a) { a.orientacion = -2; }, "orientación desconocida (-2)"},
      {"bytes de más", [](TArchivo_Trp& a) { a.cola = "xyz"; }, "datos de más"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Starts from the valid values in each round, so changes do not add up from case to case.
    TArchivo_Trp a;
    c.cambio(a);
    Escribe_Trp(ruta, a);
    // Loads into a copy of the good report, which is then compared with the original to show that
    // the failed load changed nothing.
    TReportePreparado r = bueno;
    // Clears the reason of the previous case, so a refusal that sets no message cannot pass with
    // an old one.
    error.clear();
    EXPECT_FALSE(r.Carga(ruta, &error));
    EXPECT_TRUE(error.startsWith("Reporte preparado dañado: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo))) << error.toStdString();
    EXPECT_EQ(r, bueno);
  }
}

}  // namespace
