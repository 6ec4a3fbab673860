// One guarded QApplication for the whole test binary, as the programs run.
#include <gtest/gtest.h>

#include <memory>

#include "shell/info/guarded_application.h"

namespace {

class QtApplicationEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<veltrane::info::GuardedApplication>(argc, argv);
    application_->setApplicationName(QStringLiteral("Optimor"));
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<veltrane::info::GuardedApplication> application_;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
