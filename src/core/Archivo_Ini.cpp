/*
 * Keeps a settings file in memory as a list of lines plus two case-folded indexes, so that values
 * can be looked up by name and the file rebuilt around the lines that changed. Loading picks the
 * encoding from the leading bytes, splits the raw bytes into lines, tags each line with its
 * section and key, and then builds the indexes. A write first checks that its names and value
 * would survive a reread, then edits the list, reindexes and saves the whole file. If the save
 * fails, the earlier list is put back and indexed again, so the reads keep matching the disk.
 */
#include "Archivo_Ini.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "Escritura_Archivo.h"
#include "Texto_Ansi.h"

namespace {
bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Strips one matching pair of quotes and keeps the blanks inside it: `" a "` in quotes gives " a
// ". The length test keeps a lone quote character from being taken as both ends of a pair.
QString Valor_Limpio(QString valor) {
  valor = valor.trimmed();
  if (valor.size() >= 2) {
    const QChar q = valor.front();
    if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && valor.back() == q) valor = valor.mid(1, valor.size() - 2);
  }
  return valor;
}

QString Nombre(const QString& seccion) { return seccion.toCaseFolded(); }
// The line break is a safe separator because loaded lines are split at it and writes refuse it in
// names. Without it, section "ab" with key "c" and section "a" with key "bc" would share one
// entry.
QString Nombre(const QString& seccion, const QString& clave) {
  return seccion.toCaseFolded() + QLatin1Char('\n') + clave.toCaseFolded();
}

// Text after the bracket does not matter: "[Red] x" is a header, and so is "[x]=1", which
// therefore never becomes a key.
bool Es_Encabezado(const QString& texto) {
  const QString t = texto.trimmed();
  return t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'));
}

bool Con_Salto(const QString& texto) { return texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r')); }

// Why a section or key would not read back as written; empty when it would.
QString Motivo_Seccion(const QString& seccion) {
  const QString nombre = QStringLiteral("la sección \"") + seccion + QStringLiteral("\" no se puede escribir: ");
  if (Con_Salto(seccion)) return nombre + QStringLiteral("lleva un salto de línea");
  if (seccion != seccion.trimmed()) return nombre + QStringLiteral("tiene blancos al comienzo o al final");
  // Carga ends the name at the first "]", so "a]b" would come back as section "a".
  if (seccion.contains(QLatin1Char(']'))) return nombre + QStringLiteral("lleva \"]\"");
  return {};
}

QString Motivo_Clave(const QString& clave, const QString& valor) {
  const QString nombre = QStringLiteral("la clave \"") + clave + QStringLiteral("\" no se puede escribir: ");
  // An empty clave in a Linea means that the line is not a key line, so a nameless key could not
  // be found again.
  if (clave.trimmed().isEmpty()) return nombre + QStringLiteral("no tiene nombre");
  if (Con_Salto(clave)) return nombre + QStringLiteral("lleva un salto de línea");
  if (clave != clave.trimmed()) return nombre + QStringLiteral("tiene blancos al comienzo o al final");
  // The key ends at the first "=": key "a=b" with value "1" would come back as key "a" with value
  // "b=1". An "=" inside the value does no harm.
  if (clave.contains(QLatin1Char('='))) return nombre + QStringLiteral("lleva \"=\"");
  // Carga skips lines that start with ";", and a leading "[" can turn the line into a header: key
  // "[x" with value "1]" would be written as "[x=1]".
  if (clave.startsWith(QLatin1Char(';')) || clave.startsWith(QLatin1Char('[')))
    return nombre + QStringLiteral("comienza con \"") + clave.front() + QLatin1Char('"');
  if (Con_Salto(valor)) return nombre + QStringLiteral("su valor lleva un salto de línea");
  // A value reads back trimmed and without the quotes around it.
  if (valor != valor.trimmed()) return nombre + QStringLiteral("su valor tiene blancos al comienzo o al final");
  if (Valor_Limpio(valor) != valor) return nombre + QStringLiteral("su valor va entre comillas");
  return {};
}
}  // namespace

TArchivoIni::TArchivoIni(QString ruta) : ruta_(std::move(ruta)) { Carga(); }

// Splits the bytes before decoding them, so each line keeps its exact bytes and line break for
// Guarda. An empty path or a file that cannot be opened leaves no lines, and the reads then give
// their defaults.
void TArchivoIni::Carga() {
  lineas_.clear();
  marca_.clear();
  fin_.clear();
  QFile f(ruta_);
  existe_ = !ruta_.isEmpty() && f.open(QIODevice::ReadOnly);
  if (existe_) {
    const QByteArray bytes = f.readAll();
    auto con_marca = [&bytes](const char* marca) { return bytes.startsWith(QByteArray(marca)); };
    if (con_marca("\xFF\xFE") || con_marca("\xFE\xFF")) {
      codificacion_ = con_marca("\xFF\xFE") ? TCodificacion::Utf16_LE : TCodificacion::Utf16_BE;
      marca_ = bytes.left(2);
    } else if (con_marca("\xEF\xBB\xBF")) {
      codificacion_ = TCodificacion::Utf8_Con_Marca;
      marca_ = bytes.left(3);
    } else {
      // Plain ASCII reads the same either way: such a file is the Windows profile's own, in its code
      // page, and what the code page cannot hold is refused as in any ANSI file.
      const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) == 0; });
      bool utf8 = false;
      if (!ascii) Decodifica_Texto(bytes, &utf8);
      codificacion_ = utf8 ? TCodificacion::Utf8 : TCodificacion::Ansi;
    }
    const bool utf16 = codificacion_ == TCodificacion::Utf16_LE || codificacion_ == TCodificacion::Utf16_BE;
    const bool le = codificacion_ == TCodificacion::Utf16_LE;
    // The scan advances by whole code units, so in UTF-16 a 0x0A byte that is half of another
    // character is not taken for a line break.
    const qsizetype ancho = utf16 ? 2 : 1;  // bytes per code unit
    // Whether the code unit at i is the character c.
    auto es = [&](qsizetype i, char c) {
      if (!utf16) return bytes[i] == c;
      return i + 1 < bytes.size() && bytes[le ? i : i + 1] == c && bytes[le ? i + 1 : i] == '\0';
    };
    QString seccion;
    qsizetype inicio = marca_.size();
    while (inicio < bytes.size()) {
      qsizetype i = inicio;
      while (i < bytes.size() && !es(i, '\n')) i += ancho;
      // The scan can step past the end when a UTF-16 file has an odd number of bytes; the two
      // limits keep the slices inside the buffer and the leftover byte in the last line.
      const qsizetype fin_linea = std::min(i + ancho, bytes.size());
      qsizetype fin_texto = std::min(i, bytes.size());
      // A CR directly before the LF goes to the line break, not to the text. The lower bound keeps
      // the test from looking back into the previous line.
      if (fin_texto - ancho >= inicio && es(fin_texto - ancho, '\r')) fin_texto -= ancho;
      Linea l;
      l.bruto = bytes.mid(inicio, fin_texto - inicio);
      l.fin = bytes.mid(fin_texto, fin_linea - fin_texto);
      l.original = true;
      l.texto = Decodifica(l.bruto);
      if (fin_.isEmpty() && !l.fin.isEmpty()) fin_ = l.fin;
      const QString t = l.texto.trimmed();
      // The header test comes before the key test because a header may also contain "=". For
      // "[Red] x" the bracket is at 4, so mid(1, 3) gives "Red".
      if (Es_Encabezado(t)) {
        seccion = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
      } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
        // A line such as "=5" leaves the key empty and is from then on kept as plain text.
        l.clave = t.left(t.indexOf(QLatin1Char('='))).trimmed();
      }
      // Headers, comments and blank lines carry the section too, which is how Reemplaza_Seccion
      // removes them along with the keys.
      l.seccion = seccion;
      lineas_.push_back(std::move(l));
      inicio = fin_linea;
    }
  }
  // The break is encoded like the rest of the file, so in UTF-16 it takes four bytes.
  if (fin_.isEmpty()) fin_ = Codifica(QStringLiteral("\r\n"));
  Indexa();
}

// The key index holds positions in lineas_, so it must be rebuilt after lines are inserted or
// removed.
void TArchivoIni::Indexa() {
  claves_.clear();
  secciones_.clear();
  claves_.reserve(static_cast<qsizetype>(lineas_.size()));
  for (size_t i = 0; i < lineas_.size(); ++i) {
    const Linea& l = lineas_[i];
    if (!l.clave.isEmpty()) {
      const QString nombre = Nombre(l.seccion, l.clave);
      if (!claves_.contains(nombre)) claves_.insert(nombre, static_cast<int>(i));  // the first one counts
    } else if (Es_Encabezado(l.texto)) {
      secciones_.insert(Nombre(l.seccion), true);
    }
  }
}

int TArchivoIni::Busca_Clave(const QString& seccion, const QString& clave) const {
  ++examinadas_;
  return claves_.value(Nombre(seccion, clave), -1);
}

QString TArchivoIni::Lee_Texto(const QString& seccion, const QString& clave, const QString& defecto) const {
  const int i = Busca_Clave(seccion, clave);
  if (i < 0) return defecto;
  // The index holds key lines only, so the "=" is there. Cutting at the first one leaves later
  // ones in the value: "a=x=y" reads as "x=y".
  const QString& t = lineas_[i].texto;
  return Valor_Limpio(t.mid(t.indexOf(QLatin1Char('=')) + 1));
}

// Decimal is tried first, then "0x": "0x1F" gives 31. A missing key, trailing text as in "12abc"
// or a number too large for an int gives the default.
int TArchivoIni::Lee_Entero(const QString& seccion, const QString& clave, int defecto) const {
  bool ok = false;
  const QString texto = Lee_Texto(seccion, clave);
  const int valor = texto.toInt(&ok);
  if (ok) return valor;
  // Hexadecimal values as the profile functions accept them.
  if (texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const int hex = texto.mid(2).toInt(&ok, 16);
    if (ok) return hex;
  }
  return defecto;
}

bool TArchivoIni::Existe_Seccion(const QString& seccion) const {
  ++examinadas_;
  return secciones_.contains(Nombre(seccion));
}

// Walks the lines rather than the index, so the keys come in file order and a repeated key is
// listed each time.
QStringList TArchivoIni::Claves_Seccion(const QString& seccion) const {
  QStringList claves;
  examinadas_ += lineas_.size();
  for (const Linea& l : lineas_)
    if (!l.clave.isEmpty() && Igual(l.seccion, seccion)) claves << l.clave;
  return claves;
}

TArchivoIni::Linea TArchivoIni::Nueva_Linea(const QString& texto, const QString& seccion, const QString& clave) const {
  Linea l;
  l.texto = texto;
  l.seccion = seccion;
  l.clave = clave;
  l.fin = fin_;
  return l;
}

// Returns false so that a writer can record the reason and leave in one statement, before touching
// any line.
bool TArchivoIni::Rechaza(const QString& sMotivo) {
  error_escritura_ = Mensaje_Escritura_Fallida(ruta_, sMotivo);
  return false;
}

QString TArchivoIni::Motivo_Codificacion(const QString& seccion, const QString& clave, const QString& valor) const {
  const auto no_guarda = [this](const QString& texto) -> QString {
    if (Decodifica(Codifica(texto)) == texto) return {};
    // The first character that comes back as another one.
    for (qsizetype i = 0; i < texto.size();) {
      // A surrogate pair is tested as one character, since half of it would fail on its own and
      // the message would show a broken character.
      const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
      const QString c = texto.mid(i, n);
      if (Decodifica(Codifica(c)) != c) return c;
      i += n;
    }
    // Reached when each character survives alone but the whole text does not; the message then
    // quotes all of it.
    return texto;
  };
  const auto motivo = [this](const QString& sNombre, const QString& sQue, const QString& c) {
    return sNombre + QStringLiteral(" no se puede escribir: ") + sQue + QStringLiteral(" \"") + c +
           QStringLiteral("\", que un archivo ") + Nombre_Codificacion() + QStringLiteral(" no puede guardar");
  };
  if (const QString c = no_guarda(seccion); !c.isEmpty())
    return motivo(QStringLiteral("la sección \"") + seccion + QLatin1Char('"'), QStringLiteral("lleva"), c);
  const QString nombre = QStringLiteral("la clave \"") + clave + QLatin1Char('"');
  if (const QString c = no_guarda(clave); !c.isEmpty()) return motivo(nombre, QStringLiteral("lleva"), c);
  if (const QString c = no_guarda(valor); !c.isEmpty()) return motivo(nombre, QStringLiteral("su valor lleva"), c);
  return {};
}

QString TArchivoIni::Nombre_Codificacion() const {
  switch (codificacion_) {
    case TCodificacion::Ansi: return QStringLiteral("ANSI (Windows-1252)");
    case TCodificacion::Utf8:
    case TCodificacion::Utf8_Con_Marca: return QStringLiteral("UTF-8");
    case TCodificacion::Utf16_LE:
    case TCodificacion::Utf16_BE: return QStringLiteral("UTF-16");
  }
  return {};
}

bool TArchivoIni::Escribe_Texto(const QString& seccion, const QString& clave, const QString& valor) {
  // What would not read back is refused: the file and the reads stay as they were.
  if (const QString m = Motivo_Seccion(seccion); !m.isEmpty()) return Rechaza(m);
  if (const QString m = Motivo_Clave(clave, valor); !m.isEmpty()) return Rechaza(m);
  if (const QString m = Motivo_Codificacion(seccion, clave, valor); !m.isEmpty()) return Rechaza(m);
  // Copied before the first edit, so that Guarda_O_Restituye can undo it.
  std::vector<Linea> previas = lineas_;
  const QString texto = clave + QLatin1Char('=') + valor;
  const int i = Busca_Clave(seccion, clave);
  if (i >= 0) {
    Linea& l = lineas_[i];
    l.texto = texto;
    l.bruto.clear();
    // Makes Guarda encode the new text instead of the old bytes; the line keeps its own line
    // break.
    l.original = false;
  } else {
    // After the last line of the section, or a new section at the end.
    int ultimo = -1;
    // Counts only headers and keys, so a new key goes before the comments or blank lines that
    // close the section. With "[A]", "x=1", a blank line and "[B]", ultimo is 1 and the key goes
    // in at 2.
    for (size_t k = 0; k < lineas_.size(); ++k)
      if (Igual(lineas_[k].seccion, seccion) && (!lineas_[k].clave.isEmpty() || Es_Encabezado(lineas_[k].texto)))
        ultimo = static_cast<int>(k);
    if (ultimo < 0) {
      lineas_.push_back(Nueva_Linea(QLatin1Char('[') + seccion + QLatin1Char(']'), seccion, {}));
      lineas_.push_back(Nueva_Linea(texto, seccion, clave));
    } else {
      lineas_.insert(lineas_.begin() + ultimo + 1, Nueva_Linea(texto, seccion, clave));
    }
  }
  return Guarda_O_Restituye(std::move(previas));
}

bool TArchivoIni::Reemplaza_Seccion(const QString& seccion, const QList<QPair<QString, QString>>& claves) {
  if (const QString m = Motivo_Seccion(seccion); !m.isEmpty()) return Rechaza(m);
  // All pairs are checked before anything changes, so one bad pair refuses the whole replacement.
  for (const auto& [clave, valor] : claves) {
    if (const QString m = Motivo_Clave(clave, valor); !m.isEmpty()) return Rechaza(m);
    if (const QString m = Motivo_Codificacion(seccion, clave, valor); !m.isEmpty()) return Rechaza(m);
  }
  // Must be a copy taken here, since the loop below moves lines out of lineas_.
  std::vector<Linea> previas = lineas_;
  std::vector<Linea> quedan;
  quedan.reserve(lineas_.size() + claves.size() + 1);
  for (Linea& l : lineas_)
    if (!Igual(l.seccion, seccion)) quedan.push_back(std::move(l));
  lineas_ = std::move(quedan);
  // The section is written again at the end of the file, wherever it stood before, and its
  // comments are not kept.
  if (!claves.isEmpty()) {
    lineas_.push_back(Nueva_Linea(QLatin1Char('[') + seccion + QLatin1Char(']'), seccion, {}));
    for (const auto& [clave, valor] : claves)
      lineas_.push_back(Nueva_Linea(clave + QLatin1Char('=') + valor, seccion, clave));
  }
  return Guarda_O_Restituye(std::move(previas));
}

bool TArchivoIni::Guarda_O_Restituye(std::vector<Linea> previas) {
  Indexa();
  if (!Guarda()) {
    // The file on disk stays as it was, and so do the reads.
    lineas_ = std::move(previas);
    Indexa();
    return false;
  }
  existe_ = true;
  return true;
}

// Adds no byte-order mark; Guarda puts marca_ back once, at the start of the file.
QByteArray TArchivoIni::Codifica(const QString& texto) const {
  switch (codificacion_) {
    case TCodificacion::Ansi: return A_Texto_Ansi(texto);
    case TCodificacion::Utf8:
    case TCodificacion::Utf8_Con_Marca: return texto.toUtf8();
    case TCodificacion::Utf16_LE:
    case TCodificacion::Utf16_BE: {
      QStringEncoder utf16(
          codificacion_ == TCodificacion::Utf16_LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
          QStringConverter::Flag::Stateless);
      return utf16.encode(texto);
    }
  }
  return {};
}

QString TArchivoIni::Decodifica(const QByteArray& bytes) const {
  switch (codificacion_) {
    case TCodificacion::Ansi: return Desde_Texto_Ansi(bytes);
    case TCodificacion::Utf8:
    case TCodificacion::Utf8_Con_Marca: return QString::fromUtf8(bytes);
    case TCodificacion::Utf16_LE:
    case TCodificacion::Utf16_BE: {
      QStringDecoder utf16(
          codificacion_ == TCodificacion::Utf16_LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
          QStringConverter::Flag::Stateless);
      return utf16.decode(bytes);
    }
  }
  return {};
}

bool TArchivoIni::Guarda() {
  QByteArray bytes = marca_;
  // Encoded so that the comparison with a line's break also works on the two-byte units of UTF-16.
  const QByteArray salto = Codifica(QStringLiteral("\n"));
  for (size_t i = 0; i < lineas_.size(); ++i) {
    const Linea& l = lineas_[i];
    bytes += l.original ? l.bruto : Codifica(l.texto);
    // A last line without a line break gets one when lines follow it now.
    bytes += (!l.fin.endsWith(salto) && i + 1 < lineas_.size()) ? fin_ : l.fin;
  }
  error_escritura_.clear();
  return Escribe_Archivo(ruta_, bytes, &error_escritura_);
}
