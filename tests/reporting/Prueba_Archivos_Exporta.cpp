// The text and HTML files of an export, byte for byte against hand-made expected files.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DM_Global_Var.h"
#include "Datos_Exporta.h"
#include "Exporta_Prueba.h"
#include "Genera_Archivos.h"

namespace {

// Lines joined by CR LF in Windows-1252 (Latin-1 holds every character used here).
QByteArray Archivo_Esperado(const QStringList& lineas) { return (lineas.join("\r\n") + "\r\n").toLatin1(); }

// Names the expected layout, one for each HTML writer. The differences lie in the header markup,
// the title, the columns written and the treatment of a zero amount.
enum class TVariante { Query, Tabla, MemTable };

// Builds the whole expected file as a list of lines. Archivo_Esperado ends each one with CR LF, so
// a cell takes two entries: the opening tag with its text, then the closing tag. Spelling such as
// "aling" and the blank before the company name are part of the compared bytes and must stay.
QStringList Html_Esperado(TVariante v) {
  QStringList l = {
      R"(<HTML xmlns:o="urn:schemas-microsoft-com:office:office")",
      R"(xmlns:x="urn:schemas-microsoft-com:office:excel")",
      ">",
      "<head>",
      "<style>",
      "<!--table",
      R"({mso-displayed-decimal-separator:"\.";)",
      R"(mso-displayed-thousand-separator:"\,";})",
      ".text",
      R"({mso-number-format:"\@";/*force text*/})",
      ".xl25",
      "{mso-style-parent:style0;",
      R"(mso-number-format:"Short Date";})",
      ".xl24",
      "{mso-style-parent:style0;",
      "mso-number-format:Standard;}",
      ".xl32",
      "{mso-style-parent:style0;",
      "text-align:left;",
      "-->",
      "</style>",
      "<BODY topmargin=4 leftmargin=0 marginheight=0 marginwidth=0>",
  };
  // The Tabla layout puts the colour on the h3 tag itself, while the other two nest a font tag
  // inside it.
  if (v == TVariante::Tabla) {
    l << R"(<h3 font color="#000080" size="1"> Compañía de Inversión)"
      << "</h3>"
      << R"(<h3 font color="#000080" size="1">Av. Providencia 1234)"
      << "</h3>"
      << R"(<h3 font color="#000080" size="1">Las Condes - Santiago)"
      << "</h3>";
  } else {
    l << "<h3>"
      << R"(<font color="#000080" size="1"> Compañía de Inversión)"
      << "</h3>"
      << "<h3>"
      << R"(<font color="#000080" size="1">Av. Providencia 1234)"
      << "</h3>"
      << "<h3>"
      << R"(<font color="#000080" size="1">Las Condes - Santiago)"
      << "</h3>";
  }
  const bool query = v == TVariante::Query;
  l << "<TABLE u1:str BORDER = 1 width = 100% aling = center bordercolor =#00008B >";
  // The query layout cuts the title at the vertical bar: "Cartera" heads its four visible columns
  // and "Pie ó" moves to a footer. The others keep the whole title, bar included, over five
  // columns.
  l << (query ? R"(<TH width="100%" colspan="4" bgcolor="#D3D3D3">Cartera)"
              : R"(<TH width="100%" colspan="5" bgcolor="#D3D3D3">Cartera|Pie ó)")
    << "</TH>";
  l << "<tr>";
  for (const char* t : {"Descripción", "Folio Interno", "Monto", "Fecha", "Oculto"}) {
    if (query && QString(t) == "Oculto") continue;
    l << QString(R"(<TH width="100%" bgcolor="#D3D3D3">)") + t << "</TH>";
  }
  l << "</tr>";
  // Folio is a text column, yet "12345" becomes the number 12,345 and " 7 " becomes 7, while "ABC"
  // stays text. The zero amount is blank only in the query layout. In x:num, 45366 counts the days
  // from 1899-12-30 to 2024-03-15, and noon on that day gives 45366.5. The zero date becomes an
  // empty text cell.
  const QStringList filas[3] = {
      {R"(<TD class="text">Acción)", "<TD class=xl24>12,345", query ? "<TD class=xl24>" : "<TD class=xl24>0.00000000",
       R"(<TD class=xl25 x:num="45366">15/03/2024)", R"(<TD class="text">x)"},
      {R"(<TD class="text">Otro)", R"(<TD class="text">ABC)", "<TD class=xl24>0.50000000", R"(<TD class="text">)",
       R"(<TD class="text">y)"},
      {R"(<TD class="text">Tercero)", "<TD class=xl24>7", "<TD class=xl24>-1,234,567.89100000",
       R"(<TD class=xl25 x:num="45366.5">15/03/2024)", R"(<TD class="text">z)"},
  };
  for (const QStringList& fila : filas) {
    l << "<tr>";
    // The hidden column comes last, so stopping at four cells is enough to leave it out.
    for (int c = 0; c < (query ? 4 : 5); ++c) l << fila[c] << "</TD >";
    l << "</tr>";
  }
  l << "</TABLE>";
  // Only the query layout has this second table, which holds the title's part after the bar.
  if (query) {
    l << "<TABLE u1:str BORDER = 1 width = 100% aling = left bordercolor =#00008B >"
      << R"(<TH width="100%" colspan="5" bgcolor="#D3D3D3">Pie ó)"
      << "</TH>"
      << "</TABLE>";
  }
  l << "</BODY>"
    << "</HTML>";
  return l;
}

class PruebaArchivosExporta : public TPruebaExporta {};

TEST_F(PruebaArchivosExporta, HtmlDeLosTresEscritoresByteAByte) {
  TTablaMemoria tabla;
  Llena_Muestra(tabla);
  TQuery q;
  Abre_Muestra(q);
  // Two writers read this same object one after the other, and both must give all three rows, so a
  // writer can't rely on where the previous one left the query.
  const TDatos_Consulta consulta(q, Columnas_Muestra());
  const TDatos_Tabla_Memoria memoria(tabla);
  const QString titulo = QStringLiteral("Cartera|Pie ó");

  const QString a_query = dir_temporal + "query.Html";
  Genera_Html_Excel_Query(a_query, consulta, titulo, false);
  EXPECT_EQ(Lee(a_query), Archivo_Esperado(Html_Esperado(TVariante::Query)));

  // The table writer keeps the whole title, writes every field and shows zeros whatever it is told.
  const QString a_tabla = dir_temporal + "tabla.Html";
  Genera_Html_Excel_Tabla(a_tabla, consulta, titulo, false);
  EXPECT_EQ(Lee(a_tabla), Archivo_Esperado(Html_Esperado(TVariante::Tabla)));

  const QString a_memoria = dir_temporal + "memoria.Html";
  Genera_Html_Excel_MemTable(a_memoria, memoria, titulo, false);
  EXPECT_EQ(Lee(a_memoria), Archivo_Esperado(Html_Esperado(TVariante::MemTable)));
  // In Latin-1 and Windows-1252 "ó" is the single byte F3; UTF-8 would write the two bytes C3 B3.
  EXPECT_TRUE(Lee(a_memoria).contains("Inversi\xF3n")) << "Windows-1252, not UTF-8";
}

TEST_F(PruebaArchivosExporta, HtmlDeLaConsultaConTodosLosCamposYCeros) {
  TQuery q;
  Abre_Muestra(q);
  const TDatos_Consulta consulta(q, Columnas_Muestra());
  // This global brings the hidden column into the query writer's output, hence the colspan of 5
  // and the cell "x" below. The true argument is what turns the blank zero amount into 0.00000000.
  // TearDown sets the global back to false.
  bExporta_Todos_Campos = true;
  const QString archivo = dir_temporal + "todos.Html";
  Genera_Html_Excel_Query(archivo, consulta, "Cartera", true);
  const QString html = QString::fromLatin1(Lee(archivo));
  EXPECT_TRUE(html.contains("colspan=\"5\" bgcolor=\"#D3D3D3\">Cartera\r\n</TH>\r\n<tr>"));
  EXPECT_TRUE(html.contains("<TD class=\"text\">x\r\n</TD >"));
  EXPECT_TRUE(html.contains("<TD class=xl24>0.00000000\r\n"));
  EXPECT_FALSE(html.contains("aling = left")) << "no footer without a vertical bar";
}

TEST_F(PruebaArchivosExporta, TextoDeLosTresEscritoresByteAByte) {
  TTablaMemoria tabla;
  Llena_Muestra(tabla);
  TQuery q;
  Abre_Muestra(q);
  const TDatos_Consulta consulta(q, Columnas_Muestra());
  const TDatos_Tabla_Memoria memoria(tabla);
  // The lines are written with ";" and then converted to the separator under test, which works
  // only while no sample value contains a ";" itself. Unlike the HTML, the text uses field names
  // rather than labels, includes the hidden field, keeps outer blanks and leaves numbers
  // ungrouped.
  const auto esperado = [](const QString& sep, const QString& fecha_vacia) {
    QStringList l = {"Nombre;Folio;Monto;Fecha;Oculto;", " Acción ;12345;0;15/03/2024;x;",
                     "Otro;ABC;0.5;" + fecha_vacia + ";y;", "Tercero; 7 ;-1234567.891;15/03/2024;z;"};
    for (QString& s : l) s.replace(";", sep);
    return Archivo_Esperado(l);
  };
  struct TCaso {
    const char* nombre;
    void (*escritor)(const QString&, const QString&, const TDatos_Exporta&);
    // A reference, so consulta and memoria must outlive the table of cases.
    const TDatos_Exporta& datos;
    QString separador;
    // The zero date is the one value on which the writers differ: the query writer gives "0", the
    // other two 30/12/1899.
    QString fecha_vacia;
  } casos[] = {
      {"query ;", Genera_Texto_Query, consulta, ";", "0"},
      {"query |", Genera_Texto_Query, consulta, "|", "0"},
      {"tabla |", Genera_Texto_Tabla, consulta, "|", "30/12/1899"},
      {"memoria ;", Genera_Texto_MemTable, memoria, ";", "30/12/1899"},
  };
  for (const TCaso& c : casos) {
    // Each case reuses the same path, so a writer that appended instead of replacing would fail
    // from the second case on.
    const QString archivo = dir_temporal + "texto.txt";
    c.escritor(archivo, c.separador, c.datos);
    EXPECT_EQ(Lee(archivo), esperado(c.separador, c.fecha_vacia)) << c.nombre;
  }
}

TEST_F(PruebaArchivosExporta, DatasetVacioDejaSoloEncabezados) {
  TTablaMemoria tabla;
  tabla.Agrega_Campo("A", TTipoCampo::Texto);
  tabla.Agrega_Campo("B", TTipoCampo::Entero);
  const TDatos_Tabla_Memoria datos(tabla);
  const QString archivo = dir_temporal + "vacio.txt";
  Genera_Texto_MemTable(archivo, ";", datos);
  // The separator also follows the last field, in the heading as in the data rows.
  EXPECT_EQ(Lee(archivo), QByteArray("A;B;\r\n"));
}

// Markup in a value, a label, the title or the company's header is written as text.
TEST_F(PruebaArchivosExporta, HtmlEscapaTextosEtiquetasTituloYEncabezado) {
  // The name changes after SetUp has created dmIdentidad_Direccion, and the checks below expect
  // the new one in the header.
  Ejecuta("UPDATE KX_SYS_IDENTIDAD SET Razon_Social_Pat = 'Pérez & Cía <Ltda>' WHERE Codigo_Identidad = 'EMP'");
  TTablaMemoria tabla;
  tabla.Agrega_Campo("Obs", TTipoCampo::Texto, 0, "Nota <interna>");
  tabla.Agrega_Campo("Folio", TTipoCampo::Texto, 0, "Folio \"A&B\"");
  for (const char* v : {"A&B", "<b>negrita</b>", "<td>celda</td>", "\"comillas\""}) {
    tabla.Append();
    tabla.Fields(0).AsString(v);
    tabla.Fields(1).AsString("x<y");
  }
  const TDatos_Tabla_Memoria datos(tabla);
  using TEscritor = void (*)(const QString&, const TDatos_Exporta&, const QString&, bool);
  // The first entry spells out its type so that the list's element type can be deduced; the other
  // two are converted to it.
  for (const auto& [nombre, escritor] : {std::pair<const char*, TEscritor>{"query", Genera_Html_Excel_Query},
                                         {"tabla", Genera_Html_Excel_Tabla},
                                         {"memoria", Genera_Html_Excel_MemTable}}) {
    SCOPED_TRACE(nombre);
    const QString archivo = dir_temporal + nombre + ".Html";
    escritor(archivo, datos, "Título <i>&</i>|Pie <b>", true);
    const QString html = QString::fromLatin1(Lee(archivo));
    for (const char* t :
         {"A&amp;B", "&lt;b&gt;negrita&lt;/b&gt;", "&lt;td&gt;celda&lt;/td&gt;", "&quot;comillas&quot;", "x&lt;y",
          "Nota &lt;interna&gt;", "Folio &quot;A&amp;B&quot;", "T\xEDtulo &lt;i&gt;&amp;&lt;/i&gt;",
          "P\xE9rez &amp; C\xED"
          "a &lt;Ltda&gt;"})
      EXPECT_TRUE(html.contains(QString::fromLatin1(t))) << t;
    // The search is case-sensitive, so the writers' own "<TD class=..." cells don't count as the
    // value's "<td>".
    for (const char* t : {"<b>", "<td>", "<i>", "<Ltda>", "<interna>", "A&B"}) EXPECT_FALSE(html.contains(t)) << t;
    // The footer is built apart from the title, so its escaping gets its own check on the writer
    // that splits the two.
    if (QString(nombre) == "query") EXPECT_TRUE(html.contains("Pie &lt;b&gt;"));
  }
}

// A text field is quoted only when it holds the separator, a quote or a line break.
TEST_F(PruebaArchivosExporta, TextoEntreComillasSoloCuandoHaceFalta) {
  TTablaMemoria tabla;
  tabla.Agrega_Campo("Obs", TTipoCampo::Texto);
  tabla.Agrega_Campo("Monto", TTipoCampo::Flotante);
  tabla.Agrega_Campo("Fecha", TTipoCampo::Fecha);
  // Pairs a value with its expected form for the separator ";". An inner quote is doubled and the
  // whole is wrapped, so dice "hola" becomes "dice ""hola""". Outer blanks alone do not call for
  // quotes, nor does a "|" while it isn't the separator.
  struct TCaso {
    const char* valor;
    const char* escrito;
  } casos[] = {
      {"simple", "simple"},
      {"a;b", "\"a;b\""},
      {"dice \"hola\"", "\"dice \"\"hola\"\"\""},
      {"linea\r\notra", "\"linea\r\notra\""},
      {"solo\nsalto", "\"solo\nsalto\""},
      {" espacios ", " espacios "},
      {"a|b", "a|b"},
  };
  for (const TCaso& c : casos) {
    tabla.Append();
    tabla.Fields(0).AsString(c.valor);
    tabla.Fields(1).AsFloat(1.5);
    tabla.Fields(2).AsDateTime(TFecha::Desde(2024, 10, 3));
  }
  const TDatos_Tabla_Memoria datos(tabla);
  const QString archivo = dir_temporal + "comillas.txt";
  Genera_Texto_MemTable(archivo, ";", datos);
  QStringList esperado{"Obs;Monto;Fecha;"};
  // Amount and date are the same in every row, so a failure points to the text field.
  for (const TCaso& c : casos) esperado << QString(c.escrito) + ";1.5;03/10/2024;";
  EXPECT_EQ(Lee(archivo), Archivo_Esperado(esperado));
  // Another separator: the fields that hold it, never the dates and numbers.
  Genera_Texto_MemTable(archivo, "/", datos);
  const QByteArray barra = Lee(archivo);
  EXPECT_TRUE(barra.contains("\r\nsimple/1.5/03/10/2024/\r\n"));
  // With "/" as separator, the text a;b no longer needs its quotes.
  EXPECT_TRUE(barra.contains("\r\na;b/1.5/"));
  // Now a|b is the value that must be quoted, which shows that the rule follows the separator
  // passed in.
  Genera_Texto_MemTable(archivo, "|", datos);
  EXPECT_TRUE(Lee(archivo).contains("\r\n\"a|b\"|1.5|03/10/2024|\r\n"));
}

}  // namespace
