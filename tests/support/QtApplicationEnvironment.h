#pragma once
// The worker tests need an interface thread with an event loop: one QCoreApplication for the
// whole test run, made on the main thread before the first test, and every worker stopped
// before it goes. A test program registers it once, naming itself:
//   VANTORO_QT_APPLICATION_ENVIRONMENT("test_play");
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

#include "output/play/PlayController.h"

namespace vantoro::test {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    explicit QtApplicationEnvironment(char* name) : argv_{name, nullptr} {}
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override {
        Players().StopAll();
        app_.reset();
    }

private:
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace vantoro::test

#define VANTORO_QT_APPLICATION_ENVIRONMENT(program)                                  \
    namespace {                                                                      \
    char kProgramName[] = program;                                                   \
    [[maybe_unused]] ::testing::Environment* const kQtEnvironment =                  \
        ::testing::AddGlobalTestEnvironment(                                         \
            new ::vantoro::test::QtApplicationEnvironment(kProgramName));            \
    }
