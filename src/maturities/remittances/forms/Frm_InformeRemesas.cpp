/*
 * Builds the two remittance report screens, one remittance in detail and a period in summary, and
 * turns each report into a workbook. Both button handlers take the same path: check the input, let
 * Libro run the report into the screen's memory table and Qry_Grupo, export that query, then list
 * the dividends left without a peso amount. The detailed screen first needs a remittance from the
 * search, which it keeps in Remesa_Informe. Each screen works on a local table named after its own
 * address, and gives it up in its destructor.
 */
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "Datos_Exporta.h"
#include "Error_Base_Datos.h"
#include "Frm_InformeRemesasDet.h"
#include "Frm_InformeRemesasRes.h"
#include "Genera_Archivos.h"
#include "Genera_Excel.h"
#include "Informes_Remesas.h"
#include "Mensajes.h"

// Outlives the screen, while edFolio starts empty on each new one. Btn_ResumenClick therefore
// tests edFolio before it reads this value, so a new screen does not report a remittance chosen
// earlier that it is not showing.
TRemesa Remesa_Informe;

namespace {

// The parent is looked up at the click, not here, because the constructors call this before the
// screen can have been placed in an MDI subwindow. With such a frame the frame itself is closed;
// otherwise the screen is.
void Conecta_Salir(QWidget* w, QPushButton* salir) {
  QObject::connect(salir, &QPushButton::clicked, w, [w] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
      marco->close();
    else
      w->close();
  });
}

// The workbook of a grouped result; a failure of the query or the file is shown.
QString Libro(const std::function<void()>& consulta, const TQuery& q, const std::vector<TDefCampo>& columnas,
              const QString& sTitulo) {
  // The query must run before TDatos_Consulta wraps q, since the rows exported are those that
  // consulta leaves in q. Callers therefore pass as q the same query their lambda fills. Either
  // known failure is shown and ends in an empty path; other exceptions go on to the caller.
  try {
    consulta();
    const QString s = Genera_Excel_Query(TDatos_Consulta(q, columnas), sTitulo, false);
    return s;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  } catch (const EErrorExporta& e) {
    Mensaje_Opciones(QString::fromUtf8(e.what()), sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
  }
  return {};
}

// The dividends a report could not convert into pesos, in one box after the workbook.
void Avisa_Sin_Conversion(const QStringList& sin_conversion, const QString& sCaption) {
  if (sin_conversion.isEmpty()) return;
  Mensaje_Opciones(QStringLiteral("No se pudieron convertir a pesos estos dividendos; quedan sin monto en pesos:\n") +
                       sin_conversion.join(QLatin1Char('\n')),
                   sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

}  // namespace

// ---- Detailed report ----

TFrm_InformeRemesasDet::TFrm_InformeRemesasDet(QWidget* parent)
    : QWidget(parent), Qry_Grupo(TdmBaseDatos::Nombre_Conexion_Local()) {
  setObjectName(QStringLiteral("Frm_InformeRemesasDet"));
  setWindowTitle(QStringLiteral("Informe Remesas Detallado"));
  resize(351, 192);
  T_Detalle.setObjectName(QStringLiteral("T_Detalle"));
  // The address in hexadecimal keeps two open screens apart: an object at 0x1f40 uses
  // T_Detalle_1f40.
  sTabla_ = QStringLiteral("T_Detalle_%1").arg(quintptr(this), 0, 16);
  auto* raiz = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  raiz->addLayout(fila);
  fila->addWidget(new QLabel(QStringLiteral("Folio Remesa :"), this));
  edFolio = new QLineEdit(this);
  edFolio->setObjectName(QStringLiteral("edFolio"));
  edFolio->setReadOnly(true);
  fila->addWidget(edFolio);
  BTN_Buscar_Remesa = new QToolButton(this);
  BTN_Buscar_Remesa->setObjectName(QStringLiteral("BTN_Buscar_Remesa"));
  BTN_Buscar_Remesa->setText(QStringLiteral("..."));
  BTN_Buscar_Remesa->setToolTip(QStringLiteral("Ver Carga de Remesas"));
  fila->addWidget(BTN_Buscar_Remesa);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  Btn_Resumen = Boton(this, QStringLiteral("Btn_Resumen"), QStringLiteral("&Informe"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  botones->addStretch();
  botones->addWidget(Btn_Resumen);
  botones->addWidget(BTN_Salir);
  connect(BTN_Buscar_Remesa, &QToolButton::clicked, this, [this] { BTN_Buscar_RemesaClick(); });
  connect(Btn_Resumen, &QPushButton::clicked, this, [this] { Btn_ResumenClick(); });
  Conecta_Salir(this, BTN_Salir);
}

TFrm_InformeRemesasDet::~TFrm_InformeRemesasDet() {
  // Closed before its table is withdrawn, because the query reads from that table and the member
  // itself is destroyed only after this body. The test on dmBaseDatos covers a screen destroyed
  // when the data module is already gone.
  Qry_Grupo.Close();
  if (dmBaseDatos) dmBaseDatos->Retira_Tabla_Local(sTabla_);
}

void TFrm_InformeRemesasDet::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Spontaneous events come from the window system, such as a restore after minimising; the table
  // definition and the open search list are left as they are then.
  if (evento->spontaneous()) return;
  Define_Detalle_Remesa(T_Detalle);
  Abre_Remesas(Qry_Remesas);
}

void TFrm_InformeRemesasDet::closeEvent(QCloseEvent* evento) {
  Qry_Remesas.Close();
  QWidget::closeEvent(evento);
}

void TFrm_InformeRemesasDet::BTN_Buscar_RemesaClick() {
  // Read again: an annulment made since shows in the state.
  Abre_Remesas(Qry_Remesas);
  TRemesa r;
  // When nothing is chosen, the earlier remittance and its folio both stay. The two are changed
  // together so that the folio on view is the one reported.
  if (!Busca_Remesa(Qry_Remesas, r)) return;
  Remesa_Informe = r;
  edFolio->setText(r.sFolio);
}

QString TFrm_InformeRemesasDet::Btn_ResumenClick() {
  if (edFolio->text().trimmed().isEmpty()) return {};
  // Covers a call made before the screen was shown, as showEvent is what normally defines the
  // fields.
  if (T_Detalle.FieldCount() == 0) Define_Detalle_Remesa(T_Detalle);
  const TRemesa r = Remesa_Informe;
  QStringList sin_conversion;
  const QString s = Libro([&] { Informe_Detalle_Remesa(r, T_Detalle, sTabla_, Qry_Grupo, &sin_conversion); }, Qry_Grupo,
                          Columnas_Detalle_Remesa(), Titulo_Detalle_Remesa(r));
  // Does not depend on the path: dividends collected before a failed export are still listed.
  Avisa_Sin_Conversion(sin_conversion, windowTitle());
  return s;
}

// ---- Period summary ----

TFrm_InformeRemesasRes::TFrm_InformeRemesasRes(QWidget* parent)
    : QWidget(parent), Qry_Grupo(TdmBaseDatos::Nombre_Conexion_Local()) {
  setObjectName(QStringLiteral("Frm_InformeRemesasRes"));
  setWindowTitle(QStringLiteral("Informe Remesas Resumido"));
  resize(351, 192);
  T_Resumen.setObjectName(QStringLiteral("T_Resumen"));
  // Defined once here, as this screen has no showEvent to do it.
  Define_Resumen_Periodo(T_Resumen);
  sTabla_ = QStringLiteral("T_Resumen_%1").arg(quintptr(this), 0, 16);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Edfecha_Desde = new QLineEdit(this);
  Edfecha_Desde->setObjectName(QStringLiteral("Edfecha_Desde"));
  // The mask fixes only the places of the digits: 45/13/2024 fits it, and an untouched field reads
  // as "//". Whether the text is a date is left to Verifica_Fechas_Periodo.
  Edfecha_Desde->setInputMask(QStringLiteral("99/99/9999"));
  Edfecha_Hasta = new QLineEdit(this);
  Edfecha_Hasta->setObjectName(QStringLiteral("Edfecha_Hasta"));
  Edfecha_Hasta->setInputMask(QStringLiteral("99/99/9999"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Desde:"), this), 0, 0);
  g->addWidget(Edfecha_Desde, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Hasta:"), this), 1, 0);
  g->addWidget(Edfecha_Hasta, 1, 1);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  Btn_Resumen = Boton(this, QStringLiteral("Btn_Resumen"), QStringLiteral("&Informe"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  botones->addStretch();
  botones->addWidget(Btn_Resumen);
  botones->addWidget(BTN_Salir);
  connect(Btn_Resumen, &QPushButton::clicked, this, [this] { Btn_ResumenClick(); });
  Conecta_Salir(this, BTN_Salir);
}

TFrm_InformeRemesasRes::~TFrm_InformeRemesasRes() {
  // Same order as in the detailed screen: the query lets go of the table before the table is
  // withdrawn.
  Qry_Grupo.Close();
  if (dmBaseDatos) dmBaseDatos->Retira_Tabla_Local(sTabla_);
}

QString TFrm_InformeRemesasRes::Btn_ResumenClick() {
  TFecha dDesde, dHasta;
  // Fills both dates when it accepts them; a refusal leaves before any query runs, with an empty
  // path.
  if (!Verifica_Fechas_Periodo(Edfecha_Desde->text(), Edfecha_Hasta->text(), windowTitle(), dDesde, dHasta)) return {};
  QStringList sin_conversion;
  const QString s =
      Libro([&] { Informe_Resumen_Periodo(dDesde, dHasta, T_Resumen, sTabla_, Qry_Grupo, &sin_conversion); }, Qry_Grupo,
            Columnas_Resumen_Periodo(), Titulo_Resumen_Periodo(dDesde, dHasta));
  Avisa_Sin_Conversion(sin_conversion, windowTitle());
  return s;
}
