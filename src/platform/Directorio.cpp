/*
 * Checks an account and password by binding to an LDAP server with them. Url_Directorio turns the
 * path of the settings into the URL that Autentica_Directorio takes apart again. The connection is
 * then configured, encrypted if required, used to find the entry's name when the account is a bare
 * one, and finally bound with the password. The search runs before the bind and therefore
 * anonymously. Failures come back as a result with the library's text, not as exceptions.
 */
#include "Directorio.h"

#include <ldap.h>

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace {

// Unbinding closes the connection and frees the handle, so each early return after TConexion takes
// it over releases both.
struct TCierra_Ldap {
  void operator()(LDAP* ld) const { ldap_unbind_ext_s(ld, nullptr, nullptr); }
};
using TConexion = std::unique_ptr<LDAP, TCierra_Ldap>;

QString Texto_Error(int iCodigo) { return QString::fromUtf8(ldap_err2string(iCodigo)); }

TResultado_Directorio Falla(const QString& sMensaje) { return {false, sMensaje}; }

// Makes the account match literally inside a filter: "a*" becomes "a\2a" and finds only that name,
// not all those starting with "a". The backslash is escaped as well, since it introduces these
// codes.
QString Escapa_Filtro(const QString& sValor) {
  QString r;
  for (const QChar c : sValor) {
    switch (c.unicode()) {
      case '*': r += QLatin1String("\\2a"); break;
      case '(': r += QLatin1String("\\28"); break;
      case ')': r += QLatin1String("\\29"); break;
      case '\\': r += QLatin1String("\\5c"); break;
      case 0: r += QLatin1String("\\00"); break;
      default: r += c;
    }
  }
  return r;
}

enum class TBusqueda { Encontrada, No_Encontrada, Rechazada };

// The DN of the only entry below the base whose uid or sAMAccountName is the account.
TBusqueda Busca_Cuenta(LDAP* ld, const QByteArray& base, const QString& sCuenta, int iSegundos, QByteArray& dn,
                       QString& sError) {
  const QString cuenta = Escapa_Filtro(sCuenta);
  const QByteArray filtro = QStringLiteral("(|(uid=%1)(sAMAccountName=%1))").arg(cuenta).toUtf8();
  // No attributes are requested; the DN comes with the entry anyway.
  char* atributos[] = {const_cast<char*>(LDAP_NO_ATTRS), nullptr};
  timeval espera{iSegundos, 0};
  LDAPMessage* respuesta = nullptr;
  // A limit of 2 entries is enough to tell one match from several. With three matches the server
  // reports the limit exceeded, which is treated below like a count of 2: not found.
  const int rc = ldap_search_ext_s(ld, base.isEmpty() ? nullptr : base.constData(), LDAP_SCOPE_SUBTREE,
                                   filtro.constData(), atributos, 0, nullptr, nullptr, &espera, 2, &respuesta);
  // A failed search can still leave a message, so it is owned before the code is looked at.
  std::unique_ptr<LDAPMessage, decltype(&ldap_msgfree)> libera(respuesta, ldap_msgfree);
  if (rc != LDAP_SUCCESS && rc != LDAP_SIZELIMIT_EXCEEDED) {
    sError = Texto_Error(rc);
    return TBusqueda::Rechazada;
  }
  // An unknown account answers as a wrong password does: nothing tells which accounts exist.
  if (rc == LDAP_SIZELIMIT_EXCEEDED || ldap_count_entries(ld, respuesta) != 1) {
    sError = Texto_Error(LDAP_INVALID_CREDENTIALS);
    return TBusqueda::No_Encontrada;
  }
  char* nombre = ldap_get_dn(ld, ldap_first_entry(ld, respuesta));
  if (!nombre) {
    sError = Texto_Error(LDAP_INVALID_CREDENTIALS);
    return TBusqueda::No_Encontrada;
  }
  dn = QByteArray(nombre);
  ldap_memfree(nombre);
  return TBusqueda::Encontrada;
}

}  // namespace

// Only the "dc=" parts count, in any letter case and in their order in the base; "OU=" and the
// like are passed over.
QString Nombre_Principal(const QString& sBase, const QString& sCuenta) {
  QStringList dominio;
  for (const QString& parte : sBase.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString rdn = parte.trimmed();
    if (rdn.startsWith(QLatin1String("dc="), Qt::CaseInsensitive)) dominio << rdn.mid(3).trimmed();
  }
  if (dominio.isEmpty() || sCuenta.trimmed().isEmpty()) return {};
  return sCuenta.trimmed() + QLatin1Char('@') + dominio.join(QLatin1Char('.'));
}

QString Url_Directorio(const QString& sPath) {
  const QString prefijo = QStringLiteral("LDAP://");
  if (!sPath.startsWith(prefijo, Qt::CaseInsensitive)) return {};
  const QString resto = sPath.mid(prefijo.size());
  // A path of another provider ("LDAP://IIS://...") names no directory.
  if (resto.contains(QLatin1String("://"))) return {};
  const qsizetype barra = resto.indexOf(QLatin1Char('/'));
  const QString anfitrion = barra < 0 ? resto : resto.left(barra);
  const QString base = barra < 0 ? QString() : resto.mid(barra + 1);
  const qsizetype dos_puntos = anfitrion.lastIndexOf(QLatin1Char(':'));
  const QString puerto = dos_puntos < 0 ? QString() : anfitrion.mid(dos_puntos + 1);
  const bool ssl = puerto == QLatin1String("636") || puerto == QLatin1String("3269");
  QString url = (ssl ? QStringLiteral("ldaps://") : QStringLiteral("ldap://")) + anfitrion + QLatin1Char('/');
  // The separators of a DN stay readable, while a "?" is encoded because in an LDAP URL it would
  // end the base and start the attribute list.
  url += QString::fromLatin1(QUrl::toPercentEncoding(base, ",=+-_.@"));
  return url;
}

TResultado_Directorio Autentica_Directorio(const QString& sUrl, const QString& sCuenta, const QString& sClave,
                                           const TOpciones_Directorio& opciones) {
  if (sClave.trimmed().isEmpty()) return Falla(Texto_Error(LDAP_INVALID_CREDENTIALS));
  if (sCuenta.trimmed().isEmpty()) return Falla(Texto_Error(LDAP_INVALID_DN_SYNTAX));

  LDAPURLDesc* desc = nullptr;
  const QByteArray url = sUrl.toUtf8();
  if (ldap_url_parse(url.constData(), &desc) != LDAP_URL_SUCCESS) return Falla(Texto_Error(LDAP_PARAM_ERROR));
  const QByteArray esquema(desc->lud_scheme ? desc->lud_scheme : "ldap");
  const QByteArray base(desc->lud_dn ? desc->lud_dn : "");
  // ldap_initialize takes only scheme, host and port, so the server is put together again without
  // the base. The parts are copied because freeing desc frees its strings.
  QByteArray servidor = esquema + "://";
  if (desc->lud_host && *desc->lud_host) servidor += desc->lud_host;
  if (desc->lud_port > 0) servidor += ":" + QByteArray::number(desc->lud_port);
  ldap_free_urldesc(desc);
  const bool bSsl = esquema == "ldaps";
  if (!bSsl && esquema != "ldap") return Falla(Texto_Error(LDAP_PARAM_ERROR));

  LDAP* crudo = nullptr;
  // This only prepares the handle; the connection opens with the first operation, so the options
  // set below still apply to it.
  int rc = ldap_initialize(&crudo, servidor.constData());
  if (rc != LDAP_SUCCESS) return Falla(Texto_Error(rc));
  TConexion ld(crudo);
  const int version = LDAP_VERSION3;
  ldap_set_option(ld.get(), LDAP_OPT_PROTOCOL_VERSION, &version);
  // Referrals are not followed, so the search and the bind stay on this server.
  ldap_set_option(ld.get(), LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  timeval espera{opciones.iSegundos_Espera, 0};
  ldap_set_option(ld.get(), LDAP_OPT_NETWORK_TIMEOUT, &espera);
  ldap_set_option(ld.get(), LDAP_OPT_TIMEOUT, &espera);
  // The handshake fails unless the server's certificate verifies.
  const int exige = LDAP_OPT_X_TLS_DEMAND;
  ldap_set_option(ld.get(), LDAP_OPT_X_TLS_REQUIRE_CERT, &exige);
  if (!opciones.sCertificados_CA.isEmpty()) {
    const QByteArray ca = opciones.sCertificados_CA.toLocal8Bit();
    ldap_set_option(ld.get(), LDAP_OPT_X_TLS_CACERTFILE, ca.constData());
  }
  const int servidor_nuevo = 0;
  // Must come after the other TLS options: it builds the context from them. The 0 asks for the
  // client side.
  ldap_set_option(ld.get(), LDAP_OPT_X_TLS_NEWCTX, &servidor_nuevo);

  // StartTLS unless a plain connection is allowed.
  if (!bSsl && !opciones.bPermite_Sin_Cifrar) {
    // Runs before the search and the bind, so neither travels before encryption is in place. A
    // failure ends the attempt; it does not go on in plain text.
    rc = ldap_start_tls_s(ld.get(), nullptr, nullptr);
    if (rc != LDAP_SUCCESS) {
      QString texto = Texto_Error(rc);
      char* detalle = nullptr;
      // The library allocates this text, so it is freed even when empty.
      if (ldap_get_option(ld.get(), LDAP_OPT_DIAGNOSTIC_MESSAGE, &detalle) == LDAP_OPT_SUCCESS && detalle) {
        if (*detalle) texto += QStringLiteral(" (") + QString::fromUtf8(detalle) + QLatin1Char(')');
        ldap_memfree(detalle);
      }
      return Falla(texto);
    }
  }

  QByteArray dn;
  const bool bDirecta =
      sCuenta.contains(QLatin1Char('=')) || sCuenta.contains(QLatin1Char('@')) || sCuenta.contains(QLatin1Char('\\'));
  if (bDirecta) {
    dn = sCuenta.toUtf8();
  } else {
    QString sError;
    // Only a single match or a failed search leads on to the bind; an account not found returns
    // before the password is sent. Rechazada stands for any search error except the size limit, a
    // timeout included.
    switch (Busca_Cuenta(ld.get(), base, sCuenta, opciones.iSegundos_Espera, dn, sError)) {
      case TBusqueda::Encontrada: break;
      case TBusqueda::No_Encontrada: return Falla(sError);
      case TBusqueda::Rechazada: {
        // A directory that does not let an anonymous search (Active Directory) takes the
        // account's principal name in the domain of the base DN.
        const QString principal = Nombre_Principal(QString::fromUtf8(base), sCuenta);
        if (principal.isEmpty()) return Falla(sError);
        dn = principal.toUtf8();
      }
    }
  }
  // berval needs a writable pointer and a length in bytes, hence a local UTF-8 copy, overwritten
  // as soon as the bind returns.
  QByteArray clave = sClave.toUtf8();
  berval credencial{ber_len_t(clave.size()), clave.data()};
  rc = ldap_sasl_bind_s(ld.get(), dn.constData(), LDAP_SASL_SIMPLE, &credencial, nullptr, nullptr, nullptr);
  clave.fill('\0');
  if (rc != LDAP_SUCCESS) return Falla(Texto_Error(rc));
  return {true, {}};
}
