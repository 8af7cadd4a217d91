// The Qt dialog seam as the program shows it: every modal form and box shows its caption whole,
// and a file choice without a folder of its own starts in the run's folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

#include "Ancho_Titulo.h"
#include "Aplicacion.h"
#include "Dialogos_Qt.h"

namespace {

// Runs the action while the next modal widget is up, then lets the seam call return.
void Al_Abrir(std::function<void(QWidget*)> accion) {
  QTimer::singleShot(0, [accion] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    accion(w);
  });
}

TEST(DialogosQt, UnFormularioModalMuestraSuTituloEntero) {
  for (const char* titulo : {"Ingreso Movimientos Interbancarios", "Compromiso Cuentas por Pagar / Cobrar",
                             "Ingreso de Detalle de Cuentas", "Detalle Pago Liquidacion"}) {
    SCOPED_TRACE(titulo);
    QDialog d;
    d.setWindowTitle(QString::fromUtf8(titulo));
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QLabel(QStringLiteral("Monto :"), &d));
    int ancho = 0;
    Al_Abrir([&](QWidget* w) {
      ancho = w->width();
      static_cast<QDialog*>(w)->reject();
    });
    TDialogosQt().Ejecutar_Modal(&d);
    QFont negrita = QApplication::font("QMdiSubWindowTitleBar");
    negrita.setBold(true);
    EXPECT_GT(ancho, QFontMetrics(negrita).horizontalAdvance(d.windowTitle()));
    EXPECT_GE(ancho, Ancho_Titulo(&d));
  }
}

TEST(DialogosQt, UnaCajaCortaMuestraSuTituloEntero) {
  TMensaje m;
  m.titulo = QString::fromUtf8("Mantenedor de Pagos de Tesorería ");
  m.texto = QStringLiteral(" Desea Salir Sin Grabar?");
  m.tipo = TTipoDialogo::Confirmacion;
  m.botones = {{TBoton::Si, QStringLiteral("Si")}, {TBoton::No, QStringLiteral("No")}};
  int ancho = 0, necesario = 0;
  Al_Abrir([&](QWidget* w) {
    ancho = w->width();
    necesario = Ancho_Titulo(w);
    static_cast<QDialog*>(w)->reject();
  });
  TDialogosQt().Mostrar_Mensaje(m);
  EXPECT_GT(necesario, 0);
  EXPECT_GE(ancho, necesario);
}

// After another screen chose a file elsewhere, a load's choice opens in the run's folder.
TEST(DialogosQt, LaEleccionSinCarpetaPropiaAbreEnLaCarpetaDeLaCorrida) {
  QTemporaryDir corrida, excel;
  const QString archivo = excel.filePath(QStringLiteral("libro.xlsx"));
  const QString anterior = QDir::currentPath();
  QDir::setCurrent(corrida.path());
  // An export saved in its own folder: Qt remembers that folder.
  Al_Abrir([&](QWidget* w) {
    auto* d = static_cast<QFileDialog*>(w);
    d->selectFile(archivo);
    static_cast<QDialog*>(d)->accept();
  });
  TDialogosQt qt;
  EXPECT_EQ(qt.Elegir_Archivo_Guardar(QStringLiteral("Guardar"), excel.path(), QStringLiteral("Libros|*.xlsx")),
            archivo);
  QString inicio;
  Al_Abrir([&](QWidget* w) {
    auto* d = static_cast<QFileDialog*>(w);
    inicio = d->directory().absolutePath();
    d->reject();
  });
  EXPECT_EQ(qt.Elegir_Archivo_Abrir(QStringLiteral("Archivo"), QString(), QStringLiteral("Todos los archivos|*.*")),
            QString());
  QDir::setCurrent(anterior);
  EXPECT_EQ(QDir(inicio).canonicalPath(), QDir(corrida.path()).canonicalPath());
}

// The file list's "Tamaño", "Tipo" and date columns show their texts and titles whole, and so
// does the side bar its places: in Qt's own texts and in the program's Spanish and dates.
TEST(DialogosQt, LasColumnasYElPanelLateralMuestranSusTextosEnteros) {
  QTemporaryDir carpeta;
  for (const char* nombre : {"nota.txt", "libro.xlsx", "informe.pdf"}) {
    QFile f(carpeta.filePath(QString::fromLatin1(nombre)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  // Qt's dialog starts from the column widths it saved last time: from none here.
  QTemporaryDir ajustes;
  for (auto formato : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(formato, QSettings::UserScope, ajustes.path());
  for (bool bEspanol : {false, true}) {
    SCOPED_TRACE(bEspanol ? "es_CL" : "Qt");
    const QLocale anterior;
    std::unique_ptr<QTranslator> traductor;
    if (bEspanol) {
      QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Chile));
      traductor.reset(Instala_Traduccion_Qt());
      ASSERT_NE(traductor, nullptr);
    }
    int filas = 0, lugares = 0;
    Al_Abrir([&](QWidget* w) {
      auto* lista = w->findChild<QTreeView*>(QStringLiteral("treeView"));
      auto* lado = w->findChild<QListView*>(QStringLiteral("sidebar"));
      if (!lista || !lado) {
        ADD_FAILURE() << "sin lista de archivos o panel lateral";
        static_cast<QDialog*>(w)->reject();
        return;
      }
      // The folder is read in the background.
      for (int i = 0; i < 250 && lista->model()->rowCount(lista->rootIndex()) < 3; ++i) QTest::qWait(20);
      QTest::qWait(50);
      filas = lista->model()->rowCount(lista->rootIndex());
      QHeaderView* titulos = lista->header();
      const QFontMetrics letras(lista->font());
      for (int c = 1; c <= 3; ++c) {
        const QString sTitulo = lista->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(sTitulo.toStdString());
        const int ancho = titulos->sectionSize(c);
        EXPECT_GT(titulos->sectionSizeHint(c), 0);
        EXPECT_GE(ancho, titulos->sectionSizeHint(c));
        EXPECT_GE(ancho, static_cast<const QAbstractItemView*>(lista)->sizeHintForColumn(c));
        for (int f = 0; f < filas; ++f) {
          const QString sTexto = lista->model()->index(f, c, lista->rootIndex()).data().toString();
          EXPECT_GT(ancho, letras.horizontalAdvance(sTexto)) << sTexto.toStdString();
        }
      }
      lugares = lado->model()->rowCount();
      const QFontMetrics letras_lado(lado->font());
      for (int f = 0; f < lugares; ++f) {
        const QModelIndex i = lado->model()->index(f, 0);
        EXPECT_GE(lado->viewport()->width(), lado->sizeHintForIndex(i).width()) << i.data().toString().toStdString();
        EXPECT_GT(lado->viewport()->width(), letras_lado.horizontalAdvance(i.data().toString()));
      }
      static_cast<QDialog*>(w)->reject();
    });
    TDialogosQt().Elegir_Archivo_Abrir(QStringLiteral("Archivo"), carpeta.path(), QStringLiteral("Todos|*"));
    QLocale::setDefault(anterior);
    EXPECT_EQ(filas, 3);
    EXPECT_GT(lugares, 0);
  }
  for (auto formato : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(formato, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace
