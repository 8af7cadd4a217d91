/*
 * Gives a company's maturity rows fresh consecutive folios by rewriting them through a work table,
 * and moves the settlement links along. Procesar counts and asks first, then runs one transaction:
 * counter reset, locked read, copy under new folios, marking of orphan links, delete, copy back,
 * relinking, commit. The order matters: orphans can be told only while the old rows stand, and the
 * relinking reads the old-to-new map built during the copy. A database error, a refused folio or a
 * refused commit leads to one rollback, and the boxes show after the transaction is over.
 */
#include "Actualiza_Folios_Vctos.h"

#include <QHash>
#include <QVariant>
#include <optional>
#include <vector>

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Error_Base_Datos.h"
#include "Folios.h"
#include "Mensajes.h"
#include "Sentencia_Lote.h"
#include "Transaccion.h"

namespace {

// Decides how a column is read from the query and bound to the insert; both switches in Procesar
// must handle each kind.
enum class TTipo { Texto, Numero, Entero, Fecha };
struct TColumna {
  const char* nombre;
  TTipo tipo;
};
// The columns of KX_TES_EGRING, in the order the work copy repeats them.
constexpr TColumna kColumnas[] = {
    {"Empresa", TTipo::Texto},
    {"Transaccion", TTipo::Texto},
    {"FOLIO_INTERNO_OMD", TTipo::Numero},
    {"ITEM_OMD", TTipo::Entero},
    {"NRO_CUPON", TTipo::Entero},
    {"TRANSACCION_OMD", TTipo::Texto},
    {"Fecha_Mov", TTipo::Fecha},
    {"Fecha_Pago", TTipo::Fecha},
    {"MONTO_UM_MOVIMIENTO", TTipo::Numero},
    {"MONTO_UM_PAGADO", TTipo::Numero},
    {"FOLIO_INTERNO", TTipo::Texto},
    {"TIPO_MOVIMIENTO", TTipo::Texto},
    {"CARTERA", TTipo::Texto},
    {"MONEDA_CARTERA", TTipo::Texto},
    {"INTERESES_UM", TTipo::Numero},
    {"AMORTIZACION_UM", TTipo::Numero},
    {"SALDO_INSOLUTO", TTipo::Numero},
    {"VALOR_NOMINAL", TTipo::Numero},
    {"MONTO_MC_MOVIMIENTO", TTipo::Numero},
    {"DIF_VENCIMIENTO_UM", TTipo::Numero},
    {"DIF_VENCIMIENTO_MC", TTipo::Numero},
    {"NEMOTECNICO", TTipo::Texto},
    {"MONTO_MC_PAGADO", TTipo::Numero},
    {"FECHA_EMISION_PAGO", TTipo::Fecha},
    {"CODIGO_BANCO", TTipo::Texto},
    {"CUENTA_BANCO", TTipo::Texto},
    {"MONEDA_MC_PAGADO", TTipo::Texto},
    {"ORIGEN_PAGO", TTipo::Texto},
};
constexpr int kNumero_Columnas = static_cast<int>(std::size(kColumnas));
// Position of FOLIO_INTERNO in kColumnas, counting from 0. It must move with the list, since the
// copy puts the new folio in this column and takes the link map's keys from it.
constexpr int kColumna_Folio = 10;

// The same text serves the locked read, the work insert and both sides of the copy-back, so
// positions agree and no statement depends on the physical column order of the tables.
QString Lista_Columnas() {
  QStringList l;
  for (const TColumna& c : kColumnas) l << QLatin1String(c.nombre);
  return l.join(QStringLiteral(", "));
}

// One row as read: each column's value, NULL kept.
struct TValor {
  // Starts true and is cleared when a value is read, so a NULL goes back as NULL and not as 0 or
  // empty text. Which other member counts depends on the column's TTipo.
  bool nulo = true;
  QString texto;
  double numero = 0;
  qint64 entero = 0;
  TFecha fecha;
};
using TFila = std::vector<TValor>;

void Caja(const QString& sMensaje) {
  Mensaje_Opciones(sMensaje, kCaption_Refoliacion, TTipoDialogo::Error, {TBoton::Aceptar});
}

// Why a run ended: the database error (when one), whether its box shows, and the box that
// follows it.
struct TFalla {
  // Empty when the run ended without a database error, as when no folio could be had; then no
  // database box shows, whatever bCaja_SQL says.
  std::optional<EErrorBaseDatos> error;
  QString sMensaje;
  bool bCaja_SQL = true;
};

// A folio as the database compares it: trailing blanks do not count.
QString Clave_Folio(const QString& sFolio) {
  // Used both to store and to look up in the map, so a link kept as "12  " finds the flow whose
  // folio reads "12". Leading blanks stay.
  qsizetype n = sFolio.size();
  while (n > 0 && sFolio.at(n - 1).isSpace()) --n;
  return sFolio.left(n);
}

}  // namespace

// The dialect supplies the table reference and the closing text, because databases differ in where
// a row lock is written: after the table name or at the end. Ordering by Fecha_Mov is what makes
// the new folios rise with the due dates.
QString Sentencia_Vencimientos_Refoliacion(const TDialectoSQL& d) {
  return QStringLiteral("SELECT ") + Lista_Columnas() + QStringLiteral(" FROM ") +
         d.Tabla_Verificada(QStringLiteral("KX_TES_EGRING")) +
         QStringLiteral(" WHERE Empresa = :Empresa AND Transaccion = 'VCTO' ORDER BY Fecha_Mov") +
         d.Bloqueo_Verificada();
}

// Shows its own boxes before returning Fallido. After a failure registro_ still tells how many
// rows the copy had reached, although the rollback undid them.
TResultado_Refoliacion TActualiza_Folios_Vctos::Procesar() {
  registro_ = total_ = 0;
  const QString empresa = sempresa_usuario;
  const QString tabla_folios = QStringLiteral("KX_SYS_FOLIOS_DET");
  // Counted and asked before the transaction, so that nobody waits on the database while the
  // user reads the box; the rows are read again under lock inside it.
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "SELECT COUNT(*) AS Filas FROM KX_TES_EGRING WHERE Empresa = :Empresa AND Transaccion = 'VCTO'"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
    q.Open();
    // A first figure for the progress display; the locked read replaces it, as rows may come or go
    // while the question is open.
    total_ = q.FieldByName(QStringLiteral("Filas")).AsInteger();
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return TResultado_Refoliacion::Fallido;
  }
  if (Progreso) Progreso(0, total_);
  // Any answer but mrOk leaves before the transaction starts, so nothing has been written.
  if (Mensaje_Botones(QStringLiteral("Listo para Actualizar ...."), QStringLiteral("Actualización"),
                      TTipoDialogo::Confirmacion, TBoton::Cancelar, {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
    return TResultado_Refoliacion::Cancelado;

  std::optional<TFalla> falla;
  QString motivo_folio;  // the counter's refusal, shown after the rollback
  bool confirmacion_fallida = false;
  // Hands out this company's VCTO folios during the copy. It must be told how the run ended:
  // Devuelve before the commit, Olvida after a rollback.
  TBloque_Folios bloque(empresa, QStringLiteral(" "), QStringLiteral("VCTO"), QStringLiteral("I"));
  {
    TTransaccion t;
    // One day for the whole run, so the counter reset and the folio requests use the same date
    // even if midnight passes.
    const TFecha dia = Obtiene_Fecha_Servidor().Solo_Fecha();
    // The current step's failure text, shown after the database's own box.
    QString paso;
    bool caja_sql = true;
    // The steps sit in a lambda so that a refused folio can leave halfway with return and still
    // reach the common rollback below.
    const auto corre = [&] {
      // The counter of the definition valid today restarts at 1 (no definition: nothing changes).
      paso = QStringLiteral("ERROR No se puede Actualizar Foliacion");
      caja_sql = false;
      {
        TQuery q;
        // The inner query takes the latest start among the definitions that cover the day, an
        // empty end date counting as open. With one from 1 January 2020 to 31 December 2021 and
        // another open from 1 January 2022, a run in 2023 resets the second and leaves the first
        // alone.
        q.SQL.Add(QStringLiteral("UPDATE ") + tabla_folios +
                  QStringLiteral(
                      " SET Folio_Actual = 1 WHERE Codigo_Identidad = :Empresa AND Codigo_Transaccion = 'VCTO'"
                      " AND Inter_Preim = 'I' AND Codigo_Entidad = ' ' AND Fecha_Desde = (SELECT MAX(v.Fecha_Desde)"
                      " FROM KX_SYS_FOLIOS_DET v WHERE v.Codigo_Identidad = :Empresa AND v.Codigo_Transaccion = 'VCTO'"
                      " AND v.Inter_Preim = 'I' AND v.Codigo_Entidad = ' ' AND v.Fecha_Desde <= :Fecha"
                      " AND (v.Fecha_Hasta IS NULL OR v.Fecha_Hasta >= :Fecha))"));
        q.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
        q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dia);
        q.ExecSQL();
      }
      paso = QStringLiteral("ERROR No pudo eliminar datos en Copia de Tabla KX_TES_EGRING");
      caja_sql = true;
      {
        TQuery q;
        // Emptied whole, not by company: the copy-back takes everything in the work table without
        // a filter, so a leftover row would end up in KX_TES_EGRING.
        q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING_VORTAN"));
        q.ExecSQL();
      }

      // The company's maturity rows by due date, held against other writers until the commit
      // (a payment saved meanwhile would be overwritten by the copy-back).
      std::vector<TFila> filas;
      {
        TSentencia_Lote q;
        q.Texto(Sentencia_Vencimientos_Refoliacion(Dialecto()));
        q.Directa(true);
        q.Liga_Texto(q.Indice(QStringLiteral("Empresa")), empresa);
        for (q.Abre(); q.Siguiente();) {
          TFila f(kNumero_Columnas);
          for (int c = 0; c < kNumero_Columnas; ++c) {
            // Column c of the result is kColumnas[c], because the select list was built from that
            // array.
            const QVariant v = q.Valor(c);
            TValor& x = f[c];
            x.nulo = v.isNull();
            if (x.nulo) continue;
            switch (kColumnas[c].tipo) {
              case TTipo::Texto: x.texto = q.Texto(c); break;
              case TTipo::Numero: x.numero = v.toDouble(); break;
              case TTipo::Entero: x.entero = v.toLongLong(); break;
              case TTipo::Fecha: x.fecha = q.Fecha(c); break;
            }
          }
          filas.push_back(std::move(f));
        }
        q.Libera();
      }
      total_ = static_cast<int>(filas.size());

      // Each row copied under its new folio; the old folio of each, for the links.
      QHash<QString, QString> nuevos;
      paso = QStringLiteral("ERROR al Insertar Folio en Copia de Tabla KX_TES_EGRING");
      {
        TSentencia_Lote ins;
        QStringList marcas;
        for (const TColumna& c : kColumnas) marcas << QStringLiteral(":") + QLatin1String(c.nombre);
        ins.Texto(QStringLiteral("INSERT INTO KX_TES_EGRING_VORTAN (") + Lista_Columnas() +
                  QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));
        ins.Directa(true);
        std::vector<int> indices(kNumero_Columnas);
        for (int c = 0; c < kNumero_Columnas; ++c) indices[c] = ins.Indice(QLatin1String(kColumnas[c].nombre));
        for (const TFila& f : filas) {
          ++registro_;
          qint64 folio = 0;
          // The block is tried first, and Usado confirms the number it gave. When it has none, the
          // folio is asked for singly, and a refusal there ends the run with its reason kept in
          // motivo_folio.
          if (bloque.Siguiente(dia, folio)) {
            bloque.Usado();
          } else {
            bool ok = false;
            Obtiene_Folio(empresa, QStringLiteral(" "), QStringLiteral("VCTO"), QStringLiteral("I"), dia, folio, ok,
                          motivo_folio);
            if (!ok) {
              ins.Libera();
              falla = TFalla{std::nullopt,
                             QStringLiteral("ERROR No existe definición para folio de Vencimientos (VCTO)"), false};
              return;
            }
          }
          const QString nuevo = QString::number(folio);
          // The map keeps the first new folio given for an old one. If two rows both carried folio
          // 7 and became 3 and 9, links to 7 go to 3. A row without an old folio is copied but has
          // nothing to map.
          if (!f[kColumna_Folio].nulo && !nuevos.contains(Clave_Folio(f[kColumna_Folio].texto)))
            nuevos.insert(Clave_Folio(f[kColumna_Folio].texto), nuevo);
          for (int c = 0; c < kNumero_Columnas; ++c) {
            const TValor& x = f[c];
            const int i = indices[c];
            if (c == kColumna_Folio)
              ins.Liga_Texto(i, nuevo);
            else if (x.nulo)
              ins.Liga_Nulo(i);
            else
              switch (kColumnas[c].tipo) {
                case TTipo::Texto: ins.Liga_Texto(i, x.texto); break;
                case TTipo::Numero: ins.Liga_Numero(i, x.numero); break;
                case TTipo::Entero: ins.Liga_Entero(i, x.entero); break;
                case TTipo::Fecha: ins.Liga_Fecha(i, x.fecha); break;
              }
          }
          ins.Ejecuta();
          if (Progreso) Progreso(registro_, total_);
        }
        ins.Libera();
      }

      // A link whose flow no longer exists would name whichever flow takes its number now or
      // later: it leaves the folio space for good, behind a mark no folio carries.
      paso = QStringLiteral("ERROR No pudo actualizar las liquidaciones de los vencimientos");
      {
        TQuery q;
        // Must run before the delete, because NOT EXISTS looks for the old rows in KX_TES_EGRING
        // and afterwards all links would seem orphaned. A link to a missing flow 57 becomes "#57",
        // and the NOT LIKE test keeps a later run from turning it into "##57".
        q.SQL.Add(QStringLiteral("UPDATE KX_TES_EGRING_LIQUIDACION SET FOLIO_INTERNO_EGRING = ") +
                  Dialecto().Concatena({QStringLiteral("'") + kMarca_Sin_Flujo + QStringLiteral("'"),
                                        QStringLiteral("FOLIO_INTERNO_EGRING")}) +
                  QStringLiteral(" WHERE EMPRESA = :Empresa AND TRANSACCION_EGRING = 'VCTO'"
                                 " AND FOLIO_INTERNO_EGRING NOT LIKE '") +
                  kMarca_Sin_Flujo +
                  QStringLiteral("%' AND NOT EXISTS (SELECT 1 FROM KX_TES_EGRING e WHERE e.Empresa = :Empresa"
                                 " AND e.Transaccion = 'VCTO'"
                                 " AND e.FOLIO_INTERNO = KX_TES_EGRING_LIQUIDACION.FOLIO_INTERNO_EGRING)"));
        q.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
        q.ExecSQL();
      }
      {
        paso = QStringLiteral("ERROR No pudo eliminar datos de Tabla KX_TES_EGRING");
        {
          TQuery q;
          q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING WHERE Empresa = :Empresa AND Transaccion = 'VCTO'"));
          q.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
          q.ExecSQL();
        }
        paso = QStringLiteral("ERROR No pudo traspasar datos a Tabla KX_TES_EGRING");
        {
          TQuery q;
          q.SQL.Add(QStringLiteral("INSERT INTO KX_TES_EGRING (") + Lista_Columnas() + QStringLiteral(") SELECT ") +
                    Lista_Columnas() + QStringLiteral(" FROM KX_TES_EGRING_VORTAN"));
          q.ExecSQL();
        }
        // The settlement links follow their flows. Old and new numbers overlap, so each link
        // first takes its new folio behind a mark no folio carries, and then loses the mark.
        paso = QStringLiteral("ERROR No pudo actualizar las liquidaciones de los vencimientos");
        {
          QStringList ligados;
          {
            TQuery q;
            // Read after the orphans were marked, so their "#" texts come back too and are passed
            // over below for lack of a map entry. One update per distinct text moves all the links
            // that share it.
            q.SQL.Add(
                QStringLiteral("SELECT DISTINCT FOLIO_INTERNO_EGRING FROM KX_TES_EGRING_LIQUIDACION"
                               " WHERE EMPRESA = :Empresa AND TRANSACCION_EGRING = 'VCTO'"));
            q.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
              ligados << q.FieldByName(QStringLiteral("FOLIO_INTERNO_EGRING")).AsString();
          }
          TSentencia_Lote marca;
          marca.Texto(QStringLiteral(
              "UPDATE KX_TES_EGRING_LIQUIDACION SET FOLIO_INTERNO_EGRING = :Nuevo"
              " WHERE EMPRESA = :Empresa AND TRANSACCION_EGRING = 'VCTO' AND FOLIO_INTERNO_EGRING = :Viejo"));
          marca.Directa(true);
          const int iNuevo = marca.Indice(QStringLiteral("Nuevo"));
          const int iEmpresa = marca.Indice(QStringLiteral("Empresa"));
          const int iViejo = marca.Indice(QStringLiteral("Viejo"));
          bool marcados = false;
          for (const QString& viejo : ligados) {
            const auto it = nuevos.constFind(Clave_Folio(viejo));
            if (it == nuevos.constEnd()) continue;
            // With old folios 5 and 1 becoming 1 and 2, the links turn into "~1" and "~2". Without
            // the mark, the link moved from 5 to 1 would be caught again by the update of 1 to 2
            // and end at 2.
            marca.Liga_Texto(iNuevo, QStringLiteral("~") + *it);
            marca.Liga_Texto(iEmpresa, empresa);
            // Bound as it was read, trailing blanks included; the trimmed form serves just the
            // map.
            marca.Liga_Texto(iViejo, viejo);
            marca.Ejecuta();
            marcados = true;
          }
          marca.Libera();
          // The mark goes by keeping the text from its second character on, 14 characters at most:
          // "~12" becomes "12".
          if (marcados) {
            TQuery q;
            q.SQL.Add(QStringLiteral("UPDATE KX_TES_EGRING_LIQUIDACION SET FOLIO_INTERNO_EGRING = ") +
                      Dialecto().Subcadena(QStringLiteral("FOLIO_INTERNO_EGRING"), QStringLiteral("2"),
                                           QStringLiteral("14")) +
                      QStringLiteral(" WHERE EMPRESA = :Empresa AND TRANSACCION_EGRING = 'VCTO'"
                                     " AND FOLIO_INTERNO_EGRING LIKE '~%'"));
            q.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
            q.ExecSQL();
          }
        }
        paso = QStringLiteral("ERROR No se puede Actualizar Foliacion");
        caja_sql = false;
        bloque.Devuelve();
        // A refused commit comes back as false and not as an exception, so it gets its own flag
        // and its own message.
        if (!t.Confirmar()) confirmacion_fallida = true;
      }
    };
    try {
      corre();
    } catch (const EErrorBaseDatos& e) {
      // paso and caja_sql still hold what the failing step set, which is how one handler can name
      // any step.
      falla = TFalla{e, paso, caja_sql};
    }
    if (falla || confirmacion_fallida) {
      // Done inside the scope of t, so the locks are gone before the boxes below wait for the
      // user.
      t.Deshacer();
      bloque.Olvida();
    }
  }
  if (confirmacion_fallida) {
    Muestra_Confirmacion_Fallida(QStringLiteral("La refoliación de vencimientos no se grabó."));
    return TResultado_Refoliacion::Fallido;
  }
  if (falla) {
    if (falla->error && falla->bCaja_SQL) Muestra_Error_SQL(*falla->error);
    Muestra_Motivo_Folio(motivo_folio);
    Caja(falla->sMensaje);
    return TResultado_Refoliacion::Fallido;
  }
  return TResultado_Refoliacion::Actualizado;
}
