#include "QiroCore/Foundation/StoreLocation.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace qiro;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST(StoreLocation, QiroStoreNamesTheStoreFileAndItsFolder) {
    const QString cwd = QDir::currentPath();
    struct Case { const char* name; const char* value; QString folder; QString file; };
    const Case cases[] = {
        {"full path", "/tmp/q/store.json", "/tmp/q", "/tmp/q/store.json"},
        {"bare name", "mystore.json", cwd, cwd + "/mystore.json"},
        {"empty", "", cwd, cwd + "/store.json"},
        {"trailing slash", "/tmp/q/", "/tmp/q", "/tmp/q/store.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv store("QIRO_STORE", std::string(c.value));
        const StoreLocation loc = resolveStoreLocation();
        EXPECT_EQ(loc.folder, c.folder);
        EXPECT_EQ(loc.storeFile, c.file);
        EXPECT_FALSE(loc.isDefault);
    }
}

TEST(StoreLocation, DefaultFolderFollowsXdgDataHomeOnlyWhenAbsolute) {
    ScopedEnv store("QIRO_STORE", std::nullopt);
    {
        ScopedEnv xdg("XDG_DATA_HOME", std::string("/srv/data"));
        const StoreLocation loc = resolveStoreLocation();
        EXPECT_EQ(loc.folder, "/srv/data/Qiro");
        EXPECT_TRUE(loc.isDefault);
    }
    ScopedEnv home("HOME", std::string("/nonexistent-home"));  // never consulted
    ScopedEnv xdg("XDG_DATA_HOME", std::string("relative/data"));
    const StoreLocation loc = resolveStoreLocation();
    EXPECT_TRUE(loc.folder.endsWith("/.local/share/Qiro")) << loc.folder.toStdString();
    EXPECT_FALSE(loc.folder.startsWith("/nonexistent-home"));
}
