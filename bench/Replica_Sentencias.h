/*
 * Records through SQLite's statement trace: Traza receives each statement as it starts, Replica
 * stores the index of its text with its parameters, and Reproduce prepares, binds and steps the
 * stored list. The bound values are parsed back out of the expanded SQL by walking it beside the
 * original text. Recording lasts from construction to Deja_De_Grabar or destruction, and the
 * recorded connection must stay open until then.
 */
#pragma once
// The floor "the same statements, raw": while it records, every statement that one SQLite
// connection runs (its text, its bound values, the transactions) is kept; Reproduce then runs
// them all, in order and alone, on a second database through raw prepared statements, one per
// distinct text, stepping every row, and times that. Both databases start as copies of one file,
// so each statement meets the same rows on both sides.
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

class TReplica_Sentencias {
 public:
  explicit TReplica_Sentencias(sqlite3* origen) : origen_(origen) {
    sqlite3_trace_v2(origen_, SQLITE_TRACE_STMT, &TReplica_Sentencias::Traza, this);
  }
  ~TReplica_Sentencias() { Deja_De_Grabar(); }
  // SQLite holds this object's address as the trace context, so the object must stay where it was
  // built.
  TReplica_Sentencias(const TReplica_Sentencias&) = delete;
  TReplica_Sentencias& operator=(const TReplica_Sentencias&) = delete;

  // A null callback ends the trace. With origen_ then null, a second call, such as the
  // destructor's, does nothing.
  void Deja_De_Grabar() {
    if (origen_) sqlite3_trace_v2(origen_, 0, nullptr, nullptr);
    origen_ = nullptr;
  }
  long Grabadas() const { return static_cast<long>(grabadas_.size()); }
  // Statements whose values could not be read back from their expanded text.
  long Ilegibles() const { return ilegibles_; }
  // Runs the recorded statements on destino; the seconds it took.
  double Reproduce(sqlite3* destino);

 private:
  // tipo tells which field counts; bytes serves both text and blobs, and keeps embedded zero bytes
  // because the string carries its length.
  struct TValor {
    enum class Tipo { Nulo, Entero, Real, Texto, Blob } tipo = Tipo::Nulo;
    sqlite3_int64 entero = 0;
    double real = 0;
    std::string bytes;
  };
  struct TParametro {
    std::string nombre;  // empty: by position
    int posicion = 0;
    TValor valor;
  };

  // For this trace event p is the statement and x its text.
  static int Traza(unsigned, void* contexto, void* p, void* x) {
    const char* texto = static_cast<const char*>(x);
    if (texto && std::strncmp(texto, "--", 2) == 0) return 0;  // a trigger's step
    static_cast<TReplica_Sentencias*>(contexto)->Replica(static_cast<sqlite3_stmt*>(p));
    return 0;
  }

  // Bytes from 0x80 up count as name characters, so a UTF-8 parameter name is taken whole.
  static bool Id(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  }

  // The literal sqlite3_expanded_sql wrote for a value, from e[j].
  static bool Lee_Literal(const char* e, size_t& j, TValor& v) {
    if (std::strncmp(e + j, "NULL", 4) == 0) {
      j += 4;
      v.tipo = TValor::Tipo::Nulo;
      return true;
    }
    if (e[j] == '\'') {
      v.tipo = TValor::Tipo::Texto;
      // A doubled quote stands for one, so 'it''s' yields it's. Reaching the end of the text
      // before a closing quote is a failure.
      for (++j; e[j]; ++j) {
        if (e[j] == '\'') {
          if (e[j + 1] != '\'') {
            ++j;
            return true;
          }
          ++j;
        }
        v.bytes.push_back(e[j]);
      }
      return false;
    }
    if ((e[j] == 'x' || e[j] == 'X') && e[j + 1] == '\'') {
      v.tipo = TValor::Tipo::Blob;
      // Two hex digits make one byte: x'0AFF' yields the bytes 0A and FF.
      for (j += 2; e[j] && e[j] != '\''; j += 2)
        v.bytes.push_back(static_cast<char>(std::stoi(std::string(e + j, 2), nullptr, 16)));
      if (e[j] != '\'') return false;
      ++j;
      return true;
    }
    if (std::strncmp(e + j, "zeroblob(", 9) == 0) {
      char* fin = nullptr;
      const long n = std::strtol(e + j + 9, &fin, 10);
      v.tipo = TValor::Tipo::Blob;
      v.bytes.assign(static_cast<size_t>(n), '\0');
      // For zeroblob(4), fin stops at the closing parenthesis and the added 1 steps past it.
      j = static_cast<size_t>(fin - e) + 1;
      return true;
    }
    size_t k = j;
    if (e[k] == '-' || e[k] == '+') ++k;
    bool real = false;
    // A sign inside the number is accepted only right after the exponent letter. So 1.5e-3 is read
    // whole, while in 5-1, expanded from ?-1, reading stops after the 5.
    while ((e[k] >= '0' && e[k] <= '9') || e[k] == '.' || e[k] == 'e' || e[k] == 'E' ||
           ((e[k] == '-' || e[k] == '+') && (e[k - 1] == 'e' || e[k - 1] == 'E'))) {
      real = real || e[k] == '.' || e[k] == 'e' || e[k] == 'E';
      ++k;
    }
    if (k == j) return false;
    const std::string n(e + j, k - j);
    j = k;
    // A point or an exponent makes the value a double, so 2.0 is replayed as a real and 2 as an
    // integer.
    if (real) {
      v.tipo = TValor::Tipo::Real;
      v.real = std::strtod(n.c_str(), nullptr);
    } else {
      v.tipo = TValor::Tipo::Entero;
      v.entero = std::strtoll(n.c_str(), nullptr, 10);
    }
    return true;
  }

  // Walks the text and its expanded form together; at each parameter the expanded form holds its
  // value.
  static bool Lee_Parametros(const char* t, const char* e, std::vector<TParametro>& v) {
    size_t i = 0, j = 0;
    // The highest position given so far to a ? parameter; a bare ? takes the next one, so ?3
    // followed by ? gives 3 and 4.
    int siguiente = 0;
    while (t[i]) {
      const char c = t[i];
      if (c == '\'' || c == '"' || c == '`' || c == '[') {
        const char cierre = c == '[' ? ']' : c;
        // Quoted stretches are stepped over whole, so a ? or :name inside them is not taken for a
        // parameter. A closing bracket has no doubled form, unlike the other quotes.
        size_t k = i + 1;
        while (t[k]) {
          if (t[k] != cierre) {
            ++k;
          } else if (cierre != ']' && t[k + 1] == cierre) {
            k += 2;  // a doubled quote
          } else {
            ++k;
            break;
          }
        }
        if (std::strncmp(t + i, e + j, k - i) != 0) return false;
        j += k - i;
        i = k;
        continue;
      }
      if (c == '-' && t[i + 1] == '-') {
        // A comment is skipped by the same length on both sides, so a ? within it is not read as a
        // parameter.
        size_t k = i;
        while (t[k] && t[k] != '\n') ++k;
        j += k - i;
        i = k;
        continue;
      }
      if (c == '?' || ((c == ':' || c == '@' || c == '$') && Id(t[i + 1]))) {
        TParametro p;
        size_t k = i + 1;
        while (Id(t[k])) ++k;
        if (c == '?') {
          p.posicion = k > i + 1 ? std::atoi(std::string(t + i + 1, k - i - 1).c_str()) : siguiente + 1;
          if (p.posicion > siguiente) siguiente = p.posicion;
        } else {
          p.nombre.assign(t + i, k - i);
        }
        if (!Lee_Literal(e, j, p.valor)) return false;
        v.push_back(std::move(p));
        i = k;
        continue;
      }
      if (e[j] != c) return false;
      ++i;
      ++j;
    }
    // Both texts must end together; anything left over means the walk lost its place.
    return e[j] == '\0';
  }

  struct TGrabada {
    int texto;
    std::vector<TParametro> parametros;
  };

  void Replica(sqlite3_stmt* origen) {
    const char* texto = sqlite3_sql(origen);
    if (!texto) return;
    TGrabada g;
    if (sqlite3_bind_parameter_count(origen) > 0) {
      char* expandida = sqlite3_expanded_sql(origen);
      const bool ok = expandida && Lee_Parametros(texto, expandida, g.parametros);
      // The values were copied into g, so the expanded text can go at once, whether or not it was
      // readable.
      sqlite3_free(expandida);
      if (!ok) {
        ++ilegibles_;
        return;
      }
      // The same text gives the same positions on the second database.
      for (TParametro& p : g.parametros)
        if (!p.nombre.empty()) p.posicion = sqlite3_bind_parameter_index(origen, p.nombre.c_str());
    }
    // The size before the insertion is the slot a new text will take: recording A, B, A stores the
    // indices 0, 1, 0.
    const auto [it, nuevo] = indices_.try_emplace(texto, static_cast<int>(textos_.size()));
    if (nuevo) textos_.push_back(texto);
    g.texto = it->second;
    grabadas_.push_back(std::move(g));
  }

  sqlite3* origen_;
  std::unordered_map<std::string, int> indices_;
  std::vector<std::string> textos_;
  std::vector<TGrabada> grabadas_;
  long ilegibles_ = 0;
};

// destino must not be a connection this object is still recording, since the trace would add to
// grabadas_ while the loop walks it.
inline double TReplica_Sentencias::Reproduce(sqlite3* destino) {
  std::vector<sqlite3_stmt*> sentencias(textos_.size(), nullptr);
  const auto inicio = std::chrono::steady_clock::now();
  for (const TGrabada& g : grabadas_) {
    // Prepared at first use rather than up front, because a statement may need a table that an
    // earlier recorded one creates. That preparation counts in the measured time.
    sqlite3_stmt*& st = sentencias[static_cast<size_t>(g.texto)];
    if (!st &&
        sqlite3_prepare_v2(destino, textos_[static_cast<size_t>(g.texto)].c_str(), -1, &st, nullptr) != SQLITE_OK)
      st = nullptr;
    if (!st) continue;
    for (const TParametro& p : g.parametros) {
      const int n = p.posicion;
      const TValor& v = p.valor;
      switch (v.tipo) {
        case TValor::Tipo::Nulo: sqlite3_bind_null(st, n); break;
        case TValor::Tipo::Entero: sqlite3_bind_int64(st, n, v.entero); break;
        case TValor::Tipo::Real: sqlite3_bind_double(st, n, v.real); break;
        case TValor::Tipo::Texto:
          // SQLITE_STATIC spares a copy: the bytes belong to grabadas_, which stays unchanged
          // until the statements are finalized.
          sqlite3_bind_text(st, n, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
          break;
        case TValor::Tipo::Blob:
          sqlite3_bind_blob(st, n, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
          break;
      }
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    // Without the reset, the next binding on this statement would be refused, and an unfinished
    // read could hold its transaction open.
    sqlite3_reset(st);
  }
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  // Finalizing comes after the clock is read, so it is not in the figure; slots that stayed null
  // are harmless here.
  for (sqlite3_stmt* st : sentencias) sqlite3_finalize(st);
  return segundos;
}
