#pragma once
// The database failures that no line of a load causes, brought about on the test database
// between two lines of a load: the disk full, the database held by another copy (a second
// connection inside BEGIN IMMEDIATE, with the shortest retry setting), a read-only database and
// a column the load names gone missing. The object undoes what it did when it goes.
#include <QString>
#include <ostream>

enum class TFalla_Base { Llena, Ocupada, Solo_Lectura, Sin_Columna };

struct TCaso_Falla_Base {
  const char* nombre;
  TFalla_Base falla;
};
inline void PrintTo(const TCaso_Falla_Base& c, std::ostream* os) { *os << c.nombre; }
inline constexpr TCaso_Falla_Base kCasos_Falla_Base[] = {
    {"disco_lleno", TFalla_Base::Llena},
    {"otra_copia_escribe", TFalla_Base::Ocupada},
    {"solo_lectura", TFalla_Base::Solo_Lectura},
    {"falta_una_columna", TFalla_Base::Sin_Columna},
};

class TFalla_Base_Prueba {
 public:
  // sTabla: a table the load writes on every line (for Llena each write there takes a page of
  // its own from now on, so that the pages run out at the next line); sColumna: a column of it
  // that the load names (renamed for Sin_Columna). The main connection is the test database's.
  TFalla_Base_Prueba(TFalla_Base falla, QString sArchivo_BD, QString sTabla, QString sColumna);
  ~TFalla_Base_Prueba() { Deshace(); }
  TFalla_Base_Prueba(const TFalla_Base_Prueba&) = delete;
  TFalla_Base_Prueba& operator=(const TFalla_Base_Prueba&) = delete;

  // From now on the load's next write fails.
  void Provoca();
  // Puts the database back as it was.
  void Deshace();
  bool Provocada() const { return provocada_; }
  // A part of the text that names the failure in the load's box.
  QString Causa() const;

 private:
  TFalla_Base falla_;
  QString archivo_, tabla_, columna_, conexion_;
  bool provocada_ = false;
  int intentos_ = 0, espera_ = 0, ocupada_ms_ = 0;
};
