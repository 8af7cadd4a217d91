#pragma once
// The lines of a text file as the loads read them: CR LF, LF and a lone CR each end a line.
#include <QString>
#include <QStringList>

// The lines without their ends. A last line without an end counts; an end at the very end adds
// no empty line; an empty text has no lines.
QStringList Divide_Lineas(const QString& sTexto);
