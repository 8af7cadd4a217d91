#pragma once
// "The same statements, raw": every statement a connection runs while the recorder listens (its
// text, the values bound, the rows stepped, the rows it changed, the transaction statements too)
// and every setting the wrapper makes through the engine's functions is kept, and can be replayed
// on the database as it stood when the recording began, through raw SQLite statements prepared
// once per text, each row's columns read. The values are the ones the wrapper bound (heard through
// TEscucha_Motor), checked against the engine's expanded text; a statement bound elsewhere takes
// its values from that text. A replay counts the writes that changed another number of rows than
// the program's. The recording costs, so a benchmark records in a run it does not time, then times
// the project's run and the replay, each after the same untimed work on a connection alike. The
// values are kept packed, one array for all executions and one for their texts, so that a
// recording of a million statements fits in memory and its replay reads it in order.
#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Registro_Sentencias.h"

class TGrabadora_Sentencias final : public TEscucha_Motor {
 public:
  TGrabadora_Sentencias() = default;
  TGrabadora_Sentencias(const TGrabadora_Sentencias&) = delete;
  TGrabadora_Sentencias& operator=(const TGrabadora_Sentencias&) = delete;
  ~TGrabadora_Sentencias() override { Termina(); }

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
    ejecuciones_.shrink_to_fit();
    guardados_.clear();
    guardados_.shrink_to_fit();
    bytes_.clear();
    bytes_.shrink_to_fit();
    ajustes_.clear();
    textos_.clear();
    indice_texto_.clear();
    ilegibles_ = 0;
    inexactas_ = 0;
  }
  // Listens to db from now on, after what was recorded before.
  void Empieza(sqlite3* db) {
    Termina();
    db_ = db;
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &TGrabadora_Sentencias::Traza,
                     this);
    Escucha_Motor(this);
  }
  void Termina() {
    if (db_) sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    if (g_escucha_motor == this) Escucha_Motor(nullptr);
    db_ = nullptr;
    en_curso_.clear();
    ligados_.clear();
  }

  size_t Ejecuciones() const { return ejecuciones_.size(); }
  size_t Textos() const { return textos_.size(); }
  // Statements whose text and values could not be read back (not replayed).
  size_t Ilegibles() const { return ilegibles_; }
  // Statements whose values were read from the expanded text (not heard as bound, or not alike).
  size_t Inexactas() const { return inexactas_; }
  // Writes of the last replay that changed another number of rows than the program's.
  int Desiguales() const { return desiguales_; }
  // The engine's virtual-machine steps of what was recorded: the work of the statements, whatever
  // the load of the machine.
  sqlite3_int64 Pasos() const {
    sqlite3_int64 n = 0;
    for (const TEjecucion& e : ejecuciones_) n += e.pasos;
    return n;
  }

  // Each text with its executions, rows, time and steps as recorded, on stderr (to see what a run
  // sends).
  void Escribe_Resumen() const {
    struct TCuenta {
      int ejecuciones = 0, filas = 0;
      double ms = 0;
      sqlite3_int64 pasos = 0;
    };
    std::vector<TCuenta> cuenta(textos_.size());
    for (const TEjecucion& e : ejecuciones_) {
      if (e.ajuste >= 0) continue;
      ++cuenta[e.texto].ejecuciones;
      cuenta[e.texto].filas += e.filas;
      cuenta[e.texto].ms += static_cast<double>(e.nanos) / 1e6;
      cuenta[e.texto].pasos += e.pasos;
    }
    for (size_t i = 0; i < textos_.size(); ++i)
      std::fprintf(stderr, "%8d ejecuciones %8d filas %10.1f ms %12lld pasos: %.160s\n", cuenta[i].ejecuciones,
                   cuenta[i].filas, cuenta[i].ms, static_cast<long long>(cuenta[i].pasos), textos_[i].sql.c_str());
  }

  // The engine's plan of each text on db, with the values of its first execution, on stderr.
  void Escribe_Planes(sqlite3* db) const {
    std::vector<bool> escrito(textos_.size(), false);
    for (const TEjecucion& e : ejecuciones_) {
      if (e.ajuste >= 0 || escrito[e.texto]) continue;
      escrito[e.texto] = true;
      const std::string sql = "EXPLAIN QUERY PLAN " + textos_[e.texto].sql;
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
      Liga_Valores(st, e);
      std::fprintf(stderr, "== %.200s\n", textos_[e.texto].sql.c_str());
      std::unordered_map<int, int> nivel{{0, 0}};
      while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = nivel[sqlite3_column_int(st, 1)] + 1;
        nivel[sqlite3_column_int(st, 0)] = n;
        std::fprintf(stderr, "%*s%s\n", 2 * n, "", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
      }
      sqlite3_finalize(st);
    }
  }

  // Replays every execution on db; the number of statements the engine refused. The writes
  // whose changed rows differ from the program's are counted (Desiguales) and the first few
  // written on stderr.
  int Reproduce(sqlite3* db) const {
    std::vector<sqlite3_stmt*> preparadas(textos_.size(), nullptr);
    int fallas = 0;
    desiguales_ = 0;
    for (const TEjecucion& e : ejecuciones_) {
      if (e.ajuste >= 0) {
        if (ajustes_[e.ajuste] == "wal_autocheckpoint")
          sqlite3_wal_autocheckpoint(db, static_cast<int>(guardados_[e.primero].entero));
        continue;
      }
      sqlite3_stmt*& st = preparadas[e.texto];
      if (!st && sqlite3_prepare_v2(db, textos_[e.texto].sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ++fallas;
        continue;
      }
      Liga_Valores(st, e);
      int rc = SQLITE_ROW;
      const int columnas = sqlite3_column_count(st);
      double suma = 0;
      for (int paso = 0; paso <= e.filas && (rc = sqlite3_step(st)) == SQLITE_ROW; ++paso)
        for (int c = 0; c < columnas; ++c) suma += Lee(st, c);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) ++fallas;
      if (e.cambios >= 0 && rc == SQLITE_DONE && sqlite3_changes(db) != e.cambios && ++desiguales_ <= 10)
        std::fprintf(stderr, "cambió %d filas, el programa %d: %.160s\n", sqlite3_changes(db), e.cambios,
                     textos_[e.texto].sql.c_str());
      sqlite3_reset(st);
      suma_ += suma;
    }
    for (sqlite3_stmt* st : preparadas) sqlite3_finalize(st);
    return fallas;
  }

  void Ligado(sqlite3_stmt* st, int posicion, int tipo, sqlite3_int64 entero, double doble, const char* bytes,
              int n) override {
    if (!db_ || sqlite3_db_handle(st) != db_ || posicion < 1) return;
    std::vector<TValor>& v = ligados_[st];
    if (static_cast<int>(v.size()) < posicion) v.resize(posicion);
    TValor& x = v[posicion - 1];
    x.tipo = tipo == SQLITE_INTEGER ? TValor::Tipo::Entero
             : tipo == SQLITE_FLOAT ? TValor::Tipo::Doble
             : tipo == SQLITE_TEXT  ? TValor::Tipo::Texto
             : tipo == SQLITE_BLOB  ? TValor::Tipo::Blob
                                    : TValor::Tipo::Nulo;
    x.entero = entero;
    x.doble = doble;
    x.bytes.assign(bytes ? bytes : "", bytes ? n : 0);
    x.ligado = true;
  }
  void Ajustado(sqlite3* db, const char* ajuste, int valor) override {
    if (!db_ || db != db_) return;
    TEjecucion e;
    const auto a = std::find(ajustes_.begin(), ajustes_.end(), ajuste);
    e.ajuste = static_cast<int>(a - ajustes_.begin());
    if (a == ajustes_.end()) ajustes_.push_back(ajuste);
    e.primero = guardados_.size();
    e.valores = 1;
    TGuardado g;
    g.tipo = TValor::Tipo::Entero;
    g.entero = valor;
    guardados_.push_back(g);
    ejecuciones_.push_back(e);
  }

 private:
  struct TValor {
    enum class Tipo { Nulo, Entero, Doble, Texto, Blob } tipo = Tipo::Nulo;
    sqlite3_int64 entero = 0;
    double doble = 0;
    std::string bytes;
    bool ligado = false;  // heard from the wrapper
  };
  // A value as kept: a number, or a text or blob at desde in bytes_.
  struct TGuardado {
    TValor::Tipo tipo = TValor::Tipo::Nulo;
    uint32_t largo = 0;
    union {
      sqlite3_int64 entero = 0;
      double doble;
    };
    size_t desde = 0;
  };
  struct TEjecucion {
    size_t texto = 0;
    size_t primero = 0;  // its first value in guardados_, by parameter number from 1
    int valores = 0;     // how many
    int filas = 0;
    int cambios = -1;         // the rows a write changed; -1 for a reading
    int ajuste = -1;          // a setting (its name in ajustes_) instead of a statement, its value the first
    sqlite3_int64 nanos = 0;  // its time as recorded (the recording's own cost in it)
    sqlite3_int64 pasos = 0;  // the engine's virtual-machine steps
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
    } else if (tipo == SQLITE_TRACE_PROFILE) {
      const auto it = g->en_curso_.find(st);
      if (it == g->en_curso_.end()) return 0;
      if (!sqlite3_stmt_readonly(st)) g->ejecuciones_[it->second].cambios = sqlite3_changes(sqlite3_db_handle(st));
      g->ejecuciones_[it->second].nanos = *static_cast<const sqlite3_int64*>(x);
      g->ejecuciones_[it->second].pasos = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
      g->en_curso_.erase(it);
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
    valores_.assign(t.parametros, TValor{});
    if (t.parametros > 0) {
      char* expandido = sqlite3_expanded_sql(st);
      const bool ok = expandido && Lee_Valores(t, expandido, valores_);
      sqlite3_free(expandido);
      if (!ok) {
        ++ilegibles_;
        return;
      }
      if (!Toma_Ligados(st, valores_)) ++inexactas_;
    }
    e.primero = guardados_.size();
    e.valores = t.parametros;
    for (const TValor& v : valores_) {
      TGuardado g;
      g.tipo = v.tipo;
      if (v.tipo == TValor::Tipo::Doble)
        g.doble = v.doble;
      else
        g.entero = v.entero;
      if (v.tipo == TValor::Tipo::Texto || v.tipo == TValor::Tipo::Blob) {
        g.desde = bytes_.size();
        g.largo = static_cast<uint32_t>(v.bytes.size());
        bytes_ += v.bytes;
      }
      guardados_.push_back(g);
    }
    en_curso_[st] = ejecuciones_.size();
    ejecuciones_.push_back(e);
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

  // The values heard as bound in place of the ones read from the expanded text, where every one
  // was heard and reads alike (a double to the text's 15 digits); false leaves the text's.
  bool Toma_Ligados(sqlite3_stmt* st, std::vector<TValor>& valores) const {
    const auto it = ligados_.find(st);
    if (it == ligados_.end() || it->second.size() != valores.size()) return false;
    const std::vector<TValor>& l = it->second;
    for (size_t i = 0; i < l.size(); ++i) {
      const TValor& a = l[i];
      const TValor& b = valores[i];
      bool igual = a.ligado;
      if (igual && a.tipo == TValor::Tipo::Doble && b.tipo == TValor::Tipo::Entero)
        igual = a.doble == static_cast<double>(b.entero);
      else if (igual && a.tipo == TValor::Tipo::Doble)
        igual = b.tipo == a.tipo && std::abs(a.doble - b.doble) <= 1e-14 * std::max(1.0, std::abs(a.doble));
      else if (igual)
        igual = a.tipo == b.tipo && a.entero == b.entero && a.bytes == b.bytes;
      if (!igual) return false;
    }
    valores = l;
    return true;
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

  // Binds the values an execution kept.
  void Liga_Valores(sqlite3_stmt* st, const TEjecucion& e) const {
    for (int i = 0; i < e.valores; ++i) {
      const TGuardado& v = guardados_[e.primero + i];
      const int n = i + 1;
      switch (v.tipo) {
        case TValor::Tipo::Nulo: sqlite3_bind_null(st, n); break;
        case TValor::Tipo::Entero: sqlite3_bind_int64(st, n, v.entero); break;
        case TValor::Tipo::Doble: sqlite3_bind_double(st, n, v.doble); break;
        case TValor::Tipo::Texto:
          sqlite3_bind_text(st, n, bytes_.data() + v.desde, static_cast<int>(v.largo), SQLITE_STATIC);
          break;
        case TValor::Tipo::Blob:
          sqlite3_bind_blob(st, n, bytes_.data() + v.desde, static_cast<int>(v.largo), SQLITE_STATIC);
          break;
      }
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
  std::vector<TGuardado> guardados_;  // the values of every execution, in order
  std::string bytes_;                 // the texts and blobs among them
  std::vector<std::string> ajustes_;  // the names of the settings heard
  std::vector<TValor> valores_;       // the values of the execution being read
  std::vector<TTexto> textos_;
  std::unordered_map<std::string, size_t> indice_texto_;
  std::unordered_map<sqlite3_stmt*, size_t> en_curso_;              // the execution each statement is on
  std::unordered_map<sqlite3_stmt*, std::vector<TValor>> ligados_;  // the values each statement holds
  size_t ilegibles_ = 0;
  size_t inexactas_ = 0;
  mutable int desiguales_ = 0;
  mutable double suma_ = 0;  // what the replay read, so that no read is left out
};
