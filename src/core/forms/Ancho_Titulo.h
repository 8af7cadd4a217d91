#pragma once
// A window's caption shows whole in its title bar from the window's first show.
class QWidget;

// The width a window needs for its whole caption: the caption in the title bar's (bold) font,
// with room for the icon before it and the three buttons after it.
int Ancho_Titulo(const QWidget* ventana);
// Widens the window, never narrows it, so that its caption shows whole; a fixed width stays
// fixed, at the larger width; never wider than the screen. A window not sized yet takes the
// size its layout asks for, widened.
void Ajusta_Ancho_Titulo(QWidget* ventana);
