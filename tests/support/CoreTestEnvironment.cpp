// Linked into every core test program: the store and its writer post work to
// the event loop, so each binary gets one QCoreApplication, and the collation
// locale is pinned so localized ordering and date words are the same everywhere.

#include "QiroCore/Foundation/Text.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CoreTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "qiro-core-test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) m_app = std::make_unique<QCoreApplication>(argc, argv);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        qiro::text::setCollationLocale(QStringLiteral("en_US"));
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const kCoreTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreTestEnvironment);

}  // namespace
