#pragma once
// Storage of the in-memory parameter tables: one record per table, one column per field,
// row i of the table being element i of every column. A column either holds an array
// (the table counts as loaded when its marker column does) or is unassigned.
// Beside the columns each record keeps the hash indexes of its lookups, built by its
// Indexa() from the filled rows once they are loaded: a lookup finds the first row of its
// key (the row the first-match scan would find) without scanning.
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Fecha.h"

template <typename T>
class TColumna {
 public:
  // Holds an array (the loaded test).
  bool Es_Arreglo() const { return asignada_; }
  // Creates the array with bounds 0 to alto, every element empty.
  void Crea(int alto) {
    v_.assign(static_cast<size_t>(alto < 0 ? 0 : alto + 1), T{});
    asignada_ = true;
  }
  // Back to unassigned.
  void Libera() {
    std::vector<T>().swap(v_);
    asignada_ = false;
  }
  // High bound; -1 when unassigned.
  int Alto() const { return static_cast<int>(v_.size()) - 1; }
  T& operator[](int i) { return v_[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return v_[static_cast<size_t>(i)]; }

 private:
  std::vector<T> v_;
  bool asignada_ = false;
};

using TColumna_Texto = TColumna<QString>;
using TColumna_Numero = TColumna<double>;
using TColumna_Fecha = TColumna<TFecha>;

// Hash of one part of a key: texts by their characters, numbers and dates by value.
inline size_t Hash_Parte(const QString& s) { return qHash(s); }
inline size_t Hash_Parte(double d) { return d == 0 ? 0 : std::hash<double>{}(d); }
inline size_t Hash_Parte(const TFecha& f) { return Hash_Parte(f.Dias()); }

namespace indice_detalle {
struct THash {
  using is_transparent = void;
  template <typename... T>
  size_t operator()(const std::tuple<T...>& clave) const {
    return std::apply(
        [](const auto&... parte) {
          size_t h = 0;
          ((h ^= Hash_Parte(parte) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)), ...);
          return h;
        },
        clave);
  }
};
struct TIgual {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return a == b;
  }
};
struct TTodas {
  bool operator()(int) const { return true; }
};
template <typename T>
struct TEs_Tupla : std::false_type {};
template <typename... T>
struct TEs_Tupla<std::tuple<T...>> : std::true_type {};

// Empties the index and adds rows 0 to n - 1 that toma takes, by the key clave(i) gives:
// one value, or a tuple of the parts of the key.
template <typename Indice, typename Clave, typename Toma>
void Construye(Indice& indice, int n, const Clave& clave, const Toma& toma) {
  indice.Libera();
  indice.Reserva(n);
  for (int i = 0; i < n; ++i) {
    if (!toma(i)) continue;
    decltype(auto) c = clave(i);
    if constexpr (TEs_Tupla<std::decay_t<decltype(c)>>::value)
      std::apply([&](const auto&... parte) { indice.Agrega(i, parte...); }, c);
    else
      indice.Agrega(i, c);
  }
}
}  // namespace indice_detalle

// Index of a table by a key of one or more columns: the first row (lowest index) of each key.
template <typename... K>
class TIndice {
 public:
  void Reserva(int filas) { filas_.reserve(static_cast<size_t>(filas < 0 ? 0 : filas)); }
  // Rows are added in index order; a later row of a key already held is not kept.
  void Agrega(int fila, const K&... clave) { filas_.try_emplace(std::tuple<K...>(clave...), fila); }
  // Rebuilt from rows 0 to n - 1: clave(i) is the key of row i (a value, or a tuple of its
  // parts); a row that toma(i) refuses is passed over.
  template <typename Clave, typename Toma = indice_detalle::TTodas>
  void Construye(int n, const Clave& clave, const Toma& toma = {}) {
    indice_detalle::Construye(*this, n, clave, toma);
  }
  // First row of the key; -1 when no row has it.
  int Busca(const K&... clave) const {
    const auto it = filas_.find(std::tuple<const K&...>(clave...));
    return it == filas_.end() ? -1 : it->second;
  }
  void Libera() { decltype(filas_)().swap(filas_); }

 private:
  std::unordered_map<std::tuple<K...>, int, indice_detalle::THash, indice_detalle::TIgual> filas_;
};

// Index of a table by a key: every row of each key, in index order.
template <typename... K>
class TIndice_Filas {
 public:
  void Reserva(int filas) { filas_.reserve(static_cast<size_t>(filas < 0 ? 0 : filas)); }
  void Agrega(int fila, const K&... clave) { filas_[std::tuple<K...>(clave...)].push_back(fila); }
  // Rebuilt from rows 0 to n - 1: clave(i) is the key of row i (a value, or a tuple of its
  // parts); a row that toma(i) refuses is passed over.
  template <typename Clave, typename Toma = indice_detalle::TTodas>
  void Construye(int n, const Clave& clave, const Toma& toma = {}) {
    indice_detalle::Construye(*this, n, clave, toma);
  }
  // Rows of the key, lowest first; empty when no row has it.
  const std::vector<int>& Busca(const K&... clave) const {
    static const std::vector<int> ninguna;
    const auto it = filas_.find(std::tuple<const K&...>(clave...));
    return it == filas_.end() ? ninguna : it->second;
  }
  void Libera() { decltype(filas_)().swap(filas_); }

 private:
  std::unordered_map<std::tuple<K...>, std::vector<int>, indice_detalle::THash, indice_detalle::TIgual> filas_;
};

// Index of a table by a key that keeps, beside the first row of each key, the values its lookup
// reads (V, made by datos(i) from that row): a lookup takes them from the one entry it probes
// instead of from a column per value.
template <typename V, typename... K>
class TIndice_Datos {
 public:
  struct TEntrada {
    int fila;
    V datos;
  };
  // Rebuilt from rows 0 to n - 1: clave(i) is the key of row i (a value, or a tuple of its
  // parts), datos(i) its values; a later row of a key already held is not kept.
  template <typename Clave, typename Datos>
  void Construye(int n, const Clave& clave, const Datos& datos) {
    Libera();
    filas_.reserve(static_cast<size_t>(n < 0 ? 0 : n));
    for (int i = 0; i < n; ++i) {
      decltype(auto) c = clave(i);
      std::tuple<K...> t(c);
      if (filas_.find(t) == filas_.end()) filas_.emplace(std::move(t), TEntrada{i, datos(i)});
    }
  }
  // The entry of the key; nullptr when no row has it.
  const TEntrada* Busca(const K&... clave) const {
    const auto it = filas_.find(std::tuple<const K&...>(clave...));
    return it == filas_.end() ? nullptr : &it->second;
  }
  void Libera() { decltype(filas_)().swap(filas_); }

 private:
  std::unordered_map<std::tuple<K...>, TEntrada, indice_detalle::THash, indice_detalle::TIgual> filas_;
};

// One copy of each distinct text: the values an index keeps share their characters, so that the
// few texts a column repeats stay in the cache however many rows hold them.
class TTextos_Compartidos {
 public:
  const QString& operator()(const QString& texto) { return *textos_.insert(texto); }

 private:
  QSet<QString> textos_;
};

template <typename... C>
void Crea_Columnas(int alto, C&... c) {
  (c.Crea(alto), ...);
}
template <typename... C>
void Libera_Columnas(C&... c) {
  (c.Libera(), ...);
}

// How a column of the result is read into its member.
enum class TRegla_Campo {
  Tal_Cual,     // by the value rules of the member's kind
  Recortado,    // text without blanks at either end
  N_Si_Nulo,    // text; "N" for a null
  Si_No,        // "SI" when the text is "SI", else "NO"
  Fecha_Texto,  // a date kept as its text
  Opcional,     // a column that some sites' tables lack: then the elements stay empty
  Entero,       // a number read as a whole number
  Aparte,       // not sized nor read by the load: its own code fills it (still released)
};

// One column of a record: the result column it reads (nullptr: filled by its loader's own
// code), the member and the rule. A column with a condition exists only when the condition
// holds at the load (asked once, after the statement ran); otherwise it stays unassigned.
template <typename R>
struct TCampo_Cache {
  const char* sql;
  std::variant<TColumna_Texto R::*, TColumna_Numero R::*, TColumna_Fecha R::*> miembro;
  TRegla_Campo regla = TRegla_Campo::Tal_Cual;
  bool (*condicion)() = nullptr;
};

// The columns of a record, declared once by its static Columnas(); tabla names the table in
// the errors of its load.
template <typename R>
struct TColumnas_Cache {
  const char* tabla;
  std::vector<TCampo_Cache<R>> campos;
};

// Every column of the record back to unassigned and its indexes emptied (Indexa(0)).
template <typename R>
void Libera_Cache(R& r) {
  for (const TCampo_Cache<R>& c : R::Columnas().campos) std::visit([&](auto m) { (r.*m).Libera(); }, c.miembro);
  if constexpr (requires { r.Indexa(0); }) r.Indexa(0);
}

// Every record indexes rows 0 to n - 1, n being the filled rows its loader read; Indexa(0)
// empties its indexes.

struct TReg_Carteras {
  TColumna_Texto COD_EMPRESA, Cod_Cartera, DESCRIPCION, TIPO_CARTERA;
  TColumna_Numero GRUPO_CONSOL;
  TColumna_Texto COD_ENT_CLI, Moneda_Cartera;
  TIndice<QString> Por_Cartera;  // Cod_Cartera trimmed
  void Indexa(int n) {
    Por_Cartera.Construye(n, [this](int i) { return Cod_Cartera[i].trimmed(); });
  }
  static const TColumnas_Cache<TReg_Carteras>& Columnas() {
    using R = TReg_Carteras;
    static const TColumnas_Cache<R> c{"KX_FIN_CARTERAS",
                                      {{"COD_EMPRESA", &R::COD_EMPRESA},
                                       {"Cod_Cartera", &R::Cod_Cartera},
                                       {"DESCRIPCION", &R::DESCRIPCION},
                                       {"TIPO_CARTERA", &R::TIPO_CARTERA},
                                       {"GRUPO_CONSOL", &R::GRUPO_CONSOL},
                                       {"COD_ENT_CLI", &R::COD_ENT_CLI},
                                       {"Moneda_Cartera", &R::Moneda_Cartera}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Item_Direccion_Identidad {
  TColumna_Numero Item_Dir;
  TColumna_Texto Codigo_Identidad;
  TColumna_Fecha Fecha_Desde, Fecha_Hasta;
  TColumna_Texto Codigo_Geo;
  TIndice<QString> Por_Identidad;
  TIndice<QString, double> Por_Identidad_Item;
  void Indexa(int n) {
    Por_Identidad.Construye(n, [this](int i) { return Codigo_Identidad[i]; });
    Por_Identidad_Item.Construye(n, [this](int i) { return std::tie(Codigo_Identidad[i], Item_Dir[i]); });
  }
  static const TColumnas_Cache<TReg_Item_Direccion_Identidad>& Columnas() {
    using R = TReg_Item_Direccion_Identidad;
    static const TColumnas_Cache<R> c{"KX_SYS_ID_DIR",
                                      {{"Item_Dir", &R::Item_Dir},
                                       {"Codigo_Identidad", &R::Codigo_Identidad},
                                       {"Fecha_Desde", &R::Fecha_Desde},
                                       {"Fecha_Hasta", &R::Fecha_Hasta},
                                       {"Codigo_Geo", &R::Codigo_Geo}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Division_Geografica {
  TColumna_Texto COD_DESC_DIVISION, IN__COD_DESC_DIVIS;
  TIndice<QString> Por_Division;
  void Indexa(int n) {
    Por_Division.Construye(n, [this](int i) { return COD_DESC_DIVISION[i]; });
  }
  static const TColumnas_Cache<TReg_Division_Geografica>& Columnas() {
    using R = TReg_Division_Geografica;
    static const TColumnas_Cache<R> c{
        "KX_SYS_DESC_GEO",
        {{"COD_DESC_DIVISION", &R::COD_DESC_DIVISION}, {"IN__COD_DESC_DIVIS", &R::IN__COD_DESC_DIVIS}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Tran_Implic {
  TColumna_Texto Codigo_Transaccion, Implicancia;
  TIndice<QString, QString> Por_Transaccion_Implicancia;
  void Indexa(int n) {
    Por_Transaccion_Implicancia.Construye(n, [this](int i) { return std::tie(Codigo_Transaccion[i], Implicancia[i]); });
  }
  static const TColumnas_Cache<TReg_Tran_Implic>& Columnas() {
    using R = TReg_Tran_Implic;
    static const TColumnas_Cache<R> c{"KX_SYS_TRAN_IMPLIC",
                                      {{"Codigo_Transaccion", &R::Codigo_Transaccion, TRegla_Campo::Recortado},
                                       {"Implicancia", &R::Implicancia, TRegla_Campo::Recortado}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Equivalencia {
  TColumna_Fecha Fecha_Calculo;
  TColumna_Texto Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Codigo_Equiv;
  // Only the rows with an equivalent: a row without one is passed over.
  TIndice<QString, QString, QString> Por_Proceso_Objeto_Sistema;
  void Indexa(int n) {
    Por_Proceso_Objeto_Sistema.Construye(
        n, [this](int i) { return std::tie(Codigo_Proceso[i], Codigo_Objeto[i], Codigo_Sistema[i]); },
        [this](int i) { return !Codigo_Equiv[i].isEmpty(); });
  }
  static const TColumnas_Cache<TReg_Equivalencia>& Columnas() {
    using R = TReg_Equivalencia;
    static const TColumnas_Cache<R> c{"KX_SYS_EQUIVALEN",
                                      {{nullptr, &R::Fecha_Calculo},
                                       {"Codigo_Proceso", &R::Codigo_Proceso, TRegla_Campo::Recortado},
                                       {"Codigo_Objeto", &R::Codigo_Objeto, TRegla_Campo::Recortado},
                                       {"Codigo_Sistema", &R::Codigo_Sistema, TRegla_Campo::Recortado},
                                       {"Codigo_Equiv", &R::Codigo_Equiv, TRegla_Campo::Recortado}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Param_proceso {
  TColumna_Texto Proceso, Parametro, Valor;
  TIndice<QString, QString, QString> Por_Proceso_Parametro_Valor;
  void Indexa(int n) {
    Por_Proceso_Parametro_Valor.Construye(n, [this](int i) { return std::tie(Proceso[i], Parametro[i], Valor[i]); });
  }
  static const TColumnas_Cache<TReg_Param_proceso>& Columnas() {
    using R = TReg_Param_proceso;
    static const TColumnas_Cache<R> c{"KX_SYS_PARAM_PROCESO",
                                      {{"Proceso", &R::Proceso}, {"Parametro", &R::Parametro}, {"Valor", &R::Valor}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Feriados {
  TColumna_Texto Codigo_Division;
  TColumna_Numero Ano_Feriado, Mes_Feriado, Dia_Feriado;
  TIndice<QString, double, double, double> Por_Division_Fecha;  // year 0: every year
  void Indexa(int n) {
    Por_Division_Fecha.Construye(
        n, [this](int i) { return std::tie(Codigo_Division[i], Ano_Feriado[i], Mes_Feriado[i], Dia_Feriado[i]); });
  }
  static const TColumnas_Cache<TReg_Feriados>& Columnas() {
    using R = TReg_Feriados;
    static const TColumnas_Cache<R> c{"KX_SYS_FERIADOS",
                                      {{"Codigo_Division", &R::Codigo_Division},
                                       {"Ano_Feriado", &R::Ano_Feriado},
                                       {"Mes_Feriado", &R::Mes_Feriado},
                                       {"Dia_Feriado", &R::Dia_Feriado}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Monedas_Periodo {
  TColumna_Texto Cod_Moneda, Unidad_Conversion, Tipo_Moneda, Tipo_Unidad, Unidad, Tipo_Variacion, Descripcion_Moneda;
  // What the lookups of a code read, kept in its entry of the index.
  struct TPeriodo {
    QString Unidad_Conversion, Tipo_Moneda, Tipo_Unidad, Unidad, Tipo_Variacion, Descripcion_Moneda;
  };
  TIndice_Datos<TPeriodo, QString> Por_Moneda;
  void Indexa(int n) {
    TTextos_Compartidos t;
    Por_Moneda.Construye(
        n, [this](int i) { return Cod_Moneda[i]; },
        [&](int i) {
          return TPeriodo{t(Unidad_Conversion[i]), t(Tipo_Moneda[i]),       t(Tipo_Unidad[i]), t(Unidad[i]),
                          t(Tipo_Variacion[i]),    t(Descripcion_Moneda[i])};
        });
  }
  static const TColumnas_Cache<TReg_Monedas_Periodo>& Columnas() {
    using R = TReg_Monedas_Periodo;
    static const TColumnas_Cache<R> c{"KX_SYS_MONEDAS",
                                      {{"Cod_Moneda", &R::Cod_Moneda},
                                       {"Unidad_Conversion", &R::Unidad_Conversion},
                                       {"Tipo_Moneda", &R::Tipo_Moneda},
                                       {"Tipo_Unidad", &R::Tipo_Unidad},
                                       {"Unidad", &R::Unidad},
                                       {"Tipo_Variacion", &R::Tipo_Variacion},
                                       {"Descripcion_Moneda", &R::Descripcion_Moneda}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Monedas_Pais {
  TColumna_Texto Cod_Moneda, Nacion_Moneda;
  TIndice<QString> Por_Moneda;
  void Indexa(int n) {
    Por_Moneda.Construye(n, [this](int i) { return Cod_Moneda[i]; });
  }
  static const TColumnas_Cache<TReg_Monedas_Pais>& Columnas() {
    using R = TReg_Monedas_Pais;
    static const TColumnas_Cache<R> c{"KX_SYS_MONEDAS",
                                      {{"Cod_Moneda", &R::Cod_Moneda}, {"Nacion_Moneda", &R::Nacion_Moneda}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Searched by halving on its ordered codes, as the rounding rule asks, and by the index for the
// first row of a code.
struct TReg_Redondeo_Monedas {
  TColumna_Texto Cod_Moneda;
  TColumna_Numero Decimal_Ajuste;
  TColumna_Texto Tipo_Ajuste_Mon;
  TIndice<QString> Por_Moneda;
  void Indexa(int n) {
    Por_Moneda.Construye(n, [this](int i) { return Cod_Moneda[i]; });
  }
  static const TColumnas_Cache<TReg_Redondeo_Monedas>& Columnas() {
    using R = TReg_Redondeo_Monedas;
    static const TColumnas_Cache<R> c{"KX_SYS_MON_REDON",
                                      {{"Cod_Moneda", &R::Cod_Moneda},
                                       {"Decimal_Ajuste", &R::Decimal_Ajuste},
                                       {"Tipo_Ajuste_Mon", &R::Tipo_Ajuste_Mon}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Formula_Tasas {
  TColumna_Texto Cod_Moneda, Fecha_Desde, Cod_Formula;
  TIndice<QString> Por_Moneda;  // rows with a code only
  void Indexa(int n) {
    Por_Moneda.Construye(
        n, [this](int i) { return Cod_Moneda[i]; }, [this](int i) { return !Cod_Moneda[i].isEmpty(); });
  }
  static const TColumnas_Cache<TReg_Formula_Tasas>& Columnas() {
    using R = TReg_Formula_Tasas;
    static const TColumnas_Cache<R> c{"KX_SYS_MON_FORMULA",
                                      {{"Cod_Moneda", &R::Cod_Moneda},
                                       {"Fecha_Desde", &R::Fecha_Desde, TRegla_Campo::Fecha_Texto},
                                       {"Cod_Formula", &R::Cod_Formula}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// The value series are ordered by date and searched by halving.
struct TReg_IPC {
  TColumna_Fecha Fecha_Paridad;
  TColumna_Numero Valor_Moneda;
  static const TColumnas_Cache<TReg_IPC>& Columnas() {
    using R = TReg_IPC;
    static const TColumnas_Cache<R> c{"KX_SYS_VAL_CAMBIO",
                                      {{"Fecha_Paridad", &R::Fecha_Paridad}, {"Valor_Moneda", &R::Valor_Moneda}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_UF {
  TColumna_Fecha Fecha_Paridad;
  TColumna_Numero Valor_Moneda;
  static const TColumnas_Cache<TReg_UF>& Columnas() {
    using R = TReg_UF;
    static const TColumnas_Cache<R> c{"KX_SYS_VAL_CAMBIO",
                                      {{"Fecha_Paridad", &R::Fecha_Paridad}, {"Valor_Moneda", &R::Valor_Moneda}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// No loader fills it; whoever fills the columns indexes them.
struct TReg_Tipo_Cambio_Fijo {
  TColumna_Texto Mon_Origen, Mon_Paridad;
  TColumna_Fecha Fecha;
  TColumna_Numero Tipo_Cambio;
  TIndice<QString, QString, TFecha> Por_Monedas_Fecha;
  void Indexa(int n) {
    Por_Monedas_Fecha.Construye(n, [this](int i) { return std::tie(Mon_Origen[i], Mon_Paridad[i], Fecha[i]); });
  }
  static const TColumnas_Cache<TReg_Tipo_Cambio_Fijo>& Columnas() {
    using R = TReg_Tipo_Cambio_Fijo;
    static const TColumnas_Cache<R> c{"",
                                      {{nullptr, &R::Mon_Origen, TRegla_Campo::Aparte},
                                       {nullptr, &R::Mon_Paridad, TRegla_Campo::Aparte},
                                       {nullptr, &R::Fecha, TRegla_Campo::Aparte},
                                       {nullptr, &R::Tipo_Cambio, TRegla_Campo::Aparte}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Flujos_Flot {
  TColumna_Texto Emisor, Instrumento, Serie;
  TColumna_Numero Cupon_Desde, Cupon_Hasta;
  TColumna_Texto Tipo_Tasa, Tratamiento, Operacion;
  TColumna_Numero Factor, Amortizacion, Factor_Cap;
  static const TColumnas_Cache<TReg_Flujos_Flot>& Columnas() {
    using R = TReg_Flujos_Flot;
    static const TColumnas_Cache<R> c{"KX_FIN_DEF_DESFLOT",
                                      {{"Codigo_Identidad", &R::Emisor},
                                       {"Codigo_Instrumento", &R::Instrumento},
                                       {"Serie", &R::Serie},
                                       {"Cupon_Desde", &R::Cupon_Desde},
                                       {"Cupon_Hasta", &R::Cupon_Hasta},
                                       {"Tipo_Tasa", &R::Tipo_Tasa},
                                       {"Tratamiento", &R::Tratamiento},
                                       {"Operacion", &R::Operacion},
                                       {"Factor", &R::Factor},
                                       {"Amortizacion", &R::Amortizacion},
                                       {"Factor_Cap", &R::Factor_Cap}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Valuacion {
  TColumna_Texto PROCESO, CARTERA, PAIS, EMISOR, INSTRUMENTO, MONEDA_INSTRUM, SERIE, MOTIVO, TIPO_VALUAC;
  TColumna_Fecha FECHA_DESDE, FECHA_HASTA;
  TColumna_Texto FORMULA_PTE;
  TColumna_Numero BASE_PRECIO;
  TColumna_Texto MON_IND, ORIGEN, TRANSACCION, TASA_BASE, CODIGO_FORMULA;
  // The processes, the filters of a process and the rows of each whole key; the validity
  // dates are checked on the rows of the key, in load order.
  TIndice<QString> Por_Proceso;
  TIndice<QString, QString> Por_Proceso_Cartera, Por_Proceso_Transaccion, Por_Proceso_Pais;
  // Process, portfolio, transaction, country, currency, series, instrument, issuer, reason.
  TIndice_Filas<QString, QString, QString, QString, QString, QString, QString, QString, QString> Por_Clave;
  // The forms of the rows' keys: which of currency, series, instrument, issuer and reason are
  // given (Forma). A key of a form no row has is not looked up: no row can be equal to it.
  static unsigned Forma(bool moneda, bool serie, bool instrumento, bool emisor, bool motivo) {
    return unsigned(moneda) | unsigned(serie) << 1 | unsigned(instrumento) << 2 | unsigned(emisor) << 3 |
           unsigned(motivo) << 4;
  }
  bool Hay_Forma(unsigned forma) const { return formas_ >> forma & 1U; }
  void Indexa(int n) {
    formas_ = 0;
    for (int i = 0; i < n; ++i)
      formas_ |= 1U << Forma(!MONEDA_INSTRUM[i].isEmpty(), !SERIE[i].isEmpty(), !INSTRUMENTO[i].isEmpty(),
                             !EMISOR[i].isEmpty(), !MOTIVO[i].isEmpty());
    Por_Proceso.Construye(n, [this](int i) { return PROCESO[i]; });
    Por_Proceso_Cartera.Construye(n, [this](int i) { return std::tie(PROCESO[i], CARTERA[i]); });
    Por_Proceso_Transaccion.Construye(n, [this](int i) { return std::tie(PROCESO[i], TRANSACCION[i]); });
    Por_Proceso_Pais.Construye(n, [this](int i) { return std::tie(PROCESO[i], PAIS[i]); });
    Por_Clave.Construye(n, [this](int i) {
      return std::tie(PROCESO[i], CARTERA[i], TRANSACCION[i], PAIS[i], MONEDA_INSTRUM[i], SERIE[i], INSTRUMENTO[i],
                      EMISOR[i], MOTIVO[i]);
    });
  }
  void Libera_Indices() {
    Por_Proceso.Libera();
    Por_Proceso_Cartera.Libera();
    Por_Proceso_Transaccion.Libera();
    Por_Proceso_Pais.Libera();
    Por_Clave.Libera();
  }
  static const TColumnas_Cache<TReg_Valuacion>& Columnas() {
    using R = TReg_Valuacion;
    static const TColumnas_Cache<R> c{"KX_FIN_MET_VALUAC",
                                      {{"PROCESO", &R::PROCESO},
                                       {"CARTERA", &R::CARTERA},
                                       {"PAIS", &R::PAIS},
                                       {"EMISOR", &R::EMISOR},
                                       {"INSTRUMENTO", &R::INSTRUMENTO},
                                       {"MONEDA_INSTRUM", &R::MONEDA_INSTRUM},
                                       {"SERIE", &R::SERIE},
                                       {"MOTIVO", &R::MOTIVO},
                                       {"TIPO_VALUAC", &R::TIPO_VALUAC},
                                       {"FECHA_DESDE", &R::FECHA_DESDE},
                                       {"FECHA_HASTA", &R::FECHA_HASTA},
                                       {"FORMULA_PTE", &R::FORMULA_PTE},
                                       {"BASE_PRECIO", &R::BASE_PRECIO},
                                       {"MON_IND", &R::MON_IND},
                                       {"ORIGEN", &R::ORIGEN},
                                       {"TRANSACCION", &R::TRANSACCION},
                                       {"TASA_BASE_TABDESARR", &R::TASA_BASE},
                                       {"CODIGO_FORMULA_TABDESARR", &R::CODIGO_FORMULA}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }

 private:
  uint32_t formas_ = 0;  // bit Forma(...) for each form some row has
};
