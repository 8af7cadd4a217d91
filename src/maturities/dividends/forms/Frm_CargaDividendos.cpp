/*
 * Puts a window on the automatic dividend load, whose reading, saving and tables all belong to
 * Carga. The engine also decides which buttons are enabled; Aplica_Controles copies that state to
 * the widgets after each step and, during a read, before each run of the message loop. A read
 * comes first and fills the rows that the save then writes, and each of the two gets the fields
 * through a fresh call of Parametros. The error and summary reports are filled from the engine's
 * lists when they are opened.
 */
#include "Frm_CargaDividendos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "Archivo_Estructura.h"
#include "Controles_Formulario.h"
#include "Dialogos.h"
#include "Exporta_Datos.h"
#include "Frm_InformeResumenDividendos.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"
#include "Report_Errores.h"

namespace {
const QString kTitulo_Errores = QStringLiteral("ERRORES EN PROCESO CARGA AUTOMATICA DE DIVIDENDOS");

}  // namespace

TFrmCargaDividendos::TFrmCargaDividendos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCargaDividendos"));
  setWindowTitle(kCaption_Carga_Dividendos);
  resize(486, 278);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);

  FilenameEdit1 = new QLineEdit(this);
  FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
  BtnArchivo = new QToolButton(this);
  BtnArchivo->setObjectName(QStringLiteral("BtnArchivo"));
  BtnArchivo->setText(QStringLiteral("..."));
  g->addWidget(new QLabel(QStringLiteral("Archivo :"), this), 0, 0);
  g->addWidget(FilenameEdit1, 0, 1);
  g->addWidget(BtnArchivo, 0, 2);

  RG_CargaPor = new QGroupBox(QStringLiteral("Carga Por :"), this);
  RG_CargaPor->setObjectName(QStringLiteral("RG_CargaPor"));
  auto* items = new QHBoxLayout(RG_CargaPor);
  Grupo_CargaPor = new QButtonGroup(RG_CargaPor);
  // Object names are given apart from the texts because "Codigo Externo" and "Folio - Item"
  // contain spaces and would not make good identifiers.
  const struct {
    TCarga_Por carga;
    const char *nombre, *texto;
  } opciones[] = {{TCarga_Por::Nemotecnico, "RG_CargaPor_Nemotecnico", "Nemotecnico"},
                  {TCarga_Por::Codigo_Externo, "RG_CargaPor_Codigo_Externo", "Codigo Externo"},
                  {TCarga_Por::Folio_Item, "RG_CargaPor_Folio_Item", "Folio - Item"}};
  for (const auto& o : opciones) {
    auto* r = new QRadioButton(QLatin1String(o.texto), RG_CargaPor);
    r->setObjectName(QLatin1String(o.nombre));
    // The id is used in two ways later: Parametros casts it back to TCarga_Por, and
    // BTN_ImprimirClick uses it as an array index. The enum's values must therefore stay 0, 1 and
    // 2 in that order.
    Grupo_CargaPor->addButton(r, int(o.carga));
    items->addWidget(r);
  }
  Grupo_CargaPor->button(int(TCarga_Por::Nemotecnico))->setChecked(true);
  g->addWidget(RG_CargaPor, 1, 0, 1, 3);

  Chk_SoloStock = new QCheckBox(QStringLiteral("Solo con Stock"), this);
  Chk_SoloStock->setObjectName(QStringLiteral("Chk_SoloStock"));
  Chk_SoloStock->setToolTip(QStringLiteral("Chequea registros contra stock, evita cargar dividendos ya vendidos"));
  Chk_RegExistentes = new QCheckBox(QStringLiteral("Chequea Reg. Ya Pagados"), this);
  Chk_RegExistentes->setObjectName(QStringLiteral("Chk_RegExistentes"));
  g->addWidget(Chk_SoloStock, 2, 0);
  g->addWidget(Chk_RegExistentes, 2, 1);

  Lbl_Reg = new QLabel(QStringLiteral("Registro : "), this);
  Lbl_Reg->setObjectName(QStringLiteral("Lbl_Reg"));
  raiz->addWidget(Lbl_Reg);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  Btn_Leer = Boton(this, QStringLiteral("Btn_Leer"), QStringLiteral("Leer"));
  Btn_Cancelar = Boton(this, QStringLiteral("Btn_Cancelar"), QStringLiteral("&Cancelar"));
  BTN_Grabar = Boton(this, QStringLiteral("BTN_Grabar"), QStringLiteral("Grabar"));
  BTN_Imprimir = Boton(this, QStringLiteral("BTN_Imprimir"), QStringLiteral("&Errores"));
  Btn_ImpResumen = Boton(this, QStringLiteral("Btn_ImpResumen"), QStringLiteral("&Resumen"));
  BtnTXT = Boton(this, QStringLiteral("BtnTXT"), QStringLiteral("&Estructura"));
  BtnTXT->setToolTip(QStringLiteral("Estructura de Archivo"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {Btn_Leer, Btn_Cancelar, BTN_Grabar, BTN_Imprimir, Btn_ImpResumen, BtnTXT, BTN_Salir})
    botones->addWidget(b);
  // A new engine allows only the file field and "Leer", so the buttons for cancelling, saving and
  // reporting start disabled.
  Aplica_Controles();

  // Only the text is set, without running the message loop, so this may be called at any moment,
  // even with a transaction open. The label is repainted at the next turn of the loop.
  Carga.Muestra_Registro = [this](const QString& s) { Lbl_Reg->setText(s); };
  // Only the read runs the message loop, between lines, so that "&Cancelar" can act; the
  // buttons follow the read's state first.
  Carga.Procesa_Eventos = [this] {
    // A click is accepted or ignored by the state its button has when the event is handled. If the
    // states were copied after the events, a click could still start something the engine had
    // already turned off.
    Aplica_Controles();
    QApplication::processEvents();
  };
  connect(BtnArchivo, &QToolButton::clicked, this, [this] { Elige_Archivo(); });
  connect(Btn_Leer, &QPushButton::clicked, this, [this] { Btn_LeerClick(); });
  // This click arrives while Leer is still running, from inside its message loop. It only sets a
  // flag, so the read stops by itself and returns its result in the normal way.
  connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Carga.Cancela(); });
  connect(BTN_Grabar, &QPushButton::clicked, this, [this] { BTN_GrabarClick(); });
  connect(BTN_Imprimir, &QPushButton::clicked, this, [this] { BTN_ImprimirClick(); });
  connect(Btn_ImpResumen, &QPushButton::clicked, this, [this] { Btn_ImpResumenClick(); });
  connect(BtnTXT, &QPushButton::clicked, this, [this] { BtnTXTClick(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
}

void TFrmCargaDividendos::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Inicia empties both tables, so it must not run when the window system merely shows the window
  // again, as after minimizing. A show made by the program does start afresh.
  if (evento->spontaneous()) return;
  Chk_RegExistentes->setChecked(Carga.Inicia());
  Aplica_Controles();
}

void TFrmCargaDividendos::Aplica_Controles() {
  const TControles_Carga_Dividendos& c = Carga.Controles();
  FilenameEdit1->setEnabled(c.FilenameEdit1);
  // The file button has no state of its own and follows the field it fills.
  BtnArchivo->setEnabled(c.FilenameEdit1);
  Btn_Leer->setEnabled(c.Btn_Leer);
  Btn_Cancelar->setEnabled(c.Btn_Cancelar);
  BTN_Imprimir->setEnabled(c.BTN_Imprimir);
  BTN_Grabar->setEnabled(c.BTN_Grabar);
  Btn_ImpResumen->setEnabled(c.Btn_ImpResumen);
  // Changing the layout or the checks in the middle of a read would mix two readings.
  const bool bLibre = !c.Btn_Cancelar;
  RG_CargaPor->setEnabled(bLibre);
  Chk_SoloStock->setEnabled(bLibre);
  Chk_RegExistentes->setEnabled(bLibre);
  BtnTXT->setEnabled(bLibre);
  BTN_Salir->setEnabled(bLibre);
}

TParametros_Carga_Dividendos TFrmCargaDividendos::Parametros() const {
  TParametros_Carga_Dividendos p;
  p.sArchivo = FilenameEdit1->text();
  // One option is checked in the constructor and an exclusive group cannot be cleared by a click,
  // so checkedId is one of the three ids and never -1.
  p.carga = TCarga_Por(Grupo_CargaPor->checkedId());
  p.bSolo_Stock = Chk_SoloStock->isChecked();
  p.bReg_Existentes = Chk_RegExistentes->isChecked();
  // The setting is asked for on each call, so a separator changed between two reads counts for the
  // second. Only its first character is used: "||" gives '|', and an empty setting gives ';'.
  const QString sSeparador = Lee_Configuracion_Exporta().sSeparador;
  p.cSeparador = sSeparador.isEmpty() ? QLatin1Char(';') : sSeparador.at(0);
  return p;
}

void TFrmCargaDividendos::Elige_Archivo() {
  const QString s =
      Dialogos().Elegir_Archivo_Abrir(QStringLiteral("Archivo"), QString(), QStringLiteral("Todos los archivos|*.*"));
  // An empty name means that nothing was chosen, and the field keeps what it had.
  if (!s.isEmpty()) FilenameEdit1->setText(s);
}

void TFrmCargaDividendos::Btn_LeerClick() {
  const TResultado_Carga_Dividendos r = Carga.Leer(Parametros());
  // The states are copied before the focus is set, since a field still disabled could not take it.
  Aplica_Controles();
  if (r == TResultado_Carga_Dividendos::Rechazado) {
    // Foco is only tested for being empty; whatever name it holds, the focus goes to the file
    // field.
    if (!Carga.Foco().isEmpty()) FilenameEdit1->setFocus();
    return;
  }
  // The error list opens by itself only after a complete read. After a cancelled or interrupted
  // one it waits for the "&Errores" button.
  if (r == TResultado_Carga_Dividendos::Leido && !Carga.Errores().isEmpty()) BTN_ImprimirClick();
}

void TFrmCargaDividendos::BTN_GrabarClick() {
  // The fields are taken again and not kept from the read, so the save gets the check boxes as
  // they stand now.
  const TResultado_Carga_Dividendos r = Carga.Grabar(Parametros());
  Aplica_Controles();
  // A save may finish and still leave lines in the error list, so success alone does not mean that
  // every line was paid. After a failed save the engine has already shown its box.
  if (r == TResultado_Carga_Dividendos::Grabado && !Carga.Errores().isEmpty()) BTN_ImprimirClick();
}

void TFrmCargaDividendos::BTN_ImprimirClick() {
  TFrmReport_Errores lista(this);
  // The rows go straight into the report's own table, which is new with each report and needs no
  // emptying.
  TTablaMemoria& t = lista.T_Paradox;
  for (const TFila_Error_Dividendo& e : Carga.Errores()) {
    t.Append();
    t.FieldByName(QStringLiteral("Error")).AsString(e.Error);
    t.FieldByName(QStringLiteral("Nemotecnico")).AsString(e.Nemotecnico);
    t.FieldByName(QStringLiteral("Emisor")).AsString(e.Emisor);
    t.FieldByName(QStringLiteral("Instrumento")).AsString(e.Instrumento);
    t.FieldByName(QStringLiteral("Serie")).AsString(e.Serie);
    t.FieldByName(QStringLiteral("Modulo")).AsString(e.Modulo);
    t.FieldByName(QStringLiteral("Modulo_Error")).AsString(e.Modulo_Error);
  }
  // Appending leaves the cursor on the last row, so it goes back to the first before the report is
  // shown.
  t.First();
  // Indexed by the id of the "Carga Por" option, to head the reference column with what the lines
  // were matched by. A fourth option would need its own entry here, or the index would run past
  // the end.
  static const QString kReferencia[] = {QStringLiteral("Nemotécnico"), QStringLiteral("Codigo Externo"),
                                        QStringLiteral("Folio OMD")};
  lista.frxReport1.Asigna_Texto(QStringLiteral("QRLabel3"), kReferencia[Grupo_CargaPor->checkedId()]);
  lista.Muestra(kTitulo_Errores, this);
}

void TFrmCargaDividendos::Btn_ImpResumenClick() {
  TFrmInformeResumenDividendos resumen(this);
  // The counts go beside the rows because the number of lines read cannot be worked out from a
  // table that holds only payments.
  resumen.Muestra(Carga.Dividendos(), Carga.Reg_Leidos(), Carga.Reg_Cargados(), this);
}

void TFrmCargaDividendos::BtnTXTClick() {
  // The file name and the sample lines come from one reading of the fields, so they describe the
  // same layout, with the separator a read started now would use.
  const TParametros_Carga_Dividendos p = Parametros();
  Genera_Archivo_Estructura({kCaption_Carga_Dividendos,
                             QStringLiteral("Estructura Carga Dividendos"),
                             Nombre_Estructura_Dividendos(p.carga),
                             {},
                             Lineas_Estructura_Dividendos(p.carga, p.cSeparador)});
}

// The name given here is the text by which the screen is asked for, so changing it means changing
// whatever opens the screen.
void Registra_Pantalla_Carga_Dividendos() {
  Registra_Pantalla_De<TFrmCargaDividendos>(QStringLiteral("FrmCargaDividendos"));
}
