/*
 * Edits the default bank account rules one at a time. The constructor builds menu, tool bar and
 * fields; each handler passes its action to the logic object Cuenta and, where the rule may have
 * changed, copies it back to the fields through Muestra. In the other direction Regla gathers the
 * fields when the user confirms. Cuenta.Editando() decides what is accepted: confirming needs an
 * edit under way, deleting and finding need none. Habilita_Campos has to be called along with each
 * change of that state, since the fields do not follow it by themselves.
 */
#include "Cuenta_Banco_Default.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Controles_Libro.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Ayuda_Empresas_Holding.h"
#include "DM_Ayuda_RelEmp_Empresas.h"
#include "DM_Ayuda_Tipo_Empresas.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Frm_Calendario.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"

TfrmCuentaBancoDefault::TfrmCuentaBancoDefault(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCuentaBancoDefault"));
  setWindowTitle(TCuenta_Banco_Default::kCaption);
  resize(542, 409);
  auto* raiz = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  raiz->setMenuBar(MainMenu1);
  QMenu* archivo = MainMenu1->addMenu(QStringLiteral("&Archivo"));
  archivo->setObjectName(QStringLiteral("Archivo1"));
  // Entries appear in the order of these calls, so the separator added between them sets Salir1
  // apart.
  const auto accion = [archivo](const char* nombre, const QString& texto) {
    QAction* a = archivo->addAction(texto);
    a->setObjectName(QLatin1String(nombre));
    return a;
  };
  Agregar1 = accion("Agregar1", QStringLiteral("&Agregar"));
  Eliminar1 = accion("Eliminar1", QStringLiteral("&Eliminar"));
  Modificar1 = accion("Modificar1", QStringLiteral("&Modificar"));
  Confirmar1 = accion("Confirmar1", QStringLiteral("Confirmar"));
  Cancelar1 = accion("Cancelar1", QStringLiteral("Cancelar"));
  archivo->addSeparator();
  Salir1 = accion("Salir1", QStringLiteral("&Salir "));
  MainMenu1->addMenu(QStringLiteral("Ayuda"))->setObjectName(QStringLiteral("Ayuda1"));

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  raiz->addWidget(ToolBar1);
  BTN_Insertar = Boton_Barra_Libro(ToolBar1, QStringLiteral("BTN_Insertar"), QStringLiteral("Insertar"),
                                   QStringLiteral("Insertar | Inserta nuevo registro en la tabla"));
  BTN_Eliminar = Boton_Barra_Libro(ToolBar1, QStringLiteral("BTN_Eliminar"), QStringLiteral("Eliminar"),
                                   QStringLiteral("Eliminar |Elimina Registros de la tabla"));
  BTN_Modificar = Boton_Barra_Libro(ToolBar1, QStringLiteral("BTN_Modificar"), QStringLiteral("Editar"),
                                    QStringLiteral("Editar | Modifica Registro activo"));
  BTN_Confirmar = Boton_Barra_Libro(ToolBar1, QStringLiteral("BTN_Confirmar"), QStringLiteral("Confirmar"),
                                    QStringLiteral("Confirnar | Confirma modificación realizada"));
  BTN_Cancelar = Boton_Barra_Libro(ToolBar1, QStringLiteral("BTN_Cancelar"), QStringLiteral("Cancelar"),
                                   QStringLiteral("Cancelar | Cancela Modo Insertar o Editar"));
  btnCC = Boton_Barra_Libro(ToolBar1, QStringLiteral("btnCC"), QStringLiteral("Salir"), QStringLiteral("Salir"));

  auto* g = new QGridLayout;
  raiz->addLayout(g);
  int fila = 0;
  // Puts a label and its field on the next grid row and moves fila on, so the order of the calls
  // is the order on the screen.
  const auto linea = [&](const QString& etiqueta, QWidget* w) {
    g->addWidget(new QLabel(etiqueta, this), fila, 0);
    g->addWidget(w, fila++, 1);
  };
  Ed_Empresa = Combo_Busqueda_Libro(this, QStringLiteral("Ed_Empresa"), 10);
  BTN_Busca_TipoFlujo = Boton_Libro(this, QStringLiteral("BTN_Busca_TipoFlujo"), QStringLiteral("..."));
  BTN_Busca_TipoFlujo->setToolTip(QStringLiteral("Lista transacciones existentes"));
  // Row 0 is written out because the company line that follows is the first call of linea, made
  // while fila is still 0; the button lands beside that field.
  g->addWidget(BTN_Busca_TipoFlujo, 0, 2);
  linea(QStringLiteral("Empresa :"), Ed_Empresa);
  Ed_Cartera = Combo_Lista_Libro(this, QStringLiteral("Ed_Cartera"), Cuenta.T_Carteras, 10);
  linea(QStringLiteral("Cartera :"), Ed_Cartera);
  Ed_Tipo_Movimiento = Combo_Lista_Libro(this, QStringLiteral("Ed_Tipo_Movimiento"), Cuenta.T_Tipo_Movimiento, 10);
  linea(QStringLiteral("Tipo Movimiento :"), Ed_Tipo_Movimiento);
  Ed_Emisor = Combo_Lista_Libro(this, QStringLiteral("Ed_Emisor"), Cuenta.T_Emisores, 10);
  linea(QStringLiteral("Emisor :"), Ed_Emisor);
  Ed_Instrumento = Combo_Lista_Libro(this, QStringLiteral("Ed_Instrumento"), Cuenta.T_Instrumentos, 10);
  linea(QStringLiteral("Instrumento :"), Ed_Instrumento);
  Ed_Moneda_Instrum = Combo_Lista_Libro(this, QStringLiteral("Ed_Moneda_Instrum"), Cuenta.T_Monedas, 15);
  linea(QStringLiteral("Moneda Pago :"), Ed_Moneda_Instrum);
  Ed_Contraparte = Combo_Busqueda_Libro(this, QStringLiteral("Ed_Contraparte"), 10);
  linea(QStringLiteral("Contraparte :"), Ed_Contraparte);
  Ed_Custodio = Combo_Busqueda_Libro(this, QStringLiteral("Ed_Custodio"), 10);
  linea(QStringLiteral("Custodio :"), Ed_Custodio);
  Ed_fecha_Desde = Fecha_Libro(this, QStringLiteral("Ed_fecha_Desde"));
  linea(QStringLiteral("Fecha Desde :"), Ed_fecha_Desde);
  Ed_Fecha_Hasta = Fecha_Libro(this, QStringLiteral("Ed_Fecha_Hasta"));
  linea(QStringLiteral("Fecha Hasta :"), Ed_Fecha_Hasta);
  Ed_Banco = Combo_Busqueda_Libro(this, QStringLiteral("Ed_Banco"), 10);
  linea(QStringLiteral("Banco :"), Ed_Banco);
  Ed_Cuenta = Combo_Busqueda_Libro(this, QStringLiteral("Ed_Cuenta"), 30);
  linea(QStringLiteral("Cuenta :"), Ed_Cuenta);
  // The account is left out, so its text stays as typed. The casts give the braced list a single
  // element type, without which the loop would not compile.
  for (QComboBox* c : {static_cast<QComboBox*>(Ed_Empresa), Ed_Cartera, Ed_Tipo_Movimiento, Ed_Emisor, Ed_Instrumento,
                       Ed_Moneda_Instrum, static_cast<QComboBox*>(Ed_Contraparte), static_cast<QComboBox*>(Ed_Custodio),
                       static_cast<QComboBox*>(Ed_Banco)})
    Mayusculas_Libro(c);

  // The look-ups, all for the user's company.
  Ed_Empresa->al_buscar = [this] {
    QString sCodigo = Ed_Empresa->currentText(), sNombre;
    bool bOk = false;
    Busca_Empresa_Holding(sempresa_usuario, sCodigo, sNombre, bOk);
    Ed_Empresa->setEditText(sCodigo.trimmed());
  };
  Ed_Contraparte->al_buscar = [this] {
    bool bElegido = false;
    double fItem = 0;
    QString sEmpresa;
    Ayuda_Empresas_Relacionadas(sempresa_usuario, QStringLiteral("FI"), QStringLiteral("OPEFIN"), bElegido, fItem,
                                sEmpresa, QStringLiteral(" "), fItem_Dir_Usuario);
    // The field is changed only when a row was chosen; leaving the search keeps the text already
    // there.
    if (bElegido) Ed_Contraparte->setEditText(sEmpresa.trimmed());
  };
  Ed_Custodio->al_buscar = [this] {
    QString sCodigo = Ed_Custodio->currentText();
    bool bElegido = false;
    // Only companies of type CUSTODIA are offered, as of the server's date without its time. The
    // text now in the field goes in as the starting code and is replaced by the chosen one.
    Ayuda_Empresas_Tipo(sCodigo, QStringLiteral("CUSTODIA"), bElegido, Obtiene_Fecha_Servidor().Solo_Fecha());
    if (bElegido) Ed_Custodio->setEditText(sCodigo.trimmed());
  };
  Ed_Banco->al_buscar = [this] {
    QString sBanco = Ed_Banco->currentText();
    if (Ayuda_Custodio(sempresa_usuario, QString(), QStringLiteral("BCO"), sBanco, Obtiene_Fecha_Servidor()))
      Ed_Banco->setEditText(sBanco.trimmed());
  };
  Ed_Cuenta->al_buscar = [this] {
    QString sCuenta = Ed_Cuenta->currentText(), sMoneda, sId, sNro;
    // The bank now in Ed_Banco goes into the search, so the bank is best filled in first.
    // Currency, id and number are needed for the call but not used afterwards; the rule keeps the
    // account alone.
    if (Ayuda_Cuentas(QStringLiteral("BCO"), sempresa_usuario, QString(), Ed_Banco->currentText(), sCuenta, sMoneda,
                      Obtiene_Fecha_Servidor(), sId, sNro))
      Ed_Cuenta->setEditText(sCuenta.trimmed());
  };
  // While editing, a change of bank clears the account.
  connect(Ed_Banco, &QComboBox::editTextChanged, this, [this] {
    // editTextChanged also fires for text set by code, so a bank picked in the search clears the
    // account just as a typed one does. mostrando_ excludes the filling done by Muestra, which is
    // not a change by the user.
    if (!mostrando_ && Cuenta.Editando()) Ed_Cuenta->setEditText(QString());
  });
  // Checks a typed code against its list when the user presses Enter or leaves the field.
  // Verifica_Codigo gets a local copy of the text; when it returns false, whatever it left in that
  // copy goes back to the field. c and lista are captured by value because the connection outlives
  // this call.
  const auto verifica = [this](QComboBox* c, TLista_Cuenta_Default lista) {
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c, lista] {
      QString s = c->currentText();
      if (!Cuenta.Verifica_Codigo(lista, s)) c->setEditText(s);
    });
  };
  verifica(Ed_Cartera, TLista_Cuenta_Default::Cartera);
  verifica(Ed_Tipo_Movimiento, TLista_Cuenta_Default::Tipo_Movimiento);
  verifica(Ed_Emisor, TLista_Cuenta_Default::Emisor);
  verifica(Ed_Instrumento, TLista_Cuenta_Default::Instrumento);
  verifica(Ed_Moneda_Instrum, TLista_Cuenta_Default::Moneda);

  // Ties a tool button and its menu entry to the same method, so both ways run the same code. The
  // lambdas drop the checked flag that both signals carry, which the methods do not take.
  const auto une = [this](QToolButton* b, QAction* a, void (TfrmCuentaBancoDefault::*f)()) {
    connect(b, &QToolButton::clicked, this, [this, f] { (this->*f)(); });
    connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
  };
  une(BTN_Insertar, Agregar1, &TfrmCuentaBancoDefault::Nuevo);
  une(BTN_Eliminar, Eliminar1, &TfrmCuentaBancoDefault::Elimina);
  une(BTN_Modificar, Modificar1, &TfrmCuentaBancoDefault::Modifica);
  une(BTN_Confirmar, Confirmar1, &TfrmCuentaBancoDefault::Confirma);
  une(BTN_Cancelar, Cancelar1, &TfrmCuentaBancoDefault::Cancela);
  connect(btnCC, &QToolButton::clicked, this, [this] { Cierra_Pantalla_Libro(this); });
  connect(Salir1, &QAction::triggered, this, [this] { Cierra_Pantalla_Libro(this); });
  connect(BTN_Busca_TipoFlujo, &QPushButton::clicked, this, [this] { Busca(); });

  // The permissions must be read before Habilita_Botones, which copies them to the buttons. After
  // a database error the screen still opens, with the buttons following the flags as Cuenta then
  // holds them.
  try {
    Cuenta.Lee_Permisos();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  // The screen starts with no edit under way: fields locked, find button enabled.
  Habilita_Campos(false, false);
  Habilita_Botones();
}

// Runs at each showing, not just the first, so the lists are opened again when a hidden screen
// comes back.
void TfrmCuentaBancoDefault::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  Cuenta.Abre_Listas();
}

void TfrmCuentaBancoDefault::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  // ActivationChange arrives both when the window gains and when it loses activation;
  // isActiveWindow keeps only the gain. Entries added elsewhere in the meantime can then appear in
  // the lists.
  if (evento->type() == QEvent::ActivationChange && isActiveWindow()) Cuenta.Abre_Listas();
}

// Codes are trimmed, so a field holding just spaces counts as empty in the checks and in the saved
// rule. A date field whose text is not a date gives the zero date.
TRegla_Cuenta_Default TfrmCuentaBancoDefault::Regla() const {
  TRegla_Cuenta_Default r;
  r.Empresa = Ed_Empresa->currentText().trimmed();
  r.Cartera = Ed_Cartera->currentText().trimmed();
  r.Tipo_Movimiento = Ed_Tipo_Movimiento->currentText().trimmed();
  r.Emisor = Ed_Emisor->currentText().trimmed();
  r.Instrumento = Ed_Instrumento->currentText().trimmed();
  r.Moneda_Instrum = Ed_Moneda_Instrum->currentText().trimmed();
  r.Contraparte = Ed_Contraparte->currentText().trimmed();
  r.Custodio = Ed_Custodio->currentText().trimmed();
  r.Fecha_Desde = Fecha_De_Libro(Ed_fecha_Desde);
  r.Fecha_Hasta = Fecha_De_Libro(Ed_Fecha_Hasta);
  r.Codigo_Banco = Ed_Banco->currentText().trimmed();
  r.Cuenta_Banco = Ed_Cuenta->currentText().trimmed();
  return r;
}

void TfrmCuentaBancoDefault::Muestra() {
  // The flag must be lowered again on the way out; left raised, a change of bank would no longer
  // clear the account.
  mostrando_ = true;
  const TRegla_Cuenta_Default r = Cuenta.Actual();
  Ed_Empresa->setEditText(r.Empresa);
  Ed_Cartera->setEditText(r.Cartera);
  Ed_Tipo_Movimiento->setEditText(r.Tipo_Movimiento);
  Ed_Emisor->setEditText(r.Emisor);
  Ed_Instrumento->setEditText(r.Instrumento);
  Ed_Moneda_Instrum->setEditText(r.Moneda_Instrum);
  Ed_Contraparte->setEditText(r.Contraparte);
  Ed_Custodio->setEditText(r.Custodio);
  Fija_Fecha_Libro(Ed_fecha_Desde, r.Fecha_Desde);
  Fija_Fecha_Libro(Ed_Fecha_Hasta, r.Fecha_Hasta);
  Ed_Banco->setEditText(r.Codigo_Banco);
  Ed_Cuenta->setEditText(r.Cuenta_Banco);
  mostrando_ = false;
}

// Three states come from the two flags. (true, false), a new rule, opens every field; (false,
// true), a change, opens just the end date, bank and account; (false, false) locks them all. The
// find button is enabled in the last state only, so a search cannot replace a rule being edited.
void TfrmCuentaBancoDefault::Habilita_Campos(bool bTodos, bool bCambio) {
  for (QWidget* w :
       {static_cast<QWidget*>(Ed_Empresa), static_cast<QWidget*>(Ed_Cartera), static_cast<QWidget*>(Ed_Tipo_Movimiento),
        static_cast<QWidget*>(Ed_Emisor), static_cast<QWidget*>(Ed_Instrumento),
        static_cast<QWidget*>(Ed_Moneda_Instrum), static_cast<QWidget*>(Ed_Contraparte),
        static_cast<QWidget*>(Ed_Custodio), static_cast<QWidget*>(Ed_fecha_Desde)})
    w->setEnabled(bTodos);
  for (QWidget* w :
       {static_cast<QWidget*>(Ed_Fecha_Hasta), static_cast<QWidget*>(Ed_Banco), static_cast<QWidget*>(Ed_Cuenta)})
    w->setEnabled(bTodos || bCambio);
  BTN_Busca_TipoFlujo->setEnabled(!bTodos && !bCambio);
}

// Applies permissions only, not the editing state. The confirm and cancel buttons are not touched,
// which is why Confirma checks Editando itself.
void TfrmCuentaBancoDefault::Habilita_Botones() {
  BTN_Insertar->setEnabled(Cuenta.bInserta);
  Agregar1->setEnabled(Cuenta.bInserta);
  BTN_Eliminar->setEnabled(Cuenta.bElimina);
  Eliminar1->setEnabled(Cuenta.bElimina);
  BTN_Modificar->setEnabled(Cuenta.bModifica);
  Modificar1->setEnabled(Cuenta.bModifica);
}

// When the logic refuses, fields and state stay as they were. Otherwise Muestra puts the starting
// values of the new rule on the screen.
void TfrmCuentaBancoDefault::Nuevo() {
  if (!Cuenta.Nuevo()) return;
  Muestra();
  Habilita_Campos(true, false);
  // Focus comes after the enabling, since a disabled widget cannot take it.
  Ed_Empresa->setFocus();
}

// The fields are not filled again: this relies on the last Muestra having shown the current rule.
// Focus goes to the end date, the first field a change may touch.
void TfrmCuentaBancoDefault::Modifica() {
  if (!Cuenta.Modifica()) return;
  Habilita_Campos(false, true);
  Ed_Fecha_Hasta->setFocus();
}

// The rule is read once, so what is saved is exactly what was validated. A failed check returns
// before the fields are locked, leaving the edit open with the user's text in place. The closing
// Muestra replaces that text with the rule the logic now holds.
void TfrmCuentaBancoDefault::Confirma() {
  if (!Cuenta.Editando()) return;
  const TRegla_Cuenta_Default r = Regla();
  if (!Cuenta.Valida_Cuenta_Default(r)) return;
  Habilita_Campos(false, false);
  Cuenta.Graba(r);
  Muestra();
}

// The logic drops the edit first, so that Muestra reads the rule that is current afterwards and
// not the abandoned one.
void TfrmCuentaBancoDefault::Cancela() {
  Cuenta.Cancela();
  Habilita_Campos(false, false);
  Muestra();
}

void TfrmCuentaBancoDefault::Elimina() {
  if (Cuenta.Editando()) return;
  try {
    Cuenta.Elimina();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  // Also reached after a database error, so the fields show the rule the logic holds whether or
  // not the delete went through.
  Muestra();
}

void TfrmCuentaBancoDefault::Busca() {
  if (Cuenta.Editando()) return;
  try {
    // A search that returns false leaves the fields as they are.
    if (Cuenta.Busca()) Muestra();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
}

// The registered name equals the object name set in the constructor; keep the two the same.
void Registra_Pantalla_Cuenta_Banco_Default() {
  Registra_Pantalla_De<TfrmCuentaBancoDefault>(QStringLiteral("frmCuentaBancoDefault"));
}
