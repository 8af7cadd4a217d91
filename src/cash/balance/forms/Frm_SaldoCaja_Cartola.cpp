// The bank statements of the cash-balance screen.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include "Cartola_Saldo_Caja.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"
#include "Frm_Calendario.h"
#include "Frm_InformeCartolaDetalle.h"
#include "Frm_SaldoCaja.h"

namespace {

// Holds the wait cursor for one block. Qt stacks override cursors, so each one set needs exactly
// one restore; the destructor gives it on early returns and exceptions too. A copy would restore
// twice, hence the deleted copy operations.
class TCursor_Espera {
 public:
  TCursor_Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursor_Espera() { QApplication::restoreOverrideCursor(); }
  TCursor_Espera(const TCursor_Espera&) = delete;
  TCursor_Espera& operator=(const TCursor_Espera&) = delete;
};

// Fallida means that no preview was shown; the handlers then carry out a close that was put off
// meanwhile.
enum class TFin_Cartola { Mostrada, Fallida };

// The openings when they are not up to date, then the statement's preview.
TFin_Cartola Muestra_Cartola(TFrmSaldoCaja& f, const TParametros_Saldo_Caja& p, const TOpciones_Cartola& o) {
  // Declared outside the block below because it is needed after it: the data is prepared under the
  // wait cursor, and the preview opens once the former cursor is back.
  TFrmInformeCartolaDetalle informe(&f);
  {
    TCursor_Espera cursor;
    // Openings already built for the same dates and portfolios are used again; the form clears
    // this flag when either changes.
    if (!f.Proceso.bCartola_Generada) {
      const bool generada = f.Proceso.Genera_Aperturas_Cartola(p);
      // Lines that could not be converted are in the error list.
      if (!f.Proceso.Errores().isEmpty()) f.BTN_Errores->setEnabled(true);
      if (!generada) return TFin_Cartola::Fallida;
    }
    try {
      informe.Prepara(p, o, f.Ed_Fecha_Saldo->currentText());
    } catch (const EErrorBaseDatos& e) {
      Muestra_Error_SQL(e);
      return TFin_Cartola::Fallida;
    }
  }
  informe.Muestra(f.Ed_Fecha_Desde->currentText(), f.Ed_Fecha_Saldo->currentText(), &f);
  return TFin_Cartola::Mostrada;
}

TOpciones_Cartola Opciones(const TFrmSaldoCaja& f) {
  TOpciones_Cartola o;
  o.bDetallado = f.RG_Opciones_Detallado->isChecked();
  o.bNo_Agrupa = f.Chk_Agrupa->isChecked();
  return o;
}

}  // namespace

void TFrmSaldoCaja::CatolaDetallada1Click() {
  if (Proceso.En_Proceso()) return;
  const TParametros_Saldo_Caja p = Parametros();
  if (!Proceso.Verifica_Cartola(p)) {
    Enfoca(Proceso.Foco());
    return;
  }
  // The grid's current account; none without a current row.
  const int fila = Grid_Detalle->currentIndex().row();
  // An invalid index has row -1. With 3 rows, 0 to 2 pass and -1 or 3 ends the call without a
  // statement.
  if (fila < 0 || fila >= Qry_Saldo.RecordCount()) return;
  TOpciones_Cartola o = Opciones(*this);
  o.bUna_Cuenta = true;
  o.sBanco = Qry_Saldo.Valor(fila, Qry_Saldo.Indice_Campo(QStringLiteral("BANCO"))).toString();
  o.sCta_Cte = Qry_Saldo.Valor(fila, Qry_Saldo.Indice_Campo(QStringLiteral("CTA_CTE"))).toString();
  if (Muestra_Cartola(*this, p, o) == TFin_Cartola::Fallida && cerrar_) QTimer::singleShot(0, this, &QWidget::close);
}

// Makes the same checks as the statement of one account but needs no current row: the options go
// on without a bank or account, which asks for every account.
void TFrmSaldoCaja::CatolaDetallada2Click() {
  if (Proceso.En_Proceso()) return;
  const TParametros_Saldo_Caja p = Parametros();
  if (!Proceso.Verifica_Cartola(p)) {
    Enfoca(Proceso.Foco());
    return;
  }
  if (Muestra_Cartola(*this, p, Opciones(*this)) == TFin_Cartola::Fallida && cerrar_)
    QTimer::singleShot(0, this, &QWidget::close);
}
