#pragma once
// An error of the operating system's services, with the system's error code.
#include <QString>
#include <stdexcept>

class EErrorPlataforma : public std::runtime_error {
 public:
  EErrorPlataforma(int iCodigo, const QString& sMensaje)
      : std::runtime_error(sMensaje.toStdString()), codigo_(iCodigo), mensaje_(sMensaje) {}
  int Codigo() const { return codigo_; }
  const QString& Mensaje() const { return mensaje_; }

 private:
  int codigo_;
  QString mensaje_;
};
