/*
 * Puts the program's messages, file choices and modal forms on screen with Qt widgets. The three
 * file choices share Elige, which builds one QFileDialog, adjusts its columns and side bar, and
 * returns the chosen path or an empty string. Messages are built button by button and answer with
 * the modal result tied to the button pressed. Parents come from the active window at the moment
 * of the call.
 */
#include "Dialogos_Qt.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTreeView>

#include "Ancho_Titulo.h"

// Takes the parts in pairs of text and patterns: "Datos|*.txt;*.csv" gives "Datos (*.txt *.csv)",
// as Qt separates patterns with spaces. A last text without its pattern is left out, and an empty
// filter gives an empty string.
QString Filtro_Qt(const QString& filtro) {
  const QStringList partes = filtro.split(QLatin1Char('|'));
  QStringList salida;
  for (int i = 0; i + 1 < partes.size(); i += 2) {
    QString patron = partes[i + 1];
    patron.replace(QLatin1Char(';'), QLatin1Char(' '));
    salida << partes[i] + QStringLiteral(" (") + patron + QLatin1Char(')');
  }
  return salida.join(QLatin1String(";;"));
}

namespace {
class TLista_Archivos final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Column 3 of QFileSystemModel is the modification date. The index belongs to this proxy, so it
  // is mapped to the source before the file model is asked. QLocale() is the default locale the
  // program has set. Other columns and roles go through unchanged.
  QVariant data(const QModelIndex& indice, int rol) const override {
    auto* archivos = qobject_cast<QFileSystemModel*>(sourceModel());
    if (rol == Qt::DisplayRole && indice.column() == 3 && archivos)
      return QLocale().toString(archivos->lastModified(mapToSource(indice)), QLocale::ShortFormat);
    return QIdentityProxyModel::data(indice, rol);
  }
};

// Runs the dialog and returns the first path chosen, or an empty string when the user cancels, so
// callers test for empty. The mode and the accept mode are what tell opening, saving and choosing
// a folder apart.
QString Elige(const QString& titulo, const QString& carpeta, const QString& filtro, QFileDialog::FileMode modo,
              QFileDialog::AcceptMode aceptacion) {
  // Without a folder of its own a choice starts in the run's folder (a load's sample files), not
  // in the last folder another screen chose.
  QFileDialog dialogo(QApplication::activeWindow(), titulo, carpeta.isEmpty() ? QDir::currentPath() : carpeta, filtro);
  // Qt's own dialog: its texts and dates follow the program's language.
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setFileMode(modo);
  dialogo.setAcceptMode(aceptacion);
  if (modo == QFileDialog::Directory) dialogo.setOption(QFileDialog::ShowDirsOnly);
  // The proxy is a child of the dialog and is destroyed with it. The views below are looked up by
  // Qt's internal object names; if one is not found, its widths stay as Qt sets them.
  dialogo.setProxyModel(Crea_Lista_Archivos(&dialogo));
  // "Tamaño", "Tipo" and the date as wide as their texts ("documento de texto sencillo") and titles.
  if (auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView")))
    for (int c = 1; c <= 3; ++c) lista->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  // The side bar's places whole, room kept for its scroll bar.
  if (auto* lado = dialogo.findChild<QListView*>(QStringLiteral("sidebar")))
    lado->setMinimumWidth(lado->sizeHintForColumn(0) + 2 * lado->frameWidth() +
                          lado->verticalScrollBar()->sizeHint().width());
  if (dialogo.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty string for an empty list, where an index would be out of range.
  return dialogo.selectedFiles().value(0);
}
}  // namespace

// Created without a source model; QFileDialog::setProxyModel connects it to the dialog's file
// model.
QAbstractProxyModel* Crea_Lista_Archivos(QObject* padre) { return new TLista_Archivos(padre); }

int TDialogosQt::Mostrar_Mensaje(const TMensaje& m) {
  QMessageBox caja(QApplication::activeWindow());
  caja.setWindowTitle(m.titulo);
  caja.setText(m.texto);
  if (!m.detalle.isEmpty()) caja.setDetailedText(m.detalle);
  switch (m.tipo) {
    case TTipoDialogo::Advertencia: caja.setIcon(QMessageBox::Warning); break;
    case TTipoDialogo::Error: caja.setIcon(QMessageBox::Critical); break;
    case TTipoDialogo::Informacion: caja.setIcon(QMessageBox::Information); break;
    case TTipoDialogo::Confirmacion: caja.setIcon(QMessageBox::Question); break;
    case TTipoDialogo::Personalizado: caja.setIcon(QMessageBox::NoIcon); break;
  }
  // The buttons are custom ones, for which exec() returns no useful standard code, so each button
  // is tied to its own modal result.
  QHash<QAbstractButton*, int> resultados;
  for (const TBotonMensaje& b : m.botones) {
    // The reject role lets Qt treat a lone No, Cancelar or Cerrar as the button that Escape
    // presses.
    const QMessageBox::ButtonRole rol = (b.tipo == TBoton::No || b.tipo == TBoton::Cancelar || b.tipo == TBoton::Cerrar)
                                            ? QMessageBox::RejectRole
                                            : QMessageBox::AcceptRole;
    QPushButton* boton = caja.addButton(b.caption, rol);
    resultados.insert(boton, Resultado_Modal(b.tipo));
    if (b.tipo == m.defecto) caja.setDefaultButton(boton);
  }
  // The box sizes itself to its text: a row as wide as its caption keeps the caption whole.
  if (auto* rejilla = qobject_cast<QGridLayout*>(caja.layout()))
    rejilla->addItem(new QSpacerItem(Ancho_Titulo(&caja), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                     rejilla->rowCount(), 0, 1, rejilla->columnCount());
  caja.exec();
  // If no known button was pressed, the answer is mrCancel.
  return resultados.value(caja.clickedButton(), mrCancel);
}

QString TDialogosQt::Elegir_Archivo_Abrir(const QString& titulo, const QString& carpeta, const QString& filtro) {
  return Elige(titulo, carpeta, Filtro_Qt(filtro), QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

// AnyFile accepts a name that does not exist yet, which ExistingFile would refuse.
QString TDialogosQt::Elegir_Archivo_Guardar(const QString& titulo, const QString& carpeta, const QString& filtro) {
  return Elige(titulo, carpeta, Filtro_Qt(filtro), QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

QString TDialogosQt::Elegir_Carpeta(const QString& titulo, const QString& carpeta) {
  return Elige(titulo, carpeta, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
}

int TDialogosQt::Ejecutar_Modal(QDialog* formulario) {
  // A null form counts as cancelled.
  if (!formulario) return mrCancel;
  // Polishing applies the style and its fonts first, so the title width is adjusted on the form's
  // final look.
  formulario->ensurePolished();
  Ajusta_Ancho_Titulo(formulario);
  return formulario->exec();
}

int TDialogosQt::Ejecutar_Formulario(TPedido_Formulario& pedido) { return Ejecuta_Fabrica_Formulario(pedido); }

void TDialogosQt::Sonido_Advertencia() { QApplication::beep(); }
