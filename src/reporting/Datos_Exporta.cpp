/*
 * Gives the writers one view of the rows to export: the kind of a column, the columns that go out
 * and the text a cell shows. The column definitions of a query are worked out once, in the
 * constructor, by pairing the fields of the result with the caller's list by name; cell reads then
 * go to the query by the same positions. The query is held by reference, so it must outlive the
 * object and keep its fields meanwhile.
 */
#include "Datos_Exporta.h"

#include <cmath>

#include "Consulta.h"
#include "Valores.h"

// The upper bound is exclusive so that a time of day on the last date still passes: 2958465.75 is
// valid, 2958466 is not.
bool Fecha_Valida(TFecha fecha) {
  // From year 100 to 9999, as the spreadsheet and the date texts know them.
  return std::isfinite(fecha.Dias()) && fecha.Dias() >= -657434 && fecha.Dias() < 2958466;
}

TClaseCampo TDatos_Exporta::Clase(int campo) const {
  switch (Campo(campo).Tipo) {
    case TTipoCampo::Entero:
    case TTipoCampo::Flotante: return TClaseCampo::Numero;
    case TTipoCampo::Fecha: return TClaseCampo::Fecha;
    default: return TClaseCampo::Texto;
  }
}

std::vector<int> TDatos_Exporta::Campos_Escritos(bool bTodos) const {
  std::vector<int> campos;
  for (int i = 0; i < Campos(); ++i) {
    if (bTodos || Campo(i).Visible) campos.push_back(i);
  }
  return campos;
}

QString TDatos_Exporta::Texto(const TDefCampo& def, const QVariant& valor) {
  if (valor.isNull() || !valor.isValid()) return {};
  switch (def.Tipo) {
    case TTipoCampo::Entero: {
      const auto t = valor.typeId();
      if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong)
        return QString::number(Valor_Entero(valor));
      // A number beyond the integers in its general form; one that is not finite as nothing.
      const double numero = Valor_Numero(valor);
      if (!std::isfinite(numero)) return {};
      // The limit lies just under the 64-bit maximum of about 9.223e18, so the integer conversion
      // cannot overflow; 1e19 goes out as "1e+19".
      if (std::fabs(numero) < 9.2e18) return QString::number(Valor_Entero(valor));
      return QString::number(numero, 'g', 15);
    }
    case TTipoCampo::Flotante: {
      const double numero = Valor_Numero(valor);
      return std::isfinite(numero) ? QString::number(numero, 'g', 15) : QString();
    }
    case TTipoCampo::Fecha: {
      const TFecha fecha = Valor_Fecha(valor);
      return Fecha_Valida(fecha) ? fecha.Texto() : QString();
    }
    case TTipoCampo::Booleano: return Valor_Booleano(valor) ? QStringLiteral("True") : QStringLiteral("False");
    case TTipoCampo::Texto: break;
  }
  return Valor_Texto(valor);
}

TDatos_Consulta::TDatos_Consulta(const TQuery& consulta, const std::vector<TDefCampo>& columnas) : consulta_(consulta) {
  for (int i = 0; i < consulta.FieldCount(); ++i) {
    const QString& nombre = consulta.FieldName(i);
    TDefCampo def;
    def.Nombre = nombre;
    for (const TDefCampo& c : columnas) {
      if (c.Nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
        def = c;
        // The first match wins, and the query's own spelling of the name replaces that of the
        // list.
        def.Nombre = nombre;
        break;
      }
    }
    campos_.push_back(def);
  }
}

int TDatos_Consulta::Filas() const { return consulta_.RecordCount(); }

QVariant TDatos_Consulta::Valor(int fila, int campo) const { return consulta_.Valor(fila, campo); }
