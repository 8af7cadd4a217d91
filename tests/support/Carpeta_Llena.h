#pragma once
// A folder on a small file system of its own (a 64 KB tmpfs) that the test fills to the last
// page: every later write there fails with "No space left on device", as on a full disk.
// Mounting needs the right to mount; without it Monta answers false with the reason and the
// test skips. The file system is unmounted when the object goes.
#include <QString>

class TCarpeta_Llena {
 public:
  explicit TCarpeta_Llena(QString sRuta) : ruta_(std::move(sRuta)) {}
  ~TCarpeta_Llena();
  TCarpeta_Llena(const TCarpeta_Llena&) = delete;
  TCarpeta_Llena& operator=(const TCarpeta_Llena&) = delete;

  // Creates the folder and mounts the empty file system on it.
  bool Monta(QString* sMotivo = nullptr);
  // Takes every free byte left (the files already there stay).
  void Llena();
  // Frees what Llena took.
  void Vacia();
  const QString& Ruta() const { return ruta_; }

 private:
  QString ruta_;
  bool montada_ = false;
};
