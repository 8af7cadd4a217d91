#pragma once
// Text, number and file-name routines of the common module: field splitting, character
// removal and replacement, digit tests, user text to number, file names, accents, name
// capitalisation and numeric display masks.
#include <QString>
#include <QStringList>
#include <array>
#include <stdexcept>

// A text that does not convert to a number.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString& texto)
      : std::runtime_error(("'" + texto + "' no es un valor numérico válido").toStdString()), texto_(texto) {}
  const QString& Texto() const { return texto_; }

 private:
  QString texto_;
};

// Fields numbered from 1 (element 0 unused): 200 places.
inline constexpr int iMaximo_Campos = 200;
using TCampos_Separados = std::array<QString, iMaximo_Campos + 1>;

// A tab, the separator and the end of the text end a field; the character to remove is taken
// out of every field. Fields beyond the 200th are dropped.
void Separa_Campos(QChar cSeparador, QChar cQuitar, const QString& sTexto, TCampos_Separados& aCampos);
QString Quita_Caracter(const QString& sTexto, const QString& sCaracter);
// An empty replacement text leaves the text unchanged.
QString Reemplaza_Caracter(const QString& sTexto, const QString& sCaracter, const QString& sReemplazo);
// The text on one line: every CR and every LF becomes a blank.
QString Texto_En_Una_Linea(const QString& sTexto);
// A case-sensitive substring test; an empty text or an empty part gives false.
bool Contiene_Texto(const QString& sTexto, const QString& sParte);
bool Es_Numerico(const QString& sTexto);
// Under the user's decimal separator; raises EConvertError for a text that is not a number
// ("nan", "inf" and values out of range included).
double Texto_A_Numero(const QString& sTexto);
double Texto_A_Numero(const QString& sTexto, const QString& sSeparador_Decimal);
QString Nombre_Archivo_Valido(const QString& sTexto);
QString Quita_Acentos(const QString& sTexto);
QString StrFormatoMin(const QString& sTexto, const QString& sModo);
void Mascara_Decimales(QString& sMascara, int iDecimales, const QString& sTipo);
