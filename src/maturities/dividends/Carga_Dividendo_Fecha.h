#pragma once
// The dividend load with payment date without its window: the validation of the file against
// the instrument codes and the "VCTO" rows of the user's company, its error table with the four
// control rows, and the load of the validated file in one transaction, each row through the one
// payment writer (a coupon a live settlement pays is refused, the paid MC is stored in the currency
// the money rule requires). Messages go through the dialog seam; nothing waits on the user while
// the transaction is open.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "Archivos_Dividendos.h"
#include "Consulta.h"
#include "Fecha.h"
#include "Pago_Cupon.h"
#include "Sentencia_Lote.h"

inline const QString kModulo_Carga_Dividendos = QStringLiteral("Carga Dividendos");
inline const QString kMascara_Control = QStringLiteral("###,###,###,###.##");

// One row of the error table (T_Paradox).
struct TFila_Error_Carga {
  QString Modulo;
  QString Error;
};

// The fields of the screen that a validation depends on.
struct TParametros_Carga_Fecha {
  QString sArchivo;                                       // FilenameEdit
  QString sPosicion;                                      // fnro_eliminar
  TTipo_Archivo_Fecha tipo = TTipo_Archivo_Fecha::Plano;  // RG_Archivo
};

enum class TResultado_Carga_Fecha {
  Rechazado,       // a check of the fields refused the pass (its box shown)
  Con_Errores,     // validated with errors: "&Errores"
  Sin_Errores,     // validated clean: the report at once and "&Carga"
  No_Validado,     // load asked without a clean validation of these fields: nothing done
  Archivo_Cambio,  // the file changed since its validation: nothing written
  Fallido,         // the load rolled back (its box shown)
  Cargado,         // the load committed
};

class TCarga_Dividendo_Fecha {
 public:
  // The progress text (Lbl_Registro). The validation calls it for every line, so that the
  // screen can repaint; the load calls it only once its transaction has ended.
  std::function<void(const QString&)> Muestra_Registro;

  // The checks common to both passes; on a refusal the focus goes to the file name. With
  // "Plano" the quotes are removed from the file name, which the screen writes back.
  TResultado_Carga_Fecha Validar(TParametros_Carga_Fecha& p);
  TResultado_Carga_Fecha Cargar(TParametros_Carga_Fecha& p);

  // Whether "&Carga" may run: the last validation was clean and was made on these fields.
  bool Carga_Habilitada(const TParametros_Carga_Fecha& p) const;
  // Forgets the validation (a field changed).
  void Invalida() { validado_ = false; }

  // The error table: rebuilt empty when the screen is shown; each validation appends.
  const QList<TFila_Error_Carga>& Errores() const { return errores_; }
  void Reinicia_Errores() { errores_.clear(); }
  void Inserta_Errores(const QString& sModulo, const QString& sTexto);
  const QString& Registro() const { return registro_; }

  // The lookups of the validation, for the user's company and "VCTO" rows. A failing query is
  // a negative answer.
  bool Existe_Nemotecnico(const QString& sNemotecnico);
  bool Existe_Cupon(const QString& sNemotecnico, int iCupon);
  bool Cupon_No_Pagado(const QString& sNemotecnico, int iCupon);
  bool valida_Cupon_Fecha(const QString& sNemotecnico, int iCupon, TFecha dVencimiento);

 private:
  bool Revisa_Campos(TParametros_Carga_Fecha& p, qint64& iPosicion);
  // The "VCTO" rows of the line's instalment in the user's company.
  void Lee_Filas(const TLinea_Dividendo_Fecha& l, std::vector<TFila_Cupon>& filas);
  // The close that locks a row of the line: its message, empty when none.
  QString Cierre_Bloquea(const TLinea_Dividendo_Fecha& l, const std::vector<TFila_Cupon>& filas);

  // What a pass needs to make a line's payments: the national currency (the file's pesos), the
  // "MOVTO_CAJA" switch, and the currencies read so far.
  struct TMonedas_Carga {
    QString sNacional;
    bool bMovto_Caja = false;
    TMonedas_Pago* monedas = nullptr;
    QHash<QString, QString> unidades;  // the unit of each instrument code, empty when none is known
  };
  TMonedas_Carga Monedas_Carga(TMonedas_Pago& monedas);
  bool Unidad_Nemotecnico(const QString& sNemotecnico, TMonedas_Carga& m, QString& sUnidad);
  enum class TEstado_Cupon {
    Libre,      // the writes of its rows are in escrituras (none for a line that pays nothing)
    Pagado,     // a row is paid already
    Rechazado,  // a live settlement pays it, or its payment cannot be stored: sMotivo says why
  };
  TEstado_Cupon Pagos_Linea(const TLinea_Dividendo_Fecha& l, int iRegistro, const std::vector<TFila_Cupon>& filas,
                            TMonedas_Carga& m, std::vector<TEscritura_Pago>& escrituras, QString& sMotivo);
  void Registro(const QString& s);

  struct TValidacion {
    QString sArchivo;
    qint64 iPosicion = 0;
    TTipo_Archivo_Fecha tipo = TTipo_Archivo_Fecha::Plano;
    qint64 iTamano = 0;
    QByteArray sha256;
  };
  bool validado_ = false;
  TValidacion validacion_;
  QList<TFila_Error_Carga> errores_;
  QString registro_;

  TQuery Qry_Nemotecnico;
  TQuery Qry_Cupon;
  TQuery Qry_No_Pagado;
  TQuery Qry_Cupon_Fecha;
  TSentencia_Lote Sen_Filas;
};
