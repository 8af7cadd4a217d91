/*
 * Prepares what an export needs before a test and undoes it afterwards: company rows in the
 * database, the global export settings, two folders, and a recorder in place of the file opener.
 * The sample rows exist twice, once as a memory table and once as a SQL query, and the two must
 * hold equal values because the tests compare writers fed from either source with shared expected
 * text. The remaining helpers handle the ini file and read results back from disk, as raw bytes,
 * as a folder listing or as a workbook that a Python script turns into JSON.
 */
#include "Exporta_Prueba.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include "Abre_Archivo.h"
#include "DM_Global_Var.h"
#include "Descargas.h"
#include "Genera_Archivos.h"

void TPruebaExporta::SetUp() {
  TPruebaBaseDatos::SetUp();
  Restablece_Descargas();
  // LCD names STG in its last column, which is what lets the third header line come out as "Las
  // Condes - Santiago". The expected files depend on these exact texts.
  Ejecuta({QStringLiteral("INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Razon_Social_Pat) "
                          "VALUES ('EMP', 'J', 'Compañía de Inversión')"),
           QStringLiteral("INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo) "
                          "VALUES ('EMP', 1, 'Av. Providencia 1234', 'LCD')"),
           QStringLiteral("INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) "
                          "VALUES ('LCD', 'Las Condes', 'STG')"),
           QStringLiteral("INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion) VALUES ('STG', 'Santiago')")});
  // The fixture owns the object; the global only borrows it, so the global must not outlive
  // direcciones_.
  direcciones_ = std::make_unique<TdmIdentidad_Direccion>();
  dmIdentidad_Direccion = direcciones_.get();
  sempresa_usuario = QStringLiteral("EMP");
  fItem_Dir_Usuario = 1;
  dir_excel = Carpeta() + QStringLiteral("/excel/");
  dir_temporal = Carpeta() + QStringLiteral("/tmp/");
  QDir().mkpath(dir_excel);
  QDir().mkpath(dir_temporal);
  // Saved before the override so that TearDown can put it back. On Unix, Qt takes its temporary
  // folder from TMPDIR.
  tmpdir_previo_ = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(dir_temporal));
  sDirExcel = dir_excel;
  sExtencion = QStringLiteral("XLSX");
  sDesplegar = QStringLiteral("SI");
  bUsa_LibXL = true;
  bExporta_Todos_Campos = false;
  // The callback captures this fixture, so it must be replaced before the fixture goes. Returning
  // true reports a successful opening.
  Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool hoja) {
    aperturas.push_back({archivo, hoja});
    return true;
  });
}

void TPruebaExporta::TearDown() {
  Plataforma::Establece_Abre_Archivo({});
  // qgetenv gives an empty array both for an unset variable and for an empty one, so both cases
  // end as unset.
  if (tmpdir_previo_.isEmpty())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", tmpdir_previo_);
  bExporta_Todos_Campos = false;
  dmIdentidad_Direccion = nullptr;
  direcciones_.reset();
  TPruebaBaseDatos::TearDown();
}

std::vector<TDefCampo> TPruebaExporta::Columnas_Muestra() {
  std::vector<TDefCampo> c(5);
  c[0] = {QStringLiteral("Nombre"), TTipoCampo::Texto, 0, QStringLiteral("Descripción")};
  c[1] = {QStringLiteral("Folio"), TTipoCampo::Texto, 0, QStringLiteral("Folio Interno")};
  c[2] = {QStringLiteral("Monto"), TTipoCampo::Flotante, 0, QStringLiteral("Monto")};
  c[3] = {QStringLiteral("Fecha"), TTipoCampo::Fecha, 0, QStringLiteral("Fecha")};
  c[4] = {QStringLiteral("Oculto"), TTipoCampo::Texto, 0, QStringLiteral("Oculto")};
  c[4].Visible = false;
  return c;
}

void TPruebaExporta::Llena_Muestra(TTablaMemoria& t) const {
  // Declared from the same list that accompanies the query, so names, kinds, labels and visibility
  // agree in both forms.
  for (const TDefCampo& d : Columnas_Muestra()) t.Agrega_Campo(d.Nombre, d.Tipo, 0, d.Etiqueta).Visible = d.Visible;
  const auto fila = [&t](const QString& nombre, const QString& folio, double monto, TFecha fecha, const QString& o) {
    t.Append();
    t.FieldByName("Nombre").AsString(nombre);
    t.FieldByName("Folio").AsString(folio);
    t.FieldByName("Monto").AsFloat(monto);
    t.FieldByName("Fecha").AsDateTime(fecha);
    t.FieldByName("Oculto").AsString(o);
  };
  // Each row carries edge cases: blanks round a text, a numeric Folio, a zero amount, an empty
  // date, a negative amount and a time of noon (half a day). Any change here must also be made in
  // Abre_Muestra.
  fila(QStringLiteral(" Acción "), QStringLiteral("12345"), 0, TFecha::Desde(2024, 3, 15), QStringLiteral("x"));
  fila(QStringLiteral("Otro"), QStringLiteral("ABC"), 0.5, TFecha(), QStringLiteral("y"));
  fila(QStringLiteral("Tercero"), QStringLiteral(" 7 "), -1234567.891, TFecha::Desde(2024, 3, 15).Suma_Dias(0.5),
       QStringLiteral("z"));
}

void TPruebaExporta::Abre_Muestra(TQuery& q) const {
  q.SQL.Add(
      QStringLiteral("SELECT ' Acción ' AS Nombre, '12345' AS Folio, 0.0 AS Monto,"
                     " '2024-03-15 00:00:00.000' AS Fecha, 'x' AS Oculto"));
  // 1899-12-30 is day zero, the counterpart of the default TFecha in the memory table.
  q.SQL.Add(QStringLiteral("UNION ALL SELECT 'Otro', 'ABC', 0.5, '1899-12-30 00:00:00.000', 'y'"));
  q.SQL.Add(QStringLiteral("UNION ALL SELECT 'Tercero', ' 7 ', -1234567.891, '2024-03-15 12:00:00.000', 'z'"));
  q.Open();
}

void TPruebaExporta::Llena_Filas(TTablaMemoria& t, int n) {
  t.Agrega_Campo(QStringLiteral("Numero"), TTipoCampo::Entero);
  t.Reserva(n);
  for (int i = 0; i < n; ++i) {
    t.Append();
    t.Fields(0).AsInteger(i);
  }
}

void TPruebaExporta::Escribe_Ini(const QString& texto) {
  QFile f(sArchivo_Ini);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto.toUtf8());
}

QString TPruebaExporta::Lee_Ini() const { return QString::fromUtf8(Lee(sArchivo_Ini)); }

QByteArray TPruebaExporta::Lee(const QString& archivo) {
  QFile f(archivo);
  // A file that can't be opened reads as empty, so an exact comparison with expected text fails
  // instead of stopping the test.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QStringList TPruebaExporta::Archivos(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QJsonObject TPruebaExporta::Lee_Libro(const QString& archivo) {
  QProcess p;
  p.start(QStringLiteral(TESORERIA_PYTHON3), {QStringLiteral(TESORERIA_DIR_PRUEBAS_REPORTES "/lee_libro.py"), archivo});
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // Output that is not JSON yields an empty object, and the later checks on its cells then fail by
  // value.
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
