# The fake portal is a QObject declared in the test source.
set_target_properties(${QIRO_TEST_TARGET} PROPERTIES AUTOMOC ON)
target_link_libraries(${QIRO_TEST_TARGET} PRIVATE Qt6::DBus)
