// The one line splitter of the loads: every kind of line end, mixed in one file.
#include <gtest/gtest.h>

#include "Lineas_Texto.h"

namespace {

TEST(Lineas_Texto, CadaFinDeLineaCortaUnaVez) {
  const struct {
    const char* texto;
    QStringList lineas;
  } casos[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\rc", {"a", "b", "c"}},  // CR alone, as old Macintosh files
      {"a\rb\r", {"a", "b"}},        // an ending CR adds no line
      {"a\r\rb", {"a", "", "b"}},    // two CR: an empty line between
      {"a\n\r\nb", {"a", "", "b"}},  // LF then CR LF
      {"a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
      {"\r\n", {""}},
      {"\r", {""}},
      {"\n\n", {"", ""}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QString::fromLatin1(c.texto).toUtf8().toPercentEncoding().toStdString());
    EXPECT_EQ(Divide_Lineas(QString::fromLatin1(c.texto)), c.lineas);
  }
}

}  // namespace
