// The remittance screens, headless, found by their component names: the load with its error
// list and summary (read back from their PDF pages), the annulment, and the two workbooks (read
// back with openpyxl).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "Abre_Archivo.h"
#include "Anulacion.h"
#include "Busqueda.h"
#include "DM_Global_Var.h"
#include "Frm_AnulacionRemesas.h"
#include "Frm_Carga_Remesas.h"
#include "Frm_InformeRemesasDet.h"
#include "Frm_InformeRemesasRes.h"
#include "Pantallas_Prueba.h"
#include "RPreview.h"
#include "Visor_Reporte.h"
#include "logica/Remesas_Prueba.h"

namespace {

// Twelve fields in six pairs, a peso amount and its smaller counterpart. The third pair is the
// insurance: 52245 here is subtracted from the remittance, whereas the 72224 that comes with a
// dividend below is added.
const QString kSolo_Seguro = "0;0;0;0;52245;1.5693;0;0;0;0;0;0";
// The first four pairs are interest, dividend, insurance and commission; the commission of 6658 is
// subtracted in the totals checked below.
const QString kCon_Dividendo = "3915;0.1176;1733302;52.0637;72224;2.1694;6658;0.2;0;0;0;0";

struct TVista {
  QString sNombre, sTexto;  // the report's name and its pages as text
};

// SetUp answers the dialogs for all the screens, so a test can press a button and then read
// vistas, Mensajes() or a written workbook. Loads go either through the screen, with
// Pantalla_Carga() and then Carga_Pantalla(), or straight through the inherited Carga() when the
// load itself is not under test.
class PantallasRemesas : public TPruebaRemesas {
 protected:
  void SetUp() override {
    TPruebaRemesas::SetUp();
    if (HasFatalFailure()) return;
    // Claims success without opening anything, so no outside program starts when a screen has
    // written its file.
    Plataforma::Establece_Abre_Archivo([](const QString&, bool) { return true; });
    // Each preview: its report's name and its pages through pdftotext.
    dialogos->al_modal = [this](QDialog* d) {
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      if (!frm) return int(mrCancel);
      // Numbered by the views held so far: vista0.pdf, vista1.pdf. After vistas.clear() the
      // numbers start again and the old pages are overwritten, their text having been read
      // already.
      const QString pdf = QDir(Carpeta()).filePath(QString("vista%1.pdf").arg(vistas.size()));
      frm->frxPreview1->Reporte().Exporta_PDF(pdf);
      QProcess p;
      p.start("pdftotext", {"-layout", pdf, "-"});
      p.waitForFinished(30000);
      vistas << TVista{frm->Report() ? frm->Report()->Nombre : QString(), QString::fromUtf8(p.readAllStandardOutput())};
      return int(mrOk);
    };
    // Annulling asks for a reason; this answers with the code ERR so that the annulment can go on.
    dialogos->Guion<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
      p.sCodigo_Motivo = "ERR";
      return mrOk;
    });
  }
  void TearDown() override {
    // The screens are destroyed before the base fixture takes down what they work on.
    carga_.reset();
    anulacion_.reset();
    Plataforma::Establece_Abre_Archivo({});
    TPruebaRemesas::TearDown();
  }
  TFrm_Carga_Remesas* Pantalla_Carga() {
    carga_.reset(Abre_Pantalla_Registrada<TFrm_Carga_Remesas>(Registra_Pantallas_Remesas, "Frm_Carga_Remesas"));
    // The coupon loader is the fixture's own, so the screen works with the same one as the
    // calculation object calculo.
    carga_->Carga.Carga_Cupones = calculo.Carga_Cupones;
    return carga_.get();
  }
  template <class T>
  static T* Hijo(QWidget* w, const char* nombre) {
    T* h = w->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(h, nullptr) << nombre;
    return h;
  }
  // Needs Pantalla_Carga() first, as it works on carga_. The load has ended when this returns, and
  // its previews are already in vistas.
  void Carga_Pantalla(const QStringList& lineas) {
    Escribe(lineas);
    Hijo<QLineEdit>(carga_.get(), "FilenameEdit1")->setText(archivo);
    Hijo<QPushButton>(carga_.get(), "Btn_Carga")->click();
  }
  void Elige(const QString& sFolio, const QString& sEmpresa = "001") {
    // The values are captured by copy because the script runs later, when a search opens, and it
    // stays in place for further searches. Folio numbers repeat between companies, so the row must
    // match both; if none does, the current row is left as it was.
    dialogos->Guion<TBusqueda>([sFolio, sEmpresa](TBusqueda& b) {
      for (int i = 0; i < b.RecordCount(); ++i)
        if (b.Valor(i, b.Indice_Campo("Folio_Interno")).toString() == sFolio &&
            b.Valor(i, b.Indice_Campo("EMPRESA")).toString().trimmed() == sEmpresa)
          b.Fila_Actual(i);
      return mrOk;
    });
  }
  // Every cell of the workbook's first sheet, row by row: [value, type].
  static QJsonArray Lee_Libro(const QString& archivo) {
    // Looks in /usr/bin first and falls back to whichever python3 the search path offers.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    QProcess p;
    // Dates are turned into ISO text because json cannot write them. The type that openpyxl gives
    // each cell travels with its value, so tests can tell a number from text that looks like one.
    p.start(python.isEmpty() ? QString("python3") : python,
            {"-c",
             "import json,sys,openpyxl\n"
             "h=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
             "print(json.dumps([[[c.value if not hasattr(c.value,'isoformat') else c.value.isoformat(), c.data_type] "
             "for c in f] for f in h.iter_rows()]))",
             archivo});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Output that is not valid JSON gives an empty array, so the row count checks of the callers
    // fail instead of reading stray data.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  }
  // The data rows below the row whose first cell is the label.
  static QList<QJsonArray> Filas_Bajo(const QJsonArray& hoja, const QString& sEtiqueta) {
    QList<QJsonArray> filas;
    bool debajo = false;
    for (const QJsonValue& f : hoja) {
      const QJsonArray fila = f.toArray();
      // Tested before the flag is set below, so the label's own row is not collected. Rows with an
      // empty first cell are skipped.
      if (debajo && !fila.isEmpty() && !fila[0].toArray()[0].isNull()) filas << fila;
      if (!fila.isEmpty() && fila[0].toArray()[0].toString() == sEtiqueta) debajo = true;
    }
    return filas;
  }
  // The sheet as text; the workbook's title cell has "_" for blanks.
  static QString Todo(const QJsonArray& hoja) {
    // The replacement touches the whole sheet, labels such as "numero_recaudacion" included, so
    // this text serves for titles; Filas_Bajo works on the untouched cells.
    return QString::fromUtf8(QJsonDocument(hoja).toJson(QJsonDocument::Compact)).replace('_', ' ');
  }

  std::unique_ptr<TFrm_Carga_Remesas> carga_;
  std::unique_ptr<TFrm_AnulacionRemesas> anulacion_;
  QList<TVista> vistas;
};

TEST_F(PantallasRemesas, CargaConSusBotonesPanelesYCierreRechazadoMientrasCarga) {
  TFrm_Carga_Remesas* f = Pantalla_Carga();
  EXPECT_EQ(f->windowTitle(), "Carga de Remesas");
  const std::pair<const char*, const char*> botones[] = {{"BtnTXT", "&Estructura"},
                                                         {"Btn_Carga", "&Cargar"},
                                                         {"BTN_Errores", "&Errores"},
                                                         {"Btn_Resumen", "&Resumen Carga"},
                                                         {"BTN_Salir", "&Salir"}};
  for (const auto& [nombre, texto] : botones) EXPECT_EQ(Hijo<QPushButton>(f, nombre)->text(), texto) << nombre;
  EXPECT_EQ(Hijo<QPushButton>(f, "BtnTXT")->toolTip(), "Estructura de Archivo");
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Errores")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>(f, "Btn_Resumen")->isEnabled());
  EXPECT_EQ(Hijo<QLabel>(f, "Panel0")->text(), "Registros Leidos : ");
  EXPECT_EQ(Hijo<QLabel>(f, "Panel1")->text(), "Tiempo");
  EXPECT_EQ(Hijo<QLabel>(f, "Panel0")->width(), 350);
  auto* timer = Hijo<QTimer>(f, "Timer1");
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);

  // "&Estructura": the sample file, its last line without a line break.
  const QString muestra = Carpeta() + "/Estructura Carga Remesas.csv";
  dialogos->archivos = {muestra};
  Hijo<QPushButton>(f, "BtnTXT")->click();
  EXPECT_EQ(dialogos->pedidos_archivo.value(0), "Estructura Carga Remesas");
  QFile escrito(muestra);
  ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
  const QByteArray bytes = escrito.readAll();
  // Two line breaks make three lines. The file is read without text mode, so the count sees the
  // real CR LF pairs.
  EXPECT_EQ(bytes.count("\r\n"), 2);
  EXPECT_TRUE(bytes.endsWith(";0;0;0;0"));
  EXPECT_EQ(Mensajes(), QStringList{"El Archivo se Genero exitosamente"});

  // A refused load leaves the error and summary buttons off.
  Hijo<QPushButton>(f, "Btn_Carga")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Debe ingresar Archivo de Lectura"});
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Errores")->isEnabled());
  EXPECT_FALSE(timer->isActive());

  // Mid-load: the file edit and the button are off, the clock runs, and closing is refused.
  const auto previo = f->Carga.Procesa_Eventos;
  QList<bool> cerrada, carga_habilitada, reloj;
  f->Carga.Procesa_Eventos = [&] {
    // Joined with "or", so a false entry proves that both the button and the edit are disabled.
    carga_habilitada << (Hijo<QPushButton>(f, "Btn_Carga")->isEnabled() ||
                         Hijo<QLineEdit>(f, "FilenameEdit1")->isEnabled());
    reloj << timer->isActive();
    // Called directly so that the elapsed time is written without waiting a second for the timer.
    f->Timer1Timer();
    cerrada << f->close();
    previo();
  };
  // Two lines give two calls of the hook, hence lists of two entries.
  Carga_Pantalla({Linea(kSolo_Seguro), Linea(kSolo_Seguro)});
  EXPECT_EQ(cerrada, (QList<bool>{false, false}));
  EXPECT_EQ(carga_habilitada, (QList<bool>{false, false}));
  // The clock runs while lines remain and stops with the last one, before the load's boxes.
  EXPECT_EQ(reloj, (QList<bool>{true, false}));
  EXPECT_TRUE(f->isVisible());
  // The last digit is left open, so a load of up to nine seconds passes.
  EXPECT_TRUE(Hijo<QLabel>(f, "Panel1")->text().startsWith("Tiempo Transcurrido: 00:00:0"));
  EXPECT_EQ(Hijo<QLabel>(f, "Panel0")->text(), "Registros Leidos : 2 de 2");
  EXPECT_EQ(Hijo<QProgressBar>(f, "ProgressBar1")->value(), 2);
  EXPECT_FALSE(timer->isActive());
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Errores")->isEnabled());
  EXPECT_TRUE(Hijo<QPushButton>(f, "Btn_Resumen")->isEnabled());
  EXPECT_TRUE(Hijo<QLineEdit>(f, "FilenameEdit1")->isEnabled());
  // No error: only the summary was shown.
  ASSERT_EQ(vistas.size(), 1);
  // A load without errors goes straight to the summary; the error list would otherwise have come
  // first.
  EXPECT_EQ(vistas[0].sNombre, "RESUMEN CARGA DE REMESAS");
  EXPECT_EQ(Mensajes(), QStringList{"Carga Finalizada"});
  // Idle again, it closes.
  f->Carga.Procesa_Eventos = previo;
  EXPECT_TRUE(f->close());
}

TEST_F(PantallasRemesas, ListaDeErroresYResumenEnSusPaginas) {
  // A loan of the second company, used by the second load below to show that the two companies'
  // remittances stay apart.
  Planta_Prestamo("601", "MB", "002");
  TFrm_Carga_Remesas* f = Pantalla_Carga();
  QStringList lineas;
  for (int i = 1; i <= 10; ++i)
    lineas << (i == 2 || i == 10 ? Linea("0;0;0;0;0;0;0;0;0;0;0;0")
               : i == 1          ? Linea(kSolo_Seguro)
                                 : Linea(kCon_Dividendo));
  Carga_Pantalla(lineas);
  ASSERT_EQ(vistas.size(), 2);
  EXPECT_EQ(vistas[0].sNombre, "ERRORES EN CARGA DE REMESAS");
  const QString errores = vistas[0].sTexto;
  EXPECT_TRUE(errores.contains("ERRORES EN CARGA DE REMESAS")) << errores.toStdString();
  const int i10 = errores.indexOf("linea: 10"), i2 = errores.indexOf("linea: 2");
  EXPECT_GE(i10, 0) << errores.toStdString();
  EXPECT_LT(i10, i2) << errores.toStdString();
  EXPECT_EQ(Mensajes(), QStringList{"Carga Finalizada con Errores"});

  // The summary of folio 1: two "SEGURO" lines, one negative, and the total of them all.
  EXPECT_EQ(vistas[1].sNombre, "RESUMEN CARGA DE REMESAS");
  QString resumen = vistas[1].sTexto;
  EXPECT_TRUE(resumen.contains("RESUMEN CARGA DE REMESAS Nro. 1")) << resumen.toStdString();
  // Eight accepted lines end as two insurance entries, 72224 and -52245: the seven equal ones are
  // not repeated.
  EXPECT_EQ(resumen.count("SEGURO"), 2) << resumen.toStdString();
  EXPECT_TRUE(resumen.contains("DIVIDENDO")) << resumen.toStdString();
  EXPECT_TRUE(resumen.contains("Total Remesa :")) << resumen.toStdString();
  // The instalment paid once, however many lines name it: 1733302 - 6658 + 7 x 3915 + 72224 - 52245.
  const double total = 1733302 - 6658 + 7 * 3915 + 72224 - 52245;
  // The format 'f' avoids an exponent. The total is 1774028: interest counts seven times, while
  // dividend, commission and the 72224 count once.
  QString t = QString::number(total, 'f', 0);
  // Thousands and decimal separators are removed from the page text, so 1774028 with two decimals
  // is looked for as "177402800" whichever signs the page uses. remove() changes resumen itself,
  // so checks on the original text have to come earlier.
  EXPECT_TRUE(resumen.remove(',').remove('.').contains(t + "00")) << resumen.toStdString();

  // A second load, of company B alone: its folio 1 without company A's rows.
  vistas.clear();
  Carga_Pantalla({Linea(kSolo_Seguro, "2", "MB")});
  // A single preview means there were no errors. Its folio is 1 again because numbering is per
  // company.
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_TRUE(vistas[0].sTexto.contains("Nro. 1"));
  EXPECT_TRUE(vistas[0].sTexto.contains("002")) << vistas[0].sTexto.toStdString();
  EXPECT_FALSE(vistas[0].sTexto.contains("001")) << vistas[0].sTexto.toStdString();
  EXPECT_FALSE(vistas[0].sTexto.contains("DIVIDENDO"));
  // "&Errores" shows the last load's list again.
  vistas.clear();
  Hijo<QPushButton>(f, "BTN_Errores")->click();
  // The list opens on request even though the last load had no errors.
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_EQ(vistas[0].sNombre, "ERRORES EN CARGA DE REMESAS");
}

TEST_F(PantallasRemesas, AnulacionBuscaMuestraSusCuotasYAnula) {
  // Two instalments loaded in one remittance, the second being coupon 3, due 14/03/2025; the grid
  // shows them in this order.
  ASSERT_EQ(Carga({Linea(kCon_Dividendo), Linea(kSolo_Seguro, "3", "M1", "14/03/2025")}),
            TResultado_Carga_Remesas::Finalizado);
  anulacion_.reset(Abre_Pantalla_Registrada<TFrm_AnulacionRemesas>(Registra_Pantallas_Remesas, "Frm_AnulacionRemesas"));
  TFrm_AnulacionRemesas* f = anulacion_.get();
  EXPECT_EQ(f->windowTitle(), "Anulacion Remesas");
  EXPECT_TRUE(Hijo<QLineEdit>(f, "edFolio")->isReadOnly());
  EXPECT_EQ(Hijo<QToolButton>(f, "BTN_Buscar_Remesa")->toolTip(), "Ver Carga de Remesas");
  EXPECT_EQ(Hijo<QPushButton>(f, "Btn_Resumen")->text(), "&Anular");
  auto* grilla = Hijo<QTableView>(f, "wwDBGrid1");
  EXPECT_EQ(grilla->model()->rowCount(), 0);
  QStringList titulos;
  for (int c = 0; c < grilla->model()->columnCount(); ++c)
    titulos << grilla->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titulos, (QStringList{"Empresa", "Transaccion", "Folio Interno", "Item", "Numero Cupon"}));

  // One script serves both searches of this test, before and after the annulment.
  Elige("1");
  Hijo<QToolButton>(f, "BTN_Buscar_Remesa")->click();
  EXPECT_EQ(Hijo<QLineEdit>(f, "edFolio")->text(), "1");
  ASSERT_EQ(grilla->model()->rowCount(), 2);
  EXPECT_EQ(grilla->model()->index(1, 4).data().toString(), "3");
  EXPECT_EQ(grilla->model()->index(0, 2).data().toString(), "503");
  // Clears earlier messages so that the next check sees just the annulment's.
  Mensajes();
  Hijo<QPushButton>(f, "Btn_Resumen")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(grilla->model()->rowCount(), 0);
  // The payment written by the load is withdrawn: row V2 of 503 is back to NULL and zeros.
  EXPECT_EQ(Filas_Clave("503"), QStringList{"V2|2025-02-14|NULL|11.0|11.0|0.0|0.0|"});
  // Chosen again it shows as annulled.
  Hijo<QToolButton>(f, "BTN_Buscar_Remesa")->click();
  EXPECT_EQ(f->windowTitle(), "Anulacion Remesas (ANULADA)");
  // Annulling keeps the remittance's rows; they can still be looked up, with the state in the
  // title.
  EXPECT_EQ(grilla->model()->rowCount(), 2);
}

TEST_F(PantallasRemesas, LibrosDetalladoYResumidoLeidosDeVuelta) {
  // Both lines name the same loan and instalment, so the detail is expected to have a single row
  // that combines them.
  ASSERT_EQ(Carga({Linea(kSolo_Seguro), Linea(kCon_Dividendo)}), TResultado_Carga_Remesas::Finalizado);
  sDesplegar = "NO";
  sempresa_usuario = "001";

  // The detailed report of folio 1.
  auto* det = Abre_Pantalla_Registrada<TFrm_InformeRemesasDet>(Registra_Pantallas_Remesas, "Frm_InformeRemesasDet");
  // The guard owns the screen, while the plain pointer is used for the calls. It stays open until
  // the end, where it searches again after the annulment.
  std::unique_ptr<TFrm_InformeRemesasDet> guarda_det(det);
  Elige("1");
  Hijo<QToolButton>(det, "BTN_Buscar_Remesa")->click();
  EXPECT_EQ(Hijo<QLineEdit>(det, "edFolio")->text(), "1");
  const QString libro_det = Carpeta() + "/detalle.xlsx";
  dialogos->archivos = {libro_det};
  // The handler is called directly because it returns the path written; an empty string means no
  // workbook was made.
  ASSERT_EQ(det->Btn_ResumenClick(), libro_det) << Mensajes().join(" / ").toStdString();
  const QJsonArray hoja = Lee_Libro(libro_det);
  EXPECT_TRUE(Todo(hoja).contains("Informe Detalle Carga de Remesas Nro. 1")) << Todo(hoja).toStdString();
  const QList<QJsonArray> filas = Filas_Bajo(hoja, "Rut");
  ASSERT_EQ(filas.size(), 1) << Todo(hoja).toStdString();
  const QJsonArray f = filas[0];
  EXPECT_EQ(f[0].toArray()[0].toString(), "11.111.111-1");
  EXPECT_EQ(f[1].toArray()[0].toString(), "M1");
  EXPECT_EQ(f[2].toArray()[0].toString(), "Deudor M1");
  EXPECT_EQ(f[3].toArray()[0].toDouble(), 2);
  // Ints_Pesos, Dividendo_Pesos, both insurances and the commission, as numbers (zeros too).
  EXPECT_EQ(f[6].toArray()[0].toDouble(), 3915);
  EXPECT_EQ(f[6].toArray()[1].toString(), "n");
  EXPECT_EQ(f[8].toArray()[0].toDouble(), 1733302);
  // Returned minus discounted insurance in one cell: 72224 - 52245 = 19979.
  EXPECT_EQ(f[10].toArray()[0].toDouble(), 72224 - 52245);
  EXPECT_EQ(f[12].toArray()[0].toDouble(), -6658);
  EXPECT_EQ(f[14].toArray()[0].toDouble(), 0);
  EXPECT_EQ(f[14].toArray()[1].toString(), "n");

  // The period summary of February.
  auto* res = Abre_Pantalla_Registrada<TFrm_InformeRemesasRes>(Registra_Pantallas_Remesas, "Frm_InformeRemesasRes");
  std::unique_ptr<TFrm_InformeRemesasRes> guarda_res(res);
  Mensajes();
  // With both dates empty the report is refused before any file dialog; the reversed range below
  // is refused in the same way.
  EXPECT_EQ(res->Btn_ResumenClick(), QString());
  EXPECT_EQ(Mensajes(), QStringList{"Debe ingresar fecha desde y fecha hasta"});
  Hijo<QLineEdit>(res, "Edfecha_Desde")->setText("20/02/2025");
  Hijo<QLineEdit>(res, "Edfecha_Hasta")->setText("01/02/2025");
  EXPECT_EQ(res->Btn_ResumenClick(), QString());
  EXPECT_EQ(Mensajes(), QStringList{"Fecha desde no puede ser mayor que fecha hasta"});
  // Equal dates make a range of one day, and the remittance is found, so both ends are inclusive.
  Hijo<QLineEdit>(res, "Edfecha_Desde")->setText("18/02/2025");
  Hijo<QLineEdit>(res, "Edfecha_Hasta")->setText("18/02/2025");
  const QString libro_res = Carpeta() + "/resumen.xlsx";
  dialogos->archivos = {libro_res};
  ASSERT_EQ(res->Btn_ResumenClick(), libro_res) << Mensajes().join(" / ").toStdString();
  const QJsonArray hoja2 = Lee_Libro(libro_res);
  EXPECT_TRUE(Todo(hoja2).contains("Informe Resumen de Carga de Remesas desde 18-02-2025 hasta 18-02-2025"))
      << Todo(hoja2).toStdString();
  const QList<QJsonArray> r = Filas_Bajo(hoja2, "numero_recaudacion");
  ASSERT_EQ(r.size(), 1) << Todo(hoja2).toStdString();
  // toString() gives an empty text for a numeric cell, so this also shows that the number is
  // stored as text.
  EXPECT_EQ(r[0][0].toArray()[0].toString(), "1");
  EXPECT_EQ(r[0][1].toArray()[0].toDouble(), 52245);  // seguro_descontados
  // neto: dividend + interest + returned insurance + both commissions with their signs.
  EXPECT_EQ(r[0][2].toArray()[0].toDouble(), 1733302 + 3915 + 72224 - 6658);
  // The net is 1733302 + 3915 + 72224 - 6658 = 1802783. The discounted 52245 is not taken off
  // here; it stands in its own column.
  EXPECT_EQ(r[0][2].toArray()[1].toString(), "n");
  EXPECT_EQ(r[0][5].toArray()[0].toDouble(), -6658);  // comision

  // Annulled, the detail's title carries the state.
  TAnulacion_Remesas anulacion;
  // The annulment is done without its screen, and the order counts: the search picks the
  // remittance through the script, then Anula() acts on it.
  anulacion.Abre();
  Elige("1");
  ASSERT_TRUE(anulacion.Busca());
  ASSERT_TRUE(anulacion.Anula("1"));
  Hijo<QToolButton>(det, "BTN_Buscar_Remesa")->click();
  dialogos->archivos = {Carpeta() + "/detalle2.xlsx"};
  // The detail screen has searched again just before, so the title reflects the remittance's new
  // state; a second file name keeps the first workbook intact.
  ASSERT_FALSE(det->Btn_ResumenClick().isEmpty());
  EXPECT_TRUE(Todo(Lee_Libro(Carpeta() + "/detalle2.xlsx")).contains("Nro. 1 ANULADO"))
      << Todo(Lee_Libro(Carpeta() + "/detalle2.xlsx")).toStdString();
}

}  // namespace
