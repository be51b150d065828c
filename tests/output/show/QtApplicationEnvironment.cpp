// The worker tests need an interface thread with an event loop: one QCoreApplication for the
// whole test run, made on the main thread before the first test.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

#include "output/play/PlayController.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_show";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override {
        vantoro::Players().StopAll();
        app_.reset();
    }

private:
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
