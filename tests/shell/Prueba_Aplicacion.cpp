// The application object: a database error escaping an event handler, and Qt's own texts.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "Aplicacion.h"
#include "Base_Datos_Prueba.h"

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
