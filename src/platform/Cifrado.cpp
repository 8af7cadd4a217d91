/*
 * Encrypts and decrypts short texts under a key derived anew in each call. The message is one mark
 * byte plus the text in UTF-8, and the result is laid out as 16 tag bytes followed by the cipher
 * bytes, then written in base64. Both directions share Deriva_Clave and Cifrador, so a change in
 * either affects reading as well as writing. Failures of the library go through Falla, while input
 * that does not decode or verify gets the "no válido" message.
 */
#include "Cifrado.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <QByteArray>
#include <memory>

#include "Error_Plataforma.h"

namespace {
constexpr int kLargo_Clave = 64;  // two AES-256 keys: one for the tag, one for the cipher
constexpr int kLargo_Tag = 16;
// The clear text starts with this mark, so that an empty text is a message too.
constexpr char kMarca = '\x01';
// Both texts enter the derivation: changing a letter of either gives another key, and texts
// already stored can no longer be decrypted.
const char kSal[] = "Tesoreria ZEV-i";
const char kInfo[] = "EncryptString";

[[noreturn]] void Falla(const char* sPaso) {
  throw EErrorPlataforma(0, QStringLiteral("Control de encriptación: falla ") + QLatin1String(sPaso));
}

// Wipes the derived key when it goes out of scope.
struct TClave_Derivada {
  unsigned char bytes[kLargo_Clave];
  // A plain memset before the end of the object's life could be optimised away; OPENSSL_cleanse is
  // not.
  ~TClave_Derivada() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

void Deriva_Clave(const QString& sClave, TClave_Derivada& clave) {
  QByteArray secreto = sClave.toUtf8();
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                  EVP_PKEY_CTX_free);
  // Goes in as the room available and comes back as the bytes produced, hence the second
  // comparison at the end of the chain.
  size_t largo = kLargo_Clave;
  const bool ok =
      ctx && EVP_PKEY_derive_init(ctx.get()) > 0 && EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) > 0 &&
      EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), reinterpret_cast<const unsigned char*>(kSal), int(sizeof kSal - 1)) > 0 &&
      EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), reinterpret_cast<const unsigned char*>(secreto.constData()),
                                 int(secreto.size())) > 0 &&
      EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), reinterpret_cast<const unsigned char*>(kInfo), int(sizeof kInfo - 1)) >
          0 &&
      EVP_PKEY_derive(ctx.get(), clave.bytes, &largo) > 0 && largo == kLargo_Clave;
  // The copy of the key text is wiped before the check, because Falla throws and would skip it.
  OPENSSL_cleanse(secreto.data(), size_t(secreto.size()));
  if (!ok) Falla("al derivar la clave");
}

using TCifrador = std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)>;
using TContexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The cipher is fetched by name and owned by the caller; an OpenSSL whose providers lack it gives
// null, reported here rather than as a failed encryption.
TCifrador Cifrador() {
  TCifrador c(EVP_CIPHER_fetch(nullptr, "AES-256-SIV", nullptr), EVP_CIPHER_free);
  if (!c) Falla("AES-256-SIV no disponible");
  return c;
}
}  // namespace

QString TControl_Cifrado::EncryptString(const QString& sClave, const QString& sTexto) const {
  TClave_Derivada clave;
  Deriva_Clave(sClave, clave);
  const TCifrador cifrador = Cifrador();
  TContexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // SIV keeps the length: "ab" becomes 3 bytes with the mark, 19 with the tag, and 28 characters
  // of base64.
  QByteArray claro = kMarca + sTexto.toUtf8();
  // The last 16 bytes are slack for the cipher's output and are cut off by truncate once the real
  // length is known.
  QByteArray salida(kLargo_Tag + claro.size() + 16, '\0');
  auto* datos = reinterpret_cast<unsigned char*>(salida.data()) + kLargo_Tag;
  int largo = 0, largo_final = 0;
  // No IV is passed, which is what makes equal input give equal output. The tag exists only after
  // the final step and goes into the room kept at the front.
  const bool ok = ctx && EVP_EncryptInit_ex2(ctx.get(), cifrador.get(), clave.bytes, nullptr, nullptr) > 0 &&
                  EVP_EncryptUpdate(ctx.get(), datos, &largo, reinterpret_cast<const unsigned char*>(claro.constData()),
                                    int(claro.size())) > 0 &&
                  EVP_EncryptFinal_ex(ctx.get(), datos + largo, &largo_final) > 0 &&
                  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, kLargo_Tag, salida.data()) > 0;
  OPENSSL_cleanse(claro.data(), size_t(claro.size()));
  if (!ok) Falla("al encriptar");
  salida.truncate(kLargo_Tag + largo + largo_final);
  return QString::fromLatin1(salida.toBase64());
}

QString TControl_Cifrado::DecryptString(const QString& sClave, const QString& sTexto) const {
  // With this option a stray character refuses the whole text instead of being skipped.
  const auto leido = QByteArray::fromBase64Encoding(sTexto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The size check also keeps entrada.size() - kLargo_Tag from going below zero further down.
  if (!leido || leido.decoded.size() < kLargo_Tag)
    throw EErrorPlataforma(0, QStringLiteral("Texto encriptado no válido"));
  QByteArray entrada = leido.decoded;
  TClave_Derivada clave;
  Deriva_Clave(sClave, clave);
  const TCifrador cifrador = Cifrador();
  TContexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  QByteArray claro(entrada.size(), '\0');
  auto* salida = reinterpret_cast<unsigned char*>(claro.data());
  int largo = 0, largo_final = 0;
  // The tag has to be set before any data goes in, since decryption checks the text against it.
  if (!ctx || EVP_DecryptInit_ex2(ctx.get(), cifrador.get(), clave.bytes, nullptr, nullptr) <= 0 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, kLargo_Tag, entrada.data()) <= 0)
    Falla("al desencriptar");
  const auto* datos = reinterpret_cast<const unsigned char*>(entrada.constData()) + kLargo_Tag;
  const bool ok = EVP_DecryptUpdate(ctx.get(), salida, &largo, datos, int(entrada.size() - kLargo_Tag)) > 0 &&
                  EVP_DecryptFinal_ex(ctx.get(), salida + largo, &largo_final) > 0;
  // A wrong key and an altered text both end here, with the same message; whatever was already
  // written to claro is wiped first.
  if (!ok) {
    OPENSSL_cleanse(claro.data(), size_t(claro.size()));
    throw EErrorPlataforma(0, QStringLiteral("Texto encriptado no válido"));
  }
  claro.truncate(largo + largo_final);
  // The mark is checked before it is dropped, so an encrypted empty text comes back as empty
  // rather than as an error.
  if (claro.isEmpty() || claro[0] != kMarca) {
    OPENSSL_cleanse(claro.data(), size_t(claro.size()));
    throw EErrorPlataforma(0, QStringLiteral("Texto encriptado no válido"));
  }
  const QString texto = QString::fromUtf8(claro.constData() + 1, claro.size() - 1);
  OPENSSL_cleanse(claro.data(), size_t(claro.size()));
  return texto;
}
