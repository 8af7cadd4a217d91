#pragma once
// Windows-1252 ("ANSI code page") conversion for the files the system exchanges.
#include <QByteArray>
#include <QString>

QByteArray A_Texto_Ansi(const QString& texto);
// The same, after what salida holds.
void Agrega_Texto_Ansi(const QString& texto, QByteArray& salida);
QString Desde_Texto_Ansi(const QByteArray& bytes);
// Reads a text file that may be UTF-8 or Windows-1252; tells which one it was.
QString Decodifica_Texto(const QByteArray& bytes, bool* es_utf8 = nullptr);
