/*
 * Wraps Qt's event dispatch and sets the program's language. Each event passes through notify,
 * which brackets UI-thread dispatch between Entra_Evento and Sale_Evento and turns a database
 * error into a notice. At start, Establece_Idioma_Programa fixes the separators, sets the default
 * locale, then installs the Qt catalog and the supplementary texts over it.
 */
#include "Aplicacion.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include "Lector_Numero.h"
#include "Memoria_Proceso.h"

namespace {
// Texts of Qt's own dialogs that its Spanish catalog leaves in English. Consulted before the
// catalog; an empty answer passes the text on to it.
class TTraduccion_Complementaria final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // No catalog is loaded here, so the base class would call this translator empty, and
  // installTranslator reports failure for an empty one.
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char* /*desambiguacion*/, int /*n*/) const override {
    struct TTexto {
      const char* contexto;
      const char* texto;
      const char* traduccion;
    };
    static const TTexto textos[] = {
        {"QPrintSettingsOutput", "Pages", "Páginas"},
        {"QPrintSettingsOutput", "Off", "Desactivada"},
        {"QPrintSettingsOutput", "Long side binding", "Encuadernación por el lado largo"},
        {"QPrintSettingsOutput", "Short side binding", "Encuadernación por el lado corto"},
        {"QAbstractFileIconProvider", "Folder", "Carpeta"},
        {"QAbstractFileIconProvider", "Drive", "Unidad"},
        {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
        {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
    };
    for (const TTexto& t : textos)
      if (qstrcmp(contexto, t.contexto) == 0 && qstrcmp(texto, t.texto) == 0) return QString::fromUtf8(t.traduccion);
    return {};
  }
};
}  // namespace

TAplicacion::TAplicacion(int& argc, char** argv, TAviso_Error aviso)
    : QApplication(argc, argv), aviso_(std::move(aviso)) {}

bool TAplicacion::notify(QObject* receptor, QEvent* evento) {
  // The UI thread's events, for the memory that their handlers ask to give back.
  struct TEvento {
    // Kept from the start, so that the destructor closes exactly what the constructor opened, also
    // when an exception leaves notify.
    const bool bPrincipal;
    explicit TEvento(bool b) : bPrincipal(b) {
      if (bPrincipal) Entra_Evento();
    }
    ~TEvento() {
      if (bPrincipal) Sale_Evento();
    }
  } evento_ui(QThread::currentThread() == thread());
  try {
    return QApplication::notify(receptor, evento);
  } catch (const EErrorBaseDatos& e) {
    // Still inside the event's bracket; an unset function is skipped, since calling it would
    // throw.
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
  // QLocale::system() is named outright because a plain QLocale() answers Spanish (Chile) after
  // the next line.
  Fija_Separadores_Regionales(Separadores_De_Locale(QLocale::system()));
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Chile));
  Instala_Traduccion_Qt();
  // Installed last, because Qt asks the newest translator first.
  if (auto* app = QCoreApplication::instance())
    QCoreApplication::installTranslator(new TTraduccion_Complementaria(app));
}
