#include "Panel_Filtro_Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Ayuda_Tipo_Empresas.h"
#include "Frm_Calendario.h"

namespace {

// Typed text in upper case, the cursor kept.
void Mayusculas(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    const int cursor = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(cursor);
  });
}

void Cierra(QWidget* w) {
  if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    marco->close();
  else
    w->close();
}
}  // namespace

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

  auto* emisor = new TCombo_Busqueda(this);
  emisor->setObjectName(QStringLiteral("edEmisor"));
  emisor->setEditable(true);
  emisor->lineEdit()->setMaxLength(10);
  Mayusculas(emisor->lineEdit());
  edEmisor = emisor;
  edEmisorCHK = Casilla(this, QStringLiteral("edEmisorCHK"), QStringLiteral("Emisor"));
  g->addWidget(edEmisorCHK, 1, 0);
  g->addWidget(edEmisor, 1, 1);

  Prepara_Lista_Instrumentos(Lista_Instrumentos);
  edInstrumento = new QComboBox(this);
  edInstrumento->setObjectName(QStringLiteral("edInstrumento"));
  edInstrumento->setEditable(true);
  edInstrumento->setInsertPolicy(QComboBox::NoInsert);
  auto* vista = new QTableView(edInstrumento);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->verticalHeader()->hide();
  vista->horizontalHeader()->setStretchLastSection(true);
  edInstrumento->setView(vista);
  edInstrumento->setModel(&Lista_Instrumentos);
  edInstrumento->setModelColumn(0);
  edInstrumento->lineEdit()->setMaxLength(10);
  edInstrumento->setCurrentIndex(-1);
  Mayusculas(edInstrumento->lineEdit());
  edInstrumentoCHK = Casilla(this, QStringLiteral("edInstrumentoCHK"), QStringLiteral("Instrumento"));
  g->addWidget(edInstrumentoCHK, 2, 0);
  g->addWidget(edInstrumento, 2, 1);

  edSerie = new QLineEdit(this);
  edSerie->setObjectName(QStringLiteral("edSerie"));
  edSerie->setMaxLength(10);
  Mayusculas(edSerie);
  edSerieCHK = Casilla(this, QStringLiteral("edSerieCHK"), QStringLiteral("Serie"));
  g->addWidget(edSerieCHK, 3, 0);
  g->addWidget(edSerie, 3, 1);

  auto* nemotecnico = new TCombo_Busqueda(this);
  nemotecnico->setObjectName(QStringLiteral("edNemotecnico"));
  nemotecnico->setEditable(true);
  nemotecnico->lineEdit()->setMaxLength(30);
  Mayusculas(nemotecnico->lineEdit());
  edNemotecnico = nemotecnico;
  edNemotecnicoCHK = Casilla(this, QStringLiteral("edNemotecnicoCHK"), QStringLiteral("Nemotécnico"));
  g->addWidget(edNemotecnicoCHK, 4, 0);
  g->addWidget(edNemotecnico, 4, 1);

  if (bPorcentaje) {
    ed_Porcentaje = new QLineEdit(this);
    ed_Porcentaje->setObjectName(QStringLiteral("ed_Porcentaje"));
    ed_Porcentaje->setMaxLength(10);
    g->addWidget(new QLabel(QStringLiteral("Porcentaje Tolerancia :"), this), 5, 0);
    g->addWidget(ed_Porcentaje, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), this), 5, 2);
  }

  emisor->al_buscar = [this] {
    QString s = edEmisor->currentText();
    bool bElegido = false;
    bool ok = false;
    const QDate d = Edfecha_Desde->Fecha(&ok);
    Ayuda_Empresas_Tipo(s, QStringLiteral("EMI"), bElegido, ok ? TFecha::Desde(d) : TFecha());
    if (bElegido) edEmisor->setEditText(s.trimmed());
  };
  nemotecnico->al_buscar = [this] {
    QString s = edNemotecnico->currentText();
    bool bElegido = false;
    Ayuda_Nemotecnico(s, bElegido);
    if (bElegido) edNemotecnico->setEditText(s.trimmed());
  };
  // Ticked or unticked, the field then reads "SELECCION".
  connect(edEmisorCHK, &QCheckBox::clicked, this, [this](bool m) {
    if (m) Selecciona_Emisores_Control();
    edEmisor->setEditText(TFiltro_Control::kSeleccion);
  });
  connect(edInstrumentoCHK, &QCheckBox::clicked, this, [this](bool m) {
    if (m) Selecciona_Instrumentos_Control(sTipo_Instrumentos_);
    edInstrumento->setEditText(TFiltro_Control::kSeleccion);
  });
  connect(edSerie, &QLineEdit::textEdited, this, [this] { edSerieCHK->setChecked(true); });
  connect(edNemotecnico->lineEdit(), &QLineEdit::textEdited, this, [this] { edNemotecnicoCHK->setChecked(true); });
  connect(edInstrumento->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString s = edInstrumento->currentText();
    if (!Verifica_Instrumento_Control(Lista_Instrumentos, s)) edInstrumento->setEditText(s);
  });
}

TPanel_Filtro_Control::~TPanel_Filtro_Control() {
  // The list goes before the child widgets: a field that loses the focus then checks nothing.
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->disconnect(this);
}

void TPanel_Filtro_Control::Activa() {
  const QString s = edInstrumento->currentText();
  Prepara_Lista_Instrumentos(Lista_Instrumentos);
  edInstrumento->setCurrentIndex(-1);
  edInstrumento->setEditText(s);
}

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

bool TPanel_Filtro_Control::Valida(TFiltro_Control& f, bool bRecorta) {
  const bool bOk = Valida_Datos_Informe(f, bRecorta);
  Muestra(f);
  return bOk;
}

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
