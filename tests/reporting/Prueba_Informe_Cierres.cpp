// The closes report: its rows between two dates and its pages printed to PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QToolButton>

#include "Cierre_Contable.h"
#include "Consulta.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Exporta_Prueba.h"
#include "Fechas_Prueba.h"
#include "Informe_Cierres.h"
#include "RPreview.h"
#include "Reporte_Cierre_Ctble.h"

namespace {

// Gives an empty text when pdftotext cannot start, takes over 30 seconds or ends with an error, so
// callers assert that the text is not empty before searching it.
QString Pdf_A_Texto(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Loads five closes, of which three belong to company 001 and fall in March 2026; the other two
// lie just outside the filters. Tests read them as query rows, as prepared pages or through the
// preview's export button.
class PruebaInformeCierres : public TPruebaExporta {
 protected:
  void SetUp() override {
    TPruebaExporta::SetUp();
    // The company here and the address item below match the key of the address row, '001' and 1,
    // from which the heading's address comes.
    sempresa_usuario = QStringLiteral("001");
    identidad_ = std::make_unique<TdmIdentidad_Direccion>();
    // The global borrows the module; identidad_ stays its owner.
    dmIdentidad_Direccion = identidad_.get();
    fItem_Dir_Usuario = 1;
    // The company name has square brackets on purpose: report texts use them for expressions, and
    // the name must still print as it stands.
    Ejecuta({
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('CL', 'CHILE', 'TOP')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('STGO', 'SANTIAGO', 'CL')",
        "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Razon_Social_Pat) VALUES ('001', 'EMPRESA [UNO] S.A.')",
        "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo) "
        "VALUES ('001', 1, 'AV. APOQUINDO 3000', 'STGO')",
        "INSERT INTO KX_SYS_COD_DET VALUES ('MOTANULA', 'ERR', 'ERROR DE DIGITACION')",
    });
    // The close of 31 March sits on the last day of the range and the one of 1 April a day past
    // it. Only the annulled close has a reason, ERR, which is described by the MOTANULA code
    // above.
    const char* filas[] = {
        "'001', NULL, 'TESORE', NULL, '2026-03-31 00:00:00.000', 'VIGENTE', 'JPEREZ', NULL, NULL",
        "'001', 'C1', 'TESORE', NULL, '2026-03-15 00:00:00.000', 'NULO', 'JPEREZ', 'ERR', 'MAL DIGITADO'",
        "'001', NULL, 'CONTAB', 'CT1', '2026-03-20 00:00:00.000', 'VIGENTE', 'ASOTO', NULL, NULL",
        "'001', NULL, 'TESORE', NULL, '2026-04-01 00:00:00.000', 'VIGENTE', 'FUERA', NULL, NULL",
        "'002', NULL, 'TESORE', NULL, '2026-03-10 00:00:00.000', 'VIGENTE', 'OTRA', NULL, NULL",
    };
    // Each entry is a whole list of values in the column order of this insert, put in place of %1.
    for (const char* f : filas)
      Ejecuta(QStringLiteral("INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, "
                             "Estado, Login_Usuario, Motivo, Observacion) VALUES (%1)")
                  .arg(QLatin1String(f)));
  }
  void TearDown() override {
    // Cleared before the module is destroyed, so the global never points at a dead object.
    dmIdentidad_Direccion = nullptr;
    identidad_.reset();
    TPruebaExporta::TearDown();
  }
  // Shows the report of the closes between two dates (March's by default) in its preview and
  // presses the data export there.
  void Exporta_Desde_La_Vista_Previa(TFecha desde = TFecha::Desde(2026, 3, 1),
                                     TFecha hasta = TFecha::Desde(2026, 3, 31)) {
    // The handler has to be in place before the report is shown, since it acts while the preview
    // is open. It presses the export button, then closes the preview with a cancel; any other
    // modal dialog is just cancelled.
    dialogos->al_modal = [](QDialog* d) {
      if (auto* frm = qobject_cast<TFrmRPreview*>(d)) {
        if (QToolButton* b = frm->findChild<QToolButton*>("Btn_Excel")) b->click();
        return int(mrCancel);
      }
      return int(mrCancel);
    };
    TPedido_Informe_Cierres p;
    p.sEmpresa = "001";
    p.dDesde = desde;
    p.dHasta = hasta;
    Muestra_Informe_Cierres(p);
  }
  // Returns one "login/reason" text for each row, in the order the query delivers them, so the
  // tests check order as well as content. A close without a reason ends in the slash, as in
  // "ASOTO/".
  QStringList Logins(const TDatos_Informe_Cierres& d) {
    TQuery q;
    Abre_Datos_Cierres(q, d);
    QStringList t;
    for (q.First(); !q.Eof(); q.Next())
      t << q.FieldByName("Login_Usuario").AsString() + "/" + q.FieldByName("Descripcion_Motivo").AsString();
    return t;
  }
  std::unique_ptr<TdmIdentidad_Direccion> identidad_;
};

TEST_F(PruebaInformeCierres, Filas_Entre_Las_Dos_Fechas_Y_Del_Proceso_Elegido) {
  const TFecha desde = TFecha::Desde(2026, 3, 1), hasta = TFecha::Desde(2026, 3, 31);
  // Both limits count, as the close of 31 March is included. The order is fixed too: the CONTAB
  // close first, then the TESORE ones of 31 and 15 March.
  EXPECT_EQ(Logins({"001", "", "", desde, hasta}), (QStringList{"ASOTO/", "JPEREZ/", "JPEREZ/ERROR DE DIGITACION"}));
  EXPECT_EQ(Logins({"001", "", "TESORE", desde, hasta}), (QStringList{"JPEREZ/", "JPEREZ/ERROR DE DIGITACION"}));
  EXPECT_EQ(Logins({"001", "CT1", "", desde, hasta}), QStringList{"ASOTO/"});
  // The first date after the second: nothing.
  EXPECT_TRUE(Logins({"001", "", "", hasta, desde}).isEmpty());
}

TEST_F(PruebaInformeCierres, Pdf_Con_Encabezado_De_La_Empresa_Y_Los_Cierres) {
  const TReportePreparado r =
      Prepara_Informe_Cierres({"001", "", "TESORE", TFecha::Desde(2026, 3, 1), TFecha::Desde(2026, 3, 31)});
  ASSERT_EQ(r.PageCount(), 1);
  EXPECT_EQ(r.Nombre, "CIERRES CONTABLES");
  const QString pdf = Carpeta() + "/cierre_cont.pdf";
  QString error;
  ASSERT_TRUE(r.Exporta_PDF(pdf, &error)) << error.toStdString();
  const QString texto = Pdf_A_Texto(pdf);
  ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
  for (const char* t :
       {"EMPRESA [UNO] S.A.", "AV. APOQUINDO 3000", "SANTIAGO - CHILE", "CIERRES CONTABLES", "Pagina : 1 de 1",
        "FECHA CIERRE", "FECHA ANULACION", "31/03/2026", "15/03/2026", "MAL DIGITADO", "NULO"})
    EXPECT_TRUE(texto.contains(QLatin1String(t))) << t << "\n" << texto.toStdString();
  // The first two belong to the close of 1 April, outside the range, and ASOTO to a CONTAB close,
  // left out by the chosen process.
  for (const char* t : {"01/04/2026", "FUERA", "ASOTO"}) EXPECT_FALSE(texto.contains(QLatin1String(t))) << t;
}

TEST_F(PruebaInformeCierres, Opciones_De_La_Vista_Previa) {
  // Declared before the report that is built on it, so it is destroyed after the report.
  TQuery q;
  TReporte r;
  Arma_Informe_Cierres(r, q, {"001", "", "", TFecha::Desde(2026, 3, 1), TFecha::Desde(2026, 3, 31)});
  EXPECT_EQ(r.Nombre_Archivo_Exportacion, "cierre_cont");
  EXPECT_TRUE(r.Impresion.Mostrar_Dialogo);
  // The query is already open once the report has been put together, and it holds the three March
  // closes of company 001.
  EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(PruebaInformeCierres, Sin_Cierres_Imprime_Solo_El_Encabezado) {
  // The range is reversed, from 2 April back to 1 March, so no close can match; the report must
  // still give one page with its title.
  const TReportePreparado r =
      Prepara_Informe_Cierres({"001", "", "", TFecha::Desde(2026, 4, 2), TFecha::Desde(2026, 3, 1)});
  ASSERT_EQ(r.PageCount(), 1);
  ASSERT_TRUE(r.Busca("CIERRES CONTABLES").has_value());
  EXPECT_FALSE(r.Busca("JPEREZ").has_value());
}

TEST_F(PruebaInformeCierres, Determina_Cartera_Pid_Para_Los_Informes) {
  // The portfolio is stored under this run's key and company 001. The second call asks with the
  // next key, which has no row here, and must not get C7.
  Ejecuta(QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '001', 'C7')").arg(iClave_Ejecucion));
  EXPECT_EQ(Funciones_Reporte().Llama("Determina_Cartera_Pid", {"001", iClave_Ejecucion}).toString(), "C7");
  EXPECT_EQ(Funciones_Reporte().Llama("Determina_Cartera_Pid", {"001", iClave_Ejecucion + 1}).toString(), "");
}

TEST_F(PruebaInformeCierres, La_Vista_Previa_Exporta_Las_Fechas_Como_Fechas) {
  // The close and annulment dates: a date cell in the workbook, dd/MM/yyyy in the text file.
  Ejecuta(
      "UPDATE KX_CON_CIERRE SET Fecha_Hora = '2026-03-15 10:30:00.000', "
      "FECHA_HORA_ANULAR = '2026-03-16 08:00:00.000' WHERE Cartera = 'C1'");
  // GeneraExcel picks the output, 1 for the workbook and 0 for the text file, so it is written
  // before each export.
  Escribe_Ini("[Excel]\r\nConsulta=0\r\nGeneraExcel=1\r\n");
  Exporta_Desde_La_Vista_Previa();
  // Exactly one file must have been opened, as the next line reads the first entry; on failure the
  // dialogs' texts tell what happened instead.
  ASSERT_EQ(aperturas.size(), 1u) << dialogos->Textos().join("|").toStdString();
  const QJsonObject celdas = Lee_Libro(aperturas[0].archivo)["celdas"].toObject();
  // Row 8 holds the labels; the rows follow: 20/03 (CONTAB), 31/03, 15/03 annulled.
  int fecha_cierre = -1, fecha_hora = -1, anulacion = -1;
  // Finds the columns by their labels. Only two-character keys ending in 8 count, which skips
  // cells such as A18 or AA8; a label in D8 gives column 3.
  for (auto it = celdas.begin(); it != celdas.end(); ++it) {
    if (!it.key().endsWith("8") || it.key().size() != 2) continue;
    const QString v = it.value().toObject()["v"].toString();
    const int col = it.key()[0].unicode() - 'A';
    if (v == "Fecha_Cierre") fecha_cierre = col;
    if (v == "Fecha_Hora") fecha_hora = col;
    if (v == "FECHA_HORA_ANULAR") anulacion = col;
  }
  // A label not found leaves -1, which would build cell names such as "@9", so the test stops
  // here.
  ASSERT_GE(fecha_cierre, 0);
  ASSERT_GE(fecha_hora, 0);
  ASSERT_GE(anulacion, 0);
  // Turns a column and row back into a cell name: column 3 and row 9 give D9. A cell that does not
  // exist gives an empty object, which fails the comparisons below.
  const auto celda = [&](int col, int fila) {
    return celdas[QString(QChar('A' + col)) + QString::number(fila)].toObject();
  };
  // Row 9 is the first close and row 11 the annulled one, the only one given times; the workbook
  // must keep them, as in 10:30:00.
  for (const auto& [col, fila, valor] :
       {std::tuple{fecha_cierre, 9, "2026-03-20T00:00:00"}, std::tuple{fecha_cierre, 11, "2026-03-15T00:00:00"},
        std::tuple{fecha_hora, 11, "2026-03-15T10:30:00"}, std::tuple{anulacion, 11, "2026-03-16T08:00:00"}}) {
    // Names the cell in a failure, since all four cases share the same two checks.
    SCOPED_TRACE(QString("%1%2").arg(QChar('A' + col)).arg(fila).toStdString());
    EXPECT_EQ(celda(col, fila)["t"].toString(), "d");
    EXPECT_EQ(celda(col, fila)["v"].toString(), valor);
  }

  // The same rows to a text file.
  const QString texto = Carpeta() + "/cierres.txt";
  Escribe_Ini("[Excel]\r\nConsulta=0\r\nGeneraExcel=0\r\n");
  // The path must be set before the export, which takes its file name from here.
  dialogos->archivos = QStringList{texto};
  Exporta_Desde_La_Vista_Previa();
  const QStringList lineas = QString::fromLatin1(Lee(texto)).split("\r\n");
  // One line of titles and three closes; a line break at the end may add an empty fourth row, so
  // more is accepted.
  ASSERT_GE(lineas.size(), 4) << Lee(texto).toStdString();
  const QStringList titulos = lineas[0].split(';');
  // The annulled close is the third row, as in row 11 of the workbook.
  const QStringList anulado = lineas[3].split(';');
  // With as many fields as titles, a title's position can be used as the index of its field.
  ASSERT_EQ(anulado.size(), titulos.size());
  EXPECT_EQ(anulado[titulos.indexOf("Fecha_Cierre")], "15/03/2026");
  // The text file keeps only the day: 10:30 on 15 March becomes 15/03/2026.
  EXPECT_EQ(anulado[titulos.indexOf("Fecha_Hora")], "15/03/2026");
  EXPECT_EQ(anulado[titulos.indexOf("FECHA_HORA_ANULAR")], "16/03/2026");
  // The first close was given no Fecha_Hora, so its field stays empty instead of showing some
  // default date.
  EXPECT_EQ(lineas[1].split(';')[titulos.indexOf("Fecha_Hora")], "");
}

// Santiago moves its clocks from 00:00 to 01:00 on 8 September 2024: that day's closes, at
// midnight and with a time of 00:30, keep their dates in the preview, the PDF and the exports.
TEST_F(PruebaInformeCierres, Los_Cierres_Del_Dia_Del_Cambio_De_Hora_Conservan_Su_Fecha) {
  const TZona_Prueba zona("America/Santiago");
  // The time 00:30 does not exist on that day in Santiago, so Qt must call it invalid. If it were
  // valid, the zone would not be in force and the rest of the test would prove nothing.
  ASSERT_FALSE(QDateTime(QDate(2024, 9, 8), QTime(0, 30)).isValid()) << "la zona no rige";
  Ejecuta({
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado, Login_Usuario) "
      "VALUES ('001', NULL, 'TESORE', '2024-09-08 00:00:00.000', 'VIGENTE', 'MEDIANOCHE')",
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Fecha_Hora, Estado, Login_Usuario) "
      "VALUES ('001', 'C9', 'TESORE', '2024-09-08 00:00:00.000', '2024-09-08 00:30:00.000', 'VIGENTE', "
      "'MEDIAHORA')",
  });
  // September 2024 leaves out the fixture's closes, all of 2026, so just the two inserted above
  // remain.
  const TFecha desde = TFecha::Desde(2024, 9, 1), hasta = TFecha::Desde(2024, 9, 30);
  const auto veces = [](const QString& texto, const QString& buscado) { return int(texto.count(buscado)); };

  // The preview's pages.
  const TReportePreparado r = Prepara_Informe_Cierres({"001", "", "", desde, hasta});
  QStringList cadenas;
  for (const TPaginaPreparada& p : r.Paginas)
    for (const TPrimitiva& x : p.Primitivas) cadenas << x.Cadena;
  // The list compares whole strings, so the bare date is found twice, once for each close, and the
  // one with a time is counted apart.
  EXPECT_EQ(cadenas.count("08/09/2024"), 2) << cadenas.join('|').toStdString();
  EXPECT_EQ(cadenas.count("08/09/2024 00:30:00"), 1) << cadenas.join('|').toStdString();

  // Its PDF.
  const QString pdf = Carpeta() + "/cambio_hora.pdf";
  QString error;
  ASSERT_TRUE(r.Exporta_PDF(pdf, &error)) << error.toStdString();
  const QString texto_pdf = Pdf_A_Texto(pdf);
  // Here the search is inside one long text, so the date within "08/09/2024 00:30:00" counts too:
  // two closes and one time make three.
  EXPECT_EQ(veces(texto_pdf, "08/09/2024"), 3) << texto_pdf.toStdString();
  EXPECT_EQ(veces(texto_pdf, "08/09/2024 00:30:00"), 1) << texto_pdf.toStdString();

  // The workbook: date cells of that day.
  Escribe_Ini("[Excel]\r\nConsulta=0\r\nGeneraExcel=1\r\n");
  Exporta_Desde_La_Vista_Previa(desde, hasta);
  ASSERT_EQ(aperturas.size(), 1u) << dialogos->Textos().join("|").toStdString();
  QStringList fechas;
  const QJsonObject celdas = Lee_Libro(aperturas[0].archivo)["celdas"].toObject();
  // Collects the date cells of the whole sheet, whatever their column, so an extra or missing one
  // shows up as well.
  for (auto it = celdas.begin(); it != celdas.end(); ++it)
    if (it.value().toObject()["t"].toString() == "d") fechas << it.value().toObject()["v"].toString();
  // Cells come in the order of their names, not of their dates; sorting makes the comparison
  // independent of the layout.
  fechas.sort();
  EXPECT_EQ(fechas, (QStringList{"2024-09-08T00:00:00", "2024-09-08T00:00:00", "2024-09-08T00:30:00"}));

  // The text file.
  const QString texto = Carpeta() + "/cambio_hora.txt";
  Escribe_Ini("[Excel]\r\nConsulta=0\r\nGeneraExcel=0\r\n");
  dialogos->archivos = QStringList{texto};
  Exporta_Desde_La_Vista_Previa(desde, hasta);
  const QStringList lineas = QString::fromLatin1(Lee(texto)).split("\r\n");
  ASSERT_GE(lineas.size(), 3) << Lee(texto).toStdString();
  // A missing title gives -1, for which value() returns an empty text, so the check fails without
  // reading outside the list.
  const qsizetype cierre = lineas[0].split(';').indexOf("Fecha_Cierre");
  const qsizetype hora = lineas[0].split(';').indexOf("Fecha_Hora");
  for (int i : {1, 2}) {
    const QStringList campos = lineas[i].split(';');
    EXPECT_EQ(campos.value(cierre), "08/09/2024") << lineas[i].toStdString();
    // The close is recognised by its login, so the test does not depend on which of the two comes
    // first.
    if (campos.contains("MEDIAHORA")) EXPECT_EQ(campos.value(hora), "08/09/2024") << lineas[i].toStdString();
  }
}

}  // namespace
