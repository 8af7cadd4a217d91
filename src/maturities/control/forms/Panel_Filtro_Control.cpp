/*
 * Builds and runs the filter panel shared by the control screens, plus the layout that puts it
 * above a report button and an exit button. The constructor lays out the fields and wires the
 * lookups and boxes. A screen then calls Activa to load the instruments, takes a TFiltro_Control
 * from Filtro, passes it through Valida, which may change it, and reads the tolerance with
 * Lee_Tolerancia. That one structure carries the data in both directions: Filtro copies the
 * widgets into it and Muestra copies it back.
 */
#include "Panel_Filtro_Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Filtro.h"
#include "Controles_Formulario.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Ayuda_Tipo_Empresas.h"
#include "Frm_Calendario.h"
#include "Listas_Seleccion.h"
#include "Mensajes.h"

namespace {

// Inside an MDI area the parent of the screen is its QMdiSubWindow. The frame has to be closed in
// that case, because closing only the inner widget would leave an empty frame behind; a screen
// shown on its own closes itself.
void Cierra(QWidget* w) {
  if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    marco->close();
  else
    w->close();
}
}  // namespace

// The button pointers are output references: both are assigned here, so they may be uninitialised
// on entry but must not be used before this call. Only the exit button is connected; the caller
// has to connect the report button itself.
void Arma_Pantalla_Control(QWidget* w, TPanel_Filtro_Control* panel, QPushButton*& informe, const QString& sInforme,
                           QPushButton*& salir, QWidget* extra) {
  auto* raiz = new QVBoxLayout(w);
  raiz->addWidget(panel);
  if (extra) raiz->addWidget(extra);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  informe = Boton(w, QStringLiteral("BTN_Informe"), sInforme);
  salir = Boton(w, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  botones->addWidget(informe);
  botones->addWidget(salir);
  // Passing w as the context object ends the connection together with the screen, so the lambda
  // cannot run with a dangling pointer.
  QObject::connect(salir, &QPushButton::clicked, w, [w] { Cierra(w); });
}

TPanel_Filtro_Control::TPanel_Filtro_Control(const QString& sTipo_Instrumentos, bool bPorcentaje, QWidget* parent)
    : QWidget(parent), sTipo_Instrumentos_(sTipo_Instrumentos) {
  setObjectName(QStringLiteral("Panel_Filtro"));
  auto* g = new QGridLayout(this);
  Edfecha_Desde = new TEditFecha(this);
  Edfecha_Desde->setObjectName(QStringLiteral("Edfecha_Desde"));
  Edfecha_Hasta = new TEditFecha(this);
  Edfecha_Hasta->setObjectName(QStringLiteral("Edfecha_Hasta"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Desde:"), this), 0, 0);
  g->addWidget(Edfecha_Desde, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Hasta:"), this), 0, 2);
  g->addWidget(Edfecha_Hasta, 0, 3);

  auto* emisor = Combo_Busqueda(this, QStringLiteral("edEmisor"), 10);
  Mayusculas(emisor);
  edEmisor = emisor;
  edEmisorCHK = Casilla(this, QStringLiteral("edEmisorCHK"), QStringLiteral("Emisor"));
  g->addWidget(edEmisorCHK, 1, 0);
  g->addWidget(edEmisor, 1, 1);

  // The list is prepared before the combo is built on it, and both the combo and the check on
  // leaving the field use this same member. It therefore has to live as long as they do.
  Prepara_Lista_Instrumentos(Lista_Instrumentos);
  edInstrumento = Combo_Lista(this, QStringLiteral("edInstrumento"), Lista_Instrumentos, 10);
  Mayusculas(edInstrumento);
  edInstrumentoCHK = Casilla(this, QStringLiteral("edInstrumentoCHK"), QStringLiteral("Instrumento"));
  g->addWidget(edInstrumentoCHK, 2, 0);
  g->addWidget(edInstrumento, 2, 1);

  edSerie = new QLineEdit(this);
  edSerie->setObjectName(QStringLiteral("edSerie"));
  edSerie->setMaxLength(10);
  Mayusculas_Al_Escribir(edSerie);
  edSerieCHK = Casilla(this, QStringLiteral("edSerieCHK"), QStringLiteral("Serie"));
  g->addWidget(edSerieCHK, 3, 0);
  g->addWidget(edSerie, 3, 1);

  auto* nemotecnico = Combo_Busqueda(this, QStringLiteral("edNemotecnico"), 30);
  Mayusculas(nemotecnico);
  edNemotecnico = nemotecnico;
  edNemotecnicoCHK = Casilla(this, QStringLiteral("edNemotecnicoCHK"), QStringLiteral("Nemotécnico"));
  g->addWidget(edNemotecnicoCHK, 4, 0);
  g->addWidget(edNemotecnico, 4, 1);

  // Without the percentage ed_Porcentaje stays null, which is why Filtro, Lee_Tolerancia and
  // Muestra test the pointer before using it.
  if (bPorcentaje) {
    // At most ten characters: five integer digits, the mark and four decimals.
    ed_Porcentaje = new TCampo_Numero(QStringLiteral("#####.####"), this);
    ed_Porcentaje->setObjectName(QStringLiteral("ed_Porcentaje"));
    ed_Porcentaje->setMaxLength(10);
    ed_Porcentaje->Fija_Monto(false);
    auto* etiqueta = new QLabel(QStringLiteral("Porcentaje Tolerancia :"), this);
    etiqueta->setBuddy(ed_Porcentaje);
    g->addWidget(etiqueta, 5, 0);
    g->addWidget(ed_Porcentaje, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), this), 5, 2);
  }

  // The start date is read when the search opens, not when the panel is built, so the issuer
  // lookup follows the date currently entered. The lambda reports whether something was chosen,
  // and the text travels through s.
  Busca_Al_Desplegar(
      emisor,
      [this](QString& s) {
        bool bElegido = false;
        Ayuda_Empresas_Tipo(s, QStringLiteral("EMI"), bElegido, Fecha_De(Edfecha_Desde));
        return bElegido;
      },
      nullptr, true);
  Busca_Al_Desplegar(
      nemotecnico,
      [](QString& s) {
        bool bElegido = false;
        Ayuda_Nemotecnico(s, bElegido);
        return bElegido;
      },
      nullptr, true);
  // Ticked or unticked, the field then reads "SELECCION".
  connect(edEmisorCHK, &QCheckBox::clicked, this, [this](bool m) {
    if (m) Selecciona_Emisores_Control();
    edEmisor->setEditText(TFiltro_Control::kSeleccion);
  });
  // Both selection boxes listen to clicked, which Qt emits for a user's action but not for
  // setChecked. Muestra can therefore restore the ticks without opening the selection again;
  // toggled would break that.
  connect(edInstrumentoCHK, &QCheckBox::clicked, this, [this](bool m) {
    if (m) Selecciona_Instrumentos_Control(sTipo_Instrumentos_);
    edInstrumento->setEditText(TFiltro_Control::kSeleccion);
  });
  Marca_Al_Escribir(edSerie, edSerieCHK);
  Marca_Al_Escribir(edNemotecnico->lineEdit(), edNemotecnicoCHK);
  // The connection handle is kept because the destructor has to cut this check by hand: its lambda
  // uses Lista_Instrumentos, a member destroyed before the child widgets.
  verifica_instrumento_ = Verifica_Al_Salir(
      edInstrumento, [this](QString& s) { return Verifica_Instrumento_Control(Lista_Instrumentos, s); });
}

TPanel_Filtro_Control::~TPanel_Filtro_Control() {
  // The list goes before the child widgets: a field that loses the focus then checks nothing.
  disconnect(verifica_instrumento_);
}

// Reloads the list without losing what the user typed. The text is saved first, since setting
// index -1 clears the edit line of an editable combo, and it is put back last, so it survives even
// when the reloaded list does not contain it.
void TPanel_Filtro_Control::Activa() {
  const QString s = edInstrumento->currentText();
  Prepara_Lista_Instrumentos(Lista_Instrumentos);
  edInstrumento->setCurrentIndex(-1);
  edInstrumento->setEditText(s);
}

// Takes a snapshot without checking anything. Texts are copied even when their box is unticked,
// and sPorcentaje keeps its default on a panel without the tolerance field.
TFiltro_Control TPanel_Filtro_Control::Filtro() const {
  TFiltro_Control f;
  f.sFecha_Desde = Edfecha_Desde->currentText();
  f.sFecha_Hasta = Edfecha_Hasta->currentText();
  f.bEmisor = edEmisorCHK->isChecked();
  f.sEmisor = edEmisor->currentText();
  f.bInstrumento = edInstrumentoCHK->isChecked();
  f.sInstrumento = edInstrumento->currentText();
  f.bSerie = edSerieCHK->isChecked();
  f.sSerie = edSerie->text();
  f.bNemotecnico = edNemotecnicoCHK->isChecked();
  f.sNemotecnico = edNemotecnico->currentText();
  if (ed_Porcentaje) f.sPorcentaje = ed_Porcentaje->text();
  f.sTipo_Instrumentos = sTipo_Instrumentos_;
  return f;
}

// f goes in as read and comes out as corrected by the check, so the caller should go on with f and
// not with an earlier copy. The write-back happens before the result is returned, on failure too,
// so the user sees the values that were judged.
bool TPanel_Filtro_Control::Valida(TFiltro_Control& f, bool bRecorta) {
  const bool bOk = Valida_Datos_Informe(f, bRecorta);
  Muestra(f);
  return bOk;
}

// The output is zeroed first, so it is 0 both on a panel without the field and after an invalid
// entry; only the return value tells these two apart. The field words its own message, and
// sCaption is just the title of the box.
bool TPanel_Filtro_Control::Lee_Tolerancia(double& fTolerancia, const QString& sCaption) {
  fTolerancia = 0;
  if (!ed_Porcentaje) return true;
  const TLectura_Numero l = ed_Porcentaje->Lectura();
  if (!l.bOk) {
    Mensaje_Opciones(ed_Porcentaje->Mensaje_Invalido(), sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    ed_Porcentaje->setFocus();
    return false;
  }
  fTolerancia = l.fValor;
  return true;
}

// Each text is set before its box, so the tick held in f has the last word should a change of text
// touch the box. The two dates are not written back and stay as entered.
void TPanel_Filtro_Control::Muestra(const TFiltro_Control& f) {
  edEmisor->setEditText(f.sEmisor);
  edEmisorCHK->setChecked(f.bEmisor);
  edInstrumento->setEditText(f.sInstrumento);
  edInstrumentoCHK->setChecked(f.bInstrumento);
  edSerie->setText(f.sSerie);
  edSerieCHK->setChecked(f.bSerie);
  edNemotecnico->setEditText(f.sNemotecnico);
  edNemotecnicoCHK->setChecked(f.bNemotecnico);
  if (ed_Porcentaje) ed_Porcentaje->setText(f.sPorcentaje);
}
