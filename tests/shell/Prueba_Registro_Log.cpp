/*
 * Drives the event log writer, which turns the global process data and the items in RegArrayLog
 * into one header row in KX_SYS_LOG and numbered detail rows in KX_SYS_LOG_DET. A test sets the
 * globals, fills the items from 1, calls Graba_Registro_Log and reads the rows back by Pid and
 * time, the pair that ties details to their header. The writer may move the global time forward to
 * keep that pair unique. Header and details stand or fall together, in the writer's own
 * transaction or in the caller's.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Archivo_Ini.h"
#include "Barra_Estado.h"
#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Info_Equipo.h"
#include "Registro_Log.h"
#include "Transaccion.h"

namespace {

// The item number takes part in the comparison, so a gap or a change of order in the numbering
// fails as well as a wrong text.
struct Linea {
  int item;
  QString campo;
  QString valor;
  bool operator==(const Linea&) const = default;
};
// GoogleTest finds this function by the namespace of Linea and uses it to show readable rows when
// a comparison fails.
void PrintTo(const Linea& l, std::ostream* os) {
  *os << l.item << " " << l.campo.toStdString() << "=" << l.valor.toStdString();
}

class PruebaRegistroLog : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // The array is global: items left by another test would be written as rows of this event.
    Limpia_RegArrayLog();
    // Fixed Pid and time, since Detalle and the expected texts name them literally.
    fPid_Log = 4242;
    dFecha_Hora_Log = TFecha::Desde(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)));
    sProceso_Log = "Cierre Tesoreria";
  }
  void TearDown() override {
    Limpia_RegArrayLog();
    TPruebaBaseDatos::TearDown();
  }
  // The entry copies the Pid and the time in force at the call, so those globals have to be set
  // first. The index and the item number are the same.
  static void Item(int i, const QString& campo, const QString& valor) {
    RegArrayLog[i] = {fPid_Log, dFecha_Hora_Log, i, campo, valor};
  }
  // Detail rows of the event at the stored time, by item.
  QList<Linea> Detalle(const QString& fecha_hora) {
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    q.prepare("SELECT Item, Campo, Valor FROM KX_SYS_LOG_DET WHERE Pid = 4242 AND Fecha_hora = ? ORDER BY Item");
    q.addBindValue(fecha_hora);
    EXPECT_TRUE(q.exec());
    QList<Linea> lineas;
    while (q.next()) lineas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return lineas;
  }
  // The stored text runs from year to milliseconds at fixed width, so sorting it as text is
  // sorting by time.
  QStringList Horas() {
    QSqlQuery q("SELECT Fecha_hora FROM KX_SYS_LOG ORDER BY Fecha_hora", dmBaseDatos->Conexion_BaseDatos());
    QStringList horas;
    while (q.next()) horas << q.value(0).toString();
    return horas;
  }
  int Filas(const QString& tabla) { return Valor("SELECT COUNT(*) FROM " + tabla).toInt(); }
};

TEST_F(PruebaRegistroLog, CabeceraConUsuarioYEstacion) {
  sLogin_sistema = "  JPEREZ ";
  sperfil_usuario = "SUP  ";
  // Blanks have to go before the cut to 50: cutting first would keep the two leading ones and
  // leave 48 letters. The same holds for the event and its limit of 100.
  sProceso_Log = "  " + QString(60, 'P') + " ";
  sEvento_Log = " " + QString(120, 'E');
  Item(1, "Cierre", "TESORE - VIGENTE");
  ASSERT_TRUE(Graba_Registro_Log(true));

  QString maquina, usuario, ip, mac;
  // These values depend on the computer that runs the test, so the expected ones are asked for
  // here instead of being written out.
  Lee_Info_Equipo(maquina, usuario, ip, mac);
  QSqlQuery q("SELECT * FROM KX_SYS_LOG", dmBaseDatos->Conexion_BaseDatos());
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value("Pid").toDouble(), 4242);
  EXPECT_EQ(q.value("Fecha_hora").toString(), "2024-03-15 10:30:05.000");
  EXPECT_EQ(q.value("Proceso").toString(), QString(50, 'P'));
  EXPECT_EQ(q.value("Usuario_ZEV").toString(), "JPEREZ");
  EXPECT_EQ(q.value("Perfil_ZEV").toString(), "SUP");
  EXPECT_EQ(q.value("Usuario_WIN").toString(), usuario);
  EXPECT_EQ(q.value("Nombre_MAQ").toString(), maquina);
  EXPECT_EQ(q.value("Direccion_IP").toString(), ip);
  EXPECT_EQ(q.value("MAC").toString(), mac);
  EXPECT_EQ(q.value("Tipo").toString(), "P");
  EXPECT_EQ(q.value("Evento").toString(), QString(100, 'E'));
  // One event gives one header row, however many details it has.
  EXPECT_FALSE(q.next());
  EXPECT_FALSE(usuario.isEmpty());
  EXPECT_FALSE(mac.isEmpty());
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

TEST_F(PruebaRegistroLog, LineasDelEvento) {
  const QString largo(3000, 'v');
  // The executable's date of 01/02/2024 08:05:58 (local time).
  const qint64 sello_front = QDateTime(QDate(2024, 2, 1), QTime(8, 5, 58)).toSecsSinceEpoch();
  // The log shows minutes only: the 58 seconds are dropped and do not round the time up to 08:06.
  const QString modulo = "/opt/zev/ZEV_Front.exe 01/02/2024 08:05";
  // The ten x after position 60 would show up in the stored name if the cut came too late.
  const QString campo70 = QString(60, 'c') + QString(10, 'x');
  struct Caso {
    const char* nombre;
    QList<std::pair<QString, QString>> items;  // from item 1
    bool existe_front;
    QList<Linea> lineas;
  };
  // The company row closes each event and takes the next free number. The module row comes before
  // it only if there is at least one item and the executable exists: two items put the company at
  // 4 with the executable and at 3 without. A blank field name ends the list, so the "Motivo"
  // after it is not written and the event counts as having no items.
  const QList<Caso> casos{
      {"dos items y el modulo",
       {{"Proceso", "TESORE - VIGENTE"}, {"Motivo", largo}},
       true,
       {{1, "Proceso", "TESORE - VIGENTE"},
        {2, "Motivo", largo},
        {3, "Modulo y Fecha Archivo", modulo},
        {4, "Empresa", "001"}}},
      {"sin ejecutable",
       {{"Proceso", "A"}, {"Motivo", "B"}},
       false,
       {{1, "Proceso", "A"}, {2, "Motivo", "B"}, {3, "Empresa", "001"}}},
      {"sin items: solo la empresa", {}, true, {{1, "Empresa", "001"}}},
      {"un campo en blanco cierra la lista", {{"   ", "A"}, {"Motivo", "B"}}, true, {{1, "Empresa", "001"}}},
      {"el campo se corta a 60", {{campo70, "A"}}, false, {{1, QString(60, 'c'), "A"}, {2, "Empresa", "001"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // All the cases use the same Pid and time. With the earlier rows still there the writer would
    // move the event to a later time, and Detalle would look under the wrong key.
    Ejecuta({"DELETE FROM KX_SYS_LOG", "DELETE FROM KX_SYS_LOG_DET"});
    Limpia_RegArrayLog();
    for (int i = 0; i < c.items.size(); ++i) Item(i + 1, c.items[i].first, c.items[i].second);
    sArchivo_Front = "/opt/zev/ZEV_Front.exe";
    // -1 marks an executable that was not found; 0 is already a valid date.
    iFecha_Archivo_Front = c.existe_front ? sello_front : -1;
    ASSERT_TRUE(Graba_Registro_Log(true));
    EXPECT_EQ(Detalle("2024-03-15 10:30:05.000"), c.lineas);
  }
}

// The date that the status bar reads from the executable is the one the log writes, at both
// ends of the range of the old packed stamps and beyond them.
TEST_F(PruebaRegistroLog, FechaDelEjecutableLeidaPorLaBarraDeEstado) {
  const QString dir_app = Carpeta() + "/app";
  ASSERT_TRUE(QDir().mkpath(dir_app));
  sArchivo_Ini = Carpeta() + "/SysZev.ini";
  // The DirApp entry of this ini file leads Lee_Archivo_Front to the folder, so both have to be in
  // place before it is called.
  ASSERT_TRUE(TArchivoIni(sArchivo_Ini).Escribe_Texto("General", "DirApp", dir_app));
  const QString front = dir_app + "/" + kArchivo_Front;
  QFile archivo(front);
  // An empty file is enough, as only its path and date are used.
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.close();
  const QDateTime fechas[] = {QDateTime(QDate(2025, 7, 14), QTime(16, 45, 31)),
                              QDateTime(QDate(1979, 12, 31), QTime(23, 59, 1)),
                              QDateTime(QDate(2110, 3, 2), QTime(0, 7))};
  for (const QDateTime& fecha : fechas) {
    SCOPED_TRACE(fecha.toString().toStdString());
    Ejecuta({"DELETE FROM KX_SYS_LOG", "DELETE FROM KX_SYS_LOG_DET"});
    ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
    // Qt changes the time of an open file only. Nothing is written to it, so closing it does not
    // bring the date back to the present.
    ASSERT_TRUE(archivo.setFileTime(fecha, QFileDevice::FileModificationTime));
    archivo.close();
    Lee_Archivo_Front();
    Item(1, "Proceso", "A");
    ASSERT_TRUE(Graba_Registro_Log(true));
    EXPECT_EQ(Detalle("2024-03-15 10:30:05.000"),
              (QList<Linea>{{1, "Proceso", "A"},
                            {2, "Modulo y Fecha Archivo", front + " " + fecha.toString("dd/MM/yyyy HH:mm")},
                            {3, "Empresa", "001"}}));
  }
  // A file dated before 1970 still reads as existing, at the earliest date the stamp holds.
  ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
  ASSERT_TRUE(archivo.setFileTime(QDateTime(QDate(1969, 7, 20), QTime(20, 17)), QFileDevice::FileModificationTime));
  archivo.close();
  Lee_Archivo_Front();
  // The seconds since 1970 would be negative here and could be confused with the -1 of a missing
  // file, so the stamp stops at 0.
  EXPECT_EQ(iFecha_Archivo_Front, 0);
}

TEST_F(PruebaRegistroLog, MilItems) {
  // The array is filled to its limit, so no blank item marks the end and the writer has to stop at
  // the maximum by itself.
  for (int i = 1; i <= iMaximo_Items_Log; ++i) Item(i, "Campo " + QString::number(i), QString::number(i));
  sArchivo_Front = "/opt/zev/ZEV_Front.exe";
  iFecha_Archivo_Front = 0;
  ASSERT_TRUE(Graba_Registro_Log(false));
  const QList<Linea> lineas = Detalle("2024-03-15 10:30:05.000");
  // 1000 items plus the module and the company. It is an ASSERT because the checks below index up
  // to 1001.
  ASSERT_EQ(lineas.size(), 1002);
  EXPECT_EQ(lineas[999], (Linea{1000, "Campo 1000", "1000"}));
  EXPECT_EQ(lineas[1000].campo, "Modulo y Fecha Archivo");
  EXPECT_EQ(lineas[1001], (Linea{1002, "Empresa", "001"}));
}

// A run writes events whose times its caller may give equal (a server clock of whole
// seconds) or even earlier: each keeps its own key and its own rows.
TEST_F(PruebaRegistroLog, EventosDelMismoSegundoNoSeMezclan) {
  const TFecha t = dFecha_Hora_Log;
  const TFecha antes = t.Suma_Dias(-1.0 / 86400);
  // The second event repeats the time of the first and the third asks for one second less; both
  // have to be stored after the event before them.
  const QList<TFecha> horas{t, t, antes};
  for (int n = 0; n < horas.size(); ++n) {
    dFecha_Hora_Log = horas[n];
    // The value is the number of the event, which shows below whose rows each time holds.
    Item(1, "Evento", QString::number(n + 1));
    ASSERT_TRUE(Graba_Registro_Log(true)) << n;
  }
  const QStringList escritas = Horas();
  ASSERT_EQ(escritas.size(), 3);
  EXPECT_EQ(escritas[0], "2024-03-15 10:30:05.000");
  EXPECT_LT(escritas[0], escritas[1]);
  EXPECT_LT(escritas[1], escritas[2]);
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(Detalle(escritas[n]), (QList<Linea>{{1, "Evento", QString::number(n + 1)}, {2, "Empresa", "001"}}));
  // The run's last event is the time written.
  EXPECT_EQ(dFecha_Hora_Log.Texto_Almacen(), escritas[2]);
  // Another run writes at the same instant under its own key.
  fPid_Log = 7;
  // The time goes back to t, which is taken under Pid 4242 but free under Pid 7, so it is stored
  // without being moved.
  dFecha_Hora_Log = t;
  ASSERT_TRUE(Graba_Registro_Log(true));
  EXPECT_EQ(Valor("SELECT Fecha_hora FROM KX_SYS_LOG WHERE Pid = 7"), "2024-03-15 10:30:05.000");
}

TEST_F(PruebaRegistroLog, DentroDeLaTransaccionDelLlamador) {
  Item(1, "Proceso", "A");
  {
    TTransaccion llamador;
    ASSERT_TRUE(Graba_Registro_Log(true));
    // The writer neither committed nor ended the caller's transaction.
    EXPECT_TRUE(dmBaseDatos->En_Transaccion());
    // The rollback succeeds only if the caller's transaction is still open, and it takes both the
    // header and the details with it.
    EXPECT_TRUE(llamador.Deshacer());
  }
  EXPECT_EQ(Filas("KX_SYS_LOG"), 0);
  EXPECT_EQ(Filas("KX_SYS_LOG_DET"), 0);
}

TEST_F(PruebaRegistroLog, ErrorDeBaseDeDatos) {
  struct Caso {
    const char* nombre;
    const char* accion;  // of the trigger on the "Empresa" row
    bool llamador;       // inside a caller's transaction
  };
  // In SQLite, ABORT undoes the failing statement and leaves the transaction open for whoever owns
  // it to roll back, while ROLLBACK ends the whole transaction at once. The writer and the caller
  // have to cope with both.
  const Caso casos[] = {
      {"transaccion propia", "ABORT", false},
      {"la base deshace la propia", "ROLLBACK", false},
      {"transaccion del llamador", "ABORT", true},
      {"la base deshace la del llamador", "ROLLBACK", true},
  };
  Item(1, "Proceso", "A");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dialogos->mensajes.clear();
    // The company row is the last one written, so the header and the first detail are already in
    // when the trigger fires. Empty tables afterwards prove that they were undone.
    Ejecuta(
        {"DROP TRIGGER IF EXISTS falla", QString("CREATE TRIGGER falla BEFORE INSERT ON KX_SYS_LOG_DET "
                                                 "WHEN NEW.Campo = 'Empresa' BEGIN SELECT RAISE(%1, 'rechazado'); END")
                                             .arg(c.accion)});
    // A failed event must not move the time forward, so that another try uses the same one.
    const TFecha previa = dFecha_Hora_Log;
    if (c.llamador) {
      // Inside the caller's transaction the error goes to the caller, who shows it after its
      // rollback.
      TTransaccion llamador;
      try {
        Graba_Registro_Log(true);
        ADD_FAILURE() << "no error raised";
      } catch (const EErrorBaseDatos& e) {
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
        llamador.Deshacer();
        Muestra_Error_SQL(e);
      }
    } else {
      // With its own transaction the writer does not raise the error: it rolls back, shows the
      // message and returns false.
      EXPECT_FALSE(Graba_Registro_Log(true));
    }
    EXPECT_FALSE(dmBaseDatos->En_Transaccion());
    EXPECT_EQ(Filas("KX_SYS_LOG"), 0);
    EXPECT_EQ(Filas("KX_SYS_LOG_DET"), 0);
    EXPECT_EQ(dFecha_Hora_Log, previa);
    // Exactly one message on either path: the error is shown by the writer or by the caller, not
    // by both.
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
    EXPECT_TRUE(dialogos->Ultimo().texto.contains("rechazado")) << dialogos->Ultimo().texto.toStdString();
  }
  // Once the fault is gone the same event is written.
  Ejecuta("DROP TRIGGER falla");
  EXPECT_TRUE(Graba_Registro_Log(true));
  // The item "Proceso" and the company row.
  EXPECT_EQ(Filas("KX_SYS_LOG_DET"), 2);
}

}  // namespace
