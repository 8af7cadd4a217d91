// The About box.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "Acerca_De.h"
#include "Dialogos_Prueba.h"
#include "Formato_Numero.h"

namespace {

// Holds the process-wide default locale for one scope. The destructor puts the earlier one back,
// so a changed default can't leak into the next case or test.
class TLocale_Prueba {
 public:
  // A default-constructed QLocale copies the current default, so the copy must be taken in the
  // initialiser, before the body replaces it.
  explicit TLocale_Prueba(const QLocale& loc) : anterior_(QLocale()) { QLocale::setDefault(loc); }
  ~TLocale_Prueba() { QLocale::setDefault(anterior_); }

 private:
  QLocale anterior_;
};

TEST(AcercaDe, Linea_De_Memoria_Sigue_El_Separador_De_Miles) {
  struct TCaso {
    QLocale loc;
    double kb;
    const char* esperado;
  };
  // The values also pin the decimals: 1234.5 keeps its one decimal, while 999.996 rounds up to
  // 1000 and prints as 1,000 with no trailing zeros.
  const TCaso casos[] = {
      {QLocale(QLocale::Spanish, QLocale::Chile), 16384000, "Memoria Fisica:        16.384.000 K"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 16384000, "Memoria Fisica:        16,384,000 K"},
      {QLocale(QLocale::Spanish, QLocale::Chile), 1234.5, "Memoria Fisica:        1.234,5 K"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 999.996, "Memoria Fisica:        1,000 K"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 0, "Memoria Fisica:        0 K"},
  };
  for (const TCaso& c : casos) {
    TLocale_Prueba loc(c.loc);
    EXPECT_EQ(Linea_Memoria_Fisica(c.kb), QString::fromUtf8(c.esperado));
  }
}

TEST(AcercaDe, Abrir_Dos_Veces_Da_Dos_Ventanas_Liberadas_Al_Cerrar) {
  TDialogosPrueba dialogos;
  QList<QPointer<QDialog>> ventanas;
  QStringList titulos;
  QStringList creditos;
  // Runs while the box is open and has to close it itself, through BitBtn1; the value returned is
  // what Abre_Acerca_De hands back.
  dialogos.al_modal = [&](QDialog* d) {
    // A QPointer turns null when its object is destroyed, which lets the checks after the call see
    // whether the dialog was freed.
    ventanas << QPointer<QDialog>(d);
    titulos << d->windowTitle();
    auto* acerca = qobject_cast<TfrmAcercaDe*>(d);
    EXPECT_NE(acerca, nullptr);
    // Copied out here because the panel is gone once the call returns.
    creditos = acerca->SecretPanel1->Lines;
    EXPECT_FALSE(acerca->SecretPanel1->Active());
    QTest::mouseDClick(acerca->Image1, Qt::LeftButton);  // the picture starts and stops the credits
    EXPECT_TRUE(acerca->SecretPanel1->Active());
    QTest::mouseDClick(acerca->Image1, Qt::LeftButton);
    EXPECT_FALSE(acerca->SecretPanel1->Active());
    EXPECT_EQ(acerca->BitBtn1->text(), QStringLiteral("Aceptar"));  // the program speaks Spanish
    acerca->BitBtn1->click();
    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
  };
  EXPECT_EQ(Abre_Acerca_De(), mrOk);
  ASSERT_EQ(ventanas.size(), 1);
  EXPECT_TRUE(ventanas[0].isNull());  // freed on close
  EXPECT_EQ(Abre_Acerca_De(), mrOk);
  ASSERT_EQ(ventanas.size(), 2);
  EXPECT_TRUE(ventanas[1].isNull());
  EXPECT_EQ(titulos, QStringList(2, QStringLiteral("Acerca de ZEV-I")));
  // Stops the test before the indexing below, which reaches element 9.
  ASSERT_EQ(creditos.size(), 10);
  EXPECT_TRUE(creditos[1].isEmpty() && creditos[2].isEmpty() && creditos[7].isEmpty() && creditos[8].isEmpty());
  EXPECT_TRUE(creditos[9].startsWith(QStringLiteral("Memoria Fisica:        ")));
  EXPECT_TRUE(creditos[9].endsWith(QStringLiteral(" K")));
  // The workstation's memory as /proc/meminfo gives it, not 0.
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  ASSERT_TRUE(meminfo.open(QIODevice::ReadOnly));
  const QRegularExpressionMatch total =
      QRegularExpression(QStringLiteral("MemTotal:\\s+(\\d+) kB")).match(QString::fromLatin1(meminfo.readAll()));
  ASSERT_TRUE(total.hasMatch());
  const double kb = total.captured(1).toDouble();
  EXPECT_GT(kb, 0);
  // MemTotal is already in kB, so it goes in unconverted; using the same formatter keeps the
  // comparison independent of the default locale.
  EXPECT_EQ(creditos[9], Linea_Memoria_Fisica(kb));
}

}  // namespace
