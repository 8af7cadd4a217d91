/*
 * Test fixture that lets code which opens search dialogs run without a user. Setup opens the base
 * fixture's database, adds the tables, builds the data modules and scripts the search dialog; each
 * search is then recorded in busquedas and answered by al_buscar. A test picks the answer with
 * Elige or Cancela before it triggers the search, and teardown drops the modules before the
 * database.
 */
#include "Ayudas_Prueba.h"

#include "DMAce.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Ayuda_Empresas_Holding.h"
#include "DM_Ayuda_Identidades.h"
#include "DM_Ayuda_Monedas.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Ayuda_RelEmp_Empresas.h"
#include "DM_Ayuda_Tipo_Empresas.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun_Gestion.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Dialogos.h"

// Owns one of each data module and publishes their addresses through the global pointers. Only one
// instance may live at a time: a second would take over the pointers, and destroying either would
// null them for both.
struct TPruebaAyudas::TModulos {
  TdmIdentidad_Direccion identidad;
  TdmCarteras carteras;
  TdmCodigos_Generales codigos;
  TdmAyuda_Tipo_Empresa tipo_empresa;
  TdmAyuda_Nemotecnicos nemotecnicos;
  TdmAyuda_Identidades identidades;
  TDMAyuda_Monedas monedas;
  TdmAyuda_RelEmpEmp relempemp;
  TdmAyuda_Custodios custodios;
  TdmAyuda_Emp_Holding holding;
  TDm_Comun_Gestion_F gestion;
  TDM_Ace ace;
  TModulos() {
    dmIdentidad_Direccion = &identidad;
    dmCarteras = &carteras;
    dmCodigos_Generales = &codigos;
    dmAyuda_Tipo_Empresa = &tipo_empresa;
    dmAyuda_Nemotecnicos = &nemotecnicos;
    dmAyuda_Identidades = &identidades;
    DMAyuda_Monedas = &monedas;
    dmAyuda_RelEmpEmp = &relempemp;
    dmAyuda_Custodios = &custodios;
    dmAyuda_Emp_Holding = &holding;
    Dm_Comun_Gestion_F = &gestion;
    DM_Ace = &ace;
  }
  // The body runs before the members are destroyed, so no global is left pointing at a dead
  // module.
  ~TModulos() {
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    dmCodigos_Generales = nullptr;
    dmAyuda_Tipo_Empresa = nullptr;
    dmAyuda_Nemotecnicos = nullptr;
    dmAyuda_Identidades = nullptr;
    DMAyuda_Monedas = nullptr;
    dmAyuda_RelEmpEmp = nullptr;
    dmAyuda_Custodios = nullptr;
    dmAyuda_Emp_Holding = nullptr;
    Dm_Comun_Gestion_F = nullptr;
    DM_Ace = nullptr;
  }
};

namespace {
// What the dialog was given.
TBusqueda_Vista Vista(const TBusqueda& b) {
  // Values are copied as text, so a test can inspect them after the dialog object is gone. Titles
  // follow Columnas but rows follow Campos, so a row can hold more values than there are titles.
  TBusqueda_Vista v;
  v.nombre = b.Nombre;
  v.caption = b.Caption;
  for (const TColumna_Busqueda& c : b.Columnas) v.titulos << c.sTitulo;
  for (int f = 0; f < b.RecordCount(); ++f) {
    QStringList fila;
    for (int c = 0; c < b.Campos().size(); ++c) fila << b.Valor(f, c).toString();
    v.filas << fila;
  }
  v.fila_inicial = b.Fila_Actual();
  return v;
}
}  // namespace

void TPruebaAyudas::SetUp() {
  TPruebaBaseDatos::SetUp();
  // A fatal assertion in the base setup only leaves that function, so without this check the
  // statements below would run after a failed start.
  if (HasFatalFailure()) return;
  // Tables of other subsystems that these readers touch, with the columns they read.
  Ejecuta(
      {QStringLiteral("CREATE TABLE IF NOT EXISTS KX_SYS_MONEDAS (Cod_Moneda VARCHAR(15) COLLATE RTRIM PRIMARY KEY,"
                      " Tipo_Moneda VARCHAR(1) COLLATE RTRIM, Descripcion_Moneda VARCHAR(60) COLLATE RTRIM,"
                      " Unidad_Conversion VARCHAR(15) COLLATE RTRIM, Nacion_Moneda VARCHAR(10) COLLATE RTRIM)"),
       QStringLiteral(
           "CREATE TABLE IF NOT EXISTS KX_FIN_INSTRUM (Cod_Instrumento VARCHAR(10) COLLATE RTRIM PRIMARY KEY,"
           " Nom_Instrumento VARCHAR(60) COLLATE RTRIM)"),
       QStringLiteral("CREATE TABLE IF NOT EXISTS KX_FIN_NEM_RFIJA (Codigo_Nemotecnico VARCHAR(30) COLLATE RTRIM,"
                      " Codigo_Identidad VARCHAR(10) COLLATE RTRIM, Codigo_Instrumento VARCHAR(10) COLLATE RTRIM,"
                      " Serie VARCHAR(30) COLLATE RTRIM, Fecha_Emision DATETIME, FECHA_VENCIMIENTO DATETIME,"
                      " TASA_ORIGINAL FLOAT, CUPONES_CORTADOS FLOAT, Emision_Implicita VARCHAR(1) COLLATE RTRIM)"),
       QStringLiteral(
           "CREATE TABLE IF NOT EXISTS KX_FIN_NEM_RVARI (codigo_nemotecnico VARCHAR(30) COLLATE RTRIM,"
           " fecha_desde DATETIME, fecha_hasta DATETIME, Codigo_Identidad VARCHAR(10) COLLATE RTRIM,"
           " Codigo_Instrumento VARCHAR(10) COLLATE RTRIM, Serie VARCHAR(30) COLLATE RTRIM,"
           " Sector VARCHAR(10) COLLATE RTRIM, Pais VARCHAR(10) COLLATE RTRIM, Run VARCHAR(12) COLLATE RTRIM,"
           " Moneda VARCHAR(15) COLLATE RTRIM)"),
       QStringLiteral("CREATE TABLE IF NOT EXISTS KX_TES_EGRING (Empresa VARCHAR(10) COLLATE RTRIM,"
                      " Transaccion VARCHAR(10) COLLATE RTRIM, FOLIO_INTERNO_OMD FLOAT, ITEM_OMD INT, NRO_CUPON INT,"
                      " TRANSACCION_OMD VARCHAR(10) COLLATE RTRIM, Fecha_Mov DATETIME, Fecha_Pago DATETIME,"
                      " MONTO_UM_MOVIMIENTO FLOAT, MONTO_UM_PAGADO FLOAT)"),
       QStringLiteral("CREATE TABLE IF NOT EXISTS KX_TES_CTACTE (FOLIO_INTERNO_OMD FLOAT,"
                      " TRANSACCION_OMD VARCHAR(10) COLLATE RTRIM, EMPRESA VARCHAR(10) COLLATE RTRIM,"
                      " CONFIRMADO_POR VARCHAR(30) COLLATE RTRIM)")});
  // Built once the tables exist. The shared pointer keeps the deleter made here, where the struct
  // is complete, so the header needs only its declaration.
  modulos_ = std::make_shared<TModulos>();
  // The view is taken before al_buscar runs, so fila_inicial is the row at opening and not the one
  // the answer moves to. al_buscar is looked up at every search, so a test can change it between
  // two searches; when unset, the search is cancelled.
  dialogos->Guion<TBusqueda>([this](TBusqueda& b) {
    busquedas << Vista(b);
    return al_buscar ? al_buscar(b) : static_cast<int>(mrCancel);
  });
}

void TPruebaAyudas::TearDown() {
  // Teardown also runs after a failed setup, when the pointer is still empty and the reset does
  // nothing.
  modulos_.reset();
  TPruebaBaseDatos::TearDown();
}

// Chooses nothing yet: it stores an answer that serves each later search until replaced. The
// strings are captured by value because the searches come after this call has returned.
void TPruebaAyudas::Elige(const QString& campo, const QString& valor) {
  al_buscar = [campo, valor](TBusqueda& b) {
    // If no row can be positioned, the search ends as cancelled instead of accepting whichever row
    // was current.
    if (!b.Posiciona(campo, valor)) return static_cast<int>(mrCancel);
    return static_cast<int>(mrOk);
  };
}

// Unlike leaving al_buscar unset, this first moves to the last row, index 2 of 3, so code that
// reads the current row despite the cancel gets caught.
void TPruebaAyudas::Cancela() {
  al_buscar = [](TBusqueda& b) {
    b.Fila_Actual(b.RecordCount() - 1);  // moving inside the dialog does not change the result
    return static_cast<int>(mrCancel);
  };
}

// Gives a date in TFecha's storage text, so tests need not spell out that format.
QString TPruebaAyudas::F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia).Texto_Almacen(); }
