# The application model lives in the application library.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp QiroAppTestDoubles)
