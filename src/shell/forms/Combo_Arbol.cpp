#include "Combo_Arbol.h"

#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>
#include <vector>

namespace {
constexpr int kRol_Codigo = Qt::UserRole;
}

TCombo_Arbol::TCombo_Arbol(QWidget* parent) : QComboBox(parent) {
  modelo_ = new QStandardItemModel(this);
  arbol_ = new QTreeView(this);
  arbol_->setHeaderHidden(true);
  arbol_->setItemsExpandable(true);
  arbol_->setRootIsDecorated(true);
  arbol_->setSelectionBehavior(QAbstractItemView::SelectRows);
  setModel(modelo_);
  setView(arbol_);
}

void TCombo_Arbol::Carga(const QList<TNodo_Arbol>& nodos) {
  modelo_->clear();
  QHash<QString, qsizetype> posicion;
  for (qsizetype i = 0; i < nodos.size(); ++i)
    if (!posicion.contains(nodos[i].Codigo)) posicion.insert(nodos[i].Codigo, i);
  // A node is a top node when its parent is not in the tree or its parents lead back to it.
  auto es_superior = [&](qsizetype i) {
    QSet<qsizetype> vistos{i};
    for (qsizetype k = i;;) {
      const auto p = posicion.constFind(nodos[k].Padre);
      if (p == posicion.cend()) return k == i;  // above it, a top node
      if (*p == i) return true;
      if (vistos.contains(*p)) return false;  // a loop above that does not hold this node
      vistos.insert(*p);
      k = *p;
    }
  };
  std::vector<QList<qsizetype>> hijos(static_cast<size_t>(nodos.size()));
  QList<qsizetype> superiores;
  for (qsizetype i = 0; i < nodos.size(); ++i) {
    if (posicion.value(nodos[i].Codigo) != i) continue;  // a repeated code: the first one counts
    if (es_superior(i))
      superiores.append(i);
    else
      hijos[static_cast<size_t>(posicion.value(nodos[i].Padre))].append(i);
  }
  // Parents before their children, without recursion; each list goes on the stack in reverse
  // so that siblings keep their order.
  std::vector<std::pair<QStandardItem*, qsizetype>> pendientes;
  for (auto it = superiores.crbegin(); it != superiores.crend(); ++it)
    pendientes.emplace_back(modelo_->invisibleRootItem(), *it);
  while (!pendientes.empty()) {
    auto [padre, i] = pendientes.back();
    pendientes.pop_back();
    auto* item = new QStandardItem(nodos[i].Texto);
    item->setData(nodos[i].Codigo, kRol_Codigo);
    item->setEditable(false);
    padre->appendRow(item);
    const QList<qsizetype>& h = hijos[static_cast<size_t>(i)];
    for (auto it = h.crbegin(); it != h.crend(); ++it) pendientes.emplace_back(item, *it);
  }
  arbol_->expandAll();
  setRootModelIndex(QModelIndex());
  setCurrentIndex(-1);
}

QModelIndex TCombo_Arbol::Busca_Nodo(const QString& sCodigo) const {
  const QModelIndexList encontrados =
      modelo_->match(modelo_->index(0, 0), kRol_Codigo, sCodigo, 1, Qt::MatchExactly | Qt::MatchRecursive);
  return encontrados.value(0);
}

QModelIndex TCombo_Arbol::Nodo_Actual() const {
  if (currentIndex() < 0) return {};
  return Busca_Nodo(Codigo_Actual());
}

QString TCombo_Arbol::Codigo_Actual() const { return currentData(kRol_Codigo).toString(); }

void TCombo_Arbol::Elige(const QModelIndex& nodo) {
  if (!nodo.isValid()) {
    setCurrentIndex(-1);
    return;
  }
  setRootModelIndex(nodo.parent());
  setCurrentIndex(nodo.row());
  setRootModelIndex(QModelIndex());
  emit activated(currentIndex());
}

void TCombo_Arbol::showPopup() {
  setRootModelIndex(QModelIndex());
  arbol_->expandAll();
  QComboBox::showPopup();
}
