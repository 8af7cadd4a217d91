#pragma once
// Consolidated portfolio selection: the company-portfolio pairs a report or process covers,
// stored for the run in KX_SYS_PARAM_EMPRESA (pid = run key) and remembered in the settings
// file section "Parametros Empresa <company>".
#include <QList>
#include <QString>
#include <QStringList>

#include "Dialogos.h"

// The dialog "Selección de Carteras": pair texts offered and chosen. The lists enter sorted;
// after an accepted OK the chosen pairs and the classification mark come back.
struct TPedido_Consolida_Empresa final : TPedido_Formulario {
  static constexpr const char* kTipo = "Consolida_Empresa";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sEmpresa;
  QString sPerfil;
  QString sConsolida;  // the profile's level
  QStringList lDisponibles;
  QStringList lSeleccionados;
  bool bClasificacion = false;  // "Clasificación Carteras" ticked
  QString sTipo_Clasificacion;
  QString sNodo;  // the node text shown
};

// "E01 - CART1" from its parts, each trimmed.
QString Texto_Par_Cartera(const QString& sEmpresa, const QString& sCartera);
// Splits at the first "-": the company before it, at most 20 characters of portfolio after it.
void Separa_Par_Cartera(const QString& sPar, QString& sEmpresa, QString& sCartera);

// Opens the selection for the profile and company. True only when the user confirmed with at
// least one pair; the pairs are then the run's rows and the settings file's section.
bool Selecciona_Carteras_Consolidado(const QString& sPerfil, const QString& sEmpresa);
// Replaces the run's rows by the pairs (and the classification marker when given) in one
// transaction; on success rewrites the settings section. A database error rolls back, is
// shown in the database-error box and answers false.
bool Graba_Carteras_Consolidado(const QStringList& lPares, bool bClasificacion, const QString& sTipo_Clasificacion,
                                const QString& sNodo);

// The portfolio stored for the company under the run key; empty when none.
QString Determina_Cartera_Pid(const QString& sEmpresa, int iPid);
// The companies the profile consolidates (no profile row or "EMPRESA": the company when it has
// portfolios; "HOLDING": the companies of its holding with portfolios; "MULTIEMP": every company
// with portfolios); the company alone when none qualifies. An undefined level, or a company
// outside every holding, shows its box and answers bOk false with no company.
QStringList Empresas_Consolidado(const QString& sEmpresa, const QString& sPerfil, bool& bOk);
// ('E1','E2'): the same companies as a list for SQL text; the company alone when none qualifies;
// empty after a message when the level is not defined or the company has no holding.
QString Empresas_Consolidado_Perfil(const QString& sEmpresa, const QString& sPerfil);
// (' ','E1','E2') and (' ','C1','C2'): the companies and portfolios stored for the run key.
QString Lista_Empresas_Seleccionadas(int iPid);
QString Lista_Carteras_Seleccionadas(int iPid);
// The same portfolios as a list, for statements that bind them.
QStringList Carteras_Seleccionadas(int iPid);
// The portfolios stored for the run key and company, in stored order.
QStringList Carteras_Empresa_Pid(const QString& sEmpresa, int iPid);

// Classification of portfolios, for the dialog.
struct TCodigo_Descripcion {
  QString Codigo;
  QString Descripcion;
};
// The classification types that classify portfolios, by code.
QList<TCodigo_Descripcion> Tipos_Clasificacion_Cartera();
// A node of a classification: its number, description and parent node (empty at the top).
struct TNodo_Clasificacion {
  QString Codigo;
  QString Descripcion;
  QString Padre;
};
// The nodes of a type, by description when ordered, else as the server gives.
QList<TNodo_Clasificacion> Nodos_Clasificacion(const QString& sTipo, bool bOrdenados);
// The portfolio codes classified under the node shown as sNodo of the type. Outside "HOLDING"
// only the company's portfolios; under it, portfolios of companies of some holding.
QStringList Carteras_Clasificadas(const QString& sTipo, const QString& sNodo, const QString& sEmpresa,
                                  const QString& sConsolida);
// Moves to the selected list the first available pair of each portfolio code, walking both
// lists position by position as the dialog does; a code already selected at a position stops
// its walk. The selected list stays sorted.
void Marca_Carteras_Clasificadas(const QStringList& lCarteras, QStringList& lDisponibles, QStringList& lSeleccionados);
