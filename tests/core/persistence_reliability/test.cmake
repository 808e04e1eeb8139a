# The reliability tests share the persistence tests' verbs and sample data.
target_sources(${QIRO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../persistence/PersistenceTestSupport.cpp)
target_include_directories(${QIRO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../persistence)
