// The control screens "Informe Diferencias Dividendo" and "Informe Cupones Lagunas", headless:
// their entry messages and defaults, the run selections of the issuer and instrument boxes, and
// their reports printed to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "Abre_Archivo.h"
#include "Campo_Numero.h"
#include "Casos_Numero.h"
#include "Controles_Prueba.h"
#include "DMAce.h"
#include "DM_Carteras.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Frm_Calendario.h"
#include "Frm_CuponesLagunas.h"
#include "Frm_DiferenciaDividendo.h"
#include "Panel_Filtro_Control.h"
#include "Pantallas_Prueba.h"
#include "RPreview.h"
#include "Seleccion_Datos.h"
#include "Visor_Reporte.h"

namespace {

// Drives the two control screens by their widgets and judges them by what comes out: message
// boxes, stored selections, printed text and exported cells. The fixture points the program's
// globals at its own data modules and answers modal dialogs itself, so a report click runs through
// to the end without a user. A preview that opens is turned into text and noted in the lists at
// the bottom of the class, which the tests read after the click. Rows, dates and, where a workbook
// is wanted, Prepara_Exporta must therefore come before that click.
class PantallaControles : public TPruebaControles {
 protected:
  void SetUp() override {
    TPruebaControles::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this test the
    // inserts below would run against a half-prepared fixture.
    if (HasFatalFailure()) return;
    // The globals point at members of this fixture, which last for one test only; TearDown sets
    // them back to null so that none outlives its object.
    dmIdentidad_Direccion = &identidad;
    dmCarteras = &carteras;
    DM_Ace = &ace;
    sempresa_usuario = "001";
    fItem_Dir_Usuario = 1;
    // The company name and the portfolio description inserted here are the texts the printed
    // reports are searched for, such as "Cartera: CUI - CARTERA CUENTA UNICA DE INVERSION".
    // Changing them means changing those checks too.
    Ejecuta({
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', "
        "'CARTERA CUENTA UNICA DE INVERSION')",
    });
    // The preview, when it opens: its name, export mode and pages as text.
    dialogos->al_modal = [this](QDialog* d) {
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      // Another kind of dialog is cancelled and leaves no entry, so the size of the lists counts
      // previews alone.
      if (!frm) return int(mrCancel);
      nombres << frm->Nombre_Reporte();
      modos << frm->Table_Qry;
      registros << frm->Registros_Fuente();
      // The same file is written again for a later preview; its text has already been read into
      // informes by then.
      const QString pdf = QDir(Carpeta()).filePath("control.pdf");
      frm->frxPreview1->Reporte().Exporta_PDF(pdf);
      QProcess p;
      // With "-layout" a label and its amounts stay on one line of text, which the patterns such
      // as "TOTAL EMISOR :" followed by figures depend on; the final "-" sends the text to
      // standard output.
      p.start("pdftotext", {"-layout", pdf, "-"});
      p.waitForFinished(30000);
      informes << QString::fromUtf8(p.readAllStandardOutput());
      // The export button is pressed while the preview is still open, since the handler's return
      // value is what closes it.
      if (exporta)
        if (QToolButton* b = frm->findChild<QToolButton*>("Btn_Excel")) b->click();
      return int(mrOk);
    };
  }
  // The preview's data export to a workbook, read back by openpyxl: one line per row, each cell
  // as kind:value.
  void Prepara_Exporta() {
    QDir().mkpath(Carpeta() + "/excel");
    sDirExcel = Carpeta() + "/excel/";
    sExtencion = "XLSX";
    sDesplegar = "SI";
    bUsa_LibXL = true;
    // Opening with WriteOnly truncates the file, so these two settings replace whatever the ini
    // held before.
    QFile ini(sArchivo_Ini);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Excel]\r\nConsulta=0\r\nGeneraExcel=1\r\n");
    ini.close();
    // The hook takes the place of opening the finished workbook: it notes the path and reports
    // success. It captures this fixture, which is why TearDown replaces it with an empty one.
    Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool) {
      libro = archivo;
      return true;
    });
    exporta = true;
  }
  // Only the first sheet is read, and empty cells are left out, so the cells on either side of a
  // blank become neighbours: "MH-1", blank, 1 reads as "str:MH-1|int:1". Expected rows must be
  // written without the gaps.
  static QStringList Lee_Libro(const QString& libro) {
    QProcess p;
    p.start(QStringLiteral(TESORERIA_PYTHON3),
            {"-c",
             "import openpyxl, sys\n"
             "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
             "for r in ws.iter_rows(values_only=True):\n"
             "    print('|'.join(type(v).__name__ + ':' + str(v) for v in r if v is not None))\n",
             libro});
    p.waitForFinished(60000);
    // A failed script is reported with its error output, but the test goes on with the text that
    // was printed, as EXPECT does not stop it.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n');
  }
  // Undoes SetUp in the fixture's own part first, and leaves the base for last.
  void TearDown() override {
    Plataforma::Establece_Abre_Archivo({});
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    DM_Ace = nullptr;
    TPruebaControles::TearDown();
  }
  // Looks through all levels below the parent, by type and name together: a widget of the right
  // name but another type also comes back null and is reported by its name.
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // Puts the dates in as text, day first, just as the boxes would hold them after typing; empty
  // strings leave both boxes blank for the refusal tests.
  static void Fechas(QWidget* f, const QString& desde, const QString& hasta) {
    Hijo<TEditFecha>(f, "Edfecha_Desde")->setEditText(desde);
    Hijo<TEditFecha>(f, "Edfecha_Hasta")->setEditText(hasta);
  }
  // One row of each of two issuers in March 2024, paid in part.
  void Dos_Pagos() {
    // Three rows come out of one reused record. Coupon 1 leaves 100 - 40 = 60 UM and 3,700,000 -
    // 1,480,000 = 2,220,000 MC unpaid; coupon 2 leaves 30 and 1,110,000.
    TFila_Egring a;
    a.fMonto_UM = 100;
    a.fPagado_UM = 40;
    a.fMonto_MC = 3700000;
    a.fPagado_MC = 1480000;
    a.dFecha_Pago = TFecha::Desde(2024, 3, 5);
    Planta(a);
    a.iCupon = 2;
    a.fPagado_UM = 70;
    a.fPagado_MC = 2590000;
    Planta(a);
    // Only the code and the coupon change, so this row keeps the 30 and 1,110,000 of coupon 2, and
    // the total of the second issuer equals this single row.
    a.sNemotecnico = "OH-1";
    a.iCupon = 3;
    Planta(a);
  }

  TdmIdentidad_Direccion identidad;
  TdmCarteras carteras;
  TDM_Ace ace;
  // Read by the preview handler at the moment a preview opens, so setting it after the report
  // click has no effect on that report.
  bool exporta = false;
  QString libro;
  // These lists and the two below grow together, one entry for a preview, so the same index means
  // the same report in all four.
  QStringList nombres, informes;
  QList<int> modos, registros;
};

TEST_F(PantallaControles, DiferenciaMensajesDeEntradaYValoresTodos) {
  auto* f = Abre_Pantalla_Registrada<TFrmDiferenciaDividendo>(Registra_Pantalla_Diferencia_Dividendo,
                                                              "FrmDiferenciaDividendo");
  // Owns the screen for the length of the test body, so it is destroyed before TearDown clears the
  // data modules it may use.
  std::unique_ptr<QWidget> guarda(f);
  EXPECT_EQ(f->windowTitle(), "Informe Diferencias Dividendo");
  EXPECT_EQ(Hijo<QPushButton>(f, "BTN_Informe")->text(), "&Informe Diferencia");
  Fechas(f, "", "");
  Hijo<QPushButton>(f, "BTN_Informe")->click();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Debe ingresar fecha desde y fecha hasta"});
  EXPECT_EQ(Hijo<QComboBox>(f, "edEmisor")->currentText(), "");  // no defaults after an empty date
  // The recorded messages add up from click to click; clearing them lets the next check compare
  // the whole list.
  dialogos->mensajes.clear();
  Fechas(f, "31/03/2024", "01/03/2024");
  Hijo<QPushButton>(f, "BTN_Informe")->click();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Fecha desde no puede ser mayor que fecha hasta"});
  for (const char* n : {"edEmisor", "edInstrumento", "edNemotecnico"})
    EXPECT_EQ(Hijo<QComboBox>(f, n)->currentText(), "TODOS") << n;
  EXPECT_EQ(Hijo<QLineEdit>(f, "edSerie")->text(), "TODOS");
  EXPECT_EQ(Hijo<QLineEdit>(f, "ed_Porcentaje")->text(), "0");
  for (const char* n : {"edEmisorCHK", "edInstrumentoCHK", "edSerieCHK", "edNemotecnicoCHK"})
    EXPECT_FALSE(Hijo<QCheckBox>(f, n)->isChecked()) << n;
  EXPECT_TRUE(informes.isEmpty());

  // A tolerance that is no number: the field's box, the focus back in it, and no report.
  dialogos->mensajes.clear();
  Fechas(f, "01/03/2024", "31/03/2024");
  Hijo<QLineEdit>(f, "ed_Porcentaje")->setText("abc");
  Hijo<QPushButton>(f, "BTN_Informe")->click();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Textos()[0].startsWith(
      QString::fromUtf8("¡Valor Ingresado No es válido!\nPorcentaje Tolerancia: \"abc\" no es un número válido.")))
      << dialogos->Textos()[0].toStdString();
  EXPECT_TRUE(informes.isEmpty());
}

// The tolerance, a percentage of four decimals and five integer digits without thousands
// separators, typed key by key or pasted, in either locale: the report takes the number the
// text reads as, or nothing, with the field's box and the focus back in it.
TEST_F(PantallaControles, MontoSeGuardaComoSeLeeOSeRechazaALaVista) {
  int vistos = 0;
  for (const TLocale_Numero& l : Locales_Numero()) {
    SCOPED_TRACE(l.nombre);
    // The field takes the separators of the start of the run: a screen opened in this locale.
    Fija_Separadores_Regionales(Separadores_De_Locale(l.local));
    auto* f = Abre_Pantalla_Registrada<TFrmDiferenciaDividendo>(Registra_Pantalla_Diferencia_Dividendo,
                                                                "FrmDiferenciaDividendo");
    std::unique_ptr<QWidget> guarda(f);
    f->show();
    auto* panel = f->findChild<TPanel_Filtro_Control*>();
    ASSERT_NE(panel, nullptr);
    auto* tolerancia = Hijo<TCampo_Numero>(f, "ed_Porcentaje");
    for (const TCaso_Numero& c : Casos_Numero()) {
      SCOPED_TRACE(Nombre_Caso(c));
      Escribe_Caso(tolerancia, c);
      dialogos->mensajes.clear();
      // Starts from the rejection mark, so a number that was never stored cannot pass for an
      // accepted value.
      double valor = kRechazado;
      // The panel is asked directly instead of through the report button, which gives the parsed
      // number itself to compare and avoids printing a report for each case.
      const bool leido = panel->Lee_Tolerancia(valor, QStringLiteral("Diferencia Dividendo"));
      ++vistos;
      // The limits in braces are four decimals, five integer digits and no thousands separators;
      // the expected value also depends on the locale, because the same text can read differently
      // in each.
      const double esperado = Esperado_Numero(c, l.chile, {4, 5, false});
      if (esperado == kRechazado) {
        EXPECT_FALSE(leido) << valor;
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_TRUE(dialogos->Textos()[0].startsWith(
            QString::fromUtf8("¡Valor Ingresado No es válido!\nPorcentaje Tolerancia: ")))
            << dialogos->Textos()[0].toStdString();
        EXPECT_EQ(f->focusWidget(), tolerancia);
      } else {
        EXPECT_TRUE(leido) << dialogos->Textos().join("; ").toStdString();
        EXPECT_DOUBLE_EQ(valor, esperado);
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
      }
    }
  }
  Libera_Separadores_Regionales();
  // Two locales by sixteen cases make 32 readings. Without this count an empty list would let the
  // test pass having checked nothing, and adding a case requires changing it.
  EXPECT_EQ(vistos, 2 * 16);
}

TEST_F(PantallaControles, CasillaDeEmisorAbreLaSeleccionYDejaSeleccion) {
  Ejecuta({"INSERT INTO KX_SYS_ID_TIPO VALUES ('BEST', 'EMI', '2000-01-01 00:00:00.000', NULL)",
           "INSERT INTO KX_SYS_ID_TIPO VALUES ('O''H', 'EMI', '2000-01-01 00:00:00.000', NULL)"});
  Dos_Pagos();
  auto* f = Abre_Pantalla_Registrada<TFrmDiferenciaDividendo>(Registra_Pantalla_Diferencia_Dividendo,
                                                              "FrmDiferenciaDividendo");
  std::unique_ptr<QWidget> guarda(f);
  QStringList ofrecidos;
  // The scripted answer stands for the selection dialog: it keeps what was offered and picks
  // "O'H", whose quote must survive both the storing of the selection and the query that filters
  // by it.
  dialogos->Guion<TPedido_Seleccion_Datos>([&](TPedido_Seleccion_Datos& p) {
    ofrecidos = p.lDisponibles;
    p.lSeleccionados = {"O'H"};
    return int(mrOk);
  });
  Hijo<QCheckBox>(f, "edEmisorCHK")->click();
  EXPECT_EQ(ofrecidos, (QStringList{"BEST", "O'H"}));
  EXPECT_EQ(Hijo<QComboBox>(f, "edEmisor")->currentText(), "SELECCION");
  EXPECT_EQ(Valores_Seleccionados("EMI"), QStringList{"O'H"});
  // Unticking asks nothing and keeps "SELECCION": the run's selection still filters.
  ofrecidos.clear();
  Hijo<QCheckBox>(f, "edEmisorCHK")->click();
  EXPECT_TRUE(ofrecidos.isEmpty());
  EXPECT_EQ(Hijo<QComboBox>(f, "edEmisor")->currentText(), "SELECCION");
  Fechas(f, "01/03/2024", "31/03/2024");
  Hijo<QPushButton>(f, "BTN_Informe")->click();
  ASSERT_EQ(informes.size(), 1);
  // Of the three planted rows only coupon 3 of OH-1 belongs to the chosen issuer.
  EXPECT_EQ(registros, QList<int>{1});
  EXPECT_TRUE(informes[0].contains("OH-1"));
  EXPECT_FALSE(informes[0].contains("MH-1"));
  // The instrument box stores its own kind.
  dialogos->Guion<TPedido_Seleccion_Datos>([&](TPedido_Seleccion_Datos& p) {
    p.lSeleccionados = {"MHE"};
    return int(mrOk);
  });
  Hijo<QCheckBox>(f, "edInstrumentoCHK")->click();
  // The instrument choice is stored under "DIF_DIV" and the issuer's under "EMI", so one box does
  // not overwrite the other's selection.
  EXPECT_EQ(Valores_Seleccionados("DIF_DIV"), QStringList{"MHE"});
  EXPECT_EQ(Hijo<QComboBox>(f, "edInstrumento")->currentText(), "SELECCION");
}

TEST_F(PantallaControles, InformeDeDiferenciasImpreso) {
  Dos_Pagos();
  auto* f = Abre_Pantalla_Registrada<TFrmDiferenciaDividendo>(Registra_Pantalla_Diferencia_Dividendo,
                                                              "FrmDiferenciaDividendo");
  std::unique_ptr<QWidget> guarda(f);
  Fechas(f, "01/03/2024", "31/03/2024");
  // At a tolerance of 25 the differences of 60 and 30 on amounts of 100 both still print, as the
  // totals below need.
  Hijo<QLineEdit>(f, "ed_Porcentaje")->setText("25");
  Prepara_Exporta();
  Hijo<QPushButton>(f, "BTN_Informe")->click();
  ASSERT_EQ(informes.size(), 1) << dialogos->Textos().join("|").toStdString();
  EXPECT_EQ(nombres, QStringList{"Informe de Diferencias"});
  EXPECT_EQ(modos, QList<int>{1});
  const QString& t = informes[0];
  for (const char* s :
       {"EMPRESA DEMO S.A.", "Informe de Diferencias de Cupones", "Porcentaje 25%", "Desde 01/03/2024 Hasta 31/03/2024",
        "MUTUOS HIPOTECARIOS", "BONOS", "Cartera: CUI - CARTERA CUENTA UNICA DE INVERSION",
        "TOTAL INTRUMENTO :", "TOTAL CARTERA :", "TOTAL EMISOR :", "Página : 1", "05/03/2024", "DIFERENCIA", "(PESOS)"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // Coupon 1 differs by 60 UF, coupon 2 by 30: the issuer BEST totals 90 UF and 3,330,000 pesos,
  // each MC figure with its currency.
  EXPECT_TRUE(t.contains(QRegularExpression("TOTAL EMISOR :\\s+90.00\\s+3,330,000.00 CLP"))) << t.toStdString();
  // The second issuer has one row, so its total is that row's 30 and 1,110,000; a total not reset
  // between issuers would show 120 instead.
  EXPECT_TRUE(t.contains(QRegularExpression("TOTAL EMISOR :\\s+30.00\\s+1,110,000.00 CLP"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QRegularExpression("60.00\\s+2,220,000.00 CLP"))) << t.toStdString();
  // The export holds the report's rows, the amounts as numbers, each MC amount with its currency.
  ASSERT_FALSE(libro.isEmpty());
  const QString filas = Lee_Libro(libro).join('\n');
  // The figures after the dates are the 100 due, the 40 paid and the 60 between them, then
  // 2,220,000 and 1,480,000 pesos. The "int" prefix proves numeric cells, as amounts written as
  // text would read "str".
  EXPECT_TRUE(
      filas.contains("str:MH-1|int:1|datetime:2024-03-01 00:00:00|datetime:2024-03-05 00:00:00|int:100|int:40|"
                     "int:60|int:2220000|str:CLP|int:1480000|str:CLP"))
      << filas.toStdString();
  EXPECT_TRUE(filas.contains("str:OH-1|int:3")) << filas.toStdString();
}

TEST_F(PantallaControles, CuponesLagunasImpresoConSuBarra) {
  // Instalments 1 and 3 collected, 2 not: one gap.
  TFila_Egring a;
  Cobrada(a, TFecha::Desde(2024, 3, 2));
  a.iCupon = 2;
  a.dFecha_Mov = TFecha::Desde(2024, 4, 1);
  // Planted without being collected, which makes coupon 2 the gap between its two neighbours.
  Planta(a);
  a.iCupon = 3;
  a.dFecha_Mov = TFecha::Desde(2024, 5, 1);
  Cobrada(a, TFecha::Desde(2024, 5, 3));
  auto* f = Abre_Pantalla_Registrada<TFrmCuponesLagunas>(Registra_Pantalla_Cupones_Lagunas, "FrmCuponesLagunas");
  std::unique_ptr<QWidget> guarda(f);
  EXPECT_EQ(f->windowTitle(), "Informe Cupones Lagunas");
  // The tolerance belongs to the differences screen alone; here the field must not exist at all.
  EXPECT_EQ(f->findChild<QLineEdit*>("ed_Porcentaje"), nullptr);
  Fechas(f, "01/01/2024", "31/12/2024");
  Hijo<QLineEdit>(f, "edSerie")->setText("   ");  // blanks count as empty here
  Hijo<QCheckBox>(f, "edSerieCHK")->setChecked(true);
  Prepara_Exporta();
  Hijo<QPushButton>(f, "BTN_Informe")->click();
  EXPECT_EQ(Hijo<QLineEdit>(f, "edSerie")->text(), "TODOS");
  ASSERT_EQ(informes.size(), 1) << dialogos->Textos().join("|").toStdString();
  EXPECT_EQ(nombres, QStringList{"Informe Laguna de Cupones"});
  EXPECT_EQ(modos, QList<int>{2});
  // One record for three planted instalments: the collected ones appear only as the neighbours of
  // the gap, not as rows.
  EXPECT_EQ(registros, QList<int>{1});
  const QString& t = informes[0];
  for (const char* s : {"Informe Cupones Laguna", "Cartera: CUI - CARTERA CUENTA UNICA DE INVERSION",
                        "MUTUOS HIPOTECARIOS", "TOTAL CARTERA :", "TOTAL INTRUMENTO :", "TOTAL EMISOR :", "ANTERIOR",
                        "SIGUIENTE", "01/04/2024", "02/03/2024", "03/05/2024"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  EXPECT_TRUE(t.contains(QRegularExpression("TOTAL EMISOR :\\s+100.00\\s+3,700,000.00"))) << t.toStdString();
  // The bar has to be back at zero once the report is done.
  EXPECT_EQ(Hijo<QProgressBar>(f, "ProgressBar1")->value(), 0);
  // The debtor columns reach the export, though the report does not print them.
  ASSERT_FALSE(libro.isEmpty());
  const QString filas = Lee_Libro(libro).join('\n');
  // The row reads as coupon 2 due on 1 April with 100 and 3,700,000, then coupon 1 collected on 2
  // March before it and coupon 3 collected on 3 May after it.
  EXPECT_TRUE(
      filas.contains("str:MH-1|int:2|datetime:2024-04-01 00:00:00|int:100|int:3700000|int:1|"
                     "datetime:2024-03-02 00:00:00|int:3|datetime:2024-05-03 00:00:00"))
      << filas.toStdString();
  EXPECT_TRUE(filas.contains("Nombre_Cliente")) << filas.toStdString();
}

}  // namespace
