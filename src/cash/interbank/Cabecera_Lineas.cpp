/*
 * Runs the header-and-lines life cycle: a command checks the state, asks the derived screen for
 * its rules and statements through virtual methods, and leaves the outcome in estado_, Controles
 * and sFoco for the form. Asigna and the line commands work only while editing. Graba and Elimina
 * collect failures inside the transaction and show them after the rollback. Crea must run on the
 * finished object, since the derived class defines the tables.
 */
#include "Cabecera_Lineas.h"

#include "Calendario.h"
#include "Cierre_Tesoreria.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Folios.h"
#include "Mensajes.h"
#include "Permisos.h"
#include "Transaccion.h"
#include "Valores.h"

QString Texto_No_Nulo(const QString& texto) { return texto.isNull() ? QStringLiteral("") : texto; }

TCabecera_Lineas::TCabecera_Lineas(const QString& sTransaccion_Pantalla, const QString& sCaption_Pantalla)
    : sTransaccion(sTransaccion_Pantalla), sCaption(sCaption_Pantalla) {}

void TCabecera_Lineas::Crea() {
  bool bEjecuta = false, bInserta = false, bElimina = false, bModifica = false;
  Permisos_Programa(sempresa_usuario, sperfil_usuario, QStringLiteral("ZEV_TE_06_01"), bEjecuta, bInserta, bElimina,
                    bModifica);
  Controles.bInserta = bInserta;
  Controles.bElimina = bElimina;
  Controles.bModifica = bModifica;
  Define_Tablas();
  Vacia();
}

QVariant TCabecera_Lineas::Valor(const QString& sCampo) const {
  const int c = T_Cabecera.Indice_Campo(sCampo);
  // An unknown field name reads like an empty header, so a misspelling shows as a blank value and
  // not as an error.
  if (T_Cabecera.IsEmpty() || c < 0) return {};
  return T_Cabecera.Valor(0, c);
}

QString TCabecera_Lineas::Texto(const QString& sCampo) const { return Valor_Texto(Valor(sCampo)); }

TFecha TCabecera_Lineas::Fecha() const { return Valor_Fecha(Valor(Campo_Fecha())); }

bool TCabecera_Lineas::Asigna(const QString& sCampo, const QVariant& valor) {
  if (!En_Edicion() || T_Cabecera.IsEmpty()) return false;
  const int c = T_Cabecera.Indice_Campo(sCampo);
  if (c < 0) return false;
  T_Cabecera.Asigna(0, c, valor);
  return true;
}

void TCabecera_Lineas::Vacia() {
  T_Cabecera.EmptyTable();
  T_Detalle.EmptyTable();
  estado_ = TEstado_Cabecera::Vacia;
}

bool TCabecera_Lineas::Cierre_Bloquea() {
  return Cierre_Tesoreria_Bloquea(sempresa_usuario, Cartera_Cierre(), Fecha(), sCaption);
}

void TCabecera_Lineas::Muestra_Fallas(const TFallas_Grabacion& fallas) {
  for (const TFalla_Grabacion& f : fallas) Mensaje_Opciones(f.sTexto, f.sCaption, f.Tipo, {TBoton::Aceptar});
}

void TCabecera_Lineas::Inserta() {
  sFoco.clear();
  if (En_Edicion()) return;
  Vacia();
  T_Cabecera.Append();
  // Set before the next call: Asigna writes nothing unless an entry state is on.
  estado_ = TEstado_Cabecera::Nueva;
  Asigna(QStringLiteral("Transaccion"), sTransaccion);
  Controles.bCampos = true;
  Controles.bBusqueda = false;
  sFoco = Foco_Inicial();
}

void TCabecera_Lineas::Modifica() {
  sFoco.clear();
  if (En_Edicion()) return;
  if (Cierre_Bloquea()) return;
  if (!Cargado()) return;
  estado_ = TEstado_Cabecera::Modificada;
  // The key fields stay disabled: Borra_Movimiento finds the stored rows by the header's current
  // values, so a changed key would miss the old rows and leave them beside the new ones.
  Controles.bCampos = false;
  Controles.bBusqueda = false;
}

// A refusal up to and including the folio step leaves the header in its entry state, so the user
// can correct it and save again. The checks come before the folio, so refused input takes no
// number.
bool TCabecera_Lineas::Graba() {
  sFoco.clear();
  if (!En_Edicion()) return false;
  // The close first: an empty date is tested as the zero date.
  if (Cierre_Bloquea()) return false;
  if (!Valida_Cabecera()) return false;
  if (T_Detalle.IsEmpty()) {
    Mensaje_Opciones(QStringLiteral("No Existen Registros en Detalle "), sCaption, TTipoDialogo::Error,
                     {TBoton::Aceptar});
    return false;
  }
  if (!Valida_Lineas()) return false;
  // A new header takes its folio before the transaction: a failed save uses it up.
  if (estado_ == TEstado_Cabecera::Nueva) {
    qint64 iFolio = 0;
    bool bOk = false;
    Obtiene_Folio(sempresa_usuario, QStringLiteral(" "), sTransaccion, QStringLiteral("I"),
                  Solo_Fecha(Obtiene_Fecha_Servidor()), iFolio, bOk);
    if (!bOk) {
      Mensaje_Opciones(QStringLiteral("No se encuentro definición vigente para folio\n") + sempresa_usuario +
                           QStringLiteral(" - ") + sTransaccion + QStringLiteral("\n") +
                           QStringLiteral("Folio Actual es NULO\n") +
                           QStringLiteral("Avise al administrador del sistema"),
                       QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
      return false;
    }
    // Has to precede the change to Cargada, after which Asigna would refuse the write and the rows
    // would be saved without their new folio.
    Asigna(QStringLiteral("Folio_Interno"), QString::number(iFolio).trimmed());
  }
  estado_ = TEstado_Cabecera::Cargada;
  TFallas_Grabacion fallas;
  {
    TTransaccion transaccion;
    // The insert is tried only when the delete succeeded. A new header passes through the delete
    // too, under its fresh folio.
    if (!Borra_Movimiento(fallas) || !Inserta_Lineas(fallas)) {
      // The rollback comes before the boxes: they wait for the user and must not hold the
      // transaction open.
      transaccion.Deshacer();
      Muestra_Fallas(fallas);
      return false;
    }
    if (!transaccion.Confirmar()) {
      Muestra_Confirmacion_Fallida(QStringLiteral("No se pudo confirmar el folio ") + Folio() +
                                   QStringLiteral("; no se grabó."));
      return false;
    }
  }
  Controles.bCampos = false;
  Controles.bBusqueda = true;
  return true;
}

void TCabecera_Lineas::Elimina() {
  sFoco.clear();
  if (En_Edicion() || !Cargado()) return;
  if (Cierre_Bloquea()) return;
  if (!Puede_Eliminar()) return;
  if (Mensaje_Botones(QStringLiteral("Está seguro de borrar el Registro?"), sCaption, TTipoDialogo::Confirmacion,
                      TBoton::Aceptar, {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
    return;
  TFallas_Grabacion fallas;
  {
    TTransaccion transaccion;
    if (!Borra_Movimiento(fallas) || !Borra_Dependientes(fallas)) {
      transaccion.Deshacer();
      Muestra_Fallas(fallas);
      return;
    }
    if (!transaccion.Confirmar()) {
      Muestra_Confirmacion_Fallida(QStringLiteral("No se pudo confirmar el borrado del folio ") + Folio() +
                                   QStringLiteral("."));
      return;
    }
  }
  // Reached only after the commit; a rollback or a failed commit returns earlier with the header
  // still loaded.
  Vacia();
  Controles.bCampos = true;
  Controles.bBusqueda = true;
  sFoco = Foco_Cancela();
}

void TCabecera_Lineas::Cancela() {
  sFoco.clear();
  // The question is asked only in an entry state; any answer but yes keeps the edit untouched.
  if (En_Edicion() &&
      Mensaje_Botones(QStringLiteral("¡No se ha grabado la transacción!\n") + sCaption + QStringLiteral("\n") +
                          QStringLiteral("¿Desea salir de todas maneras?"),
                      sCaption, TTipoDialogo::Confirmacion, TBoton::No, {TBoton::Si, TBoton::No}) != mrYes)
    return;
  Vacia();
  Controles.bCampos = true;
  Controles.bBusqueda = true;
  sFoco = Foco_Cancela();
}

bool TCabecera_Lineas::Puede_Cerrar() {
  if (!En_Edicion()) return true;
  return Mensaje_Botones(QStringLiteral("¡No se ha grabado la transaccion!\n") + sCaption + QStringLiteral("\n") +
                             QStringLiteral("¿Desea Salir y perder los cambios?"),
                         sCaption, TTipoDialogo::Confirmacion, TBoton::No, {TBoton::Si, TBoton::No}) == mrYes;
}

bool TCabecera_Lineas::Inserta_Linea() {
  if (!En_Edicion() || !Permite_Linea_Nueva()) return false;
  // The new row's index is the current count: with two lines, rows 0 and 1, the dialog is given
  // row 2, which does not exist yet.
  return Edita_Linea(T_Detalle.RecordCount(), true);
}

bool TCabecera_Lineas::Modifica_Linea(int iFila) {
  if (!En_Edicion() || iFila < 0 || iFila >= T_Detalle.RecordCount()) return false;
  return Edita_Linea(iFila, false);
}

bool TCabecera_Lineas::Elimina_Linea(int iFila) {
  if (!En_Edicion() || iFila < 0 || iFila >= T_Detalle.RecordCount()) return false;
  // RecNo counts from 1 and iFila from 0: deleting the first line moves to record 1.
  T_Detalle.RecNo(iFila + 1);
  T_Detalle.Delete();
  return true;
}

void TCabecera_Lineas::Carga_Cabecera(const QList<QPair<QString, QVariant>>& valores) {
  Vacia();
  T_Cabecera.Append();
  for (const auto& [campo, valor] : valores) {
    // Written straight to the table because Asigna refuses in the empty state that Vacia has just
    // set. Names the header table lacks are skipped.
    const int c = T_Cabecera.Indice_Campo(campo);
    if (c >= 0) T_Cabecera.Asigna(0, c, valor);
  }
  estado_ = TEstado_Cabecera::Cargada;
  Controles.bCampos = false;
  Controles.bBusqueda = true;
}
