#pragma once
// A lookup combo whose drop-down is a tree: every node can be chosen, inner ones too, and the
// combo shows the chosen node's text.
#include <QComboBox>
#include <QList>
#include <QModelIndex>
#include <QString>

class QStandardItemModel;
class QTreeView;

struct TNodo_Arbol {
  QString Codigo;
  QString Texto;
  QString Padre;  // code of the parent node; a node without a known parent is a top node
};

class TCombo_Arbol : public QComboBox {
  Q_OBJECT
 public:
  explicit TCombo_Arbol(QWidget* parent = nullptr);

  // Replaces the tree, keeping the order of the nodes among their siblings. A node whose
  // parents lead back to itself is a top node. No node is chosen afterwards.
  void Carga(const QList<TNodo_Arbol>& nodos);
  // The node of the code (an invalid index when there is none) and the one chosen.
  QModelIndex Busca_Nodo(const QString& sCodigo) const;
  QModelIndex Nodo_Actual() const;
  QString Codigo_Actual() const;
  // Chooses a node of any level, as a click on it in the drop-down does.
  void Elige(const QModelIndex& nodo);

  QTreeView* Arbol() const { return arbol_; }
  QStandardItemModel* Modelo() const { return modelo_; }

  void showPopup() override;

 private:
  QStandardItemModel* modelo_;
  QTreeView* arbol_;
};
