#include "QiroCore/Foundation/StoreLocation.h"

#include <QDir>
#include <QStandardPaths>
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

// The default store folder takes its base from the XDG base directories,
// which follow $HOME, as Qt's own settings, caches and data folders do: with
// $HOME elsewhere the store moves there with them, never splitting off into
// the account's home.
TEST(StoreLocation, DefaultFolderSharesItsBaseWithTheSettingsAndCaches) {
    ScopedEnv store("QIRO_STORE", std::nullopt);
    ScopedEnv configHome("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv cacheHome("XDG_CACHE_HOME", std::nullopt);
    struct Case {
        const char* name;
        std::optional<std::string> home;
        std::optional<std::string> dataHome;
        QString folder;
    };
    const Case cases[] = {
        {"home elsewhere", std::string("/srv/elsewhere"), std::nullopt, "/srv/elsewhere/.local/share/Qiro"},
        {"home with a trailing slash", std::string("/srv/elsewhere/"), std::nullopt, "/srv/elsewhere/.local/share/Qiro"},
        {"absolute data home", std::string("/srv/elsewhere"), std::string("/srv/data"), "/srv/data/Qiro"},
        {"relative data home", std::string("/srv/elsewhere"), std::string("relative/data"),
         "/srv/elsewhere/.local/share/Qiro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv home("HOME", c.home);
        ScopedEnv xdg("XDG_DATA_HOME", c.dataHome);
        const StoreLocation loc = resolveStoreLocation();
        EXPECT_EQ(loc.folder, c.folder);
        EXPECT_EQ(loc.storeFile, c.folder + "/store.json");
        EXPECT_TRUE(loc.isDefault);
        // The same base Qt gives the settings, the caches and its own data.
        const QString qtHome = QDir::cleanPath(QString::fromStdString(*c.home));
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), qtHome + "/.config");
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), qtHome + "/.cache");
        if (!c.dataHome || c.dataHome->front() == '/')
            EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Qiro", loc.folder);
        EXPECT_EQ(homeFolder(), qtHome);
    }
}

// A $HOME that is no absolute path names no home: the user database's is used.
TEST(StoreLocation, WithoutAnAbsoluteHomeTheUserDatabaseDecides) {
    ScopedEnv store("QIRO_STORE", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    for (const std::optional<std::string>& value : {std::optional<std::string>("relative/home"),
                                                    std::optional<std::string>(""), std::optional<std::string>()}) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv home("HOME", value);
        const StoreLocation loc = resolveStoreLocation();
        EXPECT_TRUE(QDir::isAbsolutePath(loc.folder)) << loc.folder.toStdString();
        EXPECT_TRUE(loc.folder.endsWith("/.local/share/Qiro")) << loc.folder.toStdString();
        EXPECT_FALSE(loc.folder.contains("relative/home"));
    }
}
