/*
 * Carries a movement's additional data between the fields shown and the movement's table
 * T_Datos_Adic. Muestra fills the fields from the row in memory, else from the stored record, else
 * from a default. Inserta or Modifica then opens editing, and Confirma or Cancela closes it.
 * Confirma replaces the row in memory and Anula removes it. Datos tells which of the two editing
 * actions applies, and bBotones blocks them outside an entry state.
 */
#include "Datos_Adicionales.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Mensajes.h"
#include "Movimiento_Tesoreria.h"
#include "Parametros_Proceso.h"

namespace {
const QString kSin_Informacion = QStringLiteral("Sin Información");
}

// Keeps a reference to the movement, which must outlive this object.
TDatos_Adicionales::TDatos_Adicionales(TMovimiento_Tesoreria& movimiento) : m_(movimiento) {
  Lista_Patrimonio.Nombre = QStringLiteral("Search_Patrimonio");
  Lista_Patrimonio.Caption = QStringLiteral("Búsqueda");
  Lista_Patrimonio.Columnas = {{QStringLiteral("Id_Patrimonio"), 10, QStringLiteral("Id Patrimonio")},
                               {QStringLiteral("Cartera"), 10, QStringLiteral("Cartera")},
                               {QStringLiteral("Empresa"), 10, QStringLiteral("Empresa")}};
}

// Takes the key from the movement again and blanks the three values. Muestra fills them
// afterwards; Anula leaves them blank.
void TDatos_Adicionales::Muestra_Clave() {
  sEmpresa = m_.Texto(QStringLiteral("Empresa")).trimmed();
  sTransaccion = m_.Texto(QStringLiteral("Transaccion")).trimmed();
  sFolio_Interno = m_.Texto(QStringLiteral("Folio_Interno")).trimmed();
  sPor_Cuenta_De.clear();
  fValor_Cuota = 0;
  fNro_Cuotas = 0;
}

// Appends the fields as they stand without looking for an earlier row, so callers reach it with an
// empty table or delete the old row first.
void TDatos_Adicionales::Inserta_Fila() {
  TTablaMemoria& t = m_.T_Datos_Adic;
  t.Append();
  t.FieldByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  t.FieldByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  t.FieldByName(QStringLiteral("Folio_Interno")).AsString(sFolio_Interno);
  t.FieldByName(QStringLiteral("Por_Cuenta_De")).AsString(sPor_Cuenta_De);
  t.FieldByName(QStringLiteral("Valor_Cuota")).AsFloat(fValor_Cuota);
  t.FieldByName(QStringLiteral("Nro_Cuotas")).AsFloat(fNro_Cuotas);
}

void TDatos_Adicionales::Muestra() {
  Edicion = false;
  Muestra_Clave();
  bBotones = m_.En_Edicion();

  // The list is loaded before any early return below, because Confirma accepts only a patrimony
  // found in it.
  TQuery p;
  p.SQL.Add(QStringLiteral("SELECT Id_Patrimonio, Cartera, Empresa FROM KX_FIN_PATRIMONIO"));
  p.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Cartera = :Cartera"));
  p.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  p.ParamByName(QStringLiteral("Cartera")).AsString(m_.Texto(QStringLiteral("cartera")).trimmed());
  p.Open();
  Lista_Patrimonio.Carga(p);
  p.Close();
  // Column 0 is Id_Patrimonio, the first column selected. With no patrimony for the company and
  // portfolio, the default is empty.
  sPatrimonio_Defecto = Lista_Patrimonio.IsEmpty() ? QString() : Lista_Patrimonio.Valor(0, 0).toString().trimmed();

  TTablaMemoria& t = m_.T_Datos_Adic;
  // The row in memory comes before the stored record, since it may hold changes not saved yet.
  if (!t.IsEmpty()) {
    t.First();
    sPor_Cuenta_De = t.FieldByName(QStringLiteral("Por_Cuenta_De")).AsString();
    fValor_Cuota = t.FieldByName(QStringLiteral("Valor_Cuota")).AsFloat();
    fNro_Cuotas = t.FieldByName(QStringLiteral("Nro_Cuotas")).AsFloat();
    sInformacion.clear();
    Datos = true;
    return;
  }
  TQuery q;
  q.SQL.Add(
      QStringLiteral(" SELECT * FROM KX_TES_TRAN_DATADI WHERE Empresa       =:Empresa   AND Transaccion   "
                     "=:Transaccion   AND Folio_Interno =:Folio_Interno"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Folio_Interno")).AsString(sFolio_Interno);
  q.Open();
  if (!q.IsEmpty()) {
    sPor_Cuenta_De = q.FieldByName(QStringLiteral("Por_Cuenta_De")).AsString();
    fValor_Cuota = q.FieldByName(QStringLiteral("Valor_Cuota")).AsFloat();
    fNro_Cuotas = q.FieldByName(QStringLiteral("Nro_Cuotas")).AsFloat();
    q.Close();
    sInformacion.clear();
    Datos = true;
    // The stored record is copied to memory, so the next Muestra finds it there without this
    // query.
    Inserta_Fila();
    return;
  }
  q.Close();
  sPor_Cuenta_De = sPatrimonio_Defecto;
  sInformacion = kSin_Informacion;
  Datos = false;
  // For a company with DATADICTES the default is entered without the user: a row with the default
  // patrimony, value 0 and 0 units. The patrimony must already be in its field, because
  // Inserta_Fila copies the fields.
  if (Transaccion_Implica(sempresa_usuario, QStringLiteral("DATADICTES"))) {
    Inserta_Fila();
    sInformacion.clear();
    Datos = true;
  }
}

void TDatos_Adicionales::Inserta() {
  // Inserta needs that there is no data yet and Modifica that there is, so at most one of them can
  // open editing.
  if (!bBotones || Datos) return;
  Edicion = true;
}

void TDatos_Adicionales::Modifica() {
  if (!bBotones || !Datos) return;
  Edicion = true;
}

// The row in memory needs no undoing, because edited fields reach it only through Confirma.
void TDatos_Adicionales::Cancela() { Edicion = false; }

void TDatos_Adicionales::Anula() {
  if (!bBotones || !Datos) return;
  if (Mensaje_Botones(QStringLiteral("¿Confirma eliminación de registro?"), QStringLiteral("Datos Patrimonio"),
                      TTipoDialogo::Confirmacion, TBoton::Si, {TBoton::Si, TBoton::No}) != mrYes)
    return;
  TTablaMemoria& t = m_.T_Datos_Adic;
  // The table may be empty here, and then there is nothing to delete; the fields are blanked in
  // either case.
  if (!t.IsEmpty()) {
    t.First();
    t.Delete();
  }
  Muestra_Clave();
  sInformacion = kSin_Informacion;
  Datos = false;
}

// Both checks come before the table is touched, so a refused value leaves the old row in place and
// editing open.
bool TDatos_Adicionales::Confirma() {
  if (!Edicion) return false;
  const QString sPatrimonio = sPor_Cuenta_De.trimmed();
  if (sPatrimonio.isEmpty()) {
    Mensaje_Opciones(QStringLiteral("Debe seleccionar un valor para Por Cuenta De"), QStringLiteral("Error"),
                     TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  // Blanks around the codes are ignored, but upper and lower case must match.
  bool bEn_Lista = false;
  for (int f = 0; f < Lista_Patrimonio.RecordCount() && !bEn_Lista; ++f)
    bEn_Lista = Lista_Patrimonio.Valor(f, 0).toString().trimmed() == sPatrimonio;
  if (!bEn_Lista) {
    Mensaje_Opciones(QStringLiteral("Debe seleccionar un valor válido para <Por Cuenta De>"), QStringLiteral("Error"),
                     TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  TTablaMemoria& t = m_.T_Datos_Adic;
  // The old row goes first, so that confirming a change replaces it and does not add a second one.
  if (!t.IsEmpty()) {
    t.First();
    t.Delete();
  }
  Inserta_Fila();
  Cancela();
  sInformacion.clear();
  Datos = true;
  return true;
}

// Opens the list at the current patrimony; when the list is empty or the user cancels, the field
// keeps its value.
void TDatos_Adicionales::Busca_Patrimonio() {
  Lista_Patrimonio.Posiciona(QStringLiteral("Id_Patrimonio"), sPor_Cuenta_De);
  if (Lista_Patrimonio.IsEmpty() || !Lista_Patrimonio.Ejecutar()) return;
  sPor_Cuenta_De = Lista_Patrimonio.Texto(QStringLiteral("Id_Patrimonio"));
}
