#pragma once
// The main window: an MDI frame that holds every business screen, its menu of options and
// the permissions that show or hide them.
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include "Consulta.h"
#include "Permisos.h"
#include "Volcado_Menu.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;
class TEstado_Ventana;
class TImagen;
class TPanel;

// How an option opens its screen.
enum class TApertura {
  Trae_Al_Frente,  // an open screen only comes to the front
  Reubica          // an open screen also goes back to the top left with its size
};

// A menu option that opens a screen.
struct TOpcion_Pantalla {
  QString sOpcion;      // component name of the menu item
  QString sComponente;  // component name of the screen's form
  TApertura apertura;
  QSize tamano;  // width x height; invalid: as designed
};

// The options of the menu that open screens, in menu order.
const QList<TOpcion_Pantalla>& Opciones_Pantalla();

class TfrmTesoreria : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the start-up sequence with the program's arguments.
  explicit TfrmTesoreria(const QStringList& argumentos, QWidget* parent = nullptr);
  // The window alone, without the start-up sequence (tests and tools, once the run settings
  // and the connection are in place).
  struct TSin_Inicio {};
  explicit TfrmTesoreria(TSin_Inicio, QWidget* parent = nullptr);

  QMdiArea* MDIClient;
  TPanel* Panel1;
  QToolButton* ZEV_TE_01_01b;
  TPanel* Panel4;
  QToolButton* btnCC;
  TPanel* Panel2;
  TImagen* Image1;
  TPanel* Panel3;
  TPanel* Panel5;
  QStatusBar* StatusBar1;
  QLabel* Label3;
  // Status bar panels, Timer1, Timer2 and the idle lock.
  TEstado_Ventana* Estado;
  QMenuBar* MainMenu1;
  // The query of the menu permissions alone (Lee_Permisos_Menu).
  TQuery Qry_Permisos_Menu{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Permisos_Menu")};

  // Whether the start-up sequence ran to its end.
  bool Inicio_Completo() const { return inicio_completo_; }
  // Shows the driver view modally.
  void Muestra_Drivers();

  // A menu item by component name (menus too: their menu action); null when there is none.
  QAction* Item_Menu(const QString& sNombre) const;

  // True when an MDI child has the component name, letter case ignored.
  bool ExisteMDIChild(const QString& Nombre) const;
  // The last MDI child with the component name (letter case ignored), or null.
  QMdiSubWindow* Busca_MDIChild(const QString& Nombre) const;
  // Makes a parentless screen an MDI child of the window, freed when it closes.
  QMdiSubWindow* Hace_MDIChild(QWidget* forma);

  // Applies the menu permissions (the first show and each activation do).
  void FormActivate();
  // The menu dump behind its access code (a click on Panel5 does).
  void Panel5Click();
  // The menu tree as the dump writes it.
  QList<TItem_Menu> Arbol_Menu() const;

  // Opens the screen of a menu option.
  void Abre_Opcion(const TOpcion_Pantalla& opcion);
  // A new treasury-movement screen for transaction "MOVTES".
  void Abre_Movimiento_Tesoreria();

 protected:
  bool event(QEvent* evento) override;
  // Without a window manager the window may never become active: the first show applies the
  // permissions too.
  void showEvent(QShowEvent* evento) override;

 private:
  void Crea_Componentes();
  void Crea_Menu();
  QAction* Agrega_Item(QMenu* menu, const QString& sNombre, const QString& sCaption);
  void Agrega_Separador(QMenu* menu, const QString& sNombre);
  QMenu* Agrega_Menu(QMenu* padre, const QString& sNombre, const QString& sCaption);
  void Niega_Opciones();
  void Aplica_Permisos(const QHash<QString, bool>& bConcedido);
  QWidget* Crea_Pantalla(const TOpcion_Pantalla& opcion);
  void Impresoras1Click();
  void FormCreate(const QStringList& argumentos);
  void Lee_Y_Aplica_Permisos(bool bAl_Mostrar);

  bool inicio_completo_ = false;
  bool aplicando_permisos_ = false;
  bool omitir_activacion_ = false;
  bool mostrada_ = false;
  // Components that may carry an option code, in creation order.
  QList<TComponente_Opcion> componentes_;
  QHash<QString, QObject*> objetos_opcion_;
  QHash<QString, QAction*> items_;
  // The last screen each option created, by the form's component name.
  QHash<QString, QPointer<QWidget>> pantallas_;
};

extern TfrmTesoreria* frmTesoreria;

// Applies a visual style by name; an unknown name gives the default style.
void Aplica_Estilo_Visual(const QString& sEstilo);
