/*
 * Runs one search of investment operations, from the query to the chosen row. Ayuda_Transacciones
 * turns the transaction, the portfolio and the allowed companies into a TFiltro, and Seleccion
 * writes from it the two halves of a UNION, current and annulled. The rows go into the module's
 * in-memory table, are sorted there, and are then copied to the plain or the repo search list. The
 * module lives for the length of the call, and the global pointer refers to it meanwhile. The
 * outputs sFolio and sEmpresa_Ayuda change only when a row is accepted.
 */
#include "DM_Ayuda_Transacciones.h"

#include <memory>

#include "Anulacion.h"
#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Empresas_Permitidas.h"
#include "Formato.h"
#include "Parametros_Proceso.h"

TdmAyuda_Transacciones* dmAyuda_Transacciones = nullptr;

namespace {
// The choices that shape the SQL text. bTransaccion and bCartera each add a named parameter, so
// the caller must bind exactly the ones switched on.
struct TFiltro {
  bool bPacto = false;
  bool bTransaccion = false;
  bool bCartera = false;
  bool bPreimpreso = true;
  // Size of the same company list that is later given to Liga_Empresas, so condition and binding
  // come from one source.
  int iEmpresas = 0;
};

// Writes one half of the UNION. Both halves must come from the same filter, because a repo adds
// two columns and UNION needs equal column lists. sEstado goes into the text as a literal, so it
// must be a constant without quotes.
QString Seleccion(const QString& sEstado, bool bAnuladas, const TFiltro& f) {
  QStringList s;
  // A repo's Moneda_Pacto is renamed Moneda_Operacion, so the copying loop reads one name for both
  // kinds.
  s << QStringLiteral("SELECT a.Empresa, a.Folio_Interno, a.Fecha_Operacion, a.Contraparte, a.Valor_Invertido_MC,")
    << (f.bPacto ? QStringLiteral("  a.Moneda_Pacto AS Moneda_Operacion,") : QStringLiteral("  a.Moneda_Operacion,"))
    << QStringLiteral("  '") + sEstado + QStringLiteral("' AS Estado") +
           (f.bPacto ? QStringLiteral(", a.Tasa_Pacto, a.Fecha_Vcto_Pacto") : QString())
    << QStringLiteral("FROM KX_TRA_OMD a")
    << QStringLiteral("WHERE ") + Condicion_Empresas(QStringLiteral("a.Empresa"), f.iEmpresas);
  if (f.bTransaccion) s << QStringLiteral("AND a.Transaccion = :Transaccion");
  if (f.bCartera) s << QStringLiteral("AND a.Cartera = :Cartera");
  // A null pre-printed folio is left out as well, since comparing null with a blank is not true in
  // SQL.
  if (f.bPreimpreso) s << QStringLiteral("AND a.folio_preimpreso <> ' '");
  // The register keeps folios as text: the numeric folio is compared in that form.
  s << QStringLiteral("AND ") + (bAnuladas ? QStringLiteral("EXISTS") : QStringLiteral("NOT EXISTS")) +
           QStringLiteral(" (SELECT 1 FROM KX_CTR_ANULACION c WHERE c.Folio = ") +
           Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno"))
    << QStringLiteral("  AND c.Transaccion = a.Transaccion AND c.Empresa = a.Empresa)");
  return s.join(QLatin1Char('\n'));
}
}  // namespace

TdmAyuda_Transacciones::TdmAyuda_Transacciones() {
  Search_Transacciones.Nombre = QStringLiteral("Search_Transacciones");
  Search_Pactos.Nombre = QStringLiteral("Search_Pactos");
  Prepara_Lista(false);
}

// Drops the old definition first, so it can run twice: in the constructor for a plain list, then
// with the kind the search needs. A plain list has eight fields, a repo list ten.
void TdmAyuda_Transacciones::Prepara_Lista(bool bPacto) {
  TTablaMemoria& t = T_Transacciones;
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("Folio_interno"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10);
  // A second copy of the folio that is not among the columns shown; it is read back from the
  // accepted row.
  t.Agrega_Campo(QStringLiteral("Folio_Clave"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Fecha_Operacion"), TTipoCampo::Fecha);
  t.Agrega_Campo(QStringLiteral("Contraparte"), TTipoCampo::Texto, 10);
  // Text, because the amount is stored already formatted.
  t.Agrega_Campo(QStringLiteral("Valor_Invertido_MC"), TTipoCampo::Texto, 15);
  t.Agrega_Campo(QStringLiteral("Moneda_Operacion"), TTipoCampo::Texto, 10);
  // Seven characters hold either state, VIGENTE or ANULADA.
  t.Agrega_Campo(QStringLiteral("Estado"), TTipoCampo::Texto, 7);
  if (bPacto) {
    t.Agrega_Campo(QStringLiteral("Tasa_Pacto"), TTipoCampo::Texto, 10);
    t.Agrega_Campo(QStringLiteral("Fecha_Vcto_Pacto"), TTipoCampo::Fecha);
  }
}

void Ayuda_Transacciones(const QString& sTransaccion, const QString& sCartera, const QString& sTitulo, QString& sFolio,
                         bool& bEncontrado) {
  auto modulo = std::make_unique<TdmAyuda_Transacciones>();
  dmAyuda_Transacciones = modulo.get();
  // Declared after the module and so destroyed before it: on any way out the global is null by the
  // time the module is freed.
  struct TLibera {
    ~TLibera() { dmAyuda_Transacciones = nullptr; }
  } libera;
  bEncontrado = false;
  const QString transaccion = sTransaccion.trimmed();
  const QString cartera = sCartera.trimmed();
  const QStringList empresas = Empresas_Permitidas();
  TFiltro f;
  f.bPacto = Transaccion_Implica(transaccion, QStringLiteral("PACTO"));
  f.bTransaccion = !transaccion.isEmpty();
  f.bCartera = !cartera.isEmpty();
  f.bPreimpreso = !Transaccion_Implica(transaccion, QStringLiteral("PENDIENTE"));
  f.iEmpresas = static_cast<int>(empresas.size());
  modulo->Prepara_Lista(f.bPacto);
  TTablaMemoria& t = modulo->T_Transacciones;

  TQuery q;
  q.SQL.Add(Seleccion(QStringLiteral("VIGENTE"), false, f));
  // EXISTS and NOT EXISTS on the same annulment test put an operation in one half or the other, so
  // no operation is listed under both states.
  q.SQL.Add(QStringLiteral("UNION"));
  q.SQL.Add(Seleccion(QStringLiteral("ANULADA"), true, f));
  Liga_Empresas(q, empresas);
  if (f.bTransaccion) q.ParamByName(QStringLiteral("Transaccion")).AsString(transaccion);
  if (f.bCartera) q.ParamByName(QStringLiteral("Cartera")).AsString(cartera);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    t.Append();
    const double folio = q.FieldByName(QStringLiteral("Folio_Interno")).AsFloat();
    t.FieldByName(QStringLiteral("Folio_interno")).AsFloat(folio);
    t.FieldByName(QStringLiteral("Folio_Clave")).AsFloat(folio);
    for (const char* campo : {"Empresa", "Contraparte", "Moneda_Operacion", "Estado"})
      t.FieldByName(QLatin1String(campo)).AsString(q.FieldByName(QLatin1String(campo)).AsString());
    t.FieldByName(QStringLiteral("Fecha_Operacion"))
        .AsDateTime(q.FieldByName(QStringLiteral("Fecha_Operacion")).AsDateTime());
    t.FieldByName(QStringLiteral("Valor_Invertido_MC"))
        .AsString(Formatea_Numero(q.FieldByName(QStringLiteral("Valor_Invertido_MC")).AsFloat(),
                                  QStringLiteral("###,###,###,###,###")));
    if (f.bPacto) {
      t.FieldByName(QStringLiteral("Tasa_Pacto")).AsString(q.FieldByName(QStringLiteral("Tasa_Pacto")).AsString());
      t.FieldByName(QStringLiteral("Fecha_Vcto_Pacto"))
          .AsDateTime(q.FieldByName(QStringLiteral("Fecha_Vcto_Pacto")).AsDateTime());
    }
  }
  q.Close();
  // The query has no ORDER BY. Sorting must come before the copy below, which takes the rows in
  // table order.
  t.Ordena(QStringLiteral("Folio_interno"));

  TBusqueda& b = f.bPacto ? modulo->Search_Pactos : modulo->Search_Transacciones;
  // Without a title, a code ABC described as "Compra" gives the caption "Compra (ABC)".
  b.Caption = !sTitulo.isEmpty() ? sTitulo
                                 : Descripcion_Transaccion(transaccion).trimmed() + QStringLiteral(" (") + transaccion +
                                       QStringLiteral(")");
  b.Columnas = {{QStringLiteral("Folio_interno"), 10, QStringLiteral("Folio interno")},
                {QStringLiteral("Fecha_Operacion"), 10, QStringLiteral("Fecha Operacion")},
                {QStringLiteral("Contraparte"), 10, QStringLiteral("Contraparte")},
                {QStringLiteral("Valor_Invertido_MC"), 15, QStringLiteral("Valor Invertido MC")},
                {QStringLiteral("Empresa"), 8, QStringLiteral("Empresa")},
                {QStringLiteral("Estado"), 8, QStringLiteral("Estado")}};
  if (f.bPacto)
    b.Columnas << TColumna_Busqueda{QStringLiteral("Tasa_Pacto"), 8, QStringLiteral("Tasa Pacto")}
               << TColumna_Busqueda{QStringLiteral("Fecha_Vcto_Pacto"), 10, QStringLiteral("Fecha Vcto. Pacto")};
  // The names come from the table's definition, and the rows below are filled in that same field
  // order; the two loops must stay in step.
  QStringList campos;
  for (int c = 0; c < t.FieldCount(); ++c) campos << t.Campo(c).Nombre;
  b.Define_Campos(campos);
  for (int r = 0; r < t.RecordCount(); ++r) {
    QList<QVariant> fila;
    // Dates are passed as their display text and the other values as stored, so Folio_Clave stays
    // a number for the conversion after acceptance.
    for (int c = 0; c < t.FieldCount(); ++c)
      fila << (t.Campo(c).Tipo == TTipoCampo::Fecha ? QVariant(t.Texto_Mostrar(r, c)) : t.Valor(r, c));
    b.Agrega_Fila(fila);
  }
  if (b.IsEmpty() || !b.Ejecutar()) return;
  // Going through an integer avoids exponent notation: 1234567 stays "1234567", while
  // QString::number on the double would give "1.23457e+06".
  sFolio = QString::number(static_cast<qint64>(b.Valor(QStringLiteral("Folio_Clave")).toDouble()));
  sEmpresa_Ayuda = b.Texto(QStringLiteral("Empresa"));
  bEncontrado = true;
}
