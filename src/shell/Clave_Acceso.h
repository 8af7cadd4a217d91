#pragma once
// How a typed password is checked: the settings of the check, the encoding of the password
// for the login table (as typed, by character substitution, or by the encryption control with
// the key of a remote registry) and the directory bind.
#include <QString>

#include "Directorio.h"

// Reads [General] ActiveDirectory ("SI" in any letter case, else "NO"), Crypt and CrypKey
// (non-zero is true) of the settings file into sActive_Directory, bCrypt and bCrypKey, and
// returns PathLoginAD (default "IIS://localhost").
QString Lee_Configuracion_Acceso();
// The directory connection options of the settings file: [General] ADSinCifrar = "SI" allows a
// plain connection; ADCertificadosCA names the file of the certificates trusted.
TOpciones_Directorio Opciones_Directorio();

// The encryption key from the registry named by the login settings file ([General] sPathLogin
// of the settings file; its [Key] Maquina, Directorio, Path and VALUE). The registry of machine
// Maquina is the file Maquina + ".reg" in the login settings file's folder. False with the
// reason in sTexto. A value of a type that is neither text, number nor bytes raises
// EErrorPlataforma 1012.
bool Lee_Clave_Registro(QString& sTexto);

// Encodes (bCodifica) or decodes sClave in place: unchanged without bCrypt, by
// Invierte_Caracteres without bCrypKey, else by the encryption control with the registry key.
// False, after the fatal message and with sClave empty, when the key cannot be read.
bool Codifica_Clave(bool bCrypt, bool bCrypKey, QString& sClave, bool bCodifica);
// Encodes a typed password for comparison with Password_Sistema; when that fails the run is
// asked to end. Always true.
bool Prepara_Clave_Login(const QString& sLogin, bool bCrypt, bool bCrypKey, QString& sClave);

// Binds to the directory "LDAP://" + sPath with the account in lower case and the password. On
// failure it shows its own message ("Cuenta Bloqueada" or the directory's error text), sets
// sClave to "CLAVE BLOQUEADA" or "USUARIO/CLAVE INCORRECTA" and returns false.
bool Valida_Usuario_AD(const QString& sPath, const QString& sCuenta, QString& sClave,
                       const TOpciones_Directorio& opciones = Opciones_Directorio());
// Whether the account is disabled or locked out. There is no "WinNT://" directory here: the
// state is the login table's, ACTIVO_BLOQUEADO = "BLOQUEADO" of the row whose LOGIN_WINDOWS is
// the account (letter case ignored).
bool Cuenta_AD_Bloqueada(const QString& sDominio, const QString& sCuenta);

// A directory path of the "WinNT://" provider, which has no directory here: the lock screen
// then checks the password against the login table, after the message of Texto_Sin_Directorio_WinNT.
bool Es_Ruta_WinNT(const QString& sPath);
QString Texto_Sin_Directorio_WinNT(const QString& sPath);

// Compares a password with the stored one in code, trailing blanks ignored as the database's
// text comparison does, in a time that does not tell where they differ.
bool Clave_Coincide(const QString& sEscrita, const QString& sGuardada);
