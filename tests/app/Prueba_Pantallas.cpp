// Every screen of the registry, over the demo database in the running program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Esquema.h"
#include "Menu_Tesoreria.h"
#include "Plataforma.h"
#include "Registro_Pantallas.h"
#include "Tesoreria_ZEV.h"

namespace {

class PruebaPantallas : public ::testing::Test {
 protected:
  void SetUp() override {
    Restablece_Variables_Globales();
    QString error;
    ASSERT_TRUE(Crea_Base_Demo(dir.filePath("demo.db"), &error)) << error.toStdString();
    const QDir db(Directorio_Scripts_BD());
    QFile::copy(db.filePath("demo/SysZev.ini"), dir.filePath("SysZev.ini"));
    Plataforma::Establece_Directorio_Windows(dir.filePath("windows"));
    sArchivo_Desarrollo = dir.filePath("sin-desarrollo.ini");
  }
  void TearDown() override { Restablece_Variables_Globales(); }

  // Runs prueba inside the program started on the demo database, then ends the run.
  void En_Programa(const std::function<void()>& prueba) {
    bool bCorrio = false;
    Tesoreria_ZEV(Argumentos_Demo(dir.filePath("demo.db"), dir.filePath("SysZev.ini")), [&] {
      bCorrio = true;
      prueba();
      frmTesoreria->close();
    });
    EXPECT_TRUE(bCorrio) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
  }

  QTemporaryDir dir;
  TDialogosPrueba dialogos;
  TSalidaPrueba salida;
};

// Opens the screen as the menu does: an MDI child of the main window at the top left, shown.
QWidget* Abre(const QString& sComponente) {
  QWidget* pantalla = Fabrica_Pantalla(sComponente)();
  if (!pantalla) return nullptr;
  QMdiSubWindow* marco = frmTesoreria->Hace_MDIChild(pantalla);
  marco->move(0, 0);
  marco->show();
  frmTesoreria->MDIClient->setActiveSubWindow(marco);
  QCoreApplication::processEvents();
  return pantalla;
}

// Opens the screen as a window of its own, shown and active.
QWidget* Abre_Ventana(const QString& sComponente) {
  QWidget* pantalla = Fabrica_Pantalla(sComponente)();
  if (!pantalla) return nullptr;
  pantalla->show();
  pantalla->activateWindow();
  QApplication::setActiveWindow(pantalla);
  QCoreApplication::processEvents();
  return pantalla;
}

// The fields a user types into: line edits (those of editable combos included) and the other
// combos, visible and enabled.
QList<QWidget*> Campos(QWidget* pantalla) {
  QList<QWidget*> campos;
  for (QWidget* w : pantalla->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(pantalla) || !w->isEnabled()) continue;
    auto* combo = qobject_cast<QComboBox*>(w);
    if (qobject_cast<QLineEdit*>(w) || (combo && !combo->isEditable())) campos << w;
  }
  return campos;
}

void Escribe(QWidget* campo) {
  campo->setFocus(Qt::TabFocusReason);
  if (qobject_cast<QLineEdit*>(campo))
    QTest::keyClicks(campo, QStringLiteral("X1"));
  else
    QTest::keyClick(campo, Qt::Key_Down);
  QCoreApplication::processEvents();
}

// Whether w lies inside a scroll area of the screen (its viewport shows a part of it).
bool En_Area_Desplazable(const QWidget* w, const QWidget* pantalla) {
  for (const QWidget* p = w->parentWidget(); p && p != pantalla; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

QString Nombre(const QWidget* w) {
  return QString::fromUtf8(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// What the screen shows cut at its current size: captions wider than their control, controls
// outside the screen.
QStringList Cortes(QWidget* pantalla) {
  QStringList cortes;
  const QRect area = pantalla->rect();
  for (QWidget* w : pantalla->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(pantalla) || En_Area_Desplazable(w, pantalla)) continue;
    const QRect r(w->mapTo(pantalla, QPoint(0, 0)), w->size());
    if (!area.contains(r))
      cortes << Nombre(w) + QStringLiteral(" fuera de la pantalla: ") + QString::number(r.right()) + QLatin1Char(',') +
                    QString::number(r.bottom()) + QStringLiteral(" en ") + QString::number(area.width()) +
                    QLatin1Char('x') + QString::number(area.height());
    QString texto;
    int iExtra = 0;
    QRect contenido = w->contentsRect();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      texto = b->text();
      if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        iExtra = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                 b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
      } else if (auto* t = qobject_cast<QToolButton*>(b);
                 t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) {
        texto.clear();
      } else if (auto* p = qobject_cast<QPushButton*>(b)) {
        // The text goes inside the button's bevel, within its margins.
        QStyleOptionButton opcion;
        opcion.initFrom(p);
        opcion.features = p->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        contenido = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, p);
        if (!p->icon().isNull()) iExtra = p->iconSize().width() + 4;
      }
    } else if (auto* l = qobject_cast<QLabel*>(w);
               l && !l->wordWrap() && l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text())) {
      texto = l->text();
    }
    texto.remove(QLatin1Char('&'));
    if (texto.isEmpty() || texto.contains(QLatin1Char('\n'))) continue;
    const int iAncho = w->fontMetrics().horizontalAdvance(texto) + iExtra;
    if (iAncho > contenido.width() || w->fontMetrics().height() > contenido.height())
      cortes << Nombre(w) + QStringLiteral(" corta \"") + texto + QStringLiteral("\": ") + QString::number(iAncho) +
                    QLatin1Char('x') + QString::number(w->fontMetrics().height()) + QStringLiteral(" en ") +
                    QString::number(contenido.width()) + QLatin1Char('x') + QString::number(contenido.height());
  }
  return cortes;
}

// At its starting size, as the menu opens it, each screen shows every caption whole and every
// control inside it: in the platform's font, and in a larger one as a desktop may set it.
TEST_F(PruebaPantallas, CadaPantallaAbreConTodoALaVista) {
  const QFont normal = QApplication::font();
  QFont grande = normal;
  grande.setPointSizeF(normal.pointSizeF() + 3);
  for (const QFont& fuente : {normal, grande}) {
    SCOPED_TRACE(fuente.toString().toStdString());
    QApplication::setFont(fuente);
    En_Programa([&] {
      const QStringList pantallas = Pantallas_Registradas();
      EXPECT_GE(pantallas.size(), 30);
      for (const QString& sComponente : pantallas) {
        SCOPED_TRACE(sComponente.toStdString());
        QPointer<QWidget> pantalla = Abre(sComponente);
        ASSERT_TRUE(pantalla);
        EXPECT_TRUE(pantalla->isVisible());
        const QStringList cortes = Cortes(pantalla);
        EXPECT_TRUE(cortes.isEmpty()) << cortes.join(QStringLiteral("\n")).toStdString();
        delete pantalla.data();
        QCoreApplication::processEvents();
      }
    });
  }
  QApplication::setFont(normal);
}

// Shown as a window, each screen survives being destroyed with the focus in any of its fields,
// every field typed in.
TEST_F(PruebaPantallas, CadaPantallaSobreviveSerDestruidaConElFocoEnUnCampo) {
  En_Programa([&] {
    const QStringList pantallas = Pantallas_Registradas();
    EXPECT_GE(pantallas.size(), 30);
    for (const QString& sComponente : pantallas) {
      SCOPED_TRACE(sComponente.toStdString());
      QPointer<QWidget> pantalla = Abre_Ventana(sComponente);
      ASSERT_TRUE(pantalla);
      const int iCampos = int(Campos(pantalla).size());
      for (QWidget* campo : Campos(pantalla))
        if (pantalla) Escribe(campo);
      ASSERT_TRUE(pantalla) << "cerrada al escribir";
      delete pantalla.data();
      QCoreApplication::processEvents();
      // Each field in turn holds the focus as the screen goes.
      for (int i = 0; i < iCampos; ++i) {
        pantalla = Abre_Ventana(sComponente);
        ASSERT_TRUE(pantalla);
        const QList<QWidget*> campos = Campos(pantalla);
        if (i < campos.size()) Escribe(campos[i]);
        ASSERT_TRUE(pantalla) << "cerrada al escribir";
        delete pantalla.data();
        QCoreApplication::processEvents();
      }
    }
  });
}

}  // namespace
