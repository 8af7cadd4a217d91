#include "Mensajes.h"

QString Caption_Boton(TBoton boton) {
  switch (boton) {
    case TBoton::Si: return QStringLiteral("Si");
    case TBoton::No: return QStringLiteral("No");
    case TBoton::Aceptar: return QStringLiteral("Aceptar");
    case TBoton::Cancelar: return QStringLiteral("Cancelar");
    case TBoton::Abortar: return QStringLiteral("Abortar");
    case TBoton::Reintentar: return QStringLiteral("Reintentar");
    case TBoton::Ignorar: return QStringLiteral("Ignorar");
    case TBoton::Todos: return QStringLiteral("Todos");
    case TBoton::No_A_Todo: return QStringLiteral("No a Todo");
    case TBoton::Si_A_Todos: return QStringLiteral("Si a Todos");
    case TBoton::Ayuda: return QStringLiteral("Ayuda");
    case TBoton::Cerrar: return QStringLiteral("Cerrar");
  }
  return {};
}

int Mensaje_Dialogo(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo, TBoton defecto, int iMaximo,
                    const QStringList& captions, const TBotones& botones) {
  TMensaje m;
  m.texto = sMensaje;
  m.titulo = sCaption;
  m.tipo = tipo;
  m.defecto = defecto;
  int indice = 0;
  for (TBoton b : Todos_Los_Botones()) {
    if (!botones.contains(b)) continue;
    QString caption = Caption_Plataforma(b);
    // The index moves only when a caption is used. With iMaximo 1 and two captions, a set of three
    // buttons gets both on its first two, and the third keeps the platform's caption.
    if (indice <= iMaximo && indice < captions.size()) {
      caption = captions[indice];
      ++indice;
    }
    m.botones << TBotonMensaje{b, caption};
  }
  return Dialogos().Mostrar_Mensaje(m);
}

int Mensaje_Botones(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo, TBoton defecto,
                    const TBotones& botones) {
  // Both places exist from the start; with a single button the second stays empty and is not used,
  // as Mensaje_Dialogo takes one caption per button present.
  QStringList captions(2);
  int tomados = 0;
  for (TBoton b : Todos_Los_Botones()) {
    if (tomados == 2) break;
    if (botones.contains(b)) captions[tomados++] = Caption_Boton(b);
  }
  return Mensaje_Dialogo(sMensaje, sCaption, tipo, defecto, 1, captions, botones);
}

int Mensaje_Opciones(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo, const TBotones& botones) {
  TBoton defecto = TBoton::Reintentar;
  if (botones.contains(TBoton::Aceptar))
    defecto = TBoton::Aceptar;
  else if (botones.contains(TBoton::Si))
    defecto = TBoton::Si;
  return Mensaje_Botones(sMensaje, sCaption, tipo, defecto, botones);
}
