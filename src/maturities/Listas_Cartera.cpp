/*
 * Fills two in-memory lists, portfolios and instruments, from SQL and checks typed codes against
 * them. Prepara_Listas has to run before the checks: on empty lists they refuse a real code. Which
 * portfolios are listed depends on the CONSOLIDA value of the user's profile, read with the
 * globals sperfil_usuario and sempresa_usuario. The issuer search and the consolidated selection
 * are static and use neither list.
 */
#include "Listas_Cartera.h"

#include "Busqueda.h"
#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"

namespace {
const QString kConsolidado = QStringLiteral(" Informe Consolidado");

void Caja(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Advertencia) {
  Mensaje_Opciones(sMensaje, sCaption, tipo, {TBoton::Aceptar});
}

// Scans column 0 from the top, comparing trimmed and without regard to case, so "abc " finds
// "ABC". On an empty list it returns false. The caller's text is not changed to the list's
// spelling.
bool En_Lista(const TTablaMemoria& lista, const QString& sCodigo) {
  for (int f = 0; f < lista.RecordCount(); ++f)
    if (lista.Valor(f, 0).toString().trimmed().compare(sCodigo.trimmed(), Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

TListas_Cartera::TListas_Cartera() {
  Lista_Carteras.Agrega_Campo(QStringLiteral("cod_cartera"), TTipoCampo::Texto, 10, QStringLiteral("Cartera"));
  Lista_Carteras.Agrega_Campo(QStringLiteral("descripcion"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  Lista_Instrumentos.Agrega_Campo(QStringLiteral("Cod_Instrumento"), TTipoCampo::Texto, 15,
                                  QStringLiteral("Instrumento"));
  Lista_Instrumentos.Agrega_Campo(QStringLiteral("Nom_Instrumento"), TTipoCampo::Texto, 60,
                                  QStringLiteral("Descripción"));
}

// Both lists are emptied before the first query, so a false return leaves them empty rather than
// holding the portfolios of an earlier call.
bool TListas_Cartera::Prepara_Listas() {
  Lista_Carteras.EmptyTable();
  Lista_Instrumentos.EmptyTable();
  TQuery perfil;
  perfil.SQL.Add(QStringLiteral("SELECT CONSOLIDA FROM KX_SYS_PERFIL WHERE COD_PERFIL = :Perfil"));
  perfil.ParamByName(QStringLiteral("Perfil")).AsString(sperfil_usuario);
  perfil.Open();
  const bool hay_perfil = !perfil.Eof();
  const QString sConsolida = perfil.FieldByName(QStringLiteral("CONSOLIDA")).AsString().trimmed();
  perfil.Close();

  TQuery q;
  // A user without a profile row is treated as EMPRESA and sees the portfolios of the own company.
  // A profile row whose CONSOLIDA is blank or another word is refused by the last branch.
  if (!hay_perfil || sConsolida == QLatin1String("EMPRESA")) {
    q.SQL.Add(QStringLiteral("SELECT cod_cartera, descripcion FROM KX_FIN_CARTERAS WHERE COD_EMPRESA = :Empresa"));
    q.SQL.Add(QStringLiteral("ORDER BY cod_cartera"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  } else if (sConsolida == QLatin1String("HOLDING")) {
    TQuery h;
    h.SQL.Add(QStringLiteral("SELECT CODIGO_HOLDING FROM KX_SYS_DEF_HOLDING WHERE CODIGO_EMPRESA = :Empresa"));
    h.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    h.Open();
    const bool hay = !h.Eof();
    const QString sHolding = h.FieldByName(QStringLiteral("CODIGO_HOLDING")).AsString();
    h.Close();
    // A holding level needs a holding to expand: without a row for the company there is no code to
    // bind below, so the lists stay empty and the caller gets false.
    if (!hay) {
      Caja(QStringLiteral("Empresa ") + sempresa_usuario + QStringLiteral(" no pertenece a ningun holding"),
           kConsolidado, TTipoDialogo::Informacion);
      return false;
    }
    // The subquery widens the list to the portfolios of each company that shares the holding code
    // found above.
    q.SQL.Add(QStringLiteral("SELECT cod_cartera, descripcion FROM KX_FIN_CARTERAS WHERE COD_EMPRESA IN"));
    q.SQL.Add(QStringLiteral("  (SELECT CODIGO_EMPRESA FROM KX_SYS_DEF_HOLDING WHERE CODIGO_HOLDING = :Holding)"));
    q.SQL.Add(QStringLiteral("ORDER BY cod_cartera"));
    q.ParamByName(QStringLiteral("Holding")).AsString(sHolding);
  } else {
    Caja(QStringLiteral("No se ha definido nivel de consolidación para este perfil de usuario "), kConsolidado,
         TTipoDialogo::Informacion);
    return false;
  }
  q.Open();
  Lista_Carteras.Llena_Desde(q);
  q.Close();
  TQuery i;
  i.SQL.Add(QStringLiteral("SELECT Cod_Instrumento, Nom_Instrumento FROM KX_FIN_INSTRUM ORDER BY Cod_Instrumento"));
  i.Open();
  Lista_Instrumentos.Llena_Desde(i);
  i.Close();
  return true;
}

// An empty code passes, as does the word CONSOLIDA, which need not be in the list. That word is
// compared with case, while the list search ignores it. Only a refused code is cleared in the
// caller's variable.
bool TListas_Cartera::Verifica_Cartera(QString& sCartera) const {
  if (sCartera.trimmed().isEmpty() || sCartera.trimmed() == QLatin1String("CONSOLIDA") ||
      En_Lista(Lista_Carteras, sCartera))
    return true;
  Caja(QStringLiteral("¡Código Cartera Incorrecto!"), QStringLiteral("Cartera"));
  sCartera.clear();
  return false;
}

bool TListas_Cartera::Verifica_Instrumento(QString& sInstrumento) const {
  if (sInstrumento.trimmed().isEmpty() || En_Lista(Lista_Instrumentos, sInstrumento)) return true;
  Caja(QStringLiteral("¡Código Instrumento Incorrecto!"), QStringLiteral("Instrumento"));
  sInstrumento.clear();
  return false;
}

bool TListas_Cartera::Selecciona_Consolidado() {
  return Selecciona_Carteras_Consolidado(sperfil_usuario, sempresa_usuario);
}

bool TListas_Cartera::Busca_Emisor(QString& sEmisor) {
  QString sTabla = QStringLiteral("KX_SYS_ID_TIPO");
  // Under MSSQL the table name goes through Califica_Tabla, which may rewrite sTabla before it is
  // spliced into the statement. If that fails, no query is run.
  if (sDriver.trimmed().toUpper() == QLatin1String("MSSQL")) {
    bool bOk = false;
    Califica_Tabla(sTabla, bOk);
    if (!bOk) {
      Caja(QStringLiteral("Error en definicion de tabla ") + sTabla, QStringLiteral("Sistema"), TTipoDialogo::Error);
      return false;
    }
  }
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DISTINCT t.Codigo_Identidad, i.Razon_Social_Pat FROM ") + sTabla +
            QStringLiteral(" t"));
  // The left join keeps an issuer that has no identity row; it appears with its code and no name.
  q.SQL.Add(QStringLiteral("LEFT JOIN KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = t.Codigo_Identidad"));
  q.SQL.Add(QStringLiteral("WHERE t.Tipo_Empresa = 'EMI' ORDER BY t.Codigo_Identidad"));
  q.Open();
  TBusqueda b;
  b.Nombre = QStringLiteral("Dlg_Emisores");
  b.Caption = QStringLiteral("Emisores");
  b.Columnas = {{QStringLiteral("Codigo_Identidad"), 10, QStringLiteral("Código")},
                {QStringLiteral("Razon_Social_Pat"), 40, QStringLiteral("Razón Social")}};
  b.Carga(q);
  q.Close();
  // The search opens on the code the caller already has. If the user cancels, sEmisor keeps that
  // code.
  b.Posiciona(QStringLiteral("Codigo_Identidad"), sEmisor);
  if (!b.Ejecutar()) return false;
  sEmisor = b.Texto(QStringLiteral("Codigo_Identidad")).trimmed();
  return true;
}
