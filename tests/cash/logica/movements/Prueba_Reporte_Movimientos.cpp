// The two movement exports and the commitment book's file, read back: the date checks, the
// rows of the allowed companies only, the columns in order and typed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "Abre_Archivo.h"
#include "DM_Identidad_Direccion.h"
#include "Descargas.h"
#include "Exporta_Datos.h"
#include "Interbancarios_Prueba.h"
#include "Libro_Operac_Compromiso.h"
#include "Reporte_Movimientos.h"

namespace {

// Runs the exports against a small database seeded in SetUp, with the program's globals pointed at
// the test's own folder. Text exports are read back through Exporta_Texto, workbooks through
// Lee_Libro. The dialogs are answered and recorded by dialogos, and files that would be opened for
// the user end up in abiertos instead. Whatever SetUp changes outside the object, such as the
// opening hook, the identity pointer and TMPDIR, TearDown has to undo before the base class closes
// down.
class ReporteMovimientos : public TPruebaInterbancarios {
 protected:
  void SetUp() override {
    TPruebaInterbancarios::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so without this check the
    // seeding would go on over a half-prepared fixture.
    if (HasFatalFailure()) return;
    Restablece_Descargas();
    direcciones_ = std::make_unique<TdmIdentidad_Direccion>();
    // The global only borrows the object that direcciones_ owns; TearDown clears it before the
    // reset so that it never dangles.
    dmIdentidad_Direccion = direcciones_.get();
    fItem_Dir_Usuario = 1;
    dir_ = Carpeta() + QStringLiteral("/excel/");
    QDir().mkpath(dir_);
    QDir().mkpath(Carpeta() + QStringLiteral("/tmp"));
    // qgetenv gives an empty value both for an unset and for an empty variable, so TearDown unsets
    // TMPDIR in either case.
    tmpdir_previo_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(Carpeta() + QStringLiteral("/tmp")));
    sDirExcel = dir_;
    sExtencion = QStringLiteral("XLSX");
    sDesplegar = QStringLiteral("SI");
    // Text is the default here; the workbook test switches this on itself before it builds its
    // report.
    bUsa_LibXL = false;
    TConfiguracion_Exporta c;
    c.bConsulta = false;
    c.bGeneraExcel = false;
    Graba_Configuracion_Exporta(c);
    // The hook records the path and reports success without starting a program. It captures this,
    // so it must be taken out before the fixture is destroyed.
    Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool) {
      abiertos.push_back(archivo);
      return true;
    });
    const QString d = F(2024, 3, 15);
    // Each row that must stay out fails for one reason: folio 11 is of company 001 but dated 1
    // April, folio 500 has the right date but belongs to company 002. The treasury movement of
    // 2000 is split over two accounts, 1500 and 500, so it must give two exported rows.
    Ejecuta({
        "INSERT INTO KX_TES_TRAN_INTERBANC VALUES ('001', 'INTER', '10', 'CUI', '" + d +
            "', 'BCH', 'CH-CLP', 'CLP', 1500.25, 'BST', 'ST-CLP', 'CLP', 1500.25, 'RT', 'C-1', 'UNO')",
        "INSERT INTO KX_TES_TRAN_INTERBANC VALUES ('001', 'INTER', '11', 'CUI', '" + F(2024, 4, 1) +
            "', 'BCH', 'CH-CLP', 'CLP', 3, 'BST', 'ST-CLP', 'CLP', 3, 'RT', 'C-2', 'FUERA')",
        "INSERT INTO KX_TES_TRAN_INTERBANC VALUES ('002', 'INTER', '500', 'FM1', '" + d +
            "', 'BCH', 'OTRA-CLP', 'CLP', 9, 'BCH', 'OTRA-CLP', 'CLP', 9, 'FM1', 'C-9', 'AJENA')",
        "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, Cartera,"
        " Moneda_Cartera, Monto_Um_Cartera, Folio_Preimpreso, Observacion, Moneda_Movimiento) VALUES"
        " ('001', 'MOVTES', '1', '" +
            d + "', 'I', 'CUI', 'CLP', 2000, '5000', 'APORTE', 'CLP')",
        "INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '1', 'BCH', 'CH-CLP', 1500)",
        "INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '1', 'BST', 'ST-CLP', 500)",
        "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, Cartera,"
        " Moneda_Cartera, Monto_Um_Cartera, Observacion) VALUES"
        " ('002', 'MOVTES', '70', '" +
            d + "', 'I', 'FM1', 'USD', 10, 'AJENO')",
    });
  }
  void TearDown() override {
    Plataforma::Establece_Abre_Archivo({});
    dmIdentidad_Direccion = nullptr;
    direcciones_.reset();
    if (tmpdir_previo_.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpdir_previo_);
    TPruebaInterbancarios::TearDown();
  }
  // The text export's lines, written where the save choice says.
  QStringList Exporta_Texto(const std::function<bool()>& exporta) {
    const QString archivo = Carpeta() + QStringLiteral("/salida.csv");
    // The save choice takes its answer from this list, so it has to be filled before the export
    // runs.
    dialogos->archivos = {archivo};
    EXPECT_TRUE(exporta());
    QFile f(archivo);
    // An unreadable file gives an empty list, which the callers' size checks then report.
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Skipping empty parts drops the piece left after the last line end, so the size counts title
    // and data lines only.
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  // The workbook is read by a separate Python script that prints JSON. If its output can't be
  // parsed the result is an empty object, and the caller then finds no title row.
  QJsonObject Lee_Libro(const QString& archivo) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TESORERIA_DIR_DB "/../tests/reporting/lee_libro.py"), archivo});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }
  std::unique_ptr<TdmIdentidad_Direccion> direcciones_;
  QString dir_;
  QByteArray tmpdir_previo_;
  std::vector<QString> abiertos;
};

TEST_F(ReporteMovimientos, LasFechasSeCompruebanAntesDeExportar) {
  struct Caso {
    const char* desde;
    const char* hasta;
    const char* mensaje;
    const char* foco;
  };
  // In the last case both dates are valid but reversed: the message names Hasta, yet the focus
  // goes to Desde.
  const Caso casos[] = {
      {"", "31/03/2024", "¡Fecha de Movimiento Desde no es válida!", "Ed_Fecha_Desde"},
      {"32/03/2024", "31/03/2024", "¡Fecha de Movimiento Desde no es válida!", "Ed_Fecha_Desde"},
      {"01/03/2024", "", "¡Fecha de Movimiento Hasta no es válida!", "Ed_Fecha_Hasta"},
      {"31/03/2024", "01/03/2024", "¡Fecha de Movimiento Hasta no puede ser menor a Fecha Desde!", "Ed_Fecha_Desde"},
  };
  for (TTipo_Reporte_Movimientos tipo :
       {TTipo_Reporte_Movimientos::Tesoreria, TTipo_Reporte_Movimientos::Interbancarios})
    for (const Caso& c : casos) {
      // A new report for each case keeps sFoco from carrying over the field of the case before.
      TReporte_Movimientos r(tipo, "MOVTES");
      EXPECT_FALSE(r.Excel(c.desde, c.hasta));
      ASSERT_EQ(dialogos->Textos(), QStringList{c.mensaje}) << c.desde << " " << c.hasta;
      EXPECT_EQ(dialogos->Ultimo().titulo, "Movimientos de Tesorería");
      // Empties the recorded messages, so the next case can again expect exactly one; the title
      // has to be read before this.
      Mensajes();
      EXPECT_EQ(r.sFoco, c.foco);
    }
  // No file was asked for nor written.
  EXPECT_TRUE(dialogos->pedidos_archivo.isEmpty());
  EXPECT_TRUE(abiertos.empty());
  EXPECT_TRUE(QDir(dir_).entryList(QDir::Files).isEmpty());
}

TEST_F(ReporteMovimientos, ElListadoInterbancarioTraeSoloLaEmpresaDelUsuario) {
  TReporte_Movimientos r(TTipo_Reporte_Movimientos::Interbancarios);
  EXPECT_EQ(r.Caption(), "Parámetros Movimientos Interbancarios");
  const QStringList lineas = Exporta_Texto([&r] { return r.Excel("01/03/2024", "31/03/2024"); });
  ASSERT_EQ(lineas.size(), 2) << lineas.join("\n").toStdString();
  EXPECT_EQ(lineas[0],
            "Empresa;Transaccion;Folio_Interno;Cartera;Fecha_Cierre;Banco_Origen;Cta_Cte_Origen;Moneda_Origen;"
            "Monto_Origen;Banco_Destino;Cta_Cte_Destino;Moneda_Destino;Monto_Destino;Cartera_Destino;Nro_Carta;Nota;");
  // Dates come out as day/month/year, amounts with a decimal point, and the last field also ends
  // in a semicolon.
  EXPECT_EQ(lineas[1], "001;INTER;10;CUI;15/03/2024;BCH;CH-CLP;CLP;1500.25;BST;ST-CLP;CLP;1500.25;RT;C-1;UNO;");
  ASSERT_EQ(dialogos->Textos(), QStringList{"Archivo Generado"});
  EXPECT_EQ(dialogos->Ultimo().titulo, "Parámetros Movimientos Interbancarios");
  Mensajes();

  // A range without movements still exports (its titles) and tells so.
  const QStringList vacio = Exporta_Texto([&r] { return r.Excel("01/01/2020", "31/01/2020"); });
  EXPECT_EQ(vacio.size(), 1);
  EXPECT_EQ(Mensajes(), QStringList{"Archivo Generado"});
}

TEST_F(ReporteMovimientos, LaExportacionDeTesoreriaEnLibroConSusVeinticuatroColumnas) {
  bUsa_LibXL = true;
  TReporte_Movimientos r(TTipo_Reporte_Movimientos::Tesoreria, "MOVTES");
  EXPECT_EQ(r.Caption(), "Parámetros Movimientos de Tesorería");
  ASSERT_TRUE(r.Excel("01/03/2024", "31/03/2024"));
  // The workbook's path is known only from the opening hook, so exactly one opening is needed
  // before reading it.
  ASSERT_EQ(abiertos.size(), 1u) << Mensajes().join("/").toStdString();
  const QJsonObject libro = Lee_Libro(abiertos[0]);
  const QJsonObject celdas = libro.value("celdas").toObject();
  // The title row, then the column titles, then one row per account of the movement.
  QStringList titulos;
  int fila_titulos = 0;
  // Looks for the titles in the first 20 rows, so the test doesn't depend on how many rows stand
  // above them; 0 means not found.
  for (int f = 1; f <= 20 && !fila_titulos; ++f)
    if (celdas.value(QStringLiteral("A%1").arg(f)).toObject().value("v").toString() == "empresa") fila_titulos = f;
  ASSERT_GT(fila_titulos, 0) << QJsonDocument(libro).toJson().toStdString();
  for (char c = 'A'; c <= 'X'; ++c)
    titulos << celdas.value(QStringLiteral("%1%2").arg(c).arg(fila_titulos)).toObject().value("v").toString();
  EXPECT_EQ(titulos.join(","),
            "empresa,transaccion,folio_interno,fecha_movimiento,tipo_movimiento,cartera,moneda_cartera,"
            "monto_um_cartera,login_usuario,folio_preimpreso,observacion,fecha_hora,Incluye_Omd,Folio_Transaccion,"
            "Item_Omd,Motivo_Operacion,En_Calce,Moneda_Movimiento,Por_Cuenta_De,Valor_Cuota,Nro_Cuotas,Banco,Cta_Cte,"
            "Monto");
  // Rows count from the titles: celda('V', 2) is Banco in the second data row.
  const auto celda = [&](char c, int f) {
    return celdas.value(QStringLiteral("%1%2").arg(c).arg(fila_titulos + f)).toObject();
  };
  // Joining both rows checks company, bank and row order at once: 001 with BCH, then 001 with BST.
  EXPECT_EQ(celda('A', 1).value("v").toString() + celda('V', 1).value("v").toString() +
                celda('A', 2).value("v").toString() + celda('V', 2).value("v").toString(),
            "001BCH001BST");
  EXPECT_EQ(celda('X', 1).value("v").toDouble(), 1500);
  EXPECT_EQ(celda('X', 2).value("v").toDouble(), 500);
  // Column H is monto_um_cartera, which must be stored as a number and not as text.
  EXPECT_EQ(celda('H', 1).value("t").toString(), "n");
  EXPECT_TRUE(celda('D', 1).value("v").toString().startsWith("2024-03-15"));
  EXPECT_TRUE(celda('A', 3).isEmpty());  // the other company's movement is not there
}

// "Archivo Generado" only after a file was written: a cancelled save choice says nothing more,
// a write that fails shows its cause instead.
TEST_F(ReporteMovimientos, SoloUnArchivoEscritoSeAnunciaComoGenerado) {
  struct Caso {
    const char* nombre;
    QStringList archivos;  // the save choice's answers
  };
  // An empty list stands for the cancelled choice; the other path lies in a folder that doesn't
  // exist, so the write fails.
  const Caso casos[] = {
      {"cancelada", {}},
      {"carpeta inexistente", {Carpeta() + "/no/existe/salida.csv"}},
  };
  for (TTipo_Reporte_Movimientos tipo :
       {TTipo_Reporte_Movimientos::Tesoreria, TTipo_Reporte_Movimientos::Interbancarios})
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      TReporte_Movimientos r(tipo, "MOVTES");
      dialogos->archivos = c.archivos;
      // True even though no file results: the return value tells that the dates were accepted, not
      // that something was written.
      EXPECT_TRUE(r.Excel("01/03/2024", "31/03/2024"));
      const QStringList textos = Mensajes();
      EXPECT_FALSE(textos.contains("Archivo Generado")) << textos.join("/").toStdString();
      if (!c.archivos.isEmpty()) {
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos[0].startsWith("No se pudo escribir el archivo " + c.archivos[0] + ": "))
            << textos[0].toStdString();
      } else {
        EXPECT_TRUE(textos.isEmpty());
      }
    }
  // The failed write must not have created the missing folder either.
  EXPECT_FALSE(QFile::exists(Carpeta() + "/no"));
}

TEST_F(ReporteMovimientos, ElLibroDeCompromisosSeExportaConSuTitulo) {
  Ejecuta("INSERT INTO KX_TES_COMP_CTAS_PAGAR_COBRAR VALUES ('001', 'COMP', '20', '" + F(2024, 3, 15) +
          "', 'CLP', 100, 'CUI', 'BCH', 'CH-CLP', 'RT', 'BST', 'ST-CLP', 'X')");
  // Shares company, transaction and folio 20 with the commitment above; its type E, payment date
  // and paid amount of 100 are the values expected near the end of the exported line.
  Ejecuta(
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
      "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, Fecha_Mov, Fecha_Pago, "
      "CODIGO_BANCO, CUENTA_BANCO) VALUES ('001', 'COMP', '20', 'E', 'CUI', 'CLP', 100, 100, 100, 100, '" +
      F(2024, 3, 15) + "', '" + F(2024, 3, 15) + "', 'BCH', 'CH-CLP')");
  const QStringList lineas = Exporta_Texto([] { return Informe_Libro_Compromiso("01/03/2024", "31/03/2024", {}); });
  ASSERT_EQ(lineas.size(), 2) << lineas.join("\n").toStdString();
  // The paid MC with its currency beside it.
  EXPECT_EQ(lineas[1], "15/03/2024;20;CLP;100;CUI;BCH;CH-CLP;;;;E;15/03/2024;100;CLP;X;");
}

}  // namespace
