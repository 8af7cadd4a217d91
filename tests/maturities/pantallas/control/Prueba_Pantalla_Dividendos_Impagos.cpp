// The screen "Dividendos Impagos", headless: its defaults and refusals, the grid's columns and
// its two reports printed to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "Abre_Archivo.h"
#include "DMAce.h"
#include "DM_Global_Var.h"
#include "Frm_Calendario.h"
#include "Frm_DidivendosImpagos.h"
#include "Pantallas_Prueba.h"
#include "RPreview.h"
#include "Vencimientos_Prueba.h"
#include "Visor_Reporte.h"

namespace {

// Plants unpaid instalments of two operations, selects them on the screen and checks the grid, the
// two printed reports and their workbooks. SetUp writes linked rows for company, portfolio,
// instrument, operation, closing stock and debtor, and answers the previews by turning them into
// text. A test opens the screen with Abre and fills the grid with Selecciona before it asks for a
// report. The lists of previews and workbooks follow the order of the clicks, so an index into
// them stands for the report printed at that step.
class PantallaDividendosImpagos : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    // Stops here when the base SetUp failed, since its fatal assertion ends only that function and
    // not this one.
    if (HasFatalFailure()) return;
    // The global is lent the fixture's own module for one test and is set back to null in
    // TearDown.
    DM_Ace = &ace;
    sempresa_usuario = "001";
    fItem_Dir_Usuario = 1;
    Ejecuta({
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('BEST', 'J', '97030000-7', 'BANCO DEL ESTADO DE CHILE', '', '')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'CARTERA UNO')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('MHE', 'MUTUOS HIPOTECARIOS')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento) VALUES ('MH-1', "
        "'BEST', 'MHE')",
    });
    // The pairs are chosen to collide: folio 12 with item 34 and folio 123 with item 4 both give
    // "1234" when their digits are joined. A grouping that lost the separator would merge them
    // into one group of 6,000 instead of two of 3,000.
    for (const auto& [folio, item] : {std::pair{12, 34}, std::pair{123, 4}}) {
      const QString f = QString::number(folio), i = QString::number(item);
      Ejecuta({
          "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Moneda_Operacion) VALUES ('001', "
          "'COMPRA', " +
              f + ", 'CUI', 'CLP')",
          "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
          "Valor_Nominal, Emisor, Instrumento, Moneda_Instrum) VALUES ('001', 'COMPRA', " +
              f + ", " + i + ", 'CUI', 'MH-1', 1000, 'BEST', 'MHE', 'CLP')",
          "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
          "fecha_cierre, Emisor) VALUES ('001', 'CUI', 'COMPRA', " +
              f + ", " + i + ", 'MHE', '" + F(2024, 12, 31) + "', 'BEST')",
          "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO, "
          "CREDENCIAL, NOMBRE_DEUDOR) VALUES ('001', 'COMPRA', " +
              f + ", " + i + ", 'EXT', '12345678-9', 'DEUDOR " + f + "')",
      });
      // Two coupons for each operation, due on 1 February and 1 March 2024, of 1,000 and 2,000
      // with nothing paid. The cash folio is folio * 10 + c, so 12 gives 121 and 122 while 123
      // gives 1231 and 1232, and no two rows share a number.
      for (int c = 1; c <= 2; ++c)
        Ejecuta(QString("INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                        "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, "
                        "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO) VALUES ('001', "
                        "'VCTO', '%1', 'I', 'CUI', '%2', %3, %3, 0, 0, 'COMPRA', %4, %5, %6, 'MH-1')")
                    .arg(folio * 10 + c)
                    .arg(F(2024, c + 1, 1))
                    .arg(c * 1000)
                    .arg(folio)
                    .arg(item)
                    .arg(c));
    }
    dialogos->al_modal = [this](QDialog* d) {
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      // A dialog that is not the preview is cancelled without a trace, so the lists hold previews
      // only.
      if (!frm) return int(mrCancel);
      modos << frm->Table_Qry;
      registros << frm->Registros_Fuente();
      // One file name serves both reports; the first is already in informes as text when the
      // second overwrites it.
      const QString pdf = QDir(Carpeta()).filePath("impagos.pdf");
      frm->frxPreview1->Reporte().Exporta_PDF(pdf);
      QProcess p;
      p.start("pdftotext", {"-layout", pdf, "-"});
      p.waitForFinished(30000);
      informes << QString::fromUtf8(p.readAllStandardOutput());
      // Pressed from inside the handler, while the preview and its data are still there. Tests
      // that do not call Prepara_Exporta skip this step.
      if (exporta)
        if (QToolButton* b = frm->findChild<QToolButton*>("Btn_Excel")) b->click();
      return int(mrOk);
    };
  }
  // The hook captured this fixture, so it is replaced by an empty one before the fixture goes
  // away.
  void TearDown() override {
    Plataforma::Establece_Abre_Archivo({});
    DM_Ace = nullptr;
    TPruebaVencimientos::TearDown();
  }
  // The fixture keeps ownership and the caller gets a plain pointer, valid until another call
  // replaces the screen or the fixture ends.
  TFrmDividendosImpagos* Abre() {
    auto* f =
        Abre_Pantalla_Registrada<TFrmDividendosImpagos>(Registra_Pantalla_Dividendos_Impagos, "FrmDividendosImpagos");
    pantalla.reset(f);
    return f;
  }
  // A missing widget is reported by name, which makes a bare call enough to check that a component
  // exists, as the first test does for "edItem".
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // The final date is not free: the closing stock was planted for 31/12/2024, and with the day
  // before it the screen answers that there is no stock.
  void Selecciona(TFrmDividendosImpagos* f) {
    f->Cbo_Cartera->setEditText("CUI");
    f->Ed_fecha_Desde->setEditText("01/01/2024");
    f->Ed_fecha_Hasta->setEditText("31/12/2024");
    Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  }

  // The preview's data export goes to a workbook, whose rows openpyxl reads back as kind:value.
  void Prepara_Exporta() {
    QDir().mkpath(Carpeta() + "/excel");
    sDirExcel = Carpeta() + "/excel/";
    sExtencion = "XLSX";
    sDesplegar = "SI";
    bUsa_LibXL = true;
    QFile ini(sArchivo_Ini);
    // A fatal assertion leaves only this helper, so the caller has to wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Excel]\r\nConsulta=0\r\nGeneraExcel=1\r\n");
    ini.close();
    Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool) {
      // Paths are collected in a list because one test exports two workbooks and reads both
      // afterwards.
      libros << archivo;
      return true;
    });
    exporta = true;
  }
  // Returns the first sheet as one text with a line for each row. Blank cells are dropped, so
  // cells that are neighbours in the text need not be neighbours in the sheet.
  static QString Lee_Libro(const QString& libro) {
    QProcess p;
    p.start(QStringLiteral(TESORERIA_PYTHON3), {"-c",
                                                "import openpyxl, sys\n"
                                                "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                                "for r in ws.iter_rows(values_only=True):\n"
                                                "    print('|'.join(type(v).__name__ + ':' + str(v) for v in r if v "
                                                "is not None))\n",
                                                libro});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  TDM_Ace ace;
  bool exporta = false;
  QStringList libros;
  // Declared after the data module, so if the screen is still open at the end it is destroyed
  // before that module.
  std::unique_ptr<TFrmDividendosImpagos> pantalla;
  QStringList informes;
  QList<int> modos, registros;
};

TEST_F(PantallaDividendosImpagos, ValoresInicialesVerificacionesYGrilla) {
  TFrmDividendosImpagos* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Dividendos Impagos");
  EXPECT_TRUE(Hijo<QCheckBox>(f, "Chk_SoloStock")->isChecked());
  EXPECT_EQ(Hijo<QCheckBox>(f, "Chk_SoloStock")->text(), "Solo con Stock");
  const QString hoy = TFecha::Hoy().Texto();
  EXPECT_EQ(f->Ed_fecha_Desde->currentText(), hoy);
  // The trailing blanks are part of the caption and of the comparison.
  EXPECT_EQ(Hijo<QPushButton>(f, "BTN_Imprimir")->text(), "&Informe x Folio  ");
  EXPECT_EQ(Hijo<QPushButton>(f, "BTN_Imprimir2")->text(), "&Informe x Deudor");
  Hijo<QSpinBox>(f, "edItem");
  Hijo<QLabel>(f, "Panel_Busqueda");
  // The refusals, in order.
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  // Each step mends only what was refused last, so the next click gets past that check and stops
  // at the following one. This fixes the order: portfolio, first date, last date, stock.
  f->Cbo_Cartera->setEditText("CUI");
  f->Ed_fecha_Desde->setEditText("");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  f->Ed_fecha_Desde->setEditText("01/01/2024");
  f->Ed_fecha_Hasta->setEditText("");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  // One day before the planted closing, which makes the stock check fail although both dates are
  // valid.
  f->Ed_fecha_Hasta->setEditText("30/12/2024");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  EXPECT_EQ(Mensajes(), (QStringList{"Debe Ingresar Cartera", "Debe Ingresar Fecha de Pago Inicial",
                                     "Debe Ingresar Fecha de Pago Final", "No Existe Stock al 30/12/2024"}));
  // The width tells the layouts apart: 825 while nothing has been selected, 790 after a selection
  // with the stock box ticked, and 835 with it unticked.
  EXPECT_EQ(f->width(), 825);

  Selecciona(f);
  // Nothing clears the list in between, so reading the messages above must already have emptied
  // it.
  EXPECT_TRUE(Mensajes().isEmpty());
  EXPECT_EQ(f->width(), 790);
  EXPECT_FALSE(Hijo<QLabel>(f, "Panel_Busqueda")->isVisible());
  QTableView* g = Hijo<QTableView>(f, "Grid_Detalle");
  QStringList titulos;
  for (int v = 0; v < g->model()->columnCount(); ++v) {
    // Titles are gathered as the user sees them: the visual position is turned into the model's
    // column, and hidden columns are passed over. Moving or hiding a column therefore breaks the
    // comparison just as renaming it does.
    const int i = g->horizontalHeader()->logicalIndex(v);
    if (!g->isColumnHidden(i)) titulos << g->model()->headerData(i, Qt::Horizontal).toString();
  }
  EXPECT_EQ(titulos, (QStringList{"Folio",
                                  "Item",
                                  "Cupón",
                                  "Nemotecnico",
                                  "Fecha Vcto.",
                                  "Nombre Deudor",
                                  "Emisor",
                                  "Nominales",
                                  "Div. Impago MC",
                                  "Div. Impago UM",
                                  "Valor Retasacion",
                                  "Valor Par UM",
                                  "Div. Impago Al",
                                  "Folio_Item",
                                  "Sin Stock",
                                  "Administradora",
                                  "Credencial",
                                  "Codigo MH",
                                  "Seguro Descontado UM",
                                  "Seguro Descontado MC"}));
  // Two operations by two coupons.
  EXPECT_EQ(g->model()->rowCount(), 4);
  Hijo<QCheckBox>(f, "Chk_SoloStock")->setChecked(false);
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  EXPECT_EQ(f->width(), 835);
}

TEST_F(PantallaDividendosImpagos, InformesPorFolioYPorDeudor) {
  TFrmDividendosImpagos* f = Abre();
  Selecciona(f);
  ASSERT_NO_FATAL_FAILURE(Prepara_Exporta());
  // The report by folio goes first, which makes index 0 of informes and libros the folio report
  // and index 1 the debtor report.
  Hijo<QPushButton>(f, "BTN_Imprimir")->click();
  Hijo<QPushButton>(f, "BTN_Imprimir2")->click();
  // Fatal, because the checks below index both entries; on failure the screen's messages show why
  // a report did not open.
  ASSERT_EQ(informes.size(), 2) << Mensajes().join("|").toStdString();
  EXPECT_EQ(modos, (QList<int>{1, 1}));
  EXPECT_EQ(registros, (QList<int>{4, 4}));
  const QString& folio = informes[0];
  for (const char* s :
       {"EMPRESA DEMO S.A.", "INFORME DIVIDENDOS IMPAGOS HIPOTECARIOS DESDE", "01/01/2024", "31/12/2024",
        "FOLIOS CON STOCK", "TOTAL STOCK", "12/34", "123/4", "DEUDOR 123", "Nro. Mutuo", "Página : 1"})
    EXPECT_TRUE(folio.contains(QString::fromUtf8(s))) << s << "\n" << folio.toStdString();
  // Folio 12 item 34 and folio 123 item 4 are two groups, each of 3,000.
  EXPECT_EQ(folio.count(QRegularExpression("TOTAL OMD\\s+3,000.00\\s+3,000.00")), 2) << folio.toStdString();
  // The general total counts the four rows and adds the two groups: 2 * (1,000 + 2,000) = 6,000.
  EXPECT_TRUE(folio.contains(QRegularExpression("TOTAL General\\s+4\\s+6,000.00\\s+6,000.00"))) << folio.toStdString();
  const QString& deudor = informes[1];
  // pdftotext gives a run of blanks as one.
  EXPECT_TRUE(folio.contains(QRegularExpression("Cartera\\s+: CUI"))) << folio.toStdString();
  EXPECT_TRUE(
      deudor.contains(QRegularExpression("INFORME DIVIDENDOS\\s+IMPAGOS MUTUOS HIPOTECARIOS\\s+DEL 01/01/2024")))
      << deudor.toStdString();
  EXPECT_TRUE(deudor.contains(QRegularExpression("BEST\\s+BANCO DEL ESTADO DE CHILE"))) << deudor.toStdString();
  // The identity number planted as "12345678-9" is printed with thousands separators and its check
  // digit kept.
  for (const char* s : {"AL 31/12/2024", "12,345,678-9", "DEUDOR 12", "RUT", "Retasacion"})
    EXPECT_TRUE(deudor.contains(QString::fromUtf8(s))) << s << "\n" << deudor.toStdString();
  // One total for each of the two debtors, with 2 coupons and 3,000; the two zero columns are
  // matched as well.
  EXPECT_EQ(deudor.count(QRegularExpression("TOTAL ITEM\\s+2\\s+3,000.00\\s+3,000.00\\s+0.00\\s+0.00")), 2)
      << deudor.toStdString();
  EXPECT_TRUE(deudor.contains(QRegularExpression("TOTAL EMISOR\\s+4\\s+6,000.00\\s+6,000.00\\s+0.00\\s+0.00")))
      << deudor.toStdString();
  // Only blanks may stand between "TOTAL" and 4, so the line "TOTAL EMISOR" cannot satisfy this
  // pattern and the closing total is checked in its own right.
  EXPECT_TRUE(deudor.contains(QRegularExpression("TOTAL\\s+4\\s+6,000.00\\s+6,000.00\\s+0.00\\s+0.00")))
      << deudor.toStdString();
  // Both exports hold the rows of T_Paradox, amounts as numbers; the debtor report's lacks the marks.
  ASSERT_EQ(libros.size(), 2);
  const QString por_folio = Lee_Libro(libros[0]), por_deudor = Lee_Libro(libros[1]);
  // In these patterns a dot does not cross a line break, so all the pieces must be found in one
  // row: coupon 1 of folio 12, due on 1 February, with its 1,000.
  EXPECT_TRUE(
      por_folio.contains(QRegularExpression(":12\\|int:34\\|int:1\\|str:MH-1\\|datetime:2024-02-01.*"
                                            "str:DEUDOR 12.*int:1000\\|int:1000\\|int:1000")))
      << por_folio.toStdString();
  EXPECT_TRUE(por_folio.contains("str:12/34")) << por_folio.toStdString();
  EXPECT_TRUE(por_deudor.contains("str:DEUDOR 123")) << por_deudor.toStdString();
  // The "12/34" mark is in the folio workbook only, which also shows that the two exports are not
  // the same file read twice.
  EXPECT_FALSE(por_deudor.contains("str:12/34")) << por_deudor.toStdString();
}

}  // namespace
