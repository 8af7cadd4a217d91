#include "Archivo_Ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "Texto_Ansi.h"

namespace {
bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString Valor_Limpio(QString valor) {
  valor = valor.trimmed();
  if (valor.size() >= 2) {
    const QChar q = valor.front();
    if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && valor.back() == q) valor = valor.mid(1, valor.size() - 2);
  }
  return valor;
}
}  // namespace

TArchivoIni::TArchivoIni(QString ruta) : ruta_(std::move(ruta)) { Carga(); }

void TArchivoIni::Carga() {
  lineas_.clear();
  QFile f(ruta_);
  existe_ = !ruta_.isEmpty() && f.open(QIODevice::ReadOnly);
  if (!existe_) return;
  const QByteArray bytes = f.readAll();
  QString texto;
  auto con_marca = [&bytes](const char* marca) { return bytes.startsWith(QByteArray(marca)); };
  if (con_marca("\xFF\xFE") || con_marca("\xFE\xFF")) {
    const bool le = con_marca("\xFF\xFE");
    codificacion_ = le ? TCodificacion::Utf16_LE : TCodificacion::Utf16_BE;
    QStringDecoder utf16(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
    texto = utf16.decode(bytes.mid(2));
  } else if (con_marca("\xEF\xBB\xBF")) {
    codificacion_ = TCodificacion::Utf8_Con_Marca;
    texto = QString::fromUtf8(bytes.mid(3));
  } else {
    bool utf8 = false;
    texto = Decodifica_Texto(bytes, &utf8);
    codificacion_ = utf8 ? TCodificacion::Utf8 : TCodificacion::Ansi;
  }
  QString seccion;
  for (QString linea : texto.split(QLatin1Char('\n'))) {
    if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
    Linea l{linea, seccion, {}};
    const QString t = linea.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
      seccion = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
      l.seccion = seccion;
      l.clave.clear();
    } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
      l.clave = t.left(t.indexOf(QLatin1Char('='))).trimmed();
    }
    lineas_.push_back(std::move(l));
  }
  // A trailing newline leaves one empty line that is not part of the file.
  if (!lineas_.empty() && lineas_.back().texto.isEmpty()) lineas_.pop_back();
}

int TArchivoIni::Busca_Clave(const QString& seccion, const QString& clave) const {
  for (size_t i = 0; i < lineas_.size(); ++i) {
    const Linea& l = lineas_[i];
    if (!l.clave.isEmpty() && Igual(l.seccion, seccion) && Igual(l.clave, clave)) return static_cast<int>(i);
  }
  return -1;
}

QString TArchivoIni::Lee_Texto(const QString& seccion, const QString& clave, const QString& defecto) const {
  const int i = Busca_Clave(seccion, clave);
  if (i < 0) return defecto;
  const QString& t = lineas_[i].texto;
  return Valor_Limpio(t.mid(t.indexOf(QLatin1Char('=')) + 1));
}

int TArchivoIni::Lee_Entero(const QString& seccion, const QString& clave, int defecto) const {
  bool ok = false;
  const QString texto = Lee_Texto(seccion, clave);
  const int valor = texto.toInt(&ok);
  if (ok) return valor;
  // Hexadecimal values as the profile functions accept them.
  if (texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const int hex = texto.mid(2).toInt(&ok, 16);
    if (ok) return hex;
  }
  return defecto;
}

bool TArchivoIni::Existe_Seccion(const QString& seccion) const {
  for (const Linea& l : lineas_)
    if (l.clave.isEmpty() && Igual(l.seccion, seccion) && l.texto.trimmed().startsWith(QLatin1Char('['))) return true;
  return false;
}

QStringList TArchivoIni::Claves_Seccion(const QString& seccion) const {
  QStringList claves;
  for (const Linea& l : lineas_)
    if (!l.clave.isEmpty() && Igual(l.seccion, seccion)) claves << l.clave;
  return claves;
}

bool TArchivoIni::Escribe_Texto(const QString& seccion, const QString& clave, const QString& valor) {
  const QString texto = clave + QLatin1Char('=') + valor;
  const int i = Busca_Clave(seccion, clave);
  if (i >= 0) {
    lineas_[i].texto = texto;
  } else {
    // After the last line of the section, or a new section at the end.
    int ultimo = -1;
    for (size_t k = 0; k < lineas_.size(); ++k)
      if (Igual(lineas_[k].seccion, seccion) &&
          (!lineas_[k].clave.isEmpty() || lineas_[k].texto.trimmed().startsWith(QLatin1Char('['))))
        ultimo = static_cast<int>(k);
    if (ultimo < 0) {
      lineas_.push_back({QLatin1Char('[') + seccion + QLatin1Char(']'), seccion, {}});
      lineas_.push_back({texto, seccion, clave});
    } else {
      lineas_.insert(lineas_.begin() + ultimo + 1, Linea{texto, seccion, clave});
    }
  }
  if (!Guarda()) return false;
  existe_ = true;
  return true;
}

bool TArchivoIni::Reemplaza_Seccion(const QString& seccion, const QList<QPair<QString, QString>>& claves) {
  std::vector<Linea> quedan;
  quedan.reserve(lineas_.size() + claves.size() + 1);
  for (Linea& l : lineas_)
    if (!Igual(l.seccion, seccion)) quedan.push_back(std::move(l));
  lineas_ = std::move(quedan);
  if (!claves.isEmpty()) {
    lineas_.push_back({QLatin1Char('[') + seccion + QLatin1Char(']'), seccion, {}});
    for (const auto& [clave, valor] : claves) lineas_.push_back({clave + QLatin1Char('=') + valor, seccion, clave});
  }
  if (!Guarda()) return false;
  existe_ = true;
  return true;
}

bool TArchivoIni::Guarda() const {
  QString texto;
  for (const Linea& l : lineas_) texto += l.texto + QLatin1String("\r\n");
  QSaveFile f(ruta_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes;
  switch (codificacion_) {
    case TCodificacion::Ansi: bytes = A_Texto_Ansi(texto); break;
    case TCodificacion::Utf8: bytes = texto.toUtf8(); break;
    case TCodificacion::Utf8_Con_Marca: bytes = QByteArray("\xEF\xBB\xBF") + texto.toUtf8(); break;
    case TCodificacion::Utf16_LE:
    case TCodificacion::Utf16_BE: {
      const bool le = codificacion_ == TCodificacion::Utf16_LE;
      QStringEncoder utf16(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
      bytes = QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(utf16.encode(texto));
      break;
    }
  }
  f.write(bytes);
  return f.commit();
}
