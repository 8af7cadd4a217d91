// The XRT interface without windows: generation of the files and their rows, annulment of the
// transfers, load of the returned files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "Carga_XRT.h"
#include "Carpeta_Llena.h"
#include "Carpeta_XRT.h"
#include "Comparaciones_Folio.h"
#include "Comparativo_XRT.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Fallas_Base_Prueba.h"
#include "Generacion_XRT.h"
#include "Linea_XRT.h"
#include "Transaccion.h"

namespace {

const QString kD4 = QStringLiteral("2024-03-04 00:00:00.000");
const QString kD5 = QStringLiteral("2024-03-05 00:00:00.000");

QByteArray Lee(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Esperado(const char* nombre) {
  return Lee(QStringLiteral(TESORERIA_DIR_DATOS_CASH "/") + QLatin1String(nombre));
}

}  // namespace

// A purchase with its maturity (interest and capital), a repo maturity mapped by classification,
// the annulment of a purchase sent before, a flow of no operation, an account with dashes and an
// instrument without mapping.
class PruebaXRT : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    salida_dir = Carpeta() + QStringLiteral("/xrt");
    QDir().mkpath(salida_dir);
    Ejecuta({
        "INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES "
        "('TIPFLU', 'F01', 'Compra renta fija XRT'), ('TIPFLU', 'F02', 'Interes vencimiento'),"
        "('TIPFLU', 'F03', 'Capital vencimiento renta fija'), ('TIPFLU', 'F04', 'Anulacion compra'),"
        "('TIPFLU', 'F05', 'Interes pacto'), ('TIPFLU', 'F06', 'Capital pacto')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('CP', 'COMPRA'), ('PC', 'PACTO')",
        "INSERT INTO KX_SYS_EQUIVALEN (Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Fecha_Desde, Codigo_Equiv) "
        "VALUES ('XRT', 'TRANSAC', 'CP', '2000-01-01 00:00:00.000', 'CP'),"
        "('XRT', 'TRANSAC', 'VCTO', '2000-01-01 00:00:00.000', 'VC'),"
        "('XRT', 'TRANSAC', 'PC', '2000-01-01 00:00:00.000', 'PC'),"
        "('XRT', 'COMPONENTE', 'INTERES', '2000-01-01 00:00:00.000', 'I'),"
        "('XRT', 'COMPONENTE', 'CAPITAL', '2000-01-01 00:00:00.000', 'K')",
        "INSERT INTO KX_SYS_CLASIF_OBJ (OBJETO, CODIGO_CLASIF, ELEMENTO, NODO) VALUES ('INSTRUM', 'TIPINS', 'PDBC', 5),"
        "('INSTRUM', 'OTRA', 'PDBC', 9)",
        "INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Componente, Tipo_Clasificacion, "
        "Clasificacion_Instrum, Instrumento, Codigo_Flujo, Tipo_Flujo, Codigo_Presup) VALUES "
        "('CP', 'INICIO', NULL, NULL, NULL, 'BCU', 'F01', 'Compra', 'P100'),"
        "('CP', 'VCTO', 'INTERES', NULL, NULL, 'BCU', 'F02', 'Interes', 'P200'),"
        "('CP', 'VCTO', 'CAPITAL', NULL, NULL, 'BCU', 'F03', 'Capital', 'P200'),"
        "('CP', 'ANULACION', NULL, NULL, NULL, 'BCU', 'F04', 'Anulacion', 'P100'),"
        "('PC', 'VCTO', 'INTERES', 'TIPINS', 5, NULL, 'F05', 'Interes pacto', 'P300'),"
        "('PC', 'VCTO', 'CAPITAL', 'TIPINS', 5, NULL, 'F06', 'Capital pacto', 'P300'),"
        // Another type's node 9 and a flow code outside TIPFLU are never found.
        "('PC', 'VCTO', NULL, 'OTRA', 9, NULL, 'F05', 'Otra', 'P999'),"
        "('PC', 'VCTO', NULL, 'TIPINS', 5, NULL, 'NOESTA', 'Sin codigo', 'P999')",
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, "
        "Valor_Invertido_MC, Moneda_Operacion, Valor_Pactado_MC, BANCO_ORIGEN, BANCO_DESTINO, CTA_BANCO_ORIGEN, "
        "CTA_BANCO_DESTINO) VALUES "
        "('001', 'CP', 10, 'CUI', '" +
            kD4 +
            "', 'PEÑALOLÉN', 1000000.5, 'CLP', 0, 'BCI', 'BCH', '99', '0012345678'),"
            "('001', 'PC', 11, 'CUI', '2024-03-01 00:00:00.000', 'CORREDOR', 500000, 'CLP', 505000.4, 'BCH', 'BCI', "
            "'12345678', '777'),"
            "('001', 'CP', 12, 'CUI', '2024-02-28 00:00:00.000', 'PEÑALOLÉN', 2000000, 'CLP', 0, 'BCI', 'BCH', '99', "
            "'0012345678'),"
            "('001', 'CP', 13, 'CUI', '" +
            kD4 +
            "', 'OTRO', 100, 'CLP', 0, 'BCI', 'BCH', '99', '00-123-45678-01'),"
            "('001', 'CP', 14, 'CUI', '" +
            kD4 + "', 'OTRO', 100, 'CLP', 0, 'BCI', 'BCH', '99', '555')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Instrumento, Moneda_Instrum, Tipo_Instrum, Fecha_Vencimiento) VALUES "
        "('001', 'CP', 10, 1, 'CUI', 'BCU0500911', 'BCU', 'CLP', 'S', '2029-11-01 00:00:00.000'),"
        "('001', 'PC', 11, 1, 'CUI', 'PDBC150324', 'PDBC', 'CLP', 'P', '2024-03-15 00:00:00.000'),"
        "('001', 'CP', 12, 1, 'CUI', 'BCU0500911', 'BCU', 'CLP', 'S', '2029-11-01 00:00:00.000'),"
        "('001', 'CP', 13, 1, 'CUI', 'BCU0500911', 'BCU', 'CLP', 'S', '2029-11-01 00:00:00.000'),"
        "('001', 'CP', 14, 1, 'CUI', 'LH0001', 'LH', 'CLP', 'S', '2029-11-01 00:00:00.000')",
        Flujo("CP", "10", "CP", 10, 0, kD4, "E", 0, 0, 1000000.5),
        Flujo("CP", "13", "CP", 13, 0, kD4, "E", 0, 0, 100),
        Flujo("CP", "14", "CP", 14, 0, kD4, "E", 0, 0, 100),
        Flujo("MOVTES", "77", "", 0, 0, kD4, "I", 0, 0, 300),
        Flujo("VCTO", "501", "CP", 10, 1, kD5, "I", 12500.4, 50000, 62500.4),
        Flujo("VCTO", "502", "PC", 11, 1, kD5, "I", 1, 2, 3),
        // A flow the day after the range.
        Flujo("CP", "10", "CP", 10, 0, "2024-03-06 00:00:00.000", "E", 0, 0, 7),
        // CP 12 went on 28/02 and was annulled at 10:00 on 05/03.
        "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, fecha_operacion, "
        "fecha_Valor, Importe, Signo, Numero_Operacion, TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, "
        "TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, COMPONENTE, VERSION) VALUES ('001', 'ZEV', "
        "'2024-02-28 00:00:00.000', 'F01', '12345678', 'P100', '2024-02-28 00:00:00.000', '2024-02-28 "
        "00:00:00.000', -2000000, '-', 'CP12', 'CP', '12', 'CP', '12', '', 1)",
        kCtaCte_CP12,
        "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio, Fecha_hora) VALUES ('001', 'CP', '12', "
        "'I', '2024-03-05 10:00:00.000')",
    });
  }

  // The current-account movement of CP 12's transfer.
  static constexpr const char* kCtaCte_CP12 =
      "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, FECHA_MOVIMIENTO, MONTO_MOVIMIENTO, "
      "ORIGEN_MOVIMIENTO, TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, COMPONENTE) "
      "VALUES ('001', 'BCH', '0012345678', '2024-02-28 00:00:00.000', -2000000, 'OMD - ZEV', 'CP', '12', 'CP', 12, "
      "'')";

  static QString Flujo(const char* tran, const char* folio, const char* tran_omd, int folio_omd, int cupon,
                       const QString& fecha, const char* tipo, double interes, double amort, double monto) {
    return QString(
               "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, "
               "NRO_CUPON, Fecha_Mov, Fecha_Pago, TIPO_MOVIMIENTO, INTERESES_UM, AMORTIZACION_UM, MONTO_MC_MOVIMIENTO, "
               "MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, CARTERA) VALUES ('001', '%1', '%2', '%3', %4, "
               "%5, "
               "'%6', '%6', '%7', %8, %9, %10, 0, 0, 0, 'CUI')")
        .arg(tran, folio, tran_omd)
        .arg(folio_omd)
        .arg(cupon)
        .arg(fecha, tipo)
        .arg(interes, 0, 'f', 4)
        .arg(amort, 0, 'f', 4)
        .arg(monto, 0, 'f', 4);
  }

  TParametros_XRT Parametros(int desde = 4, int hasta = 5) const {
    return {TFecha::Desde(2024, 3, desde), TFecha::Desde(2024, 3, hasta), QStringLiteral("TIPINS"), salida_dir};
  }
  QStringList Archivos() const { return QDir(salida_dir).entryList(QDir::Files, QDir::Name); }
  // Hidden ones too (the checked writer's temporaries).
  QStringList Todos_Los_Archivos() const {
    return QDir(salida_dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }
  int Filas(const QString& tabla, const QString& condicion = QStringLiteral("1 = 1")) {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + condicion).toInt();
  }
  QStringList Errores(TTablaMemoria& t) {
    QStringList r;
    for (int i = 0; i < t.RecordCount(); ++i)
      r << t.Valor(i, t.Indice_Campo(QStringLiteral("Modulo_Error"))).toString();
    return r;
  }

  QString salida_dir;
};

TEST_F(PruebaXRT, Genera_Los_Archivos_Esperados_Byte_A_Byte) {
  {
    QFile ini(sArchivo_Ini);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\r\nTEST=1\r\n[XRT]\r\nCarpeta=C:\\antigua\r\n");
  }
  TGeneracion_XRT g;
  QList<TFecha> fechas;
  g.Muestra_Fecha_Hasta = [&fechas](TFecha d) { fechas << d; };
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Generación de archivo(s) terminada"));
  EXPECT_EQ(fechas, (QList<TFecha>{TFecha::Desde(2024, 3, 4), TFecha::Desde(2024, 3, 5)}));
  ASSERT_EQ(Archivos(), (QStringList{"XRT0403001.TXT", "XRT0503001.TXT"}));
  EXPECT_EQ(Lee(salida_dir + "/XRT0403001.TXT"), Esperado("XRT0403001.TXT"));
  EXPECT_EQ(Lee(salida_dir + "/XRT0503001.TXT"), Esperado("XRT0503001.TXT"));

  EXPECT_EQ(Errores(g.Errores), (QStringList{"Lectura Folio: 13 : Cta.Cte. debe ser numerica BCH: 00-123-45678-01",
                                             "Lectura Folio: 14 : No existe código flujo para : CP - INICIO - LH",
                                             "Lectura Folio: 77 : Cta.Cte. debe ser numerica : "}));
  // Each line has its "ZEV" row; the annulment's goes beside the transfer's row it reverses
  // and brings the operation's sum to zero.
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV'"), 7);
  EXPECT_EQ(Valor("SELECT Importe || '|' || Fecha || '|' || VERSION || '|' || fecha_operacion FROM KX_XRT_MOVIMIENTOS "
                  "WHERE Numero_Operacion = 'CP12' AND Fecha = '" +
                  kD5 + "'"),
            QStringLiteral("2000000.0|2024-03-05 00:00:00.000|1|2024-02-28 00:00:00.000"));
  EXPECT_EQ(Valor("SELECT SUM(Importe) FROM KX_XRT_MOVIMIENTOS WHERE Numero_Operacion = 'CP12'").toDouble(), 0);
  EXPECT_EQ(Valor("SELECT Importe || '|' || Signo || '|' || Cuenta || '|' || TRANSACCION_TES_ZEV || '|' || "
                  "FOLIO_INTERNO_TES_ZEV || '|' || TRANSACCION_OMD_ZEV || '|' || FOLIO_INTERNO_OMD_ZEV || '|' || "
                  "COMPONENTE || '|' || AMY || '|' || NRO_CUPON_VCTO_ZEV FROM KX_XRT_MOVIMIENTOS WHERE "
                  "Numero_Operacion = 'VC501I'"),
            QStringLiteral("12500.4|+|12345678|VCTO|501|CP|10|INTERES|2029|1"));
  // Current-account movements: one per line but the annulment's, and the annulled one removed.
  EXPECT_EQ(Filas("KX_TES_CTACTE", "ORIGEN_MOVIMIENTO = 'OMD - ZEV'"), 5);
  EXPECT_EQ(Filas("KX_TES_CTACTE", "TRANSACCION_TES = 'CP' AND FOLIO_INTERNO_TES = '12'"), 0);
  EXPECT_EQ(Valor("SELECT IDENTIDAD_CTA || '|' || NRO_CUENTA || '|' || MONTO_MOVIMIENTO || '|' || Version FROM "
                  "KX_TES_CTACTE WHERE FOLIO_INTERNO_TES = '10'"),
            QStringLiteral("BCH|0012345678|-1000000.5|1"));
  EXPECT_EQ(Valor("SELECT IDENTIDAD_CTA || '|' || MONTO_MOVIMIENTO FROM KX_TES_CTACTE WHERE FOLIO_INTERNO_TES = "
                  "'502' AND COMPONENTE = 'INTERES'"),
            QStringLiteral("BCH|5000.4"));
  // The settings of the run are kept.
  TArchivoIni ini(sArchivo_Ini);
  EXPECT_EQ(ini.Lee_Texto("XRT", "Carpeta"), salida_dir);
  EXPECT_EQ(ini.Lee_Texto("XRT", "Clasificacion"), QStringLiteral("TIPINS"));
  EXPECT_EQ(ini.Lee_Texto("General", "TEST"), QStringLiteral("1"));  // the other sections stay
}

// A settings file that cannot be written: one warning says the folder and the classification
// were not kept, and the files are generated.
TEST_F(PruebaXRT, Carpeta_Y_Clasificacion_Que_No_Se_Guardan_Se_Dicen_Una_Vez) {
  const QString no_carpeta = Carpeta() + "/es-un-archivo";
  {
    QFile f(no_carpeta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  sArchivo_Ini = no_carpeta + "/SysZev.ini";
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  const QStringList textos = dialogos->Textos();
  ASSERT_FALSE(textos.isEmpty());
  EXPECT_TRUE(textos[0].startsWith("La carpeta y la clasificación no quedaron guardadas para la próxima vez.\n"))
      << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("SysZev.ini")) << textos[0].toStdString();
  EXPECT_EQ(textos.filter("no quedaron guardadas").size(), 1) << textos.join(" / ").toStdString();
  EXPECT_EQ(textos.last(), QStringLiteral("Generación de archivo(s) terminada"));
  EXPECT_EQ(Archivos(), (QStringList{"XRT0403001.TXT", "XRT0503001.TXT"}));
}

TEST_F(PruebaXRT, Una_Segunda_Generacion_No_Escribe_Archivos) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  const QByteArray primero = Lee(salida_dir + "/XRT0503001.TXT");
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("No se encontraron nuevos registros"));
  EXPECT_EQ(Archivos(), (QStringList{"XRT0403001.TXT", "XRT0503001.TXT"}));
  EXPECT_EQ(Lee(salida_dir + "/XRT0503001.TXT"), primero);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV'"), 7);
}

// A run's statements are its own: the same generator, once another database is opened, writes
// that one's rows (a copy taken before the first run gets the same rows and file) and nothing more
// into the first.
TEST_F(PruebaXRT, El_Mismo_Generador_Escribe_En_La_Base_Abierta_Despues) {
  const QString sOtra = Carpeta() + QStringLiteral("/otra.db");
  Ejecuta("VACUUM INTO '" + sOtra + "'");
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros(4, 4)), TResultado_XRT::Terminado);
  const int iZev = Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV'");
  const int iCtaCte = Filas("KX_TES_CTACTE");
  ASSERT_GT(iZev, 0);
  QString error;
  ASSERT_TRUE(dmBaseDatos->Abre_Local(sOtra, &error)) << error.toStdString();
  TParametros_XRT p = Parametros(4, 4);
  p.sCarpeta = Carpeta() + QStringLiteral("/salida_otra");
  ASSERT_TRUE(QDir().mkpath(p.sCarpeta));
  ASSERT_EQ(g.Genera(p), TResultado_XRT::Terminado) << dialogos->Textos().join("\n").toStdString();
  EXPECT_EQ(Lee(p.sCarpeta + "/XRT0403001.TXT"), Lee(salida_dir + "/XRT0403001.TXT"));
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV'"), iZev);
  EXPECT_EQ(Filas("KX_TES_CTACTE"), iCtaCte);
  ASSERT_TRUE(dmBaseDatos->Abre_Local(Archivo_BD(), &error)) << error.toStdString();
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV'"), iZev);
  EXPECT_EQ(Filas("KX_TES_CTACTE"), iCtaCte);
}

// A movement's mappings whose numbers were sent before, or that share a number with an earlier
// mapping of the movement, write no line and no row; the others are sent.
TEST_F(PruebaXRT, Solo_Se_Envian_Los_Numeros_De_Un_Movimiento_Que_No_Estan_Enviados) {
  // A second mapping of the purchase without component: the same number as the first.
  Ejecuta(
      QStringLiteral("INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Instrumento, Codigo_Flujo, Tipo_Flujo, "
                     "Codigo_Presup) VALUES ('CP', 'INICIO', 'BCU', 'F02', 'Otra', 'P100')"));
  // The maturity's interest went before; its capital did not.
  Ejecuta(QStringLiteral(
      "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Importe, Signo, Numero_Operacion, "
      "TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, COMPONENTE, VERSION) "
      "VALUES ('001', 'ZEV', '2024-03-01 00:00:00.000', 'F02', 12500.4, '+', 'VC501I', 'VCTO', '501', 'CP', '10', "
      "'INTERES', 1)"));
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  const struct {
    const char* numero;
    int filas_zev;
    const char* cod_flujo;  // of its rows, in date order
  } casos[] = {{"CP10", 1, "F01"}, {"VC501I", 1, "F02"}, {"VC501K", 1, "F03"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    const QString donde = QStringLiteral("origen = 'ZEV' AND Numero_Operacion = '") + c.numero + QStringLiteral("'");
    EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", donde), c.filas_zev);
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(Cod_Flujo) FROM (SELECT Cod_Flujo FROM KX_XRT_MOVIMIENTOS "
                                   "WHERE ") +
                    donde + QStringLiteral(" ORDER BY Fecha)")),
              QLatin1String(c.cod_flujo));
  }
  // One current-account movement each for the purchase and the capital; none for the interest.
  EXPECT_EQ(Filas("KX_TES_CTACTE", "TRANSACCION_TES = 'CP' AND FOLIO_INTERNO_TES = '10'"), 1);
  EXPECT_EQ(Filas("KX_TES_CTACTE",
                  "TRANSACCION_TES = 'VCTO' AND FOLIO_INTERNO_TES = '501' AND COMPONENTE = "
                  "'CAPITAL'"),
            1);
  EXPECT_EQ(Filas("KX_TES_CTACTE",
                  "TRANSACCION_TES = 'VCTO' AND FOLIO_INTERNO_TES = '501' AND COMPONENTE = "
                  "'INTERES'"),
            0);
  // The files: one line for the purchase, the maturity's capital and not its interest.
  const QByteArray d4 = Lee(salida_dir + "/XRT0403001.TXT"), d5 = Lee(salida_dir + "/XRT0503001.TXT");
  EXPECT_EQ(d4.count("CP10"), 1);
  EXPECT_EQ(d5.count("VC501K"), 1);
  EXPECT_EQ(d5.count("VC501I"), 0);
}

// The mappings are read once a run: a mapping added between two runs of the same screen is used.
TEST_F(PruebaXRT, Una_Nueva_Generacion_Lee_Los_Codigos_De_Flujo_De_Nuevo) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros(4, 4)), TResultado_XRT::Terminado);
  ASSERT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV' AND FOLIO_INTERNO_TES_ZEV = '14'"), 0);
  Ejecuta(
      QStringLiteral("INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Instrumento, Codigo_Flujo, "
                     "Tipo_Flujo, Codigo_Presup) VALUES ('CP', 'INICIO', 'LH', 'F01', 'Compra', 'P100')"));
  ASSERT_EQ(g.Genera(Parametros(4, 4)), TResultado_XRT::Terminado);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV' AND FOLIO_INTERNO_TES_ZEV = '14'"), 1);
}

TEST_F(PruebaXRT, Un_Rango_Sin_Movimientos_No_Crea_Archivo) {
  TGeneracion_XRT g;
  TParametros_XRT p = Parametros();
  p.dDesde = p.dHasta = TFecha::Desde(2024, 4, 1);
  ASSERT_EQ(g.Genera(p), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("No se encontraron registros"));
  EXPECT_TRUE(Archivos().isEmpty());
}

TEST_F(PruebaXRT, Un_Archivo_Existente_Nunca_Se_Reemplaza) {
  {
    QFile f(salida_dir + "/XRT0403001.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("de hace un año\r\n");
  }
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros(4, 4)), TResultado_XRT::Terminado);
  EXPECT_EQ(Lee(salida_dir + "/XRT0403001.TXT"), QByteArray("de hace un año\r\n"));
  EXPECT_EQ(Lee(salida_dir + "/XRT0403002.TXT"), Esperado("XRT0403001.TXT"));
  EXPECT_EQ(Valor("SELECT VERSION FROM KX_XRT_MOVIMIENTOS WHERE Numero_Operacion = 'CP10'"), QStringLiteral("2"));
}

TEST_F(PruebaXRT, Una_Falla_En_La_Segunda_Fecha_Deja_Solo_La_Primera) {
  Ejecuta(
      "CREATE TRIGGER falla_xrt BEFORE INSERT ON KX_XRT_MOVIMIENTOS WHEN NEW.Fecha >= '2024-03-05' "
      "BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END");
  TGeneracion_XRT g;
  EXPECT_EQ(g.Genera(Parametros()), TResultado_XRT::Interrumpido);
  EXPECT_EQ(Archivos(), (QStringList{"XRT0403001.TXT"}));
  EXPECT_EQ(Lee(salida_dir + "/XRT0403001.TXT"), Esperado("XRT0403001.TXT"));
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD4 + "'"), 1);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD5 + "'"), 0);
  EXPECT_EQ(Filas("KX_TES_CTACTE", "FECHA_MOVIMIENTO = '" + kD5 + "'"), 0);
  // The transfer the annulment would have replaced is still there.
  EXPECT_EQ(Filas("KX_TES_CTACTE", "FOLIO_INTERNO_TES = '12'"), 1);
  EXPECT_TRUE(dialogos->Ultimo().texto.contains(QStringLiteral("falla de prueba")));
}

// A folder on a full disk: no file, nothing recorded as sent, and the box says why. With room
// again, the same run writes every file.
TEST_F(PruebaXRT, En_Una_Carpeta_Llena_Nada_Queda_Como_Enviado) {
  TCarpeta_Llena lleno(Carpeta() + QStringLiteral("/llena"));
  QString motivo;
  if (!lleno.Monta(&motivo)) GTEST_SKIP() << motivo.toStdString();
  lleno.Llena();
  TParametros_XRT p = Parametros();
  p.sCarpeta = lleno.Ruta();
  TGeneracion_XRT g;
  EXPECT_EQ(g.Genera(p), TResultado_XRT::Interrumpido);
  EXPECT_EQ(dialogos->Textos().last(), "No se pudo escribir el archivo " + lleno.Ruta() +
                                           "/XRT0403001.TXT: " + QString::fromLocal8Bit(std::strerror(ENOSPC)));
  EXPECT_EQ(QDir(lleno.Ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"relleno"});
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV'"), 1);
  EXPECT_EQ(Filas("KX_TES_CTACTE"), 1);
  EXPECT_TRUE(g.Archivos().isEmpty());

  lleno.Vacia();
  ASSERT_EQ(g.Genera(p), TResultado_XRT::Terminado);
  EXPECT_EQ(Lee(lleno.Ruta() + "/XRT0403001.TXT"), Esperado("XRT0403001.TXT"));
  EXPECT_EQ(Lee(lleno.Ruta() + "/XRT0503001.TXT"), Esperado("XRT0503001.TXT"));
}

// A run stopped (as by a kill) with the first date's file whole on disk, before or after the
// commit of its rows, and the checked writer's temporaries of pending names that a kill left.
// Before the next command another database on the same folder (a copy made before the run, with
// its own identity) generates a date of its own: it leaves the pending file and the temporaries
// alone and names the pending file in its box. The next command on the first database, a
// generation over the same dates or over another date or an annulment, leaves the committed file
// under its own name and says so in its box, removes the uncommitted one, and leaves no
// temporary: the date's lines reach the folder once.
TEST_F(PruebaXRT, Una_Generacion_Cortada_Antes_O_Despues_De_Confirmar_No_Envia_Dos_Veces) {
  struct TCorte {};
  enum class TSiguiente { Mismas_Fechas, Otra_Fecha, Anulacion };
  const QString sPuesto =
      QStringLiteral("Archivo(s) de una ejecución anterior dejado(s) en la carpeta: XRT0403001.TXT");
  const QString sAjenos = QStringLiteral("Archivo(s) pendiente(s) de otra base de datos");
  const QString sOtra = Carpeta() + QStringLiteral("/otra.db");
  for (const bool bConfirmada : {false, true})
    for (const TSiguiente siguiente : {TSiguiente::Mismas_Fechas, TSiguiente::Otra_Fecha, TSiguiente::Anulacion}) {
      SCOPED_TRACE(std::string(bConfirmada ? "cortada tras confirmar" : "cortada antes de confirmar") + ", luego " +
                   (siguiente == TSiguiente::Mismas_Fechas ? "las mismas fechas"
                    : siguiente == TSiguiente::Otra_Fecha  ? "otra fecha"
                                                           : "una anulación"));
      Ejecuta({"DELETE FROM KX_XRT_MOVIMIENTOS WHERE Fecha >= '" + kD4 + "'", "DELETE FROM KX_TES_CTACTE",
               "DELETE FROM KX_CTR_ANULACION WHERE Transaccion = 'MOVXRT'", "DELETE FROM KX_SYS_IDENTIDAD_BASE",
               kCtaCte_CP12});
      for (const QString& a : Todos_Los_Archivos()) QFile::remove(salida_dir + "/" + a);
      // The other database: the same rows, before either has drawn its identity.
      for (const char* fin : {"", "-wal", "-shm"}) QFile::remove(sOtra + fin);
      Ejecuta("VACUUM INTO '" + sOtra + "'");
      {
        TGeneracion_XRT g;
        auto corta = [](const QString& sPendiente) {
          EXPECT_TRUE(QFile::exists(sPendiente));
          throw TCorte{};
        };
        (bConfirmada ? g.Antes_De_Nombrar : g.Antes_De_Confirmar) = corta;
        EXPECT_THROW(g.Genera(Parametros()), TCorte);
      }
      // The identity is kept before any file is named with it.
      const QString sBase = Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE");
      ASSERT_EQ(sBase.size(), 16) << sBase.toStdString();
      const QString sPendiente = "XRT0403001.TXT.20240304." + sBase + ".pendiente";
      EXPECT_EQ(Archivos(), QStringList{sPendiente});
      EXPECT_EQ(Lee(salida_dir + "/" + sPendiente), Esperado("XRT0403001.TXT"));
      EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD4 + "'"), bConfirmada ? 1 : 0);
      // What a writer killed while writing leaves: its temporary beside the pending file, or alone.
      const QStringList temporales = {"." + sPendiente + ".qkgo",
                                      ".XRT0203002.TXT.20230302." + sBase + ".pendiente.1z"};
      for (const QString& t : temporales) QFile(salida_dir + "/" + t).open(QIODevice::WriteOnly);
      const QStringList dejados = Todos_Los_Archivos();

      // The other database generates the day after: its own file, and the first one's left as they were.
      QString error;
      ASSERT_TRUE(dmBaseDatos->Abre_Local(sOtra, &error)) << error.toStdString();
      {
        TGeneracion_XRT otra;
        ASSERT_EQ(otra.Genera(Parametros(6, 6)), TResultado_XRT::Terminado);
        EXPECT_EQ(dialogos->Textos().last(), "Generación de archivo(s) terminada\n" + sAjenos +
                                                 ", que se resuelven al generar o anular desde ella: " + sPendiente);
        EXPECT_NE(Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE"), sBase);
      }
      QStringList con_la_otra = dejados + QStringList{"XRT0603001.TXT"};
      con_la_otra.sort();
      EXPECT_EQ(Todos_Los_Archivos(), con_la_otra);
      EXPECT_EQ(Lee(salida_dir + "/" + sPendiente), Esperado("XRT0403001.TXT"));
      ASSERT_TRUE(dmBaseDatos->Abre_Local(Archivo_BD(), &error)) << error.toStdString();

      TGeneracion_XRT g;
      QStringList esperados;
      if (siguiente == TSiguiente::Anulacion) {
        dialogos->respuestas = {mrYes};
        ASSERT_EQ(g.Anula(Parametros(5, 5)), TResultado_XRT::Terminado);
        EXPECT_TRUE(dialogos->Textos().last().startsWith("No se encontraron movimientos para anular"));
        if (bConfirmada) esperados << "XRT0403001.TXT";
      } else {
        ASSERT_EQ(g.Genera(siguiente == TSiguiente::Otra_Fecha ? Parametros(5, 5) : Parametros()),
                  TResultado_XRT::Terminado);
        EXPECT_TRUE(dialogos->Textos().last().startsWith("Generación de archivo(s) terminada"));
        if (bConfirmada || siguiente == TSiguiente::Mismas_Fechas) esperados << "XRT0403001.TXT";
        esperados << "XRT0503001.TXT";
      }
      esperados << "XRT0603001.TXT";
      EXPECT_EQ(dialogos->Textos().last().contains(sPuesto), bConfirmada) << dialogos->Textos().last().toStdString();
      EXPECT_FALSE(dialogos->Textos().last().contains(sAjenos)) << dialogos->Textos().last().toStdString();
      EXPECT_EQ(Todos_Los_Archivos(), esperados);
      if (esperados.contains("XRT0403001.TXT")) {
        EXPECT_EQ(Lee(salida_dir + "/XRT0403001.TXT"), Esperado("XRT0403001.TXT"));
        EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD4 + "' AND VERSION = 1"), 1);
        EXPECT_EQ(Filas("KX_TES_CTACTE", "FECHA_MOVIMIENTO = '" + kD4 + "'"), 1);
      } else {
        EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD4 + "'"), 0);
      }
      if (esperados.contains("XRT0503001.TXT")) {
        EXPECT_EQ(Lee(salida_dir + "/XRT0503001.TXT"), Esperado("XRT0503001.TXT"));
      }
    }
}

// Pending files of other databases (and one of a release that named no database) are theirs:
// left as they are, named in the box, and their names count as taken, so that each takes its own
// name once its database resolves it.
TEST_F(PruebaXRT, Los_Pendientes_De_Otra_Base_Se_Dejan_Y_Sus_Nombres_Estan_Tomados) {
  const QStringList ajenos = {"XRT0403001.TXT.20240304.00000000000000ff.pendiente",
                              "XRT0503001.TXT.20240305.pendiente"};
  for (const QString& a : ajenos) {
    QFile f(salida_dir + "/" + a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("de la otra base\r\n");
  }
  // A temporary of another database's writer, still writing.
  QFile(salida_dir + "/.XRT0603001.TXT.20240306.00000000000000ff.pendiente.ab1").open(QIODevice::WriteOnly);
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(),
            "Generación de archivo(s) terminada\nArchivo(s) pendiente(s) de otra base de datos, que se resuelven al "
            "generar o anular desde ella: " +
                ajenos.join(", "));
  EXPECT_EQ(Todos_Los_Archivos(), (QStringList{".XRT0603001.TXT.20240306.00000000000000ff.pendiente.ab1",
                                               "XRT0403001.TXT.20240304.00000000000000ff.pendiente", "XRT0403002.TXT",
                                               "XRT0503001.TXT.20240305.pendiente", "XRT0503002.TXT"}));
  for (const QString& a : ajenos) EXPECT_EQ(Lee(salida_dir + "/" + a), QByteArray("de la otra base\r\n"));
  EXPECT_EQ(Lee(salida_dir + "/XRT0403002.TXT"), Esperado("XRT0403001.TXT"));
  EXPECT_EQ(Lee(salida_dir + "/XRT0503002.TXT"), Esperado("XRT0503001.TXT"));
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha >= '" + kD4 + "' AND VERSION <> 2"), 0);
  EXPECT_EQ(Filas("KX_SYS_IDENTIDAD_BASE"), 1);
}

// A pending file whose rows were committed, and whose name another file took meanwhile: the box
// names both and says what to do, and the pending file waits; once the other file is moved, the
// next run puts it in place.
TEST_F(PruebaXRT, Un_Pendiente_Cuyo_Nombre_Esta_Tomado_Dice_Que_Hacer) {
  struct TCorte {};
  {
    TGeneracion_XRT g;
    g.Antes_De_Nombrar = [](const QString&) { throw TCorte{}; };
    EXPECT_THROW(g.Genera(Parametros(4, 4)), TCorte);
  }
  const QString sPendiente = salida_dir + "/XRT0403001.TXT.20240304." +
                             Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE") + ".pendiente";
  ASSERT_TRUE(QFile::exists(sPendiente));
  {
    QFile f(salida_dir + "/XRT0403001.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("puesto a mano\r\n");
  }
  TGeneracion_XRT g;
  EXPECT_EQ(g.Genera(Parametros(4, 4)), TResultado_XRT::Interrumpido);
  EXPECT_EQ(dialogos->Textos().last(), "El archivo pendiente " + sPendiente +
                                           " no puede tomar su nombre: ya existe el archivo " + salida_dir +
                                           "/XRT0403001.TXT. Mueva o cambie de nombre el archivo existente y vuelva "
                                           "a generar.");
  EXPECT_EQ(Lee(sPendiente), Esperado("XRT0403001.TXT"));
  EXPECT_EQ(Lee(salida_dir + "/XRT0403001.TXT"), QByteArray("puesto a mano\r\n"));

  ASSERT_TRUE(QFile::rename(salida_dir + "/XRT0403001.TXT", salida_dir + "/puesto a mano.TXT"));
  ASSERT_EQ(g.Genera(Parametros(4, 4)), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(),
            "No se encontraron nuevos registros\nArchivo(s) de una ejecución anterior dejado(s) en la carpeta: "
            "XRT0403001.TXT");
  EXPECT_EQ(Archivos(), (QStringList{"XRT0403001.TXT", "puesto a mano.TXT"}));
  EXPECT_EQ(Lee(salida_dir + "/XRT0403001.TXT"), Esperado("XRT0403001.TXT"));
}

namespace {

// Another copy of the program on the same database, which stores the database's first identity
// (with this database's origin) just before this copy sets its savepoint for its own insert.
bool g_otra_copia_escribe = false;
QString g_origen_otra_copia;
void Otra_Copia_Escribe_La_Identidad(const QString& sql) {
  Revisa_Comparaciones_Folio(sql);
  if (!g_otra_copia_escribe || !sql.startsWith(QLatin1String("SAVEPOINT"))) return;
  g_otra_copia_escribe = false;
  QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
  EXPECT_TRUE(
      q.exec("INSERT INTO KX_SYS_IDENTIDAD_BASE (CLAVE, IDENTIFICADOR, ORIGEN) VALUES (1, "
             "'00000000000000aa', '" +
             g_origen_otra_copia + "')"));
}

}  // namespace

// Two copies draw the database's first identity at once where the read holds no absent row
// (Oracle): the one that inserts second fails on the key, undoes that insert alone, reads the
// other's row and names its file with it; no database-error box.
TEST_F(PruebaXRT, La_Primera_Identidad_Que_Otra_Copia_Escribe_Antes_Se_Lee) {
  g_origen_otra_copia = Origen_Base_XRT();
  g_otra_copia_escribe = true;
  TQuery::Observa_Sentencias(Otra_Copia_Escribe_La_Identidad);
  TGeneracion_XRT g;
  const TResultado_XRT r = g.Genera(Parametros(4, 4));
  TQuery::Observa_Sentencias(Revisa_Comparaciones_Folio);
  EXPECT_FALSE(g_otra_copia_escribe);
  ASSERT_EQ(r, TResultado_XRT::Terminado) << dialogos->Textos().join("\n").toStdString();
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Generación de archivo(s) terminada"));
  EXPECT_EQ(Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE"), QStringLiteral("00000000000000aa"));
  EXPECT_EQ(Filas("KX_SYS_IDENTIDAD_BASE"), 1);
  EXPECT_EQ(Archivos(), QStringList{"XRT0403001.TXT"});
}

// ---- Databases that share the folder, each run in a process of its own ----

// The current-account movement of an XRT movement is found through the operation's folio:
// the company, the same on nearly every row, would read them all for each movement.
TEST_F(PruebaXRT, La_Clave_De_Cuenta_Corriente_Busca_Por_El_Folio) {
  QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZEVSERVER"));
  for (const QString& sql :
       {Sentencia_Borra_CtaCte_XRT(), Sentencia_Confirmado_CtaCte_XRT(), Sentencia_Confirma_CtaCte_XRT(),
        QStringLiteral("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE ") + Clave_Flujo_CtaCte_XRT()}) {
    QStringList nombres;
    const QString sTexto = Convierte_Parametros(sql, nombres);
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sTexto)) << q.lastError().text().toStdString();
    for (qsizetype i = 0; i < sTexto.count(QLatin1Char('?')); ++i) q.addBindValue(QStringLiteral("x"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QStringList plan;
    while (q.next()) plan << q.value(3).toString();
    EXPECT_EQ(plan, QStringList{QStringLiteral("SEARCH KX_TES_CTACTE USING INDEX IX_TES_CTACTE_OPERACION "
                                               "(FOLIO_INTERNO_OMD=?)")})
        << sql.toStdString();
  }
}

// Current-account movements planted over the keys of the fixture's flows, alike or not in blanks,
// NULLs, letter case and component, before a generation: each movement a written or annulled
// transfer names (blank text matching blank, trailing blanks ignored) is replaced or removed, every
// other one stays, and each transfer's movement is there once.
class PruebaXRT_CtaCte_Azar : public PruebaXRT, public testing::WithParamInterface<int> {};

TEST_P(PruebaXRT_CtaCte_Azar, Cada_Movimiento_De_La_Clave_De_Un_Traspaso_Se_Reemplaza_Y_Los_Demas_Quedan) {
  std::mt19937 azar(static_cast<unsigned>(GetParam()));
  auto elige = [&azar](const std::vector<QString>& v) { return v[azar() % v.size()]; };
  struct TClave {
    QString tran_tes, folio_tes, tran_omd;
    int folio_omd;
    QString componente;
  };
  // The flows' keys as the transfers carry them, and one of no flow.
  const std::vector<TClave> bases = {{"CP", "10", "CP", 10, ""},
                                     {"VCTO", "501", "CP", 10, "INTERES"},
                                     {"VCTO", "501", "CP", 10, "CAPITAL"},
                                     {"VCTO", "502", "PC", 11, "CAPITAL"},
                                     {"CP", "12", "CP", 12, ""},
                                     {"CP", "13", "CP", 13, ""},
                                     {"XX", "10", "CP", 10, ""}};
  // A text as stored: NULL, as it is, with trailing blanks (alike), or unlike (case, a leading blank).
  auto Variante = [&](const QString& t) -> QString {
    switch (azar() % 6) {
      case 0: return t.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'") + t + QStringLiteral("'");
      case 1: return QStringLiteral("'") + t + QStringLiteral("  '");
      case 2: return QStringLiteral("'") + t.toLower() + QStringLiteral("'");
      case 3: return QStringLiteral("' ") + t + QStringLiteral("'");
      default: return QStringLiteral("'") + t + QStringLiteral("'");
    }
  };
  struct TPlantado {
    QString tran_tes, folio_tes, tran_omd, componente;  // as SQL literals
    int folio_omd;
  };
  std::vector<TPlantado> plantados;
  const int n = 1 + static_cast<int>(azar() % 8);
  for (int i = 0; i < n; ++i) {
    const TClave& b = bases[azar() % bases.size()];
    TPlantado p{
        Variante(b.tran_tes), Variante(b.folio_tes), Variante(b.tran_omd),
        Variante(elige({b.componente, b.componente, QString(), QStringLiteral("INTERES"), QStringLiteral("CAPITAL")})),
        azar() % 5 == 0 ? b.folio_omd + 1 : b.folio_omd};
    plantados.push_back(p);
    Ejecuta(QStringLiteral("INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, MONTO_MOVIMIENTO, "
                           "ORIGEN_MOVIMIENTO, TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, "
                           "COMPONENTE) VALUES ('001', 'BCH', '1', %1, 'PLANTADO', %2, %3, %4, %5, %6)")
                .arg(9000 + i)
                .arg(p.tran_tes, p.folio_tes, p.tran_omd)
                .arg(p.folio_omd)
                .arg(p.componente));
  }
  const int zev_antes = Filas("KX_XRT_MOVIMIENTOS");
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);

  // The keys the run's transfers name (its new "ZEV" rows), as the engine compares them.
  auto Normal = [](const QString& s) {
    QString r = s;
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r;
  };
  QSqlQuery q(QSqlDatabase::database(QStringLiteral("ZEVSERVER")));
  ASSERT_TRUE(
      q.exec(QStringLiteral("SELECT COALESCE(TRANSACCION_TES_ZEV, ''), COALESCE(FOLIO_INTERNO_TES_ZEV, ''), "
                            "COALESCE(TRANSACCION_OMD_ZEV, ''), "
                            "FOLIO_INTERNO_OMD_ZEV, COALESCE(COMPONENTE, '') FROM KX_XRT_MOVIMIENTOS WHERE rowid > %1")
                 .arg(zev_antes)));
  QSet<QString> nombradas;
  QStringList escritas;  // the keys of the transfers that book a movement (not the reversals)
  while (q.next()) {
    const QString k = Normal(q.value(0).toString()) + '|' + Normal(q.value(1).toString()) + '|' +
                      Normal(q.value(2).toString()) + '|' + QString::number(q.value(3).toDouble(), 'f', 0) + '|' +
                      Normal(q.value(4).toString());
    nombradas.insert(k);
    if (q.value(1).toString() != QLatin1String("12")) escritas << k;
  }
  ASSERT_GE(escritas.size(), 3);
  // A literal as the engine reads it: NULL is blank.
  auto Texto = [&Normal](const QString& literal) {
    return literal == QLatin1String("NULL") ? QString() : Normal(literal.mid(1, literal.size() - 2));
  };
  for (size_t i = 0; i < plantados.size(); ++i) {
    const TPlantado& p = plantados[i];
    const QString k = Texto(p.tran_tes) + '|' + Texto(p.folio_tes) + '|' + Texto(p.tran_omd) + '|' +
                      QString::number(p.folio_omd) + '|' + Texto(p.componente);
    SCOPED_TRACE(("plantado " + k).toStdString());
    EXPECT_EQ(Filas("KX_TES_CTACTE", QStringLiteral("MONTO_MOVIMIENTO = %1").arg(9000 + i)),
              nombradas.contains(k) ? 0 : 1);
  }
  // Each transfer's movement once, among every movement left.
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT COALESCE(TRANSACCION_TES, ''), COALESCE(FOLIO_INTERNO_TES, ''), COALESCE(TRANSACCION_OMD, ''), "
      "FOLIO_INTERNO_OMD, COALESCE(COMPONENTE, '') FROM KX_TES_CTACTE")));
  QMap<QString, int> movimientos;
  while (q.next())
    ++movimientos[Normal(q.value(0).toString()) + '|' + Normal(q.value(1).toString()) + '|' +
                  Normal(q.value(2).toString()) + '|' + QString::number(q.value(3).toDouble(), 'f', 0) + '|' +
                  Normal(q.value(4).toString())];
  for (const QString& k : escritas) EXPECT_EQ(movimientos.value(k), 1) << k.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Semillas, PruebaXRT_CtaCte_Azar, testing::Range(1, 41));

// Run by the tests below as a process of their own: once every process of the round is ready,
// generates the dates of its environment into its folder over its database, and writes the boxes
// it showed. With XRT_PRUEBA_CORTE "nombrar" the process dies as a killed one does, after the
// commit of its first date's rows and before the file takes its name. Skipped when run alone.
class PruebaXRT_Proceso : public TPruebaBaseDatos {};

TEST_F(PruebaXRT_Proceso, Genera_Sobre_La_Base_Del_Entorno) {
  const QString sBase = qEnvironmentVariable("XRT_PRUEBA_BASE");
  if (sBase.isEmpty()) GTEST_SKIP() << "solo como proceso de otra prueba";
  const QString sSalida = qEnvironmentVariable("XRT_PRUEBA_SALIDA");
  QString error;
  ASSERT_TRUE(dmBaseDatos->Abre_Local(sBase, &error)) << error.toStdString();
  QFile(sSalida + ".listo").open(QIODevice::WriteOnly);
  QElapsedTimer reloj;
  reloj.start();
  while (!QFile::exists(qEnvironmentVariable("XRT_PRUEBA_INICIO")) && reloj.elapsed() < 60000) QThread::msleep(1);
  TGeneracion_XRT g;
  if (qEnvironmentVariable("XRT_PRUEBA_CORTE") == QLatin1String("nombrar"))
    g.Antes_De_Nombrar = [](const QString&) { std::_Exit(9); };
  auto fecha = [](const char* variable) {
    return TFecha::Desde(QDate::fromString(qEnvironmentVariable(variable), Qt::ISODate));
  };
  g.Genera({fecha("XRT_PRUEBA_DESDE"), fecha("XRT_PRUEBA_HASTA"), QStringLiteral("TIPINS"),
            qEnvironmentVariable("XRT_PRUEBA_CARPETA")});
  QFile f(sSalida);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(dialogos->Textos().join(QChar(0x1e)).toUtf8());
}

// Beside the fixture's rows, two days of October with kFlujos purchases each, of counterparty
// "BASE A". Databases are copies of it made by the engine; each is told apart by the
// counterparty of its lines.
class PruebaXRT_Bases : public PruebaXRT {
 protected:
  static constexpr int kFlujos = 150;

  void SetUp() override {
    PruebaXRT::SetUp();
    for (const int iDia : {1, 2}) {
      const QString sSerie =
          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
          QString::number(kFlujos) + QStringLiteral(") ");
      const QString sFolio = QString::number(iDia * 1000) + QStringLiteral(" + i");
      const QString sFecha = QStringLiteral("'2024-10-0%1 00:00:00.000'").arg(iDia);
      Ejecuta(
          {sSerie +
               "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, "
               "Valor_Invertido_MC, Moneda_Operacion, Valor_Pactado_MC, BANCO_ORIGEN, BANCO_DESTINO, "
               "CTA_BANCO_ORIGEN, CTA_BANCO_DESTINO) SELECT '001', 'CP', " +
               sFolio + ", 'CUI', " + sFecha + ", 'BASE A', 100 + i, 'CLP', 0, 'BCI', 'BCH', '99', '0012345678' FROM n",
           sSerie +
               "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
               "Nemotecnico, Instrumento, Moneda_Instrum, Tipo_Instrum, Fecha_Vencimiento) SELECT '001', 'CP', " +
               sFolio + ", 1, 'CUI', 'BCU0500911', 'BCU', 'CLP', 'S', '2029-11-01 00:00:00.000' FROM n",
           sSerie +
               "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TRANSACCION_OMD, "
               "FOLIO_INTERNO_OMD, NRO_CUPON, Fecha_Mov, Fecha_Pago, TIPO_MOVIMIENTO, INTERESES_UM, "
               "AMORTIZACION_UM, MONTO_MC_MOVIMIENTO, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, "
               "CARTERA) SELECT '001', 'CP', CAST(" +
               sFolio + " AS TEXT), 'CP', " + sFolio + ", 0, " + sFecha + ", " + sFecha +
               ", 'E', 0, 0, 100 + i, 0, 0, 0, 'CUI' FROM n"});
    }
  }

  // A copy of the open database, made by the engine; sMarca, when given, becomes the
  // counterparty of the October operations of the copy, which stays open.
  QString Copia(const QString& sNombre, const QString& sMarca = QString()) {
    const QString sRuta = Carpeta() + QLatin1Char('/') + sNombre;
    Ejecuta("VACUUM INTO '" + sRuta + "'");
    if (!sMarca.isEmpty()) {
      Abre(sRuta);
      Ejecuta("UPDATE KX_TRA_OMD SET Contraparte = '" + sMarca + "' WHERE Fecha_Operacion >= '2024-10-01'");
    }
    return sRuta;
  }
  void Abre(const QString& sRuta) {
    QString error;
    ASSERT_TRUE(dmBaseDatos->Abre_Local(sRuta, &error)) << error.toStdString();
  }

  struct TProceso {
    QString sBase;
    QString sCorte;              // "nombrar": killed after its first commit
    bool bOtro_Usuario = false;  // runs as another OS user (needs root)
  };
  // Lets another OS user work in the test's folders and on the database files under them.
  void Abre_A_Otros_Usuarios() {
    QDirIterator it(Carpeta(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    ::chmod(QFile::encodeName(Carpeta()).constData(), 0777);
    while (it.hasNext()) {
      const QString sRuta = it.next();
      ::chmod(QFile::encodeName(sRuta).constData(), it.fileInfo().isDir() ? 0777 : 0666);
    }
  }
  // Starts the processes, lets them generate October into the folder at once and waits for
  // them; the boxes each one showed (none for a killed one).
  QList<QStringList> Genera_A_La_Vez(const QList<TProceso>& procesos, const QString& sCarpeta) {
    const QString sRonda = Carpeta() + QStringLiteral("/ronda") + QString::number(++rondas_);
    QDir().mkpath(sRonda + QStringLiteral("/tmp"));
    if (std::any_of(procesos.begin(), procesos.end(), [](const TProceso& x) { return x.bOtro_Usuario; }))
      Abre_A_Otros_Usuarios();
    std::vector<std::unique_ptr<QProcess>> hijos;
    for (int i = 0; i < procesos.size(); ++i) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      for (const QString& k : env.keys())
        if (k.startsWith(QLatin1String("GTEST_"))) env.remove(k);
      // The temporary folders of a killed process go with the test's.
      env.insert(QStringLiteral("TMPDIR"), sRonda + QStringLiteral("/tmp"));
      env.insert(QStringLiteral("XRT_PRUEBA_BASE"), procesos[i].sBase);
      env.insert(QStringLiteral("XRT_PRUEBA_CORTE"), procesos[i].sCorte);
      env.insert(QStringLiteral("XRT_PRUEBA_SALIDA"), sRonda + QStringLiteral("/cajas") + QString::number(i));
      env.insert(QStringLiteral("XRT_PRUEBA_INICIO"), sRonda + QStringLiteral("/inicio"));
      env.insert(QStringLiteral("XRT_PRUEBA_DESDE"), QStringLiteral("2024-10-01"));
      env.insert(QStringLiteral("XRT_PRUEBA_HASTA"), QStringLiteral("2024-10-31"));
      env.insert(QStringLiteral("XRT_PRUEBA_CARPETA"), sCarpeta);
      auto p = std::make_unique<QProcess>();
      if (procesos[i].bOtro_Usuario)
        p->setChildProcessModifier([] {
          if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        });
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=PruebaXRT_Proceso.Genera_Sobre_La_Base_Del_Entorno")});
      hijos.push_back(std::move(p));
    }
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < procesos.size(); ++i)
      while (!QFile::exists(sRonda + QStringLiteral("/cajas") + QString::number(i) + QStringLiteral(".listo")) &&
             reloj.elapsed() < 60000)
        QThread::msleep(2);
    QFile(sRonda + QStringLiteral("/inicio")).open(QIODevice::WriteOnly);
    QList<QStringList> cajas;
    for (int i = 0; i < procesos.size(); ++i) {
      QProcess& p = *hijos[static_cast<size_t>(i)];
      EXPECT_TRUE(p.waitForFinished(120000));
      const bool bCortado = procesos[i].sCorte == QLatin1String("nombrar");
      EXPECT_EQ(p.exitCode(), bCortado ? 9 : 0) << p.readAll().toStdString();
      const QByteArray salida = Lee(sRonda + QStringLiteral("/cajas") + QString::number(i));
      cajas << (salida.isEmpty() ? QStringList() : QString::fromUtf8(salida).split(QChar(0x1e)));
    }
    return cajas;
  }

  // Checks that every row the database committed as sent in October went to one file of the
  // folder, with one line per row, every line the database's own (its counterparty sMarca), or
  // waits in a pending file that a box of the database names. The names on disk that hold them.
  QStringList Revisa_Entregas(const QString& sBase, const QString& sMarca, const QString& sCarpeta,
                              const QStringList& cajas) {
    SCOPED_TRACE(sMarca.toStdString());
    Abre(sBase);
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    EXPECT_TRUE(
        q.exec("SELECT Fecha, VERSION, COUNT(*) FROM KX_XRT_MOVIMIENTOS WHERE origen = 'ZEV' AND Fecha >= "
               "'2024-10-01' GROUP BY Fecha, VERSION ORDER BY 1, 2"));
    QStringList nombres;
    int iFilas = 0;
    while (q.next()) {
      const TFecha d = TFecha::Desde(QDate::fromString(q.value(0).toString().left(10), Qt::ISODate));
      const QString sNombre = Nombre_Archivo_XRT(d, q.value(1).toInt());
      const int iLineas = q.value(2).toInt();
      iFilas += iLineas;
      const QStringList pendientes = QDir(sCarpeta).entryList({sNombre + QStringLiteral(".*.pendiente")}, QDir::Files);
      QString sEn_Disco = sNombre;
      if (!QFile::exists(sCarpeta + QLatin1Char('/') + sNombre) && pendientes.size() == 1) {
        sEn_Disco = pendientes.first();
        EXPECT_TRUE(std::any_of(cajas.begin(), cajas.end(), [&](const QString& c) { return c.contains(sEn_Disco); }))
            << sEn_Disco.toStdString() << " sin caja que lo nombre";
      }
      nombres << sEn_Disco;
      const QStringList lineas = QString::fromLatin1(Lee(sCarpeta + QLatin1Char('/') + sEn_Disco))
                                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
      EXPECT_EQ(lineas.size(), iLineas) << sEn_Disco.toStdString();
      EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(),
                              [&](const QString& l) { return l.mid(110, 10).trimmed() != sMarca; }),
                0)
          << sEn_Disco.toStdString() << " tiene líneas de otra base";
    }
    EXPECT_EQ(iFilas, 2 * kFlujos);
    return nombres;
  }

  int rondas_ = 0;
};

// Two databases, each run by two copies of the program, generate October at once into one
// folder, round after round; in half the rounds the second database is a copy of the first made
// after the first drew its identity, and in two of those the first is then restored in its place
// from a copy of itself; in every third round (as root) the second database's copies run as
// another OS user, whose lock file is the first user's to read only. Every committed row's file
// reaches the folder once, with that database's lines only, and the folder holds nothing else; no
// box asks to move a file.
TEST_F(PruebaXRT_Bases, Dos_Bases_Que_Generan_Las_Mismas_Fechas_A_La_Vez_No_Toman_El_Mismo_Nombre) {
  for (int iRonda = 0; iRonda < 6; ++iRonda) {
    const bool bCopiada = iRonda % 2 == 1;
    const bool bRestaurada = iRonda >= 3 && bCopiada;
    const bool bOtro_Usuario = iRonda % 3 == 2 && ::geteuid() == 0;
    SCOPED_TRACE("ronda " + std::to_string(iRonda) + (bCopiada ? ", la segunda copiada de la primera" : "") +
                 (bRestaurada ? ", la primera restaurada de un respaldo" : "") +
                 (bOtro_Usuario ? ", la segunda como otro usuario" : ""));
    const QString sCarpeta = Carpeta() + QStringLiteral("/xrt") + QString::number(iRonda);
    QDir().mkpath(sCarpeta);
    Abre(Archivo_BD());
    const QString sA = Copia(QStringLiteral("a%1.db").arg(iRonda));
    QString sAntes;  // the first database's identifier, once drawn
    if (bCopiada) {
      Abre(sA);
      TGeneracion_XRT g;
      ASSERT_EQ(g.Genera({TFecha::Desde(2000, 1, 1), TFecha::Desde(2000, 1, 1), QStringLiteral("TIPINS"), sCarpeta}),
                TResultado_XRT::Terminado);
      ASSERT_EQ(Filas("KX_SYS_IDENTIDAD_BASE"), 1);
      sAntes = Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE");
    }
    const QString sB = Copia(QStringLiteral("b%1.db").arg(iRonda), QStringLiteral("BASE B"));
    if (bRestaurada) {
      // The backup replaces the file: same place, another file.
      Abre(Archivo_BD());
      const QString sRespaldo = sA + QStringLiteral(".respaldo");
      ASSERT_TRUE(QFile::copy(sA, sRespaldo));
      ASSERT_TRUE(QFile::remove(sA));
      ASSERT_TRUE(QFile::rename(sRespaldo, sA));
    }
    Abre(Archivo_BD());
    const QList<QStringList> cajas =
        Genera_A_La_Vez({{sA, {}}, {sA, {}}, {sB, {}, bOtro_Usuario}, {sB, {}, bOtro_Usuario}}, sCarpeta);
    for (const QStringList& c : cajas)
      for (const QString& t : c)
        EXPECT_FALSE(t.contains(QStringLiteral("no puede tomar su nombre"))) << t.toStdString();
    QStringList nombres = Revisa_Entregas(sA, QStringLiteral("BASE A"), sCarpeta, cajas[0] + cajas[1]) +
                          Revisa_Entregas(sB, QStringLiteral("BASE B"), sCarpeta, cajas[2] + cajas[3]);
    Abre(sA);
    const QString sBase_A = Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE");
    if (bCopiada) EXPECT_EQ(sBase_A, sAntes);
    Abre(sB);
    EXPECT_NE(Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE"), sBase_A);
    nombres.sort();
    EXPECT_EQ(QDir(sCarpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), nombres);
  }
}

// A copy of a database made after it drew its identity, on the same folder: the source's run
// dies after committing 01/10 and before the file takes its name; the copy, which lacks those
// rows, then generates the same dates and leaves the source's pending file alone, naming it in its
// box; the source's next run puts it in place. Each database's rows went to its own files.
TEST_F(PruebaXRT_Bases, Una_Copia_De_La_Base_No_Toma_Los_Pendientes_De_La_Original) {
  const QString sCarpeta = Carpeta() + QStringLiteral("/compartida");
  QDir().mkpath(sCarpeta);
  const QString sOriginal = Copia(QStringLiteral("original.db"));
  Abre(sOriginal);
  {
    TGeneracion_XRT g;
    ASSERT_EQ(g.Genera({TFecha::Desde(2000, 1, 1), TFecha::Desde(2000, 1, 1), QStringLiteral("TIPINS"), sCarpeta}),
              TResultado_XRT::Terminado);
  }
  const QString sBase = Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE");
  const QString sCopia = Copia(QStringLiteral("copia.db"), QStringLiteral("COPIA"));

  Genera_A_La_Vez({{sOriginal, QStringLiteral("nombrar")}}, sCarpeta);
  const QString sPendiente = "XRT0110001.TXT.20241001." + sBase + ".pendiente";
  ASSERT_EQ(QDir(sCarpeta).entryList(QDir::Files), QStringList{sPendiente});

  const QStringList cajas_copia = Genera_A_La_Vez({{sCopia, {}}}, sCarpeta).first();
  ASSERT_FALSE(cajas_copia.isEmpty());
  EXPECT_EQ(cajas_copia.last(),
            "Generación de archivo(s) terminada\nArchivo(s) pendiente(s) de otra base de datos, que se resuelven al "
            "generar o anular desde ella: " +
                sPendiente);
  EXPECT_NE(Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE"), sBase);
  EXPECT_TRUE(QFile::exists(sCarpeta + "/" + sPendiente));

  const QStringList cajas_original = Genera_A_La_Vez({{sOriginal, {}}}, sCarpeta).first();
  ASSERT_FALSE(cajas_original.isEmpty());
  EXPECT_EQ(cajas_original.last(),
            "Generación de archivo(s) terminada\nArchivo(s) de una ejecución anterior dejado(s) en la carpeta: "
            "XRT0110001.TXT");
  QStringList nombres = Revisa_Entregas(sOriginal, QStringLiteral("BASE A"), sCarpeta, cajas_original) +
                        Revisa_Entregas(sCopia, QStringLiteral("COPIA"), sCarpeta, cajas_copia);
  nombres.sort();
  EXPECT_EQ(nombres, (QStringList{"XRT0110001.TXT", "XRT0110002.TXT", "XRT0210001.TXT", "XRT0210002.TXT"}));
  EXPECT_EQ(QDir(sCarpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), nombres);
  Abre(sOriginal);
  EXPECT_EQ(Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE"), sBase);

  // Moved to another name, the original is still the database that drew its identity.
  Abre(Archivo_BD());
  const QString sMovida = Carpeta() + QStringLiteral("/movida.db");
  ASSERT_TRUE(QFile::rename(sOriginal, sMovida));
  Abre(sMovida);
  TTransaccion t;
  TIdentidad_Base_XRT identidad;
  EXPECT_EQ(identidad.Lee(), sBase);
}

// The same database restored from a backup in its place, or moved to another disk, is a new file
// but not a copy: it keeps its identifier and delivers its own pending file. The source's run
// dies after committing 01/10 and before the file takes its name; restored, the database puts it
// in place; moved, it still names itself as before. A copy of the moved database, which leaves its
// source in its place, draws its own.
TEST_F(PruebaXRT_Bases, Una_Base_Restaurada_O_Movida_Entrega_Sus_Pendientes) {
  const QString sCarpeta = Carpeta() + QStringLiteral("/compartida");
  QDir().mkpath(sCarpeta);
  const QString sOriginal = Copia(QStringLiteral("original.db"));
  Abre(sOriginal);
  {
    TGeneracion_XRT g;
    ASSERT_EQ(g.Genera({TFecha::Desde(2000, 1, 1), TFecha::Desde(2000, 1, 1), QStringLiteral("TIPINS"), sCarpeta}),
              TResultado_XRT::Terminado);
  }
  const QString sBase = Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE");
  Abre(Archivo_BD());
  Genera_A_La_Vez({{sOriginal, QStringLiteral("nombrar")}}, sCarpeta);
  const QString sPendiente = "XRT0110001.TXT.20241001." + sBase + ".pendiente";
  ASSERT_EQ(QDir(sCarpeta).entryList(QDir::Files), QStringList{sPendiente});

  // The backup, taken now, replaces the file: same place, another file.
  const QString sRespaldo = Carpeta() + QStringLiteral("/respaldo.db");
  ASSERT_TRUE(QFile::copy(sOriginal, sRespaldo));
  ASSERT_TRUE(QFile::remove(sOriginal));
  ASSERT_TRUE(QFile::rename(sRespaldo, sOriginal));
  const QStringList cajas = Genera_A_La_Vez({{sOriginal, {}}}, sCarpeta).first();
  ASSERT_FALSE(cajas.isEmpty());
  EXPECT_EQ(cajas.last(),
            "Generación de archivo(s) terminada\nArchivo(s) de una ejecución anterior dejado(s) en la carpeta: "
            "XRT0110001.TXT");
  QStringList nombres = Revisa_Entregas(sOriginal, QStringLiteral("BASE A"), sCarpeta, cajas);
  nombres.sort();
  EXPECT_EQ(QDir(sCarpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), nombres);
  EXPECT_EQ(Valor("SELECT IDENTIFICADOR FROM KX_SYS_IDENTIDAD_BASE"), sBase);

  // Moved to another disk: a new file elsewhere, none left in the old place.
  Abre(Archivo_BD());
  QDir().mkpath(Carpeta() + QStringLiteral("/otro_disco"));
  const QString sMovida = Carpeta() + QStringLiteral("/otro_disco/movida.db");
  ASSERT_TRUE(QFile::copy(sOriginal, sMovida));
  ASSERT_TRUE(QFile::remove(sOriginal));
  Abre(sMovida);
  {
    TTransaccion t;
    TIdentidad_Base_XRT identidad;
    EXPECT_EQ(identidad.Lee(), sBase);
    ASSERT_TRUE(t.Confirmar());
  }
  // A copy of it, with the moved database still in its place.
  const QString sCopia = Copia(QStringLiteral("copia_de_la_movida.db"));
  Abre(sCopia);
  {
    TTransaccion t;
    TIdentidad_Base_XRT identidad;
    EXPECT_NE(identidad.Lee(), sBase);
  }
}

// A date's commit waits until it is on disk (the file takes its name after it); the connection
// is back to its own setting afterwards.
TEST_F(PruebaXRT, La_Confirmacion_De_Una_Fecha_Es_Durable) {
  const QString antes = Valor("PRAGMA synchronous");
  ASSERT_NE(antes, QStringLiteral("2"));
  TGeneracion_XRT g;
  QStringList durante;
  g.Antes_De_Confirmar = [&](const QString&) { durante << Valor("PRAGMA synchronous"); };
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  EXPECT_EQ(durante, (QStringList{"2", "2"}));
  EXPECT_EQ(Valor("PRAGMA synchronous"), antes);
}

// A commit the database refuses: the box carries the engine's text and the date's file is gone.
TEST_F(PruebaXRT, Una_Confirmacion_Fallida_Nombra_Su_Causa_Y_No_Deja_Archivo) {
  Ejecuta({"PRAGMA foreign_keys = ON", "CREATE TABLE padre_prueba (id INTEGER PRIMARY KEY)",
           "CREATE TABLE hijo_prueba (id INTEGER REFERENCES padre_prueba (id) DEFERRABLE INITIALLY DEFERRED)",
           "CREATE TRIGGER falla_al_confirmar AFTER INSERT ON KX_XRT_MOVIMIENTOS BEGIN INSERT INTO hijo_prueba "
           "VALUES (1); END"});
  TGeneracion_XRT g;
  EXPECT_EQ(g.Genera(Parametros()), TResultado_XRT::Interrumpido);
  const QString texto = dialogos->Ultimo().texto;
  EXPECT_TRUE(texto.contains("No se pudo confirmar la transacción: ")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("FOREIGN KEY", Qt::CaseInsensitive)) << texto.toStdString();
  EXPECT_TRUE(Archivos().isEmpty());
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV'"), 1);
}

TEST_F(PruebaXRT, Revisa_Los_Campos_Antes_De_Generar) {
  const struct {
    void (*cambia)(TParametros_XRT&);
    const char* mensaje;
    TCampo_XRT campo;
  } casos[] = {
      {[](TParametros_XRT& p) { p.dDesde = {}; }, "Seleccione Fecha Desde", TCampo_XRT::Desde},
      {[](TParametros_XRT& p) { p.dHasta = {}; }, "Seleccione Fecha Hasta", TCampo_XRT::Hasta},
      {[](TParametros_XRT& p) { p.dDesde = TFecha::Desde(2024, 3, 6); }, "Fecha Desde no puede ser mayor a fecha hasta",
       TCampo_XRT::Desde},
      {[](TParametros_XRT& p) { p.sClasificacion.clear(); }, " Debe seleccionar un tipo de clasificación",
       TCampo_XRT::Clasificacion},
      {[](TParametros_XRT& p) { p.sCarpeta.clear(); }, "Seleccione carpeta destino", TCampo_XRT::Carpeta},
  };
  for (const auto& c : casos) {
    TGeneracion_XRT g;
    TParametros_XRT p = Parametros();
    c.cambia(p);
    EXPECT_EQ(g.Genera(p), TResultado_XRT::Rechazado);
    EXPECT_EQ(dialogos->Textos().last(), QString::fromUtf8(c.mensaje));
    EXPECT_EQ(g.Campo(), c.campo);
  }
  EXPECT_TRUE(Archivos().isEmpty());
}

// ---- Annulment ----

TEST_F(PruebaXRT, Anula_Por_Fecha_Y_Una_Segunda_Vez_No_Encuentra_Nada) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  dialogos->respuestas = {mrYes};
  ASSERT_EQ(g.Anula(Parametros()), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->mensajes[dialogos->mensajes.size() - 2].texto,
            QStringLiteral("Desea eliminar los traspasos generados para los movimientos entre las fechas 04/03/2024 y "
                           "05/03/2024"));
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Proceso de anulación terminado"));
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Transaccion = 'MOVXRT'"), 2);
  EXPECT_EQ(Valor("SELECT Observacion || '|' || Codigo_Motivo || '|' || Tipo_Folio || '|' || substr(Folio, 1, 10) "
                  "FROM KX_CTR_ANULACION WHERE Transaccion = 'MOVXRT' ORDER BY Folio"),
            QStringLiteral("Anulación Proceso de fecha 04/03/2024|INTERNO|I|04/03/2024"));
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV' AND Fecha >= '" + kD4 + "'"), 0);
  // Left: the movement of CP 12's transfer of 28/02, outstanding again now that its reversal is
  // withdrawn.
  EXPECT_EQ(Filas("KX_TES_CTACTE"), 1);
  EXPECT_EQ(Filas("KX_TES_CTACTE", "FOLIO_INTERNO_TES = '12' AND FECHA_MOVIMIENTO = '2024-02-28 00:00:00.000'"), 1);

  dialogos->respuestas = {mrYes};
  ASSERT_EQ(g.Anula(Parametros()), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("No se encontraron movimientos para anular"));
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Transaccion = 'MOVXRT'"), 2);
}

// Two copies annul the same dates: the second runs while the first lets window messages run at
// its first date. Each date is registered once, by the copy that annulled it; the other says it
// found nothing.
TEST_F(PruebaXRT, Dos_Copias_Que_Anulan_Las_Mismas_Fechas_Las_Registran_Una_Vez) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  TGeneracion_XRT primera, segunda;
  bool bOtra_Corrio = false;
  QString sOtra;
  primera.Procesa_Eventos = [&] {
    if (bOtra_Corrio) return;
    bOtra_Corrio = true;
    dialogos->respuestas = {mrYes};
    EXPECT_EQ(segunda.Anula(Parametros()), TResultado_XRT::Terminado);
    sOtra = dialogos->Textos().last();
  };
  dialogos->respuestas = {mrYes};
  ASSERT_EQ(primera.Anula(Parametros()), TResultado_XRT::Terminado);
  ASSERT_TRUE(bOtra_Corrio);
  EXPECT_EQ(sOtra, QStringLiteral("Proceso de anulación terminado"));
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("No se encontraron movimientos para anular"));
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Transaccion = 'MOVXRT'"), 2);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'ZEV' AND Fecha >= '" + kD4 + "'"), 0);
}

// Withdrawing the transfer that carried an operation's annulment leaves the operation's transfer
// outstanding, its current-account movement booked again: the next generation sends the
// annulment again, and only once.
TEST_F(PruebaXRT, Anular_El_Traspaso_De_Una_Anulacion_La_Envia_De_Nuevo) {
  TGeneracion_XRT g;
  const QString sCtaCte_CP12 = QStringLiteral(
      "SELECT IDENTIDAD_CTA || '|' || NRO_CUENTA || '|' || FECHA_MOVIMIENTO || '|' || MONTO_MOVIMIENTO || '|' || "
      "ORIGEN_MOVIMIENTO || '|' || TRANSACCION_OMD || '|' || FOLIO_INTERNO_OMD || '|' || COALESCE(COMPONENTE, '') "
      "FROM KX_TES_CTACTE WHERE TRANSACCION_TES = 'CP' AND FOLIO_INTERNO_TES = '12'");
  const QString sMovimiento_CP12 = Valor(sCtaCte_CP12);
  ASSERT_FALSE(sMovimiento_CP12.isEmpty());
  ASSERT_EQ(g.Genera(Parametros(5, 5)), TResultado_XRT::Terminado);
  EXPECT_EQ(Filas("KX_TES_CTACTE", "TRANSACCION_TES = 'CP' AND FOLIO_INTERNO_TES = '12'"), 0);
  const QByteArray enviado = Lee(salida_dir + "/XRT0503001.TXT");
  ASSERT_TRUE(enviado.contains("CP12"));
  dialogos->respuestas = {mrYes};
  ASSERT_EQ(g.Anula(Parametros(5, 5)), TResultado_XRT::Terminado);
  EXPECT_EQ(Valor("SELECT Importe FROM KX_XRT_MOVIMIENTOS WHERE Numero_Operacion = 'CP12'").toDouble(), -2000000);
  // The operation's transfer is outstanding again, and so is its current-account movement.
  EXPECT_EQ(Valor(sCtaCte_CP12), sMovimiento_CP12);
  EXPECT_EQ(Filas("KX_TES_CTACTE", "TRANSACCION_TES = 'CP' AND FOLIO_INTERNO_TES = '12'"), 1);

  ASSERT_EQ(g.Genera(Parametros(5, 5)), TResultado_XRT::Terminado);
  EXPECT_EQ(Lee(salida_dir + "/XRT0503002.TXT"), enviado);
  EXPECT_EQ(Valor("SELECT SUM(Importe) FROM KX_XRT_MOVIMIENTOS WHERE Numero_Operacion = 'CP12'").toDouble(), 0);
  EXPECT_EQ(Filas("KX_TES_CTACTE", "TRANSACCION_TES = 'CP' AND FOLIO_INTERNO_TES = '12'"), 0);
  ASSERT_EQ(g.Genera(Parametros(5, 5)), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("No se encontraron nuevos registros"));

  // Withdrawing the operation's own transfer alone leaves its later annulment as it was.
  dialogos->respuestas = {mrYes};
  TParametros_XRT p = Parametros();
  p.dDesde = p.dHasta = TFecha::Desde(2024, 2, 28);
  ASSERT_EQ(g.Anula(p), TResultado_XRT::Terminado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("No se encontraron movimientos para anular"));
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Numero_Operacion = 'CP12'"), 2);
}

TEST_F(PruebaXRT, Una_Transferencia_De_Vencimiento_Confirmada_Aborta_Su_Fecha) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  Ejecuta(
      "UPDATE KX_TES_CTACTE SET CONFIRMADO_POR = 'XRT' WHERE FOLIO_INTERNO_TES = '501' AND COMPONENTE = "
      "'CAPITAL'");
  dialogos->respuestas = {mrYes};
  EXPECT_EQ(g.Anula(Parametros()), TResultado_XRT::Interrumpido);
  EXPECT_EQ(dialogos->Textos().last(),
            QStringLiteral("Se detecto que la operación VCTO-501 esta confirmada por XRT\nSe aborta anulación del "
                           "traspaso de fecha 05/03/2024"));
  // 04/03 stays annulled; 05/03 is rolled back whole, its register row included.
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Transaccion = 'MOVXRT'"), 1);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD4 + "'"), 0);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD5 + "'"), 5);
  EXPECT_EQ(Filas("KX_TES_CTACTE", "FECHA_MOVIMIENTO = '" + kD5 + "'"), 4);
}

TEST_F(PruebaXRT, La_Anulacion_Respondida_No_Cambia_Nada) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera(Parametros(5, 5)), TResultado_XRT::Terminado);
  dialogos->respuestas = {mrNo};
  EXPECT_EQ(g.Anula(Parametros(5, 5)), TResultado_XRT::Rechazado);
  EXPECT_EQ(dialogos->Textos().last(),
            QStringLiteral("Desea eliminar el traspaso generado para los movimientos a la fecha 05/03/2024"));
  EXPECT_EQ(g.Campo(), TCampo_XRT::Hasta);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "Fecha = '" + kD5 + "'"), 5);
}

// ---- Load ----

class PruebaCargaXRT : public PruebaXRT {
 protected:
  void SetUp() override {
    PruebaXRT::SetUp();
    TGeneracion_XRT g;
    ASSERT_EQ(g.Genera(Parametros()), TResultado_XRT::Terminado);
  }
  QString Escribe(const QString& nombre, const QByteArray& bytes) {
    const QString ruta = Carpeta() + QLatin1Char('/') + nombre;
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return ruta;
  }
  // The generated file as XRT returns it: value date 07/03 on every line.
  QByteArray Devuelto() {
    QByteArray b = Esperado("XRT0503001.TXT");
    for (int i = 0; i < b.size(); i += 150) b.replace(i + 39, 10, "07/03/2024");
    return b;
  }
  TParametros_Carga_XRT Carga(const QString& ruta) { return {ruta, TFecha::Desde(2024, 3, 8)}; }
  QString Confirmaciones() {
    QStringList r;
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("ZEVSERVER")));
    q.exec(
        "SELECT FOLIO_INTERNO_TES || '|' || COALESCE(COMPONENTE, '') || '|' || COALESCE(FECHA_CONFIRMACION, '') || '|' "
        "|| COALESCE(MONTO_CONFIRMACION, '') || '|' || COALESCE(TIPO_CONFIRMACION, '') || '|' || "
        "COALESCE(CONFIRMADO_POR, '') FROM KX_TES_CTACTE ORDER BY FOLIO_INTERNO_TES, COMPONENTE");
    while (q.next()) r << q.value(0).toString();
    return r.join('\n');
  }
};

TEST_F(PruebaCargaXRT, Confirma_Los_Movimientos_Y_Dos_Veces_Da_Lo_Mismo) {
  const QString ruta = Escribe("XRT0503001.TXT", Devuelto() + Esperado("XRT0403001.TXT"));
  TCarga_XRT c;
  ASSERT_EQ(c.Carga(Carga(ruta)), TResultado_Carga_XRT::Cargado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Proceso Finalizado"));
  EXPECT_EQ(c.Errores.RecordCount(), 0);
  const QString esperado = QStringLiteral(
      "10||2024-03-04 00:00:00.000|-1000000.5|AUTOMATICA|XRT\n"
      "501|CAPITAL|2024-03-07 00:00:00.000|50000.0|AUTOMATICA|XRT\n"
      "501|INTERES|2024-03-07 00:00:00.000|12500.4|AUTOMATICA|XRT\n"
      "502|CAPITAL|2024-03-07 00:00:00.000|500000.0|AUTOMATICA|XRT\n"
      "502|INTERES|2024-03-07 00:00:00.000|5000.4|AUTOMATICA|XRT");
  EXPECT_EQ(Confirmaciones(), esperado);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'XRT'"), 6);
  EXPECT_EQ(Valor("SELECT Importe || '|' || Signo || '|' || Fecha || '|' || Cuenta || '|' || TRANSACCION_TES_ZEV || "
                  "'|' || COMPONENTE || '|' || COALESCE(VERSION, 'nulo') FROM KX_XRT_MOVIMIENTOS WHERE origen = 'XRT' "
                  "AND Numero_Operacion = 'CP10'"),
            QStringLiteral("-1000000.5|-|2024-03-08 00:00:00.000|12345678|CP||nulo"));

  TCarga_XRT otra;
  ASSERT_EQ(otra.Carga(Carga(ruta)), TResultado_Carga_XRT::Cargado);
  EXPECT_EQ(Confirmaciones(), esperado);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'XRT'"), 6);
}

// A full database stops the load at the first line it meets with one box that names the cause
// and the lines recorded before it.
TEST_F(PruebaCargaXRT, Con_El_Disco_Lleno_Se_Detiene_Con_Una_Caja) {
  const QString ruta = Escribe("XRT0503001.TXT", Devuelto() + Esperado("XRT0403001.TXT"));
  // Every recorded line takes a page of its own, so that the pages run out within the file.
  Ejecuta({"CREATE TABLE Relleno (x BLOB)",
           "CREATE TRIGGER Relleno_XRT AFTER INSERT ON KX_XRT_MOVIMIENTOS WHEN NEW.origen = 'XRT' BEGIN "
           "INSERT INTO Relleno VALUES (randomblob(3500)); END"});
  Ejecuta("PRAGMA max_page_count = " + QString::number(Valor("PRAGMA page_count").toInt() + 3));
  TCarga_XRT c;
  dialogos->mensajes.clear();
  EXPECT_EQ(c.Carga(Carga(ruta)), TResultado_Carga_XRT::Interrumpido);
  const int grabadas = c.Lineas_Grabadas();
  EXPECT_GT(grabadas, 0);
  EXPECT_LT(grabadas, 6);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'XRT'"), grabadas);
  ASSERT_EQ(dialogos->Textos().size(), 1) << dialogos->Textos().join(" / ").toStdString();
  const QString caja = dialogos->Textos()[0];
  EXPECT_TRUE(caja.startsWith("Carga interrumpida en la línea " + QString::number(c.Lineas_Leidas()) + ".\n"))
      << caja.toStdString();
  EXPECT_TRUE(caja.contains("El disco está lleno")) << caja.toStdString();
  EXPECT_TRUE(caja.endsWith("Líneas grabadas: " + QString::number(grabadas))) << caja.toStdString();
  EXPECT_EQ(dialogos->Ultimo().titulo, kCaption_Carga_XRT);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

// The disk full, another copy writing (its box too), a read-only database or a column the load
// writes missing, met at the third line: the load stops there with one box that names it and
// the two lines recorded, which stay.
class PruebaCargaXRTFallaBase : public PruebaCargaXRT, public ::testing::WithParamInterface<TCaso_Falla_Base> {};

TEST_P(PruebaCargaXRTFallaBase, Se_Detiene_En_La_Linea_Que_La_Encuentra) {
  const QString ruta = Escribe("XRT0503001.TXT", Devuelto() + Esperado("XRT0403001.TXT"));
  TFalla_Base_Prueba falla(GetParam().falla, Archivo_BD(), "KX_XRT_MOVIMIENTOS", "Contraparte");
  TCarga_XRT c;
  c.Procesa_Eventos = [&] {
    if (c.Lineas_Leidas() == 3) falla.Provoca();
  };
  dialogos->mensajes.clear();
  EXPECT_EQ(c.Carga(Carga(ruta)), TResultado_Carga_XRT::Interrumpido);
  falla.Deshace();
  EXPECT_EQ(c.Lineas_Grabadas(), 2);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'XRT'"), 2);
  ASSERT_EQ(dialogos->Textos().size(), 1) << dialogos->Textos().join(" / ").toStdString();
  const QString caja = dialogos->Textos()[0];
  EXPECT_TRUE(caja.startsWith("Carga interrumpida en la línea 3.\n")) << caja.toStdString();
  EXPECT_TRUE(caja.contains(falla.Causa(), Qt::CaseInsensitive)) << caja.toStdString();
  EXPECT_TRUE(caja.endsWith("\nLíneas grabadas: 2")) << caja.toStdString();
  EXPECT_EQ(dialogos->Ultimo().titulo, kCaption_Carga_XRT);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

INSTANTIATE_TEST_SUITE_P(Fallas, PruebaCargaXRTFallaBase, ::testing::ValuesIn(kCasos_Falla_Base),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(PruebaCargaXRT, Un_Archivo_Mal_Formado_No_Escribe_Nada) {
  const QByteArray buena = Devuelto().left(148);
  QByteArray letras = buena, febrero = buena, sin_numero = buena, sin_zev = buena;
  letras.replace(55, 3, "1A3");
  febrero.replace(39, 10, "31/02/2024");
  sin_numero.replace(70, 10, "          ");
  sin_zev.replace(70, 10, "ZZ999     ");
  const QString ruta = Escribe("malo.txt", buena.left(100) + "\r\n" + letras + "\r\n" + febrero + "\r\n" + sin_numero +
                                               "\r\n" + sin_zev + "\r\n");
  const QString antes = Confirmaciones();
  TCarga_XRT c;
  ASSERT_EQ(c.Carga(Carga(ruta)), TResultado_Carga_XRT::Cargado);
  EXPECT_EQ(Filas("KX_XRT_MOVIMIENTOS", "origen = 'XRT'"), 0);
  EXPECT_EQ(Confirmaciones(), antes);
  EXPECT_EQ(Errores(c.Errores), (QStringList{"Error en Linea :1 : Largo de linea distinto de 148 caracteres: 100",
                                             "Error en Linea :2 : Monto no es numerico",
                                             "Error en Linea :3 : Fecha Operacion o Fecha Valor invalida",
                                             "Error en Linea :4 : Nro. Operacion esta en blanco",
                                             "Error en Linea :5 : No existe en ZEV como traspasada a XRT. "}));
  EXPECT_EQ(dialogos->Textos().mid(dialogos->Textos().size() - 2),
            (QStringList{"Nro. Operacion esta en blanco, Error en Linea:4", "Proceso Finalizado"}));
  EXPECT_EQ(c.Lineas_Leidas(), 5);
}

TEST_F(PruebaCargaXRT, Revisa_Fecha_Y_Archivo) {
  TCarga_XRT c;
  EXPECT_EQ(c.Carga({Carpeta() + "/no_esta.txt", {}}), TResultado_Carga_XRT::Rechazado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Seleccione Fecha Carga"));
  EXPECT_EQ(c.Campo(), TCampo_Carga_XRT::Fecha);
  EXPECT_EQ(c.Carga(Carga(QStringLiteral("  "))), TResultado_Carga_XRT::Rechazado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Debe ingresar Archivo de Lectura"));
  EXPECT_EQ(c.Carga(Carga(Carpeta() + "/no_esta.txt")), TResultado_Carga_XRT::Rechazado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Archivo de Lectura no Existe"));
  EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("ERROR"));
  EXPECT_EQ(c.Campo(), TCampo_Carga_XRT::Archivo);
  // An empty file only ends.
  ASSERT_EQ(c.Carga(Carga(Escribe("vacio.txt", {}))), TResultado_Carga_XRT::Cargado);
  EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Proceso Finalizado"));
  EXPECT_EQ(c.Errores.RecordCount(), 0);
}

// A folio's number reads as the general parser reads it, digits alone or not.
TEST(Numero_Folio_XRT, Lee_Como_QString_ToDouble) {
  const char* const textos[] = {"20",
                                "0020",
                                "0",
                                "",
                                " 20",
                                "20 ",
                                "20.5",
                                "1e3",
                                "-5",
                                "abc",
                                "12a",
                                "+7",
                                "9999999999999",
                                "123456789012345",
                                "1234567890123456",
                                "99999999999999999999"};
  for (const char* t : textos) {
    const QString s = QString::fromLatin1(t);
    EXPECT_EQ(Numero_Folio_XRT(s), s.toDouble()) << t;
  }
  // A digit of another script is left to the parser.
  const QString arabe = QStringLiteral("\u0663");
  EXPECT_EQ(Numero_Folio_XRT(arabe), arabe.toDouble());
}

TEST(Nombre_Archivo_XRT, Limpia_El_Campo) {
  EXPECT_EQ(Limpia_Nombre_Archivo_XRT(QStringLiteral("\"C:\\xrt\\a.txt\";otro")), QStringLiteral("C:\\xrt\\a.txt"));
  EXPECT_EQ(Limpia_Nombre_Archivo_XRT(QStringLiteral("a.txt\tb")), QStringLiteral("a.txt"));
  EXPECT_EQ(Limpia_Nombre_Archivo_XRT(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
}

// ---- The demo data set ----

class PruebaXRT_Demo : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Abre_Base_Demo();
    carpeta = Carpeta() + QStringLiteral("/xrt");
    QDir().mkpath(carpeta);
  }
  QString carpeta;
};

TEST_F(PruebaXRT_Demo, Los_Vencimientos_Van_A_XRT_Y_Su_Archivo_Devuelto_Los_Confirma) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera({TFecha::Desde(2024, 10, 1), TFecha::Desde(2024, 10, 31), QStringLiteral("TIPINS"), carpeta}),
            TResultado_XRT::Terminado);
  EXPECT_EQ(QDir(carpeta).entryList(QDir::Files, QDir::Name), (QStringList{"XRT0110001.TXT", "XRT1510001.TXT"}));
  EXPECT_EQ(g.Errores.RecordCount(), 0);
  // The annulled deposit's movement is gone; the maturity's two are booked.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE FOLIO_INTERNO_TES = '514'"), QStringLiteral("0"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE FOLIO_INTERNO_TES = '901'"), QStringLiteral("2"));

  TCarga_XRT c;
  ASSERT_EQ(
      c.Carga({QStringLiteral(TESORERIA_DIR_DB "/demo/archivos/XRT0110001_Devuelto.TXT"), TFecha::Desde(2024, 10, 2)}),
      TResultado_Carga_XRT::Cargado);
  EXPECT_EQ(c.Errores.RecordCount(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE FOLIO_INTERNO_TES = '901' AND CONFIRMADO_POR = 'XRT' AND "
                  "FECHA_CONFIRMACION = '2024-10-02 00:00:00.000'"),
            QStringLiteral("2"));
}

// The deposit sent on 02/09 and annulled on 15/10: XRT returns the file of 15/10 exactly as it
// was sent. On that day the comparison lists the deposit once, as XRT booked it: no difference.
TEST_F(PruebaXRT_Demo, Una_Anulacion_Devuelta_Como_Se_Envio_No_Muestra_Diferencia) {
  TGeneracion_XRT g;
  ASSERT_EQ(g.Genera({TFecha::Desde(2024, 10, 1), TFecha::Desde(2024, 10, 31), QStringLiteral("TIPINS"), carpeta}),
            TResultado_XRT::Terminado);
  TCarga_XRT c;
  ASSERT_EQ(c.Carga({carpeta + QStringLiteral("/XRT1510001.TXT"), TFecha::Desde(2024, 10, 16)}),
            TResultado_Carga_XRT::Cargado);
  EXPECT_EQ(c.Errores.RecordCount(), 0);

  TComparativo_XRT comparativo;
  ASSERT_TRUE(comparativo.Compara(TFecha::Desde(2024, 10, 15), TFecha::Desde(2024, 10, 15)));
  const TTablaMemoria& t = comparativo.Comparacion;
  auto v = [&t](int i, const char* campo) { return t.Valor(i, t.Indice_Campo(QLatin1String(campo))); };
  int iLineas_CO514 = 0;
  for (int i = 0; i < t.RecordCount(); ++i) {
    const QString sNumero = v(i, "Numero_Operacion").toString();
    SCOPED_TRACE(sNumero.toStdString());
    if (v(i, "Fecha_XRT").isNull()) continue;  // pending: XRT has not returned it yet
    EXPECT_EQ(v(i, "Importe_ZEV").toDouble(), v(i, "Importe_XRT").toDouble());
    if (sNumero == QLatin1String("CO514")) {
      ++iLineas_CO514;
      EXPECT_EQ(TFecha::Desde(v(i, "Fecha_ZEV").toDateTime()).Solo_Fecha(), TFecha::Desde(2024, 10, 15));
      EXPECT_EQ(v(i, "Contraparte").toString(), QStringLiteral("BCH"));
    }
  }
  EXPECT_EQ(iLineas_CO514, 1);
}

// The database's row is held before the folder is listed, on every engine: updated, then read as
// the dialect reads a table it must keep (on SQL Server with an update lock that also holds the
// row's absence).
TEST(Carpeta_XRT, La_Identidad_Se_Lee_Con_Su_Fila_Retenida) {
  const QString sBloquea = "UPDATE KX_SYS_IDENTIDAD_BASE SET IDENTIFICADOR = IDENTIFICADOR WHERE CLAVE = 1";
  EXPECT_EQ(Sentencias_Identidad_Base(Dialecto("LOCAL")),
            (QStringList{sBloquea, "SELECT IDENTIFICADOR, ORIGEN, LUGAR FROM KX_SYS_IDENTIDAD_BASE WHERE CLAVE = 1"}));
  EXPECT_EQ(
      Sentencias_Identidad_Base(Dialecto("MSSQL")),
      (QStringList{
          sBloquea,
          "SELECT IDENTIFICADOR, ORIGEN, LUGAR FROM KX_SYS_IDENTIDAD_BASE WITH (UPDLOCK, HOLDLOCK) WHERE CLAVE = 1"}));
  EXPECT_EQ(Sentencias_Identidad_Base(Dialecto("ORACLE")),
            (QStringList{sBloquea, "SELECT IDENTIFICADOR, ORIGEN, LUGAR FROM KX_SYS_IDENTIDAD_BASE WHERE CLAVE = 1"}));
}

// The folder's lock: a second holder waits, then gives up with the box's text; given back, it
// leaves nothing in the folder and the other takes it. A folder that takes no file is not held.
TEST(Carpeta_XRT, El_Bloqueo_De_La_Carpeta_Excluye_Y_No_Deja_Rastro) {
  QTemporaryDir dir;
  const QDir carpeta(dir.path());
  TBloqueo_Carpeta_XRT uno, otro;
  QString error;
  ASSERT_TRUE(uno.Toma(carpeta, error));
  EXPECT_FALSE(otro.Toma(carpeta, error, 50));
  EXPECT_EQ(error, "La carpeta " + dir.path() +
                       " está en uso por otra generación o anulación XRT. Vuelva a intentarlo cuando termine.");
  EXPECT_FALSE(otro.Tomado());
  uno.Libera();
  EXPECT_TRUE(carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
  EXPECT_TRUE(otro.Toma(carpeta, error, 50));
  EXPECT_TRUE(otro.Tomado());
  TBloqueo_Carpeta_XRT sin_carpeta;
  EXPECT_TRUE(sin_carpeta.Toma(QDir(dir.path() + "/no-existe"), error));
  EXPECT_FALSE(sin_carpeta.Tomado());
}

// The lock file another OS user made is ours to read only: the lock holds on it all the same, so
// a run of that user waits for ours and then takes it. Needs root, to run as another user.
TEST(Carpeta_XRT, El_Bloqueo_De_Otro_Usuario_Tambien_Excluye) {
  if (::geteuid() != 0) GTEST_SKIP() << "hace falta root para correr como otro usuario";
  QTemporaryDir dir;
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
  const QDir carpeta(dir.path());
  TBloqueo_Carpeta_XRT nuestro;
  QString error;
  ASSERT_TRUE(nuestro.Toma(carpeta, error));
  // The other user's run, in a child: 0 when refused while ours holds, 1 when it took the lock.
  auto otro_usuario = [&](int iEspera_ms) {
    const pid_t hijo = ::fork();
    if (hijo == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      TBloqueo_Carpeta_XRT otro;
      QString e;
      const bool bTomado = otro.Toma(carpeta, e, iEspera_ms);
      ::_exit(bTomado && otro.Tomado() ? 1 : e.contains("está en uso") ? 0 : 2);
    }
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  };
  EXPECT_EQ(otro_usuario(50), 0);
  nuestro.Libera();
  EXPECT_EQ(otro_usuario(50), 1);
}

// A link planted under the lock's name is never followed: the run stops with its notice and no
// file appears where the link points.
TEST(Carpeta_XRT, El_Bloqueo_No_Sigue_Un_Enlace) {
  QTemporaryDir dir, otra;
  const QDir carpeta(dir.path());
  TBloqueo_Carpeta_XRT bloqueo;
  QString error;
  ASSERT_TRUE(bloqueo.Toma(carpeta, error));
  const QStringList nombres = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System);
  ASSERT_EQ(nombres.size(), 1);
  bloqueo.Libera();
  const QString destino = otra.filePath("creado");
  ASSERT_TRUE(QFile::link(destino, carpeta.filePath(nombres.front())));
  EXPECT_FALSE(bloqueo.Toma(carpeta, error, 50));
  EXPECT_TRUE(error.startsWith("No se pudo bloquear la carpeta " + dir.path() + ": ")) << error.toStdString();
  EXPECT_FALSE(bloqueo.Tomado());
  EXPECT_FALSE(QFileInfo::exists(destino));
}

TEST(Carpeta_XRT, Nombres_Pendientes) {
  const TFecha d = TFecha::Desde(2024, 10, 5);
  EXPECT_EQ(Nombre_Pendiente_XRT("XRT0510001.TXT", d, "0f3a9c1d2b4e5f60"),
            "XRT0510001.TXT.20241005.0f3a9c1d2b4e5f60.pendiente");
  const struct {
    const char* nombre;
    bool valido;
    const char* archivo;
    int version;
    const char* base;
  } casos[] = {
      {"XRT0510001.TXT.20241005.0f3a9c1d2b4e5f60.pendiente", true, "XRT0510001.TXT", 1, "0f3a9c1d2b4e5f60"},
      {"XRT05101000.TXT.20241005.0f3a9c1d2b4e5f60.pendiente", true, "XRT05101000.TXT", 1000, "0f3a9c1d2b4e5f60"},
      // Written before databases were named.
      {"XRT0510001.TXT.20241005.pendiente", true, "XRT0510001.TXT", 1, ""},
      {"XRT0510001.TXT.20241006.0f3a9c1d2b4e5f60.pendiente", false, "", 0, ""},  // another date
      {"XRT0510000.TXT.20241005.0f3a9c1d2b4e5f60.pendiente", false, "", 0, ""},  // version 0
      {"XRT0510001.TXT.20241005.0F3A.pendiente", false, "", 0, ""},
      {"XRT0510001.TXT.20241005..pendiente", false, "", 0, ""},
      {"XRT0510001.TXT.20241005.0f3a9c1d2b4e5f60", false, "", 0, ""},
      {"XRT0510001.TXT", false, "", 0, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TPendiente_XRT p;
    ASSERT_EQ(Lee_Nombre_Pendiente(c.nombre, p), c.valido);
    if (!c.valido) continue;
    EXPECT_EQ(p.sArchivo, c.archivo);
    EXPECT_EQ(p.iVersion, c.version);
    EXPECT_EQ(p.sBase, c.base);
    EXPECT_EQ(p.dFecha, d);
  }
}
