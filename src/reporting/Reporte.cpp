/*
 * Lays a report's bands out over the rows of a table or query and yields pages of positioned texts
 * and lines. TCompilador turns each text with bracketed expressions into nodes once, and
 * TMaquetador then walks the rows, evaluates the nodes in a context (row, row range, page) and
 * breaks pages and groups. Finished pages go to a TDestino_Paginas, which keeps, writes or draws
 * them. Report variables live in one table per layout run, shared by compiler and evaluator, and
 * their last values are copied back to the report at the end.
 */
#include "Reporte.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QRegularExpression>
#include <optional>
#include <stdexcept>
#include <utility>

#include "Consulta.h"
#include "Formato.h"
#include "Funciones_Script.h"
#include "Tabla_Memoria.h"

namespace {

// One node of a compiled expression. Valor serves literals, Nombre variables and functions, Indice
// fields and sums, and Argumentos the calls; an output argument is a Variable node whose name
// receives the result.
struct TNodo {
  enum TTipo { Literal, Pagina, Total_Paginas, Fecha, Hora, Variable, Campo, Suma, Cuenta, Funcion };
  TTipo Tipo = Literal;
  QVariant Valor;
  QString Nombre;
  int Indice = -1;  // field index
  std::vector<TNodo> Argumentos;
};

QVariant Evalua(const TNodo& n, const TContexto_Reporte& ctx);

}  // namespace

// A report variable while the report is prepared: a value, or an expression evaluated where it
// is read.
struct TVariable_Script {
  QVariant Valor;
  std::optional<TNodo> Expresion;
  bool Evaluando = false;  // guards a variable whose expression reads itself
};

class TVariables_Script {
 public:
  QHash<QString, TVariable_Script> Tabla;  // lower-cased names
};

namespace {

// Evaluates a variable's expression anew at each read and keeps the result in Valor. An unknown
// name gives a null value. While the expression is running, a read of the same variable gets the
// stored Valor instead of recursing without end.
QVariant Valor_Variable(TVariables_Script& vs, const QString& nombre, const TContexto_Reporte& ctx) {
  const auto it = vs.Tabla.find(nombre.toLower());
  if (it == vs.Tabla.end()) return {};
  if (!it->Expresion || it->Evaluando) return it->Valor;
  // A copy, because the evaluation can assign variables through output arguments: that may drop
  // this very expression or rehash the table, leaving the iterator and its node invalid.
  const TNodo expresion = *it->Expresion;
  it->Evaluando = true;
  QVariant v;
  try {
    v = Evalua(expresion, ctx);
  } catch (...) {
    // The mark is taken off on an exception too; otherwise later reads would return the old value
    // and skip the expression.
    vs.Tabla[nombre.toLower()].Evaluando = false;
    throw;
  }
  // Looked up again, since the iterator from before the evaluation may no longer be valid.
  TVariable_Script& w = vs.Tabla[nombre.toLower()];
  w.Evaluando = false;
  w.Valor = v;
  return v;
}

}  // namespace

// ---- Data sources ----

namespace {

// Both sources hold a reference to their table or query, not a copy, so that object must outlive
// the preparation of the report.
class TFuente_Tabla final : public TFuente_Datos {
 public:
  explicit TFuente_Tabla(const TTablaMemoria& t) : t_(t) {}
  int Filas() const override { return t_.RecordCount(); }
  int Indice_Campo(const QString& n) const override { return t_.Indice_Campo(n); }
  QVariant Valor(int f, int c) const override { return t_.Valor(f, c); }
  QString Texto(int f, int c) const override { return t_.Texto_Mostrar(f, c); }

 private:
  const TTablaMemoria& t_;
};

bool Parece_Fecha_Almacen(const QString& s) {
  static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}(\.\d{1,3})?$)"));
  // The length and the first dash are tested before the pattern, which spares most texts the
  // costlier match. "2024-01-05 13:45:00.123" passes; "2024-01-05" alone has 10 characters and
  // stays a text.
  return s.size() >= 19 && s[4] == QLatin1Char('-') && re.match(s).hasMatch();
}

// Query values that look like stored timestamps are handed out as date-times, so masks, group keys
// and functions receive a date and not its text.
class TFuente_Consulta final : public TFuente_Datos {
 public:
  explicit TFuente_Consulta(const TQuery& q) : q_(q) {}
  int Filas() const override { return q_.RecordCount(); }
  int Indice_Campo(const QString& n) const override { return q_.Indice_Campo(n); }
  QVariant Valor(int f, int c) const override {
    const QVariant& v = q_.Valor(f, c);
    if (v.typeId() == QMetaType::QString && Parece_Fecha_Almacen(v.toString()))
      return QVariant(TFecha::Desde_Texto_Almacen(v.toString()).A_QDateTime_Sin_Zona());
    return v;
  }
  QString Texto(int f, int c) const override {
    // Goes through Valor so that a stored timestamp is shown in the date and time form, while
    // other values take the general format.
    const QVariant v = Valor(f, c);
    if (v.typeId() == QMetaType::QDateTime) return TFecha::Desde(v.toDateTime()).Texto_Fecha_Hora();
    return Formatea_Valor(v);
  }

 private:
  const TQuery& q_;
};

}  // namespace

std::unique_ptr<TFuente_Datos> Fuente_De(const TTablaMemoria& t) { return std::make_unique<TFuente_Tabla>(t); }
std::unique_ptr<TFuente_Datos> Fuente_De(const TQuery& q) { return std::make_unique<TFuente_Consulta>(q); }

// ---- Functions ----

void TFunciones_Reporte::Registra(const QString& nombre, TFuncion_Reporte f) {
  // Keys are lower-cased, so calls match in any case, and registering a name again replaces its
  // entry. The plain function is wrapped to fit the procedure form, with an empty list of outputs.
  funciones_[nombre.toLower()] = TEntrada{[f = std::move(f)](QVariantList& a) { return f(a); }, {}};
}
// The positions in salidas count from 0 and name the arguments the procedure writes; the compiler
// then expects a variable's name there, and Evalua copies the result back to it.
void TFunciones_Reporte::Registra(const QString& nombre, TProcedimiento_Reporte p, const QList<int>& salidas) {
  funciones_[nombre.toLower()] = TEntrada{std::move(p), salidas};
}
bool TFunciones_Reporte::Existe(const QString& nombre) const { return funciones_.contains(nombre.toLower()); }
QList<int> TFunciones_Reporte::Salidas(const QString& nombre) const {
  const auto it = funciones_.constFind(nombre.toLower());
  return it == funciones_.constEnd() ? QList<int>() : it->Salidas;
}
QStringList TFunciones_Reporte::Nombres() const { return funciones_.keys(); }

QVariant TFunciones_Reporte::Llama(const QString& nombre, QVariantList& args) const {
  const auto it = funciones_.constFind(nombre.toLower());
  if (it == funciones_.constEnd()) throw std::invalid_argument(("Función desconocida: " + nombre).toStdString());
  return it->Funcion(args);
}
QVariant TFunciones_Reporte::Llama(const QString& nombre, const QVariantList& args) const {
  // The function works on a copy, so whatever it writes into its arguments does not reach the
  // caller's list.
  QVariantList copia = args;
  return Llama(nombre, copia);
}

TFunciones_Reporte& Funciones_Reporte() {
  // Built at first use and then shared by each report whose Funciones is null; a function
  // registered here is seen by them all.
  static TFunciones_Reporte funciones = [] {
    TFunciones_Reporte f;
    Registra_Funciones_Script(f);
    return f;
  }();
  return funciones;
}

// ---- Bands ----

TElemento& TBanda::Texto(double x, double y, double ancho, double alto, const QString& cadena, const TFuente& fuente,
                         int alineacion) {
  TElemento e;
  e.Caja = QRectF(x, y, ancho, alto);
  e.Cadena = cadena;
  e.Fuente = fuente;
  e.Alineacion = alineacion;
  Elementos.push_back(std::move(e));
  // The reference is to the element stored in the band, so the caller can go on setting it, as
  // Encabezado_Empresa does with Nombre.
  return Elementos.back();
}

// The three company labels start empty and draw nothing until Asigna_Texto fills them by name. The
// page, date and time lines take the last 45 mm of the width: with ancho 190 they start at 145.
void TBanda::Encabezado_Empresa(double ancho, double ancho_empresa, const TFuente& fuente) {
  Texto(0, 0, ancho_empresa, 4.5, QString(), fuente).Nombre = QStringLiteral("Label_Razon_Social");
  Texto(0, 4.5, ancho_empresa, 4.5, QString(), fuente).Nombre = QStringLiteral("Label_Direccion");
  Texto(0, 9, ancho_empresa, 4.5, QString(), fuente).Nombre = QStringLiteral("Label_Ubicacion");
  Texto(ancho - 45, 0, 45, 4.5, QStringLiteral("Página : [Page#]"), fuente);
  Texto(ancho - 45, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), fuente);
  Texto(ancho - 45, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), fuente);
}

TElemento& TBanda::Linea(double x, double y, double ancho, double grosor) {
  TElemento e;
  e.Tipo = TElemento::Linea;
  e.Caja = QRectF(x, y, ancho, 0);
  e.Grosor = grosor;
  Elementos.push_back(std::move(e));
  return Elementos.back();
}

// ---- Context ----

QVariant TContexto_Reporte::Campo(const QString& nombre) const {
  // A row outside the source gives a null value and not an error. This happens in a report without
  // rows, whose summary is laid out with row -1.
  if (!Fuente || Fila < 0 || Fila >= Fuente->Filas()) return {};
  const int c = Fuente->Indice_Campo(nombre);
  return c < 0 ? QVariant() : Fuente->Valor(Fila, c);
}

QString TContexto_Reporte::Texto_Campo(const QString& nombre) const {
  if (!Fuente || Fila < 0 || Fila >= Fuente->Filas()) return {};
  const int c = Fuente->Indice_Campo(nombre);
  return c < 0 ? QString() : Fuente->Texto(Fila, c);
}

QVariant TContexto_Reporte::Variable(const QString& nombre) const {
  // During the layout the run's table answers, with expressions evaluated in this context. Outside
  // it, the report's own variables are compared by name in any case and returned as they were set.
  if (Variables) return Valor_Variable(*Variables, nombre, *this);
  if (!Reporte) return {};
  for (auto it = Reporte->Variables.cbegin(); it != Reporte->Variables.cend(); ++it)
    if (it.key().compare(nombre, Qt::CaseInsensitive) == 0) return it.value();
  return {};
}

double TContexto_Reporte::Suma(const QString& campo) const {
  if (!Fuente) return 0.0;
  const int c = Fuente->Indice_Campo(campo);
  if (c < 0) return 0.0;
  double s = 0.0;
  // Hasta is not included: Desde 2 and Hasta 5 add rows 2, 3 and 4. A null value or a text that is
  // no number adds 0.
  for (int f = Desde; f < Hasta; ++f) s += Fuente->Valor(f, c).toDouble();
  return s;
}

void TContexto_Reporte::Asigna_Variable(const QString& nombre, const QVariant& valor) const {
  if (!Variables) return;
  TVariable_Script& v = Variables->Tabla[nombre.toLower()];
  v.Valor = valor;
  // The assigned value wins from here on; with the expression left in place, the next read would
  // evaluate it and overwrite the value.
  v.Expresion.reset();
}

QVariant TContexto_Reporte::Llama(const QString& funcion, const QVariantList& args) const {
  // The report's own function set replaces the shared one entirely; a name missing from it is not
  // looked for in the other.
  const TFunciones_Reporte* f = Reporte && Reporte->Funciones ? Reporte->Funciones : &Funciones_Reporte();
  return f->Llama(funcion, args);
}

// ---- Report ----

TReporte::TReporte() : Filtros_Exportacion(Filtros_Exportacion_Registrados()) {}

const TFiltro_Exportacion* TReporte::Filtro(TFiltro_Exportacion::TTipo tipo) const {
  for (const auto& f : Filtros_Exportacion)
    if (f && f->Tipo == tipo) return f.get();
  return nullptr;
}

QVariant TReporte::Variable_Preparada(const QString& nombre) const { return preparadas_.value(nombre.toLower()); }

void TReporte::Datos(const TTablaMemoria& tabla) { fuente_ = Fuente_De(tabla); }
void TReporte::Datos(const TQuery& consulta) { fuente_ = Fuente_De(consulta); }

QSizeF TReporte::Tamano_Pagina() const {
  const QSizeF s = QPageSize(Papel == TPapel::A4 ? QPageSize::A4 : QPageSize::Letter).size(QPageSize::Millimeter);
  // A4 is 210 by 297 mm upright, and 297 by 210 once transposed.
  return Orientacion == TOrientacion::Horizontal ? s.transposed() : s;
}

// Returns the first match in any case, going through the page, detail and summary bands before the
// groups. Unnamed elements are passed over, so an empty name finds nothing. The pointer leads into
// the band itself, and writing through it changes the report.
TElemento* TReporte::Busca_Elemento(const QString& nombre) {
  std::vector<TBanda*> bandas{&Encabezado_Pagina, &Encabezado_Columnas, &Detalle, &Resumen, &Pie_Pagina};
  for (TGrupo& g : Grupos) {
    bandas.push_back(&g.Encabezado);
    bandas.push_back(&g.Pie);
  }
  for (TBanda* b : bandas)
    for (TElemento& e : b->Elementos)
      if (!e.Nombre.isEmpty() && e.Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

bool TReporte::Asigna_Texto(const QString& nombre, const QString& texto) {
  TElemento* e = Busca_Elemento(nombre);
  if (!e) return false;
  QString t = texto;
  // Opening brackets are doubled so that Compila takes them as plain characters and not as the
  // start of an expression: "Caja [2]" is stored as "Caja [[2]" and printed as "Caja [2]".
  e->Cadena = t.replace(QLatin1Char('['), QLatin1String("[["));
  // A calculation would take precedence over Cadena in Texto_De and hide the new text.
  e->Calculo = nullptr;
  return true;
}

// ---- Expressions ----

namespace {

// A private-use character that stands in a laid-out text for the page count, which is not known
// until the last page ends. It is replaced once the total is at hand, so report texts must not use
// this character themselves.
const QChar kMarca_Total_Paginas(0xE000);

// Either a literal or an expression: when Expresion is set, Literal is empty and unused.
struct TSegmento {
  QString Literal;
  std::optional<TNodo> Expresion;
};

struct TTexto_Compilado {
  std::vector<TSegmento> Segmentos;
  bool Constante = true;
};

// A recursive parser over texto_ and pos_, which hold the one expression being read. Names are
// resolved while compiling, so the variable table must be filled beforehand and the source's field
// positions must not change afterwards.
class TCompilador {
 public:
  TCompilador(const TReporte& r, const TFuente_Datos* f, TVariables_Script& vs) : r_(r), f_(f), vs_(vs) {}

  bool Usa_Total = false;  // some expression shows the page count

  // A whole text as one expression; nothing when it is no expression or a bare number.
  std::optional<TNodo> Compila_Expresion(const QString& s) {
    texto_ = s;
    pos_ = 0;
    try {
      Espacios();
      // A variable's text that starts with a digit or a minus, such as "2024-01", stays a plain
      // value instead of being read as a number.
      if (pos_ < texto_.size() && (texto_[pos_].isDigit() || texto_[pos_] == QLatin1Char('-'))) return std::nullopt;
      TNodo n = Expresion();
      Espacios();
      // Leftover characters mean the text was not one expression. Like an unknown name, this
      // leaves the variable with its text as its value, whereas in Compila both raise an error.
      if (pos_ != texto_.size()) return std::nullopt;
      return n;
    } catch (const std::invalid_argument&) {
      return std::nullopt;
    }
  }

  // Splits a text into literals and expressions. "Total : [SUM(IMPORTE)] [[x]" gives the literal
  // "Total : ", a sum node and the literal " [x]", the double bracket standing for a single one.
  TTexto_Compilado Compila(const QString& s) {
    TTexto_Compilado t;
    QString literal;
    int i = 0;
    while (i < s.size()) {
      const QChar c = s[i];
      if (c == QLatin1Char('[') && i + 1 < s.size() && s[i + 1] == QLatin1Char('[')) {
        literal += c;
        i += 2;
        continue;
      }
      if (c != QLatin1Char('[')) {
        literal += c;
        ++i;
        continue;
      }
      // The end is searched for before parsing, so the parser sees the inside of the brackets
      // alone and must use it up completely.
      const int fin = Cierre(s, i);
      if (fin < 0) throw std::invalid_argument(("Expresión sin cerrar: " + s).toStdString());
      if (!literal.isEmpty()) t.Segmentos.push_back({literal, std::nullopt});
      literal.clear();
      texto_ = s.mid(i + 1, fin - i - 1);
      pos_ = 0;
      TNodo n = Expresion();
      Espacios();
      if (pos_ != texto_.size()) throw std::invalid_argument(("Expresión mal formada: [" + texto_ + "]").toStdString());
      t.Segmentos.push_back({QString(), std::move(n)});
      t.Constante = false;
      i = fin + 1;
    }
    if (!literal.isEmpty()) t.Segmentos.push_back({literal, std::nullopt});
    return t;
  }

 private:
  static int Cierre(const QString& s, int abre) {
    bool comilla = false;
    for (int k = abre + 1; k < s.size(); ++k) {
      // A closing bracket between quotes belongs to the literal. A doubled quote flips the state
      // twice and so leaves it unchanged.
      if (s[k] == QLatin1Char('\''))
        comilla = !comilla;
      else if (!comilla && s[k] == QLatin1Char(']'))
        return k;
    }
    return -1;
  }
  void Espacios() {
    while (pos_ < texto_.size() && texto_[pos_].isSpace()) ++pos_;
  }
  bool Es_Nombre(QChar c) const {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('.');
  }

  TNodo Expresion() {
    Espacios();
    TNodo n;
    if (pos_ >= texto_.size()) throw std::invalid_argument("Expresión vacía");
    const QChar c = texto_[pos_];
    if (c == QLatin1Char('\'')) {
      QString v;
      ++pos_;
      while (pos_ < texto_.size()) {
        if (texto_[pos_] == QLatin1Char('\'')) {
          // A doubled quote inside the literal stands for one quote: 'l''a' gives l'a.
          if (pos_ + 1 < texto_.size() && texto_[pos_ + 1] == QLatin1Char('\'')) {
            v += QLatin1Char('\'');
            pos_ += 2;
            continue;
          }
          break;
        }
        v += texto_[pos_++];
      }
      // Steps over the closing quote. When it is missing, pos_ ends beyond the text, and the
      // callers' end checks then reject the expression.
      ++pos_;
      n.Valor = v;
      return n;
    }
    if (c.isDigit() || c == QLatin1Char('-')) {
      const int ini = pos_++;
      while (pos_ < texto_.size() && (texto_[pos_].isDigit() || texto_[pos_] == QLatin1Char('.'))) ++pos_;
      bool ok = false;
      // The scan accepts a lone minus or several points, and the conversion rejects them: "-" and
      // "1.2.3" raise an error.
      n.Valor = texto_.mid(ini, pos_ - ini).toDouble(&ok);
      if (!ok) throw std::invalid_argument(("Número mal formado: " + texto_).toStdString());
      return n;
    }
    const int ini = pos_;
    while (pos_ < texto_.size() && Es_Nombre(texto_[pos_])) ++pos_;
    n.Nombre = texto_.mid(ini, pos_ - ini);
    if (n.Nombre.isEmpty()) throw std::invalid_argument(("Expresión mal formada: [" + texto_ + "]").toStdString());
    Espacios();
    const bool llamada = pos_ < texto_.size() && texto_[pos_] == QLatin1Char('(');
    if (llamada) {
      ++pos_;
      Espacios();
      const TFunciones_Reporte* fs = r_.Funciones ? r_.Funciones : &Funciones_Reporte();
      // The output positions are needed before the arguments are read, because an output may name
      // a variable that does not exist yet and would fail as an ordinary expression.
      const QList<int> salidas = fs->Salidas(n.Nombre);
      if (pos_ < texto_.size() && texto_[pos_] == QLatin1Char(')')) {
        ++pos_;
      } else {
        while (true) {
          const bool salida = salidas.contains(static_cast<int>(n.Argumentos.size()));
          n.Argumentos.push_back(salida ? Variable_Salida() : Expresion());
          Espacios();
          if (pos_ < texto_.size() && texto_[pos_] == QLatin1Char(',')) {
            ++pos_;
            continue;
          }
          if (pos_ < texto_.size() && texto_[pos_] == QLatin1Char(')')) {
            ++pos_;
            break;
          }
          throw std::invalid_argument(("Expresión mal formada: [" + texto_ + "]").toStdString());
        }
      }
    }
    const QString m = n.Nombre.toUpper();
    // Without parentheses the order of the tests decides: page, date and time names first, then
    // variables, then fields. A variable therefore hides a field of the same name.
    if (!llamada) {
      if (m == QLatin1String("PAGE#") || m == QLatin1String("PAGE"))
        n.Tipo = TNodo::Pagina;
      else if (m == QLatin1String("TOTALPAGES#") || m == QLatin1String("TOTALPAGES")) {
        n.Tipo = TNodo::Total_Paginas;
        Usa_Total = true;
      } else if (m == QLatin1String("DATE"))
        n.Tipo = TNodo::Fecha;
      else if (m == QLatin1String("TIME"))
        n.Tipo = TNodo::Hora;
      else if (Tiene_Variable(n.Nombre))
        n.Tipo = TNodo::Variable;
      else if (f_ && f_->Indice_Campo(n.Nombre) >= 0) {
        n.Tipo = TNodo::Campo;
        n.Indice = f_->Indice_Campo(n.Nombre);
      } else
        throw std::invalid_argument(("Nombre desconocido en el reporte: " + n.Nombre).toStdString());
      return n;
    }
    // SUM and COUNT are taken before the registered functions, so a function registered under
    // either name is not reached from a text. SUM needs a bare field, as it adds that column over
    // the context's rows.
    if (m == QLatin1String("SUM")) {
      if (n.Argumentos.size() != 1 || n.Argumentos[0].Tipo != TNodo::Campo)
        throw std::invalid_argument(("SUM espera un campo: [" + texto_ + "]").toStdString());
      n.Tipo = TNodo::Suma;
      n.Indice = n.Argumentos[0].Indice;
      return n;
    }
    if (m == QLatin1String("COUNT")) {
      // Counts the context's rows; arguments are parsed but have no effect on the result.
      n.Tipo = TNodo::Cuenta;
      return n;
    }
    const TFunciones_Reporte* fs = r_.Funciones ? r_.Funciones : &Funciones_Reporte();
    if (!fs->Existe(n.Nombre)) throw std::invalid_argument(("Función desconocida: " + n.Nombre).toStdString());
    n.Tipo = TNodo::Funcion;
    return n;
  }

  bool Tiene_Variable(const QString& nombre) const { return vs_.Tabla.contains(nombre.toLower()); }

  // An output argument: a variable's name; a new name defines the variable.
  TNodo Variable_Salida() {
    Espacios();
    const int ini = pos_;
    while (pos_ < texto_.size() && Es_Nombre(texto_[pos_])) ++pos_;
    TNodo n;
    n.Nombre = texto_.mid(ini, pos_ - ini);
    if (n.Nombre.isEmpty())
      throw std::invalid_argument(("Se espera una variable de salida: [" + texto_ + "]").toStdString());
    n.Tipo = TNodo::Variable;
    // Defined at compile time so that texts compiled later can name it. Its first use as an output
    // must come earlier in the order of Bandas, where group bands are last, or the reading text
    // fails as an unknown name.
    if (!Tiene_Variable(n.Nombre)) vs_.Tabla.insert(n.Nombre.toLower(), TVariable_Script{});
    return n;
  }

  const TReporte& r_;
  const TFuente_Datos* f_;
  TVariables_Script& vs_;
  QString texto_;
  int pos_ = 0;
};

QVariant Evalua(const TNodo& n, const TContexto_Reporte& ctx) {
  switch (n.Tipo) {
    case TNodo::Literal: return n.Valor;
    case TNodo::Pagina: return ctx.Pagina;
    // Gives the mark and not a number; the real count is put in when the page is delivered or
    // after the last page.
    case TNodo::Total_Paginas: return QString(kMarca_Total_Paginas);
    case TNodo::Fecha: return ctx.Fecha_Hora.date();
    case TNodo::Hora: return ctx.Fecha_Hora.time().toString(QStringLiteral("HH:mm:ss"));
    case TNodo::Variable: return ctx.Variable(n.Nombre);
    case TNodo::Campo:
      // Rows out of range give null, which keeps the bands of an empty report printable.
      return ctx.Fila >= 0 && ctx.Fila < ctx.Fuente->Filas() ? ctx.Fuente->Valor(ctx.Fila, n.Indice) : QVariant();
    case TNodo::Suma: {
      double s = 0.0;
      for (int f = ctx.Desde; f < ctx.Hasta; ++f) s += ctx.Fuente->Valor(f, n.Indice).toDouble();
      return s;
    }
    case TNodo::Cuenta: return ctx.Hasta - ctx.Desde;
    case TNodo::Funcion: {
      QVariantList args;
      for (const TNodo& a : n.Argumentos) args << Evalua(a, ctx);
      const TFunciones_Reporte* fs =
          ctx.Reporte && ctx.Reporte->Funciones ? ctx.Reporte->Funciones : &Funciones_Reporte();
      const QList<int> salidas = fs->Salidas(n.Nombre);
      // The const list selects the overload that copies the arguments. With outputs, the call
      // below passes the list itself so that the written values can be read back.
      if (salidas.isEmpty()) return fs->Llama(n.Nombre, std::as_const(args));
      const QVariant r = fs->Llama(n.Nombre, args);
      // Outputs are stored after the call has returned, so a variable used both as input and as
      // output gives the function its old value. Positions beyond the arguments actually written
      // in the call are skipped.
      for (int k : salidas)
        if (k < static_cast<int>(n.Argumentos.size()) && k < args.size())
          ctx.Asigna_Variable(n.Argumentos[k].Nombre, args[k]);
      return r;
    }
  }
  return {};
}

// Builds an element's text from its calculation, or else from its segments. The mask applies to
// each expression on its own and not to the joined text.
QString Texto_De(const TTexto_Compilado& t, const TElemento& e, const TContexto_Reporte& ctx) {
  if (e.Calculo) return Formatea_Valor(e.Calculo(ctx), e.Mascara);
  QString r;
  for (const TSegmento& s : t.Segmentos) {
    if (!s.Expresion) {
      r += s.Literal;
      continue;
    }
    const TNodo& n = *s.Expresion;
    // A lone field without a mask takes the source's display text, which keeps the format the
    // table or query gives it; with a mask, the raw value is formatted.
    if (n.Tipo == TNodo::Campo && e.Mascara.isEmpty()) {
      if (ctx.Fila >= 0 && ctx.Fila < ctx.Fuente->Filas()) r += ctx.Fuente->Texto(ctx.Fila, n.Indice);
      continue;
    }
    r += Formatea_Valor(Evalua(n, ctx), e.Mascara);
  }
  return r;
}

// Measures wrapped texts in millimetres at the PDF resolution.
class TMedidor {
 public:
  // The one-pixel image is not drawn on; it only carries the resolution, 1200 dots per inch or
  // 47,244 per metre, to the font metrics.
  TMedidor() : dispositivo_(1, 1, QImage::Format_Mono) {
    const int ppm = qRound(kDpi / 0.0254);
    dispositivo_.setDotsPerMeterX(ppm);
    dispositivo_.setDotsPerMeterY(ppm);
  }
  double Alto(const TFuente& f, double ancho_mm, const QString& texto, int alineacion) {
    auto it = metricas_.find(Clave(f));
    if (it == metricas_.end()) it = metricas_.insert(Clave(f), QFontMetricsF(Crea_Fuente(f), &dispositivo_));
    const double px = kDpi / 25.4;
    // The box is as good as endless in height, so only the width limits the text and the result is
    // its full wrapped height. At about 47.24 pixels per millimetre, a width of 100 mm is 4,724
    // pixels.
    const QRectF r = it->boundingRect(QRectF(0, 0, ancho_mm * px, 1e7), alineacion | Qt::TextWordWrap, texto);
    return r.height() / px;
  }

 private:
  // The key holds what tells one cached font from another. A further font property that changes
  // text widths or heights must be added here, or two fonts would share the same metrics.
  static QString Clave(const TFuente& f) {
    return f.Familia + QLatin1Char('|') + QString::number(f.Puntos) +
           (f.Negrita ? QLatin1Char('B') : QLatin1Char('-')) + (f.Cursiva ? QLatin1Char('I') : QLatin1Char('-'));
  }
  static constexpr double kDpi = 1200.0;
  QImage dispositivo_;
  QHash<QString, QFontMetricsF> metricas_;
};

// Does one layout run: page numbers, outline and variables are not reset, so a second pass needs a
// new object. The bands must stay in place meanwhile, as their compiled texts are found by the
// band's address.
class TMaquetador {
 public:
  TMaquetador(TReporte& r, const TFuente_Datos& f, const QDateTime& fecha_hora) : r_(r), f_(f) {
    const QSizeF s = r.Tamano_Pagina();
    alto_pagina_ = s.height();
    ctx_.Reporte = &r;
    ctx_.Fuente = &f;
    ctx_.Fecha_Hora = fecha_hora;
    ctx_.Variables = &variables_;
    // All variables go in as plain values before any is compiled, so an expression can name
    // another variable whatever their order in the table.
    for (auto it = r.Variables.cbegin(); it != r.Variables.cend(); ++it)
      variables_.Tabla.insert(it.key().toLower(), TVariable_Script{it.value(), std::nullopt});
    TCompilador comp(r, &f, variables_);
    for (auto it = r.Variables.cbegin(); it != r.Variables.cend(); ++it)
      if (it.value().typeId() == QMetaType::QString) {
        std::optional<TNodo> e = comp.Compila_Expresion(it.value().toString());
        if (e) variables_.Tabla[it.key().toLower()].Expresion = std::move(e);
      }
    for (TBanda* b : Bandas()) {
      std::vector<TTexto_Compilado> textos;
      for (const TElemento& e : b->Elementos)
        textos.push_back(e.Tipo == TElemento::Texto && !e.Calculo ? comp.Compila(e.Cadena) : TTexto_Compilado{});
      compiladas_.insert(b, std::move(textos));
    }
    usa_total_ = comp.Usa_Total;
    // The lowest point the content may reach. A page 297 mm high with a bottom margin of 10 and a
    // footer of 5 gives 282.
    limite_ = alto_pagina_ - r.Margen_Inferior - (Visible(r.Pie_Pagina) ? r.Pie_Pagina.Alto : 0.0);
  }

  // Lays the pages out and hands each one to `destino` as it ends; without a destination it
  // only counts them. `total` replaces the page-count mark in the texts (empty: kept). Returns
  // the pages laid out; stops early when the destination asks.
  int Ejecuta(TDestino_Paginas* destino, const QString& total) {
    destino_ = destino;
    total_ = total;
    const int n = f_.Filas();
    const int G = static_cast<int>(r_.Grupos.size());
    // Group breaks: quiebre[k][f] when row f starts a group of level k; fin[k][f] its end.
    std::vector<std::vector<char>> quiebre(G, std::vector<char>(n, 0));
    std::vector<std::vector<int>> fin(G, std::vector<int>(n, n));
    for (int k = 0; k < G; ++k) {
      const TGrupo& g = r_.Grupos[k];
      const int campo = g.Campo.isEmpty() ? -1 : f_.Indice_Campo(g.Campo);
      if (!g.Clave && campo < 0) throw std::invalid_argument(("Campo de grupo desconocido: " + g.Campo).toStdString());
      QVariant anterior;
      for (int f = 0; f < n; ++f) {
        TContexto_Reporte c = ctx_;
        c.Fila = f;
        const QVariant clave = g.Clave ? g.Clave(c) : f_.Valor(f, campo);
        // A break in an outer group also starts every group inside it, even when the inner key is
        // unchanged. Keys are compared with the row before, so rows must come sorted by group or a
        // group will appear more than once.
        quiebre[k][f] = f == 0 || (k > 0 && quiebre[k - 1][f]) || !(clave == anterior);
        anterior = clave;
      }
      int siguiente = n;
      // Going backwards, each row takes the start of the next group as its end. Keys A, A, B give
      // breaks at rows 0 and 2 and the ends 2, 2, 3.
      for (int f = n - 1; f >= 0; --f) {
        fin[k][f] = siguiente;
        if (quiebre[k][f]) siguiente = f;
      }
    }
    // These point to local tables and are valid during this call alone; Alto_Grupo reads them from
    // here.
    quiebre_ = &quiebre;
    fin_ = &fin;

    Inicia_Pagina(0);
    std::vector<int> inicio(G, 0);
    for (int f = 0; f < n && !parar_; ++f) {
      fila_actual_ = f;
      for (int k = 0; k < G; ++k) {
        if (!quiebre[k][f]) continue;
        inicio[k] = f;
        if (r_.Grupos[k].Mantener_Junto && contenido_) {
          const double h = Alto_Grupo(k, f, fin[k][f]);
          // Moves a group to a new page only if it does not fit here but fits on an empty one.
          // With a limit of 280, content starting at 40 and y_ at 200, a group of 100 moves, while
          // one of 250 starts here and runs on. The small margin absorbs rounding.
          if (y_ + h > limite_ + 1e-6 && h <= limite_ - inicio_contenido_ + 1e-6) Salto();
        }
        QString texto;
        Emite(r_.Grupos[k].Encabezado, f, f, fin[k][f], &texto);
        // The entry is added after the header is placed, because Emite may have moved it to a new
        // page and paginas_ must be the page it stands on.
        if (Visible(r_.Grupos[k].Encabezado)) esquema_.push_back(TEntrada_Esquema{texto, paginas_, k});
      }
      Emite(r_.Detalle, f, f, f + 1);
      // Footers close from the innermost group outwards, when the next row opens a new group or
      // there is none. Each covers the rows from its group's start up to and including this one.
      for (int k = G - 1; k >= 0; --k)
        if (f + 1 == n || quiebre[k][f + 1]) Emite(r_.Grupos[k].Pie, f, inicio[k], f + 1);
    }
    if (!parar_) {
      // The summary sees the last row and the range of all rows. Without rows these are row -1 and
      // an empty range, and the report still has one page.
      Emite(r_.Resumen, n - 1, 0, n);
      Termina_Pagina();
    }
    return destino_ ? entregadas_ : paginas_;
  }

  bool Usa_Total() const { return usa_total_; }
  std::vector<TEntrada_Esquema>& Esquema() { return esquema_; }
  const TVariables_Script& Variables() const { return variables_; }

 private:
  std::vector<TBanda*> Bandas() {
    std::vector<TBanda*> b{&r_.Encabezado_Pagina, &r_.Encabezado_Columnas, &r_.Detalle, &r_.Resumen, &r_.Pie_Pagina};
    for (TGrupo& g : r_.Grupos) {
      b.push_back(&g.Encabezado);
      b.push_back(&g.Pie);
    }
    return b;
  }
  static bool Visible(const TBanda& b) { return b.Visible && !b.Vacia(); }

  // Sets what a band's expressions see: fields come from fila, while SUM and COUNT work on desde
  // up to, but not including, hasta.
  TContexto_Reporte Contexto(int fila, int desde, int hasta) const {
    TContexto_Reporte c = ctx_;
    c.Fila = fila;
    c.Desde = desde;
    c.Hasta = hasta;
    c.Pagina = paginas_;
    return c;
  }

  // Texts of a band and its height in this context.
  double Prepara_Banda(const TBanda& b, const TContexto_Reporte& c, std::vector<QString>& textos) {
    const auto& comp = compiladas_[&b];
    textos.resize(b.Elementos.size());
    double alto = b.Alto;
    for (size_t i = 0; i < b.Elementos.size(); ++i) {
      const TElemento& e = b.Elementos[i];
      if (e.Tipo != TElemento::Texto || !e.Visible) continue;
      textos[i] = Texto_De(comp[i], e, c);
      // A stretching band grows to its lowest text: with height 5, an element at y 2 whose wrapped
      // text needs 9 makes it 11. It does not shrink below its own Alto.
      if (b.Estirar && e.Ajuste && !textos[i].isEmpty())
        alto = std::max(alto, e.Caja.y() + std::max(e.Caja.height(),
                                                    medidor_.Alto(e.Fuente, e.Caja.width(), textos[i], e.Alineacion)));
    }
    return alto;
  }

  double Alto_Banda(const TBanda& b, int fila, int desde, int hasta) {
    if (!Visible(b)) return 0.0;
    // A fixed height needs no texts, so the expressions are not evaluated just to measure the
    // band.
    if (!b.Estirar) return b.Alto;
    std::vector<QString> t;
    return Prepara_Banda(b, Contexto(fila, desde, hasta), t);
  }

  // Adds up the bands of the group that starts at row desde, inner groups included. It follows the
  // row loop of Ejecuta, and a change in which bands are placed there must be made here too, or
  // Mantener_Junto would decide on a wrong height.
  double Alto_Grupo(int k, int desde, int hasta) {
    const int G = static_cast<int>(r_.Grupos.size());
    const auto& q = *quiebre_;
    std::vector<int> inicio(G, desde);
    double h = 0.0;
    for (int f = desde; f < hasta; ++f) {
      for (int j = k; j < G; ++j)
        if (j == k ? f == desde : q[j][f]) {
          inicio[j] = f;
          h += Alto_Banda(r_.Grupos[j].Encabezado, f, f, (*fin_)[j][f]);
        }
      h += Alto_Banda(r_.Detalle, f, f, f + 1);
      for (int j = G - 1; j >= k; --j)
        if (f + 1 == hasta || (j > k && q[j][f + 1])) h += Alto_Banda(r_.Grupos[j].Pie, f, inicio[j], f + 1);
    }
    return h;
  }

  void Coloca(const TBanda& b, const std::vector<QString>& textos, double y, double alto) {
    // The counting pass stops here: texts and heights are worked out as in the real pass, so pages
    // break at the same places, but nothing is stored.
    if (!destino_) return;  // counting
    auto& prims = pagina_.Primitivas;
    for (size_t i = 0; i < b.Elementos.size(); ++i) {
      const TElemento& e = b.Elementos[i];
      if (!e.Visible) continue;
      TPrimitiva p;
      p.Caja = QRectF(r_.Margen_Izquierdo + e.Caja.x(), y + e.Caja.y(), e.Caja.width(), e.Caja.height());
      if (e.Tipo == TElemento::Linea) {
        p.Tipo = TPrimitiva::Linea;
        p.Grosor = e.Grosor;
      } else {
        if (textos[i].isEmpty()) continue;
        p.Cadena = textos[i];
        p.Fuente = e.Fuente;
        p.Alineacion = e.Alineacion;
        p.Ajuste = e.Ajuste;
        // The box takes the rest of the stretched band so that the wrapped text has room: in a
        // band of 11, an element at y 2 gets 9.
        if (b.Estirar && e.Ajuste) p.Caja.setHeight(std::max(e.Caja.height(), alto - e.Caja.y()));
      }
      prims.push_back(std::move(p));
    }
  }

  // Places a band at a fixed height without testing for a page break. The page footer needs this,
  // since Emite could start a new page while the current one is being closed.
  void Emite_En(const TBanda& b, const TContexto_Reporte& c, double y) {
    std::vector<QString> t;
    const double alto = Prepara_Banda(b, c, t);
    Coloca(b, t, y, alto);
  }

  // `textos_unidos`: the band's texts joined by blanks (the outline's entry of a group header).
  void Emite(const TBanda& b, int fila, int desde, int hasta, QString* textos_unidos = nullptr) {
    if (!Visible(b)) return;
    std::vector<QString> t;
    double alto = Prepara_Banda(b, Contexto(fila, desde, hasta), t);
    // The break requires content on the page. A band taller than a whole page is thus placed on a
    // fresh one and overflows, instead of starting pages without end.
    if (y_ + alto > limite_ + 1e-6 && contenido_) {
      Salto();
      // Page and expressions see the new page.
      alto = Prepara_Banda(b, Contexto(fila, desde, hasta), t);
    }
    if (textos_unidos) {
      QStringList partes;
      for (size_t i = 0; i < t.size(); ++i)
        if (b.Elementos[i].Tipo == TElemento::Texto && b.Elementos[i].Visible && !t[i].trimmed().isEmpty())
          partes << t[i].trimmed();
      *textos_unidos = partes.join(QLatin1Char(' '));
    }
    Coloca(b, t, y_, alto);
    y_ += alto;
    contenido_ = true;
  }

  // Page and column headers go directly below the top margin with the range of all rows, and with
  // the row at which the page starts. They do not count as content, so contenido_ stays false
  // until Emite places a band.
  void Inicia_Pagina(int fila) {
    ++paginas_;
    pagina_.Primitivas.clear();
    y_ = r_.Margen_Superior;
    const TContexto_Reporte c = Contexto(fila, 0, f_.Filas());
    for (const TBanda* b : {&r_.Encabezado_Pagina, &r_.Encabezado_Columnas}) {
      if (!Visible(*b)) continue;
      std::vector<QString> t;
      const double alto = Prepara_Banda(*b, c, t);
      Coloca(*b, t, y_, alto);
      y_ += alto;
    }
    inicio_contenido_ = y_;
    contenido_ = false;
  }

  void Termina_Pagina() {
    // The footer is evaluated in the counting pass too, which keeps its output variables in step
    // with the real pass.
    if (Visible(r_.Pie_Pagina))
      Emite_En(r_.Pie_Pagina, Contexto(fila_actual_, 0, f_.Filas()),
               alto_pagina_ - r_.Margen_Inferior - r_.Pie_Pagina.Alto);
    if (!destino_ || parar_) return;
    // Filled in when a first pass has already counted the pages; an empty total leaves the marks
    // for Prepara to replace.
    if (!total_.isEmpty())
      for (TPrimitiva& x : pagina_.Primitivas)
        if (x.Tipo == TPrimitiva::Texto && x.Cadena.contains(kMarca_Total_Paginas))
          x.Cadena.replace(kMarca_Total_Paginas, total_);
    ++entregadas_;
    // A destination that only draws leaves the page, and its memory serves the next one.
    if (!destino_->Pagina(paginas_, std::move(pagina_))) parar_ = true;
    pagina_.Primitivas.clear();
  }

  // The old page is closed before the new one starts, so its footer still shows the old page
  // number.
  void Salto() {
    Termina_Pagina();
    Inicia_Pagina(fila_actual_);
  }

  TReporte& r_;
  const TFuente_Datos& f_;
  TVariables_Script variables_;
  TContexto_Reporte ctx_;
  QHash<const TBanda*, std::vector<TTexto_Compilado>> compiladas_;
  TMedidor medidor_;
  TDestino_Paginas* destino_ = nullptr;
  QString total_;
  TPaginaPreparada pagina_;  // the page being laid out
  int paginas_ = 0;          // pages started
  int entregadas_ = 0;
  bool parar_ = false;
  bool usa_total_ = false;
  std::vector<TEntrada_Esquema> esquema_;
  const std::vector<std::vector<char>>* quiebre_ = nullptr;
  const std::vector<std::vector<int>>* fin_ = nullptr;
  double alto_pagina_ = 0.0, limite_ = 0.0, y_ = 0.0, inicio_contenido_ = 0.0;
  bool contenido_ = false;
  int fila_actual_ = 0;
};

// A source with no rows, for reports prepared without data.
class TFuente_Vacia final : public TFuente_Datos {
 public:
  int Filas() const override { return 0; }
  // No field exists here, so a text or a group that names one raises an error when the report is
  // prepared without data.
  int Indice_Campo(const QString&) const override { return -1; }
  QVariant Valor(int, int) const override { return {}; }
  QString Texto(int, int) const override { return {}; }
};

// Keeps every page.
class TColector_Paginas final : public TDestino_Paginas {
 public:
  explicit TColector_Paginas(TReportePreparado& r) : r_(r) {}
  // Takes the page over by moving it and always asks for the next, so all pages are in memory at
  // the end.
  bool Pagina(int, TPaginaPreparada&& p) override {
    r_.Paginas.push_back(std::move(p));
    return true;
  }

 private:
  TReportePreparado& r_;
};

}  // namespace

void TReporte::Guarda_Variables(const ::TVariables_Script& vs) {
  // A variable with an expression leaves the result of its last read; if nothing read it, its
  // original text remains.
  for (auto it = vs.Tabla.cbegin(); it != vs.Tabla.cend(); ++it) preparadas_.insert(it.key(), it->Valor);
}

// Prepares the whole report in memory in one pass: the pages are kept with the page-count mark in
// them, and the total is put in afterwards. Prepara_En avoids keeping the pages, at the cost of a
// counting pass when a text shows the total.
TReportePreparado TReporte::Prepara() {
  if (Grupos.size() > 3) throw std::invalid_argument("Un reporte admite a lo más tres grupos");
  static const TFuente_Vacia vacia;
  TMaquetador m(*this, fuente_ ? *fuente_ : vacia, Fecha_Hora.isValid() ? Fecha_Hora : QDateTime::currentDateTime());
  preparadas_.clear();
  TReportePreparado p;
  TColector_Paginas colector(p);
  m.Ejecuta(&colector, QString());
  // The page count into every text that shows it.
  const QString total = QString::number(p.PageCount());
  for (TPaginaPreparada& pagina : p.Paginas)
    for (TPrimitiva& x : pagina.Primitivas)
      if (x.Tipo == TPrimitiva::Texto && x.Cadena.contains(kMarca_Total_Paginas))
        x.Cadena.replace(kMarca_Total_Paginas, total);
  // Moved out once the layout has ended, as Ejecuta fills the outline while it places the group
  // headers.
  p.Esquema = std::move(m.Esquema());
  p.Nombre = Nombre;
  p.Papel = Papel;
  p.Orientacion = Orientacion;
  Guarda_Variables(m.Variables());
  return p;
}

int TReporte::Prepara_En(TDestino_Paginas& destino) {
  if (Grupos.size() > 3) throw std::invalid_argument("Un reporte admite a lo más tres grupos");
  static const TFuente_Vacia vacia;
  const TFuente_Datos& fuente = fuente_ ? *fuente_ : vacia;
  // Both passes see the same date and time.
  const QDateTime fecha_hora = Fecha_Hora.isValid() ? Fecha_Hora : QDateTime::currentDateTime();
  preparadas_.clear();
  auto m = std::make_unique<TMaquetador>(*this, fuente, fecha_hora);
  QString total;
  // The counting pass runs only when a compiled expression shows the total. The layout object is
  // then built anew, so that page numbers and variables changed by output arguments start again
  // from the report's values.
  if (m->Usa_Total()) {
    total = QString::number(m->Ejecuta(nullptr, QString()));
    m = std::make_unique<TMaquetador>(*this, fuente, fecha_hora);
  }
  const int paginas = m->Ejecuta(&destino, total);
  Guarda_Variables(m->Variables());
  return paginas;
}

bool TReporte::Exporta_PDF(const QString& archivo, QString* error) {
  TEscritor_PDF pdf(archivo, Nombre, Papel, Orientacion);
  // Pages go to the writer as each one ends, and Termina then closes the document and tells
  // whether it succeeded.
  Prepara_En(pdf);
  return pdf.Termina(error);
}

bool TReporte::Dibuja_En(QPagedPaintDevice& dispositivo, int desde, int hasta) {
  TDibujo_Paginas dibujo(dispositivo, Papel, Orientacion, desde, hasta);
  // The range is applied by the drawing destination and not by the layout. A page total comes from
  // the full counting pass, so printing pages 2 to 3 of 10 still shows 10.
  Prepara_En(dibujo);
  return dibujo.Termina();
}
