#pragma once
// Process-parameter selection: the values of a column a run is restricted to, kept as rows of
// KX_SYS_PARAM_PROCESO (Proceso = run key, Parametro = the kind, Valor = one value per row).
#include <QString>
#include <QStringList>
#include <functional>

#include "Dialogos.h"

class TQuery;

// The dialog "Selección de Parámetros": the values offered and chosen; after an accepted OK
// lSeleccionados holds the chosen ones in list order.
struct TPedido_Seleccion_Datos final : TPedido_Formulario {
  static constexpr const char* kTipo = "Seleccion_Datos";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sCaption;
  QString sTipo_Proceso;
  QStringList lDisponibles;
  QStringList lSeleccionados;
};

// Shows the selection of the column's distinct values for the kind. Table, column and the
// extra condition come from the calling code, never from the user. On OK the run's rows of
// the kind are replaced by the selection. Errors of the reads reach the caller.
// Values the condition names as parameters are bound by Liga_Condicion.
void Seleccion_Datos(const QString& sTabla, const QString& sCampo, const QString& sCondicion,
                     const QString& sTipo_Proceso, const std::function<void(TQuery&)>& Liga_Condicion = {});
// The run's values of the kind, in stored order.
QStringList Valores_Seleccionados(const QString& sTipo_Proceso);
// Replaces the run's rows of the kind by the values, in one transaction. A database error rolls
// back, is shown in the database-error box and answers false.
bool Graba_Seleccion_Datos(const QString& sTipo_Proceso, const QStringList& lValores);
