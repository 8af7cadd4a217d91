#pragma once
// Cancellation register (KX_CTR_ANULACION): annulled operations are listed by company,
// transaction and folio, never deleted. The checks and the save behind the annulment dialog.
#include <QList>
#include <QString>

#include "Dialogos.h"

class TDialectoSQL;

struct TMotivo_Anulacion {
  QString Codigo;       // COD_DETAIL of the general code "MOTANULA"
  QString Descripcion;  // DESC_DETAIL
};

// The annulment form: the operation it shows; after an accepted OK, the checked reason's code
// and the remark.
struct TPedido_Motivo_Anulacion final : TPedido_Formulario {
  static constexpr const char* kTipo = "Motivo_Anulacion";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sTransaccion;  // "code - description"
  QString sFolio;
  QString sCodigo_Motivo;
  QString sObservacion;
};

// Whether the operation is listed with that folio kind; an empty folio is never listed. Inside a
// write transaction, bBloquea keeps another copy from listing it until the transaction ends.
bool Existe_Anulacion(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                      const QString& sTipo_Folio, bool bBloquea = false);
// Its statement in a dialect (parameters Empresa, Transaccion, Folio, Tipo_Folio).
QString Sentencia_Existe_Anulacion(const TDialectoSQL& d, bool bBloquea);

// The transaction's description in KX_SYS_TRANSACCION; empty when it is not defined.
QString Descripcion_Transaccion(const QString& sTransaccion);
// The reasons of annulment: the entries of "MOTANULA", by description.
QList<TMotivo_Anulacion> Motivos_Anulacion();
// The "MOTANULA" code that a typed reason names (its description or its code, trimmed,
// whatever the letter case); false when it names none.
bool Resuelve_Motivo_Anulacion(const QString& sTexto, QString& sCodigo);
// The checks of the dialog's OK, each failure in its box ("Anulación de Transacciones"):
// a reason given that resolves to a "MOTANULA" code, and a remark given.
bool Valida_Anulacion(const QString& sMotivo, const QString& sObservacion, QString& sCodigo_Motivo);
// Inserts the register row in the caller's transaction, stamped with the server's time.
// False, without a message, when the statement fails; bYa_Anulada then tells whether the folio
// is listed already (the register's key refuses a second annulment of one folio and kind; the
// process rows of "MOVXRT" are not keyed).
bool Graba_Anulacion(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                     const QString& sTipo_Folio, const QString& sLogin, const QString& sEntidad,
                     const QString& sIdentidad, const QString& sCodigo_Motivo, const QString& sObservacion,
                     bool* bYa_Anulada = nullptr);

// Asks the reason and remark of the operation's annulment; on OK inserts its register row. It
// asks, so it runs before any transaction opens (inside one: Graba_Anulacion with the reason
// asked first). True when the user confirmed and the row was written.
bool Registra_Anulacion(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                        const QString& sLogin_Sistema, const QString& sCodigo_Entidad,
                        const QString& sIdentidad_Usuario, const QString& sTipo_Folio);
