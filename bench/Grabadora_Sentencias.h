#pragma once
// "The same statements, raw": every statement a connection runs while the recorder listens (its
// text, the values bound, the rows stepped, the transaction statements too) is kept, and can be
// replayed on a copy of the database as it stood when the recording began, through raw SQLite
// statements prepared once per text, each row's columns read. The recording costs (it asks the
// engine for each statement's text with its values), so a benchmark records in a run it does
// not time, then times the project's run and the replay.
#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

class TGrabadora_Sentencias {
 public:
  TGrabadora_Sentencias() = default;
  TGrabadora_Sentencias(const TGrabadora_Sentencias&) = delete;
  TGrabadora_Sentencias& operator=(const TGrabadora_Sentencias&) = delete;
  ~TGrabadora_Sentencias() { Termina(); }

  // The engine's handle of a Qt SQLite connection; null for another driver.
  static sqlite3* Manejador(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
  }

  // Drops what was recorded.
  void Vacia() {
    Termina();
    ejecuciones_.clear();
    textos_.clear();
    indice_texto_.clear();
    ilegibles_ = 0;
  }
  // Listens to db from now on, after what was recorded before.
  void Empieza(sqlite3* db) {
    Termina();
    db_ = db;
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &TGrabadora_Sentencias::Traza, this);
  }
  void Termina() {
    if (db_) sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    db_ = nullptr;
    en_curso_.clear();
  }

  size_t Ejecuciones() const { return ejecuciones_.size(); }
  size_t Textos() const { return textos_.size(); }
  // Statements whose text and values could not be read back (not replayed).
  size_t Ilegibles() const { return ilegibles_; }

  // Each text with its executions and rows, on stderr (to see what a run sends).
  void Escribe_Resumen() const {
    std::vector<std::pair<int, int>> cuenta(textos_.size());
    for (const TEjecucion& e : ejecuciones_) {
      ++cuenta[e.texto].first;
      cuenta[e.texto].second += e.filas;
    }
    for (size_t i = 0; i < textos_.size(); ++i)
      std::fprintf(stderr, "%8d ejecuciones %8d filas: %.160s\n", cuenta[i].first, cuenta[i].second,
                   textos_[i].sql.c_str());
  }

  // Replays every execution on db; the number of statements the engine refused.
  int Reproduce(sqlite3* db) const {
    std::vector<sqlite3_stmt*> preparadas(textos_.size(), nullptr);
    int fallas = 0;
    for (const TEjecucion& e : ejecuciones_) {
      sqlite3_stmt*& st = preparadas[e.texto];
      if (!st && sqlite3_prepare_v2(db, textos_[e.texto].sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ++fallas;
        continue;
      }
      sqlite3_reset(st);
      for (size_t i = 0; i < e.valores.size(); ++i) Liga(st, static_cast<int>(i) + 1, e.valores[i]);
      int rc = SQLITE_ROW;
      const int columnas = sqlite3_column_count(st);
      double suma = 0;
      for (int paso = 0; paso <= e.filas && (rc = sqlite3_step(st)) == SQLITE_ROW; ++paso)
        for (int c = 0; c < columnas; ++c) suma += Lee(st, c);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) ++fallas;
      sqlite3_reset(st);
      suma_ += suma;
    }
    for (sqlite3_stmt* st : preparadas) sqlite3_finalize(st);
    return fallas;
  }

 private:
  struct TValor {
    enum class Tipo { Nulo, Entero, Doble, Texto, Blob } tipo = Tipo::Nulo;
    sqlite3_int64 entero = 0;
    double doble = 0;
    std::string bytes;
  };
  struct TEjecucion {
    size_t texto = 0;
    std::vector<TValor> valores;  // by parameter number, from 1
    int filas = 0;
  };
  // A text split at its parameters: pieces[i] comes before parameter number numeros[i].
  struct TTexto {
    std::string sql;
    std::vector<std::string> piezas;  // one more than numeros
    std::vector<int> numeros;
    int parametros = 0;
  };

  static int Traza(unsigned tipo, void* contexto, void* p, void* x) {
    auto* g = static_cast<TGrabadora_Sentencias*>(contexto);
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (tipo == SQLITE_TRACE_STMT) {
      const char* texto = static_cast<const char*>(x);
      if (std::strncmp(texto, "--", 2) == 0) return 0;  // a trigger's body
      g->Anota(st);
    } else if (tipo == SQLITE_TRACE_ROW) {
      const auto it = g->en_curso_.find(st);
      if (it != g->en_curso_.end()) ++g->ejecuciones_[it->second].filas;
    }
    return 0;
  }

  void Anota(sqlite3_stmt* st) {
    const char* sql = sqlite3_sql(st);
    if (!sql) return;
    auto it = indice_texto_.find(sql);
    if (it == indice_texto_.end()) {
      it = indice_texto_.emplace(sql, textos_.size()).first;
      textos_.push_back(Divide(st, sql));
    }
    TEjecucion e;
    e.texto = it->second;
    const TTexto& t = textos_[e.texto];
    e.valores.resize(t.parametros);
    if (t.parametros > 0) {
      char* expandido = sqlite3_expanded_sql(st);
      const bool ok = expandido && Lee_Valores(t, expandido, e.valores);
      sqlite3_free(expandido);
      if (!ok) {
        ++ilegibles_;
        return;
      }
    }
    en_curso_[st] = ejecuciones_.size();
    ejecuciones_.push_back(std::move(e));
  }

  // The text's pieces around its parameters, skipping literals, quoted names and comments.
  static TTexto Divide(sqlite3_stmt* st, const char* sql) {
    TTexto t;
    t.sql = sql;
    t.parametros = sqlite3_bind_parameter_count(st);
    const std::string& s = t.sql;
    std::string pieza;
    int siguiente = 0;  // the number a bare "?" takes: one past the largest so far
    for (size_t i = 0; i < s.size();) {
      const char c = s[i];
      auto copia_hasta = [&](size_t fin) {
        pieza.append(s, i, fin - i);
        i = fin;
      };
      if (c == '\'' || c == '"' || c == '`' || c == '[') {
        const char cierre = c == '[' ? ']' : c;
        size_t j = i + 1;
        while (j < s.size()) {
          if (s[j] == cierre) {
            if (cierre != ']' && j + 1 < s.size() && s[j + 1] == cierre) {
              j += 2;
              continue;
            }
            break;
          }
          ++j;
        }
        copia_hasta(std::min(j + 1, s.size()));
      } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const size_t j = s.find('\n', i);
        copia_hasta(j == std::string::npos ? s.size() : j);
      } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        const size_t j = s.find("*/", i + 2);
        copia_hasta(j == std::string::npos ? s.size() : j + 2);
      } else if (c == '?' || c == ':' || c == '@' || c == '$') {
        size_t j = i + 1;
        while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
        if (c != '?' && j == i + 1) {
          copia_hasta(j);
          continue;
        }
        const std::string nombre = s.substr(i, j - i);
        int numero = nombre.size() > 1 && c == '?' ? std::stoi(nombre.substr(1)) : 0;
        if (c != '?') numero = sqlite3_bind_parameter_index(st, nombre.c_str());
        if (numero == 0) numero = siguiente + 1;
        siguiente = std::max(siguiente, numero);
        t.piezas.push_back(pieza);
        t.numeros.push_back(numero);
        pieza.clear();
        i = j;
      } else {
        pieza += c;
        ++i;
      }
    }
    t.piezas.push_back(pieza);
    return t;
  }

  // Reads the values back from the text the engine expanded with them.
  static bool Lee_Valores(const TTexto& t, const char* expandido, std::vector<TValor>& valores) {
    const char* p = expandido;
    for (size_t i = 0; i < t.numeros.size(); ++i) {
      const std::string& pieza = t.piezas[i];
      if (std::strncmp(p, pieza.data(), pieza.size()) != 0) return false;
      p += pieza.size();
      TValor v;
      if (std::strncmp(p, "NULL", 4) == 0) {
        p += 4;
      } else if (*p == '\'') {
        v.tipo = TValor::Tipo::Texto;
        for (++p; *p; ++p) {
          if (*p == '\'') {
            if (p[1] != '\'') break;
            ++p;
          }
          v.bytes += *p;
        }
        if (*p != '\'') return false;
        ++p;
      } else if ((*p == 'x' || *p == 'X') && p[1] == '\'') {
        v.tipo = TValor::Tipo::Blob;
        for (p += 2; p[0] && p[0] != '\'' && p[1]; p += 2)
          v.bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
        if (*p != '\'') return false;
        ++p;
      } else if (std::strncmp(p, "zeroblob(", 9) == 0) {
        v.tipo = TValor::Tipo::Blob;
        char* fin = nullptr;
        v.bytes.assign(std::strtol(p + 9, &fin, 10), '\0');
        p = fin + 1;
      } else {
        char* fin = nullptr;
        const long long entero = std::strtoll(p, &fin, 10);
        if (fin == p) return false;
        if (*fin == '.' || *fin == 'e' || *fin == 'E') {
          v.tipo = TValor::Tipo::Doble;
          v.doble = std::strtod(p, &fin);
        } else {
          v.tipo = TValor::Tipo::Entero;
          v.entero = entero;
        }
        p = fin;
      }
      const int n = t.numeros[i];
      if (n < 1 || n > static_cast<int>(valores.size())) return false;
      valores[n - 1] = std::move(v);
    }
    return std::strcmp(p, t.piezas.back().c_str()) == 0;
  }

  static void Liga(sqlite3_stmt* st, int i, const TValor& v) {
    switch (v.tipo) {
      case TValor::Tipo::Nulo: sqlite3_bind_null(st, i); break;
      case TValor::Tipo::Entero: sqlite3_bind_int64(st, i, v.entero); break;
      case TValor::Tipo::Doble: sqlite3_bind_double(st, i, v.doble); break;
      case TValor::Tipo::Texto:
        sqlite3_bind_text(st, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        break;
      case TValor::Tipo::Blob:
        sqlite3_bind_blob(st, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        break;
    }
  }

  static double Lee(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(st, c));
      case SQLITE_FLOAT: return sqlite3_column_double(st, c);
      case SQLITE_TEXT:
      case SQLITE_BLOB: return sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 0 : 1);
      default: return 0;
    }
  }

  sqlite3* db_ = nullptr;
  std::vector<TEjecucion> ejecuciones_;
  std::vector<TTexto> textos_;
  std::unordered_map<std::string, size_t> indice_texto_;
  std::unordered_map<sqlite3_stmt*, size_t> en_curso_;  // the execution each statement is on
  size_t ilegibles_ = 0;
  mutable double suma_ = 0;  // what the replay read, so that no read is left out
};
