/*
 * Reads a registry export file once into memory and answers key and value lookups from that copy.
 * Conecta decodes the bytes, checks the heading, joins continued lines and stores each value that
 * Lee_Dato can parse under its key. Existe_Clave and Lee_Valor then search the same map without
 * touching the file. Both sides must fold paths through Normaliza_Clave and lower-case the value
 * names, or stored entries would not be found.
 */
#include "Registro_Remoto.h"

#include <QFile>
#include <QStringList>

#include "Texto_Ansi.h"

namespace {

// Gives a path one stored form: single backslashes, none at either end, lower case. "HKEY_USERS/"
// joined to "\Soft\\App\" becomes "hkey_users\soft\app", however the root and the path were put
// together.
QString Normaliza_Clave(QString sClave) {
  sClave.replace(QLatin1Char('/'), QLatin1Char('\\'));
  while (sClave.contains(QLatin1String("\\\\"))) sClave.replace(QLatin1String("\\\\"), QLatin1String("\\"));
  while (sClave.startsWith(QLatin1Char('\\'))) sClave.remove(0, 1);
  while (sClave.endsWith(QLatin1Char('\\'))) sClave.chop(1);
  return sClave.toLower();
}

QString Decodifica_Archivo(const QByteArray& bytes) {
  // The code units are read in host order, which fits this mark on a little-endian machine; the
  // other branch swaps each byte pair first. An odd last byte is dropped.
  if (bytes.startsWith("\xFF\xFE"))
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  if (bytes.startsWith("\xFE\xFF")) {
    QByteArray invertido = bytes.mid(2);
    for (qsizetype i = 0; i + 1 < invertido.size(); i += 2) std::swap(invertido[i], invertido[i + 1]);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(invertido.constData()), invertido.size() / 2);
  }
  return Decodifica_Texto(bytes);
}

// A quoted text starting at i (on the opening quote); i ends after the closing quote.
std::optional<QString> Lee_Entre_Comillas(const QString& s, qsizetype& i) {
  if (i >= s.size() || s[i] != QLatin1Char('"')) return std::nullopt;
  QString texto;
  for (++i; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('\\') && i + 1 < s.size()) {
      texto += s[++i];
    } else if (c == QLatin1Char('"')) {
      ++i;
      return texto;
    } else {
      texto += c;
    }
  }
  return std::nullopt;
}

// An empty list gives empty data; one part that is not a hexadecimal number up to FF rejects the
// whole value.
std::optional<QByteArray> Lee_Hex(const QString& s) {
  QByteArray bytes;
  for (const QString& parte : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const uint b = parte.trimmed().toUInt(&ok, 16);
    if (!ok || b > 0xFF) return std::nullopt;
    bytes.append(char(b));
  }
  return bytes;
}

// Zero characters at the end are cut off, so the bytes 61,00,00,00 give "a" and not a text of two
// characters.
QString Texto_Utf16(QByteArray bytes) {
  if (bytes.size() % 2) bytes.chop(1);
  QString texto = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
  while (texto.endsWith(QChar(0))) texto.chop(1);
  return texto;
}

std::optional<TValor_Registro> Lee_Dato(const QString& s) {
  TValor_Registro v;
  if (s.startsWith(QLatin1Char('"'))) {
    qsizetype i = 0;
    const auto texto = Lee_Entre_Comillas(s, i);
    if (!texto) return std::nullopt;
    v.tipo = TValor_Registro::Texto;
    v.texto = *texto;
    return v;
  }
  const QString minusculas = s.toLower();
  if (minusculas.startsWith(QLatin1String("dword:"))) {
    bool ok = false;
    v.entero = s.mid(6).trimmed().toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    v.tipo = TValor_Registro::Entero;
    return v;
  }
  if (!minusculas.startsWith(QLatin1String("hex"))) return std::nullopt;
  const qsizetype dos_puntos = s.indexOf(QLatin1Char(':'));
  if (dos_puntos < 0) return std::nullopt;
  int tipo = 3;  // "hex:" is raw bytes
  const QString prefijo = minusculas.left(dos_puntos);
  if (prefijo != QLatin1String("hex")) {
    if (!prefijo.startsWith(QLatin1String("hex(")) || !prefijo.endsWith(QLatin1Char(')'))) return std::nullopt;
    bool ok = false;
    // In "hex(2)", six characters long, mid(4, 1) is the "2" between the brackets.
    tipo = int(prefijo.mid(4, prefijo.size() - 5).toUInt(&ok, 16));
    if (!ok) return std::nullopt;
  }
  const auto bytes = Lee_Hex(s.mid(dos_puntos + 1));
  if (!bytes) return std::nullopt;
  v.datos = *bytes;
  switch (tipo) {
    case 1:
      v.tipo = TValor_Registro::Texto;
      v.texto = Texto_Utf16(v.datos);
      break;
    case 2:
      v.tipo = TValor_Registro::Texto_Expandible;
      v.texto = Texto_Utf16(v.datos);
      break;
    case 3: v.tipo = TValor_Registro::Binario; break;
    case 4:
      if (v.datos.size() != 4) return std::nullopt;
      v.tipo = TValor_Registro::Entero;
      // The least significant byte is stored first, so the loop starts at the last one:
      // 0A,01,00,00 becomes 0x0000010A, which is 266.
      for (int k = 3; k >= 0; --k) v.entero = (v.entero << 8) | quint8(v.datos[k]);
      break;
    default: v.tipo = TValor_Registro::Otro;
  }
  return v;
}

}  // namespace

std::optional<TRegistro_Remoto> TRegistro_Remoto::Conecta(const QString& sArchivo) {
  QFile archivo(sArchivo);
  if (sArchivo.isEmpty() || !archivo.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString texto = Decodifica_Archivo(archivo.readAll());
  QStringList lineas = texto.split(QLatin1Char('\n'));
  if (lineas.isEmpty()) return std::nullopt;
  const QString cabecera = lineas.first().trimmed();
  if (cabecera != QLatin1String("REGEDIT4") && cabecera != QLatin1String("Windows Registry Editor Version 5.00"))
    return std::nullopt;

  TRegistro_Remoto registro;
  QHash<QString, TValor_Registro>* clave = nullptr;
  for (qsizetype n = 1; n < lineas.size(); ++n) {
    QString linea = lineas[n].trimmed();
    // A value's data may go on over the next lines, each ending with a backslash.
    while (linea.endsWith(QLatin1Char('\\')) && n + 1 < lineas.size()) {
      linea.chop(1);
      linea += lineas[++n].trimmed();
    }
    if (linea.isEmpty() || linea.startsWith(QLatin1Char(';'))) continue;
    if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
      const QString ruta = linea.mid(1, linea.size() - 2);
      // operator[] creates the key even when no values follow, and a repeated heading goes on
      // filling the same one. The pointer is taken anew at each heading because a growing claves_
      // may move its entries. Values under a "[-" heading are skipped.
      clave = ruta.startsWith(QLatin1Char('-')) ? nullptr : &registro.claves_[Normaliza_Clave(ruta)];
      continue;
    }
    if (!clave) continue;
    QString nombre;
    qsizetype i = 0;
    if (linea.startsWith(QLatin1Char('@'))) {
      i = 1;
    } else if (const auto leido = Lee_Entre_Comillas(linea, i)) {
      nombre = *leido;
    } else {
      continue;
    }
    if (i >= linea.size() || linea[i] != QLatin1Char('=')) continue;
    // Data that cannot be parsed leaves the value out; a repeated name keeps the last one that
    // parsed.
    if (const auto valor = Lee_Dato(linea.mid(i + 1).trimmed())) clave->insert(nombre.toLower(), *valor);
  }
  return registro;
}

bool TRegistro_Remoto::Existe_Clave(const QString& sRaiz, const QString& sPath) const {
  return claves_.contains(Normaliza_Clave(sRaiz + QLatin1Char('\\') + sPath));
}

std::optional<TValor_Registro> TRegistro_Remoto::Lee_Valor(const QString& sRaiz, const QString& sPath,
                                                           const QString& sNombre) const {
  const auto clave = claves_.constFind(Normaliza_Clave(sRaiz + QLatin1Char('\\') + sPath));
  if (clave == claves_.constEnd()) return std::nullopt;
  // The default value is stored under the empty name, so "@" has to be turned into it here.
  const QString nombre = sNombre == QLatin1String("@") ? QString() : sNombre.toLower();
  const auto valor = clave->constFind(nombre);
  if (valor == clave->constEnd()) return std::nullopt;
  return *valor;
}
