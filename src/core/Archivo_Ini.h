#pragma once
// Settings files with the semantics of the Windows profile functions: section and key
// names without regard to letter case, values trimmed and unquoted, defaults for what is
// missing, a missing file read as all defaults. Files are read as Windows reads them:
// UTF-16 (little or big endian) when they start with its byte-order mark, otherwise UTF-8
// or the ANSI code page. Writes replace the file as a whole, in the file's own encoding.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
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

  // Sets a key and writes the file at once (atomically). False when the file cannot be written.
  bool Escribe_Texto(const QString& seccion, const QString& clave, const QString& valor);
  // Erases the section and writes it again with the keys in order (none: the section is gone),
  // in one write of the file. False when the file cannot be written.
  bool Reemplaza_Seccion(const QString& seccion, const QList<QPair<QString, QString>>& claves);

 private:
  struct Linea {
    QString texto;    // the line as read
    QString seccion;  // section it belongs to (as written)
    QString clave;    // key name when it is a key line
  };
  void Carga();
  int Busca_Clave(const QString& seccion, const QString& clave) const;
  bool Guarda() const;

  enum class TCodificacion { Ansi, Utf8, Utf8_Con_Marca, Utf16_LE, Utf16_BE };

  QString ruta_;
  bool existe_ = false;
  TCodificacion codificacion_ = TCodificacion::Ansi;
  std::vector<Linea> lineas_;
};
