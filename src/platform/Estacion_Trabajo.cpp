/*
 * Tells which machine and user the program runs on: host name, account, IPv4 address and network
 * card address. What cannot be found yields an empty text, an empty list or a zero address, so
 * callers get no error to handle. Adaptadores_Red reads the system and Direccion_Mac only chooses
 * from the list it is given.
 */
#include "Estacion_Trabajo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <vector>

namespace Plataforma {

QString Nombre_Equipo() {
  // gethostname may leave a cut name without its ending zero; the extra zeroed byte, kept out of
  // the size passed, supplies it.
  char nombre[HOST_NAME_MAX + 1] = {};
  if (gethostname(nombre, sizeof nombre - 1) != 0) return {};
  return QString::fromLocal8Bit(nombre);
}

QString Usuario_Sistema_Operativo() {
  long largo = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(largo > 0 ? static_cast<size_t>(largo) : 16384);
  passwd entrada{};
  passwd* encontrada = nullptr;
  // ERANGE means the buffer is too small. It doubles until it reaches 1 MiB: from 16384 that takes
  // six rounds at most.
  while (getpwuid_r(geteuid(), &entrada, buffer.data(), buffer.size(), &encontrada) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (encontrada && encontrada->pw_name) return QString::fromLocal8Bit(encontrada->pw_name);
  QString nombre = qEnvironmentVariable("USER");
  if (nombre.isEmpty()) nombre = qEnvironmentVariable("LOGNAME");
  return nombre;
}

QString Direccion_IPv4(const QString& sHost) {
  const QString sin_direccion = QStringLiteral("0.0.0.0");
  const QByteArray nombre = sHost.toLocal8Bit();
  if (nombre.isEmpty()) return sin_direccion;
  addrinfo pedido{};
  pedido.ai_family = AF_INET;
  // One socket type keeps each address from being listed once per type.
  pedido.ai_socktype = SOCK_STREAM;
  addrinfo* lista = nullptr;
  if (getaddrinfo(nombre.constData(), nullptr, &pedido, &lista) != 0 || !lista) return sin_direccion;
  QString texto = sin_direccion;
  for (const addrinfo* a = lista; a; a = a->ai_next) {
    if (a->ai_family != AF_INET || !a->ai_addr) continue;
    char buffer[INET_ADDRSTRLEN] = {};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (inet_ntop(AF_INET, &ipv4->sin_addr, buffer, sizeof buffer)) texto = QString::fromLatin1(buffer);
    break;
  }
  freeaddrinfo(lista);
  return texto;
}

QList<TAdaptador_Red> Adaptadores_Red() {
  QList<TAdaptador_Red> adaptadores;
  ifaddrs* lista = nullptr;
  if (getifaddrs(&lista) != 0) return adaptadores;
  for (const ifaddrs* i = lista; i; i = i->ifa_next) {
    // Each adapter appears once with its link-level address; other families repeat it.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* enlace = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
    TAdaptador_Red a;
    a.nombre = QString::fromLocal8Bit(i->ifa_name);
    // The length the system reports is capped at the size of the array, so the copy stays inside
    // it.
    const int largo = std::min<int>(enlace->sll_halen, sizeof enlace->sll_addr);
    a.direccion = QByteArray(reinterpret_cast<const char*>(enlace->sll_addr), largo);
    a.activo = (i->ifa_flags & IFF_UP) != 0;
    a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
    adaptadores.append(a);
  }
  freeifaddrs(lista);
  return adaptadores;
}

QString Direccion_Mac(const QList<TAdaptador_Red>& adaptadores) {
  for (const TAdaptador_Red& a : adaptadores) {
    if (!a.activo || a.loopback) continue;
    // Also true for an empty address, so an adapter without one is skipped too.
    if (std::all_of(a.direccion.begin(), a.direccion.end(), [](char b) { return b == 0; })) continue;
    // The first adapter that qualifies wins, written as "00-1A-2B-3C-4D-5E"; the fallback below
    // has no dashes.
    return QString::fromLatin1(a.direccion.toHex('-').toUpper());
  }
  return QStringLiteral("000000000000");
}

}  // namespace Plataforma
