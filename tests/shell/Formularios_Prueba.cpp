// The forms of the shell answer the dialog seam in every test of this program, as at program
// entry; a test scripts a request kind to answer it without its form.
#include <gtest/gtest.h>

#include "Formularios_Shell.h"

namespace {
class TEntorno_Formularios final : public ::testing::Environment {
 public:
  void SetUp() override { Instala_Formularios_Shell(); }
};

[[maybe_unused]] ::testing::Environment* const entorno = ::testing::AddGlobalTestEnvironment(new TEntorno_Formularios);
}  // namespace
