/*
 * Projects the basic rate of the coupons of a development table from a strip of equivalent base
 * rates. Proyecta_Tasas_Cupones drives the work: it turns due dates into terms in days, reads the
 * strip, keeps the segments around the first coupon, turns their rates into forwards and gives
 * each coupon a rate that goes back to the table as Tasa_Basica. From the reading of the strip on,
 * each step needs the result of the one before. The strip and the work list count from 1 and end
 * at a zero row, and a failure travels back through bOk, sMensaje and sTitulo.
 */
#include "Proyecciones_Tasa_Basica.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "Tabla_Mem_Desarr.h"

namespace {

const QString kTitulo_Equivalentes = QStringLiteral("Metodo Obtención de Tasas Equivalentes");

// Sets the three failure outputs but does not leave the calling function, so each call is followed
// by a return.
void Falla(bool& bOk, QString& sMensaje, QString& sTitulo, const QString& sTexto) {
  bOk = false;
  sTitulo = kTitulo_Equivalentes;
  sMensaje = sTexto;
}

// The last row of the table that the scans may reach.
int Ultima_Fila(const TArray_Mem_Desarr& Array_Mem_Desarr) {
  // iUltimo_Cupon is a count shared across the program and may exceed this table, so the vector's
  // size caps it. An empty table gives -1 at most, and loops from row 1 do not run.
  return std::min<int>(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
}

// A strip of n segments, all zero, with row 0 and the terminator.
void Dimensiona(TArray_Tasas_Equivalentes& Tasas, int n) { Tasas.assign(static_cast<size_t>(n) + 2, {}); }

}  // namespace

int Cuenta_Tramos(const TArray_Tasas_Equivalentes& Tasas) {
  int n = 0;
  while (n + 1 < static_cast<int>(Tasas.size()) && Tasas[static_cast<size_t>(n) + 1].Limite_Sup != 0) ++n;
  return n;
}

// With brackets [0,30) and [30,90), a term of 30 days gives segment 2, while 90 days or a negative
// term gives 0.
int Busca_Tramo_Plazo(const TArray_Tasas_Equivalentes& Tasas, double fDias) {
  const int n = Cuenta_Tramos(Tasas);
  for (int i = 1; i <= n; ++i) {
    const TTasas_Equivalentes& t = Tasas[static_cast<size_t>(i)];
    if (t.Limite_Inf <= fDias && fDias < t.Limite_Sup) return i;
  }
  return 0;
}

// The 0 for a miss is also the index of the blank entry, so a caller that reads the rate at the
// result gets 0 and stays inside the list.
int Busca_Proyeccion_Cupon(const TLista_Proyecciones& Lista, int iNro_Cupon) {
  for (size_t i = 1; i < Lista.size() && Lista[i].Dias_Propio != 0; ++i) {
    if (Lista[i].Nro_Cupon == iNro_Cupon) return static_cast<int>(i);
  }
  return 0;
}

void Limpia_Tasas_Equivalentes(TArray_Tasas_Equivalentes& Tasas) {
  std::fill(Tasas.begin(), Tasas.end(), TTasas_Equivalentes{});
}

// Follows Tasa_Equiv from code to code and builds the segments in a local vector that reaches
// Tasas at the very end, so a failure leaves a strip without segments. An empty sCod_Tasa skips
// the loop and gives an empty strip with bOk true.
void Obtiene_Tasas_Equivalentes(const QString& sCod_Tasa, TArray_Tasas_Equivalentes& Tasas, bool& bOk,
                                QString& sMensaje, QString& sTitulo, TFecha dFecha) {
  Tasas.assign(2, {});
  QString sCodigo = sCod_Tasa;
  QSet<QString> vistos;
  std::vector<TTasas_Equivalentes> tramos;
  double fLimite_Anterior = 0;
  TQuery q;
  q.SQL.Add(QStringLiteral(
      "SELECT b.VIGENCIA_VALOR AS Vigencia_Valor, b.VIGENCIA_MESES AS Vigencia_Meses, b.BASE_MENSUAL_TASA AS "
      "Base_Mensual_Tasa, c.Base_Porcentual AS Base_Porcentual, c.Tasa_Equiv AS Tasa_Equiv FROM KX_FIN_TASA_BASE b "
      "LEFT JOIN KX_FIN_TASA_CONVER c ON c.Cod_Tasa_Base = b.COD_TASA_BASE WHERE b.COD_TASA_BASE = :Cod_Tasa_Base"));
  while (!sCodigo.isEmpty()) {
    // A chain that comes back to a code it passed would never end.
    if (vistos.contains(sCodigo.trimmed())) {
      Falla(bOk, sMensaje, sTitulo,
            QStringLiteral("Definición circular de tasas equivalentes. Para tasa : ") + sCodigo);
      return;
    }
    vistos.insert(sCodigo.trimmed());
    q.ParamByName(QStringLiteral("Cod_Tasa_Base")).AsString(sCodigo);
    q.Open();
    const bool hay = !q.Eof();
    TTasas_Equivalentes t;
    QString sSiguiente;
    if (hay) {
      t.Vigencia_Valor = q.FieldByName(QStringLiteral("Vigencia_Valor")).AsFloat();
      t.Vigencia_Meses = q.FieldByName(QStringLiteral("Vigencia_Meses")).AsFloat();
      t.Base_Mensual_Tasa = q.FieldByName(QStringLiteral("Base_Mensual_Tasa")).AsFloat();
      t.Base_Porcentual = q.FieldByName(QStringLiteral("Base_Porcentual")).AsFloat();
      sSiguiente = q.FieldByName(QStringLiteral("Tasa_Equiv")).AsString().trimmed();
    }
    q.Close();
    if (!hay || t.Vigencia_Valor == 0) {
      Falla(bOk, sMensaje, sTitulo, QStringLiteral("No existe definición de Vigencia. Para tasa : ") + sCodigo);
      return;
    }
    // Each bracket starts where the previous one ended: Vigencia_Valor of 30, 90 and 180 along the
    // chain gives [0,30), [30,90) and [90,180). The chain has to run from shorter to longer terms,
    // or a bracket would hold no days.
    t.Limite_Inf = fLimite_Anterior;
    t.Limite_Sup = t.Vigencia_Valor;
    bool bEncontrado = false;
    Leer_Valor_Cambio(sCodigo, sCodigo, QStringLiteral("BC"), dFecha, t.Valor_Tasa, bEncontrado);
    // Zero means a missing value from here on, so a rate stored as 0 is filled from its neighbours
    // too.
    if (!bEncontrado) t.Valor_Tasa = 0;
    if (tramos.empty()) {
      t.Vigencia_Original = t.Vigencia_Valor;
      t.Vigencia_Meses_Original = t.Vigencia_Meses;
      t.Base_Porcentual_Original = t.Base_Porcentual;
    } else {
      t.Vigencia_Original = tramos.front().Vigencia_Original;
      t.Vigencia_Meses_Original = tramos.front().Vigencia_Meses_Original;
      t.Base_Porcentual_Original = tramos.front().Base_Porcentual_Original;
    }
    tramos.push_back(t);
    fLimite_Anterior = t.Limite_Sup;
    sCodigo = sSiguiente;
  }
  // A rate without a value takes the mean of the neighbours that have one.
  const int n = static_cast<int>(tramos.size());
  // The means use the values as read, so a filled value never feeds the next one: 4, 0, 0, 6
  // becomes 4, 4, 6, 6 and 4, 0, 6 becomes 4, 5, 6. In 4, 0, 0, 0, 6 the middle rate has no
  // neighbour with a value and the strip fails.
  std::vector<double> leidos(tramos.size());
  for (int i = 0; i < n; ++i) leidos[static_cast<size_t>(i)] = tramos[static_cast<size_t>(i)].Valor_Tasa;
  for (int i = 0; i < n; ++i) {
    if (leidos[static_cast<size_t>(i)] != 0) continue;
    double suma = 0;
    int cuenta = 0;
    for (int v : {i - 1, i + 1}) {
      if (v >= 0 && v < n && leidos[static_cast<size_t>(v)] != 0) {
        suma += leidos[static_cast<size_t>(v)];
        ++cuenta;
      }
    }
    if (cuenta == 0) {
      Falla(bOk, sMensaje, sTitulo,
            QStringLiteral("No existe valor de tasa ni de sus tasas vecinas. Para tasa : ") + sCod_Tasa +
                QStringLiteral(" Con fecha : ") + dFecha.Texto());
      return;
    }
    tramos[static_cast<size_t>(i)].Valor_Tasa = suma / cuenta;
  }
  Dimensiona(Tasas, n);
  for (int i = 0; i < n; ++i) Tasas[static_cast<size_t>(i) + 1] = tramos[static_cast<size_t>(i)];
  bOk = true;
}

// Keeps segments whose upper limit lies from fDias_Anterior to fDias_Propio and, when
// bMitad_Periodo is false, whose months reach the payment period. With limits 30, 90, 180 and 360,
// days 60 and 200 and bMitad_Periodo true, it keeps 90 and 180 and adds 360, giving [0,90),
// [90,180) and [180,360).
void Selecciona_Tramos(const TArray_Tasas_Equivalentes& Tasas, bool bMitad_Periodo, const QString& sReal_Estimado,
                       double fDias_Anterior, double fDias_Propio, double fPeriodo_Pago,
                       TArray_Tasas_Equivalentes& Seleccion) {
  std::vector<TTasas_Equivalentes> kept;
  const int n = Cuenta_Tramos(Tasas);
  int ultimo = 0;
  for (int i = 1; i <= n; ++i) {
    const TTasas_Equivalentes& t = Tasas[static_cast<size_t>(i)];
    if (fDias_Propio < t.Limite_Sup || fDias_Anterior > t.Limite_Sup ||
        (fPeriodo_Pago > t.Vigencia_Meses && !bMitad_Periodo)) {
      continue;
    }
    // With a marker, the segment before the first kept one goes in too, because
    // Calcula_Tasas_Implicitas divides by its factor to get the forward of the next.
    if (!sReal_Estimado.isEmpty() && kept.empty() && i > 1 && !bMitad_Periodo) {
      kept.push_back(Tasas[static_cast<size_t>(i) - 1]);
    }
    kept.push_back(t);
    ultimo = i;
  }
  if (bMitad_Periodo && ultimo > 0 && ultimo < n) kept.push_back(Tasas[static_cast<size_t>(ultimo) + 1]);
  // The limits are joined again from 0, so that terms below the first kept segment still find a
  // bracket.
  for (size_t i = 0; i < kept.size(); ++i) kept[i].Limite_Inf = i == 0 ? 0 : kept[i - 1].Limite_Sup;
  Dimensiona(Seleccion, static_cast<int>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) Seleccion[i + 1] = kept[i];
}

// Raises each rate to the number of payment periods in its term and divides by the previous
// segment's factor, which leaves the growth between both terms. With payments every 6 months, base
// 100 and rates of 4 at 6 months and 5 at 12, the factors are 1.04 and 1.05 squared, 1.1025; the
// second forward is 1.1025 / 1.04 - 1, about 6.01.
void Calcula_Tasas_Implicitas(const QString& sReal_Estimado, TArray_Tasas_Equivalentes& Seleccion, double fPeriodo_Pago,
                              bool& bOk, QString& sMensaje, QString& sTitulo) {
  const int n = Cuenta_Tramos(Seleccion);
  if (sReal_Estimado.isEmpty()) {
    for (int i = 1; i <= n; ++i)
      Seleccion[static_cast<size_t>(i)].Valor_Implicito = Seleccion[static_cast<size_t>(i)].Valor_Tasa;
    bOk = true;
    return;
  }
  if (n == 0) {
    Falla(bOk, sMensaje, sTitulo, QStringLiteral("No existen tramos de tasas para el plazo del cupón"));
    return;
  }
  double P = fPeriodo_Pago;
  if (P == 0) P = Seleccion[1].Vigencia_Meses_Original;
  if (P == 0) {
    Falla(bOk, sMensaje, sTitulo, QStringLiteral("Error en definición de periodo para tasas equivalentes (= 0)"));
    return;
  }
  double fAnterior = 0;
  for (int i = 1; i <= n; ++i) {
    TTasas_Equivalentes& t = Seleccion[static_cast<size_t>(i)];
    if (t.Base_Porcentual == 0) {
      Falla(bOk, sMensaje, sTitulo,
            QStringLiteral("Error en definición de base porcentual de tasa equivalente (= 0), tramo hasta ") +
                QString::number(t.Limite_Sup) + QStringLiteral(" días"));
      return;
    }
    const double f = std::pow(1 + t.Valor_Tasa / t.Base_Porcentual, t.Vigencia_Meses / P);
    const double implicito = i > 1 ? f / fAnterior : f;
    t.Valor_Implicito = (implicito - 1) * t.Base_Porcentual_Original;
    fAnterior = f;
  }
  bOk = true;
}

void Interpola_Tasas_Cupones(const QString& sReal_Estimado, bool bInterpola, TLista_Proyecciones& Lista,
                             const TArray_Tasas_Equivalentes& Seleccion, bool& bOk, QString& sMensaje,
                             QString& sTitulo) {
  const int n = Cuenta_Tramos(Seleccion);
  if (n == 0) {
    Falla(bOk, sMensaje, sTitulo, QStringLiteral("No existen tramos de tasas para el plazo del cupón"));
    return;
  }
  const TTasas_Equivalentes& primero = Seleccion[1];
  const double Q =
      primero.Base_Mensual_Tasa > 0 ? primero.Base_Mensual_Tasa * primero.Vigencia_Meses : primero.Vigencia_Valor;
  bool bBusca = true;
  for (size_t e = 1; e < Lista.size() && Lista[e].Dias_Propio != 0; ++e) {
    if (e > 1 && sReal_Estimado.isEmpty()) break;
    TProyeccion_Cupon& c = Lista[e];
    double L = 0, H = 0;
    int s0 = 0;
    if (bBusca) {
      s0 = Busca_Tramo_Plazo(Seleccion, c.Dias_Anterior);
      if (s0 == 0) s0 = Busca_Tramo_Plazo(Seleccion, c.Dias_Propio);
      // Neither term is in a bracket: this coupon and the later ones take the last segment's rate
      // without searching again.
      if (s0 == 0) {
        bBusca = false;
        bInterpola = false;
      } else {
        L = Seleccion[static_cast<size_t>(s0)].Valor_Implicito;
        c.Tasa_Anterior = L;
      }
    }
    if (bBusca) {
      int s2 = Busca_Tramo_Plazo(Seleccion, c.Dias_Propio);
      // When the terms are more than one segment apart, the own term moves to one first-rate term
      // after the previous one: previous 20, own 200 and a first term of 30 give 50.
      if (s2 - s0 > 1) {
        c.Dias_Propio = c.Dias_Anterior + primero.Vigencia_Original;
        s2 = Busca_Tramo_Plazo(Seleccion, c.Dias_Propio);
      }
      // The own term is in no bracket, so the coupon keeps L. Later coupons search again but are
      // not interpolated.
      if (s2 == 0) {
        H = 0;
        bInterpola = false;
      } else {
        H = Seleccion[static_cast<size_t>(s2)].Valor_Implicito;
        c.Tasa_Propia = H;
      }
    }
    if (!bBusca) L = Seleccion[static_cast<size_t>(n)].Valor_Implicito;
    if (bInterpola) {
      if (Q <= 0) {
        Falla(bOk, sMensaje, sTitulo, QStringLiteral("Error en definición de período de interpolación (<= 0)"));
        return;
      }
      const double d = c.Dias_Propio;
      // The days past the last whole period Q set the share of H - L: d = 120, Q = 90, L = 4 and H
      // = 5.5 leave 30 days and give 4.5.
      c.Tasa_Proyectada = L + (d - Q * std::trunc(d / Q)) * (H - L) / Q;
    } else {
      c.Tasa_Proyectada = L;
    }
  }
  bOk = true;
}

void Prepara_Plazos_Cupones(TArray_Mem_Desarr& Array_Mem_Desarr, int iCupon_Inicio, TFecha dFecha,
                            TLista_Proyecciones& Lista) {
  const int ultimo = Ultima_Fila(Array_Mem_Desarr);
  const int inicio = std::max(iCupon_Inicio, 1);
  Lista.assign(static_cast<size_t>(std::max(ultimo - inicio + 1, 0)) + 2, {});
  size_t e = 1;
  for (int a = inicio; a <= ultimo; ++a, ++e) {
    TRegArrayMemDesarr& fila = Array_Mem_Desarr[static_cast<size_t>(a)];
    fila.Dias_Al_Vcto = fila.Fecha_Vcto.Dias() - dFecha.Dias();
    Lista[e].Nro_Cupon = a;
    // After the first pass this reads the days the pass before has just written, so the rows must
    // run upwards. The first pass takes what the preceding row already holds.
    Lista[e].Dias_Anterior = a == 1 ? 0 : Array_Mem_Desarr[static_cast<size_t>(a) - 1].Dias_Al_Vcto;
    Lista[e].Dias_Propio = fila.Dias_Al_Vcto;
  }
}

// The marker of row iCupon_Inicio decides for the whole call: with one, the rows up to the last
// are set and bTermina is raised; without one, a single row is projected and the caller goes on
// with the next. bTermina is never lowered here, so the caller must start it at false.
void Proyecta_Tasas_Cupones(const QString& sCod_Tasa, int iCupon_Inicio, const TReg_descriptor& RegDes, bool& bOk,
                            QString& sMensaje, QString& sTitulo, bool& bTermina, TArray_Mem_Desarr& Array_Mem_Desarr,
                            const TRegistro_Fechas& Reg_Fechas, TFecha dFecha) {
  const int k = iCupon_Inicio;
  const int ultimo = Ultima_Fila(Array_Mem_Desarr);
  if (k < 1 || k > ultimo) {
    bOk = false;
    sTitulo = kTitulo_Equivalentes;
    sMensaje = QStringLiteral("Cupón fuera de la Tabla de Desarrollo: ") + QString::number(k);
    return;
  }
  QString sTipo, sAnualidad;
  double fPeriodo = 0, fBase = 0;
  Lee_Base_Conversion_Tasa(sCod_Tasa, sTipo, fPeriodo, sAnualidad, fBase, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  const QString sMarca = Array_Mem_Desarr[static_cast<size_t>(k)].Real_Estimado;
  if (fPeriodo == RegDes.PERIODO_PAGO && !sMarca.isEmpty()) {
    for (int i = k; i <= ultimo; ++i) {
      Array_Mem_Desarr[static_cast<size_t>(i)].Tasa_Basica = Array_Mem_Desarr[static_cast<size_t>(i)].Tasa_Flujo;
    }
    bTermina = true;
    return;
  }
  // A coupon due on the calculation date has no term left: it keeps its flow rate and the
  // projection starts with the next coupon (an entry of 0 days would end the work list at once).
  int inicio = k;
  for (; inicio <= ultimo && Array_Mem_Desarr[static_cast<size_t>(inicio)].Fecha_Vcto == Reg_Fechas.Fecha_Calculo;
       ++inicio) {
    TRegArrayMemDesarr& fila = Array_Mem_Desarr[static_cast<size_t>(inicio)];
    // Prepara_Plazos_Cupones reads this 0 as the previous days of the next coupon.
    fila.Dias_Al_Vcto = 0;
    fila.Tasa_Basica = fila.Tasa_Flujo;
  }
  if (inicio > ultimo) {
    if (!sMarca.isEmpty()) bTermina = true;
    bOk = true;
    return;
  }
  // Off mid-period when the calculation date is a coupon maturity or the issue date.
  bool bMitad = true;
  for (int i = 1; i <= ultimo && Array_Mem_Desarr[static_cast<size_t>(i)].Nro_Cupon == i; ++i) {
    if (Array_Mem_Desarr[static_cast<size_t>(i)].Fecha_Vcto == Reg_Fechas.Fecha_Calculo) bMitad = false;
  }
  if (Reg_Fechas.Fecha_Calculo == Reg_Fechas.Fecha_Emision) bMitad = false;

  TLista_Proyecciones Lista;
  Prepara_Plazos_Cupones(Array_Mem_Desarr, inicio, Reg_Fechas.Fecha_Calculo, Lista);
  TArray_Tasas_Equivalentes Tasas, Seleccion;
  Obtiene_Tasas_Equivalentes(sCod_Tasa, Tasas, bOk, sMensaje, sTitulo, dFecha);
  if (!bOk) return;
  Selecciona_Tramos(Tasas, bMitad, sMarca, Lista[1].Dias_Anterior, Lista[1].Dias_Propio, RegDes.PERIODO_PAGO,
                    Seleccion);
  Calcula_Tasas_Implicitas(sMarca, Seleccion, RegDes.PERIODO_PAGO, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  // bMitad is also the interpolation switch: on a coupon maturity or the issue date each coupon
  // takes the rate of its segment unchanged.
  Interpola_Tasas_Cupones(sMarca, bMitad, Lista, Seleccion, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  if (!sMarca.isEmpty()) bTermina = true;
  const int hasta = sMarca.isEmpty() ? inicio : ultimo;
  for (int i = inicio; i <= hasta; ++i) {
    Array_Mem_Desarr[static_cast<size_t>(i)].Tasa_Basica =
        Lista[static_cast<size_t>(Busca_Proyeccion_Cupon(Lista, i))].Tasa_Proyectada;
  }
}
