#include "Controles_Tesoreria.h"

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "Formato.h"
#include "Formato_Numero.h"

QToolButton* Boton(QToolBar* barra, const QString& sNombre, const QString& sTexto) {
  auto* b = new QToolButton(barra);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  b->setToolTip(sTexto);
  barra->addWidget(b);
  return b;
}

QLineEdit* Campo(QWidget* padre, const QString& sNombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(sNombre);
  return e;
}

double Lee_Numero(const QString& sTexto) {
  QString t = sTexto.trimmed();
  t.remove(Separador_Decimal() == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
  double f = 0;
  if (t.isEmpty() || !Texto_A_Float(t, f)) return 0;
  return f;
}
