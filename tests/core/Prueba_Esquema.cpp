#include <gtest/gtest.h>

#include "Esquema.h"

TEST(Esquema, ColumnasDeTextoCompararanSinBlancosFinales) {
  EXPECT_EQ(Forma_SQLite("A VARCHAR(15) NOT NULL, B char (1), C NVARCHAR(MAX), D FLOAT, E VARCHAR(3) COLLATE RTRIM"),
            "A VARCHAR(15) COLLATE RTRIM NOT NULL, B char(1) COLLATE RTRIM, C NVARCHAR(MAX) COLLATE RTRIM, D FLOAT, "
            "E VARCHAR(3) COLLATE RTRIM");
}

TEST(Esquema, DivideSentenciasRespetandoLiterales) {
  EXPECT_EQ(Divide_Sentencias("INSERT INTO T VALUES ('a;b', 'it''s');\n-- nota; con punto y coma\nSELECT 1;  ;"),
            (QStringList{"INSERT INTO T VALUES ('a;b', 'it''s')", "SELECT 1"}));
}
