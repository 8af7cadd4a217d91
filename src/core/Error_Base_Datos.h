#pragma once
// The one database exception: every driver error becomes it, carrying the server's error list.
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

struct TErrorServidor {
  QString Message;
  QString Codigo;
};

class EErrorBaseDatos : public std::exception {
 public:
  EErrorBaseDatos(QList<TErrorServidor> errores, QStringList sentencia = {})
      : errores_(std::move(errores)), sentencia_(std::move(sentencia)) {
    QStringList textos;
    for (const auto& e : errores_) textos << e.Message;
    resumen_ = textos.join(QLatin1Char('\n')).toUtf8();
  }
  explicit EErrorBaseDatos(const QString& mensaje, QStringList sentencia = {})
      : EErrorBaseDatos(QList<TErrorServidor>{{mensaje, {}}}, std::move(sentencia)) {}

  int ErrorCount() const { return static_cast<int>(errores_.size()); }
  const QList<TErrorServidor>& Errors() const { return errores_; }
  // The statement that failed, line by line, when known.
  const QStringList& Sentencia() const { return sentencia_; }
  QString Mensaje() const { return QString::fromUtf8(resumen_); }
  const char* what() const noexcept override { return resumen_.constData(); }

 private:
  QList<TErrorServidor> errores_;
  QStringList sentencia_;
  QByteArray resumen_;
};
