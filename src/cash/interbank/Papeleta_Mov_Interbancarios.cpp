/*
 * Lays out a one-page transfer voucher on a report from the first row of a query. Each value goes
 * through small helpers that trim or format it and give empty text when the query has no row, so
 * the fixed labels are still drawn on an empty voucher. A running height carries the layout down
 * the page: each block of rows moves it on, and the signature lines hang from where the last block
 * ended. The names of the banks and of the user come from a separate look-up by identity code, not
 * from the query.
 */
#include "Papeleta_Mov_Interbancarios.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Formato.h"
#include "Lecturas_Tesoreria.h"
#include "Reporte.h"

const QString kNombre_Papeleta = QStringLiteral("Papeleta Movimientos Interbancarios");

namespace {
// The name starts empty and is returned as the look-up leaves it, so an identity for which nothing
// is written prints as a blank.
QString Razon_Social(const QString& sIdentidad) {
  double fRut = 0;
  QString sDigito, sRazon;
  bool bOk = false;
  Obtener_Rut_Identidad(sIdentidad.trimmed(), fRut, sDigito, sRazon, bOk);
  return sRazon;
}
}  // namespace

void Define_Papeleta_Mov_Interbancarios(TReporte& r, const TQuery& q) {
  r.Nombre = kNombre_Papeleta;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Datos(q);
  // Tested once, before any field is read; the three readers below depend on it to keep off an
  // empty query.
  const bool fila = !q.IsEmpty();
  const auto campo = [&](const char* c) {
    return fila ? q.FieldByName(QLatin1String(c)).AsString().trimmed() : QString();
  };
  const auto monto = [&](const char* c) {
    return fila ? Formatea_Numero(q.FieldByName(QLatin1String(c)).AsFloat(), QStringLiteral("###,###,###,###.##"))
                : QString();
  };
  const TFecha dFecha = fila ? q.FieldByName(QStringLiteral("FECHA_CIERRE")).AsDateTime() : TFecha();

  TFuente normal;
  normal.Puntos = 10;
  TFuente negrita = normal;
  negrita.Negrita = true;
  TFuente titulo = negrita;
  titulo.Puntos = 16;
  TBanda& b = r.Encabezado_Pagina;
  // The whole voucher sits in the page header band. The blocks end at 82, 134 and 158 and the
  // signatures near 190, so a new row of 7 still fits in 250.
  b.Alto = 250;
  const int derecha = int(Qt::AlignRight | Qt::AlignVCenter);
  b.Texto(120, 0, 40, 6, QStringLiteral("Folio Traspaso :"), negrita, derecha);
  b.Texto(162, 0, 34, 6, campo("FOLIO_INTERNO"), negrita);
  b.Texto(0, 12, 196, 10, QStringLiteral("Movimiento Interbancario"), titulo, int(Qt::AlignCenter));

  // Escapes the brackets of stored texts: they are shown, never evaluated.
  const auto literal = [](QString s) { return s.replace(QLatin1String("["), QLatin1String("[[")); };
  double y = 30;
  b.Texto(0, y, 90, 6, literal(campo("EMPRESA")), negrita);
  // The box is created empty and named, then filled through that name, so both strings must stay
  // equal.
  b.Texto(90, y, 106, 6, QString(), normal, derecha).Nombre = QStringLiteral("Label_Fecha");
  r.Asigna_Texto(QStringLiteral("Label_Fecha"),
                 QStringLiteral("Fecha ") +
                     (fila ? Formatea_Fecha(dFecha, QStringLiteral(" d \" de \" mmmm \" de \" yyyy")) : QString()));
  // Captures the height by reference, so every call starts 10 below the previous one. From 30, the
  // first block puts its title at 40 and its five rows from 47, and leaves 82.
  const auto caja = [&](const QString& sTitulo, const QList<std::pair<QString, QString>>& filas,
                        const QString& sNombre_Banco, const QString& sBanco) {
    y += 10;
    b.Linea(0, y - 2, 196);
    if (!sTitulo.isEmpty()) {
      b.Texto(0, y, 80, 6, sTitulo, negrita);
      y += 7;
    }
    for (const auto& [etiqueta, valor] : filas) {
      b.Texto(5, y, 30, 6, etiqueta, normal);
      b.Texto(35, y, 4, 6, QStringLiteral(":"), normal);
      b.Texto(40, y, 50, 6, literal(valor), normal);
      // The row's label doubles as the key that places the bank's name beside it; rewording
      // "Banco" in the calls below would drop the name.
      if (!sNombre_Banco.isEmpty() && etiqueta == QLatin1String("Banco")) {
        b.Texto(92, y, 104, 6, QStringLiteral("Razon Social"), normal).Nombre = sNombre_Banco;
        r.Asigna_Texto(sNombre_Banco, literal(Razon_Social(sBanco)));
      }
      y += 7;
    }
  };
  caja(QStringLiteral("Cuenta Origen"),
       {{QStringLiteral("Banco"), campo("BANCO_ORIGEN")},
        {QStringLiteral("Cuenta"), campo("CTA_CTE_ORIGEN")},
        {QStringLiteral("Moneda"), campo("MONEDA_ORIGEN")},
        {QStringLiteral("Monto"), monto("MONTO_ORIGEN")},
        {QStringLiteral("Cartera"), campo("CARTERA")}},
       QStringLiteral("Label_Bco_Origen"), campo("BANCO_ORIGEN"));
  caja(QStringLiteral("Cuenta Destino"),
       {{QStringLiteral("Banco"), campo("BANCO_DESTINO")},
        {QStringLiteral("Cuenta"), campo("CTA_CTE_DESTINO")},
        {QStringLiteral("Moneda"), campo("MONEDA_DESTINO")},
        {QStringLiteral("Monto"), monto("MONTO_DESTINO")},
        {QStringLiteral("Cartera"), campo("CARTERA_DESTINO")}},
       QStringLiteral("Label_Bco_Destino"), campo("BANCO_DESTINO"));
  caja(QString(), {{QStringLiteral("Nro Carta"), campo("NRO_CARTA")}, {QStringLiteral("Nota"), campo("NOTA")}}, {}, {});

  y += 25;
  b.Linea(0, y, 60);
  b.Texto(0, y + 1, 60, 6, QStringLiteral("Creado Por:"), normal, int(Qt::AlignCenter));
  b.Texto(0, y - 7, 60, 6, QString(), normal, int(Qt::AlignCenter)).Nombre = QStringLiteral("Label_Creado_Por");
  r.Asigna_Texto(QStringLiteral("Label_Creado_Por"), literal(Razon_Social(sLogin_sistema)));
  // Three boxes of 40 start at 68, 112 and 156, so the last one ends at 196, the same right edge
  // as the rules above.
  for (int i = 0; i < 3; ++i) {
    const double x = 68 + i * 44;
    b.Linea(x, y, 40);
    b.Texto(x, y + 1, 40, 6, QStringLiteral("V°B°"), normal, int(Qt::AlignCenter));
  }
}
