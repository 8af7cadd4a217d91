#pragma once
// The system's date-time value: days counted from 1899-12-30, the fraction being the time of day.
// The zero value (1899-12-30 00:00) stands for "no date".
#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>

class TFecha {
 public:
  constexpr TFecha() = default;
  constexpr explicit TFecha(double dias) : dias_(dias) {}

  static TFecha Desde(const QDate& fecha);
  static TFecha Desde(const QDateTime& fecha_hora);
  static TFecha Desde(int anio, int mes, int dia);
  static TFecha Ahora();
  static TFecha Hoy();
  // Reads "dd/MM/yyyy" (with an optional " HH:mm:ss"); the zero date when the text is not a date.
  static TFecha Desde_Texto(const QString& texto, bool* ok = nullptr);
  // Reads the stored form "yyyy-MM-dd HH:mm:ss.zzz" (also without milliseconds or time).
  static TFecha Desde_Texto_Almacen(const QString& texto, bool* ok = nullptr);

  constexpr double Dias() const { return dias_; }
  constexpr bool Es_Nula() const { return dias_ == 0.0; }
  int Dia_Entero() const;        // whole days, towards the past for times of day
  TFecha Solo_Fecha() const;     // the same day at 00:00
  double Fraccion_Hora() const;  // time of day as a fraction of a day

  QDate A_QDate() const;
  // The same day and time of day in a UTC QDateTime: made without a time-zone look-up, and valid
  // on every day (local midnight does not exist where the clocks jump at 00:00). Stored dates
  // carry no zone: the one conversion to QDateTime.
  QDateTime A_QDateTime_Sin_Zona() const;
  // "dd/MM/yyyy", the program's own date format.
  QString Texto() const;
  // "dd/MM/yyyy HH:mm:ss", the time left out when it is midnight.
  QString Texto_Fecha_Hora() const;
  // "yyyy-MM-dd HH:mm:ss.zzz": the one form in which dates are stored in SQLite.
  QString Texto_Almacen() const;
  // The same text in Latin-1 into buf (kLargo_Texto_Almacen characters at most); its length.
  static constexpr int kLargo_Texto_Almacen = 40;
  int Escribe_Texto_Almacen(char* buf) const;

  TFecha Suma_Dias(double dias) const { return TFecha(dias_ + dias); }

  friend constexpr auto operator<=>(const TFecha&, const TFecha&) = default;
  friend constexpr bool operator==(const TFecha&, const TFecha&) = default;

 private:
  int Escribe_Texto_Almacen_Nuevo(char* buf) const;
  double dias_ = 0.0;
};

// The zero date, "no date".
inline constexpr TFecha Fecha_Nula{};
