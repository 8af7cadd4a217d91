// The drop-down table of a list combo shows its columns whole, titles and texts, each time it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <memory>

#include "Controles_Formulario.h"
#include "Tabla_Memoria.h"

namespace {

void Agrega(TTablaMemoria& t, const QString& sCodigo, const QString& sDescripcion) {
  t.Append();
  t.FieldByName(QStringLiteral("Codigo")).AsString(sCodigo);
  t.FieldByName(QStringLiteral("Descripcion")).AsString(sDescripcion);
}

// Opens the drop-down and checks every column against its title and its texts as this platform's
// fonts draw them, and the drop-down against the columns.
void Revisa_Abierta(QComboBox* combo, TTablaMemoria& t, const char* sCaso) {
  SCOPED_TRACE(sCaso);
  combo->showPopup();
  QApplication::processEvents();
  auto* vista = qobject_cast<QTableView*>(combo->view());
  ASSERT_NE(vista, nullptr);
  ASSERT_TRUE(vista->isVisible());
  QHeaderView* titulos = vista->horizontalHeader();
  const QFontMetrics letras(vista->font());
  const QFontMetrics letras_titulo(titulos->font());
  int iTotal = 0;
  for (int c = 0; c < t.FieldCount(); ++c) {
    const int iAncho = vista->columnWidth(c);
    iTotal += iAncho;
    const QString sTitulo = t.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_GE(iAncho, titulos->sectionSizeHint(c)) << sTitulo.toStdString();
    EXPECT_GT(iAncho, letras_titulo.horizontalAdvance(sTitulo)) << sTitulo.toStdString();
    EXPECT_GE(iAncho, static_cast<const QAbstractItemView*>(vista)->sizeHintForColumn(c)) << sTitulo.toStdString();
    for (int f = 0; f < t.RecordCount(); ++f) {
      const QString sTexto = t.index(f, c).data().toString();
      EXPECT_GT(iAncho, letras.horizontalAdvance(sTexto)) << sTexto.toStdString();
    }
  }
  // Nothing scrolled away at the left nor cut at the right.
  EXPECT_GE(vista->viewport()->width(), iTotal);
  EXPECT_EQ(titulos->offset(), 0);
  combo->hidePopup();
  QApplication::processEvents();
}

TEST(ListasDesplegables, LaListaMuestraSusColumnasEnterasCadaVezQueAbre) {
  TTablaMemoria t;
  t.Agrega_Campo(QStringLiteral("Codigo"), TTipoCampo::Texto, 15, QStringLiteral("Código Cartera"));
  t.Agrega_Campo(QStringLiteral("Descripcion"), TTipoCampo::Texto, 60, QStringLiteral("Descripción Cartera"));
  Agrega(t, QStringLiteral("CUI"), QStringLiteral("CUI"));
  Agrega(t, QStringLiteral("PROPIA"), QStringLiteral("PROPIA"));
  auto ventana = std::make_unique<QWidget>();
  QComboBox* combo = Combo_Lista(ventana.get(), QStringLiteral("Cbo_Cartera"), t, 10);
  combo->setFixedWidth(90);
  ventana->resize(200, 60);
  ventana->show();
  QApplication::processEvents();
  Revisa_Abierta(combo, t, "titulos mas anchos que los textos");
  // A longer text later on: the next opening follows it.
  Agrega(t, QStringLiteral("INVERSION"), QStringLiteral("CARTERA DE INVERSIONES FINANCIERAS DE LARGO PLAZO"));
  Revisa_Abierta(combo, t, "un texto mas ancho que su titulo");
}

}  // namespace
