// Password encoding: the encryption control, the remote registry's key, the encoding per
// setting, the comparison with the stored form and the directory paths.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "Cifrado.h"
#include "Clave_Acceso.h"
#include "Credenciales.h"
#include "DM_Global_Var.h"
#include "Error_Plataforma.h"
#include "Registro_Remoto.h"

namespace {

// The texts cover empty, plain, accented with quotes, and long input. The result must be
// repeatable for one key and text, because CodificaSegunCryptYCrypKey compares an encoded password
// with a second, separate call to EncryptString.
TEST(Cifrado, DevuelveElTextoYEsElMismoParaLaMismaClave) {
  const TControl_Cifrado c;
  for (const QString& texto :
       {QString(), QStringLiteral("clave"), QStringLiteral("ñandú €uro \"x\""), QString(300, QLatin1Char('x'))}) {
    SCOPED_TRACE(texto.toStdString());
    const QString cifrado = c.EncryptString(QStringLiteral("llave-1"), texto);
    // For the empty text this also demands a result that is not empty, since a null QString equals
    // an empty one.
    EXPECT_NE(cifrado, texto);
    EXPECT_EQ(c.EncryptString(QStringLiteral("llave-1"), texto), cifrado);
    EXPECT_NE(c.EncryptString(QStringLiteral("llave-2"), texto), cifrado);
    EXPECT_EQ(c.DecryptString(QStringLiteral("llave-1"), cifrado), texto);
  }
}

// Input that cannot be decrypted has to raise EErrorPlataforma; handing back wrong text would let
// a bad key go unnoticed.
TEST(Cifrado, RechazaOtraClaveYTextoAlterado) {
  const TControl_Cifrado c;
  const QString cifrado = c.EncryptString(QStringLiteral("llave"), QStringLiteral("secreto"));
  EXPECT_THROW(c.DecryptString(QStringLiteral("otra"), cifrado), EErrorPlataforma);
  QByteArray bytes = QByteArray::fromBase64(cifrado.toLatin1());
  // Flipping one bit after decoding and then encoding again keeps the base64 well formed, so the
  // refusal has to come from the content and not from the base64 step.
  bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
  EXPECT_THROW(c.DecryptString(QStringLiteral("llave"), QString::fromLatin1(bytes.toBase64())), EErrorPlataforma);
  EXPECT_THROW(c.DecryptString(QStringLiteral("llave"), QStringLiteral("no es base64 ***")), EErrorPlataforma);
  // Well-formed base64 again, but only three bytes long, so it tests the path for input that is
  // too short.
  EXPECT_THROW(c.DecryptString(QStringLiteral("llave"), QStringLiteral("AAAA")), EErrorPlataforma);
}

// A machine's registry as regedit exports it (version 5.00, UTF-16 with its mark).
QByteArray Registro_Utf16(const QString& texto) {
  // The length is given explicitly and the mark is the little-endian one, so the loop below must
  // write the low byte first: 'K' (0x4B) becomes 4B 00.
  QByteArray bytes("\xFF\xFE", 2);
  for (const QChar c : texto) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  return bytes;
}

const char kRegistro[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZEV\\Tesoreria]\r\n"
    "\"KEY\"=\"llave \\\"maestra\\\" \\\\ uno\"\r\n"
    "\"Blanco\"=\" \"\r\n"
    "\"Numero\"=dword:0000007b\r\n"
    "\"Negativo\"=dword:ffffffff\r\n"
    "\"Bytes\"=hex:41,42,\\\r\n"
    "  43\r\n"
    "\"Expandible\"=hex(2):25,00,41,00,25,00,00,00\r\n"
    "\"Lista\"=hex(7):61,00,00,00,00,00\r\n"
    "@=\"por defecto\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Vacia]\r\n";

// Stands in for remote machines with exported files in the test folder: the machine name plus
// ".reg" is the file to read. The path to the settings goes from sArchivo_Ini (General,
// sPathLogin) to Login.ini, whose Key section says which machine, root, path and value to look up.
class PruebaRegistro : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    QFile reg(QDir(Carpeta()).filePath(QStringLiteral("SERVIDOR1.reg")));
    ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
    // The sample text is plain ASCII, so reading it as Latin-1 loses nothing before it is widened
    // to UTF-16.
    reg.write(Registro_Utf16(QString::fromLatin1(kRegistro)));
    reg.close();
    ruta_login_ = QDir(Carpeta()).filePath(QStringLiteral("Login.ini"));
    TArchivoIni(sArchivo_Ini).Escribe_Texto(QStringLiteral("General"), QStringLiteral("sPathLogin"), ruta_login_);
  }
  // Writes the [Key] section; a null value leaves the key out.
  void Fija_Login(const QString& maquina, const QString& directorio, const QString& path, const QString& valor) {
    // Start from no file at all; otherwise a VALUE written by an earlier case would survive into a
    // case that wants it left out.
    QFile::remove(ruta_login_);
    TArchivoIni ini(ruta_login_);
    ini.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("Maquina"), maquina);
    ini.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("Directorio"), directorio);
    ini.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("Path"), path);
    if (!valor.isNull()) ini.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("VALUE"), valor);
  }
  QString ruta_login_;
};

// The one output text has two uses: with a true result it holds the value, with a false result the
// explanation that later goes into the fatal message. Each row therefore checks the result and the
// text together.
TEST_F(PruebaRegistro, LeeLaClaveOExplicaPorQueNo) {
  struct TCaso {
    const char* directorio;
    const char* maquina;
    const char* path;
    QString valor;  // null: no VALUE key
    bool ok;
    QString texto;
  };
  const QString maq = QStringLiteral("SERVIDOR1");
  // Values of other types come back as text: dword 0000007b gives 123, ffffffff is taken as signed
  // and gives -1, the bytes 41,42,43 give ABC, and the expandable string keeps %A% unexpanded.
  // Value names ignore letter case too ("numero" finds "Numero"), and slashes around the path do
  // no harm. A value holding just a blank counts as not found, with the same message as a missing
  // one, which names the key path and not the value.
  const std::vector<TCaso> casos = {
      // VALUE missing: the value named "KEY" is read; key paths ignore letter case.
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "software\\zev\\tesoreria", QString(), true,
       QStringLiteral("llave \"maestra\" \\ uno")},
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "\\SOFTWARE\\ZEV\\Tesoreria\\", QStringLiteral("numero"), true,
       QStringLiteral("123")},
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QStringLiteral("Negativo"), true,
       QStringLiteral("-1")},
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QStringLiteral("Bytes"), true,
       QStringLiteral("ABC")},
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QStringLiteral("Expandible"), true,
       QStringLiteral("%A%")},
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QStringLiteral("@"), true,
       QStringLiteral("por defecto")},
      // The root's name respects letter case.
      {"hkey_local_machine", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QString(), false,
       QStringLiteral("HKEY: hkey_local_machine no válido")},
      {"", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QString(), false, QStringLiteral("HKEY:  no válido")},
      {"HKEY_USERS", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QString(), false,
       QStringLiteral("HKEY: HKEY_USERS no válido")},
      {"HKEY_LOCAL_MACHINE", "OTRO", "SOFTWARE\\ZEV\\Tesoreria", QString(), false,
       QStringLiteral("Error en conexión a: OTRO")},
      {"HKEY_LOCAL_MACHINE", "", "SOFTWARE\\ZEV\\Tesoreria", QString(), false, QStringLiteral("Error en conexión a: ")},
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QStringLiteral("Blanco"), false,
       QStringLiteral("No se encontro: SOFTWARE\\ZEV\\Tesoreria")},
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QStringLiteral("NoExiste"), false,
       QStringLiteral("No se encontro: SOFTWARE\\ZEV\\Tesoreria")},
      // A key that cannot be opened, also under another root.
      {"HKEY_LOCAL_MACHINE", "SERVIDOR1", "SOFTWARE\\Otra", QString(), false,
       QStringLiteral("No se encontro: SOFTWARE\\Otra")},
      {"HKEY_CURRENT_USER", "SERVIDOR1", "SOFTWARE\\ZEV\\Tesoreria", QString(), false,
       QStringLiteral("No se encontro: SOFTWARE\\ZEV\\Tesoreria")},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.directorio) + " " + c.maquina + " " + c.path + " " + c.valor.toStdString());
    Fija_Login(QString::fromLatin1(c.maquina), QString::fromLatin1(c.directorio), QString::fromLatin1(c.path), c.valor);
    QString texto;
    EXPECT_EQ(Lee_Clave_Registro(texto), c.ok);
    EXPECT_EQ(texto, c.texto);
  }
  // SetUp only wrote this path into the ini file, so the global must have been filled while the
  // key was being read.
  EXPECT_EQ(sPathLogin, ruta_login_);
}

// The list value exists, but its type has no single text form. That is reported by exception and
// not by a false result, so callers have to be ready for both.
TEST_F(PruebaRegistro, UnValorDeOtroTipoEsElErrorDelSistema1012) {
  Fija_Login(QStringLiteral("SERVIDOR1"), QStringLiteral("HKEY_LOCAL_MACHINE"),
             QStringLiteral("SOFTWARE\\ZEV\\Tesoreria"), QStringLiteral("Lista"));
  QString texto;
  try {
    Lee_Clave_Registro(texto);
    FAIL() << "sin error";
  } catch (const EErrorPlataforma& e) {
    EXPECT_EQ(e.Codigo(), 1012);
  }
}

TEST_F(PruebaRegistro, RegistroAnsiDeRegedit4) {
  QFile reg(QDir(Carpeta()).filePath(QStringLiteral("VIEJO.reg")));
  ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
  // No byte order mark here and one byte per character: F1 is ñ. The hex escape ends at the "o"
  // because that is no hex digit; a letter from a to f in its place would be swallowed into the
  // escape.
  reg.write("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZEV]\r\n\"KEY\"=\"a\xf1o\"\r\n");
  reg.close();
  // The braces pass a null QString, so no VALUE is written and the value named "KEY" is read.
  Fija_Login(QStringLiteral("VIEJO"), QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("Software\\ZEV"), {});
  QString texto;
  EXPECT_TRUE(Lee_Clave_Registro(texto));
  EXPECT_EQ(texto, QStringLiteral("año"));
}

// crypkey counts only when crypt is on. Without crypt the text passes unchanged, crypt alone
// reverses the characters, and both together encrypt with the key from the registry. The last
// argument gives the direction, true to encode and false to decode, and the round trip has to
// return the typed text.
TEST_F(PruebaRegistro, CodificaSegunCryptYCrypKey) {
  Fija_Login(QStringLiteral("SERVIDOR1"), QStringLiteral("HKEY_LOCAL_MACHINE"),
             QStringLiteral("SOFTWARE\\ZEV\\Tesoreria"), {});
  const QString escrita = QStringLiteral("Clave123");
  // The expected value uses the key as it reads after unescaping, so a mistake in reading the
  // registry would show up here as a different cipher text.
  const QString cifrada = TControl_Cifrado().EncryptString(QStringLiteral("llave \"maestra\" \\ uno"), escrita);
  struct TCaso {
    bool crypt, crypkey;
    QString esperada;
  };
  for (const TCaso& c : {TCaso{false, false, escrita}, TCaso{false, true, escrita},
                         TCaso{true, false, Invierte_Caracteres(escrita)}, TCaso{true, true, cifrada}}) {
    SCOPED_TRACE(std::to_string(c.crypt) + std::to_string(c.crypkey));
    QString clave = escrita;
    EXPECT_TRUE(Codifica_Clave(c.crypt, c.crypkey, clave, true));
    EXPECT_EQ(clave, c.esperada);
    EXPECT_TRUE(Codifica_Clave(c.crypt, c.crypkey, clave, false));
    EXPECT_EQ(clave, escrita);
  }
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// When the key can't be read, Codifica_Clave empties the password, so the unencoded text is not
// left for a caller to use by mistake, and shows one fatal box. It does not end the run itself:
// the exit count stays at 0 until Prepara_Clave_Login is called.
TEST_F(PruebaRegistro, SinLaClaveRemotaElMensajeFatalTerminaLaEjecucion) {
  Fija_Login(QStringLiteral("SERVIDOR1"), QStringLiteral("hkey_local_machine"), QStringLiteral("SOFTWARE\\ZEV"), {});
  QString clave = QStringLiteral("Clave123");
  EXPECT_FALSE(Codifica_Clave(true, true, clave, true));
  EXPECT_TRUE(clave.isEmpty());
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Sistema"));
  EXPECT_EQ(dialogos->Ultimo().texto, QStringLiteral("ERROR FATAL !!!\nError lectura registro remoto \"HKEY: "
                                                     "hkey_local_machine no válido\"\n\nSe aborta ejecución del "
                                                     "programa"));
  EXPECT_EQ(salida->veces, 0);

  // The failed call emptied the variable, so it is filled again. The exit is only counted here,
  // which is why Prepara_Clave_Login gets to return at all.
  clave = QStringLiteral("Clave123");
  EXPECT_TRUE(Prepara_Clave_Login(QStringLiteral("PRUEBA"), true, true, clave));
  EXPECT_EQ(salida->veces, 1);
}

// Blanks at the end are ignored on both sides, so a stored value padded to its column width still
// matches. Leading blanks, letter case and accents do count, and two empty texts match.
TEST(ClaveCoincide, ExactaSalvoBlancosFinales) {
  struct TCaso {
    const char* escrita;
    const char* guardada;
    bool coincide;
  };
  for (const TCaso& c :
       {TCaso{"abc", "abc", true}, TCaso{"abc", "abc   ", true}, TCaso{"abc  ", "abc", true},
        TCaso{"abc", "ABC", false}, TCaso{"abc", "abcd", false}, TCaso{"abcd", "abc", false},
        TCaso{" abc", "abc", false}, TCaso{"", "", true}, TCaso{"", "a", false}, TCaso{"ñ", "n", false}}) {
    SCOPED_TRACE(std::string(c.escrita) + "|" + c.guardada);
    EXPECT_EQ(Clave_Coincide(QString::fromUtf8(c.escrita), QString::fromUtf8(c.guardada)), c.coincide);
  }
}

// The scheme becomes lower case, and ports 636 and 3269 turn it into ldaps while others such as
// 3890 stay plain. A path without a base gets a closing slash, and blanks in the base are
// percent-encoded. An empty result tells the caller that there is no directory to ask.
TEST(UrlDirectorio, RutasDeLaConfiguracion) {
  struct TCaso {
    const char* ruta;
    const char* url;
  };
  for (const TCaso& c : {
           TCaso{"LDAP://dc1.zev.cl/OU=Usuarios,DC=zev,DC=cl", "ldap://dc1.zev.cl/OU=Usuarios,DC=zev,DC=cl"},
           TCaso{"ldap://127.0.0.1:3890/dc=zev,dc=test", "ldap://127.0.0.1:3890/dc=zev,dc=test"},
           TCaso{"LDAP://dc1:636/DC=zev,DC=cl", "ldaps://dc1:636/DC=zev,DC=cl"},
           TCaso{"LDAP://dc1:3269", "ldaps://dc1:3269/"},
           TCaso{"LDAP://dc1/OU=Gerencia General,DC=zev", "ldap://dc1/OU=Gerencia%20General,DC=zev"},
           TCaso{"LDAP://zev.cl", "ldap://zev.cl/"},
           // Paths of other providers have no directory here.
           TCaso{"LDAP://IIS://localhost", ""},
           TCaso{"WinNT://ZEV/usuario", ""},
       }) {
    SCOPED_TRACE(c.ruta);
    EXPECT_EQ(Url_Directorio(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.url));
  }
}

// The DC parts are joined with dots behind the user name, in their given order; other parts such
// as OU are skipped.
TEST(NombrePrincipal, DominioDeLasPartesDCDeLaBase) {
  EXPECT_EQ(Nombre_Principal(QStringLiteral("OU=Usuarios,DC=zev,DC=cl"), QStringLiteral("jperez")),
            QStringLiteral("jperez@zev.cl"));
  // Attribute names match in either case and blanks around the commas are dropped: dc=a ,dc=b,dc=c
  // gives a.b.c.
  EXPECT_EQ(Nombre_Principal(QStringLiteral("ou=x, dc=a ,dc=b,dc=c"), QStringLiteral("u")), QStringLiteral("u@a.b.c"));
  // Without a DC part, a base or a user name there is no principal name, and the result is empty
  // instead of a half-built "jperez@".
  EXPECT_EQ(Nombre_Principal(QStringLiteral("OU=Usuarios,O=ZEV"), QStringLiteral("jperez")), QString());
  EXPECT_EQ(Nombre_Principal(QString(), QStringLiteral("jperez")), QString());
  EXPECT_EQ(Nombre_Principal(QStringLiteral("DC=zev"), QStringLiteral(" ")), QString());
}

}  // namespace
