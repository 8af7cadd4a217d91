#pragma once
// The directory service, reached through OpenLDAP's client library. A directory path as the
// settings write it ("LDAP://" + host[:port] + "/" + base DN) maps to an LDAP URL. The
// connection is encrypted (ldaps:// on the ports 636 and 3269, StartTLS on the others) unless
// the options allow a plain one: then an ldap:// URL connects plain.
#include <QString>

struct TOpciones_Directorio {
  bool bPermite_Sin_Cifrar = false;  // a plain connection is allowed
  QString sCertificados_CA;          // file of the certificates trusted; empty: the system's
  int iSegundos_Espera = 10;         // network and operation time limit
};

// "cuenta@zev.cl" for the base "OU=Usuarios,DC=zev,DC=cl"; empty without "DC=" parts.
QString Nombre_Principal(const QString& sBase, const QString& sCuenta);

// The LDAP URL of an "LDAP://" path; empty when the path is not of that kind.
QString Url_Directorio(const QString& sPath);

struct TResultado_Directorio {
  bool bValido = false;
  QString sMensaje;  // the directory's own error text when it is not valid
};

// Binds with the account and the password. The account is a DN (it holds "="), a user
// principal name ("@") or a down-level name ("\"), all bound as given; any other name is
// looked up below the URL's base DN by uid or sAMAccountName and its entry is bound; when
// the directory refuses that search, the name is bound as the principal name in the domain
// of the base DN (Nombre_Principal). An empty or blank password is refused before anything is sent (an empty simple
// bind succeeds on many servers as an anonymous one).
TResultado_Directorio Autentica_Directorio(const QString& sUrl, const QString& sCuenta, const QString& sClave,
                                           const TOpciones_Directorio& opciones);
