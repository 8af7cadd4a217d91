// The in-memory tables of the instrument types, the fixed-income instrument codes and the fixed
// durations, with their lookups.
#include <QStringList>

#include "Carga_Cache.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"

// Keeps instrument types, fixed-income codes and fixed durations in process-wide column records
// and answers lookups from them. A loader opens its query and passes the result to Carga_Cache,
// which fills the record. A lookup asks one of the record's indexes for a row number, treats a
// negative number as no match, and reads the columns at that row. Es_Arreglo on the key column is
// the test for a loaded table: the type and duration lookups load on demand, while the cut-coupon
// lookup answers 0 instead.
TReg_Instrumentos_Unicos Reg_Instrumentos_Unicos;
TReg_Nemotecnicos Reg_Nemotecnicos;
TReg_Duration_Fijo Reg_Duration_Fijo;

// ---- Loaders ----

void Carga_Instrumentos_Mem() {
  TQuery q;
  Abre_Cache(
      q, {QStringLiteral("SELECT Cod_instrumento      ,SI_NO_DESCRIPTOR      ,TIP_TAS_VALOR_PAR      "
                         ",TIP_TAS_VALOR_PTE      ,COD_CALC_PAR_INS       ,COD_CALC_PTE_INS       ,Tipo_Instrumento   "
                         "    ,Nom_Instrumento   FROM KX_FIN_INSTRUM ORDER BY Cod_instrumento")});
  Carga_Cache(Reg_Instrumentos_Unicos, q);
}

void Carga_Nemotecnicos_Mem(TFecha /*dFecha*/) {
  TQuery q;
  // DISTINCT drops rows that agree in all eight selected columns, so one code can still arrive on
  // several rows when another column differs.
  Abre_Cache(q, {QStringLiteral(
                    " SELECT DISTINCT a.Codigo_Identidad                ,a.Codigo_Instrumento                "
                    ",a.Serie                ,a.Codigo_Nemotecnico                ,a.Cupones_Cortados           "
                    "     ,a.Fecha_Emision                ,a.Fecha_Vencimiento                ,a.Emision_Implicita "
                    "  FROM KX_FIN_NEM_RFIJA a ORDER BY a.Codigo_Nemotecnico")});
  Carga_Cache(Reg_Nemotecnicos, q);
}

void Carga_Duration_Fijo_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT Cod_Instrumento      ,Fecha_Desde      ,Fecha_Hasta      ,Valor_Duration  FROM "
                                "KX_FIN_INST_DURATION Order By Cod_Instrumento")});
  Carga_Cache(Reg_Duration_Fijo, q);
}

void Libera_Instrumentos_Mem() {
  Reg_Instrumentos_Unicos.Libera();
  Reg_Nemotecnicos.Libera();
  Reg_Duration_Fijo.Libera();
}

// ---- Lookups ----

void Lee_Instrumento_Tasas_Mem(const QString& sInstrumento, QString& sSi_No_Descriptor, QString& sTip_Tas_Valor_Par,
                               QString& sTip_Tas_Valor_Pte, QString& sCod_Calc_Par_Ins, QString& sCod_Calc_Pte_Ins,
                               bool& bOk) {
  bOk = false;
  if (sInstrumento.isEmpty()) return;
  // A database error in the load ends the lookup with bOk false and the outputs untouched. The
  // type and duration lookups below have no such catch, so the same error would pass to their
  // caller.
  try {
    if (!Reg_Instrumentos_Unicos.Cod_instrumento.Es_Arreglo()) Carga_Instrumentos_Mem();
  } catch (const EErrorBaseDatos&) {
    return;
  }
  const TReg_Instrumentos_Unicos& r = Reg_Instrumentos_Unicos;
  const int i = r.Por_Codigo.Busca(sInstrumento.trimmed());
  if (i < 0) return;
  bOk = true;
  sSi_No_Descriptor = r.SI_NO_DESCRIPTOR[i];
  sCod_Calc_Par_Ins = r.COD_CALC_PAR_INS[i];
  sCod_Calc_Pte_Ins = r.COD_CALC_PTE_INS[i];
  // By this point bOk is true, so a company with the implication gets a success whose two rate
  // types are whatever the caller had set beforehand.
  if (!transaccion_implica_Mem(sempresa_usuario, QStringLiteral("AUDITORIA"))) {
    sTip_Tas_Valor_Par = r.TIP_TAS_VALOR_PAR[i];
    sTip_Tas_Valor_Pte = r.TIP_TAS_VALOR_PTE[i];
  }
}

bool Tipo_Instrumento_Mem(const QString& sInstrumento, QString& sTipo_Instrumento) {
  const QString codigo = sInstrumento.trimmed();
  if (codigo.isEmpty()) return false;
  if (!Reg_Instrumentos_Unicos.Cod_instrumento.Es_Arreglo()) Carga_Instrumentos_Mem();
  const TReg_Instrumentos_Unicos& r = Reg_Instrumentos_Unicos;
  // This index ignores blanks around the stored code, whereas Lee_Instrumento_Tasas_Mem compares
  // the stored code as it is.
  const int i = r.Por_Codigo_Recortado.Busca(codigo);
  if (i < 0) return false;
  sTipo_Instrumento = r.Tipo_Instrumento[i];
  return true;
}

double Obtener_Cupones_Cortados_Mem(const QString& sNemotecnico) {
  const TReg_Nemotecnicos& r = Reg_Nemotecnicos;
  if (!r.Codigo_Nemotecnico.Es_Arreglo()) return 0;
  const int i = r.Por_Nemotecnico.Busca(sNemotecnico);
  return i < 0 ? 0 : r.Cupones_Cortados[i];
}

void Duration_Fijo_Mem(const QString& sInstrumento, double& fDuration, bool& bEncontrado, TFecha dFecha) {
  if (!Reg_Duration_Fijo.Cod_Instrumento.Es_Arreglo()) Carga_Duration_Fijo_Mem();
  bEncontrado = false;
  const TReg_Duration_Fijo& r = Reg_Duration_Fijo;
  const int i = r.Por_Instrumento.Busca(sInstrumento);
  if (i < 0) return;
  // Both ends of the range are inclusive and a null end date leaves it open. A row from 1 January
  // to 31 March applies on 31 March and is refused on 1 April.
  if (dFecha < r.Fecha_Desde[i]) return;
  if (!r.Fecha_Hasta[i].Es_Nula() && r.Fecha_Hasta[i] < dFecha) return;
  bEncontrado = true;
  fDuration = r.Valor_Duration[i];
}
