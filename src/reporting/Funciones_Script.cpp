#include "Funciones_Script.h"

#include "DMAce.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun_Gestion.h"
#include "DM_FuncionesMemory.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Lecturas_Tesoreria.h"
#include "Maestros_Comun.h"
#include "Redondeo.h"
#include "Reporte.h"
#include "Rutinas_Texto.h"
#include "Valores.h"

namespace {

QString T(const QVariantList& a, int i) { return Valor_Texto(a.value(i)); }
double N(const QVariantList& a, int i) { return Valor_Numero(a.value(i)); }
TFecha F(const QVariantList& a, int i) { return Valor_Fecha(a.value(i)); }

}  // namespace

void Registra_Funciones_Script(TFunciones_Reporte& fs) {
  fs.Registra("Leer_Identidad_Direccion",
              [](QVariantList& a) {
                QString razon, direccion, ubicacion;
                bool ok = false;
                Leer_Identidad_Direccion(T(a, 0), N(a, 1), razon, direccion, ubicacion, ok);
                if (ok) {
                  a[2] = razon;
                  a[3] = direccion;
                  a[4] = ubicacion;
                  a[5] = true;
                }
                return QVariant();
              },
              {2, 3, 4, 5});
  fs.Registra("Leer_Contacto",
              [](QVariantList& a) {
                QString contacto, cargo;
                int item = 0;
                Leer_Contacto(T(a, 0), N(a, 1), F(a, 2), T(a, 3), static_cast<int>(Valor_Entero(a.value(4))), contacto,
                              item, cargo);
                if (!contacto.isEmpty()) {
                  a[5] = contacto;
                  a[6] = double(item);
                  a[7] = cargo;
                }
                return QVariant();
              },
              {5, 6, 7});
  fs.Registra("Leer_Cartera",
              [](QVariantList& a) {
                QString descripcion, cliente, moneda, prorrateo;
                bool ok = false;
                Leer_Cartera(T(a, 0), T(a, 1), descripcion, cliente, moneda, prorrateo, ok);
                if (ok) {
                  a[2] = descripcion;
                  a[3] = cliente;
                  a[4] = moneda;
                  a[5] = prorrateo;
                  a[6] = true;
                }
                return QVariant();
              },
              {2, 3, 4, 5, 6});
  fs.Registra("Leer_Identidad",
              [](QVariantList& a) {
                QString razon, fantasia, nombres, credencial;
                bool ok = false;
                Leer_Identidad(T(a, 0), T(a, 1), razon, fantasia, nombres, credencial, ok);
                if (ok) {
                  a[2] = razon;
                  a[3] = fantasia;
                  a[4] = nombres;
                  a[5] = credencial;
                  a[6] = true;
                }
                return QVariant();
              },
              {2, 3, 4, 5, 6});
  fs.Registra("Leer_Codigo_General",
              [](QVariantList& a) {
                QString descripcion;
                bool ok = false;
                Leer_Codigo_General(T(a, 0), T(a, 1), descripcion, ok);
                if (ok) {
                  a[2] = descripcion;
                  a[3] = true;
                }
                return QVariant();
              },
              {2, 3});
  fs.Registra("Nom_Instrumento", [](const QVariantList& a) {
    QString nombre;
    Nom_Instrumento(T(a, 0), nombre);
    return QVariant(nombre);
  });
  fs.Registra("Determina_Descripcion_nodo",
              [](QVariantList& a) {
                QString descripcion;
                const bool ok = Determina_Descripcion_nodo(T(a, 0), T(a, 1), T(a, 2), descripcion);
                if (ok) a[3] = descripcion;
                return QVariant(ok);
              },
              {3});
  fs.Registra("Leer_Descripcion_Geo",
              [](QVariantList& a) {
                QString descripcion;
                bool ok = false;
                Leer_Descripcion_Geo(T(a, 0), descripcion, ok);
                if (ok) {
                  a[1] = descripcion;
                  a[2] = true;
                }
                return QVariant();
              },
              {1, 2});
  fs.Registra("Division_Geografica_Padre",
              [](QVariantList& a) {
                QString codigo = T(a, 0);
                if (Division_Geografica_Padre(codigo)) {
                  a[0] = codigo;
                  a[1] = true;
                }
                return QVariant();
              },
              {0, 1});
  fs.Registra("Busca_Descripcion_Clasificacion",
              [](QVariantList& a) {
                a[2] = Busca_Descripcion_Clasificacion(T(a, 0), static_cast<int>(Valor_Entero(a.value(1))));
                return QVariant();
              },
              {2});
  fs.Registra("StrFormatoMin", [](const QVariantList& a) { return QVariant(StrFormatoMin(T(a, 0), T(a, 1))); });
  fs.Registra("decimales_moneda", [](const QVariantList& a) { return QVariant(decimales_moneda(T(a, 0), F(a, 1))); });
  fs.Registra("moneda_nacional", [](const QVariantList&) {
    QString moneda;
    moneda_nacional(moneda);
    return QVariant(moneda);
  });
  // No portfolio argument: the third is the account holder.
  fs.Registra("Obtiene_Nro_Cuenta", [](const QVariantList& a) {
    return QVariant(Obtiene_Nro_Cuenta(T(a, 0), T(a, 1), QString(), T(a, 2), T(a, 3), F(a, 4)));
  });
  fs.Registra("Leer_Codigo_General_Tmp",
              [](QVariantList& a) {
                QString descripcion;
                bool ok = false;
                Leer_Codigo_General_Tmp(T(a, 0), T(a, 1), descripcion, ok);
                a[2] = descripcion;
                a[3] = ok;
                return QVariant();
              },
              {2, 3});
  fs.Registra("Datos_Nemotecnico",
              [](QVariantList& a) {
                QString emisor, instrumento, serie, sector, pais, run, moneda;
                bool ok = false;
                Datos_Nemotecnico(T(a, 0), emisor, instrumento, F(a, 1), serie, sector, pais, run, moneda, ok);
                const QVariantList r{emisor, instrumento, serie, sector, pais, run, moneda, ok};
                for (int i = 0; i < r.size(); ++i) a[2 + i] = r[i];
                return QVariant();
              },
              {2, 3, 4, 5, 6, 7, 8, 9});
  // The in-memory lookups of the valuation parameters.
  fs.Registra("transaccion_implica_Mem",
              [](const QVariantList& a) { return QVariant(transaccion_implica_Mem(T(a, 0), T(a, 1))); });
  fs.Registra("Busca_Equivalencia_Mem",
              [](QVariantList& a) {
                QString equivalente;
                bool ok = false;
                Busca_Equivalencia_Mem(T(a, 0), T(a, 1), T(a, 2), F(a, 3), equivalente, ok);
                a[4] = equivalente;
                a[5] = ok;
                return QVariant();
              },
              {4, 5});
}
