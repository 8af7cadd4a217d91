/*
 * Asks whether a large export goes straight to Excel or to a text file, and hands the answer back
 * through the export's request. The registered function builds a dialog for each request, fills in
 * the row limit and the check box option, runs it modally and reads the check box afterwards.
 * Those two fields must be set before the dialog is shown, because showEvent composes the text
 * from them.
 */
#include "ConsultaGeneracionExcel.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

#include "Consulta_Genera_Excel.h"

TfrmConsultaGeneraExcel* frmConsultaGeneraExcel = nullptr;

TfrmConsultaGeneraExcel::TfrmConsultaGeneraExcel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmConsultaGeneraExcel"));
  setWindowTitle(QStringLiteral("Genera Excel"));
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  Memo1 = new QPlainTextEdit(panel);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFocusPolicy(Qt::NoFocus);
  QPalette paleta = Memo1->palette();
  // The read-only memo takes the button colour as its background, so it looks like part of the
  // panel.
  paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
  Memo1->setPalette(paleta);
  BitBtn1 = new QPushButton(QStringLiteral("Traspaso directo a  Excel          "), panel);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Without this, Enter would press this button whenever it had the focus, instead of the default
  // one.
  BitBtn1->setAutoDefault(false);
  BitBtn2 = new QPushButton(QStringLiteral("Generación de archivo de texto"), panel);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setDefault(true);
  CheckBox1 = new QCheckBox(QStringLiteral("Siempre consultar cuando suceda esto"), panel);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(true);

  auto* capa_panel = new QVBoxLayout(panel);
  capa_panel->addWidget(Memo1, 1);
  capa_panel->addWidget(BitBtn1);
  capa_panel->addWidget(BitBtn2);
  capa_panel->addWidget(CheckBox1);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(panel);

  // Both buttons end through done with their own result, so they do not pass through reject.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrNo); });
  resize(317, 247);
}

// The text is composed here and not in the constructor because the caller sets iMax_Rows after
// construction.
void TfrmConsultaGeneraExcel::showEvent(QShowEvent* evento) {
  // A hidden check box keeps its checked state, so the request still gets true for bConsultar.
  if (bOculta_Consulta) CheckBox1->hide();
  Memo1->clear();
  Memo1->setPlainText(QStringLiteral("El archivo a generar tiene mas de ") + QString::number(iMax_Rows) +
                      QStringLiteral(" registros.\n\nEl proceso de traspaso a Excel podria tomar mucho tiempo\n"
                                     "por lo cual es recomendable generar un archivo de texto\n"
                                     "que puede ser importado posteriormente a Excel.\n\n"
                                     "¿Desea de todas formas realizar el traspaso directo?"));
  // Alignment belongs to each block, and every line break starts one: the message has seven, two
  // of them empty.
  for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next()) {
    QTextCursor cursor(b);
    QTextBlockFormat formato = b.blockFormat();
    formato.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(formato);
  }
  // Centres by the client area, without the frame: 317 x 247 on a free area of 1920 x 1040 at the
  // origin goes to 801, 396.
  if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
    move(pantalla->availableGeometry().center() - rect().center());
  QDialog::showEvent(evento);
  BitBtn2->setFocus();
}

// Esc answers as the cancel button does: the text file.
void TfrmConsultaGeneraExcel::keyPressEvent(QKeyEvent* evento) {
  // QDialog would send a plain Esc to reject, which here means cancel.
  if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
    BitBtn2->click();
    return;
  }
  QDialog::keyPressEvent(evento);
}

// Reached by the close box alone.
void TfrmConsultaGeneraExcel::reject() { done(mrCancel); }

void Registra_Consulta_Genera_Excel() {
  Registra_Formulario<TPedido_Genera_Excel>([](TPedido_Genera_Excel& p) {
    auto dialogo = std::make_unique<TfrmConsultaGeneraExcel>();
    dialogo->iMax_Rows = p.iMax_Rows;
    dialogo->bOculta_Consulta = p.bOculta_Consulta;
    const int resultado = Dialogos().Ejecutar_Modal(dialogo.get());
    // The check box is read after any answer, cancel included, while the dialog still exists.
    p.bConsultar = dialogo->CheckBox1->isChecked();
    return resultado;
  });
}
