/*
 * Checks how the workstation's MAC, name, user and IP are read. The first tests feed fixed inputs
 * to the MAC choice, the trimming of names and the host lookup, so their results don't depend on
 * the machine's adapters or user. The last one runs Lee_Info_Equipo on the real machine and
 * compares each value with a second source, reusing Lee_Direccion_IP for the address.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryFile>

#include "Dialogos_Prueba.h"
#include "Estacion_Trabajo.h"
#include "Info_Equipo.h"

using Plataforma::TAdaptador_Red;

namespace {

// The defaults describe an adapter that counts, up and not loopback, so a table row spells out
// just what disqualifies its adapter.
TAdaptador_Red Adaptador(const char* nombre, QByteArray direccion, bool activo = true, bool loopback = false) {
  return TAdaptador_Red{QString::fromLatin1(nombre), std::move(direccion), activo, loopback};
}

// Holds hex letters and a byte below 0x10, so the expected "0A-1B-..." shows both the upper case
// and the leading zero.
const QByteArray kMac = QByteArray::fromHex("0a1bc2d3e4ff");

TEST(PruebaInfoEquipo, MacDelPrimerAdaptadorConDireccion) {
  struct Caso {
    const char* nombre;
    QList<TAdaptador_Red> adaptadores;
    QString mac;
  };
  // Rows that should skip an adapter place it before eth0 or wlan0 with kMac, so a wrong pick
  // shows up as another address. With no usable adapter the result is twelve zeros without
  // hyphens.
  const QList<Caso> casos{
      {"sin adaptadores", {}, "000000000000"},
      {"bytes en hexadecimal mayuscula con guion", {Adaptador("eth0", kMac)}, "0A-1B-C2-D3-E4-FF"},
      {"los primeros sin direccion se saltan",
       {Adaptador("tun0", {}), Adaptador("eth0", kMac), Adaptador("eth1", QByteArray::fromHex("010203040506"))},
       "0A-1B-C2-D3-E4-FF"},
      {"loopback y direccion en ceros no cuentan",
       {Adaptador("lo", QByteArray(6, '\0'), true, true), Adaptador("lo2", kMac, true, true),
        Adaptador("veth", QByteArray(6, '\0')), Adaptador("eth0", kMac)},
       "0A-1B-C2-D3-E4-FF"},
      {"un adaptador apagado no cuenta",
       {Adaptador("eth0", QByteArray::fromHex("010203040506"), false), Adaptador("wlan0", kMac)},
       "0A-1B-C2-D3-E4-FF"},
      {"solo apagados", {Adaptador("eth0", kMac, false)}, "000000000000"},
      {"direccion de otro largo", {Adaptador("ib0", QByteArray::fromHex("8000fe"))}, "80-00-FE"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Plataforma::Direccion_Mac(c.adaptadores), c.mac) << c.nombre;
}

TEST(PruebaInfoEquipo, ExtremosSinBlancosNiControl) {
  // The control-character literal is split in two because "\x1fana" would take the "a" into the
  // hex escape.
  const QList<std::pair<QString, QString>> casos{
      {"juan  ", "juan"},
      {" \t juan perez\r\n", "juan perez"},
      {QString::fromUtf8("\x01\x1f"
                         "ana\x7f"),
       "ana"},
      {QString(QChar(0x00A0)) + "maq" + QChar(0x0085), "maq"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [texto, limpio] : casos) EXPECT_EQ(Limpia_Extremos(texto), limpio) << texto.toStdString();
}

TEST(PruebaInfoEquipo, DireccionIP) {
  EXPECT_EQ(Lee_Direccion_IP("localhost"), "127.0.0.1");
  EXPECT_EQ(Lee_Direccion_IP("10.1.2.3"), "10.1.2.3");
  EXPECT_EQ(Lee_Direccion_IP(""), "0.0.0.0");
  // A reserved name that never resolves.
  EXPECT_EQ(Lee_Direccion_IP("no-existe.invalid"), "0.0.0.0");
}

// The workstation this test runs on, checked against what the system shows by other paths.
TEST(PruebaInfoEquipo, EstaEstacion) {
  // The "x" start values would fail the comparisons below if a value were left unwritten.
  QString nombre = "x", usuario = "x", ip = "x", mac = "x";
  ASSERT_TRUE(Lee_Info_Equipo(nombre, usuario, ip, mac));

  EXPECT_EQ(nombre, QSysInfo::machineHostName());
  // A file just created belongs to the user running the process, which gives the user name without
  // asking the environment.
  QTemporaryFile propio;
  ASSERT_TRUE(propio.open());
  EXPECT_EQ(usuario, QFileInfo(propio.fileName()).owner());
  EXPECT_EQ(ip, Lee_Direccion_IP(nombre));
  EXPECT_TRUE(QRegularExpression(R"(^\d{1,3}(\.\d{1,3}){3}$)").match(ip).hasMatch()) << ip.toStdString();

  // The MAC is that of an adapter that is up and not the loopback, as /sys lists them.
  QStringList candidatas;
  for (const QString& i : QDir("/sys/class/net").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile flags("/sys/class/net/" + i + "/flags"), direccion("/sys/class/net/" + i + "/address");
    if (!flags.open(QIODevice::ReadOnly) || !direccion.open(QIODevice::ReadOnly)) continue;
    // The flags file holds hex text: 0x1003 has bit 0x1 (up) and lacks 0x8 (loopback), so it
    // counts, while 0x9 has both and is dropped.
    const uint f = QString::fromLatin1(flags.readAll()).trimmed().toUInt(nullptr, 16);
    if ((f & 0x1) && !(f & 0x8))
      candidatas << QString::fromLatin1(direccion.readAll()).trimmed().toUpper().replace(':', '-');
  }
  candidatas.removeAll("00-00-00-00-00-00");
  if (candidatas.isEmpty())
    EXPECT_EQ(mac, "000000000000");
  else
    EXPECT_TRUE(candidatas.contains(mac)) << mac.toStdString() << " no es de " << candidatas.join(' ').toStdString();
}

}  // namespace
