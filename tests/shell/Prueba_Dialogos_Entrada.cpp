// The small input dialogs: number, two dates and the drop-down calendar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "Base_Datos_Prueba.h"
#include "Casos_Numero.h"
#include "Dlg_1_Date.h"
#include "Dlg_1_Float.h"
#include "Formato_Numero.h"
#include "Frm_Calendario.h"
#include "Tabla_Memoria.h"

namespace {

// The program's number format for the length of a test.
class TLocale_Prueba {
 public:
  explicit TLocale_Prueba(const QLocale& loc) : anterior_(QLocale()) { QLocale::setDefault(loc); }
  ~TLocale_Prueba() { QLocale::setDefault(anterior_); }

 private:
  QLocale anterior_;
};

const QLocale kChile(QLocale::Spanish, QLocale::Chile);  // "," decimal, "." thousands
const QLocale kEEUU(QLocale::English, QLocale::UnitedStates);

class PruebaDialogosEntrada : public TPruebaBaseDatos {};

TEST(SepDecimal, Punto_Y_Coma_Escriben_El_Separador_Del_Programa) {
  {
    TLocale_Prueba loc(kChile);
    EXPECT_EQ(fSepDecimal('.'), QChar(','));
    EXPECT_EQ(fSepDecimal(','), QChar(','));
    EXPECT_EQ(fSepDecimal('5'), QChar('5'));
  }
  {
    TLocale_Prueba loc(kEEUU);
    EXPECT_EQ(fSepDecimal(','), QChar('.'));
    EXPECT_EQ(fSepDecimal('.'), QChar('.'));
    EXPECT_EQ(fSepDecimal('-'), QChar('-'));
  }
}

// Types keys into the number dialog, presses "&Aceptar" and tells what it shows.
struct TEscritura {
  QString teclas;
  QString texto_visto;
  int resultado = mrCancel;
};

TEST_F(PruebaDialogosEntrada, Numero_Acepta_Punto_Y_Coma_Tal_Como_Se_Escriben) {
  for (const QLocale& l : {kChile, kEEUU}) {
    TLocale_Prueba loc(l);
    for (const char* teclas : {"1.5", "1,5"}) {
      TEscritura escrito;
      dialogos->al_modal = [&](QDialog* d) {
        auto* dlg = qobject_cast<TFrmDlg1Float*>(d);
        dlg->EditValor->clear();
        QTest::keyClicks(dlg->EditValor, QString::fromLatin1(teclas));
        escrito.texto_visto = dlg->EditValor->text();
        dlg->BTN_Aceptar->click();
        return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
      };
      bool aceptado = false;
      double valor = -1;
      Pide_Valor_Float(QStringLiteral("Paridad"), QStringLiteral("Ingrese"), QStringLiteral("Valor"), aceptado, valor,
                       2);
      const QString esperado = QStringLiteral("1") + Separador_Decimal() + QStringLiteral("5");
      EXPECT_EQ(escrito.texto_visto, esperado) << teclas;
      EXPECT_TRUE(aceptado);
      EXPECT_DOUBLE_EQ(valor, 1.5);
    }
  }
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// A second decimal key is kept as typed, not dropped (the digits after it would make another
// number): the text is refused on "&Aceptar".
TEST_F(PruebaDialogosEntrada, Numero_Tecleado_Con_Dos_Marcas_Se_Rechaza) {
  TLocale_Prueba loc(kChile);
  QString visto;
  bool abierto = false;
  dialogos->al_modal = [&](QDialog* d) {
    auto* dlg = qobject_cast<TFrmDlg1Float*>(d);
    dlg->EditValor->clear();
    QTest::keyClicks(dlg->EditValor, QStringLiteral("1.500.000"));
    visto = dlg->EditValor->text();
    dlg->BTN_Aceptar->click();
    abierto = dlg->result() != QDialog::Accepted;
    return int(mrCancel);
  };
  bool aceptado = false;
  double valor = 2;
  Pide_Valor_Float(QStringLiteral("Paridad"), QStringLiteral("Ingrese"), QStringLiteral("Valor"), aceptado, valor, 2);
  EXPECT_EQ(visto, "1,500,000");
  EXPECT_TRUE(abierto);
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Valor Ingresado No es válido!\nValor: \"1,500,000\"\n"
                                            "Ingrese el valor sin separador de miles: 1500000,50"});
  EXPECT_FALSE(aceptado);
  EXPECT_DOUBLE_EQ(valor, 2);
}

TEST_F(PruebaDialogosEntrada, Numero_Invalido_Se_Rechaza_Y_El_Dialogo_Sigue_Abierto) {
  TLocale_Prueba loc(kChile);
  QStringList vistos;
  dialogos->al_modal = [&](QDialog* d) {
    auto* dlg = qobject_cast<TFrmDlg1Float*>(d);
    vistos << dlg->windowTitle() << dlg->Label_Titulo_1->text() << dlg->Label_Titulo_2->text()
           << dlg->EditValor->text();
    for (const char* malo : {"abc", "", "1,2,3"}) {
      dlg->EditValor->setText(QString::fromLatin1(malo));
      dlg->BTN_Aceptar->click();
      EXPECT_NE(dlg->result(), QDialog::Accepted) << malo;
    }
    dlg->EditValor->setText(QStringLiteral("-7,25"));
    dlg->BTN_Aceptar->click();
    return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
  };
  bool aceptado = false;
  double valor = 0;
  Pide_Valor_Float(QStringLiteral("Uso"), QStringLiteral("Uno"), QStringLiteral("Dos"), aceptado, valor, 3.5);
  EXPECT_EQ(vistos, (QStringList{"Uso", "Uno", "Dos", "3,5"}));
  // Each box names the field (its label) and the form it expects.
  EXPECT_EQ(dialogos->Textos(),
            (QStringList{"¡Valor Ingresado No es válido!\nDos: \"abc\" no es un número válido.\n"
                         "Escríbalo en la forma 1500000,50",
                         "¡Valor Ingresado No es válido!\nDos: Ingrese un valor en la forma 1500000,50",
                         "¡Valor Ingresado No es válido!\nDos: \"1,2,3\"\n"
                         "Ingrese el valor sin separador de miles: 1500000,50"}));
  EXPECT_TRUE(aceptado);
  EXPECT_DOUBLE_EQ(valor, -7.25);
}

// The number dialog's field, typed key by key or pasted, in either locale: the dialog gives back
// the number the text reads as in the program's format (as an amount field reads it, no limit of
// digits or decimals), or refuses it with its box and stays open with the focus in the field. A
// thousands key before three digits is no decimal mark there either.
TEST_F(PruebaDialogosEntrada, MontoSeGuardaComoSeLeeOSeRechazaALaVista) {
  int vistos = 0;
  for (const TLocale_Numero& l : Locales_Numero()) {
    SCOPED_TRACE(l.nombre);
    TLocale_Prueba loc(l.local);
    for (const TCaso_Numero& c : Casos_Numero()) {
      SCOPED_TRACE(Nombre_Caso(c));
      dialogos->mensajes.clear();
      bool marcado = false;
      dialogos->al_modal = [&](QDialog* d) {
        auto* dlg = qobject_cast<TFrmDlg1Float*>(d);
        Escribe_Caso(dlg->EditValor, c);
        // What the dialog refuses is marked in the field, with the form it expects.
        marcado = dlg->EditValor->Invalido() && !dlg->EditValor->Aviso().isEmpty();
        dlg->BTN_Aceptar->click();
        const bool cerrado = dlg->result() == QDialog::Accepted;
        if (!cerrado) EXPECT_EQ(dlg->focusWidget(), dlg->EditValor);
        return cerrado ? int(mrOk) : int(mrCancel);
      };
      bool aceptado = false;
      double valor = -7;
      Pide_Valor_Float(QStringLiteral("Paridad"), QStringLiteral("Ingrese"), QStringLiteral("Valor"), aceptado, valor,
                       -7);
      ++vistos;
      const double esperado = Esperado_Numero(c, l.chile, {-1, -1, true});
      if (esperado == kRechazado) {
        EXPECT_FALSE(aceptado) << valor;
        EXPECT_TRUE(marcado);
        ASSERT_EQ(dialogos->Textos().size(), 1);
        // The box names the field and, at its end, the form it expects.
        EXPECT_TRUE(dialogos->Textos()[0].startsWith(kValor_No_Valido + "\nValor: "))
            << dialogos->Textos()[0].toStdString();
        EXPECT_TRUE(dialogos->Textos()[0].endsWith(Separador_Decimal() + QStringLiteral("50")))
            << dialogos->Textos()[0].toStdString();
      } else {
        EXPECT_TRUE(aceptado);
        EXPECT_FALSE(marcado);
        EXPECT_DOUBLE_EQ(valor, esperado);
        EXPECT_EQ(dialogos->Textos(), QStringList());
      }
    }
  }
  EXPECT_EQ(vistos, 2 * 16);
}

// The number is read by one rule: the program's decimal separator, no thousands separators.
TEST(TextoAFloat, Solo_El_Separador_Decimal_Del_Programa) {
  const struct {
    const QLocale& local;
    const char* texto;
    bool ok;
    double valor;
  } casos[] = {
      {kChile, "1,5", true, 1.5},   {kChile, "-7,25", true, -7.25}, {kChile, " 2 ", true, 2},
      {kChile, "+3", true, 3},      {kChile, ",5", true, 0.5},      {kChile, "5,", true, 5},
      {kChile, "1,5e2", true, 150}, {kChile, "1,000", true, 1},     {kChile, "1.000", false, 0},
      {kChile, "1.5", false, 0},    {kChile, "1.000,5", false, 0},  {kChile, "1 000", false, 0},
      {kChile, "1,2,3", false, 0},  {kChile, "", false, 0},         {kChile, "-", false, 0},
      {kChile, ",", false, 0},      {kChile, "1e", false, 0},       {kChile, "nan", false, 0},
      {kChile, "inf", false, 0},    {kChile, "1e999", false, 0},    {kEEUU, "2.5", true, 2.5},
      {kEEUU, "1.000", true, 1},    {kEEUU, "1,000", false, 0},     {kEEUU, "1,5", false, 0},
      {kEEUU, "1,000.5", false, 0}, {kEEUU, "-inf", false, 0},      {kEEUU, "0x10", false, 0},
  };
  for (const auto& c : casos) {
    TLocale_Prueba loc(c.local);
    double valor = -99;
    EXPECT_EQ(Texto_A_Float(QString::fromLatin1(c.texto), valor), c.ok)
        << c.texto << " en " << c.local.name().toStdString();
    EXPECT_DOUBLE_EQ(valor, c.ok ? c.valor : -99) << c.texto;
  }
}

// Pasted text is read as every amount field reads it: the regional thousands and decimal
// separators; the field is not marked and the dialog gives the number back at once.
TEST_F(PruebaDialogosEntrada, Numero_Pegado_Con_Miles_Se_Lee_Como_En_Los_Montos) {
  const struct {
    const QLocale& local;
    const char* pegado;
    double valor;
  } casos[] = {
      {kEEUU, "1,000", 1000},  {kEEUU, "1,234,567.25", 1234567.25}, {kChile, "1.000", 1000},
      {kChile, "1.500", 1500}, {kChile, "1.000,5", 1000.5},         {kChile, "-2.500.000,75", -2500000.75},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pegado);
    TLocale_Prueba loc(c.local);
    dialogos->mensajes.clear();
    dialogos->al_modal = [&](QDialog* d) {
      auto* dlg = qobject_cast<TFrmDlg1Float*>(d);
      dlg->EditValor->clear();
      QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pegado));
      dlg->EditValor->paste();
      EXPECT_EQ(dlg->EditValor->text(), QString::fromLatin1(c.pegado));
      EXPECT_FALSE(dlg->EditValor->Invalido());
      EXPECT_EQ(dlg->EditValor->Aviso(), QString());
      dlg->BTN_Aceptar->click();
      return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    bool aceptado = false;
    double valor = 0;
    Pide_Valor_Float(QStringLiteral("Paridad"), QStringLiteral("Ingrese"), QStringLiteral("Valor"), aceptado, valor, 1);
    EXPECT_EQ(dialogos->Textos(), QStringList());
    EXPECT_TRUE(aceptado);
    EXPECT_DOUBLE_EQ(valor, c.valor);
  }
}

TEST_F(PruebaDialogosEntrada, Numero_Cancelado_Tras_Editar_No_Toca_El_Valor) {
  dialogos->al_modal = [](QDialog* d) {
    auto* dlg = qobject_cast<TFrmDlg1Float*>(d);
    dlg->EditValor->setText(QStringLiteral("99"));
    dlg->BTN_Cancelar->click();
    return int(mrCancel);
  };
  bool aceptado = true;
  double valor = 42;
  Pide_Valor_Float(QString(), QString(), QString(), aceptado, valor, 0);
  EXPECT_FALSE(aceptado);
  EXPECT_EQ(valor, 42);
}

TEST_F(PruebaDialogosEntrada, Dos_Fechas_Devuelve_Ambas) {
  QStringList vistos;
  dialogos->al_modal = [&](QDialog* d) {
    auto* dlg = qobject_cast<TFrmDlg1Date*>(d);
    vistos << dlg->windowTitle() << dlg->Label_Titulo_1->text() << dlg->Label_Titulo_2->text()
           << dlg->Label_Titulo_3->text() << dlg->EditFecha1->currentText() << dlg->EditFecha2->currentText();
    dlg->EditFecha1->setEditText(QStringLiteral("31/02/2024"));  // impossible date
    dlg->BTN_Aceptar->click();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    dlg->EditFecha1->setEditText(QStringLiteral("15/03/2024"));
    dlg->EditFecha2->setEditText(QString());
    dlg->BTN_Aceptar->click();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    dlg->EditFecha2->setEditText(QStringLiteral("30/04/2024"));
    dlg->BTN_Aceptar->click();
    return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
  };
  TFecha desde, hasta;
  bool aceptado = false;
  Pide_Dos_Fechas(QStringLiteral("Periodo"), QStringLiteral("Seleccione"), QStringLiteral("Desde"),
                  TFecha::Desde(2024, 1, 1), TFecha::Desde(2024, 1, 31), QStringLiteral("Hasta"), desde, hasta,
                  aceptado);
  EXPECT_EQ(vistos, (QStringList{"Periodo", "Seleccione", "Desde", "Hasta", "01/01/2024", "31/01/2024"}));
  EXPECT_EQ(dialogos->Textos(), QStringList(2, QStringLiteral("¡Valor Ingresado No es válido!")));
  EXPECT_TRUE(aceptado);
  EXPECT_EQ(desde, TFecha::Desde(2024, 3, 15));
  EXPECT_EQ(hasta, TFecha::Desde(2024, 4, 30));
}

TEST_F(PruebaDialogosEntrada, Dos_Fechas_Cancelado_No_Devuelve_Nada) {
  dialogos->al_modal = [](QDialog* d) {
    qobject_cast<TFrmDlg1Date*>(d)->EditFecha1->setEditText(QStringLiteral("15/03/2024"));
    return int(mrCancel);
  };
  TFecha desde = TFecha::Desde(2000, 1, 1), hasta = desde;
  bool aceptado = true;
  Pide_Dos_Fechas({}, {}, {}, TFecha::Desde(2024, 1, 1), TFecha::Desde(2024, 1, 31), {}, desde, hasta, aceptado);
  EXPECT_FALSE(aceptado);
  EXPECT_EQ(desde, TFecha::Desde(2000, 1, 1));
}

TEST(PosicionCalendario, Debajo_Del_Campo_Salvo_En_Los_Bordes) {
  const QSize pantalla(1024, 768);
  const QSize cal(200, 170);
  // Under the field, one pixel in.
  EXPECT_EQ(Posicion_Calendario(QRect(100, 200, 120, 22), pantalla, cal), QPoint(101, 223));
  // Near the right edge: the right edge stays one pixel inside the screen.
  const QPoint p = Posicion_Calendario(QRect(900, 200, 120, 22), pantalla, cal);
  EXPECT_EQ(p.x() + cal.width(), pantalla.width() - 1);
  // Near the bottom: it opens above the field.
  EXPECT_EQ(Posicion_Calendario(QRect(100, 700, 120, 22), pantalla, cal), QPoint(101, 530));
}

TEST_F(PruebaDialogosEntrada, Calendario_Abre_En_La_Fecha_Del_Campo_O_En_La_Del_Servidor) {
  TEditFecha campo;
  const QDate hoy = Obtiene_Fecha_Servidor().A_QDate();
  struct TCaso {
    QString texto;
    QDate abre;
  };
  const TCaso casos[] = {
      {QStringLiteral("10/06/2003"), QDate(2003, 6, 10)}, {QStringLiteral("31/02/2003"), hoy}, {QString(), hoy}};
  for (const TCaso& c : casos) {
    QDate vista;
    QSize tamano, minimo;
    dialogos->al_modal = [&](QDialog* d) {
      auto* cal = qobject_cast<TMyCalendar*>(d);
      tamano = cal->size();
      minimo = cal->minimumSizeHint();
      vista = cal->DateVal;
      cal->DateVal = QDate(2004, 2, 29);
      return int(mrOk);
    };
    campo.setEditText(c.texto);
    EXPECT_TRUE(Dialogo_Calendario(&campo));
    EXPECT_EQ(vista, c.abre) << c.texto.toStdString();
    // The designed size, or what the month names and the weekdays need.
    EXPECT_EQ(tamano, QSize(200, 170).expandedTo(minimo));
    EXPECT_EQ(campo.currentText(), QStringLiteral("29/02/2004"));
  }
  dialogos->al_modal = [](QDialog*) { return int(mrCancel); };
  campo.setEditText(QStringLiteral("01/01/2001"));
  EXPECT_FALSE(Dialogo_Calendario(&campo));
  EXPECT_EQ(campo.currentText(), QStringLiteral("01/01/2001"));
}

// Squeezed to its minimum by a layout, in any font, a date field still shows its whole date: a
// narrower field scrolls the first digit out of sight.
TEST(EditFecha, Al_Minimo_Muestra_La_Fecha_Entera_En_Cualquier_Fuente) {
  struct TCaso {
    int puntos;
    bool negrita;
  };
  const TCaso fuentes[] = {{0, false}, {8, false}, {11, true}, {20, false}, {28, true}};
  const QString fechas[] = {QStringLiteral("28/08/2026"), QStringLiteral("00/00/0000"), QStringLiteral("88/88/8888"),
                            QStringLiteral("30/12/2026")};
  TEditFecha campo;
  campo.show();
  for (const TCaso& f : fuentes) {
    QFont fuente = QApplication::font();
    if (f.puntos > 0) fuente.setPointSize(f.puntos);
    fuente.setBold(f.negrita);
    campo.setFont(fuente);  // after it is shown: the size follows the font
    campo.resize(campo.minimumSizeHint());
    EXPECT_LE(campo.minimumSizeHint().width(), campo.sizeHint().width());
    const QLineEdit* texto = campo.lineEdit();
    const QMargins m = texto->textMargins();
    // The line edit keeps 2 pixels each side of its text.
    const int ancho = texto->contentsRect().width() - m.left() - m.right() - 4;
    for (const QString& fecha : fechas) {
      campo.setEditText(fecha);
      EXPECT_LE(texto->fontMetrics().horizontalAdvance(fecha), ancho)
          << fecha.toStdString() << " " << fuente.toString().toStdString();
    }
  }
}

TEST(Calendario, Anio_De_Hoy_Esta_En_La_Lista_Y_Elegir_2005_Mueve_La_Grilla) {
  TMyCalendar cal;
  EXPECT_EQ(cal.windowTitle(), QStringLiteral("Seleccione Fecha"));
  // From 1994 to well past today: today's year and the next decades can be chosen.
  const int hoy = QDate::currentDate().year();
  EXPECT_EQ(cal.YearCombo->itemText(0), QStringLiteral("1994"));
  EXPECT_GE(cal.YearCombo->findText(QString::number(hoy + 25)), 0);
  EXPECT_EQ(cal.YearCombo->itemText(cal.YearCombo->count() - 1).toInt(), hoy + 30);
  EXPECT_EQ(cal.MonthCombo->itemText(8), QStringLiteral("Septiembre"));
  EXPECT_EQ(cal.Calendar1->firstDayOfWeek(), Qt::Sunday);
  cal.DateVal = QDate(2025, 7, 31);
  cal.resize(200, 170);
  cal.show();
  EXPECT_EQ(cal.size(), QSize(195, 165).expandedTo(cal.minimumSizeHint()));
  EXPECT_EQ(cal.YearCombo->currentText(), QStringLiteral("2025"));
  EXPECT_EQ(cal.MonthCombo->currentText(), QStringLiteral("Julio"));
  EXPECT_TRUE(cal.OkButton->text().isEmpty());
  cal.YearCombo->setCurrentIndex(cal.YearCombo->findText(QStringLiteral("2005")));
  EXPECT_EQ(cal.Calendar1->selectedDate(), QDate(2005, 7, 31));
  EXPECT_EQ(cal.DateVal, QDate(2005, 7, 31));
  cal.MonthCombo->setCurrentIndex(1);  // February: the day comes down to the month's last
  EXPECT_EQ(cal.DateVal, QDate(2005, 2, 28));
  // A double click (activation) on the grid closes with OK.
  emit cal.Calendar1->activated(QDate(2005, 2, 28));
  EXPECT_EQ(cal.result(), QDialog::Accepted);
}

// Shown, the calendar shows every month name and every weekday whole.
TEST(Calendario, Muestra_Los_Meses_Y_Los_Dias_Enteros) {
  TMyCalendar cal;
  cal.DateVal = QDate(2026, 9, 30);
  cal.resize(200, 170);
  cal.show();
  QCoreApplication::processEvents();
  int ancho_mes = 0;
  for (int i = 0; i < cal.MonthCombo->count(); ++i)
    ancho_mes = std::max(ancho_mes, cal.MonthCombo->fontMetrics().horizontalAdvance(cal.MonthCombo->itemText(i)));
  QStyleOptionComboBox opcion;
  opcion.initFrom(cal.MonthCombo);
  const QRect texto = cal.MonthCombo->style()->subControlRect(QStyle::CC_ComboBox, &opcion,
                                                              QStyle::SC_ComboBoxEditField, cal.MonthCombo);
  EXPECT_GE(texto.width(), ancho_mes);
  const auto* grilla = cal.Calendar1->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_NE(grilla, nullptr);
  for (int c = 0; c < 7; ++c) {
    const QString dia = grilla->model()->index(0, c).data().toString();
    EXPECT_GE(grilla->columnWidth(c), grilla->fontMetrics().horizontalAdvance(dia)) << dia.toStdString();
  }
  for (QWidget* w : cal.findChildren<QWidget*>())
    if (w->isVisibleTo(&cal) && !w->isWindow() && w->parentWidget() == &cal)
      EXPECT_TRUE(cal.rect().contains(w->geometry())) << w->objectName().toStdString();
}

// OK is the default button: Enter on the month or the year list closes with OK, Escape with cancel.
TEST(Calendario, Enter_En_Las_Listas_Cierra_Con_OK) {
  struct TCaso {
    const char* lista;
    Qt::Key tecla;
    int resultado;
  };
  const TCaso casos[] = {{"MonthCombo", Qt::Key_Return, QDialog::Accepted},
                         {"YearCombo", Qt::Key_Enter, QDialog::Accepted},
                         {"MonthCombo", Qt::Key_Escape, QDialog::Rejected}};
  for (const TCaso& c : casos) {
    TMyCalendar cal;
    EXPECT_TRUE(cal.OkButton->isDefault());
    cal.DateVal = QDate(2003, 6, 10);
    cal.show();
    auto* lista = cal.findChild<QComboBox*>(c.lista);
    ASSERT_NE(lista, nullptr);
    lista->setFocus();
    cal.setResult(-1);
    QTest::keyClick(lista, c.tecla);
    EXPECT_EQ(cal.result(), c.resultado) << c.lista;
    EXPECT_FALSE(cal.isVisible()) << c.lista;
  }
}

// A date field bound to a dataset field shows that field and the calendar writes its value.
TEST_F(PruebaDialogosEntrada, Calendario_Enlazado_Escribe_El_Campo_Del_Dataset) {
  TTablaMemoria t;
  t.Agrega_Campo(QStringLiteral("Fecha_Pago"), TTipoCampo::Fecha);
  t.Append();
  t.FieldByName("Fecha_Pago").AsDateTime(TFecha::Desde(2003, 6, 10));
  TEditFecha campo;
  campo.Enlaza(&t, QStringLiteral("Fecha_Pago"));
  EXPECT_EQ(campo.currentText(), QStringLiteral("10/06/2003"));
  QDate vista;
  dialogos->al_modal = [&](QDialog* d) {
    auto* cal = qobject_cast<TMyCalendar*>(d);
    vista = cal->DateVal;
    cal->DateVal = QDate(2004, 2, 29);
    return int(mrOk);
  };
  EXPECT_TRUE(Dialogo_Calendario(&campo));
  EXPECT_EQ(vista, QDate(2003, 6, 10));
  EXPECT_EQ(t.FieldByName("Fecha_Pago").AsDateTime(), TFecha::Desde(2004, 2, 29));
  EXPECT_EQ(campo.currentText(), QStringLiteral("29/02/2004"));
  // A change of the field shows in the date field.
  t.FieldByName("Fecha_Pago").AsDateTime(TFecha::Desde(2005, 1, 3));
  EXPECT_EQ(campo.currentText(), QStringLiteral("03/01/2005"));
  // Cancelled: the field keeps its value.
  dialogos->al_modal = [](QDialog*) { return int(mrCancel); };
  EXPECT_FALSE(Dialogo_Calendario(&campo));
  EXPECT_EQ(t.FieldByName("Fecha_Pago").AsDateTime(), TFecha::Desde(2005, 1, 3));
  // Unbound again: the text alone.
  campo.Enlaza(nullptr, {});
  dialogos->al_modal = [](QDialog* d) {
    qobject_cast<TMyCalendar*>(d)->DateVal = QDate(2002, 7, 1);
    return int(mrOk);
  };
  EXPECT_TRUE(Dialogo_Calendario(&campo));
  EXPECT_EQ(campo.currentText(), QStringLiteral("01/07/2002"));
  EXPECT_EQ(t.FieldByName("Fecha_Pago").AsDateTime(), TFecha::Desde(2005, 1, 3));
}

}  // namespace
