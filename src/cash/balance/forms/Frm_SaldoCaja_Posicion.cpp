// The payment summary and the total position of the cash-balance screen.
#include <QApplication>
#include <QTableView>
#include <optional>

#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"
#include "Frm_InformePosicionTotal.h"
#include "Frm_SaldoCaja.h"

namespace {
// The wait cursor while the position is read; the previous one back on every way out.
struct TCursor_Espera {
  TCursor_Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursor_Espera() { QApplication::restoreOverrideCursor(); }
  TCursor_Espera(const TCursor_Espera&) = delete;
  TCursor_Espera& operator=(const TCursor_Espera&) = delete;
};
}  // namespace

void TFrmSaldoCaja::ReumendePagos1Click() {
  TPedido_Resumen_Pagos pedido;
  const QModelIndex actual = Grid_Detalle->currentIndex();
  const int fila = actual.isValid() ? actual.row() : 0;
  if (fila < Qry_Saldo.RecordCount())
    for (size_t i = 0; i < pedido.Montos.size(); ++i) {
      const int c = Qry_Saldo.Indice_Campo(Columnas_Resumen_Pagos()[i]);
      if (c >= 0) pedido.Montos[i] = Qry_Saldo.Valor(fila, c).toDouble();
    }
  Dialogos().Ejecutar_Formulario(pedido);
}

void TFrmSaldoCaja::Btn_PosicionClick() {
  Posicion.Elige_Clasificaciones();
  std::optional<EErrorBaseDatos> error;
  {
    TCursor_Espera espera;
    try {
      Posicion.Calcula(Fecha_De(Ed_Fecha_Saldo));
    } catch (const EErrorBaseDatos& e) {
      error = e;
    }
  }
  if (error) {
    Muestra_Error_SQL(*error);
    return;
  }
  TFrmInformePosicionTotal informe(this);
  informe.Muestra(Posicion, this);
}
