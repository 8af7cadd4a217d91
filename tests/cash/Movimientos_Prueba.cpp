/*
 * Builds the data and session that the treasury movement tests start from, and drives a movement
 * the way a user would. SetUp either loads the demo scripts or plants a small set of companies,
 * portfolios, currencies and folio counters, and then publishes the modules. Tests take a movement
 * from Nuevo_Movimiento, fill and save it with Graba_Nuevo, and check the outcome with Filas and
 * Mensajes. Dialog answers have to be queued before the call that asks for them.
 */
#include "Movimientos_Prueba.h"

#include <QDir>

#include "Anulacion.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Ayuda_Monedas.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Global_Var.h"
#include "Esquema.h"

// Ties the global module pointers to one object's lifetime. The constructor body runs after the
// members are built and the destructor body before they are destroyed, so the globals never point
// to a dead module.
struct TPruebaMovimientos::TModulos {
  TdmCarteras carteras;
  TdmCodigos_Generales codigos;
  TDMAyuda_Monedas monedas;
  TdmAyuda_Custodios custodios;
  TModulos() {
    dmCarteras = &carteras;
    dmCodigos_Generales = &codigos;
    DMAyuda_Monedas = &monedas;
    dmAyuda_Custodios = &custodios;
  }
  ~TModulos() {
    dmCarteras = nullptr;
    dmCodigos_Generales = nullptr;
    DMAyuda_Monedas = nullptr;
    dmAyuda_Custodios = nullptr;
  }
};

QString TPruebaMovimientos::F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia).Texto_Almacen(); }

void TPruebaMovimientos::SetUp() {
  TPruebaBaseDatos::SetUp();
  if (HasFatalFailure()) return;
  // bDemo must be set before SetUp runs. This branch returns early, so neither the rows nor the
  // user variables below are set in demo mode.
  if (bDemo) {
    const QDir demo(Directorio_Scripts_BD() + QStringLiteral("/demo"));
    // Sorting by name makes the numeric prefixes decide the order, so 020_ runs before 030_.
    for (const QString& archivo : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
      QString error;
      ASSERT_TRUE(Ejecuta_Script(dmBaseDatos->Conexion_BaseDatos(), demo.filePath(archivo), true, &error))
          << archivo.toStdString() << ": " << error.toStdString();
    }
    modulos_ = std::make_shared<TModulos>();
    return;
  }
  const QString d = F(2000, 1, 1);
  // The folio counters start far apart (1 and 5000 for company 001, 70 for 002), so a folio number
  // shows which counter it came from. SINMON has no currency, for the cases that need a portfolio
  // without one.
  Ejecuta({
      "CREATE TABLE IF NOT EXISTS KX_SYS_PERFIL (COD_PERFIL VARCHAR(15) COLLATE RTRIM PRIMARY KEY,"
      " DESCRIPCION VARCHAR(60) COLLATE RTRIM, CONSOLIDA VARCHAR(10) COLLATE RTRIM)",
      "INSERT INTO KX_SYS_TRANSACCION VALUES ('MOVTES', 'TES', 'TE', 'Movimiento Tesorería')",
      "INSERT INTO KX_SYS_COD_DET VALUES ('EGRING', 'I', 'INGRESO')",
      "INSERT INTO KX_SYS_COD_DET VALUES ('EGRING', 'E', 'EGRESO')",
      "INSERT INTO KX_SYS_COD_DET VALUES ('EGRING', 'IE', 'INGRESO EXTRAORDINARIO')",
      "INSERT INTO KX_SYS_COD_DET VALUES ('MOTTESORE', 'APORTE', 'APORTE DE CAPITAL')",
      "INSERT INTO KX_SYS_COD_DET VALUES ('MOTTESORE', 'APERTURA', 'APERTURA DE CAJA')",
      "INSERT INTO KX_SYS_COD_DET VALUES ('MOTANULA', 'ERROR', 'ERROR DE DIGITACION')",
      "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda) VALUES ('CLP', 'M', 'Peso')",
      "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda) VALUES ('USD', 'M', 'Dolar')",
      "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda) VALUES ('UF', 'I', 'Unidad')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera)"
      " VALUES ('001', 'CUI', 'CUENTA UNICA', 'CLP')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera)"
      " VALUES ('001', 'SINMON', 'SIN MONEDA', NULL)",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera)"
      " VALUES ('002', 'FM1', 'FONDO MUTUO', 'USD')",
      "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'MOVTES', 'I', ' ', '" + d + "', NULL, 1, NULL)",
      "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'MOVTES', 'P', ' ', '" + d + "', NULL, 5000, NULL)",
      "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('002', 'MOVTES', 'I', ' ', '" + d + "', NULL, 70, NULL)",
      "INSERT INTO KX_FIN_PATRIMONIO VALUES ('001', 'CUI', 'PAT1', 'PATRIMONIO UNO')",
      "INSERT INTO KX_FIN_PATRIMONIO VALUES ('001', 'CUI', 'PAT2', 'PATRIMONIO DOS')",
  });
  modulos_ = std::make_shared<TModulos>();
  sLogin_sistema = QStringLiteral("JPEREZ");
  sPrivilegio_Usuario = QStringLiteral("USR");
  sEntidad_Fisica = QStringLiteral("ENT1");
  sidentidad_usuario = QStringLiteral("ID001");
}

void TPruebaMovimientos::TearDown() {
  // The modules go first, so their globals are cleared before the base fixture is taken down.
  modulos_.reset();
  TPruebaBaseDatos::TearDown();
}

std::unique_ptr<TMovimiento_Tesoreria> TPruebaMovimientos::Nuevo_Movimiento() {
  auto m = std::make_unique<TMovimiento_Tesoreria>();
  EXPECT_TRUE(m->Lee_Definicion(QStringLiteral("MOVTES")));
  m->Crea();
  return m;
}

// Expects a movement already defined and created, as Nuevo_Movimiento returns it. Sale_Cartera
// comes right after the portfolio is set; motive, currency and amount are assigned later, so the
// entry's values are the ones that remain.
void TPruebaMovimientos::Ingresa(TMovimiento_Tesoreria& m, const TEntrada_Movimiento& e) {
  m.Inserta();
  // A null date is assigned as an empty QVariant, which lets a test leave the field blank.
  m.Asigna(QStringLiteral("Fecha_Movimiento"),
           e.dFecha.Es_Nula() ? QVariant() : QVariant(e.dFecha.A_QDateTime_Sin_Zona()));
  m.Asigna(QStringLiteral("Tipo_Movimiento"), e.sTipo);
  m.Asigna(QStringLiteral("cartera"), e.sCartera);
  m.Sale_Cartera();
  m.Asigna(QStringLiteral("Motivo_Operacion"), e.sMotivo);
  m.Asigna(QStringLiteral("Moneda_Movimiento"), e.sMoneda);
  m.Asigna(QStringLiteral("monto_um_cartera"), e.fMonto);
  m.Asigna(QStringLiteral("observacion"), e.sObservacion);
}

bool TPruebaMovimientos::Graba_Nuevo(TMovimiento_Tesoreria& m, bool bConfirmar, const TEntrada_Movimiento& e) {
  Ingresa(m, e);
  // Replaces any leftover answers with the single one for this save, before Confirma can ask.
  dialogos->respuestas = {bConfirmar ? int(mrYes) : int(mrNo)};
  return m.Confirma();
}

void TPruebaMovimientos::Responde_Anulacion(bool bAcepta) {
  // The lambda runs later, when the reason is requested, so it captures bAcepta by value. ERROR is
  // the MOTANULA code planted in SetUp.
  dialogos->Guion<TPedido_Motivo_Anulacion>([bAcepta](TPedido_Motivo_Anulacion& p) {
    if (!bAcepta) return int(mrCancel);
    p.sCodigo_Motivo = QStringLiteral("ERROR");
    p.sObservacion = QStringLiteral("MONTO ERRADO");
    return int(mrOk);
  });
}

// The condition is pasted in as SQL and cannot be empty; 1=1 counts the whole table.
int TPruebaMovimientos::Filas(const QString& sTabla, const QString& sCondicion) {
  return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + sTabla + QStringLiteral(" WHERE ") + sCondicion).toInt();
}

QStringList TPruebaMovimientos::Mensajes() {
  const QStringList textos = dialogos->Textos();
  // Emptying the list means each call returns only the messages shown since the previous one.
  dialogos->mensajes.clear();
  return textos;
}
