// The directory login against a real slapd on loopback: its own configuration, database and
// self-signed certificate in a temporary folder, one user, StartTLS required.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <memory>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "Clave_Acceso.h"
#include "DM_Global_Var.h"
#include "Desbloqueo.h"
#include "Directorio.h"

namespace {

// The suffix goes into the slapd configuration, the loaded entries and the login path, so those
// three agree by sharing this constant.
const char kBase[] = "dc=zev,dc=test";
const char kCuenta[] = "jperez";
const char kClave[] = "Tesoro-2026";

// With a list of folders findExecutable looks only there and not in PATH, which for ordinary users
// often lacks the sbin folders where slapd and slapadd live. The result is empty when the program
// is absent, and the callers test for that.
QString Busca_Programa(const QString& nombre) {
  return QStandardPaths::findExecutable(nombre, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                                 QStringLiteral("/usr/bin"), QStringLiteral("/sbin")});
}

// Binding port 0 lets the kernel choose a free port, and getsockname reads back which one it was.
// The socket is closed before returning so that slapd can bind the same number. A failed bind or
// getsockname gives -1.
int Puerto_Libre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t largo = sizeof a;
  int puerto = -1;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0)
    puerto = ntohs(a.sin_port);
  ::close(s);
  return puerto;
}

// One connection attempt, closed without sending anything: success only means that the server is
// already listening. Inicia calls it repeatedly for that purpose.
bool Acepta_Conexion(int puerto) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(puerto));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// One slapd for the whole suite.
struct TServidor_Ldap {
  // Declared before the process, so it is destroyed after it: the folder with the database goes
  // away only once slapd has been stopped by the destructor.
  QTemporaryDir dir;
  QProcess proceso;
  int puerto = -1;
  QString certificado;
  // Holds the text of a failed command or start. SetUp asserts that it is empty, so the cause
  // appears in each test of the suite.
  QString error;

  // Runs one command to its end, for at most 60 seconds, and accepts only a normal exit with code
  // 0. The merged channels put the program's error output into the failure text, after the command
  // line.
  bool Corre(const QString& cmd, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(cmd, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      error = cmd + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
              QString::fromLocal8Bit(p.readAll());
      return false;
    }
    return true;
  }

  // The order matters: the certificate and the configuration must exist before slapadd reads them,
  // and the entries are loaded before the server opens the database. It returns true only once the
  // port accepts connections.
  bool Inicia(const QString& slapd) {
    const QString openssl = Busca_Programa(QStringLiteral("openssl"));
    const QString slapadd = Busca_Programa(QStringLiteral("slapadd"));
    if (openssl.isEmpty() || slapadd.isEmpty()) {
      error = QStringLiteral("openssl o slapadd no están instalados");
      return false;
    }
    const QString d = dir.path();
    certificado = d + QStringLiteral("/servidor.pem");
    // The certificate signs itself, so the same file serves slapd as its certificate and the
    // client as its CA list. The alternative name carries the loopback address because the tests
    // connect by address, and the TLS host check compares against it. The key is left without a
    // passphrase, as nobody is there to type one.
    if (!Corre(openssl,
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost", "-addext",
                "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", d + "/servidor.key", "-out", certificado}))
      return false;
    // The mdb backend does not create its folder, so slapadd would fail without this.
    QDir().mkpath(d + QStringLiteral("/db"));
    QFile conf(d + QStringLiteral("/slapd.conf"));
    if (!conf.open(QIODevice::WriteOnly)) return false;
    // %1 is the temporary folder and %2 the suffix. Both go into one arg call, which replaces them
    // in a single pass, so a percent sign in the path is not taken for a placeholder.
    conf.write(QStringLiteral("include /etc/ldap/schema/core.schema\n"
                              "include /etc/ldap/schema/cosine.schema\n"
                              "include /etc/ldap/schema/inetorgperson.schema\n"
                              "pidfile %1/slapd.pid\n"
                              "modulepath /usr/lib/ldap\n"
                              "moduleload back_mdb\n"
                              "TLSCertificateFile %1/servidor.pem\n"
                              "TLSCertificateKeyFile %1/servidor.key\n"
                              // Binds and searches only over TLS (ssf 128 or more).
                              "security tls=128\n"
                              "database mdb\n"
                              "maxsize 10485760\n"
                              "suffix \"%2\"\n"
                              "rootdn \"cn=admin,%2\"\n"
                              "rootpw admin-no-usada\n"
                              "directory %1/db\n")
                   .arg(d, QLatin1String(kBase))
                   .toUtf8());
    // Closing flushes the text to disk; slapadd, another process, reads the file next.
    conf.close();
    QFile datos(d + QStringLiteral("/datos.ldif"));
    if (!datos.open(QIODevice::WriteOnly)) return false;
    // Parents come before children: the suffix entry, then the unit, then the user. Blank lines
    // separate the entries.
    datos.write(QStringLiteral("dn: %1\nobjectClass: dcObject\nobjectClass: organization\ndc: zev\no: ZEV\n\n"
                               "dn: ou=usuarios,%1\nobjectClass: organizationalUnit\nou: usuarios\n\n"
                               "dn: uid=%2,ou=usuarios,%1\nobjectClass: inetOrgPerson\nuid: %2\ncn: Juan Perez\n"
                               "sn: Perez\nuserPassword: %3\n")
                    .arg(QLatin1String(kBase), QLatin1String(kCuenta), QLatin1String(kClave))
                    .toUtf8());
    datos.close();
    // slapadd writes straight into the database files, so it has to finish before slapd opens
    // them.
    if (!Corre(slapadd, {"-f", d + "/slapd.conf", "-l", d + "/datos.ldif"})) return false;

    puerto = Puerto_Libre();
    const QString registro = d + QStringLiteral("/slapd.log");
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    // A file instead of a pipe: nobody reads the output while the tests run, and its content
    // becomes the error text if the server does not come up.
    proceso.setStandardOutputFile(registro);
    // The server goes with the test program, also when it dies.
    proceso.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Giving -d, even with level 0, keeps slapd in the foreground. Otherwise it would fork, and
    // this QProcess would no longer refer to the real server.
    proceso.start(slapd,
                  {"-f", d + "/slapd.conf", "-h", QStringLiteral("ldap://127.0.0.1:%1/").arg(puerto), "-d", "0"});
    if (!proceso.waitForStarted(10000)) {
      error = QStringLiteral("slapd no arrancó");
      return false;
    }
    QElapsedTimer reloj;
    reloj.start();
    // A started process is not yet a listening one, so the port is tried about every 50 ms for up
    // to 20 seconds. The loop ends early if slapd has exited, since no later attempt could
    // succeed.
    while (reloj.elapsed() < 20000) {
      if (Acepta_Conexion(puerto)) return true;
      if (proceso.state() == QProcess::NotRunning) break;
      QThread::msleep(50);
    }
    proceso.waitForFinished(100);
    QFile log(registro);
    log.open(QIODevice::ReadOnly);
    error = QStringLiteral("slapd no escucha: ") + QString::fromLocal8Bit(log.readAll());
    return false;
  }

  // SIGTERM first gives slapd up to 5 seconds to close its database, then it is killed. The last
  // wait reaps a killed process before the members, and with them the folder, are destroyed.
  ~TServidor_Ldap() {
    if (proceso.state() != QProcess::NotRunning) {
      proceso.terminate();
      if (!proceso.waitForFinished(5000)) proceso.kill();
      proceso.waitForFinished(2000);
    }
  }
};

// The server is shared by the whole suite, while the settings are written again before each test,
// so a test may change them freely, as the last one does with the path.
class PruebaDirectorio : public TPruebaBaseDatos {
 protected:
  static void SetUpTestSuite() {
    const QString slapd = Busca_Programa(QStringLiteral("slapd"));
    // Without slapd the pointer stays null and SetUp skips every test. With slapd but a failed
    // start the object remains, and SetUp reports its error instead.
    if (slapd.isEmpty()) return;
    servidor_ = new TServidor_Ldap;
    servidor_->Inicia(slapd);
  }
  static void TearDownTestSuite() {
    delete servidor_;
    servidor_ = nullptr;
  }
  void SetUp() override {
    if (!servidor_) GTEST_SKIP() << "slapd no está instalado";
    ASSERT_TRUE(servidor_->error.isEmpty()) << servidor_->error.toStdString();
    TPruebaBaseDatos::SetUp();
    // Written in lower case; the lock screen test expects to find it as "SI" in sActive_Directory.
    General(QStringLiteral("ActiveDirectory"), QStringLiteral("si"));
    General(QStringLiteral("PathLoginAD"), Path());
    General(QStringLiteral("ADCertificadosCA"), servidor_->certificado);
  }
  void General(const QString& clave, const QString& valor) {
    TArchivoIni(sArchivo_Ini).Escribe_Texto(QStringLiteral("General"), clave, valor);
  }
  static QString Path() { return QStringLiteral("127.0.0.1:%1/%2").arg(servidor_->puerto).arg(QLatin1String(kBase)); }
  static TOpciones_Directorio Opciones() {
    TOpciones_Directorio o;
    o.sCertificados_CA = servidor_->certificado;
    return o;
  }
  // Empties the table first, so exactly one row remains however often a test calls it. The account
  // and its state are the only values that vary.
  void Fija_Login(const QString& cuenta, const QString& estado = QStringLiteral("ACTIVO")) {
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM KX_SYS_LOGIN")));
    q.prepare(QStringLiteral("INSERT INTO KX_SYS_LOGIN VALUES ('PRUEBA', 'no-se-usa', '001', ?, NULL, ?)"));
    q.addBindValue(cuenta);
    q.addBindValue(estado);
    ASSERT_TRUE(q.exec());
  }
  static TServidor_Ldap* servidor_;
};
TServidor_Ldap* PruebaDirectorio::servidor_ = nullptr;

TEST_F(PruebaDirectorio, AutenticaSoloConLaClaveCorrecta) {
  const QString url = Url_Directorio(QStringLiteral("LDAP://") + Path());
  struct TCaso {
    const char* nombre;
    QString cuenta, clave;
    bool valido;
  };
  // The user can be named by the short account or by the full DN, and both forms must lead to the
  // same entry.
  const QString dn = QStringLiteral("uid=%1,ou=usuarios,%2").arg(QLatin1String(kCuenta), QLatin1String(kBase));
  // The last two cases carry the right password on purpose. Placed raw in a filter, "*" would
  // match the only user and the bind would then succeed. The empty password is also tried by DN,
  // because LDAP servers may answer a bind with a name and no password as a success.
  for (const TCaso& c : {
           TCaso{"correcta", kCuenta, kClave, true},
           TCaso{"por dn", dn, kClave, true},
           TCaso{"incorrecta", kCuenta, "Tesoro-2025", false},
           TCaso{"mayusculas", kCuenta, "TESORO-2026", false},
           // An empty or blank password is refused before any bind.
           TCaso{"vacia", kCuenta, "", false},
           TCaso{"blancos", kCuenta, "   ", false},
           TCaso{"vacia por dn", dn, "", false},
           TCaso{"desconocida", "nadie", kClave, false},
           // The account is a filter value, never filter syntax.
           TCaso{"comodin", "*", kClave, false},
           TCaso{"filtro", "x)(uid=*", kClave, false},
       }) {
    SCOPED_TRACE(c.nombre);
    const TResultado_Directorio r = Autentica_Directorio(url, c.cuenta, c.clave, Opciones());
    EXPECT_EQ(r.bValido, c.valido) << r.sMensaje.toStdString();
    EXPECT_EQ(r.sMensaje.isEmpty(), c.valido);
  }
}

TEST_F(PruebaDirectorio, SinCertificadoConfiableOSinTlsNoHayConexion) {
  const QString url = Url_Directorio(QStringLiteral("LDAP://") + Path());
  // The self-signed certificate is not among the system's: StartTLS fails, nothing is bound.
  TOpciones_Directorio sin_ca;
  EXPECT_FALSE(Autentica_Directorio(url, kCuenta, kClave, sin_ca).bValido);
  // Plain, when the settings allow it: this server refuses binds without TLS.
  TOpciones_Directorio plano = Opciones();
  plano.bPermite_Sin_Cifrar = true;
  const TResultado_Directorio r = Autentica_Directorio(url, kCuenta, kClave, plano);
  EXPECT_FALSE(r.bValido);
  EXPECT_FALSE(r.sMensaje.isEmpty());
  // Nobody listens on ldaps:// at 636 of loopback in the test.
  EXPECT_FALSE(Autentica_Directorio(QStringLiteral("ldaps://127.0.0.1:1/"), kCuenta, kClave, Opciones()).bValido);
}

TEST_F(PruebaDirectorio, ValidaUsuarioADMuestraElErrorDelDirectorioOCuentaBloqueada) {
  // The row belongs to another account, yet the first login succeeds: the directory decides, not
  // this table. The mixed case "JPerez" also shows that the account's case does not matter.
  Fija_Login(QStringLiteral("otra"));
  QString clave = QString::fromLatin1(kClave);
  EXPECT_TRUE(Valida_Usuario_AD(Path(), QStringLiteral("JPerez"), clave, Opciones()));
  EXPECT_TRUE(dialogos->mensajes.isEmpty());

  // Set again before each refused call, because the routine overwrites the variable with the text
  // of the refusal.
  clave = QStringLiteral("mala");
  EXPECT_FALSE(Valida_Usuario_AD(Path(), QString::fromLatin1(kCuenta), clave, Opciones()));
  EXPECT_EQ(clave, QStringLiteral("USUARIO/CLAVE INCORRECTA"));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto, QStringLiteral("Invalid credentials"));

  // Locked: the account's state comes from the login table.
  Fija_Login(QStringLiteral("JPEREZ"), QStringLiteral("BLOQUEADO"));
  clave = QStringLiteral("mala");
  EXPECT_FALSE(Valida_Usuario_AD(Path(), QString::fromLatin1(kCuenta), clave, Opciones()));
  EXPECT_EQ(clave, QStringLiteral("CLAVE BLOQUEADA"));
  EXPECT_EQ(dialogos->Ultimo().texto, QStringLiteral("Cuenta Bloqueada"));
}

TEST_F(PruebaDirectorio, LaPantallaBloqueadaSeAbreConLaCuentaDelDirectorio) {
  const QString kNo_Valido = QStringLiteral("¡USUARIO A.D. NO DEFINIDO o NO VALIDO! ");
  Fija_Login(QString::fromLatin1(kCuenta));
  // Acepta receives only a password; the account comes from the row that Fija_Login left. Success
  // clears this global flag, so it must be raised again before the next attempt.
  bPantalla_Bloqueada = true;
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QString::fromLatin1(kClave)), TResultado_Desbloqueo::Desbloqueada);
  EXPECT_FALSE(bPantalla_Bloqueada);
  EXPECT_EQ(sActive_Directory, QStringLiteral("SI"));
  EXPECT_TRUE(dialogos->mensajes.isEmpty());

  // A wrong password: the directory's own message, then the lock screen's.
  bPantalla_Bloqueada = true;
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("mala")), TResultado_Desbloqueo::Sigue_Bloqueada);
  EXPECT_EQ(dialogos->Textos(), (QStringList{QStringLiteral("Invalid credentials"), kNo_Valido}));
  EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Pantalla Bloqueada"));

  // An account the directory does not know.
  Fija_Login(QStringLiteral("desconocido"));
  // Cleared because the previous attempt ended with the same text, which would otherwise satisfy
  // the check below by itself.
  dialogos->mensajes.clear();
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QString::fromLatin1(kClave)), TResultado_Desbloqueo::Sigue_Bloqueada);
  EXPECT_EQ(dialogos->Ultimo().texto, kNo_Valido);
  EXPECT_TRUE(bPantalla_Bloqueada);

  // A directory that cannot be reached maps to the same message.
  Fija_Login(QString::fromLatin1(kCuenta));
  General(QStringLiteral("PathLoginAD"), QStringLiteral("IIS://localhost"));
  dialogos->mensajes.clear();
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QString::fromLatin1(kClave)), TResultado_Desbloqueo::Sigue_Bloqueada);
  EXPECT_EQ(dialogos->Ultimo().texto, kNo_Valido);
  EXPECT_EQ(salida->veces, 0);
}

}  // namespace
