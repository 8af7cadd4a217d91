#include "Dialecto_SQL.h"

#include "DM_Global_Var.h"

namespace {

class TDialectoLocal final : public TDialectoSQL {
 public:
  QString Tipo() const override { return QStringLiteral("LOCAL"); }
  QString Concatena(const QStringList& partes) const override { return partes.join(QLatin1String(" || ")); }
  // Dates are stored as "yyyy-MM-dd HH:mm:ss.zzz": the date part keeps that form.
  QString Trunca_Fecha(const QString& e) const override {
    return QStringLiteral("(substr(%1, 1, 10) || ' 00:00:00.000')").arg(e);
  }
  QString Suma_Dias(const QString& e, const QString& d) const override {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1, (%2) || ' days')").arg(e, d);
  }
  QString Primeras_Filas(const QString& s, int n) const override {
    return s + QStringLiteral(" LIMIT ") + QString::number(n);
  }
  QString Largo(const QString& e) const override { return QStringLiteral("length(%1)").arg(e); }
  QString Subcadena(const QString& e, const QString& d, const QString& l) const override {
    return QStringLiteral("substr(%1, %2, %3)").arg(e, d, l);
  }
  QString Fecha_Hora_Actual() const override {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
  }
};

class TDialectoMSSQL final : public TDialectoSQL {
 public:
  QString Tipo() const override { return QStringLiteral("MSSQL"); }
  QString Concatena(const QStringList& partes) const override { return partes.join(QLatin1String(" + ")); }
  QString Trunca_Fecha(const QString& e) const override {
    return QStringLiteral("CONVERT(datetime, CONVERT(varchar(10), %1, 112))").arg(e);
  }
  QString Suma_Dias(const QString& e, const QString& d) const override {
    return QStringLiteral("DATEADD(day, %2, %1)").arg(e, d);
  }
  QString Primeras_Filas(const QString& s, int n) const override {
    QString t = s.trimmed();
    const qsizetype i = t.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive);
    if (i >= 0) t.insert(i + 6, QStringLiteral(" TOP ") + QString::number(n));
    return t;
  }
  QString Previo_Fechas_Texto() const override { return QStringLiteral("SET DATEFORMAT dmy"); }
  QString Largo(const QString& e) const override { return QStringLiteral("LEN(%1)").arg(e); }
  QString Subcadena(const QString& e, const QString& d, const QString& l) const override {
    return QStringLiteral("SUBSTRING(%1, %2, %3)").arg(e, d, l);
  }
  QString Fecha_Hora_Actual() const override { return QStringLiteral("GETDATE()"); }
};

class TDialectoOracle final : public TDialectoSQL {
 public:
  QString Tipo() const override { return QStringLiteral("ORACLE"); }
  QString Concatena(const QStringList& partes) const override { return partes.join(QLatin1String(" || ")); }
  QString Trunca_Fecha(const QString& e) const override { return QStringLiteral("TRUNC(%1)").arg(e); }
  QString Suma_Dias(const QString& e, const QString& d) const override {
    return QStringLiteral("(%1 + (%2))").arg(e, d);
  }
  QString Primeras_Filas(const QString& s, int n) const override {
    return QStringLiteral("SELECT * FROM (") + s + QStringLiteral(") WHERE ROWNUM <= ") + QString::number(n);
  }
  QString Largo(const QString& e) const override { return QStringLiteral("LENGTH(%1)").arg(e); }
  QString Subcadena(const QString& e, const QString& d, const QString& l) const override {
    return QStringLiteral("SUBSTR(%1, %2, %3)").arg(e, d, l);
  }
  QString Fecha_Hora_Actual() const override { return QStringLiteral("SYSDATE"); }
};

}  // namespace

const TDialectoSQL& Dialecto(const QString& driver) {
  static const TDialectoLocal local;
  static const TDialectoMSSQL mssql;
  static const TDialectoOracle oracle;
  const QString d = driver.trimmed().toUpper();
  if (d == QLatin1String("LOCAL")) return local;
  if (d == QLatin1String("ORACLE") || d == QLatin1String("ORA")) return oracle;
  return mssql;
}

const TDialectoSQL& Dialecto() { return Dialecto(sDriver); }
