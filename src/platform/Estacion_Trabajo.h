#pragma once
// The workstation as the operating system describes it: host name, account, address of the
// host name and hardware address of the network adapters. None of these raises.
#include <QByteArray>
#include <QList>
#include <QString>

namespace Plataforma {

// The host name (gethostname); empty when the system cannot give it.
QString Nombre_Equipo();
// The account of the process's effective user; the login environment stands in when the
// account database has no entry for it; empty when neither says.
QString Usuario_Sistema_Operativo();
// The first IPv4 address the name resolves to, in dotted form; "0.0.0.0" when it does not.
QString Direccion_IPv4(const QString& sHost);

// One network adapter of the system's list, in the system's order.
struct TAdaptador_Red {
  QString nombre;
  QByteArray direccion;  // hardware address; empty when the adapter has none
  bool activo = false;   // administratively up
  bool loopback = false;
};
// The system's adapters; empty when they cannot be read.
QList<TAdaptador_Red> Adaptadores_Red();
// The hardware address of the first active adapter that has one (loopback and all-zero
// addresses are none) as upper-case two-digit hexadecimal bytes joined by "-";
// "000000000000" when no adapter qualifies.
QString Direccion_Mac(const QList<TAdaptador_Red>& adaptadores);

}  // namespace Plataforma
