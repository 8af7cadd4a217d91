#include "Filtro_Control.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Mensajes.h"
#include "Seleccion_Datos.h"
#include "Tabla_Memoria.h"

const QString TFiltro_Control::kTodos = QStringLiteral("TODOS");
const QString TFiltro_Control::kSeleccion = QStringLiteral("SELECCION");
const QString TFiltro_Control::kCaption = QStringLiteral("Diferencia Dividendo");

namespace {
void Caja(const QString& sMensaje) {
  Mensaje_Opciones(sMensaje, TFiltro_Control::kCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

// An empty date field: no digit typed (the mask's separators alone count as empty).
bool Fecha_Vacia(const QString& s) {
  for (QChar c : s)
    if (c.isDigit()) return false;
  return true;
}

// Trimming changes the field itself, not just the test. Without it a field of three blanks is not
// empty and stays as typed.
void Por_Defecto(QString& s, bool* bCasilla, bool bRecorta) {
  if (bRecorta) s = s.trimmed();
  if (!s.isEmpty()) return;
  s = TFiltro_Control::kTodos;
  if (bCasilla) *bCasilla = false;
}

// The field's condition: the run's values of the kind, or the pattern.
QString Condicion(const QString& sValor, const QString& sColumna, const QString& sTipo, const QString& sPatron) {
  // "SELECCION" reads the values stored for this run under the kind sTipo. The kind is written
  // into the text as a literal, so it must be a fixed code such as EMI.
  if (sValor == TFiltro_Control::kSeleccion)
    return QStringLiteral("  AND ") + sColumna +
           QStringLiteral(
               " IN (SELECT r.Valor FROM KX_SYS_PARAM_PROCESO r WHERE r.Proceso = :Proceso AND "
               "r.Parametro = '") +
           sTipo + QStringLiteral("')");
  return QStringLiteral("  AND ") + sColumna + QStringLiteral(" LIKE :") + sPatron;
}
}  // namespace

bool Valida_Datos_Informe(TFiltro_Control& f, bool bRecorta) {
  if (Fecha_Vacia(f.sFecha_Desde) || Fecha_Vacia(f.sFecha_Hasta)) {
    Caja(QStringLiteral("Debe ingresar fecha desde y fecha hasta"));
    return false;
  }
  // From here on refusals add up instead of returning, so two bad dates give two boxes and the
  // defaults below are still written.
  bool bOk = true;
  bool bDesde = false, bHasta = false;
  f.dDesde = TFecha::Desde_Texto(f.sFecha_Desde.trimmed(), &bDesde);
  f.dHasta = TFecha::Desde_Texto(f.sFecha_Hasta.trimmed(), &bHasta);
  if (!bDesde) {
    Caja(QStringLiteral("No ha ingresado fecha desde valida"));
    bOk = false;
  }
  if (!bHasta) {
    Caja(QStringLiteral("No ha ingresado fecha hasta valida"));
    bOk = false;
  }
  // Compared only when both dates could be read. Equal dates pass and give a range of one day.
  if (bDesde && bHasta && f.dHasta < f.dDesde) {
    Caja(QStringLiteral("Fecha desde no puede ser mayor que fecha hasta"));
    bOk = false;
  }
  Por_Defecto(f.sEmisor, &f.bEmisor, bRecorta);
  Por_Defecto(f.sInstrumento, &f.bInstrumento, bRecorta);
  Por_Defecto(f.sSerie, &f.bSerie, bRecorta);
  Por_Defecto(f.sNemotecnico, &f.bNemotecnico, bRecorta);
  if (f.sPorcentaje.trimmed().isEmpty()) f.sPorcentaje = QStringLiteral("0");
  return bOk;
}

QStringList Condiciones_Filtro(const TFiltro_Control& f) {
  QStringList s;
  // Instrument code and series depend on their boxes, issuer and instrument on their text alone.
  // An issuer left empty would therefore become a LIKE with an empty pattern, which the defaults
  // prevent.
  if (f.bNemotecnico) s << QStringLiteral("  AND a.Nemotecnico LIKE :Patron_Nemotecnico");
  if (f.bSerie) s << QStringLiteral("  AND b.Serie LIKE :Patron_Serie");
  if (f.sEmisor != TFiltro_Control::kTodos)
    s << Condicion(f.sEmisor, QStringLiteral("b.Codigo_Identidad"), QStringLiteral("EMI"),
                   QStringLiteral("Patron_Emisor"));
  if (f.sInstrumento != TFiltro_Control::kTodos)
    s << Condicion(f.sInstrumento, QStringLiteral("b.Codigo_Instrumento"), f.sTipo_Instrumentos,
                   QStringLiteral("Patron_Instrumento"));
  return s;
}

// Repeats the tests of Condiciones_Filtro so that it binds just the placeholders written there.
// With issuer "SELECCION" and instrument "AB%" it binds Patron_Instrumento and Proceso. Proceso is
// bound once even if both fields use it.
void Liga_Filtro(TQuery& q, const TFiltro_Control& f) {
  if (f.bNemotecnico) q.ParamByName(QStringLiteral("Patron_Nemotecnico")).AsString(f.sNemotecnico);
  if (f.bSerie) q.ParamByName(QStringLiteral("Patron_Serie")).AsString(f.sSerie);
  const bool bSeleccion = f.sEmisor == TFiltro_Control::kSeleccion || f.sInstrumento == TFiltro_Control::kSeleccion;
  if (f.sEmisor != TFiltro_Control::kTodos && f.sEmisor != TFiltro_Control::kSeleccion)
    q.ParamByName(QStringLiteral("Patron_Emisor")).AsString(f.sEmisor);
  if (f.sInstrumento != TFiltro_Control::kTodos && f.sInstrumento != TFiltro_Control::kSeleccion)
    q.ParamByName(QStringLiteral("Patron_Instrumento")).AsString(f.sInstrumento);
  if (bSeleccion) q.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
}

void Prepara_Lista_Instrumentos(TTablaMemoria& lista) {
  // The fields are added only the first time, so the list can be refilled by calling this again.
  if (lista.FieldCount() == 0) {
    lista.Agrega_Campo(QStringLiteral("COD_INSTRUMENTO"), TTipoCampo::Texto, 15, QStringLiteral("Código"));
    lista.Agrega_Campo(QStringLiteral("NOM_INSTRUMENTO"), TTipoCampo::Texto, 60, QStringLiteral("Instrumento"));
  }
  lista.EmptyTable();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Cod_Instrumento AS COD_INSTRUMENTO, Nom_Instrumento AS NOM_INSTRUMENTO"));
  q.SQL.Add(QStringLiteral("FROM KX_FIN_INSTRUM ORDER BY Cod_Instrumento"));
  q.Open();
  lista.Llena_Desde(q);
  q.Close();
}

bool Verifica_Instrumento_Control(const TTablaMemoria& lista, QString& sInstrumento) {
  const QString s = sInstrumento.trimmed();
  if (s.isEmpty() || s == TFiltro_Control::kTodos || s == TFiltro_Control::kSeleccion) return true;
  for (int f = 0; f < lista.RecordCount(); ++f)
    if (lista.Valor(f, 0).toString().trimmed().compare(s, Qt::CaseInsensitive) == 0) return true;
  Mensaje_Opciones(QStringLiteral("¡Código Instrumento Incorrecto!"), QStringLiteral("Instrumento"),
                   TTipoDialogo::Advertencia, {TBoton::Aceptar});
  sInstrumento.clear();
  return false;
}

void Selecciona_Emisores_Control() {
  // The last argument is the kind under which Condiciones_Filtro looks up the chosen issuers; the
  // two must stay equal.
  Seleccion_Datos(QStringLiteral("KX_SYS_ID_TIPO"), QStringLiteral("Codigo_Identidad"),
                  QStringLiteral("Tipo_Empresa  = 'EMI'"), QStringLiteral("EMI"));
}

void Selecciona_Instrumentos_Control(const QString& sTipo_Instrumentos) {
  // The kind passed here must be the filter's sTipo_Instrumentos, or the instrument condition
  // would look under another kind.
  Seleccion_Datos(QStringLiteral("KX_FIN_INSTRUM"), QStringLiteral("COD_INSTRUMENTO"), QString(), sTipo_Instrumentos);
}
