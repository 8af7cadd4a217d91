// The bank statements of the cash-balance screen: the report as printed text (PDF read back by
// pdftotext) and the two menu actions driven by their component names.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "DM_Identidad_Direccion.h"
#include "Frm_Calendario.h"
#include "Frm_InformeCartolaDetalle.h"
#include "Frm_SaldoCaja.h"
#include "Pantalla_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Saldo_Caja_Prueba.h"
#include "Texto_Pdf_Prueba.h"

namespace {

// Checks the bank statements along two paths. One test fills the opening and detail tables by
// hand, prints the report straight to PDF and reads the running balances out of its text. The
// others open the real screen, set its dates and trigger its menu actions, with a hook on modal
// dialogs that records or counts the previews. Those two also watch bCartola_Generada, which tells
// whether the openings already made can be used again. Dates and data have to be in place before a
// report is prepared or an action triggered.
class PantallaCartola : public TPruebaPantalla<TFrmSaldoCaja, TPruebaSaldoCaja> {
 protected:
  // Hides the base's Abre, which takes the form name and its registration function; without the
  // qualifier the name would find only this one.
  TFrmSaldoCaja* Abre() { return TPruebaPantalla::Abre("FrmSaldoCaja", Registra_Pantalla_Saldo_Caja); }
  // Puts the amount in the column named by columna, so the caller picks the kind of movement:
  // MOV_TESORERIA goes to the running balance, CUENTAS_POR_PAGAR to the annex. The texts enter the
  // SQL unescaped and so cannot hold an apostrophe. QString::number keeps six significant digits,
  // plenty for the 10, 5 and 40 used here.
  void Detalle(const QString& banco, const QString& cuenta, int dia, const QString& texto, const QString& columna,
               double monto) {
    Ejecuta("INSERT INTO KX_RES_SALDO_CAJA_DET (EMPRESA, CARTERA, FECHA_MOV, MOVIMIENTO, MONEDA, BANCO, CTA_CTE, " +
            columna + ") VALUES ('001', 'CUI', '" + F(2025, 3, dia) + "', '" + texto + "', 'CLP', '" + banco + "', '" +
            cuenta + "', " + QString::number(monto) + ")");
  }
};

TEST_F(PantallaCartola, ElSaldoSigueEntrePaginasYEmpiezaEnCadaCuenta) {
  // The openings are dated the day before the first movement and carry this run's pid; the
  // balances start from 1000 in CTA1 and 50 in CTA2.
  Ejecuta(
      "INSERT INTO KX_TEMP_APERTURA_SALDO_CAJA (Banco, Cta_Cte, Fecha_Mov, Moneda, Cartera, Movimiento, Monto, "
      "pid) VALUES ('BCO1', 'CTA1', '" +
      F(2025, 2, 28) + "', 'CLP', 'CUI', 'SALDO INICIAL (, SALDO INICIAL CUI)', 1000, " +
      QString::number(iClave_Ejecucion) + "), ('BCO2', 'CTA2', '" + F(2025, 2, 28) +
      "', 'CLP', 'CUI', 'SALDO INICIAL (, SALDO INICIAL CUI)', 50, " + QString::number(iClave_Ejecucion) + ")");
  // Sixty movements of 10 in account 1, enough for a second page; two of 5 in account 2; a
  // pending payable of 40 in account 1.
  for (int i = 1; i <= 60; ++i)
    Detalle("BCO1", "CTA1", 1 + (i - 1) / 20, QString("MOV %1 (MOVTES, CUI)").arg(i, 2, 10, QChar('0')),
            "MOV_TESORERIA", 10);
  Detalle("BCO2", "CTA2", 2, "MOV B1 (MOVTES, CUI)", "MOV_TESORERIA", 5);
  Detalle("BCO2", "CTA2", 3, "MOV B2 (MOVTES, CUI)", "MOV_TESORERIA", 5);
  Detalle("BCO1", "CTA1", 3, "VENCIMIENTO (COMPRA, CUI)", "CUENTAS_POR_PAGAR", 40);

  TFrmInformeCartolaDetalle informe;
  informe.Prepara(p, {}, "03/03/2025");
  // 2 openings + 60 + 2 movements + 1 payable = 65 rows.
  ASSERT_EQ(informe.T_Cartola.RecordCount(), 65);
  const QString texto = Texto_Pdf(informe.frxReport1, Carpeta() + "/cartola.pdf");
  ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
  // pdftotext ends each page with a form feed, so the last part is empty and would otherwise count
  // as a page.
  const QStringList paginas = texto.split(QChar('\f'), Qt::SkipEmptyParts);
  // Has to stop the test on failure, because paginas[1] is read below.
  ASSERT_GE(paginas.size(), 2);
  EXPECT_TRUE(paginas[0].simplified().contains("INFORME MOVIMIENTOS BANCARIOS AL 03/03/2025"));
  EXPECT_TRUE(paginas[0].simplified().contains("Banco Cuenta Fecha Movimiento Monto Saldo"));
  EXPECT_TRUE(paginas[0].contains("Página : 1"));
  EXPECT_TRUE(paginas[1].contains("Página : 2"));

  // Each printed line of a movement and the balance it ends with.
  QHash<QString, QString> saldos;
  QHash<QString, int> pagina;
  for (int n = 0; n < paginas.size(); ++n)
    for (const QString& linea : paginas[n].split('\n')) {
      // Folding the column padding into single blanks lets a line be split into words: in "MOV 01
      // (MOVTES, CUI) 10.00 1,010.00" the word after MOV is the key 01 and the last one the
      // balance. Openings, headings and the payable have no word MOV and are passed over.
      const QStringList partes = linea.simplified().split(' ');
      const int i = partes.indexOf("MOV");
      if (i < 0 || i + 1 >= partes.size()) continue;
      saldos.insert(partes[i + 1], partes.last());
      pagina.insert(partes[i + 1], n);
    }
  // Movement 01 ends at 1,010.00 and 60 at 1,600.00; a balance restarted on a new page would fall
  // short. A movement that was not found gives an empty text and fails as well.
  for (int i = 1; i <= 60; ++i) {
    const QString k = QString("%1").arg(i, 2, 10, QChar('0'));
    EXPECT_EQ(saldos.value(k), QLocale(QLocale::English).toString(1000.0 + 10 * i, 'f', 2)) << k.toStdString();
  }
  // Shows that the balances really crossed a page break; on a single page the loop above would
  // prove nothing about it.
  EXPECT_NE(pagina.value("01"), pagina.value("60"));
  // Account 2 starts again from its own opening.
  EXPECT_EQ(saldos.value("B1"), "55.00");
  EXPECT_EQ(saldos.value("B2"), "60.00");
  // The annex after its caption, without balance.
  const QString todo = texto.simplified();
  EXPECT_EQ(todo.count("Anexo Cuentas por Cobrar y Pagar"), 1);
  const int anexo = todo.indexOf("Anexo Cuentas por Cobrar y Pagar");
  EXPECT_GT(anexo, todo.indexOf("MOV B2"));
  EXPECT_TRUE(todo.mid(anexo).contains("BCO1 CTA1 03/03/2025 VENCIMIENTO (COMPRA, CUI) -40.00"));
  // The balance column stays blank for the payable; a printed zero would follow the amount.
  EXPECT_FALSE(todo.mid(anexo).contains("-40.00 0.00"));
}

TEST_F(PantallaCartola, LasDosOpcionesDelMenu) {
  struct Vista {
    QString nombre, titulo;
    int tabla = 0, registros = 0;
    QStringList saldos;
  };
  QList<Vista> vistas;
  // Answers for the modal dialogs: what the checks need is copied while the preview exists, and
  // mrOk keeps the test from waiting for a user.
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFrmRPreview*>(d)) {
      Vista v{f->Nombre_Reporte(), {}, f->Table_Qry, f->Registros_Fuente(), {}};
      if (TReporte* r = f->Report()) {
        if (const TElemento* e = r->Busca_Elemento("QRLabel1")) v.titulo = e->Cadena;
        // The statement's rows (the error report has other fields).
        const TFuente_Datos* fuente = r->Fuente();
        // An index stays at -1 when the report or the field is absent, which ends the row loop
        // before any text is read.
        const int banco = fuente ? fuente->Indice_Campo("Banco") : -1;
        const int saldo = fuente ? fuente->Indice_Campo("Saldo") : -1;
        for (int i = 0; banco >= 0 && saldo >= 0 && i < fuente->Filas(); ++i)
          v.saldos << fuente->Texto(i, banco).trimmed() + " " + fuente->Texto(i, saldo);
      }
      vistas << v;
    }
    return int(mrOk);
  };
  TFrmSaldoCaja* f = Abre();
  // The dates are checked as the selection checks them.
  Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 3));
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 1));
  Hijo<QAction>("CatolaDetallada2")->trigger();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Fecha Desde debe ser menor a Fecha Hasta "});
  EXPECT_TRUE(vistas.isEmpty());

  Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 1));
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  Hijo<QCheckBox>("CheckBoxConsolida")->setChecked(true);
  // The run fills the grid but also opens its error report, which the hook records; the list is
  // cleared afterwards so that the first statement is vistas[0].
  Hijo<QPushButton>("BTN_Proceso")->click();
  ASSERT_EQ(Hijo<QTableView>("Grid_Detalle")->model()->rowCount(), 2);
  vistas.clear();

  // The grid's second row: the dollar account alone.
  QTableView* grilla = Hijo<QTableView>("Grid_Detalle");
  grilla->setCurrentIndex(grilla->model()->index(1, 0));
  // The account comes from the grid's current row: an opening of 50.00, then a movement of 5 up to
  // 55.00.
  Hijo<QAction>("CatolaDetallada1")->trigger();
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_EQ(vistas[0].nombre, "INFORME MOVIMIENTOS BANCARIOS DEL 01/03/2025 AL 03/03/2025");
  EXPECT_EQ(vistas[0].titulo, "INFORME MOVIMIENTOS BANCARIOS  AL 03/03/2025");
  EXPECT_EQ(vistas[0].tabla, 2);
  EXPECT_EQ(vistas[0].registros, 2);
  EXPECT_EQ(vistas[0].saldos, (QStringList{"BCO2 50.00", "BCO2 55.00"}));
  EXPECT_TRUE(f->Proceso.bCartola_Generada);
  EXPECT_EQ(Hijo<QLabel>("Label1")->text(), "Proceso Finalizado");

  // Every account; the openings are reused while dates and selection stay.
  Ejecuta("UPDATE KX_RES_SALDO_CAJA SET SALDO = 70 WHERE BANCO = 'BCO2' AND FECHA_SALDO = '" + F(2025, 2, 28) + "'");
  // The stored balance is now 70, yet BCO2 must still start at 50.00, which proves that the
  // openings were not read again.
  Hijo<QAction>("CatolaDetallada2")->trigger();
  ASSERT_EQ(vistas.size(), 2);
  EXPECT_EQ(vistas[1].registros, 7);
  EXPECT_EQ(vistas[1].saldos, (QStringList{"BCO1 1,000.00", "BCO1 900.00", "BCO1 1,100.00", "BCO1 10,100.00",
                                           "BCO2 50.00", "BCO2 55.00", "BCO1 0.00"}));
  // A date changed: the openings are made again.
  Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 2));
  Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 1));
  // The date is back at 1 March, where it was, and the flag is off all the same: the change alone
  // is enough to drop the openings.
  EXPECT_FALSE(f->Proceso.bCartola_Generada);
  Hijo<QAction>("CatolaDetallada2")->trigger();
  ASSERT_EQ(vistas.size(), 3);
  EXPECT_TRUE(vistas[2].saldos.contains("BCO2 70.00"));
}

TEST_F(PantallaCartola, CerrarMientrasSeGeneranLasAperturas) {
  int vistas = 0;
  dialogos->al_modal = [&](QDialog* d) {
    if (qobject_cast<TFrmRPreview*>(d)) ++vistas;
    return int(mrOk);
  };
  TFrmSaldoCaja* f = Abre();
  Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 1));
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  // The window is closed while the first opening line is written.
  f->Proceso.Etiqueta = [f](const QString& s) {
    if (s.startsWith("Obteniendo Movimientos")) f->close();
  };
  Hijo<QAction>("CatolaDetallada2")->trigger();
  // The close is held back until events are processed, so the form does not vanish under the
  // running action.
  EXPECT_TRUE(f->isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  // An interrupted generation shows no report, leaves the flag off so that the openings are not
  // taken as complete, and keeps none of the lines already written.
  EXPECT_EQ(vistas, 0);
  EXPECT_FALSE(f->Proceso.bCartola_Generada);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_APERTURA_SALDO_CAJA"), "0");
}

}  // namespace
