// The inter-bank and commitment screens, headless, driven by their component names: insert, the
// header, a line through its dialog, save, find, modify, delete, and the close question; the
// movement screen's export button and the books' first checks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "Abre_Archivo.h"
#include "Busqueda.h"
#include "Campo_Numero.h"
#include "Casos_Numero.h"
#include "DM_Identidad_Direccion.h"
#include "Formato.h"
#include "Formularios_Tesoreria.h"
#include "Frm_Calendario.h"
#include "Frm_Compromiso_Ctas.h"
#include "Frm_Libro_Movimientos.h"
#include "Frm_Mov_Interbancarios.h"
#include "Frm_ReporteMovimientos.h"
#include "Interbancarios_Prueba.h"
#include "Movimiento.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Reporte.h"

namespace {

class Pantalla_Interbancarios : public TPruebaInterbancarios {
 protected:
  void SetUp() override {
    TPruebaInterbancarios::SetUp();
    if (HasFatalFailure()) return;
    Instala_Formularios_Tesoreria();
    direcciones_ = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones_.get();
  }
  void TearDown() override {
    for (QPointer<QWidget>& p : pantallas)
      if (p) {
        dialogos->respuestas = {int(mrYes)};
        delete p.data();
      }
    dmIdentidad_Direccion = nullptr;
    direcciones_.reset();
    TPruebaInterbancarios::TearDown();
  }
  QWidget* Abre(const char* componente) {
    const TFabrica_Pantalla fabrica = Fabrica_Pantalla(QLatin1String(componente));
    EXPECT_TRUE(bool(fabrica)) << componente;
    if (!fabrica) return nullptr;
    QWidget* w = fabrica();
    w->show();
    pantallas << w;
    return w;
  }
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  static void Escribe(QWidget* f, const char* nombre, const QString& texto) {
    QLineEdit* e = nullptr;
    if (auto* combo = f->findChild<QComboBox*>(QLatin1String(nombre)))
      e = combo->lineEdit();
    else
      e = Hijo<QLineEdit>(f, nombre);
    ASSERT_NE(e, nullptr) << nombre;
    // Typed with the focus in the field, then left with Tab, as the user does.
    QApplication::setActiveWindow(e->window());
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  static void Clic(QWidget* f, const char* nombre) { Hijo<QToolButton>(f, nombre)->click(); }
  static void Menu(QWidget* f, const char* nombre) { Hijo<QAction>(f, nombre)->trigger(); }
  // The account searches answer with the account given.
  void Responde_Cuenta(const QString& sCuenta) {
    dialogos->Guion<TBusqueda>([sCuenta](TBusqueda& b) {
      b.Posiciona("Nro_Cuenta", sCuenta);
      return int(mrOk);
    });
  }
  QList<QPointer<QWidget>> pantallas;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones_;
};

TEST_F(Pantalla_Interbancarios, MovimientoInterbancarioDeInicioAFin) {
  QWidget* f = Abre("FrmMovInterbancarios");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Movimientos Intebancarios");
  EXPECT_TRUE(Hijo<QToolButton>(f, "BTN_Modificar")->isEnabled());
  EXPECT_TRUE(Hijo<QToolButton>(f, "BTN_Buscar")->isEnabled());

  Clic(f, "BTN_Insertar");
  EXPECT_FALSE(Hijo<QToolButton>(f, "BTN_Buscar")->isEnabled());
  Escribe(f, "Combo_Cartera", "cui");
  Escribe(f, "Ed_Fecha_Cierre", "15/03/2024");

  // The line dialog: a failed check keeps it open; the look-ups fill accounts and currencies.
  QStringList vistos;
  dialogos->al_modal = [&](QDialog* d) {
    vistos << d->objectName();
    d->show();
    Hijo<QPushButton>(d, "BTN_Aceptar")->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Mensajes(), QStringList{"Falta definir moneda banco"});
    Escribe(d, "Ed_Banco_Ori", "BCH");
    Responde_Cuenta("CH-CLP");
    Clic(d, "Btn_Cuenta_Ori");
    EXPECT_EQ(Hijo<QLineEdit>(d, "Ed_Moneda_Mov_Ori")->text(), "CLP");
    Escribe(d, "Ed_Monto_Ori", "2500.75");
    EXPECT_EQ(Hijo<QLineEdit>(d, "Ed_Monto_Des")->text(), "2,500.75");
    Escribe(d, "Ed_Banco_Des", "BST");
    Responde_Cuenta("ST-CLP");
    Clic(d, "Btn_Cuenta_Des");
    EXPECT_EQ(Hijo<QLineEdit>(d, "Ed_Moneda_Mov_Des")->text(), "CLP");
    Escribe(d, "Ed_Cartera_Des", "FM1");  // another company's portfolio
    EXPECT_EQ(Mensajes(), QStringList{"¡Código Cartera Incorrecto!"});
    Escribe(d, "Ed_Cartera_Des", "RT");
    Escribe(d, "edNroCarta", "c-15");
    Escribe(d, "edNota", "traspaso fondos");
    Hijo<QPushButton>(d, "BTN_Aceptar")->click();
    return d->result();
  };
  Menu(f, "Insertar1");
  EXPECT_EQ(vistos, QStringList{"FrmMovInterbanDlg"});
  EXPECT_EQ(Hijo<QTableView>(f, "DbGridDetalle")->model()->rowCount(), 1);
  EXPECT_EQ(Hijo<QTableView>(f, "DbGridDetalle")->model()->headerData(1, Qt::Horizontal).toString(),
            "Cta.Cte.\nOrigen");

  Clic(f, "BTN_Confirma");
  EXPECT_EQ(Mensajes(), QStringList());
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Folio")->text(), "10");
  EXPECT_FALSE(Hijo<QComboBox>(f, "Combo_Cartera")->isEnabled());
  EXPECT_EQ(Filas_Texto("SELECT Cartera, Monto_Origen, Monto_Destino, Nro_Carta, Nota FROM KX_TES_TRAN_INTERBANC "
                        "WHERE Folio_Interno = '10'"),
            QStringList{"CUI|2500.75|2500.75|C-15|TRASPASO FONDOS"});

  // The voucher of the line in the preview, under its own name.
  QString papeleta;
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* vista = qobject_cast<TFrmRPreview*>(d))
      if (vista->Report()) papeleta = vista->Report()->Nombre;
    return int(mrCancel);
  };
  Menu(f, "Imprimir1");
  EXPECT_EQ(papeleta, "Papeleta Movimientos Interbancarios");

  // Found again from an empty screen, modified through the dialog and saved.
  dialogos->respuestas = {int(mrYes)};
  Clic(f, "BTN_Cancela");
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Folio")->text(), "");
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    EXPECT_EQ(b.Nombre, "Busca_MovInterban");
    b.Fila_Actual(0);
    return int(mrOk);
  });
  Clic(f, "BTN_Buscar");
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Folio")->text(), "10");
  EXPECT_EQ(Hijo<QComboBox>(f, "Combo_Cartera")->currentText(), "CUI");
  EXPECT_EQ(Hijo<TEditFecha>(f, "Ed_Fecha_Cierre")->currentText(), "15/03/2024");
  Clic(f, "BTN_Modificar");
  dialogos->al_modal = [&](QDialog* d) {
    d->show();
    EXPECT_EQ(Hijo<QLineEdit>(d, "edNota")->text(), "TRASPASO FONDOS");
    Escribe(d, "edNota", "corregida");
    Hijo<QPushButton>(d, "BTN_Aceptar")->click();
    return d->result();
  };
  Menu(f, "Modificar1");
  Clic(f, "BTN_Confirma");
  EXPECT_EQ(Valor("SELECT Nota FROM KX_TES_TRAN_INTERBANC WHERE Folio_Interno = '10'"), "CORREGIDA");
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC"), 1);

  // The listing opens from the screen's export button.
  QString abierto;
  dialogos->al_modal = [&](QDialog* d) {
    abierto = d->objectName() + "|" + d->windowTitle();
    return int(mrCancel);
  };
  Clic(f, "BTN_Excel");
  EXPECT_EQ(abierto, "FrmReporteMovInterbancarios|Parámetros Movimientos Interbancarios");

  dialogos->respuestas = {int(mrOk)};
  Clic(f, "BTN_Eliminar");
  EXPECT_EQ(Mensajes(), QStringList{"Está seguro de borrar el Registro?"});
  EXPECT_EQ(Filas("KX_TES_TRAN_INTERBANC"), 0);
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Folio")->text(), "");

  // Closing with a movement being edited asks first; No keeps the screen.
  Clic(f, "BTN_Insertar");
  dialogos->respuestas = {int(mrNo)};
  EXPECT_FALSE(f->close());
  EXPECT_EQ(Mensajes(), QStringList{"¡No se ha grabado la transaccion!\nMovimientos Intebancarios\n¿Desea Salir y "
                                    "perder los cambios?"});
  EXPECT_TRUE(f->isVisible());
}

// The amount typed in the line dialog shows in the same form in the screen's grid, its voucher
// and its search list, under either locale's separators.
TEST_F(Pantalla_Interbancarios, MontosEnLaFormaDeLosCamposBajoAmbosLocales) {
  const struct {
    const char* nombre;
    QLocale local;
    const char* tecleado;
    const char* mostrado;
  } casos[] = {{"es_CL.UTF-8", QLocale(QLocale::Spanish, QLocale::Chile), "1234567,5", "1.234.567,5"},
               {"C.UTF-8", QLocale::c(), "1234567.5", "1,234,567.5"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Fija_Separadores_Regionales(Separadores_De_Locale(c.local));
    Ejecuta("DELETE FROM KX_TES_TRAN_INTERBANC");
    QWidget* f = Abre("FrmMovInterbancarios");
    ASSERT_NE(f, nullptr);
    Clic(f, "BTN_Insertar");
    Escribe(f, "Combo_Cartera", "cui");
    Escribe(f, "Ed_Fecha_Cierre", "15/03/2024");
    QString campo;
    dialogos->al_modal = [&](QDialog* d) {
      d->show();
      Escribe(d, "Ed_Banco_Ori", "BCH");
      Responde_Cuenta("CH-CLP");
      Clic(d, "Btn_Cuenta_Ori");
      Escribe(d, "Ed_Monto_Ori", c.tecleado);
      campo = Hijo<QLineEdit>(d, "Ed_Monto_Des")->text();
      Escribe(d, "Ed_Banco_Des", "BST");
      Responde_Cuenta("ST-CLP");
      Clic(d, "Btn_Cuenta_Des");
      Escribe(d, "Ed_Cartera_Des", "RT");
      Escribe(d, "edNroCarta", "c-15");
      Escribe(d, "edNota", "traspaso");
      Hijo<QPushButton>(d, "BTN_Aceptar")->click();
      return d->result();
    };
    Menu(f, "Insertar1");
    EXPECT_EQ(campo, c.mostrado);
    QAbstractItemModel* grilla = Hijo<QTableView>(f, "DbGridDetalle")->model();
    QStringList celdas;
    for (int k = 0; k < grilla->columnCount(); ++k) celdas << grilla->index(0, k).data().toString();
    EXPECT_TRUE(celdas.contains(c.mostrado)) << celdas.join(" | ").toStdString();
    Clic(f, "BTN_Confirma");
    EXPECT_EQ(Mensajes(), QStringList());

    QStringList papeleta;
    dialogos->al_modal = [&](QDialog* d) {
      if (auto* vista = qobject_cast<TFrmRPreview*>(d))
        if (TReporte* r = vista->Report())
          for (const TBanda* b : {&r->Encabezado_Pagina, &r->Detalle, &r->Resumen})
            for (const TElemento& e : b->Elementos) papeleta << e.Cadena;
      return int(mrCancel);
    };
    Menu(f, "Imprimir1");
    EXPECT_TRUE(papeleta.contains(c.mostrado)) << papeleta.join(" | ").toStdString();

    dialogos->respuestas = {int(mrYes)};
    Clic(f, "BTN_Cancela");
    QStringList listado;
    dialogos->Guion<TBusqueda>([&](TBusqueda& b) {
      for (int k = 0; k < b.Campos().size(); ++k) listado << b.Valor(0, k).toString();
      return int(mrCancel);
    });
    Clic(f, "BTN_Buscar");
    EXPECT_TRUE(listado.contains(c.mostrado)) << listado.join(" | ").toStdString();
    dialogos->Guion<TBusqueda>({});
    f->close();
  }
  Libera_Separadores_Regionales();
}

// What the program opens lands in abiertos; exports are workbooks in the test's folder.
void Captura_Libros(const QString& carpeta, QStringList& abiertos) {
  sDirExcel = carpeta + "/";
  sExtencion = "XLSX";
  sDesplegar = "SI";
  bUsa_LibXL = true;
  Plataforma::Establece_Abre_Archivo([&abiertos](const QString& archivo, bool) {
    abiertos << archivo;
    return true;
  });
}

// A preview clicks its "Exportar Data del reporte" as soon as it opens.
int Exporta_Vista_Previa(QDialog* d) {
  if (auto* vista = qobject_cast<TFrmRPreview*>(d)) {
    vista->show();
    if (auto* b = vista->findChild<QToolButton*>("Btn_Excel")) b->click();
  }
  return int(mrCancel);
}

// The cells of row 9 of an exported workbook under their titles of row 8; empty, with the
// reader's error, when it cannot be read.
QMap<QString, QJsonObject> Fila_Exportada(const QString& archivo, QString& error) {
  QProcess lector;
  lector.start("/usr/bin/python3", {TESORERIA_DIR_DB "/../tests/reporting/lee_libro.py", archivo});
  lector.waitForFinished(60000);
  QMap<QString, QJsonObject> fila;
  if (lector.exitCode() != 0) {
    error = QString::fromUtf8(lector.readAllStandardError());
    return fila;
  }
  const QJsonObject celdas = QJsonDocument::fromJson(lector.readAllStandardOutput()).object()["celdas"].toObject();
  for (char c = 'A'; c <= 'Z'; ++c) {
    const QString col = QString(QLatin1Char(c));
    const QJsonValue titulo = celdas[col + "8"].toObject()["v"];
    if (titulo.isString()) fila[titulo.toString()] = celdas[col + "9"].toObject();
  }
  return fila;
}

// "Exportar Data del reporte" of the voucher writes the stored line with its columns' kinds:
// amounts as numbers, the close date as a date, codes as text.
TEST_F(Pantalla_Interbancarios, LaPapeletaExportaSusDatosConSusTipos) {
  Ejecuta("INSERT INTO KX_TES_TRAN_INTERBANC VALUES ('001', 'INTER', '10', 'CUI', '" + F(2024, 3, 15) +
          "', 'BCH', 'CH-CLP', 'CLP', 1500.25, 'BST', 'ST-CLP', 'CLP', 2750.5, 'RT', 'C-1', 'UNO')");
  QStringList abiertos;
  Captura_Libros(Carpeta(), abiertos);
  QWidget* f = Abre("FrmMovInterbancarios");
  ASSERT_NE(f, nullptr);
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    b.Fila_Actual(0);
    return int(mrOk);
  });
  Clic(f, "BTN_Buscar");
  ASSERT_EQ(Hijo<QTableView>(f, "DbGridDetalle")->model()->rowCount(), 1);
  dialogos->al_modal = Exporta_Vista_Previa;
  Menu(f, "Imprimir1");
  Plataforma::Establece_Abre_Archivo({});
  ASSERT_EQ(abiertos.size(), 1) << Mensajes().join(" / ").toStdString();
  QString error;
  const QMap<QString, QJsonObject> fila = Fila_Exportada(abiertos[0], error);
  ASSERT_EQ(fila.size(), 16) << error.toStdString() << QStringList(fila.keys()).join('|').toStdString();
  const struct {
    const char* columna;
    QJsonValue valor;
    const char* tipo;
  } casos[] = {
      {"Monto_Origen", 1500.25, "n"}, {"Monto_Destino", 2750.5, "n"},    {"Fecha_Cierre", "2024-03-15T00:00:00", "d"},
      {"Empresa", "001", "s"},        {"Cta_Cte_Origen", "CH-CLP", "s"}, {"Nota", "UNO", "s"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(fila[c.columna]["v"], c.valor) << c.columna;
    EXPECT_EQ(fila[c.columna]["t"].toString(), c.tipo) << c.columna;
  }
  EXPECT_EQ(fila["Fecha_Cierre"]["f"].toString(), "mm-dd-yy");
}

// The treasury movements book's data export, likewise: the amount a number, the date a date.
TEST_F(Pantalla_Interbancarios, ElLibroDeMovimientosExportaSusDatosConSusTipos) {
  Ejecuta({QStringLiteral("INSERT INTO KX_SYS_PARAM_EMPRESA (pid, empresa, cartera) VALUES (%1, '001', 'CUI')")
               .arg(iClave_Ejecucion),
           "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, "
           "Cartera, Moneda_Cartera, Monto_Um_Cartera, Motivo_Operacion, Moneda_Movimiento) VALUES ('001', 'MOVTES', "
           "'7', '" +
               F(2024, 3, 15) + "', 'I', 'CUI', 'CLP', 1500.25, 'APORTE', 'CLP')"});
  QStringList abiertos;
  Captura_Libros(Carpeta(), abiertos);
  QWidget* libro = Abre("frmInforme_Libro_Movimientos");
  ASSERT_NE(libro, nullptr);
  // The run's selection stays as stored when the portfolio dialog is cancelled.
  dialogos->al_modal = [](QDialog*) { return int(mrCancel); };
  Hijo<QPushButton>(libro, "Btn_Carteras")->click();
  Escribe(libro, "Ed_Fecha_Desde", "01/03/2024");
  Escribe(libro, "Ed_Fecha_Hasta", "31/03/2024");
  dialogos->al_modal = Exporta_Vista_Previa;
  Hijo<QPushButton>(libro, "Btn_Imprimir")->click();
  Plataforma::Establece_Abre_Archivo({});
  ASSERT_EQ(abiertos.size(), 1) << Mensajes().join(" / ").toStdString();
  QString error;
  const QMap<QString, QJsonObject> fila = Fila_Exportada(abiertos[0], error);
  ASSERT_FALSE(fila.isEmpty()) << error.toStdString();
  EXPECT_EQ(fila["Monto_UM_Cartera"]["v"], QJsonValue(1500.25));
  EXPECT_EQ(fila["Monto_UM_Cartera"]["t"].toString(), "n");
  EXPECT_EQ(fila["Fecha_Movimiento"]["t"].toString(), "d");
  EXPECT_EQ(fila["Cartera"]["t"].toString(), "s");
}

TEST_F(Pantalla_Interbancarios, CompromisoDeInicioAFin) {
  QWidget* f = Abre("FrmCompromisoCtasxPagarCobrar");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Compromiso Cuentas por Pagar / Cobrar");
  EXPECT_EQ(f->findChild<QAction*>("Imprimir1"), nullptr);
  Clic(f, "BTN_Insertar");
  Escribe(f, "Ed_Fecha_Cierre", "31/01/2024");
  Escribe(f, "Ed_Moneda", "CLP");
  dialogos->al_modal = [&](QDialog* d) {
    d->show();
    Escribe(d, "Ed_Monto_Ori", "1000");
    Escribe(d, "Ed_Cartera_Ori", "NOEXISTE");
    EXPECT_EQ(Mensajes(), QStringList{"¡Código Cartera Incorrecto!"});
    Escribe(d, "Ed_Cartera_Ori", "CUI");
    Escribe(d, "Ed_Banco_Ori", "BCH");
    Responde_Cuenta("CH-CLP");
    Clic(d, "Btn_Cuenta_Ori");
    EXPECT_EQ(Hijo<QLineEdit>(d, "Ed_Cuenta_Ori")->text(), "CH-CLP");
    Escribe(d, "Ed_Cartera_Des", "RT");
    Escribe(d, "Ed_Banco_Des", "BST");
    Hijo<QPushButton>(d, "BTN_Aceptar")->click();
    EXPECT_EQ(Mensajes(), QStringList{"Debe ingresar Cuenta Banco Destino."});
    Escribe(d, "Ed_Cuenta_Des", "ST-CLP");
    Escribe(d, "edObservacion", "cuadre");
    Hijo<QPushButton>(d, "BTN_Aceptar")->click();
    return d->result();
  };
  Menu(f, "Insertar1");
  // A second line is not possible: nothing is asked.
  dialogos->al_modal = [&](QDialog* d) {
    ADD_FAILURE() << d->objectName().toStdString();
    return int(mrCancel);
  };
  Menu(f, "Insertar1");
  Clic(f, "BTN_Confirma");
  EXPECT_EQ(Mensajes(), QStringList());
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Folio")->text(), "20");
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR", "Observacion = 'CUADRE' AND Monto = 1000"), 1);
  EXPECT_EQ(Filas("KX_TES_EGRING", "transaccion = 'COMP' AND folio_interno = '20'"), 4);
  EXPECT_EQ(Filas("KX_TES_EGRING", "substr(fecha_mov, 1, 10) = '2024-02-01'"), 2);

  dialogos->respuestas = {int(mrYes)};
  Clic(f, "BTN_Cancela");
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    EXPECT_EQ(b.Nombre, "Busca_CompCtas");
    b.Fila_Actual(0);
    return int(mrOk);
  });
  Clic(f, "BTN_Buscar");
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Folio")->text(), "20");
  EXPECT_EQ(Hijo<QComboBox>(f, "Ed_Moneda")->currentText(), "CLP");
  Clic(f, "BTN_Modificar");
  dialogos->al_modal = [&](QDialog* d) {
    d->show();
    Escribe(d, "Ed_Monto_Ori", "1250");
    Hijo<QPushButton>(d, "BTN_Aceptar")->click();
    return d->result();
  };
  Menu(f, "Modificar1");
  Clic(f, "BTN_Confirma");
  EXPECT_EQ(Filas("KX_TES_EGRING", "monto_um_movimiento = 1250"), 4);

  dialogos->respuestas = {int(mrOk)};
  Clic(f, "BTN_Eliminar");
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR"), 0);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);

  Clic(f, "BTN_Insertar");
  dialogos->respuestas = {int(mrNo)};
  EXPECT_FALSE(f->close());
  EXPECT_EQ(Mensajes().size(), 2);  // the delete's question and the close question
}

// The disabled destination amount shows what the origin holds: an amount typed before the
// account look-up that the account's currency then refuses leaves both marked, never the
// destination at the amount the origin no longer holds.
TEST_F(Pantalla_Interbancarios, ElMontoDestinoSigueAlOrigen) {
  Ejecuta(
      "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
      "VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')");
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  TPedido_Mov_Interban p;
  p.dFecha = TFecha::Desde(2024, 3, 15);
  TFrmMovInterbanDlg d(p);
  d.show();
  Escribe(&d, "Ed_Banco_Ori", "BCH");
  Escribe(&d, "Ed_Monto_Ori", "1500,5");
  EXPECT_EQ(d.Ed_Monto_Des->text(), "1.500,5");
  Responde_Cuenta("CH-CLP");
  Clic(&d, "Btn_Cuenta_Ori");
  ASSERT_EQ(d.Ed_Moneda_Mov_Ori->text(), "CLP");
  EXPECT_TRUE(d.Ed_Monto_Ori->Invalido());
  EXPECT_TRUE(d.Ed_Monto_Des->Invalido());
  EXPECT_EQ(d.Ed_Monto_Des->text(), d.Ed_Monto_Ori->text());
  Escribe(&d, "Ed_Monto_Ori", "1500");
  EXPECT_FALSE(d.Ed_Monto_Des->Invalido());
  EXPECT_EQ(d.Ed_Monto_Des->text(), "1.500");
  Libera_Separadores_Regionales();
}

// The line dialog opened on a stored line whose amount its peso account cannot hold: it shows the
// 1234,5 it holds, marked, never rounded to pesos; "&Aceptar" untouched refuses it with the box
// naming the line and the focus in the amount; typed in whole pesos it is accepted.
TEST_F(Pantalla_Interbancarios, LineaReabiertaConDecimalesQueSuMonedaNoAdmiteSeRechaza) {
  Ejecuta(
      "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
      "VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')");
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  TPedido_Mov_Interban p;
  p.dFecha = TFecha::Desde(2024, 3, 15);
  p.iLinea = 2;
  p.Linea = {"BCH", "CH-CLP", "CLP", 1234.5, "BST", "ST-CLP", "CLP", 1234.5, "RT", "C-15", "TRASPASO"};
  TFrmMovInterbanDlg d(p);
  d.show();
  QApplication::setActiveWindow(&d);
  QApplication::processEvents();
  EXPECT_EQ(d.Ed_Monto_Ori->text(), "1.234,5");
  EXPECT_TRUE(d.Ed_Monto_Ori->Invalido());
  Mensajes();
  d.BTN_Aceptar->click();
  EXPECT_FALSE(p.bResult);
  EXPECT_EQ(Mensajes(), QStringList{"¡Valor Ingresado No es válido!\nLínea 2, Monto: \"1234,5\"\n"
                                    "El monto no admite decimales: 1500000\nLa moneda CLP admite 0 decimales."});
  EXPECT_EQ(d.focusWidget(), d.Ed_Monto_Ori);
  Escribe(&d, "Ed_Monto_Ori", "1235");
  d.BTN_Aceptar->click();
  EXPECT_TRUE(p.bResult);
  EXPECT_EQ(p.Linea.fMonto_Origen, 1235);
  EXPECT_EQ(Mensajes(), QStringList());
  Libera_Separadores_Regionales();
}

// A commitment line typed before its currency takes the picture of four decimals; saved as a
// peso commitment it is checked against the peso's decimals: "1,5" is refused in sight, never
// stored as one and a half pesos; reopened it shows the 1,5 the line holds (marked, as the box
// quotes it, never the peso picture's "2") and "&Aceptar" untouched refuses it as the save does;
// "1.500" typed there is a thousands group, refused as typed; pasted it is 1500, as it reads.
TEST_F(Pantalla_Interbancarios, LineaDeCompromisoAntesDeSuMonedaSeGrabaComoSeLee) {
  Ejecuta(
      "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
      "VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')");
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  QWidget* f = Abre("FrmCompromisoCtasxPagarCobrar");
  ASSERT_NE(f, nullptr);
  Clic(f, "BTN_Insertar");
  Escribe(f, "Ed_Fecha_Cierre", "31/01/2024");
  const auto linea = [&](const QString& sMonto, bool bPegado) {
    dialogos->al_modal = [&, sMonto, bPegado](QDialog* d) {
      d->show();
      auto* monto = Hijo<TCampo_Numero>(d, "Ed_Monto_Ori");
      Escribe_Caso(monto, {sMonto.toUtf8().constData(), bPegado, {}, {}});
      if (!bPegado && sMonto == "1.500") {
        // Typed before the currency: the thousands key and three digits are refused as typed.
        Hijo<QPushButton>(d, "BTN_Aceptar")->click();
        EXPECT_EQ(Mensajes(), QStringList{"¡Valor Ingresado No es válido!\nMonto: \"1,500\"\n"
                                          "Ingrese el monto sin separador de miles: 1500000,50"});
        return int(mrCancel);
      }
      Escribe(d, "Ed_Cartera_Ori", "CUI");
      Escribe(d, "Ed_Banco_Ori", "BCH");
      Escribe(d, "Ed_Cuenta_Ori", "CH-CLP");
      Escribe(d, "Ed_Cartera_Des", "RT");
      Escribe(d, "Ed_Banco_Des", "BST");
      Escribe(d, "Ed_Cuenta_Des", "ST-CLP");
      Hijo<QPushButton>(d, "BTN_Aceptar")->click();
      return d->result();
    };
  };
  linea("1.500", false);
  Menu(f, "Insertar1");
  linea("1,5", false);
  Menu(f, "Insertar1");
  EXPECT_EQ(Mensajes(), QStringList());
  Escribe(f, "Ed_Moneda", "CLP");
  const QStringList kSin_Decimales{
      "¡Valor Ingresado No es válido!\nLínea 1, Monto: \"1,5\"\n"
      "El monto no admite decimales: 1500000\nLa moneda CLP admite 0 decimales."};
  Clic(f, "BTN_Confirma");
  EXPECT_EQ(Mensajes(), kSin_Decimales);
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR"), 0);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Folio")->text(), "");  // no folio taken
  // Reopened and accepted untouched: refused with the same box, the line as it was.
  QString visto;
  bool abierto = false, marcado = false;
  dialogos->al_modal = [&](QDialog* d) {
    d->show();
    visto = Hijo<TCampo_Numero>(d, "Ed_Monto_Ori")->text();
    marcado = Hijo<TCampo_Numero>(d, "Ed_Monto_Ori")->Invalido();
    Hijo<QPushButton>(d, "BTN_Aceptar")->click();
    abierto = d->result() != QDialog::Accepted;
    EXPECT_EQ(d->focusWidget(), Hijo<TCampo_Numero>(d, "Ed_Monto_Ori"));
    return int(mrCancel);
  };
  Menu(f, "Modificar1");
  EXPECT_EQ(visto, "1,5");
  EXPECT_TRUE(marcado);
  EXPECT_TRUE(abierto);
  EXPECT_EQ(Mensajes(), kSin_Decimales);
  Clic(f, "BTN_Confirma");
  EXPECT_EQ(Mensajes(), kSin_Decimales);
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR"), 0);
  // The line mended (pasted as the peso reads it): the commitment and its four flows in pesos.
  linea("1.500", true);
  Menu(f, "Modificar1");
  Clic(f, "BTN_Confirma");
  EXPECT_EQ(Mensajes(), QStringList());
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR", "Moneda = 'CLP' AND Monto = 1500"), 1);
  EXPECT_EQ(Filas("KX_TES_EGRING", "moneda_cartera = 'CLP' AND monto_um_movimiento = 1500"), 4);
  Libera_Separadores_Regionales();
}

TEST_F(Pantalla_Interbancarios, ElBotonExcelDelMovimientoAbreSuExportacion) {
  TfrmMovimiento* m = Abre_Movimiento("MOVTES");
  pantallas << m;
  QString abierto;
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* r = qobject_cast<TFrmReporteMovimientos*>(d))
      abierto = d->objectName() + "|" + d->windowTitle() + "|" + r->Reporte.sParametro;
    return int(mrCancel);
  };
  Hijo<QToolButton>(m, "Btn_Excel")->click();
  EXPECT_EQ(abierto, "FrmReporteMovimientos|Parámetros Movimientos de Tesorería|MOVTES");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(Pantalla_Interbancarios, LosLibrosPidenSusDatosAntesDeImprimir) {
  QWidget* libro = Abre("frmInforme_Libro_Movimientos");
  ASSERT_NE(libro, nullptr);
  EXPECT_EQ(Hijo<TEditFecha>(libro, "Ed_Fecha_Desde")->currentText(),
            Hijo<TEditFecha>(libro, "Ed_Fecha_Hasta")->currentText());
  dialogos->al_modal = [&](QDialog* d) {
    ADD_FAILURE() << d->objectName().toStdString();
    return int(mrCancel);
  };
  Hijo<QPushButton>(libro, "Btn_Imprimir")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Debe seleccionar Cartera(s)"});

  QWidget* comp = Abre("Frm_LibroOperacCompromiso");
  ASSERT_NE(comp, nullptr);
  Escribe(comp, "Ed_Fecha_Desde", "01/03/2024");
  Hijo<QPushButton>(comp, "BTN_Gestion")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Fecha Hasta no valida"});
}

}  // namespace

namespace {

TEST_F(Pantalla_Interbancarios, LaVentanaDeExportacionEnfocaLaFechaQueFallaYQuedaAbierta) {
  TFrmReporteMovInterbancarios d;
  d.show();
  QApplication::setActiveWindow(&d);
  EXPECT_EQ(d.windowTitle(), "Parámetros Movimientos Interbancarios");
  Escribe(&d, "Ed_Fecha_Desde", "31/03/2024");
  Escribe(&d, "Ed_Fecha_Hasta", "01/03/2024");
  Hijo<QPushButton>(&d, "Btn_Excel")->click();
  EXPECT_EQ(Mensajes(), QStringList{"¡Fecha de Movimiento Hasta no puede ser menor a Fecha Desde!"});
  EXPECT_TRUE(Hijo<TEditFecha>(&d, "Ed_Fecha_Desde")->hasFocus() ||
              Hijo<TEditFecha>(&d, "Ed_Fecha_Desde")->lineEdit()->hasFocus());
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(dialogos->pedidos_archivo.isEmpty());
}

}  // namespace
