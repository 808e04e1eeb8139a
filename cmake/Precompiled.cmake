# Precompiled headers: the standard and Qt headers nearly every file includes
# are parsed once per library (and once for all test programs) instead of once
# per file, about a third of a build from scratch. The compiler cache takes
# them with -fpch-preprocess and its pch sloppiness (scripts/test.sh sets it).
# A file whose definitions do not match a shared header's simply compiles
# without it.

set(QIRO_PCH_CORE
  <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <memory> <mutex>
  <optional> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUuid> <QVariant>)

set(QIRO_PCH_QUICK ${QIRO_PCH_CORE}
  <QColor> <QPainter> <QRectF> <QUrl> <QQmlEngine> <QQmlComponent> <QQuickItem>
  <QQuickWindow> <QtQml/qqmlregistration.h>)

# The tests' shared printers (tests/support/Printers.h) ride along, so every
# test program prints QString, QUuid, QRect and Instant as text.
set(QIRO_PCH_CORE_TESTS ${QIRO_PCH_CORE}
  <gtest/gtest.h> <gmock/gmock.h> <QTemporaryDir> <QCoreApplication> <support/Printers.h>)

set(QIRO_PCH_TESTS ${QIRO_PCH_QUICK}
  <gtest/gtest.h> <gmock/gmock.h> <QTest> <QSignalSpy> <QTemporaryDir> <QCoreApplication> <support/Printers.h>)

# The target's own precompiled header from `headers`.
function(qiro_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  target_compile_options(${target} PRIVATE -fpch-preprocess)
endfunction()

# The precompiled header `owner` made, used by `target` as well.
function(qiro_precompile_from target owner)
  target_precompile_headers(${target} REUSE_FROM ${owner})
  target_compile_options(${target} PRIVATE -fpch-preprocess)
endfunction()

# The target's moc collection compiled without the precompiled header: in a
# test program or benchmark it is nearly always empty, and loading the header
# would cost it a second or more.
function(qiro_moc_without_pch target)
  get_target_property(dir ${target} BINARY_DIR)
  set_source_files_properties(${dir}/${target}_autogen/mocs_compilation.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
