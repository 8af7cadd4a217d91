/*
 * Screen that gathers the filters of the movements book and shows the result in the preview
 * window. Carteras lets the user select portfolios, reads them back into the grid and records in
 * bCarteras_ whether there are any, which Imprimir hands to the validation. Parametros copies the
 * widgets into one structure, and validation, query, report and title all work from that copy. The
 * type and reason lists are read from the database once, when the screen is built.
 */
#include "Frm_Libro_Movimientos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Calendario.h"
#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"
#include "Pantalla.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

namespace {
// Refills t with the codes of one group, in code order. COD_DETAIL has to stay the first field,
// because the combos show column 0 as their text.
void Lee_Codigos(TTablaMemoria& t, const QString& sGeneral) {
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("COD_DETAIL"), TTipoCampo::Texto, 10, QStringLiteral("Código"));
  t.Agrega_Campo(QStringLiteral("DESC_DETAIL"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_DETAIL, DESC_DETAIL FROM KX_SYS_COD_DET WHERE Cod_General = :Cod_General"));
  q.SQL.Add(QStringLiteral("ORDER BY COD_DETAIL"));
  q.ParamByName(QStringLiteral("Cod_General")).AsString(sGeneral);
  q.Open();
  t.Llena_Desde(q);
  q.Close();
}
}  // namespace

TfrmInforme_Libro_Movimientos::TfrmInforme_Libro_Movimientos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmInforme_Libro_Movimientos"));
  setWindowTitle(kNombre_Libro_Movimientos);
  Lee_Codigos(Lista_Tipos, QStringLiteral("EGRING"));
  Lee_Codigos(Lista_Motivos, QStringLiteral("MOTTESORE"));
  // Declared here so that the grid already has its column before Carteras has brought any rows.
  T_Carteras.Agrega_Campo(QStringLiteral("Cartera"), TTipoCampo::Texto, 20, QStringLiteral("Cartera"));

  auto* raiz = new QVBoxLayout(this);
  Btn_Carteras = new QPushButton(QStringLiteral("Carteras"), this);
  Btn_Carteras->setObjectName(QStringLiteral("Btn_Carteras"));
  raiz->addWidget(Btn_Carteras);
  Grid_Carteras = new QTableView(this);
  Grid_Carteras->setObjectName(QStringLiteral("Grid_Carteras"));
  Grid_Carteras->setModel(&T_Carteras);
  Grid_Carteras->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid_Carteras);

  auto* fechas = new QGroupBox(QStringLiteral("Fecha Movimientos"), this);
  auto* campos = new QFormLayout(fechas);
  Ed_Fecha_Desde = new TEditFecha(this);
  Ed_Fecha_Desde->setObjectName(QStringLiteral("Ed_Fecha_Desde"));
  Ed_Fecha_Hasta = new TEditFecha(this);
  Ed_Fecha_Hasta->setObjectName(QStringLiteral("Ed_Fecha_Hasta"));
  // Both dates start at the server's day, with the time removed, so a wrong clock on the
  // workstation does not matter.
  const QDate hoy = Solo_Fecha(Obtiene_Fecha_Servidor()).A_QDateTime_Sin_Zona().date();
  Ed_Fecha_Desde->Fecha(hoy);
  Ed_Fecha_Hasta->Fecha(hoy);
  campos->addRow(QStringLiteral("Desde :"), Ed_Fecha_Desde);
  campos->addRow(QStringLiteral("Hasta :"), Ed_Fecha_Hasta);
  // Builds one filter row: an editable combo over a code table and the check box that switches the
  // filter on. The combo and check parameters refer to the members, which are assigned here.
  const auto lista = [this, campos](const QString& sEtiqueta, const QString& sNombre, const QString& sCheck,
                                    TTablaMemoria& t, QComboBox*& combo, QCheckBox*& check, const QString& sMensaje,
                                    const QString& sCaption) {
    combo = new QComboBox(this);
    combo->setObjectName(sNombre);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* vista = new QTableView(combo);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    combo->setView(vista);
    combo->setModel(&t);
    combo->setModelColumn(0);
    // setModel selects the first row by itself; -1 undoes that, so the filter starts without a
    // code.
    combo->setCurrentIndex(-1);
    Lista_Entera(combo);
    check = new QCheckBox(this);
    check->setObjectName(sCheck);
    auto* fila = new QHBoxLayout;
    fila->addWidget(combo, 1);
    fila->addWidget(check);
    campos->addRow(sEtiqueta, fila);
    // The handlers outlive this call and so take copies of the pointers. The table can be captured
    // by reference because it is a member of the form.
    QComboBox* c = combo;
    QCheckBox* k = check;
    // activated comes from the user's choice and not from changes made by code, so picking a code
    // switches its filter on without a second click.
    connect(combo, &QComboBox::activated, k, [k] { k->setChecked(true); });
    // Runs on Enter or when the field loses the focus. A blank field is allowed; a code that is
    // not in the list is reported and cleared, so it does not stay behind as a filter.
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [c, &t, sMensaje, sCaption] {
      const QString s = c->currentText().trimmed();
      if (s.isEmpty() || Codigo_En_Lista(t, s)) return;
      Mensaje_Opciones(sMensaje, sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
      c->setEditText(QString());
    });
  };
  lista(QStringLiteral("Tipo Movto. :"), QStringLiteral("Combo_Tipo"), QStringLiteral("Chk_Tipo"), Lista_Tipos,
        Combo_Tipo, Chk_Tipo, QStringLiteral("¡Código Tipo Movimiento Incorrecto!"), QStringLiteral("Tipo Movimiento"));
  lista(QStringLiteral("Motivo :"), QStringLiteral("Combo_Motivo"), QStringLiteral("Chk_Motivo"), Lista_Motivos,
        Combo_Motivo, Chk_Motivo, QStringLiteral("¡Código Motivo Incorrecto!"), QStringLiteral("Motivo"));
  raiz->addWidget(fechas);

  RG_Opciones = new QGroupBox(QStringLiteral("Opciones"), this);
  RG_Opciones->setObjectName(QStringLiteral("RG_Opciones"));
  auto* opciones = new QVBoxLayout(RG_Opciones);
  Rb_Vigentes = new QRadioButton(QStringLiteral("Movimientos Vigentes"), RG_Opciones);
  Rb_Nulos = new QRadioButton(QStringLiteral("Movimientos Nulos"), RG_Opciones);
  Rb_Todos = new QRadioButton(QStringLiteral("Movimientos Nulos y no Nulos"), RG_Opciones);
  Rb_Vigentes->setObjectName(QStringLiteral("Rb_Vigentes"));
  Rb_Nulos->setObjectName(QStringLiteral("Rb_Nulos"));
  Rb_Todos->setObjectName(QStringLiteral("Rb_Todos"));
  for (QRadioButton* r : {Rb_Vigentes, Rb_Nulos, Rb_Todos}) opciones->addWidget(r);
  // Qt makes radio buttons with the same parent exclusive, so one initial choice is enough to have
  // exactly one marked from the start.
  Rb_Vigentes->setChecked(true);
  raiz->addWidget(RG_Opciones);
  Chk_Consolidacion = new QCheckBox(QStringLiteral("Consolidación"), this);
  Chk_Consolidacion->setObjectName(QStringLiteral("Chk_Consolidacion"));
  raiz->addWidget(Chk_Consolidacion);

  auto* botones = new QHBoxLayout;
  Btn_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Btn_Imprimir->setObjectName(QStringLiteral("Btn_Imprimir"));
  Btn_Salir = new QPushButton(QStringLiteral("Salir"), this);
  Btn_Salir->setObjectName(QStringLiteral("Btn_Salir"));
  botones->addStretch(1);
  botones->addWidget(Btn_Imprimir);
  botones->addWidget(Btn_Salir);
  raiz->addLayout(botones);

  connect(Btn_Carteras, &QPushButton::clicked, this, [this] { Carteras(); });
  connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
  // Inside the main window the screen sits in an MDI frame, and the frame is what must close; on
  // its own it closes itself.
  connect(Btn_Salir, &QPushButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
}

// Nothing returned by the selection is used: the chosen portfolios are read back from the table by
// the key of this run and the user's company, which leaves out rows stored under other keys.
void TfrmInforme_Libro_Movimientos::Carteras() {
  Selecciona_Carteras_Consolidado(sperfil_usuario, sempresa_usuario);
  // Emptied first so that a new selection replaces the former one in the grid instead of adding to
  // it.
  T_Carteras.EmptyTable();
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT cartera AS Cartera FROM KX_SYS_PARAM_EMPRESA WHERE pid = :Pid AND empresa = :Empresa"));
  q.SQL.Add(QStringLiteral("ORDER BY cartera"));
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.Open();
  T_Carteras.Llena_Desde(q);
  q.Close();
  // Goes back to false when the latest selection is empty, even if an earlier one had rows.
  bCarteras_ = !T_Carteras.IsEmpty();
}

// The texts are copied just as they stand, without trimming or checks. A code is copied even when
// its box is not ticked, so bTipo and bMotivo must be looked at before sTipo and sMotivo.
TParametros_Libro_Movimientos TfrmInforme_Libro_Movimientos::Parametros() const {
  TParametros_Libro_Movimientos p;
  p.sDesde = Ed_Fecha_Desde->currentText();
  p.sHasta = Ed_Fecha_Hasta->currentText();
  p.bTipo = Chk_Tipo->isChecked();
  p.sTipo = Combo_Tipo->currentText();
  p.bMotivo = Chk_Motivo->isChecked();
  p.sMotivo = Combo_Motivo->currentText();
  // Vigentes is the fallback when neither of the other two is marked, in line with the initial
  // choice.
  p.Opcion = Rb_Nulos->isChecked()   ? TOpcion_Libro_Movimientos::Nulos
             : Rb_Todos->isChecked() ? TOpcion_Libro_Movimientos::Todos
                                     : TOpcion_Libro_Movimientos::Vigentes;
  p.bConsolidacion = Chk_Consolidacion->isChecked();
  return p;
}

void TfrmInforme_Libro_Movimientos::Imprimir() {
  // One copy of the filters serves all the steps, so the query, the report and the title cannot
  // differ.
  const TParametros_Libro_Movimientos p = Parametros();
  if (!Valida_Libro_Movimientos(p, bCarteras_)) return;
  TQuery q;
  Abre_Libro_Movimientos(q, p);
  TReporte reporte;
  Define_Libro_Movimientos(reporte, q, p);
  TFuente_Vista_Previa fuente;
  fuente.Table_Qry = 2;
  // The source holds a pointer to the query, which therefore stays open until the preview call has
  // returned and is closed only after it.
  fuente.Consulta = &q;
  fuente.Columnas = Columnas_Libro_Movimientos();
  fuente.Nombre_Reporte = kNombre_Libro_Movimientos;
  Muestra_Vista_Previa(reporte, Titulo_Libro_Movimientos(p.Opcion), fuente, this);
  q.Close();
}

void Registra_Libro_Movimientos() {
  Registra_Pantalla_De<TfrmInforme_Libro_Movimientos>(QStringLiteral("frmInforme_Libro_Movimientos"));
}
