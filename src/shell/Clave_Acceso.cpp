/*
 * Reads the login settings, prepares typed passwords for comparison and checks accounts against
 * the directory. Lee_Configuracion_Acceso stores the settings in shared globals.
 * Prepara_Clave_Login hands the password to Codifica_Clave, which fetches the key through
 * Lee_Clave_Registro only when the encryption control is in use. Valida_Usuario_AD binds to the
 * directory and, if that fails, asks Cuenta_AD_Bloqueada which message to show. Passwords and keys
 * travel in QString references that are overwritten in place, so callers must expect their
 * argument to change.
 */
#include "Clave_Acceso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "Archivo_Ini.h"
#include "Cifrado.h"
#include "Consulta.h"
#include "Credenciales.h"
#include "DM_Global_Var.h"
#include "Error_Plataforma.h"
#include "Mensajes.h"
#include "Registro_Remoto.h"

namespace {
const QString kGeneral = QStringLiteral("General");

void Mensaje_Simple(const QString& sTexto) {
  Mensaje_Opciones(sTexto, QCoreApplication::applicationName(), TTipoDialogo::Personalizado, {TBoton::Aceptar});
}

// Removes only blanks at the end. Leading blanks and tabs stay, since in a password they are
// significant.
QString Sin_Blancos_Finales(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
  return s.left(n);
}
}  // namespace

QString Lee_Configuracion_Acceso() {
  const TArchivoIni ini(sArchivo_Ini);
  const QString ad = ini.Lee_Texto(kGeneral, QStringLiteral("ActiveDirectory"), QStringLiteral("NO"));
  // Stored as exactly "SI" or "NO", so any other text in the file, such as "yes", ends as "NO".
  sActive_Directory =
      ad.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SI") : QStringLiteral("NO");
  bCrypt = ini.Lee_Entero(kGeneral, QStringLiteral("Crypt"), 0) != 0;
  bCrypKey = ini.Lee_Entero(kGeneral, QStringLiteral("CrypKey"), 0) != 0;
  return ini.Lee_Texto(kGeneral, QStringLiteral("PathLoginAD"), QStringLiteral("IIS://localhost"));
}

TOpciones_Directorio Opciones_Directorio() {
  const TArchivoIni ini(sArchivo_Ini);
  TOpciones_Directorio o;
  // Only "SI", in any letter case, allows the plain connection; other values leave it off.
  o.bPermite_Sin_Cifrar =
      ini.Lee_Texto(kGeneral, QStringLiteral("ADSinCifrar")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
  o.sCertificados_CA = ini.Lee_Texto(kGeneral, QStringLiteral("ADCertificadosCA"));
  return o;
}

// Follows three files: the settings file names the login file, which names the machine, and the
// machine names the .reg file. sTexto serves both outcomes, the key on true and the reason on
// false, so the result must be tested before it is used. The global sPathLogin is set on the way.
bool Lee_Clave_Registro(QString& sTexto) {
  sPathLogin = TArchivoIni(sArchivo_Ini).Lee_Texto(kGeneral, QStringLiteral("sPathLogin"));
  const TArchivoIni login(sPathLogin);
  const QString sMaquina = login.Lee_Texto(QStringLiteral("Key"), QStringLiteral("Maquina"));
  const QString sDirectorio = login.Lee_Texto(QStringLiteral("Key"), QStringLiteral("Directorio"));
  const QString sPath = login.Lee_Texto(QStringLiteral("Key"), QStringLiteral("Path"));
  const QString sValor = login.Lee_Texto(QStringLiteral("Key"), QStringLiteral("VALUE"), QStringLiteral("KEY"));

  static const QStringList raices = {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CURRENT_CONFIG"),
                                     QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKEY_LOCAL_MACHINE")};
  // The root must be spelled in full and in capitals; a short form such as HKLM is refused.
  if (!raices.contains(sDirectorio)) {
    sTexto = QStringLiteral("HKEY: ") + sDirectorio + QStringLiteral(" no válido");
    return false;
  }
  const QString sArchivo = QFileInfo(sPathLogin).dir().filePath(sMaquina + QStringLiteral(".reg"));
  // A blank machine name makes no connection attempt and ends in the same error as a failed one.
  const auto registro = sMaquina.isEmpty() ? std::nullopt : TRegistro_Remoto::Conecta(sArchivo);
  if (!registro) {
    sTexto = QStringLiteral("Error en conexión a: ") + sMaquina;
    return false;
  }
  QString sClave;
  if (const auto valor = registro->Lee_Valor(sDirectorio, sPath, sValor)) {
    switch (valor->tipo) {
      case TValor_Registro::Texto:
      case TValor_Registro::Texto_Expandible: sClave = valor->texto; break;
      // The number is read as signed 32 bits, so 4294967295 gives the key text "-1".
      case TValor_Registro::Entero: sClave = QString::number(qint32(valor->entero)); break;
      // Latin-1 turns each byte into one character, so bytes above 127 are kept one for one.
      case TValor_Registro::Binario: sClave = QString::fromLatin1(valor->datos); break;
      case TValor_Registro::Otro:
        throw EErrorPlataforma(1012, QStringLiteral("No se puede leer la clave del Registro de configuración."));
    }
  }
  // A value that was not found leaves sClave empty and ends here too. A single blank also counts
  // as no key.
  if (sClave.isEmpty() || sClave == QLatin1String(" ")) {
    sTexto = QStringLiteral("No se encontro: ") + sPath;
    return false;
  }
  sTexto = sClave;
  // sTexto keeps the key: QString::data() detaches from a shared copy before Borra_Clave
  // overwrites the characters.
  Borra_Clave(sClave);
  return true;
}

// The parameters bCrypt and bCrypKey hide the globals that Lee_Configuracion_Acceso fills, so the
// caller's values decide.
bool Codifica_Clave(bool bCrypt, bool bCrypKey, QString& sClave, bool bCodifica) {
  if (!bCrypt) return true;
  if (!bCrypKey) {
    // bCodifica plays no part here, because the same substitution serves both directions.
    sClave = Invierte_Caracteres(sClave);
    return true;
  }
  QString sClave_Encriptacion;
  if (!Lee_Clave_Registro(sClave_Encriptacion)) {
    // After a failure sClave_Encriptacion holds the reason, not a key, so it can be shown.
    Mensaje_Opciones(QStringLiteral("ERROR FATAL !!!\nError lectura registro remoto \"") + sClave_Encriptacion +
                         QStringLiteral("\"\n\nSe aborta ejecución del programa"),
                     QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
    // Emptied so that the caller is not left with the password in its unencoded form.
    sClave.clear();
    return false;
  }
  const TControl_Cifrado control;
  try {
    sClave = bCodifica ? control.EncryptString(sClave_Encriptacion, sClave)
                       : control.DecryptString(sClave_Encriptacion, sClave);
  } catch (...) {
    // The key is wiped on the error path as well, before the exception goes on to the caller.
    Borra_Clave(sClave_Encriptacion);
    throw;
  }
  Borra_Clave(sClave_Encriptacion);
  return true;
}

bool Prepara_Clave_Login(const QString& sLogin, bool bCrypt, bool bCrypKey, QString& sClave) {
  Q_UNUSED(sLogin);
  // On failure sClave is already empty; the result does not report it, since it is true either
  // way.
  if (!Codifica_Clave(bCrypt, bCrypKey, sClave, true)) Terminar_Ejecucion();
  return true;
}

// sClave is the password on entry. It stays untouched on success, and on failure it carries a
// status text that callers can tell apart.
bool Valida_Usuario_AD(const QString& sPath, const QString& sCuenta, QString& sClave,
                       const TOpciones_Directorio& opciones) {
  const QString sCuenta_Min = sCuenta.toLower();
  const QString sUrl = Url_Directorio(QStringLiteral("LDAP://") + sPath);
  TResultado_Directorio r;
  // Without a URL no bind is attempted; the message is set here and the failure path below shows
  // it.
  if (sUrl.isEmpty())
    r.sMensaje = QStringLiteral("No hay directorio para la ruta \"") + sPath + QLatin1Char('"');
  else
    r = Autentica_Directorio(sUrl, sCuenta_Min, sClave, opciones);
  if (r.bValido) return true;
  bool bBloqueada = false;
  try {
    bBloqueada = Cuenta_AD_Bloqueada(sPath, sCuenta_Min);
  } catch (const std::exception&) {
    // The account check never decides the answer by its own failure.
  }
  // The typed password is overwritten before the status text takes its place.
  Borra_Clave(sClave);
  if (bBloqueada) {
    Mensaje_Simple(QStringLiteral("Cuenta Bloqueada"));
    sClave = QStringLiteral("CLAVE BLOQUEADA");
  } else {
    Mensaje_Simple(r.sMensaje);
    sClave = QStringLiteral("USUARIO/CLAVE INCORRECTA");
  }
  return false;
}

bool Cuenta_AD_Bloqueada(const QString& sDominio, const QString& sCuenta) {
  Q_UNUSED(sDominio);
  const QString cuenta = sCuenta.trimmed().toLower();
  // A blank account is reported as not locked without a query, so it cannot match rows with a
  // blank LOGIN_WINDOWS.
  if (cuenta.isEmpty()) return false;
  TQuery q(QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Cuenta_AD_Bloqueada"));
  q.SQL.Add(QStringLiteral("SELECT ACTIVO_BLOQUEADO FROM KX_SYS_LOGIN WHERE LOWER(LOGIN_WINDOWS) = :Cuenta"));
  q.ParamByName(QStringLiteral("Cuenta")).AsString(cuenta);
  q.Open();
  bool bBloqueada = false;
  // Several logins can share one Windows account, so every row is read and one BLOQUEADO is
  // enough.
  for (; !q.Eof(); q.Next())
    if (Sin_Blancos_Finales(q.FieldByName(QStringLiteral("ACTIVO_BLOQUEADO")).AsString()) == QLatin1String("BLOQUEADO"))
      bBloqueada = true;
  q.Close();
  return bBloqueada;
}

bool Es_Ruta_WinNT(const QString& sPath) {
  return sPath.trimmed().startsWith(QLatin1String("WinNT://"), Qt::CaseInsensitive);
}

QString Texto_Sin_Directorio_WinNT(const QString& sPath) {
  return QStringLiteral("No hay directorio \"") + sPath.trimmed() +
         QStringLiteral("\" en este equipo: la clave se valida con la tabla de usuarios del sistema");
}

bool Clave_Coincide(const QString& sEscrita, const QString& sGuardada) {
  const QByteArray a = Sin_Blancos_Finales(sEscrita).toUtf8();
  const QByteArray b = Sin_Blancos_Finales(sGuardada).toUtf8();
  // Starts from the lengths, so texts of different length never match: "ab" and "abc" give 2 xor 3
  // = 1.
  unsigned diferencia = unsigned(a.size() ^ b.size());
  const qsizetype n = qMax(a.size(), b.size());
  // Runs to the longer length with no early exit, and differences only accumulate. A missing byte
  // counts as 0.
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? uchar(a[i]) : 0;
    const unsigned char y = i < b.size() ? uchar(b[i]) : 0;
    diferencia |= unsigned(x ^ y);
  }
  return diferencia == 0;
}
