// The screen "Carga Dividendo con Fecha de Pago", headless, found by its component names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "DM_Global_Var.h"
#include "Frm_CargaDividendoFecha.h"
#include "Pantallas_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Vencimientos_Prueba.h"

namespace {

// LHST-A1 instalment 21 due 01/11/2024, paid 10/01/2025: 5 UF, 190000 pesos.
const QString kCsv_Bueno = "10012025;LHST-A1;x;y;21;01112024;100.5;0;1.25;3.75;5;190000;1500";
// The same line in fixed positions (135).
const QString kPlano_Bueno = "10012025" + QString("LHST-A1").leftJustified(25) + QString(9, '0') + "0" + "0021" +
                             "01112024" + "0000000000100" + "5000" + QString(13, '0') + "0000" + "0001" + "2500" +
                             "0003" + "7500" + "0005" + "0000" + "00000190000" + "00000001500";

// A copy of an error report taken when it opens. The table behind it keeps growing while the
// screen stays open, so a reference to it would show later rows as well.
struct TInforme_Fecha {
  QString sTitulo;
  QStringList errores;  // Modulo | Error
};

// Carries one instalment through the screen's cycle of choosing a file, validating and loading. A
// successful validation is what enables the load, and the tests try the ways of losing it: another
// field value, an edited file, an error or a finished load. Whether money was recorded is judged
// in the database through Pago, not by the screen's labels.
class PantallaCargaFecha : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    if (HasFatalFailure()) return;
    // The unpaid instalment 21 that the sample lines pay: 5 UM and 190,000 MC. It is dated
    // 15/11/2024 while the lines say 01/11/2024, and the load still finds it.
    Ejecuta({"INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')",
             "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico) VALUES ('LHST-A1')",
             "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
             "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
             "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
             "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, NEMOTECNICO, NRO_CUPON, "
             "MONEDA_CARTERA) VALUES ('001', 'VCTO', '901', 'I', 'CUI', '" +
                 F(2024, 11, 15) + "', 5, 190000, 0, 0, 'LHST-A1', 21, 'CLP')"});
    sempresa_usuario = "001";
    fItem_Dir_Usuario = 1;
    // Only the path is set here; the file does not exist until a test calls Escribe_Archivo.
    sArchivo = Carpeta() + "/dividendos.txt";
    // The error report, when it opens: its title and rows.
    dialogos->al_modal = [this](QDialog* d) {
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      if (!frm) return int(mrCancel);
      TInforme_Fecha i{frm->Nombre_Reporte(), {}};
      // A reference to the preview's own table, so the loop moves that table's cursor from the
      // first row to the end.
      TTablaMemoria& t = *frm->Table_Excel;
      for (t.First(); !t.Eof(); t.Next())
        i.errores << t.FieldByName("Modulo").AsString() + " | " + t.FieldByName("Error").AsString();
      informes << i;
      return int(mrOk);
    };
  }
  void TearDown() override {
    // The screen goes before the base fixture takes its own resources down.
    pantalla.reset();
    TPruebaVencimientos::TearDown();
  }
  TFrmCargaDividendoFecha* Abre() {
    // The new screen is built first and the old one deleted afterwards; pointers from an earlier
    // call are invalid from then on.
    pantalla.reset(Abre_Pantalla_Registrada<TFrmCargaDividendoFecha>(Registra_Pantalla_Carga_Dividendo_Fecha,
                                                                     "FrmCargaDividendoFecha"));
    return pantalla.get();
  }
  // Searches in the current screen, so Abre must have been called before it.
  template <class T>
  T* Hijo(const char* nombre) {
    T* w = pantalla->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  void Escribe_Archivo(const QStringList& lineas) { Escribe_Lineas(sArchivo, lineas); }
  // Works through key presses instead of setText, so the field reacts as it would to a user. An
  // empty text just leaves the field cleared, and retyping the same text still counts as an edit.
  void Escribe(const char* nombre, const QString& texto) {
    auto* e = Hijo<QLineEdit>(nombre);
    e->selectAll();
    e->del();
    QTest::keyClicks(e, texto);
  }
  // Chooses the file and the layout on the screen and validates.
  void Valida(const char* sTipo, const QString& sNombre) {
    // Layout and name are set before validating, because a later change in either one would cancel
    // the validation.
    Hijo<QRadioButton>(sTipo)->click();
    Escribe("FilenameEdit", sNombre);
    Hijo<QPushButton>("SpeedButton1")->click();
  }
  bool Carga_Activa() { return Hijo<QPushButton>("BtnGenera")->isEnabled(); }
  // Gives the payment as one text, "NULL|0.0|0.0" while unpaid and "2025-01-10|5.0|190000.0" once
  // loaded. COALESCE is needed because joining a NULL date would turn the whole text into NULL.
  QString Pago() {
    return Valor(
        "SELECT COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || MONTO_UM_PAGADO || '|' || "
        "MONTO_MC_PAGADO FROM KX_TES_EGRING WHERE NEMOTECNICO = 'LHST-A1'");
  }

  std::unique_ptr<TFrmCargaDividendoFecha> pantalla;
  QList<TInforme_Fecha> informes;
  QString sArchivo;
};

TEST_F(PantallaCargaFecha, ComponentesYEstadoInicial) {
  TFrmCargaDividendoFecha* f = Abre();
  EXPECT_EQ(f->objectName(), "FrmCargaDividendoFecha");
  EXPECT_EQ(f->windowTitle(), "Carga Dividendo con Fecha de Pago");
  Hijo<QLineEdit>("FilenameEdit");
  Hijo<QLineEdit>("fnro_eliminar");
  Hijo<QLabel>("Lbl_Registro");
  EXPECT_EQ(Hijo<QGroupBox>("RG_Archivo")->title(), "Tipo Archivo a Cargar");
  auto* csv = Hijo<QRadioButton>("RG_Archivo_CSV");
  auto* plano = Hijo<QRadioButton>("RG_Archivo_Plano");
  EXPECT_EQ(csv->text(), "CSV");
  EXPECT_EQ(plano->text(), "Plano");
  // The fixed-position layout is the one chosen at the start, so tests with the CSV line must
  // switch to it.
  EXPECT_TRUE(plano->isChecked());
  EXPECT_EQ(f->Parametros().tipo, TTipo_Archivo_Fecha::Plano);
  struct Caso {
    const char *nombre, *texto;
    bool activo;
  };
  // Before any validation there is nothing to load and no error to list, so only validating and
  // leaving are possible.
  for (const Caso& c : {Caso{"SpeedButton1", "&Validar Archivo", true}, Caso{"BTN_Errores", "&Errores", false},
                        Caso{"BtnGenera", "&Carga", false}, Caso{"BTN_Salir", "&Salir", true}}) {
    auto* b = Hijo<QPushButton>(c.nombre);
    EXPECT_EQ(b->text(), c.texto) << c.nombre;
    EXPECT_EQ(b->isEnabled(), c.activo) << c.nombre;
  }
  // The file is chosen through the dialog seam; a cancelled choice keeps the name.
  dialogos->archivos << sArchivo;
  Hijo<QToolButton>("BtnArchivo")->click();
  EXPECT_EQ(f->FilenameEdit->text(), sArchivo);
  Hijo<QToolButton>("BtnArchivo")->click();
  EXPECT_EQ(f->FilenameEdit->text(), sArchivo);
  // Both clicks did ask for a file: the first took the single queued name, and the second found
  // none left and counts as cancelled.
  EXPECT_EQ(dialogos->pedidos_archivo.size(), 2);
}

TEST_F(PantallaCargaFecha, CambiosTrasValidarDeshabilitanCarga) {
  Escribe_Archivo({kCsv_Bueno});
  TFrmCargaDividendoFecha* f = Abre();
  // Holds a user's change as a function, so the same loop can validate, apply it and then look at
  // the load button.
  struct Caso {
    const char* nombre;
    std::function<void()> cambia;
  };
  const Caso casos[] = {
      {"otro formato", [&] { Hijo<QRadioButton>("RG_Archivo_Plano")->click(); }},
      {"otra posición", [&] { Escribe("fnro_eliminar", "0"); }},
      {"otro archivo", [&] { Escribe("FilenameEdit", sArchivo + "x"); }},
      // Typing the same name again still asks for a new validation.
      {"el mismo archivo reescrito", [&] { Escribe("FilenameEdit", sArchivo); }},
  };
  for (const Caso& c : casos) {
    informes.clear();
    // Clears the position a previous case may have left, so each validation starts from the same
    // fields.
    Escribe("fnro_eliminar", "");
    Valida("RG_Archivo_CSV", sArchivo);
    ASSERT_TRUE(Carga_Activa()) << c.nombre;
    // A validation without errors opens its report by itself, under the title checked next, and
    // does not enable "&Errores".
    ASSERT_EQ(informes.size(), 1) << c.nombre;
    EXPECT_EQ(informes[0].sTitulo, "ARCHIVO SIN ERRORES, CARGA DE DIVIDENDOS");
    EXPECT_FALSE(Hijo<QPushButton>("BTN_Errores")->isEnabled());
    c.cambia();
    EXPECT_FALSE(Carga_Activa()) << c.nombre;
    // Going back to the validated fields does not bring the validation back.
    Hijo<QRadioButton>("RG_Archivo_CSV")->click();
    Escribe("fnro_eliminar", "");
    Escribe("FilenameEdit", sArchivo);
    EXPECT_FALSE(Carga_Activa()) << c.nombre;
    // Clicking a disabled button does nothing in Qt, so this covers only the user's way in.
    Hijo<QPushButton>("BtnGenera")->click();
    // Nor does the load when asked directly: the engine forgot the validation.
    f->BtnGeneraClick();
    EXPECT_EQ(Pago(), "NULL|0.0|0.0") << c.nombre;
  }
  // The label still shows the count of the last validation; the refused loads did not touch it.
  EXPECT_EQ(f->Lbl_Registro->text(), "Registros Procesados :  1");
  EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(PantallaCargaFecha, CargaDesdeLaPantalla) {
  struct Caso {
    const char* tipo;
    QString linea, nombre;
  };
  // "Plano" gives the name back without its quotes; that rewrite must not cancel the validation.
  const Caso casos[] = {{"RG_Archivo_CSV", kCsv_Bueno, sArchivo},
                        {"RG_Archivo_Plano", kPlano_Bueno, "\"" + sArchivo + "\""}};
  for (const Caso& c : casos) {
    // Makes the instalment unpaid again, since the first case has paid it and the second could not
    // show a payment of its own.
    Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0");
    Escribe_Archivo({c.linea});
    informes.clear();
    TFrmCargaDividendoFecha* f = Abre();
    Valida(c.tipo, c.nombre);
    // In the "Plano" case the name was typed between quotes and must come back bare; the CSV case
    // passes it through unchanged.
    EXPECT_EQ(f->FilenameEdit->text(), sArchivo) << c.tipo;
    ASSERT_TRUE(Carga_Activa()) << c.tipo;
    ASSERT_EQ(informes.size(), 1) << c.tipo;
    EXPECT_EQ(informes[0].sTitulo, "ARCHIVO SIN ERRORES, CARGA DE DIVIDENDOS");
    EXPECT_TRUE(
        informes[0].errores.contains("Carga Dividendos | Fecha Remesa                               : 10/01/2025"))
        << c.tipo;
    Hijo<QPushButton>("BtnGenera")->click();
    EXPECT_EQ(f->Lbl_Registro->text(), "Se han Cargados 1 Registros") << c.tipo;
    // The date comes from the start of the line, 10012025, read as day, month and year.
    EXPECT_EQ(Pago(), "2025-01-10|5.0|190000.0") << c.tipo;
    // The instalment is paid now: a second load needs a new validation.
    EXPECT_FALSE(Carga_Activa()) << c.tipo;
    EXPECT_TRUE(Mensajes().isEmpty()) << c.tipo;
  }
}

TEST_F(PantallaCargaFecha, ValidacionConErroresNoHabilitaCarga) {
  Escribe_Archivo({kCsv_Bueno});
  TFrmCargaDividendoFecha* f = Abre();
  Valida("RG_Archivo_CSV", sArchivo);
  ASSERT_TRUE(Carga_Activa());
  // The file gains an unknown code: validated again, with errors.
  Escribe_Archivo({kCsv_Bueno, QString(kCsv_Bueno).replace("LHST-A1", "NOEXISTE")});
  informes.clear();
  // Validates again without touching a field, so the load can only be disabled by what the file
  // now holds.
  Hijo<QPushButton>("SpeedButton1")->click();
  EXPECT_FALSE(Carga_Activa());
  // With errors the report does not open on its own; it waits for the "&Errores" button.
  EXPECT_TRUE(informes.isEmpty());
  auto* errores = Hijo<QPushButton>("BTN_Errores");
  ASSERT_TRUE(errores->isEnabled());
  errores->click();
  ASSERT_EQ(informes.size(), 1);
  EXPECT_EQ(informes[0].sTitulo, "ERRORES EN CARGA DE DIVIDENDOS");
  // Both validations are listed: the table only grows while the screen is open.
  const QString e = "Carga Dividendos | No existe Codigo de Nemotecnico : NOEXISTE al procesar registro Nº 2";
  EXPECT_EQ(informes[0].errores.count(e), 1);
  EXPECT_EQ(informes[0].errores.count("Cantidad Registros : 1 | Suma Valor Cupones en Pesos       : 190,000"), 1);
  // Two records, but still 190,000: the amount of the line with the unknown code is not added to
  // the sum.
  EXPECT_EQ(informes[0].errores.count("Cantidad Registros : 2 | Suma Valor Cupones en Pesos       : 190,000"), 1);
  // A file validated clean again enables the load; "&Errores" stays enabled.
  Escribe_Archivo({kCsv_Bueno});
  Hijo<QPushButton>("SpeedButton1")->click();
  EXPECT_TRUE(Carga_Activa());
  EXPECT_TRUE(errores->isEnabled());
  EXPECT_EQ(Pago(), "NULL|0.0|0.0");
  EXPECT_EQ(f->Lbl_Registro->text(), "Registros Procesados :  1");
}

TEST_F(PantallaCargaFecha, ChequeosDeCampos) {
  TFrmCargaDividendoFecha* f = Abre();
  struct Caso {
    const char* tipo;
    QString posicion, nombre, mensaje;
  };
  // One case for each refusal: a position that is not a number, a name with no file behind it, and
  // an empty name.
  const Caso casos[] = {
      {"RG_Archivo_CSV", "a1", sArchivo, "Posición a Eliminar en Nemotecnico, No es un Numero"},
      {"RG_Archivo_CSV", "", Carpeta() + "/no_hay.txt", "Archivo de Lectura no Existe"},
      {"RG_Archivo_Plano", "", "", "Archivo de Lectura no Existe"},
  };
  Escribe_Archivo({kCsv_Bueno});
  for (const Caso& c : casos) {
    Escribe("fnro_eliminar", c.posicion);
    Valida(c.tipo, c.nombre);
    // Comparing the whole list proves that one refusal gives one message and that none is left
    // over from the case before.
    EXPECT_EQ(Mensajes(), QStringList{c.mensaje}) << c.mensaje.toStdString();
    EXPECT_FALSE(Carga_Activa());
    EXPECT_FALSE(Hijo<QPushButton>("BTN_Errores")->isEnabled());
    EXPECT_TRUE(f->SpeedButton1->isEnabled());
  }
  EXPECT_TRUE(informes.isEmpty());
}

TEST_F(PantallaCargaFecha, MostrarLaPantallaVaciaLaTablaDeErrores) {
  Escribe_Archivo({QString(kCsv_Bueno).replace("LHST-A1", "NOEXISTE")});
  TFrmCargaDividendoFecha* f = Abre();
  Valida("RG_Archivo_CSV", sArchivo);
  // A single bad line leaves five rows in the table, as the summary rows are stored beside the
  // error.
  EXPECT_EQ(f->Carga.Errores().size(), 5);
  // Hiding and showing stands for opening the screen again, which must start with an empty table.
  f->hide();
  f->show();
  EXPECT_TRUE(f->Carga.Errores().isEmpty());
}

}  // namespace

namespace {

TEST_F(PantallaCargaFecha, ArchivoEditadoTrasValidarNoSeCarga) {
  Escribe_Archivo({kCsv_Bueno});
  TFrmCargaDividendoFecha* f = Abre();
  Valida("RG_Archivo_CSV", sArchivo);
  ASSERT_TRUE(Carga_Activa());
  // Same name, same size, another amount: the fields did not change, the file did.
  Escribe_Archivo({QString(kCsv_Bueno).replace(";5;190000;", ";6;190000;")});
  Hijo<QPushButton>("BtnGenera")->click();
  EXPECT_EQ(Mensajes(), QStringList{"El archivo cambió desde su validación, debe validarlo nuevamente"});
  EXPECT_EQ(Pago(), "NULL|0.0|0.0");
  // The refusal also withdraws the validation, so a second click cannot load the file; the only
  // way on is to validate again.
  EXPECT_FALSE(Carga_Activa());
  EXPECT_TRUE(f->SpeedButton1->isEnabled());
}

}  // namespace
