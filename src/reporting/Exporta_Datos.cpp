/*
 * Takes the rows of a query, a table or a memory table out to a workbook, an HTML file that is
 * then opened, or a text file. The export routines wrap their source in a TDatos_Exporta, count
 * its rows and pick a writer by the row count, bUsa_LibXL and the settings of the ini file, which
 * Decide_Genera_Excel reads, may ask the user about, and saves. Exporta_Query_Excel and
 * Exporta_MemTable_Excel try the workbook first and reach those settings only when it is ruled
 * out. Each export runs inside Con_Caja_Error, so a failure ends in a message box and not at the
 * caller.
 */
#include "Exporta_Datos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTime>

#include "Abre_Archivo.h"
#include "Archivo_Ini.h"
#include "Consulta.h"
#include "Consulta_Genera_Excel.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Datos_Exporta.h"
#include "Descargas.h"
#include "Genera_Archivos.h"
#include "Genera_Excel.h"
#include "Mensajes.h"
#include "Plataforma.h"
#include "Rutinas_Texto.h"

namespace {

const QString kSeccion = QStringLiteral("Excel");
// Compared with "less than": 64999 rows still go to a workbook, 65000 do not.
constexpr int kFilas_Libro = 65000;  // from this row count on, no workbook

// Writer failures reach the user in one box; the file was never put in place.
template <class F>
void Con_Caja_Error(F&& f) {
  // The database handler stands first so that its errors get the SQL box even if they are also
  // standard exceptions. A return inside f leaves only f, so a routine with a result must set it
  // through a captured variable.
  try {
    f();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  } catch (const std::exception& e) {
    Mensaje_Opciones(QString::fromUtf8(e.what()), QStringLiteral("Error"), TTipoDialogo::Error, {TBoton::Aceptar});
  }
}

// Hour, minute, second and millisecond, zero-padded so that two times never give one name.
QString Hora_Archivo(TFecha fecha) { return fecha.A_QDateTime_Sin_Zona().time().toString(QStringLiteral("HHmmsszzz")); }

// False, after the message, when the temporary folder is too long for the file names.
bool Temporal_Admitido(const QString& sTemporal) {
  // A folder path of 200 characters is the longest admitted; 201 gives the message.
  if (sTemporal.size() + 20 <= 220) return true;
  Mensaje_Opciones(QStringLiteral("Path del Temp excede maximo de caracteres permitidos"), QStringLiteral("Excel"),
                   TTipoDialogo::Informacion, {TBoton::Aceptar});
  return false;
}

QString Archivo_Html(const QString& sTemporal, QString sTitulo_Limpio, TFecha ahora) {
  // Folder and title together take at most 200 characters: a folder of 50 leaves 150 for the
  // title. The floor of 0 matters because left() with a negative count gives the whole text. The
  // "--", nine digits and ".Html" add 16 more, before any number Archivo_Libre appends.
  sTitulo_Limpio = sTitulo_Limpio.left(std::max<qsizetype>(0, 200 - sTemporal.size())).trimmed();
  return Archivo_Libre(sTemporal + sTitulo_Limpio + QStringLiteral("--") + Hora_Archivo(ahora) +
                       QStringLiteral(".Html"));
}

// The process id keeps two running copies of the program from choosing the same name in the same
// millisecond.
QString Archivo_Libro(const QString& sTemporal, TFecha ahora) {
  return Archivo_Libre(sTemporal + QStringLiteral("Libro") + QString::number(QCoreApplication::applicationPid()) +
                       Hora_Archivo(ahora) + QStringLiteral(".Html"));
}

QString Elige_Archivo_Texto(const QString& sTitulo, const QString& sFiltro, const QString& sExtension) {
  return Elige_Archivo_Guardar(sTitulo, QString(), sFiltro, sExtension);
}
// SaveDialog2 of the preview window.
QString SaveDialog2() {
  return Elige_Archivo_Texto(QStringLiteral("Generación archivo de texto"),
                             QStringLiteral("Archivos de Texto|*.txt|Todos los tipo de archivo|*.*"),
                             QStringLiteral("txt"));
}
// The plain save dialog of the routines: no filter, no default extension.
QString Dialogo_Guardar() { return Elige_Archivo_Texto(QStringLiteral("Guardar como"), QString(), QString()); }

// Holds the busy flag for one scope. The destructor clears it on early returns and exceptions too,
// so an export that fails cannot leave it set. A null pointer means no flag; otherwise the bool
// must outlive the guard.
class TGuarda_Prueba {
 public:
  explicit TGuarda_Prueba(bool* b) : b_(b) {
    if (b_) *b_ = true;
  }
  ~TGuarda_Prueba() {
    if (b_) *b_ = false;
  }

 private:
  bool* b_;
};

}  // namespace

// With none of the keys in the ini file, the user is asked above 200 rows, Excel is the format and
// ";" the separator. Any number but 0 counts as true.
TConfiguracion_Exporta Lee_Configuracion_Exporta() {
  const TArchivoIni ini(sArchivo_Ini);
  TConfiguracion_Exporta c;
  c.bConsulta = ini.Lee_Entero(kSeccion, QStringLiteral("Consulta"), 1) != 0;
  c.bGeneraExcel = ini.Lee_Entero(kSeccion, QStringLiteral("GeneraExcel"), 1) != 0;
  c.iMaxRows = ini.Lee_Entero(kSeccion, QStringLiteral("MaxRows"), 200);
  c.sSeparador = ini.Lee_Texto(kSeccion, QStringLiteral("Separador"), QStringLiteral(";"));
  return c;
}

bool Graba_Configuracion_Exporta(const TConfiguracion_Exporta& c) {
  TArchivoIni ini(sArchivo_Ini);
  const auto booleano = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  // The first write that fails ends the writes, with one box.
  const bool ok =
      (c.bConsulta || ini.Escribe_Texto(kSeccion, QStringLiteral("GeneraExcel"), booleano(c.bGeneraExcel))) &&
      ini.Escribe_Texto(kSeccion, QStringLiteral("Consulta"), booleano(c.bConsulta)) &&
      ini.Escribe_Texto(kSeccion, QStringLiteral("MaxRows"), QString::number(c.iMaxRows)) &&
      ini.Escribe_Texto(kSeccion, QStringLiteral("Separador"), c.sSeparador);
  if (!ok)
    Mensaje_Opciones(
        QStringLiteral("La elección de planilla o archivo de texto no quedó guardada para la próxima vez.\n") +
            ini.Error_Escritura(),
        QStringLiteral("Excel"), TTipoDialogo::Advertencia, {TBoton::Aceptar});
  return ok;
}

// Settles the format in c before anything is written. The question comes only above the limit:
// with MaxRows 200, 200 rows pass unasked and 201 ask. False means the user cancelled, and then
// nothing is saved. A failed save shows its own box but does not stop the export.
bool Decide_Genera_Excel(int iRegistros, TConfiguracion_Exporta& c) {
  c = Lee_Configuracion_Exporta();
  if (iRegistros > c.iMaxRows && c.bConsulta) {
    bool bConsultar = true;
    bool bCancelado = false;
    const bool bExcel = Consulta_Genera_Excel(c.iMaxRows, bConsultar, bCancelado);
    if (bCancelado) return false;
    c.bGeneraExcel = bExcel;
    c.bConsulta = bConsultar;
  }
  Graba_Configuracion_Exporta(c);
  return true;
}

void Btn_ExcelClick(TFuente_Exporta& f) {
  if (f.sNombre_Reporte.isEmpty()) f.sNombre_Reporte = QStringLiteral("LIBRO 1");
  // A call that comes in while an export is under way returns at once. The test must precede the
  // guard, which would otherwise make the call see its own flag.
  if (f.bPrueba && *f.bPrueba) return;
  TGuarda_Prueba guarda(f.bPrueba);
  Con_Caja_Error([&] {
    const TFecha ahora = Obtiene_Fecha_Servidor();
    Espera(1000);
    const QString sTemporal = Plataforma::Directorio_Temporal();
    if (!Temporal_Admitido(sTemporal)) return;
    const QString sArchivo = Archivo_Html(sTemporal, Quita_Acentos(Nombre_Archivo_Valido(f.sNombre_Reporte)), ahora);

    // The source by mode: the query, the table, or the memory table for every other mode.
    static const TTablaMemoria vacia;
    // The wrappers keep references, so the empty table is static and outlives them; it stands in
    // for a null Table_Excel and gives an export of no rows. A query or table mode whose pointer
    // is null also falls through to the memory table.
    std::unique_ptr<TDatos_Exporta> datos;
    TOrigen_Exporta origen = TOrigen_Exporta::Tabla_Memoria;
    if ((f.Table_Qry == 2 || f.Table_Qry == 22) && f.Qry_excel) {
      datos = std::make_unique<TDatos_Consulta>(*f.Qry_excel, f.Columnas_Qry);
      origen = TOrigen_Exporta::Consulta;
    } else if ((f.Table_Qry == 3 || f.Table_Qry == 33) && f.Table_ExcelFis) {
      datos = std::make_unique<TDatos_Consulta>(*f.Table_ExcelFis, f.Columnas_Tabla);
      origen = TOrigen_Exporta::Tabla;
    } else {
      datos = std::make_unique<TDatos_Tabla_Memoria>(f.Table_Excel ? *f.Table_Excel : vacia);
    }
    const int filas = datos->Filas();

    TConfiguracion_Exporta c;
    if (!Decide_Genera_Excel(filas, c)) return;

    // These three modes write an .xlsx whatever format was settled above, though a cancel there
    // has already ended the export. The 5 characters cut off are ".Html".
    if (f.Table_Qry == 11 || f.Table_Qry == 22 || f.Table_Qry == 33) {
      const QString sLibro = sArchivo.left(sArchivo.size() - 5) + QStringLiteral(".xlsx");
      ExportToExcel(sLibro, *datos, f.sNombre_Reporte, origen, f.ProgressBar1);
      return;
    }
    if (c.bGeneraExcel) {
      // The workbook writers get no path from here; sArchivo serves the HTML branch below.
      if (bUsa_LibXL && filas < kFilas_Libro) {
        switch (origen) {
          case TOrigen_Exporta::Consulta: Genera_Excel_Query(*datos, f.sNombre_Reporte, false); break;
          case TOrigen_Exporta::Tabla: Genera_Excel_Tabla(*datos, f.sNombre_Reporte); break;
          case TOrigen_Exporta::Tabla_Memoria: Genera_Excel_MemTable(*datos, f.sNombre_Reporte); break;
        }
        return;
      }
      switch (origen) {
        case TOrigen_Exporta::Consulta: Genera_Html_Excel_Query(sArchivo, *datos, f.sNombre_Reporte, true); break;
        case TOrigen_Exporta::Tabla: Genera_Html_Excel_Tabla(sArchivo, *datos, f.sNombre_Reporte, true); break;
        case TOrigen_Exporta::Tabla_Memoria:
          Genera_Html_Excel_MemTable(sArchivo, *datos, f.sNombre_Reporte, true);
          break;
      }
      // Reached only when the writer returned normally; an exception skips it, so a file that
      // failed is not opened.
      Abre_Archivo_Generado(sArchivo, true, true);
      return;
    }
    const QString sTexto = SaveDialog2();
    // An empty name means that no file was chosen, and the export ends without output. The
    // settings were saved before the dialog and stay saved.
    if (sTexto.isEmpty()) return;
    switch (origen) {
      case TOrigen_Exporta::Consulta: Genera_Texto_Query(sTexto, c.sSeparador, *datos); break;
      case TOrigen_Exporta::Tabla: Genera_Texto_Tabla(sTexto, c.sSeparador, *datos); break;
      case TOrigen_Exporta::Tabla_Memoria: Genera_Texto_MemTable(sTexto, c.sSeparador, *datos); break;
    }
  });
}

// True only when a writer finished; a cancel, an empty file name, a refused folder or an error
// boxed by Con_Caja_Error leaves it false.
bool Exporta_Query_Excel(TQuery& consulta, const std::vector<TDefCampo>& columnas, const QString& sTitulo) {
  bool bEscrito = false;
  Con_Caja_Error([&] {
    // The query must be open before the wrapper is built, because its constructor reads the field
    // names. A query already active is used as it stands, and it is left open afterwards.
    if (!consulta.Active()) consulta.Open();
    const TDatos_Consulta datos(consulta, columnas);
    const int filas = datos.Filas();
    Registra_Descarga(sTitulo, filas, true);
    if (bUsa_LibXL && filas < kFilas_Libro) {
      bExporta_Todos_Campos = true;
      // The writer's answer decides the result: an empty text counts as not written.
      bEscrito = !Genera_Excel_Query(datos, sTitulo, false).isEmpty();
      return;
    }
    const TFecha ahora = Obtiene_Fecha_Servidor();
    Espera(1000);
    const QString sTemporal = Plataforma::Directorio_Temporal();
    if (!Temporal_Admitido(sTemporal)) return;
    const QString sArchivo = Archivo_Html(sTemporal, Nombre_Archivo_Valido(sTitulo), ahora);
    TConfiguracion_Exporta c;
    if (!Decide_Genera_Excel(filas, c)) return;
    if (c.bGeneraExcel) {
      bExporta_Todos_Campos = true;
      Genera_Html_Excel_Query(sArchivo, datos, sTitulo, true);
      // Set before the file is opened, so a failure to open it still answers true: the file exists
      // by then.
      bEscrito = true;
      Abre_Archivo_Generado(sArchivo, true, true);
      return;
    }
    const QString sTexto = Dialogo_Guardar();
    if (sTexto.isEmpty()) return;
    Genera_Texto_Query(sTexto, c.sSeparador, datos);
    bEscrito = true;
  });
  return bEscrito;
}

void Exporta_Query_Libro_Excel(TQuery& consulta, const std::vector<TDefCampo>& columnas, const QString& sTitulo) {
  Con_Caja_Error([&] {
    if (!consulta.Active()) consulta.Open();
    const TFecha ahora = Obtiene_Fecha_Servidor();
    const QString sArchivo = Archivo_Libro(Plataforma::Directorio_Temporal(), ahora);
    const TDatos_Consulta datos(consulta, columnas);
    const int filas = datos.Filas();
    TConfiguracion_Exporta c;
    // The format is settled before the workbook test, so a text-file answer holds for any row
    // count; in Exporta_Query_Excel a small result becomes a workbook without the settings being
    // read.
    if (!Decide_Genera_Excel(filas, c)) return;
    if (!c.bGeneraExcel) {
      // A text-file answer writes the text file, as the other routines do.
      const QString sTexto = Dialogo_Guardar();
      if (!sTexto.isEmpty()) Genera_Texto_Query(sTexto, c.sSeparador, datos);
      return;
    }
    bExporta_Todos_Campos = true;
    // Workbook and HTML alike, the numbers as the printed report shows them: a zero is 0 (the
    // report prints "0,00"); a null amount, as in a header, blank or totals row, is an empty cell.
    if (bUsa_LibXL && filas < kFilas_Libro) {
      Genera_Excel_Query_Como_Informe(datos, sTitulo);
      return;
    }
    Genera_Html_Excel_Query_Como_Informe(sArchivo, datos, QStringLiteral(" "));
    Abre_Archivo_Generado(sArchivo, true, true);
  });
}

// Follows the order of Exporta_Query_Excel, but has no result to give, and its HTML file is named
// by process and time instead of by title.
void Exporta_MemTable_Excel(TTablaMemoria& tabla, const QString& sTitulo) {
  Con_Caja_Error([&] {
    const TDatos_Tabla_Memoria datos(tabla);
    const int filas = datos.Filas();
    Registra_Descarga(sTitulo, filas, false);
    if (bUsa_LibXL && filas < kFilas_Libro) {
      bExporta_Todos_Campos = true;
      Genera_Excel_MemTable(datos, sTitulo);
      return;
    }
    const TFecha ahora = Obtiene_Fecha_Servidor();
    const QString sArchivo = Archivo_Libro(Plataforma::Directorio_Temporal(), ahora);
    TConfiguracion_Exporta c;
    if (!Decide_Genera_Excel(filas, c)) return;
    if (c.bGeneraExcel) {
      bExporta_Todos_Campos = true;
      Genera_Html_Excel_MemTable(sArchivo, datos, sTitulo, true);
      Abre_Archivo_Generado(sArchivo, true, true);
      return;
    }
    const QString sTexto = Dialogo_Guardar();
    if (!sTexto.isEmpty()) Genera_Texto_MemTable(sTexto, c.sSeparador, datos);
  });
}

// Gives the name itself when it is free, else the first free numbered one: with "a.Html" and
// "a-1.Html" taken, the answer is "a-2.Html".
QString Archivo_Libre(const QString& sArchivo) {
  if (!QFileInfo::exists(sArchivo)) return sArchivo;
  const QFileInfo f(sArchivo);
  // The complete base name keeps inner dots, so "x.y.Html" becomes "x.y-1.Html" and a title with
  // dots is not cut short.
  const QString sBase = f.path() + QLatin1Char('/') + f.completeBaseName() + QLatin1Char('-');
  const QString sExtension = f.suffix().isEmpty() ? QString() : QLatin1Char('.') + f.suffix();
  for (int n = 1;; ++n)
    if (const QString s = sBase + QString::number(n) + sExtension; !QFileInfo::exists(s)) return s;
}
