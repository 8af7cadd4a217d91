#include "Menu_Tesoreria.h"

#include <QApplication>
#include <QMdiArea>
#include <QStyle>
#include <QStyleFactory>

#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "DriversView.h"
#include "Inicio.h"

TfrmTesoreria* frmTesoreria = nullptr;

namespace {
const QString kEstilo_Defecto = QStringLiteral("Windows");
}

void Aplica_Estilo_Visual(const QString& sEstilo) {
  QString nombre = kEstilo_Defecto;
  for (const QString& k : QStyleFactory::keys())
    if (k.compare(sEstilo, Qt::CaseInsensitive) == 0) nombre = k;
  if (QStyle* estilo = QStyleFactory::create(nombre)) QApplication::setStyle(estilo);
}

TfrmTesoreria::TfrmTesoreria(const QStringList& argumentos, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmTesoreria"));
  setWindowTitle(QStringLiteral("Tesorería ZEV-i"));
  MDIClient = new QMdiArea(this);
  MDIClient->setObjectName(QStringLiteral("MDIClient"));
  setCentralWidget(MDIClient);
  FormCreate(argumentos);
}

void TfrmTesoreria::FormCreate(const QStringList& argumentos) {
  bPantalla_Bloqueada = false;
  TAcciones_Inicio acciones;
  acciones.sCaption = windowTitle();
  acciones.Aplica_Estilo = Aplica_Estilo_Visual;
  acciones.Fija_Titulo = [this](const QString& titulo) {
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(titulo);
    setWindowTitle(titulo);
  };
  inicio_completo_ = Secuencia_Inicio(argumentos, acciones);
}

void TfrmTesoreria::Muestra_Drivers() {
  auto* vista = new TDriversView(this);
  vista->setAttribute(Qt::WA_DeleteOnClose);
  Dialogos().Ejecutar_Modal(vista);
}
