#pragma once
// The main window: an MDI frame that holds every business screen.
#include <QMainWindow>
#include <QStringList>

class QMdiArea;

class TfrmTesoreria : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the start-up sequence with the program's arguments.
  explicit TfrmTesoreria(const QStringList& argumentos, QWidget* parent = nullptr);

  QMdiArea* MDIClient;

  // Whether the start-up sequence ran to its end.
  bool Inicio_Completo() const { return inicio_completo_; }
  // Shows the driver view modally.
  void Muestra_Drivers();

 private:
  void FormCreate(const QStringList& argumentos);
  bool inicio_completo_ = false;
};

extern TfrmTesoreria* frmTesoreria;

// Applies a visual style by name; an unknown name gives the default style.
void Aplica_Estilo_Visual(const QString& sEstilo);
