#include "DM_FuncionesMemory.h"

#include <QDate>
#include <cmath>

#include "DMLeer_valor_Cambio.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Nominales_Vendidos.h"
#include "Redondeo.h"
#include "Tasas_Mercado.h"
#include "Valores.h"

TDMFuncionesMemory* DMFuncionesMemory = nullptr;

TReg_Carteras Reg_Carteras;
TReg_Item_Direccion_Identidad Reg_Item_Direccion_Identidad;
TReg_Division_Geografica Reg_Division_Geografica;
TReg_Tran_Implic Reg_Tran_Implic;
TReg_Equivalencia Reg_Equivalencia_2;
TReg_Param_proceso Reg_Param_proceso;
TReg_Feriados Reg_Feriados_2;
TReg_Monedas_Periodo Reg_Monedas_Periodo;
TReg_Monedas_Pais Reg_Monedas_Pais;
TReg_Redondeo_Monedas Reg_Redondeo_Monedas;
TReg_Formula_Tasas Reg_Formula_Tasas;
TReg_IPC Reg_IPC;
TReg_UF Reg_UF;
TReg_Tipo_Cambio_Fijo Reg_Tipo_Cambio_Fijo;
TReg_Flujos_Flot Reg_Flujos_Flot;
TReg_Valuacion Reg_Valuacion;

namespace {

// Each loader runs once per load on a query of its own (a local one): the whole result is
// read when it opens.
void Abre(TQuery& q, const QStringList& lineas, const TFecha* fecha = nullptr, const QString* proceso = nullptr) {
  for (const QString& l : lineas) q.SQL.Add(l);
  if (fecha) q.ParamByName(QStringLiteral("Fecha")).AsDateTime(*fecha);
  if (proceso) q.ParamByName(QStringLiteral("Proceso")).AsString(*proceso);
  q.Open();
}

// Reads the columns of a result by position, by the one set of value rules.
struct TLector {
  const TQuery& q;
  int Campo(const char* nombre) const {
    const int c = q.Indice_Campo(QString::fromLatin1(nombre));
    if (c < 0)
      throw EErrorBaseDatos(QStringLiteral("Campo no encontrado: ") + QString::fromLatin1(nombre), q.SQL.Lineas());
    return c;
  }
  QString Texto(int f, int c) const { return Valor_Texto(q.Valor(f, c)); }
  double Numero(int f, int c) const { return Valor_Numero(q.Valor(f, c)); }
  TFecha Fecha(int f, int c) const { return Valor_Fecha(q.Valor(f, c)); }
};

void Cierra(TQuery& q) { q.Close(); }

// Rows filled: every column has one spare element at the end.
template <typename T>
int Filas(const TColumna<T>& marcador) {
  return marcador.Alto() < 0 ? 0 : marcador.Alto();
}

}  // namespace

// ---- Portfolios ----

void Carga_Carteras_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT COD_EMPRESA, Cod_Cartera, DESCRIPCION, TIPO_CARTERA, GRUPO_CONSOL,"),
           QStringLiteral("       COD_ENT_CLI, Moneda_Cartera"), QStringLiteral("  FROM KX_FIN_CARTERAS"),
           QStringLiteral(" ORDER BY Cod_Cartera")});
  TLector l{q};
  const int cEmp = l.Campo("COD_EMPRESA"), cCar = l.Campo("Cod_Cartera"), cDes = l.Campo("DESCRIPCION"),
            cTip = l.Campo("TIPO_CARTERA"), cGru = l.Campo("GRUPO_CONSOL"), cEnt = l.Campo("COD_ENT_CLI"),
            cMon = l.Campo("Moneda_Cartera");
  const int n = q.RecordCount();
  TReg_Carteras& r = Reg_Carteras;
  Crea_Columnas(n, r.COD_EMPRESA, r.Cod_Cartera, r.DESCRIPCION, r.TIPO_CARTERA, r.GRUPO_CONSOL, r.COD_ENT_CLI,
                r.Moneda_Cartera);
  for (int i = 0; i < n; ++i) {
    r.COD_EMPRESA[i] = l.Texto(i, cEmp);
    r.Cod_Cartera[i] = l.Texto(i, cCar);
    r.DESCRIPCION[i] = l.Texto(i, cDes);
    r.TIPO_CARTERA[i] = l.Texto(i, cTip);
    r.GRUPO_CONSOL[i] = l.Numero(i, cGru);
    r.COD_ENT_CLI[i] = l.Texto(i, cEnt);
    r.Moneda_Cartera[i] = l.Texto(i, cMon);
  }
  r.Indexa(n);
  Cierra(q);
}

void Leer_Cartera_Mem(const QString& sCartera, QString& sDescripcion, QString& sCod_Ent_Cli, QString& sMoneda_Cartera,
                      bool& bEncontrado) {
  sDescripcion.clear();
  bEncontrado = false;
  if (!Reg_Carteras.Cod_Cartera.Es_Arreglo()) Carga_Carteras_Mem();
  const TReg_Carteras& r = Reg_Carteras;
  const int i = r.Por_Cartera.Busca(sCartera.trimmed());
  if (i < 0) return;
  sDescripcion = r.DESCRIPCION[i];
  sCod_Ent_Cli = r.COD_ENT_CLI[i];
  sMoneda_Cartera = r.Moneda_Cartera[i];
  bEncontrado = true;
}

// ---- Identity addresses ----

void Carga_Item_Direccion_Identidad_Mem(TFecha dFecha) {
  TQuery q;
  Abre(q,
       {QStringLiteral("SELECT Item_Dir, Codigo_Identidad, Fecha_Desde, Fecha_Hasta, Codigo_Geo"),
        QStringLiteral("  FROM KX_SYS_ID_DIR"), QStringLiteral(" WHERE Fecha_Desde <= :Fecha"),
        QStringLiteral("   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL)"),
        QStringLiteral(" ORDER BY Codigo_Identidad")},
       &dFecha);
  TLector l{q};
  const int cIt = l.Campo("Item_Dir"), cId = l.Campo("Codigo_Identidad"), cDe = l.Campo("Fecha_Desde"),
            cHa = l.Campo("Fecha_Hasta"), cGeo = l.Campo("Codigo_Geo");
  const int n = q.RecordCount();
  TReg_Item_Direccion_Identidad& r = Reg_Item_Direccion_Identidad;
  Crea_Columnas(n, r.Item_Dir, r.Codigo_Identidad, r.Fecha_Desde, r.Fecha_Hasta, r.Codigo_Geo);
  for (int i = 0; i < n; ++i) {
    r.Item_Dir[i] = l.Numero(i, cIt);
    r.Codigo_Identidad[i] = l.Texto(i, cId);
    r.Fecha_Desde[i] = l.Fecha(i, cDe);
    r.Fecha_Hasta[i] = l.Fecha(i, cHa);
    r.Codigo_Geo[i] = l.Texto(i, cGeo);
  }
  r.Indexa(n);
  Cierra(q);
}

double Direccion_Default_Identidad_Mem(const QString& sCodigo_Identidad, TFecha dFecha) {
  if (!Reg_Item_Direccion_Identidad.Codigo_Identidad.Es_Arreglo()) Carga_Item_Direccion_Identidad_Mem(dFecha);
  const TReg_Item_Direccion_Identidad& r = Reg_Item_Direccion_Identidad;
  const int i = r.Por_Identidad.Busca(sCodigo_Identidad);
  if (i >= 0) return r.Item_Dir[i];
  return Direccion_Default_Identidad(sCodigo_Identidad, dFecha);
}

void Codigo_Geo_Direccion_Mem(const QString& sCodigo_Identidad, QString& sCodigo_Geo, double fItem_Dir) {
  sCodigo_Geo.clear();
  const TReg_Item_Direccion_Identidad& r = Reg_Item_Direccion_Identidad;
  // Before any load the index is empty: the database answers.
  const int i = r.Por_Identidad_Item.Busca(sCodigo_Identidad, fItem_Dir);
  if (i >= 0) {
    sCodigo_Geo = r.Codigo_Geo[i];
    return;
  }
  sCodigo_Geo = Codigo_Geo_Direccion(sCodigo_Identidad, fItem_Dir);
}

// ---- Geography ----

void Carga_Division_Geografica_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT COD_DESC_DIVISION, IN__COD_DESC_DIVIS"), QStringLiteral("  FROM KX_SYS_DESC_GEO"),
           QStringLiteral(" ORDER BY COD_DESC_DIVISION")});
  TLector l{q};
  const int cDiv = l.Campo("COD_DESC_DIVISION"), cPad = l.Campo("IN__COD_DESC_DIVIS");
  const int n = q.RecordCount();
  TReg_Division_Geografica& r = Reg_Division_Geografica;
  Crea_Columnas(n, r.COD_DESC_DIVISION, r.IN__COD_DESC_DIVIS);
  for (int i = 0; i < n; ++i) {
    r.COD_DESC_DIVISION[i] = l.Texto(i, cDiv);
    r.IN__COD_DESC_DIVIS[i] = l.Texto(i, cPad);
  }
  r.Indexa(n);
  Cierra(q);
}

void Division_Geografica_Padre_Mem(QString& sCodigo_Division, bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Division_Geografica.COD_DESC_DIVISION.Es_Arreglo()) Carga_Division_Geografica_Mem();
  const TReg_Division_Geografica& r = Reg_Division_Geografica;
  int i = r.Por_Division.Busca(sCodigo_Division);
  if (i >= 0) {
    sCodigo_Division = r.IN__COD_DESC_DIVIS[i];
    bEncontrado = true;
  } else {
    i = Filas(r.COD_DESC_DIVISION);  // the empty element
  }
  // A division at the top is its own parent.
  if (r.IN__COD_DESC_DIVIS[i] == QLatin1String("TOP")) {
    sCodigo_Division = r.COD_DESC_DIVISION[i];
    bEncontrado = true;
  }
}

void Division_Geografica_Raiz_Mem(const QString& sCodigo_Division, QString& sCodigo_Raiz) {
  if (!Reg_Division_Geografica.COD_DESC_DIVISION.Es_Arreglo()) Carga_Division_Geografica_Mem();
  QString codigo = sCodigo_Division;
  // A cycle in the table would climb for ever: no chain is longer than the table.
  for (int pasos = Filas(Reg_Division_Geografica.COD_DESC_DIVISION) + 1; pasos > 0; --pasos) {
    const QString anterior = codigo;
    bool encontrado = false;
    Division_Geografica_Padre_Mem(codigo, encontrado);
    if (!encontrado || codigo == anterior) break;
  }
  sCodigo_Raiz = codigo;
}

// ---- Transaction implications ----

void Carga_Tran_Implic_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT Codigo_Transaccion, Implicancia"), QStringLiteral("  FROM KX_SYS_TRAN_IMPLIC"),
           QStringLiteral(" ORDER BY Codigo_Transaccion")});
  TLector l{q};
  const int cTr = l.Campo("Codigo_Transaccion"), cIm = l.Campo("Implicancia");
  const int n = q.RecordCount();
  TReg_Tran_Implic& r = Reg_Tran_Implic;
  Crea_Columnas(n, r.Codigo_Transaccion, r.Implicancia);
  for (int i = 0; i < n; ++i) {
    r.Codigo_Transaccion[i] = l.Texto(i, cTr).trimmed();
    r.Implicancia[i] = l.Texto(i, cIm).trimmed();
  }
  r.Indexa(n);
  Cierra(q);
}

bool transaccion_implica_Mem(const QString& stransaccion, const QString& simplicancia) {
  if (!Reg_Tran_Implic.Codigo_Transaccion.Es_Arreglo()) Carga_Tran_Implic_Mem();
  return Reg_Tran_Implic.Por_Transaccion_Implicancia.Busca(stransaccion, simplicancia) >= 0;
}

// ---- Code equivalences ----

void Carga_Equivalencias_Mem(TFecha dFecha) {
  TQuery q;
  Abre(q,
       {QStringLiteral("SELECT E.Codigo_Proceso, E.Codigo_Objeto, E.Codigo_Sistema, E.Codigo_Equiv"),
        QStringLiteral("  FROM KX_SYS_EQUIVALEN E"),
        QStringLiteral(" WHERE E.Fecha_Desde = (SELECT MAX(E2.Fecha_Desde) FROM KX_SYS_EQUIVALEN E2"),
        QStringLiteral("                         WHERE E2.Codigo_Objeto = E.Codigo_Objeto"),
        QStringLiteral("                           AND E2.Codigo_Proceso = E.Codigo_Proceso"),
        QStringLiteral("                           AND E2.Codigo_Sistema = E.Codigo_Sistema"),
        QStringLiteral("                           AND E2.Fecha_Desde <= :Fecha"),
        QStringLiteral("                           AND (E2.Fecha_Hasta >= :Fecha OR E2.Fecha_Hasta IS NULL))"),
        QStringLiteral(" ORDER BY E.Codigo_Proceso, E.Codigo_Sistema")},
       &dFecha);
  TLector l{q};
  const int cPr = l.Campo("Codigo_Proceso"), cOb = l.Campo("Codigo_Objeto"), cSi = l.Campo("Codigo_Sistema"),
            cEq = l.Campo("Codigo_Equiv");
  const int n = q.RecordCount();
  TReg_Equivalencia& r = Reg_Equivalencia_2;
  // Two spare elements at the end.
  Crea_Columnas(n + 1, r.Fecha_Calculo, r.Codigo_Proceso, r.Codigo_Objeto, r.Codigo_Sistema, r.Codigo_Equiv);
  for (int i = 0; i < n; ++i) {
    r.Fecha_Calculo[i] = dFecha;
    r.Codigo_Proceso[i] = l.Texto(i, cPr).trimmed();
    r.Codigo_Objeto[i] = l.Texto(i, cOb).trimmed();
    r.Codigo_Sistema[i] = l.Texto(i, cSi).trimmed();
    r.Codigo_Equiv[i] = l.Texto(i, cEq).trimmed();
  }
  r.Indexa(n);
  Cierra(q);
}

void Busca_Equivalencia_Mem(const QString& sCodigo_Proceso, const QString& sCodigo_Objeto,
                            const QString& sCodigo_Sistema, TFecha dFecha_Calculo, QString& sCodigo_Equiv,
                            bool& Result) {
  TReg_Equivalencia& r = Reg_Equivalencia_2;
  if (!r.Codigo_Proceso.Es_Arreglo()) Carga_Equivalencias_Mem(dFecha_Calculo);
  if (r.Fecha_Calculo[0] != dFecha_Calculo) Carga_Equivalencias_Mem(dFecha_Calculo);
  Result = false;
  // A blank or null equivalent (empty once trimmed) is not indexed: it is passed over.
  const int i = r.Por_Proceso_Objeto_Sistema.Busca(sCodigo_Proceso, sCodigo_Objeto, sCodigo_Sistema);
  if (i < 0) return;
  sCodigo_Equiv = r.Codigo_Equiv[i];
  Result = true;
}

// ---- Process parameters ----

void Carga_Param_Proceso_Mem(const QString& sProceso) {
  TQuery q;
  Abre(q,
       {QStringLiteral("SELECT Proceso, Parametro, Valor"), QStringLiteral("  FROM KX_SYS_PARAM_PROCESO"),
        QStringLiteral(" WHERE Proceso LIKE :Proceso")},
       nullptr, &sProceso);
  TLector l{q};
  const int cPr = l.Campo("Proceso"), cPa = l.Campo("Parametro"), cVa = l.Campo("Valor");
  const int n = q.RecordCount();
  TReg_Param_proceso& r = Reg_Param_proceso;
  Crea_Columnas(n, r.Proceso, r.Parametro, r.Valor);
  for (int i = 0; i < n; ++i) {
    r.Proceso[i] = l.Texto(i, cPr);
    r.Parametro[i] = l.Texto(i, cPa);
    r.Valor[i] = l.Texto(i, cVa);
  }
  r.Indexa(n);
  Cierra(q);
}

void Existe_Parametro_Proceso_Mem(const QString& sProceso, const QString& sParametro, const QString& sValor,
                                  bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Param_proceso.Proceso.Es_Arreglo()) Carga_Param_Proceso_Mem(sProceso);
  bEncontrado = Reg_Param_proceso.Por_Proceso_Parametro_Valor.Busca(sProceso, sParametro, sValor) >= 0;
}

// ---- Holidays ----

void Carga_Feriados_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT *  FROM KX_SYS_FERIADOS ORDER BY CODIGO_DIVISION ")});
  TLector l{q};
  const int cDiv = l.Campo("Codigo_Division"), cAno = l.Campo("Ano_Feriado"), cMes = l.Campo("Mes_Feriado"),
            cDia = l.Campo("Dia_Feriado");
  const int n = q.RecordCount();
  TReg_Feriados& r = Reg_Feriados_2;
  Crea_Columnas(n, r.Codigo_Division, r.Ano_Feriado, r.Mes_Feriado, r.Dia_Feriado);
  for (int i = 0; i < n; ++i) {
    r.Codigo_Division[i] = l.Texto(i, cDiv);
    r.Ano_Feriado[i] = l.Numero(i, cAno);
    r.Mes_Feriado[i] = l.Numero(i, cMes);
    r.Dia_Feriado[i] = l.Numero(i, cDia);
  }
  r.Indexa(n);
  Cierra(q);
}

bool Es_Feriado_Division_Mem(const QString& sDivision, TFecha dFecha) {
  if (sDivision.isEmpty()) return false;
  if (!Reg_Feriados_2.Codigo_Division.Es_Arreglo()) Carga_Feriados_Mem();
  const QDate d = dFecha.A_QDate();
  const double ano = d.year(), mes = d.month(), dia = d.day();
  const auto& indice = Reg_Feriados_2.Por_Division_Fecha;
  return indice.Busca(sDivision, ano, mes, dia) >= 0 || indice.Busca(sDivision, 0.0, mes, dia) >= 0;
}

// ---- Currencies and their periods ----

void Carga_Monedas_Periodo_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT M.Cod_Moneda, M.Unidad_Conversion, M.Tipo_Moneda, P.Tipo_Unidad, P.Unidad,"),
           QStringLiteral("       P.Tipo_Variacion, M.Descripcion_Moneda"), QStringLiteral("  FROM KX_SYS_MONEDAS M"),
           QStringLiteral(" INNER JOIN KX_SYS_PERIODO P ON M.Tipo_Uni_Variacion = P.Tipo_Unidad"),
           QStringLiteral("                            AND M.Unidad_Medida_Mon = P.Unidad"),
           QStringLiteral(" ORDER BY M.Cod_Moneda")});
  TLector l{q};
  const int c0 = l.Campo("Cod_Moneda"), c1 = l.Campo("Unidad_Conversion"), c2 = l.Campo("Tipo_Moneda"),
            c3 = l.Campo("Tipo_Unidad"), c4 = l.Campo("Unidad"), c5 = l.Campo("Tipo_Variacion"),
            c6 = l.Campo("Descripcion_Moneda");
  const int n = q.RecordCount();
  TReg_Monedas_Periodo& r = Reg_Monedas_Periodo;
  Crea_Columnas(n, r.Cod_Moneda, r.Unidad_Conversion, r.Tipo_Moneda, r.Tipo_Unidad, r.Unidad, r.Tipo_Variacion,
                r.Descripcion_Moneda);
  for (int i = 0; i < n; ++i) {
    r.Cod_Moneda[i] = l.Texto(i, c0);
    r.Unidad_Conversion[i] = l.Texto(i, c1);
    r.Tipo_Moneda[i] = l.Texto(i, c2);
    r.Tipo_Unidad[i] = l.Texto(i, c3);
    r.Unidad[i] = l.Texto(i, c4);
    r.Tipo_Variacion[i] = l.Texto(i, c5);
    r.Descripcion_Moneda[i] = l.Texto(i, c6);
  }
  r.Indexa(n);
  Cierra(q);
}

void Periodo_Moneda_Mem(const QString& sCod_Moneda, QString& sUnidad_Conversion, QString& sTipo_Moneda,
                        QString& sTipo_Unidad, QString& sUnidad, QString& sTipo_Variacion) {
  if (!Reg_Monedas_Periodo.Cod_Moneda.Es_Arreglo()) Carga_Monedas_Periodo_Mem();
  const TReg_Monedas_Periodo& r = Reg_Monedas_Periodo;
  const int i = r.Por_Moneda.Busca(sCod_Moneda);
  if (i < 0) return;
  sUnidad_Conversion = r.Unidad_Conversion[i];
  sTipo_Moneda = r.Tipo_Moneda[i];
  sTipo_Unidad = r.Tipo_Unidad[i];
  sUnidad = r.Unidad[i];
  sTipo_Variacion = r.Tipo_Variacion[i];
}

void Lee_Moneda_Mem(const QString& sCod_Moneda, QString& sTipo_Moneda, QString& sDescripcion_Moneda,
                    QString& sUnidad_Conversion) {
  if (!Reg_Monedas_Periodo.Cod_Moneda.Es_Arreglo()) Carga_Monedas_Periodo_Mem();
  const TReg_Monedas_Periodo& r = Reg_Monedas_Periodo;
  const int i = r.Por_Moneda.Busca(sCod_Moneda.trimmed());
  if (i < 0) return;
  sTipo_Moneda = r.Tipo_Moneda[i];
  sDescripcion_Moneda = r.Descripcion_Moneda[i];
  sUnidad_Conversion = r.Unidad_Conversion[i];
}

void Carga_Monedas_Pais_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT Cod_Moneda, Nacion_Moneda"), QStringLiteral("  FROM KX_SYS_MONEDAS"),
           QStringLiteral(" ORDER BY Cod_Moneda")});
  TLector l{q};
  const int c0 = l.Campo("Cod_Moneda"), c1 = l.Campo("Nacion_Moneda");
  const int n = q.RecordCount();
  TReg_Monedas_Pais& r = Reg_Monedas_Pais;
  Crea_Columnas(n, r.Cod_Moneda, r.Nacion_Moneda);
  for (int i = 0; i < n; ++i) {
    r.Cod_Moneda[i] = l.Texto(i, c0);
    r.Nacion_Moneda[i] = l.Texto(i, c1);
  }
  r.Indexa(n);
  Cierra(q);
}

void Pais_Moneda_Mem(const QString& sCod_Moneda, QString& sNacion_Moneda, QString& sTitulo, QString& sMensaje,
                     bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Monedas_Pais.Cod_Moneda.Es_Arreglo()) Carga_Monedas_Pais_Mem();
  const TReg_Monedas_Pais& r = Reg_Monedas_Pais;
  if (const int i = r.Por_Moneda.Busca(sCod_Moneda); i >= 0) {
    sNacion_Moneda = r.Nacion_Moneda[i];
    bEncontrado = true;
    return;
  }
  sTitulo = QStringLiteral("Busca país Moneda / Tasa / Indice");
  sMensaje = QStringLiteral("Error en definición de país para: ") + sCod_Moneda.trimmed() + QStringLiteral(".");
}

// ---- Currency rounding rules ----

void Carga_Redondeo_Monedas_Mem(TFecha dFecha) {
  TQuery q;
  Abre(q,
       {QStringLiteral("SELECT R.Cod_Moneda, R.Decimal_Ajuste, R.Tipo_Ajuste_Mon"),
        QStringLiteral("  FROM KX_SYS_MON_REDON R"),
        QStringLiteral(" WHERE R.Fecha_Desde_Ajuste = (SELECT MAX(R2.Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON R2"),
        QStringLiteral("                               WHERE R2.Cod_Moneda = R.Cod_Moneda"),
        QStringLiteral("                                 AND R2.Fecha_Desde_Ajuste <= :Fecha)"),
        QStringLiteral(" ORDER BY R.Cod_Moneda")},
       &dFecha);
  TLector l{q};
  const int c0 = l.Campo("Cod_Moneda"), c1 = l.Campo("Decimal_Ajuste"), c2 = l.Campo("Tipo_Ajuste_Mon");
  const int n = q.RecordCount();
  TReg_Redondeo_Monedas& r = Reg_Redondeo_Monedas;
  Crea_Columnas(n, r.Cod_Moneda, r.Decimal_Ajuste, r.Tipo_Ajuste_Mon);
  for (int i = 0; i < n; ++i) {
    r.Cod_Moneda[i] = l.Texto(i, c0);
    r.Decimal_Ajuste[i] = l.Numero(i, c1);
    r.Tipo_Ajuste_Mon[i] = l.Texto(i, c2);
  }
  r.Indexa(n);
  Cierra(q);
}

double Redondea_Moneda_Mem(const QString& sCod_Moneda, double fValor, TFecha dFecha) {
  if (!Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo()) Carga_Redondeo_Monedas_Mem(dFecha);
  const TReg_Redondeo_Monedas& r = Reg_Redondeo_Monedas;
  int bajo = 0, alto = Filas(r.Cod_Moneda) - 1;
  while (bajo <= alto) {
    const int medio = (bajo + alto) / 2;
    const int cmp = QString::compare(sCod_Moneda, r.Cod_Moneda[medio]);
    if (cmp == 0) {
      const int decimales = static_cast<int>(r.Decimal_Ajuste[medio]);
      return r.Tipo_Ajuste_Mon[medio] == QLatin1String("R") ? Redondea(decimales, fValor) : Trunca(decimales, fValor);
    }
    if (cmp > 0)
      bajo = medio + 1;
    else
      alto = medio - 1;
  }
  return fValor;
}

void Regla_Redondeo_Moneda_Mem(const QString& sCod_Moneda, QString& sTipo_Ajuste, int& iDecimales, TFecha dFecha) {
  if (!Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo()) Carga_Redondeo_Monedas_Mem(dFecha);
  iDecimales = 0;
  const TReg_Redondeo_Monedas& r = Reg_Redondeo_Monedas;
  if (const int i = r.Por_Moneda.Busca(sCod_Moneda); i >= 0) {
    iDecimales = static_cast<int>(r.Decimal_Ajuste[i]);
    sTipo_Ajuste = r.Tipo_Ajuste_Mon[i];
  }
}

// ---- Rate formulas ----

void Carga_Formula_Tasas_Mem(TFecha dFecha) {
  TReg_Formula_Tasas& r = Reg_Formula_Tasas;
  try {
    TQuery q;
    Abre(q,
         {QStringLiteral("SELECT F.Cod_Moneda, F.Fecha_Desde, F.Cod_Formula"),
          QStringLiteral("  FROM KX_SYS_MON_FORMULA F"),
          QStringLiteral(" WHERE F.Fecha_Desde = (SELECT MAX(F2.Fecha_Desde) FROM KX_SYS_MON_FORMULA F2"),
          QStringLiteral("                        WHERE F2.Cod_Moneda = F.Cod_Moneda"),
          QStringLiteral("                          AND F2.Fecha_Desde <= :Fecha)")},
         &dFecha);
    TLector l{q};
    const int c0 = l.Campo("Cod_Moneda"), c1 = l.Campo("Fecha_Desde"), c2 = l.Campo("Cod_Formula");
    const int n = q.RecordCount();
    Crea_Columnas(n, r.Cod_Moneda, r.Fecha_Desde, r.Cod_Formula);
    for (int i = 0; i < n; ++i) {
      r.Cod_Moneda[i] = l.Texto(i, c0);
      r.Fecha_Desde[i] = l.Fecha(i, c1).Texto();
      r.Cod_Formula[i] = l.Texto(i, c2);
    }
    r.Indexa(n);
    Cierra(q);
  } catch (const EErrorBaseDatos&) {
    // Counts as loaded and holds nothing for the rest of the run.
    Crea_Columnas(1, r.Cod_Moneda, r.Fecha_Desde, r.Cod_Formula);
    r.Indexa(0);
  }
}

void Formula_Tasa_Moneda_Mem(const QString& sCod_Tasa, QString& sCod_Formula, bool& bEncontrado, TFecha dFecha) {
  bEncontrado = false;
  if (!Reg_Formula_Tasas.Cod_Moneda.Es_Arreglo()) Carga_Formula_Tasas_Mem(dFecha);
  const TReg_Formula_Tasas& r = Reg_Formula_Tasas;
  if (const int i = r.Por_Moneda.Busca(sCod_Tasa); i >= 0) {
    sCod_Formula = r.Cod_Formula[i];
    bEncontrado = true;
  }
}

// ---- IPC and UF series ----

namespace {

void Carga_Serie(const QString& sCodigo, TFecha dHasta, TColumna_Fecha& fechas, TColumna_Numero& valores) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Fecha_Paridad, Valor_Moneda"));
  q.SQL.Add(QStringLiteral("  FROM KX_SYS_VAL_CAMBIO"));
  q.SQL.Add(QStringLiteral(" WHERE Cod_Moneda = :Cod_Moneda"));
  q.SQL.Add(QStringLiteral("   AND Tipo_De_Paridad = 'BC'"));
  q.SQL.Add(QStringLiteral("   AND Fecha_Paridad <= :Fecha"));
  q.SQL.Add(QStringLiteral(" ORDER BY Fecha_Paridad"));
  q.ParamByName(QStringLiteral("Cod_Moneda")).AsString(sCodigo);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dHasta);
  q.Open();
  TLector l{q};
  const int c0 = l.Campo("Fecha_Paridad"), c1 = l.Campo("Valor_Moneda");
  const int n = q.RecordCount();
  Crea_Columnas(n, fechas, valores);
  for (int i = 0; i < n; ++i) {
    fechas[i] = l.Fecha(i, c0);
    valores[i] = l.Numero(i, c1);
  }
  Cierra(q);
}

}  // namespace

void Carga_IPC_Mem(TFecha dFecha) {
  // Last day of the month after the date's month.
  QDate siguiente = dFecha.A_QDate().addMonths(1);
  siguiente = QDate(siguiente.year(), siguiente.month(), siguiente.daysInMonth());
  Carga_Serie(QStringLiteral("IPC"), TFecha::Desde(siguiente), Reg_IPC.Fecha_Paridad, Reg_IPC.Valor_Moneda);
}

void Carga_UF_Mem(TFecha dFecha) {
  Carga_Serie(QStringLiteral("UF"), dFecha, Reg_UF.Fecha_Paridad, Reg_UF.Valor_Moneda);
}

void Valor_IPC_Mem(double& fValor, bool& bEncontrado, TFecha dFecha) {
  bEncontrado = false;
  const TReg_IPC& r = Reg_IPC;
  if (!r.Fecha_Paridad.Es_Arreglo()) return;
  const int buscado = dFecha.Dia_Entero();
  int bajo = 0, alto = Filas(r.Fecha_Paridad) - 1;
  while (bajo <= alto) {
    const int medio = (bajo + alto) / 2;
    const int dia = r.Fecha_Paridad[medio].Dia_Entero();
    if (dia == buscado) {
      fValor = r.Valor_Moneda[medio];
      bEncontrado = true;
      return;
    }
    if (buscado > dia)
      bajo = medio + 1;
    else
      alto = medio - 1;
  }
}

void Tipo_Cambio_Fijo_Mem(const QString& sMon_Origen, const QString& sMon_Paridad, const QString& /*sTipo_Paridad*/,
                          TFecha dFecha, double& fTipo_Cambio, bool& bEncontrado) {
  bEncontrado = false;
  const TReg_Tipo_Cambio_Fijo& r = Reg_Tipo_Cambio_Fijo;
  if (!r.Mon_Origen.Es_Arreglo()) return;
  if (const int i = r.Por_Monedas_Fecha.Busca(sMon_Origen, sMon_Paridad, dFecha); i >= 0) {
    fTipo_Cambio = r.Tipo_Cambio[i];
    bEncontrado = true;
  }
}

// ---- Floating coupon definitions ----

void Carga_Flujos_Flotantes_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral("SELECT Codigo_Identidad      ,Codigo_Instrumento      ,Serie      ,Cupon_Desde      "
                          ",Cupon_Hasta      ,Tipo_Tasa      ,Tratamiento      ,Operacion      ,Factor      "
                          ",Amortizacion      ,Factor_Cap  FROM KX_FIN_DEF_DESFLOT ORDER BY Codigo_Identidad  "
                          "       ,Codigo_Instrumento         ,Serie         ,Cupon_Desde")});
  TLector l{q};
  const int c0 = l.Campo("Codigo_Identidad"), c1 = l.Campo("Codigo_Instrumento"), c2 = l.Campo("Serie"),
            c3 = l.Campo("Cupon_Desde"), c4 = l.Campo("Cupon_Hasta"), c5 = l.Campo("Tipo_Tasa"),
            c6 = l.Campo("Tratamiento"), c7 = l.Campo("Operacion"), c8 = l.Campo("Factor"),
            c9 = l.Campo("Amortizacion"), c10 = l.Campo("Factor_Cap");
  const int n = q.RecordCount();
  TReg_Flujos_Flot& r = Reg_Flujos_Flot;
  Crea_Columnas(n, r.Emisor, r.Instrumento, r.Serie, r.Cupon_Desde, r.Cupon_Hasta, r.Tipo_Tasa, r.Tratamiento,
                r.Operacion, r.Factor, r.Amortizacion, r.Factor_Cap);
  for (int i = 0; i < n; ++i) {
    r.Emisor[i] = l.Texto(i, c0);
    r.Instrumento[i] = l.Texto(i, c1);
    r.Serie[i] = l.Texto(i, c2);
    r.Cupon_Desde[i] = l.Numero(i, c3);
    r.Cupon_Hasta[i] = l.Numero(i, c4);
    r.Tipo_Tasa[i] = l.Texto(i, c5);
    r.Tratamiento[i] = l.Texto(i, c6);
    r.Operacion[i] = l.Texto(i, c7);
    r.Factor[i] = l.Numero(i, c8);
    r.Amortizacion[i] = l.Numero(i, c9);
    r.Factor_Cap[i] = l.Numero(i, c10);
  }
  Cierra(q);
}

// ---- Valuation methods ----

void Carga_Metodo_Valuacion_Mem() {
  TQuery q;
  Abre(q, {QStringLiteral(" SELECT * FROM KX_FIN_MET_VALUAC ")});
  TLector l{q};
  const int cPro = l.Campo("PROCESO"), cCar = l.Campo("CARTERA"), cPai = l.Campo("PAIS"), cEmi = l.Campo("EMISOR"),
            cIns = l.Campo("INSTRUMENTO"), cMon = l.Campo("MONEDA_INSTRUM"), cSer = l.Campo("SERIE"),
            cMot = l.Campo("MOTIVO"), cTip = l.Campo("TIPO_VALUAC"), cFde = l.Campo("FECHA_DESDE"),
            cFha = l.Campo("FECHA_HASTA"), cFor = l.Campo("FORMULA_PTE"), cBas = l.Campo("BASE_PRECIO"),
            cMin = l.Campo("MON_IND"), cOri = l.Campo("ORIGEN"), cTra = l.Campo("TRANSACCION"),
            cTbs = l.Campo("TASA_BASE_TABDESARR"), cCfo = l.Campo("CODIGO_FORMULA_TABDESARR");
  const int n = q.RecordCount();
  TReg_Valuacion& r = Reg_Valuacion;
  Crea_Columnas(n, r.PROCESO, r.CARTERA, r.PAIS, r.EMISOR, r.INSTRUMENTO, r.MONEDA_INSTRUM, r.SERIE, r.MOTIVO,
                r.TIPO_VALUAC, r.FECHA_DESDE, r.FECHA_HASTA, r.FORMULA_PTE, r.BASE_PRECIO, r.MON_IND, r.ORIGEN,
                r.TRANSACCION, r.TASA_BASE, r.CODIGO_FORMULA);
  for (int i = 0; i < n; ++i) {
    r.PROCESO[i] = l.Texto(i, cPro);
    r.CARTERA[i] = l.Texto(i, cCar);
    r.PAIS[i] = l.Texto(i, cPai);
    r.EMISOR[i] = l.Texto(i, cEmi);
    r.INSTRUMENTO[i] = l.Texto(i, cIns);
    r.MONEDA_INSTRUM[i] = l.Texto(i, cMon);
    r.SERIE[i] = l.Texto(i, cSer);
    r.MOTIVO[i] = l.Texto(i, cMot);
    r.TIPO_VALUAC[i] = l.Texto(i, cTip);
    r.FECHA_DESDE[i] = l.Fecha(i, cFde);
    r.FECHA_HASTA[i] = l.Fecha(i, cFha);
    r.FORMULA_PTE[i] = l.Texto(i, cFor);
    r.BASE_PRECIO[i] = l.Numero(i, cBas);
    r.MON_IND[i] = l.Texto(i, cMin);
    r.ORIGEN[i] = l.Texto(i, cOri);
    r.TRANSACCION[i] = l.Texto(i, cTra);
    r.TASA_BASE[i] = l.Texto(i, cTbs);
    r.CODIGO_FORMULA[i] = l.Texto(i, cCfo);
  }
  r.Indexa(n);
  Cierra(q);
}

void Busca_Metodo_Valuacion_Mem(TRegistro_Valoriza_In Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                                double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                                QString& sTasa_Base_TabDesarr, QString& sCodigo_Formula_TabDesarr, bool& bEncontrado) {
  sTipo_Valuac.clear();
  sFormula_Pte.clear();
  fBase_Precio = 0;
  sMon_Ind.clear();
  sOrigen.clear();
  sTasa_Base_TabDesarr.clear();
  sCodigo_Formula_TabDesarr.clear();
  bEncontrado = false;
  if (!Reg_Valuacion.PROCESO.Es_Arreglo()) Carga_Metodo_Valuacion_Mem();
  const TReg_Valuacion& r = Reg_Valuacion;

  const QString proceso = Reg_Valoriza_In.Proceso_Valuacion.trimmed();
  const QString transaccion = Reg_Valoriza_In.Transaccion.trimmed();
  const QString cartera = Reg_Valoriza_In.Cartera.trimmed();
  const QString pais = Reg_Valoriza_In.Pais_Titulo.trimmed();
  const QString serie = Reg_Valoriza_In.sSerie.trimmed();
  const QString instrumento = Reg_Valoriza_In.sInstrumento.trimmed();
  const QString emisor = Reg_Valoriza_In.sEmisor.trimmed();
  const QString motivo = Reg_Valoriza_In.Motivo_Operacion.trimmed();
  const QString moneda = Reg_Valoriza_In.sUnidadMonetaria.trimmed();
  const TFecha fecha = Reg_Valoriza_In.dFechaCalculo;

  // The four filters: the request's value when some row of the process has it, else empty.
  if (r.Por_Proceso.Busca(proceso) < 0) return;
  const QString vacio;
  const QString& f_cartera = r.Por_Proceso_Cartera.Busca(proceso, cartera) >= 0 ? cartera : vacio;
  const QString& f_transaccion =
      !transaccion.isEmpty() && r.Por_Proceso_Transaccion.Busca(proceso, transaccion) >= 0 ? transaccion : vacio;
  const QString& f_pais = r.Por_Proceso_Pais.Busca(proceso, pais) >= 0 ? pais : vacio;

  // Levels of the cascade: series, instrument, issuer, reason given (true) or empty (false).
  struct TNivel {
    bool serie, instrumento, emisor, motivo;
  };
  static constexpr TNivel niveles[] = {{true, true, true, true},    {true, true, true, false},
                                       {false, true, true, true},   {false, true, true, false},
                                       {false, false, true, true},  {false, true, false, true},
                                       {false, false, true, false}, {false, true, false, false},
                                       {false, false, false, true}, {false, false, false, false}};
  for (int pasada = 0; pasada < 2; ++pasada) {
    const QString& mon = pasada == 0 ? moneda : vacio;
    for (const TNivel& nv : niveles) {
      // The rows of the level's key, in load order: the first one in force is taken.
      for (const int i : r.Por_Clave.Busca(proceso, f_cartera, f_transaccion, f_pais, mon, nv.serie ? serie : vacio,
                                           nv.instrumento ? instrumento : vacio, nv.emisor ? emisor : vacio,
                                           nv.motivo ? motivo : vacio)) {
        if (!(r.FECHA_DESDE[i] <= fecha) || !(fecha <= r.FECHA_HASTA[i] || r.FECHA_HASTA[i].Es_Nula())) continue;
        sTipo_Valuac = r.TIPO_VALUAC[i];
        sFormula_Pte = r.FORMULA_PTE[i];
        fBase_Precio = r.BASE_PRECIO[i];
        sMon_Ind = r.MON_IND[i];
        sOrigen = r.ORIGEN[i];
        sTasa_Base_TabDesarr = r.TASA_BASE[i];
        sCodigo_Formula_TabDesarr = r.CODIGO_FORMULA[i];
        bEncontrado = true;
        return;
      }
    }
  }
}

void Obtener_Metodo_Valuacion_Mem(TRegistro_Valoriza_In Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                                  double& fBase_Precio, QString& sMon_Ind, QString& sOrigen, bool& bEncontrado) {
  QString tasa_base, codigo_formula;
  Busca_Metodo_Valuacion_Mem(std::move(Reg_Valoriza_In), sTipo_Valuac, sFormula_Pte, fBase_Precio, sMon_Ind, sOrigen,
                             tasa_base, codigo_formula, bEncontrado);
}

// ---- Release and preload ----

void Libera_Memoria() {
  Libera_Formulas_Mem();
  Libera_Tasas_Mercado_Mem();
  Libera_Instrumentos_Mem();
  auto Libera = [](auto& reg, const auto& marcador) {
    if (marcador.Es_Arreglo()) reg.Libera();
  };
  Libera(Reg_Carteras, Reg_Carteras.Cod_Cartera);
  Libera(Reg_Item_Direccion_Identidad, Reg_Item_Direccion_Identidad.Codigo_Identidad);
  Libera(Reg_Division_Geografica, Reg_Division_Geografica.COD_DESC_DIVISION);
  Libera(Reg_Tran_Implic, Reg_Tran_Implic.Codigo_Transaccion);
  Libera(Reg_Feriados_2, Reg_Feriados_2.Codigo_Division);
  Libera(Reg_Monedas_Periodo, Reg_Monedas_Periodo.Cod_Moneda);
  Libera(Reg_Monedas_Pais, Reg_Monedas_Pais.Cod_Moneda);
  Libera(Reg_Redondeo_Monedas, Reg_Redondeo_Monedas.Cod_Moneda);
  Libera(Reg_IPC, Reg_IPC.Fecha_Paridad);
  Libera(Reg_UF, Reg_UF.Fecha_Paridad);
  Libera(Reg_Valuacion, Reg_Valuacion.PROCESO);
  Libera(Reg_Flujos_Flot, Reg_Flujos_Flot.Emisor);
  Libera(Reg_Base_Conversion, Reg_Base_Conversion.Cod_Tasa_Base);
  Libera(Reg_Tasa_Conver, Reg_Tasa_Conver.Cod_Tasa_Base);
  Libera(Reg_Desagio, Reg_Desagio.SERIE);
  Libera(Reg_Proyeccion_Precios, Reg_Proyeccion_Precios.Tipo_Proceso);
  Libera(Reg_Tratam_Fechas, Reg_Tratam_Fechas.sCodigo_Tratam);
  if (Reg_Monedas.Existe()) Reg_Monedas.Libera();
  Libera(Reg_Emision_Implicita, Reg_Emision_Implicita.Codigo_Nemotecnico);
  Libera(Reg_Nem_Fechas, Reg_Nem_Fechas.Codigo_Nemotecnico);
  Libera_Nominales_Mem();
  Libera(Reg_Descriptores, Reg_Descriptores.CODIGO_INSTRUMENTO);
  Libera(Reg_Excepcion_Cambiaria, Reg_Excepcion_Cambiaria.Codigo_Emisor);
  // Kept until the end of the run: Reg_Equivalencia_2, Reg_Param_proceso, Reg_Formula_Tasas,
  // Reg_Base_Variable, Reg_Emisor_Pagador_Ins, Reg_Dias_Efec_Pago.
}

void Carga_Memoria_Calculo_Vencimientos(TFecha dFecha_Cierre) {
  sValoriza_Memoria = QStringLiteral("SI");
  Carga_Monedas_Periodo_Mem();
  Carga_UF_Mem(dFecha_Cierre);
  Carga_IPC_Mem(dFecha_Cierre);
  // descriptors, instruments
  Carga_Redondeo_Monedas_Mem(dFecha_Cierre);
  // instrument codes, exchange-variation exceptions
  Carga_Tasa_Base_Mem();
  Carga_Nem_Fechas_Mem(dFecha_Cierre);
  Carga_Metodo_Sin_Tasa_Ref_Mem();
  Carga_Feriados_Mem();
  Carga_Desagio_Mem();
  Carga_Tasa_Conversion_Mem();
  Carga_Metodo_Tasa_Basica_Mem(dFecha_Cierre);
  Carga_Flujos_Flotantes_Mem();
  // rate work tables
}
