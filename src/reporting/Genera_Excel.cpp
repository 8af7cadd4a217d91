/*
 * Writes an export's rows into a workbook through libxlsxwriter, then opens the file or says where
 * it is. There are two layouts: Genera_Excel, behind the query, table and memory-table functions,
 * settles its own file name and returns it; ExportToExcel is given the name and reports progress.
 * Both read the company identity, create the workbook and its formats, then write headings and
 * rows while collecting column widths. Cierra has to come before the file is opened, because the
 * library writes the file when the workbook is closed.
 */
#include "Genera_Excel.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Abre_Archivo.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Datos_Exporta.h"
#include "Dialogos.h"
#include "Formato_Numero.h"
#include "Genera_Archivos.h"
#include "Libro_Xlsx.h"
#include "Rutinas_Texto.h"
#include "Valores.h"

namespace {

// Only Query is tested for below; Tabla and MemTable give the same workbook.
enum class TEscritor { Query, Tabla, MemTable };

struct TEncabezado {
  QString sRazon_Social, sDireccion, sUbicacion;
};
TEncabezado Lee_Encabezado() {
  TEncabezado e;
  bool bOk = false;
  Leer_Identidad_Direccion(sempresa_usuario, fItem_Dir_Usuario, e.sRazon_Social, e.sDireccion, e.sUbicacion, bOk);
  return e;
}

// The time down to the millisecond in nine digits: 14:05:09.007 gives 140509007.
QString Hora_Nombre(TFecha fecha) { return fecha.A_QDateTime_Sin_Zona().time().toString(QStringLiteral("HHmmsszzz")); }

// Cleans the text itself, so callers may pass it raw. The merged title does not come through here
// and has to call Texto_Celda on its own.
void Escribe_Texto(lxw_worksheet* hoja, int fila, int col, const QString& texto, lxw_format* formato) {
  Verifica_Libro(worksheet_write_string(hoja, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(col),
                                        Texto_Celda(texto).toUtf8().constData(), formato));
}

// A number cell, or a blank one for a value that is not finite (the file has no form for it).
void Escribe_Numero(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, double numero, lxw_format* formato) {
  if (std::isfinite(numero))
    Verifica_Libro(worksheet_write_number(hoja, fila, col, numero, formato));
  else
    Verifica_Libro(worksheet_write_blank(hoja, fila, col, formato));
}

// Returns the path written, or an empty string when the save dialog is cancelled. sTitulo is a
// copy because the dialog branch cleans it, and the cleaned form is then what the title row shows.
QString Genera_Excel(TEscritor escritor, const TDatos_Exporta& datos, QString sTitulo, bool bBlanco_Ceros,
                     bool bComo_Informe = false) {
  const TEncabezado encabezado = Lee_Encabezado();
  const TFecha ahora = Obtiene_Fecha_Servidor();
  QString archivo;
  QString hoja_nombre;
  // Any value but exactly "NO" means an automatic name and opening the file at the end; "NO" asks
  // for the name and only reports where the file went.
  const bool desplegar = sDesplegar != QLatin1String("NO");
  if (desplegar) {
    hoja_nombre = Quita_Acentos(Nombre_Archivo_Valido(sTitulo));
    // At most 20 characters of the cleaned title, then the time: Ventas at 14:05:09.007 gives
    // Ventas140509007.XLSX when that is the extension. sDirExcel is joined directly, so it must
    // end in a separator.
    archivo = sDirExcel + hoja_nombre.left(20) + Hora_Nombre(ahora) + QLatin1Char('.') + Extension_Libro();
  } else {
    sTitulo = Nombre_Archivo_Valido(sTitulo);
    archivo = Elige_Archivo_Guardar(QStringLiteral("Guardar como"), sDirExcel + sTitulo.left(60),
                                    QStringLiteral("Archivos de EXCEL|*.XLSX|Archivos de EXCEL|*.XLS"),
                                    QStringLiteral("XLSX"), QStringLiteral("xlsx"));
    // Leaves before TLibro exists, so a cancel creates no workbook.
    if (archivo.isEmpty()) return {};
    // The sheet is named after the file, without its extensions.
    hoja_nombre = Nombre_Archivo_Valido(QFileInfo(archivo).fileName().remove(
        QRegularExpression(QStringLiteral("(\\.xlsx?)+$"), QRegularExpression::CaseInsensitiveOption)));
  }
  // Below, i is the sheet column and campos[i] the dataset field. They part as soon as a field is
  // left out: without field 1 of three, campos is {0, 2} and field 2 goes to column 1.
  const std::vector<int> campos = datos.Campos_Escritos(bExporta_Todos_Campos);
  const int n = static_cast<int>(campos.size());

  TLibro libro(archivo);
  lxw_worksheet* hoja = libro.Agrega_Hoja(Nombre_Hoja_Valido(hoja_nombre));

  // The workbook owns its formats, so they are created after it and not freed here.
  lxw_format* f_encabezado = workbook_add_format(libro.Libro());
  format_set_align(f_encabezado, LXW_ALIGN_LEFT);
  format_set_bold(f_encabezado);
  format_set_font_color(f_encabezado, 0x000080);
  format_set_font_size(f_encabezado, 8);
  lxw_format* f_titulo = workbook_add_format(libro.Libro());
  format_set_border(f_titulo, LXW_BORDER_THIN);
  format_set_align(f_titulo, LXW_ALIGN_CENTER);
  format_set_pattern(f_titulo, LXW_PATTERN_SOLID);
  format_set_bg_color(f_titulo, 0xC0C0C0);
  format_set_bold(f_titulo);
  format_set_font_size(f_titulo, 8);
  lxw_format* f_numero = workbook_add_format(libro.Libro());
  format_set_border(f_numero, LXW_BORDER_THIN);
  // A built-in format by its index: 4 is #,##0.00, and the 14 used for dates is the short date.
  format_set_num_format_index(f_numero, 4);
  format_set_font_size(f_numero, 8);
  lxw_format* f_fecha = workbook_add_format(libro.Libro());
  format_set_border(f_fecha, LXW_BORDER_THIN);
  format_set_num_format_index(f_fecha, 14);
  format_set_font_size(f_fecha, 8);

  // Rows count from 0: identity in 0, 2 and 4, title in 6, labels in 7, and record f in f + 8.
  Escribe_Texto(hoja, 0, 0, encabezado.sRazon_Social, f_encabezado);
  Escribe_Texto(hoja, 2, 0, encabezado.sDireccion, f_encabezado);
  Escribe_Texto(hoja, 4, 0, encabezado.sUbicacion, f_encabezado);
  // The library refuses to merge a single cell, so with one column or none the title is an
  // ordinary cell.
  if (n > 1)
    Verifica_Libro(worksheet_merge_range(hoja, 6, 0, 6, static_cast<lxw_col_t>(n - 1),
                                         Texto_Celda(sTitulo).toUtf8().constData(), f_titulo));
  else
    Escribe_Texto(hoja, 6, 0, sTitulo, f_titulo);
  // The longest content of each column in characters, starting from its label and growing as cells
  // are written.
  std::vector<int> anchos(n, 0);
  for (int i = 0; i < n; ++i) {
    const QString etiqueta = Titulo_En_Una_Linea(datos.Campo(campos[i]).DisplayLabel());
    Escribe_Texto(hoja, 7, i, etiqueta, f_titulo);
    anchos[i] = static_cast<int>(etiqueta.size());
  }

  // What each written column is, decided once.
  enum class TRegla { Numero, Fecha, Texto, Portfolio, Folio };
  std::vector<TRegla> reglas(n);
  for (int i = 0; i < n; ++i) {
    const int c = campos[i];
    switch (datos.Clase(c)) {
      case TClaseCampo::Numero: reglas[i] = TRegla::Numero; break;
      case TClaseCampo::Fecha: reglas[i] = TRegla::Fecha; break;
      case TClaseCampo::Texto: {
        const QString etiqueta = datos.Campo(c).DisplayLabel().toUpper();
        // PORTFOLIO contains FOLIO, so it has to be tested first, or a query's portfolio codes
        // that look like numbers would become numbers. For the other writers such a label takes
        // the Folio rule.
        if (escritor == TEscritor::Query && etiqueta.contains(QLatin1String("PORTFOLIO")))
          reglas[i] = TRegla::Portfolio;
        else if (etiqueta.contains(QLatin1String("FOLIO")))
          reglas[i] = TRegla::Folio;
        else
          reglas[i] = TRegla::Texto;
      }
    }
  }
  const bool blanco_ceros = escritor == TEscritor::Query && bBlanco_Ceros;

  const int filas = datos.Filas();
  for (int f = 0; f < filas; ++f) {
    const lxw_row_t fila = static_cast<lxw_row_t>(f + 8);
    for (int i = 0; i < n; ++i) {
      const int c = campos[i];
      const lxw_col_t col = static_cast<lxw_col_t>(i);
      const QVariant valor = datos.Valor(f, c);
      QString texto;
      // A case that writes its own cell leaves with continue; one that breaks hands texto to the
      // text write after the switch.
      switch (reglas[i]) {
        case TRegla::Numero: {
          const double numero = Valor_Numero(valor);
          const bool nulo = valor.isNull() || !valor.isValid();
          // As a report, with blanco_ceros false, a null is blank and a 0 is written as 0. The
          // blank cell is given f_numero to keep the grid's border.
          if ((blanco_ceros && numero == 0) || (bComo_Informe && nulo) || !std::isfinite(numero)) {
            Verifica_Libro(worksheet_write_blank(hoja, fila, col, f_numero));
          } else {
            Verifica_Libro(worksheet_write_number(hoja, fila, col, numero, f_numero));
            anchos[i] = std::max(anchos[i], Ancho_Numero(numero));
          }
          continue;
        }
        case TRegla::Fecha: {
          const TFecha leida = Valor_Fecha(valor);
          const bool nulo = valor.isNull() || !valor.isValid() || !Fecha_Valida(leida);
          // An invalid date is handled as a missing one from here on, with the empty TFecha in its
          // place.
          const TFecha fecha = nulo ? TFecha() : leida;
          // Only dates from this day on become date cells; earlier ones go as text, since the
          // sheet's calendar starts in 1900. The width of 10 is that of a text like 31/12/2020.
          if (fecha.Dias() >= kDia_1900_Libro) {
            Verifica_Libro(worksheet_write_number(hoja, fila, col, Serial_Excel(fecha.Dias()), f_fecha));
            anchos[i] = std::max(anchos[i], 10);
            continue;
          }
          // A query shows a missing or empty date as one space. The other writers leave a missing
          // one blank but write the empty date as its text.
          if (escritor == TEscritor::Query) {
            texto = nulo || fecha.Es_Nula() ? QStringLiteral(" ") : fecha.Texto();
          } else if (nulo) {
            // No date: an empty cell of the date column, never a text "0" in it.
            Verifica_Libro(worksheet_write_blank(hoja, fila, col, f_fecha));
            continue;
          } else {
            texto = fecha.Texto();
          }
          break;
        }
        case TRegla::Folio: {
          double numero = 0;
          // A null folio is written as 0: the parse is skipped and numero keeps its starting
          // value. A text that does not parse, such as A-12, falls through and is kept as text.
          if (valor.isNull() || !valor.isValid() ||
              Texto_A_Float(TDatos_Exporta::Texto(datos.Campo(c), valor).trimmed(), QLatin1Char('.'), numero)) {
            Escribe_Numero(hoja, fila, col, numero, f_numero);
            anchos[i] = std::max(anchos[i], Ancho_Numero(numero));
            continue;
          }
          [[fallthrough]];
        }
        case TRegla::Portfolio:
        case TRegla::Texto:
          // Cleaned before the test for empty, so a text made up only of dropped characters
          // becomes one space too.
          texto = Texto_Celda(TDatos_Exporta::Texto(datos.Campo(c), valor));
          if (texto.isEmpty()) texto = QStringLiteral(" ");
          break;
      }
      // Texts use f_numero for its border and font size; its number format does not change how a
      // text looks.
      Escribe_Texto(hoja, static_cast<int>(fila), i, texto, f_numero);
      anchos[i] = std::max(anchos[i], static_cast<int>(texto.size()));
    }
  }
  // The first column stays at 10 whatever its contents. The others get their longest content plus
  // 1, up to 255, the widest a column can be.
  Verifica_Libro(worksheet_set_column(hoja, 0, 0, 10, nullptr));
  for (int i = 1; i < n; ++i)
    Verifica_Libro(worksheet_set_column(hoja, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                                        std::min(anchos[i] + 1, 255), nullptr));
  libro.Cierra();
  Abre_Archivo_Generado(archivo, desplegar);
  return archivo;
}

}  // namespace

// When opening is not wanted or does not succeed, the box gives the full path, so the user learns
// where the file is.
void Abre_Archivo_Generado(const QString& sArchivo, bool bAbrir, bool bHoja_Calculo) {
  if (bAbrir && Plataforma::Abre_Archivo(sArchivo, bHoja_Calculo)) return;
  Mensaje_Informacion(
      QStringLiteral("Archivo Generado"),
      QStringLiteral("Archivo generado en:\n") + QDir::toNativeSeparators(QFileInfo(sArchivo).absoluteFilePath()));
}

// Drops the characters the workbook's XML cannot hold and cuts at the cell limit, counted in
// UTF-16 units.
QString Texto_Celda(const QString& texto) {
  constexpr qsizetype kLimite = 32767;  // characters a cell holds
  QString t;
  t.reserve(std::min(texto.size(), kLimite));
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
      // A pair goes in whole or not at all: with 32766 units taken, two more would make 32768, so
      // the text ends there.
      if (t.size() + 2 > kLimite) break;
      t += c;
      t += texto[++i];
      continue;
    }
    // XML holds tab, line feed, carriage return and U+0020..U+FFFD, without lone surrogates.
    const bool valido = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xFFFD && !c.isSurrogate());
    // A dropped character uses up no room, as the limit is checked against t and not against i.
    if (!valido) continue;
    if (t.size() + 1 > kLimite) break;
    t += c;
  }
  return t;
}

QString Nombre_Hoja_Valido(const QString& sNombre) {
  QString nombre = Texto_Celda(sNombre).left(31);
  // The cut at 31 can split a surrogate pair; the half left over is removed, which leaves 30.
  if (nombre.size() == 31 && nombre.back().isHighSurrogate()) nombre.chop(1);
  for (QChar& c : nombre) {
    if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
  }
  // Tested after the cut, which can itself bring an apostrophe to the end.
  if (nombre.startsWith(QLatin1Char('\''))) nombre[0] = QLatin1Char('_');
  if (nombre.endsWith(QLatin1Char('\''))) nombre[nombre.size() - 1] = QLatin1Char('_');
  return nombre;
}

// The library writes only the xlsx format, so a setting of XLS, in any letter case, is answered
// with XLSX.
QString Extension_Libro() {
  if (sExtencion.compare(QLatin1String("XLS"), Qt::CaseInsensitive) == 0) return QStringLiteral("XLSX");
  return sExtencion;
}

QString Genera_Excel_Query(const TDatos_Exporta& datos, const QString& sTitulo, bool bBlanco_Ceros) {
  return Genera_Excel(TEscritor::Query, datos, sTitulo, bBlanco_Ceros);
}
QString Genera_Excel_Query_Como_Informe(const TDatos_Exporta& datos, const QString& sTitulo) {
  return Genera_Excel(TEscritor::Query, datos, sTitulo, false, true);
}
QString Genera_Excel_Tabla(const TDatos_Exporta& datos, const QString& sTitulo) {
  return Genera_Excel(TEscritor::Tabla, datos, sTitulo, false);
}
QString Genera_Excel_MemTable(const TDatos_Exporta& datos, const QString& sTitulo) {
  return Genera_Excel(TEscritor::MemTable, datos, sTitulo, false);
}

// Writes every field, hidden ones included, in a plainer layout: identity in rows 0 to 2, title in
// 4, labels in 5 and record f in f + 6.
void ExportToExcel(const QString& sArchivo, const TDatos_Exporta& Table_Genera, const QString& sTituloExcel,
                   TOrigen_Exporta origen, const TProgreso_Exporta& progreso) {
  const TEncabezado encabezado = Lee_Encabezado();
  const int filas = Table_Genera.Filas();
  const int n = Table_Genera.Campos();
  // Both callbacks are optional. An empty dataset starts at position 0, as min(1, 0) keeps it
  // within the range.
  if (progreso.Rango) progreso.Rango(filas);
  if (progreso.Posicion) progreso.Posicion(std::min(1, filas));

  TLibro libro(sArchivo);
  lxw_worksheet* hoja = libro.Agrega_Hoja(Nombre_Hoja_Valido(sTituloExcel));
  lxw_format* f_azul = workbook_add_format(libro.Libro());
  format_set_bold(f_azul);
  format_set_font_color(f_azul, 0x0000FF);
  lxw_format* f_numero = workbook_add_format(libro.Libro());
  format_set_num_format(f_numero, "#,##0.00000000");
  lxw_format* f_fecha = workbook_add_format(libro.Libro());
  format_set_num_format_index(f_fecha, 14);
  lxw_format* f_texto = workbook_add_format(libro.Libro());
  format_set_num_format(f_texto, "@");

  Escribe_Texto(hoja, 0, 0, encabezado.sRazon_Social, f_azul);
  Escribe_Texto(hoja, 1, 0, encabezado.sDireccion, f_azul);
  Escribe_Texto(hoja, 2, 0, encabezado.sUbicacion, f_azul);
  Escribe_Texto(hoja, 4, 0, sTituloExcel, f_azul);
  std::vector<int> anchos(n, 0);
  // Keeps one entry even without fields, because anchos[0] is set from the heading texts next.
  anchos.resize(std::max(n, 1));
  anchos[0] =
      std::max({static_cast<int>(encabezado.sRazon_Social.size()), static_cast<int>(encabezado.sDireccion.size()),
                static_cast<int>(encabezado.sUbicacion.size()), static_cast<int>(sTituloExcel.size())});
  for (int c = 0; c < n; ++c) {
    const QString etiqueta = Titulo_En_Una_Linea(Table_Genera.Campo(c).DisplayLabel());
    Escribe_Texto(hoja, 5, c, etiqueta, f_azul);
    anchos[c] = std::max(anchos[c], static_cast<int>(etiqueta.size()));
  }
  for (int f = 0; f < filas; ++f) {
    const lxw_row_t fila = static_cast<lxw_row_t>(f + 6);
    for (int c = 0; c < n; ++c) {
      const lxw_col_t col = static_cast<lxw_col_t>(c);
      const QVariant valor = Table_Genera.Valor(f, c);
      switch (Table_Genera.Clase(c)) {
        case TClaseCampo::Numero: {
          const double numero = Valor_Numero(valor);
          Escribe_Numero(hoja, fila, col, numero, f_numero);
          // The format shows eight decimals, six more than the two of the other layout, hence the
          // 6.
          anchos[c] = std::max(anchos[c], Ancho_Numero(numero) + 6);
          continue;
        }
        case TClaseCampo::Fecha: {
          const TFecha leida = Valor_Fecha(valor);
          const TFecha fecha = Fecha_Valida(leida) ? leida : TFecha();
          // For a memory table a date before 1900, the empty one included, goes to the text write
          // below; for other origins an empty date is a blank cell.
          if (origen == TOrigen_Exporta::Tabla_Memoria && fecha.Dias() < kDia_1900_Libro) break;
          if (fecha.Es_Nula()) {
            Verifica_Libro(worksheet_write_blank(hoja, fila, col, f_fecha));
          } else {
            Verifica_Libro(worksheet_write_number(hoja, fila, col, Serial_Excel(fecha.Dias()), f_fecha));
            anchos[c] = std::max(anchos[c], 10);
          }
          continue;
        }
        case TClaseCampo::Texto: break;
      }
      const QString texto = Table_Genera.Texto(f, c);
      Escribe_Texto(hoja, static_cast<int>(fila), c, texto, f_texto);
      anchos[c] = std::max(anchos[c], static_cast<int>(texto.size()));
    }
    // Runs one ahead of the rows done and stops at the total: three rows give 1 at the start, then
    // 2, 3, 3.
    if (progreso.Posicion) progreso.Posicion(std::min(f + 2, filas));
  }
  // Column 0 is fitted as well here, wide enough for the heading lines.
  for (int c = 0; c < static_cast<int>(anchos.size()); ++c)
    Verifica_Libro(worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                        std::min(anchos[c] + 1, 255), nullptr));
  libro.Cierra();
  Abre_Archivo_Generado(sArchivo);
}
