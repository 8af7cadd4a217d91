#include "Archivo_Ini.h"

#include <QFile>
#include <QSaveFile>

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
  const QString texto = Decodifica_Texto(f.readAll(), &utf8_);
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
    if (l.clave.isEmpty() && Igual(l.seccion, seccion) && l.texto.trimmed().startsWith(QLatin1Char('[')))
      return true;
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
      if (Igual(lineas_[k].seccion, seccion) && (!lineas_[k].clave.isEmpty() || lineas_[k].texto.trimmed().startsWith(QLatin1Char('['))))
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

bool TArchivoIni::Guarda() const {
  QString texto;
  for (const Linea& l : lineas_) texto += l.texto + QLatin1String("\r\n");
  QSaveFile f(ruta_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(utf8_ ? texto.toUtf8() : A_Texto_Ansi(texto));
  return f.commit();
}
