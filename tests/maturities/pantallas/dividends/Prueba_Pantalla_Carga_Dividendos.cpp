// The screen "Carga Automatica de Dividendos", headless, found by its component names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <functional>

#include "Abre_Archivo.h"
#include "Archivo_Estructura.h"
#include "DM_Ayuda_Identidades.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Frm_CargaDividendos.h"
#include "Frm_InformeResumenDividendos.h"
#include "Pantallas_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Reporte.h"
#include "Vencimientos_Prueba.h"
#include "Visor_Reporte.h"

namespace {

// A fixed-width line of coupon 1 of the issuer EMI1.
QString Fija(const QString& sReferencia, const QString& sFecha = "20250214") {
  // The widths are 10 + 30 + 3 + 8 + 16 = 67 characters, with no separators. The amount is eleven
  // whole digits and five decimals: "00000000010" + "50000" is the 10.5 that the payment checks
  // expect. leftJustified pads but does not cut, so a reference of more than 30 characters would
  // shift all that follows it.
  return QStringLiteral("EMI1").leftJustified(10) + sReferencia.leftJustified(30) + "001" + sFecha +
         QStringLiteral("10").rightJustified(11, '0') + "50000";
}

// One entry per preview opened, filled by the al_modal handler in SetUp. A field whose report
// element or query is absent keeps its default, so the error report and the summary can share this
// type.
struct TInforme {
  QString sTitulo, sReferencia;  // the report's name and its QRLabel3
  QStringList errores;           // Error | Nemotecnico
  int iModo = 0;                 // the preview's export mode
  QString sLeidos, sCargados;    // QRLabel5 and QRLabel6
  QStringList resumen;           // the summary query: currency | UM | MC
  QString sPdf;                  // its pages as text, when the test asks for them
};

// Which buttons are enabled, in the order of the button row.
struct TEstado {
  // The order matters: Estado() and the three constants below fill the members by position.
  // Archivo stands for the file name edit, the rest for push buttons.
  bool Archivo, Leer, Cancelar, Grabar, Errores, Resumen;
  bool operator==(const TEstado&) const = default;
};
// gtest uses this when a comparison fails and prints six digits in member order: kLeido shows as
// 110111, kLeyendo as 001000.
std::ostream& operator<<(std::ostream& o, const TEstado& e) {
  return o << e.Archivo << e.Leer << e.Cancelar << e.Grabar << e.Errores << e.Resumen;
}
// The state of a newly opened screen, and also of one whose read was cancelled.
const TEstado kInicial{true, true, false, false, false, false};
const TEstado kLeyendo{false, false, true, false, false, false};
// The state after a finished read, with or without line errors, and after a save, whether it
// succeeded or failed.
const TEstado kLeido{true, true, false, true, true, true};

// SetUp plants the data and answers the dialogs, Abre() creates the screen, Escribe_Archivo() and
// Lee() drive a read, and the tests then compare Estado(), Mensajes(), Pagos() and informes.
// Abre() has to come before Hijo(), Lee() and Estado(), which work on the open screen.
class PantallaCargaDividendos : public TPruebaCalculo {
 protected:
  void SetUp() override {
    TPruebaCalculo::SetUp();
    // A fatal failure in the base SetUp ends just that function; without this return the planting
    // would go on over a half-built base.
    if (HasFatalFailure()) return;
    // Three purchases of BONO-A, each with an unpaid "VCTO" row of coupon 1.
    for (const QString folio : {"501", "502", "503"}) {
      // The three holdings differ in their folio alone, so a single file line for BONO-A has three
      // candidate rows to pay.
      TTenencia_Prueba t;
      t.sFolio = folio;
      Planta(t);
      Planta_Fila("V" + folio, F(2025, 2, 14), {}, 10, 0, 1, folio);
    }
    const QString vig = F(2020, 1, 1);
    // The instrument tables are emptied and refilled with BONO-A alone: a descriptor of two
    // coupons and its two development rows. They share the key EMI1, BONO, A and the date vig, so
    // a change to one has to be made in all three.
    Ejecuta({"UPDATE KX_TRA_OMD SET Folio_Preimpreso = 'P' || CAST(Folio_Interno AS INT)",
             "DELETE FROM KX_FIN_DESCRIPTOR", "DELETE FROM KX_FIN_DESARR",
             "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
             "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR, NRO_CUPONES, TIPO_AMORTIZAC) VALUES ('EMI1', 'BONO', 'A', '" +
                 vig + "', 5, 'UF', 'F', 'TPAR', 2, 'B')",
             "INSERT INTO KX_FIN_DESARR VALUES ('EMI1', 'BONO', 'A', '" + vig + "', 1, 5, 50, 50)",
             "INSERT INTO KX_FIN_DESARR VALUES ('EMI1', 'BONO', 'A', '" + vig + "', 2, 5, 50, 0)"});
    sArchivo = Carpeta() + "/dividendos.txt";
    dmAyuda_Identidades = &identidades;
    // The error report, when it opens: its name, reference heading and rows.
    dialogos->al_modal = [this](QDialog* d) {
      // A dialog that is not a report preview is answered with mrCancel and leaves no entry in
      // informes.
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      if (!frm) return int(mrCancel);
      TInforme i;
      i.sTitulo = frm->Nombre_Reporte();
      if (TReporte* r = frm->Report())
        if (TElemento* e = r->Busca_Elemento("QRLabel3")) i.sReferencia = e->Cadena;
      i.iModo = frm->Table_Qry;
      if (TReporte* r = frm->Report()) {
        if (TElemento* e = r->Busca_Elemento("QRLabel5")) i.sLeidos = e->Cadena;
        if (TElemento* e = r->Busca_Elemento("QRLabel6")) i.sCargados = e->Cadena;
      }
      // QString::number keeps six significant digits by default, so 1733302 would become
      // 1.7333e+06. Expected rows are therefore built with the same function or use short figures.
      if (TQuery* q = frm->Qry_excel)
        for (q->First(); !q->Eof(); q->Next())
          i.resumen << q->FieldByName("Moneda_Instrum").AsString() + " | " +
                           QString::number(q->FieldByName("Monto_Pagado_UM").AsFloat()) + " | " +
                           QString::number(q->FieldByName("Monto_Pagado_MC").AsFloat());
      TTablaMemoria& t = *frm->Table_Excel;
      for (t.First(); !t.Eof(); t.Next())
        i.errores << t.FieldByName("Error").AsString() + " | " + t.FieldByName("Nemotecnico").AsString();
      if (bPdf) i.sPdf = Texto_Pdf(frm);
      informes << i;
      return int(mrOk);
    };
  }
  void TearDown() override {
    // The screen goes first, while the identities module and the base fixture's data still exist.
    // The global pointer is cleared next because it points to a member that dies with the fixture.
    pantalla.reset();
    dmAyuda_Identidades = nullptr;
    TPruebaCalculo::TearDown();
  }
  TFrmCargaDividendos* Abre() {
    // The argument is evaluated before reset() deletes the old screen, so on a second call both
    // exist for a moment. Tests with several cases call this once per case to start from a fresh
    // screen.
    pantalla.reset(
        Abre_Pantalla_Registrada<TFrmCargaDividendos>(Registra_Pantalla_Carga_Dividendos, "FrmCargaDividendos"));
    return pantalla.get();
  }
  template <class T>
  T* Hijo(const char* nombre) {
    T* w = pantalla->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  void Escribe_Archivo(const QStringList& lineas) { Escribe_Lineas(sArchivo, lineas); }
  // The load type and the file name are set before the button is pressed. click() runs the handler
  // before it returns, so messages, reports and rows can be checked right after this call.
  void Lee(const char* sCarga = "RG_CargaPor_Nemotecnico") {
    Hijo<QRadioButton>(sCarga)->click();
    Hijo<QLineEdit>("FilenameEdit1")->setText(sArchivo);
    Hijo<QPushButton>("Btn_Leer")->click();
  }
  TEstado Estado() {
    // isEnabled() is also false when a parent widget is disabled, so this is the state a user
    // would meet.
    return {Hijo<QLineEdit>("FilenameEdit1")->isEnabled(),  Hijo<QPushButton>("Btn_Leer")->isEnabled(),
            Hijo<QPushButton>("Btn_Cancelar")->isEnabled(), Hijo<QPushButton>("BTN_Grabar")->isEnabled(),
            Hijo<QPushButton>("BTN_Imprimir")->isEnabled(), Hijo<QPushButton>("Btn_ImpResumen")->isEnabled()};
  }
  // folio_omd|payment date|UM paid of every "VCTO" row of company 001.
  QStringList Pagos() {
    // The inner query sorts by folio and the rows are joined with ';' for the split. An unpaid row
    // reads "503|NULL|0.0", a paid one "503|2025-02-14|10.5". A row moved to another company drops
    // out of the list.
    return Valor(
               "SELECT group_concat(x, ';') FROM (SELECT CAST(FOLIO_INTERNO_OMD AS INT) || '|' || "
               "COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || MONTO_UM_PAGADO AS x FROM KX_TES_EGRING "
               "WHERE EMPRESA = '001' AND TRANSACCION = 'VCTO' ORDER BY FOLIO_INTERNO_OMD)")
        .split(';');
  }

  // The preview printed to PDF and read back by pdftotext.
  QString Texto_Pdf(TFrmRPreview* frm) {
    frm->show();
    QApplication::processEvents();
    const QString pdf = QDir(Carpeta()).filePath("informe.pdf");
    frm->frxPreview1->Reporte().Exporta_PDF(pdf);
    frm->close();
    QProcess p;
    // "-layout" keeps a printed row on one text line, which the per-currency patterns of the
    // summary test need; "-" sends the text to standard output. If the program cannot start, the
    // text is empty and the contains() checks fail.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  TdmAyuda_Identidades identidades;
  std::unique_ptr<TFrmCargaDividendos> pantalla;
  // Grows with each preview; tests clear it before a step whose reports they count from zero.
  QList<TInforme> informes;
  bool bPdf = false;
  QString sArchivo;
};

TEST_F(PantallaCargaDividendos, ComponentesYEstadoInicial) {
  TFrmCargaDividendos* f = Abre();
  EXPECT_EQ(f->objectName(), "FrmCargaDividendos");
  EXPECT_EQ(f->windowTitle(), "Carga Automatica de Dividendos");
  EXPECT_EQ(Hijo<QGroupBox>("RG_CargaPor")->title(), "Carga Por :");
  EXPECT_TRUE(Hijo<QRadioButton>("RG_CargaPor_Nemotecnico")->isChecked());
  EXPECT_EQ(Hijo<QRadioButton>("RG_CargaPor_Codigo_Externo")->text(), "Codigo Externo");
  EXPECT_EQ(Hijo<QRadioButton>("RG_CargaPor_Folio_Item")->text(), "Folio - Item");
  EXPECT_EQ(Hijo<QCheckBox>("Chk_SoloStock")->text(), "Solo con Stock");
  EXPECT_EQ(Hijo<QLabel>("Lbl_Reg")->text(), "Registro : ");
  struct Caso {
    const char *nombre, *texto;
  };
  // text() returns the ampersand too, so these checks also pin the keyboard shortcuts.
  for (const Caso& c :
       {Caso{"Btn_Leer", "Leer"}, Caso{"Btn_Cancelar", "&Cancelar"}, Caso{"BTN_Grabar", "Grabar"},
        Caso{"BTN_Imprimir", "&Errores"}, Caso{"Btn_ImpResumen", "&Resumen"}, Caso{"BTN_Salir", "&Salir"}})
    EXPECT_EQ(Hijo<QPushButton>(c.nombre)->text(), c.texto) << c.nombre;
  EXPECT_EQ(Estado(), kInicial);
  // The file is chosen through the dialog seam; a cancelled choice keeps the name.
  dialogos->archivos << sArchivo;
  Hijo<QToolButton>("BtnArchivo")->click();
  // The first click used up the one queued name, so this one acts as a cancelled dialog. Both
  // still count as requests.
  Hijo<QToolButton>("BtnArchivo")->click();
  EXPECT_EQ(f->FilenameEdit1->text(), sArchivo);
  EXPECT_EQ(dialogos->pedidos_archivo.size(), 2);
}

TEST_F(PantallaCargaDividendos, RegistrosYaPagadosSegunDivimpagos) {
  // False has to come first, as the row inserted for the second pass stays in the table.
  for (const bool bImplica : {false, true}) {
    if (bImplica) {
      Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'DIVIMPAGOS')");
      Carga_Tran_Implic_Mem();
    }
    Abre();
    EXPECT_EQ(Hijo<QCheckBox>("Chk_RegExistentes")->isChecked(), bImplica);
    EXPECT_EQ(Hijo<QCheckBox>("Chk_RegExistentes")->text(), "Chequea Reg. Ya Pagados");
  }
}

TEST_F(PantallaCargaDividendos, LeerYGrabarEscribenLosPagos) {
  Escribe_Archivo({Fija("BONO-A"), "", Fija("BONO-A", "18991230")});
  TFrmCargaDividendos* f = Abre();
  Lee();
  EXPECT_EQ(Mensajes(), QStringList{"Lectura Finalizada"});
  EXPECT_EQ(Estado(), kLeido);
  EXPECT_EQ(f->Lbl_Reg->text(), "Registros Leidos : 2");
  // The counter includes the blank line, 3 in all, while the label shows 2.
  EXPECT_EQ(f->Carga.Reg_Leidos(), 3);
  EXPECT_TRUE(informes.isEmpty());
  EXPECT_EQ(Pagos(), (QStringList{"501|NULL|0.0", "502|NULL|0.0", "503|NULL|0.0"}));
  // The read writes nothing; a read of one paying line and its save do.
  Escribe_Archivo({Fija("BONO-A")});
  Lee();
  // Mensajes() hands over the messages so far and empties its list; without this call the check
  // after the save would also see "Lectura Finalizada".
  Mensajes();
  Hijo<QPushButton>("BTN_Grabar")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
  // One line pays one row although three match: 503, the highest folio, takes the line's date and
  // 10.5.
  EXPECT_EQ(Pagos(), (QStringList{"501|NULL|0.0", "502|NULL|0.0", "503|2025-02-14|10.5"}));
  EXPECT_EQ(f->Lbl_Reg->text(), "Registros Grabados : 1");
  EXPECT_EQ(Estado(), kLeido);
  EXPECT_TRUE(informes.isEmpty());
}

TEST_F(PantallaCargaDividendos, CancelarDuranteLaLectura) {
  Escribe_Archivo({Fija("BONO-A"), Fija("BONO-A"), Fija("BONO-A")});
  TFrmCargaDividendos* f = Abre();
  // The screen's message loop, watched: the buttons while reading, and "&Cancelar" pressed on
  // the second line as the user would.
  QList<TEstado> durante;
  // This must be a copy: through a reference, the replacement below would end up calling itself.
  const std::function<void()> bucle = f->Carga.Procesa_Eventos;
  f->Carga.Procesa_Eventos = [&] {
    bucle();
    durante << Estado();
    // The size is tested after the append, so the click falls in the second call. The third line
    // is never reached, hence two entries in durante.
    if (durante.size() == 2) Hijo<QPushButton>("Btn_Cancelar")->click();
  };
  Lee();
  EXPECT_EQ(durante, (QList<TEstado>{kLeyendo, kLeyendo}));
  EXPECT_EQ(Mensajes(), QStringList{"Lectura Cancelada"});
  EXPECT_EQ(Estado(), kInicial);
  // The line being handled when the button was pressed still counts as loaded, yet saving stays
  // disabled.
  EXPECT_EQ(f->Carga.Reg_Cargados(), 2);
  EXPECT_TRUE(Hijo<QPushButton>("BTN_Salir")->isEnabled());
}

TEST_F(PantallaCargaDividendos, LecturaConErroresAbreElInforme) {
  struct Caso {
    const char* carga;
    QString linea, referencia, error;
  };
  // The first two cases are fixed-width lines, the third is separated by semicolons. With external
  // codes the message names the issuer EMI1, not the reference EXT-1.
  const Caso casos[] = {
      {"RG_CargaPor_Nemotecnico", Fija("NOHAY"), "Nemotécnico", "No Existe Nemotecnico : NOHAY Línea  : 1"},
      {"RG_CargaPor_Codigo_Externo", Fija("EXT-1"), "Codigo Externo", "No Existe Emisor : EMI1 Línea  : 1"},
      {"RG_CargaPor_Folio_Item", "EMI1;999-1;1;14/02/2025;10.5", "Folio OMD",
       "No Existe OMD Vigente, para Folio : 999-1 Línea  : 1"},
  };
  bPdf = true;
  for (const Caso& c : casos) {
    informes.clear();
    Escribe_Archivo({c.linea});
    Abre();
    Lee(c.carga);
    EXPECT_EQ(Mensajes(), QStringList{"Lectura Finalizada"}) << c.carga;
    ASSERT_EQ(informes.size(), 1) << c.carga;
    EXPECT_EQ(informes[0].sTitulo, "ERRORES EN PROCESO CARGA AUTOMATICA DE DIVIDENDOS");
    EXPECT_EQ(informes[0].sReferencia, c.referencia) << c.carga;
    EXPECT_TRUE(informes[0].sPdf.contains(c.referencia)) << informes[0].sPdf.toStdString();
    // section() keeps the part before " Línea", such as "No Existe Nemotecnico : NOHAY"; the full
    // message with its line number is compared on the table row below.
    EXPECT_TRUE(informes[0].sPdf.contains(c.error.section(" Línea", 0, 0))) << informes[0].sPdf.toStdString();
    ASSERT_EQ(informes[0].errores.size(), 1) << c.carga;
    EXPECT_TRUE(informes[0].errores[0].startsWith(c.error + " | ")) << informes[0].errores[0].toStdString();
    EXPECT_EQ(Estado(), kLeido) << c.carga;
    // "&Errores" opens it again.
    Hijo<QPushButton>("BTN_Imprimir")->click();
    // informes was not cleared since the read, so the second entry is the one this button opened.
    EXPECT_EQ(informes.size(), 2) << c.carga;
  }
}

TEST_F(PantallaCargaDividendos, GrabarConErroresOFallido) {
  struct Caso {
    const char* nombre;
    QStringList antes, despues;
    int iInformes;
    QStringList pagos;
  };
  const Caso casos[] = {
      // A database error rolls back; the buttons are enabled again.
      {"error SQL",
       {"CREATE TRIGGER falla BEFORE UPDATE ON KX_TES_EGRING BEGIN SELECT RAISE(ABORT, 'falla'); END"},
       {"DROP TRIGGER falla"},
       0,
       {"501|NULL|0.0", "502|NULL|0.0", "503|NULL|0.0"}},
      // Another company's holding reads and fails in the save; the report opens afterwards.
      {"otra empresa",
       {"UPDATE KX_TRA_OMD SET Empresa = '002' WHERE Folio_Interno = 503",
        "UPDATE KX_TRA_OMD_DET_RF SET Empresa = '002' WHERE Folio_Interno = 503",
        "UPDATE KX_TES_EGRING SET EMPRESA = '002' WHERE FOLIO_INTERNO_OMD = 503"},
       {},
       1,
       {"501|NULL|0.0", "502|NULL|0.0"}},
  };
  Escribe_Archivo({Fija("BONO-A")});
  for (const Caso& c : casos) {
    informes.clear();
    // The database is altered before the read. The trigger does not disturb it, as it fires on
    // updates and the read writes none.
    Ejecuta(c.antes);
    Abre();
    Lee();
    EXPECT_EQ(Mensajes(), QStringList{"Lectura Finalizada"}) << c.nombre;
    Hijo<QPushButton>("BTN_Grabar")->click();
    Mensajes();
    EXPECT_EQ(informes.size(), c.iInformes) << c.nombre;
    EXPECT_EQ(Estado(), kLeido) << c.nombre;
    EXPECT_EQ(Pagos(), c.pagos) << c.nombre;
    // The trigger has to go before the next case, whose own preparation updates KX_TES_EGRING and
    // would be aborted by it.
    if (!c.despues.isEmpty()) Ejecuta(c.despues);
  }
  // These are the reports of the last case, since informes is cleared at the start of each pass;
  // reordering the cases would break this check.
  ASSERT_EQ(informes.size(), 1);
  EXPECT_TRUE(informes[0].errores[0].startsWith("No existe registro en Tesoreria para,  Folio :503"));
}

TEST_F(PantallaCargaDividendos, ResumenPorMoneda) {
  // A blank line and an unknown code count as read, not as loaded.
  Escribe_Archivo({Fija("BONO-A"), "", Fija("NOHAY"), Fija("BONO-A", "18991230")});
  TFrmCargaDividendos* f = Abre();
  Lee();
  ASSERT_EQ(informes.size(), 1);  // the error report
  informes.clear();
  Hijo<QPushButton>("Btn_ImpResumen")->click();
  ASSERT_EQ(informes.size(), 1);
  EXPECT_EQ(informes[0].sTitulo, "RESUMEN DE DIVIDENDOS");
  EXPECT_EQ(informes[0].iModo, 2);
  EXPECT_EQ(informes[0].sLeidos, "4");
  EXPECT_EQ(informes[0].sCargados, "2");
  // The converted amount is taken from the screen itself, so the check that it is above zero keeps
  // the comparison below from passing on an empty conversion.
  const double fMC = f->Carga.Dividendos()[0].Monto_Pagado_MC;
  EXPECT_GT(fMC, 0);
  // Two lines were loaded but the sum is 10.5, not 21: the line dated 18991230 adds nothing.
  EXPECT_EQ(informes[0].resumen, QStringList{"UF | 10.5 | " + QString::number(fMC)});

  // Several currencies: one line each, in currency order; the summary can be shown again.
  QList<TFila_Dividendo> filas(3);
  // The currencies are deliberately out of order and UF comes twice: the expected sums are 1 + 2 =
  // 3 and 100 + 200 = 300, with "$$" sorted before "UF".
  filas[0].Moneda_Instrum = "UF", filas[0].Monto_Pagado_UM = 1, filas[0].Monto_Pagado_MC = 100;
  filas[1].Moneda_Instrum = "$$", filas[1].Monto_Pagado_UM = 5, filas[1].Monto_Pagado_MC = 5;
  filas[2].Moneda_Instrum = "UF", filas[2].Monto_Pagado_UM = 2, filas[2].Monto_Pagado_MC = 200;
  bPdf = true;
  // The second pass must give the same figures; rows left over from the first would double them to
  // 6 and 600.
  for (int i = 0; i < 2; ++i) {
    informes.clear();
    TFrmInformeResumenDividendos resumen;
    resumen.Muestra(filas, 3, 3);
    ASSERT_EQ(informes.size(), 1);
    EXPECT_EQ(informes[0].resumen, (QStringList{"$$ | 5 | 5", "UF | 3 | 300"}));
    // Printed: the title and one line per currency with its sums.
    const QString& texto = informes[0].sPdf;
    EXPECT_TRUE(texto.contains("RESUMEN DE DIVIDENDOS")) << texto.toStdString();
    const QStringList lineas = texto.split('\n');
    // The currency is escaped because "$" is an anchor in a regular expression, and "$$" would
    // otherwise not match its own text.
    for (const QString& moneda : {QStringLiteral("$$"), QStringLiteral("UF")})
      EXPECT_EQ(lineas.filter(QRegularExpression("^\\s*" + QRegularExpression::escape(moneda) + "\\s")).size(), 1)
          << moneda.toStdString() << "\n"
          << texto.toStdString();
    EXPECT_EQ(lineas.filter(QRegularExpression("^\\s*UF\\s.*3[.,]00.*300[.,]00")).size(), 1) << texto.toStdString();
  }
  EXPECT_TRUE(Mensajes().contains("Lectura Finalizada"));
}

TEST_F(PantallaCargaDividendos, EstructuraDelFormatoElegido) {
  QStringList abiertos;
  // Records the path in place of opening the file. The function refers to the local list abiertos,
  // so it is removed again at the end of the test.
  Plataforma::Establece_Abre_Archivo([&](const QString& archivo, bool) {
    abiertos << archivo;
    return true;
  });
  Abre();
  struct Caso {
    const char *carga, *extension;
    TCarga_Por formato;
  };
  for (const Caso& c : {Caso{"RG_CargaPor_Codigo_Externo", ".txt", TCarga_Por::Codigo_Externo},
                        Caso{"RG_CargaPor_Folio_Item", ".csv", TCarga_Por::Folio_Item}}) {
    const QString ruta = Carpeta() + "/muestra" + c.extension;
    dialogos->archivos << ruta;
    Hijo<QRadioButton>(c.carga)->click();
    Hijo<QPushButton>("BtnTXT")->click();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.carga;
    // The file is opened without text mode, so line ends are compared byte by byte. The expected
    // content comes from the same generator, which makes this a check that the chosen format
    // reaches it.
    EXPECT_EQ(f.readAll(), Bytes_Archivo_Estructura(Lineas_Estructura_Dividendos(c.formato, QLatin1Char(';'))));
    EXPECT_EQ(abiertos.last(), ruta);
  }
  Plataforma::Establece_Abre_Archivo({});
  EXPECT_EQ(Mensajes(), (QStringList{"El Archivo se Genero exitosamente", "El Archivo se Genero exitosamente"}));
}

}  // namespace
