#pragma once
// The maintenance of the XRT flow-code mappings (KX_XRT_COD_FLUJOS), one mapping at a time:
// its checks, the confirmation (delete by key and insert, in one transaction) and the deletion.
// A mapping's key is transaction, movement, classification type and node, instrument and
// component; an optional part not set is NULL, and NULL and empty text compare alike.
#include <QString>

inline const QString kCaption_Tipo_Flujo = QStringLiteral("Mantención Tipo Flujo");

struct TMapeo_Flujo {
  QString sTransaccion, sMovimiento, sComponente, sTipo_Clasificacion;
  bool bNodo = false;  // no classification: no node
  int iNodo = 0;
  QString sInstrumento, sCodigo_Flujo, sTipo_Flujo, sCodigo_Presup;
};

// The checks before a confirmation, with their boxes; sArbol is the classification tree's text.
// A duplicate is looked for only when inserting.
bool Valida_Tipo_Flujo(const TMapeo_Flujo& m, const QString& sArbol, bool bInsertando);
// Whether a mapping with the same key is stored.
bool Existe_Tipo_Flujo(const TMapeo_Flujo& m);
// Deletes the stored row of the key and inserts the mapping; false (box shown, nothing changed)
// on a database error.
bool Confirma_Tipo_Flujo(const TMapeo_Flujo& m);
// Deletes the stored row of the key; false (box shown) on a database error.
bool Elimina_Tipo_Flujo(const TMapeo_Flujo& m);
// The statements that count (Cuenta) and delete the stored rows of a mapping's key (:Transaccion,
// :Movimiento, :Nodo, -1 for none, :Tipo, :Instrumento, :Componente).
QString Sentencia_Existe_Tipo_Flujo();
QString Sentencia_Borra_Tipo_Flujo();
