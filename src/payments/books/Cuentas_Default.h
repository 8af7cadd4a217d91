#pragma once
// The rules of KX_SYS_CUENTA_DEFAULT as the screen "Mantención Cuenta Banco por Defecto" keeps
// them, without a window: the rules found stacked in T_Paradox (the last one shown), the new
// rule or the change under way, the checks before a save, the save, the delete and the find.
// A rule is identified by its company, seven optional criteria (empty is NULL) and its start
// date; every statement compares an empty criterion with IS NULL.
#include <QString>

#include "Fecha.h"
#include "Tabla_Memoria.h"

struct TRegla_Cuenta_Default {
  QString Empresa, Cartera, Tipo_Movimiento, Emisor, Instrumento, Moneda_Instrum, Contraparte, Custodio;
  TFecha Fecha_Desde, Fecha_Hasta;
  QString Codigo_Banco, Cuenta_Banco;
};

enum class TModo_Cuenta_Default { Consulta, Nuevo, Edicion };

// The look-up lists whose typed codes are checked.
enum class TLista_Cuenta_Default { Cartera, Tipo_Movimiento, Emisor, Instrumento, Moneda };

class TCuenta_Banco_Default {
 public:
  TCuenta_Banco_Default();
  TCuenta_Banco_Default(const TCuenta_Banco_Default&) = delete;
  TCuenta_Banco_Default& operator=(const TCuenta_Banco_Default&) = delete;

  static const QString kCaption;         // "Mantención Cuenta Banco por Defecto"
  static const QString kCaption_Valida;  // "Mantención Cuentas Banco por Default"
  static const QString kOpcion;          // "ZEV_TE_08_01"

  TTablaMemoria T_Paradox{nullptr, QStringLiteral("T_Paradox")};
  // The look-up lists: code and description.
  TTablaMemoria T_Carteras{nullptr, QStringLiteral("T_Carteras")};
  TTablaMemoria T_Tipo_Movimiento{nullptr, QStringLiteral("T_Tipo_Movimiento")};
  TTablaMemoria T_Emisores{nullptr, QStringLiteral("T_Emisores")};
  TTablaMemoria T_Instrumentos{nullptr, QStringLiteral("T_Instrumentos")};
  TTablaMemoria T_Monedas{nullptr, QStringLiteral("T_Monedas")};

  // The rights of the option for the user's profile.
  bool bInserta = false, bElimina = false, bModifica = false;
  void Lee_Permisos();
  // Opens the look-up lists (every activation of the window).
  void Abre_Listas();
  // A non-empty code that is not in its list: its box, and the code is cleared.
  bool Verifica_Codigo(TLista_Cuenta_Default lista, QString& sCodigo);

  TModo_Cuenta_Default Modo() const { return modo_; }
  bool Editando() const { return modo_ != TModo_Cuenta_Default::Consulta; }
  // The rule shown (empty when the screen is blank).
  TRegla_Cuenta_Default Actual() const;

  // A new rule: an empty record; false (ignored) while editing.
  bool Nuevo();
  // A change of the shown rule: only end date, bank and account; false with its box when there
  // is none.
  bool Modifica();
  // The checks before a save, in order, each with its box.
  bool Valida_Cuenta_Default(const TRegla_Cuenta_Default& r);
  // Saves the rule typed (checked first); the delete of the old row and the insert in one
  // transaction, so a failing insert leaves the rule stored before.
  bool Graba(const TRegla_Cuenta_Default& r);
  // Ends the edit, or empties the screen when not editing.
  void Cancela();
  // Deletes the shown rule after the question; the row must match in its twelve columns.
  bool Elimina();
  // The search "Transacciones" over the rules of the companies of the user's holding; the rule
  // chosen is added and shown.
  bool Busca();

  // Rows of KX_SYS_CUENTA_DEFAULT equal to the rule in its nine identifying columns.
  static int Cuenta_Reglas(const TRegla_Cuenta_Default& r);

 private:
  void Escribe_Fila(int fila, const TRegla_Cuenta_Default& r);
  TModo_Cuenta_Default modo_ = TModo_Cuenta_Default::Consulta;
  int fila_ = -1;  // the record shown
};
