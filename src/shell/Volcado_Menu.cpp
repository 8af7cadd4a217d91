/*
 * Flattens the menu tree depth-first into text lines and writes them to disk as one block, and
 * reads the number that guards the dump.
 */
#include "Volcado_Menu.h"

#include "Archivo_Ini.h"
#include "DM_Global_Var.h"
#include "Escritura_Archivo.h"
#include "Texto_Ansi.h"

namespace {
QString Linea(const TItem_Menu& item) {
  QString caption = item.sCaption;
  caption.remove(QLatin1Char('&'));
  return caption + QStringLiteral(" - ") + item.sNombre;
}
}  // namespace

double Clave_Volcado_Menu() {
  const TArchivoIni ini(sArchivo_Ini);
  const QString valor =
      ini.Lee_Texto(QString::fromLatin1(kSeccion_Clave_Volcado_Menu), QString::fromLatin1(kClave_Clave_Volcado_Menu));
  bool ok = false;
  const double clave = valor.toDouble(&ok);
  return ok ? clave : kClave_Volcado_Menu_Defecto;
}

void Muestra_SubMenu(const TItem_Menu& Aux_MenuItem, int nivel, QStringList& lineas) {
  for (const TItem_Menu& sub : Aux_MenuItem.Items) {
    // The count of ";" is the depth: a top-level item has none, its child at level 0 gets one and
    // a grandchild two, so each level starts one column further right.
    lineas << QString(nivel + 1, QLatin1Char(';')) + Linea(sub);
    Muestra_SubMenu(sub, nivel + 1, lineas);
  }
}

QStringList Lineas_Volcado_Menu(const QList<TItem_Menu>& menu) {
  QStringList lineas;
  for (const TItem_Menu& item : menu) {
    lineas << Linea(item);
    Muestra_SubMenu(item, 0, lineas);
  }
  return lineas;
}

bool Escribe_Volcado_Menu(const QString& sArchivo, const QList<TItem_Menu>& menu, QString& sError) {
  QByteArray contenido;
  for (const QString& linea : Lineas_Volcado_Menu(menu)) contenido += A_Texto_Ansi(linea) + "\r\n";
  TEscritor_Archivo archivo(sArchivo);
  // Short-circuiting keeps the order open, write, confirm and stops at the first step that fails,
  // so the cause is read straight after that failure.
  if (!archivo.Abre() || !archivo.Escribe(contenido) || !archivo.Confirma()) {
    sError = archivo.Causa();
    return false;
  }
  return true;
}
