/*
 * Asks the user for a number, two dates or a calendar date, and moves values between date fields
 * and a memory table. Each request is a struct filled with the initial values and handed to
 * Dialogos(), which leaves the answer in the same struct. Dialogo_Calendario_Campo joins both
 * halves: it asks for the date, stores it in the bound field and reads back the text to show.
 */
#include "Dialogos_Entrada.h"

#include "DM_Comun.h"
#include "Tabla_Memoria.h"

void Pide_Valor_Float(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, bool& bAceptado,
                      double& fValor, double fValor_Inicial) {
  TPedido_Numero p;
  p.sCaption = sCaption;
  p.sTitulo_1 = sTitulo_1;
  p.sTitulo_2 = sTitulo_2;
  p.fValor = fValor_Inicial;
  const int resultado = Dialogos().Ejecutar_Formulario(p);
  // A changed value counts as accepted whatever button closed the form: starting at 5, a form left
  // at 7 without OK still gives 7.
  bAceptado = p.fValor != fValor_Inicial || resultado == mrOk;
  if (bAceptado) fValor = p.fValor;
}

void Pide_Dos_Fechas(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, TFecha dFecha_1,
                     TFecha dFecha_2, const QString& sTitulo_3, TFecha& dFecha_1_Out, TFecha& dFecha_2_Out,
                     bool& bAceptado) {
  TPedido_Dos_Fechas p;
  p.sCaption = sCaption;
  p.sTitulo_1 = sTitulo_1;
  p.sTitulo_2 = sTitulo_2;
  p.sTitulo_3 = sTitulo_3;
  p.dFecha_1 = dFecha_1;
  p.dFecha_2 = dFecha_2;
  const int resultado = Dialogos().Ejecutar_Formulario(p);
  // Changing one date is enough: both outputs are then written, even without OK.
  bAceptado = !(p.dFecha_1 == dFecha_1 && p.dFecha_2 == dFecha_2 && resultado != mrOk);
  if (bAceptado) {
    dFecha_1_Out = p.dFecha_1;
    dFecha_2_Out = p.dFecha_2;
  }
}

bool Pide_Fecha_Calendario(const QString& sTexto, const QRect& rCampo, QString& sFecha) {
  TPedido_Calendario p;
  p.rCampo = rCampo;
  bool valida = false;
  const TFecha fecha = TFecha::Desde_Texto(sTexto.trimmed(), &valida);
  // Only the day of the server's date and time is used.
  p.dFecha = valida ? fecha : TFecha::Desde(Obtiene_Fecha_Servidor().A_QDate());
  if (Dialogos().Ejecutar_Formulario(p) != mrOk) return false;
  sFecha = p.dFecha.Texto();
  return true;
}

namespace {
// The field of the row that an edit reaches; an empty table gets its first row.
TCampoTabla Campo_Para_Editar(const TCampo_Enlazado& enlace) {
  TTablaMemoria& t = *enlace.tabla;
  if (t.IsEmpty())
    t.Append();
  else if (t.Eof())
    t.Last();
  return t.FieldByName(enlace.sCampo);
}
}  // namespace

void Asigna_Texto_Campo(const TCampo_Enlazado& enlace, const QString& sTexto) {
  TCampoTabla campo = Campo_Para_Editar(enlace);
  if (campo.Definicion().Tipo != TTipoCampo::Fecha) {
    campo.AsString(sTexto);
    return;
  }
  bool valida = false;
  const TFecha fecha = TFecha::Desde_Texto(sTexto.trimmed(), &valida);
  if (valida)
    campo.AsDateTime(fecha);
  else
    campo.Clear();
}

QString Texto_Campo(const TCampo_Enlazado& enlace) {
  TTablaMemoria& t = *enlace.tabla;
  if (t.IsEmpty()) return {};
  // Reading past the end also moves the table's own cursor to its last row.
  if (t.Eof()) t.Last();
  const TCampoTabla campo = t.FieldByName(enlace.sCampo);
  if (campo.IsNull()) return {};
  if (campo.Definicion().Tipo == TTipoCampo::Fecha) return campo.AsDateTime().Texto();
  return campo.AsString();
}

bool Dialogo_Calendario_Campo(const TCampo_Enlazado& enlace, const QRect& rCampo, QString& sTexto) {
  QString fecha;
  if (!Pide_Fecha_Calendario(sTexto, rCampo, fecha)) return false;
  if (enlace.Enlazado()) {
    Asigna_Texto_Campo(enlace, fecha);
    // The text is read back from the field, so the screen shows what was stored.
    sTexto = Texto_Campo(enlace);
  } else {
    sTexto = fecha;
  }
  return true;
}
