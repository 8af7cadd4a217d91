/*
 * Grows a nominal day by day from the issue date into an accumulated value. Valoriza_Acumulado
 * first reads what stays fixed for the run: rate definitions, rounding rule, published values,
 * holidays, date treatment and tax code. Its daily loop then picks the published value, joins it
 * to the spread, brings the result to a one-day rate and adds the interest less tax to the
 * balance. The loads fill globals that the loop's lookups read, so they must run before it, and
 * two valuations cannot overlap. A failing step sets bOk to false and ends the run.
 */
#include "DM_Funciones_Valorizacion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Calendario.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Impuestos.h"
#include "Instancia.h"
#include "Maestros_Comun.h"
#include "Redondeo.h"
#include "Texto_Ansi.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

TdmFunciones_Valorizacion* dmFunciones_Valorizacion = nullptr;
TValores_Tasa_Periodo Valores_Tasa_Periodo;
TFeriados_Division Feriados_Division;

namespace {

TdmFunciones_Valorizacion& Modulo() { return Instancia(dmFunciones_Valorizacion); }

bool Modo_Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

// Month and day fill the last four digits, so two dates never share a key: 5 March 2024 gives
// 20240305, and a holiday of year 0 on 25 December gives 1225.
int Clave_Feriado(int anio, int mes, int dia) { return anio * 10000 + mes * 100 + dia; }

// The day-count definition of a base rate, from its memory twin in memory mode.
struct TDefinicion_Tasa {
  int Dias_Base = 0;
  QString Tipo_Interes;
  QString Tipo_Calculo_Dias;
  QString Pais;
};

bool Lee_Definicion_Tasa(const QString& sCod_Tasa, TDefinicion_Tasa& d, QString& sTitulo, QString& sMensaje) {
  int base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  bool ok = true;
  if (Modo_Memoria())
    Obtener_Tasa_Base_Mem(sCod_Tasa, d.Dias_Base, d.Tipo_Interes, base_mensual, d.Tipo_Calculo_Dias, vigencia_valor,
                          vigencia_meses, d.Pais, sTitulo, sMensaje, ok);
  else
    Obtener_Tasa_Base(sCod_Tasa, d.Dias_Base, d.Tipo_Interes, base_mensual, d.Tipo_Calculo_Dias, vigencia_valor,
                      vigencia_meses, d.Pais, sTitulo, sMensaje, ok);
  return ok;
}

// The trace of one call: appended to a file of the user's own data folder, never through a
// link, readable by the user alone. A file that cannot be opened leaves the valuation untraced.
class TTraza_Acumulado {
 public:
  explicit TTraza_Acumulado(bool bActiva) {
    if (bActiva) Abre();
  }
  // archivo_ can exist without being open, because Abre creates the object before the steps that
  // may give up.
  bool Activa() const { return archivo_ && archivo_->isOpen(); }
  void Linea(const QString& texto) {
    if (!Activa()) return;
    archivo_->write(A_Texto_Ansi(texto));
    archivo_->write("\r\n");
  }
  ~TTraza_Acumulado() {
    if (Activa()) archivo_->close();
  }

 private:
  void Abre() {
    const QString ruta = Archivo_Traza_Valoriza_Acumulado();
    if (ruta.isEmpty() || !QDir().mkpath(QFileInfo(ruta).path())) return;
    archivo_ = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
    const QByteArray nativa = QFile::encodeName(ruta);
    // O_NOFOLLOW makes the open fail when the last part of the path is a link, O_APPEND keeps the
    // lines of earlier runs, and 0600 applies only when this call creates the file.
    const int fd = ::open(nativa.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // will be written: it must be a regular file owned by the effective user.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      ::close(fd);
      return;
    }
    ::fchmod(fd, 0600);
    // AutoCloseHandle hands the descriptor to the QFile, which closes it with itself; when this
    // open fails, ownership stays here and the descriptor is closed by hand.
    if (!archivo_->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) ::close(fd);
#else
    if (QFileInfo(ruta).isSymLink()) return;
    archivo_->setFileName(ruta);
    if (archivo_->open(QIODevice::WriteOnly | QIODevice::Append))
      archivo_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
  }
  std::unique_ptr<QFile> archivo_;
};

// Up to 15 significant digits without trailing zeros, so 0.10 prints as 0.1. QString::number
// writes a decimal point in any locale, which keeps the comma free as the column separator.
QString Numero(double v) { return QString::number(v, 'g', 15); }
QString Cientifico(double v) { return QString::number(v, 'E', 14); }

}  // namespace

QString Archivo_Traza_Valoriza_Acumulado() {
  const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (carpeta.isEmpty()) return {};
  return QDir(carpeta).filePath(QStringLiteral("Valacum.txt"));
}

// The old values are dropped before the query, so a rate without rows leaves both vectors empty.
// Fechas and Valores are filled in pairs, and the query's date order is what lets
// Busca_Valor_Fecha search them.
void Carga_Valores_Tasa_Periodo(const QString& sCod_Tasa, TFecha dFecha_Fin, TFecha dFecha_Inicio) {
  Valores_Tasa_Periodo.Libera();
  TQuery& q = Modulo().Qry_Aux;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Fecha_Paridad, Valor_Moneda"));
    q.SQL.Add(QStringLiteral("  FROM KX_SYS_VAL_CAMBIO"));
    q.SQL.Add(QStringLiteral(" WHERE Cod_Moneda = :Cod_Moneda"));
    q.SQL.Add(QStringLiteral("   AND Tipo_De_Paridad = 'BC'"));
    q.SQL.Add(QStringLiteral("   AND Fecha_Paridad BETWEEN :Fecha_Inicio AND :Fecha_Fin"));
    q.SQL.Add(QStringLiteral(" ORDER BY Fecha_Paridad"));
  }
  q.ParamByName(QStringLiteral("Cod_Moneda")).AsString(sCod_Tasa);
  q.ParamByName(QStringLiteral("Fecha_Inicio")).AsDateTime(dFecha_Inicio);
  q.ParamByName(QStringLiteral("Fecha_Fin")).AsDateTime(dFecha_Fin);
  q.Open();
  const int n = q.RecordCount();
  Valores_Tasa_Periodo.Fechas.reserve(n);
  Valores_Tasa_Periodo.Valores.reserve(n);
  for (; !q.Eof(); q.Next()) {
    Valores_Tasa_Periodo.Fechas.push_back(q.FieldByName(QStringLiteral("Fecha_Paridad")).AsDateTime());
    Valores_Tasa_Periodo.Valores.push_back(q.FieldByName(QStringLiteral("Valor_Moneda")).AsFloat());
  }
  q.Close();
}

// The four vectors run in parallel, one entry per row, while Por_Fecha holds the same dates as
// keys for Es_Feriado_Cargado. A date listed twice is held once in the set.
void Carga_Feriados_Division(const QString& sDivision) {
  TFeriados_Division& f = Feriados_Division;
  f.Libera();
  TQuery& q = Modulo().Qry_Feriados_Division;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado"));
    q.SQL.Add(QStringLiteral("  FROM KX_SYS_FERIADOS"));
    q.SQL.Add(QStringLiteral(" WHERE Codigo_Division = :Codigo_Division"));
  }
  q.ParamByName(QStringLiteral("Codigo_Division")).AsString(sDivision);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    f.Codigo_Division.push_back(q.FieldByName(QStringLiteral("Codigo_Division")).AsString());
    f.Ano_Feriado.push_back(q.FieldByName(QStringLiteral("Ano_Feriado")).AsInteger());
    f.Mes_Feriado.push_back(q.FieldByName(QStringLiteral("Mes_Feriado")).AsInteger());
    f.Dia_Feriado.push_back(q.FieldByName(QStringLiteral("Dia_Feriado")).AsInteger());
    f.Por_Fecha.insert(Clave_Feriado(f.Ano_Feriado.back(), f.Mes_Feriado.back(), f.Dia_Feriado.back()));
  }
  q.Close();
}

void Busca_Valor_Fecha(const std::vector<TFecha>& Fechas, const std::vector<double>& Valores, TFecha dFecha,
                       double& fValor, bool& bEncontrado) {
  // lower_bound gives the first date not before dFecha, so a gap must be told from a match: with
  // values on the 1st and 3rd, a search for the 2nd lands on the 3rd, fails the equality and
  // yields 0 and false.
  const auto it = std::lower_bound(Fechas.begin(), Fechas.end(), dFecha);
  bEncontrado = it != Fechas.end() && *it == dFecha;
  fValor = bEncontrado ? Valores[static_cast<size_t>(it - Fechas.begin())] : 0;
}

bool Es_Feriado_Cargado(const QString& sDivision, TFecha dFecha) {
  // The text only switches the test on or off; the keys compared are those of the division loaded
  // last.
  if (sDivision.isEmpty()) return false;
  const QDate d = dFecha.A_QDate();
  const QSet<int>& indice = Feriados_Division.Por_Fecha;
  return indice.contains(Clave_Feriado(d.year(), d.month(), d.day())) ||
         indice.contains(Clave_Feriado(0, d.month(), d.day()));
}

namespace {

// The treatment's row into Reg_Tratam; false when the code has none.
bool Lee_Tratamiento(const QString& sTratamiento) {
  TQuery& q = Modulo().Qry_Tratamiento;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia,"));
    q.SQL.Add(QStringLiteral("       Codigo_Pais, dia"));
    q.SQL.Add(QStringLiteral("  FROM KX_SYS_TRATAM"));
    q.SQL.Add(QStringLiteral(" WHERE Codigo_Tratam = :Codigo_Tratam"));
  }
  q.ParamByName(QStringLiteral("Codigo_Tratam")).AsString(sTratamiento);
  q.Open();
  const bool hallado = !q.Eof();
  if (hallado) {
    Reg_Tratam.Codigo_Tratam = q.FieldByName(QStringLiteral("Codigo_Tratam")).AsString();
    Reg_Tratam.Cantidad = q.FieldByName(QStringLiteral("Cantidad")).AsFloat();
    Reg_Tratam.Unidad = q.FieldByName(QStringLiteral("Unidad")).AsString();
    Reg_Tratam.Habiles = q.FieldByName(QStringLiteral("Habiles")).AsString();
    Reg_Tratam.Antes_Despues = q.FieldByName(QStringLiteral("Antes_Despues")).AsString();
    Reg_Tratam.Referencia = q.FieldByName(QStringLiteral("Referencia")).AsString();
    Reg_Tratam.Codigo_Pais = q.FieldByName(QStringLiteral("Codigo_Pais")).AsString();
    Reg_Tratam.Dia = q.FieldByName(QStringLiteral("dia")).AsFloat();
  }
  q.Close();
  return hallado;
}

// The instrument's tax code in force on the date; empty when none.
QString Lee_Impuesto_Instrumento(const QString& sInstrumento, TFecha dFecha) {
  TQuery& q = Modulo().Qry_Impuesto_Instrumento;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Cod_Impuesto"));
    q.SQL.Add(QStringLiteral("  FROM KX_FIN_INSTRUM_IMP"));
    q.SQL.Add(QStringLiteral(" WHERE Cod_Instrumento = :Cod_Instrumento"));
    q.SQL.Add(QStringLiteral("   AND Fecha_Desde <= :Fecha"));
    q.SQL.Add(QStringLiteral("   AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)"));
  }
  q.ParamByName(QStringLiteral("Cod_Instrumento")).AsString(sInstrumento);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // A row with no end date stays in force, and both limits are inclusive. When several rows apply,
  // the first one returned counts.
  const QString codigo = q.Eof() ? QString() : q.FieldByName(QStringLiteral("Cod_Impuesto")).AsString();
  q.Close();
  return codigo;
}

}  // namespace

// Works on the local valor and writes fValor only at the end, so a failed run leaves the caller's
// fValor as it was. fImpuestos_Acc is added to and never reset here, so the caller sets its
// starting amount.
void Valoriza_Acumulado(const QString& sCod_Tasa, const QString& sCodigo_Tasa, const QString& sTratamiento,
                        const QString& sSpread_Operacion, double fSpread, const QString& sSpread_Variable,
                        const QString& sDias_Habiles, double fNominal, const TRegistro_Fechas& Reg_Fechas,
                        const TReg_descriptor& RegDes, double& fImpuestos_Acc, double& fValor, bool& bOk,
                        QString& sMensaje, QString& sTitulo) {
  bOk = true;
  // Nothing of an earlier call is reused.
  Valores_Tasa_Periodo.Libera();
  Feriados_Division.Libera();
  Reg_Tratam = TReg_Tratam{};
  sCod_Impuesto.clear();

  TTraza_Acumulado traza(sDebug == QLatin1String("VALACUM"));
  const QString igual(69, QLatin1Char('='));
  traza.Linea(QStringLiteral("Detalle Valoriza Acumulado"));
  traza.Linea(igual);
  traza.Linea(RegDes.CODIGO_EMISOR + QLatin1Char('-') + RegDes.CODIGO_INSTRUMENTO + QLatin1Char('-') + RegDes.SERIE);
  traza.Linea(igual);
  traza.Linea(
      QStringLiteral("Fecha,Tasa,Fecha de Tasa,Valor,Tipo Interes,Dias Base,Spread,Spread Operacion,"
                     "Spread Convertido,Tasa Convertida,Tasa Diaria,Interes,ISR,Acumulado,Nominales,"
                     "Dias Aplica,Fecha Hora,Valor Impuesto,Acc Impuesto"));

  const TFecha dCalculo = Reg_Fechas.Fecha_Calculo;
  QString division;
  if (Modo_Memoria()) {
    const double item = Direccion_Default_Identidad_Mem(RegDes.CODIGO_EMISOR, dCalculo);
    Codigo_Geo_Direccion_Mem(RegDes.CODIGO_EMISOR, division, item);
  } else {
    division = Codigo_Geo_Direccion(RegDes.CODIGO_EMISOR, Direccion_Default_Identidad(RegDes.CODIGO_EMISOR, dCalculo));
  }

  double valor = fNominal;
  const bool con_tasa = !sCodigo_Tasa.trimmed().isEmpty();
  QString pais;
  TDefinicion_Tasa tasa_formula, tasa_instrumento;
  double base_porcentual = 0;
  QString tipo_redondeo;
  int decimales = 0;
  if (con_tasa) {
    if (Modo_Memoria())
      Pais_Moneda_Mem(sCodigo_Tasa, pais, sTitulo, sMensaje, bOk);
    else
      Pais_Moneda(sCodigo_Tasa, pais, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    if (!Lee_Definicion_Tasa(sCodigo_Tasa, tasa_formula, sTitulo, sMensaje)) return bOk = false, void();
    QString tipo, anualidad;
    double periodo = 0;
    if (Modo_Memoria())
      Lee_Base_Conversion_Tasa_Mem(sCodigo_Tasa, tipo, periodo, anualidad, base_porcentual, sTitulo, sMensaje, bOk);
    else
      Lee_Base_Conversion_Tasa(sCodigo_Tasa, tipo, periodo, anualidad, base_porcentual, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    if (Modo_Memoria())
      Regla_Redondeo_Moneda_Mem(sCodigo_Tasa, tipo_redondeo, decimales, dCalculo);
    else
      Regla_Redondeo_Moneda(sCodigo_Tasa, tipo_redondeo, decimales, dCalculo);
  } else if (Modo_Memoria()) {
    // The rounding rule follows the published rate's code when there is one and the descriptor's
    // UNIDAD_MON otherwise; decimales then governs the daily amounts.
    Regla_Redondeo_Moneda_Mem(RegDes.UNIDAD_MON, tipo_redondeo, decimales, dCalculo);
  } else {
    Regla_Redondeo_Moneda(RegDes.UNIDAD_MON, tipo_redondeo, decimales, dCalculo);
  }
  if (!Lee_Definicion_Tasa(sCod_Tasa, tasa_instrumento, sTitulo, sMensaje)) return bOk = false, void();
  if (!con_tasa) tasa_formula = tasa_instrumento;

  if (con_tasa) Carga_Valores_Tasa_Periodo(sCodigo_Tasa, dCalculo, Reg_Fechas.Fecha_Emision.Suma_Dias(-7));
  if (sDias_Habiles != QLatin1String("N")) Carga_Feriados_Division(division);
  // A blank treatment is accepted and leaves Reg_Tratam at its defaults; a code without a row
  // stops the run before any day is valued.
  if (!sTratamiento.trimmed().isEmpty() && !Lee_Tratamiento(sTratamiento)) {
    bOk = false;
    sMensaje = QStringLiteral("No se encontró definición para código ") + sTratamiento;
    sTitulo = QStringLiteral("Tratamiento Fechas");
    return;
  }
  sCod_Impuesto = Lee_Impuesto_Instrumento(RegDes.CODIGO_INSTRUMENTO, dCalculo);

  // S and A both leave out weekends and loaded holidays; they differ in dias_aplica below. Any
  // other value accrues on each calendar day.
  const bool habiles = sDias_Habiles == QLatin1String("S") || sDias_Habiles == QLatin1String("A");
  TRegistro_Fechas fechas = Reg_Fechas;
  // The issue day itself earns nothing and the last day does: issue on the 1st and calculation on
  // the 4th value the 2nd, 3rd and 4th. The date moves at the top of the body, so the continue
  // below cannot repeat a day. When the calculation date is not after the issue date, the nominal
  // stands.
  for (TFecha d = Reg_Fechas.Fecha_Emision; d < dCalculo && d < Reg_Fechas.Fecha_Vencimiento;) {
    d = d.Suma_Dias(1);
    if (habiles && (Es_Fin_De_Semana(d) || Es_Feriado_Cargado(pais, d))) continue;

    double valor_tasa = 0;
    TFecha fecha_tasa;
    if (con_tasa) {
      fechas.Fecha_Inicio_Periodo = d;
      fechas.Fecha_Fin_Periodo = d;
      Tratamiento_Fecha_Inversiones(sTratamiento, fechas, fecha_tasa, sTitulo, sMensaje, bOk);
      if (!bOk) return;
      // A treated date before the issue date is not looked up and leaves valor_tasa at 0. From the
      // issue date on, a missing value is an error, never replaced by a neighbouring one.
      if (fecha_tasa >= Reg_Fechas.Fecha_Emision) {
        bool hallado = false;
        Busca_Valor_Fecha(Valores_Tasa_Periodo.Fechas, Valores_Tasa_Periodo.Valores, fecha_tasa, valor_tasa, hallado);
        if (!hallado) {
          bOk = false;
          sTitulo = QStringLiteral("Valorización Acumulada");
          sMensaje = QStringLiteral("No se encontró valor para: ") + sCodigo_Tasa + QStringLiteral("\n") +
                     QStringLiteral("Con fecha : ") + fecha_tasa.Texto();
          return;
        }
      }
    }

    double spread = fSpread;
    // TAS_SPREAD replaces fSpread by the descriptor's TASA_EMISION from the purchase date on, and
    // by 0 on earlier days.
    if (sSpread_Variable == QLatin1String("TAS_SPREAD"))
      spread = d >= Reg_Fechas.Fecha_Compra ? RegDes.TASA_EMISION : 0;

    int base = tasa_formula.Dias_Base;
    QString tipo = tasa_formula.Tipo_Interes;
    double spread_convertido = spread, tasa = valor_tasa;
    // An empty operation, a zero spread or the percent sign skips this block, and tasa stays at
    // the published value.
    if (!sSpread_Operacion.isEmpty() && spread != 0 && sSpread_Operacion != QLatin1String("%")) {
      if (con_tasa) {
        // Rate and spread must share a day base before they are combined, and the side with the
        // smaller base moves to the larger. With 365 for the formula and 360 for the instrument,
        // the spread goes to 365; with 360 and 365, or equal bases, the rate goes to the
        // instrument's.
        if (tasa_formula.Dias_Base > tasa_instrumento.Dias_Base) {
          Conversion_Base_Tasa(tasa_instrumento.Dias_Base, tasa_instrumento.Tipo_Interes, tasa_formula.Dias_Base,
                               spread, tasa_formula.Tipo_Interes, spread_convertido, sTitulo, sMensaje, bOk);
        } else {
          Conversion_Base_Tasa(tasa_formula.Dias_Base, tasa_formula.Tipo_Interes, tasa_instrumento.Dias_Base,
                               valor_tasa, tasa_instrumento.Tipo_Interes, tasa, sTitulo, sMensaje, bOk);
          // The rate now stands on the instrument's base, so the daily conversion below must start
          // from that base and type.
          base = tasa_instrumento.Dias_Base;
          tipo = tasa_instrumento.Tipo_Interes;
        }
        if (!bOk) return;
        const double convertida = tasa;
        Aplica_Operacion(sSpread_Operacion, tipo_redondeo, tasa, spread_convertido, convertida, base_porcentual,
                         decimales, sTitulo, sMensaje, bOk);
        if (!bOk) return;
      } else {
        tasa = spread;
      }
    }

    double tasa_diaria = 0;
    // A target base of one day gives the percentage earned in a single day, with the interest type
    // unchanged.
    Conversion_Base_Tasa(base, tipo, 1, tasa, tipo, tasa_diaria, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    // Interest runs on the accumulated balance, not on the nominal, so it compounds: 1,000,000 at
    // a daily 0.02 percent earns 200.
    double interes = valor * tasa_diaria / 100;
    // In mode A a business day also carries the idle days before it: a Monday after a business
    // Friday counts 3. That interest is simple, one day's amount times the days.
    const double dias_aplica =
        sDias_Habiles == QLatin1String("A") ? d.Dias() - Dia_Habil_Anterior(pais, d).Dias() : 1.0;
    double impuesto = 0;
    Impuestos_Por_Instrumento(RegDes.CODIGO_INSTRUMENTO, division, 0, 0, interes, valor, 0, dCalculo, impuesto, sTitulo,
                              sMensaje, bOk);
    if (!bOk) return;
    // Scaling comes before rounding to keep the small fractions: with 2 decimals, 0.124 over 3
    // days gives 0.372 and then 0.37, while rounding first would give 0.36.
    interes = Redondea(decimales, interes * dias_aplica);
    impuesto = Redondea(decimales, impuesto * dias_aplica);
    fImpuestos_Acc += impuesto;
    // The rounded balance is the base of the next day's interest, so a change in rounding here
    // shifts the later days.
    valor = Redondea(decimales, valor + interes - impuesto);
    // Extreme rates can drive the balance to infinity or NaN; stopping here keeps such a value out
    // of the following days and out of fValor.
    if (!std::isfinite(valor)) {
      bOk = false;
      sTitulo = QStringLiteral("Valorización Acumulada");
      sMensaje = QStringLiteral("No se puede realizar calculo con una tasa de ") + QString::number(tasa, 'g', 15);
      return;
    }

    if (traza.Activa()) {
      // The 19 fields follow the heading's column order; the day's tax fills both ISR and Valor
      // Impuesto.
      const QStringList campos{d.Texto(),
                               sCodigo_Tasa,
                               fecha_tasa.Texto(),
                               Numero(valor_tasa),
                               tipo,
                               QString::number(base),
                               Cientifico(spread),
                               sSpread_Operacion,
                               Cientifico(spread_convertido),
                               Cientifico(tasa),
                               Numero(tasa_diaria),
                               Numero(interes),
                               Numero(impuesto),
                               Numero(valor),
                               Numero(fNominal),
                               Numero(dias_aplica),
                               TFecha::Ahora().Texto_Fecha_Hora(),
                               Numero(impuesto),
                               Numero(fImpuestos_Acc)};
      traza.Linea(campos.join(QLatin1Char(',')));
    }
  }
  fValor = Redondea_Moneda(sCodigo_Tasa, dCalculo, valor);
}
