#pragma once
// Fixture of the tests that touch the database: a fresh SQLite file built from
// db/schema.sql and db/commands.sql plus the rows the test adds, opened as the main
// connection with driver kind "LOCAL"; the connection and common modules, the scripted
// dialogs and the exit seam installed; the other start-up modules (geography, in-memory
// tables) created, every in-memory table empty; every run setting restored afterwards.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Paises.h"
#include "Dialogos_Prueba.h"

// Empties every in-memory table of the registry (Registro_Caches.h) and the run caches.
void Descarga_Todas_Las_Tablas();

// Builds a database file from the schema, the commands and extra statements.
bool Crea_Base_Prueba(const QString& archivo, const QStringList& sentencias_extra, QString* error = nullptr);
// Builds the demo database file: the schema, the commands and the demo scripts in name order.
bool Crea_Base_Demo(const QString& archivo, QString* error = nullptr);
// Builds a database file as the release before schema versions made it: its schema (version 1
// in content, no version recorded; tests/support/esquema_version_1.sql), the commands, the demo
// scripts when bDemo, and extra statements (to take it further back, or to add the rows that
// release wrote).
bool Crea_Base_Anterior(const QString& archivo, bool bDemo, const QStringList& sentencias_extra,
                        QString* error = nullptr);
// The command line that starts the program as the demo user on the database file base, with
// the settings file ini.
QStringList Argumentos_Demo(const QString& base, const QString& ini);

class TPruebaBaseDatos : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs statements on the main connection (test rows); fails the test on error.
  void Ejecuta(const QStringList& sentencias);
  void Ejecuta(const QString& sentencia) { Ejecuta(QStringList{sentencia}); }
  // The first column of the first row of a query, as text.
  QString Valor(const QString& consulta);

  QString Archivo_BD() const { return archivo_; }
  QString Carpeta() const { return dir_.path(); }
  // Builds the demo database in the test's folder and opens it as the main connection.
  void Abre_Base_Demo();

  std::unique_ptr<TDialogosPrueba> dialogos;
  std::unique_ptr<TSalidaPrueba> salida;

 private:
  QTemporaryDir dir_;
  QString archivo_;
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TdmPaises> paises_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
  std::unique_ptr<TDM_Leer_Valor_Cambio> valor_cambio_;
  std::unique_ptr<TDataModule_Comun> comun_;
};
