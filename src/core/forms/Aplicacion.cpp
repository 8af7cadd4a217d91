#include "Aplicacion.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Lector_Numero.h"

TAplicacion::TAplicacion(int& argc, char** argv, TAviso_Error aviso)
    : QApplication(argc, argv), aviso_(std::move(aviso)) {}

bool TAplicacion::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const EErrorBaseDatos& e) {
    if (aviso_) aviso_(e);
    return false;
  }
}

QTranslator* Instala_Traduccion_Qt() {
  auto* app = QCoreApplication::instance();
  if (!app) return nullptr;
  auto* traductor = new QTranslator(app);
  if (!traductor->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(traductor)) {
    delete traductor;
    return nullptr;
  }
  return traductor;
}

void Establece_Idioma_Programa() {
  Fija_Separadores_Regionales(Separadores_De_Locale(QLocale::system()));
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Chile));
  Instala_Traduccion_Qt();
}
