/*
 * Prepares a database and live data modules around each test, then offers ways to build
 * development tables by hand and compare their rows. SetUp publishes each module through a global
 * pointer while the fixture keeps ownership, and loads the demo scripts through Ejecuta_Demo;
 * TearDown undoes this after the test. Descriptor reads a series from the loaded data. Tabla needs
 * no database, but it sets the global iUltimo_Cupon along with the table it returns.
 * Diferencias_Fila turns two rows into text that is empty when they match, so a failing test can
 * show which fields differ.
 */
#include "Tabla_Desarrollo_Prueba.h"

#include <QDir>
#include <QFile>
#include <sstream>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Esquema.h"
#include "Transaccion.h"

// The base fixture goes first because the scripts run on its database. Each global is a plain view
// of an object held by a unique_ptr member, so it is valid only until TearDown.
void TPruebaTablaDesarrollo::SetUp() {
  TPruebaBaseDatos::SetUp();
  inversiones = std::make_unique<TdmComunInversiones>();
  dmComunInversiones = inversiones.get();
  direcciones = std::make_unique<TdmIdentidad_Direccion>();
  dmIdentidad_Direccion = direcciones.get();
  excepciones = std::make_unique<TdmManejaExcepcion>();
  dmManejaExcepcion = excepciones.get();
  tabla_desarrollo = std::make_unique<TDM_Tabla_Mem_Desarr_TFija>();
  DM_Tabla_Mem_Desarr_TFija = tabla_desarrollo.get();
  TTransaccion t;
  for (const char* script : {"020_identidades.sql", "030_valuacion.sql", "050_cambios.sql", "060_mercado.sql",
                             "070_series.sql", "072_instrumentos.sql", "080_valorizacion.sql"})
    Ejecuta_Demo(QString::fromLatin1(script));
  t.Confirmar();
  sPais_Usuario = QStringLiteral("CL");
}

// Runs SetUp backwards: shared memory is released while the modules still exist, each global is
// nulled before its owner destroys the object, so none is left dangling, and the base goes last.
void TPruebaTablaDesarrollo::TearDown() {
  Libera_Memoria();
  Reg_Descriptores.Libera();
  Reg_Excepcion_Cambiaria.Libera();
  DM_Tabla_Mem_Desarr_TFija = nullptr;
  tabla_desarrollo.reset();
  dmManejaExcepcion = nullptr;
  excepciones.reset();
  dmIdentidad_Direccion = nullptr;
  direcciones.reset();
  dmComunInversiones = nullptr;
  inversiones.reset();
  TPruebaBaseDatos::TearDown();
}

void TPruebaTablaDesarrollo::Ejecuta_Demo(const QString& nombre) {
  QFile f(QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("demo/") + nombre));
  // ASSERT_TRUE leaves only this function: an unopened script fails the test, but SetUp's loop
  // goes on to the next one.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
  QStringList sentencias;
  // A statement ends only where a semicolon closes its line. "A;\nB;\n" yields "A", "B" and an
  // empty piece; a semicolon in mid-line does not split.
  for (const QString& s : Forma_SQLite(QString::fromUtf8(f.readAll())).split(QStringLiteral(";\n"))) {
    QStringList lineas;
    // Only whole-line comments go; one that follows SQL on its line stays in the statement. The
    // split came first, so a comment line ending in a semicolon also ends a piece.
    for (const QString& l : s.split(QLatin1Char('\n')))
      if (!l.trimmed().startsWith(QStringLiteral("--"))) lineas << l;
    const QString sentencia = lineas.join(QLatin1Char('\n')).trimmed();
    // Drops the piece after the last semicolon and those that held only comments.
    if (!sentencia.isEmpty()) sentencias << sentencia;
  }
  Ejecuta(sentencias);
}

TReg_descriptor TPruebaTablaDesarrollo::Descriptor(const QString& emisor, const QString& instrumento,
                                                   const QString& serie) {
  TReg_descriptor des;
  QString titulo, mensaje;
  bool ok = false;
  Lectura_Descriptor(emisor, instrumento, serie, des, titulo, mensaje, ok);
  // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failure the
  // caller still receives des as the read left it.
  EXPECT_TRUE(ok) << mensaje.toStdString();
  return des;
}

namespace {

// Fallback for types without an overload below, such as int or bool, which match it better than a
// conversion to double. It asks only for ==, so it prints no values.
template <typename T>
void Compara(std::ostringstream& o, const char* nombre, const T& a, const T& b) {
  if (!(a == b)) o << nombre << " differs\n";
}
void Compara(std::ostringstream& o, const char* nombre, const QString& a, const QString& b) {
  if (a != b) o << nombre << ": '" << a.toStdString() << "' != '" << b.toStdString() << "'\n";
}
void Compara(std::ostringstream& o, const char* nombre, double a, double b) {
  // Exact, with no tolerance, and NaN differs even from NaN. The stream prints six digits, so 0.1
  // + 0.2 against 0.3 reads "0.3 != 0.3".
  if (!(a == b)) o << nombre << ": " << a << " != " << b << "\n";
}
void Compara(std::ostringstream& o, const char* nombre, TFecha a, TFecha b) {
  if (a != b) o << nombre << ": " << a.Texto().toStdString() << " != " << b.Texto().toStdString() << "\n";
}

}  // namespace

std::string Diferencias_Fila(const TRegArrayMemDesarr& a, const TRegArrayMemDesarr& b) {
  std::ostringstream o;
// One token gives both the printed name and the member read. A field missing from this list is
// never compared, so a new one in the row must be added here.
#define CAMPO(c) Compara(o, #c, a.c, b.c)
  CAMPO(Nro_Cupon);
  CAMPO(Tipo_Tasa);
  CAMPO(Tratamiento);
  CAMPO(Operacion);
  CAMPO(Factor);
  CAMPO(Interes);
  CAMPO(Amortizacion);
  CAMPO(Reajuste_Capital_Pagado);
  CAMPO(Valor_Cupon);
  CAMPO(Valor_Cupon_Descontado);
  CAMPO(Saldo_Insoluto);
  CAMPO(Valor_Tasa);
  CAMPO(Tasa_Flujo);
  CAMPO(Factor_cap);
  CAMPO(Capitalizado);
  CAMPO(Capitalizado_Cupon);
  CAMPO(Fecha_Vcto_Anterior);
  CAMPO(Fecha_Vcto);
  CAMPO(Dias_Al_Vcto);
  CAMPO(Real_Estimado);
  CAMPO(Tasa_Basica);
  CAMPO(Tasa_Riesgo);
  CAMPO(Tasa_de_Descuento);
  CAMPO(Factor_Descuento);
  CAMPO(Valoriza_Con_TDesc);
  CAMPO(Interes_Original);
  CAMPO(Amortizacion_Original);
  CAMPO(Valor_Cupon_Original);
  CAMPO(Saldo_Insoluto_Original);
  CAMPO(Fecha_Tasa);
  CAMPO(Cupon_Cortado);
  CAMPO(Codigo_Tratam);
  CAMPO(Cantidad);
  CAMPO(Unidad);
  CAMPO(Habiles);
  CAMPO(Antes_Despues);
  CAMPO(Referencia);
  CAMPO(Codigo_Pais);
  CAMPO(Factor_Varcam);
  CAMPO(Cod_Moneda_Ind);
  CAMPO(Cod_Tratam_Inicio);
  CAMPO(Cod_Tratam_Termino);
  CAMPO(Valor_Ind_Inicio);
  CAMPO(Valor_Ind_Termino);
  CAMPO(Fecha_Inicio);
  CAMPO(Fecha_Termino);
  CAMPO(Dias_Base_PAR);
  CAMPO(Periodos_Tasa_Base_Variable);
  CAMPO(Saldo_insoluto_Sin_Capitalizaciones);
  CAMPO(Fecha_Tipo_Cambio);
  CAMPO(Amortizaciones_Segun_Fecha_de_Compra);
  CAMPO(Saldo_Insoluto_Segun_Fecha_de_Compra);
  CAMPO(Capitalizado_Segun_Fecha_de_Compra);
  CAMPO(Capitalizado_Entre_Compra_y_Calculo);
  CAMPO(Amortizaciones_de_Capitalizado_Entre_Compra_y_Calculo);
  CAMPO(Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado);
  CAMPO(Fecha_Tasa_Flotante);
  CAMPO(Curva_Proy_utilizada);
  CAMPO(Dias_Proyeccion);
  CAMPO(Tasa_Proyeccion);
  CAMPO(FD_Proyeccion_fin);
  CAMPO(FD_Proyeccion_Inicio);
  CAMPO(Valor_Tasa_Descuento);
  CAMPO(Fecha_Liquidacion);
#undef CAMPO
  return o.str();
}

TArray_Mem_Desarr Tabla(TFecha emision, const std::vector<TFila>& filas, int dias_base_par) {
  // Coupons count from 1, so row 0 is an extra that the loop never fills.
  TArray_Mem_Desarr t(filas.size() + 1);
  TFecha anterior = emision;
  for (size_t k = 1; k <= filas.size(); ++k) {
    const TFila& f = filas[k - 1];
    TRegArrayMemDesarr& r = t[k];
    r.Nro_Cupon = static_cast<double>(k);
    r.Fecha_Vcto_Anterior = anterior;
    r.Fecha_Vcto = f.vcto;
    r.Interes = r.Interes_Original = f.interes;
    r.Amortizacion = r.Amortizacion_Original = r.Amortizaciones_Segun_Fecha_de_Compra = f.amortizacion;
    // Derived, not given: interest 5 with amortisation 100 makes a coupon of 105.
    r.Valor_Cupon = r.Valor_Cupon_Original = f.interes + f.amortizacion;
    r.Saldo_Insoluto = r.Saldo_Insoluto_Original = f.saldo;
    r.Factor_Varcam = 1;
    r.Dias_Base_PAR = dias_base_par;
    r.Valoriza_Con_TDesc = QStringLiteral("N");
    // Chains the periods: coupon 2 starts on the day coupon 1 matures.
    anterior = f.vcto;
  }
  // Shared by all tables: a second call overwrites it, so it describes the last one built. With no
  // flows it is 0.
  iUltimo_Cupon = static_cast<int>(filas.size());
  return t;
}
