// The application object: a database error escaping an event handler, and Qt's own texts.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>
#include <vector>

#include "Aplicacion.h"
#include "Base_Datos_Prueba.h"
#include "Memoria_Proceso.h"

namespace {

class PruebaAplicacion : public TPruebaBaseDatos {};

TEST_F(PruebaAplicacion, Error_De_Base_Que_Escapa_De_Un_Clic_Se_Muestra_Y_El_Programa_Sigue) {
  ASSERT_NE(dynamic_cast<TAplicacion*>(QCoreApplication::instance()), nullptr);
  QPushButton boton(QStringLiteral("Grabar"));
  int clics = 0;
  QObject::connect(&boton, &QPushButton::clicked, [&] {
    ++clics;
    throw EErrorBaseDatos({{QStringLiteral("database is locked"), {}}, {QStringLiteral("otro"), {}}});
  });
  boton.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boton));
  QTest::mouseClick(&boton, Qt::LeftButton);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Error SQL"));
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Error);
  EXPECT_EQ(dialogos->Ultimo().texto, QStringLiteral("Número de errores: 2\rMensaje.........: database is locked\r"
                                                     "Mensaje.........: otro\r"));
  EXPECT_EQ(dialogos->pitidos, 1);
  // The button still works and each escape is shown once.
  EXPECT_FALSE(boton.isDown());
  QTest::mouseClick(&boton, Qt::LeftButton);
  EXPECT_EQ(clics, 2);
  EXPECT_EQ(dialogos->mensajes.size(), 2);

  // Inside a running event loop: the loop goes on to its next event.
  QEventLoop bucle;
  bool siguio = false;
  QTimer::singleShot(0, &boton, [] { throw EErrorBaseDatos(QStringLiteral("en el temporizador")); });
  QTimer::singleShot(10, &bucle, [&] {
    siguio = true;
    bucle.quit();
  });
  QTimer::singleShot(5000, &bucle, [&] { bucle.exit(1); });
  EXPECT_EQ(bucle.exec(), 0);
  EXPECT_TRUE(siguio);
  ASSERT_EQ(dialogos->mensajes.size(), 3);
  EXPECT_EQ(dialogos->Ultimo().texto, QStringLiteral("Número de errores: 1\rMensaje.........: en el temporizador\r"));
}

// Memory asked back goes back once, when the event it was asked in ends: an export's click inside
// a preview, at the end of that click; a preview closed inside the click that opened it, at the
// end of that click, after its handler freed the data, whatever events it sends meanwhile.
TEST_F(PruebaAplicacion, La_Memoria_Pedida_Vuelve_Al_Terminar_Su_Evento) {
  QPushButton vista(QStringLiteral("Vista previa")), exporta(QStringLiteral("Exportar")), otro(QStringLiteral("Otro"));
  QObject::connect(&exporta, &QPushButton::clicked, [] {
    Pide_Devolver_Memoria();
    Pide_Devolver_Memoria();
  });
  std::vector<int> durante;
  QObject::connect(&vista, &QPushButton::clicked, [&] {
    const int antes = Devoluciones_Memoria();
    QTest::mouseClick(&exporta, Qt::LeftButton);
    durante.push_back(Devoluciones_Memoria() - antes);
    // The preview's window is gone: asked here, given back when this click ends.
    Pide_Devolver_Memoria();
    QTest::mouseClick(&otro, Qt::LeftButton);
    durante.push_back(Devoluciones_Memoria() - antes);
  });
  for (QPushButton* b : {&vista, &exporta, &otro}) {
    b->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
  }
  const int antes = Devoluciones_Memoria();
  QTest::mouseClick(&vista, Qt::LeftButton);
  EXPECT_EQ(durante, (std::vector<int>{1, 1}));
  EXPECT_EQ(Devoluciones_Memoria() - antes, 2);
  // Nothing more asked: the next events give nothing back.
  QTest::mouseClick(&otro, Qt::LeftButton);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Devoluciones_Memoria() - antes, 2);
}

TEST(TraduccionQt, Textos_Estandar_De_Qt_En_Espanol) {
  QDialogButtonBox antes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(antes.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
  std::unique_ptr<QTranslator> traductor(Instala_Traduccion_Qt());
  ASSERT_NE(traductor, nullptr) << "qtbase_es no está instalado (qt6-translations-l10n)";
  EXPECT_FALSE(traductor->isEmpty());
  EXPECT_TRUE(traductor->language().startsWith(QStringLiteral("es")));
  QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(botones.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Aceptar"));
  EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
}

}  // namespace
