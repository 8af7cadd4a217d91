#pragma once
// Settings files with the semantics of the Windows profile functions: section and key
// names without regard to letter case, values trimmed and unquoted, defaults for what is
// missing, a missing file read as all defaults. Files are read as Windows reads them:
// UTF-16 (little or big endian) when they start with its byte-order mark, otherwise UTF-8
// or the ANSI code page. Writes replace the file as a whole, in the file's own encoding;
// every line the program did not change is written back byte for byte.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

class TArchivoIni {
 public:
  explicit TArchivoIni(QString ruta);

  const QString& Ruta() const { return ruta_; }
  bool Existe() const { return existe_; }

  QString Lee_Texto(const QString& seccion, const QString& clave, const QString& defecto = {}) const;
  int Lee_Entero(const QString& seccion, const QString& clave, int defecto) const;
  bool Existe_Seccion(const QString& seccion) const;
  QStringList Claves_Seccion(const QString& seccion) const;

  // Sets a key and writes the file at once (atomically). False when the file cannot be written,
  // or when what is given would not read back (a line break in the section, key or value, blanks
  // around the key, section or value, a value between quotes, "=" in the key, "]" in the
  // section, a character the file's encoding cannot hold): the file and the reads then stay as
  // they were.
  bool Escribe_Texto(const QString& seccion, const QString& clave, const QString& valor);
  // Erases the section and writes it again with the keys in order (none: the section is gone),
  // in one write of the file. False when the file cannot be written, as Escribe_Texto.
  bool Reemplaza_Seccion(const QString& seccion, const QList<QPair<QString, QString>>& claves);
  // Why the last write failed ("No se pudo escribir el archivo ...: cause"); empty after a success.
  const QString& Error_Escritura() const { return error_escritura_; }

  // Lines of the file looked at by the reads since it was loaded: the cost of a caller's reads
  // (a key costs one line, a section's key list the lines of the file).
  std::size_t Lineas_Examinadas() const { return examinadas_; }

 private:
  struct Linea {
    QString texto;     // the line as read, without its line break
    QString seccion;   // section it belongs to (as written)
    QString clave;     // key name when it is a key line
    QByteArray bruto;  // the bytes read, without the line break; empty once changed
    QByteArray fin;    // the line break as read (empty on a last line without one)
    bool original = false;
  };
  void Carga();
  void Indexa();
  int Busca_Clave(const QString& seccion, const QString& clave) const;
  Linea Nueva_Linea(const QString& texto, const QString& seccion, const QString& clave) const;
  QByteArray Codifica(const QString& texto) const;
  QString Decodifica(const QByteArray& bytes) const;
  // Why the section, key or value would not come back from the file's encoding ("Ω" in an ANSI
  // file); empty when they would.
  QString Motivo_Codificacion(const QString& seccion, const QString& clave, const QString& valor) const;
  QString Nombre_Codificacion() const;
  bool Guarda();
  bool Rechaza(const QString& sMotivo);
  bool Guarda_O_Restituye(std::vector<Linea> previas);

  enum class TCodificacion { Ansi, Utf8, Utf8_Con_Marca, Utf16_LE, Utf16_BE };

  QString ruta_;
  bool existe_ = false;
  TCodificacion codificacion_ = TCodificacion::Ansi;
  QByteArray marca_;  // byte-order mark as read
  QByteArray fin_;    // line break of new lines: the file's first one, else CR LF
  std::vector<Linea> lineas_;
  // Section and key (case folded) -> first line of that key; section -> it has a header.
  QHash<QString, int> claves_;
  QHash<QString, bool> secciones_;
  mutable std::size_t examinadas_ = 0;
  QString error_escritura_;
};
