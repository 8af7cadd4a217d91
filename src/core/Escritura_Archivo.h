#pragma once
// The one checked writer of the files the program writes (exports, interface files, error
// files, counter files, settings). The bytes go to a temporary file in the target's folder,
// written without buffering, every write checked, synced to disk, and only then does the
// temporary take the target's name. Any failure leaves the old file as it was, removes the
// temporary and keeps its cause. QSaveFile is not used: Qt 6.4's commit() can answer true after a
// failed flush of its buffer on a full disk, and put the empty file in place.
#include <QByteArray>
#include <QString>

// The file a path names, through every link in a chain: the file a write replaces (or creates).
QString Archivo_Real(const QString& sRuta);

// Creates a temporary file no one else has, beside sDestino (a real file, not a link), and gives
// it the mode, owner and group of the file it will replace (the owner and group where the system
// allows it); a new file's temporary has 0666 less the umask. The descriptor, or -1 with the cause
// (the system's, for a path it cannot follow, as a loop of links).
int Crea_Temporal(const QString& sDestino, QString& sTemporal, QString& sCausa);

// Syncs the temporary open on fd to disk, closes it and gives it the name sDestino, then syncs
// the folder. fd is closed in every case; on failure the temporary stays for the caller to remove.
// False with the cause.
bool Sincroniza_Y_Renombra(int fd, const QString& sTemporal, const QString& sDestino, QString& sCausa);

class TEscritor_Archivo {
 public:
  explicit TEscritor_Archivo(const QString& sRuta);
  // Without Confirma the temporary is removed and the target stays as it was.
  ~TEscritor_Archivo();
  TEscritor_Archivo(const TEscritor_Archivo&) = delete;
  TEscritor_Archivo& operator=(const TEscritor_Archivo&) = delete;

  // Creates the temporary beside the target; false with the cause.
  bool Abre();
  // Writes every byte or fails; after a failure every later call fails too.
  bool Escribe(const QByteArray& bytes);
  bool Escribe(const char* datos, qint64 largo);
  // Syncs and closes the temporary, then gives it the target's name (the old file's mode,
  // owner and group kept; through links, the file they lead to). False with the cause; the old
  // file stays.
  bool Confirma();
  // Removes the temporary; the target stays as it was.
  void Descarta();

  bool Fallido() const { return !causa_.isEmpty(); }
  // The system's text of the failure ("No space left on device"); empty while none.
  const QString& Causa() const { return causa_; }
  // "No se pudo escribir el archivo " + the target (native separators) + ": " + the cause.
  QString Mensaje() const;
  const QString& Ruta() const { return ruta_; }

 private:
  bool Falla(const QString& sCausa);
  void Cierra_Temporal();

  QString ruta_;
  QString destino_;  // the real file
  QString temporal_;
  int fd_ = -1;
  bool confirmado_ = false;
  QString causa_;
};

// Writes the whole file at once through the writer. False with the writer's message in sError.
bool Escribe_Archivo(const QString& sRuta, const QByteArray& bytes, QString* sError = nullptr);

// The message of a file that could not be written.
QString Mensaje_Escritura_Fallida(const QString& sRuta, const QString& sCausa);

// Removes the temporaries that writers of the file left behind when their process died: the
// hidden names beside the path given that Abre makes for it ("." + its name + "." + a short
// suffix). Only for a file no writer is writing now; the number removed.
int Borra_Temporales_Escritura(const QString& sRuta);
