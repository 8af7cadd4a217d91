/*
 * Lets the user choose a file and a load date, runs the load held in Carga and shows its progress
 * and its errors. The constructor builds the controls and hands the load two callbacks, one for
 * the progress text and one that lets Qt handle events. Those events can bring clicks and close
 * requests in the middle of a load, so en_proceso_ refuses a second start and refuses closing. A
 * rejected load moves the focus to a field; a finished one with error rows opens the report.
 */
#include "FrmCargaXRT.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "Frm_Calendario.h"
#include "RPreview.h"
#include "Report_Errores.h"

namespace {
QPushButton* Boton(QWidget* padre, const QString& sNombre, const QString& sTexto, const QString& sHint) {
  auto* b = new QPushButton(sTexto, padre);
  b->setObjectName(sNombre);
  b->setToolTip(sHint);
  return b;
}
}  // namespace

TFrm_CargaXRT::TFrm_CargaXRT(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frm_CargaXRT"));
  setWindowTitle(kCaption_Carga_XRT);
  setFixedSize(469, 197);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  FilenameEdit = new QLineEdit(this);
  FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
  BtnArchivo = new QToolButton(this);
  BtnArchivo->setObjectName(QStringLiteral("BtnArchivo"));
  BtnArchivo->setText(QStringLiteral("..."));
  Fecha_Carga = new TEditFecha(this);
  Fecha_Carga->setObjectName(QStringLiteral("Fecha_Carga"));
  g->addWidget(new QLabel(QStringLiteral("Archivo Lectura :"), this), 0, 0);
  g->addWidget(FilenameEdit, 0, 1);
  g->addWidget(BtnArchivo, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Fecha Carga :"), this), 1, 0);
  g->addWidget(Fecha_Carga, 1, 1);
  Lbl_Registro = new QLabel(QStringLiteral("Registros Procesados :"), this);
  Lbl_Registro->setObjectName(QStringLiteral("Lbl_Registro"));
  raiz->addWidget(Lbl_Registro);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BtnCarga = Boton(this, QStringLiteral("BtnCarga"), QStringLiteral("&Carga"), QStringLiteral("Carga de Tasas"));
  BtnErrores = Boton(this, QStringLiteral("BtnErrores"), QStringLiteral("&Errores"),
                     QStringLiteral("Impresión de Errores Generados"));
  BtnErrores->setEnabled(false);
  BtnSalir = Boton(this, QStringLiteral("BtnSalir"), QStringLiteral("&Salir"), QString());
  for (QPushButton* b : {BtnCarga, BtnErrores, BtnSalir}) botones->addWidget(b);

  // The load runs on the GUI thread, so the label repaints during it only when events are
  // processed. The captured this stays valid because Carga is a member of the form.
  Carga.Muestra_Registro = [this](const QString& s) { Lbl_Registro->setText(s); };
  Carga.Procesa_Eventos = [] { QApplication::processEvents(); };
  connect(BtnArchivo, &QToolButton::clicked, this, [this] { Elige_Archivo(); });
  connect(BtnCarga, &QPushButton::clicked, this, [this] { CargaClick(); });
  // Inside an MDI area the frame is what has to close. QMdiSubWindow first asks the form to close,
  // so closeEvent can still refuse.
  connect(BtnSalir, &QPushButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  // setText emits textChanged again, and the comparison ends that recursion.
  // Limpia_Nombre_Archivo_XRT must therefore leave an already cleaned name unchanged.
  connect(FilenameEdit, &QLineEdit::textChanged, this, [this](const QString& s) {
    const QString limpio = Limpia_Nombre_Archivo_XRT(s);
    if (limpio != s) FilenameEdit->setText(limpio);
  });
}

void TFrm_CargaXRT::Elige_Archivo() {
  // The file XRT returns is looked for where the other loads look for theirs (the run's folder),
  // not in the folder the generation writes to. "*.txt" also finds ".TXT" files.
  const QString s =
      Dialogos().Elegir_Archivo_Abrir(QStringLiteral("Archivo Lectura"), QString(),
                                      QStringLiteral("Archivos de texto|*.txt;*.TXT|Todos los Archivos|*.*"));
  // An empty answer keeps the name already in the field.
  if (!s.isEmpty()) FilenameEdit->setText(s);
}

void TFrm_CargaXRT::CargaClick() {
  if (en_proceso_) return;
  bool ok = false;
  const QDate d = Fecha_Carga->Fecha(&ok);
  // Without a valid date a default TFecha goes to the load, which does the checking and names the
  // field through Campo().
  const TParametros_Carga_XRT p{FilenameEdit->text(), ok ? TFecha::Desde(d) : TFecha()};
  en_proceso_ = true;
  BtnCarga->setEnabled(false);
  BtnSalir->setEnabled(false);
  const TResultado_Carga_XRT r = Carga.Carga(p);
  en_proceso_ = false;
  BtnCarga->setEnabled(true);
  BtnSalir->setEnabled(true);
  // The focus can move only now that the load is over; a rejection that is not about the date goes
  // to the file name.
  if (r == TResultado_Carga_XRT::Rechazado) {
    if (Carga.Campo() == TCampo_Carga_XRT::Fecha)
      Fecha_Carga->setFocus();
    else
      FilenameEdit->setFocus();
    return;
  }
  // Errors open the report only when the result is Cargado.
  if (r == TResultado_Carga_XRT::Cargado && Carga.Errores.RecordCount() > 0) Muestra_Errores();
}

// The preview receives the address of lista's table and a lambda that refers to lista, a local
// object, so lista has to outlive the preview.
void TFrm_CargaXRT::Muestra_Errores() {
  TFrmReport_Errores lista(this);
  lista.Copia_Errores(Carga.Errores);
  // The report's name differs from its title.
  Muestra_Vista_Previa(
      lista.frxReport1, QStringLiteral("ERRORES EN CARGA DE ARCHIVO XRT AL ") + Fecha_Carga->currentText().trimmed(),
      TFuente_Vista_Previa{1, &lista.T_Paradox, nullptr}, this,
      [&lista](TFrmRPreview&) { lista.frxReport1.Nombre = QStringLiteral("ERRORES EN CARGA ARCHIVO XRT"); });
}

// Closing in the middle of a load could destroy Carga while its own method is still on the call
// stack.
void TFrm_CargaXRT::closeEvent(QCloseEvent* evento) {
  if (en_proceso_) {
    evento->ignore();
    return;
  }
  evento->accept();
}
