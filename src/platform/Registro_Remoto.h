#pragma once
// The remote registry: the registry of each machine is a registry export file in the form
// regedit writes (".reg": REGEDIT4 in the ANSI code page, or version 5.00 in UTF-16). Key paths
// and value names are found without regard to letter case, as the registry does.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

struct TValor_Registro {
  enum TTipo { Texto, Texto_Expandible, Entero, Binario, Otro };
  TTipo tipo = Otro;
  QString texto;       // Texto, Texto_Expandible
  quint32 entero = 0;  // Entero
  QByteArray datos;    // Binario, Otro: the raw bytes
};

class TRegistro_Remoto {
 public:
  // The registry of a machine, from its file; empty when the file cannot be read.
  static std::optional<TRegistro_Remoto> Conecta(const QString& sArchivo);

  // Whether the key exists below the root ("HKEY_LOCAL_MACHINE", ...).
  bool Existe_Clave(const QString& sRaiz, const QString& sPath) const;
  // A value of a key (the name "" or "@" is the key's default value); empty when the key or the
  // value does not exist.
  std::optional<TValor_Registro> Lee_Valor(const QString& sRaiz, const QString& sPath, const QString& sNombre) const;

 private:
  // Values of each key, by lower-case key path and lower-case value name.
  QHash<QString, QHash<QString, TValor_Registro>> claves_;
};
