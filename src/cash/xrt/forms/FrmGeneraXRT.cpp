/*
 * Collects a date range, a classification type and a target folder, and passes them to Generacion,
 * which generates the XRT file or annuls a transfer. The constructor wires the controls, sets the
 * annulment button by the user's permission and gives Generacion callbacks that show the date, the
 * count and the messages. Both commands read the fields, lock the form, run on the GUI thread and
 * unlock the form through the destructor of a local object. Since events are processed during a
 * run, en_proceso_ refuses a second start and refuses closing.
 */
#include "FrmGeneraXRT.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Archivo_Ini.h"
#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"
#include "Permisos.h"
#include "Report_Errores.h"

namespace {

QPushButton* Boton(QWidget* padre, const QString& sNombre, const QString& sTexto, const QString& sHint) {
  auto* b = new QPushButton(sTexto, padre);
  b->setObjectName(sNombre);
  b->setToolTip(sHint);
  return b;
}

}  // namespace

// The codes are trimmed so that they can equal the trimmed text of the field. On a database error
// a box is shown and the pairs read so far are returned, possibly none.
QList<QPair<QString, QString>> Tipos_Clasificacion_Instrumento() {
  QList<QPair<QString, QString>> r;
  try {
    TQuery q;
    q.SQL.Add(
        QStringLiteral("SELECT CODIGO_OBJETO, DESCRIPCION_OBJETO FROM KX_SYS_CLASIFICA WHERE CODIGO_OBJETO IN (SELECT "
                       "CODIGO_CLASIF FROM KX_SYS_CLASIF_OBJ WHERE OBJETO = 'INSTRUM') ORDER BY CODIGO_OBJETO"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) r.append({q.Fields(0).AsString().trimmed(), q.Fields(1).AsString()});
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  return r;
}

TFrmGeneracionXRT::TFrmGeneracionXRT(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmGeneracionXRT"));
  setWindowTitle(kCaption_Generacion_XRT);
  setFixedSize(430, 258);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Fecha_Desde = new TEditFecha(this);
  Fecha_Desde->setObjectName(QStringLiteral("Fecha_Desde"));
  Fecha_Hasta = new TEditFecha(this);
  Fecha_Hasta->setObjectName(QStringLiteral("Fecha_Hasta"));
  Tipo_Clasificacion = new QComboBox(this);
  Tipo_Clasificacion->setObjectName(QStringLiteral("Tipo_Clasificacion"));
  Tipo_Clasificacion->setEditable(true);
  // Typed text is checked against the known codes, so the Enter key must not add it to the list.
  Tipo_Clasificacion->setInsertPolicy(QComboBox::NoInsert);
  Directorio = new QLineEdit(this);
  Directorio->setObjectName(QStringLiteral("Directorio"));
  Btn_Directorio = new QToolButton(this);
  Btn_Directorio->setObjectName(QStringLiteral("Btn_Directorio"));
  Btn_Directorio->setText(QStringLiteral("..."));
  g->addWidget(new QLabel(QStringLiteral("Fecha Desde :"), this), 0, 0);
  g->addWidget(Fecha_Desde, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Hasta :"), this), 1, 0);
  g->addWidget(Fecha_Hasta, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Tipo Clasificacion :"), this), 2, 0);
  g->addWidget(Tipo_Clasificacion, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Directorio Destino :"), this), 3, 0);
  g->addWidget(Directorio, 3, 1);
  g->addWidget(Btn_Directorio, 3, 2);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setValue(0);
  raiz->addWidget(ProgressBar1);
  Lbl_Registro = new QLabel(QStringLiteral("..."), this);
  Lbl_Registro->setObjectName(QStringLiteral("Lbl_Registro"));
  raiz->addWidget(Lbl_Registro);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BtnGeneracion = Boton(this, QStringLiteral("BtnGeneracion"), QStringLiteral("&Generacion"),
                        QStringLiteral("Generación de Archivo de Texto"));
  BtnErrores = Boton(this, QStringLiteral("BtnErrores"), QStringLiteral("&Errores"),
                     QStringLiteral("Impresión de Errores Generados"));
  ZEV_TE_02_05 = Boton(this, QStringLiteral("ZEV_TE_02_05"), QStringLiteral("&Anulación"),
                       QStringLiteral("Anula Traspaso Generado"));
  BtnSalir = Boton(this, QStringLiteral("BtnSalir"), QStringLiteral("&Salir"), QString());
  for (QPushButton* b : {BtnGeneracion, BtnErrores, ZEV_TE_02_05, BtnSalir}) botones->addWidget(b);

  // The flags start false, so when the permission lookup throws before answering, the annulment
  // stays disabled. Of the four answers only bEjecuta is used here.
  bool bEjecuta = false, bInserta = false, bElimina = false, bModifica = false;
  try {
    Permisos_Programa(sempresa_usuario, sperfil_usuario, QStringLiteral("ZEV_TE_02_05"), bEjecuta, bInserta, bElimina,
                      bModifica);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  ZEV_TE_02_05->setEnabled(bEjecuta);

  // During a generation the end date field also serves as a progress display; GeneracionClick
  // keeps the user's text and puts it back.
  Generacion.Muestra_Fecha_Hasta = [this](TFecha d) { Fecha_Hasta->Fecha(d.A_QDate()); };
  // The maximum is set before the value, since QProgressBar ignores a value beyond its current
  // range.
  Generacion.Progreso = [this](int i, int total) {
    ProgressBar1->setMaximum(total);
    ProgressBar1->setValue(i);
    Lbl_Registro->setText(QStringLiteral("Registros Procesados : ") + QString::number(i));
  };
  Generacion.Muestra_Etiqueta = [this](const QString& s) { Lbl_Registro->setText(s); };
  Generacion.Procesa_Eventos = [] { QApplication::processEvents(); };

  connect(BtnGeneracion, &QPushButton::clicked, this, [this] { GeneracionClick(); });
  connect(BtnErrores, &QPushButton::clicked, this, [this] { ErroresClick(); });
  connect(ZEV_TE_02_05, &QPushButton::clicked, this, [this] { AnulacionClick(); });
  // The dialog gets the folder now in the field, and an empty answer leaves that folder in place.
  connect(Btn_Directorio, &QToolButton::clicked, this, [this] {
    const QString s = Dialogos().Elegir_Carpeta(QStringLiteral("Directorio Destino"), Directorio->text());
    if (!s.isEmpty()) Directorio->setText(s);
  });
  // Closing the MDI frame passes through closeEvent too, so a run in progress still refuses it.
  connect(BtnSalir, &QPushButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  // Leaving the start date with no end date copies it.
  connect(Fecha_Desde->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    // An end date already present is kept, whatever its text, and a start date that cannot be read
    // copies nothing.
    if (Fecha_Hasta->currentText().trimmed().isEmpty()) {
      const QDate d = Fecha_Desde->Fecha(&ok);
      if (ok) Fecha_Hasta->Fecha(d);
    }
  });
  connect(Tipo_Clasificacion->lineEdit(), &QLineEdit::editingFinished, this, [this] { Revisa_Clasificacion(); });
  // textEdited is emitted for the user's edits and not for setText, so the correction does not
  // call itself. Text with a lowercase letter is replaced by its uppercase form, cut to 10
  // characters: a pasted "instrument_a" becomes "INSTRUMENT".
  connect(Tipo_Clasificacion->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& s) {
    if (s != s.toUpper()) Tipo_Clasificacion->lineEdit()->setText(s.toUpper().left(10));
  });
}

// The list of codes itself marks the form as loaded. If it came back empty, the next show that is
// not spontaneous loads it again and sets the folder and the classification from the ini file once
// more.
void TFrmGeneracionXRT::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (!clasificaciones_.isEmpty() || evento->spontaneous()) return;
  for (const auto& [codigo, descripcion] : Tipos_Clasificacion_Instrumento()) {
    clasificaciones_ << codigo;
    Tipo_Clasificacion->addItem(codigo);
  }
  const TArchivoIni ini(sArchivo_Ini);
  Directorio->setText(ini.Lee_Texto(kSeccion_XRT, kClave_Carpeta_XRT));
  // Has to follow the addItem calls: the first item added to an empty combo box becomes the
  // current one and would replace this text.
  Tipo_Clasificacion->setEditText(ini.Lee_Texto(kSeccion_XRT, kClave_Clasificacion_XRT));
}

// An empty text is accepted, as is a code in the list. Anything else is cleared after the message,
// so a run started next gets an empty classification.
void TFrmGeneracionXRT::Revisa_Clasificacion() {
  const QString s = Tipo_Clasificacion->currentText().trimmed();
  if (s.isEmpty() || clasificaciones_.contains(s)) return;
  Mensaje_Opciones(QStringLiteral("¡Código Tipo Clasificacion Incorrecto!"), QStringLiteral("Tipo Clasificacion"),
                   TTipoDialogo::Error, {TBoton::Aceptar});
  Tipo_Clasificacion->setEditText(QString());
}

// Only gathers and trims; the checks are Generacion's, which names the field at fault through
// Campo().
TParametros_XRT TFrmGeneracionXRT::Parametros() const {
  return {Fecha_De(Fecha_Desde), Fecha_De(Fecha_Hasta), Tipo_Clasificacion->currentText().trimmed(),
          Directorio->text().trimmed()};
}

// The field must be enabled when this is called, because Qt gives no focus to a disabled widget.
// Habilita(false) disables two of these fields, so the callers unlock the form first.
void TFrmGeneracionXRT::Foco(TCampo_XRT campo) {
  switch (campo) {
    case TCampo_XRT::Desde: Fecha_Desde->setFocus(); break;
    case TCampo_XRT::Hasta: Fecha_Hasta->setFocus(); break;
    case TCampo_XRT::Clasificacion: Tipo_Clasificacion->setFocus(); break;
    case TCampo_XRT::Carpeta: Directorio->setFocus(); break;
    case TCampo_XRT::Ninguno: break;
  }
}

// Locks the form with false and unlocks it with true, keeping en_proceso_ in step. ZEV_TE_02_05 is
// left out on purpose of the permission: unlocking would otherwise enable it for a user without
// the right, so during a run its click is stopped by en_proceso_ alone. The start date and the
// classification stay editable, but a change there does not reach the run, whose parameters were
// read beforehand.
void TFrmGeneracionXRT::Habilita(bool b) {
  en_proceso_ = !b;
  for (QWidget* w :
       {static_cast<QWidget*>(BtnGeneracion), static_cast<QWidget*>(BtnErrores), static_cast<QWidget*>(Fecha_Hasta),
        static_cast<QWidget*>(Directorio), static_cast<QWidget*>(Btn_Directorio), static_cast<QWidget*>(BtnSalir)})
    w->setEnabled(b);
  if (b) ProgressBar1->setValue(0);
}

void TFrmGeneracionXRT::GeneracionClick() {
  if (en_proceso_) return;
  // Checked again here, whatever happened when the field was left, so that Parametros reads a
  // listed code or an empty text.
  Revisa_Clasificacion();
  const TParametros_XRT p = Parametros();
  Habilita(false);
  TResultado_XRT r = TResultado_XRT::Rechazado;
  {
    // Every control comes back however the run ends, and the end date as the user typed it: the
    // field shows each date being written only while the run lasts.
    struct TRestaura {
      TFrmGeneracionXRT* f;
      QString sHasta;
      ~TRestaura() {
        // The text is put back rather than a parsed date, so an incomplete entry also returns
        // exactly as it was.
        f->Fecha_Hasta->setEditText(sHasta);
        f->Habilita(true);
      }
    } restaura{this, Fecha_Hasta->currentText()};
    r = Generacion.Genera(p);
  }
  // The inner block has ended, so the fields are enabled again and can take the focus. The other
  // results go on to the error list, which opens only when it has rows.
  if (r == TResultado_XRT::Rechazado) {
    Foco(Generacion.Campo());
    return;
  }
  if (Generacion.Errores.RecordCount() > 0) ErroresClick();
}

// Uses the same lock as GeneracionClick, but does not check the classification code first and
// opens no error list afterwards.
void TFrmGeneracionXRT::AnulacionClick() {
  if (en_proceso_) return;
  const TParametros_XRT p = Parametros();
  Habilita(false);
  TResultado_XRT r = TResultado_XRT::Rechazado;
  {
    // The destructor unlocks the form even if Anula throws; without it en_proceso_ would stay true
    // and the form could not be closed.
    struct TRestaura {
      TFrmGeneracionXRT* f;
      ~TRestaura() { f->Habilita(true); }
    } restaura{this};
    r = Generacion.Anula(p);
  }
  if (r == TResultado_XRT::Rechazado) Foco(Generacion.Campo());
}

// Serves both the button and the end of a generation. When GeneracionClick calls it, the field
// already holds the user's end date again, so the heading does not show the last date written.
void TFrmGeneracionXRT::ErroresClick() {
  TFrmReport_Errores lista(this);
  lista.Copia_Errores(Generacion.Errores);
  lista.Muestra(QStringLiteral("ERRORES EN GENERACION ARCHIVO XRT AL ") + Fecha_Hasta->currentText().trimmed(), this);
}

// Generacion is still working on its own members during a run, and closing could destroy the form
// under it.
void TFrmGeneracionXRT::closeEvent(QCloseEvent* evento) {
  if (en_proceso_) {
    evento->ignore();
    return;
  }
  evento->accept();
}
