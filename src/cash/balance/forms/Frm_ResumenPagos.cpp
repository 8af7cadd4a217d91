/*
 * Shows the six amounts of one request in read-only number fields of a modal dialog. The
 * constructor builds the fields with one shared picture, and the amounts are written when the
 * dialog is shown. The request is held by reference, so it must outlive the dialog, as it does in
 * the registered handler.
 */
#include "Frm_ResumenPagos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Formulario.h"
#include "Controles_Tesoreria.h"

TFrmResumenPagos::TFrmResumenPagos(const TPedido_Resumen_Pagos& pedido, QWidget* parent)
    : QDialog(parent), p_(pedido), mascara_(Mascara_Resumen_Pagos()) {
  setObjectName(QStringLiteral("FrmResumenPagos"));
  setWindowTitle(QStringLiteral("Resumen de Pagos "));
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  static const char* const etiquetas[] = {
      "Cuentas por Cobrar :",
      "Cuentas por Pagar :",
      "Cuentas por Cobrar Liquidadas  :",
      "Cuentas por Pagar Liquidadas   :",
      "Cuentas por Cobrar Pendientes :",
      "Cuentas por Pagar Pendientes :",
  };
  // Label, column name and amount are matched by index alone, so a change of order must be made in
  // all three: index 0 is the receivables, index 5 the pending payables.
  for (size_t i = 0; i < Campos.size(); ++i) {
    Campos[i] = Campo_Numero(this, QStringLiteral("Edit_") + Columnas_Resumen_Pagos()[i], mascara_);
    Campos[i]->setReadOnly(true);
    Campos[i]->setAlignment(Qt::AlignRight);
    campos->addRow(QString::fromUtf8(etiquetas[i]), Campos[i]);
  }
  Btn_Aceptar = Fila_Aceptar(this, raiz);
  connect(Btn_Aceptar, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmResumenPagos::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  for (size_t i = 0; i < Campos.size(); ++i) Campos[i]->Muestra(p_.Montos[i]);
}

void Registra_Resumen_Pagos() {
  Registra_Formulario<TPedido_Resumen_Pagos>([](TPedido_Resumen_Pagos& p) {
    TFrmResumenPagos dialogo(p);
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
}
