#pragma once
// The encryption control: EncryptString and DecryptString over a key text. The cipher is
// AES-256-SIV (OpenSSL), deterministic and authenticated: the same key and text always give
// the same output, so an encoded password compares equal with the one stored, and a text that
// was altered or encoded with another key is refused. The key is derived from the key text by
// HKDF-SHA256; the output is the tag and the cipher text in base64.
#include <QString>

class TControl_Cifrado {
 public:
  QString EncryptString(const QString& sClave, const QString& sTexto) const;
  // Raises EErrorPlataforma when the text was not encoded with this key.
  QString DecryptString(const QString& sClave, const QString& sTexto) const;
};
