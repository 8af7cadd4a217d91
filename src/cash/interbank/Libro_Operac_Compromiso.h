#pragma once
// "Libro de Operaciones de Compromisos": every cash flow of the commitments of a date range
// beside its commitment, on its origin or destination side, written to a spreadsheet; a flow's paid
// MC with the currency it is in (moneda_mc_pagado) beside it.
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Tabla_Memoria.h"

class TQuery;

// "Opciones": every flow, the unpaid ones, the paid ones.
enum class TOpcion_Libro_Compromiso { Todos = 0, No_Pagados = 1, Pagados = 2 };

struct TFiltros_Libro_Compromiso {
  TFecha dDesde;
  TFecha dHasta;
  bool bCarteras = false;  // the consolidated selection of the run
  QString sCartera;        // otherwise a portfolio typed (empty: any)
  bool bBancos = false;    // the banks chosen under "LIBOPECOMP"
  QString sBanco;          // otherwise a bank typed (empty: any)
  TOpcion_Libro_Compromiso Opcion = TOpcion_Libro_Compromiso::Todos;
};

extern const QString kCaption_Libro_Compromiso;  // "Libro de Operaciones de Compromisos"

// The rows of the book, in its order, of the user's company.
void Abre_Libro_Compromiso(TQuery& q, const TFiltros_Libro_Compromiso& f);
std::vector<TDefCampo> Columnas_Libro_Compromiso();
// "&Informe": the two date texts read (each refused with its box), the rows exported under the
// book's title. True when the export ran.
bool Informe_Libro_Compromiso(const QString& sDesde, const QString& sHasta, TFiltros_Libro_Compromiso f);
// The bank list: the distinct origin banks, within the two dates when both are dates.
void Lee_Bancos_Compromiso(TTablaMemoria& lista, const QString& sDesde, const QString& sHasta);
// The bank selection "Seleccion_Datos" of kind "LIBOPECOMP" over the same banks.
void Selecciona_Bancos_Compromiso(const QString& sDesde, const QString& sHasta);
