/*
 * Builds the filters for exporting a prepared report, to a PDF file or by e-mail, and lists those
 * usable on this desktop. Each filter pairs its texts with an Exporta lambda that gets the report,
 * a base name and a place for an error text. Both lambdas produce the file through Exporta_PDF and
 * differ only in where it goes.
 */
#include "Filtros_Exportacion.h"

#include <QDir>

#include "Correo.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "Plataforma.h"

std::shared_ptr<const TFiltro_Exportacion> Filtro_PDF() {
  // Built on the first call and shared by later ones, so callers hold the same unchanging object.
  static const auto filtro = [] {
    auto f = std::make_shared<TFiltro_Exportacion>();
    f->Tipo = TFiltro_Exportacion::PDF;
    f->Descripcion = QStringLiteral("Archivo PDF");
    f->Extension = QStringLiteral(".pdf");
    f->Exporta = [](const TReportePreparado& r, const QString& nombre, QString* error) {
      // In the folder where the program writes its exports, as the workbooks.
      const QString carpeta = sDirExcel.trimmed().isEmpty() ? QDir::homePath() : sDirExcel;
      const QString archivo = Dialogos().Elegir_Archivo_Guardar(QStringLiteral("Exportar a PDF"),
                                                                QDir(carpeta).filePath(nombre + QStringLiteral(".pdf")),
                                                                QStringLiteral("Archivo PDF|*.pdf"));
      // error stays untouched here, so a cancel brings no message of its own.
      if (archivo.isEmpty()) return false;  // cancelled
      return r.Exporta_PDF(archivo, error);
    };
    return std::shared_ptr<const TFiltro_Exportacion>(std::move(f));
  }();
  return filtro;
}

std::shared_ptr<const TFiltro_Exportacion> Filtro_Correo() {
  static const auto filtro = [] {
    auto f = std::make_shared<TFiltro_Exportacion>();
    f->Tipo = TFiltro_Exportacion::Correo;
    f->Descripcion = QStringLiteral("Correo electrónico");
    f->Extension = QStringLiteral(".pdf");
    f->Exporta = [](const TReportePreparado& r, const QString& nombre, QString* error) {
      // Folder and name are joined directly: the folder must end in a separator.
      const QString archivo = Plataforma::Directorio_Temporal() + nombre + QStringLiteral(".pdf");
      if (!r.Exporta_PDF(archivo, error)) return false;
      if (Plataforma::Envia_Correo_Con_Adjunto(archivo, r.Nombre)) return true;
      if (error) *error = QStringLiteral("No se pudo abrir el programa de correo");
      return false;
    };
    return std::shared_ptr<const TFiltro_Exportacion>(std::move(f));
  }();
  return filtro;
}

TFiltros_Exportacion Filtros_Exportacion_Registrados() {
  TFiltros_Exportacion filtros{Filtro_PDF()};
  // Asked at each call, so the list follows the mail program's presence.
  if (Plataforma::Programa_Correo_Disponible()) filtros.push_back(Filtro_Correo());
  return filtros;
}
