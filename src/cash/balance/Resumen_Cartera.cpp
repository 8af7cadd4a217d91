/*
 * Builds a summary of bank movements by account, heading and portfolio and writes it to an Excel
 * workbook. One query gathers opening balances and detail amounts, two maps regroup them, a work
 * table adds totals and final balances, and the result is pivoted into an in-memory table that
 * feeds the sheet. Movimientos_Resumidos_Cartera runs these steps in order and turns database and
 * export errors into message boxes. The run key iClave_Ejecucion ties together the openings, the
 * portfolio selection and the work rows. A digit ahead of each heading orders an account's rows
 * and is removed before display.
 */
#include "Resumen_Cartera.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "Abre_Archivo.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Datos_Exporta.h"
#include "Error_Base_Datos.h"
#include "Formato_Numero.h"
#include "Genera_Archivos.h"
#include "Genera_Excel.h"
#include "Libro_Xlsx.h"
#include "Mensajes.h"
#include "Rutinas_Texto.h"
#include "Sentencia_Lote.h"
#include "Tabla_Memoria.h"
#include "Transaccion.h"
#include "Valores.h"

namespace {

// Serves both as the heading given to opening lines and as the text by which
// Genera_Libro_Movimientos recognises the start of an account's block, so both uses must keep the
// same spelling.
const QString kSaldo_Inicial = QStringLiteral("SALDO INICIAL");
// Must match the '3SALDO FINAL' literal of Arma_Cruce_Carteras without its digit, or the final
// rows lose their highlight.
const QString kSaldo_Final = QStringLiteral("SALDO FINAL");

// Leaves leading blanks alone on purpose: kCartera_Totales begins with one, and a full trim would
// stop a code read back from matching it.
QString Recorta_Derecha(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].isSpace()) --n;
  return s.left(n);
}

// ---- The summary ----

// One part of the summary over the detail lines: its number, the amount summed and the lines it takes.
QString Parte_Detalle(int parte, const QString& monto, const QString& condicion) {
  // The LEFT JOIN keeps lines whose bank has no identity, under an empty name. The date range is
  // half open, so a line with a time of day on the last date still counts. Grouping is by the full
  // movement text; Resume_Movimientos_Cartera later reduces it to headings.
  return QStringLiteral(
             "SELECT %1 AS Parte, COALESCE(i.Razon_Social_Pat, '') AS Nombre, d.CTA_CTE AS Cta_Cte, d.MONEDA AS "
             "Moneda, d.CARTERA AS Cartera, d.MOVIMIENTO AS Movimiento, %2 AS Monto FROM KX_RES_SALDO_CAJA_DET d "
             "LEFT JOIN KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = d.BANCO WHERE %3 AND d.FECHA_MOV >= :Desde AND "
             "d.FECHA_MOV < :Hasta_Sig AND ")
             .arg(QString::number(parte), monto, condicion) +
         Condicion_Seleccionada(QStringLiteral("d.EMPRESA"), QStringLiteral("d.CARTERA")) +
         QStringLiteral(" GROUP BY i.Razon_Social_Pat, d.CTA_CTE, d.MONEDA, d.CARTERA, d.MOVIMIENTO");
}

// Part 0 is the openings and parts 1 to 4 are collections, payments, treasury and inter-bank
// amounts. Payments are negated so that adding all parts gives a balance. Openings reach back to
// :Desde_Ant because an account opened by a stored balance has it dated the day before the range.
// Part 3 leaves out opening texts, which would otherwise count again beside part 0.
const QString& Sql_Resumen() {
  static const QString sql =
      QStringLiteral(
          "SELECT 0 AS Parte, COALESCE(i.Razon_Social_Pat, '') AS Nombre, a.Cta_Cte AS "
          "Cta_Cte, a.Moneda AS Moneda, a.Cartera AS Cartera, '' AS Movimiento, SUM(a.Monto) "
          "AS Monto FROM KX_TEMP_APERTURA_SALDO_CAJA a LEFT JOIN KX_SYS_IDENTIDAD i ON "
          "i.Codigo_Identidad = a.Banco WHERE a.pid = :Pid AND a.Fecha_Mov >= :Desde_Ant AND "
          "a.Fecha_Mov < :Hasta_Sig GROUP BY i.Razon_Social_Pat, a.Cta_Cte, a.Moneda, a.Cartera"
          "\nUNION ALL\n") +
      Parte_Detalle(1, QStringLiteral("SUM(d.CUENTAS_POR_COBRAR_LIQ)"),
                    QStringLiteral("d.CUENTAS_POR_COBRAR_LIQ <> 0")) +
      QStringLiteral("\nUNION ALL\n") +
      Parte_Detalle(2, QStringLiteral("-SUM(d.CUENTAS_POR_PAGAR_LIQ)"),
                    QStringLiteral("d.CUENTAS_POR_PAGAR_LIQ <> 0")) +
      QStringLiteral("\nUNION ALL\n") +
      Parte_Detalle(3, QStringLiteral("SUM(d.MOV_TESORERIA)"),
                    QStringLiteral("d.MOVIMIENTO NOT LIKE 'APERTURA%' AND d.MOVIMIENTO NOT "
                                   "LIKE 'SALDO INICIAL%'")) +
      QStringLiteral("\nUNION ALL\n") +
      Parte_Detalle(4, QStringLiteral("SUM(d.MOV_INTERBANCARIO)"), QStringLiteral("d.MOV_INTERBANCARIO <> 0"));
  return sql;
}

// ---- The workbook ----

lxw_format* Formato(lxw_workbook* libro, int puntos, bool negrita) {
  // The workbook owns the format and frees it on closing. A new one is made per call, so Con_Borde
  // and Gris change just the format they are given.
  lxw_format* f = workbook_add_format(libro);
  format_set_font_size(f, puntos);
  if (negrita) format_set_bold(f);
  return f;
}

void Con_Borde(lxw_format* f) { format_set_border(f, LXW_BORDER_THIN); }
void Gris(lxw_format* f) {
  format_set_pattern(f, LXW_PATTERN_SOLID);
  format_set_bg_color(f, 0xC0C0C0);
}

// The sheet's cells, each column's width following what it holds.
class THoja {
 public:
  // At least one width is kept, so the company lines in column 0 are measured even when the source
  // has no fields to write.
  THoja(lxw_worksheet* hoja, int columnas) : hoja_(hoja), anchos_(std::max(columnas, 1), 0) {}

  void Texto(int fila, int col, const QString& texto, lxw_format* formato) {
    // The width is taken from the converted text in QString characters, not UTF-8 bytes, so an
    // accented letter counts once.
    const QString t = Texto_Celda(texto);
    Verifica_Libro(worksheet_write_string(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(col),
                                          t.toUtf8().constData(), formato));
    Ancho(col, static_cast<int>(t.size()));
  }
  void Numero(int fila, int col, double numero, lxw_format* formato) {
    // A worksheet number cannot hold NaN or infinity; such a value becomes a blank cell that keeps
    // its border.
    if (std::isfinite(numero))
      Verifica_Libro(
          worksheet_write_number(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(col), numero, formato));
    else
      Verifica_Libro(worksheet_write_blank(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(col), formato));
    Ancho(col, Ancho_Numero(numero));
  }
  // The cell holds Excel's day serial and the format makes it read as a date. The width is a fixed
  // 10, the length of a date such as 31/12/2024.
  void Fecha(int fila, int col, TFecha fecha, lxw_format* formato) {
    Verifica_Libro(worksheet_write_number(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(col),
                                          Serial_Excel(fecha.Dias()), formato));
    Ancho(col, 10);
  }
  // Gives the cell its border and fill without affecting the column's width.
  void Vacia(int fila, int col, lxw_format* formato) {
    Verifica_Libro(worksheet_write_blank(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(col), formato));
  }
  // Merged from column desde to hasta; a single cell when the range has one column or none.
  void Combina(int fila, int desde, int hasta, const QString& texto, lxw_format* formato) {
    // The library refuses to merge a single cell, so a range such as 1 to 1, or 0 to -1, falls
    // back to plain text at its first column.
    if (hasta <= desde) return Texto(fila, desde, texto, formato);
    // Merged text is left out of the widths; otherwise a long title would stretch the first
    // column.
    Verifica_Libro(worksheet_merge_range(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(desde),
                                         static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(hasta),
                                         Texto_Celda(texto).toUtf8().constData(), formato));
  }
  // Call it after the last cell and before the workbook closes. A longest text of 24 gives width
  // 25, and 300 is held to 255, Excel's limit. Columns with nothing measured keep the default
  // width.
  void Fija_Anchos() {
    for (int c = 0; c < static_cast<int>(anchos_.size()); ++c)
      if (anchos_[c] > 0)
        Verifica_Libro(worksheet_set_column(hoja_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                            std::min(anchos_[c] + 1, 255), nullptr));
  }

 private:
  void Ancho(int col, int ancho) {
    if (col >= 0 && col < static_cast<int>(anchos_.size())) anchos_[col] = std::max(anchos_[col], ancho);
  }
  lxw_worksheet* hoja_;
  // Longest text seen per column, in characters; 0 means nothing was measured.
  std::vector<int> anchos_;
};

}  // namespace

// Textos_Movimiento writes a label followed by " (" and the operation's data, so the cut recovers
// the label: "VENCIMIENTO (VCTO, 123)" gives "VENCIMIENTO". A text without a parenthesis is kept
// whole.
QString Encabezado_Movimiento(const QString& sMovimiento) {
  const qsizetype parentesis = sMovimiento.indexOf(QLatin1Char('('));
  return Recorta_Derecha(parentesis < 0 ? sMovimiento : sMovimiento.left(parentesis));
}

// This text is also the account's key in the summary. It does not include the company, so accounts
// with equal bank name, number and currency are added together.
QString Texto_Cuenta(const QString& sNombre_Banco, const QString& sCta_Cte, const QString& sMoneda) {
  return Recorta_Derecha(sNombre_Banco) + QStringLiteral("  -  ") + Recorta_Derecha(sCta_Cte) + QStringLiteral(" (") +
         Recorta_Derecha(sMoneda) + QStringLiteral(")");
}

std::vector<TFila_Resumen_Cartera> Resume_Movimientos_Cartera(const TParametros_Saldo_Caja& p) {
  TQuery q;
  q.SQL.Add(Sql_Resumen());
  // For a range of 1 to 31 March, Desde is 1 March, Desde_Ant the last day of February and
  // Hasta_Sig 1 April, the excluded upper bound.
  const TFecha desde = p.dFecha_Desde.Solo_Fecha();
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(desde);
  q.ParamByName(QStringLiteral("Desde_Ant")).AsDateTime(desde.Suma_Dias(-1));
  q.ParamByName(QStringLiteral("Hasta_Sig")).AsDateTime(p.dFecha_Hasta.Solo_Fecha().Suma_Dias(1));
  q.Open();
  const int c_parte = q.Indice_Campo(QStringLiteral("Parte"));
  const int c_nombre = q.Indice_Campo(QStringLiteral("Nombre"));
  const int c_cuenta = q.Indice_Campo(QStringLiteral("Cta_Cte"));
  const int c_moneda = q.Indice_Campo(QStringLiteral("Moneda"));
  const int c_cartera = q.Indice_Campo(QStringLiteral("Cartera"));
  const int c_movimiento = q.Indice_Campo(QStringLiteral("Movimiento"));
  const int c_monto = q.Indice_Campo(QStringLiteral("Monto"));
  // The lines come grouped by their whole text; the heading groups them further, per part, so
  // that a part's groups summing 0 can be left out.
  using TClave = std::tuple<int, QString, QString, QString>;  // part, account, heading, portfolio
  std::map<TClave, double> partes;
  for (int f = 0; f < q.RecordCount(); ++f) {
    const int parte = static_cast<int>(Valor_Numero(q.Valor(f, c_parte)));
    const QString cuenta = Texto_Cuenta(Valor_Texto(q.Valor(f, c_nombre)), Valor_Texto(q.Valor(f, c_cuenta)),
                                        Valor_Texto(q.Valor(f, c_moneda)));
    // Opening lines come with an empty movement text, so they take the fixed heading.
    const QString encabezado =
        parte == 0 ? kSaldo_Inicial : Encabezado_Movimiento(Valor_Texto(q.Valor(f, c_movimiento)));
    // Movement texts that differ just in what follows the parenthesis meet here under one heading,
    // still separated by part.
    partes[{parte, cuenta, encabezado, Recorta_Derecha(Valor_Texto(q.Valor(f, c_cartera)))}] +=
        Valor_Numero(q.Valor(f, c_monto));
  }
  using TLugar = std::tuple<QString, QString, QString>;  // account, movement, portfolio
  std::map<TLugar, double> suma;
  for (const auto& [clave, monto] : partes) {
    const auto& [parte, cuenta, encabezado, cartera] = clave;
    // The zero test is made per part. Collections of 100 and -100 under one heading disappear,
    // while a collection of 100 and a payment of -100 both pass and leave a row of 0. Openings
    // stay even at 0, so the account keeps its opening row.
    if (parte > 0 && monto == 0) continue;
    // The parts of a heading merge here. The digit makes "0SALDO INICIAL" sort ahead of the "1"
    // headings, whatever their text.
    suma[{cuenta, (parte == 0 ? QStringLiteral("0") : QStringLiteral("1")) + encabezado, cartera}] += monto;
  }
  std::vector<TFila_Resumen_Cartera> filas;
  filas.reserve(suma.size());
  for (const auto& [lugar, monto] : suma) {
    const auto& [cuenta, movimiento, cartera] = lugar;
    // The fields are filled by position, and the struct has the portfolio before the movement,
    // unlike the map's key.
    filas.push_back({cuenta, cartera, movimiento, monto});
  }
  return filas;
}

void Arma_Cruce_Carteras(const std::vector<TFila_Resumen_Cartera>& filas, TFecha dEjecucion, TTablaMemoria& Cruce) {
  // For a run on the 10th at 15:00 the limit is the 9th at 00:00, so rows created on the 8th or
  // earlier go and those of the 9th stay.
  const TFecha limite = dEjecucion.Suma_Dias(-1).Solo_Fecha();
  const auto ejecuta = [&](const QString& sql) {
    TQuery q;
    q.SQL.Add(sql);
    // Parameters are bound just where the statement names them, which lets one helper serve both
    // deletes and the final-balance insert.
    if (q.FindParam(QStringLiteral("Pid"))) q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    if (q.FindParam(QStringLiteral("Limite"))) q.ParamByName(QStringLiteral("Limite")).AsDateTime(limite);
    q.ExecSQL();
  };
  // Runs before the inserts, since rows left under the same run key would be added to the new
  // sums, and again before the commit.
  const auto purga = [&] {
    ejecuta(QStringLiteral("DELETE FROM KX_TMP_SALDOS_CTACTE WHERE pid = :Pid"));
    ejecuta(QStringLiteral("DELETE FROM KX_TMP_SALDOS_CTACTE WHERE fecha_creacion < :Limite"));
  };

  Cruce.Limpia_Definicion();
  TTransaccion t;
  try {
    purga();
    TSentencia_Lote inserta;
    inserta.Texto(
        QStringLiteral("INSERT INTO KX_TMP_SALDOS_CTACTE (banco, cartera, movimiento, monto, pid, fecha_creacion) "
                       "VALUES (:Banco, :Cartera, :Movimiento, :Monto, :Pid, :Creacion)"));
    const auto fila = [&](const QString& banco, const QString& cartera, const QString& movimiento, double monto) {
      // The positions 0 to 5 follow the order of the placeholders in the INSERT; change both
      // together.
      inserta.Liga_Texto(0, banco);
      inserta.Liga_Texto(1, cartera);
      inserta.Liga_Texto(2, movimiento);
      inserta.Liga_Numero(3, monto);
      inserta.Liga_Entero(4, iClave_Ejecucion);
      inserta.Liga_Fecha(5, dEjecucion);
      inserta.Ejecuta();
    };
    double total = 0;
    for (size_t i = 0; i < filas.size(); ++i) {
      const TFila_Resumen_Cartera& r = filas[i];
      fila(r.banco, r.cartera, r.movimiento, r.monto);
      total += r.monto;
      // The size test comes first so that filas[i + 1] is not read past the end. Amounts of 100
      // and 50 for one account and movement give a total row of 150. Should a movement arrive in
      // separate stretches, its several total rows are added up by the grouped read below.
      const bool ultima =
          i + 1 == filas.size() || filas[i + 1].banco != r.banco || filas[i + 1].movimiento != r.movimiento;
      if (ultima) {
        fila(r.banco, kCartera_Totales, r.movimiento, total);
        total = 0;
      }
    }
    // Must follow the inserts above, as it sums what they stored: an opening of 100 with movements
    // of 30 and -50 ends at 80. The total rows are summed as a portfolio of their own, which fills
    // the totals column of the final row. The "3" sorts it last.
    ejecuta(QStringLiteral(
        "INSERT INTO KX_TMP_SALDOS_CTACTE (banco, cartera, movimiento, monto, pid, fecha_creacion) SELECT banco, "
        "cartera, '3SALDO FINAL', SUM(monto), pid, fecha_creacion FROM KX_TMP_SALDOS_CTACTE WHERE pid = :Pid "
        "GROUP BY banco, cartera, pid, fecha_creacion"));

    TQuery q;
    q.SQL.Add(QStringLiteral(
        "SELECT banco, movimiento, cartera, SUM(monto) AS monto FROM KX_TMP_SALDOS_CTACTE WHERE pid = :Pid "
        "GROUP BY banco, movimiento, cartera ORDER BY banco, movimiento, cartera"));
    q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    q.Open();

    // The columns: the portfolios in code order, then the totals.
    QStringList carteras;
    for (int f = 0; f < q.RecordCount(); ++f) {
      const QString c = Recorta_Derecha(Valor_Texto(q.Valor(f, 2)));
      if (c != kCartera_Totales && !carteras.contains(c)) carteras << c;
    }
    // The totals are appended after sorting because their leading blank would place them ahead of
    // the portfolio codes.
    std::sort(carteras.begin(), carteras.end());
    carteras << kCartera_Totales;
    Cruce.Agrega_Campo(QStringLiteral("BANCO"), TTipoCampo::Texto, 120);
    Cruce.Agrega_Campo(QStringLiteral("TRANSACCION"), TTipoCampo::Texto, 119);
    QHash<QString, int> columna;
    for (const QString& c : carteras) {
      // The field count just before adding a field is that field's index, so the first portfolio
      // gets 2, after BANCO and TRANSACCION.
      columna.insert(c, Cruce.FieldCount());
      Cruce.Agrega_Campo(c, TTipoCampo::Flotante, 0, c);
    }
    // One row per account and movement, in the order read.
    QString banco_previo, movimiento_previo;
    for (int f = 0; f < q.RecordCount(); ++f) {
      const QString banco = Valor_Texto(q.Valor(f, 0));
      const QString movimiento = Valor_Texto(q.Valor(f, 1));
      // Relies on the ORDER BY: rows of one account and movement arrive together, and a change in
      // either starts a new row. The IsEmpty test starts the first one.
      if (Cruce.IsEmpty() || banco != banco_previo || movimiento != movimiento_previo) {
        Cruce.Append();
        const int r = Cruce.RecordCount() - 1;
        Cruce.Asigna(r, 0, banco);
        // Drops the ordering digit, so "0SALDO INICIAL" becomes "SALDO INICIAL", and keeps to the
        // field's 119 characters.
        Cruce.Asigna(r, 1, movimiento.mid(1, 119));
        banco_previo = banco;
        movimiento_previo = movimiento;
      }
      const int r = Cruce.RecordCount() - 1;
      // An unknown code would yield 0, the BANCO column, but the columns were built from these
      // same rows with the same trimming.
      const int c = columna.value(Recorta_Derecha(Valor_Texto(q.Valor(f, 2))));
      // Adds rather than assigns, since codes that differ just in trailing blanks share a column.
      Cruce.Asigna(r, c, Valor_Numero(Cruce.Valor(r, c)) + Valor_Numero(q.Valor(f, 3)));
    }
    purga();
    // Thrown inside the try so that a failed commit goes through the same rollback as any other
    // error.
    if (!t.Confirmar()) throw EErrorBaseDatos(QStringLiteral("La transacción se perdió"));
  } catch (...) {
    t.Deshacer();
    throw;
  }
}

QString Archivo_Movimientos_Cartera(TFecha dEjecucion) {
  // At 14:05:09.007 the name carries 140509007. The date is not part of it.
  return sDirExcel + QStringLiteral("MovBancResCart_") +
         dEjecucion.A_QDateTime_Sin_Zona().time().toString(QStringLiteral("HHmmsszzz")) + QLatin1Char('.') +
         Extension_Libro();
}

void Genera_Libro_Movimientos(const TDatos_Exporta& datos, const QString& sTitulo, const QString& sArchivo,
                              bool bTodos_Campos, const QString& sHoja) {
  QString sRazon_Social, sDireccion, sUbicacion;
  bool bOk = false;
  Leer_Identidad_Direccion(sempresa_usuario, fItem_Dir_Usuario, sRazon_Social, sDireccion, sUbicacion, bOk);
  // Excel allows 31 characters in a sheet name and rejects some signs, while the menu option
  // passes a name of 43.
  const QString hoja_nombre = Nombre_Hoja_Valido(Quita_Acentos(Nombre_Archivo_Valido(sHoja)));
  const std::vector<int> campos = datos.Campos_Escritos(bTodos_Campos);
  // Counts the bank, which gets rows of its own instead of a column, so n fields fill n - 1
  // columns. With BANCO, TRANSACCION, two portfolios and the totals, n is 5 and the last column is
  // 3.
  const int n = static_cast<int>(campos.size());

  TLibro libro(sArchivo, false);
  lxw_workbook* wb = libro.Libro();
  THoja hoja(libro.Agrega_Hoja(hoja_nombre), n);

  lxw_format* f_encabezado = Formato(wb, 8, true);
  format_set_font_color(f_encabezado, 0x000080);
  format_set_align(f_encabezado, LXW_ALIGN_LEFT);
  lxw_format* f_destacado = Formato(wb, 8, false);
  Con_Borde(f_destacado);
  format_set_align(f_destacado, LXW_ALIGN_LEFT);
  Gris(f_destacado);
  lxw_format* f_banco = Formato(wb, 9, true);
  Con_Borde(f_banco);
  format_set_align(f_banco, LXW_ALIGN_LEFT);
  lxw_format* f_titulo = Formato(wb, 8, true);
  Con_Borde(f_titulo);
  format_set_align(f_titulo, LXW_ALIGN_CENTER);
  Gris(f_titulo);
  lxw_format* f_valor = Formato(wb, 8, false);
  Con_Borde(f_valor);
  // Built-in format 4 shows thousands separators and two decimals; 14, used for dates below, is
  // the short date that follows the reader's regional settings.
  format_set_num_format_index(f_valor, 4);
  lxw_format* f_fecha = Formato(wb, 8, false);
  Con_Borde(f_fecha);
  format_set_num_format_index(f_fecha, 14);

  hoja.Texto(0, 0, sRazon_Social, f_encabezado);
  hoja.Texto(1, 0, sDireccion, f_encabezado);
  hoja.Texto(2, 0, sUbicacion, f_encabezado);
  const int ultima = n - 2;  // the last column written
  // Rows count from 0: company lines in 0 to 2, title in 4, group headings in 5, field labels in 6
  // and data from 7.
  hoja.Combina(4, 0, ultima, sTitulo, f_titulo);
  hoja.Texto(5, 0, QStringLiteral("BANCOS"), f_titulo);
  hoja.Combina(5, 1, ultima, QStringLiteral("CARTERAS"), f_titulo);

  // Decided once per field. Folio marks a text field whose label contains "FOLIO"; its values are
  // tried as numbers one by one.
  enum class TRegla { Numero, Fecha, Folio, Texto };
  std::vector<TRegla> reglas(n, TRegla::Texto);
  // Holds the source's field number, not the position in campos. While it is -1, blocks start on a
  // change of bank alone.
  int c_transaccion = -1;
  for (int i = 0; i < n; ++i) {
    const TDefCampo& def = datos.Campo(campos[i]);
    if (def.Nombre.compare(QLatin1String("TRANSACCION"), Qt::CaseInsensitive) == 0) c_transaccion = campos[i];
    switch (datos.Clase(campos[i])) {
      case TClaseCampo::Numero: reglas[i] = TRegla::Numero; break;
      case TClaseCampo::Fecha: reglas[i] = TRegla::Fecha; break;
      case TClaseCampo::Texto:
        reglas[i] = def.DisplayLabel().toUpper().contains(QLatin1String("FOLIO")) ? TRegla::Folio : TRegla::Texto;
        break;
    }
    if (i == 0) continue;
    if (campos[i] == c_transaccion)
      hoja.Vacia(6, i - 1, f_titulo);
    else
      hoja.Texto(6, i - 1, def.DisplayLabel(), f_titulo);
  }

  // Advances separately from r because the bank rows are extra: two accounts of three rows each
  // take rows 7 to 14.
  int fila = 7;
  QString banco_previo;
  for (int r = 0; r < datos.Filas(); ++r) {
    // Each account's block starts on its bank's own row: at its opening, or where the bank
    // changes when a block has no opening.
    if (n > 0) {
      const QString banco = datos.Texto(r, campos[0]);
      const bool apertura = c_transaccion >= 0 && datos.Texto(r, c_transaccion).trimmed() == kSaldo_Inicial;
      // The increment leaves the bank alone on its row and the values go on the next. The r == 0
      // test gives the first block its bank row even when the bank text is empty and equals the
      // initial banco_previo.
      if (apertura || r == 0 || banco != banco_previo) hoja.Texto(fila++, 0, banco, f_banco);
      banco_previo = banco;
    }
    for (int i = 1; i < n; ++i) {
      const int c = campos[i];
      const int col = i - 1;
      const QVariant valor = datos.Valor(r, c);
      switch (reglas[i]) {
        // Here continue moves on to the next field of the loop, so the later cases are not
        // reached.
        case TRegla::Numero: hoja.Numero(fila, col, Valor_Numero(valor), f_valor); continue;
        case TRegla::Fecha: {
          const bool nulo = valor.isNull() || !valor.isValid();
          const TFecha fecha = nulo ? TFecha() : Valor_Fecha(valor);
          // Dates before the workbook's 1900 calendar have no serial and are written as text; a
          // null date is written as the text "0".
          if (!nulo && Fecha_Valida(fecha) && fecha.Dias() >= kDia_1900_Libro)
            hoja.Fecha(fila, col, fecha, f_fecha);
          else
            hoja.Texto(fila, col, nulo ? QStringLiteral("0") : fecha.Texto(), f_valor);
          continue;
        }
        case TRegla::Folio: {
          double numero = 0;
          // A null folio becomes the number 0. Text that does not convert falls through to the
          // text case and is written as it stands.
          if (valor.isNull() || !valor.isValid() ||
              Texto_A_Float(TDatos_Exporta::Texto(datos.Campo(c), valor).trimmed(), QLatin1Char('.'), numero)) {
            hoja.Numero(fila, col, numero, f_valor);
            continue;
          }
          [[fallthrough]];
        }
        case TRegla::Texto: {
          QString texto = TDatos_Exporta::Texto(datos.Campo(c), valor);
          if (texto.isEmpty()) texto = QStringLiteral(" ");
          const QString recortado = texto.trimmed();
          // The shading applies to the cell with the text, not to the whole row.
          const bool destacado = recortado == kSaldo_Inicial || recortado == kSaldo_Final;
          hoja.Texto(fila, col, texto, destacado ? f_destacado : f_valor);
          continue;
        }
      }
    }
    ++fila;
  }
  // The widths must be set before Cierra, which completes the file, and the file must be complete
  // before it is opened.
  hoja.Fija_Anchos();
  libro.Cierra();
  Abre_Archivo_Generado(sArchivo);
}

QString Movimientos_Resumidos_Cartera(TProceso_Saldo_Caja& proceso, const TParametros_Saldo_Caja& p) {
  // As the statements: nothing while a run is under way; the dates and portfolios checked.
  if (proceso.En_Proceso() || !proceso.Verifica_Cartola(p)) return {};
  // Openings from an earlier call are reused while the flag holds. Procesar clears it, as it also
  // purges the openings table that the summary reads.
  if (!proceso.bCartola_Generada && !proceso.Genera_Aperturas_Cartola(p)) return {};
  TTablaMemoria cruce;
  TFecha ahora;
  try {
    // One server time stamps the work rows and names the file. It is read inside the try so that a
    // database failure here is shown like the others.
    ahora = Obtiene_Fecha_Servidor();
    Arma_Cruce_Carteras(Resume_Movimientos_Cartera(p), ahora, cruce);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return {};
  }
  const QString archivo = Archivo_Movimientos_Cartera(ahora);
  const QString titulo = QStringLiteral("Movimientos Bancarios Resumidos por Cartera del ") + p.dFecha_Desde.Texto() +
                         QStringLiteral(" al ") + p.dFecha_Hasta.Texto();
  try {
    // The movement and bank fields lead the cross tab, as the sheet's layout expects. Errors other
    // than EErrorExporta pass on to the caller.
    Genera_Libro_Movimientos(TDatos_Tabla_Memoria(cruce), titulo, archivo, true,
                             QStringLiteral("Movimientos Bancarios Resumidos por Cartera"));
  } catch (const EErrorExporta& e) {
    Mensaje_Opciones(e.Mensaje(), proceso.sCaption, TTipoDialogo::Error, {TBoton::Aceptar});
    return {};
  }
  return archivo;
}
