#pragma once
// A flow's payment (KX_TES_EGRING's FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO,
// MONEDA_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO, ORIGEN_PAGO) is written only by the one writer of
// payments, whose UPDATE carries its mark right after SET; a flow inserted with its paid MC names
// the currency that MC is in; a statement that reads a flow's paid MC as a value reads its
// currency too (a comparison with 0 reads no value).
#include <QString>
#include <QStringList>
#include <memory>

class TEscucha_Motor;

// The faults of a statement, in the order it makes them:
//   "escribe COLUMNA, ... fuera del escritor de pagos" (an UPDATE ... SET of payment columns
//     without the writer's mark),
//   "inserta MONTO_MC_PAGADO sin MONEDA_MC_PAGADO" (an INSERT INTO KX_TES_EGRING's column list),
//   "lee <the first read as written> sin MONEDA_MC_PAGADO".
QStringList Faltas_Pago(const QString& sql);
// The check as a listener of the engine's statements that hands everything on to another (null:
// none) and fails the running test for each fault of a statement prepared.
std::unique_ptr<TEscucha_Motor> Crea_Revisor_Pagos(TEscucha_Motor* siguiente);
// Whether the run checks its statements: always, but with TESORERIA_REVISA_PAGOS=0.
bool Revision_Pagos_Activa();
// Where the run checks them, installs the check from now on in front of the listener in place.
void Revisa_Pagos();
