/*
 * Provides an editable date field that opens a calendar in place of a drop-down list, and the
 * calendar dialog itself. TEditFecha::showPopup calls Dialogo_Calendario, which passes the field's
 * position and text on and takes back the new text. Calendar requests are answered by the handler
 * registered at the end, which creates TMyCalendar, places it by the field and returns the date on
 * OK. Inside the dialog the month and year boxes drive the day grid, DateVal follows the grid, and
 * actualizando_ silences both while the controls are being loaded.
 */
#include "Frm_Calendario.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>

#include "Dialogos.h"
#include "Dialogos_Entrada.h"
#include "Fecha.h"
#include "Tabla_Memoria.h"

namespace {
// The order matters: the index plus one is used as the month number.
const QStringList kMeses = {QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
                            QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
                            QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
                            QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
// Index i of YearCombo stands for 1994 + i, so index 6 is 2000; the list must therefore run
// without gaps from this year.
constexpr int kPrimer_Anio = 1994;
// The list reaches this many years past today (it once ended at 2005).
constexpr int kAnios_Futuros = 30;
constexpr QSize kTamano_Calendario{200, 170};

// Text that is not a date gives a null QDate; ok may be null when the caller does not need to
// know.
QDate Fecha_De_Texto(const QString& texto, bool* ok) {
  bool valida = false;
  const TFecha f = TFecha::Desde_Texto(texto.trimmed(), &valida);
  if (ok) *ok = valida;
  return valida ? f.A_QDate() : QDate();
}
}  // namespace

TMyCalendar::TMyCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("MyCalendar"));
  setWindowTitle(QStringLiteral("Seleccione Fecha"));
  OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  for (QPushButton* boton : {OkButton, CancelButton}) {
    boton->setFlat(true);
    // Picture only: Enter reaches the default button, the grid keeps its keys.
    boton->setAutoDefault(false);
    // Tab still reaches the buttons, but a click on them does not take the focus.
    boton->setFocusPolicy(Qt::TabFocus);
  }
  MonthCombo = new QComboBox(this);
  MonthCombo->setObjectName(QStringLiteral("MonthCombo"));
  MonthCombo->addItems(kMeses);
  YearCombo = new QComboBox(this);
  YearCombo->setObjectName(QStringLiteral("YearCombo"));
  const int ultimo = QDate::currentDate().year() + kAnios_Futuros;
  for (int anio = kPrimer_Anio; anio <= ultimo; ++anio) YearCombo->addItem(QString::number(anio));
  Calendar1 = new QCalendarWidget(this);
  Calendar1->setObjectName(QStringLiteral("Calendar1"));
  Calendar1->setFirstDayOfWeek(Qt::Sunday);
  Calendar1->setNavigationBarVisible(false);
  Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Calendar1->setToolTip(QStringLiteral("Haga click en una fecha para seleccionar"));

  auto* arriba = new QHBoxLayout;
  arriba->setContentsMargins(0, 0, 0, 0);
  arriba->addWidget(MonthCombo, 1);
  arriba->addWidget(YearCombo);
  arriba->addWidget(OkButton);
  arriba->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addLayout(arriba);
  layout->addWidget(Calendar1, 1);
  // The window takes the size it is given, never less than the month names and the weekdays need.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  MonthCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  YearCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  YearCombo->setMinimumContentsLength(4);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The index is -1 when no entry is current, which must not be turned into a month.
  connect(MonthCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!actualizando_ && i >= 0) Mueve_Calendario(Calendar1->selectedDate().year(), i + 1);
  });
  connect(YearCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!actualizando_ && i >= 0) Mueve_Calendario(kPrimer_Anio + i, Calendar1->selectedDate().month());
  });
  connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TMyCalendar::Calendar1Change);
  connect(Calendar1, &QCalendarWidget::activated, this, &QDialog::accept);
  // Takes the larger value in each direction: a minimum of 260 x 150 turns 200 x 170 into 260 x
  // 170.
  resize(kTamano_Calendario.expandedTo(minimumSizeHint()));
}

void TMyCalendar::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  FormShow();
  FormActivate();
}

// Takes 5 pixels off width and height at each showing, but never goes below the minimum: 300 x 200
// becomes 295 x 195 if that still fits.
void TMyCalendar::FormShow() { resize(QSize(width() - 5, height() - 5).expandedTo(minimumSizeHint())); }

// Loads DateVal into the grid and the boxes. With the flag up, the boxes do not move the grid and
// the grid does not overwrite DateVal. The closing call, made with the flag down, stores the
// grid's date. If DateVal is invalid the grid keeps its own selection, today in a new calendar,
// and that becomes the value.
void TMyCalendar::FormActivate() {
  actualizando_ = true;
  if (DateVal.isValid()) {
    Calendar1->setSelectedDate(DateVal);
    Calendar1->setCurrentPage(DateVal.year(), DateVal.month());
  }
  OkButton->setText(QString());
  CancelButton->setText(QString());
  const QDate fecha = Calendar1->selectedDate();
  MonthCombo->setCurrentIndex(fecha.month() - 1);
  // A year outside the list is not found and leaves the year box blank, while the grid keeps the
  // date.
  YearCombo->setCurrentIndex(YearCombo->findText(QString::number(fecha.year())));
  actualizando_ = false;
  Calendar1Change();
}

void TMyCalendar::Mueve_Calendario(int anio, int mes) {
  const QDate actual = Calendar1->selectedDate();
  const QDate primero(anio, mes, 1);
  // Keeps the day but cuts it to the length of the new month: 31 March moved to April becomes 30
  // April. Without the cut the date would be invalid.
  const QDate nueva(anio, mes, qMin(actual.day(), primero.daysInMonth()));
  Calendar1->setSelectedDate(nueva);
  Calendar1->setCurrentPage(anio, mes);
}

void TMyCalendar::Calendar1Change() {
  if (!actualizando_) DateVal = Calendar1->selectedDate();
}

TEditFecha::TEditFecha(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Room for eight digits and two separators.
  lineEdit()->setMaxLength(10);
}

QDate TEditFecha::Fecha(bool* ok) const { return Fecha_De_Texto(currentText(), ok); }

void TEditFecha::Fecha(const QDate& fecha) { setEditText(fecha.isValid() ? TFecha::Desde(fecha).Texto() : QString()); }

// The base popup is not called, so the combo box never shows a list of its own.
void TEditFecha::showPopup() { Dialogo_Calendario(this); }

int TEditFecha::Ancho_Fecha_Entera() const {
  const QFontMetricsF fm(font());
  qreal digito = 0;
  // Digits can differ in width in some fonts, so the widest one stands for all.
  for (char c = '0'; c <= '9'; ++c) digito = qMax(digito, fm.horizontalAdvance(QLatin1Char(c)));
  // Eight of the widest digit and the two slashes, rounded up; the line edit keeps 2 pixels each
  // side of its text, plus its own text margins and the cursor.
  const QMargins margenes = lineEdit() ? lineEdit()->textMargins() : QMargins();
  const int texto =
      qCeil(8 * digito + 2 * fm.horizontalAdvance(QLatin1Char('/'))) + 2 * 2 + 2 + margenes.left() + margenes.right();
  // The frame and the button: what the style leaves outside the edit field at the field's height.
  QStyleOptionComboBox opcion;
  initStyleOption(&opcion);
  // The width of 1000 is only a trial: if the style leaves 970 for the edit field, the remaining
  // 30 are frame and button and are added to the text width.
  opcion.rect = QRect(0, 0, 1000, QComboBox::sizeHint().height());
  const QRect campo = style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, this);
  return texto + opcion.rect.width() - campo.width();
}

QSize TEditFecha::sizeHint() const {
  QSize s = QComboBox::sizeHint();
  s.setWidth(qMax(s.width(), Ancho_Fecha_Entera()));
  return s;
}

// The same floor as in sizeHint, so a layout short of space does not squeeze the field until the
// date is cut.
QSize TEditFecha::minimumSizeHint() const {
  QSize s = QComboBox::minimumSizeHint();
  s.setWidth(qMax(s.width(), Ancho_Fecha_Entera()));
  return s;
}

// Drops the earlier connection first, so a field linked anew no longer follows its old table. An
// empty link ends there and leaves the text as it is.
void TEditFecha::Enlaza(TTablaMemoria* tabla, const QString& sCampo) {
  disconnect(cambio_);
  enlace_ = TCampo_Enlazado{tabla, sCampo};
  if (!enlace_.Enlazado()) return;
  cambio_ = connect(tabla, &QAbstractItemModel::dataChanged, this, &TEditFecha::Refresca);
  Refresca();
}

// Runs for a change in any cell of the table, not just the linked field.
void TEditFecha::Refresca() {
  if (enlace_.Enlazado()) setEditText(Texto_Campo(enlace_));
}

// Puts the calendar just below the field, or above it when the bottom would not fit, and shifts it
// left at the right edge. On a 1024 x 768 screen with a 200 x 170 calendar, a field at left 900,
// top 700 and height 24 gives x = 1024 - 200 - 1 = 823 and y = 700 - 170 = 530.
QPoint Posicion_Calendario(const QRect& campo, const QSize& pantalla, const QSize& calendario) {
  const int izquierda = campo.left();
  const int arriba = campo.top();
  const int abajo = campo.top() + campo.height();
  int x = izquierda + 1;
  if (izquierda + calendario.width() + 1 > pantalla.width()) x = pantalla.width() - calendario.width() - 1;
  int y = abajo + 1;
  if (abajo + calendario.height() + 1 > pantalla.height()) y = arriba - calendario.height();
  return {x, y};
}

bool Dialogo_Calendario(QComboBox* campo) {
  const QRect rect(campo->mapToGlobal(QPoint(0, 0)), campo->size());
  // Null for any other combo box, which then asks with an empty link.
  const auto* fecha = qobject_cast<TEditFecha*>(campo);
  QString texto = campo->currentText();
  // When the answer is false the field keeps its text.
  if (!Dialogo_Calendario_Campo(fecha ? fecha->Enlace() : TCampo_Enlazado{}, rect, texto)) return false;
  campo->setEditText(texto);
  return true;
}

void Registra_Frm_Calendario() {
  Registra_Formulario<TPedido_Calendario>([](TPedido_Calendario& p) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto calendario = std::make_unique<TMyCalendar>();
    QApplication::restoreOverrideCursor();
    calendario->DateVal = p.dFecha.A_QDate();

    // Sized before it is placed, because the position depends on whether this size fits.
    calendario->resize(kTamano_Calendario.expandedTo(calendario->minimumSizeHint()));
    // Null when the field's centre lies on no screen; the primary screen and then a fixed size
    // stand in.
    const QScreen* pantalla = QGuiApplication::screenAt(p.rCampo.center());
    if (!pantalla) pantalla = QApplication::primaryScreen();
    const QSize tamano_pantalla = pantalla ? pantalla->geometry().size() : QSize(1024, 768);
    calendario->move(Posicion_Calendario(p.rCampo, tamano_pantalla, calendario->size()));

    const int resultado = Dialogos().Ejecutar_Modal(calendario.get());
    // DateVal follows every click in the grid, so it is copied only on OK; otherwise the request
    // keeps its date.
    if (resultado == mrOk) p.dFecha = TFecha::Desde(calendario->DateVal);
    return resultado;
  });
}
