#pragma once
// What the XRT screens share: the settings keys, the error list, the flow-code mappings of a
// movement, its XRT operation number, the movements already sent and the rows of
// KX_XRT_MOVIMIENTOS, replaced and never updated.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "Consulta.h"
#include "Fecha.h"
#include "Sentencia_Lote.h"
#include "Tabla_Memoria.h"

inline const QString kSeccion_XRT = QStringLiteral("XRT");
inline const QString kClave_Carpeta_XRT = QStringLiteral("Carpeta");
inline const QString kClave_Clasificacion_XRT = QStringLiteral("Clasificacion");
inline const QString kOrigen_ZEV = QStringLiteral("ZEV");
inline const QString kOrigen_XRT = QStringLiteral("XRT");
inline const QString kOrigen_OMD_ZEV = QStringLiteral("OMD - ZEV");

inline const QString kMovimiento_Inicio = QStringLiteral("INICIO");
inline const QString kMovimiento_Vcto = QStringLiteral("VCTO");
inline const QString kMovimiento_Anulacion = QStringLiteral("ANULACION");

// The error list of the batch screens (T_Paradox): Error, Nemotecnico, Emisor, Instrumento,
// Serie, Modulo, Modulo_Error.
void Define_Lista_Errores_XRT(TTablaMemoria& t);
// A generation's row: the movement's mnemonic and instrument, a blank issuer and series.
void Agrega_Error_XRT(TTablaMemoria& t, const QString& sError, const QString& sModulo, const QString& sNemotecnico,
                      const QString& sInstrumento);
// A load's row: empty mnemonic, issuer and instrument, a blank series.
void Agrega_Error_XRT(TTablaMemoria& t, const QString& sError, const QString& sModulo);

// One mapping found for a movement.
struct TFlujo_XRT {
  QString sCodigo_Flujo;
  QString sCodigo_Presup;
  QString sDescripcion;  // Desc_Detail of "TIPFLU"
  QString sComponente;   // empty when none
};

// The mappings of the transaction and movement kind: those naming the instrument, else those of
// the run's classification type whose node classifies the instrument. Mappings whose flow code
// is not in "TIPFLU" are never found.
// A run asks each combination once: the mappings stay as read until Olvida (the start of a run).
class TFlujos_XRT {
 public:
  QList<TFlujo_XRT> Resuelve(const QString& sTransaccion, const QString& sMovimiento, const QString& sInstrumento,
                             const QString& sClasificacion);
  void Olvida() {
    leidos_.clear();
    ultimo_ = {};
  }

 private:
  QList<TFlujo_XRT> Lee(const QString& sTransaccion, const QString& sMovimiento, const QString& sInstrumento,
                        const QString& sClasificacion);
  TQuery Qry_Instrumento;
  TQuery Qry_Clasificacion;
  QHash<QString, QList<TFlujo_XRT>> leidos_;
  // The combination asked last and its mappings: a run's rows of one kind come together.
  struct TUltimo {
    bool bHay = false;
    QString sTransaccion, sMovimiento, sInstrumento, sClasificacion;
    QList<TFlujo_XRT> flujos;
  } ultimo_;
};

// The operation number: XRT code of the transaction + folio + XRT code of the component.
// False and the reason (its error text) when a code is missing. A run looks each code up once
// per day: the codes stay as read until Olvida (the start of a run).
class TNumeros_XRT {
 public:
  bool Numero(const QString& sTransaccion, const QString& sFolio, const QString& sComponente, TFecha dFecha,
              QString& sNumero, QString& sError);
  void Olvida() { codigos_.clear(); }

 private:
  struct TCodigo {
    QString sObjeto, sSistema;
    TFecha dFecha;
    bool bExiste = false;
    QString sCodigo;  // trimmed
  };
  // The XRT equivalence of a system code ("TRANSAC" or "COMPONENTE") on the day.
  const TCodigo& Codigo(const QString& sObjeto, const QString& sSistema, TFecha dFecha);
  std::vector<TCodigo> codigos_;
};

// The first group of "ZEV" rows of an operation number (the already-sent check).
struct TEnviado_XRT {
  bool bExiste = false;
  QString sTransaccion_Tes, sFolio_Tes, sTransaccion_Omd, sFolio_Omd, sEmpresa, sComponente;
  double fImporte = 0;
};

// A row of KX_XRT_MOVIMIENTOS.
struct TMovimiento_XRT {
  QString sEmpresa, sOrigen;
  TFecha dFecha;
  QString sCod_Flujo, sCuenta, sCod_Presup;
  TFecha dFecha_Operacion, dFecha_Valor;
  double fImporte = 0;
  QString sSigno, sNumero_Operacion, sTexto, sContraparte, sConcepto;
  int iAMY = 0;
  TFecha dFecha_Movimiento_ZEV;  // the zero date: NULL
  QString sTransaccion_Tes, sFolio_Tes, sTransaccion_Omd, sFolio_Omd;
  int iItem_Omd = 0;
  int iNro_Cupon = 0;
  TFecha dFecha_Hora;
  QString sComponente;
  int iVersion = 0;  // 0: NULL
};

// The key of a flow's current-account movements, bound as Clave_Flujo_CtaCte_XRT asks.
struct TClave_CtaCte_XRT {
  QString sTransaccion_Tes, sFolio_Tes, sTransaccion_Omd;
  double fFolio_Omd = 0;
};
// Binds c at p[0..3], the positions of ":Tran_Tes", ":Folio_Tes", ":Tran_Omd" and ":Folio_Omd"
// in q's text: the blank-or-NULL forms as Clave_Flujo_CtaCte_XRT compares them.
void Liga_Clave_Flujo_CtaCte_XRT(TSentencia_Lote& q, const int* p, const TClave_CtaCte_XRT& c);
struct TExistentes_XRT {
  bool bEnviados = false;  // a "ZEV" row of one of the numbers
  bool bCtaCte = false;    // a current-account movement of the flow
};

// The statements on KX_XRT_MOVIMIENTOS, each with its query.
class TTabla_XRT {
 public:
  TEnviado_XRT Enviado(const QString& sEmpresa, const QString& sNumero_Operacion);
  // What a flow's writes may replace, in one statement: whether any "ZEV" row carries one of the
  // numbers (without the grouping of Enviado: when none does, Enviado answers no row for each),
  // and whether any current-account movement has the flow's key (Clave_Flujo_CtaCte_XRT), of
  // any component.
  TExistentes_XRT Existentes(const QString& sEmpresa, const QStringList& numeros, const TClave_CtaCte_XRT& clave);
  // Deletes the rows of the same company, origin and operation number and inserts this one.
  void Reemplaza(const TMovimiento_XRT& m);
  // Inserts this one beside the rows of its operation number.
  void Agrega(const TMovimiento_XRT& m);
  int Borra(const QString& sEmpresa, const QString& sOrigen, const QString& sNumero_Operacion);
  // One more than the greatest version of the rows of the movement date (1 when none).
  int Siguiente_Version(TFecha dFecha);
  // Whether the statements a row sends (Existentes, Borra, Agrega) use the engine's own
  // statement (TSentencia_Lote::Directa); false releases them, before the connection closes.
  void Directas(bool bDirectas);

 private:
  TQuery Qry_Enviado;
  // Existentes' statement for n numbers at position n - 1, with the positions of its values
  // (the company, the flow's key, then the numbers).
  struct THay {
    std::unique_ptr<TSentencia_Lote> q;
    std::vector<int> p;
  };
  std::vector<THay> hay_;
  bool directas_ = false;
  // Borra and Agrega: straight to the engine during a generation, through their queries otherwise.
  TSentencia_Lote Lote_Borra;
  TSentencia_Lote Lote_Inserta;
  std::array<int, 3> pos_borra_{};
  std::array<int, 25> pos_inserta_{};
  TQuery Qry_Version;
};

// The positions of the values named in a batch statement's text, in that order, each looked up
// once; a name the text lacks raises EErrorBaseDatos.
template <size_t N>
std::array<int, N> Posiciones_XRT(const TSentencia_Lote& q, const char* const (&nombres)[N]) {
  std::array<int, N> r{};
  for (size_t i = 0; i < N; ++i) r[i] = q.Indice(QLatin1String(nombres[i]));
  return r;
}
// A date bound as a query's AsFecha_O_Nulo binds it: the zero date as NULL.
void Liga_Fecha_O_Nulo_XRT(TSentencia_Lote& q, int i, TFecha d);

// Empty text bound as text, never as NULL (a null QString binds NULL).
inline QString Texto_Clave(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// The terms that find the current-account movement (KX_TES_CTACTE) of an XRT movement:
// :Empresa, :Tran_Tes, :Folio_Tes, :Tran_Omd, :Folio_Omd and :Componente, each blank text key
// (stored or bound as NULL, '' or blanks: Oracle keeps '' as NULL) matching a blank one. The
// operation's folio drives the index: the company, shared by nearly every row, never does.
QString Clave_CtaCte_XRT();
// The same terms without the component: every component's movements of one flow.
QString Clave_Flujo_CtaCte_XRT();

// A folio kept as a number, in its text form ("20", not "20.0").
QString Texto_Folio_XRT(double fFolio);
// The number of a folio's text as QString::toDouble reads it (0 when it is none); digits alone
// are read without the general parser.
double Numero_Folio_XRT(const QString& sFolio);
