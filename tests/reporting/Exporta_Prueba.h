#pragma once
// Fixture of the export tests: the company "EMP" with its header lines, the spreadsheet and
// temporary folders inside the test folder, the file openings recorded instead of made, and a
// small sample dataset (a text column with an accent, a Folio column, an amount, a date and a
// hidden column) as a memory table and as a query.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Identidad_Direccion.h"
#include "Tabla_Memoria.h"

struct TApertura {
  QString archivo;
  bool hoja_calculo;
};

class TPruebaExporta : public TPruebaBaseDatos {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The sample's column list (kinds, labels, the hidden column).
  static std::vector<TDefCampo> Columnas_Muestra();
  void Llena_Muestra(TTablaMemoria& tabla) const;
  void Abre_Muestra(TQuery& consulta) const;
  // A memory table of n rows of one number column.
  static void Llena_Filas(TTablaMemoria& tabla, int n);

  void Escribe_Ini(const QString& texto);
  QString Lee_Ini() const;
  static QByteArray Lee(const QString& archivo);
  // Names of the files in a folder (hidden ones included).
  static QStringList Archivos(const QString& carpeta);
  // A workbook's first sheet read back by openpyxl (lee_libro.py).
  static QJsonObject Lee_Libro(const QString& archivo);

  QString dir_excel;
  QString dir_temporal;
  std::vector<TApertura> aperturas;

 private:
  std::unique_ptr<TdmIdentidad_Direccion> direcciones_;
  QByteArray tmpdir_previo_;
};
