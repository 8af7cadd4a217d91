/*
 * Copies a query or a memory table into a table owned by a temporary window, adjusts titles and
 * masks on that copy, and runs the window modally. The two public overloads differ in the copy
 * function they pass to the shared Muestra. Muestra copies first, then edits the field
 * definitions, and attaches the grid last, so the grid meets finished columns. The caller's
 * dataset is taken as const, and the copied rows go when the call ends.
 */
#include "Muestra_Grilla.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>

#include "Consulta.h"
#include "Dialogos.h"
#include "Valores.h"

TFrm_Muestra_Grilla* Frm_Muestra_Grilla = nullptr;

namespace {

constexpr int kAncho_Boton = 87;
constexpr int kAlto_Boton = 28;
constexpr int kAlto_Ventana = 300;
constexpr int kAlto_Panel = 41;

// The platform's message of a failed typecast, in the application's error box.
void Muestra_Error_Conversion() {
  TMensaje m;
  m.texto = QStringLiteral("Invalid class typecast");
  m.titulo = QCoreApplication::applicationName();
  m.tipo = TTipoDialogo::Error;
  m.botones = {{TBoton::Aceptar, QStringLiteral("Aceptar")}};
  m.defecto = TBoton::Aceptar;
  Dialogos().Mostrar_Mensaje(m);
}

void Muestra(const std::function<void(TTablaMemoria&)>& copia, const QString& caption, int width,
             const TRegArrayGrilla& columnas) {
  std::unique_ptr<TFrm_Muestra_Grilla> forma = std::make_unique<TFrm_Muestra_Grilla>();
  TTablaMemoria& t = forma->T_General;
  // Exceptions derived from std::exception stop here; anything else thrown by the copy passes on
  // to the caller.
  try {
    copia(t);
  } catch (const std::exception&) {
    return;  // a failed copy ends quietly
  }
  if (t.IsEmpty()) return;

  for (int i = 0; i < t.FieldCount(); ++i) {
    TDefCampo& campo = t.Campo(i);
    // QVariantList::value returns an invalid variant past the end, so a list shorter than the
    // field count is accepted.
    const QString sLabel = Valor_Texto(columnas.sLabel.value(i));
    const QString sMask = Valor_Texto(columnas.sMask.value(i));
    if (!sLabel.isEmpty()) campo.Etiqueta = sLabel;
    if (!sMask.isEmpty()) {
      // The error return leaves nothing to undo: the fields changed so far belong to the temporary
      // copy, and Frm_Muestra_Grilla is not set yet.
      if (campo.Tipo != TTipoCampo::Flotante) {
        Muestra_Error_Conversion();
        return;
      }
      campo.Mascara = sMask;
    }
    // Titles of two lines: "~" breaks the line.
    campo.Etiqueta = Titulo_En_Lineas(campo.DisplayLabel());
  }
  forma->Grilla_Detalle->setModel(&t);
  // Row heights come from the wrapped cell texts, so the model has to be attached before this.
  forma->Grilla_Detalle->resizeRowsToContents();

  forma->setFixedSize(width, kAlto_Ventana);
  // Rounded as the platform rounds: halves to even.
  const int izquierda = static_cast<int>(std::nearbyint((width - kAncho_Boton) / 2.0));
  // Width 600 gives 256.5 and a left edge of 256; width 602 gives 257.5 and 258. The top is 13 / 2
  // = 6 by integer division.
  forma->Btn_Aceptar->setGeometry(izquierda, (kAlto_Panel - kAlto_Boton) / 2, kAncho_Boton, kAlto_Boton);
  forma->setWindowTitle(caption);
  if (const QScreen* pantalla = QGuiApplication::primaryScreen())
    forma->move(pantalla->availableGeometry().center() - QPoint(width / 2, kAlto_Ventana / 2));

  Frm_Muestra_Grilla = forma.get();
  Dialogos().Ejecutar_Modal(forma.get());
  Frm_Muestra_Grilla = nullptr;
  // The grid lets go of the table before it is emptied. T_General is a member and is destroyed
  // before the base class deletes the child grid.
  forma->Grilla_Detalle->setModel(nullptr);
  t.EmptyTable();
}

}  // namespace

TFrm_Muestra_Grilla::TFrm_Muestra_Grilla(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Frm_Muestra_Grilla"));
  setWindowTitle(QStringLiteral("Muestra Grilla"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma")));
  T_General.setObjectName(QStringLiteral("T_General"));

  Grilla_Detalle = new QTableView(this);
  Grilla_Detalle->setObjectName(QStringLiteral("Grilla_Detalle"));
  Grilla_Detalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grilla_Detalle->setShowGrid(true);
  Grilla_Detalle->setWordWrap(true);
  Grilla_Detalle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Grilla_Detalle->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QHeaderView* titulos = Grilla_Detalle->horizontalHeader();
  titulos->setSectionResizeMode(QHeaderView::Interactive);
  titulos->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  QFont negrita = titulos->font();
  negrita.setBold(true);
  titulos->setFont(negrita);
  // Leaves room for a title that "~" breaks into two lines, plus 8 pixels.
  titulos->setMinimumHeight(2 * QFontMetrics(negrita).lineSpacing() + 8);

  Panel_Botones = new QWidget(this);
  Panel_Botones->setObjectName(QStringLiteral("Panel_Botones"));
  Panel_Botones->setFixedHeight(kAlto_Panel);
  Btn_Aceptar = new QPushButton(QStringLiteral("Aceptar"), Panel_Botones);
  Btn_Aceptar->setObjectName(QStringLiteral("Btn_Aceptar"));
  // The button is in no layout; Muestra centres it once the window's width is known.
  Btn_Aceptar->setGeometry(0, (kAlto_Panel - kAlto_Boton) / 2, kAncho_Boton, kAlto_Boton);
  connect(Btn_Aceptar, &QPushButton::clicked, this, &QDialog::accept);

  auto* capas = new QVBoxLayout(this);
  capas->setContentsMargins(0, 0, 0, 0);
  capas->setSpacing(0);
  capas->addWidget(Grilla_Detalle, 1);
  capas->addWidget(Panel_Botones);
}

void Muestra_Grilla(const TQuery& dataset, const QString& caption, int width, const TRegArrayGrilla& columnas) {
  Muestra([&dataset](TTablaMemoria& t) { t.Llena_Desde(dataset); }, caption, width, columnas);
}

void Muestra_Grilla(const TTablaMemoria& dataset, const QString& caption, int width, const TRegArrayGrilla& columnas) {
  Muestra(
      [&dataset](TTablaMemoria& t) {
        for (int i = 0; i < dataset.FieldCount(); ++i) {
          const TDefCampo& d = dataset.Campo(i);
          // Agrega_Campo's result is assigned the whole definition, so settings beyond its four
          // arguments, such as the mask, come along too.
          t.Agrega_Campo(d.Nombre, d.Tipo, d.Tamano, d.Etiqueta) = d;
        }
        t.Copia_Desde(dataset);
      },
      caption, width, columnas);
}
