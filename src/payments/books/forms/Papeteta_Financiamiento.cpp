/*
 * Lays out the financing letter in code as a banded report and shows it in the preview. The
 * constructor fixes the layout once: addressee and body in the page header, one detail line per
 * instrument, closing and signature in the summary. Texts that vary are left empty but named;
 * Prepara fills them by those names and reloads the instrument table bound to the report, so it
 * has to run before Muestra.
 */
#include "Papeteta_Financiamiento.h"

#include "RPreview.h"

namespace {
const TFuente kTexto{QStringLiteral("Arial"), 10};
const TFuente kNegrita{QStringLiteral("Arial"), 10, true};
}  // namespace

TFrmPapeleta_Fininciamiento::TFrmPapeleta_Fininciamiento(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmPapeleta_Fininciamiento"));
  setWindowTitle(QStringLiteral("Papeleta Financiamiento"));
  QRY_DetallePacto.setObjectName(QStringLiteral("QRY_DetallePacto"));
  // The detail band refers to these two columns by name in brackets, and Prepara fills them by
  // name: a rename has to be made in all three places.
  QRY_DetallePacto.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30);
  QRY_DetallePacto.Agrega_Campo(QStringLiteral("valor_nominal"), TTipoCampo::Flotante);

  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 95;
  h.Texto(90, 5, 105, 6, QString(), kTexto, int(Qt::AlignRight | Qt::AlignVCenter)).Nombre =
      QStringLiteral("Label_Fecha");
  h.Texto(10, 20, 60, 6, QStringLiteral("Señores"), kTexto);
  h.Texto(10, 26, 150, 6, QString(), kNegrita).Nombre = QStringLiteral("Label_Banco");
  h.Texto(10, 32, 60, 6, QStringLiteral("Presente"), kTexto);
  TElemento& cuerpo = h.Texto(10, 48, 175, 24, QString(), kTexto, int(Qt::AlignLeft | Qt::AlignTop));
  cuerpo.Nombre = QStringLiteral("QRMemo2");
  cuerpo.Ajuste = true;
  h.Linea(10, 80, 175);
  // The headings share position and width with the detail fields (20 and 80, 110 and 50), so move
  // both together. They end at 84 + 6 = 90, inside the band's height of 95.
  h.Texto(20, 84, 80, 6, QStringLiteral("Nemotecnico "), kNegrita);
  h.Texto(110, 84, 50, 6, QStringLiteral("Nominales"), kNegrita, int(Qt::AlignRight | Qt::AlignVCenter));

  TBanda& d = r.Detalle;
  d.Alto = 6;
  d.Texto(20, 0, 80, 6, QStringLiteral("[Nemotecnico]"), kTexto);
  d.Texto(110, 0, 50, 6, QStringLiteral("[valor_nominal]"), kTexto, int(Qt::AlignRight | Qt::AlignVCenter)).Mascara =
      QStringLiteral("%2.2n");

  TBanda& s = r.Resumen;
  s.Alto = 70;
  TElemento& cierre = s.Texto(10, 10, 175, 40, QString(), kTexto, int(Qt::AlignLeft | Qt::AlignTop));
  cierre.Nombre = QStringLiteral("QRMemo1");
  cierre.Ajuste = true;
  s.Linea(110, 55, 75);
  s.Texto(110, 57, 75, 6, QString(), kTexto, int(Qt::AlignCenter)).Nombre = QStringLiteral("Label_Firma");
  r.Datos(QRY_DetallePacto);
}

void TFrmPapeleta_Fininciamiento::Prepara(const TCarta_Financiamiento& c) {
  sTipo_Papeleta = c.sTipo_Papeleta;
  dFecha_Papeleta = c.dFecha_Papeleta;
  // Emptied first, so that preparing a second letter does not keep the instruments of the one
  // before.
  QRY_DetallePacto.EmptyTable();
  for (const TInstrumento_Carta& i : c.Instrumentos) {
    QRY_DetallePacto.Append();
    QRY_DetallePacto.FieldByName(QStringLiteral("Nemotecnico")).AsString(i.Nemotecnico);
    QRY_DetallePacto.FieldByName(QStringLiteral("valor_nominal")).AsFloat(i.valor_nominal);
  }
  // The appends leave the last instrument as the current row.
  QRY_DetallePacto.First();
  frxReport1.Asigna_Texto(QStringLiteral("Label_Fecha"), c.Label_Fecha);
  frxReport1.Asigna_Texto(QStringLiteral("Label_Banco"), c.Label_Banco);
  frxReport1.Asigna_Texto(QStringLiteral("QRMemo2"), c.QRMemo2);
  // The closing comes as a list of lines and goes into one element, joined by line feeds; an empty
  // list gives an empty text.
  frxReport1.Asigna_Texto(QStringLiteral("QRMemo1"), c.QRMemo1.join(QLatin1Char('\n')));
  frxReport1.Asigna_Texto(QStringLiteral("Label_Firma"), c.Label_Firma);
}

int TFrmPapeleta_Fininciamiento::Muestra(QWidget* owner) {
  return Muestra_Vista_Previa(frxReport1, QString(), {}, owner ? owner : this);
}
