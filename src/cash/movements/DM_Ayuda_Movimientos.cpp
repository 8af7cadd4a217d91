/*
 * Offers a list of movements to pick from and returns the chosen folio. One query joins live and
 * cancelled movements, limited to the permitted companies and, for ordinary users, to their own
 * login. Its rows go into a memory table, are sorted there by company and padded folio, and are
 * copied into a search window opened on the last row. The choice comes back through sFolio and
 * bEncontrado, and the company through the global sEmpresa_Ayuda.
 */
#include "DM_Ayuda_Movimientos.h"

#include <memory>

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Empresas_Permitidas.h"
#include "Lector_Numero.h"
#include "Parametros_Proceso.h"

// Points at the module only while Ayuda_Movimientos is running and is null otherwise, so it must
// not be kept or used after that call.
TDmAyuda_Movimientos* DmAyuda_Movimientos = nullptr;

namespace {
// The selection of one state: the folios not in the cancellation register, or those in it.
QString Seleccion(const QString& sEstado, bool bAnuladas, bool bPor_Login, int iEmpresas) {
  // The LEFT JOIN keeps movements that have no additional-data row; their por_cuenta_de is null.
  // sEstado is placed straight between quotes, so it must be a fixed text without quotes, as both
  // calls pass.
  QStringList s;
  s << QStringLiteral("SELECT a.Empresa, a.Cartera, a.Transaccion, a.Folio_interno, a.tipo_movimiento,")
    << QStringLiteral("  a.motivo_operacion, a.Fecha_Movimiento, a.Monto_Um_Cartera, b.por_cuenta_de, '") + sEstado +
           QStringLiteral("' AS Estado")
    << QStringLiteral("FROM KX_TES_TRANSACC a LEFT JOIN KX_TES_TRAN_DATADI b ON b.Folio_interno = a.folio_interno")
    << QStringLiteral("  AND b.Transaccion = a.transaccion AND b.empresa = a.empresa")
    << QStringLiteral("WHERE ") + Condicion_Empresas(QStringLiteral("a.Empresa"), iEmpresas);
  // The Login parameter exists only with this line, so the caller binds it under the same
  // condition.
  if (bPor_Login) s << QStringLiteral("AND a.Login_Usuario = :Login");
  // The subquery matches folio, transaction and company together, so a cancelled folio of another
  // transaction or company does not mark this one as cancelled. IN and NOT IN split the movements
  // between the two selections.
  s << QStringLiteral("AND a.Folio_interno ") + (bAnuladas ? QStringLiteral("IN") : QStringLiteral("NOT IN")) +
           QStringLiteral(" (SELECT Folio FROM KX_CTR_ANULACION c WHERE c.Folio = a.Folio_Interno")
    << QStringLiteral("  AND c.Transaccion = a.Transaccion AND c.Empresa = a.Empresa)");
  return s.join(QLatin1Char('\n'));
}
}  // namespace

TDmAyuda_Movimientos::TDmAyuda_Movimientos() {
  Search_Movimientos.Nombre = QStringLiteral("Search_Movimientos");
  Prepara_Lista();
}

void TDmAyuda_Movimientos::Prepara_Lista() {
  TTablaMemoria& t = T_Movimientos;
  // Clearing the definition first lets this run again without adding the fields twice.
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Folio_Clave"), TTipoCampo::Texto, 15);
  t.Agrega_Campo(QStringLiteral("Folio_interno"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("tipo_movimiento"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("motivo_operacion"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Fecha_Movimiento"), TTipoCampo::Fecha);
  t.Agrega_Campo(QStringLiteral("Cartera"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Monto_Um_Cartera"), TTipoCampo::Flotante).Mascara = QStringLiteral("#,##0.00");
  t.Agrega_Campo(QStringLiteral("Por_cuenta_de"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Estado"), TTipoCampo::Texto, 10);
}

// Pads a folio with zeros to seven digits so that text order follows number order: "9" and "10"
// become "0000009" and "0000010", where unpadded "10" would sort before "9". Longer numbers are
// not cut: "12345678" stays whole.
QString Folio_Clave(const QString& sFolio) {
  bool ok = false;
  const qint64 n = sFolio.trimmed().toLongLong(&ok);
  // Text that is not a whole number, empty text included, and negative folios come back unchanged,
  // spaces and all.
  if (!ok || n < 0) return sFolio;
  return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

// sFolio and sEmpresa_Ayuda change only when a row is accepted, so callers must test bEncontrado
// before using them. sTransaccion goes into the caption alone and does not narrow the rows.
void Ayuda_Movimientos(const QString& sLogin, const QString& sTransaccion, const QString& sEmpresa,
                       const QString& sPrivilegio, QString& sFolio, bool& bEncontrado) {
  auto modulo = std::make_unique<TDmAyuda_Movimientos>();
  DmAyuda_Movimientos = modulo.get();
  // Clears the global on every way out, early returns and exceptions included. Declared after
  // modulo, it is destroyed first, so the pointer is null before the module is freed.
  struct TLibera {
    ~TLibera() { DmAyuda_Movimientos = nullptr; }
  } libera;
  bEncontrado = false;
  TTablaMemoria& t = modulo->T_Movimientos;

  const QStringList empresas = Empresas_Permitidas();
  const bool holding = Transaccion_Implica(sEmpresa, QStringLiteral("ING_HOLDIN"));
  // Users see only their own movements unless their privilege is SUP or the holding test holds.
  // Spaces are trimmed, so "SUP " counts, but case matters and "sup" is still limited to its
  // login.
  const bool por_login = sPrivilegio.trimmed() != QLatin1String("SUP") && !holding;
  TQuery q;
  // Both halves must get the same company count, and it must be the size of the list that
  // Liga_Empresas binds below.
  q.SQL.Add(Seleccion(QStringLiteral("          "), false, por_login, empresas.size()));
  q.SQL.Add(QStringLiteral("UNION"));
  q.SQL.Add(Seleccion(QStringLiteral("ANULADA  "), true, por_login, empresas.size()));
  // After a UNION, Oracle orders by the names of the result columns and does not accept the alias
  // of an inner table, so its branch leaves out the "a." prefix.
  q.SQL.Add(sDriver == QLatin1String("ORACLE") ? QStringLiteral(" ORDER BY Empresa, Folio_Interno desc")
                                               : QStringLiteral(" ORDER BY a.Empresa, a.Folio_Interno desc"));
  Liga_Empresas(q, empresas);
  // The name appears in both halves of the UNION and is bound once.
  if (por_login) q.ParamByName(QStringLiteral("Login")).AsString(sLogin);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    t.Append();
    t.FieldByName(QStringLiteral("Empresa")).AsString(q.FieldByName(QStringLiteral("Empresa")).AsString());
    const QString folio = q.FieldByName(QStringLiteral("Folio_interno")).AsString();
    t.FieldByName(QStringLiteral("Folio_Clave")).AsString(Folio_Clave(folio));
    t.FieldByName(QStringLiteral("Folio_interno")).AsFloat(q.FieldByName(QStringLiteral("Folio_interno")).AsFloat());
    for (const char* campo : {"tipo_movimiento", "motivo_operacion", "Cartera", "Por_cuenta_de", "Estado"})
      t.FieldByName(QLatin1String(campo)).AsString(q.FieldByName(QLatin1String(campo)).AsString());
    t.FieldByName(QStringLiteral("Fecha_Movimiento"))
        .AsDateTime(q.FieldByName(QStringLiteral("Fecha_Movimiento")).AsDateTime());
    t.FieldByName(QStringLiteral("Monto_Um_Cartera"))
        .AsFloat(q.FieldByName(QStringLiteral("Monto_Um_Cartera")).AsFloat());
  }
  q.Close();

  // The list opens in the order of its key, on its last row.
  t.Ordena(QStringLiteral("Empresa;Folio_Clave"));
  TBusqueda& b = modulo->Search_Movimientos;
  b.Caption =
      QStringLiteral(" (") + sTransaccion.trimmed() + QStringLiteral(")") + QStringLiteral(" de: ") + sLogin.trimmed();
  // Widths hold the title and the widest value (amounts of 18 digits with their separators).
  b.Columnas = {{QStringLiteral("Folio_Clave"), 15, QStringLiteral("Folio Interno")},
                {QStringLiteral("tipo_movimiento"), 17, QStringLiteral("Tipo Movimiento")},
                {QStringLiteral("Fecha_Movimiento"), 18, QStringLiteral("Fecha Movimiento")},
                {QStringLiteral("motivo_operacion"), 18, QStringLiteral("Motivo Operación")},
                {QStringLiteral("Empresa"), 11, QStringLiteral("Empresa")},
                {QStringLiteral("Cartera"), 12, QStringLiteral("Cartera")},
                {QStringLiteral("Monto_Um_Cartera"), 26, QStringLiteral("Monto Cartera")},
                {QStringLiteral("Por_cuenta_de"), 15, QStringLiteral("Por cuenta de")},
                {QStringLiteral("Estado"), 12, QStringLiteral("Estado")}};
  // Names are taken in the table's own field order, and the rows below are built in that same
  // order, so each value falls under its name.
  QStringList campos;
  for (int c = 0; c < t.FieldCount(); ++c) campos << t.Campo(c).Nombre;
  b.Define_Campos(campos);
  for (int f = 0; f < t.RecordCount(); ++f) {
    QList<QVariant> fila;
    for (int c = 0; c < t.FieldCount(); ++c) {
      const TDefCampo& d = t.Campo(c);
      // Dates and amounts as the list shows them (amounts with the run's regional separators); the
      // folio stays a number.
      if (d.Tipo == TTipoCampo::Fecha || (!d.Mascara.isEmpty() && t.Valor(f, c).isNull()))
        fila << QVariant(t.Texto_Mostrar(f, c));
      else if (!d.Mascara.isEmpty())
        fila << QVariant(Muestra_Numero_Mascara(t.Valor(f, c).toDouble(), d.Mascara));
      else
        fila << t.Valor(f, c);
    }
    b.Agrega_Fila(fila);
  }
  // With no movements the window is not opened, and bEncontrado stays false.
  if (b.IsEmpty()) return;
  // Rows are numbered from 0, so with 5 rows this is row 4: the highest folio of the last company
  // in the sort.
  b.Fila_Actual(b.RecordCount() - 1);
  if (!b.Ejecutar()) return;
  // Returns the plain folio and not the padded key, so a row listed as 0000042 gives back folio
  // 42.
  sFolio = b.Texto(QStringLiteral("Folio_interno"));
  sEmpresa_Ayuda = b.Texto(QStringLiteral("Empresa"));
  bEncontrado = true;
}
