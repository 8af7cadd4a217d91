// The indexed lookups of the descriptors and exchange-variation exceptions against the row
// scans they replace (the first matching row of the key's first run, or of all rows), over
// generated tables with repeated keys, coupon ranges, open and closed periods and an issuer
// whose rows come back after others.
#include <random>

#include "Descriptores.h"
#include "Memoria_Prueba.h"

namespace {

// Fills the tables with rows drawn from a seeded generator, loads them into the global in-memory
// registers, and puts a grid of questions both to the production lookups and to plain scans
// written here. The scans read the loaded registers, so they mean something only after the load.
// Each generated row carries its own number, in the currency code or in the coupon count, so equal
// values show that the same row was chosen and not just a similar one. The grids also ask for
// issuers and years that were not generated, to cover misses as well as hits.
class IndicesDescriptores : public TPruebaMemoria {};

// The scans of the rows as loaded.
bool En_Rango(int i, double c) {
  const TReg_Excepcion_Cambiaria& r = Reg_Excepcion_Cambiaria;
  // Both ends belong to the range: one from 2 to 4 takes coupons 2 and 4, but not 5.
  return r.Cupon_Desde[i] <= c && r.Cupon_Hasta[i] >= c;
}
int Recorre_Primera_Racha(const QString& e, const QString& ins, const QString& s, double c) {
  const TReg_Excepcion_Cambiaria& r = Reg_Excepcion_Cambiaria;
  int i = 0;
  while (i < r.Filas && r.Codigo_Emisor[i] != e) ++i;
  // Stops at the first row of another issuer, so rows of the same issuer that come back further on
  // are not reached, even if they would match.
  for (; i < r.Filas && r.Codigo_Emisor[i] == e; ++i)
    if (r.Codigo_Instrumento[i] == ins && r.Serie[i] == s && En_Rango(i, c)) return i;
  return -1;
}
int Recorre_Por_Fecha(const QString& e, const QString& ins, const QString& s, double c, TFecha f) {
  const TReg_Excepcion_Cambiaria& r = Reg_Excepcion_Cambiaria;
  for (int i = 0; i < r.Filas; ++i) {
    if (r.Codigo_Emisor[i] != e || r.Codigo_Instrumento[i] != ins || r.Serie[i] != s) continue;
    // The first and last days belong to the period, and a null end leaves it open.
    if (f < r.Fecha_Desde[i] || (!r.Fecha_Hasta[i].Es_Nula() && r.Fecha_Hasta[i] < f) || !En_Rango(i, c)) continue;
    return i;
  }
  // A coupon other than 0 that finds no row is asked again as coupon 0, which ends in -1 if it
  // fails too, so there is at most one retry.
  return c != 0 ? Recorre_Por_Fecha(e, ins, s, 0, f) : -1;
}

TEST_F(IndicesDescriptores, ExcepcionesComoElRecorrido) {
  std::mt19937 azar(31);
  auto Uno = [&](int n) { return static_cast<int>(azar() % static_cast<unsigned>(n)); };
  QStringList filas;
  for (int k = 0; k < 120; ++k) {
    // Ranges start at 0 to 4 and end at 7 at most (4 + 3), so coupons 8 and 9 of the grid lie past
    // the closed ones.
    const int desde = Uno(5), largo = Uno(4);
    // The two dates are drawn apart, so a period can start in 2023 and end in 2022; such a row
    // never answers a dated question but still counts for the undated one.
    filas << QStringLiteral("('E%1', 'I%2', '%3', %4, %5, %6, %7, 'M%8')")
                 .arg(Uno(3))
                 .arg(Uno(2))
                 .arg(QChar(u'A' + Uno(2)))
                 .arg(Uno(6) == 0 ? QStringLiteral("NULL") : QString::number(desde))
                 .arg(Uno(6) == 0 ? QStringLiteral("NULL") : QString::number(desde + largo))
                 .arg(L(2020 + Uno(4), 1 + Uno(12), 1))
                 .arg(Uno(3) == 0 ? QStringLiteral("NULL") : L(2022 + Uno(4), 1 + Uno(12), 1))
                 .arg(k);
  }
  Ejecuta({QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Cupon_Desde, "
                          "Cupon_Hasta, Fecha_Desde, Fecha_Hasta, COD_MONEDA_IND) VALUES ") +
               filas.join(QStringLiteral(", ")),
           // A correction-factor group of issuer E0 after every table row: E0 comes back.
           "INSERT INTO KX_FIN_FORMULA_PAR (Codigo_Formula, Aplica_Factor_Correccion, Mon_Ind_Correccion) VALUES "
           "('PARC', 'S', 'GRUPO')",
           "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, COD_CALC_PTE_INS) VALUES ('I0', 'PARC')",
           "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Emisor, Instrumento) VALUES "
           "('001', 'COMPRA', 1, 1, 'E0', 'I0')"});
  Carga_Excepcion_Cambiaria_Mem();
  // The 120 inserted rows plus the one that comes from the correction-factor group.
  ASSERT_EQ(Reg_Excepcion_Cambiaria.Filas, 121);
  int halladas = 0;
  // Issuer E3 is never drawn, so a quarter of the grid asks for an issuer without rows.
  for (int e = 0; e < 4; ++e)
    for (int ins = 0; ins < 2; ++ins)
      for (const char* s : {"A", "B", ""})
        for (double c = 0; c <= 9; ++c)
          for (int ano = 2019; ano <= 2027; ++ano) {
            const QString emi = QStringLiteral("E%1").arg(e), inst = QStringLiteral("I%1").arg(ins);
            const TFecha f = F(ano, 6, 15);
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5").arg(emi, inst, s).arg(c).arg(ano).toStdString());
            TExcepcion_Cambiaria x;
            const int i = Recorre_Primera_Racha(emi, inst, s, c);
            ASSERT_EQ(Excepcion_Cambiaria_Mem(emi, inst, s, c, x), i >= 0);
            if (i >= 0) EXPECT_EQ(x.COD_MONEDA_IND, Reg_Excepcion_Cambiaria.COD_MONEDA_IND[i]);
            TExcepcion_Cambiaria y;
            const int j = Recorre_Por_Fecha(emi, inst, s, c, f);
            ASSERT_EQ(Excepcion_Cambiaria_Cupon_Mem(emi, inst, s, c, f, y), j >= 0);
            if (j >= 0) EXPECT_EQ(y.COD_MONEDA_IND, Reg_Excepcion_Cambiaria.COD_MONEDA_IND[j]);
            halladas += j >= 0;
          }
  // Of 2160 questions; without this floor the comparisons could pass with nothing found on either
  // side.
  EXPECT_GT(halladas, 100);  // the table answers a good share of the questions
}

TEST_F(IndicesDescriptores, DescriptoresComoElRecorrido) {
  std::mt19937 azar(2026);
  auto Uno = [&](int n) { return static_cast<int>(azar() % static_cast<unsigned>(n)); };
  QStringList descriptores, nemotecnicos;
  QSet<QString> vistas;
  for (int k = 0; k < 150; ++k) {
    const QString emi = QStringLiteral("E%1").arg(Uno(3)), ins = Uno(5) == 0 ? "BR" : QStringLiteral("I%1").arg(Uno(2));
    const QString serie = ins == "BR" ? "BR" : QStringLiteral("S%1").arg(Uno(3));
    const QString vig = L(2020 + Uno(3), 1, 1);
    // The number of a repeated key is skipped, so each key has one row. At most 63 keys exist: 9
    // for "BR" and 54 for the other instruments.
    if (vistas.contains(emi + ins + serie + vig)) continue;
    vistas.insert(emi + ins + serie + vig);
    descriptores << QStringLiteral("('%1', '%2', '%3', %4, 'TAB', %5)").arg(emi, ins, serie, vig).arg(k);
    // The same set also holds the key without the date, which gives one mnemonic per series
    // however many validity dates it has.
    if (!vistas.contains(emi + ins + serie)) {
      vistas.insert(emi + ins + serie);
      nemotecnicos << QStringLiteral("('N%1', '%2', '%3', '%4', %5)").arg(k).arg(emi, ins, serie, L(2035, 1, 1));
    }
  }
  Ejecuta({QStringLiteral("INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, "
                          "TASA_VALOR_PAR, NRO_CUPONES) VALUES ") +
               descriptores.join(QStringLiteral(", ")),
           QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, "
                          "Serie, FECHA_VENCIMIENTO) VALUES ") +
               nemotecnicos.join(QStringLiteral(", "))});
  Carga_Descriptores_Mem(F(2024, 1, 1));
  const TReg_Descriptores& r = Reg_Descriptores;
  const int n = r.CODIGO_INSTRUMENTO.Alto();
  ASSERT_GT(n, 50);
  // The scan: the first row of the instrument's first run with the series, and for any
  // instrument but "BR" the issuer and (when given) the validity date.
  auto Recorre = [&](const QString& e, QString ins, const QString& s, const TFecha* f) {
    // "CBR" is asked as "BR", where issuer and date do not count: E3 with "CBR" and series "BR"
    // still gets the first "BR" row of that series.
    if (ins == "CBR") ins = "BR";
    const bool br = ins == "BR";
    int i = 0;
    while (i < n && r.CODIGO_INSTRUMENTO[i] != ins) ++i;
    for (; i < n && r.CODIGO_INSTRUMENTO[i] == ins; ++i)
      if (r.SERIE[i] == s && (br || (r.CODIGO_EMISOR[i] == e && (!f || r.FECHA_VIG[i] == *f)))) return i;
    return -1;
  };
  TReg_descriptor d;
  QString titulo, mensaje;
  bool ok = false;
  for (int e = 0; e < 4; ++e)
    for (const char* ins : {"I0", "I1", "BR", "CBR", "I9"})
      for (const char* s : {"S0", "S1", "S2", "BR"})
        for (int ano = 2019; ano <= 2023; ++ano) {
          const QString emi = QStringLiteral("E%1").arg(e);
          const TFecha f = F(ano, 1, 1);
          SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(emi, ins, s).arg(ano).toStdString());
          const int i = Recorre(emi, ins, s, nullptr);
          // The flag keeps the answer of the previous question, so the lookup has to write it on a
          // miss as well as on a hit.
          Lectura_Descriptor_Mem(emi, ins, s, d, titulo, mensaje, ok);
          ASSERT_EQ(ok, i >= 0);
          if (i >= 0) EXPECT_EQ(d.NRO_CUPONES, r.NRO_CUPONES[i]);
          const int j = Recorre(emi, ins, s, &f);
          Lectura_Descriptor_Vigente_Mem(emi, ins, s, f, d, titulo, mensaje, ok);
          ASSERT_EQ(ok, j >= 0);
          if (j >= 0) EXPECT_EQ(d.NRO_CUPONES, r.NRO_CUPONES[j]);
        }
}

}  // namespace
