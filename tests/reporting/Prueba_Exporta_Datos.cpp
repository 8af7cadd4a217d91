// The export command and routines: which writer, when the question is asked, the settings
// written back, and failures that leave nothing behind.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Archivo_Ini.h"
#include "Consulta_Genera_Excel.h"
#include "DM_Global_Var.h"
#include "Datos_Exporta.h"
#include "Exporta_Datos.h"
#include "Exporta_Prueba.h"
#include "Genera_Archivos.h"
#include "Genera_Excel.h"

namespace {

// Names the kind of file found on disk after an export, not the writer that was called. Ninguna is
// also a valid expectation: closing the question must leave no file at all.
enum class TSalida { Ninguna, Libro, Html, Texto };

// Fixture for one export at a time: Responde scripts the answer to the question, the export runs,
// and Salida tells from the folders which file came out. Both depend on leftovers being removed
// between cases, since they look at shared folders and at a shared vector.
class PruebaExportaDatos : public TPruebaExporta {
 protected:
  // What one export left: the one file written (workbook, HTML or text) and the settings.
  TSalida Salida(const QString& texto) const {
    // Any file in dir_excel counts as a workbook, so a file left by an earlier case would be taken
    // for the result of this one.
    const bool libro = !Archivos(dir_excel).isEmpty();
    const bool html = !QDir(dir_temporal).entryList({"*.Html"}, QDir::Files).isEmpty();
    const bool txt = QFileInfo::exists(texto);
    // The returns below stop at the first kind found. Without this sum an export that wrote a
    // workbook and an HTML file (1 + 1 = 2) would pass as Libro.
    EXPECT_LE(int(libro) + int(html) + int(txt), 1);
    if (libro) return TSalida::Libro;
    if (html) return TSalida::Html;
    return txt ? TSalida::Texto : TSalida::Ninguna;
  }
  // Answers the question with a modal result and the check box.
  void Responde(int resultado, bool consultar) {
    // The handler runs later, when the export asks, so the result and the check box are captured
    // by copy. Recording iMax_Rows shows both how often the question came up and which limit it
    // carried.
    dialogos->Guion<TPedido_Genera_Excel>([=, this](TPedido_Genera_Excel& p) {
      preguntas.push_back(p.iMax_Rows);
      p.bConsultar = consultar;
      return resultado;
    });
  }
  // One row limit for each question asked since the last clear(); an empty vector means the export
  // decided by itself.
  std::vector<int> preguntas;
};

// Each row sets up folders, settings and answers, runs one click and checks question, file and
// settings together. With no settings file the limit is 200: 200 rows go straight to a workbook,
// 201 rows raise the question.
TEST_F(PruebaExportaDatos, EscritorPreguntaYConfiguracionDevuelta) {
  // An empty text makes the loop skip writing the settings file, so these cases start without one.
  const QString sin_ini;
  // Consulta=0 silences the question and GeneraExcel=1 picks the spreadsheet, so the row count
  // alone decides the writer: 64999 rows give a workbook, 65000 give HTML.
  const QString no_pregunta = "[Excel]\r\nConsulta=0\r\nGeneraExcel=1\r\n";
  struct TCaso {
    const char* nombre;
    int filas;
    QString ini;
    bool libxl;
    int respuesta;  // 0: not asked
    bool consultar;
    TSalida salida;
    // Keys after the export; empty when the file must stay as it was.
    const char* consulta;
    // The answer is stored only together with the decision not to ask again. Yes with the box
    // cleared leaves Consulta 0 and GeneraExcel 1, No leaves 0 and 0; with the box still checked
    // GeneraExcel stays empty.
    const char* genera;
  } casos[] = {
      {"200 con MaxRows 200", 200, sin_ini, true, 0, true, TSalida::Libro, "1", ""},
      {"201 Si marcado", 201, sin_ini, true, mrYes, true, TSalida::Libro, "1", ""},
      {"201 Si desmarcado", 201, sin_ini, true, mrYes, false, TSalida::Libro, "0", "1"},
      {"201 No marcado", 201, sin_ini, true, mrNo, true, TSalida::Texto, "1", ""},
      {"201 No desmarcado", 201, sin_ini, true, mrNo, false, TSalida::Texto, "0", "0"},
      {"201 cierre marcado", 201, sin_ini, true, mrCancel, true, TSalida::Ninguna, nullptr, nullptr},
      {"201 cierre desmarcado", 201, sin_ini, true, mrCancel, false, TSalida::Ninguna, nullptr, nullptr},
      {"64999 libro", 64999, no_pregunta, true, 0, true, TSalida::Libro, "0", "1"},
      {"65000 html", 65000, no_pregunta, true, 0, true, TSalida::Html, "0", "1"},
      {"sin biblioteca", 3, sin_ini, false, 0, true, TSalida::Html, "1", ""},
      {"texto sin preguntar", 500, "[Excel]\r\nConsulta=0\r\nGeneraExcel=0\r\nSeparador=|\r\n", true, 0, true,
       TSalida::Texto, "0", "0"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Salida judges by what lies in these two folders, so both are emptied before each case.
    for (const QString& d : {dir_excel, dir_temporal})
      for (const QString& a : Archivos(d)) QFile::remove(d + a);
    QFile::remove(sArchivo_Ini);
    // The unrelated section goes in first so that the check on Otra/Clave can show that writing
    // the settings back keeps what the export does not own.
    if (!c.ini.isEmpty()) Escribe_Ini("[Otra]\r\nClave=valor\r\n" + c.ini);
    // Read before the click: a closed question must leave the settings byte for byte as they were,
    // whatever the check box said.
    const QByteArray ini_antes = Lee(sArchivo_Ini);
    preguntas.clear();
    aperturas.clear();
    // A global that outlives the case. It is set in every round because the "sin biblioteca" case
    // turns it off and the next one needs it on.
    bUsa_LibXL = c.libxl;
    Responde(c.respuesta, c.consultar);
    const QString texto = Carpeta() + "/salida.txt";
    QFile::remove(texto);
    // Assigned and not appended: cases that write no text file leave their name unused, and it
    // must not be handed to a later save dialog.
    dialogos->archivos = QStringList{texto};

    TTablaMemoria tabla;
    Llena_Filas(tabla, c.filas);
    TFuente_Exporta fuente;
    fuente.Table_Qry = 1;
    fuente.Table_Excel = &tabla;
    fuente.sNombre_Reporte = "Reporte";
    Btn_ExcelClick(fuente);

    // A case with an answer expects exactly one question carrying the limit 200; a case with 0
    // expects none, even though a handler is installed.
    EXPECT_EQ(preguntas, c.respuesta ? std::vector<int>{200} : std::vector<int>{});
    EXPECT_EQ(Salida(texto), c.salida);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("|").toStdString();
    if (!c.consulta) {
      EXPECT_EQ(Lee(sArchivo_Ini), ini_antes);
      continue;
    }
    const TArchivoIni ini(sArchivo_Ini);
    EXPECT_EQ(ini.Lee_Texto("Excel", "Consulta"), c.consulta);
    EXPECT_EQ(ini.Lee_Texto("Excel", "GeneraExcel"), c.genera);
    // None of the settings texts above has a MaxRows key, so 200 here is the default being written
    // back, not a value preserved.
    EXPECT_EQ(ini.Lee_Texto("Excel", "MaxRows"), "200");
    // Only the last case supplies a separator; in the others a default must have been stored.
    EXPECT_FALSE(ini.Lee_Texto("Excel", "Separador").isEmpty());
    if (!c.ini.isEmpty()) EXPECT_EQ(ini.Lee_Texto("Otra", "Clave"), "valor");
    if (c.salida == TSalida::Html) {
      // An HTML result is also handed over for opening, once, flagged for the spreadsheet program.
      // ASSERT stops here because the next lines index the vector.
      ASSERT_EQ(aperturas.size(), 1u);
      EXPECT_TRUE(aperturas[0].hoja_calculo);
      EXPECT_TRUE(QFileInfo(aperturas[0].archivo).fileName().startsWith("Reporte--"));
    }
    // Only the 500-row case sets the separator to a bar. It follows every value, the last one
    // included, so the header is "Numero|" and the first row "0|", each ended by CR LF.
    if (c.salida == TSalida::Texto && c.filas == 500) EXPECT_TRUE(Lee(texto).startsWith("Numero|\r\n0|\r\n1|\r\n"));
  }
}

// Leaves sNombre_Reporte unset to check the fallback name, then uses the same source to check the
// flag behind bPrueba, which marks an export as running.
TEST_F(PruebaExportaDatos, ReporteSinNombreExportaComoLibro1) {
  TTablaMemoria tabla;
  Llena_Filas(tabla, 2);
  bool prueba = false;
  TFuente_Exporta fuente;
  fuente.Table_Qry = 1;
  fuente.Table_Excel = &tabla;
  fuente.bPrueba = &prueba;
  Btn_ExcelClick(fuente);
  ASSERT_EQ(Archivos(dir_excel).size(), 1);
  EXPECT_TRUE(Archivos(dir_excel)[0].startsWith("LIBRO_1")) << Archivos(dir_excel)[0].toStdString();
  // The flag must be down again once the export returns; left at true it would block the next
  // click.
  EXPECT_FALSE(prueba);
  // An export under way ignores a second click.
  prueba = true;
  Btn_ExcelClick(fuente);
  // Still one file: with the flag up the click returned without writing a second workbook.
  EXPECT_EQ(Archivos(dir_excel).size(), 1);
}

TEST_F(PruebaExportaDatos, CarpetaTemporalDemasiadoLarga) {
  // A single name of 210 characters fits the usual 255-byte limit of Linux file systems, so the
  // folder can be created while the path as a whole is too long for the export.
  const QString larga = dir_temporal + QString(210, 'c') + "/";
  QDir().mkpath(larga);
  // On Unix Qt takes its temporary path from TMPDIR, so the variable has to change before the
  // click. It applies to the whole process, not just to this test.
  qputenv("TMPDIR", QFile::encodeName(larga));
  TTablaMemoria tabla;
  Llena_Filas(tabla, 2);
  TFuente_Exporta fuente;
  fuente.Table_Qry = 1;
  fuente.Table_Excel = &tabla;
  Btn_ExcelClick(fuente);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto, "Path del Temp excede maximo de caracteres permitidos");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Excel");
  EXPECT_TRUE(Archivos(dir_excel).isEmpty());
  // The refusal comes before the settings are written back, so not even a default file appears.
  EXPECT_FALSE(QFileInfo::exists(sArchivo_Ini));
}

// The routine is named after a workbook, yet the stored choice of text (GeneraExcel=0) wins. The
// settings must be in place before the call, as no question is asked.
TEST_F(PruebaExportaDatos, LibroConRespuestaTextoEscribeElTexto) {
  Escribe_Ini("[Excel]\r\nConsulta=0\r\nGeneraExcel=0\r\n");
  TQuery q;
  Abre_Muestra(q);
  const QString texto = Carpeta() + "/libro.txt";
  dialogos->archivos << texto;
  Exporta_Query_Libro_Excel(q, Columnas_Muestra(), "Saldo de caja");
  // With no separator in the settings a semicolon is used, again after the last name too. The
  // column called Oculto is exported like the others.
  EXPECT_TRUE(Lee(texto).startsWith("Nombre;Folio;Monto;Fecha;Oculto;\r\n"));
  EXPECT_TRUE(Archivos(dir_excel).isEmpty());
  EXPECT_TRUE(aperturas.empty());
}

TEST_F(PruebaExportaDatos, RutinasEligenLibroOHtml) {
  TQuery q;
  Abre_Muestra(q);
  TTablaMemoria t;
  Llena_Muestra(t);
  Exporta_Query_Excel(q, Columnas_Muestra(), "Libro de pagos");
  Exporta_MemTable_Excel(t, "Compromisos");
  Exporta_Query_Libro_Excel(q, Columnas_Muestra(), "Saldo de caja");
  EXPECT_EQ(Archivos(dir_excel).size(), 3);
  // The download audit of the two routines that keep one; the "Libro" routine writes none.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_LOG WHERE Proceso = 'ZEV - DESCARGAS DE DATOS'"), "2");
  // The audit detail is filed under the report title with blanks turned into underscores, and its
  // value carries the number of rows exported.
  EXPECT_EQ(Valor("SELECT Valor FROM KX_SYS_LOG_DET WHERE Campo = 'Libro_de_pagos'"), "Registros Descargados: 3");
  EXPECT_TRUE(bExporta_Todos_Campos);
  // From here the same three routines must fall back to HTML; nothing else in the calls depends on
  // this switch.
  bUsa_LibXL = false;
  Exporta_Query_Excel(q, Columnas_Muestra(), "Libro de pagos|Pie");
  Exporta_MemTable_Excel(t, "Compromisos");
  Exporta_Query_Libro_Excel(q, Columnas_Muestra(), "Saldo de caja");
  // Sorted by name, because the positions below rely on it and not on the order of writing. In the
  // titled file the bar became "-" and the blanks "_".
  const QStringList html = QDir(dir_temporal).entryList({"*.Html"}, QDir::Files, QDir::Name);
  ASSERT_EQ(html.size(), 3) << html.join(" ").toStdString();
  EXPECT_TRUE(html[0].startsWith("Libro")) << html[0].toStdString();
  EXPECT_TRUE(html[2].startsWith("Libro_de_pagos-Pie--")) << html[2].toStdString();
  // Three workbooks were opened first and three HTML files after them, so the HTML entries are
  // positions 3 to 5.
  ASSERT_EQ(aperturas.size(), 6u);
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(aperturas[i].hoja_calculo);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// A workbook's temporary name that a file already has takes the next free number: an export
// in the same millisecond as another no longer writes over its file.
TEST_F(PruebaExportaDatos, ArchivoLibreNoPisaUnArchivoExistente) {
  const QString base = QDir(dir_temporal).filePath("Libro123101500123.Html");
  // The lambda returns nothing, as ASSERT requires. A failure leaves only the lambda, and the test
  // goes on to the next expectation.
  const auto crea = [](const QString& f) {
    QFile a(f);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
  };
  // A name nobody has taken comes back unchanged, without a number.
  EXPECT_EQ(Archivo_Libre(base), base);
  crea(base);
  EXPECT_EQ(Archivo_Libre(base), QDir(dir_temporal).filePath("Libro123101500123-1.Html"));
  crea(QDir(dir_temporal).filePath("Libro123101500123-1.Html"));
  // Numbers are tried in turn: the plain name and "-1" both exist by now, so "-2" is the first one
  // free.
  EXPECT_EQ(Archivo_Libre(base), QDir(dir_temporal).filePath("Libro123101500123-2.Html"));
  // A title with dots keeps them; only the extension moves after the number.
  const QString titulo = QDir(dir_temporal).filePath("Saldo 1.5--101500123.Html");
  crea(titulo);
  // The dot in "1.5" must not be read as the start of the extension, or the number would land in
  // the middle of the title.
  EXPECT_EQ(Archivo_Libre(titulo), QDir(dir_temporal).filePath("Saldo 1.5--101500123-1.Html"));
}

// A dataset that fails while its rows are read.
class TDatos_Que_Falla final : public TDatos_Exporta {
 public:
  explicit TDatos_Que_Falla(const TDatos_Exporta& base) : base_(base) {}
  int Campos() const override { return base_.Campos(); }
  const TDefCampo& Campo(int c) const override { return base_.Campo(c); }
  int Filas() const override { return base_.Filas(); }
  QVariant Valor(int f, int c) const override {
    // Row indexes start at 0, so two rows are read normally before the third fails. The writer has
    // already begun its output by then, which is the state the test needs.
    if (f == 2) throw std::runtime_error("fila ilegible");
    return base_.Valor(f, c);
  }

 private:
  // A reference, not a copy: the wrapped dataset has to outlive this object.
  const TDatos_Exporta& base_;
};

TEST_F(PruebaExportaDatos, EscrituraFallidaNoDejaArchivo) {
  TTablaMemoria t;
  Llena_Muestra(t);
  // Declared before falla, which keeps a reference to it, and therefore destroyed after it.
  const TDatos_Tabla_Memoria memoria(t);
  const TDatos_Que_Falla falla(memoria);
  // With "NO" the two workbook writers take their destination from the save dialog, so all six
  // cases aim at the same existing file.
  sDesplegar = "NO";
  const QString destino = dir_excel + "anterior.xlsx";
  const QByteArray anterior = "contenido anterior";
  struct TCaso {
    const char* nombre;
    std::function<void()> escribe;
  } casos[] = {
      {"texto query", [&] { Genera_Texto_Query(destino, ";", falla); }},
      {"texto memoria", [&] { Genera_Texto_MemTable(destino, ";", falla); }},
      {"html query", [&] { Genera_Html_Excel_Query(destino, falla, "T", true); }},
      {"html tabla", [&] { Genera_Html_Excel_Tabla(destino, falla, "T", true); }},
      {"libro query", [&] { Genera_Excel_Query(falla, "T", false); }},
      {"libro memoria", [&] { Genera_Excel_MemTable(falla, "T"); }},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    {
      // The inner block closes the file, which flushes the old content to disk before the writer
      // touches it.
      QFile f(destino);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(anterior);
    }
    dialogos->archivos = QStringList{destino};
    // The dataset's own exception must reach the caller. The checks after it show that the earlier
    // file kept its content and that no partial file stayed beside it.
    EXPECT_THROW(c.escribe(), std::runtime_error);
    EXPECT_EQ(Lee(destino), anterior);
    EXPECT_EQ(Archivos(dir_excel), QStringList{"anterior.xlsx"});
    EXPECT_TRUE(aperturas.empty());
  }
}

TEST_F(PruebaExportaDatos, CarpetaSinEscrituraUnaCajaDeError) {
  TTablaMemoria tabla;
  Llena_Filas(tabla, 3);
  TFuente_Exporta fuente;
  fuente.Table_Qry = 1;
  fuente.Table_Excel = &tabla;
  fuente.sNombre_Reporte = "Reporte";
  std::vector<QString> carpetas = {Carpeta() + "/no-existe/"};
  const QString solo_lectura = Carpeta() + "/solo-lectura/";
  QDir().mkpath(solo_lectura);
  // Read and execute without write: the folder can still be listed by the check below, but no file
  // can be created in it.
  QFile::setPermissions(solo_lectura, QFile::ReadOwner | QFile::ExeOwner);
  if (geteuid() != 0) carpetas.push_back(solo_lectura);  // root writes anywhere
  for (const QString& carpeta : carpetas) {
    for (const bool libro : {true, false}) {
      SCOPED_TRACE((carpeta + (libro ? " libro" : " texto")).toStdString());
      dialogos->mensajes.clear();
      // Removes the GeneraExcel=0 left by the text pass of the previous folder. With no settings
      // and 3 rows the click goes to the workbook without asking.
      QFile::remove(sArchivo_Ini);
      if (libro) {
        sDirExcel = carpeta;
      } else {
        Escribe_Ini("[Excel]\r\nConsulta=0\r\nGeneraExcel=0\r\n");
        dialogos->archivos = QStringList{carpeta + "salida.txt"};
      }
      Btn_ExcelClick(fuente);
      EXPECT_EQ(dialogos->mensajes.size(), 1);
      // Hidden files are listed too, so a temporary file with a leading dot would also be caught.
      EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty());
      EXPECT_TRUE(aperturas.empty());
    }
  }
  QFile::setPermissions(solo_lectura, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A settings file that cannot be written: one warning says the choice was not kept, and the
// export goes on.
TEST_F(PruebaExportaDatos, ConfiguracionQueNoSeGrabaSeDiceUnaVez) {
  // An ordinary file stands where the settings path needs a folder. Creating anything below it
  // fails even for root, which a read-only folder would not guarantee.
  const QString no_carpeta = Carpeta() + "/es-un-archivo";
  {
    QFile f(no_carpeta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  sArchivo_Ini = no_carpeta + "/SysZev.ini";
  bUsa_LibXL = true;
  TTablaMemoria tabla;
  Llena_Filas(tabla, 3);
  TFuente_Exporta fuente;
  fuente.Table_Qry = 1;
  fuente.Table_Excel = &tabla;
  fuente.sNombre_Reporte = "Reporte";
  Btn_ExcelClick(fuente);
  ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->Textos().join("|").toStdString();
  EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("La elección de planilla o archivo de texto no quedó guardada"))
      << dialogos->Ultimo().texto.toStdString();
  EXPECT_TRUE(dialogos->Ultimo().texto.contains("SysZev.ini")) << dialogos->Ultimo().texto.toStdString();
  EXPECT_EQ(Salida(Carpeta() + "/salida.txt"), TSalida::Libro);
  dialogos->mensajes.clear();
  TConfiguracion_Exporta c;
  c.bConsulta = false;
  // Called directly, the function returns false and shows the warning itself, so a caller does not
  // have to add its own box.
  EXPECT_FALSE(Graba_Configuracion_Exporta(c));
  EXPECT_EQ(dialogos->mensajes.size(), 1);
}

// The extension is added after the save dialog's own question: the name actually written is
// asked about when a file of that name exists ("No" asks for the name again).
TEST_F(PruebaExportaDatos, PreguntaPorElNombreQueSeEscribe) {
  TTablaMemoria tabla;
  Llena_Filas(tabla, 2);
  const QString base = Carpeta() + "/salida";
  struct TCaso {
    const char* nombre;
    bool libro;             // the workbook writer (sDesplegar "NO"), else the text file
    const char* existente;  // the file already there
    // An empty name stands for a cancelled dialog. With {base, ""} the first name is refused at
    // the question and the second round ends the export.
    QStringList elegidos;   // the dialog's answers, in order
    QList<int> respuestas;  // to the question
    // One when the writer completes or changes the extension and meets an existing file: "salida"
    // becomes "salida.txt", and "salida.xls" becomes "salida.xlsx". Zero when the name was chosen
    // complete, since the dialog has already asked about it.
    int preguntas;
    const char* escrito;  // the file written; nullptr for none
  } casos[] = {
      {"texto nuevo", false, nullptr, {base}, {}, 0, ".txt"},
      {"texto existente: si", false, ".txt", {base}, {mrYes}, 1, ".txt"},
      {"texto existente: no y cancela", false, ".txt", {base, ""}, {mrNo}, 1, nullptr},
      {"texto existente: no y otro nombre", false, ".txt", {base, base + "2.txt"}, {mrNo}, 1, "2.txt"},
      {"texto con extension: lo pregunto el dialogo", false, ".txt", {base + ".txt"}, {}, 0, ".txt"},
      {"libro existente: si", true, ".XLSX", {base}, {mrYes}, 1, ".XLSX"},
      {"libro xls existente: no", true, ".xlsx", {base + ".xls", ""}, {mrNo}, 1, nullptr},
      {"libro con extension", true, ".xlsx", {base + ".xlsx"}, {}, 0, ".xlsx"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Also clears "salida2.txt" from the case that picks another name; a leftover would change how
    // many questions the next case gets.
    for (const QString& a : QDir(Carpeta()).entryList({"salida*"}, QDir::Files)) QFile::remove(Carpeta() + "/" + a);
    if (c.existente) {
      QFile f(base + c.existente);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("antes");
    }
    dialogos->mensajes.clear();
    dialogos->archivos = c.elegidos;
    dialogos->respuestas = c.respuestas;
    if (c.libro) {
      sDesplegar = "NO";
      // The temporary dataset lives until the end of the full statement, which covers the whole
      // call.
      Genera_Excel_MemTable(TDatos_Tabla_Memoria(tabla), "Libro");
    } else {
      Escribe_Ini("[Excel]\r\nConsulta=0\r\nGeneraExcel=0\r\n");
      TFuente_Exporta fuente;
      fuente.Table_Qry = 1;
      fuente.Table_Excel = &tabla;
      Btn_ExcelClick(fuente);
    }
    // A workbook written and not opened ends with a box that says where it went.
    const bool donde = c.libro && c.escrito;
    // Questions and the final box share one list. "libro existente: si" expects 1 + 1 = 2 entries,
    // while the refused "libro xls" case expects just the question.
    ASSERT_EQ(dialogos->mensajes.size(), c.preguntas + (donde ? 1 : 0)) << dialogos->Textos().join("|").toStdString();
    if (c.preguntas) {
      EXPECT_TRUE(dialogos->mensajes.front().texto.startsWith(QString("salida") + c.existente + " ya existe."))
          << dialogos->mensajes.front().texto.toStdString();
    }
    if (donde)
      EXPECT_EQ(dialogos->Ultimo().texto,
                "Archivo generado en:\n" + QDir::toNativeSeparators(QFileInfo(base + c.escrito).absoluteFilePath()));
    // Where nothing was written, or the text went to "salida2.txt", the file already there must
    // keep its content.
    if (c.existente && (!c.escrito || QString(c.escrito) != c.existente)) {
      EXPECT_EQ(Lee(base + c.existente), "antes");
    }
    if (c.escrito) {
      // Both checks are needed: the first shows the old content is gone, the second that it was
      // replaced by something and not just truncated.
      EXPECT_NE(Lee(base + c.escrito), "antes");
      EXPECT_FALSE(Lee(base + c.escrito).isEmpty());
    }
  }
}

}  // namespace
