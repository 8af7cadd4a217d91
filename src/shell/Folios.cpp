#include "Folios.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "DM_Comun.h"
#include "Mensajes.h"
#include "Transaccion.h"

int iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
int iIntentos_Folio = iIntentos_Folio_Por_Defecto;

namespace {
// The key of a definition, bound on every statement of the counter.
void Liga_Clave(TQuery& q, const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                const QString& sTipo) {
  q.ParamByName(QStringLiteral("Codigo_Identidad")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Codigo_Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Inter_Preim")).AsString(sTipo);
  q.ParamByName(QStringLiteral("Codigo_Entidad")).AsString(sEntidad);
}

const QString kClave = QStringLiteral(
    "WHERE Codigo_Identidad = :Codigo_Identidad AND Codigo_Transaccion = :Codigo_Transaccion\n"
    "AND Inter_Preim = :Inter_Preim AND Codigo_Entidad = :Codigo_Entidad");
const QString kVigente = QStringLiteral("AND Fecha_Desde <= :Fecha AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)");

QString Identifica(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                   const QString& sTipo) {
  return sEmpresa + QStringLiteral(" - ") + sTransaccion + QStringLiteral(" - ") + sTipo + QStringLiteral(" - ") +
         sEntidad;
}
}  // namespace

void Verifica_Definicion_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                               const QString& sTipo, TFecha dFecha, qint64& iFolio, bool& bOk) {
  bOk = true;
  iFolio = 0;
  TQuery& q = Comun().QRY_General;
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT Folio_Actual, Folio_Hasta FROM KX_SYS_FOLIOS_DET"));
  q.SQL.Add(kClave);
  q.SQL.Add(kVigente);
  Liga_Clave(q, sEmpresa, sEntidad, sTransaccion, sTipo);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha.Solo_Fecha());
  q.Open();
  const TCampo actual = q.FieldByName(QStringLiteral("Folio_Actual"));
  const TCampo hasta = q.FieldByName(QStringLiteral("Folio_Hasta"));
  q.Close();
  q.Unprepare();
  if (actual.IsNull()) {
    bOk = false;
    return;
  }
  if (!hasta.IsNull() && actual.AsLargeInt() > hasta.AsLargeInt()) {
    Mensaje_Opciones(QStringLiteral("No se encontró definición vigente para folio\nPara: ") +
                         Identifica(sEmpresa, sEntidad, sTransaccion, sTipo) +
                         QStringLiteral("\nFolio supero rango definido\nAvise al administrador del sistema"),
                     QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
    bOk = false;
    return;
  }
  iFolio = actual.AsLargeInt();
}

void Obtiene_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                   TFecha dFecha, qint64& iFolio, bool& bOk) {
  bOk = true;
  Verifica_Definicion_Folio(sEmpresa, sEntidad, sTransaccion, sTipo, dFecha, iFolio, bOk);
  if (!bOk) return;
  iFolio = 0;

  TQuery& q = Comun().QRY_General;
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT Fecha_Desde FROM KX_SYS_FOLIOS_DET"));
  q.SQL.Add(kClave);
  q.SQL.Add(kVigente);
  Liga_Clave(q, sEmpresa, sEntidad, sTransaccion, sTipo);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha.Solo_Fecha());
  q.Open();
  const bool hay = !q.Eof();
  const TFecha dDesde = q.FieldByName(QStringLiteral("Fecha_Desde")).AsDateTime();
  q.Close();
  if (!hay) {
    bOk = false;
    return;
  }

  QString sError;
  for (int intento = 1; intento <= qMax(1, iIntentos_Folio); ++intento) {
    try {
      TTransaccion transaccion;
      // The range limit is part of the update: a copy that finds the counter past
      // Folio_Hasta changes nothing, however many copies run at once.
      q.SQL.Clear();
      q.SQL.Add(QStringLiteral("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = Folio_Actual + 1"));
      q.SQL.Add(kClave);
      q.SQL.Add(QStringLiteral("AND Fecha_Desde = :Fecha_Desde AND Folio_Actual IS NOT NULL"));
      q.SQL.Add(QStringLiteral("AND (Folio_Hasta IS NULL OR Folio_Actual <= Folio_Hasta)"));
      Liga_Clave(q, sEmpresa, sEntidad, sTransaccion, sTipo);
      q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(dDesde);
      const int filas = q.ExecSQL();
      if (filas == 0) {
        // Another copy took the last folio of the range, or the definition is gone.
        transaccion.Deshacer();
        qint64 iActual = 0;
        bool bVigente = false;
        Verifica_Definicion_Folio(sEmpresa, sEntidad, sTransaccion, sTipo, dFecha, iActual, bVigente);
        bOk = false;
        return;
      }
      // Still inside the update's transaction: no other copy can have moved the counter.
      q.SQL.Clear();
      q.SQL.Add(QStringLiteral("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET"));
      q.SQL.Add(kClave);
      q.SQL.Add(QStringLiteral("AND Fecha_Desde = :Fecha_Desde"));
      Liga_Clave(q, sEmpresa, sEntidad, sTransaccion, sTipo);
      q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(dDesde);
      q.Open();
      const qint64 iNuevo = q.FieldByName(QStringLiteral("Folio_Actual")).AsLargeInt();
      q.Close();
      if (!transaccion.Confirmar()) throw EErrorBaseDatos(QStringLiteral("No se pudo confirmar el folio tomado"));
      q.Unprepare();
      iFolio = iNuevo - 1;
      return;
    } catch (const EErrorBaseDatos& e) {
      q.Close();
      q.Unprepare();
      sError = e.Mensaje();
      if (intento < iIntentos_Folio) Espera(iEspera_Reintento_Folio);
    }
  }
  Mensaje_Opciones(QStringLiteral("No se pudo obtener folio\nPara: ") +
                       Identifica(sEmpresa, sEntidad, sTransaccion, sTipo) +
                       QStringLiteral("\nEl contador de folios sigue bloqueado después de ") +
                       QString::number(qMax(1, iIntentos_Folio)) + QStringLiteral(" intentos\n") + sError +
                       QStringLiteral("\nIntente nuevamente o avise al administrador del sistema"),
                   QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
  bOk = false;
}

void Siguiente_Correlativo_Archivo(QString& sTexto, const QString& sNombre_Contador, bool& bOk) {
  bOk = true;
  QString sDirectorio;
  Directorio_Temporal(sDirectorio);
  const QString archivo = QDir(sDirectorio).filePath(sNombre_Contador + QStringLiteral(".dat"));
  qint64 numero = 0;
  if (QFile::exists(archivo)) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      bOk = false;
    } else {
      const QString linea = QString::fromLatin1(f.readLine()).trimmed();
      f.close();
      bool convertido = false;
      const qint64 leido = linea.toLongLong(&convertido);
      if (!convertido) {
        bOk = false;
      } else {
        numero = leido + 1;
        QSaveFile salida(archivo);
        bOk = salida.open(QIODevice::WriteOnly | QIODevice::Text) &&
              salida.write(QByteArray::number(numero) + '\n') > 0 && salida.commit();
      }
    }
  } else {
    numero = 1;
    QSaveFile salida(archivo);
    bOk = salida.open(QIODevice::WriteOnly | QIODevice::Text) && salida.write("1\n") > 0 && salida.commit();
  }
  sTexto = sTexto.trimmed() + QString::number(numero).trimmed();
}
