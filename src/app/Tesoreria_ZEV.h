#pragma once
// The program entry: creates the modules and hidden forms in their fixed order, shows the
// main window and runs the message loop until it closes.
#include <QStringList>
#include <functional>

// Runs the program with its command line. al_mostrar, when given, runs once the main
// window is shown (tests use it to look at the window and close it).
int Tesoreria_ZEV(const QStringList& argumentos, const std::function<void()>& al_mostrar = {});
