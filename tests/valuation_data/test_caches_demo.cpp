// Every in-memory table loaded over the demo database, column by column and row by row, against
// the stored picture of the same loads (referencia/caches_demo.txt). With the environment
// variable TESORERIA_ACTUALIZA_REFERENCIA set the picture is written again instead.
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Memoria_Prueba.h"
#include "Nominales_Vendidos.h"
#include "Paridades.h"
#include "Tasas_Mercado.h"

// #__VA_ARGS__ turns the column expressions into text, so labels and values come from one list and
// cannot drift apart. The macro writes to a local called salida, which the caller must have.
// VUELCA("IPC", Reg_IPC.Fecha_Paridad) labels its lines IPC.Reg_IPC.Fecha_Paridad.
#define VUELCA(nombre, ...) Vuelca_Columnas(salida, nombre, #__VA_ARGS__, __VA_ARGS__)

namespace {

// The backslash has to be doubled before newlines are replaced; the other way round, the backslash
// of the new \n would be doubled too. Escaping keeps each value on one line of the picture, and
// the closing quote means no text value can end like the " sin arreglo" marker.
QString Texto_De(const QString& s) {
  QString t = s;
  t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QLatin1Char('"') + t + QLatin1Char('"');
}
// Seventeen significant digits are enough to tell any two doubles apart, so the text comparison is
// exact: 0.1 is written as 0.10000000000000001.
QString Texto_De(double d) { return QString::number(d, 'g', 17); }
QString Texto_De(const TFecha& f) { return QStringLiteral("f") + QString::number(f.Dias(), 'g', 17); }

template <typename T>
void Vuelca_Columna(QStringList& salida, const QString& prefijo, const TColumna<T>& c) {
  // A column without an array gets its own line, distinct from an array whose Alto is 0. The
  // release test looks for this exact ending, so both must change together.
  if (!c.Es_Arreglo()) {
    salida << prefijo + QStringLiteral(" sin arreglo");
    return;
  }
  // Alto is the highest index, not the count, hence the inclusive loop: an Alto of 2 is followed
  // by three lines, for 0, 1 and 2.
  salida << prefijo + QStringLiteral(" alto ") + QString::number(c.Alto());
  for (int i = 0; i <= c.Alto(); ++i)
    salida << prefijo + QLatin1Char(' ') + QString::number(i) + QLatin1Char(' ') + Texto_De(c[i]);
}

template <typename... C>
void Vuelca_Columnas(QStringList& salida, const char* tabla, const char* nombres, const C&... c) {
  // Splitting at commas works only while no column expression has a comma of its own; a call with
  // two arguments would shift all later names.
  const QStringList n = QString::fromLatin1(nombres).split(QLatin1Char(','));
  // The comma fold runs from left to right, so k steps through the names in the same order as the
  // columns.
  int k = 0;
  (Vuelca_Columna(salida, QString::fromLatin1(tabla) + QLatin1Char('.') + n[k++].trimmed(), c), ...);
}

class CachesDemo : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    // A fatal failure inside Abre_Base_Demo only leaves that function. The macro passes it on and
    // ends SetUp, and the test body is then not run over a half-opened database.
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
  }
};

// The dated loads all start from this one day, so the stored picture belongs to it: another date
// needs the picture written again.
const TFecha kFecha = TFecha::Desde(2025, 1, 3);

// Loads every table with the loader's own arguments.
void Carga_Todas() {
  // The loaders fill the Reg_ tables that Vuelca_Todas reads. A new table needs a line in both
  // functions: dumped without being loaded, it would show " sin arreglo"; loaded without being
  // dumped, it would never be compared.
  const TFecha f = kFecha;
  Carga_Carteras_Mem();
  Carga_Item_Direccion_Identidad_Mem(f);
  Carga_Division_Geografica_Mem();
  Carga_Tran_Implic_Mem();
  Carga_Equivalencias_Mem(f);
  Carga_Param_Proceso_Mem(QStringLiteral("TIMER%"));
  Carga_Feriados_Mem();
  Carga_Monedas_Periodo_Mem();
  Carga_Monedas_Pais_Mem();
  Carga_Redondeo_Monedas_Mem(f);
  Carga_Formula_Tasas_Mem(f);
  Carga_IPC_Mem(f);
  Carga_UF_Mem(f);
  Carga_Flujos_Flotantes_Mem();
  Carga_Metodo_Valuacion_Mem();
  Carga_Proyeccion_Precios_Mem();
  Carga_Tasa_Base_Mem();
  Carga_Tasa_Conversion_Mem();
  Carga_Tasa_Base_Variable_Mem();
  Carga_Tratam_Fechas_Mem();
  Carga_Dias_Efec_Pago_Mem(f);
  Carga_Desagio_Mem();
  Carga_Emisor_Pagador_Mem(f);
  Carga_Emision_Implicita_Mem();
  Carga_Nem_Fechas_Mem(f);
  Carga_Instrumentos_Mem();
  Carga_Nemotecnicos_Mem(f);
  Carga_Duration_Fijo_Mem();
  Carga_Descriptores_Mem(f);
  Carga_Excepcion_Cambiaria_Mem();
  Carga_VarCamb_Operacion_Mem();
  Carga_Formulas_Mem();
  Carga_Metodo_Sin_Tasa_Ref_Mem();
  Carga_Metodo_Tasa_Basica_Mem(f);
  Carga_Param_Margen_Mem();
  Carga_Rango_Cupones_Mem();
  Carga_Tasas_Mercado_Mem(f);
  Carga_Valores_Tirmra_Mem(f);
  Carga_Valores_Tasas_Instrumento_Mem(f);
  Carga_Rango_Tasas_Mem(f);
  // The window runs from 31/12/2024 to 08/01/2025, so it crosses the year end.
  Carga_Monedas_Tramo_Mem(f.Suma_Dias(-3), f.Suma_Dias(5));
  Carga_Monedas_Tramo_Vigente_Mem(QStringLiteral("VALORIZA"), f);
  Carga_Nominales_Vendidos_Mem(QStringLiteral("001"), f);
  Carga_Nominales_Pactados_Mem(QStringLiteral("001"), f);
}

// The columns of every table, row by row.
QStringList Vuelca_Todas() {
  // The picture is compared by position, so the order of these blocks is part of it: moving one,
  // or adding a column in the middle, shifts the lines that follow and the picture has to be
  // written again.
  QStringList salida;
  VUELCA("Carteras", Reg_Carteras.COD_EMPRESA, Reg_Carteras.Cod_Cartera, Reg_Carteras.DESCRIPCION,
         Reg_Carteras.TIPO_CARTERA, Reg_Carteras.GRUPO_CONSOL, Reg_Carteras.COD_ENT_CLI, Reg_Carteras.Moneda_Cartera);
  {
    // The braces let the blocks reuse the short name r. That name ends up in the label, as in
    // Item_Direccion_Identidad.r.Item_Dir, so renaming the reference changes the picture even when
    // the data is the same.
    const auto& r = Reg_Item_Direccion_Identidad;
    VUELCA("Item_Direccion_Identidad", r.Item_Dir, r.Codigo_Identidad, r.Fecha_Desde, r.Fecha_Hasta, r.Codigo_Geo);
  }
  VUELCA("Division_Geografica", Reg_Division_Geografica.COD_DESC_DIVISION, Reg_Division_Geografica.IN__COD_DESC_DIVIS);
  VUELCA("Tran_Implic", Reg_Tran_Implic.Codigo_Transaccion, Reg_Tran_Implic.Implicancia);
  {
    const auto& r = Reg_Equivalencia_2;
    VUELCA("Equivalencia", r.Fecha_Calculo, r.Codigo_Proceso, r.Codigo_Objeto, r.Codigo_Sistema, r.Codigo_Equiv);
  }
  VUELCA("Param_proceso", Reg_Param_proceso.Proceso, Reg_Param_proceso.Parametro, Reg_Param_proceso.Valor);
  {
    const auto& r = Reg_Feriados_2;
    VUELCA("Feriados", r.Codigo_Division, r.Ano_Feriado, r.Mes_Feriado, r.Dia_Feriado);
  }
  {
    const auto& r = Reg_Monedas_Periodo;
    VUELCA("Monedas_Periodo", r.Cod_Moneda, r.Unidad_Conversion, r.Tipo_Moneda, r.Tipo_Unidad, r.Unidad,
           r.Tipo_Variacion, r.Descripcion_Moneda);
  }
  VUELCA("Monedas_Pais", Reg_Monedas_Pais.Cod_Moneda, Reg_Monedas_Pais.Nacion_Moneda);
  {
    const auto& r = Reg_Redondeo_Monedas;
    VUELCA("Redondeo_Monedas", r.Cod_Moneda, r.Decimal_Ajuste, r.Tipo_Ajuste_Mon);
  }
  VUELCA("Formula_Tasas", Reg_Formula_Tasas.Cod_Moneda, Reg_Formula_Tasas.Fecha_Desde, Reg_Formula_Tasas.Cod_Formula);
  VUELCA("IPC", Reg_IPC.Fecha_Paridad, Reg_IPC.Valor_Moneda);
  VUELCA("UF", Reg_UF.Fecha_Paridad, Reg_UF.Valor_Moneda);
  {
    const auto& r = Reg_Flujos_Flot;
    VUELCA("Flujos_Flot", r.Emisor, r.Instrumento, r.Serie, r.Cupon_Desde, r.Cupon_Hasta, r.Tipo_Tasa, r.Tratamiento,
           r.Operacion, r.Factor, r.Amortizacion, r.Factor_Cap);
  }
  {
    const auto& r = Reg_Valuacion;
    VUELCA("Valuacion", r.PROCESO, r.CARTERA, r.PAIS, r.EMISOR, r.INSTRUMENTO, r.MONEDA_INSTRUM, r.SERIE, r.MOTIVO,
           r.TIPO_VALUAC, r.FECHA_DESDE, r.FECHA_HASTA, r.FORMULA_PTE, r.BASE_PRECIO, r.MON_IND, r.ORIGEN,
           r.TRANSACCION, r.TASA_BASE, r.CODIGO_FORMULA);
  }
  {
    const auto& r = Reg_Proyeccion_Precios;
    VUELCA("Proyeccion_Precios", r.Tipo_Proceso, r.Cantidad, r.Unidad, r.Antes_Despues);
  }
  {
    const auto& r = Reg_Base_Conversion;
    VUELCA("Base_Conversion", r.Cod_Tasa_Base, r.Dias_Base, r.Tipo_interes, r.Base_Mensual, r.Vigencia_Valor,
           r.Vigencia_Meses, r.Pais_Tasa, r.Tipo_Calculo_Dias, r.Tipo, r.Periodo_Pago, r.Anualidad, r.Base_Porcentual);
    const auto& c = Reg_Tasa_Conver;
    VUELCA("Tasa_Conver", c.Cod_Tasa_Base, c.Tipo, c.Periodo_Pago, c.Anualidad, c.Base_Porcentual);
  }
  {
    const auto& r = Reg_Base_Variable;
    VUELCA("Base_Variable", r.Cod_Tasa_Base, r.FECHA_DESDE, r.FECHA_HASTA, r.TIPO_CALCULO_DIAS, r.COD_TRATAM_INICIO,
           r.COD_TRATAM_TERMINO, r.TASA_DEPENDE_PERIODOS, r.BASE_SEGUN_ANO);
  }
  {
    const auto& r = Reg_Tratam_Fechas;
    VUELCA("Tratam_Fechas", r.sCodigo_Tratam, r.fCantidad, r.sUnidad, r.sHabiles, r.sAntes_Despues, r.sReferencia,
           r.sCodigo_Pais, r.fDia, r.sCondicion_Mes_Siguiente);
  }
  {
    const auto& r = Reg_Dias_Efec_Pago;
    VUELCA("Dias_Efec_Pago", r.Pais_Emision, r.Emisor, r.Instrumento, r.Serie, r.Nemotecnico, r.Cantidad, r.Unidad,
           r.Habiles, r.Antes_Despues, r.Afecta);
  }
  {
    const auto& r = Reg_Desagio;
    VUELCA("Desagio", r.PAIS, r.INSTRUMENTO, r.EMISOR, r.SERIE, r.FECHA_DESDE, r.FECHA_HASTA, r.CODIGO_TASA,
           r.VALOR_TASA, r.OPERADOR_LOGICO);
  }
  {
    const auto& r = Reg_Emisor_Pagador_Ins;
    VUELCA("Emisor_Pagador_Ins", r.Codigo_Instrumento, r.Codigo_Identidad, r.Emisor_Pagador);
  }
  {
    const auto& r = Reg_Emision_Implicita;
    VUELCA("Emision_Implicita", r.Codigo_Nemotecnico, r.Dia, r.Dia_Refer, r.Dia_Ant_Des, r.Mes, r.Mes_Refer,
           r.Mes_Ant_Des, r.Ano, r.Ano_Refer, r.Ano_Ant_Des);
  }
  VUELCA("Nem_Fechas", Reg_Nem_Fechas.Codigo_Nemotecnico, Reg_Nem_Fechas.Cupon, Reg_Nem_Fechas.Fecha);
  {
    const auto& r = Reg_Instrumentos_Unicos;
    VUELCA("Instrumentos_Unicos", r.Cod_instrumento, r.SI_NO_DESCRIPTOR, r.TIP_TAS_VALOR_PAR, r.TIP_TAS_VALOR_PTE,
           r.COD_CALC_PAR_INS, r.COD_CALC_PTE_INS, r.Tipo_Instrumento, r.Nom_Instrumento);
  }
  {
    const auto& r = Reg_Nemotecnicos;
    VUELCA("Nemotecnicos", r.Codigo_Identidad, r.Codigo_Instrumento, r.Serie, r.Codigo_Nemotecnico, r.Cupones_Cortados,
           r.Fecha_Emision, r.Fecha_Vencimiento, r.Emision_Implicita);
  }
  {
    const auto& r = Reg_Duration_Fijo;
    VUELCA("Duration_Fijo", r.Cod_Instrumento, r.Fecha_Desde, r.Fecha_Hasta, r.Valor_Duration);
  }
  {
    const auto& r = Reg_Descriptores;
    VUELCA("Descriptores", r.CODIGO_EMISOR, r.CODIGO_INSTRUMENTO, r.SERIE, r.FECHA_VIG, r.SERIE_BOLSA, r.FECHA_EMISION,
           r.TASA_EMISION, r.TASA_EFECTIVA, r.TASA_VALOR_PAR, r.TASA_VALOR_PTE, r.UNIDAD_MON, r.PLAZO_EN_ANOS,
           r.TIPO_AMORTIZAC, r.NRO_CUPONES, r.PERIODO_PAGO, r.TIPO_VENCIMIENTO, r.DIA_VENCIMIENTO, r.DECIMAL_AJUSTE,
           r.TIPO_AJUSTE, r.BASE_ORIGINAL, r.BASE_CONVERSION, r.COD_CALC_PAR_D, r.COD_CALC_TIR_D, r.OPCION_PREPAGO,
           r.FECHA_PREPAGO, r.PRECIO_PREPAGO, r.TASA_FLOTANTE, r.TIPO_NOMINALES, r.FECHAS_SINO, r.TIPO_PAGO,
           r.PERIODO_GRACIA, r.CODIGO_EMISOR_Old, r.CODIGO_INSTRUMENTO_Old, r.SERIE_Old);
  }
  {
    const auto& r = Reg_Excepcion_Cambiaria;
    // Filas is a plain count, not a column, so it is written by hand. The line has no dot and
    // never ends in " sin arreglo", which is why the release test skips it by its prefix.
    salida << QStringLiteral("Excepcion_Cambiaria filas ") + QString::number(r.Filas);
    VUELCA("Excepcion_Cambiaria", r.Fecha_Calculo, r.Codigo_Emisor, r.Codigo_Instrumento, r.Serie, r.Fecha_Vig,
           r.Cupon_Desde, r.Cupon_Hasta, r.Fecha_Desde, r.Fecha_Hasta, r.COD_MONEDA_IND, r.Ptje_Aplica_Reajuste,
           r.COD_TRATAM_INICIO, r.COD_TRATAM_TERMINO, r.Fecha_Inicio_Tratam, r.Fecha_Termino_Tratam,
           r.PAGA_REAJUSTE_CAPITAL, r.NO_CONSIDERA_EN_INTERES, r.SOLO_APLICA_EN_VCTOS, r.NO_CONSIDERA_NEGATIVOS);
  }
  {
    const auto& r = Reg_VarCamb_Operacion;
    VUELCA("VarCamb_Operacion", r.Codigo_Emisor, r.Codigo_Instrumento, r.Serie);
  }
  {
    const auto& r = Reg_Formulas;
    VUELCA("Formulas", r.Par_Pte, r.Codigo_Formula, r.Cod_Utiliza_tasa, r.Codigo_Tasa, r.Cod_Utiliza_Precio,
           r.Tratamiento, r.Spread_Operacion, r.Spread_Factor, r.Spread_Variable, r.Valoriza_Acumulado, r.Dias_Habiles,
           r.Valoriza_Sobre, r.Aplica_Factor_Correccion, r.Mon_Ind_Correccion, r.Fecha_Desde_Corr, r.Fecha_Hasta_Corr,
           r.Aplica_Devengamiento, r.Tratam_Devengamiento, r.Aplica_Redondeo_UM, r.Ajuste_Calculo_Intereses);
  }
  {
    const auto& r = Reg_Metodo_Sin_Tasa_Referencia;
    VUELCA("Metodo_Sin_Tasa_Referencia", r.Cod_Formula, r.Fecha_Desde, r.Fecha_Hasta, r.Metodo_Sin_T_Ref);
  }
  {
    const auto& r = Reg_Metodo_Tasa_Basica;
    VUELCA("Metodo_Tasa_Basica", r.Cod_Formula, r.METODO, r.Dias_Promedio, r.Codigo_Tasa, r.Mon_Nac_Ext);
  }
  {
    const auto& r = Reg_MET_PMARGEN;
    VUELCA("MET_PMARGEN", r.Cod_Formula, r.Fecha_Aplica_1, r.Cod_Valor1, r.Tasa_Base_1, r.Interpolacion_1,
           r.Periodo_Aplica_D_1, r.Periodo_Aplica_H_1, r.Aplica_Flujo_1, r.Fecha_Aplica_2, r.Cod_Valor2, r.Tasa_Base_2,
           r.Interpolacion_2, r.Periodo_Aplica_D_2, r.Periodo_Aplica_H_2, r.Aplica_Flujo_2, r.Operacion, r.Operacion_1,
           r.Operacion_2, r.Redondeo_Truncado, r.Numero_Decimales, r.factor, r.Constante_1, r.Constante_2,
           r.Tasa_Conversion_1, r.Tasa_Conversion_2, r.Fecha_Desde, r.Fecha_Hasta);
  }
  {
    const auto& r = Reg_Met_PRangoCupon;
    VUELCA("Met_PRangoCupon", r.Cod_Formula, r.Fecha_Desde, r.Fecha_Hasta);
  }
  {
    const auto& r = Reg_Tasas_Mercado;
    VUELCA("Tasas_Mercado", r.Codigo_Nemotecnico, r.Fecha, r.Valor, r.Origen, r.Tipo);
  }
  {
    const auto& r = Reg_Valores_Tirmra;
    VUELCA("Valores_Tirmra", r.Fecha_Calculo, r.Dias_Desde, r.Dias_Hasta, r.Valor, r.Origen, r.Tipo);
  }
  {
    const auto& r = Reg_Valores_Tasas_Instrumento;
    VUELCA("Valores_Tasas_Instrumento", r.Unidad, r.Instrumento, r.Dias_Desde, r.Dias_Hasta, r.Valor, r.Origen, r.Tipo);
  }
  {
    const auto& r = Reg_Rango_Tasas;
    VUELCA("Rango_Tasas", r.Instrumento, r.Nemotecnico, r.Valor_Inicial, r.Valor_Final);
  }
  // Both tables share one layout, so one list of columns serves them. The loop goes over pointers,
  // which avoids copying the structures and lets the address pick the name; since the column
  // labels are equal (r->COD_MONEDA), that name alone tells the two apart.
  for (const auto* r : {&Reg_Monedas_Tramo, &Reg_Monedas_Tramo_2}) {
    VUELCA(r == &Reg_Monedas_Tramo ? "Monedas_Tramo" : "Monedas_Tramo_2", r->COD_MONEDA, r->ORIGEN, r->TIPO_DE_PARIDAD,
           r->MONEDA_PARIDAD, r->FECHA_PARIDAD, r->DIAS_DESDE, r->DIAS_HASTA, r->VALOR_MONEDA);
  }
  {
    const auto& r = Reg_Nominales_Vendidos;
    VUELCA("Nominales_Vendidos", r.Valor_Nominal, r.Folio_Interno_Rel, r.Transaccion_Rel, r.Item_Omd_Rel,
           r.Fecha_Operacion, r.Fecha_De_Pago);
  }
  {
    const auto& r = Reg_Nominales_Pactados;
    VUELCA("Nominales_Pactados", r.Empresa, r.Cartera, r.Valor_Nominal, r.Folio_Interno_Rel, r.Transaccion_Rel,
           r.Item_Omd_Rel, r.Fecha_Operacion, r.Fecha_Vcto_Pacto, r.Valor_Pactado_UM, r.Valor_Pactado_MC, r.Transaccion,
           r.Folio_Interno, r.Item_Omd, r.Transaccion_Tes, r.Folio_Interno_Tes, r.Moneda_Contrato, r.Moneda_Nocional,
           r.Motivo, r.Fecha_Tipo_Cambio);
  }
  return salida;
}

TEST_F(CachesDemo, CadaTablaCargaLoMismoQueLaReferencia) {
  Carga_Todas();
  const QStringList actual = Vuelca_Todas();
  const QString archivo = QStringLiteral(TESORERIA_DIR_REFERENCIA "/caches_demo.txt");
  QFile f(archivo);
  // Being set is enough, whatever the value: even an empty one or 0 rewrites the picture. That run
  // compares nothing and passes once the file opens, so the variable must be unset for a real
  // check.
  if (qEnvironmentVariableIsSet("TESORERIA_ACTUALIZA_REFERENCIA")) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return;
  }
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
  QStringList esperado = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  // The file ends in a newline, so splitting "a\nb\n" gives a, b and an empty third item, which is
  // no line of the dump.
  if (!esperado.isEmpty() && esperado.last().isEmpty()) esperado.removeLast();
  // The common part is compared first, so a difference is reported at the line where it starts
  // instead of as two unequal sizes. The check stops at the first mismatch because one extra row
  // displaces the lines after it.
  const int n = static_cast<int>(std::min(actual.size(), esperado.size()));
  for (int i = 0; i < n; ++i) ASSERT_EQ(actual[i].toStdString(), esperado[i].toStdString()) << "línea " << i + 1;
  // Lines missing or left over at the end, which the loop does not reach, show up here.
  EXPECT_EQ(actual.size(), esperado.size());
}

// The common release empties every table but those kept for the run; the reset of the tests
// empties every one.
TEST_F(CachesDemo, LaLiberacionVaciaLasTablasDelRegistro) {
  // These names have to be spelled as in the VUELCA calls, capitals included. The ten tables are
  // expected to stay loaded after Libera_Memoria, and the test checks both sides: nothing else
  // stays, and none of these loses a column.
  const QStringList de_la_ejecucion{"Equivalencia",   "Param_proceso",      "Formula_Tasas",     "Base_Variable",
                                    "Dias_Efec_Pago", "Emisor_Pagador_Ins", "VarCamb_Operacion", "Met_PRangoCupon",
                                    "Monedas_Tramo",  "Monedas_Tramo_2"};
  Carga_Todas();
  Libera_Memoria();
  QSet<QString> guardadas;
  for (const QString& linea : Vuelca_Todas()) {
    if (linea.startsWith(QLatin1String("Excepcion_Cambiaria filas"))) continue;
    // The text before the first dot is the table: "Monedas_Tramo.r->ORIGEN alto 5" gives
    // Monedas_Tramo.
    const QString tabla = linea.section(QLatin1Char('.'), 0, 0);
    // One column with an array is enough to count the table as kept. The set alone would therefore
    // miss a kept table that lost only some columns, so the else branch checks each empty column
    // against the list.
    if (!linea.endsWith(QLatin1String(" sin arreglo")))
      guardadas.insert(tabla);
    else
      EXPECT_FALSE(de_la_ejecucion.contains(tabla)) << linea.toStdString();
  }
  EXPECT_EQ(guardadas, QSet<QString>(de_la_ejecucion.begin(), de_la_ejecucion.end()));
  // Called after the partial release, so it starts from the ten tables still loaded and has to
  // empty those as well.
  Descarga_Todas_Las_Tablas();
  for (const QString& linea : Vuelca_Todas())
    if (!linea.startsWith(QLatin1String("Excepcion_Cambiaria filas")))
      EXPECT_TRUE(linea.endsWith(QLatin1String(" sin arreglo"))) << linea.toStdString();
  // The loops pass over the line of Filas, so the row count is checked directly; columns can be
  // gone while the count still holds its old number.
  EXPECT_EQ(Reg_Excepcion_Cambiaria.Filas, 0);
}

}  // namespace
