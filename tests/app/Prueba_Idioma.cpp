// The program's language at start, in a child run of this test program under each process
// locale: amounts keep the regional separators, Qt's own widgets and texts are Spanish.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "Aplicacion.h"
#include "Dialogos_Qt.h"
#include "Lector_Numero.h"

namespace {

// Environment variable that carries the expected separators to the child, the decimal one first
// and then the thousands one.
const char* const kHijo = "TES_IDIOMA_HIJO";

// Runs only as the child (disabled in the plain run): its environment names the separators it
// must find.
TEST(Idioma_Programa, DISABLED_Hijo) {
  const QString esperado = qEnvironmentVariable(kHijo);
  ASSERT_FALSE(esperado.isEmpty());
  // Has to come before the reads below: default-built QLocale objects, new widgets and
  // translations take up the language in force when they are used.
  Establece_Idioma_Programa();
  const TSeparadores sep = Separadores_Regionales();
  EXPECT_EQ(QString(sep.decimal) + sep.miles, esperado);
  const QString monto = QStringLiteral("###,###,###,###,###,###.####");
  // With ",." this builds 1.500.000,5 and with ".," it builds 1,500,000.5. The same text is then
  // read and written back, so both directions are held to the regional separators.
  const QString forma = QStringLiteral("1") + sep.miles + QStringLiteral("500") + sep.miles + QStringLiteral("000") +
                        sep.decimal + QStringLiteral("5");
  const TLectura_Numero l = Lee_Numero_Mascara(forma, monto);
  EXPECT_TRUE(l.bOk) << l.sError.toStdString();
  // Exact comparison works because a half has an exact binary form.
  EXPECT_EQ(l.fValor, 1500000.5);
  EXPECT_EQ(Muestra_Numero_Mascara(1500000.5, monto), forma);
  // Qt's widgets and texts in Spanish whatever the process locale.
  EXPECT_EQ(QLocale().language(), QLocale::Spanish);
  QCalendarWidget calendario;
  // Day 1 is Monday in Qt. Three lowercase letters are compared, so a final dot or a capital in
  // the locale data does not matter.
  EXPECT_EQ(calendario.locale().dayName(1, QLocale::ShortFormat).left(3).toLower(), QStringLiteral("lun"));
  EXPECT_EQ(QLocale().monthName(9), QStringLiteral("septiembre"));
  // translate returns the source text when no catalog has it, so a Spanish answer shows that a
  // translation is installed.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Folder"), QStringLiteral("Carpeta"));
  // Qt's file dialog: a folder's kind and the dates in Spanish.
  QTemporaryDir carpeta;
  ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("sub")));
  QFileSystemModel archivos;
  archivos.setRootPath(carpeta.path());
  QAbstractProxyModel* lista = Crea_Lista_Archivos(&archivos);
  lista->setSourceModel(&archivos);
  const QModelIndex raiz = archivos.index(carpeta.path());
  // QFileSystemModel reads folders in another thread and delivers the rows through the event loop,
  // so the test waits with events running, for up to 100 turns of 20 ms, about 2 seconds.
  for (int i = 0; i < 100 && archivos.rowCount(raiz) == 0; ++i) QTest::qWait(20);
  const QModelIndex sub = archivos.index(carpeta.filePath(QStringLiteral("sub")));
  ASSERT_TRUE(sub.isValid());
  const QModelIndex vista = lista->mapFromSource(sub);
  // In QFileSystemModel column 2 is the kind of file and column 3 the date of its last change.
  EXPECT_EQ(vista.siblingAtColumn(2).data().toString(), QStringLiteral("Carpeta"));
  const QString fecha = vista.siblingAtColumn(3).data().toString();
  EXPECT_EQ(fecha, QLocale().toString(archivos.lastModified(sub), QLocale::ShortFormat));
  // The comparison is case sensitive, so it looks for the capitalised English abbreviations only.
  for (const char* mes : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
    EXPECT_FALSE(fecha.contains(QLatin1String(mes))) << fecha.toStdString();
  // Left in English by Qt's Spanish catalog: the program's own complement.
  EXPECT_EQ(QCoreApplication::translate("QPrintSettingsOutput", "Pages"), QStringLiteral("Páginas"));
  QPrinter impresora;
  QPrintDialog impresion(&impresora);
  // The dialog's texts are gathered from its buttons and labels; the checks below compare whole
  // texts, not parts of them.
  QStringList textos;
  for (const QAbstractButton* b : impresion.findChildren<QAbstractButton*>()) textos << b->text();
  for (const QLabel* l : impresion.findChildren<QLabel*>()) textos << l->text();
  EXPECT_TRUE(textos.contains(QStringLiteral("Páginas"))) << textos.join(QStringLiteral(" | ")).toStdString();
  for (const char* ingles : {"Pages", "Off", "Long side binding", "Short side binding", "Print", "Cancel"})
    EXPECT_FALSE(textos.contains(QString::fromUtf8(ingles))) << ingles;
}

TEST(Idioma_Programa, SeparadoresDeLaConfiguracionRegionalYQtEnCastellano) {
  struct TCaso {
    const char* lang;
    const char* separadores;  // decimal, thousands
  };
  // The first and last cases share their separators but not their language, and the Spanish checks
  // of the child must hold in all three.
  const TCaso casos[] = {{"C.UTF-8", ".,"}, {"es_CL.UTF-8", ",."}, {"en_US.UTF-8", ".,"}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.lang);
    // The locale is taken from the environment of a process, so each case needs a fresh one.
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QString::fromUtf8(c.lang));
    // LC_ALL outranks LANG and the separate LC_ variables. LANGUAGE is removed below because it
    // could still bring in the languages of the machine that runs the test.
    env.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(c.lang));
    env.remove(QStringLiteral("LC_NUMERIC"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QString::fromUtf8(kHijo), QString::fromUtf8(c.separadores));
    // The offscreen platform lets the child create its widgets without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    // The filter alone would not run the child, as its DISABLED_ prefix also calls for the second
    // option.
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Idioma_Programa.DISABLED_Hijo"),
                                                         QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromUtf8(hijo.readAll());
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    // An exit code of 0 also comes from a run in which the filter matches nothing, so the output
    // must show that one test did pass.
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
  }
}

}  // namespace
