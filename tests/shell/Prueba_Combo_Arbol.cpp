// The lookup combo with a tree of nodes.
#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "Combo_Arbol.h"

namespace {

// The tree as text: each node's text, its children in brackets.
QString Esquema(const QStandardItemModel* m, const QModelIndex& padre = {}) {
  QStringList partes;
  for (int i = 0; i < m->rowCount(padre); ++i) {
    const QModelIndex n = m->index(i, 0, padre);
    QString t = n.data().toString();
    if (m->rowCount(n) > 0) t += "[" + Esquema(m, n) + "]";
    partes << t;
  }
  return partes.join(' ');
}

TEST(ComboArbol, ArmaElArbolDeLosPadres) {
  struct Caso {
    const char* nombre;
    QList<TNodo_Arbol> nodos;
    const char* esquema;
  };
  const Caso casos[] = {
      {"hijos en el orden dado, antes o despues del padre",
       {{"3", "C", "1"}, {"1", "A", ""}, {"2", "B", ""}, {"4", "D", "1"}, {"5", "E", "3"}},
       "A[C[E] D] B"},
      {"padre inexistente o nulo: nodo superior", {{"1", "A", "9"}, {"2", "B", "0"}, {"3", "C", "1"}}, "A[C] B"},
      {"padre de si mismo", {{"1", "A", "1"}, {"2", "B", "1"}}, "A[B]"},
      {"ciclo: sus nodos quedan arriba y lo que cuelga de el, debajo",
       {{"1", "A", "2"}, {"2", "B", "1"}, {"3", "C", "2"}},
       "A B[C]"},
      {"codigo repetido: vale el primero", {{"1", "A", ""}, {"1", "A2", ""}, {"2", "B", "1"}}, "A[B]"},
      {"sin nodos", {}, ""},
  };
  for (const Caso& c : casos) {
    TCombo_Arbol combo;
    combo.Carga(c.nodos);
    EXPECT_EQ(Esquema(combo.Modelo()), c.esquema) << c.nombre;
    EXPECT_EQ(combo.currentIndex(), -1) << c.nombre;
    EXPECT_TRUE(combo.currentText().isEmpty()) << c.nombre;
  }
}

// Any node can be chosen, an inner one or a leaf deep down: the combo shows its text and
// gives its code.
TEST(ComboArbol, EligeNodosDeCualquierNivel) {
  TCombo_Arbol combo;
  combo.Carga({{"1", "RENTA FIJA", ""}, {"2", "CORTO PLAZO", "1"}, {"3", "BONOS", "2"}, {"4", "ACCIONES", ""}});
  EXPECT_NE(qobject_cast<QTreeView*>(combo.view()), nullptr);
  for (const char* codigo : {"3", "1", "4", "2"}) {
    const QModelIndex nodo = combo.Busca_Nodo(codigo);
    ASSERT_TRUE(nodo.isValid()) << codigo;
    EXPECT_TRUE(nodo.flags() & Qt::ItemIsSelectable) << codigo;
    combo.Elige(nodo);
    EXPECT_EQ(combo.Codigo_Actual(), codigo);
    EXPECT_EQ(combo.currentText(), nodo.data().toString());
    EXPECT_EQ(combo.Nodo_Actual(), nodo);
  }
  // After a deep choice the drop-down still lists the whole tree from the top.
  combo.Elige(combo.Busca_Nodo("3"));
  EXPECT_EQ(combo.rootModelIndex(), QModelIndex());
  EXPECT_EQ(combo.Modelo()->rowCount(), 2);
  combo.Elige({});
  EXPECT_TRUE(combo.Codigo_Actual().isEmpty());
  EXPECT_FALSE(combo.Nodo_Actual().isValid());

  // A click in the drop-down on a node under another one chooses it.
  combo.show();
  for (const char* codigo : {"3", "1"}) {
    combo.showPopup();
    QTreeView* arbol = combo.Arbol();
    const QModelIndex nodo = combo.Busca_Nodo(codigo);
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualRect(nodo).center());
    EXPECT_EQ(combo.Codigo_Actual(), codigo);
    EXPECT_EQ(combo.currentText(), nodo.data().toString());
  }
}

}  // namespace
