#pragma once
// The unlock flow of the lock screen, without the screen: it checks the typed password of
// the current login against the directory or the login table and shows its messages through
// the dialog seam.
#include <QString>

#include "Consulta.h"

enum class TResultado_Desbloqueo {
  Desbloqueada,     // bPantalla_Bloqueada is false again: the screen closes
  Sigue_Bloqueada,  // a message was shown: the screen clears the password and stays
  Termina           // the run ends (no login, expired or blocked login, no encryption key)
};

class TDesbloqueo_Pantalla {
 public:
  // Caption of the messages: the lock screen's.
  QString sCaption = QStringLiteral("Pantalla Bloqueada");
  // The login row of the current user (Lee_Login alone).
  TQuery QRY_consulta{QStringLiteral("ZEVSERVER"), QStringLiteral("QRY_consulta")};

  // "Aceptar" with the typed password. Database errors of the login-table mode propagate;
  // every error of the directory mode becomes its failure message.
  TResultado_Desbloqueo Acepta(const QString& sClave);

 private:
  struct TFila_Login {
    bool bExiste = false;
    QString sPassword;
    bool bEmpresa_Nula = true;
    QString sLogin_Windows;
    TFecha dExpiracion;
    bool bSin_Expiracion = true;
    QString sActivo_Bloqueado;
  };
  TFila_Login Lee_Login();
  // Expired or blocked: the run ends.
  static bool Login_Vencido_O_Bloqueado(const TFila_Login& fila);
  TResultado_Desbloqueo Falla(const QString& sMensaje) const;
};
