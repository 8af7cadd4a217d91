#pragma once
// The hidden dump of the menu tree into "Menu-Tesoreria.csv", and the access code that guards it.
#include <QList>
#include <QString>
#include <QStringList>

// The access code when the settings file does not give one.
inline constexpr double kClave_Volcado_Menu_Defecto = 52870825;
// Where the settings file keeps it.
inline constexpr const char* kSeccion_Clave_Volcado_Menu = "General";
inline constexpr const char* kClave_Clave_Volcado_Menu = "ClaveMenu";
// The access code of the menu dump, read from the settings file (sArchivo_Ini); a missing or
// non-numeric value gives the default.
double Clave_Volcado_Menu();

inline const QString kArchivo_Volcado_Menu = QStringLiteral("Menu-Tesoreria.csv");

// One menu item as the dump sees it: caption as shown ("-" for a separator), component name
// and sub-items in order.
struct TItem_Menu {
  QString sCaption;
  QString sNombre;
  QList<TItem_Menu> Items;
};

// Writes the lines of the sub-items of an item: level + 1 ";" then the caption without "&",
// " - " and the component name, each followed by its own sub-items one level deeper.
void Muestra_SubMenu(const TItem_Menu& Aux_MenuItem, int nivel, QStringList& lineas);
// The lines of the whole tree: each top-level item, then its sub-items from level 0.
QStringList Lineas_Volcado_Menu(const QList<TItem_Menu>& menu);
// Writes the lines to the file in the ANSI code page with CR LF line ends, replacing any
// earlier file. False, with the reason in sError, when the file cannot be written.
bool Escribe_Volcado_Menu(const QString& sArchivo, const QList<TItem_Menu>& menu, QString& sError);
