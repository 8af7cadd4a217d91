/*
 * Checks the password typed on the lock screen and answers whether the screen opens, stays locked
 * or the program ends. Acepta chooses between the directory and the login table; both ways read
 * the user's row through Lee_Login and test expiry and blocking only once the password has been
 * accepted. Refusals go through Falla, which shows the message and keeps the lock. The lock flag
 * is cleared at the very end of Acepta, so an earlier return leaves it untouched.
 */
#include "Desbloqueo.h"

#include "Clave_Acceso.h"
#include "Credenciales.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"

namespace {
const QString kDebe_Ingresar = QStringLiteral("¡Debe Ingresar Clave! ");
const QString kClave_Incorrecta = QStringLiteral("¡Clave Incorrecta! ");
const QString kUsuario_AD = QStringLiteral("¡USUARIO A.D. NO DEFINIDO o NO VALIDO! ");
}  // namespace

TResultado_Desbloqueo TDesbloqueo_Pantalla::Falla(const QString& sMensaje) const {
  Mensaje_Informacion(sCaption, sMensaje);
  return TResultado_Desbloqueo::Sigue_Bloqueada;
}

TDesbloqueo_Pantalla::TFila_Login TDesbloqueo_Pantalla::Lee_Login() {
  TQuery& q = QRY_consulta;
  // The statement is built on the first call and stays in the query; later calls only bind the
  // login again.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Password_Sistema, Empresa_Login, LOGIN_WINDOWS, fecha_expiracion,"));
    q.SQL.Add(QStringLiteral("  ACTIVO_BLOQUEADO FROM KX_SYS_LOGIN WHERE Login_Sistema = :Login_Sistema"));
  }
  q.ParamByName(QStringLiteral("Login_Sistema")).AsString(sLogin_sistema);
  q.Open();
  // With no row the defaults stand: bExiste false and bEmpresa_Nula true, either of which makes
  // the login-table check refuse.
  TFila_Login fila;
  if (!q.Eof()) {
    fila.bExiste = true;
    fila.sPassword = q.FieldByName(QStringLiteral("Password_Sistema")).AsString();
    fila.bEmpresa_Nula = q.FieldByName(QStringLiteral("Empresa_Login")).IsNull();
    fila.sLogin_Windows = q.FieldByName(QStringLiteral("LOGIN_WINDOWS")).AsString().trimmed();
    const TCampo expiracion = q.FieldByName(QStringLiteral("fecha_expiracion"));
    fila.bSin_Expiracion = expiracion.IsNull();
    fila.dExpiracion = expiracion.AsDateTime();
    fila.sActivo_Bloqueado = q.FieldByName(QStringLiteral("ACTIVO_BLOQUEADO")).AsString();
  }
  q.Close();
  return fila;
}

bool TDesbloqueo_Pantalla::Login_Vencido_O_Bloqueado(const TFila_Login& fila) {
  // A null expiry never expires and spares the server date call; an expiry equal to the server's
  // time already counts as expired.
  if (!fila.bSin_Expiracion && fila.dExpiracion <= Obtiene_Fecha_Servidor()) return true;
  // Trailing blanks are cut from a copy, so "BLOQUEADO  " still matches; the comparison stays
  // case-sensitive.
  QString bloqueado = fila.sActivo_Bloqueado;
  while (bloqueado.endsWith(QLatin1Char(' '))) bloqueado.chop(1);
  return bloqueado == QLatin1String("BLOQUEADO");
}

TResultado_Desbloqueo TDesbloqueo_Pantalla::Acepta(const QString& sClave) {
  if (sLogin_sistema.isEmpty()) {
    Terminar_Ejecucion();
    return TResultado_Desbloqueo::Termina;
  }
  // Only an empty text or exactly one blank stops here; two blanks go on to the password check.
  if (sClave.isEmpty() || sClave == QLatin1String(" ")) return Falla(kDebe_Ingresar);

  const QString sPathLoginAD = Lee_Configuracion_Acceso();
  bool bDirectorio = sActive_Directory == QLatin1String("SI");
  if (bDirectorio && Es_Ruta_WinNT(sPathLoginAD)) {
    // No "WinNT://" directory here: the login table stands in, and the user is told so.
    Mensaje_Informacion(sCaption, Texto_Sin_Directorio_WinNT(sPathLoginAD));
    bDirectorio = false;
  }
  TFila_Login fila;
  if (bDirectorio) {
    try {
      fila = Lee_Login();
      QString sClave_AD = sClave;
      const bool bValido = Valida_Usuario_AD(sPathLoginAD, fila.sLogin_Windows, sClave_AD);
      Borra_Clave(sClave_AD);
      if (!bValido) return Falla(kUsuario_AD);
      if (Login_Vencido_O_Bloqueado(fila)) {
        Terminar_Ejecucion();
        return TResultado_Desbloqueo::Termina;
      }
    } catch (const std::exception&) {
      return Falla(kUsuario_AD);
    }
  } else {
    QString sCodificada = sClave;
    Prepara_Clave_Login(sLogin_sistema, bCrypt, bCrypKey, sCodificada);
    // Preparing the password can itself request the end of the run, so this is tested before the
    // table is read.
    if (Salida().Terminacion_Solicitada()) return TResultado_Desbloqueo::Termina;
    fila = Lee_Login();
    // The password is compared here, never in the statement: the database's text comparison
    // may ignore letter case.
    const bool bCoincide = fila.bExiste && Clave_Coincide(sCodificada, fila.sPassword);
    Borra_Clave(sCodificada);
    // A login with a null company gets the same message as a wrong password.
    if (!bCoincide || fila.bEmpresa_Nula) return Falla(kClave_Incorrecta);
    if (Login_Vencido_O_Bloqueado(fila)) {
      Terminar_Ejecucion();
      return TResultado_Desbloqueo::Termina;
    }
  }
  // A fatal message on the way (no server-date command) ends the run too.
  if (Salida().Terminacion_Solicitada()) return TResultado_Desbloqueo::Termina;
  bPantalla_Bloqueada = false;
  return TResultado_Desbloqueo::Desbloqueada;
}
