#pragma once
// The common frame of the header-and-lines screens (inter-bank movements, commitments): the
// command bar, the folio with its search button, the lines grid with its pop-up menu, and the
// close question. Each screen adds its header fields and binds them to its editor.
#include <QWidget>

#include "Cabecera_Lineas.h"

class QAction;
class QFormLayout;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;

class TFrm_Cabecera_Lineas : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_Cabecera_Lineas(QWidget* parent);

  QToolBar* ToolBar1;
  QToolButton* BTN_Insertar;
  QToolButton* BTN_Eliminar;
  QToolButton* BTN_Modificar;
  QToolButton* BTN_Confirma;
  QToolButton* BTN_Cancela;
  QToolButton* BTN_Excel;
  QToolButton* BTN_Salir;
  QLineEdit* Ed_Folio;
  QToolButton* BTN_Buscar;
  QTableView* DbGridDetalle;
  QMenu* PopupMenu1;
  QAction* Insertar1;
  QAction* Eliminar1;
  QAction* Modificar1;
  QAction* Imprimir1 = nullptr;

  // Shows the editor's header, lines and state.
  void Muestra();

 protected:
  // The header's fields written into the editor (only in an entry state) and shown from it.
  virtual void Toma_Cabecera() = 0;
  virtual void Muestra_Cabecera() = 0;
  virtual void Busca() = 0;
  virtual void Excel() = 0;
  virtual void Imprime(int) {}
  // Builds the frame over the editor (a member of the screen, so built after this base).
  void Construye(TCabecera_Lineas& editor, const QString& sHint_Excel, bool bImprime);
  // Runs a command with the fields taken first, then shows the state and the focus asked.
  void Accion(const std::function<void()>& accion);
  int Fila_Actual() const;
  void closeEvent(QCloseEvent* evento) override;

  QFormLayout* Campos;  // the header's rows, below the folio

 private:
  TCabecera_Lineas* e_ = nullptr;
};
