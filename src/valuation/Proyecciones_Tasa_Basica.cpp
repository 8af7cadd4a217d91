#include "Proyecciones_Tasa_Basica.h"

void Proyeccion_Simple(const QString& sMetodo, const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                       bool& bOk, QString& sMensaje, QString& sTitulo, const QString& sTipo_Valuacion,
                       double fValorInvertidoUM_Compra, bool bCon_Cupon, double fNominales_Compra,
                       const TRegistro_Fechas& Reg_Fechas, const TReg_descriptor& RegDes, const QString& sNemotecnico,
                       TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sTipo_Instrumento) {
  bOk = false;
  sTitulo = QStringLiteral("Proyeccion_Simple");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Futuros_Implicitos(const QString& sMetodo, const TRegFormulaPAR& RegFormulaPAR,
                        const TRegFormulaTIR& RegFormulaTIR, bool& bOk, QString& sMensaje, QString& sTitulo,
                        const QString& sTipo_Valuacion, double fValorInvertidoUM_Compra, bool bCon_Cupon,
                        double fNominales_Compra, const TRegistro_Fechas& Reg_Fechas, const TReg_descriptor& RegDes,
                        const QString& sNemotecnico, TArray_Mem_Desarr& Array_Mem_Desarr,
                        const QString& sTipo_Instrumento) {
  bOk = false;
  sTitulo = QStringLiteral("Futuros_Implicitos");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Proyecta_Tasas_Cupones(const QString& sCod_Tasa, int iCupon_Inicio, const TReg_descriptor& RegDes, bool& bOk,
                            QString& sMensaje, QString& sTitulo, bool& bTermina, TArray_Mem_Desarr& Array_Mem_Desarr,
                            const TRegistro_Fechas& Reg_Fechas, TFecha dFecha) {
  bOk = false;
  sTitulo = QStringLiteral("Proyecta_Tasas_Cupones");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Obtiene_Tasas_Equivalentes(const QString& sCod_Tasa, TArray_Tasas_Equivalentes& Tasas, bool& bOk,
                                QString& sMensaje, QString& sTitulo, TFecha dFecha) {
  bOk = false;
  sTitulo = QStringLiteral("Obtiene_Tasas_Equivalentes");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Selecciona_Tramos(const TArray_Tasas_Equivalentes& Tasas, bool bMitad_Periodo, const QString& sReal_Estimado,
                       double fDias_Anterior, double fDias_Propio, double fPeriodo_Pago,
                       TArray_Tasas_Equivalentes& Seleccion) {}

void Calcula_Tasas_Implicitas(const QString& sReal_Estimado, TArray_Tasas_Equivalentes& Seleccion, double fPeriodo_Pago,
                              bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Calcula_Tasas_Implicitas");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Interpola_Tasas_Cupones(const QString& sReal_Estimado, bool bInterpola, TLista_Proyecciones& Lista,
                             const TArray_Tasas_Equivalentes& Seleccion, bool& bOk, QString& sMensaje,
                             QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Interpola_Tasas_Cupones");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Prepara_Plazos_Cupones(TArray_Mem_Desarr& Array_Mem_Desarr, int iCupon_Inicio, TFecha dFecha,
                            TLista_Proyecciones& Lista) {}

int Busca_Tramo_Plazo(const TArray_Tasas_Equivalentes& Tasas, double fDias) { return 0; }

int Cuenta_Tramos(const TArray_Tasas_Equivalentes& Tasas) { return 0; }

int Busca_Proyeccion_Cupon(const TLista_Proyecciones& Lista, int iNro_Cupon) { return 0; }

void Limpia_Tasas_Equivalentes(TArray_Tasas_Equivalentes& Tasas) {}
