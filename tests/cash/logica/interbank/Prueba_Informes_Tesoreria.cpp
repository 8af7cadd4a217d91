// The transfer voucher and the movements book as printed text (PDF read back by pdftotext), and
// the book's checks and rows.
#include <gtest/gtest.h>

#include <QProcess>

#include "Interbancarios_Prueba.h"
#include "Libro_Movimientos.h"
#include "Mov_Interbancarios.h"
#include "Papeleta_Mov_Interbancarios.h"
#include "Reporte.h"
#include "Texto_Pdf_Prueba.h"

namespace {

// Every run of blanks as one, so the columns of the layout do not matter.
QString Simple(const QString& t) { return t.simplified(); }

// The helpers write straight into the tables with SQL, so the tests control exactly which rows the
// slip and the book read, without going through the application's own save.
class InformesTesoreria : public TPruebaInterbancarios {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it is tested here before
  // the insert. The identity row links the login JPEREZ to the name that the slip test expects in
  // print.
  void SetUp() override {
    TPruebaInterbancarios::SetUp();
    if (HasFatalFailure()) return;
    Ejecuta("INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Razon_Social_Pat) VALUES ('JPEREZ', 'JUAN PEREZ')");
  }
  // The text values are joined into the SQL as they are, so they must hold no apostrophe.
  // QString::number writes six significant digits by default, which the small amounts used here
  // fit. The motive is fixed at APORTE, and the motive filter test depends on that.
  void Movimiento(const QString& sFolio, const QString& sCartera, const QString& sFecha, double fMonto,
                  const QString& sObservacion, const QString& sTipo = "I") {
    Ejecuta(
        "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, "
        "Cartera, Moneda_Cartera, Monto_Um_Cartera, Observacion, Motivo_Operacion, Moneda_Movimiento) VALUES "
        "('001', 'MOVTES', '" +
        sFolio + "', '" + sFecha + "', '" + sTipo + "', '" + sCartera + "', 'CLP', " + QString::number(fMonto) + ", '" +
        sObservacion + "', 'APORTE', 'CLP')");
  }
  // Selections are rows stored under iClave_Ejecucion for company 001. Calls add to the selection
  // and do not clear it.
  void Selecciona(const QStringList& carteras) {
    for (const QString& c : carteras)
      Ejecuta("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + QString::number(iClave_Ejecucion) + ", '001', '" + c +
              "')");
  }
  // Only the dates are set. The option keeps its default, which the tests below expect to leave
  // out annulled movements.
  TParametros_Libro_Movimientos Marzo() {
    TParametros_Libro_Movimientos p;
    p.sDesde = "01/03/2024";
    p.sHasta = "31/03/2024";
    return p;
  }
  // Gives one entry per row in the order of the query, so a comparison checks the order too, and a
  // movement listed on two lines would appear twice.
  QStringList Folios(const TParametros_Libro_Movimientos& p) {
    TQuery q;
    Abre_Libro_Movimientos(q, p);
    QStringList f;
    for (q.First(); !q.Eof(); q.Next())
      f << q.FieldByName("Cartera").AsString() + "/" + q.FieldByName("Folio_Interno").AsString();
    return f;
  }
};

TEST_F(InformesTesoreria, LaPapeletaMuestraAmbosBancosLaFechaYQuienLaCreo) {
  // The login must equal the code of the identity row, because the slip is expected to show JUAN
  // PEREZ and not the code.
  sLogin_sistema = "JPEREZ";
  Ejecuta("INSERT INTO KX_TES_TRAN_INTERBANC VALUES ('001', 'INTER', '10', 'CUI', '" + F(2024, 3, 5) +
          "', 'BCH', 'CH-CLP', 'CLP', 1500.25, 'BST', 'ST-CLP', 'CLP', 1500.25, 'RT', 'C-77', 'PAGO [PROVEEDOR]')");
  TMov_Interbancarios m;
  m.Crea();
  m.Carga("INTER", "10", "CUI", TFecha::Desde(2024, 3, 5));
  TQuery q;
  m.Abre_Papeleta(q, 0);
  ASSERT_EQ(q.RecordCount(), 1);
  TReporte r;
  Define_Papeleta_Mov_Interbancarios(r, q);
  EXPECT_EQ(r.Nombre, "Papeleta Movimientos Interbancarios");
  const QString texto = Simple(Texto_Pdf(r, Carpeta() + "/papeleta.pdf"));
  // Stops here when no text came back, since otherwise each fragment below would fail and hide the
  // real cause.
  ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
  // Each fragment is looked for by itself, so their order on the page is not checked. The day
  // prints without a leading zero (5 de marzo), unlike the book's dates (01 de marzo). fromUtf8 is
  // needed for the degree signs.
  for (const char* t : {"Folio Traspaso : 10", "Movimiento Interbancario", "Fecha 5 de marzo de 2024", "Cuenta Origen",
                        "BANCO DE CHILE", "Cuenta Destino", "BANCO SANTANDER", "1,500.25", "C-77", "PAGO [PROVEEDOR]",
                        "Creado Por:", "JUAN PEREZ", "V°B°"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

TEST_F(InformesTesoreria, ValidaLibroMovimientos) {
  struct Caso {
    bool carteras;
    const char* desde;
    const char* hasta;
    // An empty list means that the parameters must be accepted.
    QStringList mensajes;
  };
  // A blank date gives one message for the pair, while unreadable dates give one each. Equal dates
  // are a valid range of one day.
  const QList<Caso> casos{
      {true, "01/03/2024", "31/03/2024", {}},
      {true, "01/03/2024", "01/03/2024", {}},
      {false, "01/03/2024", "31/03/2024", {"Debe seleccionar Cartera(s)"}},
      {false, "", "31/03/2024", {"Debe seleccionar Cartera(s)", "Debe ingresar fecha desde y fecha hasta"}},
      {true, "xx", "yy", {"No ha ingresado fecha desde valida", "No ha ingresado fecha hasta valida"}},
      {true, "31/03/2024", "01/03/2024", {"Fecha desde no puede ser mayor que fecha hasta"}},
      // The order test runs only when everything else passed.
      {false, "31/03/2024", "01/03/2024", {"Debe seleccionar Cartera(s)"}},
  };
  // Each pass compares only its own messages, so the loop relies on Mensajes giving just those
  // shown since the previous call.
  for (const Caso& c : casos) {
    TParametros_Libro_Movimientos p;
    p.sDesde = c.desde;
    p.sHasta = c.hasta;
    EXPECT_EQ(Valida_Libro_Movimientos(p, c.carteras), c.mensajes.isEmpty()) << c.desde << c.hasta;
    EXPECT_EQ(Mensajes(), c.mensajes) << c.desde << c.hasta;
  }
  // The cases above pass the selection flag by hand, so no portfolio has been stored yet and the
  // first answer must be false.
  EXPECT_FALSE(Carteras_Seleccionadas());
  Selecciona({"CUI"});
  EXPECT_TRUE(Carteras_Seleccionadas());
}

// The observation texts are only labels. What annuls folio 2 is its row in KX_CTR_ANULACION.
TEST_F(InformesTesoreria, LasOpcionesYLosFiltrosDelLibro) {
  Selecciona({"CUI"});
  Movimiento("1", "CUI", F(2024, 3, 15), 10, "VIGENTE");
  Movimiento("2", "CUI", F(2024, 3, 15), 20, "ANULADO", "E");
  Movimiento("3", "CUI", F(2024, 3, 15), 30, "SIN CONFIRMAR");
  Movimiento("4", "RT", F(2024, 3, 15), 40, "OTRA CARTERA");
  Movimiento("5", "CUI", F(2024, 4, 1), 50, "FUERA");
  Ejecuta("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'MOVTES', '2', 'I')");
  // A register row of another transaction code does not annul folio 3.
  Ejecuta("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'LIQTES', '3', 'I')");
  // Folio 4 drops out because RT is not selected, and folio 5 because 1 April is one day past the
  // end of the range.
  TParametros_Libro_Movimientos p = Marzo();
  EXPECT_EQ(Folios(p), (QStringList{"CUI/1", "CUI/3"}));
  p.Opcion = TOpcion_Libro_Movimientos::Nulos;
  EXPECT_EQ(Folios(p), QStringList{"CUI/2"});
  p.Opcion = TOpcion_Libro_Movimientos::Todos;
  EXPECT_EQ(Folios(p), (QStringList{"CUI/1", "CUI/2", "CUI/3"}));
  p.bTipo = true;
  p.sTipo = "E";
  EXPECT_EQ(Folios(p), QStringList{"CUI/2"});
  p.sTipo = "%";
  p.bMotivo = true;
  p.sMotivo = "APO%";
  EXPECT_EQ(Folios(p).size(), 3);
}

TEST_F(InformesTesoreria, ElLibroTotalizaPorCarteraContandoCadaMovimientoUnaVez) {
  Selecciona({"CUI", "RT", "XX"});
  Movimiento("1", "CUI", F(2024, 3, 15), 2000, "DOS CUENTAS");
  // The two accounts add up to the movement's 2000 (1500 + 500). Adding the movement's amount once
  // per account line would give 4000.
  Ejecuta("INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '1', 'BCH', 'CH-CLP', 1500)");
  Ejecuta("INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '1', 'BST', 'ST-CLP', 500)");
  Movimiento("2", "CUI", F(2024, 3, 16), 300, "SEGUNDO DIA");
  Movimiento("3", "RT", F(2024, 3, 15), 100, "RENTA");
  Movimiento("4", "XX", F(2024, 3, 15), 7, "SIN FICHA");
  for (bool consolidado : {false, true}) {
    TParametros_Libro_Movimientos p = Marzo();
    p.bConsolidacion = consolidado;
    TQuery q;
    Abre_Libro_Movimientos(q, p);
    // Folio 1 takes two lines, and folios 2, 3 and 4 take one each although they have no account
    // rows: 2 + 3 = 5.
    EXPECT_EQ(q.RecordCount(), 5);  // one line per account
    TReporte r;
    Define_Libro_Movimientos(r, q, p);
    const QString texto = Simple(Texto_Pdf(r, Carpeta() + "/libro.pdf"));
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
    EXPECT_EQ(texto.count("TOTAL CARTERA"), 3) << texto.toStdString();
    // CUI totals 2000 on the 15th and 300 on the 16th, so 2300 for the portfolio. The same totals
    // are expected with and without consolidation.
    for (const char* t :
         {"LIBRO DE Movimientos VIGENTES", "Realizadas desde el 01 de marzo de 2024 hasta el 31 de marzo de 2024",
          "CARTERA : CUI - CUENTA UNICA", "CARTERA : RT - RENTA", "TOTAL FECHA 2,000.00", "TOTAL FECHA 300.00",
          "TOTAL CARTERA 2,300.00", "TOTAL CARTERA 100.00", "TOTAL CARTERA 7.00"})
      EXPECT_TRUE(texto.contains(QLatin1String(t))) << t << "\n" << texto.toStdString();
    // A portfolio the company does not define: its code, or the consolidated header.
    EXPECT_EQ(texto.contains("CARTERA : CONSOLIDADO"), consolidado);
    // Only the header of XX changes between the passes; CUI and RT keep their own headers in both.
    EXPECT_EQ(texto.contains("CARTERA : XX"), !consolidado);
  }
}

}  // namespace
