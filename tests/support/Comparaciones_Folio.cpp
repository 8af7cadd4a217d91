#include "Comparaciones_Folio.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The text folio columns and the numeric folio columns they are compared with.
const QSet<QString>& Columnas_Texto() {
  static const QSet<QString> c{
      QStringLiteral("KX_CTR_ANULACION.FOLIO"),
      QStringLiteral("KX_TES_EGRING.FOLIO_INTERNO"),
      QStringLiteral("KX_TES_EGRING_PAGOS.FOLIO_INTERNO"),
      QStringLiteral("KX_TES_EGRING_PAGOS.FOLIO_INTERNO_OMD"),
  };
  return c;
}

// The tables of the text columns: a statement that names none of them has nothing to check.
bool Nombra_Tabla_Texto(const QString& s) {
  static const QRegularExpression tablas(
      QStringLiteral("\\b(?:KX_CTR_ANULACION|KX_TES_EGRING|KX_TES_EGRING_PAGOS)\\b"));
  return s.contains(tablas);
}

const QSet<QString>& Columnas_Numero() {
  static const QSet<QString> c{
      QStringLiteral("KX_TRA_OMD.FOLIO_INTERNO"),
      QStringLiteral("KX_TRA_OMD_DET_RF.FOLIO_INTERNO"),
      QStringLiteral("KX_TRA_OMD_DET_RF.FOLIO_INTERNO_REL"),
      QStringLiteral("KX_TRA_OMD_PREPAGO_PACTO.FOLIO_INTERNO"),
      QStringLiteral("KX_TRA_OMD_PREPAGO_PACTO.FOLIO_INTERNO_REL"),
      QStringLiteral("KX_TRA_OMD_STK_RF.FOLIO_INTERNO"),
      QStringLiteral("KX_TRA_FWD.FOLIO_INTERNO"),
      QStringLiteral("KX_TES_EGRING.FOLIO_INTERNO_OMD"),
      QStringLiteral("KX_TES_CTACTE.FOLIO_INTERNO_OMD"),
  };
  return c;
}

// The statement without literals and comments, upper-cased.
QString Sin_Literales(const QString& sql) {
  static const QRegularExpression literales(QStringLiteral("'[^']*'|--[^\\n]*|/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
  QString s = sql;
  s.replace(literales, QStringLiteral(" "));
  return s.toUpper();
}

// Every alias of the statement with the tables it names (an alias used in two subqueries names both).
QHash<QString, QSet<QString>> Alias(const QString& s) {
  static const QSet<QString> clausulas{
      QStringLiteral("WHERE"), QStringLiteral("ON"),    QStringLiteral("JOIN"),   QStringLiteral("LEFT"),
      QStringLiteral("RIGHT"), QStringLiteral("INNER"), QStringLiteral("OUTER"),  QStringLiteral("CROSS"),
      QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("UNION"),  QStringLiteral("HAVING"),
      QStringLiteral("SET"),   QStringLiteral("WITH"),  QStringLiteral("EXCEPT"), QStringLiteral("VALUES")};
  static const QRegularExpression tabla(
      QStringLiteral("\\b(?:FROM|JOIN|UPDATE|INTO)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"));
  QHash<QString, QSet<QString>> alias;
  for (auto m = tabla.globalMatch(s); m.hasNext();) {
    const auto r = m.next();
    const QString t = r.captured(1);
    alias[t].insert(t);
    const QString a = r.captured(2);
    if (!a.isEmpty() && !clausulas.contains(a)) alias[a].insert(t);
  }
  return alias;
}

// The columns a qualified reference may name.
QSet<QString> Columnas(const QHash<QString, QSet<QString>>& alias, const QString& prefijo, const QString& columna) {
  QSet<QString> c;
  for (const QString& t : alias.value(prefijo)) c.insert(t + QLatin1Char('.') + columna);
  return c;
}

bool Mezcla(const QSet<QString>& a, const QSet<QString>& b) {
  return a.intersects(Columnas_Texto()) && b.intersects(Columnas_Numero());
}

// The arms of the statement's outermost UNIONs: each names its own tables, so that an alias that
// two arms give to different tables resolves in each arm to its own.
QStringList Ramas_Union(const QString& s) {
  static const QRegularExpression union_(QStringLiteral("UNION(?:\\s+ALL)?\\b"));
  QStringList ramas;
  qsizetype inicio = 0;
  int profundidad = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('(')) ++profundidad;
    if (c == QLatin1Char(')')) --profundidad;
    if (profundidad != 0 || c != QLatin1Char('U') || (i > 0 && (s[i - 1].isLetterOrNumber() || s[i - 1] == '_')))
      continue;
    const auto m = union_.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) continue;
    ramas << s.mid(inicio, i - inicio);
    inicio = m.capturedEnd();
    i = inicio - 1;
  }
  ramas << s.mid(inicio);
  return ramas;
}

}  // namespace

QStringList Comparaciones_Folio_Mezcladas(const QString& sql) {
  const QString texto = Sin_Literales(sql);
  if (!Nombra_Tabla_Texto(texto)) return {};
  QStringList mezcladas;
  for (const QString& s : Ramas_Union(texto)) {
    const auto alias = Alias(s);
    const auto anota = [&](const QString& izquierda, const QSet<QString>& a, const QString& derecha,
                           const QSet<QString>& b) {
      if (Mezcla(a, b) || Mezcla(b, a)) mezcladas << izquierda + QStringLiteral(" ~ ") + derecha;
    };
    // x.a = y.b (and the other comparison operators), either side first.
    static const QRegularExpression comparacion(
        QStringLiteral("\\b(\\w+)\\.(\\w+)\\s*(?:=|<>|!=|<=|>=|<|>)\\s*(\\w+)\\.(\\w+)\\b"));
    for (auto m = comparacion.globalMatch(s); m.hasNext();) {
      const auto r = m.next();
      anota(r.captured(1) + QLatin1Char('.') + r.captured(2), Columnas(alias, r.captured(1), r.captured(2)),
            r.captured(3) + QLatin1Char('.') + r.captured(4), Columnas(alias, r.captured(3), r.captured(4)));
    }
    // x.a [NOT] IN (SELECT [y.]b FROM TABLA ...).
    static const QRegularExpression en(QStringLiteral(
        "\\b(\\w+)\\.(\\w+)\\s+(?:NOT\\s+)?IN\\s*\\(\\s*SELECT\\s+(?:\\w+\\.)?(\\w+)\\s+FROM\\s+(\\w+)"));
    for (auto m = en.globalMatch(s); m.hasNext();) {
      const auto r = m.next();
      const QString derecha = r.captured(4) + QLatin1Char('.') + r.captured(3);
      anota(r.captured(1) + QLatin1Char('.') + r.captured(2), Columnas(alias, r.captured(1), r.captured(2)), derecha,
            {derecha});
    }
  }
  return mezcladas;
}

void Revisa_Comparaciones_Folio(const QString& sql) {
  for (const QString& c : Comparaciones_Folio_Mezcladas(sql))
    ADD_FAILURE() << "La sentencia compara un folio de texto con uno numérico (" << c.toStdString()
                  << "): use Dialecto().Folio_Texto o Folio_Numero\n"
                  << sql.toStdString();
}
