/*
 * Maintains the table that maps a transaction, its movement, component, classification and
 * instrument to a flow code. The screen is a small state machine in estado_: Buscar or a
 * successful Confirmar leads to Mostrado, Agregar to Insertando, Modificar to Modificando, and
 * Cancelar or Eliminar back to Vacio, except that cancelling a modification returns to Mostrado.
 * Mapeo reads the controls into a TMapeo_Flujo and Muestra does the reverse. mostrado_ keeps the
 * record as last found or confirmed, which is what Cancelar restores and Eliminar deletes.
 */
#include "TipoFlujos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Busqueda.h"
#include "Combo_Arbol.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "FrmGeneraXRT.h"
#include "Mensajes.h"
#include "Permisos.h"

namespace {

const QString kCaption = QStringLiteral("Mantención de Tipos de Flujos");

QToolButton* Herramienta(QWidget* padre, const QString& sNombre, const QString& sTexto, const QString& sHint) {
  auto* b = new QToolButton(padre);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  b->setToolTip(sHint);
  return b;
}

// An editable combo for codes of up to 10 characters in capitals. Typed text is not added to its
// list.
QComboBox* Codigo(QWidget* padre, const QString& sNombre) {
  auto* c = new QComboBox(padre);
  c->setObjectName(sNombre);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  // textEdited fires for the user's typing and not for setText, so the correction does not call
  // itself. "abcdefghijkl" becomes "ABCDEFGHIJ"; text set by the program, such as a stored record,
  // is shown as it is.
  QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString& s) {
    if (s != s.toUpper() || s.size() > 10) c->lineEdit()->setText(s.toUpper().left(10));
  });
  return c;
}

// Returns the first column of the query, trimmed, since Revisa_Lista compares it with trimmed
// text. After a database error the message is shown and the codes read so far are returned.
QStringList Codigos(const QString& sSql) {
  QStringList r;
  try {
    TQuery q;
    q.SQL.Add(sSql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) r << q.Fields(0).AsString().trimmed();
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  return r;
}

// sGeneral goes straight into the SQL text, so pass constants of the program here and not
// something a user typed.
QString Detalles(const char* sGeneral) {
  return QStringLiteral("SELECT COD_DETAIL FROM KX_SYS_COD_DET WHERE COD_GENERAL = '") + QLatin1String(sGeneral) +
         QStringLiteral("' ORDER BY COD_DETAIL");
}

}  // namespace

// Builds the controls, sets the buttons by the user's permissions and connects the checks. The
// code lists are read later, on the first show.
TfrmTipoFlujos::TfrmTipoFlujos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmTipoFlujos"));
  setWindowTitle(kCaption);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  raiz->addLayout(barra);
  Btn_Agregar = Herramienta(this, QStringLiteral("Btn_Agregar"), QStringLiteral("&Agregar"),
                            QStringLiteral("Insertar | Inserta nuevo registro en la tabla"));
  Btn_Eliminar = Herramienta(this, QStringLiteral("Btn_Eliminar"), QStringLiteral("&Eliminar"),
                             QStringLiteral("Eliminar |Elimina Registros de la tabla"));
  Btn_Modificar = Herramienta(this, QStringLiteral("Btn_Modificar"), QStringLiteral("&Modificar"),
                              QStringLiteral("Editar | Modifica Registro activo"));
  Btn_Confirmar = Herramienta(this, QStringLiteral("Btn_Confirmar"), QStringLiteral("Confirmar"),
                              QStringLiteral("Confirnar | Confirma modificación realizada"));
  Btn_Cancelar = Herramienta(this, QStringLiteral("Btn_Cancelar"), QStringLiteral("Cancelar"),
                             QStringLiteral("Cancelar | Cancela Modo Insertar o Editar"));
  Btn_Salir = Herramienta(this, QStringLiteral("Btn_Salir"), QStringLiteral("&Salir "), QString());
  for (QToolButton* b : {Btn_Agregar, Btn_Eliminar, Btn_Modificar, Btn_Confirmar, Btn_Cancelar, Btn_Salir})
    barra->addWidget(b);
  barra->addStretch();

  auto* f = new QFormLayout;
  raiz->addLayout(f);
  Transaccion = Codigo(this, QStringLiteral("Transaccion"));
  Btn_Buscar = Herramienta(this, QStringLiteral("Btn_Buscar"), QStringLiteral("..."),
                           QStringLiteral("Lista transacciones existentes"));
  auto* t = new QHBoxLayout;
  t->addWidget(Transaccion);
  t->addWidget(Btn_Buscar);
  f->addRow(QStringLiteral("Transacción :"), t);
  Movimiento = Codigo(this, QStringLiteral("Movimiento"));
  f->addRow(QStringLiteral("Movimiento :"), Movimiento);
  Componente = Codigo(this, QStringLiteral("Componente"));
  f->addRow(QStringLiteral("Componente :"), Componente);
  Tipo_Clasificacion = Codigo(this, QStringLiteral("Tipo_Clasificacion"));
  f->addRow(QStringLiteral("Tipo Clasificacion :"), Tipo_Clasificacion);
  Clasificacion = new TCombo_Arbol(this);
  Clasificacion->setObjectName(QStringLiteral("Clasificacion"));
  f->addRow(QStringLiteral("Clasificacion :"), Clasificacion);
  Instrumento = Codigo(this, QStringLiteral("Instrumento"));
  f->addRow(QStringLiteral("Instrumento :"), Instrumento);
  Codigo_Flujo = Codigo(this, QStringLiteral("Codigo_Flujo"));
  f->addRow(QStringLiteral("Codigo Flujo :"), Codigo_Flujo);
  Tipo_Flujo = new QLineEdit(this);
  Tipo_Flujo->setObjectName(QStringLiteral("Tipo_Flujo"));
  Tipo_Flujo->setMaxLength(30);
  f->addRow(QStringLiteral("Tipo Flujo :"), Tipo_Flujo);
  Codigo_Presup = Codigo(this, QStringLiteral("Codigo_Presup"));
  f->addRow(QStringLiteral("Codigo Presupuesto :"), Codigo_Presup);

  // The flags start as false, so if the permissions cannot be read the three buttons stay disabled
  // unless a flag was already granted. Confirmar and Cancelar are not tied to a permission;
  // estado_ governs what they do.
  bool bEjecuta = false, bInserta = false, bElimina = false, bModifica = false;
  try {
    Permisos_Programa(sempresa_usuario, sperfil_usuario, QStringLiteral("ZEV_TE_02_01"), bEjecuta, bInserta, bElimina,
                      bModifica);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  Btn_Agregar->setEnabled(bInserta);
  Btn_Eliminar->setEnabled(bElimina);
  Btn_Modificar->setEnabled(bModifica);

  connect(Btn_Agregar, &QToolButton::clicked, this, [this] { Agregar(); });
  connect(Btn_Eliminar, &QToolButton::clicked, this, [this] { Eliminar(); });
  connect(Btn_Modificar, &QToolButton::clicked, this, [this] { Modificar(); });
  connect(Btn_Confirmar, &QToolButton::clicked, this, [this] { Confirmar(); });
  connect(Btn_Cancelar, &QToolButton::clicked, this, [this] { Cancelar(); });
  connect(Btn_Buscar, &QToolButton::clicked, this, [this] { Buscar(); });
  connect(Btn_Salir, &QToolButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  // For each checked combo: the key of its list in listas_, and the message and caption for a code
  // not in it. The keys must be the ones showEvent fills.
  const struct {
    QComboBox* c;
    const char* lista;
    const char* mensaje;
    const char* caption;
  } revisiones[] = {
      {Transaccion, "TRANSAC", "¡Código Transaccion Incorrecto!", "Transaccion"},
      {Movimiento, "MOVIMIENTO", "¡Código Movimiento Incorrecto!", "Movimiento"},
      {Componente, "COMPONENTE", "¡Código Componente Incorrecto!", "Componente"},
      {Tipo_Clasificacion, "TIPCLA", "¡Código Tipo Clasificacion Incorrecto!", "Tipo Clasificacion"},
      {Instrumento, "INSTRUM", "¡Código Instrumento Incorrecto!", "Instrumento"},
      {Codigo_Flujo, "TIPFLU", "¡Código Codigo Flujo Incorrecto!", "Codigo Flujo"},
      {Codigo_Presup, "CODPRE", "¡Código Codigo Presupuesto Incorrecto!", "Codigo Presupuesto"},
  };
  for (const auto& r : revisiones) {
    // The table above is local to the constructor, so the lambda captures copies of the pointer
    // and texts instead of a reference to the row.
    QComboBox* c = r.c;
    const QString sLista = QLatin1String(r.lista), sMensaje = QString::fromUtf8(r.mensaje),
                  sCaption = QLatin1String(r.caption);
    connect(c->lineEdit(), &QLineEdit::editingFinished, this,
            [this, c, sLista, sMensaje, sCaption] { Revisa_Lista(c, sLista, sMensaje, sCaption); });
  }
  // Fires for typing, for a pick and for setEditText alike, so the tree follows the type whichever
  // way it changes. Loading it discards the node chosen before, which is why Muestra sets the type
  // before the node.
  connect(Tipo_Clasificacion, &QComboBox::currentTextChanged, this, [this](const QString& s) { Carga_Arbol(s); });
}

// Loads the code lists on the first show and hands them to the combos. The flag is set before the
// queries, so a failed one is not repeated at the next show.
void TfrmTipoFlujos::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (abierta_) return;
  abierta_ = true;
  listas_.insert(
      QStringLiteral("TRANSAC"),
      Codigos(QStringLiteral("SELECT CODIGO_TRANSACCION FROM KX_SYS_TRANSACCION ORDER BY CODIGO_TRANSACCION")));
  for (const char* l : {"MOVIMIENTO", "COMPONENTE", "TIPFLU", "CODPRE"})
    listas_.insert(QLatin1String(l), Codigos(Detalles(l)));
  QStringList tipos;
  // This lookup gives code and description pairs; the codes alone are kept, because that is what
  // the combo holds and the check compares.
  for (const auto& [codigo, descripcion] : Tipos_Clasificacion_Instrumento()) tipos << codigo;
  listas_.insert(QStringLiteral("TIPCLA"), tipos);
  listas_.insert(QStringLiteral("INSTRUM"),
                 Codigos(QStringLiteral("SELECT Cod_Instrumento FROM KX_FIN_INSTRUM ORDER BY Cod_Instrumento")));
  const struct {
    QComboBox* c;
    const char* lista;
  } combos[] = {{Transaccion, "TRANSAC"},       {Movimiento, "MOVIMIENTO"}, {Componente, "COMPONENTE"},
                {Tipo_Clasificacion, "TIPCLA"}, {Instrumento, "INSTRUM"},   {Codigo_Flujo, "TIPFLU"},
                {Codigo_Presup, "CODPRE"}};
  for (const auto& c : combos) {
    // The first item added to an empty combo becomes current and would replace the text, so the
    // text is saved and put back. A blank field stays blank instead of showing the first code.
    const QString sTexto = c.c->currentText();
    c.c->addItems(listas_.value(QLatin1String(c.lista)));
    c.c->setEditText(sTexto);
  }
}

// Runs when the user leaves one of the checked combos. An unknown code brings the message and
// empties the field.
void TfrmTipoFlujos::Revisa_Lista(QComboBox* c, const QString& sLista, const QString& sMensaje,
                                  const QString& sCaption) {
  const QString s = c->currentText().trimmed();
  // An empty field passes, as does any text while the list has not been loaded. The comparison is
  // case-sensitive, which suits the capitals that typing produces.
  if (s.isEmpty() || !listas_.contains(sLista) || listas_.value(sLista).contains(s)) return;
  Mensaje_Opciones(sMensaje, sCaption, TTipoDialogo::Error, {TBoton::Aceptar});
  c->setEditText(QString());
}

// Rebuilds the classification tree for a type. A blank type skips the query and loads an empty
// tree, so the nodes of the former type do not remain.
void TfrmTipoFlujos::Carga_Arbol(const QString& sTipo) {
  QList<TNodo_Arbol> nodos;
  if (!sTipo.trimmed().isEmpty()) {
    try {
      TQuery q;
      q.SQL.Add(QStringLiteral(
          "SELECT NODO, DESCRIPCION_NODO, KX_NODO FROM KX_SYS_EST_CLA WHERE CODIGO_OBJETO = :Tipo ORDER BY "
          "DESCRIPCION_NODO"));
      q.ParamByName(QStringLiteral("Tipo")).AsString(sTipo.trimmed());
      q.Open();
      // A null KX_NODO is handed over as an empty string.
      for (q.First(); !q.Eof(); q.Next())
        nodos.append({q.Fields(0).AsString(), q.Fields(1).AsString(),
                      q.Fields(2).IsNull() ? QString() : q.Fields(2).AsString()});
      q.Close();
    } catch (const EErrorBaseDatos& e) {
      Muestra_Error_SQL(e);
    }
  }
  Clasificacion->Carga(nodos);
  // Loading is followed by a blank text, so no classification of the former type stays on screen.
  Clasificacion->setEditText(QStringLiteral(" "));
}

// Collects the screen into a record. The codes are trimmed, while the free text of Tipo_Flujo is
// taken as typed.
TMapeo_Flujo TfrmTipoFlujos::Mapeo() const {
  TMapeo_Flujo m;
  m.sTransaccion = Transaccion->currentText().trimmed();
  m.sMovimiento = Movimiento->currentText().trimmed();
  m.sComponente = Componente->currentText().trimmed();
  m.sTipo_Clasificacion = Tipo_Clasificacion->currentText().trimmed();
  m.sInstrumento = Instrumento->currentText().trimmed();
  m.sCodigo_Flujo = Codigo_Flujo->currentText().trimmed();
  m.sTipo_Flujo = Tipo_Flujo->text();
  m.sCodigo_Presup = Codigo_Presup->currentText().trimmed();
  // The node picked, else the tree's first; none without a classification.
  QString sNodo = Clasificacion->Codigo_Actual();
  // With a type given but no node picked, the first top-level node of the tree stands in; an empty
  // tree leaves sNodo empty.
  if (sNodo.isEmpty() && Clasificacion->Modelo()->rowCount() > 0 && !m.sTipo_Clasificacion.isEmpty())
    sNodo = Clasificacion->Modelo()->item(0)->data(Qt::UserRole).toString();
  bool ok = false;
  const int iNodo = sNodo.toInt(&ok);
  // A node counts when it is a number and a type is given: "12" gives bNodo true and iNodo 12,
  // while an empty code fails the conversion and gives false and 0. bNodo is what tells node 0
  // from no node.
  m.bNodo = ok && !m.sTipo_Clasificacion.isEmpty();
  m.iNodo = m.bNodo ? iNodo : 0;
  return m;
}

// Puts a record on screen; an empty one, as in Muestra({}), clears it. The type and its tree must
// come before the node, which is searched for in that tree.
void TfrmTipoFlujos::Muestra(const TMapeo_Flujo& m) {
  Transaccion->setEditText(m.sTransaccion);
  Movimiento->setEditText(m.sMovimiento);
  Componente->setEditText(m.sComponente);
  Tipo_Clasificacion->setEditText(m.sTipo_Clasificacion);
  // Setting the type loads the tree through the signal only if the text changed. This explicit
  // call covers a record of the same type as the former one, whose chosen node would otherwise
  // remain.
  Carga_Arbol(m.sTipo_Clasificacion);
  if (m.bNodo) {
    // The tree is searched by the node's code as text, so 12 is looked up as "12". If it is not
    // there, the classification stays blank.
    const QModelIndex i = Clasificacion->Busca_Nodo(QString::number(m.iNodo));
    if (i.isValid()) Clasificacion->Elige(i);
  }
  Instrumento->setEditText(m.sInstrumento);
  Codigo_Flujo->setEditText(m.sCodigo_Flujo);
  Tipo_Flujo->setText(m.sTipo_Flujo);
  Codigo_Presup->setEditText(m.sCodigo_Presup);
}

// Passing false undoes two things: the lock of a modification and the search button that Agregar
// switches off. Confirmar and Cancelar call it for both cases.
void TfrmTipoFlujos::Bloquea_Clave(bool b) {
  // The key parts, movement and component included, cannot change while modifying.
  for (QWidget* w : {static_cast<QWidget*>(Transaccion), static_cast<QWidget*>(Movimiento),
                     static_cast<QWidget*>(Componente), static_cast<QWidget*>(Tipo_Clasificacion),
                     static_cast<QWidget*>(Clasificacion), static_cast<QWidget*>(Instrumento)})
    w->setEnabled(!b);
  Btn_Buscar->setEnabled(!b);
}

// Starts a new record on a cleared screen; ignored while an insertion or modification is under
// way, so its entries are not lost.
void TfrmTipoFlujos::Agregar() {
  if (estado_ == TEstado::Insertando || estado_ == TEstado::Modificando) return;
  Muestra({});
  // Buscar does not look at estado_, so disabling its button is what keeps a found record from
  // replacing the entry half way.
  Btn_Buscar->setEnabled(false);
  Clasificacion->setEditText(QStringLiteral(" "));
  estado_ = TEstado::Insertando;
  Transaccion->setFocus();
}

// Needs a record in Mostrado, so there is a key to keep fixed. Codigo_Flujo, Tipo_Flujo and
// Codigo_Presup stay open for editing.
void TfrmTipoFlujos::Modificar() {
  if (estado_ == TEstado::Insertando || estado_ == TEstado::Modificando) return;
  if (estado_ != TEstado::Mostrado) {
    Mensaje_Opciones(QStringLiteral("¡No existe Registro a Editar!"), QStringLiteral("Mantención Tipo de Flujo"),
                     TTipoDialogo::Advertencia, {TBoton::Aceptar});
    return;
  }
  Bloquea_Clave(true);
  estado_ = TEstado::Modificando;
  Codigo_Flujo->setFocus();
}

// Validates the record on screen and then stores it. If either step returns false the state and
// the entries stay, so the user can correct them and confirm again or cancel.
void TfrmTipoFlujos::Confirmar() {
  if (estado_ != TEstado::Insertando && estado_ != TEstado::Modificando) return;
  const TMapeo_Flujo m = Mapeo();
  // The last argument is true for a new record and false for a modified one, and the tree's
  // visible text goes along beside the node in m.
  if (!Valida_Tipo_Flujo(m, Clasificacion->currentText(), estado_ == TEstado::Insertando)) return;
  if (!Confirma_Tipo_Flujo(m)) return;
  Bloquea_Clave(false);
  // The stored record becomes the shown one, so it can be modified or deleted at once without a
  // new search.
  mostrado_ = m;
  estado_ = TEstado::Mostrado;
}

// Leaving a modification puts mostrado_ back on screen and keeps it as the current record. In the
// other states the screen is cleared and no record is current.
void TfrmTipoFlujos::Cancelar() {
  if (estado_ == TEstado::Insertando || estado_ == TEstado::Modificando) {
    Bloquea_Clave(false);
    if (estado_ == TEstado::Modificando) {
      Muestra(mostrado_);
      estado_ = TEstado::Mostrado;
      return;
    }
  }
  Muestra({});
  Clasificacion->setEditText(QStringLiteral(" "));
  estado_ = TEstado::Vacio;
}

// Deletes a record that is being shown, after the user agrees; ignored during an insertion or
// modification.
void TfrmTipoFlujos::Eliminar() {
  if (estado_ == TEstado::Insertando || estado_ == TEstado::Modificando) return;
  if (estado_ != TEstado::Mostrado) {
    Mensaje_Opciones(QStringLiteral("¡No existe Registro a Eliminar!"), QStringLiteral("Mantención Tipo de Flujos"),
                     TTipoDialogo::Advertencia, {TBoton::Aceptar});
    return;
  }
  if (Mensaje_Botones(QStringLiteral("¿Confirma eliminación del registro?"), kCaption, TTipoDialogo::Confirmacion,
                      TBoton::Cancelar, {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
    return;
  // mostrado_ is passed instead of the screen's contents, because the fields can still be typed in
  // while a record is shown. If it returns false, the record stays on screen.
  if (!Elimina_Tipo_Flujo(mostrado_)) return;
  Muestra({});
  Clasificacion->setEditText(QStringLiteral(" "));
  estado_ = TEstado::Vacio;
}

// Lists the stored mappings and shows the one picked. An error, a cancel or a pick with no row
// leaves the screen and the state as they were.
void TfrmTipoFlujos::Buscar() {
  TBusqueda b;
  b.Nombre = QStringLiteral("Busqueda_Tipo_Flujos");
  b.Caption = QStringLiteral("Transacciones");
  b.Columnas = {{QStringLiteral("Transaccion"), 15, QStringLiteral("Transacción")},
                {QStringLiteral("Movimiento"), 10, QStringLiteral("Movimiento")},
                {QStringLiteral("Componente"), 10, QStringLiteral("Componente")},
                {QStringLiteral("Tipo_Clasificacion"), 15, QStringLiteral("Tipo Clasificación")},
                {QStringLiteral("Instrumento"), 15, QStringLiteral("Instrumento")},
                {QStringLiteral("Codigo_Flujo"), 15, QStringLiteral("Código Flujo")},
                {QStringLiteral("Tipo_Flujo"), 30, QStringLiteral("Tipo de Flujo")},
                {QStringLiteral("Codigo_Presup"), 10, QStringLiteral("Código Presup.")},
                {QStringLiteral("Clasificacion_Instrum"), 4, QStringLiteral("Clasificación")}};
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "SELECT Transaccion, Movimiento, Componente, Tipo_Clasificacion, Instrumento, Codigo_Flujo, Tipo_Flujo,"
        " Codigo_Presup, Clasificacion_Instrum FROM KX_XRT_COD_FLUJOS ORDER BY Transaccion, Movimiento"));
    q.Open();
    b.Carga(q);
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return;
  }
  if (Dialogos().Ejecutar_Formulario(b) != mrOk || b.Fila_Actual() < 0) return;
  // A row with a blank transaction is not taken as a record.
  if (b.Texto(QStringLiteral("Transaccion")).trimmed().isEmpty()) return;
  TMapeo_Flujo m;
  m.sTransaccion = b.Texto(QStringLiteral("Transaccion")).trimmed();
  m.sMovimiento = b.Texto(QStringLiteral("Movimiento")).trimmed();
  m.sComponente = b.Texto(QStringLiteral("Componente")).trimmed();
  m.sTipo_Clasificacion = b.Texto(QStringLiteral("Tipo_Clasificacion")).trimmed();
  m.sInstrumento = b.Texto(QStringLiteral("Instrumento")).trimmed();
  m.sCodigo_Flujo = b.Texto(QStringLiteral("Codigo_Flujo")).trimmed();
  m.sTipo_Flujo = b.Texto(QStringLiteral("Tipo_Flujo"));
  m.sCodigo_Presup = b.Texto(QStringLiteral("Codigo_Presup")).trimmed();
  const QString sNodo = b.Texto(QStringLiteral("Clasificacion_Instrum")).trimmed();
  // An empty value means the mapping has no node, and iNodo is then 0; bNodo keeps that apart from
  // a stored 0.
  m.bNodo = !sNodo.isEmpty();
  m.iNodo = sNodo.toInt();
  Muestra(m);
  // Kept from the row itself and not read back through Mapeo, which would put the first node of
  // the tree in place of a missing one.
  mostrado_ = m;
  estado_ = TEstado::Mostrado;
}
