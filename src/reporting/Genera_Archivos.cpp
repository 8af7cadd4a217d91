/*
 * Turns an export's rows into a separated text file or an HTML page, line by line through
 * TArchivo_Ansi, which gathers encoded bytes and hands them to the checked writer. The public
 * writers only pass a TEscritor value and flags to the two shared routines, Genera_Texto and
 * Genera_Html. Lines may be added freely, but the file counts only once Cierra has run, so it must
 * stay the last step of both. Elige_Archivo_Guardar stands apart: it settles a target name with
 * the user.
 */
#include "Genera_Archivos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Datos_Exporta.h"
#include "Dialogos.h"
#include "Escritura_Archivo.h"
#include "Formato.h"
#include "Formato_Numero.h"
#include "Memoria_Proceso.h"
#include "Mensajes.h"
#include "Plataforma.h"
#include "Texto_Ansi.h"
#include "Valores.h"

namespace {

// In the text files only Query differs; in HTML, Query has its own rules for footer, zeros and
// columns, and Tabla its own heading markup.
enum class TEscritor { Query, Tabla, MemTable };

// Lines go to the checked writer's temporary file in blocks; Cierra gives it the target's name.
class TArchivo_Ansi {
 public:
  explicit TArchivo_Ansi(const QString& ruta) : archivo_(ruta) {
    if (!archivo_.Abre()) Falla();
  }
  // Bytes are handed on once the block reaches 65536 (1 << 16), so a write failure can surface
  // many lines after the text it concerns.
  void Linea(const QString& texto) {
    Agrega_Texto_Ansi(texto, bloque_);
    bloque_ += "\r\n";
    if (bloque_.size() >= 1 << 16) Vacia();
  }
  // The flush comes first, or the last block, usually a partial one, would be missing from the
  // confirmed file.
  void Cierra() {
    Vacia();
    if (!archivo_.Confirma()) Falla();
  }

 private:
  void Vacia() {
    if (!bloque_.isEmpty() && !archivo_.Escribe(bloque_)) Falla();
    bloque_.clear();
  }
  // Never returns: a failed Abre, Escribe or Confirma ends the export here with the writer's own
  // message.
  [[noreturn]] void Falla() { throw EErrorExporta(archivo_.Mensaje()); }
  TEscritor_Archivo archivo_;
  QByteArray bloque_;
};

// Lets the windows repaint during a long export. Event handlers may therefore run between two
// rows, while the file is still open.
void Deja_Correr_Mensajes() { QCoreApplication::processEvents(); }

// A text field between quotes (its quotes doubled) when it holds the separator, a quote or a
// line break; as it is otherwise.
QString Campo_Texto(const QString& texto, const QString& sSeparador) {
  // The separator is tested for emptiness first because every text contains the empty string,
  // which would quote every field. With ";" the text a;b"c comes out as "a;b""c", while plain abc
  // stays bare.
  const bool comillas = (!sSeparador.isEmpty() && texto.contains(sSeparador)) || texto.contains(QLatin1Char('"')) ||
                        texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r'));
  if (!comillas) return texto;
  QString t = texto;
  t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

QString Html(const QString& texto) { return texto.toHtmlEscaped(); }

void Genera_Texto(TEscritor escritor, const QString& sArchivo, const QString& sSeparador, const TDatos_Exporta& datos) {
  const TDevuelve_Memoria_Al_Salir devuelve;
  TArchivo_Ansi archivo(sArchivo);
  QString linea;
  // Names and rows both run over all the fields, hidden ones included, so they stay aligned. Two
  // fields A and B give "A;B;".
  for (int c = 0; c < datos.Campos(); ++c) linea += Campo_Texto(datos.Campo(c).Nombre, sSeparador) + sSeparador;
  archivo.Linea(linea);
  const int filas = datos.Filas();
  for (int f = 0; f < filas; ++f) {
    linea.clear();
    for (int c = 0; c < datos.Campos(); ++c) {
      QString texto = datos.Texto(f, c);
      // Compared on the formatted text and before any quoting, so the field's class plays no part.
      if (escritor == TEscritor::Query && texto == QLatin1String("30/12/1899")) texto = QStringLiteral("0");
      if (datos.Clase(c) == TClaseCampo::Texto) texto = Campo_Texto(texto, sSeparador);
      linea += texto + sSeparador;
    }
    archivo.Linea(linea);
    Deja_Correr_Mensajes();
  }
  archivo.Cierra();
}

// The HTML workbook's numbers keep "." and ","; its style tells the spreadsheet how to show them.
QString Numero_Html(double valor) { return Formatea_Numero(valor, QStringLiteral("#,##0.00000000"), TSeparadores{}); }

// Returns the opening TD tag with its content and leaves the cell open; the caller writes the
// closing tag. The field's class picks the style: xl24 for numbers, xl25 for dates, text for the
// rest.
QString Celda_Html(const TDatos_Exporta& datos, int fila, int campo, bool bMuestra_Ceros, bool bNulo_Blanco) {
  const QVariant valor = datos.Valor(fila, campo);
  switch (datos.Clase(campo)) {
    case TClaseCampo::Numero: {
      const double numero = Valor_Numero(valor);
      const bool nulo = valor.isNull() || !valor.isValid();
      // The two flags are independent: without bMuestra_Ceros a 0 is blank, and with bNulo_Blanco
      // a null is blank even where zeros are shown. NaN and infinities are blank in any case. The
      // blank cell keeps the number style.
      if ((!bMuestra_Ceros && numero == 0) || (bNulo_Blanco && nulo) || !std::isfinite(numero))
        return QStringLiteral("<TD class=xl24>");
      return QStringLiteral("<TD class=xl24>") + Numero_Html(numero);
    }
    case TClaseCampo::Fecha: {
      const TFecha fecha = Valor_Fecha(valor);
      if (fecha.Es_Nula() || !Fecha_Valida(fecha)) return QStringLiteral("<TD class=\"text\">");
      // The date goes in twice: as a day count in x:num for the spreadsheet to calculate with,
      // where 15 significant digits let 45000.5 keep its half day, and as readable text.
      return QStringLiteral("<TD class=xl25 x:num=\"") + QString::number(fecha.Dias(), 'g', 15) +
             QStringLiteral("\">") + fecha.Texto();
    }
    case TClaseCampo::Texto: break;
  }
  const QString texto = TDatos_Exporta::Texto(datos.Campo(campo), valor).trimmed();
  // A text field labelled FOLIO, in any letter case, is shown as a grouped whole number when its
  // text parses: 1234567 becomes 1,234,567. One that does not parse, such as A-12, goes on to the
  // text cell below.
  if (datos.Campo(campo).DisplayLabel().toUpper().contains(QLatin1String("FOLIO"))) {
    double numero = 0;
    if (Texto_A_Float(texto, QLatin1Char('.'), numero))
      return QStringLiteral("<TD class=xl24>") + Formatea_Numero(numero, QStringLiteral("#,##0"), TSeparadores{});
  }
  return QStringLiteral("<TD class=\"text\">") + Html(texto);
}

void Genera_Html(TEscritor escritor, const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo,
                 bool bMuestra_Ceros, bool bNulo_Blanco = false) {
  const TDevuelve_Memoria_Al_Salir devuelve;
  QString titulo = sTitulo;
  QString pie;
  bool hay_pie = false;
  if (escritor == TEscritor::Query) {
    // Splits at the first bar only: "A|B|C" gives the title A and the footer B|C. hay_pie records
    // the bar rather than the text, so "A|" still gets an empty footer.
    const qsizetype barra = titulo.indexOf(QLatin1Char('|'));
    if (barra >= 0) {
      pie = titulo.mid(barra + 1);
      titulo = titulo.left(barra);
      hay_pie = true;
    }
  } else {
    // Overwrites the argument, so the flag passed by the table and memory-table functions has no
    // effect.
    bMuestra_Ceros = true;
  }
  // Field indexes, not fields: headings and rows both loop over this list, which keeps the cells
  // under their labels.
  const std::vector<int> campos = datos.Campos_Escritos(escritor != TEscritor::Query || bExporta_Todos_Campos);

  QString sRazon_Social, sDireccion, sUbicacion;
  bool bOk = false;
  Leer_Identidad_Direccion(sempresa_usuario, fItem_Dir_Usuario, sRazon_Social, sDireccion, sUbicacion, bOk);

  TArchivo_Ansi a(sArchivo);
  a.Linea(QStringLiteral("<HTML xmlns:o=\"urn:schemas-microsoft-com:office:office\""));
  a.Linea(QStringLiteral("xmlns:x=\"urn:schemas-microsoft-com:office:excel\""));
  a.Linea(QStringLiteral(">"));
  a.Linea(QStringLiteral("<head>"));
  a.Linea(QStringLiteral("<style>"));
  // The rules sit inside an HTML comment, closed by the "-->" line below, so a reader that ignores
  // styles does not show them as text.
  a.Linea(QStringLiteral("<!--table"));
  // The two signs are chosen as a pair, so they never coincide: any decimal sign but the point
  // gives comma and point, otherwise point and comma.
  if (Plataforma::Info_Regional(Plataforma::LOCALE_SDECIMAL) != QLatin1String(".")) {
    a.Linea(QStringLiteral("{mso-displayed-decimal-separator:\"\\,\";"));
    a.Linea(QStringLiteral("mso-displayed-thousand-separator:\"\\.\";}"));
  } else {
    a.Linea(QStringLiteral("{mso-displayed-decimal-separator:\"\\.\";"));
    a.Linea(QStringLiteral("mso-displayed-thousand-separator:\"\\,\";}"));
  }
  // Celda_Html uses these class names, so a rename has to be made in both places. The "@" format
  // keeps a text such as 00123 from being read as a number.
  a.Linea(QStringLiteral(".text"));
  a.Linea(QStringLiteral("{mso-number-format:\"\\@\";/*force text*/}"));
  a.Linea(QStringLiteral(".xl25"));
  a.Linea(QStringLiteral("{mso-style-parent:style0;"));
  a.Linea(QStringLiteral("mso-number-format:\"Short Date\";}"));
  a.Linea(QStringLiteral(".xl24"));
  a.Linea(QStringLiteral("{mso-style-parent:style0;"));
  a.Linea(QStringLiteral("mso-number-format:Standard;}"));
  a.Linea(QStringLiteral(".xl32"));
  a.Linea(QStringLiteral("{mso-style-parent:style0;"));
  a.Linea(QStringLiteral("text-align:left;"));
  a.Linea(QStringLiteral("-->"));
  a.Linea(QStringLiteral("</style>"));
  a.Linea(QStringLiteral("<BODY topmargin=4 leftmargin=0 marginheight=0 marginwidth=0>"));
  const QString encabezado[3] = {sRazon_Social, sDireccion, sUbicacion};
  for (int i = 0; i < 3; ++i) {
    const QString blanco = i == 0 ? QStringLiteral(" ") : QString();
    if (escritor == TEscritor::Tabla) {
      a.Linea(QStringLiteral("<h3 font color=\"#000080\" size=\"1\">") + blanco + Html(encabezado[i]));
    } else {
      a.Linea(QStringLiteral("<h3>"));
      a.Linea(QStringLiteral("<font color=\"#000080\" size=\"1\">") + blanco + Html(encabezado[i]));
    }
    a.Linea(QStringLiteral("</h3>"));
  }
  a.Linea(QStringLiteral("<TABLE u1:str BORDER = 1 width = 100% aling = center bordercolor =#00008B >"));
  // A query may leave hidden fields out, so its title spans the written columns only; the other
  // writers write every field.
  const int columnas_titulo = escritor == TEscritor::Query ? static_cast<int>(campos.size()) : datos.Campos();
  a.Linea(QStringLiteral("<TH width=\"100%\" colspan=\"") + QString::number(columnas_titulo) +
          QStringLiteral("\" bgcolor=\"#D3D3D3\">") + Html(titulo));
  a.Linea(QStringLiteral("</TH>"));
  a.Linea(QStringLiteral("<tr>"));
  for (int c : campos) {
    a.Linea(QStringLiteral("<TH width=\"100%\" bgcolor=\"#D3D3D3\">") +
            Html(Titulo_En_Una_Linea(datos.Campo(c).DisplayLabel())));
    a.Linea(QStringLiteral("</TH>"));
  }
  a.Linea(QStringLiteral("</tr>"));
  const int filas = datos.Filas();
  for (int f = 0; f < filas; ++f) {
    a.Linea(QStringLiteral("<tr>"));
    for (int c : campos) {
      a.Linea(Celda_Html(datos, f, c, bMuestra_Ceros, bNulo_Blanco));
      a.Linea(QStringLiteral("</TD >"));
    }
    a.Linea(QStringLiteral("</tr>"));
    Deja_Correr_Mensajes();
  }
  a.Linea(QStringLiteral("</TABLE>"));
  // The footer is a table of its own with a single cell, so its span does not affect the columns
  // above.
  if (hay_pie) {
    a.Linea(QStringLiteral("<TABLE u1:str BORDER = 1 width = 100% aling = left bordercolor =#00008B >"));
    a.Linea(QStringLiteral("<TH width=\"100%\" colspan=\"") + QString::number(datos.Campos()) +
            QStringLiteral("\" bgcolor=\"#D3D3D3\">") + Html(pie));
    a.Linea(QStringLiteral("</TH>"));
    a.Linea(QStringLiteral("</TABLE>"));
  }
  a.Linea(QStringLiteral("</BODY>"));
  a.Linea(QStringLiteral("</HTML>"));
  a.Cierra();
}

}  // namespace

void Genera_Texto_Query(const QString& sArchivo, const QString& sSeparador, const TDatos_Exporta& datos) {
  Genera_Texto(TEscritor::Query, sArchivo, sSeparador, datos);
}
void Genera_Texto_Tabla(const QString& sArchivo, const QString& sSeparador, const TDatos_Exporta& datos) {
  Genera_Texto(TEscritor::Tabla, sArchivo, sSeparador, datos);
}
void Genera_Texto_MemTable(const QString& sArchivo, const QString& sSeparador, const TDatos_Exporta& datos) {
  Genera_Texto(TEscritor::MemTable, sArchivo, sSeparador, datos);
}

void Genera_Html_Excel_Query(const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo,
                             bool bMuestra_Ceros) {
  Genera_Html(TEscritor::Query, sArchivo, datos, sTitulo, bMuestra_Ceros);
}
void Genera_Html_Excel_Query_Como_Informe(const QString& sArchivo, const TDatos_Exporta& datos,
                                          const QString& sTitulo) {
  // Zeros shown and nulls blank; the other callers leave bNulo_Blanco false.
  Genera_Html(TEscritor::Query, sArchivo, datos, sTitulo, true, true);
}
void Genera_Html_Excel_Tabla(const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo,
                             bool bMuestra_Ceros) {
  Genera_Html(TEscritor::Tabla, sArchivo, datos, sTitulo, bMuestra_Ceros);
}
void Genera_Html_Excel_MemTable(const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo,
                                bool bMuestra_Ceros) {
  Genera_Html(TEscritor::MemTable, sArchivo, datos, sTitulo, bMuestra_Ceros);
}

// Loops until the user cancels or a name is settled. With "XLSX" and "xlsx" as the last two
// arguments, ventas becomes ventas.XLSX and ventas.xls becomes ventas.xlsx, while ventas.txt is
// kept as chosen.
QString Elige_Archivo_Guardar(const QString& sTitulo, const QString& sCarpeta, const QString& sFiltro,
                              const QString& sExtension, const QString& sCompletar) {
  for (;;) {
    const QString elegido = Dialogos().Elegir_Archivo_Guardar(sTitulo, sCarpeta, sFiltro);
    if (elegido.isEmpty()) return {};
    QString archivo = elegido;
    const QString sufijo = QFileInfo(archivo).suffix();
    // The added letter takes the case of the suffix's last one: INFORME.XLS becomes INFORME.XLSX.
    // sCompletar needs at least two letters, so that a suffix that matches is not empty when
    // back() reads it.
    if (sufijo.isEmpty() && !sExtension.isEmpty())
      archivo += QLatin1Char('.') + sExtension;
    else if (!sCompletar.isEmpty() && sufijo.compare(sCompletar.chopped(1), Qt::CaseInsensitive) == 0)
      archivo += sufijo.back().isUpper() ? sCompletar.back().toUpper() : sCompletar.back().toLower();
    // The dialog asked about the name chosen; the name written is asked about here.
    if (archivo == elegido || !QFileInfo::exists(archivo)) return archivo;
    const int r = Mensaje_Opciones(QFileInfo(archivo).fileName() + QStringLiteral(" ya existe.\n¿Desea reemplazarlo?"),
                                   sTitulo, TTipoDialogo::Confirmacion, {TBoton::Si, TBoton::No});
    // Any answer but Yes opens the dialog again.
    if (r == mrYes) return archivo;
  }
}
