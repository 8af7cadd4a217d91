#pragma once
// The XRT folder is a setting of the workstation, so every database the workstation opens (a test
// and a production database alike) writes into the same folder. A date's file is written under a
// pending name that carries the identifier of its database until its rows are committed; a run
// resolves only its own database's pending files and the temporaries of their names, and leaves
// those of any other database, whose own runs resolve them. Choosing a version and creating its
// pending file are done holding the folder's lock, so that two databases never take one name.
#include <QDir>
#include <QString>
#include <QStringList>

#include "Consulta.h"
#include "Fecha.h"

class TDialectoSQL;

// The statements that read the database's identifier and the origin it was drawn on inside a
// write transaction and hold its row until the transaction ends, so that no other copy on the
// same database resolves the folder between the writing of a pending file and the commit of its
// rows: the row is updated (SQLite's write transaction holds the whole database already; SQL
// Server's and Oracle's begin without a lock), then read as the dialect reads a table it must
// keep as it is (on SQL Server with an update lock, which also holds the row's absence until the
// first copy has written it).
QStringList Sentencias_Identidad_Base(const TDialectoSQL& d);

// What tells this database from a copy of it: for a SQLite file, the file's inode and creation
// time (a copy is a new file; a file moved or reached by another path stays the same); for a
// server, the server, the database (or schema) and, on SQL Server, when it was created or
// restored. Database errors reach the caller.
QString Origen_Base_XRT();
// The origin of the SQLite database file at sArchivo.
QString Origen_Archivo_SQLite(const QString& sArchivo);
// Where the database is: its file's full path, or its server and database (container and schema).
QString Lugar_Base_XRT();
// Whether a database whose origin differs from the one its identity was drawn on (at the place
// sLugar_Drawn) is still the database that drew it: restored in that place, or moved away from it
// (no file there, or one that does not hold that identity as its own); a copy leaves its source
// in the place, holding it. False where the place was not recorded.
bool Misma_Base_En_Otro_Origen(const QString& sLugar_Drawn, const QString& sLugar, const QString& sIdentificador);

// The identifier of the database (16 hexadecimal digits), drawn and stored with the database's
// origin the first time it is asked for, and drawn again when the origin stored is not this
// database's (a copy, or a restored backup, of the database that drew it): a copy never takes
// the pending files of the database it was copied from for its own, while the same database
// restored from a backup or moved keeps it (Misma_Base_En_Otro_Origen). Only inside a write
// transaction, which then holds it against every other copy that asks until the transaction
// ends; when another copy stores the first row meanwhile (Oracle holds no absent row), its row
// is read. Database errors reach the caller.
class TIdentidad_Base_XRT {
 public:
  QString Lee();

 private:
  void Libera_Punto();

  TQuery Qry_Bloquea;
  TQuery Qry_Lee;
  TQuery Qry_Inserta;
  TQuery Qry_Cambia;
  TQuery Qry_Origen;
  TQuery Qry_Marca, Qry_Vuelve, Qry_Libera;
};

// The folder's lock, held while a run lists the folder, chooses a version and creates its pending
// file: a hidden file of the folder locked by the run (the system frees it when the process
// dies) and removed when it is given back.
class TBloqueo_Carpeta_XRT {
 public:
  TBloqueo_Carpeta_XRT() = default;
  ~TBloqueo_Carpeta_XRT() { Libera(); }
  TBloqueo_Carpeta_XRT(const TBloqueo_Carpeta_XRT&) = delete;
  TBloqueo_Carpeta_XRT& operator=(const TBloqueo_Carpeta_XRT&) = delete;

  // Waits for the lock up to iEspera_ms; false with the box's text when it stays taken or the
  // folder cannot be locked. A folder in which no file can be created is not held (true).
  bool Toma(const QDir& carpeta, QString& sError, int iEspera_ms = 30000);
  void Libera();
  bool Tomado() const { return fd_ >= 0; }

 private:
  QString ruta_;
  int fd_ = -1;
};

// Creates the empty pending file that holds its name for the run (only if no file has it); false
// with the system's cause.
bool Crea_Pendiente_XRT(const QString& sPendiente, QString& sCausa);

// The name a date's file is written under until its rows are committed: the file's name, the
// movement date with its year (the file's name has none), the database's identifier and
// ".pendiente" ("XRT0510001.TXT.20241005.0f3a9c1d2b4e5f60.pendiente").
QString Nombre_Pendiente_XRT(const QString& sArchivo, TFecha dFecha, const QString& sBase);

struct TPendiente_XRT {
  QString sArchivo;  // the name the file takes ("XRT0510001.TXT")
  TFecha dFecha;
  int iVersion = 0;
  QString sBase;  // the database's identifier; empty in the names of releases that wrote none
};
// The parts of a pending name; false for any other name.
bool Lee_Nombre_Pendiente(const QString& sNombre, TPendiente_XRT& p);

// Whether a file's name is taken in the folder: by the file, or by a pending file (or a writer's
// temporary of one) of any database, which will take that name once its rows are committed. The
// pending files are looked at first: one that takes its name meanwhile is then found under it.
bool Nombre_Tomado_XRT(const QDir& carpeta, const QString& sArchivo);

// Gives a pending file its own name, never over a file already there. Another copy that did it
// first counts as done. False with the box's text: for a name taken, the pending file, the file
// in its place and what to do.
bool Pon_En_Su_Lugar_XRT(const QString& sPendiente, const QString& sRuta, QString& sError);
