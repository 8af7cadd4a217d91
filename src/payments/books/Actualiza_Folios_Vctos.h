#pragma once
// Renumbering of the maturity folios: the company's "VCTO" rows of KX_TES_EGRING get folios
// 1, 2, 3... in the order of their due dates, through the work copy KX_TES_EGRING_VORTAN, and
// the "VCTO" counter restarts after the last one. The settlement links that name those rows
// follow them; a link whose row no longer exists gets kMarca_Sin_Flujo before its folio, so
// that no renumbered or later flow inherits it. The question is asked before the one
// transaction, which reads the rows again: a run is written whole or not at all. No widgets:
// boxes go through the dialog seam.
#include <QString>
#include <functional>

enum class TResultado_Refoliacion { Actualizado, Cancelado, Fallido };

class TActualiza_Folios_Vctos {
 public:
  // Called with 0 of m before the question, then with n of m after each row is copied (the
  // message loop does not run meanwhile).
  std::function<void(int iRegistro, int iTotal)> Progreso;

  // "Procesar" for the user's company.
  TResultado_Refoliacion Procesar();

  int Registro() const { return registro_; }
  int Total() const { return total_; }

 private:
  int registro_ = 0;
  int total_ = 0;
};

class TDialectoSQL;
// The company's "VCTO" rows by due date, read in the run's transaction and held against other
// writers until its commit (a payment saved meanwhile would be overwritten by the copy-back).
QString Sentencia_Vencimientos_Refoliacion(const TDialectoSQL& d);

// The caption of every box of the run.
inline const QString kCaption_Refoliacion = QStringLiteral("Actualización de Base de Datos");
// The mark of a settlement link to a maturity row that no longer exists.
inline const QString kMarca_Sin_Flujo = QStringLiteral("#");
