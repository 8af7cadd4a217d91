// The two error lists, printed through the preview window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QToolBar>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Descargas.h"
#include "Esquema.h"
#include "Frm_ReportErrores.h"
#include "RPreview.h"
#include "Report_Errores.h"
#include "Visor_Reporte.h"

namespace {

// Fifty distinct words: 250 characters.
QString Error_Largo() {
  // The words run from w000 to w049, four characters and a space each. Being numbered, they let a
  // search in order notice a lost or misplaced piece of the text.
  QStringList p;
  for (int i = 0; i < 50; ++i) p << QString("w%1").arg(i, 3, 10, QChar('0'));
  return p.join(' ') + ' ';
}

// Fixture that gives the reports a company with its address and intercepts the preview window.
// Calling Muestra runs the al_modal hook, which leaves the caption, the state of the Excel button
// and the PDF path in members; the tests then read the PDF as text. Each preview writes the same
// errores.pdf, so Texto_PDF has to be called before the next one.
class ListasErrores : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this test the
    // inserts would run on a database that may not be ready.
    if (HasFatalFailure()) return;
    Restablece_Descargas();
    // The global borrows a member of this fixture. TearDown sets it back to null, or it would
    // dangle once the fixture is destroyed.
    dmIdentidad_Direccion = &identidad_;
    const QString d = "2020-01-01 00:00:00.000";
    Ejecuta({
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('CL', 'CHILE', 'TOP')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('STGO', 'SANTIAGO', 'CL')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('001', 1, 'AV. DEMO 123', 'STGO', '" + d + "', NULL)",
    });
    // These two select the company and address rows inserted above, '001' and item 1; the header
    // texts depend on the match.
    sempresa_usuario = "001";
    fItem_Dir_Usuario = 1;
    // The preview, when shown: its pages to PDF, what it offers and its caption.
    dialogos->al_modal = [this](QDialog* d) {
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      // Any other dialog is cancelled and leaves the captured members as they were.
      if (!frm) return int(mrCancel);
      frm->show();
      QApplication::processEvents();
      caption = frm->windowTitle();
      auto* barra = frm->findChild<QToolBar*>("ToolBar1");
      // A widget placed in a QToolBar is shown or hidden through its action, so the button is
      // found by its widget's name but its visibility is read from the action.
      for (QAction* a : barra->actions())
        if (QWidget* w = barra->widgetForAction(a); w && w->objectName() == "Btn_Excel") con_datos = a->isVisible();
      pdf = QDir(Carpeta()).filePath("errores.pdf");
      frm->frxPreview1->Reporte().Exporta_PDF(pdf);
      frm->close();
      return int(mrOk);
    };
  }
  void TearDown() override {
    dmIdentidad_Direccion = nullptr;
    Restablece_Descargas();
    TPruebaBaseDatos::TearDown();
  }
  // Needs pdftotext on the path; "-" sends the text to standard output. If the program does not
  // start, the result is empty and the searches for expected texts fail.
  QString Texto_PDF() {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QStringList Eventos() {
    QSqlQuery q("SELECT Evento FROM KX_SYS_LOG ORDER BY Fecha_hora", dmBaseDatos->Conexion_BaseDatos());
    QStringList e;
    while (q.next()) e << q.value(0).toString();
    return e;
  }
  // Each part is searched from the end of the previous match, so listing "VALORIZA" twice demands
  // two separate appearances. A missing part is reported and leaves the position alone, so the
  // later ones are still checked.
  static void En_Orden(const QString& texto, const QStringList& partes) {
    int desde = 0;
    for (const QString& p : partes) {
      const int i = texto.indexOf(p, desde);
      EXPECT_GE(i, 0) << p.toStdString() << " (en orden) en:\n" << texto.toStdString();
      if (i >= 0) desde = i + p.size();
    }
  }

  QString caption, pdf;
  bool con_datos = false;

 private:
  TdmIdentidad_Direccion identidad_;
};

TEST_F(ListasErrores, SieteColumnas) {
  TTablaMemoria errores;
  for (const char* c : {"Error", "Nemotecnico", "Emisor", "Instrumento", "Serie", "Modulo", "Modulo_Error"})
    errores.Agrega_Campo(c, TTipoCampo::Texto, 300);
  // Modulo_Error takes the first 20 characters of the error: "SIN VALOR DE MERCADO" fits whole,
  // while the long text gives only its first four words.
  auto fila = [&](const QString& error, const QString& nemo, const QString& modulo) {
    errores.Append();
    errores.FieldByName("Error").AsString(error);
    errores.FieldByName("Nemotecnico").AsString(nemo);
    errores.FieldByName("Emisor").AsString("BCCH");
    errores.FieldByName("Instrumento").AsString("BCU");
    errores.FieldByName("Serie").AsString("A");
    errores.FieldByName("Modulo").AsString(modulo);
    errores.FieldByName("Modulo_Error").AsString("CARGA : " + error.left(20));
  };
  fila("SIN VALOR DE MERCADO", "BCU0500922", "MODULO_OCULTO");
  fila(Error_Largo(), "BTP0600132", "MODULO_OCULTO");
  TFrmReport_Errores frm;
  frm.Copia_Errores(errores);
  EXPECT_EQ(frm.T_Paradox.RecordCount(), 2);
  EXPECT_EQ(frm.T_Paradox.FieldByName("Modulo").AsString(), "MODULO_OCULTO");
  // The column title is changed on the report itself, so this has to come before Muestra prints
  // it.
  frm.frxReport1.Asigna_Texto("QRLabel3", "Folio OMD");
  EXPECT_EQ(frm.Muestra("ERRORES EN GENERACION DE VENCIMIENTOS"), mrOk);
  EXPECT_EQ(caption, "ERRORES EN GENERACION DE VENCIMIENTOS");
  EXPECT_TRUE(con_datos);
  const QString t = Texto_PDF();
  En_Orden(t, {"EMPRESA DEMO S.A.", "AV. DEMO 123", "SANTIAGO - CHILE"});
  for (const char* s : {"ERRORES EN GENERACION DE VENCIMIENTOS", "Pagina : 1 de 1", "Fecha :", "Hora :", "Error",
                        "Folio OMD", "Emisor", "Instrumento", "Serie", "Comentario(Módulo Error)",
                        "SIN VALOR DE MERCADO", "BCU0500922", "CARGA : SIN VALOR DE ME"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // All fifty words must come out in order: the long message may wrap in its column but not be
  // cut.
  En_Orden(t, Error_Largo().split(' ', Qt::SkipEmptyParts));
  EXPECT_FALSE(t.contains("MODULO_OCULTO"));
  EXPECT_FALSE(t.contains("Nemotécnico"));  // retitled
  // The event is the report title with its spaces turned into underscores.
  EXPECT_EQ(Eventos(), QStringList({"ERRORES_EN_GENERACION_DE_VENCIMIENTOS"}));
}

TEST_F(ListasErrores, ModuloYMensajeOrdenados) {
  TTablaMemoria errores;
  errores.Agrega_Campo("Modulo", TTipoCampo::Texto);
  errores.Agrega_Campo("Error", TTipoCampo::Texto);
  const QStringList filas[] = {
      {"VALORIZA", "ZZ ULTIMO"}, {"CARGA", "LINEA 9"}, {"VALORIZA", "AA PRIMERO"}, {"CARGA", "LINEA 1"}};
  for (const QStringList& f : filas) {
    errores.Append();
    errores.FieldByName("Modulo").AsString(f[0]);
    errores.FieldByName("Error").AsString(f[1]);
  }
  TFrmReportErrores frm;
  // The module field is marked not visible in the table, yet the report prints its values, as the
  // PDF checks below expect.
  EXPECT_EQ(frm.T_Paradox.Campo(1).DisplayLabel(), "Mensajes");
  EXPECT_FALSE(frm.T_Paradox.Campo(0).Visible);
  frm.Copia_Errores(errores);
  frm.Copia_Errores(errores);  // empties before copying
  EXPECT_EQ(frm.T_Paradox.RecordCount(), 4);
  EXPECT_EQ(frm.Muestra("ERRORES EN CARGA"), mrOk);
  const QString t = Texto_PDF();
  En_Orden(t, {"EMPRESA DEMO S.A.", "ERRORES EN CARGA", "Comentario(Módulo Error)", "Error"});
  EXPECT_TRUE(t.contains("Pagina : 1 de 1")) << t.toStdString();
  // pdftotext reads the module column, then the message column.
  En_Orden(t, {"CARGA", "CARGA", "VALORIZA", "VALORIZA"});
  // Rows are sorted by module and then by message: sorting by message alone would put AA PRIMERO
  // ahead of LINEA 1.
  En_Orden(t, {"LINEA 1", "LINEA 9", "AA PRIMERO", "ZZ ULTIMO"});
  EXPECT_TRUE(con_datos);
}

// An empty list still previews with its header, offers the data export and writes its event.
TEST_F(ListasErrores, ListaVaciaYSinTitulo) {
  TTablaMemoria vacia;
  vacia.Agrega_Campo("Modulo", TTipoCampo::Texto);
  vacia.Agrega_Campo("Error", TTipoCampo::Texto);
  EXPECT_EQ(TFrmReportErrores::Lista_Errores_FIFO(vacia), mrOk);
  EXPECT_EQ(caption, "Vista Previa de:");
  EXPECT_TRUE(con_datos);
  const QString t = Texto_PDF();
  EXPECT_TRUE(t.contains("Pagina : 1 de 1")) << t.toStdString();
  EXPECT_FALSE(t.contains("ERRORES EN EL PROCESO DE VALORIZACION"));  // the empty title replaces it
  EXPECT_EQ(Eventos().size(), 1);

  TFrmReport_Errores siete;
  // Cleared because the first preview left it true; the hook has to set it again for the second
  // form.
  con_datos = false;
  EXPECT_EQ(siete.Muestra("ERRORES VACIOS"), mrOk);
  EXPECT_TRUE(con_datos);
  EXPECT_TRUE(Texto_PDF().contains("ERRORES VACIOS"));
  EXPECT_EQ(Eventos().size(), 2);
}

// The demo's company and address fill the headers of the reports it opens.
class ListasErroresDemo : public ListasErrores {
 protected:
  void SetUp() override {
    ListasErrores::SetUp();
    // Asked again because the parent SetUp also just returns after a fatal failure.
    if (HasFatalFailure()) return;
    Ejecuta({"DELETE FROM KX_SYS_ID_DIR", "DELETE FROM KX_SYS_IDENTIDAD", "DELETE FROM KX_SYS_DESC_GEO",
             "DELETE FROM KX_SYS_PAIS"});
    QFile f(QDir(Directorio_Scripts_BD()).filePath("demo/020_identidades.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList sentencias;
    // A statement ends at a semicolon followed by a line break, so the script must not have that
    // pair inside a text. Lines that are only a comment are removed before the blank check;
    // otherwise a piece made of comments alone would be run as a statement.
    for (const QString& s : Forma_SQLite(QString::fromUtf8(f.readAll())).split(";\n")) {
      QStringList lineas;
      for (const QString& l : s.split('\n'))
        if (!l.trimmed().startsWith("--")) lineas << l;
      if (!lineas.join('\n').trimmed().isEmpty()) sentencias << lineas.join('\n');
    }
    Ejecuta(sentencias);
  }
};

TEST_F(ListasErroresDemo, EncabezadoDeLaEmpresaDemo) {
  // The company and the address item are taken by position, 8 and 16, from the demo's argument
  // list, and replace the values set by the parent fixture. A change in the order of those
  // arguments breaks this test.
  const QStringList demo = Argumentos_Demo("base", "ini");
  sempresa_usuario = demo[8];
  fItem_Dir_Usuario = demo[16].toDouble();
  TFrmReportErrores frm;
  EXPECT_EQ(frm.Muestra("ERRORES DEMO"), mrOk);
  const QString t = Texto_PDF();
  En_Orden(t, {QString::fromUtf8("COMPAÑIA DE SEGUROS DE VIDA DEMO S.A."), "AV. APOQUINDO 3000 PISO 10", "LAS CONDES"});
}

}  // namespace
