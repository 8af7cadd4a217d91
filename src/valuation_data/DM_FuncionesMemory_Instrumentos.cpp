// The in-memory tables of the instrument types, the fixed-income instrument codes and the fixed
// durations, with their lookups.
#include <QStringList>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Lectura_Filas.h"

TReg_Instrumentos_Unicos Reg_Instrumentos_Unicos;
TReg_Nemotecnicos Reg_Nemotecnicos;
TReg_Duration_Fijo Reg_Duration_Fijo;

namespace {

// Each loader reads its whole result on a local query.
void Abre(TQuery& q, const QStringList& lineas) {
  for (const QString& l : lineas) q.SQL.Add(l);
  q.Open();
}

}  // namespace

// ---- Loaders ----

void Carga_Instrumentos_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT Cod_instrumento      ,SI_NO_DESCRIPTOR      ,TIP_TAS_VALOR_PAR      "
                          ",TIP_TAS_VALOR_PTE      ,COD_CALC_PAR_INS       ,COD_CALC_PTE_INS       ,Tipo_Instrumento   "
                          "    ,Nom_Instrumento   FROM KX_FIN_INSTRUM ORDER BY Cod_instrumento")});
  TLectura_Filas l{q};
  const int c0 = l.Campo("Cod_instrumento"), c1 = l.Campo("SI_NO_DESCRIPTOR"), c2 = l.Campo("TIP_TAS_VALOR_PAR"),
            c3 = l.Campo("TIP_TAS_VALOR_PTE"), c4 = l.Campo("COD_CALC_PAR_INS"), c5 = l.Campo("COD_CALC_PTE_INS"),
            c6 = l.Campo("Tipo_Instrumento"), c7 = l.Campo("Nom_Instrumento");
  const int n = q.RecordCount();
  TReg_Instrumentos_Unicos& r = Reg_Instrumentos_Unicos;
  r.Libera();
  Crea_Columnas(n, r.Cod_instrumento, r.SI_NO_DESCRIPTOR, r.TIP_TAS_VALOR_PAR, r.TIP_TAS_VALOR_PTE, r.COD_CALC_PAR_INS,
                r.COD_CALC_PTE_INS, r.Tipo_Instrumento, r.Nom_Instrumento);
  for (int i = 0; i < n; ++i) {
    r.Cod_instrumento[i] = l.Texto(i, c0);
    r.SI_NO_DESCRIPTOR[i] = l.Texto(i, c1);
    r.TIP_TAS_VALOR_PAR[i] = l.Texto(i, c2);
    r.TIP_TAS_VALOR_PTE[i] = l.Texto(i, c3);
    r.COD_CALC_PAR_INS[i] = l.Texto(i, c4);
    r.COD_CALC_PTE_INS[i] = l.Texto(i, c5);
    r.Tipo_Instrumento[i] = l.Texto(i, c6);
    r.Nom_Instrumento[i] = l.Texto(i, c7);
  }
  r.Indexa(n);
}

void Carga_Nemotecnicos_Mem(TFecha /*dFecha*/) {
  TQuery q;
  Abre(q,
       {QStringLiteral(" SELECT DISTINCT a.Codigo_Identidad                ,a.Codigo_Instrumento                "
                       ",a.Serie                ,a.Codigo_Nemotecnico                ,a.Cupones_Cortados           "
                       "     ,a.Fecha_Emision                ,a.Fecha_Vencimiento                ,a.Emision_Implicita "
                       "  FROM KX_FIN_NEM_RFIJA a ORDER BY a.Codigo_Nemotecnico")});
  TLectura_Filas l{q};
  const int c0 = l.Campo("Codigo_Identidad"), c1 = l.Campo("Codigo_Instrumento"), c2 = l.Campo("Serie"),
            c3 = l.Campo("Codigo_Nemotecnico"), c4 = l.Campo("Cupones_Cortados"), c5 = l.Campo("Fecha_Emision"),
            c6 = l.Campo("Fecha_Vencimiento"), c7 = l.Campo("Emision_Implicita");
  const int n = q.RecordCount();
  TReg_Nemotecnicos& r = Reg_Nemotecnicos;
  r.Libera();
  Crea_Columnas(n, r.Codigo_Identidad, r.Codigo_Instrumento, r.Serie, r.Codigo_Nemotecnico, r.Cupones_Cortados,
                r.Fecha_Emision, r.Fecha_Vencimiento, r.Emision_Implicita);
  for (int i = 0; i < n; ++i) {
    r.Codigo_Identidad[i] = l.Texto(i, c0);
    r.Codigo_Instrumento[i] = l.Texto(i, c1);
    r.Serie[i] = l.Texto(i, c2);
    r.Codigo_Nemotecnico[i] = l.Texto(i, c3);
    r.Cupones_Cortados[i] = l.Numero(i, c4);
    r.Fecha_Emision[i] = l.Fecha(i, c5);
    r.Fecha_Vencimiento[i] = l.Fecha(i, c6);  // null is the zero date
    r.Emision_Implicita[i] = l.Texto(i, c7);
  }
  r.Indexa(n);
}

void Carga_Duration_Fijo_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT Cod_Instrumento      ,Fecha_Desde      ,Fecha_Hasta      ,Valor_Duration  FROM "
                          "KX_FIN_INST_DURATION Order By Cod_Instrumento")});
  TLectura_Filas l{q};
  const int c0 = l.Campo("Cod_Instrumento"), c1 = l.Campo("Fecha_Desde"), c2 = l.Campo("Fecha_Hasta"),
            c3 = l.Campo("Valor_Duration");
  const int n = q.RecordCount();
  TReg_Duration_Fijo& r = Reg_Duration_Fijo;
  r.Libera();
  Crea_Columnas(n, r.Cod_Instrumento, r.Fecha_Desde, r.Fecha_Hasta, r.Valor_Duration);
  for (int i = 0; i < n; ++i) {
    r.Cod_Instrumento[i] = l.Texto(i, c0);
    r.Fecha_Desde[i] = l.Fecha(i, c1);
    r.Fecha_Hasta[i] = l.Fecha(i, c2);
    r.Valor_Duration[i] = l.Numero(i, c3);
  }
  r.Indexa(n);
}

void Libera_Instrumentos_Mem() {
  if (Reg_Instrumentos_Unicos.Cod_instrumento.Es_Arreglo()) Reg_Instrumentos_Unicos.Libera();
  if (Reg_Nemotecnicos.Codigo_Nemotecnico.Es_Arreglo()) Reg_Nemotecnicos.Libera();
  if (Reg_Duration_Fijo.Cod_Instrumento.Es_Arreglo()) Reg_Duration_Fijo.Libera();
}

// ---- Lookups ----

void Lee_Instrumento_Tasas_Mem(const QString& sInstrumento, QString& sSi_No_Descriptor, QString& sTip_Tas_Valor_Par,
                               QString& sTip_Tas_Valor_Pte, QString& sCod_Calc_Par_Ins, QString& sCod_Calc_Pte_Ins,
                               bool& bOk) {
  bOk = false;
  if (sInstrumento.isEmpty()) return;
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
  if (dFecha < r.Fecha_Desde[i]) return;
  if (!r.Fecha_Hasta[i].Es_Nula() && r.Fecha_Hasta[i] < dFecha) return;
  bEncontrado = true;
  fDuration = r.Valor_Duration[i];
}
